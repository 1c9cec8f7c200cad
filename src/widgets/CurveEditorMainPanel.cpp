#include "widgets/CurveEditorMainPanel.h"

#include "core/UnitsManager.h"
#include "heat_conduction_2d/InterpolationCurve.h"
#include "rendering/CurveEditorGLCanvas.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace ZavokInteractiveWidgets
{

CurveEditorMainPanel::CurveEditorMainPanel(wxWindow* parent) : SpEditorMainPanel(parent)
{
    rebuild();
    m_curveCanvas = new CurveEditorGLCanvas(this, this, 0);
    m_curveCanvas->setVisibleWidthCallback([this](float width) { return onVisibleWidth(width); });
    placeCanvas(m_curveCanvas);
    m_curveCanvas->resetView();
    // Key times are typed in seconds whatever the zoom; the unit stands beside the field.
    const int after = m_keyToolBar->GetToolPos(m_posXText->GetId()) + 1;
    m_keyToolBar->InsertControl(after, new wxStaticText(m_keyToolBar, wxID_ANY, L"s"));
    m_keyToolBar->Realize();
}

void CurveEditorMainPanel::setFontFolder(const std::wstring& folder)
{
    m_curveCanvas->setFontFolder(folder);
}

void CurveEditorMainPanel::setUnits(boost::shared_ptr<ky::UnitsManager> units,
                                    const std::wstring& valueUnit)
{
    m_units = std::move(units);
    m_valueUnit = valueUnit;
}

void CurveEditorMainPanel::setTimeUnitCallback(std::function<void(const std::wstring&)> callback)
{
    m_timeUnitCallback = std::move(callback);
    if (m_timeUnitCallback && !m_timeUnitText.empty())
        m_timeUnitCallback(m_timeUnitText);
}

double CurveEditorMainPanel::convertTime(double x, bool)
{
    return x;
}

double CurveEditorMainPanel::convertValue(double v, bool fromDisplay)
{
    if (!m_units)
        return v;
    const double a = m_units->getFactor(m_valueUnit);
    const double b = m_units->getOffset(m_valueUnit);
    return fromDisplay ? (v - b) / a : b + a * v;
}

bool CurveEditorMainPanel::onVisibleWidth(float width)
{
    // The unit follows the time grid's numbers; the key fields keep seconds, so they need no
    // update.
    std::string unit;
    if (m_timeUnit.update(width, unit))
    {
        m_timeUnitText.assign(unit.begin(), unit.end());
        if (m_timeUnitCallback)
            m_timeUnitCallback(m_timeUnitText);
    }
    return false;
}

} // namespace ZavokInteractiveWidgets
