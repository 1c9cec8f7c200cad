#pragma once
// Geometry of one plot chart, shared by the window, report and view-label drawings: bands,
// plot area, the data-to-pixel mapping, curve and marker pixels, label placement without
// overlaps, and the curve readouts at an x. Texts are measured by a function the caller
// gives, so the same layout serves a device context, the bitmap font or fixed test metrics.

#include "reports_core/PlotDescription.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

struct PlotRect
{
    int x = 0, y = 0, width = 0, height = 0;
};

struct PlotPixel
{
    int x = 0, y = 0;
};

/// Width and height in pixels of a text.
typedef std::function<void(const std::wstring& text, int& width, int& height)> PlotTextMeasure;

/// A tick on an axis: its pixel along the axis, its label and where the label's top-left
/// corner goes (the top in the drawing's own y direction).
struct PlotTick
{
    int pixel = 0;
    std::wstring text;
    PlotPixel labelAt;
    bool shown = false;
};

class PlotDescriptorGUIControlPrecomputation
{
public:
    int titleY = 0;
    /// The title's lines: wrapped at blanks where the whole title is wider than the chart
    /// less its top corners, each centred, the first at titleY.
    std::vector<PlotTick> titleLines;
    std::vector<std::vector<PlotPixel>> curvePixels;
    std::vector<PlotPixel> markerPixels;
    std::vector<PlotPixel> markerLabelSizes; ///< (width, height)
    std::vector<std::wstring> markerLabelTexts;
    std::vector<bool> markerLabelShown;
    std::vector<PlotPixel> axisLineEnds;   ///< two per axis legend
    std::vector<PlotColor> axisLineColors; ///< two per axis legend
    std::vector<int> axisLabelCoordinate;
    std::vector<bool> axisLabelShown;
    float offsetX = 0.0f, offsetY = 0.0f, scaleX = 0.0f, scaleY = 0.0f;
    PlotRect plotArea;
    PlotRect legendBand;
    PlotRect chartRect;
    /// With axis ticks: the ticks of x and y, and each axis's unit label.
    std::vector<PlotTick> xTicks, yTicks;
    PlotTick xUnit, yUnit;
    /// False when no finite curve point or marker exists: nothing is placed by data.
    bool hasData = false;
    bool complete = false;
};

typedef boost::shared_ptr<PlotDescriptorGUIControlPrecomputation> PlotLayoutPtr;

/// Readouts: (x, y) in data units, and their pixels.
typedef std::vector<std::pair<float, float>> PlotReadouts;

/// Placed labels: x -> (y -> width).
typedef std::map<int, std::map<int, int>> PlotPlacedLabels;

/// Distance under which a readout is hidden behind the one above it, in pixels.
const int kPlotReadoutSpacing = 15;

/// Pixel of a data x / y (truncated toward zero, kept within a safe int range).
int plotMapX(double x, const PlotRect& area, float offsetX, float scaleX);
int plotMapY(double y, const PlotRect& area, float offsetY, float scaleY, bool yUp);

/// Computes the layout of `rect` (size scaled by `scale`, position not) unless `layout` is
/// complete. `units` may be null (values and unit names shown as they are).
void computePlotLayout(PlotDescriptorGUIControlInput& input, const ky::UnitsManager* units,
                       const PlotRect& rect, const PlotTextMeasure& measure, bool yUp,
                       PlotDescriptorGUIControlPrecomputation& layout, double scale);

/// `text` in lines no wider than `width`: broken at blanks, a word wider than that broken
/// between characters; one line when it fits.
std::vector<std::wstring> wrapPlotText(const std::wstring& text, int width,
                                       const PlotTextMeasure& measure);

/// Round values from `lo` to `hi` about `count` apart (1, 2 or 5 times a power of ten), and
/// the decimals their labels need.
std::vector<double> plotTickValues(double lo, double hi, int count, int& decimals);

/// Records the box and gives true when it overlaps no placed label; `widest` is the
/// largest label width placed so far (the candidate's included).
bool placePlotLabel(int x, int y, int width, int height, int widest, PlotPlacedLabels& placed);

/// One readout per curve at data x (pixel x `pixelX`): linear between the indexed points
/// around it; none at or left of a curve's first x or right of its last. A readout within
/// kPlotReadoutSpacing pixels vertically of the last kept one is dropped.
void findPlotValuesAt(PlotDescriptorGUIControlInput& input, float pixelX, double dataX,
                      const PlotRect& area, float offsetX, float offsetY, float scaleX,
                      float scaleY, PlotReadouts& values, PlotReadouts& positions, bool yUp);

/// The label of a value marker: its format (checked; "%.2f" when unusable) applied to the
/// shown value, a blank, and the shown unit.
std::wstring plotMarkerLabel(const PlotDescriptorGUIControlInput::Value& marker,
                             const ky::UnitsManager* units);

/// A readout's text: "%.4g " of the shown value, then the shown unit of the plot.
std::wstring plotReadoutText(float value, const std::wstring& unit, const ky::UnitsManager* units);

} // namespace ZavokInteractiveWidgets
