// The construction-materials bridge on a real area manager over three square areas: tools,
// edits becoming the current material, the modification state, the apply-to options,
// texture removal and the scripting assignment by name. Panel events are sent as the toolkit
// sends them.

#include "BridgeTestSupport.h"

#include "bridges/ZavokConstructionMaterialsBridge.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokImageLibraryDlg.h"

#include <boost/make_shared.hpp>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <deque>
#include <functional>

using namespace ZavokInteractiveWidgets;

namespace materials_bridge_test
{

typedef ky::geometry::lines_graph_t LinesGraph;
typedef ky::heat_conduction_2d::areas_graph_t AreasGraph;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::geometry::Graph2DCyclicGUIManager<LinesGraph, AreasGraph> AreasManager;
typedef ky::math::vec2<double> vec2;
typedef ZavokConstructionMaterialsPanel Panel;

/// Message boxes answered in turn (OK once the list is used up), their texts recorded.
class MessageAnswers : public wxModalDialogHook
{
public:
    // wxWidgets asks a registered hook before a modal dialog is shown. Enter's result then stands
    // for ShowModal's, so no window opens and the test never waits for a user.
    MessageAnswers() { Register(); }
    ~MessageAnswers() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        // A dialog that is no message box goes to the test's own function. Without one it is
        // cancelled, so an unexpected dialog changes nothing and cannot block the run.
        if (!box)
            return other ? other(dialog) : int(wxID_CANCEL);
        // Title and text are joined as "Title: text", which is the form the tests compare against,
        // for example "Warning: Do you really want...".
        texts.push_back((box->GetTitle() + ": " + box->GetMessage()).utf8_string());
        if (answers.empty())
            return wxID_OK;
        // Answers are used up front to back, one for each message box, so a test lists them in the
        // order in which the boxes will appear.
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Exit(wxDialog*) override {}
    std::deque<int> answers;
    std::vector<std::string> texts;
    std::function<int(wxDialog*)> other; ///< answers the other dialogs (else Cancel)
};

// Only the name and the red channel vary. These are the two things by which the apply-to options
// tell materials apart in these tests; the other fields keep Material's defaults.
Material named(const wchar_t* name, float red)
{
    Material m;
    m.name = name;
    m.color = {red, 0.f, 0.f, 1.f};
    return m;
}

// Every test starts from three filled squares, an empty edit history and a bridge already attached
// to the manager. The counter changes follows the bridge's callback and listened follows the
// manager's listeners; keeping them apart lets a test show that one was told and the other was
// not.
class MaterialsBridgeTest : public ::testing::Test
{
protected:
    MaterialsBridgeTest()
    {
        panel = new Panel(frame.get());
        // With SI units the number typed into a field is the stored one: "1.75" gives a
        // conductivity of 1.75 and "0.3" a thickness of 0.3.
        auto units = boost::make_shared<ky::UnitsManager>();
        units->setUnitSystem(L"SI");
        panel->setUnitsManager(units);
        bridge = boost::make_shared<ZavokConstructionMaterialsBridge>(panel);
        bridge->setChangeCallback([this] { ++changes; });

        lines = boost::make_shared<LinesGraph>(vec2(64, 64), false, true);
        areas = boost::make_shared<AreasGraph>(vec2(64, 64), true);
        drawing = boost::make_shared<ky::geometry::Graph2DGUIManager>(nullptr, lines, 40, 120);
        manager = boost::make_shared<AreasManager>(nullptr, lines, areas, 40);
        // The listener is in place before the areas are filled, so the count need not be zero when
        // a test begins. Tests therefore save it and compare with the saved value.
        manager->addChangeListener([this] { ++listened; });
        // The fills overlap on purpose. The areas at 1 and 11 share the name Brick but differ in
        // red (0.5 and 0.6), while those at 1 and 21 share the red 0.5 but differ in name.
        // Matching by name and by colour thus pick different pairs.
        const Material fills[] = {named(L"Brick", 0.5f), named(L"Brick", 0.6f),
                                  named(L"Wood", 0.5f)};
        for (int i = 0; i < 3; ++i)
        {
            // The squares have side 4 and start at x = 0, 10 and 20, so the points x = 1, 11 and
            // 21 at height 1 lie inside the first, second and third. The tests name the areas by
            // these values.
            const double x = 10.0 * i;
            // The index list is read in pairs, one for each side: 0-1, 1-2, 2-3 and 3-0. The last
            // pair closes the square, without which there would be no face to fill.
            drawing->addArch({vec2(x, 0), vec2(x + 4, 0), vec2(x + 4, 4), vec2(x, 4)},
                             {0, 1, 1, 2, 2, 3, 3, 0}, false);
            // Filling unrecorded keeps the history empty, so a test can expect exactly one done
            // step after its first edit.
            EXPECT_TRUE(manager->fillFaceUnrecorded(vec2(x + 1, 1), fills[i]));
        }
        EXPECT_EQ(areas->cycles.size(), 3u);
        // The manager is attached only after the areas exist, so building them does not count in
        // changes, which the tests compare with absolute numbers.
        bridge->setGUIManager(manager);
    }
    // Members are destroyed in reverse order, which would drop the fixture's manager pointer
    // before its bridge pointer. Resetting here lets go of the bridge while the manager, the panel
    // and the counters used by the callbacks still exist.
    ~MaterialsBridgeTest() override { bridge.reset(); }

    /// The area whose region holds (x, 1).
    AreasGraph::Cycle* areaAt(double x) const
    {
        // The areas are searched by position and not by index, so the tests do not depend on the
        // order in which the manager stores its cycles.
        for (auto* c : areas->cycles)
            if (ky::geometry::containsPoint(*c, vec2(x, 1), 1e-12, true, true))
                return c;
        return nullptr;
    }
    // The x must lie in an area, since the search result is used without a check. The area is
    // looked up afresh on each call, so an expectation after an undo or an assignment sees the
    // state of that moment.
    const Material& material(double x) const { return static_cast<const Material&>(*areaAt(x)); }
    void click(wxWindow* button) const
    {
        // ProcessEvent runs the handlers before it returns, so a test can check the outcome on the
        // next line without an event loop.
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    void enter(wxTextCtrl* text, const wxString& value) const
    {
        // ChangeValue, unlike SetValue, sends no text event. What follows is therefore caused by
        // the Enter event alone.
        text->ChangeValue(value);
        wxCommandEvent event(wxEVT_TEXT_ENTER, text->GetId());
        event.SetEventObject(text);
        text->GetEventHandler()->ProcessEvent(event);
    }
    /// Chooses the area at (x, 1) for modification, as a click in mode 4 does.
    void modify(double x)
    {
        click(panel->toolButton(Panel::toolModify));
        // A failed ASSERT in a helper leaves only the helper, not the test that called it.
        ASSERT_TRUE(manager->onLeftDown(vec2(x, 1), 0.01));
    }

    // The data folder comes first and so is destroyed last: it is in place before the frame is
    // built and until the frame is gone.
    bridges_test::DataFolderScope dataFolder;
    bridges_test::Frame frame;
    MessageAnswers messages;
    // Not owned here: a wxWidgets parent window deletes its children, so the panel goes with the
    // frame.
    Panel* panel = nullptr;
    boost::shared_ptr<ZavokConstructionMaterialsBridge> bridge;
    boost::shared_ptr<LinesGraph> lines;
    boost::shared_ptr<AreasGraph> areas;
    boost::shared_ptr<ky::geometry::Graph2DGUIManager> drawing;
    boost::shared_ptr<AreasManager> manager;
    int changes = 0;
    int listened = 0;
};

TEST_F(MaterialsBridgeTest, ToolButtonsSetTheManagersMode)
{
    const std::pair<int, int> tools[] = {{Panel::toolAssign, 1},
                                         {Panel::toolErase, 2},
                                         {Panel::toolEraseSegment, 3},
                                         {Panel::toolModify, 4},
                                         {Panel::toolGet, 5}};
    for (const auto& t : tools)
    {
        click(panel->toolButton(t.first));
        EXPECT_EQ(manager->mode, t.second) << t.first;
        EXPECT_TRUE(panel->toolHighlighted(t.first));
    }

    // The question is answered No first, and all three areas must remain. Only the Yes of the
    // second round may empty the drawing.
    messages.answers = {wxID_NO};
    click(panel->toolButton(Panel::toolEraseAll));
    EXPECT_EQ(areas->cycles.size(), 3u);
    messages.answers = {wxID_YES};
    click(panel->toolButton(Panel::toolEraseAll));
    EXPECT_TRUE(areas->cycles.empty());
    EXPECT_EQ(manager->history.size(), 0u);
    // One change for the whole test: neither the five tool choices nor the refused erasure counts
    // as a change of the project.
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(messages.texts.size(), 2u);
    EXPECT_EQ(messages.texts[0], "Warning: Do you really want to erase all the assigned "
                                 "materials? This operation is not undoable.");
}

TEST_F(MaterialsBridgeTest, AnEditedValueBecomesTheCurrentMaterialOnce)
{
    const int heard = listened;
    enter(panel->conductivityText(), "1.75");
    EXPECT_EQ(manager->currentCell.conductivity.x, 1.75);
    EXPECT_EQ(changes, 1);
    // No area took it: the project did not change, and the manager's listeners (what marks
    // the project and its results) hear nothing.
    EXPECT_EQ(listened, heard);
    EXPECT_EQ(manager->history.size(), 0u);
    enter(panel->conductivityText(), "1.75"); // the same value: nobody is told
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(listened, heard);
    // The panel's material is also the application's shared one.
    EXPECT_EQ(ky::heat_conduction_2d::sharedPanelMaterial().conductivity.x, 1.75);
    // A refused value changes nothing anywhere.
    enter(panel->conductivityText(), "-1");
    EXPECT_EQ(manager->currentCell.conductivity.x, 1.75);
    EXPECT_EQ(changes, 1);
}

// The project's areas are edited with every row of their type: mass and heat reach the
// drawing, and so does a texture scale left by a click elsewhere (its text sits one level
// deeper than the others).
TEST_F(MaterialsBridgeTest, MassHeatAndTextureScaleReachTheDrawing)
{
    const auto keys = panel->visibleKeys();
    for (const char* key :
         {"constant_conductivity", "volumetric_mass", "specific_thermal_capacity"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
    enter(panel->volumetricMassText(), "1200");
    enter(panel->specificHeatText(), "900");
    EXPECT_EQ(manager->currentCell.volumetricMass, 1200.0);
    EXPECT_EQ(manager->currentCell.specificThermalCapacity, 900.0);

    wxTextCtrl* scale = panel->textureSizeText();
    // The text is replaced without any event, so the value can reach the manager only through the
    // loss of focus sent below.
    scale->ChangeValue("2.5");
    wxFocusEvent lost(wxEVT_KILL_FOCUS, scale->GetId());
    lost.SetEventObject(scale);
    scale->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(manager->currentCell.textureSize, 2.5);
}

TEST_F(MaterialsBridgeTest, ModifyingAnAreaIsUndoableAndUndoLeavesThePickState)
{
    modify(1);
    EXPECT_TRUE(panel->inPickMode());
    EXPECT_EQ(panel->currentMaterialRef().name, L"Brick");
    enter(panel->thicknessText(), "0.3");
    EXPECT_EQ(material(1).thickness, 0.3);
    EXPECT_EQ(manager->history.doneCount(), 1u);

    // A segment type cannot replace the area's material.
    panel->getTypeChoice()->SetSelection(1);
    // Setting a selection from code sends no choice event, so the event a user would cause is
    // built by hand, with the chosen index in it.
    wxCommandEvent choice(wxEVT_CHOICE, panel->getTypeChoice()->GetId());
    choice.SetEventObject(panel->getTypeChoice());
    choice.SetInt(1);
    panel->getTypeChoice()->GetEventHandler()->ProcessEvent(choice);
    EXPECT_EQ(panel->currentMaterialRef().type, Material::standard);
    EXPECT_EQ(material(1).type, Material::standard);
    ASSERT_FALSE(messages.texts.empty());
    EXPECT_EQ(messages.texts.back(),
              "Warning: Can't set this type of material for selected item. Operation aborted.");

    bridge->undo();
    // The thickness returns to the default 0.0 the area was filled with. Undo also ends the pick
    // state, so later panel edits no longer aim at this area.
    EXPECT_EQ(material(1).thickness, 0.0);
    EXPECT_FALSE(panel->inPickMode());
}

// A texture chosen for an area through the texture button enters no run: its record tells the
// history's looks listener (the project is edited), never the edit or change listeners that
// mark the results out of date; undo and redo the same. A conductivity still does.
TEST_F(MaterialsBridgeTest, ATextureChosenForAnAreaChangesOnlyHowItLooks)
{
    int edits = 0, looks = 0;
    manager->history.setEditListener([&] { ++edits; });
    manager->history.setLooksListener([&] { ++looks; });
    auto images = boost::make_shared<ky::image::ImageLibrary>();
    ky::image::ImageID id;
    id.name = "stone";
    // The image is a plain one of 16 by 16 pixels with three bytes each, 768 in all; only its
    // place in the library matters to the test.
    images->addImage(ky::image::bmp_image(16, 16, ky::image::bmp_image::format_rgb,
                                          ky::image::bmp_image::type_unsigned_byte,
                                          std::vector<unsigned char>(16 * 16 * 3, 90)),
                     id, false);
    panel->setImageLibraries({{L"Project images", images}}, 0);
    // Stands in for a user who picks the first image and presses OK. The selection is handed
    // straight to the dialog's handler, because the hook answers before the dialog is shown.
    messages.other = [](wxDialog* dialog) -> int
    {
        auto* library = dynamic_cast<ZavokImageLibraryDlg*>(dialog);
        if (!library)
            return wxID_CANCEL;
        wxListEvent selected(wxEVT_LIST_ITEM_SELECTED);
        selected.m_itemIndex = 0;
        library->onItemSelected(selected);
        return wxID_OK;
    };
    modify(1);
    const int changed = listened;
    click(panel->getTextureButton());
    EXPECT_EQ(material(1).textureLibraryID, 0);
    EXPECT_EQ(material(1).textureID, 0);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(listened, changed);
    bridge->undo();
    EXPECT_EQ(material(1).textureID, -1);
    bridge->redo();
    EXPECT_EQ(material(1).textureID, 0);
    // One notice each for the assignment, the undo and the redo.
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(listened, changed);

    // A conductivity is an edit of the project: it reaches the results through the history's
    // edit listener.
    enter(panel->conductivityText(), "0.9");
    EXPECT_EQ(material(1).conductivity.x, 0.9);
    EXPECT_EQ(edits, 1);
}

TEST_F(MaterialsBridgeTest, ApplyByNameChangesBothBricksInOneEdit)
{
    modify(1);
    panel->setMaterial(named(L"Brick", 0.9f));
    panel->sameNameCheck()->SetValue(true);
    // Counted after the panel was given its new material, so the difference measured later is due
    // to the OK button alone.
    const std::size_t before = manager->history.doneCount();
    click(panel->getOkButton());
    EXPECT_EQ(material(1).color.x, 0.9f);
    EXPECT_EQ(material(11).color.x, 0.9f);
    EXPECT_EQ(material(21).color.x, 0.5f);
    // The two bricks in one edit, then the modified area takes the panel's material.
    EXPECT_EQ(manager->history.doneCount(), before + 2);
    EXPECT_FALSE(panel->inPickMode());
    EXPECT_EQ(manager->mode, 4);
    bridge->undo();
    // The first undo takes back only the last step, the modified area's own assignment. The second
    // brick still has 0.9 from the joint edit; the next undo gives both bricks their different old
    // reds, 0.5 and 0.6.
    EXPECT_EQ(material(11).color.x, 0.9f);
    bridge->undo();
    EXPECT_EQ(material(1).color.x, 0.5f);
    EXPECT_EQ(material(11).color.x, 0.6f);

    // A segment named alike is changed too, as its own edit.
    auto* arch = areaAt(21)->archList.front();
    manager->assignMaterialToSelection({arch}, named(L"Brick", 0.1f));
    const std::size_t withSegment = manager->history.doneCount();
    bridge->applyToMaterialsWithSameName(named(L"Brick", 0.3f));
    // Two steps are added, one for the areas and one for the segments.
    EXPECT_EQ(manager->history.doneCount(), withSegment + 2);
    EXPECT_EQ(arch->material->color.x, 0.3f);
}

TEST_F(MaterialsBridgeTest, ApplyByAppearanceMatchesTexturesByIdsAndColoursOtherwise)
{
    Material textured = material(1);
    textured.textureLibraryID = 0;
    textured.textureID = 2;
    textured.color = {0.2f, 0.2f, 0.2f, 1.f}; // its tint does not matter
    manager->assignMaterialToCycles({areaAt(1)}, textured);
    Material otherTexture = material(11);
    otherTexture.textureLibraryID = 0;
    otherTexture.textureID = 1;
    otherTexture.color = {0.5f, 0.f, 0.f, 1.f};
    manager->assignMaterialToCycles({areaAt(11)}, otherTexture);

    // The reference has both a texture (0, 2) and the red 0.5, so each area is decided by a
    // different rule. Area 1 has the same ids but red 0.2 and matches; area 11 has the same red
    // but ids (0, 1) and does not; area 21 has no texture and matches by red 0.5.
    Material reference = named(L"Reference", 0.5f);
    reference.textureLibraryID = 0;
    reference.textureID = 2;
    reference.thickness = 0.7;
    bridge->applyToMaterialsWithSameAppearance(reference);
    EXPECT_EQ(material(1).name, L"Reference");  // same texture ids
    EXPECT_EQ(material(11).name, L"Brick");     // another texture, though the colour matches
    EXPECT_EQ(material(21).name, L"Reference"); // untextured, same colour
}

TEST_F(MaterialsBridgeTest, RemovingAnImageClearsEveryUseAndTheHistory)
{
    Material textured = material(1);
    textured.textureLibraryID = 0;
    textured.textureID = 1;
    manager->assignMaterialToCycles({areaAt(1)}, textured);
    auto* arch = areaAt(21)->archList.front();
    // The same texture is now used in three places, an area, a segment and the panel's current
    // material, and each must be cleared on its own.
    manager->assignMaterialToSelection({arch}, textured);
    panel->setMaterial(textured);
    ASSERT_GT(manager->history.size(), 0u);

    panel->onImageRemoved(0, 7); // used nowhere
    EXPECT_GT(manager->history.size(), 0u);

    panel->onImageRemoved(0, 1);
    EXPECT_EQ(panel->currentMaterialRef().textureID, -1);
    EXPECT_EQ(material(1).textureID, -1);
    EXPECT_EQ(material(1).textureLibraryID, -1);
    EXPECT_EQ(arch->material->textureID, -1);
    // The recorded steps hold materials that name the removed image. If they stayed, an undo could
    // bring the dead id back into the drawing.
    EXPECT_EQ(manager->history.size(), 0u);
}

TEST_F(MaterialsBridgeTest, ThicknessToAllReachesEveryAreaWithoutAnEdit)
{
    modify(1);
    enter(panel->thicknessText(), "0.4");
    // Typing 0.4 already made an edit of the first area. Counting after it means that the final
    // comparison covers only what OK does.
    const std::size_t before = manager->history.doneCount();
    panel->thicknessToAllCheck()->SetValue(true);
    click(panel->getOkButton());
    for (double x : {1.0, 11.0, 21.0})
        EXPECT_EQ(material(x).thickness, 0.4) << x;
    EXPECT_EQ(manager->history.doneCount(), before);
}

TEST_F(MaterialsBridgeTest, SetMaterialByNameChangesOnlyTheGivenValues)
{
    Material textured = material(1);
    textured.textureLibraryID = 0;
    textured.textureID = 3;
    manager->assignMaterialToCycles({areaAt(1)}, textured);
    const std::size_t before = manager->history.doneCount();

    // The name serves as a filter, and the result is the number of areas changed. No area is
    // called Stone, so the result is 0 and no empty step enters the history.
    EXPECT_EQ(bridge->assignMaterial({{"name", std::wstring(L"Stone")}, {"conductivity_x", 2.0}}),
              0u);
    EXPECT_EQ(manager->history.doneCount(), before);

    EXPECT_EQ(bridge->assignMaterial({{"name", std::wstring(L"Brick")}, {"conductivity_x", 2.0}}),
              2u);
    EXPECT_EQ(manager->history.doneCount(), before + 1);
    EXPECT_EQ(material(1).conductivity.x, 2.0);
    // Only conductivity_x was given, so y keeps its default 0.5. The texture and the two different
    // reds stay as well: the values are merged into each area's material and do not replace it.
    EXPECT_EQ(material(1).conductivity.y, 0.5);
    EXPECT_EQ(material(1).textureID, 3);
    EXPECT_EQ(material(1).color.x, 0.5f);
    EXPECT_EQ(material(11).conductivity.x, 2.0);
    EXPECT_EQ(material(11).color.x, 0.6f);
    EXPECT_EQ(material(21).conductivity.x, 0.5);
}

TEST_F(MaterialsBridgeTest, WithoutAManagerNothingHappens)
{
    // An empty pointer detaches the bridge, while the fixture still holds the manager, so the
    // areas can be inspected afterwards.
    bridge->setGUIManager(boost::shared_ptr<AreasManager>());
    click(panel->toolButton(Panel::toolAssign));
    enter(panel->conductivityText(), "3");
    bridge->onTextureRemoved(0, 0);
    bridge->applyThicknessToAll();
    EXPECT_EQ(bridge->assignMaterial({{"conductivity_x", 2.0}}), 0u);
    bridge->undo();
    EXPECT_EQ(changes, 0);
    // The 3 typed into the panel and the 2.0 from the scripting call both miss the area, which
    // keeps the default 0.5.
    EXPECT_EQ(material(1).conductivity.x, 0.5);
}

} // namespace materials_bridge_test
