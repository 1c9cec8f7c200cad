#pragma once
// Small boundary dialogs: the UNI/TS 11300 table of surrounding environments (choosing a row
// closes it with the row's coefficient), the twelve monthly heating flags, and the choice of the
// UNI 10456 humidity condition (its OK is completed by a subclass).
#include "widgets/HeatingDlgBase.h"
#include "widgets/SurroundingEnvironmentDlgBase.h"

#include <wx/dialog.h>

#include <vector>

class wxRadioButton;

namespace ZavokInteractiveWidgets
{

class SurroundingEnvironmentDlg : public SurroundingEnvironmentDlgBase
{
public:
    explicit SurroundingEnvironmentDlg(wxWindow* parent);
    /// The "Ft,k" coefficient of the chosen row; 1 until a row is chosen.
    float getFactor() const { return factor; }

protected:
    void OnGridSelectCell(wxGridEvent& event) override;

    float factor = 1.0f;
    /// False while the constructor fills the grid, whose own selections must not close it.
    bool ready = false;
};

class HeatingDlg : public HeatingDlgBase
{
public:
    /// `flags`: 1 heating on, anything else off; padded or cut to twelve months.
    HeatingDlg(wxWindow* parent, const std::vector<int>& flags);
    /// Twelve flags, 1 on and 0 off, after OK.
    const std::vector<int>& getFlags() const { return flags; }

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnOKButtonClick(wxCommandEvent& event) override;

    std::vector<int> flags;
};

class HumidityUNI10456Dlg : public wxDialog
{
public:
    HumidityUNI10456Dlg(wxWindow* parent, wxWindowID id = wxID_ANY,
                        const wxString& title = wxEmptyString,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    ~HumidityUNI10456Dlg() override;

protected:
    /// Lets the dialog end with OK; subclasses act on the chosen condition first.
    virtual void OnOK(wxCommandEvent& event);

    wxStaticText* m_promptText;
    wxRadioButton* m_radio50;
    wxRadioButton* m_radio80;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

private:
    /// Never shown: GTK keeps one button of a group on, so this one holds the group's "on"
    /// until the user chooses a condition.
    wxRadioButton* m_noCondition;
};

} // namespace ZavokInteractiveWidgets
