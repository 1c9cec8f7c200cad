#include "reports/PlotControl.h"

#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "reports/DynamicLagResultsDlg.h"
#include "reports/PlotChart.h"
#include "reports/SectionLinesResultsDlg.h"
#include "widgets/ResultDescriptorGUI.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>

namespace ZavokInteractiveWidgets
{

PlotDescriptorGUIControl::PlotDescriptorGUIControl(wxWindow* parent, wxWindowID id,
                                                   const wxPoint& position, const wxSize& size,
                                                   long style, const wxString& name)
{
    // The window paints all of its client area; nothing erases it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, position, size, style, name);
    Bind(wxEVT_PAINT, &PlotDescriptorGUIControl::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &PlotDescriptorGUIControl::onLeftDown, this);
    Bind(wxEVT_MOTION, &PlotDescriptorGUIControl::onMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &PlotDescriptorGUIControl::onLeaveWindow, this);
}

PlotDescriptorGUIControl::~PlotDescriptorGUIControl()
{
    Unbind(wxEVT_PAINT, &PlotDescriptorGUIControl::onPaint, this);
    Unbind(wxEVT_LEFT_DOWN, &PlotDescriptorGUIControl::onLeftDown, this);
    Unbind(wxEVT_MOTION, &PlotDescriptorGUIControl::onMotion, this);
    Unbind(wxEVT_LEAVE_WINDOW, &PlotDescriptorGUIControl::onLeaveWindow, this);
}

void PlotDescriptorGUIControl::setInput(const PlotInputPtr& newInput)
{
    input = newInput;
    readoutValues.clear();
    readoutPositions.clear();
}

void PlotDescriptorGUIControl::expandSymbol(const wxRect& r, int& cx, int& cy, int& arm)
{
    arm = std::max(3, std::min(r.width, r.height) / 30);
    cx = r.x + r.width - (arm / 2) * 3 - 1;
    cy = r.y + (arm / 2) * 3;
}

void PlotDescriptorGUIControl::expandZone(const wxRect& r, int& cx, int& cy, int& halfSize)
{
    halfSize = std::max(3, std::min(r.width, r.height) / 20);
    cx = r.x + r.width - (halfSize / 2) * 3 - 1;
    cy = r.y + (halfSize / 2) * 3;
}

void PlotDescriptorGUIControl::onPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    const wxRect client(wxPoint(0, 0), GetClientSize());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(client);
    const wxFont previousFont = dc.GetFont();

    PlotLayoutPtr layout(new PlotDescriptorGUIControlPrecomputation);
    if (input)
        drawPlot(dc, client, input, unitsManager, layout);
    plotArea = layout->plotArea;
    offsetX = layout->offsetX;
    offsetY = layout->offsetY;
    scaleX = layout->scaleX;
    scaleY = layout->scaleY;

    if (input)
    {
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetTextForeground(*wxBLACK);
        const int lift = (input->fontHeight / 2) * 3;
        for (std::size_t i = 0; i < readoutValues.size() && i < readoutPositions.size(); ++i)
        {
            const int x = static_cast<int>(readoutPositions[i].first);
            const int y = static_cast<int>(readoutPositions[i].second);
            dc.DrawRectangle(x - 1, y - 1, 2, 2);
            dc.DrawText(
                wxString(plotReadoutText(readoutValues[i].second, input->unit, unitsManager.get())),
                x, y - lift);
        }
    }

    if (expandable)
    {
        int cx = 0, cy = 0, H = 0;
        expandSymbol(client, cx, cy, H);
        dc.SetPen(*wxBLACK_PEN);
        const int t = H / 3;
        dc.DrawLine(cx - t, cy, cx - H, cy);
        dc.DrawLine(cx + t, cy, cx + H, cy);
        dc.DrawLine(cx, cy - t, cx, cy - H);
        dc.DrawLine(cx, cy + t, cx, cy + H);
        dc.DrawLine(cx - H, cy, cx - H + t, cy - t);
        dc.DrawLine(cx - H, cy, cx - H + t, cy + t);
        dc.DrawLine(cx + H, cy, cx + H - t, cy - t);
        dc.DrawLine(cx + H, cy, cx + H - t, cy + t);
        dc.DrawLine(cx, cy - H, cx - t, cy - H + t);
        dc.DrawLine(cx, cy - H, cx + t, cy - H + t);
        dc.DrawLine(cx, cy + H, cx - t, cy + H - t);
        dc.DrawLine(cx, cy + H, cx + t, cy + H - t);
    }
    dc.SetFont(previousFont);
}

void PlotDescriptorGUIControl::onLeftDown(wxMouseEvent& event)
{
    event.Skip();
    if (!expandable)
        return;
    const wxRect client(wxPoint(0, 0), GetClientSize());
    int cx = 0, cy = 0, b = 0;
    expandZone(client, cx, cy, b);
    const wxPoint at = event.GetPosition();
    if (std::abs(at.x - cx) > b || std::abs(at.y - cy) > b)
        return;
    auto* dialog = new PlotDescriptorGUIExpandedDlg(
        this, input, unitsManager, wxID_ANY, wxString(ky::translate("Plot")), wxDefaultPosition,
        wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    dialog->ShowModal();
    dialog->Destroy();
}

void PlotDescriptorGUIControl::onMotion(wxMouseEvent& event)
{
    event.Skip();
    readoutValues.clear();
    readoutPositions.clear();
    // Nothing to read before a description and a painted layout exist.
    if (input && plotArea.width > 0 && scaleX != 0.0f)
    {
        const double pointerX = event.GetPosition().x;
        const double dataX = (pointerX - plotArea.x) / (double(plotArea.width) * scaleX) - offsetX;
        findPlotValuesAt(*input, static_cast<float>(pointerX), dataX, plotArea, offsetX, offsetY,
                         scaleX, scaleY, readoutValues, readoutPositions, false);
    }
    Refresh();
}

void PlotDescriptorGUIControl::onLeaveWindow(wxMouseEvent& event)
{
    readoutValues.clear();
    readoutPositions.clear();
    Refresh();
    event.Skip();
}

PlotDescriptorGUIExpandedDlg::PlotDescriptorGUIExpandedDlg(
    wxWindow* parent, const PlotInputPtr& input, const boost::shared_ptr<ky::UnitsManager>& units,
    wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    control =
        new PlotDescriptorGUIControl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxSIMPLE_BORDER | wxFULL_REPAINT_ON_RESIZE, "Plot control");
    control->setUnitsManager(units);
    control->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    control->SetMinSize(wxSize(500, 400));
    control->setInput(input);
    sizer->Add(control, 1, wxEXPAND | wxALL, 5);
    SetSizer(sizer);
    Layout();
    sizer->Fit(this);
}

PlotDescriptorGUIExpandedDlg::~PlotDescriptorGUIExpandedDlg() = default;

namespace
{

/// The plot editor's view of the control.
class PlotControlChart : public PlotChart
{
public:
    explicit PlotControlChart(PlotDescriptorGUIControl* control_) : control(control_) {}
    wxWindow* getWindow() override { return control.get(); }
    bool getInputSeed(int& seed) override
    {
        // Only a stamp the producer gave identifies the content.
        const PlotInputPtr input = control ? control->getInput() : PlotInputPtr();
        if (!input || !input->seedGiven)
            return false;
        seed = input->seed;
        return true;
    }
    void setInputFrom(const boost::any& description) override
    {
        if (!control)
            return;
        control->setInput(PlotDescriptorGUIControlInput::parse(&description));
        control->Refresh();
    }

private:
    wxWeakRef<PlotDescriptorGUIControl> control;
};

} // namespace

} // namespace ZavokInteractiveWidgets

namespace Termivo
{

void registerResultEditors()
{
    using namespace ZavokInteractiveWidgets;
    ResultEditorFactories factories = getResultEditorFactories();
    factories.makePlotChart =
        [](wxWindow* parent, const wxSize& size, boost::shared_ptr<ky::UnitsManager> units)
    {
        auto* control = new PlotDescriptorGUIControl(parent, wxID_ANY, wxDefaultPosition, size, 0,
                                                     "PlotDescriptorGUIControl");
        control->setUnitsManager(units);
        control->expandable = true;
        return std::unique_ptr<PlotChart>(new PlotControlChart(control));
    };
    factories.makeSectionLinesDialog =
        [](wxWindow* parent,
           boost::shared_ptr<ky::heat_conduction_2d::SectionElementResultsInput> input,
           boost::shared_ptr<ky::UnitsManager> units) -> wxDialog*
    { return new ZavokSectionLinesResultsDlg(parent, input, units); };
    factories.makeDynamicLagDialog =
        [](wxWindow* parent, boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults> results,
           boost::shared_ptr<ky::UnitsManager> units) -> wxDialog*
    { return new ZavokHC2DDynamicLagResultsDlg(parent, results, units); };
    setResultEditorFactories(factories);
}

} // namespace Termivo
