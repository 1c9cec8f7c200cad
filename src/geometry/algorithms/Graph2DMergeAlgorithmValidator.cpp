/*
 * Copies the nodes and arches of several graphs one after another into a single output graph.
 * validate() collects the graph inputs in link order, checks the output and that no input shares
 * its graph before clearing it, then picks the copyGraphInto() overload by each graph's dynamic
 * type. Both overloads run the same template, which keeps the address of each node's copy in the
 * source node's scratch pointer so that arches can be tied to the copies. The source graphs are
 * therefore written to during a run.
 */
#include "geometry/algorithms/Graph2DMergeAlgorithmValidator.h"

#include "geometry/algorithms/DebugLog.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"

#include <ostream>
#include <vector>

namespace ky
{
namespace geometry
{
namespace
{

template <class Source> void copyInto(Source& source, lines_graph_t& target)
{
    for (auto* node : source.nodes)
        node->scratch = target.addNode(node->position, false, 0);
    for (auto* arch : source.arches)
    {
        // An arch from A to B becomes one from A's copy to B's copy, so the nodes have to be
        // copied first for these lookups to work.
        auto* from = static_cast<lines_graph_t::Node*>(arch->startNode->scratch);
        auto* to = static_cast<lines_graph_t::Node*>(arch->endNode->scratch);
        // A node the target's index refused has no copy; its arches cannot follow.
        if (!from || !to)
            continue;
        if (lines_graph_t::Arch* copy = target.addArch(from, to))
        {
            // The segment part only: the element data of an elements arch stays behind.
            const Segment2D<double, math::vec2<double>>& segment = *arch;
            static_cast<Segment2D<double, math::vec2<double>>&>(*copy) = segment;
        }
    }
    // Otherwise the source would keep pointers into the target graph, which may be rebuilt while
    // the source lives on.
    for (auto* node : source.nodes)
        node->scratch = nullptr;
}

} // namespace

void copyGraphInto(lines_graph_t& source, lines_graph_t& target)
{
    copyInto(source, target);
}

void copyGraphInto(heat_conduction_2d::elements_graph_t& source, lines_graph_t& target)
{
    copyInto(source, target);
}

template <class LinesGraph, class ElementsGraph, class OutGraph>
bool Graph2DMergeAlgorithmValidator<LinesGraph, ElementsGraph, OutGraph>::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;

    std::vector<Graph2DAlgorithmValidator*> graphInputs;
    for (const auto& in : inValidators)
        if (Graph2DAlgorithmValidator* node = exactGraphNode(in.lock().get()))
            graphInputs.push_back(node);
    // Without a graph input the progress share would divide by zero.
    if (graphInputs.empty() || outValidators.size() != 1)
        throwInvalidLinks();
    OutGraph* output = graphOf<OutGraph>(outValidators[0].get());
    if (!output)
        throwInvalidLinks();
    // Copying a graph into itself would read the lists it appends to.
    for (Graph2DAlgorithmValidator* node : graphInputs)
        if (node->graph.get() == static_cast<Graph2DBase*>(output))
            throwInvalidLinks();

    debugLog() << "Graph2D merge algorithm started\n";
    const DebugLogTimer timer;
    const int weight = progressWeight();
    // Integer division: with weight 10 and 3 inputs the share is 3 and the last call reports the
    // missing 1; with 12 inputs the share is 0 and the last call reports all 10.
    const int share = weight / static_cast<int>(graphInputs.size());
    int reported = 0;

    output->clear();
    for (Graph2DAlgorithmValidator* node : graphInputs)
    {
        // An input without a graph ends in the throw too, since dynamic_cast of a null pointer
        // gives null.
        if (auto* lines = dynamic_cast<LinesGraph*>(node->graph.get()))
            copyGraphInto(*lines, *output);
        else if (auto* elements = dynamic_cast<ElementsGraph*>(node->graph.get()))
            copyGraphInto(*elements, *output);
        else
            throwInvalidLinks();
        if (progressCallback)
            progressCallback(share, std::wstring());
        reported += share;
    }
    if (reported < weight && progressCallback)
        progressCallback(weight - reported, std::wstring());

    debugLog() << "total time: " << timer.milliseconds() << "\n\n";
    return AlgorithmValidator::validate();
}

template class Graph2DMergeAlgorithmValidator<lines_graph_t, heat_conduction_2d::elements_graph_t,
                                              lines_graph_t>;

} // namespace geometry
} // namespace ky
