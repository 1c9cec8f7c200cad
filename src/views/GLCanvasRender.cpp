// One frame of the main view: background, light, grid and axes, the layer of the editing
// modes, and the overlays (zoom rectangle, cursor point, grid step, ruler, simulation name).

#include "views/GLCanvas.h"

#include "editing/BoxDimensionGUIManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "rendering/Camera2DGUIManager.h"
#include "rendering/GLShaders.h"
#include "rendering/OGLText.h"
#include "results/SimulationRenderingData.h"
#include "results/SimulationResultGUIManager.h"

#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

using ky::math::vec2;
using ky::math::vec3;
using ky::math::vec4;

namespace Termivo
{

namespace
{
// The getter writes into a copy preloaded with the fallback, and its return value is not looked
// at. Callers can pass an empty group when the settings have none.
vec4<float> settingsColor(const parameter_map_t& group, const char* key,
                          const vec4<float>& fallback)
{
    vec4<float> c = fallback;
    ky::getColorParameter(key, group, c);
    return c;
}

// Gives 1 for a width that is absent, zero, negative, infinite or NaN, so the result is a positive
// finite number. glLineWidth rejects zero and negative widths, and callers multiply the result by
// renderScale.
float settingsWidth(const parameter_map_t& group, const char* key)
{
    float w = 1.f;
    if (!ky::getFloatParameter(key, group, w) || !std::isfinite(w) || w <= 0.f)
        w = 1.f;
    return w;
}

// Alpha is dropped: glColor3f sets it to 1, so a translucent colour from the settings is drawn
// opaque.
void setColor(const vec4<float>& c)
{
    glColor3f(c.x, c.y, c.z);
}

// The checkerboard of unselected fills: one pixel squares.
GLubyte checkerboard[128];
} // namespace

// Needs a current GL context. It sets the fixed state that the drawing methods rely on, then loads
// the fonts for the chosen language and hands them to the label manager. A repeated call first
// releases the textures of the previous fonts.
void GLCanvas::initGL()
{
    ZavokGLCanvas::initGL();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glClearDepth(1.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDisable(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Sets the blend factors once. Blending itself stays off here and drawScreenText switches it
    // on around its glyphs, relying on these factors.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Each pattern bit covers two pixels and 0xAAAA alternates the bits, giving two pixels on and
    // two off wherever GL_LINE_STIPPLE is enabled later.
    glLineStipple(2, 0xAAAA);
    // The stipple is 32 rows of 4 bytes, 128 in all. 0xAA is 10101010 and 0x55 is 01010101, so odd
    // rows are shifted by one pixel against even rows.
    for (int row = 0; row < 32; ++row)
        for (int b = 0; b < 4; ++b)
            checkerboard[row * 4 + b] = (row % 2 == 0) ? 0xAA : 0x55;
    glPolygonStipple(checkerboard);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    // The light is prepared here but has no effect while GL_LIGHTING is disabled, as it is above.
    // render() sets its direction and specular colour anew for each frame.
    glEnable(GL_LIGHT0);
    const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.f};
    const GLfloat diffuse[4] = {1.f, 1.f, 1.f, 1.f};
    const GLfloat specular[4] = {0.3f, 0.3f, 0.3f, 1.f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);

    std::string language = "en_US";
    if (settings)
        if (const parameter_map_t* localization = ky::findParameterMap("localization", *settings))
            ky::getStringParameter("language", *localization, language);
    // Only a plain language code names a folder: nothing from the settings walks the tree.
    const bool plain =
        !language.empty() && language.size() <= 16 &&
        std::all_of(language.begin(), language.end(),
                    [](char c)
                    { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; });
    // For example "de_DE" passes, while "pt-BR" fails on the hyphen and an overlong or empty code
    // fails on its length; both cases load the en_US fonts.
    if (!plain)
        language = "en_US";
    // The texture names are read from the fonts, so they must be deleted before the list is
    // cleared.
    for (const auto& font : fonts)
        if (font && font->texture)
        {
            const GLuint texture = font->texture;
            glDeleteTextures(1, &texture);
        }
    fonts.clear();
    // A separator is added only to a non-empty folder that lacks one; an empty folder leaves the
    // font path relative.
    std::wstring folder = programFolder;
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    for (int i = 1; i <= 3; ++i)
    {
        auto font = std::make_shared<text_t>();
        // Widening the language character by character is enough because the check above admits
        // plain ASCII letters and underscores.
        font->loadFont(folder + L"Fonts/" + std::wstring(language.begin(), language.end()) +
                           L"/font" + std::to_wstring(i) + L".ogf",
                       0); // a font that fails to load leaves its texts invisible
        // The font is kept even if loading failed, so the list has three entries and each index
        // still means the same font number.
        fonts.push_back(font);
    }
    // Has to follow the loop: the label manager receives a list built from the fonts present at
    // this moment, and before the loop that list would be empty.
    connectLabelManager();
    if (shaders)
        shaders->init(programFolder);
}

// Takes the points in pairs, each pair a separate segment, not a connected path. GL_VERTEX_ARRAY
// must already be enabled, which render() does; colour and line width are the caller's.
void GLCanvas::drawLines(const std::vector<vec2<double>>& lines)
{
    if (lines.size() < 2)
        return;
    glVertexPointer(2, GL_DOUBLE, 0, lines.data());
    // Clearing the lowest bit drops an unpaired last point: 5 points give a count of 4, that is
    // two segments.
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() & ~std::size_t(1)));
}

// Same preconditions as drawLines, with the point size also set by the caller. Line vertices can
// be passed as they are to mark the ends of the segments.
void GLCanvas::drawPoints(const std::vector<vec2<double>>& points)
{
    if (points.empty())
        return;
    glVertexPointer(2, GL_DOUBLE, 0, points.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size()));
}

// Leaves the depth test enabled whatever it was before, and the current colour changed; an empty
// list changes no state. A caller that needs the depth test off must disable it again afterwards.
void GLCanvas::drawDashedLines(const std::vector<vec2<double>>& points, const vec4<float>& color)
{
    if (points.empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_LINE_STIPPLE);
    setColor(color);
    drawLines(points);
    glDisable(GL_LINE_STIPPLE);
    glEnable(GL_DEPTH_TEST);
}

// Finds the box of what the current view mode shows, with z running from 0 to the height of the
// scene. Returns false if there is nothing to measure or the mode has no box. It also refreshes
// the cached heights of some modes, so it is more than a query.
bool GLCanvas::computeViewBounds(vec3<double>& min, vec3<double>& max, bool solidOnly)
{
    // The box starts inverted, so the first real box replaces both corners through min and max.
    vec2<double> a(DBL_MAX, DBL_MAX), b(-DBL_MAX, -DBL_MAX);
    bool found = false;
    const auto unite = [&](const vec2<double>& p, const vec2<double>& q)
    {
        // An inverted box means nothing was measured, as when a graph leaves the start values in
        // place. Uniting it would spoil the result and wrongly set found.
        if (p.x > q.x || p.y > q.y)
            return;
        a.x = std::min(a.x, p.x);
        a.y = std::min(a.y, p.y);
        b.x = std::max(b.x, q.x);
        b.y = std::max(b.y, q.y);
        found = true;
    };
    bool recomputed = false;
    const auto graphBox = [&](auto& graph)
    {
        vec2<double> p(DBL_MAX, DBL_MAX), q(-DBL_MAX, -DBL_MAX);
        // The call stands on the left of || on purpose: the other way round, a first graph
        // returning true would short-circuit the second one, whose box would then never be read.
        recomputed = graph.getBoundingBox(p, q, true) || recomputed;
        unite(p, q);
    };
    double height = 0;
    switch (viewMode)
    {
    case ConstructionLines:
        if (linesManager && linesManager->graph)
            graphBox(*linesManager->graph);
        break;
    case Elements:
        if (elementsManager && elementsManager->cyclicGraph)
            graphBox(*elementsManager->cyclicGraph);
        break;
    case Areas:
        if (areasManager)
        {
            if (areasManager->linesGraph)
                graphBox(*areasManager->linesGraph);
            if (areasManager->cyclicGraph)
                graphBox(*areasManager->cyclicGraph);
        }
        break;
    case Boundary:
        if (boundaryManager && boundaryManager->getGraph())
            graphBox(*boundaryManager->getGraph());
        break;
    case FlowDirection:
    case DewMould:
    case ErrorMap:
        return false;
    default:
        if (const auto graph = resultSection())
        {
            // Leaves out adiabatic, insulation_10077 and transparent cycles, so the box fits the
            // remaining materials. If no cycle remains, found stays false and the method returns
            // false.
            if (solidOnly)
            {
                typedef ky::heat_conduction_2d::Material Material;
                for (const auto* cycle : graph->cycles)
                {
                    if (!cycle || cycle->type == Material::adiabatic ||
                        cycle->type == Material::insulation_10077 ||
                        cycle->type == Material::transparent)
                        continue;
                    vec2<double> p, q;
                    ky::geometry::extendCycleBounds(*cycle, p, q, true);
                    unite(p, q);
                }
            }
            else
                graphBox(*graph);
            if (viewMode == Temperature || viewMode == Isotherms || viewMode == FlowRate)
            {
                // The field surface: normalised values lifted by the height scale.
                const auto& field = viewMode == FlowRate ? resultsManager->getFluxSurfaceData()
                                                         : resultsManager->getTemperatureMapData();
                // With a top value of 0.8 and a height scale of 0.05 the surface reaches 0.04. A
                // negative product counts as flat, and a value that is not finite leaves the
                // height at 0.
                if (std::isfinite(field.heightTop) && std::isfinite(field.height))
                    height = std::max(0.0, field.heightTop * field.height);
            }
            if (viewMode == ResultAreas || viewMode == ResultBoundary ||
                viewMode == AreasAndIsotherms)
            {
                // The thickest cycle sets the height of the extruded section; cycles without a
                // finite thickness are passed over.
                for (const auto* cycle : graph->cycles)
                    if (cycle && std::isfinite(cycle->thickness))
                        height = std::max(height, cycle->thickness);
                heights[viewMode] = height;
            }
        }
        break;
    }
    if (viewMode == Areas || viewMode == Boundary)
    {
        // This runs for every frame, so the cycles are scanned again only if a graph reported a
        // new box or the cached height is negative, which marks it as not yet known.
        if (recomputed || heights[viewMode] < 0)
        {
            double h = 0;
            const auto thickest = [&h](const auto& graph)
            {
                for (const auto* cycle : graph.cycles)
                    if (cycle && std::isfinite(cycle->thickness))
                        h = std::max(h, cycle->thickness);
            };
            if (viewMode == Areas && areasManager && areasManager->cyclicGraph)
                thickest(*areasManager->cyclicGraph);
            if (viewMode == Boundary && boundaryManager && boundaryManager->getGraph())
                thickest(*boundaryManager->getGraph());
            heights[viewMode] = h;
        }
        height = heights[viewMode];
    }
    if (!found)
        return false;
    // The corners are written even when the range test below fails, so callers must go by the
    // return value. render() replaces them with a zero box in that case.
    min = vec3<double>(a.x, a.y, 0);
    max = vec3<double>(b.x, b.y, std::max(0.0, height));
    return std::fabs(min.x) < 1000000.0 && std::fabs(min.y) < 1000000.0;
}

// Returns true both when the camera was moved and when the zoom was put off, and false when there
// is nothing to zoom to. A factor of 1 adds no margin.
bool GLCanvas::zoomToExtent(bool solidOnly, double factor)
{
    vec3<double> a, b;
    const int shown = viewMode;
    // computeViewBounds reads viewMode, so the mode is switched for that one call and put back
    // before any return. Leaving it at Areas would change what the canvas shows.
    if (areasStandInForResult())
        viewMode = Areas;
    const bool bounded = computeViewBounds(a, b, solidOnly);
    viewMode = shown;
    if (!bounded)
        return false;
    // An off-screen canvas stores the request with its arguments instead of moving the camera, and
    // a later request overwrites an earlier one.
    if (!isOnScreen())
    {
        pendingZoom = true;
        pendingZoomSolidOnly = solidOnly;
        pendingZoomFactor = factor;
        return true;
    }
    // A zoom carried out now replaces one that was waiting, which would otherwise still be marked
    // as due.
    pendingZoom = false;
    // The growth is added on both sides: a box 2 wide with factor 1.1 grows by 0.2 at each end, to
    // 2.4.
    const vec3<double> grow = (b - a) * (factor - 1.0);
    a = a - grow;
    b = b + grow;
    camera->zoomToBox(a, b, 0.95f);
    refreshView();
    return true;
}

// Draws in pixels, with p measured from the top left corner of the canvas. A boxHeight of 0 draws
// no box, and a negative red value in boxColor asks for the inverse of the text colour. Both
// matrices are restored and the matrix mode ends as GL_MODELVIEW, whatever it was.
void GLCanvas::drawScreenText(const vec2<float>& p, const vec4<float>& textColor,
                              const std::wstring& text, int boxHeight, const vec4<float>& boxColor)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width - 1, 0, height - 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const float x = p.x;
    // The projection above has y pointing up, so the row is flipped: p.y = 3 on a canvas 600 high
    // gives 597.
    const float y = static_cast<float>(height) - p.y;
    const text_t* font = fonts.empty() ? nullptr : fonts.front().get();
    const float scale = static_cast<float>(renderScale);
    if (boxHeight > 0)
    {
        float w = 0, h = 0;
        if (font)
            font->getTextExtent(text, w, h);
        w *= scale;
        const vec4<float> box = boxColor.x < 0 ? vec4<float>(1.f - textColor.x, 1.f - textColor.y,
                                                             1.f - textColor.z, 1.f)
                                               : boxColor;
        // With y pointing up this is the lower edge of the box: 597 with a box height of 18 gives
        // 579. Passing it first to glRectf makes the rectangle wind counterclockwise, so face
        // culling keeps it.
        const float top = y - boxHeight * scale;
        glColor4f(box.x, box.y, box.z, box.w);
        glRectf(x - 2, top, x + w + 4 * scale, y);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glColor4f(0.5f, 0.5f, 0.5f, 1.f);
        // Dividing by scale undoes the multiplication above, so frame and fill share their right
        // edge. For a text 80 wide at scale 2, both end at x + 168.
        glRectf(x - 2, top, x + (w / scale + 4) * scale, y);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    // Without a loaded texture the text is skipped, but a requested box has still been drawn.
    if (font && font->texture)
    {
        setColor(textColor);
        glEnable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, font->texture);
        glBegin(GL_QUADS);
        // Runs between glBegin and glEnd, so it may only issue vertex data. Binding the texture or
        // changing state has to stay outside the pair.
        font->drawText(text, x, y, scale);
        glEnd();
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
    }
    // glPopMatrix works on the current matrix mode, so the modelview matrix is popped before
    // switching to the projection.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

// Draws the layer chosen by viewMode, which render() may set to Areas for the length of the call.
// Triangulation and ErrorMap are drawn here too; the other result modes fall to the default and
// get their picture from drawResultLayers. GL_VERTEX_ARRAY must be enabled.
void GLCanvas::drawEditingLayer(const vec4<float>& red)
{
    // Stands in for a missing settings group so that the lookups below need no null checks. The
    // references bind to it, so it has to live as long as they do.
    const parameter_map_t empty;
    const parameter_map_t* colorGroup =
        settings ? ky::findParameterMap("color", *settings) : nullptr;
    const parameter_map_t* widthGroup =
        settings ? ky::findParameterMap("width", *settings) : nullptr;
    const parameter_map_t& colors = colorGroup ? *colorGroup : empty;
    const parameter_map_t& widths = widthGroup ? *widthGroup : empty;
    const vec4<float> linesColor =
        settingsColor(colors, "construction_lines", vec4<float>(0.9f, 0.1f, 0.f, 1.f));
    const vec4<float> residualColor =
        settingsColor(colors, "residual_lines", vec4<float>(0.6f, 0.2f, 0.1f, 1.f));
    const vec4<float> elementsColor =
        settingsColor(colors, "elements", vec4<float>(0.f, 0.55f, 0.f, 1.f));
    const float linesWidth = settingsWidth(widths, "construction_lines");
    const float residualWidth = settingsWidth(widths, "residual_lines");
    const float scale = static_cast<float>(renderScale);

    switch (viewMode)
    {
    case ConstructionLines:
        if (linesManager)
        {
            // The same vertices are drawn twice, as segments and then as points marking the
            // segment ends.
            const auto& lines = linesManager->renderData.getLineVertices();
            if (!lines.empty())
            {
                setColor(linesColor);
                glLineWidth(linesWidth * scale);
                drawLines(lines);
                glPointSize(static_cast<float>(pointSize) * scale);
                drawPoints(lines);
                glLineWidth(1.f);
            }
            if (!linesManager->selection.positions.empty())
            {
                setColor(red);
                glPointSize(static_cast<float>(2 * pointSize) * scale);
                drawPoints(linesManager->selection.positions);
            }
            drawDashedLines(linesManager->getPreviewPoints(), red);
            for (const auto& hint : linesManager->hints)
            {
                // Hints are anchored in the world but written in pixels, so they move with the
                // view while their size does not follow the zoom.
                const vec2<double> s = camera->worldToScreen(hint.position.x, hint.position.y);
                drawScreenText(vec2<float>(static_cast<float>(s.x), static_cast<float>(s.y)), red,
                               hint.text, 0, vec4<float>());
            }
        }
        break;
    case Elements:
        // With the depth test off, later drawing covers earlier: residual lines first, then
        // outlines, selected nodes, the preview and the handles. It is switched on again at the
        // end of the case.
        glDisable(GL_DEPTH_TEST);
        if (elementsManager)
        {
            setColor(residualColor);
            drawLines(elementsManager->linesCache.getLineVertices());
            setColor(elementsColor);
            glLineWidth(2.f * scale);
            for (const auto& mesh : elementsManager->fillCache.getMeshes())
                if (mesh.outline.size() >= 2)
                {
                    // A line strip does not join its last point to the first, so an outline looks
                    // closed only if its data repeats the starting point.
                    glVertexPointer(2, GL_DOUBLE, 0, mesh.outline.data());
                    glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(mesh.outline.size()));
                }
            glPointSize(static_cast<float>(pointSize) * scale);
            glLineWidth(1.f);
            glPointSize(1.f);
            glDisable(GL_DEPTH_TEST);
            setColor(red);
            glPointSize(static_cast<float>(2 * pointSize) * scale);
            drawPoints(elementsManager->nodeSelection.positions);
            glLineWidth(2.f * scale);
            drawDashedLines(elementsManager->getPreviewPoints(), linesColor);
            glLineWidth(1.f);
            SectionElementsArgs args;
            args.figureColor = elementsColor;
            args.handleColor = red;
            args.manager = elementsManager;
            args.showHandles = true;
            glPointSize(static_cast<float>(pointSize * renderScale));
            drawSectionElements(args);
            glPointSize(1.f);
        }
        else if (linesManager)
        {
            // Without an elements manager the construction lines are still shown, in the residual
            // colour.
            setColor(residualColor);
            drawLines(linesManager->renderData.getLineVertices());
        }
        glEnable(GL_DEPTH_TEST);
        break;
    case Areas:
        if (areasManager)
        {
            const auto& lines = areasManager->linesCache.getLineVertices();
            const vec3<float> outline(linesColor.x, linesColor.y, linesColor.z);
            // In 3D the lines go before the fills. In 2D they go after them with the depth test
            // off, since fills drawn later would cover them.
            if (!lines.empty() && camera->is3D())
            {
                setColor(linesColor);
                glLineWidth(linesWidth * scale);
                drawLines(lines);
                glLineWidth(1.f);
            }
            drawAreas(areasManager->fillCache, camera->is3D(), outline, true);
            if (!lines.empty() && !camera->is3D())
            {
                glDisable(GL_DEPTH_TEST);
                setColor(linesColor);
                glLineWidth(linesWidth * scale);
                drawLines(lines);
                glLineWidth(1.f);
                glEnable(GL_DEPTH_TEST);
            }
            if (areasManager->cyclicGraph)
                drawArchQuads(*areasManager->cyclicGraph, areasManager->fillCache.getArchQuads(),
                              areasManager->fillCache.quadArches);
            const auto& residual = areasManager->getLinkedLineVertices();
            if (!residual.empty() && !camera->is3D())
            {
                glDisable(GL_DEPTH_TEST);
                glEnable(GL_LINE_STIPPLE);
                setColor(residualColor);
                glLineWidth(residualWidth * scale);
                drawLines(residual);
                glLineWidth(1.f);
                glEnable(GL_DEPTH_TEST);
                glDisable(GL_LINE_STIPPLE);
            }
        }
        break;
    case Boundary:
        if (boundaryManager && boundaryManager->getGraph())
            drawBoundaryScene(boundaryManager->renderingData, *boundaryManager->getGraph(),
                              vec3<float>(linesColor.x, linesColor.y, linesColor.z), false);
        break;
    case Triangulation:
        if (resultsManager)
        {
            const auto& mesh = resultsManager->getMeshData();
            if (!mesh.positions.empty() && mesh.indices.size() >= 3)
            {
                // Culling is off so that triangles of either winding show their edges. Both this
                // and the polygon mode must be restored, or later fills would come out as
                // wireframes.
                glDisable(GL_CULL_FACE);
                glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
                setColor(linesColor);
                drawTriangles(mesh.positions, nullptr, mesh.indices);
                glEnable(GL_CULL_FACE);
                glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            }
        }
        break;
    case ErrorMap:
        if (resultsManager)
        {
            const auto& map = resultsManager->getTriangleValueMapData();
            // The colour array is read with the same indices as the positions, so it needs at
            // least one entry per vertex. drawTriangles does not check this itself.
            if (!map.positions.empty() && map.colors.size() >= map.positions.size() &&
                map.indices.size() >= 3)
            {
                glDisable(GL_CULL_FACE);
                drawTriangles(map.positions, &map.colors, map.indices);
                glEnable(GL_CULL_FACE);
            }
        }
        break;
    default:
        break;
    }
}

// With null colors the current colour is used for the whole mesh. The index check comes before any
// GL call, so a rejected mesh leaves the state untouched.
void GLCanvas::drawTriangles(const std::vector<vec3<double>>& positions,
                             const std::vector<vec4<float>>* colors,
                             const std::vector<std::uint32_t>& indices)
{
    // Indices past the vertices would read outside the arrays: such a payload is not drawn.
    const std::size_t n = positions.size();
    for (std::uint32_t i : indices)
        if (i >= n)
            return;
    glVertexPointer(3, GL_DOUBLE, 0, positions.data());
    if (colors)
    {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_FLOAT, 0, colors->data());
    }
    // Leftover indices that do not fill a triangle are dropped: 8 indices draw as 6.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size() - indices.size() % 3),
                   GL_UNSIGNED_INT, indices.data());
    // Left enabled, the array would make later draws take colours from this mesh's memory, which
    // may be gone by then.
    if (colors)
        glDisableClientState(GL_COLOR_ARRAY);
}

// Order matters throughout: the bounds feed the camera, beginDraw sets the view for the layers,
// and the overlays come last so that they lie on top. The early return leaves renderingInProgress
// and the counters as they were.
void GLCanvas::render()
{
    if (width <= 0 || height <= 0)
        return; // nothing to draw into, and no aspect ratio to divide by
    renderingInProgress = true;
    ++renderCount;
    ZavokGLCanvas::render();
    camera->setViewportSize(width, height);

    const parameter_map_t empty;
    const parameter_map_t* colorGroup =
        settings ? ky::findParameterMap("color", *settings) : nullptr;
    const parameter_map_t* gridGroup =
        settings ? ky::findParameterMap("grid_and_axis", *settings) : nullptr;
    const parameter_map_t& colors = colorGroup ? *colorGroup : empty;
    const parameter_map_t& grid = gridGroup ? *gridGroup : empty;
    const vec4<float> background =
        settingsColor(colors, "background", vec4<float>(0.7f, 0.7f, 0.7f, 1.f));
    const vec4<float> inactiveGrid =
        settingsColor(colors, "inactive_grid", vec4<float>(0.4f, 0.4f, 0.4f, 1.f));
    bool gridVisible = true, axisVisible = true;
    ky::getBoolParameter("grid_visible", grid, gridVisible);
    ky::getBoolParameter("axis_visible", grid, axisVisible);
    float gridSize = 0.001f;
    ky::getFloatParameter("grid_size", grid, gridSize);
    // Written as a negated comparison so that NaN is caught along with zero and negative sizes;
    // the second test catches infinity.
    if (!(gridSize > 0.f) || !std::isfinite(gridSize))
        gridSize = 0.001f;
    // Colour values are clamped by GL: this is pure red.
    const vec4<float> red(255.f, 0.f, 0.f, 1.f);

    glClearColor(background.x, background.y, background.z, 0.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const vec4<float> contrast = contrastColor(background);

    glMatrixMode(GL_MODELVIEW);
    // GL transforms a light position by the modelview matrix current at the call. With the
    // identity loaded, the light keeps its direction relative to the viewer; the w of 0 makes it
    // directional.
    glPushMatrix();
    glLoadIdentity();
    const GLfloat light[4] = {currentState.lightDirection.x, currentState.lightDirection.y,
                              currentState.lightDirection.z, 0.f};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
    glPopMatrix();

    vec3<double> bmin(DBL_MAX, DBL_MAX, DBL_MAX), bmax(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    const bool bounds = computeViewBounds(bmin, bmax, false);
    // The editing modes up to Boundary use the middle of the height, so a scene 0.1 high gives
    // 0.05; the others get 0. The comparison depends on the order of the view mode values.
    const double zc = bounds && viewMode <= Boundary ? (bmin.z + bmax.z) / 2.0 : 0.0;
    // Replaces the extreme start values, or corners that failed the range test, so that the camera
    // gets a finite box.
    if (!bounds)
        bmin = bmax = vec3<double>(0, 0, 0);
    camera->beginDraw(transitionFactor, bmin, bmax, zc);
    const GLfloat specular[4] = {currentState.specular.x, currentState.specular.y,
                                 currentState.specular.z, currentState.specular.w};
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glEnableClientState(GL_VERTEX_ARRAY);

    if (bounds && viewMode <= Boundary)
    {
        // Lays a background-coloured sheet just below the zero plane. The depth test must be on
        // for it, because GL writes no depth while the test is disabled.
        setColor(background);
        glEnable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        glVertex3d(bmin.x, bmin.y, -0.0005);
        glVertex3d(bmax.x, bmin.y, -0.0005);
        glVertex3d(bmax.x, bmax.y, -0.0005);
        glVertex3d(bmin.x, bmax.y, -0.0005);
        glEnd();
        glDisable(GL_DEPTH_TEST);
    }

    // The grid and axes are left out only in 3D with transitionFactor at exactly 1, so they remain
    // visible while a transition is under way.
    const bool gridShown = !camera->is3D() || transitionFactor != 1.0;
    double gridScale = 1.0;
    // The inactive colour appears in 2D with snapping off, showing that the grid does not catch
    // the cursor.
    const vec4<float> gridColor =
        snappingEnabled || camera->is3D() ? currentState.gridColor : inactiveGrid;
    if (gridShown)
    {
        glDisable(GL_DEPTH_TEST);
        if (gridVisible)
        {
            setColor(gridColor);
            glPointSize(1.f);
            camera->drawGrid(gridSize, 10, gridScale);
        }
        if (axisVisible)
        {
            setColor(currentState.axisColor);
            camera->drawAxes();
        }
        glEnable(GL_DEPTH_TEST);
    }
    glEnableClientState(GL_VERTEX_ARRAY);

    TextPlacementMap textMap;
    if (areasStandInForResult())
    {
        // The mode stays, so that the labels of the result modes are drawn as well.
        const int shown = viewMode;
        viewMode = Areas;
        drawEditingLayer(red);
        // Must be back before the tests below, which decide by viewMode whether result layers,
        // labels and the simulation name are drawn.
        viewMode = shown;
    }
    else
        drawEditingLayer(red);
    // Triangulation and ErrorMap are excluded because drawEditingLayer has already drawn them.
    if (viewMode >= Temperature && viewMode != Triangulation && viewMode != ErrorMap)
    {
        const parameter_map_t* colorMap =
            settings ? ky::findParameterMap("color", *settings) : nullptr;
        const parameter_map_t& c = colorMap ? *colorMap : empty;
        drawResultLayers(
            settingsColor(c, "construction_lines", vec4<float>(0.9f, 0.1f, 0.f, 1.f)), contrast,
            red, settingsColor(c, "elements", vec4<float>(0.f, 0.55f, 0.f, 1.f)), textMap, bmax);
    }
    drawLabels(red);

    // From here on drawing order alone decides what is visible, so the scene cannot hide the
    // overlays.
    glDisable(GL_DEPTH_TEST);
    const auto& zoomRect = camera->getZoomRectLines();
    if (!zoomRect.empty())
    {
        glEnable(GL_LINE_STIPPLE);
        setColor(contrast);
        drawLines(zoomRect);
        glDisable(GL_LINE_STIPPLE);
    }
    const bool cursorShown = isCursorPointShown();
    if (cursorShown && mouseInWindow)
    {
        setColor(contrast);
        glPointSize(static_cast<float>(2 * pointSize * renderScale));
        glBegin(GL_POINTS);
        glVertex3d(snapMarker.x, snapMarker.y, snapMarker.z);
        glEnd();
        if (orthoSnap)
        {
            // The arm length is set in pixels and converted to world units, so the cross keeps its
            // size at any zoom: a pointSize of 3 gives arms of 12 pixels.
            const double d = camera->screenToWorldLength(4 * pointSize);
            glBegin(GL_LINES);
            glVertex3d(snapMarker.x - d, snapMarker.y, snapMarker.z);
            glVertex3d(snapMarker.x + d, snapMarker.y, snapMarker.z);
            glVertex3d(snapMarker.x, snapMarker.y - d, snapMarker.z);
            glVertex3d(snapMarker.x, snapMarker.y + d, snapMarker.z);
            glEnd();
        }
    }
    // Same two conditions as the grid itself, so the bar and its text appear only together with
    // it. The text gives the grid step: a gridScale of 10 with a gridSize of 0.001 stands for
    // 0.01.
    if (gridShown && gridVisible)
    {
        setColor(gridColor);
        vec2<double> anchor;
        camera->drawScaleBar(gridScale, anchor);
        const vec2<double> s = camera->worldToScreen(anchor.x, anchor.y);
        drawScreenText(
            vec2<float>(static_cast<float>(s.x), static_cast<float>(s.y - 20 * renderScale)),
            gridColor, formatLength(gridScale * gridSize), 0, vec4<float>());
    }
    if (rulerState == 2)
    {
        // The ruler end follows the working point, but the active manager may first restrict the
        // offset to an axis. The end takes its z from the start, so the measured line stays at one
        // height.
        vec2<double> delta(workingPoint.x - rulerStart.x, workingPoint.y - rulerStart.y);
        if (activeManager)
            activeManager->applyAxisLock(delta);
        const vec3<double> end(rulerStart.x + delta.x, rulerStart.y + delta.y, rulerStart.z);
        setColor(contrast);
        glBegin(GL_LINES);
        glVertex3d(rulerStart.x, rulerStart.y, rulerStart.z);
        glVertex3d(end.x, end.y, end.z);
        glEnd();
        const vec3<double> mid = camera->projectToScreen((rulerStart + end) * 0.5);
        wchar_t text[64];
        // World lengths are in metres here: 0.1234 is shown as 123.40 mm. swprintf returns a
        // negative number if the text does not fit, and the string is then empty.
        const int n = std::swprintf(text, 64, L"%.2f mm", 1000.0 * (end - rulerStart).length());
        drawScreenText(vec2<float>(static_cast<float>(mid.x), static_cast<float>(mid.y)),
                       vec4<float>(1, 1, 1, 1), n > 0 ? std::wstring(text, n) : std::wstring(), 18,
                       vec4<float>(0, 0, 0, 1));
        // A smaller point in the background colour goes over the marker drawn earlier, leaving a
        // ring: with a pointSize of 4, 6 pixels inside 8.
        if (cursorShown)
        {
            setColor(background);
            glPointSize(static_cast<float>(1.5 * pointSize * renderScale));
            glBegin(GL_POINTS);
            glVertex3d(snapMarker.x, snapMarker.y, snapMarker.z);
            glEnd();
        }
    }
    if (viewMode >= Temperature && resultsManager && settings)
    {
        bool nameShown = true;
        if (const parameter_map_t* gui = ky::findParameterMap("gui", *settings))
            ky::getBoolParameter("simulation_name_on_viewport", *gui, nameShown);
        std::wstring name;
        resultsManager->getSimulationName(resultsManager->getCurrentSimulation(), name);
        // The font list must not be empty, since the width needed for right alignment comes from
        // its first font.
        if (nameShown && !name.empty() && !fonts.empty())
        {
            float w = 0, h = 0;
            fonts.front()->getTextExtent(name, w, h);
            // Placed by its drawn width: report pictures draw it renderScale times larger.
            const float scale = static_cast<float>(renderScale);
            // For a name 100 wide on a canvas of 800 at scale 1, x is 694 and the box ends at 798;
            // at scale 2, x is 588 and it ends at 796.
            drawScreenText(vec2<float>(static_cast<float>(width) - (w + 6.f) * scale, 3.f * scale),
                           vec4<float>(1, 1, 1, 1), name, 18, vec4<float>(0, 0, 0, 1));
        }
    }
    glPointSize(1.f);
    glEnable(GL_DEPTH_TEST);
    // Undoes the client state enabled for this frame, so that drawing outside it does not read
    // from stale vertex pointers.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // Closes the beginDraw above, so no drawing that needs the camera's view may follow.
    camera->endDraw();
    renderingInProgress = false;
    stepChanged = false;
}

} // namespace Termivo
