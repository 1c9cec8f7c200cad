/*
 * Holds what is needed to draw one simulation step and turns it into vertex arrays on request.
 * configure stores the inputs and marks the payloads dirty; getPayload then picks the builder for
 * a kind, and the builder writes into the payload object that the slot already holds. The mesh,
 * map and flux builders clear the dirty flag at their end, so the next request returns the arrays
 * without work. The isotherm kinds depend on the temperature map, which is built ahead of them
 * when dirty. Slot number, payload class and the casts made here must agree.
 */
#include "results/SimulationRenderingContext.h"

#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "results/ColorRamps.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

#include <cfloat>
#include <cmath>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// The class in a slot is fixed here, and configure and payload() cast to it without a check, so a
// new kind needs its class chosen in this loop and in the casts alike. A fresh payload starts
// dirty.
std::vector<boost::shared_ptr<SimulationSubRenderingDataBase>> newPayloads()
{
    std::vector<boost::shared_ptr<SimulationSubRenderingDataBase>> p(RenderingDataKindCount);
    for (int k = 0; k < RenderingDataKindCount; ++k)
    {
        if (k == IsothermsKind || k == CondensationIsothermsKind)
            p[k].reset(new SimulationIsothermsSubRenderingData);
        else if (k == CondensationKind)
            p[k].reset(new SimulationCondensationSubRenderingData);
        else
            p[k].reset(new SimulationSubRenderingData);
    }
    return p;
}

// A missing entry yields 0, and whatever the lookup left in v on failure is dropped. With both
// ends of a range missing, rangeScale sees a span of 0 and returns 0, so an automatic range gives
// a flat map instead of a division by zero.
double mapDouble(const parameter_map_t& map, const char* key)
{
    double v = 0;
    return getDoubleParameter(key, map, v) ? v : 0.0;
}

} // namespace

SimulationRenderingContext::SimulationRenderingContext() : payloads(newPayloads()) {}

// The members first take their in-class defaults, with no payloads at all; the assignment then
// fills them from the other context.
SimulationRenderingContext::SimulationRenderingContext(const SimulationRenderingContext& other)
{
    *this = other;
}

SimulationRenderingContext&
SimulationRenderingContext::operator=(const SimulationRenderingContext& other)
{
    // Without this test a self-assignment would clear the payloads below and then copy from the
    // emptied list.
    if (this == &other)
        return *this;
    mesh = other.mesh;
    result = other.result;
    analysis = other.analysis;
    analysisMap = other.analysisMap;
    graphsHeight = other.graphsHeight;
    temperatureSettings = other.temperatureSettings;
    flowSettings = other.flowSettings;
    isothermStep = other.isothermStep;
    coarseIsothermStep = other.coarseIsothermStep;
    isotherms = other.isotherms;
    condensation = other.condensation;
    condensationIsotherms = other.condensationIsotherms;
    fieldEvaluator = other.fieldEvaluator;
    // clone keeps the class and the dirty flag of a payload, so a built one needs no rebuild in
    // the copy, and clearing one context leaves the arrays of the other alone. Mesh, result and
    // analysis are shared, so coefficients computed into the result show up in both contexts.
    payloads.clear();
    for (const auto& p : other.payloads)
        payloads.emplace_back(p ? p->clone() : nullptr);
    minimumTemperaturePoints = other.minimumTemperaturePoints;
    return *this;
}

SimulationRenderingContext::~SimulationRenderingContext() = default;

void SimulationRenderingContext::configure(
    boost::shared_ptr<SimulationData> mesh_, boost::shared_ptr<SimulationResult<double>> result_,
    boost::shared_ptr<SimulationAnalysis> analysis_, const parameter_map_t& analysisMap_,
    double graphsHeight_, const FieldRangeSettings& temperatureSettings_,
    const FieldRangeSettings& flowSettings_, double isothermStep_, double coarseIsothermStep_,
    const std::vector<IsothermStyle>& isotherms_, const ResultDisplayColors& condensation_,
    const std::vector<IsothermStyle>& condensationIsotherms_, rendering_field_evaluator_t evaluator)
{
    // Must come first: clear() replaces a payload's contents with those of a fresh object, label
    // settings included, so the settings handed out further down would be lost if this ran after
    // them.
    invalidateAll();
    mesh = mesh_;
    result = result_;
    analysis = analysis_;
    analysisMap = analysisMap_;
    graphsHeight = graphsHeight_;
    temperatureSettings = temperatureSettings_;
    flowSettings = flowSettings_;
    isothermStep = isothermStep_;
    coarseIsothermStep = coarseIsothermStep_;
    isotherms = isotherms_;
    condensation = condensation_;
    condensationIsotherms = condensationIsotherms_;
    fieldEvaluator = evaluator;
    payload(TemperatureMapKind).labelSettings = temperatureSettings.labelSettings;
    static_cast<SimulationCondensationSubRenderingData&>(*payloads[CondensationKind])
        .labelSettings = condensation.labelSettings;
    // A payload has one set of label settings, so the first level speaks for the whole list. With
    // an empty list the defaults left by clear() stay.
    if (!isotherms.empty())
        static_cast<SimulationIsothermsSubRenderingData&>(*payloads[IsothermsKind]).labelSettings =
            isotherms.front().labelSettings;
    if (!condensationIsotherms.empty())
        static_cast<SimulationIsothermsSubRenderingData&>(*payloads[CondensationIsothermsKind])
            .labelSettings = condensationIsotherms.front().labelSettings;
}

// The payloads are emptied in place, so a pointer handed out by getPayload stays attached to its
// slot and sees first the emptied and later the rebuilt arrays.
void SimulationRenderingContext::invalidateAll()
{
    for (auto& p : payloads)
        p->clear();
    minimumTemperaturePoints.clear();
}

// Valid for the kinds whose slot holds a SimulationSubRenderingData, that is 0, 1, 3, 4 and 7:
// neither the cast nor the index is checked.
SimulationSubRenderingData& SimulationRenderingContext::payload(int kind)
{
    return static_cast<SimulationSubRenderingData&>(*payloads[static_cast<std::size_t>(kind)]);
}

boost::shared_ptr<SimulationSubRenderingDataBase>
SimulationRenderingContext::getPayload(int kind, int& size, bool build, bool flag)
{
    // A request that builds nothing reports 0, by which the caller knows that there is no memory
    // to book.
    size = 0;
    if (kind < 0 || kind >= RenderingDataKindCount)
        return {};
    boost::shared_ptr<SimulationSubRenderingDataBase> p = payloads[static_cast<std::size_t>(kind)];
    // A clean payload is rebuilt only with flag set. Without mesh, result or analysis the payload
    // is handed back as it stands, possibly empty and still dirty, so a caller with a kind in
    // range gets an object and not null.
    if (!((p->dirty || flag) && build && mesh && result && analysis))
        return p;
    switch (kind)
    {
    case MeshKind:
        buildMeshData();
        break;
    case TemperatureMapKind:
        buildTemperatureMapData();
        break;
    case FluxMapKind:
        buildFluxMapData();
        break;
    case TriangleValueMapKind:
        buildTriangleValueMapData();
        break;
    case FluxSurfaceKind:
        buildFluxSurfaceData();
        break;
    case CondensationKind:
        buildCondensationRenderingData();
        break;
    case IsothermsKind:
    case CondensationIsothermsKind:
        // The isotherm heights come from the temperature map's range.
        if (payloads[TemperatureMapKind]->dirty)
        {
            buildTemperatureMapData();
            // The caller books one number per request, so the map built on the way is counted too:
            // a map of 10000 bytes and isotherms of 4000 report 14000.
            size += payloads[TemperatureMapKind]->memorySize();
        }
        buildIsothermsRenderingData(flag);
        break;
    default:
        break;
    }
    size += p->memorySize();
    return p;
}

// Vertices are shared here and keep the order of the mesh positions, so the triangle indices can
// be copied unchanged. The temperature and error maps repeat the vertices per triangle instead.
void SimulationRenderingContext::buildMeshData()
{
    SimulationSubRenderingData& d = payload(MeshKind);
    d.positions.clear();
    d.indices.clear();
    d.positions.reserve(mesh->positions().size());
    for (const auto& p : mesh->positions())
        d.positions.emplace_back(p.x, p.y, 0.0);
    d.indices.reserve(3 * mesh->triangles().size());
    for (const auto& t : mesh->triangles())
    {
        d.indices.push_back(t.index_0);
        d.indices.push_back(t.index_1);
        d.indices.push_back(t.index_2);
    }
    d.dirty = false;
}

// Writes three separate vertices per triangle, because a vertex carries the polynomial of its
// triangle and a neighbour has another one. Two triangles with six coefficients give 6 vertices
// and 36 floats. The early return leaves the payload dirty, so the next request tries again.
void SimulationRenderingContext::buildTemperatureMapData()
{
    SimulationSubRenderingData& d = payload(TemperatureMapKind);
    const auto& triangles = mesh->triangles();
    const auto& positions = mesh->positions();
    const std::size_t n = result->coefficientCount();
    // A result of another mesh (too few coefficients or temperatures) is not drawn.
    if (triangles.empty() || result->coefficients.empty() || n == 0 ||
        result->coefficients.size() < n * triangles.size())
        return;
    d.valueMin = mapDouble(analysisMap, "min_t");
    d.valueMax = mapDouble(analysisMap, "max_t");
    // The value range sets the height and the display range the colour; they differ once the user
    // fixes an extent. With values from 5 to 25, a temperature of 20 gets z = 15 * 0.05 = 0.75,
    // while a user extent of 0 to 40 colours it at 20 * 0.025 = 0.5.
    d.valueScale = rangeScale(d.valueMin, d.valueMax);
    d.height = graphsHeight;
    if (temperatureSettings.autoExtent)
    {
        d.displayMin = d.valueMin;
        d.displayMax = d.valueMax;
    }
    else
    {
        d.displayMin = temperatureSettings.extentMin;
        d.displayMax = temperatureSettings.extentMax;
    }
    d.displayScale = rangeScale(d.displayMin, d.displayMax);
    d.positions.assign(3 * triangles.size(), math::vec3<double>());
    d.colors.assign(3 * triangles.size(), math::vec4<float>());
    d.indices.assign(3 * triangles.size(), 0);
    d.coefficients.assign(3 * triangles.size() * n, 0.0f);
    // Starting from 0 keeps the top at or above the base plane even when all heights are negative.
    d.heightTop = 0;
    for (std::size_t t = 0; t < triangles.size(); ++t)
    {
        const double* c = &result->coefficients[t * n];
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t v = 3 * t + static_cast<std::size_t>(k);
            const std::uint32_t m = triangles[t].corner(k);
            // A corner index past the positions or temperatures falls back on default values
            // rather than reading out of bounds. The vertex is still written, which keeps the
            // layout of three vertices per triangle intact.
            const bool known = m < positions.size() && m < result->temperatures.size();
            const math::vec2<double> p = m < positions.size() ? positions[m] : math::vec2<double>();
            const double T = known ? result->temperatures[m] : 0.0;
            const double z = (T - d.valueMin) * d.valueScale;
            d.positions[v] = math::vec3<double>(p.x, p.y, z);
            temperatureColor((T - d.displayMin) * d.displayScale, d.colors[v]);
            for (std::size_t i = 0; i < n; ++i)
                d.coefficients[v * n + i] = static_cast<float>(c[i]);
            d.indices[v] = static_cast<std::uint32_t>(v);
            if (z > d.heightTop)
                d.heightTop = z;
        }
    }
    d.dirty = false;
}

// Draws an arrow per triangle as three line segments, six vertices in all: the shaft and two barbs
// that start at the tip. The block of triangle t begins at 6 * t whatever the order of the cycles,
// and a triangle that is skipped or belongs to no cycle keeps its default-constructed vertices.
void SimulationRenderingContext::buildFluxMapData()
{
    SimulationSubRenderingData& d = payload(FluxMapKind);
    const auto& triangles = mesh->triangles();
    const auto& positions = mesh->positions();
    const std::size_t n = result->coefficientCount();
    if (result->coefficients.empty() || n == 0 ||
        result->coefficients.size() < n * triangles.size())
        return;
    d.valueMin = mapDouble(analysisMap, "min_flux");
    d.valueMax = mapDouble(analysisMap, "max_flux");
    d.valueScale = 0;
    d.height = 0;
    if (flowSettings.autoExtent)
    {
        d.displayMin = d.valueMin;
        d.displayMax = d.valueMax;
    }
    else
    {
        d.displayMin = flowSettings.extentMin;
        d.displayMax = flowSettings.extentMax;
    }
    d.displayScale = rangeScale(d.displayMin, d.displayMax);
    d.positions.assign(6 * triangles.size(), math::vec3<double>());
    d.colors.assign(6 * triangles.size(), math::vec4<float>());
    for (const auto& cycle : mesh->cycles())
    {
        Material material(cycle.material);
        // Looked up once per cycle, since the triangles of a cycle share its material.
        const math::vec2<double> k = material.conductivityAt(10.0);
        for (unsigned t : cycle.triangle_indices)
        {
            if (t >= triangles.size())
                continue;
            const auto& tri = triangles[t];
            if (tri.index_0 >= positions.size() || tri.index_1 >= positions.size() ||
                tri.index_2 >= positions.size())
                continue;
            // The arrow length follows the square root of the area, so arrows shrink as the mesh
            // gets finer. fabs covers a negative area, whose root would be NaN.
            const double s = std::sqrt(std::fabs(tri.area));
            const math::vec2<double> c(
                (positions[tri.index_0].x + positions[tri.index_1].x + positions[tri.index_2].x) /
                    3.0,
                (positions[tri.index_0].y + positions[tri.index_1].y + positions[tri.index_2].y) /
                    3.0);
            math::vec2<double> f(0, 0);
            result->evaluate(&result->coefficients[static_cast<std::size_t>(t) * n], k, c, f);
            const double M = std::sqrt(f.x * f.x + f.y * f.y);
            // A zero flux leaves u at zero, which avoids dividing by M and folds the six vertices
            // onto the centroid.
            math::vec2<double> u(0, 0);
            if (M > 0)
                u = math::vec2<double>(f.x / M, f.y / M);
            // The tip lies half an arrow from the centroid against f, and the barbs lead back from
            // it. For c = (0, 0), s = 1 and u = (1, 0) the tip is (-0.5, 0), the tail (0.5, 0), w1
            // = (2/3, 1/3) and w2 = (2/3, -1/3), so the barbs end at (-0.3, 0.1) and (-0.3, -0.1).
            const math::vec2<double> tip(c.x - 0.5 * s * u.x, c.y - 0.5 * s * u.y);
            const math::vec2<double> tail(c.x + 0.5 * s * u.x, c.y + 0.5 * s * u.y);
            const math::vec2<double> w1((2 * u.x - u.y) / 3, (u.x + 2 * u.y) / 3);
            const math::vec2<double> w2((2 * u.x + u.y) / 3, (2 * u.y - u.x) / 3);
            const std::size_t v = 6 * static_cast<std::size_t>(t);
            d.positions[v] = math::vec3<double>(tip.x, tip.y, 0);
            d.positions[v + 1] = math::vec3<double>(tail.x, tail.y, 0);
            d.positions[v + 2] = math::vec3<double>(tip.x, tip.y, 0);
            d.positions[v + 3] =
                math::vec3<double>(tip.x + 0.3 * s * w1.x, tip.y + 0.3 * s * w1.y, 0);
            d.positions[v + 4] = math::vec3<double>(tip.x, tip.y, 0);
            d.positions[v + 5] =
                math::vec3<double>(tip.x + 0.3 * s * w2.x, tip.y + 0.3 * s * w2.y, 0);
            math::vec4<float> color;
            fluxColor((M - d.displayMin) * d.displayScale, color);
            for (std::size_t i = 0; i < 6; ++i)
                d.colors[v + i] = color;
        }
    }
    d.dirty = false;
}

// Colours a triangle evenly by its error, so its vertices cannot be shared with a neighbour of
// another colour. With errors 2, 4 and 6 the scale is 0.25 and the triangles are coloured at 0,
// 0.5 and 1.
void SimulationRenderingContext::buildTriangleValueMapData()
{
    SimulationSubRenderingData& d = payload(TriangleValueMapKind);
    const auto& triangles = mesh->triangles();
    const auto& positions = mesh->positions();
    // Only the triangles that have a fit error are drawn.
    const std::size_t count = std::min(result->errors.size(), triangles.size());
    // Without errors the range stays inverted; rangeScale then returns 0, the arrays stay empty
    // and the payload still counts as built.
    double lo = DBL_MAX, hi = -DBL_MAX;
    for (std::size_t t = 0; t < count; ++t)
    {
        lo = std::min(lo, result->errors[t]);
        hi = std::max(hi, result->errors[t]);
    }
    d.valueMin = d.displayMin = lo;
    d.valueMax = d.displayMax = hi;
    d.displayScale = rangeScale(lo, hi);
    d.valueScale = 0;
    d.height = 0;
    d.positions.assign(3 * count, math::vec3<double>());
    d.colors.assign(3 * count, math::vec4<float>());
    d.indices.assign(3 * count, 0);
    for (std::size_t t = 0; t < count; ++t)
    {
        math::vec4<float> color;
        temperatureColor((result->errors[t] - lo) * d.displayScale, color);
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t v = 3 * t + static_cast<std::size_t>(k);
            const std::uint32_t m = triangles[t].corner(k);
            const math::vec2<double> p = m < positions.size() ? positions[m] : math::vec2<double>();
            d.positions[v] = math::vec3<double>(p.x, p.y, 0);
            d.colors[v] = color;
            d.indices[v] = static_cast<std::uint32_t>(v);
        }
    }
    d.dirty = false;
}

// Points collected earlier are kept until invalidateAll empties the list or the setting is found
// switched off. An analysis without boundary records leaves the list empty, so the next call goes
// through it again.
int SimulationRenderingContext::collectMinimumTemperaturePoints()
{
    if ((!minimumTemperaturePoints.empty() && temperatureSettings.minimumTemperaturePoints) ||
        !analysis)
        return static_cast<int>(minimumTemperaturePoints.size());
    minimumTemperaturePoints.clear();
    if (!temperatureSettings.minimumTemperaturePoints)
        return 0;
    for (const auto& record : analysis->boundary_analysis)
        minimumTemperaturePoints.emplace_back(record.min_t_position.x, record.min_t_position.y,
                                              record.min_t);
    return static_cast<int>(minimumTemperaturePoints.size());
}

} // namespace heat_conduction_2d
} // namespace ky
