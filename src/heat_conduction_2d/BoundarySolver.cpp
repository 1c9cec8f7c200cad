#include "heat_conduction_2d/BoundarySolver.h"

#include "heat_conduction_2d/BoundarySolverHelpers.h"
#include "heat_conduction_2d/Psychrometrics.h"

#include <string>
#include <utility>

namespace ky
{
namespace heat_conduction_2d
{

using namespace solver_detail;

namespace
{

// Keys that a sub-map keeps as its own when it takes its values from a base.
bool keptFromBase(const std::string& key, const std::string& kind, const std::string& base)
{
    if (key == "analysis_group" || key == "phi_sat")
        return true;
    if (kind == "dew" && key == "surface_resistance")
        return true;
    return kind == "dew" && base == "flows" && (key == "humidity_type" || key == "humidity");
}

[[noreturn]] void raiseCycle(const std::set<std::pair<int, std::string>>& visited,
                             const ParameterVector& list)
{
    std::wstring text = tr("Found cyclic dependency computing boundary condition");
    bool first = true;
    for (const auto& pair : visited)
    {
        text += first ? L": " : L", ";
        first = false;
        // Only pairs whose position was checked are inserted.
        std::wstring wideKind;
        toWide(pair.second, wideKind);
        text += boundaryName(list[pair.first]) + L" - " + wideKind;
    }
    raise(text);
}

} // namespace

BoundarySolver::BoundarySolver()
{
    monthBoundaryTimes(monthTimes);
    heat_conduction_2d::monthNames(monthNames);
}

BoundarySolver::BoundarySolver(const ParameterVector& boundaryList, const parameter_map_t& coupling,
                               const parameter_map_t& grouping, const parameter_map_t& timing,
                               const std::vector<ClimaticData>& climatic,
                               AdjacencyCallback adjacency, BoundaryFilter filter,
                               const std::string& kind, const std::wstring& text)
    : couplingParameters(coupling), groupingParameters(grouping), timingParameters(timing),
      climaticData(climatic), adjacencyCallback(std::move(adjacency)),
      boundaryFilter(std::move(filter)), variant(kind), label(text)
{
    // Every later step uses ids as positions in the list.
    checkBoundaryIds(boundaryList);
    boundaries.resize(boundaryList.size());
    for (std::size_t i = 0; i < boundaryList.size(); ++i)
        resolveBoundary(variant, boundaryList, boundaryList[i], boundaries[i]);
    monthBoundaryTimes(monthTimes);
    heat_conduction_2d::monthNames(monthNames);
    finishSetup();
}

BoundarySolver::~BoundarySolver() = default;

void BoundarySolver::resolveBoundary(const std::string& kind, const ParameterVector& list,
                                     const parameter_map_t& boundary, parameter_map_t& out)
{
    parameter_map_t resolved;
    ::getParameter<parameter_map_t>(kind, boundary, resolved);
    VisitedBases visited;
    resolveBaseBoundary(kind, list, boundary, visited, resolved);
    out = boundary;
    for (auto& entry : resolved)
        out[entry.first] = std::move(entry.second);
}

parameter_map_t BoundarySolver::resolvedAnalysisMap(const std::string& kind,
                                                    const ParameterVector& list, int index)
{
    parameter_map_t resolved;
    if (index < 0 || index >= static_cast<int>(list.size()))
        return resolved;
    const parameter_map_t& boundary = list[static_cast<std::size_t>(index)];
    ::getParameter<parameter_map_t>(kind, boundary, resolved);
    VisitedBases visited;
    resolveBaseBoundary(kind, list, boundary, visited, resolved);
    return resolved;
}

void BoundarySolver::resolveBaseBoundary(const std::string& kind, const ParameterVector& list,
                                         const parameter_map_t& boundary, VisitedBases& visited,
                                         parameter_map_t& subMap)
{
    // The chain of bases is walked first and then merged from its far end, without recursion:
    // a damaged file may chain every sub-map of a long list.
    struct Level
    {
        std::string kind;
        std::string base; // the kind this level takes its values from
        parameter_map_t map;
    };
    std::vector<Level> chain;
    chain.push_back(Level{kind, std::string(), std::move(subMap)});
    const parameter_map_t* entry = &boundary;
    for (;;)
    {
        Level& level = chain.back();
        const int id = intOr("id", *entry, 0);
        const int baseId = intOr("base_boundary_id", level.map, id);
        const std::string base = stringOr("base", level.map, "none");
        if (base == "none")
            break;
        if (visited.count(std::make_pair(baseId, base)))
            raiseCycle(visited, list);
        if (baseId < 0 || baseId >= static_cast<int>(list.size()))
            raiseInvalidBoundary(*entry,
                                 "takes its values from a boundary condition that does "
                                 "not exist",
                                 L"base_boundary_id " + std::to_wstring(baseId));
        visited.insert(std::make_pair(baseId, base));
        level.base = base;
        entry = &list[baseId];
        parameter_map_t next;
        ::getParameter<parameter_map_t>(base, *entry, next);
        chain.push_back(Level{base, std::string(), std::move(next)});
    }
    for (std::size_t j = chain.size() - 1; j > 0; --j)
    {
        Level& target = chain[j - 1];
        if (target.map.empty())
            continue;
        for (const auto& value : chain[j].map)
            if (!keptFromBase(value.first, target.kind, target.base))
                target.map[value.first] = value.second;
    }
    subMap = std::move(chain.front().map);
}

void BoundarySolver::checkBoundaryIds(const ParameterVector& list) const
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const int id = intOr("id", list[i], 0);
        if (id != static_cast<int>(i))
            raiseInvalidBoundary(list[i], "has an id that differs from its position in the list",
                                 L"id " + std::to_wstring(id) + L", " + tr("position") + L" " +
                                     std::to_wstring(i));
    }
}

void BoundarySolver::checkCouplings() const
{
    const int count = static_cast<int>(boundaries.size());
    int rows = 0;
    const auto it = couplingParameters.find("couples");
    if (it != couplingParameters.end())
    {
        if (const ParameterVector* couples = boost::any_cast<ParameterVector>(&it->second))
        {
            rows = static_cast<int>(couples->size());
            for (int r = 0; r < rows; ++r)
            {
                for (const char* key : {"internal_id", "external_id"})
                {
                    // -1 stands for "no partner"; anything else must name a boundary.
                    const int id = intOr(key, (*couples)[r], 0);
                    if (id < -1 || id >= count)
                        raise(tr("Boundary coupling") + L" " + std::to_wstring(r + 1) + L": " +
                              tr("no boundary condition has the id") + L" " + std::to_wstring(id));
                }
            }
        }
    }
    const int mainCouple = intOr("int_ext_couple", couplingParameters, -1);
    if (mainCouple != -1 && (mainCouple < 0 || mainCouple >= rows))
        raise(tr("The internal/external couple names no row of the coupling table") + L": " +
              std::to_wstring(mainCouple));
}

void BoundarySolver::finishSetup()
{
    // Stored solvers are read from files: check what the set-up indexes with.
    checkBoundaryIds(boundaries);
    checkCouplings();

    precomputations.assign(boundaries.size(), BoundarySolverPrecomputation());
    discoveredCouplings.clear();
    partners.clear();
    buildGroups();
    computeAllTemperatureCurves();
    computeAllFlowRateCurves();
    // Humidities read the temperature curves.
    computeAllHumidityCurves();
    setupCanHaveMold();
}

} // namespace heat_conduction_2d
} // namespace ky
