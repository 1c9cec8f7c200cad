#pragma once
// Window layout of the per-month flow-rate dialog: a 12 × 1 grid of months, "Copy All" and
// OK / Cancel. Layout only; included only by the derived dialog and its tests.

#include "widgets/PerMonthValuesDlgLayout.h"

namespace ZavokInteractiveWidgets
{

class PerMonthFlowRateDlgBase : public PerMonthValuesDlgLayout
{
public:
    PerMonthFlowRateDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize,
                            long style = wxDEFAULT_DIALOG_STYLE);
};

} // namespace ZavokInteractiveWidgets
