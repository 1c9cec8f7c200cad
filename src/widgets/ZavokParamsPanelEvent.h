#pragma once
// The event through which container editors defer a change notice until the handler that
// caused it (a list edit, an Add or Remove click) has returned: queued to the editor itself.

#include <wx/event.h>

#include <string>

namespace ZavokInteractiveWidgets
{

class ZavokParamsPanelEvent : public wxCommandEvent
{
public:
    /// Kind 1: a value of the sending editor changed.
    enum
    {
        valueChanged = 1
    };

    ZavokParamsPanelEvent(int kind, wxEventType type, int id);
    wxEvent* Clone() const override { return new ZavokParamsPanelEvent(*this); }

    int kind;
    std::wstring text;
    int int1 = 0, int2 = 0;
    double number1 = 0.0, number2 = 0.0;
    bool flag = false;
    int extra[5] = {0, 0, 0, 0, 0};
};

wxDECLARE_EVENT(paramsPanelEventType, ZavokParamsPanelEvent);

} // namespace ZavokInteractiveWidgets
