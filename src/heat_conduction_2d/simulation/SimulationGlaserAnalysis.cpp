/*
 * Samples temperature or heat flux along a straight cut through a layered section and, for a
 * Glaser input, turns the temperatures into a verdict on interstitial condensation.
 * simulationGlaserAnalysis picks the branch by the kind of input, and both branches sample through
 * sampleSectionLayers. The Glaser branch joins the found samples into one path between the two
 * boundary temperatures, derives saturation pressures and rebuilds the layer lists with one
 * sub-layer per path step. Results go back into the input object, whose original layer lists are
 * overwritten.
 */
#include "heat_conduction_2d/simulation/SimulationGlaserAnalysis.h"

#include "core/Translate.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/FieldSampling.h"
#include "heat_conduction_2d/simulation/GlaserAnalysis.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

constexpr double glaserEpsilon = 2.220446e-16;
/// Material type of the boundary entries of the sub-layer lists.
constexpr std::int32_t glaserBoundaryLayerType = 10;

/// One found sample of the Glaser-simulation path: layer, index k of F, value.
struct PathSample
{
    // `k` counts every sample point of the layer, missed ones included, so with the layer's
    // interval count it gives the depth inside the layer.
    std::size_t layer;
    int k;
    double value;
};

} // namespace

// `mode` 0 samples temperature, any other value heat flux. `samples[i]` receives only the values
// found, while `inside[i]` gets one flag per point tried, so the two can differ in length. Skipped
// layers keep empty lists.
void sampleSectionLayers(const boost::shared_ptr<SimulationData>& mesh,
                         const boost::shared_ptr<SimulationResult<double>>& result,
                         const boost::shared_ptr<SimulationAnalysis>& /*analysis*/,
                         const boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                         const SectionElementResultsInput& input, int mode, int sampleCount,
                         std::vector<std::vector<double>>& samples,
                         std::vector<std::vector<bool>>* inside)
{
    const std::size_t layers = input.thicknesses.size();
    samples.assign(layers, std::vector<double>());
    if (inside)
        inside->assign(layers, std::vector<bool>());
    double total = 0.0;
    for (double t : input.thicknesses)
        total += t;
    // One step serves all layers, so thicker ones get more points: thicknesses 0.25 and 0.75 with
    // sampleCount 8 give a step of 0.125, hence 2 and 6 intervals (3 and 7 points) when the
    // extremities span the same lengths.
    const double step = sampleCount > 0 ? total / sampleCount : 0.0;
    // The negated test also stops a NaN step, which `step <= 0` would let through.
    if (!(step > 0) || !std::isfinite(step))
        return;

    math::vec2<double> direction = input.end - input.start;
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // Unit length makes `position` below a distance from input.start; a path of zero length keeps
    // the zero vector, so its points all fall on the start.
    if (length != 0)
        direction = math::vec2<double>(direction.x / length, direction.y / length);

    // Layer extents longer than the whole path only come from inconsistent lists; cap the
    // sample count so they cannot ask for huge vectors.
    const double maxIntervals = 16.0 * sampleCount;
    for (std::size_t i = 0; i < layers && i < input.extremities.size(); ++i)
    {
        if (!(input.thicknesses[i] >= glaserEpsilon))
            continue;
        const double first = input.extremities[i].first;
        const double len = input.extremities[i].second - first;
        const double ratio = len / step;
        // At least one interval, so both ends are sampled even in a layer shorter than a step; a
        // ratio of 2.7 is cut to 2. The cap comes before the cast because converting a double too
        // large for int is undefined.
        int f = 1;
        if (ratio >= 1 && std::isfinite(ratio))
            f = static_cast<int>(std::min(ratio, maxIntervals));
        for (int k = 0; k <= f; ++k)
        {
            const double position = first + static_cast<double>(k) / f * len;
            const math::vec2<double> point(input.start.x + position * direction.x,
                                           input.start.y + position * direction.y);
            bool found = false;
            const double value = mode == 0
                                     ? temperatureAt(point, mesh, result, boundaryGraph, &found)
                                     : heatFluxAt(point, mesh, result, boundaryGraph, &found);
            // A point in no triangle (an unmeshed area) has no value; 0 would read as 0 °C.
            if (found)
                samples[i].push_back(value);
            if (inside)
                (*inside)[i].push_back(found);
        }
    }
}

void simulationGlaserAnalysis(const boost::shared_ptr<SimulationData>& mesh,
                              const boost::shared_ptr<SimulationResult<double>>& result,
                              const boost::shared_ptr<SimulationAnalysis>& analysis,
                              const boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                              const boost::shared_ptr<BoundarySolver>& solver,
                              const boost::shared_ptr<SectionElementResultsInput>& input)
{
    // Guards plain sampling too: without a boundary at both ends neither branch runs and the input
    // stays unchanged.
    if (!input || input->start_boundary == -1 || input->end_boundary == -1)
        return;

    if (auto sample = queryResultsInput<SectionElementResultsInputSample>(input))
    {
        sampleSectionLayers(mesh, result, analysis, boundaryGraph, *sample,
                            sample->result_type == "temperature" ? 0 : 1, sectionSampleCount,
                            sample->samples);
        return;
    }

    auto glaser = queryResultsInput<SectionElementResultsInputGlaserSimulation>(input);
    if (!glaser || !solver)
        return;
    const int boundaryCount = static_cast<int>(solver->getBoundaries().size());
    if (glaser->start_boundary < 0 || glaser->start_boundary >= boundaryCount ||
        glaser->end_boundary < 0 || glaser->end_boundary >= boundaryCount)
        return;

    std::vector<std::vector<double>> values;
    std::vector<std::vector<bool>> found;
    sampleSectionLayers(mesh, result, analysis, boundaryGraph, *glaser, 0, sectionSampleCount,
                        values, &found);

    const double ts = solver->temperatureAtSimulationTime(glaser->start_boundary);
    const double te = solver->temperatureAtSimulationTime(glaser->end_boundary);
    const double ps = solver->vapourPressureAtSimulationTime(glaser->start_boundary);
    const double pe = solver->vapourPressureAtSimulationTime(glaser->end_boundary);

    // The path through the sampled layers: neighbouring layers share their end point, so every
    // sampled layer but the last gives up its last point; points outside the mesh are left out.
    // The path through the sampled layers: neighbouring layers share their end point, so a
    // layer gives up its last point to the next sampled layer when that one has its first.
    // Points outside the mesh are left out; the stretch they covered joins the sub-layer
    // that spans it, so its vapour resistance still counts.
    std::vector<std::size_t> sampled;
    for (std::size_t j = 0; j < found.size(); ++j)
        if (!found[j].empty())
            sampled.push_back(j);
    std::vector<PathSample> path;
    for (std::size_t s = 0; s < sampled.size(); ++s)
    {
        const std::size_t j = sampled[s];
        const int points = static_cast<int>(found[j].size());
        // Two layers with 3 found points each give a path of 5; if the second layer's first point
        // was missed, the first layer keeps its last.
        const bool shared = s + 1 < sampled.size() && found[sampled[s + 1]][0];
        std::size_t next = 0;
        for (int k = 0; k < points; ++k)
        {
            if (!found[j][k])
                continue;
            // `values[j]` holds found samples only and needs its own counter: with flags true,
            // false, true, k = 2 reads entry 1.
            const double value = values[j][next++];
            if (k < points - 1 || !shared)
                path.push_back({j, k, value});
        }
    }

    // A path of n > 0 points yields n + 2 temperatures and, further down, n + 1 sub-layers with
    // the two boundary entries, one between each pair of neighbouring temperatures: 5 points give
    // 7 and 6.
    glaser->temperatures.clear();
    glaser->temperatures.push_back(ts);
    for (const PathSample& p : path)
        glaser->temperatures.push_back(p.value);
    glaser->temperatures.push_back(te);
    saturationPressures(glaser->temperatures, glaser->pressures);

    glaser->relative_widths.clear();
    glaser->widths.clear();
    // Copies, because the members are cleared and refilled below while `span` and the path loop
    // still read the original layers.
    const std::vector<double> thicknesses = glaser->thicknesses;
    const std::vector<double> mus = glaser->vapour_diffusions;
    const std::vector<Material> materials = glaser->materials;
    const ParameterVector params = glaser->materials_params;
    auto intervals = [&](std::size_t j) { return static_cast<int>(found[j].size()) - 1; };

    // The part of the path from (layer a, point ka) to (layer b, point kb).
    struct Span
    {
        double thickness = 0.0, sd = 0.0;
        std::size_t owner = 0;
        int parts = 0;
    };
    // Adds up the covered part of each layer and that part times its vapour diffusion value. From
    // point 3 of a 0.2 layer with 4 intervals and value 10 to point 1 of a 0.1 layer with 2
    // intervals and value 50, both parts are 0.05, so thickness is 0.1, sd 0.5 + 2.5 = 3 and
    // `parts` 2.
    auto span = [&](std::size_t a, int ka, std::size_t b, int kb)
    {
        Span r;
        r.owner = a;
        double widest = -1.0;
        for (std::size_t j = a; j <= b && j < found.size(); ++j)
        {
            if (found[j].empty())
                continue;
            const int from = j == a ? ka : 0;
            const int to = j == b ? kb : intervals(j);
            // A stretch starting at a layer's last point or ending at a layer's first takes
            // nothing from that layer, so a step onto a shared end point still counts one part.
            if (to <= from)
                continue;
            const double part = thicknesses[j] * (to - from) / intervals(j);
            r.thickness += part;
            r.sd += part * (j < mus.size() ? mus[j] : 0.0);
            ++r.parts;
            if (part > widest)
            {
                widest = part;
                r.owner = j;
            }
        }
        return r;
    };

    Material boundaryMaterial;
    boundaryMaterial.type = static_cast<Material::Type>(glaserBoundaryLayerType);
    boundaryMaterial.name.clear();
    // A boundary entry also carries an unmeshed stretch at its end of the path.
    auto pushBoundary = [&](const Span& gap)
    {
        glaser->thicknesses.push_back(gap.thickness);
        // Dividing sd by the thickness gives the mean value that reproduces sd; an empty gap has
        // thickness 0 and must not be a divisor.
        glaser->vapour_diffusions.push_back(gap.thickness > 0 ? gap.sd / gap.thickness : 0.0);
        glaser->materials.push_back(boundaryMaterial);
        glaser->materials_params.push_back(parameter_map_t());
    };
    glaser->thicknesses.clear();
    glaser->vapour_diffusions.clear();
    glaser->materials.clear();
    glaser->materials_params.clear();

    Span leading, trailing;
    if (!sampled.empty())
    {
        const std::size_t first = sampled.front(), last = sampled.back();
        // With no point found, the leading entry takes the whole sampled stretch and the trailing
        // one stays at zero.
        if (path.empty())
            leading = span(first, 0, last, intervals(last));
        else
        {
            leading = span(first, 0, path.front().layer, path.front().k);
            trailing = span(path.back().layer, path.back().k, last, intervals(last));
        }
    }
    pushBoundary(leading);
    for (std::size_t s = 1; s < path.size(); ++s)
    {
        const Span piece = span(path[s - 1].layer, path[s - 1].k, path[s].layer, path[s].k);
        const std::size_t j = piece.owner;
        // The owner's value holds for a step inside one layer; the mixed span traced at `span`
        // gets 3 / 0.1 = 30 instead of the owner's 10.
        double mu = j < mus.size() ? mus[j] : 0.0;
        // Only a stretch across unmeshed samples spans several layers: keep its total sd.
        if (piece.parts > 1 && piece.thickness > 0)
            mu = piece.sd / piece.thickness;
        glaser->thicknesses.push_back(piece.thickness);
        glaser->vapour_diffusions.push_back(mu);
        glaser->materials.push_back(j < materials.size() ? materials[j] : Material());
        glaser->materials_params.push_back(j < params.size() ? params[j] : parameter_map_t());
    }
    pushBoundary(trailing);

    // Needs the finished lists, trailing entry included. It takes relative_widths before widths,
    // the next call the other way round.
    layerDiffusionThicknesses(glaser->thicknesses, glaser->vapour_diffusions, glaser->materials,
                              glaser->relative_widths, glaser->widths);

    // One vector fills three arguments of the call, and the totals below read what it holds
    // afterwards.
    std::vector<double>& content = glaser->humidity_content;
    content.clear();
    glaserCondensationPlanes(ps, pe, glaser->pressures, glaser->widths, glaser->relative_widths,
                             content, content, glaser->intersected_pressures, content);

    // Entries 0.2, 0.5 and 0 give a maximum of 0.5 and a total of 0.7.
    glaser->total_condensation = 0.0;
    glaser->maximum_condensation = 0.0;
    for (double c : content)
    {
        if (glaser->maximum_condensation < c)
            glaser->maximum_condensation = c;
        glaser->total_condensation += c;
    }
    // An empty list leaves the total at 0 and lands here as well. `result_type` is a fixed key,
    // whereas `result` goes through translate.
    if (glaser->total_condensation <= glaserEpsilon)
    {
        glaser->result_type = "no_condensation";
        glaser->result = translate("Structure free of interstitial condensation");
    }
    else
    {
        glaser->result_type = "condensation";
        glaser->result =
            translate("Structure with residual interstitial condensation: test not passed.");
    }
}

} // namespace heat_conduction_2d
} // namespace ky
