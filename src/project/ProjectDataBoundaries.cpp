/*
 * Tops up the "boundaries" group of each dictionary it finds in the graph to the size of a default
 * set. buildDefaultBoundaries() picks the sets from the bits of `kind`, addSet() walks groups,
 * fills and variants, and makeBoundary() turns a table row into a parameter map. Existing entries
 * are counted, not matched by name.
 */
#include "project/ProjectData.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Translate.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <string>

namespace Termivo
{

namespace
{

// One row of a default set. The dew and mold resistances are separate because they can differ from
// the flow value: "Internal Wall" has 0.13 for flows but 0.25 for the other two.
struct DefaultBoundary
{
    const char* name;
    double flowsAirTemperature;
    double flowsResistance;
    double dewResistance;
    double moldResistance;
    bool hasHumidity;
    bool hasTopLevelAirTemperature;
    ky::math::vec4<float> color;
};

// The sibling program's four boundaries.
const DefaultBoundary kSiblingSet[] = {
    {"Internal", 20.0, 0.13, 0.13, 0.13, true, false, {1.0f, 0.0f, 0.0f, 1.0f}},
    {"Internal increased resistance", 20.0, 0.2, 0.2, 0.2, true, false, {1.0f, 0.0f, 1.0f, 1.0f}},
    {"External", 0.0, 0.04, 0.04, 0.04, true, false, {0.0f, 0.0f, 1.0f, 1.0f}},
    {"External increased resistance", 0.0, 0.13, 0.13, 0.13, true, false, {0.0f, 0.6f, 1.0f, 1.0f}},
};

// A new project's two wall boundaries.
const DefaultBoundary kWallSet[] = {
    {"Internal Wall", 20.0, 0.13, 0.25, 0.25, false, false, {1.0f, 0.0f, 0.0f, 1.0f}},
    {"External Wall", 0.0, 0.04, 0.04, 0.04, false, true, {0.0f, 0.0f, 1.0f, 1.0f}},
};

void setSubValue(parameter_map_t& boundary, const char* kind, const char* key, double value)
{
    parameter_map_t* sub = ky::findParameterMap(kind, boundary);
    if (!sub)
    {
        boundary[kind] = parameter_map_t();
        // The map stores its own copy of the new sub-map, so the pointer to write through has to
        // be looked up again.
        sub = ky::findParameterMap(kind, boundary);
    }
    (*sub)[key] = value;
}

parameter_map_t makeBoundary(const parameter_map_t& nodeDefaults, const DefaultBoundary& d, int id)
{
    // Layers go from general to specific: the node's defaults, then initDefaultBoundary(), then
    // the row's values, which therefore win.
    parameter_map_t boundary = nodeDefaults;
    ky::heat_conduction_2d::initDefaultBoundary(boundary);
    boundary["id"] = id;
    boundary["name"] = std::wstring(ky::translate(d.name));
    // Wrapped in std::string because the map keeps a value's exact type; a bare literal would not
    // match a reader asking for a string.
    boundary["type"] = std::string("environment_air");
    setSubValue(boundary, "flows", "air_temperature", d.flowsAirTemperature);
    setSubValue(boundary, "flows", "surface_resistance", d.flowsResistance);
    setSubValue(boundary, "dew", "surface_resistance", d.dewResistance);
    setSubValue(boundary, "mold", "surface_resistance", d.moldResistance);
    if (d.hasHumidity)
        boundary["humidity"] = 0.6;
    if (d.hasTopLevelAirTemperature)
        boundary["air_temperature"] = d.flowsAirTemperature;
    boundary["color"] = d.color;
    return boundary;
}

template <std::size_t N>
void addSet(ProjectData::validator_graph_t& graph, const DefaultBoundary (&set)[N])
{
    for (int group = 0; group < graph.getGroupCount(); ++group)
        for (int fill = 0; fill < graph.getPslgFillCount(group); ++fill)
            for (int variant = 0; variant < graph.getBoundaryVariantCount(group, fill); ++variant)
            {
                auto dictionary = graph.getDictionaryValidator(group, fill, variant);
                if (!dictionary)
                    continue;
                std::size_t n = dictionary->getGroup("boundaries").size();
                for (std::size_t p = 0; p < N; ++p)
                {
                    // With one boundary present and the wall set, n is 1: row 0 is skipped, and
                    // row 1 is added as "boundary1" with id 1, making n 2.
                    if (n > p)
                        continue;
                    auto node = boost::make_shared<ky::ParameterMapAlgorithmValidator>(
                        "boundary", ky::heat_conduction_2d::boundaryDescriptor());
                    node->setParameterMap(
                        makeBoundary(node->getParameterMap(), set[p], static_cast<int>(n)), true);
                    dictionary->add(node, "boundaries", "boundary" + std::to_string(n));
                    ++n;
                }
            }
}

} // namespace

void ProjectData::buildDefaultBoundaries(int kind, bool rebuild)
{
    // For kind 15 without rebuild both sets apply, but the sibling set first fills each dictionary
    // to four, so the two wall rows find nothing to add. With rebuild, the wall set needs exactly
    // 12.
    if (kind & 3)
        addSet(*validatorGraph, kSiblingSet);
    if ((rebuild && kind == 12) || (!rebuild && (kind & 12)))
        addSet(*validatorGraph, kWallSet);
}

} // namespace Termivo
