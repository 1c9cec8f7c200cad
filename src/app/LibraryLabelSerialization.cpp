// Stored forms of the label library: LibraryLabel ("termivo_library_label", class version 2)
// and its tree node ("termivo_zavok_tree_library_library_label_node", class version 1). The one
// unit of the label library that sees the archive internals.

#include "app/LibraryLabel.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "labels/LabelSerialization.h"
#include "widgets_core/TreeLibraryNodeSerialization.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

BOOST_CLASS_VERSION(Termivo::LibraryLabel, Termivo::libraryLabelClassVersion)

namespace Termivo
{

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive> void serialize(Archive& ar, LibraryLabel& item, const unsigned int version)
{
    if (Archive::is_loading::value)
        ky::checkClassVersion(version, libraryLabelClassVersion);
    ar& boost::serialization::make_nvp("label_validator", item.label_validator);
    // Version 1 did not keep folder names.
    if (version >= 2)
        ar& boost::serialization::make_nvp("name", item.name);
}

} // namespace Termivo

BOOST_CLASS_EXPORT_GUID(Termivo::LibraryLabel, "termivo_library_label")

typedef Termivo::LabelLibraryNode TermivoLabelLibraryNode;
BOOST_CLASS_EXPORT_GUID(TermivoLabelLibraryNode, "termivo_zavok_tree_library_library_label_node")

TERMIVO_TREE_LIBRARY_NODE_FORMS(Termivo::LibraryLabel)
