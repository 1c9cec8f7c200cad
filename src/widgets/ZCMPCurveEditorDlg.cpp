#include "widgets/ZCMPCurveEditorDlg.h"

#include "core/UnitsManager.h"
#include "heat_conduction_2d/InterpolationCurve.h"
#include "rendering/ZCMPCurveEditorGLCanvas.h"
#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace ZavokInteractiveWidgets
{

ZCMPCurveEditorMainPanel::ZCMPCurveEditorMainPanel(wxWindow* parent) : SpEditorMainPanel(parent)
{
    rebuild();
    m_curveCanvas = new ZCMPCurveEditorGLCanvas(this, this, 0);
    // The temperature axis keeps one unit whatever the zoom.
    m_curveCanvas->setVisibleWidthCallback([](float) { return false; });
    placeCanvas(m_curveCanvas);
    m_curveCanvas->resetView();
}

void ZCMPCurveEditorMainPanel::setFontFolder(const std::wstring& folder)
{
    m_curveCanvas->setFontFolder(folder);
}

void ZCMPCurveEditorMainPanel::setUnits(boost::shared_ptr<ky::UnitsManager> units,
                                        const std::wstring& xUnit, const std::wstring& yUnit)
{
    m_units = std::move(units);
    m_xUnit = xUnit;
    m_yUnit = yUnit;
}

double ZCMPCurveEditorMainPanel::convert(const std::wstring& unit, double v, bool fromDisplay) const
{
    if (!m_units)
        return v;
    const double a = m_units->getFactor(unit);
    const double b = m_units->getOffset(unit);
    return fromDisplay ? (v - b) / a : b + a * v;
}

double ZCMPCurveEditorMainPanel::convertTime(double x, bool fromDisplay)
{
    return convert(m_xUnit, x, fromDisplay);
}

double ZCMPCurveEditorMainPanel::convertValue(double y, bool fromDisplay)
{
    return convert(m_yUnit, y, fromDisplay);
}

ZCMPCurveEditorBaseDlg::ZCMPCurveEditorBaseDlg(wxWindow* parent, wxWindowID id,
                                               const wxString& title, const wxPoint& pos,
                                               const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog")
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* editorRow = new wxBoxSizer(wxHORIZONTAL);
    m_yUnitLabel = new wxStaticText(this, wxID_ANY, _("-"));
    editorRow->Add(m_yUnitLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_curvePanel = new ZCMPCurveEditorMainPanel(this);
    editorRow->Add(m_curvePanel, 1, wxEXPAND | wxALL, 5);
    top->Add(editorRow, 1, wxEXPAND, 0);
    m_xUnitLabel = new wxStaticText(this, wxID_ANY, _("-"));
    top->Add(m_xUnitLabel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    m_dialogButtons = layout::makeDialogButtons(this, m_okButton, m_cancelButton);
    top->Add(m_dialogButtons, 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
    Layout();
    Centre(wxBOTH);
}

ZCMPCurveEditorBaseDlg::~ZCMPCurveEditorBaseDlg() = default;

ZCMPCurveEditorDlg::ZCMPCurveEditorDlg(wxWindow* parent, const CurveBuilder& curve, int kind,
                                       const std::wstring& fontFolder,
                                       boost::shared_ptr<ky::UnitsManager> units)
    : ZCMPCurveEditorBaseDlg(parent, wxID_ANY, _("Curve Editor"), wxDefaultPosition,
                             wxSize(804, 469), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      kind(kind), units(std::move(units))
{
    m_curvePanel->setCurve(curve);
    m_curvePanel->setFontFolder(fontFolder);
    if (kind == 1)
    {
        const std::wstring x = layout::tr("°C").ToStdWstring();
        const std::wstring y = _("W/mK").ToStdWstring();
        m_xUnitLabel->SetLabel(this->units ? this->units->getUnitName(x) : x);
        m_yUnitLabel->SetLabel(this->units ? this->units->getUnitName(y) : y);
        m_curvePanel->setUnits(this->units, x, y);
        Layout();
    }
}

ZCMPCurveEditorDlg::~ZCMPCurveEditorDlg() = default;

CurveBuilder& ZCMPCurveEditorDlg::getCurve()
{
    return m_curvePanel->getCurve();
}

} // namespace ZavokInteractiveWidgets
