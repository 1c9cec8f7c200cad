/*
 * Serializes an areas graph into a string that readAreasGraph can load.
 */
#include "merge/AreasGraphCopy.h"

#include "core/Archive.h"
#include "heat_conduction_2d/DrawingGraphsSerialization.h"

#include <sstream>

namespace Termivo
{

std::string storeAreasGraph(const ky::heat_conduction_2d::areas_graph_t& graph)
{
    std::ostringstream out(std::ios::binary);
    {
        // The inner scope destroys the archive before the string is taken, so anything it writes
        // on closing is included.
        ky::BinaryOArchive ar(out);
        ar << graph;
    }
    return out.str();
}

} // namespace Termivo
