#pragma once
// The key editor panel of boundary curves: key times in seconds of the year, in seconds at any
// zoom; values shown in the unit system's unit; the time axis's unit follows the zoom.

#include "widgets/SpEditorMainPanel.h"
#include "widgets_core/CurveView.h"

#include <boost/shared_ptr.hpp>
#include <functional>
#include <string>

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class CurveEditorGLCanvas;

class CurveEditorMainPanel : public SpEditorMainPanel
{
public:
    explicit CurveEditorMainPanel(wxWindow* parent);

    void setFontFolder(const std::wstring& folder);
    void setUnits(boost::shared_ptr<ky::UnitsManager> units, const std::wstring& valueUnit);
    /// Called with the unit of the time axis's numbers ("s", "min", "h" or "d") whenever a
    /// drawing changes it, and at once when a drawing has already named one.
    void setTimeUnitCallback(std::function<void(const std::wstring&)> callback);

    double convertTime(double x, bool fromDisplay) override;
    double convertValue(double v, bool fromDisplay) override;
    bool onVisibleWidth(float width);

    CurveEditorGLCanvas* getCurveCanvas() { return m_curveCanvas; }

private:
    boost::shared_ptr<ky::UnitsManager> m_units;
    std::wstring m_valueUnit;
    std::function<void(const std::wstring&)> m_timeUnitCallback;
    CurveTimeUnitTracker m_timeUnit;
    std::wstring m_timeUnitText;
    CurveEditorGLCanvas* m_curveCanvas = nullptr;
};

} // namespace ZavokInteractiveWidgets
