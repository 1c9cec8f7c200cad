/*
 * Turns a boundary graph into a triangle mesh with shared nodes, segments and one record per area,
 * and later refines that mesh in place. Building and refining both fill corners, node lists and
 * cycle lists first, then derive neighbours, areas, segment-triangle links and the search tree
 * from them, in that order. The node lists are the working link between the parts: shared edges
 * and segments are found by comparing the lists of two end nodes. Records refer to each other by
 * index into the member vectors, so a change that reorders one vector must renumber the lists that
 * point into it.
 */
#include "sim/fem/SimulationData.h"

#include "sim/fem/PolygonTriangulation.h"
#include "sim/fem/TriangleSearchTree.h"
#include "sim/fem/Triangulation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{
typedef SimulationData::graph_t graph_t;

// Linear search, used on the lists of a single node, which hold only the triangles or segments
// that meet there.
bool contains(const std::vector<unsigned>& list, unsigned value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The pointer is borrowed: the arch keeps ownership, so a segment that stores it must not outlive
// the arch's material.
const Material* archMaterial(const graph_t::Arch& arch)
{
    return arch.material.get();
}
} // namespace

// Starts with an empty tree instead of a null pointer, so findTriangle and getSpatialIndex can
// dereference it before any mesh is loaded.
SimulationData::SimulationData(bool keepIndex)
    : spatialIndex_(std::make_shared<TriangleSearchTree>()), keepIndex_(keepIndex)
{
}

SimulationData::SimulationData(const graph_t& graph, boost::shared_ptr<BoundarySolver> solver,
                               int defaultFlowDirection, int defaultCavityHeatTransmission,
                               bool keepIndex)
    : boundarySolver_(std::move(solver)), spatialIndex_(std::make_shared<TriangleSearchTree>()),
      keepIndex_(keepIndex)
{
    // Positions follow the order of graph.nodes, while arches are later resolved through
    // node->index, so each node's index must equal its place in that list.
    positions_.reserve(graph.nodes.size());
    for (const auto* node : graph.nodes)
        positions_.push_back(node->position);
    nodes_.resize(positions_.size());
    // Sized once up front because cycles are written by cycle->index in any order, and buildCycle
    // holds references into this vector while it works.
    cycles_.resize(graph.cycles.size());
    segments_.reserve(graph.arches.size());

    // Shared by all buildCycle calls, so triangle ids run on from one area to the next and equal
    // the index in triangles_.
    unsigned triangleCounter = 0;
    // Cavity triangles first: the cavity conductivity update and the results address them as
    // the leading block.
    for (const auto* cycle : graph.cycles)
        if (cycle->type == Material::cavity && !cycle->parent)
            buildCycle(graph, *cycle, triangleCounter);
    // Adiabatic areas pass through here too, but buildCycle only stores their material and
    // returns.
    for (const auto* cycle : graph.cycles)
        if (cycle->type != Material::cavity && !cycle->parent)
            buildCycle(graph, *cycle, triangleCounter);
    // Adiabatic areas only collect the segments their meshed neighbours made.
    for (const auto* cycle : graph.cycles)
        if (cycle->type == Material::adiabatic)
            collectAdiabaticSegments(*cycle);
    // Holes come after the meshed areas, so addCycleSegments can find an edge that an area has
    // already made and share it instead of adding a second one.
    for (const auto* cycle : graph.cycles)
        if (cycle->parent)
            addCycleSegments(graph, *cycle, cycles_[cycle->index], true);

    // These steps need the complete node lists, so they wait until every area is done; a triangle
    // of a later area may be the neighbour of an earlier one.
    computeNeighbours();
    computeTriangleAreas();
    linkSegmentTriangles();
    buildSpatialIndex();
    // Runs after all materials have been copied into the cycle records, since a later copy would
    // bring the placeholder codes back.
    applyCavityDefaults(defaultFlowDirection, defaultCavityHeatTransmission);
}

SimulationData::SimulationData(const SimulationData& other, bool keepIndex)
    : spatialIndex_(std::make_shared<TriangleSearchTree>()), keepIndex_(keepIndex)
{
    copyFrom(other);
}

// keepIndex_ keeps its own value here, because copyFrom does not carry it over.
SimulationData& SimulationData::operator=(const SimulationData& other)
{
    copyFrom(other);
    return *this;
}

SimulationData::~SimulationData() = default;

void SimulationData::copyFrom(const SimulationData& other)
{
    // Assigning a mesh to itself would otherwise only rebuild an identical tree.
    if (&other == this)
        return;
    positions_ = other.positions_;
    cycles_ = other.cycles_;
    triangles_ = other.triangles_;
    segments_ = other.segments_;
    nodes_ = other.nodes_;
    boundarySolver_ = other.boundarySolver_;
    // Copied together with the segments: in a loaded mesh these owners keep the materials alive
    // that the copied segment pointers refer to.
    materialOwners_ = other.materialOwners_;
    buildSpatialIndex();
}

void SimulationData::clear()
{
    positions_.clear();
    cycles_.clear();
    triangles_.clear();
    segments_.clear();
    nodes_.clear();
    materialOwners_.clear();
    spatialIndex_ = std::make_shared<TriangleSearchTree>();
}

// Changes only the cycle record. Segment materials are separate pointers and stay as they were,
// and the constructor's defaults are not applied again to the new material.
void SimulationData::setCycleMaterial(std::size_t cycle, const Material& material)
{
    cycles_.at(cycle).material = material;
}

bool SimulationData::isInteriorNode(std::size_t node) const
{
    for (unsigned t : nodes_.at(node).triangle_indices)
    {
        const triangle_t& tri = triangles_[t];
        for (int j = 0; j < 3; ++j)
        {
            // Finds which corner of the triangle the node is, as that decides which two edges to
            // test; for corner 0 they are edges 0 and 2.
            if (tri.corner(j) != node)
                continue;
            // Edge j leaves the node, edge j + 2 arrives at it.
            if (tri.neighbour(j) == -1 || tri.neighbour((j + 2) % 3) == -1)
                return false;
        }
    }
    return true;
}

int SimulationData::findTriangle(const point_t& p, double tolerance) const
{
    return spatialIndex_->findTriangle(p, tolerance);
}

void SimulationData::buildSpatialIndex()
{
    // Dropped before the new one is built, so a tree over replaced triangles never survives.
    spatialIndex_ = std::make_shared<TriangleSearchTree>();
    // Reads positions_ and triangles_ as they are now, so both must be final. Should the
    // construction throw, the empty tree set above remains and the pointer is still not null.
    spatialIndex_ = std::make_shared<TriangleSearchTree>(positions_, triangles_);
}

// Hands the whole mesh to the mesher, with segment markers and triangle attributes as tags, then
// uses the returned tags to trace each new piece to its old segment and area.
void SimulationData::refine(const std::vector<double>& requiredAreas, segment_split_t& segmentSplit)
{
    segmentSplit.clear();
    if (positions_.empty())
        return;
    if (requiredAreas.size() != triangles_.size())
        throw std::invalid_argument("refine: one required area per triangle is needed");

    triangulation::TriangulateIo in;
    in.points = positions_;
    in.segments.reserve(2 * segments_.size());
    in.segmentMarkers.reserve(segments_.size());
    for (std::size_t s = 0; s < segments_.size(); ++s)
    {
        in.segments.push_back(static_cast<int>(segments_[s].index0));
        in.segments.push_back(static_cast<int>(segments_[s].index1));
        // Markers are the segment index plus one, so segment 0 gets 1 and a returned marker of 0
        // can be recognised below as belonging to no segment.
        in.segmentMarkers.push_back(static_cast<int>(s + 1));
    }
    in.triangles.reserve(3 * triangles_.size());
    for (const triangle_t& t : triangles_)
        for (int j = 0; j < 3; ++j)
            in.triangles.push_back(static_cast<int>(t.corner(j)));
    in.triangleAttributeCount = 1;
    in.triangleAttributes.resize(triangles_.size());
    // A first value from the triangle itself; the loop below overrides it for every triangle that
    // a cycle lists, so the cycle lists win where the two differ.
    for (std::size_t t = 0; t < triangles_.size(); ++t)
        in.triangleAttributes[t] = triangles_[t].cycle_id;
    for (std::size_t c = 0; c < cycles_.size(); ++c)
        for (unsigned t : cycles_[c].triangle_indices)
            in.triangleAttributes[t] = static_cast<double>(c);
    in.triangleAreas = requiredAreas;

    triangulation::TriangulateIo out;
    const triangulation::TriangulationStatus status = triangulation::refineMesh(in, out);
    if (!status.ok())
        throw std::runtime_error("Mesh refinement failed: " + status.message);

    // The new lists are built aside and swapped in at the end, so a refusal changes nothing.
    const std::size_t oldSegments = segments_.size();
    // The reverse of the cycles' segment lists: for each old segment, the cycles that list it. An
    // interface between two areas has two entries, and each of its pieces must be listed by both.
    std::vector<std::vector<unsigned>> segmentCycles(oldSegments);
    for (std::size_t c = 0; c < cycles_.size(); ++c)
        for (unsigned s : cycles_[c].segment_indices)
            if (s < oldSegments)
                segmentCycles[s].push_back(static_cast<unsigned>(c));
    // The copies keep each area's material and order; only the index lists are emptied, as they
    // refer to the old numbering.
    std::vector<cycle_t> cycles(cycles_);
    for (cycle_t& c : cycles)
    {
        c.triangle_indices.clear();
        c.segment_indices.clear();
    }

    const std::size_t pointCount = out.pointCount();
    std::vector<point_t> positions(out.points.begin(), out.points.end());
    std::vector<node_t> nodes(pointCount);

    const std::size_t segmentCount = out.segmentCount();
    if (out.segmentMarkers.size() != segmentCount)
        throw std::runtime_error("Mesh refinement failed: segment markers missing");
    std::vector<segment_t> segments(segmentCount);
    segment_split_t split(oldSegments);
    for (std::size_t k = 0; k < segmentCount; ++k)
    {
        // Undoes the plus one, so marker 3 means old segment 2. Widening before the subtraction
        // keeps even the smallest int from overflowing.
        const long long g = static_cast<long long>(out.segmentMarkers[k]) - 1;
        const int a = out.segments[2 * k], b = out.segments[2 * k + 1];
        if (g < 0 || g >= static_cast<long long>(oldSegments) || a < 0 || b < 0 ||
            static_cast<std::size_t>(a) >= pointCount || static_cast<std::size_t>(b) >= pointCount)
            throw std::runtime_error("Mesh refinement failed: a segment names nothing");
        const std::size_t old = static_cast<std::size_t>(g);
        segment_t& s = segments[k];
        // Copies the entire old record so that every piece inherits its materials, boundary id and
        // arch ids, then replaces what is specific to the piece: its end nodes and its triangles.
        s = segments_[old];
        s.triangles.clear();
        s.index0 = static_cast<std::uint32_t>(a);
        s.index1 = static_cast<std::uint32_t>(b);
        // linkSegmentTriangles relies on these entries; a segment missing from either end node
        // would never be matched to a triangle.
        nodes[s.index0].segment_indices.push_back(static_cast<unsigned>(k));
        nodes[s.index1].segment_indices.push_back(static_cast<unsigned>(k));
        // The first index is the old segment and the entry names the new one, so a segment that
        // was cut in two ends up with two pairs whose lengths add up to its own.
        split[old].emplace_back(static_cast<unsigned>(k),
                                (positions[s.index1] - positions[s.index0]).length());
        for (unsigned c : segmentCycles[old])
            cycles[c].segment_indices.push_back(static_cast<unsigned>(k));
    }

    const std::size_t triangleCount = out.triangleCount();
    if (out.triangleAttributeCount < 1 ||
        out.triangleAttributes.size() !=
            triangleCount * static_cast<std::size_t>(out.triangleAttributeCount))
        throw std::runtime_error("Mesh refinement failed: triangle attributes missing");
    std::vector<triangle_t> triangles(triangleCount);
    for (std::size_t e = 0; e < triangleCount; ++e)
    {
        // Nearest integer in single precision, as the attribute travels through the mesher.
        const float attribute = static_cast<float>(
            out.triangleAttributes[e * static_cast<std::size_t>(out.triangleAttributeCount)]);
        // Rounds halves up: 2.6 has floor 2 and remainder 0.6 and becomes 3, while 2.4 stays 2. A
        // float holds whole numbers exactly up to 16777216, which bounds the usable area index.
        float whole = std::floor(attribute);
        if (attribute - whole >= 0.5f)
            whole += 1.0f;
        // The comparisons are negated so that NaN, for which each of them is false, is refused as
        // well. With 4 areas the values 0 to 3 pass and 4 throws.
        if (!(whole >= 0.0f) || !(static_cast<double>(whole) < static_cast<double>(cycles.size())))
            throw std::runtime_error("Mesh refinement failed: a triangle names no area");
        const unsigned c = static_cast<unsigned>(whole);
        triangle_t& t = triangles[e];
        for (int j = 0; j < 3; ++j)
        {
            const int corner = out.triangles[3 * e + static_cast<std::size_t>(j)];
            if (corner < 0 || static_cast<std::size_t>(corner) >= pointCount)
                throw std::runtime_error("Mesh refinement failed: a triangle names no point");
            t.setCorner(j, static_cast<std::uint32_t>(corner));
            nodes[static_cast<std::size_t>(corner)].triangle_indices.push_back(
                static_cast<unsigned>(e));
        }
        // The id is renumbered to the new index, which keeps the rule from the first build that id
        // and index agree.
        t.id = static_cast<std::uint32_t>(e);
        t.cycle_id = c;
        cycles[c].triangle_indices.push_back(static_cast<unsigned>(e));
    }

    // Every check on the mesher's output lies above this point. The old lists move into the locals
    // and are freed on return.
    positions_.swap(positions);
    nodes_.swap(nodes);
    segments_.swap(segments);
    triangles_.swap(triangles);
    cycles_.swap(cycles);
    // The steps below work on the members, so they can only run after the swaps; neighbours and
    // links also need the node lists filled above.
    computeNeighbours();
    computeTriangleAreas();
    linkSegmentTriangles();
    buildSpatialIndex();
    // Filled last, so the caller sees an empty split after a refused refinement.
    segmentSplit.swap(split);
}

void SimulationData::buildCycle(const graph_t& graph, const graph_cycle_t& cycle,
                                unsigned& triangleCounter)
{
    cycle_t& record = cycles_[cycle.index];
    // Copies just the Material part of the graph's cycle, so later changes to the record, such as
    // the cavity defaults, leave the graph untouched.
    record.material = static_cast<const Material&>(cycle);
    if (cycle.type == Material::transparent)
    {
        // No triangles are made here, and only arches with a boundary id become segments.
        addCycleSegments(graph, cycle, record, true);
        return;
    }
    if (cycle.parent || cycle.type == Material::adiabatic)
        return;

    std::vector<point_t> unused;
    std::vector<unsigned> corners;
    // The corners are used directly as indices into nodes_, which works because the area is meshed
    // from the graph's own nodes without adding points.
    const triangulation::TriangulationStatus status =
        triangulatePolygon(cycle.archList, cycle.childList, unused, corners, false, true);
    if (!status)
        throw std::runtime_error("Can't mesh area " + std::to_string(cycle.index) + ": " +
                                 status.message);

    const std::size_t first = triangles_.size();
    // Three corners make a triangle: with 10 triangles present and 6 corners returned, the new
    // ones take indices 10 and 11.
    const std::size_t count = corners.size() / 3;
    triangles_.resize(first + count);
    record.triangle_indices.resize(record.triangle_indices.size() + count);
    const std::size_t firstEntry = record.triangle_indices.size() - count;
    for (std::size_t k = 0; k < count; ++k)
    {
        const unsigned i = static_cast<unsigned>(first + k);
        triangle_t& t = triangles_[i];
        for (int j = 0; j < 3; ++j)
        {
            t.setCorner(j, corners[3 * k + static_cast<std::size_t>(j)]);
            nodes_[t.corner(j)].triangle_indices.push_back(i);
        }
        t.id = triangleCounter++;
        t.cycle_id = cycle.index;
        record.triangle_indices[firstEntry + k] = i;
    }
    addCycleSegments(graph, cycle, record, false);
}

// Makes or finds one segment per arch and lists it in the record. With boundaryOnly set, arches
// without a boundary id are skipped.
void SimulationData::addCycleSegments(const graph_t& graph, const graph_cycle_t& cycle,
                                      cycle_t& record, bool boundaryOnly)
{
    for (const auto* arch : cycle.archList)
    {
        const auto* adjacency = graph.adjacencyOf(arch);
        // The first pair with an id decides; -1 means that the arch carries no boundary condition,
        // which is also the result when it has no adjacency entry.
        std::int32_t boundaryId = -1;
        if (adjacency)
            for (const auto& pair : adjacency->pairs)
                if (pair.second->boundaryID != -1)
                {
                    boundaryId = pair.second->boundaryID;
                    break;
                }
        if (boundaryOnly && boundaryId == -1)
            continue;

        const unsigned start = arch->startNode->index;
        const unsigned end = arch->endNode->index;
        // The same edge made earlier from the other side runs the other way; a segment in the
        // same direction is a different arch pair and is never shared.
        unsigned s = static_cast<unsigned>(segments_.size());
        // Each segment is listed at both of its end nodes, so searching the start node is enough.
        // An arch from 7 to 3 finds the segment that a neighbour made from 3 to 7.
        for (unsigned candidate : nodes_[start].segment_indices)
            if (segments_[candidate].index0 == end && segments_[candidate].index1 == start)
            {
                s = candidate;
                break;
            }
        if (s < segments_.size())
        {
            // The two lists grow together, so a material and an arch id at the same position
            // belong to the same side. The boundary id stays the one set by the first side.
            segments_[s].materials.push_back(archMaterial(*arch));
            segments_[s].arch_ids.push_back(arch->index);
        }
        else
        {
            segment_t segment;
            segment.index0 = start;
            segment.index1 = end;
            segment.boundary_id = boundaryId;
            segment.materials.push_back(archMaterial(*arch));
            segment.arch_ids.push_back(arch->index);
            segments_.push_back(segment);
            // s was taken as the size before the push, so it is now the index of the new segment.
            nodes_[start].segment_indices.push_back(s);
            nodes_[end].segment_indices.push_back(s);
        }
        record.segment_indices.push_back(s);

        // An island's edges are also edges of the area around the hole it fills.
        if (adjacency && graph.archAdjacencyConnections.size() > 1)
            for (const auto& pair : adjacency->pairs)
                if (pair.first != &cycle)
                {
                    // The other area is a hole when it has a parent; the segment then also goes to
                    // that parent's record, as the hole has no triangles of its own.
                    if (pair.first->parent)
                        cycles_[pair.first->parent->index].segment_indices.push_back(s);
                    // Only the first pair from another area is looked at, whether or not it has a
                    // parent.
                    break;
                }
    }
}

void SimulationData::collectAdiabaticSegments(const graph_cycle_t& cycle)
{
    cycle_t& record = cycles_[cycle.index];
    // Stored here as well because buildCycle is not called for an adiabatic area that has a
    // parent.
    record.material = static_cast<const Material&>(cycle);
    record.segment_indices.clear();
    for (const auto* arch : cycle.archList)
    {
        const unsigned a = arch->startNode->index;
        const unsigned b = arch->endNode->index;
        // Either direction matches, since the segment runs the way of whichever neighbour made it.
        // An arch that no area turned into a segment adds nothing.
        for (unsigned s : nodes_[a].segment_indices)
        {
            const segment_t& segment = segments_[s];
            if ((segment.index0 == a && segment.index1 == b) ||
                (segment.index0 == b && segment.index1 == a))
            {
                record.segment_indices.push_back(s);
                break;
            }
        }
    }
}

void SimulationData::computeNeighbours()
{
    for (std::size_t t = 0; t < triangles_.size(); ++t)
    {
        triangle_t& tri = triangles_[t];
        for (int j = 0; j < 3; ++j)
        {
            // Edge j runs from corner j to the next corner. A different triangle listed at both of
            // these nodes shares the edge; if there is none, -1 marks the edge as open.
            const auto& aList = nodes_[tri.corner(j)].triangle_indices;
            const auto& bList = nodes_[tri.corner((j + 1) % 3)].triangle_indices;
            std::int32_t found = -1;
            for (unsigned u : aList)
                if (u != t && contains(bList, u))
                {
                    found = static_cast<std::int32_t>(u);
                    break;
                }
            tri.setNeighbour(j, found);
        }
    }
}

void SimulationData::computeTriangleAreas()
{
    for (triangle_t& t : triangles_)
    {
        const point_t& p0 = positions_[t.index_0];
        const point_t& p1 = positions_[t.index_1];
        const point_t& p2 = positions_[t.index_2];
        // Half the size of the cross product of two edges: corners (0,0), (4,0), (0,3) give 12 / 2
        // = 6. The absolute value makes the result independent of the corner order.
        t.area = std::fabs((p2.y - p0.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p2.x - p0.x)) / 2;
    }
}

void SimulationData::linkSegmentTriangles()
{
    // The links are appended below, so old entries must go first or a repeated call would list
    // triangles twice.
    for (segment_t& s : segments_)
        s.triangles.clear();
    for (std::size_t t = 0; t < triangles_.size(); ++t)
        for (int j = 0; j < 3; ++j)
        {
            const auto& aList = nodes_[triangles_[t].corner(j)].segment_indices;
            const auto& bList = nodes_[triangles_[t].corner((j + 1) % 3)].segment_indices;
            // A segment listed at both corners lies on this edge. An interface between two meshed
            // areas collects two triangles, a segment with a mesh on one side only one.
            for (unsigned s : aList)
                if (contains(bList, s))
                    segments_[s].triangles.push_back(static_cast<unsigned>(t));
        }
}

// Treats the two codes as placeholders in every record, not just those of cavities. Only the graph
// constructor calls this, so copies and refined meshes carry the values already filled in.
void SimulationData::applyCavityDefaults(int flowDirection, int heatTransmission)
{
    for (cycle_t& c : cycles_)
    {
        if (c.material.flow_direction == Material::flow_default)
            c.material.flow_direction = flowDirection;
        if (c.material.cavity_heat_transmission == 1)
            c.material.cavity_heat_transmission = heatTransmission;
    }
}

} // namespace heat_conduction_2d
} // namespace ky
