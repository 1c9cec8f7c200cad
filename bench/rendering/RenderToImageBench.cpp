// Time of one off-screen picture of the canvas (render, read back, flip into a wxImage) at
// 1024 x 1024 and 4096 x 4096, with a scene of a few thousand quads. Median of repetitions,
// in milliseconds. Run under xvfb-run.

#include "rendering/ZavokGLCanvas.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>

namespace
{

// Gives the canvas a fixed scene, so that the measured time does not depend on a project.
class BenchCanvas : public ZavokGLCanvas
{
public:
    using ZavokGLCanvas::ZavokGLCanvas;

    void render() override
    {
        // The base class goes first; the clear after it wipes whatever it drew and leaves only the
        // quads.
        ZavokGLCanvas::render();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        // With both matrices at identity the vertices are given directly in the range -1 to 1, so
        // the scene fills the picture at any size.
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glBegin(GL_QUADS);
        // 64 x 64 = 4096 quads with a pitch of 1/32 and a side of 1/40, so they never overlap. The
        // last column starts at 0.96875 and ends at 0.99375, just inside the edge.
        for (int i = 0; i < 64; ++i)
            for (int j = 0; j < 64; ++j)
            {
                const float x = -1.0f + i / 32.0f, y = -1.0f + j / 32.0f, d = 1.0f / 40.0f;
                glColor3f(i / 64.0f, j / 64.0f, 0.5f);
                glVertex2f(x, y);
                glVertex2f(x + d, y);
                glVertex2f(x + d, y + d);
                glVertex2f(x, y + d);
            }
        glEnd();
    }
};

BenchCanvas* canvas = nullptr;

void renderToImage(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    // Declared outside the loop, so the same image object is passed to every picture.
    wxImage image;
    for (auto _ : state)
    {
        // A refused size ends this benchmark with an error instead of giving the time of a call
        // that drew nothing.
        if (!canvas->renderToImage(image, size, size))
        {
            state.SkipWithError("renderToImage refused the size");
            break;
        }
        benchmark::DoNotOptimize(image.GetData());
    }
}

} // namespace

BENCHMARK(renderToImage)
    ->Arg(1024)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("Rendering benchmark"), wxDefaultPosition,
                                 wxSize(400, 300));
    canvas = createGLCanvas<BenchCanvas>(frame, wxID_ANY, GL_ATTR_DOUBLEBUFFER, 16, 0);
    frame->Show();
    // Paints are forced by hand because no event loop runs; the limit of 200 attempts ends the
    // wait if the canvas never initialises.
    for (int i = 0; i < 200 && !canvas->isInitialised(); ++i)
    {
        wxTheApp->Yield(true);
        canvas->Refresh(false);
        canvas->Update();
    }
    int status = 1;
    if (canvas->isInitialised() && canvas->makeCurrent())
    {
        benchmark::RunSpecifiedBenchmarks();
        // Reached only when the canvas was usable; otherwise the program returns 1.
        status = 0;
    }
    else
        std::fprintf(stderr, "the canvas did not paint\n");
    // The window is only marked for deletion here and is really deleted in the idle pass, before
    // wxWidgets shuts down.
    frame->Destroy();
    wxTheApp->ProcessIdle();
    wxTheApp->OnExit();
    wxEntryCleanup();
    benchmark::Shutdown();
    return status;
}
