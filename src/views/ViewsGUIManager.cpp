#include "views/ViewsGUIManager.h"

#include "core/Descriptor.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "project/ProjectData.h"
#include "rendering/Camera2DGUIManager.h"
#include "results/SimulationResultGUIManager.h"
#include "views/GLCanvas.h"
#include "views/LabelGUIManager.h"

#include <algorithm>
#include <cmath>

namespace Termivo
{

namespace
{

ky::ParameterMapAlgorithmValidator*
settingsNode(const boost::shared_ptr<ViewsGUIManager::results_manager_t>& results,
             boost::shared_ptr<ky::AlgorithmValidator>& holder)
{
    if (!results || !results->getSharedContext())
        return nullptr;
    holder = results->getRenderingSettings();
    return dynamic_cast<ky::ParameterMapAlgorithmValidator*>(holder.get());
}

/// A time parameter in seconds: `fallback` when missing, 0 when negative or not a number.
double seconds(const parameter_map_t& params, const char* key, double fallback)
{
    double value = fallback;
    if (ky::hasParameter(key, params) && !ky::getDoubleParameter(key, params, value))
        value = 0;
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

} // namespace

ViewsGUIManager::ViewsGUIManager(boost::shared_ptr<ProjectData> project_,
                                 boost::shared_ptr<parameter_map_t> settings_, ViewsHost* host_,
                                 GLCanvas* canvas_, view_applied_t viewApplied_)
    : project(std::move(project_)), host(host_), canvas(canvas_),
      viewApplied(std::move(viewApplied_)), settings(std::move(settings_))
{
}

ViewsGUIManager::~ViewsGUIManager() = default;

std::vector<View>& ViewsGUIManager::getViews()
{
    return project ? project->getViews() : noViews;
}

parameter_map_t& ViewsGUIManager::getViewsParams()
{
    return project ? project->getViewsParams() : noParams;
}

int ViewsGUIManager::findPlayableView(int start)
{
    const std::vector<View>& views = getViews();
    if (start < 0)
        return -1;
    for (std::size_t i = static_cast<std::size_t>(start); i < views.size(); ++i)
        if (!ky::boolParameter("skip_on_play", views[i].parameters))
            return static_cast<int>(i);
    return -1;
}

bool ViewsGUIManager::sanitizeView(const View& view, View& out, double minZoom, double maxZoom)
{
    if (view.view_mode < 0 || view.view_mode > 13)
        return false;
    out = view;
    out.alpha_mode = std::min(std::max(out.alpha_mode, 0), 2);
    if (!std::isfinite(out.alpha_value))
        out.alpha_value = 1.0f;
    if (!(out.zoom >= minZoom))
        out.zoom = minZoom;
    if (out.zoom > maxZoom)
        out.zoom = maxZoom;
    for (double* c : {&out.center.x, &out.center.y, &out.center.z})
        if (!std::isfinite(*c))
            *c = 0;
    const auto& q = out.q;
    const double norm = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    if (!std::isfinite(norm) || std::fabs(norm - 1.0) > 1e-6)
        out.q = ky::math::quat<double>();
    if (!std::isfinite(out.interpolation_time) || out.interpolation_time < 0)
        out.interpolation_time = 0;
    return true;
}

void ViewsGUIManager::applyView(const View& original, bool immediate, bool quiet)
{
    if (!canvas)
        return;
    Camera2DGUIManager& camera = canvas->getCameraManager();
    View v;
    if (!sanitizeView(original, v, camera.getMinZoom(), camera.getMaxZoom()))
        return;

    // 1. Camera.
    const std::wstring name = v.is3D ? L"default_3d" : L"default";
    CameraView key = v;
    key.interpolation_time = 1000.0 * seconds(v.parameters, "interpolation_time", 0.8);
    camera.setNamedView(name, key);
    camera.animateToNamedView(name);
    // 2. Label layers.
    if (labelManager)
        labelManager->setLayerVisibility(v.label_layers_visibility);
    // 3. View mode and alpha.
    canvas->setViewMode(v.view_mode, false);
    canvas->setAlphaValue(v.alpha_value);
    canvas->setAlphaMode(v.alpha_mode);
    // 4. Result.
    const float shownAlpha = canvas->getAlphaValue();
    const int shownStep = resultsManager ? resultsManager->getCurrentStep() : -1;
    const bool simulationExists =
        resultsManager && v.simulation >= 0 && v.simulation < resultsManager->getSimulationCount();
    if (simulationExists)
    {
        resultsManager->setCurrentSimulation(v.simulation, v.dynamic_step);
        canvas->setAlphaValue(v.alpha_value);
    }
    // 5. Rendering settings; an empty map (a view saved without them) changes nothing.
    boost::shared_ptr<ky::AlgorithmValidator> holder;
    ky::ParameterMapAlgorithmValidator* node = settingsNode(resultsManager, holder);
    if (node && !v.rendering_settings.empty())
    {
        parameter_map_t settingsMap = v.rendering_settings;
        ParameterVector descriptors = node->getDescriptors();
        ky::applyDescriptorDefaults(settingsMap, ky::DescriptorList(descriptors), true, true);
        node->setParameterMap(settingsMap, true);
    }
    // 6.
    if (quiet)
    {
        if (resultsManager)
            resultsManager->invalidateRenderingData();
    }
    else if (node)
        node->validate();
    // 7.
    canvas->beginRenderStateTransition(false);
    // 8.
    if (immediate)
        canvas->finishCameraAnimation();
    else if (simulationExists)
    {
        // The transition carries the shown step towards the view's.
        resultsManager->setCurrentSimulation(v.simulation, shownStep);
        canvas->setAlphaValue(shownAlpha);
    }
    // 9.
    canvas->prepareResultData();
    // 10.
    if (!quiet)
    {
        if (viewApplied)
            viewApplied(v);
        if (host)
            host->setViewportMaximized(v.viewport_expanded);
    }
    // 11.
    if (!immediate)
        canvas->startTransitionTimer();
}

void ViewsGUIManager::applyViewAt(int index, bool immediate, bool quiet)
{
    std::vector<View>& views = getViews();
    if (index < 0 || static_cast<std::size_t>(index) >= views.size())
        return;
    const View view = views[static_cast<std::size_t>(index)]; // applying may touch the list
    applyView(view, immediate, quiet);
}

void ViewsGUIManager::captureView(View& out)
{
    View v;
    if (canvas)
    {
        static_cast<CameraView&>(v) = canvas->getCameraManager().getActiveCamera();
        v.view_mode = canvas->getViewMode();
        v.alpha_value = canvas->getAlphaValue();
        v.alpha_mode = canvas->getAlphaMode();
    }
    if (labelManager)
        v.label_layers_visibility = labelManager->getLayerVisibility();
    if (resultsManager)
    {
        v.simulation = resultsManager->getCurrentSimulation();
        v.dynamic_step = resultsManager->getCurrentStep();
    }
    boost::shared_ptr<ky::AlgorithmValidator> holder;
    if (ky::ParameterMapAlgorithmValidator* node = settingsNode(resultsManager, holder))
        v.rendering_settings = node->getParameterMap();
    v.viewport_expanded = host && host->isViewportMaximized();
    out = v;
}

void ViewsGUIManager::pushView()
{
    View v;
    captureView(v);
    viewStack.push_back(std::move(v));
}

void ViewsGUIManager::popView(bool immediate, bool quiet)
{
    if (viewStack.empty())
        return;
    const View v = viewStack.back();
    viewStack.pop_back();
    applyView(v, immediate, quiet);
}

void ViewsGUIManager::setPlainBackground()
{
    if (!settings)
        return;
    // A second call keeps the settings saved by the first: they are the user's.
    if (!plainBackground)
        savedSettings = *settings;
    plainBackground = true;
    parameter_map_t plain = *settings;
    if (parameter_map_t* color = ky::findParameterMap("color", plain))
        (*color)["background"] = ky::math::vec4<float>(1, 1, 1, 1);
    if (parameter_map_t* grid = ky::findParameterMap("grid_and_axis", plain))
    {
        (*grid)["grid_visible"] = false;
        (*grid)["axis_visible"] = false;
    }
    *settings = plain;
    if (canvas)
        canvas->setRenderingSettings(settings);
}

void ViewsGUIManager::restoreRenderingSettings()
{
    if (!settings || !plainBackground)
        return;
    *settings = savedSettings;
    plainBackground = false;
    if (canvas)
        canvas->setRenderingSettings(settings);
}

void ViewsGUIManager::selectSimulation(int index)
{
    if (index < 0)
        index = 0;
    if (resultsManager && index < resultsManager->getSimulationCount())
        resultsManager->setCurrentSimulation(index, -1);
}

void ViewsGUIManager::setDynamicStep(int step)
{
    if (step < 0)
        step = 0;
    if (!resultsManager)
        return;
    const int simulation = resultsManager->getCurrentSimulation();
    if (simulation >= 0 && simulation < resultsManager->getSimulationCount() &&
        step < resultsManager->getStepCount(simulation))
        resultsManager->setCurrentSimulation(simulation, step);
}

} // namespace Termivo
