#pragma once
// The values a script gives one analysis sub-map of a boundary map (see
// BoundaryParameters.h), checked by the rule the boundary page's fields follow: a number of a
// numeric key is a finite number kept inside its descriptor's range; a monthly table is twelve
// finite numbers, stored as the list of floats (temperatures, humidities, flow rates) or ints
// (heating months) that the boundary solver reads; a kind of value ("..._type") is a text.
// Keys the descriptors do not name (climatic indexes, curves, "base") pass as given.

#include "core/ParameterMap.h"

#include <string>

namespace ky
{
namespace heat_conduction_2d
{

struct BoundaryValueRefusal
{
    enum Kind
    {
        none,
        wrongType, ///< not a number (a text, a list, a bool) where one is needed, or the reverse
        notFinite, ///< NaN or an infinity
        badTable,  ///< a monthly table that is not a list of twelve numbers
    };
    Kind kind = none;
    std::string key;        ///< the refused entry
    bool wantsText = false; ///< the entry is a kind of value, held as a text
};

/// `checked` = `given` with every known entry in its stored form and range. On a refusal
/// `checked` is left untouched.
BoundaryValueRefusal checkBoundaryValues(const parameter_map_t& given, parameter_map_t& checked);

} // namespace heat_conduction_2d
} // namespace ky
