#include "reports/ViewPicture.h"

#include "reports/ReportCanvas.h"
#include "reports/ReportImage.h"
#include "reports/ReportPrinting.h"
#include "reports/ReportViews.h"
#include "reports/RichTextInsertion.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/richtext/richtextctrl.h>

#include <algorithm>

namespace Termivo
{
namespace
{

// Puts the canvas and the views back on every path out of a render, in the order the
// state was changed: render scale, rendering settings, pushed view, viewport size.
class CanvasStateGuard
{
public:
    CanvasStateGuard(ReportCanvas& canvas_, ReportViews* views_) : canvas(canvas_), views(views_)
    {
        canvas.getClientSize(clientWidth, clientHeight);
        if (views)
        {
            views->pushView();
            views->setPlainBackground();
        }
    }
    ~CanvasStateGuard()
    {
        if (scaled)
            canvas.setRenderScale(1.0);
        if (views)
        {
            views->restoreRenderingSettings();
            views->popView(true, false);
        }
        canvas.setViewportSize(clientWidth, clientHeight);
    }
    CanvasStateGuard(const CanvasStateGuard&) = delete;
    CanvasStateGuard& operator=(const CanvasStateGuard&) = delete;

    bool scaled = false;

private:
    ReportCanvas& canvas;
    ReportViews* views;
    int clientWidth = 0;
    int clientHeight = 0;
};

// The pictures are stored in the report as PNG; without the handler the control would drop
// them and log an error.
void ensurePngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

} // namespace

void frameImage(wxImage& image, int thickness)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    if (thickness <= 0 || w <= 0 || h <= 0)
        return;
    unsigned char* data = image.GetData();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (x >= thickness && y >= thickness && x < w - thickness && y < h - thickness)
            {
                // Jump over the inside of the row.
                x = std::max(x, w - thickness - 1);
                continue;
            }
            unsigned char* p = data + 3 * (static_cast<std::size_t>(y) * w + x);
            p[0] = p[1] = p[2] = 50;
        }
}

void insertViewPicture(wxRichTextCtrl& ctrl, const ReportTagArguments& arguments,
                       ReportCanvas* canvas, ReportViews* views,
                       const std::function<void(const ViewTagSettings&)>& setUp, bool zoomAlways)
{
    RichTextInsertion insertion(ctrl, false, true);
    if (!canvas)
    {
        insertion.writeStyled(L"-");
        return;
    }
    int maxWidth = 0, maxHeight = 0;
    canvas->getMaxImageSize(maxWidth, maxHeight);
    const ViewTagSettings settings = readViewTagSettings(arguments, maxWidth, maxHeight);
    // The asked size is clamped to the maximum above; the rendered one, f times larger,
    // must fit as well.
    int factor = settings.superSampling, width = settings.width, height = settings.height;
    fitRenderSize(factor, width, height, maxWidth, maxHeight);

    wxImage image;
    bool rendered = false;
    bool hasLegend = false;
    wxBitmap legend;
    std::wstring lower, upper;
    {
        CanvasStateGuard guard(*canvas, views);
        setUp(settings);
        canvas->setViewportSize(factor * width, factor * height);
        if (zoomAlways || settings.zoomToExtent)
            canvas->zoomToExtent(true, 1.05);
        canvas->setRenderScale(factor);
        guard.scaled = true;
        rendered = canvas->renderToImage(image, factor * width, factor * height) && image.IsOk();
        if (rendered && settings.gradient)
            hasLegend = canvas->getColorScaleLegend(legend, lower, upper) && legend.IsOk();
    }
    if (!rendered)
    {
        insertion.writeStyled(L"-");
        return;
    }
    frameImage(image, settings.border * factor);
    ensurePngHandler();

    // The picture shows at the asked size through the image object's own box size, which
    // the control uses on screen and in print.
    wxRichTextAttr imageAttr;
    if (factor > 1)
    {
        imageAttr.GetTextBoxAttr().GetWidth().SetValue(width, wxTEXT_ATTR_UNITS_PIXELS);
        imageAttr.GetTextBoxAttr().GetHeight().SetValue(height, wxTEXT_ATTR_UNITS_PIXELS);
    }
    ctrl.SetInsertionPoint(insertion.position);
    ctrl.WriteImage(image, wxBITMAP_TYPE_PNG, imageAttr);
    useReportImageAt(ctrl, insertion.position);
    if (hasLegend)
        if (wxRichTextParagraphLayoutBox* box = ctrl.GetFocusObject())
            markPictureWithLegend(box->GetLeafObjectAtPosition(insertion.position));
    insertion.position += 1;
    ctrl.SetInsertionPoint(insertion.position);
    if (hasLegend)
    {
        insertion.writeStyled(L"\n\n" + lower + L" ");
        ctrl.SetInsertionPoint(insertion.position);
        ctrl.WriteImage(legend.ConvertToImage(), wxBITMAP_TYPE_PNG);
        useReportImageAt(ctrl, insertion.position);
        insertion.position += 1;
        insertion.writeStyled(L" " + upper);
    }
    ctrl.SetInsertionPoint(insertion.position);
}

} // namespace Termivo
