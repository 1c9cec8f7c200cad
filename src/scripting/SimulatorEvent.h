#pragma once
// The main frame's one notification event. Worker threads, the view and the frame itself
// post it (never send it), so every notification is handled on the GUI thread in posting
// order. The kind of notification is a field; all kinds share one event type.
//
// It derives from wxEvent, not wxCommandEvent: the command event lives in the toolkit's GUI
// library, and the threads that post this event build on wxBase alone. It is always posted
// straight to its receiver, so it never needs to propagate.

#include <wx/event.h>
#include <wx/string.h>

namespace Termivo
{

class SimulatorEvent;

/// The event type of every SimulatorEvent; bind handlers to it for any window id.
wxDECLARE_EVENT(EVT_SIMULATOR, SimulatorEvent);

class SimulatorEvent : public wxEvent
{
public:
    /// The kinds and their payloads.
    enum Kind
    {
        StatusText = 3,   ///< value: status-bar field; message: its text
        TaskStarted = 7,  ///< value: task id
        TaskFinished = 8, ///< value: task id; success: the task's result
        RunScript = 9,    ///< message: path of the script to run
        Warning = 10,     ///< message: the warning; text2: its settings key under "warnings"
        Progress = 11     ///< value: percent done (0 to 100); message: the step text
    };

    /// Texts empty, value 0, success false. Posters pass window id 0.
    explicit SimulatorEvent(int kind = 0, wxEventType type = EVT_SIMULATOR, int winid = 0);
    /// Copies every field; the texts are deep copies, so a clone queued for another thread
    /// shares no string storage with the poster's event.
    SimulatorEvent(const SimulatorEvent& other);
    SimulatorEvent& operator=(const SimulatorEvent&) = delete;
    ~SimulatorEvent() override;

    wxEvent* Clone() const override;

    int kind;
    wxString message;
    wxString text2;
    int value = 0;
    bool success = false;
    /// Progress: the task's closing "Done", told apart from a step's text in any language.
    bool closing = false;
};

} // namespace Termivo
