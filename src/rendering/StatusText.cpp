#include "rendering/StatusText.h"

#include "scripting/SimulatorEvent.h"

namespace Termivo
{

void postStatusText(wxEvtHandler* target, int field, const wxString& text)
{
    if (!target)
        return;
    SimulatorEvent event(SimulatorEvent::StatusText);
    event.value = field;
    event.message = text.Clone(); // the queued clone must share no storage with the caller's
    wxPostEvent(target, event);
}

} // namespace Termivo
