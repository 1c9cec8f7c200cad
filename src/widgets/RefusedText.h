#pragma once
// A typed text that a numeric field refused leaves a mark until the field holds an accepted
// text again or the user types into it: a warning colour, a tool tip saying why and, in a
// frame with a status line, the same words there. The field itself shows its held value
// again; a dialog's OK looks for a marked field and names it once instead of going on with
// a number the user did not mean.

#include <wx/string.h>

class wxTextCtrl;
class wxWindow;

namespace ZavokInteractiveWidgets
{

/// Why `typed` was refused: "\"abc\" is not a number".
wxString refusalText(const wxString& typed);

/// Marks `field`, which refused `typed`. `name` names the field in a dialog's message; when
/// empty, the label before the field does. `reason` says why when the text is a number the
/// field cannot take; empty, refusalText(typed) does.
void markRefused(wxTextCtrl* field, const wxString& typed, const wxString& name = wxString(),
                 const wxString& reason = wxString());
/// Takes the mark away; nothing when the field has none.
void clearRefused(wxTextCtrl* field);
bool isRefused(const wxTextCtrl* field);

/// Refusal in place of what the field holds now: it shows `held` again, marked when the text
/// differed from it.
void refuseInPlace(wxTextCtrl* field, const wxString& held, const wxString& name = wxString(),
                   const wxString& reason = wxString());
/// Writes `text` into the field without a text event; a text other than the one shown takes
/// the mark away, the same one shown again keeps it.
void showFieldText(wxTextCtrl* field, const wxString& text);

/// The first marked field under `root` (itself included), null when none.
wxTextCtrl* findRefused(wxWindow* root);

/// With a marked field under `dialog` that no OK has named yet: a message box on it names the
/// field and what was refused, the field gets the focus and the result is true, so that OK
/// does not go on. Pressed again, OK goes on with the number the field shows.
bool stopAtRefusedField(wxWindow* dialog);

} // namespace ZavokInteractiveWidgets
