// The boundary bridge on a real boundary manager over a small boundary graph: list edits and
// the references they keep right, couples, groups, the solvers' rebuilds, and the panel's
// events sent as the toolkit sends them. Dialogs are answered through a modal-dialog hook.

#include "BridgeTestSupport.h"

#include "../editing/BoundaryManagerFixture.h"
#include "../widgets/LayoutTestSupport.h"

#include "bridges/ZavokBoundaryBridge.h"
#include "widgets/BoundaryGroupGenerationDlg.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets_core/BoundaryReferenceRules.h"

#include <boost/make_shared.hpp>

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>

using namespace ZavokInteractiveWidgets;

namespace boundary_bridge_test
{

typedef boundary_test::BoundaryManager Manager;
// The internal boundary's index comes first, then the external one's.
typedef std::vector<std::pair<int, int>> Pairs;

/// Message boxes are recorded as "caption: text" and answered Yes/OK (or No when `yes` is
/// false); parameter forms through `form`; the group dialog picks `groupPick` and types
/// `groupName`.
class Answers : public wxModalDialogHook
{
public:
    // Registration lasts as long as the object, so a test gets its answers from the moment the
    // fixture exists until it is destroyed.
    Answers() { Register(); }
    ~Answers() override { Unregister(); }

    // The toolkit asks this before showing a modal dialog. Any result other than wxID_NONE becomes
    // the result of ShowModal and the dialog does not appear, so no test waits for a user.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            messages.push_back((box->GetTitle() + ": " + box->GetMessage()).utf8_string());
            if (box->HasFlag(wxYES_NO) || (box->GetMessageDialogStyle() & wxYES_NO))
                return yes ? wxID_YES : wxID_NO;
            return wxID_OK;
        }
        if (auto* params = dynamic_cast<ZavokParamsDlg*>(dialog))
        {
            titles.push_back(params->GetTitle().utf8_string());
            // Without a form answer the dialog counts as cancelled, which is how tests express
            // Cancel.
            return form ? form(*params) : wxID_CANCEL;
        }
        if (auto* group = dynamic_cast<BoundaryGroupGenerationDlg*>(dialog))
        {
            titles.push_back(group->GetTitle().utf8_string());
            if (!groupOK)
                return wxID_CANCEL;
            // Adds to the selection, as the list takes several entries.
            for (int i : groupPick)
                group->getList()->SetSelection(i);
            group->getNameField()->SetValue(groupName);
            // The dialog is never shown, so the click on OK is sent by hand. The dialog's own
            // handler then takes over the selection and the name before the caller reads them.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(group->getOKButton());
            group->getOKButton()->GetEventHandler()->ProcessEvent(ok);
            return wxID_OK;
        }
        // A dialog of another kind is noted by its title and cancelled, so it shows up in `titles`
        // instead of blocking the run.
        titles.push_back(dialog->GetTitle().utf8_string());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    // Grows until a test clears it. Tests that compare the whole list clear it before the step
    // they check.
    std::vector<std::string> messages;
    std::vector<std::string> titles;
    bool yes = true;
    std::function<int(ZavokParamsDlg&)> form;
    bool groupOK = true;
    std::vector<int> groupPick;
    wxString groupName;
};

/// A form answer choosing the couple (internal, external).
std::function<int(ZavokParamsDlg&)> chooseCouple(int internal, int external)
{
    // The choices of the form are keyed by text, so the indexes go in as strings. They are
    // captured by value because the answer is used long after this function has returned.
    return [internal, external](ZavokParamsDlg& dialog)
    {
        dialog.setValues(parameter_map_t{{"internal_id", std::to_string(internal)},
                                         {"external_id", std::to_string(external)}});
        return wxID_OK;
    };
}

// Keeps the order of the couples, which matters because the main couple is stored as an index into
// that list.
Pairs couplePairs(const parameter_map_t& coupling)
{
    Pairs out;
    for (const BoundaryCouple& c : couplesOf(coupling))
        out.emplace_back(c.internalId, c.externalId);
    return out;
}

// The event is handled before this returns, so a test can check the result on the next line.
void click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// Setting a selection from code sends no event. The event is made here, or the bridge would not
// learn of the new row. A test that wants exactly that calls SetSelection alone.
void select(wxListBox* list, int index)
{
    list->SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(index);
    list->GetEventHandler()->ProcessEvent(event);
}

// The real manager, panel and bridge work together here, and the tests look at both ends: what the
// manager stores and what the panel shows.
class BoundaryBridgeTest : public ::testing::Test
{
protected:
    /// A boundary graph of two unit squares side by side and `boundaries` boundaries B0...
    void make(int boundaries)
    {
        fixture.build(
            {{0, 0, boundary_test::Material::standard}, {1, 0, boundary_test::Material::standard}},
            boundaries);
        // The panel is a child of the frame, which owns it, so the fixture keeps a plain pointer.
        panel = new ZavokBoundaryPanel(frame.get());
        bridge = boost::make_shared<ZavokBoundaryBridge>(
            panel, std::vector<ky::heat_conduction_2d::ClimaticData>());
        // From here on the bridge follows the manager. The boundaries already exist at this point,
        // so the list is filled from them.
        bridge->setGUIManager(fixture.manager);
    }

    Manager& manager() { return *fixture.manager; }
    // Reads the manager and not the list box, so a name shown but not stored would be noticed.
    std::wstring nameOf(int i) { return getParameterWString("name", manager().getBoundary(i)); }
    std::vector<std::wstring> listed()
    {
        std::vector<std::wstring> out;
        for (unsigned i = 0; i < panel->getBoundaryList()->GetCount(); ++i)
            out.push_back(panel->getBoundaryList()->GetString(i).ToStdWstring());
        return out;
    }
    // Replaces the couples and the index of the main one, -1 meaning none. It goes past the panel,
    // straight to the manager.
    void setCoupling(const Pairs& couples, int main)
    {
        parameter_map_t coupling;
        std::vector<BoundaryCouple> rows;
        for (const auto& c : couples)
        {
            BoundaryCouple row;
            row.internalId = c.first;
            row.externalId = c.second;
            rows.push_back(row);
        }
        setCouples(coupling, rows);
        coupling["int_ext_couple"] = main;
        manager().setBoundaryCoupling(coupling);
        // The manager was changed behind the bridge's back, so the panel's list of couples has to
        // be refilled by hand.
        bridge->refreshCouples();
    }
    // Sets up a reference to two boundaries at once: t is the one to increase, n the increased
    // one. Removing or moving either has to update these indexes.
    void setIncreased(int t, int n)
    {
        parameter_map_t settings;
        settings["active"] = true;
        settings["boundary_to_increase"] = t;
        settings["increased_boundary"] = n;
        settings["tolerance"] = 1;
        manager().setIncreasedResistance(settings);
    }
    // Gives boundary i a dew page that takes its values from boundary `base`, or has its own when
    // base is -1. The resistance h is stored in both cases.
    void setDewBase(int i, int base, double h)
    {
        parameter_map_t map = manager().getBoundary(i);
        parameter_map_t dew;
        // This yields a copy of the nested map. It has to be put back into the boundary's map, and
        // that map back into the manager, or the change is lost.
        ky::getNestedParameterMap("dew", map, dew);
        dew["base"] = std::string(base == -1 ? "none" : "dew");
        dew["base_boundary_id"] = base;
        dew["surface_resistance"] = h;
        map["dew"] = dew;
        manager().setBoundary(i, map);
    }
    parameter_map_t dewOf(int i)
    {
        parameter_map_t dew;
        ky::getNestedParameterMap("dew", manager().getBoundary(i), dew);
        return dew;
    }
    void selectBoundary(int i) { select(panel->getBoundaryList(), i); }

    // Members are destroyed in reverse order: the answers first, then the bridge, the manager's
    // fixture and the frame. The bridge must go before the frame that owns its panel.
    bridges_test::DataFolderScope dataFolder;
    bridges_test::Frame frame;
    boundary_test::BoundaryFixture fixture;
    ZavokBoundaryPanel* panel = nullptr;
    boost::shared_ptr<ZavokBoundaryBridge> bridge;
    Answers answers;
};

} // namespace boundary_bridge_test

using namespace boundary_bridge_test;

TEST_F(BoundaryBridgeTest, AddingToAnEmptyListAndRemovingTheOnlyBoundary)
{
    make(0);
    // -1 stands for no boundary. It comes back once the only boundary has been removed.
    EXPECT_EQ(bridge->currentBoundary(), -1);
    click(panel->getAddBoundaryButton());
    ASSERT_EQ(manager().getBoundaryCount(), 1);
    EXPECT_EQ(nameOf(0), L"New boundary");
    EXPECT_EQ(bridge->currentBoundary(), 0);
    EXPECT_EQ(panel->getBoundaryList()->GetSelection(), 0);
    EXPECT_EQ(getParameterWString("name", panel->getBoundary()), L"New boundary");
    int id = -1;
    EXPECT_TRUE(getParameterInt("id", panel->getBoundary(), id));
    // The panel's map carries the index of the boundary it shows. Edits are later stored by this
    // id.
    EXPECT_EQ(id, 0);

    click(panel->getRemoveBoundaryButton());
    EXPECT_EQ(manager().getBoundaryCount(), 0);
    EXPECT_EQ(bridge->currentBoundary(), -1);
    EXPECT_EQ(panel->getBoundaryList()->GetCount(), 0u);
    EXPECT_TRUE(panel->getBoundary().empty());
    EXPECT_TRUE(answers.messages.empty());

    // Nothing is selected now: every list edit is refused alike.
    for (wxWindow* button :
         std::vector<wxWindow*>{panel->getRemoveBoundaryButton(), panel->getCloneBoundaryButton(),
                                panel->getMoveUpButton(), panel->getMoveDownButton()})
    {
        // Cleared per button, so that each one has to produce its own message.
        answers.messages.clear();
        click(button);
        EXPECT_EQ(answers.messages,
                  std::vector<std::string>{"Error: Please select a boundary from the list."});
    }
    EXPECT_EQ(manager().getBoundaryCount(), 0);
}

TEST_F(BoundaryBridgeTest, RemovingTheLastBoundarySelectsTheNewLastAndCloneAppends)
{
    make(3);
    selectBoundary(2);
    EXPECT_EQ(bridge->currentBoundary(), 2);
    // Index 2 no longer exists after the removal, so the selection moves to the new last entry, 1,
    // and the panel's map follows it.
    click(panel->getRemoveBoundaryButton());
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"B0", L"B1"}));
    EXPECT_EQ(bridge->currentBoundary(), 1);
    EXPECT_EQ(panel->getBoundaryList()->GetSelection(), 1);
    EXPECT_EQ(getParameterWString("name", panel->getBoundary()), L"B1");

    selectBoundary(0);
    click(panel->getCloneBoundaryButton());
    // The copy goes to the end and not beside its original, keeps the name B0 and becomes the
    // selected one.
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"B0", L"B1", L"B0"}));
    EXPECT_EQ(bridge->currentBoundary(), 2);
    EXPECT_EQ(panel->getBoundaryList()->GetSelection(), 2);
}

TEST_F(BoundaryBridgeTest, RemovingABoundaryFixesCouplesIncreasedResistanceAndBases)
{
    make(5);
    // Two couples name boundary 1, which is about to go. The third, the main one, does not, but
    // its indexes have to shift.
    setCoupling({{0, 1}, {1, 2}, {3, 4}}, 2);
    setIncreased(1, 3);
    // Boundary 1 has 0.25 of its own and boundary 2, based on it, has 0.5. The differing values
    // show below which one survives. Boundary 4 is based on 3, which stays but moves.
    setDewBase(1, -1, 0.25);
    setDewBase(2, 1, 0.5);
    setDewBase(4, 3, 0.5);
    selectBoundary(1);
    click(panel->getRemoveBoundaryButton());

    // The whole list is compared, so the order counts as well: couples, increased resistance, then
    // the pages based on the removed boundary. The names are those from before the removal.
    EXPECT_EQ(answers.messages,
              (std::vector<std::string>{
                  "Warning: Selected boundary is used by boundary couple \"B0 / B1\". This "
                  "couple will be removed.",
                  "Warning: Selected boundary is used by boundary couple \"B1 / B2\". This "
                  "couple will be removed.",
                  "Warning: Removed boundary was used by increased resistance algorithm. This "
                  "will be disabled.",
                  "Warning: Removed boundary was used by \"B2\" as a base for \"dew\". Now it has "
                  "dedicated parameters."}));
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"B0", L"B2", L"B3", L"B4"}));
    const parameter_map_t coupling = manager().getBoundaryCoupling();
    // Indexes above the removed 1 drop by one, so (3, 4) becomes (2, 3). With two couples gone
    // before it, the main index 2 becomes 0.
    EXPECT_EQ(couplePairs(coupling), (Pairs{{2, 3}}));
    EXPECT_EQ(mainCouple(coupling), 0);
    EXPECT_EQ(panel->getCouplesList()->GetString(0), "B3 / B4");

    const parameter_map_t settings = manager().getIncreasedResistance();
    EXPECT_FALSE(ky::boolParameter("active", settings));
    // Starting from 0 shows that the -1 really comes from the stored map and not from a failed
    // read.
    int t = 0, n = 0;
    getParameterInt("boundary_to_increase", settings, t);
    getParameterInt("increased_boundary", settings, n);
    EXPECT_EQ(t, -1);
    EXPECT_EQ(n, -1);

    // The former boundary 2 holds the values it took from the removed one, as its own; a dew
    // page keeps its own surface resistance, as a run reads it.
    const parameter_map_t dew = dewOf(1);
    EXPECT_EQ(getParameterString("base", dew), "none");
    int base = 0;
    getParameterInt("base_boundary_id", dew, base);
    EXPECT_EQ(base, -1);
    double h = 0;
    ky::getDoubleParameter("surface_resistance", dew, h);
    EXPECT_DOUBLE_EQ(h, 0.5);
    // Former boundary 4 is now 3, and its base 3 has become 2. Its link is kept, as its base still
    // exists.
    getParameterInt("base_boundary_id", dewOf(3), base);
    EXPECT_EQ(base, 2);
}

TEST_F(BoundaryBridgeTest, MovingABoundaryUpSwapsEveryReferenceAtOnce)
{
    make(4);
    // Boundaries 1 and 2 appear together in one couple and in the resistance settings. Replacing 2
    // by 1 and then 1 by 2 would turn (1, 2) into (2, 2), so both indexes have to be swapped in
    // one pass.
    setCoupling({{1, 2}, {0, 2}}, 1);
    setIncreased(1, 2);
    setDewBase(3, 1, 0.5);
    setDewBase(0, 2, 0.5);
    selectBoundary(2);
    click(panel->getMoveUpButton());

    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"B0", L"B2", L"B1", L"B3"}));
    EXPECT_EQ(bridge->currentBoundary(), 1);
    EXPECT_EQ(panel->getBoundaryList()->GetSelection(), 1);
    // (1, 2) becomes (2, 1) and (0, 2) becomes (0, 1): the couples still name the same boundaries
    // under their new indexes.
    EXPECT_EQ(couplePairs(manager().getBoundaryCoupling()), (Pairs{{2, 1}, {0, 1}}));
    const parameter_map_t settings = manager().getIncreasedResistance();
    int t = 0, n = 0, base3 = 0, base0 = 0;
    getParameterInt("boundary_to_increase", settings, t);
    getParameterInt("increased_boundary", settings, n);
    getParameterInt("base_boundary_id", dewOf(3), base3);
    getParameterInt("base_boundary_id", dewOf(0), base0);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(base3, 2);
    EXPECT_EQ(base0, 1);
    // The couple stored as (0, 1) now reads B0 / B2, because index 1 holds B2 after the move.
    EXPECT_EQ(panel->getCouplesList()->GetString(1), "B0 / B2");

    // The first boundary cannot go further up.
    selectBoundary(0);
    // Unlike an edit without a selection, this is no error: nothing changes and no message
    // appears.
    click(panel->getMoveUpButton());
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"B0", L"B2", L"B1", L"B3"}));
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(BoundaryBridgeTest, CouplesAreAddedEditedAndRefused)
{
    make(3);
    setCoupling({{0, 1}}, -1);
    struct Case
    {
        int internal, external;
        const char* refusal; // null: accepted
        Pairs after;
    };
    // The cases build on one another, and `after` is the full list once the case has run. (1, 0)
    // is accepted beside (0, 1), so the two directions count as different couples. A refused case
    // leaves the list as the one before it.
    const Case cases[] = {
        {1, 0, nullptr, {{0, 1}, {1, 0}}},
        {0, 1, "This couple has already been added. Operation aborted.", {{0, 1}, {1, 0}}},
        {2,
         2,
         "Internal boundary must be different from external one. Operation aborted.",
         {{0, 1}, {1, 0}}},
        {-1, 2, "Invalid selection. Operation aborted.", {{0, 1}, {1, 0}}},
        {2, 0, nullptr, {{0, 1}, {1, 0}, {2, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.internal << "/" << c.external);
        answers.messages.clear();
        answers.titles.clear();
        answers.form = chooseCouple(c.internal, c.external);
        click(panel->getAddCoupleButton());
        // The form opens for the refused cases too: the pair is checked after it has been chosen.
        EXPECT_EQ(answers.titles, std::vector<std::string>{"Boundary coupling"});
        EXPECT_EQ(couplePairs(manager().getBoundaryCoupling()), c.after);
        if (c.refusal)
            EXPECT_EQ(answers.messages,
                      std::vector<std::string>{std::string("Error: ") + c.refusal});
        else
            EXPECT_TRUE(answers.messages.empty());
    }
    EXPECT_EQ(panel->getCouplesList()->GetCount(), 3u);
    EXPECT_EQ(panel->getCouplesList()->GetString(2), "B2 / B0");

    // Editing couple 1 into the pair it already is, then into a new one; Cancel keeps it.
    panel->getCouplesList()->SetSelection(1);
    answers.form = chooseCouple(1, 0);
    click(panel->getEditCoupleButton());
    // The list is refilled after an edit, so each edit starts from a fresh selection.
    panel->getCouplesList()->SetSelection(1);
    answers.form = chooseCouple(1, 2);
    click(panel->getEditCoupleButton());
    panel->getCouplesList()->SetSelection(1);
    // An empty answer makes the hook return Cancel, so the couple must keep the (1, 2) it has just
    // been given.
    answers.form = nullptr;
    click(panel->getEditCoupleButton());
    EXPECT_EQ(couplePairs(manager().getBoundaryCoupling()), (Pairs{{0, 1}, {1, 2}, {2, 0}}));

    // The main couple follows the choice; removing it loses it with a warning.
    panel->getMainCoupleChoice()->SetSelection(1);
    // Setting the choice from code sends no event, so the one a user would cause is sent here. Row
    // 1 of the choice stands for couple 1.
    wxCommandEvent choice(wxEVT_CHOICE, panel->getMainCoupleChoice()->GetId());
    choice.SetEventObject(panel->getMainCoupleChoice());
    panel->getMainCoupleChoice()->GetEventHandler()->ProcessEvent(choice);
    EXPECT_EQ(mainCouple(manager().getBoundaryCoupling()), 1);
    answers.messages.clear();
    panel->getCouplesList()->SetSelection(1);
    click(panel->getRemoveCoupleButton());
    EXPECT_EQ(couplePairs(manager().getBoundaryCoupling()), (Pairs{{0, 1}, {2, 0}}));
    // The main couple is not passed on to a neighbour. When the main one itself is removed the
    // index becomes -1, whereas a removal before it only shifts it.
    EXPECT_EQ(mainCouple(manager().getBoundaryCoupling()), -1);
    EXPECT_EQ(answers.messages,
              std::vector<std::string>{"Warning: Main internal/external couple has been removed."});
}

TEST_F(BoundaryBridgeTest, AGroupGoesToExactlyTheChosenBoundaries)
{
    make(6);
    // The groups from before are kept, as the boundaries that are not picked must keep theirs,
    // whatever they were.
    std::vector<std::wstring> before;
    for (int i = 0; i < 6; ++i)
        before.push_back(getParameterWString("group", manager().getBoundary(i)));
    answers.groupPick = {3, 5};
    answers.groupName = "G";
    click(panel->getEditGroupsButton());
    EXPECT_EQ(answers.titles, std::vector<std::string>{"Boundary Group"});
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(getParameterWString("group", manager().getBoundary(i)),
                  i == 3 || i == 5 ? L"G" : before[static_cast<std::size_t>(i)])
            << i;
    // Creating a group switches the grouping to "group", so that the new group takes effect.
    EXPECT_EQ(getParameterString("group_by", manager().getBoundaryGrouping()), "group");

    // Cancel changes nothing, not even the grouping mode.
    parameter_map_t grouping = manager().getBoundaryGrouping();
    // Set to a value the dialog would overwrite, so that a change after Cancel becomes visible.
    grouping["group_by"] = std::string("none");
    manager().setBoundaryGrouping(grouping);
    answers.groupOK = false;
    click(panel->getEditGroupsButton());
    EXPECT_EQ(getParameterString("group_by", manager().getBoundaryGrouping()), "none");
}

TEST_F(BoundaryBridgeTest, TheGroupDialogReturnsTheChosenIndicesAndTheNameAsTyped)
{
    const std::vector<std::wstring> names = {L"A", L"B", L"C", L"D", L"E"};
    // Used directly and never shown: the selection and the name are set in its controls, and the
    // sent OK click makes the dialog take them over.
    BoundaryGroupGenerationDlg dialog(frame.get(), names);
    EXPECT_EQ(dialog.GetTitle(), "Boundary Group");
    ASSERT_EQ(dialog.getList()->GetCount(), 5u);
    EXPECT_TRUE(dialog.getSelected().empty());
    dialog.getList()->SetSelection(0);
    dialog.getList()->SetSelection(4);
    dialog.getNameField()->SetValue("  North  ");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog.getOKButton());
    dialog.getOKButton()->GetEventHandler()->ProcessEvent(ok);
    EXPECT_EQ(dialog.getSelected(), (std::vector<int>{0, 4}));
    // The spaces around the name are kept. The dialog does not trim it.
    EXPECT_EQ(dialog.getGroupName(), L"  North  ");

    bool warned = false;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
        {
            wxString label = text->GetLabel(); // wrapped at 250 pixels
            // Wrapping puts line breaks into the label, so they are turned back into spaces before
            // the comparison.
            label.Replace("\n", " ");
            warned |= label == "WARNING: creating groups will set grouping mode to \"group\"";
        }
    EXPECT_TRUE(warned);
    EXPECT_TRUE(widgets_test::saveScreenshot(&dialog, "BoundaryGroupDialog.png"));
}

TEST_F(BoundaryBridgeTest, EditsGoToTheBoundaryThePanelShows)
{
    make(3);
    setCoupling({{2, 0}}, 0);
    selectBoundary(2);
    // The list moved on without the panel's map following (no event).
    panel->getBoundaryList()->SetSelection(0);
    const int before = bridge->getRebuildCount();
    // Changes the panel's own map in place, as its controls would, and leaves it to the call below
    // to store it.
    panel->getBoundary()["name"] = std::wstring(L"Outside");
    bridge->onBoundaryEdited();
    // The map still has id 2, and that decides where the edit goes. Going by the list's selection
    // would have renamed boundary 0.
    EXPECT_EQ(nameOf(2), L"Outside");
    EXPECT_EQ(nameOf(0), L"B0");
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"B0", L"B1", L"Outside"}));
    // The couple's text is made of boundary names, so a new name has to reach that list as well.
    EXPECT_EQ(panel->getCouplesList()->GetString(0), "Outside / B0");
    EXPECT_EQ(bridge->getRebuildCount(), before + 1);

    // A colour change rebuilds the solvers but leaves the list as it is.
    panel->getBoundary()["color"] = ky::math::vec4<float>(1, 0, 0, 1);
    bridge->onBoundaryEdited();
    EXPECT_EQ(bridge->getRebuildCount(), before + 2);

    // A map naming no boundary of the list is ignored.
    for (int id : {-1, 3})
    {
        panel->getBoundary()["id"] = id;
        panel->getBoundary()["name"] = std::wstring(L"Lost");
        bridge->onBoundaryEdited();
    }
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"B0", L"B1", L"Outside"}));
    // An ignored edit must not cost a rebuild either.
    EXPECT_EQ(bridge->getRebuildCount(), before + 2);
}

TEST_F(BoundaryBridgeTest, ATypeChosenInThePanelReachesTheBoundary)
{
    make(2);
    // Both start with the same known type, so the checks can tell that the first changed and the
    // second did not.
    for (int i = 0; i < 2; ++i)
    {
        parameter_map_t map = manager().getBoundary(i);
        map["type"] = std::string("environment_air");
        manager().setBoundary(i, map);
    }
    selectBoundary(0);
    // The keys stand in the order of the choice's rows, so the place of a key is the row to
    // select.
    const auto& keys = panel->getTypeKeys();
    const auto fixed = std::find(keys.begin(), keys.end(), "fixed_temperature");
    ASSERT_NE(fixed, keys.end());
    int changes = 0;
    bridge->setChangeCallback([&changes] { ++changes; });
    const int before = bridge->getRebuildCount();

    // The user picks "Boundary temperature" and nothing else.
    wxChoice* type = panel->getTypeChoice();
    type->SetSelection(static_cast<int>(fixed - keys.begin()));
    wxCommandEvent chosen(wxEVT_CHOICE, type->GetId());
    chosen.SetEventObject(type);
    chosen.SetInt(type->GetSelection());
    type->GetEventHandler()->ProcessEvent(chosen);

    EXPECT_EQ(getParameterString("type", manager().getBoundary(0)), "fixed_temperature");
    EXPECT_EQ(getParameterString("type", manager().getBoundary(1)), "environment_air");
    // Exactly one call: an edit that reported itself twice would be caught here.
    EXPECT_EQ(changes, 1) << "the project learns of the edit";
    EXPECT_EQ(bridge->getRebuildCount(), before + 1);
    // Another boundary and back: the panel shows the type the boundary now has.
    selectBoundary(1);
    selectBoundary(0);
    EXPECT_EQ(getParameterString("type", panel->getBoundary()), "fixed_temperature");
    EXPECT_EQ(type->GetSelection(), static_cast<int>(fixed - keys.begin()));
}

TEST_F(BoundaryBridgeTest, SolversAreRebuiltOnlyWhenUsedBoundariesOrContactsChange)
{
    make(3);
    // On failure the info text is printed, as it is where the bridge reports a solver's error.
    ASSERT_EQ(bridge->getSolvers().size(), 3u) << panel->getInfoTextCtrl()->GetValue();
    const int start = bridge->getRebuildCount();
    // The bottom of the left square: boundary 0 is used for the first time.
    ASSERT_TRUE(manager().assignBoundaryAt(boundary_test::vec2(0.5, 0), 1e-3, 0, true));
    EXPECT_EQ(bridge->getRebuildCount(), start + 1);
    // Its left side meets it with the same boundary: nothing new is used or touches.
    ASSERT_TRUE(manager().assignBoundaryAt(boundary_test::vec2(0, 0.5), 1e-3, 0, true));
    EXPECT_EQ(bridge->getRebuildCount(), start + 1);
    // Boundary 1 beside it: used for the first time and touching boundary 0.
    ASSERT_TRUE(manager().assignBoundaryAt(boundary_test::vec2(1.5, 0), 1e-3, 1, true));
    EXPECT_EQ(bridge->getRebuildCount(), start + 2);
    // Undo takes boundary 1 away again.
    bridge->undo();
    EXPECT_EQ(bridge->getRebuildCount(), start + 3);
}

TEST_F(BoundaryBridgeTest, ASolverErrorClearsTheDetectedDisplayAndKeepsTheEdit)
{
    make(2);
    ASSERT_EQ(bridge->getSolvers().size(), 3u);
    // What an earlier rebuild detected is shown...
    panel->setDetectedCouples({{0, 1}}, {L"B0", L"B1"});
    panel->setDetectedGroups({{0}, {1}}, {L"1", L"2"}, {L"B0", L"B1"});
    // ...until a couple naming a boundary that does not exist cannot be resolved.
    setCoupling({{0, 7}}, -1);
    bridge->rebuildSolvers();
    EXPECT_TRUE(bridge->getSolvers().empty());
    EXPECT_FALSE(panel->getInfoTextCtrl()->GetValue().empty());
    EXPECT_EQ(panel->getDetectedCouplesGrid()->GetNumberRows(), 0);
    EXPECT_EQ(panel->getDetectedGroupsGrid()->GetNumberRows(), 0);
    // The failed rebuild affects the display and the solvers, not the data: the user's couple
    // stays, to be corrected.
    EXPECT_EQ(couplePairs(manager().getBoundaryCoupling()), (Pairs{{0, 7}}));
    setCoupling({{0, 1}}, -1);
    // A valid couple must bring back the solvers and also clear the old error text.
    bridge->rebuildSolvers();
    EXPECT_EQ(bridge->getSolvers().size(), 3u);
    EXPECT_TRUE(panel->getInfoTextCtrl()->GetValue().empty())
        << panel->getInfoTextCtrl()->GetValue();
}

TEST_F(BoundaryBridgeTest, ToolsPickAndClear)
{
    make(2);
    // No selection: the assign tools refuse and their buttons are reset.
    panel->getBoundaryList()->SetSelection(wxNOT_FOUND);
    for (wxWindow* button :
         std::vector<wxWindow*>{panel->getAssignLineButton(), panel->getAssignStripButton()})
    {
        answers.messages.clear();
        click(button);
        EXPECT_EQ(answers.messages,
                  std::vector<std::string>{"Error: Please select a boundary from the list."});
        EXPECT_TRUE(button->IsEnabled());
        // A refused tool must leave the manager idle with its button still usable.
        EXPECT_EQ(manager().getMode(), Manager::Idle);
    }
    selectBoundary(1);
    // The tools replace one another directly: choosing the next needs no return to idle.
    click(panel->getAssignStripButton());
    EXPECT_EQ(manager().getMode(), Manager::AssignStrip);
    click(panel->getAssignLineButton());
    EXPECT_EQ(manager().getMode(), Manager::AssignSegment);
    click(panel->getGetBoundaryButton());
    EXPECT_EQ(manager().getMode(), Manager::Pick);

    // A pick selects the boundary once the posted selection arrives.
    manager().pickCallback(0);
    // The pick posts the selection instead of making it at once, so the pending events have to run
    // before the checks.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(bridge->currentBoundary(), 0);
    EXPECT_EQ(getParameterWString("name", panel->getBoundary()), L"B0");

    // A click on the entry that is already selected shows it again. A click is a selection
    // followed by the button's release.
    const auto release = [this]
    {
        wxMouseEvent event(wxEVT_LEFT_UP);
        event.SetEventObject(panel->getBoundaryList());
        panel->getBoundaryList()->GetEventHandler()->ProcessEvent(event);
    };
    selectBoundary(0);
    release();
    // Changed in the panel's map alone and never stored, so the release must replace it with the
    // name the manager holds.
    panel->getBoundary()["name"] = std::wstring(L"unsaved");
    release();
    EXPECT_EQ(getParameterWString("name", panel->getBoundary()), L"B0");

    ASSERT_TRUE(manager().assignBoundaryAt(boundary_test::vec2(0.5, 0), 1e-3, 1, true));
    // Counts the arches that carry a boundary. -1 marks an arch without one, and null entries are
    // passed over.
    const auto assigned = [this]
    {
        int n = 0;
        for (auto* arch : manager().graph->arches)
            n += arch && arch->boundaryID != -1;
        return n;
    };
    ASSERT_EQ(assigned(), 1);
    // Answering No must keep the assignment. The same click answered with Yes then removes it.
    answers.yes = false;
    click(panel->getClearAllButton());
    EXPECT_EQ(assigned(), 1);
    answers.yes = true;
    click(panel->getClearAllButton());
    EXPECT_EQ(assigned(), 0);
    EXPECT_EQ(answers.messages.back(),
              "Warning: Do you really want to clear every assigned boundary?");
}

TEST_F(BoundaryBridgeTest, Screenshot)
{
    make(4);
    setCoupling({{0, 1}, {2, 3}}, 1);
    selectBoundary(2);
    // Sized to what the panel asks for, so the picture shows it without cutting anything off.
    frame.get()->SetClientSize(panel->GetBestSize());
    frame.get()->Layout();
    EXPECT_TRUE(widgets_test::saveScreenshot(frame.get(), "BoundaryBridge.png"));
}

TEST_F(BoundaryBridgeTest, UsedBoundariesAreShownInAWideForm)
{
    make(2);
    wxSize shown;
    answers.form = nullptr;
    std::string title;
    struct Scrolled : wxModalDialogHook
    {
        // Registered after the fixture's hook and therefore asked first. As it returns an answer
        // of its own, the other hook does not see this dialog.
        Scrolled(std::string& t, wxSize& s) : title(t), size(s) { Register(); }
        ~Scrolled() override { Unregister(); }
        int Enter(wxDialog* dialog) override
        {
            title = dialog->GetTitle().utf8_string();
            size = dialog->GetSize();
            // Every column can be seen: the form lies whole within the dialog.
            auto* form = dynamic_cast<ZavokParamsScrolledDlg*>(dialog);
            EXPECT_TRUE(form);
            if (form)
            {
                // The dialog never gets shown, so its layout has to be made by hand before sizes
                // and positions mean anything.
                dialog->Layout();
                wxScrolledWindow* scrolled = form->getScrolledWindow();
                const wxRect area = scrolled->GetRect();
                EXPECT_LE(area.GetRight(), dialog->GetClientSize().x);
                // The form's widest window, whose right edge must be reachable.
                int right = 0;
                // Walks the windows in the form and keeps the largest right edge. Hidden ones are
                // left out together with their children, since they take up no visible room.
                std::function<void(wxWindow*)> widest = [&](wxWindow* w)
                {
                    if (!w->IsShown())
                        return;
                    // The left edge, converted to the scrolled window's coordinates, plus the
                    // width. A window at 700 that is 150 wide reaches 850.
                    right = std::max(right, scrolled->ScreenToClient(w->GetScreenPosition()).x +
                                                w->GetSize().x);
                    for (wxWindow* child : w->GetChildren())
                        widest(child);
                };
                for (wxWindow* child : scrolled->GetChildren())
                    widest(child);
                // A screen wide enough shows the whole table at the first size: GTK's
                // overlay scroll bars show nothing until the pointer moves over them.
                EXPECT_LE(right, scrolled->GetClientSize().x);
            }
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
        // References to the test's locals, filled while showUsedBoundaries() runs and read after
        // it returns.
        std::string& title;
        wxSize& size;
    } hook(title, shown);
    bridge->showUsedBoundaries();
    EXPECT_EQ(title, "Used Boundaries");
    EXPECT_GE(shown.x, 900);
    EXPECT_GE(shown.y, 400);
}

TEST_F(BoundaryBridgeTest, DetectedGroupsWithoutNamesAreNumbered)
{
    make(3);
    for (int i = 0; i < 2; ++i)
    {
        parameter_map_t map = manager().getBoundary(i);
        // An empty group name leaves nothing to show as a title, so the grid has to number the
        // groups.
        map["group"] = std::wstring();
        manager().setBoundary(i, map);
    }
    // Without grouping every used boundary is a group of its own.
    parameter_map_t grouping = manager().getBoundaryGrouping();
    grouping["group_by"] = std::string("none");
    // Goes through the bridge as an edit in the panel would, so the solvers see the new grouping.
    bridge->onGroupingEdited(grouping);
    ASSERT_TRUE(manager().assignBoundaryAt(boundary_test::vec2(0.5, 0), 1e-3, 0, true));
    ASSERT_TRUE(manager().assignBoundaryAt(boundary_test::vec2(1.5, 0), 1e-3, 1, true));
    ASSERT_EQ(bridge->getSolvers().size(), 3u);
    wxGrid* grid = panel->getDetectedGroupsGrid();
    // Three boundaries exist, but B2 is assigned nowhere and gets no row.
    ASSERT_EQ(grid->GetNumberRows(), 2);
    // The first column holds the number, counted from 1, and the second the names of the group's
    // boundaries.
    EXPECT_EQ(grid->GetCellValue(0, 0), "1");
    EXPECT_EQ(grid->GetCellValue(0, 1), "B0");
    EXPECT_EQ(grid->GetCellValue(1, 0), "2");
    EXPECT_EQ(grid->GetCellValue(1, 1), "B1");
}
