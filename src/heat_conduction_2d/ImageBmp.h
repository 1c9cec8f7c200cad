#pragma once
// An in-memory raster image: the part of the image library that the thermal model needs to
// give a textured material the mean colour of its texture.

#include <vector>

namespace ky
{
namespace image
{

/// Row-major pixels, one to four unsigned bytes a pixel. A default image is empty (format 0).
class bmp_image
{
public:
    enum Format
    {
        format_none = 0,
        format_rgb = 1, ///< three bytes a pixel
        format_rgba = 2 ///< four bytes a pixel
    };
    enum Type
    {
        type_none = 0,
        type_unsigned_byte = 1
    };

    bmp_image() = default;

    /// Takes the pixels as given. Throws std::invalid_argument when the size is negative or the
    /// byte count does not match width * height * bytes a pixel of the format.
    bmp_image(int width, int height, int format, int type, std::vector<unsigned char> pixels);

    /// Resamples `source` to width x height: each pixel is the rounded average of the block of
    /// source pixels it covers. Throws std::runtime_error "bmp_image::bmp_image - unsupported
    /// format" / "... unsupported type" for a source that is not RGB or RGBA of unsigned bytes,
    /// and std::invalid_argument for a size below 1 or an empty source.
    bmp_image(const bmp_image& source, int width, int height);

    /// Replaces the image with width x height pixels of `format` and `type` copied from
    /// `pixels` (rows packed without padding). Throws std::runtime_error "bmp_image::set -
    /// unsupported format" / "bmp_image::set - unsupported type" before changing anything,
    /// and std::invalid_argument for a negative size or missing pixels.
    void set(int format, int type, int width, int height, const unsigned char* pixels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int format() const { return m_format; }
    int type() const { return m_type; }
    const std::vector<unsigned char>& pixels() const { return m_pixels; }

    /// Bytes a pixel of a format: 3 for RGB, 4 for RGBA, 0 otherwise.
    static int bytesPerPixel(int format);

private:
    int m_width = 0;
    int m_height = 0;
    int m_format = format_none;
    int m_type = type_none;
    std::vector<unsigned char> m_pixels;
};

} // namespace image
} // namespace ky
