#pragma once
// Geometry of one dynamic-lag chart (Z11, Z12, Z21 or Z22): two curves over the hours of the
// period on scales symmetric about zero, the hour grid, the markers of the extremes and the
// legend rows. `unit` is the point size of the drawing font, used as a length in pixels.

#include "reports_core/PlotLayout.h"

#include <functional>
#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{
class DynamicLagResults;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

/// The four curves, in drawing order.
enum DynamicLagCurveKind
{
    lagExternalTemperature = 0,
    lagInternalTemperature = 1,
    lagInternalFlow = 2,
    lagExternalFlow = 3
};

/// The curves of a graph index (0..3), legend order.
void dynamicLagCurvesOf(int graphIndex, int& first, int& second);

/// How a curve is drawn: its pen's colour and whether it lies on the temperature scale.
/// Every curve has a colour of its own.
struct DynamicLagCurveStyle
{
    unsigned char red, green, blue;
    bool temperature;
};
const DynamicLagCurveStyle& dynamicLagCurveStyle(int kind);

/// The translated legend text of a curve: what its samples are.
std::wstring dynamicLagLegend(int kind);

struct DynamicLagMarker
{
    bool shown = false;
    double time = 0.0;  ///< s
    double value = 0.0; ///< held unit (°C or W/m)
    PlotPixel point;    ///< (xm, ym)
    int zeroY = 0;
    PlotPixel valueLabel; ///< top-left of the value text
    PlotPixel timeLabel;  ///< top-left of the time text
};

struct DynamicLagCurve
{
    int kind = 0;
    std::vector<PlotPixel> points;
    DynamicLagMarker marker;
    int legendY = 0; ///< top of its legend row
};

struct DynamicLagHourLine
{
    int x = 0;
    int hour = 0;
};

struct DynamicLagChartGeometry
{
    /// False: only the white background is drawn (no such graph, lists of unequal length,
    /// fewer than two samples, constant or non-finite samples).
    bool drawable = false;
    PlotRect plot;
    int plotBottom = 0;
    int zeroY = 0;
    double temperatureOffset = 0.0, temperatureFactor = 0.0; ///< (A, s) of the temperatures
    double flowOffset = 0.0, flowFactor = 0.0;               ///< (A, s) of the heat flows
    std::vector<DynamicLagHourLine> hourLines;
    std::vector<DynamicLagCurve> curves; ///< the graph's two curves, legend order
};

/// One text of the chart and its box as drawn (top-left corner, measured size).
struct DynamicLagText
{
    enum Kind
    {
        hourNumber,
        markerValue,
        markerTime,
        legendRow
    };
    Kind kind = hourNumber;
    int curve = -1; ///< index in `curves` of a marker's or legend's text
    std::wstring text;
    PlotRect box;
};

/// The texts a chart writes, one per curve in legend order.
struct DynamicLagTextsOfCurves
{
    std::wstring value[2]; ///< the marker's value with its unit
    std::wstring time[2];  ///< the marker's time
    std::wstring legend[2];
};

/// Width and height of a text as the drawing context writes it.
using DynamicLagMeasure = std::function<void(const std::wstring& text, int& width, int& height)>;

/// Places the texts of a drawable chart so that none touches another: the legend rows, the
/// hour numbers under the zero line (every one, or every second, third, ... so that a quarter of
/// the unit parts them), then each marker's value and time where its sign puts them or, when that spot is taken,
/// at the nearest free row of the chart, first away from the zero line. A marker text with
/// no free row in the chart's rectangle is left out. `unit` as for computeDynamicLagChart.
std::vector<DynamicLagText> placeDynamicLagTexts(const DynamicLagChartGeometry& g,
                                                 const PlotRect& rect, int unit,
                                                 const DynamicLagTextsOfCurves& texts,
                                                 const DynamicLagMeasure& measure);

/// True when the two boxes share a pixel.
bool dynamicLagBoxesTouch(const PlotRect& a, const PlotRect& b);

/// At most this many hour lines: longer periods get a coarser step.
const int kDynamicLagMaxHourLines = 100;

/// Row of a value on the scale (A, s): -A on the bottom edge, +A on the top edge.
int dynamicLagY(double value, double offset, double factor, const PlotRect& plot);

DynamicLagChartGeometry computeDynamicLagChart(const ky::heat_conduction_2d::DynamicLagResults* r,
                                               const PlotRect& rect, int unit, int graphIndex);

} // namespace ZavokInteractiveWidgets
