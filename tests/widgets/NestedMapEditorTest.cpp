// The nested parameter-map editor: its two normalisation rules, the write-back of an
// in-place edit, and the pop-up's Cancel, refresh and placement.

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include "widgets/NumericDescriptorGUI.h"
#include "widgets/ParameterMapDescriptorGUI.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokParamsPanel.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <functional>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;
using widgets_test::runPendingEvents;
using widgets_test::typeAndCommit;

namespace
{

// Sets the normalisation rule for one test and restores the start-up one.
class ScopedStrictness
{
public:
    // The old value is saved in the initialiser, before the body overwrites the global. Guards
    // that overlap unwind in reverse order, so each one puts back what it found.
    explicit ScopedStrictness(bool strict) : previous(strictNestedNormalization)
    {
        strictNestedNormalization = strict;
    }
    ~ScopedStrictness() { strictNestedNormalization = previous; }

private:
    bool previous;
};

// Builds a map of a float "a" with default 0.5 and an int "b" with default 7, the numbers the
// tests expect for absent entries. An empty style also leaves out the name, which gives the
// unnamed case of the normalisation test.
ParamDescriptor mapDescriptor(const std::string& style)
{
    ParamDescriptor d = makeDescriptor("m", "parameter_map", L"Inner", boost::any());
    d["parameter_map"] = ParameterVector{makeDescriptor("a", "float", L"A", 0.5f),
                                         makeDescriptor("b", "int", L"B", 7)};
    if (!style.empty())
    {
        // In a form, a named map is one the panel need not rebuild for each value.
        d["parameter_map_style"] = style;
        d["__descriptor_name__"] = std::string("inner");
    }
    return d;
}

// Takes the map by value and returns the changed copy. The name must equal the one in
// mapDescriptor, so that the stored values belong to the described map.
parameter_map_t inner(parameter_map_t values)
{
    values["__descriptor_name__"] = std::string("inner");
    return values;
}

parameter_map_t nestedValues(const parameter_map_t& outer)
{
    return boost::any_cast<parameter_map_t>(outer.at("m"));
}

TEST(NestedMapNormalisation, LenientKeepsUnknownKeysStrictDropsThem)
{
    const ParamDescriptor d = mapDescriptor("popup");
    // Each entry tests one rule: "a" is valid, "b" is absent, "x" is unknown to the descriptor,
    // and the stored name differs from the descriptor's "inner".
    const parameter_map_t stored{
        {"a", 1.0f}, {"x", std::string("extra")}, {"__descriptor_name__", std::string("other")}};
    ParameterMapDescriptorGUI editor(d, ParamDescriptorGUI::change_callback_t(), nullptr, -1,
                                     std::wstring());
    {
        // Lenient: "a" stays 1.0, "b" is filled in with 7 and "x" survives. The stored name is
        // still replaced by the descriptor's own.
        ScopedStrictness rule(false);
        boost::any v = stored;
        editor.normalizeValue(v);
        const parameter_map_t m = boost::any_cast<parameter_map_t>(v);
        EXPECT_EQ(boost::any_cast<float>(m.at("a")), 1.0f);
        EXPECT_EQ(boost::any_cast<int>(m.at("b")), 7);
        EXPECT_EQ(boost::any_cast<std::string>(m.at("x")), "extra");
        EXPECT_EQ(getParameterString("__descriptor_name__", m), "inner");
    }
    {
        ScopedStrictness rule(true);
        boost::any v = stored;
        editor.normalizeValue(v);
        const parameter_map_t m = boost::any_cast<parameter_map_t>(v);
        // The three entries are "a", "b" and the name, so the count proves that "x" is gone.
        EXPECT_EQ(m.size(), 3u);
        EXPECT_EQ(boost::any_cast<float>(m.at("a")), 1.0f);
        EXPECT_EQ(boost::any_cast<int>(m.at("b")), 7);
        EXPECT_EQ(getParameterString("__descriptor_name__", m), "inner");
        // A float stored as text takes the float's default.
        v = parameter_map_t{{"a", std::string("1.0")}};
        // The text "1.0" is not parsed into a number. The wrong type alone makes the entry fall
        // back to 0.5.
        editor.normalizeValue(v);
        EXPECT_EQ(boost::any_cast<float>(boost::any_cast<parameter_map_t>(v).at("a")), 0.5f);
    }
    // Without its own name the strict rule drops a stored one; the lenient rule keeps it.
    ParameterMapDescriptorGUI unnamed(mapDescriptor(""), ParamDescriptorGUI::change_callback_t(),
                                      nullptr, -1, std::wstring());
    // An unnamed descriptor has nothing to replace the stored name with, so the name is treated
    // like any other unknown key and the two rules differ on it.
    for (bool strict : {false, true})
    {
        ScopedStrictness rule(strict);
        boost::any v = stored;
        unnamed.normalizeValue(v);
        EXPECT_EQ(boost::any_cast<parameter_map_t>(v).count("__descriptor_name__"),
                  strict ? 0u : 1u);
    }
    // Anything but a map becomes the default map, completed.
    boost::any v = 3;
    // An int cannot be read as a map, so the result is built from defaults: "a" and "b" make two
    // entries, and there is no name because this descriptor has none.
    unnamed.normalizeValue(v);
    EXPECT_EQ(boost::any_cast<parameter_map_t>(v).size(), 2u);
}

class NestedFixture : public testing::Test
{
protected:
    ZavokParamsPanel* makePanel(const ParamDescriptor& d, const parameter_map_t& values)
    {
        panel = new ZavokParamsPanel(host.get());
        panel->setChangeCallback([this] { ++changes; });
        panel->setParameters({d}, values);
        return panel;
    }
    // Looks the editor up on each call instead of keeping a pointer, so it does not go stale when
    // the panel rebuilds its editors. The reference cast throws if the editor is of another kind.
    ParameterMapDescriptorGUI& mapEditor()
    {
        return dynamic_cast<ParameterMapDescriptorGUI&>(*panel->getEditors().at("m"));
    }

    // Holds the lenient rule for the whole of each test. As the first member it is set before the
    // windows exist and restored after the host is gone, so none of them lives under another rule.
    ScopedStrictness rule{false};
    widgets_test::HostFrame host;
    ZavokParamsPanel* panel = nullptr;
    int changes = 0;
};

TEST_F(NestedFixture, InPlaceEditWritesTheWholeNestedMapOnce)
{
    // Only "a" is stored. The written map must still contain "b" with 7, which shows that the
    // whole completed map is written and not just the edited field.
    makePanel(mapDescriptor("in_place"), {{"m", inner({{"a", 2.0f}})}});
    ZavokParamsPanel* nested = mapEditor().getNestedPanel();
    ASSERT_NE(nested, nullptr);
    auto& a = dynamic_cast<FloatDescriptorGUI&>(*nested->getEditors().at("a"));
    EXPECT_EQ(a.getTextCtrl()->GetValue(), "2.00");
    std::vector<std::string> binds;
    panel->setChangeCallback([&] { ++changes; });
    typeAndCommit(a, "3.25");
    // One commit in the nested panel must reach the outer callback once, not once for each level
    // it passes through.
    EXPECT_EQ(changes, 1);
    const parameter_map_t m = nestedValues(panel->getValues());
    EXPECT_EQ(boost::any_cast<float>(m.at("a")), 3.25f);
    EXPECT_EQ(boost::any_cast<int>(m.at("b")), 7);
}

TEST_F(NestedFixture, TabbedPanelLabelNamesTheType)
{
    ParamDescriptor d = mapDescriptor("tabbed");
    d["type_name"] = std::wstring(L"Kind");
    makePanel(d, parameter_map_t());
    ASSERT_NE(mapEditor().getNestedPanel(), nullptr);
    // The label joins the map's own label and its "type_name" with a dash. Empty values are
    // enough, as neither part comes from them.
    EXPECT_EQ(mapEditor().getNestedPanel()->GetLabel(), "Inner - Kind");
}

// Runs `body` on each modal dialog and answers with its result.
class DialogHook : public wxModalDialogHook
{
public:
    // Registering makes wx call Enter() at the start of every ShowModal. A result other than
    // wxID_NONE becomes the dialog's answer at once, without a modal loop, so the tests need no
    // user. The destructor has to unregister, or wx would go on calling a dead object.
    explicit DialogHook(std::function<int(wxDialog*)> body_) : body(std::move(body_))
    {
        Register();
    }
    ~DialogHook() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        // Counted before the body runs. Tests check the count because expectations inside a body
        // that was never called would go unnoticed.
        ++count;
        return body(dialog);
    }
    void Exit(wxDialog*) override {}
    int count = 0;

private:
    std::function<int(wxDialog*)> body;
};

// Finds a float field in the form of a dialog that a hook received. Both reference casts throw on
// a mismatch, so an unexpected dialog or field fails the test instead of giving a null pointer.
FloatDescriptorGUI& dialogField(wxDialog* dialog, const char* bind)
{
    ZavokParamsPanel* form = dynamic_cast<ZavokParamsWindow&>(*dialog).getParamsPanel();
    return dynamic_cast<FloatDescriptorGUI&>(*form->getEditors().at(bind));
}

TEST_F(NestedFixture, PopupCancelKeepsTheValueAndTheNextEditShowsIt)
{
    host.get()->Show();
    makePanel(mapDescriptor("popup"), {{"m", inner({{"a", 2.0f}})}});
    wxWindow* button = mapEditor().getEditButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetLabel(), "Edit");

    std::vector<wxString> shown;
    DialogHook hook(
        [&](wxDialog* dialog)
        {
            FloatDescriptorGUI& a = dialogField(dialog, "a");
            // Records the text before typing, so the list shows what each opening started with.
            // Typing 9 and cancelling must leave "2.00" for the second opening, in the dialog as
            // well as in the stored value.
            shown.push_back(a.getTextCtrl()->GetValue());
            typeAndCommit(a, "9");
            // The dialog stays inside the display, its left edge at the button's right edge.
            const wxRect r = dialog->GetRect();
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.GetBottom(), wxGetDisplaySize().y);
            // The button's screen position plus its width is its right edge. Both sides are in
            // screen coordinates, so they can be compared directly.
            EXPECT_EQ(r.x, button->GetScreenPosition().x + button->GetSize().x);
            return wxID_CANCEL;
        });
    widgets_test::sendCommand(button, wxEVT_BUTTON);
    widgets_test::sendCommand(button, wxEVT_BUTTON);
    EXPECT_EQ(hook.count, 2);
    EXPECT_EQ(shown, (std::vector<wxString>{"2.00", "2.00"}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(boost::any_cast<float>(nestedValues(panel->getValues()).at("a")), 2.0f);

    // A value set from outside shows at the next "Edit"; OK writes the dialog's values back.
    panel->updateValues({{"m", inner({{"a", 4.0f}})}});
    // The first hook is still registered here. wx asks the latest hook first and stops at a real
    // answer, so this one replies with OK and the Cancel hook is not called.
    DialogHook ok(
        [&](wxDialog* dialog)
        {
            FloatDescriptorGUI& a = dialogField(dialog, "a");
            shown.push_back(a.getTextCtrl()->GetValue());
            typeAndCommit(a, "5");
            return wxID_OK;
        });
    widgets_test::sendCommand(button, wxEVT_BUTTON);
    EXPECT_EQ(shown.back(), "4.00");
    // The single change comes from OK. Setting the value from outside just before must not be
    // reported as an edit.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(boost::any_cast<float>(nestedValues(panel->getValues()).at("a")), 5.0f);
}

TEST_F(NestedFixture, PopupNearTheDisplayBottomStaysOnIt)
{
    // Puts the frame's top 120 pixels above the display's lower edge. A dialog taller than the
    // remaining space would run off the screen if it simply opened level with the button, so it
    // has to be moved up.
    host.get()->Move(0, wxGetDisplaySize().y - 120);
    host.get()->Show();
    makePanel(mapDescriptor("popup"), parameter_map_t());
    wxWindow* button = mapEditor().getEditButton();
    DialogHook hook(
        [&](wxDialog* dialog)
        {
            const wxRect r = dialog->GetRect();
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.y + r.height, wxGetDisplaySize().y);
            return wxID_CANCEL;
        });
    widgets_test::sendCommand(button, wxEVT_BUTTON);
    // Without this the test would pass even if no dialog had opened, since the position checks are
    // inside the hook's body.
    EXPECT_EQ(hook.count, 1);
}

TEST_F(NestedFixture, ReadOnlyPopupFollowsEverySetValue)
{
    ParamDescriptor d = mapDescriptor("popup");
    d["read_only"] = true;
    // With this control type the button carries the map's own label, "Inner", instead of "Edit".
    d["control_type"] = std::string("just_button");
    makePanel(d, {{"m", inner({{"a", 1.0f}})}});
    EXPECT_EQ(mapEditor().getEditButton()->GetLabel(), "Inner");
    // Opened directly and without a hook: control comes back while the dialog still exists, so a
    // value can be set with it open.
    ASSERT_NE(mapEditor().openPopup(), nullptr);
    wxDialog* dialog = mapEditor().getPopupDialog();
    // The new value must show in the dialog at once. In the editable pop-up above, an outside
    // value is checked only at the next opening.
    panel->updateValues({{"m", inner({{"a", 6.0f}})}});
    EXPECT_EQ(dialogField(dialog, "a").getTextCtrl()->GetValue(), "6.00");
}

TEST_F(NestedFixture, ForwardToPopupTurnsThePageOfTheOpenPopupOnly)
{
    // An in-place map holding a pop-up map whose form shows two tabbed maps.
    auto tab = [](const std::string& bind, const wchar_t* name)
    {
        // The two tabs have different binds, "s1" and "s2", but share the same fields and name.
        // What counts is that the form gets a notebook with two pages.
        ParamDescriptor d = makeDescriptor(bind, "parameter_map", name, boost::any());
        d["parameter_map"] = ParameterVector{makeDescriptor("a", "float", L"A", 0.5f)};
        d["parameter_map_style"] = std::string("tabbed");
        d["__descriptor_name__"] = std::string("tab");
        return d;
    };
    ParamDescriptor popupMap = makeDescriptor("m", "parameter_map", L"Runs", boost::any());
    popupMap["parameter_map"] = ParameterVector{tab("s1", L"First"), tab("s2", L"Second")};
    popupMap["parameter_map_style"] = std::string("popup");
    popupMap["__descriptor_name__"] = std::string("runs");
    ParamDescriptor outer = makeDescriptor("o", "parameter_map", L"Outer", boost::any());
    outer["parameter_map"] = ParameterVector{popupMap};
    outer["parameter_map_style"] = std::string("in_place");
    outer["__descriptor_name__"] = std::string("outer");

    host.get()->Show();
    makePanel(outer, parameter_map_t());
    panel->forwardToPopup(1); // nothing open: nothing happens
    auto& outerEditor = dynamic_cast<ParameterMapDescriptorGUI&>(*panel->getEditors().at("o"));
    ZavokParamsPanel* nested = outerEditor.getNestedPanel();
    ASSERT_NE(nested, nullptr);
    // The way down is the outer panel, the in-place map "o", its nested panel and then the pop-up
    // map "m". forwardToPopup is called on the outermost panel, so the request has to travel all
    // these levels.
    auto& runs = dynamic_cast<ParameterMapDescriptorGUI&>(*nested->getEditors().at("m"));

    auto pagesOf = [](wxDialog* dialog) {
        return dynamic_cast<ZavokParamsWindow&>(*dialog)
            .getParamsPanel()
            ->getCreator()
            .getNotebook();
    };
    std::vector<int> seen;
    DialogHook hook(
        [&](wxDialog* dialog)
        {
            wxNotebook* pages = pagesOf(dialog);
            // EXPECT with an early return is used because the ASSERT macros need a function
            // returning void, and this lambda returns the dialog's answer.
            EXPECT_NE(pages, nullptr);
            if (!pages)
                return wxID_CANCEL;
            seen.push_back(pages->GetSelection());
            panel->forwardToPopup(1);
            seen.push_back(pages->GetSelection());
            // Page 7 does not exist among two pages, so the selection stays where the previous
            // call put it. The three records are therefore 0, 1, 1.
            panel->forwardToPopup(7); // no such page
            seen.push_back(pages->GetSelection());
            return wxID_CANCEL;
        });
    widgets_test::sendCommand(runs.getEditButton(), wxEVT_BUTTON);
    EXPECT_EQ(hook.count, 1);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1}));

    // Closed again: the kept dialog is left alone.
    ASSERT_NE(runs.getPopupDialog(), nullptr);
    // The editor keeps two different facts: the dialog object outlives its closing, while the open
    // pop-up becomes null. Forwarding goes by the second, so the request for page 0 is ignored and
    // the kept dialog stays on page 1.
    EXPECT_EQ(runs.getOpenPopup(), nullptr);
    panel->forwardToPopup(0);
    EXPECT_EQ(pagesOf(runs.getPopupDialog())->GetSelection(), 1);
}

TEST_F(NestedFixture, TreeModeButtonOpensTheMapAsADeeperLevel)
{
    ControlsStyle base;
    // This style is handed to the panel's constructor, so the test builds its panel by hand
    // instead of through makePanel.
    base.controlType = 1;
    panel = new ZavokParamsPanel(host.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxTAB_TRAVERSAL, 15, 0, 2, 5, 5, "ZavokParamsPanel", base);
    panel->setParameters({mapDescriptor("popup")}, {{"m", inner({{"a", 2.0f}})}});
    // Expected to stay unused. If a dialog did open, the hook would cancel it, so the test would
    // fail on the count instead of waiting for a user.
    DialogHook none([](wxDialog*) { return wxID_CANCEL; });
    widgets_test::sendCommand(mapEditor().getEditButton(), wxEVT_BUTTON);
    runPendingEvents();
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(panel->getPath(), std::vector<std::string>{"m"});
    // The map's field is now found directly in the panel's own editors: the panel shows the deeper
    // level itself, and the path {"m"} records where it is.
    auto& a = dynamic_cast<FloatDescriptorGUI&>(*panel->getEditors().at("a"));
    EXPECT_EQ(a.getTextCtrl()->GetValue(), "2.00");
}

} // namespace
