#pragma once
// The bridge of the Elements page: its move and closed-path buttons choose the tools of the
// elements manager.

#include "bridges/ZavokGraph2DBridge.h"

#include <vector>

namespace ZavokInteractiveWidgets
{

class ZavokGraph2DPrimitivesPanel;

class ZavokGraph2DClosedPathsBridge : public ZavokGraph2DBridge<double>
{
public:
    explicit ZavokGraph2DClosedPathsBridge(ZavokGraph2DPrimitivesPanel* panel_);
    ~ZavokGraph2DClosedPathsBridge() override;

    void onTool(wxCommandEvent& event);

private:
    int moveId, createId, removeId, keyboardId;
    std::vector<int> connectedIds;
};

} // namespace ZavokInteractiveWidgets
