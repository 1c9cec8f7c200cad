// Stored forms of the material library: its node ("ziw_zavok_tree_library_material_node",
// class version 1) and the images that follow it. The one unit of this type family that sees
// the archive internals.

#include "widgets_core/MaterialLibrary.h"

#include "core/Archive.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/ImageLibrarySerialization.h"
#include "heat_conduction_2d/MaterialSerialization.h"
#include "widgets_core/TreeLibraryNodeSerialization.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>

#include <map>

typedef ZavokInteractiveWidgets::MaterialLibraryNode KyMaterialLibraryNode;
// Archives identify the class by this string, so it must stay the same even if the C++ type is
// renamed, or stored files no longer load.
BOOST_CLASS_EXPORT_GUID(KyMaterialLibraryNode, "ziw_zavok_tree_library_material_node")

// Count record of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<KyMaterialLibraryNode*,
                                                boost::checked_deleter<KyMaterialLibraryNode>>
    LegacyMaterialLibraryNodeCount;
// The macro gets an alias because the comma between the template arguments would otherwise split
// them into separate macro arguments.
BOOST_CLASS_EXPORT_GUID(LegacyMaterialLibraryNodeCount,
                        "__shared_ptr_ziw_zavok_tree_library_material_node")

TERMIVO_TREE_LIBRARY_NODE_FORMS(ky::heat_conduction_2d::Material)

namespace ZavokInteractiveWidgets
{

using ky::heat_conduction_2d::Material;

namespace
{

template <class Archive> void saveImages(Archive& ar, const ky::image::ImageLibrary* library)
{
    // A null library writes no record at all, not an empty one.
    if (library)
        ar << boost::serialization::make_nvp("imageLibrary", *library);
}

template <class Archive>
void loadImages(MaterialLibraryImages& images, int rootIndex, bool merge, Archive& ar,
                const MaterialLibraryFiles::NodePtr& node)
{
    // Returns before touching the archive, which stays positioned right after the node.
    if (images.imageLibraries.size() < 3)
        return;
    // Reads into a local library first, so an archive that throws midway leaves the window's entry
    // and the node's materials as they were.
    ky::image::ImageLibrary read(false);
    ar >> boost::serialization::make_nvp("imageLibrary", read);
    images.applyImageLibrary(rootIndex, merge, read, node);
}

} // namespace

// Finds the entry a root's images belong to: root 1 gives entry 2, and an index outside the list
// gives null. The result is also null when the entry holds no library. The pointer does not own
// the library; the list entry does.
ky::image::ImageLibrary* MaterialLibraryImages::target(int rootIndex) const
{
    if (imageLibraries.size() < 3)
        return nullptr;
    const long entry = static_cast<long>(rootIndex) + 1;
    if (entry < 0 || entry >= static_cast<long>(imageLibraries.size()))
        return nullptr;
    return imageLibraries[static_cast<std::size_t>(entry)].library.get();
}

void MaterialLibraryImages::saveImageLibrary(int rootIndex, ky::BinaryOArchive& ar) const
{
    saveImages(ar, target(rootIndex));
}

void MaterialLibraryImages::saveImageLibrary(int rootIndex, ky::TextOArchive& ar) const
{
    saveImages(ar, target(rootIndex));
}

void MaterialLibraryImages::loadImageLibrary(int rootIndex, bool merge, ky::BinaryIArchive& ar,
                                             const MaterialLibraryFiles::NodePtr& node)
{
    loadImages(*this, rootIndex, merge, ar, node);
}

void MaterialLibraryImages::loadImageLibrary(int rootIndex, bool merge, ky::TextIArchive& ar,
                                             const MaterialLibraryFiles::NodePtr& node)
{
    loadImages(*this, rootIndex, merge, ar, node);
}

void MaterialLibraryImages::applyImageLibrary(int rootIndex, bool merge,
                                              const ky::image::ImageLibrary& read,
                                              const MaterialLibraryFiles::NodePtr& node)
{
    ky::image::ImageLibrary* library = target(rootIndex);
    if (!library || !node)
        return;
    const int libraryIndex = rootIndex + 1;
    if (!merge)
    {
        // The slots are taken over as stored, so texture ids in the node stay valid and only their
        // library index has to be rewritten. The target's own read-only flag is passed back in to
        // survive the replacement.
        library->assign(read.entries(), read.usedSlots(), library->isReadOnly());
        node->forEachValue(
            [&](Material& m)
            {
                // A material with library id -1 has no texture and must stay that way.
                if (m.textureLibraryID != -1)
                    m.textureLibraryID = libraryIndex;
            });
        return;
    }
    // Lives outside the walk so that all materials share it. With stored ids 5, 5 and 7, where
    // slot 7 is unused, image 5 is added once, both its materials get the same new id, and 7 maps
    // to -1. Failures are remembered too, so a refused image is not offered again for the next
    // material.
    std::map<int, int> added; // stored id -> id in the target, -1 when it has no image
    node->forEachValue(
        [&](Material& m)
        {
            if (m.textureID == -1)
                return;
            auto found = added.find(m.textureID);
            if (found == added.end())
            {
                int id = -1;
                // Tested before getImage, so that an unused slot never supplies an image to add.
                if (read.isSlotUsed(m.textureID))
                {
                    const ky::image::ImageLibraryEntry& entry = read.getImage(m.textureID);
                    id = library->addImage(entry.image, entry.identity, false);
                }
                found = added.emplace(m.textureID, id).first;
            }
            // Covers both an unused slot and a negative id returned by addImage.
            if (found->second < 0)
            {
                // No image behind the stored id (or the target refused it): untextured rather
                // than pointing at a blank image.
                m.textureID = -1;
                m.textureLibraryID = -1;
                return;
            }
            m.textureID = found->second;
            m.textureLibraryID = libraryIndex;
        });
}

void MaterialLibraryImages::install(MaterialLibraryFiles& files)
{
    // The lambdas copy this pointer, so they hold the address of the caller's object and not a
    // reference to the local parameter.
    MaterialLibraryFiles* f = &files;
    // lastLoadedNode is read when the hook runs, not at install time, so it must already hold the
    // node just loaded. If it is null, the images are read from the archive but applied to
    // nothing.
    files.textLoadHook = [this, f](int rootIndex, bool merge, ky::TextIArchive& ar)
    { loadImageLibrary(rootIndex, merge, ar, f->lastLoadedNode); };
    files.binaryLoadHook = [this, f](int rootIndex, bool merge, ky::BinaryIArchive& ar)
    { loadImageLibrary(rootIndex, merge, ar, f->lastLoadedNode); };
    files.textSaveHook = [this](int rootIndex, ky::TextOArchive& ar)
    { saveImageLibrary(rootIndex, ar); };
    files.binarySaveHook = [this](int rootIndex, ky::BinaryOArchive& ar)
    { saveImageLibrary(rootIndex, ar); };
    // A plain function that uses nothing from this object, unlike the four hooks above.
    files.fallbackReader = &readLegacyMaterialTable;
}

} // namespace ZavokInteractiveWidgets
