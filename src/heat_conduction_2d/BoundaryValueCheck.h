#pragma once
// The values given to one analysis sub-map of a boundary map (see BoundaryParameters.h),
// checked by the rule the boundary page's fields follow: a number of a numeric key is a finite
// number kept inside its descriptor's range; a monthly table is twelve finite numbers, each
// inside the range of the value it tabulates, stored as the list of floats (temperatures,
// humidities, flow rates) or ints (heating months) that the boundary solver reads; a kind of
// value ("..._type") is one of its choices.
//
// boundaryPageDescriptor names every key of a sub-map: the eleven of boundaryParametersDescriptor
// and the further keys the boundary page writes (the base, the flow rate, climatic locations,
// heating months, monthly tables, curves, the resistance dialog's inputs).

#include "core/DescriptorList.h"
#include "core/ParameterMap.h"

#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// The descriptors of every key of an analysis sub-map, one per key. Besides the types of
/// boundaryParametersDescriptor: "table" (twelve numbers; "element_bind" names the descriptor
/// whose range each keeps, "whole" true for heating months of 0 and 1), "curve" (a curve
/// builder) and "parameter_map". The kinds also take "curve", which the page offers beside
/// the descriptor's choices. Built once, like the other boundary lists.
const ParameterVector& boundaryPageDescriptor();

struct BoundaryValueRefusal
{
    enum Kind
    {
        none,
        wrongType,  ///< not a number (a text, a list, a bool) where one is needed, or the reverse
        notFinite,  ///< NaN or an infinity
        badTable,   ///< a monthly table that is not a list of twelve numbers
        notAChoice, ///< a kind of value that is none of its choices
        unknownKey, ///< a key no descriptor of the page names (strict only)
        outOfRange, ///< a finite number beyond its range (strict only)
    };
    Kind kind = none;
    std::string key;         ///< the refused entry
    bool wantsText = false;  ///< the entry is a kind of value or a name, held as a text
    double min = 0, max = 0; ///< the range, for outOfRange
};

/// How values beyond the rule are met. `clampToRange`: a finite number beyond its range is held
/// to it, as a field holds it, and a key no descriptor names passes as given. `strict`: both
/// are refused, as a script's call is.
enum class BoundaryValueRule
{
    clampToRange,
    strict,
};

/// `checked` = `given` with every known entry in its stored form and range. On a refusal
/// `checked` is left untouched.
BoundaryValueRefusal checkBoundaryValues(const parameter_map_t& given, parameter_map_t& checked,
                                         BoundaryValueRule rule = BoundaryValueRule::clampToRange);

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
