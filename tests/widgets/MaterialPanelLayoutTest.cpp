// Layout of the construction-materials panel: every control event reaches its one handler
// slot in the slot order, the start state the derived panel fills from, the property grid's
// rows, icons missing from the program folder, and the Italian labels.

#include "widgets/IconLoader.h"
#include "widgets/ZavokConstructionMaterialsPanelBase.h"

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace material_panel_layout_test
{

/// The panel as the derived panel sees it; every slot records its name and lets the event go.
class PanelProbe : public ZavokConstructionMaterialsPanelBase
{
public:
    using ZavokConstructionMaterialsPanelBase::ZavokConstructionMaterialsPanelBase;
    using Base = ZavokConstructionMaterialsPanelBase;
    using Base::m_adiabaticMaterialButton;
    using Base::m_assignMaterialsButton;
    using Base::m_cavityMaterialButton;
    using Base::m_cavityTypeChoice;
    using Base::m_clearTextureButton;
    using Base::m_colourPicker;
    using Base::m_conductivityFromResistanceButton;
    using Base::m_conductivityText;
    using Base::m_conductivityYFromResistanceButton;
    using Base::m_conductivityYText;
    using Base::m_constConductivityCheck;
    using Base::m_dynamicViscosityText;
    using Base::m_editConductivityCurveButton;
    using Base::m_editConductivityYCurveButton;
    using Base::m_emissivityText;
    using Base::m_eqConductivityText;
    using Base::m_eraseAllMaterialsButton;
    using Base::m_eraseMaterialsButton;
    using Base::m_eraseSegmentMaterialsButton;
    using Base::m_flowDirectionChoice;
    using Base::m_gasConductivityText;
    using Base::m_gasMaterialButton;
    using Base::m_getMaterialsButton;
    using Base::m_insulationPanelMaterialButton;
    using Base::m_isotropicCheck;
    using Base::m_layerThicknessText;
    using Base::m_libraryButton;
    using Base::m_modifyMaterialButton;
    using Base::m_nameText;
    using Base::m_notesText;
    using Base::m_okButton;
    using Base::m_propertiesSizer;
    using Base::m_sameColourOrTextureCheck;
    using Base::m_sameNameCheck;
    using Base::m_screwEqConductivityButton;
    using Base::m_specificHeatText;
    using Base::m_standardMaterialButton;
    using Base::m_standardSegmentMaterialButton;
    using Base::m_textureButton;
    using Base::m_texturePanel;
    using Base::m_textureSizeSpin;
    using Base::m_textureSizeText;
    using Base::m_thicknessText;
    using Base::m_thicknessToAllCheck;
    using Base::m_transparentMaterialButton;
    using Base::m_typeChoice;
    using Base::m_vapourDiffusionFromPermeabilityButton;
    using Base::m_vapourDiffusionFromSdButton;
    using Base::m_vapourDiffusionText;
    using Base::m_volumetricMassText;

    // Slot names in the order they were called. Nothing clears the list, so a test compares its
    // size before and after an event.
    std::vector<std::string> calls;

protected:
// #slot turns the slot's name into the recorded string, which is why the connection table can hold
// plain text. The event class is a parameter because focus, spin and colour slots take their own
// types. With override, a slot renamed or retyped in the base stops the build instead of quietly
// going unrecorded.
#define TERMIVO_MATERIAL_PANEL_PROBE(slot, Event)                                                  \
    void slot(Event& event) override                                                               \
    {                                                                                              \
        calls.push_back(#slot);                                                                    \
        Base::slot(event);                                                                         \
    }
    // One line per slot, in the same order as the table in connections(). A slot added to the base
    // needs a line here and a row there; without the line its calls leave no trace in the list.
    TERMIVO_MATERIAL_PANEL_PROBE(OnAssignMaterials, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnModifyMaterial, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnGetMaterials, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnEraseMaterials, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnEraseSegmentMaterials, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnEraseAllMaterials, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnTypeChoice, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnSelectStandardMaterial, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnSelectAdiabaticMaterial, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnSelectInsulationPanelMaterial, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnSelectStandardSegmentMaterial, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnSelectTransparentMaterial, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnSelectCavityMaterial, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnSelectGasMaterial, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnNameKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnNameEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnIsotropicCheck, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnConstConductivityCheck, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnConductivityKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnConductivityEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnConductivityFromResistance, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnEqConductivityKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnEqConductivityEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnScrewEqConductivity, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnConductivityYKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnConductivityYEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnConductivityYFromResistance, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnEditConductivityCurve, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnEditConductivityYCurve, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnEmissivityKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnEmissivityEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnVolumetricMassKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnVolumetricMassEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnDynamicViscosityKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnDynamicViscosityEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnGasConductivityKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnGasConductivityEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnSpecificHeatKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnSpecificHeatEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnVapourDiffusionKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnVapourDiffusionEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnVapourDiffusionFromSd, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnVapourDiffusionFromPermeability, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnColourChanged, wxColourPickerEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnChangeTexture, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnTextureSizeDown, wxSpinEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnTextureSizeUp, wxSpinEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnTextureSizeKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnTextureSizeEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnClearTexture, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnThicknessKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnThicknessEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnLayerThicknessKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnLayerThicknessEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnNotesKillFocus, wxFocusEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnNotesEnter, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnCavityTypeChoice, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnFlowDirectionChoice, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnOpenLibrary, wxCommandEvent)
    TERMIVO_MATERIAL_PANEL_PROBE(OnOK, wxCommandEvent)
#undef TERMIVO_MATERIAL_PANEL_PROBE
};

// User actions rather than wx event types, because losing focus, picking a colour and spinning
// each need an event built differently from a plain command event.
enum class Send
{
    click,
    choice,
    check,
    lostFocus,
    enter,
    colour,
    spinDown,
    spinUp
};

// Delivers the event straight to the control's handler without the main loop, so a test can look
// at the recorded calls as soon as this returns.
void send(wxWindow* control, Send kind)
{
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // kind added without a case.
    switch (kind)
    {
    case Send::click:
        return sendCommand(control, wxEVT_BUTTON);
    case Send::choice:
        return sendCommand(control, wxEVT_CHOICE);
    case Send::check:
        return sendCommand(control, wxEVT_CHECKBOX);
    case Send::lostFocus:
        return sendKillFocus(control);
    case Send::enter:
        return sendCommand(control, wxEVT_TEXT_ENTER);
    case Send::colour:
    {
        // The colour travels in the event only; the picker itself keeps the colour it had. This
        // constructor also records the control as the event's source.
        wxColourPickerEvent event(control, control->GetId(), *wxRED);
        control->GetEventHandler()->ProcessEvent(event);
        return;
    }
    // Both directions share one block and differ only in the event type chosen from the kind.
    case Send::spinDown:
    case Send::spinUp:
    {
        wxSpinEvent event(kind == Send::spinUp ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, control->GetId());
        // The spin event's constructor takes just a type and an id, so the source control has to
        // be set by hand.
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
        return;
    }
    }
}

// One expected link from a control's event to a slot. The slot text must match the method name
// exactly as the probe records it. The control belongs to the panel, so a row is usable only while
// that panel exists.
struct Connection
{
    wxWindow* control;
    Send kind;
    const char* slot;
};

/// The 60 connections in slot order.
std::vector<Connection> connections(PanelProbe* p)
{
    // The order matters, because the test compares the whole list of recorded calls with it. A
    // text field takes two rows, focus loss before Enter, and the spin button also takes two, down
    // before up.
    return {
        {p->m_assignMaterialsButton, Send::click, "OnAssignMaterials"},
        {p->m_modifyMaterialButton, Send::click, "OnModifyMaterial"},
        {p->m_getMaterialsButton, Send::click, "OnGetMaterials"},
        {p->m_eraseMaterialsButton, Send::click, "OnEraseMaterials"},
        {p->m_eraseSegmentMaterialsButton, Send::click, "OnEraseSegmentMaterials"},
        {p->m_eraseAllMaterialsButton, Send::click, "OnEraseAllMaterials"},
        {p->m_typeChoice, Send::choice, "OnTypeChoice"},
        {p->m_standardMaterialButton, Send::click, "OnSelectStandardMaterial"},
        {p->m_adiabaticMaterialButton, Send::click, "OnSelectAdiabaticMaterial"},
        {p->m_insulationPanelMaterialButton, Send::click, "OnSelectInsulationPanelMaterial"},
        {p->m_standardSegmentMaterialButton, Send::click, "OnSelectStandardSegmentMaterial"},
        {p->m_transparentMaterialButton, Send::click, "OnSelectTransparentMaterial"},
        {p->m_cavityMaterialButton, Send::click, "OnSelectCavityMaterial"},
        {p->m_gasMaterialButton, Send::click, "OnSelectGasMaterial"},
        {p->m_nameText, Send::lostFocus, "OnNameKillFocus"},
        {p->m_nameText, Send::enter, "OnNameEnter"},
        {p->m_isotropicCheck, Send::check, "OnIsotropicCheck"},
        {p->m_constConductivityCheck, Send::check, "OnConstConductivityCheck"},
        {p->m_conductivityText, Send::lostFocus, "OnConductivityKillFocus"},
        {p->m_conductivityText, Send::enter, "OnConductivityEnter"},
        {p->m_conductivityFromResistanceButton, Send::click, "OnConductivityFromResistance"},
        {p->m_eqConductivityText, Send::lostFocus, "OnEqConductivityKillFocus"},
        {p->m_eqConductivityText, Send::enter, "OnEqConductivityEnter"},
        {p->m_screwEqConductivityButton, Send::click, "OnScrewEqConductivity"},
        {p->m_conductivityYText, Send::lostFocus, "OnConductivityYKillFocus"},
        {p->m_conductivityYText, Send::enter, "OnConductivityYEnter"},
        {p->m_conductivityYFromResistanceButton, Send::click, "OnConductivityYFromResistance"},
        {p->m_editConductivityCurveButton, Send::click, "OnEditConductivityCurve"},
        {p->m_editConductivityYCurveButton, Send::click, "OnEditConductivityYCurve"},
        {p->m_emissivityText, Send::lostFocus, "OnEmissivityKillFocus"},
        {p->m_emissivityText, Send::enter, "OnEmissivityEnter"},
        {p->m_volumetricMassText, Send::lostFocus, "OnVolumetricMassKillFocus"},
        {p->m_volumetricMassText, Send::enter, "OnVolumetricMassEnter"},
        {p->m_dynamicViscosityText, Send::lostFocus, "OnDynamicViscosityKillFocus"},
        {p->m_dynamicViscosityText, Send::enter, "OnDynamicViscosityEnter"},
        {p->m_gasConductivityText, Send::lostFocus, "OnGasConductivityKillFocus"},
        {p->m_gasConductivityText, Send::enter, "OnGasConductivityEnter"},
        {p->m_specificHeatText, Send::lostFocus, "OnSpecificHeatKillFocus"},
        {p->m_specificHeatText, Send::enter, "OnSpecificHeatEnter"},
        {p->m_vapourDiffusionText, Send::lostFocus, "OnVapourDiffusionKillFocus"},
        {p->m_vapourDiffusionText, Send::enter, "OnVapourDiffusionEnter"},
        {p->m_vapourDiffusionFromSdButton, Send::click, "OnVapourDiffusionFromSd"},
        {p->m_vapourDiffusionFromPermeabilityButton, Send::click,
         "OnVapourDiffusionFromPermeability"},
        {p->m_colourPicker, Send::colour, "OnColourChanged"},
        {p->m_textureButton, Send::click, "OnChangeTexture"},
        {p->m_textureSizeSpin, Send::spinDown, "OnTextureSizeDown"},
        {p->m_textureSizeSpin, Send::spinUp, "OnTextureSizeUp"},
        {p->m_textureSizeText, Send::lostFocus, "OnTextureSizeKillFocus"},
        {p->m_textureSizeText, Send::enter, "OnTextureSizeEnter"},
        {p->m_clearTextureButton, Send::click, "OnClearTexture"},
        {p->m_thicknessText, Send::lostFocus, "OnThicknessKillFocus"},
        {p->m_thicknessText, Send::enter, "OnThicknessEnter"},
        {p->m_layerThicknessText, Send::lostFocus, "OnLayerThicknessKillFocus"},
        {p->m_layerThicknessText, Send::enter, "OnLayerThicknessEnter"},
        {p->m_notesText, Send::lostFocus, "OnNotesKillFocus"},
        {p->m_notesText, Send::enter, "OnNotesEnter"},
        {p->m_cavityTypeChoice, Send::choice, "OnCavityTypeChoice"},
        {p->m_flowDirectionChoice, Send::choice, "OnFlowDirectionChoice"},
        {p->m_libraryButton, Send::click, "OnOpenLibrary"},
        {p->m_okButton, Send::click, "OnOK"},
    };
}

/// Column-0 labels of the property grid, rows 0 to 20, in English and Italian.
const std::pair<const char*, const char*> gridLabels[] = {
    {"Cavity type:", "Tipo di intercapedine:"},
    {"Flow direction:", "Direzione del flusso:"},
    {"Name:", "Nome:"},
    {"Isotropic:", "Isotropo:"},
    {"Const. conductivity:", "Conduttività cost.:"},
    {"Conductivity:", "Conduttività:"},
    {"Conductivity Y:", "Conduttività Y:"},
    {"Conductivity:", "Conduttività:"},
    {"Conductivity Y:", "Conduttività Y:"},
    {"Eq. conductivity:", "Conduttività eq.:"},
    {"Emissivity:", "Emissività:"},
    {"Volumetric mass:", "Massa volumica:"},
    {"Dynamic viscosity:", "Viscosità dinamica:"},
    {"Conductivity:", "Conduttività:"},
    {"Specific heat:", "Calore specifico:"},
    {"Vapour diffusion (μ):", "Diffusione del vapore (μ):"},
    {"Color:", "Colore:"},
    {"Texture:", "Texture:"},
    {"Thickness:", "Spessore:"},
    {"Layer thickness:", "Spessore dello strato:"},
    {"Notes", "Note"},
};

// Reads column 0 downwards from row 0 and stops at the first cell without an item. A gap therefore
// gives a shorter list, which then fails the comparison with the expected labels.
std::vector<wxString> gridLabelColumn(wxGridBagSizer* grid)
{
    std::vector<wxString> labels;
    // The loop has no upper bound; the return below is its only way out.
    for (int row = 0;; ++row)
    {
        wxGBSizerItem* item = grid->FindItemAtPosition(wxGBPosition(row, 0));
        if (!item)
            return labels;
        // An item that holds no window, or a window that is not a static text, gives a marker
        // instead of ending the walk, so a misplaced control shows up at its own row.
        auto* text = dynamic_cast<wxStaticText*>(item->GetWindow());
        labels.push_back(text ? text->GetLabel() : wxString("(not a label)"));
    }
}

// Appends every descendant, each parent before its own children. The starting window is left out,
// and whatever is already in the output stays.
void collect(wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren())
    {
        out.push_back(child);
        collect(child, out);
    }
}

// Searches the whole tree, not just direct children, so the texture button is found inside its own
// panel. The cast also accepts classes derived from the one asked for.
template <class Control> std::vector<Control*> controlsOf(wxWindow* window)
{
    std::vector<wxWindow*> all;
    collect(window, all);
    std::vector<Control*> out;
    for (wxWindow* w : all)
        if (auto* c = dynamic_cast<Control*>(w))
            out.push_back(c);
    return out;
}

// Collects the icon loader's failure messages for each test. The host frame owns the panels, so
// the tests never delete them.
class MaterialPanelLayout : public testing::Test
{
protected:
    void SetUp() override
    {
        // The call returns the sink that was in place, which is kept for TearDown().
        previousSink =
            setIconLogSink([this](const wxString& line) { iconFailures.push_back(line); });
    }
    // The installed sink captures this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { setIconLogSink(previousSink); }

    // The icons are looked up relative to the working directory while the constructor runs, so the
    // data folder is needed only until the panel is built; the old directory is back when this
    // returns.
    PanelProbe* makePanel()
    {
        ScopedWorkingDirectory cwd(dataFolder());
        return new PanelProbe(host.get());
    }

    // Declared before the host so that it exists before the frame is created and until after it is
    // destroyed.
    GtkWarningCounter gtkWarnings;
    HostFrame host;
    std::vector<wxString> iconFailures;
    std::function<void(const wxString&)> previousSink;
};

TEST_F(MaterialPanelLayout, EveryEventReachesItsOwnSlotInOrder)
{
    PanelProbe* panel = makePanel();
    const std::vector<Connection> table = connections(panel);
    // Asserted first: with a row missing, the loop would still pass for the rows that remain.
    ASSERT_EQ(table.size(), 60u);
    std::vector<std::string> expected;
    for (const Connection& c : table)
    {
        SCOPED_TRACE(c.slot);
        // Read afresh for every row, so each event is judged by itself.
        const std::size_t before = panel->calls.size();
        send(c.control, c.kind);
        // Exactly one new call: none would mean an event left unconnected, two a control connected
        // twice. It is an assertion because the next line reads the last entry.
        ASSERT_EQ(panel->calls.size(), before + 1);
        EXPECT_EQ(panel->calls.back(), c.slot);
        expected.push_back(c.slot);
    }
    // The per-row checks would miss a stray call arriving between two rows; comparing the whole
    // list catches it.
    EXPECT_EQ(panel->calls, expected);

    // The apply-to options are read when "OK" is clicked; their clicks reach no slot but still
    // travel up to the panel's parents.
    int unhandled = 0;
    // Bound only after the loop above, so the check box events sent there cannot add to this
    // count. Command events climb the parent chain until a handler takes them, which is how they
    // get from the panel to the host.
    host.get()->Bind(wxEVT_CHECKBOX, [&](wxCommandEvent&) { ++unhandled; });
    for (wxCheckBox* option :
         {panel->m_sameNameCheck, panel->m_sameColourOrTextureCheck, panel->m_thicknessToAllCheck})
        send(option, Send::check);
    EXPECT_EQ(panel->calls.size(), 60u);
    EXPECT_EQ(unhandled, 3);
}

TEST_F(MaterialPanelLayout, StartStateAndGrid)
{
    PanelProbe* panel = makePanel();
    // The streamed text is evaluated only when the check fails, that is when the list has an
    // entry, so front() is never called on an empty list.
    EXPECT_TRUE(iconFailures.empty()) << iconFailures.front();
    EXPECT_EQ(panel->GetName(), "panel");

    const std::vector<wxTextCtrl*> fields = controlsOf<wxTextCtrl>(panel);
    // These are the 14 text fields that have a focus-loss row and an Enter row in connections(),
    // 28 of its 60 rows.
    EXPECT_EQ(fields.size(), 14u);
    for (wxTextCtrl* field : fields)
    {
        EXPECT_TRUE(field->GetValue().empty());
        // Without this flag a real key press would produce no Enter event. The event test cannot
        // notice that, because it sends the event itself.
        EXPECT_TRUE(field->HasFlag(wxTE_PROCESS_ENTER));
    }
    for (wxTextCtrl* number : {panel->m_conductivityText, panel->m_thicknessText,
                               panel->m_vapourDiffusionText, panel->m_layerThicknessText})
        EXPECT_TRUE(number->HasFlag(wxTE_RIGHT));
    EXPECT_FALSE(panel->m_nameText->HasFlag(wxTE_RIGHT));
    EXPECT_TRUE(panel->m_notesText->IsMultiLine());
    // The lists start empty, since filling them is left to the derived panel.
    for (wxChoice* choice : controlsOf<wxChoice>(panel))
        EXPECT_EQ(choice->GetCount(), 0u);
    const std::vector<wxCheckBox*> checks = controlsOf<wxCheckBox>(panel);
    // The isotropic and constant-conductivity boxes of the grid, plus the three apply-to options.
    EXPECT_EQ(checks.size(), 5u);
    for (wxCheckBox* check : checks)
        EXPECT_FALSE(check->GetValue());
    EXPECT_EQ(panel->m_colourPicker->GetColour(), wxColour(0, 0, 0));
    // The texture button starts without a picture, which is why the placeholder test leaves it
    // out.
    EXPECT_FALSE(panel->m_textureButton->GetBitmap().IsOk());
    EXPECT_EQ(panel->m_textureButton->GetParent(), panel->m_texturePanel);

    // Labels of the 21 rows, then the cells whose place or span the derived panel relies on
    // when it shows and hides rows.
    std::vector<wxString> english;
    // The text contains μ, so it is decoded explicitly as UTF-8 instead of by the current locale.
    for (const auto& row : gridLabels)
        english.push_back(wxString::FromUTF8(row.first));
    // Checks number and order together. "Conductivity:" stands in rows 5, 7 and 13, so only the
    // position tells those rows apart.
    EXPECT_EQ(gridLabelColumn(panel->m_propertiesSizer), english);
    const struct
    {
        wxWindow* window;
        // Rows and columns count from 0. Column 0 holds the labels, so the controls start at
        // column 1.
        int row, col, colspan;
    } cells[] = {
        {panel->m_cavityTypeChoice, 0, 1, 2},
        {panel->m_flowDirectionChoice, 1, 1, 2},
        {panel->m_nameText, 2, 1, 2},
        {panel->m_conductivityText, 5, 1, 1},
        {panel->m_conductivityFromResistanceButton, 5, 3, 2},
        {panel->m_conductivityYFromResistanceButton, 6, 3, 2},
        {panel->m_editConductivityYCurveButton, 8, 1, 1},
        {panel->m_screwEqConductivityButton, 9, 3, 2},
        {panel->m_gasConductivityText, 13, 1, 1},
        {panel->m_vapourDiffusionFromSdButton, 15, 3, 1},
        {panel->m_vapourDiffusionFromPermeabilityButton, 15, 4, 1},
        {panel->m_colourPicker, 16, 1, 2},
        {panel->m_texturePanel, 17, 1, 2},
        {panel->m_thicknessText, 18, 1, 1},
        {panel->m_layerThicknessText, 19, 1, 1},
        {panel->m_notesText, 20, 1, 4},
    };
    for (const auto& cell : cells)
    {
        wxGBSizerItem* item = panel->m_propertiesSizer->FindItem(cell.window);
        // The lookup gives null for a window that is not in this sizer, and the next line would
        // then read through it.
        ASSERT_NE(item, nullptr) << cell.row;
        EXPECT_EQ(item->GetPos(), wxGBPosition(cell.row, cell.col));
        EXPECT_EQ(item->GetSpan().GetColspan(), cell.colspan) << cell.row;
    }
}

TEST_F(MaterialPanelLayout, MissingIconsGivePlaceholders)
{
    // Creating a temporary file reserves an unused name. The file is then removed and a directory
    // made under the same name, which gives a folder that holds no icons.
    wxFileName empty = wxFileName::DirName(wxFileName::CreateTempFileName("termivo-icons"));
    wxRemoveFile(empty.GetPath());
    // Asserted, because the working directory is about to move there.
    ASSERT_TRUE(wxFileName::Mkdir(empty.GetPath()));
    PanelProbe* panel = nullptr;
    {
        // makePanel() cannot be used here, since it would switch to the data folder, where the
        // icons are. The inner block ends before the folder is removed, so the process is no
        // longer inside it.
        ScopedWorkingDirectory cwd(empty.GetPath());
        panel = new PanelProbe(host.get());
    }
    wxFileName::Rmdir(empty.GetPath());
    // Each missing icon is reported once per run (an earlier test may have done it), and each
    // of the 13 tool buttons shows the placeholder.
    EXPECT_LE(iconFailures.size(), 13u);
    // The order and number of lines depend on the tests run before, so each line is only checked
    // for naming a material icon, whatever its case.
    for (const wxString& line : iconFailures)
        EXPECT_NE(line.Lower().Find("material"), wxNOT_FOUND) << line;
    int tools = 0;
    // The texture button is also a bitmap button but has no icon of its own, so it is neither
    // counted nor checked.
    for (wxBitmapButton* button : controlsOf<wxBitmapButton>(panel))
        if (button != panel->m_textureButton)
        {
            ++tools;
            EXPECT_TRUE(button->GetBitmap().IsOk());
        }
    EXPECT_EQ(tools, 13);
}

TEST_F(MaterialPanelLayout, LabelsFollowTheCatalogue)
{
    // The translations object is global to the process. This makes sure that none is set, so the
    // reset at the end restores the state found here.
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    auto* translations = new wxTranslations;
    // Set() takes ownership, so the object is not deleted by hand.
    wxTranslations::Set(translations);
    // The language has to be chosen before the catalogue is added, because the catalogue is loaded
    // for the language set at that moment.
    translations->SetLanguage(wxLANGUAGE_ITALIAN);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TERMIVO_TEST_LOCALE_DIR);
    EXPECT_TRUE(translations->AddCatalog("wxZavokConstructionMaterialsPanel"));
    {
        // Built only now, because the labels are translated while the constructor runs; a panel
        // made earlier would keep its English texts.
        PanelProbe* panel = makePanel();
        std::vector<wxString> italian;
        for (const auto& row : gridLabels)
            italian.push_back(wxString::FromUTF8(row.second));
        EXPECT_EQ(gridLabelColumn(panel->m_propertiesSizer), italian);
        EXPECT_EQ(panel->m_libraryButton->GetLabel(), "Libreria");
        EXPECT_EQ(panel->m_assignMaterialsButton->GetToolTipText(), "Assegna i materiali");
        EXPECT_EQ(panel->m_thicknessToAllCheck->GetLabel(),
                  "Applica lo spessore a tutti i materiali");
    }
    // Deletes the translations object and returns to untranslated texts, which the English label
    // checks of the other tests depend on.
    wxTranslations::Set(nullptr);
}

TEST_F(MaterialPanelLayout, Screenshot)
{
    PanelProbe* panel = makePanel();
    // ChangeValue() sends no text event, so the fields are filled without running any handler.
    panel->m_nameText->ChangeValue("Brick");
    panel->m_conductivityText->ChangeValue("0.720");
    panel->m_thicknessText->ChangeValue("0.250");
    wxFrame* frame = host.get();
    // Sets the client area rather than the outer size, so the frame's borders take nothing from
    // the space the panel asks for.
    frame->SetClientSize(panel->GetBestSize());
    // Applies the new size at once; the checks below read positions without waiting for a size
    // event.
    frame->Layout();
    // A child's rectangle is relative to its parent, so the panel's own area starts at (0, 0)
    // here.
    const wxRect client(wxPoint(0, 0), panel->GetClientSize());
    // Only direct children are visited, so the texture button inside its panel is covered through
    // that panel.
    for (wxWindow* child : panel->GetChildren())
    {
        // Inside the panel and nothing squeezed below what it needs.
        const wxString name = child->GetClassInfo()->GetClassName();
        EXPECT_TRUE(client.Contains(child->GetRect())) << name;
        EXPECT_GE(child->GetSize().x, child->GetBestSize().x) << name;
        EXPECT_GE(child->GetSize().y, child->GetBestSize().y) << name;
    }
    EXPECT_TRUE(saveScreenshot(frame, "ZavokConstructionMaterialsPanelBase.png"));
}

} // namespace material_panel_layout_test
