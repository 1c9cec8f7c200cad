#pragma once
// The one rule for a number given to a numeric descriptor ("double", "float" or "int"), whoever
// gives it: a field, a dialog or a script. The value must be a held number (a bool, a text or a
// list is not one) and finite; a finite number is held inside the descriptor's "min" and "max",
// as every numeric field clamps on commit. A clamped zero is +0, so that "-0" never shows.

#include "core/DescriptorList.h"

#include <boost/any.hpp>

#include <string>

namespace ky
{

enum class DescriptorNumber
{
    inRange,   ///< taken as given
    clamped,   ///< finite, moved to "min" or "max"
    wrongType, ///< not a number of any numeric type
    notFinite, ///< NaN or an infinity
};

/// `number` = the value as the descriptor holds it (clamped); untouched unless the result is
/// inRange or clamped.
DescriptorNumber checkDescriptorNumber(const ParamDescriptor& descriptor, const boost::any& value,
                                       double& number);

/// A finite number held inside "min" and "max" where present; a zero result is +0.
double clampToDescriptor(const ParamDescriptor& descriptor, double number);

/// The first descriptor of `list` whose "bind" is `key`; null when none.
const ParamDescriptor* findBoundDescriptor(const ParameterVector& list, const std::string& key);

/// True when the descriptor's "type" is "double", "float" or "int".
bool isNumericDescriptor(const ParamDescriptor& descriptor);

} // namespace ky
