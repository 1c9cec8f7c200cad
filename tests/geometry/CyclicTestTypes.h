#pragma once
// A small cell type and the cyclic graphs over it, so the graph templates are tested without
// the thermal model.

#include "geometry/AreaSegment.h"
#include "geometry/BaseVertex.h"
#include "geometry/BoundarySegment.h"
#include "geometry/Graph2DBoundary.h"
#include "geometry/Graph2DCyclic.h"

#include <cstdint>
#include <list>

namespace geometry_test
{

typedef ky::math::vec2<double> vec2;

/// Copyable, with the one member the graph code reads.
struct Cell
{
    Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;
    virtual ~Cell() = default;

    std::int32_t type = 0;
    int tag = 0;
};

typedef ky::heat_conduction_2d::BaseVertex<vec2> Vertex;
typedef ky::geometry::Graph2DCyclic<Vertex, ky::heat_conduction_2d::AreaSegment<double, vec2>, Cell>
    AreasGraph;
typedef ky::geometry::Graph2DBoundary<Vertex, ky::heat_conduction_2d::BoundarySegment<double, vec2>,
                                      Cell>
    BoundaryGraph;

/// Counter-clockwise rectangle.
inline std::list<vec2> rect(double x0, double y0, double x1, double y1)
{
    return {vec2(x0, y0), vec2(x1, y0), vec2(x1, y1), vec2(x0, y1)};
}

inline std::list<vec2> reversed(std::list<vec2> loop)
{
    loop.reverse();
    return loop;
}

/// The registered arch from a to b, or null.
template <class Graph> typename Graph::Arch* archFromTo(const Graph& g, vec2 a, vec2 b)
{
    for (auto* arch : g.arches)
        if (arch->startNode->position == a && arch->endNode->position == b)
            return arch;
    return nullptr;
}

} // namespace geometry_test
