#pragma once
// The material-curve editor: a conductivity over the temperature, edited with the key editor
// over a plain numeric grid; both axes shown in the unit system's units.

#include "widgets/SpEditorMainPanel.h"

#include <boost/shared_ptr.hpp>
#include <wx/dialog.h>

#include <string>

class wxButton;
class wxStaticText;
class wxStdDialogButtonSizer;

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class ZCMPCurveEditorGLCanvas;

class ZCMPCurveEditorMainPanel : public SpEditorMainPanel
{
public:
    explicit ZCMPCurveEditorMainPanel(wxWindow* parent);

    void setFontFolder(const std::wstring& folder);
    void setUnits(boost::shared_ptr<ky::UnitsManager> units, const std::wstring& xUnit,
                  const std::wstring& yUnit);

    double convertTime(double x, bool fromDisplay) override;
    double convertValue(double y, bool fromDisplay) override;

    ZCMPCurveEditorGLCanvas* getCurveCanvas() { return m_curveCanvas; }

private:
    double convert(const std::wstring& unit, double v, bool fromDisplay) const;

    boost::shared_ptr<ky::UnitsManager> m_units;
    std::wstring m_xUnit;
    std::wstring m_yUnit;
    ZCMPCurveEditorGLCanvas* m_curveCanvas = nullptr;
};

class ZCMPCurveEditorBaseDlg : public wxDialog
{
public:
    ZCMPCurveEditorBaseDlg(wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxString& title = wxEmptyString,
                           const wxPoint& pos = wxDefaultPosition,
                           const wxSize& size = wxSize(804, 469),
                           long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ~ZCMPCurveEditorBaseDlg() override;

protected:
    wxStaticText* m_yUnitLabel;
    ZCMPCurveEditorMainPanel* m_curvePanel;
    wxStaticText* m_xUnitLabel;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;
};

class ZCMPCurveEditorDlg : public ZCMPCurveEditorBaseDlg
{
public:
    /// Kind 1: temperature across, conductivity up; any other kind shows no units.
    ZCMPCurveEditorDlg(wxWindow* parent, const CurveBuilder& curve, int kind,
                       const std::wstring& fontFolder, boost::shared_ptr<ky::UnitsManager> units);
    ~ZCMPCurveEditorDlg() override;

    /// The edited curve; read it after ShowModal returned OK.
    CurveBuilder& getCurve();

protected:
    int kind;
    boost::shared_ptr<ky::UnitsManager> units;
};

} // namespace ZavokInteractiveWidgets
