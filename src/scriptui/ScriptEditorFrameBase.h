#pragma once
// Window layout of the script editor: status line, tool bar with a search field, the menus
// "File", "Edit", "Run" and "Help", and a splitter with the source notebook above the
// "Output" notebook. Layout only; the script editor window derives from it.

#include <wx/frame.h>

class wxAuiNotebook;
class wxIdleEvent;
class wxMenu;
class wxMenuBar;
class wxPanel;
class wxSearchCtrl;
class wxSplitterWindow;
class wxStatusBar;
class wxTextCtrl;
class wxToolBar;

namespace ScriptEditor
{

class MainFrame : public wxFrame
{
public:
    /// Fixed identifiers of the tools and menu items the derived window addresses.
    enum
    {
        ID_TOOL_SEPARATOR_1 = 1000,
        ID_IMPORT = 1001,
        ID_EXPORT = 1002,
        ID_TOOL_SEPARATOR_2 = 1003,
        ID_RUN_SCRIPT = 1004,
        ID_TOOL_SEPARATOR_3 = 1005,
        ID_LOAD_DEFAULT_SCRIPTS = 1006,
        ID_SEARCH = 1007,
        ID_REPLACE = 1008
    };

    MainFrame(wxWindow* parent, wxWindowID id, const wxString& title,
              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(800, 800),
              long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    ~MainFrame() override;

protected:
    wxStatusBar* m_statusBar;
    wxToolBar* m_toolBar;
    wxSearchCtrl* m_searchCtrl;
    wxMenuBar* m_menubar;
    wxMenu* m_menuFile;
    wxMenu* m_menuEdit;
    wxMenu* m_menuRun;
    wxMenu* m_menuHelp;
    wxSplitterWindow* m_splitter;
    wxPanel* m_sourcesPanel;
    wxAuiNotebook* m_sourcesNotebook;
    wxPanel* m_outputPanel;
    wxAuiNotebook* m_outputNotebook;
    wxPanel* m_outputPage;
    wxTextCtrl* m_outputText;

    virtual void OnClose(wxCloseEvent& event);
    virtual void OnSearchEnter(wxCommandEvent& event);
    virtual void OnImport(wxCommandEvent& event);
    virtual void OnExport(wxCommandEvent& event);
    virtual void OnLoadDefaultScripts(wxCommandEvent& event);
    virtual void OnExit(wxCommandEvent& event);
    virtual void OnUndo(wxCommandEvent& event);
    virtual void OnRedo(wxCommandEvent& event);
    virtual void OnCopy(wxCommandEvent& event);
    virtual void OnCut(wxCommandEvent& event);
    virtual void OnPaste(wxCommandEvent& event);
    virtual void OnSearch(wxCommandEvent& event);
    virtual void OnReplace(wxCommandEvent& event);
    virtual void OnRunScript(wxCommandEvent& event);
    virtual void OnOutputDClick(wxMouseEvent& event);

    /// Sets the first sash position once the splitter has its real size, then unbinds itself.
    void OnSplitterIdle(wxIdleEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace ScriptEditor
