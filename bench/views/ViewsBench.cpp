// Frames per second of the main view at 1280 x 1024: the construction-lines mode with 100 000
// lines, the areas mode with 200 000 fill triangles (top faces) in 2-D and in 3-D, where
// the prisms' bottoms and walls are drawn too, and the temperature view with a 500 000-triangle
// field through the linear and quadratic shaders and through the vertex-colour fallback, and
// the isotherm view over it. Median of repetitions. Run under xvfb-run.

#include "views/GLCanvas.h"

#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "project/Settings.h"
#include "rendering/Camera2DGUIManager.h"
#include "rendering/GLShaders.h"
#include "results/ColorRamps.h"
#include "results/SimulationRenderingData.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

using ky::math::vec2;
using ky::math::vec3;
typedef Termivo::GLCanvas::areas_manager_t AreasManager;
typedef ky::heat_conduction_2d::areas_graph_t AreasGraph;
const int W = 1280, H = 1024;

// Shared by the setup functions and the benchmarks. main() creates the canvas and fills the
// managers before running anything; each benchmark then only switches the mode, data or camera of
// this one canvas.
Termivo::GLCanvas* canvas = nullptr;
boost::shared_ptr<ky::geometry::Graph2DGUIManager> lines;
boost::shared_ptr<AreasManager> areas;
// Owns the cycles that the render meshes refer to by raw pointer. Holding them through unique_ptr
// keeps their addresses fixed while the vector grows.
std::vector<std::unique_ptr<AreasGraph::Cycle>> cycles;

/// 100 000 segments on a 1 m square, straight into the line cache.
void makeLines()
{
    auto graph = boost::make_shared<ky::geometry::lines_graph_t>(vec2<double>(16, 16), false, true);
    lines = boost::make_shared<ky::geometry::Graph2DGUIManager>(nullptr, graph, 40, 120);
    auto& v = lines->renderData.lineVertices;
    // A grid of 400 columns by 250 rows, two vertices per segment. The integer division i / 400
    // picks the row: i = 401 gives x = 0.0025, y = 0.004. The offsets 0.002 and 0.003 are smaller
    // than the grid steps 0.0025 and 0.004, so neighbouring segments do not touch.
    for (int i = 0; i < 100000; ++i)
    {
        const double x = (i % 400) / 400.0, y = (i / 400) / 250.0;
        v.push_back(vec2<double>(x, y));
        v.push_back(vec2<double>(x + 0.002, y + 0.003));
    }
    // The graph itself stays empty, so the vertices exist only in this cache. Marking it clean
    // declares it up to date; a rebuild from the graph would have no lines to put there.
    lines->renderData.dirty = false;
}

/// 100 areas of 40 x 25 cells each: 2 000 top triangles per area, 200 000 in all, with bottom
/// faces and walls as the render cache builds them, 0.05 m thick.
void makeAreas()
{
    auto linesGraph =
        boost::make_shared<ky::geometry::lines_graph_t>(vec2<double>(16, 16), false, true);
    auto graph = boost::make_shared<AreasGraph>(vec2<double>(16, 16), true);
    areas = boost::make_shared<AreasManager>(nullptr, linesGraph, graph, 40);
    auto& cache = areas->fillCache;
    const int nx = 40, ny = 25;
    for (int a = 0; a < 100; ++a)
    {
        cycles.emplace_back(new AreasGraph::Cycle);
        AreasGraph::Cycle& cycle = *cycles.back();
        // The colour varies with the area and stays within 0..1: a = 99 gives red 0.794 and blue
        // 0.305.
        cycle.color = ky::math::vec4<float>(0.2f + 0.006f * a, 0.4f, 0.8f - 0.005f * a, 1.f);
        cycle.thickness = 0.05;
        // Ten areas per row at a pitch of 0.1: a = 37 starts at (0.7, 0.3). With cells of 0.0024
        // an area measures 0.096 x 0.06, which leaves gaps between neighbours.
        const double x0 = (a % 10) * 0.1, y0 = (a / 10) * 0.1, d = 0.0024;
        ky::geometry::RenderMesh m;
        m.cycle = &cycle;
        // The first pass writes the top face at z = 0.05, the second the bottom at z = 0. The top
        // has to come first, because topVertexCount and topIndexCount describe it as the leading
        // part of the arrays.
        for (int half = 0; half < 2; ++half)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i)
                {
                    m.vertices.push_back(vec3<double>(x0 + i * d, y0 + j * d, half ? 0.0 : 0.05));
                    m.normals.push_back(vec3<double>(0, 0, half ? -1 : 1));
                    m.texCoords.push_back(vec2<double>(x0 + i * d, y0 + j * d));
                }
        // Vertices per face, one more than the cells in each direction: 41 * 26 = 1066. It is also
        // the offset of the bottom face's first vertex.
        const std::uint32_t top = (nx + 1) * (ny + 1);
        for (int half = 0; half < 2; ++half)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i)
                {
                    // Index of the cell's lower left vertex. Bottom face, j = 2, i = 3: 1066 + 2 *
                    // 41 + 3 = 1151. From there p + 1 is the next column, p + nx + 1 the next row
                    // and p + nx + 2 the opposite corner.
                    const std::uint32_t o = half * top, p = o + j * (nx + 1) + i;
                    // The top winds counter-clockwise seen from above. The bottom takes the
                    // reverse order, so it winds counter-clockwise seen from below and agrees with
                    // its normal of -1.
                    if (half == 0)
                        m.indices.insert(m.indices.end(),
                                         {p, p + 1, p + nx + 2, p, p + nx + 2, p + nx + 1});
                    else
                        m.indices.insert(m.indices.end(),
                                         {p + nx + 2, p + 1, p, p + nx + 1, p + nx + 2, p});
                }
        m.topVertexCount = top;
        // Must be taken before the walls are appended, while the indices hold just the two equal
        // faces: 12 000 / 2 = 6 000, which is 2 000 triangles.
        m.topIndexCount = static_cast<std::uint32_t>(m.indices.size() / 2);
        // The four walls as two triangles each.
        const double x1 = x0 + nx * d, y1 = y0 + ny * d;
        // Corners in counter-clockwise order; the outward direction of the wall normals depends on
        // it.
        const vec2<double> c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int k = 0; k < 4; ++k)
        {
            const vec2<double> s = c[k], e = c[(k + 1) % 4];
            // Read before the wall's own vertices are pushed, so it is the index of the first of
            // them (2132 for the first wall). Walls do not share vertices with the faces, since
            // their normals differ.
            const std::uint32_t b = static_cast<std::uint32_t>(m.vertices.size());
            // The edge turned clockwise by 90 degrees, which points out of the area. The first
            // edge, from (x0, y0) to (x1, y0), gives (0, -0.096, 0).
            const vec3<double> n(e.y - s.y, s.x - e.x, 0);
            for (const vec3<double>& p :
                 {vec3<double>(s.x, s.y, 0), vec3<double>(e.x, e.y, 0),
                  vec3<double>(s.x, s.y, 0.05), vec3<double>(e.x, e.y, 0.05)})
            {
                m.vertices.push_back(p);
                m.normals.push_back(n);
                m.texCoords.push_back(vec2<double>(p.x, p.z));
            }
            m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        }
        // The first corner is repeated to close the outline.
        m.outline = {c[0], c[1], c[2], c[3], c[0]};
        cache.meshes.push_back(std::move(m));
        // Kept in step with meshes: the same index gives a mesh and its cycle.
        cache.meshCycles.push_back(&cycle);
    }
    // Both caches are marked current because the meshes were written by hand; the areas graph
    // holds none of these cycles to rebuild them from.
    cache.dirty = false;
    areas->linesCache.dirty = false;
}

typedef ky::heat_conduction_2d::SimulationSubRenderingData FieldPayload;
typedef ky::heat_conduction_2d::SimulationIsothermsSubRenderingData IsothermPayload;
FieldPayload linearField, quadraticField;
IsothermPayload isotherms;
parameter_map_t renderingSettings;
std::shared_ptr<Termivo::GLShaders> shaderSet, fallbackSet;

/// 500 x 500 cells of two triangles on the unit square, own vertices per triangle:
/// T = x (linear) and T = x² + y / 2 (quadratic), display range 0..1.
void makeFields()
{
    // 250 000 cells of two triangles with three vertices each give 1 500 000 vertices per field,
    // the amount reserved below.
    const int n = 500;
    for (FieldPayload* f : {&linearField, &quadraticField})
    {
        const bool quadratic = f == &quadraticField;
        f->positions.reserve(6u * n * n);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const double x0 = double(i) / n, y0 = double(j) / n, d = 1.0 / n;
                const double corners[6][2] = {{x0, y0}, {x0 + d, y0},     {x0 + d, y0 + d},
                                              {x0, y0}, {x0 + d, y0 + d}, {x0, y0 + d}};
                for (const auto& c : corners)
                {
                    // The size before the push is the index of the vertex about to be added, so
                    // the indices simply count 0, 1, 2 and so on.
                    f->indices.push_back(static_cast<std::uint32_t>(f->positions.size()));
                    f->positions.push_back(vec3<double>(c[0], c[1], 0));
                    const double T = quadratic ? c[0] * c[0] + c[1] / 2 : c[0];
                    ky::math::vec4<float> color;
                    ky::heat_conduction_2d::temperatureColor(T, color);
                    f->colors.push_back(color);
                    // The triangle's polynomial, repeated for each of its vertices: three numbers
                    // when linear, six when quadratic. The second belongs to x, the third to y and
                    // the fourth to x², so {0, 0, 0.5, 1, 0, 0} is x² + y / 2, the same function
                    // as T above.
                    if (quadratic)
                        f->coefficients.insert(f->coefficients.end(), {0, 0, 0.5f, 1, 0, 0});
                    else
                        f->coefficients.insert(f->coefficients.end(), {0, 1, 0});
                }
            }
        f->displayMax = f->valueMax = 1;
        f->displayScale = f->valueScale = 1;
        f->dirty = false;
    }
    // Nine vertical isotherms of 1 000 points each.
    for (int k = 1; k <= 9; ++k)
    {
        std::vector<vec3<double>> line;
        std::vector<ky::math::vec4<float>> colors;
        for (int i = 0; i < 1000; ++i)
        {
            // Dividing by 999 puts the last point exactly at y = 1. The line at x = 0.3 is where
            // the linear field equals 0.3, so these isotherms match linearField and not
            // quadraticField.
            line.push_back(vec3<double>(k / 10.0, i / 999.0, 0));
            colors.push_back(ky::math::vec4<float>(0, 0, 0, 1));
        }
        // The five arrays run in parallel, with one entry per isotherm in each.
        isotherms.points.push_back({line});
        isotherms.colors.push_back({colors});
        isotherms.widths.push_back(1);
        isotherms.styles.push_back(0);
        isotherms.labelAnchors.push_back({{{k / 10.0, k / 10.0, 0.5, 0}}});
    }
}

// Shared setup of the result views. The layer data points at the namespace-level fields and
// settings without owning them, so those must outlive its use by the canvas. Isotherms are
// attached in mode 5 only.
void showField(int mode, const FieldPayload& field, std::shared_ptr<Termivo::GLShaders> set)
{
    auto data = std::make_shared<Termivo::GLCanvas::ResultLayerData>();
    data->settings = &renderingSettings;
    data->temperature = &field;
    data->isotherms = mode == 5 ? &isotherms : nullptr;
    canvas->setResultLayerData(data);
    canvas->setShaders(set);
    canvas->setViewMode(mode, false);
    canvas->resetCamera(false, false);
    // Zooming comes after the camera reset so that the unit square is what ends up framed.
    canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0), 0.95);
}

void frames(benchmark::State& state)
{
    for (auto _ : state)
    {
        canvas->render();
        // GL commands may be queued and finish later. Waiting here makes an iteration cover the
        // drawing itself; without it, mostly the submission would be timed.
        glFinish();
    }
    // The library divides a rate counter by the elapsed time, which is wall-clock time because the
    // registrations ask for UseRealTime: 300 iterations in 2 s report 150.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Does not reset the camera, unlike the other modes. In registration order it follows
// modeIsotherms, whose setup left the 2-D camera in place.
void modeLines(benchmark::State& state)
{
    canvas->setViewMode(0, false);
    canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0), 0.95);
    frames(state);
}

void modeAreas2D(benchmark::State& state)
{
    canvas->setViewMode(2, false);
    canvas->resetCamera(false, false);
    canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0.05), 0.95);
    frames(state);
}

// Differs from modeAreas2D only in the camera reset. The box to zoom to is as high as the prisms
// are thick, 0.05.
void modeAreas3D(benchmark::State& state)
{
    canvas->setViewMode(2, false);
    canvas->resetCamera(true, false);
    canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0.05), 0.95);
    frames(state);
}

void modeTemperatureLinearShader(benchmark::State& state)
{
    showField(4, linearField, shaderSet);
    frames(state);
}

void modeTemperatureQuadraticShader(benchmark::State& state)
{
    showField(4, quadraticField, shaderSet);
    frames(state);
}

void modeTemperatureFallback(benchmark::State& state)
{
    showField(4, linearField, fallbackSet);
    frames(state);
}

void modeIsotherms(benchmark::State& state)
{
    showField(5, linearField, shaderSet);
    frames(state);
}

} // namespace

// Benchmarks run in the order registered here. Each is repeated five times and only the
// aggregates, the median among them, are reported.
BENCHMARK(modeTemperatureLinearShader)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(modeTemperatureQuadraticShader)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(modeTemperatureFallback)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(modeIsotherms)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(modeLines)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(modeAreas2D)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(modeAreas3D)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

int main(int argc, char** argv)
{
    // Comes before the toolkit starts, since it takes the benchmark library's own flags out of
    // argv.
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    wxFrame* frame =
        new wxFrame(nullptr, wxID_ANY, wxT("Views benchmark"), wxDefaultPosition, wxSize(W, H));
    canvas = createGLCanvas<Termivo::GLCanvas>(frame, wxID_ANY, GL_ATTR_DOUBLEBUFFER, 24, 0,
                                               wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
    // Sizes the client area, so the frame's decorations do not reduce the drawing surface.
    frame->SetClientSize(W, H);
    canvas->setRenderingSettings(
        boost::make_shared<parameter_map_t>(Termivo::Settings().parameters));
    const std::string folder = TERMIVO_PROGRAM_DIR;
    canvas->setProgramFolder(std::wstring(folder.begin(), folder.end()));
    frame->Show();
    // The canvas becomes initialised while painting, so events are pumped and a repaint is forced
    // until that happens. The limit of 200 rounds turns a display that never paints into an error
    // instead of a hang.
    for (int i = 0; i < 200 && !canvas->isInitialised(); ++i)
    {
        wxTheApp->Yield(true);
        canvas->Refresh(false);
        canvas->Update();
    }
    int status = 1;
    // The context must be current before the shader sets are built, as they create GL objects.
    if (canvas->isInitialised() && canvas->makeCurrent())
    {
        canvas->setSize(W, H);
        makeLines();
        makeAreas();
        makeFields();
        shaderSet = std::make_shared<Termivo::GLShaders>();
        shaderSet->init(std::wstring(folder.begin(), folder.end()));
        fallbackSet = std::make_shared<Termivo::GLShaders>();
        // A folder without shaders leaves this set without programs, which sends the canvas down
        // the vertex-colour path.
        fallbackSet->init(L"/no-shader-folder");
        canvas->setConstructionLinesManager(lines);
        canvas->setAreasManager(areas);
        benchmark::RunSpecifiedBenchmarks();
        status = 0;
    }
    else
        std::fprintf(stderr, "the canvas did not paint\n");
    // This teardown also runs when the canvas never painted. The canvas gives up its references
    // first, so that the resets below release the last ones.
    canvas->setConstructionLinesManager({});
    canvas->setAreasManager({});
    canvas->setResultLayerData(nullptr);
    canvas->setShaders(nullptr);
    shaderSet.reset(); // GL objects go while the context is current
    fallbackSet.reset();
    frame->Destroy();
    // Destroy() only schedules a top-level window for deletion; idle processing carries it out
    // before the toolkit is shut down.
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    return status;
}
