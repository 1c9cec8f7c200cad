// Tool and view commands of the main window: viewport, 3-D, pick tolerance, ruler, zoom, undo,
// the tool windows, the used-materials, used-boundaries and λeq dialogs, sampling, the
// box-dimensions lock and the Stop button.

#include "app/MainFrame.h"

#include "app/LabelToolFrame.h"
#include "app/ShellDialogs.h"
#include "app/ViewsFrame.h"
#include "bridges/ZavokBoundaryBridge.h"
#include "bridges/ZavokConstructionMaterialsBridge.h"
#include "bridges/ZavokGraph2DClosedPathsBridge.h"
#include "bridges/ZavokGraph2DPrimitivesBridge.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "results/SimulationResultGUIManager.h"
#include "scripting/TaskManager.h"
#include "scriptui/PythonConsoleFrame.h"
#include "scriptui/ScriptEditorMainFrame.h"
#include "views/GLCanvas.h"
#include "widgets/ResultsNote.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>

namespace Termivo
{

// Named after the file: the batched builds join the files of a folder into one unit.
namespace main_frame_tools
{

/// The colour of the active member of a button group and of the locked box dimensions.
const wxColour& activeButtonColour()
{
    static const wxColour colour(255, 150, 150);
    return colour;
}

} // namespace main_frame_tools

void MainFrame::OnMouseWheel(wxMouseEvent& event)
{
    if (!canvas)
    {
        event.Skip();
        return;
    }
    // The event may come from the frame or from a child it reached; screen coordinates make
    // the test independent of where the canvas sits in the window tree.
    wxWindow* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    const wxPoint screen =
        source ? source->ClientToScreen(event.GetPosition()) : ClientToScreen(event.GetPosition());
    if (canvas->GetClientRect().Contains(canvas->ScreenToClient(screen)))
    {
        // The following wheel events go to the canvas itself.
        canvas->SetFocus();
        return;
    }
    event.Skip();
}

void MainFrame::OnMaximizeViewport(wxCommandEvent& event)
{
    setViewportMaximized(m_splitter->IsSplit());
    event.Skip();
}

bool MainFrame::isViewportMaximized() const
{
    return !m_splitter->IsSplit();
}

void MainFrame::setViewportMaximized(bool maximized)
{
    if (maximized == isViewportMaximized())
        return; // no layout, no flicker
    freezeDisplay(true);
    if (maximized)
        m_splitter->Unsplit(m_sidePanel);
    else
    {
        m_splitter->SplitVertically(m_sidePanel, m_viewPanel);
        m_splitter->SetSashPosition(m_sidePanelWidth, true);
    }
    Layout();
    thawDisplay(true);
}

void MainFrame::OnToggle3DView(wxCommandEvent& event)
{
    if (canvas)
    {
        canvas->resetCamera(m_toolBar->GetToolState(ID_TOGGLE_3D_VIEW), true);
        refreshCanvas();
    }
    event.Skip();
}

void MainFrame::OnSelectionThresholdSmall(wxCommandEvent& event)
{
    if (canvas)
    {
        canvas->pointSize = 4.0;
        refreshCanvas();
    }
    event.Skip();
}

void MainFrame::OnSelectionThresholdLarge(wxCommandEvent& event)
{
    if (canvas)
    {
        canvas->pointSize = 8.0;
        refreshCanvas();
    }
    event.Skip();
}

void MainFrame::OnRulerTool(wxCommandEvent& event)
{
    const bool on = m_toolBar->GetToolState(ID_RULER_TOOL);
    // Ends the gesture of any other tool; it also unchecks the ruler tool.
    resetInteraction();
    if (canvas)
    {
        canvas->setRulerMode(on);
        canvas->SetCursor(on ? rulerCursor : normalCursor);
    }
    if (on)
        m_toolBar->ToggleTool(ID_RULER_TOOL, true);
    event.Skip();
}

void MainFrame::OnUndo(wxCommandEvent& /*event*/)
{
    switch (m_notebook->GetSelection())
    {
    case PageLines:
        if (linesBridge)
            linesBridge->undo();
        break;
    case PageElements:
        if (elementsBridge)
            elementsBridge->undo();
        break;
    case PageAreas:
        if (materialsBridge)
            materialsBridge->undo();
        break;
    case PageBoundary:
        if (boundaryBridge)
            boundaryBridge->undo();
        break;
    default:
        break;
    }
    refreshCanvas();
}

void MainFrame::OnRedo(wxCommandEvent& /*event*/)
{
    switch (m_notebook->GetSelection())
    {
    case PageLines:
        if (linesBridge)
            linesBridge->redo();
        break;
    case PageElements:
        if (elementsBridge)
            elementsBridge->redo();
        break;
    case PageAreas:
        if (materialsBridge)
            materialsBridge->redo();
        break;
    case PageBoundary:
        if (boundaryBridge)
            boundaryBridge->redo();
        break;
    default:
        break;
    }
    refreshCanvas();
}

void MainFrame::OnZoomIn(wxCommandEvent& /*event*/)
{
    if (canvas)
        canvas->zoomIn();
}

void MainFrame::OnZoomOut(wxCommandEvent& /*event*/)
{
    if (canvas)
        canvas->zoomOut();
}

void MainFrame::OnZoomRectangle(wxCommandEvent& /*event*/)
{
    if (!canvas)
        return;
    canvas->startZoomRect();
    canvas->SetCursor(zoomRectCursor);
}

void MainFrame::OnZoomExtent(wxCommandEvent& /*event*/)
{
    if (canvas)
        canvas->zoomToExtent(false, 1.0);
}

void MainFrame::OnUsedMaterials(wxCommandEvent& event)
{
    event.Skip();
    if (!project || !project->getValidatorGraph())
        return;
    const auto node =
        project->getValidatorGraph()->getUsedMaterialsValidator(currentGroup, currentFill);
    if (!node)
        return;
    node->validate();
    ZavokInteractiveWidgets::ZavokParamsDlg dialog(
        this, node->getDescriptors(), node->getParameterMap(),
        ZavokInteractiveWidgets::ControlsStyle(), programFolder, unitsManager);
    dialog.SetTitle(_("Used Materials"));
    dialog.ShowModal();
}

void MainFrame::OnUsedBoundaries(wxCommandEvent& event)
{
    if (boundaryBridge)
        boundaryBridge->showUsedBoundaries();
    event.Skip();
}

void MainFrame::OnLambdaEq(wxCommandEvent& event)
{
    event.Skip();
    const parameter_map_t* simulation =
        ky::findParameterMap("simulation_1", m_resultsParamsPanel->getValues());
    if (!simulation)
        return;
    double u = 0.0;
    if (!ky::getDoubleParameter("u", *simulation, u))
    {
        // The panel keeps what its descriptors name; the transmittance that the results
        // script adds has none, so it is read from the run's own results.
        const auto graph = project ? project->getValidatorGraph() : nullptr;
        const auto simulator = graph ? graph->getSimulatorValidator() : nullptr;
        if (simulator)
            if (const parameter_map_t* run =
                    ky::findParameterMap("simulation_1", simulator->getParameterMap()))
                ky::getDoubleParameter("u", *run, u);
    }
    lambdaEqParameters["u"] = u;
    LambdaEqDlg dialog(this, lambdaEqParameters, unitsManager);
    // A transmittance taken from results out of date says so above it.
    ZavokInteractiveWidgets::setResultsNoteSource(&dialog, [this] { return staleResultsNote(); });
    ZavokInteractiveWidgets::showResultsNote(dialog);
    if (dialog.ShowModal() == wxID_OK)
        lambdaEqParameters = dialog.getValues();
}

void MainFrame::OnLabelTool(wxCommandEvent& event)
{
    if (labelToolFrame)
    {
        if (!labelToolFrame->IsShown())
            labelToolFrame->Show();
        labelToolFrame->refresh();
    }
    event.Skip();
}

void MainFrame::OnViews(wxCommandEvent& event)
{
    if (viewsFrame && !viewsFrame->IsShown())
        viewsFrame->Show();
    event.Skip();
}

void MainFrame::OnScriptEditor(wxCommandEvent& event)
{
    if (scriptEditor && !scriptEditor->IsShown())
        scriptEditor->Show();
    event.Skip();
}

void MainFrame::OnPythonConsole(wxCommandEvent& event)
{
    if (pythonConsole && !pythonConsole->IsShown())
        pythonConsole->Show();
    event.Skip();
}

void MainFrame::OnUpdateSimulation(wxCommandEvent& /*event*/)
{
    // The road entering the page takes with the automatic run on, whatever it is set to: with
    // it off, this is how a run starts. The click is consumed.
    if (!project || !taskManager || taskManager->isRunning() ||
        notebook->GetSelection() != PageSimulation)
        return;
    if (enterSimulationPage(true))
        updatePageTools(PageSimulation);
}

void MainFrame::OnSimulationSample(wxCommandEvent& event)
{
    event.Skip();
    if (!canvas)
        return;
    canvas->resetInteraction();
    m_toolBar->ToggleTool(ID_RULER_TOOL, false);
    const int mode = canvas->getViewMode();
    int probe = 0;
    if (mode == GLCanvas::Temperature || mode == GLCanvas::Isotherms)
        probe = ky::heat_conduction_2d::SimulationResultGUIManager::TemperatureProbe;
    else if (mode == GLCanvas::FlowRate)
        probe = ky::heat_conduction_2d::SimulationResultGUIManager::HeatFluxProbe;
    else
        return;
    const auto results = currentResultManager();
    if (!results)
        return;
    results->setMode(probe);
    canvas->SetFocus();
    canvas->SetCursor(eyeDropperCursor);
}

void MainFrame::colourBoxLockButton()
{
    const bool generated = project && project->getGenerateBoxDimensions();
    m_boxLockButton->SetBackgroundColour(generated ? wxNullColour
                                                   : main_frame_tools::activeButtonColour());
    m_boxLockButton->Refresh();
}

void MainFrame::OnBoxDimensionsLock(wxCommandEvent& event)
{
    if (project)
    {
        project->setGenerateBoxDimensions(!project->getGenerateBoxDimensions());
        project->setModified();
        m_boxLockCheck->SetValue(!project->getGenerateBoxDimensions());
    }
    colourBoxLockButton();
    event.Skip();
}

void MainFrame::OnBoxDimensionsLockCheck(wxCommandEvent& event)
{
    // Checked means locked: the box dimensions are then not generated.
    if (project)
    {
        project->setGenerateBoxDimensions(!m_boxLockCheck->GetValue());
        project->setModified();
    }
    colourBoxLockButton();
    event.Skip();
}

void MainFrame::OnStop(wxCommandEvent& event)
{
    if (taskManager)
        taskManager->stopAll();
    event.Skip();
}

void MainFrame::OnStopUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(taskManager && taskManager->isStoppable() && !interfaceReenableDeferred);
}

void MainFrame::highlightButton(bool active, wxBitmapButton* button)
{
    if (!button)
        return;
    button->SetBackgroundColour(active ? main_frame_tools::activeButtonColour() : wxNullColour);
    // The active member of a group cannot be clicked again; the others stay usable.
    button->Enable(!active);
    button->Refresh();
}

} // namespace Termivo
