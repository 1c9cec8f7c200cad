#pragma once
// The construction layers dialog: the number of layers, one thickness row per layer, a common
// length and an angle, turned into the lines of the stack on OK.

#include "core/Vec.h"
#include "widgets/ZavokConstructionLayersDlgBase.h"

#include <vector>

class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class ZavokConstructionLayersDlg : public ZavokConstructionLayersDlgBase
{
public:
    /// More rows than anyone draws by hand; a typed 1e9 must not build a billion of them.
    static constexpr long maxLayers = 100;

    explicit ZavokConstructionLayersDlg(wxWindow* parent);

    /// Rebuilds the rows to match the layer count; false (nothing changed) when it is no
    /// integer. The typed thicknesses stay while the count does not change.
    bool updateRows();
    bool TransferDataFromWindow() override;

    wxTextCtrl* getLayerCountCtrl() const { return m_layerCountText; }
    wxTextCtrl* getLengthCtrl() const { return m_lengthText; }
    wxTextCtrl* getAngleCtrl() const { return m_angleText; }
    const std::vector<wxTextCtrl*>& getThicknessCtrls() const { return thicknessCtrls; }

    /// The stack's corner points in metres and its lines as index pairs, after OK.
    std::vector<ky::math::vec2<double>> points;
    std::vector<int> segments;

protected:
    void OnLayerCountKillFocus(wxFocusEvent& event) override;
    void OnLayerCountEnter(wxCommandEvent& event) override;

private:
    void onLayerCount(wxEvent& event);

    std::vector<wxTextCtrl*> thicknessCtrls;
    std::vector<wxWindow*> rowControls;
};

} // namespace ZavokInteractiveWidgets
