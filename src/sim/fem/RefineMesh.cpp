// Quality refinement under per-triangle area bounds, on CGAL's Delaunay mesher over a
// constrained Delaunay triangulation. The pieces a segment was split into are found afterwards
// by walking its constrained edges: keeping a constraint hierarchy during the refinement costs
// more than the walk. CGAL's headers stay in this file.

#include "sim/fem/TriangleLocator.h"
#include "sim/fem/Triangulation.h"
#include "sim/fem/TriangulationChecks.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <memory>
#include <numeric>
#include <string>
#include <utility>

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
    int index = -1;
};

// One int keeps the face as small as CGAL's own mesh face: the region while checking the
// input, the output index (or -1 outside) after the refinement.
struct FaceData
{
    int region = -1;
};

using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexData, K>;
using Fbb = CGAL::Triangulation_face_base_with_info_2<FaceData, K>;
using Cfb = CGAL::Constrained_triangulation_face_base_2<K, Fbb>;
using Fb = CGAL::Delaunay_mesh_face_base_2<K, Cfb>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Tr = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;
using FaceHandle = Tr::Face_handle;
using VertexHandle = Tr::Vertex_handle;

using detail::failure;

// Triangle's default quality bound: no angle below 20 degrees. CGAL's criteria compare the
// squared sine of the smallest angle.
const double kMinAngleDegrees = 20.0;

/// Per-face area bound looked up at the face centroid among the input triangles. The mesher
/// asks for every face it makes, so a uniform grid answers first: a cell that only boxes of
/// triangles with one and the same bound touch gives that bound without a point location.
struct AreaField
{
    std::unique_ptr<detail::TriangleLocator> locator;
    std::vector<double> bounds; // per input triangle; 0 for no bound
    // The faces the mesher asks about come in groups around each new point.
    mutable int last = -1;

    // Grid cells: the common bound, or kMixed where the locator has to decide.
    static constexpr double kMixed = -1.0;
    static constexpr double kUnset = -2.0;
    std::vector<double> cells;
    double minX = 0.0, minY = 0.0, cellW = 1.0, cellH = 1.0;
    int nx = 0, ny = 0;
    bool uniform = false; // every cell holds uniformBound: no lookup at all
    double uniformBound = 0.0;

    void buildGrid(const std::vector<ky::math::vec2<double>>& points,
                   const std::vector<int>& triangles)
    {
        const std::size_t count = bounds.size();
        if (count == 0)
            return;
        double maxX = -HUGE_VAL, maxY = -HUGE_VAL;
        minX = HUGE_VAL;
        minY = HUGE_VAL;
        for (int v : triangles)
        {
            const auto& p = points[static_cast<std::size_t>(v)];
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        const double w = maxX - minX, h = maxY - minY;
        if (!(w > 0.0) || !(h > 0.0) || !std::isfinite(w) || !std::isfinite(h))
            return;
        // About two cells per input triangle, square-ish.
        const double target = 2.0 * static_cast<double>(count) + 16.0;
        const double side = std::sqrt(w * h / target);
        nx = static_cast<int>(std::clamp(std::ceil(w / side), 1.0, 4096.0));
        ny = static_cast<int>(std::clamp(std::ceil(h / side), 1.0, 4096.0));
        cellW = w / nx;
        cellH = h / ny;
        cells.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), kUnset);
        // Long thin triangles could box many cells: give the grid up past a work budget.
        std::size_t work = 0;
        const std::size_t budget = 16 * cells.size() + 64 * count;
        for (std::size_t t = 0; t < count; ++t)
        {
            double lx = HUGE_VAL, ly = HUGE_VAL, hx = -HUGE_VAL, hy = -HUGE_VAL;
            for (int j = 0; j < 3; ++j)
            {
                const auto& p = points[static_cast<std::size_t>(triangles[3 * t + j])];
                lx = std::min(lx, p.x);
                ly = std::min(ly, p.y);
                hx = std::max(hx, p.x);
                hy = std::max(hy, p.y);
            }
            // One cell of margin each side covers rounding at cell borders.
            const int i0 = std::max(cellX(lx) - 1, 0), i1 = std::min(cellX(hx) + 1, nx - 1);
            const int j0 = std::max(cellY(ly) - 1, 0), j1 = std::min(cellY(hy) + 1, ny - 1);
            work += static_cast<std::size_t>(i1 - i0 + 1) * static_cast<std::size_t>(j1 - j0 + 1);
            if (work > budget)
            {
                cells.clear();
                nx = ny = 0;
                return;
            }
            const double b = bounds[t];
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i)
                {
                    double& c = cells[static_cast<std::size_t>(j) * nx + i];
                    c = c == kUnset || c == b ? b : kMixed;
                }
        }
        for (double& c : cells)
            if (c == kUnset)
                c = kMixed;
        uniform = std::all_of(cells.begin(), cells.end(),
                              [&](double c) { return c != kMixed && c == cells.front(); });
        uniformBound = uniform ? cells.front() : 0.0;
    }

    int cellX(double x) const
    {
        return static_cast<int>(std::clamp(std::floor((x - minX) / cellW), -1.0, double(nx)));
    }
    int cellY(double y) const
    {
        return static_cast<int>(std::clamp(std::floor((y - minY) / cellH), -1.0, double(ny)));
    }

    double boundAt(double x, double y) const
    {
        if (!locator)
            return 0.0;
        if (!cells.empty())
        {
            const int i = cellX(x), j = cellY(y);
            if (i >= 0 && i < nx && j >= 0 && j < ny)
            {
                const double c = cells[static_cast<std::size_t>(j) * nx + i];
                if (c != kMixed)
                    return c;
            }
        }
        const int t = locator->locate({x, y}, last);
        if (t < 0)
            return 0.0;
        last = t;
        return bounds[static_cast<std::size_t>(t)];
    }
};

/// Mesh criteria in the form CGAL's Delaunay_mesher_2 expects: a face is bad when its
/// smallest angle is below the bound, and imperatively bad (split even next to small input
/// angles) when it is larger than the area bound at its centroid.
class AreaQualityCriteria
{
public:
    using Face_handle = Tr::Face_handle;

    /// first: squared sine of the smallest angle; second: area / bound (0 without bound).
    struct Quality : public std::pair<double, double>
    {
        Quality() : std::pair<double, double>(0.0, 0.0) {}
        Quality(double sine, double size) : std::pair<double, double>(sine, size) {}
        double sine() const { return first; }
        double size() const { return second; }
        // q1 < q2 means q1 is refined first: too large faces, largest first, then the worst
        // shaped ones.
        bool operator<(const Quality& q) const
        {
            if (size() > 1.0)
                return q.size() > 1.0 ? size() > q.size() : true;
            if (q.size() > 1.0)
                return false;
            return sine() < q.sine();
        }
    };

    class Is_bad
    {
    public:
        Is_bad(double squaredSineBound, const AreaField* field)
            : squaredSineBound_(squaredSineBound), field_(field)
        {
        }

        CGAL::Mesh_2::Face_badness operator()(const Quality q) const
        {
            if (q.size() > 1.0)
                return CGAL::Mesh_2::IMPERATIVELY_BAD;
            return q.sine() < squaredSineBound_ ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
        }

        CGAL::Mesh_2::Face_badness operator()(const Face_handle& fh, Quality& q) const
        {
            const Point& pa = fh->vertex(0)->point();
            const Point& pb = fh->vertex(1)->point();
            const Point& pc = fh->vertex(2)->point();
            const double ux = pb.x() - pa.x(), uy = pb.y() - pa.y();
            const double vx = pc.x() - pa.x(), vy = pc.y() - pa.y();
            const double twiceArea = std::fabs(ux * vy - uy * vx);

            q.second = 0.0;
            const double bound = field_->uniform
                                     ? field_->uniformBound
                                     : field_->boundAt((pa.x() + pb.x() + pc.x()) / 3.0,
                                                       (pa.y() + pb.y() + pc.y()) / 3.0);
            if (bound > 0.0)
            {
                q.second = 0.5 * twiceArea / bound;
                if (q.second > 1.0)
                {
                    q.first = 1.0;
                    return CGAL::Mesh_2::IMPERATIVELY_BAD;
                }
            }

            // sin^2 of the smallest angle = (2 area)^2 / (product of the two longer edges)^2.
            const double a =
                (pc.x() - pb.x()) * (pc.x() - pb.x()) + (pc.y() - pb.y()) * (pc.y() - pb.y());
            const double b = vx * vx + vy * vy;
            const double c = ux * ux + uy * uy;
            const double shortest = std::min({a, b, c});
            const double product = (a * b * c) / shortest;
            q.first = product > 0.0 ? (twiceArea * twiceArea) / product : 0.0;
            return q.sine() < squaredSineBound_ ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
        }

    private:
        double squaredSineBound_;
        const AreaField* field_;
    };

    AreaQualityCriteria(double squaredSineBound, const AreaField* field)
        : squaredSineBound_(squaredSineBound), field_(field)
    {
    }

    Is_bad is_bad_object() const { return Is_bad(squaredSineBound_, field_); }

private:
    double squaredSineBound_;
    const AreaField* field_;
};

using Mesher = CGAL::Delaunay_mesher_2<Tr, AreaQualityCriteria>;

std::uint64_t edgeKey(int a, int b)
{
    const auto lo = static_cast<std::uint64_t>(std::min(a, b));
    const auto hi = static_cast<std::uint64_t>(std::max(a, b));
    return (lo << 32) | hi;
}

/// Numbers the regions of the triangulation: faces joined by unconstrained edges share a
/// region. Region 0 is the one around the infinite vertex. Returns the region count.
int labelRegions(Tr& tr)
{
    for (auto f = tr.all_faces_begin(); f != tr.all_faces_end(); ++f)
        f->info().region = -1;
    int regions = 0;
    std::vector<FaceHandle> stack;
    auto fill = [&](FaceHandle start)
    {
        if (start->info().region != -1)
            return;
        const int r = regions++;
        start->info().region = r;
        stack.push_back(start);
        while (!stack.empty())
        {
            const FaceHandle f = stack.back();
            stack.pop_back();
            for (int i = 0; i < 3; ++i)
            {
                const FaceHandle nb = f->neighbor(i);
                if (nb->info().region == -1 && !f->is_constrained(i))
                {
                    nb->info().region = r;
                    stack.push_back(nb);
                }
            }
        }
    };
    fill(tr.infinite_face());
    for (auto f = tr.all_faces_begin(); f != tr.all_faces_end(); ++f)
        fill(f);
    return regions;
}

/// The output indices of the vertices from `a` to `b` along the constrained edges the segment
/// a-b was split into. The mesher splits a constrained edge only at points on it, so each
/// step goes to the constrained neighbour that lies on the segment (to rounding) and further
/// along it. False when no such neighbour is found.
bool segmentChain(const Tr& tr, VertexHandle a, VertexHandle b, std::vector<int>& chain)
{
    chain.clear();
    chain.push_back(a->info().index);
    const Point& pa = a->point();
    const double dx = b->point().x() - pa.x(), dy = b->point().y() - pa.y();
    const double length2 = dx * dx + dy * dy;
    const double tolerance = 1e-9 * std::sqrt(length2);
    VertexHandle current = a;
    double along = 0.0;
    for (std::size_t steps = 0; current != b; ++steps)
    {
        if (steps > tr.number_of_vertices())
            return false;
        VertexHandle next;
        double nextAlong = 0.0, nextOff = tolerance;
        Tr::Edge_circulator e = tr.incident_edges(current), end = e;
        do
        {
            if (tr.is_infinite(*e) || !tr.is_constrained(*e))
                continue;
            const FaceHandle f = e->first;
            const int i = e->second;
            const VertexHandle w =
                f->vertex(Tr::cw(i)) == current ? f->vertex(Tr::ccw(i)) : f->vertex(Tr::cw(i));
            const double wx = w->point().x() - pa.x(), wy = w->point().y() - pa.y();
            const double t = (wx * dx + wy * dy) / length2;
            const double off = std::fabs(wx * dy - wy * dx) / std::sqrt(length2);
            if (t > along && t <= 1.0 + 1e-12 && off <= nextOff)
            {
                next = w;
                nextAlong = t;
                nextOff = off;
            }
        } while (++e != end);
        if (next == VertexHandle())
            return false;
        current = next;
        along = nextAlong;
        chain.push_back(current->info().index);
    }
    return true;
}

double twiceSignedArea(const ky::math::vec2<double>& a, const ky::math::vec2<double>& b,
                       const ky::math::vec2<double>& c)
{
    return (b - a).cross(c - a);
}

TriangulationStatus refine(const TriangulateIo& in, TriangulateIo& out,
                           const RefineOptions& options)
{
    if (TriangulationStatus s = detail::checkPoints(in); !s)
        return s;
    if (TriangulationStatus s = detail::checkSegments(in); !s)
        return s;
    if (TriangulationStatus s = detail::checkTriangles(in); !s)
        return s;

    const std::size_t n = in.points.size();
    const std::size_t segmentCount = in.segmentCount();
    const std::size_t oldCount = in.triangleCount();
    const std::size_t attributeCount = static_cast<std::size_t>(in.triangleAttributeCount);
    std::vector<Point> points;
    points.reserve(n);
    for (const auto& p : in.points)
        points.emplace_back(p.x, p.y);

    auto corner = [&](std::size_t t, int j)
    { return static_cast<std::size_t>(in.triangles[3 * t + static_cast<std::size_t>(j)]); };
    for (std::size_t t = 0; t < oldCount; ++t)
    {
        if (CGAL::orientation(points[corner(t, 0)], points[corner(t, 1)], points[corner(t, 2)]) ==
            CGAL::COLLINEAR)
            return failure(TriangulationError::DegenerateTriangle,
                           "triangle " + std::to_string(t) + " has collinear corners");
    }
    auto sameAttributes = [&](std::size_t s, std::size_t t)
    {
        for (std::size_t k = 0; k < attributeCount; ++k)
            if (in.triangleAttributes[s * attributeCount + k] !=
                in.triangleAttributes[t * attributeCount + k])
                return false;
        return true;
    };

    // Edges that must survive besides the segments: the boundary of the union of the
    // triangles, and edges between triangles of different attributes, so that no new
    // triangle straddles two regions.
    std::vector<std::pair<int, int>> extraEdges;
    {
        std::vector<std::pair<std::uint64_t, std::uint32_t>> edges;
        edges.reserve(3 * oldCount);
        for (std::size_t t = 0; t < oldCount; ++t)
            for (int j = 0; j < 3; ++j)
                edges.emplace_back(
                    edgeKey(in.triangles[3 * t + static_cast<std::size_t>(j)],
                            in.triangles[3 * t + static_cast<std::size_t>((j + 1) % 3)]),
                    static_cast<std::uint32_t>(t));
        std::sort(edges.begin(), edges.end());
        std::vector<std::uint64_t> segmentKeys;
        segmentKeys.reserve(segmentCount);
        for (std::size_t s = 0; s < segmentCount; ++s)
            segmentKeys.push_back(edgeKey(in.segments[2 * s], in.segments[2 * s + 1]));
        std::sort(segmentKeys.begin(), segmentKeys.end());
        for (std::size_t k = 0; k < edges.size();)
        {
            std::size_t e = k + 1;
            while (e < edges.size() && edges[e].first == edges[k].first)
                ++e;
            if (e - k > 2)
                return failure(TriangulationError::InconsistentTriangles,
                               "more than two triangles share the edge of triangle " +
                                   std::to_string(edges[k].second));
            const bool keep = e - k == 1 || !sameAttributes(edges[k].second, edges[k + 1].second);
            if (keep && !std::binary_search(segmentKeys.begin(), segmentKeys.end(), edges[k].first))
                extraEdges.emplace_back(static_cast<int>(edges[k].first >> 32),
                                        static_cast<int>(edges[k].first & 0xffffffffu));
            k = e;
        }
    }

    Tr tr;
    std::vector<VertexHandle> vertices(n);
    {
        // As Triangle does with an existing mesh, points that are neither a corner nor a
        // segment end are left out: they stay in the output but no triangle uses them.
        std::vector<char> used(n, 0);
        for (int v : in.triangles)
            used[static_cast<std::size_t>(v)] = 1;
        for (int v : in.segments)
            used[static_cast<std::size_t>(v)] = 1;
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < n; ++i)
            if (used[i])
                order.push_back(i);
        using Map = CGAL::Pointer_property_map<Point>::type;
        CGAL::spatial_sort(
            order.begin(), order.end(),
            CGAL::Spatial_sort_traits_adapter_2<K, Map>(CGAL::make_property_map(points)));
        FaceHandle hint;
        for (std::size_t i : order)
        {
            const VertexHandle v = tr.insert(points[i], hint);
            v->info().index = static_cast<int>(i);
            vertices[i] = v;
            hint = v->face();
        }
    }
    if (tr.dimension() < 2)
        return failure(TriangulationError::CollinearPoints, "all points lie on one line");
    const std::size_t usedCount = tr.number_of_vertices();

    for (std::size_t s = 0; s < segmentCount; ++s)
        tr.insert_constraint(vertices[static_cast<std::size_t>(in.segments[2 * s])],
                             vertices[static_cast<std::size_t>(in.segments[2 * s + 1])]);
    for (const auto& e : extraEdges)
        tr.insert_constraint(vertices[static_cast<std::size_t>(e.first)],
                             vertices[static_cast<std::size_t>(e.second)]);
    // Crossing constraints are split at a constructed point, which shows as a new vertex;
    // a constraint through an existing point or along another one is no single edge.
    if (tr.number_of_vertices() != usedCount)
        return failure(TriangulationError::CrossingSegments,
                       "segments or triangle edges cross or overlap");
    auto isOneEdge = [&](int a, int b)
    {
        FaceHandle f;
        int i = 0;
        return tr.is_edge(vertices[static_cast<std::size_t>(a)],
                          vertices[static_cast<std::size_t>(b)], f, i);
    };
    for (std::size_t s = 0; s < segmentCount; ++s)
        if (!isOneEdge(in.segments[2 * s], in.segments[2 * s + 1]))
            return failure(TriangulationError::PointOnSegment,
                           "segment " + std::to_string(s) +
                               " passes through another point or overlaps another segment");
    for (const auto& e : extraEdges)
        if (!isOneEdge(e.first, e.second))
            return failure(TriangulationError::InconsistentTriangles,
                           "an edge of the triangles passes through another point or overlaps a "
                           "segment");

    // Each region (faces joined without crossing a constraint) takes the attributes of the
    // input triangles whose centroids lie in it; regions without any are outside the domain.
    // A centroid that rounding moved out of its (very thin) triangle is not used.
    std::vector<std::size_t> probes; // input triangles whose centroids are usable
    std::vector<Point> probePoints;
    double inputArea = 0.0;
    for (std::size_t t = 0; t < oldCount; ++t)
    {
        const auto& a = in.points[corner(t, 0)];
        const auto& b = in.points[corner(t, 1)];
        const auto& c = in.points[corner(t, 2)];
        inputArea += 0.5 * std::fabs(twiceSignedArea(a, b, c));
        const Point centroid((a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0);
        const auto& pa = points[corner(t, 0)];
        const auto& pb = points[corner(t, 1)];
        const auto& pc = points[corner(t, 2)];
        const CGAL::Orientation o = CGAL::orientation(pa, pb, pc);
        if (CGAL::orientation(pa, pb, centroid) == o && CGAL::orientation(pb, pc, centroid) == o &&
            CGAL::orientation(pc, pa, centroid) == o)
        {
            probes.push_back(t);
            probePoints.push_back(centroid);
        }
    }
    std::vector<long long> regionSource;
    std::vector<std::size_t> regionStarts; // per region with a source, its first probe
    auto assignRegions = [&]() -> TriangulationStatus
    {
        const int regions = labelRegions(tr);
        regionSource.assign(static_cast<std::size_t>(regions), -1);
        FaceHandle hint;
        for (std::size_t k = 0; k < probes.size(); ++k)
        {
            const FaceHandle f = tr.locate(probePoints[k], hint);
            if (f == FaceHandle() || tr.is_infinite(f))
                return failure(TriangulationError::InconsistentTriangles,
                               "triangle " + std::to_string(probes[k]) + " lies outside the mesh");
            hint = f;
            long long& source = regionSource[static_cast<std::size_t>(f->info().region)];
            if (source < 0)
            {
                source = static_cast<long long>(probes[k]);
                regionStarts.push_back(k);
            }
            else if (!sameAttributes(static_cast<std::size_t>(source), probes[k]))
                return failure(TriangulationError::InconsistentTriangles,
                               "triangles " + std::to_string(source) + " and " +
                                   std::to_string(probes[k]) +
                                   " have different attributes but overlap or touch across "
                                   "no edge");
        }
        return {};
    };
    if (TriangulationStatus s = assignRegions(); !s)
        return s;

    double domainArea = 0.0;
    for (auto f = tr.all_faces_begin(); f != tr.all_faces_end(); ++f)
    {
        const bool inside =
            !tr.is_infinite(f) && regionSource[static_cast<std::size_t>(f->info().region)] >= 0;
        f->set_in_domain(inside);
        // Cleared for the labelling after the refinement, which numbers the output faces.
        f->info().region = -1;
        if (inside)
            domainArea += std::fabs(CGAL::to_double(
                CGAL::area(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point())));
    }
    if (std::fabs(domainArea - inputArea) > 1e-9 * inputArea)
        return failure(TriangulationError::InconsistentTriangles,
                       "the triangles overlap or leave gaps: their areas add up to " +
                           std::to_string(inputArea) + ", the region they cover has " +
                           std::to_string(domainArea));

    // Area bounds; refuse up front what would need too many triangles.
    AreaField field;
    if (!in.triangleAreas.empty())
    {
        field.bounds.resize(oldCount, 0.0);
        double estimate = 0.0;
        bool any = false;
        for (std::size_t t = 0; t < oldCount; ++t)
        {
            const double bound = in.triangleAreas[t];
            if (bound > 0.0 && std::isfinite(bound))
            {
                field.bounds[t] = bound;
                any = true;
                const auto& a = in.points[corner(t, 0)];
                const auto& b = in.points[corner(t, 1)];
                const auto& c = in.points[corner(t, 2)];
                estimate += 0.5 * std::fabs(twiceSignedArea(a, b, c)) / bound;
            }
        }
        if (estimate > static_cast<double>(options.maxTriangles))
            return failure(TriangulationError::TooManyTriangles,
                           "the area bounds ask for at least " + std::to_string(estimate) +
                               " triangles, more than the limit of " +
                               std::to_string(options.maxTriangles));
        if (any)
        {
            field.locator = std::make_unique<detail::TriangleLocator>(in.points, in.triangles);
            field.buildGrid(in.points, in.triangles);
        }
    }

    const double sine = std::sin(kMinAngleDegrees * 3.14159265358979323846 / 180.0);
    Mesher mesher(tr, AreaQualityCriteria(sine * sine, &field));
    mesher.init(true); // keep the domain marked above
    const std::size_t vertexLimit = usedCount + options.maxTriangles / 2 + 1;
    while (mesher.step_by_step_refine_mesh())
    {
        if (tr.number_of_vertices() > vertexLimit)
            return failure(TriangulationError::TooManyTriangles,
                           "the refinement needs more than " +
                               std::to_string(options.maxTriangles) + " triangles");
    }

    // Number the added vertices after the input points, in the triangulation's own order.
    out.points.reserve(n + (tr.number_of_vertices() - usedCount));
    out.points = in.points;
    out.pointMarkers.reserve(out.points.capacity());
    if (in.pointMarkers.empty())
        out.pointMarkers.assign(n, 0);
    else
        out.pointMarkers = in.pointMarkers;
    for (auto v = tr.finite_vertices_begin(); v != tr.finite_vertices_end(); ++v)
    {
        if (v->info().index >= 0)
            continue;
        v->info().index = static_cast<int>(out.points.size());
        out.points.push_back({v->point().x(), v->point().y()});
        out.pointMarkers.push_back(0);
    }

    std::vector<int> chain;
    for (std::size_t s = 0; s < segmentCount; ++s)
    {
        if (!segmentChain(tr, vertices[static_cast<std::size_t>(in.segments[2 * s])],
                          vertices[static_cast<std::size_t>(in.segments[2 * s + 1])], chain))
            return failure(TriangulationError::Failed,
                           "the pieces of segment " + std::to_string(s) +
                               " could not be followed after the refinement");
        const int marker = in.segmentMarkers.empty() ? 0 : in.segmentMarkers[s];
        for (std::size_t k = 0; k + 1 < chain.size(); ++k)
        {
            out.segments.push_back(chain[k]);
            out.segments.push_back(chain[k + 1]);
            out.segmentMarkers.push_back(marker);
            if (k > 0 && static_cast<std::size_t>(chain[k]) >= n)
                out.pointMarkers[static_cast<std::size_t>(chain[k])] = marker;
        }
    }

    // The regions are those of before the refinement, cut into more faces (the constraints
    // were only split), so one walk from each region's first probe reaches all of it and the
    // attributes were checked against every probe above. The faces are numbered in the order a
    // breadth-first walk reaches them (neighbours close together in the output) and written
    // when they leave the queue; neighbours across a constraint are filled in once every face
    // has its number. The faces lie scattered in memory: a face some places ahead in the queue
    // has its neighbours and corners fetched early.
    std::size_t domainFaces = 0;
    for (auto f = tr.finite_faces_begin(); f != tr.finite_faces_end(); ++f)
        domainFaces += f->is_in_domain() ? 1 : 0;
    out.triangleAttributeCount = in.triangleAttributeCount;
    auto sizeFaces = [&](std::size_t faces)
    {
        out.triangles.resize(3 * faces);
        out.neighbours.resize(3 * faces);
        out.triangleAttributes.resize(attributeCount * faces);
    };
    sizeFaces(domainFaces);
    struct Pending
    {
        std::size_t slot;
        FaceHandle face;
    };
    std::vector<Pending> pending;
    std::size_t count = 0;
    {
        std::vector<FaceHandle> queue;
        queue.reserve(domainFaces);
        constexpr std::size_t kLookAhead = 8;
        FaceHandle hint;
        // Walks the region of probe k unless it has its numbers already.
        auto walk = [&](std::size_t k) -> TriangulationStatus
        {
            const FaceHandle start = tr.locate(probePoints[k], hint);
            if (start == FaceHandle() || tr.is_infinite(start))
                return failure(TriangulationError::InconsistentTriangles,
                               "triangle " + std::to_string(probes[k]) + " lies outside the mesh");
            hint = start;
            if (start->info().region >= 0)
            {
                const auto t = static_cast<std::size_t>(start->info().region);
                for (std::size_t a = 0; a < attributeCount; ++a)
                    if (out.triangleAttributes[t * attributeCount + a] !=
                        in.triangleAttributes[probes[k] * attributeCount + a])
                        return failure(TriangulationError::InconsistentTriangles,
                                       "triangle " + std::to_string(probes[k]) +
                                           " has other attributes than a triangle it overlaps "
                                           "or touches across no edge");
                return {};
            }
            const double* attributes = in.triangleAttributes.data() + probes[k] * attributeCount;
            start->info().region = static_cast<int>(queue.size());
            queue.push_back(start);
            for (; count < queue.size(); ++count)
            {
                if (count + kLookAhead < queue.size())
                {
                    const FaceHandle ahead = queue[count + kLookAhead];
                    for (int j = 0; j < 3; ++j)
                    {
                        __builtin_prefetch(&*ahead->neighbor(j));
                        __builtin_prefetch(&*ahead->vertex(j));
                    }
                }
                if (count >= domainFaces) // the domain marks missed a face: grow
                {
                    domainFaces = 2 * count + 1;
                    sizeFaces(domainFaces);
                }
                const FaceHandle f = queue[count];
                int* corners = out.triangles.data() + 3 * count;
                int* neighbours = out.neighbours.data() + 3 * count;
                std::copy_n(attributes, attributeCount,
                            out.triangleAttributes.data() + attributeCount * count);
                for (int j = 0; j < 3; ++j)
                {
                    corners[j] = f->vertex(j)->info().index;
                    const int i = (j + 2) % 3;
                    const FaceHandle nb = f->neighbor(i);
                    int number = -1;
                    if (!tr.is_infinite(nb))
                    {
                        number = nb->info().region;
                        if (number < 0)
                        {
                            if (f->is_constrained(i))
                                pending.push_back({3 * count + static_cast<std::size_t>(j), nb});
                            else
                            {
                                number = static_cast<int>(queue.size());
                                nb->info().region = number;
                                queue.push_back(nb);
                            }
                        }
                    }
                    neighbours[j] = number;
                }
            }
            if (count > options.maxTriangles)
                return failure(TriangulationError::TooManyTriangles,
                               "the refinement needs more than " +
                                   std::to_string(options.maxTriangles) + " triangles");
            return {};
        };
        for (std::size_t k : regionStarts)
            if (TriangulationStatus s = walk(k); !s)
                return s;
        // Should rounding have moved a region's first probe, every probe starts a walk.
        if (count != domainFaces)
            for (std::size_t k = 0; k < probes.size(); ++k)
                if (TriangulationStatus s = walk(k); !s)
                    return s;
    }
    sizeFaces(count);
    for (const Pending& p : pending)
        out.neighbours[p.slot] = std::max(p.face->info().region, -1);
    return {};
}

} // namespace

TriangulationStatus refineMesh(const TriangulateIo& in, TriangulateIo& out,
                               const RefineOptions& options)
{
    out.reset();
    TriangulationStatus status;
    try
    {
        status = refine(in, out, options);
    }
    catch (const std::exception& e)
    {
        status = failure(TriangulationError::Failed, std::string("refinement failed: ") + e.what());
    }
    if (!status)
        out.clear();
    return status;
}

} // namespace triangulation
} // namespace ky
