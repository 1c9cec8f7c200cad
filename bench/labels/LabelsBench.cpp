// Time of one frame of 100 labels (20 of each kind, texts with a report tag, every fifth label
// selected) drawn over a 1024 x 768 view, against the clear-and-finish of an empty frame, and of
// hit-testing the same 100 labels once, as the label collection does on a click. Median of
// repetitions. Run under xvfb-run.

#include "rendering/ZavokGLCanvas.h"

#include "labels/ScreenLabelValidator.h"
#include "labels/WorldDimensionLabelValidator.h"
#include "labels/WorldDirectedLabelValidator.h"
#include "labels/WorldLabelValidator.h"
#include "labels/WorldSampleLabelValidator.h"
#include "project/Matrix4.h"
#include "rendering/OGLText.h"
#include "reports/ReportTagFactory.h"
#include "reports/TextReportTag.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using Termivo::LabelValidator;
typedef LabelValidator::vec2f vec2f;
typedef LabelValidator::vec3f vec3f;
const int W = 1024, H = 768;

ZavokGLCanvas* canvas = nullptr;
// Filled by main() before the benchmarks run, and emptied there again while wxWidgets is still up.
LabelValidator::Fonts fonts;
std::vector<boost::shared_ptr<LabelValidator>> labels;
boost::shared_ptr<Termivo::ReportTagFactory> factory;
// Shows 5.12 x 3.84 world units on 1024 x 768 pixels, 200 pixels per unit in both directions, so
// nothing is stretched.
const LabelValidator::Matrix camera = ky::math::orthographic(0, 5.12, 0, 3.84, -1, 1);

// Empties the label's map before naming the kind, so it must run before any other value is put in.
// The descriptors are built last because they depend on the name just stored.
void setKind(LabelValidator& label, const char* kind)
{
    parameter_map_t& map = *label.getLabelMap();
    map.clear();
    map["__descriptor_name__"] = std::string(kind);
    label.buildDescriptors();
}

// Fills the shared list once for all three benchmarks. Everything that prepares a label happens
// here, outside the measured loops.
void makeLabels()
{
    parameter_map_t descriptor;
    // The same word as in the <temp> mark of the label texts below; its value is the text 21.5.
    descriptor["__tag__"] = std::wstring(L"temp");
    descriptor["type"] = std::string("string");
    factory = boost::make_shared<Termivo::ReportTagFactory>(nullptr, nullptr);
    factory->tags = {boost::make_shared<Termivo::TextReportTag>(L"", nullptr,
                                                                std::wstring(L"21.5"), descriptor)};
    for (int i = 0; i < 100; ++i)
    {
        const std::wstring name = L"label " + std::to_wstring(i);
        boost::shared_ptr<LabelValidator> label;
        // Ten labels to a row: label 37 stands in column 7 of row 3, at (3.35, 1.25). The last one
        // is at (4.25, 3.35), still inside the camera's 5.12 x 3.84.
        const float x = 0.2f + 0.45f * (i % 10), y = 0.2f + 0.35f * (i / 10);
        switch (i % 5)
        {
        case 0:
            label = boost::make_shared<Termivo::ScreenLabelValidator>(name);
            // The screen label takes its position as a fraction of the view, so the world grid
            // point is divided by the view size: label 35 at (2.45, 1.25) becomes about (0.48,
            // 0.33).
            setKind(*label, "__screen__");
            (*label->getLabelMap())["position"] = vec2f(x / 5.12f, y / 3.84f);
            break;
        case 1:
            label = boost::make_shared<Termivo::WorldLabelValidator>(name);
            setKind(*label, "__world__");
            break;
        case 2:
            label = boost::make_shared<Termivo::WorldDirectedLabelValidator>(name);
            setKind(*label, "__world_directed__");
            break;
        case 3:
            label = boost::make_shared<Termivo::WorldDimensionLabelValidator>(name);
            setKind(*label, "__world_dimension__");
            break;
        default:
            label = boost::make_shared<Termivo::WorldSampleLabelValidator>(name);
            setKind(*label, "__world_sample__");
            break;
        }
        parameter_map_t& map = *label->getLabelMap();
        // The screen labels already have a two-component position; writing this one over it would
        // change the type stored under the key.
        if (i % 5 != 0)
            map["position"] = vec3f(x, y, 0);
        map["point_position_0"] = vec3f(x - 0.1f, y - 0.1f, 0);
        map["point_position_1"] = vec3f(x + 0.3f, y - 0.1f, 0);
        map["text"] = std::wstring(L"T = <temp> \u00b0C");
        map["background_active"] = true;
        // The factory is set before validate(), so that it is in place when the label with its tag
        // is brought up to date.
        label->setReportTagFactory(factory);
        label->invalidate();
        label->validate();
        labels.push_back(label);
    }
}

// The selection test i % 5 == 0 is the one that chose the kind in makeLabels(), so the selected
// labels are exactly the screen labels.
void drawLabels(benchmark::State& state)
{
    const LabelValidator::vec4f highlight(1, 1, 0, 1);
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i]->draw(fonts, camera, i % 5 == 0, highlight, W, H, false, 1.0);
        // Waits until OpenGL has carried out the frame; without it the time would cover little
        // more than handing over the commands.
        glFinish();
    }
    state.counters["labels"] = static_cast<double>(labels.size());
}

// The base cost of a frame. Subtract it from the time of drawLabels to get the cost of the labels
// themselves.
void clearOnly(benchmark::State& state)
{
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}

// Tests one fixed point against all labels without stopping at the first hit, so the work is the
// same in each iteration. The sum is kept only so that the compiler cannot drop the calls.
void hitTestLabels(benchmark::State& state)
{
    for (auto _ : state)
    {
        int hits = 0;
        for (const auto& label : labels)
        {
            int handle = -1;
            vec2f point;
            hits += label->hitTest(ky::math::vec2<double>(300, 400), 4, fonts, camera, handle,
                                   point);
        }
        benchmark::DoNotOptimize(hits);
    }
}

} // namespace

// Only the aggregates of the five repetitions are shown. Real time is used because CPU time of
// this thread would miss the time spent waiting for the drawing to finish.
BENCHMARK(drawLabels)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(clearOnly)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(hitTestLabels)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("Labels benchmark"), wxDefaultPosition,
                                 wxSize(W, H));
    canvas = createGLCanvas<ZavokGLCanvas>(frame, wxID_ANY, GL_ATTR_DOUBLEBUFFER, 16, 0);
    frame->Show();
    // No event loop is running, so the events are pumped by hand until the canvas has initialised
    // itself, with at most 200 attempts so that a display which never paints cannot hang the
    // program.
    for (int i = 0; i < 200 && !canvas->isInitialised(); ++i)
    {
        wxTheApp->Yield(true);
        canvas->Refresh(false);
        canvas->Update();
    }
    int status = 1;
    // The context has to be current from here on: the code below and the benchmarks make OpenGL
    // calls directly.
    if (canvas->isInitialised() && canvas->makeCurrent())
    {
        for (int n = 1; n <= 3; ++n)
        {
            auto font = boost::make_shared<ky::rendering::OGLText<wchar_t>>();
            const std::string path =
                std::string(TERMIVO_PROGRAM_DIR) + "/Fonts/en_US/font" + std::to_string(n) + ".ogf";
            // Only a font whose loading returned 1 is kept, so the size of the list tells below
            // whether all three were there.
            if (font->loadFont(std::wstring(path.begin(), path.end()), 0) == 1)
                fonts.push_back(font);
        }
        if (fonts.size() == 3)
        {
            // Taken from the canvas and not from W and H, because the window size includes the
            // frame's borders.
            glViewport(0, 0, canvas->getWidth(), canvas->getHeight());
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            makeLabels();
            benchmark::RunSpecifiedBenchmarks();
            status = 0;
        }
        else
            std::fprintf(stderr, "the generated fonts are missing\n");
        // The textures are deleted by hand while the context still exists, also when a font was
        // missing and no benchmark ran.
        for (const auto& font : fonts)
        {
            GLuint name = font->texture;
            glDeleteTextures(1, &name);
        }
    }
    else
        std::fprintf(stderr, "the canvas did not paint\n");
    // These globals would otherwise live until after main() and be destroyed when wxWidgets is
    // already gone.
    labels.clear();
    fonts.clear();
    // Destroy() only schedules the deletion of a top-level window; the idle pass that follows
    // carries it out, as no event loop is there to do so.
    frame->Destroy();
    wxTheApp->ProcessIdle();
    wxTheApp->OnExit();
    wxEntryCleanup();
    benchmark::Shutdown();
    return status;
}
