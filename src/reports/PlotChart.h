#pragma once
// Drawing of a plot chart: into any device context (window, report picture) with the DC's
// point size as the unit, or with OpenGL and the bitmap font inside a view label, where a
// time cursor shows the value of every curve.

#include "reports_core/PlotLayout.h"

#include <boost/shared_ptr.hpp>

class wxDC;
class wxRect;

namespace ky
{
class UnitsManager;
namespace rendering
{
template <class CharT> class OGLText;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

/// Text extent through a device context.
PlotTextMeasure measureTextDC(wxDC& dc);
/// Text extent of the bitmap font times `scale` (truncated); 0 × 0 without a font.
PlotTextMeasure measureTextGL(const boost::shared_ptr<ky::rendering::OGLText<wchar_t>>& font,
                              double scale);

/// A colour component as a device byte: × 255, rounded half up, low 8 bits.
unsigned char plotColorByte(float component);

/// Draws the chart in `rect`; the caller's pen outlines the white background. When `layout`
/// is given, the layout used is copied into it. Changes the DC's font, pen, brush, text
/// colour and clipping.
void drawPlot(wxDC& dc, const wxRect& rect, const PlotInputPtr& input,
              const boost::shared_ptr<ky::UnitsManager>& units,
              const PlotLayoutPtr& layout = PlotLayoutPtr());

/// Draws the chart in the current GL context, in pixels with y upwards; the size of `rect`
/// is scaled, its position is not. A complete `layout` is reused at scale 1; otherwise a
/// fresh one is computed for this drawing only. Leaves blending and texturing off and the
/// vertex array on.
void drawPlotGL(const PlotRect& rect, const PlotInputPtr& input,
                const boost::shared_ptr<ky::UnitsManager>& units,
                const boost::shared_ptr<ky::rendering::OGLText<wchar_t>>& font,
                double cursorPosition, const PlotLayoutPtr& layout, double scale);

} // namespace ZavokInteractiveWidgets
