#pragma once
// The scene set-up: makes the editing managers of a project and wires them into its validator
// graph. Edits invalidate the node that owns the edited graph; when a producing node
// recomputes, the managers of its graph refresh. Drawing managers are reused (with their undo
// history) while their graph object is unchanged; results, label and box managers are new
// every time.
//
// Nodes recompute on a task's worker thread: their callbacks only raise atomic flags
// (SceneUpdates), and the GUI thread runs the managers' refreshes with SceneUpdates::run.

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <atomic>
#include <vector>

#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"

namespace ky
{
class UnitsManager;
namespace geometry
{
template <class L, class C> class Graph2DCyclicGUIManager;
template <class G> class Graph2DBoundaryGUIManager;
class Graph2DGUIManager;
class Graph2DElementsGUIManager;
} // namespace geometry
namespace heat_conduction_2d
{
class SimulationResultGUIManager;
}
} // namespace ky

namespace Termivo
{

class BoxDimensionGUIManager;
class LabelGUIManager;
class ProjectData;
class ReportTagFactory;

typedef ky::geometry::Graph2DGUIManager scene_lines_manager_t;
typedef ky::geometry::Graph2DElementsGUIManager scene_elements_manager_t;
typedef ky::geometry::Graph2DCyclicGUIManager<ky::geometry::lines_graph_t,
                                              ky::heat_conduction_2d::areas_graph_t>
    scene_areas_manager_t;
typedef ky::geometry::Graph2DBoundaryGUIManager<ky::heat_conduction_2d::boundary_graph_t>
    scene_boundary_manager_t;

typedef std::vector<boost::shared_ptr<scene_lines_manager_t>> construction_managers_t;
typedef std::vector<std::vector<boost::shared_ptr<scene_elements_manager_t>>> elements_managers_t;
typedef std::vector<std::vector<boost::shared_ptr<scene_areas_manager_t>>> areas_managers_t;
typedef std::vector<std::vector<std::vector<boost::shared_ptr<scene_boundary_manager_t>>>>
    boundary_managers_t;
typedef std::vector<
    std::vector<std::vector<boost::shared_ptr<ky::heat_conduction_2d::SimulationResultGUIManager>>>>
    results_managers_t;
typedef std::vector<std::vector<std::vector<boost::shared_ptr<LabelGUIManager>>>> label_managers_t;
typedef std::vector<std::vector<std::vector<boost::shared_ptr<BoxDimensionGUIManager>>>>
    box_managers_t;

/// Refreshes raised from any thread and run on the GUI thread.
class SceneUpdates
{
public:
    struct Pending
    {
        std::atomic<bool> raised{false};
        boost::function<void()> action;
    };
    typedef boost::shared_ptr<Pending> pending_ptr_t;

    /// A refresh to raise later; the action runs on the GUI thread.
    pending_ptr_t add(boost::function<void()> action);
    /// Runs every raised refresh once, in the order they were added; true when any ran.
    bool run();
    /// Safe from any thread.
    static void raise(const pending_ptr_t& pending) { pending->raised.store(true); }

private:
    std::vector<pending_ptr_t> pending;
};

/// The first manager of `cache` that edits `graph`; else a new one (not added to the cache).
boost::shared_ptr<scene_lines_manager_t>
getConstructionGUIManager(boost::shared_ptr<ky::UnitsManager> unitsManager,
                          const std::vector<boost::shared_ptr<scene_lines_manager_t>>& cache,
                          const boost::shared_ptr<ky::geometry::lines_graph_t>& graph);

/// Returns the refreshes the installed callbacks raise; the caller runs them on the GUI
/// thread (after a task ends, before drawing).
boost::shared_ptr<SceneUpdates>
buildSceneGUIManagers(const boost::shared_ptr<ProjectData>& project,
                      const boost::shared_ptr<ky::UnitsManager>& unitsManager,
                      const boost::shared_ptr<ReportTagFactory>& reportTagFactory,
                      construction_managers_t& constructionManagers,
                      elements_managers_t& elementsManagers, areas_managers_t& areasManagers,
                      boundary_managers_t& boundaryManagers, results_managers_t& resultsManagers,
                      label_managers_t& labelManagers, box_managers_t& boxDimensionManagers,
                      bool startAfresh);

} // namespace Termivo
