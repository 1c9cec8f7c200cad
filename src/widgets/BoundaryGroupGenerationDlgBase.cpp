#include "widgets/BoundaryGroupGenerationDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

BoundaryGroupGenerationDlgBase::BoundaryGroupGenerationDlgBase(wxWindow* parent, wxWindowID id,
                                                               const wxString& title,
                                                               const wxPoint& position,
                                                               const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_boundariesLabel = new wxStaticText(this, wxID_ANY, _("Please select a set of boundaries:"));
    m_boundariesLabel->Wrap(-1);
    top->Add(m_boundariesLabel, 0, wxALIGN_CENTER | wxALL, 5);
    m_boundariesList =
        new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_MULTIPLE);
    top->Add(m_boundariesList, 1, wxEXPAND | wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_groupNameLabel = new wxStaticText(this, wxID_ANY, _("Please insert the name of the group:"));
    m_groupNameLabel->Wrap(-1);
    top->Add(m_groupNameLabel, 0, wxALIGN_CENTER | wxALL, 5);
    m_groupNameText = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
    top->Add(m_groupNameText, 0, wxEXPAND | wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_warningLabel = new wxStaticText(
        this, wxID_ANY, _("WARNING: creating groups will set grouping mode to \"group\""),
        wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE);
    m_warningLabel->Wrap(250);
    top->Add(m_warningLabel, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    top->Add(m_dialogButtons, 0, wxALIGN_CENTER, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);

    // Not fitted: the dialog keeps its given size and the list takes the spare height.
    SetSizer(top);
    Layout();
    Centre(wxBOTH);

    m_okButton->Bind(wxEVT_BUTTON, &BoundaryGroupGenerationDlgBase::OnOKButtonClick, this);
}

BoundaryGroupGenerationDlgBase::~BoundaryGroupGenerationDlgBase()
{
    m_okButton->Unbind(wxEVT_BUTTON, &BoundaryGroupGenerationDlgBase::OnOKButtonClick, this);
}

void BoundaryGroupGenerationDlgBase::OnOKButtonClick(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
