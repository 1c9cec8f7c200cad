#pragma once
// The "Labels" tool window: lists the labels of the views (sorted by display name) and their
// layers, creates labels of the five kinds, removes and clones the selected ones, edits the
// one selected label in a parameter panel (a change of kind replaces the label by one of the
// new kind carrying over the shared values), inserts report tags into a label's text through
// the tag picker, and keeps the label library window ("labels.bin" of the user data folder).
//
// It owns no labels: they live in the label collection of the views. After every change it
// calls labelsChanged, with which the owner redraws the views. Closing only hides the window.
// GUI thread only.

#include "app/LibraryLabel.h"
#include "widgets/LabelToolFrameBase.h"

#include <wx/string.h>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class wxTreeEvent;

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{
template <class Frame, class T> class ZavokTreeLibraryWidget;
}

namespace Termivo
{

class LabelGUIManager;
class ProjectData;
class ReportTagFactory;
class RichTextReportTagsFrame;

typedef ZavokInteractiveWidgets::ZavokTreeLibraryWidget<wxFrame, LibraryLabel> LabelLibraryWidget;

class LabelToolFrame : public LabelToolFrameBase
{
public:
    typedef std::set<LabelValidatorPtr> selection_t;

    LabelToolFrame(wxWindow* parent, boost::shared_ptr<ProjectData> project,
                   boost::shared_ptr<ReportTagFactory> tagFactory,
                   boost::function<void()> labelsChanged);
    /// Writes the label library when its window exists.
    ~LabelToolFrame() override;

    void setLabelManager(boost::shared_ptr<LabelGUIManager> manager);
    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> units);
    void setDataFolders(const std::wstring& sharedFolder, const std::wstring& userFolder);
    /// Only layer n stays visible.
    void setLayerVisibility(int n);
    /// The panel shows the one selected label (or nothing); the lists are rebuilt.
    void refresh();
    /// One of the five kind names; says so when the collection creates nothing.
    void createLabel(const std::string& kind);

    // ---- label library -------------------------------------------------------------------
    /// Builds a new library window (hidden) over "labels.bin" of the user data folder. One
    /// that exists is closed: the new one takes its root as it is in memory where the file is
    /// the same; a root whose file has changed is written to its old file first.
    void createLabelLibrary();
    /// How a failed write of the label library is told ("Error saving file.", the file and the
    /// reason); a message box while none is set.
    void setFailureTeller(boost::function<void(const wxString&)> tell)
    {
        failureTeller = std::move(tell);
    }
    /// Writes the library's root to its file; nothing without a window. A failed write is
    /// reported ("Error saving file.", with the file and the reason) when `report` is set;
    /// false then.
    bool saveLabelLibrary(bool report = true);
    LabelLibraryWidget* getLibraryWindow() const { return libraryWindow; }
    RichTextReportTagsFrame* getTagPicker() const { return tagPicker; }

    // Library callbacks.
    bool getSelectedLabelItem(LibraryLabel& item);
    void getAllLabelItems(std::vector<LibraryLabel>& items);
    void sendLabelToScene(const LibraryLabel& item);
    void onLibraryClosed();

    // ---- handlers (public so that tests can send their events) ---------------------------
    void OnClose(wxCloseEvent& event) override;
    void OnCreateScreenLabel(wxCommandEvent& event) override;
    void OnCreateWorldLabel(wxCommandEvent& event) override;
    void OnCreateDirectedLabel(wxCommandEvent& event) override;
    void OnCreateDimensionLabel(wxCommandEvent& event) override;
    void OnCreateSampleLabel(wxCommandEvent& event) override;
    void OnRemoveLabels(wxCommandEvent& event) override;
    void OnCloneLabels(wxCommandEvent& event) override;
    void OnInsertTag(wxCommandEvent& event) override;
    void OnUpdateInsertTagTool(wxUpdateUIEvent& event) override;
    void OnOpenLibrary(wxCommandEvent& event) override;
    void OnLabelsListSelect(wxCommandEvent& event) override;
    void OnLayersListSelect(wxCommandEvent& event) override;

    /// The label behind each row of the labels list, as its ordinal in the collection's map.
    const std::vector<int>& getRowToLabel() const { return rowToLabel; }
    const std::map<int, int>& getLabelToRow() const { return labelToRow; }

protected:
    void updateLabelsList();
    void updateLayersList();
    selection_t selectedLabelsFromList() const;
    /// The "label" map of the one label selected in the list, or null.
    parameter_map_t* selectedLabelMap();
    /// The parameter panel reported a change.
    void onDescriptorChanged();
    /// Writes the panel's whole map `values` into the one selected label; a new kind replaces
    /// the label by one of that kind.
    void applyPanelValues(const parameter_map_t& values);
    void onTagChosen(wxTreeEvent& event);
    /// The library window's close request: written first; when that fails and the close can
    /// be refused, the window is only hidden, so that its items are kept.
    void onLibraryCloseRequest(wxCloseEvent& event);
    /// The collection's labels in map order.
    std::vector<LabelValidatorPtr> labelsInOrder() const;
    void replaceSelection(const selection_t& selection);
    void showCreateError();
    void hideLabelLibrary();
    void fitPanelWidth();

    boost::shared_ptr<ProjectData> project;
    boost::shared_ptr<ReportTagFactory> tagFactory;
    boost::function<void()> labelsChanged;
    boost::shared_ptr<LabelGUIManager> labelManager;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    std::vector<int> rowToLabel;
    std::map<int, int> labelToRow;
    RichTextReportTagsFrame* tagPicker = nullptr;
    LabelLibraryWidget* libraryWindow = nullptr;
    boost::function<void(const wxString&)> failureTeller;
    std::wstring sharedDataFolder;
    std::wstring userDataFolder;
};

} // namespace Termivo
