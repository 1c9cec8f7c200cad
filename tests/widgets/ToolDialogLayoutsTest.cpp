// Layouts of the suppressible message dialog and the construction-layers dialog: initial
// texts, sizes, which events reach which handler, and their screenshots.

#include "widgets/IconLoader.h"
#include "widgets/MessageDlgBase.h"
#include "widgets/ZavokConstructionLayersDlgBase.h"

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gbsizer.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace widgets_test;

namespace tool_dialog_layouts
{

// Deleter for the dialogs held in unique_ptr. A top-level window is given up through Destroy,
// which queues it, and pending events are then run before the test goes on.
struct Destroyer
{
    void operator()(wxDialog* dialog) const
    {
        dialog->Destroy();
        runPendingEvents();
    }
};

// Opens up protected members of the layout class through using-declarations and inherits its
// constructors, so a test builds the real layout and looks at its controls directly.
class MessageProbe : public Termivo::MessageDlgBase
{
public:
    using MessageDlgBase::m_doNotShowCheck;
    using MessageDlgBase::m_messagePanel;
    using MessageDlgBase::m_messageText;
    using MessageDlgBase::MessageDlgBase;
    std::vector<bool> ticks;

protected:
    // The handler is virtual, so the layout's own event connection ends up here. The state is read
    // from the event and not from the check box, which tests what the event carries.
    void OnDoNotShowAgain(wxCommandEvent& event) override
    {
        ticks.push_back(event.IsChecked());
        event.Skip();
    }
};

// Same scheme as MessageProbe, but the two handlers are merely counted, since the tests need to
// know how often they ran and for which field.
class LayersProbe : public ZavokInteractiveWidgets::ZavokConstructionLayersDlgBase
{
public:
    using ZavokConstructionLayersDlgBase::m_angleLabel;
    using ZavokConstructionLayersDlgBase::m_angleText;
    using ZavokConstructionLayersDlgBase::m_angleUnitLabel;
    using ZavokConstructionLayersDlgBase::m_cancelButton;
    using ZavokConstructionLayersDlgBase::m_layerCountText;
    using ZavokConstructionLayersDlgBase::m_layersGrid;
    using ZavokConstructionLayersDlgBase::m_layersPanel;
    using ZavokConstructionLayersDlgBase::m_layoutBitmap;
    using ZavokConstructionLayersDlgBase::m_lengthText;
    using ZavokConstructionLayersDlgBase::m_okButton;
    using ZavokConstructionLayersDlgBase::ZavokConstructionLayersDlgBase;
    int killFocus = 0;
    int enters = 0;

protected:
    void OnLayerCountKillFocus(wxFocusEvent& event) override
    {
        ++killFocus;
        // Focus events have to be skipped so that the native control still does its own focus
        // handling.
        event.Skip();
    }
    void OnLayerCountEnter(wxCommandEvent& event) override
    {
        ++enters;
        event.Skip();
    }
};

// The height of -1 leaves that dimension to the toolkit, while the width of 450 is what the layout
// test expects to find again.
std::unique_ptr<MessageProbe, Destroyer> makeMessage()
{
    return std::unique_ptr<MessageProbe, Destroyer>(new MessageProbe(
        nullptr, wxID_ANY, "Message", wxDefaultPosition, wxSize(450, -1), wxDEFAULT_DIALOG_STYLE));
}

/// Built with the program folder as working directory; icon-loader failures are collected.
std::unique_ptr<LayersProbe, Destroyer> makeLayers(wxArrayString* iconFailures)
{
    // The layout names its picture by a relative path, so the folder has to be current before the
    // constructor runs. It stays so until this function returns.
    ScopedWorkingDirectory cwd(dataFolder());
    // The sink keeps the caller's pointer. It is installed before the dialog is built, because the
    // picture is loaded during construction.
    auto previous = ZavokInteractiveWidgets::setIconLogSink([iconFailures](const wxString& line)
                                                            { iconFailures->Add(line); });
    std::unique_ptr<LayersProbe, Destroyer> dialog(
        new LayersProbe(nullptr, wxID_ANY, "Construction Layers", wxDefaultPosition, wxDefaultSize,
                        wxDEFAULT_DIALOG_STYLE | wxCLIP_CHILDREN));
    // The earlier sink goes back before the dialog is handed out; otherwise a later icon failure
    // would still write to the caller's array, which may be gone by then.
    ZavokInteractiveWidgets::setIconLogSink(previous);
    return dialog;
}

// The counter is a fixture member, so it is created before a test body starts and outlives the
// dialogs that are local to that body.
class ToolDialogLayouts : public testing::Test
{
protected:
    GtkWarningCounter gtkWarnings;
};

TEST_F(ToolDialogLayouts, MessageDialogKeepsItsWidthAndReportsBothTicks)
{
    auto dialog = makeMessage();
    EXPECT_EQ(dialog->GetName(), "dialog");
    EXPECT_EQ(dialog->GetSize().x, 450);
    // Not fitted: the sizer needs less than the width passed in.
    EXPECT_LT(dialog->GetSizer()->GetMinSize().x, dialog->GetClientSize().x);
    // The text is just a stand-by value that the screenshot test replaces with a real message.
    EXPECT_EQ(dialog->m_messageText->GetLabel(), "-");
    EXPECT_TRUE(dialog->m_messageText->HasFlag(wxALIGN_CENTRE_HORIZONTAL));
    EXPECT_EQ(dialog->m_doNotShowCheck->GetLabel(), "Do not show this message anymore");
    EXPECT_FALSE(dialog->m_doNotShowCheck->GetValue());
    // With two states, the handler can take the tick as a plain bool.
    EXPECT_FALSE(dialog->m_doNotShowCheck->Is3State());
    EXPECT_EQ(dialog->m_messagePanel->GetBackgroundColour(),
              wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // The band spans the dialog and the message is centred on it.
    EXPECT_EQ(dialog->m_messagePanel->GetSize().x, dialog->GetClientSize().x);
    // The rectangle is relative to the panel, so it can be compared with the panel's client width.
    // GetRight is the last column inside, hence the + 1: on a panel 450 wide the text ends at 429,
    // and 430 equals 450 - 20.
    const wxRect text = dialog->m_messageText->GetRect();
    EXPECT_EQ(text.x, 20);
    EXPECT_EQ(text.GetRight() + 1, dialog->m_messagePanel->GetClientSize().x - 20);

    for (bool tick : {true, false, true})
    {
        // SetValue changes the box without sending an event, so the event is built by hand. Its
        // int is what IsChecked returns in the handler.
        dialog->m_doNotShowCheck->SetValue(tick);
        wxCommandEvent event(wxEVT_CHECKBOX, dialog->m_doNotShowCheck->GetId());
        event.SetEventObject(dialog->m_doNotShowCheck);
        event.SetInt(tick ? 1 : 0);
        dialog->m_doNotShowCheck->GetEventHandler()->ProcessEvent(event);
    }
    // The extra parentheses keep the commas of the braced list from being read as further macro
    // arguments.
    EXPECT_EQ(dialog->ticks, (std::vector<bool>{true, false, true}));
    // Other commands from the band do not reach the handler.
    sendCommand(dialog->m_messagePanel, wxEVT_CHECKBOX);
    // Still the three ticks from the loop: the connection belongs to the check box, not to
    // everything that comes up from the panel.
    EXPECT_EQ(dialog->ticks.size(), 3u);
}

TEST_F(ToolDialogLayouts, MessageDialogScreenshot)
{
    auto dialog = makeMessage();
    dialog->m_messageText->SetLabel(
        "The section holds lines that cross each other.\nThey are ignored by the mesher.");
    // A new label does not move its neighbours by itself; the sizers have to run again before the
    // picture is taken.
    dialog->Layout();
    wxImage picture;
    EXPECT_TRUE(saveScreenshot(dialog.get(), "MessageDlgBase.png", &picture));
    EXPECT_TRUE(termivo_test::showsSomething(picture));
    // The element type is spelled out because the controls have different classes, from which a
    // braced list alone could not deduce a common pointer type.
    for (wxWindow* control : std::vector<wxWindow*>{dialog->m_messagePanel, dialog->m_messageText,
                                                    dialog->m_doNotShowCheck})
        EXPECT_TRUE(termivo_test::liesInside(dialog.get(), control));
}

TEST_F(ToolDialogLayouts, LayersDialogFieldsAndHandlers)
{
    wxArrayString iconFailures;
    auto dialog = makeLayers(&iconFailures);
    // The message part is evaluated only when the check fails, so element 0 is not touched while
    // the array is empty.
    EXPECT_TRUE(iconFailures.empty()) << iconFailures[0].utf8_str().data();
    EXPECT_EQ(dialog->GetName(), "dialog");
    // In contrast to the message dialog, this one is fitted: the client area is exactly what its
    // sizer asks for.
    EXPECT_EQ(dialog->GetClientSize(), dialog->GetSizer()->GetMinSize());
    EXPECT_TRUE(dialog->m_layoutBitmap->HasFlag(wxBORDER_SIMPLE));
    EXPECT_GT(dialog->m_layoutBitmap->GetSize().x, 200);

    EXPECT_EQ(dialog->m_layerCountText->GetValue(), "3");
    EXPECT_EQ(dialog->m_lengthText->GetValue(), "200");
    EXPECT_EQ(dialog->m_angleText->GetValue(), "0");
    // Both texts are given as escaped UTF-8 bytes and converted explicitly, so the comparison does
    // not depend on the encoding of the source or on the locale.
    EXPECT_EQ(dialog->m_angleLabel->GetLabel(), wxString::FromUTF8("\xCE\xB1:"));
    EXPECT_EQ(dialog->m_angleUnitLabel->GetLabel(), wxString::FromUTF8("\xC2\xB0"));
    // A text control sends wxEVT_TEXT_ENTER only with this flag. The layer count is the one field
    // that reacts to Enter, so the other two must not have it.
    EXPECT_TRUE(dialog->m_layerCountText->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_FALSE(dialog->m_lengthText->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_FALSE(dialog->m_angleText->HasFlag(wxTE_PROCESS_ENTER));
    for (wxTextCtrl* field : {dialog->m_layerCountText, dialog->m_lengthText, dialog->m_angleText})
        EXPECT_TRUE(field->HasFlag(wxTE_RIGHT));

    // Only the angle field is not centred vertically in its cell.
    wxSizerItem* angleItem = dialog->GetSizer()->GetItem(dialog->m_angleText, true);
    // The second argument makes the search recursive; the fields sit in nested sizers and would
    // not be found on the top level.
    wxSizerItem* lengthItem = dialog->GetSizer()->GetItem(dialog->m_lengthText, true);
    // Both pointers are used right below, so a missing item has to end the test here.
    ASSERT_NE(angleItem, nullptr);
    ASSERT_NE(lengthItem, nullptr);
    EXPECT_FALSE(angleItem->GetFlag() & wxALIGN_CENTER_VERTICAL);
    EXPECT_TRUE(lengthItem->GetFlag() & wxALIGN_CENTER_VERTICAL);

    // The grid starts without cells, yet it is already part of the panel's sizer, so cells added
    // later take part in the layout.
    EXPECT_EQ(dialog->m_layersGrid->GetItemCount(), 0u);
    EXPECT_EQ(dialog->m_layersPanel->GetSizer()->GetItem(dialog->m_layersGrid)->GetSizer(),
              dialog->m_layersGrid);
    // With the standard ids, wx itself ends a modal dialog on these buttons and maps Enter and
    // Escape to them.
    EXPECT_EQ(dialog->m_okButton->GetId(), wxID_OK);
    EXPECT_EQ(dialog->m_cancelButton->GetId(), wxID_CANCEL);
    EXPECT_FALSE(dialog->m_okButton->GetLabel().empty());

    // One focus loss against two Enters: different counts would reveal handlers that had been
    // connected the wrong way round.
    sendKillFocus(dialog->m_layerCountText);
    sendCommand(dialog->m_layerCountText, wxEVT_TEXT_ENTER);
    sendCommand(dialog->m_layerCountText, wxEVT_TEXT_ENTER);
    EXPECT_EQ(dialog->killFocus, 1);
    EXPECT_EQ(dialog->enters, 2);
    for (wxTextCtrl* field : {dialog->m_lengthText, dialog->m_angleText})
    {
        sendKillFocus(field);
        sendCommand(field, wxEVT_TEXT_ENTER);
        // ChangeValue sets the text without an event, so the command sent next is the one text
        // event of this round.
        field->ChangeValue("12");
        sendCommand(field, wxEVT_TEXT);
    }
    // The same events from the length and angle fields leave both counters where they were.
    EXPECT_EQ(dialog->killFocus, 1);
    EXPECT_EQ(dialog->enters, 2);
}

TEST_F(ToolDialogLayouts, LayersDialogWithoutItsPictureStillBuilds)
{
    // The test's working directory has no "Images/": the picture becomes a placeholder of the
    // picture's size (the loader reports a path once per run, so the line is not counted).
    auto previous = ZavokInteractiveWidgets::setIconLogSink([](const wxString&) {});
    {
        // Built directly and not through makeLayers, which would switch to the folder that holds
        // the picture. The inner block ends the dialog before the earlier sink is restored.
        std::unique_ptr<LayersProbe, Destroyer> dialog(
            new LayersProbe(nullptr, wxID_ANY, "Construction Layers"));
        const wxBitmap picture = dialog->m_layoutBitmap->GetBitmap();
        // The placeholder has to be a valid bitmap, as asking an invalid one for its size is an
        // error in wx.
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(picture.GetSize(), wxSize(320, 200));
        // The fields are filled as usual: a picture that fails to load does not cut the
        // construction short.
        EXPECT_EQ(dialog->m_layerCountText->GetValue(), "3");
    }
    ZavokInteractiveWidgets::setIconLogSink(previous);
}

TEST_F(ToolDialogLayouts, LayersDialogScreenshot)
{
    wxArrayString iconFailures;
    // The collected failures are not looked at here; LayersDialogFieldsAndHandlers already fails
    // on them.
    auto dialog = makeLayers(&iconFailures);
    wxImage picture;
    EXPECT_TRUE(saveScreenshot(dialog.get(), "ZavokConstructionLayersDlgBase.png", &picture));
    EXPECT_TRUE(termivo_test::showsSomething(picture));
    for (wxWindow* control :
         std::vector<wxWindow*>{dialog->m_layoutBitmap, dialog->m_layerCountText,
                                dialog->m_lengthText, dialog->m_angleText, dialog->m_okButton,
                                dialog->m_cancelButton})
        EXPECT_TRUE(termivo_test::liesInside(dialog.get(), control));
}

} // namespace tool_dialog_layouts
