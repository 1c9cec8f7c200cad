#pragma once
// The dynamic thermal behaviour of a section under a periodic temperature wave, in the terms
// of EN ISO 13786, as the simulation scripts compute it and the results dialog shows it.

#include "core/ParameterMap.h"

#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// One term of the heat-transfer matrix Z with the extremes and samples of the internal and
/// external temperature and heat flow rate. Times in seconds, arguments in radians.
class DynamicLagSubResults
{
public:
    virtual ~DynamicLagSubResults() = default;

    double z_modulus = 0.0;
    double z_argument = 0.0;
    double in_t_max = 0.0;
    double in_t_max_time = 0.0;
    double in_qr_max = 0.0;
    double in_qr_max_time = 0.0;
    double ex_t_max = 0.0;
    double ex_t_max_time = 0.0;
    double ex_qr_min = 0.0;
    double ex_qr_min_time = 0.0;
    std::vector<double> in_t_samples;
    std::vector<double> ex_t_samples;
    std::vector<double> in_qr_samples;
    std::vector<double> ex_qr_samples;
};

/// One set of dynamic-lag figures; sub_results holds Z11, Z12, Z21, Z22 in this order.
/// Travels in result maps as boost::shared_ptr<DynamicLagResults>.
class DynamicLagResults
{
public:
    virtual ~DynamicLagResults() = default;

    /// Writes the display values: "lag" and "dynamic_u_time_shift" in hours of a 24-hour
    /// period, attenuations as fractions, "advanced" replaced by a new map (arguments in
    /// hours, κ in kJ/m²K; the z entries only with four sub-results). Other keys stay.
    /// Without any sub-result "lag" and "attenuation" are 0.0.
    void toParameterMap(parameter_map_t& map) const;

    double dynamic_u_modulus = 0.0;     ///< W/m²K
    double dynamic_u_time_shift = 0.0;  ///< s
    double dynamic_u_attenuation = 0.0; ///< decrement factor
    double y_11_modulus = 0.0;          ///< W/m²K
    double y_11_argument = 0.0;         ///< rad
    double y_22_modulus = 0.0;
    double y_22_argument = 0.0;
    double k_1 = 0.0; ///< J/m²K
    double k_2 = 0.0;
    double period_length = 0.0;
    /// False when the periodic runs stopped before their periodic state: the figures are
    /// those of the last period run, not settled.
    bool settled = true;
    std::vector<DynamicLagSubResults> sub_results;

    /// What the figures' window and report say beside them: empty when settled.
    std::wstring note() const;
};

/// The read-only descriptors of toParameterMap's values; built once, on the first call.
const ParameterVector& dynamicLagResultDescriptor();

} // namespace heat_conduction_2d
} // namespace ky
