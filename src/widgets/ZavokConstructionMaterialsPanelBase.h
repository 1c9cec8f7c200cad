/*
 * Splits a large property editor into fixed layout and replaceable behaviour. The controls are
 * protected pointers, so a derived panel can fill, read, show or hide them directly, while user
 * actions arrive through virtual slots that it overrides one by one. connectEvents ties the slots
 * to their events in one place and can undo the same list. No material value is stored here apart
 * from what the controls display, so the derived panel has to move values between the controls and
 * its own data.
 */
#pragma once
// Window layout of the construction-materials panel: the assignment tools, the material-kind
// choice and its shortcuts, the property grid of one material, the texture strip, the library
// button, the three apply-to options and "OK". Layout only: every handler slot just skips its
// event; the derived panel fills the controls and overrides the slots.
// Included only by the derived panel and its tests.

#include <wx/panel.h>

// Forward declarations are enough because these types appear here only behind pointers and
// references; a source file that calls their methods has to include the matching wx headers
// itself.
class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxGridBagSizer;
class wxSpinButton;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class ZavokConstructionMaterialsPanelBase : public wxPanel
{
public:
    // A caller that passes its own style has to repeat wxTAB_TRAVERSAL if Tab is to keep moving
    // between the fields. While this constructor runs, virtual calls still reach the base slots,
    // so an override cannot take part until the derived object is under construction.
    ZavokConstructionMaterialsPanelBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                        const wxPoint& position = wxDefaultPosition,
                                        const wxSize& size = wxDefaultSize,
                                        long style = wxTAB_TRAVERSAL);
    ~ZavokConstructionMaterialsPanelBase() override;

protected:
    // None of these pointers has an initial value, so each is valid only once the layout has been
    // built. wxWidgets destroys child windows with their parent and sizers with the window or
    // sizer that holds them, so a derived class must not delete them.
    wxBoxSizer* m_mainSizer;
    // Assignment tools.
    wxBitmapButton* m_assignMaterialsButton;
    wxBitmapButton* m_modifyMaterialButton;
    wxBitmapButton* m_getMaterialsButton;
    wxBitmapButton* m_eraseMaterialsButton;
    wxBitmapButton* m_eraseSegmentMaterialsButton;
    wxBitmapButton* m_eraseAllMaterialsButton;
    // Material kind and its shortcuts.
    wxChoice* m_typeChoice;
    // The shortcuts and m_typeChoice are two ways to make one choice, with separate slots; a
    // derived panel that handles one has to bring the other into line itself.
    wxBitmapButton* m_standardMaterialButton;
    wxBitmapButton* m_adiabaticMaterialButton;
    wxBitmapButton* m_insulationPanelMaterialButton;
    wxBitmapButton* m_standardSegmentMaterialButton;
    wxBitmapButton* m_transparentMaterialButton;
    wxBitmapButton* m_cavityMaterialButton;
    wxBitmapButton* m_gasMaterialButton;
    // Property grid, by row.
    wxGridBagSizer* m_propertiesSizer;
    // A row is spread over several members: label, input and, where there is one, unit label and
    // helper buttons. Hiding a row means hiding all of them, or a stray unit or button stays in
    // the grid.
    wxStaticText* m_cavityTypeLabel;
    wxChoice* m_cavityTypeChoice;
    wxStaticText* m_flowDirectionLabel;
    wxChoice* m_flowDirectionChoice;
    wxStaticText* m_nameLabel;
    wxTextCtrl* m_nameText;
    wxStaticText* m_isotropicLabel;
    wxCheckBox* m_isotropicCheck;
    wxStaticText* m_constConductivityLabel;
    wxCheckBox* m_constConductivityCheck;
    wxStaticText* m_conductivityLabel;
    wxTextCtrl* m_conductivityText;
    wxStaticText* m_conductivityUnitLabel;
    // The button and the text field beside it serve one value but report through different slots,
    // so a result worked out by the button has to be written back to the text by its handler.
    wxButton* m_conductivityFromResistanceButton;
    wxStaticText* m_conductivityYLabel;
    wxTextCtrl* m_conductivityYText;
    wxStaticText* m_conductivityYUnitLabel;
    wxButton* m_conductivityYFromResistanceButton;
    wxStaticText* m_conductivityCurveLabel;
    wxButton* m_editConductivityCurveButton;
    wxStaticText* m_conductivityYCurveLabel;
    wxButton* m_editConductivityYCurveButton;
    wxStaticText* m_eqConductivityLabel;
    wxTextCtrl* m_eqConductivityText;
    wxStaticText* m_eqConductivityUnitLabel;
    wxButton* m_screwEqConductivityButton;
    wxStaticText* m_emissivityLabel;
    wxTextCtrl* m_emissivityText;
    wxStaticText* m_volumetricMassLabel;
    wxTextCtrl* m_volumetricMassText;
    wxStaticText* m_volumetricMassUnitLabel;
    wxStaticText* m_dynamicViscosityLabel;
    wxTextCtrl* m_dynamicViscosityText;
    wxStaticText* m_dynamicViscosityUnitLabel;
    wxStaticText* m_gasConductivityLabel;
    wxTextCtrl* m_gasConductivityText;
    wxStaticText* m_gasConductivityUnitLabel;
    wxStaticText* m_specificHeatLabel;
    wxTextCtrl* m_specificHeatText;
    wxStaticText* m_specificHeatUnitLabel;
    wxStaticText* m_vapourDiffusionLabel;
    wxTextCtrl* m_vapourDiffusionText;
    wxStaticText* m_vapourDiffusionUnitLabel;
    // Two helper buttons share the single vapour diffusion field, each with its own slot.
    wxButton* m_vapourDiffusionFromSdButton;
    wxButton* m_vapourDiffusionFromPermeabilityButton;
    wxStaticText* m_colourLabel;
    wxColourPickerCtrl* m_colourPicker;
    wxStaticText* m_textureLabel;
    wxPanel* m_texturePanel;
    wxBitmapButton* m_textureButton;
    // The spin button and the text are separate controls that do not follow each other by
    // themselves; the handlers have to keep the two in step.
    wxSpinButton* m_textureSizeSpin;
    wxTextCtrl* m_textureSizeText;
    wxButton* m_clearTextureButton;
    wxStaticText* m_thicknessLabel;
    wxTextCtrl* m_thicknessText;
    wxStaticText* m_thicknessUnitLabel;
    wxStaticText* m_layerThicknessLabel;
    wxTextCtrl* m_layerThicknessText;
    wxStaticText* m_layerThicknessUnitLabel;
    wxStaticText* m_notesLabel;
    wxTextCtrl* m_notesText;
    // Below the grid.
    wxButton* m_libraryButton;
    // These three options have no slot of their own: ticking one triggers nothing here, so their
    // state has to be read at the moment a change is applied.
    wxCheckBox* m_sameNameCheck;
    wxCheckBox* m_sameColourOrTextureCheck;
    wxCheckBox* m_thicknessToAllCheck;
    wxButton* m_okButton;

    // Handler slots, in connection order; each base body only skips the event.
    virtual void OnAssignMaterials(wxCommandEvent& event);
    // An override replaces the base body, Skip included, so it has to call event.Skip() itself
    // wherever the event should travel on to other handlers.
    virtual void OnModifyMaterial(wxCommandEvent& event);
    virtual void OnGetMaterials(wxCommandEvent& event);
    virtual void OnEraseMaterials(wxCommandEvent& event);
    virtual void OnEraseSegmentMaterials(wxCommandEvent& event);
    virtual void OnEraseAllMaterials(wxCommandEvent& event);
    virtual void OnTypeChoice(wxCommandEvent& event);
    virtual void OnSelectStandardMaterial(wxCommandEvent& event);
    virtual void OnSelectAdiabaticMaterial(wxCommandEvent& event);
    virtual void OnSelectInsulationPanelMaterial(wxCommandEvent& event);
    virtual void OnSelectStandardSegmentMaterial(wxCommandEvent& event);
    virtual void OnSelectTransparentMaterial(wxCommandEvent& event);
    virtual void OnSelectCavityMaterial(wxCommandEvent& event);
    virtual void OnSelectGasMaterial(wxCommandEvent& event);
    // Text fields come with a pair of slots, one for leaving the field and one for Enter. Both can
    // fire for a single edit, Enter first and the loss of focus later, so applying the same text
    // twice must do no harm. Focus overrides should skip the event, since the native control needs
    // it too. The Enter event is sent only by a text control created with wxTE_PROCESS_ENTER.
    virtual void OnNameKillFocus(wxFocusEvent& event);
    virtual void OnNameEnter(wxCommandEvent& event);
    virtual void OnIsotropicCheck(wxCommandEvent& event);
    virtual void OnConstConductivityCheck(wxCommandEvent& event);
    virtual void OnConductivityKillFocus(wxFocusEvent& event);
    virtual void OnConductivityEnter(wxCommandEvent& event);
    virtual void OnConductivityFromResistance(wxCommandEvent& event);
    // Slot order departs from grid order here: the equivalent conductivity comes before the Y
    // conductivity, although its row members are declared after them. Neither order can be worked
    // out from the other.
    virtual void OnEqConductivityKillFocus(wxFocusEvent& event);
    virtual void OnEqConductivityEnter(wxCommandEvent& event);
    virtual void OnScrewEqConductivity(wxCommandEvent& event);
    virtual void OnConductivityYKillFocus(wxFocusEvent& event);
    virtual void OnConductivityYEnter(wxCommandEvent& event);
    virtual void OnConductivityYFromResistance(wxCommandEvent& event);
    virtual void OnEditConductivityCurve(wxCommandEvent& event);
    virtual void OnEditConductivityYCurve(wxCommandEvent& event);
    virtual void OnEmissivityKillFocus(wxFocusEvent& event);
    virtual void OnEmissivityEnter(wxCommandEvent& event);
    virtual void OnVolumetricMassKillFocus(wxFocusEvent& event);
    virtual void OnVolumetricMassEnter(wxCommandEvent& event);
    virtual void OnDynamicViscosityKillFocus(wxFocusEvent& event);
    virtual void OnDynamicViscosityEnter(wxCommandEvent& event);
    virtual void OnGasConductivityKillFocus(wxFocusEvent& event);
    virtual void OnGasConductivityEnter(wxCommandEvent& event);
    virtual void OnSpecificHeatKillFocus(wxFocusEvent& event);
    virtual void OnSpecificHeatEnter(wxCommandEvent& event);
    virtual void OnVapourDiffusionKillFocus(wxFocusEvent& event);
    virtual void OnVapourDiffusionEnter(wxCommandEvent& event);
    virtual void OnVapourDiffusionFromSd(wxCommandEvent& event);
    virtual void OnVapourDiffusionFromPermeability(wxCommandEvent& event);
    virtual void OnColourChanged(wxColourPickerEvent& event);
    virtual void OnChangeTexture(wxCommandEvent& event);
    // Down and up arrive as separate events, so the direction is known from the slot and need not
    // be derived from the spin position.
    virtual void OnTextureSizeDown(wxSpinEvent& event);
    virtual void OnTextureSizeUp(wxSpinEvent& event);
    virtual void OnTextureSizeKillFocus(wxFocusEvent& event);
    virtual void OnTextureSizeEnter(wxCommandEvent& event);
    virtual void OnClearTexture(wxCommandEvent& event);
    virtual void OnThicknessKillFocus(wxFocusEvent& event);
    virtual void OnThicknessEnter(wxCommandEvent& event);
    virtual void OnLayerThicknessKillFocus(wxFocusEvent& event);
    virtual void OnLayerThicknessEnter(wxCommandEvent& event);
    virtual void OnNotesKillFocus(wxFocusEvent& event);
    virtual void OnNotesEnter(wxCommandEvent& event);
    // The two choices that open the grid are connected near the end. A new slot needs its own
    // entry in connectEvents, and the count given there has to grow with it.
    virtual void OnCavityTypeChoice(wxCommandEvent& event);
    virtual void OnFlowDirectionChoice(wxCommandEvent& event);
    virtual void OnOpenLibrary(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

private:
    /// Binds (true) or unbinds (false) the 60 connections, in slot order.
    void connectEvents(bool bind);
};

} // namespace ZavokInteractiveWidgets
