// The parameter dialogs: button row, OK handling, scrolling to a path, and a screenshot of
// a dialog with one editor of each scalar type for a person to look at.

#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include "core/UnitsManager.h"
#include "widgets/BoolDescriptorGUI.h"
#include "widgets/FloatVecDescriptorGUI.h"
#include "widgets/NumericDescriptorGUI.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokParamsPanel.h"

#include <gtest/gtest.h>

#include <cmath>

#include <boost/make_shared.hpp>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include <memory>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;
using widgets_test::runPendingEvents;

namespace
{

const ControlsStyle dialogStyle()
{
    ControlsStyle style;
    style.border = 5;
    style.notebookBorder = 5;
    return style;
}

// Dialogs are top-level windows: delete them at the end of the test.
struct ParamsDialogDeleter
{
    void operator()(wxDialog* dialog) const
    {
        runPendingEvents();
        delete dialog;
    }
};
template <class Dialog> using ParamsDialogPtr = std::unique_ptr<Dialog, ParamsDialogDeleter>;

template <class Dialog>
ParamsDialogPtr<Dialog> makeDialog(const ParameterVector& list, const parameter_map_t& values,
                                   boost::shared_ptr<ky::UnitsManager> units = nullptr)
{
    return ParamsDialogPtr<Dialog>(new Dialog(nullptr, list, values, dialogStyle(), L"", units));
}

void clickButton(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

TEST(ParamsDialog, ButtonsOnlyWhenSomethingIsEditable)
{
    ParamDescriptor locked = makeDescriptor("a", "int", L"A", 1);
    locked["read_only"] = true;
    ParamDescriptor open = makeDescriptor("b", "int", L"B", 1);
    ParamDescriptor explicitlyOpen = makeDescriptor("c", "int", L"C", 1);
    explicitlyOpen["read_only"] = false;

    EXPECT_FALSE(makeDialog<ZavokParamsDlg>({locked}, parameter_map_t())->buttonsShown());
    EXPECT_FALSE(makeDialog<ZavokParamsDlg>({}, parameter_map_t())->buttonsShown());
    EXPECT_TRUE(makeDialog<ZavokParamsDlg>({locked, open}, parameter_map_t())->buttonsShown());
    EXPECT_TRUE(makeDialog<ZavokParamsDlg>({explicitlyOpen}, parameter_map_t())->buttonsShown());
    EXPECT_FALSE(makeDialog<ZavokParamsScrolledDlg>({locked}, parameter_map_t())->buttonsShown());
    EXPECT_TRUE(makeDialog<ZavokParamsScrolledDlg>({open}, parameter_map_t())->buttonsShown());
}

TEST(ParamsDialog, OkIsTheDefaultButtonAndCommitsEveryEditor)
{
    const ParameterVector list = {makeDescriptor("n", "int", L"N", 1),
                                  makeDescriptor("s", "string", L"S", std::wstring())};
    auto dialog = makeDialog<ZavokParamsDlg>(list, parameter_map_t());
    EXPECT_EQ(dialog->GetTitle(), "Parameters");
    EXPECT_EQ(dialog->GetDefaultItem(), dialog->getOkButton());
    ZavokParamsPanel* panel = dialog->getParamsPanel();
    // Typed but not committed: OK reads it.
    auto* n = dynamic_cast<IntDescriptorGUI*>(panel->getEditors().at("n").get());
    auto* s = dynamic_cast<StringDescriptorGUI*>(panel->getEditors().at("s").get());
    n->getTextCtrl()->ChangeValue("12");
    s->getTextCtrl()->ChangeValue("name");
    int changes = 0;
    dialog->setChangeCallback([&] { ++changes; });
    dialog->Show();
    clickButton(dialog->getOkButton());
    EXPECT_EQ(boost::any_cast<int>(dialog->getValues().at("n")), 12);
    EXPECT_EQ(boost::any_cast<std::wstring>(dialog->getValues().at("s")), L"name");
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(dialog->IsShown()); // the OK event went on to the dialog, which ended
}

TEST(ParamsDialog, EnterInANumericFieldCommitsOnce)
{
    auto dialog = makeDialog<ZavokParamsDlg>({makeDescriptor("n", "int", L"N", 1)},
                                             parameter_map_t());
    int changes = 0;
    dialog->setChangeCallback([&] { ++changes; });
    dialog->Show();
    auto* n = dynamic_cast<IntDescriptorGUI*>(
        dialog->getParamsPanel()->getEditors().at("n").get());
    n->getTextCtrl()->SetFocus();
    n->getTextCtrl()->ChangeValue("7");
    // Enter moves the focus to OK, whose focus loss commits; where the focus cannot move
    // the field commits at once. Either way: once.
    for (int i = 0; i < 2; ++i)
    {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, n->getTextCtrl()->GetId());
        enter.SetEventObject(n->getTextCtrl());
        n->getTextCtrl()->GetEventHandler()->ProcessEvent(enter);
        wxTheApp->Yield(true);
    }
    EXPECT_EQ(boost::any_cast<int>(dialog->getValues().at("n")), 7);
    EXPECT_EQ(changes, 1);
}

TEST(ParamsDialog, OkNamesARefusedFieldAndStaysOpen)
{
    ParamDescriptor corner = makeDescriptor("v", "vec2", L"Corner", ky::math::vec2<float>(0, 0));
    auto dialog = makeDialog<ZavokParamsDlg>(
        {corner, makeDescriptor("w", "double", L"Width", 0.0)}, parameter_map_t());
    ZavokParamsPanel* panel = dialog->getParamsPanel();
    auto* width = dynamic_cast<DoubleDescriptorGUI*>(panel->getEditors().at("w").get());
    auto* vector = dynamic_cast<FloatVecDescriptorGUI*>(panel->getEditors().at("v").get());
    ASSERT_TRUE(width && vector);
    widgets_test::ScriptedDialogs boxes;
    dialog->Show();

    // Refused where it was typed: the held number shows again, the field says why.
    widgets_test::typeAndCommit(*width, "3OO");
    EXPECT_EQ(width->getTextCtrl()->GetValue(), "0.00");
    EXPECT_EQ(width->getTextCtrl()->GetToolTipText(), "\"3OO\" is not a number");
    clickButton(dialog->getOkButton());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Error: Width: \"3OO\" is not a number.");
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(boost::any_cast<double>(dialog->getValues().at("w")), 0.0);

    // A text typed and not committed is judged by OK itself; a vector names its component.
    widgets_test::typeAndCommit(*width, "300");
    EXPECT_TRUE(width->getTextCtrl()->GetToolTipText().empty());
    widgets_test::typeAndCommit(*vector->getComponentEditors()[1], "2,5x");
    clickButton(dialog->getOkButton());
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_EQ(boxes.texts[1], "Error: Corner Y: \"2,5x\" is not a number.");
    EXPECT_TRUE(dialog->IsShown());

    widgets_test::typeAndCommit(*vector->getComponentEditors()[1], "2,5");
    width->getTextCtrl()->ChangeValue("0,5");
    clickButton(dialog->getOkButton());
    EXPECT_EQ(boxes.texts.size(), 2u);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(boost::any_cast<double>(dialog->getValues().at("w")), 0.5);
    EXPECT_EQ(boost::any_cast<ky::math::vec2<float>>(dialog->getValues().at("v")).y, 2.5f);
}

TEST(ParamsDialog, OkJudgesATextTypedWithoutCommitAndNamesARefusalOnce)
{
    auto dialog = makeDialog<ZavokParamsDlg>({makeDescriptor("n", "int", L"Rows", 4)},
                                             parameter_map_t{{"n", 7}});
    auto* rows = dynamic_cast<IntDescriptorGUI*>(
        dialog->getParamsPanel()->getEditors().at("n").get());
    widgets_test::ScriptedDialogs boxes;
    dialog->Show();
    rows->getTextCtrl()->ChangeValue("1OO");
    clickButton(dialog->getOkButton());
    // Never the "default" 4 in place of the refused text: the held 7 stays.
    EXPECT_EQ(boost::any_cast<int>(dialog->getValues().at("n")), 7);
    EXPECT_EQ(rows->getTextCtrl()->GetValue(), "7");
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Error: Rows: \"1OO\" is not a number.");
    EXPECT_TRUE(dialog->IsShown());
    // Named once: OK again goes on with the number the field shows.
    clickButton(dialog->getOkButton());
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(boost::any_cast<int>(dialog->getValues().at("n")), 7);
}

// A number beyond what a float holds is refused as out of range, not as no number; a label's own
// colon is not doubled in the message; "-0" where the minimum is 0 is 0.
TEST(ParamsDialog, OutOfRangeNamedOnceWithOneColonAndMinusZeroIsZero)
{
    ParamDescriptor size = makeDescriptor("f", "float", L"Size:", 1.0f);
    size["min"] = 0.0f;
    auto dialog = makeDialog<ZavokParamsDlg>({size}, parameter_map_t{{"f", 2.0f}});
    auto* field = dynamic_cast<FloatDescriptorGUI*>(
        dialog->getParamsPanel()->getEditors().at("f").get());
    ASSERT_TRUE(field);
    widgets_test::ScriptedDialogs boxes;
    dialog->Show();
    widgets_test::typeAndCommit(*field, "1e39");
    EXPECT_EQ(field->getTextCtrl()->GetValue(), "2.00");
    EXPECT_EQ(field->getTextCtrl()->GetToolTipText(), "\"1e39\" is out of range");
    clickButton(dialog->getOkButton());
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Error: Size: \"1e39\" is out of range.");
    EXPECT_EQ(boost::any_cast<float>(dialog->getValues().at("f")), 2.0f);

    widgets_test::typeAndCommit(*field, "-0");
    EXPECT_EQ(field->getTextCtrl()->GetValue(), "0.00");
    EXPECT_FALSE(std::signbit(boost::any_cast<float>(dialog->getValues().at("f"))));
}

TEST(ParamsDialog, ModalRunEndsWithOkAndKeepsTheValues)
{
    auto dialog = makeDialog<ZavokParamsDlg>({makeDescriptor("d", "double", L"D", 1.0)},
                                             parameter_map_t());
    ZavokParamsDlg* raw = dialog.get();
    wxTheApp->CallAfter([raw] {
        auto* d = dynamic_cast<DoubleDescriptorGUI*>(
            raw->getParamsPanel()->getEditors().at("d").get());
        d->getTextCtrl()->ChangeValue("4.5");
        clickButton(raw->getOkButton());
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(boost::any_cast<double>(dialog->getValues().at("d")), 4.5);
}

TEST(ParamsDialog, CancelLeavesTheEditsInTheValues)
{
    auto dialog = makeDialog<ZavokParamsDlg>({makeDescriptor("n", "int", L"N", 1)},
                                             parameter_map_t());
    auto* n = dynamic_cast<IntDescriptorGUI*>(
        dialog->getParamsPanel()->getEditors().at("n").get());
    widgets_test::typeAndCommit(*n, "8");
    ZavokParamsDlg* raw = dialog.get();
    wxTheApp->CallAfter([raw] { clickButton(raw->getCancelButton()); });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    // Flagged, not changed: every change is stored at once.
    EXPECT_EQ(boost::any_cast<int>(dialog->getValues().at("n")), 8);
}

TEST(ParamsDialog, ScrolledDialogScrollsByWholeUnitsToThePath)
{
    ParameterVector list;
    for (int i = 0; i < 40; ++i)
        list.push_back(makeDescriptor("v" + std::to_string(i), "double",
                                      L"Value " + std::to_wstring(i), double(i)));
    auto dialog = makeDialog<ZavokParamsScrolledDlg>(list, parameter_map_t());
    dialog->SetSize(wxSize(400, 300));
    dialog->Layout();
    dialog->Show();
    wxScrolledWindow* scrolled = dialog->getScrolledWindow();
    int unitX = 0, unitY = 0;
    scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_EQ(unitY, 5);

    auto* target = dynamic_cast<DoubleDescriptorGUI*>(
        dialog->getParamsPanel()->getEditors().at("v17").get());
    const int y = target->getLabel()->GetPosition().y;
    ASSERT_GT(y, 300); // below the visible part
    EXPECT_TRUE(dialog->openPath({"v17"}));
    EXPECT_EQ(scrolled->GetViewStart().y, y / 5);
    EXPECT_FALSE(dialog->openPath({}));
    EXPECT_FALSE(dialog->openPath({"nothing"}));
}

// One editor of each scalar type, a slider and two groups of alternatives.
ParameterVector showcaseDescriptors()
{
    ParameterVector list;
    ParamDescriptor name = makeDescriptor("name", "string", L"Name", std::wstring(L"Wall A"));
    name["tooltip"] = std::wstring(L"Name of the construction");
    list.push_back(name);
    list.push_back(makeDescriptor("climate", "file", L"Climate file", std::wstring()));
    ParamDescriptor layers = makeDescriptor("layers", "int", L"Layers", 3);
    layers["min"] = 1;
    layers["max"] = 20;
    list.push_back(layers);
    ParamDescriptor conductivity =
        makeDescriptor("conductivity", "double", L"Conductivity", 0.035);
    conductivity["format"] = std::wstring(L"%.3f");
    conductivity["unit"] = std::wstring(L"W/mK");
    list.push_back(conductivity);
    ParamDescriptor temperature =
        makeDescriptor("temperature", "float", L"Inside temperature", 20.0f);
    temperature["unit"] = std::wstring(L"\u00B0C");
    temperature["format"] = std::wstring(L"%.1f");
    list.push_back(temperature);
    ParamDescriptor humidity = makeDescriptor("humidity", "float", L"Relative humidity", 0.5f);
    humidity["control_type"] = std::string("slider");
    humidity["min"] = 0.0f;
    humidity["max"] = 1.0f;
    humidity["unit"] = std::wstring(L"%");
    humidity["format"] = std::wstring(L"%.0f");
    list.push_back(humidity);
    list.push_back(makeDescriptor("transient", "bool", L"Transient", false));
    ParamDescriptor thicknessF = makeDescriptor("thickness", "float", L"Thickness", 0.3f);
    thicknessF["type_name"] = std::wstring(L"Fixed");
    thicknessF["unit"] = std::wstring(L"cm");
    ParamDescriptor thicknessI = makeDescriptor("thickness", "int", L"Thickness", 2);
    thicknessI["type_name"] = std::wstring(L"Layer count");
    list.push_back(thicknessF);
    list.push_back(thicknessI);
    ParamDescriptor resistanceD =
        makeDescriptor("resistance", "double", L"Surface resistance", 0.13);
    resistanceD["type_name"] = std::wstring(L"Value");
    resistanceD["unit"] = std::wstring(L"m\u00B2K/W");
    ParamDescriptor resistanceS =
        makeDescriptor("resistance", "string", L"Surface resistance", std::wstring(L"Rsi"));
    resistanceS["type_name"] = std::wstring(L"Named");
    list.push_back(resistanceD);
    list.push_back(resistanceS);
    return list;
}

bool saveDialogScreenshot(wxWindow* window, const wxString& file)
{
    window->Show();
    window->Raise();
    window->Refresh();
    window->Update();
    // Let the X server map the window and the toolkit draw it.
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(
        wxString::FromUTF8(termivo_test::testOutputPath(file.utf8_string())), wxBITMAP_TYPE_PNG);
}

TEST(ParamsDialog, ScreenshotOfEveryScalarEditor)
{
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"SI");
    parameter_map_t values;
    values["thickness"] = 0.3f;
    values["resistance"] = 0.13;
    auto dialog = makeDialog<ZavokParamsDlg>(showcaseDescriptors(), values, units);
    ZavokParamsPanel* panel = dialog->getParamsPanel();
    EXPECT_EQ(panel->getEditors().size(), 9u);
    EXPECT_EQ(panel->getSelectors().size(), 2u);
    // Every control lies inside the dialog: nothing is cut off or left at (0, -100).
    const wxRect client(wxPoint(0, 0), panel->GetClientSize());
    for (wxWindow* child : panel->GetChildren())
    {
        SCOPED_TRACE(child->GetName().ToStdString());
        if (!child->IsShown())
            continue;
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetRect().x << ","
                                                         << child->GetRect().y;
    }
    EXPECT_TRUE(saveDialogScreenshot(dialog.get(), "ZavokParamsDlg.png"));
}

} // namespace
