/*
 * Works out what an image file is from its leading bytes, takes the claimed pixel size from the
 * header, and only then decodes and scales the picture. importImageFile checks the byte size,
 * calls readHeader, registers the decoders, loads with the type the header showed, checks the
 * decoded size again, and scales before filling the result. readImageFileSize uses the same
 * readHeader but decodes nothing and does not apply the texture limits. The integer helpers exist
 * because PNG and JPEG store numbers high byte first, while GIF, BMP and TGA store them low byte
 * first.
 */
#include "widgets/ImageImport.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace ZavokInteractiveWidgets
{

namespace
{

// The value none also covers a known kind whose header is cut short.
enum class ImageKind
{
    none,
    png,
    gif,
    bmp,
    jpeg,
    tga
};

unsigned be16(const unsigned char* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}
// Low byte first: 0x80 0x02 gives 640.
unsigned le16(const unsigned char* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}
std::uint32_t be32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
           (std::uint32_t(p[2]) << 8) | p[3];
}
// Signed, because a BMP may store a negative height.
std::int32_t le32(const unsigned char* p)
{
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) |
                                     (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24));
}

/// Walks the JPEG segments up to the first frame header.
bool jpegSize(std::istream& in, long long& width, long long& height)
{
    // Starts behind the two-byte start marker that readHeader has already matched.
    in.seekg(2);
    unsigned char b[9];
    // The count bounds the walk. A skip past the end of the file shows as a failed read on the
    // next turn.
    for (int segments = 0; segments < 100000; ++segments)
    {
        if (!in.read(reinterpret_cast<char*>(b), 2) || b[0] != 0xFF)
            return false;
        unsigned marker = b[1];
        while (marker == 0xFF) // fill bytes
        {
            if (!in.read(reinterpret_cast<char*>(b + 1), 1))
                return false;
            marker = b[1];
        }
        // These markers stand alone; reading a length here would swallow the next marker.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // no length
        if (!in.read(reinterpret_cast<char*>(b), 2))
            return false;
        const unsigned length = be16(b);
        // The length counts its own two bytes. A smaller value would wrap in the unsigned
        // subtraction of the skip below.
        if (length < 2)
            return false;
        // C4, C8 and CC lie inside the frame range but are not frame headers, so their bytes must
        // not be read as a size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 &&
                           marker != 0xC8 && marker != 0xCC;
        if (frame)
        {
            // Seven is the two length bytes plus the five read here: sample precision, then height
            // before width. 08 01 E0 02 80 gives height 480 and width 640.
            if (length < 7 || !in.read(reinterpret_cast<char*>(b), 5))
                return false;
            height = be16(b + 1);
            width = be16(b + 3);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) // end, or scan data before any frame header
            return false;
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}

// Leaves width and height as they were when it returns none. They are 64-bit because a PNG side
// can use all 32 unsigned bits.
ImageKind readHeader(const wxString& path, long long& width, long long& height)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    unsigned char h[32] = {};
    // A file shorter than the buffer fails the read but is still usable from 10 bytes, enough for
    // a GIF size. A file that cannot be opened yields 0 bytes and ends here too.
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) && in.gcount() < 10)
        return ImageKind::none;
    const std::streamsize got = in.gcount();
    // A short read leaves the stream failed, and jpegSize could not seek or read without this.
    in.clear();
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (got >= 24 && std::equal(png, png + 8, h))
    {
        // The first chunk's data follows 8 signature bytes, 4 length bytes and 4 type bytes, hence
        // offset 16.
        width = be32(h + 16);
        height = be32(h + 20);
        return ImageKind::png;
    }
    if (got >= 10 && h[0] == 'G' && h[1] == 'I' && h[2] == 'F' && h[3] == '8')
    {
        width = le16(h + 6);
        height = le16(h + 8);
        return ImageKind::gif;
    }
    if (got >= 26 && h[0] == 'B' && h[1] == 'M')
    {
        // A 12-byte info header has 16-bit sides; the others are read as signed 32-bit, where a
        // negative height means rows stored top down. Widening before llabs keeps -2147483648 from
        // overflowing.
        if (le32(h + 14) == 12)
        {
            width = le16(h + 18);
            height = le16(h + 20);
        }
        else
        {
            width = std::llabs(static_cast<long long>(le32(h + 18)));
            height = std::llabs(static_cast<long long>(le32(h + 22)));
        }
        return ImageKind::bmp;
    }
    if (h[0] == 0xFF && h[1] == 0xD8)
        return jpegSize(in, width, height) ? ImageKind::jpeg : ImageKind::none;
    // TGA has no signature: only a file named so, with a known image type.
    const bool tgaName = wxFileName(path).GetExt().Lower() == "tga";
    // Types 1 to 3 are uncompressed and 9 to 11 their run-length forms.
    const unsigned type = h[2];
    if (tgaName && got >= 18 &&
        (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11))
    {
        width = le16(h + 12);
        height = le16(h + 14);
        return ImageKind::tga;
    }
    return ImageKind::none;
}

wxBitmapType bitmapType(ImageKind kind)
{
    switch (kind)
    {
    case ImageKind::png:
        return wxBITMAP_TYPE_PNG;
    case ImageKind::gif:
        return wxBITMAP_TYPE_GIF;
    case ImageKind::bmp:
        return wxBITMAP_TYPE_BMP;
    case ImageKind::jpeg:
        return wxBITMAP_TYPE_JPEG;
    case ImageKind::tga:
        return wxBITMAP_TYPE_TGA;
    case ImageKind::none:
        break;
    }
    return wxBITMAP_TYPE_INVALID;
}

// Registers a decoder only if its type has none, so repeated imports add no duplicates; wxImage
// owns the added handlers. BMP is not listed because wxImage installs that one itself.
void ensureHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_TGA))
        wxImage::AddHandler(new wxTGAHandler);
}

} // namespace

// Comparing with n / 2 keeps the doubling from passing n or overflowing. For 300, p goes from 128
// to 256 and stops, since 256 is above 150.
int powerOfTwoBelow(int n)
{
    if (n < 1)
        return 0;
    int p = 1;
    while (p <= n / 2)
        p *= 2;
    return p;
}

// The outputs change only on success. A side of 0 in the header is still reported as success.
bool readImageFileSize(const wxString& path, int& width, int& height)
{
    long long w = 0, h = 0;
    if (readHeader(path, w, h) == ImageKind::none || w > 0x7fffffff || h > 0x7fffffff)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

ImageImportResult importImageFile(const wxString& path)
{
    // Failures are reported by the caller's own box, not by the toolkit's log (which would
    // pop up its own dialog later).
    wxLogNull quiet;
    ImageImportResult result;
    const wxString refused = _("Image is too small. Operation aborted.");
    // Set in advance so that each early return below carries it; cleared only at the end.
    result.error = refused;

    const wxFileName file(path);
    const wxULongLong bytes = file.GetSize();
    if (bytes == wxInvalidSize || bytes.GetValue() > maxImageFileBytes)
        return result;
    long long headerWidth = 0, headerHeight = 0;
    const ImageKind kind = readHeader(path, headerWidth, headerHeight);
    // Must precede LoadFile, which allocates memory for the whole picture.
    if (kind == ImageKind::none || headerWidth < minTextureSide ||
        headerHeight < minTextureSide || headerWidth > maxImageFileSide ||
        headerHeight > maxImageFileSide)
        return result;

    ensureHandlers();
    wxImage image;
    if (!image.LoadFile(path, bitmapType(kind)) || !image.IsOk())
        return result;
    // The decoded size can differ from the header's claim: a GIF header gives the logical screen,
    // not the frame.
    const int width = image.GetWidth(), height = image.GetHeight();
    if (width < minTextureSide || height < minTextureSide || width > maxImageFileSide ||
        height > maxImageFileSide)
        return result;

    if (width > maxTextureSide || height > maxTextureSide)
        result.warnings.push_back(_("Image is too big and will be automatically scaled."));
    // Each side is rounded on its own, so proportions may change: 1500 by 800 gives both warnings
    // and becomes 1024 by 512.
    int w = powerOfTwoBelow(width), h = powerOfTwoBelow(height);
    if (w != width || h != height)
        result.warnings.push_back(_("Image dimensions must be power of two (128, 256, 512...) "
                                    "and will be automatically scaled."));
    // Capped after the power-of-two test, so 2048 by 2048 gets only the "too big" warning.
    w = std::min(w, maxTextureSide);
    h = std::min(h, maxTextureSide);
    if (w != width || h != height)
        image.Rescale(w, h, wxIMAGE_QUALITY_HIGH);

    // wxImage keeps alpha in a separate buffer, so GetData gives plain RGB triples, 3 * w * h
    // bytes, and transparency is dropped.
    result.image.set(ky::image::bmp_image::format_rgb, ky::image::bmp_image::type_unsigned_byte,
                     w, h, image.GetData());
    const wxDateTime modified = file.GetModificationTime();
    result.identity.time = modified.IsValid() ? static_cast<int>(modified.GetTicks()) : 0;
    // Fits an int, because larger files than maxImageFileBytes were refused above.
    result.identity.size = static_cast<int>(bytes.GetValue());
    result.identity.name = file.GetFullName().utf8_string();
    result.ok = true;
    result.error.clear();
    return result;
}

} // namespace ZavokInteractiveWidgets
