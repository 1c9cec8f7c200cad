/*
 * Draws a dynamic-lag chart from geometry computed elsewhere out of the results, the target
 * rectangle and the font's point size. Texts are measured and placed before the drawing starts but
 * written after the lines, so they stay readable on top. Both public functions go through the same
 * geometry and placement steps, so their boxes agree as long as the context has the same font. The
 * window at the end paints itself by calling the drawing function with a fixed font.
 */
#include "reports/DynamicLagChart.h"

#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "reports_core/DynamicLagGeometry.h"

#include <wx/dc.h>
#include <wx/dcbuffer.h>

#include <cwchar>

namespace ZavokInteractiveWidgets
{

namespace
{

// The pattern must take exactly one double. swprintf returns a negative number when the text does
// not fit into 64 characters with its terminator, and the result is then empty.
std::wstring lagFormat(const wchar_t* pattern, double value)
{
    wchar_t buffer[64];
    const int length = std::swprintf(buffer, 64, pattern, value);
    return length > 0 ? std::wstring(buffer, static_cast<std::size_t>(length)) : std::wstring();
}

// The length from which the chart's spacing is scaled. The fallback of 10 keeps it positive when
// the font is invalid or reports no point size.
int fontUnit(wxDC& dc)
{
    return dc.GetFont().IsOk() && dc.GetFont().GetPointSize() > 0 ? dc.GetFont().GetPointSize()
                                                                   : 10;
}

/// The value as the current unit system shows it: "%.3G " and the unit's name.
std::wstring markerValueText(double value, const std::wstring& unit,
                             const boost::shared_ptr<ky::UnitsManager>& units)
{
    // Number and name are looked up with the same unit key, so they stay consistent. Without a
    // units manager the raw value and the key itself are shown. Three significant digits turn
    // 1234.5 into "1.23E+03 ".
    const double shown = units ? units->convert(value, unit) : value;
    return lagFormat(L"%.3G ", shown) + (units ? units->getUnitName(unit) : unit);
}

/// The marker's grey guides: along its row from the plot's left edge, then down (or up) to
/// the zero line.
void drawMarkerGuides(wxDC& dc, const PlotRect& plot, int xm, int ym, int y0)
{
    dc.SetPen(wxPen(wxColour(128, 128, 128), 1));
    dc.DrawLine(plot.x, ym, xm, ym);
    dc.DrawLine(xm, ym, xm, y0);
}

/// The chart's texts in the places found for them, measured in the context's font.
std::vector<DynamicLagText> chartTexts(wxDC& dc, const DynamicLagChartGeometry& g,
                                       const PlotRect& area, int unit,
                                       const boost::shared_ptr<ky::UnitsManager>& units)
{
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the escape before it.
    const std::wstring celsius = ky::translate("\xC2\xB0" "C");
    const std::wstring flow = L"W/m";
    DynamicLagTextsOfCurves texts;
    // At most two curves get texts; c is the same index in the geometry and in the text slots.
    for (std::size_t c = 0; c < g.curves.size() && c < 2; ++c)
    {
        const DynamicLagCurve& curve = g.curves[c];
        const DynamicLagCurveStyle& style = dynamicLagCurveStyle(curve.kind);
        texts.legend[c] = dynamicLagLegend(curve.kind);
        texts.value[c] = markerValueText(curve.marker.value, style.temperature ? celsius : flow,
                                         units);
        // Marker times are in seconds: 5400 gives "1.50 h".
        texts.time[c] = lagFormat(L"%.2f h", curve.marker.time / 3600.0);
    }
    // The callback measures with whatever font the context has now, so the caller must select the
    // font before asking for the texts.
    return placeDynamicLagTexts(
        g, area, unit, texts,
        [&dc](const std::wstring& text, int& width, int& height)
        {
            wxCoord w = 0, h = 0;
            dc.GetTextExtent(text, &w, &h);
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        });
}

} // namespace

std::vector<DynamicLagText> dynamicLagChartTexts(
    wxDC& dc, const wxRect& rect,
    const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
    const boost::shared_ptr<ky::UnitsManager>& units, int graphIndex)
{
    const PlotRect area{rect.x, rect.y, rect.width, rect.height};
    const DynamicLagChartGeometry g =
        computeDynamicLagChart(results.get(), area, fontUnit(dc), graphIndex);
    return chartTexts(dc, g, area, fontUnit(dc), units);
}

void drawDynamicLagChart(wxDC& dc, const wxRect& rect,
                         const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
                         const boost::shared_ptr<ky::UnitsManager>& units, int graphIndex)
{
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(rect);
    const int fs = fontUnit(dc);
    const PlotRect area{rect.x, rect.y, rect.width, rect.height};
    const DynamicLagChartGeometry g = computeDynamicLagChart(results.get(), area, fs, graphIndex);
    if (!g.drawable)
        return;
    // The font must not change between here and the DrawText calls below, or the texts would no
    // longer fill the boxes measured for them.
    const std::vector<DynamicLagText> placed = chartTexts(dc, g, area, fs, units);

    dc.SetPen(*wxBLACK_PEN);
    // Zero line and hour lines come first, so the curves are drawn over them.
    dc.DrawLine(g.plot.x, g.zeroY, g.plot.x + g.plot.width - 1, g.zeroY);
    dc.SetPen(wxPen(wxColour(192, 192, 192), 1));
    for (const DynamicLagHourLine& line : g.hourLines)
        dc.DrawLine(line.x, g.plot.y, line.x, g.plotBottom - 1);
    const auto penOf = [](int kind)
    {
        const DynamicLagCurveStyle& style = dynamicLagCurveStyle(kind);
        return wxPen(wxColour(style.red, style.green, style.blue), 1, wxPENSTYLE_SOLID);
    };
    for (const DynamicLagCurve& curve : g.curves)
    {
        dc.SetPen(penOf(curve.kind));
        // DrawLines takes a contiguous array of wxPoint, so the plot pixels are converted first.
        std::vector<wxPoint> points;
        for (const PlotPixel& p : curve.points)
            points.emplace_back(p.x, p.y);
        dc.DrawLines(static_cast<int>(points.size()), points.data());
        // The guides leave a grey pen selected; the next curve sets its own pen before drawing.
        if (curve.marker.shown)
            drawMarkerGuides(dc, g.plot, curve.marker.point.x, curve.marker.point.y,
                             curve.marker.zeroY);
    }
    // The texts last, each in the place found clear of the others.
    for (const DynamicLagText& text : placed)
    {
        if (text.kind == DynamicLagText::legendRow)
        {
            // The colour sample sits left of the legend text. With fs = 10 and a box at (100, 20)
            // it runs from x = 60 to x = 90 at y = 25.
            const int y = text.box.y + fs / 2;
            dc.SetPen(penOf(g.curves[static_cast<std::size_t>(text.curve)].kind));
            dc.DrawLine(text.box.x - 4 * fs, y, text.box.x - fs, y);
        }
        dc.DrawText(text.text, text.box.x, text.box.y);
    }
}

ZavokHC2DDynamicLagResultsControl::ZavokHC2DDynamicLagResultsControl(
    wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
    const wxString& name, int graphIndex_)
    : wxWindow(parent, id, position, size, style, name), graphIndex(graphIndex_)
{
    // wxAutoBufferedPaintDC requires this style. The system then no longer erases the background,
    // so onPaint has to cover the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ZavokHC2DDynamicLagResultsControl::onPaint, this);
}

ZavokHC2DDynamicLagResultsControl::~ZavokHC2DDynamicLagResultsControl()
{
    Unbind(wxEVT_PAINT, &ZavokHC2DDynamicLagResultsControl::onPaint, this);
}

void ZavokHC2DDynamicLagResultsControl::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    wxRect client(wxPoint(0, 0), GetClientSize());
    // The transparent pen also stays in force for the chart's own white fill, which therefore gets
    // no outline here.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(client);
    const wxFont kept = dc.GetFont();
    dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
    // Deflating takes 10 pixels from each side: a 300 x 200 client area leaves a chart of 280 x
    // 180 at (10, 10).
    if (results)
        drawDynamicLagChart(dc, wxRect(client).Deflate(10), results, unitsManager, graphIndex);
    dc.SetFont(kept);
}

} // namespace ZavokInteractiveWidgets
