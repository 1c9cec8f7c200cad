#include "widgets/ZavokConstructionMaterialsHumidityUNI10456Dlg.h"

#include <wx/button.h>
#include <wx/radiobut.h>
#include <wx/translation.h>

namespace ZavokInteractiveWidgets
{

ZavokConstructionMaterialsHumidityUNI10456Dlg::ZavokConstructionMaterialsHumidityUNI10456Dlg(
    wxWindow* parent)
    : HumidityUNI10456Dlg(parent, wxID_ANY, _("Humidity computation"), wxDefaultPosition,
                          wxSize(318, 166), wxDEFAULT_DIALOG_STYLE)
{
    m_okButton->Enable(false);
    m_okButton->Bind(wxEVT_UPDATE_UI, &ZavokConstructionMaterialsHumidityUNI10456Dlg::OnUpdateOK,
                     this);
}

ZavokConstructionMaterialsHumidityUNI10456Dlg::~ZavokConstructionMaterialsHumidityUNI10456Dlg()
{
    m_okButton->Unbind(wxEVT_UPDATE_UI, &ZavokConstructionMaterialsHumidityUNI10456Dlg::OnUpdateOK,
                       this);
}

bool ZavokConstructionMaterialsHumidityUNI10456Dlg::conditionChosen() const
{
    return m_radio50->GetValue() || m_radio80->GetValue();
}

void ZavokConstructionMaterialsHumidityUNI10456Dlg::OnUpdateOK(wxUpdateUIEvent& event)
{
    event.Enable(conditionChosen());
}

void ZavokConstructionMaterialsHumidityUNI10456Dlg::OnOK(wxCommandEvent& event)
{
    // Also guards a click that reaches OK before the button is disabled: without a choice the
    // dialog stays open.
    if (!conditionChosen())
        return;
    humidityCondition = m_radio50->GetValue() ? 0 : 1;
    HumidityUNI10456Dlg::OnOK(event);
}

} // namespace ZavokInteractiveWidgets
