/*
 * Gives the global getParameter fixed, named signatures for monthly lists and curves, with the
 * type of the output argument selecting what is read.
 */
#include "heat_conduction_2d/BoundaryParameterGetters.h"

namespace ky
{

// The leading :: starts the lookup at global scope, so a getParameter declared inside ky cannot
// hide the one meant; the other getters here rely on this too.
bool getIntVectorParameter(const char* key, const parameter_map_t& map, std::vector<int>& out)
{
    return ::getParameter(key, map, out);
}

bool getIntVectorParameter(const std::string& key, const parameter_map_t& map,
                           std::vector<int>& out)
{
    return ::getParameter(key, map, out);
}

bool getFloatVectorParameter(const char* key, const parameter_map_t& map, std::vector<float>& out)
{
    return ::getParameter(key, map, out);
}

bool getFloatVectorParameter(const std::string& key, const parameter_map_t& map,
                             std::vector<float>& out)
{
    return ::getParameter(key, map, out);
}

bool getCurveParameter(const char* key, const parameter_map_t& map,
                       numeric::InterpolationCurveBuilder<double>& out)
{
    return ::getParameter(key, map, out);
}

bool getCurveParameter(const std::string& key, const parameter_map_t& map,
                       numeric::InterpolationCurveBuilder<double>& out)
{
    return ::getParameter(key, map, out);
}

} // namespace ky
