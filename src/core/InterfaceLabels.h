#pragma once
// Fixed labels of the interface: the unit labels of the section-line charts and the component
// labels of the vector value editors. Unit symbols are the same in every language.

#include <string>
#include <vector>

namespace ky
{

/// "kg/m²"
const std::wstring& unitLabelKgPerM2();
/// "kg/m³"
const std::wstring& unitLabelKgPerM3();
/// "°C"
const std::wstring& unitLabelCelsius();
/// "W/m²"
const std::wstring& unitLabelWattPerM2();

/// "X", "Y", "Z", "W", in this order.
const std::vector<std::wstring>& vectorComponentLabels();
/// The label of component `index`: its entry of vectorComponentLabels, "-" beyond the fourth.
const std::wstring& vectorComponentLabel(std::size_t index);

} // namespace ky
