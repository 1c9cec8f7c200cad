// Annotations over the drawing: section elements (figure, name, length and U value), the
// texts of the box dimensions and the temperature points of a result.

#include "views/GLCanvas.h"

#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "editing/BoxDimensionGUIManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "project/BoxDimension.h"
#include "project/ProjectData.h"
#include "rendering/Camera2DGUIManager.h"
#include "rendering/OGLText.h"
#include "results/SimulationRenderingData.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

using ky::math::vec2;
using ky::math::vec3;
using ky::math::vec4;

namespace Termivo
{

namespace
{
typedef vec2<double> p2;

p2 operator*(double s, const p2& v)
{
    return p2(s * v.x, s * v.y);
}

/// Two opposite arrowheads around P along u: tips at P ± s u, each with two strokes of length
/// E/√2 at ±45° leaning back towards P.
void dragMark(const p2& P, const p2& u, double s, double E, std::vector<p2>& lines)
{
    // The normal is u turned by 90 degrees counter-clockwise; u must have unit length for s and E
    // to be true distances. With P = (0,0), u = (1,0), s = 3 and E = 2, the first tip is (3,0) and
    // its strokes end at (2,1) and (2,-1); the second tip is (-3,0) with strokes to (-2,1) and
    // (-2,-1), the same four ends in mirror image.
    const p2 n(-u.y, u.x);
    for (double sign : {1.0, -1.0})
    {
        const p2 tip = P + (sign * s) * u;
        const p2 back = (-sign * E / 2) * u;
        lines.push_back(tip);
        lines.push_back(tip + back + (E / 2) * n);
        lines.push_back(tip);
        lines.push_back(tip + back - (E / 2) * n);
    }
}

// The format must consume exactly one double. If the text does not fit the buffer or the
// conversion fails, swprintf returns a negative number and the result is an empty string.
std::wstring format1(const wchar_t* format, double value)
{
    wchar_t buffer[128];
    const int n = std::swprintf(buffer, 128, format, value);
    return n > 0 ? std::wstring(buffer, static_cast<std::size_t>(n)) : std::wstring();
}
} // namespace

// Appends point pairs, two per line, without clearing the list, so the caller decides what is
// collected together. The return value is the mark size E in world units, from which the strokes,
// bars and drag marks are scaled.
double GLCanvas::sectionElementLines(const ky::heat_conduction_2d::SectionElement& e, bool arrows,
                                     bool handles, std::vector<p2>& lines)
{
    p2 d, n;
    const double L = e.direction(d, n);
    // The smaller dimension sets the scale, so that marks stay in proportion on narrow elements: a
    // width of 1 and a length of 0.4 give E = 0.02.
    const double E = 0.05 * std::min(e.width, L);
    // The four diagonal strokes of the arrowheads. With d = (1,0), n = (0,1) and E = 0.2 they are
    // (0.1,0.1), (0.1,-0.1), (-0.1,0.1) and (-0.1,-0.1): the first two lean along d from v1, the
    // others against d from v2.
    const p2 D1 = (E / 2) * (d + n), D2 = (E / 2) * (d - n), D3 = (E / 2) * (n - d),
             D4 = (-E / 2) * (d + n);
    const p2 v1 = e.v1, v2 = e.v2;
    const auto segment = [&lines](const p2& a, const p2& b)
    {
        lines.push_back(a);
        lines.push_back(b);
    };
    if (arrows)
    {
        // The shaft is a double line, E/8 to either side of the axis. A quarter of a stroke as
        // offset puts its ends exactly on the arrowhead strokes instead of at the tips.
        segment(v1 + 0.25 * D1, v2 + 0.25 * D3);
        segment(v1 + 0.25 * D2, v2 + 0.25 * D4);
        segment(v1, v1 + D1);
        segment(v1, v1 + D2);
        segment(v2, v2 + D3);
        segment(v2, v2 + D4);
    }
    const p2 outer = e.outerEdgeCenter(), inner = e.innerEdgeCenter();
    // A bar of length 2E along d marks each edge centre, and the next lines join the two bars
    // across the element.
    segment(outer + E * d, outer - E * d);
    segment(inner + E * d, inner - E * d);
    segment(outer, inner);
    if (handles)
    {
        const bool affects = e.affectsHeatFlow();
        dragMark(e.center(), d, 1.5 * E, E, lines);
        if (affects)
            dragMark(e.labelAnchor(), d, E, E, lines);
        dragMark(e.center(), n, 1.5 * E, E, lines);
        if (affects)
            dragMark(e.startHandle(), n, E, E, lines);
    }
    return E;
}

void GLCanvas::drawSectionElements(const SectionElementsArgs& args)
{
    // Modes below Temperature draw the elements without results; from Temperature on there must be
    // at least one result.
    if (!(viewMode < Temperature || !args.results.empty()) || !args.manager)
        return;
    const auto* elements = args.manager->getSectionElements();
    if (!elements)
        return;
    glDisable(GL_DEPTH_TEST);
    // Results are matched to elements by position, not by key, so this iterator has to advance in
    // step with the loop below.
    auto result = args.results.begin();
    std::vector<p2> lines, handles;
    for (const auto& element : *elements)
    {
        const parameter_map_t* entry = nullptr;
        if (result != args.results.end())
        {
            // The pointer form of any_cast yields null instead of throwing when the value has
            // another type; entry is then treated like a missing result. The iterator moves on
            // before the null test of the element, because an empty element still uses up its
            // place in the results.
            entry = boost::any_cast<parameter_map_t>(&result->second);
            ++result;
        }
        if (!element)
            continue;
        const auto& e = *element;
        const bool hasLength = entry && entry->count("length");
        const bool arrows = e.affectsHeatFlow() && (viewMode < Temperature || hasLength);
        // sectionElementLines only appends; without this the figures of earlier elements would be
        // drawn again with each new one.
        lines.clear();
        sectionElementLines(e, arrows, args.showHandles, lines);
        glColor4f(args.figureColor.x, args.figureColor.y, args.figureColor.z, args.figureColor.w);
        drawLines(lines);

        // The offsets are added after the projection, so a text keeps its distance from its anchor
        // on the screen at any zoom.
        const auto screenOf = [this](const p2& p, double dx, double dy)
        {
            const p2 s = camera->worldToScreen(p.x, p.y);
            return vec2<float>(static_cast<float>(s.x + dx), static_cast<float>(s.y + dy));
        };
        const int box = args.showBox ? 18 : 0;
        std::wstring name;
        if (ky::getWStringParameter("name", e.parameter_map, name) && !name.empty())
            drawScreenText(screenOf(e.center(), 15, 10), args.textColor, name, box, args.boxColor);
        if (arrows)
        {
            double u = 0;
            if (entry && ky::getDoubleParameter("u", *entry, u))
            {
                // The translated text is also the key for the unit name, factor and offset. The
                // factor applies before the offset: a value of 2 with factor 0.5 and offset 0 is
                // shown as 1.00. Without a units manager the raw value appears with the base unit.
                const std::wstring base = ky::translate("W/m²K");
                std::wstring unit = base;
                if (unitsManager)
                {
                    unit = unitsManager->getUnitName(base);
                    u = u * unitsManager->getFactor(base) + unitsManager->getOffset(base);
                }
                drawScreenText(screenOf(e.center(), 15, 30), args.textColor,
                               format1(L"U: %.2f", u) + L" " + unit, box, args.boxColor);
            }
            // The length text sits halfway between the centre and v1, away from the U value at the
            // centre. Its number comes from the element itself; the result entry only decides
            // whether it is shown.
            const p2 c = e.center();
            drawScreenText(screenOf(0.5 * (c + e.v1), 15, -20), args.textColor,
                           ky::translate("Length") + L": " + formatLength(e.length()), box,
                           args.boxColor);
        }
        if (args.showHandles)
        {
            // An element that affects the heat flow contributes seven handles, any other three.
            // They are collected over all elements and drawn after the loop in one colour.
            if (e.affectsHeatFlow())
                for (const p2& p : {e.startHandle(), e.v1, e.v2, e.labelAnchor()})
                    handles.push_back(p);
            for (const p2& p : {e.outerEdgeCenter(), e.innerEdgeCenter(), e.center()})
                handles.push_back(p);
        }
    }
    if (!handles.empty())
    {
        glColor4f(args.handleColor.x, args.handleColor.y, args.handleColor.z, args.handleColor.w);
        drawPoints(handles);
    }
    glEnable(GL_DEPTH_TEST);
}

// Frames and insulation panels get a first line with their kind, other boxes only the measure. The
// same box yields two texts, one for each value of widthText.
std::wstring GLCanvas::boxDimensionText(const BoxDimension& box, bool widthText) const
{
    std::wstring text;
    if (box.kind == BoxDimension::frame)
        text = ky::translate("Frame") + L"\n";
    else if (box.kind == BoxDimension::insulation_panel)
        text = ky::translate("Insulation Panel") + L"\n";
    text += widthText ? ky::translate("Width: ") + formatLength(box.width)
                      : ky::translate("Length: ") + formatLength(box.length);
    return text;
}

void GLCanvas::drawBoxDimensionLabels(const vec3<float>& color,
                                      const ky::heat_conduction_2d::LabelSettings& labels,
                                      TextPlacementMap& map)
{
    if (!boxManager || !resultsManager || !projectData)
        return;
    glDisable(GL_DEPTH_TEST);
    glPointSize(static_cast<float>(pointSize));
    // World length of one screen unit, handed to the figure so that it can size parts relative to
    // the screen.
    const double pixel = camera->screenToWorldLength(1);
    for (const BoxDimension& box : projectData->getBoxDimensions())
    {
        glColor3f(color.x, color.y, color.z);
        const BoxDimensionFigure figure = boxDimensionFigure(box, pixel);
        drawLines(figure.segments);
        if (figure.triangles.size() >= 3)
        {
            // OpenGL reads the points straight from the vector as tightly packed pairs of doubles,
            // so the figure must live until the draw call returns. The count is cut to whole
            // triangles: 7 points draw 6.
            glVertexPointer(2, GL_DOUBLE, 0, figure.triangles.data());
            glDrawArrays(
                GL_TRIANGLES, 0,
                static_cast<GLsizei>(figure.triangles.size() - figure.triangles.size() % 3));
        }
        drawPoints(figure.handles);
        // The width text asks for its place first, so it has priority over the length text of the
        // same box.
        for (bool widthText : {true, false})
        {
            const std::wstring text = boxDimensionText(box, widthText);
            const p2& at = widthText ? box.width_label_position : box.length_label_position;
            const p2 s = camera->worldToScreen(at.x, at.y);
            float w = 0, h = 0;
            // Without a font the extent stays 0 and the placement is asked with zero width.
            if (!fonts.empty() && fonts.front())
                fonts.front()->getTextExtent(text, w, h);
            // The map belongs to the caller and is passed on from text to text, so labels of all
            // boxes compete for the same space. A text that is refused is left out, while the
            // figure is still drawn.
            if (placeScreenText(s, w * renderScale, map))
                drawScreenText(vec2<float>(static_cast<float>(s.x), static_cast<float>(s.y)),
                               labels.color, text, labels.background ? 18 : 0,
                               labels.backgroundColor);
        }
    }
    glPointSize(1.f);
    glEnable(GL_DEPTH_TEST);
}

// Returns the number of texts placed, not of points: a point whose text finds no room still gets
// its dot. The depth test is left as the caller set it.
int GLCanvas::drawTemperaturePoints(const std::vector<vec3<double>>& points,
                                    const ky::heat_conduction_2d::LabelSettings& labels,
                                    TextPlacementMap& map)
{
    int drawn = 0;
    std::vector<p2> dots;
    // The lowest and the highest figure claim their places first: no other text may hide them.
    std::vector<std::size_t> order;
    if (!points.empty())
    {
        std::size_t lowest = 0, highest = 0;
        for (std::size_t i = 1; i < points.size(); ++i)
        {
            // Strict comparisons keep the first of equal values. Temperatures 5, 9, 5, 1 give
            // lowest 3 and highest 1, hence the order 3, 1, 0, 2. If all are equal, both are index
            // 0, which is then entered only once.
            if (points[i].z < points[lowest].z)
                lowest = i;
            if (points[i].z > points[highest].z)
                highest = i;
        }
        order.push_back(lowest);
        if (highest != lowest)
            order.push_back(highest);
        for (std::size_t i = 0; i < points.size(); ++i)
            if (i != lowest && i != highest)
                order.push_back(i);
    }
    for (std::size_t i : order)
    {
        const vec3<double>& p = points[i];
        dots.emplace_back(p.x, p.y);
        const std::wstring text = formatTemperature(p.z);
        p2 s = camera->worldToScreen(p.x, p.y);
        // Shifted before the placement test, so that the place tested is the place where the text
        // is drawn, to the right of the dot.
        s.x += 10;
        float w = 0, h = 0;
        if (!fonts.empty() && fonts.front())
            fonts.front()->getTextExtent(text, w, h);
        if (placeScreenText(s, w * renderScale, map))
        {
            drawScreenText(vec2<float>(static_cast<float>(s.x), static_cast<float>(s.y)),
                           labels.color, text, labels.background ? 18 : 0, labels.backgroundColor);
            ++drawn;
        }
    }
    if (!dots.empty())
    {
        // Two passes over the same points: the blue dot of size 2 covers the middle of the black
        // one of size 4 and leaves a dark rim. The order of the passes matters, as the larger dot
        // would hide the smaller.
        glColor3f(0, 0, 0);
        glPointSize(4.f);
        drawPoints(dots);
        glColor3f(0, 0, 1);
        glPointSize(2.f);
        drawPoints(dots);
        glPointSize(1.f);
    }
    return drawn;
}

} // namespace Termivo
