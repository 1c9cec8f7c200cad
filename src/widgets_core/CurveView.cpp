/*
 * Turns mouse and wheel events into edits of a keyed curve and of the view it is drawn in, and
 * works out the time axis. CurveView maps between pixels and curve coordinates; the pick functions
 * use it to find a key or handle under the mouse. CurveEditState stores the press position and the
 * starting values in its leftDown or rightDown, and motion then computes each new state from them.
 * The two origin fields hold offsets, a key position or an angle and weight, depending on the
 * drag, so only one drag may run at a time. After each key change the drawn curve is rebuilt from
 * the builder.
 */
#include "widgets_core/CurveView.h"

#include "heat_conduction_2d/InterpolationCurve.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ZavokInteractiveWidgets
{

namespace
{

constexpr float curveViewPiF = 3.141592654f;
constexpr double secondsPerDay = 86400;

// Projects the point onto the line through a and b and clamps the parameter t to the segment, so
// beyond an end the distance is to that end. A segment of length zero keeps t = 0 and gives the
// distance to a, without a division by zero.
double curveViewSegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = 0;
    if (len2 > 0)
        t = std::clamp(((px - ax) * dx + (py - ay) * dy) / len2, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

} // namespace

// Pixel rows grow downwards while curve values grow upwards, hence the flip. With height 100 the
// bottom row 99 gives view coordinate -0.5 and row 0 gives 0.49. The size and both scales are
// divisors here and must not be zero.
CurvePoint CurveView::screenToCurve(int px, int py) const
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    CurvePoint p;
    p.x = (static_cast<float>(px) / w - 0.5f) / scaleX - offsetX;
    p.y = ((h - static_cast<float>(py) - 1) / h - 0.5f) / scaleY - offsetY;
    return p;
}

void CurveView::curveToScreen(double x, double y, int& px, int& py) const
{
    const double w = width;
    const double h = height;
    px = static_cast<int>(((offsetX + x) * scaleX + 0.5) * w);
    py = static_cast<int>(h - h * ((offsetY + y) * scaleY + 0.5) - 1);
}

void CurveView::curveToPixel(double x, double y, double& px, double& py) const
{
    px = ((x + offsetX) * scaleX + 0.5) * width;
    py = height - 1 - height * ((y + offsetY) * scaleY + 0.5);
}

// Starts from the neutral view, so an axis whose keys all share one time or value keeps scale 1
// instead of dividing by zero. For times 0 to 100 the scale becomes 0.008 and the offset -50,
// which puts the end keys at view coordinates -0.4 and 0.4.
void CurveView::zoomToExtent(const CurveBuilder& curve)
{
    scaleX = scaleY = 1;
    offsetX = offsetY = 0;
    if (curve.keys.empty())
        return;
    if (curve.keys.size() == 1)
    {
        offsetX = static_cast<float>(-curve.keys[0].time);
        offsetY = static_cast<float>(-curve.keys[0].value);
        return;
    }
    double minT = DBL_MAX, maxT = -DBL_MAX, minV = DBL_MAX, maxV = -DBL_MAX;
    for (const CurveKey& k : curve.keys)
    {
        minT = std::min(minT, k.time);
        maxT = std::max(maxT, k.time);
        minV = std::min(minV, k.value);
        maxV = std::max(maxV, k.value);
    }
    if (maxT - minT > DBL_EPSILON)
        scaleX = static_cast<float>(0.8f / (maxT - minT));
    if (maxV - minV > DBL_EPSILON)
        scaleY = static_cast<float>(0.8f / (maxV - minV));
    offsetX = static_cast<float>(-(maxT + minT) / 2);
    offsetY = static_cast<float>(-(maxV + minV) / 2);
}

// The in handle runs backwards from the key, so equal in and out angles put both handles on one
// straight line. With angle 0 and weight 2 it ends 2 time units before the key.
CurvePoint inHandleEnd(const CurveKey& key)
{
    return {static_cast<float>(key.time - std::cos(key.in_angle) * key.in_weight),
            static_cast<float>(key.value - std::sin(key.in_angle) * key.in_weight)};
}

CurvePoint outHandleEnd(const CurveKey& key)
{
    return {static_cast<float>(key.time + std::cos(key.out_angle) * key.out_weight),
            static_cast<float>(key.value + std::sin(key.out_angle) * key.out_weight)};
}

int pickCurveKey(const CurveView& view, const CurveBuilder& curve, int px, int py)
{
    for (std::size_t i = 0; i < curve.keys.size(); ++i)
    {
        double kx, ky;
        view.curveToPixel(curve.keys[i].time, curve.keys[i].value, kx, ky);
        if (std::fabs(kx - px) <= 2.5 && std::fabs(ky - py) <= 2.5)
            return static_cast<int>(i);
    }
    return -1;
}

// Key index and side are packed into one number, which leftDown unpacks with c / 2 and c % 2; the
// two must change together. Where handle lines overlap, the lower key wins, and within a key the
// in side.
int pickCurveTangent(const CurveView& view, const CurveBuilder& curve, int px, int py)
{
    for (std::size_t i = 0; i < curve.keys.size(); ++i)
    {
        const CurveKey& k = curve.keys[i];
        double kx, ky;
        view.curveToPixel(k.time, k.value, kx, ky);
        for (int side = 0; side < 2; ++side)
        {
            if ((side == 0 ? k.in_tangent_type : k.out_tangent_type) != 0)
                continue;
            const CurvePoint end = side == 0 ? inHandleEnd(k) : outHandleEnd(k);
            double ex, ey;
            view.curveToPixel(end.x, end.y, ex, ey);
            if (curveViewSegmentDistance(px, py, kx, ky, ex, ey) <= 2.5)
                return static_cast<int>(2 * i) + side;
        }
    }
    return -1;
}

int replaceCurveKey(CurveBuilder& curve, int index, CurveKey key)
{
    CurveKey former;
    if (!curve.getKey(index, former))
        return -1;
    // The key is taken out before the new one goes in, so its own time does not count as occupied
    // when only other fields change. If another key holds the new time, the former time has just
    // been freed and the second addKey can use it.
    curve.removeKey(index);
    if (!curve.addKey(key))
    {
        key.time = former.time;
        curve.addKey(key);
    }
    // The index is looked up again by time, since the key may have passed a neighbour.
    return curve.findKey(key.time).second;
}

// The angle comes from the cross product of the two unit vectors, positive for a counter-clockwise
// turn. The same sign serves both sides, because turning either handle counter-clockwise raises
// its angle.
void turnCurveTangent(CurveKey& key, bool inSide, float originAngle, float originWeight,
                      CurvePoint press, CurvePoint mouse)
{
    const float kx = static_cast<float>(key.time);
    const float ky = static_cast<float>(key.value);
    const float ax = press.x - kx, ay = press.y - ky;
    const float bx = mouse.x - kx, by = mouse.y - ky;
    const float la = std::sqrt(ax * ax + ay * ay);
    const float lb = std::sqrt(bx * bx + by * by);
    const float d = lb - la;
    float phi = 0;
    if (la > 0 && lb > 0)
    {
        const float cross = (ax / la) * (by / lb) - (ay / la) * (bx / lb);
        // Rounding can push the cross product slightly past 1, where asin would return NaN.
        phi = std::asin(std::clamp(cross, -1.0f, 1.0f));
    }
    const float angle = std::clamp(originAngle + phi, -curveViewPiF / 2, curveViewPiF / 2);
    // A starting weight of 0.5, pressed 0.4 from the key and dragged to 0.6, gives 0.7. The lower
    // bound keeps the handle from shrinking to nothing or reversing.
    const float weight = std::max(originWeight + d, 0.001f);
    if (inSide)
    {
        key.in_angle = angle;
        key.in_weight = weight;
    }
    else
    {
        key.out_angle = angle;
        key.out_weight = weight;
    }
}

float WheelZoom::add(int rotation, int delta)
{
    if (delta <= 0 || rotation == 0)
        return 1;
    m_rotation += rotation;
    // Integer division truncates toward zero, so the remainder keeps the sign of the rotation.
    // With delta 120, two events of 60 give 1 and then 1.5, one event of 240 gives 3, and -180
    // gives 1 / 1.5 and leaves -60 for the next event.
    const long steps = m_rotation / delta;
    m_rotation -= steps * delta;
    if (steps > 0)
        return 1.5f * static_cast<float>(steps);
    if (steps < 0)
        return 1 / (1.5f * static_cast<float>(-steps));
    return 1;
}

// The sign is read by hand because from_chars does not accept a leading plus. Trailing text is not
// an error: "12abc" gives 12 with `stop` at the "a", so a caller that wants the whole text must
// compare `stop` with `end`. On failure `value` and `stop` stay untouched.
bool parseDecimalNumber(const char* p, const char* end, double& value, const char*& stop)
{
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
    {
        negative = *p == '-';
        ++p;
    }
    // Digits or a point next: no second sign, no "inf" or "nan".
    if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
        return false;
    double parsed = 0;
    const auto result = std::from_chars(p, end, parsed, std::chars_format::general);
    // A lone "." passes the test above and is refused here, as is a number too large for a double,
    // such as "1e999".
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return false;
    value = negative ? -parsed : parsed;
    stop = result.ptr;
    return true;
}

CurveTimeUnit curveTimeUnitForWidth(double width)
{
    // The same bounds as the tick kinds of curveTimeTicks, so that the unit names the numbers
    // on the axis at every width.
    if (!(width > 120))
        return {"s", 1};
    if (!(width > 7200))
        return {"min", 1.0 / 60};
    if (!(width > 172800))
        return {"h", 1.0 / 3600};
    return {"d", 1.0 / 86400};
}

// The factor starts at 0, which no unit has, so the first call reports a change. Comparing doubles
// for equality works because the factors come from the same few constants.
bool CurveTimeUnitTracker::update(float width, std::string& unit)
{
    const CurveTimeUnit u = curveTimeUnitForWidth(width);
    if (u.factor == m_factor)
        return false;
    m_factor = u.factor;
    unit = u.text;
    return true;
}

std::vector<CurveTimeTick> curveTimeTicks(float left, float right,
                                          const std::vector<double>& monthStarts,
                                          const std::vector<std::wstring>& monthNames)
{
    std::vector<CurveTimeTick> ticks;
    if (monthStarts.size() < 13 || monthNames.size() < 12 || !std::isfinite(left) ||
        !std::isfinite(right))
        return ticks;
    const float width = right - left;
    const double year = monthStarts[12];
    // Written as a negated comparison so that a NaN quotient, as from a zero width over a zero
    // year, also ends here.
    if (!(width / year < 20))
        return ticks;
    // Far from time 0 a step may no longer move t: the tick count is bounded instead.
    constexpr std::size_t maxTicks = 2000;

    // trunc rounds toward zero, so a time before 0 leaves a negative remainder, and the year is
    // moved back by one. With a year of 365 days, left = -86400 becomes the last day of the year
    // that starts at -31536000.
    double ys = year * std::trunc(left / year);
    double r = left - ys;
    if (r < 0)
    {
        r += year;
        ys -= year;
    }
    int m = 0;
    for (int i = 0; i < 12; ++i)
        if (monthStarts[i] <= r)
            m = i;
    const int m0 = m;
    int d0 = 0;

    auto push = [&](double t, std::wstring label)
    {
        CurveTimeTick tick;
        tick.time = t;
        tick.label = std::move(label);
        ticks.push_back(std::move(tick));
    };

    if (width > 2592000)
    {
        // The first tick is the start of the month that contains the left edge, so it may lie
        // outside the view. t simply adds up month lengths, which is why `ys` needs no update when
        // m wraps to January; m + 1 reaches 12, the year's end.
        double t = ys + monthStarts[m];
        while (t < right && ticks.size() < maxTicks)
        {
            push(t, monthNames[m]);
            t += monthStarts[m + 1] - monthStarts[m];
            m = (m + 1) % 12;
        }
    }
    else if (width > 172800)
    {
        // Whole days since the month began: 3.5 days in gives d = 3 and the label "4". The first
        // day of a month also carries the first two letters of the month's name.
        int d = static_cast<int>(std::trunc((left - ys - monthStarts[m]) / secondsPerDay));
        d0 = d;
        double t = ys + monthStarts[m] + d * secondsPerDay;
        do
        {
            std::wstring label = std::to_wstring(d + 1);
            if (d == 0)
                label = monthNames[m].substr(0, 2) + L". " + label;
            push(t, std::move(label));
            t += secondsPerDay;
            d += 1;
            // The slack of 864 seconds, a hundredth of a day, makes a tick that lands on the month
            // boundary count as the next month. After day 31 of a January of 2678400 seconds, t -
            // ys equals the boundary; a bare less-than would fail and label a day 32.
            if (monthStarts[m + 1] - 864 < t - ys)
            {
                d = 0;
                if (++m == 12)
                {
                    m = 0;
                    ys += year;
                }
            }
        } while (t < right && ticks.size() < maxTicks);
    }
    else
    {
        double period = 60, step = 1;
        if (width > 7200)
            period = 86400, step = 3600;
        else if (width > 120)
            period = 3600, step = 60;
        // Counting starts at a whole minute, hour or day, so the labels stay with their times
        // while the view pans within it. At left = 130 and width 100 the first tick is at 120 with
        // label "0", the next at 121 with "1".
        double t = period * std::trunc(left / period);
        int c = 0;
        while (t < right && ticks.size() < maxTicks)
        {
            push(t, std::to_wstring(c));
            ++c;
            t += step;
        }
    }
    // The parity includes the first month and day, not just the position in the list, so a label
    // does not jump to the other edge when the tick before it scrolls out. April is the second
    // tick after March (2 + 1) and the first on its own (3 + 0), odd both times.
    for (std::size_t j = 0; j < ticks.size(); ++j)
        ticks[j].top = (m0 + d0 + static_cast<long>(j)) % 2 == 0;
    return ticks;
}

std::vector<bool> curveXLabelsShown(const std::vector<int>& columns, const std::vector<int>& widths)
{
    std::vector<bool> shown(columns.size(), false);
    std::vector<int> drawn;
    // Skipped labels are not remembered, so they block nothing. For columns 100, 105 and 130 with
    // widths of 20, the second covers 95 to 125 and is dropped, while the third covers 120 to 150
    // and is drawn. A missing width counts as 0.
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        const int from = columns[i] - 10;
        const int to = columns[i] + (i < widths.size() ? widths[i] : 0);
        if (std::any_of(drawn.begin(), drawn.end(), [&](int c) { return c >= from && c <= to; }))
            continue;
        drawn.push_back(columns[i]);
        shown[i] = true;
    }
    return shown;
}

std::vector<bool> curveValueLabelsShown(const std::vector<int>& rows)
{
    std::vector<bool> shown(rows.size(), false);
    std::vector<int> drawn;
    // Each row is compared with the drawn ones only: of the rows 0, 8 and 16 the second is
    // skipped, and the third is drawn because it lies 16 from the first.
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        const bool near = std::any_of(drawn.begin(), drawn.end(),
                                      [&](int r) { return std::abs(r - rows[i]) <= 10; });
        if (near)
            continue;
        drawn.push_back(rows[i]);
        shown[i] = true;
    }
    return shown;
}

void rebuildCurve(CurveBuilder& builder, BuiltCurve& curve)
{
    // build leaves the curve untouched without keys; an emptied curve must draw nothing.
    if (builder.keys.empty())
    {
        // The assignment resets the whole curve, so the weighting and both infinity settings have
        // to be copied over from the builder afterwards.
        curve = BuiltCurve();
        curve.weighted = builder.weighted;
        curve.pre_infinity = builder.pre_infinity;
        curve.post_infinity = builder.post_infinity;
        return;
    }
    ky::numeric::build(builder, curve);
}

// An index that no longer names a key clears the selection here, which lets motion end its drag
// instead of editing a wrong key.
bool CurveEditState::selectedKey(CurveKey& key)
{
    if (m_selection.empty())
        return false;
    if (!m_builder.getKey(m_selection.front(), key))
    {
        m_selection.clear();
        return false;
    }
    return true;
}

// The selection is cleared before the mode is looked at, so a press that hits nothing deselects,
// and no index outlives a deleted key. Only the two move modes start a drag; adding and deleting
// are complete with the press.
void CurveEditState::leftDown(int px, int py, Mode mode)
{
    m_pressX = px;
    m_pressY = py;
    if (m_drag != Idle)
        return;
    m_selection.clear();
    switch (mode)
    {
    case AddKey:
    {
        const CurvePoint p = view.screenToCurve(px, py);
        m_builder.addPoint(p.x, p.y);
        select(m_builder.findKey(p.x).second);
        rebuildCurve(m_builder, m_curve);
        break;
    }
    case DeleteKey:
    {
        const int i = pickCurveKey(view, m_builder, px, py);
        if (i != -1)
        {
            m_builder.removeKey(i);
            rebuildCurve(m_builder, m_curve);
        }
        break;
    }
    case MoveKey:
    {
        const int i = pickCurveKey(view, m_builder, px, py);
        if (i != -1)
        {
            m_drag = MovingKey;
            select(i);
            m_originX = static_cast<float>(m_builder.keys[i].time);
            m_originY = static_cast<float>(m_builder.keys[i].value);
        }
        break;
    }
    case MoveTangent:
    {
        const int c = pickCurveTangent(view, m_builder, px, py);
        if (c != -1)
        {
            m_drag = TurningTangent;
            m_inSide = c % 2 == 0;
            select(c / 2);
            const CurveKey& k = m_builder.keys[c / 2];
            m_originX = static_cast<float>(m_inSide ? k.in_angle : k.out_angle);
            m_originY = static_cast<float>(m_inSide ? k.in_weight : k.out_weight);
        }
        break;
    }
    }
}

// Positions are computed from the press and its starting values, not from the previous event, so
// rounding does not add up and a key held back by an occupied time catches up with the mouse. At
// width 500 and scale 0.01, 50 pixels move a key by 10.
void CurveEditState::motion(int mx, int my)
{
    const float w = static_cast<float>(view.width);
    const float h = static_cast<float>(view.height);
    switch (m_drag)
    {
    case Panning:
        view.offsetX = m_originX + static_cast<float>(mx - m_pressX) / (view.scaleX * w);
        view.offsetY = m_originY - static_cast<float>(my - m_pressY) / (view.scaleY * h);
        break;
    case MovingKey:
    {
        CurveKey k;
        if (!selectedKey(k))
        {
            m_drag = Idle;
            break;
        }
        k.time = m_originX + static_cast<float>(mx - m_pressX) / (view.scaleX * w);
        k.value = m_originY - static_cast<float>(my - m_pressY) / (view.scaleY * h);
        // The key can change places with a neighbour during the drag, so the selection has to
        // follow the returned index.
        select(replaceCurveKey(m_builder, selected(), k));
        rebuildCurve(m_builder, m_curve);
        break;
    }
    case TurningTangent:
    {
        CurveKey k;
        if (!selectedKey(k))
        {
            m_drag = Idle;
            break;
        }
        // The press pixel is converted again at each event, so both points go through the same
        // view even if the wheel zoomed during the drag.
        turnCurveTangent(k, m_inSide, m_originX, m_originY, view.screenToCurve(m_pressX, m_pressY),
                         view.screenToCurve(mx, my));
        select(replaceCurveKey(m_builder, selected(), k));
        rebuildCurve(m_builder, m_curve);
        break;
    }
    default:
        break;
    }
}

// Ends only the drags the left button starts; a pan goes on until the right button is released or
// the capture is lost.
void CurveEditState::leftUp()
{
    if (m_drag == MovingKey || m_drag == TurningTangent)
        m_drag = Idle;
}

void CurveEditState::rightDown(int px, int py)
{
    m_pressX = px;
    m_pressY = py;
    if (m_drag != Idle)
        return;
    m_drag = Panning;
    m_originX = view.offsetX;
    m_originY = view.offsetY;
}

void CurveEditState::rightUp()
{
    if (m_drag == Panning)
        m_drag = Idle;
}

// The offsets stay as they are, so the curve point in the middle of the canvas keeps its place
// while zooming.
void CurveEditState::wheel(int rotation, int delta)
{
    const float f = m_wheel.add(rotation, delta);
    view.scaleX *= f;
    view.scaleY *= f;
}

} // namespace ZavokInteractiveWidgets
