// The boundary detection node: what each standard makes of a section (paths, cavities and their
// kinds, closures), progress and log, stopping, carrying boundary ids over by geometry, and its
// stored form. The window-frame case states its expected cavities from EN ISO 10077-2: a closed
// cavity and a slit of at most 2 mm are unventilated, a slit over 2 mm and at most 10 mm
// (a screw gap included) is slightly ventilated.

#include "geometry/algorithms/PSLGBoundaryValidatorSerialization.h"

#include "BoundaryFixtures.h"
#include "PipelineFixture.h"

#include "core/Archive.h"
#include "geometry/GraphQueries.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/serialization/vector.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace
{

using namespace boundary_test;
using algorithms_test::LogCapture;
using algorithms_test::ProgressLog;
using ky::geometry::PathClosureSimple;

const Cycle* cavityAt(const Rig& rig, const vec2& p)
{
    for (const Cycle* c : rig.cavities())
        if (ky::geometry::containsPoint(*c, p, 0.0, true, true))
            return c;
    return nullptr;
}

TEST(PSLGBoundaryValidator, NoneCopiesTheAreasAndKeepsClosures)
{
    Rig rig("none");
    rig.build(blockWithVoids(1, 1, {rectangle(0.4, 0.4, 0.6, 0.6)}));
    const std::vector<PathClosureSimple> earlier(1, PathClosureSimple{1, 2, 7, {}});
    rig.increased->setClosures(earlier);
    ASSERT_TRUE(rig.validator->validate());
    EXPECT_TRUE(rig.cavities().empty());
    EXPECT_EQ(rig.boundary->cycles.size(), rig.areas->cycles.size());
    EXPECT_EQ(rig.boundary->arches.size(), rig.areas->arches.size());
    EXPECT_EQ(rig.increased->getClosures().size(), 1u);
    EXPECT_TRUE(rig.validator->isValid());
    EXPECT_EQ(rig.validator->progressWeight(), 0);
    EXPECT_FALSE(rig.boundaryNode->isValid()); // marked for the next node
}

TEST(PSLGBoundaryValidator, UnknownStandardDetectsNothing)
{
    Rig rig;
    rig.parameters->getParameterMap() = namedStandard("en_iso_13788");
    rig.build(blockWithVoids(1, 1, {rectangle(0.4, 0.4, 0.6, 0.6)}));
    ASSERT_TRUE(rig.validator->validate());
    EXPECT_TRUE(rig.cavities().empty());
}

TEST(PSLGBoundaryValidator, VoidBecomesCavityUnderDefaults)
{
    Rig rig("", false); // no parameters input: EN ISO 6946 defaults
    rig.build(blockWithVoids(1, 1, {rectangle(0.4, 0.4, 0.6, 0.6)}));
    LogCapture log;
    ASSERT_TRUE(rig.validator->validate());
    const auto cavities = rig.cavities();
    ASSERT_EQ(cavities.size(), 1u);
    EXPECT_NEAR(cavityArea(cavities[0]), 0.04, 1e-12);
    EXPECT_EQ(cavities[0]->name, L"6946 Cavity");
    EXPECT_EQ(cavities[0]->cavity_type, Material::cavity_6946_unventilated);
    EXPECT_EQ(log.values("Number of boundary paths: "), std::vector<long long>{2});
    EXPECT_EQ(log.text.str().rfind("PSLG boundary algorithm started\n", 0), 0u);
    EXPECT_EQ(log.values("generation time: ").size(), 2u);
    EXPECT_EQ(log.values("total time: ").size(), 1u);
}

TEST(PSLGBoundaryValidator, IslandInVoidBecomesAHole)
{
    Rig rig;
    section_fixtures::Section s = blockWithVoids(1, 1, {rectangle(0.2, 0.2, 0.45, 0.45)});
    s.regions.push_back({"island", solid(L"Steel"), rectangle(0.3, 0.3, 0.35, 0.35), {}});
    rig.build(s);
    ASSERT_TRUE(rig.validator->validate());
    const auto cavities = rig.cavities();
    ASSERT_EQ(cavities.size(), 1u);
    ASSERT_EQ(cavities[0]->childList.size(), 1u);
    EXPECT_NEAR(cavityArea(cavities[0]), 0.0625 - 0.0025, 1e-12);
    EXPECT_NEAR(cavityArea(cavities[0]->childList.front()), -0.0025, 1e-12);
    EXPECT_FALSE(ky::geometry::containsPoint(*cavities[0], vec2(0.325, 0.325), 0.0, true, true));
    EXPECT_TRUE(ky::geometry::containsPoint(*cavities[0], vec2(0.25, 0.325), 0.0, true, true));
    // The hole runs along the island: their arches share adjacencies.
    const Cycle* island = nullptr;
    for (const Cycle* c : rig.boundary->cycles)
        if (c->name == L"Steel")
            island = c;
    ASSERT_NE(island, nullptr);
    EXPECT_NEAR(
        ky::geometry::sharedBoundaryLength(cavities[0]->childList.front(), *rig.boundary, island),
        0.2, 1e-12);
}

// A void with a 1 mm channel 10 mm long: the channel is closed off at its mouth as a cavity of
// its own, and the rest of the void becomes the residual cavity beside it; together they fill
// the void exactly once.
TEST(PSLGBoundaryValidator, VoidWithNarrowChannelSplitsInTwo)
{
    Rig rig("uni_en_10077_2");
    const std::list<vec2> room = {vec2(0.1, 0.1),    vec2(0.2, 0.1),    vec2(0.2, 0.15),
                                  vec2(0.151, 0.15), vec2(0.151, 0.16), vec2(0.15, 0.16),
                                  vec2(0.15, 0.15),  vec2(0.1, 0.15)};
    rig.build(blockWithVoids(0.3, 0.3, {room}));
    ASSERT_TRUE(rig.validator->validate());
    const Cycle* channel = cavityAt(rig, vec2(0.1505, 0.155));
    const Cycle* rest = cavityAt(rig, vec2(0.12, 0.12));
    ASSERT_TRUE(channel && rest);
    EXPECT_NE(channel, rest);
    EXPECT_EQ(rig.cavities().size(), 2u);
    EXPECT_NEAR(cavityArea(channel), 0.001 * 0.01, 1e-15);
    EXPECT_NEAR(cavityArea(rest), 0.1 * 0.05, 1e-12);
    // The mouth is one chord shared by the two cavities.
    EXPECT_NEAR(ky::geometry::sharedBoundaryLength(channel, *rig.boundary, rest), 0.001, 1e-12);
}

TEST(PSLGBoundaryValidator, LargeVoidsAreSkippedByTheFlowSize)
{
    struct Case
    {
        double height;
        int hint;
        bool cavity;
    };
    const Case cases[] = {{0.3, 0, true},
                          {0.3000001, 0, false},
                          {0.3000001, 1, false},
                          {0.3000001, 2, true},
                          {0.3000001, 7, false}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.height);
        SCOPED_TRACE(k.hint);
        Rig rig;
        rig.globals->setParameter("flow_direction_hint", k.hint);
        rig.build(blockWithVoids(1, 1, {rectangle(0.4, 0.2, 0.6, 0.2 + k.height)}));
        ASSERT_TRUE(rig.validator->validate());
        EXPECT_EQ(rig.cavities().size(), k.cavity ? 1u : 0u);
    }
}

TEST(PSLGBoundaryValidator, ProgressOneStepPerPathAndTheRestAtTheEnd)
{
    const std::vector<std::list<vec2>> four = {
        rectangle(0.1, 0.1, 0.2, 0.2), rectangle(0.3, 0.1, 0.4, 0.2), rectangle(0.5, 0.1, 0.6, 0.2),
        rectangle(0.7, 0.1, 0.8, 0.2)};
    {
        Rig rig;
        rig.build(blockWithVoids(1, 0.5, four));
        ProgressLog progress;
        rig.validator->setProgressCallback(progress.callback());
        ASSERT_TRUE(rig.validator->validate());
        EXPECT_EQ(progress.steps, (std::vector<int>{1, 1, 1, 1, 1, 95}));
        EXPECT_EQ(rig.cavities().size(), 4u);
    }
    {
        std::vector<std::list<vec2>> withTall = four;
        withTall[3] = rectangle(0.7, 0.05, 0.8, 0.45); // 400 mm tall: skipped
        Rig rig;
        rig.build(blockWithVoids(1, 0.5, withTall));
        ProgressLog progress;
        rig.validator->setProgressCallback(progress.callback());
        ASSERT_TRUE(rig.validator->validate());
        EXPECT_EQ(progress.steps, (std::vector<int>{1, 1, 1, 1, 96}));
        EXPECT_EQ(rig.cavities().size(), 3u);
    }
}

TEST(PSLGBoundaryValidator, StopKeepsThePreviousResult)
{
    Rig rig;
    rig.build(
        blockWithVoids(1, 0.5, {rectangle(0.1, 0.1, 0.2, 0.2), rectangle(0.3, 0.1, 0.4, 0.2)}));
    ASSERT_TRUE(rig.validator->validate());
    const std::size_t cycles = rig.boundary->cycles.size();
    rig.increased->setClosures({PathClosureSimple{4, 5, 0, {}}});

    // Stop requested while the first path is reported, then the areas change.
    rig.validator->setProgressCallback([&](int, const std::wstring&) { rig.validator->stop(); });
    rig.areas->clear();
    rig.build(blockWithVoids(2, 0.5, {rectangle(0.1, 0.1, 0.2, 0.2)}));
    rig.touch();
    EXPECT_FALSE(rig.validator->validate());
    EXPECT_FALSE(rig.validator->isValid());
    EXPECT_EQ(rig.boundary->cycles.size(), cycles);
    ASSERT_EQ(rig.increased->getClosures().size(), 1u);
    EXPECT_EQ(rig.increased->getClosures()[0].start_node, 4);

    // The next pull runs from the start.
    rig.validator->setProgressCallback(ky::AlgorithmValidator::ProgressCallback());
    ASSERT_TRUE(rig.validator->validate());
    EXPECT_EQ(rig.cavities().size(), 1u);
}

TEST(PSLGBoundaryValidator, BoundaryIdsSurviveASplitWithinThreshold)
{
    Rig rig;
    rig.build(blockWithVoids(1, 0.5, {}));
    ASSERT_TRUE(rig.validator->validate());
    for (auto* a : rig.boundary->arches)
        if (a->v1.y == 0 && a->v2.y == 0)
            a->boundaryID = 3;

    // Redraw: the bottom edge in two pieces, 50 micrometres lower.
    rig.areas->clear();
    section_fixtures::Section s;
    s.regions.push_back(
        {"block",
         solid(),
         {vec2(0, -0.00005), vec2(0.4, -0.00005), vec2(1, -0.00005), vec2(1, 0.5), vec2(0, 0.5)},
         {}});
    rig.build(s);
    rig.touch();
    ASSERT_TRUE(rig.validator->validate());
    int bottom = 0, others = 0;
    for (const auto* a : rig.boundary->arches)
    {
        if (a->v1.y < 0 && a->v2.y < 0)
            bottom += a->boundaryID == 3;
        else
            others += a->boundaryID != -1;
    }
    EXPECT_EQ(bottom, 2);
    EXPECT_EQ(others, 0);

    // 200 micrometres off is another line.
    rig.areas->clear();
    s.regions[0].outline = {vec2(0, -0.00025), vec2(1, -0.00025), vec2(1, 0.5), vec2(0, 0.5)};
    rig.build(s);
    rig.touch();
    ASSERT_TRUE(rig.validator->validate());
    for (const auto* a : rig.boundary->arches)
        EXPECT_EQ(a->boundaryID, -1);
}

// A face that an adiabatic area covers for a while (the strips of another heat-flow hint) is
// no boundary edge then, and takes its ids back when it is one again: the two zones a user
// gave it too, although the rebuilt face is one edge. The face's ids are kept hidden meanwhile;
// the other faces keep theirs throughout.
TEST(PSLGBoundaryValidator, AFaceCoveredForAWhileGetsItsIdsBack)
{
    Rig rig;
    section_fixtures::Section zoned;
    zoned.regions.push_back(
        {"block", solid(), {vec2(0, 0), vec2(0.4, 0), vec2(1, 0), vec2(1, 0.5), vec2(0, 0.5)}, {}});
    rig.build(zoned);
    ASSERT_TRUE(rig.validator->validate());
    for (auto* a : rig.boundary->arches)
        if (a->v1.y == 0 && a->v2.y == 0)
            a->boundaryID = std::max(a->v1.x, a->v2.x) <= 0.4 ? 3 : 4;
        else if (a->v1.y == 0.5 && a->v2.y == 0.5)
            a->boundaryID = 5;
    // "Edges of y, x from, x to, id" of the assigned boundary edges.
    auto assigned = [&rig]
    {
        std::vector<std::vector<double>> out;
        for (const auto* a : rig.boundary->arches)
            if (a->boundaryID != -1 && ky::geometry::isBoundaryArch(*rig.boundary, a))
                out.push_back({a->v1.y, std::min(a->v1.x, a->v2.x), std::max(a->v1.x, a->v2.x),
                               double(a->boundaryID)});
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::vector<double>> first = {{0, 0, 0.4, 3}, {0, 0.4, 1, 4}, {0.5, 0, 1, 5}};
    ASSERT_EQ(assigned(), first);

    // An adiabatic strip below: the bottom face is inside the section, twice rebuilt.
    section_fixtures::Section covered;
    covered.regions.push_back(
        {"block", solid(), section_fixtures::rectangle(0, 0, 1, 0.5), {}});
    covered.regions.push_back({"strip",
                               section_fixtures::material(L"Strip", 0, Material::adiabatic),
                               section_fixtures::rectangle(0, -0.1, 1, 0),
                               {}});
    for (int run = 0; run < 2; ++run)
    {
        rig.areas->clear();
        rig.build(covered);
        rig.touch();
        ASSERT_TRUE(rig.validator->validate());
        EXPECT_EQ(assigned(), (std::vector<std::vector<double>>{{0.5, 0, 1, 5}})) << run;
        EXPECT_EQ(rig.boundary->hiddenAssignments.size(), 2u) << run;
    }

    // The strip gone: the bottom face is one edge of the areas again.
    rig.areas->clear();
    section_fixtures::Section plain;
    plain.regions.push_back({"block", solid(), section_fixtures::rectangle(0, 0, 1, 0.5), {}});
    rig.build(plain);
    rig.touch();
    ASSERT_TRUE(rig.validator->validate());
    EXPECT_EQ(assigned(), first);
    EXPECT_TRUE(rig.boundary->hiddenAssignments.empty());
}

/// A PVC frame 80 x 100 mm: a 1 mm slit 10 mm deep in its top face, a 5 mm slit 20 mm deep in
/// its bottom face, a closed void, and a second void reached from the left face through a screw
/// 5 mm thick (its exposed head and its contact with the void are 5 mm each).
section_fixtures::Section windowFrameLike()
{
    section_fixtures::Section s;
    s.name = "frame";
    const std::list<vec2> outline = {
        vec2(0, 0),        vec2(0.06, 0),     vec2(0.06, 0.02),  vec2(0.065, 0.02),
        vec2(0.065, 0),    vec2(0.08, 0),     vec2(0.08, 0.1),   vec2(0.061, 0.1),
        vec2(0.061, 0.09), vec2(0.06, 0.09),  vec2(0.06, 0.1),   vec2(0, 0.1),
        vec2(0, 0.05),     vec2(0.01, 0.05),  vec2(0.01, 0.065), vec2(0.05, 0.065),
        vec2(0.05, 0.035), vec2(0.01, 0.035), vec2(0.01, 0.045), vec2(0, 0.045)};
    s.regions.push_back({"frame", solid(), outline, {rectangle(0.01, 0.01, 0.05, 0.025)}});
    s.regions.push_back({"screw",
                         section_fixtures::material(L"Screw", 50, Material::screw_13947),
                         rectangle(0, 0.045, 0.01, 0.05),
                         {}});
    return s;
}

TEST(PSLGBoundaryValidator, WindowFrameCavitiesByEnIso10077_2)
{
    Rig rig("uni_en_10077_2");
    rig.build(windowFrameLike());
    ASSERT_TRUE(rig.validator->validate());
    const auto found = rig.cavities();
    EXPECT_EQ(found.size(), 4u);
    struct Expected
    {
        const char* what;
        vec2 inside;
        double area;
        int cavityType;
        ky::math::vec4<float> colour;
    };
    const ky::math::vec4<float> unventilated(0, 0.4f, 0, 1), slight(0, 0.9f, 0, 1);
    const Expected expected[] = {
        {"closed void", vec2(0.03, 0.02), 0.04 * 0.015, Material::cavity_10077_unventilated,
         unventilated},
        {"void behind the 5 mm screw", vec2(0.03, 0.05), 0.04 * 0.03,
         Material::cavity_10077_slightly_ventilated, slight},
        {"1 mm slit", vec2(0.0605, 0.095), 0.001 * 0.01, Material::cavity_10077_unventilated,
         unventilated},
        {"5 mm slit", vec2(0.0625, 0.01), 0.005 * 0.02, Material::cavity_10077_slightly_ventilated,
         slight},
    };
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.what);
        const Cycle* c = cavityAt(rig, e.inside);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(cavityArea(c), e.area, 1e-12);
        EXPECT_EQ(c->cavity_type, e.cavityType);
        EXPECT_EQ(c->color, e.colour);
        EXPECT_EQ(c->type, Material::cavity);
    }
    // Both slits are closed by their mouths: one closure each, of the cut kind.
    std::vector<int> kinds;
    for (const auto& c : rig.increased->getClosures())
        kinds.push_back(c.type);
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int>{0, 4}));
}

TEST(PSLGBoundaryValidator, WindowFrameUnder2012RulesOpensTheScrewVoid)
{
    Rig rig;
    rig.parameters->getParameterMap() = namedStandard("uni_en_10077_2_2012");
    rig.build(windowFrameLike());
    ASSERT_TRUE(rig.validator->validate());
    EXPECT_EQ(cavityAt(rig, vec2(0.03, 0.05)), nullptr);
    int screwClosures = 0;
    for (const auto& c : rig.increased->getClosures())
        screwClosures += c.type == 5 && c.start_node == c.end_node;
    EXPECT_EQ(screwClosures, 1);
    ASSERT_NE(cavityAt(rig, vec2(0.03, 0.02)), nullptr);
    EXPECT_EQ(cavityAt(rig, vec2(0.03, 0.02))->cavity_type,
              Material::cavity_10077_2012_unventilated);
}

TEST(PSLGBoundaryValidator, MissingLinksThrow)
{
    auto lonely = boost::make_shared<BoundaryValidator>("pslg_boundary");
    lonely->invalidate();
    EXPECT_THROW(lonely->validate(), ky::AlgorithmValidator::Error);
}

// ---- stored form ----------------------------------------------------------------------------

typedef std::vector<ky::AlgorithmValidatorPtr> Nodes;

template <class OArchive> std::string saveBoundaryNodes(const Nodes& nodes)
{
    return ky::test::saveToBytes<OArchive>(nodes);
}

template <class IArchive> Nodes loadBoundaryNodes(const std::string& bytes)
{
    Nodes nodes;
    ky::test::loadFromBytes<IArchive>(bytes, nodes);
    return nodes;
}

template <class OArchive, class IArchive> void boundaryRoundTrip()
{
    auto node = boost::make_shared<BoundaryValidator>("pslg_boundary");
    const Nodes loaded = loadBoundaryNodes<IArchive>(saveBoundaryNodes<OArchive>(Nodes{node}));
    ASSERT_EQ(loaded.size(), 1u);
    auto back = boost::dynamic_pointer_cast<BoundaryValidator>(loaded[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getName(), "pslg_boundary");
    EXPECT_TRUE(back->isStoppable());
}

TEST(PSLGBoundaryValidator, StoredFormRoundTrips)
{
    boundaryRoundTrip<ky::TextOArchive, ky::TextIArchive>();
    boundaryRoundTrip<ky::BinaryOArchive, ky::BinaryIArchive>();
}

TEST(PSLGBoundaryValidator, StoredVersionTwoIsObsoleteSoftware)
{
    const std::string text = saveBoundaryNodes<ky::TextOArchive>(
        Nodes{boost::make_shared<BoundaryValidator>("pslg_boundary")});
    const std::string key = "pslg_boundary_validator_t";
    const std::size_t at = text.find(key + " 1 1");
    ASSERT_NE(at, std::string::npos);
    std::string damaged = text;
    damaged[at + key.size() + 3] = '2';
    try
    {
        loadBoundaryNodes<ky::TextIArchive>(damaged);
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}

} // namespace
