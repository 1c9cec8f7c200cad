// Layout and drawing of a large plot (10 curves of 10 000 points) into a 1000 x 700 memory DC,
// as a report picture or a window paint does it. Reported as the median time.

#include "core/ParameterMap.h"
#include "core/UnitsManager.h"
#include "reports/PlotChart.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <cmath>

namespace
{

using namespace ZavokInteractiveWidgets;

// Builds the plot as the nested lists and maps of boost::any that the parser takes, with each
// point a list of two numbers.
boost::any largePlot()
{
    std::vector<boost::any> curves;
    for (int c = 0; c < 10; ++c)
    {
        std::vector<boost::any> points;
        points.reserve(10000);
        // Each sine is lifted by 10 per curve, so the curves stay apart: curve 3 runs between 29
        // and 31.
        for (int i = 0; i < 10000; ++i)
            points.push_back(std::vector<boost::any>{double(i), 10.0 * c + std::sin(i * 0.01)});
        parameter_map_t curve;
        curve["points"] = points;
        // Goes from blue to red over the curves: (0, 0.2, 1) for the first and (0.9, 0.2, 0.1) for
        // the last.
        curve["color"] = std::vector<boost::any>{c / 10.0, 0.2, 1.0 - c / 10.0};
        curves.push_back(curve);
    }
    parameter_map_t plot;
    plot["title"] = std::string("Benchmark");
    plot["curves"] = curves;
    plot["__seed__"] = 1;
    return plot;
}

void BM_LayoutAndDrawPlot(benchmark::State& state)
{
    const boost::any value = largePlot();
    // Parsed once before the loop, so the time covers layout and drawing but not the reading of
    // the 100 000 points.
    const PlotInputPtr input = PlotDescriptorGUIControlInput::parse(&value);
    const auto units = boost::make_shared<ky::UnitsManager>();
    // Declared before the DC that draws into it, so the DC is destroyed first and lets go of the
    // bitmap.
    wxBitmap bitmap(1000, 700, 24);
    wxMemoryDC dc(bitmap);
    for (auto _ : state)
    {
        // A new, empty layout for every iteration; one kept from the last round could spare
        // drawPlot() the work to be measured.
        PlotLayoutPtr layout(new PlotDescriptorGUIControlPrecomputation);
        drawPlot(dc, wxRect(0, 0, 1000, 700), input, units, layout);
        benchmark::DoNotOptimize(layout->curvePixels.size());
    }
}
BENCHMARK(BM_LayoutAndDrawPlot)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // wxWidgets has to be up before the benchmark creates its bitmap and memory DC, though no
    // window is opened.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxTheApp->CallOnInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
