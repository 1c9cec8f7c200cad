/*
 * Turns a row chosen on either catalogue page into the numbers the window shows as text, and turns
 * those texts back into a material. compute works in stages: it compares the inputs with the
 * page's remembered ones, picks the row's conductivity curve and its keys, checks the density
 * against those keys, then evaluates and formats. The last* members carry state from one call to
 * the next, with separate values for each page but a single lastPage. materialFromFields uses none
 * of that state; it works from the texts and a density alone.
 */
#include "widgets_core/MaterialDatabaseComputation.h"
#include "core/NumberText.h"

#include "core/Translate.h"
#include "heat_conduction_2d/VapourFactor.h"
#include "widgets_core/MaterialCatalogue.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace ZavokInteractiveWidgets
{

namespace
{

bool inRange(int index, std::size_t size)
{
    // The sign test has to come first: -1, the "no selection" value, would become a huge number
    // once cast to an unsigned type. An empty list rejects every index.
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

MaterialDatabaseComputation::MaterialDatabaseComputation(MaterialCatalogue& catalogue_)
    : catalogue(catalogue_)
{
}

std::wstring MaterialDatabaseComputation::fixed(double value, int decimals)
{
    std::wostringstream out;
    // Without the classic locale, a global locale set elsewhere could bring a decimal comma or
    // digit grouping into the text.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(decimals) << value;
    return out.str();
}

bool MaterialDatabaseComputation::parseNumber(const std::wstring& text, double& value)
{
    return ky::readNumberText(text, value);
}

MaterialDatabaseComputation::Outcome
MaterialDatabaseComputation::compute(const MaterialDatabaseInputs& in, bool force, Result& out)
{
    // Clears texts and flags left by an earlier call. An unchanged outcome therefore hands back an
    // empty Result, not the previous values.
    out = Result();
    const bool masonry = in.page == MaterialDatabaseInputs::masonryPage;
    if (!masonry && in.page != MaterialDatabaseInputs::materialsPage)
        return Outcome::stopped;

    // References, so the assignments below update the memory of the selected page and leave the
    // other page's values alone.
    double& density = masonry ? lastMasonryDensity : lastDensity;
    double& moisture = masonry ? lastMasonryMoisture : lastMoisture;
    bool& dry = masonry ? lastMasonryDry : lastDry;
    // The selected row and usage are not compared here: when only they change, the caller must
    // pass force to get new numbers. lastFractile90 starts at -1, which equals neither 0 nor 1, so
    // the first masonry reading never counts as unchanged.
    if (!force && lastPage == in.page && density == in.density && moisture == in.moisture &&
        dry == in.dry && (!masonry || lastFractile90 == (in.fractile90 ? 1 : 0)))
        return Outcome::unchanged;
    density = in.density;
    moisture = in.moisture;
    dry = in.dry;
    if (masonry)
        lastFractile90 = in.fractile90 ? 1 : 0;

    MaterialCatalogue::curve_t* conductivity = nullptr;
    const MaterialCatalogue::builder_t* keys = nullptr;
    if (masonry)
    {
        if (!inRange(in.masonryType, catalogue.masonryNames.size()))
            return Outcome::stopped;
        const auto t = static_cast<std::size_t>(in.masonryType);
        if (!catalogue.masonryHasData(in.masonryType))
        {
            out.noData = true;
            return Outcome::stopped;
        }
        // Curve and keys must come from the same fractile, because the keys decide which densities
        // are accepted and the curve is then evaluated there.
        conductivity = in.fractile90 ? &catalogue.masonryConductivity90Curves[t]
                                     : &catalogue.masonryConductivity50Curves[t];
        keys = in.fractile90 ? &catalogue.masonryConductivity90Keys[t]
                             : &catalogue.masonryConductivity50Keys[t];
    }
    else
    {
        // The group is checked before it indexes subTypeNames; the short-circuit order matters.
        if (!inRange(in.group, catalogue.groupNames.size()) ||
            !inRange(in.subType,
                     catalogue.subTypeNames[static_cast<std::size_t>(in.group)].size()) ||
            in.usage < 0)
            return Outcome::stopped;
        if (!catalogue.hasData(in.group, in.subType))
        {
            out.noData = true;
            return Outcome::stopped;
        }
        const auto g = static_cast<std::size_t>(in.group);
        const auto s = static_cast<std::size_t>(in.subType);
        conductivity = &catalogue.conductivityCurves[g][s];
        keys = &catalogue.conductivityKeys[g][s];
    }
    if (keys->keys.empty())
    {
        out.noData = true;
        return Outcome::stopped;
    }

    const auto range = MaterialCatalogue::densityRange(*keys);
    out.minDensity = range.first;
    out.maxDensity = range.second;
    const double rho = in.density;
    // Both ends of the range are accepted.
    if (rho < range.first || rho > range.second)
    {
        // Nothing was accepted: the next reading computes, whatever the field then shows.
        out.densityOutOfRange = true;
        density = std::numeric_limits<double>::lowest();
        return Outcome::refused;
    }
    out.density = rho;

    double base = conductivity->evaluate(rho);
    double correction = 0;
    double mu = 0;
    double emissivity = 0;
    if (masonry)
    {
        const auto t = static_cast<std::size_t>(in.masonryType);
        // The correction is a fraction: a factor of 4 at moisture 0.05 gives exp(0.2) - 1 =
        // 0.2214, shown below as 22.140 percent.
        correction = std::exp(catalogue.masonryMoistureFactor[t] * in.moisture) - 1;
        mu = in.dry ? catalogue.masonryDryDiffusionCurves[t].evaluate(rho)
                    : catalogue.masonryWetDiffusionCurves[t].evaluate(rho);
        out.fields.name = catalogue.masonryNames[t];
        emissivity = 0.9;
    }
    else
    {
        const auto g = static_cast<std::size_t>(in.group);
        const auto s = static_cast<std::size_t>(in.subType);
        correction = catalogue.correctionCurves[g][s].evaluate(rho);
        // Runs on the plain curve values, before the moisture term is added to the correction.
        MaterialCatalogue::applyUsageRule(in.group, in.subType, in.usage, base, correction);
        const auto& references = catalogue.moistureReference[g];
        // A group without reference moistures, or with tables shorter than its sub-types, gets no
        // moisture term. Otherwise the coefficient applies per percentage point: 0.02 at moisture
        // 0.05 against a reference of 0.03 adds 0.02 * 0.02 * 100 = 0.04.
        if (!references.empty() && s < references.size() &&
            s < catalogue.moistureCoefficient[g].size())
            correction += catalogue.moistureCoefficient[g][s] * (in.moisture - references[s]) * 100;
        mu = in.dry ? catalogue.dryDiffusionCurves[g][s].evaluate(rho)
                    : catalogue.wetDiffusionCurves[g][s].evaluate(rho);
        out.fields.name = catalogue.groupNames[g];
        emissivity = 0.93;
    }
    // Set only after a full computation, so a page whose first reading was stopped or refused is
    // not taken as unchanged.
    lastPage = in.page;
    out.fields.base = fixed(base, 3);
    out.fields.correction = fixed(correction * 100, 3);
    out.fields.emissivity = fixed(emissivity, 3);
    out.fields.vapour = mu < 0 ? ky::translate("Unavailable") : fixed(mu, 2);
    return Outcome::computed;
}

ky::heat_conduction_2d::Material
MaterialDatabaseComputation::materialFromFields(const MaterialDatabaseFields& fields,
                                                double density)
{
    ky::heat_conduction_2d::Material m;
    m.name = fields.name;
    m.volumetricMass = density;
    double base = 0, correction = 0, emissivity = m.emissivity, mu = 0;
    parseNumber(fields.base, base);
    parseNumber(fields.correction, correction);
    parseNumber(fields.emissivity, emissivity);
    const double lambda = (correction / 100 + 1) * base;
    // A zero, negative or non-finite product leaves the conductivity that a default Material
    // starts with.
    if (std::isfinite(lambda) && lambda > 0)
        m.conductivity = {lambda, lambda};
    m.emissivity = emissivity;
    m.vapourDiffusion = parseNumber(fields.vapour, mu) && mu > 0
                            ? mu
                            : ky::heat_conduction_2d::vapourDiffusionNotGiven;
    m.thickness = 0.05;
    return m;
}

} // namespace ZavokInteractiveWidgets
