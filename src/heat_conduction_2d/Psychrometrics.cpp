/*
 * Computes the humidity and climate figures of a building from short formulas and constant tables:
 * vapour pressure from temperature and back, month boundaries, altitude correction and indoor
 * humidity excess. No function changes shared state, so they can be called in any order. The
 * pressure formula and its inverse use the same reference pressure and coefficients, and a change
 * to one must be made in the other.
 */
#include "heat_conduction_2d/Psychrometrics.h"

#include "core/Text.h"
#include "core/Translate.h"

#include <cmath>
#include <stdexcept>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// Saturation pressure at 0 °C in Pa. Both exponentials are 1 there, so the water and ice branches
// meet at this value, and the inverse can choose its branch by it.
constexpr double referencePressure = 610.5;

// One row of the table: the excess of vapour density in kg/m³ and of vapour pressure in Pa. In
// each row deltaP is 135000 times deltaV.
struct HumidityClass
{
    const char* name;
    double deltaV;
    double deltaP;
};

// EN ISO 13788, internal humidity classes 1 to 5 at external temperatures at or below 0 °C.
constexpr HumidityClass humidityClasses[] = {{"storages", 0.001, 135},
                                             {"stores_offices", 0.003, 405},
                                             {"low_populated_houses", 0.0055, 742.5},
                                             {"highly_populated_houses", 0.0075, 1012.5},
                                             {"special_buildings", 0.0095, 1282.5}};

// Exact, case-sensitive search; the pointer aims into the constant table. Null means an unknown
// name, which one caller reports as false and the other turns into an exception.
const HumidityClass* findClass(const std::string& name)
{
    for (const HumidityClass& c : humidityClasses)
        if (name == c.name)
            return &c;
    return nullptr;
}

} // namespace

void monthBoundaryTimes(std::vector<double>& times)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    double t = 0;
    times.push_back(t);
    for (int d : days)
    {
        // Summed step by step: the values are whole seconds, so the sums are exact.
        t += d == 31 ? 2.6784e6 : (d == 28 ? 2.4192e6 : 2.592e6);
        // The first sum is 31 × 86400 = 2678400 s, the last 365 × 86400 = 31536000 s.
        times.push_back(t);
    }
}

void monthNames(std::vector<std::wstring>& names)
{
    static const char* const english[12] = {"January",   "February", "March",    "April",
                                            "May",       "June",     "July",     "August",
                                            "September", "October",  "November", "December"};
    for (const char* name : english)
        names.push_back(translate(name));
}

// At 20 °C the exponent is 17.269 × 20 / 257.3 = 1.342, which gives about 2337 Pa.
double saturationPressure(double temperature)
{
    if (temperature >= 0)
        return referencePressure * std::exp(17.269 * temperature / (237.3 + temperature));
    return referencePressure * std::exp(21.875 * temperature / (265.5 + temperature));
}

double dewPointTemperature(double pressure)
{
    // Solving l = a·T / (b + T) for T gives b·l / (a - l), with a and b from the matching branch
    // of saturationPressure. About 2337 Pa leads back to 20 °C.
    const double l = std::log(pressure / referencePressure);
    if (pressure >= referencePressure)
        return 237.3 * l / (17.269 - l);
    return 265.5 * l / (21.875 - l);
}

double altitudeLapseFactor(int zone)
{
    static const double factors[6] = {1.0 / 178, 1.0 / 200, 1.0 / 147, 1.0 / 174, 1.0 / 192, 0};
    if (zone < 0 || zone > 5)
        throw std::out_of_range("altitudeLapseFactor: climatic zone " + std::to_string(zone) +
                                " outside 0 to 5");
    return factors[zone];
}

double altitudeTemperatureCorrection(double altitudeDifference, int zone)
{
    // The result takes the sign of the difference: 356 m in zone 0 gives 2 °C, -356 m gives -2 °C.
    return altitudeDifference * altitudeLapseFactor(zone);
}

bool isInternalHumidityClass(const std::string& name)
{
    return findClass(name) != nullptr;
}

void internalHumidityClass(const std::string& name, double externalTemperature, double& deltaV,
                           double& deltaP)
{
    // Looked up first, so an unknown name throws before either output is written.
    const HumidityClass* c = findClass(name);
    if (!c)
    {
        std::string text;
        toNarrow(translate("Unknown humidity type"), text);
        throw std::runtime_error(text);
    }
    if (externalTemperature < 0)
    {
        deltaV = c->deltaV;
        deltaP = c->deltaP;
    }
    else if (externalTemperature <= 20)
    {
        // Runs from 1 at 0 °C to 0 at 20 °C, so the values join both neighbouring cases without a
        // jump. For "storages" at 5 °C it is 0.75, giving 0.00075 kg/m³ and 101.25 Pa.
        const double f = 1 - externalTemperature / 20;
        deltaV = c->deltaV * f;
        deltaP = c->deltaP * f;
    }
    else
    {
        deltaV = 0;
        deltaP = 0;
    }
}

} // namespace heat_conduction_2d
} // namespace ky
