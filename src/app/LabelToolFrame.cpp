/*
 * Keeps a parameter panel, a list of labels and a list of layers in step with the label collection
 * behind labelManager. Creating, removing and cloning change the collection first, then refresh()
 * reads labels and selection back from it, and labelsChanged() comes last. Edits in the panel
 * travel the other way, through applyPanelValues() into the one selected label. rowToLabel and
 * labelToRow tie list rows to positions in labelsInOrder(): updateLabelsList() fills them and
 * selectedLabelsFromList() reads them, so they hold only until labels are added or removed. A
 * collection given to setLabelManager() shows after the next refresh().
 */
#include "app/LabelToolFrame.h"

#include "widgets/FramedWindow.h"

#include "core/Descriptor.h"
#include "reports/ReportTagFactory.h"
#include "reports/RichTextReportTagsFrame.h"
#include "views/LabelGUIManager.h"
#include "widgets/IconLoader.h"
#include "widgets/ToolBarTools.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/display.h>
#include <wx/icon.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <algorithm>

namespace Termivo
{

namespace
{

/// The "parameter_map" list of the descriptor named `kind` in `descriptors`; empty when none.
ParameterVector labelToolKindFields(const ParameterVector& descriptors, const std::string& kind)
{
    ParameterVector out;
    const unsigned index = ky::findDescriptorByName(kind, descriptors);
    // The lookup has no separate failure result: an index outside the list is what means "not
    // found".
    if (index < descriptors.size())
        getParameter<ParameterVector>("parameter_map", descriptors[index], out);
    return out;
}

/// Layer numbers beyond this are not given a visibility list of their own (a damaged
/// project could otherwise ask for an enormous one).
constexpr int labelToolMaxLayer = 100000;

} // namespace

// labelsChanged is later called without a check for emptiness, so the function passed in must be
// callable.
LabelToolFrame::LabelToolFrame(wxWindow* parent, boost::shared_ptr<ProjectData> project_,
                               boost::shared_ptr<ReportTagFactory> tagFactory_,
                               boost::function<void()> labelsChanged_)
    : LabelToolFrameBase(parent, wxID_ANY, _("Labels")), project(std::move(project_)),
      tagFactory(std::move(tagFactory_)), labelsChanged(std::move(labelsChanged_))
{
    ZavokInteractiveWidgets::replaceSeparatorTools(m_toolBar, {1044, 1050, 1053, 1055});

    wxIcon icon;
    icon.CopyFromBitmap(
        ZavokInteractiveWidgets::loadIconBundle("Icons/labelTool.png", wxSize(32, 32))
            .GetBitmap(wxSize(32, 32)));
    SetIcon(icon);

    // Both panel callbacks hold a bare this, which is why the destructor replaces them with empty
    // ones.
    m_labelParamsPanel->setChangeCallback([this] { onDescriptorChanged(); });
    m_labelParamsPanel->setLayoutCallback(
        [this]
        {
            // Frozen so that the new arrangement appears in one repaint instead of piece by piece.
            Freeze();
            Layout();
            Refresh();
            Thaw();
        });
    ZavokInteractiveWidgets::keepClientSize(*this);
}

LabelToolFrame::~LabelToolFrame()
{
    // Children outlive this part of the object: nothing of theirs may call back into it.
    m_labelParamsPanel->setChangeCallback(boost::function<void()>());
    m_labelParamsPanel->setLayoutCallback(boost::function<void()>());
    // OnInsertTag() makes a new picker when the last one is hidden, and tagPicker remembers only
    // the newest, so the pickers to unbind are looked for among the children.
    for (wxWindow* child : GetChildren())
        if (auto* picker = dynamic_cast<RichTextReportTagsFrame*>(child))
            picker->Unbind(wxEVT_TREE_SEL_CHANGED, &LabelToolFrame::onTagChosen, this);
    // Edits made since the library window was opened are kept even when it is never closed.
    // No message box while the windows are being destroyed.
    saveLabelLibrary(false);
}

void LabelToolFrame::setLabelManager(boost::shared_ptr<LabelGUIManager> manager)
{
    labelManager = std::move(manager);
}

void LabelToolFrame::setUnitsManager(boost::shared_ptr<ky::UnitsManager> units)
{
    unitsManager = std::move(units);
    // The panel gets the manager at once; labels get it in applyPanelValues() and
    // sendLabelToScene().
    m_labelParamsPanel->setUnitsManager(unitsManager);
}

void LabelToolFrame::setDataFolders(const std::wstring& sharedFolder,
                                    const std::wstring& userFolder)
{
    // Only stored here: a library window that already exists stays on its old file until
    // createLabelLibrary() runs again.
    sharedDataFolder = sharedFolder;
    userDataFolder = userFolder;
}

void LabelToolFrame::setLayerVisibility(int n)
{
    if (labelManager)
    {
        // A negative or absurd layer hides every layer.
        std::vector<bool> visible;
        if (n >= 0 && n <= labelToolMaxLayer)
        {
            // One flag for each layer from 0 to n: n = 2 gives {false, false, true}.
            visible.assign(static_cast<std::size_t>(n) + 1, false);
            visible[static_cast<std::size_t>(n)] = true;
        }
        labelManager->setLayerVisibility(visible);
    }
    updateLayersList();
}

std::vector<LabelValidatorPtr> LabelToolFrame::labelsInOrder() const
{
    std::vector<LabelValidatorPtr> out;
    if (!labelManager)
        return out;
    // The collection holds weak references, so an entry whose label is gone, or is of another
    // type, is passed over. The ordinals in rowToLabel and labelToRow count the labels of this
    // vector, not the entries of the collection.
    for (const auto& entry : labelManager->getLabels())
        if (LabelValidatorPtr label =
                boost::dynamic_pointer_cast<LabelValidator>(entry.second.lock()))
            out.push_back(label);
    return out;
}

void LabelToolFrame::replaceSelection(const selection_t& selection)
{
    if (!labelManager)
        return;
    labelManager->setSelection(selection);
}

void LabelToolFrame::refresh()
{
    Freeze();
    // Taken from the manager rather than from the list, because updateLabelsList() clears the list
    // and selects its rows anew from the manager.
    const selection_t selection = labelManager ? labelManager->getSelection() : selection_t();
    if (selection.size() == 1 && *selection.begin())
    {
        const LabelValidatorPtr& label = *selection.begin();
        m_labelParamsPanel->setParameters(label->getDescriptors(), label->getParameterMap());
    }
    else
        m_labelParamsPanel->setParameters(ParameterVector(), parameter_map_t());
    updateLabelsList();
    updateLayersList();
    fitPanelWidth();
    Layout();
    Thaw();
}

void LabelToolFrame::fitPanelWidth()
{
    // The properties of some kinds are wider than the default window: widen it (never
    // narrow it, never beyond the screen) so that no column hides behind a scroll bar.
    const int needed = m_labelParamsPanel->GetBestSize().x +
                       (GetSize().x - m_scrolledPanel->GetClientSize().x) +
                       wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // With a panel 500 wide, a frame of 400 around a client area of 380 and a scroll bar of 16,
    // needed is 500 + 20 + 16 = 536; on a screen 1920 wide the frame grows from 400 to 536. The
    // height is left alone.
    const int screen = wxDisplay(this).GetClientArea().width;
    const int width = std::min(needed, screen);
    if (width > GetSize().x)
        SetSize(width, -1);
}

void LabelToolFrame::updateLabelsList()
{
    m_labelsList->Clear();
    rowToLabel.clear();
    labelToRow.clear();
    const std::vector<LabelValidatorPtr> labels = labelsInOrder();
    std::vector<int> selected;
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        std::wstring name;
        labels[i]->getDisplayName(name);
        const int row = m_labelsList->Append(wxString(name));
        // In a sorted list Append returns the row where the name landed, so the ordinal is
        // inserted at the same place. Names B, A, C landing on rows 0, 0, 2 make rowToLabel {0},
        // then {1, 0}, then {1, 0, 2}. The clamp keeps the insertion point inside the vector.
        const int r = std::clamp(row, 0, static_cast<int>(rowToLabel.size()));
        rowToLabel.insert(rowToLabel.begin() + r, static_cast<int>(i));
        if (labelManager->isSelected(labels[i]))
            selected.push_back(static_cast<int>(i));
    }
    // Inverted only when the rows are final: {1, 0, 2} gives label 0 row 1, label 1 row 0 and
    // label 2 row 2.
    for (std::size_t r = 0; r < rowToLabel.size(); ++r)
        labelToRow[rowToLabel[r]] = static_cast<int>(r);
    // Selected after the walk: rows placed later move the earlier ones.
    for (const int i : selected)
        m_labelsList->SetSelection(labelToRow[i]);
}

void LabelToolFrame::updateLayersList()
{
    // Starting at 0 leaves a row for layer 0 even without labels. Labels on layers 0 and 3 make
    // four rows; a layer above the limit counts as labelToolMaxLayer, which bounds the loop below.
    int maxLayer = 0;
    for (const LabelValidatorPtr& label : labelsInOrder())
        maxLayer = std::max(maxLayer, std::min(label->getLayer(), labelToolMaxLayer));
    m_layersList->Clear();
    for (int i = 0; i <= maxLayer; ++i)
    {
        // Row number and layer number are the same, and OnLayersListSelect() relies on it.
        m_layersList->Append(_("Layer") + wxString::Format(" %i", i));
        if (labelManager && labelManager->isLayerVisible(i))
            m_layersList->SetSelection(i);
    }
}

LabelToolFrame::selection_t LabelToolFrame::selectedLabelsFromList() const
{
    wxArrayInt rows;
    m_labelsList->GetSelections(rows);
    const std::set<int> chosen(rows.begin(), rows.end());
    selection_t out;
    const std::vector<LabelValidatorPtr> labels = labelsInOrder();
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        // A label added since the last updateLabelsList() may have an ordinal without a row; it is
        // then left out.
        const auto row = labelToRow.find(static_cast<int>(i));
        if (row != labelToRow.end() && chosen.count(row->second))
            out.insert(labels[i]);
    }
    return out;
}

parameter_map_t* LabelToolFrame::selectedLabelMap()
{
    // Goes by the rows of the list, where refresh() and applyPanelValues() go by the manager's
    // selection. The pointer returned leads into the label itself: onTagChosen() changes the text
    // through it.
    const selection_t selection = selectedLabelsFromList();
    if (selection.size() != 1)
        return nullptr;
    return (*selection.begin())->getLabelMap();
}

void LabelToolFrame::showCreateError()
{
    wxMessageBox(_("Unable to create label; you must perform a simulation first."), _("Error"),
                 wxOK | wxCENTRE, nullptr);
}

void LabelToolFrame::createLabel(const std::string& kind)
{
    if (!labelManager || !labelManager->createLabel(kind))
    {
        showCreateError();
        return;
    }
    refresh();
    labelsChanged();
}

void LabelToolFrame::onDescriptorChanged()
{
    applyPanelValues(m_labelParamsPanel->getValues());
}

void LabelToolFrame::applyPanelValues(const parameter_map_t& values)
{
    const selection_t selection = labelManager ? labelManager->getSelection() : selection_t();
    if (selection.size() != 1 || !*selection.begin())
    {
        // With no label, or several, there is nowhere to write the values.
        updateLayersList();
        return;
    }
    // Both ways out below, the failed creation and the normal end, need their own Thaw().
    Freeze();
    LabelValidatorPtr label = *selection.begin();
    const parameter_map_t* oldLabelMap = label->getLabelMap();
    // A label without a map is treated as one with an empty map, so the lookups below need no null
    // check.
    const parameter_map_t oldMap = oldLabelMap ? *oldLabelMap : parameter_map_t();
    parameter_map_t newMap;
    // The kind sits in the nested "label" map, not at the top level of the panel's values.
    getParameter<parameter_map_t>("label", values, newMap);
    const std::string oldKind = getParameterString("__descriptor_name__", oldMap);
    const std::string newKind = getParameterString("__descriptor_name__", newMap);

    if (oldKind == newKind)
        label->setParameterMap(values, true);
    else
    {
        const ParameterVector oldFields = labelToolKindFields(label->getDescriptors(), oldKind);
        // The new label is made first: when it cannot be made, the old one stays.
        const LabelValidatorPtr created = labelManager->createLabel(newKind);
        if (!created)
        {
            // The selection is put back before refresh(), which reads it to return the panel to
            // the old kind. Thaw() comes before the message box so that the window can repaint
            // behind it.
            replaceSelection({label});
            Thaw();
            showCreateError();
            refresh();
            return;
        }
        parameter_map_t params = created->getParameterMap();
        ParameterVector newFields = labelToolKindFields(created->getDescriptors(), newKind);
        // Defaults go in before the old values are copied, so that a carried-over value wins over
        // a default.
        ky::applyDescriptorDefaults(newMap, ky::DescriptorList(newFields), true, true);
        for (const ParamDescriptor& field : newFields)
        {
            const std::string bind = getParameterString("bind", field);
            const std::string type = getParameterString("type", field);
            for (const ParamDescriptor& old : oldFields)
            {
                // Both key and type must agree: a "text" field of one type in both kinds keeps its
                // old value, while the same key with another type does not take it over.
                if (getParameterString("bind", old) != bind ||
                    getParameterString("type", old) != type)
                    continue;
                const auto value = oldMap.find(bind);
                if (value != oldMap.end())
                    newMap[bind] = value->second;
                // The first matching field settles it, even when the old label holds no value for
                // it.
                break;
            }
        }
        params["label"] = newMap;
        // The new label holds the carried-over values at once, not only the panel.
        created->setParameterMap(params, false);
        // Deletion works on the manager's selection, so the old label is selected for it, and the
        // new one only afterwards.
        replaceSelection({label});
        labelManager->deleteSelectedLabels();
        replaceSelection({created});
        m_labelParamsPanel->setValues(params);
        // From here on the shared steps below act on the new label.
        label = created;
    }
    label->setUnitsManager(unitsManager);
    label->validate();
    updateLabelsList();
    updateLayersList();
    if (labelManager)
        labelManager->notifyEdited();
    labelsChanged();
    Thaw();
}

void LabelToolFrame::onTagChosen(wxTreeEvent& event)
{
    event.Skip();
    parameter_map_t* map = selectedLabelMap();
    // Selecting the root or a group picks nothing: the last picked tag is not written again.
    if (!map || !tagPicker || !tagPicker->pickedTag(event.GetItem()) ||
        tagPicker->selectedTagPath.empty())
        return;
    // The tag goes at the end of the text, in angle brackets: "Room" and the path "a/b" give
    // "Room<a/b>".
    const std::wstring text =
        getParameterWString("text", *map) + L"<" + tagPicker->selectedTagPath + L">";
    (*map)["text"] = text;
    // The text was written straight into the map, past setParameterMap(), so the label is told
    // separately that it has changed.
    for (const LabelValidatorPtr& label : selectedLabelsFromList())
        label->invalidate();
    if (labelManager)
        labelManager->notifyEdited();
    refresh();
    labelsChanged();
}

void LabelToolFrame::OnClose(wxCloseEvent& event)
{
    // A close that cannot be refused destroys the window; otherwise it is only hidden, along with
    // the library window, and keeps its state for the next showing.
    if (!event.CanVeto())
    {
        Destroy();
        return;
    }
    event.Veto();
    hideLabelLibrary();
    Hide();
    if (wxWindow* parent = GetParent())
        parent->Raise();
}

void LabelToolFrame::OnCreateScreenLabel(wxCommandEvent& event)
{
    // These kind names are what "__descriptor_name__" holds in a label's map;
    // OnUpdateInsertTagTool() compares against the same strings.
    createLabel("__screen__");
    event.Skip();
}

void LabelToolFrame::OnCreateWorldLabel(wxCommandEvent& event)
{
    createLabel("__world__");
    event.Skip();
}

void LabelToolFrame::OnCreateDirectedLabel(wxCommandEvent& event)
{
    createLabel("__world_directed__");
    event.Skip();
}

void LabelToolFrame::OnCreateDimensionLabel(wxCommandEvent& event)
{
    createLabel("__world_dimension__");
    event.Skip();
}

void LabelToolFrame::OnCreateSampleLabel(wxCommandEvent& event)
{
    createLabel("__world_sample__");
    event.Skip();
}

void LabelToolFrame::OnRemoveLabels(wxCommandEvent& event)
{
    if (labelManager && wxMessageBox(_("Do you really want to delete selected labels?"),
                                     _("Attention"), wxYES_NO, this) == wxYES)
    {
        // Acts on the manager's selection, which OnLabelsListSelect() keeps equal to the rows
        // chosen in the list.
        labelManager->deleteSelectedLabels();
        refresh();
        labelsChanged();
    }
    event.Skip();
}

void LabelToolFrame::OnCloneLabels(wxCommandEvent& event)
{
    if (labelManager && wxMessageBox(_("Do you really want to clone selected labels?"),
                                     _("Attention"), wxYES_NO, this) == wxYES)
    {
        labelManager->cloneSelectedLabels();
        refresh();
        labelsChanged();
    }
    event.Skip();
}

void LabelToolFrame::OnInsertTag(wxCommandEvent& event)
{
    event.Skip();
    // A picker already on screen is kept. Otherwise a new one is made, with the tags the factory
    // holds at that moment.
    if (tagPicker && tagPicker->IsShown())
        return;
    tagPicker = new RichTextReportTagsFrame(
        this, tagFactory ? tagFactory->tags : std::vector<ReportTagPtr>(), tagFactory, true);
    tagPicker->Bind(wxEVT_TREE_SEL_CHANGED, &LabelToolFrame::onTagChosen, this);
    tagPicker->Show();
}

void LabelToolFrame::OnUpdateInsertTagTool(wxUpdateUIEvent& event)
{
    const parameter_map_t* map = selectedLabelMap();
    const std::string kind = map ? getParameterString("__descriptor_name__", *map) : std::string();
    // With no label or several selected, kind is empty and the tool is disabled, as it is for the
    // dimension and sample kinds.
    event.Enable(kind == "__screen__" || kind == "__world__" || kind == "__world_directed__");
    event.Skip();
}

void LabelToolFrame::OnLabelsListSelect(wxCommandEvent& event)
{
    // The manager must have the new selection before refresh(), which rebuilds the list from it
    // and would otherwise bring back the old rows.
    replaceSelection(selectedLabelsFromList());
    refresh();
    labelsChanged();
    event.Skip();
}

void LabelToolFrame::OnLayersListSelect(wxCommandEvent& event)
{
    // Rows 0 and 2 chosen out of three give {true, false, true}. No refresh() is needed, since the
    // list already shows the choice.
    std::vector<bool> visible(m_layersList->GetCount(), false);
    for (unsigned row = 0; row < m_layersList->GetCount(); ++row)
        visible[row] = m_layersList->IsSelected(static_cast<int>(row));
    if (labelManager)
        labelManager->setLayerVisibility(visible);
    labelsChanged();
    event.Skip();
}

} // namespace Termivo
