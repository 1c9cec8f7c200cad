#include "widgets/TownDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

TownDlgBase::TownDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* filterBox =
        new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Filter")), wxVERTICAL);
    m_filterText = new wxTextCtrl(filterBox->GetStaticBox(), wxID_ANY, wxEmptyString,
                                  wxDefaultPosition, wxDefaultSize, 0);
    filterBox->Add(m_filterText, 0, wxEXPAND | wxALL, 5);
    top->Add(filterBox, 0, wxEXPAND, 5);
    auto* townBox = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, _("Town")), wxVERTICAL);
    m_townsList = new wxListBox(townBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                0, nullptr, wxLB_SINGLE);
    townBox->Add(m_townsList, 1, wxEXPAND | wxALL, 5);
    top->Add(townBox, 1, wxEXPAND, 5);
    top->Add(0, 5, 0, wxEXPAND, 5);
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    top->Add(m_dialogButtons, 0, wxALIGN_CENTER_HORIZONTAL, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);

    // Not fitted: the dialog keeps its given size; centred.
    SetSizer(top);
    Layout();
    Centre(wxBOTH);

    connectEvents(true);
}

TownDlgBase::~TownDlgBase()
{
    connectEvents(false);
}

void TownDlgBase::connectEvents(bool bind)
{
    layout::connect(bind, this, wxEVT_INIT_DIALOG, &TownDlgBase::OnInitDialog, this);
    layout::connect(bind, m_filterText, wxEVT_TEXT, &TownDlgBase::OnFilterText, this);
}

void TownDlgBase::OnInitDialog(wxInitDialogEvent& event)
{
    event.Skip();
}
void TownDlgBase::OnFilterText(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
