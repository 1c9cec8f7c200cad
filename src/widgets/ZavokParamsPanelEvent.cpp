#include "widgets/ZavokParamsPanelEvent.h"

namespace ZavokInteractiveWidgets
{

wxDEFINE_EVENT(paramsPanelEventType, ZavokParamsPanelEvent);

ZavokParamsPanelEvent::ZavokParamsPanelEvent(int kind_, wxEventType type, int id)
    : wxCommandEvent(type, id), kind(kind_)
{
}

} // namespace ZavokInteractiveWidgets
