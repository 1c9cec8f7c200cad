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

/// The boxes of the texts drawn so far, so that a value label finds a free place, and the
/// caller's copy of them when it asked for one.
struct ChartTexts
{
    std::vector<PlotRect> taken;
    std::vector<ZavokInteractiveWidgets::SectionChartText>* out = nullptr;

    void add(const std::wstring& text, const PlotRect& box, bool caption)
    {
        if (text.empty())
            return;
        taken.push_back(box);
        if (out)
            out->push_back({text, wxRect(box.x, box.y, box.width, box.height), caption});
    }
};

void drawText(wxDC& dc, ChartTexts& texts, const std::wstring& text, int x, int y)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    dc.DrawText(text, x, y);
    texts.add(text, {x, y, w, h}, false);
}

void drawLabel(wxDC& dc, ChartTexts& texts, SectionLabelState& state, const PlotRect& plot,
               const std::wstring& text, int x, int y)
{
    if (text.empty())
        return;
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    const PlotPixel at =
        ZavokInteractiveWidgets::placeSectionLabelClear(state, plot, x, y, w, h, texts.taken);
    dc.DrawText(text, at.x, at.y);
    texts.add(text, {at.x, at.y, w, h}, false);
}

/// The distance between two lines of text: one and a half font units, or the font's height
/// when that is more, so that no line covers the next.
int lineStep(wxDC& dc, int l)
{
    return std::max(3 * (l / 2), static_cast<int>(dc.GetCharHeight()));
}

/// `text` broken at blanks into lines no wider than `width` (a single word may be wider).
std::vector<std::wstring> wrapped(wxDC& dc, const std::wstring& text, int width)
{
    // A text from a damaged file may be long: it is not measured word by word.
    if (text.size() > 1000)
        return {text};
    std::vector<std::wstring> lines;
    std::wstring line;
    std::size_t at = 0;
    while (at < text.size())
    {
        std::size_t end = text.find(L' ', at + 1);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring word = text.substr(at, end - at);
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(line + word, &w, &h);
        if (!line.empty() && w > width)
        {
            lines.push_back(line);
            line = word.substr(word.find_first_not_of(L' ') == std::wstring::npos
                                   ? word.size()
                                   : word.find_first_not_of(L' '));
        }
        else
            line += word;
        at = end;
    }
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

void drawLayerColumns(wxDC& dc, const SectionChartGeometry& g, const SectionElementResultsInput& r,
                      ChartTexts& texts)
{
    const int l = g.unit;
    const wxPen separator(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID);
    struct Caption
    {
        std::wstring text;
        int xc, xStart, xEnd;
    };
    std::vector<Caption> captions;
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
        captions.push_back(
            {material.type == Material::cavity ? ky::translate("Cavity") : material.name,
             (column.xStart + column.xEnd) / 2, column.xStart, column.xEnd});
    }
    dc.SetPen(separator);
    dc.SetBrush(wxBrush(wxColour(128, 128, 128)));
    const int topY = g.plot.y + 2 * l;
    const int bottomY = g.plot.y + g.plot.height - 1 - 3 * (l / 2);
    std::vector<PlotRect> placed;
    const bool search = captions.size() <= 64;
    for (std::size_t k = 0; k < captions.size(); ++k)
    {
        const std::wstring& text = captions[k].text;
        if (text.empty())
            continue;
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        auto clear = [&](const PlotRect& box)
        {
            if (!search)
                return true;
            for (const PlotRect& other : placed)
                if (ZavokInteractiveWidgets::sectionBoxesOverlap(box, other))
                    return false;
            return true;
        };
        // Rotated by 90 degrees the text covers h columns right of its x and w rows. Every
        // fourth caption hangs from the top, the others stand on the bottom; one that would
        // cover a neighbour takes the other end, or moves within its column, when that is
        // clear.
        const bool preferTop = k % 4 == 0;
        // Moved, the caption's middle stays over its column and its box inside the plot; a
        // record of hundreds of columns keeps the plain placement.
        const int lowest = std::max(g.plot.x, captions[k].xStart - h / 2);
        const int highest = std::min(g.plot.x + g.plot.width - h, captions[k].xEnd - h / 2);
        std::vector<int> xs = {captions[k].xc};
        for (int d = 1; search && d <= captions[k].xEnd - captions[k].xStart + h; ++d)
            for (int x : {captions[k].xc + d, captions[k].xc - d})
                if (x >= lowest && x <= highest)
                    xs.push_back(x);
        int xc = captions[k].xc;
        bool top = preferTop;
        bool found = false;
        for (int x : xs)
        {
            for (bool atTop : {preferTop, !preferTop})
                if ((search || atTop == preferTop) &&
                    clear(atTop ? PlotRect{x, topY, h, w} : PlotRect{x, bottomY - w, h, w}))
                {
                    xc = x;
                    top = atTop;
                    found = true;
                    break;
                }
            if (found)
                break;
        }
        const PlotRect box = top ? PlotRect{xc, topY, h, w} : PlotRect{xc, bottomY - w, h, w};
        placed.push_back(box);
        if (top)
        {
            dc.DrawRectangle(xc, topY, 2, 2);
            dc.DrawRotatedText(text, xc, topY + w, 90.0);
        }
        else
        {
            dc.DrawRectangle(xc, bottomY, 2, 2);
            dc.DrawRotatedText(text, xc, bottomY, 90.0);
        }
        texts.add(text, box, true);
    }
}

void drawLegendLine(wxDC& dc, ChartTexts& texts, const wxRect& rect, int l, int y,
                    const wxColour& colour, const std::wstring& text)
{
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    const int b = 3 * (l / 2);
    const int x = (rect.x + rect.GetRight()) / 2 - (w + 6 * l) / 2;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour));
    dc.DrawRectangle(x, y, b, b);
    drawText(dc, texts, text, x + 2 * l, y);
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
bool drawBandAndVerdict(wxDC& dc, ChartTexts& texts, const SectionChartGeometry& g,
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
        drawText(dc, texts,
                 r.result.empty() ? ZavokInteractiveWidgets::sectionChartUnavailableText()
                                  : r.result,
                 g.plot.x, g.verdictY);
        dc.SetTextForeground(*wxBLACK);
        return false;
    }
    drawLayerColumns(dc, g, r, texts);
    return true;
}

/// A line of text under the plot, broken into as many lines as the plot's width needs;
/// returns the top of its last line.
int drawTextLines(wxDC& dc, ChartTexts& texts, const SectionChartGeometry& g,
                  const std::wstring& text, int y)
{
    const std::vector<std::wstring> lines = wrapped(dc, text, std::max(1, g.plot.width));
    for (std::size_t k = 0; k < lines.size(); ++k)
    {
        if (k > 0)
            y += lineStep(dc, g.unit);
        drawText(dc, texts, lines[k], g.plot.x, y);
    }
    return y;
}

/// Steps shared by both Glaser charts; returns the y of the text line under the plot.
/// `balanceNote` follows the amount of the balance line.
int drawGlaserPlot(wxDC& dc, ChartTexts& texts, const SectionChartGeometry& g,
                   const SectionElementResultsInput& r, double totalCondensation,
                   const std::wstring& unit, const Units& units, const std::wstring& balanceNote)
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
        // A verdict wider than the picture goes on over more lines rather than being cut.
        textY = drawTextLines(dc, texts, g, r.result, textY);
    }
    dc.SetTextForeground(*wxBLACK);
    if (totalCondensation > 0.0)
    {
        textY += lineStep(dc, l);
        textY = drawTextLines(dc, texts, g,
                              ky::translate("Condensation balance:") +
                                  format(L" %.1f ", shown(units, totalCondensation, unit)) +
                                  unitLabel(units, unit) + balanceNote,
                              textY);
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
    // The condensing segments last, so that the next green one does not cover them.
    for (bool condensing : {false, true})
        for (std::size_t i = 1; i < g.partial.size(); ++i)
        {
            const auto& a = g.partial[i - 1];
            const auto& b = g.partial[i];
            if (b.condensing == condensing)
                drawShadowedSegment(dc, condensing ? blue : green, condensing ? blue : shadow, a.x,
                                    a.y, b.x, b.y);
        }
    drawAxes(dc, g);
    return textY;
}

void drawSimulationGlaserChart(wxDC& dc, ChartTexts& texts, const wxRect& rect,
                               const boost::shared_ptr<SectionElementResultsInput>& record,
                               const Units& units, const SectionChartGeometry& g)
{
    const auto r = queryResultsInput<SectionElementResultsInputGlaserSimulation>(record);
    {
        DcState state(dc);
        if (!drawBandAndVerdict(dc, texts, g, *r))
            return;
        // The field's state stands for a month of 30 days.
        drawGlaserPlot(dc, texts, g, *r, r->total_condensation, r->condensation_unit, units,
                       L" " + ky::translate("per 30 days"));
    }
    const int l = g.unit;
    const int b = lineStep(dc, l);
    drawLegendLine(dc, texts, rect, l, rect.y, wxColour(255, 0, 0),
                   ky::translate("Saturation vapour pressure"));
    drawLegendLine(dc, texts, rect, l, rect.y + b, wxColour(0, 255, 0),
                   ky::translate("Internal-external partial vapour pressure"));
    // The condensation line is listed only when the curve shows some.
    if (ZavokInteractiveWidgets::sectionChartDrawsCondensation(g) &&
        r->result_type != "invalid_input")
        drawLegendLine(
            dc, texts, rect, l, rect.y + 2 * b, wxColour(0, 0, 255),
            ky::translate("Internal-external partial vapour pressure with condensation"));
}

std::wstring amountLabel(const Units& units, const std::wstring& unit, double a, double b)
{
    const double ca = shown(units, a, unit);
    const double cb = shown(units, b, unit);
    return (ca == cb ? format(L"%.1f ", ca) : format2(L"%.1f (%.1f) ", ca, cb)) +
           unitLabel(units, unit);
}

void drawMonthlyGlaserChart(wxDC& dc, ChartTexts& texts, const wxRect& rect,
                            const boost::shared_ptr<SectionElementResultsInput>& record,
                            const Units& units, int labelKind, const SectionChartGeometry& g)
{
    const auto r = queryResultsInput<SectionElementResultsInputGlaser13788>(record);
    const std::wstring& unit = r->condensation_unit;
    int textY = 0;
    const int l = g.unit;
    {
        DcState state(dc);
        if (!drawBandAndVerdict(dc, texts, g, *r))
            return;
        textY =
            drawGlaserPlot(dc, texts, g, *r, r->total_condensation, unit, units, std::wstring());
    }
    const int m = g.month;
    const int n = g.layers;

    // The legend and the title first, so that no value label is put over them.
    const int b = lineStep(dc, l);
    drawLegendLine(dc, texts, rect, l, rect.y + l / 3, wxColour(255, 0, 0),
                   ky::translate("Saturation vapour pressure"));
    drawLegendLine(dc, texts, rect, l, rect.y + l / 3 + b, wxColour(0, 255, 0),
                   ky::translate("Internal-external partial vapour pressure"));

    const std::wstring title =
        monthName(m) + format(L" (%.1f ", shown(units, r->per_month_humidity_content[m], unit)) +
        unitLabel(units, unit) + L")";
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(title, &w, &h);
    drawText(dc, texts, title, g.plot.x + (g.plot.width - w) / 2,
             std::max(rect.y + 3 * l, rect.y + l / 3 + 2 * b));

    if (r->maximum_condensation > 0.0)
    {
        textY += b;
        std::wstring line = ky::translate("Condensation max:") +
                            format(L" %.1f ", shown(units, r->maximum_condensation, unit)) +
                            unitLabel(units, unit);
        // A worst month outside the year names no month.
        if (r->worst_month >= 0 && r->worst_month <= 11)
            line += L" (" + monthName(r->worst_month) + L")";
        drawTextLines(dc, texts, g, line, textY);
    }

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
        drawLabel(dc, texts, labels, g.plot, text, g.labelX[i], y);
    }
}

void drawSampleProfileChart(wxDC& dc, ChartTexts& texts, const wxRect& rect,
                            const boost::shared_ptr<SectionElementResultsInput>& record,
                            const Units& units, const SectionChartGeometry& g)
{
    const auto r = queryResultsInput<SectionElementResultsInputSample>(record);
    DcState state(dc);
    if (!drawBandAndVerdict(dc, texts, g, *r))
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
            drawLabel(dc, texts, labels, g.plot, text(samples.front()), g.profileEdges[k].x,
                      points.front().y);
        first = false;
        drawLabel(dc, texts, labels, g.plot, text(samples.back()), g.profileEdges[k].y,
                  points.back().y);
    }
    drawLegendLine(dc, texts, rect, g.unit, rect.y, wxColour(255, 0, 0), legend);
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
    drawSectionResults(dc, rect, record, units, widthKind, labelKind, month, nullptr);
}

void drawSectionResults(wxDC& dc, const wxRect& rect,
                        const boost::shared_ptr<SectionElementResultsInput>& record,
                        const Units& units, int widthKind, int labelKind, int month,
                        std::vector<ZavokInteractiveWidgets::SectionChartText>* drawnTexts)
{
    ChartTexts texts;
    texts.out = drawnTexts;
    const int l = fontUnit(dc);
    const PlotRect area{rect.x, rect.y, rect.width, rect.height};
    const SectionChartGeometry g =
        ZavokInteractiveWidgets::computeSectionChart(record, area, l, widthKind, labelKind, month);
    switch (g.kind)
    {
    case SectionChartKind::monthlyGlaser:
        drawMonthlyGlaserChart(dc, texts, rect, record, units, labelKind, g);
        break;
    case SectionChartKind::simulationGlaser:
        drawSimulationGlaserChart(dc, texts, rect, record, units, g);
        break;
    case SectionChartKind::sampleProfile:
        drawSampleProfileChart(dc, texts, rect, record, units, g);
        break;
    case SectionChartKind::none:
        break;
    }
}
