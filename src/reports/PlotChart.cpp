/*
 * Draws a plot in two ways: through a wxDC, and through immediate-mode OpenGL with a texture font.
 * Both take their pixel positions from computePlotLayout, which is given a text-measuring function
 * suited to the target, so most of the work here is turning a finished layout into drawing calls.
 * The two differ in their y axis: it grows downward for the DC and upward for OpenGL, so the
 * plot's lower edge is P.y + P.height in one and P.y in the other. Only the OpenGL path draws a
 * cursor line with its readouts.
 */
#include "reports/PlotChart.h"

#include "core/UnitsManager.h"
#include "rendering/OGLText.h"

#include <GL/glew.h>

#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>
#include <cmath>

namespace ZavokInteractiveWidgets
{
namespace
{

wxColour deviceColour(const PlotColor& c)
{
    return wxColour(plotColorByte(c.r), plotColorByte(c.g), plotColorByte(c.b), 255);
}

// The last pixel belonging to the area is x + width - 1: an area at 50 with width 200 covers 50 to
// 249.
bool insideX(int x, const PlotRect& P)
{
    return P.x <= x && x <= P.x + P.width - 1;
}

bool insideY(int y, const PlotRect& P)
{
    return P.y <= y && y <= P.y + P.height - 1;
}

/// Every shown tick label and unit label of the axes.
template <class Draw>
void forEachAxisLabel(const PlotDescriptorGUIControlPrecomputation& layout, Draw draw)
{
    // Shared by both drawing paths, so they show the same set of labels.
    for (const auto* ticks : {&layout.xTicks, &layout.yTicks})
        for (const PlotTick& tick : *ticks)
            if (tick.shown)
                draw(tick);
    for (const PlotTick* unit : {&layout.xUnit, &layout.yUnit})
        if (unit->shown)
            draw(*unit);
}

} // namespace

// Rounds to the nearest byte and wraps values outside 0..1 instead of clamping them: 1.0 gives
// 255, 1.5 gives 383 - 256 = 127, and -0.5 gives -127 + 256 = 129.
unsigned char plotColorByte(float component)
{
    double v = std::floor(double(component) * 255.0 + 0.5);
    // Has to come before fmod and the cast: fmod of an infinity is NaN, and converting NaN to an
    // integer is undefined.
    if (!std::isfinite(v))
        return 0;
    v = std::fmod(v, 256.0);
    // fmod keeps the sign of its first argument, so a negative remainder is moved up into 0..255.
    if (v < 0)
        v += 256.0;
    return static_cast<unsigned char>(v);
}

// The returned function keeps a plain pointer to the DC, so it must not outlive it. It measures
// with whatever font is selected when it is called.
PlotTextMeasure measureTextDC(wxDC& dc)
{
    wxDC* target = &dc;
    return [target](const std::wstring& text, int& width, int& height)
    {
        wxCoord w = 0, h = 0;
        target->GetTextExtent(wxString(text), &w, &h);
        width = w;
        height = h;
    };
}

// Holds the font by shared pointer, so the function may outlive the caller's copy. Without a font
// all texts measure 0 by 0. Scaled sizes are truncated: 10.5 at scale 1.5 is 15.75 and gives 15.
PlotTextMeasure measureTextGL(const boost::shared_ptr<ky::rendering::OGLText<wchar_t>>& font,
                              double scale)
{
    return [font, scale](const std::wstring& text, int& width, int& height)
    {
        width = height = 0;
        if (!font)
            return;
        float w = 0.0f, h = 0.0f;
        font->getTextExtent(text, w, h);
        width = static_cast<int>(w * scale);
        height = static_cast<int>(h * scale);
    };
}

void drawPlot(wxDC& dc, const wxRect& rect, const PlotInputPtr& input,
              const boost::shared_ptr<ky::UnitsManager>& units, const PlotLayoutPtr& layoutOut)
{
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(rect);
    if (!input)
        return;
    const int F = input->fontHeight;
    // Must be selected before the layout is computed, since measureTextDC uses the DC's current
    // font.
    dc.SetFont(wxFont(wxFontInfo(F).Family(wxFONTFAMILY_SWISS).FaceName("DejaVu Sans")));

    PlotDescriptorGUIControlPrecomputation layout;
    computePlotLayout(*input, units.get(), PlotRect{rect.x, rect.y, rect.width, rect.height},
                      measureTextDC(dc), false, layout, 1.0);
    // Copied before the data check, so the caller receives the layout of a plot without data too.
    if (layoutOut)
        *layoutOut = layout;
    const PlotRect& C = layout.chartRect;
    const PlotRect& P = layout.plotArea;

    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(C.x, C.y, C.width, C.height);
    dc.SetTextForeground(*wxBLACK);
    for (const PlotTick& line : layout.titleLines)
        dc.DrawText(wxString(line.text), line.labelAt.x, line.labelAt.y);

    if (layout.hasData)
    {
        // Keeps lines and curves from running out of the plot, with 2 pixels to spare at the
        // edges. The region has to be removed again before the ticks and their labels, which lie
        // outside it.
        dc.SetClippingRegion(P.x - 2, P.y - 2, P.width + 4, P.height + 4);
        for (std::size_t i = 0; i < input->axisLegends.size(); ++i)
        {
            const wxColour colour = deviceColour(input->axisLegends[i].color);
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
            dc.SetTextForeground(colour);
            // Line ends are stored in pairs: legend i owns entries 2i and 2i + 1, so legend 1 uses
            // 2 and 3.
            const PlotPixel& a = layout.axisLineEnds[2 * i];
            const PlotPixel& b = layout.axisLineEnds[2 * i + 1];
            if (input->axisLegends[i].axis == 0 || input->axisLegends[i].axis == 1)
                dc.DrawLine(a.x, a.y, b.x, b.y);
            if (layout.axisLabelShown[i])
                dc.DrawText(wxString(input->axisLegends[i].text), a.x,
                            layout.axisLabelCoordinate[i]);
        }
        dc.SetTextForeground(*wxBLACK);
        dc.SetPen(*wxBLACK_PEN);
        // The lines through zero are drawn only where zero falls inside the visible range.
        const int y0 = plotMapY(0.0, P, layout.offsetY, layout.scaleY, false);
        if (insideY(y0, P))
            dc.DrawLine(P.x, y0, P.x + P.width - 1, y0);
        const int x0 = plotMapX(0.0, P, layout.offsetX, layout.scaleX);
        if (insideX(x0, P))
            dc.DrawLine(x0, P.y, x0, P.y + P.height - 1);

        std::vector<wxPoint> points;
        for (std::size_t c = 0; c < layout.curvePixels.size(); ++c)
        {
            const auto& pixels = layout.curvePixels[c];
            if (pixels.empty())
                continue;
            dc.SetPen(wxPen(deviceColour(input->curves[c].color), 1, wxPENSTYLE_SOLID));
            points.clear();
            for (const PlotPixel& p : pixels)
                points.emplace_back(p.x, p.y);
            // DrawLines needs at least two points, so a curve with a single one is drawn as a dot.
            if (points.size() == 1)
                dc.DrawPoint(points[0]);
            else
                dc.DrawLines(static_cast<int>(points.size()), points.data());
        }
        dc.DestroyClippingRegion();

        dc.SetPen(*wxBLACK_PEN);
        dc.SetTextForeground(*wxBLACK);
        // Ticks point outward, 4 pixels to the left of the plot and 4 below it.
        for (const PlotTick& tick : layout.yTicks)
            dc.DrawLine(P.x - 4, tick.pixel, P.x, tick.pixel);
        for (const PlotTick& tick : layout.xTicks)
            dc.DrawLine(tick.pixel, P.y + P.height, tick.pixel, P.y + P.height + 4);
        forEachAxisLabel(layout, [&](const PlotTick& label)
                         { dc.DrawText(wxString(label.text), label.labelAt.x, label.labelAt.y); });

        for (std::size_t i = 0; i < input->values.size(); ++i)
        {
            const wxColour colour = deviceColour(input->values[i].color);
            dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
            dc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
            const PlotPixel& p = layout.markerPixels[i];
            dc.DrawRectangle(p.x - 1, p.y - 1, 2, 2);
            if (layout.markerLabelShown[i])
                dc.DrawText(wxString(layout.markerLabelTexts[i]), p.x, p.y);
        }
    }

    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    const PlotRect& L = layout.legendBand;
    // The row step uses integer halves, so font heights 12 and 13 both give 18. With 12, the first
    // box starts 18 below the top of the band and its text 4 higher, at 14; both then advance by
    // 18 and stay aligned.
    int y = L.y + (F / 2) * 3;
    int textY = y - F / 3;
    for (const auto& legend : input->legends)
    {
        if (y > C.y + C.height)
            break; // the rest lies below the chart
        dc.SetBrush(wxBrush(deviceColour(legend.color), wxBRUSHSTYLE_SOLID));
        dc.DrawRectangle(L.x + F, y, F, F);
        dc.DrawText(wxString(legend.text), L.x + 3 * F, textY);
        y += (F / 2) * 3;
        textY += (F / 2) * 3;
    }
    dc.SetBrush(wxNullBrush);
}

// Needs a current OpenGL context whose projection maps units to pixels, as the vertices are the
// layout's integer pixel positions. `given` may be empty.
void drawPlotGL(const PlotRect& rect, const PlotInputPtr& input,
                const boost::shared_ptr<ky::UnitsManager>& units,
                const boost::shared_ptr<ky::rendering::OGLText<wchar_t>>& font,
                double cursorPosition, const PlotLayoutPtr& given, double scale)
{
    if (!input)
        return;
    // Written as a negation so that NaN is caught along with zero and negative values; infinity
    // needs the second test.
    if (!(scale > 0.0) || !std::isfinite(scale))
        scale = 1.0;
    const int f = static_cast<int>(input->fontHeight * scale);
    const int row = (f / 2) * 3;
    const PlotTextMeasure measure = measureTextGL(font, scale);

    PlotDescriptorGUIControlPrecomputation fresh;
    // A given layout holds positions for scale 1, so any other scale, or an incomplete layout,
    // leads to a fresh computation.
    const bool reuse = given && given->complete && scale == 1.0;
    if (!reuse)
        computePlotLayout(*input, units.get(), rect, measure, true, fresh, scale);
    const PlotDescriptorGUIControlPrecomputation& layout = reuse ? *given : fresh;
    const PlotRect& C = layout.chartRect;
    const PlotRect& P = layout.plotArea;

    bool cursorShown = false;
    int cx = 0;
    if (layout.hasData)
    {
        glColor3f(0.0f, 0.0f, 0.0f);
        // Zero lines and ticks share one batch. Between glBegin and glEnd only vertex and
        // attribute calls are allowed, so state changes have to stay outside.
        glBegin(GL_LINES);
        const int y0 = plotMapY(0.0, P, layout.offsetY, layout.scaleY, true);
        if (insideY(y0, P))
        {
            glVertex2i(P.x, y0);
            glVertex2i(P.x + P.width - 1, y0);
        }
        const int x0 = plotMapX(0.0, P, layout.offsetX, layout.scaleX);
        if (insideX(x0, P))
        {
            glVertex2i(x0, P.y);
            glVertex2i(x0, P.y + P.height - 1);
        }
        for (const PlotTick& tick : layout.yTicks)
        {
            glVertex2i(P.x - 4, tick.pixel);
            glVertex2i(P.x, tick.pixel);
        }
        for (const PlotTick& tick : layout.xTicks)
        {
            glVertex2i(tick.pixel, P.y - 4);
            glVertex2i(tick.pixel, P.y);
        }
        glEnd();

        glEnableClientState(GL_VERTEX_ARRAY);
        if (!layout.axisLineEnds.empty())
        {
            glEnableClientState(GL_COLOR_ARRAY);
            // The arrays are read straight from the layout's vectors, which must stay unchanged
            // until the draw call returns. This relies on no array buffer being bound, as the
            // pointers would then be taken as offsets.
            glVertexPointer(2, GL_INT, sizeof(PlotPixel), layout.axisLineEnds.data());
            glColorPointer(4, GL_FLOAT, sizeof(PlotColor), layout.axisLineColors.data());
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(layout.axisLineEnds.size()));
        }
        // While the colour array is enabled it overrides glColor3f, so it has to be off before the
        // curves are drawn.
        glDisableClientState(GL_COLOR_ARRAY);
        for (std::size_t c = 0; c < layout.curvePixels.size(); ++c)
        {
            const auto& pixels = layout.curvePixels[c];
            if (pixels.empty())
                continue;
            const PlotColor& colour = input->curves[c].color;
            glColor3f(colour.r, colour.g, colour.b);
            glVertexPointer(2, GL_INT, sizeof(PlotPixel), pixels.data());
            glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(pixels.size()));
        }
        glPointSize(2.0f);
        glBegin(GL_POINTS);
        for (std::size_t i = 0; i < input->values.size(); ++i)
        {
            const PlotColor& colour = input->values[i].color;
            glColor3f(colour.r, colour.g, colour.b);
            glVertex2i(layout.markerPixels[i].x, layout.markerPixels[i].y);
        }
        glEnd();

        cx = plotMapX(cursorPosition, P, layout.offsetX, layout.scaleX);
        // The cursor shows only strictly inside the plot: with P.x = 50 and width 200, `cx` may be
        // 52 to 247. The flag and `cx` are used again for the readouts at the end.
        if (P.x + 1 < cx && cx < P.x + P.width - 2)
        {
            cursorShown = true;
            glColor3f(0.0f, 0.0f, 0.0f);
            glLineWidth(2.0f);
            glBegin(GL_LINES);
            glVertex2i(cx, P.y);
            glVertex2i(cx, P.y + P.height - 1);
            glEnd();
            // Line width is context state and would otherwise carry over to later drawing.
            glLineWidth(1.0f);
        }
    }
    glEnableClientState(GL_VERTEX_ARRAY);

    const PlotRect& L = layout.legendBand;
    if (!input->legends.empty())
    {
        // Legend boxes are drawn as large points. The size is at least 1 because OpenGL rejects
        // zero, and it has to be set before glBegin.
        glPointSize(static_cast<float>(std::max(1, f)));
        glBegin(GL_POINTS);
        // Starts one row below the band's upper edge and counts down, as y grows upward here.
        int y = L.y + L.height - row;
        for (const auto& legend : input->legends)
        {
            if (y < C.y - row)
                break; // the rest lies below the chart
            glColor3f(legend.color.r, legend.color.g, legend.color.b);
            glVertex2i(L.x + row, y);
            y -= row;
        }
        glEnd();
    }
    glPointSize(1.0f);

    // Without a usable font the shapes above remain and all texts are left out.
    if (!font || !font->texture)
        return;
    const float s = static_cast<float>(scale);
    glEnable(GL_BLEND);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, font->texture);
    // All texts go into a single batch of quads using the font texture bound above. Colours may
    // change between texts, but drawText must not make calls that are illegal inside glBegin and
    // glEnd.
    glBegin(GL_QUADS);
    glColor3f(0.0f, 0.0f, 0.0f);
    for (const PlotTick& line : layout.titleLines)
        font->drawText(line.text, float(line.labelAt.x), float(line.labelAt.y), s);
    if (layout.hasData)
    {
        for (std::size_t i = 0; i < input->axisLegends.size(); ++i)
            if (layout.axisLabelShown[i])
            {
                const PlotColor& colour = input->axisLegends[i].color;
                glColor3f(colour.r, colour.g, colour.b);
                font->drawText(input->axisLegends[i].text, float(layout.axisLineEnds[2 * i].x),
                               float(layout.axisLabelCoordinate[i]), s);
            }
        for (std::size_t i = 0; i < input->values.size(); ++i)
            if (layout.markerLabelShown[i])
            {
                const PlotColor& colour = input->values[i].color;
                glColor3f(colour.r, colour.g, colour.b);
                font->drawText(layout.markerLabelTexts[i], float(layout.markerPixels[i].x),
                               float(layout.markerPixels[i].y), s);
            }
        glColor3f(0.0f, 0.0f, 0.0f);
        forEachAxisLabel(layout,
                         [&](const PlotTick& label) {
                             font->drawText(label.text, float(label.labelAt.x),
                                            float(label.labelAt.y), s);
                         });
    }
    // Steps by the same row height as the boxes and stops at the same limit. With f = 12 the boxes
    // are centred 18, 36, ... below the top of the band, and the texts are placed at 6, 24, ...
    // below it.
    int y = L.y + L.height - f / 2;
    for (const auto& legend : input->legends)
    {
        if (y < C.y - row)
            break;
        glColor3f(legend.color.r, legend.color.g, legend.color.b);
        font->drawText(legend.text, float(L.x + 3 * f), float(y), s);
        y -= row;
    }
    if (cursorShown)
    {
        PlotReadouts values, positions;
        // Fills two parallel lists, so index i of `positions` belongs to index i of `values`.
        findPlotValuesAt(*input, float(cx), cursorPosition, P, layout.offsetX, layout.offsetY,
                         layout.scaleX, layout.scaleY, values, positions, true);
        glColor3f(0.0f, 0.0f, 0.0f);
        const int lift = (input->fontHeight / 2) * 3;
        for (std::size_t i = 0; i < values.size(); ++i)
            font->drawText(plotReadoutText(values[i].second, input->unit, units.get()),
                           positions[i].first, positions[i].second + lift, s);
    }
    glEnd();
    // Later drawing would otherwise still be textured and blended.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

} // namespace ZavokInteractiveWidgets
