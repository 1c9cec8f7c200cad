/*
 * Checks a curve editor from its key list up to whole mouse gestures, without opening a window.
 * Keys live in a CurveBuilder, rebuildCurve turns them into the points of a BuiltCurve, and a
 * CurveEditState works on both objects, so the tests can read the effect of a gesture directly
 * from them. A CurveView converts between curve units and pixels, and picking and dragging go
 * through it, so its size and scale must be set before pixels are computed. Gestures run as press,
 * motion and release, or end early when the capture is lost. The axis functions are tested apart
 * from this, with times in seconds and the month boundaries passed in.
 */
#include "widgets_core/CurveView.h"

#include "heat_conduction_2d/InterpolationCurve.h"
#include "heat_conduction_2d/Psychrometrics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZavokInteractiveWidgets;

namespace CurveViewTest
{

// Fields other than time and value keep their defaults, so a test that needs a tangent handle has
// to set its type, angle and weight itself.
CurveKey key(double t, double v)
{
    CurveKey k;
    k.time = t;
    k.value = v;
    return k;
}

CurveBuilder builderOf(std::initializer_list<std::pair<double, double>> points)
{
    CurveBuilder b;
    for (const auto& p : points)
        b.addKey(key(p.first, p.second));
    return b;
}

// Entry i is the start of month i in seconds from the start of the year, counted from 0: entry 1
// is 1 February and entry 10 is 1 November.
std::vector<double> months()
{
    std::vector<double> m;
    ky::heat_conduction_2d::monthBoundaryTimes(m);
    return m;
}

// Month ticks show these names whole, while day ticks shorten them to two letters, as in "Ja. 1".
std::vector<std::wstring> names()
{
    return {L"January", L"February", L"March",     L"April",   L"May",      L"June",
            L"July",    L"August",   L"September", L"October", L"November", L"December"};
}

} // namespace CurveViewTest

using namespace CurveViewTest;

TEST(CurveBuilderKeys, GetAndRemoveRefuseIndicesThatNameNoKey)
{
    CurveBuilder b = builderOf({{0, 1}, {5, 2}, {9, 3}});
    CurveKey k = key(-7, -7);
    // With three keys, 3 is the first index past the end, the likeliest slip in a range check. A
    // refused read must also leave the passed key as it was.
    for (int bad : {-1, 3, 100})
    {
        EXPECT_FALSE(b.getKey(bad, k));
        EXPECT_EQ(k.time, -7);
        EXPECT_FALSE(b.removeKey(bad));
        EXPECT_EQ(b.keys.size(), 3u);
    }
    ASSERT_TRUE(b.getKey(1, k));
    EXPECT_EQ(k.time, 5);
    ASSERT_TRUE(b.removeKey(0));
    ASSERT_EQ(b.keys.size(), 2u);
    EXPECT_EQ(b.keys[0].time, 5);
    EXPECT_EQ(b.keys[1].time, 9);
}

TEST(CurveViewFit, FitsKeysIntoTheMiddleEightyPercent)
{
    CurveView v;
    // Leftovers from an earlier view are set first, so the fit to an empty curve has to reset them
    // rather than merely do nothing.
    v.scaleX = 7;
    v.offsetY = 3;
    v.zoomToExtent(CurveBuilder());
    EXPECT_EQ(v.scaleX, 1);
    EXPECT_EQ(v.scaleY, 1);
    EXPECT_EQ(v.offsetX, 0);
    EXPECT_EQ(v.offsetY, 0);

    // A single key has no extent to scale by, so the scale is 1 and the offsets, the negated key
    // position, bring it to the centre.
    v.zoomToExtent(builderOf({{4, -2}}));
    EXPECT_EQ(v.scaleX, 1);
    EXPECT_EQ(v.offsetX, -4);
    EXPECT_EQ(v.offsetY, 2);

    // The scale is 0.8 divided by the extent: 0.8 / 10 = 0.08 and 0.8 / 5 = 0.16. The offset is
    // the negated middle of the keys. The visible width is 1 / 0.08 = 12.5, so the view reaches
    // 6.25 to each side of 5, from -1.25 to 11.25.
    v.zoomToExtent(builderOf({{0, 0}, {10, 5}}));
    EXPECT_NEAR(v.scaleX, 0.08, 1e-7);
    EXPECT_NEAR(v.scaleY, 0.16, 1e-7);
    EXPECT_EQ(v.offsetX, -5);
    EXPECT_EQ(v.offsetY, -2.5);
    EXPECT_NEAR(v.left(), -1.25, 1e-5);
    EXPECT_NEAR(v.right(), 11.25, 1e-5);

    // Keys of equal value have no height, and dividing by it would fail; the vertical scale falls
    // back to 1 while time is still fitted with 0.8 / 20 = 0.04.
    v.zoomToExtent(builderOf({{0, 3}, {10, 3}, {20, 3}}));
    EXPECT_EQ(v.scaleY, 1);
    EXPECT_NEAR(v.scaleX, 0.04, 1e-7);
    EXPECT_EQ(v.offsetY, -3);
}

TEST(CurveViewTransform, RoundTripsWithinAPixelAndPanningFollowsTheMouse)
{
    struct Case
    {
        float sx, sy, ox, oy;
        int w, h;
    };
    // The cases reach from a plain view to one about a year wide (1 / 3e-8 is some 33 million
    // seconds) and one only 0.004 wide, because the view keeps floats and rounding shows at both
    // extremes.
    const Case cases[] = {{1, 1, 0, 0, 640, 480},
                          {0.08f, 0.16f, -5, -2.5f, 800, 300},
                          {3e-8f, 0.05f, -1.5e7f, 10, 1000, 700},
                          {250, 40, 0.01f, -0.3f, 101, 57}};
    for (const Case& c : cases)
    {
        CurveView v;
        v.scaleX = c.sx;
        v.scaleY = c.sy;
        v.offsetX = c.ox;
        v.offsetY = c.oy;
        v.width = c.w;
        v.height = c.h;
        for (int px : {0, 1, c.w / 3, c.w - 1})
            for (int py : {0, c.h / 2, c.h - 1})
            {
                const CurvePoint p = v.screenToCurve(px, py);
                int qx, qy;
                v.curveToScreen(p.x, p.y, qx, qy);
                EXPECT_LE(std::abs(qx - px), 1) << c.w << " " << px;
                EXPECT_LE(std::abs(qy - py), 1) << c.h << " " << py;
            }

        CurveBuilder b;
        BuiltCurve built;
        CurveEditState s(b, built);
        s.view = v;
        // Panning must keep the curve point that was under the cursor at the press under the
        // cursor after the move, so the same point is read back at the new pixel.
        const CurvePoint before = s.view.screenToCurve(c.w / 4, c.h / 3);
        s.rightDown(c.w / 4, c.h / 3);
        EXPECT_EQ(s.drag(), CurveEditState::Panning);
        s.motion(c.w / 2 + 7, c.h / 2 - 5);
        const CurvePoint after = s.view.screenToCurve(c.w / 2 + 7, c.h / 2 - 5);
        // One pixel is 1 / (scale * width) curve units, for example 1 / (0.08 * 800) = 0.015625.
        // One and a half pixels are allowed, plus a share of the position itself for float
        // rounding at large times.
        const double tolX = 1.5 / (c.sx * c.w) + 1e-6 * std::fabs(before.x);
        const double tolY = 1.5 / (c.sy * c.h) + 1e-6 * std::fabs(before.y);
        EXPECT_NEAR(after.x, before.x, tolX);
        EXPECT_NEAR(after.y, before.y, tolY);
        s.rightUp();
        EXPECT_EQ(s.drag(), CurveEditState::Idle);
    }
}

TEST(CurveViewWheel, WholeDeltasZoomAndRemaindersAccumulate)
{
    CurveBuilder b;
    BuiltCurve built;
    CurveEditState s(b, built);
    s.wheel(120, 120);
    EXPECT_FLOAT_EQ(s.view.scaleX, 1.5f);
    s.wheel(-120, 120);
    EXPECT_FLOAT_EQ(s.view.scaleX, 1.0f);
    // Two steps in one event give 1.5 * 2 = 3, not 1.5 squared. Turning back by one step, as
    // above, divides by 1.5.
    s.wheel(240, 120);
    EXPECT_FLOAT_EQ(s.view.scaleY, 3.0f);
    s.wheel(0, 120);
    EXPECT_FLOAT_EQ(s.view.scaleY, 3.0f);

    // Fine-grained wheels send parts of a step. 60 of 120 does nothing yet, the next 60 completes
    // a step and gives 1.5, and the third starts a new remainder. A step size of 0 must be
    // answered with 1, as nothing can be divided by it.
    WheelZoom w;
    EXPECT_EQ(w.add(60, 120), 1.0f);
    EXPECT_EQ(w.add(60, 120), 1.5f);
    EXPECT_EQ(w.add(60, 120), 1.0f);
    EXPECT_EQ(w.add(0, 120), 1.0f);
    EXPECT_EQ(w.add(60, 0), 1.0f);

    CurveEditState z(b, built);
    z.view.scaleX = 0.37f;
    z.view.scaleY = 12.5f;
    // Three steps in and three out multiply and divide by 1.5 * 1.5 * 1.5 = 3.375, so the view
    // must come back to its start apart from float rounding.
    for (int i = 0; i < 3; ++i)
        z.wheel(120, 120);
    for (int i = 0; i < 3; ++i)
        z.wheel(-120, 120);
    EXPECT_NEAR(z.view.scaleX, 0.37, 1e-6);
    EXPECT_NEAR(z.view.scaleY / 12.5, 1.0, 1e-6);
}

TEST(CurveViewPicking, KeysWithinFivePixelsAndHandlesAlongTheirLine)
{
    CurveBuilder b = builderOf({{0, 0}, {10, 5}});
    b.keys[0].out_tangent_type = 0;
    b.keys[0].out_angle = 0;
    b.keys[0].out_weight = 4;
    b.keys[1].in_tangent_type = 0;
    b.keys[1].in_angle = 0;
    b.keys[1].in_weight = 4;
    CurveView v;
    v.width = 500;
    v.height = 400;
    v.zoomToExtent(b);
    double kx, ky;
    v.curveToPixel(0, 0, kx, ky);
    const int x0 = static_cast<int>(std::lround(kx)), y0 = static_cast<int>(std::lround(ky));
    EXPECT_EQ(pickCurveKey(v, b, x0, y0), 0);
    EXPECT_EQ(pickCurveKey(v, b, x0 + 2, y0 - 2), 0);
    // An offset of 2 pixels both ways still hits, but 4 pixels to one side misses, so the five
    // pixels of the test name cannot be a radius.
    EXPECT_EQ(pickCurveKey(v, b, x0 + 4, y0), -1);
    EXPECT_EQ(pickCurveKey(CurveView(), CurveBuilder(), 0, 0), -1);

    // Out-handle of key 0 runs 4 units to the right: caught in its middle, not beyond its end.
    double mx, my;
    v.curveToPixel(2, 0, mx, my);
    // The result names both key and side: the out-handle of key 0 is 1 and the in-handle of key 1,
    // checked below, is 2, which fits twice the key index plus 1 for the out side. A click two
    // pixels off the line still counts.
    EXPECT_EQ(pickCurveTangent(v, b, static_cast<int>(mx), static_cast<int>(std::lround(my)) + 2),
              1);
    v.curveToPixel(5, 0, mx, my);
    EXPECT_EQ(pickCurveTangent(v, b, static_cast<int>(mx), static_cast<int>(std::lround(my))), -1);
    // In-handle of key 1 ends at (6, 5).
    v.curveToPixel(7, 5, mx, my);
    EXPECT_EQ(pickCurveTangent(v, b, static_cast<int>(mx), static_cast<int>(std::lround(my))), 2);
    // A smooth side has no handle.
    b.keys[1].in_tangent_type = 6;
    EXPECT_EQ(pickCurveTangent(v, b, static_cast<int>(mx), static_cast<int>(std::lround(my))), -1);

    // Two keys under the cursor: the lower index wins.
    CurveBuilder close = builderOf({{0, 0}, {1e-6, 0}});
    CurveView cv;
    cv.width = cv.height = 100;
    // At scale 1 and 100 pixels the keys are 0.0001 pixel apart and share a pixel.
    EXPECT_EQ(pickCurveKey(cv, close, 50, 49), 0);
}

TEST(CurveViewGestures, AddDragAndDropKeepEveryKey)
{
    CurveBuilder b = builderOf({{0, 0}, {10, 5}, {20, 0}});
    BuiltCurve built;
    rebuildCurve(b, built);
    CurveEditState s(b, built);
    s.view.width = 400;
    s.view.height = 300;
    s.view.zoomToExtent(b);

    // Add at a pixel, then at the very same time again: nothing is added, the key is selected.
    s.leftDown(100, 150, CurveEditState::AddKey);
    // The fitted view is 25 seconds wide and starts at -2.5, so pixel 100 of 400 is time 3.75,
    // between the first two keys. The press itself adds the key and rebuilds the curve, before any
    // release.
    ASSERT_EQ(b.keys.size(), 4u);
    const int added = s.selected();
    const double addedTime = b.keys[added].time;
    EXPECT_EQ(built.points.size(), 4u);
    s.leftUp();
    // The same column means the same time, though the row differs.
    s.leftDown(100, 40, CurveEditState::AddKey);
    EXPECT_EQ(b.keys.size(), 4u);
    EXPECT_EQ(b.keys[s.selected()].time, addedTime);
    s.leftUp();
    // The added key is taken out directly on the builder, which leaves keys at 0, 10 and 20 for
    // the drag.
    b.removeKey(s.selected());

    // Drag key 0 past key 1: the keys reorder and the selection follows the dragged key.
    int px, py;
    s.view.curveToScreen(0, 0, px, py);
    s.leftDown(px, py, CurveEditState::MoveKey);
    ASSERT_EQ(s.drag(), CurveEditState::MovingKey);
    ASSERT_EQ(s.selected(), 0);
    int tx, ty;
    // Time 15 lies between the keys at 10 and 20, so the dragged key passes one neighbour and its
    // index goes from 0 to 1. A selection kept as a bare index would now point at the wrong key.
    s.view.curveToScreen(15, 0, tx, ty);
    s.motion(tx, ty);
    ASSERT_EQ(b.keys.size(), 3u);
    EXPECT_EQ(s.selected(), 1);
    EXPECT_NEAR(b.keys[1].time, 15, 0.1);
    EXPECT_EQ(b.keys[0].time, 10);

    // Retyped onto the time of key 20: both keys stay, the edited one keeps its time.
    CurveKey onto = b.keys[s.selected()];
    onto.time = 20;
    onto.value = 7;
    // Only the time is refused; the new value 7 is taken over. The returned index must be used
    // from here on, since a replaced key can change its place.
    const int at = replaceCurveKey(b, s.selected(), onto);
    ASSERT_EQ(b.keys.size(), 3u);
    EXPECT_EQ(b.keys[at].value, 7);
    EXPECT_EQ(b.keys[2].time, 20);
    EXPECT_EQ(b.keys[2].value, 0);
    EXPECT_NE(b.keys[at].time, 20);
    s.leftUp();
    EXPECT_EQ(s.drag(), CurveEditState::Idle);

    // A stale selection neither moves nor invents a key.
    s.select(9);
    CurveKey k;
    // The selected index 9 does not exist among three keys. Asking for the key reports failure and
    // also clears the selection to -1.
    EXPECT_FALSE(s.selectedKey(k));
    EXPECT_EQ(s.selected(), -1);
    EXPECT_EQ(replaceCurveKey(b, 9, key(0, 0)), -1);
    EXPECT_EQ(b.keys.size(), 3u);

    // Capture lost during a drag: idle again.
    s.view.zoomToExtent(b);
    // The keys have moved since the last fit, so the pixel of the first key is computed afresh.
    s.view.curveToScreen(b.keys[0].time, b.keys[0].value, px, py);
    s.leftDown(px, py, CurveEditState::MoveKey);
    ASSERT_EQ(s.drag(), CurveEditState::MovingKey);
    s.captureLost();
    EXPECT_EQ(s.drag(), CurveEditState::Idle);
    // After the capture is lost, mouse moves may still arrive and must not drag the key along.
    s.motion(px + 50, py + 50);
    EXPECT_EQ(b.keys[0].time, 10);

    // Delete key picks and removes.
    s.leftDown(px, py, CurveEditState::DeleteKey);
    EXPECT_EQ(b.keys.size(), 2u);
    EXPECT_EQ(built.points.size(), 2u);
}

TEST(CurveViewGestures, DroppingAKeyOntoAnothersTimeByDragKeepsBoth)
{
    CurveBuilder b = builderOf({{0, 0}, {10, 5}});
    BuiltCurve built;
    rebuildCurve(b, built);
    CurveEditState s(b, built);
    s.view.width = 100;
    s.view.height = 100;
    s.view.scaleX = 0.01f; // one pixel = 1 s
    s.view.scaleY = 0.01f;
    s.view.offsetX = -50;
    s.view.offsetY = 0;
    int px, py;
    s.view.curveToScreen(0, 0, px, py);
    s.leftDown(px, py, CurveEditState::MoveKey);
    ASSERT_EQ(s.selected(), 0);
    // Ten pixels right is exactly the time of the other key, so the time stays at 0. Pixel rows
    // count downwards, so three pixels up raise the value by 3, and that part of the move is kept.
    s.motion(px + 10, py - 3); // onto t = 10
    ASSERT_EQ(b.keys.size(), 2u);
    EXPECT_EQ(b.keys[0].time, 0);
    EXPECT_NEAR(b.keys[0].value, 3, 1e-4);
    EXPECT_EQ(b.keys[1].value, 5);
    EXPECT_EQ(s.selected(), 0);
}

TEST(CurveViewGestures, TangentTurnStaysWithinRightAnglesAndKeepsAWeight)
{
    CurveKey k = key(0, 0);
    k.out_tangent_type = 0;
    // Pull the handle end from (1, 0) round to (-1, 0.001): nearly 180°, clamped to 90°.
    turnCurveTangent(k, false, 0, 1, {1, 0}, {-1, 0.001f});
    EXPECT_LE(k.out_angle, curveEditorPi / 2 + 1e-6);
    EXPECT_GE(k.out_angle, -curveEditorPi / 2 - 1e-6);
    turnCurveTangent(k, false, 0, 1, {1, 0}, {0, 1});
    EXPECT_NEAR(k.out_angle, curveEditorPi / 2, 1e-6);
    // The turn is measured from the grabbed point to the current one and added to the angle at the
    // start of the drag: from (1, 0) to (0.5, -0.5) is -45 degrees, so 0.2 becomes about -0.585.
    // The weight changes by the difference in distance from the key, 1 + (0.707 - 1) = 0.707.
    turnCurveTangent(k, false, 0.2f, 1, {1, 0}, {0.5f, -0.5f});
    EXPECT_NEAR(k.out_angle, 0.2 - curveEditorPi / 4, 1e-5);
    EXPECT_NEAR(k.out_weight, 1 + (std::sqrt(0.5) - 1), 1e-5);
    // Dragged onto the key itself, the handle has no direction, so the angle stays at its start
    // value. The weight would become 0 and is held at 0.001, which leaves a handle that still has
    // a length.
    turnCurveTangent(k, true, 0.3f, 1, {-1, 0}, {0, 0});
    EXPECT_NEAR(k.in_angle, 0.3, 1e-7);
    EXPECT_NEAR(k.in_weight, 0.001, 1e-9);

    // Through the gesture: grab the out-handle and drag it.
    CurveBuilder b;
    // The key still carries the out-angle of about -0.585 and the weight of 0.707 from the calls
    // above. With 50 pixels per unit its handle ends about 35 pixels from the key, clear of the
    // key itself.
    b.addKey(k);
    BuiltCurve built;
    rebuildCurve(b, built);
    CurveEditState s(b, built);
    s.view.width = s.view.height = 200;
    s.view.scaleX = s.view.scaleY = 0.25f;
    double ex, ey;
    const CurvePoint end = outHandleEnd(b.keys[0]);
    s.view.curveToPixel(end.x, end.y, ex, ey);
    s.leftDown(static_cast<int>(ex), static_cast<int>(ey), CurveEditState::MoveTangent);
    ASSERT_EQ(s.drag(), CurveEditState::TurningTangent);
    EXPECT_FALSE(s.tangentInSide());
    s.motion(100, 0);
    EXPECT_GE(b.keys[0].out_angle, -curveEditorPi / 2 - 1e-6);
    EXPECT_LE(b.keys[0].out_angle, curveEditorPi / 2 + 1e-6);
    EXPECT_GE(b.keys[0].out_weight, 0.001 - 1e-9);
    EXPECT_EQ(s.selected(), 0);
}

TEST(CurveViewNumbers, DegreesToRadians)
{
    EXPECT_NEAR(curveEditorPi * 45.0 / 180, 0.7853981635, 1e-10);
}

TEST(CurveViewCalendar, TimeUnitFollowsTheVisibleWidth)
{
    struct Case
    {
        double width;
        const char* unit;
    };
    // Each bound belongs to the smaller unit: 120 seconds still reads in seconds, 7200 (two hours)
    // in minutes and 172800 (two days) in hours.
    for (const Case& c : {Case{119, "s"}, Case{120, "s"}, Case{121, "min"}, Case{7200, "min"},
                          Case{7201, "h"}, Case{172800, "h"}, Case{172801, "d"}})
        EXPECT_STREQ(curveTimeUnitForWidth(c.width).text, c.unit) << c.width;

    CurveTimeUnitTracker tracker;
    std::string unit;
    // The tracker answers true only when the unit differs from the last one it reported. The first
    // call always counts as a change, and 200000 seconds still reads in days, so the second does
    // not.
    EXPECT_TRUE(tracker.update(31536000, unit));
    EXPECT_EQ(unit, "d");
    unit.clear();
    EXPECT_FALSE(tracker.update(200000, unit));
    EXPECT_TRUE(tracker.update(100, unit));
    EXPECT_EQ(unit, "s");
    EXPECT_DOUBLE_EQ(tracker.factor(), 1);
}

TEST(CurveViewCalendar, TheAxisUnitNamesWhatItsNumbersCount)
{
    // Numbered ticks one unit apart, at the bounds of each tick kind and around them; day and
    // month ticks (one day or more apart) go with days.
    const auto ms = months();
    const auto mn = names();
    for (float width : {60.f, 119.f, 120.f, 121.f, 3000.f, 7200.f, 7201.f, 100000.f, 108000.f,
                        172800.f, 172801.f, 2592000.f, 5184000.f, 31536000.f})
    {
        const auto ticks = curveTimeTicks(0, width, ms, mn);
        // The next line reads the first two ticks, so the test has to stop here if there are
        // fewer.
        ASSERT_GE(ticks.size(), 2u) << width;
        const double apart = ticks[1].time - ticks[0].time;
        const CurveTimeUnit unit = curveTimeUnitForWidth(width);
        // Month ticks are 28 to 31 days apart, so for days only a lower bound can be checked. The
        // factor turns seconds into the unit: hour ticks are 3600 seconds apart, and 3600 times
        // the factor must give 1.
        if (unit.text == std::string("d"))
            EXPECT_GE(apart, 86400.0) << width;
        else
            EXPECT_DOUBLE_EQ(apart * unit.factor, 1.0) << width << " " << unit.text;
    }
}

TEST(CurveViewCalendar, TicksForMonthsDaysAndClockUnits)
{
    const auto ms = months();
    const auto mn = names();
    const double year = 31536000;

    // Width 120 s: second ticks, counted from the minute.
    auto ticks = curveTimeTicks(0, 120, ms, mn);
    // The ticks run from 0 to 119; the right edge itself gets none.
    ASSERT_EQ(ticks.size(), 120u);
    EXPECT_EQ(ticks[5].label, L"5");
    EXPECT_EQ(ticks[5].time, 5);

    // Hour ticks count on past 23.
    ticks = curveTimeTicks(0, 100000, ms, mn);
    // 100000 / 3600 is about 27.8, so the hours 0 to 27 give 28 ticks.
    ASSERT_EQ(ticks.size(), 28u);
    EXPECT_EQ(ticks[25].label, L"25");
    EXPECT_TRUE(ticks[0].top);
    EXPECT_FALSE(ticks[1].top);

    // Day ticks across February into March.
    ticks = curveTimeTicks(static_cast<float>(ms[1] + 20 * 86400),
                           static_cast<float>(ms[2] + 5 * 86400), ms, mn);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks[0].label, L"21");
    // The range start is 51 * 86400 = 4406400, below 2^24, so the cast to float loses nothing and
    // the times can be compared exactly.
    EXPECT_EQ(ticks[0].time, ms[1] + 20 * 86400);
    std::size_t first = 0;
    while (first < ticks.size() && ticks[first].time != ms[2])
        ++first;
    ASSERT_LT(first, ticks.size());
    // Only the first day of a month carries the month name, and the day before it is 28, as the
    // calendar has no leap day.
    EXPECT_EQ(ticks[first].label, L"Ma. 1");
    EXPECT_EQ(ticks[first + 1].label, L"2");
    EXPECT_EQ(ticks[first - 1].label, L"28");
    // Rows alternate from month + first day index: 1 + 20 is odd.
    EXPECT_FALSE(ticks[0].top);
    EXPECT_TRUE(ticks[1].top);

    ticks = curveTimeTicks(0, 5 * 86400, ms, mn);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[0].label, L"Ja. 1");
    EXPECT_EQ(ticks[1].label, L"2");

    // A range starting before 0 runs month ticks from last year's November into this year.
    ticks = curveTimeTicks(static_cast<float>(-50 * 86400), static_cast<float>(70 * 86400), ms, mn);
    ASSERT_GE(ticks.size(), 4u);
    // The range starts 50 days before the year, inside November. The first tick is the start of
    // that month, 304 - 365 = -61 days, and so lies left of the visible range; the month at the
    // left edge still gets its label.
    EXPECT_EQ(ticks[0].label, L"November");
    EXPECT_EQ(ticks[0].time, ms[10] - year);
    EXPECT_EQ(ticks[1].label, L"December");
    EXPECT_EQ(ticks[2].label, L"January");
    EXPECT_EQ(ticks[2].time, 0);
    EXPECT_EQ(ticks[3].label, L"February");
    EXPECT_EQ(ticks[3].time, ms[1]);

    // Twenty years wide: no time grid; far from 0 the tick count stays bounded.
    EXPECT_TRUE(curveTimeTicks(0, static_cast<float>(20 * year), ms, mn).empty());
    EXPECT_FALSE(curveTimeTicks(0, static_cast<float>(19 * year), ms, mn).empty());
    // Near 1e30 one day added to a time is lost in rounding, even in a double, so a loop stepping
    // from tick to tick would never reach its end without a bound.
    EXPECT_LE(curveTimeTicks(1e30f, 1e30f * (1 + 1e-7f), ms, mn).size(), 2000u);
    // Comparisons with NaN are false, so a range check written the wrong way round would let it
    // through.
    EXPECT_TRUE(curveTimeTicks(NAN, 5, ms, mn).empty());
}

TEST(CurveViewCalendar, ValueLabelsCloserThanElevenPixelsAreSkipped)
{
    const std::vector<bool> shown = curveValueLabelsShown({100, 110, 111, 90, 300});
    // 110 is 10 pixels from 100 and is skipped; 111 is 11 away and shown, although it is next to
    // 110, so a skipped label blocks nothing. 90 is compared with the earlier 100, not only with
    // its direct predecessor.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false, true}));
}

TEST(CurveViewCalendar, XLabelsSkipOnlyWhenAnEarlierOneStartsInTheirSpan)
{
    // Blocked from 10 px left of the start to the end of the label (30 px wide); a label that
    // started further left does not block, even where the two overlap (240 after 200).
    const std::vector<bool> shown =
        curveXLabelsShown({200, 195, 150, 240, 189, 260, 250}, {30, 30, 30, 30, 30, 30, 0});
    // For 195 the span is 185 to 225, which holds the start at 200, so it is skipped; 189 is
    // skipped likewise. 260 spans 250 to 290 and passes beside 240. The last label has no width,
    // yet its span from 240 to 250 still meets the start at 240, so the left bound is included.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, true, false, true, false}));
}

TEST(CurveViewRebuild, AnEmptiedBuilderGivesAnEmptyCurve)
{
    CurveBuilder b = builderOf({{0, 1}, {5, 2}});
    BuiltCurve built;
    rebuildCurve(b, built);
    EXPECT_EQ(built.points.size(), 2u);
    // The same BuiltCurve is used again, so points of the earlier build would remain if rebuilding
    // returned early for a builder without keys.
    b.keys.clear();
    rebuildCurve(b, built);
    EXPECT_TRUE(built.points.empty());
}
