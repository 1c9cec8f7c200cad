#include "widgets/SurroundingEnvironmentDlgBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/grid.h>
#include <wx/sizer.h>

namespace ZavokInteractiveWidgets
{

SurroundingEnvironmentDlgBase::SurroundingEnvironmentDlgBase(wxWindow* parent, wxWindowID id,
                                                             const wxString& title,
                                                             const wxPoint& position,
                                                             const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_environmentGrid = new wxGrid(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    layout::setUpGrid(m_environmentGrid, 0, 2, false);
    m_environmentGrid->SetColLabelValue(0, _("Surrounding environment"));
    m_environmentGrid->SetColLabelValue(1, _("Ft,k"));
    m_environmentGrid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    top->Add(m_environmentGrid, 0, wxALL, 5);

    SetSizer(top);
    Layout();
    Fit();
    Centre(wxBOTH);

    m_environmentGrid->Bind(wxEVT_GRID_SELECT_CELL,
                            &SurroundingEnvironmentDlgBase::OnGridSelectCell, this);
}

SurroundingEnvironmentDlgBase::~SurroundingEnvironmentDlgBase()
{
    m_environmentGrid->Unbind(wxEVT_GRID_SELECT_CELL,
                              &SurroundingEnvironmentDlgBase::OnGridSelectCell, this);
}

void SurroundingEnvironmentDlgBase::OnGridSelectCell(wxGridEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
