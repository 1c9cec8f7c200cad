/*
 * Works out which boundary ids of a drawing meet at a node and answers pair queries from that
 * table. The table is a vector of sets owned by the caller, and the first query that finds it
 * empty fills it. A filled table is used as it stands, so after a change to the graph the caller
 * has to clear it or build it again. Collecting materials is independent of this and only forwards
 * to a template for the boundary graph type.
 */
#include "heat_conduction_2d/simulation/BoundaryAdjacency.h"

#include "geometry/algorithms/UsedMaterialsAlgorithmValidator.h"
#include "heat_conduction_2d/Material.h"

#include <cstddef>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

typedef boundary_graph_t::Arch arch_t;
typedef boundary_graph_t::Node node_t;

// Ids come from project files and index the cache: an id beyond any real project's boundary
// list (a damaged file) is treated as no boundary rather than sizing the cache by it.
const int kIdLimit = 1 << 16;

bool isBoundaryId(int id)
{
    return id >= 0 && id < kIdLimit;
}

// Only ever enlarges, so sets already filled keep their content: id 5 on an empty table gives six
// entries.
void growTo(std::vector<std::set<int>>& adjacency, int id)
{
    if (adjacency.size() < static_cast<std::size_t>(id) + 1)
        adjacency.resize(static_cast<std::size_t>(id) + 1);
}

template <class ArchSet>
void linkIncident(const arch_t& arch, const ArchSet& incident,
                  std::vector<std::set<int>>& adjacency)
{
    const int d = arch.boundaryID;
    for (const arch_t* other : incident)
    {
        if (!other || other == &arch)
            continue;
        const int m = other->boundaryID;
        if (!isBoundaryId(m) || m == d)
            continue;
        // Both directions are entered because a query looks only in the set of its first id. Entry
        // d exists already, as the caller grew the table to it, but m may lie past the end.
        adjacency[static_cast<std::size_t>(d)].insert(m);
        growTo(adjacency, m);
        adjacency[static_cast<std::size_t>(m)].insert(d);
    }
}

} // namespace

void buildBoundaryAdjacency(const boundary_graph_t& graph, std::vector<std::set<int>>& adjacency)
{
    adjacency.clear();
    for (const arch_t* arch : graph.arches)
    {
        if (!arch || !isBoundaryId(arch->boundaryID))
            continue;
        growTo(adjacency, arch->boundaryID);
        for (const node_t* node : {arch->startNode, arch->endNode})
        {
            if (!node)
                continue;
            linkIncident(*arch, node->outArches, adjacency);
            linkIncident(*arch, node->inArches, adjacency);
        }
    }
}

bool isBoundaryAdjacent(const boost::shared_ptr<boundary_graph_t>& graph,
                        std::vector<std::set<int>>& adjacency, int a, int b)
{
    // A graph without a single usable boundary id leaves the table empty, so each query then walks
    // the arches again.
    if (adjacency.empty() && graph)
        buildBoundaryAdjacency(*graph, adjacency);
    if (a == b)
        return true;
    return a >= 0 && static_cast<std::size_t>(a) < adjacency.size() &&
           adjacency[static_cast<std::size_t>(a)].count(b) != 0;
}

void collectUsedMaterials(const boundary_graph_t& graph, ParameterVector& out,
                          std::set<Material>& collected, const image::ImageLibrary* library,
                          int defaultFlowDirection, bool skipCavityAreas)
{
    collectUsedMaterials<boundary_graph_t>(graph, out, collected, library, defaultFlowDirection,
                                           skipCavityAreas);
}

} // namespace heat_conduction_2d
} // namespace ky
