// The application object from start to exit, in this process under Xvfb: data folders under a
// temporary root, the plain "Sporvex" frame, no pop-up, Italian through the catalogues with a
// decimal point kept, and the settings and recent-files list written at exit. The termivo
// binary itself for the refused starts (bad command line, no per-user folder).

#include "app/TermivoApp.h"
#include "support/ScreenGrab.h"
#include "AppTestSupport.h"
#include "core/Translate.h"
#include "widgets/IconLoader.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "project/Settings.h"
#include "project/SettingsFile.h"
#ifdef TERMIVO_HAVE_REPORTS
#include "widgets/ResultDescriptorGUI.h"
#endif

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filehistory.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

using namespace termivo_test;

namespace
{

/// Answers every modal dialog at once and remembers its message.
class DialogRecorder : public wxModalDialogHook
{
public:
    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }
    std::vector<std::wstring> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            messages.push_back(box->GetMessage().ToStdWstring());
        else
            messages.push_back(L"(dialog)");
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

/// One start of the application object as the toolkit's entry does it, and its exit.
class AppRun
{
public:
    AppRun()
    {
        ::testing::internal::CaptureStdout();
        app = new Termivo::TermivoApp;
        wxApp::SetInstance(app);
        static char name[] = "termivo_app_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        entered = wxEntryStart(argc, argv);
        initialised = entered && app->CallOnInit();
        output = ::testing::internal::GetCapturedStdout();
    }
    ~AppRun() { exit(); }

    /// Closes the main window as the user would, then ends as the toolkit does.
    void exit()
    {
        if (!entered)
            return;
        if (initialised)
        {
            // The main loop may have ended with the window already gone.
            wxWindow* frame = app->getMainFrame();
            if (frame && wxTopLevelWindows.Find(frame))
                frame->Close(true);
            app->ProcessPendingEvents();
            app->ProcessIdle();
            app->OnExit();
            aboutItemAfterExit = app->isAboutMenuItemAdded();
        }
        // The toolkit's clean-up deletes the application object.
        wxEntryCleanup();
        app = nullptr;
        entered = false;
    }

    Termivo::TermivoApp* app = nullptr;
    bool aboutItemAfterExit = false;
    bool entered = false;
    bool initialised = false;
    std::string output;
};

/// Lets the toolkit lay out and paint what is shown, without sleeping.
void settle()
{
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
}

void screenshot(wxWindow* window, const std::string& path)
{
    termivo_test::grabScreen(window->GetScreenRect()).SaveFile(path, wxBITMAP_TYPE_PNG);
}

std::string userFolder(const TempFolder& root)
{
    return root.path() + "/ZavokInteractive/termivo_app_tests2";
}

/// Output and exit code of a shell command.
std::pair<std::string, int> run(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return {out, -1};
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = ::pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace

TEST(TermivoApp, StartsASporvexWindowAndWritesItsFilesAtExit)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    TempFolder root;
    ScopedEnv user("TERMIVO_USER_DATA_ROOT", root.path().c_str());
    ScopedEnv common("TERMIVO_COMMON_DATA_ROOT", root.path().c_str());
    DialogRecorder dialogs;
    {
        AppRun start;
        ASSERT_TRUE(start.initialised);
        EXPECT_EQ(start.output, "") << "a release program writes nothing to standard output";
#ifdef TERMIVO_HAVE_REPORTS
        // The parameter forms draw "plot" values with the chart of the reports library.
        EXPECT_TRUE(ZavokInteractiveWidgets::getResultEditorFactories().makePlotChart);
#endif

        for (const char* sub : {"", "/Data", "/Data/it_IT", "/Data/en_US", "/tmp"})
            EXPECT_TRUE(isDir(userFolder(root) + sub)) << sub;
        EXPECT_EQ(start.app->getUserTmpFolder(),
                  root.wide() + L"/ZavokInteractive/termivo_app_tests2/tmp");

        wxWindow* frame = start.app->getMainFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetLabel(), "Sporvex");
        EXPECT_TRUE(frame->IsShown());
        // The window carries our picture, not the toolkit's default nor a placeholder.
        const wxIconBundle icons = static_cast<wxTopLevelWindow*>(frame)->GetIcons();
        const wxIcon icon = icons.GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NONE);
        ASSERT_TRUE(icon.IsOk()) << "the main window has no 32 x 32 icon";
        bool loaded = false;
        const wxBitmapBundle ours = ZavokInteractiveWidgets::loadIconBundle(
            wxT("Icons/Sporvex.svg"), wxSize(32, 32), &loaded);
        ASSERT_TRUE(loaded) << "the program's picture ships beside it";
        wxBitmap shown;
        shown.CopyFromIcon(icon);
        const wxImage a = shown.ConvertToImage(), b = ours.GetBitmap(wxSize(32, 32)).ConvertToImage();
        ASSERT_EQ(a.GetSize(), b.GetSize());
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                differing += a.GetRed(x, y) != b.GetRed(x, y) || a.GetBlue(x, y) != b.GetBlue(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(wxTheApp->GetTopWindow(), frame);
        ASSERT_TRUE(start.app->getProject());
        EXPECT_EQ(start.app->getProductName(), L"Sporvex");
        EXPECT_EQ(start.app->getVersionString(), L"2.0.9");

        // Shipped data: Italy first, loaded without a box.
        ASSERT_FALSE(start.app->getClimaticData().empty());
        EXPECT_EQ(start.app->getClimaticData()[0].countryName, L"Italia");

        // The recent-files list is written at exit.
        start.app->getFileHistory()->AddFileToHistory(wxT("/projects/wall.svs"));

        settle();
        screenshot(frame, std::string(TERMIVO_TEST_OUTPUT) + "/termivo_main_window.png");
        // Numbers use a decimal point whatever the system's language.
        EXPECT_EQ(wxString::Format("%.1f", 1.5), "1.5");

        // Closed by hand: the process ends with 0.
        start.app->CallAfter([frame] { frame->Close(true); });
        EXPECT_EQ(start.app->OnRun(), 0);
    }
    EXPECT_TRUE(dialogs.messages.empty()) << "a dialog appeared";

    Termivo::Settings stored;
    EXPECT_TRUE(Termivo::loadSettings(
        root.wide() + L"/ZavokInteractive/termivo_app_tests2/settings.bin", stored));
    const std::string history = readFile(userFolder(root) + "/fileHistory.bin");
    EXPECT_EQ(history, "file1=/projects/wall.svs\nfile2=\nfile3=\nfile4=\nfile5=\nfile6=\n"
                       "file7=\nfile8=\nfile9=\n");

    // A second start leaves the tree and the files as they are, and reads the list back.
    writeFile(userFolder(root) + "/Data/it_IT/mine.csv", "kept");
    {
        AppRun again;
        ASSERT_TRUE(again.initialised);
        EXPECT_EQ(readFile(userFolder(root) + "/Data/it_IT/mine.csv"), "kept");
        ASSERT_EQ(again.app->getFileHistory()->GetCount(), 1u);
        EXPECT_EQ(again.app->getFileHistory()->GetHistoryFile(0), "/projects/wall.svs");

        // A script's MainFrame.close(3): the code set, then the window closed; the main loop
        // ends with 0 and the process with 3.
        wxWindow* frame = again.app->getMainFrame();
        again.app->CallAfter(
            [&again, frame]
            {
                again.app->setExitCode(3);
                frame->Close(true);
            });
        EXPECT_EQ(again.app->OnRun(), 3);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(TermivoApp, ItalianSettingsFromTheUserFolderAndTheCustomFolder)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    TempFolder root;
    ScopedEnv user("TERMIVO_USER_DATA_ROOT", root.path().c_str());
    ScopedEnv common("TERMIVO_COMMON_DATA_ROOT", root.path().c_str());
    // The settings of an earlier run: Italian, with a custom settings folder that holds no file
    // yet, so the per-user values stay in force.
    ASSERT_EQ(
        std::system(("mkdir -p '" + userFolder(root) + "' '" + root.path() + "/custom'").c_str()),
        0);
    {
        Termivo::Settings s;
        parameter_map_t* localization = ky::findParameterMap("localization", s.parameters);
        parameter_map_t* gui = ky::findParameterMap("gui", s.parameters);
        ASSERT_TRUE(localization && gui);
        (*localization)["language"] = std::string("it_IT");
        (*gui)["settings_default_folder"] = false;
        (*gui)["settings_custom_folder"] = root.wide() + L"/custom";
        ASSERT_TRUE(s.save(root.wide() + L"/ZavokInteractive/termivo_app_tests2/settings.bin"));
    }
    DialogRecorder dialogs;
    {
        AppRun start;
        ASSERT_TRUE(start.initialised);
        EXPECT_EQ(ky::translate("Error"), L"Errore");
        EXPECT_EQ(wxGetTranslation("Can't find climatic data of country"),
                  wxString::FromUTF8("Impossibile trovare i dati climatici del paese"));
        // The descriptor was rebuilt in the language just applied.
        std::wstring label;
        ASSERT_TRUE(getParameter("name", Termivo::settingsDescriptor()[0], label));
        EXPECT_EQ(label, L"Localizzazione");
        EXPECT_EQ(wxString::Format("%.1f", 1.5), "1.5");
        EXPECT_EQ(std::string(std::to_string(0.5).substr(0, 3)), "0.5");
    }
    EXPECT_TRUE(dialogs.messages.empty());
    // Written to both folders at exit.
    Termivo::Settings custom;
    ASSERT_TRUE(custom.load(root.wide() + L"/custom/settings.bin"));
    EXPECT_EQ(
        getParameterString("language", *ky::findParameterMap("localization", custom.parameters)),
        "it_IT");
    Termivo::rebuildSettingsDescriptor();
}

TEST(TermivoBinary, TwoArgumentsShowTheUsageAndEndWithoutAWindow)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    TempFolder root;
    const std::string env = "TERMIVO_USER_DATA_ROOT='" + root.path() +
                            "' TERMIVO_COMMON_DATA_ROOT='" + root.path() + "/common' ";
    const auto result = run(env + "'" TERMIVO_BINARY "' a b");
    EXPECT_NE(result.second, 0) << result.first;
    EXPECT_NE(result.first.find("name of the file to load"), std::string::npos) << result.first;
    EXPECT_EQ(result.first.find(std::string(TERMIVO_PROGRAM_FOLDER) + "\n"), std::string::npos)
        << "the program folder is not written: " << result.first;
    // Refused before the main loop: nothing was written.
    EXPECT_FALSE(std::ifstream(userFolder(root) + "/settings.bin").good());
}

TEST(TermivoBinary, NoPerUserFolderIsFatal)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    TempFolder root;
    writeFile(root.path() + "/file", "x");
    const std::string env = "TERMIVO_USER_DATA_ROOT='" + root.path() + "/file' ";
    const auto result = run(env + "'" TERMIVO_BINARY "'");
    EXPECT_EQ(result.second, 1) << result.first;
    EXPECT_NE(result.first.find("Cannot create the data folder"), std::string::npos)
        << result.first;
}

namespace
{

struct ShellRun
{
    int code = -1;
    std::string out, err;
};

/// Runs the binary from `folder` with only the environment given in `env` changed (the
/// per-user roots of the test runner are removed first), standard output and error apart. A
/// script that never closes the window ends by the time-out (exit code 124).
ShellRun runFrom(const std::string& folder, const std::string& env, const std::string& args)
{
    const std::string out = folder + "/.stdout", err = folder + "/.stderr";
    const std::string command = "cd '" + folder +
                                "' && env -u TERMIVO_USER_DATA_ROOT -u XDG_DATA_HOME "
                                "MESA_SHADER_CACHE_DISABLE=true " +
                                env + " timeout 300 '" TERMIVO_BINARY "' " + args + " >'" + out +
                                "' 2>'" +
                                err + "'";
    const int status = std::system(command.c_str());
    ShellRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = lastRun(readFile(out));
    run.err = lastRun(readFile(err));
    return run;
}

} // namespace

TEST(TermivoBinary, AFreshAccountRunsABatchScriptGivenByARelativeName)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    // An empty home folder, as a new account, a container or a CI job has it; the script is
    // named relative to the folder the shell is in.
    TempFolder home, common, scripts;
    writeFile(scripts.path() + "/exit3.py", "MainFrame.close(3)\n");
    const std::string env = "HOME='" + home.path() + "' TERMIVO_COMMON_DATA_ROOT='" +
                            common.path() + "'";
    const ShellRun run = runFrom(scripts.path(), env, "exit3.py");
    EXPECT_EQ(run.code, 3) << run.out << run.err;
    EXPECT_EQ(run.out, "") << "a release program writes nothing to standard output";
    EXPECT_EQ(run.err.find("Cannot create"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Debug:"), std::string::npos) << run.err;
    const std::string data = home.path() + "/.local/share/ZavokInteractive/termivo2";
    EXPECT_TRUE(std::ifstream(data + "/settings.bin").good()) << "settings written at exit";
    EXPECT_TRUE(std::ifstream(data + "/fileHistory.bin").good()) << "history written at exit";
    EXPECT_TRUE(isDir(data + "/tmp"));
}

TEST(TermivoBinary, DataFolderFollowsXdgDataHome)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    TempFolder home, common, xdg;
    writeFile(xdg.path() + "/exit3.py", "MainFrame.close(3)\n");
    const std::string env = "HOME='" + home.path() + "' XDG_DATA_HOME='" + xdg.path() +
                            "/not/yet/there' TERMIVO_COMMON_DATA_ROOT='" + common.path() + "'";
    const ShellRun run = runFrom(xdg.path(), env, "'" + xdg.path() + "/exit3.py'");
    EXPECT_EQ(run.code, 3) << run.out << run.err;
    EXPECT_TRUE(std::ifstream(xdg.path() + "/not/yet/there/ZavokInteractive/termivo2/settings.bin")
                    .good());
    EXPECT_FALSE(isDir(home.path() + "/.local")) << "the home folder is left alone";
}

TEST(TermivoApp, AboutItemOpensTheAboutDialog)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs a display (xvfb-run)";
    TempFolder root;
    ScopedEnv user("TERMIVO_USER_DATA_ROOT", root.path().c_str());
    ScopedEnv common("TERMIVO_COMMON_DATA_ROOT", root.path().c_str());
    Termivo::TermivoApp::setFrameFactory(
        [](const Termivo::StartContext&) -> wxFrame*
        {
            auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("Sporvex"));
            auto* bar = new wxMenuBar;
            bar->Append(new wxMenu, "File");
            bar->Append(new wxMenu, "Help");
            frame->SetMenuBar(bar);
            return frame;
        });
    DialogRecorder dialogs;
    {
        AppRun start;
        ASSERT_TRUE(start.initialised);
        EXPECT_TRUE(start.app->isAboutMenuItemAdded());
        auto* frame = static_cast<wxFrame*>(start.app->getMainFrame());
        wxMenu* help = frame->GetMenuBar()->GetMenu(1);
        ASSERT_EQ(help->GetMenuItemCount(), 1u);
        const wxMenuItem* about = help->FindItemByPosition(0);
        EXPECT_EQ(about->GetItemLabelText(), "About Sporvex...");
        EXPECT_EQ(frame->GetMenuBar()->GetMenu(0)->GetMenuItemCount(), 0u);
        // The frame does not handle the item: the command reaches the application object.
        wxCommandEvent select(wxEVT_MENU, about->GetId());
        select.SetEventObject(frame);
        frame->ProcessWindowEvent(select);
        EXPECT_EQ(dialogs.messages.size(), 1u) << "the About dialog was shown once";
        start.exit();
        EXPECT_FALSE(start.aboutItemAfterExit) << "unbound at exit";
    }
    Termivo::TermivoApp::setFrameFactory(
        [](const Termivo::StartContext&) -> wxFrame*
        { return new wxFrame(nullptr, wxID_ANY, wxT("Sporvex")); });
}
