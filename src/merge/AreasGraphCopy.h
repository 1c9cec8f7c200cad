#pragma once
// An areas graph kept as its stored form (binary archive) and read back in place. Saving and
// reading live in two translation units: each instantiates half of the graph's heavy
// serialization code.

#include "heat_conduction_2d/DrawingGraphs.h"

#include <string>

namespace Termivo
{

/// The graph's stored form.
std::string storeAreasGraph(const ky::heat_conduction_2d::areas_graph_t& graph);
/// Replaces the graph's content by the stored form (the graph object stays; its nodes, arches
/// and cycles are new). Throws the archive's errors.
void readAreasGraph(ky::heat_conduction_2d::areas_graph_t& graph, const std::string& stored);

} // namespace Termivo
