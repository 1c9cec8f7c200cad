// Tool and view commands of the main window.

#include "app/MainFrame.h"

namespace Termivo
{

void MainFrame::OnMouseWheel(wxMouseEvent& event)
{
    event.Skip();
}

void MainFrame::OnMaximizeViewport(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnToggle3DView(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnSelectionThresholdSmall(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnSelectionThresholdLarge(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnRulerTool(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnUndo(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnRedo(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnZoomIn(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnZoomOut(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnZoomRectangle(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnZoomExtent(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnUsedMaterials(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnUsedBoundaries(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnLambdaEq(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnLabelTool(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnViews(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnScriptEditor(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnPythonConsole(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnUpdateSimulation(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnSimulationSample(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnBoxDimensionsLock(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnBoxDimensionsLockCheck(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnStop(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnStopUpdateUI(wxUpdateUIEvent& event)
{
    event.Skip();
}

bool MainFrame::isViewportMaximized() const
{
    return false;
}

void MainFrame::setViewportMaximized(bool /*maximized*/) {}

} // namespace Termivo
