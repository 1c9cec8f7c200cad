// Grouping of the boundaries, internal/external partners and the boundaries judged for mould.

#include "heat_conduction_2d/BoundaryParameterGetters.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/BoundarySolverHelpers.h"

#include <boost/any.hpp>

#include <algorithm>
#include <map>

namespace ky
{
namespace heat_conduction_2d
{

using namespace solver_detail;

namespace
{

// The pointer form of any_cast gives null for an entry of another type, so a missing and a
// mistyped table look the same to callers. The result points into the given map and is valid only
// while that entry stays unchanged.
const ParameterVector* couplesOf(const parameter_map_t& coupling)
{
    const auto it = coupling.find("couples");
    return it == coupling.end() ? nullptr : boost::any_cast<ParameterVector>(&it->second);
}

} // namespace

// Rebuilds the accepted set and all groupings from scratch. The curve computations rely on the
// result, since findExternalPartner searches these groups and treats the case of exactly two
// groups specially.
void BoundarySolver::buildGroups()
{
    acceptedBoundaries.clear();
    groups.clear();
    analysisGroups.clear();
    groupOfBoundary.clear();
    // Collects what the later grouping must pass over: boundaries rejected by the filter, which
    // end up in no group, and those that are not environment air, which already have a group of
    // their own.
    std::set<int> excluded;

    for (const parameter_map_t& boundary : boundaries)
    {
        const int id = intOr("id", boundary, 0);
        // Without a filter every boundary is accepted.
        if (!boundaryFilter || boundaryFilter(id))
        {
            acceptedBoundaries.insert(id);
            if (stringOr("type", boundary, std::string()) != "environment_air")
            {
                groups.push_back({id});
                excluded.insert(id);
            }
        }
        else
        {
            excluded.insert(id);
        }
    }

    // Analysis groups come straight from the labels. They are not split by connectivity and do not
    // enter groupOfBoundary.
    groupByLabel("analysis_group", excluded, analysisGroups);

    const std::string groupBy = stringOr("group_by", groupingParameters, std::string());
    if (groupBy == "temperature")
    {
        // Each boundary not yet placed opens a group and pulls in the others with the same air
        // temperature. Fixed temperatures of 20, 5 and 20 on ids 0, 1 and 2 give {0, 2} and {1}.
        std::vector<std::vector<int>> byTemperature;
        std::map<int, int> groupIndex;
        for (std::size_t i = 0; i < boundaries.size(); ++i)
        {
            const int id = intOr("id", boundaries[i], 0);
            if (excluded.count(id))
                continue;
            int index;
            const auto found = groupIndex.find(id);
            if (found == groupIndex.end())
            {
                index = static_cast<int>(byTemperature.size());
                groupIndex[id] = index;
                byTemperature.push_back({id});
            }
            else
            {
                index = found->second;
            }
            for (std::size_t j = 0; j < boundaries.size(); ++j)
            {
                const int other = intOr("id", boundaries[j], 0);
                // A boundary that already has a group is passed over, which keeps the groups
                // disjoint.
                if (j == i || excluded.count(other) || groupIndex.count(other))
                    continue;
                if (sameAirTemperature(boundaries[i], boundaries[j]))
                {
                    byTemperature[index].push_back(other);
                    groupIndex[other] = index;
                }
            }
        }
        // Appends to groups, so the single groups made above keep their places at the front.
        splitConnected(byTemperature, groups);
    }
    else if (groupBy == "group")
    {
        std::vector<std::vector<int>> byLabel;
        // A boundary without a label is left out by groupByLabel, so with this choice it belongs
        // to no group and has no entry in groupOfBoundary.
        groupByLabel("group", excluded, byLabel);
        splitConnected(byLabel, groups);
    }
    else
    {
        for (const parameter_map_t& boundary : boundaries)
        {
            const int id = intOr("id", boundary, 0);
            if (!excluded.count(id))
                groups.push_back({id});
        }
    }

    // The reverse index is built last, because group numbers are final only once all groups have
    // been appended.
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (int id : groups[g])
            groupOfBoundary[id] = static_cast<int>(g);
}

// Compares the settings and not the computed curves, so it can run before any curve exists. Values
// must match exactly, and a missing value equals one that spells out the default. Two different
// types never match, even if they would give the same temperatures.
bool BoundarySolver::sameAirTemperature(const parameter_map_t& a, const parameter_map_t& b) const
{
    if (stringOr("type", a, std::string()) != "environment_air" ||
        stringOr("type", b, std::string()) != "environment_air")
        return false;
    const std::string type = stringOr("air_temperature_type", a, "fixed");
    if (type != stringOr("air_temperature_type", b, "fixed"))
        return false;

    if (type == "fixed")
        return doubleOr("air_temperature", a, 0) == doubleOr("air_temperature", b, 0);
    if (type == "climatic_zone")
    {
        for (const char* key :
             {"air_temperature_climatic_country", "air_temperature_climatic_city"})
            if (intOr(key, a, 0) != intOr(key, b, 0))
                return false;
        return intOr("air_temperature_climatic_town", a, -1) ==
                   intOr("air_temperature_climatic_town", b, -1) &&
               floatOr("air_temperature_climatic_altitude", a, 0) ==
                   floatOr("air_temperature_climatic_altitude", b, 0);
    }
    if (type == "houses")
    {
        // Filled with twelve zeros first, so a boundary without a table equals one whose table is
        // all zeros.
        std::vector<int> ha(12, 0), hb(12, 0);
        getIntVectorParameter("air_temperature_houses", a, ha);
        getIntVectorParameter("air_temperature_houses", b, hb);
        return ha == hb;
    }
    if (type == "per_month")
    {
        std::vector<float> va(12, 0.f), vb(12, 0.f);
        getFloatVectorParameter("air_temperature_per_month", a, va);
        getFloatVectorParameter("air_temperature_per_month", b, vb);
        return va == vb;
    }
    // Only the factor is compared; the boundaries that the factor refers to are not looked at.
    if (type == "int_ext_prop" || type == "ext_prop")
        return floatOr("air_temperature_factor", a, 1) == floatOr("air_temperature_factor", b, 1);
    if (type == "curve")
    {
        numeric::InterpolationCurveBuilder<double> ca, cb;
        getCurveParameter("air_temperature_curve", a, ca);
        getCurveParameter("air_temperature_curve", b, cb);
        return ca == cb;
    }
    return false;
}

// Groups appear in the order in which their labels first occur, and unlabelled boundaries are
// skipped. Labels A, B, A on ids 0, 1, 2 give {0, 2} and {1}. The previous content of out is
// replaced, whereas splitConnected appends.
void BoundarySolver::groupByLabel(const char* key, const std::set<int>& excluded,
                                  std::vector<std::vector<int>>& out) const
{
    std::vector<std::vector<int>> result;
    std::map<std::wstring, std::size_t> numbers;
    for (const parameter_map_t& boundary : boundaries)
    {
        const int id = intOr("id", boundary, 0);
        if (excluded.count(id))
            continue;
        std::wstring text;
        getWStringParameter(key, boundary, text);
        if (text.empty())
            continue;
        // emplace leaves an existing label alone and returns its entry. For a new label the stored
        // number is the size before the group is added, which is exactly the index of the group
        // added next.
        const auto found = numbers.emplace(text, result.size());
        if (found.second)
            result.emplace_back();
        result[found.first->second].push_back(id);
    }
    out = std::move(result);
}

// Splits each group into its connected components by a depth-first walk. Boundaries of different
// groups are not compared, so groups are never merged. In group {3, 1, 2} with only 3 and 1
// adjacent, the result is {1, 3} and {2}.
void BoundarySolver::splitConnected(const std::vector<std::vector<int>>& in,
                                    std::vector<std::vector<int>>& out) const
{
    const bool connectedOnly = boolParameter("connected_only", groupingParameters);
    for (const std::vector<int>& group : in)
    {
        std::set<int> visited;
        for (int member : group)
        {
            if (visited.count(member))
                continue;
            visited.insert(member);
            std::vector<int> component{member};
            std::vector<int> toVisit{member};
            while (!toVisit.empty())
            {
                const int current = toVisit.back();
                toVisit.pop_back();
                for (int other : group)
                {
                    if (visited.count(other) || other == current)
                        continue;
                    // An empty callback throws std::bad_function_call, which ends the set-up.
                    if (!connectedOnly || adjacencyCallback(current, other))
                    {
                        component.push_back(other);
                        toVisit.push_back(other);
                        // Marked when pushed, not when taken off the stack, so that a boundary
                        // with two neighbours in the component is not added twice.
                        visited.insert(other);
                    }
                }
            }
            // Ascending order makes the first entry the smallest id, and findExternalPartner takes
            // that first entry as the partner.
            std::sort(component.begin(), component.end());
            out.push_back(std::move(component));
        }
    }
}

// Looks for the external side in three steps: the couples table, then the partners of the
// boundaries in the same group, then the other group if there are exactly two. Returns -1 when all
// of them fail. It is not a pure query: it records couplings and may change the main ids.
int BoundarySolver::findExternalPartner(const parameter_map_t& boundary, bool searchGroups)
{
    const int id = intOr("id", boundary, 0);
    int partner = -1;

    if (const ParameterVector* couples = couplesOf(couplingParameters))
    {
        for (const parameter_map_t& row : *couples)
        {
            if (intOr("internal_id", row, 0) != id)
                continue;
            partner = intOr("external_id", row, 0);
            break; // an external id of -1 ends the search among the couples
        }
    }

    const auto groupOf = groupOfBoundary.find(id);
    if (partner == -1 && searchGroups && groupOf != groupOfBoundary.end())
    {
        // A boundary without its own row borrows the partner of a group neighbour. Passing false
        // stops the neighbour from searching the group again, which would recurse without end. The
        // neighbour's call still runs the other steps and records its own coupling.
        for (int member : groups[groupOf->second])
        {
            if (member == id)
                continue;
            const int p = findExternalPartner(boundaries[member], false);
            if (p != -1)
            {
                partner = p;
                break;
            }
        }
    }

    if (partner == -1)
    {
        if (groups.size() != 2 || groupOf == groupOfBoundary.end())
            return -1;
        // Picks the group that does not hold this boundary. With groups {0, 2} and {1}, boundary 2
        // gets partner 1 and boundary 1 gets partner 0.
        const std::vector<int>& other = groupOf->second != 0 ? groups[0] : groups[1];
        partner = other.empty() ? -1 : other.front();
        if (partner == -1)
            return -1;
        // Remembered for mainInternalBoundaryId and mainExternalBoundaryId, which fall back on
        // these ids when no couple is chosen. A later call that gets this far overwrites them.
        mainInternalId = id;
        mainExternalId = partner;
    }

    // insert reports whether the pair is new, so repeated look-ups from the temperature and
    // humidity curves list a coupling once.
    if (partners[id].insert(partner).second)
        discoveredCouplings.emplace_back(id, partner);
    return partner;
}

// The chosen couple decides; if none is chosen and the table has a single row, that row does.
// Otherwise, with exactly two groups, the answer is the id last stored by findExternalPartner, so
// it depends on the look-ups made before.
int BoundarySolver::mainExternalBoundaryId() const
{
    const ParameterVector* couples = couplesOf(couplingParameters);
    const int rows = couples ? static_cast<int>(couples->size()) : 0;
    int c = intOr("int_ext_couple", couplingParameters, -1);
    if (c == -1 && rows == 1)
        c = 0;
    if (c >= 0 && c < rows)
        return intOr("external_id", (*couples)[c], 0);
    return groups.size() == 2 ? mainExternalId : -1;
}

// Uses the same selection as mainExternalBoundaryId, so that both ids come from the same row. A
// change to one must be made in the other.
int BoundarySolver::mainInternalBoundaryId() const
{
    const ParameterVector* couples = couplesOf(couplingParameters);
    const int rows = couples ? static_cast<int>(couples->size()) : 0;
    int c = intOr("int_ext_couple", couplingParameters, -1);
    if (c == -1 && rows == 1)
        c = 0;
    if (c >= 0 && c < rows)
        return intOr("internal_id", (*couples)[c], 0);
    return groups.size() == 2 ? mainInternalId : -1;
}

// Flags the boundaries that are not the external side of a row in the couples table and have no
// fixed temperature. In the flows variant the flags are left untouched. Elsewhere a false flag
// makes the minimum surface temperatures return -DBL_MAX.
void BoundarySolver::setupCanHaveMold()
{
    if (variant == "flows")
        return;
    std::set<int> externals;
    if (const ParameterVector* couples = couplesOf(couplingParameters))
        for (const parameter_map_t& row : *couples)
            externals.insert(intOr("external_id", row, 0));
    for (std::size_t i = 0; i < boundaries.size(); ++i)
        precomputations[i].can_have_mold =
            !externals.count(static_cast<int>(i)) &&
            stringOr("type", boundaries[i], std::string()) != "fixed_temperature";
}

// Writes each list twice, as ids for programs and as text for display. Groups are numbered from 1
// in the text, and the names of the members are joined with a dash. The prefix keeps the two kinds
// of groups apart in results.
void BoundarySolver::publishGroups(const std::vector<std::vector<int>>& list,
                                   const std::string& prefix)
{
    std::vector<boost::any> ids;
    std::vector<boost::any> readable;
    for (std::size_t g = 0; g < list.size(); ++g)
    {
        std::vector<boost::any> members;
        std::wstring names;
        for (std::size_t m = 0; m < list[g].size(); ++m)
        {
            const int id = list[g][m];
            members.push_back(id);
            if (m > 0)
                names += L" - ";
            // An id outside the boundaries adds no name, while its separator and its entry in the
            // id list remain.
            if (id >= 0 && id < static_cast<int>(boundaries.size()))
                names += boundaryName(boundaries[id]);
        }
        ids.push_back(members);
        parameter_map_t entry;
        entry["name"] = std::to_wstring(g + 1);
        entry["value"] = names;
        readable.push_back(entry);
    }
    results[prefix + "groups"] = ids;
    results[prefix + "groups_readable"] = readable;
}

} // namespace heat_conduction_2d
} // namespace ky
