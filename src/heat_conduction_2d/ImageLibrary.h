#pragma once
// The images of a project (textures), by slot. A slot's index is the texture index a material
// refers to, so slots keep their indices while images come and go: freed slots are reused
// before the list grows. The drawing side adds its GPU copies elsewhere.

#include "heat_conduction_2d/ImageBmp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ky
{
namespace image
{

/// The identity of an imported image file: equal ids name the same image.
struct ImageID
{
    int time = 0;
    int size = 0;
    std::string name; ///< UTF-8

    bool operator==(const ImageID& other) const
    {
        return time == other.time && size == other.size && name == other.name;
    }
    bool operator!=(const ImageID& other) const { return !(*this == other); }
};

/// One slot of the library.
struct ImageLibraryEntry
{
    bmp_image image;
    /// A number the caller tags a plainly appended image with; not stored with the library.
    int id = -1;
    ImageID identity;
};

class ImageLibrary
{
public:
    explicit ImageLibrary(bool readOnly = false) : readOnly(readOnly) {}
    virtual ~ImageLibrary() = default;

    /// Appends an image in a new slot, also on a read-only library; returns its index.
    int addImage(const bmp_image& image, int id);

    /// Without `force`, the index of a used slot whose identity equals `identity`; otherwise
    /// (or when there is none) the first free slot, or a new one, receives the image. -1 and
    /// no change for a read-only library.
    virtual int addImage(const bmp_image& image, const ImageID& identity, bool force);

    /// Frees the slot (its entry becomes empty); later slots keep their indices. Nothing for
    /// a read-only library or an index outside the list.
    virtual void removeImage(int index);

    /// Removes every slot, also from a read-only library.
    virtual void clear();

    /// The entry at `index`, or an empty entry (image format 0, id -1, default identity) when
    /// the index is out of range. The reference stays valid until the library is changed.
    const ImageLibraryEntry& getImage(int index) const;

    int size() const { return static_cast<int>(m_entries.size()); }
    bool isSlotUsed(int index) const;
    bool isReadOnly() const { return readOnly; }

    /// A number that changes whenever the slot's image is set, replaced or freed (never
    /// reused within the library's life); 0 for an index outside the list. Lets GPU copies
    /// notice stale textures.
    std::uint64_t slotGeneration(int index) const;
    /// Changes with every change of any slot.
    std::uint64_t generation() const { return m_generation; }

    const std::vector<ImageLibraryEntry>& entries() const { return m_entries; }
    const std::vector<bool>& usedSlots() const { return m_usedSlots; }

    /// Replaces the whole content (the loader's entry point). Throws std::invalid_argument when
    /// the two lists differ in length.
    void assign(std::vector<ImageLibraryEntry> entries, std::vector<bool> used, bool readOnlyFlag);

protected:
    bool readOnly;

private:
    std::vector<ImageLibraryEntry> m_entries;
    std::vector<bool> m_usedSlots;
    ImageLibraryEntry m_empty;
    std::vector<std::uint64_t> m_slotGenerations; ///< as long as m_entries
    std::uint64_t m_generation = 0;
    void touch(std::size_t index);
};

} // namespace image
} // namespace ky
