/*
 * Keeps images in slots whose index does not move, using parallel lists for entries, used marks
 * and generation stamps. Adding, removing and loading end in touch(), which stamps the slot from
 * one shared counter, so a holder of a copy can compare stamps. A freed slot stays in the list as
 * an empty entry until the identity overload of addImage fills it again; the id overload only
 * appends.
 */
#include "heat_conduction_2d/ImageLibrary.h"

#include <stdexcept>
#include <utility>

namespace ky
{
namespace image
{

void ImageLibrary::touch(std::size_t index)
{
    // The entry must already be in m_entries: the stamp list catches up with it here before index
    // is used.
    if (m_slotGenerations.size() < m_entries.size())
        m_slotGenerations.resize(m_entries.size(), 0);
    // Incrementing first makes the lowest stamp 1, which leaves 0 for an index outside the list.
    m_slotGenerations[index] = ++m_generation;
}

std::uint64_t ImageLibrary::slotGeneration(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_slotGenerations.size())
        return 0;
    return m_slotGenerations[static_cast<std::size_t>(index)];
}

int ImageLibrary::addImage(const bmp_image& image, int id)
{
    m_entries.push_back(ImageLibraryEntry{image, id, ImageID()});
    m_usedSlots.push_back(true);
    touch(m_entries.size() - 1);
    return static_cast<int>(m_entries.size()) - 1;
}

int ImageLibrary::addImage(const bmp_image& image, const ImageID& identity, bool force)
{
    if (readOnly)
        return -1;
    const int count = size();
    // Only identities are compared, not pixels, so two images with a default ImageID count as the
    // same one.
    if (!force)
        for (int i = 0; i < count; ++i)
            if (m_usedSlots[static_cast<std::size_t>(i)] &&
                m_entries[static_cast<std::size_t>(i)].identity == identity)
                return i;
    for (int i = 0; i < count; ++i)
        if (!m_usedSlots[static_cast<std::size_t>(i)])
        {
            m_entries[static_cast<std::size_t>(i)] = ImageLibraryEntry{image, -1, identity};
            m_usedSlots[static_cast<std::size_t>(i)] = true;
            touch(static_cast<std::size_t>(i));
            return i;
        }
    m_entries.push_back(ImageLibraryEntry{image, -1, identity});
    m_usedSlots.push_back(true);
    touch(m_entries.size() - 1);
    return count;
}

void ImageLibrary::removeImage(int index)
{
    if (readOnly || index < 0 || index >= size())
        return;
    m_entries[static_cast<std::size_t>(index)] = ImageLibraryEntry();
    m_usedSlots[static_cast<std::size_t>(index)] = false;
    touch(static_cast<std::size_t>(index));
}

void ImageLibrary::clear()
{
    m_entries.clear();
    m_usedSlots.clear();
    m_slotGenerations.clear();
    // The counter runs on: after stamps 1 to 3, clearing makes it 4 and the next image gets 5.
    ++m_generation;
}

const ImageLibraryEntry& ImageLibrary::getImage(int index) const
{
    if (index < 0 || index >= size())
        return m_empty;
    return m_entries[static_cast<std::size_t>(index)];
}

bool ImageLibrary::isSlotUsed(int index) const
{
    return index >= 0 && index < size() && m_usedSlots[static_cast<std::size_t>(index)];
}

void ImageLibrary::assign(std::vector<ImageLibraryEntry> entries, std::vector<bool> used,
                          bool readOnlyFlag)
{
    // Checked before anything is moved, so a throw leaves the library as it was.
    if (entries.size() != used.size())
        throw std::invalid_argument("image library: slot marks do not match the slots");
    m_entries = std::move(entries);
    m_usedSlots = std::move(used);
    readOnly = readOnlyFlag;
    m_slotGenerations.assign(m_entries.size(), 0);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        touch(i);
}

} // namespace image
} // namespace ky
