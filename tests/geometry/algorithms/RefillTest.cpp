// The refill and the PSLG fill validator. Invariants under test: every area is found again
// through its contained points and keeps its material; an area split by a new line keeps the
// material in both parts; an area that has left the drawing goes with its holes; untouched
// areas stay the very same objects; the result is the same for any number of threads.
//
// Contained points are given by a test stand-in (fan centroids, right for the convex cells
// used here), so these tests need no triangulation.

#include "PipelineFixture.h"

#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/GraphQueries.h"
#include "geometry/algorithms/DebugLog.h"
#include "geometry/algorithms/PSLGFillAlgorithmValidator.h"
#include "geometry/algorithms/PSLGFillAtPosition.h"
#include "geometry/algorithms/RefillCycles.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <functional>
#include <list>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Draws lines in one graph and areas with materials in another, runs the refill or the fill over
// them, and compares the cycles left in the areas graph. The first tests call the refill directly,
// the next drive the validator that fills positions after it, and the last calls the fill at one
// position by itself. An area must have its contained points before a refill, because the new
// region is looked up through them. Progress steps and the captured debug log show whether any
// work was done.
typedef ky::math::vec2<double> vec2;
typedef ky::geometry::lines_graph_t Lines;
typedef ky::heat_conduction_2d::areas_graph_t Areas;
typedef Areas::Cycle Cycle;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::geometry::pslg_fill_validator_t Fill;

Material material(const std::wstring& name)
{
    Material m;
    m.name = name;
    return m;
}

/// A line between new-or-reused nodes; a line already drawn (either way) is not drawn again.
void addLine(Lines& g, vec2 a, vec2 b)
{
    auto* n1 = g.addNode(a, true, 0);
    auto* n2 = g.addNode(b, true, 0);
    // Neighbouring rectangles share a side: rect(0, 0, 2, 2) draws x = 2 upwards and rect(2, 0, 4,
    // 2) draws it downwards. Without this check the shared side would become two arches.
    if (!g.findArch(n1, n2, false))
        g.addArch(n1, n2);
}

void addLineLoop(Lines& g, const std::vector<vec2>& points)
{
    // The modulo closes the ring by joining the last point to the first. An empty list draws
    // nothing.
    for (std::size_t i = 0; i < points.size(); ++i)
        addLine(g, points[i], points[(i + 1) % points.size()]);
}

/// Test stand-in for the triangulation: the centroids of the fan from the first vertex.
void fanPoints(Cycle* cycle)
{
    // Clearing first lets the hook run again on the same cycle without piling up old points.
    cycle->contained_points.clear();
    std::vector<vec2> v;
    for (const auto* arch : cycle->archList)
        v.push_back(arch->v1);
    // A square (0,0), (4,0), (4,4), (0,4) gives two triangles and the points (8/3, 4/3) and (4/3,
    // 8/3), one on each side of the vertical midline. The bound is written i + 1 < size so that an
    // empty ring cannot wrap the unsigned subtraction.
    for (std::size_t i = 1; i + 1 < v.size(); ++i)
        cycle->contained_points.push_back((v[0] + v[i] + v[i + 1]) / 3.0);
}

Cycle* addArea(Areas& areas, const std::vector<vec2>& ring, const std::wstring& name)
{
    Cycle* c = areas.addPolygon(std::list<vec2>(ring.begin(), ring.end()), nullptr);
    areas.setCycleMaterial(c, material(name));
    // Set here because the refill finds an area again through these points.
    fanPoints(c);
    return c;
}

// Signed area of the outer ring by the shoelace sum, positive when the ring runs
// counter-clockwise; holes are not subtracted. For rect(0, 0, 4, 4) the four terms are 0, 16, 16
// and 0, so the result is 16.
double area(const Cycle* c)
{
    double s = 0;
    for (const auto* a : c->archList)
        s += a->v1.x * a->v2.y - a->v2.x * a->v1.y;
    return 0.5 * s;
}

struct Progress
{
    std::vector<int> steps;
    ky::AlgorithmValidator::ProgressCallback callback()
    {
        // The callback keeps a pointer to this object, which must therefore stay in place for as
        // long as a report can arrive.
        return [this](int s, const std::wstring&) { steps.push_back(s); };
    }
};

using algorithms_test::LogCapture;
using algorithms_test::rect;

// Runs the refill with fanPoints as the hook that gives new cycles their contained points. By
// default it uses one thread and an empty progress callback.
void refill(Lines& pslg, Areas& areas, std::size_t threads = 1,
            const ky::AlgorithmValidator::ProgressCallback& progress = {})
{
    ky::geometry::refillCycles<Lines, Areas>(pslg, areas, &fanPoints, progress, 10, threads);
}

// Each test gets a fresh, empty pair of graphs, so cycles left by one test cannot reach another.
struct RefillFixture : ::testing::Test
{
    Lines pslg{vec2(16, 16), false, true};
    Areas areas{vec2(16, 16), true};
};

// The old square has one contained point at x = 8/3 and one at x = 4/3. The line at x = 2
// separates them, so each half is reached from a point of the same old area and takes its
// material.
TEST_F(RefillFixture, SplitAreaKeepsItsMaterialInBothPartsAndProgressAdvances1_5_3)
{
    addArea(areas, rect(0, 0, 4, 4), L"brick");
    // A new vertical line through the middle splits the bottom and top arches.
    addLineLoop(pslg, {vec2(0, 0), vec2(2, 0), vec2(4, 0), vec2(4, 4), vec2(2, 4), vec2(0, 4)});
    addLine(pslg, vec2(2, 0), vec2(2, 4));
    LogCapture log;
    Progress progress;
    refill(pslg, areas, 1, progress.callback());

    ASSERT_EQ(areas.cycles.size(), 2u);
    for (const Cycle* c : areas.cycles)
    {
        EXPECT_EQ(c->name, L"brick");
        EXPECT_DOUBLE_EQ(area(c), 8.0);            // counter-clockwise halves
        EXPECT_FALSE(c->contained_points.empty()); // the hook ran
    }
    EXPECT_EQ(progress.steps, (std::vector<int>{1, 5, 3}));
    EXPECT_NE(log.text.str().find("Parallelism: 1\n"), std::string::npos);
    // With a single thread the log has the parallelism line but no lines for separate threads.
    EXPECT_EQ(log.text.str().find("Thread "), std::string::npos);
}

TEST_F(RefillFixture, AreaOutsideTheBoxIsRemovedWithItsHoles)
{
    addLineLoop(pslg, rect(0, 0, 4, 4));
    Cycle* inside = addArea(areas, rect(0, 0, 4, 4), L"kept");
    Cycle* far = addArea(areas, rect(10, 10, 14, 14), L"gone");
    // This ring runs clockwise, against the direction of its outer area.
    std::vector<vec2> hole = {vec2(11, 11), vec2(11, 13), vec2(13, 13), vec2(13, 11)};
    Cycle* h = areas.addPolygon(std::list<vec2>(hole.begin(), hole.end()), nullptr);
    // Ties the hole to the far area. The graph then holds three cycles, so the count of one below
    // shows that the hole went as well.
    areas.setContainedCycles(far, {h});
    LogCapture log;
    Progress progress;
    refill(pslg, areas, 1, progress.callback());
    ASSERT_EQ(areas.cycles.size(), 1u);
    // Compared by address, so an equal area built anew would fail here.
    EXPECT_EQ(areas.cycles[0], inside);
    // Nothing was refilled: no timing line, no progress.
    EXPECT_TRUE(log.text.str().empty());
    EXPECT_TRUE(progress.steps.empty());
}

TEST_F(RefillFixture, NoChangesMeansNoLogNoProgressAndTheSameCycles)
{
    addLineLoop(pslg, rect(0, 0, 4, 4));
    addLine(pslg, vec2(0, 0), vec2(4, 4)); // a new line joining two corners changes nothing
    Cycle* c = addArea(areas, rect(0, 0, 4, 4), L"kept");
    LogCapture log;
    Progress progress;
    refill(pslg, areas, 1, progress.callback());
    ASSERT_EQ(areas.cycles.size(), 1u);
    EXPECT_EQ(areas.cycles[0], c);
    EXPECT_TRUE(log.text.str().empty());
    EXPECT_TRUE(progress.steps.empty());

    // A graph without areas must be just as quiet. The log and the progress record are the ones
    // used above, so their emptiness covers both runs.
    Areas empty(vec2(16, 16), true);
    refill(pslg, empty, 1, progress.callback());
    EXPECT_TRUE(progress.steps.empty());
    EXPECT_TRUE(log.text.str().empty());
}

// Contained points of both old areas lie in the one merged region, so two materials compete for
// it. The area added first must win, and repeating the run with more threads shows that thread
// timing does not decide it.
TEST_F(RefillFixture, MergedAreasTakeTheMaterialOfTheFirstAreaWhateverTheThreads)
{
    for (std::size_t threads : {1u, 2u, 4u})
    {
        // The refill changes the areas graph, so each thread count starts from newly built graphs.
        Areas a(vec2(16, 16), true);
        addArea(a, rect(0, 0, 2, 2), L"first");
        addArea(a, rect(2, 0, 4, 2), L"second");
        Lines p(vec2(16, 16), false, true);
        addLineLoop(p, rect(0, 0, 4, 2)); // the middle line was deleted
        refill(p, a, threads);
        ASSERT_EQ(a.cycles.size(), 1u) << threads;
        EXPECT_EQ(a.cycles[0]->name, L"first");
        EXPECT_DOUBLE_EQ(area(a.cycles[0]), 8.0);
    }
}

// The three remaining lines still span the whole square, so the area does not lie outside the
// drawing's extent. It has to go because the left side is missing and nothing encloses its points.
TEST_F(RefillFixture, AreaWhoseRegionOpenedIsRemovedNotReplaced)
{
    addArea(areas, rect(0, 0, 4, 4), L"open");
    // Three sides of the square are left: no closed region holds its points.
    addLine(pslg, vec2(0, 0), vec2(4, 0));
    addLine(pslg, vec2(4, 0), vec2(4, 4));
    addLine(pslg, vec2(4, 4), vec2(0, 4));
    refill(pslg, areas);
    EXPECT_TRUE(areas.cycles.empty());
}

TEST_F(RefillFixture, ArchMaterialFollowsTheNewArchThatStartsThere)
{
    Cycle* c = addArea(areas, rect(0, 0, 4, 4), L"brick");
    // Gives a material to a single arch, picked by its start point, so that it can be followed
    // through the split.
    for (auto* arch : c->archList)
        if (arch->v1 == vec2(4, 0)) // the right side, (4,0) -> (4,4)
            ky::geometry::addMaterialCopy(*arch, material(L"frame"));
    addLineLoop(pslg, {vec2(0, 0), vec2(2, 0), vec2(4, 0), vec2(4, 4), vec2(2, 4), vec2(0, 4)});
    addLine(pslg, vec2(2, 0), vec2(2, 4));
    refill(pslg, areas);
    int withMaterial = 0;
    for (const Cycle* cycle : areas.cycles)
        for (const auto* arch : cycle->archList)
            if (arch->material)
            {
                ++withMaterial;
                EXPECT_EQ(arch->material->name, L"frame");
                EXPECT_EQ(arch->v1, vec2(4, 0));
            }
    // In the new rings one arch starts at (4,0), the right side of the right half. A count of one
    // also shows that the material did not spread to the midline or to the halves of the bottom
    // side.
    EXPECT_EQ(withMaterial, 1);
}

/// A grid of nx x ny unit cells; `split` cells get a vertical midline (which also splits the
/// horizontal arches they share with their neighbours), `merge` removes the vertical line on
/// the left of a cell.
struct GridDrawing
{
    int nx = 20, ny = 15;
    bool split(int i, int j) const
    {
        // The range check matters because callers ask about cells just outside the grid, such as
        // split(i, -1) for the bottom line. Cell (1, 1) gives 7 + 3 = 10 and is split.
        return i >= 0 && j >= 0 && i < nx && j < ny && (i * 7 + j * 3) % 5 == 0;
    }
    bool merge(int i, int j) const
    {
        // Neither the grid's left edge nor its right edge is ever removed, and both cells must be
        // unsplit, so a merge joins two whole cells. Merges in a row are seven columns apart, so
        // three cells never join. For example merge(7, 0) joins cells 6 and 7.
        return i > 0 && i < nx && (i + 2 * j) % 7 == 0 && !split(i, j) && !split(i - 1, j);
    }

    void areas(Areas& a) const
    {
        // Cells are added row by row from the left, so in a merged pair the left cell is the
        // earlier one and its material is kept.
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                addArea(a, rect(i, j, i + 1, j + 1),
                        L"m" + std::to_wstring(i) + L"_" + std::to_wstring(j));
    }

    void pslg(Lines& g) const
    {
        // A horizontal line borders the cell above it, row j, and the cell below it, row j - 1. If
        // either is split, the line is drawn in two pieces so that the midline has a node to end
        // on. The loop includes ny to draw the top edge.
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i < nx; ++i)
                if (split(i, j) || split(i, j - 1))
                {
                    addLine(g, vec2(i, j), vec2(i + 0.5, j));
                    addLine(g, vec2(i + 0.5, j), vec2(i + 1, j));
                }
                else
                    addLine(g, vec2(i, j), vec2(i + 1, j));
        for (int j = 0; j < ny; ++j)
        {
            // Runs to nx inclusive to draw the right edge; merge is false there.
            for (int i = 0; i <= nx; ++i)
                if (!merge(i, j))
                    addLine(g, vec2(i, j), vec2(i, j + 1));
            for (int i = 0; i < nx; ++i)
                if (split(i, j))
                    addLine(g, vec2(i + 0.5, j), vec2(i + 0.5, j + 1));
        }
    }
};

/// Every cycle in graph order: material, parent flag and its ring.
std::string describe(const Areas& a)
{
    std::ostringstream out;
    // Seventeen significant digits tell any two different doubles apart, so equal text means equal
    // coordinates.
    out.precision(17);
    // Cycles are written in graph order and rings from their first arch, so a changed order or
    // starting vertex also counts as a difference.
    for (const Cycle* c : a.cycles)
    {
        // Narrows the name character by character, which is enough for the plain ASCII names used
        // here.
        out << std::string(c->name.begin(), c->name.end()) << (c->parent ? " hole" : "") << ":";
        for (const auto* arch : c->archList)
            out << " " << arch->v1.x << "," << arch->v1.y;
        out << "\n";
    }
    return out.str();
}

TEST(RefillThreads, SameResultFor1_2And4ThreadsOnAFewHundredAreas)
{
    const GridDrawing drawing;
    std::string reference;
    // One thread must come first, because that run sets the reference for the others.
    for (std::size_t threads : {1u, 2u, 4u})
    {
        Areas a(vec2(32, 32), true);
        drawing.areas(a);
        ASSERT_EQ(a.cycles.size(), 300u);
        Lines p(vec2(32, 32), false, true);
        drawing.pslg(p);
        LogCapture log;
        refill(p, a, threads);
        const std::string result = describe(a);
        if (threads == 1)
        {
            reference = result;
            // The drawing is covered once: areas sum to the grid, split cells keep their
            // material in both halves, merged pairs are one area.
            double total = 0;
            std::map<std::wstring, int> parts;
            for (const Cycle* c : a.cycles)
            {
                total += area(c);
                ++parts[c->name];
            }
            EXPECT_DOUBLE_EQ(total, 300.0);
            for (int j = 0; j < drawing.ny; ++j)
                for (int i = 0; i < drawing.nx; ++i)
                {
                    // The point lies a quarter of the way across the cell, clear of the borders
                    // and of a midline at 0.5. A count of 0 would mean a gap and 2 an overlap.
                    const vec2 q(i + 0.25, j + 0.5);
                    int n = 0;
                    for (const Cycle* c : a.cycles)
                        n += !c->parent && ky::geometry::containsPoint(*c, q, 0.0, true, true);
                    EXPECT_EQ(n, 1) << i << "," << j;
                }
            int splits = 0, merges = 0;
            for (int j = 0; j < drawing.ny; ++j)
                for (int i = 0; i < drawing.nx; ++i)
                {
                    const std::wstring name = L"m" + std::to_wstring(i) + L"_" + std::to_wstring(j);
                    if (drawing.split(i, j))
                    {
                        ++splits;
                        // Two cycles bear the name, one for each half.
                        EXPECT_EQ(parts[name], 2);
                    }
                    if (drawing.merge(i, j))
                    {
                        ++merges;
                        EXPECT_EQ(parts.count(name), 0u); // the left cell comes first
                    }
                }
            // Guards against the loops above checking nothing if the grid rules change. The
            // present rule splits four cells in each of fifteen rows, 60 in all.
            EXPECT_GT(splits, 20);
            EXPECT_GT(merges, 10);
        }
        else
        {
            EXPECT_EQ(result, reference) << threads << " threads";
            EXPECT_NE(log.text.str().find("Parallelism: " + std::to_string(threads)),
                      std::string::npos);
        }
    }
}

// ---- the validator ---------------------------------------------------------------------

struct FillFixture : ::testing::Test
{
    // The graphs are declared before the nodes that wrap them, because members are initialised in
    // order of declaration.
    boost::shared_ptr<Lines> pslg = boost::make_shared<Lines>(vec2(16, 16), false, true);
    boost::shared_ptr<Areas> areas = boost::make_shared<Areas>(vec2(16, 16), true);
    boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator> pslgNode =
        boost::make_shared<ky::geometry::Graph2DAlgorithmValidator>("pslg_construction_lines",
                                                                    pslg);
    boost::shared_ptr<ky::ParameterMapAlgorithmValidator> results =
        boost::make_shared<ky::ParameterMapAlgorithmValidator>("results", ParameterVector());
    boost::shared_ptr<Fill> fill = boost::make_shared<Fill>("pslg_fill");
    boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator> areasNode =
        boost::make_shared<ky::geometry::Graph2DAlgorithmValidator>("areas", areas);
    Progress progress;

    FillFixture()
    {
        // Wires the lines and the parameters as inputs of the fill and the areas as its output.
        // The fixture's members keep the nodes alive, since a target holds its inputs weakly.
        ky::linkValidators(pslgNode, fill);
        ky::bindValidators(results, fill, "additional_fill_parameters", "pslg_fill");
        ky::linkValidators(fill, areasNode);
        fill->containedPointsHook = &fanPoints;
        fill->setThreadCount(1);
        fill->setProgressCallback(progress.callback());
    }

    // The two lists are matched by index: the material at index i belongs to the position at index
    // i. They may differ in length.
    void positions(const std::vector<vec2>& p, const std::vector<Material>& m)
    {
        results->setParameter("fill_positions", p);
        results->setParameter("fill_base_cycles", m);
    }
};

TEST_F(FillFixture, FillsPositionsAndAValidNodeReturnsAtOnce)
{
    addLineLoop(*pslg, rect(0, 0, 2, 2));
    addLineLoop(*pslg, rect(2, 0, 4, 2));
    positions({vec2(1, 1), vec2(3, 1), vec2(9, 9)},
              {material(L"a"), material(L"b"), material(L"c")});
    {
        // The block ends this capture before the next one begins. A capture resets the log stream
        // to null when destroyed, so nested captures would cut each other off.
        LogCapture log;
        EXPECT_TRUE(fill->validate());
        EXPECT_NE(log.text.str().find("PSLG fill algorithm started\n"), std::string::npos);
        EXPECT_NE(log.text.str().find("total time: "), std::string::npos);
    }
    ASSERT_EQ(areas->cycles.size(), 2u); // the third position lies in no region
    EXPECT_EQ(areas->cycles[0]->name, L"a");
    EXPECT_EQ(areas->cycles[1]->name, L"b");
    EXPECT_FALSE(areas->cycles[0]->contained_points.empty());
    EXPECT_FALSE(areasNode->isValid()); // the output is marked stale

    LogCapture log;
    // Drops the steps of the first run, so that the check below sees the second call alone.
    progress.steps.clear();
    EXPECT_TRUE(fill->validate());
    EXPECT_TRUE(log.text.str().empty());
    EXPECT_TRUE(progress.steps.empty());

    // Filling the same position again replaces the area that held it.
    fill->invalidate();
    positions({vec2(1, 1)}, {material(L"z")});
    EXPECT_TRUE(fill->validate());
    ASSERT_EQ(areas->cycles.size(), 2u);
    // Names are collected in a set so that the test does not depend on where the replacement
    // stands in the graph.
    std::set<std::wstring> names;
    for (const Cycle* c : areas->cycles)
        names.insert(c->name);
    EXPECT_EQ(names, (std::set<std::wstring>{L"z", L"b"}));
}

TEST_F(FillFixture, PositionsWithoutAMaterialAreSkipped)
{
    addLineLoop(*pslg, rect(0, 0, 2, 2));
    addLineLoop(*pslg, rect(2, 0, 4, 2));
    positions({vec2(1, 1), vec2(3, 1)}, {material(L"only")});
    EXPECT_TRUE(fill->validate());
    ASSERT_EQ(areas->cycles.size(), 1u);
    EXPECT_EQ(areas->cycles[0]->name, L"only");

    // A value of another type reads as an empty list: nothing is filled.
    fill->invalidate();
    results->setParameter("fill_base_cycles", std::string("not materials"));
    // Removes the area left by the first fill; otherwise it would hide whether this run filled
    // anything.
    areas->removeAllCycles();
    EXPECT_TRUE(fill->validate());
    EXPECT_TRUE(areas->cycles.empty());
}

TEST_F(FillFixture, StopDuringTheRefillSkipsTheFillPositions)
{
    addArea(*areas, rect(0, 0, 4, 4), L"brick");
    addLineLoop(*pslg, {vec2(0, 0), vec2(2, 0), vec2(4, 0), vec2(4, 4), vec2(2, 4), vec2(0, 4)});
    addLine(*pslg, vec2(2, 0), vec2(2, 4));
    addLineLoop(*pslg, rect(10, 0, 12, 2));
    positions({vec2(11, 1)}, {material(L"strip")});
    // The stop request arrives from inside the refill, at its first progress report. The refill
    // still finishes, so the areas are never left half rebuilt, but validate returns false and the
    // node stays invalid.
    fill->setProgressCallback([this](int, const std::wstring&) { fill->stop(); });
    EXPECT_FALSE(fill->validate());
    EXPECT_FALSE(fill->isValid());
    ASSERT_EQ(areas->cycles.size(), 2u); // the refill ran to its end
    for (const Cycle* c : areas->cycles)
        EXPECT_EQ(c->name, L"brick");

    // The next pull starts afresh and fills the position.
    fill->setProgressCallback({});
    EXPECT_TRUE(fill->validate());
    // The two halves from the interrupted run plus the newly filled strip.
    EXPECT_EQ(areas->cycles.size(), 3u);
}

TEST_F(FillFixture, StopBetweenTwoPositionsFillsOnlyTheFirst)
{
    addLineLoop(*pslg, rect(0, 0, 2, 2));
    addLineLoop(*pslg, rect(2, 0, 4, 2));
    positions({vec2(1, 1), vec2(3, 1)}, {material(L"a"), material(L"b")});
    // The areas graph starts empty, so the refill creates nothing and the first hook call comes
    // from the first position. That area is completed, and the stop takes effect before the second
    // position.
    fill->containedPointsHook = [this](Cycle* c)
    {
        fanPoints(c);
        fill->stop();
    };
    EXPECT_FALSE(fill->validate());
    ASSERT_EQ(areas->cycles.size(), 1u);
    EXPECT_EQ(areas->cycles[0]->name, L"a");
}

TEST_F(FillFixture, MissingGraphsAreAWiringError)
{
    auto lone = boost::make_shared<Fill>("pslg_fill");
    // A valid node returns from validate at once, so it is made stale first to reach the check of
    // its graphs.
    lone->invalidate();
    EXPECT_THROW(lone->validate(), ky::AlgorithmValidator::Error);
}

TEST(FillAtPosition, IslandBecomesAHoleAndTheNewAreaReplacesTheOldOne)
{
    Lines lines(vec2(16, 16), false, true);
    Areas areas(vec2(16, 16), true);
    addLineLoop(lines, rect(0, 0, 6, 6));
    addLineLoop(lines, rect(2, 2, 4, 4));
    // The old area covers the whole square and knows nothing of the island.
    Cycle* old = addArea(areas, rect(0, 0, 6, 6), L"old");
    int called = 0;
    Cycle* c = ky::geometry::fillAtPosition(lines, areas, vec2(1, 1), material(L"new"),
                                            [&](Cycle*) { ++called; });
    ASSERT_TRUE(c);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(c->name, L"new");
    ASSERT_EQ(c->childList.size(), 1u);
    EXPECT_EQ(c->childList.front()->parent, c);
    // The hole runs clockwise and has a negative signed area, so the sum is 36 - 4 = 32.
    EXPECT_DOUBLE_EQ(area(c) + area(c->childList.front()), 32.0);
    // The old pointer serves as a lookup key here and must not be dereferenced, because its cycle
    // has been replaced.
    EXPECT_EQ(areas.cycleIndex.count(old), 0u);
    // A position in no closed region gives null, and an empty hook is accepted here.
    EXPECT_FALSE(ky::geometry::fillAtPosition(lines, areas, vec2(9, 9), material(L"x"),
                                              boost::function<void(Cycle*)>()));
}

} // namespace
