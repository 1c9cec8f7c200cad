/*
 * Turns the results of a layered section into a chart's pixel geometry and placed texts, either as
 * two vapour pressure curves or as a sampled profile. computeChart checks the record, sizes the
 * columns, sets the vertical scale and fills the curves; a failed check leaves a problem text and
 * ends the work early. layoutSectionChart runs it, measures the texts above and under the plot,
 * and runs it again with a smaller plot when they need the room. Captions are placed before value
 * labels, because the labels are kept clear of the boxes and segments already recorded.
 */
#include "reports_core/SectionChartGeometry.h"

#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "heat_conduction_2d/Psychrometrics.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>

namespace ZavokInteractiveWidgets
{

using namespace ky::heat_conduction_2d;

namespace
{

// Pixel coordinates stay far inside int, whatever a record holds.
const double kSectionPixelLimit = 1.0e7;

// The most texts and curve segments a label is kept clear of.
const std::size_t kSectionLabelSearchLimit = 64;
const std::size_t kSectionSegmentSearchLimit = 1024;
// The most box and segment tests one text's search makes: a damaged record of thousands of
// layers keeps its drawing quick, a real wall never comes near.
const long long kSectionSearchBudget = 500000;

// Truncates toward zero, so 3.9 gives 3 and -3.9 gives -3. Infinite values end at the limit and
// NaN becomes 0, because converting a double outside the range of int has no defined result.
int sectionPixel(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<int>(std::max(-kSectionPixelLimit, std::min(kSectionPixelLimit, value)));
}

// A list shorter than count passes, since the entries it lacks are not looked at; usable adds the
// length test.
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
    // The index itself is not checked here, so month must already be within 0..11. All twelve
    // entries are required although one is read.
    return lists.size() >= 12 && usable(lists[static_cast<std::size_t>(month)], count);
}

} // namespace

// Groups hold 1-based layer numbers with an exclusive end, after a dummy group at index 0. Five
// layers of materials A, B, B, C, D give {0,0}, {1,2}, {2,4}, {4,5}, {5,6}. The first and the last
// layer get a group of their own, which layerPixelWidths relies on when it counts the inner groups
// as the group count less 3.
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
        // Layer numbers are 1-based but materials are indexed from 0, so materials[i] belongs to
        // layer i + 1. Stopping at n - 2 keeps the last layer from joining an equal neighbour.
        while (i < n - 2 && record.materials[i] == record.materials[i + 1])
            ++i;
        groups.push_back({first, i + 2});
        ++i;
    }
    return groups;
}

// Entry j of the result lists belongs to layer j, and x[j] is that layer's right edge; entry 0 of
// lengths is ignored and x[0] is the plot's left edge. Whole pixel widths come first, then thin
// outer layers are widened, then a factor per layer stretches the columns to the plot. With exact
// set, the final widths are worked out again from unrounded values.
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
    // With nothing to divide, the lists keep their starting values: widths of 0 and edges at the
    // plot's left. The negated test also catches a NaN reference width.
    if (n < 1 || plot.width <= 0 || !(referenceWidth > 0.0))
        return c;
    // Length per pixel: a reference width of 0.4 over 800 pixels gives 0.0005, so a layer of 0.1
    // takes 200 pixels.
    const double s = referenceWidth / plot.width;
    // Exact widths in pixels; whole columns are their truncations, at least one pixel each.
    std::vector<double> exactPx(n + 1, 0.0);
    long long sum = 0;
    double exactSum = 0.0;
    for (int j = 1; j <= n; ++j)
    {
        // A huge length is capped so that the sum stays an int.
        const double pixels = std::min(lengths[j] / s, 1.0e6);
        // A length that is not positive counts as nothing in the exact width, but still takes one
        // whole pixel in px.
        exactPx[j] = pixels > 0.0 ? pixels : 0.0;
        exactSum += exactPx[j];
        c.px[j] = std::max(1, sectionPixel(pixels));
        sum += c.px[j];
    }
    // The two outer layers get at least a twentieth of the summed width. With a sum of 800 the
    // minimum is 40, so an outer column of 10 pixels grows to 40 and the sum to 830. Both minimums
    // are fixed before the loop, so widening the first layer does not raise the bar for the last.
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
        // Widening the outer layers and rounding move the sum away from the plot width; this
        // factor brings it back, for example 800 / 830. A single layer skips this step, keeps
        // factor 1 and so need not fill the plot.
        const float common = static_cast<float>(plot.width) / static_cast<float>(c.sum);
        std::fill(c.f.begin() + 1, c.f.end(), common);
        if (widthKind == sectionWidthEven && G > 3)
        {
            // Even spacing gives the inner groups equal room. A sum of 800 with outer columns of
            // 40 and three inner groups leaves 720 / 3 = 240 for each group.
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
                // Layers of one group keep their proportions: columns of 100 and 20 pixels in a
                // share of 240 both get twice the common factor and become 200 and 40 before the
                // common stretch.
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
                // A group whose exact widths are all zero has no proportions to keep, so its share
                // is split equally instead of dividing by zero.
                for (int j = first; j < end; ++j)
                    c.w[j] = groupSum > 0.0 ? common * share * exactPx[j] / groupSum
                                            : common * share / double(end - first);
            }
        }
    }
    // Edges are summed as doubles and rounded by the callers, so rounding errors do not pile up
    // from layer to layer.
    double x = plot.x;
    for (int j = 1; j <= n; ++j)
    {
        x += c.w[j];
        c.x[j] = x;
    }
    return c;
}

// Centres the label on x, pushes it into the plot sideways and then avoids the label placed just
// before, the one that state remembers. Since that test compares the new left edge with the last
// right edge, labels are expected from left to right. A label wider than the plot sticks out on
// the left, because the right limit is applied last.
PlotPixel placeSectionLabel(SectionLabelState& state, const PlotRect& plot, int x, int y, int w,
                            int h)
{
    int left = x - w / 2;
    if (left < plot.x)
        left = plot.x;
    if (left + w > plot.x + plot.width - 1)
        left = plot.x + plot.width - 1 - w;
    int bottom = y + h;
    // Say the last label covers rows 100 to 115 and the new one is 15 high. At y 105 it reaches
    // below the last one and moves under it to 115; at y 95 it does not, and moves above it to 85.
    if (left < state.lastRight && y < state.lastBottom && bottom > state.lastTop)
        y = bottom > state.lastBottom ? state.lastBottom : state.lastTop - h;
    // Stacked labels stay in the plot: a long stack would otherwise climb out of the picture.
    if (h <= plot.height)
        y = std::max(plot.y, std::min(y, plot.y + plot.height - h));
    bottom = y + h;
    state.lastRight = left + w;
    state.lastTop = y;
    state.lastBottom = bottom;
    return {left, y};
}

// Boxes that merely share an edge do not overlap, and an empty box overlaps nothing.
bool sectionBoxesOverlap(const PlotRect& a, const PlotRect& b)
{
    if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0)
        return false;
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

bool sectionSegmentCrossesBox(const SectionSegment& segment, const PlotRect& box)
{
    if (box.width <= 0 || box.height <= 0)
        return false;
    // The line through the pixel centres against the box grown by half a pixel, and by one
    // more row above for the shadow drawn one pixel lower.
    const double x0 = segment.a.x + 0.5, y0 = segment.a.y + 0.5;
    const double dx = double(segment.b.x) - segment.a.x, dy = double(segment.b.y) - segment.a.y;
    const double left = box.x - 0.5, right = box.x + box.width + 0.5;
    const double top = box.y - 1.5, bottom = box.y + box.height + 0.5;
    // t0 and t1 bound the part of the segment that is inside the sides tested so far, as in
    // Liang-Barsky clipping. For a segment from (0,5) to (40,5) and a box at (10,0) of 20 x 10,
    // the left side gives t0 = 0.225 and the right side t1 = 0.75; the rows fit, so the segment
    // crosses.
    double t0 = 0.0, t1 = 1.0;
    auto clip = [&](double p, double q)
    {
        // A segment parallel to this side has no crossing point to divide for; it is either wholly
        // within the side or wholly outside. This also lets a segment of zero length be tested as
        // a point.
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return t0 <= t1;
    };
    return clip(-dx, x0 - left) && clip(dx, right - x0) && clip(-dy, y0 - top) &&
           clip(dy, bottom - y0);
}

// Tries the plain placement first and keeps it if it is free. Otherwise it gathers candidate
// places over the plot, sorts them by distance and takes the first free one. If none is free or
// the budget runs out, the plain placement stands, overlaps included, and state describes it
// already.
PlotPixel placeSectionLabelClear(SectionLabelState& state, const PlotRect& plot, int x, int y,
                                 int w, int h, const std::vector<PlotRect>& taken,
                                 const std::vector<SectionSegment>& segments)
{
    const SectionLabelState before = state;
    const PlotPixel first = placeSectionLabel(state, plot, x, y, w, h);
    long long budget = kSectionSearchBudget;
    auto free = [&](int left, int top)
    {
        // The full cost is charged before testing, even if the first box already collides. With 64
        // boxes and 1024 segments a call costs 1089, so the budget lasts for about 460 places.
        budget -= static_cast<long long>(taken.size() + segments.size()) + 1;
        const PlotRect box{left, top, w, h};
        for (const PlotRect& other : taken)
            if (sectionBoxesOverlap(box, other))
                return false;
        for (const SectionSegment& segment : segments)
            if (sectionSegmentCrossesBox(segment, box))
                return false;
        return true;
    };
    // The search is for the few labels of a real wall; a record with hundreds of texts or
    // curve points keeps the first placement rather than taking quadratic time.
    if (w <= 0 || h <= 0 || taken.size() > kSectionLabelSearchLimit ||
        segments.size() > kSectionSegmentSearchLimit || free(first.x, first.y))
        return first;
    const int right = plot.x + plot.width - 1 - w;
    const int bottom = plot.y + plot.height - h;
    // A label larger than the plot has no place inside it, and the clamping below would work with
    // reversed limits.
    if (right < plot.x || bottom < plot.y)
        return first;
    // Places beside the anchor, around it by quarters of the label and beside every box in
    // the way, at rows moved by quarters of a label height over the whole plot; the nearest
    // free one wins.
    std::vector<int> lefts = {first.x, x + 2, x - w - 2};
    // Seventeen positions spread two label widths to either side of the centred one: a label 40
    // wide is tried with left edges from x - 100 to x + 60 in steps of 10.
    for (int k = -8; k <= 8; ++k)
        lefts.push_back(x - w / 2 + k * std::max(1, w / 4));
    for (const PlotRect& other : taken)
    {
        lefts.push_back(other.x - w - 1);
        lefts.push_back(other.x + other.width + 1);
    }
    for (int& left : lefts)
        left = std::max(plot.x, std::min(left, right));
    // Clamping sends many candidates to the same edge. They must be sorted before unique, which
    // removes only neighbouring duplicates, so that the budget is not spent twice on one place.
    std::sort(lefts.begin(), lefts.end());
    lefts.erase(std::unique(lefts.begin(), lefts.end()), lefts.end());
    const int step = std::max(1, h / 4);
    // The top and bottom rows are listed on their own because the steps from first.y may jump past
    // them.
    std::vector<int> tops = {plot.y, bottom};
    for (int top = first.y; top >= plot.y; top -= step)
        tops.push_back(top);
    for (int top = first.y + step; top <= bottom; top += step)
        tops.push_back(top);
    struct Place
    {
        long long distance;
        int left, top;
    };
    std::vector<Place> places;
    places.reserve(lefts.size() * tops.size());
    // Sideways distance is measured from the label's centre to the anchor, vertical distance from
    // the row of the plain placement rather than from the y asked for.
    for (int top : tops)
        for (int left : lefts)
            places.push_back({std::llabs(static_cast<long long>(left) + w / 2 - x) +
                                  std::llabs(static_cast<long long>(top) - first.y),
                              left, top});
    // A stable sort keeps the order of creation among equal distances, so a row above is preferred
    // to one equally far below and the result is the same on each run.
    std::stable_sort(places.begin(), places.end(),
                     [](const Place& a, const Place& b) { return a.distance < b.distance; });
    for (const Place& place : places)
    {
        if (budget <= 0)
            break;
        if (free(place.left, place.top))
        {
            // The plain placement has already changed state; the next label must be compared with
            // the place really taken.
            state = before;
            state.lastRight = place.left + w;
            state.lastTop = place.top;
            state.lastBottom = place.top + h;
            return {place.left, place.top};
        }
    }
    return first;
}

// Pixel rows grow downwards while values grow upwards, hence the subtraction. With yBottom 400,
// minimum 1000 and scale 0.1, the value 2000 lands on row 300.
int SectionChartGeometry::yOf(double value) const
{
    return yBottom - sectionPixel((value - minimum) * scale);
}

// The flag on a vertex belongs to the segment that ends there. A segment whose two ends fall on
// the same pixel shows nothing, so it does not count.
bool sectionChartDrawsCondensation(const SectionChartGeometry& g)
{
    for (std::size_t i = 1; i < g.partial.size(); ++i)
        if (g.partial[i].condensing &&
            (g.partial[i].x != g.partial[i - 1].x || g.partial[i].y != g.partial[i - 1].y))
            return true;
    return false;
}

// The first record type that answers decides the kind, and computeChart and layoutSectionChart
// branch on it; none makes both stop at once.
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
    // These point into the record's own lists, or into one month's entry of them, so they are
    // valid only while the record lives unchanged.
    const std::vector<double>* relativeWidths = nullptr;
    const std::vector<double>* pressures = nullptr;
    const std::vector<double>* partial = nullptr;
};

// Returns the problem as text, or an empty string when the lists can be used. placeColumns and
// placeGlaserCurves index the lists without further tests, so this has to run before them.
std::string checkGlaserLists(const GlaserLists& lists, const SectionElementResultsInput& record,
                             int n, int widthKind)
{
    const std::size_t interfaces = static_cast<std::size_t>(n) + 1;
    if (record.widths.empty() || !std::isfinite(record.widths.back()) ||
        !(record.widths.back() > 0.0))
        return "no reference width";
    // Real widths need one thickness per layer. Relative widths need one entry more, because their
    // entry 0 stands before the first layer and is skipped.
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
    // The layer count is derived from the length of this list, so a longer source is cut to n + 1
    // entries. The source must hold at least that many.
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
        // Neighbouring columns share one rounded edge, so there is no gap between them. The last
        // value turns the 1-based layer number into an index into materials.
        g.groupColumns.push_back({previous, xEnd, g.groups[k].first - 1});
        previous = xEnd;
    }
    g.labelX.assign(n + 1, g.plot.x);
    // Except for exact columns, label positions add up truncated widths, so they can lie a little
    // left of the curve points. Three columns of 10.6 from 0 end at 31 on the curve but at 30 for
    // the label.
    for (int j = 1; j <= n; ++j)
        g.labelX[j] = g.columns.exact ? sectionPixel(g.columns.x[j])
                                      : g.labelX[j - 1] + sectionPixel(g.columns.w[j]);
}

/// Range with 5 % margins; equal values get a span of ±1 so the scale stays finite.
void setRange(SectionChartGeometry& g, double minimum, double maximum)
{
    // For equal values of 500 the span becomes 499 to 501, and with the margins 498.9 to 501.1.
    if (maximum == minimum)
    {
        minimum -= 1.0;
        maximum += 1.0;
    }
    const double span = maximum - minimum;
    g.maximum = maximum + 0.05 * span;
    g.minimum = minimum - 0.05 * span;
    // Three units stay free above the range and three under it. A plot 300 high with unit 10 has
    // 240 pixels for the values; computeChart has already refused plots without such room, so the
    // scale is positive.
    g.scale = (g.plot.height - 6 * g.unit) / (g.maximum - g.minimum);
}

// Both curves share one range so that their heights can be compared. Partial pressures that are
// skipped as points further down still widen the range.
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
    // The first point is drawn even when its value is not positive, so the curve starts at the
    // plot's left edge; in between, values of zero or less are left out and the line runs straight
    // past them. A segment counts as condensing where the value equals saturation exactly, not
    // merely nearly, and only from the second layer on.
    g.partial.push_back({g.plot.x, g.yOf(partial[0]), false});
    for (int i = 1; i <= n; ++i)
        if (partial[i] > 0.0)
            g.partial.push_back({sectionPixel(g.columns.x[i]), g.yOf(partial[i]),
                                 simulated && i > 1 && partial[i] == p[i]});
    // The closing segment ends at the last interface even when its value was skipped.
    g.partial.push_back({sectionPixel(g.columns.x[n]), g.yOf(partial[n]), false});
}

} // namespace

namespace
{

/// The geometry in `rect`, with the plot of its formula or, when given, `forcedPlot`.
SectionChartGeometry computeChart(const boost::shared_ptr<SectionElementResultsInput>& r,
                                  const PlotRect& rect, int unit, int widthKind, int labelKind,
                                  int month, const PlotRect* forcedPlot)
{
    SectionChartGeometry g;
    g.kind = sectionChartKind(r);
    if (g.kind == SectionChartKind::none)
    {
        g.problem = "no section results";
        return g;
    }
    // A unit of zero or less means 10, and the upper limit keeps the products below small.
    const int l = unit > 0 ? std::min(unit, 1000) : 10;
    g.unit = l;
    g.widthKind = widthKind >= 0 && widthKind <= 2 ? widthKind : 0;
    const bool profile = g.kind == SectionChartKind::sampleProfile;
    if (profile)
        g.widthKind = sectionWidthReal;
    const int margin = 3 * (l / 2);
    // For a rectangle of 800 x 600 at the origin and unit 10, the margin is 15 and a pressure
    // chart's plot starts at (15, 55) with 770 x 460, leaving 85 rows under it for the lines of
    // text. A profile needs no such lines and gets a height of 530.
    g.plot = {rect.x + margin, rect.y + margin + 4 * l, rect.width - 2 * margin,
              rect.height - 2 * margin - (profile ? 4 : 11) * l};
    if (forcedPlot)
        g.plot = *forcedPlot;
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
    // Plot and verdictY are already filled in at this point, because layoutSectionChart writes its
    // message there even for a chart that cannot be drawn.
    if (!g.problem.empty())
        return g;

    // Shifted by one so that entry j is layer j, as layerPixelWidths expects; entry 0 stays 0.
    std::vector<double> thicknessLengths(interfaces, 0.0);
    std::copy(record.thicknesses.begin(), record.thicknesses.end(), thicknessLengths.begin() + 1);

    if (g.kind == SectionChartKind::sampleProfile)
    {
        const auto sample = queryResultsInput<SectionElementResultsInputSample>(r);
        const double dx = record.end.x - record.start.x;
        const double dy = record.end.y - record.start.y;
        // A profile is scaled by the distance between the ends of the section line, whereas the
        // pressure charts use the last entry of the record's widths.
        const double length = std::sqrt(dx * dx + dy * dy);
        if (!std::isfinite(length) || !(length > 0.0))
            g.problem = "start and end coincide";
        else if (!allFinite(record.thicknesses, n))
            g.problem = "thicknesses not finite";
        else if (sample->samples.size() < record.thicknesses.size())
            g.problem = "samples missing";
        // The limits start reversed, so the first sample sets both. A layer without samples is
        // accepted as long as some other layer has one; without any, the reversed limits would
        // give a senseless scale.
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
            // Here x and y are not a point: they hold the left and right pixel edges of the layer,
            // and the value labels are anchored to them.
            g.profileEdges.push_back({xs, xe});
            std::vector<PlotPixel> points;
            const std::vector<double>& layer = sample->samples[k];
            // With five samples between edges 100 and 160 the points fall at 100, 100, 120, 140
            // and 160: the first two share the left edge. A layer with fewer than two samples gets
            // an empty list, which is still stored so that profile and profileEdges stay indexed
            // by layer.
            const long long m = static_cast<long long>(layer.size());
            if (m >= 2)
                for (long long t = 0; t < m; ++t)
                {
                    // Two samples sit at the two edges; more are spread from the second on.
                    const long long x = t == 0   ? xs
                                        : m == 2 ? xe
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
        // The total is printed under the plot, so it must be a real number although no curve
        // depends on it.
        if (g.problem.empty() && !std::isfinite(simulation->total_condensation))
            g.problem = "condensation not finite";
    }
    else
    {
        const auto monthly = queryResultsInput<SectionElementResultsInputGlaser13788>(r);
        // A negative month asks for the record's own worst month. That value comes from the record
        // and may itself be outside the year, so the range is tested after the choice.
        g.month = month < 0 ? monthly->worst_month : month;
        if (g.month < 0 || g.month > 11)
        {
            g.problem = "month out of range";
            g.month = 0;
            return g;
        }
        const int m = g.month;
        // These tests cover what layoutSectionChart later reads by index without looking:
        // temperatures and both pressures for label kinds 3 to 5, the twelve monthly amounts for
        // the title, and the lists of kinds 0 to 2 when one of those is asked for.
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
            // The pressure lists may be indexed by month only after the tests above have passed,
            // hence the order.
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

} // namespace

// Gives the plot its formula's size without making room for texts; layoutSectionChart does that by
// calling computeChart with a plot of its own.
SectionChartGeometry computeSectionChart(const boost::shared_ptr<SectionElementResultsInput>& r,
                                         const PlotRect& rect, int unit, int widthKind,
                                         int labelKind, int month)
{
    return computeChart(r, rect, unit, widthKind, labelKind, month, nullptr);
}

namespace
{

typedef boost::shared_ptr<ky::UnitsManager> Units;

// Translated once and kept for the process, like every unit name the charts show.
const std::wstring& celsiusUnit()
{
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // the letter C is one of them. The two bytes are the degree sign in UTF-8.
    static const std::wstring unit = ky::translate("\xC2\xB0"
                                                   "C");
    return unit;
}

const std::wstring& heatFluxUnit()
{
    static const std::wstring unit = ky::translate("W/m\xC2\xB2");
    return unit;
}

const std::wstring& pascalUnit()
{
    static const std::wstring unit = L"Pa";
    return unit;
}

// Without a units manager the value stays unconverted, and unitLabel then shows the unit under its
// stored name, so number and unit still belong together.
double shown(const Units& units, double value, const std::wstring& unit)
{
    return units ? units->convert(value, unit) : value;
}

std::wstring unitLabel(const Units& units, const std::wstring& unit)
{
    return units ? units->getUnitName(unit) : unit;
}

std::wstring format(const wchar_t* pattern, double value)
{
    wchar_t buffer[64];
    // swprintf returns a negative value when the text does not fit, so a number with too many
    // digits gives an empty string instead of a cut one. The pattern must hold exactly one
    // conversion for a double.
    const int length = std::swprintf(buffer, 64, pattern, value);
    return length > 0 ? std::wstring(buffer, static_cast<std::size_t>(length)) : std::wstring();
}

std::wstring format2(const wchar_t* pattern, double a, double b)
{
    wchar_t buffer[128];
    const int length = std::swprintf(buffer, 128, pattern, a, b);
    return length > 0 ? std::wstring(buffer, static_cast<std::size_t>(length)) : std::wstring();
}

std::wstring monthName(int month)
{
    std::vector<std::wstring> names;
    monthNames(names);
    // Months count from 0; any other number gives an empty name.
    return month >= 0 && month < static_cast<int>(names.size()) ? names[month] : std::wstring();
}

std::wstring amountLabel(const Units& units, const std::wstring& unit, double a, double b)
{
    const double ca = shown(units, a, unit);
    const double cb = shown(units, b, unit);
    // Equal amounts are written once: 12 and 12 give 12.0, while 5 and 12 give 5.0 (12.0). The
    // comparison is made on the converted values, before rounding to one decimal.
    return (ca == cb ? format(L"%.1f ", ca) : format2(L"%.1f (%.1f) ", ca, cb)) +
           unitLabel(units, unit);
}

// Longer texts (from a damaged file) are cut before they are measured piece by piece.
const std::size_t kSectionTextLimit = 200;

/// Texts measured by the caller's function.
class TextMetrics
{
public:
    explicit TextMetrics(const PlotTextMeasure& measure_) : measure(measure_) {}

    PlotPixel size(const std::wstring& text) const
    {
        int w = 0, h = 0;
        // An empty text is not measured and has no height, so a line height has to be taken from a
        // sample text.
        if (!text.empty() && measure)
            measure(text, w, h);
        return {std::max(0, w), std::max(0, h)};
    }

    /// `text` broken at blanks into lines no wider than `width` (a single word may be wider).
    std::vector<std::wstring> wrap(const std::wstring& text, int width) const
    {
        // Every added word measures the whole line again, so a very long text is returned as a
        // single line.
        if (text.size() > 1000)
            return {text};
        std::vector<std::wstring> lines;
        std::wstring line;
        std::size_t at = 0;
        while (at < text.size())
        {
            // The search starts one character further on, so a word keeps the blank before it:
            // Flow in layer splits into Flow, blank-in and blank-layer. That blank is dropped when
            // the word opens a new line.
            std::size_t end = text.find(L' ', at + 1);
            if (end == std::wstring::npos)
                end = text.size();
            const std::wstring word = text.substr(at, end - at);
            if (!line.empty() && size(line + word).x > width)
            {
                lines.push_back(line);
                const std::size_t start = word.find_first_not_of(L' ');
                line = start == std::wstring::npos ? std::wstring() : word.substr(start);
            }
            else
                line += word;
            at = end;
        }
        // An empty text still yields one empty line, so the caller gets at least one entry.
        if (!line.empty() || lines.empty())
            lines.push_back(line);
        return lines;
    }

    /// The longest start of `text`, ended by an ellipsis, no wider than `width`; empty when
    /// not even one letter fits.
    std::wstring shortened(const std::wstring& text, int width) const
    {
        // The ellipsis is added even if the whole text is kept, so this is meant for texts that
        // have to be cut.
        const std::wstring start = text.substr(0, std::min(text.size(), kSectionTextLimit));
        auto cut = [&](std::size_t n)
        {
            std::wstring t = start.substr(0, n);
            while (!t.empty() && t.back() == L' ')
                t.pop_back();
            return t + L"\u2026";
        };
        // Widths grow with the letters kept: the longest that fits by bisection.
        std::size_t lo = 0, hi = start.size();
        while (lo < hi)
        {
            // Rounding up is needed for the loop to end: with lo 3 and hi 4, rounding down would
            // give 3 again and lo would not move.
            const std::size_t mid = (lo + hi + 1) / 2;
            if (size(cut(mid)).x <= width)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo == 0 ? std::wstring() : cut(lo);
    }

private:
    // Held by reference, so the caller's function must outlive this object.
    const PlotTextMeasure& measure;
};

struct ChartLine
{
    std::wstring text;
    int index;
};

void addPolyline(std::vector<SectionSegment>& segments, const std::vector<PlotPixel>& points)
{
    // Fewer than two points add no segment, which is the case for a layer without a drawable
    // profile.
    for (std::size_t i = 1; i < points.size(); ++i)
        segments.push_back({points[i - 1], points[i]});
}

/// Every caption inside the plot above its bottom axis, none over another: the full text
/// clear of the curves where it fits, else the full text, else the longest start that fits.
void placeCaptions(SectionChartLayout& out, const SectionElementResultsInput& r,
                   const TextMetrics& metrics)
{
    const SectionChartGeometry& g = out.geometry;
    const int l = g.unit;
    const int spanTop = g.plot.y + 2 * l;
    const int spanEnd = g.yBottom; // the axis row itself stays free
    const int span = spanEnd - spanTop;
    if (span <= 0)
        return;
    std::vector<PlotRect> placed;
    // Beyond 64 columns captions take the plain placement without any overlap test, which keeps
    // the work in proportion to their number.
    const bool search = g.groupColumns.size() <= 64;
    for (std::size_t k = 0; k < g.groupColumns.size(); ++k)
    {
        const SectionGroupColumn& column = g.groupColumns[k];
        const Material& material = r.materials[column.layer];
        std::wstring text =
            material.type == Material::cavity ? ky::translate("Cavity") : material.name;
        if (text.size() > kSectionTextLimit)
            text = metrics.shortened(text, span);
        if (text.empty())
            continue;
        const PlotPixel size = metrics.size(text);
        // Captions are set on their side: the height of the text becomes the width of the box, and
        // the width of the text its length up the plot.
        const int h = size.y;
        if (h <= 0 || h > g.plot.width)
            continue;
        const int xc = (column.xStart + column.xEnd) / 2;
        // Moved, the caption still touches its column and its box stays inside the plot; a
        // record of hundreds of columns keeps the plain placement.
        const int lowest = std::max(g.plot.x, column.xStart - h);
        const int highest = std::min(g.plot.x + g.plot.width - h, column.xEnd);
        // The list starts with the box whose left edge is at the column's middle, moved into the
        // plot if needed. The loop then adds places alternately right and left at growing
        // distance, so the first one that is free is also the nearest.
        std::vector<int> xs = {std::max(g.plot.x, std::min(xc, g.plot.x + g.plot.width - h))};
        for (int d = 1; search && d <= column.xEnd - column.xStart + h; ++d)
            for (int x : {xc + d, xc - d})
                if (x >= lowest && x <= highest)
                    xs.push_back(x);
        // Every fourth caption hangs from the top, the others stand on the bottom axis.
        const bool preferTop = k % 4 == 0;
        auto boxAt = [&](int x, bool top, int length) {
            return top ? PlotRect{x, spanTop, h, length} : PlotRect{x, spanEnd - length, h, length};
        };
        // The budget starts anew for each caption. Once it is used up, clear refuses everything,
        // the loops run out quickly, and the plain placement further down takes over.
        long long budget = kSectionSearchBudget;
        auto clear = [&](const PlotRect& box, bool ofCurves)
        {
            budget -=
                static_cast<long long>(placed.size() + (ofCurves ? out.segments.size() : 0)) + 1;
            if (budget <= 0)
                return false;
            for (const PlotRect& other : placed)
                if (sectionBoxesOverlap(box, other))
                    return false;
            if (ofCurves)
                for (const SectionSegment& segment : out.segments)
                    if (sectionSegmentCrossesBox(segment, box))
                        return false;
            return true;
        };
        bool found = false;
        PlotRect box;
        std::wstring drawn = text;
        // Tries both ends of the plot at one x before moving sideways, and leaves the place it
        // found in box.
        auto tryPlaces = [&](int length, bool ofCurves)
        {
            for (int x : xs)
                for (bool top : {preferTop, !preferTop})
                    if (clear(boxAt(x, top, length), ofCurves))
                    {
                        box = boxAt(x, top, length);
                        return true;
                    }
            return false;
        };
        if (!search)
        {
            if (size.x > span)
                drawn = metrics.shortened(text, span);
            found = !drawn.empty();
            box = boxAt(xs.front(), preferTop, metrics.size(drawn).x);
        }
        else if (size.x <= span)
            found = (out.segments.size() <= 1024 && tryPlaces(size.x, true)) ||
                    tryPlaces(size.x, false);
        // Too long for the column's height or for the room left: a shorter start of it.
        for (int width = std::min(size.x, span); search && !found && width > 0;
             width -= std::max(1, h / 2))
        {
            // Each round gives up half a text height of length: a caption 200 long and 16 high is
            // tried at 200, 192, 184 and so on. Shortened captions must keep clear of other
            // captions but may cross the curves.
            drawn = metrics.shortened(text, width);
            if (drawn.empty())
                break;
            found = tryPlaces(metrics.size(drawn).x, false);
        }
        if (!found && budget <= 0)
        {
            // The search ran out: the plain placement, cut to the room.
            drawn = size.x > span ? metrics.shortened(text, span) : text;
            found = !drawn.empty();
            box = boxAt(xs.front(), preferTop, metrics.size(drawn).x);
        }
        // A caption of which not one letter fits is left out rather than drawn over another.
        if (!found || drawn.empty())
            continue;
        placed.push_back(box);
        SectionTextBox t;
        t.text = drawn;
        t.box = box;
        t.role = SectionTextRole::caption;
        // The drawing point is the lower left corner of the box, unlike the other texts here,
        // which are drawn from the upper left corner.
        t.drawAt = {box.x, box.y + box.height};
        t.marked = true;
        // The square marks the caption's end at the top of the plot or on the axis.
        t.mark =
            box.y == spanTop ? PlotPixel{box.x, box.y} : PlotPixel{box.x, box.y + box.height - 2};
        out.texts.push_back(t);
    }
}

} // namespace

const std::wstring& sectionChartUnavailableText()
{
    static const std::wstring text = ky::translate("These results cannot be drawn.");
    return text;
}

// Works in a fixed order: trial geometry, texts above the plot, final plot size, lines under the
// plot, curve segments, captions, value labels. Later steps read what earlier ones stored in out,
// so moving one changes which overlaps are avoided.
SectionChartLayout layoutSectionChart(const boost::shared_ptr<SectionElementResultsInput>& r,
                                      const PlotRect& rect, int unit, int widthKind, int labelKind,
                                      int month, const Units& units, const PlotTextMeasure& measure)
{
    SectionChartLayout out;
    const SectionChartKind kind = sectionChartKind(r);
    if (kind == SectionChartKind::none)
    {
        out.geometry.problem = "no section results";
        return out;
    }
    const TextMetrics metrics(measure);
    const int l = unit > 0 ? std::min(unit, 1000) : 10;
    // At least one pixel, so that lines of text still move on when the unit is tiny and nothing
    // can be measured.
    const int textHeight = std::max(1, metrics.size(L"Hg").y);
    // One line of text after another: one and a half font units, or the font's height when
    // that is more, so that no line covers the next.
    const int step = std::max(3 * (l / 2), textHeight);
    out.swatch = 3 * (l / 2);
    const SectionElementResultsInput& record = *r;
    const auto monthly = queryResultsInput<SectionElementResultsInputGlaser13788>(r);
    const auto simulation = queryResultsInput<SectionElementResultsInputGlaserSimulation>(r);

    SectionChartGeometry g = computeChart(r, rect, l, widthKind, labelKind, month, nullptr);

    // The lines under the plot.
    auto underPlot = [&](const SectionChartGeometry& geometry)
    {
        std::vector<ChartLine> lines;
        if (!geometry.valid)
        {
            lines.push_back(
                {record.result.empty() ? sectionChartUnavailableText() : record.result, 0});
            return lines;
        }
        if (kind == SectionChartKind::sampleProfile)
            return lines;
        const std::string& code = record.result_type;
        if (code == "invalid_input" || code == "condensation" || code == "no_condensation" ||
            code == "evaporated_condensation")
            lines.push_back({record.result, 0});
        // Profiles have returned above, so the record is either monthly or a simulation and one of
        // the two pointers is set.
        const double total = monthly ? monthly->total_condensation : simulation->total_condensation;
        const std::wstring& amountUnit =
            monthly ? monthly->condensation_unit : simulation->condensation_unit;
        if (total > 0.0)
            // The field's state stands for a month of 30 days.
            lines.push_back(
                {ky::translate("Condensation balance:") +
                     format(L" %.1f ", shown(units, total, amountUnit)) +
                     unitLabel(units, amountUnit) +
                     (simulation ? L" " + ky::translate("per 30 days") : std::wstring()),
                 1});
        if (monthly && monthly->maximum_condensation > 0.0)
        {
            std::wstring line =
                ky::translate("Condensation max:") +
                format(L" %.1f ", shown(units, monthly->maximum_condensation, amountUnit)) +
                unitLabel(units, amountUnit);
            // A worst month outside the year names no month.
            if (monthly->worst_month >= 0 && monthly->worst_month <= 11)
                line += L" (" + monthName(monthly->worst_month) + L")";
            lines.push_back({line, 2});
        }
        return lines;
    };
    auto wrappedLines = [&](const std::vector<ChartLine>& lines, int width)
    {
        std::vector<ChartLine> all;
        for (const ChartLine& line : lines)
            for (const std::wstring& part : metrics.wrap(line.text, std::max(1, width)))
                all.push_back({part, line.index});
        return all;
    };

    // The texts above the plot: the legend, then the month's title.
    std::vector<SectionTextBox> above;
    // The lowest row used by the texts above the plot, which later decides whether the plot has to
    // start further down.
    int topBottom = rect.y;
    if (g.valid)
    {
        std::vector<ChartLine> legend;
        int y = rect.y;
        if (monthly)
            y += l / 3;
        if (kind == SectionChartKind::sampleProfile)
            legend.push_back({record.result_type == "temperature" ? ky::translate("Temperature")
                              : record.result_type == "flow"      ? ky::translate("Flow")
                                                                  : std::wstring(),
                              0});
        else
        {
            legend.push_back({ky::translate("Saturation vapour pressure"), 0});
            legend.push_back({ky::translate("Internal-external partial vapour pressure"), 1});
            // The condensation line is listed only when the curve shows some.
            if (simulation && sectionChartDrawsCondensation(g) &&
                record.result_type != "invalid_input")
                legend.push_back(
                    {ky::translate("Internal-external partial vapour pressure with condensation"),
                     2});
        }
        // The middle pixel of the rectangle; entries are centred on it together with their mark.
        const int centre = (2 * rect.x + rect.width - 1) / 2;
        for (const ChartLine& entry : legend)
        {
            const std::vector<std::wstring> parts =
                metrics.size(entry.text).x + 2 * l <= rect.width
                    ? std::vector<std::wstring>{entry.text}
                    : metrics.wrap(entry.text, rect.width - 2 * l);
            for (std::size_t k = 0; k < parts.size(); ++k)
            {
                const PlotPixel size = metrics.size(parts[k]);
                int x = centre - (size.x + 6 * l) / 2;
                // Keeps the text's right end inside the rectangle. The left limit is applied last,
                // so a text that is too wide sticks out on the right and its mark stays visible.
                x = std::max(rect.x, std::min(x, rect.x + rect.width - 2 * l - size.x));
                SectionTextBox t;
                t.text = parts[k];
                t.role = SectionTextRole::legend;
                t.index = entry.index;
                t.box = {x + 2 * l, y, size.x, size.y};
                t.drawAt = {x + 2 * l, y};
                // Only the first line of a wrapped entry carries the mark, so an entry is not
                // shown as several curves.
                t.marked = k == 0;
                t.mark = {x, y};
                above.push_back(t);
                topBottom = std::max(topBottom, y + std::max(size.y, k == 0 ? out.swatch : 0));
                y += step;
            }
        }
        if (monthly)
        {
            const std::wstring title =
                monthName(g.month) +
                format(L" (%.1f ", shown(units, monthly->per_month_humidity_content[g.month],
                                         monthly->condensation_unit)) +
                unitLabel(units, monthly->condensation_unit) + L")";
            // The title starts no higher than three units down, and lower if the legend has used
            // those rows.
            y = std::max(rect.y + 3 * l, y);
            for (const std::wstring& part : metrics.wrap(title, g.plot.width))
            {
                const PlotPixel size = metrics.size(part);
                const int x = std::max(rect.x, g.plot.x + (g.plot.width - size.x) / 2);
                SectionTextBox t;
                t.text = part;
                t.role = SectionTextRole::title;
                t.box = {x, y, size.x, size.y};
                t.drawAt = {x, y};
                above.push_back(t);
                topBottom = std::max(topBottom, y + size.y);
                y += step;
            }
        }
    }

    // The plot keeps its formula's room unless the texts above or under it need more.
    PlotRect plot = g.plot;
    if (g.valid)
    {
        if (topBottom > plot.y)
        {
            // The top moves down and the bottom stays: a plot at 55 with height 460 and texts down
            // to 70 becomes 445 high from 70, still ending at 515.
            plot.height -= topBottom - plot.y;
            plot.y = topBottom;
        }
        // The width does not change when the plot shrinks, so this count still holds for the final
        // plot.
        const std::size_t count = wrappedLines(underPlot(g), plot.width).size();
        const int last =
            plot.y + plot.height + l - 1 + static_cast<int>(count - 1) * step + textHeight;
        // The last line's bottom is compared with the rectangle, and the plot gives up exactly the
        // excess. With no lines the value of last means nothing, hence the test of count first.
        if (count > 0 && last > rect.y + rect.height)
            plot.height -= last - (rect.y + rect.height);
        // Scale and curve points depend on the plot's height, so the geometry is computed anew
        // rather than shifted.
        if (plot.y != g.plot.y || plot.height != g.plot.height)
            g = computeChart(r, rect, l, widthKind, labelKind, month, &plot);
    }
    out.geometry = g;

    int y = g.verdictY;
    for (const ChartLine& line : wrappedLines(underPlot(g), std::max(1, g.plot.width)))
    {
        const PlotPixel size = metrics.size(line.text);
        SectionTextBox t;
        t.text = line.text;
        t.role = SectionTextRole::line;
        t.index = line.index;
        t.box = {g.plot.x, y, size.x, size.y};
        t.drawAt = {g.plot.x, y};
        out.texts.push_back(t);
        y += step;
    }
    // The second computation may find no room in the smaller plot. The texts prepared above are
    // then dropped, and the message placed just now is the only text.
    if (!g.valid)
        return out;
    out.texts.insert(out.texts.end(), above.begin(), above.end());

    // Results marked as invalid input draw no curves in a pressure chart, and without segments the
    // captions and labels have only one another to avoid.
    out.curves = record.result_type != "invalid_input" || kind == SectionChartKind::sampleProfile;
    if (out.curves)
    {
        if (kind == SectionChartKind::sampleProfile)
            for (const std::vector<PlotPixel>& points : g.profile)
                addPolyline(out.segments, points);
        else
        {
            addPolyline(out.segments, g.saturation);
            std::vector<PlotPixel> partial;
            for (const SectionCurveVertex& v : g.partial)
                partial.push_back({v.x, v.y});
            addPolyline(out.segments, partial);
        }
        // The two axes are added as segments too, so that labels do not cover them.
        out.segments.push_back({{g.plot.x, g.plot.y + 3 * l}, {g.plot.x, g.yBottom}});
        out.segments.push_back({{g.plot.x, g.yBottom}, {g.plot.x + g.plot.width - 1, g.yBottom}});
    }

    // Must follow the segments, which the captions try to avoid, and precede the collecting of
    // their boxes just below.
    placeCaptions(out, record, metrics);

    // Value labels last, clear of every text and line drawn.
    std::vector<PlotRect> taken;
    // Only captions are collected, since the legend, the title and the lines under the chart lie
    // outside the plot, where the labels are kept.
    for (const SectionTextBox& t : out.texts)
        if (t.role == SectionTextRole::caption)
            taken.push_back(t.box);
    // Starting with the last right edge at the plot's left means the first label finds no
    // predecessor to avoid.
    SectionLabelState state{g.plot.x, g.plot.y, g.plot.y};
    auto addLabel = [&](const std::wstring& text, int x, int anchorY)
    {
        // An interface without text leaves state untouched, so the next label is compared with the
        // last one really placed.
        if (text.empty())
            return;
        const PlotPixel size = metrics.size(text);
        const PlotPixel at =
            placeSectionLabelClear(state, g.plot, x, anchorY, size.x, size.y, taken, out.segments);
        SectionTextBox t;
        t.text = text;
        t.role = SectionTextRole::label;
        t.box = {at.x, at.y, size.x, size.y};
        t.drawAt = at;
        out.texts.push_back(t);
        // Adding the box makes later labels keep clear of this one as well, not just of their
        // direct predecessor.
        taken.push_back(t.box);
    };
    if (monthly)
    {
        const int m = g.month;
        const std::wstring& amountUnit = monthly->condensation_unit;
        // Runs over the interfaces, one more than the layers. Amounts may appear at the outer
        // surfaces too, but temperatures and pressures are shown only between layers; any other
        // label kind leaves the text empty and so draws nothing.
        for (int i = 0; i <= g.layers; ++i)
        {
            std::wstring text;
            int anchorY = g.saturation[i].y;
            if (labelKind >= 0 && labelKind <= 2)
            {
                const double produced = monthly->humidity_produced[m][i];
                const double other = labelKind == 0   ? monthly->humidity_content[m][i]
                                     : labelKind == 1 ? monthly->condensation_balance[i]
                                                      : monthly->condensation_maximum[i];
                // An interface with neither a produced amount nor a positive second amount stays
                // unlabelled.
                if (produced != 0.0 || other > 0.0)
                    text = amountLabel(units, amountUnit, produced, other);
            }
            else if (labelKind >= 3 && labelKind <= 5 && i > 0 && i < g.layers)
            {
                if (labelKind == 3)
                    text =
                        format(L"%.1f ", shown(units, monthly->temperatures[m][i], celsiusUnit())) +
                        unitLabel(units, celsiusUnit());
                else
                {
                    const double p = labelKind == 4 ? monthly->intersected_pressures[m][i]
                                                    : monthly->pressures[m][i];
                    text = format(L"%.1f ", shown(units, p, pascalUnit())) +
                           unitLabel(units, pascalUnit());
                    // Partial pressures are anchored to their own curve; the other kinds stay at
                    // the saturation curve.
                    if (labelKind == 4)
                        anchorY = g.yOf(p);
                }
            }
            addLabel(text, g.labelX[i], anchorY);
        }
    }
    else if (kind == SectionChartKind::sampleProfile)
    {
        const auto sample = queryResultsInput<SectionElementResultsInputSample>(r);
        // A result type other than temperature or flow has no unit here, and the empty name keeps
        // the loop below from adding labels.
        const std::wstring unitName = record.result_type == "temperature" ? celsiusUnit()
                                      : record.result_type == "flow"      ? heatFluxUnit()
                                                                          : std::wstring();
        auto text = [&](double v)
        { return format(L"%.2f ", shown(units, v, unitName)) + unitLabel(units, unitName); };
        bool first = true;
        for (std::size_t k = 0; k < g.profile.size() && !unitName.empty(); ++k)
        {
            const std::vector<PlotPixel>& points = g.profile[k];
            if (points.empty())
                continue;
            const std::vector<double>& samples = sample->samples[k];
            if (first)
                addLabel(text(samples.front()), g.profileEdges[k].x, points.front().y);
            // The left end is labelled just for the first layer with points, and after that each
            // layer labels its right end. An interface between two such layers thus gets one
            // label, with the value from the layer on its left.
            first = false;
            addLabel(text(samples.back()), g.profileEdges[k].y, points.back().y);
        }
    }
    return out;
}

} // namespace ZavokInteractiveWidgets
