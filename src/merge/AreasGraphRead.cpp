/*
 * Rebuilds an areas graph from bytes written by storeAreasGraph, loading them into the caller's
 * existing graph object.
 */
#include "merge/AreasGraphCopy.h"

#include "core/Archive.h"
#include "heat_conduction_2d/DrawingGraphsSerialization.h"

#include <sstream>

namespace Termivo
{

void readAreasGraph(ky::heat_conduction_2d::areas_graph_t& graph, const std::string& stored)
{
    std::istringstream in(stored, std::ios::binary);
    ky::BinaryIArchive ar(in);
    ar >> graph;
}

} // namespace Termivo
