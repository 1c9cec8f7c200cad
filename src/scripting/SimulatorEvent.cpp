/*
 * Supplies the copying that queued delivery rests on: wxPostEvent queues what Clone() returns, and
 * Clone() uses the copy constructor, so a field left out there never reaches the handler.
 */
#include "scripting/SimulatorEvent.h"

namespace Termivo
{

wxDEFINE_EVENT(EVT_SIMULATOR, SimulatorEvent);

SimulatorEvent::SimulatorEvent(int kind_, wxEventType type, int winid)
    : wxEvent(winid, type), kind(kind_)
{
}

SimulatorEvent::SimulatorEvent(const SimulatorEvent& other)
    : wxEvent(other), kind(other.kind), message(other.message.Clone()), text2(other.text2.Clone()),
      value(other.value), success(other.success), closing(other.closing)
{
}

SimulatorEvent::~SimulatorEvent() = default;

wxEvent* SimulatorEvent::Clone() const
{
    return new SimulatorEvent(*this);
}

} // namespace Termivo
