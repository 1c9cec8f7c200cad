#pragma once
// The main window as batch scripts and the console drive it: one operation per thing the
// script type "MainFrame" does to the window, its pages and the editing managers behind them.
// The main frame implements it; the scripting code sees nothing else of the window.
//
// Every operation runs on the GUI thread, called by PyMainFrame with the interpreter lock held,
// except waitForTasks, which is called with the lock released. An operation may throw
// std::exception for a request it cannot carry out (the script then gets False).

#include "core/ParameterMap.h"
#include "core/Vec.h"

#include <string>
#include <vector>

namespace Termivo
{

class ScriptableFrame
{
public:
    /// Notebook pages by index.
    enum Page
    {
        PageLines = 0,
        PageElements = 1,
        PageAreas = 2,
        PageBoundary = 3,
        PageSimulation = 4
    };

    /// Task ids whose outcome taskSucceeded reports.
    enum TaskId
    {
        TaskLoad = 0,
        TaskSimulation = 7,
        TaskMerge = 8
    };

    virtual ~ScriptableFrame() = default;

    // -- tasks and interface ------------------------------------------------------------------

    /// Joins every running task of the frame's task manager while serving the GUI thread's
    /// events (TaskManager::waitAllYielding), finished events included. Called without the
    /// interpreter lock: tasks may run Python meanwhile. The events it serves must not destroy
    /// the frame (a close request has to wait until the script ends); a handler that closes
    /// it calls PyMainFrame::detachAll first.
    virtual void waitForTasks() = 0;
    /// The success flag of the last finished event of `taskId` handled since such a task was
    /// last started; false when none has finished since.
    virtual bool taskSucceeded(int taskId) = 0;
    /// Bit 0 enables (set) or disables (clear); bit 2 is the script lock.
    virtual void enableInterface(int options) = 0;
    /// A script (a file or a typed line) starts, and has ended: what it changes only for its
    /// own run (the settings a load takes from a project without asking) holds until then.
    virtual void scriptStarted() = 0;
    virtual void scriptEnded() = 0;
    /// Message boxes after operations only while set.
    virtual bool isVerbose() = 0;
    virtual void setVerbose(bool verbose) = 0;
    /// Makes the page-changed handler run the simulation stage.
    virtual void setSimulationRequest(bool request) = 0;

    // -- pages ----------------------------------------------------------------------------------

    virtual int currentPage() = 0;
    /// Selects `page` without a page-changed event.
    virtual void selectPageSilently(int page) = 0;
    /// Runs the page-changed handler as for a change to `page` from no page (which starts the
    /// page's processing step).
    virtual void handlePageChanged(int page) = 0;
    /// Starts the processing step of `page` (1 to 4) as a task.
    virtual void runPageStep(int page) = 0;

    // -- report window --------------------------------------------------------------------------

    /// When the report window is shown, asks it to close (it may refuse).
    virtual void closeReportWindow() = 0;
    /// Opens the report from a template (empty: an empty report); false when the window is
    /// shown already or the template cannot be loaded.
    virtual bool openReport(const std::wstring& templatePath) = 0;
    virtual bool saveReport(const std::wstring& path) = 0;

    // -- project --------------------------------------------------------------------------------

    virtual void clearProject() = 0;
    /// Starts loading `path` as a task (TaskLoad); `allowScripts` lets the loaded project's
    /// own simulation scripts run. False when the load could not be started.
    virtual bool loadProject(const std::wstring& path, bool allowScripts) = 0;
    /// Writes the project file now (options: bit 0 update the graph first, bit 1 text
    /// archive); whether it was written.
    virtual bool saveProject(const std::wstring& path, int options) = 0;
    /// Starts merging the section of `path` as a task (TaskMerge), after joining the running
    /// tasks when `hold` is false. False when it could not be started.
    virtual bool mergeProject(const std::wstring& path, const parameter_map_t& transformation,
                              bool adiabaticOutline, bool hold) = 0;
    /// Applies a map with one entry "transformation" to the current construction group.
    virtual void transformProject(const parameter_map_t& transformation) = 0;
    /// Marks the construction lines of every group stale.
    virtual void invalidateProject() = 0;
    /// The parameter map of the simulation node.
    virtual parameter_map_t simulationResults() = 0;
    /// The temperature of the shown result at (x, y).
    virtual double temperatureAt(double x, double y) = 0;
    virtual void setFlowDirectionHint(int hint) = 0;
    /// Stores the application's exit code and closes the frame with force.
    virtual void closeApplication(int code) = 0;

    // -- elements -------------------------------------------------------------------------------

    /// Adds a section element to the current elements group.
    virtual void addSectionElement(const ky::math::vec2<double>& first,
                                   const ky::math::vec2<double>& second, double lengthOffset,
                                   double width, double widthOffset,
                                   const parameter_map_t& parameters) = 0;
    /// The descriptors of the section-element kinds.
    virtual ParameterVector sectionElementDescriptors() = 0;
    /// The parameter map of the current elements group's graph.
    virtual parameter_map_t elementsGroupParameters() = 0;
    /// Replaces that map and shows it in the "Elements" page's parameter panel.
    virtual void setElementsGroupParameters(const parameter_map_t& parameters) = 0;

    // -- boundaries and materials ---------------------------------------------------------------

    virtual bool assignBoundaryAt(double x, double y, double tolerance, int index, bool undo) = 0;
    virtual bool expandBoundaries(bool undo) = 0;
    virtual int boundaryCount() = 0;
    /// The parameters of the boundary whose "id" is `id`; false when none has it.
    virtual bool boundary(int id, parameter_map_t& out) = 0;
    /// Makes `id` the current boundary, writes its parameters back and shows them in the
    /// boundary panel.
    virtual void setBoundary(int id, const parameter_map_t& parameters) = 0;
    /// Builds a material from `parameters` and assigns it to the selected areas.
    virtual void assignMaterial(const parameter_map_t& parameters) = 0;
    /// Midpoints of the outline arcs of adiabatic areas that border no other area, in the
    /// current group and fill.
    virtual std::vector<ky::math::vec2<double>> adiabaticOutlineMidpoints() = 0;
    /// Removes the construction line within `tolerance` of (x, y); false when none is there.
    virtual bool removeLineAt(double x, double y, double tolerance, bool undo) = 0;
};

} // namespace Termivo
