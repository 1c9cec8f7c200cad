#include "reports/SectionResultsChart.h"

#include "core/ParameterMap.h"
#include "core/UnitsManager.h"
#include "core/Vec.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"
#include "reports_core/SectionChartGeometry.h"

#include <wx/dc.h>

#include <algorithm>
#include <vector>

using namespace ky::heat_conduction_2d;
using ZavokInteractiveWidgets::PlotPixel;
using ZavokInteractiveWidgets::PlotRect;
using ZavokInteractiveWidgets::SectionChartGeometry;
using ZavokInteractiveWidgets::SectionChartKind;

namespace
{

typedef boost::shared_ptr<ky::UnitsManager> Units;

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

    const wxColour& textColour() const { return text; }

private:
    wxDC& dc;
    wxPen pen;
    wxBrush brush;
    wxColour text;
};

void drawColumns(wxDC& dc, const SectionChartGeometry& g, const SectionElementResultsInput& r)
{
    const int l = g.unit;
    const wxPen separator(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID);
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
    }
}

void drawShadowedSegment(wxDC& dc, const wxPen& pen, const wxPen& shadow, int x0, int y0, int x1,
                         int y1)
{
    dc.SetPen(shadow);
    dc.DrawLine(x0, y0 + 1, x1, y1 + 1);
    dc.SetPen(pen);
    dc.DrawLine(x0, y0, x1, y1);
}

void drawCurves(wxDC& dc, const SectionChartGeometry& g)
{
    const wxPen shadow(*wxBLACK, 1);
    const wxPen red(wxColour(255, 0, 0), 1);
    const wxPen green(wxColour(0, 255, 0), 1);
    const wxPen blue(wxColour(0, 0, 255), 1);
    if (g.kind == SectionChartKind::sampleProfile)
    {
        for (const std::vector<PlotPixel>& points : g.profile)
            for (std::size_t t = 1; t < points.size(); ++t)
                drawShadowedSegment(dc, red, shadow, points[t - 1].x, points[t - 1].y, points[t].x,
                                    points[t].y);
    }
    else
    {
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
                    drawShadowedSegment(dc, condensing ? blue : green, condensing ? blue : shadow,
                                        a.x, a.y, b.x, b.y);
            }
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(g.plot.x, g.plot.y + 3 * g.unit, g.plot.x, g.yBottom);
    dc.DrawLine(g.plot.x, g.yBottom, g.plot.x + g.plot.width - 1, g.yBottom);
}

wxColour verdictColour(const SectionChartGeometry& g, const std::string& code)
{
    if (!g.valid || code == "invalid_input" || code == "condensation")
        return wxColour(255, 0, 0);
    if (code == "no_condensation")
        return wxColour(0, 255, 0);
    if (code == "evaporated_condensation")
        return wxColour(255, 160, 0);
    return *wxBLACK;
}

} // namespace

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
    using ZavokInteractiveWidgets::SectionTextBox;
    using ZavokInteractiveWidgets::SectionTextRole;
    const int l = fontUnit(dc);
    const PlotRect area{rect.x, rect.y, rect.width, rect.height};
    const ZavokInteractiveWidgets::PlotTextMeasure measure =
        [&dc](const std::wstring& text, int& width, int& height)
    {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(text, &w, &h);
        width = w;
        height = h;
    };
    const ZavokInteractiveWidgets::SectionChartLayout layout =
        ZavokInteractiveWidgets::layoutSectionChart(record, area, l, widthKind, labelKind, month,
                                                    units, measure);
    const SectionChartGeometry& g = layout.geometry;
    if (g.kind == SectionChartKind::none)
        return;
    DcState state(dc);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(220, 220, 220)));
    // A picture too small for the margins has no band, only the verdict.
    if (g.plot.width > 0 && g.plot.height > 0)
        dc.DrawRectangle(toRect(g.plot));
    if (g.valid)
        drawColumns(dc, g, *record);
    if (g.valid && layout.curves)
        drawCurves(dc, g);
    const wxColour legendColours[] = {wxColour(255, 0, 0), wxColour(0, 255, 0),
                                      wxColour(0, 0, 255)};
    const wxPen separator(wxColour(128, 128, 128), 1, wxPENSTYLE_SOLID);
    for (const SectionTextBox& t : layout.texts)
    {
        dc.SetTextForeground(t.role != SectionTextRole::line ? state.textColour()
                             : t.index == 0                  ? verdictColour(g, record->result_type)
                             : t.index == 1                  ? *wxBLACK
                                                             : state.textColour());
        if (t.role == SectionTextRole::legend && t.marked)
        {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(legendColours[std::max(0, std::min(2, t.index))]));
            dc.DrawRectangle(t.mark.x, t.mark.y, layout.swatch, layout.swatch);
        }
        if (t.role == SectionTextRole::caption)
        {
            dc.SetPen(separator);
            dc.SetBrush(wxBrush(wxColour(128, 128, 128)));
            dc.DrawRectangle(t.mark.x, t.mark.y, 2, 2);
            dc.DrawRotatedText(t.text, t.drawAt.x, t.drawAt.y, 90.0);
        }
        else
            dc.DrawText(t.text, t.drawAt.x, t.drawAt.y);
        if (drawnTexts && !t.text.empty())
            drawnTexts->push_back({t.text, toRect(t.box), t.role == SectionTextRole::caption});
    }
}
