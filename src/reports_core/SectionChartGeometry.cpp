#include "reports_core/SectionChartGeometry.h"

#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ZavokInteractiveWidgets
{

using namespace ky::heat_conduction_2d;

namespace
{

// Pixel coordinates stay far inside int, whatever a record holds.
const double kSectionPixelLimit = 1.0e7;

// The most texts a label is kept clear of.
const std::size_t kSectionLabelSearchLimit = 64;

int sectionPixel(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<int>(std::max(-kSectionPixelLimit, std::min(kSectionPixelLimit, value)));
}

bool allFinite(const std::vector<double>& values, std::size_t count)
{
    for (std::size_t i = 0; i < count && i < values.size(); ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

/// At least `count` finite values.
bool usable(const std::vector<double>& values, std::size_t count)
{
    return values.size() >= count && allFinite(values, count);
}

/// Entry `month` of a monthly list exists and holds at least `count` finite values.
bool usableMonth(const std::vector<std::vector<double>>& lists, int month, std::size_t count)
{
    return lists.size() >= 12 && usable(lists[static_cast<std::size_t>(month)], count);
}

} // namespace

std::vector<SectionLayerGroup> groupLayersByMaterial(const SectionElementResultsInput& record)
{
    const int n = static_cast<int>(std::min(record.thicknesses.size(), record.materials.size()));
    std::vector<SectionLayerGroup> groups{{0, 0}};
    if (n < 1)
        return groups;
    groups.push_back({1, 2});
    int i = 1;
    while (i < n)
    {
        const int first = i + 1;
        while (i < n - 2 && record.materials[i] == record.materials[i + 1])
            ++i;
        groups.push_back({first, i + 2});
        ++i;
    }
    return groups;
}

SectionColumns layerPixelWidths(const PlotRect& plot, double referenceWidth,
                                const std::vector<double>& lengths, int widthKind,
                                const std::vector<SectionLayerGroup>& groups, bool exact)
{
    SectionColumns c;
    const int n = lengths.empty() ? 0 : static_cast<int>(lengths.size()) - 1;
    c.px.assign(n + 1, 0);
    c.f.assign(n + 1, 1.0f);
    c.w.assign(n + 1, 0.0);
    c.x.assign(n + 1, plot.x);
    if (n < 1 || plot.width <= 0 || !(referenceWidth > 0.0))
        return c;
    const double s = referenceWidth / plot.width;
    // Exact widths in pixels; whole columns are their truncations, at least one pixel each.
    std::vector<double> exactPx(n + 1, 0.0);
    long long sum = 0;
    double exactSum = 0.0;
    for (int j = 1; j <= n; ++j)
    {
        // A huge length is capped so that the sum stays an int.
        const double pixels = std::min(lengths[j] / s, 1.0e6);
        exactPx[j] = pixels > 0.0 ? pixels : 0.0;
        exactSum += exactPx[j];
        c.px[j] = std::max(1, sectionPixel(pixels));
        sum += c.px[j];
    }
    const int minimumSurface = static_cast<int>(sum / 20);
    const double exactSurface = exactSum / 20.0;
    for (int j : {1, n})
    {
        if (c.px[j] < minimumSurface)
        {
            sum += minimumSurface - c.px[j];
            c.px[j] = minimumSurface;
        }
        if (exactPx[j] < exactSurface)
        {
            exactSum += exactSurface - exactPx[j];
            exactPx[j] = exactSurface;
        }
        if (n == 1)
            break;
    }
    c.sum = static_cast<int>(sum);
    const int G = static_cast<int>(groups.size());
    if (n >= 2)
    {
        const float common = static_cast<float>(plot.width) / static_cast<float>(c.sum);
        std::fill(c.f.begin() + 1, c.f.end(), common);
        if (widthKind == sectionWidthEven && G > 3)
        {
            const double share = double(c.sum - c.px[1] - c.px[n]) / (G - 3);
            for (int g = 2; g <= G - 2; ++g)
            {
                const int first = std::max(1, groups[g].first);
                const int end = std::min(n + 1, groups[g].end);
                long long groupSum = 0;
                for (int j = first; j < end; ++j)
                    groupSum += c.px[j];
                if (groupSum <= 0)
                    continue;
                for (int j = first; j < end; ++j)
                    c.f[j] = static_cast<float>(common * share / double(groupSum));
            }
        }
    }
    for (int j = 1; j <= n; ++j)
        c.w[j] = double(c.f[j]) * c.px[j];
    if (exact && n >= 2 && exactSum > 0.0)
    {
        c.exact = true;
        // Many thin layers: whole pixels per layer would add up to a wrong picture, so every
        // layer keeps its exact share of the axis.
        const double common = plot.width / exactSum;
        for (int j = 1; j <= n; ++j)
            c.w[j] = exactPx[j] * common;
        if (widthKind == sectionWidthEven && G > 3)
        {
            const double share = (exactSum - exactPx[1] - exactPx[n]) / (G - 3);
            for (int g = 2; g <= G - 2; ++g)
            {
                const int first = std::max(1, groups[g].first);
                const int end = std::min(n + 1, groups[g].end);
                double groupSum = 0.0;
                for (int j = first; j < end; ++j)
                    groupSum += exactPx[j];
                for (int j = first; j < end; ++j)
                    c.w[j] = groupSum > 0.0 ? common * share * exactPx[j] / groupSum
                                            : common * share / double(end - first);
            }
        }
    }
    double x = plot.x;
    for (int j = 1; j <= n; ++j)
    {
        x += c.w[j];
        c.x[j] = x;
    }
    return c;
}

PlotPixel placeSectionLabel(SectionLabelState& state, const PlotRect& plot, int x, int y, int w,
                            int h)
{
    int left = x - w / 2;
    if (left < plot.x)
        left = plot.x;
    if (left + w > plot.x + plot.width - 1)
        left = plot.x + plot.width - 1 - w;
    int bottom = y + h;
    if (left < state.lastRight && y < state.lastBottom && bottom > state.lastTop)
    {
        y = bottom > state.lastBottom ? state.lastBottom : state.lastTop - h;
        bottom = y + h;
    }
    state.lastRight = left + w;
    state.lastTop = y;
    state.lastBottom = bottom;
    return {left, y};
}

bool sectionBoxesOverlap(const PlotRect& a, const PlotRect& b)
{
    if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0)
        return false;
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

PlotPixel placeSectionLabelClear(SectionLabelState& state, const PlotRect& plot, int x, int y,
                                 int w, int h, const std::vector<PlotRect>& taken)
{
    const SectionLabelState before = state;
    const PlotPixel first = placeSectionLabel(state, plot, x, y, w, h);
    auto free = [&](int left, int top)
    {
        const PlotRect box{left, top, w, h};
        for (const PlotRect& other : taken)
            if (sectionBoxesOverlap(box, other))
                return false;
        return true;
    };
    // The search is for the few labels of a real wall; a record with hundreds of texts keeps
    // the first placement rather than taking quadratic time.
    if (w <= 0 || h <= 0 || taken.size() > kSectionLabelSearchLimit || free(first.x, first.y))
        return first;
    const int right = plot.x + plot.width - 1 - w;
    const int bottom = plot.y + plot.height - h;
    if (right < plot.x || bottom < plot.y)
        return first;
    // Places beside the anchor and beside every box in the way, at the first row and at rows
    // moved by whole label heights, inside the plot; the nearest free one wins.
    std::vector<int> lefts = {first.x, x + 2, x - w - 2};
    for (const PlotRect& other : taken)
    {
        lefts.push_back(other.x - w - 1);
        lefts.push_back(other.x + other.width + 1);
    }
    for (int& left : lefts)
        left = std::max(plot.x, std::min(left, right));
    std::vector<int> tops;
    for (int step = 0; step <= plot.height / h + 1; ++step)
        for (int sign : {-1, 1})
        {
            const int top = first.y + sign * step * h;
            if (top >= plot.y && top <= bottom)
                tops.push_back(top);
        }
    tops.push_back(plot.y);
    tops.push_back(bottom);
    long long best = -1;
    PlotPixel chosen = first;
    for (int top : tops)
        for (int left : lefts)
        {
            const long long distance = std::llabs(static_cast<long long>(left) + w / 2 - x) +
                                       std::llabs(static_cast<long long>(top) - first.y);
            if ((best < 0 || distance < best) && free(left, top))
            {
                best = distance;
                chosen = {left, top};
            }
        }
    if (best < 0)
        return first;
    state = before;
    state.lastRight = chosen.x + w;
    state.lastTop = chosen.y;
    state.lastBottom = chosen.y + h;
    return chosen;
}

int SectionChartGeometry::yOf(double value) const
{
    return yBottom - sectionPixel((value - minimum) * scale);
}

bool sectionChartDrawsCondensation(const SectionChartGeometry& g)
{
    for (std::size_t i = 1; i < g.partial.size(); ++i)
        if (g.partial[i].condensing &&
            (g.partial[i].x != g.partial[i - 1].x || g.partial[i].y != g.partial[i - 1].y))
            return true;
    return false;
}

SectionChartKind sectionChartKind(const boost::shared_ptr<SectionElementResultsInput>& record)
{
    if (queryResultsInput<SectionElementResultsInputGlaser13788>(record))
        return SectionChartKind::monthlyGlaser;
    if (queryResultsInput<SectionElementResultsInputGlaserSimulation>(record))
        return SectionChartKind::simulationGlaser;
    if (queryResultsInput<SectionElementResultsInputSample>(record))
        return SectionChartKind::sampleProfile;
    return SectionChartKind::none;
}

namespace
{

/// Reads the per-interface lists of a Glaser chart and says what is wrong with them.
struct GlaserLists
{
    const std::vector<double>* relativeWidths = nullptr;
    const std::vector<double>* pressures = nullptr;
    const std::vector<double>* partial = nullptr;
};

std::string checkGlaserLists(const GlaserLists& lists, const SectionElementResultsInput& record,
                             int n, int widthKind)
{
    const std::size_t interfaces = static_cast<std::size_t>(n) + 1;
    if (record.widths.empty() || !std::isfinite(record.widths.back()) ||
        !(record.widths.back() > 0.0))
        return "no reference width";
    if (widthKind == sectionWidthReal ? !usable(record.thicknesses, n)
                                      : !usable(*lists.relativeWidths, interfaces))
        return "column widths missing";
    if (!usable(*lists.pressures, interfaces) || !usable(*lists.partial, interfaces))
        return "pressures missing";
    return std::string();
}

void placeColumns(SectionChartGeometry& g, const SectionElementResultsInput& record,
                  double referenceWidth, const std::vector<double>& lengths)
{
    const int n = g.layers;
    std::vector<double> columnLengths(lengths.begin(), lengths.begin() + n + 1);
    g.groups = groupLayersByMaterial(record);
    g.columns = layerPixelWidths(g.plot, referenceWidth, columnLengths, g.widthKind, g.groups,
                                 g.kind == SectionChartKind::simulationGlaser);
    double sum = g.plot.x;
    int previous = g.plot.x;
    for (std::size_t k = 1; k < g.groups.size(); ++k)
    {
        for (int j = g.groups[k].first; j < g.groups[k].end && j <= n; ++j)
            sum += g.columns.w[j];
        const int xEnd = sectionPixel(sum);
        g.groupColumns.push_back({previous, xEnd, g.groups[k].first - 1});
        previous = xEnd;
    }
    g.labelX.assign(n + 1, g.plot.x);
    for (int j = 1; j <= n; ++j)
        g.labelX[j] = g.columns.exact ? sectionPixel(g.columns.x[j])
                                      : g.labelX[j - 1] + sectionPixel(g.columns.w[j]);
}

/// Range with 5 % margins; equal values get a span of ±1 so the scale stays finite.
void setRange(SectionChartGeometry& g, double minimum, double maximum)
{
    if (maximum == minimum)
    {
        minimum -= 1.0;
        maximum += 1.0;
    }
    const double span = maximum - minimum;
    g.maximum = maximum + 0.05 * span;
    g.minimum = minimum - 0.05 * span;
    g.scale = (g.plot.height - 6 * g.unit) / (g.maximum - g.minimum);
}

void placeGlaserCurves(SectionChartGeometry& g, const std::vector<double>& p,
                       const std::vector<double>& partial)
{
    const int n = g.layers;
    double minimum = std::numeric_limits<double>::max();
    double maximum = -minimum;
    for (int i = 0; i <= n; ++i)
    {
        minimum = std::min({minimum, p[i], partial[i]});
        maximum = std::max({maximum, p[i], partial[i]});
    }
    setRange(g, minimum, maximum);
    for (int i = 0; i <= n; ++i)
        g.saturation.push_back({sectionPixel(g.columns.x[i]), g.yOf(p[i])});
    const bool simulated = g.kind == SectionChartKind::simulationGlaser;
    g.partial.push_back({g.plot.x, g.yOf(partial[0]), false});
    for (int i = 1; i <= n; ++i)
        if (partial[i] > 0.0)
            g.partial.push_back({sectionPixel(g.columns.x[i]), g.yOf(partial[i]),
                                 simulated && i > 1 && partial[i] == p[i]});
    // The closing segment ends at the last interface even when its value was skipped.
    g.partial.push_back({sectionPixel(g.columns.x[n]), g.yOf(partial[n]), false});
}

} // namespace

SectionChartGeometry computeSectionChart(const boost::shared_ptr<SectionElementResultsInput>& r,
                                         const PlotRect& rect, int unit, int widthKind,
                                         int labelKind, int month)
{
    SectionChartGeometry g;
    g.kind = sectionChartKind(r);
    if (g.kind == SectionChartKind::none)
    {
        g.problem = "no section results";
        return g;
    }
    const int l = unit > 0 ? std::min(unit, 1000) : 10;
    g.unit = l;
    g.widthKind = widthKind >= 0 && widthKind <= 2 ? widthKind : 0;
    const bool profile = g.kind == SectionChartKind::sampleProfile;
    if (profile)
        g.widthKind = sectionWidthReal;
    const int margin = 3 * (l / 2);
    g.plot = {rect.x + margin, rect.y + margin + 4 * l, rect.width - 2 * margin,
              rect.height - 2 * margin - (profile ? 4 : 11) * l};
    g.yTop = g.plot.y + 3 * l;
    g.yBottom = g.plot.y + g.plot.height - 1 - 3 * l;
    g.verdictY = g.plot.y + g.plot.height + l - 1;

    const SectionElementResultsInput& record = *r;
    const int n = static_cast<int>(record.thicknesses.size());
    g.layers = n;
    const std::size_t interfaces = static_cast<std::size_t>(n) + 1;
    if (n < 1 || record.materials.size() < record.thicknesses.size())
        g.problem = "no layers";
    else if (n > 100000)
        g.problem = "too many layers";
    else if (g.plot.width < 1 || g.plot.height - 6 * l < 1)
        g.problem = "no room";
    if (!g.problem.empty())
        return g;

    std::vector<double> thicknessLengths(interfaces, 0.0);
    std::copy(record.thicknesses.begin(), record.thicknesses.end(), thicknessLengths.begin() + 1);

    if (g.kind == SectionChartKind::sampleProfile)
    {
        const auto sample = queryResultsInput<SectionElementResultsInputSample>(r);
        const double dx = record.end.x - record.start.x;
        const double dy = record.end.y - record.start.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (!std::isfinite(length) || !(length > 0.0))
            g.problem = "start and end coincide";
        else if (!allFinite(record.thicknesses, n))
            g.problem = "thicknesses not finite";
        else if (sample->samples.size() < record.thicknesses.size())
            g.problem = "samples missing";
        double minimum = std::numeric_limits<double>::max();
        double maximum = -minimum;
        bool any = false;
        for (int k = 0; k < n && g.problem.empty(); ++k)
        {
            const std::vector<double>& layer = sample->samples[k];
            if (!allFinite(layer, layer.size()))
                g.problem = "samples not finite";
            for (double v : layer)
            {
                minimum = std::min(minimum, v);
                maximum = std::max(maximum, v);
                any = true;
            }
        }
        if (g.problem.empty() && !any)
            g.problem = "samples missing";
        if (!g.problem.empty())
            return g;
        placeColumns(g, record, length, thicknessLengths);
        setRange(g, minimum, maximum);
        for (int k = 0; k < n; ++k)
        {
            const int xs = sectionPixel(g.columns.x[k]);
            const int xe = sectionPixel(g.columns.x[k + 1]);
            g.profileEdges.push_back({xs, xe});
            std::vector<PlotPixel> points;
            const std::vector<double>& layer = sample->samples[k];
            const long long m = static_cast<long long>(layer.size());
            if (m >= 2)
                for (long long t = 0; t < m; ++t)
                {
                    // Two samples sit at the two edges; more are spread from the second on.
                    const long long x = t == 0 ? xs
                                        : m == 2
                                            ? xe
                                            : xs + (long long)(xe - xs) * (t - 1) / (m - 2);
                    points.push_back({static_cast<int>(x), g.yOf(layer[t])});
                }
            g.profile.push_back(points);
        }
        g.valid = true;
        return g;
    }

    GlaserLists lists;
    if (g.kind == SectionChartKind::simulationGlaser)
    {
        const auto simulation = queryResultsInput<SectionElementResultsInputGlaserSimulation>(r);
        lists.relativeWidths = &simulation->relative_widths;
        lists.pressures = &simulation->pressures;
        lists.partial = &simulation->intersected_pressures;
        g.problem = checkGlaserLists(lists, record, n, g.widthKind);
        if (g.problem.empty() && !std::isfinite(simulation->total_condensation))
            g.problem = "condensation not finite";
    }
    else
    {
        const auto monthly = queryResultsInput<SectionElementResultsInputGlaser13788>(r);
        g.month = month < 0 ? monthly->worst_month : month;
        if (g.month < 0 || g.month > 11)
        {
            g.problem = "month out of range";
            g.month = 0;
            return g;
        }
        const int m = g.month;
        if (!usableMonth(monthly->pressures, m, interfaces) ||
            !usableMonth(monthly->intersected_pressures, m, interfaces) ||
            !usableMonth(monthly->temperatures, m, interfaces))
            g.problem = "monthly pressures missing";
        else if (monthly->per_month_humidity_content.size() < 12 ||
                 !allFinite(monthly->per_month_humidity_content, 12) ||
                 !std::isfinite(monthly->total_condensation) ||
                 !std::isfinite(monthly->maximum_condensation))
            g.problem = "monthly amounts missing";
        else if (labelKind >= 0 && labelKind <= 2 &&
                 (!usableMonth(monthly->humidity_produced, m, interfaces) ||
                  (labelKind == 0 && !usableMonth(monthly->humidity_content, m, interfaces)) ||
                  (labelKind == 1 && !usable(monthly->condensation_balance, interfaces)) ||
                  (labelKind == 2 && !usable(monthly->condensation_maximum, interfaces))))
            g.problem = "condensation amounts missing";
        if (g.problem.empty())
        {
            lists.relativeWidths = &monthly->relative_widths;
            lists.pressures = &monthly->pressures[m];
            lists.partial = &monthly->intersected_pressures[m];
            g.problem = checkGlaserLists(lists, record, n, g.widthKind);
        }
    }
    if (!g.problem.empty())
        return g;
    placeColumns(g, record, record.widths.back(),
                 g.widthKind == sectionWidthReal ? thicknessLengths : *lists.relativeWidths);
    placeGlaserCurves(g, *lists.pressures, *lists.partial);
    g.valid = true;
    return g;
}

} // namespace ZavokInteractiveWidgets
