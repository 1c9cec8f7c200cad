// The report window's editing commands: style sheet, character and paragraph formatting,
// lists, insertions, links and the forwarding of clipboard and undo commands.

#include "reports/RichTextReportFrame.h"

#include "reports/ReportTagFactory.h"
#include "reports/RichTextReportTagsDlg.h"

#include <boost/make_shared.hpp>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyledlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextsymboldlg.h>

namespace Termivo
{

namespace
{

// The face every style names; shipped with the program's fonts package.
const char* const reportFace = "DejaVu Sans";

// Gives the styles below their common face and size. Each setter also switches on its own flag,
// but a caller that uses SetFlags afterwards replaces the whole mask: the face and size stay
// stored, yet only the attributes named in that mask are applied.
wxRichTextAttr reportStyleFont()
{
    wxRichTextAttr attr;
    attr.SetFontFaceName(reportFace);
    attr.SetFontSize(12);
    return attr;
}

} // namespace

// Builds a new sheet on each call. The definitions are created with new and handed to the sheet,
// which owns and deletes them, so they must not be deleted here or added twice. Their names are
// lookup keys: OnNumberList and OnItemList find their list styles by the exact text given here.
void RichTextReportFrame::createStyleSheet()
{
    styleSheet = boost::make_shared<wxRichTextStyleSheet>();

    wxFont font(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, reportFace);
    {
        // Sets the zero and empty values explicitly as well. An attribute left unset would not be
        // applied, so a paragraph switched back to this style would keep the indent, spacing or
        // bullet of its earlier one.
        auto* normal = new wxRichTextParagraphStyleDefinition("Normal");
        wxRichTextAttr attr;
        attr.SetFont(font);
        attr.SetFontFaceName(reportFace);
        attr.SetFontSize(12);
        attr.SetTextColour(*wxBLACK);
        attr.SetBackgroundColour(*wxWHITE);
        attr.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
        attr.SetLeftIndent(0, 0);
        attr.SetRightIndent(0);
        attr.SetTabs(wxArrayInt());
        attr.SetParagraphSpacingBefore(0);
        attr.SetParagraphSpacingAfter(0);
        attr.SetLineSpacing(0);
        attr.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_NONE);
        attr.SetBulletNumber(0);
        normal->SetStyle(attr);
        styleSheet->AddParagraphStyle(normal);
    }
    {
        auto* indented = new wxRichTextParagraphStyleDefinition("Indented");
        wxRichTextAttr attr = reportStyleFont();
        // The mask limits the style to the indents, so applying it leaves the font and colour of
        // the paragraph alone.
        attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT);
        attr.SetLeftIndent(100, 0);
        indented->SetStyle(attr);
        styleSheet->AddParagraphStyle(indented);
    }
    {
        auto* redIndented = new wxRichTextParagraphStyleDefinition("Red Bold Indented");
        wxRichTextAttr attr = reportStyleFont();
        attr.SetFontWeight(wxFONTWEIGHT_BOLD);
        attr.SetTextColour(*wxRED);
        attr.SetLeftIndent(100, 0);
        // SetFlags has to follow the setters, because each of them adds its own flag to the mask.
        // Here the font and the colour are kept in the mask beside the indents, so this style
        // changes the look of the text too.
        attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT | wxTEXT_ATTR_FONT |
                      wxTEXT_ATTR_TEXT_COLOUR);
        redIndented->SetStyle(attr);
        styleSheet->AddParagraphStyle(redIndented);
    }
    {
        auto* firstLine = new wxRichTextParagraphStyleDefinition("First Line Indented");
        wxRichTextAttr attr = reportStyleFont();
        // The second value is relative to the first and holds for the lines after the first one.
        // The first line starts at 100 tenths of a millimetre, that is 10 mm, and the following
        // ones at 100 - 100 = 0.
        attr.SetLeftIndent(100, -100);
        attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT);
        firstLine->SetStyle(attr);
        styleSheet->AddParagraphStyle(firstLine);
    }
    {
        auto* bold = new wxRichTextCharacterStyleDefinition("Bold");
        wxRichTextAttr attr = reportStyleFont();
        attr.SetFontWeight(wxFONTWEIGHT_BOLD);
        // Only the weight is applied, so bold can be laid over text of another face, size or
        // colour without changing these.
        attr.SetFlags(wxTEXT_ATTR_FONT_WEIGHT);
        bold->SetStyle(attr);
        styleSheet->AddCharacterStyle(bold);
    }
    {
        auto* italic = new wxRichTextCharacterStyleDefinition("Italic");
        wxRichTextAttr attr = reportStyleFont();
        attr.SetFontStyle(wxFONTSTYLE_ITALIC);
        attr.SetFlags(wxTEXT_ATTR_FONT_ITALIC);
        italic->SetStyle(attr);
        styleSheet->AddCharacterStyle(italic);
    }
    {
        auto* redBold = new wxRichTextCharacterStyleDefinition("Red Bold");
        wxRichTextAttr attr = reportStyleFont();
        attr.SetFontWeight(wxFONTWEIGHT_BOLD);
        attr.SetTextColour(*wxRED);
        // The size is left out of the mask: the text takes the face, weight and colour of the
        // style but keeps its own size.
        attr.SetFlags(wxTEXT_ATTR_FONT_FACE | wxTEXT_ATTR_FONT_WEIGHT | wxTEXT_ATTR_TEXT_COLOUR);
        redBold->SetStyle(attr);
        styleSheet->AddCharacterStyle(redBold);
    }
    {
        auto* bullets = new wxRichTextListStyleDefinition("Bullet List 1");
        // A wxRichText list style has ten levels, counted from 0, and each is filled here. Level 0
        // has its bullet at 60 and its text 60 further, at 120, which is where the bullet of level
        // 1 stands; level 9 has its bullet at 600.
        for (int i = 0; i < 10; ++i)
        {
            const wxString bullet = (i == 1 || i == 3) ? "standard/square" : "standard/circle";
            bullets->SetAttributes(i, 60 * (i + 1), 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD, bullet);
        }
        styleSheet->AddListStyle(bullets);
    }
    {
        auto* numbers = new wxRichTextListStyleDefinition("Numbered List 1");
        for (int i = 0; i < 10; ++i)
        {
            // The format changes with the depth: level 0 gives "1.", level 1 "(a)", level 2 "(i)"
            // and level 3 "(I)". Levels 4 to 9 keep this starting value and are numbered like
            // level 0.
            long style = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
            if (i == 1)
                style =
                    wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
            else if (i == 2)
                style = wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
            else if (i == 3)
                style = wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
            numbers->SetAttributes(i, 60 * (i + 1), 60,
                                   style | wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT);
        }
        styleSheet->AddListStyle(numbers);
    }
    {
        auto* outline = new wxRichTextListStyleDefinition("Outline List 1");
        for (int i = 0; i < 10; ++i)
        {
            // Levels 0 to 3 use outline numbering, which includes the numbers of the levels above,
            // as in "1.2."; from level 4 on only the item's own number is shown.
            const long style =
                i < 4 ? (wxTEXT_ATTR_BULLET_STYLE_OUTLINE | wxTEXT_ATTR_BULLET_STYLE_PERIOD)
                      : (wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD);
            // Twice the step of the other two lists, 120 for level 0 and 240 for level 1, which
            // leaves room for the longer outline numbers.
            outline->SetAttributes(i, 120 * (i + 1), 120, style);
        }
        styleSheet->AddListStyle(outline);
    }
}

// Offers a command that arrives at the frame itself, such as one from its menu, to the focused
// control first, and runs the frame's handlers only if the control declines. An unhandled command
// event climbs from the control back to its parents and so enters this method again;
// forwardedEvent recognises that second visit and breaks the loop.
bool RichTextReportFrame::ProcessEvent(wxEvent& event)
{
    if (!event.IsCommandEvent() || event.GetEventType() == wxEVT_CHILD_FOCUS)
        return RichTextReportFrameBase::ProcessEvent(event);
    // The event climbing back from the control it was offered to: the frame's own handlers
    // run when the offer returns. Other events are not affected.
    if (&event == forwardedEvent)
        return false;
    // Events that climbed up from a child have been offered on their way already.
    if (event.GetPropagatedFrom() != nullptr)
        return RichTextReportFrameBase::ProcessEvent(event);
    // FindFocus may give null or a window of another top-level window. IsDescendant also accepts
    // the frame itself, hence the separate comparison with this: the frame must not offer the
    // event to itself.
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && focus != this && IsDescendant(focus))
    {
        // The former value is kept because offers can nest: a handler may send a second command
        // through the frame while the first is still on offer. When the inner one returns, the
        // outer event must be recognisable again.
        const wxEvent* previous = forwardedEvent;
        forwardedEvent = &event;
        bool handled = false;
        try
        {
            handled = focus->GetEventHandler()->ProcessEvent(event);
        }
        catch (...)
        {
            // Without this the member would keep pointing to an event that no longer exists, and a
            // later event placed at the same address would be taken for it and dropped.
            forwardedEvent = previous;
            throw;
        }
        forwardedEvent = previous;
        if (handled)
            return true;
    }
    return RichTextReportFrameBase::ProcessEvent(event);
}

namespace
{

// Page 0 of the notebook holds the template editor. The table commands compare with the same
// index, so a change in the order of pages has to be made there too.
bool templatePageCurrent(wxNotebook* notebook)
{
    return notebook->GetSelection() == 0;
}

} // namespace

// The control toggles: a selection that is already bold becomes normal again. Without a selection
// the change goes into the default style and shows in the text typed next. Italic and underline
// work in the same way.
void RichTextReportFrame::OnBold(wxCommandEvent& event)
{
    m_templateText->ApplyBoldToSelection();
}
// Only sets the check mark, asked from the control each time, so no bold state is kept in the
// frame that could differ from the text.
void RichTextReportFrame::OnUpdateBold(wxUpdateUIEvent& event)
{
    event.Check(m_templateText->IsSelectionBold());
}
void RichTextReportFrame::OnItalic(wxCommandEvent& event)
{
    m_templateText->ApplyItalicToSelection();
}
void RichTextReportFrame::OnUpdateItalic(wxUpdateUIEvent& event)
{
    event.Check(m_templateText->IsSelectionItalics());
}
void RichTextReportFrame::OnUnderline(wxCommandEvent& event)
{
    m_templateText->ApplyUnderlineToSelection();
}
void RichTextReportFrame::OnUpdateUnderline(wxUpdateUIEvent& event)
{
    event.Check(m_templateText->IsSelectionUnderlined());
}
// Alignment belongs to paragraphs, so each paragraph touched by the selection is aligned as a
// whole, and without a selection the one with the caret.
void RichTextReportFrame::OnAlignLeft(wxCommandEvent& event)
{
    m_templateText->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_LEFT);
}
void RichTextReportFrame::OnUpdateAlignLeft(wxUpdateUIEvent& event)
{
    event.Check(m_templateText->IsSelectionAligned(wxTEXT_ALIGNMENT_LEFT));
}
void RichTextReportFrame::OnAlignCentre(wxCommandEvent& event)
{
    m_templateText->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_CENTRE);
}
void RichTextReportFrame::OnUpdateAlignCentre(wxUpdateUIEvent& event)
{
    event.Check(m_templateText->IsSelectionAligned(wxTEXT_ALIGNMENT_CENTRE));
}
void RichTextReportFrame::OnAlignRight(wxCommandEvent& event)
{
    m_templateText->ApplyAlignmentToSelection(wxTEXT_ALIGNMENT_RIGHT);
}
void RichTextReportFrame::OnUpdateAlignRight(wxUpdateUIEvent& event)
{
    event.Check(m_templateText->IsSelectionAligned(wxTEXT_ALIGNMENT_RIGHT));
}

// Both conditions are needed: the template keeps its selection while another page is shown, and
// formatting would then change text the user cannot see.
void RichTextReportFrame::OnUpdateFormatting(wxUpdateUIEvent& event)
{
    event.Enable(templatePageCurrent(m_notebook) && m_templateText->HasSelection());
}

// Shared by the font, paragraph and format commands, which differ in the pages shown and in how
// far the result reaches. The dialog is filled from the range first, and nothing in the text
// changes unless it is closed with OK.
void RichTextReportFrame::showFormattingDialog(long pages, bool charactersOnly)
{
    // Without a selection the whole text is formatted. The end of a range is exclusive in the
    // control's interface, hence the + 1: with a last position of 10 the range runs from 0 to 11.
    wxRichTextRange range = m_templateText->HasSelection()
                                ? m_templateText->GetSelectionRange()
                                : wxRichTextRange(0, m_templateText->GetLastPosition() + 1);
    wxRichTextFormattingDialog dialog(pages, this, _("Formatting"));
    dialog.GetStyle(m_templateText, range);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The change is one step for undo, and the optimising flag leaves out attributes that the text
    // already has, so it does not collect needless local formatting.
    int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE;
    if (charactersOnly)
        flags |= wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY;
    m_templateText->SetStyleEx(range, dialog.GetAttributes(), flags);
}

void RichTextReportFrame::OnFont(wxCommandEvent& event)
{
    // With charactersOnly the attributes go to the text in the range and not to the paragraph's
    // own style.
    showFormattingDialog(wxRICHTEXT_FORMAT_FONT, true);
}
void RichTextReportFrame::OnParagraph(wxCommandEvent& event)
{
    // These pages hold paragraph attributes, so the restriction to characters must be off here, or
    // the result would not reach the paragraphs.
    showFormattingDialog(wxRICHTEXT_FORMAT_INDENTS_SPACING | wxRICHTEXT_FORMAT_TABS |
                             wxRICHTEXT_FORMAT_BULLETS,
                         false);
}
void RichTextReportFrame::OnFormat(wxCommandEvent& event)
{
    showFormattingDialog(wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_INDENTS_SPACING |
                             wxRICHTEXT_FORMAT_TABS | wxRICHTEXT_FORMAT_BULLETS,
                         false);
}

// Does the work of the seven indent and spacing handlers below, which pass fixed numbers: 1076 and
// 1077 change the left indent, 1078 to 1080 the line spacing, 1081 and 1082 the space after a
// paragraph. Both switches have to know a number: the first chooses the attribute to read, the
// second computes its new value.
void RichTextReportFrame::applyIndentRule(int command)
{
    wxRichTextAttr attr;
    switch (command)
    {
    case 1076:
    case 1077:
        attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT);
        break;
    case 1081:
    case 1082:
        attr.SetFlags(wxTEXT_ATTR_PARA_SPACING_AFTER);
        break;
    default:
        attr.SetFlags(wxTEXT_ATTR_LINE_SPACING);
        break;
    }
    // The starting value is read at the caret, even when there is a selection, and the result is
    // given to the whole range. If the caret's paragraph is indented by 200 and another selected
    // one by 0, "more" sets both to 300.
    const long ip = m_templateText->GetInsertionPoint();
    if (!m_templateText->GetStyle(ip, attr))
        return;
    wxRichTextRange range(ip, ip);
    if (m_templateText->HasSelection())
        range = m_templateText->GetSelectionRange();
    // GetStyle may fill in more than was asked for. Each case therefore ends by cutting the flags
    // down to the one attribute it changes; otherwise SetStyle would spread the caret's font and
    // other formatting over the range.
    switch (command)
    {
    case 1076:
        // The second argument resets the indent of the following lines, so a paragraph with a
        // different first line becomes an even block.
        attr.SetLeftIndent(attr.GetLeftIndent() + 100, 0);
        attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT);
        break;
    case 1077:
        if (attr.GetLeftIndent() <= 0)
            return;
        // Stops at the margin: 150 becomes 50, and then 0 and not -50.
        attr.SetLeftIndent(std::max(0L, attr.GetLeftIndent() - 100), 0);
        attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT);
        break;
    case 1078:
        // The line spacing commands set a fixed value, so repeating one changes nothing more,
        // unlike the commands that add or subtract a step.
        attr.SetLineSpacing(5);
        attr.SetFlags(wxTEXT_ATTR_LINE_SPACING);
        break;
    case 1079:
        attr.SetLineSpacing(0);
        attr.SetFlags(wxTEXT_ATTR_LINE_SPACING);
        break;
    case 1080:
        attr.SetLineSpacing(20);
        attr.SetFlags(wxTEXT_ATTR_LINE_SPACING);
        break;
    case 1081:
        attr.SetParagraphSpacingAfter(attr.GetParagraphSpacingAfter() + 20);
        attr.SetFlags(wxTEXT_ATTR_PARA_SPACING_AFTER);
        break;
    case 1082:
        // A value below one step stays as it is and is not cut to zero: 50 goes to 30, then to 10,
        // and remains 10.
        if (attr.GetParagraphSpacingAfter() < 20)
            return;
        attr.SetParagraphSpacingAfter(attr.GetParagraphSpacingAfter() - 20);
        attr.SetFlags(wxTEXT_ATTR_PARA_SPACING_AFTER);
        break;
    }
    m_templateText->SetStyle(range, attr);
}

void RichTextReportFrame::OnIndentMore(wxCommandEvent& event)
{
    applyIndentRule(1076);
}
void RichTextReportFrame::OnIndentLess(wxCommandEvent& event)
{
    applyIndentRule(1077);
}
void RichTextReportFrame::OnLineSpacingHalf(wxCommandEvent& event)
{
    applyIndentRule(1078);
}
void RichTextReportFrame::OnLineSpacingSingle(wxCommandEvent& event)
{
    applyIndentRule(1079);
}
void RichTextReportFrame::OnLineSpacingDouble(wxCommandEvent& event)
{
    applyIndentRule(1080);
}
void RichTextReportFrame::OnParagraphSpacingMore(wxCommandEvent& event)
{
    applyIndentRule(1081);
}
void RichTextReportFrame::OnParagraphSpacingLess(wxCommandEvent& event)
{
    applyIndentRule(1082);
}

void RichTextReportFrame::OnManageStyles(wxCommandEvent& event)
{
    // No text control is passed, so the dialog works on the sheet alone and does not apply styles
    // to the text. It edits the frame's own sheet in place.
    wxRichTextStyleOrganiserDialog dialog(
        wxRICHTEXT_ORGANISER_CREATE_STYLES | wxRICHTEXT_ORGANISER_EDIT_STYLES, styleSheet.get(),
        nullptr, this, wxID_ANY, _("Style Manager"), wxDefaultPosition, wxSize(400, 300),
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    // The result is not examined, since the sheet may have changed whichever way the dialog was
    // closed. The combo and the list are refreshed in any case, each only if it exists.
    dialog.ShowModal();
    if (styleCombo)
        styleCombo->UpdateStyles();
    if (styleList)
        styleList->UpdateStyles();
}

void RichTextReportFrame::OnBulletsAndNumbering(wxCommandEvent& event)
{
    // Unlike the style manager, this dialog gets the text control, and ApplyStyle uses it as the
    // target. OK alone is not enough, as the user may confirm without having chosen a style.
    wxRichTextStyleOrganiserDialog dialog(
        wxRICHTEXT_ORGANISER_BROWSE_NUMBERING, styleSheet.get(), m_templateText, this, wxID_ANY,
        _("Bullets and Numbering"), wxDefaultPosition, wxSize(400, 300),
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() == wxID_OK && dialog.GetSelectedStyleDefinition())
        dialog.ApplyStyle();
}

void RichTextReportFrame::OnNumberList(wxCommandEvent& event)
{
    // The style is looked up by name, so the text must match createStyleSheet exactly. The
    // renumber flag starts the count at 1 in the first selected paragraph.
    if (m_templateText->HasSelection())
        m_templateText->SetListStyle(m_templateText->GetSelectionRange(), "Numbered List 1",
                                     wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER);
}
void RichTextReportFrame::OnItemList(wxCommandEvent& event)
{
    // Bullets carry no number, so the renumber flag of the numbered list is not needed.
    if (m_templateText->HasSelection())
        m_templateText->SetListStyle(m_templateText->GetSelectionRange(), "Bullet List 1",
                                     wxRICHTEXT_SETSTYLE_WITH_UNDO);
}
void RichTextReportFrame::OnRenumberList(wxCommandEvent& event)
{
    // A null definition tells the control to keep the list style the paragraphs already have and
    // only count them anew.
    if (m_templateText->HasSelection())
        m_templateText->NumberList(m_templateText->GetSelectionRange(), nullptr,
                                   wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RENUMBER);
}
void RichTextReportFrame::OnPromoteList(wxCommandEvent& event)
{
    // A positive step moves towards the margin: in the numbered list an item of level 2, at 180,
    // goes to level 1, at 120. OnDemoteList passes -1 for the opposite direction.
    if (m_templateText->HasSelection())
        m_templateText->PromoteList(1, m_templateText->GetSelectionRange(), nullptr);
}
void RichTextReportFrame::OnDemoteList(wxCommandEvent& event)
{
    if (m_templateText->HasSelection())
        m_templateText->PromoteList(-1, m_templateText->GetSelectionRange(), nullptr);
}
void RichTextReportFrame::OnClearList(wxCommandEvent& event)
{
    if (m_templateText->HasSelection())
        m_templateText->ClearListStyle(m_templateText->GetSelectionRange());
}

void RichTextReportFrame::OnInsertSymbol(wxCommandEvent& event)
{
    // The font at the caret tells the picker which face counts as the normal one. If it can't be
    // read, the face stays empty.
    wxRichTextAttr attr;
    attr.SetFlags(wxTEXT_ATTR_FONT);
    m_templateText->GetStyle(m_templateText->GetInsertionPoint(), attr);
    wxString normalFace;
    if (attr.HasFont() && attr.GetFont().IsOk())
        normalFace = attr.GetFont().GetFaceName();
    wxSymbolPickerDialog dialog("*", wxEmptyString, normalFace, this, wxID_ANY, _("Symbols"),
                                wxDefaultPosition, wxSize(400, 300),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    if (dialog.ShowModal() != wxID_OK || !dialog.HasSelection())
        return;
    // Must be taken before writing, because WriteText moves the caret past the symbol.
    const long p = m_templateText->GetInsertionPoint();
    m_templateText->WriteText(dialog.GetSymbol());
    if (!dialog.UseNormalFont())
    {
        // A symbol from another font needs that face, or it could be drawn as a different
        // character. Only the one character from p to p + 1 is changed; its size and weight stay
        // those found at the caret.
        wxRichTextAttr symbolAttr = attr;
        symbolAttr.SetFontFaceName(dialog.GetFontName());
        m_templateText->SetStyle(p, p + 1, symbolAttr);
    }
}

void RichTextReportFrame::OnInsertURL(wxCommandEvent& event)
{
    const wxString url = frameServices.askText(_("URL:"), _("Insert URL"));
    if (url.empty())
        return;
    wxRichTextAttr style;
    style.SetTextColour(*wxBLUE);
    style.SetFontUnderlined(true);
    // Styles and links are kept on a stack, so they are closed in reverse order: the link first,
    // then the blue underlined style. A missing end call would let the formatting run on into text
    // written later. The address serves as both the visible text and the link target.
    m_templateText->BeginStyle(style);
    m_templateText->BeginURL(url);
    m_templateText->WriteText(url);
    m_templateText->EndURL();
    m_templateText->EndStyle();
}

void RichTextReportFrame::OnInsertTag(wxCommandEvent& event)
{
    if (!factory)
        return;
    RichTextReportTagsDlg dialog(this, factory->tags, factory, false);
    if (dialog.ShowModal() != wxID_OK || dialog.selectedTagPath.empty())
        return;
    // The tag goes in as ordinary text at the caret: a chosen path "a.b" is written as "<a.b>".
    m_templateText->WriteText(wxString("<") + dialog.selectedTagPath + ">");
}

void RichTextReportFrame::OnInsertImage(wxCommandEvent& event)
{
    wxString filter = wxImage::GetImageExtWildcard();
    // A wildcard consists of pairs of description and pattern separated by "|". With no image
    // patterns a leading "|" would put the pairs out of step.
    if (!filter.empty())
        filter += "|";
    filter += _("All files (*.*)|*.*");
    int index = 0;
    const wxString path = frameServices.chooseFile("Select a file", filter, index, false);
    if (path.empty())
        return;
    wxImage image;
    {
        // Silences the wxWidgets log messages while loading, so that a failure shows one message
        // and not two. The block ends the silence before the error is reported.
        wxLogNull quiet;
        image.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    if (!image.IsOk())
    {
        frameServices.showError(wxString::Format(_("Unable to load image %s"), path), _("Error"));
        return;
    }
    // The picture is stored in the document as PNG whatever the format of the file, so the text
    // does not depend on the file afterwards.
    m_templateText->WriteImage(image, wxBITMAP_TYPE_PNG);
}

void RichTextReportFrame::OnInsertTextBox(wxCommandEvent& event)
{
    wxRichTextAttr attr;
    attr.SetTextColour(*wxBLACK);
    attr.GetTextBoxAttr().GetMargins().GetLeft().SetValue(20, wxTEXT_ATTR_UNITS_PIXELS);
    attr.GetTextBoxAttr().GetMargins().GetTop().SetValue(20, wxTEXT_ATTR_UNITS_PIXELS);
    attr.GetTextBoxAttr().GetMargins().GetRight().SetValue(20, wxTEXT_ATTR_UNITS_PIXELS);
    attr.GetTextBoxAttr().GetMargins().GetBottom().SetValue(20, wxTEXT_ATTR_UNITS_PIXELS);
    attr.GetTextBoxAttr().GetBorder().SetColour(*wxBLACK);
    attr.GetTextBoxAttr().GetBorder().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    attr.GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    wxRichTextBox* box = m_templateText->WriteTextBox(attr);
    // WriteText writes into the object that has the focus, so the box must become the focus object
    // before its text is written, and the buffer again afterwards. Otherwise further typing would
    // continue inside the box.
    if (box)
    {
        m_templateText->SetFocusObject(box);
        m_templateText->WriteText(_("Enter text here"));
    }
    m_templateText->SetFocusObject(&m_templateText->GetBuffer());
    m_templateText->MoveEnd();
}

void RichTextReportFrame::OnTemplateLeftDown(wxMouseEvent& event)
{
    // Lays out the whole text anew before the click is processed, so that the position under the
    // mouse is found with current coordinates. Skip then passes the click on to the control, which
    // would otherwise not move its caret.
    m_templateText->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    m_templateText->LayoutContent();
    event.Skip();
}

void RichTextReportFrame::OnStyleSheetReplacing(wxRichTextEvent& event)
{
    // Refuses the replacement, so the control keeps the sheet whose style names the list commands
    // use.
    event.Veto();
}

void RichTextReportFrame::OnLinkClicked(wxTextUrlEvent& event)
{
    openLink(event.GetString());
}

// Chooses one of three ways: web and mail addresses open at once, help pages and films open if
// they lie in the program folder, and everything else needs the user's consent. A page that fails
// the folder test is not rejected but falls through to the question.
void RichTextReportFrame::openLink(const wxString& url)
{
    const wxString lower = url.Lower();
    if (lower.StartsWith("http://") || lower.StartsWith("https://") || lower.StartsWith("mailto:"))
    {
        frameServices.openUrl(url.ToStdWstring());
        return;
    }
    if (url.EndsWith(".shtml") || url.EndsWith(".flv"))
    {
        // Help pages and films of the program: opened only while the path stays inside the
        // program folder.
        wxFileName folder = wxFileName::DirName(programFolder);
        // Both paths must be absolute and without dots before they are compared. With the folder
        // "/opt/app/", "help/a.shtml" gives "/opt/app/help/a.shtml" and passes, while "../x.shtml"
        // gives "/opt/x.shtml" and does not. The separator at the end of the folder keeps
        // "/opt/app2/" from matching.
        folder.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        wxFileName target(folder.GetFullPath() + url);
        target.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        const wxString full = target.GetFullPath();
        if (!url.StartsWith("/") && !url.Contains(":") && full.StartsWith(folder.GetFullPath()))
        {
            frameServices.openUrl((wxString("file://") + full).ToStdWstring());
            return;
        }
    }
    if (frameServices.confirm(
            wxString::Format(_("The link leads outside the program's help:\n%s\nOpen it anyway?"),
                             url),
            _("Open link")))
        frameServices.openUrl(url.ToStdWstring());
}

} // namespace Termivo
