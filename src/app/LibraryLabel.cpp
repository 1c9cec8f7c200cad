/*
 * Whether an item holds a label decides everything here: with one, the tree text is read from and
 * written to the label; without one, the item's own name serves and the node is marked as a
 * folder.
 */
#include "app/LibraryLabel.h"

namespace Termivo
{

LibraryLabel::~LibraryLabel() = default;

void makeLabellessItemsFolders(const boost::shared_ptr<LabelLibraryNode>& node)
{
    // Covers null children too, as the recursion passes them on unchecked.
    if (!node)
        return;
    // Depth is bounded by the reader (maxTreeLibraryDepth).
    if (!node->subtree && !node->value.label_validator)
        node->subtree = true;
    // Descends below labelled nodes as well, so a labelless item under a label is also converted.
    for (const auto& child : node->children)
        makeLabellessItemsFolders(child);
}

} // namespace Termivo

namespace ZavokInteractiveWidgets
{

std::wstring
TreeLibraryItemTraits<Termivo::LibraryLabel>::displayName(const Termivo::LibraryLabel& item)
{
    if (!item.label_validator)
        return item.name;
    std::wstring out;
    item.label_validator->getDisplayName(out);
    return out;
}

void TreeLibraryItemTraits<Termivo::LibraryLabel>::setDisplayName(Termivo::LibraryLabel& item,
                                                                  const std::wstring& name)
{
    if (name.empty())
        return;
    // With a label, item.name stays unchanged, since displayName would not read it.
    if (item.label_validator)
        item.label_validator->setName(name);
    else
        item.name = name;
}

bool TreeLibraryItemTraits<Termivo::LibraryLabel>::writeCsvRow(std::ostream&,
                                                               const Termivo::LibraryLabel&)
{
    return false;
}

std::size_t
TreeLibraryItemTraits<Termivo::LibraryLabel>::readCsv(std::istream&,
                                                      std::vector<Termivo::LibraryLabel>&)
{
    // Leaves rows as passed in, without clearing it.
    return 0;
}

} // namespace ZavokInteractiveWidgets
