#pragma once
// The stages of the planar straight-line graph: each works in place on a lines graph and
// returns how much it changed. Every stage marks while it scans and applies its removals at
// the end, and orders its work by node and arch indices (never by address), so a run gives the
// same graph every time.

#include "geometry/LinesGraph.h"

namespace ky
{
namespace geometry
{

typedef lines_graph_t::Node lines_node_t;
typedef lines_graph_t::Arch lines_arch_t;

/// Summed length of the arches that start or end at the node.
double nodeArchLength(const lines_node_t* node);

/// Cosine between the arches' directions, negated when both start or both end at one node:
/// 1 when they continue each other straight through a shared node.
double chainCosine(const lines_arch_t* a, const lines_arch_t* b);

/// An arch a -> b, else (unless `directedOnly`) one b -> a; null when there is none.
lines_arch_t* findArchBetween(lines_node_t* a, lines_node_t* b, bool directedOnly);

/// Merges arches that lie on top of each other (within `d`) or continue each other straight
/// through a node no third non-parallel line leaves. An arch longer than 100·d must also be
/// parallel within `t` (|cos| >= 1 - t). Returns the number of arches removed.
int weldArches(lines_graph_t& graph, double d, double t);

/// Makes every crossing and every touching point (within `x`) of two arches that share no node
/// a node, and splits the arches there. Returns the number of split points inserted.
int splitAtIntersections(lines_graph_t& graph, double x);

/// Removes the nodes without arches; returns their number.
int removeIsolatedNodes(lines_graph_t& graph);

/// Removes every chain of arches that ends in a node of degree 1, pass after pass, and copies
/// each chain into `residual` (may be null) as a polyline of its own. Closed loops stay.
/// Returns the number of arches removed.
int removeOpenPaths(lines_graph_t& graph, lines_graph_t* residual);

} // namespace geometry
} // namespace ky
