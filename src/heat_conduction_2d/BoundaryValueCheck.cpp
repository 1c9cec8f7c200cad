/*
 * Checks the parameter map of a boundary against one list of descriptors, in two ways.
 * `checkBoundaryValues` takes new values, refuses at the first bad entry and hands out a converted
 * copy only when all entries pass. `holdBoundaryValues` takes a map that is already in use, moves
 * its float and double numbers into range in place and reports each move. Both find the descriptor
 * of an entry by its key in the list that `boundaryPageDescriptor` builds on first use, and tables
 * borrow the range of another entry in that list.
 */
#include "heat_conduction_2d/BoundaryValueCheck.h"

#include "core/DescriptorNumber.h"
#include "core/DescriptorWalk.h"
#include "core/InterpolationCurveBuilder.h"
#include "core/Text.h"
#include "heat_conduction_2d/BoundaryDescriptorHelpers.h"
#include "heat_conduction_2d/BoundaryParameters.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

typedef BoundaryValueRefusal Refusal;
using detail::DescriptorChoices;

// The page's further keys carry no label: no editor lays this list out.
ParamDescriptor entry(const std::string& bind, const char* type)
{
    ParamDescriptor d;
    d["bind"] = bind;
    // The conversion fixes the held type as std::string rather than a pointer to the literal.
    d["type"] = std::string(type);
    return d;
}

// Choices by key alone: only checked, never shown.
DescriptorChoices keysOnly(std::initializer_list<const char*> keys)
{
    // The second half of each pair is the key that `checkEntry` compares; the label in the first
    // half stays empty.
    DescriptorChoices choices;
    for (const char* key : keys)
        choices.emplace_back(std::wstring(), std::string(key));
    return choices;
}

// The bounds are held as double even for an "int" entry, and `checkEntry` reads them back that way
// for a refusal.
ParamDescriptor numberEntry(const std::string& bind, const char* type, double min, double max)
{
    ParamDescriptor d = entry(bind, type);
    d["min"] = min;
    d["max"] = max;
    return d;
}

// `elementBind` names the entry whose range holds for each element. A `whole` table leaves it
// empty, because `tableRange` then uses a fixed range of 0 to 1.
ParamDescriptor tableEntry(const std::string& bind, const char* elementBind, bool whole)
{
    ParamDescriptor d = entry(bind, "table");
    d["element_bind"] = std::string(elementBind);
    d["whole"] = whole;
    return d;
}

// Runs while the static list in `boundaryPageDescriptor` is being initialised, so it must not call
// that function or anything that does, such as `tableRange`.
ParameterVector buildPageDescriptor()
{
    ParameterVector list = boundaryParametersDescriptor();
    // The page offers a curve over time for these kinds beside the descriptor's choices.
    for (ParamDescriptor& d : list)
    {
        const std::string bind = getParameterString("bind", d);
        if (bind != "air_temperature_type" && bind != "temperature_type" && bind != "humidity_type")
            continue;
        // The choices are taken out as a copy, extended and stored back, so the assignment at the
        // end is what makes the new choice count.
        DescriptorChoices choices;
        getParameter("choices", d, choices);
        choices.emplace_back(std::wstring(), std::string("curve"));
        d["choices"] = choices;
    }
    ParamDescriptor base = entry("base", "choice");
    base["choices"] = keysOnly({"none", "flows", "dew", "mold"});
    list.push_back(base);
    list.push_back(numberEntry("base_boundary_id", "int", -1, 1e9));
    ParamDescriptor flowRateType = entry("flow_rate_type", "choice");
    flowRateType["choices"] = keysOnly({"fixed", "per_month", "curve"});
    list.push_back(flowRateType);
    ParamDescriptor resistanceType = entry("surface_resistance_type", "choice");
    resistanceType["choices"] = keysOnly({"fixed"});
    list.push_back(resistanceType);
    // W/m²: a megawatt per square metre lies far beyond what any construction meets.
    list.push_back(numberEntry("flow_rate", "double", -1e6, 1e6));
    // Only the held type of such an entry is checked; `checkEntry` does not look inside the map.
    list.push_back(entry("surface_resistance_computation", "parameter_map"));
    // The flow rate has no climate keys, so it joins only the second loop below. For "humidity"
    // this adds "humidity_climatic_country" and its three companions.
    for (const char* prefix : {"air_temperature", "temperature", "humidity"})
    {
        const std::string p(prefix);
        list.push_back(numberEntry(p + "_climatic_country", "int", 0, 1e9));
        list.push_back(numberEntry(p + "_climatic_city", "int", 0, 1e9));
        list.push_back(numberEntry(p + "_climatic_town", "int", -1, 1e9));
        list.push_back(entry(p + "_climatic_altitude", "float"));
    }
    list.push_back(tableEntry("air_temperature_houses", "", true));
    list.push_back(tableEntry("temperature_houses", "", true));
    for (const char* prefix : {"air_temperature", "temperature", "humidity", "flow_rate"})
    {
        const std::string p(prefix);
        // The prefix doubles as the element's key: "flow_rate_per_month" takes its range, -1e6 to
        // 1e6, from "flow_rate". Renaming the plain key without the prefix would leave the table
        // without bounds.
        list.push_back(tableEntry(p + "_per_month", prefix, false));
        list.push_back(entry(p + "_curve", "curve"));
    }
    return list;
}

// The numbers of a table as the script or a file held them.
bool tableNumbers(const boost::any& value, std::vector<boost::any>& out)
{
    // Each number is wrapped again in its own type, so `checkNumber` judges an int as an int and a
    // float as a float. For any other content `out` is left alone.
    if (const auto* list = boost::any_cast<std::vector<boost::any>>(&value))
        out = *list;
    else if (const auto* floats = boost::any_cast<std::vector<float>>(&value))
        out.assign(floats->begin(), floats->end());
    else if (const auto* doubles = boost::any_cast<std::vector<double>>(&value))
        out.assign(doubles->begin(), doubles->end());
    else if (const auto* ints = boost::any_cast<std::vector<int>>(&value))
        out.assign(ints->begin(), ints->end());
    else
        return false;
    return true;
}

// A float keeps to what a float holds.
const double largestFloat = 3.0e38;

// One number against its descriptor: none, or why it is refused; `number` the value held.
Refusal::Kind checkNumber(const ParamDescriptor& descriptor, const boost::any& value, bool isFloat,
                          BoundaryValueRule rule, Refusal::Kind wrongType, double& number)
{
    // `wrongType` is the caller's answer for a value that is no number: a table passes `badTable`,
    // since there one wrong element spoils the whole entry.
    switch (checkDescriptorNumber(descriptor, value, number))
    {
    case DescriptorNumber::wrongType:
        return wrongType;
    case DescriptorNumber::notFinite:
        return Refusal::notFinite;
    case DescriptorNumber::clamped:
        // Only the strict rule refuses here. Otherwise the number goes on as
        // `checkDescriptorNumber` left it, but still has to pass the float limit below.
        if (rule == BoundaryValueRule::strict)
            return Refusal::outOfRange;
        break;
    default:
        break;
    }
    // 1e39 is finite as a double but not as a float, so it is refused for float entries and
    // accepted for double ones. The negated comparison also catches NaN, for which every
    // comparison is false.
    if (isFloat && !(std::fabs(number) <= largestFloat))
        return Refusal::notFinite;
    return Refusal::none;
}

// The descriptor whose range each element of a table keeps.
const ParamDescriptor& tableRange(const ParamDescriptor& table)
{
    // Static, like `unbounded` below, because the function returns a reference that has to outlive
    // the call.
    static const ParamDescriptor months = numberEntry("", "int", 0, 1);
    static const ParamDescriptor unbounded;
    if (boolParameter("whole", table))
        return months;
    const ParamDescriptor* range =
        findBoundDescriptor(boundaryPageDescriptor(), getParameterString("element_bind", table));
    // The pointer leads into the static page list, so the reference stays valid. A table whose
    // element key is not in the list gets an empty descriptor.
    return range ? *range : unbounded;
}

// `checkEntry` passes the same object as `value` and `stored`. The numbers are therefore copied
// out first, and `stored` is written only after all elements have passed, which leaves a refused
// table as it was.
Refusal::Kind checkTable(const ParamDescriptor& descriptor, const boost::any& value,
                         BoundaryValueRule rule, boost::any& stored)
{
    const bool whole = boolParameter("whole", descriptor);
    const ParamDescriptor& range = tableRange(descriptor);
    std::vector<boost::any> numbers;
    // One number for each month; a shorter, longer or empty list is refused before its elements
    // are looked at.
    if (!tableNumbers(value, numbers) || numbers.size() != 12)
        return Refusal::badTable;
    std::vector<float> floats;
    std::vector<int> ints;
    for (const boost::any& element : numbers)
    {
        double number = 0;
        // The float limit applies to tables that are not `whole`, as only those end up as floats.
        const Refusal::Kind kind =
            checkNumber(range, element, !whole, rule, Refusal::badTable, number);
        if (kind != Refusal::none)
            return kind;
        floats.push_back(static_cast<float>(number));
        ints.push_back(number != 0 ? 1 : 0);
    }
    // The stored type depends on the descriptor, not on what came in: twelve doubles of 20.5
    // become floats, while a `whole` table becomes ints of 0 and 1.
    stored = whole ? boost::any(ints) : boost::any(floats);
    return Refusal::none;
}

// One entry against its descriptor; `value` becomes its stored form.
Refusal checkEntry(const ParamDescriptor& descriptor, const std::string& key, boost::any& value,
                   BoundaryValueRule rule)
{
    // The descriptor's type picks the check. `value` is replaced only once its check has passed,
    // and an entry of a type not handled below goes through unchanged.
    Refusal refusal;
    refusal.key = key;
    const std::string type = getParameterString("type", descriptor);
    if (type == "table")
        refusal.kind = checkTable(descriptor, value, rule, value);
    else if (type == "choice")
    {
        refusal.wantsText = true;
        // Declared outside the test for wide text because `text` may point to it until the end of
        // the branch.
        std::string narrow;
        const std::string* text = boost::any_cast<std::string>(&value);
        if (const auto* wide = boost::any_cast<std::wstring>(&value))
        {
            toNarrow(*wide, narrow);
            text = &narrow;
        }
        if (!text)
            refusal.kind = Refusal::wrongType;
        else
        {
            // The comparison is exact, so case and blanks count. A descriptor without choices
            // refuses every text.
            std::vector<std::pair<std::wstring, std::string>> choices;
            getDescriptorChoices(descriptor, choices);
            bool offered = false;
            for (const auto& choice : choices)
                offered = offered || choice.second == *text;
            if (!offered)
                refusal.kind = Refusal::notAChoice;
            else
                value = *text;
        }
    }
    else if (type == "string")
    {
        // Free text is stored wide, the opposite of a choice, whose stored form is narrow.
        refusal.wantsText = true;
        if (const auto* narrow = boost::any_cast<std::string>(&value))
        {
            std::wstring wide;
            toWide(*narrow, wide);
            value = wide;
        }
        else if (value.type() != typeid(std::wstring))
            refusal.kind = Refusal::wrongType;
    }
    else if (type == "curve")
    {
        // The type has to match exactly; the keys of the curve are not examined here.
        if (value.type() != typeid(numeric::InterpolationCurveBuilder<double>))
            refusal.kind = Refusal::wrongType;
    }
    else if (type == "parameter_map")
    {
        if (value.type() != typeid(parameter_map_t))
            refusal.kind = Refusal::wrongType;
    }
    else if (isNumericDescriptor(descriptor))
    {
        double number = 0;
        refusal.kind =
            checkNumber(descriptor, value, type == "float", rule, Refusal::wrongType, number);
        if (refusal.kind == Refusal::none)
        {
            // Each key ends up with one type whatever numeric type was given, so an accepted
            // double for a "float" entry is stored as float.
            if (type == "int")
                value = static_cast<int>(number);
            else if (type == "float")
                value = static_cast<float>(number);
            else
                value = number;
        }
    }
    if (refusal.kind == Refusal::outOfRange)
    {
        // The bounds reported for a table are those of its elements, as the table's own descriptor
        // has none. For other kinds of refusal min and max keep their defaults.
        const ParamDescriptor& range = type == "table" ? tableRange(descriptor) : descriptor;
        getDoubleParameter("min", range, refusal.min);
        getDoubleParameter("max", range, refusal.max);
    }
    return refusal;
}

// A number stored in one of the types files hold, moved to `now` in that type.
bool storedNumber(const boost::any& value, double& out)
{
    // An int yields false, so `holdLevel` passes over it.
    if (const auto* d = boost::any_cast<double>(&value))
        out = *d;
    else if (const auto* f = boost::any_cast<float>(&value))
        out = *f;
    else
        return false;
    return true;
}

void storeInType(boost::any& value, double now)
{
    // Keeps a float a float. The other case is a double, as `storedNumber` accepts nothing else.
    if (value.type() == typeid(float))
        value = static_cast<float>(now);
    else
        value = now;
}

// One level of a boundary map: false at the first entry that is not finite.
bool holdLevel(parameter_map_t& level, const std::string& kind,
               std::vector<HeldBoundaryValue>& held, std::string& notFinite, bool apply)
{
    for (auto& entry : level)
    {
        // The name reported to the caller: "humidity" at the top level, "mold humidity" inside the
        // map of that kind.
        const std::string named = kind.empty() ? entry.first : kind + " " + entry.first;
        const ParamDescriptor* descriptor =
            findBoundDescriptor(boundaryPageDescriptor(), entry.first);
        // Keys the page does not know stay untouched and are not tested for being finite.
        if (!descriptor)
            continue;
        if (getParameterString("type", *descriptor) == "table")
        {
            const ParamDescriptor& range = tableRange(*descriptor);
            auto* floats = boost::any_cast<std::vector<float>>(&entry.second);
            auto* doubles = boost::any_cast<std::vector<double>>(&entry.second);
            // A table held in any other form counts as empty here and is passed over. Unlike in
            // `checkTable`, its length does not matter.
            const std::size_t n = floats ? floats->size() : doubles ? doubles->size() : 0;
            for (std::size_t i = 0; i < n; ++i)
            {
                const double stored = floats ? (*floats)[i] : (*doubles)[i];
                if (!std::isfinite(stored))
                {
                    notFinite = named;
                    return false;
                }
                const double now = clampToDescriptor(range, stored);
                // Without `apply` the loop only looks for numbers that are not finite. Widening a
                // float to double is exact, so a number already in range compares equal and is not
                // reported.
                if (!apply || now == stored)
                    continue;
                // With a range up to 1e6, a third "flow_rate_per_month" element of 2e6 is reported
                // as "flow_rate_per_month[2]", from 2e6 to 1e6. The index counts from 0.
                held.push_back({kind, entry.first + "[" + std::to_string(i) + "]", stored, now});
                if (floats)
                    (*floats)[i] = static_cast<float>(now);
                else
                    (*doubles)[i] = now;
            }
            continue;
        }
        double stored = 0;
        // The order matters: `stored` is filled by the second test, and whatever fails either test
        // is skipped before `stored` is used.
        if (!isNumericDescriptor(*descriptor) || !storedNumber(entry.second, stored))
            continue;
        if (!std::isfinite(stored))
        {
            notFinite = named;
            return false;
        }
        const double now = clampToDescriptor(*descriptor, stored);
        if (!apply || now == stored)
            continue;
        held.push_back({kind, entry.first, stored, now});
        storeInType(entry.second, now);
    }
    return true;
}

} // namespace

const ParameterVector& boundaryPageDescriptor()
{
    // Built once, on the first call, and constant from then on, so pointers and references to its
    // entries can be kept.
    static const ParameterVector list = buildPageDescriptor();
    return list;
}

BoundaryValueRefusal checkBoundaryValues(const parameter_map_t& given, parameter_map_t& checked,
                                         BoundaryValueRule rule)
{
    // All conversions happen in this copy. `checked` is touched only by the swap at the end, so a
    // refusal leaves it as it was, and one map may serve as both arguments.
    parameter_map_t result = given;
    for (auto& item : result)
    {
        const ParamDescriptor* descriptor =
            findBoundDescriptor(boundaryPageDescriptor(), item.first);
        if (!descriptor)
        {
            // The lenient rule keeps an unknown entry just as it was given; the strict one ends
            // the check there.
            if (rule == BoundaryValueRule::clampToRange)
                continue;
            Refusal refusal;
            refusal.key = item.first;
            refusal.kind = Refusal::unknownKey;
            return refusal;
        }
        const Refusal refusal = checkEntry(*descriptor, item.first, item.second, rule);
        if (refusal.kind != Refusal::none)
            return refusal;
    }
    checked.swap(result);
    // A default refusal has the kind `none`, which means success. An empty map gets here as well,
    // with an empty result.
    return Refusal();
}

bool holdBoundaryValues(parameter_map_t& boundary, std::vector<HeldBoundaryValue>& held,
                        std::string& notFinite)
{
    // Checked whole before anything changes, so that a refused boundary stays as it was.
    for (const bool apply : {false, true})
    {
        if (!holdLevel(boundary, std::string(), held, notFinite, apply))
            return false;
        for (const char* kind : {"flows", "dew", "mold"})
        {
            const auto found = boundary.find(kind);
            // The pointer leads into the boundary itself, so the numbers change in place. A kind
            // that is absent or does not hold a map is skipped, and maps nested deeper are not
            // visited.
            auto* sub = found == boundary.end() ? nullptr
                                                : boost::any_cast<parameter_map_t>(&found->second);
            if (sub && !holdLevel(*sub, kind, held, notFinite, apply))
                return false;
        }
    }
    return true;
}

} // namespace heat_conduction_2d
} // namespace ky
