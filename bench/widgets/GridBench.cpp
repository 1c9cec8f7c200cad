// The grid editor with 1000 result rows: filling the table from a new value (rebuild, sort
// by a number column, size to content) and re-sorting it by a heading click.

#include "core/Vec.h"
#include "widgets/GridDescriptorGUI.h"

#include <benchmark/benchmark.h>

#include <wx/frame.h>
#include <wx/gbsizer.h>
#include <wx/grid.h>
#include <wx/panel.h>

using namespace ZavokInteractiveWidgets;

namespace
{

// The column binds must match the keys that gridRows() writes, and "sorting_col" names one of
// those binds, not a column index.
ParamDescriptor gridDescriptor()
{
    auto column = [](const char* bind, const char* type, const wchar_t* name)
    {
        ParamDescriptor c;
        c["bind"] = std::string(bind);
        c["type"] = std::string(type);
        c["name"] = std::wstring(name);
        return c;
    };
    ParameterVector cols{column("name", "string", L"Name"), column("t", "float", L"Temperature"),
                         column("q", "double", L"Flow"), column("c", "color", L"Colour")};
    cols[1]["format"] = std::wstring(L"%.2f");
    cols[2]["format"] = std::wstring(L"%.4f");
    ParamDescriptor d;
    d["bind"] = std::string("g");
    d["type"] = std::string("grid");
    d["grid_cols"] = cols;
    d["sorting_col"] = std::string("t");
    return d;
}

ParameterVector gridRows(int count, int salt)
{
    ParameterVector rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(
            parameter_map_t{{"name", L"Node " + std::to_wstring(i)},
                            {"t", float((i * 7919 + salt) % 1000) * 0.1f},
                            {"q", double(i) * 0.001},
                            {"c", ky::math::vec4<float>(float(i % 10) / 10.0f, 0.5f, 0.5f, 1.0f)}});
    return rows;
}

void BM_GridFillAndSort1000(benchmark::State& state)
{
    // The frame is never shown. It owns the panel, and the panel owns the sizer, so deleting the
    // frame at the end frees all three.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* panel = new wxPanel(frame);
    auto* sizer = new wxGridBagSizer(0, 0);
    panel->SetSizer(sizer);
    GridDescriptorGUI editor(gridDescriptor(), ParamDescriptorGUI::change_callback_t(), nullptr,
                             -1);
    editor.createControls(panel, sizer, ControlsStyle(), 0, 0);
    // Both tables are built before the loop, so making them is not timed.
    const ParameterVector a = gridRows(1000, 1), b = gridRows(1000, 2);
    int turn = 0;
    for (auto _ : state)
        // Alternate two tables so that every set rebuilds.
        editor.setValue(++turn % 2 ? a : b);
    benchmark::DoNotOptimize(editor.getGrid()->GetNumberRows());
    delete frame;
}
BENCHMARK(BM_GridFillAndSort1000)->Unit(benchmark::kMillisecond);

void BM_GridHeadingSort1000(benchmark::State& state)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* panel = new wxPanel(frame);
    auto* sizer = new wxGridBagSizer(0, 0);
    panel->SetSizer(sizer);
    GridDescriptorGUI editor(gridDescriptor(), ParamDescriptorGUI::change_callback_t(), nullptr,
                             -1);
    editor.createControls(panel, sizer, ControlsStyle(), 0, 0);
    editor.setValue(gridRows(1000, 1));
    wxGrid* grid = editor.getGrid();
    int column = 0;
    for (auto _ : state)
    {
        // The handler is called directly with a hand-made event, so no event loop has to run.
        // Columns go 0, 1, 2, 0 and so on: no heading comes twice in a row, and the colour column,
        // index 3, is left out.
        wxGridEvent click(grid->GetId(), wxEVT_GRID_COL_SORT, grid, -1, (column++) % 3);
        editor.onColumnSort(click);
    }
    delete frame;
}
BENCHMARK(BM_GridHeadingSort1000)->Unit(benchmark::kMillisecond);

} // namespace
