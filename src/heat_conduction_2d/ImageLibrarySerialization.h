#pragma once
// Stored forms of the image library and its parts:
//   bmp_image (class version 1): "width", "height", then the format and the component type
//     without names, then "bits";
//   ImageID (class version 2): "time", "size", "name" (UTF-8; versions 0 and 1 hold a wide
//     name, converted to UTF-8 on reading);
//   ImageLibrary (class version 2): "images" (pairs of image and id), "usedSlots", and in a
//     stored version 2 "readOnly".
// Newer stored versions throw std::runtime_error "Obsolete software"; images whose pixel
// count does not match their size, or slot marks that do not match the slots, throw
// std::runtime_error. The library is stored as an object and read in place.
//
// Only the archives of "core/Archive.h" are supported (instantiated in the .cpp).

#include "heat_conduction_2d/ImageLibrary.h"

#include <boost/serialization/split_free.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace image
{

template <class Archive> void saveImage(Archive& ar, const bmp_image& image, unsigned int version);
template <class Archive> void loadImage(Archive& ar, bmp_image& image, unsigned int version);
template <class Archive> void saveImageId(Archive& ar, const ImageID& id, unsigned int version);
template <class Archive> void loadImageId(Archive& ar, ImageID& id, unsigned int version);
template <class Archive>
void saveImageLibrary(Archive& ar, const ImageLibrary& library, unsigned int version);
template <class Archive>
void loadImageLibrary(Archive& ar, ImageLibrary& library, unsigned int version);

} // namespace image
} // namespace ky

namespace boost
{
namespace serialization
{

template <class Archive>
void save(Archive& ar, const ky::image::bmp_image& image, const unsigned int version)
{
    ky::image::saveImage(ar, image, version);
}
template <class Archive>
void load(Archive& ar, ky::image::bmp_image& image, const unsigned int version)
{
    ky::image::loadImage(ar, image, version);
}
template <class Archive>
void serialize(Archive& ar, ky::image::bmp_image& image, const unsigned int version)
{
    split_free(ar, image, version);
}

template <class Archive>
void save(Archive& ar, const ky::image::ImageID& id, const unsigned int version)
{
    ky::image::saveImageId(ar, id, version);
}
template <class Archive> void load(Archive& ar, ky::image::ImageID& id, const unsigned int version)
{
    ky::image::loadImageId(ar, id, version);
}
template <class Archive>
void serialize(Archive& ar, ky::image::ImageID& id, const unsigned int version)
{
    split_free(ar, id, version);
}

template <class Archive>
void save(Archive& ar, const ky::image::ImageLibrary& library, const unsigned int version)
{
    ky::image::saveImageLibrary(ar, library, version);
}
template <class Archive>
void load(Archive& ar, ky::image::ImageLibrary& library, const unsigned int version)
{
    ky::image::loadImageLibrary(ar, library, version);
}
template <class Archive>
void serialize(Archive& ar, ky::image::ImageLibrary& library, const unsigned int version)
{
    split_free(ar, library, version);
}

} // namespace serialization
} // namespace boost

BOOST_CLASS_VERSION(ky::image::bmp_image, 1)
BOOST_CLASS_VERSION(ky::image::ImageID, 2)
BOOST_CLASS_VERSION(ky::image::ImageLibrary, 2)
