// Throughput of the triangulation layer: a simple polygon of 10^3 to 10^5 corners without
// added points, and the refinement of a section to 10^5 and 10^6 triangles, timed in the same
// run against CGAL's own mesher with the same criteria on the same constrained triangulation
// (the "ratio" counter: our time over CGAL's).

#include "sim/fem/Triangulation.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace
{

using ky::triangulation::TriangulateIo;

/// A wavy star-shaped outline of n corners (simple: the radius is positive everywhere).
TriangulateIo wavyPolygon(int n)
{
    TriangulateIo io;
    for (int i = 0; i < n; ++i)
    {
        const double a = 2.0 * M_PI * i / n;
        // The two waves take away at most 0.4, so the radius stays between 0.6 and 1.4.
        const double r = 1.0 + 0.3 * std::sin(17.0 * a) + 0.1 * std::sin(59.0 * a);
        io.points.push_back({r * std::cos(a), r * std::sin(a)});
        // Markers start at 1, so no corner carries the marker 0.
        io.pointMarkers.push_back(i + 1);
        io.segments.push_back(i);
        // The modulo closes the outline: for n = 1000 the last segment joins corner 999 to corner
        // 0.
        io.segments.push_back((i + 1) % n);
    }
    return io;
}

void BM_TriangulatePolygon(benchmark::State& state)
{
    const TriangulateIo in = wavyPolygon(static_cast<int>(state.range(0)));
    TriangulateIo out;
    std::size_t triangles = 0;
    for (auto _ : state)
    {
        if (!ky::triangulation::triangulatePslg(in, out).ok())
            state.SkipWithError("triangulation failed");
        // Summed over all iterations for the rate, which the library divides by the elapsed time.
        // The plain "triangles" counter below is the output of one run.
        triangles += out.triangleCount();
        benchmark::DoNotOptimize(out.triangles.data());
    }
    state.counters["triangles"] = static_cast<double>(out.triangleCount());
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TriangulatePolygon)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

/// A 2 x 1 section with two areas and a round hole, triangulated without added points and
/// given one area bound for all its triangles.
TriangulateIo sectionToRefine(double bound)
{
    TriangulateIo io;
    // Returns the index of the new point, which the segments refer to.
    auto add = [&](double x, double y)
    {
        io.points.push_back({x, y});
        return static_cast<int>(io.points.size()) - 1;
    };
    // Braced initializers are evaluated from left to right, so the corners get the indices 0 to 5,
    // counter-clockwise from (0, 0).
    const int outer[6] = {add(0, 0), add(1, 0), add(2, 0), add(2, 1), add(1, 1), add(0, 1)};
    for (int i = 0; i < 6; ++i)
        io.segments.insert(io.segments.end(), {outer[i], outer[(i + 1) % 6]});
    // The line x = 1 from (1, 0) to (1, 1), which separates the two areas.
    io.segments.insert(io.segments.end(), {outer[1], outer[4]});
    // The hole's corners follow the six outer ones, at indices 6 to 53. The hole spans x from 1.25
    // to 1.75 and so stays clear of the dividing line.
    const int first = static_cast<int>(io.points.size());
    const int holeCorners = 48;
    for (int i = 0; i < holeCorners; ++i)
    {
        const double a = 2.0 * M_PI * i / holeCorners;
        add(1.5 + 0.25 * std::cos(a), 0.5 + 0.25 * std::sin(a));
        io.segments.insert(io.segments.end(), {first + i, first + (i + 1) % holeCorners});
    }
    // The 55 segments (6 outer, 1 dividing, 48 around the hole) get the markers 1 to 55. None is
    // 0, which is how BM_RefineMesh later picks them out among the segments of the mesh.
    for (std::size_t s = 0; s < io.segmentCount(); ++s)
        io.segmentMarkers.push_back(static_cast<int>(s) + 1);
    io.holes = {{1.5, 0.5}};

    TriangulateIo mesh;
    if (!ky::triangulation::triangulatePslg(io, mesh).ok())
        throw std::runtime_error("section triangulation failed");
    mesh.triangleAttributeCount = 1;
    // The centroid decides the area: 0 left of x = 1, 1 right of it. This is unambiguous because
    // the dividing segment keeps triangles from straddling the line.
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t)
    {
        const auto& p = mesh.points[static_cast<std::size_t>(mesh.triangles[3 * t])];
        const auto& q = mesh.points[static_cast<std::size_t>(mesh.triangles[3 * t + 1])];
        const auto& r = mesh.points[static_cast<std::size_t>(mesh.triangles[3 * t + 2])];
        mesh.triangleAttributes.push_back((p.x + q.x + r.x) / 3.0 < 1.0 ? 0.0 : 1.0);
    }
    // The list needs one entry per triangle, so it can only be filled once the mesh exists.
    mesh.triangleAreas.assign(mesh.triangleCount(), bound);
    mesh.neighbours.clear();
    return mesh;
}

namespace raw
{
using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Fb = CGAL::Delaunay_mesh_face_base_2<K>;
using Tds = CGAL::Triangulation_data_structure_2<CGAL::Triangulation_vertex_base_2<K>, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;

/// Smallest angle of 20 degrees and one area bound for every face: the criteria the layer
/// applies, without its per-face bound lookup.
struct Criteria
{
    using Face_handle = Cdt::Face_handle;
    // The first value is the squared sine of the smallest angle, the second the area divided by
    // the bound; above 1 the face is too large.
    struct Quality : std::pair<double, double>
    {
        Quality() : std::pair<double, double>(0, 0) {}
        // Less means worse. Oversized faces come before all others, the largest first; the rest
        // are ordered by smallest angle. A ratio of 3 comes before a ratio of 2, and with both
        // ratios below 1 a squared sine of 0.05 comes before 0.1.
        bool operator<(const Quality& q) const
        {
            if (second > 1.0)
                return q.second > 1.0 ? second > q.second : true;
            if (q.second > 1.0)
                return false;
            return first < q.first;
        }
    };
    struct Is_bad
    {
        double sine2, bound;
        // Judges a quality computed earlier, so its limits must agree with those of the overload
        // below.
        CGAL::Mesh_2::Face_badness operator()(const Quality q) const
        {
            if (q.second > 1.0)
                return CGAL::Mesh_2::IMPERATIVELY_BAD;
            return q.first < sine2 ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
        }
        CGAL::Mesh_2::Face_badness operator()(const Face_handle& fh, Quality& q) const
        {
            const auto& pa = fh->vertex(0)->point();
            const auto& pb = fh->vertex(1)->point();
            const auto& pc = fh->vertex(2)->point();
            const double ux = pb.x() - pa.x(), uy = pb.y() - pa.y();
            const double vx = pc.x() - pa.x(), vy = pc.y() - pa.y();
            const double twiceArea = std::fabs(ux * vy - uy * vx);
            q.second = 0.5 * twiceArea / bound;
            if (q.second > 1.0)
            {
                // The angle is not worked out for an oversized face. The 1.0 is only a filler,
                // since two oversized faces are compared by area ratio alone.
                q.first = 1.0;
                return CGAL::Mesh_2::IMPERATIVELY_BAD;
            }
            // a, b and c are squared edge lengths, which avoids square roots.
            const double a =
                (pc.x() - pb.x()) * (pc.x() - pb.x()) + (pc.y() - pb.y()) * (pc.y() - pb.y());
            const double b = vx * vx + vy * vy;
            const double c = ux * ux + uy * uy;
            // Dividing by the smallest leaves the product of the two longest squared edges, which
            // enclose the smallest angle. For a 3-4-5 triangle it is 3600 / 9 = 400, and 12² / 400
            // = 0.36 is the square of sine 0.6.
            const double product = (a * b * c) / std::min({a, b, c});
            // Coinciding corners make the product 0 or NaN. Both fail the comparison, so such a
            // face gets 0 and counts as bad.
            q.first = product > 0.0 ? (twiceArea * twiceArea) / product : 0.0;
            return q.first < sine2 ? CGAL::Mesh_2::BAD : CGAL::Mesh_2::NOT_BAD;
        }
    };
    double sine2, bound;
    Is_bad is_bad_object() const { return Is_bad{sine2, bound}; }
};

/// CGAL's mesher on the input triangles' points and segments, the hole seeded; returns the
/// number of faces in the domain.
std::size_t refine(const TriangulateIo& in, double bound)
{
    Cdt cdt;
    // Handles are kept in the order of the input points, because the segments name their ends by
    // index.
    std::vector<Cdt::Vertex_handle> v;
    v.reserve(in.points.size());
    for (const auto& p : in.points)
        v.push_back(cdt.insert(K::Point_2(p.x, p.y)));
    for (std::size_t s = 0; s < in.segmentCount(); ++s)
        cdt.insert_constraint(v[static_cast<std::size_t>(in.segments[2 * s])],
                              v[static_cast<std::size_t>(in.segments[2 * s + 1])]);
    // The criteria compare squared sines, so 20 degrees becomes a limit of about 0.117.
    const double sine = std::sin(20.0 * M_PI / 180.0);
    CGAL::Delaunay_mesher_2<Cdt, Criteria> mesher(cdt, Criteria{sine * sine, bound});
    std::vector<K::Point_2> seeds;
    for (const auto& h : in.holes)
        seeds.emplace_back(h.x, h.y);
    // With false the seeds mark regions to leave unmeshed, here the hole. They must be set before
    // refining.
    mesher.set_seeds(seeds.begin(), seeds.end(), false);
    mesher.refine_mesh();
    std::size_t faces = 0;
    // The triangulation covers the whole convex hull, hole included, so only faces marked as in
    // the domain are counted.
    for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
        faces += f->is_in_domain() ? 1 : 0;
    return faces;
}
} // namespace raw

void BM_RefineMesh(benchmark::State& state)
{
    // Refined triangles come out at about half the bound: aim the bound at the target count.
    const double area = 2.0 - M_PI * 0.25 * 0.25;
    // The section's area is about 1.80, so 100000 triangles give a bound of about 3.6e-5.
    const double bound = 2.0 * area / static_cast<double>(state.range(0));
    const TriangulateIo in = sectionToRefine(bound);
    // CGAL's mesher starts from the outline itself (points and segments of the section).
    TriangulateIo outline = in;
    outline.segments.clear();
    // Drops the segments with marker 0, so that CGAL is not forced to keep the inner edges of the
    // first triangulation. Without markers, all segments are kept.
    for (std::size_t s = 0; s < in.segmentCount(); ++s)
        if (in.segmentMarkers.empty() || in.segmentMarkers[s] != 0)
            outline.segments.insert(outline.segments.end(),
                                    {in.segments[2 * s], in.segments[2 * s + 1]});
    outline.holes = {{1.5, 0.5}};
    TriangulateIo out;
    std::size_t triangles = 0, cgalTriangles = 0;
    double ours = 0.0, cgal = 0.0;
    int round = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        // Alternate which one runs first: the second finds the allocator warm.
        const bool oursFirst = (round++ % 2) == 0;
        const auto t0 = Clock::now();
        if (!oursFirst)
            cgalTriangles = raw::refine(outline, bound);
        const auto t1 = Clock::now();
        if (!ky::triangulation::refineMesh(in, out).ok())
            state.SkipWithError("refinement failed");
        const auto t2 = Clock::now();
        if (oursFirst)
            cgalTriangles = raw::refine(outline, bound);
        const auto t3 = Clock::now();
        ours += std::chrono::duration<double>(t2 - t1).count();
        // CGAL runs either between t0 and t1 or between t2 and t3. The interval in which it does
        // not run adds next to nothing, so the sum holds in both orders.
        cgal += std::chrono::duration<double>((t1 - t0) + (t3 - t2)).count();
        triangles += out.triangleCount();
        benchmark::DoNotOptimize(out.triangles.data());
    }
    state.counters["triangles"] = static_cast<double>(out.triangleCount());
    state.counters["cgal_triangles"] = static_cast<double>(cgalTriangles);
    state.counters["ours_s"] = ours / static_cast<double>(state.iterations());
    state.counters["cgal_s"] = cgal / static_cast<double>(state.iterations());
    // The ratio of the summed times; below 1 means our refinement was faster.
    state.counters["ratio"] = cgal > 0.0 ? ours / cgal : 0.0;
}
// The time the library reports covers both meshers together, so the separate times are found only
// in the counters.
BENCHMARK(BM_RefineMesh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
