#include "heat_conduction_2d/simulation/PrimitiveAnalysis.h"

namespace ky
{
namespace heat_conduction_2d
{

void PrimitiveAnalysis::toParameterMap(parameter_map_t& map) const
{
    map.clear();
    map["length"] = dimension;
    map["min_t"] = min_t;
    map["min_t_pos"] = min_t_position;
    map["max_t"] = max_t;
    map["max_t_pos"] = max_t_position;
    map["av_t"] = av_t;
    map["min_flux"] = min_flow;
    map["max_flux"] = max_flow;
    map["av_flux"] = av_flow;
    map["Q"] = q;
    map["Q+"] = positive_q;
    map["Q-"] = negative_q;
    map["dew_length"] = dew_length;
    map["mold_length"] = mold_length;
}

} // namespace heat_conduction_2d
} // namespace ky
