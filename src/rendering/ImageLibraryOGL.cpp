/*
 * Turns a library's images into GL textures on demand and drops them once their source changes.
 * getTexture first runs releaseStale, then returns the cached name or uploads the image and stores
 * the name with the slot's generation. setLibrary makes no GL call: it moves the old names to
 * orphans, which the next releaseStale or releaseTextures deletes with the context current.
 */
#include "rendering/ImageLibraryOGL.h"

#include <GL/glew.h>

#include <algorithm>
#include <utility>

namespace ky
{
namespace image
{

ImageLibraryOGL::ImageLibraryOGL(boost::shared_ptr<ImageLibrary> library_)
    : library(std::move(library_))
{
}

void ImageLibraryOGL::setLibrary(boost::shared_ptr<ImageLibrary> newLibrary)
{
    if (newLibrary == library)
        return;
    for (Slot& slot : slots)
        if (slot.texture)
            orphans.push_back(slot.texture);
    slots.clear();
    library = std::move(newLibrary);
    // Forgets the old library's generation, so that a new library at the same number is still
    // scanned.
    seenGeneration = ~std::uint64_t(0);
}

void ImageLibraryOGL::releaseStale()
{
    if (!orphans.empty())
    {
        glDeleteTextures(static_cast<GLsizei>(orphans.size()), orphans.data());
        orphans.clear();
    }
    // One number stands for the whole library, so the slots are scanned only after it has changed.
    const std::uint64_t generation = library ? library->generation() : 0;
    if (generation == seenGeneration)
        return;
    seenGeneration = generation;
    const int count = library ? library->size() : 0;
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        Slot& slot = slots[i];
        const int index = static_cast<int>(i);
        // The index test comes first so that slotGeneration is not asked about a slot past the
        // library's end. A differing generation means the texture no longer matches what the slot
        // holds.
        if (slot.texture && (index >= count || library->slotGeneration(index) != slot.generation))
        {
            GLuint name = slot.texture;
            glDeleteTextures(1, &name);
            slot = Slot();
        }
    }
    if (slots.size() > static_cast<std::size_t>(count))
        slots.resize(static_cast<std::size_t>(count));
}

void ImageLibraryOGL::releaseTextures()
{
    for (Slot& slot : slots)
        if (slot.texture)
            orphans.push_back(slot.texture);
    slots.clear();
    if (!orphans.empty())
        glDeleteTextures(static_cast<GLsizei>(orphans.size()), orphans.data());
    orphans.clear();
}

int ImageLibraryOGL::textureCount() const
{
    int n = 0;
    for (const Slot& slot : slots)
        n += slot.texture != 0;
    return n;
}

unsigned int ImageLibraryOGL::getTexture(int index)
{
    releaseStale();
    if (!library || index < 0 || index >= library->size())
        return 0;
    if (slots.size() <= static_cast<std::size_t>(index))
        slots.resize(static_cast<std::size_t>(index) + 1);
    // Taken after the resize, which may move the elements.
    Slot& slot = slots[static_cast<std::size_t>(index)];
    if (slot.texture)
        return slot.texture;
    if (!library->isSlotUsed(index))
        return 0;

    const bmp_image* image = &library->getImage(index).image;
    GLenum format;
    if (image->format() == bmp_image::format_rgb)
        format = GL_RGB;
    else if (image->format() == bmp_image::format_rgba)
        format = GL_RGBA;
    else
        return 0;
    if (image->type() != bmp_image::type_unsigned_byte || image->width() < 1 ||
        image->height() < 1)
        return 0;

    // An image larger than GL allows is reduced first, keeping its proportions.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Declared outside the block because image may point to it until the upload.
    bmp_image reduced;
    if (maxSize > 0 && (image->width() > maxSize || image->height() > maxSize))
    {
        // One factor serves both sides: with a limit of 4096, 8192 x 2048 gives k = 0.5 and so
        // 4096 x 1024. The lower clamp keeps thin images valid: 10000 x 1 would otherwise get
        // height 0.
        const double k = std::min(static_cast<double>(maxSize) / image->width(),
                                  static_cast<double>(maxSize) / image->height());
        const int w = std::max(1, std::min(maxSize, static_cast<int>(image->width() * k)));
        const int h = std::max(1, std::min(maxSize, static_cast<int>(image->height() * k)));
        reduced = bmp_image(*image, w, h);
        image = &reduced;
    }

    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name)
        return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    GLint oldUnpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &oldUnpack);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows are packed without padding
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RGB ? GL_RGB8 : GL_RGBA8, image->width(),
                 image->height(), 0, format, GL_UNSIGNED_BYTE, image->pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, oldUnpack);
    if (glGenerateMipmap)
        glGenerateMipmap(GL_TEXTURE_2D);
    else if (glGenerateMipmapEXT)
        glGenerateMipmapEXT(GL_TEXTURE_2D);
    else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR); // one level only

    // Stored only after the upload, so the early returns above leave the slot empty and a later
    // call tries again. A new texture stays bound here while a cached one is returned without
    // binding, so the caller has to bind the name itself.
    slot.texture = name;
    slot.generation = library->slotGeneration(index);
    return name;
}

} // namespace image
} // namespace ky
