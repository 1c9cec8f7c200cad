/*
 * Creates the two editor panels as wxWidgets child windows, which the parent destroys, so callers
 * must not delete the returned pointers.
 */
#include "app/MainFramePanels.h"

#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"

namespace Termivo
{

ZavokInteractiveWidgets::ZavokConstructionMaterialsPanel* newMaterialsPanel(wxWindow* parent)
{
    return new ZavokInteractiveWidgets::ZavokConstructionMaterialsPanel(
        parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 255, wxTAB_TRAVERSAL,
        "ZavokConstructionMaterialsPanel");
}

ZavokInteractiveWidgets::ZavokBoundaryPanel* newBoundaryPanel(wxWindow* parent)
{
    // The panel's constructor takes no window name.
    auto* panel = new ZavokInteractiveWidgets::ZavokBoundaryPanel(
        parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // Set afterwards so that lookups by window name can find this panel, as the materials panel
    // gets its name through its constructor.
    panel->SetName("ZavokBoundaryPanel");
    return panel;
}

} // namespace Termivo
