#pragma once
// The panel of a tree library: the tree over a row of bitmap buttons (send to scene, add,
// update, add folder, add every item, remove, import, export). The owner (materials window,
// boundary library, label tool) decides through three callbacks what sending, adding and
// collecting items mean; the five file hooks go to the tree.
//
// File choosers go through showFileDialog (widgets/LibraryDialogs.h). Which dialogs offer
// CSV files is the owner's choice (setCsvOptions); an export to a ".csv" name that is not
// offered is refused before any file is touched.

#include "widgets/LayoutSupport.h"
#include "widgets/ZavokTreeLibrary.h"

#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <boost/function.hpp>

#include <array>
#include <vector>

namespace ZavokInteractiveWidgets
{

/// The buttons of a tree-library panel, in their row order.
enum class TreeLibraryButton
{
    send,
    add,
    update,
    addSubtree,
    addEvery,
    remove,
    import,
    exportFile
};

template <class T> class ZavokTreeLibraryPanel : public wxPanel
{
public:
    typedef ZavokTreeLibrary<T> Tree;
    typedef boost::function<void(const T&)> send_to_scene_t;
    typedef boost::function<bool(T&)> get_item_value_t;
    typedef boost::function<void(std::vector<T>&)> get_every_item_t;

    /// `option` is handed to the tree.
    ZavokTreeLibraryPanel(wxWindow* parent, wxWindowID id = wxID_ANY, int option = 0,
                          const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                          const wxString& name = "ZavokTreeLibraryPanel")
        : wxPanel(parent, id, pos, size, style, name)
    {
        tree = new Tree(this, wxID_ANY, option, wxDefaultPosition, wxDefaultSize,
                        wxTR_DEFAULT_STYLE | wxTR_EDIT_LABELS, "ZavokTreeLibrary");
        auto* main = new wxBoxSizer(wxVERTICAL);
        main->Add(tree, 1, wxEXPAND, 0);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        struct ButtonLook
        {
            const char* icon;
            wxString tip;
        };
        const ButtonLook looks[] = {
            {"Icons/zavokTreeLibrarySendToScene.png", _("Send item to scene")},
            {"Icons/zavokTreeLibraryAdd.png", _("Add item")},
            {"Icons/zavokTreeLibraryUpdate.png", _("Update item")},
            {"Icons/zavokTreeLibraryAddSubtree.png", _("Add subtree")},
            {"Icons/zavokTreeLibraryAddAllSubtree.png", _("Add every item")},
            {"Icons/zavokTreeLibraryRemove.png", _("Remove item")},
            {"Icons/zavokTreeLibraryImport.png", _("Import from file")},
            {"Icons/zavokTreeLibraryExport.png", _("Export to file")}};
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            if (i == static_cast<std::size_t>(TreeLibraryButton::import))
                row->Add(10, 0);
            buttons[i] = layout::makeBitmapButton(this, looks[i].icon, layout::listIconSize(),
                                                  looks[i].tip);
            tips[i] = looks[i].tip;
            row->Add(buttons[i], 0, wxALIGN_CENTER_VERTICAL, 0);
        }
        main->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        SetSizer(main);

        button(TreeLibraryButton::send)->Bind(wxEVT_BUTTON, &ZavokTreeLibraryPanel::OnSendToScene,
                                              this);
        button(TreeLibraryButton::add)->Bind(wxEVT_BUTTON, &ZavokTreeLibraryPanel::OnAddItem,
                                             this);
        button(TreeLibraryButton::update)
            ->Bind(wxEVT_BUTTON, &ZavokTreeLibraryPanel::OnUpdateItem, this);
        button(TreeLibraryButton::addSubtree)
            ->Bind(wxEVT_BUTTON, &ZavokTreeLibraryPanel::OnAddSubtree, this);
        button(TreeLibraryButton::addEvery)
            ->Bind(wxEVT_BUTTON, &ZavokTreeLibraryPanel::OnAddEveryItem, this);
        button(TreeLibraryButton::remove)
            ->Bind(wxEVT_BUTTON, &ZavokTreeLibraryPanel::OnRemoveItem, this);
        button(TreeLibraryButton::import)
            ->Bind(wxEVT_BUTTON, &ZavokTreeLibraryPanel::OnImportFromFile, this);
        button(TreeLibraryButton::exportFile)
            ->Bind(wxEVT_BUTTON, &ZavokTreeLibraryPanel::OnExportToFile, this);
        tree->Bind(wxEVT_TREE_SEL_CHANGED, &ZavokTreeLibraryPanel::OnSelectionChanged, this);
        tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &ZavokTreeLibraryPanel::OnItemDoubleClick, this);
        enableButtons(false, false);
    }

    Tree* getTree() const { return tree; }
    wxBitmapButton* button(TreeLibraryButton which) const
    {
        return buttons[static_cast<std::size_t>(which)];
    }

    /// The owner's three callbacks, then the tree's five file hooks (each may be empty).
    void setCallbacks(send_to_scene_t sendToScene_, get_item_value_t getItemValue_,
                      get_every_item_t getEveryItem_,
                      typename Tree::Files::text_load_hook_t textLoadHook,
                      typename Tree::Files::binary_load_hook_t binaryLoadHook,
                      typename Tree::Files::text_save_hook_t textSaveHook,
                      typename Tree::Files::binary_save_hook_t binarySaveHook,
                      typename Tree::Files::fallback_reader_t fallbackReader)
    {
        sendToScene = sendToScene_;
        getItemValue = getItemValue_;
        getEveryItem = getEveryItem_;
        auto& files = tree->files();
        files.textLoadHook = textLoadHook;
        files.binaryLoadHook = binaryLoadHook;
        files.textSaveHook = textSaveHook;
        files.binarySaveHook = binarySaveHook;
        files.fallbackReader = fallbackReader;
    }

    /// Editing buttons follow `enable` (the selection is writable); "Remove item" also needs
    /// a selection that is no library root, "Add every item" an owner that collects items.
    /// A disabled button's tooltip says why, after its name.
    /// Sending and exporting are always possible.
    void enableButtons(bool enable, bool isRoot)
    {
        const wxString readOnly =
            _("Select a folder of the user's library: the selection cannot be changed.");
        setButtonState(TreeLibraryButton::send, true, wxString());
        setButtonState(TreeLibraryButton::add, enable, readOnly);
        setButtonState(TreeLibraryButton::update, enable, readOnly);
        setButtonState(TreeLibraryButton::addSubtree, enable, readOnly);
        setButtonState(TreeLibraryButton::addEvery, enable && !getEveryItem.empty(),
                       getEveryItem.empty() ? _("This library takes no items from the project.")
                                            : readOnly);
        setButtonState(TreeLibraryButton::remove, enable && !isRoot,
                       enable ? _("A root folder of the library cannot be removed.") : readOnly);
        setButtonState(TreeLibraryButton::import, enable, readOnly);
        setButtonState(TreeLibraryButton::exportFile, true, wxString());
    }

    void setSendOnSelect(bool send) { sendOnSelect = send; }

    /// Whether the import and the export dialogs offer CSV files (materials both, boundaries
    /// import only, labels neither).
    void setCsvOptions(bool import, bool exportCsv)
    {
        csvImport = import;
        csvExport = exportCsv;
    }

    static int getFileFormat(const wxString& fileName)
    {
        return ZavokInteractiveWidgets::getFileFormat(fileName.ToStdWstring());
    }

    /// The wildcards of the two dialogs as offered (case-folded for GTK).
    wxString importWildcard() const
    {
        wxString wildcard = _("Binary files (*.bin;*.bip)") + "|*.bin;*.bip";
        if (csvImport)
            wildcard += "|" + _("Comma separated files (*.csv)") + "|*.csv";
        return caseFoldedWildcard(wildcard);
    }
    wxString exportWildcard() const
    {
        wxString wildcard = _("Binary files (*.bin)") + "|*.bin";
        if (csvExport)
            wildcard += "|" + _("Comma separated files (*.csv)") + "|*.csv";
        wildcard += "|" + _("Portable binary files (*.bip)") + "|*.bip";
        return caseFoldedWildcard(wildcard);
    }

    // Handlers, public so that tests can send their events.

    void OnSendToScene(wxCommandEvent& event)
    {
        event.Skip();
        bool isSubtree = false;
        const T& value = tree->getSelectedValue(isSubtree);
        // Nothing selected sends nothing; folders are never sent.
        if (!tree->getSelectedNode() || isSubtree || !sendToScene)
            return;
        const T copy = value;
        sendToScene(copy);
    }

    void OnItemDoubleClick(wxTreeEvent& event)
    {
        wxCommandEvent send(wxEVT_BUTTON, button(TreeLibraryButton::send)->GetId());
        OnSendToScene(send);
        event.Skip();
    }

    void OnSelectionChanged(wxTreeEvent& event)
    {
        event.Skip();
        enableButtons(!tree->isSelectedReadOnly(), tree->isSelectedRoot());
        if (sendOnSelect)
        {
            wxCommandEvent send(wxEVT_BUTTON, button(TreeLibraryButton::send)->GetId());
            OnSendToScene(send);
        }
    }

    void OnAddItem(wxCommandEvent& event)
    {
        event.Skip();
        T value;
        if (getItemValue && getItemValue(value))
            tree->addNode(value, false);
    }

    void OnUpdateItem(wxCommandEvent& event)
    {
        event.Skip();
        T value;
        if (getItemValue && getItemValue(value))
            tree->updateItem(value);
    }

    void OnAddSubtree(wxCommandEvent& event)
    {
        event.Skip();
        T value;
        TreeLibraryItemTraits<T>::setDisplayName(value, _("Subtree").ToStdWstring());
        tree->addNode(value, true);
    }

    /// Each value is inserted first, so the values end up in reverse order.
    void OnAddEveryItem(wxCommandEvent& event)
    {
        event.Skip();
        if (!getEveryItem)
            return;
        std::vector<T> values;
        getEveryItem(values);
        for (const T& value : values)
            tree->addNode(value, false);
    }

    void OnRemoveItem(wxCommandEvent& event)
    {
        event.Skip();
        tree->removeSelected();
    }

    void OnImportFromFile(wxCommandEvent& event)
    {
        event.Skip();
        FileDialogRequest request;
        request.parent = this;
        request.message = _("Select a file");
        request.wildcard = importWildcard();
        request.style = wxFD_OPEN;
        request.name = "filedlg";
        const wxArrayString paths = showFileDialog(request);
        if (paths.empty())
            return;
        const int kind = getFileFormat(paths[0]);
        if (kind == libraryCsv && !csvImport)
        {
            libraryMessageBox(_("Error loading file."), _("Error"), wxOK | wxICON_ERROR);
            return;
        }
        tree->loadFromFile(paths[0], kind);
    }

    /// The kind follows the chosen name's ending, whichever filter was chosen.
    void OnExportToFile(wxCommandEvent& event)
    {
        event.Skip();
        FileDialogRequest request;
        request.parent = this;
        request.message = _("Select a file");
        request.wildcard = exportWildcard();
        request.style = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
        request.name = "filedlg";
        const wxArrayString paths = showFileDialog(request);
        if (paths.empty())
            return;
        const int kind = getFileFormat(paths[0]);
        if (kind == libraryCsv && !csvExport)
        {
            // Refused before the file is opened: an existing file keeps its content.
            libraryMessageBox(_("Error saving file."), _("Error"), wxOK | wxICON_ERROR);
            return;
        }
        tree->saveSelected(paths[0], kind);
    }

private:
    Tree* tree = nullptr;
    std::array<wxBitmapButton*, 8> buttons{};
    std::array<wxString, 8> tips; ///< each button's name, its tooltip while it is enabled

    void setButtonState(TreeLibraryButton which, bool enabled, const wxString& reason)
    {
        const auto i = static_cast<std::size_t>(which);
        buttons[i]->Enable(enabled);
        buttons[i]->SetToolTip(enabled || reason.empty() ? tips[i] : tips[i] + "\n" + reason);
    }

    send_to_scene_t sendToScene;
    get_item_value_t getItemValue;
    get_every_item_t getEveryItem;
    bool sendOnSelect = false;
    bool csvImport = false;
    bool csvExport = false;
};

} // namespace ZavokInteractiveWidgets
