// Isotherms over meshed sections with analytic fields: the marching-squares case table, the
// chaining of segments, clipping at holes, the sampling cap and independence of the thread count.

#include "results/Isotherms.h"

#include "sim/fem/ResultTestSupport.h"

#include "geometry/algorithms/DebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace
{

using namespace result_test;
using ky::heat_conduction_2d::chainSegments;
using ky::heat_conduction_2d::contourBox;
using ky::heat_conduction_2d::field_evaluator_t;
using ky::heat_conduction_2d::generateIsothermSegments;
using ky::heat_conduction_2d::isotherm_lines_t;
using ky::heat_conduction_2d::IsothermSegment;
using ky::heat_conduction_2d::level_segments_t;

// Builds small sections, meshes them, fits a known temperature field to the mesh and checks the
// lines generateIsothermSegments returns for given levels. The mesh and its result go in together
// with an evaluator that supplies the sampled values, and the output holds for each level a list
// of point chains. The later tests take the two inner stages alone: contourBox turns grid samples
// into loose segments, and chainSegments orders those into runs. A result belongs to the mesh it
// was computed on, so refinement has to come before resultOf.
struct Field
{
    MeshedSection meshed;
    SimulationResult<double> result;
};

/// The section meshed finely enough that the polynomials follow the field closely.
Field fieldOver(const Section& section, const field_t& f, double area = 0.002)
{
    Field out{meshSection(section), SimulationResult<double>()};
    // Refining replaces the triangles, and the coefficients are stored per triangle, so this has
    // to precede resultOf.
    refineUniformly(*out.meshed.mesh, area);
    out.result = resultOf(*out.meshed.mesh, 1, f);
    return out;
}

// The empty last brace is the list of holes, which the clipping test fills in.
Section unitSquare()
{
    return sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}});
}

// The field is captured by copy, so the evaluator stays valid after the argument is gone. It
// ignores the slot and keeps no state of its own, so several threads can call it at once.
field_evaluator_t analytic(const field_t& f)
{
    return [f](const vec2& p, int) { return f(p.x, p.y); };
}

// Compares without a tolerance, and the order of lines and of points within a line counts too. A
// thread count that changed only the last bit of a coordinate, or the order of the chains, would
// therefore show up.
bool identical(const isotherm_lines_t& a, const isotherm_lines_t& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t l = 0; l < a.size(); ++l)
    {
        if (a[l].size() != b[l].size())
            return false;
        for (std::size_t c = 0; c < a[l].size(); ++c)
            if (a[l][c] != b[l][c])
                return false;
    }
    return true;
}

// For T = x the level 0.25 is the vertical line x = 0.25, so both its shape and its ends on the
// bottom and top edges are known exactly.
TEST(Isotherms, LinearFieldGivesStraightLinesIndependentOfThreads)
{
    const field_t f = [](double x, double) { return x; };
    const Field field = fieldOver(unitSquare(), f);
    // The field ends at 1, so level 2.0 is never reached; it checks that such a level still keeps
    // its place in the output.
    const std::vector<double> levels{0.25, 0.5, 0.75, 2.0};
    isotherm_lines_t one, two, eight;
    generateIsothermSegments(*field.meshed.mesh, field.result, 0.02, analytic(f), levels, one, 1);
    generateIsothermSegments(*field.meshed.mesh, field.result, 0.02, analytic(f), levels, two, 2);
    generateIsothermSegments(*field.meshed.mesh, field.result, 0.02, analytic(f), levels, eight,
                             8);
    ASSERT_EQ(one.size(), 4u);
    for (std::size_t l = 0; l < 3; ++l)
    {
        ASSERT_EQ(one[l].size(), 1u) << "level " << levels[l];
        // Start outside any real coordinate, so that the first point sets both bounds.
        double lo = 1e300, hi = -1e300;
        for (const vec2& p : one[l][0])
        {
            EXPECT_NEAR(p.x, levels[l], 1e-9);
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        EXPECT_NEAR(lo, 0.0, 1e-9);
        EXPECT_NEAR(hi, 1.0, 1e-9);
    }
    // The entry exists but is empty, because the other levels did produce lines. When no level at
    // all is reached, the output has no entries, as the degenerate inputs below show.
    EXPECT_TRUE(one[3].empty());
    EXPECT_TRUE(identical(one, two));
    EXPECT_TRUE(identical(one, eight));
    // Without the last argument the generator picks the thread count itself, and the lines must
    // still match those of one thread.
    isotherm_lines_t hardware;
    generateIsothermSegments(*field.meshed.mesh, field.result, 0.02, analytic(f), levels,
                             hardware);
    EXPECT_TRUE(identical(one, hardware));
}

/// The field as the views read it: the polynomial of the triangle that holds the point (the
/// last one found first), the largest double outside the mesh.
field_evaluator_t fromPolynomials(const Field& field, double tolerance)
{
    // Plain pointers into the field: the caller has to keep it alive as long as the evaluator is
    // in use.
    const SimulationData* mesh = field.meshed.mesh.get();
    const SimulationResult<double>* result = &field.result;
    // One remembered triangle per slot, -1 for none yet. The shared pointer lets copies of the
    // evaluator use the same table. Slots must stay below 64, and two threads must not use one
    // slot at the same time, since the hint is written without a lock.
    auto last = std::make_shared<std::vector<int>>(64, -1);
    return [mesh, result, tolerance, last](const vec2& p, int slot)
    {
        const auto& triangles = mesh->triangles();
        const auto& positions = mesh->positions();
        int& hint = (*last)[static_cast<std::size_t>(slot)];
        int t = -1;
        if (hint >= 0)
        {
            // Successive samples often fall in the same triangle, so testing the remembered one
            // first saves a search of the mesh.
            const auto& tri = triangles[static_cast<std::size_t>(hint)];
            if (ky::heat_conduction_2d::SimulationDataTriangle<double>::containsPoint(
                    p.x, p.y, positions[tri.index_0], positions[tri.index_1],
                    positions[tri.index_2], tolerance))
                t = hint;
        }
        if (t < 0)
            t = mesh->findTriangle(p, tolerance);
        // Returning before the hint is updated keeps the last triangle that did hold a point,
        // which is useful when sampling re-enters the mesh. contourBox treats DBL_MAX as a missing
        // value.
        if (t < 0)
            return DBL_MAX;
        hint = t;
        const std::size_t n = result->coefficientCount();
        // The coefficients of triangle t are the n values from t * n on, so with six of them
        // triangle 2 starts at 12.
        const double* c = &result->coefficients[static_cast<std::size_t>(t) * n];
        // The order is 1, x, y, then x², xy, y². The field x² + y²/4 is thus stored as 0, 0, 0, 1,
        // 0, 0.25, up to rounding.
        double v = c[0] + c[1] * p.x + c[2] * p.y;
        if (n == 6)
            v += c[3] * p.x * p.x + c[4] * p.x * p.y + c[5] * p.y * p.y;
        return v;
    };
}

TEST(Isotherms, LevelsOnTheBordersOfTheCellsRunWholeAcrossACoarseWall)
{
    // A wall 992 x 320 mm of lambda 1, Rsi 0.13 above and Rse 0.04 below, 20 / 0 degC, on the
    // wall's own coarse mesh of long triangles. The views' levels split the range of the
    // surface temperatures in equal steps, so each lies on a border between two of the
    // generator's ten rows of cells: both rows sample it, and each must not leave it to the
    // other. Every level is one straight line from side to side.
    const double width = 0.992, height = 0.32;
    // The heat flux through the three resistances in series: 20 / 0.49 = 40.82. The surfaces then
    // lie at bottom = 1.63 and top = 14.69, and the temperature is linear in y between them.
    const double q = 20.0 / (0.13 + height / 1.0 + 0.04);
    const double bottom = 0.04 * q, top = 20.0 - 0.13 * q;
    const field_t f = [&](double, double y) { return bottom + (top - bottom) * y / height; };
    struct Case
    {
        double x0, y0;
        int degree;
    };
    // The offsets move the cell borders to coordinates that round differently, so the test does
    // not depend on a wall that starts at the origin. Both polynomial degrees are covered.
    for (const Case& c : {Case{0, 0, 1}, Case{0, 0, 2}, Case{-0.496, 1.2, 2}, Case{2.5, -0.7, 1}})
    {
        SCOPED_TRACE(testing::Message() << c.x0 << ", " << c.y0 << ", degree " << c.degree);
        const field_t shifted = [&](double x, double y) { return f(x - c.x0, y - c.y0); };
        Field field{meshSection(sectionOf({{"wall",
                                            material(L"Wall", 1.0),
                                            rectangle(c.x0, c.y0, c.x0 + width, c.y0 + height),
                                            {}}})),
                    SimulationResult<double>()};
        field.result = resultOf(*field.meshed.mesh, c.degree, shifted);
        // The evaluator looks points up with findTriangle, so the index is built before sampling
        // starts.
        field.meshed.mesh->buildSpatialIndex();
        const int count = 9;
        std::vector<double> levels;
        // The levels divide the range into ten equal steps and leave out both surfaces: k = 1
        // gives 1.63 + 1.31 = 2.94, which lies at a tenth of the height, 0.032 above the lower
        // edge.
        for (int k = 1; k <= count; ++k)
            levels.push_back(bottom + static_cast<double>(k) / (count + 1) * (top - bottom));
        for (double quality : {300.0, 100.0})
        {
            // Quality is the number of steps across the width: 300 gives 0.00331 and 100 gives
            // 0.00992. The evaluator's tolerance is a hundredth of that, so samples on the wall's
            // edge still find a triangle despite rounding.
            const double step = width / quality;
            isotherm_lines_t out;
            generateIsothermSegments(*field.meshed.mesh, field.result, step,
                                     fromPolynomials(field, step * 0.01), levels, out, 3);
            ASSERT_EQ(out.size(), levels.size());
            for (std::size_t l = 0; l < levels.size(); ++l)
            {
                SCOPED_TRACE(testing::Message() << "level " << levels[l] << ", step " << step);
                // The temperature is linear in y, so level l sits at the fraction (l + 1) / 10 of
                // the height; the first one is at 0.032.
                const double y = c.y0 + height * static_cast<double>(l + 1) / (count + 1);
                // The x intervals the level's pieces cover, joined: the whole wall.
                std::vector<std::pair<double, double>> spans;
                for (const auto& line : out[l])
                    for (std::size_t k = 0; k + 1 < line.size(); ++k)
                    {
                        EXPECT_NEAR(line[k].y, y, 1e-9);
                        // Segments may run in either direction, so each is stored with its smaller
                        // x first.
                        spans.emplace_back(std::min(line[k].x, line[k + 1].x),
                                           std::max(line[k].x, line[k + 1].x));
                    }
                // With the spans sorted by their start, a single sweep finds gaps: a span that
                // begins beyond the furthest end so far leaves a piece of the wall uncovered.
                std::sort(spans.begin(), spans.end());
                double reached = c.x0;
                for (const auto& span : spans)
                {
                    EXPECT_LE(span.first, reached + 1e-9) << "gap from " << reached - c.x0;
                    reached = std::max(reached, span.second);
                }
                // A line that stops short of the right side leaves no gap between spans, so the
                // end needs its own check.
                EXPECT_NEAR(reached, c.x0 + width, 1e-9);
                // Coverage would also hold if both rows of cells emitted the line or if it came in
                // several pieces; a count of one rules these out.
                EXPECT_EQ(out[l].size(), 1u);
            }
        }
    }
}

TEST(Isotherms, QuadraticResultRangesKeepTheCellsOfACurvedField)
{
    // T = x² + y²/4 on quadratic elements: the polynomials hold it exactly, so the cell ranges
    // come out right and each level is one arc of an ellipse around the origin.
    const field_t f = [](double x, double y) { return x * x + 0.25 * y * y; };
    Field field{meshSection(unitSquare()), SimulationResult<double>()};
    refineUniformly(*field.meshed.mesh, 0.005);
    field.result = resultOf(*field.meshed.mesh, 2, f);
    // Six coefficients confirm that the quadratic terms are present; a linear result would only
    // approximate the field.
    ASSERT_EQ(field.result.coefficientCount(), 6u);
    const std::vector<double> levels{0.09, 0.36, 0.81};
    isotherm_lines_t out, threaded;
    generateIsothermSegments(*field.meshed.mesh, field.result, 0.01, analytic(f), levels, out, 1);
    generateIsothermSegments(*field.meshed.mesh, field.result, 0.01, analytic(f), levels,
                             threaded, 5);
    EXPECT_TRUE(identical(out, threaded));
    ASSERT_EQ(out.size(), 3u);
    for (std::size_t l = 0; l < 3; ++l)
    {
        ASSERT_EQ(out[l].size(), 1u) << "level " << levels[l];
        const auto& line = out[l][0];
        // The direction of a chain is not fixed, so either end may be the one on the x axis.
        const vec2 ends[2] = {line.front(), line.back()};
        // The tolerance applies to the field value rather than to distance: points interpolated
        // linearly between samples of a curved field lie slightly off the true curve.
        for (const vec2& p : line)
            EXPECT_NEAR(f(p.x, p.y), levels[l], 1e-3) << p.x << ", " << p.y;
        // From the x axis to the y axis (or the top edge).
        const double r = std::sqrt(levels[l]);
        // On the x axis T = x², so level 0.09 ends at x = 0.3. Its other end is at y = 0.6, while
        // level 0.36 would need y = 1.2 and so leaves through the top edge.
        bool onXAxis = false;
        for (const vec2& e : ends)
            onXAxis = onXAxis || (std::fabs(e.y) < 1e-9 && std::fabs(e.x - r) < 1e-3);
        EXPECT_TRUE(onXAxis) << "level " << levels[l];
    }
}

// The field is minus the squared distance from the centre, so level -0.04 is a circle of radius
// 0.2 that stays clear of the edges and has to close on itself.
TEST(Isotherms, HotSpotGivesOneClosedChain)
{
    const field_t f = [](double x, double y)
    { return -((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5)); };
    const Field field = fieldOver(unitSquare(), f);
    const double step = 0.02;
    isotherm_lines_t out;
    generateIsothermSegments(*field.meshed.mesh, field.result, step, analytic(f), {-0.04}, out, 3);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 1u);
    const auto& line = out[0][0];
    ASSERT_GT(line.size(), 8u);
    // A closed chain is recognised by its two ends lying close together, here within 0.004; they
    // need not be the same point.
    EXPECT_LE((line.front() - line.back()).length(), 0.2 * step);
    for (const vec2& p : line)
        EXPECT_NEAR((p - vec2(0.5, 0.5)).length(), 0.2, 1e-3);
}

// The levels pass on both sides of the hole and through it. Level 0.5 enters the hole at x = 0.46,
// y = 0.4 and leaves it at x = 0.44, y = 0.6, while 0.3 and 0.7 run past it.
TEST(Isotherms, PiecesAreClippedAtAHole)
{
    const Section section = sectionOf(
        {{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {rectangle(0.4, 0.4, 0.6, 0.6)}}});
    const field_t f = [](double x, double y) { return x + 0.1 * y; };
    const Field field = fieldOver(section, f);
    isotherm_lines_t out;
    generateIsothermSegments(*field.meshed.mesh, field.result, 0.02, analytic(f),
                             {0.3, 0.5, 0.55, 0.7}, out, 4);
    ASSERT_EQ(out.size(), 4u);
    std::size_t points = 0;
    for (const auto& level : out)
        for (const auto& line : level)
            for (const vec2& p : line)
            {
                ++points;
                // The hole is shrunk by 1e-9 on each side, so that cut ends lying on its border do
                // not count as inside.
                const bool inHole = p.x > 0.4 + 1e-9 && p.x < 0.6 - 1e-9 && p.y > 0.4 + 1e-9 &&
                                    p.y < 0.6 - 1e-9;
                EXPECT_FALSE(inHole) << p.x << ", " << p.y;
            }
    // Without a minimum number of points, an empty output would pass the loop above.
    EXPECT_GT(points, 100u);
    // The level through the hole is cut into a piece below and a piece above it.
    EXPECT_EQ(out[1].size(), 2u);
}

TEST(Isotherms, SamplingStaysUnderTheCapForOneActiveCell)
{
    // Only the small square in the corner cell reaches the level: one kept cell at a fine step.
    const Section section =
        sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 0.08, 0.08), {}},
                   {"b", material(L"B", 1.0), rectangle(0.95, 0.95, 1, 1), {}}});
    // On the small square at the origin the field runs from 0 to 0.16, on the other from 1.9 to 2,
    // so level 0.1 is reached in the first one alone.
    const field_t f = [](double x, double y) { return x + y; };
    const Field field = fieldOver(section, f, 0.0005);
    // The evaluator is called from two threads, so the counter is atomic. Relaxed order is enough
    // because the total is read after the generator has returned.
    std::atomic<long long> calls(0);
    const field_evaluator_t counting = [&calls, f](const vec2& p, int)
    {
        calls.fetch_add(1, std::memory_order_relaxed);
        return f(p.x, p.y);
    };
    isotherm_lines_t out;
    generateIsothermSegments(*field.meshed.mesh, field.result, 1.0 / 1200, counting, {0.1}, out,
                             2);
    // The lower bound shows that the cell really was sampled finely; otherwise the upper bound
    // would hold trivially.
    EXPECT_GT(calls.load(), 1000000);
    EXPECT_LE(calls.load(), 4000000);
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 1u);
    for (const vec2& p : out[0][0])
        EXPECT_NEAR(p.x + p.y, 0.1, 1e-9);
}

TEST(Isotherms, DegenerateInputs)
{
    const field_t f = [](double x, double) { return x; };
    const Field field = fieldOver(unitSquare(), f, 0.05);
    std::ostringstream log;
    // The log goes to a local stream, so the redirection has to be undone before this test ends.
    ky::setDebugLogStream(&log);

    // No levels: output untouched, nothing logged.
    isotherm_lines_t out(3);
    generateIsothermSegments(*field.meshed.mesh, field.result, 0.02, analytic(f), {}, out);
    EXPECT_EQ(out.size(), 3u);
    EXPECT_TRUE(log.str().empty());

    // Steps that are no positive number: one empty entry per level.
    for (double step : {0.0, -1.0, std::nan(""), HUGE_VAL})
    {
        isotherm_lines_t bad;
        generateIsothermSegments(*field.meshed.mesh, field.result, step, analytic(f),
                                 {0.3, 0.6}, bad);
        // Unusable steps still yield an entry for each level, unlike the unreachable level further
        // down, which leaves the output without entries.
        ASSERT_EQ(bad.size(), 2u) << step;
        EXPECT_TRUE(bad[0].empty() && bad[1].empty());
    }

    // No level in the field's range: no kept cell, no entry.
    isotherm_lines_t none;
    generateIsothermSegments(*field.meshed.mesh, field.result, 0.02, analytic(f), {5.0}, none);
    EXPECT_TRUE(none.empty());

    const std::string text = log.str();
    ky::setDebugLogStream(nullptr);
    // Four unusable steps and one unreachable level make five logged runs; the call without levels
    // adds none. Counting the closing line as well shows that the early exits also finish their
    // log.
    std::size_t starts = 0, totals = 0;
    for (std::size_t at = 0; (at = text.find("Isotherms' segment generation algorithm started\n",
                                             at)) != std::string::npos;
         ++at)
        ++starts;
    for (std::size_t at = 0; (at = text.find("total time: ", at)) != std::string::npos; ++at)
        ++totals;
    EXPECT_EQ(starts, 5u);
    EXPECT_EQ(totals, 5u);
}

// ---- contourBox ---------------------------------------------------------------------------

struct Corners
{
    // The values at y = 0 from left to right, then those at y = 1; the tests fill them in this
    // order.
    double ll, lr, ul, ur;
};

// Two grid points in each direction make exactly one cell, whose corners receive the four given
// values. The function returns the nearest corner's value, so nothing depends on the exact sample
// coordinates.
level_segments_t contourUnitBox(const Corners& c, double level)
{
    level_segments_t out;
    const std::function<double(const vec2&)> f = [c](const vec2& p)
    {
        if (p.y < 0.5)
            return p.x < 0.5 ? c.ll : c.lr;
        return p.x < 0.5 ? c.ul : c.ur;
    };
    contourBox(vec2(0, 0), vec2(1, 1), 2, 2, f, {level}, out);
    return out;
}

TEST(ContourBox, EveryCaseEmitsItsSegments)
{
    // With corners of 0 and 1 and a level of 0.5, each crossing falls on the middle of a side.
    // These midpoints are exact in binary, so the points can be compared without a tolerance.
    const vec2 left(0, 0.5), top(0.5, 1), right(1, 0.5), bottom(0.5, 0);
    typedef std::vector<std::pair<vec2, vec2>> expected_t;
    // The code adds 8 for the corner at the origin, 4 for the lower right, 2 for the upper right
    // and 1 for the upper left when that corner is below the level. In the two saddles, 5 and 10,
    // the segments cut off the corners that are not below, so the low corners stay connected. The
    // order of segments and of their ends is part of the expectation.
    const std::map<int, expected_t> table{
        {1, {{left, top}}},
        {2, {{right, top}}},
        {3, {{left, right}}},
        {4, {{bottom, right}}},
        {5, {{left, bottom}, {top, right}}},
        {6, {{bottom, top}}},
        {7, {{left, bottom}}},
        {8, {{left, bottom}}},
        {9, {{bottom, top}}},
        {10, {{left, top}, {bottom, right}}},
        {11, {{bottom, right}}},
        {12, {{left, right}}},
        {13, {{top, right}}},
        {14, {{left, top}}},
    };
    for (int code = 0; code < 16; ++code)
    {
        // A corner below the level holds 0, one not below it 1; the level is 0.5.
        const Corners c{code & 8 ? 0.0 : 1.0, code & 4 ? 0.0 : 1.0, code & 1 ? 0.0 : 1.0,
                        code & 2 ? 0.0 : 1.0};
        const level_segments_t out = contourUnitBox(c, 0.5);
        ASSERT_EQ(out.size(), 1u);
        const auto found = table.find(code);
        // Codes 0 and 15 are absent from the table: with the corners all on one side of the level,
        // no segment may appear.
        const expected_t expected = found == table.end() ? expected_t() : found->second;
        ASSERT_EQ(out[0].size(), expected.size()) << "code " << code;
        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            EXPECT_EQ(out[0][k].p0, expected[k].first) << "code " << code << " segment " << k;
            EXPECT_EQ(out[0][k].p1, expected[k].second) << "code " << code << " segment " << k;
        }
    }
}

TEST(ContourBox, CornerOnTheLevelAndMissingValues)
{
    // A corner equal to the level is not below it: with the other three below, the line passes
    // through that corner itself.
    level_segments_t out = contourUnitBox({0.5, 0, 0, 0}, 0.5);
    // Code 4 + 2 + 1 = 7 asks for a segment from left to bottom, and both crossings slide into the
    // corner at the origin. The result is a segment of zero length rather than none; chainSegments
    // later drops such pieces.
    ASSERT_EQ(out[0].size(), 1u);
    EXPECT_EQ(out[0][0].p0, vec2(0, 0));
    EXPECT_EQ(out[0][0].p1, vec2(0, 0));
    // With the other three above, nothing.
    EXPECT_TRUE(contourUnitBox({0.5, 1, 1, 1}, 0.5)[0].empty());
    // A corner outside the mesh suppresses the cell.
    EXPECT_TRUE(contourUnitBox({0, 1, 1, DBL_MAX}, 0.5)[0].empty());
    // The first corner is below the level in both calls, so without the check for missing values
    // code 8 would emit a segment.
    EXPECT_TRUE(contourUnitBox({0, 1, std::nan(""), 1}, 0.5)[0].empty());
    // Too few grid points: no cell, but the entries exist and old segments stay.
    level_segments_t kept(1, std::vector<IsothermSegment>(1));
    // A single grid column spans no cell. The output grows to one entry per level, and the segment
    // already stored for the first level is not cleared.
    contourBox(vec2(0, 0), vec2(1, 1), 1, 5, [](const vec2& p) { return p.x; }, {0.5, 0.7},
               kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].size(), 1u);
    EXPECT_TRUE(kept[1].empty());
}

// ---- chainSegments --------------------------------------------------------------------------

TEST(ChainSegments, EndsWithinTheToleranceJoinWithFlags)
{
    const std::vector<IsothermSegment> segments{{vec2(0, 0), vec2(1, 0)},
                                                {vec2(2, 0), vec2(1.0001, 0)}};
    std::vector<std::vector<int>> chains;
    std::vector<std::vector<bool>> flags;
    chainSegments(segments, chains, flags, 1e-3);
    ASSERT_EQ(chains.size(), 1u);
    // A chain lists indices into the segments in walking order. Its flag is true when the segment
    // runs from p0 to p1 and false when it is walked backwards, as the second one is here: its p1
    // lies 0.0001 from the end of the first.
    EXPECT_EQ(chains[0], (std::vector<int>{0, 1}));
    EXPECT_EQ(flags[0], (std::vector<bool>{true, false}));

    // No tolerance: exact equality only, never a division by zero.
    for (double tol : {0.0, -1.0, std::nan("")})
    {
        chains.clear();
        flags.clear();
        chainSegments(segments, chains, flags, tol);
        // The gap of 0.0001 now counts, so the two segments stay apart.
        EXPECT_EQ(chains.size(), 2u);
    }
    chains.clear();
    flags.clear();
    // Ends that are exactly equal still join at tolerance 0.
    chainSegments({{vec2(0, 0), vec2(1, 0)}, {vec2(2, 0), vec2(1, 0)}}, chains, flags, 0.0);
    EXPECT_EQ(chains.size(), 1u);
}

TEST(ChainSegments, StartsInTheMiddleAndWalksBothWays)
{
    // The first segment lies in the middle of the run: the backward pass puts the others first.
    const std::vector<IsothermSegment> segments{{vec2(1, 0), vec2(2, 0)},
                                                {vec2(0, 0), vec2(1, 0)},
                                                {vec2(3, 0), vec2(2, 0)}};
    std::vector<std::vector<int>> chains;
    std::vector<std::vector<bool>> flags;
    chainSegments(segments, chains, flags, 1e-6);
    ASSERT_EQ(chains.size(), 1u);
    ASSERT_EQ(chains[0].size(), 3u);
    // Walk the chain: consecutive segments must meet end to start.
    vec2 at = flags[0][0] ? segments[chains[0][0]].p0 : segments[chains[0][0]].p1;
    for (std::size_t k = 0; k < 3; ++k)
    {
        const IsothermSegment& s = segments[chains[0][k]];
        EXPECT_EQ(flags[0][k] ? s.p0 : s.p1, at) << k;
        at = flags[0][k] ? s.p1 : s.p0;
    }
}

TEST(ChainSegments, JunctionSplitsAndDegenerateSegmentsDrop)
{
    // Three segments meet at (1, 0), and a chain can pass through that point with two of them at
    // most. The fourth is 1e-9 long, far below the tolerance of 1e-3.
    const std::vector<IsothermSegment> segments{{vec2(0, 0), vec2(1, 0)},
                                                {vec2(1, 0), vec2(2, 0)},
                                                {vec2(1, 0), vec2(1, 1)},
                                                {vec2(5, 5), vec2(5, 5 + 1e-9)}};
    std::vector<std::vector<int>> chains;
    std::vector<std::vector<bool>> flags;
    chainSegments(segments, chains, flags, 1e-3);
    // Which pair is joined at the junction is left open, so only a minimum number of chains is
    // required.
    EXPECT_GE(chains.size(), 2u);
    std::vector<int> seen;
    for (std::size_t c = 0; c < chains.size(); ++c)
    {
        EXPECT_EQ(chains[c].size(), flags[c].size());
        seen.insert(seen.end(), chains[c].begin(), chains[c].end());
    }
    std::sort(seen.begin(), seen.end());
    // Each of the three real segments appears exactly once over the chains, and the degenerate
    // index 3 is missing.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

// The last segment ends where the first begins. The walk has to stop there: the first index is not
// repeated, and the loop stays one chain of four. The second segment is the one stored against the
// walking direction, hence its false flag.
TEST(ChainSegments, ClosedLoopIsOneChain)
{
    const std::vector<IsothermSegment> segments{{vec2(0, 0), vec2(1, 0)},
                                                {vec2(1, 1), vec2(1, 0)},
                                                {vec2(1, 1), vec2(0, 1)},
                                                {vec2(0, 1), vec2(0, 0)}};
    std::vector<std::vector<int>> chains;
    std::vector<std::vector<bool>> flags;
    chainSegments(segments, chains, flags, 1e-6);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0], (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(flags[0], (std::vector<bool>{true, false, true, true}));
}

} // namespace
