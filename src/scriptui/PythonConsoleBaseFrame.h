#pragma once
// Layout of the Python console window: a read-only output pane, a one-line command input under
// it, a tool bar with "Run script" and "Stop script" (labels beside the pictures) and a
// one-field status line. The console window derives from it and overrides the handlers.

#include <wx/frame.h>

class wxCloseEvent;
class wxCommandEvent;
class wxStatusBar;
class wxTextCtrl;
class wxToolBar;

namespace Termivo
{

class PythonConsoleBaseFrame : public wxFrame
{
public:
    enum
    {
        ID_RUN_SCRIPT = 1103,
        ID_STOP_SCRIPT = 1104
    };

    PythonConsoleBaseFrame(wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxString& title = wxEmptyString,
                           const wxPoint& position = wxDefaultPosition,
                           const wxSize& size = wxSize(629, 300),
                           long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL |
                                        wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW |
                                        wxFRAME_NO_TASKBAR);
    ~PythonConsoleBaseFrame() override;

protected:
    wxTextCtrl* m_outputText = nullptr;
    wxTextCtrl* m_commandText = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxStatusBar* m_statusBar = nullptr;

    virtual void OnClose(wxCloseEvent& event);
    virtual void OnCommandEnter(wxCommandEvent& event);
    virtual void OnRunScript(wxCommandEvent& event);
    virtual void OnStopScript(wxCommandEvent& event);

private:
    void connect(bool bind);
};

} // namespace Termivo
