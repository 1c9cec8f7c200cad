#include "geometry/algorithms/PSLGBoundaryAlgorithmValidator.h"

#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/GraphQueries.h"
#include "geometry/algorithms/BoundaryIncreasedResistanceValidator.h"
#include "geometry/algorithms/BoundaryPaths.h"
#include "geometry/algorithms/CavityClassification.h"
#include "geometry/algorithms/CavityDetectionParameters.h"
#include "geometry/algorithms/DebugLog.h"
#include "geometry/algorithms/HolePeeling.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <list>
#include <ostream>
#include <vector>

namespace ky
{
namespace geometry
{

namespace
{

const double peelingWidth = 0.3;
const double peelingTolerance = 0.0001;
const double screwGapA = 0.002;
const double screwGapB = 0.01;
const double screwTolerance = 0.0001;

/// The closure of a cut and, nested the same way, of its children; false when the cut's ends
/// were never made nodes.
bool closureFromCut(const Cut& cut, PathClosureSimple& out)
{
    if (!cut.firstNode || !cut.secondNode)
        return false;
    out.start_node = static_cast<int>(cut.firstNode->index);
    out.end_node = static_cast<int>(cut.secondNode->index);
    out.type = cut.kind;
    out.closures.clear();
    for (const Cut& child : cut.children)
    {
        PathClosureSimple c;
        if (closureFromCut(child, c))
            out.closures.push_back(c);
    }
    return true;
}

parameter_map_t parameterMapOf(const boost::weak_ptr<AlgorithmValidator>& node, bool& found)
{
    auto holder = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(node.lock());
    found = holder != nullptr;
    return holder ? holder->getParameterMap() : parameter_map_t();
}

typedef heat_conduction_2d::boundary_graph_t zone_graph_t;
typedef heat_conduction_2d::boundary_segment_t zone_segment_t;
typedef zone_graph_t::point_t zone_point_t;

double zoneLineDistance(const zone_segment_t& a, const zone_point_t& p)
{
    return std::fabs((a.a * p.x + a.b * p.y + a.c) / a.sqrtA2B2);
}

/// Where `target` has one outer arch through `p` (not at its ends), splits it there.
void splitOuterArchAt(zone_graph_t& target, const zone_point_t& p, double tol)
{
    typedef zone_graph_t::Arch arch_t;
    std::list<arch_t*> found;
    target.queryArches(zone_point_t(p.x - tol, p.y - tol),
                       zone_point_t(p.x + tol, p.y + tol), found, true);
    for (arch_t* u : found)
    {
        const auto* adjacency = target.adjacencyOf(u);
        if (!adjacency || adjacency->pairs.size() != 1 || zoneLineDistance(*u, p) > tol)
            continue;
        const double t = (p - u->v1).dot(u->dir);
        if (t <= tol || t >= u->length - tol)
            continue;
        arch_t* rest = nullptr;
        if (target.splitArch(u, t, &rest) && rest && u->material)
            addMaterialCopy(*rest, *u->material);
        break;
    }
}

/// Where a user ended a boundary zone on a straight edge (a node of `source` joining two
/// collinear assigned outer arches of different ids, or two such hidden assignments meeting
/// end to end) and `target` has one arch through that point, splits that arch there, so that
/// the carry-over of the ids finds both zones again. A rebuild from the areas would otherwise
/// merge the pieces and hand the whole edge one id.
void carryZoneEnds(const zone_graph_t& source, zone_graph_t& target, double tol)
{
    typedef zone_graph_t::Arch arch_t;
    auto outerAssigned = [&source](const arch_t* a)
    {
        const auto* adjacency = source.adjacencyOf(a);
        return a->boundaryID != -1 && adjacency && adjacency->pairs.size() == 1;
    };
    for (const zone_graph_t::Node* node : source.nodes)
    {
        std::vector<const arch_t*> around;
        for (const arch_t* a : node->inArches)
            around.push_back(a);
        for (const arch_t* a : node->outArches)
            around.push_back(a);
        if (around.size() != 2 || !outerAssigned(around[0]) || !outerAssigned(around[1]) ||
            around[0]->boundaryID == around[1]->boundaryID)
            continue;
        const arch_t* other = around[1];
        const zone_point_t far = other->startNode == node ? other->v2 : other->v1;
        if (zoneLineDistance(*around[0], far) > tol)
            continue; // a corner, which the areas keep as a node
        splitOuterArchAt(target, node->position, tol);
    }
    const std::vector<zone_segment_t>& hidden = source.hiddenAssignments;
    for (std::size_t i = 0; i < hidden.size(); ++i)
        for (std::size_t j = i + 1; j < hidden.size(); ++j)
        {
            const zone_segment_t& a = hidden[i];
            const zone_segment_t& b = hidden[j];
            if (a.boundaryID == b.boundaryID || zoneLineDistance(a, b.v1) > tol ||
                zoneLineDistance(a, b.v2) > tol)
                continue;
            for (const zone_point_t& p : {a.v1, a.v2})
                if ((p - b.v1).length() <= tol || (p - b.v2).length() <= tol)
                    splitOuterArchAt(target, p, tol);
        }
}

/// The length of `s` that arches of `graph` with a boundary id cover: those on its line within
/// `tol` whose middle lies on it.
double assignedCover(const zone_graph_t& graph, const zone_segment_t& s, double tol)
{
    typedef zone_graph_t::Arch arch_t;
    const zone_point_t min(std::min(s.v1.x, s.v2.x) - tol, std::min(s.v1.y, s.v2.y) - tol);
    const zone_point_t max(std::max(s.v1.x, s.v2.x) + tol, std::max(s.v1.y, s.v2.y) + tol);
    std::list<arch_t*> found;
    graph.queryArches(min, max, found, true);
    double covered = 0;
    for (const arch_t* u : found)
    {
        if (u->boundaryID == -1 || zoneLineDistance(s, u->v1) > tol || zoneLineDistance(s, u->v2) > tol)
            continue;
        const double t1 = (u->v1 - s.v1).dot(s.dir);
        const double t2 = (u->v2 - s.v1).dot(s.dir);
        const double middle = (t1 + t2) * 0.5;
        if (middle < -tol || middle > s.length + tol)
            continue;
        const double from = std::max(0.0, std::min(t1, t2));
        const double to = std::min(static_cast<double>(s.length), std::max(t1, t2));
        covered += std::max(0.0, to - from);
    }
    return covered;
}

bool sameAssignment(const zone_segment_t& a, const zone_segment_t& b, double tol)
{
    if (a.boundaryID != b.boundaryID)
        return false;
    return ((a.v1 - b.v1).length() <= tol && (a.v2 - b.v2).length() <= tol) ||
           ((a.v1 - b.v2).length() <= tol && (a.v2 - b.v1).length() <= tol);
}

/// Carries the user's boundary ids of the previous result over to the rebuilt graph: those on
/// its arches, then those it kept hidden, each only onto arches that have none yet. An
/// assignment whose edge the rebuild does not make an assigned boundary edge (an adiabatic
/// strip now covers the face) is kept hidden in `next`, for a later rebuild to give back; one
/// whose whole length carries ids again (its own, or those the user gave since) is not.
void carryAssignments(const zone_graph_t& previous, zone_graph_t& next, double tol)
{
    carryZoneEnds(previous, next, tol);
    copyBoundaryAssignments(previous, next, tol, true, true);
    for (const zone_segment_t& s : previous.hiddenAssignments)
        copyBoundaryAssignment(s, next, tol, true, true);

    std::vector<zone_segment_t> hidden;
    auto keep = [&](const zone_segment_t& s)
    {
        if (s.boundaryID == -1 || !(s.length > 0) ||
            assignedCover(next, s, tol) >= static_cast<double>(s.length) - tol)
            return;
        for (const zone_segment_t& h : hidden)
            if (sameAssignment(h, s, tol))
                return;
        hidden.push_back(s);
        hidden.back().walkMark = 0;
        hidden.back().material.reset(); // only the place and the id are kept
    };
    for (const auto* a : previous.arches)
        if (a)
            keep(*a);
    for (const zone_segment_t& s : previous.hiddenAssignments)
        keep(s);
    next.hiddenAssignments.swap(hidden);
}

} // namespace

template <class AreasGraph, class BoundaryGraph>
bool PSLGBoundaryAlgorithmValidator<AreasGraph, BoundaryGraph>::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;

    AreasGraph* areas = graphOf<AreasGraph>(getInput("areas"));
    BoundaryGraph* output =
        outValidators.empty() ? nullptr : graphOf<BoundaryGraph>(outValidators[0].get());
    if (!areas || !output)
        throwInvalidLinks();

    stopFlag.clear();
    debugLog() << "PSLG boundary algorithm started"
               << "\n";
    const DebugLogTimer timer;

    const AlgorithmValidatorPtr increased = getOutput("increased_resistance");
    bool found = false;
    const parameter_map_t globals =
        increased ? parameterMapOf(increased->getInput("global_parameters"), found)
                  : parameter_map_t();
    parameter_map_t parameters = parameterMapOf(getInput("parameters"), found);
    if (!found)
        parameters = cavityDetectionDefaults();

    parameter_map_t cavityDetection;
    getNestedParameterMap("cavity_detection", parameters, cavityDetection);
    const std::string standard = getParameterString("__descriptor_name__", cavityDetection);
    float storedThreshold = 0.0001f;
    getFloatParameter("preservation_threshold", parameters, storedThreshold);
    const double threshold = storedThreshold;
    const CavitySetup setup = setupCavityMaterials(standard, cavityDetection);

    auto stopped = [this]()
    {
        AlgorithmValidator::validate();
        valid = false;
        return false;
    };

    BoundaryGraph graph;
    graph.assign(*areas);
    if (stopFlag.requested())
        return stopped();

    // An unknown standard sets up no cavity material: it detects nothing, like "none".
    std::vector<BoundaryPath> paths;
    if (setup.code != CavityStandard::none)
        detectBoundaryPaths(graph, paths);
    if (stopFlag.requested())
        return stopped();

    if (paths.empty())
    {
        carryAssignments(*output, graph, threshold);
        *output = graph;
        return AlgorithmValidator::validate();
    }

    debugLog() << "Boundary paths detection time: " << timer.milliseconds() << "\n";
    debugLog() << "Number of boundary paths: " << paths.size() << "\n";

    const int weight = progressWeight();
    // One step per path for up to `weight` paths, none for more; the rest comes at the end.
    const int share = static_cast<int>(
        std::min<std::size_t>(1, static_cast<std::size_t>(std::max(weight, 0)) / paths.size()));
    int reported = 0;
    int hint = 0;
    getParameterInt("flow_direction_hint", globals, hint);
    const math::vec2<double> flow = flowDirectionVector(hint);

    cavity_set_t cavities;
    path_closures_t closures;
    for (const BoundaryPath& path : paths)
    {
        if (!path.outer && voidIsSkipped(path.arches, flow, setup.skip300, setup.skip500))
            continue;
        std::list<Cut> cuts;
        if (setup.code != CavityStandard::iso_10077_2_simplified || path.outer)
            peelHoles(graph, path.arches, !path.outer, cuts, peelingWidth, setup.code,
                      peelingTolerance);
        if (stopFlag.requested())
            return stopped();
        const DebugLogTimer generation;
        buildCavityCycles(graph, cuts, path.arches, cavities, setup.materials);
        if (stopFlag.requested())
            return stopped();
        if (!path.outer)
            createResidualCavity(graph, path.arches, cuts, cavities, setup.materials.front());
        debugLog() << "generation time: " << generation.milliseconds() << "\n";
        for (const Cut& cut : cuts)
        {
            PathClosureSimple closure;
            if (closureFromCut(cut, closure))
                closures.push_back(closure);
        }
        if (progressCallback)
        {
            progressCallback(share, std::wstring());
            reported += share;
        }
    }

    if (stopFlag.requested())
        return stopped();
    const heat_conduction_2d::Material slightlyVentilated =
        setup.materials.size() > 1 ? setup.materials[1] : heat_conduction_2d::Material();
    applyScrewRules(graph, screwGapA, screwGapB, slightlyVentilated, screwTolerance, cavities,
                    setup.code, closures);

    carryAssignments(*output, graph, threshold);
    *output = graph;
    if (auto* node = dynamic_cast<BoundaryIncreasedResistanceValidator*>(increased.get()))
        node->setClosures(closures);

    if (progressCallback && reported < weight)
        progressCallback(weight - reported, std::wstring());
    debugLog() << "total time: " << timer.milliseconds() << "\n"
               << "\n";
    return AlgorithmValidator::validate();
}

template class PSLGBoundaryAlgorithmValidator<heat_conduction_2d::areas_graph_t,
                                              heat_conduction_2d::boundary_graph_t>;

} // namespace geometry
} // namespace ky
