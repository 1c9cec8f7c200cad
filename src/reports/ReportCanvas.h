#pragma once
// What the view tags need of the main canvas, so that they render off screen without
// knowing the canvas class. The views folder implements it over the GL canvas; tests use a
// fake. Every call runs on the GUI thread.

#include <string>

class wxBitmap;
class wxImage;

namespace Termivo
{

class ReportCanvas
{
public:
    virtual ~ReportCanvas() = default;

    /// The canvas's client size in pixels.
    virtual void getClientSize(int& width, int& height) const = 0;
    /// Makes the canvas's GL context current; false when it cannot.
    virtual bool makeCurrent() = 0;
    /// Switches the view mode (0..13); with `resetCamera` the modes that need it get their
    /// default camera.
    virtual void setViewMode(int mode, bool resetCamera) = 0;
    virtual void resetCamera(bool threeD, bool fromTarget) = 0;
    /// Fits the camera to what the current mode shows, enlarged by (enlargement - 1).
    virtual void zoomToExtent(bool flag, double enlargement) = 0;
    /// The camera's viewport size.
    virtual void setViewportSize(int width, int height) = 0;
    /// Scale of sizes given in screen pixels (line widths, window-space texts); 1 normally.
    virtual void setRenderScale(double scale) = 0;
    /// Renders the scene into `image` at width × height; false on failure (image untouched).
    virtual bool renderToImage(wxImage& image, int width, int height) = 0;
    /// The largest off-screen image size.
    virtual void getMaxImageSize(int& width, int& height) const = 0;
    /// The colour-scale legend of result modes and the texts of its two ends; false for
    /// modes without one.
    virtual bool getColorScaleLegend(wxBitmap& legend, std::wstring& lower,
                                     std::wstring& upper) = 0;
};

} // namespace Termivo
