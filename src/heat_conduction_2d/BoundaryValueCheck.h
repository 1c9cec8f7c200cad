#pragma once
// The values a script gives one analysis sub-map of a boundary map (see
// BoundaryParameters.h), checked by the rule the boundary page's fields follow: a number of a
// numeric key is a finite number kept inside its descriptor's range; a monthly table is twelve
// finite numbers, stored as the list of floats (temperatures, humidities, flow rates) or ints
// (heating months) that the boundary solver reads; a kind of value ("..._type") is a text.
// Keys the descriptors do not name (climatic indexes, curves, "base") pass as given.

#include "core/ParameterMap.h"

#include <string>
#include <vector>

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

/// A stored number of a boundary map that a file held outside its range, and the number it
/// holds now. `kind` is "flows", "dew", "mold", or empty for the top level; a table element
/// names its month after the key ("air_temperature_per_month[3]").
struct HeldBoundaryValue
{
    std::string kind;
    std::string key;
    double stored = 0;
    double now = 0;
};

/// The rule of a boundary read from a file: every number and table element the descriptors
/// name, at the top level and in "flows", "dew" and "mold", held inside its range in the type
/// it was stored as (appending each change to `held`). False, with `boundary` unchanged and
/// `notFinite` naming the entry ("flows air_temperature"), when one is NaN or infinite.
/// Entries of another type than a number pass as they are.
bool holdBoundaryValues(parameter_map_t& boundary, std::vector<HeldBoundaryValue>& held,
                        std::string& notFinite);

} // namespace heat_conduction_2d
} // namespace ky
