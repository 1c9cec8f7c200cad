#pragma once
// The "Material Library" tool window of the construction-materials panel: the material tree
// library ("Default materials" read-only, "User materials" saved when the window is destroyed)
// and two calculators over the built-in UNI 1745 and UNI 10351 tables, each computation being
// sent to the panel at once. Textures follow materials between the project's image library
// (entry 0) and those of the library roots (entries 1 and 2).

#include "widgets/ZavokConstructionMaterialsBase.h"
#include "widgets_core/MaterialCatalogue.h"
#include "widgets_core/MaterialDatabaseComputation.h"
#include "widgets_core/MaterialLibrary.h"

#include <boost/function.hpp>

#include <map>
#include <string>
#include <vector>

namespace ZavokInteractiveWidgets
{

class ZavokConstructionMaterials : public ZavokConstructionMaterialsBase
{
public:
    typedef ky::heat_conduction_2d::Material Material;
    typedef boost::function<void(const Material&)> apply_material_t;
    typedef boost::function<bool(Material&)> current_material_t;
    typedef boost::function<void(std::vector<Material>&)> project_materials_t;

    /// Root files are "customMaterials.bin" of the two folders. `imageLibraries` must hold the
    /// project's, the default root's and the user root's libraries, in that order. A root of
    /// `carried` (the files of the window this one replaces) with the same file is taken as it
    /// is in memory instead of being read (its images stay in the libraries as they are).
    ZavokConstructionMaterials(wxWindow* parent, const std::wstring& defaultFolder,
                               const std::wstring& userFolder,
                               const std::vector<ImageLibraryEntry>& imageLibraries,
                               apply_material_t applyMaterial, current_material_t currentMaterial,
                               project_materials_t projectMaterials,
                               const MaterialLibraryFiles* carried = nullptr);
    /// Writes "User materials" (kept unchanged when its file could not be read), unless the
    /// window was handed over to one made again (handOver).
    ~ZavokConstructionMaterials() override;

    /// Writes "User materials" now; a failure is told when `tell` is set, through `teller`
    /// when that is set, else in a message box. False when the write failed.
    bool saveUserMaterials(bool tell, const boost::function<void(const wxString&)>& teller =
                                          boost::function<void(const wxString&)>());

    /// The window is replaced by `next`, made with this one's files as carried: "User
    /// materials" is written when `next` did not take it over (its file has changed), a
    /// failure told through `teller`; this window writes nothing any more.
    void handOver(ZavokConstructionMaterials& next,
                  const boost::function<void(const wxString&)>& teller);
    const MaterialLibraryFiles& libraryFiles();

    /// The computation of the selected standard page; without `force` unchanged inputs send
    /// nothing.
    void recompute(bool force);

    /// Calls `f` on the material of every node of the library, the top folder first.
    void forEachLibraryMaterial(const boost::function<void(Material&)>& f);

    /// Gives the library panel's `sendOnSelect` flag.
    void setSendOnSelect(bool send);

    // The library panel's callbacks.
    void sendToScene(const Material& material);
    bool takeCurrent(Material& material);
    void collectProject(std::vector<Material>& materials);
    /// A project texture (entry 0) is copied into the user root's images (entry 2), the only
    /// ones saved; when that fails the material loses its texture.
    void moveTextureToLibrary(Material& material);

    const std::vector<ImageLibraryEntry>& getImageLibraries() const
    {
        return images.imageLibraries;
    }
    const MaterialDatabaseComputation& getComputation() const { return computation; }

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnNotebookPageChanged(wxAuiNotebookEvent& event) override;
    void OnUni1745TypeSelected(wxCommandEvent& event) override;
    void OnP50Selected(wxCommandEvent& event) override;
    void OnP90Selected(wxCommandEvent& event) override;
    void OnUni1745DensityKillFocus(wxFocusEvent& event) override;
    void OnUni1745DensityEnter(wxCommandEvent& event) override;
    void OnUni1745MoistureKillFocus(wxFocusEvent& event) override;
    void OnUni1745MoistureEnter(wxCommandEvent& event) override;
    void OnComputeWithIso10456(wxCommandEvent& event) override;
    void OnUni10351TypeSelected(wxCommandEvent& event) override;
    void OnUni10351SubTypeSelected(wxCommandEvent& event) override;
    void OnUni10351DensityKillFocus(wxFocusEvent& event) override;
    void OnUni10351DensityEnter(wxCommandEvent& event) override;
    void OnUni10351MoistureKillFocus(wxFocusEvent& event) override;
    void OnUni10351MoistureEnter(wxCommandEvent& event) override;
    void OnUsageChoice(wxCommandEvent& event) override;
    void OnDryCheck(wxCommandEvent& event) override;

private:
    /// The material's fields on the standard pages only; the window grows (within the
    /// screen) where the page shown needs more room.
    void showSummary();
    /// The density range of a curve as the range label shows it.
    void showDensityRange(wxTextCtrl* density, wxStaticText* rangeLabel,
                          const MaterialCatalogue::builder_t& keys);
    /// A table row without published numbers: fields disabled, the note says so.
    void showNoData(wxTextCtrl* density, wxTextCtrl* moisture, wxStaticText* rangeLabel);
    /// Says under the table whether the selected row is from the page's standard and, when it
    /// is not, where its numbers come from; `source` empty: the standard's own row, whose
    /// vapour factor may come from `vapourSource`.
    void showSource(wxWindow* page, wxStaticText* label, const wxString& standard,
                    const std::string& source, const std::string& vapourSource, bool hasData);
    /// The image `id` of entry `from` added to entry `to`; -1 when there is none or it fails.
    int copyImage(int from, int id, int to) const;

    /// GTK selects the first row of a list that takes the focus without a selection (a page
    /// shown, a Tab, a click on another row of an unfocused list): no choice of the user's,
    /// so it is undone and computes nothing. Only the lists' own events are looked at.
    struct ListGuard
    {
        bool clicked = false; ///< a press is being handled
        int clickedRow = -1;  ///< the row under that press
        bool focused = false; ///< the focus has just arrived, without a press
    };
    void guardList(wxListBox* list);
    /// Whether the selection `event` reports is the toolkit's (then undone).
    bool toolkitSelection(wxListBox* list, const wxCommandEvent& event);
    std::map<const wxListBox*, ListGuard> listGuards;

    MaterialCatalogue catalogue;
    MaterialDatabaseComputation computation;
    std::wstring defaultFolder;
    std::wstring userFolder;
    apply_material_t applyMaterial;
    current_material_t currentMaterial;
    project_materials_t projectMaterials;
    MaterialLibraryImages images;
    Material scratch;
};

} // namespace ZavokInteractiveWidgets
