/*
 * Builds a notebook page around one styled text control and configures that control for Python.
 * The constructor does nearly all the work: margins and fold markers first, then the default
 * style, the lexer and its properties, the individual colours and the keywords, and finally layout
 * and event handlers. After that, text passes straight through to the control, which holds the
 * only copy, and clicks in the fold margin open or close blocks.
 */
#include "scriptui/SourcePage.h"

#include <wx/sizer.h>
#include <wx/stc/stc.h>

namespace ScriptEditor
{

const wxString& pythonKeywords()
{
    // Spaces and tabs both separate words in the list. The adjacent literals are joined as they
    // stand, so the space ending each one matters: without it "finally" and "for" would fuse into
    // one word.
    static const wxString keywords(
        L"False None True and as assert break class continue \tdef del elif else except finally "
        L"for from global if\timport in is lambda nonlocal not or pass raise return try while "
        L"with yield");
    return keywords;
}

namespace
{

const wxColour sourcePageGrey(100, 100, 100);
const wxColour sourcePageWhite(255, 255, 255);

// The colours are held by reference, so they must outlive the table; the ones used here live at
// namespace scope.
struct SourcePageMarker
{
    int number;
    int symbol;
    const wxColour& foreground;
    const wxColour& background;
};

struct SourcePageStyle
{
    int style;
    unsigned char red, green, blue;
    bool bold;
};

// Styles not listed here keep the default look that StyleClearAll gives them.
const SourcePageStyle sourcePageStyles[] = {
    {wxSTC_P_COMMENTLINE, 150, 150, 150, false}, {wxSTC_P_NUMBER, 0, 150, 0, false},
    {wxSTC_P_STRING, 150, 0, 0, false},          {wxSTC_P_CHARACTER, 150, 0, 0, false},
    {wxSTC_P_WORD, 0, 0, 200, true},             {wxSTC_P_CLASSNAME, 150, 0, 150, false},
    {wxSTC_P_DEFNAME, 150, 0, 150, false},       {wxSTC_P_WORD2, 0, 200, 0, true},
};

} // namespace

SourcePage::SourcePage(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel")
{
    // The page is the control's parent, and wxWidgets destroys children with their parent, so
    // nothing here deletes it.
    textControl = new wxStyledTextCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0,
                                       "stcwindow");

    textControl->SetMarginType(0, wxSTC_MARGIN_NUMBER);
    textControl->SetMarginWidth(0, 50);
    textControl->SetMarginType(1, wxSTC_MARGIN_SYMBOL);
    // The mask limits this margin to the fold markers, and making it sensitive is what causes
    // clicks in it to send events.
    textControl->SetMarginMask(1, wxSTC_MASK_FOLDERS);
    textControl->SetMarginWidth(1, 15);
    textControl->SetMarginSensitive(1, true);

    const SourcePageMarker markers[] = {
        {wxSTC_MARKNUM_FOLDER, wxSTC_MARK_ARROW, sourcePageGrey, sourcePageGrey},
        {wxSTC_MARKNUM_FOLDEROPEN, wxSTC_MARK_ARROWDOWN, sourcePageGrey, sourcePageGrey},
        {wxSTC_MARKNUM_FOLDERSUB, wxSTC_MARK_EMPTY, sourcePageGrey, sourcePageGrey},
        {wxSTC_MARKNUM_FOLDEREND, wxSTC_MARK_ARROW, sourcePageGrey, sourcePageWhite},
        {wxSTC_MARKNUM_FOLDEROPENMID, wxSTC_MARK_ARROWDOWN, sourcePageGrey, sourcePageWhite},
        {wxSTC_MARKNUM_FOLDERMIDTAIL, wxSTC_MARK_EMPTY, sourcePageGrey, sourcePageGrey},
        {wxSTC_MARKNUM_FOLDERTAIL, wxSTC_MARK_EMPTY, sourcePageGrey, sourcePageGrey},
    };
    for (const SourcePageMarker& marker : markers)
        textControl->MarkerDefine(marker.number, marker.symbol, marker.foreground,
                                  marker.background);

    textControl->SetWrapMode(wxSTC_WRAP_NONE);

    // Copies the default style over all the others, so it must come before any individual style is
    // set; run later, it would wipe out the colours below.
    textControl->StyleClearAll();
    textControl->SetLexer(wxSTC_LEX_PYTHON);
    // Lexer properties reach only the lexer that is selected when they are set.
    textControl->SetProperty("fold", "1");
    textControl->SetProperty("fold.comment", "1");
    textControl->SetProperty("fold.compact", "1");
    textControl->StyleSetForeground(wxSTC_STYLE_LINENUMBER, wxColour(75, 75, 75));
    textControl->StyleSetBackground(wxSTC_STYLE_LINENUMBER, wxColour(220, 220, 220));
    for (const SourcePageStyle& style : sourcePageStyles)
    {
        textControl->StyleSetForeground(style.style,
                                        wxColour(style.red, style.green, style.blue));
        textControl->StyleSetBold(style.style, style.bold);
    }
    // The Python lexer gives words of list 0 the style wxSTC_P_WORD, which the table above makes
    // bold blue.
    textControl->SetKeyWords(0, pythonKeywords());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(textControl, 1, wxEXPAND, 0);
    SetSizer(sizer);

    // A page is closed only with its notebook.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent&) {});
    // Both handlers are bound on the control, where these events arise, but run as members of the
    // page.
    textControl->Bind(wxEVT_STC_MARGINCLICK, &SourcePage::onMarginClick, this);
    textControl->Bind(wxEVT_KEY_DOWN, &SourcePage::onKeyDown, this);
}

SourcePage::~SourcePage() = default;

void SourcePage::setText(const wxString& text)
{
    // Painting is held back until Thaw, so the change appears in one step. The two calls are
    // counted and must stay paired.
    Freeze();
    // An ordinary edit: the control keeps its undo history.
    textControl->SetText(text);
    Thaw();
    Refresh();
}

void SourcePage::getText(wxString& text) const
{
    text = textControl->GetText();
}

void SourcePage::onMarginClick(wxStyledTextEvent& event)
{
    // Margin 1 is the fold margin set up in the constructor; clicks reported for another margin do
    // nothing.
    if (event.GetMargin() != 1)
        return;
    const int line = textControl->LineFromPosition(event.GetPosition());
    // A fold level combines a depth with flag bits, hence the mask. Only a line that starts a
    // block carries the header flag: a click beside "def f():" toggles its body, one beside a
    // plain statement changes nothing.
    if (textControl->GetFoldLevel(line) & wxSTC_FOLDLEVELHEADERFLAG)
        textControl->ToggleFold(line);
}

// Runs before the control's own key handling, which takes place only if the event is skipped;
// without that, typing and cursor keys would stop working.
void SourcePage::onKeyDown(wxKeyEvent& event)
{
    // GTK delivers the key beside the left Shift as the characters '<' and '>' themselves,
    // so every key goes on to the control unchanged.
    event.Skip();
}

} // namespace ScriptEditor
