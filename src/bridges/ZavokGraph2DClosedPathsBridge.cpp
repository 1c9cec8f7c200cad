#include "bridges/ZavokGraph2DClosedPathsBridge.h"

#include "editing/Graph2DCyclicGUIManager.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "widgets/ZavokGraph2DPrimitivesPanel.h"

namespace ZavokInteractiveWidgets
{

namespace
{
typedef ky::geometry::Graph2DCyclicGUIManager<ky::geometry::lines_graph_t,
                                              ky::heat_conduction_2d::elements_graph_t>
    elements_manager_t;
}

ZavokGraph2DClosedPathsBridge::ZavokGraph2DClosedPathsBridge(ZavokGraph2DPrimitivesPanel* panel_)
    : ZavokGraph2DBridge<double>(panel_), moveId(panel_->getMoveId()),
      createId(panel_->getCreateClosedPathId()), removeId(panel_->getRemoveClosedPathId()),
      keyboardId(panel_->getKeyboardId())
{
    for (int id : {moveId, createId, removeId, keyboardId})
        if (id != -2)
        {
            panel_->Bind(wxEVT_BUTTON, &ZavokGraph2DClosedPathsBridge::onTool, this, id);
            connectedIds.push_back(id);
        }
}

ZavokGraph2DClosedPathsBridge::~ZavokGraph2DClosedPathsBridge()
{
    if (wxWindow* p = panel.get())
        for (int id : connectedIds)
            p->Unbind(wxEVT_BUTTON, &ZavokGraph2DClosedPathsBridge::onTool, this, id);
}

void ZavokGraph2DClosedPathsBridge::onTool(wxCommandEvent& event)
{
    // The panel's own handler runs after this one and moves the highlight.
    event.Skip();
    auto manager = boost::dynamic_pointer_cast<elements_manager_t>(guiManager);
    if (!manager)
        return;
    const int id = event.GetId();
    if (id == moveId)
        manager->selectTool(6);
    else if (id == createId)
        manager->selectTool(8);
    else if (id == removeId)
        manager->selectTool(9);
}

} // namespace ZavokInteractiveWidgets
