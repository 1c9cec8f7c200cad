#include "views/ReportViewAdapters.h"

#include "core/ParameterMap.h"
#include "rendering/Camera2DGUIManager.h"
#include "views/GLCanvas.h"
#include "views/ViewsGUIManager.h"

#include <wx/bitmap.h>
#include <wx/image.h>

namespace Termivo
{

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

void GLCanvasReportCanvas::zoomToExtent(bool flag, double enlargement)
{
    canvas.zoomToExtent(flag, enlargement);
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
    return canvas.ZavokGLCanvas::renderToImage(image, width, height);
}

void GLCanvasReportCanvas::getMaxImageSize(int& width, int& height) const
{
    canvas.ZavokGLCanvas::getMaxImageSize(width, height);
}

bool GLCanvasReportCanvas::getColorScaleLegend(wxBitmap& legend, std::wstring& lower,
                                               std::wstring& upper)
{
    int index = -1;
    switch (canvas.getViewMode())
    {
    case GLCanvas::Temperature:
    case GLCanvas::Isotherms:
    case GLCanvas::AreasAndIsotherms:
        index = 0;
        break;
    case GLCanvas::FlowRate:
        index = 1;
        break;
    default:
        return false;
    }
    wxImageList& images = canvas.getColorScaleImages();
    if (index >= images.GetImageCount())
        return false;
    legend = images.GetBitmap(index);
    lower.clear();
    upper.clear();
    return legend.IsOk();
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
