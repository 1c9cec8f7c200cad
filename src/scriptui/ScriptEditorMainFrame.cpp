/*
 * Gives the editor window its behaviour by overriding the layout's handlers. Each script is a
 * SourcePage in the source notebook; callers name a page by its script name, while edit commands
 * act on the selected one, and both ways go through pageAt, which turns an index without a page
 * into null. File commands pass through importScript and exportScript, which report in the status
 * line. Both find dialogs send their events to onFindDialogEvent and share one set of search data.
 * Python output is appended to the output pane, where a double click on a traceback line leads
 * back to its script.
 */
#include "scriptui/ScriptEditorMainFrame.h"

#include "scriptui/ScriptFiles.h"
#include "scriptui/SourcePage.h"

#include "scripting/PythonOutputEventSink.h"
#include "widgets/IconLoader.h"

#include <wx/aui/auibook.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/thread.h>
#include <wx/toolbar.h>

#include <cstdio>

namespace ScriptEditor
{

ScriptEditorMainFrame::ScriptEditorMainFrame(wxWindow* parent, run_callback_t runCallback,
                                             const wxString& resourceFolder)
    : MainFrame(parent, wxID_ANY, _("Script Editor"), wxDefaultPosition, wxSize(800, 800),
                wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL),
      runCallback(std::move(runCallback)), resourceFolder(resourceFolder)
{
    SetIcon(ZavokInteractiveWidgets::loadIconBundle("Icons/scriptEditor.svg", wxSize(32, 32))
                .GetIcon(wxSize(32, 32)));

    while (m_sourcesNotebook->GetPageCount() > 0)
        m_sourcesNotebook->RemovePage(0);

    // The layout's separator tools become real separators in their places.
    for (const int id : {ID_TOOL_SEPARATOR_1, ID_TOOL_SEPARATOR_2, ID_TOOL_SEPARATOR_3})
    {
        // Looked up afresh for each identifier. Deleting and inserting at the same position leaves
        // the tools behind it where they were.
        const int position = m_toolBar->GetToolPos(id);
        if (position == wxNOT_FOUND)
            continue;
        m_toolBar->DeleteToolByPos(position);
        m_toolBar->InsertSeparator(position);
    }
    m_toolBar->Realize();

    // A find dialog sends its events to its parent, which is this window, so one handler serves
    // both dialogs. The tag wraps an event type known only at run time in the form Bind needs.
    for (const wxEventType type : {wxEVT_FIND, wxEVT_FIND_NEXT, wxEVT_FIND_REPLACE,
                                   wxEVT_FIND_REPLACE_ALL, wxEVT_FIND_CLOSE})
        Bind(wxEventTypeTag<wxFindDialogEvent>(type), &ScriptEditorMainFrame::onFindDialogEvent,
             this);
    Bind(Termivo::EVT_PYTHON_OUTPUT, &ScriptEditorMainFrame::onPythonOutput, this);
}

ScriptEditorMainFrame::~ScriptEditorMainFrame()
{
    // Each pointer is null unless its dialog is open: toggleFindDialog and the close event both
    // reset it when the dialog goes.
    if (findDialog)
        findDialog->Destroy();
    findDialog = nullptr;
    if (findReplaceDialog)
        findReplaceDialog->Destroy();
    findReplaceDialog = nullptr;
}

// Accepts the -1 that findPage and GetSelection return for "none", so callers can pass their
// result straight in and test only for null. The cast also gives null for a page of another class.
SourcePage* ScriptEditorMainFrame::pageAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_sourcesNotebook->GetPageCount())
        return nullptr;
    return dynamic_cast<SourcePage*>(m_sourcesNotebook->GetPage(static_cast<size_t>(index)));
}

SourcePage* ScriptEditorMainFrame::currentPage() const
{
    return pageAt(m_sourcesNotebook->GetSelection());
}

void ScriptEditorMainFrame::closeAllPages()
{
    // The remaining pages move down after each deletion, so index 0 is the next one until none is
    // left. DeletePage destroys the page window too, so no SourcePage pointer may be kept across
    // this call.
    while (m_sourcesNotebook->GetPageCount() > 0)
        m_sourcesNotebook->DeletePage(0);
    m_sourcesNotebook->Layout();
}

// The notebook is the page's parent and owns it. Names are not checked for duplicates: a second
// page of the same name is added, but lookups by name keep finding the first.
void ScriptEditorMainFrame::addPage(const std::string& scriptName, const wxString& text)
{
    auto* page = new SourcePage(m_sourcesNotebook);
    page->scriptName = scriptName;
    page->setText(text);
    m_sourcesNotebook->AddPage(page, wxString::FromUTF8(scriptName), true, wxNullBitmap);
    Refresh();
}

int ScriptEditorMainFrame::findPage(const std::string& scriptName) const
{
    const int count = static_cast<int>(m_sourcesNotebook->GetPageCount());
    // Compares the stored script name exactly, including case, and not the caption on the tab.
    for (int i = 0; i < count; ++i)
        if (const SourcePage* page = pageAt(i); page && page->scriptName == scriptName)
            return i;
    return -1;
}

wxStyledTextCtrl* ScriptEditorMainFrame::currentStyledText() const
{
    const SourcePage* page = currentPage();
    return page ? page->textControl : nullptr;
}

void ScriptEditorMainFrame::setScriptText(const std::string& scriptName, const wxString& text)
{
    // Freeze holds back repainting while the text is swapped, and each Freeze needs its Thaw on
    // the way out. An unknown name gives index -1, then a null page, and no edit.
    Freeze();
    if (SourcePage* page = pageAt(findPage(scriptName)))
        page->setText(text);
    Thaw();
    Refresh();
}

void ScriptEditorMainFrame::getScriptText(const std::string& scriptName, wxString& text) const
{
    if (!wxIsMainThread())
    {
        // Tasks capture their script on the GUI thread before they start; reaching here from
        // a worker is a wiring fault, and the control must not be touched from it.
        if (!offThreadLogged.exchange(true))
            std::fprintf(stderr, "script editor: script text asked for off the GUI thread\n");
        return;
    }
    if (const SourcePage* page = pageAt(findPage(scriptName)))
        page->getText(text);
}

// The file is read completely before the page is touched, so each failure can return with the old
// text still in place.
bool ScriptEditorMainFrame::importScript(const wxString& path, SourcePage* page)
{
    if (!page)
        return false;
    wxString text;
    const ScriptReadResult result = readScriptFile(path, text);
    switch (result)
    {
    case ScriptReadResult::ok:
        break;
    case ScriptReadResult::cannotOpen:
        m_statusBar->SetStatusText(wxString::Format(_("Cannot read the file %s"), path));
        return false;
    case ScriptReadResult::tooLarge:
        m_statusBar->SetStatusText(
            wxString::Format(_("The file %s is larger than 8 MiB and was not imported"), path));
        return false;
    case ScriptReadResult::notText:
        m_statusBar->SetStatusText(
            wxString::Format(_("The file %s is not UTF-8 text and was not imported"), path));
        return false;
    }
    Freeze();
    page->setText(text);
    Thaw();
    Refresh();
    // Clears the message an earlier failure may have left.
    m_statusBar->SetStatusText(wxString());
    return true;
}

bool ScriptEditorMainFrame::exportScript(const wxString& path, SourcePage* page)
{
    if (!page)
        return false;
    wxString text;
    page->getText(text);
    if (!writeScriptFile(path, text))
    {
        m_statusBar->SetStatusText(wxString::Format(_("Cannot write the file %s"), path));
        return false;
    }
    m_statusBar->SetStatusText(wxString());
    return true;
}

void ScriptEditorMainFrame::OnClose(wxCloseEvent& event)
{
    // Consumed: the editor lives as long as its owner and is only hidden.
    Hide();
}

// Same effect as closing the window: the pages and their undo history stay for the next time it is
// shown.
void ScriptEditorMainFrame::OnExit(wxCommandEvent& event)
{
    Hide();
}

void ScriptEditorMainFrame::OnSearchEnter(wxCommandEvent& event)
{
    wxStyledTextCtrl* text = currentStyledText();
    if (!text)
        return;
    // Dropping the selection to its end makes each Enter step to the next hit: in "abab" a search
    // for "ab" selects 0 to 2, then starts at 2 and selects 2 to 4. The flags 0 ignore case and
    // accept parts of words, and the search does not wrap round at the end.
    text->SetEmptySelection(text->GetSelectionEnd());
    text->SearchAnchor();
    text->SearchNext(0, m_searchCtrl->GetValue());
    text->EnsureCaretVisible();
}

void ScriptEditorMainFrame::OnImport(wxCommandEvent& event)
{
    SourcePage* page = currentPage();
    if (!page)
        return;
    wxFileDialog dialog(this, _("Select a file"), wxEmptyString, wxEmptyString,
                        _("Python scripts (*.py)|*.py"), wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        importScript(dialog.GetPath(), page);
}

void ScriptEditorMainFrame::OnExport(wxCommandEvent& event)
{
    SourcePage* page = currentPage();
    if (!page)
        return;
    wxFileDialog dialog(this, _("Select a file"), wxEmptyString, wxEmptyString,
                        _("Python scripts (*.py)|*.py"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        exportScript(dialog.GetPath(), page);
}

// Pages are chosen by position, not by name: the first gets simulation.py and the second
// results.py, so whoever adds the pages must keep that order.
void ScriptEditorMainFrame::OnLoadDefaultScripts(wxCommandEvent& event)
{
    const int answer = wxMessageBox(
        _("Do you want to replace current scripts with default ones? This operation is "
          "undoable."),
        _("Attention"), wxYES_NO, this);
    if (answer != wxYES)
        return;
    // A missing page or default file leaves that page as it is.
    if (SourcePage* page = pageAt(0))
        importScript(resourceFolder + "/ScriptEditor/simulation.py", page);
    if (SourcePage* page = pageAt(1))
        importScript(resourceFolder + "/ScriptEditor/results.py", page);
}

// This and the four handlers below act on the selected source page and do nothing when there is
// none.
void ScriptEditorMainFrame::OnUndo(wxCommandEvent& event)
{
    if (wxStyledTextCtrl* text = currentStyledText())
        text->Undo();
}

void ScriptEditorMainFrame::OnRedo(wxCommandEvent& event)
{
    if (wxStyledTextCtrl* text = currentStyledText())
        text->Redo();
}

void ScriptEditorMainFrame::OnCopy(wxCommandEvent& event)
{
    if (wxStyledTextCtrl* text = currentStyledText())
        text->Copy();
}

void ScriptEditorMainFrame::OnCut(wxCommandEvent& event)
{
    if (wxStyledTextCtrl* text = currentStyledText())
        text->Cut();
}

void ScriptEditorMainFrame::OnPaste(wxCommandEvent& event)
{
    if (wxStyledTextCtrl* text = currentStyledText())
        text->Paste();
}

// `dialog` refers to the member of the caller, so a first command opens the dialog and a second
// closes it. Both dialogs hold a pointer to findReplaceData, so the search text and options carry
// over from one to the other.
void ScriptEditorMainFrame::toggleFindDialog(wxFindReplaceDialog*& dialog, const wxString& title,
                                             int style)
{
    if (dialog)
    {
        dialog->Destroy();
        dialog = nullptr;
        return;
    }
    dialog = new wxFindReplaceDialog(this, &findReplaceData, title, style);
    dialog->Show();
}

void ScriptEditorMainFrame::OnSearch(wxCommandEvent& event)
{
    toggleFindDialog(findDialog, _("Find dialog"), 0);
}

void ScriptEditorMainFrame::OnReplace(wxCommandEvent& event)
{
    toggleFindDialog(findReplaceDialog, _("Find and replace dialog"), wxFR_REPLACEDIALOG);
}

void ScriptEditorMainFrame::OnRunScript(wxCommandEvent& event)
{
    // Calling an empty boost::function throws, hence the test.
    if (runCallback)
        runCallback(event);
}

void ScriptEditorMainFrame::onFindDialogEvent(wxFindDialogEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_FIND_CLOSE)
    {
        // The member is reset before the dialog is destroyed, so the next menu command opens a new
        // one. A dialog that matches neither member has been dismissed already and is left alone.
        wxFindReplaceDialog* dialog = event.GetDialog();
        if (dialog && dialog == findDialog)
            findDialog = nullptr;
        else if (dialog && dialog == findReplaceDialog)
            findReplaceDialog = nullptr;
        else
            return;
        dialog->Destroy();
        return;
    }

    wxStyledTextCtrl* text = currentStyledText();
    if (!text)
        return;
    if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT)
    {
        // The dialog's whole-word and match-case bits equal the control's search flags.
        const int flags = event.GetFlags() & (wxFR_WHOLEWORD | wxFR_MATCHCASE);
        if (event.GetFlags() & wxFR_DOWN)
        {
            text->SetEmptySelection(text->GetSelectionEnd());
            text->SearchAnchor();
            text->SearchNext(flags, event.GetFindString());
        }
        else
        {
            // The anchor is the start of the selection, so a selected hit is not found again: with
            // "abab" and 2 to 4 selected, the search runs back from 2 and selects 0 to 2.
            text->SearchAnchor();
            text->SearchPrev(flags, event.GetFindString());
            text->SearchAnchor();
        }
        text->EnsureCaretVisible();
    }
    else if (type == wxEVT_FIND_REPLACE)
    {
        // Works on the current selection, which a find before it leaves on its hit; it does not
        // search on to the next one.
        text->TargetFromSelection();
        text->ReplaceTarget(event.GetReplaceString());
    }
    else if (type == wxEVT_FIND_REPLACE_ALL)
    {
        // A selection limits the replacement to itself; without one the whole text is taken.
        // Start, end and length are all byte positions in the control, so they must not be mixed
        // with indexes into the wide strings below.
        int start = text->GetSelectionStart();
        int end = text->GetSelectionEnd();
        if (start == end)
        {
            start = 0;
            end = text->GetLength();
        }
        // Replaced on wide text, so every character of the control survives.
        const std::wstring before = text->GetTextRange(start, end).ToStdWstring();
        const std::wstring after =
            replaceAllExact(before, event.GetFindString().ToStdWstring(),
                            event.GetReplaceString().ToStdWstring());
        // Without a change the control is left alone, so no empty step enters the undo history.
        if (after == before)
            return;
        // The whole range is written back in one replacement, so a single undo brings back all the
        // occurrences.
        text->SetTargetStart(start);
        text->SetTargetEnd(end);
        text->BeginUndoAction();
        text->ReplaceTarget(wxString(after));
        text->EndUndoAction();
    }
}

void ScriptEditorMainFrame::OnOutputDClick(wxMouseEvent& event)
{
    const wxPoint point = event.GetPosition();
    long column = 0;
    long row = 0;
    const wxTextCtrlHitTestResult hit = m_outputText->HitTest(point, &column, &row);
    if (hit == wxTE_HT_UNKNOWN || hit == wxTE_HT_BELOW || row < 0 ||
        row >= m_outputText->GetNumberOfLines())
        return;
    // GTK maps a point below the text to its last line: such a click hits no line. The end of
    // the text lies on the last screen line, also when long lines wrap.
    const wxPoint lastTop = m_outputText->PositionToCoords(m_outputText->GetLastPosition());
    // With the last line's top at 100 and a character height of 16, clicks from 116 down are
    // ignored. PositionToCoords gives wxDefaultPosition when the end of the text is not in view,
    // and then this test does not apply.
    if (lastTop != wxDefaultPosition && point.y >= lastTop.y + m_outputText->GetCharHeight())
        return;

    std::string scriptName;
    int lineNumber = 0;
    if (!parseTracebackLine(m_outputText->GetLineText(row).utf8_string(), scriptName, lineNumber))
        return;
    // The name in the traceback has to equal a page's script name. Once pageAt has returned a
    // page, `index` cannot be negative, so the cast below holds.
    const int index = findPage(scriptName);
    SourcePage* page = pageAt(index);
    if (!page)
        return;
    m_sourcesNotebook->SetSelection(static_cast<size_t>(index));
    page->textControl->SetSTCFocus(true);
    page->textControl->GotoLine(lineNumber - 1);
}

void ScriptEditorMainFrame::onPythonOutput(wxThreadEvent& event)
{
    // No line break is added, so output that arrives in pieces joins up as it was printed.
    m_outputText->AppendText(event.GetString());
}

} // namespace ScriptEditor
