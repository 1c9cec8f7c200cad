#pragma once
// A saved view: a snapshot of what the main view shows (camera, view mode, result, label
// layers, rendering settings), and the descriptors of a view's parameters and of the views
// player's settings.

#include "core/ParameterMap.h"
#include "project/CameraView.h"

#include <vector>

namespace Termivo
{

/// Descriptors of a view's "parameters": "name", "duration", "interpolation_time",
/// "skip_on_play", "default". Built on first use (labels translated then) and kept.
const ParameterVector& viewDescriptor();

/// Descriptors of the project's "views_params" (the views player): "play_startup", "repeat",
/// "iconize", "hide_labels_vc", "never_hide_label_layer". Built on first use and kept.
const ParameterVector& makeViewsParams();

class View : public CameraView
{
public:
    /// The parameters hold the defaults of viewDescriptor.
    View();
    virtual ~View() = default;

    parameter_map_t parameters;
    std::vector<bool> label_layers_visibility;
    int simulation = 0;
    int dynamic_step = -1; ///< -1: the steady result
    int view_mode = 4;     ///< canvas view mode, 0 to 13
    float alpha_value = 1.0f;
    int alpha_mode = 0;
    parameter_map_t rendering_settings;
    bool viewport_expanded = false;
};

} // namespace Termivo
