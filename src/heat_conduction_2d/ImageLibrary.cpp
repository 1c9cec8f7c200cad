#include "heat_conduction_2d/ImageLibrary.h"

namespace ky
{
namespace image
{

int ImageLibrary::addImage(const bmp_image& image, int id)
{
    m_entries.push_back(ImageLibraryEntry{image, id});
    return static_cast<int>(m_entries.size()) - 1;
}

const ImageLibraryEntry& ImageLibrary::getImage(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return m_empty;
    return m_entries[static_cast<std::size_t>(index)];
}

} // namespace image
} // namespace ky
