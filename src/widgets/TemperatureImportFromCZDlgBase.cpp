#include "widgets/TemperatureImportFromCZDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

TemperatureImportFromCZDlgBase::TemperatureImportFromCZDlgBase(wxWindow* parent, wxWindowID id,
                                                               const wxString& title,
                                                               const wxPoint& position,
                                                               const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(0, 10, 0, wxEXPAND, 5);

    auto* grid = new wxGridBagSizer(0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_zoneLabel = new wxStaticText(this, wxID_ANY, _("Climatic zone:"));
    m_zoneLabel->Wrap(-1);
    grid->Add(m_zoneLabel, wxGBPosition(0, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    m_zoneText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, -1),
                                wxTE_READONLY);
    grid->Add(m_zoneText, wxGBPosition(0, 1), wxGBSpan(1, 1),
              wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_chooseZoneButton =
        new wxButton(this, wxID_ANY, ">>", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    grid->Add(m_chooseZoneButton, wxGBPosition(0, 2), wxGBSpan(1, 1), wxRIGHT | wxTOP | wxBOTTOM,
              5);
    m_txLabel = new wxStaticText(this, wxID_ANY, _("Tx:"));
    m_txLabel->Wrap(-1);
    grid->Add(m_txLabel, wxGBPosition(1, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    m_txChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    m_txChoice->SetSelection(0);
    grid->Add(m_txChoice, wxGBPosition(1, 1), wxGBSpan(1, 2), wxEXPAND | wxALL, 5);
    m_factorLabel = new wxStaticText(this, wxID_ANY, layout::tr("ΔT factor:"));
    m_factorLabel->Wrap(-1);
    grid->Add(m_factorLabel, wxGBPosition(2, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxLEFT,
              5);
    m_factorText =
        new wxTextCtrl(this, wxID_ANY, _("1"), wxDefaultPosition, wxDefaultSize, wxTE_RIGHT);
    grid->Add(m_factorText, wxGBPosition(2, 1), wxGBSpan(1, 2),
              wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);

    top->Add(grid, 1, wxEXPAND, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_formulaNote = new wxStaticText(this, wxID_ANY,
                                     layout::tr("If you set \"Tx\" field,\n"
                                                "monthly temperatures will be computed\n"
                                                "as follows:\n"
                                                "T = Tx - (Tx - Te) * ΔTf\n"
                                                "Tx: air temperature of boundary\n"
                                                "condition specified in \"Tx\" field\n"
                                                "Te: climatic zone temperature\n"
                                                "ΔTf: ΔT factor"));
    m_formulaNote->Wrap(-1);
    top->Add(m_formulaNote, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    top->Add(m_dialogButtons, 0, wxALIGN_CENTER, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);

    SetSizer(top);
    Layout();
    Fit();
    Centre(wxBOTH);

    m_chooseZoneButton->Bind(wxEVT_BUTTON, &TemperatureImportFromCZDlgBase::OnChooseZoneButtonClick,
                             this);
}

TemperatureImportFromCZDlgBase::~TemperatureImportFromCZDlgBase()
{
    m_chooseZoneButton->Unbind(wxEVT_BUTTON,
                               &TemperatureImportFromCZDlgBase::OnChooseZoneButtonClick, this);
}

void TemperatureImportFromCZDlgBase::OnChooseZoneButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
