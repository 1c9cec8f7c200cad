// A parameter dialog holding the compound editors together, checked for controls left
// outside it and written as a screenshot beside the test output.

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include "core/UnitsManager.h"
#include "core/Vec.h"
#include "widgets/GridDescriptorGUI.h"
#include "widgets/ParameterMapDescriptorGUI.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokParamsPanel.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <wx/gbsizer.h>
#include <wx/grid.h>

#include <memory>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;

namespace
{

ParameterVector showcase()
{
    typedef ky::math::vec4<float> colour_t;
    ParameterVector list;
    ParamDescriptor choice = makeDescriptor("kind", "choice", L"Kind", std::string("wall"));
    choice["choices"] = std::vector<std::pair<std::wstring, std::string>>{
        {L"Wall", "wall"}, {L"Roof", "roof"}, {L"Floor", "floor"}};
    list.push_back(choice);
    list.push_back(makeDescriptor("colour", "color", L"Colour", colour_t(0.8f, 0.3f, 0.2f, 1)));
    ParamDescriptor cols[3] = {makeDescriptor("name", "string", L"Material", boost::any()),
                               makeDescriptor("d", "float", L"Thickness", 0.0f),
                               makeDescriptor("c", "color", L"Colour", boost::any())};
    cols[1]["unit"] = std::wstring(L"m");
    cols[1]["format"] = std::wstring(L"%.3f");
    ParamDescriptor grid = makeDescriptor("layers", "grid", L"Layers", boost::any());
    grid["grid_cols"] = ParameterVector(cols, cols + 3);
    grid["sorting_col"] = std::string("d");
    list.push_back(grid);

    ParamDescriptor surface = makeDescriptor("surface", "parameter_map", L"Surface", boost::any());
    surface["__descriptor_name__"] = std::string("surface");
    surface["parameter_map_style"] = std::string("tabbed");
    surface["parameter_map"] =
        ParameterVector{makeDescriptor("rsi", "float", L"Inner resistance", 0.13f),
                        makeDescriptor("rse", "float", L"Outer resistance", 0.04f)};
    list.push_back(surface);

    ParamDescriptor item = makeDescriptor("zone", "parameter_map", L"Zone", boost::any());
    item["__descriptor_name__"] = std::string("zone");
    item["parameter_map"] = ParameterVector{makeDescriptor("t", "float", L"Temperature", 20.0f)};
    ParamDescriptor zones = makeDescriptor("zone", "multi_map", L"Zones", boost::any());
    zones["parameter_map"] = ParameterVector{item};
    zones["parameter_map_style"] = std::string("tabbed");
    list.push_back(zones);

    ParamDescriptor notes = makeDescriptor("notes", "string_list", L"Notes",
                                           std::vector<std::string>{"first", "second"});
    notes["size"] = wxSize(220, 90);
    list.push_back(notes);
    return list;
}

parameter_map_t showcaseValues()
{
    typedef ky::math::vec4<float> colour_t;
    ParameterVector rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(
            parameter_map_t{{"name", std::wstring(L"Layer ") + std::to_wstring(i + 1)},
                            {"d", 0.01f * float((i * 7) % 10 + 1)},
                            {"c", colour_t(0.1f * float(i), 0.5f, 1.0f - 0.1f * float(i), 1)}});
    parameter_map_t zone{{"__descriptor_name__", std::string("zone")}, {"t", 21.0f}};
    return parameter_map_t{{"layers", rows},
                           {"zone", parameter_map_t{{"zone 1", zone}, {"zone 2", zone}}}};
}

TEST(CompoundEditorsDialog, Screenshot)
{
    widgets_test::GtkWarningCounter warnings;
    auto units = boost::make_shared<ky::UnitsManager>();
    std::unique_ptr<ZavokParamsDlg> dialog;
    {
        // The icons are read from the program folder; the screenshot goes beside the test.
        widgets_test::ScopedWorkingDirectory icons(widgets_test::dataFolder());
        dialog.reset(
            new ZavokParamsDlg(nullptr, showcase(), showcaseValues(), ControlsStyle(), L"", units));
    }
    ZavokParamsPanel* panel = dialog->getParamsPanel();
    EXPECT_EQ(panel->getEditors().size(), 6u);
    auto* grid = dynamic_cast<GridDescriptorGUI*>(panel->getEditors().at("layers").get());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getGrid()->GetNumberRows(), 10);
    EXPECT_EQ(grid->getGrid()->GetCellValue(0, 1), "0.010");

    EXPECT_TRUE(widgets_test::saveScreenshot(dialog.get(), "CompoundEditorsDlg.png"));
    // Every shown control lies inside the panel: nothing cut off or left at (0, -100).
    const wxRect client(wxPoint(0, 0), panel->GetClientSize());
    for (wxWindow* child : panel->GetChildren())
    {
        SCOPED_TRACE(child->GetName().ToStdString());
        if (child->IsShown())
        {
            EXPECT_TRUE(client.Contains(child->GetRect()))
                << child->GetRect().x << "," << child->GetRect().y << " " << child->GetRect().width
                << "x" << child->GetRect().height;
        }
    }
    // The multi-map's page: its item list beside the items' own notebook.
    panel->selectPage(1);
    EXPECT_TRUE(widgets_test::saveScreenshot(dialog.get(), "CompoundEditorsDlgZones.png"));
    widgets_test::runPendingEvents();
    dialog->Hide();
}

} // namespace
