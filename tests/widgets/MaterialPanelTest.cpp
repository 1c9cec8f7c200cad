// The construction-materials panel: types offered by the mask, the rows each type shows, the
// refusal of non-physical values, the pick state, the calculators, textures and the library
// button. Forms and message boxes are answered by a modal-dialog hook.

#include "widgets/RefusedText.h"
#include "widgets/ZCMPCurveEditorDlg.h"
#include "widgets/ZavokConstructionMaterials.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokImageLibraryDlg.h"
#include "widgets/ZavokParamsDlg.h"

#include "LayoutTestSupport.h"
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include "core/UnitsManager.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/MaterialValueCheck.h"
#include "heat_conduction_2d/VapourFactor.h"

#include <boost/make_shared.hpp>

#include <wx/aui/auibook.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace material_panel_test
{

typedef ky::heat_conduction_2d::Material Material;
typedef ZavokConstructionMaterialsPanel Panel;

// Every panel in these tests runs in SI units, so a number typed in a field, the number held in
// the material and the expected number in a case can be compared without conversion.
boost::shared_ptr<ky::UnitsManager> siUnits()
{
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"SI");
    return units;
}

/// A 16 x 16 RGB picture of one grey level, identified by its name.
ky::image::bmp_image picture(unsigned char level)
{
    // The buffer holds 16 * 16 * 3 = 768 bytes, one per channel, which has to agree with the
    // width, height and RGB byte format passed beside it.
    return ky::image::bmp_image(16, 16, ky::image::bmp_image::format_rgb,
                                ky::image::bmp_image::type_unsigned_byte,
                                std::vector<unsigned char>(16 * 16 * 3, level));
}

ky::image::ImageID identity(const std::string& name)
{
    // Two calls with the same name give equal identities, which is how the texture test recognises
    // a picture after it was copied to another library. The size is the 768 bytes of the pixels
    // from picture().
    ky::image::ImageID id;
    id.name = name;
    id.size = 768;
    return id;
}

/// Project, default-library (read-only) and user-library images; the user library holds
/// four pictures, the project one.
std::vector<ImageLibraryEntry> threeLibraries()
{
    // The position in this list is the number used for textureLibraryID and for the current
    // library: 0 project, 1 default, 2 user. The libraries are held by shared pointers, so a copy
    // of the list given to a panel still refers to the same pictures the test counts.
    std::vector<ImageLibraryEntry> list{
        {L"Project images", boost::make_shared<ky::image::ImageLibrary>()},
        {L"Default material library images", boost::make_shared<ky::image::ImageLibrary>(true)},
        {L"User material library images", boost::make_shared<ky::image::ImageLibrary>()}};
    // The project picture takes slot 0, so the next picture copied there gets slot 1. The user
    // pictures fill slots 0 to 3, named user0 to user3, and the next one there gets slot 4.
    list[0].library->addImage(picture(10), identity("project"), false);
    for (int i = 0; i < 4; ++i)
        list[2].library->addImage(picture(static_cast<unsigned char>(50 + i)),
                                  identity("user" + std::to_string(i)), false);
    return list;
}

// Shared set-up of the tests: a host frame, a panel made on demand inside it, and the hook that
// answers dialogs. A test calls make() first, since the panel pointer is null until then.
class MaterialPanelTest : public ::testing::Test
{
protected:
    // The host frame owns the panel as its child window, so nothing here deletes it. A second call
    // adds another panel and moves the pointer to it; the earlier one lives on until the frame
    // goes.
    Panel* make(int mask = 0xFF)
    {
        panel = new Panel(host.get(), wxID_ANY, wxDefaultPosition, wxDefaultSize, mask);
        panel->setUnitsManager(siUnits());
        return panel;
    }
    void type(wxTextCtrl* text, const wxString& value)
    {
        // ChangeValue sends no text event, so the panel reacts to the Enter event alone, as when a
        // user finishes an entry.
        text->ChangeValue(value);
        sendCommand(text, wxEVT_TEXT_ENTER);
    }
    /// The grid row of a shown window, -1 when hidden or not in the grid.
    int gridRow(wxWindow* w) const
    {
        // IsShown reads the window's own flag and not that of its parents, so rows can be checked
        // while the host frame itself is still hidden.
        if (!w || !w->IsShown())
            return -1;
        auto* grid = dynamic_cast<wxGridBagSizer*>(w->GetContainingSizer());
        return grid ? grid->GetItemPosition(w).GetRow() : -1;
    }

    // Members are built in this order and destroyed in reverse: the working directory is already
    // the data folder when the frame and panel are made, and is restored only after the frame is
    // gone.
    ScopedWorkingDirectory icons{dataFolder()};
    HostFrame host;
    // Not owned. A test that destroys its panel sets this back to null so that no dangling pointer
    // is left.
    Panel* panel = nullptr;
    ScriptedDialogs dialogs;
};

// Checks three views of one list against each other: the labels shown, the stored code of each
// position, and the reverse table from code to position. The mask bits are not the codes: 0x22 has
// bits 1 and 5 set and offers codes 2 and 7.
TEST_F(MaterialPanelTest, TheMaskDecidesWhichTypesAreOffered)
{
    struct Case
    {
        int mask;
        std::vector<std::string> labels;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {0xFF,
         {"Standard", "Standard segment", "Adiabatic", "10077-2 Insulation", "Cavity", "Gas",
          "Transparent", "13947 Screw", "10077 r.s.b. segment"},
         {0, 1, 2, 4, 5, 6, 7, 8, 9}},
        {0x22, {"Adiabatic", "Transparent"}, {2, 7}},
    };
    for (const Case& c : cases)
    {
        Panel* p = make(c.mask);
        // A wrong count ends the test here, because the loop below would ask the choice for
        // strings past its end.
        ASSERT_EQ(p->getTypeChoice()->GetCount(), c.labels.size());
        for (unsigned i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(p->getTypeChoice()->GetString(i).utf8_string(), c.labels[i]);
        EXPECT_EQ(p->getTypeCodes(), c.codes);
        // Codes 0 to 10 are looked up, including those that neither case offers, such as 3 and 10,
        // which must give -1. With mask 0x22, code 7 is at position 1 and code 8 gives -1.
        for (int code = 0; code < 11; ++code)
        {
            int expected = -1;
            for (std::size_t i = 0; i < c.codes.size(); ++i)
                if (c.codes[i] == code)
                    expected = static_cast<int>(i);
            EXPECT_EQ(p->getTypeIndex()[static_cast<std::size_t>(code)], expected) << code;
        }
    }
}

TEST_F(MaterialPanelTest, HiddenChoiceEntriesKeepTheStoredCodes)
{
    make();
    panel->refreshFromMaterial();
    // The first flag keeps the full list of cavity types, the second keeps the r.s.b. segment
    // type. Here the cavity list shrinks to three entries and the type list stays whole.
    panel->hideChoiceEntries(false, true);
    EXPECT_EQ(panel->getCavityCodes(), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(panel->getCavityTypeChoice()->GetCount(), 3u);
    EXPECT_EQ(panel->getTypeCodes(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9}));

    // Positions shift, codes do not: a screw stays a screw, cavity type 4 stays 4.
    Material screw;
    screw.type = Material::screw_13947;
    screw.cavity_type = Material::cavity_10077_slightly_ventilated;
    // Code 8 sits at position 7 because code 3 is not in the list, and cavity code 4 sits at
    // position 2. Code that took a position for a code would turn this screw into another type.
    panel->setMaterial(screw);
    EXPECT_EQ(panel->getTypeChoice()->GetStringSelection(), "13947 Screw");
    EXPECT_EQ(panel->getCavityTypeChoice()->GetStringSelection(), "10077 slightly ventilated");
    Material m = panel->getMaterial(false);
    EXPECT_EQ(m.type, Material::screw_13947);
    EXPECT_EQ(m.cavity_type, Material::cavity_10077_slightly_ventilated);

    // A stored cavity type no longer offered shows no selection and is not rewritten.
    Material rsb;
    rsb.type = Material::cavity;
    rsb.cavity_type = Material::cavity_10077_rsb_unventilated;
    panel->setMaterial(rsb);
    EXPECT_EQ(panel->getCavityTypeChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(panel->getMaterial(false).cavity_type, Material::cavity_10077_rsb_unventilated);

    // Picking the last remaining entry stores its code.
    panel->getCavityTypeChoice()->SetSelection(2);
    // SetSelection changes the control silently, so the choice event is sent by hand to make the
    // panel read the new position. Position 2 of {0, 3, 4} stands for code 4.
    sendCommand(panel->getCavityTypeChoice(), wxEVT_CHOICE);
    EXPECT_EQ(panel->getMaterial(false).cavity_type, Material::cavity_10077_slightly_ventilated);

    // The other way round: every cavity type again, the r.s.b. segment type withdrawn.
    panel->hideChoiceEntries(true, false);
    // A second call starts again from the full set and does not narrow the list left by the first
    // one: the cavity codes hidden before are back.
    EXPECT_EQ(panel->getCavityCodes(), (std::vector<int>{0, 3, 4, 7, 9, 10}));
    EXPECT_EQ(panel->getTypeCodes(), (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(panel->getTypeIndex()[Material::rsb_segment_10077], -1);
    Material segment;
    segment.type = Material::rsb_segment_10077;
    panel->setMaterial(segment);
    // The same rule as for cavity types holds for the material type: with its entry withdrawn the
    // choice shows nothing, and reading the panel still returns the type that was set.
    EXPECT_EQ(panel->getTypeChoice()->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(panel->getMaterial(false).type, Material::rsb_segment_10077);
    panel->setMaterial(screw);
    EXPECT_EQ(panel->getTypeChoice()->GetStringSelection(), "13947 Screw");
}

TEST_F(MaterialPanelTest, ChoosingGasReplacesTheMaterialKeepingItsThickness)
{
    make();
    Material textured;
    // The texture, both conductivities and the notes are given values that differ from the
    // defaults, so the checks below can tell a replaced material from an edited one. Only the
    // thickness of 0.25 may survive.
    textured.textureLibraryID = 0;
    textured.textureID = 0;
    textured.thickness = 0.25;
    textured.conductivity = {2, 3};
    textured.notes = L"old";
    panel->setMaterial(textured);
    int choiceEvents = 0;
    // Bound on the panel and not on the choice control, since a command event travels up from
    // child to parent and this is where an owner would listen.
    panel->Bind(wxEVT_CHOICE, [&](wxCommandEvent&) { ++choiceEvents; });

    wxCommandEvent click(wxEVT_BUTTON);
    panel->OnSelectGasMaterial(click);
    // A notification may be queued and not sent at once, so the queue is emptied before the events
    // are counted.
    runPendingEvents();

    const Material m = panel->getMaterial(false);
    EXPECT_EQ(m.type, Material::gas);
    EXPECT_EQ(m.name, L"Air");
    EXPECT_EQ(m.color, (ky::math::vec4<float>{0.4f, 0.4f, 0.4f, 1.f}));
    EXPECT_EQ(m.volumetricMass, 1.232);
    EXPECT_EQ(m.dynamicViscosity, 1.761e-05);
    EXPECT_EQ(m.gasConductivity, 0.02496);
    EXPECT_EQ(m.specificThermalCapacity, 1008.0);
    EXPECT_EQ(m.textureLibraryID, -1);
    EXPECT_EQ(m.textureID, -1);
    EXPECT_EQ(m.thickness, 0.25);
    // A default material serves as the yardstick: fields that gas does not set must equal its
    // values, which shows that {2, 3} and the old notes are gone.
    Material expected;
    EXPECT_EQ(m.conductivity, expected.conductivity);
    EXPECT_EQ(m.notes, expected.notes);
    EXPECT_EQ(m.emissivity, expected.emissivity);
    // The owner listening on the panel hears of the type change.
    EXPECT_EQ(choiceEvents, 1);
    EXPECT_EQ(panel->getTypeChoice()->GetStringSelection(), "Gas");

    // A gas handed over takes its gas conductivity in both directions.
    Material gas = m;
    gas.gasConductivity = 0.03;
    panel->setMaterial(gas);
    // Right after the button the conductivity was still the default beside a gas conductivity of
    // 0.02496. It is setMaterial that copies the gas value, here 0.03, to x and y.
    EXPECT_EQ(panel->getMaterial(false).conductivity, (ky::math::vec2<double>{0.03, 0.03}));
}

TEST_F(MaterialPanelTest, NonPhysicalValuesAreRefusedAndTheFieldRestored)
{
    make();
    // One entry typed into one field. The expected value is what the material holds afterwards,
    // and refused tells whether exactly one message box must have appeared.
    struct Case
    {
        const char* label;
        std::function<wxTextCtrl*()> field;
        const char* typed;
        bool refused;
        std::function<double(const Material&)> value;
        double expected;
    };
    auto lx = [](const Material& m) { return m.conductivity.x; };
    auto ly = [](const Material& m) { return m.conductivity.y; };
    // A comma is read as the decimal separator. The upper limit is inclusive: 1e6 is taken and 2e6
    // refused. Text that is no number leaves the old 0.5 without a message box. The screw field
    // writes the same conductivity x as the plain field. Emissivity alone moves to the nearer end
    // of its range, 1.5 to 1 and -0.2 to 0, and still reports the entry.
    const Case cases[] = {
        {"negative conductivity", [&] { return panel->conductivityText(); }, "-1", true, lx, 0.5},
        {"zero conductivity", [&] { return panel->conductivityText(); }, "0", true, lx, 0.5},
        {"zero conductivity y", [&] { return panel->conductivityYText(); }, "0", true, ly, 0.5},
        {"conductivity the run takes as zero", [&] { return panel->conductivityText(); },
         "0,000001", true, lx, 0.5},
        {"conductivity beyond what the solver takes", [&] { return panel->conductivityText(); },
         "2e6", true, lx, 0.5},
        {"largest conductivity", [&] { return panel->conductivityText(); }, "1e6", false, lx, 1e6},
        {"negative screw conductivity", [&] { return panel->eqConductivityText(); }, "-3", true, lx,
         0.5},
        {"no number", [&] { return panel->conductivityText(); }, "abc", false, lx, 0.5},
        {"good conductivity", [&] { return panel->conductivityText(); }, "1,25", false, lx, 1.25},
        {"negative density", [&] { return panel->volumetricMassText(); }, "-5", true,
         [](const Material& m) { return m.volumetricMass; }, 1.0},
        {"negative specific heat", [&] { return panel->specificHeatText(); }, "-1", true,
         [](const Material& m) { return m.specificThermalCapacity; }, 1000.0},
        {"negative thickness", [&] { return panel->thicknessText(); }, "-0.1", true,
         [](const Material& m) { return m.thickness; }, 0.0},
        {"zero thickness", [&] { return panel->thicknessText(); }, "0", false,
         [](const Material& m) { return m.thickness; }, 0.0},
        {"zero texture scale", [&] { return panel->textureSizeText(); }, "0", true,
         [](const Material& m) { return m.textureSize; }, 1.0},
        {"texture scale", [&] { return panel->textureSizeText(); }, "0.5", false,
         [](const Material& m) { return m.textureSize; }, 0.5},
        {"emissivity above 1", [&] { return panel->emissivityText(); }, "1.5", true,
         [](const Material& m) { return m.emissivity; }, 1.0},
        {"emissivity below 0", [&] { return panel->emissivityText(); }, "-0.2", true,
         [](const Material& m) { return m.emissivity; }, 0.0},
        {"emissivity", [&] { return panel->emissivityText(); }, "0.8", false,
         [](const Material& m) { return m.emissivity; }, 0.8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Each case starts from a default material and an empty message list, so a value or
        // message left by the case before cannot satisfy it.
        panel->setMaterial(Material());
        dialogs.texts.clear();
        wxTextCtrl* text = c.field();
        type(text, c.typed);
        EXPECT_EQ(c.value(panel->currentMaterialRef()), c.expected);
        EXPECT_EQ(dialogs.texts.size(), c.refused ? 1u : 0u);
        // Emissivity cases are told apart by the word in their label and skipped here, because
        // that field has its own message, which is checked after the loop. A new emissivity case
        // needs the word in its label too.
        if (c.refused && std::string(c.label).find("emissivity") == std::string::npos)
        {
            EXPECT_NE(text->GetValue(), c.typed); // the stored value is shown again
            EXPECT_NE(dialogs.texts[0].find("Operation aborted."), std::string::npos);
        }
    }
    panel->setMaterial(Material());
    dialogs.texts.clear();
    type(panel->emissivityText(), "1.5");
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(dialogs.texts[0], "Error: Emissivity value must be between 0 and 1");
}

// The fields keep the rule of the material descriptors that a script call and a file keep
// too: whatever is typed (no number, NaN, infinity, a negative, beyond the range), the material
// holds a finite number inside the key's range, the value before or the range's end.
TEST_F(MaterialPanelTest, EveryFieldHoldsItsKeyToTheRangeOfTheDescriptors)
{
    make();
    // Ties a descriptor key to the text field that edits it and to the material value it ends up
    // in, so the limits come from the descriptors and are not repeated in the test.
    struct Field
    {
        const char* key;
        std::function<wxTextCtrl*()> text;
        std::function<double(const Material&)> value;
    };
    const Field fields[] = {
        {"conductivity_x", [&] { return panel->conductivityText(); },
         [](const Material& m) { return m.conductivity.x; }},
        {"conductivity_y", [&] { return panel->conductivityYText(); },
         [](const Material& m) { return m.conductivity.y; }},
        {"emissivity", [&] { return panel->emissivityText(); },
         [](const Material& m) { return m.emissivity; }},
        {"vapour_diffusion", [&] { return panel->vapourDiffusionText(); },
         [](const Material& m) { return m.vapourDiffusion; }},
        {"volumetric_mass", [&] { return panel->volumetricMassText(); },
         [](const Material& m) { return m.volumetricMass; }},
        {"specific_heat", [&] { return panel->specificHeatText(); },
         [](const Material& m) { return m.specificThermalCapacity; }},
        {"thickness", [&] { return panel->thicknessText(); },
         [](const Material& m) { return m.thickness; }},
    };
    for (const Field& f : fields)
    {
        const auto* d = ky::heat_conduction_2d::materialValueDescriptorOf(f.key);
        ASSERT_TRUE(d) << f.key;
        // The limits start at infinity. A descriptor must state a minimum, but a maximum is
        // optional: without one, max stays infinite and the upper check lets any finite number
        // pass.
        double min = -HUGE_VAL, max = HUGE_VAL;
        ASSERT_TRUE(ky::getDoubleParameter("min", *d, min)) << f.key;
        ky::getDoubleParameter("max", *d, max);
        // The same entries go to every field and need not have the same outcome: 7 fits a
        // thickness but lies above the emissivity limit of 1. The tiny -1e-9 probes just below a
        // lower limit of zero.
        for (const char* typed : {"abc", "nan", "inf", "-inf", "-1", "1e300", "7", "-1e-9"})
        {
            SCOPED_TRACE(std::string(f.key) + " " + typed);
            Material before;
            // With isotropy off, conductivity y is a value of its own with its own row, so its
            // field is tested apart from that of x.
            before.isotropic = false;
            panel->setMaterial(before);
            dialogs.texts.clear();
            type(f.text(), typed);
            const double held = f.value(panel->currentMaterialRef());
            EXPECT_TRUE(std::isfinite(held));
            EXPECT_GE(held, min);
            EXPECT_LE(held, max);
            const double number = std::strtod(typed, nullptr);
            // Four outcomes are allowed: the old value, either limit, or the typed number when it
            // lies in the range. NaN compares unequal to everything, so it cannot pass as the
            // typed number, and an infinite value has already failed the isfinite check.
            EXPECT_TRUE(held == f.value(before) || held == min || held == max ||
                        (held == number && number >= min && number <= max))
                << held;
        }
    }
}

TEST_F(MaterialPanelTest, RowsFollowTheTypeAndTheConductivityFlags)
{
    make();
    const std::vector<std::string> before{"name",       "isotropic",        "conductivity_x",
                                          "emissivity", "vapour_diffusion", "color",
                                          "texture",    "thickness",        "notes"};
    // A freshly made panel shows a shorter list. The rows for constant conductivity, density and
    // specific heat come only with the refresh from the material that follows.
    EXPECT_EQ(panel->visibleKeys(), before);
    panel->refreshFromMaterial();
    const std::vector<std::string> standard{
        "name",           "isotropic",        "constant_conductivity",
        "conductivity_x", "volumetric_mass",  "specific_thermal_capacity",
        "emissivity",     "vapour_diffusion", "color",
        "texture",        "thickness",        "notes"};
    ASSERT_EQ(panel->visibleKeys(), standard);
    // The grid packs the rows from the top in that order; label rows of the base layout:
    const int baseRow[] = {2, 3, 4, 5, 11, 14, 10, 15, 16, 17, 18, 20};
    for (int d = 0; d < 12; ++d)
        EXPECT_EQ(gridRow(panel->cellWindow(baseRow[d], 0)), d) << standard[d];
    // These nine rows and the twelve above together cover base rows 0 to 20, so no row of the
    // layout goes unchecked.
    for (int hidden : {0, 1, 6, 7, 8, 9, 12, 13, 19})
        EXPECT_EQ(gridRow(panel->cellWindow(hidden, 0)), -1) << hidden;
    EXPECT_EQ(panel->conductivityLabel()->GetLabel(), "Conductivity:");

    panel->isotropicCheck()->SetValue(false);
    sendCommand(panel->isotropicCheck(), wxEVT_CHECKBOX);
    EXPECT_EQ(panel->conductivityLabel()->GetLabel(), "Conductivity X:");
    // Conductivity x keeps grid row 3 and the y row slips in below it at row 4, the place density
    // held while the material was isotropic.
    EXPECT_EQ(gridRow(panel->cellWindow(5, 0)), 3);
    EXPECT_EQ(gridRow(panel->cellWindow(6, 0)), 4);
    EXPECT_EQ(gridRow(panel->cellWindow(6, 3)), 4); // its "R" button

    panel->constConductivityCheck()->SetValue(false);
    sendCommand(panel->constConductivityCheck(), wxEVT_CHECKBOX);
    // The two number rows give way to the two curve rows, which take over the same grid rows 3 and
    // 4.
    EXPECT_EQ(gridRow(panel->cellWindow(5, 0)), -1);
    EXPECT_EQ(gridRow(panel->cellWindow(6, 0)), -1);
    EXPECT_EQ(gridRow(panel->cellWindow(7, 1)), 3); // the two "Edit" buttons
    EXPECT_EQ(gridRow(panel->cellWindow(8, 1)), 4);
    EXPECT_FALSE(panel->currentMaterialRef().isotropic);
    EXPECT_FALSE(panel->currentMaterialRef().constant_conductivity);

    // A segment type shows its own short list.
    Material segment;
    segment.type = Material::standard_segment;
    panel->setMaterial(segment);
    EXPECT_EQ(panel->visibleKeys(),
              (std::vector<std::string>{"name", "emissivity", "vapour_diffusion", "color",
                                        "layer_thickness", "notes"}));
    // Layer thickness has base row 19, hidden for the standard type. It is the fifth of the six
    // keys here, so it is packed into grid row 4.
    EXPECT_EQ(gridRow(panel->cellWindow(19, 0)), 4);

    // A material written in (a picked area, a library material) brings its own rows, also when
    // only its isotropy differs from the one shown.
    panel->setMaterial(Material());
    EXPECT_EQ(gridRow(panel->cellWindow(6, 0)), -1);
    Material anisotropic;
    anisotropic.isotropic = false;
    // Both materials are of the standard type, so a panel that laid out its rows only on a change
    // of type would leave the y row hidden here.
    panel->setMaterial(anisotropic);
    EXPECT_EQ(gridRow(panel->cellWindow(5, 0)), 3);
    EXPECT_EQ(gridRow(panel->cellWindow(6, 0)), 4);
    EXPECT_EQ(panel->conductivityLabel()->GetLabel(), "Conductivity X:");
}

TEST_F(MaterialPanelTest, PickStateKeepsAreaAndSegmentTypesApartAndOkAppliesTheOptions)
{
    make();
    panel->refreshFromMaterial();
    std::vector<std::string> applied;
    // The callbacks only record their name and, for the first, the type code. The list then shows
    // which ones ran and in which order.
    panel->applyToSameName = [&](const Material& m)
    { applied.push_back("name " + std::to_string(m.type)); };
    panel->applyToSameAppearance = [&](const Material&) { applied.push_back("appearance"); };
    panel->applyThicknessToAll = [&] { applied.push_back("thickness"); };

    panel->enterPickMode();
    EXPECT_TRUE(panel->inPickMode());
    EXPECT_TRUE(panel->getOkButton()->IsShown());
    // The loop relies on the tool numbers running without gaps from toolAssign to toolEraseAll.
    for (int tool = Panel::toolAssign; tool <= Panel::toolEraseAll; ++tool)
        EXPECT_FALSE(panel->toolButton(tool)->IsEnabled());

    panel->getTypeChoice()->SetSelection(1); // "Standard segment"
    sendCommand(panel->getTypeChoice(), wxEVT_CHOICE);
    // A segment type cannot be chosen for a picked area: the choice jumps back to the entry shown
    // before, and the material keeps its type.
    EXPECT_EQ(panel->getTypeChoice()->GetSelection(), 0);
    EXPECT_EQ(panel->currentMaterialRef().type, Material::standard);
    panel->getTypeChoice()->SetSelection(2); // "Adiabatic": an area type may change
    sendCommand(panel->getTypeChoice(), wxEVT_CHOICE);
    EXPECT_EQ(panel->currentMaterialRef().type, Material::adiabatic);

    panel->sameNameCheck()->SetValue(true);
    panel->thicknessToAllCheck()->SetValue(true);
    sendCommand(panel->getOkButton(), wxEVT_BUTTON);
    // Code 2 is the adiabatic type picked above, so the callback received the edited material. The
    // name option runs before the thickness one, and the appearance option, left unticked, does
    // not run.
    EXPECT_EQ(applied, (std::vector<std::string>{"name 2", "thickness"}));
    EXPECT_FALSE(panel->inPickMode());
    EXPECT_FALSE(panel->getOkButton()->IsShown());
    EXPECT_FALSE(panel->sameNameCheck()->IsShown());
    for (int tool = Panel::toolAssign; tool <= Panel::toolEraseAll; ++tool)
        EXPECT_TRUE(panel->toolButton(tool)->IsEnabled());
    // Entering again starts with "Apply thickness to all materials" cleared.
    panel->enterPickMode();
    EXPECT_FALSE(panel->thicknessToAllCheck()->GetValue());
}

TEST_F(MaterialPanelTest, OneToolIsHighlightedAtATime)
{
    make();
    sendCommand(panel->toolButton(Panel::toolAssign), wxEVT_BUTTON);
    EXPECT_TRUE(panel->toolHighlighted(Panel::toolAssign));
    sendCommand(panel->toolButton(Panel::toolErase), wxEVT_BUTTON);
    EXPECT_FALSE(panel->toolHighlighted(Panel::toolAssign));
    EXPECT_TRUE(panel->toolHighlighted(Panel::toolErase));
    // Losing the highlight is all that happens to the earlier tool; it stays enabled and can be
    // chosen again.
    EXPECT_TRUE(panel->toolButton(Panel::toolAssign)->IsEnabled());
    sendCommand(panel->toolButton(Panel::toolEraseAll), wxEVT_BUTTON);
    // Erase all takes no highlight of its own and leaves the current one alone, so the erase tool
    // is still marked after it.
    EXPECT_TRUE(panel->toolHighlighted(Panel::toolErase));
    EXPECT_FALSE(panel->toolHighlighted(Panel::toolEraseAll));
    panel->refreshControls();
    // Refreshing the controls drops the highlight, so no tool is marked afterwards.
    EXPECT_FALSE(panel->toolHighlighted(Panel::toolErase));
}

TEST_F(MaterialPanelTest, CalculatorsWriteTheirResultThroughTheField)
{
    make();
    panel->refreshFromMaterial();
    // One run of a calculator: the handler to call, the values put in its form, the button that
    // closes it, and the material value expected afterwards. Refused means that one message box
    // must appear.
    struct Case
    {
        const char* label;
        void (Panel::*handler)(wxCommandEvent&);
        parameter_map_t typed; ///< SI values, as the form hands them back
        int answer;
        std::function<double(const Material&)> value;
        double expected;
        bool refused;
    };
    auto lx = [](const Material& m) { return m.conductivity.x; };
    auto ly = [](const Material& m) { return m.conductivity.y; };
    auto mu = [](const Material& m) { return m.vapourDiffusion; };
    // Conductivity is thickness over resistance, 0.2 / 0.5 = 0.4, and the vapour factor is Sd over
    // thickness, 2 / 0.1 = 20. The rows with a zero divisor and the cancelled one must leave the
    // defaults, 0.5 for conductivity and 5 for the vapour factor.
    const Case cases[] = {
        {"R x",
         &Panel::OnConductivityFromResistance,
         {{"r", 0.5}, {"s", 0.2}},
         wxID_OK,
         lx,
         0.4,
         false},
        {"R y",
         &Panel::OnConductivityYFromResistance,
         {{"r", 0.5}, {"s", 0.2}},
         wxID_OK,
         ly,
         0.4,
         false},
        // 0.006·π/(4·0.2)·50 = 1.17810, shown with three decimals.
        {"screw",
         &Panel::OnScrewEqConductivity,
         {{"lambda", 50.0}, {"ds", 0.006}, {"ls", 0.2}},
         wxID_OK,
         lx,
         1.178,
         false},
        {"Sd", &Panel::OnVapourDiffusionFromSd, {{"sd", 2.0}, {"s", 0.1}}, wxID_OK, mu, 20, false},
        {"delta",
         &Panel::OnVapourDiffusionFromPermeability,
         {{"delta", 19.3}},
         wxID_OK,
         mu,
         10,
         false},
        {"R zero",
         &Panel::OnConductivityFromResistance,
         {{"r", 0.0}, {"s", 0.2}},
         wxID_OK,
         lx,
         0.5,
         true},
        {"Sd over no thickness",
         &Panel::OnVapourDiffusionFromSd,
         {{"sd", 2.0}, {"s", 0.0}},
         wxID_OK,
         mu,
         5,
         true},
        {"delta zero",
         &Panel::OnVapourDiffusionFromPermeability,
         {{"delta", 0.0}},
         wxID_OK,
         mu,
         5,
         true},
        {"cancelled",
         &Panel::OnConductivityFromResistance,
         {{"r", 0.5}, {"s", 0.2}},
         wxID_CANCEL,
         lx,
         0.5,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        panel->setMaterial(Material());
        dialogs.texts.clear();
        std::string title;
        // The handler opens its form modally, so the form can only be filled from this hook while
        // the handler is still running. The returned value stands for the button pressed. A dialog
        // of another kind is cancelled, so the cast result is not used when null.
        dialogs.other = [&](wxDialog* d) -> int
        {
            auto* form = dynamic_cast<ZavokParamsDlg*>(d);
            EXPECT_NE(form, nullptr);
            if (!form)
                return wxID_CANCEL;
            title = form->GetTitle().utf8_string();
            form->setValues(c.typed);
            return c.answer;
        };
        wxCommandEvent click(wxEVT_BUTTON);
        (panel->*c.handler)(click);
        // The tolerance is far smaller than the rounding: the screw case holds 1.178 and not
        // 1.17810, which shows that the result passed through the text of the field.
        EXPECT_NEAR(c.value(panel->currentMaterialRef()), c.expected, 1e-12);
        EXPECT_EQ(dialogs.texts.size(), c.refused ? 1u : 0u);
        // The title is set only inside the hook, so an empty one means that no form was opened.
        // Without this check the cancelled case would pass even if the handler did nothing.
        EXPECT_FALSE(title.empty());
    }
    // The hook refers to variables of the loop body that no longer exist, so it must be removed
    // before another dialog can call it.
    dialogs.other = nullptr;
}

TEST_F(MaterialPanelTest, CurveEditorsReplaceTheCurveOnlyOnOk)
{
    make();
    // The wide empty literal in front turns the joined path into a wide string, as the macro
    // itself is a narrow literal.
    panel->setDataFolders(L"", L"", L"" TERMIVO_PROGRAM_DIR "/Fonts/en_US");
    Material m;
    m.dy_conductivity_x.addPoint(0, 0.5);
    m.dy_conductivity_x.addPoint(20, 0.6);
    panel->setMaterial(m);
    struct Case
    {
        bool y;
        int answer;
        bool replaced;
    };
    for (const Case& c :
         {Case{false, wxID_CANCEL, false}, Case{false, wxID_OK, true}, Case{true, wxID_OK, true}})
    {
        // A copy and not a reference, because the flag is cleared on it and it is then handed back
        // to the same panel. Clearing the flag each round makes it report this round's editor
        // only.
        Material start = panel->currentMaterialRef();
        start.curves_changed = false;
        panel->setMaterial(start);
        std::size_t keys = 0;
        dialogs.other = [&](wxDialog* d) -> int
        {
            auto* editor = dynamic_cast<ZCMPCurveEditorDlg*>(d);
            if (!editor)
                return wxID_CANCEL;
            // The count is taken inside the hook because the editor can be relied on only while it
            // is open.
            keys = editor->getCurve().keys.size();
            return c.answer;
        };
        wxCommandEvent click(wxEVT_BUTTON);
        if (c.y)
            panel->OnEditConductivityYCurve(click);
        else
            panel->OnEditConductivityCurve(click);
        const Material& after = panel->currentMaterialRef();
        // The editor starts on a copy of that direction's curve.
        EXPECT_EQ(keys, (c.y ? m.dy_conductivity_y : m.dy_conductivity_x).keys.size());
        // The editor is closed without a change, so the x curve is equal whether it was replaced
        // or not. Only the flag checked next tells OK from Cancel.
        EXPECT_EQ(after.dy_conductivity_x, m.dy_conductivity_x);
        EXPECT_EQ(after.curves_changed, c.replaced);
    }
    dialogs.other = nullptr;
}

TEST_F(MaterialPanelTest, TexturesComeFromTheProjectLibraryAndFollowItsRemoval)
{
    make();
    panel->refreshFromMaterial();
    const auto libraries = threeLibraries();
    // The second argument is the index of the current library, here the user's. It is the library
    // a material's texture is moved into when the material leaves the panel.
    panel->setImageLibraries(libraries, 2);
    std::vector<std::pair<int, int>> removed;
    panel->imageRemoved = [&](int l, int i) { removed.emplace_back(l, i); };

    // Image 3 of the user library is copied into the project's, once.
    auto pick = [&](int library, int slot)
    {
        // The two numbers are captured by value, since the hook stays installed after pick() has
        // returned.
        dialogs.other = [library, slot](wxDialog* d) -> int
        {
            auto* images = dynamic_cast<ZavokImageLibraryDlg*>(d);
            if (!images)
                return wxID_CANCEL;
            images->getLibraryChoice()->SetSelection(library);
            wxCommandEvent choose(wxEVT_CHOICE);
            // Setting the selection sends no event, so the handler is called directly. It has to
            // run before the item table is read, which must belong to the library just chosen.
            images->onLibraryChoice(choose);
            const auto& slots = images->getItemToSlot();
            // A position in the list need not equal a slot in the library, so the item is found by
            // searching the table for its slot.
            for (std::size_t item = 0; item < slots.size(); ++item)
                if (slots[item] == slot)
                {
                    wxListEvent selected(wxEVT_LIST_ITEM_SELECTED);
                    selected.m_itemIndex = static_cast<long>(item);
                    images->onItemSelected(selected);
                }
            return wxID_OK;
        };
        wxCommandEvent click(wxEVT_BUTTON);
        panel->OnChangeTexture(click);
    };
    pick(2, 3);
    Material m = panel->currentMaterialRef();
    EXPECT_EQ(m.textureLibraryID, 0);
    // The project library held one picture in slot 0, so the copy is in slot 1. The identity
    // travels with the copy, which lets the second pick below find it and add nothing.
    EXPECT_EQ(m.textureID, 1);
    EXPECT_EQ(m.color, (ky::math::vec4<float>{1, 1, 1, 1}));
    EXPECT_EQ(libraries[0].library->getImage(1).identity, identity("user3"));
    EXPECT_FALSE(panel->showsPlaceholder());
    pick(2, 3);
    EXPECT_EQ(libraries[0].library->size(), 2); // the equal image is reused
    pick(0, 0);
    // A picture that is already in the project library is used where it is, without a copy.
    EXPECT_EQ(panel->currentMaterialRef().textureID, 0);
    EXPECT_EQ(libraries[0].library->size(), 2);

    // Leaving the panel, the material's texture moves into the current library (2).
    const Material out = panel->getMaterial(true);
    // The user library had slots 0 to 3 filled, so the texture arrives in slot 4. Only the
    // returned copy and the shared panel material carry the new numbers; the panel's own material
    // still points to the project library.
    EXPECT_EQ(out.textureLibraryID, 2);
    EXPECT_EQ(out.textureID, 4);
    EXPECT_EQ(panel->currentMaterialRef().textureLibraryID, 0);
    EXPECT_EQ(ky::heat_conduction_2d::sharedPanelMaterial().textureID, 4);
    // A read-only target takes no picture: the copy loses its texture, never dangles.
    panel->setImageLibraries(libraries, 1);
    const Material refused = panel->getMaterial(true);
    EXPECT_EQ(refused.textureLibraryID, -1);
    EXPECT_EQ(refused.textureID, -1);

    // Removing the image in use clears it here and tells the owner.
    panel->onImageRemoved(0, 0);
    EXPECT_EQ(panel->currentMaterialRef().textureID, -1);
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>>{{0, 0}}));
    // Handing the material back makes the panel build its preview again, now without a texture, so
    // the placeholder appears.
    panel->setMaterial(panel->currentMaterialRef());
    EXPECT_TRUE(panel->showsPlaceholder());
    dialogs.other = nullptr;
}

TEST_F(MaterialPanelTest, TextureScaleHalvesDownToAHundredthAndDoubles)
{
    make();
    Material m;
    m.textureSize = 0.02;
    panel->setMaterial(m);
    int enters = 0;
    panel->Bind(wxEVT_TEXT_ENTER, [&](wxCommandEvent&) { ++enters; });
    wxSpinEvent spin;
    // Traced steps: 0.02 halves to 0.01; the next half, 0.005, is below the limit and the scale
    // stays at 0.01; doubling gives 0.02 again.
    const struct
    {
        bool up;
        double scale;
        const char* shown;
    } steps[] = {{false, 0.01, "0.01"}, {false, 0.01, "0.01"}, {true, 0.02, "0.02"}};
    for (const auto& s : steps)
    {
        if (s.up)
            panel->OnTextureSizeUp(spin);
        else
            panel->OnTextureSizeDown(spin);
        EXPECT_DOUBLE_EQ(panel->currentMaterialRef().textureSize, s.scale);
        EXPECT_EQ(panel->textureSizeText()->GetValue(), s.shown);
    }
    runPendingEvents();
    // One Enter event per step, including the second one, which left the value as it was. An owner
    // listening for it hears of each press of the arrows.
    EXPECT_EQ(enters, 3);
}

TEST_F(MaterialPanelTest, LibraryButtonShowsTheWindowOpenedBeside)
{
    make();
    const wxString folder = wxFileName::CreateTempFileName("termivo-panel-library");
    // CreateTempFileName also creates a file of that name, which must go before a folder can take
    // its place.
    wxRemoveFile(folder);
    wxMkdir(folder);
    panel->setDataFolders(folder.ToStdWstring(), folder.ToStdWstring(), L"");
    sendCommand(panel->getLibraryButton(), wxEVT_BUTTON); // nothing to show yet
    panel->openLibrary(threeLibraries(), 2);
    ZavokConstructionMaterials* window = panel->getLibraryWindow();
    ASSERT_NE(window, nullptr);
    // Opening the library only builds the window. It stays hidden until the button is pressed.
    EXPECT_FALSE(window->IsShown());
    // Made while the panel was off screen (no screen position to ask for): the button, once
    // the panel is on screen, puts the window beside it.
    host.get()->Show();
    // A window system may map the frame some time after Show returns, so events are processed
    // until the panel is visible. The limit of 50 rounds keeps a missing display from hanging the
    // test.
    for (int i = 0; i < 50 && !panel->IsShownOnScreen(); ++i)
        wxTheApp->Yield(true);
    ASSERT_TRUE(panel->IsShownOnScreen());
    sendCommand(panel->getLibraryButton(), wxEVT_BUTTON);
    EXPECT_TRUE(window->IsShown());
    // Beside it as far as the screen lets the window stand whole.
    const wxRect screen = wxDisplay(panel).GetClientArea();
    // The window starts at the panel's right edge unless it would leave the screen. GetRight is
    // the last column inside, hence the + 1: on a screen with columns 0 to 1919, a window 800 wide
    // starts at 1120 at the latest and ends at 1919.
    EXPECT_EQ(window->GetPosition().x, std::min(panel->GetScreenPosition().x + panel->GetSize().x,
                                                screen.GetRight() + 1 - window->GetSize().x));
    EXPECT_LE(window->GetRect().GetRight(), screen.GetRight());
    // A material sent from the library becomes the panel's and the owner hears of it.
    int taken = 0;
    panel->materialTakenFromLibrary = [&] { ++taken; };
    Material named;
    named.name = L"From library";
    window->sendToScene(named);
    EXPECT_EQ(panel->currentMaterialRef().name, L"From library");
    EXPECT_EQ(taken, 1);
    panel->openLibrary(threeLibraries(), 2); // a new window replaces the old one
    EXPECT_NE(panel->getLibraryWindow(), nullptr);
    // The panel is destroyed before its data folder is removed. Top-level windows are deleted by
    // wx only when events are processed, so the queue is run in between.
    panel->Destroy();
    panel = nullptr;
    runPendingEvents();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// Computing a row of the database moves no texture of the panel's material into a library (the
// user's library file would carry it); a row without a vapour factor does not keep the previous
// material's: the field shows that the factor is not given until the user types one.
TEST_F(MaterialPanelTest, DatabaseRowsMoveNoTextureAndARowWithoutVapourFactorAsksForOne)
{
    make();
    const wxString folder = wxFileName::CreateTempFileName("termivo-panel-database");
    wxRemoveFile(folder);
    wxMkdir(folder);
    panel->setDataFolders(folder.ToStdWstring(), folder.ToStdWstring(), L"");
    const auto libraries = threeLibraries();
    panel->openLibrary(libraries, 2);
    Material textured;
    textured.textureLibraryID = 0;
    // The texture refers to a real picture of the project library, so a move into the user library
    // would succeed and show up in the count taken below.
    textured.textureID = 0;
    textured.vapourDiffusion = 6.5;
    panel->setMaterial(textured);
    const int userImages = libraries[2].library->size();

    ZavokConstructionMaterials* window = panel->getLibraryWindow();
    ASSERT_NE(window, nullptr);
    // The group list of page "UNI 10351" is the first list of that page.
    std::function<wxWindow*(wxWindow*, wxClassInfo*)> first = [&](wxWindow* root,
                                                                  wxClassInfo* kind) -> wxWindow*
    {
        for (wxWindow* child : root->GetChildren())
        {
            if (child->IsKindOf(kind))
                return child;
            if (wxWindow* found = first(child, kind))
                return found;
        }
        return nullptr;
    };
    auto* book = dynamic_cast<wxAuiNotebook*>(first(window, wxCLASSINFO(wxAuiNotebook)));
    ASSERT_TRUE(book);
    book->SetSelection(2);
    auto* groups = dynamic_cast<wxListBox*>(first(book->GetPage(2), wxCLASSINFO(wxListBox)));
    ASSERT_TRUE(groups);
    groups->SetSelection(groups->FindString("Water"));
    // Selecting the group is enough to compute its row and hand it to the panel; no send button is
    // involved.
    sendCommand(groups, wxEVT_LISTBOX);
    EXPECT_EQ(panel->currentMaterialRef().name, L"Water");
    EXPECT_FALSE(ky::heat_conduction_2d::vapourDiffusionGiven(panel->currentMaterialRef()));
    wxTextCtrl* mu = panel->vapourDiffusionText();
    EXPECT_EQ(mu->GetValue(), "");
    EXPECT_EQ(mu->GetHint(), "not given");
    // The row was computed while the panel still held a textured material, so an unchanged count
    // shows that its picture was not copied along the way.
    EXPECT_EQ(libraries[2].library->size(), userImages);
    EXPECT_TRUE(dialogs.texts.empty());
    // Leaving the empty field gives no factor; typing one gives it.
    type(mu, "");
    EXPECT_FALSE(ky::heat_conduction_2d::vapourDiffusionGiven(panel->currentMaterialRef()));
    EXPECT_EQ(mu->GetValue(), "");
    type(mu, "12");
    EXPECT_EQ(panel->currentMaterialRef().vapourDiffusion, 12);
    EXPECT_EQ(mu->GetValue(), "12.000");
    EXPECT_TRUE(dialogs.texts.empty());
    panel->Destroy();
    panel = nullptr;
    runPendingEvents();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// A vapour factor below still air's 1 is refused where it was typed, with the reason, as a text
// that is no number is; an emptied field gives a factor that is not given.
TEST_F(MaterialPanelTest, AVapourFactorBelowAirIsRefusedInPlace)
{
    make();
    // One entry over a held factor of 5: the reason expected on the tool tip, the factor held
    // afterwards and the text shown.
    struct Case
    {
        const char* typed;
        const char* reason; ///< the refused field's tool tip; null when taken
        double mu;
        const char* shown;
    };
    // The limit is inclusive: 1 is taken, 0,5 is not. The reason quotes the text as typed, with
    // its comma. Infinity counts as no number, and a refused entry leaves the factor at 5, shown
    // as 5.000.
    const Case cases[] = {
        {"0", "\"0\" is below 1, the vapour diffusion factor of air", 5, "5.000"},
        {"-5", "\"-5\" is below 1, the vapour diffusion factor of air", 5, "5.000"},
        {"0,5", "\"0,5\" is below 1, the vapour diffusion factor of air", 5, "5.000"},
        {"abc", "\"abc\" is not a number", 5, "5.000"},
        {"inf", "\"inf\" is not a number", 5, "5.000"},
        {"1", nullptr, 1, "1.000"},
        {"1,5", nullptr, 1.5, "1.500"},
        {"", nullptr, ky::heat_conduction_2d::vapourDiffusionNotGiven, ""},
    };
    wxTextCtrl* mu = panel->vapourDiffusionText();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        Material held;
        held.vapourDiffusion = 5;
        panel->setMaterial(held);
        type(mu, c.typed);
        EXPECT_EQ(panel->currentMaterialRef().vapourDiffusion, c.mu);
        EXPECT_EQ(mu->GetValue(), c.shown);
        EXPECT_EQ(isRefused(mu), c.reason != nullptr);
        // The accepted entries come after refused ones on the same field, so an empty tool tip
        // also shows that the earlier mark and reason were removed.
        EXPECT_EQ(mu->GetToolTipText(), c.reason ? c.reason : "");
        EXPECT_TRUE(dialogs.texts.empty());
    }
    // Refused over a factor that is not given, the field stays empty and marked.
    panel->setMaterial(Material());
    // Emptying the field first makes the held factor not given, so the refusal that follows has no
    // number to put back.
    type(mu, "");
    type(mu, "0.5");
    EXPECT_FALSE(ky::heat_conduction_2d::vapourDiffusionGiven(panel->currentMaterialRef()));
    EXPECT_EQ(mu->GetValue(), "");
    EXPECT_TRUE(isRefused(mu));
    // An OK that looks for marked fields names this one with the same reason.
    EXPECT_TRUE(stopAtRefusedField(panel));
    ASSERT_EQ(dialogs.texts.size(), 1u);
    // The message joins the field's label, the reason from its tool tip and a full stop. The
    // escaped bytes are the UTF-8 form of the Greek letter mu, so both sides are decoded from
    // UTF-8 before they are compared.
    EXPECT_EQ(wxString::FromUTF8(dialogs.texts[0]),
              wxString::FromUTF8("Error: Vapour diffusion (\xCE\xBC): \"0.5\" is below 1, the "
                                 "vapour diffusion factor of air."));
}

// The panel's vapour field shows its hint for a factor not given whole at the default size,
// in both languages.
TEST_F(MaterialPanelTest, TheVapourHintIsWhole)
{
    for (const bool italian : {false, true})
    {
        SCOPED_TRACE(italian ? "Italian" : "English");
        // The catalogues must be in place before the panel is made, so that its texts are looked
        // up in the chosen language. They last until the end of this round.
        ItalianCatalogues catalogues(italian);
        make();
        panel->refreshFromMaterial();
        Material notGiven;
        notGiven.vapourDiffusion = ky::heat_conduction_2d::vapourDiffusionNotGiven;
        panel->setMaterial(notGiven);
        wxTextCtrl* mu = panel->vapourDiffusionText();
        EXPECT_EQ(mu->GetValue(), "");
        EXPECT_EQ(mu->GetHint(), italian ? "non indicato" : "not given");
        EXPECT_TRUE(showsWhole(mu, mu->GetHint())) << mu->GetClientSize().x;
        // Each language needs a panel of its own, and this one is removed while its catalogues are
        // still installed.
        panel->Destroy();
        panel = nullptr;
        runPendingEvents();
    }
}

TEST_F(MaterialPanelTest, Screenshot)
{
    // Created before the frame so that warnings raised while the window is built are counted as
    // well.
    GtkWarningCounter warnings;
    // The test uses its own frame and not the host, to get a fixed size of 420 by 900. wx owns it,
    // and Destroy below releases it together with the panel and the sizer.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Materials", wxDefaultPosition, wxSize(420, 900));
    auto* p = new Panel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0xFF);
    p->setUnitsManager(siUnits());
    p->refreshFromMaterial();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(p, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Layout();
    const wxSize best = p->GetBestSize();
    // The panel's best width must fit the 420 of the frame, otherwise the right part of its rows
    // would be cut off.
    EXPECT_LE(best.x, 420);
    EXPECT_TRUE(saveScreenshot(frame, screenshotPath("MaterialPanel.png")));
    frame->Destroy();
    // The frame is deleted when the queue runs, so warnings raised while it is taken down are
    // included in the count.
    runPendingEvents();
    EXPECT_EQ(warnings.count(), 0);
}

} // namespace material_panel_test
