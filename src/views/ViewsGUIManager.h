#pragma once
// Saved views on the main canvas: applies a saved view (camera, view mode, result, label
// layers, rendering settings), captures the current state as one, and keeps a stack of views
// that report pictures push before they render and pop afterwards. Also the plain background
// of those pictures. GUI thread only.
//
// Saved views come from project files and are untrusted: a view mode outside 0..13 makes the
// view ignored; alpha mode, zoom, rotation and times are brought into range before use.

#include "core/ParameterMap.h"
#include "project/View.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <deque>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{
class SimulationResultGUIManager;
}
} // namespace ky

namespace Termivo
{

class GLCanvas;
class LabelGUIManager;
class ProjectData;

/// What the views manager asks of the main window.
class ViewsHost
{
public:
    virtual ~ViewsHost() = default;
    /// The view fills the main window (side panel hidden).
    virtual bool isViewportMaximized() const = 0;
    virtual void setViewportMaximized(bool maximized) = 0;
};

class ViewsGUIManager
{
public:
    typedef ky::heat_conduction_2d::SimulationResultGUIManager results_manager_t;
    typedef boost::function<void(const View&)> view_applied_t;

    /// `host` and `canvas` are not owned and may be null (nothing is then asked or shown).
    ViewsGUIManager(boost::shared_ptr<ProjectData> project,
                    boost::shared_ptr<parameter_map_t> settings, ViewsHost* host, GLCanvas* canvas,
                    view_applied_t viewApplied);
    ~ViewsGUIManager();

    /// The project's views (an empty list without a project).
    std::vector<View>& getViews();
    /// The project's "views_params" (an empty map without a project).
    parameter_map_t& getViewsParams();

    void setLabelManager(boost::shared_ptr<LabelGUIManager> manager)
    {
        labelManager = std::move(manager);
    }
    void setResultsManager(boost::shared_ptr<results_manager_t> manager)
    {
        resultsManager = std::move(manager);
    }

    /// The first index >= start of a view not skipped on play; -1 when none or start is out of
    /// range.
    int findPlayableView(int start);
    void applyView(const View& view, bool immediate, bool quiet);
    /// Nothing for an index outside the list.
    void applyViewAt(int index, bool immediate, bool quiet);
    void captureView(View& out);
    void pushView();
    /// Nothing when the stack is empty.
    void popView(bool immediate, bool quiet);
    std::size_t getStackSize() const { return viewStack.size(); }
    /// Keeps a copy of the settings (unless one is kept already), then a white background
    /// without grid and axis.
    void setPlainBackground();
    void restoreRenderingSettings();
    /// A negative index counts as 0; selects the simulation's steady result when it exists.
    void selectSimulation(int index);
    /// Selects that step of the current simulation's dynamic results when it exists; a
    /// negative step counts as 0.
    void setDynamicStep(int step);

    /// The copy of a saved view that applyView uses; false when the view must be ignored.
    static bool sanitizeView(const View& view, View& out, double minZoom, double maxZoom);

private:
    boost::shared_ptr<ProjectData> project;
    ViewsHost* host;
    GLCanvas* canvas;
    boost::shared_ptr<LabelGUIManager> labelManager;
    boost::shared_ptr<results_manager_t> resultsManager;
    view_applied_t viewApplied;
    std::deque<View> viewStack;
    boost::shared_ptr<parameter_map_t> settings;
    parameter_map_t savedSettings;
    bool plainBackground = false;
    std::vector<View> noViews;
    parameter_map_t noParams;
};

} // namespace Termivo
