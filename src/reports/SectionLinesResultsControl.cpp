#include "reports/SectionLinesResultsControl.h"

#include "core/UnitsManager.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"
#include "reports/SectionResultsChart.h"

#include <wx/dcbuffer.h>

namespace ZavokInteractiveWidgets
{

ZavokSectionLinesResultsControl::ZavokSectionLinesResultsControl(wxWindow* parent, wxWindowID id,
                                                                 const wxPoint& position,
                                                                 const wxSize& size, long style,
                                                                 const wxString& name)
    : wxWindow(parent, id, position, size, style, name)
{
    // The buffered paint covers the whole client area.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &ZavokSectionLinesResultsControl::OnPaint, this);
}

ZavokSectionLinesResultsControl::~ZavokSectionLinesResultsControl()
{
    Unbind(wxEVT_PAINT, &ZavokSectionLinesResultsControl::OnPaint, this);
}

void ZavokSectionLinesResultsControl::setInput(
    const boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput>& r)
{
    record = r;
    using ky::heat_conduction_2d::SectionElementResultsInputGlaser13788;
    if (const auto monthly =
            ky::heat_conduction_2d::queryResultsInput<SectionElementResultsInputGlaser13788>(r))
    {
        // Kinds from a damaged file fall back to the first ones, which the chart would draw.
        widthKind = monthly->width_type >= 0 && monthly->width_type <= 2 ? monthly->width_type : 0;
        Refresh();
        labelKind = monthly->label_type >= 0 && monthly->label_type <= 5 ? monthly->label_type : 0;
        Refresh();
    }
}

void ZavokSectionLinesResultsControl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}

void ZavokSectionLinesResultsControl::render(wxDC& dc, std::vector<SectionChartText>* texts)
{
    wxRect client(wxPoint(0, 0), GetClientSize());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(client);
    const wxFont kept = dc.GetFont();
    dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false));
    if (record)
        drawSectionResults(dc, wxRect(client).Deflate(10), record, unitsManager, widthKind,
                           labelKind, month, texts);
    dc.SetFont(kept);
}

} // namespace ZavokInteractiveWidgets
