#pragma once
// Dialogs that compute a boundary's surface resistance (m²K/W): the fixed values of EN ISO 13788
// by kind of surface, and the EN ISO 6946 formulas from temperature, emissivity and wind speed
// or heat-flow direction. Both are parameter dialogs over a fixed descriptor list; the
// arithmetic is in widgets_core/BoundaryDialogFormulas.h.
#include "widgets/ZavokParamsDlg.h"
#include "widgets_core/BoundaryDialogFormulas.h"

namespace ZavokInteractiveWidgets
{

class ZavokISO13788ResistanceDlg : public ZavokParamsDlg
{
public:
    /// An empty `values` map starts on the defaults.
    ZavokISO13788ResistanceDlg(wxWindow* parent, const parameter_map_t& values,
                               boost::shared_ptr<ky::UnitsManager> unitsManager);
    /// The resistance of the dialog's current values.
    double getResistance();
};

class ZavokISO6946ResistanceDlg : public ZavokParamsDlg
{
public:
    /// `withoutFlowDirection` leaves the heat-flow direction out of the internal environment.
    ZavokISO6946ResistanceDlg(wxWindow* parent, const parameter_map_t& values,
                              boost::shared_ptr<ky::UnitsManager> unitsManager,
                              bool withoutFlowDirection);
    double getResistance();

protected:
    /// Refuses inputs without physical meaning (an "Error" box names the field) and stays open.
    void onOk(wxCommandEvent& event) override;
};

/// The descriptor lists of the two dialogs, built once.
const ParameterVector& iso13788ResistanceDescriptors();
const ParameterVector& iso6946ResistanceDescriptors(bool withoutFlowDirection);

} // namespace ZavokInteractiveWidgets
