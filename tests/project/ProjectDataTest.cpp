// The project document: construction, reset to a new project, default boundaries, scripts and
// their lookup, the result summary, settings and tasks.

#include "ProjectTestSupport.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "scripting/SimulationTask.h"
#include "sim/fem/SimulationData.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace ky;
using Termivo::ProjectData;

/// The boundaries of dictionary (0, 0, 0), by dictionary key.
std::map<std::string, parameter_map_t> boundaries(ProjectData& project)
{
    // The maps are copied out, so a result taken before a change can be compared with one taken
    // after it.
    std::map<std::string, parameter_map_t> out;
    // Without a dictionary, as in a project that has no group yet, the result is an empty map and
    // not a failure.
    auto d = project.getValidatorGraph()->getDictionaryValidator(0, 0, 0);
    if (!d)
        return out;
    for (const auto& entry : d->getGroup("boundaries"))
    {
        // The group holds weak pointers. An expired one, or a node of another type, gives null
        // here: that fails the test but is then skipped, so the helper does not dereference it.
        auto node =
            boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(entry.second.lock());
        EXPECT_TRUE(node) << entry.first;
        if (node)
            out[entry.first] = node->getParameterMap();
    }
    return out;
}

// Reads a number from one of the maps nested in a boundary: ("flows", "air_temperature") looks up
// the map "flows" first and the key inside it second.
double subValue(const parameter_map_t& boundary, const char* kind, const char* key)
{
    const parameter_map_t* sub = findParameterMap(kind, boundary);
    // A value no boundary has, so after a failed lookup the caller's comparison fails too instead
    // of matching by chance.
    double v = -1e300;
    // The order matters: findParameterMap() gives a pointer, and the && keeps a null one from
    // being dereferenced.
    EXPECT_TRUE(sub && getDoubleParameter(key, *sub, v)) << kind << "." << key;
    return v;
}

struct Expected
{
    // Used to label failures. The caller picks the boundary to compare, so this text has to match
    // the key it used.
    const char* key;
    const wchar_t* name;
    int id;
    // The air temperature is that of the "flows" map. The three resistances are the
    // "surface_resistance" values of the "flows", "dew" and "mold" maps, in this order.
    double flowsAir, flowsR, dewR, moldR;
    math::vec4<float> color;
    // When true, the humidity must be 0.6. When false, it is not looked at, so its presence is not
    // tested.
    bool humidity;
};

void expectBoundary(const parameter_map_t& b, const Expected& e)
{
    SCOPED_TRACE(e.key);
    int id = -1;
    EXPECT_TRUE(getParameterInt("id", b, id));
    EXPECT_EQ(id, e.id);
    std::wstring name;
    EXPECT_TRUE(getParameter("name", b, name));
    EXPECT_EQ(name, e.name);
    EXPECT_EQ(getParameterString("type", b), "environment_air");
    EXPECT_DOUBLE_EQ(subValue(b, "flows", "air_temperature"), e.flowsAir);
    EXPECT_DOUBLE_EQ(subValue(b, "flows", "surface_resistance"), e.flowsR);
    EXPECT_DOUBLE_EQ(subValue(b, "dew", "surface_resistance"), e.dewR);
    EXPECT_DOUBLE_EQ(subValue(b, "mold", "surface_resistance"), e.moldR);
    math::vec4<float> c;
    // An ASSERT leaves this helper but not the test that called it, so the caller goes on with its
    // next boundary.
    ASSERT_TRUE(getColorParameter("color", b, c));
    EXPECT_EQ(c.x, e.color.x);
    EXPECT_EQ(c.y, e.color.y);
    EXPECT_EQ(c.z, e.color.z);
    EXPECT_EQ(c.w, e.color.w);
    if (e.humidity)
    {
        double h = 0;
        EXPECT_TRUE(getDoubleParameter("humidity", b, h));
        EXPECT_DOUBLE_EQ(h, 0.6);
    }
}

// Construction alone builds no group. That takes reset(true), which is why tests that need
// boundaries call it first.
TEST(ProjectData, ConstructionHasDefaultScriptsAndTasksButNoGroup)
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    EXPECT_EQ(project->getValidatorGraph()->getGroupCount(), 0);
    ASSERT_EQ(project->getScripts().size(), 2u);
    EXPECT_EQ(project->getScripts()[0].first, "simulation.py");
    EXPECT_EQ(project->getScripts()[0].second, test::kSimulationScript);
    EXPECT_EQ(project->getScripts()[1].first, "results.py");
    EXPECT_EQ(project->getScripts()[1].second, test::kResultsScript);
    EXPECT_TRUE(project->getGenerateBoxDimensions());
    EXPECT_FALSE(project->isModified());
    EXPECT_TRUE(project->areScriptsAllowed());
    EXPECT_FALSE(project->getImageLibrary()->isReadOnly());

    // One task per script, in order, fetching the project's current text.
    const auto& tasks = project->getSimulationTasks();
    ASSERT_EQ(tasks.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(tasks[i]->getScriptIndex(), i);
        EXPECT_EQ(tasks[i]->getScriptName(), project->getScripts()[i].first);
        // The task is asked for its text and the answer compared with the project's list, which
        // shows that index, name and text of a task belong to the same entry.
        EXPECT_EQ(tasks[i]->fetchScriptText(), project->getScripts()[i].second);
    }
    // The simulation node runs the same tasks.
    ASSERT_EQ(project->getValidatorGraph()->tasks.size(), 2u);
    // Shared pointers are compared here, so the node must hold the very same task object and
    // context, not equal copies.
    EXPECT_EQ(project->getValidatorGraph()->tasks[0], tasks[0]);
    EXPECT_EQ(project->getValidatorGraph()->simulationContext, project->getSimulationContext());

    // The views player's defaults.
    bool hide = false;
    // `hide` starts as false and the default is true, so the value must have been read. The -1
    // below serves in the same way for the layer, whose default is 0.
    EXPECT_TRUE(getBoolParameter("hide_labels_vc", project->getViewsParams(), hide));
    EXPECT_TRUE(hide);
    int layer = -1;
    EXPECT_TRUE(getParameterInt("never_hide_label_layer", project->getViewsParams(), layer));
    EXPECT_EQ(layer, 0);
    // The size is fixed as well, so a new default for the views player has to be counted here.
    EXPECT_EQ(project->getViewsParams().size(), 5u);
}

TEST(ProjectData, NewProjectHasTheWallBoundariesAndIsClean)
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    // The project is first moved away from the state of a new one in four ways: a view, box
    // generation off, a report parameter and the modified mark. The checks after the reset look at
    // each of them.
    project->getViews().emplace_back();
    project->setGenerateBoxDimensions(false);
    project->getReportParams()["software_version"] = std::string("2.0.9");
    project->setModified();

    project->reset(true);

    EXPECT_EQ(project->getValidatorGraph()->getGroupCount(), 1);
    auto b = boundaries(*project);
    // The size is checked before b[...] is used, as indexing a std::map with a missing key would
    // quietly add an empty boundary.
    ASSERT_EQ(b.size(), 2u);
    // Inside, the surface resistance depends on the purpose: 0.13 for the flows but 0.25 for dew
    // and mold. Outside, it is 0.04 for all three.
    expectBoundary(b["boundary0"], {"boundary0", L"Internal Wall", 0, 20.0, 0.13, 0.25, 0.25,
                                    math::vec4<float>(1, 0, 0, 1), false});
    expectBoundary(b["boundary1"], {"boundary1", L"External Wall", 1, 0.0, 0.04, 0.04, 0.04,
                                    math::vec4<float>(0, 0, 1, 1), false});
    // The external wall has its air temperature at the top level of the map too, beside the one
    // inside "flows". It starts as -1 because the expected value is 0.
    double top = -1;
    EXPECT_TRUE(getDoubleParameter("air_temperature", b["boundary1"], top));
    EXPECT_EQ(top, 0.0);

    EXPECT_TRUE(project->getViews().empty());
    EXPECT_TRUE(project->getSummary().empty());
    EXPECT_TRUE(project->getReportParams().empty());
    ASSERT_EQ(project->getScripts().size(), 2u);
    EXPECT_EQ(project->getScripts()[0].first, "simulation.py");
    EXPECT_EQ(project->getScripts()[1].first, "results.py");
    EXPECT_TRUE(project->getGenerateBoxDimensions());
    EXPECT_FALSE(project->isModified());
}

TEST(ProjectData, ResetForReadingKeepsBoxGenerationAndBuildsNoGroup)
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    // The first reset builds the group and turns box generation on, so the second has something to
    // take away and something to leave: the group count goes from 1 to 0, while the false set in
    // between stays.
    project->reset(true);
    project->setGenerateBoxDimensions(false);
    project->reset(false);
    EXPECT_FALSE(project->getGenerateBoxDimensions());
    EXPECT_EQ(project->getValidatorGraph()->getGroupCount(), 0);
}

// Which set each (kind, rebuild) adds to an empty dictionary, and to one that already holds
// three boundaries.
TEST(ProjectData, DefaultBoundarySetsByKind)
{
    // One call of buildDefaultBoundaries() on an empty dictionary. `fromEmpty` lists the expected
    // names in key order: its entry 0 is "boundary0".
    struct Case
    {
        int kind;
        bool rebuild;
        std::vector<std::wstring> fromEmpty;
    };
    const std::vector<std::wstring> sibling = {L"Internal", L"Internal increased resistance",
                                               L"External", L"External increased resistance"};
    const std::vector<std::wstring> wall = {L"Internal Wall", L"External Wall"};
    // Both arguments count: kind 8 gives the wall set without a rebuild and nothing with one,
    // whereas kind 12 gives the wall set either way. An empty list means that the call adds no
    // boundary.
    const Case cases[] = {
        {12, false, wall},    {12, true, wall},   {8, false, wall},    {4, false, wall},
        {8, true, {}},        {2, true, sibling}, {1, false, sibling}, {-1, true, sibling},
        {14, false, sibling}, // sibling first; the wall positions are then taken
        {0, false, {}},
    };
    test::ScriptFolder folder;
    auto project = test::makeProject();
    for (const Case& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.rebuild ? " rebuild" : ""));
        // A new start for each case, so that the boundaries left by one do not affect the next.
        project->reset(true);
        auto d = project->getValidatorGraph()->getDictionaryValidator(0, 0, 0);
        // reset(true) has just put in the two wall boundaries. They are removed because the sets
        // fill free positions, and these two would hide a part of the result.
        d->remove("boundaries", "boundary0");
        d->remove("boundaries", "boundary1");
        ASSERT_TRUE(d->getGroup("boundaries").empty());

        project->buildDefaultBoundaries(c.kind, c.rebuild);

        auto b = boundaries(*project);
        // Rules out extra boundaries and makes the indexing below meet existing keys. For the
        // cases with an empty list it is the whole check.
        ASSERT_EQ(b.size(), c.fromEmpty.size());
        // Key, name and id run together: with the sibling set, i = 2 must give "boundary2" with
        // the name "External" and the id 2.
        for (std::size_t i = 0; i < c.fromEmpty.size(); ++i)
        {
            const parameter_map_t& m = b["boundary" + std::to_string(i)];
            std::wstring name;
            EXPECT_TRUE(getParameter("name", m, name));
            EXPECT_EQ(name, c.fromEmpty[i]);
            int id = -1;
            EXPECT_TRUE(getParameterInt("id", m, id));
            EXPECT_EQ(id, static_cast<int>(i));
        }
    }
}

TEST(ProjectData, SiblingSetOnThreeBoundariesAddsOnlyTheFourth)
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    project->reset(true);
    auto d = project->getValidatorGraph()->getDictionaryValidator(0, 0, 0);
    auto third = boost::make_shared<ParameterMapAlgorithmValidator>("boundary", ParameterVector());
    // A name that is in neither default set, at a position where the sibling set has its own entry
    // "External".
    third->getParameterMap()["name"] = std::wstring(L"Mine");
    d->add(third, "boundaries", "boundary2");
    const auto before = boundaries(*project);

    // Three positions are taken, so of the four siblings just the last, at index 3, is added. An
    // entry belongs to its position in the set: the missing one is added, not the first of the
    // list.
    project->buildDefaultBoundaries(2, true);

    auto after = boundaries(*project);
    ASSERT_EQ(after.size(), 4u);
    // The boundaries that were there must keep their number of parameters, so the set has not
    // filled in or replaced them.
    for (const auto& entry : before)
        EXPECT_EQ(after[entry.first].size(), entry.second.size()) << entry.first;
    expectBoundary(after["boundary3"], {"boundary3", L"External increased resistance", 3, 0.0, 0.13,
                                        0.13, 0.13, math::vec4<float>(0, 0.6f, 1, 1), true});

    // Four or more: nothing from either set.
    project->buildDefaultBoundaries(2, true);
    project->buildDefaultBoundaries(12, false);
    EXPECT_EQ(boundaries(*project).size(), 4u);
}

TEST(ProjectData, MissingScriptFileGivesAnEmptyText)
{
    // The argument false makes a folder without "results.py". The project still lists that script,
    // with an empty text, so the number and order of the scripts do not depend on the files found.
    test::ScriptFolder folder(false);
    auto project = test::makeProject();
    ASSERT_EQ(project->getScripts().size(), 2u);
    EXPECT_EQ(project->getScripts()[1].first, "results.py");
    EXPECT_EQ(project->getScripts()[1].second, "");
    EXPECT_EQ(project->getScripts()[0].second, test::kSimulationScript);
}

TEST(ProjectData, ScriptLookup)
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    // "a.py" appears twice on purpose, with different texts, to show which entry a lookup takes.
    project->setScripts({{"a.py", "first"}, {"b.py", "other"}, {"a.py", "second"}});
    std::vector<std::pair<std::string, std::string>> hookCalls;
    // The hook gets the text by reference and may change it. It captures `hookCalls` by reference,
    // so that vector has to live as long as the project can call the hook.
    project->setScriptSyncHook(
        [&](const std::string& name, std::string& text)
        {
            // Recorded before the edit, so the second entry in the list is ("b.py", "other") and
            // not the edited text.
            hookCalls.emplace_back(name, text);
            if (name == "b.py")
                text = "edited";
        });

    std::string text = "untouched";
    project->getScript("a.py", text);
    EXPECT_EQ(text, "first"); // duplicates: the first entry

    text = "untouched";
    project->getScript("missing.py", text);
    // For an unknown name the output argument keeps what it had, so a caller that must notice this
    // has to set it beforehand, as done here.
    EXPECT_EQ(text, "untouched");

    project->getScript("b.py", text);
    EXPECT_EQ(text, "edited");
    EXPECT_EQ(project->getScripts()[1].second, "edited"); // the hook refreshed the stored text

    ASSERT_EQ(hookCalls.size(), 2u); // never for an unknown name
    EXPECT_EQ(hookCalls[0], std::make_pair(std::string("a.py"), std::string("first")));
    EXPECT_EQ(hookCalls[1], std::make_pair(std::string("b.py"), std::string("other")));
}

TEST(ProjectData, ResultSummaryStoresSixDoubles)
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    project->reset(true);
    // A reference to the simulator's own map: the values written here are what
    // storeResultSummary() reads, with no simulation needed.
    parameter_map_t& results =
        project->getValidatorGraph()->getSimulatorValidator()->getParameterMap();
    // The six results come in different states: double, int, float, text and missing. The numbers
    // become doubles (2 gives 2.0, 1.5f gives 1.5), while the text in "dp" and the missing "psi"
    // both give 0.0.
    results["lf2d"] = 0.5;
    results["uf"] = 2; // any number counts
    results["bf"] = 1.5f;
    results["bp"] = 3.0;
    results["dp"] = std::string("not a number");
    // no "psi"
    project->storeResultSummary();

    const parameter_map_t& s = project->getSummary();
    const std::pair<const char*, double> expected[] = {{"lf2d", 0.5}, {"uf", 2.0}, {"bf", 1.5},
                                                       {"bp", 3.0},   {"dp", 0.0}, {"psi", 0.0}};
    ASSERT_EQ(s.size(), 6u);
    for (const auto& e : expected)
    {
        auto it = s.find(e.first);
        ASSERT_NE(it, s.end()) << e.first;
        // The pointer form of any_cast gives null unless the stored type is exactly double. An int
        // 2 left as it was would therefore fail here, although its value is equal.
        const double* v = boost::any_cast<double>(&it->second);
        ASSERT_TRUE(v) << e.first << " is not stored as a double";
        EXPECT_EQ(*v, e.second) << e.first;
    }
}

TEST(ProjectData, SetBoxDimensionMarksModifiedAndRefusesABadIndex)
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    project->getBoxDimensions().resize(1);
    // The entry is stored onto itself, so its content does not change, and the project still
    // counts as modified.
    project->setBoxDimension(project->getBoxDimensions()[0], 0);
    EXPECT_TRUE(project->isModified());
    // With one entry the valid index is 0. Index 1 throws instead of making the list longer.
    EXPECT_THROW(project->setBoxDimension(Termivo::BoxDimension(), 1), std::out_of_range);
}

TEST(ProjectData, ApplicationSettingsReachEveryTask)
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    Termivo::Settings settings;
    settings.parameters["language"] = std::string("it_IT");
    project->setApplicationSettings(settings);
    EXPECT_EQ(getParameterString("language", project->getApplicationSettings().parameters),
              "it_IT");
    // The settings are asked from the tasks themselves, not from the project, since a script run
    // gets them through its task.
    for (const auto& task : project->getSimulationTasks())
        EXPECT_EQ(getParameterString("language", task->getApplicationSettings()), "it_IT");
}

TEST(ImageLibrary, SlotsAreReusedAndReadOnlyRefusesChanges)
{
    image::ImageLibrary library;
    const image::bmp_image img(1, 1, 1, 1, {1, 2, 3});
    // `a` and `b` differ in the name alone, which is enough to make them two images. The pixels
    // are the same for all, so the identity decides and not the content.
    const image::ImageID a{1, 2, "a.png"}, b{1, 2, "b.png"}, c{3, 4, "c.png"};
    EXPECT_EQ(library.addImage(img, a, false), 0);
    EXPECT_EQ(library.addImage(img, b, false), 1);
    EXPECT_EQ(library.addImage(img, a, false), 0); // same identity
    // The forced add skips the search for the same identity, so `a` is now in slot 0 and in slot
    // 2.
    EXPECT_EQ(library.addImage(img, a, true), 2);  // forced
    // The removed slot stays in place with a blank image of format 0, so slot 2 keeps its index.
    library.removeImage(1);
    EXPECT_FALSE(library.isSlotUsed(1));
    EXPECT_EQ(library.getImage(1).image.format(), 0);
    // The new image takes the free slot 1 before the library grows. The next one finds no free
    // slot and gets index 3.
    EXPECT_EQ(library.addImage(img, c, false), 1);
    EXPECT_EQ(library.addImage(img, image::ImageID{9, 9, "d"}, false), 3);
    // The library has slots 0 to 3. An index on either side of that range gives an empty identity
    // and no exception.
    EXPECT_EQ(library.getImage(-1).identity, image::ImageID());
    EXPECT_EQ(library.getImage(4).identity, image::ImageID());

    image::ImageLibrary readOnly(true);
    // A refused add returns -1, which is not a slot index, and leaves the library empty.
    EXPECT_EQ(readOnly.addImage(img, a, false), -1);
    EXPECT_EQ(readOnly.size(), 0);
}

// A stored result gets the application's climatic data and the boundary tests bound to the
// boundary graph stored beside it; other values are left alone.
TEST(ProjectData, RelinkGivesAStoredResultItsBoundaryTests)
{
    using namespace ky::heat_conduction_2d;
    test::ScriptFolder folder;
    // One record with one city is enough to recognise the data again when it comes out of the
    // solver.
    std::vector<ClimaticData> climatic(1);
    climatic[0].cities.resize(1);
    climatic[0].cities[0].name = L"Milano";
    auto project = std::make_unique<Termivo::ProjectData>(climatic, Termivo::Settings(),
                                                          math::vec2<double>(2.0, 2.0));

    // The test keeps its own pointer to the solver, so it can see what relinking does to it
    // through the mesh.
    auto solver = boost::make_shared<BoundarySolver>();
    auto mesh = boost::make_shared<SimulationData>(false);
    mesh->setBoundarySolver(solver);
    // The value holds a shared pointer, so the call changes the mesh created above and not a copy
    // of it.
    boost::any value = mesh;

    // An empty parent stands for a result with no map around it. The climatic data is still handed
    // over, but there is no graph to bind the tests to.
    boost::any noParent;
    project->relinkSimulationData(noParent, value);
    EXPECT_FALSE(solver->acceptsBoundary(-1)); // no graph: no filter
    ASSERT_EQ(solver->getClimaticData().size(), 1u);
    ASSERT_EQ(solver->getClimaticData()[0].cities.size(), 1u);
    EXPECT_EQ(solver->getClimaticData()[0].cities[0].name, L"Milano");

    parameter_map_t holder;
    // The graph must be in the map before the next line, because boost::any takes a copy: an entry
    // added to `holder` later would not be in `parent`.
    holder["boundary_graph"] = boost::make_shared<boundary_graph_t>();
    boost::any parent = holder;
    // The same value is linked a second time, now with a graph, and the answer for -1 changes from
    // false to true: a later call takes the place of the earlier one.
    project->relinkSimulationData(parent, value);
    EXPECT_TRUE(solver->acceptsBoundary(-1)); // an empty graph uses only "no boundary"
    EXPECT_FALSE(solver->acceptsBoundary(0));

    // A plain number under the same parent: it is neither changed nor refused.
    boost::any other = 3.0;
    project->relinkSimulationData(parent, other);
    EXPECT_EQ(boost::any_cast<double>(other), 3.0);
}

} // namespace
