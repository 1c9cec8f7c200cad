// The main window's decisions without a window: the interface lock, the page steps, the texts
// of the simulator's error codes, the anti-aliasing attributes, the visualization entries, the
// pairing of display freezes and the climatic location of a boundary.

#include "app/MainFrameLogic.h"

#include "core/ParameterMap.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <string>
#include <vector>

namespace mainframe_logic_test
{

using Termivo::InterfaceLock;

// Menu items as the window sees them: the ids disabled at this moment.
struct FakeMenus
{
    std::set<int> disabled;

    void apply(InterfaceLock& lock, int options, const std::vector<int>& all)
    {
        const InterfaceLock::Decision d = lock.request(options);
        if (!d.apply)
            return;
        if (d.recordDisabled)
            lock.recordDisabled(disabled);
        for (int id : all)
        {
            if (d.enable && !lock.restores(id))
                continue;
            if (d.enable)
                disabled.erase(id);
            else
                disabled.insert(id);
        }
    }
};

TEST(MainFrameInterfaceLock, TwoDisablesThenEnableRestoreOnlyTheItemsEnabledBefore)
{
    const std::vector<int> all = {1002, 1038, 1039, 1041, 1042};
    InterfaceLock lock;
    lock.keepDisabled(1041);
    FakeMenus menus;
    menus.disabled = {1038, 1041}; // "Used Materials" on page 0; the script editor always

    menus.apply(lock, 2, all);
    EXPECT_EQ(menus.disabled, std::set<int>(all.begin(), all.end()));
    // The second disable sees everything disabled; it must not take that as the state before.
    menus.apply(lock, 2, all);
    EXPECT_EQ(lock.getDisabledItems(), (std::set<int>{1038, 1041}));

    menus.apply(lock, 1, all);
    EXPECT_EQ(menus.disabled, (std::set<int>{1038, 1041}));
    EXPECT_TRUE(lock.isEnabled());
}

TEST(MainFrameInterfaceLock, ScriptEditorItemStaysDisabledEvenWhenEnabledBefore)
{
    InterfaceLock lock;
    lock.keepDisabled(1041);
    FakeMenus menus;
    menus.apply(lock, 2, {1041, 1002});
    menus.apply(lock, 1, {1041, 1002});
    EXPECT_EQ(menus.disabled, std::set<int>{1041});
}

TEST(MainFrameInterfaceLock, BatchScriptKeepsTheInterfaceDisabledUntilItsEnd)
{
    struct Step
    {
        int options;
        bool apply;
        bool enable;
        bool updatePageTools;
        bool deferredAfter;
    };
    // 6: the script starts; 2: a task starts; 1: it finishes; 1: the scripting interface after
    // its wait; 5: the script ends.
    const Step steps[] = {
        {6, true, false, false, true},  {2, false, false, false, true},
        {1, false, false, false, true}, {1, false, false, false, true},
        {5, true, true, true, false},   {1, true, true, false, false},
    };
    InterfaceLock lock;
    int n = 0;
    for (const Step& s : steps)
    {
        const InterfaceLock::Decision d = lock.request(s.options);
        EXPECT_EQ(d.apply, s.apply) << "step " << n;
        if (d.apply)
            EXPECT_EQ(d.enable, s.enable) << "step " << n;
        EXPECT_EQ(d.updatePageTools, s.updatePageTools) << "step " << n;
        EXPECT_EQ(lock.isDeferred(), s.deferredAfter) << "step " << n;
        ++n;
    }
}

TEST(MainFrameInterfaceLock, FinishedTaskWhileAnotherRunsDoesNotEnable)
{
    InterfaceLock lock;
    lock.request(2);
    EXPECT_FALSE(lock.afterTaskFinished(true).apply);
    EXPECT_FALSE(lock.isEnabled());
    const InterfaceLock::Decision d = lock.afterTaskFinished(false);
    EXPECT_TRUE(d.apply);
    EXPECT_TRUE(d.enable);
    EXPECT_TRUE(lock.isEnabled());
}

TEST(MainFramePageSteps, TableOfPagesAndTasks)
{
    struct Row
    {
        int page, task;
        const char* text;
        int viewMode, failurePage;
    };
    const Row rows[] = {
        {1, 4, "Preparing construction lines", 1, 0},
        {2, 5, "Performing PSLG Fill algorithm", 2, 1},
        {3, 6, "Performing PSLG Boundary algorithm", 3, 2},
        {4, 7, "Performing simulation algorithm", -1, -1},
    };
    for (const Row& r : rows)
    {
        const Termivo::PageStep* byPage = Termivo::pageStepForPage(r.page);
        ASSERT_NE(byPage, nullptr) << r.page;
        EXPECT_EQ(byPage, Termivo::pageStepForTask(r.task));
        EXPECT_EQ(byPage->taskId, r.task);
        EXPECT_STREQ(byPage->progressText, r.text);
        EXPECT_EQ(byPage->viewModeOnSuccess, r.viewMode);
        EXPECT_EQ(byPage->pageOnFailure, r.failurePage);
    }
    for (int page : {-1, 0, 5})
        EXPECT_EQ(Termivo::pageStepForPage(page), nullptr) << page;
    for (int task : {0, 1, 3, 8, 9})
        EXPECT_EQ(Termivo::pageStepForTask(task), nullptr) << task;
}

TEST(MainFrameSimulationErrors, MessageAndFollowUpByCode)
{
    using Termivo::SimulationErrorAction;
    struct Row
    {
        int code;
        const char* text;
        const wchar_t* message;
        SimulationErrorAction action;
    };
    const Row rows[] = {
        {1, "ignored",
         L"There are areas with zero conductivity (shown in red); simulation cannot be "
         L"performed.",
         SimulationErrorAction::ShowAreas},
        {2, "", L"Simulation stopped by the user.", SimulationErrorAction::Stopped},
        {3, "No boundary solver", L"No boundary solver", SimulationErrorAction::BackToBoundary},
        {4, "", L"Unknown error; simulation cannot be performed.",
         SimulationErrorAction::MessageOnly},
        {4, "Panel check failed", L"Panel check failed", SimulationErrorAction::MessageOnly},
        {5, "Refused step", L"Refused step", SimulationErrorAction::MessageOnly},
        {0, "", L"Unknown error; simulation cannot be performed.",
         SimulationErrorAction::MessageOnly},
        {10, "No such group", L"No such group", SimulationErrorAction::MessageOnly},
        {3, "", L"Unknown error; simulation cannot be performed.",
         SimulationErrorAction::BackToBoundary},
    };
    for (const Row& r : rows)
    {
        const Termivo::SimulationError e = Termivo::simulationErrorMessage(r.code, r.text);
        EXPECT_EQ(e.message, r.message) << r.code << " " << r.text;
        EXPECT_EQ(e.action, r.action) << r.code;
    }
}

// A traceback in a message box keeps its last lines, so the box stays on the screen.
TEST(MainFrameSimulationErrors, LastLinesOfALongTraceback)
{
    struct Case
    {
        const wchar_t* text;
        std::size_t lines;
        const wchar_t* kept;
    };
    const Case cases[] = {
        {L"a\nb\nc\n", 2, L"...\nb\nc"},
        {L"a\nb\nc", 3, L"a\nb\nc"},
        {L"a\nb\nc", 9, L"a\nb\nc"},
        {L"only", 1, L"only"},
        {L"", 4, L""},
        {L"a\nb", 0, L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Termivo::lastLines(c.text, c.lines), c.kept) << c.lines;
}

TEST(MainFrameCanvasAttributes, FsaaSettingTable)
{
    struct Row
    {
        const char* value;
        bool multisample;
        int samples;
    };
    const Row rows[] = {
        {"none", false, 0}, {"low", true, 2},   {"medium", true, 8},
        {"high", true, 16}, {"other", true, 4}, {"", true, 4},
    };
    for (const Row& r : rows)
    {
        const Termivo::CanvasAttributes a = Termivo::canvasAttributesForFsaa(r.value);
        EXPECT_TRUE(a.doubleBuffer) << r.value;
        EXPECT_EQ(a.multisample, r.multisample) << r.value;
        EXPECT_EQ(a.samples, r.samples) << r.value;
    }
}

TEST(MainFrameVisualization, EntriesAndViewModesBothWays)
{
    const std::vector<std::pair<std::string, int>> expected = {
        {"Temperature", 4}, {"Isotherms", 5},           {"Flow rate", 6}, {"Flow Direction", 7},
        {"Dew/Mold", 8},    {"Triangulation", 11},      {"Areas", 9},     {"Boundary", 10},
        {"Error", 12},      {"Areas and Isotherms", 13}};
    const auto& entries = Termivo::visualizationEntries();
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(entries[i].text, expected[i].first);
        EXPECT_EQ(Termivo::viewModeForVisualization(static_cast<int>(i)), expected[i].second);
        EXPECT_EQ(Termivo::visualizationForViewMode(expected[i].second), static_cast<int>(i));
    }
    EXPECT_EQ(Termivo::viewModeForVisualization(5), 11);
    EXPECT_EQ(Termivo::visualizationForViewMode(11), 5);
    for (int mode : {0, 1, 2, 3, 14, -1})
        EXPECT_EQ(Termivo::visualizationForViewMode(mode), -1) << mode;
    EXPECT_EQ(Termivo::viewModeForVisualization(10), -1);
    EXPECT_EQ(Termivo::viewModeForVisualization(-1), -1);
}

TEST(MainFrameDisplayFreezer, ThawUndoesOnlyAppliedFreezes)
{
    Termivo::DisplayFreezer f;
    // Applied, then one skipped while rebuilding: the thaw of the skipped one does nothing,
    // the thaw of the applied one thaws, even though rebuilding changed in between.
    EXPECT_TRUE(f.freeze(false, false));
    EXPECT_FALSE(f.freeze(false, true));
    EXPECT_EQ(f.applied(false), 1);
    EXPECT_FALSE(f.thaw(false));
    EXPECT_TRUE(f.thaw(false));
    EXPECT_EQ(f.applied(false), 0);
    // A thaw without a freeze, and frame-only freezes counted apart.
    EXPECT_FALSE(f.thaw(false));
    EXPECT_TRUE(f.freeze(true, false));
    EXPECT_FALSE(f.thaw(false));
    EXPECT_EQ(f.applied(true), 1);
    EXPECT_TRUE(f.thaw(true));
    // Skipped at the start of a rebuild, thawed after it: nothing to undo.
    EXPECT_FALSE(f.freeze(false, true));
    EXPECT_FALSE(f.thaw(false));
}

// ---- climatic location ---------------------------------------------------------------------

parameter_map_t climaticPage(int country, int city, int town, float altitude)
{
    parameter_map_t page;
    for (const char* q : {"air_temperature", "temperature", "humidity"})
    {
        const std::string k = q;
        page[k + "_climatic_country"] = country;
        page[k + "_climatic_city"] = city;
        page[k + "_climatic_town"] = town;
        page[k + "_climatic_altitude"] = altitude;
    }
    return page;
}

struct ClimaticSeen
{
    int country = -9, city = -9, town = -9;
    float altitude = -9.f;
};

ClimaticSeen climaticOf(const parameter_map_t& boundary, const char* page, const char* quantity)
{
    ClimaticSeen seen;
    parameter_map_t p;
    if (!getParameter<parameter_map_t>(page, boundary, p))
        return seen;
    const std::string q = quantity;
    getParameter<int>(q + "_climatic_country", p, seen.country);
    getParameter<int>(q + "_climatic_city", p, seen.city);
    getParameter<int>(q + "_climatic_town", p, seen.town);
    getParameter<float>(q + "_climatic_altitude", p, seen.altitude);
    return seen;
}

void expectEverywhere(const parameter_map_t& b, int country, int city, int town, float altitude)
{
    for (const char* page : {"flows", "dew", "mold"})
        for (const char* q : {"air_temperature", "temperature", "humidity"})
        {
            const ClimaticSeen s = climaticOf(b, page, q);
            EXPECT_EQ(s.country, country) << page << "/" << q;
            EXPECT_EQ(s.city, city) << page << "/" << q;
            EXPECT_EQ(s.town, town) << page << "/" << q;
            EXPECT_EQ(s.altitude, altitude) << page << "/" << q;
        }
}

TEST(MainFrameClimaticSync, ChangedTownOnDewSpreadsWithItsLocation)
{
    parameter_map_t b;
    b["id"] = 3;
    b["flows"] = climaticPage(1, 2, 3, 100.f);
    b["mold"] = climaticPage(1, 2, 3, 100.f);
    parameter_map_t dew = climaticPage(1, 2, 3, 100.f);
    dew["temperature_climatic_town"] = 7;
    b["dew"] = dew;
    EXPECT_TRUE(Termivo::synchronizeClimaticLocations(b));
    expectEverywhere(b, 1, 2, 7, 100.f);
    EXPECT_EQ(boost::any_cast<int>(b["id"]), 3);
}

TEST(MainFrameClimaticSync, EqualLocationsChangeNothing)
{
    parameter_map_t b;
    b["flows"] = climaticPage(0, 4, 2, 5.f);
    b["dew"] = climaticPage(0, 4, 2, 5.f);
    b["mold"] = climaticPage(0, 4, 2, 5.f);
    const parameter_map_t before = b;
    EXPECT_FALSE(Termivo::synchronizeClimaticLocations(b));
    expectEverywhere(b, 0, 4, 2, 5.f);
    EXPECT_EQ(b.size(), before.size());
}

TEST(MainFrameClimaticSync, MissingPagesAreCreatedAndMissingTownCountsAsMinusOne)
{
    parameter_map_t b;
    parameter_map_t flows;
    flows["air_temperature_climatic_country"] = 2;
    flows["other"] = std::string("kept");
    b["flows"] = flows;
    EXPECT_TRUE(Termivo::synchronizeClimaticLocations(b));
    expectEverywhere(b, 2, 0, -1, 0.f);
    parameter_map_t dew;
    ASSERT_TRUE(getParameter<parameter_map_t>("dew", b, dew));
    EXPECT_EQ(dew.size(), 12u);
    EXPECT_EQ(getParameterString("other", *ky::findParameterMap("flows", b)), "kept");
}

TEST(MainFrameClimaticSync, WhichQuantityOfAPageIsTheChangedOne)
{
    // Two equal, one different: the different one. All different: the first. Altitude only.
    struct Row
    {
        int a, t, h;
        float altitudeH;
        int expectedCountry;
        float expectedAltitude;
    };
    const Row rows[] = {{1, 1, 5, 0.f, 5, 0.f}, {1, 2, 3, 0.f, 1, 0.f}, {4, 4, 4, 9.f, 4, 9.f}};
    for (const Row& r : rows)
    {
        parameter_map_t page;
        page["air_temperature_climatic_country"] = r.a;
        page["temperature_climatic_country"] = r.t;
        page["humidity_climatic_country"] = r.h;
        page["humidity_climatic_altitude"] = r.altitudeH;
        parameter_map_t b;
        b["flows"] = page;
        b["dew"] = climaticPage(4, 0, -1, 0.f);
        b["mold"] = climaticPage(4, 0, -1, 0.f);
        EXPECT_TRUE(Termivo::synchronizeClimaticLocations(b)) << r.a << r.t << r.h;
        expectEverywhere(b, r.expectedCountry, 0, -1, r.expectedAltitude);
    }
}

TEST(MainFrameClimaticSync, LastPageWithAChangeDecides)
{
    parameter_map_t flows = climaticPage(1, 0, -1, 0.f);
    flows["humidity_climatic_city"] = 8;
    parameter_map_t mold = climaticPage(1, 0, -1, 0.f);
    mold["air_temperature_climatic_city"] = 6;
    parameter_map_t b;
    b["flows"] = flows;
    b["dew"] = climaticPage(1, 0, -1, 0.f);
    b["mold"] = mold;
    EXPECT_TRUE(Termivo::synchronizeClimaticLocations(b));
    expectEverywhere(b, 1, 6, -1, 0.f);
}

} // namespace mainframe_logic_test
