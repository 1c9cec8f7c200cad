#pragma once
// Statistics of one solved mesh and its fitted result: minimum, maximum and mean temperatures
// with their positions, heat flows and flux densities, and surface condensation and mould
// along the boundary. One record per triangle, per mesh segment, per area, per boundary
// condition, one for the outer edges without a boundary condition (the adiabatic edges) and
// one for the whole section.
//
// The flow q of an outer segment is the result's boundary_flows entry when the result carries
// them (taken from the solved system, so that the boundary flows of a steady solution
// balance); otherwise, and for interfaces, the integral of the fitted flux along the segment.
// A result without them (one read from a file) keeps the face, adiabatic and section flow
// totals the analysis already holds (the stored ones, taken from the solve).
//
// Used by one thread at a time. Travels in result dictionaries as a boost::shared_ptr under
// the any-value key "ky_hc2d_simulation_analysis_ptr_t". The stored form is in
// SimulationAnalysisSerialization.h.

#include "heat_conduction_2d/simulation/PrimitiveAnalysis.h"

#include "core/Vec.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <utility>
#include <vector>

namespace ky
{
namespace geometry
{
template <class V, class S, class M> class Graph2DBoundary;
}

namespace heat_conduction_2d
{

class Material;
class SimulationData;
template <class T> class SimulationResult;
template <class P> class BaseVertex;
template <class T, class P> class BoundarySegment;

class SimulationAnalysis
{
public:
    /// For each segment before a refinement, the (new segment index, new length) pairs of the
    /// segments it became.
    typedef std::vector<std::vector<std::pair<unsigned, double>>> segment_split_t;

    /// All records at their initial values, all lists empty, degree 0, not computed.
    SimulationAnalysis() = default;
    /// The default state, then compute with both (nothing when either is null).
    SimulationAnalysis(const boost::shared_ptr<const SimulationData>& mesh,
                       const boost::shared_ptr<const SimulationResult<double>>& result);

    /// Fills every record from `mesh` and `result` (whose coefficients must be computed). Does
    /// nothing while `computed` is set, when the mesh has no triangles, or when the result does
    /// not cover the mesh (fewer temperatures than mesh nodes, or derived lists shorter than
    /// its degree needs). A segment listed by two areas is analysed once, by the first.
    void compute(const SimulationData& mesh, const SimulationResult<double>& result);

    /// Releases the triangle, segment and area lists and clears `computed`; the section,
    /// boundary and adiabatic records and the degree stay.
    void clearDetails();
    /// Resets the section and adiabatic records, then clearDetails. boundary_analysis and the
    /// degree stay.
    void clear();

    /// Bytes held: the object plus one record per entry of the four record lists (the heap of
    /// the condensation lists is not counted).
    int memorySize() const;

    /// Carries the segment records across a mesh refinement: new segment j of old segment i
    /// gets a copy of old record i with the new length. New segments that no pair names keep
    /// initial records; pairs of segments beyond the old list are ignored.
    void prepareSegmentAnalysis(const segment_split_t& split);

    /// Recomputes the equivalent conductivities of the cavity and gas areas from this
    /// analysis (the starting temperatures and `flowDirection` while it holds no result) and
    /// writes them into the mesh's area materials and the graph's areas. Cavities bridged by a
    /// curtain-wall screw share one value. `defaultEmissivity` stands for faces without a
    /// material; `result` and `iteration` do not change the outcome. Returns the indices of
    /// the cavity and gas areas left with a conductivity not above 1e-6 (no formula for their
    /// kind, or a shape or data the formula cannot use): the caller must not solve with them.
    std::set<int> updateCavityConductivities(
        const SimulationResult<double>& result, const math::vec2<double>& flowDirection,
        double defaultEmissivity, SimulationData& mesh,
        geometry::Graph2DBoundary<BaseVertex<math::vec2<double>>,
                                  BoundarySegment<double, math::vec2<double>>, Material>& graph,
        int iteration) const;

    static bool isAnalysisListEmpty(const std::vector<PrimitiveAnalysis>& list)
    {
        return list.empty();
    }
    /// Length of one condensation piece (m).
    static double smallLengthTolerance() { return 0.0005; }

    PrimitiveAnalysis global_analysis;
    /// At the triangle's index.
    std::vector<PrimitiveAnalysis> triangle_analysis;
    /// At the segment's index.
    std::vector<PrimitiveAnalysis> segment_analysis;
    /// At the boundary id of the mesh's boundary solver.
    std::vector<PrimitiveAnalysis> boundary_analysis;
    PrimitiveAnalysis adiabatic_analysis;
    /// At the cycle index; sized by compute, records left at their initial values.
    std::vector<PrimitiveAnalysis> area_analysis;
    /// 0 before the first computation; 1 or 2 the degree of the analysed result.
    int degree = 0;
    bool computed = false;
};

} // namespace heat_conduction_2d
} // namespace ky
