#pragma once
// Journeys: the real program (its application object and its own main window) started in the
// test process with an empty temporary HOME and driven by real input under Xvfb with a window
// manager (openbox, started for each test): mouse moves,
// clicks and drags through XTest, typing into fields, tool and tab clicks at their places on the
// screen, menu commands by their ids. Modal dialogs are answered through the toolkit's dialog
// hook, file dialogs with a path typed into them. A toolkit assertion or a GTK warning or critical
// fails the test. The program's interpreter starts once per process: ctest runs each journey in
// a process of its own.

#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxChoice;
class wxDialog;
class wxNotebook;
class wxFrame;
class wxImage;
class wxRichTextCtrl;
class wxToolBar;
class wxWindow;

namespace Termivo
{
class MainFrame;
class TermivoApp;
} // namespace Termivo

namespace termivo_journey
{

/// What the journey answers to the modal dialogs the program opens, and what they said.
class Dialogs
{
public:
    /// The next dialog whose text contains `part` is answered with `id` (wxID_YES, wxID_NO,
    /// wxID_CANCEL, wxID_OK ...). Rules are used once, in the order given.
    void answer(const std::wstring& part, int id);
    /// The next file dialog gets `path` and is answered with OK; without a queued path it is
    /// cancelled. The main window's file dialogs are answered through its file seam, still
    /// opened by the real command (GTK's chooser leaves a thread reading the folder behind it);
    /// other windows' file dialogs, or all with `realFileDialogs`, are shown and typed into.
    void file(const std::string& path);
    bool realFileDialogs = false;
    /// The next dialog is really shown, photographed into `pngName` (beside the test output)
    /// and closed with the Return key, as a user confirms it; a dialog that Return does not
    /// close fails the test.
    void screenshotNext(const std::string& pngName);
    /// The next dialog whose text contains `part` is really shown and `steps` run inside it
    /// (typing, clicks ...); the steps end it, e.g. by clicking its OK button. A dialog still
    /// open after the steps is cancelled (and the test fails).
    void drive(const std::wstring& part, std::function<void(wxDialog&)> steps);

    /// For each file dialog shown and typed into: whether it stood at the top of the window
    /// manager's stack, with the focus, when the typing began.
    std::vector<bool> fileDialogsInFront;
    /// Answer to a dialog no rule names.
    int defaultAnswer = wxID_OK;
    /// Texts of the dialogs shown so far, in order: title, message and extended message of a
    /// message box, every label and text field of another dialog.
    std::vector<std::wstring> shown;
    /// The filters of the file dialogs shown so far, in order.
    std::vector<std::wstring> fileFilters;
    /// The file names they proposed (empty for none), in the same order.
    std::vector<std::wstring> fileNames;
    /// Whether any dialog shown so far contained `part`.
    bool saw(const std::wstring& part) const;
    /// The texts of the dialogs shown since the last call, joined (for failure messages).
    std::wstring takeShown();

    // For the hook.
    struct Rule
    {
        std::wstring part;
        int id;
    };
    std::vector<Rule> rules;
    struct Driver
    {
        std::wstring part;
        std::function<void(wxDialog&)> steps;
    };
    std::vector<Driver> drivers;
    std::vector<std::string> files;
    std::string screenshotName;
    std::size_t reported = 0;
};

/// The fixture of every journey suite (suite names begin with "Journey"). Controls, menus, tabs,
/// rows and dialogs are named by their English source texts; in the Italian interface they are
/// found by the translation too.
class JourneyTest : public ::testing::Test
{
public:
    /// Pixels the journeys draw the main window at; the program maximises it on the screen.
    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

protected:
    JourneyTest();
    ~JourneyTest() override;
    void SetUp() override;
    void TearDown() override;
    /// Runs in SetUp before the program starts, with HOME already the empty temporary one
    /// (e.g. to leave settings there).
    virtual void beforeStart() {}
    /// Writes the user's settings file as a user who chose `language` ("it_IT", "en_US") did,
    /// for the program to start in it (from beforeStart).
    static void chooseLanguage(const std::string& language);

    // ---- the program --------------------------------------------------------------------
    /// Starts the program with `args` after its name (a project or a .py file), as `termivo`
    /// does: the application object, its start-up and its main window, shown.
    void startApp(const std::vector<std::string>& args = {});
    /// Exits through File > Exit (answering what it asks with the dialog rules), then lets the
    /// application end as the toolkit's main loop does. The exit code the program would return.
    int exitApp();
    /// Whether the program runs (its main window exists).
    bool running() const;
    Termivo::MainFrame& frame();
    Termivo::TermivoApp& app();
    /// The temporary HOME (empty at the start of each test) and a per-test scratch folder.
    const std::string& home() const;
    std::string tempPath(const std::string& name) const;
    /// The folder the program keeps its settings and recent files in.
    std::string userDataFolder() const;

    // ---- real input ---------------------------------------------------------------------
    /// Serves pending events, idle handlers and painting a few times.
    static void settle(int rounds = 5);
    /// Serves events until `done` holds or `seconds` pass; false on time-out.
    static bool waitUntil(const std::function<bool()>& done, double seconds = 10.0);
    /// Waits as the toolkit's own loop does for a user who gives no input: its events and the
    /// idle time they bring, nothing more; false on time-out.
    bool waitUntilUntouched(const std::function<bool()>& done, double seconds = 10.0);
    void click(wxWindow* window);
    void clickAt(wxWindow* window, wxPoint clientPos);
    void doubleClick(wxWindow* window);
    /// Clicks `field`, selects what it holds and types `text`; then Return (or Tab).
    void type(wxWindow* field, const std::string& text, bool pressReturn = true);
    /// Turns the mouse wheel by `notches` with the pointer over the middle of `window`:
    /// positive towards the user (what moves a page's content up), negative away; sideways,
    /// positive to the right.
    void wheel(wxWindow* window, int notches, bool sideways = false);
    /// Turns the wheel over the scrolled page that holds `control` until the control lies
    /// wholly in view, clear of the page's bottom edge where the page scrolls that far; whether
    /// it is in view then (a control the page cannot show stays out).
    bool wheelIntoView(wxWindow* control);
    /// One key stroke to the window that has the focus.
    void key(int keyCode, int modifiers = 0);
    /// Escape over a dialog, as a person closes one without buttons; false when it stays open.
    bool escape(wxDialog& dialog);
    /// The title bar's close button (the window manager's close request).
    void closeWindow(wxWindow& window);
    /// A menu command by its id, as choosing the item sends it; fails when the item is missing
    /// or disabled (a user cannot choose it then).
    void menu(int id);
    /// The same by the texts a user reads: the menu's title and the item's label (without
    /// mnemonics or accelerators; a sub-menu item as "Print/Report...").
    void menu(const wxString& menuTitle, const wxString& itemLabel);
    /// The same in another window's menu bar (the report window's).
    void menu(wxFrame& window, const wxString& menuTitle, const wxString& itemLabel);
    /// The id of that item, wxNOT_FOUND when there is none.
    int menuItemId(const wxString& menuTitle, const wxString& itemLabel);
    /// Clicks the title `menuTitle` in the main window's menu bar, as a user opens a menu;
    /// whether the menu then stands open on the screen.
    bool openMenu(const wxString& menuTitle);
    /// Whether the main window's menu `menuTitle` stands open on the screen.
    bool menuOpen(const wxString& menuTitle);
    /// View > Settings, its Simulation tab: "Auto-simulate passing on simulation tab" clicked
    /// until it is `on`, then OK; checks that the settings hold it.
    void setAutomaticRun(bool on);
    /// Help > Documentation...: the help window once it is on the screen, null if it did not
    /// come.
    wxFrame* openHelp();
    /// Clicks the tool bar button `id` at its place on the screen.
    void tool(int id);
    /// The same on another window's tool bar (a tool window's).
    void tool(wxToolBar* bar, int id);
    /// Clicks the tab of notebook page `index` (0 "Lines" .. 4 "Simulation") and lets the
    /// page's stage run.
    void page(int index);
    /// The main window's page `index` itself.
    wxWindow* pageWindow(int index);
    /// Clicks the tab of page `index` of any notebook (in a dialog or tool window too, an AUI
    /// notebook's included).
    void tab(wxWindow* notebook, int index);
    /// The same by the tab's text.
    void tab(wxWindow* notebook, const wxString& text);
    /// Picks `item` of a choice as a user does: opens it with a click, moves with the arrow
    /// keys and confirms with Return.
    void choose(wxChoice* choice, const wxString& item);
    /// Clicks the row `item` of a list box.
    void pick(wxWindow* listBox, const wxString& item);

    // ---- the drawing canvas (world coordinates in metres) --------------------------------
    wxPoint worldToScreen(double x, double y);
    void moveToWorld(double x, double y);
    void clickWorld(double x, double y);
    /// Press, move in steps for longer than a click lasts, release.
    void dragWorld(double x0, double y0, double x1, double y1);
    /// The "Zoom to extent" tool.
    void zoomToFit();
    /// Clicks "Zoom out" until the world rectangle (x0, y0)-(x1, y1) lies on the canvas.
    void showWorld(double x0, double y0, double x1, double y1);
    /// The canvas on the screen.
    wxRect canvasScreenRect();
    /// Until no task runs and every finished task's event is handled.
    void waitTasks();
    /// File > Open of `path`, the program's settings kept (the question answered No), until
    /// its tasks end; fails unless the main window then holds that file.
    void openProject(const std::string& path);

    // ---- finding controls as a user sees them -------------------------------------------
    /// The first shown window under `root` whose label (static text, button, check box) is
    /// `label`, or null.
    static wxWindow* findLabelled(wxWindow* root, const wxString& label);
    /// The editable control of the row that `label` names in a parameter panel or form: the
    /// first focusable control after the label among its siblings, or the `n`-th (a row of
    /// several fields, e.g. x and y). Null when none.
    static wxWindow* fieldAfter(wxWindow* root, const wxString& label, int n = 0);
    /// The first shown window under `root` (itself included) of class `kind`, e.g.
    /// wxCLASSINFO(wxNotebook).
    static wxWindow* findKind(wxWindow* root, wxClassInfo* kind);
    /// Every window under `root` (itself included), parents before their children.
    static std::vector<wxWindow*> windowsUnder(wxWindow* root);
    /// Those of them that are a `T`, in the same order.
    template <class T> static std::vector<T*> windowsOf(wxWindow* root)
    {
        std::vector<T*> found;
        for (wxWindow* window : windowsUnder(root))
            if (T* kind = dynamic_cast<T*>(window))
                found.push_back(kind);
        return found;
    }
    /// The last notebook under `root` (itself included) that has a tab titled `text`.
    static wxNotebook* notebookWithTab(wxWindow* root, const wxString& text);
    /// The first shown window under `root` whose tool tip (its first line) reads `tip`.
    static wxWindow* findByToolTip(wxWindow* root, const wxString& tip);
    /// Whether `window` and all its parents are shown and it lies inside each parent.
    static bool visibleOnScreen(wxWindow* window);
    /// What a user cannot see whole of `root` (a window, page or panel) at its present size,
    /// one line per fault naming the control and its rectangles; empty when all shows whole.
    /// Every shown control under `root` lies inside its parent's client area (a page that
    /// scrolls may be taller than its view, never wider), a notebook's page does not reach
    /// over its tab strip, a control's label, items or value (an empty field's hint) fit it
    /// (its best size is not larger than its size), and no button, choice or field meets the
    /// right side of a notebook's page, where its frame would run into the notebook's. A
    /// top-level `root` also lies within the screen.
    static std::vector<std::string> cutControls(wxWindow* root);

    // ---- what the user sees ---------------------------------------------------------------
    Dialogs& dialogs();
    /// Whether the window manager stacks the top-level window `window` above `other`, as the
    /// X server tells (both shown; a dialog or file dialog counts as its own window).
    static bool stackedAbove(wxWindow* window, wxWindow* other);
    /// The screen rectangle of the top-level window `window` with the window manager's frame
    /// round it, as the X server has it.
    static wxRect framedRect(wxWindow* window);
    /// Whether the window manager has given the top-level window `window` the focus.
    static bool focusedOnScreen(wxWindow* window);
    /// Waits until the window manager has mapped the top-level window that holds `window`:
    /// input sent before goes to whatever lies below it. False after a minute.
    static bool waitForWindowManager(wxWindow* window);
    /// The main window's pixels now; also written as `name`.png beside the test output.
    wxImage screenshot(const std::string& name);
    /// The same of any shown window (a dialog, a tool window).
    wxImage screenshotOf(wxWindow* window, const std::string& name);
    /// Where the PNGs of this test go.
    static std::string outputFolder();
    /// The pictures of a report in order, each also written as `prefix`-<n>.png.
    static std::vector<wxImage> reportPictures(wxRichTextCtrl* viewer, const std::string& prefix);
    /// The "Q" cell of the row `boundary` in a table of flows under `root`, as shown.
    static double shownFlow(wxWindow* root, const wxString& boundary);
    /// The progress row's text as one line (a long one is broken to fit the side panel).
    std::wstring progressRow();

    // ---- drawing steps most journeys share ------------------------------------------------
    /// View > Settings: the grid the drawing snaps to becomes `metres`.
    void setGridSize(const std::string& metres);
    /// On the Lines page: the rectangle tool dragged from (x0, y0) to (x1, y1), the heat flow
    /// hint whose tool tip is `hint`, and "Automatically generate adiabatic areas".
    void drawRectangle(double x0, double y0, double x1, double y1, const wxString& hint);
    /// On the Areas page: `conductivity` typed, "Assign materials", a click at (x, y).
    void fillWith(const std::string& conductivity, double x, double y);
    /// On the Boundary page: inside air (20 degC, 0.13) assigned by a click at (xi, yi), outside
    /// air (0 degC, 0.04) by a click at (xo, yo).
    void assignAir(double xi, double yi, double xo, double yo);
    /// Edit > Transform, moving the drawing by `dx` metres along x (and confirming that the
    /// step cannot be undone).
    void translate(const std::string& dx);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace termivo_journey
