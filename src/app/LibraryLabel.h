#pragma once
// The item of the label library: a copy of one view label, or, for a folder, just its name.
// The label instance of the tree library (ZavokTreeLibrary<LibraryLabel>) lives here too: the
// tree text is the label's display name, a rename becomes the label's "name", and labels have
// no CSV rows.
//
// Stored form (LibraryLabelSerialization.cpp): export key "termivo_library_label", class
// version 2: "label_validator" (the label, written polymorphically; empty for folders), then
// from version 2 "name" (the folder name, so folders keep their names). Version 1 files, which
// hold only the label, are still read. Its node: "termivo_zavok_tree_library_library_label_node",
// class version 1.

#include "labels/LabelValidator.h"
#include "widgets_core/TreeLibraryFiles.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace Termivo
{

class LibraryLabel
{
public:
    LibraryLabel() = default;
    LibraryLabel(const LibraryLabel&) = default;
    LibraryLabel& operator=(const LibraryLabel&) = default;
    virtual ~LibraryLabel();

    LabelValidatorPtr label_validator; ///< the stored label; empty for folders
    std::wstring name;                 ///< the tree text of an item without a label
};

/// The class version LibraryLabel writes.
constexpr unsigned libraryLabelClassVersion = 2;

typedef ZavokInteractiveWidgets::TreeLibraryNode<LibraryLabel> LabelLibraryNode;
typedef ZavokInteractiveWidgets::TreeLibraryFiles<LibraryLabel> LabelLibraryFiles;

/// Turns every item without a label below `node` into a folder (a damaged or foreign file
/// may hold such items; they could be neither shown as labels nor sent).
void makeLabellessItemsFolders(const boost::shared_ptr<LabelLibraryNode>& node);

} // namespace Termivo

namespace ZavokInteractiveWidgets
{

template <> struct TreeLibraryItemTraits<Termivo::LibraryLabel>
{
    /// The label's display name; the name of an item without a label.
    static std::wstring displayName(const Termivo::LibraryLabel& item);
    /// The label's "name"; the name of an item without a label. Empty texts are ignored.
    static void setDisplayName(Termivo::LibraryLabel& item, const std::wstring& name);
    /// Labels have no CSV rows: always false.
    static bool writeCsvRow(std::ostream& out, const Termivo::LibraryLabel& item);
    /// Reads nothing: no rows, none refused.
    static std::size_t readCsv(std::istream& in, std::vector<Termivo::LibraryLabel>& rows);
    /// Nothing: a label's own reading keeps its values.
    static void holdValues(Termivo::LibraryLabel&, std::vector<std::wstring>&) {}
};

} // namespace ZavokInteractiveWidgets
