#pragma once
// The two library panels of the main window's "Areas" and "Boundary" pages, each created in
// one place so that the layout does not depend on how the panel is built.

class wxWindow;

namespace ZavokInteractiveWidgets
{
class ZavokBoundaryPanel;
class ZavokConstructionMaterialsPanel;
} // namespace ZavokInteractiveWidgets

namespace Termivo
{

/// The material editor of the "Areas" page: every material kind (mask 255), style
/// wxTAB_TRAVERSAL, window name "ZavokConstructionMaterialsPanel". Owned by `parent`.
ZavokInteractiveWidgets::ZavokConstructionMaterialsPanel* newMaterialsPanel(wxWindow* parent);

/// The boundary-condition editor of the "Boundary" page: style wxTAB_TRAVERSAL, window name
/// "ZavokBoundaryPanel". Owned by `parent`.
ZavokInteractiveWidgets::ZavokBoundaryPanel* newBoundaryPanel(wxWindow* parent);

} // namespace Termivo
