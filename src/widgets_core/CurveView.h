#pragma once
// The arithmetic of the key editor, free of any window or GL: the view transform of the curve
// canvas, fitting, picking, the mouse gestures on keys and tangents, the wheel, the typed
// numbers, and the calendar grid of the boundary-curve canvas.

#include "core/InterpolationCurveBuilder.h"

#include <string>
#include <vector>

namespace ky
{
namespace numeric
{
template <class T> class InterpolationCurve;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

using CurveBuilder = ky::numeric::InterpolationCurveBuilder<double>;
using CurveKey = CurveBuilder::key_t;
using BuiltCurve = ky::numeric::InterpolationCurve<double>;

/// π as the curve editors convert angles.
constexpr double curveEditorPi = 3.141592654;

struct CurvePoint
{
    float x = 0;
    float y = 0;
};

/// View of the curve canvas: a curve point p maps to scale × (p + offset), and view coordinates
/// −0.5..0.5 fill the client area on both axes.
struct CurveView
{
    float scaleX = 1;
    float scaleY = 1;
    float offsetX = 0;
    float offsetY = 0;
    int width = 1; ///< client size in pixels
    int height = 1;

    CurvePoint screenToCurve(int px, int py) const;
    /// Truncated toward zero, as labels are placed.
    void curveToScreen(double x, double y, int& px, int& py) const;
    /// Exact (untruncated) pixel position of a curve point, the inverse of screenToCurve.
    void curveToPixel(double x, double y, double& px, double& py) const;

    float left() const { return -0.5f / scaleX - offsetX; }
    float right() const { return 0.5f / scaleX - offsetX; }
    float bottom() const { return -0.5f / scaleY - offsetY; }
    float top() const { return 0.5f / scaleY - offsetY; }

    /// Fits the view to the keys: the keys fill the middle 80 % on both axes; one key sits in
    /// the middle with scales 1; no key gives scales 1 and offsets 0.
    void zoomToExtent(const CurveBuilder& curve);
};

/// The key whose point lies within 5 × 5 pixels of (px, py), the lowest index first; −1 for none.
int pickCurveKey(const CurveView& view, const CurveBuilder& curve, int px, int py);

/// 2i for the in-handle line of key i, 2i + 1 for its out-handle line, when (px, py) lies within
/// 2.5 pixels of it; only sides of tangent type 0 have handles. −1 for none.
int pickCurveTangent(const CurveView& view, const CurveBuilder& curve, int px, int py);

/// End points of a key's handles.
CurvePoint inHandleEnd(const CurveKey& key);
CurvePoint outHandleEnd(const CurveKey& key);

/// Replaces the key at `index` by `key`, keeping the keys sorted by time. When another key
/// already has the new time the edited key keeps its former time (its other fields change), so
/// no key is lost. Returns the key's new index, or −1 (no change) when `index` names no key.
int replaceCurveKey(CurveBuilder& curve, int index, CurveKey key);

/// Turns and stretches one tangent of `key` by the mouse: the signed angle from press − key to
/// mouse − key is added to the angle at the press (kept within ±π/2), the change of length to
/// the weight at the press (kept at 0.001 or more).
void turnCurveTangent(CurveKey& key, bool inSide, float originAngle, float originWeight,
                      CurvePoint press, CurvePoint mouse);

/// Collects wheel rotation and turns whole wheel deltas into a zoom factor.
class WheelZoom
{
public:
    /// The factor for this event: ×1.5·n for n whole deltas forward, ÷1.5·n back; 1 while less
    /// than one delta has been collected. The remainder is kept for the next event.
    float add(int rotation, int delta);

private:
    long m_rotation = 0;
};

/// Reads a finite decimal number (optional sign, then a digit or a point; no "inf" or "nan")
/// starting exactly at `p`, in the C locale. On success `stop` is where it ended.
bool parseDecimalNumber(const char* p, const char* end, double& value, const char*& stop);

/// The unit of the time axis for a visible width in seconds: the unit its ticks count
/// ("d" for day and month ticks).
struct CurveTimeUnit
{
    const char* text; ///< "s", "min", "h" or "d"
    double factor;    ///< display units per second
};
CurveTimeUnit curveTimeUnitForWidth(double width);

/// Keeps the time factor of the boundary-curve panel; 0 until the first width.
class CurveTimeUnitTracker
{
public:
    /// Stores the factor for `width`; true (and the unit text in `unit`) when it changed.
    bool update(float width, std::string& unit);
    double factor() const { return m_factor; }

private:
    double m_factor = 0;
};

struct CurveTimeTick
{
    double time = 0;
    std::wstring label;
    bool top = true; ///< the label hangs from the top edge, else it sits above the bottom
};

/// The calendar ticks of the visible range [left, right) in seconds: months, days, or
/// hours/minutes/seconds by the width; none from 20 years on. `monthStarts` holds the 13
/// month boundaries, `monthNames` the 12 names.
std::vector<CurveTimeTick> curveTimeTicks(float left, float right,
                                          const std::vector<double>& monthStarts,
                                          const std::vector<std::wstring>& monthNames);

/// Which of the value labels at the pixel rows `rows` are drawn, in order: a label is skipped
/// when one already drawn lies within 10 pixels of its row.
std::vector<bool> curveValueLabelsShown(const std::vector<int>& rows);

/// Which of the x labels starting at the pixel columns `columns`, `widths` pixels wide, are
/// drawn, in order: a label is skipped when one already drawn starts between 10 pixels left of
/// its own start and its own end.
std::vector<bool> curveXLabelsShown(const std::vector<int>& columns,
                                    const std::vector<int>& widths);

/// The curve built from the builder; a builder without keys gives an empty curve.
void rebuildCurve(CurveBuilder& builder, BuiltCurve& curve);

/// The key editor's gestures on one curve, without a window: the view, the selection and the
/// drag. The window feeds it the events and redraws.
class CurveEditState
{
public:
    enum Mode
    {
        AddKey,
        DeleteKey,
        MoveKey,
        MoveTangent
    };
    enum Drag
    {
        Idle = 0,
        Panning = 1,
        MovingKey = 2,
        TurningTangent = 3
    };

    CurveEditState(CurveBuilder& builder, BuiltCurve& curve) : m_builder(builder), m_curve(curve) {}

    CurveView view;

    /// The first selected index, −1 when nothing is selected.
    int selected() const { return m_selection.empty() ? -1 : m_selection.front(); }
    const std::vector<int>& selection() const { return m_selection; }
    void clearSelection() { m_selection.clear(); }
    void select(int index) { m_selection.assign(1, index); }
    /// The selected key; false (and the selection cleared) when the index names no key.
    bool selectedKey(CurveKey& key);

    int drag() const { return m_drag; }
    bool tangentInSide() const { return m_inSide; }

    void leftDown(int px, int py, Mode mode);
    void motion(int mx, int my);
    void leftUp();
    void rightDown(int px, int py);
    void rightUp();
    /// The mouse capture was taken away: whatever gesture runs ends.
    void captureLost() { m_drag = Idle; }
    void wheel(int rotation, int delta);

private:
    CurveBuilder& m_builder;
    BuiltCurve& m_curve;
    int m_drag = Idle;
    int m_pressX = 0;
    int m_pressY = 0;
    float m_originX = 0;
    float m_originY = 0;
    std::vector<int> m_selection;
    bool m_inSide = false;
    WheelZoom m_wheel;
};

} // namespace ZavokInteractiveWidgets
