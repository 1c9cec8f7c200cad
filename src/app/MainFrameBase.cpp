/*
 * Builds the fixed part of the main window: toolbar, menus, a splitter with the side panel on the
 * left and the view panel on the right, and a status bar. Toolbar and menu items come mostly from
 * constant tables whose texts are translated as the items are made. A command found in both places
 * carries the same id in both, while ids the toolkit picks are kept in members. The constructor
 * fixes the order: the panels must exist before the splitter is split, and events are connected
 * last, when the controls and ids are there. The destructor disconnects them again.
 */
#include "app/MainFrameBase.h"

#include "widgets/IconLoader.h"
#include "widgets/LayoutSupport.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <memory>
#include <vector>

namespace Termivo
{

namespace layout = ZavokInteractiveWidgets::layout;

namespace
{

// Separators are pictures on ordinary tools, each with its own id and an empty help text, not
// toolkit separators.
const char* const mainToolSeparator = "Icons/TermivoToolSeparator.png";

// One toolbar button. `label` and `shortHelp` are untranslated keys, looked up when the toolbar is
// built, so the table itself does not depend on the language.
struct MainToolEntry
{
    // Shared with the menu entry of the same command: 1002 is both the "Create new project" tool
    // and "New" in the File menu. Changing it in one table only would part the two.
    int id;
    // Not drawn, since the toolbar is created without wxTB_TEXT.
    const char* label;
    const char* picture;
    // Neighbouring wxITEM_RADIO tools form one group in wxWidgets. 1019 and 1020 exclude each
    // other because they are adjacent; a tool of another kind put between them would split the
    // group.
    wxItemKind kind;
    // Empty for separators, but not null: mainText reads its first character.
    const char* shortHelp;
};

// The order here is the order on the toolbar. Ids from 1032 up belong to commands that have a menu
// item but no tool.
const MainToolEntry mainTools[] = {
    {1000, "tool", "Icons/maximizeViewport.png", wxITEM_NORMAL, "Maximize or restore the view"},
    {1001, "tool", mainToolSeparator, wxITEM_NORMAL, ""},
    {1002, "tool", "Icons/newProject.png", wxITEM_NORMAL, "Create new project"},
    {1003, "tool", "Icons/openProject.png", wxITEM_NORMAL, "Open a project"},
    {1004, "tool", "Icons/importProject.png", wxITEM_NORMAL, "Import a project"},
    {1005, "tool", "Icons/saveProject.png", wxITEM_NORMAL, "Save current project"},
    {1006, "tool", mainToolSeparator, wxITEM_NORMAL, ""},
    {1007, "tool", "Icons/printReport.png", wxITEM_NORMAL, "Print report"},
    {1008, "tool", mainToolSeparator, wxITEM_NORMAL, ""},
    {1009, "tool", "Icons/zoomIn.png", wxITEM_NORMAL, "Zoom in"},
    {1010, "tool", "Icons/zoomOut.png", wxITEM_NORMAL, "Zoom out"},
    {1011, "tool", "Icons/zoomRect.png", wxITEM_NORMAL, "Zoom rectangle"},
    {1012, "tool", "Icons/zoomExtent.png", wxITEM_NORMAL, "Zoom extent"},
    {1013, "tool", mainToolSeparator, wxITEM_NORMAL, ""},
    {1014, "tool", "Icons/undo.png", wxITEM_NORMAL, "Undo last action"},
    {1015, "tool", "Icons/redo.png", wxITEM_NORMAL, "Redo last action"},
    {1016, "tool", mainToolSeparator, wxITEM_NORMAL, ""},
    {1017, "3D", "Icons/3DView.png", wxITEM_CHECK, "Toggle 3D view"},
    {1018, "tool", mainToolSeparator, wxITEM_NORMAL, ""},
    {1019, "Selection Threshold Small", "Icons/selectionThresholdSmall.png", wxITEM_RADIO,
     "Set selection threshold small"},
    {1020, "Selection Threshold Large", "Icons/selectionThresholdBig.png", wxITEM_RADIO,
     "Set selection threshold large"},
    {1021, "tool", "Icons/rulerTool.png", wxITEM_CHECK, "Measure distances"},
    {1022, "tool", mainToolSeparator, wxITEM_NORMAL, ""},
    {1023, "Label tool", "Icons/labelTool.png", wxITEM_NORMAL, "Open label tool window"},
    {1024, "tool", "Icons/viewsTool32.png", wxITEM_NORMAL, "Open views window"},
    {1025, "tool", mainToolSeparator, wxITEM_NORMAL, ""},
    {1026, "tool", "Icons/resultsFlowAreas.png", wxITEM_NORMAL, "Show areas list"},
    {1027, "tool", "Icons/resultsFlowBoundaries.png", wxITEM_NORMAL, "Show flow boundary analysis"},
    {1028, "tool", "Icons/resultsCondensationBoundaries.png", wxITEM_NORMAL,
     "Show condensation boundary analysis"},
    {1029, "tool", "Icons/resultsLFactors.png", wxITEM_NORMAL, "Show L factors result"},
    {1030, "tool", "Icons/resultsGFactors.png", wxITEM_NORMAL, "Show g factors result"},
    {1031, "tool", "Icons/resultsGlaser.png", wxITEM_NORMAL, "Show Glaser result"},
};

// One line of a menu. In a separator (id 0) both strings are null, so the id has to be tested
// before the label is used.
struct MainMenuEntry
{
    int id; // 0: a separator; wxID_ANY: the toolkit chooses
    const char* label;
    // Null when the item has no shortcut. wxWidgets parses this text into a key, which is why it
    // stays out of translation.
    const char* accelerator; // appended untranslated after a tab
};

// Print and Exit are not listed, because buildMenus adds them after these entries: Print is a
// submenu, which a table row cannot express.
const MainMenuEntry mainFileMenu[] = {
    {1002, "New", nullptr},
    {1003, "Open...", nullptr},
    {1005, "Save", nullptr},
    {1032, "Save as...", nullptr},
    {1033, "Save compact version...", nullptr},
    {1004, "Import...", nullptr},
    {1034, "Export...", nullptr},
    {1035, "Merge...", nullptr},
    {1036, "Run batch script...", nullptr},
};

const MainMenuEntry mainEditMenu[] = {
    {1014, "Undo", "CTRL+Z"},
    {1015, "Redo", "CTRL+Y"},
    {0, nullptr, nullptr},
    {1037, "Transform...", nullptr},
};

// The closing separator sets off "Settings", which buildMenus appends separately because its id is
// chosen by the toolkit and has to be kept.
const MainMenuEntry mainViewMenu[] = {
    {1009, "Zoom In", nullptr},
    {1010, "Zoom Out", nullptr},
    {1011, "Zoom Rectangle", nullptr},
    {1012, "Zoom Extent", nullptr},
    {0, nullptr, nullptr},
    {1038, "Used Materials", nullptr},
    {1039, "Used Boundaries", nullptr},
    {1040, "λeq", nullptr},
    {0, nullptr, nullptr},
    {1023, "Label tool", nullptr},
    {1024, "Views", nullptr},
    {1041, "Script Editor", nullptr},
    {1042, "Python console", nullptr},
    {0, nullptr, nullptr},
};

/// An empty literal stays empty (the translation of "" is the catalogue's header).
wxString mainText(const char* utf8)
{
    // `utf8` must not be null, as its first character is read to detect the empty text.
    return *utf8 ? layout::tr(utf8) : wxString();
}

/// Appends a normal item and returns the id it got (its own, or the toolkit's for wxID_ANY).
int appendMainItem(wxMenu* menu, int id, const char* label, const char* accelerator = nullptr)
{
    // With an accelerator the text becomes, for example, the translated "Undo", a tab and
    // "CTRL+Z"; wxWidgets takes what follows the tab as the shortcut.
    wxString text = layout::tr(label);
    if (accelerator)
        text << '\t' << accelerator;
    auto* item = new wxMenuItem(menu, id, text, wxEmptyString, wxITEM_NORMAL);
    // The menu owns the item from here on and deletes it.
    menu->Append(item);
    return item->GetId();
}

// N is deduced from the array, so the tables need no count or end marker. The ids of the items are
// dropped here; an item with wxID_ANY whose id is needed later goes through appendMainItem
// directly.
template <size_t N> void appendMainItems(wxMenu* menu, const MainMenuEntry (&entries)[N])
{
    for (const MainMenuEntry& entry : entries)
    {
        if (entry.id == 0)
            menu->AppendSeparator();
        else
            appendMainItem(menu, entry.id, entry.label, entry.accelerator);
    }
}

} // namespace

MainFrameBase::MainFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    buildToolBar();
    buildMenus();
    buildSidePanel();
    buildViewPanel();

    // The side panel is the left pane. OnSplitterIdle sets the same sash position again, since a
    // splitter may move the sash while the frame has not reached its real size.
    m_splitter->SplitVertically(m_sidePanel, m_viewPanel, m_sidePanelWidth);
    m_mainSizer->Add(m_splitter, 1, wxEXPAND, 5);
    SetSizer(m_mainSizer);
    Layout();

    m_statusBar = CreateStatusBar(3, wxSTB_SIZEGRIP | wxCLIP_CHILDREN, wxID_ANY, "status_line");

    // Comes last because the ids of items such as "Areas..." and "Settings" are known only after
    // buildMenus.
    connectEvents(true);
}

MainFrameBase::~MainFrameBase()
{
    // Done in the destructor's body, while the child windows still exist; the wxFrame part
    // destroys them afterwards. The derived class's part is already gone by now.
    connectEvents(false);
}

void MainFrameBase::buildToolBar()
{
    const wxSize iconSize(16, 16);
    m_toolBar = CreateToolBar(wxTB_HORIZONTAL, wxID_ANY, "toolbar");
    m_toolBar->SetToolBitmapSize(iconSize);
    // A missing picture comes back as the loader's placeholder: GTK asserts on an invalid
    // tool bitmap.
    for (const MainToolEntry& tool : mainTools)
        m_toolBar->AddTool(tool.id, layout::tr(tool.label),
                           ZavokInteractiveWidgets::loadIconBundle(tool.picture, iconSize),
                           wxNullBitmap, tool.kind, mainText(tool.shortHelp), wxEmptyString,
                           nullptr);
    // Has to follow the last AddTool: tools added later would not appear until it is called again.
    m_toolBar->Realize();
}

void MainFrameBase::buildMenus()
{
    m_menubar = new wxMenuBar(wxCLIP_CHILDREN);

    m_menuFile = new wxMenu();
    appendMainItems(m_menuFile, mainFileMenu);
    m_menuFile->AppendSeparator();
    m_menuPrint = new wxMenu();
    appendMainItem(m_menuPrint, 1007, "Report...");
    // The toolkit picks the ids of these four print items, so they are kept in members;
    // "Report..." instead shares 1007 with the toolbar.
    m_printAreasId = appendMainItem(m_menuPrint, wxID_ANY, "Areas...");
    m_printBoundaryId = appendMainItem(m_menuPrint, wxID_ANY, "Boundary...");
    m_printIsothermsId = appendMainItem(m_menuPrint, wxID_ANY, "Isotherms...");
    m_printViewportId = appendMainItem(m_menuPrint, wxID_ANY, "Viewport...");
    m_printMenuId =
        m_menuFile->Append(wxID_ANY, layout::tr("Print"), m_menuPrint, wxEmptyString)->GetId();
    m_menuFile->AppendSeparator();
    // The standard id lets wxWidgets treat the item as the platform expects, such as moving it to
    // the application menu on macOS.
    appendMainItem(m_menuFile, wxID_EXIT, "Exit");
    m_menubar->Append(m_menuFile, layout::tr("File"));

    m_menuEdit = new wxMenu();
    appendMainItems(m_menuEdit, mainEditMenu);
    m_menubar->Append(m_menuEdit, layout::tr("Edit"));

    m_menuView = new wxMenu();
    appendMainItems(m_menuView, mainViewMenu);
    m_settingsId = appendMainItem(m_menuView, wxID_ANY, "Settings");
    m_menubar->Append(m_menuView, layout::tr("View"));

    m_menuHelp = new wxMenu();
    m_documentationId = appendMainItem(m_menuHelp, wxID_ANY, "Documentation...");
    m_menuHelp->AppendSeparator();
    m_menubar->Append(m_menuHelp, layout::tr("Help"));

    SetMenuBar(m_menubar);

    // GTK binds the "\tCTRL+Z" of a label inside its menu only; the frame's own table makes
    // the keys select the items wherever the focus is, as on the other toolkits.
    std::vector<wxAcceleratorEntry> entries;
    // GetAccel returns a new object the caller must delete, or null without a shortcut. "Undo"
    // with CTRL+Z yields an entry of Ctrl, 'Z' and 1014. Submenus are not descended into, so a
    // shortcut given to an item under Print would not get into this table.
    for (size_t m = 0; m < m_menubar->GetMenuCount(); ++m)
        for (const wxMenuItem* item : m_menubar->GetMenu(m)->GetMenuItems())
            if (const std::unique_ptr<wxAcceleratorEntry> entry{item->GetAccel()})
                entries.emplace_back(entry->GetFlags(), entry->GetKeyCode(), item->GetId());
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
}

// Adds the last row of the side panel and then measures the whole. Anything put into `sideSizer`
// after this call would be missing from the minimum pane width set at the end.
void MainFrameBase::buildProgressRow(wxBoxSizer* sideSizer)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_progressText = new wxStaticText(m_sidePanel, wxID_ANY, layout::tr("Done"), wxDefaultPosition,
                                      wxDefaultSize, 0, "staticText");
    m_progressText->Wrap(-1);
    // The border of 5 has no effect without a side flag such as wxALL, so this text sits flush
    // with its neighbours.
    column->Add(m_progressText, 0, wxEXPAND, 5);
    m_progressGauge = new wxGauge(m_sidePanel, wxID_ANY, 100, wxDefaultPosition, wxSize(-1, 10),
                                  wxGA_HORIZONTAL, wxDefaultValidator, "gauge");
    m_progressGauge->SetValue(0);
    // Proportion 1 in the vertical column: the gauge takes the height left over when the Stop
    // button is taller than text and gauge together.
    column->Add(m_progressGauge, 1, wxEXPAND, 5);
    row->Add(column, 1, wxEXPAND, 5);
    m_stopButton = new wxButton(m_sidePanel, wxID_ANY, layout::tr("Stop"), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, "button");
    row->Add(m_stopButton, 0, wxEXPAND, 5);
    sideSizer->Add(row, 0, wxEXPAND, 5);
    m_sidePanel->SetSizer(sideSizer);
    m_sidePanel->Layout();
    sideSizer->Fit(m_sidePanel);
    // A splitter squeezes its left pane below the pane's minimum when the frame is narrow;
    // as the minimum of both panes it holds, and the notebook stays 400 wide however narrow
    // the frame becomes.
    m_splitter->SetMinimumPaneSize(sideSizer->GetMinSize().x);
}

void MainFrameBase::buildViewPanel()
{
    m_viewPanel =
        new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                    wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "panel");
    m_viewPanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_viewSizer = new wxBoxSizer(wxVERTICAL);
    m_timeSizer = new wxBoxSizer(wxHORIZONTAL);

    auto* timeLabel = new wxStaticText(m_viewPanel, wxID_ANY, layout::tr("Time:"),
                                       wxDefaultPosition, wxDefaultSize, 0, "staticText");
    timeLabel->Wrap(-1);
    m_timeSizer->Add(timeLabel, 0, wxALIGN_CENTER | wxALL, 5);
    // Enter reaches the handler only with wxTE_PROCESS_ENTER (wx refuses the binding otherwise).
    m_timeText = new wxTextCtrl(m_viewPanel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    // The time field and the slider start disabled, and both limits read "-", until there is a
    // time to show.
    m_timeText->Enable(false);
    m_timeSizer->Add(m_timeText, 0, wxALIGN_CENTER_VERTICAL, 5);
    m_timeMinText = new wxStaticText(m_viewPanel, wxID_ANY, layout::tr("-"), wxDefaultPosition,
                                     wxSize(60, -1), wxALIGN_CENTRE, "staticText");
    m_timeMinText->Wrap(-1);
    m_timeSizer->Add(m_timeMinText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Positions run from 0 to 1000 and are not times; the frame's sliderToTime and timeToSlider
    // convert between the two.
    m_timeSlider = new wxSlider(m_viewPanel, wxID_ANY, 0, 0, 1000, wxDefaultPosition, wxDefaultSize,
                                wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    m_timeSlider->Enable(false);
    m_timeSizer->Add(m_timeSlider, 1, wxEXPAND, 5);
    m_timeMaxText = new wxStaticText(m_viewPanel, wxID_ANY, layout::tr("-"), wxDefaultPosition,
                                     wxSize(60, -1), wxALIGN_CENTRE, "staticText");
    m_timeMaxText->Wrap(-1);
    m_timeSizer->Add(m_timeMaxText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // Proportion 0 keeps the time row at its own height, leaving the rest of the panel to items
    // added with a proportion.
    m_viewSizer->Add(m_timeSizer, 0, wxEXPAND, 5);
    m_viewPanel->SetSizer(m_viewSizer);
    m_viewPanel->Layout();
    m_viewSizer->Fit(m_viewPanel);
}

// Runs once. It puts the sash in place at the first idle moment and then unbinds itself; if it
// stayed bound, it would pull the sash back after every drag by the user.
void MainFrameBase::OnSplitterIdle(wxIdleEvent& event)
{
    m_splitter->SetSashPosition(m_sidePanelWidth, true);
    // Function and object must be the same as in the binding, or wxWidgets finds nothing to
    // remove.
    m_splitter->Unbind(wxEVT_IDLE, &MainFrameBase::OnSplitterIdle, this);
    // Lets the other idle handlers see the event too.
    event.Skip();
}

} // namespace Termivo
