/*
 * Writes a simulation mesh and its records to the program's archives and reads them back. A load
 * goes into a temporary mesh, checks the cross references there and only then swaps the content
 * into the target, so a failed read or check leaves the target alone. Segments hold bare material
 * pointers, so ownership passes through a helper kept in the archive and ends in the mesh's
 * materialOwners_, which must be filled while that archive still exists.
 */
#include "sim/fem/SimulationDataSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/ProgramArchive.h"
#include "core/SharedPtrSerialization.h"
#include "core/VecSerialization.h"
#include "heat_conduction_2d/BoundarySolverSerialization.h"
#include "heat_conduction_2d/MaterialSerialization.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/checked_delete.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr_helper.hpp>
#include <boost/serialization/vector.hpp>

#include <cstddef>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

// Count record of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::SimulationData*,
    boost::checked_deleter<ky::heat_conduction_2d::SimulationData>>
    LegacySimulationDataCount;
BOOST_CLASS_EXPORT_GUID(LegacySimulationDataCount, "__shared_ptr_ky_hc2d_simulation_data")

namespace ky
{
namespace heat_conduction_2d
{

// The header initialises a constant with this call in every file that includes it. That reference
// makes the linker take this object file even out of a static library, and the registration above
// with it.
int detail::simulationDataFormAnchor()
{
    return 0;
}

// The macros carry literal numbers of their own. Changing a constant alone stops the build here,
// as a reminder to change the macro too.
static_assert(simulationDataClassVersion == 1 && simulationDataTriangleClassVersion == 2 &&
                  simulationDataNodeClassVersion == 1 && simulationDataSegmentClassVersion == 2 &&
                  simulationDataCycleClassVersion == 1,
              "the BOOST_CLASS_VERSION lines of the header must follow");

namespace
{

using boost::serialization::make_nvp;

/// A shared owner of a material read through a pointer. boost's shared-pointer helper of the
/// archive keeps one owner per object until the archive goes, so an object is owned as soon as
/// it exists, and every shared pointer of the archive that names it (the boundary graph's
/// arches, read before or after) shares that ownership.
template <class Archive> boost::shared_ptr<const Material> ownerOf(Archive& ar, Material* material)
{
    boost::shared_ptr<Material> owner;
    if (material)
        ar.template get_helper<boost::serialization::shared_ptr_helper<boost::shared_ptr>>(
              boost::serialization::shared_ptr_helper_id)
            .reset(owner, material);
    return owner;
}

/// Reads the pointers and gives every object read an owner, also when the read fails part way.
template <class Archive> void loadMaterials(Archive& ar, std::vector<const Material*>& out)
{
    std::vector<Material*> raw;
    try
    {
        ar >> make_nvp("materials", raw);
    }
    catch (...)
    {
        // The last entry is the pointer being read when the failure came, possibly to an object
        // already destroyed; those before it are complete objects that nothing owns yet.
        if (!raw.empty())
            raw.pop_back();
        for (Material* m : raw)
            ownerOf(ar, m);
        throw;
    }
    // The returned owners are dropped on purpose: the helper has kept one, which holds the object
    // until the archive goes. A material named twice gets the same ownership again, not a second
    // one that would delete it twice.
    for (Material* m : raw)
        ownerOf(ar, m);
    out.assign(raw.begin(), raw.end());
}

[[noreturn]] void damaged(const char* what)
{
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                            what);
}

// An empty list passes for any n; with n = 0 any entry fails.
bool allBelow(const std::vector<unsigned>& list, std::size_t n)
{
    for (unsigned v : list)
        if (v >= n)
            return false;
    return true;
}

} // namespace

template <class Archive>
void serialize(Archive& ar, SimulationDataTriangle<double>& t, const unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, simulationDataTriangleClassVersion);
    ar& make_nvp("index_0", t.index_0);
    ar& make_nvp("index_1", t.index_1);
    ar& make_nvp("index_2", t.index_2);
    ar& make_nvp("neighbour_0", t.neighbour_0);
    ar& make_nvp("neighbour_1", t.neighbour_1);
    ar& make_nvp("neighbour_2", t.neighbour_2);
    ar& make_nvp("id", t.id);
    ar& make_nvp("cycle_id", t.cycle_id);
    // On a save, version is the current class version, so the area is written. On a load of
    // version 1 the field keeps the 0 of a freshly constructed record.
    if (version >= 2)
        ar& make_nvp("area", t.area);
}

template <class Archive>
void serialize(Archive& ar, SimulationDataNode& n, const unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, simulationDataNodeClassVersion);
    ar& make_nvp("segment_indices", n.segment_indices);
    ar& make_nvp("triangle_indices", n.triangle_indices);
}

template <class Archive>
void serialize(Archive& ar, SimulationDataSegment& s, const unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, simulationDataSegmentClassVersion);
    ar& make_nvp("index0", s.index0);
    ar& make_nvp("index1", s.index1);
    // Boost tracks objects saved through pointers, so a material shared by several segments is
    // written once and loads as one object. The const_cast only yields the pointer type that
    // loadMaterials reads back.
    if constexpr (Archive::is_saving::value)
    {
        std::vector<Material*> materials;
        for (const Material* m : s.materials)
            materials.push_back(const_cast<Material*>(m));
        ar << make_nvp("materials", materials);
    }
    else
    {
        loadMaterials(ar, s.materials);
    }
    ar& make_nvp("boundary_id", s.boundary_id);
    ar& make_nvp("triangles", s.triangles);
    if (version >= 2)
    {
        ar& make_nvp("rad_flow", s.rad_flow);
        ar& make_nvp("arch_ids", s.arch_ids);
    }
}

template <class Archive>
void serialize(Archive& ar, SimulationDataCycle& c, const unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, simulationDataCycleClassVersion);
    ar& make_nvp("material", c.material);
    ar& make_nvp("triangle_indices", c.triangle_indices);
    ar& make_nvp("segment_indices", c.segment_indices);
}

template <class Archive>
void serializeSimulationData(Archive& ar, SimulationData& data, unsigned int version)
{
    // The legacy record above also instantiates this for boost's own archives, which cannot
    // store materials.
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("Meshes are stored only in the program's archives");
    else if constexpr (Archive::is_saving::value)
    {
        // Both branches must name the fields in the same order, since the archive is read front to
        // back.
        ar << make_nvp("positions", data.positions_);
        ar << make_nvp("cycles", data.cycles_);
        ar << make_nvp("triangles", data.triangles_);
        ar << make_nvp("segments", data.segments_);
        ar << make_nvp("nodes", data.nodes_);
        ar << make_nvp("boundary_solver", data.boundarySolver_);
    }
    else
    {
        checkClassVersion(version, simulationDataClassVersion);
        // Built with the target's keepIndex_, which is neither stored nor swapped below. If a
        // later check throws, this object takes the rejected content with it, while the materials
        // read stay owned by the archive's helper.
        SimulationData loaded(data.keepIndex_);
        ar >> make_nvp("positions", loaded.positions_);
        ar >> make_nvp("cycles", loaded.cycles_);
        ar >> make_nvp("triangles", loaded.triangles_);
        ar >> make_nvp("segments", loaded.segments_);
        ar >> make_nvp("nodes", loaded.nodes_);
        ar >> make_nvp("boundary_solver", loaded.boundarySolver_);

        // Everything the solver and the queries index with must name something.
        const std::size_t nodes = loaded.positions_.size();
        const std::size_t triangles = loaded.triangles_.size();
        const std::size_t segments = loaded.segments_.size();
        if (loaded.nodes_.size() != nodes)
            damaged("mesh node records do not match its positions");
        for (std::size_t i = 0; i < triangles; ++i)
        {
            const SimulationDataTriangle<double>& t = loaded.triangles_[i];
            if (t.id != i)
                damaged("mesh triangle id differs from its index");
            if (t.index_0 >= nodes || t.index_1 >= nodes || t.index_2 >= nodes)
                damaged("mesh triangle corner out of range");
            if (t.cycle_id >= loaded.cycles_.size())
                damaged("mesh triangle cycle out of range");
            // The cast keeps the comparison signed. Against an unsigned size, -1 would turn into a
            // huge number and every triangle on the outer border would be rejected. With 10
            // triangles the values -1 to 9 pass, while -2 and 10 fail.
            for (int j = 0; j < 3; ++j)
                if (t.neighbour(j) < -1 || t.neighbour(j) >= static_cast<long long>(triangles))
                    damaged("mesh triangle neighbour out of range");
        }
        for (const SimulationDataNode& n : loaded.nodes_)
            if (!allBelow(n.segment_indices, segments) || !allBelow(n.triangle_indices, triangles))
                damaged("mesh node list out of range");
        for (const SimulationDataSegment& s : loaded.segments_)
            if (s.index0 >= nodes || s.index1 >= nodes || !allBelow(s.triangles, triangles))
                damaged("mesh segment out of range");
        for (const SimulationDataCycle& c : loaded.cycles_)
            if (!allBelow(c.triangle_indices, triangles) || !allBelow(c.segment_indices, segments))
                damaged("mesh area list out of range");

        // Many segments can name the same material, so the set lets each one through once; nulls
        // are skipped. ownerOf finds the ownership set up by loadMaterials, and the mesh now
        // shares it, so the pointers in the segments stay valid after the archive and its helper
        // are gone.
        std::set<const Material*> owned;
        for (const SimulationDataSegment& s : loaded.segments_)
            for (const Material* m : s.materials)
                if (m && owned.insert(m).second)
                    loaded.materialOwners_.push_back(ownerOf(ar, const_cast<Material*>(m)));

        // The old content moves into the temporary and is released with it. materialOwners_ has to
        // move together with segments_, or the segments would point to materials whose owners are
        // about to be destroyed.
        data.positions_.swap(loaded.positions_);
        data.cycles_.swap(loaded.cycles_);
        data.triangles_.swap(loaded.triangles_);
        data.segments_.swap(loaded.segments_);
        data.nodes_.swap(loaded.nodes_);
        data.boundarySolver_.swap(loaded.boundarySolver_);
        data.materialOwners_.swap(loaded.materialOwners_);
        // Comes last, since the index has to describe the loaded mesh, which is in place only
        // after the swaps.
        data.buildSpatialIndex();
    }
}

// These match the extern template lines of the header. The definition is visible only here, so
// another archive type needs a line in both places.
template void serializeSimulationData(BinaryOArchive&, SimulationData&, unsigned int);
template void serializeSimulationData(BinaryIArchive&, SimulationData&, unsigned int);
template void serializeSimulationData(TextOArchive&, SimulationData&, unsigned int);
template void serializeSimulationData(TextIArchive&, SimulationData&, unsigned int);

} // namespace heat_conduction_2d
} // namespace ky
