// The editor factory and the controls creator: which editor a type gets, where the
// creator puts editors and selectors, and which alternatives a selector offers.

#include "WidgetTestSupport.h"

#include "widgets/BoolDescriptorGUI.h"
#include "widgets/ControlsCreator.h"
#include "widgets/FileDescriptorGUI.h"
#include "widgets/NumericDescriptorGUI.h"
#include "widgets/TabTitles.h"

#include "core/DescriptorWalk.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>

#include <string>
#include <typeinfo>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;

namespace
{

ParamDescriptorGUIPtr make(const std::string& type)
{
    return createDescriptorGUI(makeDescriptor("x", type, L"X", boost::any()),
                               ParamDescriptorGUI::change_callback_t(), nullptr,
                               -1, L"");
}

TEST(DescriptorFactory, EditorClassPerType)
{
    EXPECT_NE(dynamic_cast<StringDescriptorGUI*>(make("string").get()), nullptr);
    EXPECT_NE(dynamic_cast<FileDescriptorGUI*>(make("file").get()), nullptr);
    EXPECT_NE(dynamic_cast<FloatDescriptorGUI*>(make("float").get()), nullptr);
    EXPECT_NE(dynamic_cast<DoubleDescriptorGUI*>(make("double").get()), nullptr);
    EXPECT_NE(dynamic_cast<IntDescriptorGUI*>(make("int").get()), nullptr);
    EXPECT_NE(dynamic_cast<BoolDescriptorGUI*>(make("bool").get()), nullptr);
    EXPECT_EQ(make("irregular_spectrum"), nullptr);
    // "point2" is edited exactly like "vec2".
    auto point2 = make("point2"), vec2 = make("vec2");
    ASSERT_TRUE(point2 && vec2);
    EXPECT_EQ(typeid(*point2), typeid(*vec2));
    // Unknown and absent types keep their value without controls.
    for (const char* type : {"parameter_filter", "no_such_type", ""})
    {
        SCOPED_TRACE(type);
        auto editor = make(type);
        ASSERT_TRUE(editor);
        EXPECT_EQ(typeid(*editor), typeid(ParamDescriptorGUI));
        editor->setValue(std::string("kept"));
        EXPECT_EQ(boost::any_cast<std::string>(editor->getValue()), "kept");
    }
}

class CreatorFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        panel = new wxPanel(host.get());
        sizer = new wxGridBagSizer(0, 0);
        panel->SetSizer(sizer);
    }

    ControlsCreator::editor_map_t build(const ParameterVector& list, const parameter_map_t& values,
                                        ControlsStyle style = ControlsStyle())
    {
        creator.reset(new ControlsCreator(panel, sizer, style, ParamDescriptorGUI::change_callback_t(),
                                          nullptr, L""));
        std::vector<std::vector<unsigned>> groups;
        std::vector<unsigned> chosen;
        ky::groupDescriptorsByBind(ky::DescriptorList(const_cast<ParameterVector&>(list)), groups);
        ky::selectGroupDescriptors(ky::DescriptorList(const_cast<ParameterVector&>(list)), groups,
                                   values, chosen);
        selectors.clear();
        return creator->createControls(list, groups, chosen, selectors);
    }

    widgets_test::HostFrame host;
    wxPanel* panel = nullptr;
    wxGridBagSizer* sizer = nullptr;
    std::unique_ptr<ControlsCreator> creator;
    ControlsCreator::selector_map_t selectors;
};

TEST_F(CreatorFixture, AlternativesShareOneRowWithASelector)
{
    ParamDescriptor f = makeDescriptor("v", "float", L"Value", 1.5f);
    ParamDescriptor i = makeDescriptor("v", "int", L"Value", 2);
    ParamDescriptor after = makeDescriptor("w", "bool", L"Flag", false);
    parameter_map_t values;
    values["v"] = 7; // an int: the int alternative applies
    auto editors = build({f, i, after}, values);
    ASSERT_EQ(editors.size(), 2u);
    ASSERT_EQ(selectors.size(), 1u);
    wxChoice* choice = selectors.begin()->second.second;
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetString(0), "float");
    EXPECT_EQ(choice->GetString(1), "int");
    EXPECT_EQ(choice->GetSelection(), 1);
    EXPECT_EQ(*static_cast<std::wstring*>(choice->GetClientData(1)), L"int");
    EXPECT_EQ(selectors.begin()->first, choice->GetId());

    auto* chosenEditor = dynamic_cast<IntDescriptorGUI*>(editors["v"].get());
    ASSERT_NE(chosenEditor, nullptr);
    EXPECT_EQ(chosenEditor->getSelectorMode(), 1);
    // Label in column 0, selector in column 1, field in column 2, all in row 0.
    EXPECT_EQ(sizer->GetItemPosition(chosenEditor->getLabel()), wxGBPosition(0, 0));
    EXPECT_EQ(sizer->GetItemPosition(choice), wxGBPosition(0, 1));
    EXPECT_EQ(sizer->GetItemPosition(chosenEditor->getTextCtrl()), wxGBPosition(0, 2));
    // The next editor takes the next row, without a selector.
    auto* flag = dynamic_cast<BoolDescriptorGUI*>(editors["w"].get());
    EXPECT_EQ(flag->getSelectorMode(), -1);
    EXPECT_EQ(sizer->GetItemPosition(flag->getLabel()), wxGBPosition(1, 0));
}

TEST_F(CreatorFixture, MapAlternativeWithoutNameIsNotOffered)
{
    ParamDescriptor named = makeDescriptor("m", "parameter_map", L"Map", boost::any());
    named["__descriptor_name__"] = std::string("first");
    named["parameter_map"] = ParameterVector();
    ParamDescriptor unnamed = makeDescriptor("m", "parameter_map", L"Map", boost::any());
    unnamed["parameter_map"] = ParameterVector();
    ParamDescriptor plain = makeDescriptor("m", "double", L"Map", 1.0);
    plain["type_name"] = std::wstring(L"A number");

    build({named, unnamed, plain}, parameter_map_t());
    ASSERT_EQ(selectors.size(), 1u);
    wxChoice* choice = selectors.begin()->second.second;
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(*static_cast<std::wstring*>(choice->GetClientData(0)), L"first");
    EXPECT_EQ(choice->GetString(1), "A number");

    // Only one key left: no selector at all.
    build({named, unnamed}, parameter_map_t());
    EXPECT_TRUE(selectors.empty());
}

TEST_F(CreatorFixture, OrientationOnePlacesEditorsSideBySide)
{
    ControlsStyle style;
    style.orientation = 1;
    ParamDescriptor a = makeDescriptor("a", "double", L"A", 1.0);
    a["unit"] = std::wstring(L"m"); // label, field, unit: three columns
    ParamDescriptor b = makeDescriptor("b", "int", L"B", 1);
    auto editors = build({a, b}, parameter_map_t(), style);
    auto* first = dynamic_cast<DoubleDescriptorGUI*>(editors["a"].get());
    auto* second = dynamic_cast<IntDescriptorGUI*>(editors["b"].get());
    ASSERT_EQ(first->getColumns(), 3);
    EXPECT_EQ(sizer->GetItemPosition(second->getLabel()), wxGBPosition(0, 3));
}

TEST_F(CreatorFixture, InvisibleEditorKeepsItsPlaceInTheMapButNoCells)
{
    ParamDescriptor hidden = makeDescriptor("h", "double", L"Hidden", 1.0);
    hidden["visible"] = false;
    ParamDescriptor shown = makeDescriptor("s", "double", L"Shown", 1.0);
    auto editors = build({hidden, shown}, parameter_map_t());
    ASSERT_EQ(editors.count("h"), 1u);
    EXPECT_EQ(editors["h"]->getRows(), 0);
    EXPECT_EQ(sizer->GetItemPosition(
                  dynamic_cast<DoubleDescriptorGUI*>(editors["s"].get())->getLabel()),
              wxGBPosition(0, 0));
}

TEST_F(CreatorFixture, TabbedMapsShareOneNotebookAndRebuildKeepsThePage)
{
    ParamDescriptor first = makeDescriptor("one", "parameter_map", L"First", boost::any());
    first["parameter_map_style"] = std::string("tabbed");
    first["scrolled"] = true;
    ParamDescriptor second = makeDescriptor("two", "parameter_map", L"Second", boost::any());
    second["parameter_map_style"] = std::string("tabbed");
    const ParameterVector list = {first, second};
    build(list, parameter_map_t());
    wxNotebook* notebook = creator->getNotebook();
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(0), "First");
    EXPECT_EQ(notebook->GetPageText(1), "Second");
    EXPECT_NE(dynamic_cast<wxScrolledWindow*>(notebook->GetPage(0)), nullptr);
    EXPECT_EQ(dynamic_cast<wxScrolledWindow*>(notebook->GetPage(1)), nullptr);
    EXPECT_EQ(creator->getPageBinds(), (std::vector<std::string>{"one", "two"}));

    notebook->ChangeSelection(1);
    std::vector<std::vector<unsigned>> groups = {{0}, {1}};
    std::vector<unsigned> chosen = {0, 1};
    selectors.clear();
    creator->createControls(list, groups, chosen, selectors);
    ASSERT_NE(creator->getNotebook(), nullptr);
    EXPECT_EQ(creator->getNotebook()->GetSelection(), 1);
}

// A tab titled with a kept run's settings and a boundary would widen the notebook to its length:
// it shows shortened in its middle, both ends kept, and its whole title stays at hand for the
// tool tip. Short titles show as they are.
TEST_F(CreatorFixture, LongTabTitlesShowShortenedWithTheirWholeTitleKept)
{
    const std::wstring longTitle =
        L"Thermal lag: Heat flows (1, 1, 1), daily wave on a boundary with a long name";
    ParameterVector list;
    for (const std::wstring& title : {std::wstring(L"Heat flows (1, 1, 1)"), longTitle})
    {
        ParamDescriptor page = makeDescriptor("p" + std::to_string(list.size()), "parameter_map",
                                              title, boost::any());
        page["parameter_map_style"] = std::string("tabbed");
        list.push_back(page);
    }
    build(list, parameter_map_t());
    wxNotebook* notebook = creator->getNotebook();
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    EXPECT_EQ(notebook->GetPageText(0), "Heat flows (1, 1, 1)");
    EXPECT_EQ(wholeTabTitle(notebook, 0), "Heat flows (1, 1, 1)");

    const wxString shown = notebook->GetPageText(1);
    EXPECT_EQ(wholeTabTitle(notebook, 1), longTitle);
    EXPECT_LE(notebook->GetTextExtent(shown).x, notebook->FromDIP(240));
    EXPECT_TRUE(shown.StartsWith("Thermal lag")) << shown;
    EXPECT_TRUE(shown.EndsWith("long name")) << shown;
    EXPECT_TRUE(shown.Contains("...")) << shown;
}

} // namespace
