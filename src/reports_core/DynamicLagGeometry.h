#pragma once
// Geometry of one dynamic-lag chart (Z11, Z12, Z21 or Z22): two curves over the hours of the
// period on scales symmetric about zero, the hour grid, the markers of the extremes and the
// legend rows. `unit` is the point size of the drawing font, used as a length in pixels.

#include "reports_core/PlotLayout.h"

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

/// At most this many hour lines: longer periods get a coarser step.
const int kDynamicLagMaxHourLines = 100;

/// Row of a value on the scale (A, s): -A on the bottom edge, +A on the top edge.
int dynamicLagY(double value, double offset, double factor, const PlotRect& plot);

DynamicLagChartGeometry computeDynamicLagChart(const ky::heat_conduction_2d::DynamicLagResults* r,
                                               const PlotRect& rect, int unit, int graphIndex);

} // namespace ZavokInteractiveWidgets
