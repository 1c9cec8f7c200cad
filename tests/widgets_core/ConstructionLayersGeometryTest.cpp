// The stack of construction layers as lines: counts, shared dividing lines and the turn about
// the first corner, checked against coordinates computed here.

#include "widgets_core/ConstructionLayersGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace construction_layers_geometry_test
{

typedef ky::math::vec2<double> vec2;

TEST(ConstructionLayersGeometry, EveryStackHasItsCornersAndOneLinePerSide)
{
    for (int n : {0, 1, 2, 7})
    {
        std::vector<double> h;
        for (int i = 0; i < n; ++i)
            h.push_back(0.01 * (i + 1));
        std::vector<vec2> points;
        std::vector<int> pairs = {99}; // emptied first
        ZavokInteractiveWidgets::buildConstructionLayers(h, 0.5, 0, points, pairs);
        // A stack of n layers has n + 1 horizontal lines with two corners each, hence 2n + 2
        // points, and those lines plus two sides per layer make 3n + 1 lines. For n = 2 that is 6
        // points and 7 lines, stored as 14 indices. With n = 0 a single base line remains.
        ASSERT_EQ(points.size(), std::size_t(2 * n + 2)) << n;
        ASSERT_EQ(pairs.size(), std::size_t(2 * (3 * n + 1))) << n;
        std::set<std::pair<int, int>> distinct;
        for (std::size_t i = 0; i < pairs.size(); i += 2)
        {
            ASSERT_LT(pairs[i], int(points.size()));
            ASSERT_LT(pairs[i + 1], int(points.size()));
            EXPECT_GT((points[pairs[i]] - points[pairs[i + 1]]).length(), 0);
            // The two ends are put in ascending order, so a line drawn once as (a, b) and again as
            // (b, a) collapses into one entry and shows up as a missing line in the count below.
            distinct.insert(std::minmax(pairs[i], pairs[i + 1]));
        }
        EXPECT_EQ(distinct.size(), std::size_t(3 * n + 1)) << "a line drawn twice";
        // The top lies at the sum of the thicknesses.
        double total = 0;
        for (double t : h)
            total += t;
        EXPECT_NEAR(points.back().y, total, 1e-15);
    }
}

TEST(ConstructionLayersGeometry, TheStackTurnsAboutItsFirstCorner)
{
    std::vector<vec2> flat, turned;
    std::vector<int> pairs;
    ZavokInteractiveWidgets::buildConstructionLayers({0.02, 0.1}, 0.3, 0, flat, pairs);
    ZavokInteractiveWidgets::buildConstructionLayers({0.02, 0.1}, 0.3, 30, turned, pairs);
    // These are the cosine and sine of 30 degrees, written out so that the expected turn does not
    // depend on the tested code. A flat point (0.3, 0) must land at about (0.2598, 0.15).
    const double c = std::sqrt(3.0) / 2, s = 0.5;
    ASSERT_EQ(flat.size(), turned.size());
    for (std::size_t i = 0; i < flat.size(); ++i)
    {
        EXPECT_NEAR(turned[i].x, flat[i].x * c - flat[i].y * s, 1e-12) << i;
        EXPECT_NEAR(turned[i].y, flat[i].x * s + flat[i].y * c, 1e-12) << i;
    }
}

} // namespace construction_layers_geometry_test
