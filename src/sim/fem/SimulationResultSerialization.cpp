/*
 * Saves and loads one simulation result while keeping the older stored forms readable. Saving
 * writes the degree, temperatures, errors and time, and leaves out what can be derived. Loading
 * checks the version, fills a local result along one of two branches and swaps it into the
 * caller's object last. The form that carries polynomials has its lists checked against each
 * other; the later forms arrive with both flags clear and need their polynomials rebuilt.
 */
#include "sim/fem/SimulationResultSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/ProgramArchive.h"
#include "core/SharedPtrSerialization.h"
#include "core/VecSerialization.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/checked_delete.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include <stdexcept>
#include <utility>
#include <vector>

// Count record of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::SimulationResult<double>*,
    boost::checked_deleter<ky::heat_conduction_2d::SimulationResult<double>>>
    LegacySimulationResultCount;
// The string is the key under which boost looks the class up while loading, so it must match the
// stored files exactly.
BOOST_CLASS_EXPORT_GUID(LegacySimulationResultCount, "__shared_ptr_ky_hc2d_simulation_result")

namespace ky
{
namespace heat_conduction_2d
{

// The value is meaningless; the call is what counts. Each source file that includes the header
// refers to this function, so a linker taking objects from a static library also brings in the
// export registration above.
int detail::simulationResultFormAnchor()
{
    return 0;
}

static_assert(simulationResultClassVersion == 4,
              "the BOOST_CLASS_VERSION line of the header must follow");

namespace
{

using boost::serialization::make_nvp;

[[noreturn]] void damagedResult(const char* what)
{
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                            what);
}

} // namespace

template <class Archive>
void serializeSimulationResult(Archive& ar, SimulationResult<double>& result, unsigned int version)
{
    // The legacy record above also instantiates this for boost's own archives.
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("Simulation results are stored only in the program's archives");
    else if constexpr (Archive::is_saving::value)
    {
        ar << make_nvp("degree", result.degree);
        // Single precision halves the size of stored fields; the polynomials are refitted.
        const std::vector<float> temperatures(result.temperatures.begin(),
                                              result.temperatures.end());
        // A temperature comes back rounded to float: 20.1 reloads as about 20.1000004. The errors
        // below keep double precision.
        ar << make_nvp("temperatures", temperatures);
        ar << make_nvp("errors", result.errors);
        ar << make_nvp("time", result.time);
    }
    else
    {
        checkClassVersion(version, simulationResultClassVersion);
        SimulationResult<double> loaded;
        // The oldest form stores no degree, so the caller's value stands in when the list lengths
        // cannot settle it, as with an empty result.
        loaded.degree = result.degree;
        if (version <= 1)
        {
            std::vector<double> requiredAreas;
            ar >> make_nvp("temperatures", loaded.temperatures);
            ar >> make_nvp("temperatures", loaded.cornerFluxes);
            ar >> make_nvp("coefficients", loaded.coefficients);
            ar >> make_nvp("dx_coefficients", loaded.dx_coefficients);
            ar >> make_nvp("dy_coefficients", loaded.dy_coefficients);
            ar >> make_nvp("errors", loaded.errors);
            // Read although unused, so that the archive stands at the end of this object for
            // whatever follows.
            ar >> make_nvp("required_areas", requiredAreas);
            // The coefficients per triangle give the degree; there are three corner fluxes per
            // triangle. (Dividing by the node count, as older readers did, swaps the degrees on
            // any real mesh.)
            const std::size_t triangles = loaded.cornerFluxes.size() / 3;
            // Two triangles have 6 corner fluxes; 6 coefficients then mean degree 1, and 12 mean
            // degree 2.
            if (!loaded.temperatures.empty() && triangles > 0 &&
                loaded.cornerFluxes.size() % 3 == 0)
            {
                if (loaded.coefficients.size() == 3 * triangles)
                    loaded.degree = 1;
                else if (loaded.coefficients.size() == 6 * triangles)
                    loaded.degree = 2;
            }
            // Readers index the derived lists per triangle: they must agree with each other.
            const std::size_t m = loaded.coefficientCount();
            const std::size_t g = loaded.gradientCoefficientCount();
            if (m == 0 || loaded.cornerFluxes.size() % 3 != 0)
                damagedResult("simulation result coefficients do not match its degree");
            if (loaded.coefficients.size() != m * triangles)
                damagedResult("simulation result coefficients do not match its triangles");
            if (loaded.dx_coefficients.size() != g * triangles ||
                loaded.dy_coefficients.size() != g * triangles ||
                loaded.cornerFluxes.size() != 3 * triangles)
                damagedResult("simulation result lists do not match each other");
            // With both flags set, compute and computeCoefficients return at once and the stored
            // polynomials are used as read, so the flags follow the length checks.
            loaded.computed = true;
            loaded.coefficientsComputed = true;
        }
        else
        {
            ar >> make_nvp("degree", loaded.degree);
            if (loaded.degree != 1 && loaded.degree != 2)
                damagedResult("simulation result degree out of range");
            if (version >= 4)
            {
                std::vector<float> temperatures;
                ar >> make_nvp("temperatures", temperatures);
                loaded.temperatures.assign(temperatures.begin(), temperatures.end());
            }
            else
                ar >> make_nvp("temperatures", loaded.temperatures);
            ar >> make_nvp("errors", loaded.errors);
            // Version 2 has no time, which stays at the constructor's 0.
            if (version >= 3)
                ar >> make_nvp("time", loaded.time);
        }
        // Nothing before this line writes to the caller's result, so an exception from any read or
        // check leaves it intact.
        std::swap(result, loaded);
    }
}

template void serializeSimulationResult(BinaryOArchive&, SimulationResult<double>&, unsigned int);
template void serializeSimulationResult(BinaryIArchive&, SimulationResult<double>&, unsigned int);
template void serializeSimulationResult(TextOArchive&, SimulationResult<double>&, unsigned int);
template void serializeSimulationResult(TextIArchive&, SimulationResult<double>&, unsigned int);

} // namespace heat_conduction_2d
} // namespace ky
