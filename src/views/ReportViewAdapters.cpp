#include "views/ReportViewAdapters.h"

#include "core/ParameterMap.h"
#include "rendering/Camera2DGUIManager.h"
#include "views/GLCanvas.h"
#include "views/ViewsGUIManager.h"

#include <wx/bitmap.h>
#include <wx/image.h>

namespace Termivo
{

namespace
{

// A picture of a result view of a project without results shows the section as drawn, not a
// blank frame; the main view keeps its own behaviour.
class SectionWithoutResult
{
public:
    explicit SectionWithoutResult(GLCanvas& canvas_) : canvas(canvas_)
    {
        canvas.sectionWithoutResult = true;
    }
    ~SectionWithoutResult() { canvas.sectionWithoutResult = false; }
    SectionWithoutResult(const SectionWithoutResult&) = delete;
    SectionWithoutResult& operator=(const SectionWithoutResult&) = delete;

private:
    GLCanvas& canvas;
};

} // namespace

void GLCanvasReportCanvas::getClientSize(int& width, int& height) const
{
    canvas.GetClientSize(&width, &height);
}

bool GLCanvasReportCanvas::makeCurrent()
{
    return canvas.makeCurrent();
}

void GLCanvasReportCanvas::setViewMode(int mode, bool resetCamera)
{
    canvas.setViewMode(mode, resetCamera);
}

void GLCanvasReportCanvas::resetCamera(bool threeD, bool fromTarget)
{
    canvas.resetCamera(threeD, fromTarget);
    // Pictures show the target camera, not a step of its way there.
    canvas.finishCameraAnimation();
}

void GLCanvasReportCanvas::zoomToExtent(bool, double enlargement)
{
    // A picture shows the whole section: the fit of the solid areas alone would cut off the
    // adiabatic strips and the frame areas that lie beyond them.
    SectionWithoutResult section(canvas);
    canvas.zoomToExtent(false, enlargement);
    canvas.finishCameraAnimation();
}

void GLCanvasReportCanvas::setViewportSize(int width, int height)
{
    canvas.getCameraManager().setViewportSize(width, height);
}

void GLCanvasReportCanvas::setRenderScale(double scale)
{
    canvas.renderScale = scale > 0 ? scale : 1.0;
}

bool GLCanvasReportCanvas::renderToImage(wxImage& image, int width, int height)
{
    if (!canvas.makeCurrent())
        return false;
    SectionWithoutResult section(canvas);
    return canvas.ZavokGLCanvas::renderToImage(image, width, height);
}

void GLCanvasReportCanvas::getMaxImageSize(int& width, int& height) const
{
    canvas.ZavokGLCanvas::getMaxImageSize(width, height);
}

bool GLCanvasReportCanvas::getColorScaleLegend(wxBitmap& legend, std::wstring& lower,
                                               std::wstring& upper)
{
    // The canvas's own legend: the ramp with the shown range's end values, and nothing in the
    // modes or states that show no result.
    return canvas.getColorScaleLegend(legend, lower, upper) && legend.IsOk();
}

void ViewsManagerReportViews::pushView()
{
    manager->pushView();
}

void ViewsManagerReportViews::popView(bool immediate, bool keepLayout)
{
    manager->popView(immediate, keepLayout);
}

void ViewsManagerReportViews::setPlainBackground()
{
    manager->setPlainBackground();
}

void ViewsManagerReportViews::restoreRenderingSettings()
{
    manager->restoreRenderingSettings();
}

void ViewsManagerReportViews::setDynamicStep(int step)
{
    manager->setDynamicStep(step);
}

void ViewsManagerReportViews::applyViewAt(int index, bool immediate, bool keepLayout)
{
    manager->applyViewAt(index, immediate, keepLayout);
}

std::vector<std::wstring> ViewsManagerReportViews::getViewNames() const
{
    std::vector<std::wstring> names;
    for (const View& view : manager->getViews())
    {
        std::wstring name;
        ky::getWStringParameter("name", view.parameters, name);
        names.push_back(name);
    }
    return names;
}

} // namespace Termivo
