#pragma once
// The insertion rule every tag follows: start at the selection's start (or the caret), take
// the character style found there, and give that style to what the tag writes.

#include <wx/richtext/richtextbuffer.h>

#include <string>

class wxRichTextCtrl;

namespace Termivo
{

struct RichTextInsertion
{
    /// Reads the position and its style (combined, or without paragraph and default styles
    /// when `uncombined`); deletes the selection when `deleteSelection`.
    RichTextInsertion(wxRichTextCtrl& ctrl, bool uncombined, bool deleteSelection);

    /// Writes `text` at `position` with the insertion style (characters only) and moves the
    /// caret and `position` behind it.
    void writeStyled(const std::wstring& text);
    /// Continues from the control's caret (after a child tag wrote itself).
    void syncFromCaret();

    wxRichTextCtrl& ctrl;
    long start = 0;
    long position = 0;
    bool hadSelection = false;
    wxRichTextAttr style;
};

} // namespace Termivo
