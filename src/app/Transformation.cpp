#include "app/Transformation.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/Translate.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "labels/LabelValidator.h"
#include "project/ProjectData.h"

#include <boost/math/constants/constants.hpp>

#include <cmath>
#include <limits>
#include <set>
#include <sstream>

namespace Termivo
{

namespace
{

typedef ky::math::vec2<double> point_t;
typedef ky::math::vec2<float> vec2f;

ParameterVector buildTransformationDescriptors()
{
    const std::wstring name = ky::translate("Transformation");
    auto parameter = [](const char* bind, const char* label, const char* type, const wchar_t* unit,
                        const boost::any& def)
    {
        parameter_map_t d;
        d["name"] = std::wstring(ky::translate(label));
        d["bind"] = std::string(bind);
        d["type"] = std::string(type);
        d["unit"] = std::wstring(unit);
        d["format"] = std::wstring(L"%.4f");
        d["default"] = def;
        return d;
    };
    auto kind = [&](const char* descriptorName, const char* label, ParameterVector parameters)
    {
        parameter_map_t d;
        d["name"] = name;
        d["type_name"] = std::wstring(ky::translate(label));
        d["bind"] = std::string("transformation");
        d["__descriptor_name__"] = std::string(descriptorName);
        d["type"] = std::string("parameter_map");
        d["parameter_map"] = parameters;
        return d;
    };
    const boost::any origin = vec2f(0.0f, 0.0f);
    ParameterVector list;
    list.push_back(kind("__traslation__", "Translation",
                        {parameter("traslation", "Translation", "vec2", L"m", origin)}));
    list.push_back(kind("__rotation__", "Rotation",
                        {parameter("rotation", "Rotation", "float", L"\u00B0", 0.0f),
                         parameter("center", "Rotation center", "vec2", L"m", origin)}));
    list.push_back(kind("__scale__", "Scale",
                        {parameter("scale", "Scale", "vec2", L" ", vec2f(1.0f, 1.0f)),
                         parameter("center", "Scale center", "vec2", L"m", origin)}));
    list.push_back(kind("__h_mirror__", "Horizontal mirror", ParameterVector()));
    list.push_back(kind("__v_mirror__", "Vertical mirror", ParameterVector()));
    list.push_back(
        kind("__center_to_selected_nodes__", "Center to selected nodes", ParameterVector()));
    return list;
}

point_t readPoint(const parameter_map_t& map, const char* key)
{
    vec2f v(0.0f, 0.0f);
    getParameter(key, map, v);
    return point_t(v.x, v.y);
}

/// Positions of every node before the move, to put them back when a tree refuses one.
template <class Graph> std::vector<point_t> nodePositions(const Graph& graph)
{
    std::vector<point_t> out;
    out.reserve(graph.nodes.size());
    for (const auto* node : graph.nodes)
        out.push_back(node->position);
    return out;
}

template <class Graph> bool moveNodes(Graph& graph, const TransformationStep& step)
{
    const std::vector<point_t> before = nodePositions(graph);
    for (auto* node : graph.nodes)
        node->position = step.apply(node->position);
    if (graph.updateNodes(graph.nodes))
        return true;
    for (std::size_t i = 0; i < graph.nodes.size(); ++i)
        graph.nodes[i]->position = before[i];
    graph.updateNodes(graph.nodes);
    return false;
}

/// Nodes, the cycles' contained points, the cycle tree, and the orientation rule after a
/// reflection.
template <class Graph> bool moveCyclicGraph(Graph& graph, const TransformationStep& step)
{
    if (!moveNodes(graph, step))
        return false;
    for (auto* cycle : graph.cycles)
        for (point_t& p : cycle->contained_points)
            p = step.apply(p);
    graph.updateCycles();
    if (step.reversesOrientation())
        graph.reverseCycleArches();
    return true;
}

void moveSectionElements(ky::geometry::Graph2DBase& graph, const TransformationStep& step)
{
    ky::heat_conduction_2d::section_element_vector_t* elements = nullptr;
    if (!graph.parameterMap || !findParameter("section_elements", *graph.parameterMap, elements))
        return;
    if (step.kind == TransformationStep::Scale)
    {
        const double k = step.elementFactor();
        TransformationStep uniform = step;
        uniform.factors = point_t(k, k);
        for (const auto& element : *elements)
        {
            if (!element)
                continue;
            element->v1 = uniform.apply(element->v1);
            element->v2 = uniform.apply(element->v2);
            element->width *= k;
            element->length_offset *= k;
            element->width_offset *= k;
        }
        return;
    }
    for (const auto& element : *elements)
    {
        if (!element)
            continue;
        element->v1 = step.apply(element->v1);
        element->v2 = step.apply(element->v2);
    }
}

void moveLabel(LabelValidator& label, const TransformationStep& step)
{
    for (int i = 0, n = label.getPointCount(); i < n; ++i)
    {
        LabelValidator::vec3f p;
        if (!label.getPoint(i, p))
            continue;
        const point_t moved = step.apply(point_t(p.x, p.y));
        label.setPoint(i, LabelValidator::vec3f(static_cast<float>(moved.x),
                                                static_cast<float>(moved.y), p.z));
    }
}

template <class Graph>
Graph* graphOf(const boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator>& node)
{
    return node ? dynamic_cast<Graph*>(node->graph.get()) : nullptr;
}

} // namespace

const ParameterVector& transformationDescriptors()
{
    static const ParameterVector list = buildTransformationDescriptors();
    return list;
}

bool TransformationStep::reversesOrientation() const
{
    switch (kind)
    {
    case HorizontalMirror:
    case VerticalMirror:
        return true;
    case Scale:
        return factors.x * factors.y < 0.0;
    default:
        return false;
    }
}

point_t TransformationStep::apply(const point_t& p) const
{
    switch (kind)
    {
    case Translation:
        return point_t(p.x + offset.x, p.y + offset.y);
    case Rotation:
    {
        const double c = std::cos(angle), s = std::sin(angle);
        const double dx = p.x - center.x, dy = p.y - center.y;
        return point_t(center.x + dx * c - dy * s, center.y + dx * s + dy * c);
    }
    case Scale:
        return point_t(center.x + factors.x * (p.x - center.x),
                       center.y + factors.y * (p.y - center.y));
    case HorizontalMirror:
        return point_t(-p.x, p.y);
    case VerticalMirror:
        return point_t(p.x, -p.y);
    default:
        return p;
    }
}

TransformationStep readTransformation(const parameter_map_t& transformation)
{
    TransformationStep step;
    const std::string kind = getParameterString("__descriptor_name__", transformation);
    if (kind == "__traslation__" || kind == "__center_to_selected_nodes__")
    {
        step.kind = TransformationStep::Translation;
        step.offset = readPoint(transformation, "traslation");
    }
    else if (kind == "__rotation__")
    {
        step.kind = TransformationStep::Rotation;
        double degrees = 0.0;
        ky::getDoubleParameter("rotation", transformation, degrees);
        step.angle = degrees / 180.0 * boost::math::constants::pi<double>();
        step.center = readPoint(transformation, "center");
    }
    else if (kind == "__scale__")
    {
        step.kind = TransformationStep::Scale;
        step.factors = readPoint(transformation, "scale");
        step.center = readPoint(transformation, "center");
    }
    else if (kind == "__h_mirror__")
        step.kind = TransformationStep::HorizontalMirror;
    else if (kind == "__v_mirror__")
        step.kind = TransformationStep::VerticalMirror;
    return step;
}

std::wstring transformationRefusal(const TransformationStep& step)
{
    if (step.kind != TransformationStep::Scale)
        return std::wstring();
    // Not-a-number factors fail these tests too.
    if (!(std::fabs(step.factors.x) >= 1e-9) || !(std::fabs(step.factors.y) >= 1e-9))
        return ky::translate("A scale factor of zero would collapse the drawing.");
    if (!(step.elementFactor() > 0.0))
        return ky::translate(
            "The mean of the two scale factors must be positive to scale section elements.");
    return std::wstring();
}

std::wstring scaleBelowToleranceRefusal(const ky::geometry::lines_graph_t& lines,
                                        const TransformationStep& step, double tolerance)
{
    if (step.kind != TransformationStep::Scale)
        return std::wstring();
    // Lines the drawing's tolerance tells apart now, and would no longer: the cleaning of the
    // drawing welds them, and the section loses its areas or keeps slivers no solve balances.
    double shortest = std::numeric_limits<double>::max();
    for (const auto* arch : lines.arches)
    {
        const point_t a = arch->startNode->position;
        const point_t b = arch->endNode->position;
        const double before = std::hypot(b.x - a.x, b.y - a.y);
        const point_t sa = step.apply(a);
        const point_t sb = step.apply(b);
        const double after = std::hypot(sb.x - sa.x, sb.y - sa.y);
        if (before >= tolerance && after < tolerance)
            shortest = std::min(shortest, after);
    }
    if (shortest == std::numeric_limits<double>::max())
        return std::wstring();
    std::wstring text = ky::translate("The scaled drawing would be too small to mesh: a line "
                                      "of it would be %s m long, below the drawing's tolerance "
                                      "of %s m.");
    for (const double value : {shortest, tolerance})
    {
        std::wostringstream number;
        number.precision(3);
        number << value;
        const std::size_t at = text.find(L"%s");
        if (at != std::wstring::npos)
            text.replace(at, 2, number.str());
    }
    return text;
}

bool applyTransformation(const boost::shared_ptr<ProjectData>& project, int group,
                         const parameter_map_t& values, const std::vector<point_t>& selectedNodes,
                         std::wstring* refusal)
{
    using namespace ky::heat_conduction_2d;
    auto fail = [&](const std::wstring& why)
    {
        if (refusal)
            *refusal = why;
        return false;
    };
    if (!project || !project->getValidatorGraph())
        return fail(ky::translate("There is no drawing to transform."));
    ValidatorGraph<double>& graph = *project->getValidatorGraph();
    auto linesNode = graph.getConstructionLinesValidator(group);
    if (!linesNode)
        return fail(ky::translate("There is no drawing to transform."));
    auto* lines = graphOf<ky::geometry::lines_graph_t>(linesNode);

    parameter_map_t transformation;
    getParameter("transformation", values, transformation);
    TransformationStep step = readTransformation(transformation);
    if (getParameterString("__descriptor_name__", transformation) == "__center_to_selected_nodes__")
    {
        point_t c(0.0, 0.0);
        if (!selectedNodes.empty())
        {
            point_t sum(0.0, 0.0);
            for (const point_t& p : selectedNodes)
                sum = point_t(sum.x + p.x, sum.y + p.y);
            const double w = 1.0 / static_cast<double>(selectedNodes.size());
            c = point_t(sum.x * w, sum.y * w);
        }
        else if (lines)
        {
            point_t mn, mx;
            lines->getBoundingBox(mn, mx, true);
            if (!lines->nodes.empty() && mn.x != std::numeric_limits<double>::max())
                c = point_t((mn.x + mx.x) * 0.5, (mn.y + mx.y) * 0.5);
        }
        // Kept in double: the centre of an arbitrary selection is rarely a float.
        step.kind = TransformationStep::Translation;
        step.offset = point_t(-c.x, -c.y);
    }
    const std::wstring why = transformationRefusal(step);
    if (!why.empty())
        return fail(why);
    if (lines)
        if (const auto pslg = graph.getPslgValidator(group))
        {
            const std::wstring small = scaleBelowToleranceRefusal(*lines, step, pslg->threshold);
            if (!small.empty())
                return fail(small);
        }

    bool complete = true;
    if (lines)
        complete = moveNodes(*lines, step) && complete;
    linesNode->invalidate();
    // The lines the fill stage made from them are what the areas view draws and fills in:
    // moved in place like the areas, they agree with the areas until that stage runs again.
    if (auto* pslgLines = graphOf<ky::geometry::lines_graph_t>(
            graph.getPslgConstructionLinesValidator(group)))
        if (pslgLines != lines)
            complete = moveNodes(*pslgLines, step) && complete;

    for (int n = 0, count = graph.getElementsGroupCount(group); n < count; ++n)
    {
        auto node = graph.getElementsGroupValidator(group, n);
        if (auto* elements = graphOf<elements_graph_t>(node))
        {
            if (moveCyclicGraph(*elements, step))
                moveSectionElements(*elements, step);
            else
                complete = false;
        }
        if (node)
            node->invalidate();
    }

    std::set<const LabelValidator*> movedLabels;
    for (int fill = 0, fills = graph.getPslgFillCount(group); fill < fills; ++fill)
    {
        if (auto* areas = graphOf<areas_graph_t>(graph.getAreasValidator(group, fill)))
            complete = moveCyclicGraph(*areas, step) && complete;
        for (int v = 0, variants = graph.getBoundaryVariantCount(group, fill); v < variants; ++v)
        {
            if (auto* boundary =
                    graphOf<boundary_graph_t>(graph.getBoundaryValidator(group, fill, v)))
            {
                // The cycles' contained points stay: the boundary stage computes them anew.
                if (moveNodes(*boundary, step))
                {
                    boundary->updateCycles();
                    // The faces hidden for now move with the drawing they belong to.
                    for (auto& hidden : boundary->hiddenAssignments)
                        hidden.setPoints(step.apply(hidden.v1), step.apply(hidden.v2));
                }
                else
                    complete = false;
            }
            auto dictionary = graph.getDictionaryValidator(group, fill, v);
            if (!dictionary)
                continue;
            for (const auto& entry : dictionary->getGroup("labels"))
            {
                auto label = boost::dynamic_pointer_cast<LabelValidator>(entry.second.lock());
                // A label reached from several variants moves once.
                if (label && movedLabels.insert(label.get()).second)
                    moveLabel(*label, step);
            }
        }
    }
    if (!complete)
        return fail(ky::translate("Part of the drawing could not be moved that far."));
    return true;
}

} // namespace Termivo
