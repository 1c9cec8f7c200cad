// The parameter panel: which values it keeps, when it rebuilds its controls, how it
// switches alternatives, navigates nested levels and reports changes.

#include "WidgetTestSupport.h"

#include "core/UnitsManager.h"
#include "widgets/NumericDescriptorGUI.h"
#include "widgets/ZavokParamsPanel.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clntdata.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;
using widgets_test::runPendingEvents;
using widgets_test::typeAndCommit;

namespace
{

ParamDescriptor nestedDescriptor(const std::string& bind, const std::string& name,
                                 const ParameterVector& inner, const char* type = "parameter_map")
{
    ParamDescriptor d = makeDescriptor(bind, type, std::wstring(name.begin(), name.end()),
                                       boost::any());
    if (std::string(type) == "parameter_map")
        d["__descriptor_name__"] = name;
    d["parameter_map"] = inner;
    return d;
}

parameter_map_t named(const std::string& name, parameter_map_t values = parameter_map_t())
{
    values["__descriptor_name__"] = name;
    return values;
}

class PanelFixture : public testing::Test
{
protected:
    ZavokParamsPanel* makePanel(int controlType = 0)
    {
        ControlsStyle base;
        base.controlType = controlType;
        panel = new ZavokParamsPanel(host.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxTAB_TRAVERSAL, 15, 0, 0, 5, 5, "ZavokParamsPanel", base);
        panel->setChangeCallback([this] { ++changes; });
        return panel;
    }

    template <class Editor> Editor* editor(const std::string& bind)
    {
        auto it = panel->getEditors().find(bind);
        return it == panel->getEditors().end() ? nullptr : dynamic_cast<Editor*>(it->second.get());
    }

    widgets_test::HostFrame host;
    ZavokParamsPanel* panel = nullptr;
    int changes = 0;
};

TEST_F(PanelFixture, ConstructorTakesFlagsAndKeepsOnlyControlTypeFromBase)
{
    ControlsStyle base;
    base.controlType = 1;
    base.border = 99;
    base.centred = false;
    auto* p = new ZavokParamsPanel(host.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxTAB_TRAVERSAL, 0b0101, 1, 2, 3, 4, "p", base);
    const ControlsStyle& s = p->getStyle();
    EXPECT_EQ(s.controlType, 1);
    EXPECT_EQ(s.orientation, 1);
    EXPECT_EQ(s.parameterMapStyle, 2);
    EXPECT_EQ(s.border, 3);
    EXPECT_EQ(s.notebookBorder, 4);
    EXPECT_TRUE(s.centred);
    EXPECT_FALSE(s.padPages);
    EXPECT_TRUE(s.fixedWidthTabs);
    EXPECT_FALSE(s.resetOnAlternative);
    EXPECT_NE(p->getTreeCtrl(), nullptr);
}

TEST_F(PanelFixture, EqualValuesKeepTheControlsAndMistypedValuesRebuild)
{
    makePanel();
    const ParameterVector list = {makeDescriptor("d", "double", L"D", 1.0),
                                  makeDescriptor("s", "string", L"S", std::wstring(L"x"))};
    parameter_map_t values;
    values["d"] = 2.0;
    values["s"] = std::wstring(L"hello");
    values["unbound"] = 5; // dropped
    panel->setParameters(list, values);
    EXPECT_EQ(panel->getValues().count("unbound"), 0u);
    values.erase("unbound"); // a key without an editor would rebuild as well
    EXPECT_EQ(boost::any_cast<double>(panel->getValues().at("d")), 2.0);

    // A weak reference, since a new field may reuse the old one's address.
    wxWeakRef<wxTextCtrl> field = editor<DoubleDescriptorGUI>("d")->getTextCtrl();
    panel->setValues(values);
    panel->setValues(values);
    ASSERT_TRUE(field);
    EXPECT_EQ(editor<DoubleDescriptorGUI>("d")->getTextCtrl(), field.get());

    // An int under a double descriptor does not fit: rebuild, then the editor normalises
    // it to its default.
    parameter_map_t mistyped = values;
    mistyped["d"] = 3;
    panel->setValues(mistyped);
    auto* rebuilt = editor<DoubleDescriptorGUI>("d");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(field);
    EXPECT_EQ(rebuilt->getTextCtrl()->GetValue(), "1.00");
    EXPECT_EQ(boost::any_cast<double>(panel->getValues().at("d")), 1.0);
    EXPECT_EQ(changes, 0);

    // getValues may be handed back to the panel itself.
    panel->setValues(panel->getValues());
    EXPECT_EQ(boost::any_cast<double>(panel->getValues().at("d")), 1.0);
}

TEST_F(PanelFixture, FilterKeepsEveryNumberedInstanceOfAMultiMap)
{
    const ParameterVector inner = {makeDescriptor("thickness", "double", L"T", 0.1)};
    const ParameterVector list = {nestedDescriptor("layer", "layer", inner),
                                  makeDescriptor("count", "int", L"N", 0)};
    parameter_map_t source;
    source["layer 1"] = named("layer");
    source["layer 3"] = named("layer");
    source["layer 03"] = named("layer"); // not a canonical number
    source["layer x"] = named("layer");
    source["count"] = 2;
    parameter_map_t target;
    ZavokParamsPanel::filterValues(source, target, list, true);
    EXPECT_EQ(target.count("layer 1"), 1u);
    EXPECT_EQ(target.count("layer 3"), 1u);
    EXPECT_EQ(target.count("layer 03"), 0u);
    EXPECT_EQ(target.count("layer x"), 0u);
    EXPECT_EQ(target.count("count"), 1u);
    // Without multi only the plain key counts.
    ZavokParamsPanel::filterValues(source, target, list, false);
    EXPECT_EQ(target.count("layer 1"), 0u);
}

TEST_F(PanelFixture, FilterGivesNestedValuesToTheAlternativeTheyName)
{
    const ParameterVector a = {makeDescriptor("x", "double", L"X", 1.0)};
    const ParameterVector b = {makeDescriptor("y", "int", L"Y", 1)};
    const ParameterVector list = {nestedDescriptor("m", "A", a), nestedDescriptor("m", "B", b)};
    parameter_map_t inner;
    inner["x"] = 2.0;
    inner["y"] = 5;
    parameter_map_t source;
    source["m"] = named("B", inner);
    parameter_map_t target;
    ZavokParamsPanel::filterValues(source, target, list, false);
    const auto& kept = boost::any_cast<const parameter_map_t&>(target.at("m"));
    EXPECT_EQ(getParameterString("__descriptor_name__", kept), "B");
    EXPECT_EQ(kept.count("x"), 0u);
    EXPECT_EQ(boost::any_cast<int>(kept.at("y")), 5);

    // A map naming nobody goes to the first alternative.
    source["m"] = inner;
    ZavokParamsPanel::filterValues(source, target, list, false);
    const auto& first = boost::any_cast<const parameter_map_t&>(target.at("m"));
    EXPECT_EQ(getParameterString("__descriptor_name__", first), "A");
    EXPECT_EQ(first.count("x"), 1u);
}

TEST_F(PanelFixture, ChangesReachTheLevelTheAttachedMapAndTheCallback)
{
    makePanel();
    const ParameterVector list = {makeDescriptor("n", "int", L"N", 1),
                                  makeDescriptor("t", "float", L"T", 0.0f)};
    auto attached = boost::make_shared<parameter_map_t>();
    (*attached)["n"] = 4;
    panel->setDescriptors(list, parameter_map_t());
    panel->attachValues(attached);
    EXPECT_EQ(editor<IntDescriptorGUI>("n")->getTextCtrl()->GetValue(), "4");

    typeAndCommit(*editor<IntDescriptorGUI>("n"), "9");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(boost::any_cast<int>(panel->getValues().at("n")), 9);
    EXPECT_EQ(boost::any_cast<int>(attached->at("n")), 9);

    // commitValues reads every editor, also text typed but not yet committed.
    editor<FloatDescriptorGUI>("t")->getTextCtrl()->ChangeValue("2.5");
    const parameter_map_t& committed = panel->commitValues();
    EXPECT_FLOAT_EQ(boost::any_cast<float>(committed.at("t")), 2.5f);
    EXPECT_EQ(boost::any_cast<int>(committed.at("n")), 9);
}

TEST_F(PanelFixture, InvisibleValuesPassThroughCommits)
{
    makePanel();
    ParamDescriptor hidden = makeDescriptor("h", "int", L"H", 1);
    hidden["visible"] = false;
    parameter_map_t values;
    values["h"] = 42;
    panel->setParameters({hidden, makeDescriptor("v", "int", L"V", 1)}, values);
    EXPECT_EQ(boost::any_cast<int>(panel->commitValues().at("h")), 42);
}

TEST_F(PanelFixture, SwitchingAPlainAlternativeTakesItsDefault)
{
    makePanel();
    ParamDescriptor f = makeDescriptor("v", "float", L"Value", 1.5f);
    ParamDescriptor i = makeDescriptor("v", "int", L"Value", 2);
    parameter_map_t values;
    values["v"] = 2.25f;
    panel->setParameters({f, i}, values);
    ASSERT_NE(editor<FloatDescriptorGUI>("v"), nullptr);
    ASSERT_EQ(panel->getSelectors().size(), 1u);
    wxChoice* choice = panel->getSelectors().begin()->second.second;
    choice->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(1);
    choice->GetEventHandler()->ProcessEvent(chosen);
    runPendingEvents();
    ASSERT_NE(editor<IntDescriptorGUI>("v"), nullptr);
    EXPECT_EQ(boost::any_cast<int>(panel->getValues().at("v")), 2);
    EXPECT_EQ(editor<IntDescriptorGUI>("v")->getTextCtrl()->GetValue(), "2");
    EXPECT_GE(changes, 1);
    // The new selector shows the new choice.
    EXPECT_EQ(panel->getSelectors().begin()->second.second->GetSelection(), 1);
}

TEST_F(PanelFixture, SwitchingANestedAlternativeStartsAnEmptyMap)
{
    makePanel();
    const ParameterVector a = {makeDescriptor("x", "double", L"X", 1.0)};
    const ParameterVector b = {makeDescriptor("y", "int", L"Y", 1)};
    parameter_map_t inner;
    inner["x"] = 3.0;
    parameter_map_t values;
    values["m"] = named("A", inner);
    panel->setParameters({nestedDescriptor("m", "A", a), nestedDescriptor("m", "B", b)}, values);
    wxChoice* choice = panel->getSelectors().begin()->second.second;
    choice->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(chosen);
    runPendingEvents();
    const auto& m = boost::any_cast<const parameter_map_t&>(panel->getValues().at("m"));
    EXPECT_EQ(getParameterString("__descriptor_name__", m), "B");
    EXPECT_EQ(m.count("x"), 0u);
    EXPECT_EQ(changes, 2); // flagged: the switch notifies twice

    // A value naming the other alternative rebuilds the level and shows that one.
    values["m"] = named("A", inner);
    panel->setValues(values);
    EXPECT_EQ(getParameterString("__descriptor_name__",
                                 panel->getEditors().at("m")->getDescriptor()),
              "A");
}

TEST_F(PanelFixture, SelectorEventAfterThePanelIsGoneDoesNothing)
{
    makePanel();
    panel->setParameters({makeDescriptor("v", "float", L"V", 1.5f),
                          makeDescriptor("v", "int", L"V", 2)},
                         parameter_map_t());
    wxChoice* choice = panel->getSelectors().begin()->second.second;
    choice->SetSelection(1);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(chosen);
    delete panel; // the switch was deferred: it must not reach the dead panel
    panel = nullptr;
    runPendingEvents();
    EXPECT_EQ(changes, 0);
}

TEST_F(PanelFixture, TreeWithOnlyTheRootIsHidden)
{
    makePanel(1);
    panel->setParameters({makeDescriptor("a", "int", L"A", 1)}, parameter_map_t());
    ASSERT_NE(panel->getTreeCtrl(), nullptr);
    EXPECT_EQ(panel->getTreeCtrl()->GetCount(), 1u);
    EXPECT_FALSE(panel->getTreeCtrl()->IsShown());
}

TEST_F(PanelFixture, TreeNavigationEditsNestedLevelsAndKeepsThemOnReturn)
{
    makePanel(1);
    const ParameterVector inner = {makeDescriptor("depth", "double", L"Depth", 0.5)};
    ParamDescriptor nested = nestedDescriptor("geometry", "geometry", inner);
    nested["type_name"] = std::wstring(L"Box");
    const ParameterVector list = {makeDescriptor("a", "int", L"A", 1), nested};
    parameter_map_t values;
    values["a"] = 3;
    values["geometry"] = named("geometry");
    panel->setParameters(list, values);
    wxTreeCtrl* tree = panel->getTreeCtrl();
    ASSERT_TRUE(tree->IsShown());
    wxTreeItemIdValue cookie;
    const wxTreeItemId child = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(child.IsOk());
    EXPECT_EQ(tree->GetItemText(child), "geometry - Box");

    tree->SelectItem(child);
    runPendingEvents();
    ASSERT_EQ(panel->getPath(), std::vector<std::string>{"geometry"});
    auto* depth = editor<DoubleDescriptorGUI>("depth");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->getTextCtrl()->GetValue(), "0.50");
    typeAndCommit(*depth, "0.75");
    const auto& geometry =
        boost::any_cast<const parameter_map_t&>(panel->getValues().at("geometry"));
    EXPECT_EQ(boost::any_cast<double>(geometry.at("depth")), 0.75);

    tree->SelectItem(tree->GetRootItem());
    runPendingEvents();
    EXPECT_TRUE(panel->getPath().empty());
    ASSERT_NE(editor<IntDescriptorGUI>("a"), nullptr);
    EXPECT_EQ(boost::any_cast<int>(panel->getValues().at("a")), 3);
    const auto& kept = boost::any_cast<const parameter_map_t&>(panel->getValues().at("geometry"));
    EXPECT_EQ(boost::any_cast<double>(kept.at("depth")), 0.75);
}

TEST_F(PanelFixture, NestedEditorButtonEntersItsLevelThroughTheTree)
{
    makePanel(1);
    const ParameterVector inner = {makeDescriptor("depth", "double", L"Depth", 0.5)};
    panel->setParameters({makeDescriptor("a", "int", L"A", 1),
                          nestedDescriptor("geometry", "geometry", inner)},
                         parameter_map_t());
    // What a nested map editor in tree mode sends from its button.
    auto* button = new wxButton(panel, wxID_ANY, "Enter");
    button->SetClientObject(new wxStringClientData("geometry"));
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    panel->onEnterNested(click);
    runPendingEvents();
    EXPECT_EQ(panel->getPath(), std::vector<std::string>{"geometry"});
    EXPECT_NE(editor<DoubleDescriptorGUI>("depth"), nullptr);
    // A bind without a tree item changes nothing.
    button->SetClientObject(new wxStringClientData("nothing"));
    panel->onEnterNested(click);
    runPendingEvents();
    EXPECT_EQ(panel->getPath(), std::vector<std::string>{"geometry"});
}

TEST_F(PanelFixture, NotebookPagesReportToThePageCallback)
{
    makePanel();
    ParamDescriptor first = nestedDescriptor("one", "one", ParameterVector());
    first["parameter_map_style"] = std::string("tabbed");
    ParamDescriptor second = nestedDescriptor("two", "two", ParameterVector());
    second["parameter_map_style"] = std::string("tabbed");
    panel->setParameters({first, second}, parameter_map_t());
    std::vector<int> pages;
    panel->setPageCallback([&](int page) { pages.push_back(page); });
    wxNotebook* notebook = panel->getCreator().getNotebook();
    ASSERT_NE(notebook, nullptr);
    panel->selectPage(1); // without an event
    EXPECT_EQ(notebook->GetSelection(), 1);
    EXPECT_TRUE(pages.empty());
    notebook->SetSelection(0); // with one
    EXPECT_EQ(pages, std::vector<int>{0});
    // openPath turns to the page and succeeds through the nested editor's panel.
    EXPECT_TRUE(panel->openPath({"two"}));
    EXPECT_EQ(notebook->GetSelection(), 1);
}

TEST_F(PanelFixture, OpenPathFollowsThePanelsOwnStyleWhenTheDescriptorNamesNone)
{
    // Issue 85: the results panel lays each simulation out as a tab by its own style; the
    // simulations' descriptors name none, and the result tools opened nothing.
    panel = new ZavokParamsPanel(host.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL, 15, 0, 1, 5, 5, "ZavokParamsPanel");
    panel->setParameters({nestedDescriptor("one", "one", ParameterVector()),
                          nestedDescriptor("two", "two", ParameterVector())},
                         parameter_map_t());
    wxNotebook* notebook = panel->getCreator().getNotebook();
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 2u);
    notebook->SetSelection(0);
    EXPECT_TRUE(panel->openPath({"two"}));
    EXPECT_EQ(notebook->GetSelection(), 1);
    int position[2] = {0, 0};
    EXPECT_TRUE(panel->computeOffset({"one"}, position));
    EXPECT_EQ(notebook->GetSelection(), 0);
}

TEST_F(PanelFixture, OpenPathGoesThroughInPlaceMapsToWhatOpens)
{
    // The results panel shows each simulation in place; the result tools' paths go on to the
    // tabs inside it.
    makePanel();
    ParamDescriptor tabs = nestedDescriptor("t", "t", ParameterVector());
    tabs["parameter_map_style"] = std::string("tabbed");
    ParamDescriptor other = nestedDescriptor("u", "u", ParameterVector());
    other["parameter_map_style"] = std::string("tabbed");
    ParamDescriptor outer = nestedDescriptor(
        "m", "m", {makeDescriptor("x", "double", L"X", 1.0), tabs, other});
    outer["parameter_map_style"] = std::string("in_place");
    panel->setParameters({outer}, parameter_map_t());
    EXPECT_TRUE(panel->openPath({"m", "u"}));
    EXPECT_FALSE(panel->openPath({"m"}));      // nothing of its own to open
    EXPECT_FALSE(panel->openPath({"m", "x"})); // a value opens nothing
}

TEST_F(PanelFixture, OpenPathAndOffsets)
{
    makePanel();
    const ParameterVector inner = {makeDescriptor("x", "double", L"X", 1.0)};
    ParamDescriptor inPlace = nestedDescriptor("m", "m", inner);
    inPlace["parameter_map_style"] = std::string("in_place");
    panel->setParameters({makeDescriptor("a", "int", L"A", 1), makeDescriptor("b", "int", L"B", 1),
                          inPlace},
                         parameter_map_t());
    EXPECT_FALSE(panel->openPath({}));
    EXPECT_FALSE(panel->openPath({"missing"}));
    EXPECT_TRUE(panel->openPath({"b"}));
    EXPECT_FALSE(panel->openPath({"m", "x"}));

    int position[2] = {0, 0};
    ASSERT_TRUE(panel->computeOffset({"b"}, position));
    const wxPoint label = editor<IntDescriptorGUI>("b")->getLabel()->GetPosition();
    EXPECT_EQ(position[0], label.x);
    EXPECT_EQ(position[1], label.y);
    EXPECT_GT(position[1], 0);
    EXPECT_FALSE(panel->computeOffset({"m"}, position));
}

TEST_F(PanelFixture, ASecondUnitsManagerShowsTheNewUnits)
{
    makePanel();
    ParamDescriptor t = makeDescriptor("t", "float", L"T", 20.0f);
    t["unit"] = std::wstring(L"\u00B0C");
    auto si = boost::make_shared<ky::UnitsManager>();
    si->setUnitSystem(L"SI");
    panel->setUnitsManager(si);
    parameter_map_t values;
    values["t"] = 100.0f;
    panel->setParameters({t}, values);
    EXPECT_EQ(editor<FloatDescriptorGUI>("t")->getTextCtrl()->GetValue(), "100.00");
    auto us = boost::make_shared<ky::UnitsManager>();
    us->setUnitSystem(L"US");
    panel->setUnitsManager(us);
    EXPECT_EQ(editor<FloatDescriptorGUI>("t")->getTextCtrl()->GetValue(), "212.00");
    EXPECT_EQ(editor<FloatDescriptorGUI>("t")->getUnitLabel()->GetLabel(), "F");
    EXPECT_FLOAT_EQ(boost::any_cast<float>(panel->getValues().at("t")), 100.0f);
}

} // namespace
