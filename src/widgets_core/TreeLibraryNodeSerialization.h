#pragma once
// Stored form of a tree-library node: "value" (the item in its own stored form, as an object),
// "children" (the shared pointers in boost's collection form), "subtree", "ReadOnly". The tree
// item is not stored. Every instance writes class version 1 and reads 0 and 1, which share one
// layout; a newer stored version throws std::runtime_error "Obsolete software".
// Shared pointers are read in both boost layouts ("core/SharedPtrSerialization.h").
//
// Include only in the .cpp of an instance, with "core/Archive.h" and the item's stored form,
// then instantiate the four node functions of "widgets_core/TreeLibraryFiles.h" for the item
// type and register the node's export key (and its "__shared_ptr_" twin) there.

#include "core/ClassVersion.h"
#include "core/SharedPtrSerialization.h"
#include "widgets_core/TreeLibraryFiles.h"
#include "widgets_core/TreeLibraryNode.h"

#include <boost/mpl/int.hpp>
#include <boost/mpl/integral_c_tag.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace boost
{
namespace serialization
{
template <class T> struct version<ZavokInteractiveWidgets::TreeLibraryNode<T>>
{
    typedef mpl::int_<ZavokInteractiveWidgets::treeLibraryNodeClassVersion> type;
    typedef mpl::integral_c_tag tag;
    BOOST_STATIC_CONSTANT(int, value = type::value);
};
} // namespace serialization
} // namespace boost

namespace ZavokInteractiveWidgets
{

namespace detail
{
/// Folder depth of the node being saved or loaded on this thread.
inline int& treeLibraryDepth()
{
    thread_local int depth = 0;
    return depth;
}

struct TreeLibraryDepthGuard
{
    TreeLibraryDepthGuard()
    {
        if (++treeLibraryDepth() > maxTreeLibraryDepth)
        {
            --treeLibraryDepth();
            throw std::runtime_error("The library tree is too deep");
        }
    }
    ~TreeLibraryDepthGuard() { --treeLibraryDepth(); }
    TreeLibraryDepthGuard(const TreeLibraryDepthGuard&) = delete;
    TreeLibraryDepthGuard& operator=(const TreeLibraryDepthGuard&) = delete;
};
} // namespace detail

namespace detail
{
/// The nodes being loaded on this thread, outermost first.
inline std::vector<const void*>& treeLibraryLoading()
{
    thread_local std::vector<const void*> nodes;
    return nodes;
}

struct TreeLibraryLoadingEntry
{
    explicit TreeLibraryLoadingEntry(const void* node) { treeLibraryLoading().push_back(node); }
    ~TreeLibraryLoadingEntry() { treeLibraryLoading().pop_back(); }
    TreeLibraryLoadingEntry(const TreeLibraryLoadingEntry&) = delete;
    TreeLibraryLoadingEntry& operator=(const TreeLibraryLoadingEntry&) = delete;
};
} // namespace detail

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive, class T>
void serialize(Archive& ar, TreeLibraryNode<T>& node, const unsigned int version)
{
    using boost::serialization::make_nvp;
    if (Archive::is_loading::value)
        ky::checkClassVersion(version, treeLibraryNodeClassVersion);
    detail::TreeLibraryDepthGuard depth;
    ar& make_nvp("value", node.value);
    if (Archive::is_loading::value)
    {
        // A damaged file can name a node still being loaded (this one or an ancestor) as a
        // child: that link would make a cycle of shared pointers, never freed. Refuse it here,
        // before anything else can fail and leave the cycle behind.
        detail::TreeLibraryLoadingEntry loading(&node);
        try
        {
            ar& make_nvp("children", node.children);
        }
        catch (...)
        {
            // A child read before the failure may be this node itself.
            node.children.clear();
            throw;
        }
        const auto& open = detail::treeLibraryLoading();
        for (const auto& child : node.children)
            if (std::find(open.begin(), open.end(), static_cast<const void*>(child.get())) !=
                open.end())
            {
                node.children.clear();
                throw std::runtime_error("The library tree is damaged");
            }
    }
    else
        ar& make_nvp("children", node.children);
    ar& make_nvp("subtree", node.subtree);
    ar& make_nvp("ReadOnly", node.ReadOnly);
}

template <class T>
void saveLibraryNode(ky::BinaryOArchive& ar, const boost::shared_ptr<TreeLibraryNode<T>>& node)
{
    ar << boost::serialization::make_nvp("node", node);
}
template <class T>
void saveLibraryNode(ky::TextOArchive& ar, const boost::shared_ptr<TreeLibraryNode<T>>& node)
{
    ar << boost::serialization::make_nvp("node", node);
}
template <class T>
void loadLibraryNode(ky::BinaryIArchive& ar, boost::shared_ptr<TreeLibraryNode<T>>& node)
{
    ar >> boost::serialization::make_nvp("node", node);
}
template <class T>
void loadLibraryNode(ky::TextIArchive& ar, boost::shared_ptr<TreeLibraryNode<T>>& node)
{
    ar >> boost::serialization::make_nvp("node", node);
}

} // namespace ZavokInteractiveWidgets

/// Instantiates the four node functions for an item type (in the instance's .cpp).
#define TERMIVO_TREE_LIBRARY_NODE_FORMS(T)                                                         \
    template void ZavokInteractiveWidgets::saveLibraryNode<T>(                                     \
        ky::BinaryOArchive&,                                                                       \
        const boost::shared_ptr<ZavokInteractiveWidgets::TreeLibraryNode<T>>&);                    \
    template void ZavokInteractiveWidgets::saveLibraryNode<T>(                                     \
        ky::TextOArchive&, const boost::shared_ptr<ZavokInteractiveWidgets::TreeLibraryNode<T>>&); \
    template void ZavokInteractiveWidgets::loadLibraryNode<T>(                                     \
        ky::BinaryIArchive&, boost::shared_ptr<ZavokInteractiveWidgets::TreeLibraryNode<T>>&);     \
    template void ZavokInteractiveWidgets::loadLibraryNode<T>(                                     \
        ky::TextIArchive&, boost::shared_ptr<ZavokInteractiveWidgets::TreeLibraryNode<T>>&);
