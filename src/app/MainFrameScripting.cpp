// What batch scripts and the console do to the main window (the ScriptableFrame operations of
// the frame core) and the task owner's side of the task manager.

#include "app/MainFrame.h"

#include "app/ZavokSoftware1App.h"
#include "bridges/ZavokBoundaryBridge.h"
#include "bridges/ZavokConstructionMaterialsBridge.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"
#include "project/ProjectData.h"
#include "reports/RichTextReportFrame.h"
#include "scripting/PythonMainFrameType.h"
#include "scripting/SimulationContext.h"
#include "scripting/TaskManager.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/notebook.h>

#include <stdexcept>

namespace Termivo
{

wxEvtHandler* MainFrame::taskEventHandler()
{
    return this;
}

void MainFrame::waitForTasks()
{
    if (!taskManager)
        return;
    // The tasks' events wait in the frame's queue, which the application serves.
    const auto dispatch = []
    {
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
    };
    ++scriptWaitDepth;
    taskManager->waitAllYielding(dispatch);
    // A task that ended before the wait began left its finished event queued: the wait
    // returns without serving it, and the caller must see that task's outcome.
    dispatch();
    // Handling a finished event may start the pending task.
    while (taskManager->isRunning())
    {
        taskManager->waitAllYielding(dispatch);
        dispatch();
    }
    --scriptWaitDepth;
}

bool MainFrame::taskSucceeded(int taskId)
{
    const auto found = finishedTasks.find(taskId);
    return found != finishedTasks.end() && found->second;
}

bool MainFrame::isVerbose()
{
    return verbose;
}

void MainFrame::setVerbose(bool value)
{
    verbose = value;
}

void MainFrame::setSimulationRequest(bool request)
{
    simulationRequested = request;
}

int MainFrame::currentPage()
{
    return notebook->GetSelection();
}

void MainFrame::selectPageSilently(int page)
{
    if (page >= 0 && page < static_cast<int>(notebook->GetPageCount()))
        notebook->ChangeSelection(page);
}

void MainFrame::handlePageChanged(int page)
{
    postPageChanged(page);
}

void MainFrame::closeReportWindow()
{
    if (reportFrame && reportFrame->IsShown())
        reportFrame->Close(false);
}

bool MainFrame::saveReport(const std::wstring& path)
{
    return reportFrame && reportFrame->saveReport(path);
}

parameter_map_t MainFrame::simulationResults()
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    const auto simulator = graph ? graph->getSimulatorValidator() : nullptr;
    return simulator ? simulator->getParameterMap() : parameter_map_t();
}

double MainFrame::temperatureAt(double x, double y)
{
    const auto context = project ? project->getSimulationContext() : nullptr;
    const auto simulator = context ? context->getSimulator() : nullptr;
    if (!simulator)
        throw std::runtime_error("no simulation");
    return simulator->sampleTemperature(x, y);
}

void MainFrame::closeApplication(int code)
{
    if (auto* app = dynamic_cast<ZavokInteractiveWidgets::ZavokSoftware1App*>(wxTheApp))
        app->setExitCode(code);
    // The script that asked is still on the stack: it must not reach the frame again. The
    // frame itself goes when the event loop is idle, after the script has returned.
    PyMainFrame::detachAll();
    Close(true);
}

// ---- elements ----------------------------------------------------------------------------------

void MainFrame::addSectionElement(const ky::math::vec2<double>& first,
                                  const ky::math::vec2<double>& second, double lengthOffset,
                                  double width, double widthOffset,
                                  const parameter_map_t& parameters)
{
    const auto elements = currentElementsGroupManager();
    if (!elements)
        throw std::runtime_error("no elements group");
    if (!elements->addSectionElement(first, second, lengthOffset, width, widthOffset, parameters))
        throw std::runtime_error("the section element cannot be placed");
    refreshCanvas();
}

ParameterVector MainFrame::sectionElementDescriptors()
{
    return ky::heat_conduction_2d::sectionElementsDescriptor();
}

namespace
{

boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator>
scriptingElementsNode(const boost::shared_ptr<ProjectData>& project, int group, int elementsGroup)
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!graph || group < 0 || group >= graph->getGroupCount() || elementsGroup < 0 ||
        elementsGroup >= graph->getElementsGroupCount(group))
        return {};
    return graph->getElementsGroupValidator(group, elementsGroup);
}

} // namespace

parameter_map_t MainFrame::elementsGroupParameters()
{
    const auto node = scriptingElementsNode(project, currentGroup, currentElementsGroup);
    if (!node || !node->graph)
        throw std::runtime_error("no elements group");
    return *node->graph->parameterMap;
}

void MainFrame::setElementsGroupParameters(const parameter_map_t& parameters)
{
    const auto node = scriptingElementsNode(project, currentGroup, currentElementsGroup);
    if (!node || !node->graph)
        throw std::runtime_error("no elements group");
    *node->graph->parameterMap = parameters;
    node->invalidate();
    m_elementsParamsPanel->attachValues(node->graph->parameterMap);
    if (const auto elements = currentElementsGroupManager())
        elements->notifyChange();
    refreshCanvas();
}

// ---- boundaries and materials ------------------------------------------------------------------

bool MainFrame::assignBoundaryAt(double x, double y, double tolerance, int index, bool undo)
{
    const auto boundary = currentBoundaryManager();
    if (!boundary)
        return false;
    const bool done =
        boundary->assignBoundaryAt(ky::math::vec2<double>(x, y), tolerance, index, undo);
    refreshCanvas();
    return done;
}

bool MainFrame::expandBoundaries(bool undo)
{
    const auto boundary = currentBoundaryManager();
    if (!boundary)
        return false;
    const bool done = boundary->expandBoundaries(undo);
    refreshCanvas();
    return done;
}

int MainFrame::boundaryCount()
{
    const auto boundary = currentBoundaryManager();
    return boundary ? boundary->getBoundaryCount() : 0;
}

bool MainFrame::boundary(int id, parameter_map_t& out)
{
    const auto manager = currentBoundaryManager();
    if (!manager)
        return false;
    const parameter_map_t map = manager->getBoundary(id);
    if (map.empty())
        return false;
    out = map;
    return true;
}

void MainFrame::setBoundary(int id, const parameter_map_t& parameters)
{
    const auto manager = currentBoundaryManager();
    if (!manager || manager->getBoundary(id).empty())
        throw std::runtime_error("no such boundary");
    // The edited boundary becomes the selected one, in the list and for the next assignment,
    // so the page never shows its values under another boundary's name.
    manager->currentBoundary = id;
    manager->setBoundary(id, parameters);
    // As the panel's edit does: the boundary's stage and what follows it run again.
    manager->notifyChange();
    project->setModified();
    if (boundaryBridge)
        boundaryBridge->refreshBoundaryNames(id);
    m_boundaryPanel->setBoundary(manager->getBoundary(id), id);
    refreshCanvas();
}

void MainFrame::assignMaterial(const parameter_map_t& parameters)
{
    if (!materialsBridge)
        return;
    materialsBridge->assignMaterial(parameters);
    refreshCanvas();
}

std::vector<ky::math::vec2<double>> MainFrame::adiabaticOutlineMidpoints()
{
    std::vector<ky::math::vec2<double>> points;
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!graph || currentGroup >= graph->getGroupCount() ||
        currentFill >= graph->getPslgFillCount(currentGroup))
        return points;
    const auto node = graph->getAreasValidator(currentGroup, currentFill);
    const auto areas =
        node ? boost::dynamic_pointer_cast<ky::heat_conduction_2d::areas_graph_t>(node->graph)
             : nullptr;
    if (!areas)
        return points;
    for (const auto* arch : areas->arches)
    {
        const auto* adjacency = areas->adjacencyOf(arch);
        if (!adjacency || adjacency->pairs.size() != 1)
            continue;
        const auto* cycle = adjacency->pairs.front().first;
        if (cycle && cycle->type == ky::heat_conduction_2d::Material::adiabatic)
            points.push_back((arch->v1 + arch->v2) * 0.5);
    }
    return points;
}

bool MainFrame::removeLineAt(double x, double y, double tolerance, bool undo)
{
    const auto lines = currentLinesManager();
    if (!lines)
        return false;
    const bool done = lines->removeArchAt(ky::math::vec2<double>(x, y), tolerance, undo);
    refreshCanvas();
    return done;
}

} // namespace Termivo
