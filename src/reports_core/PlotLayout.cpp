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

void computeAreas(const PlotDescriptorGUIControlInput& input, int f, bool yUp,
                  PlotDescriptorGUIControlPrecomputation& layout)
{
    const PlotRect& chart = layout.chartRect;
    const int row = (f / 2) * 3;
    const int margin = std::max(chart.width / 40, chart.height / 40);
    PlotRect plot = chart;
    if (!input.title.empty())
    {
        plot.y += 2 * f;
        plot.height -= 2 * f;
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

} // namespace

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
    computeAreas(input, f, yUp, layout);
    const PlotRect& chart = layout.chartRect;
    layout.titleY = yUp ? chart.y + chart.height : chart.y + f / 3;
    computeRanges(input, layout);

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
