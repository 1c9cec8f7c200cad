#pragma once
// Whether a single-line field shows a text whole, for the layout checks of the window tests and
// the journeys.

#include <wx/textctrl.h>

extern "C"
{
    // GTK's run-time library is installed without its headers: the area an entry draws its
    // text in.
    struct _GtkEntry;
    struct FieldTextArea
    {
        int x, y, width, height;
    };
    void gtk_entry_get_text_area(_GtkEntry* entry, FieldTextArea* area);
}

namespace termivo_test
{

/// Whether `field` shows `text` whole: the entry's text area (its size without the toolkit's
/// frame and padding) holds the text and the cursor beside it.
inline bool showsWhole(wxTextCtrl* field, const wxString& text)
{
    const int needed = field->GetTextExtent(text).x + 4;
    // GTK's own text area, once the entry has its place. The toolkit's size for a text counts
    // the room a right-aligned entry leaves before its text as margin, and would call every
    // right-aligned number cut.
    FieldTextArea area{0, 0, 0, 0};
    if (!field->IsMultiLine() && field->IsShownOnScreen())
        gtk_entry_get_text_area(static_cast<_GtkEntry*>(static_cast<void*>(field->GetHandle())),
                                &area);
    if (area.width > 0)
        return needed <= area.width;
    return field->GetSizeFromTextSize(needed).x <= field->GetSize().x;
}

} // namespace termivo_test
