/*
 * Turns held values into shown ones and back by looking up a unit's name, factor and offset.
 * setUnitSystem copies one built-in system's tables into the object, and the getters and
 * conversions read those copies. Until a known system is selected the tables are empty, so values
 * and unit names pass through unchanged.
 */
#include "core/UnitsManager.h"

namespace ky
{

const std::map<std::wstring, std::pair<UnitsManager::conversions_t, UnitsManager::offsets_t>>&
UnitsManager::unitSystems()
{
    // The key is the unit a caller asks for, not the scale of the held number: lengths are held in
    // metres under every length key. So 0.25 under "cm" shows as 25 cm in SI and as 9.84252 in. in
    // US.
    static const std::map<std::wstring, std::pair<conversions_t, offsets_t>> systems = {
        {L"SI",
         {{
              {L"dm", {L"dm", 10.0}},
              {L"cm", {L"cm", 100.0}},
              {L"mm", {L"mm", 1000.0}},
              {L"%", {L"%", 100.0}},
              {L"g/m\u00B2", {L"g/m\u00B2", 1000.0}},
          },
          {}}},
        {L"US",
         {{
              {L"m", {L"ft", 3.28084}},
              {L"dm", {L"ft", 3.28084}},
              {L"cm", {L"in.", 39.37008}},
              {L"mm", {L"in.", 39.37008}},
              {L"%", {L"%", 100.0}},
              {L"\u00B0C", {L"F", 1.8}},
              {L"W/mK", {L"Btu/(h*ft*F)", 0.577789317}},
              {L"W/m\u00B2K", {L"Btu/(h*ft\u00B2*F)", 0.176228083653}},
              {L"m\u00B2K/W", {L"(h*ft\u00B2*F)/Btu", 5.674464476}},
              {L"W/m\u00B2", {L"Btu/(h*ft\u00B2)", 0.3172085646}},
              {L"kg/m\u00B3", {L"lb/ft\u00B3", 0.06242797}},
              {L"kg/ms", {L"lb/ft*s", 0.6719708}},
              {L"J/kgK", {L"Btu/lb*F", 0.0002390057}},
              // Held in kg/m²: shown as g/m² like SI, since an unconverted value
              // labelled "g/m²" would read a thousand times too small.
              {L"g/m\u00B2", {L"g/m\u00B2", 1000.0}},
          },
          {{L"\u00B0C", 32.0}}}},
    };
    return systems;
}

void UnitsManager::setUnitSystem(const std::wstring& systemName)
{
    currentSystem = systemName;
    // Clearing before the lookup is what makes an unknown name convert nothing instead of keeping
    // the former system's tables.
    conversions.clear();
    offsets.clear();
    auto it = unitSystems().find(systemName);
    if (it != unitSystems().end())
    {
        conversions = it->second.first;
        offsets = it->second.second;
    }
}

// The result refers either to the argument itself or to an entry of the current table, so it must
// not outlive the argument or the next setUnitSystem.
const std::wstring& UnitsManager::getUnitName(const std::wstring& unit) const
{
    auto it = conversions.find(unit);
    return it == conversions.end() ? unit : it->second.first;
}

double UnitsManager::getFactor(const std::wstring& unit) const
{
    auto it = conversions.find(unit);
    return it == conversions.end() ? 1.0 : it->second.second;
}

double UnitsManager::getOffset(const std::wstring& unit) const
{
    auto it = offsets.find(unit);
    return it == offsets.end() ? 0.0 : it->second;
}

float UnitsManager::convert(float value, const std::wstring& unit) const
{
    const float factor = static_cast<float>(getFactor(unit));
    const float offset = static_cast<float>(getOffset(unit));
    return static_cast<float>(double(factor) * double(value) + double(offset));
}

double UnitsManager::convert(double value, const std::wstring& unit) const
{
    // The offset is in the shown unit and is added last: 20 °C in US gives 20 x 1.8 + 32 = 68 F.
    return value * getFactor(unit) + getOffset(unit);
}

float UnitsManager::convertBack(float value, const std::wstring& unit) const
{
    const float factor = static_cast<float>(getFactor(unit));
    const float offset = static_cast<float>(getOffset(unit));
    return (value - offset) / factor;
}

double UnitsManager::convertBack(double value, const std::wstring& unit) const
{
    // Undoes convert in reverse order, 68 F giving (68 - 32) / 1.8 = 20 °C. The division needs a
    // nonzero factor, which each table entry and the default of 1 provide.
    return (value - getOffset(unit)) / getFactor(unit);
}

} // namespace ky
