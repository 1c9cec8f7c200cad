#pragma once
// The images of a project (textures), by position. Only what the thermal model reads of it:
// the drawing side adds its GPU copies elsewhere.

#include "heat_conduction_2d/ImageBmp.h"

#include <vector>

namespace ky
{
namespace image
{

/// One image of the library and the id under which the project knows it.
struct ImageLibraryEntry
{
    bmp_image image;
    int id = -1;
};

class ImageLibrary
{
public:
    /// Appends an image; returns its index.
    int addImage(const bmp_image& image, int id);

    /// The entry at `index`, or an empty entry (image format 0, id -1) when the index is out
    /// of range. The reference stays valid until the library is changed.
    const ImageLibraryEntry& getImage(int index) const;

    int size() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<ImageLibraryEntry> m_entries;
    ImageLibraryEntry m_empty;
};

} // namespace image
} // namespace ky
