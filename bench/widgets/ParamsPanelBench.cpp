// A parameter panel of 200 descriptors: the full build (setParameters) and re-applying
// equal values (setValues), which must update the editors without rebuilding them.
// Run under an X server: xvfb-run -a build/bin/termivo_bench_widgets

#include "widgets/StringDescriptorGUI.h"
#include "widgets/ZavokParamsPanel.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <string>

using namespace ZavokInteractiveWidgets;

namespace
{

// 200 descriptors cycling through the scalar types, every tenth a pair of alternatives.
void makeForm(ParameterVector& list, parameter_map_t& values)
{
    for (int i = 0; i < 200; ++i)
    {
        ParamDescriptor d;
        const std::string bind = "p" + std::to_string(i);
        d["bind"] = bind;
        d["name"] = L"Parameter " + std::to_wstring(i);
        switch (i % 5)
        {
        case 0:
            d["type"] = std::string("double");
            d["default"] = 1.0;
            d["unit"] = std::wstring(L"m");
            values[bind] = 0.5 * i;
            break;
        case 1:
            d["type"] = std::string("float");
            d["default"] = 1.0f;
            d["min"] = 0.0f;
            d["max"] = 100.0f;
            // The floats fall on i % 10 of 1 and 6, so every second one becomes a slider.
            if (i % 10 == 1)
                d["control_type"] = std::string("slider");
            // The remainder keeps the value between the min and max above: i = 196 gives 96.
            values[bind] = float(i % 100);
            break;
        case 2:
            d["type"] = std::string("int");
            d["default"] = 0;
            values[bind] = i;
            break;
        case 3:
            d["type"] = std::string("bool");
            d["default"] = false;
            values[bind] = (i % 2) == 0;
            break;
        default:
            d["type"] = std::string("string");
            d["default"] = std::wstring();
            values[bind] = L"text " + std::to_wstring(i);
            break;
        }
        list.push_back(d);
        // These are the doubles p0, p10, ..., p190. The copy keeps the bind, name and unit but is
        // an int, so the list ends with 220 descriptors for 200 binds, and the one value stored
        // for such a bind is a double.
        if (i % 10 == 0)
        {
            ParamDescriptor alternative = d;
            alternative["type"] = std::string("int");
            alternative["default"] = 0;
            list.push_back(alternative);
        }
    }
}

// Owns the frame and, through it, the panel, which is its child window. A copy would delete the
// same frame twice, so each benchmark makes its own Form.
struct Form
{
    Form() : frame(new wxFrame(nullptr, wxID_ANY, "bench"))
    {
        panel = new ZavokParamsPanel(frame);
        makeForm(list, values);
    }
    ~Form() { delete frame; }
    wxFrame* frame;
    ZavokParamsPanel* panel;
    ParameterVector list;
    parameter_map_t values;
};

void BM_BuildPanel200(benchmark::State& state)
{
    Form form;
    for (auto _ : state)
    {
        // The panel is reused, so each pass after the first starts from one that already holds
        // this form.
        form.panel->setParameters(form.list, form.values);
        benchmark::DoNotOptimize(form.panel->getEditors().size());
    }
}
BENCHMARK(BM_BuildPanel200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ReapplyEqualValues200(benchmark::State& state)
{
    Form form;
    form.panel->setParameters(form.list, form.values);
    // Taken from the panel, not from form.values, so that setValues() gets back what the panel
    // itself reports.
    const parameter_map_t current = form.panel->getValues();
    auto* first = dynamic_cast<StringDescriptorGUI*>(form.panel->getEditors().at("p0").get());
    // A weak reference turns null when its window is destroyed, so a rebuild shows after the loop
    // without touching a dead pointer.
    wxWeakRef<wxTextCtrl> field = first ? first->getTextCtrl() : nullptr;
    for (auto _ : state)
        form.panel->setValues(current);
    if (!field)
        state.SkipWithError("equal values rebuilt the panel");
}
BENCHMARK(BM_ReapplyEqualValues200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The application object must be set before wxEntryStart(), which would otherwise create one
    // itself; wxEntryCleanup() deletes it. The benchmarks create windows, so they have to run
    // between those two calls.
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
