#include "reports/DynamicLagChart.h"

#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "reports_core/DynamicLagGeometry.h"

#include <wx/dc.h>
#include <wx/dcbuffer.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace ZavokInteractiveWidgets
{

namespace
{

std::wstring lagFormat(const wchar_t* pattern, double value)
{
    wchar_t buffer[64];
    const int length = std::swprintf(buffer, 64, pattern, value);
    return length > 0 ? std::wstring(buffer, static_cast<std::size_t>(length)) : std::wstring();
}

struct LagCurveStyle
{
    unsigned char r, g, b;
    const char* legend;
    bool temperature;
};

const LagCurveStyle& lagStyle(int kind)
{
    static const LagCurveStyle styles[4] = {
        {0, 0, 255, "External environment temperature", true},
        {255, 0, 0, "Internal surface temperature", true},
        {255, 0, 255, "Internal heat flow rate", false},
        {0, 255, 255, "External heat flow rate", false}};
    return styles[kind];
}

} // namespace

void drawDynamicLagMarker(wxDC& dc, double time, double value, const PlotRect& plot,
                          double offset, double factor, const std::wstring& unit,
                          const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
                          const boost::shared_ptr<ky::UnitsManager>& units)
{
    if (!results)
        return;
    const double period = results->period_length;
    if (!(std::isfinite(period) && period > 0.0) || !std::isfinite(time) || !std::isfinite(value))
        return;
    const int fs = dc.GetFont().IsOk() && dc.GetFont().GetPointSize() > 0
                       ? dc.GetFont().GetPointSize()
                       : 10;
    const int y0 = dynamicLagY(0.0, offset, factor, plot);
    const double xd = plot.x + time / period * plot.width;
    const int xm = static_cast<int>(std::max(-1.0e7, std::min(1.0e7, xd)));
    const int ym = dynamicLagY(value, offset, factor, plot);
    dc.SetPen(wxPen(wxColour(128, 128, 128), 1));
    dc.DrawLine(plot.x, ym, xm, ym);
    dc.DrawLine(xm, ym, xm, y0);
    const double shown = units ? units->convert(value, unit) : value;
    const std::wstring name = units ? units->getUnitName(unit) : unit;
    const bool positive = value > 0.0;
    dc.DrawText(lagFormat(L"%.3G ", shown) + name, plot.x, positive ? ym : ym - 3 * (fs / 2));
    // A time near the period's end keeps its label inside the plot, ending at its right edge.
    const std::wstring timeText = lagFormat(L"%.2f h", time / 3600.0);
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(timeText, &tw, &th);
    const int tx = std::max(plot.x, std::min(xm, plot.x + plot.width - static_cast<int>(tw)));
    dc.DrawText(timeText, tx, positive ? y0 - 3 * fs : y0 + 3 * fs);
}

void drawDynamicLagChart(wxDC& dc, const wxRect& rect,
                         const boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>& results,
                         const boost::shared_ptr<ky::UnitsManager>& units, int graphIndex)
{
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(rect);
    const int fs = dc.GetFont().IsOk() && dc.GetFont().GetPointSize() > 0
                       ? dc.GetFont().GetPointSize()
                       : 10;
    const DynamicLagChartGeometry g = computeDynamicLagChart(
        results.get(), PlotRect{rect.x, rect.y, rect.width, rect.height}, fs, graphIndex);
    if (!g.drawable)
        return;
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(g.plot.x, g.zeroY, g.plot.x + g.plot.width - 1, g.zeroY);
    dc.SetPen(wxPen(wxColour(192, 192, 192), 1));
    for (const DynamicLagHourLine& line : g.hourLines)
    {
        dc.DrawLine(line.x, g.plot.y, line.x, g.plotBottom - 1);
        dc.DrawText(wxString::Format("%i", line.hour), line.x, g.zeroY);
    }
    const std::wstring celsius = ky::translate("\xC2\xB0" "C");
    const std::wstring flow = L"W/m";
    for (const DynamicLagCurve& curve : g.curves)
    {
        const LagCurveStyle& style = lagStyle(curve.kind);
        const wxPen pen(wxColour(style.r, style.g, style.b), 1, wxPENSTYLE_SOLID);
        dc.SetPen(pen);
        std::vector<wxPoint> points;
        for (const PlotPixel& p : curve.points)
            points.emplace_back(p.x, p.y);
        dc.DrawLines(static_cast<int>(points.size()), points.data());
        if (curve.marker.shown)
            drawDynamicLagMarker(dc, curve.marker.time, curve.marker.value, g.plot,
                                 style.temperature ? g.temperatureOffset : g.flowOffset,
                                 style.temperature ? g.temperatureFactor : g.flowFactor,
                                 style.temperature ? celsius : flow, results, units);
        const std::wstring legend = ky::translate(style.legend);
        wxCoord tw = 0, th = 0;
        dc.GetTextExtent(legend, &tw, &th);
        const int tx = (2 * rect.x + rect.width - 1) / 2 - tw / 2;
        dc.SetPen(pen);
        dc.DrawLine(tx - 4 * fs, curve.legendY + fs / 2, tx - fs, curve.legendY + fs / 2);
        dc.DrawText(legend, tx, curve.legendY);
    }
}

ZavokHC2DDynamicLagResultsControl::ZavokHC2DDynamicLagResultsControl(
    wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
    const wxString& name, int graphIndex_)
    : wxWindow(parent, id, position, size, style, name), graphIndex(graphIndex_)
{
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
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(client);
    const wxFont kept = dc.GetFont();
    dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
    if (results)
        drawDynamicLagChart(dc, wxRect(client).Deflate(10), results, unitsManager, graphIndex);
    dc.SetFont(kept);
}

} // namespace ZavokInteractiveWidgets
