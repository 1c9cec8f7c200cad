#pragma once
// Window layout of the read-only table of surrounding environments and their reduction
// coefficients. Layout only; included only by the derived dialog and its tests.

#include <wx/dialog.h>

class wxGrid;
class wxGridEvent;

namespace ZavokInteractiveWidgets
{

class SurroundingEnvironmentDlgBase : public wxDialog
{
public:
    SurroundingEnvironmentDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                  const wxPoint& position = wxDefaultPosition,
                                  const wxSize& size = wxDefaultSize,
                                  long style = wxDEFAULT_DIALOG_STYLE);
    ~SurroundingEnvironmentDlgBase() override;

protected:
    /// Starts with no rows and cannot be edited; the derived dialog fills it.
    wxGrid* m_environmentGrid;

    virtual void OnGridSelectCell(wxGridEvent& event);
};

} // namespace ZavokInteractiveWidgets
