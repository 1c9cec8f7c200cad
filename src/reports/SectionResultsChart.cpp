#include "reports/SectionResultsChart.h"

#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "core/Vec.h"
#include "heat_conduction_2d/Psychrometrics.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"
#include "reports_core/SectionChartGeometry.h"

#include <wx/dc.h>

#include <algorithm>
#include <cwchar>
#include <vector>

using namespace ky::heat_conduction_2d;
using ZavokInteractiveWidgets::PlotPixel;
using ZavokInteractiveWidgets::PlotRect;
using ZavokInteractiveWidgets::SectionChartGeometry;
using ZavokInteractiveWidgets::SectionChartKind;
using ZavokInteractiveWidgets::SectionLabelState;

namespace
{

typedef boost::shared_ptr<ky::UnitsManager> Units;

// Translated once and kept for the process, like every unit name the charts show.
const std::wstring& celsiusUnit()
{
    static const std::wstring unit = ky::translate("\xC2\xB0" "C");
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
    return month >= 0 && month < static_cast<int>(names.size()) ? names[month] : std::wstring();
}

int fontUnit(wxDC& dc)
{
    const int size = dc.GetFont().IsOk() ? dc.GetFont().GetPointSize() : 0;
    return size > 0 ? size : 10;
}

wxRect toRect(const PlotRect& r)
{
    return wxRect(r.x, r.y, r.width, r.height);
}

/// Pen, brush and text colour as found, put back when the chart is done.
class DcState
{
public:
    explicit DcState(wxDC& dc_)
        : dc(dc_), pen(dc_.GetPen()), brush(dc_.GetBrush()), text(dc_.GetTextForeground())
    {
    }
    ~DcState()
    {
        dc.SetPen(pen);
        dc.SetBrush(brush);
        dc.SetTextForeground(text);
    }
    DcState(const DcState&) = delete;
    DcState& operator=(const DcState&) = delete;

private:
    wxDC& dc;
    wxPen pen;
    wxBrush brush;
    wxColour text;
};

void drawLabel(wxDC& dc, SectionLabelState& state, const PlotRect& plot, const std::wstring& text,
               int x, int y)
{
    if (text.empty())
        return;
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    const PlotPixel at = ZavokInteractiveWidgets::placeSectionLabel(state, plot, x, y, w, h);
    dc.DrawText(text, at.x, at.y);
}

void drawLayerColumns(wxDC& dc, const SectionChartGeometry& g, const SectionElementResultsInput& r)
{
    const int l = g.unit;
    const wxPen separator(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID);
    std::vector<std::pair<std::wstring, int>> captions;
    for (std::size_t k = 0; k < g.groupColumns.size(); ++k)
    {
        const auto& column = g.groupColumns[k];
        wxColour colour(255, 255, 255);
        ky::math::vec4<float> c;
        if (column.layer >= 0 && column.layer < static_cast<int>(r.materials_params.size()) &&
            ky::getColorParameter("color", r.materials_params[column.layer], c))
        {
            auto byte = [](float v)
            { return static_cast<unsigned char>(std::max(0.0f, std::min(1.0f, v)) * 255.0f); };
            colour.Set(byte(c.x), byte(c.y), byte(c.z));
        }
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(colour));
        dc.DrawRectangle(column.xStart, g.yTop, column.xEnd - column.xStart,
                         g.plot.height - 6 * l - 1);
        if (k + 1 < g.groupColumns.size())
        {
            dc.SetPen(separator);
            dc.DrawLine(column.xEnd, g.yTop, column.xEnd, g.yBottom);
        }
        const Material& material = r.materials[column.layer];
        captions.emplace_back(material.type == Material::cavity ? ky::translate("Cavity")
                                                                : material.name,
                              (column.xStart + column.xEnd) / 2);
    }
    dc.SetPen(separator);
    dc.SetBrush(wxBrush(wxColour(128, 128, 128)));
    for (std::size_t k = 0; k < captions.size(); ++k)
    {
        const int xc = captions[k].second;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(captions[k].first, &w, &h);
        if (k % 4 == 0)
        {
            dc.DrawRectangle(xc, g.plot.y + 2 * l, 2, 2);
            dc.DrawRotatedText(captions[k].first, xc, g.plot.y + 2 * l + w, 90.0);
        }
        else
        {
            const int y = g.plot.y + g.plot.height - 1 - 3 * (l / 2);
            dc.DrawRectangle(xc, y, 2, 2);
            dc.DrawRotatedText(captions[k].first, xc, y, 90.0);
        }
    }
}

void drawLegendLine(wxDC& dc, const wxRect& rect, int l, int y, const wxColour& colour,
                    const std::wstring& text)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    const int b = 3 * (l / 2);
    const int x = (rect.x + rect.GetRight()) / 2 - (w + 6 * l) / 2;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, b, b);
    dc.DrawText(text, x + 2 * l, y);
}

void drawShadowedSegment(wxDC& dc, const wxPen& pen, const wxPen& shadow, int x0, int y0, int x1,
                         int y1)
{
    dc.SetPen(shadow);
    dc.DrawLine(x0, y0 + 1, x1, y1 + 1);
    dc.SetPen(pen);
    dc.DrawLine(x0, y0, x1, y1);
}

void drawAxes(wxDC& dc, const SectionChartGeometry& g)
{
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(g.plot.x, g.plot.y + 3 * g.unit, g.plot.x, g.yBottom);
    dc.DrawLine(g.plot.x, g.yBottom, g.plot.x + g.plot.width - 1, g.yBottom);
}

/// The plot band, the verdict and, for a drawable record, its columns; false when the
/// chart stops there.
bool drawBandAndVerdict(wxDC& dc, const SectionChartGeometry& g,
                        const SectionElementResultsInput& r)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(220, 220, 220)));
    // A picture too small for the margins has no band, only the verdict.
    if (g.plot.width > 0 && g.plot.height > 0)
        dc.DrawRectangle(toRect(g.plot));
    if (!g.valid)
    {
        dc.SetTextForeground(wxColour(255, 0, 0));
        dc.DrawText(r.result.empty() ? ZavokInteractiveWidgets::sectionChartUnavailableText()
                                     : r.result,
                    g.plot.x, g.verdictY);
        dc.SetTextForeground(*wxBLACK);
        return false;
    }
    drawLayerColumns(dc, g, r);
    return true;
}

/// Steps shared by both Glaser charts; returns the y of the text line under the plot.
int drawGlaserPlot(wxDC& dc, const SectionChartGeometry& g, const SectionElementResultsInput& r,
                   double totalCondensation, const std::wstring& unit, const Units& units)
{
    const int l = g.unit;
    int textY = g.verdictY;
    const std::string& code = r.result_type;
    wxColour verdict;
    if (code == "invalid_input" || code == "condensation")
        verdict.Set(255, 0, 0);
    else if (code == "no_condensation")
        verdict.Set(0, 255, 0);
    else if (code == "evaporated_condensation")
        verdict.Set(255, 160, 0);
    if (verdict.IsOk())
    {
        dc.SetTextForeground(verdict);
        dc.DrawText(r.result, g.plot.x, textY);
    }
    dc.SetTextForeground(*wxBLACK);
    if (totalCondensation > 0.0)
    {
        textY += 3 * (l / 2);
        dc.DrawText(ky::translate("Condensation balance:") +
                        format(L" %.1f ", shown(units, totalCondensation, unit)) +
                        unitLabel(units, unit),
                    g.plot.x, textY);
    }
    if (code == "invalid_input")
        return textY;

    const wxPen shadow(*wxBLACK, 1);
    const wxPen red(wxColour(255, 0, 0), 1);
    const wxPen green(wxColour(0, 255, 0), 1);
    const wxPen blue(wxColour(0, 0, 255), 1);
    for (std::size_t i = 0; i + 1 < g.saturation.size(); ++i)
        drawShadowedSegment(dc, red, shadow, g.saturation[i].x, g.saturation[i].y,
                            g.saturation[i + 1].x, g.saturation[i + 1].y);
    for (std::size_t i = 1; i < g.partial.size(); ++i)
    {
        const auto& a = g.partial[i - 1];
        const auto& b = g.partial[i];
        drawShadowedSegment(dc, b.condensing ? blue : green, b.condensing ? blue : shadow, a.x,
                            a.y, b.x, b.y);
    }
    drawAxes(dc, g);
    return textY;
}

void drawSimulationGlaserChart(wxDC& dc, const wxRect& rect,
                               const boost::shared_ptr<SectionElementResultsInput>& record,
                               const Units& units, const SectionChartGeometry& g)
{
    const auto r = queryResultsInput<SectionElementResultsInputGlaserSimulation>(record);
    {
        DcState state(dc);
        if (!drawBandAndVerdict(dc, g, *r))
            return;
        drawGlaserPlot(dc, g, *r, r->total_condensation, r->condensation_unit, units);
    }
    const int l = g.unit;
    const int b = 3 * (l / 2);
    drawLegendLine(dc, rect, l, rect.y, wxColour(255, 0, 0),
                   ky::translate("Saturation vapour pressure"));
    drawLegendLine(dc, rect, l, rect.y + b, wxColour(0, 255, 0),
                   ky::translate("Internal-external partial vapour pressure"));
    drawLegendLine(dc, rect, l, rect.y + 2 * b, wxColour(0, 0, 255),
                   ky::translate("Internal-external partial vapour pressure with condensation"));
}

std::wstring amountLabel(const Units& units, const std::wstring& unit, double a, double b)
{
    const double ca = shown(units, a, unit);
    const double cb = shown(units, b, unit);
    return (ca == cb ? format(L"%.1f", ca) : format2(L"%.1f (%.1f)", ca, cb)) +
           unitLabel(units, unit);
}

void drawMonthlyGlaserChart(wxDC& dc, const wxRect& rect,
                            const boost::shared_ptr<SectionElementResultsInput>& record,
                            const Units& units, int labelKind, const SectionChartGeometry& g)
{
    const auto r = queryResultsInput<SectionElementResultsInputGlaser13788>(record);
    const std::wstring& unit = r->condensation_unit;
    int textY = 0;
    {
        DcState state(dc);
        if (!drawBandAndVerdict(dc, g, *r))
            return;
        textY = drawGlaserPlot(dc, g, *r, r->total_condensation, unit, units);
    }
    const int l = g.unit;
    const int m = g.month;
    const int n = g.layers;
    SectionLabelState labels{g.plot.x, g.plot.y, g.plot.y};
    for (int i = 0; i <= n; ++i)
    {
        std::wstring text;
        int y = g.saturation[i].y;
        if (labelKind >= 0 && labelKind <= 2)
        {
            const double produced = r->humidity_produced[m][i];
            const double other = labelKind == 0   ? r->humidity_content[m][i]
                                 : labelKind == 1 ? r->condensation_balance[i]
                                                  : r->condensation_maximum[i];
            if (produced != 0.0 || other > 0.0)
                text = amountLabel(units, unit, produced, other);
        }
        else if (labelKind >= 3 && labelKind <= 5 && i > 0 && i < n)
        {
            if (labelKind == 3)
                text = format(L"%.1f ", shown(units, r->temperatures[m][i], celsiusUnit())) +
                       unitLabel(units, celsiusUnit());
            else
            {
                const double p = labelKind == 4 ? r->intersected_pressures[m][i]
                                                : r->pressures[m][i];
                text = format(L"%.1f ", shown(units, p, pascalUnit())) +
                       unitLabel(units, pascalUnit());
                if (labelKind == 4)
                    y = g.yOf(p);
            }
        }
        drawLabel(dc, labels, g.plot, text, g.labelX[i], y);
    }

    const int b = 3 * (l / 2);
    drawLegendLine(dc, rect, l, rect.y + l / 3, wxColour(255, 0, 0),
                   ky::translate("Saturation vapour pressure"));
    drawLegendLine(dc, rect, l, rect.y + l / 3 + b, wxColour(0, 255, 0),
                   ky::translate("Internal-external partial vapour pressure"));

    const std::wstring title =
        monthName(m) + format(L" (%.1f ", shown(units, r->per_month_humidity_content[m], unit)) +
        unitLabel(units, unit) + L")";
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(title, &w, &h);
    dc.DrawText(title, g.plot.x + (g.plot.width - w) / 2, rect.y + 3 * l);

    if (r->maximum_condensation > 0.0)
    {
        textY += b;
        std::wstring line = ky::translate("Condensation max:") +
                            format(L" %.1f ", shown(units, r->maximum_condensation, unit)) +
                            unitLabel(units, unit);
        // A worst month outside the year names no month.
        if (r->worst_month >= 0 && r->worst_month <= 11)
            line += L" (" + monthName(r->worst_month) + L")";
        dc.DrawText(line, g.plot.x, textY);
    }
}

void drawSampleProfileChart(wxDC& dc, const wxRect& rect,
                            const boost::shared_ptr<SectionElementResultsInput>& record,
                            const Units& units, const SectionChartGeometry& g)
{
    const auto r = queryResultsInput<SectionElementResultsInputSample>(record);
    DcState state(dc);
    if (!drawBandAndVerdict(dc, g, *r))
        return;
    const wxPen shadow(*wxBLACK, 1);
    const wxPen red(wxColour(255, 0, 0), 1);
    std::wstring unit;
    std::wstring legend;
    if (r->result_type == "temperature")
    {
        unit = celsiusUnit();
        legend = ky::translate("Temperature");
    }
    else if (r->result_type == "flow")
    {
        unit = heatFluxUnit();
        legend = ky::translate("Flow");
    }
    SectionLabelState labels{g.plot.x, g.plot.y, g.plot.y};
    bool first = true;
    for (std::size_t k = 0; k < g.profile.size(); ++k)
    {
        const std::vector<PlotPixel>& points = g.profile[k];
        for (std::size_t t = 1; t < points.size(); ++t)
            drawShadowedSegment(dc, red, shadow, points[t - 1].x, points[t - 1].y, points[t].x,
                                points[t].y);
        if (points.empty() || unit.empty())
            continue;
        const std::vector<double>& samples = r->samples[k];
        auto text = [&](double v)
        { return format(L"%.2f ", shown(units, v, unit)) + unitLabel(units, unit); };
        if (first)
            drawLabel(dc, labels, g.plot, text(samples.front()), g.profileEdges[k].x,
                      points.front().y);
        first = false;
        drawLabel(dc, labels, g.plot, text(samples.back()), g.profileEdges[k].y, points.back().y);
    }
    drawLegendLine(dc, rect, g.unit, rect.y, wxColour(255, 0, 0), legend);
    drawAxes(dc, g);
}

} // namespace

namespace ZavokInteractiveWidgets
{
const std::wstring& sectionChartUnavailableText()
{
    static const std::wstring text = ky::translate("These results cannot be drawn.");
    return text;
}
} // namespace ZavokInteractiveWidgets

void drawSectionResults(wxDC& dc, const wxRect& rect,
                        const boost::shared_ptr<SectionElementResultsInput>& record,
                        const Units& units, int widthKind, int labelKind, int month)
{
    const int l = fontUnit(dc);
    const PlotRect area{rect.x, rect.y, rect.width, rect.height};
    const SectionChartGeometry g =
        ZavokInteractiveWidgets::computeSectionChart(record, area, l, widthKind, labelKind, month);
    switch (g.kind)
    {
    case SectionChartKind::monthlyGlaser:
        drawMonthlyGlaserChart(dc, rect, record, units, labelKind, g);
        break;
    case SectionChartKind::simulationGlaser:
        drawSimulationGlaserChart(dc, rect, record, units, g);
        break;
    case SectionChartKind::sampleProfile:
        drawSampleProfileChart(dc, rect, record, units, g);
        break;
    case SectionChartKind::none:
        break;
    }
}
