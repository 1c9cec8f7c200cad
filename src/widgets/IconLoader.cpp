/*
 * Loads icons from SVG files and draws a placeholder when that fails, so loadIconBundle gives its
 * caller a bundle either way. A ".png" path is mapped to ".svg", the file is read whole, parsed,
 * and rendered once to see whether anything shows. A failure is reported once per path, to the
 * sink set by setIconLogSink or else to stderr. loadCursor takes the same route but returns an
 * invalid cursor instead of the placeholder.
 */
#include "widgets/IconLoader.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/pen.h>

#include <set>
#include <utility>
#include <vector>

namespace ZavokInteractiveWidgets
{
namespace
{

// Our icons are a few kilobytes; anything far larger is not one of them and is not read
// into memory.
constexpr wxFileOffset maxIconBytes = 1024 * 1024;

std::function<void(const wxString&)>& logSink()
{
    static std::function<void(const wxString&)> sink;
    return sink;
}

void reportOnce(const wxString& path, const wxString& reason)
{
    // Keyed by path alone: a later failure of the same file stays silent even if its reason
    // differs.
    static std::set<wxString> reported;
    if (!reported.insert(path).second)
        return;
    const wxString line = "Icon \"" + path + "\" " + reason + "; a placeholder is shown.";
    if (logSink())
        logSink()(line);
    else
        wxMessageOutputStderr().Output(line);
}

wxSize usableSize(wxSize size)
{
    // A zero or default size still needs a drawable picture.
    if (size.x <= 0)
        size.x = 16;
    // Each side is mended separately: (-1, -1) becomes 16x16, and (0, 24) becomes 16x24.
    if (size.y <= 0)
        size.y = 16;
    return size;
}

bool readFile(const wxString& path, std::vector<char>& data, wxString& reason)
{
    if (!wxFileExists(path))
    {
        reason = "is missing";
        return false;
    }
    wxLogNull quiet; // the failure is reported once, by the caller
    wxFFile file(path, "rb");
    const wxFileOffset length = file.IsOpened() ? file.Length() : wxInvalidOffset;
    // Tested before the length check below, since wxInvalidOffset is negative and would be
    // reported as an empty file.
    if (length == wxInvalidOffset)
    {
        reason = "cannot be read";
        return false;
    }
    if (length <= 0 || length > maxIconBytes)
    {
        reason = length <= 0 ? "is empty" : "is too large";
        return false;
    }
    data.resize(static_cast<size_t>(length));
    if (file.Read(data.data(), data.size()) != data.size())
    {
        reason = "cannot be read";
        return false;
    }
    return true;
}

bool drawsSomething(const wxBitmapBundle& bundle, wxSize size)
{
    // An SVG can parse well and still render nothing, so the picture is judged by its pixels at
    // the requested size.
    const wxBitmap bitmap = bundle.GetBitmap(size);
    if (!bitmap.IsOk())
        return false;
    const wxImage image = bitmap.ConvertToImage();
    if (!image.IsOk())
        return false;
    // Without an alpha channel every pixel is opaque.
    if (!image.HasAlpha())
        return true;
    const unsigned char* alpha = image.GetAlpha();
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count; ++i)
        if (alpha[i] != 0)
            return true;
    return false;
}

} // namespace

wxString iconFilePath(const wxString& pngPath)
{
    // The ending is matched in any case: "a/Open.PNG" gives "a/Open.svg", and any other path is
    // returned as it is.
    if (pngPath.length() >= 4 && pngPath.Right(4).Lower() == ".png")
        return pngPath.Left(pngPath.length() - 4) + ".svg";
    return pngPath;
}

wxBitmapBundle iconPlaceholder(wxSize size)
{
    size = usableSize(size);
    wxBitmap bitmap(size);
    {
        // The inner block ends the DC's life, which releases the bitmap before the bundle is made
        // from it.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetPen(wxPen(wxColour(200, 0, 0), 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.DrawLine(0, 0, size.x - 1, size.y - 1);
        dc.DrawLine(0, size.y - 1, size.x - 1, 0);
    }
    return wxBitmapBundle::FromBitmap(bitmap);
}

wxBitmapBundle loadIconBundle(const wxString& pngPath, wxSize size, bool* loaded)
{
    size = usableSize(size);
    const wxString path = iconFilePath(pngPath);
    std::vector<char> data;
    wxString reason;
    if (readFile(path, data, reason))
    {
        const wxBitmapBundle bundle = wxBitmapBundle::FromSVG(
            reinterpret_cast<const wxByte*>(data.data()), data.size(), size);
        if (bundle.IsOk() && drawsSomething(bundle, size))
        {
            if (loaded)
                *loaded = true;
            return bundle;
        }
        reason = "is not a readable picture";
    }
    // Both kinds of failure arrive here with `reason` filled in.
    reportOnce(path, reason);
    if (loaded)
        *loaded = false;
    return iconPlaceholder(size);
}

std::function<void(const wxString&)> setIconLogSink(std::function<void(const wxString&)> sink)
{
    // The former sink is returned so that a caller can put it back later.
    std::function<void(const wxString&)> previous = std::move(logSink());
    logSink() = std::move(sink);
    return previous;
}

wxCursor loadCursor(const wxString& name, int hotX, int hotY)
{
    bool loaded = false;
    const wxBitmapBundle bundle =
        loadIconBundle("Cursors/" + name + ".png", wxSize(32, 32), &loaded);
    // The placeholder would make a misleading pointer, so callers get a cursor whose IsOk is
    // false.
    if (!loaded)
        return wxCursor();
    wxImage image = bundle.GetBitmap(wxSize(32, 32)).ConvertToImage();
    if (!image.IsOk())
        return wxCursor();
    // wxCursor reads the hot spot from the image when it is built, so both options are set first.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, hotY);
    return wxCursor(image);
}

} // namespace ZavokInteractiveWidgets
