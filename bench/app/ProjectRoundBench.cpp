// Time of one round of a batch script on the slab: MainFrame.invalidateProject() followed by
// MainFrame.simulate(), that is the whole pipeline (lines, fill, boundary, simulation with the
// default scripts) run again as tasks on the main window. Run under xvfb-run.

#include "app/MainFrame.h"

#include "core/UnitsManager.h"
#include "merge/MergeTestSupport.h"
#include "project/ProjectData.h"
#include "project/Settings.h"
#include "scripting/PythonInterpreter.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

// Lets CallOnInit() succeed without opening a window, since main() builds the MainFrame itself.
// The base OnInit() is not called, so wxWidgets does no command line parsing of its own.
class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Set by main() before the benchmarks run, because a registered benchmark function can take no
// argument of its own for it.
Termivo::MainFrame* frame = nullptr;

void InvalidateAndSimulate(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Invalidated inside the loop so that each round starts from a stale project and not from
        // the results of the round before.
        frame->invalidateProject();
        frame->setSimulationRequest(true);
        frame->runPageStep(Termivo::ScriptableFrame::PageSimulation);
        // The work runs as tasks, so the wait belongs to the measured time, and the success of the
        // simulation can be asked only after it.
        frame->waitForTasks();
        if (!frame->taskSucceeded(Termivo::ScriptableFrame::TaskSimulation))
        {
            // SkipWithError() does not leave the loop by itself, hence the break.
            state.SkipWithError("the simulation failed");
            break;
        }
    }
}
BENCHMARK(InvalidateAndSimulate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new BenchApp);
    // wxWidgets gets an argument list of its own with just a program name, so the benchmark flags
    // never reach it.
    int wxArgc = 1;
    char name[] = "termivo_bench_app";
    char* wxArgv[] = {name, nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return 1;
    }
    Termivo::initializePython();
    if (::chdir(TERMIVO_PROGRAM_DIR) != 0)
        return 1;
    Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_DIR);

    // A writable array and not a literal pointer, because mkdtemp() replaces the six X characters
    // in place.
    char folder[] = "/tmp/termivo_bench_app_XXXXXX";
    if (!::mkdtemp(folder))
        return 1;
    const std::string base(folder);
    const std::wstring slab = std::wstring(base.begin(), base.end()) + L"/slab.svs";
    // Stays 1 unless the slab was saved and loaded and the benchmarks were started.
    int code = 1;
    if (merge_test::saveSlab(slab))
    {
        auto project = boost::make_shared<Termivo::ProjectData>(
            std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(),
            ky::math::vec2<double>(2.0, 2.0));
        auto settings = boost::make_shared<parameter_map_t>(Termivo::Settings().parameters);
        auto units = boost::make_shared<ky::UnitsManager>();
        // The empty wide literal in front of the macro joins with it into one wide string, which
        // works only while TERMIVO_PROGRAM_DIR is a string literal.
        frame = new Termivo::MainFrame(
            nullptr, project, settings, units, Termivo::MainFrame::climatic_data_t(),
            L"" TERMIVO_PROGRAM_DIR, std::wstring(base.begin(), base.end()), L"");
        frame->SetSize(1280, 1000);
        frame->Show();
        frame->setVerbose(false);
        if (frame->loadProject(slab, true) &&
            frame->taskSucceeded(Termivo::ScriptableFrame::TaskLoad))
        {
            benchmark::RunSpecifiedBenchmarks();
            code = 0;
        }
        else
            std::fprintf(stderr, "the slab did not load\n");
        // The frame goes before Python is finalized and wxWidgets is cleaned up, the reverse of
        // the order in which they were started.
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    std::system(("rm -rf '" + base + "'").c_str());
    Termivo::finalizePython();
    wxEntryCleanup();
    benchmark::Shutdown();
    return code;
}
