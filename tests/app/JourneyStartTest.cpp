// The start of the road, driven as a user drives it: a new account starts, opens the help and
// leaves the program; a project named on the command line comes up as File > Open shows it, and
// the keys reach its window after a menu closed with Esc; files that are not (readable)
// projects are named for what they are; cancelling File > "Save compact version..." leaves the
// page as it was; the recent-files menu names a project alike before and after a restart.

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "geometry/LinesGraph.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "project/Settings.h"

#include <boost/make_shared.hpp>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace
{

using termivo_journey::JourneyTest;

class JourneyStart : public JourneyTest
{
protected:
    /// A wall section of construction lines, 0.3 by 1.0 m at the origin, saved as `name`.
    std::string wallProject(const std::string& name)
    {
        using lines_t = ky::geometry::lines_graph_t;
        auto project = boost::make_shared<Termivo::ProjectData>(
            std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(),
            ky::math::vec2<double>(2.0, 2.0));
        project->reset(true);
        auto* lines = ky::geometry::graphOf<lines_t>(
            project->getValidatorGraph()->getConstructionLinesValidator(0).get());
        EXPECT_TRUE(lines);
        typedef ky::math::vec2<double> p;
        auto* a = lines->addNode(p(0, 0), false, 0.0);
        auto* b = lines->addNode(p(0.3, 0), false, 0.0);
        auto* c = lines->addNode(p(0.3, 1.0), false, 0.0);
        auto* d = lines->addNode(p(0, 1.0), false, 0.0);
        lines->addArch(a, b);
        lines->addArch(b, c);
        lines->addArch(c, d);
        lines->addArch(d, a);
        const std::string path = tempPath(name);
        EXPECT_TRUE(project->save(wxString::FromUTF8(path).ToStdWstring(), 0));
        return path;
    }

    /// Where the wall's corners stand on the screen once the view has come to rest.
    std::pair<wxPoint, wxPoint> wallCorners()
    {
        std::pair<wxPoint, wxPoint> last;
        waitUntil(
            [&]
            {
                const std::pair<wxPoint, wxPoint> now(worldToScreen(0.0, 0.0),
                                                      worldToScreen(0.3, 1.0));
                const bool still = now == last;
                last = now;
                return still;
            });
        return last;
    }

    static std::string readBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static bool exists(const std::string& path) { return std::ifstream(path).good(); }

    /// Drives the next question whether to load the project's settings: it stands whole on the
    /// screen (its content's full size inside the window manager's frame, its buttons as tall
    /// and wide as they need, labelled), centred on the shown main window. Answered No.
    void expectWholeQuestion(const std::string& shot)
    {
        dialogs().drive(
            L"load setting from project",
            [this, shot](wxDialog& dialog)
            {
                SCOPED_TRACE(shot);
                EXPECT_TRUE(waitUntil([&] { return dialog.IsShownOnScreen(); }));
                settle(10);
                screenshotOf(&dialog, shot);
                EXPECT_TRUE(dialog.GetParent() == &frame() && frame().IsShownOnScreen())
                    << "asked before the main window was shown";
                const wxSize content = dialog.GetSizer()->GetMinSize();
                const wxSize client = dialog.GetClientSize();
                EXPECT_TRUE(client.x >= content.x && client.y >= content.y)
                    << "room " << client.x << "x" << client.y << " for " << content.x << "x"
                    << content.y;
                std::set<wxString> labels;
                for (wxButton* button : windowsOf<wxButton>(&dialog))
                {
                    if (!button->IsShown())
                        continue;
                    const wxString label = button->GetLabelText();
                    EXPECT_GE(button->GetSize().y, button->GetBestSize().y) << label;
                    EXPECT_GE(button->GetSize().x, button->GetTextExtent(label).x) << label;
                    labels.insert(label);
                }
                EXPECT_EQ(labels, (std::set<wxString>{"Yes", "No"}));
                const wxRect question = framedRect(&dialog), main = framedRect(&frame());
                EXPECT_NEAR(question.x + question.width / 2, main.x + main.width / 2, 4);
                EXPECT_NEAR(question.y + question.height / 2, main.y + main.height / 2, 4);
                click(dialog.FindWindow(wxID_NO));
            });
    }
};

TEST_F(JourneyStart, FreshAccountStartsOpensTheHelpAndWritesSettingsAndHistoryAtExit)
{
    // The fixture starts the program on an empty HOME, as a new account has it.
    ASSERT_TRUE(running()) << "a new account could not start the program";
    const std::string data = userDataFolder();
    EXPECT_EQ(data.rfind(home() + "/.local/share/ZavokInteractive/", 0), 0u) << data;
    EXPECT_EQ(frame().GetTitle(), "Sporvex");
    screenshot("journey_fresh_account");
    // The help window comes with the English books, without a word from GTK.
    wxFrame* help = openHelp();
    ASSERT_TRUE(help) << "the help window did not appear";
    screenshotOf(help, "journey_fresh_account_help");
    const wxHtmlBookRecArray& books = frame().helpController->GetHelpData()->GetBookRecArray();
    ASSERT_FALSE(books.empty());
    EXPECT_EQ(books[0].GetTitle(), "Sporvex user guide");
    EXPECT_TRUE(books[0].GetBasePath().Contains("/Doc/en_US/")) << books[0].GetBasePath();

    EXPECT_EQ(exitApp(), 0);
    EXPECT_TRUE(exists(data + "/settings.bin")) << "settings written at exit";
    const std::string history = readBytes(data + "/fileHistory.bin");
    EXPECT_EQ(history.rfind("file1=\n", 0), 0u) << history;
}

TEST_F(JourneyStart, ProjectOnTheCommandLineComesUpAsFileOpenShowsItAndTakesTheKeys)
{
    const std::string path = wallProject("wall.svs");
    ASSERT_EQ(exitApp(), 0);

    // Started with the project: no toolkit assertion (the fixture fails on any), no question
    // but the project's own settings, whole and in the middle of the main window.
    expectWholeQuestion("journey_command_line_question");
    startApp({path});
    ASSERT_TRUE(running());
    EXPECT_TRUE(dialogs().saw(L"load setting from project"));
    const wxString startTitle = frame().GetTitle();
    const int startPage = frame().notebook->GetSelection();
    const auto startCorners = wallCorners();
    screenshot("journey_command_line_project");
    EXPECT_EQ(startTitle, "Sporvex - wall.svs");
    EXPECT_EQ(startPage, 0);
    // The wall is in view, not drawn for a window that was not there yet.
    const wxRect canvas = canvasScreenRect();
    EXPECT_TRUE(canvas.Contains(startCorners.first)) << startCorners.first.x;
    EXPECT_TRUE(canvas.Contains(startCorners.second)) << startCorners.second.x;
    EXPECT_GT(startCorners.first.y - startCorners.second.y, canvas.height / 2)
        << "the wall is fitted to the view";

    // The same file through File > Open, in the same window after File > New.
    // The question as whole the second time too: the first one's window is gone by then.
    menu(1002);
    EXPECT_EQ(frame().GetTitle(), "Sporvex");
    expectWholeQuestion("journey_open_question");
    dialogs().file(path);
    menu(1003);
    waitTasks();
    menu(1002);
    EXPECT_EQ(frame().GetTitle(), "Sporvex");
    expectWholeQuestion("journey_open_question_again");
    dialogs().takeShown();
    dialogs().file(path);
    menu(1003);
    waitTasks();
    // The dialog opened beside the last project, not in the program's folder.
    const std::string folder = path.substr(0, path.rfind('/'));
    const std::wstring shown = dialogs().takeShown();
    EXPECT_NE(shown.find(L"(file dialog) Select a file in " + wxString::FromUTF8(folder).ToStdWstring() + L"]"),
              std::wstring::npos)
        << wxString(shown).utf8_str().data();
    EXPECT_EQ(frame().GetTitle(), startTitle);
    EXPECT_EQ(frame().notebook->GetSelection(), startPage);
    const auto openCorners = wallCorners();
    EXPECT_EQ(openCorners.first, startCorners.first);
    EXPECT_EQ(openCorners.second, startCorners.second);

    // The File menu opened with a click and closed with Esc gives the keys back to the window:
    // Ctrl+Q quits, without a word from GTK (the fixture fails on any).
    ASSERT_TRUE(openMenu("File")) << "the click did not open the File menu";
    key(WXK_ESCAPE);
    EXPECT_TRUE(waitUntil([&] { return !menuOpen("File"); }, 10.0)) << "Esc left the menu open";
    key('Q', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return !running(); }, 10.0)) << "Ctrl+Q did nothing";
}

TEST_F(JourneyStart, FilesThatAreNoReadableProjectSaySo)
{
    const std::string good = readBytes(wallProject("good.svs"));
    ASSERT_GT(good.size(), 200u);
    std::string newer = good;
    newer[86] = 1; // written by a 2.1 program
    const struct
    {
        const char* name;
        std::string bytes;
        const wchar_t* says;
    } cases[] = {
        {"photo.svs", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(300, '\x02'),
         L"Not a project file"},
        {"cut.svs", good.substr(0, good.size() / 2), L"Damaged project file"},
        {"newer.svs", newer, L"Obsolete software"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::ofstream(tempPath(c.name), std::ios::binary) << c.bytes;
        dialogs().takeShown();
        dialogs().file(tempPath(c.name));
        menu(1003);
        const std::wstring shown = dialogs().takeShown();
        EXPECT_NE(shown.find(c.says), std::wstring::npos) << wxString(shown).utf8_str().data();
        if (std::wstring(c.says) != L"Obsolete software")
        {
            EXPECT_EQ(shown.find(L"Obsolete"), std::wstring::npos);
        }
        EXPECT_EQ(shown.find(L"input stream"), std::wstring::npos);
        EXPECT_EQ(frame().GetTitle(), "Sporvex");
    }
}

TEST_F(JourneyStart, CancellingTheCompactSaveKeepsThePage)
{
    const std::string path = wallProject("wall.svs");
    dialogs().file(path);
    dialogs().answer(L"load setting from project", wxID_NO);
    menu("File", "Open...");
    waitTasks();
    page(1);
    ASSERT_EQ(frame().notebook->GetSelection(), 1);
    dialogs().takeShown();
    // No path queued: the chooser is cancelled.
    menu("File", "Save compact version...");
    waitTasks();
    EXPECT_NE(dialogs().takeShown().find(L"(file dialog)"), std::wstring::npos);
    EXPECT_EQ(frame().notebook->GetSelection(), 1);
}

TEST_F(JourneyStart, TheRecentFilesMenuNamesAProjectAlikeAfterARestart)
{
    const std::string path = wallProject("recent.svs");
    dialogs().file(path);
    dialogs().answer(L"load setting from project", wxID_NO);
    menu("File", "Open...");
    waitTasks();
    const auto firstEntry = [&]
    {
        const wxMenuItem* item = frame().GetMenuBar()->FindItem(5051);
        return item ? item->GetItemLabelText() : wxString();
    };
    const wxString opened = firstEntry();
    EXPECT_TRUE(opened.Contains(wxString::FromUTF8(path))) << opened;
    ASSERT_EQ(exitApp(), 0);
    startApp();
    EXPECT_EQ(firstEntry().ToStdString(), opened.ToStdString());
}

} // namespace
