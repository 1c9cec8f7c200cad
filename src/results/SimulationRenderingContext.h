#pragma once
// The rendering state of one simulation step: its mesh, result and analysis, the settings in
// force for the step, the eight payloads and the minimum-temperature points. Payloads are built
// on request, only when dirty; the builders make one pass over the mesh.

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "results/SimulationRenderingData.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class SimulationData;
template <class T> class SimulationResult;
class SimulationAnalysis;

/// (point, thread slot) → temperature; the largest finite double outside the mesh.
typedef std::function<double(const math::vec2<double>&, int)> rendering_field_evaluator_t;

/// (x, y, temperature)
typedef math::vec3<double> minimum_temperature_point_t;

class SimulationRenderingContext
{
public:
    SimulationRenderingContext();
    /// Shares mesh, result and analysis; deep-copies the payloads.
    SimulationRenderingContext(const SimulationRenderingContext& other);
    SimulationRenderingContext& operator=(const SimulationRenderingContext& other);
    ~SimulationRenderingContext();

    /// invalidateAll, then stores every argument and hands the label settings to their
    /// payloads.
    void configure(boost::shared_ptr<SimulationData> mesh,
                   boost::shared_ptr<SimulationResult<double>> result,
                   boost::shared_ptr<SimulationAnalysis> analysis,
                   const parameter_map_t& analysisMap, double graphsHeight,
                   const FieldRangeSettings& temperatureSettings,
                   const FieldRangeSettings& flowSettings, double isothermStep,
                   double coarseIsothermStep, const std::vector<IsothermStyle>& isotherms,
                   const ResultDisplayColors& condensation,
                   const std::vector<IsothermStyle>& condensationIsotherms,
                   rendering_field_evaluator_t evaluator);
    /// Clears every payload and the minimum-temperature points.
    void invalidateAll();

    /// The payload of `kind` (null outside 0..7). With `build`, a dirty payload (or any, with
    /// `flag`) is built when mesh, result and analysis are present; `size` receives the bytes of
    /// what was built.
    boost::shared_ptr<SimulationSubRenderingDataBase> getPayload(int kind, int& size, bool build,
                                                                 bool flag = false);

    void buildMeshData();
    void buildTemperatureMapData();
    void buildFluxMapData();
    void buildTriangleValueMapData();
    /// Kind 3: one vertex per node and conductivity, lifted by the normalised flux.
    void buildFluxSurfaceData();
    /// Kind 5: walls on the boundary stretches with condensation or mould risk.
    void buildCondensationRenderingData();
    /// Kinds 2 and 6 from one generator run; a coarse build stays dirty. `threads` 0: one per
    /// hardware thread (the output does not depend on it).
    void buildIsothermsRenderingData(bool coarse, unsigned threads = 0);
    /// Fills the minimum-temperature points from the per-boundary analysis; returns their count.
    int collectMinimumTemperaturePoints();

    SimulationSubRenderingData& payload(int kind);

    boost::shared_ptr<SimulationData> mesh;
    boost::shared_ptr<SimulationResult<double>> result;
    boost::shared_ptr<SimulationAnalysis> analysis;
    parameter_map_t analysisMap;
    double graphsHeight = 0;
    FieldRangeSettings temperatureSettings;
    FieldRangeSettings flowSettings;
    double isothermStep = 1;
    double coarseIsothermStep = 1;
    std::vector<IsothermStyle> isotherms;
    ResultDisplayColors condensation;
    std::vector<IsothermStyle> condensationIsotherms;
    rendering_field_evaluator_t fieldEvaluator;
    std::vector<boost::shared_ptr<SimulationSubRenderingDataBase>> payloads;
    std::vector<minimum_temperature_point_t> minimumTemperaturePoints;
};

} // namespace heat_conduction_2d
} // namespace ky
