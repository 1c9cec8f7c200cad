#pragma once
// Whether a single-line field shows a text whole, for the layout checks of the window tests and
// the journeys.

#include <wx/textctrl.h>

namespace termivo_test
{

/// Whether `field` shows `text` whole: the entry's text area (its size without the toolkit's
/// frame and padding) holds the text and the cursor beside it.
inline bool showsWhole(wxTextCtrl* field, const wxString& text)
{
    return field->GetSizeFromTextSize(field->GetTextExtent(text).x + 4).x <= field->GetSize().x;
}

} // namespace termivo_test
