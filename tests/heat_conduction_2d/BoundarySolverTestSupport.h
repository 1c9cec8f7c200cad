#pragma once
// Small builders for boundary-solver tests, and the EN ISO 13788 formulas written out
// independently of the program (the dew point by bisection, not by the closed inverse).

#include "core/ParameterMap.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/ClimaticData.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace bstest
{

using ky::heat_conduction_2d::BoundarySolver;
using ky::heat_conduction_2d::ClimaticCity;
using ky::heat_conduction_2d::ClimaticData;
using ky::heat_conduction_2d::ClimaticTown;

constexpr double day = 86400.0;

/// EN ISO 13788 saturation pressure, Pa.
inline double isoPsat(double theta)
{
    return theta >= 0 ? 610.5 * std::exp(17.269 * theta / (237.3 + theta))
                      : 610.5 * std::exp(21.875 * theta / (265.5 + theta));
}

/// The temperature whose saturation pressure is p, by bisection on isoPsat.
inline double isoDewPoint(double p)
{
    double lo = -100, hi = 100;
    for (int i = 0; i < 200; ++i)
    {
        const double mid = (lo + hi) / 2;
        (isoPsat(mid) < p ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

/// One boundary map, built key by key.
struct Boundary
{
    parameter_map_t map;

    explicit Boundary(const parameter_map_t& existing) : map(existing) {}

    Boundary(int id, const std::wstring& name, const std::string& type = "environment_air")
    {
        map["id"] = id;
        map["name"] = name;
        map["type"] = type;
    }

    template <class T> Boundary& top(const char* key, const T& value)
    {
        map[key] = value;
        return *this;
    }
    Boundary& top(const char* key, const char* value) { return top(key, std::string(value)); }

    /// Sets `key` in the analysis sub-map `kind`, creating the sub-map. Values are stored with
    /// their own type; text literals as std::string.
    template <class T> Boundary& in(const char* kind, const char* key, const T& value)
    {
        if (!ky::findParameterMap(kind, map))
            map[kind] = parameter_map_t();
        (*ky::findParameterMap(kind, map))[key] = value;
        return *this;
    }
    Boundary& in(const char* kind, const char* key, const char* value)
    {
        return in(kind, key, std::string(value));
    }
    template <class T> Boundary& flows(const char* key, const T& value)
    {
        return in("flows", key, value);
    }

    /// Fixed air temperature and humidity in the three sub-maps alike.
    Boundary& air(double temperature, double humidity = 0.5)
    {
        for (const char* kind : {"flows", "dew", "mold"})
        {
            in(kind, "air_temperature_type", "fixed");
            in(kind, "air_temperature", temperature);
            in(kind, "humidity_type", "fixed");
            in(kind, "humidity", humidity);
        }
        return *this;
    }

    operator parameter_map_t() const { return map; }
};

inline parameter_map_t couples(const std::vector<std::pair<int, int>>& rows, int mainCouple = -1)
{
    ParameterVector grid;
    for (const auto& r : rows)
    {
        parameter_map_t row;
        row["internal_id"] = r.first;
        row["external_id"] = r.second;
        grid.push_back(row);
    }
    parameter_map_t coupling;
    coupling["couples"] = grid;
    coupling["int_ext_couple"] = mainCouple;
    return coupling;
}

inline parameter_map_t grouping(const std::string& groupBy, bool connectedOnly = false)
{
    parameter_map_t g;
    g["group_by"] = groupBy;
    g["connected_only"] = connectedOnly;
    return g;
}

inline parameter_map_t timing(const std::string& month)
{
    parameter_map_t nested;
    nested["__descriptor_name__"] = std::string("__monthly__");
    nested["month"] = month;
    parameter_map_t t;
    t["timing"] = nested;
    return t;
}

/// One country "Testland" with cities of the given zones; city c has altitude 100 + 100 c,
/// monthly temperatures 10 c + k - 5 and vapour pressures 600 + 10 k.
inline ClimaticData testCountry(const std::vector<int>& zones)
{
    ClimaticData data(L"Testland", L"TL");
    for (std::size_t c = 0; c < zones.size(); ++c)
    {
        ClimaticCity city;
        city.name = L"City" + std::to_wstring(c);
        city.zone = zones[c];
        city.altitude = 100.f + 100.f * static_cast<float>(c);
        for (int k = 0; k < 12; ++k)
        {
            city.temperatures[k] = static_cast<float>(10 * static_cast<int>(c) + k - 5);
            city.vapourPressures[k] = static_cast<float>(600 + 10 * k);
        }
        data.cities.push_back(city);
    }
    ClimaticTown town;
    town.name = L"Town0";
    data.towns.push_back(town);
    return data;
}

/// Everything a solver is built from; `build` constructs it.
struct SolverInput
{
    ParameterVector list;
    parameter_map_t coupling;
    parameter_map_t groupingMap = grouping("none");
    parameter_map_t timingMap;
    std::vector<ClimaticData> climatic;
    BoundarySolver::AdjacencyCallback adjacency;
    BoundarySolver::BoundaryFilter filter;
    std::string kind = "flows";

    BoundarySolver build() const
    {
        return BoundarySolver(list, coupling, groupingMap, timingMap, climatic, adjacency, filter,
                              kind, L"label");
    }
};

} // namespace bstest
