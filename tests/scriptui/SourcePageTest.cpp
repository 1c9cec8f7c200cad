// The source page: Python colouring with the fixed keyword list, folding from margin 1 only,
// line numbers, no wrapping, and setText as an undoable edit.

#include "ScriptEditorTestSupport.h"

#include <wx/frame.h>
#include <wx/tokenzr.h>

#include <gtest/gtest.h>

namespace source_page_test
{

using ScriptEditor::SourcePage;

// Gives each test a new frame holding one SourcePage and checks the page through its text control.
// Tests set text through the page, force a pass of the lexer where styles or fold levels matter,
// and then query the control. Folding is driven by margin click events made in code, so no mouse
// is needed.
class SourcePageFixture : public ::testing::Test
{
protected:
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "page");
    SourcePage* page = new SourcePage(frame);
    // The order of frame, page and text matters, since members are initialised as declared: page
    // is built in frame and text is read from page.
    wxStyledTextCtrl* text = page->textControl;

    ~SourcePageFixture() override
    {
        frame->Destroy();
        // Destroy only schedules a top-level window for deletion; idle processing carries it out,
        // and the page goes with its parent frame.
        wxTheApp->ProcessIdle();
    }

    void marginClick(int margin, int line)
    {
        wxStyledTextEvent event(wxEVT_STC_MARGINCLICK, text->GetId());
        event.SetEventObject(text);
        event.SetMargin(margin);
        event.SetPosition(text->PositionFromLine(line));
        text->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(SourcePageFixture, SetUpForPython)
{
    EXPECT_EQ(wxSTC_LEX_PYTHON, text->GetLexer());
    EXPECT_EQ(wxSTC_MARGIN_NUMBER, text->GetMarginType(0));
    EXPECT_EQ(50, text->GetMarginWidth(0));
    EXPECT_EQ(15, text->GetMarginWidth(1));
    // The folder mask has the top bit set, so it needs the cast to compare with the signed int
    // returned.
    EXPECT_EQ(static_cast<int>(wxSTC_MASK_FOLDERS), text->GetMarginMask(1));
    EXPECT_TRUE(text->GetMarginSensitive(1));
    EXPECT_EQ(wxSTC_WRAP_NONE, text->GetWrapMode());
    EXPECT_EQ(wxColour(75, 75, 75), text->StyleGetForeground(wxSTC_STYLE_LINENUMBER));
    EXPECT_EQ(wxColour(220, 220, 220), text->StyleGetBackground(wxSTC_STYLE_LINENUMBER));
    EXPECT_EQ("stcwindow", text->GetName());
    EXPECT_TRUE(page->scriptName.empty());

    // The 33 keywords, with a tab before "def" and before "import".
    EXPECT_EQ(33u, wxStringTokenize(ScriptEditor::pythonKeywords(), " \t").size());
    EXPECT_NE(wxNOT_FOUND, ScriptEditor::pythonKeywords().Find(" \tdef "));
    EXPECT_NE(wxNOT_FOUND, ScriptEditor::pythonKeywords().Find(" if\timport "));

    page->setText("");
    EXPECT_EQ(1, text->GetLineCount());
    EXPECT_EQ("1", text->GetProperty("fold"));
    EXPECT_EQ("1", text->GetProperty("fold.compact"));
    // An end of -1 means the end of the document. Fold levels come from this lexer pass, so they
    // are read only after it.
    text->Colourise(0, -1);
    EXPECT_EQ(0, text->GetFoldLevel(0) & wxSTC_FOLDLEVELHEADERFLAG);
}

TEST_F(SourcePageFixture, KeywordsAreStyledFromTheList)
{
    page->setText("x = True or None\ndef g():\n    yield 1\n    nonlocal y\n    print(x)\n");
    text->Colourise(0, -1);
    // Find gives character indexes while GetStyleAt takes byte positions; they agree here because
    // the text is ASCII.
    const wxString all = page->textControl->GetText();
    for (const char* word : {"True", "None", "yield", "nonlocal", "def", "or"})
        EXPECT_EQ(wxSTC_P_WORD, text->GetStyleAt(all.Find(word))) << word;
    // "print" is a plain identifier: not bold, in the default colour.
    const int printStyle = text->GetStyleAt(all.Find("print"));
    EXPECT_EQ(wxSTC_P_IDENTIFIER, printStyle);
    EXPECT_FALSE(text->StyleGetBold(printStyle));
    EXPECT_EQ(text->StyleGetForeground(wxSTC_STYLE_DEFAULT), text->StyleGetForeground(printStyle));
    EXPECT_EQ(wxSTC_P_DEFNAME, text->GetStyleAt(all.Find("g(")));
    EXPECT_EQ(wxColour(0, 0, 200), text->StyleGetForeground(wxSTC_P_WORD));
    EXPECT_TRUE(text->StyleGetBold(wxSTC_P_WORD));
    EXPECT_FALSE(text->StyleGetBold(wxSTC_P_DEFAULT));
}

TEST_F(SourcePageFixture, FoldMarginTogglesAHeaderLineNumberMarginDoesNothing)
{
    page->setText("def f():\n    return 1\n");
    text->Colourise(0, -1);
    ASSERT_NE(0, text->GetFoldLevel(0) & wxSTC_FOLDLEVELHEADERFLAG);
    EXPECT_TRUE(text->GetLineVisible(1));

    marginClick(0, 0);
    EXPECT_TRUE(text->GetLineVisible(1));
    marginClick(1, 1); // not a header line
    EXPECT_TRUE(text->GetLineVisible(1));
    marginClick(1, 0);
    EXPECT_FALSE(text->GetLineVisible(1));
    EXPECT_FALSE(text->GetFoldExpanded(0));
    marginClick(1, 0);
    EXPECT_TRUE(text->GetLineVisible(1));
}

TEST_F(SourcePageFixture, SetTextIsAnUndoableEdit)
{
    page->setText("a");
    page->setText("b");
    wxString now;
    page->getText(now);
    EXPECT_EQ("b", now);
    text->Undo();
    page->getText(now);
    // Undo returns to "a", not to an empty page, so the second setText is undone as one step.
    EXPECT_EQ("a", now);
    text->Redo();
    page->getText(now);
    EXPECT_EQ("b", now);

    // Characters outside the basic plane survive the round trip through the control.
    page->setText(wxString(L"s = '\U0001F600\u20AC'"));
    page->getText(now);
    EXPECT_EQ(wxString(L"s = '\U0001F600\u20AC'"), now);
}

} // namespace source_page_test
