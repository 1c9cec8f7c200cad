// The fills of a graph of areas (one indexed draw per area, extruded in 3-D), the marked areas
// and the section they belong to, and the quads of arches drawn on their own.

#include "views/GLCanvas.h"

#include "editing/BoundaryRenderingDataManager.h"
#include "editing/CyclicRenderingDataManager.h"
#include "editing/DrawingRenderCaches.h"
#include "geometry/GraphQueries.h"
#include "rendering/Camera2DGUIManager.h"
#include "rendering/ImageLibraryOGL.h"
#include "results/SimulationResultGUIManager.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cfloat>
#include <limits>
#include <memory>
#include <set>

using ky::heat_conduction_2d::Material;
using ky::math::vec3;
using ky::math::vec4;

namespace Termivo
{

namespace
{
// With lighting on, fixed-function GL shades from the material and ignores glColor unless
// GL_COLOR_MATERIAL is enabled, so the lit draws here set both. Ambient is a tenth of the colour:
// a red of 0.9 gives 0.09. The alpha of a lit vertex comes from the diffuse entry alone.
void setMaterial(const vec4<float>& c)
{
    const GLfloat diffuse[4] = {c.x, c.y, c.z, c.w};
    const GLfloat specular[4] = {0.3f, 0.3f, 0.3f, 1.f};
    const GLfloat ambient[4] = {0.1f * c.x, 0.1f * c.y, 0.1f * c.z, 0.1f * c.w};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
}

// Draws the first `count` indices of the mesh, cut to the length of the list and then to whole
// triangles: a count of 8 draws 6 indices, a count of 2 draws nothing. The caller must have set
// the vertex pointer first, and the normal pointer too when lighting is on.
void drawIndexed(const ky::geometry::RenderMesh& mesh, std::size_t count)
{
    count = std::min(count, mesh.indices.size());
    if (count < 3)
        return;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count - count % 3), GL_UNSIGNED_INT,
                   mesh.indices.data());
}

// Half the render scale but at least one pixel: a scale of 1 gives width 1, a scale of 4 gives
// width 2.
float lineWidthOf(double renderScale)
{
    return static_cast<float>(std::max(renderScale * 0.5, 1.0));
}
} // namespace

// Marks are pointers to cycles of the private copy, so they match only meshes whose `cycle` points
// into that same copy; markedFills is the cache built on it. The old marks go first, which means
// that ids matching nothing leave the canvas unmarked.
void GLCanvas::setHighlightedAreas(const ky::heat_conduction_2d::boundary_graph_t& section,
                                   const std::set<int>& ids)
{
    clearMarks();
    // A copy: the project's graph changes with the next edit, the marks must not.
    auto copy = boost::make_shared<ky::heat_conduction_2d::boundary_graph_t>(section);
    for (const auto* cycle : copy->cycles)
        if (cycle && ids.count(static_cast<int>(cycle->index)) != 0)
            markedAreas.insert(cycle);
    if (markedAreas.empty())
        return;
    // Kept for as long as the marks are: markedAreas holds bare pointers into this graph.
    markedSection = copy;
    markedFills = std::make_shared<boundary_areas_cache_t>(copy);
}

// Also runs at the start of setHighlightedAreas and on a change of view mode. The state before
// clearing is remembered so that marksDropped is called only when there was something to drop.
void GLCanvas::clearMarks()
{
    const bool dropped = !markedAreas.empty();
    // The pointers go before the graph they point into, and the callback runs last, so a listener
    // finds the canvas already without marks.
    markedAreas.clear();
    markedFills.reset();
    markedSection.reset();
    if (dropped && marksDropped)
        marksDropped();
}

// Fills one mesh, either in its material or, while marks exist, in the marking colours.
// `texturing` mirrors the GL texture state from one mesh to the next, so texturing is switched
// only where it changes; the caller has to start with it false and GL_TEXTURE_2D disabled.
void GLCanvas::drawAreaFill(const ky::geometry::RenderMesh& mesh, const Material& material,
                            bool& texturing)
{
    const bool is3D = camera->is3D();
    // GL reads one normal per vertex from the client array.
    if (mesh.vertices.empty() || mesh.indices.empty() ||
        (is3D && mesh.normals.size() < mesh.vertices.size()))
        return;
    // While marks exist, materials are ignored: marked areas come out solid red and the others
    // light grey through the stipple pattern. The thickness test further down does not apply in
    // this branch either.
    if (!markedAreas.empty())
    {
        if (texturing)
        {
            glDisable(GL_TEXTURE_2D);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            texturing = false;
        }
        const bool marked = markedAreas.count(mesh.cycle) != 0;
        if (!marked)
            glEnable(GL_POLYGON_STIPPLE);
        glVertexPointer(3, GL_DOUBLE, 0, mesh.vertices.data());
        const vec4<float> c = marked ? vec4<float>(1, 0, 0, 1) : vec4<float>(0.9f, 0.9f, 0.9f, 1);
        if (is3D)
        {
            glColor4f(c.x, c.y, c.z, 1.f);
            setMaterial(c);
            glNormalPointer(GL_DOUBLE, 0, mesh.normals.data());
            drawIndexed(mesh, mesh.indices.size());
        }
        else
        {
            glColor4f(c.x, c.y, c.z, 1.f);
            // The flat view needs only the first topIndexCount indices, whereas the 3-D branch
            // draws the whole list.
            drawIndexed(mesh, mesh.topIndexCount);
        }
        if (!marked)
            glDisable(GL_POLYGON_STIPPLE);
        return;
    }

    // Zero stands for no texture. A material without an image, a missing library or a lookup that
    // yields 0 all fall through to the plain colour.
    unsigned int texture = 0;
    if (material.textureID >= 0 && imageLibrary)
        texture = imageLibrary->getTexture(material.textureID);
    if (texture && mesh.texCoords.size() >= mesh.vertices.size())
    {
        if (!texturing)
        {
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            texturing = true;
        }
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexCoordPointer(2, GL_DOUBLE, 0, mesh.texCoords.data());
        // The texture coordinates are scaled by the texture matrix, so one mesh serves whatever
        // size the material has: with a size of 0.5 a coordinate of 2.0 becomes 4.0. Loading the
        // identity first keeps the scales of successive meshes from multiplying; drawAreasOf saves
        // and restores the matrix around the whole pass.
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        const double size = material.textureSize;
        if (size > 0 && std::isfinite(size))
            glScaled(1.0 / size, -1.0 / size, 1.0);
        else
            glScaled(1.0, -1.0, 1.0); // one repeat per world unit, v upwards
        glMatrixMode(GL_MODELVIEW);
    }
    else if (texturing)
    {
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        texturing = false;
    }
    // The null check matters: without it a mesh with no cycle would equal an empty highlight and
    // be stippled.
    const bool stipple = highlightedItem && highlightedItem == mesh.cycle;
    if (stipple)
        glEnable(GL_POLYGON_STIPPLE);
    glVertexPointer(3, GL_DOUBLE, 0, mesh.vertices.data());
    if (is3D)
    {
        // An area without thickness has no body to show in 3-D and is skipped there; the flat view
        // still fills it.
        if (material.thickness > std::numeric_limits<double>::epsilon())
        {
            glColor4f(material.color.x, material.color.y, material.color.z, material.color.w);
            setMaterial(material.color);
            glNormalPointer(GL_DOUBLE, 0, mesh.normals.data());
            drawIndexed(mesh, mesh.indices.size());
        }
    }
    else
    {
        // glColor3f sets alpha to 1, so the alpha of the material counts only in the 3-D branch.
        glColor3f(material.color.x, material.color.y, material.color.z);
        drawIndexed(mesh, mesh.topIndexCount);
    }
    if (stipple)
        glDisable(GL_POLYGON_STIPPLE);
}

// Draws in three passes: opaque areas, transparent areas, then outlines, so that later passes lie
// over earlier ones. On return the line width is 1 and lighting, texturing and the depth test are
// off, in the flat view as well; a caller that needs depth has to enable it again.
template <class Cache>
void GLCanvas::drawAreasOf(Cache& cache, bool outlines, const vec3<float>& outlineColor,
                           bool includeCavities)
{
    typedef typename Cache::Cycle Cycle;
    const bool is3D = camera->is3D();
    glLineWidth(lineWidthOf(renderScale));
    if (is3D)
    {
        glEnable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glEnableClientState(GL_NORMAL_ARRAY);
    }
    // drawAreaFill overwrites the texture matrix for each textured mesh, so the caller's matrix is
    // saved here and restored after the transparent pass.
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_TEXTURE_2D);
    bool texturing = false;
    // Drawn in place: the meshes are not copied per frame.
    const std::vector<ky::geometry::RenderMesh>& meshes = cache.getMeshes();
    // The cast goes through Cycle so that the compiler can adjust the address to the Material
    // part. A null cycle stays null, and the loops skip it.
    const auto materialOf = [](const ky::geometry::RenderMesh& mesh) -> const Material*
    { return static_cast<const Material*>(static_cast<const Cycle*>(mesh.cycle)); };
    for (const auto& mesh : meshes)
    {
        const Material* m = materialOf(mesh);
        if (!m || m->type == Material::transparent ||
            (!includeCavities && m->type == Material::cavity))
            continue;
        drawAreaFill(mesh, *m, texturing);
    }
    // Transparent areas last, lifted a little towards the eye so that they stay visible.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glTranslatef(0.f, 0.f, 0.001f);
    glMatrixMode(GL_MODELVIEW);
    for (const auto& mesh : meshes)
    {
        const Material* m = materialOf(mesh);
        if (m && m->type == Material::transparent)
            drawAreaFill(mesh, *m, texturing);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // The last mesh may have left texturing on, so it is turned off whatever the flag says; the
    // outlines have no texture coordinates.
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    if (outlines)
    {
        // The normal array still points at the last filled mesh and may be shorter than an
        // outline. Lighting goes too, so that the lines take the plain outline colour.
        glDisable(GL_LIGHTING);
        glDisableClientState(GL_NORMAL_ARRAY);
        glColor3f(outlineColor.x, outlineColor.y, outlineColor.z);
        for (const auto& mesh : meshes)
        {
            const Material* m = materialOf(mesh);
            if (!m || mesh.outline.size() < 2)
                continue;
            // Half a pixel above the top of the extrusion, in world units, so that the line does
            // not fight with the face for depth: a thickness of 0.2 and a half pixel of 0.001 give
            // 0.201. The opposite translation afterwards takes the place of a matrix push.
            const double lift = camera->screenToWorldLength(0.5) + m->thickness;
            glTranslated(0, 0, lift);
            glVertexPointer(2, GL_DOUBLE, 0, mesh.outline.data());
            glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(mesh.outline.size()));
            glTranslated(0, 0, -lift);
        }
    }
    if (is3D)
    {
        glDisable(GL_LIGHTING);
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1.f);
}

void GLCanvas::drawAreas(areas_cache_t& cache, bool outlines, const vec3<float>& outlineColor,
                         bool includeCavities)
{
    drawAreasOf(cache, outlines, outlineColor, includeCavities);
}

void GLCanvas::drawAreas(boundary_areas_cache_t& cache, bool outlines,
                         const vec3<float>& outlineColor, bool includeCavities)
{
    drawAreasOf(cache, outlines, outlineColor, includeCavities);
}

namespace
{
// Runs `draw` mirrored in z for 3-D and unchanged in the flat view. The translation acts first and
// the scaling second, so a height z ends at offset - z: with an offset of 3, height 0 goes to 3
// and height 1 to 2.
template <class Draw> void drawBelow(bool is3D, double renderScale, double offset, Draw draw)
{
    glLineWidth(lineWidthOf(renderScale));
    if (is3D)
    {
        glPushMatrix();
        glScaled(1, 1, -1);
        glTranslated(0, 0, -offset);
        // Mirroring one axis reverses the winding of the triangles, so clockwise counts as front
        // until the matrix is restored.
        glFrontFace(GL_CW);
    }
    draw();
    if (is3D)
    {
        glFrontFace(GL_CCW);
        glPopMatrix();
    }
    glLineWidth(1.f);
}
} // namespace

void GLCanvas::drawAreasBelow(areas_cache_t& cache, const vec3<float>& color, double offset,
                              bool includeCavities)
{
    drawBelow(camera->is3D(), renderScale, offset,
              [&] { drawAreasOf(cache, true, color, includeCavities); });
}

void GLCanvas::drawAreasBelow(boundary_areas_cache_t& cache, const vec3<float>& color,
                              double offset, bool includeCavities)
{
    drawBelow(camera->is3D(), renderScale, offset,
              [&] { drawAreasOf(cache, true, color, includeCavities); });
}

// Works in two passes: the filled faces, drawn in 3-D only, and then one edge line per quad in
// both views. `quads` and `arches` run in parallel, index by index, and the shorter one sets the
// number drawn. The depth test is on when it returns, unless `quads` is empty, in which case no GL
// state is touched.
template <class Graph>
void GLCanvas::drawArchQuadsOf(const Graph& graph, const std::vector<ky::geometry::ArchQuad>& quads,
                               const std::vector<typename Graph::Arch*>& arches)
{
    if (quads.empty())
        return;
    const bool is3D = camera->is3D();
    const float w0 = lineWidthOf(renderScale);
    if (is3D)
    {
        glEnable(GL_LIGHTING);
        glEnableClientState(GL_NORMAL_ARRAY);
        glEnable(GL_DEPTH_TEST);
    }
    else
        glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_COLOR_ARRAY);
    glLineWidth(highlightedItem ? 2.f * w0 : 3.f * w0);
    const double p1 = camera->screenToWorldLength(1.0);
    const std::size_t n = std::min(quads.size(), arches.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto& quad = quads[i];
        if (quad.vertices.size() < 5 || quad.normals.size() < 5 || quad.colors.size() < 5)
            continue;
        bool highlighted = false;
        // The fill is stippled for the highlighted arch itself and for arches of a highlighted
        // cycle. The cycle is searched for only while something is highlighted.
        if (highlightedItem)
            highlighted = arches[i] == highlightedItem ||
                          ky::geometry::findArchCycle(graph, arches[i], true) == highlightedItem;
        if (highlighted)
            glEnable(GL_POLYGON_STIPPLE);
        if (is3D)
            setMaterial(quad.colors.front());
        glVertexPointer(3, GL_DOUBLE, 0, quad.vertices.data());
        glNormalPointer(GL_DOUBLE, 0, quad.normals.data());
        glColorPointer(4, GL_FLOAT, 0, quad.colors.data());
        if (is3D)
            glDrawArrays(GL_QUADS, 0, 4);
        if (highlighted)
            glDisable(GL_POLYGON_STIPPLE);
    }
    if (is3D)
    {
        glDisable(GL_LIGHTING);
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    for (std::size_t j = 0; j < n; ++j)
    {
        const auto& quad = quads[j];
        if (quad.vertices.size() < 5 || quad.colors.size() < 5)
            continue;
        const bool highlighted = highlightedItem && arches[j] == highlightedItem;
        if (highlighted)
        {
            glLineWidth(6.f * w0);
            glEnable(GL_LINE_STIPPLE);
        }
        glVertexPointer(3, GL_DOUBLE, 0, quad.vertices.data());
        glColorPointer(4, GL_FLOAT, 0, quad.colors.data());
        // Only the edge between the first two vertices is drawn. It is raised by the height of the
        // third vertex plus one pixel: with that vertex at 0.2, an edge at height 0 appears just
        // above 0.2.
        const double lift = quad.vertices[2].z + p1;
        glTranslated(0, 0, lift);
        glDrawArrays(GL_LINE_STRIP, 0, 2);
        glTranslated(0, 0, -lift);
        if (highlighted)
        {
            glLineWidth(w0);
            glDisable(GL_LINE_STIPPLE);
        }
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glLineWidth(1.f);
    if (!is3D)
        glEnable(GL_DEPTH_TEST);
}

void GLCanvas::drawArchQuads(
    const ky::heat_conduction_2d::areas_graph_t& graph,
    const std::vector<ky::geometry::ArchQuad>& quads,
    const std::vector<ky::heat_conduction_2d::areas_graph_t::Arch*>& arches)
{
    drawArchQuadsOf(graph, quads, arches);
}

void GLCanvas::drawArchQuads(
    const ky::heat_conduction_2d::boundary_graph_t& graph,
    const std::vector<ky::geometry::ArchQuad>& quads,
    const std::vector<ky::heat_conduction_2d::boundary_graph_t::Arch*>& arches)
{
    drawArchQuadsOf(graph, quads, arches);
}

// Draws from back to front: areas with outlines, the loose lines in the flat view, then the arch
// quads and the boundary quads. The flat view relies on this order, because its lines and edges
// are drawn without a depth test.
void GLCanvas::drawBoundaryScene(boundary_cache_t& cache,
                                 const ky::heat_conduction_2d::boundary_graph_t& graph,
                                 const vec3<float>& color, bool useSimulationSettings)
{
    // Cavities are drawn unless the current simulation's rendering settings hide them.
    bool includeCavities = true;
    // A missing simulation, a missing group or a missing entry each leaves the default, so
    // cavities stay visible.
    if (useSimulationSettings)
        if (const parameter_map_t* s = currentRenderingSettings())
            if (const parameter_map_t* areas = ky::findParameterMap("areas", *s))
                ky::getBoolParameter("show_cavities", *areas, includeCavities);
    drawAreasOf(cache, true, color, includeCavities);
    if (!camera->is3D())
    {
        glColor3f(color.x, color.y, color.z);
        glDisable(GL_DEPTH_TEST);
        const auto& lines = cache.getLineVertices();
        if (lines.size() >= 2)
        {
            glVertexPointer(2, GL_DOUBLE, 0, lines.data());
            // GL_LINES takes points in pairs, so an odd last point is dropped: 7 points draw 3
            // lines.
            glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() & ~std::size_t(1)));
        }
        glEnable(GL_DEPTH_TEST);
    }
    drawArchQuadsOf(graph, cache.getArchQuads(), cache.quadArches);
    drawArchQuadsOf(graph, cache.getBoundaryQuads(), cache.boundaryQuadArches);
}

} // namespace Termivo
