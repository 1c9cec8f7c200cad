#pragma once
// The note a form's owner gives about the results it shows (that they are out of date, and
// why). A result window opened from inside that form (a pop-up of the form, a result dialog of
// the pop-up) shows the note at its top while it is not empty.

#include <wx/string.h>
#include <wx/window.h>

#include <functional>

namespace ZavokInteractiveWidgets
{

/// Gives `form` a source of its note, asked each time a window opened from it is shown; an
/// empty function takes it away. The source goes when `form` is destroyed.
void setResultsNoteSource(wxWindow* form, std::function<wxString()> source);

/// The note of the nearest window, from `window` up through its parents (a dialog's parent
/// is the window it was opened from), that has a source; empty when none has.
wxString resultsNoteFor(const wxWindow* window);

/// Shows the note of `window` (resultsNoteFor) as the first row of its sizer, or hides the
/// row when the note is empty; the note breaks at the width of the window's other rows (or of
/// the window, when wider) and the window grows in height to take it, and so does a smallest
/// size set on it. Nothing when it has no sizer.
/// With `wrapWidth` > 0 the note breaks into lines of that width and the window is only laid
/// out: its owner fits it (a panel inside a side panel of fixed width). True when the row
/// changed. The window is shown the note again by every refreshResultsNotes.
bool showResultsNote(wxWindow& window, int wrapWidth = -1);

/// Shows again the note of every window showResultsNote was given: the results' state changed.
void refreshResultsNotes();

/// The name of the note's text control.
extern const char* const kResultsNoteName;

} // namespace ZavokInteractiveWidgets
