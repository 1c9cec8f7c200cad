#include "support/Journey.h"

#include "app/AppTestSupport.h"
#include "support/FieldText.h"
#include "support/ScreenGrab.h"
#include "support/WindowManager.h"

#include "app/MainFrame.h"
#include "app/TermivoApp.h"
#include "core/ParameterMap.h"
#include "project/Settings.h"
#include "rendering/Camera2DGUIManager.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/TaskManager.h"
#include "views/GLCanvas.h"
#include "wxbase/Platform.h"

#include <wx/anybutton.h>
#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/weakref.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/translation.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

extern "C"
{
    // GTK's run-time library is installed without its headers: the few calls that place tabs
    // and tool buttons on the screen, and GLib's structured log writer, through which GTK
    // reports its warnings.
    struct _GtkWidget;
    struct JourneyGtkAllocation
    {
        int x, y, width, height;
    };
    _GtkWidget* gtk_widget_get_toplevel(_GtkWidget* widget);
    int gtk_widget_translate_coordinates(_GtkWidget* source, _GtkWidget* target, int x, int y,
                                         int* outX, int* outY);
    void gtk_widget_get_allocation(_GtkWidget* widget, JourneyGtkAllocation* allocation);
    int gtk_widget_get_mapped(_GtkWidget* widget);
    _GdkWindow* gtk_widget_get_window(_GtkWidget* widget);
    int gdk_window_get_origin(_GdkWindow* window, int* x, int* y);
    _GtkWidget* gtk_notebook_get_nth_page(_GtkWidget* notebook, int index);
    _GtkWidget* gtk_notebook_get_tab_label(_GtkWidget* notebook, _GtkWidget* child);
    _GtkWidget* gtk_toolbar_get_nth_item(_GtkWidget* toolbar, int index);
    _GtkWidget* gtk_bin_get_child(_GtkWidget* bin);
    int gtk_events_pending(void);
    int gtk_main_iteration_do(int blocking);
    void gtk_dialog_response(_GtkWidget* dialog, int response);
    void* gdk_x11_get_default_xdisplay(void);
    unsigned long gdk_x11_window_get_xid(_GdkWindow* window);
    struct JourneyGdkRectangle
    {
        int x, y, width, height;
    };
    void gdk_window_get_frame_extents(_GdkWindow* window, JourneyGdkRectangle* rect);
    // Present in sanitizer builds only.
    void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

    struct JourneyGLogField
    {
        const char* key;
        const void* value;
        long length;
    };
    typedef int (*JourneyGLogWriter)(int level, const JourneyGLogField* fields, std::size_t count,
                                     void* data);
    void g_log_set_writer_func(JourneyGLogWriter func, void* data, void (*destroy)(void*));
    int g_log_writer_default(int level, const JourneyGLogField* fields, std::size_t count,
                             void* data);
}

namespace termivo_journey
{

namespace
{

using clock_type = std::chrono::steady_clock;

// Every GTK/GLib warning and every toolkit assertion of the process, with its text.
std::vector<std::string>& problems()
{
    static std::vector<std::string> list;
    return list;
}

/// The process's standard error goes through a pipe: copied on to the real stream at once, and
/// the lines from GTK, GLib (of every level) and pixman and the toolkit's debug log kept.
class StderrWatch
{
public:
    /// Made once, on first use; it lives as long as the process (its thread to the end).
    static StderrWatch& instance()
    {
        static StderrWatch* watch = new StderrWatch;
        return *watch;
    }
    bool active() const { return readFd >= 0; }
    /// The kept lines written since the last call, once everything written so far is read.
    std::vector<std::string> take()
    {
        std::fflush(stderr);
        for (int i = 0; i < 100 && pending() > 0; ++i)
            wxMilliSleep(5);
        wxMilliSleep(20); // the last chunk read is scanned
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        out.swap(kept);
        return out;
    }
    /// What is still in the pipe goes to the real stream (a sanitizer's report before the end).
    static void drain()
    {
        StderrWatch& w = instance();
        char buffer[4096];
        while (w.active() && w.pending() > 0)
        {
            const ssize_t n = ::read(w.readFd, buffer, sizeof buffer);
            if (n <= 0 || ::write(w.savedFd, buffer, static_cast<std::size_t>(n)) < 0)
                break;
        }
    }

private:
    StderrWatch()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        std::fflush(stderr);
        savedFd = ::dup(2);
        if (savedFd < 0 || ::dup2(fds[1], 2) < 0)
        {
            ::close(fds[0]);
            ::close(fds[1]);
            return;
        }
        ::close(fds[1]);
        readFd = fds[0];
        std::thread([this] { run(); }).detach();
        if (__sanitizer_set_death_callback)
            __sanitizer_set_death_callback(&StderrWatch::drain);
    }
    int pending() const
    {
        int bytes = 0;
        return ::ioctl(readFd, FIONREAD, &bytes) == 0 ? bytes : 0;
    }
    void run()
    {
        char buffer[4096];
        std::string line;
        for (;;)
        {
            const ssize_t n = ::read(readFd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            if (::write(savedFd, buffer, static_cast<std::size_t>(n)) < 0)
            {
                // Nowhere to copy to; the lines are still watched.
            }
            for (ssize_t i = 0; i < n; ++i)
            {
                if (buffer[i] != '\n')
                {
                    line += buffer[i];
                    continue;
                }
                if (isToolkitLine(line))
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    kept.push_back(line);
                }
                line.clear();
            }
        }
    }
    static bool isToolkitLine(const std::string& line)
    {
        // pixman reports a zero or negative rectangle on lines of its own.
        for (const char* mark : {"Gtk-", "Gdk-", "GdkPixbuf-", "GLib", "GIO-", "Pango-", "Atk-",
                                 "*** BUG ***", "pixman"})
            if (line.find(mark) != std::string::npos)
                return true;
#ifdef NDEBUG
        // The toolkit's debug log is for debug builds.
        if (line.rfind("Debug: ", 0) == 0 || line.find(": Debug: ") != std::string::npos)
            return true;
#endif
        return false;
    }

    int readFd = -1;
    int savedFd = -1;
    std::mutex mutex;
    std::vector<std::string> kept;
};

int journeyLogWriter(int level, const JourneyGLogField* fields, std::size_t count, void* data)
{
    // G_LOG_LEVEL_ERROR 1 << 2, CRITICAL 1 << 3, WARNING 1 << 4; with standard error watched
    // the default writer's line is seen there.
    if (!StderrWatch::instance().active() && (level & ((1 << 2) | (1 << 3) | (1 << 4))))
    {
        std::string domain, message;
        for (std::size_t i = 0; i < count; ++i)
        {
            const char* value = static_cast<const char*>(fields[i].value);
            if (!value)
                continue;
            const std::string text =
                fields[i].length < 0 ? std::string(value) : std::string(value, fields[i].length);
            if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
                domain = text;
            else if (std::strcmp(fields[i].key, "MESSAGE") == 0)
                message = text;
        }
        problems().push_back("GLib log (" + domain + "): " + message);
    }
    return g_log_writer_default(level, fields, count, data);
}

void journeyAssertHandler(const wxString& file, int line, const wxString& func,
                          const wxString& cond, const wxString& msg)
{
    std::ostringstream text;
    text << "toolkit assertion " << file.utf8_str().data() << ":" << line << " in "
         << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
         << msg.utf8_str().data();
    problems().push_back(text.str());
}

std::wstring wide(const wxString& s)
{
    return s.ToStdWstring();
}

/// The texts a dialog shows a person: its title, message and extended message, or for another
/// dialog every label and text field in it.
std::wstring dialogTexts(wxDialog* dialog)
{
    std::wstring all = wide(dialog->GetTitle());
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
    {
        all += L"\n" + wide(box->GetMessage());
        if (!box->GetExtendedMessage().empty())
            all += L"\n" + wide(box->GetExtendedMessage());
        return all;
    }
    std::function<void(wxWindow*)> collect = [&](wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                all += L"\n" + wide(text->GetValue());
            else if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxButton*>(child) ||
                     dynamic_cast<wxCheckBox*>(child))
                all += L"\n" + wide(child->GetLabel());
            collect(child);
        }
    };
    collect(dialog);
    return all;
}

unsigned long xWindowOf(wxWindow* window);

bool isQuestion(wxDialog* dialog)
{
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
        return (box->GetMessageDialogStyle() & (wxYES_NO | wxCANCEL)) != 0;
    return true;
}

/// Screen rectangle of a GTK widget, empty when it is not mapped.
wxRect widgetScreenRect(_GtkWidget* widget)
{
    if (!widget || !gtk_widget_get_mapped(widget))
        return wxRect();
    _GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, ox = 0, oy = 0;
    if (!top || !gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y))
        return wxRect();
    _GdkWindow* window = gtk_widget_get_window(top);
    if (!window)
        return wxRect();
    gdk_window_get_origin(window, &ox, &oy);
    JourneyGtkAllocation allocation{};
    gtk_widget_get_allocation(widget, &allocation);
    return wxRect(ox + x, oy + y, allocation.width, allocation.height);
}

/// Whether `shown` is the text the program shows for the English source text `english`: the
/// journeys name controls as the sources write them, in either interface language.
bool showsText(const wxString& shown, const wxString& english)
{
    if (shown == english || (!english.empty() && shown == wxGetTranslation(english)))
        return true;
    // A label the program builds from a text and a colon.
    const wxString bare = english.EndsWith(":") ? english.Left(english.size() - 1) : wxString();
    return !bare.empty() && shown == wxGetTranslation(bare) + ":";
}

bool containsText(const std::wstring& shown, const std::wstring& english)
{
    return shown.find(english) != std::wstring::npos ||
           (!english.empty() &&
            shown.find(wxGetTranslation(english).ToStdWstring()) != std::wstring::npos);
}

} // namespace

// ---- dialogs ---------------------------------------------------------------------------------

void Dialogs::answer(const std::wstring& part, int id)
{
    rules.push_back(Rule{part, id});
}

void Dialogs::file(const std::string& path)
{
    files.push_back(path);
}

void Dialogs::drive(const std::wstring& part, std::function<void(wxDialog&)> steps)
{
    drivers.push_back(Driver{part, std::move(steps)});
}

void Dialogs::screenshotNext(const std::string& pngName)
{
    screenshotName = pngName;
}

bool Dialogs::saw(const std::wstring& part) const
{
    for (const std::wstring& text : shown)
        if (text.find(part) != std::wstring::npos)
            return true;
    return false;
}

std::wstring Dialogs::takeShown()
{
    std::wstring all;
    for (std::size_t i = reported; i < shown.size(); ++i)
        all += L"[" + shown[i] + L"] ";
    reported = shown.size();
    return all;
}

// ---- the fixture's state ---------------------------------------------------------------------

struct JourneyTest::State
{
    /// Answers the program's modal dialogs with the journey's rules.
    class Hook : public wxModalDialogHook
    {
    public:
        explicit Hook(State& state) : state(state) { Register(); }
        ~Hook() override { Unregister(); }

    protected:
        int Enter(wxDialog* dialog) override
        {
            Dialogs& d = state.dialogs;
            if (auto* fileDialog = dynamic_cast<wxFileDialog*>(dialog))
            {
                // The toolkit asks twice for one file dialog (its own and the dialog's).
                if (dialog == state.fileDialog)
                    return wxID_NONE;
                d.shown.push_back(L"(file dialog) " + wide(fileDialog->GetMessage()) + L" in " +
                                  wide(fileDialog->GetDirectory()));
                d.fileFilters.push_back(wide(fileDialog->GetWildcard()));
                // A dialog that takes several files proposes no one name.
                d.fileNames.push_back(fileDialog->HasFlag(wxFD_MULTIPLE)
                                          ? std::wstring()
                                          : wide(fileDialog->GetFilename()));
                state.fileDialogFolders.push_back(fileDialog->GetDirectory().utf8_string());
                if (d.files.empty())
                    return wxID_CANCEL;
                // Shown for real: the path is typed into it and confirmed with Return.
                state.fileDialog = fileDialog;
                state.filePath = d.files.front();
                d.files.erase(d.files.begin());
                state.fileTicks = {};
                state.startFileTimer();
                return wxID_NONE;
            }
            const std::wstring text = dialogTexts(dialog);
            d.shown.push_back(text);
            if (!d.screenshotName.empty())
            {
                // Shown for real: the timer photographs it and confirms it with Return.
                state.photographed = dialog;
                state.photoName = d.screenshotName;
                d.screenshotName.clear();
                state.photoTicks = {};
                state.startPhotoTimer();
                return wxID_NONE;
            }
            for (std::size_t i = 0; i < d.drivers.size(); ++i)
                if (containsText(text, d.drivers[i].part))
                {
                    // Shown for real; the steps run inside its modal loop.
                    auto steps = d.drivers[i].steps;
                    d.drivers.erase(d.drivers.begin() + static_cast<long>(i));
                    dialog->CallAfter(
                        [dialog, steps]
                        {
                            // The steps begin when the window manager has placed, mapped
                            // and focused the dialog: before that a click or a key goes to
                            // the window below it.
                            if (!JourneyTest::waitUntil([dialog] { return shownWithFocus(dialog); },
                                                        60.0))
                                ADD_FAILURE() << "the dialog did not come on the screen with "
                                                 "the focus";
                            steps(*dialog);
                            if (dialog->IsModal())
                            {
                                ADD_FAILURE() << "the dialog was left open by the journey";
                                dialog->EndModal(wxID_CANCEL);
                            }
                        });
                    return wxID_NONE;
                }
            for (std::size_t i = 0; i < d.rules.size(); ++i)
                if (containsText(text, d.rules[i].part))
                {
                    const int id = d.rules[i].id;
                    d.rules.erase(d.rules.begin() + static_cast<long>(i));
                    return id;
                }
            if (isQuestion(dialog) && !state.tearingDown)
            {
                ADD_FAILURE() << "the program asked a question the journey did not expect: "
                              << wxString(text).utf8_str().data();
                return wxID_CANCEL;
            }
            if (state.tearingDown)
                return dynamic_cast<wxMessageDialogBase*>(dialog) ? wxID_NO : wxID_CANCEL;
            return d.defaultAnswer;
        }
        void Exit(wxDialog* dialog) override
        {
            if (dialog == state.fileDialog)
            {
                state.fileTimer->Stop();
                state.fileDialog = nullptr;
            }
            if (dialog == state.photographed)
            {
                state.stopPhotoTimer();
                state.photographed = nullptr;
            }
        }

    private:
        State& state;
    };

    State() : hook(*this) {}

    /// The toolkit's timers exist only while it runs.
    void startPhotoTimer()
    {
        if (!photoTimer)
        {
            photoTimer.reset(new wxTimer);
            photoTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { onPhotoTick(); });
        }
        photoTimer->Start(100);
    }
    void stopPhotoTimer()
    {
        if (photoTimer)
            photoTimer->Stop();
    }

    void startFileTimer()
    {
        if (!fileTimer)
        {
            fileTimer.reset(new wxTimer);
            fileTimer->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { onFileTick(); });
        }
        fileTimer->Start(100);
    }

    /// Types the path into the shown file dialog as a person does: the location (Ctrl+L in an
    /// open dialog, the name field of a save dialog), the whole path, Return.
    void onFileTick()
    {
        if (!fileDialog)
        {
            fileTimer->Stop();
            return;
        }
        const int tick = ticksOnScreen(fileDialog, fileTicks, "file dialog");
        if (tick == 4)
        {
            const unsigned long x = xWindowOf(fileDialog);
            const std::vector<unsigned long> stack = stackingOrder();
            dialogs.fileDialogsInFront.push_back(x && !stack.empty() && stack.back() == x &&
                                                 activeWindow() == x);
            wxUIActionSimulator sim;
            const wxRect rect = fileDialog->GetScreenRect();
            sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, 8));
            wxYield();
            if (fileDialog->HasFlag(wxFD_SAVE))
                sim.Char('A', wxMOD_CONTROL);
            else
                sim.Char('L', wxMOD_CONTROL);
            wxMilliSleep(50);
            wxYield();
            sim.Text(filePath.c_str());
        }
        else if (tick == 10 || tick == 26)
        {
            // After the entry's completion has settled; once more if that was taken by it.
            wxUIActionSimulator sim;
            sim.Char(WXK_RETURN);
        }
        else if (tick > 76 || tick < 0)
        {
            if (tick > 76)
                ADD_FAILURE() << "the file dialog did not take the path " << filePath;
            fileTimer->Stop();
            if (fileDialog->IsModal())
                fileDialog->EndModal(wxID_CANCEL);
        }
    }

    void onPhotoTick()
    {
        if (!photographed)
        {
            stopPhotoTimer();
            return;
        }
        const int tick = ticksOnScreen(photographed, photoTicks, "dialog to photograph");
        // A few ticks for the dialog to be painted.
        if (tick == 3)
        {
            int w = 0, h = 0;
            wxDisplaySize(&w, &h);
            wxRect rect = photographed->GetScreenRect();
            if (rect.IsEmpty())
                rect = wxRect(0, 0, w, h);
            const wxImage image = termivo_test::grabScreen(rect);
            if (image.IsOk())
                image.SaveFile(wxString::FromUTF8(outputFolder() + "/" + photoName + ".png"),
                               wxBITMAP_TYPE_PNG);
            photoSaved = image.IsOk();
            // Confirm as a person does: the pointer over the dialog, then Return.
            wxUIActionSimulator sim;
            sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
            sim.Char(WXK_RETURN);
        }
        else if (tick > 38 || tick < 0)
        {
            // Return did not close it: a person could not confirm it so; the step fails, and
            // the dialog is closed the way its own default button does.
            if (tick > 38)
                ADD_FAILURE() << "the dialog photographed as " << photoName
                              << " did not close on Return";
            if (photographed->IsModal())
                photographed->EndModal(wxID_OK);
            else if (photographed->GetHandle())
                gtk_dialog_response(static_cast<_GtkWidget*>(
                                        static_cast<void*>(photographed->GetHandle())),
                                    -5 /* GTK_RESPONSE_OK */);
            stopPhotoTimer();
        }
    }

    /// Whether the window manager has mapped `window` and given it the focus, as it does with
    /// a new window; its toolkit notes it as shown earlier, when it asks for that.
    static bool shownWithFocus(wxWindow* window)
    {
        return viewable(xWindowOf(window)) && focusedOnScreen(window);
    }

    /// A timer's ticks while a dialog waits to come on the screen, and since it came.
    struct ScreenTicks
    {
        int waiting = 0;
        int shown = 0;
    };
    /// The ticks since `dialog` came on the screen with the focus, this one counted: 0 before,
    /// -1 (and a failure) when that does not come within a minute, as on a busy machine it may
    /// take seconds.
    static int ticksOnScreen(wxDialog* dialog, ScreenTicks& ticks, const char* what)
    {
        if (ticks.shown == 0 && !shownWithFocus(dialog))
        {
            if (++ticks.waiting <= 600)
                return 0;
            ADD_FAILURE() << "the " << what << " did not come on the screen with the focus";
            return -1;
        }
        return ++ticks.shown;
    }

    termivo_test::TempFolder home;
    termivo_test::TempFolder scratch;
    WindowManager windowManager;
    std::unique_ptr<termivo_test::ScopedEnv> env[8];
    Termivo::TermivoApp* app = nullptr;
    bool entered = false;
    bool initialised = false;
    std::vector<std::string> argStorage;
    std::vector<char*> argv;
    int argc = 0;
    Dialogs dialogs;
    Hook hook;
    std::unique_ptr<wxTimer> photoTimer;
    std::unique_ptr<wxTimer> fileTimer;
    wxFileDialog* fileDialog = nullptr;
    std::string filePath;
    ScreenTicks fileTicks;
    wxDialog* photographed = nullptr;
    std::string photoName;
    ScreenTicks photoTicks;
    bool photoSaved = false;
    bool tearingDown = false;
    bool startedBefore = false;
    std::vector<std::string> fileDialogFolders;
    std::size_t problemsAtStart = 0;
    // Mouse events the canvas has seen.
    int canvasDowns = 0, canvasUps = 0, canvasMoves = 0;
    wxWindow* countedCanvas = nullptr;
};

JourneyTest::JourneyTest() = default;
JourneyTest::~JourneyTest() = default;

void JourneyTest::SetUp()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display: run under xvfb-run";
    // GLib takes one writer per process, set before anything is logged.
    static const bool writerSet = []
    {
        StderrWatch::instance();
        g_log_set_writer_func(&journeyLogWriter, nullptr, nullptr);
        return true;
    }();
    (void)writerSet;
    StderrWatch::instance().take(); // what earlier tests of the process wrote
    state.reset(new State);
    state->problemsAtStart = problems().size();
    // A new account: nothing under HOME, no XDG folders named, the shared folder ours.
    const std::string common = state->scratch.path() + "/common";
    ::mkdir(common.c_str(), 0700);
    state->env[0].reset(new termivo_test::ScopedEnv("HOME", state->home.path().c_str()));
    state->env[1].reset(new termivo_test::ScopedEnv("XDG_DATA_HOME", nullptr));
    state->env[2].reset(new termivo_test::ScopedEnv("XDG_CONFIG_HOME", nullptr));
    state->env[3].reset(new termivo_test::ScopedEnv("TERMIVO_USER_DATA_ROOT", nullptr));
    state->env[4].reset(new termivo_test::ScopedEnv("TERMIVO_COMMON_DATA_ROOT", common.c_str()));
    state->env[5].reset(new termivo_test::ScopedEnv("NO_AT_BRIDGE", "1"));
    state->env[6].reset(new termivo_test::ScopedEnv("MESA_SHADER_CACHE_DISABLE", "true"));
    // The file chooser keeps its settings through GSettings; no session bus runs here.
    state->env[7].reset(new termivo_test::ScopedEnv("GSETTINGS_BACKEND", "memory"));
    // Users have a window manager; with the empty HOME it takes its system settings.
    if (!state->windowManager.start())
        ADD_FAILURE() << "openbox did not start (scripts/install-deps.sh installs it)";
    beforeStart();
    startApp();
}

void JourneyTest::TearDown()
{
    if (!state)
        return;
    state->tearingDown = true;
    if (state->entered)
        exitApp();
    for (const std::string& line : StderrWatch::instance().take())
        problems().push_back("on standard error: " + line);
    for (std::size_t i = state->problemsAtStart; i < problems().size(); ++i)
        ADD_FAILURE() << problems()[i];
    state->windowManager.stop();
    state.reset();
}

// ---- the program -----------------------------------------------------------------------------

void JourneyTest::startApp(const std::vector<std::string>& args)
{
    ASSERT_FALSE(state->entered) << "the program runs already";
    state->argStorage.assign(1, "termivo_journey_tests");
    state->argStorage.insert(state->argStorage.end(), args.begin(), args.end());
    state->argv.clear();
    for (std::string& a : state->argStorage)
        state->argv.push_back(&a[0]);
    state->argv.push_back(nullptr);
    state->argc = static_cast<int>(state->argStorage.size());

    state->app = new Termivo::TermivoApp;
    wxApp::SetInstance(state->app);
    state->entered = wxEntryStart(state->argc, state->argv.data());
    ASSERT_TRUE(state->entered) << "the toolkit did not start";
    wxSetAssertHandler(journeyAssertHandler);
    state->initialised = state->app->CallOnInit();
    ASSERT_TRUE(state->initialised) << "the program refused to start";
    ASSERT_TRUE(running());
    // The embedded interpreter starts once per process (ctest runs each journey alone); a
    // restart within a journey goes on without it.
    if (!state->startedBefore)
    {
        ASSERT_TRUE(Termivo::isPythonRunning())
            << "the program's interpreter did not start: run each journey in its own process";
    }
    state->startedBefore = true;
    Termivo::MainFrame& f = frame();
    f.fileChooser = [this](const wxString& message, const std::wstring& folder,
                           const wxString& filter, long style, std::wstring& path) -> bool
    {
        Dialogs& d = state->dialogs;
        if (d.realFileDialogs)
        {
            wxFileDialog dialog(&frame(), message, folder, wxString(path), filter, style);
            dialog.SetDirectory(folder);
            if (dialog.ShowModal() != wxID_OK)
                return false;
            path = dialog.GetPath().ToStdWstring();
            return true;
        }
        d.shown.push_back(L"(file dialog) " + wide(message) + L" in " + folder);
        d.fileFilters.push_back(wide(filter));
        d.fileNames.push_back(path);
        state->fileDialogFolders.push_back(wxString(folder).utf8_string());
        if (d.files.empty())
            return false;
        path = wxString::FromUTF8(d.files.front()).ToStdWstring();
        d.files.erase(d.files.begin());
        return true;
    };
    // The canvas counts the mouse events it gets, so that input is known to have arrived.
    state->countedCanvas = f.canvas;
    f.canvas->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) { ++state->canvasDowns; e.Skip(); });
    f.canvas->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { ++state->canvasUps; e.Skip(); });
    f.canvas->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { ++state->canvasMoves; e.Skip(); });
    ASSERT_TRUE(waitUntil([&] { return f.canvas->IsShownOnScreen(); }) && waitForWindowManager(&f))
        << "the main window did not appear";
    // A project given on the command line comes up by itself, with no help from input.
    const bool project = !args.empty() && (args[0].size() < 3 ||
                                           args[0].compare(args[0].size() - 3, 3, ".py") != 0);
    if (project)
    {
        ASSERT_TRUE(waitUntilUntouched([&] { return !f.projectFilePath.empty(); }, 20.0))
            << "the project on the command line waits for the user's input";
    }
    settle(10);
    waitTasks();
}

bool JourneyTest::waitUntilUntouched(const std::function<bool()>& done, double seconds)
{
    const auto end = clock_type::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (clock_type::now() > end)
            return false;
        while (gtk_events_pending())
            gtk_main_iteration_do(0);
        wxMilliSleep(10);
    }
    return true;
}

bool JourneyTest::running() const
{
    if (!state || !state->initialised || !state->app)
        return false;
    wxWindow* main = state->app->getMainFrame();
    return main && wxTopLevelWindows.Find(main) && !main->IsBeingDeleted();
}

int JourneyTest::exitApp()
{
    if (!state->entered)
        return -1;
    if (running())
    {
        menu(wxID_EXIT);
        waitUntil([&] { return !running(); }, 30.0);
        if (running())
        {
            if (!state->tearingDown)
                return -1; // the user chose to stay
            frame().taskManager->waitAll();
            frame().Destroy();
        }
    }
    int code = 0;
    if (state->initialised)
    {
        state->app->ProcessPendingEvents();
        state->app->ProcessIdle();
        state->app->OnExit();
        code = state->app->getExitCode();
    }
    state->photoTimer.reset();
    state->fileTimer.reset();
    wxEntryCleanup();
    state->app = nullptr;
    state->entered = state->initialised = false;
    state->countedCanvas = nullptr;
    return code;
}

Termivo::MainFrame& JourneyTest::frame()
{
    auto* f = state && state->app ? dynamic_cast<Termivo::MainFrame*>(state->app->getMainFrame())
                                  : nullptr;
    if (!f)
        throw std::runtime_error("the program has no main window");
    return *f;
}

wxWindow* JourneyTest::pageWindow(int index)
{
    return frame().notebook->GetPage(index);
}

Termivo::TermivoApp& JourneyTest::app()
{
    return *state->app;
}

const std::string& JourneyTest::home() const
{
    return state->home.path();
}

std::string JourneyTest::tempPath(const std::string& name) const
{
    return state->scratch.path() + "/" + name;
}

std::string JourneyTest::userDataFolder() const
{
    return ky::platform::toFileName(state->app->getUserDataFolder());
}

// ---- real input ------------------------------------------------------------------------------

void JourneyTest::settle(int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(10);
    }
}

bool JourneyTest::waitUntil(const std::function<bool()>& done, double seconds)
{
    const auto end = clock_type::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (clock_type::now() > end)
            return false;
        settle(1);
    }
    return true;
}

namespace
{

/// Scrolls the scrolled pages that hold `window` as a user does with the scroll bar, so that
/// the window comes into view (a page taller than the window shows only part of its rows).
void journeyScrollIntoView(wxWindow* window)
{
    for (wxWindow* parent = window->GetParent(); parent && !parent->IsTopLevel();
         parent = parent->GetParent())
        if (auto* page = dynamic_cast<wxScrolledWindow*>(parent))
        {
            int unitX = 1, unitY = 1;
            page->GetScrollPixelsPerUnit(&unitX, &unitY);
            const wxPoint at =
                page->CalcUnscrolledPosition(page->ScreenToClient(window->GetScreenPosition()));
            const int viewTop = page->CalcUnscrolledPosition(wxPoint(0, 0)).y;
            const int viewHeight = page->GetClientSize().y;
            if (at.y < viewTop || at.y + window->GetSize().y > viewTop + viewHeight)
                page->Scroll(-1, std::max(0, at.y - 20) / std::max(1, unitY));
        }
}

} // namespace

void JourneyTest::clickAt(wxWindow* window, wxPoint clientPos)
{
    ASSERT_TRUE(window);
    if (!visibleOnScreen(window))
    {
        journeyScrollIntoView(window);
        settle(3);
    }
    const std::string what = (window->GetName() + " '" + window->GetLabel() + "' (" +
                              window->GetToolTipText() + ")")
                                 .utf8_string();
    ASSERT_TRUE(window->IsShownOnScreen() && waitForWindowManager(window))
        << "not on screen: " << what;
    ASSERT_TRUE(window->IsEnabled()) << "disabled: " << what;
    wxUIActionSimulator sim;
    sim.MouseMove(window->ClientToScreen(clientPos));
    settle(3);
    sim.MouseClick();
    settle(5);
}

void JourneyTest::click(wxWindow* window)
{
    ASSERT_TRUE(window);
    const wxSize size = window->GetClientSize();
    clickAt(window, wxPoint(size.x / 2, size.y / 2));
}

void JourneyTest::doubleClick(wxWindow* window)
{
    ASSERT_TRUE(window && window->IsShownOnScreen() && waitForWindowManager(window));
    wxUIActionSimulator sim;
    const wxSize size = window->GetClientSize();
    sim.MouseMove(window->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
    settle(3);
    sim.MouseDblClick();
    settle(5);
}

void JourneyTest::type(wxWindow* field, const std::string& text, bool pressReturn)
{
    ASSERT_TRUE(field);
    click(field);
    ASSERT_TRUE(waitUntil(
        [&]
        {
            wxWindow* focus = wxWindow::FindFocus();
            return focus && (focus == field || field->IsDescendant(focus));
        },
        30.0))
        << "the field did not take the focus: " << field->GetName();
    wxUIActionSimulator sim;
    sim.Char('A', wxMOD_CONTROL);
    settle(2);
    sim.Text(text.c_str());
    settle(3);
    sim.Char(pressReturn ? WXK_RETURN : WXK_TAB);
    settle(5);
}

void JourneyTest::wheel(wxWindow* window, int notches, bool sideways)
{
    ASSERT_TRUE(window && window->IsShownOnScreen());
    // The toolkit's simulator has no wheel: X buttons 4 and 5 (6 and 7 sideways) through
    // XTest, which the toolkit has loaded for its simulator.
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using Flush = int (*)(void*);
    static const auto fakeButton =
        reinterpret_cast<FakeButton>(dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
    static const auto flush = reinterpret_cast<Flush>(dlsym(RTLD_DEFAULT, "XFlush"));
    ASSERT_TRUE(fakeButton && flush) << "XTest is not loaded";
    wxUIActionSimulator sim;
    const wxSize size = window->GetClientSize();
    sim.MouseMove(window->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
    settle(3);
    void* display = gdk_x11_get_default_xdisplay();
    const unsigned button = (notches > 0 ? 5 : 4) + (sideways ? 2 : 0);
    for (int i = 0; i < std::abs(notches); ++i)
    {
        fakeButton(display, button, 1, 0);
        fakeButton(display, button, 0, 0);
        flush(display);
        settle(3);
    }
    settle(5);
}

bool JourneyTest::wheelIntoView(wxWindow* control)
{
    wxScrolledWindow* page = nullptr;
    for (wxWindow* w = control ? control->GetParent() : nullptr; w && !w->IsTopLevel();
         w = w->GetParent())
        if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(w))
            page = scrolled;
    // Clear of the page's bottom edge too where the page scrolls that far: the overlay scroll
    // bar that the pointer calls up there would take a click.
    const int overlayBand = 40;
    const auto clear = [&]
    {
        const wxRect view(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
        return visibleOnScreen(control) &&
               control->GetScreenRect().GetBottom() < view.GetBottom() - overlayBand;
    };
    for (int turn = 0; page && turn < 100 && !clear(); ++turn)
    {
        const wxRect view(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
        const int start = page->GetViewStart().y;
        wheel(page, control->GetScreenRect().y < view.y ? -1 : 1);
        if (page->GetViewStart().y == start)
            break;
    }
    return visibleOnScreen(control);
}

void JourneyTest::key(int keyCode, int modifiers)
{
    wxUIActionSimulator sim;
    sim.Char(keyCode, modifiers);
    settle(5);
}

bool JourneyTest::escape(wxDialog& dialog)
{
    wxUIActionSimulator sim;
    const wxRect rect = dialog.GetScreenRect();
    sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, 4));
    settle(3);
    sim.Char(WXK_ESCAPE);
    return waitUntil([&] { return !dialog.IsModal(); }, 30.0);
}

void JourneyTest::closeWindow(wxWindow& window)
{
    // What GTK's delete-event becomes: a vetoable close request.
    window.Close(false);
    settle(5);
}

namespace
{

/// What the toolkit does when the item `id` of `bar` is chosen.
void chooseMenuItem(wxMenuBar* bar, int id)
{
    ASSERT_TRUE(bar);
    wxMenu* owner = nullptr;
    wxMenuItem* item = bar->FindItem(id, &owner);
    ASSERT_TRUE(item && owner) << "no menu item " << id;
    ASSERT_TRUE(item->IsEnabled()) << "menu item disabled: " << item->GetItemLabelText();
    owner->SendEvent(id, item->IsCheckable() ? (item->IsChecked() ? 0 : 1) : -1);
}

int menuItemIdIn(wxMenuBar* bar, const wxString& menuTitle, const wxString& itemLabel)
{
    if (!bar)
        return wxNOT_FOUND;
    int index = wxNOT_FOUND;
    for (std::size_t m = 0; m < bar->GetMenuCount(); ++m)
        if (showsText(bar->GetMenuLabelText(m), menuTitle))
            index = static_cast<int>(m);
    if (index == wxNOT_FOUND)
        return wxNOT_FOUND;
    wxMenu* owner = bar->GetMenu(static_cast<size_t>(index));
    wxString rest = itemLabel;
    while (owner)
    {
        const wxString part = rest.BeforeFirst('/');
        rest = rest.Contains("/") ? rest.AfterFirst('/') : wxString();
        wxMenuItem* found = nullptr;
        for (wxMenuItem* item : owner->GetMenuItems())
            if (showsText(item->GetItemLabelText(), part))
                found = item;
        if (!found)
            return wxNOT_FOUND;
        if (rest.empty())
            return found->GetId();
        owner = found->GetSubMenu();
    }
    return wxNOT_FOUND;
}

} // namespace

void JourneyTest::menu(int id)
{
    chooseMenuItem(frame().GetMenuBar(), id);
    settle(5);
}

int JourneyTest::menuItemId(const wxString& menuTitle, const wxString& itemLabel)
{
    return menuItemIdIn(frame().GetMenuBar(), menuTitle, itemLabel);
}

namespace
{

/// The menu of the main window's bar titled `menuTitle`, or null.
wxMenu* menuTitled(wxMenuBar* bar, const wxString& menuTitle)
{
    for (std::size_t m = 0; bar && m < bar->GetMenuCount(); ++m)
        if (showsText(bar->GetMenuLabelText(m), menuTitle))
            return bar->GetMenu(m);
    return nullptr;
}

} // namespace

bool JourneyTest::menuOpen(const wxString& menuTitle)
{
    wxMenu* menu = menuTitled(frame().GetMenuBar(), menuTitle);
    return menu && menu->m_menu && gtk_widget_get_mapped(menu->m_menu);
}

bool JourneyTest::openMenu(const wxString& menuTitle)
{
    wxMenu* menu = menuTitled(frame().GetMenuBar(), menuTitle);
    if (!menu || !waitForWindowManager(&frame()))
        return false;
    // The title is the bar's item that owns the menu.
    const wxRect rect = widgetScreenRect(menu->m_owner);
    if (rect.IsEmpty())
        return false;
    wxUIActionSimulator sim;
    sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    settle(3);
    sim.MouseClick();
    return waitUntil([&] { return menuOpen(menuTitle); }, 30.0);
}

void JourneyTest::setAutomaticRun(bool on)
{
    bool driven = false;
    dialogs().drive(L"Settings",
                    [&](wxDialog& dialog)
                    {
                        driven = true;
                        tab(findKind(&dialog, wxCLASSINFO(wxNotebook)), "Simulation");
                        auto* box = dynamic_cast<wxCheckBox*>(
                            fieldAfter(&dialog, "Auto-simulate passing on simulation tab"));
                        ASSERT_TRUE(box);
                        if (box->GetValue() != on)
                            click(box);
                        EXPECT_EQ(box->GetValue(), on);
                        click(dialog.FindWindow(wxID_OK));
                    });
    menu("View", "Settings");
    EXPECT_TRUE(driven) << "no settings dialog";
    bool automatic = !on;
    const parameter_map_t* simulation = ky::findParameterMap("simulation", *frame().settings);
    ASSERT_TRUE(simulation);
    EXPECT_TRUE(ky::getBoolParameter("auto_on_simulation_tab", *simulation, automatic));
    EXPECT_EQ(automatic, on);
}

void JourneyTest::menu(const wxString& menuTitle, const wxString& itemLabel)
{
    const int id = menuItemId(menuTitle, itemLabel);
    ASSERT_NE(id, wxNOT_FOUND) << "no menu item " << menuTitle.utf8_str().data() << " > "
                               << itemLabel.utf8_str().data();
    menu(id);
}

wxFrame* JourneyTest::openHelp()
{
    menu("Help", "Documentation...");
    wxFrame* help = nullptr;
    const bool shown = waitUntil(
        [&]
        {
            help = frame().helpController ? frame().helpController->GetFrame() : nullptr;
            return help && help->IsShownOnScreen();
        });
    settle(5);
    return shown ? help : nullptr;
}

void JourneyTest::menu(wxFrame& window, const wxString& menuTitle, const wxString& itemLabel)
{
    const int id = menuItemIdIn(window.GetMenuBar(), menuTitle, itemLabel);
    ASSERT_NE(id, wxNOT_FOUND) << "no menu item " << menuTitle.utf8_str().data() << " > "
                               << itemLabel.utf8_str().data();
    chooseMenuItem(window.GetMenuBar(), id);
    settle(5);
}

void JourneyTest::tool(int id)
{
    tool(frame().GetToolBar(), id);
}

void JourneyTest::tool(wxToolBar* bar, int id)
{
    ASSERT_TRUE(bar);
    const int position = bar->GetToolPos(id);
    ASSERT_GE(position, 0) << "no tool " << id;
    ASSERT_TRUE(bar->GetToolEnabled(id)) << "tool disabled: " << id;
    ASSERT_TRUE(waitForWindowManager(bar)) << "the tool bar's window is not on the screen";
    // The tool bar's window is a box around GTK's tool bar.
    _GtkWidget* box = static_cast<_GtkWidget*>(static_cast<void*>(bar->GetHandle()));
    _GtkWidget* item = gtk_toolbar_get_nth_item(gtk_bin_get_child(box), position);
    const wxRect rect = widgetScreenRect(item);
    ASSERT_FALSE(rect.IsEmpty()) << "tool " << id << " is not on the screen";
    wxUIActionSimulator sim;
    sim.MouseMove(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    settle(3);
    sim.MouseClick();
    settle(5);
}

namespace
{

/// Notes whether a notebook began to change its page (a page a stage then vetoes counts); a
/// click on the tab already selected changes nothing and counts at once.
template <class Event> struct PageChangeSeen
{
    PageChangeSeen(wxWindow* book, const wxEventTypeTag<Event>& type, bool alreadyThere)
        : book(book), type(type), happened(alreadyThere)
    {
        book->Bind(type, &PageChangeSeen::onChanging, this);
    }
    ~PageChangeSeen() { book->Unbind(type, &PageChangeSeen::onChanging, this); }
    void onChanging(Event& event)
    {
        happened = true;
        event.Skip();
    }
    wxWindow* book;
    wxEventTypeTag<Event> type;
    bool happened;
};

} // namespace

void JourneyTest::tab(wxWindow* notebook, int index)
{
    // On a busy machine the click may be served after the ticks below; what follows looks for
    // the page's controls.
    const auto clickAndWait = [&](const auto& seen, wxPoint at)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        settle(3);
        sim.MouseClick();
        settle(5);
        EXPECT_TRUE(waitUntil([&] { return seen.happened; }, 30.0))
            << "the click on the tab of page " << index << " did not reach the notebook";
    };
    if (auto* aui = dynamic_cast<wxAuiNotebook*>(notebook))
    {
        // Tabs drawn by the notebook's own tab strip: the tab is where the strip's hit test
        // names the page.
        ASSERT_LT(static_cast<std::size_t>(index), aui->GetPageCount());
        wxWindow* target = aui->GetPage(static_cast<std::size_t>(index));
        wxAuiTabCtrl* strip = aui->GetActiveTabCtrl();
        ASSERT_TRUE(strip && strip->IsShownOnScreen() && waitForWindowManager(strip))
            << "the tabs are not on the screen";
        const wxSize size = strip->GetClientSize();
        int first = -1, last = -1;
        for (int x = 0; x < size.x; ++x)
        {
            wxWindow* hit = nullptr;
            if (strip->TabHitTest(x, size.y / 2, &hit) && hit == target)
                last = first < 0 ? (first = x) : x;
        }
        ASSERT_GE(first, 0) << "the tab of page " << index << " is not on the screen";
        PageChangeSeen seen(aui, wxEVT_AUINOTEBOOK_PAGE_CHANGING, aui->GetSelection() == index);
        clickAndWait(seen, strip->ClientToScreen(wxPoint((first + last) / 2, size.y / 2)));
        return;
    }
    auto* book = dynamic_cast<wxNotebook*>(notebook);
    ASSERT_TRUE(book) << "not a notebook";
    ASSERT_LT(static_cast<std::size_t>(index), book->GetPageCount());
    // A notebook further down a scrolled page: its tabs come into view as a click's target does.
    if (!visibleOnScreen(book))
    {
        journeyScrollIntoView(book);
        settle(3);
    }
    ASSERT_TRUE(waitForWindowManager(book)) << "the notebook's window is not on the screen";
    _GtkWidget* gtkBook = static_cast<_GtkWidget*>(static_cast<void*>(book->GetHandle()));
    const wxRect rect = widgetScreenRect(
        gtk_notebook_get_tab_label(gtkBook, gtk_notebook_get_nth_page(gtkBook, index)));
    ASSERT_FALSE(rect.IsEmpty()) << "the tab of page " << index << " is not on the screen";
    ASSERT_TRUE(wxRect(book->GetScreenPosition(), book->GetSize()).Contains(rect))
        << "the tab of page " << index << " is cut off";
    PageChangeSeen seen(book, wxEVT_NOTEBOOK_PAGE_CHANGING, book->GetSelection() == index);
    clickAndWait(seen, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
}

void JourneyTest::tab(wxWindow* notebook, const wxString& text)
{
    if (auto* aui = dynamic_cast<wxAuiNotebook*>(notebook))
    {
        for (std::size_t i = 0; i < aui->GetPageCount(); ++i)
            if (showsText(aui->GetPageText(i), text))
                return tab(aui, static_cast<int>(i));
        FAIL() << "no tab " << text.utf8_str().data();
    }
    auto* book = dynamic_cast<wxNotebook*>(notebook);
    ASSERT_TRUE(book) << "not a notebook";
    for (std::size_t i = 0; i < book->GetPageCount(); ++i)
        if (showsText(book->GetPageText(i), text))
            return tab(book, static_cast<int>(i));
    FAIL() << "no tab " << text.utf8_str().data();
}

void JourneyTest::page(int index)
{
    wxNotebook* book = frame().notebook;
    tab(book, index);
    // The page change and its stage; a stage may send the user back to another page.
    waitUntil([&] { return book->GetSelection() == index; }, 5.0);
    waitTasks();
}

void JourneyTest::choose(wxChoice* choice, const wxString& item)
{
    ASSERT_TRUE(choice);
    int target = choice->FindString(item);
    if (target == wxNOT_FOUND && !item.empty())
        target = choice->FindString(wxGetTranslation(item));
    ASSERT_NE(target, wxNOT_FOUND) << "no entry " << item.utf8_str().data();
    if (choice->GetSelection() == target)
        return;
    // The pop-up opens with the current entry under the pointer; the arrows walk from there.
    const int from = std::max(choice->GetSelection(), 0);
    click(choice);
    settle(10);
    wxUIActionSimulator sim;
    if (choice->GetSelection() < 0)
        sim.Char(WXK_DOWN);
    for (int i = from; i < target; ++i)
        sim.Char(WXK_DOWN);
    for (int i = target; i < from; ++i)
        sim.Char(WXK_UP);
    settle(3);
    // A selector of alternatives goes with the form it rebuilds: gone counts as taken.
    wxWeakRef<wxChoice> alive(choice);
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return !alive || alive->GetSelection() == target; }, 30.0))
        << "the choice did not take " << item.utf8_str().data();
    settle(5);
}

void JourneyTest::pick(wxWindow* listBox, const wxString& item)
{
    auto* list = dynamic_cast<wxListBox*>(listBox);
    ASSERT_TRUE(list) << "not a list box";
    int target = list->FindString(item);
    if (target == wxNOT_FOUND && !item.empty())
        target = list->FindString(wxGetTranslation(item));
    ASSERT_NE(target, wxNOT_FOUND) << "no row " << item.utf8_str().data();
    // The row's place, found as the list itself tells it.
    const wxSize size = list->GetClientSize();
    for (int y = 1; y < size.y; y += 2)
        if (list->HitTest(wxPoint(size.x / 2, y)) == target)
        {
            clickAt(list, wxPoint(size.x / 2, y + 4));
            EXPECT_TRUE(waitUntil([&] { return list->GetSelection() == target; }, 30.0));
            settle(5);
            return;
        }
    FAIL() << "the row " << item.utf8_str().data() << " is not in view";
}

// ---- the canvas ------------------------------------------------------------------------------

wxPoint JourneyTest::worldToScreen(double x, double y)
{
    Termivo::GLCanvas* canvas = frame().canvas;
    const ky::math::vec2<double> pixel = canvas->getCameraManager().worldToScreen(x, y);
    return canvas->ClientToScreen(
        wxPoint(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))));
}

void JourneyTest::moveToWorld(double x, double y)
{
    const int moves = state->canvasMoves;
    wxUIActionSimulator sim;
    sim.MouseMove(worldToScreen(x, y));
    EXPECT_TRUE(waitUntil([&] { return state->canvasMoves > moves; }, 30.0))
        << "the canvas did not see the pointer move";
    settle(2);
}

void JourneyTest::clickWorld(double x, double y)
{
    moveToWorld(x, y);
    wxUIActionSimulator sim;
    const int downs = state->canvasDowns, ups = state->canvasUps;
    sim.MouseDown();
    EXPECT_TRUE(waitUntil([&] { return state->canvasDowns > downs; }, 30.0));
    sim.MouseUp();
    EXPECT_TRUE(waitUntil([&] { return state->canvasUps > ups; }, 30.0));
    settle(3);
}

void JourneyTest::dragWorld(double x0, double y0, double x1, double y1)
{
    moveToWorld(x0, y0);
    wxUIActionSimulator sim;
    const int downs = state->canvasDowns, ups = state->canvasUps;
    sim.MouseDown();
    EXPECT_TRUE(waitUntil([&] { return state->canvasDowns > downs; }, 30.0));
    const wxPoint from = worldToScreen(x0, y0), to = worldToScreen(x1, y1);
    // Longer than a click lasts: a drag is told from a click by its duration.
    const int steps = 12;
    for (int i = 1; i <= steps; ++i)
    {
        sim.MouseMove(from + (to - from) * i / steps);
        settle(1);
        wxMilliSleep(25);
    }
    settle(3);
    sim.MouseUp();
    EXPECT_TRUE(waitUntil([&] { return state->canvasUps > ups; }, 30.0));
    settle(3);
}

void JourneyTest::zoomToFit()
{
    tool(Termivo::MainFrameBase::ID_ZOOM_EXTENT);
    // The camera may move in an animation.
    settle(20);
    frame().canvas->finishCameraAnimation();
    settle(5);
}

void JourneyTest::showWorld(double x0, double y0, double x1, double y1)
{
    for (int i = 0; i < 12; ++i)
    {
        const wxRect canvas = canvasScreenRect();
        if (canvas.Contains(worldToScreen(x0, y0)) && canvas.Contains(worldToScreen(x1, y1)))
            return;
        tool(Termivo::MainFrameBase::ID_ZOOM_OUT);
        frame().canvas->finishCameraAnimation();
        settle(3);
    }
    FAIL() << "the drawing does not fit on the canvas";
}

wxRect JourneyTest::canvasScreenRect()
{
    return frame().canvas->GetScreenRect();
}

void JourneyTest::waitTasks()
{
    if (!running())
        return;
    frame().waitForTasks();
    settle(5);
}

void JourneyTest::openProject(const std::string& path)
{
    dialogs().file(path);
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    menu(Termivo::MainFrameBase::ID_OPEN);
    waitTasks();
    EXPECT_EQ(frame().projectFilePath, wxString::FromUTF8(path).ToStdWstring())
        << wxString(dialogs().takeShown()).utf8_string();
}

// ---- finding controls --------------------------------------------------------------------------

wxWindow* JourneyTest::findLabelled(wxWindow* root, const wxString& label)
{
    if (!root)
        return nullptr;
    for (wxWindow* child : root->GetChildren())
    {
        if (!child->IsShown())
            continue;
        if ((dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxButton*>(child) ||
             dynamic_cast<wxCheckBox*>(child)) &&
            showsText(child->GetLabel(), label))
            return child;
        if (wxWindow* found = findLabelled(child, label))
            return found;
    }
    return nullptr;
}

wxWindow* JourneyTest::fieldAfter(wxWindow* root, const wxString& label, int n)
{
    wxWindow* text = findLabelled(root, label);
    if (!text)
        return nullptr;
    bool after = false;
    for (wxWindow* sibling : text->GetParent()->GetChildren())
    {
        if (sibling == text)
        {
            after = true;
            continue;
        }
        if (!after || !sibling->IsShown())
            continue;
        if (dynamic_cast<wxStaticText*>(sibling))
            continue;
        wxWindow* field = nullptr;
        if (sibling->AcceptsFocus() || sibling->AcceptsFocusFromKeyboard())
            field = sibling;
        else // A composite editor: its first focusable child.
            for (wxWindow* inner : sibling->GetChildren())
                if (!field && inner->IsShown() && inner->AcceptsFocusFromKeyboard())
                    field = inner;
        if (field && n-- == 0)
            return field;
    }
    return nullptr;
}

wxWindow* JourneyTest::findKind(wxWindow* root, wxClassInfo* kind)
{
    if (!root || !root->IsShown())
        return nullptr;
    if (root->IsKindOf(kind))
        return root;
    for (wxWindow* child : root->GetChildren())
        if (wxWindow* found = findKind(child, kind))
            return found;
    return nullptr;
}

std::vector<wxWindow*> JourneyTest::windowsUnder(wxWindow* root)
{
    std::vector<wxWindow*> all;
    std::function<void(wxWindow*)> add = [&](wxWindow* window)
    {
        all.push_back(window);
        for (wxWindow* child : window->GetChildren())
            add(child);
    };
    if (root)
        add(root);
    return all;
}

wxNotebook* JourneyTest::notebookWithTab(wxWindow* root, const wxString& text)
{
    wxNotebook* found = nullptr;
    for (wxNotebook* book : windowsOf<wxNotebook>(root))
        for (std::size_t i = 0; i < book->GetPageCount(); ++i)
            if (showsText(book->GetPageText(i), text))
                found = book;
    return found;
}

wxWindow* JourneyTest::findByToolTip(wxWindow* root, const wxString& tip)
{
    if (!root)
        return nullptr;
    for (wxWindow* child : root->GetChildren())
    {
        if (!child->IsShown())
            continue;
        // The first line names the control; a disabled one's next lines say why.
        if (showsText(child->GetToolTipText().BeforeFirst('\n'), tip))
            return child;
        if (wxWindow* found = findByToolTip(child, tip))
            return found;
    }
    return nullptr;
}

bool JourneyTest::visibleOnScreen(wxWindow* window)
{
    if (!window || !window->IsShownOnScreen())
        return false;
    wxRect rect = window->GetScreenRect();
    for (wxWindow* parent = window->GetParent(); parent; parent = parent->GetParent())
    {
        const wxRect area(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
        if (!area.Contains(rect))
            return false;
        if (parent->IsTopLevel())
            break;
    }
    return true;
}

namespace
{

std::string utf8(const wxString& text)
{
    return text.utf8_str().data();
}

std::string controlName(wxWindow* window)
{
    wxString text = window->GetLabel();
    if (auto* field = dynamic_cast<wxTextCtrl*>(window))
        text = field->GetValue();
    else if (auto* choice = dynamic_cast<wxChoice*>(window))
        text = choice->GetStringSelection();
    return utf8(window->GetClassInfo()->GetClassName()) + " \"" + utf8(text) + "\"";
}

std::string rectText(const wxRect& rect)
{
    std::ostringstream out;
    out << "(" << rect.x << ", " << rect.y << " " << rect.width << "x" << rect.height << ")";
    return out.str();
}

/// The text of `window` needs more room than it has: a label, a choice's or list's longest
/// item, a single-line field's value (its hint when empty), a table's columns.
bool textCut(wxWindow* window)
{
    const wxSize size = window->GetSize();
    if (auto* field = dynamic_cast<wxTextCtrl*>(window))
    {
        if (field->IsMultiLine())
            return false;
        // An empty field shows its hint, which must fit the text area beside the cursor.
        if (field->GetValue().empty())
            return !field->GetHint().empty() && !termivo_test::showsWhole(field, field->GetHint());
        return field->GetTextExtent(field->GetValue()).x > field->GetClientSize().x - 8;
    }
    if (dynamic_cast<wxGrid*>(window))
        return window->GetBestSize().x > size.x;
    if (dynamic_cast<wxChoice*>(window) || dynamic_cast<wxListBox*>(window))
        return window->GetBestSize().x > size.x;
    if (dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxAnyButton*>(window) ||
        dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window))
    {
        const wxSize best = window->GetBestSize();
        return best.x > size.x || best.y > size.y;
    }
    return false;
}

/// Windows whose children the journeys look into: panels (scrolled ones too), splitters,
/// notebooks (their page shown) and the window checked itself.
bool holdsControls(wxWindow* window)
{
    return dynamic_cast<wxPanel*>(window) || dynamic_cast<wxSplitterWindow*>(window) ||
           dynamic_cast<wxBookCtrlBase*>(window) || window->IsTopLevel();
}

/// A control that draws a frame of its own round its content: buttons, choices, fields.
bool framed(wxWindow* window)
{
    return dynamic_cast<wxAnyButton*>(window) || dynamic_cast<wxChoice*>(window) ||
           dynamic_cast<wxTextCtrl*>(window) || dynamic_cast<wxComboBox*>(window) ||
           dynamic_cast<wxSpinCtrl*>(window) || dynamic_cast<wxSpinCtrlDouble*>(window) ||
           dynamic_cast<wxListBox*>(window);
}

/// `pageArea`: the screen area of the outermost notebook page the controls stand on, as far as
/// it is seen; empty outside any.
void checkChildren(wxWindow* parent, std::vector<std::string>& faults, const wxRect& pageArea)
{
    // A page that scrolls shows its height through its scroll bar, but not its width.
    wxSize area = parent->GetClientSize();
    auto* scrolled = dynamic_cast<wxScrollHelper*>(parent);
    if (scrolled)
        area.y = std::max(area.y, parent->GetVirtualSize().y);
    auto* book = dynamic_cast<wxBookCtrlBase*>(parent);
    wxWindow* page = book ? book->GetCurrentPage() : nullptr;
    // GTK places a notebook's pages itself, beside its tabs, at positions of its own; the
    // notebook of the library window is drawn by wx, and its pages must keep off its tabs.
    const bool nativeBook = book && !dynamic_cast<wxAuiNotebook*>(parent);
    std::vector<wxRect> tabStrips;
    if (book && !nativeBook)
        for (wxWindow* child : parent->GetChildren())
            if (dynamic_cast<wxAuiTabCtrl*>(child) && child->IsShown())
                tabStrips.push_back(child->GetRect());
    for (wxWindow* child : parent->GetChildren())
    {
        // A window of no size shows nothing.
        if (!child->IsShown() || child->IsTopLevel() || dynamic_cast<wxToolBar*>(child) ||
            dynamic_cast<wxStatusBar*>(child) || child->GetSize().x <= 0 ||
            child->GetSize().y <= 0)
            continue;
        const bool isPage = book && book->FindPage(child) != wxNOT_FOUND;
        if (isPage && child != page)
            continue;
        wxRect rect = child->GetRect();
        if (scrolled)
            rect.SetPosition(scrolled->CalcUnscrolledPosition(rect.GetPosition()));
        const std::string where = controlName(child) + " " + rectText(rect) + " in " +
                                  controlName(parent) + " " + rectText(wxRect(area));
        if (!(isPage && nativeBook) && !wxRect(area).Contains(rect))
            faults.push_back(where + ": outside its parent");
        for (const wxRect& strip : tabStrips)
            if (isPage && strip.Intersects(rect))
                faults.push_back(where + ": over the tab strip " + rectText(strip));
        if (textCut(child))
            faults.push_back(where + ": its text needs " + rectText(wxRect(child->GetBestSize())));
        // A frame that meets the right side of the page runs into what is drawn there in the
        // same colour (the page's scroll bar, the notebook's frame and a splitter's sash): its
        // side looks cut off. A notebook inside the page has room round it.
        const wxRect onScreen = child->GetScreenRect();
        if (framed(child) && !pageArea.IsEmpty() && onScreen.Intersects(pageArea) &&
            onScreen.GetRight() >= pageArea.GetRight())
            faults.push_back(where + ": against the right side of the page " + rectText(pageArea));
        if (holdsControls(child))
            checkChildren(child, faults,
                          isPage && pageArea.IsEmpty()
                              ? wxRect(child->ClientToScreen(wxPoint(0, 0)), child->GetClientSize())
                              : pageArea);
    }
}

} // namespace

std::vector<std::string> JourneyTest::cutControls(wxWindow* root)
{
    std::vector<std::string> faults;
    if (!root || !root->IsShown())
        return {"not shown"};
    if (root->IsTopLevel())
    {
        const wxRect screen = wxDisplay(root).GetClientArea();
        if (!screen.Contains(root->GetScreenRect()))
            faults.push_back(controlName(root) + " " + rectText(root->GetScreenRect()) +
                             ": outside the screen " + rectText(screen));
    }
    auto* book = dynamic_cast<wxBookCtrlBase*>(root->GetParent());
    const bool isPage = book && book->FindPage(root) != wxNOT_FOUND;
    checkChildren(root, faults,
                  isPage ? wxRect(root->ClientToScreen(wxPoint(0, 0)), root->GetClientSize())
                         : wxRect());
    return faults;
}

// ---- what the user sees ----------------------------------------------------------------------

namespace
{

unsigned long xWindowOf(wxWindow* window)
{
    if (!window || !window->GetHandle())
        return 0;
    _GdkWindow* gdk =
        gtk_widget_get_window(static_cast<_GtkWidget*>(static_cast<void*>(window->GetHandle())));
    return gdk ? gdk_x11_window_get_xid(gdk) : 0;
}

} // namespace

bool JourneyTest::stackedAbove(wxWindow* window, wxWindow* other)
{
    const unsigned long above = xWindowOf(window), below = xWindowOf(other);
    const std::vector<unsigned long> stack = stackingOrder();
    const auto at = std::find(stack.begin(), stack.end(), above);
    const auto under = std::find(stack.begin(), stack.end(), below);
    return above && below && at != stack.end() && under != stack.end() && at > under;
}

wxRect JourneyTest::framedRect(wxWindow* window)
{
    if (!window || !window->GetHandle())
        return wxRect();
    _GdkWindow* gdk =
        gtk_widget_get_window(static_cast<_GtkWidget*>(static_cast<void*>(window->GetHandle())));
    JourneyGdkRectangle rect{};
    if (gdk)
        gdk_window_get_frame_extents(gdk, &rect);
    return wxRect(rect.x, rect.y, rect.width, rect.height);
}

bool JourneyTest::focusedOnScreen(wxWindow* window)
{
    const unsigned long x = xWindowOf(window);
    return x && activeWindow() == x;
}

bool JourneyTest::waitForWindowManager(wxWindow* window)
{
    wxWindow* top = wxGetTopLevelParent(window);
    return waitUntil([top] { return viewable(xWindowOf(top)); }, 60.0);
}

Dialogs& JourneyTest::dialogs()
{
    return state->dialogs;
}

std::string JourneyTest::outputFolder()
{
    return TERMIVO_TEST_OUTPUT;
}

wxImage JourneyTest::screenshot(const std::string& name)
{
    return screenshotOf(&frame(), name);
}

wxImage JourneyTest::screenshotOf(wxWindow* window, const std::string& name)
{
    settle(10);
    wxImage image = termivo_test::grabScreen(window->GetScreenRect());
    if (image.IsOk())
        image.SaveFile(wxString::FromUTF8(outputFolder() + "/" + name + ".png"),
                       wxBITMAP_TYPE_PNG);
    return image;
}

std::vector<wxImage> JourneyTest::reportPictures(wxRichTextCtrl* viewer, const std::string& prefix)
{
    std::vector<wxImage> out;
    std::set<wxRichTextImage*> seen;
    for (long p = 0; viewer && p <= viewer->GetLastPosition(); ++p)
    {
        auto* image =
            dynamic_cast<wxRichTextImage*>(viewer->GetFocusObject()->GetLeafObjectAtPosition(p));
        wxImage pixels;
        if (!image || !seen.insert(image).second || !image->GetImageBlock().Load(pixels))
            continue;
        pixels.SaveFile(wxString::FromUTF8(outputFolder() + "/" + prefix + "-" +
                                           std::to_string(out.size()) + ".png"),
                        wxBITMAP_TYPE_PNG);
        out.push_back(pixels);
    }
    return out;
}

void JourneyTest::chooseLanguage(const std::string& language)
{
    const std::filesystem::path folder =
        ky::platform::toFileName(ky::platform::userAppDataRoot() + L"/ZavokInteractive/" +
                                 ky::platform::exeBaseName(ky::platform::executablePath()) + L"2");
    std::filesystem::create_directories(folder);
    Termivo::Settings settings;
    (*ky::findParameterMap("localization", settings.parameters))["language"] = language;
    ASSERT_TRUE(settings.save((folder / "settings.bin").wstring()));
}

std::wstring JourneyTest::progressRow()
{
    wxString text = frame().m_progressText->GetLabel();
    text.Replace("\n", " ");
    return text.ToStdWstring();
}

double JourneyTest::shownFlow(wxWindow* root, const wxString& boundary)
{
    for (wxGrid* grid : windowsOf<wxGrid>(root))
        for (int c = 0; c < grid->GetNumberCols(); ++c)
        {
            if (!grid->GetColLabelValue(c).StartsWith("Q"))
                continue;
            for (int r = 0; r < grid->GetNumberRows(); ++r)
                for (int n = 0; n < grid->GetNumberCols(); ++n)
                    if (grid->GetCellValue(r, n) == boundary)
                    {
                        double value = 0;
                        EXPECT_TRUE(grid->GetCellValue(r, c).ToCDouble(&value));
                        return value;
                    }
        }
    ADD_FAILURE() << "no flow shown for " << boundary.utf8_str().data();
    return 0;
}

// ---- drawing steps ---------------------------------------------------------------------------

void JourneyTest::setGridSize(const std::string& metres)
{
    dialogs().drive(L"Settings",
                    [&](wxDialog& dialog)
                    {
                        tab(findKind(&dialog, wxCLASSINFO(wxNotebook)), "Grid and axis");
                        wxWindow* field = fieldAfter(&dialog, "Grid size");
                        ASSERT_TRUE(field);
                        type(field, metres, false);
                        click(dialog.FindWindow(wxID_OK));
                    });
    menu("View", "Settings");
}

void JourneyTest::drawRectangle(double x0, double y0, double x1, double y1, const wxString& hint)
{
    wxWindow* linesPage = pageWindow(0);
    click(findByToolTip(linesPage, "Create new rectange"));
    dragWorld(x0, y0, x1, y1);
    click(findByToolTip(linesPage, hint));
    click(findLabelled(linesPage, "Automatically generate adiabatic areas"));
}

void JourneyTest::fillWith(const std::string& conductivity, double x, double y)
{
    page(2);
    wxWindow* areasPage = pageWindow(2);
    type(fieldAfter(areasPage, "Conductivity:"), conductivity);
    click(findByToolTip(areasPage, "Assign materials"));
    clickWorld(x, y);
}

void JourneyTest::assignAir(double xi, double yi, double xo, double yo)
{
    page(3);
    wxWindow* boundaryPage = pageWindow(3);
    wxWindow* list = findKind(boundaryPage, wxCLASSINFO(wxListBox));
    pick(list, "Internal Wall");
    type(fieldAfter(boundaryPage, "Air temperature:"), "20");
    type(fieldAfter(boundaryPage, "Resistance:"), "0.13");
    click(findByToolTip(boundaryPage, "Assign boundary condition to line"));
    clickWorld(xi, yi);
    pick(list, "External Wall");
    type(fieldAfter(boundaryPage, "Air temperature:"), "0");
    type(fieldAfter(boundaryPage, "Resistance:"), "0.04");
    // The assigning tool is still the active one.
    clickWorld(xo, yo);
}

void JourneyTest::translate(const std::string& dx)
{
    const wchar_t* const question = L"this operation is not undoable";
    dialogs().drive(L"Transformation",
                    [&](wxDialog& dialog)
                    {
                        wxWindow* x = fieldAfter(&dialog, "X");
                        ASSERT_TRUE(x);
                        type(x, dx, false);
                        click(dialog.FindWindow(wxID_OK));
                    });
    dialogs().answer(question, wxID_YES);
    menu("Edit", "Transform...");
    EXPECT_TRUE(dialogs().saw(question));
}

} // namespace termivo_journey
