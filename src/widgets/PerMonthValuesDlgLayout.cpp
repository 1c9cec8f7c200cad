/*
 * Builds one window layout for two kinds of monthly table and, at the end, the two thin bases that
 * differ just in their column label. The layout constructor creates the grid, copy button and OK /
 * Cancel row, fits the window and connects the events to virtual handlers; the destructor
 * disconnects them. Derived dialogs override the handlers, which by default pass the events on.
 */
#include "widgets/PerMonthValuesDlgLayout.h"
#include "widgets/PerMonthFlowRateDlgBase.h"
#include "widgets/PerMonthHumidityDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>

namespace ZavokInteractiveWidgets
{

// The label is a parameter because the grid is built here, before any derived constructor body
// could supply it.
PerMonthValuesDlgLayout::PerMonthValuesDlgLayout(wxWindow* parent, wxWindowID id,
                                                 const wxString& title, const wxPoint& position,
                                                 const wxSize& size, long style,
                                                 const wxString& columnLabel)
    : wxDialog(parent, id, title, position, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_valuesGrid = layout::makeMonthGrid(this, columnLabel);
    top->Add(m_valuesGrid, 0, wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_copyAllButton =
        new wxButton(this, wxID_ANY, _("Copy All"), wxDefaultPosition, wxDefaultSize, 0);
    top->Add(m_copyAllButton, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    // Both button pointers are set by this call, so connectEvents() must stay after it.
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    // Proportion 1 gives this row any spare height, while the grid and the copy button keep
    // theirs.
    top->Add(m_dialogButtons, 1, wxALIGN_CENTER, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);

    // Fitted; where it appears is left to the caller.
    SetSizer(top);
    // The sizer must be set before these calls, as both work from it; the fitted size replaces the
    // one passed in.
    Layout();
    Fit();

    connectEvents(true);
}

PerMonthValuesDlgLayout::~PerMonthValuesDlgLayout()
{
    connectEvents(false);
}

// Called with true at the end of construction and false in the destructor, so both sides work
// through the same bindings.
void PerMonthValuesDlgLayout::connectEvents(bool bind)
{
    using Self = PerMonthValuesDlgLayout;
    layout::connect(bind, this, wxEVT_INIT_DIALOG, &Self::OnInitDialog, this);
    layout::connect(bind, m_copyAllButton, wxEVT_BUTTON, &Self::OnCopyAllButtonClick, this);
    layout::connect(bind, m_okButton, wxEVT_BUTTON, &Self::OnOKButtonClick, this);
}

void PerMonthValuesDlgLayout::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
}

void PerMonthValuesDlgLayout::OnCopyAllButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

// Closing depends on this skip: an override that finds a bad number withholds it and the dialog
// stays open.
void PerMonthValuesDlgLayout::OnOKButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

// The label has no unit yet; the derived dialog appends it in brackets once it knows the units
// manager.
PerMonthFlowRateDlgBase::PerMonthFlowRateDlgBase(wxWindow* parent, wxWindowID id,
                                                 const wxString& title, const wxPoint& position,
                                                 const wxSize& size, long style)
    : PerMonthValuesDlgLayout(parent, id, title, position, size, style, _("Flow rate"))
{
}

// The unit is part of this label because humidity is shown in percent whatever the unit settings
// are.
PerMonthHumidityDlgBase::PerMonthHumidityDlgBase(wxWindow* parent, wxWindowID id,
                                                 const wxString& title, const wxPoint& position,
                                                 const wxSize& size, long style)
    : PerMonthValuesDlgLayout(parent, id, title, position, size, style, _("Humidity (%)"))
{
}

} // namespace ZavokInteractiveWidgets
