#include "app/MainFramePanels.h"

#include "widgets/ZavokBoundaryPanelBase.h"
#include "widgets/ZavokConstructionMaterialsPanelBase.h"

namespace Termivo
{

ZavokInteractiveWidgets::ZavokConstructionMaterialsPanelBase* newMaterialsPanel(wxWindow* parent)
{
    auto* panel = new ZavokInteractiveWidgets::ZavokConstructionMaterialsPanelBase(
        parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    panel->SetName("ZavokConstructionMaterialsPanel");
    return panel;
}

ZavokInteractiveWidgets::ZavokBoundaryPanelBase* newBoundaryPanel(wxWindow* parent)
{
    auto* panel = new ZavokInteractiveWidgets::ZavokBoundaryPanelBase(
        parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    panel->SetName("ZavokBoundaryPanel");
    return panel;
}

} // namespace Termivo
