#pragma once
// Stored form of the dynamic-lag results (a newer stored version throws std::runtime_error
// "Obsolete software"):
//   DynamicLagResults, class version 2: "dynamic_u_modulus", "dynamic_u_time_shift",
//     "dynamic_u_attenuation", "y_11_modulus", "y_11_argument", "y_22_modulus",
//     "y_22_argument", "k_1", "k_2", "period_length", "settled" (not in version 1, which
//     reads as settled), "sub_results".
//   DynamicLagSubResults, class version 1:
//     "z_modulus", "z_argument", "in_t_max", "in_t_max_time", "in_qr_max",
//     "in_qr_max_time", "ex_t_max", "ex_t_max_time", "ex_qr_min", "ex_qr_min_time",
//     "in_t_samples", "ex_t_samples", "in_qr_samples", "ex_qr_samples".
// In result maps the results travel as boost::shared_ptr<DynamicLagResults> under the
// any-value key "hc2d_dynamic_lag_results_ptr"; through a pointer they are exported as
// "ky_heat_conduction_2d_dynamic_lag_results" (and with the prefix "__shared_ptr_" for boost
// 1.32's shared-pointer layout).
//
// The archives come from "core/Archive.h" in the saving or loading .cpp.

#include "core/ArchiveFwd.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// Defined for the archives of "core/Archive.h".
template <class Archive>
void serializeDynamicLagResults(Archive& ar, DynamicLagResults& results, unsigned int version);
template <class Archive>
void serializeDynamicLagSubResults(Archive& ar, DynamicLagSubResults& results,
                                   unsigned int version);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, DynamicLagResults& results, const unsigned int version)
{
    serializeDynamicLagResults(ar, results, version);
}
template <class Archive>
void serialize(Archive& ar, DynamicLagSubResults& results, const unsigned int version)
{
    serializeDynamicLagSubResults(ar, results, version);
}

/// Registers "hc2d_dynamic_lag_results_ptr" in the any-value registries of the four archive
/// kinds. Call once at start-up, before any worker thread exists.
void registerDynamicLagResultsAnyType();

namespace detail
{
/// Defined next to the export registration, to link it into every program that stores results.
int dynamicLagResultsFormAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kyDynamicLagResultsFormAnchor =
    ky::heat_conduction_2d::detail::dynamicLagResultsFormAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::DynamicLagResults, 2)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::DynamicLagSubResults, 1)
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::DynamicLagResults,
                        "ky_heat_conduction_2d_dynamic_lag_results")
