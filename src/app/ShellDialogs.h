#pragma once
// The two small parameter dialogs of the main frame: the Transformation dialog (edits the
// "transformation" value, Transformation.h) and the equivalent-conductivity calculator
// (LambdaEq.h), whose three results follow every edit.

#include "widgets/ZavokParamsDlg.h"

namespace Termivo
{

class TransformationDlg : public ZavokInteractiveWidgets::ZavokParamsDlg
{
public:
    explicit TransformationDlg(wxWindow* parent);
};

class LambdaEqDlg : public ZavokInteractiveWidgets::ZavokParamsDlg
{
public:
    /// `values` are copied; the caller takes getValues() back after OK.
    LambdaEqDlg(wxWindow* parent, const parameter_map_t& values,
                boost::shared_ptr<ky::UnitsManager> unitsManager);

    /// Recomputes "RT", "Rt" and "lambda" from the current values and shows them.
    void update();
};

} // namespace Termivo
