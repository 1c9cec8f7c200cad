/*
 * Builds the flow-rate window from a month grid, a copy button and the OK / Cancel row, and routes
 * its events to virtual handlers. The constructor creates the controls, fits the window and then
 * connects the events; the destructor disconnects them. The handlers here just pass events on, so
 * the behaviour comes from a derived class.
 */
#include "widgets/PerMonthFlowRateDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>

namespace ZavokInteractiveWidgets
{

PerMonthFlowRateDlgBase::PerMonthFlowRateDlgBase(wxWindow* parent, wxWindowID id,
                                                 const wxString& title, const wxPoint& position,
                                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_valuesGrid = layout::makeMonthGrid(this, _("Flow rate"));
    top->Add(m_valuesGrid, 0, wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_copyAllButton =
        new wxButton(this, wxID_ANY, _("Copy All"), wxDefaultPosition, wxDefaultSize, 0);
    top->Add(m_copyAllButton, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    // Fills in the OK and Cancel pointers, so it has to come before connectEvents(), which uses
    // the OK button.
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    top->Add(m_dialogButtons, 1, wxALIGN_CENTER, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);

    // Fitted; where it appears is left to the caller.
    SetSizer(top);
    // Fit() takes the size from the sizer, so it overrides the size passed by the caller.
    Layout();
    Fit();

    connectEvents(true);
}

PerMonthFlowRateDlgBase::~PerMonthFlowRateDlgBase()
{
    connectEvents(false);
}

// Connecting and disconnecting share one list, so an event added here is also released in the
// destructor.
void PerMonthFlowRateDlgBase::connectEvents(bool bind)
{
    using Self = PerMonthFlowRateDlgBase;
    layout::connect(bind, this, wxEVT_INIT_DIALOG, &Self::OnInitDialog, this);
    layout::connect(bind, m_copyAllButton, wxEVT_BUTTON, &Self::OnCopyAllButtonClick, this);
    layout::connect(bind, m_okButton, wxEVT_BUTTON, &Self::OnOKButtonClick, this);
}

// Skipping leaves the event to the default dialog handling when no override takes it.
void PerMonthFlowRateDlgBase::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
}

void PerMonthFlowRateDlgBase::OnCopyAllButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

void PerMonthFlowRateDlgBase::OnOKButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
