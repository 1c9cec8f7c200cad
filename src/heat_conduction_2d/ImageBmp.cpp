/*
 * Stores packed 8-bit raster images and resamples them by averaging blocks of pixels. Pixels enter
 * through the constructor that takes a vector or through set, and both tie the byte count to the
 * size for RGB and RGBA bytes. The resampling constructor relies on that match when it indexes the
 * source without bounds checks. It reads the source and fills a new image, so the source stays
 * unchanged.
 */
#include "heat_conduction_2d/ImageBmp.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace ky
{
namespace image
{

int bmp_image::bytesPerPixel(int format)
{
    switch (format)
    {
    case format_rgb:
        return 3;
    case format_rgba:
        return 4;
    default:
        return 0;
    }
}

bmp_image::bmp_image(int width, int height, int format, int type, std::vector<unsigned char> pixels)
    : m_width(width), m_height(height), m_format(format), m_type(type), m_pixels(std::move(pixels))
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("bmp_image::bmp_image - negative size");
    // Unknown formats keep their bytes unchecked; only the resampler needs to read them.
    const int bpp = bytesPerPixel(format);
    if (bpp != 0 && type == type_unsigned_byte &&
        m_pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                               static_cast<std::size_t>(bpp))
        throw std::invalid_argument("bmp_image::bmp_image - pixel count does not match the size");
}

void bmp_image::set(int format, int type, int width, int height, const unsigned char* pixels)
{
    // Checked first, so a refused call leaves the whole image as it was.
    const int bpp = bytesPerPixel(format);
    if (bpp == 0)
        throw std::runtime_error("bmp_image::set - unsupported format");
    if (type != type_unsigned_byte)
        throw std::runtime_error("bmp_image::set - unsupported type");
    if (width < 0 || height < 0)
        throw std::invalid_argument("bmp_image::set - negative size");
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(bpp);
    if (count != 0 && !pixels)
        throw std::invalid_argument("bmp_image::set - no pixels");
    // Copying before any member changes keeps the old image if the allocation throws, and lets the
    // pointer refer to this image's own pixels.
    std::vector<unsigned char> bits(pixels, pixels + count);
    m_width = width;
    m_height = height;
    m_format = format;
    m_type = type;
    m_pixels.swap(bits);
}

bmp_image::bmp_image(const bmp_image& source, int width, int height)
{
    const int bpp = bytesPerPixel(source.m_format);
    if (bpp == 0)
        throw std::runtime_error("bmp_image::bmp_image - unsupported format");
    if (source.m_type != type_unsigned_byte)
        throw std::runtime_error("bmp_image::bmp_image - unsupported type");
    if (width < 1 || height < 1 || source.m_width < 1 || source.m_height < 1)
        throw std::invalid_argument("bmp_image::bmp_image - empty image");

    m_width = width;
    m_height = height;
    m_format = source.m_format;
    m_type = source.m_type;
    m_pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                    static_cast<std::size_t>(bpp));

    // 64-bit operands keep the products of coordinates and sizes below from overflowing int.
    const std::int64_t sw = source.m_width;
    const std::int64_t sh = source.m_height;
    for (std::int64_t y = 0; y < height; ++y)
    {
        // Block [y0, y1) of source rows; at least one row when enlarging.
        const std::int64_t y0 = y * sh / height;
        // The end is exclusive and equals the next row's start when shrinking, so blocks neither
        // overlap nor leave gaps. Five rows shrunk to two give [0, 2) and [2, 5); two enlarged to
        // five read rows 0, 0, 0, 1, 1.
        const std::int64_t y1 = std::max(y0 + 1, (y + 1) * sh / height);
        for (std::int64_t x = 0; x < width; ++x)
        {
            const std::int64_t x0 = x * sw / width;
            const std::int64_t x1 = std::max(x0 + 1, (x + 1) * sw / width);
            const std::uint64_t count = static_cast<std::uint64_t>((y1 - y0) * (x1 - x0));
            // Each channel is averaged on its own; alpha does not weight the colours.
            for (int c = 0; c < bpp; ++c)
            {
                std::uint64_t sum = 0;
                for (std::int64_t sy = y0; sy < y1; ++sy)
                    for (std::int64_t sx = x0; sx < x1; ++sx)
                        sum += source.m_pixels[static_cast<std::size_t>((sy * sw + sx) * bpp + c)];
                // Adding half the count rounds to nearest, halves upward: a sum of 7 over 2 pixels
                // gives 4. The result cannot pass 255, so the cast loses nothing.
                m_pixels[static_cast<std::size_t>((y * width + x) * bpp + c)] =
                    static_cast<unsigned char>((sum + count / 2) / count);
            }
        }
    }
}

} // namespace image
} // namespace ky
