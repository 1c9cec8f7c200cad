#pragma once
// The side panel of the "Boundary" page: the tools, the list of the project's boundary
// conditions, the editor of the selected one (identity and the "Flows", "Dew" and "Mold"
// pages), the boundary library, the coupling / grouping / timing pages and the
// increased-resistance block. It edits its own copy of one boundary map and reports every
// change through callbacks; it never touches the project. The boundary bridge installs the
// callbacks and handles the events that the panel lets through.

#include "widgets/ZavokBoundaryPanelBase.h"

#include "core/ParameterMap.h"
#include "heat_conduction_2d/ClimaticData.h"

#include <wx/string.h>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

class wxFrame;

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class BoundaryPropertiesPanel;
class LibraryBoundary;
class ZavokUnitsManager;
template <class Frame, class T> class ZavokTreeLibraryWidget;

class ZavokBoundaryPanel : public ZavokBoundaryPanelBase
{
public:
    typedef boost::function<void()> layout_changed_callback_t;
    typedef boost::function<void()> boundary_changed_callback_t;
    typedef boost::function<void(ParameterVector&)> boundary_list_callback_t;
    typedef boost::function<parameter_map_t()> coupling_callback_t;
    typedef boost::function<void(const parameter_map_t&)> map_callback_t;

    ZavokBoundaryPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~ZavokBoundaryPanel() override;

    parameter_map_t& getBoundary() { return boundary; }
    /// Replaces the edited boundary; selects list entry `index` (no event) unless it is -1.
    void setBoundary(const parameter_map_t& map, int index);
    void refreshControls(bool force);
    /// Gives every page its map and the boundary's "id".
    void pushPageValues();
    /// Position of "type" among the Type keys; -1 when missing or unknown.
    int getTypeIndex() const;

    /// Refills the list; `selection` is selected when it is a position of the list and stored
    /// as "id" in any case.
    void setBoundaryNames(const std::vector<std::wstring>& names, int selection);
    /// Queues a list-selection event to the panel, then selects that entry.
    void postBoundarySelection(int index);
    void setInfoText(const std::wstring& text);
    void setDataFolders(const std::wstring& shared, const std::wstring& user,
                        const std::wstring& fonts);
    void setCoupleChoices(const std::vector<std::wstring>& names, int selection);
    void setDetectedCouples(const std::vector<std::pair<int, int>>& couples,
                            const std::vector<std::wstring>& names);
    void setDetectedGroups(const std::vector<std::vector<int>>& groups,
                           const std::vector<std::wstring>& groupNames,
                           const std::vector<std::wstring>& names);
    void setIncreasedResistance(const std::vector<std::wstring>& names,
                                const parameter_map_t& settings);
    void setParamsPanelValues(const parameter_map_t& values);
    void setTimingValues(const parameter_map_t& values);
    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> units);
    void setClimaticData(const std::vector<ky::heat_conduction_2d::ClimaticData>& data);

    void setBoundaryListCallback(boundary_list_callback_t callback);
    void setCouplingCallback(coupling_callback_t callback);
    void setLayoutChangedCallback(layout_changed_callback_t callback)
    {
        layoutChangedCallback = callback;
    }
    void setBoundaryChangedCallback(boundary_changed_callback_t callback)
    {
        boundaryChangedCallback = callback;
    }
    void setGroupingChangedCallback(map_callback_t callback) { groupingChangedCallback = callback; }
    void setTimingChangedCallback(map_callback_t callback) { timingChangedCallback = callback; }
    void setIncreasedResistanceCallback(map_callback_t callback)
    {
        increasedResistanceCallback = callback;
    }

    void highlightToolButton(bool on, wxWindow* button);
    void resetToolButtons();

    /// Makes the library window (not shown) from the data folders of now. An existing one is
    /// closed: the new one takes its roots as they are in memory where the file is the same,
    /// and a root whose file has changed is written to its old file first.
    void openLibrary();
    /// How a failed write of the user boundaries is told ("Error saving file.", the file and
    /// the reason); a message box while none is set.
    void setFailureTeller(boost::function<void(const wxString&)> tell)
    {
        failureTeller = std::move(tell);
    }
    void hideLibrary();
    /// The library's send-to-scene action.
    void applyLibraryItem(const LibraryBoundary& item);
    /// The dependency rule of "Add item" and "Update item".
    bool copyToLibraryItem(LibraryBoundary& item);
    void collectLibraryItems(std::vector<LibraryBoundary>& items);
    void onLibraryClosed();
    /// Writes the library's "User boundaries" when a window exists; a failure is told when
    /// `tell` is set. False when the write failed.
    bool saveUserBoundaries(bool tell = false);
    wxFrame* getLibraryWindow() const;

    const std::vector<std::pair<std::string, BoundaryPropertiesPanel*>>& getPages() const
    {
        return pages;
    }
    const std::vector<std::string>& getTypeKeys() const { return typeKeys; }
    bool isEditingBlockShown() const;

    // The controls whose events the boundary bridge tells apart.
    wxListBox* getBoundaryList() const { return m_boundaryList; }
    wxListBox* getCouplesList() const { return m_couplesList; }
    wxChoice* getMainCoupleChoice() const { return m_mainCoupleChoice; }
    wxChoice* getTypeChoice() const { return m_typeChoice; }
    wxBitmapButton* getAssignLineButton() const { return m_assignLineButton; }
    wxBitmapButton* getAssignStripButton() const { return m_assignStripButton; }
    wxBitmapButton* getClearAllButton() const { return m_clearAllButton; }
    wxBitmapButton* getGetBoundaryButton() const { return m_getBoundaryButton; }
    wxBitmapButton* getAddBoundaryButton() const { return m_addBoundaryButton; }
    wxBitmapButton* getRemoveBoundaryButton() const { return m_removeBoundaryButton; }
    wxBitmapButton* getCloneBoundaryButton() const { return m_cloneBoundaryButton; }
    wxBitmapButton* getMoveUpButton() const { return m_moveUpButton; }
    wxBitmapButton* getMoveDownButton() const { return m_moveDownButton; }
    wxBitmapButton* getAddCoupleButton() const { return m_addCoupleButton; }
    wxBitmapButton* getRemoveCoupleButton() const { return m_removeCoupleButton; }
    wxBitmapButton* getEditCoupleButton() const { return m_editCoupleButton; }
    wxBitmapButton* getEditGroupsButton() const { return m_editGroupsButton; }
    wxTextCtrl* getInfoTextCtrl() const { return m_infoText; }
    wxGrid* getDetectedCouplesGrid() const { return m_detectedCouplesGrid; }
    wxGrid* getDetectedGroupsGrid() const { return m_detectedGroupsGrid; }

protected:
    void OnAssignLineButtonClick(wxCommandEvent& event) override;
    void OnAssignStripButtonClick(wxCommandEvent& event) override;
    void OnGetBoundaryButtonClick(wxCommandEvent& event) override;
    void OnBoundaryListLeftUp(wxMouseEvent& event) override;
    void OnBoundaryListSelect(wxCommandEvent& event) override;
    void OnTypeChoice(wxCommandEvent& event) override;
    void OnNameKillFocus(wxFocusEvent& event) override;
    void OnNameTextEnter(wxCommandEvent& event) override;
    void OnColourChanged(wxColourPickerEvent& event) override;
    void OnGroupKillFocus(wxFocusEvent& event) override;
    void OnGroupTextEnter(wxCommandEvent& event) override;
    void OnNotesKillFocus(wxFocusEvent& event) override;
    void OnNotesTextEnter(wxCommandEvent& event) override;
    void OnLibraryButtonClick(wxCommandEvent& event) override;
    void OnIncreasedResistanceChanged(wxCommandEvent& event) override;

    void onTypeChanged();
    void onPageChanged(const std::string& key, parameter_map_t& map, bool relayout);
    void onGroupingChanged();
    void onTimingChanged();
    /// True while "id" is a position of the boundary list; edits are ignored otherwise.
    bool hasValidId() const;
    void storeText(const char* key, const wxString& text);
    void activateTool(wxWindow* button);

    parameter_map_t boundary;
    std::vector<std::string> typeKeys;
    std::map<std::string, int> typeIndex;
    std::vector<std::pair<std::string, BoundaryPropertiesPanel*>> pages;
    boost::shared_ptr<ZavokUnitsManager> unitsManager;
    std::wstring sharedFolder;
    std::wstring userFolder;
    std::wstring fontsFolder;
    ZavokTreeLibraryWidget<wxFrame, LibraryBoundary>* library = nullptr;
    boost::function<void(const wxString&)> failureTeller;
    /// Whether `library` stands beside the panel (made while the panel was off screen: not yet).
    bool libraryPlaced = false;
    std::vector<ky::heat_conduction_2d::ClimaticData> climaticData;
    std::vector<std::wstring> boundaryNames;
    /// A selection event came since the last left-button release on the list.
    bool listSelectionChanged = false;
    /// False from the start of the destructor: child windows (pages, editors, the library)
    /// still report while they are torn down after the panel's own members.
    boost::shared_ptr<bool> alive;

    layout_changed_callback_t layoutChangedCallback;
    boundary_changed_callback_t boundaryChangedCallback;
    boundary_list_callback_t boundaryListCallback;
    coupling_callback_t couplingCallback;
    map_callback_t groupingChangedCallback;
    map_callback_t timingChangedCallback;
    map_callback_t increasedResistanceCallback;
};

} // namespace ZavokInteractiveWidgets
