/*
 * Fills a catalogue of materials entry by entry, turns tables over density into curves, and
 * adjusts values for a chosen usage. Groups hold sub-types, masonry types stand apart, and the
 * properties of an entry lie in parallel lists matched by position alone. The add methods append
 * to the newest group, so a group must exist before its sub-types, and a usage list must be open
 * before its usages. Each sub-type or masonry type needs exactly one call that adds its curves or
 * marks it as without data, in the order of the names. buildCurves comes last, since it works from
 * the keys collected until then.
 */
#include "widgets_core/MaterialCatalogue.h"

#include <stdexcept>
#include <string>

namespace ZavokInteractiveWidgets
{

namespace
{

// Linear keys: each segment between neighbouring densities is a straight line.
MaterialCatalogue::builder_t::key_t linearKey(double density, double value)
{
    // The time field of the key carries the density, which densityRange reads back.
    MaterialCatalogue::builder_t::key_t key;
    key.time = density;
    key.value = value;
    key.in_tangent_type = 1;
    key.out_tangent_type = 1;
    key.in_angle = 0;
    key.out_angle = 0;
    key.in_weight = 0.2;
    key.out_weight = 0.2;
    return key;
}

// The curve is reset first because build leaves it untouched when there are no keys; an entry
// without data thus ends up with an empty curve and not an old one.
void buildCurve(MaterialCatalogue::builder_t& builder, MaterialCatalogue::curve_t& curve)
{
    curve = MaterialCatalogue::curve_t();
    ky::numeric::build(builder, curve);
}

// Gives one curve per builder at the same index and discards what the list held, so a repeated
// call does not append.
template <class B, class C> void buildAll(std::vector<B>& builders, std::vector<C>& curves)
{
    curves.assign(builders.size(), C());
    for (std::size_t i = 0; i < builders.size(); ++i)
        buildCurve(builders[i], curves[i]);
}

} // namespace

// Called before back() is used on the per-group lists, which would be undefined on an empty
// vector. It throws before anything has been appended.
void MaterialCatalogue::requireGroup() const
{
    if (groupNames.empty())
        throw std::logic_error("catalogue: no group to add to");
}

// Checks only that some type exists, not that names and data match in number; keeping to one data
// call per type is up to the caller.
void MaterialCatalogue::requireMasonryType() const
{
    if (masonryNames.empty())
        throw std::logic_error("catalogue: no masonry type to add to");
}

// These lists grow together, so that back() means the new group in each of them and one group
// index fits all. A further per-group list has to be extended here too.
void MaterialCatalogue::addGroup(const std::wstring& name)
{
    groupNames.push_back(name);
    subTypeNames.emplace_back();
    usageNames.emplace_back();
    moistureReference.emplace_back();
    moistureCoefficient.emplace_back();
    conductivityKeys.emplace_back();
    correctionKeys.emplace_back();
    conductivityCurves.emplace_back();
    correctionCurves.emplace_back();
    wetDiffusionKeys.emplace_back();
    dryDiffusionKeys.emplace_back();
    wetDiffusionCurves.emplace_back();
    dryDiffusionCurves.emplace_back();
    subTypeHasData.emplace_back();
    subTypeSources.emplace_back();
    subTypeVapourSources.emplace_back();
}

// Adds the name and its two source slots only. Keys and the data flag follow from addSubTypeCurves
// or addSubTypeWithoutData; until then hasData returns false for the new index.
void MaterialCatalogue::addSubType(const std::wstring& name)
{
    requireGroup();
    subTypeNames.back().push_back(name);
    subTypeSources.back().emplace_back();
    subTypeVapourSources.back().emplace_back();
}

// Later addUsage calls go into this list until the next one is opened or a new group is added. A
// list may stay empty.
void MaterialCatalogue::openUsageList()
{
    requireGroup();
    usageNames.back().emplace_back();
}

void MaterialCatalogue::addUsage(const std::wstring& name)
{
    requireGroup();
    if (usageNames.back().empty())
        throw std::logic_error("catalogue: no usage list open");
    usageNames.back().back().push_back(name);
}

void MaterialCatalogue::addSubTypeMoisture(double reference, double coefficient)
{
    requireGroup();
    moistureReference.back().push_back(reference);
    moistureCoefficient.back().push_back(coefficient);
}

// Only the first list must cover all densities. The others may be shorter and then get keys for
// the leading densities alone: three densities with two correction values give a correction curve
// of two keys. Values beyond the last density are ignored.
void MaterialCatalogue::fillBuilders(
    const std::vector<double>& density,
    const std::vector<std::pair<const std::vector<double>*, builder_t*>>& lists)
{
    if (!lists.empty() && lists.front().first->size() < density.size())
        throw std::logic_error("catalogue: fewer values than densities");
    for (std::size_t i = 0; i < density.size(); ++i)
        for (const auto& list : lists)
        {
            if (i >= list.first->size())
                continue;
            // A repeated density is an error of the table, never a silent overwrite.
            if (!list.second->addKey(linearKey(density[i], (*list.first)[i])))
                throw std::logic_error("catalogue: density " + std::to_string(density[i]) +
                                       " given twice");
        }
}

void MaterialCatalogue::addSubTypeCurves(const std::vector<double>& density,
                                         const std::vector<double>& conductivity,
                                         const std::vector<double>& correction,
                                         const std::vector<double>& wet,
                                         const std::vector<double>& dry)
{
    requireGroup();
    // The keys are collected in local builders, so an exception from fillBuilders leaves the
    // catalogue as it was and the parallel lists equally long.
    builder_t c, k, w, d;
    fillBuilders(density, {{&conductivity, &c}, {&correction, &k}, {&wet, &w}, {&dry, &d}});
    conductivityKeys.back().push_back(c);
    correctionKeys.back().push_back(k);
    wetDiffusionKeys.back().push_back(w);
    dryDiffusionKeys.back().push_back(d);
    subTypeHasData.back().push_back(true);
}

// Empty builders are still appended to hold the place; without them the curves of later sub-types
// would slip to a lower index.
void MaterialCatalogue::addSubTypeWithoutData()
{
    requireGroup();
    conductivityKeys.back().emplace_back();
    correctionKeys.back().emplace_back();
    wetDiffusionKeys.back().emplace_back();
    dryDiffusionKeys.back().emplace_back();
    subTypeHasData.back().push_back(false);
}

void MaterialCatalogue::addMasonryType(const std::wstring& name, double moistureFactor)
{
    masonryNames.push_back(name);
    masonryMoistureFactor.push_back(moistureFactor);
    masonrySources.emplace_back();
    masonryVapourSources.emplace_back();
}

void MaterialCatalogue::addMasonryCurves(const std::vector<double>& density,
                                         const std::vector<double>& conductivity50,
                                         const std::vector<double>& conductivity90,
                                         const std::vector<double>& wet,
                                         const std::vector<double>& dry, double moisture50,
                                         double moisture80)
{
    requireMasonryType();
    // fillBuilders checks only the length of its first list, but here the second conductivity list
    // has to be complete as well.
    if (conductivity90.size() < density.size())
        throw std::logic_error("catalogue: fewer values than densities");
    builder_t c50, c90, w, d;
    fillBuilders(density,
                 {{&conductivity50, &c50}, {&conductivity90, &c90}, {&wet, &w}, {&dry, &d}});
    masonryConductivity50Keys.push_back(c50);
    masonryConductivity90Keys.push_back(c90);
    masonryWetDiffusionKeys.push_back(w);
    masonryDryDiffusionKeys.push_back(d);
    masonryMoisture50.push_back(moisture50);
    masonryMoisture80.push_back(moisture80);
    masonryTypeHasData.push_back(true);
}

// The two moisture values are stored even without curves, so they stay aligned with the masonry
// names.
void MaterialCatalogue::addMasonryWithoutData(double moisture50, double moisture80)
{
    requireMasonryType();
    masonryConductivity50Keys.emplace_back();
    masonryConductivity90Keys.emplace_back();
    masonryWetDiffusionKeys.emplace_back();
    masonryDryDiffusionKeys.emplace_back();
    masonryMoisture50.push_back(moisture50);
    masonryMoisture80.push_back(moisture80);
    masonryTypeHasData.push_back(false);
}

// Rebuilds all curves from the keys, so it can be called again after entries were added. The curve
// lists get the same group and sub-type indices as the key lists.
void MaterialCatalogue::buildCurves()
{
    const std::size_t groups = groupNames.size();
    conductivityCurves.resize(groups);
    correctionCurves.resize(groups);
    wetDiffusionCurves.resize(groups);
    dryDiffusionCurves.resize(groups);
    for (std::size_t g = 0; g < groups; ++g)
    {
        buildAll(conductivityKeys[g], conductivityCurves[g]);
        buildAll(correctionKeys[g], correctionCurves[g]);
        buildAll(wetDiffusionKeys[g], wetDiffusionCurves[g]);
        buildAll(dryDiffusionKeys[g], dryDiffusionCurves[g]);
    }
    buildAll(masonryConductivity50Keys, masonryConductivity50Curves);
    buildAll(masonryConductivity90Keys, masonryConductivity90Curves);
    buildAll(masonryWetDiffusionKeys, masonryWetDiffusionCurves);
    buildAll(masonryDryDiffusionKeys, masonryDryDiffusionCurves);
}

// Changes `base` and `correction` in place; a usage of 0 or less, or one without a rule, leaves
// both alone. The group and sub-type numbers are positions in the catalogue, so inserting or
// reordering entries there would apply these rules to other materials.
void MaterialCatalogue::applyUsageRule(int group, int subType, int usage, double& base,
                                       double& correction)
{
    constexpr int concrete = 4;
    constexpr int bricks = 8;
    if (usage <= 0)
        return;
    if (group == bricks && usage == 1)
    {
        // Scales the value passed in, 0.1 becoming 0.2, whereas the concrete cases below replace
        // it. Applying the rule twice would therefore double it twice.
        correction *= 2;
        return;
    }
    if (group != concrete)
        return;
    switch (subType)
    {
    case 0: // closed structure, natural aggregates
        if (usage == 1)
            correction = 0.25;
        break;
    case 1: // closed and open structure, expanded clay
    case 2:
        if (usage == 1)
            correction = 0.3;
        else if (usage == 2)
            correction = 0.45;
        else if (usage == 3)
            correction = 1.0;
        break;
    case 3: // cellular from autoclave; 3 to 5 expanded in place
        // The two tests overlap on purpose: usage 3 raises only the base, usages 4 and 5 raise the
        // base and also set the correction. A base of 0.2 with usage 4 gives 0.22 and a correction
        // of 0.4.
        if (usage >= 3 && usage <= 5)
            base *= 1.1;
        if (usage == 1 || usage == 4)
            correction = 0.4;
        else if (usage == 2 || usage == 5)
            correction = 0.5;
        break;
    case 5: // perlite and vermiculite
        if (usage == 1)
            correction = 0.55;
        else if (usage == 2)
            correction = 0.65;
        break;
    default:
        break;
    }
}

// Accepts any index: a negative one, or one past the end, counts as no data, so a selection of -1
// can be passed directly.
bool MaterialCatalogue::hasData(int group, int subType) const
{
    if (group < 0 || static_cast<std::size_t>(group) >= subTypeHasData.size())
        return false;
    const auto& flags = subTypeHasData[static_cast<std::size_t>(group)];
    return subType >= 0 && static_cast<std::size_t>(subType) < flags.size() &&
           flags[static_cast<std::size_t>(subType)];
}

bool MaterialCatalogue::masonryHasData(int type) const
{
    return type >= 0 && static_cast<std::size_t>(type) < masonryTypeHasData.size() &&
           masonryTypeHasData[static_cast<std::size_t>(type)];
}

// Relies on the keys being sorted by time, which makes the first and last key the lowest and
// highest density. A single key gives the same number twice, and no keys give 0 and 0.
std::pair<double, double> MaterialCatalogue::densityRange(const builder_t& builder)
{
    if (builder.keys.empty())
        return {0, 0};
    return {builder.keys.front().time, builder.keys.back().time};
}

// Counts names over all groups, with or without data; masonry types are not included.
std::size_t MaterialCatalogue::subTypeCount() const
{
    std::size_t n = 0;
    for (const auto& names : subTypeNames)
        n += names.size();
    return n;
}

} // namespace ZavokInteractiveWidgets
