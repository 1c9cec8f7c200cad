// The main window's core: construction, the notebook pipeline, task and canvas events and the
// interface rebuild for a project.

#include "app/MainFrame.h"

#include <wx/bookctrl.h>
#include <wx/intl.h>

namespace Termivo
{

MainFrame::MainFrame(wxWindow* parent, boost::shared_ptr<ProjectData> project_,
                     boost::shared_ptr<parameter_map_t> settings_,
                     boost::shared_ptr<ky::UnitsManager> unitsManager_,
                     const climatic_data_t& climaticData_, const std::wstring& programFolder_,
                     const std::wstring& userDataFolder_, const std::wstring& /*startFile*/)
    : MainFrameBase(parent, wxID_ANY, _("Termivo")), project(project_), settings(settings_),
      unitsManager(unitsManager_), climaticData(climaticData_), programFolder(programFolder_),
      userDataFolder(userDataFolder_)
{
}

MainFrame::~MainFrame() = default;

boost::shared_ptr<scene_lines_manager_t> MainFrame::currentLinesManager()
{
    return {};
}

boost::shared_ptr<scene_elements_manager_t> MainFrame::currentElementsGroupManager()
{
    return {};
}

boost::shared_ptr<scene_areas_manager_t> MainFrame::currentAreasManager()
{
    return {};
}

boost::shared_ptr<scene_boundary_manager_t> MainFrame::currentBoundaryManager()
{
    return {};
}

boost::shared_ptr<ky::heat_conduction_2d::SimulationResultGUIManager>
MainFrame::currentResultManager()
{
    return {};
}

boost::shared_ptr<LabelGUIManager> MainFrame::currentLabelManager()
{
    return {};
}

boost::shared_ptr<BoxDimensionGUIManager> MainFrame::currentBoxDimensionManager()
{
    return {};
}

void MainFrame::freezeDisplay(bool /*frameOnly*/) {}

void MainFrame::thawDisplay(bool /*frameOnly*/) {}

void MainFrame::refitPages() {}

void MainFrame::resetInteraction() {}

void MainFrame::refreshPageControls() {}

void MainFrame::rebuildReportTags() {}

void MainFrame::refreshCanvas() {}

void MainFrame::OnNotebookPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
}

void MainFrame::OnNotebookPageChanging(wxBookCtrlEvent& event)
{
    event.Skip();
}

void MainFrame::runPageStep(int /*page*/) {}

void MainFrame::onStageFinished(SimulatorEvent& /*event*/, int /*pageOnFailure*/,
                                int /*viewModeOnSuccess*/)
{
}

void MainFrame::enableInterface(int /*options*/) {}

void MainFrame::onSimulatorEvent(SimulatorEvent& /*event*/) {}

void MainFrame::onSimulationFinished(SimulatorEvent& /*event*/) {}

void MainFrame::rebuildForProject(bool /*resetSelection*/) {}

void MainFrame::attachStagePanels(int /*group*/, int /*fill*/, int /*variant*/) {}

void MainFrame::attachParameterPanel(ZavokInteractiveWidgets::ZavokParamsPanel* /*panel*/,
                                     boost::shared_ptr<ky::ParameterMapAlgorithmValidator> /*node*/)
{
}

void MainFrame::attachLabelSettings() {}

void MainFrame::invalidateAllLabels() {}

void MainFrame::reloadScriptEditor() {}

void MainFrame::fillUsedMaterials(std::vector<ky::heat_conduction_2d::Material>& /*materials*/) {}

void MainFrame::onCanvasLabelsChanged(const parameter_map_t& /*labels*/) {}

ScriptEditor::ScriptEditorMainFrame* MainFrame::getScriptEditor() const
{
    return nullptr;
}

void MainFrame::getOpenScriptText(const std::string& /*scriptName*/, std::string& /*text*/) {}

bool MainFrame::openReport(const std::wstring& /*templatePath*/)
{
    return false;
}

void MainFrame::synchronizeClimaticLocation() {}

wxEvtHandler* MainFrame::taskEventHandler()
{
    return this;
}

void MainFrame::waitForTasks() {}

bool MainFrame::taskSucceeded(int /*taskId*/)
{
    return false;
}

bool MainFrame::isVerbose()
{
    return false;
}

void MainFrame::setVerbose(bool /*verbose*/) {}

void MainFrame::setSimulationRequest(bool /*request*/) {}

int MainFrame::currentPage()
{
    return 0;
}

void MainFrame::selectPageSilently(int /*page*/) {}

void MainFrame::handlePageChanged(int /*page*/) {}

void MainFrame::closeReportWindow() {}

bool MainFrame::saveReport(const std::wstring& /*path*/)
{
    return false;
}

parameter_map_t MainFrame::simulationResults()
{
    return {};
}

double MainFrame::temperatureAt(double /*x*/, double /*y*/)
{
    return 0.0;
}

void MainFrame::closeApplication(int /*code*/) {}

void MainFrame::addSectionElement(const ky::math::vec2<double>& /*first*/,
                                  const ky::math::vec2<double>& /*second*/, double /*lengthOffset*/,
                                  double /*width*/, double /*widthOffset*/,
                                  const parameter_map_t& /*parameters*/)
{
}

ParameterVector MainFrame::sectionElementDescriptors()
{
    return {};
}

parameter_map_t MainFrame::elementsGroupParameters()
{
    return {};
}

void MainFrame::setElementsGroupParameters(const parameter_map_t& /*parameters*/) {}

bool MainFrame::assignBoundaryAt(double /*x*/, double /*y*/, double /*tolerance*/, int /*index*/,
                                 bool /*undo*/)
{
    return false;
}

bool MainFrame::expandBoundaries(bool /*undo*/)
{
    return false;
}

int MainFrame::boundaryCount()
{
    return 0;
}

bool MainFrame::boundary(int /*id*/, parameter_map_t& /*out*/)
{
    return false;
}

void MainFrame::setBoundary(int /*id*/, const parameter_map_t& /*parameters*/) {}

void MainFrame::assignMaterial(const parameter_map_t& /*parameters*/) {}

std::vector<ky::math::vec2<double>> MainFrame::adiabaticOutlineMidpoints()
{
    return {};
}

bool MainFrame::removeLineAt(double /*x*/, double /*y*/, double /*tolerance*/, bool /*undo*/)
{
    return false;
}

} // namespace Termivo
