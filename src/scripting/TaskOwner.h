#pragma once
// What the task manager needs of the window that owns it (the main frame), so that the
// manager builds and tests without any window.

class wxEvtHandler;

namespace Termivo
{

class TaskOwner
{
public:
    virtual ~TaskOwner() = default;

    /// Receives every task's SimulatorEvents (posted from worker threads). Lent; it must
    /// outlive every task the manager starts.
    virtual wxEvtHandler* taskEventHandler() = 0;

    /// Bit 0 set enables the interface, clear disables it. The manager passes 2 when a
    /// task starts; the owner enables it again when it handles the finished event.
    virtual void enableInterface(int options) = 0;
};

} // namespace Termivo
