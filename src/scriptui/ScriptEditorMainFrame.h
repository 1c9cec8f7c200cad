#pragma once
// The script editor window: one source page per project script, the "Output" pane of the
// simulation scripts, import / export, the default scripts, search and replace, and the jump
// from a traceback line to the failing line. Closing it only hides it.

#include "scriptui/ScriptEditorFrameBase.h"

#include <boost/function.hpp>

#include <wx/fdrepdlg.h>

#include <atomic>
#include <string>

class wxStyledTextCtrl;
class wxThreadEvent;

namespace ScriptEditor
{

class SourcePage;

class ScriptEditorMainFrame : public MainFrame
{
public:
    typedef boost::function<void(wxCommandEvent&)> run_callback_t;

    /// `resourceFolder` holds "ScriptEditor/simulation.py" and "ScriptEditor/results.py".
    ScriptEditorMainFrame(wxWindow* parent, run_callback_t runCallback,
                          const wxString& resourceFolder);
    ~ScriptEditorMainFrame() override;

    void closeAllPages();
    /// Appends and selects a page named `scriptName` holding `text`.
    void addPage(const std::string& scriptName, const wxString& text);
    /// Index of the first page named `scriptName`; -1 when there is none.
    int findPage(const std::string& scriptName) const;
    /// The text control of the selected page; null when no page is selected.
    wxStyledTextCtrl* currentStyledText() const;
    /// Replaces the text of the page named `scriptName`; nothing for an unknown name.
    void setScriptText(const std::string& scriptName, const wxString& text);
    /// Writes the text of the page named `scriptName` into `text`; `text` stays as it is for a
    /// name without a page, and off the GUI thread (which must never touch the control).
    void getScriptText(const std::string& scriptName, wxString& text) const;

    /// Puts the file's text into `page` (an undoable edit). A file that cannot be read, is
    /// larger than 8 MiB or is not UTF-8 text leaves the page as it is and says why in the
    /// status line; returns whether the page was filled.
    bool importScript(const wxString& path, SourcePage* page);
    /// Writes the page's text as UTF-8; a failure is said in the status line.
    bool exportScript(const wxString& path, SourcePage* page);

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnSearchEnter(wxCommandEvent& event) override;
    void OnImport(wxCommandEvent& event) override;
    void OnExport(wxCommandEvent& event) override;
    void OnLoadDefaultScripts(wxCommandEvent& event) override;
    void OnExit(wxCommandEvent& event) override;
    void OnUndo(wxCommandEvent& event) override;
    void OnRedo(wxCommandEvent& event) override;
    void OnCopy(wxCommandEvent& event) override;
    void OnCut(wxCommandEvent& event) override;
    void OnPaste(wxCommandEvent& event) override;
    void OnSearch(wxCommandEvent& event) override;
    void OnReplace(wxCommandEvent& event) override;
    void OnRunScript(wxCommandEvent& event) override;
    void OnOutputDClick(wxMouseEvent& event) override;

    void onFindDialogEvent(wxFindDialogEvent& event);
    /// Script output queued by a PythonOutputEventSink, possibly from a worker thread.
    void onPythonOutput(wxThreadEvent& event);

    SourcePage* pageAt(int index) const;
    SourcePage* currentPage() const;
    void toggleFindDialog(wxFindReplaceDialog*& dialog, const wxString& title, int style);

    run_callback_t runCallback;
    wxString resourceFolder;
    wxFindReplaceData findReplaceData;
    wxFindReplaceDialog* findDialog = nullptr;
    wxFindReplaceDialog* findReplaceDialog = nullptr;

private:
    mutable std::atomic<bool> offThreadLogged{false};
};

} // namespace ScriptEditor
