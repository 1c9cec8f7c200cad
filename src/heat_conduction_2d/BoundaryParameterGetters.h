#pragma once
// Typed getters of the boundary solver's tables: monthly lists and curves held in boundary maps.
// Each copies a value held exactly as the stated type and returns true; it returns false, and
// leaves the output unchanged, when the key is absent or holds another type.

#include "core/InterpolationCurveBuilder.h"
#include "core/ParameterMap.h"

#include <string>
#include <vector>

namespace ky
{

bool getIntVectorParameter(const char* key, const parameter_map_t& map, std::vector<int>& out);
bool getIntVectorParameter(const std::string& key, const parameter_map_t& map,
                           std::vector<int>& out);

bool getFloatVectorParameter(const char* key, const parameter_map_t& map, std::vector<float>& out);
bool getFloatVectorParameter(const std::string& key, const parameter_map_t& map,
                             std::vector<float>& out);

/// Copies the keys and settings of a held builder; the caller builds the curve.
bool getCurveParameter(const char* key, const parameter_map_t& map,
                       numeric::InterpolationCurveBuilder<double>& out);
bool getCurveParameter(const std::string& key, const parameter_map_t& map,
                       numeric::InterpolationCurveBuilder<double>& out);

} // namespace ky
