#pragma once
// Stored forms of the areas, elements and boundary graphs and of the section element.
//
// Class versions written (every one reads stored versions up to 1, the boundary graph up to 2,
// the material up to 8):
//
//   class             areas   elements   boundary
//   the graph         1       1          2 (its cyclic base 0)
//   planar base       0       0          0
//   node, arch        0       0          0
//   cycle             1       1          0
//   segment           0       1          1 (AreaSegment 0)
//   cell              8       1          8
//
// Exported as "areas_graph_t", "elements_graph_t" and "boundary_graph_t" for storage through a
// pointer to Graph2DBase, the records of boost 1.32's shared-pointer layout as
// "__shared_ptr_" followed by the same names.
//
// Include this header wherever one of these graphs is saved or loaded, so that every use sees
// the same class versions; the archives come from "core/Archive.h" in the .cpp.

#include "core/ClassVersion.h"
#include "geometry/Graph2DCyclicSerialization.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/Element.h"
#include "heat_conduction_2d/MaterialSerialization.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// The element's kind as an int, nothing else.
template <class Archive> void serialize(Archive& ar, Element& e, const unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, 1);
    int stored = static_cast<int>(e.type);
    ar& stored;
    if (Archive::is_loading::value)
        e.type = static_cast<Element::Type>(stored);
}

namespace detail
{
/// Defined next to the export registrations, to link them in.
int drawingGraphsFormAnchor();
int areasGraphFormAnchor();
int elementsGraphFormAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kyDrawingGraphsFormAnchor =
    ky::heat_conduction_2d::detail::drawingGraphsFormAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::Element, 1)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::areas_graph_t, 1)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::areas_graph_t::Cycle, 1)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::elements_graph_t, 1)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::elements_graph_t::Cycle, 1)

BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::boundary_graph_t, "boundary_graph_t")
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::areas_graph_t, "areas_graph_t")
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::elements_graph_t, "elements_graph_t")
