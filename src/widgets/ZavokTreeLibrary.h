#pragma once
// The tree control of a tree library over the item type T (materials, boundary conditions,
// view labels). The visible top item is a read-only folder named after the library; its
// children are the library roots, each read from its own file by setRoots; below them the
// user's folders and items. Every item carries a NodeData sharing its node, and every shown
// node records its item, so the nodes (TreeLibraryFiles) and the items stay in step.
//
// The writable roots are written back when the tree is destroyed (writeRootsOnDestroy); a
// root whose file exists but could not be read is never written over (see
// TreeLibraryFiles::saveRoot) and the user is warned once when the roots are read. A tree made
// to replace another (its window made again) takes the other's roots as they are in memory
// where their files are the same (setRoots, handOver).
//
// Messages go through libraryMessageBox, so tests answer them with a wxModalDialogHook.

#include "core/Text.h"
#include "widgets/LibraryDialogs.h"
#include "widgets/TreeLibraryIcons.h"
#include "widgets_core/TreeLibraryFiles.h"

#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace ZavokInteractiveWidgets
{

template <class T> class ZavokTreeLibrary : public wxTreeCtrl
{
public:
    typedef TreeLibraryNode<T> Node;
    typedef boost::shared_ptr<Node> NodePtr;
    typedef TreeLibraryItemTraits<T> Traits;
    typedef TreeLibraryFiles<T> Files;

    /// The client data of an item: shares the node the item shows.
    class NodeData : public wxTreeItemData
    {
    public:
        explicit NodeData(const NodePtr& node_) : node(node_) {}
        NodePtr node;
    };

    /// `option` is kept for the owners that pass one; it changes nothing.
    ZavokTreeLibrary(wxWindow* parent, wxWindowID id = wxID_ANY, int option = 0,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxTR_DEFAULT_STYLE | wxTR_EDIT_LABELS,
                     const wxString& name = "ZavokTreeLibrary")
        : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, name), libraryOption(option)
    {
        SetImages(treeLibraryItemImages());
        Bind(wxEVT_TREE_BEGIN_DRAG, &ZavokTreeLibrary::OnBeginDrag, this);
        Bind(wxEVT_TREE_END_DRAG, &ZavokTreeLibrary::OnEndDrag, this);
        Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &ZavokTreeLibrary::OnBeginLabelEdit, this);
        Bind(wxEVT_TREE_END_LABEL_EDIT, &ZavokTreeLibrary::OnEndLabelEdit, this);
        Bind(wxEVT_TREE_KEY_DOWN, &ZavokTreeLibrary::OnKeyDown, this);
    }

    ~ZavokTreeLibrary() override
    {
        if (writeRootsOnDestroy)
            writeRoots();
    }

    /// The files, roots and hooks (textLoadHook ... fallbackReader, lastLoadedNode).
    Files& files() { return libraryFiles; }

    /// When set (the default) the destructor writes every writable root. An owner whose
    /// save hooks refer to objects that die before the tree turns it off and calls
    /// writeRoots itself.
    bool writeRootsOnDestroy = true;

    /// Writes every writable root to its own file.
    void writeRoots()
    {
        for (std::size_t i = 0; i < libraryFiles.roots.size(); ++i)
            if (!libraryFiles.roots[i].readOnly)
                libraryFiles.saveRoot(static_cast<int>(i));
    }

    /// Writes the root to its own file; a failure is told ("Error saving file.", the file and
    /// the reason), as a failed project save is, since the edits would otherwise be lost
    /// unseen. The old file stays as it was. With `tell`, the text goes to it instead of a
    /// message box.
    bool writeRootOrTell(int index, wxWindow* parent = nullptr,
                         const boost::function<void(const wxString&)>& tell =
                             boost::function<void(const wxString&)>())
    {
        const wxString failure = writeRootFailure(index);
        if (failure.empty())
            return true;
        if (tell)
            tell(failure);
        else
            libraryMessageBox(failure, _("Error"), wxOK | wxICON_ERROR, parent);
        return false;
    }

    /// Writes the root to its own file: empty when written, else what to tell of the failure:
    /// "Error saving file.", the file and the reason, one a line.
    wxString writeRootFailure(int index)
    {
        if (libraryFiles.saveRoot(index))
            return wxString();
        const std::size_t i = static_cast<std::size_t>(index);
        const wxString path = index >= 0 && i < libraryFiles.roots.size()
                                  ? wxString(libraryFiles.roots[i].path)
                                  : wxString();
        return _("Error saving file.") + "\n" + path + "\n" + wxString(libraryFiles.lastMessage());
    }

    /// The tree is replaced by one made with its files as `carried` (setRoots): every
    /// writable root the new tree did not take over (its file has changed) is written, each
    /// failure told through `tell` (a message box without it). From then on this tree writes
    /// nothing, also when it is destroyed: its roots live on in the new tree.
    void handOver(const Files& next, const boost::function<void(const wxString&)>& tell)
    {
        for (std::size_t i = 0; i < libraryFiles.roots.size() && i < libraryFiles.rootNodes.size();
             ++i)
        {
            if (libraryFiles.roots[i].readOnly ||
                std::find(next.rootNodes.begin(), next.rootNodes.end(),
                          libraryFiles.rootNodes[i]) != next.rootNodes.end())
                continue;
            writeRootOrTell(static_cast<int>(i), nullptr, tell);
        }
        writeRootsOnDestroy = false;
        handedOver = true;
    }

    /// Whether handOver has run: the owner writes nothing of this tree any more.
    bool isHandedOver() const { return handedOver; }

    NodePtr getNode(const wxTreeItemId& item) const
    {
        if (!item.IsOk())
            return NodePtr();
        const NodeData* data = dynamic_cast<const NodeData*>(GetItemData(item));
        return data ? data->node : NodePtr();
    }

    NodePtr getSelectedNode() const { return getNode(GetSelection()); }

    /// The folder whose children hold the node; empty for the top node or a node not shown.
    /// Found through the nodes, so a node whose item is gone is answered safely.
    NodePtr getParentNode(const NodePtr& node) const
    {
        return node ? findParent(libraryFiles.topNode, node.get()) : NodePtr();
    }

    int findRootIndex(const NodePtr& node) const { return libraryFiles.findRootIndex(node); }

    /// Rebuilds the item and its sub-items from the node.
    void fillItem(const NodePtr& node, const wxTreeItemId& item)
    {
        DeleteChildren(item);
        if (NodeData* data = dynamic_cast<NodeData*>(GetItemData(item)))
            data->node = node;
        else
            SetItemData(item, new NodeData(node));
        node->treeItem = item.GetID();
        SetItemImage(item, node->subtree ? 0 : 1);
        SetItemText(item, Traits::displayName(node->value));
        for (const NodePtr& child : node->children)
            fillItem(child, AppendItem(item, _("New item")));
    }

    /// Builds the top item named `title` and reads every root (TreeLibraryFiles::loadRoots),
    /// taking those of `carried` (the files of the tree this one replaces) that have the same
    /// file as they are in memory. Warns once when files of writable roots exist but could not
    /// be read (a carried root was warned of when it was read).
    void setRoots(const wxString& title, const std::vector<TreeLibraryRoot>& records,
                  const Files* carried = nullptr)
    {
        draggedItem = wxTreeItemId();
        DeleteAllItems();
        libraryFiles.loadRoots(title.ToStdWstring(), records, carried);
        const wxTreeItemId top = AddRoot(title);
        fillItem(libraryFiles.topNode, top);
        Expand(top);
        for (const NodePtr& root : libraryFiles.rootNodes)
            Expand(wxTreeItemId(root->treeItem));

        wxString unread;
        for (std::size_t i = 0; i < records.size(); ++i)
            if (libraryFiles.unreadRoots[i] && !records[i].readOnly &&
                !(carried && carried->rootFor(records[i]) >= 0))
                unread += "\n" + wxString(records[i].path);
        if (!unread.empty())
            libraryMessageBox(_("These library files could not be read:") + unread + "\n\n" +
                                  _("They are kept unchanged and the libraries start empty; "
                                    "before anything added is saved, each file is renamed "
                                    "with the ending \".bak\"."),
                              _("Warning"), wxOK | wxICON_WARNING);

        // Values an earlier release let through were held to today's ranges: said once.
        if (!libraryFiles.heldValues.empty())
        {
            wxString held = _("These values of the library files were outside the range the "
                              "program accepts and have been changed:");
            for (const std::wstring& line : libraryFiles.heldValues)
                held += "\n" + wxString(line);
            libraryMessageBox(held, _("Warning"), wxOK | wxICON_WARNING);
        }
    }

    /// Inserts the node at `position` of the parent's children (an item as parent stands for
    /// its folder) with its item, and selects it. Nothing for a node without a display name
    /// or a protected folder.
    void insertNode(wxTreeItemId parentItem, const NodePtr& node, std::size_t position)
    {
        NodePtr parent = getNode(parentItem);
        if (!parent || !node || Traits::displayName(node->value).empty())
            return;
        if (!parent->subtree)
        {
            parentItem = GetItemParent(parentItem);
            parent = getNode(parentItem);
            if (!parent)
                return;
        }
        if (parent->ReadOnly)
            return;
        position = std::min(position, parent->children.size());
        parent->children.insert(parent->children.begin() + static_cast<long>(position), node);
        const wxTreeItemId item =
            InsertItem(parentItem, position, wxString(Traits::displayName(node->value)));
        fillItem(node, item);
        Expand(parentItem);
        SelectItem(item);
    }

    /// A new writable node with the value, first in the selected folder (or in the selected
    /// item's folder). Where that folder takes nothing (the library's top folder, a read-only
    /// root or nothing selected) it goes first into the first writable root, the user's.
    void addNode(const T& value, bool subtree)
    {
        NodePtr node(new Node(subtree, false));
        node->value = value;
        wxTreeItemId target = GetSelection();
        NodePtr folder = getNode(target);
        if (folder && !folder->subtree)
            folder = getNode(GetItemParent(target));
        if (!folder || folder->ReadOnly)
        {
            target = wxTreeItemId();
            for (const NodePtr& root : libraryFiles.rootNodes)
                if (root && !root->ReadOnly && root->treeItem)
                {
                    target = wxTreeItemId(root->treeItem);
                    break;
                }
            if (!target.IsOk())
            {
                libraryMessageBox(_("This library has no folder that can take new items."),
                                  _("Error"), wxOK | wxICON_ERROR);
                return;
            }
        }
        insertNode(target, node, 0);
    }

    void removeItem(const wxTreeItemId& item)
    {
        if (!item.IsOk())
            return;
        if (item == GetRootItem())
        {
            libraryMessageBox(_("Can't remove root."), _("Error"), wxOK | wxICON_ERROR);
            return;
        }
        const NodePtr node = getNode(item);
        // A library root keeps its place in the root list and its file: never removed.
        if (!node || node->ReadOnly || isRoot(node))
        {
            libraryMessageBox(_("Can't remove this item."), _("Error"), wxOK | wxICON_ERROR);
            return;
        }
        detach(item, node);
        Delete(item);
    }

    void removeSelected() { removeItem(GetSelection()); }

    /// Gives the selected item the value (a copy). Folders are refused with a message,
    /// protected items silently.
    void updateItem(const T& value)
    {
        const wxTreeItemId item = GetSelection();
        const NodePtr node = getNode(item);
        if (!node)
            return;
        if (node->subtree)
        {
            libraryMessageBox(_("Only items can be updated."), _("Error"), wxOK | wxICON_ERROR);
            return;
        }
        if (node->ReadOnly)
            return;
        node->value = value;
        SetItemText(item, wxString(Traits::displayName(node->value)));
    }

    /// The selected node's value and folder flag; the default value (not a folder) when
    /// nothing is selected.
    const T& getSelectedValue(bool& isSubtree) const
    {
        const NodePtr node = getSelectedNode();
        isSubtree = node && node->subtree;
        return node ? node->value : defaultValue;
    }

    bool isSelectedReadOnly() const
    {
        const NodePtr node = getSelectedNode();
        return !node || node->ReadOnly;
    }

    bool isSelectedRoot() const { return isRoot(getSelectedNode()); }

    /// Imports a library file at the selection: the same kind as the selection (folder or
    /// item) may replace it after a question, otherwise it is appended as the last child of
    /// the selected folder or of the selected item's folder. Rows a CSV import refused are
    /// reported after it.
    void loadFromFile(const wxString& path, int kind)
    {
        const wxTreeItemId selectedItem = GetSelection();
        const NodePtr selected = getNode(selectedItem);
        if (!selected || selected->ReadOnly)
            return;
        const NodePtr read = libraryFiles.importLibraryFile(path.ToStdWstring(), kind,
                                                            findRootIndex(selected));
        if (!read)
        {
            libraryMessageBox(_("Error loading file."), _("Error"), wxOK | wxICON_ERROR);
            return;
        }
        if (read->subtree == selected->subtree &&
            libraryMessageBox(_("Do you want to replace selected subtree with loaded library?"),
                              _("Library"), wxYES_NO | wxICON_QUESTION) == wxYES)
        {
            const NodePtr parent = getNode(GetItemParent(selectedItem));
            if (parent)
                std::replace(parent->children.begin(), parent->children.end(), selected, read);
            std::replace(libraryFiles.rootNodes.begin(), libraryFiles.rootNodes.end(), selected,
                         read);
            fillItem(read, selectedItem);
            Expand(selectedItem);
        }
        else
        {
            const wxTreeItemId folderItem =
                selected->subtree ? selectedItem : GetItemParent(selectedItem);
            const NodePtr folder = getNode(folderItem);
            if (!folder || folder->ReadOnly)
                return;
            folder->children.push_back(read);
            fillItem(read, AppendItem(folderItem, _("New item")));
            Expand(folderItem);
        }
        const std::size_t skipped = libraryFiles.skippedCsvRows();
        if (kind == libraryCsv && skipped > 0)
            libraryMessageBox(
                wxString::Format(_("%lu rows of the file could not be read and were skipped."),
                                 static_cast<unsigned long>(skipped)),
                _("Warning"), wxOK | wxICON_WARNING);
    }

    /// Writes the selected node with its subtree; "Error saving file." when that fails.
    void saveSelected(const wxString& path, int kind)
    {
        const NodePtr node = getSelectedNode();
        if (!node)
            return;
        if (!libraryFiles.saveToFile(path.ToStdWstring(), kind, node))
            libraryMessageBox(_("Error saving file."), _("Error"), wxOK | wxICON_ERROR);
    }

    bool saveRoot(int index, const wxString& path = wxString())
    {
        return libraryFiles.saveRoot(index, path.ToStdWstring());
    }

    int getLibraryOption() const { return libraryOption; }

    // Handlers, public so that tests can send their events.

    /// Only a writable item below the top may be dragged (the dragged item is checked, not
    /// the selection).
    void OnBeginDrag(wxTreeEvent& event)
    {
        const wxTreeItemId item = event.GetItem();
        const NodePtr node = getNode(item);
        if (!item.IsOk() || item == GetRootItem() || !node || node->ReadOnly)
            return;
        draggedItem = item;
        event.Allow();
    }

    /// Onto a writable folder: first in it; onto an item (or a protected folder): at its
    /// place in its folder. A drop into the dragged node's own subtree is refused.
    void OnEndDrag(wxTreeEvent& event)
    {
        const wxTreeItemId dragged = draggedItem;
        draggedItem = wxTreeItemId();
        const wxTreeItemId drop = event.GetItem();
        if (!dragged.IsOk() || !drop.IsOk())
            return;
        const NodePtr node = getNode(dragged);
        const NodePtr dropNode = getNode(drop);
        if (!node || !dropNode || node == dropNode || node->ReadOnly)
            return;
        const bool intoDrop = dropNode->subtree && !dropNode->ReadOnly;
        const wxTreeItemId targetItem = intoDrop ? drop : GetItemParent(drop);
        const NodePtr target = getNode(targetItem);
        if (!target || target->ReadOnly || node->holds(target.get()))
            return;
        const NodePtr sourceParent = getNode(GetItemParent(dragged));
        if (!sourceParent || sourceParent->ReadOnly)
            return;
        // insertNode refuses a node without a name: checked first, or the node would be lost.
        if (Traits::displayName(node->value).empty())
            return;
        std::size_t position = 0;
        if (!dropNode->subtree)
            position = static_cast<std::size_t>(
                std::find(target->children.begin(), target->children.end(), dropNode) -
                target->children.begin());
        detach(dragged, node);
        Delete(dragged);
        insertNode(targetItem, node, position);
    }

    /// Refused for protected nodes, library roots, the top item and a missing node (the
    /// edited item is checked, not the selection).
    void OnBeginLabelEdit(wxTreeEvent& event)
    {
        const NodePtr node = getNode(event.GetItem());
        if (!node || node->ReadOnly || isRoot(node))
            event.Veto();
    }

    /// A non-empty label becomes the node's name; an empty or cancelled edit keeps it.
    void OnEndLabelEdit(wxTreeEvent& event)
    {
        const NodePtr node = getNode(event.GetItem());
        const wxString label = event.GetLabel();
        if (event.IsEditCancelled() || !node || node->ReadOnly || label.empty())
        {
            event.Veto();
            return;
        }
        Traits::setDisplayName(node->value, label.ToStdWstring());
    }

    /// Delete asks, then removes a removable selection; other keys keep their navigation.
    void OnKeyDown(wxTreeEvent& event)
    {
        if (event.GetKeyCode() != WXK_DELETE)
        {
            event.Skip();
            return;
        }
        const NodePtr node = getSelectedNode();
        if (!node || node->ReadOnly || isRoot(node))
            return;
        if (libraryMessageBox(_("Do you really want to delete selected items?"), _("Warning"),
                              wxYES_NO | wxICON_WARNING, this) == wxYES)
            removeSelected();
    }

private:
    bool isRoot(const NodePtr& node) const
    {
        return node && std::find(libraryFiles.rootNodes.begin(), libraryFiles.rootNodes.end(),
                                 node) != libraryFiles.rootNodes.end();
    }

    static NodePtr findParent(const NodePtr& folder, const Node* node)
    {
        if (!folder)
            return NodePtr();
        for (const NodePtr& child : folder->children)
        {
            if (child.get() == node)
                return folder;
            if (NodePtr found = findParent(child, node))
                return found;
        }
        return NodePtr();
    }

    /// Takes the node out of its parent's children (the first entry that is it).
    void detach(const wxTreeItemId& item, const NodePtr& node)
    {
        const NodePtr parent = getNode(GetItemParent(item));
        if (!parent)
            return;
        auto it = std::find(parent->children.begin(), parent->children.end(), node);
        if (it != parent->children.end())
            parent->children.erase(it);
    }

    Files libraryFiles;
    T defaultValue;
    wxTreeItemId draggedItem;
    int libraryOption = 0;
    bool handedOver = false;
};

} // namespace ZavokInteractiveWidgets
