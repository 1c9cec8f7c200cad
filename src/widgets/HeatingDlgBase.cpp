/*
 * Lays out a dialog with a check list of months in one vertical sizer, and routes its opening and
 * its OK button to two virtual handlers. The handlers here only pass their events on; a derived
 * dialog overrides them to add its own work.
 */
#include "widgets/HeatingDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ZavokInteractiveWidgets
{

HeatingDlgBase::HeatingDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_monthsLabel = new wxStaticText(this, wxID_ANY, _("Please check the months with heating on:"));
    m_monthsLabel->Wrap(-1);
    top->Add(m_monthsLabel, 0, wxALIGN_CENTER | wxALL, 5);
    const wxArrayString months = layout::monthNames();
    m_monthsList = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, months, 0);
    top->Add(m_monthsList, 0, wxEXPAND | wxALL, 5);
    m_temperaturesNote =
        new wxStaticText(this, wxID_ANY,
                         layout::tr("The following temperatures will be used:\n"
                                    "- 20 °C when heating is on;\n"
                                    "- 18 °C when heating is off and\n"
                                    "external temperature is less than 18 °C;\n"
                                    "- external temperature when heating is off\n"
                                    "and external temperature is more than or equal\n"
                                    "to 18 °C (see NA.1.2 of UNI EN ISO 13788)."));
    m_temperaturesNote->Wrap(-1);
    top->Add(m_temperaturesNote, 0, wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    // Has to come before the Bind on m_okButton below, which needs the button this call supplies.
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    top->Add(m_dialogButtons, 0, wxALIGN_CENTER, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);

    SetSizer(top);
    Layout();
    // Sizes the dialog to its finished content, replacing the size passed in; centring follows
    // because it depends on that size.
    Fit();
    Centre(wxBOTH);

    // The methods are virtual, so the event reaches an override in a derived dialog.
    Bind(wxEVT_INIT_DIALOG, &HeatingDlgBase::OnInitDialog, this);
    m_okButton->Bind(wxEVT_BUTTON, &HeatingDlgBase::OnOKButtonClick, this);
}

HeatingDlgBase::~HeatingDlgBase()
{
    // Unbind finds a handler only by the same event, method and object as in Bind. The button
    // still exists here, as child windows are destroyed after this body.
    Unbind(wxEVT_INIT_DIALOG, &HeatingDlgBase::OnInitDialog, this);
    m_okButton->Unbind(wxEVT_BUTTON, &HeatingDlgBase::OnOKButtonClick, this);
}

void HeatingDlgBase::OnInitDialog(wxInitDialogEvent& event)
{
    // Lets wxDialog's own handling run, which transfers data into the controls.
    event.Skip();
}

void HeatingDlgBase::OnOKButtonClick(wxCommandEvent& event)
{
    // Without Skip the dialog's default handling of the button would not follow.
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
