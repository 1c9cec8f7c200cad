// Throughput of the triangulation layer: a simple polygon of 10^3 to 10^5 corners without
// added points, and the refinement of a section to 10^5 and 10^6 triangles.

#include "sim/fem/Triangulation.h"

#include <benchmark/benchmark.h>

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
        const double r = 1.0 + 0.3 * std::sin(17.0 * a) + 0.1 * std::sin(59.0 * a);
        io.points.push_back({r * std::cos(a), r * std::sin(a)});
        io.pointMarkers.push_back(i + 1);
        io.segments.push_back(i);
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
    auto add = [&](double x, double y)
    {
        io.points.push_back({x, y});
        return static_cast<int>(io.points.size()) - 1;
    };
    const int outer[6] = {add(0, 0), add(1, 0), add(2, 0), add(2, 1), add(1, 1), add(0, 1)};
    for (int i = 0; i < 6; ++i)
        io.segments.insert(io.segments.end(), {outer[i], outer[(i + 1) % 6]});
    io.segments.insert(io.segments.end(), {outer[1], outer[4]});
    const int first = static_cast<int>(io.points.size());
    const int holeCorners = 48;
    for (int i = 0; i < holeCorners; ++i)
    {
        const double a = 2.0 * M_PI * i / holeCorners;
        add(1.5 + 0.25 * std::cos(a), 0.5 + 0.25 * std::sin(a));
        io.segments.insert(io.segments.end(), {first + i, first + (i + 1) % holeCorners});
    }
    for (std::size_t s = 0; s < io.segmentCount(); ++s)
        io.segmentMarkers.push_back(static_cast<int>(s) + 1);
    io.holes = {{1.5, 0.5}};

    TriangulateIo mesh;
    if (!ky::triangulation::triangulatePslg(io, mesh).ok())
        throw std::runtime_error("section triangulation failed");
    mesh.triangleAttributeCount = 1;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t)
    {
        const auto& p = mesh.points[static_cast<std::size_t>(mesh.triangles[3 * t])];
        const auto& q = mesh.points[static_cast<std::size_t>(mesh.triangles[3 * t + 1])];
        const auto& r = mesh.points[static_cast<std::size_t>(mesh.triangles[3 * t + 2])];
        mesh.triangleAttributes.push_back((p.x + q.x + r.x) / 3.0 < 1.0 ? 0.0 : 1.0);
    }
    mesh.triangleAreas.assign(mesh.triangleCount(), bound);
    mesh.neighbours.clear();
    return mesh;
}

void BM_RefineMesh(benchmark::State& state)
{
    // Refined triangles come out at about half the bound: aim the bound at the target count.
    const double area = 2.0 - M_PI * 0.25 * 0.25;
    const TriangulateIo in = sectionToRefine(2.0 * area / static_cast<double>(state.range(0)));
    TriangulateIo out;
    std::size_t triangles = 0;
    for (auto _ : state)
    {
        if (!ky::triangulation::refineMesh(in, out).ok())
            state.SkipWithError("refinement failed");
        triangles += out.triangleCount();
        benchmark::DoNotOptimize(out.triangles.data());
    }
    state.counters["triangles"] = static_cast<double>(out.triangleCount());
    state.counters["triangles/s"] =
        benchmark::Counter(static_cast<double>(triangles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RefineMesh)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
