// The boundary render cache: quads of exposed arches coloured by their boundary condition.

#include "editing/DrawingRenderCaches.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/GraphQueries.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <list>
#include <string>

namespace
{

using ky::geometry::ArchQuad;
using ky::geometry::RenderMesh;
using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::Material;
typedef ky::math::vec2<double> vec2;
typedef ky::math::vec4<float> color;

// The ring runs counter-clockwise from the lower left corner and doesn't repeat its first point,
// so size 1 gives four edges.
std::list<vec2> square(double x0, double y0, double size)
{
    return {vec2(x0, y0), vec2(x0 + size, y0), vec2(x0 + size, y0 + size), vec2(x0, y0 + size)};
}

boost::shared_ptr<areas_graph_t> makeAreas()
{
    return boost::make_shared<areas_graph_t>(vec2(16, 16), true);
}

areas_graph_t::Cycle* addArea(areas_graph_t& g, const std::list<vec2>& ring, double thickness)
{
    areas_graph_t::Cycle* cycle = g.addPolygon(ring, nullptr);
    Material m;
    m.thickness = thickness;
    g.setCycleMaterial(cycle, m);
    return cycle;
}

std::size_t wallTriangles(const RenderMesh& m)
{
    // Takes the top indices off twice, once for the top and once for a bottom cover of equal size.
    // What remains belongs to the walls, at three indices a triangle, so one wall quad of 6
    // indices counts as 2.
    return (m.indices.size() - 2 * m.topIndexCount) / 3;
}

class BoundaryCache : public ::testing::Test
{
protected:
    typedef ky::geometry::BoundaryRenderingDataManager<boundary_graph_t> Cache;

    boost::shared_ptr<boundary_graph_t> graph = boost::make_shared<boundary_graph_t>();
    boost::shared_ptr<ky::DictionaryAlgorithmValidator> dictionary =
        boost::make_shared<ky::DictionaryAlgorithmValidator>("dictionary");
    const color red{1, 0, 0, 1};
    const color blue{0, 0, 1, 1};
    const color white{1, 1, 1, 1};

    void SetUp() override
    {
        // Two solid squares side by side: six outer arches and two on the shared edge.
        auto areas = makeAreas();
        addArea(*areas, square(0, 0, 1), 0.25);
        addArea(*areas, square(1, 0, 1), 0.25);
        // The areas graph is a local that ends with SetUp, so the tests work on what assign put
        // into the boundary graph.
        graph->assign(*areas);
        addBoundary("boundary0", 0, red);
        addBoundary("boundary1", 1, blue);
        addBoundary("boundary2", 1, color(0, 1, 0, 1)); // a second node with id 1: not used
    }

    // Writes the values straight into the map of a node created without parameter descriptors. The
    // name serves both as node name and as entry name in the "boundaries" group, which is how a
    // test finds the node again.
    void addBoundary(const std::string& name, int id, const color& c)
    {
        auto node = boost::make_shared<ky::ParameterMapAlgorithmValidator>(name,
                                                                           ky::ParameterVector());
        node->getParameterMap()["id"] = id;
        node->getParameterMap()["color"] = c;
        dictionary->add(node, "boundaries", name);
    }

    // Keeps the order of graph->arches, so a position in the result means the same arch throughout
    // a test. The two arches on the shared edge are filtered out.
    std::vector<boundary_graph_t::Arch*> exposedArches() const
    {
        std::vector<boundary_graph_t::Arch*> out;
        for (auto* arch : graph->arches)
            if (ky::geometry::isBoundaryArch(*graph, arch))
                out.push_back(arch);
        return out;
    }
};

TEST_F(BoundaryCache, ExposedArchesGetQuadsColouredByTheirBoundary)
{
    const auto exposed = exposedArches();
    ASSERT_EQ(exposed.size(), 6u);
    exposed[0]->boundaryID = 0;
    exposed[1]->boundaryID = 1;
    exposed[2]->boundaryID = 7; // no node carries it
    exposed[3]->boundaryID = -1;
    // The ids are set before the cache is built, so its first quads already have to show them.
    Cache cache(graph, dictionary);
    ASSERT_EQ(cache.getBoundaryQuads().size(), 6u);
    // Looks the quad index up again on each call, so it stays usable after the cache is rebuilt
    // further down. The arch passed in must have a quad.
    auto colourOf = [&](boundary_graph_t::Arch* arch)
    { return cache.boundaryQuads[cache.boundaryQuadIndexOf(arch)].colors[0]; };
    EXPECT_EQ(colourOf(exposed[0]), red);
    EXPECT_EQ(colourOf(exposed[1]), blue) << "the first node in name order with that id";
    EXPECT_EQ(colourOf(exposed[2]), white);
    EXPECT_EQ(colourOf(exposed[3]), white);
    // The quad reaches up to the thickness that SetUp gave both squares.
    EXPECT_EQ(cache.boundaryQuads[0].vertices[2].z, 0.25);
    EXPECT_TRUE(cache.archQuads.empty()) << "no segment materials";
    // Walls only along the shared edge, which is drawn by neither kind of quad.
    for (const RenderMesh& m : cache.meshes)
        EXPECT_EQ(wallTriangles(m), 2u);

    // A colour change shows after the next update; a damaged huge id is simply white.
    ky::AlgorithmValidatorPtr node = dictionary->get("boundaries", "boundary0").lock();
    // The dictionary hands out the base type; the downcast holds because addBoundary created this
    // node as a ParameterMapAlgorithmValidator.
    static_cast<ky::ParameterMapAlgorithmValidator&>(*node).getParameterMap()["color"] = blue;
    // The value still fits a 32-bit int, so it arrives as a large positive id and not as a
    // negative one.
    exposed[1]->boundaryID = 2000000000;
    // Both edits bypass the cache, so it's emptied and filled again before the colours are
    // compared.
    cache.clear();
    cache.update();
    EXPECT_EQ(colourOf(exposed[0]), blue);
    EXPECT_EQ(colourOf(exposed[1]), white);
}

TEST_F(BoundaryCache, WithoutDictionaryEveryQuadIsWhite)
{
    // The id goes on the shared-edge arches too, yet six quads are expected: being exposed decides
    // about a quad, not having an id.
    for (auto* arch : graph->arches)
        arch->boundaryID = 0;
    Cache cache(graph, nullptr);
    ASSERT_EQ(cache.getBoundaryQuads().size(), 6u);
    for (const ArchQuad& quad : cache.boundaryQuads)
        EXPECT_EQ(quad.colors[0], white);
}

TEST_F(BoundaryCache, RemovingACycleDropsItsBoundaryQuads)
{
    Cache cache(graph, dictionary);
    cache.update();
    auto* cycle = graph->cycles[0];
    // Each square owns three of the six exposed arches and one of the two meshes, so half of both
    // must be left.
    cache.removeCycleData(cycle);
    EXPECT_EQ(cache.boundaryQuads.size(), 3u);
    EXPECT_EQ(cache.meshes.size(), 1u);
    // Dropping quads shifts the ones behind them. The lookup from arch to quad must agree with the
    // new positions, or a later recolouring would hit the wrong quad.
    for (std::size_t i = 0; i < cache.boundaryQuadArches.size(); ++i)
        EXPECT_EQ(cache.boundaryQuadIndexOf(cache.boundaryQuadArches[i]), static_cast<int>(i));
}

} // namespace
