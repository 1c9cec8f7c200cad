// Result choices, result tools and the result display controls of the main window.

#include "app/MainFrame.h"

namespace Termivo
{

void MainFrame::OnShowAreasList(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnShowFlowBoundaryAnalysis(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnShowCondensationBoundaryAnalysis(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnShowLFactors(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnShowGFactors(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnShowGlaser(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnGradientAlphaScroll(wxScrollEvent& event)
{
    event.Skip();
}

void MainFrame::OnGradientAlphaLess(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnGradientAlphaEqual(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnGradientAlphaMore(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnCurrentSimulationChoice(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnVisualizationChoice(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnRenderingDefault(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnTimeKillFocus(wxFocusEvent& event)
{
    event.Skip();
}

void MainFrame::OnTimeTextEnter(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnTimeScroll(wxScrollEvent& event)
{
    event.Skip();
}

void MainFrame::OnTimeScrollThumbRelease(wxScrollEvent& event)
{
    event.Skip();
}

void MainFrame::OnTimeScrollThumbTrack(wxScrollEvent& event)
{
    event.Skip();
}

void MainFrame::updatePageTools(int /*page*/) {}

void MainFrame::selectSimulation(int /*index*/) {}

void MainFrame::onViewApplied(const View& /*view*/) {}

double MainFrame::sliderToTime(int /*position*/, int& /*step*/)
{
    return 0.0;
}

int MainFrame::timeToSlider(double /*time*/, int& /*step*/)
{
    return 0;
}

void MainFrame::updateAlphaControls() {}

void MainFrame::updateAlphaLabel() {}

void MainFrame::updateColorScaleLegend() {}

void MainFrame::updateTimeControls(int /*step*/) {}

double MainFrame::timeUnitFactor(double /*span*/, std::wstring* /*unit*/)
{
    return 0.0;
}

void MainFrame::formatTime(double /*time*/, double /*span*/, std::wstring& /*text*/) {}

void MainFrame::onParameterPanelChanged(
    ZavokInteractiveWidgets::ZavokParamsPanel* /*panel*/,
    boost::shared_ptr<ky::ParameterMapAlgorithmValidator> /*node*/)
{
}

} // namespace Termivo
