#pragma once
// The "Humidity computation" dialog of the material library: which ISO 10456 reference
// condition (23 °C air at 50 % or at 80 % relative humidity) the moisture content is taken at.
// OK stays disabled until a condition is chosen, so no choice is ever made for the user.
// Included only by the material library window and its tests.

#include "widgets/SurroundingsDlgs.h"

#include <cstdint>

class wxUpdateUIEvent;

namespace ZavokInteractiveWidgets
{

class ZavokConstructionMaterialsHumidityUNI10456Dlg : public HumidityUNI10456Dlg
{
public:
    explicit ZavokConstructionMaterialsHumidityUNI10456Dlg(wxWindow* parent);
    ~ZavokConstructionMaterialsHumidityUNI10456Dlg() override;

    /// 0: 50 % relative humidity, 1: 80 %; set by OK, kept by Cancel and the close box.
    std::int32_t humidityCondition = 0;

protected:
    void OnOK(wxCommandEvent& event) override;

private:
    bool conditionChosen() const;
    void OnUpdateOK(wxUpdateUIEvent& event);
};

} // namespace ZavokInteractiveWidgets
