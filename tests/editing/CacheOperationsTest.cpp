// Operations of the render caches used by the result views: the wall strip, the material side
// of an arch, the swap-removal of fill records, copy assignment and the flat fill arrays.

#include "editing/DrawingRenderCaches.h"

#include "geometry/GraphQueries.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <list>
#include <string>

namespace
{

using ky::geometry::RenderMesh;
using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::Material;
typedef ky::math::vec2<double> vec2;
typedef ky::math::vec3<double> vec3;
typedef ky::math::vec4<float> color;
typedef ky::geometry::CyclicRenderingDataManager<areas_graph_t> AreasCache;
typedef ky::geometry::BoundaryRenderingDataManager<ky::heat_conduction_2d::boundary_graph_t>
    BoundaryRenderCache;

boost::shared_ptr<areas_graph_t> makeOperationAreas()
{
    return boost::make_shared<areas_graph_t>(vec2(16, 16), true);
}

// Adds the ring as an area with a colour of its own. The components are powers of two, so they are
// exact in float and can be compared with EXPECT_EQ.
areas_graph_t::Cycle* addColouredArea(areas_graph_t& g, const std::list<vec2>& ring)
{
    areas_graph_t::Cycle* cycle = g.addPolygon(ring, nullptr);
    Material m;
    m.color = color(0.5f, 0.25f, 0.125f, 1.f);
    g.setCycleMaterial(cycle, m);
    return cycle;
}

std::list<vec2> rectangle(double x0, double y0, double x1, double y1)
{
    return {vec2(x0, y0), vec2(x1, y0), vec2(x1, y1), vec2(x0, y1)};
}

/// A regular polygon: neighbouring arches meet at cos(360°/n) > 0.7 for n >= 8 (smooth).
std::list<vec2> polygon(int n, double r)
{
    std::list<vec2> ring;
    const double pi = std::acos(-1.0);
    // Stops at n - 1, because point n would repeat the first one; addPolygon gets the ring without
    // a closing point.
    for (int i = 0; i < n; ++i)
        ring.push_back(vec2(r * std::cos(2 * pi * i / n), r * std::sin(2 * pi * i / n)));
    return ring;
}

// The output arrays of one buildWallStrip call. The first three run in parallel, one entry per
// vertex, and the indices point into them.
struct Strip
{
    std::vector<vec3> positions, normals;
    std::vector<vec2> texCoords;
    std::vector<std::uint32_t> indices;
};

// Puts `before` dummy vertices into the arrays before the call. buildWallStrip appends, so its
// indices must start at `before`, and a lower index betrays a wall tied to foreign vertices.
Strip wallsOf(AreasCache& cache, const areas_graph_t::Cycle* cycle, double h, std::size_t before)
{
    Strip s;
    s.positions.assign(before, vec3(-7, -7, -7));
    s.normals.assign(before, vec3());
    s.texCoords.assign(before, vec2());
    cache.buildWallStrip(cycle, s.positions, s.normals, s.texCoords, s.indices, h);
    return s;
}

TEST(CacheOperations, WallStripOfARectangle)
{
    auto graph = makeOperationAreas();
    auto* cycle = addColouredArea(*graph, rectangle(0, 0, 3, 1));
    AreasCache cache(graph);
    const Strip s = wallsOf(cache, cycle, 2.0, 0);
    // Sharp corners share nothing: 4 walls with 4 vertices each make 16, and two triangles per
    // wall make 4 * 6 = 24 indices.
    ASSERT_EQ(s.positions.size(), 16u);
    EXPECT_EQ(s.normals.size(), 16u);
    EXPECT_EQ(s.texCoords.size(), 16u);
    ASSERT_EQ(s.indices.size(), 24u);
    for (std::size_t i = 0; i < 16; i += 2)
    {
        // Vertices come in pairs, the bottom one at an even index and the top one at height h
        // right after it.
        EXPECT_EQ(s.positions[i].z, 0.0);
        EXPECT_EQ(s.positions[i + 1].z, 2.0);
        EXPECT_EQ(s.texCoords[i + 1].y, 2.0);
        // Sharp corners: each wall has its own face normal, horizontal and of unit length.
        EXPECT_NEAR(s.normals[i].length(), 1.0, 1e-15);
        EXPECT_EQ(s.normals[i].z, 0.0);
    }
    // The outline is 3 + 1 + 3 + 1 = 8 long. The last pair carries the full 8 rather than going
    // back to 0, which the texture needs to run on to the end of the last wall.
    EXPECT_EQ(s.texCoords.back().x, 8.0) << "running length around the outline";

    // NaN is tried separately from 0 and -1 because it compares false with every number, so a
    // plain test for h <= 0 would let it through.
    for (double h : {0.0, -1.0, std::nan("")})
        EXPECT_TRUE(wallsOf(cache, cycle, h, 0).positions.empty()) << h;

    // Every arch with a material: no wall at all.
    Material segment;
    segment.type = Material::standard_segment;
    for (auto* arch : cycle->archList)
        ky::geometry::addMaterialCopy(*arch, segment);
    EXPECT_TRUE(wallsOf(cache, cycle, 2.0, 0).positions.empty());
    // An arch that carries a material itself is its own answer; the lookup has no need to go to
    // another arch.
    for (auto* arch : cycle->archList)
        EXPECT_EQ(cache.findMaterialArch(arch), arch);
}

TEST(CacheOperations, SmoothWallSharesVerticesAndClosesOnItsOwnFirstPair)
{
    auto graph = makeOperationAreas();
    // With 12 sides neighbours meet at cos(30°), about 0.87, which is above the 0.7 limit for a
    // smooth corner.
    auto* cycle = addColouredArea(*graph, polygon(12, 2.0));
    AreasCache cache(graph);
    // Earlier entries in the arrays belong to someone else.
    const Strip s = wallsOf(cache, cycle, 1.0, 5);
    // One pair per corner, used by the walls on both sides of it: 24 vertices, where separate
    // walls would take 48.
    EXPECT_EQ(s.positions.size(), 5u + 2 * 12);
    ASSERT_EQ(s.indices.size(), 6u * 12);
    for (std::uint32_t i : s.indices)
        EXPECT_GE(i, 5u);
    // The last wall ends on the first pair this call appended.
    EXPECT_EQ(s.indices[s.indices.size() - 5], 5u);
}

TEST(CacheOperations, SkippedArchBreaksTheStripWithoutReusingEarlierVertices)
{
    // Two smooth 12-gons side by side would not share an edge, so put a segment material on
    // single arches: a skipped arch between two kept ones.
    auto graph = makeOperationAreas();
    auto* cycle = addColouredArea(*graph, polygon(12, 2.0));
    Material segment;
    segment.type = Material::standard_segment;
    std::vector<areas_graph_t::Arch*> arches(cycle->archList.begin(), cycle->archList.end());
    // Arch 0 leaves the last wall without a first wall to close on, and arch 5 interrupts the
    // strip in the middle. Ten of the twelve walls remain.
    ky::geometry::addMaterialCopy(*arches[0], segment);
    ky::geometry::addMaterialCopy(*arches[5], segment);
    AreasCache cache(graph);
    const Strip s = wallsOf(cache, cycle, 1.0, 3);
    ASSERT_EQ(s.indices.size(), 6u * 10);
    for (std::uint32_t i : s.indices)
    {
        EXPECT_GE(i, 3u) << "a vertex of an earlier call was reused";
        EXPECT_LT(i, s.positions.size());
    }
    // Each wall's corners lie on its own arch.
    for (std::size_t w = 0; w < s.indices.size(); w += 6)
    {
        const vec3& a = s.positions[s.indices[w]];
        const vec3& b = s.positions[s.indices[w + 1]];
        // A side of the 12-gon is 2 * 2 * sin(15°), about 1.035. A wall that bridged a skipped
        // arch would span two sides and measure 2. The height is left out, so bottom and top
        // corners give the same length.
        EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 2 * 2.0 * std::sin(std::acos(-1.0) / 12),
                    1e-12);
    }
}

TEST(CacheOperations, RemoveCycleDataSwapsTheLastRecordIn)
{
    // removeCycleData works on any key type through pointers; id serves just to tell the three
    // objects apart.
    struct Key
    {
        int id;
    };
    Key a{0}, b{1}, c{2};
    typedef std::map<const Key*, unsigned> map_t;
    // Restores the state the removal relies on: records and keys run in parallel, and the map
    // gives the position of each key in both.
    auto fresh = [&](std::vector<std::string>& records, std::vector<const Key*>& keys,
                     map_t& map, std::size_t n)
    {
        const Key* all[] = {&a, &b, &c};
        records.clear();
        keys.clear();
        map.clear();
        for (std::size_t i = 0; i < n; ++i)
        {
            records.push_back("record " + std::to_string(i));
            keys.push_back(all[i]);
            map[all[i]] = static_cast<unsigned>(i);
        }
    };
    std::vector<std::string> records;
    std::vector<const Key*> keys;
    map_t map;

    fresh(records, keys, map, 3);
    // The last record moves into the gap at 0 instead of shifting the rest, so b keeps position 1
    // and just the map entry of c has to change, from 2 to 0.
    AreasCache::removeCycleData(&a, records, keys, map);
    EXPECT_EQ(records, (std::vector<std::string>{"record 2", "record 1"}));
    EXPECT_EQ(keys, (std::vector<const Key*>{&c, &b}));
    EXPECT_EQ(map, (map_t{{&c, 0u}, {&b, 1u}}));

    fresh(records, keys, map, 3);
    // The removed record is the last one itself, so nothing moves and the entry of c must not be
    // written back into the map.
    AreasCache::removeCycleData(&c, records, keys, map);
    EXPECT_EQ(records, (std::vector<std::string>{"record 0", "record 1"}));
    EXPECT_EQ(map, (map_t{{&a, 0u}, {&b, 1u}}));

    fresh(records, keys, map, 1);
    AreasCache::removeCycleData(&a, records, keys, map);
    EXPECT_TRUE(records.empty() && keys.empty() && map.empty());

    fresh(records, keys, map, 2);
    // c has no entry in the map when two records are set up, and removing an unknown key changes
    // nothing.
    AreasCache::removeCycleData(&c, records, keys, map);
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(map.size(), 2u);

    // A map that names a position beyond the lists: the entry goes, nothing else moves.
    fresh(records, keys, map, 2);
    map[&c] = 7;
    AreasCache::removeCycleData(&c, records, keys, map);
    EXPECT_EQ(records.size(), 2u);
    EXPECT_EQ(map.size(), 2u);
}

TEST(CacheOperations, FillArraysFollowTheRecordsAndCopiesKeepTheirMaps)
{
    auto graph = makeOperationAreas();
    auto* first = addColouredArea(*graph, rectangle(0, 0, 1, 1));
    addColouredArea(*graph, rectangle(2, 0, 3, 1));
    AreasCache cache(graph);
    // Two rectangles of two triangles each, written out without indices: 2 * 2 * 3 = 12 vertices,
    // with one colour per vertex.
    EXPECT_EQ(cache.getFillVertices().size(), 12u);
    ASSERT_EQ(cache.getFillColors().size(), 12u);
    EXPECT_EQ(cache.getFillColors()[0], color(0.5f, 0.25f, 0.125f, 1.f));
    EXPECT_EQ(cache.meshCycles.size(), 2u);

    AreasCache copy;
    // The copy shares the graph but has its own records and maps, so the removal from `cache`
    // further down leaves it at 12 vertices.
    copy = cache;
    EXPECT_EQ(copy.graph, cache.graph);
    EXPECT_EQ(copy.meshIndexByCycle, cache.meshIndexByCycle);
    const auto before = cache.meshIndexByCycle;
    const auto quadsBefore = cache.quadIndexByArch;
    AreasCache& self = cache;
    // Self-assignment through a second name. An assignment that cleared its target before copying
    // would lose the maps and meshes here.
    cache = self;
    EXPECT_EQ(cache.meshIndexByCycle, before);
    EXPECT_EQ(cache.quadIndexByArch, quadsBefore);
    EXPECT_EQ(cache.meshes.size(), 2u);

    cache.removeCycleData(first);
    // The rectangle that is left has 6 vertices; colours shrink with them because both arrays
    // follow the records.
    EXPECT_EQ(cache.getFillVertices().size(), 6u);
    EXPECT_EQ(cache.getFillColors().size(), 6u);
    EXPECT_EQ(cache.meshCycles.size(), 1u);
    EXPECT_EQ(copy.getFillVertices().size(), 12u) << "the copy keeps its own records";

    BoundaryRenderCache boundary;
    const auto boundaryBefore = boundary.boundaryQuadIndexByArch;
    BoundaryRenderCache& boundarySelf = boundary;
    boundary = boundarySelf;
    EXPECT_EQ(boundary.boundaryQuadIndexByArch, boundaryBefore);
}

TEST(CacheOperations, AreaTouchingItselfAtANodeFillsBothLobes)
{
    auto graph = makeOperationAreas();
    // Two triangles joined at (1, 1), drawn as one loop through that node twice.
    auto* cycle = addColouredArea(
        *graph, {vec2(0, 0), vec2(2, 0), vec2(1, 1), vec2(2, 2), vec2(0, 2), vec2(1, 1)});
    AreasCache cache(graph);
    cache.update();
    // The null check comes first, since meshIndexOf is asked about the cycle; a negative index
    // means that the area has no mesh. Either way there is nothing to measure.
    if (!cycle || cache.meshIndexOf(cycle) < 0)
        GTEST_SKIP() << "the graph does not keep a self-touching loop as one area";
    const RenderMesh& m = cache.meshes[static_cast<std::size_t>(cache.meshIndexOf(cycle))];
    // Three indices for each of the two triangles. Filling one lobe would give 3.
    EXPECT_EQ(m.topIndexCount, 6u);
    EXPECT_EQ(cache.failedCycles(), 0u);
}

} // namespace
