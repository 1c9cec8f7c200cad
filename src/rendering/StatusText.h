#pragma once
// The view's status-bar texts reach the main frame as SimulatorEvents of kind 3.

class wxEvtHandler;
class wxString;

namespace Termivo
{

/// Posts (never sends) a kind-3 SimulatorEvent with `field` in value and `text` in message
/// to `target`, which must be the final handler (the main frame): the event does not
/// propagate. Safe from any thread; nothing for a null target.
void postStatusText(wxEvtHandler* target, int field, const wxString& text);

} // namespace Termivo
