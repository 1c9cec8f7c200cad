/*
 * Assembles the settings descriptors of the stage and hands them out by reference. One helper
 * fills the four keys that they all share, a builder puts them in order and adds the options of
 * the single choice, and the public function keeps the finished list for later calls.
 */
#include "geometry/algorithms/IncreasedResistanceParameters.h"

#include "core/DescriptorList.h"
#include "core/Translate.h"

#include <string>
#include <utility>
#include <vector>

namespace ky
{
namespace geometry
{

namespace
{

// defaultValue keeps the exact type of the argument: false is held as bool, 0 as int. A text
// default has to arrive as std::string, because boost::any does not turn a bare literal into one
// and a cast to std::string would then fail.
ParamDescriptor descriptor(const char* label, const char* bind, const char* type,
                           const boost::any& defaultValue)
{
    ParamDescriptor d;
    d["name"] = std::wstring(translate(label));
    d["bind"] = std::string(bind);
    d["type"] = std::string(type);
    d["default"] = defaultValue;
    return d;
}

ParameterVector buildIncreasedResistanceDescriptor()
{
    ParameterVector list;
    list.push_back(descriptor("Active", "active", "bool", false));
    list.push_back(descriptor("Internal boundary to increase", "boundary_to_increase", "int", 0));
    list.push_back(descriptor("Internal increased boundary", "increased_boundary", "int", 1));
    list.push_back(descriptor("Internal closures increased boundary",
                              "internal_closures_increased_boundary", "int", 4));
    list.push_back(
        descriptor("External boundary to increase", "external_boundary_to_increase", "int", 2));
    list.push_back(descriptor("External closures increased boundary",
                              "external_closures_increased_boundary", "int", 5));
    list.push_back(descriptor("r.s.b. increased boundary", "rsb_increased_boundary", "int", 3));

    // The panel stores the chosen index as an int; the text default reads as "high" there.
    ParamDescriptor tolerance = descriptor("Tolerance", "tolerance", "choice", std::string("high"));
    // (label, stored key), as every choice list holds them; these labels stay untranslated.
    const std::vector<std::pair<std::wstring, std::string>> choices = {
        {L"Low", "low"}, {L"Medium", "medium"}, {L"High", "high"}};
    tolerance["choices"] = choices;
    list.push_back(tolerance);
    return list;
}

} // namespace

const ParameterVector& increasedResistanceDescriptor()
{
    // A local static is initialised by one thread while others wait; if building throws, the next
    // call tries again.
    static const ParameterVector list = buildIncreasedResistanceDescriptor();
    return list;
}

} // namespace geometry
} // namespace ky
