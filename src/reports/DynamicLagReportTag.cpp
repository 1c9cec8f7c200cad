/*
 * Writes a dynamic-lag analysis into a rich text report: an optional note, the chosen charts, then
 * the figures. Each chart is drawn into a memory bitmap, converted to a framed image and written
 * at the caret. The figures are handed to a second tag built on the spot from a parameter map. A
 * running insertion position ties these steps together, so every step that writes past it by other
 * means must bring it up to date again.
 */
#include "reports/DynamicLagReportTag.h"

#include "core/Translate.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "reports/DynamicLagChart.h"
#include "reports/ReportTagFactory.h"
#include "reports/RichTextInsertion.h"
#include "reports/ViewPicture.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextctrl.h>

namespace Termivo
{

typedef boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults> LagResultsPtr;

DynamicLagReportTag::DynamicLagReportTag(const std::wstring& parentPath,
                                         const boost::shared_ptr<ky::UnitsManager>& units,
                                         const boost::any& value_,
                                         const parameter_map_t& descriptor_)
    : ReportTag(parentPath, units, descriptor_), value(value_)
{
    std::wstring key;
    ky::getWStringParameter("__tag__", descriptor, key);
    appendKey(key);
}

DynamicLagReportTag::~DynamicLagReportTag() = default;

void DynamicLagReportTag::getName(std::wstring& name) const
{
    ky::getWStringParameter("name", descriptor, name);
}

wxImage renderDynamicLagChartImage(const wxFont& font, const LagResultsPtr& results,
                                   const boost::shared_ptr<ky::UnitsManager>& units,
                                   int graphIndex, int width, int height)
{
    wxBitmap bitmap(width, height, wxBITMAP_SCREEN_DEPTH);
    {
        wxMemoryDC dc(bitmap);
        if (font.IsOk())
            dc.SetFont(font);
        // A new bitmap's pixels are undefined, so the whole area is painted before the chart is
        // drawn.
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, width, height);
        ZavokInteractiveWidgets::drawDynamicLagChart(dc, wxRect(0, 0, width, height), results,
                                                     units, graphIndex);
        // The bitmap is released from the context before ConvertToImage reads it, since a bitmap
        // still selected may not be up to date.
        dc.SelectObject(wxNullBitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    frameImage(image, 1);
    return image;
}

void renderDynamicLagChartImage(wxRichTextCtrl& ctrl, const wxRichTextAttr& style,
                                const LagResultsPtr& results,
                                const boost::shared_ptr<ky::UnitsManager>& units, int graphIndex,
                                int width, int height)
{
    const wxImage image =
        renderDynamicLagChartImage(style.GetFont(), results, units, graphIndex, width, height);
    // Writing a PNG needs its handler. The test keeps later pictures from registering another one;
    // wxImage takes ownership of the one added.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    ctrl.WriteImage(image, wxBITMAP_TYPE_PNG, style);
}

void DynamicLagReportTag::insertIntoReport(wxRichTextCtrl& ctrl,
                                           const ReportTagArguments& arguments)
{
    RichTextInsertion insertion(ctrl, false, true);
    int width = kDefaultWidth, height = kDefaultHeight;
    bool shown[4] = {true, false, false, false};
    static const wchar_t* const graphKeys[4] = {L"z11_graph", L"z12_graph", L"z21_graph",
                                                L"z22_graph"};
    // Arguments are applied in order, so the last valid one wins: width=600 followed by width=abc
    // keeps 600.
    for (const auto& argument : arguments)
    {
        if (argument.first == L"width" || argument.first == L"height")
        {
            // A value that is not an integer keeps the size.
            if (const std::optional<int> number = parseDecimalInt(argument.second))
                (argument.first == L"width" ? width : height) = *number;
        }
        // Anything but exactly "yes" hides a chart, so z11_graph=no switches off the one shown by
        // default.
        for (int i = 0; i < 4; ++i)
            if (argument.first == graphKeys[i])
                shown[i] = argument.second == L"yes";
    }
    // Clamped after all arguments are read, so the bitmap size stays within bounds: 5000 becomes
    // 2048, and 0 or a negative number becomes 32.
    width = clampInt(width, 32, 2048);
    height = clampInt(height, 32, 2048);

    // The cast succeeds only for exactly this shared pointer type; another type yields null. An
    // empty pointer inside is caught by the second test, before results is used.
    const LagResultsPtr* held = boost::any_cast<LagResultsPtr>(&value);
    if (!held || !*held)
    {
        insertion.writeStyled(L"-");
        return;
    }
    const LagResultsPtr results = *held;
    // Figures of a periodic state never reached say so before anything else.
    const std::wstring note = results->note();
    if (!note.empty())
        insertion.writeStyled(note + L"\n");
    int images = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (!shown[i])
            continue;
        // WriteImage works at the caret, so the caret is moved to the tracked position first. An
        // image occupies one position in the rich text, hence the step of 1 afterwards.
        ctrl.SetInsertionPoint(insertion.position);
        renderDynamicLagChartImage(ctrl, insertion.style, results, unitsManager, i, width, height);
        insertion.position += 1;
        ctrl.SetInsertionPoint(insertion.position);
        ++images;
    }
    // Ends the row of pictures, so the figures start on a new line; with no chart chosen no blank
    // line appears.
    if (images > 0)
        insertion.writeStyled(L"\n");

    // Describes the figures as a nested parameter map, so the factory can supply a tag that prints
    // them with the same units manager.
    parameter_map_t figuresDescriptor;
    figuresDescriptor["name"] = ky::translate("Thermal Lag Results");
    figuresDescriptor["bind"] = std::string("lag_results");
    figuresDescriptor["type"] = std::string("parameter_map");
    figuresDescriptor["parameter_map"] = ky::heat_conduction_2d::dynamicLagResultDescriptor();
    parameter_map_t figures;
    results->toParameterMap(figures);
    ReportTagPtr figuresTag;
    createReportTag(L"", unitsManager, boost::any(figures), figuresDescriptor, figuresTag);
    ctrl.SetInsertionPoint(insertion.position);
    figuresTag->insertIntoReport(ctrl, arguments);
    // The nested tag moved the caret by an amount unknown here, so the position is read back
    // before the closing line break is written.
    insertion.syncFromCaret();
    insertion.writeStyled(L"\n");
}

} // namespace Termivo
