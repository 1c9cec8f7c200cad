#pragma once
// Building-physics helpers of the boundary solver, the curve editors and the Glaser analysis:
// the months of the year, the saturation vapour pressure of EN ISO 13788 and its inverse, the
// altitude correction of climatic temperatures and the internal humidity classes.
//
// Temperatures in °C, pressures in Pa, times in seconds of a 365-day year from 0 at the start
// of January.

#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// Appends the 13 month boundaries: the start of each month (January first) and the end of the
/// year, for months of 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 days.
void monthBoundaryTimes(std::vector<double>& times);

/// Appends the 12 translated month names, January first.
void monthNames(std::vector<std::wstring>& names);

/// Saturation vapour pressure over water (T >= 0) or ice (T < 0), Pa.
double saturationPressure(double temperature);

/// The temperature whose saturation pressure is `pressure` (the inverse of saturationPressure).
/// Precondition: pressure > 0 (0 gives NaN, as the logarithm does).
double dewPointTemperature(double pressure);

/// Lapse factor of a climatic zone, °C per metre: zone 0 1/178, 1 1/200, 2 1/147, 3 1/174,
/// 4 1/192, 5 0. Throws std::out_of_range for a zone outside 0 to 5.
double altitudeLapseFactor(int zone);

/// `altitudeDifference` (m) times the lapse factor of the zone. Throws std::out_of_range for a
/// zone outside 0 to 5.
double altitudeTemperatureCorrection(double altitudeDifference, int zone);

/// True for the five internal humidity classes: "storages", "stores_offices",
/// "low_populated_houses", "highly_populated_houses", "special_buildings".
bool isInternalHumidityClass(const std::string& name);

/// Excess of internal over external vapour density (kg/m³) and vapour pressure (Pa) of an
/// internal humidity class at the external temperature `externalTemperature`: the class values
/// below 0 °C, falling linearly to 0 at 20 °C, 0 above. Throws std::runtime_error with the
/// translated "Unknown humidity type" for any other name.
void internalHumidityClass(const std::string& name, double externalTemperature, double& deltaV,
                           double& deltaP);

} // namespace heat_conduction_2d
} // namespace ky
