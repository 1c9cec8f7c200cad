#pragma once
// The "Settings" dialog: the generic parameter dialog over the settings descriptor, one tab per
// visible group ("print" has none), values in the descriptor's own units. It edits a copy;
// the caller takes getValues() after OK.

#include "widgets/ZavokParamsDlg.h"

#include <string>

namespace Termivo
{

class SettingsDialog : public ZavokInteractiveWidgets::ZavokParamsDlg
{
public:
    /// `programFolder` is the base folder of the folder fields.
    SettingsDialog(wxWindow* parent, const parameter_map_t& values,
                   const std::wstring& programFolder);

    /// The layout options: nested groups as tabs, everything else the editor's standard.
    static ZavokInteractiveWidgets::ControlsStyle dialogStyle();
};

} // namespace Termivo
