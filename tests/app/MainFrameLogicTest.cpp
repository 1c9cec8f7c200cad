// The main window's decisions without a window: the interface lock, the page steps, the texts
// of the simulator's error codes, the anti-aliasing attributes, the visualization entries and
// the pairing of display freezes.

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

    // Asks the lock for a decision and carries it out on the ids in `all`; ids outside that list
    // are never touched. When the decision is not to apply, neither the menus nor the lock's
    // record changes.
    void apply(InterfaceLock& lock, int options, const std::vector<int>& all)
    {
        const InterfaceLock::Decision d = lock.request(options);
        if (!d.apply)
            return;
        // The record has to be taken before the loop below, which adds ids to this same set. Taken
        // afterwards, it would hold every id in `all`, and a later enable could not tell which
        // items had been off before.
        if (d.recordDisabled)
            lock.recordDisabled(disabled);
        for (int id : all)
        {
            // An item the lock does not restore is skipped, so it stays in the state it already
            // has, which is disabled after a preceding disable.
            if (d.enable && !lock.restores(id))
                continue;
            if (d.enable)
                disabled.erase(id);
            else
                disabled.insert(id);
        }
    }
};

// The starting set {1038, 1041} must survive two disables in a row. The final enable then brings
// back 1002, 1039 and 1042 and leaves the two others off.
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
    // Checks the lock's own record rather than the menus, which at this point hold all five ids.
    EXPECT_EQ(lock.getDisabledItems(), (std::set<int>{1038, 1041}));

    menus.apply(lock, 1, all);
    EXPECT_EQ(menus.disabled, (std::set<int>{1038, 1041}));
    EXPECT_TRUE(lock.isEnabled());
}

// Here the menus start with nothing disabled, so the recorded set cannot be what holds 1041 back.
// Only `keepDisabled` does, while 1002 is enabled again by the same request.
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
    // One request with the decision expected for it and the deferred state the lock must be in
    // afterwards. The steps share one lock, so their order matters: the same option 1 is refused
    // while deferred and applied once 5 has ended that state.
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
        // `enable` is compared only for applied decisions; in the rows with `apply` false the
        // table's value is just a filler.
        if (d.apply)
            EXPECT_EQ(d.enable, s.enable) << "step " << n;
        EXPECT_EQ(d.updatePageTools, s.updatePageTools) << "step " << n;
        EXPECT_EQ(lock.isDeferred(), s.deferredAfter) << "step " << n;
        ++n;
    }
}

// The argument tells whether another task is still running. With true the lock stays disabled and
// nothing is applied; the later call with false is the one that enables.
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
    // For pages 1 to 3 the view mode equals the page and a failure leads one page back, so page 2
    // gives view mode 2 and failure page 1. Page 4 has -1 for both.
    const Row rows[] = {
        {1, 4, "Preparing construction lines", 1, 0},
        {2, 5, "Performing PSLG Fill algorithm", 2, 1},
        {3, 6, "Performing PSLG Boundary algorithm", 3, 2},
        {4, 7, "Performing simulation algorithm", -1, -1},
    };
    for (const Row& r : rows)
    {
        const Termivo::PageStep* byPage = Termivo::pageStepForPage(r.page);
        // A fatal assertion, because the lines below dereference the pointer.
        ASSERT_NE(byPage, nullptr) << r.page;
        // Compares addresses, not contents: both lookups must return the same table entry, so a
        // lookup that handed out its own copy would fail here.
        EXPECT_EQ(byPage, Termivo::pageStepForTask(r.task));
        EXPECT_EQ(byPage->taskId, r.task);
        EXPECT_STREQ(byPage->progressText, r.text);
        EXPECT_EQ(byPage->viewModeOnSuccess, r.viewMode);
        EXPECT_EQ(byPage->pageOnFailure, r.failurePage);
    }
    // 0 and 5 lie directly outside the valid pages 1 to 4, as 3 and 8 do for the tasks 4 to 7
    // below.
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
    // The follow-up action depends on the code alone: code 3 goes back to the boundary with or
    // without a text. The message is the given text when there is one, and the unknown error
    // sentence when it is empty, as for codes 0, 3 and 4. Code 1 differs, since its fixed message
    // replaces even a non-empty text.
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
    // A trailing newline does not count as a further line: "a\nb\nc\n" has three lines, so a limit
    // of 2 drops "a" and the final newline. The "..." line comes on top of the limit, making three
    // lines in the result. It appears only when something was cut, except that a limit of 0 gives
    // an empty text without it.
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
    // A value that is not recognised, the empty one included, still turns multisampling on, with 4
    // samples. Only "none" turns it off.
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
    // The position in this list is the index used for the lookups, so reordering entries changes
    // the results. Indexes and view modes do not rise together: index 5 maps to 11, while index 6
    // maps to 9.
    const std::vector<std::pair<std::string, int>> expected = {
        {"Temperature", 4}, {"Isotherms", 5},           {"Flow rate", 6}, {"Flow Direction", 7},
        {"Dew/Mold", 8},    {"Triangulation", 11},      {"Areas", 9},     {"Boundary", 10},
        {"Error", 12},      {"Areas and Isotherms", 13}};
    const auto& entries = Termivo::visualizationEntries();
    // Stops the test on a size mismatch, since the loop would otherwise read past the end of a
    // shorter list.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(entries[i].text, expected[i].first);
        EXPECT_EQ(Termivo::viewModeForVisualization(static_cast<int>(i)), expected[i].second);
        EXPECT_EQ(Termivo::visualizationForViewMode(expected[i].second), static_cast<int>(i));
    }
    EXPECT_EQ(Termivo::viewModeForVisualization(5), 11);
    EXPECT_EQ(Termivo::visualizationForViewMode(11), 5);
    // Modes without an entry give -1, including 14, just above the highest mode listed. The same
    // holds in the other direction for index 10, one past the last entry.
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
    // Thaws are matched to freezes in reverse order, so this one belongs to the skipped freeze. A
    // plain count of applied freezes would go from 1 to 0 here and thaw too early.
    EXPECT_FALSE(f.thaw(false));
    EXPECT_TRUE(f.thaw(false));
    EXPECT_EQ(f.applied(false), 0);
    // A thaw without a freeze, and frame-only freezes counted apart.
    EXPECT_FALSE(f.thaw(false));
    EXPECT_TRUE(f.freeze(true, false));
    // The frame-only freeze is still pending, yet this thaw of the other kind neither finds it nor
    // uses it up, as the count of 1 on the next line shows.
    EXPECT_FALSE(f.thaw(false));
    EXPECT_EQ(f.applied(true), 1);
    EXPECT_TRUE(f.thaw(true));
    // Skipped at the start of a rebuild, thawed after it: nothing to undo.
    EXPECT_FALSE(f.freeze(false, true));
    EXPECT_FALSE(f.thaw(false));
}

} // namespace mainframe_logic_test
