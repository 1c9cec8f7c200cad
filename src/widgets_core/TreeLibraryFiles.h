#pragma once
// The file layer of a tree library over the item type T: library files of the three kinds
// (binary archive, CSV rows, text archive), the library roots read when a tree is set up, and
// the hooks through which an instance adds its own data after the node (the material library's
// images) or reads files of an older program (the material library's legacy table).
//
// The tree control (ZavokTreeLibrary<T>) owns one of these and keeps topNode and rootNodes in
// step with its items. Files are untrusted: every read catches every error and gives an empty
// pointer with lastMessage() set; every write goes through a temporary file, so a failed save
// leaves the old file as it was.
//
// The node's stored form is instantiated per item type in the instance's .cpp
// ("widgets_core/TreeLibraryNodeSerialization.h"); this header stays free of archive internals.

#include "core/ArchiveFwd.h"
#include "core/Text.h"
#include "core/Translate.h"
#include "widgets_core/TreeLibraryFileIO.h"
#include "widgets_core/TreeLibraryItemTraits.h"
#include "widgets_core/TreeLibraryNode.h"
#include "widgets_core/TreeLibraryRoot.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace ZavokInteractiveWidgets
{

/// The node with its subtree as the item "node" (defined per item type with the node's stored
/// form). Saving a tree deeper than maxTreeLibraryDepth throws, and so does loading one.
template <class T>
void saveLibraryNode(ky::BinaryOArchive& ar, const boost::shared_ptr<TreeLibraryNode<T>>& node);
template <class T>
void saveLibraryNode(ky::TextOArchive& ar, const boost::shared_ptr<TreeLibraryNode<T>>& node);
template <class T>
void loadLibraryNode(ky::BinaryIArchive& ar, boost::shared_ptr<TreeLibraryNode<T>>& node);
template <class T>
void loadLibraryNode(ky::TextIArchive& ar, boost::shared_ptr<TreeLibraryNode<T>>& node);

/// Deepest folder nesting a library file may hold (bounds the reader's recursion).
constexpr int maxTreeLibraryDepth = 256;

/// The class version every node instance writes.
constexpr unsigned treeLibraryNodeClassVersion = 1;

template <class T> class TreeLibraryFiles
{
public:
    typedef TreeLibraryNode<T> Node;
    typedef boost::shared_ptr<Node> NodePtr;
    typedef TreeLibraryItemTraits<T> Traits;

    typedef boost::function<void(int rootIndex, bool merge, ky::TextIArchive&)> text_load_hook_t;
    typedef boost::function<void(int rootIndex, bool merge, ky::BinaryIArchive&)>
        binary_load_hook_t;
    typedef boost::function<void(int rootIndex, ky::TextOArchive&)> text_save_hook_t;
    typedef boost::function<void(int rootIndex, ky::BinaryOArchive&)> binary_save_hook_t;
    typedef boost::function<bool(const std::wstring& path, NodePtr& folder)> fallback_reader_t;

    // Installed by the library's owner; each may be empty (then skipped). rootIndex is the
    // library root the file belongs to, or -1.
    text_load_hook_t textLoadHook;     ///< reads the instance's data after a text node
    binary_load_hook_t binaryLoadHook; ///< the same for a binary archive
    text_save_hook_t textSaveHook;     ///< writes the instance's data after the node
    binary_save_hook_t binarySaveHook; ///< the same for a binary archive
    /// Reads a file on which the archive reading failed, adding items to the folder.
    fallback_reader_t fallbackReader;

    /// The node most recently read from an archive; set before the load hook runs.
    NodePtr lastLoadedNode;

    /// The visible top folder (ReadOnly, named by the library title); its children are the
    /// library roots, in the order of `roots`.
    NodePtr topNode;
    std::vector<TreeLibraryRoot> roots;
    std::vector<NodePtr> rootNodes;
    /// Per root: its file exists but could not be read. Such a file is never written over:
    /// saveRoot keeps it while the root holds nothing and renames it to "<name>.bak" before
    /// the first write of anything the user added.
    std::vector<bool> unreadRoots;
    /// The values the files read since loadRoots held outside their ranges, one line each
    /// ("\"Brick\", emissivity: 7 → 1"), as they were changed (Traits::holdValues).
    std::vector<std::wstring> heldValues;

    /// A new folder (subtree) with the display name.
    static NodePtr makeFolder(const std::wstring& name, bool readOnly = false)
    {
        NodePtr folder(new Node(true, readOnly));
        Traits::setDisplayName(folder->value, name);
        return folder;
    }

    /// Writes the node with its subtree in the kind (0 binary, 1 CSV, 2 text archive), followed
    /// for the archive kinds by the save hook's data. False, the old file untouched, on any
    /// failure (lastMessage() says why).
    bool saveToFile(const std::wstring& path, int kind, const NodePtr& node)
    {
        message.clear();
        if (!node)
        {
            message = L"Nothing to save";
            return false;
        }
        // A node reached twice (or a cycle) would be written as a file no reader accepts.
        std::unordered_set<Node*> seen;
        if (!isTree(node, seen))
        {
            message = L"The library tree is damaged";
            return false;
        }
        if (kind == libraryCsv)
            return writeFileAtomically(
                path, [&](std::ostream& out) { return writeCsv(out, node); }, message);
        if (kind != libraryBinaryArchive && kind != libraryTextArchive)
        {
            message = L"Unknown file kind";
            return false;
        }
        const int rootIndex = findRootIndex(node);
        return writeFileAtomically(
            path,
            [&](std::ostream& out)
            {
                writeLibraryArchive(
                    out, kind,
                    [&](ky::BinaryOArchive& ar)
                    {
                        saveLibraryNode<T>(ar, node);
                        if (binarySaveHook)
                            binarySaveHook(rootIndex, ar);
                    },
                    [&](ky::TextOArchive& ar)
                    {
                        saveLibraryNode<T>(ar, node);
                        if (textSaveHook)
                            textSaveHook(rootIndex, ar);
                    });
                return true;
            },
            message);
    }

    /// Reads a file into a new node: a folder named "Subtree" holding the CSV rows (kind 1), or
    /// the archive's node (kinds 0 and 2) after which the load hook reads the instance's data.
    /// When the archive cannot be read the fallback reader, if any, gets the path and the
    /// folder. Empty on failure.
    NodePtr readLibraryFile(const std::wstring& path, int kind, int rootIndex, bool merge)
    {
        message.clear();
        skippedRows = 0;
        NodePtr folder = makeFolder(ky::translate("Subtree"));
        if (kind == libraryCsv)
        {
            std::ifstream in(libraryFileName(path));
            if (!in)
            {
                message = L"Can't open file";
                return NodePtr();
            }
            ky::readTextStream(in, [&](std::istream& text) { readCsv(text, folder); });
            return folder;
        }
        if (kind != libraryBinaryArchive && kind != libraryTextArchive)
        {
            message = L"Unknown file kind";
            return NodePtr();
        }
        std::ifstream in(libraryFileName(path), std::ios::binary);
        if (!in)
        {
            message = L"Can't open file";
            return NodePtr();
        }
        NodePtr node = readArchive(in, kind, rootIndex, merge);
        if (node)
            return node;
        if (fallbackReader)
        {
            try
            {
                if (fallbackReader(path, folder))
                {
                    message.clear();
                    return folder;
                }
            }
            catch (...)
            {
                // A failed fallback is just another unreadable file.
            }
        }
        return NodePtr();
    }

    /// An import: readLibraryFile with merge set, the read node and all below it made
    /// writable (the stored ReadOnly flags never survive reading).
    NodePtr importLibraryFile(const std::wstring& path, int kind, int rootIndex)
    {
        NodePtr node = readLibraryFile(path, kind, rootIndex, true);
        if (node)
            node->setReadOnlyRecursive(false);
        return node;
    }

    /// The archive part of readLibraryFile on a stream opened in binary mode: no fallback.
    NodePtr readArchive(std::istream& in, int kind, int rootIndex, bool merge)
    {
        NodePtr node;
        auto loaded = [&](NodePtr& read)
        {
            if (!read)
                throw std::runtime_error("The library file holds no node");
            checkTree(read);
            holdValues(read);
            node = read;
            lastLoadedNode = read;
        };
        const bool ok = readLibraryArchive(
            in, kind,
            [&](ky::BinaryIArchive& ar)
            {
                NodePtr read;
                loadLibraryNode<T>(ar, read);
                loaded(read);
                if (binaryLoadHook && archiveHasMore(in, kind))
                    binaryLoadHook(rootIndex, merge, ar);
            },
            [&](ky::TextIArchive& ar)
            {
                NodePtr read;
                loadLibraryNode<T>(ar, read);
                loaded(read);
                if (textLoadHook && archiveHasMore(in, kind))
                    textLoadHook(rootIndex, merge, ar);
            },
            message);
        return ok ? node : NodePtr();
    }

    /// Writes library root `index` (the top folder's child) as a binary archive, whatever the
    /// file name, to `path` or, when it is empty, to the root's own file.
    bool saveRoot(int index, const std::wstring& path = std::wstring())
    {
        if (!topNode || index < 0 || static_cast<std::size_t>(index) >= topNode->children.size())
            return false;
        const std::size_t i = static_cast<std::size_t>(index);
        std::wstring target = path;
        if (target.empty())
        {
            if (i >= roots.size())
                return false;
            target = roots[i].path;
        }
        const NodePtr& root = topNode->children[i];
        if (i < unreadRoots.size() && unreadRoots[i] && i < roots.size() &&
            target == roots[i].path)
        {
            // The file on disk may hold the user's library in a form this build cannot read:
            // an empty root has nothing worth replacing it with.
            if (!root || root->children.empty())
            {
                message.clear();
                return true;
            }
            std::error_code error;
            std::filesystem::rename(libraryFileName(target), libraryFileName(target + L".bak"),
                                    error);
            if (error)
            {
                message = L"Can't keep the unreadable library file as a backup";
                return false;
            }
            unreadRoots[i] = false;
        }
        return saveToFile(target, libraryBinaryArchive, root);
    }

    /// The rows of the node's items in pre-order, each with a line end; folders write nothing.
    /// False at the first item without a row.
    bool writeCsv(std::ostream& out, const NodePtr& node)
    {
        if (!node)
            return true;
        if (!node->subtree)
        {
            if (!Traits::writeCsvRow(out, node->value))
                return false;
            out << '\n';
        }
        for (const NodePtr& child : node->children)
            if (!writeCsv(out, child))
                return false;
        return true;
    }

    /// Appends one writable item per accepted row to the folder; rows refused are counted
    /// (skippedCsvRows()).
    void readCsv(std::istream& in, const NodePtr& folder)
    {
        std::vector<T> rows;
        skippedRows += Traits::readCsv(in, rows);
        for (T& value : rows)
            Traits::holdValues(value, heldValues);
        for (T& value : rows)
        {
            NodePtr item(new Node(false, false));
            item->value = std::move(value);
            folder->children.push_back(item);
        }
    }

    /// The index of the library root that holds the node; -1 when none does.
    int findRootIndex(const NodePtr& node) const
    {
        if (!node)
            return -1;
        for (std::size_t i = 0; i < rootNodes.size(); ++i)
            if (rootNodes[i] && rootNodes[i]->holds(node.get()))
                return static_cast<int>(i);
        return -1;
    }

    /// The headless half of setting up a tree: the top folder named `title` (ReadOnly) and one
    /// root per record, read from its file as a binary archive (an empty writable folder when
    /// that fails; unreadRoots notes a file that exists), named by its label, with the record's
    /// read-only flag on all of it. A record whose file and read-only flag are those of a root
    /// of `carried` (the files of a tree this one replaces) takes that root as it is in memory,
    /// with its unread mark, and its file is not read: what was edited since the file was last
    /// written stays, whether or not that write could be made.
    void loadRoots(const std::wstring& title, const std::vector<TreeLibraryRoot>& records,
                   const TreeLibraryFiles* carried = nullptr)
    {
        roots = records;
        rootNodes.clear();
        unreadRoots.clear();
        heldValues.clear();
        topNode = makeFolder(title, true);
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            const int kept = carried ? carried->rootFor(records[i]) : -1;
            NodePtr root;
            bool unread = false;
            if (kept >= 0)
            {
                root = carried->rootNodes[static_cast<std::size_t>(kept)];
                unread = carried->unreadRoots[static_cast<std::size_t>(kept)];
            }
            else
                root = readLibraryFile(records[i].path, libraryBinaryArchive, static_cast<int>(i),
                                       false);
            if (!root)
            {
                std::error_code error;
                unread = std::filesystem::exists(libraryFileName(records[i].path), error);
                root = makeFolder(std::wstring(), false);
            }
            unreadRoots.push_back(unread);
            Traits::setDisplayName(root->value, records[i].label);
            root->setReadOnlyRecursive(records[i].readOnly);
            rootNodes.push_back(root);
            topNode->children.push_back(root);
        }
    }

    /// The index of the root read from the record's file with its read-only flag; -1 when
    /// none is.
    int rootFor(const TreeLibraryRoot& record) const
    {
        for (std::size_t i = 0; i < roots.size() && i < rootNodes.size() && i < unreadRoots.size();
             ++i)
            if (rootNodes[i] && roots[i].path == record.path &&
                roots[i].readOnly == record.readOnly)
                return static_cast<int>(i);
        return -1;
    }

    /// Why the last read or save failed; empty after a success.
    const std::wstring& lastMessage() const { return message; }
    /// Rows refused by the last CSV import.
    std::size_t skippedCsvRows() const { return skippedRows; }

private:
    // A damaged file can make a child pointer name an earlier node: the result must still be
    // a tree (every node reached once, no empty child), or every walk over it would loop. The
    // links of a refused graph are cut so that its cycles are freed.
    static bool isTree(const NodePtr& root, std::unordered_set<Node*>& seen)
    {
        std::vector<Node*> stack{root.get()};
        bool tree = true;
        while (!stack.empty())
        {
            Node* n = stack.back();
            stack.pop_back();
            if (!seen.insert(n).second)
            {
                tree = false;
                continue;
            }
            for (const NodePtr& child : n->children)
            {
                if (child)
                    stack.push_back(child.get());
                else
                    tree = false;
            }
        }
        return tree;
    }

    // Every value of the tree kept to the rule the fields keep. A number that is not finite
    // throws (the file is refused) before anything is changed.
    void holdValues(const NodePtr& root)
    {
        std::vector<Node*> nodes{root.get()};
        for (std::size_t i = 0; i < nodes.size(); ++i)
            for (const NodePtr& child : nodes[i]->children)
                nodes.push_back(child.get());
        std::vector<std::wstring> ignored;
        for (Node* n : nodes)
        {
            T copy = n->value;
            Traits::holdValues(copy, ignored);
        }
        for (Node* n : nodes)
            Traits::holdValues(n->value, heldValues);
    }

    static void checkTree(const NodePtr& root)
    {
        std::unordered_set<Node*> seen;
        if (isTree(root, seen))
            return;
        for (Node* n : seen)
            n->children.clear();
        throw std::runtime_error("The library tree is damaged");
    }

    std::wstring message;
    std::size_t skippedRows = 0;
};

} // namespace ZavokInteractiveWidgets
