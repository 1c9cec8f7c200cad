// Climatic zone, town and import dialogs on small fixture data: starting place, country and
// city changes, the town filter, and the imported temperatures against the altitude lapse of
// the zone and T = Tx - (Tx - Te) ΔTf computed here.
#include "widgets/ClimaticZoneDlgs.h"

#include "LayoutTestSupport.h"
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <memory>

using namespace ZavokInteractiveWidgets;
using ky::heat_conduction_2d::ClimaticCity;
using ky::heat_conduction_2d::ClimaticData;
using ky::heat_conduction_2d::ClimaticTown;

namespace climatic_zone_dialogs_test
{

// Opens the dialog's widgets to the tests. The using-declarations inherit the constructors and
// re-export the named members as public; nothing is overridden, so the behaviour tested is that of
// ClimaticZoneDlg itself. A member renamed in the base class must be renamed here too.
class ZoneProbe : public ClimaticZoneDlg
{
public:
    using ClimaticZoneDlg::ClimaticZoneDlg;
    using ClimaticZoneDlg::m_altitudeText;
    using ClimaticZoneDlg::m_chooseTownButton;
    using ClimaticZoneDlg::m_cityChoice;
    using ClimaticZoneDlg::m_countryChoice;
    using ClimaticZoneDlg::m_noCitiesNote;
    using ClimaticZoneDlg::m_okButton;
};

class TownProbe : public TownDlg
{
public:
    using TownDlg::TownDlg;
    using TownDlg::m_filterText;
    using TownDlg::m_townsList;
};

class ImportProbe : public TemperatureImportFromCZDlg
{
public:
    using TemperatureImportFromCZDlg::TemperatureImportFromCZDlg;
    using TemperatureImportFromCZDlg::m_chooseZoneButton;
    using TemperatureImportFromCZDlg::m_factorText;
    using TemperatureImportFromCZDlg::m_txChoice;
    using TemperatureImportFromCZDlg::m_zoneText;
};

// Deleter for dialogs held by unique_ptr. A wxWidgets top-level window has to go through Destroy()
// instead of delete, because events for it may still be waiting in the queue.
template <class Dialog> struct Closer
{
    void operator()(Dialog* dialog) const
    {
        dialog->Destroy();
        // Destroy() puts a top-level window on a list for later deletion, so the pending events
        // are run at once and the dialog does not linger into the following test.
        widgets_test::runPendingEvents();
    }
};
template <class Dialog> using Owned = std::unique_ptr<Dialog, Closer<Dialog>>;

/// A country of `cities` cities: city i "<prefix>i" at 100 + 10 i m in zone 1 with January
/// 5 °C, one more degree each month; three towns.
ClimaticData country(const std::wstring& name, int cities)
{
    // The second argument is the first two letters of the name, "Al" for "Alphaland". With cities
    // = 0 the city loop is skipped but the three towns are still added, which gives a country with
    // towns and no place to choose.
    ClimaticData data(name, name.substr(0, 2));
    for (int i = 0; i < cities; ++i)
    {
        ClimaticCity c;
        c.name = name + L"City" + std::to_wstring(i);
        c.zone = 1;
        c.altitude = float(100 + 10 * i);
        // Month k gets 5 + k, so January is 5 °C and December 16 °C. Distinct values let a test
        // tell whether a month landed in the right slot.
        for (int k = 0; k < 12; ++k)
            c.temperatures[k] = float(5 + k);
        data.cities.push_back(c);
    }
    // Two names contain "abc" in different letter case and the one between them does not, so a
    // filtered row number differs from the town's index in the full list.
    const wchar_t* towns[] = {L"xAbCy", L"Other", L"abc"};
    for (int i = 0; i < 3; ++i)
    {
        ClimaticTown t;
        t.name = towns[i];
        t.area = L"Area";
        // Altitudes are 240, 340 and 440 m, none of them equal to a city altitude used in these
        // tests, so the number shown tells whether it came from a town or a city.
        t.altitude = float(240 + 100 * i);
        data.towns.push_back(t);
    }
    return data;
}

std::vector<ClimaticData> threeCountries()
{
    // The city counts 10, 2 and 3 differ, so the length of the city list shows which country is
    // displayed.
    return {country(L"Alphaland", 10), country(L"Betaland", 2), country(L"Gammaland", 3)};
}

// Imitates a user picking a row. SetSelection() changes the control without sending an event, so
// the choice event is sent separately; without it the dialog's handler would not run.
void sendChoice(wxChoice* choice, int row)
{
    choice->SetSelection(row);
    widgets_test::sendCommand(choice, wxEVT_CHOICE);
}

// Builds the parameter map of an air boundary with fixed temperature t and fixed humidity. The
// import dialog lists it by name as a Tx choice and takes t as Tx. The id has to equal the
// position in the boundary list.
parameter_map_t airBoundary(int id, const std::wstring& name, double t)
{
    parameter_map_t b{{"id", id}, {"name", name}, {"type", std::string("environment_air")}};
    b["flows"] = parameter_map_t{{"air_temperature_type", std::string("fixed")},
                                 {"air_temperature", t},
                                 {"humidity_type", std::string("fixed")},
                                 {"humidity", 0.5}};
    return b;
}


TEST(ClimaticZoneDialogs, StartingPlaceIsClampedAndShown)
{
    Owned<ZoneProbe> dialog(new ZoneProbe(nullptr, threeCountries(), -1, -1, -1, 0));
    dialog->InitDialog();
    EXPECT_EQ(dialog->GetTitle(), "Climatic Zone");
    ASSERT_EQ(dialog->m_countryChoice->GetCount(), 3u);
    EXPECT_EQ(dialog->m_countryChoice->GetSelection(), 0);
    ASSERT_EQ(dialog->m_cityChoice->GetCount(), 10u);
    EXPECT_EQ(dialog->m_cityChoice->GetSelection(), 0);
    EXPECT_EQ(dialog->m_cityChoice->GetString(1), "AlphalandCity1 (110 m slm)");
    EXPECT_EQ(dialog->m_altitudeText->GetValue(), "100");
    EXPECT_EQ(dialog->getAltitude(), 100.f);
    EXPECT_EQ(dialog->getTown(), -1);
    EXPECT_TRUE(dialog->m_okButton->IsEnabled());
    EXPECT_FALSE(dialog->m_noCitiesNote->IsShown());
    EXPECT_TRUE(widgets_test::saveScreenshot(dialog.get(), "ClimaticZoneDlg.png"));

    // Country 7 is past the end of three countries and becomes 2, the last one. Town 4 is also out
    // of range, as there are three towns, yet it is not clamped.
    Owned<ZoneProbe> last(new ZoneProbe(nullptr, threeCountries(), 7, 0, 4, 0));
    last->InitDialog();
    EXPECT_EQ(last->getCountry(), 2);
    EXPECT_EQ(last->m_countryChoice->GetSelection(), 2);
    EXPECT_EQ(last->getTown(), 4); // kept as given

    // City 50 of ten becomes index 9, whose altitude is 100 + 10 * 9 = 190 m.
    Owned<ZoneProbe> tenth(new ZoneProbe(nullptr, threeCountries(), 0, 50, -1, 0));
    tenth->InitDialog();
    EXPECT_EQ(tenth->getCity(), 9);
    EXPECT_EQ(tenth->m_cityChoice->GetSelection(), 9);
    EXPECT_EQ(tenth->m_altitudeText->GetValue(), "190");
}

TEST(ClimaticZoneDialogs, CountryCityTownAndAltitudeEdits)
{
    widgets_test::ScriptedDialogs dialogs;
    // Stands in for the user when the zone dialog opens the town dialog. The returned code is the
    // dialog's result; a dialog of another type is cancelled, so it cannot pass for a chosen town.
    dialogs.other = [](wxDialog* d) {
        auto* towns = dynamic_cast<TownDlg*>(d);
        if (!towns)
            return int(wxID_CANCEL);
        towns->InitDialog();
        // The list box is looked up by the default wxWidgets control name, since a plain TownDlg
        // does not expose its members. This relies on the control keeping that name.
        auto* list = dynamic_cast<wxListBox*>(
            wxWindow::FindWindowByName(wxListBoxNameStr, towns));
        // Row 2 of the unfiltered list is the third town, at 240 + 100 * 2 = 440 m.
        if (list)
            list->SetSelection(2);
        return int(wxID_OK);
    };
    Owned<ZoneProbe> dialog(new ZoneProbe(nullptr, threeCountries(), 0, 3, -1, 0));
    dialog->InitDialog();
    widgets_test::sendCommand(dialog->m_chooseTownButton, wxEVT_BUTTON);
    EXPECT_EQ(dialog->getTown(), 2);
    EXPECT_EQ(dialog->getAltitude(), 440.f);
    EXPECT_EQ(dialog->m_altitudeText->GetValue(), "440");

    // City 5 lies at 100 + 10 * 5 = 150 m, which replaces the town's 440 m although the town index
    // stays.
    sendChoice(dialog->m_cityChoice, 5);
    EXPECT_EQ(dialog->getCity(), 5);
    EXPECT_EQ(dialog->getAltitude(), 150.f);
    EXPECT_EQ(dialog->getTown(), 2); // a city change keeps the town

    // The town belonged to the old country.
    sendChoice(dialog->m_countryChoice, 1);
    EXPECT_EQ(dialog->getCountry(), 1);
    EXPECT_EQ(dialog->getCity(), 0);
    EXPECT_EQ(dialog->getTown(), -1);
    EXPECT_EQ(dialog->m_cityChoice->GetCount(), 2u);
    EXPECT_EQ(dialog->m_cityChoice->GetSelection(), 0);
    EXPECT_EQ(dialog->m_altitudeText->GetValue(), "100");

    // Text that is not wholly a number leaves the altitude at 100, while spaces around a number
    // are accepted.
    dialog->m_altitudeText->SetValue("12a");
    EXPECT_EQ(dialog->getAltitude(), 100.f);
    dialog->m_altitudeText->SetValue(" 350 ");
    EXPECT_EQ(dialog->getAltitude(), 350.f);
}

TEST(ClimaticZoneDialogs, CountryWithoutCitiesCannotBeChosen)
{
    // Two ways to have no city: a country with an empty city list, and no countries at all. Both
    // must leave the city at -1 and OK disabled.
    for (const std::vector<ClimaticData>& data :
         {std::vector<ClimaticData>{country(L"Italia", 0)}, std::vector<ClimaticData>{}})
    {
        Owned<ZoneProbe> dialog(new ZoneProbe(nullptr, data, 0, 0, -1, 0));
        dialog->InitDialog();
        EXPECT_EQ(dialog->m_cityChoice->GetCount(), 0u);
        EXPECT_EQ(dialog->getCity(), -1);
        EXPECT_FALSE(dialog->hasPlace());
        EXPECT_FALSE(dialog->m_okButton->IsEnabled());
        EXPECT_TRUE(dialog->m_noCitiesNote->IsShown());
        EXPECT_NE(dialog->m_noCitiesNote->GetLabel().Find("climaticCities.csv"), wxNOT_FOUND);
        sendChoice(dialog->m_cityChoice, 0); // nothing to choose: ignored
        EXPECT_EQ(dialog->getCity(), -1);
    }
    // Switching to a country without cities and back.
    std::vector<ClimaticData> mixed = {country(L"Alphaland", 2), country(L"Italia", 0)};
    Owned<ZoneProbe> dialog(new ZoneProbe(nullptr, mixed, 0, 0, -1, 0));
    dialog->InitDialog();
    sendChoice(dialog->m_countryChoice, 1);
    EXPECT_FALSE(dialog->m_okButton->IsEnabled());
    EXPECT_EQ(dialog->getCity(), -1);
    // Going back to a country with cities selects its first city again and enables OK, so the
    // disabled state is not permanent.
    sendChoice(dialog->m_countryChoice, 0);
    EXPECT_TRUE(dialog->m_okButton->IsEnabled());
    EXPECT_EQ(dialog->getCity(), 0);
    EXPECT_TRUE(widgets_test::saveScreenshot(dialog.get(), "ClimaticZoneDlgCityChosen.png"));
    sendChoice(dialog->m_countryChoice, 1);
    EXPECT_TRUE(widgets_test::saveScreenshot(dialog.get(), "ClimaticZoneDlgNoCities.png"));
}

TEST(ClimaticZoneDialogs, TownFilterReturnsIndicesOfTheFullList)
{
    Owned<TownProbe> dialog(new TownProbe(nullptr, country(L"Alphaland", 1).towns));
    dialog->InitDialog();
    EXPECT_EQ(dialog->GetTitle(), "Towns");
    ASSERT_EQ(dialog->m_townsList->GetCount(), 3u);
    EXPECT_EQ(dialog->m_townsList->GetString(0), "xAbCy, Area, 240 m slm");
    EXPECT_EQ(dialog->getSelectedTown(), 0);

    // Matching ignores case and accepts the text anywhere in the name: "ABC" keeps "xAbCy" and
    // "abc". SetValue() is used because it sends a text event, which ChangeValue() would not.
    dialog->m_filterText->SetValue("ABC");
    ASSERT_EQ(dialog->m_townsList->GetCount(), 2u);
    EXPECT_EQ(dialog->m_townsList->GetString(1), "abc, Area, 440 m slm");
    // Row 1 of the filtered list is town 2 of the full list. Callers index the full list with the
    // result, so returning the row would give them "Other".
    dialog->m_townsList->SetSelection(1);
    EXPECT_EQ(dialog->getSelectedTown(), 2);
    EXPECT_EQ(dialog->getAltitude(), 440.f);

    // With no rows left there is no selection, so the index is -1 and the altitude falls back to
    // 0.
    dialog->m_filterText->SetValue("nothing");
    EXPECT_EQ(dialog->m_townsList->GetCount(), 0u);
    EXPECT_EQ(dialog->getSelectedTown(), -1);
    EXPECT_EQ(dialog->getAltitude(), 0.f);

    dialog->m_filterText->SetValue("");
    ASSERT_EQ(dialog->m_townsList->GetCount(), 3u);
    // With all towns listed again, row and full-list index coincide.
    for (int k = 0; k < 3; ++k)
    {
        dialog->m_townsList->SetSelection(k);
        EXPECT_EQ(dialog->getSelectedTown(), k);
    }
}

TEST(ClimaticZoneDialogs, ImportAppliesAltitudeTxAndFactor)
{
    // One city at 100 m in zone 1 (1/200 °C per m), January 5 °C; a boundary at 20 °C.
    std::vector<ClimaticData> data = {country(L"Alphaland", 1)};
    widgets_test::ScriptedDialogs dialogs;
    // Plays the user in the zone dialog: keeps the starting city and types 300 m over its 100 m.
    // InitDialog() is called by hand because the scripted answer replaces the modal display that
    // would trigger it.
    dialogs.other = [](wxDialog* d) {
        auto* chosen = dynamic_cast<ClimaticZoneDlg*>(d);
        if (!chosen)
            return int(wxID_CANCEL);
        chosen->InitDialog();
        auto* altitude = dynamic_cast<wxTextCtrl*>(
            wxWindow::FindWindowByName(wxTextCtrlNameStr, chosen));
        if (altitude)
            altitude->SetValue("300");
        return int(wxID_OK);
    };
    Owned<ImportProbe> dialog(new ImportProbe(nullptr, "flows", data,
                                              {airBoundary(0, L"Inside", 20.0)},
                                              parameter_map_t()));
    EXPECT_EQ(dialog->GetTitle(), "Import from climatic zone");
    ASSERT_EQ(dialog->m_txChoice->GetCount(), 1u);
    EXPECT_EQ(dialog->m_txChoice->GetString(0), "Inside");
    EXPECT_EQ(dialog->m_txChoice->GetSelection(), wxNOT_FOUND);

    // No zone yet: nothing changes.
    std::vector<float> values(12, 99.f);
    // The vector is both input and output; without a zone it must come back untouched, which the
    // marker 99 proves.
    dialog->getMonthlyValues(values);
    EXPECT_EQ(values, std::vector<float>(12, 99.f));

    widgets_test::sendCommand(dialog->m_chooseZoneButton, wxEVT_BUTTON);
    EXPECT_EQ(dialog->getAltitude(), 300.f);
    EXPECT_EQ(dialog->m_zoneText->GetValue(), "AlphalandCity0 (300 m slm)");

    // Expected outside temperature: the place is 200 m above the city, so at 1/200 °C per m
    // January drops by 1 °C, from 5 to 4.
    const double te = 5.0 + (100.0 - 300.0) / 200.0;
    dialog->m_factorText->ChangeValue("0.5");
    dialog->getMonthlyValues(values); // no Tx boundary: Te whatever the factor
    ASSERT_EQ(values.size(), 12u);
    EXPECT_FLOAT_EQ(values[0], float(te));
    EXPECT_FLOAT_EQ(values[0], 4.0f);
    dialog->m_txChoice->SetSelection(0);
    dialog->getMonthlyValues(values);
    // With Tx = 20 and factor 0.5: 20 - (20 - 4) * 0.5 = 12.
    EXPECT_FLOAT_EQ(values[0], float(20 - (20 - te) * 0.5));
    EXPECT_FLOAT_EQ(values[0], 12.0f);
    // December is 11 degrees warmer than January, so Te = 15 and T = 20 - (20 - 15) * 0.5 = 17.5.
    EXPECT_FLOAT_EQ(values[11], float(20 - (20 - (te + 11)) * 0.5));
    EXPECT_TRUE(dialogs.texts.empty());
    EXPECT_TRUE(widgets_test::saveScreenshot(dialog.get(), "TemperatureImportFromCZDlg.png"));
}

TEST(ClimaticZoneDialogs, FactorIsReadAsEveryFieldReadsAndARefusedOneStopsOk)
{
    // January 5 °C at the zone's own altitude (100 m); Tx 20 °C.
    std::vector<ClimaticData> data = {country(L"Alphaland", 1)};
    widgets_test::ScriptedDialogs dialogs;
    // The zone dialog is accepted as it opens, without typing an altitude, so there is no lapse
    // correction and Te stays at 5 °C in January.
    dialogs.other = [](wxDialog* d)
    { return dynamic_cast<ClimaticZoneDlg*>(d) ? int(wxID_OK) : int(wxID_CANCEL); };
    Owned<ImportProbe> dialog(new ImportProbe(nullptr, "flows", data,
                                              {airBoundary(0, L"Inside", 20.0)},
                                              parameter_map_t()));
    widgets_test::sendCommand(dialog->m_chooseZoneButton, wxEVT_BUTTON);
    dialog->m_txChoice->SetSelection(0);
    bool closing = false; // the OK click went on to the dialog, which ends it
    // The handler does not call Skip(), so an OK click that reaches the dialog ends here. The
    // dialog stays usable for the following cases, and the flag records that the click was let
    // through.
    dialog->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { closing = true; }, wxID_OK);

    struct Case
    {
        const char* text;
        bool ok;
        float january; // T = 20 - (20 - 5) ΔTf
    };
    // Comma and point both work as decimal separator: 20 - 15 * 0.5 = 12.5, and factor 1 gives Te
    // itself, 5. Refused are letters, trailing characters, a second separator, and "1OO", written
    // with the letter O.
    const Case cases[] = {
        {"0,5", true, 12.5f}, {" 0.5 ", true, 12.5f}, {"1", true, 5.f},
        {"abc", false, 0},    {"0,5x", false, 0},      {"1OO", false, 0},
        {"", false, 0},       {"0,5,0", false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Messages and the flag are reset for each case, so that a result left by the previous
        // text cannot satisfy the checks.
        dialogs.texts.clear();
        closing = false;
        dialog->m_factorText->ChangeValue(c.text);
        // A fresh vector of 99s: a refused factor must leave it as it is, instead of silently
        // counting as 1, which would give 5.
        std::vector<float> values(12, 99.f);
        dialog->getMonthlyValues(values);
        EXPECT_FLOAT_EQ(values[0], c.ok ? c.january : 99.f) << "never 1 for a refused factor";
        widgets_test::sendCommand(dialog->FindWindow(wxID_OK), wxEVT_BUTTON);
        if (c.ok)
        {
            EXPECT_TRUE(dialogs.texts.empty());
            EXPECT_TRUE(closing);
            EXPECT_TRUE(dialog->m_factorText->GetToolTipText().empty());
            continue;
        }
        // OK names the field and why, and the dialog stays open with the field marked.
        ASSERT_EQ(dialogs.texts.size(), 1u);
        // The message box text carries the field's label in front of the reason, while the tooltip
        // on the field itself gives the reason alone.
        EXPECT_EQ(dialogs.texts[0],
                  std::string("Error: \u0394T factor: \"") + c.text + "\" is not a number.");
        EXPECT_FALSE(closing);
        EXPECT_EQ(dialog->m_factorText->GetToolTipText(),
                  wxString::FromUTF8(std::string("\"") + c.text + "\" is not a number"));
    }
}

// A boundary list that fails to evaluate must be reported in one message and must leave the
// caller's values alone. Here the single boundary has id 3 at position 0.
TEST(ClimaticZoneDialogs, ImportReportsABoundaryListItCannotEvaluate)
{
    std::vector<ClimaticData> data = {country(L"Alphaland", 1)};
    widgets_test::ScriptedDialogs dialogs;
    dialogs.other = [](wxDialog* d) {
        return dynamic_cast<ClimaticZoneDlg*>(d) ? int(wxID_OK) : int(wxID_CANCEL);
    };
    // Boundary ids must follow their positions.
    Owned<ImportProbe> dialog(new ImportProbe(nullptr, "flows", data,
                                              {airBoundary(3, L"Wrong", 20.0)},
                                              parameter_map_t()));
    widgets_test::sendCommand(dialog->m_chooseZoneButton, wxEVT_BUTTON);
    std::vector<float> values(12, 7.f);
    dialog->getMonthlyValues(values);
    EXPECT_EQ(values, std::vector<float>(12, 7.f));
    ASSERT_EQ(dialogs.texts.size(), 1u);
    // rfind() with start position 0 can match at the very beginning alone, so this checks the
    // prefix and leaves the rest of the wording free.
    EXPECT_EQ(dialogs.texts[0].rfind("Error: ", 0), 0u) << dialogs.texts[0];
}

} // namespace climatic_zone_dialogs_test
