/*
 * Turns a loosely typed value into a number that fits a descriptor, or says why it cannot.
 * checkDescriptorNumber rejects wrong types first, then NaN and infinities, and leaves the limits
 * to clampToDescriptor.
 */
#include "core/DescriptorNumber.h"

#include "core/ParameterMap.h"

#include <cmath>

namespace ky
{

namespace
{
// A bool converts to a number but is no number a script or a file means.
bool heldNumber(const boost::any& value, double& out)
{
    return value.type() != typeid(bool) && anyToDouble(value, out);
}
} // namespace

double clampToDescriptor(const ParamDescriptor& descriptor, double number)
{
    // A limit that is missing or not finite does not bind. The maximum is applied last and so wins
    // over a larger minimum.
    double min = 0, max = 0;
    if (getDoubleParameter("min", descriptor, min) && std::isfinite(min) && number < min)
        number = min;
    if (getDoubleParameter("max", descriptor, max) && std::isfinite(max) && number > max)
        number = max;
    // -0 compares equal to 0 and would print as "-0.00".
    return number == 0 ? 0.0 : number;
}

DescriptorNumber checkDescriptorNumber(const ParamDescriptor& descriptor, const boost::any& value,
                                       double& number)
{
    double given = 0;
    if (!heldNumber(value, given))
        return DescriptorNumber::wrongType;
    if (!std::isfinite(given))
        return DescriptorNumber::notFinite;
    const double held = clampToDescriptor(descriptor, given);
    // With limits 0 and 10, a given 12 yields 10 and clamped. A given -0 yields +0 but still
    // counts as inRange, because the two compare equal.
    number = held;
    return held == given ? DescriptorNumber::inRange : DescriptorNumber::clamped;
}

const ParamDescriptor* findBoundDescriptor(const ParameterVector& list, const std::string& key)
{
    // The result points into the list, so it is valid only while the list's elements stay in
    // place.
    for (const ParamDescriptor& descriptor : list)
        if (getParameterString("bind", descriptor) == key)
            return &descriptor;
    return nullptr;
}

bool isNumericDescriptor(const ParamDescriptor& descriptor)
{
    const std::string type = getParameterString("type", descriptor);
    return type == "double" || type == "float" || type == "int";
}

} // namespace ky
