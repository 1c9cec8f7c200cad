#pragma once
// Small pieces shared by the hand-written window layouts: a bitmap button from an icon name,
// the standard OK / Cancel row, the common grid set-up, and one call that binds or unbinds
// a handler so that constructor and destructor walk the same list.
// Included by layout sources only.

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxBitmapButton;
class wxButton;
class wxGrid;
class wxStdDialogButtonSizer;
class wxTextCtrl;
class wxWindow;

namespace ZavokInteractiveWidgets
{
namespace layout
{

/// _() for a UTF-8 source text: the plain macro decodes narrow literals in the C run-time
/// locale, which loses "°", "²", "φ" and "Δ".
wxString tr(const char* utf8);

/// "January" to "December", translated.
wxArrayString monthNames();

/// Icon sizes of the layouts' bitmap buttons.
wxSize toolIconSize();
wxSize listIconSize();

/// A bitmap button showing `pngPath` (through the icon loader); the tooltip when not empty.
wxBitmapButton* makeBitmapButton(wxWindow* parent, const wxString& pngPath, wxSize iconSize,
                                 const wxString& tooltip = wxString());

/// Widens `field`, when its default width is too small, so that `text` (its hint, or a word
/// it may show) is seen whole in the interface's language.
void makeRoomFor(wxTextCtrl* field, const wxString& text);

/// Scrolls the scrolled page that holds `first` and `last` by the least that shows both and
/// what stands between them whole (from the top of `first` where they do not fit together).
void scrollIntoView(wxWindow* first, wxWindow* last);

/// OK then Cancel with stock labels, realised.
wxStdDialogButtonSizer* makeDialogButtons(wxWindow* parent, wxButton*& ok, wxButton*& cancel);

/// The grid set-up every layout grid shares: `rows` × `cols` table in cell selection mode,
/// grid lines on, no dragging of the whole grid, margins 0, columns not movable but
/// resizable, column-label height 30, row-label width 80, both labels centred, rows resizable;
/// Tab leaves a grid that is not `editable`.
void setUpGrid(wxGrid* grid, int rows, int cols, bool editable);

/// The 12 × 1 editable grid of the per-month dialogs: month names as row labels, column 0
/// 150 wide and labelled `columnLabel`, cells centred horizontally.
wxGrid* makeMonthGrid(wxWindow* parent, const wxString& columnLabel);

/// Binds (bind true) or unbinds the handler `method` of `sink` for `type` events of `source`.
template <class EventTag, class Class, class EventArg>
void connect(bool bind, wxEvtHandler* source, const EventTag& type,
             void (Class::*method)(EventArg&), Class* sink)
{
    if (bind)
        source->Bind(type, method, sink);
    else
        source->Unbind(type, method, sink);
}

} // namespace layout
} // namespace ZavokInteractiveWidgets
