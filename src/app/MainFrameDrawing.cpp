// Drawing commands of the main window: keys, transformations, hints, elements groups.

#include "app/MainFrame.h"

namespace Termivo
{

void MainFrame::OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
}

void MainFrame::OnTransform(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnFlowHintTopToBottom(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnFlowHintBottomToTop(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnFlowHintRightToLeft(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnFlowHintLeftToRight(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnCavityFlowHorizontal(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnCavityFlowUpwards(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnCavityFlowDownwards(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnAutoAdiabatic(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnGroupChoice(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnAddElementsGroup(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnRemoveElementsGroup(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnNewSectionElement(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnRemoveSectionElement(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnMoveSectionElement(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnModifySectionElement(wxCommandEvent& event)
{
    event.Skip();
}

bool MainFrame::editSectionElement(parameter_map_t& /*element*/)
{
    return false;
}

void MainFrame::syncAreaHighlight() {}

void MainFrame::onToolButtonClicked(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::highlightButton(bool /*active*/, wxBitmapButton* /*button*/) {}

void MainFrame::selectFlowHintButton(wxBitmapButton* /*button*/) {}

void MainFrame::selectCavityFlowButton(wxBitmapButton* /*button*/) {}

void MainFrame::clearSectionElementButtons() {}

void MainFrame::transformProject(const parameter_map_t& /*transformation*/) {}

void MainFrame::setFlowDirectionHint(int /*hint*/) {}

} // namespace Termivo
