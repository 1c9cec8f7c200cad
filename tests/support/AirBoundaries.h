#pragma once
// Air boundaries as a new project makes them, and adding them to a group's dictionary, for the
// tests that simulate a drawn section with the default scripts.

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/BoundaryParameters.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace air_boundaries
{

/// A boundary as a new project makes it: the descriptor's defaults, then the set's values.
/// Without a name id 0 is named "Inside", any other "Outside".
inline parameter_map_t airBoundary(int id, double temperature, double resistance,
                                   const wchar_t* name = nullptr)
{
    ky::ParameterMapAlgorithmValidator node("boundary",
                                            ky::heat_conduction_2d::boundaryDescriptor());
    parameter_map_t b = node.getParameterMap();
    ky::heat_conduction_2d::initDefaultBoundary(b);
    b["id"] = id;
    b["name"] = std::wstring(name ? name : id == 0 ? L"Inside" : L"Outside");
    b["type"] = std::string("environment_air");
    for (const char* kind : {"flows", "dew", "mold"})
    {
        parameter_map_t* sub = ky::findParameterMap(kind, b);
        if (!sub)
        {
            b[kind] = parameter_map_t();
            sub = ky::findParameterMap(kind, b);
        }
        (*sub)["surface_resistance"] = resistance;
    }
    (*ky::findParameterMap("flows", b))["air_temperature"] = temperature;
    return b;
}

/// Appends each boundary as a node of the dictionary's "boundaries" group.
inline void addBoundaries(ky::DictionaryAlgorithmValidator& dictionary,
                          const std::vector<parameter_map_t>& boundaries)
{
    for (const auto& b : boundaries)
    {
        auto node = boost::make_shared<ky::ParameterMapAlgorithmValidator>(
            "boundary", ky::heat_conduction_2d::boundaryDescriptor());
        node->setParameterMap(b, true);
        const int n = static_cast<int>(dictionary.getGroup("boundaries").size());
        dictionary.add(node, "boundaries", "boundary" + std::to_string(n));
    }
}

} // namespace air_boundaries
