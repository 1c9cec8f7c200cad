// The overlay payloads of a step: isotherm polylines (kinds 2 and 6), the heat-flux surface
// (kind 3) and the condensation walls (kind 5).

#include "results/SimulationRenderingContext.h"

#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "results/ColorRamps.h"
#include "results/Isotherms.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"
#include "sim/fem/TriangleSearchTree.h"

#include <cmath>
#include <map>
#include <utility>

namespace ky
{
namespace heat_conduction_2d
{

// Fills the flux surface in two passes: the triangle walk creates vertices and sums the flux
// magnitude around them, then the sums become one colour per vertex. Heights are scaled by the
// full value range but colours by the display range, so narrowing the extent recolours the surface
// without changing its shape.
void SimulationRenderingContext::buildFluxSurfaceData()
{
    SimulationSubRenderingData& d = payload(FluxSurfaceKind);
    const auto& triangles = mesh->triangles();
    const auto& positions = mesh->positions();
    // Leaving here keeps the dirty flag as it was, whereas an unsupported coefficient count
    // further down adds no geometry but still clears the flag.
    if (triangles.empty() || result->coefficients.empty())
        return;
    double v = 0;
    d.valueMin = getDoubleParameter("min_flux", analysisMap, v) ? v : 0.0;
    d.valueMax = getDoubleParameter("max_flux", analysisMap, v) ? v : 0.0;
    d.valueScale = rangeScale(d.valueMin, d.valueMax);
    d.height = graphsHeight;
    d.displayMin = flowSettings.autoExtent ? d.valueMin : flowSettings.extentMin;
    d.displayMax = flowSettings.autoExtent ? d.valueMax : flowSettings.extentMax;
    d.displayScale = rangeScale(d.displayMin, d.displayMax);
    const std::size_t n = result->coefficientCount();
    // Coefficients lie in one block of n per triangle, so the size check guarantees that the block
    // starting at t * n exists for every valid t.
    if ((n == 3 || n == 6) && result->coefficients.size() >= n * triangles.size())
    {
        // Every triangle gets its three slots up front because cycles visit triangles in their own
        // order. A triangle or corner that is skipped below keeps index 0.
        d.indices.assign(3 * triangles.size(), 0);
        // Per node, one vertex per conductivity pair: the surface may jump between materials.
        std::vector<std::map<std::pair<double, double>, std::uint32_t>> vertexOf(positions.size());
        std::vector<double> fluxSum, weightSum;
        for (const auto& cycle : mesh->cycles())
        {
            Material material(cycle.material);
            // The conductivity pair is taken once per cycle, always at the same argument, and
            // serves both the flux evaluation and the vertex key. Cycles of different materials
            // with equal pairs therefore share vertices.
            const math::vec2<double> k = material.conductivityAt(10.0);
            for (unsigned t : cycle.triangle_indices)
            {
                if (t >= triangles.size())
                    continue;
                const auto& tri = triangles[t];
                for (int c = 0; c < 3; ++c)
                {
                    const std::uint32_t g = tri.corner(c);
                    if (g >= positions.size())
                        continue;
                    math::vec2<double> q(0, 0);
                    result->evaluate(&result->coefficients[static_cast<std::size_t>(t) * n], k,
                                     positions[g], q);
                    const double m = std::sqrt(q.x * q.x + q.y * q.y);
                    // The new vertex number is the current size of d.positions, and the same
                    // number indexes fluxSum and weightSum. The three lists must grow together and
                    // d.positions has to be empty on entry. If the key already exists, emplace
                    // changes nothing and returns the earlier vertex.
                    auto inserted = vertexOf[g].emplace(
                        std::make_pair(k.x, k.y), static_cast<std::uint32_t>(d.positions.size()));
                    if (inserted.second)
                    {
                        // The height is set once, by the triangle that creates the vertex; later
                        // triangles add only to the sums behind its colour.
                        const double z = (m - d.valueMin) * d.valueScale;
                        d.positions.emplace_back(positions[g].x, positions[g].y, z);
                        fluxSum.push_back(0);
                        weightSum.push_back(0);
                        if (z > d.heightTop)
                            d.heightTop = z;
                    }
                    const std::uint32_t vertex = inserted.first->second;
                    // Area-weighted sum: triangles of area 1 and 3 with magnitudes 10 and 20 give
                    // 70 over a weight of 4, a mean of 17.5.
                    fluxSum[vertex] += tri.area * m;
                    weightSum[vertex] += tri.area;
                    // Corner c of triangle t goes to slot 3t + c, for example slot 7 for corner 1
                    // of triangle 2.
                    d.indices[3 * static_cast<std::size_t>(t) + static_cast<std::size_t>(c)] =
                        vertex;
                }
            }
        }
        d.colors.resize(d.positions.size());
        for (std::size_t j = 0; j < d.positions.size(); ++j)
        {
            // A vertex of degenerate triangles only (no weight) takes the ramp's start.
            const double mean = weightSum[j] != 0 ? fluxSum[j] / weightSum[j] : d.displayMin;
            fluxColor((mean - d.displayMin) * d.displayScale, d.colors[j]);
        }
    }
    d.dirty = false;
}

// Turns the condensation segments into upright walls, one list of quads per chain. The segments
// are copied in their original order because the chains refer to them by index, and the factors
// and cycles of the analysis are looked up with that same index.
void SimulationRenderingContext::buildCondensationRenderingData()
{
    auto& d = static_cast<SimulationCondensationSubRenderingData&>(*payloads[CondensationKind]);
    d.quads.clear();
    d.lineIndices.clear();
    d.colors.clear();
    const PrimitiveAnalysis& global = analysis->global_analysis;
    std::vector<IsothermSegment> segments;
    segments.reserve(global.condensation_segments.size());
    for (const auto& piece : global.condensation_segments)
        segments.push_back({piece.first, piece.second});
    std::vector<std::vector<int>> chains;
    std::vector<std::vector<bool>> flags;
    chainSegments(segments, chains, flags, SimulationAnalysis::smallLengthTolerance() / 10.0);
    d.quads.resize(chains.size());
    d.lineIndices.resize(chains.size());
    d.colors.resize(chains.size());
    const auto mix = [](double f, const math::vec4<float>& a, const math::vec4<float>& b)
    {
        // Linear blend in which f is the share of a: 1 gives a, 0 gives b, and 0.25 gives a
        // quarter of a plus three quarters of b.
        return math::vec4<float>(static_cast<float>(f * a.x + (1 - f) * b.x),
                                 static_cast<float>(f * a.y + (1 - f) * b.y),
                                 static_cast<float>(f * a.z + (1 - f) * b.z),
                                 static_cast<float>(f * a.w + (1 - f) * b.w));
    };
    for (std::size_t i = 0; i < chains.size(); ++i)
    {
        for (std::size_t k = 0; k < chains[i].size(); ++k)
        {
            const std::size_t J = static_cast<std::size_t>(chains[i][k]);
            const bool forward = flags[i][k];
            const IsothermSegment& s = segments[J];
            // Missing factors count as 1 (the dew colour).
            const math::vec2<double> factors = J < global.condensation_factors.size()
                                                   ? global.condensation_factors[J]
                                                   : math::vec2<double>(1, 1);
            // A segment walked backwards swaps its end points and its two factors together, so
            // each colour stays with its own end of the wall.
            const math::vec2<double> P0 = forward ? s.p0 : s.p1;
            const math::vec2<double> P1 = forward ? s.p1 : s.p0;
            const double a = forward ? factors.x : factors.y;
            const double e = forward ? factors.y : factors.x;
            double h = 0;
            if (J < global.condensation_cycles.size())
            {
                const int area = global.condensation_cycles[J];
                // An area outside the mesh gives a wall of height 0.
                if (area >= 0 && static_cast<std::size_t>(area) < mesh->cycles().size())
                    h = mesh->cycles()[static_cast<std::size_t>(area)].material.thickness;
            }
            const math::vec4<float> A = mix(a, condensation.dewColor, condensation.moldColor);
            const math::vec4<float> B = mix(e, condensation.dewColor, condensation.moldColor);
            auto& quads = d.quads[i];
            const int count = static_cast<int>(quads.size());
            // Each segment adds four vertices, the first two on the floor. The line takes both
            // floor corners of the first quad and then only the far one of each later quad, so
            // three segments give 0, 1, 5, 9.
            if (k == 0)
                d.lineIndices[i].push_back(count);
            d.lineIndices[i].push_back(count + 1);
            quads.emplace_back(P0.x, P0.y, 0.0);
            quads.emplace_back(P1.x, P1.y, 0.0);
            quads.emplace_back(P1.x, P1.y, h);
            quads.emplace_back(P0.x, P0.y, h);
            // Colours follow the vertex order of the quad: start, end, end, start. Both lists must
            // change together.
            d.colors[i].push_back(A);
            d.colors[i].push_back(B);
            d.colors[i].push_back(B);
            d.colors[i].push_back(A);
        }
    }
    d.dirty = false;
}

// Contours both groups of styles in one run over a joined level list, ordinary isotherms first,
// then splits the lines back into their two payloads. The coarse flag selects the larger step
// setting and decides whether the payloads stay dirty.
void SimulationRenderingContext::buildIsothermsRenderingData(bool coarse, unsigned threads)
{
    auto& iso = static_cast<SimulationIsothermsSubRenderingData&>(*payloads[IsothermsKind]);
    auto& cond =
        static_cast<SimulationIsothermsSubRenderingData&>(*payloads[CondensationIsothermsKind]);
    std::vector<double> levels;
    for (const auto& style : isotherms)
        levels.push_back(style.temperature);
    for (const auto& style : condensationIsotherms)
        levels.push_back(style.temperature);
    // The workers share the mesh read-only: its search tree is built here, before they start.
    if (!mesh->triangles().empty() && mesh->getSpatialIndex().empty())
        mesh->buildSpatialIndex();
    // Without an evaluator this stays empty, and the payloads then keep one empty entry per style.
    isotherm_lines_t lines;
    if (fieldEvaluator)
        generateIsothermSegments(*mesh, *result, coarse ? coarseIsothermStep : isothermStep,
                                 fieldEvaluator, levels, lines, threads);

    // Range, scale and height are copied from the temperature map, so its payload must hold
    // current values before this runs.
    const SimulationSubRenderingData& map = payload(TemperatureMapKind);
    for (SimulationIsothermsSubRenderingData* target : {&iso, &cond})
    {
        target->temperatureMin = map.valueMin;
        target->temperatureMax = map.valueMax;
        target->temperatureScale = map.valueScale;
        target->height = map.height;
        // Every per-style list is sized here, even for levels that produce no line, so a style
        // index is valid in all of them.
        const std::size_t count = target == &iso ? isotherms.size() : condensationIsotherms.size();
        target->points.assign(count, {});
        target->xLookup.assign(count, {});
        target->yLookup.assign(count, {});
        target->colors.assign(count, {});
        target->labelAnchors.assign(count, {});
        target->widths.assign(count, 0.0);
        target->styles.assign(count, 0);
    }
    for (std::size_t L = 0; L < lines.size() && L < levels.size(); ++L)
    {
        const bool first = L < isotherms.size();
        SimulationIsothermsSubRenderingData& target = first ? iso : cond;
        // Undoes the joining of the levels: with 3 isotherms and 2 condensation isotherms, entry 4
        // is style 1 of the second group.
        const std::size_t G = first ? L : L - isotherms.size();
        const IsothermStyle& style = first ? isotherms[G] : condensationIsotherms[G];
        const std::size_t P = lines[L].size();
        target.points[G].resize(P);
        target.xLookup[G].resize(P);
        target.yLookup[G].resize(P);
        target.colors[G].resize(P);
        target.labelAnchors[G].resize(P);
        target.widths[G] = style.width;
        target.styles[G] = style.style;
        // One height serves the whole line, since its temperature is constant: with a minimum of
        // -5 and a scale of 0.05, a level of 15 lies at 1.0.
        const double z = (style.temperature - target.temperatureMin) * target.temperatureScale;
        for (std::size_t H = 0; H < P; ++H)
        {
            const isotherm_polyline_t& line = lines[L][H];
            auto& points = target.points[G][H];
            points.reserve(line.size());
            for (const auto& p : line)
            {
                const int index = static_cast<int>(points.size());
                points.emplace_back(p.x, p.y, z);
                // Both lookups lead from exact coordinates to the point index, one keyed by x
                // first and the other by y first. A point that occurs twice in a line keeps its
                // last index.
                target.xLookup[G][H][p.x][p.y] = index;
                target.yLookup[G][H][p.y][p.x] = index;
            }
            target.colors[G][H].assign(line.size(), style.color);
            // Labels are anchored at both ends of the line; the check for an empty line protects
            // front() and back().
            if (style.labels && !line.empty())
            {
                target.labelAnchors[G][H].push_back(
                    {style.temperature, line.front().x, line.front().y, z});
                target.labelAnchors[G][H].push_back(
                    {style.temperature, line.back().x, line.back().y, z});
            }
        }
    }
    // Only a fine pass clears the flags; after a coarse one both payloads still count as out of
    // date.
    iso.dirty = coarse;
    cond.dirty = coarse;
}

} // namespace heat_conduction_2d
} // namespace ky
