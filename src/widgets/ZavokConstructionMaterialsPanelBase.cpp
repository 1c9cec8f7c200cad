/*
 * Builds a wxWidgets panel for picking, editing and applying construction materials, and ties its
 * controls to handler slots. The constructor stacks tool buttons, a grid of property rows and the
 * closing buttons in one vertical sizer, keeping the controls in members. Only when they exist
 * does it call connectEvents(true), which reads those members; the destructor calls the same
 * method with false. An event thus goes from a control through the connection table to a slot, and
 * the slots here merely skip it, so no material data is read or stored in this code.
 */
#include "widgets/ZavokConstructionMaterialsPanelBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/gbsizer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{
namespace materials_panel_layout
{

// The parent window owns the new control and deletes it, as with the other helpers here, so
// callers keep a plain pointer and must not delete it. The item count of 0 goes with the null item
// array.
wxChoice* emptyChoice(wxWindow* parent)
{
    auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    // An empty choice ignores the selection; the derived panel fills it.
    choice->SetSelection(0);
    return choice;
}

wxStaticText* label(wxWindow* parent, const wxString& text)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    // A width of -1 turns wrapping off, so a long caption widens its grid column instead of
    // breaking into two lines.
    label->Wrap(-1);
    return label;
}

// Makes a one-line entry field; the caller passes just the text alignment. wxTE_PROCESS_ENTER is
// added here because wxWidgets sends wxEVT_TEXT_ENTER only to controls with that style. Without it
// the Enter slots bound in connectEvents would not run.
wxTextCtrl* field(wxWindow* parent, long alignment)
{
    return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_PROCESS_ENTER | alignment);
}

// wxBU_EXACTFIT shrinks the button to its caption. Short captions such as "R" or "Sd" would
// otherwise get the platform's much wider standard button size and stretch the right-hand grid
// columns.
wxButton* smallButton(wxWindow* parent, const wxString& text)
{
    return new wxButton(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
}

} // namespace materials_panel_layout

// Creation order matters in three ways: a control must exist before it is put into a sizer, the
// default tab order follows it, and connectEvents at the end needs the members it reads to be set.
// Captions and tips pass through _() here once, so a change of language shows only in a newly
// built panel.
ZavokConstructionMaterialsPanelBase::ZavokConstructionMaterialsPanelBase(
    wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style, "panel")
{
    using namespace materials_panel_layout;
    using layout::tr;
    // The colour is read from the system once, so a later theme change is not followed by this
    // line.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    const wxSize icon = layout::toolIconSize();
    // Captures the icon size by value, so the tool buttons in all four rows share one size. The
    // lambda is used only while the constructor runs; the buttons become children of this panel.
    auto tool = [this, icon](const char* png, const wxString& tip)
    { return layout::makeBitmapButton(this, png, icon, tip); };

    auto* assignRow = new wxBoxSizer(wxHORIZONTAL);
    m_assignMaterialsButton = tool("Icons/fillMaterial.png", _("Assign materials"));
    assignRow->Add(m_assignMaterialsButton, 0, wxALL, 5);
    m_modifyMaterialButton = tool("Icons/modifyMaterial.png", _("Modify material"));
    assignRow->Add(m_modifyMaterialButton, 0, wxALL, 5);
    m_getMaterialsButton = tool("Icons/materialEyedropper.png", _("Get materials"));
    assignRow->Add(m_getMaterialsButton, 0, wxALL, 5);
    m_mainSizer->Add(assignRow, 0, wxALIGN_CENTER_HORIZONTAL, 5);

    auto* eraseRow = new wxBoxSizer(wxHORIZONTAL);
    // The top border is left out because the row above already leaves 5 pixels under its buttons.
    // With wxALL the gap between the two rows would be 10 instead of 5.
    const int eraseBorder = wxLEFT | wxRIGHT | wxBOTTOM;
    m_eraseMaterialsButton = tool("Icons/removeMaterial.png", _("Erase materials"));
    eraseRow->Add(m_eraseMaterialsButton, 0, eraseBorder, 5);
    m_eraseSegmentMaterialsButton =
        tool("Icons/removeSegmentMaterial.png", _("Erase segment materials"));
    eraseRow->Add(m_eraseSegmentMaterialsButton, 0, eraseBorder, 5);
    m_eraseAllMaterialsButton = tool("Icons/removeAllMaterials.png", _("Erase all materials"));
    eraseRow->Add(m_eraseAllMaterialsButton, 0, eraseBorder, 5);
    m_mainSizer->Add(eraseRow, 0, wxALIGN_CENTER_HORIZONTAL, 5);

    m_typeChoice = emptyChoice(this);
    m_mainSizer->Add(m_typeChoice, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    auto* kindRow = new wxBoxSizer(wxHORIZONTAL);
    m_standardMaterialButton = tool("Icons/standardMaterial.png", _("Select standard material"));
    // A border width takes effect only on the sides named in the flags. With flags 0 the 5 does
    // nothing, so the material kind buttons touch each other, unlike the assign and erase rows.
    kindRow->Add(m_standardMaterialButton, 0, 0, 5);
    m_adiabaticMaterialButton = tool("Icons/adiabaticMaterial.png", _("Select adiabatic material"));
    kindRow->Add(m_adiabaticMaterialButton, 0, 0, 5);
    m_insulationPanelMaterialButton =
        tool("Icons/insulation10077Material.png", _("Select 10077-2 panel insulation material"));
    kindRow->Add(m_insulationPanelMaterialButton, 0, 0, 5);
    m_standardSegmentMaterialButton =
        tool("Icons/standardSegmentMaterial.png", _("Select standard segment material"));
    kindRow->Add(m_standardSegmentMaterialButton, 0, 0, 5);
    m_mainSizer->Add(kindRow, 0, wxALIGN_CENTER_HORIZONTAL, 5);

    auto* kindRow2 = new wxBoxSizer(wxHORIZONTAL);
    m_transparentMaterialButton =
        tool("Icons/transparentMaterial.png", _("Select transparent material"));
    kindRow2->Add(m_transparentMaterialButton, 0, 0, 5);
    m_cavityMaterialButton = tool("Icons/cavityMaterial.png", _("Select cavity material"));
    kindRow2->Add(m_cavityMaterialButton, 0, 0, 5);
    m_gasMaterialButton = tool("Icons/gasMaterial.png", _("Select gas material"));
    kindRow2->Add(m_gasMaterialButton, 0, 0, 5);
    // Only this second row of kind buttons has a bottom border, so the two rows sit close together
    // as one block and the 5 pixels separate them from the property grid.
    m_mainSizer->Add(kindRow2, 0, wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);

    // The property grid. Every cell has a border on all sides and is vertically centred
    // unless the row says otherwise; wide cells expand (the toolkit refuses an alignment
    // beside wxEXPAND).
    m_propertiesSizer = new wxGridBagSizer(0, 0);
    // With both directions flexible, each column is as wide as its widest cell and each row as
    // high as its tallest. The grow mode set next matters only for a direction that is not
    // flexible. The sizer's own gaps are 0, so spacing comes from the cell borders: two neighbours
    // with wxALL stand 10 pixels apart.
    m_propertiesSizer->SetFlexibleDirection(wxBOTH);
    m_propertiesSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    wxGridBagSizer* grid = m_propertiesSizer;
    const int cell = wxALL | wxALIGN_CENTER_VERTICAL;
    // Places a window in one row, over one or more columns, with a border of 5 on the sides named
    // in flags. wxGridBagSizer refuses an item that overlaps another, so a new control needs a
    // free cell: a control at column 1 with colspan 2 also takes column 2.
    auto put = [grid](wxWindow* window, int row, int col, int flags, int colspan = 1)
    { grid->Add(window, wxGBPosition(row, col), wxGBSpan(1, colspan), flags, 5); };
    // Builds one property row: caption in column 0, right-aligned field in column 1, unit in
    // column 2. The caption and field members are passed as references to pointers, so the new
    // controls are stored straight into them. The unit goes through a pointer to a pointer, which
    // may be null for a row without a unit label.
    auto numberRow = [&](int row, const wxString& name, wxStaticText*& nameLabel, wxTextCtrl*& text,
                         const wxString& unit, wxStaticText** unitLabel)
    {
        nameLabel = label(this, name);
        put(nameLabel, row, 0, cell);
        text = field(this, wxTE_RIGHT);
        put(text, row, 1, cell);
        // A null unitLabel leaves column 2 empty and ignores the unit text, as in the emissivity
        // row. An empty unit text with a valid pointer still creates a label, as in the vapour
        // diffusion row.
        if (unitLabel)
        {
            *unitLabel = label(this, unit);
            put(*unitLabel, row, 2, cell);
        }
    };

    m_cavityTypeLabel = label(this, _("Cavity type:"));
    put(m_cavityTypeLabel, 0, 0, cell);
    m_flowDirectionLabel = label(this, _("Flow direction:"));
    put(m_flowDirectionLabel, 1, 0, cell);
    m_nameLabel = label(this, _("Name:"));
    put(m_nameLabel, 2, 0, cell);
    m_nameText = field(this, wxTE_LEFT);
    // Spans columns 1 and 2, since a name has no unit to show in column 2.
    put(m_nameText, 2, 1, wxALL | wxEXPAND, 2);
    m_isotropicLabel = label(this, _("Isotropic:"));
    put(m_isotropicLabel, 3, 0, cell);
    m_isotropicCheck = new wxCheckBox(this, wxID_ANY, wxEmptyString);
    put(m_isotropicCheck, 3, 1, cell);
    m_constConductivityLabel = label(this, _("Const. conductivity:"));
    put(m_constConductivityLabel, 4, 0, cell);
    m_constConductivityCheck = new wxCheckBox(this, wxID_ANY, wxEmptyString);
    put(m_constConductivityCheck, 4, 1, cell);

    numberRow(5, _("Conductivity:"), m_conductivityLabel, m_conductivityText, _("W/mK"),
              &m_conductivityUnitLabel);
    m_conductivityFromResistanceButton = smallButton(this, _("R"));
    // Spans columns 3 and 4, because the vapour diffusion row needs those two columns for separate
    // buttons. There is no left border, as the unit label before it already leaves 5 pixels on its
    // right.
    put(m_conductivityFromResistanceButton, 5, 3, wxRIGHT | wxALIGN_CENTER, 2);
    numberRow(6, _("Conductivity Y:"), m_conductivityYLabel, m_conductivityYText, _("W/mK"),
              &m_conductivityYUnitLabel);
    m_conductivityYFromResistanceButton = smallButton(this, _("R"));
    put(m_conductivityYFromResistanceButton, 6, 3, wxRIGHT | wxALIGN_CENTER, 2);

    // This row has the same caption as rows 5 and 13, but offers an Edit button instead of a
    // number field. Tell the three apart by member name, not by the visible text.
    m_conductivityCurveLabel = label(this, _("Conductivity:"));
    put(m_conductivityCurveLabel, 7, 0, cell);
    m_editConductivityCurveButton = new wxButton(this, wxID_ANY, _("Edit"));
    put(m_editConductivityCurveButton, 7, 1, wxALL | wxEXPAND);
    m_conductivityYCurveLabel = label(this, _("Conductivity Y:"));
    put(m_conductivityYCurveLabel, 8, 0, cell);
    m_editConductivityYCurveButton = new wxButton(this, wxID_ANY, _("Edit"));
    put(m_editConductivityYCurveButton, 8, 1, wxALL | wxEXPAND);

    numberRow(9, _("Eq. conductivity:"), m_eqConductivityLabel, m_eqConductivityText, _("W/mK"),
              &m_eqConductivityUnitLabel);
    // The literal is split on purpose. A hex escape in C++ takes in every hex digit that follows,
    // so an "e" written directly after \xBB would be read as part of the escape. Two adjacent
    // literals end the escape first and are then joined.
    m_screwEqConductivityButton = smallButton(this, tr("\xCE\xBB"
                                                       "eq,s"));
    put(m_screwEqConductivityButton, 9, 3, wxRIGHT | wxALIGN_CENTER_VERTICAL, 2);
    // The null pointer means that no unit label is made, so there is no member for one to be
    // filled in.
    numberRow(10, _("Emissivity:"), m_emissivityLabel, m_emissivityText, wxString(), nullptr);
    numberRow(11, _("Volumetric mass:"), m_volumetricMassLabel, m_volumetricMassText,
              tr("kg/m\xC2\xB3"), &m_volumetricMassUnitLabel);
    numberRow(12, _("Dynamic viscosity:"), m_dynamicViscosityLabel, m_dynamicViscosityText,
              _("kg/ms"), &m_dynamicViscosityUnitLabel);
    numberRow(13, _("Conductivity:"), m_gasConductivityLabel, m_gasConductivityText, _("W/mK"),
              &m_gasConductivityUnitLabel);
    numberRow(14, _("Specific heat:"), m_specificHeatLabel, m_specificHeatText, _("J/kgK"),
              &m_specificHeatUnitLabel);
    // The unit text is empty, yet the label is created and kept, so its member points to a real
    // control whose text can be set later.
    numberRow(15, tr("Vapour diffusion (\xCE\xBC):"), m_vapourDiffusionLabel, m_vapourDiffusionText,
              wxString(), &m_vapourDiffusionUnitLabel);
    m_vapourDiffusionFromSdButton = smallButton(this, _("Sd"));
    // No border side is named, so the 5 from put has no effect and this button sits directly
    // against its neighbour in column 4. That one has a right border only.
    put(m_vapourDiffusionFromSdButton, 15, 3, wxALIGN_CENTER_VERTICAL);
    m_vapourDiffusionFromPermeabilityButton = smallButton(this, tr("\xCE\xB4"));
    put(m_vapourDiffusionFromPermeabilityButton, 15, 4, wxRIGHT | wxALIGN_CENTER_VERTICAL);

    m_colourLabel = label(this, _("Color:"));
    put(m_colourLabel, 16, 0, cell);
    m_colourPicker = new wxColourPickerCtrl(this, wxID_ANY, wxColour(0, 0, 0), wxDefaultPosition,
                                            wxDefaultSize, wxCLRP_DEFAULT_STYLE);
    put(m_colourPicker, 16, 1, wxALL | wxEXPAND, 2);

    m_textureLabel = label(this, _("Texture:"));
    put(m_textureLabel, 17, 0, cell);
    // The texture controls get a panel of their own so that they fill one grid item. They are
    // children of m_texturePanel, not of this panel, and must stay so, because the strip sizer
    // that arranges them belongs to that panel.
    m_texturePanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* strip = new wxBoxSizer(wxHORIZONTAL);
    m_textureButton = new wxBitmapButton(m_texturePanel, wxID_ANY, wxBitmapBundle(),
                                         wxDefaultPosition, wxSize(-1, 35), 0);
    m_textureButton->SetToolTip(_("Change texture"));
    // Proportion 1 gives the bitmap button the width left over by the spin arrows, the text field
    // and the clear button, which have proportion 0.
    strip->Add(m_textureButton, 1, wxALIGN_CENTER_VERTICAL, 5);
    // A wxSpinButton is only a pair of arrows and is not linked to the text field beside it. The
    // number shown changes only when code handling the spin events writes it.
    m_textureSizeSpin =
        new wxSpinButton(m_texturePanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    strip->Add(m_textureSizeSpin, 0, wxEXPAND, 5);
    m_textureSizeText = new wxTextCtrl(m_texturePanel, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                       wxSize(40, -1), wxTE_PROCESS_ENTER);
    strip->Add(m_textureSizeText, 0, wxALIGN_CENTER_VERTICAL, 5);
    m_clearTextureButton = smallButton(m_texturePanel, _("X"));
    m_clearTextureButton->SetToolTip(_("Clear texture"));
    strip->Add(m_clearTextureButton, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    m_texturePanel->SetSizer(strip);
    m_texturePanel->Layout();
    // Sizes the inner panel to its contents before it joins the grid.
    strip->Fit(m_texturePanel);
    put(m_texturePanel, 17, 1, wxLEFT | wxRIGHT | wxEXPAND, 2);

    numberRow(18, _("Thickness:"), m_thicknessLabel, m_thicknessText, _("m"),
              &m_thicknessUnitLabel);
    // The two thickness rows use different units: 0.2 in the row above and 200 in this one mean
    // the same length. The units are only labels, and nothing here converts between them.
    numberRow(19, _("Layer thickness:"), m_layerThicknessLabel, m_layerThicknessText, _("mm"),
              &m_layerThicknessUnitLabel);
    m_notesLabel = label(this, _("Notes"));
    put(m_notesLabel, 20, 0, cell);
    // Enter raises wxEVT_TEXT_ENTER in this field too, although it is multi-line, so the slot for
    // it sees the key press meant for a new line.
    m_notesText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 50),
                                 wxTE_PROCESS_ENTER | wxTE_MULTILINE);
    // Spans columns 1 to 4, the full width of the grid beside the caption.
    put(m_notesText, 20, 1, wxALL | wxEXPAND, 4);

    // The two cavity choices stand in the first rows but are made last.
    m_cavityTypeChoice = emptyChoice(this);
    // Being created late, the two cavity choices come after the notes field in the default tab
    // order, although they are shown at the top. Moving their creation up would change keyboard
    // navigation, not the layout.
    put(m_cavityTypeChoice, 0, 1, wxALL | wxEXPAND, 2);
    m_flowDirectionChoice = emptyChoice(this);
    put(m_flowDirectionChoice, 1, 1, wxALL | wxEXPAND, 2);
    m_mainSizer->Add(m_propertiesSizer, 0, wxALIGN_CENTER_HORIZONTAL, 5);

    // An empty spacer 10 pixels high that sets the grid apart from the buttons below.
    m_mainSizer->Add(0, 10, 0, wxEXPAND, 5);
    const int below = wxALL | wxALIGN_CENTER_HORIZONTAL;
    m_libraryButton = new wxButton(this, wxID_ANY, _("Library"));
    m_libraryButton->SetToolTip(_("Open material library"));
    m_mainSizer->Add(m_libraryButton, 0, below, 5);
    // This check box and the next two have no entry in connectEvents. Ticking them calls no slot,
    // so their state has to be read at the moment it is needed.
    m_sameNameCheck = new wxCheckBox(this, wxID_ANY, _("Apply to materials with the same name"));
    m_mainSizer->Add(m_sameNameCheck, 0, below, 5);
    m_sameColourOrTextureCheck =
        new wxCheckBox(this, wxID_ANY, _("Apply to materials with the same color or texture"));
    m_mainSizer->Add(m_sameColourOrTextureCheck, 0, below, 5);
    m_thicknessToAllCheck = new wxCheckBox(this, wxID_ANY, _("Apply thickness to all materials"));
    m_mainSizer->Add(m_thicknessToAllCheck, 0, below, 5);
    // The id is wxID_ANY, not wxID_OK, so an enclosing dialog does not close by itself on this
    // button. The click arrives only through the slot bound to it.
    m_okButton = new wxButton(this, wxID_ANY, _("OK"));
    m_mainSizer->Add(m_okButton, 0, below, 5);

    // The panel takes ownership of the main sizer, and with it the nested rows and the grid, so
    // none of them is deleted by hand.
    SetSizer(m_mainSizer);
    Layout();
    // Resizes the panel to the smallest size that holds its contents, which replaces the size
    // passed to the constructor.
    m_mainSizer->Fit(this);

    connectEvents(true);
}

// Runs after any derived destructor but before the wxWindow base deletes the child windows, so the
// control pointers that connectEvents reads are still usable here.
ZavokConstructionMaterialsPanelBase::~ZavokConstructionMaterialsPanelBase()
{
    connectEvents(false);
}

// One table serves both directions: bind is handed on to each layout::connect call. Unbinding in
// wxWidgets needs the same event type, method and handler object as binding, and a single list
// keeps the two from drifting apart. A new control with an event needs one line here and a slot of
// the matching event type below.
void ZavokConstructionMaterialsPanelBase::connectEvents(bool bind)
{
    using Self = ZavokConstructionMaterialsPanelBase;
    auto click = [this, bind](wxWindow* button, void (Self::*slot)(wxCommandEvent&))
    { layout::connect(bind, button, wxEVT_BUTTON, slot, this); };
    // Gives a text field two ways to report an edit: leaving it and pressing Enter. Both can fire
    // for one edit, because Enter need not move the focus and the field still loses it later.
    // Slots should therefore cope with seeing the same text twice. The name and notes fields use
    // this too, despite the lambda's name.
    auto number = [this, bind](wxWindow* text, void (Self::*lost)(wxFocusEvent&),
                               void (Self::*enter)(wxCommandEvent&))
    {
        // Focus events are not command events and do not travel up to the parent window, so they
        // must be bound on the field itself.
        layout::connect(bind, text, wxEVT_KILL_FOCUS, lost, this);
        layout::connect(bind, text, wxEVT_TEXT_ENTER, enter, this);
    };
    click(m_assignMaterialsButton, &Self::OnAssignMaterials);
    click(m_modifyMaterialButton, &Self::OnModifyMaterial);
    click(m_getMaterialsButton, &Self::OnGetMaterials);
    click(m_eraseMaterialsButton, &Self::OnEraseMaterials);
    click(m_eraseSegmentMaterialsButton, &Self::OnEraseSegmentMaterials);
    click(m_eraseAllMaterialsButton, &Self::OnEraseAllMaterials);
    layout::connect(bind, m_typeChoice, wxEVT_CHOICE, &Self::OnTypeChoice, this);
    click(m_standardMaterialButton, &Self::OnSelectStandardMaterial);
    click(m_adiabaticMaterialButton, &Self::OnSelectAdiabaticMaterial);
    click(m_insulationPanelMaterialButton, &Self::OnSelectInsulationPanelMaterial);
    click(m_standardSegmentMaterialButton, &Self::OnSelectStandardSegmentMaterial);
    click(m_transparentMaterialButton, &Self::OnSelectTransparentMaterial);
    click(m_cavityMaterialButton, &Self::OnSelectCavityMaterial);
    click(m_gasMaterialButton, &Self::OnSelectGasMaterial);
    number(m_nameText, &Self::OnNameKillFocus, &Self::OnNameEnter);
    layout::connect(bind, m_isotropicCheck, wxEVT_CHECKBOX, &Self::OnIsotropicCheck, this);
    layout::connect(bind, m_constConductivityCheck, wxEVT_CHECKBOX, &Self::OnConstConductivityCheck,
                    this);
    number(m_conductivityText, &Self::OnConductivityKillFocus, &Self::OnConductivityEnter);
    click(m_conductivityFromResistanceButton, &Self::OnConductivityFromResistance);
    number(m_eqConductivityText, &Self::OnEqConductivityKillFocus, &Self::OnEqConductivityEnter);
    click(m_screwEqConductivityButton, &Self::OnScrewEqConductivity);
    number(m_conductivityYText, &Self::OnConductivityYKillFocus, &Self::OnConductivityYEnter);
    click(m_conductivityYFromResistanceButton, &Self::OnConductivityYFromResistance);
    click(m_editConductivityCurveButton, &Self::OnEditConductivityCurve);
    click(m_editConductivityYCurveButton, &Self::OnEditConductivityYCurve);
    number(m_emissivityText, &Self::OnEmissivityKillFocus, &Self::OnEmissivityEnter);
    number(m_volumetricMassText, &Self::OnVolumetricMassKillFocus, &Self::OnVolumetricMassEnter);
    number(m_dynamicViscosityText, &Self::OnDynamicViscosityKillFocus,
           &Self::OnDynamicViscosityEnter);
    number(m_gasConductivityText, &Self::OnGasConductivityKillFocus, &Self::OnGasConductivityEnter);
    number(m_specificHeatText, &Self::OnSpecificHeatKillFocus, &Self::OnSpecificHeatEnter);
    number(m_vapourDiffusionText, &Self::OnVapourDiffusionKillFocus, &Self::OnVapourDiffusionEnter);
    click(m_vapourDiffusionFromSdButton, &Self::OnVapourDiffusionFromSd);
    click(m_vapourDiffusionFromPermeabilityButton, &Self::OnVapourDiffusionFromPermeability);
    layout::connect(bind, m_colourPicker, wxEVT_COLOURPICKER_CHANGED, &Self::OnColourChanged, this);
    click(m_textureButton, &Self::OnChangeTexture);
    // The arrows have separate events for down and up, so each slot knows the direction without
    // comparing spin values.
    layout::connect(bind, m_textureSizeSpin, wxEVT_SPIN_DOWN, &Self::OnTextureSizeDown, this);
    layout::connect(bind, m_textureSizeSpin, wxEVT_SPIN_UP, &Self::OnTextureSizeUp, this);
    number(m_textureSizeText, &Self::OnTextureSizeKillFocus, &Self::OnTextureSizeEnter);
    click(m_clearTextureButton, &Self::OnClearTexture);
    number(m_thicknessText, &Self::OnThicknessKillFocus, &Self::OnThicknessEnter);
    number(m_layerThicknessText, &Self::OnLayerThicknessKillFocus, &Self::OnLayerThicknessEnter);
    number(m_notesText, &Self::OnNotesKillFocus, &Self::OnNotesEnter);
    layout::connect(bind, m_cavityTypeChoice, wxEVT_CHOICE, &Self::OnCavityTypeChoice, this);
    layout::connect(bind, m_flowDirectionChoice, wxEVT_CHOICE, &Self::OnFlowDirectionChoice, this);
    click(m_libraryButton, &Self::OnOpenLibrary);
    click(m_okButton, &Self::OnOK);
}

// Defines a slot whose whole body is event.Skip(), which lets wxWidgets go on looking for handlers
// and do its default processing. This matters most for focus loss, where the native text control
// must see the event to update its caret and state. The macro body includes the braces, so its
// uses take no semicolon.
#define TERMIVO_MATERIALS_PANEL_SLOT(slot, Event)                                                  \
    void ZavokConstructionMaterialsPanelBase::slot(Event& event)                                   \
    {                                                                                              \
        event.Skip();                                                                              \
    }
// The event class must match the member pointer passed in connectEvents. Clicks, choices, check
// boxes and Enter use wxCommandEvent, focus loss uses wxFocusEvent, the spin arrows use
// wxSpinEvent and the colour picker uses wxColourPickerEvent. A mismatch is a compile error, not a
// silent failure at run time.
TERMIVO_MATERIALS_PANEL_SLOT(OnAssignMaterials, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnModifyMaterial, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnGetMaterials, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnEraseMaterials, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnEraseSegmentMaterials, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnEraseAllMaterials, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnTypeChoice, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnSelectStandardMaterial, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnSelectAdiabaticMaterial, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnSelectInsulationPanelMaterial, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnSelectStandardSegmentMaterial, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnSelectTransparentMaterial, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnSelectCavityMaterial, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnSelectGasMaterial, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnNameKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnNameEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnIsotropicCheck, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnConstConductivityCheck, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnConductivityKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnConductivityEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnConductivityFromResistance, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnEqConductivityKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnEqConductivityEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnScrewEqConductivity, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnConductivityYKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnConductivityYEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnConductivityYFromResistance, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnEditConductivityCurve, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnEditConductivityYCurve, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnEmissivityKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnEmissivityEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnVolumetricMassKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnVolumetricMassEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnDynamicViscosityKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnDynamicViscosityEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnGasConductivityKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnGasConductivityEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnSpecificHeatKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnSpecificHeatEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnVapourDiffusionKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnVapourDiffusionEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnVapourDiffusionFromSd, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnVapourDiffusionFromPermeability, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnColourChanged, wxColourPickerEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnChangeTexture, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnTextureSizeDown, wxSpinEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnTextureSizeUp, wxSpinEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnTextureSizeKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnTextureSizeEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnClearTexture, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnThicknessKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnThicknessEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnLayerThicknessKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnLayerThicknessEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnNotesKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnNotesEnter, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnCavityTypeChoice, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnFlowDirectionChoice, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnOpenLibrary, wxCommandEvent)
TERMIVO_MATERIALS_PANEL_SLOT(OnOK, wxCommandEvent)
#undef TERMIVO_MATERIALS_PANEL_SLOT

} // namespace ZavokInteractiveWidgets
