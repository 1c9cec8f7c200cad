#pragma once
// The front of a construction-lines group's validator graph, wired as the project builds it:
// construction lines and elements groups -> "merge" -> one graph object shared by
// "merged_construction_lines" and "auto_adiabatic_construction_lines" -> "pslg" ->
// "pslg_construction_lines" and "pslg_residual"; "global_parameters" feeds "merge" and
// "auto_adiabatic", which also writes "results". Also small graph helpers for the tests.

#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/algorithms/DebugLog.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "geometry/algorithms/Graph2DAutoAdiabaticAlgorithmValidator.h"
#include "geometry/algorithms/Graph2DMergeAlgorithmValidator.h"
#include "geometry/algorithms/PSLGAlgorithmValidator.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace algorithms_test
{

typedef ky::math::vec2<double> vec2;
typedef ky::geometry::lines_graph_t lines_graph_t;
typedef ky::heat_conduction_2d::elements_graph_t elements_graph_t;
typedef ky::geometry::Graph2DAlgorithmValidator GraphNode;
typedef ky::ParameterMapAlgorithmValidator ParamNode;
typedef ky::geometry::graph2D_merge_validator_t Merge;
typedef ky::geometry::graph2D_auto_adiabatic_validator_t AutoAdiabatic;
typedef ky::geometry::pslg_validator_t Pslg;

inline boost::shared_ptr<lines_graph_t> newLines()
{
    return boost::make_shared<lines_graph_t>(vec2(1, 1), false, true);
}

inline boost::shared_ptr<GraphNode> graphNode(const char* name,
                                              boost::shared_ptr<ky::geometry::Graph2DBase> g)
{
    return boost::make_shared<GraphNode>(name, g);
}

/// Keeps nodes alive that tests link only as inputs (targets hold their inputs weakly).
inline std::vector<ky::AlgorithmValidatorPtr>& keepAlive()
{
    static std::vector<ky::AlgorithmValidatorPtr> nodes;
    return nodes;
}

template <class T> boost::shared_ptr<T> kept(boost::shared_ptr<T> node)
{
    keepAlive().push_back(node);
    return node;
}

inline boost::shared_ptr<ParamNode> paramNode(const char* name)
{
    return boost::make_shared<ParamNode>(name, ParameterVector());
}

/// Adds a segment between two new-or-reused (exactly coincident) nodes.
template <class Graph> void addSegment(Graph& g, vec2 a, vec2 b)
{
    auto* n1 = g.addNode(a, true, 0);
    auto* n2 = g.addNode(b, true, 0);
    g.addArch(n1, n2);
}

/// A closed polygon of new-or-reused nodes.
template <class Graph> void addLoop(Graph& g, const std::vector<vec2>& points)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        addSegment(g, points[i], points[(i + 1) % points.size()]);
}

inline std::vector<vec2> rect(double x0, double y0, double x1, double y1)
{
    return {vec2(x0, y0), vec2(x1, y0), vec2(x1, y1), vec2(x0, y1)};
}

/// Undirected end points of every arch, each pair sorted, the list sorted: a graph's geometry
/// independent of node order and arch direction.
template <class Graph> std::vector<std::pair<vec2, vec2>> segments(const Graph& g)
{
    auto less = [](const vec2& a, const vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    std::vector<std::pair<vec2, vec2>> out;
    for (const auto* a : g.arches)
    {
        vec2 p = a->startNode->position, q = a->endNode->position;
        if (less(q, p))
            std::swap(p, q);
        out.emplace_back(p, q);
    }
    std::sort(out.begin(), out.end(),
              [&](const std::pair<vec2, vec2>& a, const std::pair<vec2, vec2>& b)
              {
                  if (less(a.first, b.first))
                      return true;
                  if (less(b.first, a.first))
                      return false;
                  return less(a.second, b.second);
              });
    return out;
}

/// Captures the debug log for the lifetime of the object.
struct LogCapture
{
    std::ostringstream text;
    LogCapture() { ky::setDebugLogStream(&text); }
    ~LogCapture() { ky::setDebugLogStream(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The integers that follow each occurrence of `label`.
    std::vector<long long> values(const std::string& label) const
    {
        std::vector<long long> out;
        const std::string s = text.str();
        for (std::size_t at = s.find(label); at != std::string::npos;
             at = s.find(label, at + label.size()))
            out.push_back(std::stoll(s.substr(at + label.size())));
        return out;
    }
};

/// Records every progress report.
struct ProgressLog
{
    std::vector<int> steps;
    ky::AlgorithmValidator::ProgressCallback callback()
    {
        return [this](int n, const std::wstring&) { steps.push_back(n); };
    }
    int total() const
    {
        int sum = 0;
        for (int s : steps)
            sum += s;
        return sum;
    }
};

struct Pipeline
{
    boost::shared_ptr<lines_graph_t> lines = newLines();
    boost::shared_ptr<lines_graph_t> merged = newLines();
    boost::shared_ptr<lines_graph_t> pslgGraph = newLines();
    boost::shared_ptr<lines_graph_t> residualGraph = newLines();
    std::vector<boost::shared_ptr<elements_graph_t>> groups;
    std::vector<boost::shared_ptr<GraphNode>> groupNodes;

    boost::shared_ptr<GraphNode> constructionLines = graphNode("construction_lines", lines);
    boost::shared_ptr<ParamNode> globals = paramNode("global_parameters");
    boost::shared_ptr<Merge> merge = boost::make_shared<Merge>("merge");
    boost::shared_ptr<GraphNode> mergedNode = graphNode("merged_construction_lines", merged);
    boost::shared_ptr<AutoAdiabatic> autoAdiabatic =
        boost::make_shared<AutoAdiabatic>("auto_adiabatic");
    boost::shared_ptr<GraphNode> adiabaticNode =
        graphNode("auto_adiabatic_construction_lines", merged);
    boost::shared_ptr<ParamNode> results = paramNode("results");
    boost::shared_ptr<Pslg> pslg = boost::make_shared<Pslg>("pslg");
    boost::shared_ptr<GraphNode> pslgNode = graphNode("pslg_construction_lines", pslgGraph);
    boost::shared_ptr<GraphNode> residualNode = graphNode("pslg_residual", residualGraph);

    explicit Pipeline(int elementGroups = 0)
    {
        ky::linkValidators(constructionLines, merge);
        for (int i = 0; i < elementGroups; ++i)
        {
            groups.push_back(boost::make_shared<elements_graph_t>(vec2(1, 1), true));
            groupNodes.push_back(graphNode("elements_group", groups.back()));
            ky::linkValidators(groupNodes.back(), merge);
        }
        ky::bindValidators(globals, merge, "parameters", "merge");
        ky::linkValidators(merge, mergedNode);
        ky::bindValidators(mergedNode, autoAdiabatic, "graph", "auto_adiabatic");
        ky::bindValidators(globals, autoAdiabatic, "parameters", "auto_adiabatic");
        ky::linkValidators(autoAdiabatic, adiabaticNode);
        ky::bindValidators(autoAdiabatic, results, "auto_adiabatic", "results");
        ky::linkValidators(adiabaticNode, pslg);
        ky::bindValidators(pslg, pslgNode, "pslg", "pslg_graph");
        ky::bindValidators(pslg, residualNode, "pslg", "pslg_residual");
    }

    /// Generation on or off and the flow hint; makes the merge and the strips stale.
    void setStrips(bool on, int hint)
    {
        globals->setParameter("adiabatic_areas_autogeneration", on);
        globals->setParameter("flow_direction_hint", hint);
    }

    std::vector<vec2> fillPositions() const
    {
        std::vector<vec2> out;
        getParameter("fill_positions", results->getParameterMap(), out);
        return out;
    }
};

} // namespace algorithms_test
