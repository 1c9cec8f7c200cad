// The result modes of the main view: the temperature and flow-rate fields (through the shader
// set), isotherms with their labels, flow direction, dew/mould strips, numbered result areas,
// the flattened field over the areas, and the colour legend.

#include "views/GLCanvas.h"

#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "editing/BoxDimensionGUIManager.h"
#include "editing/CyclicRenderingDataManager.h"
#include "editing/RenderMesh.h"
#include "project/Matrix4.h"
#include "rendering/Camera2DGUIManager.h"
#include "rendering/GLShaders.h"
#include "rendering/OGLText.h"
#include "results/SimulationRenderingData.h"
#include "results/SimulationResultGUIManager.h"

#include <GL/glew.h>

#include <wx/bitmap.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

using ky::math::vec2;
using ky::math::vec3;
using ky::math::vec4;
typedef ky::heat_conduction_2d::SimulationSubRenderingData field_payload_t;
typedef ky::heat_conduction_2d::SimulationIsothermsSubRenderingData isotherms_payload_t;

namespace Termivo
{

namespace
{
const parameter_map_t emptyGroup;

/// The sub-map `key` of `map` (an empty map when missing).
const parameter_map_t& group(const parameter_map_t* map, const char* key)
{
    const parameter_map_t* g = map ? ky::findParameterMap(key, *map) : nullptr;
    return g ? *g : emptyGroup;
}

bool flag(const parameter_map_t& g, const char* key, bool fallback)
{
    bool v = fallback;
    ky::getBoolParameter(key, g, v);
    return v;
}

vec4<float> color(const parameter_map_t& g, const char* key, const vec4<float>& fallback)
{
    vec4<float> c = fallback;
    ky::getColorParameter(key, g, c);
    return c;
}

std::wstring printf1(const wchar_t* format, double value)
{
    wchar_t buffer[128];
    const int n = std::swprintf(buffer, 128, format, value);
    return n > 0 ? std::wstring(buffer, static_cast<std::size_t>(n)) : std::wstring();
}

/// `value` printed with `format`; a value that rounds to zero reads without a minus sign.
std::wstring fixedText(const wchar_t* format, double value)
{
    std::wstring text = printf1(format, value);
    if (!text.empty() && text[0] == L'-' && text.find_first_not_of(L"0.,", 1) == std::wstring::npos)
        text.erase(0, 1);
    return text;
}

vec3<float> rgb(const vec4<float>& c)
{
    return vec3<float>(c.x, c.y, c.z);
}

/// A field payload the shader set may draw: vertices, a colour each, and indices.
bool hasField(const field_payload_t* p)
{
    return p && !p->positions.empty() && p->colors.size() >= p->positions.size() &&
           p->indices.size() >= 3;
}

void setBlendForTransparency(bool shaders, float constant)
{
    if (shaders)
    {
        glBlendColor(constant, constant, constant, constant);
        glBlendFunc(GL_CONSTANT_COLOR, GL_ONE_MINUS_CONSTANT_COLOR);
    }
    else
        glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
}
} // namespace

const parameter_map_t* GLCanvas::currentRenderingSettings() const
{
    if (!resultsManager)
        return nullptr;
    const int s = resultsManager->getCurrentSimulation();
    if (s < 0 || s >= resultsManager->getSimulationCount())
        return nullptr;
    const auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        resultsManager->getRenderingSettings());
    return node ? &node->getParameterMap() : nullptr;
}

boost::shared_ptr<ky::heat_conduction_2d::boundary_graph_t> GLCanvas::resultSection() const
{
    if (viewMode == ResultAreas && markedSection)
        return markedSection;
    return resultsManager ? resultsManager->getBoundaryGraph() : nullptr;
}

bool GLCanvas::gatherResultLayerData(ResultLayerData& data)
{
    data = ResultLayerData();
    data.settings = currentRenderingSettings();
    if (!data.settings)
        return false;
    data.areas = &resultsManager->getAreasRenderingData();
    switch (viewMode)
    {
    case Temperature:
        data.temperature = &resultsManager->getTemperatureMapData();
        break;
    case Isotherms:
    case AreasAndIsotherms:
        data.temperature = &resultsManager->getTemperatureMapData();
        data.isotherms = &resultsManager->getIsothermsData(stepChanged || lowDetail);
        break;
    case FlowRate:
        data.flux = &resultsManager->getFluxSurfaceData();
        break;
    case FlowDirection:
        data.flowDirection = &resultsManager->getFluxMapData();
        break;
    case DewMould:
        data.condensation = &resultsManager->getCondensationData();
        data.condensationIsotherms =
            &resultsManager->getCondensationIsothermsData(stepChanged || lowDetail);
        break;
    default:
        break;
    }
    return true;
}

void GLCanvas::applyAlphaTest() const
{
    const float value = alphaValues[viewMode];
    const int mode = alphaModes[viewMode];
    GLenum func = 0;
    if (mode == 0 && value < 1.f)
        func = GL_LESS;
    else if (mode == 1)
        func = GL_EQUAL;
    else if (mode == 2 && value > 0.f)
        func = GL_GREATER;
    if (func)
    {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(func, value);
    }
    else
        glDisable(GL_ALPHA_TEST);
}

void GLCanvas::drawResultLayers(const vec4<float>& linesColor, const vec4<float>& contrast,
                                const vec4<float>& red, const vec4<float>& elementsColor,
                                TextPlacementMap& map, const vec3<double>& maxCorner)
{
    if (viewMode == ResultAreas && markedFills)
    {
        // The marks name areas of the section a failed run read: that section is drawn, with
        // the settings of the results shown (the defaults without any).
        ResultLayerData marked;
        marked.settings = fixedResultData ? fixedResultData->settings : currentRenderingSettings();
        if (!marked.settings)
            marked.settings = &emptyGroup;
        marked.areas = markedFills.get();
        drawResultAreas(marked, linesColor, map);
        return;
    }
    ResultLayerData gathered;
    const ResultLayerData* data = fixedResultData.get();
    if (!data)
    {
        if (!gatherResultLayerData(gathered))
            return;
        data = &gathered;
    }
    switch (viewMode)
    {
    case Temperature:
    case Isotherms:
    case FlowRate:
        drawResultField(*data, linesColor, contrast, red, elementsColor, map);
        break;
    case FlowDirection:
        drawFlowDirection(*data, linesColor);
        break;
    case DewMould:
        drawCondensation(*data, linesColor, map);
        break;
    case ResultAreas:
        drawResultAreas(*data, linesColor, map);
        break;
    case ResultBoundary:
        if (resultsManager)
            if (const auto graph = resultsManager->getBoundaryGraph())
                drawBoundaryScene(resultsManager->getBoundaryRenderingData(), *graph,
                                  rgb(linesColor), true);
        break;
    case AreasAndIsotherms:
        drawAreasAndIsotherms(*data, linesColor, map, maxCorner);
        break;
    default:
        break;
    }
}

void GLCanvas::drawResultField(const ResultLayerData& data, const vec4<float>& linesColor,
                               const vec4<float>& contrast, const vec4<float>& red,
                               const vec4<float>& elementsColor, TextPlacementMap& map)
{
    const field_payload_t* field = viewMode == FlowRate ? data.flux : data.temperature;
    if (!data.settings || !hasField(field))
        return;
    const bool animating = transitionTimer.IsRunning();
    if (animating)
        applyRenderState();
    const float offset = static_cast<float>(field->displayMin);
    const float scale = static_cast<float>(field->displayScale);
    double heightScale = field->height;
    if (animating)
        heightScale = currentState.heightScale;
    else
        currentState.heightScale = heightScale;
    const ky::math::mat4 zScale = ky::math::scale4(1, 1, heightScale);
    const ky::math::mat4 modelView = ky::math::multiply(zScale, camera->getModelView());
    const ky::math::mat4 viewProj = ky::math::multiply(zScale, camera->getModelViewProjection());

    const parameter_map_t& options = viewMode == Temperature ? group(data.settings, "temperature")
                                     : viewMode == FlowRate
                                         ? group(data.settings, "flow")
                                         : group(&group(data.settings, "isotherms"), "general");
    const bool triangulation3D = flag(options, "show_triangulation_in_3d", viewMode != Isotherms);
    const bool showCavities = flag(options, "show_cavities", true);
    const bool transparency = flag(options, "transparency", false);
    const bool is3D = camera->is3D();
    const bool fragmentPrograms = shaders && shaders->hasFragmentPrograms();
    const float lineWidth = static_cast<float>(std::max(renderScale * 0.5, 1.0));

    if ((is3D || transparency) && data.areas)
        drawAreasBelow(*data.areas, rgb(linesColor), -camera->screenToWorldLength(2), showCavities);
    glDisable(GL_CULL_FACE);
    if (is3D)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    applyAlphaTest();
    if (transparency)
    {
        glEnable(GL_BLEND);
        setBlendForTransparency(fragmentPrograms, 0.5f);
    }
    if (shaders)
    {
        if (viewMode == FlowRate)
            shaders->drawColoredTriangles(field->positions, field->colors, field->indices,
                                          modelView.data(), camera->getProjection().data());
        else
            shaders->drawTemperatureField(field->positions, field->colors, field->coefficients,
                                          field->indices, viewProj.data(), modelView.data(),
                                          camera->getProjection().data(), offset, scale);
    }
    glEnable(GL_DEPTH_TEST);
    if (transparency)
    {
        glDisable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glDisable(GL_ALPHA_TEST);

    if (is3D && triangulation3D)
    {
        glLineWidth(lineWidth);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(modelView.data());
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glTranslated(0, 0, 0.001);
        const double f = transitionFactor;
        const bool displayed3D = camera->getDisplayedCamera().is3D;
        const float a = static_cast<float>(displayed3D ? f : 1.0 - f);
        const bool blend = f != 1.0 && displayed3D != camera->getActiveCamera().is3D;
        if (blend)
            glEnable(GL_BLEND);
        glColor4f(0, 0, 0, a);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        drawTriangles(field->positions, nullptr, field->indices);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        if (blend)
            glDisable(GL_BLEND);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glLineWidth(1.f);
    }
    if (!is3D && !transparency)
    {
        glLineWidth(lineWidth);
        static const std::vector<vec2<double>> noLines;
        const auto& lines = data.areas ? data.areas->getLineVertices() : noLines;
        if (lines.size() >= 2)
        {
            glDisable(GL_DEPTH_TEST);
            glColor3f(linesColor.x, linesColor.y, linesColor.z);
            drawLines(lines);
        }
        if (viewMode == Temperature)
        {
            const auto& labels = field->labelSettings;
            if (boxManager)
            {
                drawBoxDimensionLabels(rgb(contrast), labels, map);
                glLineWidth(lineWidth);
                drawDashedLines(boxManager->getPreviewPoints(), red);
            }
            for (std::size_t g = 0; g < sectionElementManagers.size(); ++g)
            {
                SectionElementsArgs args;
                args.figureColor = elementsColor;
                args.handleColor = red;
                args.manager = sectionElementManagers[g];
                if (data.elementResults)
                {
                    if (g < data.elementResults->size())
                        args.results = (*data.elementResults)[g];
                }
                else if (resultsManager)
                    args.results = resultsManager->getSectionElementResults(static_cast<int>(g));
                args.textColor = labels.color;
                args.boxColor = labels.backgroundColor;
                args.showBox = labels.background;
                drawSectionElements(args);
            }
            glDisable(GL_DEPTH_TEST);
            if (resultsManager && !fixedResultData)
                drawTemperaturePoints(resultsManager->getMinimumTemperaturePoints(), labels, map);
        }
        glLineWidth(1.f);
    }
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);

    if (viewMode == Isotherms && data.isotherms)
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(modelView.data());
        const ky::math::mat4 saved = camera->getModelView();
        camera->setModelView(modelView);
        drawIsotherms(*data.isotherms, map, true);
        camera->setModelView(saved);
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    if (mouseInWindow && resultsManager && !resultsManager->hints.empty())
    {
        glDisable(GL_DEPTH_TEST);
        for (const auto& hint : resultsManager->hints)
            drawScreenText(
                vec2<float>(static_cast<float>(lastMouse.x), static_cast<float>(lastMouse.y - 15)),
                vec4<float>(1, 1, 1, 1), hint.text, 18, vec4<float>(0, 0, 0, 1));
        glEnable(GL_DEPTH_TEST);
    }
}

void GLCanvas::drawIsotherms(const isotherms_payload_t& payload, TextPlacementMap& map,
                             bool withLabels)
{
    if (payload.points.empty())
        return;
    const double scale = renderScale;
    glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (std::size_t i = 0; i < payload.points.size(); ++i)
    {
        const int style = i < payload.styles.size() ? payload.styles[i] : 0;
        const double w = i < payload.widths.size() ? payload.widths[i] : 1.0;
        // A report picture is drawn `scale` times larger and shown reduced: its width and
        // dashes grow with it, or the shown line is a fraction of a pixel and falls apart.
        if (style == 1 || style == 2)
        {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(std::clamp(static_cast<int>(std::lround(2 * scale)), 1, 256),
                          style == 1 ? 0xAAAA : 0xAFAF);
        }
        glLineWidth(static_cast<float>(std::max(1.0, w) * std::max(scale, 1.0)));
        for (std::size_t j = 0; j < payload.points[i].size(); ++j)
        {
            const auto& line = payload.points[i][j];
            // Colours must cover the polyline; a short list is not read past its end.
            if (line.size() < 2 || i >= payload.colors.size() || j >= payload.colors[i].size() ||
                payload.colors[i][j].size() < line.size())
                continue;
            glVertexPointer(3, GL_DOUBLE, 0, line.data());
            glColorPointer(4, GL_FLOAT, 0, payload.colors[i][j].data());
            glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(line.size()));
        }
        if (style == 1 || style == 2)
        {
            glLineStipple(2, 0xAAAA);
            glDisable(GL_LINE_STIPPLE);
        }
    }
    glLineWidth(1.f);
    glDisableClientState(GL_COLOR_ARRAY);

    if (withLabels && !fonts.empty() && fonts.front())
    {
        const auto& labels = payload.labelSettings;
        const std::wstring celsius = ky::translate("°C");
        const std::wstring unit = unitsManager ? unitsManager->getUnitName(celsius) : celsius;
        const auto screen = [this](const vec3<double>& p)
        {
            const vec3<double> s = camera->projectToScreen(p);
            return vec2<double>(s.x, s.y);
        };
        const auto lowerLeft = [this]()
        {
            vec3<double> w;
            camera->screenToWorld(0, camera->getViewportHeight(), w);
            return vec2<double>(w.x, w.y);
        };
        const auto direction = [](const vec2<double>& a, const vec2<double>& b)
        {
            const vec2<double> d(b.x - a.x, b.y - a.y);
            const double l = std::sqrt(d.x * d.x + d.y * d.y);
            return l > 0 ? vec2<double>(d.x / l, d.y / l) : vec2<double>(0, 0);
        };
        float digitWidth = 0, digitHeight = 0;
        fonts.front()->getTextExtent(L"0", digitWidth, digitHeight);
        const double gap = digitWidth * scale / 2;
        for (std::size_t i = 0; i < payload.labelAnchors.size() && i < payload.points.size(); ++i)
            for (std::size_t j = 0;
                 j < payload.labelAnchors[i].size() && j < payload.points[i].size(); ++j)
            {
                const auto& line = payload.points[i][j];
                if (line.size() < 2)
                    continue;
                const vec2<double> firstDir = direction(screen(line[0]), screen(line[1]));
                const vec2<double> lastDir =
                    direction(screen(line[line.size() - 2]), screen(line.back()));
                const auto& anchors = payload.labelAnchors[i][j];
                for (std::size_t k = 0; k < anchors.size(); ++k)
                {
                    const auto& a = anchors[k];
                    double value = a.temperature;
                    if (unitsManager)
                        value = value * unitsManager->getFactor(celsius) +
                                unitsManager->getOffset(celsius);
                    const std::wstring text = printf1(L"%.1f", value) + L" " + unit;
                    vec2<double> p = screen(vec3<double>(a.x, a.y, a.z));
                    p.y -= 7 * scale;
                    float tw = 0, th = 0;
                    fonts.front()->getTextExtent(text, tw, th);
                    const double w = tw * scale;
                    const double d = labels.distance * scale;
                    if (k > 0)
                    {
                        p = vec2<double>(p.x + lastDir.x * d, p.y + lastDir.y * d);
                        if (lastDir.x < 0)
                            p.x -= w;
                    }
                    else
                    {
                        p = vec2<double>(p.x - firstDir.x * d, p.y - firstDir.y * d);
                        if (firstDir.x > 0)
                            p.x -= w;
                    }
                    // Labels keep a digit's width from each other: two labels of one value
                    // met end to end read as one text ("16.9 °C16.9 °C").
                    // A label runs wholly inside the view, or another anchor is tried.
                    const auto place = [&](const vec2<double>& at)
                    {
                        return at.x >= 0 && at.x + w <= width && at.y >= 0 &&
                               at.y + 15 * scale <= height &&
                               placeScreenText(vec2<double>(at.x - gap, at.y), w + 2 * gap, map);
                    };
                    if (!place(p))
                    {
                        // A first label with no room before the line's start tries the point
                        // where the line enters the view from the lower left (2-D only).
                        vec3<double> alt;
                        if (k > 0 || camera->is3D() ||
                            !payload.alternativeLabelAnchor(i, j, lowerLeft(), alt))
                            continue;
                        p = screen(alt);
                        p.y -= 15 * scale;
                        if (!place(p))
                            continue;
                    }
                    drawScreenText(vec2<float>(static_cast<float>(p.x), static_cast<float>(p.y)),
                                   labels.color, text, labels.background ? 18 : 0,
                                   labels.backgroundColor);
                }
            }
    }
    glEnable(GL_DEPTH_TEST);
}

void GLCanvas::drawFlowDirection(const ResultLayerData& data, const vec4<float>& linesColor)
{
    if (!data.areas)
        return;
    if (transitionTimer.IsRunning())
        applyRenderState();
    const std::vector<ky::geometry::RenderMesh>& meshes = data.areas->getMeshes();
    glDisable(GL_DEPTH_TEST);
    glLineWidth(static_cast<float>(std::max(renderScale * 0.5, 1.0)));
    if (!camera->is3D())
    {
        glColor3f(0, 0, 0);
        for (const auto& mesh : meshes)
        {
            const std::size_t n = std::min<std::size_t>(mesh.topIndexCount, mesh.indices.size());
            if (n >= 3 && !mesh.vertices.empty())
            {
                glVertexPointer(3, GL_DOUBLE, 0, mesh.vertices.data());
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n - n % 3), GL_UNSIGNED_INT,
                               mesh.indices.data());
            }
        }
    }
    const field_payload_t* flow = data.flowDirection;
    if (flow && flow->positions.size() >= 2 && flow->colors.size() >= flow->positions.size())
    {
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_DOUBLE, 0, flow->positions.data());
        glColorPointer(4, GL_FLOAT, 0, flow->colors.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(flow->positions.size() & ~std::size_t(1)));
        glDisableClientState(GL_COLOR_ARRAY);
        glColor3f(linesColor.x, linesColor.y, linesColor.z);
        for (const auto& mesh : meshes)
            if (mesh.outline.size() >= 2)
            {
                glVertexPointer(2, GL_DOUBLE, 0, mesh.outline.data());
                glDrawArrays(GL_LINE_STRIP, 0, static_cast<GLsizei>(mesh.outline.size()));
            }
    }
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1.f);
}

void GLCanvas::drawCondensation(const ResultLayerData& data, const vec4<float>& linesColor,
                                TextPlacementMap& map)
{
    if (!data.settings)
        return;
    const bool showCavities = flag(group(data.settings, "condensation"), "show_cavities", true);
    if (data.areas)
        drawAreas(*data.areas, true, rgb(linesColor), showCavities);
    const auto* strips = data.condensation;
    if (strips && !strips->quads.empty())
    {
        glLineWidth(static_cast<float>(std::max(renderScale * 0.5, 1.0)));
        glEnableClientState(GL_COLOR_ARRAY);
        const bool is3D = camera->is3D();
        if (is3D)
        {
            glEnable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glTranslated(0, 0, 0.001);
            glMatrixMode(GL_MODELVIEW);
        }
        else
        {
            glDisable(GL_DEPTH_TEST);
            glLineWidth(4.f);
        }
        for (std::size_t s = 0; s < strips->quads.size(); ++s)
        {
            const auto& v = strips->quads[s];
            if (s >= strips->colors.size() || strips->colors[s].size() < v.size() || v.empty())
                continue;
            glVertexPointer(3, GL_DOUBLE, 0, v.data());
            glColorPointer(4, GL_FLOAT, 0, strips->colors[s].data());
            if (is3D)
                glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(v.size() - v.size() % 4));
            else if (s < strips->lineIndices.size())
            {
                const auto& idx = strips->lineIndices[s];
                const bool inside =
                    std::all_of(idx.begin(), idx.end(),
                                [&](int i) { return i >= 0 && std::size_t(i) < v.size(); });
                if (inside && idx.size() >= 2)
                    glDrawElements(GL_LINE_STRIP, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT,
                                   idx.data());
            }
        }
        if (is3D)
        {
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
            glMatrixMode(GL_MODELVIEW);
            glEnable(GL_CULL_FACE);
        }
        else
        {
            glLineWidth(1.f);
            glEnable(GL_DEPTH_TEST);
        }
        glDisableClientState(GL_COLOR_ARRAY);
        glLineWidth(1.f);
    }
    if (data.condensationIsotherms)
        drawIsotherms(*data.condensationIsotherms, map, true);
}

void GLCanvas::drawResultAreas(const ResultLayerData& data, const vec4<float>& linesColor,
                               TextPlacementMap& map)
{
    if (!data.settings || !data.areas)
        return;
    const parameter_map_t& areas = group(data.settings, "areas");
    const bool showLabels = flag(areas, "show_labels", true);
    const bool background = flag(areas, "labels_background", true);
    const vec4<float> textColor = color(areas, "labels_color", vec4<float>(0, 0, 0, 1));
    const vec4<float> boxColor = color(areas, "labels_bk_color", vec4<float>(1, 1, 1, 1));
    const bool showCavities = flag(areas, "show_cavities", true);
    drawAreas(*data.areas, true, rgb(linesColor), showCavities);
    glDisable(GL_DEPTH_TEST);
    if (showLabels && !fonts.empty() && fonts.front())
    {
        typedef boundary_areas_cache_t::Cycle Cycle;
        typedef ky::heat_conduction_2d::Material Material;
        int number = 0;
        for (const auto& mesh : data.areas->getMeshes())
        {
            ++number; // cavities keep their numbers when hidden
            const Material* m = static_cast<const Material*>(static_cast<const Cycle*>(mesh.cycle));
            if (!showCavities && m && m->type == Material::cavity)
                continue;
            const std::wstring text = std::to_wstring(number);
            vec3<double> s = camera->projectToScreen(mesh.interiorPoint);
            s.y -= 8;
            float tw = 0, th = 0;
            fonts.front()->getTextExtent(text, tw, th);
            const double w = tw * renderScale;
            if (placeScreenText(vec2<double>(s.x, s.y), w, map))
                drawScreenText(vec2<float>(static_cast<float>(s.x), static_cast<float>(s.y)),
                               textColor, text, background ? 18 : 0, boxColor);
        }
    }
    glEnable(GL_DEPTH_TEST);
    if (const auto graph = resultSection())
        drawArchQuads(*graph, data.areas->getArchQuads(), data.areas->quadArches);
}

void GLCanvas::drawAreasAndIsotherms(const ResultLayerData& data, const vec4<float>& linesColor,
                                     TextPlacementMap& map, const vec3<double>& maxCorner)
{
    const field_payload_t* field = data.temperature;
    if (!data.settings || !hasField(field))
        return;
    const bool fragmentPrograms = shaders && shaders->hasFragmentPrograms();
    glEnable(GL_BLEND);
    setBlendForTransparency(fragmentPrograms, 0.5f);
    const bool showCavities = flag(group(data.settings, "areas"), "show_cavities", true);
    if (data.areas)
        drawAreasBelow(*data.areas, rgb(linesColor), maxCorner.z, showCavities);
    if (fragmentPrograms)
        glBlendColor(0.7f, 0.7f, 0.7f, 0.7f);
    else
        glDisable(GL_BLEND);
    const double height = maxCorner.z;
    const ky::math::mat4 flatten =
        ky::math::multiply(ky::math::scale4(1, 1, 0), ky::math::translation4(0, 0, 1.001 * height));
    const bool is3D = camera->is3D();
    const ky::math::mat4 modelView =
        is3D ? ky::math::multiply(flatten, camera->getModelView()) : camera->getModelView();
    const ky::math::mat4 viewProj =
        is3D ? ky::math::multiply(flatten, camera->getModelViewProjection())
             : camera->getModelViewProjection();
    glDisable(GL_CULL_FACE);
    if (shaders)
        shaders->drawTemperatureField(
            field->positions, field->colors, field->coefficients, field->indices, viewProj.data(),
            modelView.data(), camera->getProjection().data(), static_cast<float>(field->displayMin),
            static_cast<float>(field->displayScale));
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (data.isotherms)
    {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadMatrixd(camera->getProjection().data());
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(modelView.data());
        drawIsotherms(*data.isotherms, map, false);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
}

std::wstring GLCanvas::formatTemperature(double value) const
{
    const std::wstring celsius = ky::translate("°C");
    std::wstring unit = celsius;
    if (unitsManager)
    {
        unit = unitsManager->getUnitName(celsius);
        value = value * unitsManager->getFactor(celsius) + unitsManager->getOffset(celsius);
    }
    return fixedText(L"%.2f", value) + L" " + unit;
}

bool GLCanvas::getColorScaleLegend(wxBitmap& bitmap, std::wstring& minText, std::wstring& maxText)
{
    // The areas-and-isotherms view draws the temperature field over the areas: same scale.
    if (viewMode != Temperature && viewMode != Isotherms && viewMode != FlowRate &&
        viewMode != AreasAndIsotherms)
        return false;
    const field_payload_t* field = nullptr;
    if (fixedResultData)
        field = viewMode == FlowRate ? fixedResultData->flux : fixedResultData->temperature;
    else if (currentRenderingSettings())
        field = viewMode == FlowRate ? &resultsManager->getFluxSurfaceData()
                                     : &resultsManager->getTemperatureMapData();
    if (!field || colorScaleImages.GetImageCount() < 2)
        return false;
    const bool flow = viewMode == FlowRate;
    const std::wstring base = ky::translate(flow ? "W/m²" : "°C");
    const std::wstring unit = unitsManager ? unitsManager->getUnitName(base) : base;
    const auto text = [&](double v)
    {
        if (unitsManager)
            v = v * unitsManager->getFactor(base) + unitsManager->getOffset(base);
        return fixedText(flow ? L"%.3f" : L"%.2f", v) + L" " + unit;
    };
    bitmap = colorScaleImages.GetBitmap(flow ? 1 : 0);
    minText = text(field->displayMin);
    maxText = text(field->displayMax);
    return true;
}

} // namespace Termivo
