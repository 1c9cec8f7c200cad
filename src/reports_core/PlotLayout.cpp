#include "reports_core/PlotLayout.h"

#include "core/UnitsManager.h"
#include "reports_core/PrintfFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <limits>
#include <locale.h>

namespace ZavokInteractiveWidgets
{
namespace
{

// Far outside any window, far inside int: data far off the chart must not overflow.
const double kPixelLimit = 1 << 29;

int toPixel(double v)
{
    if (!(v > -kPixelLimit))
        return -static_cast<int>(kPixelLimit);
    if (!(v < kPixelLimit))
        return static_cast<int>(kPixelLimit);
    return static_cast<int>(v);
}

/// Prints in the C locale whatever the interface language (uselocale is per thread).
std::wstring printCLocale(const std::wstring& format, double value)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const locale_t previous = cLocale ? uselocale(cLocale) : locale_t(0);
    // A checked format has width <= 64 and precision <= 16: the largest double then takes
    // about 330 characters beside the literal text.
    std::vector<wchar_t> buffer(format.size() + 400);
    const int n = std::swprintf(buffer.data(), buffer.size(), format.c_str(), value);
    if (previous)
        uselocale(previous);
    return n < 0 ? std::wstring(L"-") : std::wstring(buffer.data(), static_cast<std::size_t>(n));
}

double unitFactor(const ky::UnitsManager* units, const std::wstring& unit)
{
    return units ? units->getFactor(unit) : 1.0;
}

double unitOffset(const ky::UnitsManager* units, const std::wstring& unit)
{
    return units ? units->getOffset(unit) : 0.0;
}

std::wstring unitLabel(const ky::UnitsManager* units, const std::wstring& unit)
{
    return units ? units->getUnitName(unit) : unit;
}

void computeAreas(const PlotDescriptorGUIControlInput& input, int f, int titleBand, bool yUp,
                  PlotDescriptorGUIControlPrecomputation& layout)
{
    const PlotRect& chart = layout.chartRect;
    const int row = (f / 2) * 3;
    const int margin = std::max(chart.width / 40, chart.height / 40);
    PlotRect plot = chart;
    if (!input.title.empty())
    {
        plot.y += titleBand;
        plot.height -= titleBand;
    }
    // Bounded so that thousands of legends cannot overflow the band height.
    const long long band =
        std::min<long long>((static_cast<long long>(input.legends.size()) + 2) * row, 1 << 28);
    const int m = static_cast<int>(band);
    plot.height -= m;
    PlotRect legend{chart.x, plot.y + plot.height - 1, chart.width, m};
    if (yUp)
    {
        plot.y = 2 * chart.y + chart.height - plot.height - plot.y;
        legend.y = 2 * chart.y + chart.height - legend.height - legend.y;
    }
    if (plot.width < 2 * margin)
    {
        plot.x += plot.width / 2;
        plot.width = 0;
    }
    else
    {
        plot.x += margin;
        plot.width -= 2 * margin;
    }
    if (plot.height < 2 * margin)
    {
        plot.y += plot.height / 2;
        plot.height = 0;
    }
    else
    {
        plot.y += margin;
        plot.height -= 2 * margin;
    }
    layout.plotArea = plot;
    layout.legendBand = legend;
}

void setAxis(double lo, double hi, float& offset, float& scale)
{
    // A single value gets a span of +-1 around it, so it shows in the middle.
    if (!(hi - lo > 1.1920929e-7))
    {
        lo -= 1.0;
        hi += 1.0;
    }
    offset = static_cast<float>(-lo);
    scale = static_cast<float>(1.0 / (hi - lo));
}

void computeRanges(const PlotDescriptorGUIControlInput& input,
                   PlotDescriptorGUIControlPrecomputation& layout)
{
    double minX = std::numeric_limits<double>::max(), maxX = -minX;
    double minY = minX, maxY = -minX;
    auto add = [&](float x, float y)
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        minX = std::min(minX, double(x));
        maxX = std::max(maxX, double(x));
        minY = std::min(minY, double(y));
        maxY = std::max(maxY, double(y));
    };
    for (const auto& curve : input.curves)
        for (const auto& p : curve.points)
            add(p.x, p.y);
    for (const auto& marker : input.values)
        add(marker.position.x, marker.position.y);
    layout.hasData = minX <= maxX;
    if (!layout.hasData)
    {
        layout.offsetX = layout.offsetY = layout.scaleX = layout.scaleY = 0.0f;
        return;
    }
    setAxis(minX, maxX, layout.offsetX, layout.scaleX);
    setAxis(minY, maxY, layout.offsetY, layout.scaleY);
}

/// Shrinks the plot area for the tick labels and the units, then places them.
void computeTicks(const PlotDescriptorGUIControlInput& input, const ky::UnitsManager* units,
                  const PlotTextMeasure& measure, bool yUp, int f,
                  PlotDescriptorGUIControlPrecomputation& layout)
{
    const auto label = [&](const std::wstring& text, int& w, int& h)
    {
        w = h = 0;
        measure(text, w, h);
    };
    const auto numbers = [](const std::vector<double>& values, int decimals)
    {
        std::vector<std::wstring> out;
        const std::wstring format = L"%." + std::to_wstring(decimals) + L"f";
        for (double v : values)
            out.push_back(printCLocale(format, v));
        return out;
    };
    // Ticks lie on round values of the shown unit of y.
    const double a = unitFactor(units, input.unit), b = unitOffset(units, input.unit);
    const double yLo = -double(layout.offsetY), yHi = yLo + 1.0 / double(layout.scaleY);
    const double xLo = -double(layout.offsetX), xHi = xLo + 1.0 / double(layout.scaleX);
    int yDecimals = 0, xDecimals = 0;
    std::vector<double> ys =
        a != 0.0 && std::isfinite(a) && std::isfinite(b)
            ? plotTickValues(std::min(yLo * a + b, yHi * a + b),
                             std::max(yLo * a + b, yHi * a + b), 5, yDecimals)
            : std::vector<double>();
    const std::vector<std::wstring> yTexts = numbers(ys, yDecimals);
    const std::vector<double> xs = plotTickValues(xLo, xHi, 6, xDecimals);
    const std::vector<std::wstring> xTexts = numbers(xs, xDecimals);

    int widest = 0, h = 0, w = 0;
    for (const std::wstring& text : yTexts)
    {
        label(text, w, h);
        widest = std::max(widest, w);
    }
    layout.yUnit.text = unitLabel(units, input.unit);
    layout.xUnit.text = input.xUnit;
    int yUnitWidth = 0, xUnitWidth = 0;
    label(layout.yUnit.text, yUnitWidth, h);
    label(layout.xUnit.text, xUnitWidth, h);
    label(L"0", w, h);
    h = std::max(h, f);

    PlotRect& P = layout.plotArea;
    const int left = std::min(P.width, widest + f / 2 + 4);
    P.x += left;
    P.width -= left;
    const int top = h + 4, bottom = h + 6;
    const int rows = std::min(P.height, top + bottom);
    P.height -= rows;
    if (yUp)
        P.y += rows == top + bottom ? bottom : rows / 2;
    else
        P.y += rows == top + bottom ? top : rows / 2;

    const float oy = layout.offsetY, sy = layout.scaleY, ox = layout.offsetX, sx = layout.scaleX;
    layout.yTicks.clear();
    for (std::size_t i = 0; i < ys.size(); ++i)
    {
        PlotTick tick;
        tick.pixel = plotMapY((ys[i] - b) / a, P, oy, sy, yUp);
        tick.text = yTexts[i];
        label(tick.text, w, h);
        tick.labelAt = PlotPixel{P.x - 4 - w, yUp ? tick.pixel + h / 2 : tick.pixel - h / 2};
        tick.shown = true;
        layout.yTicks.push_back(tick);
    }
    layout.yUnit.labelAt = PlotPixel{std::max(layout.chartRect.x + 2, P.x - 4 - yUnitWidth),
                                     yUp ? P.y + P.height + 2 + h : P.y - h - 2};
    layout.yUnit.shown = !layout.yUnit.text.empty();

    const int row = yUp ? P.y - 4 : P.y + P.height + 4;
    layout.xUnit.labelAt = PlotPixel{P.x + P.width - xUnitWidth, row};
    layout.xUnit.shown = !layout.xUnit.text.empty();
    const int unitStart =
        layout.xUnit.shown ? layout.xUnit.labelAt.x - 6 : std::numeric_limits<int>::max();
    layout.xTicks.clear();
    for (std::size_t i = 0; i < xs.size(); ++i)
    {
        PlotTick tick;
        tick.pixel = plotMapX(xs[i], P, ox, sx);
        tick.text = xTexts[i];
        label(tick.text, w, h);
        tick.labelAt = PlotPixel{tick.pixel - w / 2, row};
        // The unit's label keeps its place at the end of the row; no label leaves the chart.
        tick.shown = tick.labelAt.x + w < unitStart && tick.labelAt.x >= layout.chartRect.x &&
                     tick.labelAt.x + w <= layout.chartRect.x + layout.chartRect.width;
        layout.xTicks.push_back(tick);
    }
}

/// Wraps the title into the chart's width; returns the height of its band (2f for one line).
int computeTitle(const PlotDescriptorGUIControlInput& input, const PlotTextMeasure& measure,
                 bool yUp, int f, PlotDescriptorGUIControlPrecomputation& layout)
{
    layout.titleLines.clear();
    if (input.title.empty())
        return 0;
    const PlotRect& chart = layout.chartRect;
    // The top corners stay free for the window's own marks (the plot window's expand symbol
    // takes a twelfth of its smaller side).
    const int corner = std::max(f / 2, std::min(chart.width, chart.height) / 12 + 2);
    const std::vector<std::wstring> lines =
        wrapPlotText(input.title, std::max(1, chart.width - 2 * corner), measure);
    int lineHeight = f;
    for (std::size_t k = 0; k < lines.size(); ++k)
    {
        PlotTick line;
        line.text = lines[k];
        int w = 0, h = 0;
        measure(line.text, w, h);
        lineHeight = std::max(lineHeight, h);
        line.labelAt.x = chart.x + chart.width / 2 - w / 2;
        line.shown = true;
        layout.titleLines.push_back(line);
    }
    for (std::size_t k = 0; k < layout.titleLines.size(); ++k)
    {
        const int step = static_cast<int>(k) * lineHeight;
        layout.titleLines[k].labelAt.y = yUp ? layout.titleY - step : layout.titleY + step;
    }
    return 2 * f + (static_cast<int>(lines.size()) - 1) * lineHeight;
}

} // namespace

std::vector<std::wstring> wrapPlotText(const std::wstring& text, int width,
                                       const PlotTextMeasure& measure)
{
    const auto widthOf = [&](const std::wstring& t)
    {
        int w = 0, h = 0;
        measure(t, w, h);
        return w;
    };
    std::vector<std::wstring> lines;
    if (widthOf(text) <= width)
        return {text};
    std::wstring line;
    std::size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && text[i] == L' ')
            ++i;
        std::size_t end = text.find(L' ', i);
        if (end == std::wstring::npos)
            end = text.size();
        std::wstring word = text.substr(i, end - i);
        i = end;
        if (word.empty())
            break;
        const std::wstring joined = line.empty() ? word : line + L" " + word;
        if (widthOf(joined) <= width)
        {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line.clear();
        // A word wider than the chart goes in pieces, at least a character each.
        while (widthOf(word) > width && word.size() > 1)
        {
            std::size_t n = 1;
            while (n + 1 < word.size() && widthOf(word.substr(0, n + 1)) <= width)
                ++n;
            lines.push_back(word.substr(0, n));
            word.erase(0, n);
        }
        line = word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::vector<double> plotTickValues(double lo, double hi, int count, int& decimals)
{
    decimals = 0;
    std::vector<double> out;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo) || count < 1)
        return out;
    const double raw = (hi - lo) / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double n = raw / magnitude;
    const double step = (n < 1.5 ? 1.0 : n < 3.0 ? 2.0 : n < 7.0 ? 5.0 : 10.0) * magnitude;
    if (!(step > 0.0) || !std::isfinite(step))
        return out;
    decimals = std::max(0, std::min(12, -static_cast<int>(std::floor(std::log10(step) + 1e-9))));
    const double first = std::ceil(lo / step - 1e-9);
    for (int k = 0; k <= 4 * count + 2; ++k)
    {
        const double v = (first + k) * step;
        if (v > hi + step * 1e-9)
            break;
        // No "-0" label.
        out.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
    return out;
}

int plotMapX(double x, const PlotRect& area, float offsetX, float scaleX)
{
    return toPixel(area.x + (x + offsetX) * double(scaleX) * area.width);
}

int plotMapY(double y, const PlotRect& area, float offsetY, float scaleY, bool yUp)
{
    const double d = (y + offsetY) * double(scaleY) * area.height;
    return toPixel(yUp ? area.y + d : area.y + area.height - d);
}

std::wstring plotMarkerLabel(const PlotDescriptorGUIControlInput::Value& marker,
                             const ky::UnitsManager* units)
{
    const double shown =
        marker.value * unitFactor(units, marker.unit) + unitOffset(units, marker.unit);
    const std::wstring format =
        Termivo::PrintfFormat::orDefault(marker.format, Termivo::PrintfFormat::Floating);
    return printCLocale(format, shown) + L" " + unitLabel(units, marker.unit);
}

std::wstring plotReadoutText(float value, const std::wstring& unit, const ky::UnitsManager* units)
{
    const double shown = value * unitFactor(units, unit) + unitOffset(units, unit);
    return printCLocale(L"%.4g ", shown) + unitLabel(units, unit);
}

void computePlotLayout(PlotDescriptorGUIControlInput& input, const ky::UnitsManager* units,
                       const PlotRect& rect, const PlotTextMeasure& measure, bool yUp,
                       PlotDescriptorGUIControlPrecomputation& layout, double scale)
{
    if (layout.complete)
        return;
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = 1.0;
    const int f = toPixel(input.fontHeight * scale);
    layout.chartRect =
        PlotRect{rect.x, rect.y, toPixel(rect.width * scale), toPixel(rect.height * scale)};
    const PlotRect& chart = layout.chartRect;
    layout.titleY = yUp ? chart.y + chart.height : chart.y + f / 3;
    const int titleBand = computeTitle(input, measure, yUp, f, layout);
    computeAreas(input, f, titleBand, yUp, layout);
    computeRanges(input, layout);
    layout.xTicks.clear();
    layout.yTicks.clear();
    layout.xUnit = layout.yUnit = PlotTick();
    if (input.axisTicks && layout.hasData)
        computeTicks(input, units, measure, yUp, f, layout);

    const PlotRect& P = layout.plotArea;
    const float ox = layout.offsetX, oy = layout.offsetY;
    const float sx = layout.scaleX, sy = layout.scaleY;
    auto pixelOf = [&](double x, double y) {
        return PlotPixel{plotMapX(x, P, ox, sx), plotMapY(y, P, oy, sy, yUp)};
    };

    layout.curvePixels.assign(input.curves.size(), std::vector<PlotPixel>());
    for (std::size_t c = 0; c < input.curves.size(); ++c)
    {
        layout.curvePixels[c].reserve(input.curves[c].points.size());
        for (const auto& p : input.curves[c].points)
            layout.curvePixels[c].push_back(pixelOf(p.x, p.y));
    }

    PlotPlacedLabels placed;
    int widest = 0;
    const std::size_t markers = input.values.size();
    layout.markerPixels.assign(markers, PlotPixel());
    layout.markerLabelSizes.assign(markers, PlotPixel());
    layout.markerLabelTexts.assign(markers, std::wstring());
    layout.markerLabelShown.assign(markers, false);
    for (std::size_t i = 0; i < markers; ++i)
    {
        const auto& marker = input.values[i];
        if (!layout.hasData || !std::isfinite(marker.position.x) ||
            !std::isfinite(marker.position.y))
        {
            // Kept far off the chart, never labelled.
            layout.markerPixels[i] =
                PlotPixel{-static_cast<int>(kPixelLimit), -static_cast<int>(kPixelLimit)};
            continue;
        }
        const PlotPixel at = pixelOf(marker.position.x, marker.position.y);
        layout.markerPixels[i] = at;
        layout.markerLabelTexts[i] = plotMarkerLabel(marker, units);
        int w = 0, h = 0;
        measure(layout.markerLabelTexts[i], w, h);
        layout.markerLabelSizes[i] = PlotPixel{w, h};
        widest = std::max(widest, w);
        layout.markerLabelShown[i] = placePlotLabel(at.x, at.y, w, h, widest, placed);
    }

    widest = 0;
    const std::size_t axes = input.axisLegends.size();
    layout.axisLineEnds.assign(2 * axes, PlotPixel());
    layout.axisLineColors.assign(2 * axes, PlotColor());
    layout.axisLabelCoordinate.assign(axes, 0);
    layout.axisLabelShown.assign(axes, false);
    for (std::size_t i = 0; i < axes; ++i)
    {
        const auto& legend = input.axisLegends[i];
        layout.axisLineColors[2 * i] = layout.axisLineColors[2 * i + 1] = legend.color;
        if (!layout.hasData || !std::isfinite(legend.axisValue))
            continue;
        if (legend.axis == 0)
        {
            const int px = plotMapX(legend.axisValue, P, ox, sx);
            layout.axisLineEnds[2 * i] = PlotPixel{px, P.y};
            layout.axisLineEnds[2 * i + 1] = PlotPixel{px, P.y + P.height - 1};
            if (P.x <= px && px <= P.x + P.width - 1)
            {
                int w = 0, h = 0;
                measure(legend.text, w, h);
                int labelY = i % 2 == 1 ? P.y : P.y + P.height - h - 1;
                if (yUp)
                    labelY += h;
                layout.axisLabelCoordinate[i] = labelY;
                if (px + w < P.x + P.width - 1)
                {
                    widest = std::max(widest, w);
                    layout.axisLabelShown[i] = placePlotLabel(px, labelY, w, h, widest, placed);
                }
            }
        }
        else if (legend.axis == 1)
        {
            const int py = plotMapY(legend.axisValue, P, oy, sy, yUp);
            layout.axisLineEnds[2 * i] = PlotPixel{P.x, py};
            layout.axisLineEnds[2 * i + 1] = PlotPixel{P.x + P.width - 1, py};
            if (P.y <= py && py <= P.y + P.height - 1)
            {
                int w = 0, h = 0;
                measure(legend.text, w, h);
                widest = std::max(widest, w);
                layout.axisLabelCoordinate[i] = py;
                layout.axisLabelShown[i] = placePlotLabel(P.x, py, w, h, widest, placed);
            }
        }
    }
    layout.complete = true;
}

bool placePlotLabel(int x, int y, int width, int height, int widest, PlotPlacedLabels& placed)
{
    // Every placed label counts with the candidate's height. A column left of x - widest
    // cannot reach x, and one at x + width or beyond starts right of the box.
    auto column = placed.upper_bound(x - widest);
    for (; column != placed.end() && column->first < x + width; ++column)
    {
        for (auto entry = column->second.upper_bound(y - height);
             entry != column->second.end() && entry->first < y + height; ++entry)
            if (column->first + entry->second > x)
                return false;
    }
    placed[x][y] = width;
    return true;
}

void findPlotValuesAt(PlotDescriptorGUIControlInput& input, float pixelX, double dataX,
                      const PlotRect& area, float offsetX, float offsetY, float scaleX,
                      float scaleY, PlotReadouts& values, PlotReadouts& positions, bool yUp)
{
    if (!std::isfinite(dataX))
        return;
    const auto& index = input.getCurveIndex();
    bool kept = false;
    int lastY = 0;
    for (std::size_t c = 0; c < index.size(); ++c)
    {
        const auto& map = index[c];
        const auto it = map.lower_bound(static_cast<float>(dataX));
        if (it == map.end() || it == map.begin())
            continue;
        const auto& points = input.curves[c].points;
        const auto& p1 = points[static_cast<std::size_t>(it->second)];
        const auto& p0 = points[static_cast<std::size_t>(std::prev(it)->second)];
        const double t = (dataX - p0.x) / (double(p1.x) - p0.x);
        const float vx = static_cast<float>(p0.x * (1.0 - t) + p1.x * t);
        const float vy = static_cast<float>(p0.y * (1.0 - t) + p1.y * t);
        const int py = plotMapY(vy, area, offsetY, scaleY, yUp);
        if (kept && std::abs(py - lastY) < kPlotReadoutSpacing)
            continue;
        kept = true;
        lastY = py;
        values.emplace_back(vx, vy);
        positions.emplace_back(pixelX, static_cast<float>(py));
    }
}

} // namespace ZavokInteractiveWidgets
