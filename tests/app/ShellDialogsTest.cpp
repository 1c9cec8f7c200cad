// The shell dialogs as windows, under Xvfb: the suppressible warning (check box, Escape,
// storing on acceptance), the About dialog per distributor brand and its menu item, and the
// two parameter dialogs. Screenshots go beside the test output.

#include "app/ShellDialogs.h"
#include "app/MessageDlg.h"
#include "app/ZavokAboutDlg.h"
#include "widgets/NumericDescriptorGUI.h"
#include "widgets/ZavokParamsPanel.h"

#include <boost/make_shared.hpp>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace shell_dialogs_test
{

/// Lets the toolkit lay out and paint what is shown, without sleeping.
void settleWindows()
{
    // Handling one event can queue others, such as a paint after a layout, so a single pass may
    // not be enough. The argument true makes a nested Yield return quietly instead of raising an
    // assertion.
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
}

/// Shows the window at the screen's corner, lets it draw, and writes its client area.
void saveScreenshot(wxWindow* window, const std::string& name)
{
    // The picture is copied from the screen, so the window has to be visible, on top and painted
    // first. It stays shown afterwards, and callers hide it themselves.
    window->Move(0, 0);
    window->Show();
    window->Raise();
    window->Refresh();
    window->Update();
    settleWindows();
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        // The inner block ends the memory DC before the bitmap is converted, because a bitmap must
        // not be used elsewhere while it is still selected into a DC.
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    bitmap.ConvertToImage().SaveFile(std::string(TERMIVO_TEST_OUTPUT) + "/" + name,
                                     wxBITMAP_TYPE_PNG);
}

/// Answers the next modal dialog with a fixed id without showing it.
class Answer : public wxModalDialogHook
{
public:
    // The hook is registered for the object's whole lifetime, so each ShowModal within its scope
    // gets the same answer. The id must not be wxID_NONE, which tells wxWidgets to show the dialog
    // as usual and would leave the test waiting for input.
    explicit Answer(int id_) : id(id_) { Register(); }
    ~Answer() override { Unregister(); }
    // Lets a test prove that ShowModal really got as far as the hook.
    int shown = 0;

protected:
    int Enter(wxDialog*) override
    {
        ++shown;
        return id;
    }
    void Exit(wxDialog*) override {}

private:
    int id;
};

class ShellDialogs : public termivo_test::WxSuite
{
};

// Holds an empty "warnings" group, so no warning starts silenced. The group itself must exist,
// because warningsOf() dereferences the lookup without a check.
boost::shared_ptr<parameter_map_t> warningSettings()
{
    auto settings = boost::make_shared<parameter_map_t>();
    setParameter("warnings", *settings, parameter_map_t());
    return settings;
}

// The reference points into the map owned by the settings, so it is valid only while they live and
// the group is not replaced.
const parameter_map_t& warningsOf(const boost::shared_ptr<parameter_map_t>& settings)
{
    return *ky::findParameterMap("warnings", static_cast<const parameter_map_t&>(*settings));
}

// SetValue changes the box without sending an event, so the click is built by hand and processed
// at once, which lets the dialog's handler run before this returns. Box and event carry the same
// state, whichever of them the handler reads.
void tick(Termivo::MessageDlg& dialog, bool value)
{
    wxCheckBox* box = dialog.getCheckBox();
    box->SetValue(value);
    wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
    click.SetEventObject(box);
    click.SetInt(value ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
}

TEST_F(ShellDialogs, YesNoWarningEscapeRefusesAndStoresNothing)
{
    auto settings = warningSettings();
    Termivo::MessageDlg dialog(nullptr, "Do you really want to delete selected vertices and lines?",
                               "Warning", settings, "delete_lines", wxYES_NO);
    EXPECT_TRUE(dialog.hasCheckBox());
    EXPECT_FALSE(dialog.isSuppressed());
    EXPECT_FALSE(dialog.getCheckBox()->GetValue());
    EXPECT_EQ(dialog.getAffirmativeButtonId(), wxID_YES);
    ASSERT_TRUE(dialog.FindWindow(wxID_YES) && dialog.FindWindow(wxID_NO));
    EXPECT_FALSE(dialog.FindWindow(wxID_OK));
    tick(dialog, true);
    // The tick shows in isSuppressed() straight away, whereas the settings are written only when
    // the dialog is accepted.
    EXPECT_TRUE(dialog.isSuppressed());

    // A real modal run, ended by the Escape key once the loop runs.
    dialog.CallAfter(
        [&dialog]
        {
            // wxWidgets dialogs look for Escape in the character hook event, so this takes the
            // same route as a real key press.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(&dialog);
            dialog.GetEventHandler()->ProcessEvent(escape);
            // Never hang: end the run should Escape have been ignored.
            dialog.CallAfter(
                [&dialog]
                {
                    // Queued behind the Escape handling. If that ended the run, IsModal() is false
                    // and nothing happens, which matters because EndModal is not allowed on a
                    // dialog that is not modal. Otherwise wxID_ABORT ends the run and the
                    // comparison below fails instead of hanging.
                    if (dialog.IsModal())
                        dialog.EndModal(wxID_ABORT);
                });
        });
    EXPECT_EQ(dialog.ShowModal(), wxID_NO);
    EXPECT_EQ(warningsOf(settings).count("delete_lines"), 0u) << "a refusal is not stored";
}

TEST_F(ShellDialogs, AcceptedTickSilencesTheWarning)
{
    auto settings = warningSettings();
    {
        // The block removes the hook and the first dialog before the settings are read. No button
        // is pressed here, so the id coming back from ShowModal is all that marks the warning as
        // accepted.
        Termivo::MessageDlg dialog(nullptr,
                                   "There are unassigned boundaries; they will be "
                                   "automatically set.",
                                   "Warning", settings, "unassigned_boundaries", wxOK | wxCANCEL);
        tick(dialog, true);
        Answer ok(wxID_OK);
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(ok.shown, 1);
    }
    // Starts as true so that the false expected below can only come from the stored value. The
    // entry means "show this warning", so a ticked box is stored as false.
    bool show = true;
    ASSERT_TRUE(getParameter("unassigned_boundaries", warningsOf(settings), show));
    EXPECT_FALSE(show);
    // The next dialog of that key starts ticked: callers skip it.
    Termivo::MessageDlg again(nullptr, "again", "Warning", settings, "unassigned_boundaries",
                              wxOK | wxCANCEL);
    EXPECT_TRUE(again.isSuppressed());
    EXPECT_TRUE(again.getCheckBox()->GetValue());
}

TEST_F(ShellDialogs, StoredZeroStartsTickedAndNoSettingsHidesTheBox)
{
    auto settings = warningSettings();
    (*ky::findParameterMap("warnings", *settings))["delete_lines"] = 0;
    // The entry above is an int, not a bool, and 0 must still count as "do not show".
    Termivo::MessageDlg silenced(nullptr, "m", "Warning", settings, "delete_lines", wxYES_NO);
    EXPECT_TRUE(silenced.isSuppressed());
    EXPECT_TRUE(silenced.getCheckBox()->GetValue());

    // Without settings there is nowhere to store a choice, so no box is made, yet isSuppressed()
    // must remain callable and answer false. With OK as the only button, Escape has to mean OK.
    Termivo::MessageDlg notice(nullptr, "Generating report, please wait...", "Message",
                               boost::shared_ptr<parameter_map_t>(), "", wxOK);
    EXPECT_FALSE(notice.hasCheckBox());
    EXPECT_FALSE(notice.isSuppressed());
    EXPECT_EQ(notice.GetEscapeId(), wxID_OK);
}

TEST_F(ShellDialogs, WarningDialogScreenshot)
{
    auto settings = warningSettings();
    Termivo::MessageDlg dialog(
        nullptr,
        "Since version 2, bridge section elements must be created defining\nthe length of the "
        "element (not the width as in version 1).\nHold down shift to use version 1 behaviour.",
        "Warning", settings, "bridge_section_elements_creation", wxOK);
    // Shown without a modal loop, which is enough for layout and lets the test go on.
    dialog.Show();
    settleWindows();
    const wxSize size = dialog.GetClientSize();
    EXPECT_GE(size.x, 450);
    // Every control lies inside the dialog.
    for (wxWindow* child : dialog.GetChildren())
        if (child->IsShown())
        {
            // A child's rectangle is relative to its parent, so direct children can be compared
            // with the dialog's client size without conversion.
            const wxRect r = child->GetRect();
            EXPECT_LE(r.GetRight(), size.x) << child->GetName();
            EXPECT_LE(r.GetBottom(), size.y) << child->GetName();
        }
    saveScreenshot(&dialog, "termivo_warning_dialog.png");
    dialog.Hide();
}

// A message wider than the screen would lose its ends: its long lines break at their spaces
// to two thirds of the screen; lines already short enough stay as written.
TEST_F(ShellDialogs, LongMessagesBreakToFitTheScreen)
{
    const int screen = wxDisplay(0u).GetClientArea().width;
    wxString sentence;
    // The text has 59 characters, so the loop stops after 11 copies at 649, and 648 remain once
    // the final space is trimmed.
    while (sentence.length() < 600)
        sentence += "These materials store almost no heat, check their density. ";
    sentence.Trim();
    const struct
    {
        const char* name;
        wxString message;
        bool broken;
    } cases[] = {{"short lines", "First line\nSecond line", false},
                 {"one long line", sentence, true},
                 {"a long line after a short one", "Warning:\n" + sentence, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Termivo::MessageDlg dialog(nullptr, c.message, "Warning", warningSettings(), "key", wxOK);
        dialog.Show();
        settleWindows();
        EXPECT_LE(dialog.GetSize().x, screen);
        wxStaticText* text = nullptr;
        // The message is looked for two levels down, among the children of the dialog's own
        // children. Moving the text to another depth would leave the pointer null and stop the
        // test below.
        for (wxWindow* window : dialog.GetChildren())
            for (wxWindow* child : window->GetChildren())
                if (auto* label = dynamic_cast<wxStaticText*>(child))
                    text = label;
        ASSERT_TRUE(text);
        // Every line shows whole, and only spaces became line breaks.
        EXPECT_LE(text->GetBestSize().x, text->GetSize().x);
        wxString joined = text->GetLabel();
        // More line breaks than the message came with means that it was wrapped, and this must be
        // so exactly for the long messages.
        EXPECT_EQ(joined.Freq('\n') > c.message.Freq('\n'), c.broken);
        // Breaks added by wrapping cannot be told from those already in the message, so both sides
        // have all of them turned into spaces. In the third case this includes the one after
        // "Warning:". Short messages are compared as they are, breaks included.
        if (c.broken)
            joined.Replace("\n", " ");
        wxString expected = c.message;
        if (c.broken)
            expected.Replace("\n", " ");
        EXPECT_EQ(joined, expected);
        dialog.Hide();
    }
}

// The using declarations only open members to the tests and take over the constructors. No
// behaviour is added, so what is tested is the real dialog.
struct AboutProbe : ZavokInteractiveWidgets::ZavokAboutDlg
{
    using ZavokAboutDlg::brelmorLink;
    using ZavokAboutDlg::distributedByText;
    using ZavokAboutDlg::distributorSizer;
    using ZavokAboutDlg::makerLink;
    using ZavokAboutDlg::ostrelnetLink;
    using ZavokAboutDlg::versionText;
    using ZavokAboutDlg::ZavokAboutDlg;
};

TEST_F(ShellDialogs, AboutShowsTheDistributorOfItsBrand)
{
    for (int brand : {0, 1, 2})
    {
        AboutProbe about(nullptr, L"Sporvex", brand, L"2.0.9", L"Icons/sporvex2AboutIcon.png");
        EXPECT_EQ(about.GetTitle(), "Sporvex");
        EXPECT_EQ(about.versionText->GetLabel(), "Sporvex version 2.0.9");
        EXPECT_EQ(about.distributedByText->IsShown(), brand != 0) << brand;
        EXPECT_EQ(about.brelmorLink->IsShown(), brand == 1) << brand;
        EXPECT_EQ(about.ostrelnetLink->IsShown(), brand == 2) << brand;
        // The sizer stays empty for brand 0 and gets a single item for the others. Both link
        // controls exist for each brand, however, and only their visibility differs.
        EXPECT_EQ(about.distributorSizer->GetItemCount(), brand == 0 ? 0u : 1u) << brand;
        EXPECT_TRUE(about.makerLink->GetURL().StartsWith("https://"));
        EXPECT_TRUE(about.brelmorLink->GetURL().StartsWith("https://"));
        if (brand == 1)
        {
            // Positions mean something only after a layout, so the dialog is shown and its events
            // are run before they are compared.
            about.Show();
            settleWindows();
            // The logo sits between the maker's link and the OK button.
            const int logoY = about.distributorSizer->GetPosition().y;
            EXPECT_GT(logoY, about.makerLink->GetRect().GetBottom());
            EXPECT_LT(logoY, about.FindWindow(wxID_OK)->GetPosition().y);
            saveScreenshot(&about, "termivo_about_dialog.png");
            about.Hide();
        }
    }
}

TEST_F(ShellDialogs, AboutItemEndsTheLastMenu)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frame");
    // A new frame has no menu bar, so this passes a null pointer, which must give wxID_NONE
    // instead of a crash.
    EXPECT_EQ(ZavokInteractiveWidgets::appendAboutMenuItem(frame->GetMenuBar(), L"Sporvex"),
              wxID_NONE);
    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(wxID_OPEN, "Open");
    auto* help = new wxMenu;
    help->Append(wxID_HELP, "Help");
    bar->Append(file, "File");
    bar->Append(help, "Help");
    // The bar owns the menus appended to it and the frame now owns the bar, so destroying the
    // frame frees them all and nothing here is deleted by hand.
    frame->SetMenuBar(bar);
    const int id = ZavokInteractiveWidgets::appendAboutMenuItem(bar, L"Sporvex");
    ASSERT_NE(id, wxID_NONE);
    ASSERT_EQ(help->GetMenuItemCount(), 2u);
    const wxMenuItem* last = help->FindItemByPosition(1);
    EXPECT_EQ(last->GetId(), id);
    EXPECT_EQ(last->GetItemLabelText(), "About Sporvex...");
    EXPECT_EQ(file->GetMenuItemCount(), 1u);
    // Destroy only queues a top-level window for deletion, so events are run once more to let it
    // go.
    frame->Destroy();
    settleWindows();
}

TEST_F(ShellDialogs, LambdaCalculatorFollowsItsInputs)
{
    parameter_map_t values;
    setParameter("u", values, 0.5);
    setParameter("Rsi", values, 0.13);
    setParameter("Rse", values, 0.04);
    setParameter("s", values, 0.3);
    // The constructor already calculates, as no update() comes before the first reading: RT = 1 /
    // 0.5 = 2, Rt = 2 - 0.13 - 0.04 = 1.83 and lambda = 0.3 / 1.83, about 0.164. A null units
    // manager is accepted.
    Termivo::LambdaEqDlg dialog(nullptr, values, boost::shared_ptr<ky::UnitsManager>());
    EXPECT_EQ(dialog.GetTitle(), "Equivalent conductivity");
    double RT = 0, Rt = 0, lambda = 0;
    ASSERT_TRUE(getParameter("RT", dialog.getValues(), RT));
    ASSERT_TRUE(getParameter("Rt", dialog.getValues(), Rt));
    ASSERT_TRUE(getParameter("lambda", dialog.getValues(), lambda));
    EXPECT_NEAR(RT, 2.0, 1e-12);
    EXPECT_NEAR(Rt, 1.83, 1e-12);
    EXPECT_NEAR(lambda, 0.3 / 1.83, 1e-12);

    parameter_map_t edited = dialog.getValues();
    // A u of zero must not be divided by: RT becomes 0 and Rt = 0 - 0.17 = -0.17. The quotient 0.3
    // / -0.17 would be a negative conductivity, so lambda is given as 0.
    setParameter("u", edited, 0.0);
    dialog.setValues(edited);
    dialog.update();
    // The variables still hold the earlier results, so a value that was not recalculated fails the
    // comparisons below.
    getParameter("RT", dialog.getValues(), RT);
    getParameter("Rt", dialog.getValues(), Rt);
    getParameter("lambda", dialog.getValues(), lambda);
    EXPECT_EQ(RT, 0.0);
    EXPECT_NEAR(Rt, -0.17, 1e-12);
    EXPECT_EQ(lambda, 0.0);
    dialog.Show();
    settleWindows();

    // No resistance is negative: "-1" typed as Rsi is kept to 0, and the results follow it.
    setParameter("u", edited, 0.5);
    dialog.setValues(edited);
    dialog.update();
    auto* rsi = dynamic_cast<ZavokInteractiveWidgets::DoubleDescriptorGUI*>(
        dialog.getParamsPanel()->getEditors().at("Rsi").get());
    ASSERT_TRUE(rsi);
    // ChangeValue sends no text event, so the editor takes the new text only when the focus is
    // lost. That handler is called directly, and no update() follows: committing the field has to
    // recalculate by itself.
    rsi->getTextCtrl()->ChangeValue("-1");
    wxFocusEvent lost(wxEVT_KILL_FOCUS, rsi->getTextCtrl()->GetId());
    lost.SetEventObject(rsi->getTextCtrl());
    rsi->onTextKillFocus(lost);
    EXPECT_EQ(rsi->getTextCtrl()->GetValue(), "0.0000");
    getParameter("Rt", dialog.getValues(), Rt);
    getParameter("lambda", dialog.getValues(), lambda);
    // With Rsi held at 0 only Rse is subtracted, giving 2 - 0.04 = 1.96 and a lambda of about
    // 0.153.
    EXPECT_NEAR(Rt, 2.0 - 0.04, 1e-12);
    EXPECT_NEAR(lambda, 0.3 / 1.96, 1e-12);
    saveScreenshot(&dialog, "termivo_lambda_eq_dialog.png");
    dialog.Hide();
}

TEST_F(ShellDialogs, TransformationDialogOffersTheSixKinds)
{
    Termivo::TransformationDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetTitle(), "Transformation");
    // Adding or removing a kind of transformation means changing this count too.
    EXPECT_EQ(dialog.getDescriptors().size(), 6u);
    dialog.Show();
    settleWindows();
    saveScreenshot(&dialog, "termivo_transformation_dialog.png");
    dialog.Hide();
}

} // namespace shell_dialogs_test
