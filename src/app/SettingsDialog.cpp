#include "app/SettingsDialog.h"

#include "project/Settings.h"

#include <wx/intl.h>

namespace Termivo
{

ZavokInteractiveWidgets::ControlsStyle SettingsDialog::dialogStyle()
{
    ZavokInteractiveWidgets::ControlsStyle style;
    style.parameterMapStyle = 1;
    return style;
}

SettingsDialog::SettingsDialog(wxWindow* parent, const parameter_map_t& values,
                               const std::wstring& programFolder)
    : ZavokParamsDlg(parent, settingsDescriptor(), values, dialogStyle(), programFolder,
                     boost::shared_ptr<ky::UnitsManager>())
{
    SetTitle(wxGetTranslation(wxString::FromUTF8("Settings")));
}

} // namespace Termivo
