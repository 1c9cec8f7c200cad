// The increased-resistance stage: unassigned outer stretches take a neighbour's id; beside a
// rebate of the internal boundary the wall and a stretch as long as the rebate is deep (at most
// 30 mm) take the increased id; closures raise the stretch between their ends. Each run starts
// from a fresh copy of the source graph.

#include "core/Archive.h"
#include "core/Descriptor.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/GraphQueries.h"
#include "geometry/algorithms/BoundaryIncreasedResistanceValidator.h"
#include "geometry/algorithms/BoundaryIncreasedResistanceValidatorSerialization.h"
#include "geometry/algorithms/BoundaryStepTest.h"
#include "geometry/algorithms/IncreasedResistanceParameters.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/vector.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

typedef ky::math::vec2<double> vec2;
typedef ky::heat_conduction_2d::boundary_graph_t graph_t;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::geometry::BoundaryIncreasedResistanceValidator Validator;
typedef ky::geometry::PathClosureSimple Closure;
typedef ky::geometry::Graph2DAlgorithmValidator GraphNode;
typedef ky::ParameterMapAlgorithmValidator ParamNode;

// These values must equal the descriptor defaults for boundary_to_increase (0), increased_boundary
// (1), external_boundary_to_increase (2) and rsb_increased_boundary (3), because Stage runs on
// those defaults. If a default moves, the expectations below move with it.
constexpr int internalId = 0, increasedId = 1, externalId = 2, rsbId = 3;
// Lengths are in metres, so 0.01 is the 10 mm of the test names. The outlines reuse these very
// constants, which is what lets blockIds compare coordinates with == instead of a tolerance.
constexpr double W = 0.2, H = 0.1, corner = 0.1;

// Split points are computed by the stage (corner - 0.01, for example), so lookups allow 1e-9 per
// coordinate. That is far below the shortest arch used here, 4 mm, so two different nodes are not
// confused.
bool closeTo(const vec2& a, const vec2& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9;
}

Material pvc()
{
    Material m;
    m.name = L"PVC";
    m.conductivity = vec2(0.17, 0.17);
    return m;
}

/// One solid area with the CCW outline; the arches get ids from `idOf` (start, end).
boost::shared_ptr<graph_t> section(const std::list<vec2>& outline,
                                   const std::function<int(const vec2&, const vec2&)>& idOf)
{
    auto g = boost::make_shared<graph_t>(vec2(1, 1), true);
    graph_t::Cycle* area = g->addPolygon(outline, nullptr);
    // EXPECT and an explicit return stand in for ASSERT, which can only be used in functions
    // returning void. On failure the caller gets a graph without the area and the test is already
    // marked as failed.
    EXPECT_TRUE(area);
    if (!area)
        return g;
    g->setCycleMaterial(area, pvc());
    // Ids are set after the polygon is built, from each arch's own v1 and v2, so idOf sees the
    // direction in which the arch is stored.
    for (auto* a : g->arches)
        a->boundaryID = idOf(a->v1, a->v2);
    return g;
}

/// The left, bottom and right faces of the block are external, the rest internal.
int blockIds(const vec2& p, const vec2& q)
{
    // Both ends must lie on the face. The wall of a rebate at x = corner matches none of the three
    // conditions and is therefore internal, as is a top face at whatever height.
    const bool left = p.x == 0 && q.x == 0, right = p.x == W && q.x == W;
    const bool bottom = p.y == 0 && q.y == 0;
    return left || right || bottom ? externalId : internalId;
}

/// A W x H block whose top face (run right to left, heat flowing downwards through it) steps
/// down (`depth` > 0) or up (`depth` < 0) at x = corner.
std::list<vec2> steppedBlock(double depth)
{
    // With depth 0.01 the face runs at y = 0.1 from x = 0.2 to 0.1, drops to 0.09 and goes on to x
    // = 0. With -0.01 it climbs to 0.11 at the same place. Both give six arches.
    return {vec2(0, 0),        vec2(W, 0), vec2(W, H), vec2(corner, H), vec2(corner, H - depth),
            vec2(0, H - depth)};
}

/// The id of the arch from p to q; -99 when there is none.
int idAlong(const graph_t& g, const vec2& p, const vec2& q)
{
    // The direction counts: an arch stored from q to p is not found. The result for a missing arch
    // differs from -1, which is the id of an unassigned arch, so a wrong split cannot pass for an
    // unassigned stretch.
    for (const auto* a : g.arches)
        if (closeTo(a->v1, p) && closeTo(a->v2, q))
            return a->boundaryID;
    return -99;
}

// The pointer belongs to the graph and is good only while that graph lives and keeps the arch.
// Callers have to expect null when the stage did not split where they look.
const graph_t::Arch* archAlong(const graph_t& g, const vec2& p, const vec2& q)
{
    for (const auto* a : g.arches)
        if (closeTo(a->v1, p) && closeTo(a->v2, q))
            return a;
    return nullptr;
}

// Closures name nodes by this index, so it is read from the node itself and not counted in the
// loop.
int nodeAt(const graph_t& g, const vec2& p)
{
    for (const auto* n : g.nodes)
        if (closeTo(n->position, p))
            return static_cast<int>(n->index);
    return -1;
}

/// The node wired as the project wires it: "boundary", "parameters" (the descriptor defaults,
/// "active" on), "global_parameters" in, "increased_resistance_boundary" out.
struct Stage
{
    // The source is shared, not copied, so a test can compare the output with the very graph it
    // passed in and see whether the stage wrote to it.
    explicit Stage(boost::shared_ptr<graph_t> source_) : source(source_)
    {
        boundary = boost::make_shared<GraphNode>("boundary", source);
        output = boost::make_shared<GraphNode>("increased_resistance_boundary",
                                               boost::make_shared<graph_t>(vec2(1, 1), true));
        params = boost::make_shared<ParamNode>("increased_resistance_parameters",
                                               ky::geometry::increasedResistanceDescriptor());
        // The descriptor's default for "active" is false. Without this line the stage would only
        // fill unassigned stretches, and the step and closure tests would see no increase.
        params->setParameter("active", true);
        // The map starts empty, so a run has no flow direction hint unless the test sets one. The
        // stage then takes the heat as flowing downwards, which the stepped blocks rely on.
        global = boost::make_shared<ParamNode>("global_parameters", ParameterVector());
        node = boost::make_shared<Validator>("increased_resistance");
        ky::bindValidators(boundary, node, "boundary", "increased_resistance");
        ky::bindValidators(params, node, "parameters", "increased_resistance");
        ky::bindValidators(global, node, "global_parameters", "increased_resistance");
        ky::bindValidators(node, output, "increased_resistance", "increased_resistance_boundary");
    }

    // Validating the last node pulls the whole chain, so a test can change a parameter and call
    // this again. The returned reference is to the output node's graph; its content is that of the
    // latest run, so read what you need before running again.
    const graph_t& run()
    {
        EXPECT_TRUE(output->validate());
        return result();
    }
    // The node holds its graph under a more general type. The cast is unchecked and relies on the
    // constructor having given the output node a graph_t.
    const graph_t& result() const { return *static_cast<graph_t*>(output->graph.get()); }

    boost::shared_ptr<graph_t> source;
    boost::shared_ptr<GraphNode> boundary, output;
    boost::shared_ptr<ParamNode> params, global;
    boost::shared_ptr<Validator> node;
};

// ---- parameters --------------------------------------------------------------------------

TEST(IncreasedResistanceParameters, DefaultsFillAnEmptyMap)
{
    // This copies the list; the function itself hands out one shared object, which the address
    // comparison at the end of the test pins down.
    ParameterVector list = ky::geometry::increasedResistanceDescriptor();
    ASSERT_EQ(list.size(), 8u);
    parameter_map_t map;
    ky::applyDescriptorDefaults(map, ky::DescriptorList(list), false, true);
    // Eight entries are the "active" switch, six boundary ids and the tolerance. A new parameter
    // changes this count as well as the size checked above.
    EXPECT_EQ(map.size(), 8u);
    EXPECT_EQ(boost::any_cast<bool>(map.at("active")), false);
    const std::pair<const char*, int> ids[] = {{"boundary_to_increase", 0},
                                               {"increased_boundary", 1},
                                               {"internal_closures_increased_boundary", 4},
                                               {"external_boundary_to_increase", 2},
                                               {"external_closures_increased_boundary", 5},
                                               {"rsb_increased_boundary", 3}};
    for (const auto& id : ids)
        EXPECT_EQ(boost::any_cast<int>(map.at(id.first)), id.second) << id.first;
    EXPECT_EQ(boost::any_cast<std::string>(map.at("tolerance")), "high");
    EXPECT_FALSE(map.count("threshold"));
    for (const auto& d : list)
    {
        // Given a pointer, any_cast returns null for a wrong type, so a mismatch fails the
        // expectation instead of throwing. A missing key still throws, from at().
        EXPECT_TRUE(boost::any_cast<std::wstring>(&d.at("name")));
        EXPECT_TRUE(boost::any_cast<std::string>(&d.at("bind")));
    }
    typedef std::vector<std::pair<std::wstring, std::string>> choices_t;
    // The reference cast needs exactly this vector type in the descriptor; a pair of other string
    // types would throw. The index also fixes the tolerance as the last entry.
    const auto& choices = boost::any_cast<const choices_t&>(list[7].at("choices"));
    EXPECT_EQ(choices, (choices_t{{L"Low", "low"}, {L"Medium", "medium"}, {L"High", "high"}}));
    EXPECT_EQ(&ky::geometry::increasedResistanceDescriptor(),
              &ky::geometry::increasedResistanceDescriptor());
}

// ---- unassigned stretches ------------------------------------------------------------------

TEST(IncreasedResistanceValidator, InactiveFillsUnassignedStretchesWithTheSmallestNeighbour)
{
    // Top and left unassigned between the right face (5) and the bottom face (3).
    auto g = section({vec2(0, 0), vec2(W, 0), vec2(W, H), vec2(0, H)},
                     [](const vec2& p, const vec2& q)
                     {
                         // The bottom face gets 5 and the right face 3. Top and left stay at -1
                         // and form one stretch from (W, H) to (0, 0), with 3 before it and 5
                         // after it, so the smaller id, 3, fills both arches.
                         if (p.y == 0 && q.y == 0)
                             return 5;
                         if (p.x == W && q.x == W)
                             return 3;
                         return -1;
                     });
    Stage stage(g);
    // Switching the stage off suppresses the increase only; unassigned stretches are filled all
    // the same.
    stage.params->setParameter("active", false);
    const graph_t& out = stage.run();
    EXPECT_EQ(idAlong(out, vec2(W, H), vec2(0, H)), 3);
    EXPECT_EQ(idAlong(out, vec2(0, H), vec2(0, 0)), 3);
    EXPECT_EQ(idAlong(out, vec2(0, 0), vec2(W, 0)), 5);
    // The source keeps its own ids.
    EXPECT_EQ(idAlong(*g, vec2(W, H), vec2(0, H)), -1);
}

// With all four arches at -1 the stretch closes on itself and offers no id to copy. The fallback 0
// is also the internal id to increase, yet the stage, active here, raises nothing because a
// rectangle has no step.
TEST(IncreasedResistanceValidator, AStretchWithoutAssignedNeighboursTakesZero)
{
    auto g = section({vec2(0, 0), vec2(W, 0), vec2(W, H), vec2(0, H)},
                     [](const vec2&, const vec2&) { return -1; });
    Stage stage(g);
    const graph_t& out = stage.run();
    for (const auto* a : out.arches)
        EXPECT_EQ(a->boundaryID, 0);
}

// ---- steps -------------------------------------------------------------------------------

TEST(IncreasedResistanceValidator, RebateTurningLeftRaisesItsWallAndTenMillimetresAfterIt)
{
    // The face is walked towards smaller x, so a drop is a turn to the left. The 10 mm depth is
    // under the cap, so the raised stretch after the wall is 10 mm too, from x = 0.1 to 0.09.
    auto g = section(steppedBlock(0.01), blockIds);
    Stage stage(g);
    const graph_t& out = stage.run();
    EXPECT_EQ(idAlong(out, vec2(W, H), vec2(corner, H)), internalId);
    EXPECT_EQ(idAlong(out, vec2(corner, H), vec2(corner, H - 0.01)), increasedId);
    // The run after the wall is split 10 mm after the corner.
    EXPECT_EQ(idAlong(out, vec2(corner, H - 0.01), vec2(corner - 0.01, H - 0.01)), increasedId);
    EXPECT_EQ(idAlong(out, vec2(corner - 0.01, H - 0.01), vec2(0, H - 0.01)), internalId);
    // One cut turns one arch into two: six arches become seven. A larger count would mean a
    // needless split elsewhere.
    EXPECT_EQ(out.arches.size(), g->arches.size() + 1);
    // The external pass finds no steps.
    EXPECT_EQ(idAlong(out, vec2(0, 0), vec2(W, 0)), externalId);
}

// Here the wall climbs, so the lower run is the one before it, and the stretch is measured
// backwards from the corner: x = 0.11 to 0.1. In both senses the increase lies on the lower run,
// touching the wall.
TEST(IncreasedResistanceValidator, MirroredRebateRaisesTheLastTenMillimetresBeforeIt)
{
    auto g = section(steppedBlock(-0.01), blockIds);
    Stage stage(g);
    const graph_t& out = stage.run();
    EXPECT_EQ(idAlong(out, vec2(W, H), vec2(corner + 0.01, H)), internalId);
    EXPECT_EQ(idAlong(out, vec2(corner + 0.01, H), vec2(corner, H)), increasedId);
    EXPECT_EQ(idAlong(out, vec2(corner, H), vec2(corner, H + 0.01)), increasedId);
    EXPECT_EQ(idAlong(out, vec2(corner, H + 0.01), vec2(0, H + 0.01)), internalId);
}

// The cap applies to the stretch beside the wall, not to the wall: all 40 mm of the wall are
// raised, but only 30 mm of the run, from x = 0.1 to 0.07.
TEST(IncreasedResistanceValidator, IncreaseBesideADeepRebateIsCappedAtThirtyMillimetres)
{
    auto g = section(steppedBlock(0.04), blockIds);
    Stage stage(g);
    const graph_t& out = stage.run();
    EXPECT_EQ(idAlong(out, vec2(corner, H), vec2(corner, H - 0.04)), increasedId);
    EXPECT_EQ(idAlong(out, vec2(corner, H - 0.04), vec2(corner - 0.03, H - 0.04)), increasedId);
    EXPECT_EQ(idAlong(out, vec2(corner - 0.03, H - 0.04), vec2(0, H - 0.04)), internalId);
}

TEST(IncreasedResistanceValidator, SplitPieceGetsACopyOfTheMaterial)
{
    // The section sets a material on the area only, so the arches are given their own here;
    // otherwise there would be nothing for the split to copy.
    auto g = section(steppedBlock(0.01), blockIds);
    for (auto* a : g->arches)
        ky::geometry::addMaterialCopy(*a, pvc());
    Stage stage(g);
    const graph_t& out = stage.run();
    const auto* first = archAlong(out, vec2(corner, H - 0.01), vec2(corner - 0.01, H - 0.01));
    const auto* rest = archAlong(out, vec2(corner - 0.01, H - 0.01), vec2(0, H - 0.01));
    ASSERT_TRUE(first && rest);
    ASSERT_TRUE(first->material && rest->material);
    // Equal content behind different pointers is the rule for a split. If both pieces shared one
    // object, editing the material of one would change the other.
    EXPECT_NE(first->material, rest->material);
    EXPECT_EQ(*first->material, *rest->material);
}

TEST(IncreasedResistanceValidator, RunNotAcrossTheFlowHintTakesNoIncrease)
{
    // Hints 1 (upwards) and 3 (to the right) put the hint off the run's left: cross < 0.96.
    for (int hint : {1, 2, 3})
    {
        auto g = section(steppedBlock(0.01), blockIds);
        Stage stage(g);
        // The run goes along (-1, 0). Its cross product with a downward flow (0, -1) is 1, which
        // passes the limit of 0.96; with an upward flow (0, 1) it is -1 and with a flow to the
        // right (1, 0) it is 0.
        stage.global->setParameter("flow_direction_hint", hint);
        const graph_t& out = stage.run();
        EXPECT_EQ(idAlong(out, vec2(corner, H), vec2(corner, H - 0.01)), internalId) << hint;
        // An unchanged count shows that the step was rejected before any cut was made, not merely
        // left without the increased id.
        EXPECT_EQ(out.arches.size(), g->arches.size()) << hint;
    }
}

TEST(IncreasedResistanceValidator, StraightContourHasNoStep)
{
    // A plain block, its top face in three pieces, and a block whose top face bends by less
    // than a right angle and never comes back parallel.
    const std::list<vec2> outlines[] = {
        {vec2(0, 0), vec2(W, 0), vec2(W, H), vec2(0.15, H), vec2(0.05, H), vec2(0, H)},
        {vec2(0, 0), vec2(W, 0), vec2(W, H), vec2(0.1, H), vec2(0, H - 0.02)}};
    for (const auto& outline : outlines)
    {
        auto g = section(outline, blockIds);
        Stage stage(g);
        const graph_t& out = stage.run();
        // The sizes are asserted first because the loop indexes both graphs together. Comparing by
        // index also relies on the copy keeping the arch order. In the second outline the face
        // bends by about 11 degrees, a drop of 20 mm over 100 mm.
        ASSERT_EQ(out.arches.size(), g->arches.size());
        for (std::size_t i = 0; i < out.arches.size(); ++i)
            EXPECT_EQ(out.arches[i]->boundaryID, g->arches[i]->boundaryID);
    }
}

TEST(IncreasedResistanceValidator, ToleranceWidensTheAcceptanceOfABentWall)
{
    // The wall bends out and back (two 4 mm arches at 45 degrees): walked 8 mm for a straight
    // offset of 5.66 mm, a ratio of 1.41 that only the factor 1.5 accepts.
    const double s = 0.004, h = s * std::sqrt(0.5);
    const std::list<vec2> outline = {vec2(0, 0),
                                     vec2(W, 0),
                                     vec2(W, H),
                                     vec2(corner, H),
                                     vec2(corner + h, H - h),
                                     vec2(corner, H - 2 * h),
                                     vec2(0, H - 2 * h)};
    // The tolerance may arrive as an integer or as one of the descriptor's strings, hence
    // boost::any. The integer 2 and "high" must give the same result. "high" is the default, so
    // tests that set nothing run with the wide acceptance.
    const struct
    {
        boost::any tolerance;
        bool raised;
    } cases[] = {{0, false}, {1, false}, {2, true}, {std::string("high"), true}};
    for (const auto& c : cases)
    {
        auto g = section(outline, blockIds);
        Stage stage(g);
        stage.params->setParameter("tolerance", c.tolerance);
        const graph_t& out = stage.run();
        // Both arches of the bent wall are raised together or not at all.
        const int expected = c.raised ? increasedId : internalId;
        EXPECT_EQ(idAlong(out, vec2(corner, H), vec2(corner + h, H - h)), expected);
        EXPECT_EQ(idAlong(out, vec2(corner + h, H - h), vec2(corner, H - 2 * h)), expected);
    }
}

TEST(IncreasedResistanceValidator, UndercutWallIsAStepOnlyWhileShorterThanFourThresholds)
{
    // The wall runs back under the face at 45 degrees: a turn of 135 degrees, beyond the limit
    // of 94.74. A wall of 4 mm stays within 4 x 1.4 mm and is judged as a step whose increase
    // adds the wall's backward progress (2 x 2.83 mm); one of 10 mm is a contour that keeps
    // turning away.
    const struct
    {
        double wall;
        bool raised;
    } cases[] = {{0.004, true}, {0.010, false}};
    for (const auto& c : cases)
    {
        // A 4 mm wall gives a = 2.83 mm and a 10 mm wall 7.07 mm. The limit of 4 x 1.4 = 5.6 mm
        // lies between the two wall lengths.
        const double a = c.wall * std::sqrt(0.5);
        auto g = section({vec2(0, 0), vec2(W, 0), vec2(W, H), vec2(corner, H),
                          vec2(corner + a, H - a), vec2(0, H - a)},
                         blockIds);
        Stage stage(g);
        const graph_t& out = stage.run();
        // A rejected wall must leave neither a new id nor a cut, and the run after it has no node
        // at corner - a to look up.
        if (!c.raised)
        {
            ASSERT_EQ(out.arches.size(), g->arches.size());
            EXPECT_EQ(idAlong(out, vec2(corner, H), vec2(corner + a, H - a)), internalId);
            continue;
        }
        EXPECT_EQ(idAlong(out, vec2(corner, H), vec2(corner + a, H - a)), increasedId);
        // The run after the wall starts at corner + a, and the increase is 2a long: a for the
        // depth and a for the way the wall went back. It therefore ends at corner - a.
        EXPECT_EQ(idAlong(out, vec2(corner + a, H - a), vec2(corner - a, H - a)), increasedId);
        EXPECT_EQ(idAlong(out, vec2(corner - a, H - a), vec2(0, H - a)), internalId);
    }
}

TEST(IncreasedResistanceValidator, ExternalPassFindsNoSteps)
{
    // The stepped face belongs to the external boundary to increase.
    auto g = section(steppedBlock(0.01), [](const vec2&, const vec2&) { return externalId; });
    Stage stage(g);
    const graph_t& out = stage.run();
    ASSERT_EQ(out.arches.size(), g->arches.size());
    for (const auto* a : out.arches)
        EXPECT_EQ(a->boundaryID, externalId);
}

TEST(BoundaryStepTest, FindsTheSenseAndLengthsOfARebate)
{
    for (double depth : {0.01, -0.01})
    {
        auto g = section(steppedBlock(depth), blockIds);
        // The strip lists the arches in walking order: the run before the wall, the wall, the run
        // after it. It holds pointers to non-const arches while archAlong returns const ones; the
        // casts are legal because the graph itself is not const.
        ky::geometry::increase_strip_t strip = {
            const_cast<graph_t::Arch*>(archAlong(*g, vec2(W, H), vec2(corner, H))),
            const_cast<graph_t::Arch*>(archAlong(*g, vec2(corner, H), vec2(corner, H - depth))),
            const_cast<graph_t::Arch*>(archAlong(*g, vec2(corner, H - depth), vec2(0, H - depth)))};
        ky::geometry::BoundaryStep step;
        ASSERT_TRUE(ky::geometry::findBoundaryStep(*g, strip, 0, vec2(0, -1), 0.0014, 2, step));
        // Sense 1 means the contour turns left at the wall, as for a drop, and 0 that it turns
        // right. The lengths are positive in both cases.
        EXPECT_EQ(step.sense, depth > 0 ? 1 : 0);
        EXPECT_NEAR(step.walkedLength, 0.01, 1e-12);
        EXPECT_NEAR(step.increaseLength, 0.01, 1e-12);
        // Position 2 is the strip index of the run that continues parallel to the first one. Only
        // the wall between the two runs counts as walked.
        EXPECT_EQ(step.returnPosition, 2u);
        ASSERT_EQ(step.walkedArches.size(), 1u);
        EXPECT_EQ(step.walkedArches[0], strip[1]);
        EXPECT_TRUE(closeTo(step.startDirection, vec2(-1, 0)));
        EXPECT_TRUE(closeTo(step.returnDirection, vec2(-1, 0)));
        // No step starts at the wall or later, nor past the strip's end.
        for (std::size_t p = 1; p < 5; ++p)
            EXPECT_FALSE(
                ky::geometry::findBoundaryStep(*g, strip, p, vec2(0, -1), 0.0014, 2, step));
    }
}

// ---- closures ----------------------------------------------------------------------------

/// A block whose top face (internal) and bottom face (external) run through three nodes each.
boost::shared_ptr<graph_t> piecedBlock()
{
    // The points at 0.05, 0.1 and 0.15 cut each horizontal face into four arches, so a closure can
    // end at a node inside a face without the stage having to split anything.
    return section({vec2(0, 0), vec2(0.05, 0), vec2(0.1, 0), vec2(0.15, 0), vec2(W, 0), vec2(W, H),
                    vec2(0.15, H), vec2(0.1, H), vec2(0.05, H), vec2(0, H)},
                   blockIds);
}

TEST(IncreasedResistanceValidator, ClosureAtOneNodeRaisesItsWholeStrip)
{
    auto g = piecedBlock();
    Stage stage(g);
    const int at = nodeAt(*g, vec2(0.1, H));
    // The index is looked up in the source graph although the stage works on a copy, so the copy
    // has to keep the node numbering. A kind 7 closure with equal ends has no stretch between them
    // and raises the full internal strip through that node, here four arches.
    stage.node->setClosures({Closure{at, at, 7, {}}});
    const graph_t& out = stage.run();
    for (const auto* a : out.arches)
    {
        const bool top = a->v1.y == H && a->v2.y == H;
        EXPECT_EQ(a->boundaryID, top ? increasedId : externalId);
    }
}

TEST(IncreasedResistanceValidator, RsbClosureRaisesTheExternalStretchBetweenItsEnds)
{
    auto g = piecedBlock();
    Stage stage(g);
    // Kind 8 acts on the external boundary and uses the rsb id. The ends are given in walking
    // order, and only the two arches from x = 0.05 to 0.15 change; the faces beyond them keep the
    // external id.
    stage.node->setClosures({Closure{nodeAt(*g, vec2(0.05, 0)), nodeAt(*g, vec2(0.15, 0)), 8, {}}});
    const graph_t& out = stage.run();
    EXPECT_EQ(idAlong(out, vec2(0, 0), vec2(0.05, 0)), externalId);
    EXPECT_EQ(idAlong(out, vec2(0.05, 0), vec2(0.1, 0)), rsbId);
    EXPECT_EQ(idAlong(out, vec2(0.1, 0), vec2(0.15, 0)), rsbId);
    EXPECT_EQ(idAlong(out, vec2(0.15, 0), vec2(W, 0)), externalId);
    EXPECT_EQ(idAlong(out, vec2(0.1, H), vec2(0.05, H)), internalId);
}

TEST(IncreasedResistanceValidator, ClosuresThatNameNoStripChangeNothing)
{
    auto g = piecedBlock();
    Stage stage(g);
    const int top = nodeAt(*g, vec2(0.1, H));
    // Node indices run from 0 to size - 1, so this is the first index out of range.
    const int size = static_cast<int>(g->nodes.size());
    // All entries go in together, since each must have no effect by itself; one that acted would
    // show up as a changed id in the comparison. The entry with -3 has a valid second end, so a
    // single bad end is enough to discard it.
    std::vector<Closure> closures = {
        Closure{top, top, 8, {}},   // an internal node for an external closure
        Closure{top, top, 5, {}},   // a kind no pass acts on
        Closure{size, size, 7, {}}, // indices from a damaged file
        Closure{-3, top, 7, {}},
        Closure{top, top, 0, {Closure{top, top, 7, {}}}}}; // children are not visited
    stage.node->setClosures(closures);
    const graph_t& out = stage.run();
    ASSERT_EQ(out.arches.size(), g->arches.size());
    for (std::size_t i = 0; i < out.arches.size(); ++i)
        EXPECT_EQ(out.arches[i]->boundaryID, g->arches[i]->boundaryID);
}

TEST(IncreasedResistanceValidator, ClosurePairWithIdMinusOneKeepsAssignedIds)
{
    auto g = piecedBlock();
    Stage stage(g);
    // -1 marks an arch as unassigned. Writing it over the strip would wipe out ids already
    // assigned, so a closure with this target must leave the strip as it is.
    stage.params->setParameter("increased_boundary", -1);
    const int at = nodeAt(*g, vec2(0.1, H));
    stage.node->setClosures({Closure{at, at, 7, {}}});
    const graph_t& out = stage.run();
    for (std::size_t i = 0; i < out.arches.size(); ++i)
        EXPECT_EQ(out.arches[i]->boundaryID, g->arches[i]->boundaryID);
}

TEST(IncreasedResistanceValidator, RerunStartsFromAFreshCopy)
{
    auto g = section(steppedBlock(0.01), blockIds);
    Stage stage(g);
    EXPECT_EQ(idAlong(stage.run(), vec2(corner, H), vec2(corner, H - 0.01)), increasedId);
    EXPECT_TRUE(stage.node->isValid());
    // A valid node has no work ahead and reports weight 0; the unbound, invalidated node in
    // MissingGraphsAreAWiringError reports 100.
    EXPECT_EQ(stage.node->progressWeight(), 0);

    stage.params->setParameter("active", false);
    EXPECT_EQ(stage.node->progressWeight(), 0); // not yet pulled
    // Had the second run gone on from the first result, the seventh arch and the raised ids would
    // still be there. With the increase off and no unassigned arch, the output must match the
    // source.
    const graph_t& out = stage.run();
    ASSERT_EQ(out.arches.size(), g->arches.size());
    for (std::size_t i = 0; i < out.arches.size(); ++i)
        EXPECT_EQ(out.arches[i]->boundaryID, g->arches[i]->boundaryID);
}

TEST(IncreasedResistanceValidator, MissingGraphsAreAWiringError)
{
    // Nothing is bound to this node, so validation finds no input or output graph. The explicit
    // try block is used to check the error's value as well as its type.
    auto node = boost::make_shared<Validator>("increased_resistance");
    node->invalidate();
    EXPECT_EQ(node->progressWeight(), 100);
    try
    {
        node->validate();
        FAIL() << "no error";
    }
    catch (ky::AlgorithmValidator::Error e)
    {
        EXPECT_EQ(e, ky::AlgorithmValidator::InvalidLinks);
    }
}

// ---- stored form -------------------------------------------------------------------------

std::vector<Closure> sampleClosures()
{
    // The sample has siblings, a child within a child, and records without children. Most records
    // hold three different numbers, so fields stored in the wrong order would be noticed.
    return {Closure{3, 7, 8, {Closure{4, 5, 0, {}}, Closure{6, 6, 5, {Closure{1, 2, 3, {}}}}}},
            Closure{2, 2, 7, {}}};
}

// Recursion follows the children and ends at empty lists. The size assertion leaves only the
// current call, which is enough to keep the loop from indexing past the shorter list.
void expectSameClosures(const std::vector<Closure>& a, const std::vector<Closure>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].start_node, b[i].start_node);
        EXPECT_EQ(a[i].end_node, b[i].end_node);
        EXPECT_EQ(a[i].type, b[i].type);
        expectSameClosures(a[i].closures, b[i].closures);
    }
}

template <class OArchive, class IArchive> void resistanceRoundTrip()
{
    typedef std::vector<ky::AlgorithmValidatorPtr> Nodes;
    auto node = boost::make_shared<Validator>("increased_resistance");
    node->setClosures(sampleClosures());
    Nodes loaded;
    // The node is stored through a vector of base pointers, so loading must recreate the derived
    // class as well as its data. The cast below gives null if another type comes back.
    ky::test::loadFromBytes<IArchive>(ky::test::saveToBytes<OArchive>(Nodes{node}), loaded);
    ASSERT_EQ(loaded.size(), 1u);
    auto back = boost::dynamic_pointer_cast<Validator>(loaded[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getName(), "increased_resistance");
    expectSameClosures(back->getClosures(), sampleClosures());
}

TEST(IncreasedResistanceSerialization, ClosuresRoundTrip)
{
    resistanceRoundTrip<ky::TextOArchive, ky::TextIArchive>();
    resistanceRoundTrip<ky::BinaryOArchive, ky::BinaryIArchive>();
}

std::string savedList(const std::vector<Closure>& list)
{
    // The inner block destroys the archive before the text is read, so anything its destructor
    // still writes to the stream is included.
    std::ostringstream os;
    {
        ky::TextOArchive ar(os);
        ar << list;
    }
    return os.str();
}

// A refused text leaves here as an exception from the read; no partly filled list reaches the
// caller.
std::vector<Closure> loadedList(const std::string& text)
{
    std::istringstream is(text);
    ky::TextIArchive ar(is);
    std::vector<Closure> list;
    ar >> list;
    return list;
}

/// The stored text of one closure (11, 12, 13) without children, as saved.
const char* const leaf = "11 12 13 0 1";

// Only the first match is replaced, in a copy of the text. A missing match fails the test and
// prints the text, which tells a changed storage format apart from a loader that accepts damage.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << text;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(IncreasedResistanceSerialization, DamagedClosureTreesAreRefused)
{
    const std::string flat = savedList({Closure{11, 12, 13, {}}});
    ASSERT_EQ(loadedList(flat).size(), 1u);

    // Each level: the record's ints, one child, the child's item version; then the leaf.
    std::string chain;
    // Building the text by hand gives a nesting five levels beyond the limit, plus the leaf. The
    // loader has to stop on depth with an exception instead of recursing as deep as the data asks.
    for (int i = 0; i < ky::geometry::maxStoredClosureDepth + 5; ++i)
        chain += "11 12 13 1 1 ";
    EXPECT_THROW(loadedList(replaced(flat, leaf, chain + leaf)), std::runtime_error);

    // A nesting the program writes itself still loads.
    std::string shallow;
    for (int i = 0; i < 50; ++i)
        shallow += "11 12 13 1 1 ";
    std::vector<Closure> back = loadedList(replaced(flat, leaf, shallow + leaf));
    int depth = 0;
    // The walk follows the first child and counts levels until a list is empty: 50 wrapped records
    // and the leaf make 51.
    for (const std::vector<Closure>* level = &back; !level->empty();
         level = &level->front().closures)
        ++depth;
    EXPECT_EQ(depth, 51);

    // A newer class version of the record.
    try
    {
        // The number directly before the record goes from 1 to 2 while the record stays intact.
        // The exact message is checked because the depth refusal throws the same exception type.
        loadedList(replaced(flat, std::string("1 ") + leaf, std::string("2 ") + leaf));
        FAIL() << "loaded";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}

} // namespace
