#include "widgets/CurveEditorMainPanel.h"

#include "core/UnitsManager.h"
#include "heat_conduction_2d/InterpolationCurve.h"
#include "rendering/CurveEditorGLCanvas.h"

namespace ZavokInteractiveWidgets
{

CurveEditorMainPanel::CurveEditorMainPanel(wxWindow* parent) : SpEditorMainPanel(parent)
{
    rebuild();
    m_curveCanvas = new CurveEditorGLCanvas(this, this, 0);
    m_curveCanvas->setVisibleWidthCallback([this](float width) { return onVisibleWidth(width); });
    placeCanvas(m_curveCanvas);
    m_curveCanvas->resetView();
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
}

double CurveEditorMainPanel::convertTime(double x, bool fromDisplay)
{
    const double f = m_timeUnit.factor() == 0 ? 1 : m_timeUnit.factor();
    return fromDisplay ? x / f : x * f;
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
    std::string unit;
    if (!m_timeUnit.update(width, unit))
        return false;
    if (m_timeUnitCallback)
        m_timeUnitCallback(std::wstring(unit.begin(), unit.end()));
    return true;
}

} // namespace ZavokInteractiveWidgets
