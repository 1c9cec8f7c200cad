#include "app/ShellDialogs.h"

#include "app/LambdaEq.h"
#include "app/Transformation.h"

#include <wx/intl.h>

namespace Termivo
{

namespace
{

wxString translated(const char* utf8)
{
    return wxGetTranslation(wxString::FromUTF8(utf8));
}

} // namespace

TransformationDlg::TransformationDlg(wxWindow* parent)
    : ZavokParamsDlg(parent, transformationDescriptors(), parameter_map_t(),
                     ZavokInteractiveWidgets::ControlsStyle(), L"",
                     boost::shared_ptr<ky::UnitsManager>())
{
    SetTitle(translated("Transformation"));
}

LambdaEqDlg::LambdaEqDlg(wxWindow* parent, const parameter_map_t& values,
                         boost::shared_ptr<ky::UnitsManager> unitsManager)
    : ZavokParamsDlg(parent, lambdaEqDescriptors(), values,
                     ZavokInteractiveWidgets::ControlsStyle(), L"", unitsManager)
{
    SetTitle(translated("Equivalent conductivity"));
    update();
    setChangeCallback([this] { update(); });
}

void LambdaEqDlg::update()
{
    parameter_map_t values = getValues();
    updateLambdaEquivalent(values);
    setValues(values);
}

} // namespace Termivo
