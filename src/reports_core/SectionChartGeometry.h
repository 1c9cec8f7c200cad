#pragma once
// Geometry of the section-line result charts (the monthly Glaser diagram, the Glaser check on
// the simulated field and the temperature / heat-flux profile), shared by the results window,
// the report pictures and the view labels. Every length derives from `unit`, the point size of
// the drawing font. Records come from project files: computeSectionChart validates one before
// reading it, and an invalid record yields only the plot band and the verdict line.
// layoutSectionChart places every text of a chart in a box of its own, with texts measured by
// the caller's function, so that the layout can be checked without a window.

#include "reports_core/PlotLayout.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace ky
{
class UnitsManager;
namespace heat_conduction_2d
{
class SectionElementResultsInput;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

enum class SectionChartKind
{
    none,
    monthlyGlaser,
    simulationGlaser,
    sampleProfile
};

/// Width kinds: 0 equivalent air thickness, 1 even inner groups, 2 real thickness.
enum SectionWidthKind
{
    sectionWidthSd = 0,
    sectionWidthEven = 1,
    sectionWidthReal = 2
};

/// Columns [first, end) of one material group; column j >= 1 stands for layer j - 1.
struct SectionLayerGroup
{
    int first = 0;
    int end = 0;
};

/// The group list: the empty range (0, 0), the inner surface layer alone, then runs of equal
/// adjacent inner layers; the outer surface layer always stands alone.
std::vector<SectionLayerGroup>
groupLayersByMaterial(const ky::heat_conduction_2d::SectionElementResultsInput& record);

/// Column widths: px[j] pixels (px[0] = 0, each at least 1, the surface columns at least a
/// twentieth of the sum), drawn times f[j]; w[j] is the drawn width of column j and x[j] the
/// accumulated x of interface j.
struct SectionColumns
{
    std::vector<int> px;
    std::vector<float> f;
    std::vector<double> w;
    std::vector<double> x;
    int sum = 0;
    /// True when w follows the exact lengths instead of whole pixels.
    bool exact = false;
};

/// `lengths[j]` for column j >= 1 (lengths[0] unused); lengths.size() is the column count + 1.
/// Width kind 1 without an inner group falls back to the common factor. With `exact` (the
/// hundreds of thin sub-layers of the simulated field) every column is drawn at its exact
/// share of the axis, no column widened to a whole pixel; the surface columns still take a
/// twentieth of the sum.
SectionColumns layerPixelWidths(const PlotRect& plot, double referenceWidth,
                                const std::vector<double>& lengths, int widthKind,
                                const std::vector<SectionLayerGroup>& groups, bool exact = false);

/// The pixel span of one group in drawLayerColumns order.
struct SectionGroupColumn
{
    int xStart = 0;
    int xEnd = 0;
    int layer = 0; ///< the group's first layer
};

/// One vertex of the partial-pressure curve; `condensing` colours the segment ending here.
struct SectionCurveVertex
{
    int x = 0;
    int y = 0;
    bool condensing = false;
};

/// The label state of placeSectionLabel.
struct SectionLabelState
{
    int lastRight = 0;
    int lastTop = 0;
    int lastBottom = 0;
};

/// Top-left corner of a w × h label anchored at (x, y): centred on x, kept inside the plot,
/// moved below (or above) the previous label when their boxes overlap, never stacked out of
/// the plot. Updates `state`.
PlotPixel placeSectionLabel(SectionLabelState& state, const PlotRect& plot, int x, int y, int w,
                            int h);

/// True when the two boxes share at least one pixel (empty boxes share none).
bool sectionBoxesOverlap(const PlotRect& a, const PlotRect& b);

/// A line the chart draws from `a` to `b` (with its shadow one pixel lower).
struct SectionSegment
{
    PlotPixel a;
    PlotPixel b;
};

/// True when the segment, or its shadow one pixel lower, touches a pixel of `box`.
bool sectionSegmentCrossesBox(const SectionSegment& segment, const PlotRect& box);

/// placeSectionLabel, then, when the box covers one of `taken` (captions and labels already
/// drawn) or is crossed by one of `segments` (curves and axes), the nearest free place inside
/// the plot. A label that finds no free place, or that has more than 64 texts or 1024
/// segments to keep clear of, keeps the first placement.
PlotPixel placeSectionLabelClear(SectionLabelState& state, const PlotRect& plot, int x, int y,
                                 int w, int h, const std::vector<PlotRect>& taken,
                                 const std::vector<SectionSegment>& segments = {});

struct SectionChartGeometry
{
    SectionChartKind kind = SectionChartKind::none;
    /// False for a record that cannot be drawn; `problem` then says why (not translated).
    bool valid = false;
    std::string problem;
    int unit = 10;
    int month = 0; ///< the month drawn, monthly chart only
    int widthKind = 0;
    int layers = 0;
    PlotRect plot;
    int yTop = 0;
    int yBottom = 0;
    int verdictY = 0; ///< top of the text line under the plot
    std::vector<SectionLayerGroup> groups;
    SectionColumns columns;
    std::vector<SectionGroupColumn> groupColumns;
    /// Interface x as sums of truncated column widths (interface labels).
    std::vector<int> labelX;
    double minimum = 0.0;
    double maximum = 0.0;
    double scale = 0.0; ///< pixels per value unit
    /// Glaser charts: the saturation curve, one point per interface.
    std::vector<PlotPixel> saturation;
    /// Glaser charts: the partial-pressure curve; the first vertex is its start.
    std::vector<SectionCurveVertex> partial;
    /// Profile: the sample points of each layer (empty for a layer of fewer than 2 samples),
    /// and the column edges (xs, xe) of each layer.
    std::vector<std::vector<PlotPixel>> profile;
    std::vector<PlotPixel> profileEdges;

    /// Row of a value: yBottom less its scaled distance from the minimum (truncated, clamped).
    int yOf(double value) const;
};

/// True when the partial-pressure curve has a condensing segment long enough to be seen.
bool sectionChartDrawsCondensation(const SectionChartGeometry& g);

/// The kind of record; `none` for a null record or one that answers no chart interface.
SectionChartKind
sectionChartKind(const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& r);

/// Lays out the chart of `record` in `rect`. `month` < 0 means the record's worst month.
/// `labelKind` decides which monthly lists are needed.
SectionChartGeometry
computeSectionChart(const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& r,
                    const PlotRect& rect, int unit, int widthKind, int labelKind, int month);

enum class SectionTextRole
{
    legend,
    title,
    line, ///< the verdict, balance and maximum lines under the plot
    caption,
    label
};

/// One text of the chart and the pixels it covers.
struct SectionTextBox
{
    std::wstring text; ///< as drawn: a caption too long for its column ends in an ellipsis
    PlotRect box;      ///< a caption's box is that of its text rotated by 90 degrees
    SectionTextRole role = SectionTextRole::line;
    /// Legend: the colour of its box (0 red, 1 green, 2 blue); line: 0 the verdict,
    /// 1 the balance, 2 the maximum.
    int index = 0;
    PlotPixel drawAt; ///< where the text is drawn (a caption's rotation origin)
    /// The legend's colour box or a caption's square, top-left corner.
    bool marked = false;
    PlotPixel mark;
};

/// The whole chart: its geometry, every text in its own box (no two sharing a pixel, none
/// out of `rect`, no curve or axis through a value label), and the lines curves and axes draw.
struct SectionChartLayout
{
    SectionChartGeometry geometry;
    std::vector<SectionTextBox> texts;
    int swatch = 0; ///< side of the legend's colour boxes
    /// The curves are drawn: a record whose result is "invalid_input" has none.
    bool curves = false;
    std::vector<SectionSegment> segments;
};

/// Formats, measures and places every text of the chart of `record` in `rect`; the plot keeps
/// the room its formula gives unless the texts above or under it need more. `units` may be
/// null (values unconverted).
SectionChartLayout
layoutSectionChart(const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& r,
                   const PlotRect& rect, int unit, int widthKind, int labelKind, int month,
                   const boost::shared_ptr<ky::UnitsManager>& units,
                   const PlotTextMeasure& measure);

/// The text shown under the plot of a record that cannot be drawn and has no verdict.
const std::wstring& sectionChartUnavailableText();

} // namespace ZavokInteractiveWidgets
