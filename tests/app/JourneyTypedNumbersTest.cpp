// Numbers as users type them, through real input (a per-month table too): a decimal comma, blanks
// and an exponent are read as numbers, letters (and a vapour factor below air's) are refused where
// they are typed, with the field marked and the reason shown, a conductivity the run takes as zero
// (or a negative one) with one window that says why, a boundary value beyond its range kept to it,
// and the run uses what the fields show: a rectangle typed by its size, a conductivity and a
// surface resistance. On the way, the unassigned-edges warning names the forgotten cut ends and is
// gone once they are adiabatic.

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "widgets/RefusedText.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

class JourneyTypedNumbers : public JourneyTest
{
protected:
    /// The text a field shows after `text` was typed into it and Return pressed.
    wxString typed(wxWindow* field, const std::string& text)
    {
        type(field, text);
        settle();
        return static_cast<wxTextCtrl*>(field)->GetValue();
    }
};

TEST_F(JourneyTypedNumbers, CommasBlanksAndExponentsAreNumbersAndLettersAreRefusedInPlace)
{
    // The keyboard rectangle: 300 mm by 1 m, typed as "300,0" and " 1e3 ".
    showWorld(-0.1, -0.1, 0.4, 1.1);
    click(findByToolTip(pageWindow(0), "Create new rectange"));
    wxString refusedCorner, cornerSign, widthSign;
    bool widthMarked = false, openAfterRefusedOk = false;
    dialogs().drive(L"Add Rectangle",
                    [&](wxDialog& dialog)
                    {
                        wxWindow* x2 = fieldAfter(&dialog, "Second corner");
                        ASSERT_TRUE(x2);
                        type(x2, "1OO", false); // letters O: no number
                        refusedCorner = static_cast<wxTextCtrl*>(x2)->GetValue();
                        cornerSign = x2->GetToolTipText();
                        // By size: "3OO" as the width is refused, and OK names the width instead of
                        // drawing a rectangle of no width.
                        choose(static_cast<wxChoice*>(findKind(&dialog, wxCLASSINFO(wxChoice))),
                               "Rectangle by size");
                        wxWindow* width = fieldAfter(&dialog, "Width");
                        wxWindow* height = fieldAfter(&dialog, "Height");
                        ASSERT_TRUE(width && height);
                        type(width, "3OO", false);
                        widthSign = width->GetToolTipText();
                        widthMarked =
                            ZavokInteractiveWidgets::isRefused(static_cast<wxTextCtrl*>(width));
                        click(dialog.FindWindow(wxID_OK));
                        openAfterRefusedOk = dialog.IsModal();
                        if (!openAfterRefusedOk)
                            return;
                        type(width, "300,0", false);
                        type(height, " 1e3 ");
                        if (dialog.IsModal())
                            click(dialog.FindWindow(wxID_OK));
                    });
    click(findByToolTip(pageWindow(0), "Use keyboard"));
    EXPECT_EQ(refusedCorner, "0.00");
    EXPECT_EQ(cornerSign, "\"1OO\" is not a number");
    EXPECT_EQ(widthSign, "\"3OO\" is not a number");
    EXPECT_TRUE(widthMarked);
    EXPECT_TRUE(openAfterRefusedOk) << "nothing is drawn while the width is refused";
    EXPECT_TRUE(dialogs().saw(L"Width: \"3OO\" is not a number."));
    EXPECT_FALSE(dialogs().saw(L"zero dimensions"));
    // The run below checks the rectangle: its width (1 m across the flow) and, through the U,
    // its thickness.

    // The cut ends are forgotten at first: no adiabatic strips yet.
    click(findByToolTip(pageWindow(0), "Set heat flow direction hint from left to right"));

    // The conductivity: letters leave the held value, marked, and the status line says why;
    // "0,5" is 0.5.
    page(2);
    wxWindow* conductivity = fieldAfter(pageWindow(2), "Conductivity:");
    ASSERT_TRUE(conductivity);
    const auto materials =
        windowsOf<ZavokInteractiveWidgets::ZavokConstructionMaterialsPanel>(pageWindow(2));
    ASSERT_EQ(materials.size(), 1u);
    const double heldConductivity = materials[0]->getMaterial(false).conductivity.x;
    const wxString held = static_cast<wxTextCtrl*>(conductivity)->GetValue();
    for (const char* refused : {"abc", "0,5x", "2,5x"})
    {
        SCOPED_TRACE(refused);
        EXPECT_EQ(typed(conductivity, refused), held);
        const wxString why = wxString::Format("\"%s\" is not a number", refused);
        EXPECT_TRUE(ZavokInteractiveWidgets::isRefused(static_cast<wxTextCtrl*>(conductivity)));
        EXPECT_EQ(conductivity->GetToolTipText(), why);
        EXPECT_EQ(frame().GetStatusBar()->GetStatusText(0), why);
        EXPECT_EQ(materials[0]->getMaterial(false).conductivity.x, heldConductivity);
    }
    const wxString comma = typed(conductivity, "0,5");
    EXPECT_FALSE(ZavokInteractiveWidgets::isRefused(static_cast<wxTextCtrl*>(conductivity)));
    EXPECT_TRUE(frame().GetStatusBar()->GetStatusText(0).empty());
    double shown = 0;
    EXPECT_TRUE(comma.ToCDouble(&shown)) << comma;
    EXPECT_DOUBLE_EQ(shown, 0.5);
    // A conductivity the run would take as zero is refused, saying why, as zero is: in one
    // window, really shown (it takes the focus from the field), and a negative one too.
    const auto windowsSaying = [&](const std::wstring& text)
    {
        int windows = 0;
        for (const std::wstring& shownText : dialogs().shown)
            windows += shownText.find(text) != std::wstring::npos;
        return windows;
    };
    dialogs().screenshotNext("journey_conductivity_refused");
    EXPECT_EQ(typed(conductivity, "0,000001"), comma);
    EXPECT_TRUE(dialogs().saw(L"The conductivity must be above 0.000001 W/mK: the simulation "
                              L"takes one up to that as zero."))
        << dialogs().takeShown();
    EXPECT_EQ(windowsSaying(L"The conductivity must be above 0.000001 W/mK"), 1);
    dialogs().screenshotNext("journey_conductivity_negative");
    EXPECT_EQ(typed(conductivity, "-0,5"), comma);
    EXPECT_EQ(windowsSaying(L"The conductivity must be a positive number"), 1);
    EXPECT_EQ(materials[0]->getMaterial(false).conductivity.x, 0.5);
    // The vapour factor: "0,5" is a number, but below air's 1; it is refused where it was typed
    // and the factor held stays.
    wxWindow* mu = fieldAfter(pageWindow(2), wxString::FromUTF8("Vapour diffusion (\xCE\xBC):"));
    ASSERT_TRUE(mu);
    const double heldMu = materials[0]->getMaterial(false).vapourDiffusion;
    const wxString heldMuText = static_cast<wxTextCtrl*>(mu)->GetValue();
    EXPECT_EQ(typed(mu, "0,5"), heldMuText);
    const wxString belowAir = "\"0,5\" is below 1, the vapour diffusion factor of air";
    EXPECT_TRUE(ZavokInteractiveWidgets::isRefused(static_cast<wxTextCtrl*>(mu)));
    EXPECT_EQ(mu->GetToolTipText(), belowAir);
    EXPECT_EQ(frame().GetStatusBar()->GetStatusText(0), belowAir);
    EXPECT_EQ(materials[0]->getMaterial(false).vapourDiffusion, heldMu);
    click(findByToolTip(pageWindow(2), "Assign materials"));
    clickWorld(0.15, 0.5);

    // The surface resistances: "0,13" inside, "1OO" refused, then " 0,04" outside.
    page(3);
    wxWindow* boundaryPage = pageWindow(3);
    wxWindow* list = findKind(boundaryPage, wxCLASSINFO(wxListBox));
    pick(list, "Internal Wall");
    type(fieldAfter(boundaryPage, "Air temperature:"), "20");
    const wxString inside = typed(fieldAfter(boundaryPage, "Resistance:"), "0,13");
    EXPECT_TRUE(inside.ToCDouble(&shown)) << inside;
    EXPECT_DOUBLE_EQ(shown, 0.13);
    EXPECT_EQ(typed(fieldAfter(boundaryPage, "Resistance:"), "1OO"), inside);
    click(findByToolTip(boundaryPage, "Assign boundary condition to line"));
    clickWorld(0.0, 0.5);
    pick(list, "External Wall");
    // Beyond the condition's range a value is kept to it, as every numeric field keeps it.
    EXPECT_EQ(typed(fieldAfter(boundaryPage, "Air temperature:"), "1e30"), "1000.000");
    EXPECT_EQ(typed(fieldAfter(boundaryPage, "Resistance:"), "-1"), "0.000");
    type(fieldAfter(boundaryPage, "Air temperature:"), "0");
    type(fieldAfter(boundaryPage, "Resistance:"), " 0,04");
    clickWorld(0.3, 0.5);
    screenshot("journey_typed_numbers_wall");

    // The forgotten cut ends: the warning names them, and Cancel goes back to the Boundary page.
    dialogs().takeShown();
    dialogs().answer(L"There are unassigned boundaries", wxID_CANCEL);
    page(4);
    const std::wstring warning = dialogs().takeShown();
    EXPECT_NE(warning.find(L"2 edges, 0.600 m in all, will take the condition of a neighbouring"),
              std::wstring::npos)
        << wxString(warning).utf8_str().data();
    waitTasks();

    // Made adiabatic as the help says: nothing is left without a condition, so no warning.
    page(0);
    click(findLabelled(pageWindow(0), "Automatically generate adiabatic areas"));
    page(4);
    waitTasks();
    const std::wstring after = dialogs().takeShown();
    EXPECT_EQ(after.find(L"unassigned"), std::wstring::npos) << wxString(after).utf8_str().data();
    screenshot("journey_typed_numbers_results");

    // The section's width in millimetres as its field's format prints it, and the U of
    // 1 / (Rsi + d / lambda + Rse) as the numbers were typed.
    wxWindow* width = fieldAfter(pageWindow(4), "Width");
    ASSERT_TRUE(width);
    EXPECT_EQ(static_cast<wxTextCtrl*>(width)->GetValue(), "1000.0");
    wxWindow* u = fieldAfter(pageWindow(4), "U");
    ASSERT_TRUE(u);
    double shownU = 0;
    EXPECT_TRUE(static_cast<wxTextCtrl*>(u)->GetValue().ToCDouble(&shownU));
    EXPECT_NEAR(shownU, 1.0 / (0.13 + 0.3 / 0.5 + 0.04), 1e-4);
}

TEST_F(JourneyTypedNumbers, APerMonthTableKeepsItsValuesAndStaysOpenUntilTheyAreNumbers)
{
    // The outside air of "External Wall" per month, its table opened by the ">>" beside it.
    page(3);
    pick(findKind(pageWindow(3), wxCLASSINFO(wxListBox)), "External Wall");
    auto* airType = dynamic_cast<wxChoice*>(fieldAfter(pageWindow(3), "Air temp. type:"));
    ASSERT_TRUE(airType);
    choose(airType, "Per month");
    wxWindow* more = nullptr;
    ASSERT_TRUE(waitUntil(
        [&]
        {
            more = findLabelled(pageWindow(3), ">>");
            return more != nullptr;
        },
        30.0));
    // A click on a month's cell and typing there; an empty text empties the cell.
    const auto typeCell = [&](wxGrid* grid, int row, const std::string& text)
    {
        const wxRect cell = grid->CellToRect(row, 0);
        clickAt(grid->GetGridWindow(), grid->CalcScrolledPosition(cell.GetPosition()) +
                                           wxPoint(cell.width / 2, cell.height / 2));
        key(WXK_F2);
        key('A', wxMOD_CONTROL);
        key(WXK_BACK);
        if (!text.empty())
        {
            wxUIActionSimulator sim;
            sim.Text(text.c_str());
            settle(3);
        }
        key(WXK_RETURN);
    };
    std::vector<std::pair<wxString, wxString>> afterRefusals;
    std::vector<bool> openAfterRefusals;
    bool closedWhenNumbers = false;
    dialogs().drive(L"Temperatures",
                    [&](wxDialog& dialog)
                    {
                        auto* grid = dynamic_cast<wxGrid*>(findKind(&dialog, wxCLASSINFO(wxGrid)));
                        ASSERT_TRUE(grid);
                        typeCell(grid, 0, "5");
                        typeCell(grid, 11, "7");
                        // Letters in January, December emptied: each OK keeps the table open
                        // and the months their values.
                        typeCell(grid, 0, "abc");
                        typeCell(grid, 11, "");
                        for (int ok = 0; ok < 2; ++ok)
                        {
                            click(dialog.FindWindow(wxID_OK));
                            openAfterRefusals.push_back(dialog.IsModal());
                            if (!dialog.IsModal())
                                return;
                            afterRefusals.emplace_back(grid->GetCellValue(0, 0),
                                                       grid->GetCellValue(11, 0));
                            if (ok == 0)
                            {
                                typeCell(grid, 0, "abc");
                                typeCell(grid, 11, "");
                            }
                        }
                        typeCell(grid, 0, "3");
                        click(dialog.FindWindow(wxID_OK));
                        closedWhenNumbers = !dialog.IsModal();
                    });
    click(more);
    ASSERT_TRUE(dialogs().saw(L"Temperatures"));
    EXPECT_TRUE(dialogs().saw(L"January: please enter a number."));
    EXPECT_TRUE(dialogs().saw(L"December: please enter a number."));
    EXPECT_EQ(openAfterRefusals, std::vector<bool>(2, true));
    for (const auto& shown : afterRefusals)
    {
        EXPECT_EQ(shown.first, "5");
        EXPECT_EQ(shown.second, "7");
    }
    EXPECT_TRUE(closedWhenNumbers);

    std::vector<float> months;
    for (const auto& e :
         frame().project->getValidatorGraph()->getDictionaryValidator(0, 0, 0)->getGroup(
             "boundaries"))
    {
        auto node =
            boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(e.second.lock());
        parameter_map_t flows;
        if (node && getParameterWString("name", node->getParameterMap()) == L"External Wall" &&
            ky::getNestedParameterMap("flows", node->getParameterMap(), flows))
            getParameter("air_temperature_per_month", flows, months);
    }
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months[0], 3.f);
    EXPECT_EQ(months[11], 7.f);
}

} // namespace
