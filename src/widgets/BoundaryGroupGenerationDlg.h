#pragma once
// The "Boundary Group" dialog: the user picks boundaries from the list and types a group name;
// after OK the caller reads both.

#include "widgets/BoundaryGroupGenerationDlgBase.h"

#include <string>
#include <vector>

namespace ZavokInteractiveWidgets
{

class BoundaryGroupGenerationDlg : public BoundaryGroupGenerationDlgBase
{
public:
    BoundaryGroupGenerationDlg(wxWindow* parent, const std::vector<std::wstring>& names);
    ~BoundaryGroupGenerationDlg() override;

    /// Indices of the entries selected at OK, ascending.
    const std::vector<int>& getSelected() const { return selected; }
    /// The name field's text at OK, blanks kept.
    const std::wstring& getGroupName() const { return groupName; }

    wxListBox* getList() const { return m_boundariesList; }
    wxTextCtrl* getNameField() const { return m_groupNameText; }
    wxButton* getOKButton() const { return m_okButton; }

protected:
    void OnOKButtonClick(wxCommandEvent& event) override;

private:
    std::vector<std::wstring> names;
    std::vector<int> selected;
    std::wstring groupName;
};

} // namespace ZavokInteractiveWidgets
