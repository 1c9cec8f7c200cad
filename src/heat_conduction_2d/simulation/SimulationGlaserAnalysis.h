#pragma once
// Analyses of a section element on the solved field: temperature or heat-flux profiles
// sampled along the element, and a single-state Glaser check with the field's temperatures
// (the plane construction of GlaserAnalysis.h over thin sub-layers between sample points).

#include <boost/shared_ptr.hpp>

#include <vector>

namespace ky
{
namespace math
{
template <class T> struct vec2;
}

namespace geometry
{
template <class V, class S, class M> class Graph2DBoundary;
}

namespace heat_conduction_2d
{

class BoundarySolver;
class Material;
class SimulationAnalysis;
class SimulationData;
class SectionElementResultsInput;
template <class T> class SimulationResult;
template <class P> class BaseVertex;
template <class T, class P> class BoundarySegment;

// The same type as in DrawingGraphs.h, named here without its heavy includes.
typedef geometry::Graph2DBoundary<BaseVertex<math::vec2<double>>,
                                  BoundarySegment<double, math::vec2<double>>, Material>
    boundary_graph_t;

/// Samples per section element.
constexpr int sectionSampleCount = 512;

/// Fills `input` when it is a sample input (its layer samples: temperatures when its
/// result_type is "temperature", heat-flux magnitudes otherwise) or a Glaser-simulation input
/// (the single-state Glaser check at the simulation time of `solver`). Other kinds, and inputs
/// whose start or end boundary is -1, stay untouched, as do all inputs when `input` or
/// `solver` is null.
/// Samples that fall outside every mesh triangle are skipped, never read as 0 °C.
void simulationGlaserAnalysis(const boost::shared_ptr<SimulationData>& mesh,
                              const boost::shared_ptr<SimulationResult<double>>& result,
                              const boost::shared_ptr<SimulationAnalysis>& analysis,
                              const boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                              const boost::shared_ptr<BoundarySolver>& solver,
                              const boost::shared_ptr<SectionElementResultsInput>& input);

/// One vector per layer of `input`: for each layer at least 2.220446e-16 thick, F + 1 evenly
/// spaced values along its extent on the section line (both ends included, F = extent /
/// (total thickness / sampleCount), at least 1); mode 0 temperatures, 1 heat-flux magnitudes.
/// Points outside every triangle of the mesh are left out of the layer's vector; when
/// `inside` is given it gets, per layer, whether each of the F + 1 points was found.
void sampleSectionLayers(const boost::shared_ptr<SimulationData>& mesh,
                         const boost::shared_ptr<SimulationResult<double>>& result,
                         const boost::shared_ptr<SimulationAnalysis>& analysis,
                         const boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                         const SectionElementResultsInput& input, int mode, int sampleCount,
                         std::vector<std::vector<double>>& samples,
                         std::vector<std::vector<bool>>* inside = nullptr);

} // namespace heat_conduction_2d
} // namespace ky
