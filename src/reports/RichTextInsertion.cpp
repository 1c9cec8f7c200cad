/*
 * Writes text into a rich text control in the style found at the insertion point: the constructor
 * fixes position and style, each writeStyled() call moves the position on, and syncFromCaret()
 * picks it up again after other code has moved the caret.
 */
#include "reports/RichTextInsertion.h"

#include <wx/richtext/richtextctrl.h>

namespace Termivo
{

RichTextInsertion::RichTextInsertion(wxRichTextCtrl& ctrl_, bool uncombined, bool deleteSelection)
    : ctrl(ctrl_)
{
    hadSelection = ctrl.HasSelection();
    start = hadSelection ? ctrl.GetSelectionRange().GetStart() : ctrl.GetInsertionPoint();
    // The style is read before the deletion below, since the selected characters are what carries
    // it.
    if (uncombined)
        ctrl.GetUncombinedStyle(start, style);
    else
        ctrl.GetStyle(start, style);
    if (hadSelection && deleteSelection)
        ctrl.DeleteSelectedContent();
    position = start;
    ctrl.SetInsertionPoint(position);
}

void RichTextInsertion::writeStyled(const std::wstring& text)
{
    if (text.empty())
        return;
    ctrl.SetInsertionPoint(position);
    ctrl.WriteText(text);
    const long end = position + static_cast<long>(text.size());
    ctrl.SetStyleEx(wxRichTextRange(position, end), style,
                    wxRICHTEXT_SETSTYLE_RESET | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY |
                        wxRICHTEXT_SETSTYLE_OPTIMIZE);
    position = end;
    ctrl.SetInsertionPoint(position);
}

void RichTextInsertion::syncFromCaret()
{
    position = ctrl.GetInsertionPoint();
}

} // namespace Termivo
