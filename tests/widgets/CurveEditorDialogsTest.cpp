// The curve editor dialogs: units by kind, the climatic and file imports run through their
// modal steps (answered by a dialog hook and a scripted file chooser), and the material curve
// dialog with its grid; screenshots of both dialogs with a year-long curve.

#include "LayoutTestSupport.h"
#include "LibraryTestSupport.h"

#include "core/UnitsManager.h"
#include "heat_conduction_2d/Psychrometrics.h"
#include "rendering/CurveEditorGLCanvas.h"
#include "rendering/ZCMPCurveEditorGLCanvas.h"
#include "widgets/ClimaticZoneDlgs.h"
#include "widgets/CurveEditorDlg.h"
#include "widgets/CurveEditorMainPanel.h"
#include "widgets/LibraryDialogs.h"
#include "widgets/ZCMPCurveEditorDlg.h"

#include <boost/make_shared.hpp>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <functional>
#include <memory>

using namespace ZavokInteractiveWidgets;
using ky::heat_conduction_2d::ClimaticCity;
using ky::heat_conduction_2d::ClimaticData;

namespace curve_dialogs_test
{

// Both parts are wide literals: the L prefix of the empty first one makes the whole concatenation
// wide, so the macro can stay a plain narrow string.
const std::wstring fontFolder = L"" TERMIVO_PROGRAM_DIR "/Fonts/en_US";

/// A year of monthly temperatures, 2 °C in January up to 24 °C in July.
CurveBuilder yearCurve()
{
    // The vector is filled by the call, and the loop below relies on it holding at least twelve
    // entries.
    std::vector<double> ms;
    ky::heat_conduction_2d::monthBoundaryTimes(ms);
    CurveBuilder b;
    // The values form a tent around index 6. Index 0 gives 2 + 22 * (1 - 6/6) = 2, index 3 gives
    // 13, index 6 gives exactly 24 and index 11 about 5.67. Dividing by 6.0 keeps the fraction,
    // which integer division would drop.
    for (int i = 0; i < 12; ++i)
        b.addPoint(ms[i], 2 + 22 * (1 - std::abs(i - 6) / 6.0));
    return b;
}

boost::shared_ptr<ky::UnitsManager> usUnits()
{
    // Tests that want metric labels pass a null pointer to the dialog instead, so this object
    // stands for the converted case alone.
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"US");
    return units;
}

/// One country with one city: January 5 °C, one degree more each month, vapour pressure
/// 1500 Pa (above saturation in the cold months).
std::vector<ClimaticData> oneCity()
{
    // With one country and one city there is nothing to choose between, so the tests can answer
    // the zone dialog with a bare OK and still know whose figures arrive.
    ClimaticData data(L"Alphaland", L"Al");
    ClimaticCity c;
    c.name = L"Alpha";
    c.zone = 1;
    c.altitude = 100;
    // January (k = 0) gets 5 °C and December (k = 11) gets 16 °C. The constant pressure makes the
    // expected humidity depend on the month's temperature only.
    for (int k = 0; k < 12; ++k)
    {
        c.temperatures[k] = float(5 + k);
        c.vapourPressures[k] = 1500;
    }
    data.cities.push_back(c);
    return {data};
}

/// The boundary-curve dialog with its protected parts in reach.
struct BoundaryDlg : CurveEditorDlg
{
    // Every boundary dialog starts from yearCurve(), so a test proves that nothing was changed by
    // comparing getCurve() with a fresh yearCurve(). Changing the start curve here breaks those
    // comparisons.
    BoundaryDlg(int kind, boost::shared_ptr<ky::UnitsManager> units = nullptr,
                std::vector<ClimaticData> climatic = oneCity())
        : CurveEditorDlg(nullptr, "flows", yearCurve(), kind, climatic, ParameterVector(),
                         parameter_map_t(), fontFolder, std::move(units))
    {
    }
    using CurveEditorDlg::m_bottomLabel;
    using CurveEditorDlg::m_curvePanel;
    using CurveEditorDlg::m_importFromFileButton;
    using CurveEditorDlg::m_importFromZoneButton;
    using CurveEditorDlg::m_unitLabel;
};

struct ImportProbe : CurveEditorImportFromFileDlg
{
    // The using declaration below makes the protected radio button public, so a test can switch
    // the format without going through the window's children.
    ImportProbe() : CurveEditorImportFromFileDlg(nullptr) {}
    using CurveEditorImportFromFileDlg::m_monthlyRadio;
};

/// The `index`-th child of `parent` of type T (the import dialog's own controls, reached as a
/// user would find them).
template <class T> T* nthChild(wxWindow* parent, int index)
{
    // The index is decremented only when the cast succeeds, because && stops early, so children of
    // other types are not counted. For index 3 the first three matches lower it to 0 and the
    // fourth is returned. Only direct children are searched, and too few matches give a null
    // pointer.
    for (wxWindow* child : parent->GetChildren())
        if (auto* t = dynamic_cast<T*>(child); t && index-- == 0)
            return t;
    return nullptr;
}

// A deleter for unique_ptr: wxWidgets top-level windows are to be closed with Destroy() and not
// with a plain delete, since events for them may still be pending.
template <class Dialog> struct DestroyLater
{
    void operator()(Dialog* d) const
    {
        // Destroy() on a dialog only schedules the deletion. The idle pass after it empties the
        // list of pending objects, so the window is really gone before the next case opens its
        // own.
        d->Destroy();
        wxTheApp->ProcessIdle();
    }
};
template <class Dialog> using Owned = std::unique_ptr<Dialog, DestroyLater<Dialog>>;

/// One scripted file import: the options typed into the import dialog, the columns clicked in
/// each preview step (empty: the step is cancelled).
struct ImportScript
{
    // False picks the first radio button of the import dialog, with one preview step for the
    // values. True picks the fourth, with one step for the times and one for the values.
    bool timeColumn = false;
    // Seconds per unit of the time column, kept as text because it is typed into a field: with
    // "3600" a cell holding 2 becomes 7200 s.
    wxString timeUnit = "1";
    // Counted from 1, whereas the column indices in steps count from 0.
    wxString startRow = "1";
    std::vector<std::vector<int>> steps;
};

/// Answers the import dialog by typing the script and pressing OK, and each preview step by
/// selecting its columns.
void answerImports(widgets_test::ScriptedDialogs& dialogs, const ImportScript& script,
                   std::vector<wxString>& stepTexts)
{
    // The counter lives on the heap because the lambda is copied into a callback and must keep its
    // place from one dialog to the next. Each call of answerImports starts again at step 0.
    auto step = std::make_shared<std::size_t>(0);
    // The script and the text list are captured by reference, so both must outlive every dialog
    // answered through this hook. The caller keeps them as locals beside the dialogs object.
    dialogs.other = [&script, &stepTexts, step](wxDialog* d) -> int
    {
        if (auto* import = dynamic_cast<CurveEditorImportFromFileDlg*>(d))
        {
            // The radio button is set before the fields are filled and OK is pressed, so the
            // handler sees the complete script at once.
            nthChild<wxRadioButton>(import, script.timeColumn ? 3 : 0)->SetValue(true);
            nthChild<wxTextCtrl>(import, 0)->SetValue(script.timeUnit);
            nthChild<wxTextCtrl>(import, 1)->SetValue(script.startRow);
            // The button command makes the dialog run its own OK handling on the typed values. The
            // return value below merely tells the caller of the modal dialog how it ended.
            widgets_test::sendCommand(import->FindWindow(wxID_OK), wxEVT_BUTTON);
            return int(wxID_OK);
        }
        auto* grid = dynamic_cast<wxGrid*>(d->FindWindow("grid"));
        // Anything but a preview is cancelled, and so is a preview beyond the end of the script.
        // An unexpected extra step therefore ends the import instead of reading past the vector.
        if (d->GetTitle() != "File to import" || !grid || *step >= script.steps.size())
            return int(wxID_CANCEL);
        auto* text = dynamic_cast<wxStaticText*>(d->FindWindow("stepText"));
        // The text is recorded before the columns are looked at, so a step the script cancels
        // still leaves its entry.
        stepTexts.push_back(text ? text->GetLabel() : wxString());
        // Reading the columns also moves the counter on, so the next preview gets the next entry
        // even if this one is cancelled.
        const std::vector<int>& columns = script.steps[(*step)++];
        if (columns.empty())
            return int(wxID_CANCEL);
        // Any selection the grid already has is cleared first. SelectCol with true then adds to
        // the selection, so {0, 1} ends with both columns selected, as the "two columns" case
        // needs.
        grid->ClearSelection();
        for (int c : columns)
            grid->SelectCol(c, true);
        return int(wxID_OK);
    };
}

TEST(CurveEditorDialog, UnitsByKindAndTheZoneButtonOnlyForClimaticQuantities)
{
    widgets_test::ScopedWorkingDirectory icons(widgets_test::dataFolder());
    struct Case
    {
        int kind;
        bool us;
        const wchar_t* label;
        bool zone;
    };
    // US units change the labels of kinds 1 and 3, while kind 2 is checked as a percentage without
    // them. The zone button is expected only for kinds 1 and 2, the two quantities the climatic
    // data can supply.
    const Case cases[] = {
        {1, false, L"\u00B0C", true},
        {1, true, L"F", true},
        {2, false, L"%", true},
        {3, false, L"W/m\u00B2", false},
        {3, true, L"Btu/(h*ft\u00B2)", false},
    };
    for (const Case& c : cases)
    {
        // A new dialog per case, because kind and units are handed over in the constructor. The
        // null pointer stands for no conversion.
        Owned<BoundaryDlg> dlg(new BoundaryDlg(c.kind, c.us ? usUnits() : nullptr));
        EXPECT_EQ(dlg->GetTitle(), "Curve Editor");
        EXPECT_EQ(dlg->GetSize(), wxSize(742, 460));
        EXPECT_EQ(dlg->m_unitLabel->GetLabel(), wxString(c.label)) << c.kind;
        EXPECT_EQ(dlg->m_importFromZoneButton->IsEnabled(), c.zone) << c.kind;
    }
}

TEST(CurveEditorDialog, KeyFieldsShowDisplayUnitsAndCancelOrOkLeaveTheCurveToTheCaller)
{
    widgets_test::ScopedWorkingDirectory icons(widgets_test::dataFolder());
    Owned<BoundaryDlg> dlg(new BoundaryDlg(1, usUnits()));
    CurveEditorMainPanel* panel = dlg->m_curvePanel;
    // Selecting through the state object does not by itself fill the text fields, so
    // updateKeyFields() follows before they are read.
    panel->getCurveCanvas()->state().select(6);
    panel->getCurveCanvas()->updateKeyFields();
    // July's 24 °C is 75.2 F; the key keeps °C.
    EXPECT_EQ(panel->m_posYText->GetValue(), "75.20");
    EXPECT_EQ(dlg->getCurve().keys[6].value, 24);

    widgets_test::ScriptedDialogs dialogs;
    // The hook answers for the user, so ShowModal() returns without waiting for input.
    dialogs.other = [](wxDialog*) { return int(wxID_CANCEL); };
    EXPECT_EQ(dlg->ShowModal(), wxID_CANCEL);
    EXPECT_EQ(dlg->getCurve(), yearCurve());

    // ChangeValue() sends no event, so the explicit wxEVT_TEXT after it is the single edit the
    // panel sees. 32 F is (32 - 32) * 5/9 = 0 °C.
    panel->m_posYText->ChangeValue("32");
    widgets_test::sendCommand(panel->m_posYText, wxEVT_TEXT);
    dialogs.other = [](wxDialog*) { return int(wxID_OK); };
    EXPECT_EQ(dlg->ShowModal(), wxID_OK);
    EXPECT_DOUBLE_EQ(dlg->getCurve().keys[6].value, 0);
    // Editing the value changes the key in place: the curve still has its twelve keys.
    EXPECT_EQ(dlg->getCurve().keys.size(), 12u);
}

TEST(CurveEditorDialog, ClimaticImportsReplaceTheCurveByTheCitysYear)
{
    widgets_test::ScopedWorkingDirectory icons(widgets_test::dataFolder());
    widgets_test::ScriptedDialogs dialogs;
    // Temperature: the import dialog's zone button, the zone dialog answered OK.
    dialogs.other = [](wxDialog* d)
    {
        // This hook is entered twice in one import: pressing the ">>" button further down opens
        // the zone dialog from inside the first call, and that nested dialog is answered here.
        if (dynamic_cast<ClimaticZoneDlg*>(d))
            return int(wxID_OK);
        if (!dynamic_cast<TemperatureImportFromCZDlg*>(d))
            return int(wxID_CANCEL);
        // The button has no name to look up, so it is found by its label. Changing the label in
        // the dialog would leave it unpressed and the import without any data.
        for (wxWindow* child : d->GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child); button && button->GetLabel() == ">>")
                widgets_test::sendCommand(button, wxEVT_BUTTON);
        return int(wxID_OK);
    };
    Owned<BoundaryDlg> temperature(new BoundaryDlg(1));
    widgets_test::sendCommand(temperature->m_importFromZoneButton, wxEVT_BUTTON);
    const CurveBuilder& t = temperature->getCurve();
    // Twelve months and a closing key. The last one lies at 365 * 86400 = 31536000 s and repeats
    // January, so the year ends on the value it starts with.
    ASSERT_EQ(t.keys.size(), 13u);
    // The city's temperatures are stored as float, hence the comparison with float tolerance.
    EXPECT_FLOAT_EQ(t.keys[0].value, 5);
    EXPECT_FLOAT_EQ(t.keys[11].value, 16);
    EXPECT_EQ(t.keys[12].time, 31536000.0);
    EXPECT_EQ(t.keys[12].value, t.keys[0].value);
    EXPECT_EQ(t.post_infinity, 2);

    // Humidity: 1500 Pa over the saturation pressure, at most 1. Published saturation
    // pressures: 872 Pa at 5 °C, 1705 Pa at 15 °C, 1818 Pa at 16 °C.
    dialogs.other = [](wxDialog* d)
    { return dynamic_cast<ClimaticZoneDlg*>(d) ? int(wxID_OK) : int(wxID_CANCEL); };
    Owned<BoundaryDlg> humidity(new BoundaryDlg(2));
    widgets_test::sendCommand(humidity->m_importFromZoneButton, wxEVT_BUTTON);
    const CurveBuilder& h = humidity->getCurve();
    ASSERT_EQ(h.keys.size(), 13u);
    // January: 1500 / 872 is about 1.72, which the cap turns into exactly 1.
    EXPECT_EQ(h.keys[0].value, 1);
    // Index 10 is November at 5 + 10 = 15 °C, so about 0.88. December at 16 °C gives about 0.825.
    EXPECT_NEAR(h.keys[10].value, 1500 / 1705.0, 0.005);
    EXPECT_NEAR(h.keys[11].value, 1500 / 1818.0, 0.005);
    // The closing key repeats January's value after the cap, not the raw ratio.
    EXPECT_EQ(h.keys[12].value, 1);
    EXPECT_EQ(h.keys[12].time, 31536000.0);

    // A cancelled zone keeps the curve.
    dialogs.other = [](wxDialog*) { return int(wxID_CANCEL); };
    Owned<BoundaryDlg> kept(new BoundaryDlg(2));
    widgets_test::sendCommand(kept->m_importFromZoneButton, wxEVT_BUTTON);
    EXPECT_EQ(kept->getCurve(), yearCurve());
    // One dialogs object serves all three imports, so this covers them together: neither the two
    // that succeed nor the cancelled one shows a message.
    EXPECT_TRUE(dialogs.texts.empty());
}

TEST(CurveEditorDialog, FileImportRunsEveryStepAndKeepsTheCurveOnAnyRefusal)
{
    widgets_test::ScopedWorkingDirectory icons(widgets_test::dataFolder());
    widgets_test::ScratchFolder scratch;
    const std::wstring good = scratch.path("good.csv");
    // One file gathers the awkward forms: a byte order mark, quoted headings, mixed line ends, a
    // space before a number, a blank line, times out of order and the time 1 given twice.
    widgets_test::writeBytes(good, "\xEF\xBB\xBF\"time\",\"value\"\r\n2, 7\n0,5\n\n1,6\n1,9\n");
    const std::wstring bad = scratch.path("bad.csv");
    // The bad cell is in the second column of the third line, which is what the message has to
    // name, counting from 1 and including the heading.
    widgets_test::writeBytes(bad, "time,value\n0,5\n1,N/A\n");
    // The path is only built and nothing is written to it, so opening it must fail.
    const std::wstring missing = scratch.path("none.csv");

    struct Case
    {
        const char* name;
        std::wstring file; ///< empty: the chooser is cancelled
        ImportScript script;
        std::string message;       ///< the one message box, empty for none
        std::vector<double> times; ///< empty: the curve stays as it was
    };
    // The path goes through wxString to UTF-8, the form the message is compared in, so a scratch
    // folder with other than ASCII letters still matches.
    const std::string missingText =
        "Error: Cannot open the file \"" + wxString(missing).utf8_string() + "\".";
    const std::string folderText =
        "Error: Cannot open the file \"" + wxString(scratch.wfolder()).utf8_string() + "\".";
    // The hourly case takes the rows in file order, 7, 5, 6 and 9, one hour apart. The blank line
    // does not count as a row: the heading and four data lines make five, so start row 6 already
    // lies beyond the end.
    const Case cases[] = {
        {"time column in hours, unsorted and repeated",
         good,
         {true, "3600", "2", {{0}, {1}}},
         "",
         {0, 3600, 7200}},
        {"hourly values from row 2", good, {false, "1", "2", {{1}}}, "", {0, 3600, 7200, 10800}},
        {"N/A",
         bad,
         {true, "1", "2", {{0}, {1}}},
         "Error: The cell at row 3, column 2 is not a number. Operation aborted.",
         {}},
        {"two columns",
         good,
         {false, "1", "2", {{0, 1}}},
         "Error: You have to choose one column of the grid. Operation aborted.",
         {}},
        {"start row beyond",
         good,
         {false, "1", "6", {{1}}},
         "Error: Incorrect start row. Operation aborted.",
         {}},
        {"time unit 0",
         good,
         {true, "0", "2", {{0}, {1}}},
         "Error: The time unit must be a number greater than 0. Operation aborted.",
         {}},
        {"preview cancelled at step 2", good, {true, "1", "2", {{0}, {}}}, "", {}},
        {"file missing", missing, {false, "1", "1", {{0}}}, missingText, {}},
        {"a folder", scratch.wfolder(), {false, "1", "1", {{0}}}, folderText, {}},
        {"chooser cancelled", L"", {false, "1", "1", {{0}}}, "", {}},
    };
    for (const Case& c : cases)
    {
        widgets_test::ScriptedFileDialog files;
        // With no path scripted the file chooser counts as cancelled.
        if (!c.file.empty())
            files.paths = {c.file};
        widgets_test::ScriptedDialogs dialogs;
        std::vector<wxString> stepTexts;
        answerImports(dialogs, c.script, stepTexts);
        // The dialog is declared last and so destroyed first, while the scripted hooks it may
        // still call are in place.
        Owned<BoundaryDlg> dlg(new BoundaryDlg(1));
        widgets_test::sendCommand(dlg->m_importFromFileButton, wxEVT_BUTTON);

        // Each case reaches the chooser exactly once, the one with time unit 0 included. That unit
        // is thus refused only after a file was asked for, unlike a start row that is no number.
        ASSERT_EQ(files.requests.size(), 1u) << c.name;
        EXPECT_EQ(files.requests[0].message, "Select a file");
        EXPECT_EQ(files.requests[0].name, "filedlg");
        EXPECT_EQ(dialogs.texts.size(), c.message.empty() ? 0u : 1u) << c.name;
        // The failed expectation above does not stop the test, so the list is checked again before
        // its first entry is read.
        if (!c.message.empty() && !dialogs.texts.empty())
        {
            EXPECT_EQ(dialogs.texts[0], c.message) << c.name;
        }
        const CurveBuilder& curve = dlg->getCurve();
        // No expected times means a refused or cancelled import, which must leave the curve
        // exactly as it was, with no partial result.
        if (c.times.empty())
        {
            EXPECT_EQ(curve, yearCurve()) << c.name;
            continue;
        }
        // The sizes must agree before the loop indexes both lists, hence an assertion that ends
        // the test.
        ASSERT_EQ(curve.keys.size(), c.times.size()) << c.name;
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(curve.keys[i].time, c.times[i]) << c.name << " " << i;
        EXPECT_EQ(curve.pre_infinity, 0);
        EXPECT_FALSE(curve.weighted);
        if (c.script.timeColumn)
        {
            ASSERT_EQ(stepTexts.size(), 2u);
            EXPECT_TRUE(stepTexts[0].StartsWith("STEP 1")) << stepTexts[0];
            // First point per time: 1 h keeps 6, not 9; weights a third of an hour.
            EXPECT_EQ(curve.keys[1].value, 6);
            EXPECT_EQ(curve.keys[2].value, 7);
            // The keys are 3600 s apart and a third of that is 1200 s.
            EXPECT_EQ(curve.keys[1].in_weight, 1200);
        }
        else
        {
            ASSERT_EQ(stepTexts.size(), 1u);
            EXPECT_TRUE(stepTexts[0].StartsWith("Please choose")) << stepTexts[0];
            // Without a time column the file's order counts: the first data row holds 7 and
            // becomes time 0. With one, the row for time 0 would come first, and it holds 5.
            EXPECT_EQ(curve.keys[0].value, 7);
        }
    }

    // A start row that is no whole number is refused before any file is asked for, by name;
    // never row 1 in its place.
    for (const char* row : {"1OO", " 2x", "2,5", ""})
    {
        widgets_test::ScriptedFileDialog files;
        // A readable file is offered on purpose: if the check let the text through, the import
        // would carry on and change the curve.
        files.paths = {good};
        widgets_test::ScriptedDialogs dialogs;
        std::vector<wxString> stepTexts;
        ImportScript script{false, "1", row, {{1}}};
        answerImports(dialogs, script, stepTexts);
        Owned<BoundaryDlg> dlg(new BoundaryDlg(1));
        widgets_test::sendCommand(dlg->m_importFromFileButton, wxEVT_BUTTON);
        EXPECT_TRUE(files.requests.empty()) << row;
        ASSERT_EQ(dialogs.texts.size(), 1u) << row;
        EXPECT_EQ(dialogs.texts[0],
                  std::string("Error: Data starts from row: \"") + row + "\" is not a number.");
        EXPECT_EQ(dlg->getCurve(), yearCurve()) << row;
    }
}

TEST(CurveEditorDialog, FileChooserOpensInTheUsersFolderWithEveryFormatItReads)
{
    // The program runs from its own folder: the chooser must not open there.
    widgets_test::ScopedWorkingDirectory icons(widgets_test::dataFolder());
    widgets_test::ScratchFolder scratch;
    const std::wstring project = scratch.wfolder();
    const std::wstring text = scratch.path("values.txt");
    // No heading line here, so the script starts at row 1 and both lines are data.
    widgets_test::writeBytes(text, "0,5\n1,6\n");
    struct Case
    {
        const char* name;
        // An empty function stands for no main window; otherwise it is called for the folder to
        // open in.
        std::function<std::wstring()> owner; // what the main window says, if any
        wxString folder;
    };
    // The home folder is the fallback in two cases: nobody supplies a folder, or the supplied one
    // does not exist.
    const Case cases[] = {
        {"no main window", nullptr, wxGetHomeDir()},
        {"the project's folder", [project] { return project; }, wxString(project)},
        {"a folder gone", [project] { return project + L"/gone"; }, wxGetHomeDir()},
    };
    for (const Case& c : cases)
    {
        // The folder source is shared by the whole program, so the earlier one is kept here and
        // put back.
        const auto previous = setUserFilesFolder(c.owner);
        widgets_test::ScriptedFileDialog files;
        files.paths = {text};
        widgets_test::ScriptedDialogs dialogs;
        std::vector<wxString> stepTexts;
        ImportScript script{false, "1", "1", {{1}}};
        answerImports(dialogs, script, stepTexts);
        Owned<BoundaryDlg> dlg(new BoundaryDlg(1));
        widgets_test::sendCommand(dlg->m_importFromFileButton, wxEVT_BUTTON);
        // Restored before the first assertion, because a failing ASSERT leaves the test at once
        // and would hand this case's folder to later tests.
        setUserFilesFolder(previous);
        ASSERT_EQ(files.requests.size(), 1u) << c.name;
        EXPECT_EQ(files.requests[0].folder, c.folder) << c.name;
        EXPECT_NE(files.requests[0].folder, wxGetCwd()) << c.name;
        // Comma-separated text under any name: a ".txt" is offered and read.
        const wxArrayString filters = wxSplit(files.requests[0].wildcard, '|', '\0');
        ASSERT_EQ(filters.size(), 6u) << c.name;
        EXPECT_EQ(filters[1], "*.csv;*.CSV");
        EXPECT_EQ(filters[3], "*.txt;*.TXT");
        EXPECT_EQ(filters[5], "*.*");
        EXPECT_EQ(dlg->getCurve().keys.size(), 2u) << c.name;
    }
}

TEST(CurveEditorDialog, ImportDialogStartsOnTheHourlyFormat)
{
    Owned<ImportProbe> dlg(new ImportProbe);
    EXPECT_EQ(dlg->GetTitle(), "Import from file");
    EXPECT_FALSE(dlg->HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dlg->getFileFormat(), 0);
    // Setting the value in code sends no event, so the next check shows that getFileFormat() reads
    // the buttons when it is asked.
    dlg->m_monthlyRadio->SetValue(true);
    EXPECT_EQ(dlg->getFileFormat(), 2);
    EXPECT_TRUE(dlg->getPoints().empty());
}

TEST(MaterialCurveDialog, UnitsAroundThePanelAndTheSelectedKeyOnBothGrids)
{
    widgets_test::ScopedWorkingDirectory icons(widgets_test::dataFolder());
    // The inherited constructor saves repeating the long parameter list, and the other using lines
    // open the protected parts the checks need.
    struct Dlg : ZCMPCurveEditorDlg
    {
        using ZCMPCurveEditorDlg::m_curvePanel;
        using ZCMPCurveEditorDlg::m_xUnitLabel;
        using ZCMPCurveEditorDlg::m_yUnitLabel;
        using ZCMPCurveEditorDlg::ZCMPCurveEditorDlg;
    };
    CurveBuilder conductivity;
    conductivity.addPoint(-10, 0.5);
    conductivity.addPoint(40, 0.8);
    struct Case
    {
        int kind;
        bool us;
        const wchar_t* x;
        const wchar_t* y;
    };
    // Kind 2 is tried with US units to show that a quantity without a unit keeps "-" on both axes
    // and is not converted.
    const Case cases[] = {
        {1, false, L"\u00B0C", L"W/mK"}, {1, true, L"F", L"Btu/(h*ft*F)"}, {2, true, L"-", L"-"}};
    for (const Case& c : cases)
    {
        Owned<Dlg> dlg(
            new Dlg(nullptr, conductivity, c.kind, fontFolder, c.us ? usUnits() : nullptr));
        EXPECT_EQ(dlg->GetSize(), wxSize(804, 469));
        EXPECT_EQ(dlg->m_xUnitLabel->GetLabel(), wxString(c.x));
        EXPECT_EQ(dlg->m_yUnitLabel->GetLabel(), wxString(c.y));
        // The curve handed back is unconverted even with US units: only the labels and fields
        // follow the unit system.
        EXPECT_EQ(dlg->getCurve(), conductivity);
        ZCMPCurveEditorMainPanel* panel = dlg->m_curvePanel;
        panel->getCurveCanvas()->state().select(1);
        panel->getCurveCanvas()->updateKeyFields();
        // 40 °C is 104 F; 0.8 W/mK is 0.462 Btu/(h ft F).
        const bool converted = c.kind == 1 && c.us;
        EXPECT_EQ(panel->m_posXText->GetValue(), converted ? "104.00" : "40.00");
        EXPECT_EQ(panel->m_posYText->GetValue(), converted ? "0.46" : "0.80");
    }

    Owned<Dlg> dlg(new Dlg(nullptr, conductivity, 1, fontFolder, nullptr));
    ZCMPCurveEditorGLCanvas* canvas = dlg->m_curvePanel->getCurveCanvas();
    const CurveView& v = canvas->view();
    // These are copies taken while no key is selected, kept to compare with the grid after the
    // selection.
    const std::vector<double> quartersX = canvas->gridXs(), quartersY = canvas->gridYs();
    ASSERT_EQ(quartersX.size(), 3u);
    // Three lines at a quarter, half and three quarters of the visible range: index 1 is the
    // middle, index 2 lies at 0.75 of the height.
    EXPECT_NEAR(quartersX[1], (v.left() + v.right()) / 2.0, 1e-4);
    EXPECT_NEAR(quartersY[2], v.bottom() + 0.75 * (v.top() - v.bottom()), 1e-4);
    // Selecting a key adds one line per axis through the key, placed ahead of the quarter lines.
    canvas->state().select(0);
    const std::vector<double> xs = canvas->gridXs(), ys = canvas->gridYs();
    ASSERT_EQ(xs.size(), 4u);
    ASSERT_EQ(ys.size(), 4u);
    EXPECT_EQ(xs[0], -10);
    EXPECT_EQ(ys[0], 0.5);
    // The remaining lines equal the earlier ones exactly, so the selection did not move the view.
    EXPECT_EQ(std::vector<double>(xs.begin() + 1, xs.end()), quartersX);
}

TEST(CurveEditorScreenshots, BothDialogsWithAYearLongTemperatureCurve)
{
    widgets_test::ScopedWorkingDirectory icons(widgets_test::dataFolder());
    Owned<BoundaryDlg> boundary(new BoundaryDlg(1));
    boundary->m_curvePanel->getCurveCanvas()->state().select(6);
    boundary->m_curvePanel->getCurveCanvas()->updateKeyFields();
    EXPECT_TRUE(widgets_test::saveScreenshot(boundary.get(),
                                             widgets_test::screenshotPath("CurveEditorDlg.png")));
    // The time axis of a year-long view counts days below the panel; key times stay seconds.
    EXPECT_EQ(boundary->m_bottomLabel->GetLabel(), "d");
    // The expected text goes through float because the field shows a value of that precision. A
    // float holds about seven digits, so a time in seconds can differ from its double in the last
    // places.
    EXPECT_EQ(boundary->m_curvePanel->m_posXText->GetValue(),
              wxString::Format("%.2f", double(float(boundary->getCurve().keys[6].time))));

    struct Material : ZCMPCurveEditorDlg
    {
        using ZCMPCurveEditorDlg::m_curvePanel;
        using ZCMPCurveEditorDlg::ZCMPCurveEditorDlg;
    };
    // The same year-long curve is used in the material dialog, so both pictures can be compared.
    Owned<Material> material(new Material(nullptr, yearCurve(), 1, fontFolder, nullptr));
    material->m_curvePanel->getCurveCanvas()->state().select(3);
    material->m_curvePanel->getCurveCanvas()->updateKeyFields();
    EXPECT_TRUE(widgets_test::saveScreenshot(
        material.get(), widgets_test::screenshotPath("ZCMPCurveEditorDlg.png")));
    // Showing the dialog keeps the fields of the key selected before it appeared.
    const CurveKey& key3 = material->getCurve().keys[3];
    const ZCMPCurveEditorMainPanel* materialPanel = material->m_curvePanel;
    // The formatting the fields use, shared by the time and the value. Key 3 of the tent is 13,
    // shown as "13.00".
    const auto shown = [](double v) { return wxString::Format("%.2f", double(float(v))); };
    EXPECT_EQ(materialPanel->m_posXText->GetValue(), shown(key3.time));
    EXPECT_EQ(materialPanel->m_posYText->GetValue(), shown(key3.value));
    // The angles are only checked for being filled in, since the curve sets no values for them to
    // be compared with.
    EXPECT_FALSE(materialPanel->m_inAngleText->GetValue().empty());
    EXPECT_FALSE(materialPanel->m_outAngleText->GetValue().empty());
}

} // namespace curve_dialogs_test
