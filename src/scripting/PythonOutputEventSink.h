#pragma once
// Script output delivered to a window as queued events, so that a script on a worker thread never
// touches the window itself.

#include "scripting/PythonOutputSink.h"

#include <wx/event.h>

namespace Termivo
{

/// Carries one piece of script output in its string (wxThreadEvent::GetString).
wxDECLARE_EVENT(EVT_PYTHON_OUTPUT, wxThreadEvent);

/// Queues an EVT_PYTHON_OUTPUT event on `target` for every text; safe from any thread. The
/// target is lent: it must outlive every script that writes through this sink (the main frame
/// joins its tasks before it is destroyed).
class PythonOutputEventSink : public PythonOutputSink
{
public:
    explicit PythonOutputEventSink(wxEvtHandler* target);
    void appendText(const std::wstring& text) override;

private:
    wxEvtHandler* target;
};

} // namespace Termivo
