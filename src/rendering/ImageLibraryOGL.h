#pragma once
// GL textures of an image library's slots, made the first time a slot is drawn. The library
// itself stays a plain value of the project (it knows nothing of GL); this side-car notices
// freed or replaced slots by their generation and deletes their textures at its next GL call.
// GUI thread only, with the canvas's GL context current.

#include "heat_conduction_2d/ImageLibrary.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace ky
{
namespace image
{

class ImageLibraryOGL
{
public:
    explicit ImageLibraryOGL(boost::shared_ptr<ImageLibrary> library = {});
    ImageLibraryOGL(const ImageLibraryOGL&) = delete;
    ImageLibraryOGL& operator=(const ImageLibraryOGL&) = delete;
    /// Deletes no texture (the context may be gone): call releaseTextures first.
    ~ImageLibraryOGL() = default;

    const boost::shared_ptr<ImageLibrary>& getLibrary() const { return library; }
    /// Another library (a loaded project's): the old textures go at the next GL call.
    void setLibrary(boost::shared_ptr<ImageLibrary> library);

    /// The texture of a slot, made on first use (linear mipmaps, repeat). 0 for a free slot, an
    /// index outside the library or an image that is not RGB or RGBA of unsigned bytes.
    unsigned int getTexture(int index);
    /// Deletes the textures of freed or replaced slots now.
    void releaseStale();
    /// Deletes every texture.
    void releaseTextures();
    /// Textures currently held.
    int textureCount() const;

private:
    struct Slot
    {
        unsigned int texture = 0;
        std::uint64_t generation = 0; ///< the library slot's generation the texture was made of
    };

    boost::shared_ptr<ImageLibrary> library;
    std::vector<Slot> slots;
    std::vector<unsigned int> orphans; ///< textures of a replaced library
    std::uint64_t seenGeneration = ~std::uint64_t(0);
};

} // namespace image
} // namespace ky
