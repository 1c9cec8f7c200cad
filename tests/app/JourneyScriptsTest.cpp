// A project that brings its own simulation script, opened with File > Open and simulated
// through the real program with real input: a script that raises is named in the error box,
// whose details show its traceback; scripts refused at opening are asked for again on the
// "Simulation" page, and a run after the user allowed them no longer reports the refusal. A
// batch script run from File > "Run batch script..." on a project of the other language ends
// the program with its code.

#include "merge/MergeTestSupport.h"

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "project/LoadProjectValidator.h"
#include "project/ProjectData.h"
#include "project/Settings.h"

#include "EarlierWall.h"

#include <wx/stattext.h>

#include <fstream>
#include <string>

namespace journey_scripts_test
{

using termivo_journey::JourneyTest;

const char* const kRaisingScript = "def check(wall):\n"
                                   "    raise ValueError('no wall named ' + wall)\n"
                                   "check('north')\n";

class JourneyScripts : public JourneyTest
{
protected:
    /// A concrete slab, inside air below and outside air on every other face, whose own
    /// simulation script is `script` (empty: today's scripts); saved in `language` (empty: the
    /// default settings' language).
    static void writeProject(const std::string& path, const std::string& script,
                             const std::string& language = std::string())
    {
        auto project = merge_test::makeProject();
        if (!language.empty())
        {
            Termivo::Settings carried;
            boost::any_cast<parameter_map_t&>(carried.parameters.at("localization"))["language"] =
                language;
            project->setApplicationSettings(carried);
        }
        merge_test::draw(
            *project,
            merge_test::strip(0.0, 0.3, {{1.0, section_fixtures::material(L"Concrete", 1.0)}}),
            merge_test::bottomTop(0.3, 0, 1, 1),
            {air_boundaries::airBoundary(0, 20.0, 0.13),
             air_boundaries::airBoundary(1, 0.0, 0.04)});
        if (!script.empty())
            project->setScripts({{"simulation.py", script}});
        std::string error;
        ASSERT_TRUE(project->save(std::wstring(path.begin(), path.end()), 0, &error)) << error;
    }

    /// File > Open of `path`, typed into the file dialog, answering the question about the
    /// project's own scripts.
    void open(const std::string& path, int allowScripts)
    {
        dialogs().file(path);
        dialogs().answer(L"This project contains its own scripts", allowScripts);
        dialogs().answer(L"load setting from project", wxID_NO);
        menu("File", "Open...");
        waitTasks();
    }

    static bool has(const std::wstring& text, const std::wstring& part)
    {
        return text.find(part) != std::wstring::npos;
    }
};

TEST_F(JourneyScripts, ARaisingScriptIsNamedInTheErrorBoxWithItsTraceback)
{
    const std::string path = tempPath("wall_with_script.svs");
    writeProject(path, kRaisingScript);
    open(path, wxID_YES);
    EXPECT_TRUE(has(frame().GetTitle().ToStdWstring(), L"wall_with_script.svs"));

    // Simulate: the box is really shown, photographed and confirmed with Return.
    dialogs().screenshotNext("journey_script_error");
    page(4);
    waitTasks();
    settle();
    const std::wstring box = dialogs().takeShown();
    EXPECT_TRUE(has(box, L"simulation.py: ValueError: no wall named north")) << box.c_str();
    EXPECT_FALSE(has(box, L"Unknown error")) << box.c_str();
    // The traceback is readable in the box's details.
    EXPECT_TRUE(has(box, L"Traceback (most recent call last)")) << box.c_str();
    EXPECT_TRUE(has(box, L"File \"simulation.py\", line 3, in <module>")) << box.c_str();
    EXPECT_TRUE(has(box, L"line 2, in check")) << box.c_str();
    // Closed, the box leaves the reason in the progress row, not "Done".
    EXPECT_TRUE(has(progressRow(), L"ValueError: no wall named north")) << progressRow().c_str();
}

TEST_F(JourneyScripts, RefusedScriptsAreAskedForAgainOnTheSimulationPage)
{
    const std::string path = tempPath("wall_with_script.svs");
    writeProject(path, kRaisingScript);
    open(path, wxID_NO);
    dialogs().takeShown();

    // Still refused on the "Simulation" page: the run says so, and so does the row after it.
    dialogs().answer(L"This project contains its own scripts", wxID_NO);
    page(4);
    waitTasks();
    settle();
    std::wstring shown = dialogs().takeShown();
    EXPECT_TRUE(has(shown, L"This project contains its own scripts")) << "asked again";
    EXPECT_TRUE(has(shown, L"carries its own scripts")) << shown.c_str();
    EXPECT_FALSE(has(shown, L"Unknown error")) << shown.c_str();
    EXPECT_TRUE(has(progressRow(), L"carries its own scripts")) << progressRow().c_str();

    // Allowed on the next visit: the run is no longer refused (what it reports now is the
    // script's own failure).
    page(3);
    dialogs().answer(L"This project contains its own scripts", wxID_YES);
    page(4);
    waitTasks();
    settle();
    shown = dialogs().takeShown();
    EXPECT_TRUE(has(shown, L"This project contains its own scripts")) << shown.c_str();
    EXPECT_FALSE(has(shown, L"carries its own scripts")) << "not the refusal of the run before";
    EXPECT_FALSE(has(progressRow(), L"carries its own scripts")) << progressRow().c_str();
    EXPECT_TRUE(frame().project->areScriptsAllowed());
}

// Scripts refused twice, at opening and on the "Simulation" page: the row says why, beside the
// note that the results kept are old. The next project opened shows neither.
TEST_F(JourneyScripts, ARefusedRunsReasonAndNoteGoWithTheirProject)
{
    // The earlier version's wall, with its stored results, given a script of the user's own.
    const std::string own = tempPath("own.svs");
    {
        auto wall = merge_test::makeProject();
        wall->reset(true);
        Termivo::LoadProjectValidator loader(
            wxString::FromUTF8(earlier_wall::path()).ToStdWstring(), wall);
        ASSERT_TRUE(loader.validate()) << loader.getError();
        auto scripts = wall->getScripts();
        ASSERT_FALSE(scripts.empty());
        scripts[0].second += "\nthe_users_own = 1\n";
        wall->setScripts(scripts);
        std::string error;
        ASSERT_TRUE(wall->save(wxString::FromUTF8(own).ToStdWstring(), 0, &error)) << error;
    }
    open(own, wxID_NO);
    dialogs().takeShown();
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    dialogs().answer(L"This project contains its own scripts", wxID_NO);
    page(4);
    waitTasks();
    settle();
    const std::wstring note =
        L"The results are out of date: the project changed since they were made.";
    EXPECT_TRUE(has(progressRow(), L"carries its own scripts")) << progressRow().c_str();
    EXPECT_TRUE(has(progressRow(), note)) << progressRow().c_str();
    screenshot("journey_scripts_refused_twice");

    // A project of today's scripts, opened next.
    const std::string plain = tempPath("plain.svs");
    writeProject(plain, "");
    open(plain, wxID_YES);
    screenshot("journey_scripts_next_project");
    EXPECT_FALSE(has(progressRow(), L"carries its own scripts")) << progressRow().c_str();
    EXPECT_FALSE(has(progressRow(), L"out of date")) << progressRow().c_str();
    EXPECT_TRUE(frame().staleResultsNote().empty());
}

// The user's settings come back at a script's end: on a project saved in the other language
// they change the help's folder, after the script set a boundary value that refilled the
// Boundary page. The program ends with the script's code.
TEST_F(JourneyScripts, AScriptRunFromTheMenuOnAProjectOfTheOtherLanguageEndsWithItsCode)
{
    const std::string project = tempPath("italian.svs");
    writeProject(project, std::string(), "it_IT");
    const std::string script = tempPath("other_language.py");
    std::ofstream(script) << "assert MainFrame.loadProject('" << project << "')\n"
                          << "MainFrame.updateBoundaryVariant({'surface_resistance': 0.25}, "
                             "'flows', 0)\n"
                          << "MainFrame.close(0)\n";
    // The help was shown in the user's language before.
    ASSERT_TRUE(openHelp()) << "the help window did not appear";
    dialogs().file(script);
    menu("File", "Run batch script...");
    EXPECT_TRUE(waitUntil([&] { return !running(); }, 60.0)) << "the script did not close it";
    EXPECT_EQ(exitApp(), 0);
}

} // namespace journey_scripts_test
