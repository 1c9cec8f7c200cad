#include "heat_conduction_2d/BoundaryValueCheck.h"

#include "core/DescriptorNumber.h"
#include "heat_conduction_2d/BoundaryParameters.h"

#include <cmath>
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

// The keys of the page's own fields that the descriptors leave out.
ParamDescriptor flowRateDescriptor()
{
    ParamDescriptor d;
    d["bind"] = std::string("flow_rate");
    d["type"] = std::string("double");
    return d;
}

const ParamDescriptor* descriptorOf(const std::string& key)
{
    static const ParamDescriptor flowRate = flowRateDescriptor();
    if (key == "flow_rate")
        return &flowRate;
    return findBoundDescriptor(boundaryParametersDescriptor(), key);
}

// The numbers of a table as the script or a file held them.
bool tableNumbers(const boost::any& value, std::vector<boost::any>& out)
{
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

Refusal::Kind checkTable(const boost::any& value, bool whole, const ParamDescriptor* range,
                         boost::any& stored)
{
    std::vector<boost::any> numbers;
    if (!tableNumbers(value, numbers) || numbers.size() != 12)
        return Refusal::badTable;
    std::vector<float> floats;
    std::vector<int> ints;
    static const ParamDescriptor unbounded;
    for (const boost::any& entry : numbers)
    {
        double number = 0;
        switch (checkDescriptorNumber(range ? *range : unbounded, entry, number))
        {
        case DescriptorNumber::wrongType:
            return Refusal::badTable;
        case DescriptorNumber::notFinite:
            return Refusal::notFinite;
        default:
            break;
        }
        // A float table keeps to what a float holds.
        if (!whole && !(std::fabs(number) <= 3.0e38))
            return Refusal::notFinite;
        floats.push_back(static_cast<float>(number));
        ints.push_back(number != 0 ? 1 : 0);
    }
    stored = whole ? boost::any(ints) : boost::any(floats);
    return Refusal::none;
}

// The descriptor whose range a monthly table of `key` keeps to; `found` false when the key is
// no table.
const ParamDescriptor* tableRange(const std::string& key, bool& found, bool& whole)
{
    static const char* const prefixes[] = {"air_temperature", "temperature", "humidity",
                                           "flow_rate"};
    found = false;
    whole = false;
    for (const char* prefix : prefixes)
    {
        const std::string p(prefix);
        if (key == p + "_per_month")
        {
            found = true;
            return descriptorOf(p);
        }
        if (key == p + "_houses" && p != "humidity" && p != "flow_rate")
        {
            found = true;
            whole = true;
            return nullptr;
        }
    }
    return nullptr;
}

// A number stored in one of the types files hold, moved to `now` in that type.
bool storedNumber(const boost::any& value, double& out)
{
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
    if (value.type() == typeid(float))
        value = static_cast<float>(now);
    else
        value = now;
}

// One level of a boundary map: false at the first entry that is not finite.
bool holdLevel(parameter_map_t& level, const std::string& kind,
               std::vector<HeldBoundaryValue>& held, std::string& notFinite, bool apply)
{
    static const ParamDescriptor unbounded;
    for (auto& entry : level)
    {
        const std::string named = kind.empty() ? entry.first : kind + " " + entry.first;
        bool table = false, whole = false;
        const ParamDescriptor* range = tableRange(entry.first, table, whole);
        if (table)
        {
            auto* floats = boost::any_cast<std::vector<float>>(&entry.second);
            auto* doubles = boost::any_cast<std::vector<double>>(&entry.second);
            const std::size_t n = floats ? floats->size() : doubles ? doubles->size() : 0;
            for (std::size_t i = 0; i < n; ++i)
            {
                const double stored = floats ? (*floats)[i] : (*doubles)[i];
                if (!std::isfinite(stored))
                {
                    notFinite = named;
                    return false;
                }
                const double now = clampToDescriptor(range ? *range : unbounded, stored);
                if (!apply || now == stored)
                    continue;
                held.push_back({kind, entry.first + "[" + std::to_string(i) + "]", stored, now});
                if (floats)
                    (*floats)[i] = static_cast<float>(now);
                else
                    (*doubles)[i] = now;
            }
            continue;
        }
        const ParamDescriptor* descriptor = descriptorOf(entry.first);
        double stored = 0;
        if (!descriptor || !isNumericDescriptor(*descriptor) || !storedNumber(entry.second, stored))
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
            auto* sub = found == boundary.end() ? nullptr
                                                : boost::any_cast<parameter_map_t>(&found->second);
            if (sub && !holdLevel(*sub, kind, held, notFinite, apply))
                return false;
        }
    }
    return true;
}

BoundaryValueRefusal checkBoundaryValues(const parameter_map_t& given, parameter_map_t& checked)
{
    parameter_map_t result = given;
    Refusal refusal;
    for (auto& entry : result)
    {
        refusal.key = entry.first;
        bool table = false, whole = false;
        const ParamDescriptor* range = tableRange(entry.first, table, whole);
        if (table)
        {
            refusal.kind = checkTable(entry.second, whole, range, entry.second);
            if (refusal.kind != Refusal::none)
                return refusal;
            continue;
        }
        const ParamDescriptor* descriptor = descriptorOf(entry.first);
        if (!descriptor)
            continue;
        if (getParameterString("type", *descriptor) == "choice")
        {
            std::string text;
            if (!getStringParameter(entry.first.c_str(), given, text))
            {
                refusal.kind = Refusal::wrongType;
                refusal.wantsText = true;
                return refusal;
            }
            continue;
        }
        if (!isNumericDescriptor(*descriptor))
            continue;
        double number = 0;
        switch (checkDescriptorNumber(*descriptor, entry.second, number))
        {
        case DescriptorNumber::wrongType:
            refusal.kind = Refusal::wrongType;
            return refusal;
        case DescriptorNumber::notFinite:
            refusal.kind = Refusal::notFinite;
            return refusal;
        default:
            entry.second = number;
        }
    }
    checked.swap(result);
    return Refusal();
}

} // namespace heat_conduction_2d
} // namespace ky
