// The primitives bridge on a real construction-lines manager: tool clicks, keyboard forms
// answered through the modal-dialog hook, refusal of shapes without size, duplicating the
// selection and placing a layer stack.

#include "BridgeTestSupport.h"

#include "bridges/ZavokGraph2DPrimitivesBridge.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DGUIManager.h"
#include "widgets/NumericDescriptorGUI.h"
#include "widgets/ZavokConstructionLayersDlg.h"

#include <boost/make_shared.hpp>

#include <wx/bmpbuttn.h>

#include <chrono>
#include <cmath>

using namespace ZavokInteractiveWidgets;
using bridges_test::clickTool;

namespace primitives_bridge_test
{

typedef ky::geometry::Graph2DGUIManager Manager;
typedef ky::geometry::lines_graph_t Graph;
typedef ky::math::vec2<double> vec2;
typedef ky::math::vec2<float> vec2f;

const char* const zeroSizeMessage =
    "Error: Can't create item with zero dimensions. Operation aborted.";

// Each test drives the bridge in two ways: tool clicks on the panel, and mouse gestures sent
// straight to the manager. The forms the bridge opens are answered and recorded by the dialog hook
// in answers, and the result is read from the graph. Every test begins with an empty graph and its
// own manager, attached to the bridge as the last step of the set-up.
class PrimitivesBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel = new ZavokGraph2DPrimitivesPanel(frame.get(), wxID_ANY, wxDefaultPosition,
                                                wxDefaultSize, 0x9FF);
        bridge = boost::make_shared<ZavokGraph2DPrimitivesBridge>(panel);
        units = boost::make_shared<ky::UnitsManager>();
        units->setUnitSystem(L"SI");
        graph = boost::make_shared<Graph>(vec2(16, 16), false, true);
        manager = boost::make_shared<Manager>(units, graph, 40, 120);
        // The manager reads the time from the fixture, so the length of a press is set by the test
        // and not by the speed of the machine.
        manager->clock = [this] { return now; };
        bridge->setGUIManager(manager);
    }

    /// A short click: the first point of a gesture.
    void click(const vec2& p)
    {
        manager->onLeftDown(p, 1e-4);
        // Time moves only here, by 10 ms between press and release. Without this step the manager
        // would see both at the same instant.
        now += std::chrono::milliseconds(10);
        manager->onLeftUp(p, 1e-4);
    }

    // The end points are copied out, so a list taken earlier does not follow later changes of the
    // graph.
    std::vector<std::pair<vec2, vec2>> lines() const
    {
        std::vector<std::pair<vec2, vec2>> out;
        for (const auto* arch : graph->arches)
            out.emplace_back(arch->startNode->position, arch->endNode->position);
        return out;
    }

    // Gives one name for each descriptor, so the length of the result is also the number of
    // alternatives offered.
    static std::vector<std::wstring> alternatives(const ParameterVector& list)
    {
        std::vector<std::wstring> names;
        for (const ParamDescriptor& d : list)
        {
            std::wstring name;
            ky::getWStringParameter("type_name", d, name);
            names.push_back(name);
        }
        return names;
    }

    // Reads what the user would see, after unit conversion and formatting, as opposed to the raw
    // value in the form. An unknown bind name throws from at(), and an editor that is not numeric
    // gives "?", which no expected text equals.
    static wxString shownText(ZavokParamsDlg& dialog, const std::string& bind)
    {
        auto* editor = dynamic_cast<NumericDescriptorGUI*>(
            dialog.getParamsPanel()->getEditors().at(bind).get());
        return editor ? editor->getTextCtrl()->GetValue() : wxString("?");
    }

    bridges_test::DataFolderScope dataFolder;
    bridges_test::Frame frame;
    ZavokGraph2DPrimitivesPanel* panel = nullptr;
    boost::shared_ptr<ZavokGraph2DPrimitivesBridge> bridge;
    boost::shared_ptr<ky::UnitsManager> units;
    boost::shared_ptr<Graph> graph;
    boost::shared_ptr<Manager> manager;
    // The made-up clock starts one hour after its epoch, so the first click does not fall on time
    // zero.
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
    // With no function set for forms, a form is recorded and then cancelled. Tests that only look
    // at what was offered rely on this.
    bridges_test::DialogAnswers answers;
};

TEST_F(PrimitivesBridgeTest, ToolClicksSetModesAndStillReachThePanel)
{
    // SelectNodes comes last, and the part without a manager relies on it: that is the mode the
    // old manager must still have afterwards.
    const std::pair<int, int> table[] = {{panel->getLineId(), Manager::Line},
                                         {panel->getLineStripId(), Manager::Strip},
                                         {panel->getRectangleId(), Manager::Rectangle},
                                         {panel->getArchesId(), Manager::Arc},
                                         {panel->getCutLineId(), Manager::CutLine},
                                         {panel->getRemoveLineId(), Manager::RemoveLine},
                                         {panel->getMoveId(), Manager::SelectNodes}};
    for (const auto& row : table)
    {
        clickTool(panel, row.first);
        EXPECT_EQ(manager->mode, row.second) << row.first;
        // The panel's handler ran after the bridge: the clicked tool is the highlighted one.
        EXPECT_FALSE(wxWindow::FindWindowById(row.first, panel)->IsEnabled()) << row.first;
    }

    // Without a manager nothing changes in the old one, yet the panel still highlights.
    bridge->setGUIManager(boost::shared_ptr<Manager>());
    // Line differs from the old manager's mode SelectNodes, so a click that still reached that
    // manager would show in the next check.
    clickTool(panel, panel->getLineId());
    EXPECT_EQ(manager->mode, Manager::SelectNodes);
    EXPECT_FALSE(wxWindow::FindWindowById(panel->getLineId(), panel)->IsEnabled());
    bridge->undo(); // nothing to step, and no crash
    bridge->redo();
}

TEST_F(PrimitivesBridgeTest, LineFormBeforeAnyClickOffersBothAlternatives)
{
    clickTool(panel, panel->getLineId());
    clickTool(panel, panel->getKeyboardId());
    ASSERT_EQ(answers.forms.size(), 1u);
    const auto& form = answers.forms[0];
    EXPECT_EQ(form.title, "Add Line");
    EXPECT_EQ(alternatives(form.descriptors),
              (std::vector<std::wstring>{L"Line by vertices", L"Line by length"}));
    const auto& line = boost::any_cast<const parameter_map_t&>(form.values.at("line"));
    // The entry __descriptor_name__ tells which alternative is selected when the form opens; here
    // it is the first.
    EXPECT_EQ(getParameterString("__descriptor_name__", line), "__line_by_vertices__");
    // No click has been made, so there is no gesture to take coordinates from and both vertices
    // start at the origin.
    EXPECT_EQ(boost::any_cast<vec2f>(line.at("v1")), vec2f(0, 0));
    EXPECT_EQ(boost::any_cast<vec2f>(line.at("v2")), vec2f(0, 0));
    // The second alternative: 0.1 m shown as 100.00 mm, upwards.
    const ParameterVector& byLength =
        boost::any_cast<const ParameterVector&>(form.descriptors[1].at("parameter_map"));
    ASSERT_EQ(byLength.size(), 3u);
    EXPECT_EQ(boost::any_cast<double>(byLength[1].at("default")), 0.1);
    EXPECT_EQ(boost::any_cast<std::wstring>(byLength[1].at("unit")), L"mm");
    EXPECT_EQ(boost::any_cast<std::wstring>(byLength[1].at("format")), L"%.2f");
    EXPECT_EQ(boost::any_cast<std::string>(byLength[2].at("default")), "up");
    EXPECT_TRUE(lines().empty()); // cancelled
}

TEST_F(PrimitivesBridgeTest, EnterAfterTheFirstClickOffersTheFlatFormAlongTheRubberLine)
{
    clickTool(panel, panel->getLineId());
    click(vec2(0.1, 0.2));
    // The pointer moves 0.3 to the right of the first click. The form must therefore start with
    // the vertex (0.1, 0.2) and a length of 0.3 m, shown as 300.00 in millimetres.
    manager->onMouseMove(vec2(0.4, 0.2), false, false, 1e-4);
    wxString shownLength;
    // The text is read while the form is being answered, because the editors belong to the dialog
    // and may be gone once it has closed.
    answers.form = [&](ZavokParamsDlg& dialog)
    {
        shownLength = shownText(dialog, "l");
        return wxID_OK;
    };
    bridge->runLastTool();
    ASSERT_EQ(answers.forms.size(), 1u);
    const auto& form = answers.forms[0];
    // A flat form has the vertex and the length side by side, with no choice of alternatives
    // around them.
    ASSERT_EQ(form.descriptors.size(), 2u);
    EXPECT_EQ(boost::any_cast<vec2f>(form.values.at("v")), vec2f(0.1f, 0.2f));
    EXPECT_NEAR(boost::any_cast<double>(form.values.at("l")), 0.3, 1e-6);
    EXPECT_EQ(shownLength, "300.00");

    const auto made = lines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(made[0].first.x, 0.1, 1e-6);
    EXPECT_NEAR(made[0].second.x, 0.4, 1e-6);
    EXPECT_NEAR(made[0].second.y, 0.2, 1e-6);
    // The half-done mouse line is dropped and the tool starts afresh.
    EXPECT_EQ(manager->mode, Manager::Line);
    EXPECT_TRUE(manager->points.empty());

    // The keyboard button in the same situation offers the alternatives instead.
    click(vec2(1, 1));
    manager->onMouseMove(vec2(1.3, 1), false, false, 1e-4);
    // Back to cancelling, so that the second form leaves the half-done line in place for the last
    // check.
    answers.form = nullptr;
    clickTool(panel, panel->getKeyboardId());
    ASSERT_EQ(answers.forms.size(), 2u);
    EXPECT_EQ(alternatives(answers.forms[1].descriptors).size(), 2u);
    EXPECT_EQ(manager->points.size(), 1u); // cancelled: the gesture stays
}

TEST_F(PrimitivesBridgeTest, LineByLengthGoesInTheChosenDirection)
{
    clickTool(panel, panel->getLineId());
    // Replaces the offered alternative by the other one. The inner map must name its alternative,
    // since the values v, l and dir belong to that one only.
    answers.form = [](ZavokParamsDlg& dialog)
    {
        parameter_map_t line{{"__descriptor_name__", std::string("__line_by_length__")},
                             {"v", vec2f(0, 0)},
                             {"l", 0.05},
                             {"dir", std::string("left")}};
        dialog.setValues(parameter_map_t{{"line", line}});
        return wxID_OK;
    };
    clickTool(panel, panel->getKeyboardId());
    const auto made = lines();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, vec2(0, 0));
    // Left is the negative x direction, so a length of 0.05 from the origin ends at x = -0.05 with
    // y unchanged.
    EXPECT_NEAR(made[0].second.x, -0.05, 1e-7);
    EXPECT_EQ(made[0].second.y, 0);
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(PrimitivesBridgeTest, ShapesWithoutSizeAreRefusedAndLeaveGraphAndGestureAlone)
{
    struct Case
    {
        const char* what;
        int tool;
        // How many clicks to make before the form opens. The arch form needs two points; the other
        // shapes here are typed without any.
        int gesturePoints;
        parameter_map_t values;
        // Most cases need no lock. The circle cases set the Shift lock, which turns the arch
        // tool's form into the circle's.
        int lock = Manager::NoLock;
    };
    // Every ordering comparison with NaN is false, so a test such as "radius below the limit"
    // would let it through. That makes it a case of its own.
    const double nan = std::nan("");
    // In the arch cases the chord is 0.02 long, so no circle with a radius under 0.01 can pass
    // through both ends; 0.005 must be refused. The rectangle has a width but no height, which
    // shows that one missing side is enough.
    const std::vector<Case> cases = {
        {"line of length 0",
         Manager::Line,
         0,
         {{"line", parameter_map_t{{"__descriptor_name__", std::string("__line_by_length__")},
                                   {"v", vec2f(0, 0)},
                                   {"l", 0.0},
                                   {"dir", std::string("up")}}}}},
        {"line between equal vertices",
         Manager::Line,
         0,
         {{"line", parameter_map_t{{"__descriptor_name__", std::string("__line_by_vertices__")},
                                   {"v1", vec2f(1, 1)},
                                   {"v2", vec2f(1, 1)}}}}},
        {"rectangle without height",
         Manager::Rectangle,
         0,
         {{"rect", parameter_map_t{{"__descriptor_name__", std::string("__rect_by_size__")},
                                   {"v", vec2f(0, 0)},
                                   {"w", 0.2},
                                   {"h", 0.0}}}}},
        {"arch radius below half the chord",
         Manager::Arc,
         2,
         {{"v1", vec2f(0, 0)}, {"v2", vec2f(0.02f, 0)}, {"r", 0.005}}},
        {"arch radius not a number",
         Manager::Arc,
         2,
         {{"v1", vec2f(0, 0)}, {"v2", vec2f(0.02f, 0)}, {"r", nan}}},
        {"circle of radius 0",
         Manager::Arc,
         0,
         {{"center", vec2f(1, 1)}, {"r", 0.0}},
         Manager::LockShift},
        {"circle of negative radius",
         Manager::Arc,
         0,
         {{"center", vec2f(1, 1)}, {"r", -0.1}},
         Manager::LockShift},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The messages are compared as a whole list below, so those of the case before must be
        // gone.
        answers.messages.clear();
        manager->setMode(c.tool);
        manager->axisLock = c.lock;
        // Puts the points at x = 0 and x = 0.5. They only make the form available; the vertices
        // typed into it replace them.
        for (int i = 0; i < c.gesturePoints; ++i)
            click(vec2(0.5 * i, 0));
        const std::size_t gestureBefore = manager->points.size();
        const parameter_map_t typed = c.values;
        answers.form = [typed](ZavokParamsDlg& dialog)
        {
            dialog.setValues(typed);
            return wxID_OK;
        };
        clickTool(panel, panel->getKeyboardId());
        // The graph is shared by all cases and never emptied, so this also shows that no earlier
        // case left a line behind.
        EXPECT_TRUE(lines().empty());
        EXPECT_EQ(answers.messages, std::vector<std::string>{zeroSizeMessage});
        // A refusal must not cost the user the points already clicked, so that the form can be
        // opened again with other numbers.
        EXPECT_EQ(manager->points.size(), gestureBefore);
        EXPECT_EQ(manager->mode, c.tool);
    }
}

TEST_F(PrimitivesBridgeTest, RectangleOnTheEnterPathOffersOnlyTheSizeForm)
{
    clickTool(panel, panel->getRectangleId());
    click(vec2(0.3, 0.3));
    // The pointer goes left and up from the corner (0.3, 0.3), so the width is 0.1 - 0.3 = -0.2
    // and the height 0.35 - 0.3 = 0.05. The sign keeps the side on which the rectangle lies.
    manager->onMouseMove(vec2(0.1, 0.35), false, false, 1e-4);
    // Accepts the form exactly as offered, so the four lines come from the signed sides, negative
    // width included.
    answers.form = [](ZavokParamsDlg&) { return wxID_OK; };
    bridge->runLastTool();
    ASSERT_EQ(answers.forms.size(), 1u);
    const auto& form = answers.forms[0];
    EXPECT_EQ(form.title, "Add Rectangle");
    EXPECT_EQ(alternatives(form.descriptors), std::vector<std::wstring>{L"Rectangle by size"});
    const auto& rect = boost::any_cast<const parameter_map_t&>(form.values.at("rect"));
    // The rubber rectangle's signed sides.
    EXPECT_NEAR(boost::any_cast<double>(rect.at("w")), -0.2, 1e-6);
    EXPECT_NEAR(boost::any_cast<double>(rect.at("h")), 0.05, 1e-6);
    EXPECT_EQ(lines().size(), 4u);
    EXPECT_TRUE(manager->points.empty());
}

TEST_F(PrimitivesBridgeTest, ArchFormNeedsTwoGesturePointsAndCircleFollowsTheShiftLock)
{
    clickTool(panel, panel->getArchesId());
    click(vec2(0, 0));
    clickTool(panel, panel->getKeyboardId());
    // One point gives no chord, so the keyboard button opens nothing at all.
    EXPECT_TRUE(answers.forms.empty());

    click(vec2(0.02, 0));
    ASSERT_EQ(manager->points.size(), 2u);
    wxString shownRadius;
    answers.form = [&](ZavokParamsDlg& dialog)
    {
        shownRadius = shownText(dialog, "r");
        return wxID_OK;
    };
    clickTool(panel, panel->getKeyboardId());
    ASSERT_EQ(answers.forms.size(), 1u);
    EXPECT_EQ(answers.forms[0].title, "Add Arch");
    // The radius offered is half the chord, 0.02 / 2 = 0.01 m, shown as 10.00 mm. It is the
    // smallest radius that can join the two points, and OK must accept it.
    EXPECT_EQ(shownRadius, "10.00");
    EXPECT_FALSE(lines().empty());
    EXPECT_TRUE(answers.messages.empty());

    // With Shift held the form is the circle's, centred on the first point.
    const std::size_t before = lines().size();
    manager->setMode(Manager::Arc);
    manager->axisLock = Manager::LockShift;
    answers.form = [](ZavokParamsDlg& dialog)
    {
        dialog.setValues(parameter_map_t{{"center", vec2f(1, 1)}, {"r", 0.5}});
        return wxID_OK;
    };
    clickTool(panel, panel->getKeyboardId());
    ASSERT_EQ(answers.forms.size(), 2u);
    EXPECT_EQ(answers.forms[1].title, "Add Circle");
    // The circle is made of as many straight lines as the manager's segment count, added to those
    // of the arch.
    EXPECT_EQ(lines().size(), before + manager->getSegmentCount());
}

TEST_F(PrimitivesBridgeTest, DuplicateCentresTheSelectionForPlacing)
{
    // Two lines sharing a node, selected as they are inserted.
    ASSERT_TRUE(manager->addArch({vec2(0, 0), vec2(1, 0), vec2(1, 2)}, {0, 1, 1, 2}, true));
    clickTool(panel, panel->getDuplicateId());
    EXPECT_EQ(manager->mode, Manager::Placing);
    ASSERT_EQ(manager->shapePoints.size(), 3u);
    // Two indices for each of the two lines.
    ASSERT_EQ(manager->shapePairs.size(), 4u);
    double sx = 0, sy = 0, minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const vec2& p : manager->shapePoints)
    {
        sx += p.x, sy += p.y;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The lines span 1 by 2 with the middle at (0.5, 1). Taking the middle away leaves x from -0.5
    // to 0.5 and y from -1 to 1, so the shape is centred on the origin.
    EXPECT_EQ(minX, -0.5);
    EXPECT_EQ(maxX, 0.5);
    EXPECT_EQ(minY, -1);
    EXPECT_EQ(maxY, 1);

    // Nothing selected: nothing to place.
    manager->setMode(Manager::Line);
    manager->selection.clear();
    clickTool(panel, panel->getDuplicateId());
    EXPECT_EQ(manager->mode, Manager::Line);
}

TEST_F(PrimitivesBridgeTest, LayersAreHandedToPlacingOnlyOnOk)
{
    answers.other = [](wxDialog*) { return wxID_CANCEL; };
    clickTool(panel, panel->getLayersId());
    EXPECT_NE(manager->mode, Manager::Placing);

    answers.other = [](wxDialog* dialog)
    {
        // The hook answers before the dialog is shown, so the transfer that wxDialog makes on OK
        // is called by hand. Without it the layers would not be read from the controls; if it
        // fails, the dialog counts as cancelled.
        auto* layers = dynamic_cast<ZavokConstructionLayersDlg*>(dialog);
        return layers && layers->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    };
    clickTool(panel, panel->getLayersId());
    EXPECT_EQ(manager->mode, Manager::Placing);
    EXPECT_EQ(manager->shapePoints.size(), 8u);
    // The indices come in pairs, so 20 of them describe 10 lines between the 8 points.
    EXPECT_EQ(manager->shapePairs.size(), 20u);
}

TEST_F(PrimitivesBridgeTest, TranslationOnlyWithASelection)
{
    clickTool(panel, panel->getMoveId());
    clickTool(panel, panel->getKeyboardId());
    // Nothing is selected yet, so the keyboard button has nothing to move and opens no form.
    EXPECT_TRUE(answers.forms.empty());

    ASSERT_TRUE(manager->addArch({vec2(0, 0), vec2(1, 0)}, {0, 1}, true));
    manager->setMode(Manager::SelectNodes);
    answers.form = [](ZavokParamsDlg& dialog)
    {
        dialog.setValues(parameter_map_t{{"t", vec2f(0.5f, -0.25f)}});
        return wxID_OK;
    };
    clickTool(panel, panel->getKeyboardId());
    ASSERT_EQ(answers.forms.size(), 1u);
    EXPECT_EQ(answers.forms[0].title, "Move nodes");
    std::wstring label;
    ky::getWStringParameter("name", answers.forms[0].descriptors[0], label);
    EXPECT_EQ(label, L"Translation");
    const auto made = lines();
    ASSERT_EQ(made.size(), 1u);
    // Both ends move by 0.5, to x = 0.5 and 1.5, which add up to 2.0. The sum does not depend on
    // which end the graph takes as the start.
    EXPECT_NEAR(made[0].first.x + made[0].second.x, 2.0, 1e-6);
    EXPECT_NEAR(made[0].first.y, -0.25, 1e-6);
}

} // namespace primitives_bridge_test
