/*
 * Reads and writes dynamic-lag results through one template per class, so saving and loading share
 * a single field list and order. The serialize overloads in the header call these templates, and
 * the sub_results vector leads from the outer template into the inner one. Results held by shared
 * pointer also need the export registrations here and the any-value key that
 * registerDynamicLagResultsAnyType adds. The template bodies are visible only in this source, so
 * the explicit instantiations at the end supply them to other sources.
 */
#include "heat_conduction_2d/simulation/DynamicLagResultsSerialization.h"

#include "core/AnySerializer.h"
#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/SharedPtrSerialization.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::DynamicLagResults)

// Count record of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::DynamicLagResults*,
    boost::checked_deleter<ky::heat_conduction_2d::DynamicLagResults>>
    LegacyDynamicLagResultsCount;
BOOST_CLASS_EXPORT_GUID(LegacyDynamicLagResultsCount,
                        "__shared_ptr_ky_heat_conduction_2d_dynamic_lag_results")

namespace ky
{
namespace heat_conduction_2d
{

// The returned number carries no meaning. The call from the header's namespace-scope constant
// makes the linker keep this object file, and with it the static export registrations above, when
// the code is linked from a static library.
int detail::dynamicLagResultsFormAnchor()
{
    return 0;
}

namespace
{
// Version 2 adds "settled"; version 1 results were shown as settled.
constexpr unsigned int kDynamicLagVersion = 2;
// Keep both constants equal to the BOOST_CLASS_VERSION numbers in the header: if only the header's
// number rose, files just saved would be refused on loading.
constexpr unsigned int kDynamicLagSubVersion = 1;
} // namespace

template <class Archive>
void serializeDynamicLagResults(Archive& ar, DynamicLagResults& r, unsigned int version)
{
    using boost::serialization::make_nvp;
    if (Archive::is_loading::value)
        checkClassVersion(version, kDynamicLagVersion);
    // The order of these calls is part of the stored form. A further field needs a higher version
    // and a version test, as "settled" has.
    ar& make_nvp("dynamic_u_modulus", r.dynamic_u_modulus);
    ar& make_nvp("dynamic_u_time_shift", r.dynamic_u_time_shift);
    ar& make_nvp("dynamic_u_attenuation", r.dynamic_u_attenuation);
    ar& make_nvp("y_11_modulus", r.y_11_modulus);
    ar& make_nvp("y_11_argument", r.y_11_argument);
    ar& make_nvp("y_22_modulus", r.y_22_modulus);
    ar& make_nvp("y_22_argument", r.y_22_argument);
    ar& make_nvp("k_1", r.k_1);
    ar& make_nvp("k_2", r.k_2);
    ar& make_nvp("period_length", r.period_length);
    // Saving uses the current version 2, so the else branch serves version 1 records; it assigns
    // the flag because the target object may hold false from earlier use.
    if (version >= 2)
        ar& make_nvp("settled", r.settled);
    else
        r.settled = true;
    ar& make_nvp("sub_results", r.sub_results);
}

template <class Archive>
void serializeDynamicLagSubResults(Archive& ar, DynamicLagSubResults& s, unsigned int version)
{
    using boost::serialization::make_nvp;
    if (Archive::is_loading::value)
        checkClassVersion(version, kDynamicLagSubVersion);
    ar& make_nvp("z_modulus", s.z_modulus);
    ar& make_nvp("z_argument", s.z_argument);
    ar& make_nvp("in_t_max", s.in_t_max);
    ar& make_nvp("in_t_max_time", s.in_t_max_time);
    ar& make_nvp("in_qr_max", s.in_qr_max);
    ar& make_nvp("in_qr_max_time", s.in_qr_max_time);
    ar& make_nvp("ex_t_max", s.ex_t_max);
    ar& make_nvp("ex_t_max_time", s.ex_t_max_time);
    ar& make_nvp("ex_qr_min", s.ex_qr_min);
    ar& make_nvp("ex_qr_min_time", s.ex_qr_min_time);
    ar& make_nvp("in_t_samples", s.in_t_samples);
    ar& make_nvp("ex_t_samples", s.ex_t_samples);
    ar& make_nvp("in_qr_samples", s.in_qr_samples);
    ar& make_nvp("ex_qr_samples", s.ex_qr_samples);
}

void registerDynamicLagResultsAnyType()
{
    registerAnySerializerAllArchives<boost::shared_ptr<DynamicLagResults>>(
        "hc2d_dynamic_lag_results_ptr");
}

// An archive type missing from the list below still compiles against the header's declarations but
// fails at link time.
#define KY_INSTANTIATE_DYNAMIC_LAG_FORMS(Archive)                                                  \
    template void serializeDynamicLagResults(Archive&, DynamicLagResults&, unsigned int);          \
    template void serializeDynamicLagSubResults(Archive&, DynamicLagSubResults&, unsigned int);

KY_INSTANTIATE_DYNAMIC_LAG_FORMS(BinaryOArchive)
KY_INSTANTIATE_DYNAMIC_LAG_FORMS(BinaryIArchive)
KY_INSTANTIATE_DYNAMIC_LAG_FORMS(TextOArchive)
KY_INSTANTIATE_DYNAMIC_LAG_FORMS(TextIArchive)

#undef KY_INSTANTIATE_DYNAMIC_LAG_FORMS

} // namespace heat_conduction_2d
} // namespace ky
