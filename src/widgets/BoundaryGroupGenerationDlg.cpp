#include "widgets/BoundaryGroupGenerationDlg.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

BoundaryGroupGenerationDlg::BoundaryGroupGenerationDlg(wxWindow* parent,
                                                       const std::vector<std::wstring>& names_)
    : BoundaryGroupGenerationDlgBase(parent, wxID_ANY, _("Boundary Group")), names(names_)
{
    for (const std::wstring& name : names)
        m_boundariesList->Append(name);
}

BoundaryGroupGenerationDlg::~BoundaryGroupGenerationDlg() = default;

void BoundaryGroupGenerationDlg::OnOKButtonClick(wxCommandEvent& event)
{
    selected.clear();
    const int count = static_cast<int>(m_boundariesList->GetCount());
    for (int i = 0; i < count; ++i)
        if (m_boundariesList->IsSelected(i))
            selected.push_back(i);
    groupName = m_groupNameText->GetValue().ToStdWstring();
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
