/*
 * Computes the pixel geometry of a chart of two periodic curves, temperatures or heat flows,
 * without drawing anything. computeDynamicLagChart checks the samples, scales each quantity around
 * the plot's mid height and derives hour lines, curves, markers and legend rows; data it cannot
 * use leaves just the plot band. placeDynamicLagTexts then takes that geometry with a
 * text-measuring callback and gives out boxes in order of priority: legend, hour numbers, marker
 * texts. A curve's kind doubles as the index into the sample, marker and style tables.
 */
#include "reports_core/DynamicLagGeometry.h"

#include "core/Translate.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZavokInteractiveWidgets
{

namespace
{

int lagPixel(double value)
{
    // NaN is the one value unequal to itself and becomes 0. The clamp comes before the cast
    // because converting a double outside int's range is undefined.
    if (!(value == value))
        return 0;
    return static_cast<int>(std::max(-1.0e7, std::min(1.0e7, value)));
}

bool lagFinite(const std::vector<double>& values)
{
    // An empty list passes; the sample count test in computeDynamicLagChart turns it away.
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

void dynamicLagCurvesOf(int graphIndex, int& first, int& second)
{
    static const int pairs[4][2] = {{lagExternalTemperature, lagInternalTemperature},
                                    {lagExternalTemperature, lagInternalFlow},
                                    {lagInternalTemperature, lagExternalFlow},
                                    {lagInternalFlow, lagExternalFlow}};
    // An index outside 0..3 falls back to the first pair, the two temperatures. The first curve of
    // a pair also gets the upper legend row.
    const int index = graphIndex >= 0 && graphIndex < 4 ? graphIndex : 0;
    first = pairs[index][0];
    second = pairs[index][1];
}

const DynamicLagCurveStyle& dynamicLagCurveStyle(int kind)
{
    static const DynamicLagCurveStyle styles[4] = {
        {0, 0, 255, true}, {255, 0, 0, true}, {255, 0, 255, false}, {0, 255, 255, false}};
    return styles[kind >= 0 && kind < 4 ? kind : 0];
}

std::wstring dynamicLagLegend(int kind)
{
    switch (kind)
    {
    case lagInternalTemperature:
        // The lag runs put their wave on the environment of each side: its temperature is
        // the one drawn, not a surface's.
        return ky::translate("Internal environment temperature");
    case lagInternalFlow:
        return ky::translate("Internal heat flow rate");
    case lagExternalFlow:
        return ky::translate("External heat flow rate");
    default:
        return ky::translate("External environment temperature");
    }
}

int dynamicLagY(double value, double offset, double factor, const PlotRect& plot)
{
    // Pixel rows grow downwards, hence the subtraction from the bottom edge. With factor 0.5 /
    // offset, zero lands at mid height and the offset itself at the top: plot y 0, height 200,
    // offset 20 and value 10 give 200 - 30 * 0.025 * 200 = 50.
    return lagPixel(plot.y + plot.height - (value + offset) * factor * plot.height);
}

DynamicLagChartGeometry computeDynamicLagChart(const ky::heat_conduction_2d::DynamicLagResults* r,
                                               const PlotRect& rect, int unit, int graphIndex)
{
    DynamicLagChartGeometry g;
    // Six units below the plot are kept for the legend. For unit 10 and a rect of height 300 at y
    // 0 the plot is 240 high and the legend rows start at 260 and 280. The early returns below
    // come after the band is set, so it can still be drawn.
    const int fs = unit > 0 ? std::min(unit, 1000) : 10;
    g.plot = {rect.x, rect.y, rect.width, rect.height - 6 * fs};
    g.plotBottom = g.plot.y + g.plot.height;
    if (!r || graphIndex < 0 || graphIndex >= static_cast<int>(r->sub_results.size()))
        return g;
    const ky::heat_conduction_2d::DynamicLagSubResults& sub = r->sub_results[graphIndex];
    // The order must match the curve kinds, as must markerValues and markerTimes below, since all
    // three are indexed by kind.
    const std::vector<double>* lists[4] = {&sub.ex_t_samples, &sub.in_t_samples,
                                           &sub.in_qr_samples, &sub.ex_qr_samples};
    const std::size_t n = lists[0]->size();
    // All four lists have to agree even though two are drawn, because the range loop reads each of
    // them at the same index.
    for (const std::vector<double>* list : lists)
        if (list->size() != n || !lagFinite(*list))
            return g;
    // One sample has no spread over the width; a flat plot area has no rows.
    if (n < 2 || g.plot.width < 1 || g.plot.height < 1)
        return g;

    double tMin = std::numeric_limits<double>::max(), tMax = -tMin;
    double qMin = tMin, qMax = -tMin;
    // Each range spans both sides, so two curves of one quantity share a scale.
    for (std::size_t i = 0; i < n; ++i)
    {
        tMin = std::min({tMin, sub.ex_t_samples[i], sub.in_t_samples[i]});
        tMax = std::max({tMax, sub.ex_t_samples[i], sub.in_t_samples[i]});
        qMin = std::min({qMin, sub.in_qr_samples[i], sub.ex_qr_samples[i]});
        qMax = std::max({qMax, sub.in_qr_samples[i], sub.ex_qr_samples[i]});
    }
    const double epsilon = 2.220446049250313e-16;
    // A constant quantity is refused. The spread also guarantees that the offsets below are above
    // zero, so the divisions hold.
    if (!(tMax - tMin >= epsilon) || !(qMax - qMin >= epsilon))
        return g;
    // The offset is the largest magnitude, which keeps zero at mid height: samples from -5 to 20
    // give offset 20 and factor 0.025. Since offset times factor is 0.5 for the flows too, both
    // quantities share one zero line.
    g.temperatureOffset = std::max(tMax, -tMin);
    g.temperatureFactor = 0.5 / g.temperatureOffset;
    g.flowOffset = std::max(qMax, -qMin);
    g.flowFactor = 0.5 / g.flowOffset;
    g.zeroY = dynamicLagY(0.0, g.temperatureOffset, g.temperatureFactor, g.plot);
    g.drawable = true;

    const double period = r->period_length;
    // Without a usable period the curves are still made, but hour lines and markers are left out.
    const bool timed = std::isfinite(period) && period > 0.0;
    if (timed)
    {
        const double hours = period / 3600.0;
        // The step grows in whole hours to respect the line limit: a period of four times the
        // limit gives step 4. The strict comparison leaves out a line at the period's end, and the
        // cap on k keeps the hour within int.
        const long long step =
            std::max(1LL, static_cast<long long>(std::ceil(hours / kDynamicLagMaxHourLines)));
        for (long long k = 0; 3600.0 * k < period && k <= 1000000000LL; k += step)
            g.hourLines.push_back(
                {lagPixel(g.plot.x + 3600.0 * k / period * g.plot.width), static_cast<int>(k)});
    }

    int kinds[2] = {0, 0};
    dynamicLagCurvesOf(graphIndex, kinds[0], kinds[1]);
    // The external flow is marked at its minimum, the other three at their maximum.
    const double markerValues[4] = {sub.ex_t_max, sub.in_t_max, sub.in_qr_max, sub.ex_qr_min};
    const double markerTimes[4] = {sub.ex_t_max_time, sub.in_t_max_time, sub.in_qr_max_time,
                                   sub.ex_qr_min_time};
    int legendY = rect.y + rect.height - 4 * fs;
    for (int kind : kinds)
    {
        DynamicLagCurve curve;
        curve.kind = kind;
        const bool temperature = kind == lagExternalTemperature || kind == lagInternalTemperature;
        const double A = temperature ? g.temperatureOffset : g.flowOffset;
        const double s = temperature ? g.temperatureFactor : g.flowFactor;
        // The first sample sits on the left edge and the last on the right: 5 samples over 200
        // pixels are 50 apart.
        for (std::size_t i = 0; i < n; ++i)
            curve.points.push_back(
                {lagPixel(double(i) * g.plot.width / double(n - 1) + g.plot.x),
                 dynamicLagY((*lists[kind])[i], A, s, g.plot)});
        DynamicLagMarker& marker = curve.marker;
        marker.value = markerValues[kind];
        marker.time = markerTimes[kind];
        marker.shown = timed && std::isfinite(marker.value) && std::isfinite(marker.time);
        if (marker.shown)
        {
            marker.zeroY = dynamicLagY(0.0, A, s, g.plot);
            marker.point = {lagPixel(g.plot.x + marker.time / period * g.plot.width),
                            dynamicLagY(marker.value, A, s, g.plot)};
            // These are preferred positions that placeDynamicLagTexts may move. The time label
            // starts three units from the zero line on the marker's own side: with unit 10 and
            // zero at row 100, at 70 for a positive value and 130 otherwise.
            const bool positive = marker.value > 0.0;
            marker.valueLabel = {g.plot.x,
                                 positive ? marker.point.y : marker.point.y - 3 * (fs / 2)};
            marker.timeLabel = {marker.point.x,
                                positive ? marker.zeroY - 3 * fs : marker.zeroY + 3 * fs};
        }
        curve.legendY = legendY;
        legendY += 2 * fs;
        g.curves.push_back(curve);
    }
    return g;
}

bool dynamicLagBoxesTouch(const PlotRect& a, const PlotRect& b)
{
    // Strict comparisons let boxes share an edge: one from x 0 with width 10 does not touch one
    // starting at 10.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::vector<DynamicLagText> placeDynamicLagTexts(const DynamicLagChartGeometry& g,
                                                 const PlotRect& rect, int unit,
                                                 const DynamicLagTextsOfCurves& texts,
                                                 const DynamicLagMeasure& measure)
{
    std::vector<DynamicLagText> placed;
    if (!g.drawable)
        return placed;
    const auto boxOf = [&](const std::wstring& text, int x, int y)
    {
        int width = 0, height = 0;
        measure(text, width, height);
        return PlotRect{x, y, std::max(0, width), std::max(0, height)};
    };
    const auto free = [&](const PlotRect& box)
    {
        // Looks at the texts placed so far, so the order of the steps below decides which text
        // gives way.
        for (const DynamicLagText& t : placed)
            if (dynamicLagBoxesTouch(box, t.box))
                return false;
        return true;
    };
    const std::size_t curves = std::min<std::size_t>(g.curves.size(), 2);

    // The legend rows below the plot, centred.
    for (std::size_t c = 0; c < curves; ++c)
    {
        PlotRect box = boxOf(texts.legend[c], 0, g.curves[c].legendY);
        // Centred on the middle column: for x 0 and width 200 that is 99, and a box 50 wide starts
        // at 74.
        box.x = (2 * rect.x + rect.width - 1) / 2 - box.width / 2;
        placed.push_back({DynamicLagText::legendRow, static_cast<int>(c), texts.legend[c], box});
    }
    // The hour numbers under the zero line; on a narrow chart or in a big font only every
    // second, third, ... one, the smallest step that keeps them apart.
    std::vector<DynamicLagText> hours;
    for (const DynamicLagHourLine& line : g.hourLines)
    {
        const std::wstring number = std::to_wstring(line.hour);
        hours.push_back({DynamicLagText::hourNumber, -1, number, boxOf(number, line.x, g.zeroY)});
    }
    // Numbers side by side read as one: a gap of a quarter of the unit between them.
    const int gap = std::max(2, std::min(unit, 1000) / 4);
    for (std::size_t step = 1; step <= hours.size(); ++step)
    {
        bool apart = true;
        for (std::size_t i = 0; apart && i < hours.size(); i += step)
        {
            PlotRect widened = hours[i].box;
            widened.width += gap;
            apart = free(hours[i].box) &&
                    (i + step >= hours.size() ||
                     !dynamicLagBoxesTouch(widened, hours[i + step].box));
        }
        if (!apart)
            continue;
        for (std::size_t i = 0; i < hours.size(); i += step)
            placed.push_back(hours[i]);
        break;
    }
    // The markers' texts: where the sign puts them, else the nearest free row away from the
    // zero line, else the nearest towards it.
    const auto placeMarkerText = [&](DynamicLagText::Kind kind, std::size_t c,
                                     const std::wstring& text, PlotPixel at, int away)
    {
        PlotRect box = boxOf(text, at.x, at.y);
        // The rows at which the whole box stays inside rect; a text taller than rect is dropped.
        const int top = rect.y, bottom = rect.y + rect.height - box.height;
        if (bottom < top)
            return;
        const int start = std::max(top, std::min(bottom, at.y));
        // Each direction restarts from the preferred row and moves one pixel at a time, with x
        // unchanged. If no row is free either way, the text is left out.
        for (const int direction : {away, -away})
            for (box.y = start; box.y >= top && box.y <= bottom; box.y += direction)
                if (free(box))
                {
                    placed.push_back({kind, static_cast<int>(c), text, box});
                    return;
                }
    };
    for (std::size_t c = 0; c < curves; ++c)
    {
        const DynamicLagMarker& marker = g.curves[c].marker;
        if (!marker.shown)
            continue;
        // Up for a positive value, down otherwise. The value is placed before the time and the
        // first curve before the second, so earlier ones get the better rows.
        const int away = marker.value > 0.0 ? -1 : 1;
        placeMarkerText(DynamicLagText::markerValue, c, texts.value[c], marker.valueLabel, away);
        // A time near the period's end keeps its label inside the plot, ending at its edge.
        int width = 0, height = 0;
        measure(texts.time[c], width, height);
        // With a plot from 0 to 200, a text 40 wide wanted at 190 moves to 160. The outer max wins
        // when the text is wider than the plot, which then starts at the left edge.
        const PlotPixel at{std::max(g.plot.x, std::min(marker.timeLabel.x,
                                                       g.plot.x + g.plot.width - width)),
                           marker.timeLabel.y};
        placeMarkerText(DynamicLagText::markerTime, c, texts.time[c], at, away);
    }
    return placed;
}

} // namespace ZavokInteractiveWidgets
