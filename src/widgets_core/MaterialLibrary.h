#pragma once
// The construction-materials instance of the tree library: materials as items (named by their
// name), their CSV rows, the legacy material table read when a file is no archive, and the
// material window's images, which follow the node in every archive as "imageLibrary".
//
// The material window keeps three image libraries: entry 0 the project's, entry r + 1 the one
// of library root r ("Default materials" 0, "User materials" 1). Files written while fewer than
// three are known carry no images.

#include "heat_conduction_2d/Material.h"
#include "widgets_core/TreeLibraryFiles.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace ky
{
namespace image
{
class ImageLibrary;
}
} // namespace ky

namespace ZavokInteractiveWidgets
{

template <> struct TreeLibraryItemTraits<ky::heat_conduction_2d::Material>
{
    typedef ky::heat_conduction_2d::Material Material;

    static std::wstring displayName(const Material& m) { return m.name; }
    static void setDisplayName(Material& m, const std::wstring& name) { m.name = name; }
    static bool writeCsvRow(std::ostream& out, const Material& m) { return m.writeCsvRow(out); }
    /// One material per accepted row, each read into a fresh default material (so a short row
    /// takes the defaults, not the previous row's values); blank lines are passed over. Returns
    /// the number of refused rows.
    static std::size_t readCsv(std::istream& in, std::vector<Material>& rows);
    /// holdMaterialValues ("heat_conduction_2d/MaterialValueCheck.h"); throws
    /// std::runtime_error, the material unchanged, at a number that is not finite.
    static void holdValues(Material& m, std::vector<std::wstring>& held);
};

typedef TreeLibraryNode<ky::heat_conduction_2d::Material> MaterialLibraryNode;
typedef TreeLibraryFiles<ky::heat_conduction_2d::Material> MaterialLibraryFiles;

/// A named image library of the material window's list.
struct ImageLibraryEntry
{
    std::wstring name;
    boost::shared_ptr<ky::image::ImageLibrary> library;
};

/// The material window's image lists and the hooks that store them with library files.
class MaterialLibraryImages
{
public:
    /// The window's list; entry rootIndex + 1 belongs to library root rootIndex.
    std::vector<ImageLibraryEntry> imageLibraries;

    /// Installs the four archive hooks and the legacy-table fallback on `files`. The hooks
    /// refer to this object and to `files` by address: both must outlive every use of them.
    void install(MaterialLibraryFiles& files);

    /// Writes "imageLibrary", the library of entry rootIndex + 1, after the node; nothing when
    /// fewer than three entries are known or that entry is empty.
    void saveImageLibrary(int rootIndex, ky::BinaryOArchive& ar) const;
    void saveImageLibrary(int rootIndex, ky::TextOArchive& ar) const;

    /// Reads "imageLibrary" and gives it to entry rootIndex + 1 (nothing with fewer than three
    /// entries). Without merge (a root read at start) the entry takes the whole content, keeping
    /// its read-only flag, and every textured material of `node` gets texture library rootIndex
    /// + 1. With merge (an import) each stored texture id is added once to the entry and every
    /// material using it gets the new id; a stored id that names no image, or an image the
    /// entry refuses, leaves the material untextured (texture ids -1).
    void loadImageLibrary(int rootIndex, bool merge, ky::BinaryIArchive& ar,
                          const MaterialLibraryFiles::NodePtr& node);
    void loadImageLibrary(int rootIndex, bool merge, ky::TextIArchive& ar,
                          const MaterialLibraryFiles::NodePtr& node);

    /// Gives the read library to entry rootIndex + 1 as loadImageLibrary does once it is read.
    void applyImageLibrary(int rootIndex, bool merge, const ky::image::ImageLibrary& read,
                           const MaterialLibraryFiles::NodePtr& node);

private:
    ky::image::ImageLibrary* target(int rootIndex) const;
};

/// Reads the legacy material table (counted rows of wide-text cells): one writable item per
/// row of at least four cells (name, conductivity for both directions, emissivity, vapour
/// diffusion; unreadable numbers give 0, other fields the defaults). False when the file does
/// not open or holds no row; a table cut short keeps the rows read before the damage.
bool readLegacyMaterialTable(const std::wstring& path, MaterialLibraryFiles::NodePtr& folder);

} // namespace ZavokInteractiveWidgets
