#include "reports/PlotReportTag.h"

#include "reports/PlotChart.h"
#include "reports/RichTextInsertion.h"
#include "reports/ViewPicture.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>

namespace Termivo
{

PlotReportTag::PlotReportTag(const std::wstring& parentPath,
                             const boost::shared_ptr<ky::UnitsManager>& units,
                             const boost::any& value_, const parameter_map_t& descriptor_)
    : ReportTag(parentPath, units, descriptor_), value(value_)
{
    std::wstring key;
    ky::getWStringParameter("__tag__", descriptor, key);
    appendKey(key);
}

PlotReportTag::~PlotReportTag() = default;

void PlotReportTag::getName(std::wstring& name) const
{
    ky::getWStringParameter("name", descriptor, name);
}

void PlotReportTag::getLabelSize(const ReportTagArguments& arguments, const LabelFont&, int& width,
                                 int& height)
{
    width = kDefaultWidth;
    height = kDefaultHeight;
    for (const auto& argument : arguments)
    {
        // Arguments come from documents: a value that is not an integer keeps the size.
        if (argument.first != L"width" && argument.first != L"height")
            continue;
        const std::optional<int> number = parseDecimalInt(argument.second);
        if (!number)
            continue;
        (argument.first == L"width" ? width : height) = *number;
    }
    width = clampInt(width, kMinSize, kMaxSize);
    height = clampInt(height, kMinSize, kMaxSize);
}

void PlotReportTag::insertIntoReport(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments)
{
    RichTextInsertion insertion(ctrl, false, true);
    int width = 0, height = 0;
    getLabelSize(arguments, LabelFont(), width, height);
    ctrl.SetInsertionPoint(insertion.position);
    insertPlotImage(ctrl, insertion.style, value, unitsManager, width, height);
    ctrl.SetInsertionPoint(insertion.position + 1);
}

void PlotReportTag::drawInLabel(const ReportTagArguments& arguments, double currentTime, int x,
                                int y, const LabelFont& font, double scale)
{
    int width = 0, height = 0;
    getLabelSize(arguments, font, width, height);
    int seed = 0;
    const parameter_map_t* map = boost::any_cast<parameter_map_t>(&value);
    const bool unchanged = map && getParameterInt("__seed__", *map, seed) && cachedInput &&
                           cachedInput->seedGiven && cachedInput->seed == seed;
    if (!unchanged)
    {
        cachedInput = ZavokInteractiveWidgets::PlotDescriptorGUIControlInput::parse(&value);
        cachedLayout.reset(new ZavokInteractiveWidgets::PlotDescriptorGUIControlPrecomputation);
    }
    // Without the label font there is no GL context to draw in either.
    if (!font)
        return;
    const ZavokInteractiveWidgets::PlotRect rect{x, y, width, height};
    // The layout is in label coordinates: a moved or resized label needs a new one.
    const ZavokInteractiveWidgets::PlotRect& laid = cachedLayout->chartRect;
    if (cachedLayout->complete &&
        (laid.x != x || laid.y != y || laid.width != width || laid.height != height))
        cachedLayout.reset(new ZavokInteractiveWidgets::PlotDescriptorGUIControlPrecomputation);
    if (!cachedLayout->complete && scale == 1.0)
    {
        // Computed into a fresh object, so that the cache never holds a partial layout.
        ZavokInteractiveWidgets::PlotLayoutPtr computed(
            new ZavokInteractiveWidgets::PlotDescriptorGUIControlPrecomputation);
        ZavokInteractiveWidgets::computePlotLayout(
            *cachedInput, unitsManager.get(), rect,
            ZavokInteractiveWidgets::measureTextGL(font, 1.0), true, *computed, 1.0);
        cachedLayout = computed;
    }
    // The cursor goes to the current time in the chart's own x (its time unit and origin).
    ZavokInteractiveWidgets::drawPlotGL(rect, cachedInput, unitsManager, font,
                                        cachedInput->timeToX(currentTime), cachedLayout, scale);
}

wxImage renderPlotImage(const wxFont& font, const boost::any& value,
                        const boost::shared_ptr<ky::UnitsManager>& units, int width, int height)
{
    wxBitmap bitmap(width, height, wxBITMAP_SCREEN_DEPTH);
    {
        wxMemoryDC dc(bitmap);
        if (font.IsOk())
            dc.SetFont(font);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, width, height);
        const ZavokInteractiveWidgets::PlotInputPtr input =
            ZavokInteractiveWidgets::PlotDescriptorGUIControlInput::parse(&value);
        ZavokInteractiveWidgets::drawPlot(dc, wxRect(0, 0, width, height), input, units);
        dc.SelectObject(wxNullBitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    frameImage(image, 1);
    return image;
}

void insertPlotImage(wxRichTextCtrl& ctrl, const wxRichTextAttr& style, const boost::any& value,
                     const boost::shared_ptr<ky::UnitsManager>& units, int width, int height)
{
    const wxImage image = renderPlotImage(style.GetFont(), value, units, width, height);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    ctrl.WriteImage(image, wxBITMAP_TYPE_PNG);
}

} // namespace Termivo
