#include "heat_conduction_2d/simulation/FieldSampling.h"

#include "heat_conduction_2d/Material.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

#include <cfloat>
#include <cmath>
#include <cstddef>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// Points on shared edges and corners (section lines, layer ends) lie in no triangle by the
// exact test; they are then taken with this tolerance (m), far below any mesh size.
const double kEdgeTolerance = 1e-9;

// The triangle of the mesh that holds `point` and has a fitted polynomial, or -1.
int sampledTriangle(const math::vec2<double>& point, const SimulationData& mesh,
                    const SimulationResult<double>& result)
{
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !result.coefficientsComputed)
        return -1;
    int t = mesh.findTriangle(point, DBL_EPSILON);
    if (t < 0)
        t = mesh.findTriangle(point, kEdgeTolerance);
    if (t < 0)
        return -1;
    const std::size_t count = result.coefficientCount();
    // A result that belongs to another mesh would read beyond its coefficients.
    if (count == 0 || (static_cast<std::size_t>(t) + 1) * count > result.coefficients.size() ||
        static_cast<std::size_t>(t) >= mesh.triangles().size())
        return -1;
    return t;
}

double evaluateTemperature(const SimulationResult<double>& result, int t,
                           const math::vec2<double>& p)
{
    const double* c = &result.coefficients[static_cast<std::size_t>(t) * result.coefficientCount()];
    if (result.degree == 1)
        return c[0] + c[1] * p.x + c[2] * p.y;
    return c[0] + c[1] * p.x + c[2] * p.y + c[3] * p.x * p.x + c[4] * p.x * p.y + c[5] * p.y * p.y;
}

} // namespace

double temperatureAt(const math::vec2<double>& point, const boost::shared_ptr<SimulationData>& mesh,
                     const boost::shared_ptr<SimulationResult<double>>& result,
                     const boost::shared_ptr<boundary_graph_t>& /*boundaryGraph*/, bool* found)
{
    if (found)
        *found = false;
    if (!mesh || !result)
        return 0.0;
    const int t = sampledTriangle(point, *mesh, *result);
    if (t < 0)
        return 0.0;
    if (found)
        *found = true;
    return evaluateTemperature(*result, t, point);
}

double heatFluxAt(const math::vec2<double>& point, const boost::shared_ptr<SimulationData>& mesh,
                  const boost::shared_ptr<SimulationResult<double>>& result,
                  const boost::shared_ptr<boundary_graph_t>& /*boundaryGraph*/, bool* found)
{
    if (found)
        *found = false;
    if (!mesh || !result)
        return 0.0;
    const int t = sampledTriangle(point, *mesh, *result);
    if (t < 0)
        return 0.0;
    const std::size_t cycle = mesh->triangles()[static_cast<std::size_t>(t)].cycle_id;
    if (cycle >= mesh->cycles().size())
        return 0.0;
    if (found)
        *found = true;
    // conductivityAt may build the material's curves, hence the copy; the analyses and the
    // corner fluxes use the conductivity at 10 °C too.
    Material material(mesh->cycles()[cycle].material);
    const math::vec2<double> k = material.conductivityAt(10.0);
    math::vec2<double> flux(0.0, 0.0);
    result->evaluate(
        &result->coefficients[static_cast<std::size_t>(t) * result->coefficientCount()], k, point,
        flux);
    return std::sqrt(flux.x * flux.x + flux.y * flux.y);
}

bool triangleCoefficientsAt(const math::vec2<double>& point,
                            const boost::shared_ptr<SimulationData>& mesh,
                            const boost::shared_ptr<SimulationResult<double>>& result,
                            const boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                            std::vector<double>& coefficients, math::vec2<double>& conductivity)
{
    if (!mesh || !result || !boundaryGraph || result->coefficients.empty())
        return false;
    const int t = sampledTriangle(point, *mesh, *result);
    if (t < 0)
        return false;
    const std::size_t cycle = mesh->triangles()[static_cast<std::size_t>(t)].cycle_id;
    if (cycle >= mesh->cycles().size())
        return false;
    Material material(mesh->cycles()[cycle].material);
    conductivity = material.conductivityAt(10.0);
    const std::size_t n = result->coefficientCount();
    const double* c = &result->coefficients[static_cast<std::size_t>(t) * n];
    coefficients.assign(c, c + n);
    return true;
}

} // namespace heat_conduction_2d
} // namespace ky
