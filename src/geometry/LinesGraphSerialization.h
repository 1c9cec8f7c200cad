#pragma once
// Stored form of the construction-lines graph: the planar graph's form with class version 1 for
// the graph, its nodes and its arches (Segment2D and the vertex 0). Exported as "lines_graph_t"
// for storage through a pointer to Graph2DBase; the record of boost 1.32's shared-pointer layout
// as "__shared_ptr_lines_graph_t".
//
// Include this header wherever a lines graph is saved or loaded, so that every use sees the
// same class versions; the archives come from "core/Archive.h" in the .cpp.

#include "geometry/Graph2DSerialization.h"
#include "geometry/LinesGraph.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace geometry
{
namespace detail
{
/// Defined next to the export registration, to link it in.
int linesGraphFormAnchor();
} // namespace detail
} // namespace geometry
} // namespace ky

namespace
{
[[maybe_unused]] const int kyLinesGraphFormAnchor = ky::geometry::detail::linesGraphFormAnchor();
}

BOOST_CLASS_VERSION(ky::geometry::lines_graph_t, 1)
BOOST_CLASS_VERSION(ky::geometry::lines_graph_t::Node, 1)
BOOST_CLASS_VERSION(ky::geometry::lines_graph_t::Arch, 1)
BOOST_CLASS_EXPORT_KEY2(ky::geometry::lines_graph_t, "lines_graph_t")
