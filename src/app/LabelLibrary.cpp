// The label tool's side of the label library: the window over "labels.bin" and the callbacks
// through which the library exchanges labels with the views.

#include "app/LabelToolFrame.h"

#include "views/LabelGUIManager.h"
#include "widgets/LibraryDialogs.h"
#include "widgets/ZavokTreeLibraryWidget.h"

#include <wx/msgdlg.h>

namespace Termivo
{

void LabelToolFrame::createLabelLibrary()
{
    // Forgotten before it goes, so that its close callback cannot forget the new window. Where
    // the file is the same, the new window takes its root as it is in memory: read back from
    // the disk, it would lose the edits whose write failed.
    LabelLibraryWidget* old = libraryWindow;
    libraryWindow = nullptr;

    ZavokInteractiveWidgets::TreeLibraryRoot root;
    root.label = _("User Labels").ToStdWstring();
    root.path = userDataFolder + L"/labels.bin";
    root.readOnly = false;

    // Items without a label (damaged or foreign files) become folders as they are read.
    auto fixItems = [this](int, bool, auto&)
    {
        if (libraryWindow)
            makeLabellessItemsFolders(libraryWindow->getPanel()->getTree()->files().lastLoadedNode);
    };
    const wxPoint position(GetPosition().x + GetSize().x, wxDefaultCoord);
    libraryWindow = new LabelLibraryWidget(
        this, wxID_ANY, _("Label library"), position, wxSize(300, 300),
        wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
        [this] { onLibraryClosed(); }, [this](const LibraryLabel& item) { sendLabelToScene(item); },
        [this](LibraryLabel& item) { return getSelectedLabelItem(item); },
        [this](std::vector<LibraryLabel>& items) { getAllLabelItems(items); },
        LabelLibraryFiles::text_load_hook_t(fixItems),
        LabelLibraryFiles::binary_load_hook_t(fixItems), LabelLibraryFiles::text_save_hook_t(),
        LabelLibraryFiles::binary_save_hook_t(), _("Labels"), {root},
        old ? &old->getPanel()->getTree()->files() : nullptr);
    if (old)
    {
        // A root whose file has changed is written to its old file; the old window writes
        // nothing more.
        old->getPanel()->getTree()->handOver(libraryWindow->getPanel()->getTree()->files(),
                                             failureTeller);
        old->Hide();
        old->Destroy();
    }
    // The roots were read while the window was built, before the hooks could reach them.
    auto* tree = libraryWindow->getPanel()->getTree();
    makeLabellessItemsFolders(tree->files().topNode);
    tree->fillItem(tree->files().topNode, tree->GetRootItem());
    tree->Expand(tree->GetRootItem());
    for (const auto& node : tree->files().rootNodes)
        if (node && node->treeItem)
            tree->Expand(wxTreeItemId(node->treeItem));
    libraryWindow->SetSize(300, 300);
    // Bound after the window's own close handler, so it runs first and may refuse the close.
    libraryWindow->Bind(wxEVT_CLOSE_WINDOW, &LabelToolFrame::onLibraryCloseRequest, this);
}

void LabelToolFrame::onLibraryCloseRequest(wxCloseEvent& event)
{
    if (!saveLabelLibrary(event.CanVeto()) && event.CanVeto())
    {
        event.Veto();
        libraryWindow->Hide();
        return;
    }
    event.Skip();
}

void LabelToolFrame::OnOpenLibrary(wxCommandEvent& event)
{
    if (!libraryWindow)
        createLabelLibrary();
    if (libraryWindow)
        libraryWindow->Show();
    event.Skip();
}

void LabelToolFrame::hideLabelLibrary()
{
    if (libraryWindow)
        libraryWindow->Hide();
}

bool LabelToolFrame::saveLabelLibrary(bool report)
{
    if (!libraryWindow)
        return true;
    auto* tree = libraryWindow->getPanel()->getTree();
    return report ? tree->writeRootOrTell(0, this, failureTeller) : tree->saveRoot(0);
}

void LabelToolFrame::onLibraryClosed()
{
    // Already written by onLibraryCloseRequest.
    libraryWindow = nullptr;
}

bool LabelToolFrame::getSelectedLabelItem(LibraryLabel& item)
{
    if (labelManager && labelManager->getSelection().size() == 1 &&
        *labelManager->getSelection().begin())
    {
        item.label_validator = (*labelManager->getSelection().begin())->clone();
        return true;
    }
    wxMessageBox(_("Please select just one label. Operation aborted."), _("Error"), wxOK | wxCENTRE,
                 nullptr);
    return false;
}

void LabelToolFrame::getAllLabelItems(std::vector<LibraryLabel>& items)
{
    for (const LabelValidatorPtr& label : labelsInOrder())
    {
        LibraryLabel item;
        item.label_validator = label->clone();
        items.push_back(item);
    }
}

void LabelToolFrame::sendLabelToScene(const LibraryLabel& item)
{
    if (!item.label_validator)
        return;
    const parameter_map_t* stored = item.label_validator->getLabelMap();
    const std::string kind =
        stored ? getParameterString("__descriptor_name__", *stored) : std::string();
    const LabelValidatorPtr label = labelManager ? labelManager->createLabel(kind) : nullptr;
    if (!label)
    {
        showCreateError();
        return;
    }
    label->setParameterMap(item.label_validator->getParameterMap(), true);
    label->setUnitsManager(unitsManager);
    refresh();
    labelsChanged();
}

} // namespace Termivo
