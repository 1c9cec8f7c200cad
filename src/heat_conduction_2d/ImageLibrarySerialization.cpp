/*
 * Stores and restores images, their identities and the whole library field by field through Boost
 * serialization. Each loader first checks the class version, then reads the fields in the order
 * its saver writes them, so the two must change together. The library is stored as a list of image
 * and identity pairs, whose elements go through the image and identity forms. Loading collects
 * everything in locals and hands it to ImageLibrary::assign in one step.
 */
#include "heat_conduction_2d/ImageLibrarySerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/Text.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ky
{
namespace image
{

namespace
{
// These must match the BOOST_CLASS_VERSION numbers in the header: the savers' streams carry those,
// and the loaders check against these.
constexpr unsigned int kImageVersion = 1;
constexpr unsigned int kImageIdVersion = 2;
constexpr unsigned int kImageLibraryVersion = 2;

// This pair type is the stored layout of a slot; changing its order or its members changes the
// file form.
typedef std::vector<std::pair<bmp_image, ImageID>> stored_images_t;
} // namespace

template <class Archive> void saveImage(Archive& ar, const bmp_image& image, unsigned int)
{
    using boost::serialization::make_nvp;
    // make_nvp takes its value by lvalue reference, so the numbers are put in named locals first.
    const int width = image.width(), height = image.height();
    const int format = image.format(), type = image.type();
    ar << make_nvp("width", width);
    ar << make_nvp("height", height);
    ar << make_nvp("format", format);
    ar << make_nvp("type", type);
    ar << make_nvp("bits", image.pixels());
}

template <class Archive> void loadImage(Archive& ar, bmp_image& image, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kImageVersion);
    int width = 0, height = 0, format = 0, type = 0;
    std::vector<unsigned char> bits;
    ar >> make_nvp("width", width);
    ar >> make_nvp("height", height);
    ar >> make_nvp("format", format);
    ar >> make_nvp("type", type);
    ar >> make_nvp("bits", bits);
    try
    {
        // The constructor's complaint about bad sizes becomes the runtime_error used for damaged
        // files. It runs before the assignment, so a throw there leaves the target image
        // unchanged.
        image = bmp_image(width, height, format, type, std::move(bits));
    }
    catch (const std::invalid_argument&)
    {
        throw std::runtime_error("Damaged image in the file");
    }
}

template <class Archive> void saveImageId(Archive& ar, const ImageID& id, unsigned int)
{
    using boost::serialization::make_nvp;
    ar << make_nvp("time", id.time);
    ar << make_nvp("size", id.size);
    ar << make_nvp("name", id.name);
}

template <class Archive> void loadImageId(Archive& ar, ImageID& id, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kImageIdVersion);
    ar >> make_nvp("time", id.time);
    ar >> make_nvp("size", id.size);
    // The name has to be read with the string type it was written with, or the fields after it
    // would be read from the wrong place.
    if (version >= 2)
    {
        ar >> make_nvp("name", id.name);
    }
    else
    {
        std::wstring wide;
        ar >> make_nvp("name", wide);
        toNarrow(wide, id.name);
    }
}

template <class Archive>
void saveImageLibrary(Archive& ar, const ImageLibrary& library, unsigned int)
{
    using boost::serialization::make_nvp;
    // Pairs are not tracked (never stored through pointers), so a temporary list stores the
    // same bytes as the slots themselves would.
    stored_images_t images;
    images.reserve(library.entries().size());
    // Freed slots are written too, as empty images, so that list positions remain slot indices.
    // The entry's id is left out.
    for (const ImageLibraryEntry& entry : library.entries())
        images.emplace_back(entry.image, entry.identity);
    ar << make_nvp("images", images);
    ar << make_nvp("usedSlots", library.usedSlots());
    const bool readOnly = library.isReadOnly();
    ar << make_nvp("readOnly", readOnly);
}

template <class Archive>
void loadImageLibrary(Archive& ar, ImageLibrary& library, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kImageLibraryVersion);
    stored_images_t images;
    std::vector<bool> used;
    // Starts from the library's present flag, so a stored version 0 or 1, which has no such field,
    // leaves it as it is.
    bool readOnly = library.isReadOnly();
    ar >> make_nvp("images", images);
    ar >> make_nvp("usedSlots", used);
    if (version >= 2)
        ar >> make_nvp("readOnly", readOnly);
    // Tested here although assign() tests it too, because assign() would throw invalid_argument
    // instead of the runtime_error for damaged files.
    if (images.size() != used.size())
        throw std::runtime_error("Damaged image library in the file");
    std::vector<ImageLibraryEntry> entries;
    entries.reserve(images.size());
    for (auto& image : images)
        entries.push_back(ImageLibraryEntry{std::move(image.first), -1, std::move(image.second)});
    // The library changes only here, after all reading succeeded. assign() also works on a
    // read-only library and gives every slot a new stamp.
    library.assign(std::move(entries), std::move(used), readOnly);
}

// The templates are defined in this file only, so each archive pair needs its own instantiation;
// another archive type would fail to link without one.
#define KY_INSTANTIATE_IMAGE_FORMS(OArchive, IArchive)                                             \
    template void saveImage(OArchive&, const bmp_image&, unsigned int);                            \
    template void loadImage(IArchive&, bmp_image&, unsigned int);                                  \
    template void saveImageId(OArchive&, const ImageID&, unsigned int);                            \
    template void loadImageId(IArchive&, ImageID&, unsigned int);                                  \
    template void saveImageLibrary(OArchive&, const ImageLibrary&, unsigned int);                  \
    template void loadImageLibrary(IArchive&, ImageLibrary&, unsigned int);

KY_INSTANTIATE_IMAGE_FORMS(BinaryOArchive, BinaryIArchive)
KY_INSTANTIATE_IMAGE_FORMS(TextOArchive, TextIArchive)

#undef KY_INSTANTIATE_IMAGE_FORMS

} // namespace image
} // namespace ky
