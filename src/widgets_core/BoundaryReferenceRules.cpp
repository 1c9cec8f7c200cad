#include "widgets_core/BoundaryReferenceRules.h"

#include "core/Translate.h"
#include "heat_conduction_2d/BoundarySolver.h"

#include <boost/any.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <set>

namespace ZavokInteractiveWidgets
{

namespace
{

const std::wstring& warningCaption()
{
    return ky::translate("Warning");
}

void tell(const message_sink_t& sink, const std::wstring& caption, const std::wstring& text)
{
    if (sink)
        sink(caption, text);
}

std::wstring nameOf(const std::vector<std::wstring>& names, int i)
{
    return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)]
                                                        : std::wstring();
}

int intOr(const parameter_map_t& map, const char* key, int fallback)
{
    int value = fallback;
    return readIndex(map, key, value) ? value : fallback;
}

int swapped(int id, int a, int b)
{
    return id == a ? b : id == b ? a : id;
}

} // namespace

bool readIndex(const parameter_map_t& map, const char* key, int& out)
{
    if (getParameterInt(key, map, out))
        return true;
    std::string text;
    if (!ky::getStringParameter(key, map, text))
    {
        std::wstring wide;
        if (!ky::getWStringParameter(key, map, wide))
            return false;
        for (wchar_t c : wide)
        {
            // Digits and a sign only; anything else must not narrow into one.
            if (c < 0 || c > 0x7F)
                return false;
            text.push_back(static_cast<char>(c));
        }
    }
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < -2147483647L || value > 2147483647L)
        return false;
    out = static_cast<int>(value);
    return true;
}

const std::vector<std::string>& boundaryResultKinds()
{
    static const std::vector<std::string> kinds = {"flows", "dew", "mold"};
    return kinds;
}

std::vector<BoundaryCouple> couplesOf(const parameter_map_t& coupling)
{
    std::vector<BoundaryCouple> out;
    ParameterVector rows;
    if (!getParameter("couples", coupling, rows))
        return out;
    for (const parameter_map_t& row : rows)
    {
        BoundaryCouple c;
        c.internalId = intOr(row, "internal_id", -1);
        c.externalId = intOr(row, "external_id", -1);
        out.push_back(c);
    }
    return out;
}

void setCouples(parameter_map_t& coupling, const std::vector<BoundaryCouple>& couples)
{
    ParameterVector rows;
    for (const BoundaryCouple& c : couples)
    {
        parameter_map_t row;
        row["internal_id"] = c.internalId;
        row["external_id"] = c.externalId;
        rows.push_back(row);
    }
    coupling["couples"] = rows;
}

int mainCouple(const parameter_map_t& coupling)
{
    return intOr(coupling, "int_ext_couple", -1);
}

std::vector<std::wstring> coupleLabels(const parameter_map_t& coupling,
                                       const std::vector<std::wstring>& names)
{
    std::vector<std::wstring> labels;
    for (const BoundaryCouple& c : couplesOf(coupling))
        labels.push_back(nameOf(names, c.internalId) + L" / " + nameOf(names, c.externalId));
    return labels;
}

bool coupleRemoved(parameter_map_t& coupling, int index, const message_sink_t& sink)
{
    int m = mainCouple(coupling);
    if (m == -1)
        return false;
    const int remaining = static_cast<int>(couplesOf(coupling).size());
    if (index == m || m >= remaining + (index < m ? 1 : 0) || m < 0)
    {
        tell(sink, warningCaption(),
             ky::translate("Main internal/external couple has been removed."));
        m = -1;
    }
    else if (index < m)
        --m;
    coupling["int_ext_couple"] = m;
    return true;
}

void removeBoundaryFromCouples(parameter_map_t& coupling, int r,
                               const std::vector<std::wstring>& names, const message_sink_t& sink)
{
    std::vector<BoundaryCouple> couples = couplesOf(coupling);
    std::size_t i = 0;
    while (i < couples.size())
    {
        BoundaryCouple& c = couples[i];
        if (c.internalId == r || c.externalId == r)
        {
            tell(sink, warningCaption(),
                 ky::translate("Selected boundary is used by boundary couple") + L" \"" +
                     nameOf(names, c.internalId) + L" / " + nameOf(names, c.externalId) + L"\". " +
                     ky::translate("This couple will be removed."));
            couples.erase(couples.begin() + static_cast<std::ptrdiff_t>(i));
            setCouples(coupling, couples);
            coupleRemoved(coupling, static_cast<int>(i), sink);
            continue;
        }
        if (c.internalId > r)
            --c.internalId;
        if (c.externalId > r)
            --c.externalId;
        ++i;
    }
    setCouples(coupling, couples);
}

void swapBoundariesInCouples(parameter_map_t& coupling, int a, int b)
{
    std::vector<BoundaryCouple> couples = couplesOf(coupling);
    for (BoundaryCouple& c : couples)
    {
        c.internalId = swapped(c.internalId, a, b);
        c.externalId = swapped(c.externalId, a, b);
    }
    setCouples(coupling, couples);
}

std::wstring coupleError(const parameter_map_t& coupling, int index, int internalId, int externalId)
{
    if (internalId == -1 || externalId == -1)
        return ky::translate("Invalid selection. Operation aborted.");
    if (internalId == externalId)
        return ky::translate(
            "Internal boundary must be different from external one. Operation aborted.");
    const std::vector<BoundaryCouple> couples = couplesOf(coupling);
    for (std::size_t i = 0; i < couples.size(); ++i)
        if (static_cast<int>(i) != index && couples[i].internalId == internalId &&
            couples[i].externalId == externalId)
            return ky::translate("This couple has already been added. Operation aborted.");
    return std::wstring();
}

void putCouple(parameter_map_t& coupling, int index, int internalId, int externalId)
{
    std::vector<BoundaryCouple> couples = couplesOf(coupling);
    BoundaryCouple c;
    c.internalId = internalId;
    c.externalId = externalId;
    if (index >= 0 && index < static_cast<int>(couples.size()))
        couples[static_cast<std::size_t>(index)] = c;
    else
        couples.push_back(c);
    setCouples(coupling, couples);
}

void removeBoundaryFromIncreasedResistance(parameter_map_t& settings, int r,
                                           const message_sink_t& sink)
{
    int t = intOr(settings, "boundary_to_increase", -1);
    int n = intOr(settings, "increased_boundary", -1);
    if (r == t || r == n)
    {
        tell(sink, warningCaption(),
             ky::translate("Removed boundary was used by increased resistance algorithm. This "
                           "will be disabled."));
        settings["active"] = false;
        t = -1;
        n = -1;
    }
    else
    {
        if (t > r)
            --t;
        if (n > r)
            --n;
    }
    settings["boundary_to_increase"] = t;
    settings["increased_boundary"] = n;
}

void swapBoundariesInIncreasedResistance(parameter_map_t& settings, int a, int b)
{
    settings["boundary_to_increase"] = swapped(intOr(settings, "boundary_to_increase", -1), a, b);
    settings["increased_boundary"] = swapped(intOr(settings, "increased_boundary", -1), a, b);
}

namespace
{

int baseOf(const parameter_map_t& boundary, const std::string& kind)
{
    const parameter_map_t* sub = ky::findParameterMap(kind.c_str(), boundary);
    return sub ? intOr(*sub, "base_boundary_id", -1) : -1;
}

/// The analysis map `kind` of boundary i exactly as a run reads it while its bases are there:
/// the values it takes from its base page (of whatever kind that page is) and the ones it keeps
/// as its own (analysis group, saturation, and for dew its surface resistance). Bases that loop
/// give no values to take: the map keeps its own.
parameter_map_t standaloneSubMap(const ParameterVector& boundaries, int i, const std::string& kind)
{
    try
    {
        return ky::heat_conduction_2d::BoundarySolver::resolvedAnalysisMap(kind, boundaries, i);
    }
    catch (const std::exception&)
    {
        parameter_map_t own;
        ky::getNestedParameterMap(kind.c_str(), boundaries[static_cast<std::size_t>(i)], own);
        return own;
    }
}

} // namespace

std::vector<int> removeBoundaryFromBases(ParameterVector& boundaries, int r,
                                         const message_sink_t& sink)
{
    std::vector<int> changed;
    const int count = static_cast<int>(boundaries.size());
    if (r < 0 || r >= count)
        return changed;
    const ParameterVector before = boundaries;
    for (int i = 0; i < count; ++i)
    {
        if (i == r)
            continue;
        parameter_map_t& boundary = boundaries[static_cast<std::size_t>(i)];
        bool touched = false;
        for (const std::string& kind : boundaryResultKinds())
        {
            const int id = baseOf(boundary, kind);
            if (id == r)
            {
                parameter_map_t sub = standaloneSubMap(before, i, kind);
                sub["base"] = std::string("none");
                sub["base_boundary_id"] = -1;
                boundary[kind] = sub;
                touched = true;
                tell(sink, warningCaption(),
                     ky::translate("Removed boundary was used by") + L" \"" +
                         getParameterWString("name", boundary) + L"\" " +
                         ky::translate("as a base for") + L" \"" +
                         std::wstring(kind.begin(), kind.end()) + L"\". " +
                         ky::translate("Now it has dedicated parameters."));
            }
            else if (id > r)
            {
                parameter_map_t sub;
                ky::getNestedParameterMap(kind.c_str(), boundary, sub);
                sub["base_boundary_id"] = id - 1;
                boundary[kind] = sub;
                touched = true;
            }
        }
        if (touched)
            changed.push_back(i);
    }
    return changed;
}

std::vector<int> swapBoundariesInBases(ParameterVector& boundaries, int a, int b)
{
    std::vector<int> changed;
    for (std::size_t i = 0; i < boundaries.size(); ++i)
    {
        bool touched = false;
        for (const std::string& kind : boundaryResultKinds())
        {
            const int id = baseOf(boundaries[i], kind);
            if (id != a && id != b)
                continue;
            parameter_map_t sub;
            ky::getNestedParameterMap(kind.c_str(), boundaries[i], sub);
            sub["base_boundary_id"] = swapped(id, a, b);
            boundaries[i][kind] = sub;
            touched = true;
        }
        if (touched)
            changed.push_back(static_cast<int>(i));
    }
    return changed;
}

std::vector<std::wstring> detectedGroupNames(const std::vector<std::vector<int>>& groups,
                                             const ParameterVector& boundaries)
{
    std::vector<std::wstring> names;
    std::set<std::wstring> used;
    for (const std::vector<int>& group : groups)
    {
        std::wstring name;
        for (int member : group)
        {
            if (member < 0 || member >= static_cast<int>(boundaries.size()))
                continue;
            const std::wstring text =
                getParameterWString("group", boundaries[static_cast<std::size_t>(member)]);
            if (used.insert(text).second)
            {
                name = text;
                break;
            }
        }
        if (name.empty())
        {
            for (int k = 1;; ++k)
            {
                name = std::to_wstring(k);
                if (!used.count(name))
                    break;
            }
            used.insert(name);
        }
        names.push_back(name);
    }
    return names;
}

std::vector<std::pair<int, int>>
unionOfCouples(const std::vector<std::vector<std::pair<int, int>>>& perSolver)
{
    std::vector<std::pair<int, int>> out;
    for (const auto& couples : perSolver)
        for (const auto& c : couples)
            if (std::find(out.begin(), out.end(), c) == out.end())
                out.push_back(c);
    return out;
}

} // namespace ZavokInteractiveWidgets
