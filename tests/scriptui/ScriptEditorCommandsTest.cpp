// The script editor's commands: pages by name, search and replace, import and export, the
// default scripts, the traceback jump, Run Script, and closing that only hides.

#include "ScriptEditorTestSupport.h"

#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace script_editor_commands_test
{

using namespace scriptui_test;

// Reads in binary mode so that line ends and encoded characters can be compared byte by byte. A
// file that cannot be opened gives an empty string, not an error.
std::string fileBytes(const wxString& path)
{
    std::ifstream in(std::string(path.fn_str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Binary mode writes CR LF pairs and bytes that are not valid UTF-8 exactly as given. An existing
// file is replaced, and the stream closes on return, so the editor can read the file straight
// away.
void putBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(std::string(path.fn_str()), std::ios::binary);
    out << bytes;
}

// Decodes strictly: wxString::FromUTF8 gives an empty string for invalid input, so an empty result
// can also mean an unreadable or wrongly encoded file.
wxString fileText(const wxString& path)
{
    const std::string bytes = fileBytes(path);
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

// Gives each test a fresh editor with no pages. The member order matters: the working directory is
// set before the editor is built and restored after it is destroyed, and the run counter outlives
// the callback that points to it.
class ScriptEditorCommands : public ::testing::Test
{
protected:
    InDataFolder inData;
    int runs = 0;
    EditorPtr editor = makeEditor(&runs);

    // Sends a find event straight to the editor, so its effect can be checked as soon as this
    // returns. Without a dialog the editor itself is the sender; with one, the event carries that
    // dialog's id and object, which the close test needs to tell two open dialogs apart.
    void sendFind(wxEventType type, const wxString& find, const wxString& replacement, int flags,
                  wxFindReplaceDialog* dialog = nullptr)
    {
        wxFindDialogEvent event(type, dialog ? dialog->GetId() : wxID_ANY);
        // The cast gives both branches of the conditional a common pointer type.
        event.SetEventObject(dialog ? static_cast<wxObject*>(dialog) : editor.get());
        event.SetFindString(find);
        event.SetReplaceString(replacement);
        event.SetFlags(flags);
        editor->GetEventHandler()->ProcessEvent(event);
    }

    // ChangeValue sets the text without sending a text event, so the Enter event built here is the
    // only one the editor gets.
    void enterSearch(const wxString& text)
    {
        editor->m_searchCtrl->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT_ENTER, editor->m_searchCtrl->GetId());
        event.SetEventObject(editor->m_searchCtrl);
        editor->m_searchCtrl->GetEventHandler()->ProcessEvent(event);
    }

    // Looked up on every call because the answer follows the selected page; it is null when there
    // are no pages.
    wxStyledTextCtrl* current() { return editor->currentStyledText(); }
};

TEST_F(ScriptEditorCommands, PagesAreFoundByName)
{
    EXPECT_EQ(0u, editor->m_sourcesNotebook->GetPageCount());
    EXPECT_EQ(nullptr, editor->currentStyledText());
    EXPECT_EQ(-1, editor->findPage("simulation.py"));

    editor->addPage("simulation.py", "s = 1\n");
    editor->addPage("results.py", "r = 2\n");
    // A second page may carry the same name. The lookup then returns the first match, 0 and not 2,
    // while the new page is still the selected one.
    editor->addPage("simulation.py", "duplicate\n");
    EXPECT_EQ(0, editor->findPage("simulation.py"));
    EXPECT_EQ(1, editor->findPage("results.py"));
    EXPECT_EQ(2, editor->m_sourcesNotebook->GetSelection());
    EXPECT_EQ("results.py", editor->m_sourcesNotebook->GetPageText(1));
    EXPECT_EQ(editor->page(2)->textControl, editor->currentStyledText());

    editor->setScriptText("results.py", "r = 3\n");
    // Text for a name without a page is dropped: no page is created and the others keep their
    // text.
    editor->setScriptText("unknown.py", "lost\n");
    EXPECT_EQ("s = 1\n", editor->textOf(0));
    EXPECT_EQ("r = 3\n", editor->textOf(1));

    // The preset value shows whether the call wrote to its output; for an unknown name it must
    // stay untouched.
    wxString text = "kept";
    editor->getScriptText("unknown.py", text);
    EXPECT_EQ("kept", text);
    editor->getScriptText("simulation.py", text);
    EXPECT_EQ("s = 1\n", text);

    // Off the GUI thread the control is never touched and the text stays as it was.
    wxString fromWorker = "kept";
    // The join finishes the worker before its result is read, so the string is never used by two
    // threads at once.
    std::thread([&] { editor->getScriptText("simulation.py", fromWorker); }).join();
    EXPECT_EQ("kept", fromWorker);

    editor->closeAllPages();
    EXPECT_EQ(0u, editor->m_sourcesNotebook->GetPageCount());
    EXPECT_EQ(nullptr, editor->currentStyledText());
    // Commands with no page do nothing.
    for (const int id : {5007, 5008, 5032, 5031, 5033, 1001, 1002})
        sendMenu(editor.get(), id);
    enterSearch("x");
    sendFind(wxEVT_FIND_REPLACE_ALL, "a", "b", 0);
}

TEST_F(ScriptEditorCommands, EnterInTheSearchFieldFindsTheNextOccurrence)
{
    editor->addPage("simulation.py", "ab AB ab");
    // The search starts at the caret, so it is put at the start. The matches in this text cover 0
    // to 2, 3 to 5 and 6 to 8.
    current()->GotoPos(0);
    enterSearch("ab");
    EXPECT_EQ(0, current()->GetSelectionStart());
    EXPECT_EQ(2, current()->GetSelectionEnd());
    enterSearch("ab"); // case is ignored
    EXPECT_EQ(3, current()->GetSelectionStart());
    EXPECT_EQ(5, current()->GetSelectionEnd());
    enterSearch("ab");
    enterSearch("ab"); // no wrap: the caret stays at the end of the last match
    EXPECT_EQ(8, current()->GetCurrentPos());
    EXPECT_EQ(current()->GetSelectionStart(), current()->GetSelectionEnd());
}

TEST_F(ScriptEditorCommands, FindDialogEventsSearchBothWays)
{
    editor->addPage("simulation.py", "ab AB ab");
    current()->GotoPos(0);
    // Matching case skips the "ab" at 0 and lands on the "AB" at 3.
    sendFind(wxEVT_FIND, "AB", "", wxFR_DOWN | wxFR_MATCHCASE);
    EXPECT_EQ(3, current()->GetSelectionStart());
    // Without the match-case flag the search goes on from the end of the selection, 5, and finds
    // the "ab" at 6.
    sendFind(wxEVT_FIND_NEXT, "ab", "", wxFR_DOWN);
    EXPECT_EQ(6, current()->GetSelectionStart());
    // Leaving out wxFR_DOWN means upwards: from the match at 6 the search goes back to the one at
    // 3, which is "AB", so case is ignored in this direction too.
    sendFind(wxEVT_FIND_NEXT, "ab", "", 0); // up
    EXPECT_EQ(3, current()->GetSelectionStart());
    EXPECT_EQ(5, current()->GetSelectionEnd());
}

TEST_F(ScriptEditorCommands, ReplaceAndReplaceAll)
{
    editor->addPage("simulation.py", "xy");
    current()->GotoPos(1);
    // "q" is nowhere in the text, yet the replacement goes in: a single replace acts on the
    // selection or caret without looking at the search string. With the caret at 1, "xy" becomes
    // "x--y".
    sendFind(wxEVT_FIND_REPLACE, "q", "--", 0);
    EXPECT_EQ("x--y", editor->textOf(0));
    // With a selection the same command overwrites it, here the "x".
    current()->SetSelection(0, 1);
    sendFind(wxEVT_FIND_REPLACE, "q", L"\u20AC", 0);
    EXPECT_EQ(wxString(L"\u20AC--y"), editor->textOf(0));

    // Exact and case-sensitive; whole-word and match-case flags are ignored.
    editor->setScriptText("simulation.py", "aAa");
    // Replace All works on the selection if there is one, so it is cleared here to reach the whole
    // page.
    current()->SetEmptySelection(0);
    // Each "a" touches another letter, so a whole-word search would find nothing in "aAa". Both
    // are replaced all the same, and the "A" stays although match-case is not set.
    sendFind(wxEVT_FIND_REPLACE_ALL, "a", "b", wxFR_WHOLEWORD);
    EXPECT_EQ("bAb", editor->textOf(0));
    current()->Undo();
    EXPECT_EQ("aAa", editor->textOf(0)); // one edit

    // Only the range 1 to 3 may change: the "a" at 0 lies outside it and stays, the "A" differs in
    // case, and the last "a" becomes "b".
    current()->SetSelection(1, 3); // "Aa"
    sendFind(wxEVT_FIND_REPLACE_ALL, "a", "b", 0);
    EXPECT_EQ("aAb", editor->textOf(0));

    // Every character survives, also outside the basic plane.
    const wxString wide(L"\U0001F600\u00E9 x \u00E9\U0001F600");
    editor->setScriptText("simulation.py", wide);
    // The control counts positions in UTF-8 bytes. The emoji takes four, the accented letter two
    // and the space one, so the "x" is at byte 7 but is only the fourth character; mixing the two
    // counts would damage the text around it.
    current()->SetEmptySelection(0);
    sendFind(wxEVT_FIND_REPLACE_ALL, "x", L"\u20AC", 0);
    EXPECT_EQ(wxString(L"\U0001F600\u00E9 \u20AC \u00E9\U0001F600"), editor->textOf(0));
}

TEST_F(ScriptEditorCommands, SearchAndReplaceDialogsToggleAndClose)
{
    sendMenu(editor.get(), 1007);
    ASSERT_NE(nullptr, editor->findDialog);
    EXPECT_EQ("Find dialog", editor->findDialog->GetTitle());
    // The dialog works on the editor's own data object, so that object has to outlive it.
    EXPECT_EQ(&editor->findReplaceData, editor->findDialog->GetData());
    sendMenu(editor.get(), 1007);
    EXPECT_EQ(nullptr, editor->findDialog);

    sendMenu(editor.get(), 1008);
    ASSERT_NE(nullptr, editor->findReplaceDialog);
    EXPECT_EQ("Find and replace dialog", editor->findReplaceDialog->GetTitle());
    EXPECT_TRUE(editor->findReplaceDialog->HasFlag(wxFR_REPLACEDIALOG));
    // Both dialogs can be open together, and they share one data object.
    sendMenu(editor.get(), 1007);
    ASSERT_NE(nullptr, editor->findDialog);
    EXPECT_EQ(editor->findDialog->GetData(), editor->findReplaceDialog->GetData());

    // The close event destroys the dialog that sent it, only that one.
    sendFind(wxEVT_FIND_CLOSE, "", "", 0, editor->findReplaceDialog);
    // The pointer must be cleared as well, since the toggle commands and the editor's cleanup rely
    // on it.
    EXPECT_EQ(nullptr, editor->findReplaceDialog);
    EXPECT_NE(nullptr, editor->findDialog);
    // Destroyed top-level windows are deleted at idle time, so this lets the closed dialog really
    // go before the editor does.
    wxTheApp->ProcessIdle();
    // The editor destroys the one still open.
}

TEST_F(ScriptEditorCommands, ImportAndExportKeepEveryCharacter)
{
    ScratchFolder folder("import");
    editor->addPage("simulation.py", "old\n");
    ScriptEditor::SourcePage* page = editor->page(0);

    // CR LF in the file becomes a plain LF in the page.
    putBytes(folder.file("crlf.py"), "a = 1\r\nb = 2\r\n");
    EXPECT_TRUE(editor->importScript(folder.file("crlf.py"), page));
    EXPECT_EQ("a = 1\nb = 2\n", editor->textOf(0));
    // One undo must bring back the whole old text, so an import counts as a single edit.
    current()->Undo();
    EXPECT_EQ("old\n", editor->textOf(0));

    editor->setScriptText("simulation.py", wxString(L"s = '\u00E9\u20AC'\n"));
    ASSERT_TRUE(editor->exportScript(folder.file("out.py"), page));
    // The export is UTF-8 with no byte order mark: C3 A9 for the accented letter and E2 82 AC for
    // the euro sign.
    EXPECT_EQ("s = '\xC3\xA9\xE2\x82\xAC'\n", fileBytes(folder.file("out.py")));
    editor->setScriptText("simulation.py", "other");
    ASSERT_TRUE(editor->importScript(folder.file("out.py"), page));
    EXPECT_EQ(wxString(L"s = '\u00E9\u20AC'\n"), editor->textOf(0));

    // Untrusted files leave the page as it is and say why.
    putBytes(folder.file("latin1.py"), "s = '\xE9'\n");
    // Nine MiB of plain ASCII is valid UTF-8, so only the size limit can refuse this file.
    putBytes(folder.file("big.py"), std::string(9u * 1024u * 1024u, 'x'));
    // Each row pairs a file with a part of the message the status line must show. The last file is
    // never written, which covers the read failure.
    const struct
    {
        const char* name;
        const char* says;
    } refused[] = {{"latin1.py", "not UTF-8"}, {"big.py", "8 MiB"}, {"missing.py", "Cannot read"}};
    for (const auto& file : refused)
    {
        EXPECT_FALSE(editor->importScript(folder.file(file.name), page)) << file.name;
        EXPECT_EQ(wxString(L"s = '\u00E9\u20AC'\n"), editor->textOf(0)) << file.name;
        EXPECT_NE(wxNOT_FOUND, editor->status().Find(file.says)) << editor->status();
    }

    // A failed export says so and creates nothing.
    EXPECT_FALSE(editor->exportScript(folder.file("missing/out.py"), page));
    EXPECT_NE(wxNOT_FOUND, editor->status().Find("Cannot write"));
    EXPECT_FALSE(wxFileName::DirExists(folder.file("missing")));
    // The good file is untouched by a failed import.
    EXPECT_EQ("s = '\xC3\xA9\xE2\x82\xAC'\n", fileBytes(folder.file("out.py")));
}

TEST_F(ScriptEditorCommands, LoadDefaultScriptsAsksFirst)
{
    editor->addPage("simulation.py", "mine\n");
    editor->addPage("results.py", "theirs\n");
    {
        // The hook answers dialogs only while this object lives, so each block limits its answer
        // to one command.
        DialogAnswer no(wxID_NO);
        sendMenu(editor.get(), 1006);
        ASSERT_EQ(1u, no.titles.size());
        EXPECT_EQ("Attention", no.titles[0]);
    }
    EXPECT_EQ("mine\n", editor->textOf(0));
    EXPECT_EQ("theirs\n", editor->textOf(1));
    {
        DialogAnswer yes(wxID_YES);
        sendMenu(editor.get(), 1006);
    }
    EXPECT_EQ(fileText(dataFolder() + "/ScriptEditor/simulation.py"), editor->textOf(0));
    EXPECT_EQ(fileText(dataFolder() + "/ScriptEditor/results.py"), editor->textOf(1));
    // An unreadable file reads as empty text, which could equal an empty page; the length check
    // rules that out for the first page.
    EXPECT_GT(editor->textOf(0).length(), 10u);
    // Each page has its own undo history, so each needs its own undo to get its text back.
    editor->page(0)->textControl->Undo();
    editor->page(1)->textControl->Undo();
    EXPECT_EQ("mine\n", editor->textOf(0));
    EXPECT_EQ("theirs\n", editor->textOf(1));

    // With one page only the first page changes.
    editor->closeAllPages();
    editor->addPage("simulation.py", "alone\n");
    {
        DialogAnswer yes(wxID_YES);
        sendMenu(editor.get(), 1006);
    }
    EXPECT_EQ(fileText(dataFolder() + "/ScriptEditor/simulation.py"), editor->textOf(0));
}

TEST_F(ScriptEditorCommands, LoadDefaultScriptsWithoutTheFilesKeepsThePages)
{
    ScratchFolder empty("nodefaults");
    // The third argument is the folder the default scripts are looked up in, here one with no
    // files. Even after a Yes, the failed load must not blank the pages.
    EditorPtr other(new EditorProbe(nullptr, {}, empty.path));
    other->addPage("simulation.py", "mine\n");
    other->addPage("results.py", "theirs\n");
    {
        DialogAnswer yes(wxID_YES);
        sendMenu(other.get(), 1006);
    }
    EXPECT_EQ("mine\n", other->textOf(0));
    EXPECT_EQ("theirs\n", other->textOf(1));
}

TEST_F(ScriptEditorCommands, DoubleClickOnATracebackLineJumpsToIt)
{
    editor->addPage("simulation.py", "a\nb\nc\nd\n");
    editor->addPage("results.py", "r0\nr1\nr2\nr3\n");
    // This page is added last and so is selected. No output line names it, so any wrong jump shows
    // up as a change of selection.
    editor->addPage("x.py", "x\n");
    wxTextCtrl* output = editor->m_outputText;
    output->SetValue("Traceback (most recent call last):\n"
                     "  File \"results.py\", line 3, in <module>\n"
                     "File \"/x/b.py\", line 3\n"
                     "  File \"results.py\", line 99999999999, in <module>\n"
                     "  File \"simulation.py\", line 0, in <module>\n"
                     "last");
    // The output needs a real layout before text positions can be turned into coordinates, so the
    // editor is shown and pending events are handled.
    editor->Show();
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);

    auto doubleClickAt = [&](wxPoint point)
    {
        wxMouseEvent event(wxEVT_LEFT_DCLICK);
        event.SetEventObject(output);
        event.SetPosition(point);
        output->GetEventHandler()->ProcessEvent(event);
    };
    // Gives a point inside the given output line, half a character height below its top. The check
    // fails if the control has no coordinates for that line, so a click never lands somewhere by
    // accident.
    auto lineTop = [&](int line)
    {
        const wxPoint top = output->PositionToCoords(output->XYToPosition(0, line));
        EXPECT_NE(wxDefaultPosition, top) << line;
        return top + wxPoint(4, output->GetCharHeight() / 2);
    };

    // Lines that jump nowhere leave the selection (the third page) alone.
    for (const int line : {0, 2, 3, 4, 5})
    {
        doubleClickAt(lineTop(line));
        EXPECT_EQ(2, editor->m_sourcesNotebook->GetSelection()) << line;
    }
    // Below the last line.
    doubleClickAt(lineTop(5) + wxPoint(0, 5 * output->GetCharHeight()));
    EXPECT_EQ(2, editor->m_sourcesNotebook->GetSelection());

    doubleClickAt(lineTop(1));
    EXPECT_EQ(1, editor->m_sourcesNotebook->GetSelection());
    EXPECT_EQ(2, editor->page(1)->textControl->GetCurrentLine());
    EXPECT_TRUE(editor->page(1)->textControl->GetSTCFocus());
}

TEST_F(ScriptEditorCommands, RunScriptCallsTheOwnerAndCloseOnlyHides)
{
    sendMenu(editor.get(), 1004);
    EXPECT_EQ(1, runs);
    // Without a callback the command must simply do nothing.
    EditorPtr noCallback(new EditorProbe(nullptr, {}, dataFolder()));
    sendMenu(noCallback.get(), 1004);

    editor->addPage("simulation.py", "kept\n");
    editor->Show();
    editor->Close();
    EXPECT_FALSE(editor->IsShown());
    // A destroyed top-level window waits in this list until the next idle pass. Not being in it
    // shows that closing only hid the editor, and the idle pass that follows would delete it
    // otherwise.
    EXPECT_FALSE(wxPendingDelete.Member(editor.get()));
    wxTheApp->ProcessIdle();
    editor->Show();
    sendMenu(editor.get(), wxID_EXIT);
    EXPECT_FALSE(editor->IsShown());
    wxTheApp->ProcessIdle();
    editor->Show();
    EXPECT_EQ(1u, editor->m_sourcesNotebook->GetPageCount());
    EXPECT_EQ("kept\n", editor->textOf(0));
}

} // namespace script_editor_commands_test

namespace script_editor_commands_test
{

/// Records the file dialogs' styles and wildcards and cancels them (GTK's chooser reports no
/// path it was not shown with, so an OK answer cannot carry one).
class FileDialogRecorder : public wxModalDialogHook
{
public:
    FileDialogRecorder() { Register(); }
    ~FileDialogRecorder() override { Unregister(); }
    // Any result other than wxID_NONE makes the toolkit skip showing the dialog and use that
    // result as its answer. Dialogs of other kinds are cancelled too, but not recorded.
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        {
            styles.push_back(files->GetWindowStyle());
            wildcards.push_back(files->GetWildcard());
            titles.push_back(files->GetMessage());
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    // The three lists grow together, so one index describes one file dialog in all of them.
    std::vector<long> styles;
    std::vector<wxString> wildcards;
    std::vector<wxString> titles;
};

TEST_F(ScriptEditorCommands, ImportAndExportCommandsAskForAFile)
{
    FileDialogRecorder recorder;
    sendMenu(editor.get(), 1001); // no page: no dialog
    EXPECT_TRUE(recorder.styles.empty());

    editor->addPage("simulation.py", "first\n");
    sendMenu(editor.get(), 1001);
    sendMenu(editor.get(), 1002);
    ASSERT_EQ(2u, recorder.styles.size());
    EXPECT_TRUE(recorder.styles[0] & wxFD_OPEN);
    EXPECT_TRUE(recorder.styles[1] & wxFD_SAVE);
    EXPECT_TRUE(recorder.styles[1] & wxFD_OVERWRITE_PROMPT);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ("Python scripts (*.py)|*.py", recorder.wildcards[i]);
        EXPECT_EQ("Select a file", recorder.titles[i]);
    }
    // Cancelled: nothing changes.
    EXPECT_EQ("first\n", editor->textOf(0));
    // Cancelling is not a failure, so no message appears.
    EXPECT_TRUE(editor->status().empty());
}

} // namespace script_editor_commands_test
