#pragma once
// Point samples of a solved field: the fitted temperature and the heat-flux density at a point
// of the mesh. Read-only on all arguments.

#include "core/Vec.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class SimulationData;
template <class T> class SimulationResult;

/// The fitted temperature (°C) of the triangle that holds `point`; 0.0, with *found false, when
/// no triangle holds it or the mesh or result is missing or does not match. `found` may be null.
double temperatureAt(const math::vec2<double>& point, const boost::shared_ptr<SimulationData>& mesh,
                     const boost::shared_ptr<SimulationResult<double>>& result,
                     const boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                     bool* found = nullptr);

/// The magnitude of the heat-flux density (W/m²) at `point`, from the fitted gradient and the
/// area's conductivity at 10 °C (as the analyses use); 0.0 when no triangle holds it.
double heatFluxAt(const math::vec2<double>& point, const boost::shared_ptr<SimulationData>& mesh,
                  const boost::shared_ptr<SimulationResult<double>>& result,
                  const boost::shared_ptr<boundary_graph_t>& boundaryGraph, bool* found = nullptr);

/// The fitted polynomial of the triangle that holds `point` (3 or 6 coefficients: constant, x,
/// y, x², x·y, y²) and the conductivity (kx, ky) of its area at 10 °C. False, outputs untouched,
/// when the mesh, the result or the boundary graph is missing, the result does not match the
/// mesh, or no triangle holds the point.
bool triangleCoefficientsAt(const math::vec2<double>& point,
                            const boost::shared_ptr<SimulationData>& mesh,
                            const boost::shared_ptr<SimulationResult<double>>& result,
                            const boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                            std::vector<double>& coefficients, math::vec2<double>& conductivity);

} // namespace heat_conduction_2d
} // namespace ky
