#pragma once
// Stored form of the simulation mesh (class version 1) and of its records. Fields in archive
// order:
//   SimulationData (1): "positions", "cycles", "triangles", "segments", "nodes",
//     "boundary_solver" (shared pointer).
//   SimulationDataTriangle (2): "index_0", "index_1", "index_2", "neighbour_0", "neighbour_1",
//     "neighbour_2", "id", "cycle_id", from version 2 "area".
//   SimulationDataNode (1): "segment_indices", "triangle_indices".
//   SimulationDataSegment (2): "index0", "index1", "materials" (pointers), "boundary_id",
//     "triangles", from version 2 "rad_flow", "arch_ids".
//   SimulationDataCycle (1): "material", "triangle_indices", "segment_indices".
// Triangles of version 1 load with area 0, segments of version 1 with rad_flow 0 and no arch
// ids. A newer stored version raises std::runtime_error "Obsolete software". A loaded mesh whose
// cross references do not hold (a corner, neighbour or list entry naming nothing) raises
// boost::archive::archive_exception and leaves the mesh as it was.
//
// Segment materials are stored as pointers: in a project archive they load as the boundary
// graph's own material objects, and the loaded mesh shares ownership of them, so a mesh loaded
// on its own keeps its materials alive. The loaded boundary solver is as its stored form leaves
// it (its owner finishes its set-up). The search tree is rebuilt after loading. Shared pointers
// to meshes in boost 1.32's layout are read too ("__shared_ptr_ky_hc2d_simulation_data").
//
// Include this header wherever meshes are saved or loaded; the archives come from
// "core/Archive.h" in the saving or loading .cpp.

#include "core/ArchiveFwd.h"
#include "sim/fem/SimulationData.h"

#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// The newest class versions, the ones every save writes.
constexpr unsigned int simulationDataClassVersion = 1;
constexpr unsigned int simulationDataTriangleClassVersion = 2;
constexpr unsigned int simulationDataNodeClassVersion = 1;
constexpr unsigned int simulationDataSegmentClassVersion = 2;
constexpr unsigned int simulationDataCycleClassVersion = 1;

/// Saves or loads a mesh. Defined for the archives of "core/Archive.h".
template <class Archive>
void serializeSimulationData(Archive& ar, SimulationData& data, unsigned int version);

extern template void serializeSimulationData(BinaryOArchive&, SimulationData&, unsigned int);
extern template void serializeSimulationData(BinaryIArchive&, SimulationData&, unsigned int);
extern template void serializeSimulationData(TextOArchive&, SimulationData&, unsigned int);
extern template void serializeSimulationData(TextIArchive&, SimulationData&, unsigned int);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, SimulationData& data, const unsigned int version)
{
    serializeSimulationData(ar, data, version);
}

namespace detail
{
/// Defined next to the registration of boost 1.32's shared-pointer record of the mesh, to link
/// it in wherever meshes are stored.
int simulationDataFormAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kySimulationDataFormAnchor =
    ky::heat_conduction_2d::detail::simulationDataFormAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::SimulationData, 1)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::SimulationDataTriangle<double>, 2)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::SimulationDataNode, 1)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::SimulationDataSegment, 2)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::SimulationDataCycle, 1)
