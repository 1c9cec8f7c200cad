#include "scripting/PythonOutputEventSink.h"

namespace Termivo
{

wxDEFINE_EVENT(EVT_PYTHON_OUTPUT, wxThreadEvent);

PythonOutputEventSink::PythonOutputEventSink(wxEvtHandler* target_) : target(target_) {}

void PythonOutputEventSink::appendText(const std::wstring& text)
{
    if (!target || text.empty())
        return;
    // wxThreadEvent copies its string deeply, so the text may cross threads.
    auto* event = new wxThreadEvent(EVT_PYTHON_OUTPUT);
    event->SetString(wxString(text));
    wxQueueEvent(target, event);
}

} // namespace Termivo
