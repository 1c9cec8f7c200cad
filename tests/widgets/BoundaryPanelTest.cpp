// The boundary panel and its property pages: the unit registry on real controls, the page's
// values, rows and edits, its dialogs answered through the modal hook, the panel's identity
// edits, library rules and increased-resistance block, and screenshots of the three pages.

#include "widgets/BoundaryLibraryWindow.h"
#include "widgets/BoundaryPropertiesPanel.h"
#include "widgets/CurveEditorDlg.h"
#include "widgets/LibraryBoundary.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokTreeLibraryWidget.h"
#include "widgets/ZavokUnitsManager.h"

#include "core/DescriptorNumber.h"
#include "core/UnitsManager.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/BoundaryValueCheck.h"

#include "LayoutTestSupport.h"
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace boundary_panel_test
{

// Each call makes a new manager, so switching the system in one test or loop step leaves other
// tests untouched. The tests here ask for "SI", where temperatures stay in Celsius, and for "US",
// where they show in Fahrenheit.
boost::shared_ptr<ky::UnitsManager> unitSystem(const wchar_t* name)
{
    boost::shared_ptr<ky::UnitsManager> units(new ky::UnitsManager());
    units->setUnitSystem(name);
    return units;
}

// The using-declarations only lift inherited members to public access and take over the base
// constructors. Tests therefore act on the real controls and the real handlers; a control that is
// renamed or removed in the page breaks the build here rather than a check at run time.
class BoundaryPageProbe : public BoundaryPropertiesPanel
{
public:
    using BoundaryPropertiesPanel::BoundaryPropertiesPanel;
    using BoundaryPropertiesPanel::m_airTemperatureButton;
    using BoundaryPropertiesPanel::m_airTemperatureFactorText;
    using BoundaryPropertiesPanel::m_airTemperatureInfoText;
    using BoundaryPropertiesPanel::m_airTemperatureText;
    using BoundaryPropertiesPanel::m_airTemperatureTypeChoice;
    using BoundaryPropertiesPanel::m_analysisGroupText;
    using BoundaryPropertiesPanel::m_flowRateButton;
    using BoundaryPropertiesPanel::m_flowRateText;
    using BoundaryPropertiesPanel::m_flowRateTypeChoice;
    using BoundaryPropertiesPanel::m_flowRateTypeLabel;
    using BoundaryPropertiesPanel::m_humidityButton;
    using BoundaryPropertiesPanel::m_humidityInfoText;
    using BoundaryPropertiesPanel::m_humidityText;
    using BoundaryPropertiesPanel::m_humidityTypeChoice;
    using BoundaryPropertiesPanel::m_phiSatText;
    using BoundaryPropertiesPanel::m_resistanceButton;
    using BoundaryPropertiesPanel::m_resistanceText;
    using BoundaryPropertiesPanel::m_temperatureButton;
    using BoundaryPropertiesPanel::m_temperatureFactorText;
    using BoundaryPropertiesPanel::m_temperatureInfoText;
    using BoundaryPropertiesPanel::m_temperatureText;
    using BoundaryPropertiesPanel::m_temperatureTypeChoice;
    using BoundaryPropertiesPanel::m_useSettingsChoice;
};

// Opens the panel's controls to the tests in the same way as the page probe above, without
// overriding anything, so what a test sees is the behaviour of the panel itself.
class BoundaryPanelProbe : public ZavokBoundaryPanel
{
public:
    using ZavokBoundaryPanel::m_activeCheck;
    using ZavokBoundaryPanel::m_assignLineButton;
    using ZavokBoundaryPanel::m_assignStripButton;
    using ZavokBoundaryPanel::m_boundaryList;
    using ZavokBoundaryPanel::m_boundaryToIncreaseChoice;
    using ZavokBoundaryPanel::m_colourPicker;
    using ZavokBoundaryPanel::m_couplesList;
    using ZavokBoundaryPanel::m_detectedCouplesGrid;
    using ZavokBoundaryPanel::m_detectedGroupsGrid;
    using ZavokBoundaryPanel::m_getBoundaryButton;
    using ZavokBoundaryPanel::m_groupText;
    using ZavokBoundaryPanel::m_increasedBoundaryChoice;
    using ZavokBoundaryPanel::m_libraryButton;
    using ZavokBoundaryPanel::m_mainCoupleChoice;
    using ZavokBoundaryPanel::m_nameText;
    using ZavokBoundaryPanel::m_notesText;
    using ZavokBoundaryPanel::m_pagesNotebook;
    using ZavokBoundaryPanel::m_toleranceChoice;
    using ZavokBoundaryPanel::m_typeChoice;
    using ZavokBoundaryPanel::ZavokBoundaryPanel;
};

/// A page of its own in a frame, as the panel would set it up, counting its reports.
struct PageFixture
{
    // Declared first on purpose: members are built in order of declaration and destroyed in
    // reverse, so the counter exists before the frame and its controls and outlives them.
    GtkWarningCounter gtkWarnings;
    // The unit system is set before the page exists, and updateControls() runs after the page is
    // built so that its controls are covered too. Two boundary names are given, which makes 0 and
    // 1 the valid indices in every test that uses this fixture.
    explicit PageFixture(const std::string& key, const wchar_t* system = L"SI")
        : units(new ZavokUnitsManager())
    {
        units->setUnitsManager(unitSystem(system));
        // The page is a child window of the host frame, which owns it, so the fixture keeps a
        // plain pointer and never deletes it. The callback captures this, so a fixture must stay
        // where it was built.
        page = new BoundaryPageProbe(host.get(), key == "flows" ? 1 : 2, key, units,
                                     [this](parameter_map_t& map, bool relayout)
                                     {
                                         // The map is copied, so later edits do not alter what was
                                         // recorded. Both vectors grow together: relayouts[i]
                                         // tells whether the report in reported[i] asked for new
                                         // rows.
                                         reported.push_back(map);
                                         relayouts.push_back(relayout);
                                     });
        units->updateControls();
        page->setBoundaryNames({L"Inside", L"Outside"});
    }
    // Loads the map first, then fills the controls from it, then chooses the rows for the boundary
    // type. The default index 0 is the boundary "Inside"; a test passes -1 or 2 to stand outside
    // the two names.
    void show(const parameter_map_t& values, const std::string& type = "environment_air",
              int index = 0)
    {
        page->setValues(values, index);
        page->updateFromValues(true);
        page->updateLayout(type);
    }

    HostFrame host;
    boost::shared_ptr<ZavokUnitsManager> units;
    BoundaryPageProbe* page = nullptr;
    std::vector<parameter_map_t> reported;
    std::vector<bool> relayouts;
};

// Holds text values only. A number such as "base_boundary_id" has to be added afterwards with
// setParameter so that it is stored as a number.
parameter_map_t mapWith(std::initializer_list<std::pair<const char*, std::string>> texts)
{
    parameter_map_t map;
    for (const auto& t : texts)
        setParameter(t.first, map, t.second);
    return map;
}

std::vector<wxString> choiceStrings(wxChoice* choice)
{
    std::vector<wxString> strings;
    for (unsigned i = 0; i < choice->GetCount(); ++i)
        strings.push_back(choice->GetString(i));
    return strings;
}

int storedInt(const char* key, const parameter_map_t& map)
{
    int value = 0;
    getParameterInt(key, map, value);
    return value;
}

/// The map of a fixture boundary: "Exterior wall" in the default condition.
parameter_map_t fixtureBoundary(int id)
{
    parameter_map_t boundary;
    // The defaults go in first and the name, id and colour after them; in the other order the
    // defaults could overwrite what the tests look for.
    ky::heat_conduction_2d::initDefaultBoundary(boundary);
    setParameter("name", boundary, std::wstring(L"Exterior wall"));
    setParameter("id", boundary, id);
    // In 8-bit channels 0.2 is 51, 0.4 is 102 and 0.9 is about 229.5, which the colour picker
    // shows as 229. EditingBlockFollowsTheType checks exactly these three numbers, so change both
    // together.
    setParameter("color", boundary, ky::math::vec4<float>(0.2f, 0.4f, 0.9f, 1.0f));
    return boundary;
}

} // namespace boundary_panel_test

using namespace boundary_panel_test;

// One pair of controls for a temperature and one for kilograms serve all four cases, while the
// registry is new in each. What one case leaves in the labels is therefore the starting point of
// the next.
TEST(BoundaryUnitsRegistry, ShowsReadsAndRelabels)
{
    HostFrame host;
    auto* text = new wxTextCtrl(host.get(), wxID_ANY);
    // The degree sign is the two UTF-8 bytes C2 B0. The literal is split before the letter C
    // because a hex escape takes in every hex digit that follows, and C is one.
    auto* label = new wxStaticText(host.get(), wxID_ANY,
                                   wxString::FromUTF8("\xC2\xB0"
                                                      "C"));
    auto* kgText = new wxTextCtrl(host.get(), wxID_ANY);
    auto* kgLabel = new wxStaticText(host.get(), wxID_ANY, "kg");
    struct Case
    {
        const wchar_t* system;
        double value;
        const char* shown;
        const char* unit;
        const char* typed;
        double read;
    };
    // Fahrenheit is Celsius times 1.8 plus 32: 20 shows as 68, and typing 212 reads back as (212 -
    // 32) / 1.8 = 100. At -40 both scales meet, so there only the label shows that the system
    // changed. The last case types a decimal comma, which must read as 12.5.
    const Case cases[] = {
        {L"SI", 20.0, "20.00",
         "\xC2\xB0"
         "C",
         "25", 25.0},
        {L"US", 20.0, "68.00", "F", "68", 20.0},
        {L"US", -40.0, "-40.00", "F", "212", 100.0},
        {L"SI", 0.0, "0.00",
         "\xC2\xB0"
         "C",
         "12,5", 12.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        ZavokUnitsManager registry;
        // No unit is passed along with the control: the label's text at this moment names it. That
        // is why the label must read in Celsius again whenever a new case registers it.
        registry.addControl(text, label, L"%.2f");
        registry.addControl(kgText, kgLabel, L"%.1f");
        registry.setUnitsManager(unitSystem(c.system));
        registry.updateControls();
        registry.setValue(text, c.value);
        EXPECT_EQ(text->GetValue(), wxString::FromUTF8(c.shown));
        EXPECT_EQ(label->GetLabel(), wxString::FromUTF8(c.unit));
        // ChangeValue sends no text event, unlike SetValue, so the typed text simply stands in the
        // field until the registry is asked to read it.
        text->ChangeValue(c.typed);
        // Starts at a number none of the cases expects, so a call that reported success without
        // writing a value would fail the comparison.
        double value = -1;
        ASSERT_TRUE(registry.getValue(text, value));
        EXPECT_NEAR(value, c.read, 1e-9);
        // Calling it again in the same system rewrites nothing, not even typed text.
        registry.updateControls();
        EXPECT_EQ(text->GetValue(), c.typed);
        EXPECT_EQ(label->GetLabel(), wxString::FromUTF8(c.unit));
        // A unit the system does not list shows and reads unchanged, under its own name.
        registry.setValue(kgText, 12.5);
        EXPECT_EQ(kgText->GetValue(), "12.5");
        EXPECT_EQ(kgLabel->GetLabel(), "kg");
        // Back to the unit names the controls were registered with.
        registry.setUnitsManager(unitSystem(L"SI"));
        // Needed for the next case, not for this one. After a US case the label reads "F", and the
        // next registry would take that as the control's own unit instead of degrees Celsius.
        registry.updateControls();
    }
}

TEST(BoundaryUnitsRegistry, RefusedTextAndSecondRegistration)
{
    HostFrame host;
    auto* text = new wxTextCtrl(host.get(), wxID_ANY);
    auto* label = new wxStaticText(host.get(), wxID_ANY,
                                   wxString::FromUTF8("\xC2\xB0"
                                                      "C"));
    ZavokUnitsManager registry;
    registry.addControl(text, label, L"%.2f");
    registry.addControl(text, label, L"%.0f"); // the second entry wins
    registry.setUnitsManager(unitSystem(L"US"));
    registry.updateControls();
    registry.setValue(text, 20.0);
    // 20 degrees Celsius are 68 Fahrenheit; the "%.2f" of the first registration would have given
    // "68.00", so the text also tells which of the two formats is in use.
    EXPECT_EQ(text->GetValue(), "68");
    // Empty text, letters, blanks and a bare unit name all hold no number. For each of them the
    // read must return false, leave the caller's value at 7 and put the last shown text back, so
    // the field does not keep something that was never stored.
    for (const char* typed : {"", "abc", "  ", "F"})
    {
        text->ChangeValue(typed);
        double value = 7;
        EXPECT_FALSE(registry.getValue(text, value)) << typed;
        EXPECT_EQ(value, 7) << typed;
        EXPECT_EQ(text->GetValue(), "68") << typed; // the last shown text is back
    }
    // Without a units manager nothing is converted.
    ZavokUnitsManager bare;
    bare.addControl(text, label, L"%.1f");
    bare.setValue(text, 20.0);
    EXPECT_EQ(text->GetValue(), "20.0");
}

// The mold page is used because, of the three kinds, it is the one whose rows include both the
// humidity and "phi_sat". The texts are checked on the controls themselves, whether or not the row
// they belong to is shown for this boundary type.
TEST(BoundaryPropertiesPage, EmptyMapShowsDefaults)
{
    PageFixture f("mold");
    f.show(parameter_map_t());
    for (wxChoice* choice : {f.page->m_airTemperatureTypeChoice, f.page->m_temperatureTypeChoice,
                             f.page->m_humidityTypeChoice})
        EXPECT_EQ(choice->GetStringSelection(), "Constant");
    // No kind of flow rate is offered: the choice stays empty and hidden, and so does its title.
    EXPECT_EQ(f.page->m_flowRateTypeChoice->GetCount(), 0u);
    EXPECT_FALSE(f.page->m_flowRateTypeChoice->IsShown());
    EXPECT_FALSE(f.page->m_flowRateTypeLabel->IsShown());
    for (wxTextCtrl* text :
         {f.page->m_airTemperatureText, f.page->m_airTemperatureFactorText,
          f.page->m_temperatureText, f.page->m_temperatureFactorText, f.page->m_resistanceText,
          f.page->m_humidityText, f.page->m_phiSatText, f.page->m_flowRateText})
        EXPECT_EQ(text->GetValue(), "0.000");
    for (wxTextCtrl* info : {f.page->m_airTemperatureInfoText, f.page->m_temperatureInfoText,
                             f.page->m_humidityInfoText})
        EXPECT_TRUE(info->GetValue().empty());
    EXPECT_EQ(f.page->m_useSettingsChoice->GetStringSelection(), "Dedicated");
    EXPECT_TRUE(f.page->m_analysisGroupText->GetValue().empty());
    // Filling the controls must not count as an edit. Otherwise merely showing a boundary would
    // hand its owner a change that the user never made.
    EXPECT_TRUE(f.reported.empty());
}

// The table names rows that must be there and rows that must not. It does not compare whole lists,
// so a row that appears in neither column can come or go without failing a case; name it in one of
// them when it matters.
TEST(BoundaryPropertiesPage, RowsFollowTypeBaseAndKindOfValue)
{
    typedef std::vector<std::string> Keys;
    struct Case
    {
        const char* page;
        const char* type;
        parameter_map_t values;
        Keys shown;
        Keys absent;
    };
    parameter_map_t missingBase = mapWith({{"base", "flows"}});
    // Only the indices 0 and 1 have names in the fixture, so 9 points at no boundary. The page can
    // tell that a base was chosen but cannot find it.
    setParameter("base_boundary_id", missingBase, 9);
    const Case cases[] = {
        {"flows",
         "environment_air",
         parameter_map_t(),
         {"base", "air_temperature_type", "air_temperature", "surface_resistance", "flow_rate"},
         {"humidity", "humidity_type", "phi_sat", "air_temperature_info", "air_temperature_factor",
          "flow_rate_type_text", "flow_rate_type"}},
        {"dew",
         "environment_air",
         parameter_map_t(),
         {"air_temperature", "surface_resistance", "humidity_type", "humidity", "flow_rate"},
         {"phi_sat"}},
        {"mold",
         "environment_air",
         parameter_map_t(),
         {"air_temperature", "surface_resistance", "humidity", "phi_sat", "flow_rate"},
         {}},
        {"flows",
         "environment_air",
         mapWith({{"base", "dew"}}),
         {"base"},
         {"air_temperature", "surface_resistance", "analysis_group"}},
        {"mold",
         "environment_air",
         mapWith({{"base", "dew"}}),
         {"base", "phi_sat", "separator_3", "analysis_group"},
         {"surface_resistance", "humidity", "air_temperature"}},
        {"flows",
         "environment_air",
         mapWith({{"air_temperature_type", "int_ext_prop"}}),
         {"air_temperature_type", "air_temperature_factor"},
         {"air_temperature", "air_temperature_info"}},
        {"flows",
         "environment_air",
         mapWith({{"air_temperature_type", "climatic_zone"}}),
         {"air_temperature_type", "air_temperature_info"},
         {"air_temperature", "air_temperature_factor"}},
        // An unknown kind selects nothing and hides every window that depends on it.
        {"flows",
         "environment_air",
         mapWith({{"air_temperature_type", "tidal"}}),
         {"air_temperature_type"},
         {"air_temperature", "air_temperature_info", "air_temperature_factor"}},
        {"flows",
         "fixed_temperature",
         parameter_map_t(),
         {"temperature_type", "temperature", "analysis_group"},
         {"air_temperature", "surface_resistance", "flow_rate"}},
        {"mold", "wall", parameter_map_t(), {}, {"base", "analysis_group"}},
        // A base naming a removed boundary keeps the rows reduced and says why.
        {"dew", "environment_air", missingBase, {"base", "humidity"}, {"air_temperature"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.page) + " " + c.type);
        // A new page for every case, so no row left visible by one case can satisfy the next.
        PageFixture f(c.page);
        f.show(c.values, c.type);
        const Keys rows = f.page->visibleRowKeys();
        for (const std::string& key : c.shown)
            EXPECT_NE(std::find(rows.begin(), rows.end(), key), rows.end()) << key;
        for (const std::string& key : c.absent)
            EXPECT_EQ(std::find(rows.begin(), rows.end(), key), rows.end()) << key;
    }

    // Rows are one matter, the windows inside them another: the button, the value and the factor
    // are shown or hidden separately. A single page goes through three kinds in turn, so each
    // show() also has to undo what the kind before it made visible. IsShown() reads the window's
    // own flag and does not depend on its parents being on screen.
    PageFixture f("flows");
    f.show(mapWith({{"air_temperature_type", "int_ext_prop"}}));
    EXPECT_TRUE(f.page->m_airTemperatureButton->IsShown());
    EXPECT_TRUE(f.page->m_airTemperatureFactorText->IsShown());
    EXPECT_FALSE(f.page->m_airTemperatureText->IsShown());
    f.show(mapWith({{"air_temperature_type", "ext_prop"}}));
    EXPECT_FALSE(f.page->m_airTemperatureButton->IsShown());
    EXPECT_TRUE(f.page->m_airTemperatureFactorText->IsShown());
    f.show(mapWith({{"air_temperature_type", "tidal"}}));
    EXPECT_EQ(f.page->m_airTemperatureTypeChoice->GetSelection(), wxNOT_FOUND);

    PageFixture dew("dew");
    dew.show(missingBase);
    EXPECT_EQ(dew.page->m_useSettingsChoice->GetStringSelection(), "(missing boundary)");
    // The dew page of boundary 1, "Outside", may take over the flows of the same boundary but not
    // its own dew settings, which would make the page its own base. So "Flows - Outside" is listed
    // once and "Dew - Outside" not at all.
    dew.show(parameter_map_t(), "environment_air", 1);
    const std::vector<wxString> listed = choiceStrings(dew.page->m_useSettingsChoice);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Flows - Outside"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Dew - Outside"), 0);
}

TEST(BoundaryPropertiesPage, EditsWriteTheModelFirst)
{
    // With US units the typed and the stored numbers differ, which makes a missing conversion
    // visible: 68 must be stored as (68 - 32) / 1.8 = 20 and 212 as 100. The factor has no unit
    // and is stored as typed.
    PageFixture f("flows", L"US");
    f.show(parameter_map_t());
    // Enter and leaving the field store the same way.
    f.page->m_airTemperatureText->ChangeValue("68");
    sendCommand(f.page->m_airTemperatureText, wxEVT_TEXT_ENTER);
    f.page->m_temperatureText->ChangeValue("212");
    sendKillFocus(f.page->m_temperatureText);
    f.page->m_airTemperatureFactorText->ChangeValue("0.500");
    sendKillFocus(f.page->m_airTemperatureFactorText);
    f.page->m_analysisGroupText->ChangeValue(wxString::FromUTF8("Nord \xC3\xA8"));
    sendCommand(f.page->m_analysisGroupText, wxEVT_TEXT_ENTER);
    ASSERT_EQ(f.reported.size(), 4u);
    const parameter_map_t& values = f.page->getValues();
    EXPECT_NEAR(ky::floatParameter("air_temperature", values), 20.0, 1e-5);
    EXPECT_NEAR(ky::floatParameter("temperature", values), 100.0, 1e-5);
    EXPECT_NEAR(ky::floatParameter("air_temperature_factor", values), 0.5, 1e-9);
    EXPECT_EQ(getParameterWString("analysis_group", values), L"Nord \u00E8");
    // One entry for each of the four edits, all false: a new number or text leaves the set of rows
    // as it is, so no relayout is asked for.
    EXPECT_EQ(f.relayouts, std::vector<bool>(4, false));

    // Text that is no number is refused: the field shows the stored value again.
    for (wxTextCtrl* text : {f.page->m_humidityText, f.page->m_airTemperatureFactorText})
    {
        const wxString before = text->GetValue();
        text->ChangeValue("abc");
        sendKillFocus(text);
        EXPECT_EQ(text->GetValue(), before);
    }
    // Still four reports: a refused text is put back on screen without reaching the callback.
    EXPECT_EQ(f.reported.size(), 4u);

    // A type choice writes its key and asks for new rows.
    f.page->m_humidityTypeChoice->SetSelection(2);
    // SetSelection changes the control without raising an event, so the event that a user's choice
    // would bring is sent by hand. Without it the page would never learn of the selection.
    sendCommand(f.page->m_humidityTypeChoice, wxEVT_CHOICE);
    ASSERT_EQ(f.reported.size(), 5u);
    EXPECT_EQ(getParameterString("humidity_type", f.reported.back()), "per_month");
    EXPECT_TRUE(f.relayouts.back());

    // Without a boundary of the list (id -1 or past the end) nothing is written.
    for (int index : {-1, 2})
    {
        f.show(parameter_map_t(), "environment_air", index);
        f.page->m_airTemperatureText->ChangeValue("50");
        sendKillFocus(f.page->m_airTemperatureText);
        f.page->m_useSettingsChoice->SetSelection(0);
        sendCommand(f.page->m_useSettingsChoice, wxEVT_CHOICE);
        EXPECT_FALSE(ky::hasParameter("air_temperature", f.page->getValues())) << index;
    }
    EXPECT_EQ(f.reported.size(), 5u);
}

// The flow rate's field keeps to the range a script's value is checked against.
TEST(BoundaryPropertiesPage, TheFlowRateKeepsToItsDescriptorsRange)
{
    PageFixture f("flows");
    f.show(parameter_map_t());
    // The limits are looked up in the page's descriptor rather than written out here, so the test
    // follows when the range changes.
    const ParamDescriptor* range =
        ky::findBoundDescriptor(ky::heat_conduction_2d::boundaryPageDescriptor(), "flow_rate");
    ASSERT_TRUE(range);
    // Both texts are valid numbers, so they are not refused like "abc" but moved to the nearest
    // limit. The second pass starts from the stored minimum and has to arrive at the maximum.
    for (const auto& [typed, bound] :
         {std::make_pair("-1e300", "min"), std::make_pair("1e30", "max")})
    {
        f.page->m_flowRateText->ChangeValue(typed);
        sendKillFocus(f.page->m_flowRateText);
        // The two start with different values, so reads that wrote nothing could not agree by
        // chance. The comparison below is exact: the limit itself has to be stored, not something
        // close to it.
        double stored = 0, expected = 1;
        EXPECT_TRUE(ky::getDoubleParameter("flow_rate", f.page->getValues(), stored));
        ASSERT_TRUE(ky::getDoubleParameter(bound, *range, expected));
        EXPECT_EQ(stored, expected) << typed;
    }
}

// Each case is a kind of value whose button opens a dialog. A click must open exactly one, and
// cancelling it must leave the map as it was and report nothing.
TEST(BoundaryPropertiesPage, CancelledDialogsStoreNothing)
{
    struct Case
    {
        const char* page;
        const char* key;
        const char* type;
        const char* button;
    };
    const Case cases[] = {
        {"flows", "air_temperature_type", "climatic_zone", "air"},
        {"flows", "air_temperature_type", "houses", "air"},
        {"flows", "air_temperature_type", "per_month", "air"},
        {"flows", "air_temperature_type", "curve", "air"},
        {"flows", "air_temperature_type", "int_ext_prop", "air"},
        {"flows", "temperature_type", "per_month", "temperature"},
        {"mold", "humidity_type", "climatic_zone", "humidity"},
        {"mold", "humidity_type", "per_month", "humidity"},
        {"flows", "flow_rate_type", "per_month", "flow"},
        {"flows", "flow_rate_type", "curve", "flow"},
        {"flows", "", "", "resistance"},
        {"dew", "", "", "resistance"},
    };
    // The curve editor loads its icons from the program folder.
    ScopedWorkingDirectory cwd(dataFolder());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.page) + " " + c.key + " " + c.type);
        PageFixture f(c.page);
        parameter_map_t values;
        // The two resistance cases have an empty key because their button does not hang on a kind
        // of value; the page then gets an empty map.
        if (*c.key)
            setParameter(c.key, values, std::string(c.type));
        f.show(values);
        int opened = 0;
        ScriptedDialogs dialogs;
        // The result of this handler stands for the user's answer, so the modal call returns at
        // once. Without it the dialog would wait for someone to close it and the test would hang.
        dialogs.other = [&opened](wxDialog*)
        {
            ++opened;
            return wxID_CANCEL;
        };
        // Turned into a std::string so that the comparisons below look at the text; comparing the
        // char pointers would only compare addresses.
        const std::string button = c.button;
        wxButton* target = button == "air"           ? f.page->m_airTemperatureButton
                           : button == "temperature" ? f.page->m_temperatureButton
                           : button == "humidity"    ? f.page->m_humidityButton
                           : button == "flow"        ? f.page->m_flowRateButton
                                                     : f.page->m_resistanceButton;
        // This has to be a copy. getValues() gives access to the page's own map, and a reference
        // would compare that map with itself after the click.
        const parameter_map_t before = f.page->getValues();
        sendCommand(target, wxEVT_BUTTON);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(f.reported.empty());
        EXPECT_EQ(f.page->getValues().size(), before.size());
    }
}

TEST(BoundaryPropertiesPage, ACurveConfirmedInTheEditorIsStoredUnderItsKey)
{
    struct Case
    {
        const char* page;
        const char* typeKey;
        const char* boundaryType;
        const char* button;
        const char* curveKey;
    };
    const Case cases[] = {
        {"flows", "air_temperature_type", "environment_air", "air", "air_temperature_curve"},
        {"flows", "temperature_type", "fixed_temperature", "temperature", "temperature_curve"},
        {"mold", "humidity_type", "environment_air", "humidity", "humidity_curve"},
        {"flows", "flow_rate_type", "environment_air", "flow", "flow_rate_curve"},
    };
    // The curve editor loads its icons from the program folder.
    ScopedWorkingDirectory cwd(dataFolder());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.curveKey);
        PageFixture f(c.page);
        f.show(mapWith({{c.typeKey, "curve"}}), c.boundaryType);
        // A day: 0 at midnight, 10 at noon.
        CurveBuilder drawn;
        // Key times are in seconds, so the three keys lie at 0, 43200 and 86400. The value at hour
        // 24 repeats the one at hour 0, which lets the day end where it began.
        for (const double hour : {0.0, 12.0, 24.0})
        {
            CurveBuilder::key_t key;
            key.time = hour * 3600;
            key.value = hour == 12.0 ? 10 : 0;
            drawn.keys.push_back(key);
        }
        int opened = 0;
        ScriptedDialogs dialogs;
        dialogs.other = [&](wxDialog* dialog)
        {
            ++opened;
            // Any dialog other than the curve editor is cancelled. The page then reports nothing,
            // and the check for one report below fails instead of the test passing on the wrong
            // dialog.
            auto* editor = dynamic_cast<CurveEditorDlg*>(dialog);
            if (!editor)
                return wxID_CANCEL;
            // Writes straight into the curve the editor is holding, in place of drawing it with
            // the mouse; the OK result then makes the page take that curve over.
            editor->getCurve() = drawn;
            return wxID_OK;
        };
        const std::string button = c.button;
        wxButton* target = button == "air"           ? f.page->m_airTemperatureButton
                           : button == "temperature" ? f.page->m_temperatureButton
                           : button == "humidity"    ? f.page->m_humidityButton
                                                     : f.page->m_flowRateButton;
        sendCommand(target, wxEVT_BUTTON);
        EXPECT_EQ(opened, 1);
        ASSERT_EQ(f.reported.size(), 1u) << "the page reports the edit";
        // The page's own map and the map handed to the callback are both checked. The owner works
        // with the reported one, so a curve missing there would be lost even though the page still
        // shows it.
        const parameter_map_t* seen[] = {&f.page->getValues(), &f.reported.back()};
        for (const parameter_map_t* values : seen)
        {
            CurveBuilder stored;
            ASSERT_TRUE(getParameter(c.curveKey, *values, stored));
            EXPECT_TRUE(stored == drawn);
        }
    }
}

TEST(BoundaryPropertiesPage, DialogResultsAreStored)
{
    // Per-month humidity: the stored fraction 0.5 shows as 50; 62 typed stores 0.62. The
    // damaged list of three values opens as twelve.
    PageFixture f("mold");
    parameter_map_t values = mapWith({{"humidity_type", "per_month"}});
    setParameter("humidity_per_month", values, std::vector<float>{0.5f, 0.5f, 0.5f});
    f.show(values);
    wxString shown;
    ScriptedDialogs dialogs;
    dialogs.other = [&shown](wxDialog* dialog)
    {
        // A dialog that is really shown fills its controls when it is initialised. The hook
        // answers before that happens, so it is done here by hand; otherwise the grid would not
        // yet hold the stored values.
        dialog->InitDialog();
        wxGrid* grid = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (!grid)
                grid = dynamic_cast<wxGrid*>(child);
        if (!grid || grid->GetNumberRows() != 12)
            return wxID_CANCEL;
        shown = grid->GetCellValue(0, 0);
        grid->SetCellValue(3, 0, "62");
        // Returning wxID_OK only tells the caller that the dialog was confirmed. The button event
        // runs the dialog's own handling of OK first, which is where the edited grid is taken
        // over.
        sendCommand(dialog->FindWindow(wxID_OK), wxEVT_BUTTON);
        return wxID_OK;
    };
    sendCommand(f.page->m_humidityButton, wxEVT_BUTTON);
    EXPECT_EQ(shown, "50");
    ASSERT_EQ(f.reported.size(), 1u);
    std::vector<float> monthly;
    ASSERT_TRUE(getParameter("humidity_per_month", f.page->getValues(), monthly));
    ASSERT_EQ(monthly.size(), 12u);
    EXPECT_FLOAT_EQ(monthly[0], 0.5f);
    EXPECT_FLOAT_EQ(monthly[3], 0.62f);
    // The stored list had three months, so the months from index 3 on start as 0. Index 3 became
    // 62 percent, that is 0.62, while index 11 was not touched and keeps its 0.
    EXPECT_FLOAT_EQ(monthly[11], 0.0f);

    // TS 11300 "Ground" gives the factor 0.45.
    PageFixture g("flows");
    g.show(mapWith({{"temperature_type", "int_ext_prop"}}), "fixed_temperature");
    ScriptedDialogs table;
    table.other = [](wxDialog* dialog)
    {
        for (wxWindow* child : dialog->GetChildren())
            if (auto* grid = dynamic_cast<wxGrid*>(child))
            {
                // Makes sure row 9 is still "Ground" before selecting it. If the table's order
                // changes, the dialog is cancelled and the check for one report fails, rather than
                // some other row's factor being compared with 0.45.
                if (grid->GetCellValue(9, 0) != "Ground")
                    return wxID_CANCEL;
                // The event that a click on the cell would bring, sent directly to the grid. The
                // dialog takes its factor from the selected row, so returning wxID_OK without this
                // would leave "Ground" unchosen.
                wxGridEvent select(grid->GetId(), wxEVT_GRID_SELECT_CELL, grid, 9, 0);
                grid->GetEventHandler()->ProcessEvent(select);
                return wxID_OK;
            }
        return wxID_CANCEL;
    };
    sendCommand(g.page->m_temperatureButton, wxEVT_BUTTON);
    ASSERT_EQ(g.reported.size(), 1u);
    double factor = 0;
    ASSERT_TRUE(ky::getDoubleParameter("temperature_factor", g.page->getValues(), factor));
    EXPECT_NEAR(factor, 0.45, 1e-6);
}

// GoogleTest builds a new object for each test, so every one starts with a new panel and with
// changes at 0. The counter rises once for each time the panel calls back, which lets the tests
// tell a loaded boundary from an edited one.
class BoundaryPanelWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program folder is the current folder only while the panel is built. When SetUp()
        // returns, the earlier folder is back, so a test that opens further windows needing files
        // from there has to set up its own scope.
        ScopedWorkingDirectory cwd(dataFolder());
        panel = new BoundaryPanelProbe(host.get());
        panel->setBoundaryChangedCallback([this] { ++changes; });
        panel->setUnitsManager(unitSystem(L"SI"));
    }
    GtkWarningCounter gtkWarnings;
    HostFrame host;
    BoundaryPanelProbe* panel = nullptr;
    int changes = 0;
};

TEST_F(BoundaryPanelWindow, EditingBlockFollowsTheType)
{
    ASSERT_EQ(panel->getTypeKeys(),
              std::vector<std::string>({"environment_air", "fixed_temperature"}));
    ASSERT_EQ(panel->getPages().size(), 3u);
    EXPECT_EQ(panel->m_pagesNotebook->GetPageText(2), "Mold");
    EXPECT_FALSE(panel->isEditingBlockShown()); // nothing edited yet
    panel->setBoundaryNames({L"A", L"B"}, 1);
    struct Case
    {
        const char* type; // empty: no "type"
        bool shown;
    };
    // The order matters: the block is shown, hidden twice and shown again, so a panel that could
    // only hide it would fail the last case. The checks after the loop read the boundary of that
    // last case.
    for (const Case& c : {Case{"fixed_temperature", true}, Case{"", false}, Case{"wall", false},
                          Case{"environment_air", true}})
    {
        parameter_map_t map = fixtureBoundary(1);
        if (*c.type)
            setParameter("type", map, std::string(c.type));
        else
            map.erase("type");
        panel->setBoundary(map, 1);
        EXPECT_EQ(panel->isEditingBlockShown(), c.shown) << c.type;
        EXPECT_EQ(panel->getTypeIndex(), c.shown ? panel->m_typeChoice->GetSelection() : -1);
    }
    EXPECT_EQ(panel->m_nameText->GetValue(), "Exterior wall");
    EXPECT_EQ(panel->m_colourPicker->GetColour(), wxColour(51, 102, 229));
    // Five boundaries' worth of loading and naming must pass without a single callback, for none
    // of it is an edit.
    EXPECT_EQ(changes, 0);
}

TEST_F(BoundaryPanelWindow, IdentityEditsAndInvalidIds)
{
    panel->setBoundaryNames({L"A", L"B"}, 0);
    panel->setBoundary(fixtureBoundary(0), 0);
    // Enter in a field stores exactly as leaving it.
    struct Case
    {
        wxTextCtrl* text;
        const char* key;
        bool enter;
    };
    const Case cases[] = {{panel->m_nameText, "name", true},
                          {panel->m_nameText, "name", false},
                          {panel->m_groupText, "group", true},
                          {panel->m_notesText, "notes", false}};
    int expected = 0;
    for (const Case& c : cases)
    {
        // Builds a different text for every case, such as "name 1" and then "name 0". The second
        // case on the same field therefore cannot pass on the text the first one left behind.
        const wxString typed = wxString::Format("%s %d", c.key, int(c.enter));
        c.text->ChangeValue(typed);
        if (c.enter)
            sendCommand(c.text, wxEVT_TEXT_ENTER);
        else
            sendKillFocus(c.text);
        EXPECT_EQ(getParameterWString(c.key, panel->getBoundary()), typed.ToStdWstring());
        // Exactly one callback for each edit; a field that stored both on Enter and again through
        // another path would be counted twice here.
        EXPECT_EQ(changes, ++expected);
    }
    // With -1 stored as "id" no edit reaches a boundary.
    panel->setBoundaryNames({L"A", L"B"}, -1);
    EXPECT_EQ(panel->m_boundaryList->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(storedInt("id", panel->getBoundary()), -1);
    panel->m_nameText->ChangeValue("lost");
    sendKillFocus(panel->m_nameText);
    EXPECT_NE(getParameterWString("name", panel->getBoundary()), L"lost");
    EXPECT_EQ(changes, expected);
}

TEST_F(BoundaryPanelWindow, LibraryItems)
{
    panel->setBoundaryNames({L"A", L"B", L"C"}, 2);
    panel->setBoundary(fixtureBoundary(2), 2);

    // An item of the older form arrives with its three analysis maps and the previous id.
    LibraryBoundary old;
    setParameter("name", old.parameterMap, std::wstring(L"Library air"));
    setParameter("type", old.parameterMap, std::string("environment_air"));
    setParameter("air_temperature", old.parameterMap, 20.0);
    setParameter("id", old.parameterMap, 0);
    panel->applyLibraryItem(old);
    EXPECT_EQ(changes, 1);
    // The item brings the id 0 and the boundary being edited is number 2. The id says which
    // boundary an edit belongs to, so the panel has to keep its own and not the item's.
    EXPECT_EQ(storedInt("id", panel->getBoundary()), 2);
    for (const char* kind : {"flows", "dew", "mold"})
        EXPECT_TRUE(ky::findParameterMap(kind, panel->getBoundary())) << kind;
    EXPECT_EQ(panel->m_nameText->GetValue(), "Library air");

    // Its own flows as the dew base may go to the library, stored without the id.
    parameter_map_t own = fixtureBoundary(2);
    // findParameterMap points into the map itself, so this changes "own" in place. The base id 2
    // equals the boundary's own id, which makes the dew page depend on the flows of the same
    // boundary and on nothing outside it.
    ky::findParameterMap("dew", own)->operator[]("base_boundary_id") = 2;
    panel->setBoundary(own, 2);
    ScriptedDialogs dialogs;
    LibraryBoundary item;
    EXPECT_TRUE(panel->copyToLibraryItem(item));
    ASSERT_TRUE(ky::findParameterMap("dew", item.parameterMap));
    EXPECT_FALSE(
        ky::hasParameter("base_boundary_id", *ky::findParameterMap("dew", item.parameterMap)));
    EXPECT_TRUE(dialogs.texts.empty());

    // A dependency on another boundary is refused with the error box.
    ky::findParameterMap("dew", own)->operator[]("base_boundary_id") = 0;
    panel->setBoundary(own, 2);
    LibraryBoundary refused;
    // A key that no boundary has, placed in the target beforehand. That it is still there after
    // the refusal shows that the item was left as it was instead of being cleared or half filled.
    setParameter("marker", refused.parameterMap, 1);
    EXPECT_FALSE(panel->copyToLibraryItem(refused));
    EXPECT_TRUE(ky::hasParameter("marker", refused.parameterMap));
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(dialogs.texts[0], "Error: Selected boundary depends on another boundary. Please "
                                "remove this dependency before performing this operation.");

    // Without a valid id nothing is sent to the scene.
    panel->setBoundaryNames({L"A"}, -1);
    panel->applyLibraryItem(old);
    EXPECT_EQ(changes, 1);
}

TEST_F(BoundaryPanelWindow, IncreasedResistanceBlock)
{
    std::vector<parameter_map_t> reported;
    panel->setIncreasedResistanceCallback([&reported](const parameter_map_t& m)
                                          { reported.push_back(m); });
    panel->setIncreasedResistance({L"A", L"B"}, parameter_map_t());
    EXPECT_EQ(panel->m_toleranceChoice->GetStringSelection(), "High");
    EXPECT_EQ(panel->m_boundaryToIncreaseChoice->GetSelection(), 0);
    parameter_map_t damaged;
    // Both indices lie past the end, with two names and a tolerance of 9. The panel has to turn
    // them into no selection, since wxWidgets does not accept an index that the choice does not
    // have.
    setParameter("increased_boundary", damaged, 5);
    setParameter("tolerance", damaged, 9);
    panel->setIncreasedResistance({L"A", L"B"}, damaged);
    EXPECT_EQ(panel->m_increasedBoundaryChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(panel->m_toleranceChoice->GetSelection(), wxNOT_FOUND);

    // The edit is reported and goes no further than the panel.
    int reachedFrame = 0;
    host.get()->Bind(wxEVT_CHOICE, [&reachedFrame](wxCommandEvent&) { ++reachedFrame; });
    // Setting the check box raises no event, so nothing is reported yet. The choice event that
    // follows reports the whole block at once, which is why "active" arrives in that same map.
    panel->m_activeCheck->SetValue(true);
    panel->m_toleranceChoice->SetSelection(1);
    sendCommand(panel->m_toleranceChoice, wxEVT_CHOICE);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(ky::boolParameter("active", reported[0]));
    EXPECT_EQ(storedInt("tolerance", reported[0]), 1);
    // The damaged map left this choice without a selection, and the edit of the tolerance does not
    // repair that: wxNOT_FOUND, which is -1, is passed on as it stands.
    EXPECT_EQ(storedInt("increased_boundary", reported[0]), -1);
    EXPECT_EQ(reachedFrame, 0);
}

TEST_F(BoundaryPanelWindow, PageEditsReachTheBoundary)
{
    panel->setBoundaryNames({L"Inside", L"Exterior wall"}, 1);
    panel->setBoundary(fixtureBoundary(1), 1);
    int layouts = 0;
    panel->setLayoutChangedCallback([&layouts] { ++layouts; });
    // The "flows" page drops its own settings for the "flows" of boundary 0.
    auto* flows = panel->getPages()[0].second;
    wxChoice* base = nullptr;
    // The panel hands out its real pages, not the probe class, so the base choice is recognised by
    // its first entry, "Dedicated".
    for (wxWindow* child : flows->GetChildren())
        if (auto* choice = dynamic_cast<wxChoice*>(child))
            if (!base && choice->GetCount() > 0 && choice->GetString(0) == "Dedicated")
                base = choice;
    ASSERT_NE(base, nullptr);
    // "Dedicated" and the flows of boundary 0, "Inside". The flows of boundary 1 are missing
    // because this page edits them itself, so entry 1 stands for base "flows" with the id 0.
    ASSERT_EQ(base->GetCount(), 2u);
    base->SetSelection(1);
    sendCommand(base, wxEVT_CHOICE);
    EXPECT_EQ(changes, 1);
    // At least one layout is asked for, because rows disappear. How many times the panel does so
    // is left open.
    EXPECT_GE(layouts, 1);
    const parameter_map_t* stored = ky::findParameterMap("flows", panel->getBoundary());
    ASSERT_TRUE(stored);
    EXPECT_EQ(getParameterString("base", *stored), "flows");
    EXPECT_EQ(storedInt("base_boundary_id", *stored), 0);
    EXPECT_EQ(flows->visibleRowKeys(), std::vector<std::string>({"base"}));

    // The list moves on to boundary 0 before its map arrives: the page, still holding the map
    // of boundary 1, writes nothing into it.
    panel->setBoundaryNames({L"Inside", L"Exterior wall"}, 0);
    base->SetSelection(0);
    sendCommand(base, wxEVT_CHOICE);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(getParameterString("base", *ky::findParameterMap("flows", panel->getBoundary())),
              "flows");
}

TEST_F(BoundaryPanelWindow, ToolsListAndDetectedTables)
{
    // The clicked tool is highlighted and disabled until the tools are reset.
    sendCommand(panel->m_assignLineButton, wxEVT_BUTTON);
    sendCommand(panel->m_getBoundaryButton, wxEVT_BUTTON);
    EXPECT_TRUE(panel->m_assignLineButton->IsEnabled());
    EXPECT_FALSE(panel->m_getBoundaryButton->IsEnabled());
    EXPECT_EQ(panel->m_getBoundaryButton->GetBackgroundColour(), wxColour(150, 150, 255));
    panel->resetToolButtons();
    for (wxWindow* tool :
         {panel->m_assignLineButton, panel->m_assignStripButton, panel->m_getBoundaryButton})
        EXPECT_TRUE(tool->IsEnabled());

    // A picked boundary arrives as a queued list selection.
    panel->setBoundaryNames({L"A", L"B", L"C"}, 0);
    std::vector<int> selections;
    int releases = 0;
    // The frame and the panel both record into one list. The panel's handler calls Skip() so that
    // the panel's own handling and its parents still get the event; without it the test would
    // swallow what it is watching.
    host.get()->Bind(wxEVT_LISTBOX,
                     [&selections](wxCommandEvent& e) { selections.push_back(e.GetInt()); });
    panel->Bind(wxEVT_LISTBOX,
                [&selections](wxCommandEvent& e)
                {
                    selections.push_back(e.GetInt());
                    e.Skip();
                });
    // Mouse events do not travel up to the parent window as command events do. A release counted
    // here has therefore been passed on by the list on purpose.
    panel->Bind(wxEVT_LEFT_UP,
                [&releases](wxMouseEvent& e)
                {
                    ++releases;
                    e.Skip();
                });
    panel->postBoundarySelection(2);
    // The list shows the new selection at once, while its event is still waiting in the queue.
    // Only runPendingEvents() below delivers it, so the order of these checks matters.
    EXPECT_EQ(panel->m_boundaryList->GetSelection(), 2);
    runPendingEvents();
    ASSERT_FALSE(selections.empty());
    // Only the first entry is compared, since a single event that passes both the panel and the
    // frame is recorded twice.
    EXPECT_EQ(selections.front(), 2);

    // A release ending a click that changed the selection stays in the list; a click on the
    // selected entry travels on to the panel.
    sendCommand(panel->m_boundaryList, wxEVT_LISTBOX);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetEventObject(panel->m_boundaryList);
    panel->m_boundaryList->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(releases, 0);
    // The release before this one used up the note that the selection had changed. The same event
    // again therefore counts as a click on an entry that was already selected and reaches the
    // panel.
    wxMouseEvent again(wxEVT_LEFT_UP);
    again.SetEventObject(panel->m_boundaryList);
    panel->m_boundaryList->GetEventHandler()->ProcessEvent(again);
    EXPECT_EQ(releases, 1);

    panel->setCoupleChoices({L"A", L"B"}, 1);
    EXPECT_EQ(panel->m_couplesList->GetCount(), 2u);
    EXPECT_EQ(panel->m_mainCoupleChoice->GetStringSelection(), "B");
    // Indices beyond the names show empty cells.
    panel->setDetectedCouples({{0, 1}, {2, 7}}, {L"A", L"B", L"C"});
    ASSERT_EQ(panel->m_detectedCouplesGrid->GetNumberRows(), 2);
    EXPECT_EQ(panel->m_detectedCouplesGrid->GetCellValue(0, 1), "B");
    EXPECT_EQ(panel->m_detectedCouplesGrid->GetCellValue(1, 0), "C");
    EXPECT_TRUE(panel->m_detectedCouplesGrid->GetCellValue(1, 1).empty());
    panel->setDetectedCouples({}, {});
    EXPECT_EQ(panel->m_detectedCouplesGrid->GetNumberRows(), 0);
    // Each member gets its own row and the group's name stands only in its first one: North with
    // A, an empty name with C, then South with B. That makes three rows for two groups.
    panel->setDetectedGroups({{0, 2}, {1}}, {L"North", L"South"}, {L"A", L"B", L"C"});
    wxGrid* groups = panel->m_detectedGroupsGrid;
    ASSERT_EQ(groups->GetNumberRows(), 3);
    EXPECT_EQ(groups->GetCellValue(0, 0), "North");
    EXPECT_TRUE(groups->GetCellValue(1, 0).empty());
    EXPECT_EQ(groups->GetCellValue(1, 1), "C");
    EXPECT_EQ(groups->GetCellValue(2, 0), "South");
    EXPECT_EQ(groups->GetCellValue(2, 1), "B");
}

TEST_F(BoundaryPanelWindow, LibraryWindowWritesTheUserRootOnClose)
{
    ScratchFolder scratch;
    panel->setDataFolders(scratch.wfolder(), scratch.wfolder(), L"");
    ScriptedDialogs dialogs; // the missing files are reported once
    {
        ScopedWorkingDirectory cwd(dataFolder());
        sendCommand(panel->m_libraryButton, wxEVT_BUTTON);
    }
    wxFrame* window = panel->getLibraryWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShown());
    // Hiding keeps the window alive, so the same pointer can still be asked whether it is shown.
    // Closing it below is what makes the panel forget it and writes the user's file.
    panel->hideLibrary();
    EXPECT_FALSE(window->IsShown());
    window->Close();
    EXPECT_EQ(panel->getLibraryWindow(), nullptr);
    EXPECT_TRUE(fs::exists(fs::path(scratch.path("boundaries.bin"))));
    // A closed top-level window is destroyed later, when events are handled. Running them here
    // lets that happen while the scratch folder still exists; the window pointer must not be used
    // any more.
    runPendingEvents();
}

// A change of the data folders (the main window's settings) reaches the library: opening it
// again reads the new folders, after the old window wrote its user boundaries to the old file.
TEST_F(BoundaryPanelWindow, LibraryFollowsTheDataFolders)
{
    typedef BoundaryLibraryFiles::NodePtr NodePtr;
    ScratchFolder scratch;
    const auto library = [](const std::wstring& name)
    {
        NodePtr root = BoundaryLibraryFiles::makeFolder(L"saved");
        NodePtr item(new BoundaryLibraryNode(false, false));
        TreeLibraryItemTraits<LibraryBoundary>::setDisplayName(item->value, name);
        root->children.push_back(item);
        return root;
    };
    // Reads the names directly below the second of the two roots, the user's own boundaries. A
    // window of another class or a different number of roots gives an empty list, which fails the
    // comparison in the test instead of crashing it.
    const auto userNames = [](wxFrame* window)
    {
        auto* widget = dynamic_cast<BoundaryLibraryWidget*>(window);
        std::vector<std::wstring> out;
        if (!widget)
            return out;
        const auto& roots = widget->getPanel()->getTree()->files().rootNodes;
        if (roots.size() == 2)
            for (const NodePtr& child : roots[1]->children)
            {
                out.push_back(TreeLibraryItemTraits<LibraryBoundary>::displayName(child->value));
            }
        return out;
    };
    // Both folders get a file of the same name but with different content, "In old" and "In new",
    // so the names shown by a window tell which folder it was read from.
    for (const char* name : {"old", "new"})
    {
        fs::create_directories(scratch.folder / name);
        BoundaryLibraryFiles files;
        ASSERT_TRUE(files.saveToFile(
            scratch.path(std::string(name) + "/boundaries.bin"), libraryBinaryArchive,
            library(std::wstring(L"In ") + wxString(name).ToStdWstring())));
    }
    ScopedWorkingDirectory cwd(dataFolder());
    panel->setDataFolders(scratch.path("old"), scratch.path("old"), L"");
    panel->openLibrary();
    auto* first = dynamic_cast<BoundaryLibraryWidget*>(panel->getLibraryWindow());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(userNames(first), std::vector<std::wstring>{L"In old"});
    auto* tree = first->getPanel()->getTree();
    // The new node goes where the selection is, so the user's root is selected first. The node is
    // added in the open window's tree and is not yet in the file, which is what makes the later
    // look at the old file meaningful.
    tree->SelectItem(wxTreeItemId(tree->files().rootNodes[1]->treeItem));
    tree->addNode(library(L"Added")->children[0]->value, false);

    panel->setDataFolders(scratch.path("new"), scratch.path("new"), L"");
    panel->openLibrary();
    wxFrame* second = panel->getLibraryWindow();
    ASSERT_NE(second, nullptr);
    // From here on the first window serves as an address to compare and nothing more: it has been
    // replaced and may be destroyed as soon as events run.
    EXPECT_NE(second, first);
    EXPECT_EQ(userNames(second), std::vector<std::wstring>{L"In new"});
    runPendingEvents();
    // Gives work that the replaced window has put off several turns to finish before its file is
    // read back. With true, Yield returns quietly if another yield is already running.
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);

    // A separate reader takes the file from disk, so the check does not rest on what a window
    // still holds in memory. It must find two entries, "Added" first and the earlier "In old"
    // after it.
    BoundaryLibraryFiles reader;
    const NodePtr old =
        reader.readLibraryFile(scratch.path("old/boundaries.bin"), libraryBinaryArchive, -1, false);
    ASSERT_TRUE(old);
    ASSERT_EQ(old->children.size(), 2u);
    EXPECT_EQ(TreeLibraryItemTraits<LibraryBoundary>::displayName(old->children[0]->value),
              L"Added");
    second->Close();
    EXPECT_EQ(panel->getLibraryWindow(), nullptr);
    runPendingEvents();
}

// Saves one picture for each page and checks the layout on the way. The name with a degree sign,
// the group and the info text are there to give the controls something to show.
TEST_F(BoundaryPanelWindow, Screenshots)
{
    panel->setBoundaryNames({L"Interior 20 \u00B0C", L"Exterior wall"}, 1);
    parameter_map_t boundary = fixtureBoundary(1);
    setParameter("group", boundary, std::wstring(L"Facade"));
    panel->setBoundary(boundary, 1);
    panel->setInfoText(L"2 boundaries");
    panel->setIncreasedResistance({L"Interior 20 \u00B0C", L"Exterior wall"}, parameter_map_t());
    wxFrame* frame = host.get();
    const char* files[] = {"BoundaryPanel_Flows.png", "BoundaryPanel_Dew.png",
                           "BoundaryPanel_Mold.png"};
    for (int page = 0; page < 3; ++page)
    {
        panel->m_pagesNotebook->SetSelection(static_cast<size_t>(page));
        // The size is taken anew after each page change, because the pages differ in their rows.
        // The frame is made exactly as large as the panel says it needs, so a best size that is
        // too small shows up below as a child that sticks out.
        frame->SetClientSize(panel->GetBestSize());
        frame->Layout();
        const wxRect client(wxPoint(0, 0), panel->GetClientSize());
        for (wxWindow* child : panel->GetChildren())
            if (child->IsShown())
            {
                // Looks at the panel's direct children only, not at the controls inside the
                // notebook pages. A failure names the class of the child and the loop goes on, so
                // one run lists every child that is cut off.
                EXPECT_TRUE(client.Contains(child->GetRect()))
                    << child->GetClassInfo()->GetClassName();
            }
        EXPECT_TRUE(saveScreenshot(frame, screenshotPath(files[page])));
    }
}
