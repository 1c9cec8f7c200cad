/*
 * Moves a solver and its per-boundary records in and out of boost archives, with one template per
 * type that serves both saving and loading. A save passes the newest class version, so it takes
 * the newest branches; a load passes the file's version, and the tests on it decide which fields
 * are read. The solver's vector of records leads boost to the record's function for each element,
 * which ends a load by building the curves. The instantiations at the end supply what the header
 * declares as extern templates.
 */
#include "heat_conduction_2d/BoundarySolverSerialization.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/InterpolationCurveBuilderSerialization.h"
#include "core/SharedPtrSerialization.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

// Completes the key given in the header. Boost registers the class for the archive types whose
// headers come before this line, so "core/Archive.h" has to stay among the includes above.
BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::BoundarySolver)

// Count record of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::BoundarySolver*,
    boost::checked_deleter<ky::heat_conduction_2d::BoundarySolver>>
    LegacyBoundarySolverCount;
// The string is the name by which an archive identifies this record; with another one, files that
// hold it could no longer be matched to the type.
BOOST_CLASS_EXPORT_GUID(LegacyBoundarySolverCount, "__shared_ptr_ky_hc2d_boundary_solver")

namespace ky
{
namespace heat_conduction_2d
{

// Raising a constant stops the build here, as a reminder that the macros at the end of the header
// repeat these numbers as literals.
static_assert(boundarySolverClassVersion == 4 && boundarySolverPrecomputationClassVersion == 5,
              "BOOST_CLASS_VERSION in the header must follow");

int detail::boundarySolverFormAnchor()
{
    return 0;
}

// The order of the statements is the order in the file. A new field therefore goes last, behind a
// test for a raised version.
template <class Archive>
void serializeBoundarySolver(Archive& ar, BoundarySolver& solver, unsigned int version)
{
    using boost::serialization::make_nvp;
    // Has to come before the first field, since a newer layout would be misread. A save has no
    // foreign version to check.
    if constexpr (Archive::is_loading::value)
        checkClassVersion(version, boundarySolverClassVersion);

    ar& make_nvp("bonudary_conditions", solver.boundaries);
    // The other branch is compiled for loading archives only, because a save never has a version
    // below 2.
    if (version >= 2)
    {
        ar& make_nvp("variant", solver.variant);
    }
    else if constexpr (Archive::is_loading::value)
    {
        // Before the analysis kinds a run either checked condensation or not; such a run used
        // the condensation surface resistance where one was given.
        bool condensation = false;
        ar& make_nvp("condensation", condensation);
        // A version 1 file with `condensation` true gives "mold"; a boundary there with resistance
        // 0.13 and condensation resistance 0.25 ends up with 0.25 as its `surface_resistance`.
        solver.variant = condensation ? "mold" : "flows";
        if (condensation)
            for (parameter_map_t& boundary : solver.boundaries)
            {
                // Works on the boundaries read above, so it cannot move before them. A boundary
                // without this key keeps its resistance.
                const auto cond = boundary.find("surface_resistance_cond");
                if (cond != boundary.end())
                    boundary["surface_resistance"] = cond->second;
            }
    }
    // Boost stores a version for the record class too, so records are read by their own number,
    // not by the solver's.
    ar& make_nvp("boundaries_precomputation", solver.precomputations);
    // For an older file these members stay as the solver held them before the load.
    if (version >= 3)
    {
        ar& make_nvp("boundary_coupling", solver.couplingParameters);
        ar& make_nvp("boundary_grouping", solver.groupingParameters);
        ar& make_nvp("boundary_timing", solver.timingParameters);
    }
    if (version >= 4)
        ar& make_nvp("t_grouping_variant", solver.groupingVariant);
}

template <class Archive>
void serializeBoundarySolverPrecomputation(Archive& ar, BoundarySolverPrecomputation& record,
                                           unsigned int version)
{
    using boost::serialization::make_nvp;
    if constexpr (Archive::is_loading::value)
        checkClassVersion(version, boundarySolverPrecomputationClassVersion);

    // Read only to move the archive past them; skipping them would shift every later field.
    if (version < 5)
    {
        // Minimum surface temperatures of old files: computed from the curves now.
        double dropped = 0;
        ar& make_nvp("tsi_min_dew", dropped);
        ar& make_nvp("tsi_min_mold", dropped);
    }
    if (version >= 2)
    {
        ar& make_nvp("temperature_spline_builder", record.temperature.builder);
        ar& make_nvp("humidity_spline_builder", record.humidity.builder);
        // Version 3 falls between the cases: it has neither the vapour pressure curve nor the flow
        // rate, so nothing follows the humidity.
        if (version == 2)
        {
            numeric::InterpolationCurveBuilder<double> vapourPressure;
            ar& make_nvp("pv_spline_builder", vapourPressure);
        }
        else
        {
            if (version >= 4)
                ar& make_nvp("flow_rate_spline_builder", record.flowRate.builder);
            if (version >= 5)
                ar& make_nvp("can_have_mold", record.can_have_mold);
        }
    }
    // Runs for every version, after the last field. Below version 4 the flow rate is built from
    // the builder the record already had.
    if constexpr (Archive::is_loading::value)
    {
        record.temperature.build();
        record.flowRate.build();
        record.humidity.build();
    }
}

// The header's `serialize` templates call these. A further archive type needs its lines both here
// and among the extern declarations.
template void serializeBoundarySolver(BinaryOArchive&, BoundarySolver&, unsigned int);
template void serializeBoundarySolver(BinaryIArchive&, BoundarySolver&, unsigned int);
template void serializeBoundarySolver(TextOArchive&, BoundarySolver&, unsigned int);
template void serializeBoundarySolver(TextIArchive&, BoundarySolver&, unsigned int);
template void serializeBoundarySolverPrecomputation(BinaryOArchive&, BoundarySolverPrecomputation&,
                                                    unsigned int);
template void serializeBoundarySolverPrecomputation(BinaryIArchive&, BoundarySolverPrecomputation&,
                                                    unsigned int);
template void serializeBoundarySolverPrecomputation(TextOArchive&, BoundarySolverPrecomputation&,
                                                    unsigned int);
template void serializeBoundarySolverPrecomputation(TextIArchive&, BoundarySolverPrecomputation&,
                                                    unsigned int);

} // namespace heat_conduction_2d
} // namespace ky
