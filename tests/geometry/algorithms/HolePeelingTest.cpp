// Hole peeling on whole boundary paths: which slots, grooves and throats get a cut, of which
// kind under each cavity standard, and that the cut tree does not depend on the number of
// worker threads. Also the free-passage test of a chord through glazing.

#include "geometry/algorithms/HolePeeling.h"
#include "geometry/algorithms/CutAcceptance.h"
#include "geometry/algorithms/DebugLog.h"

#include "HolePeelingFixtures.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace
{

using namespace peeling_test;
using ky::geometry::CavityStandard;
using ky::geometry::peelHoles;

const double maxWidth = 0.3;
const double peelTol = 0.0001;
const int none = -1;

std::list<Cut> peel(const Profile& p, bool isVoid, int code, unsigned workers = 1)
{
    std::list<Cut> cuts;
    peelHoles(p.graph, p.path, isVoid, cuts, maxWidth, code, peelTol, workers);
    return cuts;
}

struct SlotCase
{
    const char* name;
    double blockWidth, blockHeight;
    Slot slot;
    int kinds[7]; // by code 0..6; none: no cut
};

// The mouth of a slot or groove in the top face of a block becomes one cut, from the top of its
// right wall to the top of its left wall, whose kind depends on the width, the pocket and the
// code.
TEST(HolePeeling, SlotAndGrooveKindsByStandard)
{
    const SlotCase cases[] = {
        {"slot 1 x 10 mm", 0.1, 0.05, {0.05, 0.001, 0.01}, {1, 0, 0, 1, 0, 1, 3}},
        {"slot 5 x 20 mm", 0.1, 0.05, {0.05, 0.005, 0.02}, {1, 4, 4, 5, none, none, none}},
        {"groove 20 x 100 mm", 0.3, 0.15, {0.1, 0.02, 0.1}, {1, 7, 7, 7, none, none, none}},
        {"groove 20 x 80 mm",
         0.3,
         0.15,
         {0.1, 0.02, 0.08},
         {1, none, none, none, none, none, none}},
    };
    for (const SlotCase& k : cases)
    {
        const auto p = outsideProfile(slottedBlock(k.blockWidth, k.blockHeight, {k.slot}));
        ASSERT_EQ(8u, p->path.size()) << k.name;
        const double H = k.blockHeight;
        const int rightWall = archStartingAt(p->path, vec2(k.slot.x + k.slot.width, H));
        const int leftWall = archStartingAt(p->path, vec2(k.slot.x, H - k.slot.depth));
        ASSERT_GE(rightWall, 0);
        ASSERT_GE(leftWall, 0);
        for (int code = 0; code <= 6; ++code)
        {
            const std::list<Cut> cuts = peel(*p, false, code);
            const std::string where = std::string(k.name) + ", code " + std::to_string(code);
            if (k.kinds[code] == none)
            {
                EXPECT_TRUE(cuts.empty()) << where << "\n" << describe(cuts);
                continue;
            }
            ASSERT_EQ(1u, cuts.size()) << where << "\n" << describe(cuts);
            const Cut& c = cuts.front();
            EXPECT_EQ(k.kinds[code], c.kind) << where;
            EXPECT_EQ(rightWall, c.firstArch) << where;
            EXPECT_EQ(0, c.firstDistance) << where;
            EXPECT_EQ(leftWall, c.secondArch) << where;
            EXPECT_NEAR(k.slot.depth, c.secondDistance, 1e-12) << where;
            EXPECT_NEAR(k.slot.width, c.width, 1e-12) << where;
            EXPECT_NEAR(k.slot.width, c.distance, 1e-12) << where;
            EXPECT_NEAR(2 * k.slot.depth + k.slot.width, c.pocketLength, 1e-12) << where;
            EXPECT_TRUE(c.children.empty()) << where;
        }
    }
}

// A notch much wider than deep is no hole; a square one is (code 0 takes every width).
TEST(HolePeeling, ShallowNotchIsNoHole)
{
    const auto shallow = outsideProfile(slottedBlock(0.1, 0.05, {{0.04, 0.01, 0.001}}));
    EXPECT_TRUE(peel(*shallow, false, CavityStandard::none).empty());
    const auto square = outsideProfile(slottedBlock(0.1, 0.05, {{0.04, 0.01, 0.01}}));
    const std::list<Cut> cuts = peel(*square, false, CavityStandard::none);
    ASSERT_EQ(1u, cuts.size()) << describe(cuts);
    EXPECT_EQ(1, cuts.front().kind);
}

// A void (a 20 x 20 mm chamber) with a slit: the slit's throat is cut when it is narrower than
// 2 mm, with the narrow kind of the code; a 5 mm slit is kept whole under every code but 0.
TEST(HolePeeling, VoidKeepsOnlyNarrowThroats)
{
    struct Case
    {
        double slit;
        int kinds[7];
    } cases[] = {
        {0.001, {1, 0, 0, 1, 0, 1, 3}},
        {0.005, {1, none, none, none, none, none, none}},
    };
    for (const Case& k : cases)
    {
        const double s = k.slit;
        const std::list<vec2> chamber = {
            vec2(0.02, 0.02),     vec2(0.04, 0.02), vec2(0.04, 0.04), vec2(0.03 + s, 0.04),
            vec2(0.03 + s, 0.05), vec2(0.03, 0.05), vec2(0.03, 0.04), vec2(0.02, 0.04)};
        const auto p = voidProfile(slottedBlock(0.1, 0.1, {}), chamber);
        ASSERT_EQ(8u, p->path.size());
        for (int code = 0; code <= 6; ++code)
        {
            const std::list<Cut> cuts = peel(*p, true, code);
            const std::string where = "slit " + std::to_string(s) + ", code " +
                                      std::to_string(code) + "\n" + describe(cuts);
            if (k.kinds[code] == none)
            {
                EXPECT_TRUE(cuts.empty()) << where;
                continue;
            }
            ASSERT_EQ(1u, cuts.size()) << where;
            EXPECT_EQ(k.kinds[code], cuts.front().kind) << where;
            EXPECT_NEAR(s, cuts.front().width, 1e-12) << where;
        }
    }
}

// A slot whose mouth lies between two r.s.b. segments: narrow, shallow (below 35 mm) or deep,
// whatever the pocket.
TEST(HolePeeling, CutsBetweenRsbSegments)
{
    struct Case
    {
        double width;
        int kinds[7];
    } cases[] = {
        {0.001, {0, 0, 0, 1, 0, 0, 0}},
        {0.005, {0, 4, 4, 6, 4, 4, 4}},
        {0.04, {0, 8, 8, 8, 4, 4, 4}},
    };
    Material rsb = profileMaterial();
    rsb.type = Material::rsb_segment_10077;
    for (const Case& k : cases)
    {
        const double H = 0.1;
        const auto p = outsideProfile(slottedBlock(0.2, H, {{0.08, k.width, 0.004}}));
        // The two top-face arches beside the mouth are r.s.b. segments.
        for (boundary_graph_t::Arch* a : p->path)
            if (a->v1.y == H && a->v2.y == H)
                a->material = boost::make_shared<Material>(rsb);
        for (int code = 0; code <= 6; ++code)
        {
            const std::list<Cut> cuts = peel(*p, false, code);
            const std::string where = "width " + std::to_string(k.width) + ", code " +
                                      std::to_string(code) + "\n" + describe(cuts);
            ASSERT_EQ(1u, cuts.size()) << where;
            EXPECT_EQ(k.kinds[code], cuts.front().kind) << where;
        }
    }
}

TEST(HolePeeling, PathsOfFewerThanTwoArchesHaveNoCuts)
{
    const auto p = outsideProfile(slottedBlock(0.1, 0.05, {{0.05, 0.001, 0.01}}));
    std::list<Cut> cuts(3);
    peelHoles(p->graph, path_arches_t(), false, cuts, maxWidth, CavityStandard::iso_6946, peelTol,
              4);
    EXPECT_TRUE(cuts.empty());
    peelHoles(p->graph, path_arches_t(1, p->path.front()), false, cuts, maxWidth,
              CavityStandard::iso_6946, peelTol, 4);
    EXPECT_TRUE(cuts.empty());
}

TEST(HolePeeling, WritesItsTimings)
{
    const auto p = outsideProfile(slottedBlock(0.1, 0.05, {{0.05, 0.001, 0.01}}));
    std::ostringstream log;
    ky::setDebugLogStream(&log);
    peel(*p, false, CavityStandard::iso_6946);
    ky::setDebugLogStream(nullptr);
    const std::string text = log.str();
    EXPECT_EQ(0u, text.find("solve time: ")) << text;
    EXPECT_NE(std::string::npos, text.find("\npeeling time: ")) << text;
    EXPECT_EQ('\n', text.back());
}

void forEachCut(const std::list<Cut>& cuts, const std::function<void(const Cut&)>& f)
{
    for (const Cut& c : cuts)
    {
        f(c);
        forEachCut(c.children, f);
    }
}

/// The top-face walk (right to left) of a groove ow wide and od deep at x whose floor has a
/// centred slot iw wide and id deep.
std::vector<vec2> steppedGroove(double x, double H, double ow, double od, double iw, double id)
{
    const double c = x + ow / 2;
    return {vec2(x + ow, H),
            vec2(x + ow, H - od),
            vec2(c + iw / 2, H - od),
            vec2(c + iw / 2, H - od - id),
            vec2(c - iw / 2, H - od - id),
            vec2(c - iw / 2, H - od),
            vec2(x, H - od),
            vec2(x, H)};
}

/// A frame-like profile 0.6 x 0.2 m: slots and grooves of every class on both faces, and
/// grooves with a slot in their floor, whose cuts nest.
std::list<vec2> frameLikeProfile()
{
    const double H = 0.2;
    const double widths[] = {0.0008, 0.0015, 0.003, 0.006, 0.012, 0.02, 0.001};
    const double depths[] = {0.004, 0.01, 0.02, 0.015, 0.03, 0.045, 0.05};
    std::vector<Slot> bottom;
    for (int i = 0; i < 14; ++i)
        bottom.push_back({0.025 + 0.04 * i, widths[(i + 3) % 7], depths[(i + 5) % 7]});
    std::list<vec2> ring = slottedBlock(0.6, H, {}, bottom);
    // The ring ends with (W, H), (0, H): the top face goes in between, right to left.
    const auto topLeft = std::prev(ring.end());
    for (int i = 13; i >= 0; --i)
    {
        const double x = 0.01 + 0.04 * i;
        std::vector<vec2> walk;
        if (i % 4 == 0)
            walk = steppedGroove(x, H, 0.02, 0.1, 0.001, 0.01);
        else if (i % 4 == 2)
            walk = steppedGroove(x, H, 0.005, 0.02, 0.0015, 0.006);
        else
            walk = {vec2(x + widths[i % 7], H), vec2(x + widths[i % 7], H - depths[i % 7]),
                    vec2(x, H - depths[i % 7]), vec2(x, H)};
        ring.insert(topLeft, walk.begin(), walk.end());
    }
    return ring;
}

// The acceptance of parallel peeling: the same cut tree, cut for cut, on 1 to 8 workers, and
// on repeated runs.
TEST(HolePeeling, CutTreeDoesNotDependOnTheWorkerCount)
{
    const auto p = outsideProfile(frameLikeProfile());
    ASSERT_GT(p->path.size(), 100u);
    for (int code = 0; code <= 6; ++code)
    {
        const std::string single = describe(peel(*p, false, code, 1));
        EXPECT_NE("", single) << code;
        for (unsigned workers : {2u, 3u, 4u, 8u, 4u})
            EXPECT_EQ(single, describe(peel(*p, false, code, workers)))
                << "code " << code << ", " << workers << " workers";
    }

    const std::list<Cut> cuts = peel(*p, false, CavityStandard::iso_10077_2, 4);
    int count = 0;
    forEachCut(cuts,
               [&](const Cut& c)
               {
                   ++count;
                   EXPECT_LE(c.distance, maxWidth);
                   EXPECT_GE(c.distance, peelTol);
               });
    EXPECT_GE(count, 20);
    int nested = 0;
    for (const Cut& c : cuts)
        nested += static_cast<int>(c.children.size());
    EXPECT_GE(nested, 3);
}

// 19 arches run on the calling thread whatever the worker count; the result is the same.
TEST(HolePeeling, NineteenArchPathGivesTheSameCutsOnAnyWorkerCount)
{
    std::list<vec2> ring =
        slottedBlock(0.2, 0.05, {{0.02, 0.001, 0.01}, {0.08, 0.005, 0.02}, {0.14, 0.001, 0.01}});
    // Three collinear vertices on the bottom face make 19 arches.
    auto second = std::next(ring.begin());
    ring.insert(second, {vec2(0.05, 0), vec2(0.1, 0), vec2(0.15, 0)});
    const auto p = outsideProfile(ring);
    ASSERT_EQ(19u, p->path.size());
    for (int code = 0; code <= 6; ++code)
    {
        const std::string single = describe(peel(*p, false, code, 1));
        EXPECT_EQ(single, describe(peel(*p, false, code, 8))) << code;
    }
    EXPECT_EQ(3u, peel(*p, false, CavityStandard::iso_10077_2, 8).size());
}

// A chord through a glazing area counts only its stretch outside it as width; an area whose
// outline it crosses once adds nothing; an opaque top-level area stops it.
TEST(CutAcceptance, ChordThroughGlazing)
{
    boundary_graph_t graph(vec2(1, 1), true);
    Material glass = profileMaterial();
    glass.type = Material::transparent;
    auto* pane =
        graph.addPolygon({vec2(0.1, 0.1), vec2(0.2, 0.1), vec2(0.2, 0.2), vec2(0.1, 0.2)}, nullptr);
    ASSERT_NE(nullptr, pane);
    graph.setCycleMaterial(pane, glass);
    auto* block =
        graph.addPolygon({vec2(0.3, 0.1), vec2(0.4, 0.1), vec2(0.4, 0.2), vec2(0.3, 0.2)}, nullptr);
    ASSERT_NE(nullptr, block);
    graph.setCycleMaterial(block, profileMaterial());

    struct Case
    {
        vec2 from, to;
        bool free;
        double glazing;
    } cases[] = {
        {vec2(0.05, 0.15), vec2(0.25, 0.15), true, 0.1},
        {vec2(0.05, 0.15), vec2(0.15, 0.15), true, 0.0},
        {vec2(0.25, 0.15), vec2(0.35, 0.15), false, 0.0},
        {vec2(0.05, 0.25), vec2(0.45, 0.25), true, 0.0},
    };
    for (const Case& k : cases)
    {
        ky::geometry::chord_t chord;
        chord.setPoints(k.from, k.to);
        double t = -1;
        EXPECT_EQ(k.free, ky::geometry::cutIsFree(graph, chord, peelTol, {}, t)) << k.from.x;
        if (k.free)
        {
            EXPECT_NEAR(k.glazing, t, 1e-12) << k.from.x;
        }
    }
}

} // namespace
