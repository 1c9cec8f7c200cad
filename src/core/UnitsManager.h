#pragma once
// Conversion of held SI values into the shown unit system ("SI" or "US").
// Shown value = held value x factor + offset. Used on the GUI thread only.

#include <map>
#include <string>
#include <utility>

namespace ky
{

class UnitsManager
{
public:
    typedef std::map<std::wstring, std::pair<std::wstring, double>> conversions_t;
    typedef std::map<std::wstring, double> offsets_t;

    UnitsManager() = default;

    /// Selects a system by name. An unknown name is kept as the current system but
    /// converts nothing.
    void setUnitSystem(const std::wstring& systemName);

    /// The name a value of `unit` is shown under; `unit` itself when not listed.
    const std::wstring& getUnitName(const std::wstring& unit) const;
    /// 1 when the unit is not listed.
    double getFactor(const std::wstring& unit) const;
    /// 0 when the unit has no offset.
    double getOffset(const std::wstring& unit) const;
    /// The shown value. Factor and offset are rounded to float first, the product is
    /// formed in double, the offset added, and the sum rounded to float.
    float convert(float value, const std::wstring& unit) const;
    /// The shown value, value x factor + offset, in double throughout.
    double convert(double value, const std::wstring& unit) const;
    /// The held value of a shown one: (value - offset) / factor, in single precision.
    /// The value itself when the unit is not listed.
    float convertBack(float value, const std::wstring& unit) const;
    /// As the float form, in double throughout, so that no digits are lost.
    double convertBack(double value, const std::wstring& unit) const;

    const std::wstring& currentSystemName() const { return currentSystem; }

    /// The built-in systems by name.
    static const std::map<std::wstring, std::pair<conversions_t, offsets_t>>& unitSystems();

private:
    std::wstring currentSystem;
    conversions_t conversions;
    offsets_t offsets;
};

} // namespace ky
