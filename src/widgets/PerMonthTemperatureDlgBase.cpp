/*
 * Builds the temperature window, which offers an import button besides the month grid, the copy
 * button and the OK / Cancel row. Once the controls exist and the window is fitted, the
 * constructor connects four events to virtual handlers, and the destructor disconnects them. The
 * handlers here only skip their events; a derived dialog overrides them to fill, copy, import and
 * check the table.
 */
#include "widgets/PerMonthTemperatureDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/sizer.h>

namespace ZavokInteractiveWidgets
{

PerMonthTemperatureDlgBase::PerMonthTemperatureDlgBase(wxWindow* parent, wxWindowID id,
                                                       const wxString& title,
                                                       const wxPoint& position, const wxSize& size,
                                                       long style)
    : wxDialog(parent, id, title, position, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_valuesGrid = layout::makeMonthGrid(this, _("Temperature"));
    top->Add(m_valuesGrid, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_copyAllButton =
        new wxButton(this, wxID_ANY, _("Copy All"), wxDefaultPosition, wxDefaultSize, 0);
    // Without a side flag such as wxALL the border of 5 adds no space here; the gaps come from the
    // spacers.
    top->Add(m_copyAllButton, 0, wxALIGN_CENTER_HORIZONTAL, 5);
    m_importButton = new wxButton(this, wxID_ANY, _("Import from climatic zone"), wxDefaultPosition,
                                  wxDefaultSize, 0);
    top->Add(m_importButton, 0, wxALIGN_CENTER, 5);
    top->Add(0, 20, 0, wxEXPAND, 5);
    // Sets the OK and Cancel pointers; connectEvents() below needs the OK button.
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    top->Add(m_dialogButtons, 0, wxALIGN_CENTER, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);

    // Fitted; where it appears is left to the caller.
    SetSizer(top);
    Layout();
    Fit();

    // Last, because the buttons must exist. The init event arrives when the dialog is shown, after
    // the derived constructor has finished, so the override gets it.
    connectEvents(true);
}

PerMonthTemperatureDlgBase::~PerMonthTemperatureDlgBase()
{
    connectEvents(false);
}

// The method pointers name virtual methods, so a bound event reaches the derived override.
// Unbinding must use the same pointers and object to find the binding.
void PerMonthTemperatureDlgBase::connectEvents(bool bind)
{
    using Self = PerMonthTemperatureDlgBase;
    layout::connect(bind, this, wxEVT_INIT_DIALOG, &Self::OnInitDialog, this);
    layout::connect(bind, m_copyAllButton, wxEVT_BUTTON, &Self::OnCopyAllButtonClick, this);
    layout::connect(bind, m_importButton, wxEVT_BUTTON, &Self::OnImportButtonClick, this);
    layout::connect(bind, m_okButton, wxEVT_BUTTON, &Self::OnOKButtonClick, this);
}

void PerMonthTemperatureDlgBase::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
}

void PerMonthTemperatureDlgBase::OnCopyAllButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

void PerMonthTemperatureDlgBase::OnImportButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

// An override that does not skip keeps the dialog open, since the default OK handling then never
// sees the click.
void PerMonthTemperatureDlgBase::OnOKButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
