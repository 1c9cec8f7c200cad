/*
 * Builds the controls of a dialog for choosing a country, a city and an altitude, and routes their
 * events to virtual handlers that a derived dialog overrides. The constructor creates the
 * controls, puts them in nested sizers, fits the window and connects five events last; the
 * destructor disconnects the same five. The handlers here only skip the event.
 */
#include "widgets/ClimaticZoneDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

ClimaticZoneDlgBase::ClimaticZoneDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxEmptyString), wxVERTICAL);
    box->Add(0, 10, 0, wxEXPAND, 5);

    auto* grid = new wxGridBagSizer(0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_countryLabel = new wxStaticText(this, wxID_ANY, _("Country:"));
    m_countryLabel->Wrap(-1);
    grid->Add(m_countryLabel, wxGBPosition(0, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxALL,
              5);
    m_countryChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    m_countryChoice->SetSelection(0);
    // Both choices span columns 1 to 3, which the altitude row divides between the number, its
    // unit and the town button.
    grid->Add(m_countryChoice, wxGBPosition(0, 1), wxGBSpan(1, 3),
              wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_cityLabel = new wxStaticText(this, wxID_ANY, _("Nearest City:"));
    m_cityLabel->Wrap(-1);
    grid->Add(m_cityLabel, wxGBPosition(1, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxALL, 5);
    const wxString placeholder[] = {_("Name of the nearest climatic city")};
    m_cityChoice =
        new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 1, placeholder, 0);
    m_cityChoice->SetSelection(0);
    grid->Add(m_cityChoice, wxGBPosition(1, 1), wxGBSpan(1, 3), wxEXPAND | wxALL, 5);
    m_altitudeLabel = new wxStaticText(this, wxID_ANY, _("Local Altitude:"));
    m_altitudeLabel->Wrap(-1);
    grid->Add(m_altitudeLabel, wxGBPosition(2, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxALL,
              5);
    m_altitudeText = new wxTextCtrl(this, wxID_ANY, _("100"), wxDefaultPosition, wxDefaultSize, 0);
    grid->Add(m_altitudeText, wxGBPosition(2, 1), wxGBSpan(1, 1), wxALL, 5);
    m_altitudeUnitLabel = new wxStaticText(this, wxID_ANY, _("m"));
    m_altitudeUnitLabel->Wrap(-1);
    grid->Add(m_altitudeUnitLabel, wxGBPosition(2, 2), wxGBSpan(1, 1),
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_chooseTownButton =
        new wxButton(this, wxID_ANY, ">>", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    grid->Add(m_chooseTownButton, wxGBPosition(2, 3), wxGBSpan(1, 1), wxALL, 5);

    box->Add(grid, 0, wxEXPAND, 5);
    box->Add(0, 10, 0, wxEXPAND, 5);
    // ClimaticZoneDlg inserts a note at index 1 of this sizer, so the box has to remain item 0 for
    // the note to appear directly below it.
    top->Add(box, 0, wxEXPAND, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    top->Add(m_dialogButtons, 1, wxALIGN_CENTER_HORIZONTAL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);

    // Fitted while the city choice holds its long placeholder; not centred.
    SetSizer(top);
    Layout();
    Fit();

    // connectEvents() uses the control pointers, so the controls must exist by now.
    connectEvents(true);
}

ClimaticZoneDlgBase::~ClimaticZoneDlgBase()
{
    // The child windows are still alive here; wxWidgets deletes them in the base class
    // destructors, which run after this body.
    connectEvents(false);
}

// One list serves both directions, so a disconnect names the same handlers and sink as the
// connect. The pointers name virtual methods, so an event reaches the derived override without
// being connected again there.
void ClimaticZoneDlgBase::connectEvents(bool bind)
{
    using Self = ClimaticZoneDlgBase;
    layout::connect(bind, this, wxEVT_INIT_DIALOG, &Self::OnInitDialog, this);
    layout::connect(bind, m_countryChoice, wxEVT_CHOICE, &Self::OnCountryChoice, this);
    layout::connect(bind, m_cityChoice, wxEVT_CHOICE, &Self::OnCityChoice, this);
    layout::connect(bind, m_altitudeText, wxEVT_TEXT, &Self::OnAltitudeText, this);
    layout::connect(bind, m_chooseTownButton, wxEVT_BUTTON, &Self::OnChooseTownButtonClick, this);
}

void ClimaticZoneDlgBase::OnInitDialog(wxInitDialogEvent& event)
{
    // Skipping lets wxWidgets' default handling of the event follow, which transfers validator
    // data to the controls; an override that does not skip leaves it out.
    event.Skip();
}
void ClimaticZoneDlgBase::OnCountryChoice(wxCommandEvent& event)
{
    event.Skip();
}
void ClimaticZoneDlgBase::OnCityChoice(wxCommandEvent& event)
{
    event.Skip();
}
void ClimaticZoneDlgBase::OnAltitudeText(wxCommandEvent& event)
{
    event.Skip();
}
void ClimaticZoneDlgBase::OnChooseTownButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
