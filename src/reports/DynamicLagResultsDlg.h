#pragma once
// The modal results dialog of a dynamic-lag analysis: the charts Z11, Z12, Z21 and Z22 on
// notebook pages above the read-only figures. Nothing in it can be edited.

#include <boost/shared_ptr.hpp>

#include <wx/dialog.h>

class wxNotebook;
class wxPanel;

namespace ky
{
class UnitsManager;
namespace heat_conduction_2d
{
class DynamicLagResults;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

class ZavokHC2DDynamicLagResultsControl;
class ZavokParamsPanel;

class ZavokHC2DDynamicLagResultsDlgBase : public wxDialog
{
public:
    ZavokHC2DDynamicLagResultsDlgBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                      const wxString& title = wxEmptyString,
                                      const wxPoint& position = wxDefaultPosition,
                                      const wxSize& size = wxDefaultSize,
                                      long style = wxDEFAULT_DIALOG_STYLE);
    ~ZavokHC2DDynamicLagResultsDlgBase() override;

    wxNotebook* m_notebook = nullptr;
    wxPanel* m_pages[4] = {nullptr, nullptr, nullptr, nullptr};
    ZavokHC2DDynamicLagResultsControl* m_charts[4] = {nullptr, nullptr, nullptr, nullptr};
    ZavokParamsPanel* m_figures = nullptr;
};

class ZavokHC2DDynamicLagResultsDlg : public ZavokHC2DDynamicLagResultsDlgBase
{
public:
    /// `results` may be empty: the charts stay white and the figures show "-".
    ZavokHC2DDynamicLagResultsDlg(
        wxWindow* parent, const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
        const boost::shared_ptr<ky::UnitsManager>& units);
    ~ZavokHC2DDynamicLagResultsDlg() override;
};

} // namespace ZavokInteractiveWidgets
