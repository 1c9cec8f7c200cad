/*
 * Builds the console's widgets and routes its events to four virtual handlers. The constructor
 * creates every control before it binds anything, so a derived constructor can already use the
 * panes and bars. The handlers are bound through pointers to virtual methods, so an override in a
 * derived frame is what runs, while the versions here just skip the event. One method both binds
 * and unbinds, called at the two ends of the frame's life.
 */
#include "scriptui/PythonConsoleBaseFrame.h"

#include "widgets/IconLoader.h"
#include "widgets/LayoutSupport.h"

#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

namespace Termivo
{

namespace layout = ZavokInteractiveWidgets::layout;

namespace
{

/// The console's texts have a catalogue of their own: it joins whatever translations the
/// application has set up, before the first text is looked up.
void addConsoleCatalogue()
{
    // Get() is null when the application has set up no translations; no catalogue is added then.
    // The IsLoaded() test keeps a second console from adding it again.
    wxTranslations* translations = wxTranslations::Get();
    if (translations && !translations->IsLoaded("wxPythonConsole"))
        translations->AddCatalog("wxPythonConsole");
}

} // namespace

PythonConsoleBaseFrame::PythonConsoleBaseFrame(wxWindow* parent, wxWindowID id,
                                               const wxString& title, const wxPoint& position,
                                               const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    addConsoleCatalogue();

    auto* top = new wxBoxSizer(wxVERTICAL);
    // Proportion 1 here against 0 for the command input: when the window grows 100 pixels taller,
    // the output pane takes all 100 and the input keeps its height.
    m_outputText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    top->Add(m_outputText, 1, wxALL | wxEXPAND, 5);
    // Without wxTE_PROCESS_ENTER the control sends no wxEVT_TEXT_ENTER, and OnCommandEnter would
    // never run.
    m_commandText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                   wxTE_PROCESS_ENTER, wxDefaultValidator, "text");
    top->Add(m_commandText, 0, wxALL | wxEXPAND, 5);
    SetSizer(top);
    Layout();

    m_toolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT, wxID_ANY, "toolbar");
    const wxSize iconSize = layout::toolIconSize();
    m_toolBar->SetToolBitmapSize(iconSize);
    m_toolBar->AddTool(ID_RUN_SCRIPT, layout::tr("Run script"),
                       ZavokInteractiveWidgets::loadIconBundle("Icons/runScript.png", iconSize),
                       wxNullBitmap, wxITEM_NORMAL, wxEmptyString, wxEmptyString, nullptr);
    m_toolBar->AddTool(ID_STOP_SCRIPT, layout::tr("Stop script"),
                       ZavokInteractiveWidgets::loadIconBundle("Icons/stopScript.png", iconSize),
                       wxNullBitmap, wxITEM_NORMAL, wxEmptyString, wxEmptyString, nullptr);
    // Realize() comes after the bitmap size and the tools are set, since it lays out what was
    // added so far.
    m_toolBar->Realize();

    m_statusBar = CreateStatusBar(1, wxSTB_SIZEGRIP, wxID_ANY, "status_line");

    Centre(wxBOTH);
    // Last, because the Enter binding goes through m_commandText, which must exist by now.
    connect(true);
}

PythonConsoleBaseFrame::~PythonConsoleBaseFrame()
{
    // The command input is a child window, destroyed only by the base-class destructors after this
    // body, so it can still be unbound here.
    connect(false);
}

// Unbind() finds a binding only by the same event type, method, object and id, so a change in one
// branch needs its twin in the other.
void PythonConsoleBaseFrame::connect(bool bind)
{
    if (bind)
    {
        Bind(wxEVT_CLOSE_WINDOW, &PythonConsoleBaseFrame::OnClose, this);
        m_commandText->Bind(wxEVT_TEXT_ENTER, &PythonConsoleBaseFrame::OnCommandEnter, this);
        // A tool click arrives as a menu event carrying the tool's id, which picks the handler.
        Bind(wxEVT_MENU, &PythonConsoleBaseFrame::OnRunScript, this, ID_RUN_SCRIPT);
        Bind(wxEVT_MENU, &PythonConsoleBaseFrame::OnStopScript, this, ID_STOP_SCRIPT);
    }
    else
    {
        Unbind(wxEVT_CLOSE_WINDOW, &PythonConsoleBaseFrame::OnClose, this);
        m_commandText->Unbind(wxEVT_TEXT_ENTER, &PythonConsoleBaseFrame::OnCommandEnter, this);
        Unbind(wxEVT_MENU, &PythonConsoleBaseFrame::OnRunScript, this, ID_RUN_SCRIPT);
        Unbind(wxEVT_MENU, &PythonConsoleBaseFrame::OnStopScript, this, ID_STOP_SCRIPT);
    }
}

void PythonConsoleBaseFrame::OnClose(wxCloseEvent& event)
{
    // Skipping passes the event on to the toolkit's default close handling, which destroys the
    // frame; an override that wants to keep the window must not skip.
    event.Skip();
}

void PythonConsoleBaseFrame::OnCommandEnter(wxCommandEvent& event)
{
    event.Skip();
}

void PythonConsoleBaseFrame::OnRunScript(wxCommandEvent& event)
{
    event.Skip();
}

void PythonConsoleBaseFrame::OnStopScript(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace Termivo
