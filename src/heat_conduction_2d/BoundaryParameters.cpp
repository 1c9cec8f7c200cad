/*
 * Describes, fills, converts and compares the parameter maps of boundary conditions. A boundary
 * keeps its identity at the top level and one sub-map of parameters per result kind, "flows",
 * "dew" and "mold", where "dew" names "flows" as its base and "mold" names "dew". The descriptor
 * lists are built once and drive the rest: they supply the defaults, tell which keys move into the
 * sub-maps during conversion, and decide how described values compare. Keys without a descriptor
 * are compared by the type and value they hold.
 */
#include "heat_conduction_2d/BoundaryParameters.h"

#include "core/Descriptor.h"
#include "core/DescriptorCompare.h"
#include "core/InterpolationCurveBuilder.h"
#include "core/Text.h"
#include "core/Vec.h"
#include "heat_conduction_2d/BoundaryDescriptorHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace ky
{
namespace heat_conduction_2d
{

using detail::DescriptorChoices;
using detail::makeChoices;
using detail::makeDescriptor;
using detail::tr;

namespace
{

// Shared by the air temperature and the boundary temperature, so a new entry appears in both.
DescriptorChoices temperatureChoices()
{
    return makeChoices({{"fixed", "Constant"},
                        {"climatic_zone", "By climatic zone"},
                        {"houses", "Houses interior"},
                        {"per_month", "Per month"},
                        {"int_ext_prop", "Proportional to internal/external"},
                        {"ext_prop", "Proportional to external"}});
}

DescriptorChoices humidityChoices()
{
    return makeChoices({{"fixed", "Constant"},
                        {"climatic_zone", "By climatic zone"},
                        {"per_month", "Per month"},
                        {"storages", "Storages"},
                        {"stores_offices", "Stores, offices"},
                        {"low_populated_houses", "Low populated houses"},
                        {"highly_populated_houses", "Hi. pop. (Gyms, Kitchens)"},
                        {"special_buildings", "Spec. build. (Dist., Pools)"}});
}

// "unit" and "__tag__" are set only when given, so a factor without a unit has no such key instead
// of an empty one.
ParamDescriptor doubleDescriptor(const char* bind, const std::wstring& name, double def, double min,
                                 double max, const wchar_t* format, const std::wstring& unit,
                                 const char* tag)
{
    ParamDescriptor d = makeDescriptor(bind, name, "double");
    d["default"] = def;
    d["min"] = min;
    d["max"] = max;
    d["format"] = std::wstring(format);
    if (!unit.empty())
        d["unit"] = unit;
    if (tag)
        d["__tag__"] = std::string(tag);
    return d;
}

// The default is always "fixed", so every list of choices passed in must contain that key.
ParamDescriptor choiceDescriptor(const char* bind, const std::wstring& name,
                                 const DescriptorChoices& choices, const char* tag)
{
    ParamDescriptor d = makeDescriptor(bind, name, "choice");
    d["default"] = std::string("fixed");
    d["choices"] = choices;
    if (tag)
        d["__tag__"] = std::string(tag);
    return d;
}

// Everything listed here stays at the top level of a boundary; these binds must match the keys
// convertToAnalysisBoundaries removes from the sub-maps.
ParameterVector buildIdentityDescriptor()
{
    ParameterVector list;
    ParamDescriptor id = makeDescriptor("id", L"ID", "int");
    id["default"] = 0;
    list.push_back(id);

    ParamDescriptor name = makeDescriptor("name", tr("Name"), "string");
    name["default"] = tr("Boundary");
    name["__tag__"] = std::string("name");
    list.push_back(name);

    ParamDescriptor type = makeDescriptor("type", tr("Type"), "choice");
    type["default"] = std::string("environment_air");
    type["__tag__"] = std::string("type");
    type["choices"] = makeChoices(
        {{"environment_air", "Environment air"}, {"fixed_temperature", "Boundary temperature"}});
    list.push_back(type);

    ParamDescriptor color = makeDescriptor("color", tr("Col."), "color");
    color["default"] = math::vec4<float>(1, 0, 0, 1);
    list.push_back(color);

    ParamDescriptor group = makeDescriptor("group", tr("Group"), "string");
    group["default"] = std::wstring(L"0");
    list.push_back(group);
    return list;
}

// A bind added to this list is also given a default in every sub-map, and is moved off the top
// level by convertToAnalysisBoundaries.
ParameterVector buildParametersDescriptor()
{
    const std::wstring celsius = L"°C";
    ParameterVector list;
    list.push_back(choiceDescriptor("air_temperature_type", tr("Air temperature type"),
                                    temperatureChoices(), "at_ty"));
    list.push_back(doubleDescriptor("air_temperature", tr("Air T"), 0, -1000, 1000, L"%.3f",
                                    celsius, "air_t"));
    list.push_back(doubleDescriptor("air_temperature_factor", tr("Air T factor"), 0.5, 0, 1,
                                    L"%.3f", L"", nullptr));
    list.push_back(
        choiceDescriptor("temperature_type", tr("Temperature type"), temperatureChoices(), "t_ty"));
    list.push_back(
        doubleDescriptor("temperature", tr("Boundary T"), 0, -1000, 1000, L"%.3f", celsius, "b_t"));
    list.push_back(
        doubleDescriptor("temperature_factor", tr("T factor"), 0.5, 0, 1, L"%.3f", L"", nullptr));
    list.push_back(
        doubleDescriptor("surface_resistance", L"R", 0.1, 0, 1000, L"%.4f", L"m²K/W", "r"));
    list.push_back(
        choiceDescriptor("humidity_type", tr("Humidity type"), humidityChoices(), nullptr));
    // Relative humidities are fractions of 1 ("%" shows them times 100): the largest is 1.
    list.push_back(doubleDescriptor("humidity", tr("H"), 0.65, 0, 1, L"%.1f", L"%", "h"));
    // The default of 0.8 serves "flows" and "mold"; "dew" has it replaced by 1.0 when a boundary
    // is created or converted.
    list.push_back(doubleDescriptor("phi_sat", tr("φ sat."), 0.8, 0, 1, L"%.1f", L"%", "p_sat"));

    ParamDescriptor group = makeDescriptor("analysis_group", tr("Analysis group"), "string");
    group["default"] = std::wstring();
    list.push_back(group);
    return list;
}

// Keys of the sub-maps that name another sub-map; compared with their documented defaults.
const char* const baseKey = "base";
// The key names another boundary by its id; a map without it is compared as if it held -1.
const char* const baseIdKey = "base_boundary_id";

// Null unless the value holds exactly T: no conversion takes place, so an int is not found when a
// double is asked for.
template <class T> const T* held(const boost::any& v)
{
    return boost::any_cast<T>(&v);
}

// NaN differs from itself under ==, so without the second test a boundary holding one would not
// even equal its own copy.
template <class T> bool sameNumber(T x, T y)
{
    return x == y || (std::isnan(x) && std::isnan(y));
}

template <class T> bool sameNumbers(const std::vector<T>& x, const std::vector<T>& y)
{
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!sameNumber(x[i], y[i]))
            return false;
    return true;
}

// Declared ahead because maps and lists compare their elements with it, and it in turn calls them
// for nested values.
bool sameParameterValue(const boost::any& a, const boost::any& b);

// The held narrow (UTF-8) or wide text as wide text.
std::wstring wideText(const boost::any& v)
{
    // The value must hold one of the two text types; for anything else the pointer dereferenced
    // below would be null.
    if (const std::wstring* wide = held<std::wstring>(v))
        return *wide;
    std::wstring out;
    toWide(*held<std::string>(v), out);
    return out;
}

bool sameMaps(const parameter_map_t& x, const parameter_map_t& y)
{
    // Equal sizes are needed before the walk, which tests only the end of x while advancing both
    // iterators.
    if (x.size() != y.size())
        return false;
    // The walk in step relies on both maps iterating in the same key order; the first pair of keys
    // that differ settles the result.
    for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
        if (i->first != j->first || !sameParameterValue(i->second, j->second))
            return false;
    return true;
}

// Order counts: the same elements in another sequence make a different list.
template <class Element, class Same>
bool sameLists(const std::vector<Element>& x, const std::vector<Element>& y, Same same)
{
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (!same(x[i], y[i]))
            return false;
    return true;
}

// Held values of the kinds boundary maps carry: numbers, texts, colours, per-month tables,
// lists, nested maps and curves. Text compares across its narrow and wide forms.
bool sameParameterValue(const boost::any& a, const boost::any& b)
{
    // Two empty values agree, while an empty one and a held one differ.
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    // Text is handled before the type check, which would otherwise separate "A" from L"A".
    const bool textA = held<std::string>(a) || held<std::wstring>(a);
    const bool textB = held<std::string>(b) || held<std::wstring>(b);
    if (textA || textB)
    {
        if (!textA || !textB)
            return false;
        return wideText(a) == wideText(b);
    }
    // Numbers of different types differ even when their values match, so int 1 is not double 1.0.
    // Past this test both sides hold the same type, so a successful held<T>(a) means held<T>(b) is
    // not null.
    if (a.type() != b.type())
        return false;

#define TERMIVO_SAME_EQ(T)                                                                         \
    if (const T* x = held<T>(a))                                                                   \
        return *x == *held<T>(b);
    // Each line returns as soon as its type matches, so the order of the types does not affect the
    // result.
    TERMIVO_SAME_EQ(int)
    TERMIVO_SAME_EQ(unsigned)
    TERMIVO_SAME_EQ(long)
    TERMIVO_SAME_EQ(unsigned long)
    TERMIVO_SAME_EQ(long long)
    TERMIVO_SAME_EQ(unsigned long long)
    TERMIVO_SAME_EQ(short)
    TERMIVO_SAME_EQ(unsigned short)
    TERMIVO_SAME_EQ(char)
    TERMIVO_SAME_EQ(signed char)
    TERMIVO_SAME_EQ(unsigned char)
    TERMIVO_SAME_EQ(bool)
    TERMIVO_SAME_EQ(math::vec2<float>)
    TERMIVO_SAME_EQ(math::vec2<double>)
    TERMIVO_SAME_EQ(math::vec2<int>)
    TERMIVO_SAME_EQ(math::vec3<float>)
    TERMIVO_SAME_EQ(math::vec3<double>)
    TERMIVO_SAME_EQ(math::vec4<float>)
    TERMIVO_SAME_EQ(math::vec4<double>)
    TERMIVO_SAME_EQ(std::vector<int>)
    TERMIVO_SAME_EQ(std::vector<std::string>)
    TERMIVO_SAME_EQ(std::vector<std::wstring>)
    TERMIVO_SAME_EQ(numeric::InterpolationCurveBuilder<double>)
    TERMIVO_SAME_EQ(numeric::InterpolationCurveBuilder<float>)
#undef TERMIVO_SAME_EQ

    if (const float* x = held<float>(a))
        return sameNumber(*x, *held<float>(b));
    // Floating-point numbers and lists of them go through sameNumber, because == would report two
    // NaN values as different.
    if (const double* x = held<double>(a))
        return sameNumber(*x, *held<double>(b));
    if (const long double* x = held<long double>(a))
        return sameNumber(*x, *held<long double>(b));
    if (const std::vector<float>* x = held<std::vector<float>>(a))
        return sameNumbers(*x, *held<std::vector<float>>(b));
    if (const std::vector<double>* x = held<std::vector<double>>(a))
        return sameNumbers(*x, *held<std::vector<double>>(b));
    // Nested maps and lists recurse down to their leaves, so a difference at any depth is found.
    if (const parameter_map_t* x = held<parameter_map_t>(a))
        return sameMaps(*x, *held<parameter_map_t>(b));
    if (const ParameterVector* x = held<ParameterVector>(a))
        return sameLists(*x, *held<ParameterVector>(b), sameMaps);
    if (const std::vector<boost::any>* x = held<std::vector<boost::any>>(a))
        return sameLists(*x, *held<std::vector<boost::any>>(b), sameParameterValue);
    // A type whose equality is unknown here: keep the boundaries apart rather than merge them
    // on a guess.
    return false;
}

// The descriptor of every bind of boundaryDescriptor.
const std::map<std::string, const ParamDescriptor*>& descriptorsByBind()
{
    // The stored pointers lead into the static list of boundaryDescriptor, which is complete
    // before this map is and is destroyed after it. If a bind occurred twice, emplace would keep
    // the first.
    static const std::map<std::string, const ParamDescriptor*> byBind = []
    {
        std::map<std::string, const ParamDescriptor*> m;
        for (const ParamDescriptor& d : boundaryDescriptor())
            m.emplace(getParameterString("bind", d), &d);
        return m;
    }();
    return byBind;
}

// Every key of the two maps but those `skip` names agrees: descriptor-bound keys by their
// descriptor, the rest by sameParameterValue. A key present in one map only differs.
template <class Skip>
bool sameEntries(const parameter_map_t& a, const parameter_map_t& b, Skip skip)
{
    const auto& byBind = descriptorsByBind();
    auto agree = [&](const std::string& key, const boost::any& x, const boost::any& y)
    {
        auto d = byBind.find(key);
        // A described key follows the rules of its descriptor, which can differ from the exact
        // comparison used for undescribed keys.
        return d != byBind.end() ? equalByDescriptor(x, y, *d->second) : sameParameterValue(x, y);
    };
    for (const auto& entry : a)
    {
        if (skip(entry.first))
            continue;
        auto other = b.find(entry.first);
        if (other == b.end() || !agree(entry.first, entry.second, other->second))
            return false;
    }
    // The first pass has compared the values of the shared keys, so this one only looks for keys
    // that a lacks. With a = {x} and b = {x, y}, the first pass succeeds and y is caught here.
    for (const auto& entry : b)
    {
        if (!skip(entry.first) && !a.count(entry.first))
            return false;
    }
    return true;
}

} // namespace

const std::vector<std::string>& boundaryResultKinds()
{
    // The texts are also the keys of the sub-maps, so changing one changes where parameters are
    // stored and looked up.
    static const std::vector<std::string> kinds = {"flows", "dew", "mold"};
    return kinds;
}

const std::vector<std::wstring>& boundaryResultKindLabels()
{
    // The order must match boundaryResultKinds, so that one index gives both key and label. The
    // labels keep the language active on the first call.
    static const std::vector<std::wstring> labels = {tr("Flows"), tr("Dew"), tr("Mold")};
    return labels;
}

const ParameterVector& boundaryIdentityDescriptor()
{
    static const ParameterVector list = buildIdentityDescriptor();
    return list;
}

const ParameterVector& boundaryParametersDescriptor()
{
    static const ParameterVector list = buildParametersDescriptor();
    return list;
}

const ParameterVector& boundaryDescriptor()
{
    static const ParameterVector list = []
    {
        // The identity list is copied before it is extended, which leaves
        // boundaryIdentityDescriptor unchanged.
        ParameterVector l = boundaryIdentityDescriptor();
        const ParameterVector& parameters = boundaryParametersDescriptor();
        l.insert(l.end(), parameters.begin(), parameters.end());
        return l;
    }();
    return list;
}

const ParameterVector& boundaryResultDescriptor()
{
    static const ParameterVector list = []
    {
        ParameterVector l = boundaryDescriptor();
        // Removal through the view shortens l, which is a copy, so boundaryDescriptor stays whole.
        // What remains is id, name, colour, group, temperature, surface resistance, humidity,
        // phi_sat and analysis group.
        DescriptorList view(l);
        for (const char* bind :
             {"type", "temperature_type", "air_temperature_type", "humidity_type",
              "air_temperature", "air_temperature_factor", "temperature_factor"})
            removeDescriptor(bind, view, std::string());
        return l;
    }();
    return list;
}

void initDefaultBoundary(parameter_map_t& boundary)
{
    // The lists are constant; the views only read them here.
    DescriptorList all(const_cast<ParameterVector&>(boundaryDescriptor()));
    DescriptorList parameters(const_cast<ParameterVector&>(boundaryParametersDescriptor()));

    // The top level receives the defaults of the parameters as well as those of the identity, so a
    // new boundary holds each parameter there and in its three sub-maps.
    applyDescriptorDefaults(boundary, all, false, true);
    parameter_map_t flows, dew, mold;
    applyDescriptorDefaults(flows, parameters, false, true);
    applyDescriptorDefaults(dew, parameters, false, true);
    applyDescriptorDefaults(mold, parameters, false, true);
    // The links form the chain mold, dew, flows; "flows" ends it and therefore gets no base.
    dew[baseKey] = std::string("flows");
    // Set after the defaults, so that 1.0 and not the descriptor's 0.8 is what "dew" holds.
    dew["phi_sat"] = 1.0;
    mold[baseKey] = std::string("dew");
    boundary["flows"] = flows;
    boundary["dew"] = dew;
    boundary["mold"] = mold;
}

// Turns a flat boundary into one with three sub-maps, in place. The input must still be flat:
// sub-maps already there would be copied into the new ones along with the other keys.
void convertToAnalysisBoundaries(parameter_map_t& boundary)
{
    // The copy has to be made before the parameters are erased from the top level, since the
    // sub-maps are filled from it.
    parameter_map_t base = boundary;

    // "dew" and "mold" prefer "surface_resistance_cond" and fall back on the ordinary resistance,
    // or 0 if neither exists. With 0.04 as ordinary value and 0.25 as the other, "flows" keeps
    // 0.04 and both of them get 0.25.
    double resistance = 0;
    if (!getDoubleParameter("surface_resistance_cond", boundary, resistance))
        getDoubleParameter("surface_resistance", boundary, resistance);

    // Only described parameters leave the top level; a key without a descriptor, such as
    // "surface_resistance_cond", stays there and is also copied into each sub-map.
    for (const ParamDescriptor& d : boundaryParametersDescriptor())
        boundary.erase(getParameterString("bind", d));
    for (const char* key : {"id", "name", "type", "color", "group"})
        base.erase(key);

    parameter_map_t dew = base;
    dew[baseKey] = std::string("flows");
    dew["surface_resistance"] = resistance;
    dew["phi_sat"] = 1.0;
    // "mold" starts from base and not from dew, so it keeps the boundary's own phi_sat instead of
    // the 1.0 set above.
    parameter_map_t mold = base;
    mold[baseKey] = std::string("dew");
    mold["surface_resistance"] = resistance;

    boundary["flows"] = base;
    boundary["dew"] = dew;
    boundary["mold"] = mold;

    // Old files store the group as a number; a group already given as text keeps its name.
    std::wstring group;
    int number = 0;
    // A number becomes its decimal text, so 3 turns into "3". Sixteen characters hold the longest
    // 32-bit value, eleven with its sign, and the terminator.
    if (getParameterInt("group", boundary, number))
    {
        wchar_t text[16];
        std::swprintf(text, 16, L"%i", number);
        group = text;
    }
    else if (!getWStringParameter("group", boundary, group))
    {
        // A boundary with no group in either form joins "0", the default that the descriptor
        // gives.
        group = L"0";
    }
    boundary["group"] = group;
}

// Compares the top level first and then the sub-maps kind by kind, stopping at the first
// difference. Two boundaries that differ only in their id are the same; a different name or colour
// keeps them apart.
bool sameBoundaryParameters(const parameter_map_t& a, const parameter_map_t& b)
{
    // Every parameter but the id counts: the solver reads the top level and the sub-maps
    // alike (tables, climatic sites, curves, flow rates), so a merge must not map a boundary
    // onto one that differs in any of them.
    const std::vector<std::string>& kinds = boundaryResultKinds();
    auto isKind = [&kinds](const std::string& key)
    { return std::find(kinds.begin(), kinds.end(), key) != kinds.end(); };
    // The sub-maps are left out here because their base keys need the defaults applied below,
    // which a plain comparison of nested maps would not do.
    if (!sameEntries(a, b, [&](const std::string& key) { return key == "id" || isKind(key); }))
        return false;

    for (const std::string& kind : kinds)
    {
        const parameter_map_t* x = findParameterMap(kind.c_str(), a);
        const parameter_map_t* y = findParameterMap(kind.c_str(), b);
        // A boundary lacking one of the three sub-maps matches nothing, not even an identical map.
        if (!x || !y)
            return false;
        if (getParameterString(baseKey, *x) != getParameterString(baseKey, *y))
            return false;
        // Starting from -1 makes a map without the id agree with one that stores -1, whereas
        // sameEntries would count the missing key as a difference.
        int baseA = -1, baseB = -1;
        getParameterInt(baseIdKey, *x, baseA);
        getParameterInt(baseIdKey, *y, baseB);
        if (baseA != baseB)
            return false;
        // Both base keys are settled already, and comparing them again by presence would undo the
        // treatment of defaults.
        auto skip = [](const std::string& key) { return key == baseKey || key == baseIdKey; };
        if (!sameEntries(*x, *y, skip))
            return false;
    }
    return true;
}

} // namespace heat_conduction_2d
} // namespace ky
