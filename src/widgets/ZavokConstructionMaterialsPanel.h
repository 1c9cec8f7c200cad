#pragma once
// The side panel of the Areas page: edits the current construction material (its type, the
// rows that type uses, its texture) and selects the area tool. Every edit is written into the
// material at once; the owner (the materials bridge) listens on the panel and reads the
// material with getMaterial. While an area's material is being modified the panel is in the
// pick state: tools disabled, the apply-to options and "OK" shown.
//
// Non-physical values are refused with a message and the field restored: a conductivity that
// is not a finite positive number, a negative density, specific heat or thickness, a texture
// scale not above 0. An emissivity outside [0, 1] is clamped.

#include "core/ParameterMap.h"
#include "heat_conduction_2d/Material.h"
#include "widgets/ZavokConstructionMaterialsPanelBase.h"
#include "widgets_core/MaterialLibrary.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class ZavokConstructionMaterials;
class ZavokUnitsManager;

class ZavokConstructionMaterialsPanel : public ZavokConstructionMaterialsPanelBase
{
public:
    typedef ky::heat_conduction_2d::Material Material;

    ZavokConstructionMaterialsPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize, int typesMask = 0xFF,
                                    long style = wxTAB_TRAVERSAL,
                                    const wxString& name = "ZavokConstructionMaterialsPanel");
    ~ZavokConstructionMaterialsPanel() override;

    /// On the first call only: the panel is initialised and shows every row of the type.
    void refreshFromMaterial();
    /// A copy of the current material; with `moveTexture` its texture is first copied into the
    /// current image library. Also becomes the application's shared panel material.
    Material getMaterial(bool moveTexture);
    /// A gas takes its gas conductivity as conductivity in both directions.
    void setMaterial(const Material& material);
    /// false drops the cavity types 7, 9 and 10 (the 2012 and r.s.b. classifications) from
    /// the cavity-type choice; false drops the r.s.b. segment type (9) from the type choice.
    /// Stored codes are kept: the choices map positions to codes.
    void hideChoiceEntries(bool newerCavityTypes, bool rsbSegmentType);
    /// Leaves the pick state.
    void refreshControls();
    void enterPickMode();
    bool inPickMode() const { return pickState; }
    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> units);
    /// Program data, user data (both of the current language) and fonts folders.
    void setDataFolders(const std::wstring& dataFolder, const std::wstring& userFolder,
                        const std::wstring& fontsFolder);
    bool SetBackgroundColour(const wxColour& colour) override;

    // Textures and the material library.
    /// Makes the library window (not shown) from the data folders of now. An existing one is
    /// closed: the new one takes its roots as they are in memory where the file is the same,
    /// and a root whose file has changed is written to its old file first.
    void openLibrary(const std::vector<ImageLibraryEntry>& libraries, int currentLibrary);
    void hideLibrary();
    /// Writes the library window's "User materials" when the window exists; a failure is
    /// told when `tell` is set. False when the write failed.
    bool saveLibrary(bool tell);
    /// How a failed write of "User materials" is told ("Error saving file.", the file and the
    /// reason); a message box while none is set.
    void setFailureTeller(boost::function<void(const wxString&)> tell)
    {
        failureTeller = std::move(tell);
    }
    void setLibraryOption(int sendOnSelect);
    ZavokConstructionMaterials* getLibraryWindow() const { return libraryWindow.get(); }
    void setImageLibraries(const std::vector<ImageLibraryEntry>& libraries, int currentLibrary);
    const std::vector<ImageLibraryEntry>& getImageLibraries() const { return imageLibraries; }
    /// Image `image` of library `library` is gone: no material may keep referring to it.
    void onImageRemoved(int library, int image);
    /// Whether the material's texture names a used slot of a known library.
    bool textureValid(const Material& material) const;
    /// Copies the texture into the current image library; -1/-1 when that fails.
    void moveTextureToCurrentLibrary(Material& material) const;

    // The materials window's callbacks.
    void applyMaterial(const Material& material);
    bool currentMaterial(Material& material);
    void projectMaterials(std::vector<Material>& materials);

    // Owner callbacks (each may stay empty).
    boost::function<void()> layoutChanged;
    boost::function<void(int, int)> imageRemoved;
    boost::function<void()> materialTakenFromLibrary;
    boost::function<void(const Material&)> applyToSameName;
    boost::function<void(const Material&)> applyToSameAppearance;
    boost::function<void()> applyThicknessToAll;
    boost::function<void(std::vector<Material>&)> projectMaterialsCallback;

    // Read access for the owner and the tests.
    const std::vector<int>& getTypeCodes() const { return typeCodes; }
    const std::vector<int>& getTypeIndex() const { return typeIndex; }
    /// The property keys shown, top to bottom.
    std::vector<std::string> visibleKeys() const;
    wxWindow* cellWindow(int row, int column) const;
    const Material& currentMaterialRef() const { return *material; }
    wxBitmapButton* toolButton(int tool) const;
    bool toolHighlighted(int tool) const;
    wxChoice* getTypeChoice() const { return m_typeChoice; }
    wxChoice* getCavityTypeChoice() const { return m_cavityTypeChoice; }
    const std::vector<int>& getCavityCodes() const { return cavityCodes; }
    wxButton* getOkButton() const { return m_okButton; }
    wxButton* getLibraryButton() const { return m_libraryButton; }
    wxBitmapButton* getTextureButton() const { return m_textureButton; }
    wxButton* getClearTextureButton() const { return m_clearTextureButton; }
    bool showsPlaceholder() const { return placeholderShown; }

    /// The five area tools that highlight, in the order of their buttons' connections.
    enum Tool
    {
        toolAssign,
        toolModify,
        toolGet,
        toolErase,
        toolEraseSegment,
        toolEraseAll
    };

    // The handlers, public so that tests and the owner can run them as the toolkit does.
    void OnAssignMaterials(wxCommandEvent& event) override;
    void OnModifyMaterial(wxCommandEvent& event) override;
    void OnGetMaterials(wxCommandEvent& event) override;
    void OnEraseMaterials(wxCommandEvent& event) override;
    void OnEraseSegmentMaterials(wxCommandEvent& event) override;
    void OnTypeChoice(wxCommandEvent& event) override;
    void OnSelectStandardMaterial(wxCommandEvent& event) override;
    void OnSelectAdiabaticMaterial(wxCommandEvent& event) override;
    void OnSelectInsulationPanelMaterial(wxCommandEvent& event) override;
    void OnSelectStandardSegmentMaterial(wxCommandEvent& event) override;
    void OnSelectTransparentMaterial(wxCommandEvent& event) override;
    void OnSelectCavityMaterial(wxCommandEvent& event) override;
    void OnSelectGasMaterial(wxCommandEvent& event) override;
    void OnNameKillFocus(wxFocusEvent& event) override;
    void OnNameEnter(wxCommandEvent& event) override;
    void OnIsotropicCheck(wxCommandEvent& event) override;
    void OnConstConductivityCheck(wxCommandEvent& event) override;
    void OnConductivityKillFocus(wxFocusEvent& event) override;
    void OnConductivityEnter(wxCommandEvent& event) override;
    void OnConductivityFromResistance(wxCommandEvent& event) override;
    void OnEqConductivityKillFocus(wxFocusEvent& event) override;
    void OnEqConductivityEnter(wxCommandEvent& event) override;
    void OnScrewEqConductivity(wxCommandEvent& event) override;
    void OnConductivityYKillFocus(wxFocusEvent& event) override;
    void OnConductivityYEnter(wxCommandEvent& event) override;
    void OnConductivityYFromResistance(wxCommandEvent& event) override;
    void OnEditConductivityCurve(wxCommandEvent& event) override;
    void OnEditConductivityYCurve(wxCommandEvent& event) override;
    void OnEmissivityKillFocus(wxFocusEvent& event) override;
    void OnEmissivityEnter(wxCommandEvent& event) override;
    void OnVolumetricMassKillFocus(wxFocusEvent& event) override;
    void OnVolumetricMassEnter(wxCommandEvent& event) override;
    void OnDynamicViscosityKillFocus(wxFocusEvent& event) override;
    void OnDynamicViscosityEnter(wxCommandEvent& event) override;
    void OnGasConductivityKillFocus(wxFocusEvent& event) override;
    void OnGasConductivityEnter(wxCommandEvent& event) override;
    void OnSpecificHeatKillFocus(wxFocusEvent& event) override;
    void OnSpecificHeatEnter(wxCommandEvent& event) override;
    void OnVapourDiffusionKillFocus(wxFocusEvent& event) override;
    void OnVapourDiffusionEnter(wxCommandEvent& event) override;
    void OnVapourDiffusionFromSd(wxCommandEvent& event) override;
    void OnVapourDiffusionFromPermeability(wxCommandEvent& event) override;
    void OnColourChanged(wxColourPickerEvent& event) override;
    void OnChangeTexture(wxCommandEvent& event) override;
    void OnTextureSizeDown(wxSpinEvent& event) override;
    void OnTextureSizeUp(wxSpinEvent& event) override;
    void OnTextureSizeKillFocus(wxFocusEvent& event) override;
    void OnTextureSizeEnter(wxCommandEvent& event) override;
    void OnClearTexture(wxCommandEvent& event) override;
    void OnThicknessKillFocus(wxFocusEvent& event) override;
    void OnThicknessEnter(wxCommandEvent& event) override;
    void OnLayerThicknessKillFocus(wxFocusEvent& event) override;
    void OnLayerThicknessEnter(wxCommandEvent& event) override;
    void OnNotesKillFocus(wxFocusEvent& event) override;
    void OnNotesEnter(wxCommandEvent& event) override;
    void OnCavityTypeChoice(wxCommandEvent& event) override;
    void OnFlowDirectionChoice(wxCommandEvent& event) override;
    void OnOpenLibrary(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;

    // Controls, for the owner's dispatch and the tests.
    wxTextCtrl* conductivityText() const { return m_conductivityText; }
    wxTextCtrl* conductivityYText() const { return m_conductivityYText; }
    wxTextCtrl* eqConductivityText() const { return m_eqConductivityText; }
    wxTextCtrl* emissivityText() const { return m_emissivityText; }
    wxTextCtrl* volumetricMassText() const { return m_volumetricMassText; }
    wxTextCtrl* specificHeatText() const { return m_specificHeatText; }
    wxTextCtrl* vapourDiffusionText() const { return m_vapourDiffusionText; }
    wxTextCtrl* thicknessText() const { return m_thicknessText; }
    wxTextCtrl* textureSizeText() const { return m_textureSizeText; }
    wxTextCtrl* nameText() const { return m_nameText; }
    wxCheckBox* isotropicCheck() const { return m_isotropicCheck; }
    wxCheckBox* constConductivityCheck() const { return m_constConductivityCheck; }
    wxCheckBox* sameNameCheck() const { return m_sameNameCheck; }
    wxCheckBox* sameAppearanceCheck() const { return m_sameColourOrTextureCheck; }
    wxCheckBox* thicknessToAllCheck() const { return m_thicknessToAllCheck; }
    wxStaticText* conductivityLabel() const { return m_conductivityLabel; }
    wxColourPickerCtrl* colourPicker() const { return m_colourPicker; }

private:
    void writeControls();
    /// writeControls for a material that replaced the one shown: no field keeps a refusal.
    void showOtherMaterial();
    /// The numeric fields from the material: after a commit they show what it holds.
    void showNumbers();
    void layoutRows();
    void fillTypeChoice();
    void fillCavityChoice();
    void selectTypeByButton(int code, wxCommandEvent& event);
    void highlightTool(int tool);
    void showTexture();
    /// A numeric text with a unit: its SI value, false (text restored) when it is no number.
    bool unitValue(wxTextCtrl* text, double& value);
    /// Refuses a value with a message; the field shows the material's value again.
    void refuse(const wxString& message);
    void storeConductivity(wxTextCtrl* text, bool yDirection);
    /// Refuses, with its message, a number outside the range the material descriptors give
    /// `key`.
    void storeInRange(wxTextCtrl* text, const char* key, double& field);
    void storeEmissivity();
    void storeVapourDiffusion();
    void storeTextureSize();
    void storeName();
    void storeNotes();
    /// Shows a calculator form; false on Cancel or a missing value.
    bool runCalculator(const ParameterVector& descriptors, const wxString& title,
                       parameter_map_t& values);
    void conductivityFromResistance(bool yDirection);
    void editCurve(bool yDirection);
    void queueEnter(wxTextCtrl* text);

    std::vector<int> typeCodes;
    std::vector<int> typeIndex;
    std::vector<int> cavityCodes;
    std::vector<int> cavityIndex;
    std::vector<int> flowCodes;
    std::vector<int> flowIndex;
    std::vector<std::vector<wxWindow*>> cellWindows;
    std::map<std::string, int> keyRows;
    boost::shared_ptr<Material> material;
    std::vector<ImageLibraryEntry> imageLibraries;
    wxBitmap placeholder;
    /// What the texture button's frame adds to its picture's height.
    int textureFrameHeight = 8;
    bool placeholderShown = true;
    ParameterVector resistanceDescriptors;
    ParameterVector screwDescriptors;
    ParameterVector airThicknessDescriptors;
    ParameterVector permeabilityDescriptors;
    wxWeakRef<ZavokConstructionMaterials> libraryWindow;
    boost::function<void(const wxString&)> failureTeller;
    /// Whether the library window has been put beside the panel (done once it is on screen).
    bool libraryWindowPlaced = false;
    void placeLibraryWindow();
    std::array<std::wstring, 3> folders;
    boost::shared_ptr<ZavokUnitsManager> unitsManager;
    boost::shared_ptr<ky::UnitsManager> units;
    int currentImageLibrary = -1;
    bool pickState = false;
    bool initialised = false;
    int offeredTypes;
    bool showNewerCavityTypes = true;
    bool showRsbSegmentType = true;
};

} // namespace ZavokInteractiveWidgets
