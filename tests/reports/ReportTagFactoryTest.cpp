// The factory's tree is what templates and labels can name: fixed tags first, then the
// tagged results in descriptor order; lookups are cached until the next build.

#include "ReportTestSupport.h"

#include "core/UnitsManager.h"
#include "reports/DateReportTag.h"
#include "reports/ParameterVectorReportTag.h"
#include "reports/ReportTagFactory.h"
#include "reports/StandardViewReportTag.h"
#include "reports/ViewReportTag.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace Termivo
{
namespace
{

using namespace reports_test;

// Builds one descriptor. "bind" is the key under which the value stands in the results, while
// "__tag__" becomes the tag's path segment. Where the two differ, as with bind "simulation_1" and
// tag "s1", lookups go by the tag.
parameter_map_t tagged(const std::string& bind, const std::string& type, const std::wstring& key,
                       const std::wstring& name)
{
    parameter_map_t d;
    d["bind"] = bind;
    d["type"] = type;
    d["__tag__"] = key;
    d["name"] = name;
    return d;
}

// Holds one small project's results and descriptors, which a test may extend before it calls
// build(). Nothing is built in the constructor, so a test can also look at the empty factory.
class FactoryTest : public testing::Test
{
protected:
    FactoryTest()
        : canvas(log), views(boost::make_shared<FakeViews>(log)),
          factory(boost::make_shared<ky::UnitsManager>(), views)
    {
        // These display names turn into the paths "My_view" and "Detail_A": the blank is replaced
        // in the path, but getName() still gives it.
        views->names = {L"My view", L"Detail A"};

        descriptors.push_back(tagged("t_min", "double", L"t_min", L"Minimum"));
        // This one has a result but no "__tag__" entry, so it must not show up in the tree.
        descriptors.push_back(tagged("untagged", "double", L"", L""));
        descriptors.back().erase("__tag__");
        // The opposite case: it has a tag key, but the results hold no value for it, and it yields
        // no tag either.
        descriptors.push_back(tagged("missing", "double", L"missing", L"No value"));

        parameter_map_t layer = tagged("layer", "parameter_map", L"layer", L"Layer");
        // A "parameter_map" descriptor lists its entries' descriptors in a vector; the entry "r"
        // is then found as "layer|r".
        ParameterVector layerEntries = {tagged("r", "double", L"r", L"Resistance")};
        layer["parameter_map"] = layerEntries;
        // A former key of the same tag. It serves only as a prefix, so "old_layer|r" is found and
        // "old_layer" is not.
        layer["__tag___old"] = std::string("old_layer");
        descriptors.push_back(layer);

        parameter_map_t layers = tagged("layers", "parameter_vector", L"layers", L"Layers");
        // For a vector, a single descriptor stands here instead of a list, as its records are
        // addressed by position and not by key.
        layers["parameter_map"] = tagged("", "double", L"", L"");
        descriptors.push_back(layers);

        results["t_min"] = 12.5;
        results["untagged"] = 1.0;
        parameter_map_t layerValues;
        layerValues["r"] = 0.25;
        results["layer"] = layerValues;
        ParameterVector records;
        // The records are "Layer 1" to "Layer 3" with the values 0.1, 0.2 and 0.3, so a wrong
        // position shows in both the name and the text.
        for (int i = 0; i < 3; ++i)
        {
            parameter_map_t record;
            record["name"] = std::wstring(L"Layer ") + std::to_wstring(i + 1);
            record["value"] = 0.1 * (i + 1);
            records.push_back(record);
        }
        results["layers"] = records;
    }

    // Each call replaces the whole tree. "Wall" is the text that the project_name tag gives back.
    void build() { factory.buildTags(results, descriptors, &canvas, L"Wall"); }

    // Declared ahead of canvas and views because both take a reference to it when they are
    // constructed; members are initialised in the order of declaration.
    CallLog log;
    FakeCanvas canvas;
    boost::shared_ptr<FakeViews> views;
    ReportTagFactory factory;
    parameter_map_t results;
    ParameterVector descriptors;
};

// A failed lookup must leave the caller's output arguments alone, hence the marked start values
// "kept" and 7.
TEST_F(FactoryTest, BeforeAnyBuildEveryLookupFails)
{
    ReportTagArguments arguments;
    EXPECT_FALSE(factory.findTag(L"date", arguments));
    std::wstring text = L"kept";
    EXPECT_FALSE(factory.getTagText(L"project_name", text));
    EXPECT_EQ(text, L"kept");
    int w = 7, h = 8;
    EXPECT_FALSE(factory.getTagLabelSize(L"date", LabelFont(), w, h));
    EXPECT_EQ(w, 7);
    EXPECT_FALSE(factory.drawTagInLabel(L"date", 0, 0, LabelFont(), 1.0));
    RichTextFrame report;
    EXPECT_FALSE(factory.insertTag(L"date", *report.ctrl));
    EXPECT_EQ(report.text(), L"");
    EXPECT_DOUBLE_EQ(factory.currentTime, 0.0);
}

TEST_F(FactoryTest, TreeInBuildOrder)
{
    // Set to a value other than zero so that the reset done by the build can be seen.
    factory.currentTime = 3600.0;
    build();
    EXPECT_DOUBLE_EQ(factory.currentTime, 0.0);
    // Indexes used below: 0 and 1 are text tags, 2 to 10 the standard views, 11 the viewport, 12
    // and 13 the named views, and 14 to 16 the tagged results.
    const std::vector<std::wstring> expected = {L"project_name",
                                                L"date",
                                                L"Areas_and_isotherms_view",
                                                L"Temperatures_view",
                                                L"Isotherms_view",
                                                L"Areas_view",
                                                L"Boundary_view",
                                                L"Flow_view",
                                                L"Flow_direction_view",
                                                L"Condensation_view",
                                                L"Triangulation_view",
                                                L"Viewport",
                                                L"My_view",
                                                L"Detail_A",
                                                L"t_min",
                                                L"layer",
                                                L"layers"};
    std::vector<std::wstring> paths;
    for (const ReportTagPtr& tag : factory.tags)
        paths.push_back(tag->path);
    EXPECT_EQ(paths, expected);

    // Runs parallel to entries 2 to 10 of the expected paths: Areas_and_isotherms_view has mode
    // 13, Temperatures_view 4 and Triangulation_view 11.
    const int modes[] = {13, 4, 5, 9, 10, 6, 7, 8, 11};
    for (int i = 0; i < 9; ++i)
    {
        auto* view = dynamic_cast<StandardViewReportTag*>(factory.tags[2 + i].get());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->viewMode, modes[i]);
    }
    std::wstring name;
    factory.tags[12]->getName(name);
    EXPECT_EQ(name, L"My view");
    factory.tags[11]->getName(name);
    EXPECT_EQ(name, L"Viewport");
    // Views deleted after the build: the tag keeps its key and falls back to "Viewport".
    views->names.clear();
    // The name is read from the views at the time of the call, whereas the path was fixed by the
    // build.
    factory.tags[13]->getName(name);
    EXPECT_EQ(name, L"Viewport");
    EXPECT_EQ(factory.tags[13]->path, L"Detail_A");

    std::wstring text;
    ASSERT_TRUE(factory.getTagText(L"project_name", text));
    EXPECT_EQ(text, L"Wall");
    // The part after "?" holds arguments and is not part of the path; f=1 asks for one decimal.
    ASSERT_TRUE(factory.getTagText(L"t_min?f=1", text));
    EXPECT_EQ(text, L"12.5");
    ASSERT_TRUE(factory.getTagText(L"layer|r", text));
    EXPECT_EQ(text, L"0.25");
    // View tags are not textual.
    EXPECT_FALSE(factory.getTagText(L"Viewport", text));
    ReportTagArguments arguments;
    EXPECT_FALSE(factory.findTag(L"missing", arguments));
    // With "?" in front, the path before the arguments is empty, and that names no tag.
    EXPECT_FALSE(factory.findTag(L"?date", arguments));
}

TEST_F(FactoryTest, VectorRecordsAreChildrenByPosition)
{
    build();
    // "layers" is the last descriptor, so its tag closes the list.
    const ReportTagPtr& vector = factory.tags.back();
    ASSERT_TRUE(dynamic_cast<ParameterVectorReportTag*>(vector.get()));
    ASSERT_EQ(vector->children.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        // Positions in paths count from 1, while the children vector counts from 0.
        EXPECT_EQ(vector->children[i]->path, L"layers|" + std::to_wstring(i + 1));
        std::wstring name;
        vector->children[i]->getName(name);
        EXPECT_EQ(name, L"Layer " + std::to_wstring(i + 1));
    }
    std::wstring text;
    ASSERT_TRUE(factory.getTagText(L"layers|2", text));
    // Record 2 has the value 0.1 * 2 = 0.2; without a format argument it is written with two
    // decimals.
    EXPECT_EQ(text, L"0.20");
}

TEST_F(FactoryTest, RenamedTagFindsChildrenUnderTheOldKey)
{
    build();
    ReportTagArguments arguments;
    const ReportTagPtr child = factory.findTag(L"layer|r", arguments);
    ASSERT_TRUE(child);
    // Compares the pointers: the old key leads to the very same tag, not to a second one built for
    // it.
    EXPECT_EQ(factory.findTag(L"old_layer|r", arguments), child);
    EXPECT_FALSE(factory.findTag(L"old_layer", arguments));
}

// The first versions' templates wrote the first run's entries without its key "s1".
TEST_F(FactoryTest, APathWithoutTheRunsKeyNamesTheFirstRun)
{
    for (int run = 1; run <= 2; ++run)
    {
        const std::string key = "s" + std::to_string(run);
        // The key is plain ASCII, so copying it character by character gives the wide string "s1"
        // or "s2".
        parameter_map_t simulation = tagged("simulation_" + std::to_string(run), "parameter_map",
                                            std::wstring(key.begin(), key.end()), L"Run");
        parameter_map_t advanced = tagged("adv", "parameter_map", L"adv", L"Advanced");
        advanced["parameter_map"] = ParameterVector{tagged("time", "double", L"time", L"Time")};
        simulation["parameter_map"] = ParameterVector{
            tagged("fe", "double", L"fe", L"Flow error"), advanced};
        descriptors.push_back(simulation);
        parameter_map_t values, advancedValues;
        // The times are 10 for run 1 and 20 for run 2, so the text alone tells which run answered.
        advancedValues["time"] = 10.0 * run;
        values["fe"] = 0.5 * run;
        values["adv"] = advancedValues;
        results["simulation_" + std::to_string(run)] = values;
    }
    build();
    std::wstring text;
    ASSERT_TRUE(factory.getTagText(L"adv|time?f=0", text));
    EXPECT_EQ(text, L"10");
    ASSERT_TRUE(factory.getTagText(L"s2|adv|time?f=0", text));
    EXPECT_EQ(text, L"20");
    ReportTagArguments arguments;
    EXPECT_EQ(factory.findTag(L"adv|time", arguments), factory.findTag(L"s1|adv|time", arguments));
    // A key alone stays what it names: "fe" is no tag of the top level.
    EXPECT_FALSE(factory.findTag(L"fe", arguments));
    // The fallback to the first run still has to find the whole path; a wrong last segment fails.
    EXPECT_FALSE(factory.findTag(L"adv|none", arguments));
}

TEST_F(FactoryTest, CacheKeepsTagAndArgumentsUntilARebuild)
{
    build();
    ReportTagArguments first, second;
    const ReportTagPtr a = factory.findTag(L"date?format=%H:%M", first);
    ASSERT_TRUE(a);
    ASSERT_TRUE(dynamic_cast<DateReportTag*>(a.get()));
    // A colon separates arguments, so the time format is split: "%H" stays under "format" and "%M"
    // gets an empty key.
    EXPECT_EQ(first, (ReportTagArguments{{L"format", L"%H"}, {L"", L"%M"}}));
    EXPECT_EQ(factory.findTag(L"date?format=%H:%M", second), a);
    EXPECT_EQ(second, first);
    factory.findTag(L"date", second);
    // The cache is keyed by the full text with its arguments, so "date" makes a second entry
    // beside "date?format=%H:%M". The failed lookup below adds none.
    EXPECT_EQ(factory.cache.size(), 2u);
    EXPECT_TRUE(second.empty());
    factory.findTag(L"nothing", second);
    EXPECT_EQ(factory.cache.size(), 2u);

    // Drops the calls of the first build, so that front() is the first call made by the rebuild.
    log.clear();
    build();
    // The old tree was released with the canvas's context current.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "makeCurrent");
    EXPECT_EQ(factory.cache.size(), 0u);
    const ReportTagPtr b = factory.findTag(L"date?format=%H:%M", second);
    ASSERT_TRUE(b);
    // The pointer held in a keeps the old tag alive, so the new one cannot have been given the
    // same address by chance.
    EXPECT_NE(b, a);
}

// Checks the return value together with the document, since a failed insertion must not leave text
// behind.
TEST_F(FactoryTest, InsertUnknownTagWritesNothing)
{
    build();
    RichTextFrame report;
    EXPECT_FALSE(factory.insertTag(L"no_such_tag", *report.ctrl));
    EXPECT_EQ(report.text(), L"");
    EXPECT_TRUE(factory.insertTag(L"project_name", *report.ctrl));
    EXPECT_EQ(report.text(), L"Wall");
}

} // namespace
} // namespace Termivo
