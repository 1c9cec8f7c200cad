#pragma once
// One node of a tree library: a folder (subtree) or an item holding a value of the library's
// item type (construction materials, boundary conditions, view labels). Nodes are always held
// through boost::shared_ptr; the tree control aliases this type as ZavokTreeLibrary<T>::Node.
//
// Stored form: "widgets_core/TreeLibraryNodeSerialization.h" (value, children, subtree,
// ReadOnly; the tree item is never stored).

#include <boost/shared_ptr.hpp>

#include <vector>

namespace ZavokInteractiveWidgets
{

template <class T> class TreeLibraryNode
{
public:
    typedef T value_type;
    typedef boost::shared_ptr<TreeLibraryNode> pointer;

    /// A folder when `subtree_`; a default value, no children, no tree item.
    TreeLibraryNode(bool subtree_ = false, bool readOnly_ = false)
        : subtree(subtree_), ReadOnly(readOnly_)
    {
    }
    TreeLibraryNode(const TreeLibraryNode&) = default;
    TreeLibraryNode& operator=(const TreeLibraryNode&) = default;
    /// Polymorphic for the archives, which store nodes through pointers.
    virtual ~TreeLibraryNode() = default;

    /// ReadOnly on this node and on every descendant.
    void setReadOnlyRecursive(bool flag)
    {
        ReadOnly = flag;
        for (const pointer& child : children)
            if (child)
                child->setReadOnlyRecursive(flag);
    }

    /// Calls f on this node's value, then on its children's subtrees in order, depth-first.
    template <class F> void forEachValue(F&& f)
    {
        f(value);
        for (const pointer& child : children)
            if (child)
                child->forEachValue(f);
    }

    /// Whether `node` is this node or one of its descendants.
    bool holds(const TreeLibraryNode* node) const
    {
        if (node == this)
            return true;
        for (const pointer& child : children)
            if (child && child->holds(node))
                return true;
        return false;
    }

    T value;                       ///< a folder's value carries only its display name
    std::vector<pointer> children; ///< display order; items have none
    bool subtree = false;          ///< folder
    bool ReadOnly = false;         ///< not edited, removed, dragged, renamed or dropped into
    /// The tree-control item showing the node (the toolkit's opaque item id); null until
    /// shown. Never stored.
    void* treeItem = nullptr;
};

} // namespace ZavokInteractiveWidgets
