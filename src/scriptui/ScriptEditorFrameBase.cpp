/*
 * Builds the fixed part of the script editor's window: a tool bar filled from a table, the menus,
 * and a splitter with the source notebook above the output notebook. Tools and menu items share
 * identifiers, so one wxEVT_MENU binding answers both. connectEvents holds the list of bindings
 * and runs twice, from the constructor to attach and from the destructor to detach. The handlers
 * it binds are virtual and only skip the event here, so a derived window adds behaviour by
 * overriding them, without binding them again.
 */
#include "scriptui/ScriptEditorFrameBase.h"

#include "widgets/IconLoader.h"
#include "widgets/LayoutSupport.h"

#include <wx/aui/auibook.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace ScriptEditor
{

namespace layout = ZavokInteractiveWidgets::layout;

namespace
{

// One tool of the tool bar. The constructor walks the table in order, so the order of the rows is
// the order on the bar; `label` and `shortHelp` are message keys, translated when the tool is
// added.
struct ScriptToolEntry
{
    // Has to equal the identifier of the matching menu item: 1001 is ID_IMPORT and 1004 is
    // ID_RUN_SCRIPT, so a click on the tool reaches the handler bound for that command.
    int id;
    const char* label;
    const char* picture;
    const char* shortHelp;
};

// Tools 1000, 1003 and 1005 only separate the groups.
const ScriptToolEntry scriptEditorTools[] = {
    {1000, "tool", "Icons/ScriptEditorToolSeparator.png", ""},
    {1001, "Import", "Icons/openScript.png", ""},
    {1002, "Export", "Icons/saveScript.png", ""},
    {1003, "tool", "Icons/ScriptEditorToolSeparator.png", ""},
    {1004, "Run", "Icons/runScript.png", ""},
    {1005, "tool", "Icons/ScriptEditorToolSeparator.png", ""},
    {wxID_UNDO, "Undo", "Icons/undoScript.png", "Undo"},
    {wxID_REDO, "Redo", "Icons/redoScript.png", "Redo"},
};

/// An empty literal stays empty (the translation of "" is the catalogue's header).
wxString scriptEditorText(const char* utf8)
{
    return *utf8 ? layout::tr(utf8) : wxString();
}

/// Binds or unbinds a command handler of the frame for the menu item `id` (any last id).
void scriptEditorCommand(bool bind, MainFrame* frame, int id,
                         void (MainFrame::*method)(wxCommandEvent&))
{
    // Unbind finds a binding by comparing event type, id, method and handler, so both branches
    // must pass the same values. A pointer to a virtual method still dispatches virtually, which
    // is how an override in the derived window gets called.
    if (bind)
        frame->Bind(wxEVT_MENU, method, frame, id);
    else
        frame->Unbind(wxEVT_MENU, method, frame, id);
}

/// A vertical box sizer holding `child` with proportion 1, expanded, 5-pixel border.
void scriptEditorFill(wxWindow* panel, wxWindow* child)
{
    // `child` must already have `panel` as its parent, as a sizer only arranges windows. Fit comes
    // last because it takes the panel's size from the filled sizer.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(child, 1, wxEXPAND | wxALL, 5);
    panel->SetSizer(sizer);
    panel->Layout();
    sizer->Fit(panel);
}

} // namespace

MainFrame::MainFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    m_statusBar = CreateStatusBar(1, wxSTB_SIZEGRIP, wxID_ANY, "status_line");

    m_toolBar = CreateToolBar(wxTB_HORIZONTAL, wxID_ANY, "toolbar");
    const wxSize iconSize = layout::toolIconSize();
    m_toolBar->SetToolBitmapSize(iconSize);
    for (const ScriptToolEntry& tool : scriptEditorTools)
        m_toolBar->AddTool(tool.id, scriptEditorText(tool.label),
                           ZavokInteractiveWidgets::loadIconBundle(tool.picture, iconSize),
                           wxNullBitmap, wxITEM_NORMAL, scriptEditorText(tool.shortHelp),
                           wxEmptyString, nullptr);
    // GTK's default width leaves no room to type beside the search button.
    m_searchCtrl = new wxSearchCtrl(m_toolBar, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxSize(200, -1), wxTE_PROCESS_ENTER, wxDefaultValidator,
                                    "searchCtrl");
    m_searchCtrl->ShowSearchButton(true);
    m_searchCtrl->ShowCancelButton(false);
    m_toolBar->AddControl(m_searchCtrl, wxEmptyString);
    // Lays out the tools added so far; a later change to them needs another call, as the derived
    // window makes after swapping its separators.
    m_toolBar->Realize();

    m_menubar = new wxMenuBar(0);
    // Appending hands the item to its menu, as later the menu to the bar and the bar to the frame,
    // so nothing here is deleted by hand.
    auto item = [](wxMenu* menu, int itemId, const char* label)
    { menu->Append(new wxMenuItem(menu, itemId, layout::tr(label), wxEmptyString, wxITEM_NORMAL)); };
    m_menuFile = new wxMenu();
    item(m_menuFile, ID_IMPORT, "Import");
    item(m_menuFile, ID_EXPORT, "Export");
    item(m_menuFile, ID_LOAD_DEFAULT_SCRIPTS, "Load default scripts");
    m_menuFile->AppendSeparator();
    item(m_menuFile, wxID_EXIT, "Exit");
    m_menubar->Append(m_menuFile, layout::tr("File"));
    m_menuEdit = new wxMenu();
    item(m_menuEdit, wxID_UNDO, "Undo");
    item(m_menuEdit, wxID_REDO, "Redo");
    m_menuEdit->AppendSeparator();
    item(m_menuEdit, wxID_COPY, "Copy");
    item(m_menuEdit, wxID_CUT, "Cut");
    item(m_menuEdit, wxID_PASTE, "Paste");
    m_menuEdit->AppendSeparator();
    item(m_menuEdit, ID_SEARCH, "Search");
    item(m_menuEdit, ID_REPLACE, "Replace");
    m_menubar->Append(m_menuEdit, layout::tr("Edit"));
    m_menuRun = new wxMenu();
    item(m_menuRun, ID_RUN_SCRIPT, "Run Script");
    m_menubar->Append(m_menuRun, layout::tr("Run"));
    m_menuHelp = new wxMenu();
    item(m_menuHelp, wxID_ANY, "About");
    m_menubar->Append(m_menuHelp, layout::tr("Help"));
    SetMenuBar(m_menubar);

    auto* top = new wxBoxSizer(wxVERTICAL);
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D,
                                      "splitter");
    m_splitter->Bind(wxEVT_IDLE, &MainFrame::OnSplitterIdle, this);
    // With a minimum above zero, dragging the sash to an edge cannot close a pane.
    m_splitter->SetMinimumPaneSize(50);

    m_sourcesPanel = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL, "panel");
    m_sourcesNotebook = new wxAuiNotebook(m_sourcesPanel, wxID_ANY, wxDefaultPosition,
                                          wxDefaultSize, 0);
    scriptEditorFill(m_sourcesPanel, m_sourcesNotebook);

    m_outputPanel = new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL, "panel");
    m_outputNotebook = new wxAuiNotebook(m_outputPanel, wxID_ANY, wxDefaultPosition,
                                         wxDefaultSize, 0);
    m_outputPage = new wxPanel(m_outputNotebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxTAB_TRAVERSAL, "panel");
    m_outputText = new wxTextCtrl(m_outputPage, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                  wxDefaultSize, wxTE_MULTILINE, wxDefaultValidator, "text");
    scriptEditorFill(m_outputPage, m_outputText);
    m_outputNotebook->AddPage(m_outputPage, layout::tr("Output"), false, wxNullBitmap);
    scriptEditorFill(m_outputPanel, m_outputNotebook);

    // A positive position is the height of the upper pane: the sources get 500 pixels, the output
    // the rest. OnSplitterIdle sets the same value again, so change both together.
    m_splitter->SplitHorizontally(m_sourcesPanel, m_outputPanel, 500);
    top->Add(m_splitter, 1, wxEXPAND, 5);
    SetSizer(top);
    Layout();
    Centre(wxBOTH);

    // Must follow the creation of m_searchCtrl and m_outputText, since handlers are bound on these
    // controls themselves.
    connectEvents(true);
}

MainFrame::~MainFrame()
{
    // The wx base classes destroy the child windows later, so the controls that connectEvents
    // touches still exist here.
    connectEvents(false);
}

// Listing each handler once for both directions keeps attaching and detaching in step. A new
// command needs its line here and the same identifier on its tool or menu item.
void MainFrame::connectEvents(bool bind)
{
    layout::connect(bind, this, wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
    layout::connect(bind, m_searchCtrl, wxEVT_TEXT_ENTER, &MainFrame::OnSearchEnter, this);
    scriptEditorCommand(bind, this, ID_IMPORT, &MainFrame::OnImport);
    scriptEditorCommand(bind, this, ID_EXPORT, &MainFrame::OnExport);
    scriptEditorCommand(bind, this, ID_LOAD_DEFAULT_SCRIPTS, &MainFrame::OnLoadDefaultScripts);
    scriptEditorCommand(bind, this, wxID_EXIT, &MainFrame::OnExit);
    scriptEditorCommand(bind, this, wxID_UNDO, &MainFrame::OnUndo);
    scriptEditorCommand(bind, this, wxID_REDO, &MainFrame::OnRedo);
    scriptEditorCommand(bind, this, wxID_COPY, &MainFrame::OnCopy);
    scriptEditorCommand(bind, this, wxID_CUT, &MainFrame::OnCut);
    scriptEditorCommand(bind, this, wxID_PASTE, &MainFrame::OnPaste);
    scriptEditorCommand(bind, this, ID_SEARCH, &MainFrame::OnSearch);
    scriptEditorCommand(bind, this, ID_REPLACE, &MainFrame::OnReplace);
    scriptEditorCommand(bind, this, ID_RUN_SCRIPT, &MainFrame::OnRunScript);
    layout::connect(bind, m_outputText, wxEVT_LEFT_DCLICK, &MainFrame::OnOutputDClick, this);
}

// Unbinding makes this run once; otherwise each idle event would pull the sash back to 500 and
// undo the user's dragging.
void MainFrame::OnSplitterIdle(wxIdleEvent& event)
{
    m_splitter->SetSashPosition(500, true);
    m_splitter->Unbind(wxEVT_IDLE, &MainFrame::OnSplitterIdle, this);
    event.Skip();
}

// Defaults for a window that overrides nothing. Skipping lets wx look further for a handler, which
// for the close event ends in the standard one that destroys the frame; an override that does not
// skip keeps the frame alive.
void MainFrame::OnClose(wxCloseEvent& event) { event.Skip(); }
void MainFrame::OnSearchEnter(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnImport(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnExport(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnLoadDefaultScripts(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnExit(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnUndo(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnRedo(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnCopy(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnCut(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnPaste(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnSearch(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnReplace(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnRunScript(wxCommandEvent& event) { event.Skip(); }
void MainFrame::OnOutputDClick(wxMouseEvent& event) { event.Skip(); }

} // namespace ScriptEditor
