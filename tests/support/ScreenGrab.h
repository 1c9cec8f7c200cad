#pragma once
// Screenshots of shown windows for the window tests. The toolkit's screen DC keeps the first
// picture it read and hands it out again to later grabs of the same process, so a test's
// screenshot could show another test's window; this reads the X server's pixels at the call
// through GDK. Only the run-time libraries of GDK are installed, so the few functions used are
// declared here (the test executable links libgdk-3, libgdk_pixbuf-2.0 and libgobject-2.0).

#include "support/TestOutput.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <cstring>
#include <string>

extern "C"
{
    struct _GdkWindow;
    struct _GdkPixbuf;
    _GdkWindow* gdk_get_default_root_window(void);
    _GdkPixbuf* gdk_pixbuf_get_from_window(_GdkWindow* window, int x, int y, int width,
                                           int height);
    unsigned char* gdk_pixbuf_get_pixels(const _GdkPixbuf* pixbuf);
    int gdk_pixbuf_get_rowstride(const _GdkPixbuf* pixbuf);
    int gdk_pixbuf_get_n_channels(const _GdkPixbuf* pixbuf);
    int gdk_pixbuf_get_width(const _GdkPixbuf* pixbuf);
    int gdk_pixbuf_get_height(const _GdkPixbuf* pixbuf);
    void g_object_unref(void* object);
}

namespace termivo_test
{

/// The pixels the X server shows now in `rect` (screen coordinates, cut to the screen); an
/// invalid image when nothing can be read.
inline wxImage grabScreen(const wxRect& rect)
{
    int displayWidth = 0, displayHeight = 0;
    wxDisplaySize(&displayWidth, &displayHeight);
    const wxRect cut = rect.Intersect(wxRect(0, 0, displayWidth, displayHeight));
    if (cut.IsEmpty())
        return wxImage();
    _GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), cut.x, cut.y,
                                                    cut.width, cut.height);
    if (!pixbuf)
        return wxImage();
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const unsigned char* source = gdk_pixbuf_get_pixels(pixbuf);
    wxImage image(width, height, false);
    unsigned char* target = image.GetData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(target + 3 * (y * width + x), source + y * stride + channels * x, 3);
    g_object_unref(pixbuf);
    return image;
}

/// Puts `window` on top at the screen's corner, lets it paint, and writes what the screen shows
/// of it to `path` (PNG) and into `picture` when given; whether the file was written.
inline bool saveWindowScreenshot(wxWindow* window, const std::string& path,
                                 wxImage* picture = nullptr)
{
    // Other windows of this process must not cover the one taken.
    for (wxWindow* other : wxTopLevelWindows)
        if (other != wxGetTopLevelParent(window) && other->IsShown())
            other->Hide();
    wxWindow* top = wxGetTopLevelParent(window);
    top->Move(0, 0);
    top->Show();
    top->Raise();
    top->Refresh();
    top->Update();
    for (int i = 0; i < 30; ++i)
        wxTheApp->Yield(true);
    const wxImage image = grabScreen(window->GetScreenRect());
    if (picture)
        *picture = image;
    if (!image.IsOk())
        return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return image.SaveFile(wxString::FromUTF8(testOutputPath(path)), wxBITMAP_TYPE_PNG);
}

} // namespace termivo_test
