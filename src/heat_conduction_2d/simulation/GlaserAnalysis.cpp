/*
 * Computes interstitial condensation in a layered section over twelve months by the Glaser method.
 * monthlyGlaserAnalysis derives interface temperatures and saturation pressures from the
 * resistances, finds the month in which condensation starts, and then steps through a year from
 * there. Each step calls glaserCondensationPlanes, which updates the one condensation balance that
 * carries water from month to month, so the months must run in that order. Point lists hold one
 * entry more than the layers: index 0 is the start surface and the last index the end surface.
 * sectionBoundaryLayer separately turns a boundary segment into the data of one layer.
 */
#include "heat_conduction_2d/simulation/GlaserAnalysis.h"

#include "core/ParameterMap.h"
#include "core/Translate.h"
#include "geometry/BoundarySegment.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/Psychrometrics.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// Resistances and diffusion thicknesses up to this size count as zero, which keeps them out of the
// divisions below.
constexpr double epsilon = 2.220446e-16;
/// Vapour permeability of still air, 2e-10 kg/(m·s·Pa), times a month of 30 days.
constexpr double airPermeabilityMonth = 0.0005184;
/// Material type of a layer made from a boundary without a material of its own.
constexpr std::int32_t boundaryLayerType = 10;

Material boundaryLayerMaterial()
{
    Material m;
    m.type = static_cast<Material::Type>(boundaryLayerType);
    m.name.clear();
    return m;
}

/// Marks in `plane` the vertices of the lower convex hull of the points (sdSum[i], psat[i]),
/// a < i < b, between the anchors (sdSum[a], pa) and (sdSum[b], pb). A point counts only when
/// it lies strictly below the hull of its neighbours, so points on a straight line are not
/// planes.
void markLowerHull(std::size_t a, double pa, std::size_t b, double pb,
                   const std::vector<double>& psat, const std::vector<double>& sdSum,
                   std::vector<char>& plane)
{
    struct Point
    {
        double x, y;
        std::size_t index;
    };
    std::vector<Point> hull;
    hull.reserve(b - a + 1);
    auto below = [](const Point& o, const Point& m, const Point& p)
    {
        // m strictly below the line o-p, for o left of p
        return (m.x - o.x) * (p.y - o.y) - (m.y - o.y) * (p.x - o.x) > 0;
    };
    // One pass from left to right, which needs sdSum in ascending order. With 1000 Pa at sd 0 and
    // 800 Pa at sd 2, the line passes 900 Pa at sd 1: a saturation pressure of 700 there stays in
    // the hull, one of 950 is popped.
    for (std::size_t i = a; i <= b; ++i)
    {
        const Point p{sdSum[i], i == a ? pa : (i == b ? pb : psat[i]), i};
        while (hull.size() >= 2 && !below(hull[hull.size() - 2], hull.back(), p))
            hull.pop_back();
        hull.push_back(p);
    }
    // The anchors are left out because the caller marks interior ones itself, and the two surfaces
    // are no planes.
    for (const Point& p : hull)
        if (p.index != a && p.index != b)
            plane[p.index] = 1;
}

} // namespace

void saturationPressures(const std::vector<double>& temperatures, std::vector<double>& pressures)
{
    pressures.resize(temperatures.size());
    for (std::size_t i = 0; i < temperatures.size(); ++i)
        pressures[i] = saturationPressure(temperatures[i]);
}

// Entry 0 stays 0, so sdSum[j] is the diffusion thickness from the start surface to the far side
// of layer j. A cavity counts as 0.01 m whatever its thickness. For example, 0.2 m with a factor
// of 5 followed by a cavity gives sd {0, 1, 0.01} and sdSum {0, 1, 1.01}. A layer without a
// diffusion factor adds nothing.
void layerDiffusionThicknesses(const std::vector<double>& thicknesses,
                               const std::vector<double>& vapourDiffusions,
                               const std::vector<Material>& materials, std::vector<double>& sd,
                               std::vector<double>& sdSum)
{
    const std::size_t n = thicknesses.size();
    sd.assign(n + 1, 0.0);
    sdSum.assign(n + 1, 0.0);
    for (std::size_t j = 1; j <= n; ++j)
    {
        double value;
        if (j - 1 < materials.size() && materials[j - 1].type == Material::cavity)
            value = 0.01;
        else
            value = (j - 1 < vapourDiffusions.size() ? vapourDiffusions[j - 1] : 0.0) *
                    thicknesses[j - 1];
        sd[j] = value;
        sdSum[j] = sdSum[j - 1] + value;
    }
}

// Advances the water balance by one month. It first chooses the condensation planes, then adds the
// net vapour flow at each plane to `balance`, and last fills `profile` with the vapour pressure
// along the section. For a plane, `content` receives the water left at the end of the month and
// `rate` its net gain or loss, with 0 when the plane dries out.
void glaserCondensationPlanes(double pStart, double pEnd, const std::vector<double>& psat,
                              const std::vector<double>& sdSum, const std::vector<double>& sd,
                              std::vector<double>& balance, std::vector<double>& content,
                              std::vector<double>& profile, std::vector<double>& rate)
{
    const std::size_t n = psat.size();
    // The plane set is fixed for the whole period from the balances at its start (balance may
    // be the same list as content and rate, which change below).
    std::vector<char> plane(n, 0);
    // With fewer than three points there is no interface between layers, so no plane is sought and
    // the profile gets only its end values.
    const bool usable = n >= 3 && sdSum.size() >= n && sd.size() >= n;
    if (usable)
    {
        std::size_t anchor = 0;
        double anchorPressure = pStart;
        for (std::size_t i = 1; i < n; ++i)
        {
            const bool last = i == n - 1;
            // An interface still wet from earlier months stays at saturation pressure even where
            // the hull would not touch it. It therefore becomes an anchor and splits the section
            // into stretches with a hull of their own.
            const bool forced = !last && i < balance.size() && balance[i] > 0;
            if (!forced && !last)
                continue;
            const double pressure = last ? pEnd : psat[i];
            // The tangent construction is undefined over a stretch without resistance.
            if (sdSum[i] - sdSum[anchor] > epsilon)
                markLowerHull(anchor, anchorPressure, i, pressure, psat, sdSum, plane);
            if (forced)
                plane[i] = 1;
            anchor = i;
            anchorPressure = pressure;
        }
    }

    // Resizing keeps entries that already exist, and the loop below writes content and rate only
    // at planes; lists passed in empty therefore show 0 elsewhere.
    content.resize(n, 0.0);
    profile.resize(n, 0.0);
    rate.resize(n, 0.0);
    if (balance.size() < n)
        balance.resize(n, 0.0);
    // Must precede the writes to profile[0] and profile[n - 1], which an empty list does not have.
    if (n == 0)
        return;

    for (std::size_t L = 1; L + 1 < n; ++L)
    {
        if (!plane[L])
        {
            profile[L] = 0.0;
            continue;
        }
        // The nearest plane on each side bounds the flow; without one, the surface and its given
        // pressure take that place.
        std::size_t g = 0;
        double pPrev = pStart;
        for (std::size_t k = L - 1; k >= 1; --k)
            if (plane[k])
            {
                g = k;
                pPrev = psat[k];
                break;
            }
        std::size_t next = n - 1;
        double pNext = pEnd;
        for (std::size_t k = L + 1; k + 1 < n; ++k)
            if (plane[k])
            {
                next = k;
                pNext = psat[k];
                break;
            }
        const double sdNext = sdSum[next] - sdSum[L];
        const double sdPrev = sdSum[L] - sdSum[g];
        double amount = 0.0;
        // Inflow from the previous point minus outflow to the next. With 1200 Pa before, 1000 Pa
        // at the plane, 900 Pa after and 1 m of sd on both sides, this is (-100 + 200) * 0.0005184
        // = 0.05184 kg/m² for the month. Without resistance on one side the amount stays 0 and the
        // water is unchanged.
        if (sdNext > epsilon && sdPrev > epsilon)
            amount =
                ((pNext - psat[L]) / sdNext - (psat[L] - pPrev) / sdPrev) * airPermeabilityMonth;
        balance[L] += amount;
        // A plane cannot lose more water than it holds: 0.03 with an amount of -0.05 ends at 0.
        if (balance[L] < 0)
            balance[L] = 0.0;
        content[L] = balance[L];
        // A plane that has dried out is no longer held at saturation. Its profile value of 0 marks
        // it for interpolation below, like a point that is no plane.
        if (content[L] == 0.0 && amount < 0)
        {
            profile[L] = 0.0;
            rate[L] = 0.0;
        }
        else
        {
            profile[L] = psat[L];
            rate[L] = amount;
        }
    }

    profile[0] = pStart;
    profile[n - 1] = pEnd;
    if (!usable)
        return;
    // Fills the points marked 0 on straight lines over sd between the fixed pressures. From 1000
    // Pa to 600 Pa across sd 1 and 3 the slope is -100, which puts 900 Pa at the point between. A
    // stretch without resistance keeps the pressure at its start.
    double s = 0.0;
    std::size_t last = 0;
    for (std::size_t i = 1; i < n; ++i)
    {
        s += sd[i];
        const bool isLast = i == n - 1;
        if (!isLast && !(profile[i] > 0))
            continue;
        const double target = isLast ? pEnd : profile[i];
        const double slope = s > epsilon ? (target - profile[last]) / s : 0.0;
        for (std::size_t j = last + 1; j < i; ++j)
            profile[j] = profile[j - 1] + sd[j] * slope;
        s = 0.0;
        last = i;
    }
}

// Returns -1 for unusable input, 0 for no condensation, 1 when water remains after the year and 2
// when it has evaporated completely. The same outcome is written to result_type and, as translated
// text, to result.
int monthlyGlaserAnalysis(const boost::shared_ptr<BoundarySolver>& solver,
                          SectionElementResultsInputGlaser13788& input)
{
    // Set first, so that the early returns below leave the input marked as invalid.
    input.result_type = "invalid_input";
    input.result = translate("Invalid result; please check documentation");
    if (input.start_boundary == -1 || input.end_boundary == -1)
        return -1;
    // An index the solver does not hold would throw out of the run; treat it as missing.
    const int boundaryCount = solver ? static_cast<int>(solver->getBoundaries().size()) : 0;
    if (input.start_boundary < 0 || input.start_boundary >= boundaryCount ||
        input.end_boundary < 0 || input.end_boundary >= boundaryCount)
        return -1;

    input.widths.clear();
    input.relative_widths.clear();
    // Twelve empty rows, indexed by calendar month from 0, replace whatever an earlier run left in
    // the same input.
    for (auto* list : {&input.temperatures, &input.pressures, &input.intersected_pressures,
                       &input.humidity_produced, &input.humidity_content})
        list->assign(12, std::vector<double>());
    input.per_month_humidity_content.assign(12, 0.0);
    input.condensation_balance.clear();
    input.condensation_maximum.clear();
    input.condensation_maximum_month.clear();
    input.total_condensation = 0.0;
    input.maximum_condensation = 0.0;
    input.worst_month = 0;
    input.evaporation_month = -1;

    const std::vector<double>& resistances = input.resistances;
    const std::size_t n = resistances.size();
    // The layer lists must describe the same layers, or temperatures and sd would not match.
    if (input.thicknesses.size() != n || input.vapour_diffusions.size() != n ||
        input.materials.size() != n)
        return -1;

    for (int m = 0; m < 12; ++m)
    {
        const double ta = solver->temperatureAtMonth(input.start_boundary, m);
        const double tb = solver->temperatureAtMonth(input.end_boundary, m);
        double total = 0.0;
        for (double r : resistances)
            total += r;
        // The sum does not depend on the month, so this return can happen only in the first pass.
        // It also rules out an empty layer list, so n is at least 1 from here on.
        if (resistances.empty() || std::abs(total) <= epsilon)
            return -1;
        std::vector<double>& t = input.temperatures[m];
        t.resize(n + 1);
        double running = 0.0;
        for (std::size_t i = 0; i <= n; ++i)
        {
            // The temperature falls in proportion to the resistance passed: from 20 to 0 °C across
            // resistances 1 and 3, the interface lies at 20 + 1/4 * (-20) = 15 °C.
            t[i] = ta + running / total * (tb - ta);
            if (i < n)
                running += resistances[i];
        }
        saturationPressures(t, input.pressures[m]);
    }

    // relative_widths receives the diffusion thickness of the single layers and widths the running
    // sum.
    layerDiffusionThicknesses(input.thicknesses, input.vapour_diffusions, input.materials,
                              input.relative_widths, input.widths);
    input.condensation_balance.assign(n + 1, 0.0);
    input.condensation_maximum.assign(n + 1, 0.0);
    input.condensation_maximum_month.assign(n + 1, 0);
    input.start_month = 0;

    const std::vector<double>& widths = input.widths;
    // Starting with true keeps condensation in month 0 from counting as a start, since it may
    // continue from the end of the year. If months 10, 11, 0 and 1 condense, the start found is
    // 10. If no dry month is followed by a wet one, start_month stays 0, which suits condensation
    // in months 0 to 2 or all year.
    bool prev = true;
    bool none = true;
    for (int m = 0; m < 12; ++m)
    {
        const double pa = solver->vapourPressureAtMonth(input.start_boundary, m);
        const double pb = solver->vapourPressureAtMonth(input.end_boundary, m);
        bool condenses = false;
        // Condensation shows where the straight line between the two surface pressures exceeds
        // saturation at an interface; the surfaces themselves are not tested.
        if (widths[n] > epsilon)
            for (std::size_t i = 1; i + 1 <= n && !condenses; ++i)
                condenses = pa + (pb - pa) / widths[n] * widths[i] - input.pressures[m][i] > 0;
        if (condenses)
        {
            none = false;
            if (!prev)
            {
                input.start_month = m;
                break;
            }
        }
        prev = condenses;
    }

    bool searching = true;
    for (int step = 0; step < 12; ++step)
    {
        // Wraps around the year: a start in month 10 gives the order 10, 11, 0 and so on to 9.
        const int l = (input.start_month + step) % 12;
        const double pa = solver->vapourPressureAtMonth(input.start_boundary, l);
        const double pb = solver->vapourPressureAtMonth(input.end_boundary, l);
        glaserCondensationPlanes(pa, pb, input.pressures[l], widths, input.relative_widths,
                                 input.condensation_balance, input.humidity_content[l],
                                 input.intersected_pressures[l], input.humidity_produced[l]);
        double sum = 0.0;
        for (std::size_t k = 0; k <= n; ++k)
        {
            // The strict comparison keeps the month reached first in this walk when a later one
            // only equals the maximum.
            if (input.condensation_maximum[k] < input.condensation_balance[k])
            {
                input.condensation_maximum[k] = input.condensation_balance[k];
                input.condensation_maximum_month[k] = l;
            }
            sum += input.humidity_content[l][k];
        }
        input.per_month_humidity_content[l] = sum;
        if (sum > input.maximum_condensation)
        {
            input.maximum_condensation = sum;
            input.worst_month = l;
        }
        // Records the first month that ends with no water at any interface; later dry months do
        // not move it.
        if (searching)
        {
            bool dry = true;
            for (double b : input.condensation_balance)
                dry = dry && b <= 0;
            if (dry)
            {
                input.evaporation_month = l;
                searching = false;
            }
        }
    }

    double total = 0.0;
    bool remains = false;
    for (double b : input.condensation_balance)
    {
        remains = remains || b > 0;
        total += b;
    }
    // Water can collect again after the first dry month. What is left at the end of the walk then
    // overrides the month found.
    if (remains)
        input.evaporation_month = -1;
    input.total_condensation = total;

    std::vector<std::wstring> months;
    monthNames(months);
    if (none)
    {
        input.result_type = "no_condensation";
        input.result =
            translate("No condensation in any month; structure free of interstitial condensation");
        return 0;
    }
    // Here -1 means that water remains, because a dry end of the twelfth month would itself have
    // set the month.
    if (input.evaporation_month == -1)
    {
        input.result_type = "condensation";
        input.result = translate("Structure with residual interstitial condensation: test not "
                                 "passed. Condensation starts in");
        input.result += L" " + months.at(input.start_month);
        return 1;
    }
    input.result_type = "evaporated_condensation";
    std::wstring text = translate("Condensation with complete evaporation");
    text += L" (";
    text += translate("from");
    text += L" " + months.at(input.start_month) + L" ";
    text += translate("to");
    text += L" " + months.at(input.evaporation_month) + L")";
    input.result = text;
    return 2;
}

// Describes the segment as a layer from its own material, from its solver boundary, or from both.
// With neither it returns false and leaves the outputs untouched. A segment with a material but no
// valid boundary gets the id -1 and no surface resistance.
bool sectionBoundaryLayer(const boost::shared_ptr<BoundarySolver>& solver,
                          const BoundarySegment<double, math::vec2<double>>& segment,
                          int& boundaryId, double& thickness, double& surfaceResistance,
                          double& vapourDiffusion, Material& material, std::wstring& name)
{
    const int index = segment.boundaryID;
    const bool valid =
        solver && index >= 0 && index < static_cast<int>(solver->getBoundaries().size());
    const Material* segmentMaterial = segment.material.get();
    if (!segmentMaterial && !valid)
        return false;
    boundaryId = valid ? index : -1;
    thickness = segmentMaterial ? segmentMaterial->layer_thickness : 0.0;
    surfaceResistance = 0.0;
    if (valid)
    {
        // Only a boundary of type "environment_air" contributes a surface resistance; for other
        // types it stays 0.
        const std::string* type = solver->boundaryType(index);
        if (type && *type == "environment_air")
            surfaceResistance = solver->surfaceResistance(index);
    }
    vapourDiffusion = segmentMaterial ? segmentMaterial->vapourDiffusion : 0.0;
    if (segmentMaterial)
    {
        material = *segmentMaterial;
        name = segmentMaterial->name;
    }
    else
    {
        // Without a segment material the index is valid, as the early return shows, so reading the
        // boundary's name by index is in range.
        material = boundaryLayerMaterial();
        name.clear();
        getWStringParameter("name", solver->getBoundaries()[index], name);
    }
    return true;
}

} // namespace heat_conduction_2d
} // namespace ky
