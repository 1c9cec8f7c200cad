// Box layout, hit tests and projection of the label base, and what each kind adds: where it
// stands, how it moves, its handles and points.

#include "LabelTestSupport.h"

#include "labels/ScreenLabelValidator.h"
#include "labels/WorldDimensionLabelValidator.h"
#include "labels/WorldDirectedLabelValidator.h"
#include "labels/WorldLabelValidator.h"

#include "core/UnitsManager.h"

#include <gtest/gtest.h>

namespace
{

using namespace labels_test;
using Termivo::LabelValidator;
using Termivo::ScreenLabelValidator;
using Termivo::WorldDimensionLabelValidator;
using Termivo::WorldDirectedLabelValidator;
using Termivo::WorldLabelValidator;
// Cursor positions and projected points are double, while the layout and hit results come back as
// vec2f.
typedef ky::math::vec2<double> vec2d;

/// A screen label whose anchor sits at `anchor` pixels of a width x height viewport.
Sized<ScreenLabelValidator> screenLabelAt(const vec2f& anchor, int width, int height,
                                          const wchar_t* text)
{
    Sized<ScreenLabelValidator> label(L"s");
    label.setViewport(width, height);
    // The position is stored as a fraction of the viewport, so the pixel anchor comes back exactly
    // only where this division loses nothing in float. With width 1024, 200 becomes 0.1953125 and
    // returns as 200.
    labelMap(label)["position"] = vec2f(anchor.x / width, anchor.y / height);
    labelMap(label)["text"] = std::wstring(text);
    return label;
}

TEST(LabelLayout, BoxSurroundsTextAndPictureByTwoPixelsTimesTheScale)
{
    // Declared outside the loop because the labels do not keep the factory alive; without it
    // "<picture>" would be measured as nine characters of text.
    TagFactory tags;
    // The camera is 800 x 600 on purpose unlike the label's 1024 x 512 viewport: the expected
    // anchors hold because a screen label takes its place from its own viewport fraction.
    const Matrix camera = pixelCamera(800, 600);
    const auto font = fixedFont();
    const struct
    {
        const wchar_t* text;
        vec2f anchor;
        double scale;
        vec2f content, origin, size;
    } cases[] = {
        {L"abcdefghij", {200, 300}, 1, {100, 18}, {198, 298}, {104, 22}},
        {L"abcdefghij", {200, 300}, 2, {200, 36}, {196, 296}, {208, 44}},
        {L"<picture>", {10, 10}, 2, {128, 96}, {6, 6}, {136, 104}},
        {L"ab\nabcd", {0, 0}, 1, {40, 36}, {-2, -2}, {44, 40}},
        {L"<unknown>", {10, 10}, 1, {90, 18}, {8, 8}, {94, 22}}, // shown as its text
    };
    for (const auto& c : cases)
    {
        // Fractions of a 1024 x 512 viewport are exact in float.
        auto label = screenLabelAt(c.anchor, 1024, 512, c.text);
        label.setReportTagFactory(tags.factory);
        vec2f anchor, content, origin, size;
        ASSERT_TRUE(label.computeLayout(labelMap(label), font, camera, anchor, content, origin,
                                        size, c.scale));
        EXPECT_EQ(anchor, c.anchor);
        EXPECT_EQ(content, c.content);
        EXPECT_EQ(origin, c.origin);
        EXPECT_EQ(size, c.size);
    }
    // No font, nothing to lay out.
    auto label = screenLabelAt({1, 1}, 800, 600, L"x");
    vec2f a, c, o, s;
    EXPECT_FALSE(label.computeLayout(labelMap(label), LabelValidator::Font(), camera, a, c, o, s, 1));
}

// The name is matched case-sensitively, so "Large" gets the first font. A list too short for the
// named size also gives its first font: "medium" with fonts of 12 and 24 yields 12, not the second
// entry.
TEST(LabelLayout, FontChoiceIsExactAndFallsBackToTheFirst)
{
    const Fonts three = fixedFonts();
    const struct
    {
        const char* font;
        Fonts fonts;
        int lineHeight;
    } cases[] = {{"regular", three, 12}, {"large", three, 24}, {"medium", three, 16},
                 {"Large", three, 12},   {"", three, 12},      {"large", {fixedFont(12)}, 12},
                 {"medium", {fixedFont(12), fixedFont(24)}, 12}};
    for (const auto& c : cases)
    {
        parameter_map_t map;
        map["font"] = std::string(c.font);
        EXPECT_EQ(LabelValidator::selectFont(c.fonts, map)->getLineHeight(), c.lineHeight) << c.font;
    }
    // The name may be stored as a wide string as well. An empty list has no first font to fall
    // back to, so the result is a null font, which callers must test before use.
    parameter_map_t wide;
    wide["font"] = std::wstring(L"large");
    EXPECT_EQ(LabelValidator::selectFont(three, wide)->getLineHeight(), 24);
    EXPECT_FALSE(LabelValidator::selectFont(Fonts(), wide));
}

TEST(LabelHitTest, BoxEdgesAreInclusiveInWindowCoordinates)
{
    const Matrix camera = pixelCamera(800, 600);
    const Fonts fonts = fixedFonts();
    // Ten characters at (52, 102): box x 50 .. 154, y 100 .. 122 in GL coordinates, so window
    // rows 478 .. 500 of a 600 pixel viewport.
    auto label = screenLabelAt({52, 102}, 800, 600, L"0123456789");
    vec2f anchor, content, origin, size;
    // The last three arguments choose GL or window coordinates (false is GL), the part asked for
    // (-1 is the box, 0 and up an anchored point) and the scale.
    ASSERT_TRUE(label.hitPoint(fonts, camera, anchor, content, origin, size, false, -1, 1));
    ASSERT_EQ(origin, vec2f(50, 100));
    ASSERT_EQ(size, vec2f(104, 22));
    const struct
    {
        double x, y;
        bool hit;
    } cases[] = {{100, 478, true}, {100, 500, true}, {100, 477, false}, {100, 501, false},
                 {50, 490, true},  {154, 490, true}, {49.9, 490, false}, {154.1, 490, false}};
    for (const auto& c : cases)
    {
        // Values that hitTest would not produce here by itself: the checks below show that the
        // handle is set to -1 even on a miss, while the hit position is written on a hit alone.
        int handle = 7;
        vec2f hit(-1, -1);
        // The tolerance of 5 does not widen the box: x = 49.9 is a tenth of a pixel outside and
        // still misses. It matters for anchored points, which a screen label lacks.
        EXPECT_EQ(label.hitTest(vec2d(c.x, c.y), 5, fonts, camera, handle, hit), c.hit)
            << c.x << " " << c.y;
        EXPECT_EQ(handle, -1);
        EXPECT_EQ(hit, c.hit ? vec2f(float(c.x), float(c.y)) : vec2f(-1, -1));
    }

    // In window coordinates both y values become top edges measured from the top.
    ASSERT_TRUE(label.hitPoint(fonts, camera, anchor, content, origin, size, true, -1, 1));
    // 600 - 100 - 22 = 478, the flipped origin less the box height.
    EXPECT_EQ(origin.y, 478.0f);
    // The anchor is flipped with the content height 18 instead of the box height 22, giving 480,
    // two pixels below the top of the box at 478. Mixing up the two heights would shift the text
    // against its frame.
    EXPECT_EQ(anchor.y, 600.0f - 102.0f - 18.0f);
    // Handle 0 would be the first anchored point, and a screen label has none.
    EXPECT_FALSE(label.hitPoint(fonts, camera, anchor, content, origin, size, true, 0, 1));

    // Without fonts or without a "label" map nothing is hit.
    int handle = 0;
    vec2f hit;
    EXPECT_FALSE(label.hitTest(vec2d(100, 490), 5, Fonts(), camera, handle, hit));
    label.getParameterMap().erase("label");
    EXPECT_FALSE(label.hitTest(vec2d(100, 490), 5, fonts, camera, handle, hit));
}

TEST(LabelHitTest, BeforeTheFirstDrawTheViewportIsOnePixel)
{
    // Used without a call to setViewport, so the starting size of 1 x 1 is what the flip of y and
    // the projection work with.
    WorldLabelValidator label(L"w");
    EXPECT_EQ(label.getViewportWidth(), 1);
    EXPECT_EQ(label.getViewportHeight(), 1);
    labelMap(label)["text"] = std::wstring(L"abc");
    const Matrix identity = ky::math::identity4();
    // The origin projects to (0.5, 0.5): box (-1.5, -1.5) .. (30 + 2.5, 18 + 2.5); window y 1
    // is GL y 0.
    int handle = 0;
    vec2f hit;
    EXPECT_TRUE(label.hitTest(vec2d(0, 1), 0, fixedFonts(), identity, handle, hit));
    // Window y -19 becomes GL y 1 + 19 = 20, just inside the upper-right corner (32.5, 20.5). The
    // next test at x = 33 lies past the right edge.
    EXPECT_TRUE(label.hitTest(vec2d(32, -19), 0, fixedFonts(), identity, handle, hit));
    EXPECT_FALSE(label.hitTest(vec2d(33, 1), 0, fixedFonts(), identity, handle, hit));
}

TEST(LabelProjection, NormalisedCornersAndPointsBehindTheEye)
{
    const Matrix identity = ky::math::identity4();
    // Normalised coordinates map by (v * 0.5 + 0.5) * size. The result keeps y pointing up: y = -1
    // gives 0 and y = 1 gives 600, so window coordinates need a separate flip.
    const struct
    {
        ky::math::vec3<double> p;
        vec2d screen;
    } cases[] = {{{0, 0, 0}, {400, 300}}, {{-1, -1, 0}, {0, 0}}, {{1, 1, 0}, {800, 600}}};
    for (const auto& c : cases)
    {
        vec2d out;
        ASSERT_TRUE(LabelValidator::projectToScreen(c.p, out, identity, 800, 600));
        EXPECT_EQ(out.x, c.screen.x);
        EXPECT_EQ(out.y, c.screen.y);
    }
    // A perspective that copies -z into w: points at or behind the eye are refused.
    Matrix perspective = identity;
    // Element 11 is the factor of z in w, and clearing element 15 removes the identity's constant
    // 1. Together they make w = -z, so z = -2 gives w = 2 and z = 2 gives w = -2.
    perspective[11] = -1;
    perspective[15] = 0;
    vec2d out(-7, -7);
    EXPECT_TRUE(LabelValidator::projectToScreen({0.5, 0, -2}, out, perspective, 800, 600));
    // x / w is 0.5 / 2 = 0.25, which lands at 0.625 * 800 = 500.
    EXPECT_DOUBLE_EQ(out.x, (0.25 * 0.5 + 0.5) * 800);
    out = vec2d(-7, -7);
    EXPECT_FALSE(LabelValidator::projectToScreen({0.5, 0, 0}, out, perspective, 800, 600));
    // Here w is -1e-17. Dividing by it would not fail but put x near -5e16, so a test for exactly
    // zero would not be enough.
    EXPECT_FALSE(LabelValidator::projectToScreen({0.5, 0, 1e-17}, out, perspective, 800, 600));
    EXPECT_FALSE(LabelValidator::projectToScreen({0.5, 0, 2}, out, perspective, 800, 600));
    // A refused point leaves the output as it was; callers have to look at the return value.
    EXPECT_EQ(out.x, -7);

    // Such a label is neither laid out nor hit.
    Sized<WorldLabelValidator> label(L"w");
    label.setViewport(800, 600);
    labelMap(label)["position"] = vec3f(0, 0, 1);
    int handle = 0;
    vec2f hit;
    EXPECT_FALSE(label.hitTest(vec2d(400, 300), 5, fixedFonts(), perspective, handle, hit));
    // Now w = 1 and the anchor projects to (400, 300). The cursor (401, 299) is GL (401, 301),
    // inside the box that starts at (398, 298).
    labelMap(label)["position"] = vec3f(0, 0, -1);
    EXPECT_TRUE(label.hitTest(vec2d(401, 299), 5, fixedFonts(), perspective, handle, hit));

    // A directed label whose anchored point is behind the eye is skipped as a whole.
    Sized<WorldDirectedLabelValidator> directed(L"d");
    directed.setViewport(800, 600);
    labelMap(directed)["position"] = vec3f(0, 0, -1);
    // This point projects to x = (0.25 + 0.5) * 800 = 600, far outside the tolerance around x =
    // 401, so it is the box that answers the hit test.
    labelMap(directed)["point_position_0"] = vec3f(0.5f, 0, -1);
    EXPECT_TRUE(directed.hitTest(vec2d(401, 299), 5, fixedFonts(), perspective, handle, hit));
    // With z = 0 the point has w = 0 while the position still projects, so the two refusals below
    // come from the point alone, even when the box is asked for.
    labelMap(directed)["point_position_0"] = vec3f(0.5f, 0, 0);
    EXPECT_FALSE(directed.hitTest(vec2d(401, 299), 5, fixedFonts(), perspective, handle, hit));
    vec2f a, c, o, s;
    EXPECT_FALSE(directed.hitPoint(fixedFonts(), perspective, a, c, o, s, false, -1, 1));
}

TEST(LabelKinds, ScreenLabelFollowsTheViewportFraction)
{
    Sized<ScreenLabelValidator> label(L"s");
    label.setViewport(800, 600);
    vec2f p;
    // The default fraction (0.5, 0.5) gives the centre of the viewport, whatever the camera matrix
    // holds.
    ASSERT_TRUE(label.getScreenPosition(labelMap(label), Matrix(), p));
    EXPECT_EQ(p, vec2f(400, 300));
    // Validated first, so that the invalid state checked after the move can come from nothing but
    // the move.
    label.validate();
    // The screen delta is used and the world delta ignored: 0.5 + 80 / 800 = 0.6 and 0.5 - 60 /
    // 600 = 0.4.
    label.moveBy(vec2f(80, -60), vec3f(9, 9, 9), -1);
    EXPECT_FALSE(label.isValid());
    vec2f fraction;
    ASSERT_TRUE(getParameter("position", labelMap(label), fraction));
    EXPECT_FLOAT_EQ(fraction.x, 0.6f);
    EXPECT_FLOAT_EQ(fraction.y, 0.4f);

    // Before any draw the delta is divided by 1; without a position it starts at the corner.
    ScreenLabelValidator fresh(L"f");
    labelMap(fresh).erase("position");
    ASSERT_TRUE(fresh.getScreenPosition(labelMap(fresh), Matrix(), p));
    EXPECT_EQ(p, vec2f(0, 0));
    fresh.moveBy(vec2f(2, -1), vec3f(), -1);
    ASSERT_TRUE(getParameter("position", labelMap(fresh), fraction));
    // The fraction is not clamped to 0 .. 1, so a label may be moved outside its viewport.
    EXPECT_EQ(fraction, vec2f(2, -1));

    // A failed getPoint must not write its output. A screen label offers no points, so index 0 is
    // already out of range.
    vec3f untouched(7, 7, 7);
    EXPECT_EQ(fresh.getPointCount(), 0);
    EXPECT_FALSE(fresh.getPoint(0, untouched));
    EXPECT_EQ(untouched, vec3f(7, 7, 7));
}

TEST(LabelKinds, WorldLabelMovesAndReadsItsPosition)
{
    Sized<WorldLabelValidator> label(L"w");
    label.setViewport(800, 600);
    // Point 0 of a world label is its "position".
    label.setPoint(0, vec3f(100, 200, 0));
    vec2f p;
    ASSERT_TRUE(label.getScreenPosition(labelMap(label), pixelCamera(800, 600), p));
    EXPECT_EQ(p, vec2f(100, 200));
    // The opposite of a screen label: the world delta (1, 2, 3) is added and the screen delta (50,
    // 50) has no effect.
    label.moveBy(vec2f(50, 50), vec3f(1, 2, 3), -1);
    vec3f point;
    ASSERT_TRUE(label.getPoint(0, point));
    EXPECT_EQ(point, vec3f(101, 202, 3));

    // A foreign value: the origin is projected, nothing is read, a move replaces it.
    labelMap(label)["position"] = 3.0;
    ASSERT_TRUE(label.getScreenPosition(labelMap(label), pixelCamera(800, 600), p));
    EXPECT_EQ(p, vec2f(0, 0));
    vec3f untouched(7, 7, 7);
    EXPECT_FALSE(label.getPoint(0, untouched));
    EXPECT_FALSE(label.getPoint(1, untouched));
    EXPECT_FALSE(label.getPoint(-1, untouched));
    EXPECT_EQ(untouched, vec3f(7, 7, 7));
    // With no readable position the move starts at the origin, so the result equals the delta, and
    // the number is overwritten with a vector.
    label.moveBy(vec2f(), vec3f(1, 1, 0), -1);
    ASSERT_TRUE(label.getPoint(0, point));
    EXPECT_EQ(point, vec3f(1, 1, 0));
    // A world label has the one point at index 0. Setting index 1 is ignored and must not create a
    // key that belongs to the kinds with anchored points.
    label.setPoint(1, vec3f(5, 5, 5));
    EXPECT_FALSE(labelMap(label).count("point_position_0"));
}

/// A directed label of the given kind in an 800 x 600 pixel camera.
template <class Kind> Sized<Kind> directed(const vec3f& position, const vec3f& point)
{
    Sized<Kind> label(L"d");
    label.setViewport(800, 600);
    labelMap(label)["position"] = position;
    labelMap(label)["point_position_0"] = point;
    labelMap(label)["text"] = std::wstring(L"0123456789");
    return label;
}

TEST(LabelKinds, DirectedLeaderLeavesTheBoxTowardsItsPoint)
{
    // Box (98, 98) .. (202, 120).
    const vec2f o(98, 98), s(104, 22);
    // The two axes are decided separately: beyond the box the nearer edge is taken, within its
    // span the middle. For (150, 10) x lies in the span and gives 98 + 52 = 150, and y lies below
    // and gives 98. The span includes its ends, so the corner (202, 120) yields the centre (150,
    // 109).
    const struct
    {
        vec2f p, q;
    } cases[] = {{{300, 400}, {202, 120}},  // up and right: upper-right corner
                 {{150, 10}, {150, 98}},    // below, within the width: middle of the lower edge
                 {{10, 10}, {98, 98}},      // down and left: lower-left corner
                 {{150, 110}, {150, 109}},  // over the box: its centre
                 {{202, 120}, {150, 109}}}; // on the corner itself still counts as over
    for (const auto& c : cases)
        EXPECT_EQ(WorldDirectedLabelValidator::leaderStart(o, s, c.p), c.q);
}

TEST(LabelKinds, AnchoredPointsWinOverTheBoxAndMoveAlone)
{
    const Matrix camera = pixelCamera(800, 600);
    const Fonts fonts = fixedFonts();
    // The point lies inside the box (98, 98) .. (202, 120).
    auto label = directed<WorldDirectedLabelValidator>(vec3f(100, 100, 0), vec3f(120, 110, 0));
    int handle = 5;
    vec2f hit;
    // The cursor is at GL (121, 111), one pixel from the point on both axes and inside the box
    // too. The handle has to win, or a point covered by its own label could not be dragged.
    ASSERT_TRUE(label.hitTest(vec2d(121, 600 - 111), 3, fonts, camera, handle, hit));
    EXPECT_EQ(handle, 0);
    // For a handle the projected point is returned, not the cursor: x is 120 although the cursor
    // was at 121. A box hit returns the cursor position itself.
    EXPECT_EQ(hit, vec2f(120, 600 - 1 - 110));
    // Tolerances are strict; beyond it the box answers.
    ASSERT_TRUE(label.hitTest(vec2d(123, 600 - 110), 3, fonts, camera, handle, hit));
    EXPECT_EQ(handle, -1);

    vec2f anchor, content, origin, size;
    // An anchored point has no extent, so its size is zero and its y is flipped without
    // subtracting a height: 600 - 110 = 490.
    ASSERT_TRUE(label.hitPoint(fonts, camera, anchor, content, origin, size, true, 0, 1));
    EXPECT_EQ(anchor, vec2f(120, 490));
    EXPECT_EQ(size, vec2f(0, 0));
    EXPECT_FALSE(label.hitPoint(fonts, camera, anchor, content, origin, size, true, 1, 1));

    // Handles and point indices are offset by one. Handle 0, as used by moveBy, hitTest and
    // findPoint, is the first anchored point, which getPoint and setPoint know as index 1; their
    // index 0 is the position.
    label.moveBy(vec2f(), vec3f(1, 1, 0), 0);
    vec3f p;
    ASSERT_TRUE(label.getPoint(1, p));
    EXPECT_EQ(p, vec3f(121, 111, 0));
    ASSERT_TRUE(label.getPoint(0, p));
    EXPECT_EQ(p, vec3f(100, 100, 0));
    // Handle -1 drags the box and leaves the anchored point where it is, so the leader changes
    // length. The dimension label differs here.
    label.moveBy(vec2f(), vec3f(1, 1, 0), -1);
    ASSERT_TRUE(label.getPoint(0, p));
    EXPECT_EQ(p, vec3f(101, 101, 0));
    ASSERT_TRUE(label.getPoint(1, p));
    EXPECT_EQ(p, vec3f(121, 111, 0));

    EXPECT_EQ(label.getPointCount(), 2);
    // Index 2 is past the count of two and is ignored instead of adding a second anchored point.
    label.setPoint(2, vec3f(9, 9, 9));
    EXPECT_FALSE(labelMap(label).count("point_position_1"));
    label.setPoint(1, vec3f(9, 9, 9));
    ASSERT_TRUE(label.findPoint(0, p));
    EXPECT_EQ(p, vec3f(9, 9, 9));

    // A missing anchored point is created by the first move.
    labelMap(label).erase("point_position_0");
    EXPECT_FALSE(label.findPoint(0, p));
    // The missing point counts as the origin, so it ends up at the delta.
    label.moveBy(vec2f(), vec3f(2, 3, 0), 0);
    ASSERT_TRUE(label.findPoint(0, p));
    EXPECT_EQ(p, vec3f(2, 3, 0));
}

TEST(LabelKinds, DimensionMeasuresInTheChosenUnitAndMovesAsAWhole)
{
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"SI");
    Sized<WorldDimensionLabelValidator> label(L"dim");
    EXPECT_EQ(getParameterWString("name", label.getParameterMap()), L"dim");
    label.setViewport(800, 600);
    label.setUnitsManager(units);
    parameter_map_t& map = labelMap(label);
    // The collection turns a new node into the dimension kind this way.
    map.clear();
    map["__descriptor_name__"] = std::string("__world_dimension__");
    label.buildDescriptors();
    EXPECT_EQ(getParameterString("__descriptor_name__", labelMap(label)), "__world_dimension__");
    // Defaults are written for the label's own kind, and the dimension kind has neither property:
    // its place and text are derived from the two points.
    EXPECT_FALSE(labelMap(label).count("position"));
    EXPECT_FALSE(labelMap(label).count("text"));

    // The points are 1.2 metres apart. The number of decimals is held to 0 .. 15: -4 acts as 0 and
    // gives "1 m", and 99 gives 15 decimals, which exposes the rounding of 1.7 stored as float.
    const struct
    {
        const char* unit;
        int figures;
        const wchar_t* text;
    } cases[] = {{"mm", 1, L"1200.0 mm"}, {"m", 2, L"1.20 m"},         {"dm", 0, L"12 dm"},
                 {"m", -4, L"1 m"},       {"m", 99, L"1.200000047683716 m"}};
    for (const auto& c : cases)
    {
        parameter_map_t& m = labelMap(label);
        m["point_position_0"] = vec3f(0.5f, 0.5f, 0);
        m["point_position_1"] = vec3f(0.5f, 1.7f, 0);
        m["unit"] = std::string(c.unit);
        m["decimal_figures"] = c.figures;
        // The map was changed directly, which the label does not notice, so it is invalidated by
        // hand to make validate measure again. The result is also stored under "dimension".
        label.invalidate();
        ASSERT_TRUE(label.validate());
        EXPECT_EQ(label.getText(labelMap(label)), c.text) << c.unit << " " << c.figures;
        EXPECT_EQ(getParameterWString("dimension", labelMap(label)), c.text);
    }
    // Without a unit: metres, a blank and nothing else.
    labelMap(label).erase("unit");
    labelMap(label)["decimal_figures"] = 0;
    label.invalidate();
    label.validate();
    EXPECT_EQ(label.getText(labelMap(label)), L"1 ");

    // The box drag moves both points; the length stays.
    label.moveBy(vec2f(), vec3f(1, 2, 0), -1);
    vec3f p0, p1, position;
    ASSERT_TRUE(label.findPoint(0, p0));
    ASSERT_TRUE(label.findPoint(1, p1));
    ASSERT_TRUE(label.getPoint(0, position));
    EXPECT_EQ(p0, vec3f(1.5f, 2.5f, 0));
    EXPECT_EQ(p1, vec3f(1.5f, 3.7f, 0));
    EXPECT_EQ(position, vec3f(1, 2, 0));
    // Handle 1 moves the second anchored point alone; handle 2, tried next, does not exist and
    // changes nothing.
    label.moveBy(vec2f(), vec3f(1, 0, 0), 1);
    ASSERT_TRUE(label.findPoint(1, p1));
    EXPECT_EQ(p1, vec3f(2.5f, 3.7f, 0));
    label.moveBy(vec2f(), vec3f(1, 0, 0), 2);
    ASSERT_TRUE(label.findPoint(0, p0));
    EXPECT_EQ(p0, vec3f(1.5f, 2.5f, 0));

    // The position and the two anchored points, so the valid indices are 0 .. 2. Setting index 3
    // must not add an entry, which the unchanged map size shows.
    EXPECT_EQ(label.getPointCount(), 3);
    const parameter_map_t before = labelMap(label);
    label.setPoint(3, vec3f(9, 9, 9));
    EXPECT_EQ(labelMap(label).size(), before.size());
    ASSERT_TRUE(label.getPoint(2, p1));
    EXPECT_EQ(p1, vec3f(2.5f, 3.7f, 0));
}

TEST(LabelKinds, DimensionLineSitsLeftOfThePointsByAFractionOfTheWidth)
{
    Sized<WorldDimensionLabelValidator> label(L"dim");
    label.setViewport(800, 600);
    parameter_map_t& map = labelMap(label);
    map["point_position_0"] = vec3f(100, 100, 0);
    map["point_position_1"] = vec3f(300, 100, 0);
    map["orthogonal_distance"] = 0.05f; // 40 pixels
    WorldDimensionLabelValidator::Geometry g;
    // The offset is 0.05 * 800 = 40 pixels along the left normal of the direction. From (100, 100)
    // to (300, 100) the direction is (1, 0) and its normal (0, 1), so the line lies at y = 140.
    // The label stands at its middle, (200, 140).
    ASSERT_TRUE(label.computeGeometry(map, pixelCamera(800, 600), g));
    EXPECT_EQ(g.d, vec2f(1, 0));
    EXPECT_EQ(g.a0, vec2f(100, 140));
    EXPECT_EQ(g.a1, vec2f(300, 140));
    vec2f p;
    ASSERT_TRUE(label.getScreenPosition(map, pixelCamera(800, 600), p));
    EXPECT_EQ(p, vec2f(200, 140));
    // Swapped points mirror the side; coinciding points collapse the line.
    std::swap(map["point_position_0"], map["point_position_1"]);
    // The direction is now (-1, 0) and its left normal (0, -1), so the line drops to 100 - 40 = 60
    // and starts at x = 300. The order of the points thus chooses the side.
    ASSERT_TRUE(label.computeGeometry(map, pixelCamera(800, 600), g));
    EXPECT_EQ(g.a0, vec2f(300, 60));
    map["point_position_1"] = map["point_position_0"];
    ASSERT_TRUE(label.computeGeometry(map, pixelCamera(800, 600), g));
    // Points that coincide have no direction. It is set to zero instead of being divided by a zero
    // length, so the offset vanishes and the call still succeeds.
    EXPECT_EQ(g.d, vec2f(0, 0));
    EXPECT_EQ(g.a0, g.p0);
}

} // namespace
