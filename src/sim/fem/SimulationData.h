#pragma once
// The solver mesh of one simulation: the triangles that cover the areas of the boundary graph,
// the nodes they share, the segments that follow the graph's arches (material interfaces and the
// outer boundary, with their boundary-condition ids), one record per area with its material, and
// a shared link to the boundary solver. Point queries go through a search tree over the
// triangles.
//
// Segment materials are lent by the boundary graph the mesh was built from: the mesh is used
// only while that graph lives. The search tree is rebuilt whenever the triangles change and is
// never changed afterwards, so several threads may query one mesh at once (and nothing else).

#include "core/Vec.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/Material.h"
#include "sim/fem/SimulationDataRecords.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class BoundarySolver;
class TriangleSearchTree;

class SimulationData
{
public:
    typedef math::vec2<double> point_t;
    typedef SimulationDataTriangle<double> triangle_t;
    typedef SimulationDataNode node_t;
    typedef SimulationDataSegment segment_t;
    typedef SimulationDataCycle cycle_t;
    typedef boundary_graph_t graph_t;

    /// An empty mesh without a solver (the form a project file is read into).
    explicit SimulationData(bool keepIndex = false);

    /// Meshes `graph`: cavity areas first, then the other top-level areas, each triangulated
    /// without added points; adiabatic areas get their segments but no triangles, transparent
    /// areas and holes only the segments that carry a boundary condition. Flow directions left
    /// at 0 and heat-transmission codes left at 1 in the cycle records become the defaults.
    /// Throws std::runtime_error naming the area when an area cannot be triangulated (crossing
    /// or repeated arches, a loop of fewer than three nodes).
    SimulationData(const graph_t& graph, boost::shared_ptr<BoundarySolver> solver,
                   int defaultFlowDirection, int defaultCavityHeatTransmission, bool keepIndex);

    /// A copy of `other`'s lists, sharing its solver, with its own search tree.
    SimulationData(const SimulationData& other, bool keepIndex = false);
    SimulationData& operator=(const SimulationData& other);
    ~SimulationData();

    /// Replaces the lists by copies of `other`'s and shares its boundary solver.
    void copyFrom(const SimulationData& other);
    /// Empties the lists (and the search tree); the solver link and keepIndex stay.
    void clear();

    boost::shared_ptr<BoundarySolver> getBoundarySolver() const { return boundarySolver_; }
    void setBoundarySolver(const boost::shared_ptr<BoundarySolver>& solver)
    {
        boundarySolver_ = solver;
    }

    /// Gives cycle record `cycle` a copy of `material`. Throws std::out_of_range for a cycle the
    /// mesh does not have.
    void setCycleMaterial(std::size_t cycle, const Material& material);

    /// False when, for a triangle at the node, one of the two edges that meet at the node has no
    /// neighbour; true otherwise (also for a node without triangles). Throws std::out_of_range
    /// for a node the mesh does not have.
    bool isInteriorNode(std::size_t node) const;

    /// The `id` of a triangle that contains `p` within `tolerance` (see TriangleSearchTree), or
    /// -1. A tolerance not above 2^-52 asks for the exact test, in which points on edges are
    /// outside every triangle. Safe to call from several threads at once.
    int findTriangle(const point_t& p, double tolerance) const;

    /// The search tree over the current triangles (never null; empty for an empty mesh).
    /// Immutable, so threads may share it.
    const TriangleSearchTree& getSpatialIndex() const { return *spatialIndex_; }

    /// Rebuilds the search tree from the current positions and triangles. Every operation that
    /// changes them calls it; a loader or a refinement that fills the lists itself must too.
    void buildSpatialIndex();

    /// For each segment before a refinement, the (new segment index, new segment length) pairs
    /// of the pieces it became, in piece order.
    typedef std::vector<std::vector<std::pair<unsigned, double>>> segment_split_t;

    /// Refines the mesh in place under per-triangle area limits (`requiredAreas`, one per
    /// triangle; a limit that is zero, negative, infinite or huge imposes nothing) with the
    /// quality rule of the triangulation layer. Segments split into pieces that keep their
    /// materials, boundary id, rad_flow and arch ids and are listed by the same cycles; every
    /// triangle stays in the cycle of the triangle it came from, cycles without triangles stay
    /// without. `segmentSplit` receives, per old segment, its pieces (for the analysis' segment
    /// records). A mesh without nodes is left as it is (and `segmentSplit` emptied).
    /// Throws std::invalid_argument when requiredAreas does not hold one value per triangle,
    /// and std::runtime_error when the triangulation layer refuses the mesh; the mesh is then
    /// unchanged.
    void refine(const std::vector<double>& requiredAreas, segment_split_t& segmentSplit);

    /// The flag the mesh was made with. The search tree is built eagerly whatever it says, so
    /// that no query ever has to build it.
    bool keepsIndex() const { return keepIndex_; }

    const std::vector<point_t>& positions() const { return positions_; }
    const std::vector<cycle_t>& cycles() const { return cycles_; }
    const std::vector<triangle_t>& triangles() const { return triangles_; }
    const std::vector<segment_t>& segments() const { return segments_; }
    const std::vector<node_t>& nodes() const { return nodes_; }

    template <class Archive>
    friend void serializeSimulationData(Archive& ar, SimulationData& data, unsigned int version);

private:
    typedef graph_t::Cycle graph_cycle_t;

    void buildCycle(const graph_t& graph, const graph_cycle_t& cycle, unsigned& triangleCounter);
    void addCycleSegments(const graph_t& graph, const graph_cycle_t& cycle, cycle_t& record,
                          bool boundaryOnly);
    void collectAdiabaticSegments(const graph_cycle_t& cycle);
    /// Neighbours, areas and segment-triangle links from the corners and the node lists.
    void computeNeighbours();
    void computeTriangleAreas();
    void linkSegmentTriangles();
    void applyCavityDefaults(int flowDirection, int heatTransmission);

    // In stored order, then the members that are never stored.
    std::vector<point_t> positions_;
    std::vector<cycle_t> cycles_;
    std::vector<triangle_t> triangles_;
    std::vector<segment_t> segments_;
    std::vector<node_t> nodes_;
    boost::shared_ptr<BoundarySolver> boundarySolver_;
    /// Never null; replaced whole, never changed in place.
    std::shared_ptr<const TriangleSearchTree> spatialIndex_;
    bool keepIndex_;
    /// Empty for a mesh built from a graph. A loaded mesh shares ownership of the materials its
    /// segments point to, with the graph's arches when they come from the same archive.
    std::vector<boost::shared_ptr<const Material>> materialOwners_;
};

} // namespace heat_conduction_2d
} // namespace ky
