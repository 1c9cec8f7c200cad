// Constrained triangulation without added points, on CGAL's constrained Delaunay
// triangulation with the exact-predicates kernel. CGAL's headers stay in this file.

#include "sim/fem/Triangulation.h"
#include "sim/fem/TriangulationChecks.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <cmath>
#include <deque>
#include <exception>
#include <numeric>
#include <string>

namespace ky
{
namespace triangulation
{

namespace
{

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = K::Point_2;

struct VertexData
{
    // Position of the point in the input, which carries the caller's numbering through the sorted
    // insertion into the output triangles.
    int index = -1;
};

struct FaceData
{
    // -1 means not visited yet; flood relies on it to enter each face once.
    int depth = -1;  // nesting depth, or 0 outside / 1 inside for the hole-point rule
    // Stays -1 for faces that are dropped, which is also the value written for a missing
    // neighbour.
    int output = -1; // output triangle index
};

using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexData, K>;
using Fbb = CGAL::Triangulation_face_base_with_info_2<FaceData, K>;
using Fb = CGAL::Constrained_triangulation_face_base_2<K, Fbb>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
// Constraints that cross or overlap throw instead of being split at a constructed point.
using Cdt =
    CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::No_constraint_intersection_tag>;
using FaceHandle = Cdt::Face_handle;
using VertexHandle = Cdt::Vertex_handle;

using detail::failure;

/// Marks every face reachable from start without crossing a constraint, breadth first.
void flood(FaceHandle start, int depth, std::deque<FaceHandle>& queue,
           std::deque<FaceHandle>* across)
{
    // A face can be queued several times by the level before, once for each constrained edge that
    // leads to it. Only the first call has an effect.
    if (start->info().depth != -1)
        return;
    // Faces are marked when queued, not when taken out, so none enters the queue twice.
    start->info().depth = depth;
    queue.push_back(start);
    while (!queue.empty())
    {
        const FaceHandle f = queue.front();
        queue.pop_front();
        for (int i = 0; i < 3; ++i)
        {
            const FaceHandle n = f->neighbor(i);
            if (n->info().depth != -1)
                continue;
            if (f->is_constrained(i))
            {
                // The face behind the constraint is only noted. If this flood later reaches it
                // around the end of an open chain of segments, it gets the same depth, and the
                // noted entry is skipped afterwards.
                if (across)
                    across->push_back(n);
                continue;
            }
            n->info().depth = depth;
            queue.push_back(n);
        }
    }
}

// Builds the triangulation of all points, forces the segments in as edges, gives each face a depth
// and copies the faces of odd depth to out. Nothing is written to out until all checks have
// passed.
TriangulationStatus triangulate(const TriangulateIo& in, TriangulateIo& out,
                                const PolygonOptions& options)
{
    if (TriangulationStatus s = detail::checkPoints(in); !s)
        return s;
    if (TriangulationStatus s = detail::checkSegments(in); !s)
        return s;
    // Hole points are checked under both rules, though only the hole-point rule uses them. The
    // negated comparison also rejects values that are not numbers.
    for (const auto& h : in.holes)
        if (!(std::fabs(h.x) <= detail::kMaxCoordinate && std::fabs(h.y) <= detail::kMaxCoordinate))
            return failure(TriangulationError::InvalidNumber,
                           "a hole point is not a finite number within range");

    const std::size_t n = in.points.size();
    std::vector<Point> points;
    points.reserve(n);
    for (const auto& p : in.points)
        points.emplace_back(p.x, p.y);

    Cdt cdt;
    // Indexed by input point, so that segments, which name points by number, can find their
    // vertices.
    std::vector<VertexHandle> vertices(n);
    {
        // Spatially sorted insertion with a hint; the sort is seeded, so the result is fixed.
        std::vector<std::size_t> order(n);
        std::iota(order.begin(), order.end(), std::size_t{0});
        using Map = CGAL::Pointer_property_map<Point>::type;
        // Sorts the indices rather than the points, so each point keeps its input number.
        CGAL::spatial_sort(
            order.begin(), order.end(),
            CGAL::Spatial_sort_traits_adapter_2<K, Map>(CGAL::make_property_map(points)));
        FaceHandle hint;
        for (std::size_t i : order)
        {
            const VertexHandle v = cdt.insert(points[i], hint);
            v->info().index = static_cast<int>(i);
            vertices[i] = v;
            // The next point in sorted order tends to lie close by, so the search for its place
            // starts from a face at this vertex.
            hint = v->face();
        }
    }
    // Without a two-dimensional triangulation there are no faces to classify. Fewer than three
    // points end here too.
    if (cdt.dimension() < 2)
        return failure(TriangulationError::CollinearPoints, "all points lie on one line");

    const std::size_t segmentCount = in.segmentCount();
    try
    {
        for (std::size_t s = 0; s < segmentCount; ++s)
            cdt.insert_constraint(vertices[static_cast<std::size_t>(in.segments[2 * s])],
                                  vertices[static_cast<std::size_t>(in.segments[2 * s + 1])]);
    }
    catch (const Cdt::Intersection_of_constraints_exception&)
    {
        return failure(TriangulationError::CrossingSegments, "segments cross or overlap");
    }
    // A segment through a point is split there without an exception: find it here.
    for (std::size_t s = 0; s < segmentCount; ++s)
    {
        // If C lies on the segment from A to B, the triangulation has edges A-C and C-B but no
        // edge A-B, so the lookup fails. It runs after all insertions, when the edges are final.
        if (!cdt.is_edge(vertices[static_cast<std::size_t>(in.segments[2 * s])],
                         vertices[static_cast<std::size_t>(in.segments[2 * s + 1])]))
            return failure(TriangulationError::PointOnSegment,
                           "segment " + std::to_string(s) + " passes through another point");
    }

    // Decide which faces are kept.
    // Faces of odd depth are kept.
    std::deque<FaceHandle> queue;
    // Each pass floods one depth and collects the faces behind its constraints for the next. For
    // three nested squares, the outside gets 0, the outer ring 1 (kept), the middle ring 2 (a
    // hole) and the innermost square 3 (kept).
    if (options.holeRule == HoleRule::NestingDepth)
    {
        std::deque<FaceHandle> next;
        std::deque<FaceHandle> current;
        current.push_back(cdt.infinite_face());
        for (int depth = 0; !current.empty(); ++depth)
        {
            for (const FaceHandle f : current)
                flood(f, depth, queue, &next);
            current.swap(next);
            next.clear();
        }
    }
    else
    {
        // Clears everything connected to the outside. Without a collecting queue the flood ends at
        // constraints, so only a closed outline keeps its interior.
        flood(cdt.infinite_face(), 0, queue, nullptr);
        FaceHandle hint;
        for (const auto& h : in.holes)
        {
            const FaceHandle f = cdt.locate(Point(h.x, h.y), hint);
            // A hole point outside the triangulated area has no finite face to clear and is
            // ignored.
            if (f == FaceHandle() || cdt.is_infinite(f))
                continue;
            hint = f;
            flood(f, 0, queue, nullptr);
        }
        // Whatever no flood reached is inside. Depth 1 lets the odd-depth test below serve both
        // rules.
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
            if (f->info().depth == -1)
                f->info().depth = 1;
    }

    // Points are passed on unchanged, even those that no kept triangle uses, so that triangle
    // corners are valid indices into both lists.
    out.points = in.points;
    out.pointMarkers = in.pointMarkers.empty() ? std::vector<int>(n, 0) : in.pointMarkers;
    out.segments = in.segments;
    out.segmentMarkers =
        in.segmentMarkers.empty() ? std::vector<int>(segmentCount, 0) : in.segmentMarkers;

    // Numbering needs its own pass: a neighbour may come later in the iteration, and its number
    // must be known when the neighbour list is written. Both passes use the same order, so a
    // face's number is its position in out.triangles.
    int count = 0;
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
        if (f->info().depth % 2 == 1)
            f->info().output = count++;
    out.triangles.reserve(3 * static_cast<std::size_t>(count));
    out.neighbours.reserve(3 * static_cast<std::size_t>(count));
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
    {
        if (f->info().output < 0)
            continue;
        for (int j = 0; j < 3; ++j)
            out.triangles.push_back(f->vertex(j)->info().index);
        // The edge from corner j to corner j+1 is opposite corner j+2.
        for (int j = 0; j < 3; ++j)
        {
            // For j = 0 this is neighbor(2), the face across the edge from corner 0 to corner 1. A
            // dropped face yields -1 just like the unbounded outside.
            const FaceHandle nb = f->neighbor((j + 2) % 3);
            out.neighbours.push_back(cdt.is_infinite(nb) ? -1 : nb->info().output);
        }
    }
    return {};
}

} // namespace

TriangulationStatus triangulatePslg(const TriangulateIo& in, TriangulateIo& out,
                                    const PolygonOptions& options)
{
    // Cleared before in is read, so in and out must be different objects.
    out.clear();
    TriangulationStatus status;
    try
    {
        status = triangulate(in, out, options);
    }
    catch (const std::exception& e)
    {
        // Turns anything thrown as a standard exception, such as a failed allocation, into a
        // status, so callers have one way to detect failure.
        status =
            failure(TriangulationError::Failed, std::string("triangulation failed: ") + e.what());
    }
    // An exception while the results are being copied can leave out half filled; on failure the
    // caller gets it empty.
    if (!status)
        out.clear();
    return status;
}

} // namespace triangulation
} // namespace ky
