/*
 * Adds two closed rectangles beside a lines graph's bounding box and hands their centres and
 * materials to a parameter map node. A run resolves its four neighbours, copies the input graph if
 * the output is another object, takes off strips left by an earlier run and then, if the parameter
 * is on, appends new ones. The sizes of the node and arch lists from before the addition are
 * stored in the graph itself, and removal later cuts the lists back to them. This works only while
 * the strips are the last entries of both lists.
 */
#include "geometry/algorithms/Graph2DAutoAdiabaticAlgorithmValidator.h"

#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/algorithms/AddLineSegment.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <vector>

namespace ky
{
namespace geometry
{
namespace
{

typedef math::vec2<double> vec2;

// The list sizes before the strips were added, kept in the graph's own property map: a merge
// rebuilds the graph with clear(), which erases them together with the strips.
const char* const stripNodesKey = "auto_adiabatic_node_count";
const char* const stripArchesKey = "auto_adiabatic_arch_count";

void addRectangle(lines_graph_t& graph, const vec2 (&corners)[4])
{
    // The corners come in ring order; the remainder closes the ring, giving the sides 0-1, 1-2,
    // 2-3 and 3-0.
    for (int i = 0; i < 4; ++i)
        addLineSegment(graph, corners[i], corners[(i + 1) % 4], nullptr, nullptr, true, 0.0);
}

} // namespace

bool addAdiabaticStrips(lines_graph_t& graph, const vec2& direction, double w, vec2& centre1,
                        vec2& centre2)
{
    vec2 mn, mx;
    if (graph.nodes.empty())
        return false;
    graph.getBoundingBox(mn, mx, true);
    // The negated comparison also turns away a NaN width, which w <= 0 would let through.
    if (mn.x > mx.x || mn.y > mx.y || !(w > 0) || !std::isfinite(w))
        return false;
    if (direction.y < direction.x)
    {
        const vec2 left[4] = {vec2(mn.x - w, mn.y), vec2(mn.x, mn.y), vec2(mn.x, mx.y),
                              vec2(mn.x - w, mx.y)};
        const vec2 right[4] = {vec2(mx.x + w, mn.y), vec2(mx.x, mn.y), vec2(mx.x, mx.y),
                               vec2(mx.x + w, mx.y)};
        addRectangle(graph, left);
        addRectangle(graph, right);
        // For a box from (0, 0) to (10, 4) and w = 1 the left strip spans x from -1 to 0, so the
        // centres are (-0.5, 2) and (10.5, 2). The other branch would give (5, -0.5) and (5, 4.5).
        centre1 = vec2(mn.x - w / 2, (mn.y + mx.y) / 2);
        centre2 = vec2(mx.x + w / 2, (mn.y + mx.y) / 2);
    }
    else
    {
        const vec2 bottom[4] = {vec2(mn.x, mn.y), vec2(mx.x, mn.y), vec2(mx.x, mn.y - w),
                                vec2(mn.x, mn.y - w)};
        const vec2 top[4] = {vec2(mx.x, mx.y), vec2(mx.x, mx.y + w), vec2(mn.x, mx.y + w),
                             vec2(mn.x, mx.y)};
        addRectangle(graph, bottom);
        addRectangle(graph, top);
        centre1 = vec2((mn.x + mx.x) / 2, mn.y - w / 2);
        centre2 = vec2((mn.x + mx.x) / 2, mx.y + w / 2);
    }
    return true;
}

bool removeAdiabaticStrips(lines_graph_t& graph)
{
    parameter_map_t& map = *graph.parameterMap;
    int nodeCount = -1, archCount = -1;
    const bool marked = getParameter<int>(stripNodesKey, map, nodeCount) &&
                        getParameter<int>(stripArchesKey, map, archCount);
    // Erased before the counts are judged, so marks that do not fit the graph cannot be applied on
    // a later call.
    map.erase(stripNodesKey);
    map.erase(stripArchesKey);
    if (!marked || nodeCount < 0 || archCount < 0 ||
        static_cast<std::size_t>(nodeCount) > graph.nodes.size() ||
        static_cast<std::size_t>(archCount) > graph.arches.size())
        return false;
    // The strips were appended last: take them off from the end, so nothing else moves.
    std::list<lines_graph_t::Arch*> arches;
    for (std::size_t i = graph.arches.size(); i-- > static_cast<std::size_t>(archCount);)
        arches.push_back(graph.arches[i]);
    graph.removeArches(arches, false, nullptr);
    // Nodes go after the arches that use them. A corner shared with the drawing has an index below
    // nodeCount and stays; with nodeCount 6 and 12 nodes, 11 down to 6 are removed.
    for (std::size_t i = graph.nodes.size(); i-- > static_cast<std::size_t>(nodeCount);)
        graph.removeNodes(std::list<lines_graph_t::Node*>(1, graph.nodes[i]), false, nullptr);
    return !arches.empty();
}

heat_conduction_2d::Material adiabaticStripMaterial()
{
    heat_conduction_2d::Material m;
    m.type = heat_conduction_2d::Material::adiabatic;
    m.color = math::vec4<float>(0.f, 0.7f, 0.f, 1.f);
    m.thickness = 0.2;
    return m;
}

template <class LinesGraph> bool Graph2DAutoAdiabaticAlgorithmValidator<LinesGraph>::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;

    LinesGraph* input = graphOf<LinesGraph>(getInput("graph"));
    LinesGraph* output =
        outValidators.empty() ? nullptr : graphOf<LinesGraph>(outValidators[0].get());
    auto parametersNode =
        boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(getInput("parameters").lock());
    auto results =
        boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(getOutput("results"));
    if (!input || !output || !parametersNode || !results)
        throwInvalidLinks();
    const parameter_map_t& parameters = parametersNode->getParameterMap();

    if (output != input)
        output->assign(*input);
    // Strips of an earlier run on this same graph object go first: running again without a new
    // merge must not stack them.
    removeAdiabaticStrips(*output);

    std::vector<vec2> positions;
    if (boolParameter("adiabatic_areas_autogeneration", parameters))
    {
        int hint = 0;
        getParameterInt("flow_direction_hint", parameters, hint);
        // Hints 0 and 1 give strips left and right, any other value strips below and above.
        const vec2 direction = hint == 0 || hint == 1 ? vec2(1, 0) : vec2(0, 1);
        vec2 mn, mx;
        output->getBoundingBox(mn, mx, true);
        // A tenth of the longer side: a 10 by 4 box gets w = 1. A box shrunk to a point gives 0,
        // which addAdiabaticStrips() refuses.
        const double w = 0.1 * std::max(mx.x - mn.x, mx.y - mn.y);
        const std::size_t nodesBefore = output->nodes.size();
        const std::size_t archesBefore = output->arches.size();
        vec2 c1, c2;
        // An empty drawing has no box to put strips beside.
        if (!output->nodes.empty() && addAdiabaticStrips(*output, direction, w, c1, c2))
        {
            // Written only once strips exist, with the sizes taken before they were added, so
            // removal cuts back to the bare drawing.
            setParameter(stripNodesKey, *output->parameterMap, static_cast<int>(nodesBefore));
            setParameter(stripArchesKey, *output->parameterMap, static_cast<int>(archesBefore));
            positions = {c1, c2};
            const heat_conduction_2d::Material strip = adiabaticStripMaterial();
            results->setParameter("fill_base_cycles",
                                  std::vector<heat_conduction_2d::Material>{strip, strip});
        }
    }
    // Written even when no strips were added, then empty, so positions from an earlier run do not
    // stay behind.
    results->setParameter("fill_positions", positions);
    return AlgorithmValidator::validate();
}

template class Graph2DAutoAdiabaticAlgorithmValidator<lines_graph_t>;

} // namespace geometry
} // namespace ky
