#pragma once
// Turning an image file into a texture of the image library: RGB bytes of a power-of-two
// size between 16 and 1024 pixels per side, identified by file name, size and write time.
// Files are untrusted: the file size and the pixel size in the header are checked before
// anything is decoded.

#include "heat_conduction_2d/ImageLibrary.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

namespace ZavokInteractiveWidgets
{

/// Files above this many bytes are refused unread.
constexpr std::uint64_t maxImageFileBytes = 64ull * 1024 * 1024;
/// Images wider or taller than this (by their header) are refused undecoded.
constexpr int maxImageFileSide = 16384;
/// Sides of a stored texture.
constexpr int minTextureSide = 16;
constexpr int maxTextureSide = 1024;

/// What importing one file gave.
struct ImageImportResult
{
    bool ok = false;
    ky::image::bmp_image image;     ///< RGB, unsigned bytes, power-of-two sides
    ky::image::ImageID identity;    ///< write time, byte size, file name (UTF-8)
    std::vector<wxString> warnings; ///< translated, in the order they are shown
    wxString error;                 ///< translated, when !ok
};

/// Loads, checks and scales one image file (JPEG, BMP, PNG, TGA, GIF). A file too small,
/// unreadable, of an unknown kind or beyond the limits above gives "Image is too small.
/// Operation aborted."; a side above 1024 warns "Image is too big ...", a side that is no
/// power of two warns "Image dimensions must be power of two ..."; the image is then scaled
/// to the largest powers of two not above its sides, at most 1024.
ImageImportResult importImageFile(const wxString& path);

/// The largest power of two not above n (n >= 1); 0 for n < 1.
int powerOfTwoBelow(int n);

/// The pixel size an image file's header claims (PNG, GIF, BMP, JPEG, TGA), read without
/// decoding. False for a file that is none of these or whose header is cut short.
bool readImageFileSize(const wxString& path, int& width, int& height);

} // namespace ZavokInteractiveWidgets
