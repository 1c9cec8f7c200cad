#include "widgets/FramedWindow.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <algorithm>

#ifdef __WXGTK__
extern "C"
{
    // Only GTK's run-time libraries are installed, without their headers.
    struct _GdkWindow;
    struct _GtkWidget;
    struct FramedGdkRectangle
    {
        int x, y, width, height;
    };
    _GdkWindow* gtk_widget_get_window(_GtkWidget* widget);
    void gdk_window_get_frame_extents(_GdkWindow* window, FramedGdkRectangle* rect);
    void gtk_window_get_size(_GtkWidget* window, int* width, int* height);
}
#endif

namespace ZavokInteractiveWidgets
{

namespace
{

#ifdef __WXGTK__
_GtkWidget* gtkWindow(wxWindow& window)
{
    return static_cast<_GtkWidget*>(static_cast<void*>(window.GetHandle()));
}
#endif

/// A top-level window's rectangle on the screen with the window manager's frame. The toolkit
/// gives a maximised window's place without its title bar but its size with it.
wxRect framedRect(wxWindow& window)
{
    if (!window.IsTopLevel())
        return window.GetScreenRect();
#ifdef __WXGTK__
    if (_GdkWindow* gdk = window.GetHandle() ? gtk_widget_get_window(gtkWindow(window)) : nullptr)
    {
        FramedGdkRectangle rect{};
        gdk_window_get_frame_extents(gdk, &rect);
        if (rect.width > 0 && rect.height > 0)
            return wxRect(rect.x, rect.y, rect.width, rect.height);
    }
#endif
    return window.GetRect();
}

/// The size `window` has, or will have once framed: before that, the toolkit's guess of its
/// frame is the last window's, or none; the frame round its parent's window is a better one.
wxSize framedSize(wxTopLevelWindow& window, wxWindow& parent)
{
#ifdef __WXGTK__
    wxWindow* top = wxGetTopLevelParent(&parent);
    if (!window.GetHandle() || !top || !top->GetHandle())
        return window.GetSize();
    if (window.IsShownOnScreen())
        return framedRect(window).GetSize();
    int width = 0, height = 0, topWidth = 0, topHeight = 0;
    gtk_window_get_size(gtkWindow(window), &width, &height);
    gtk_window_get_size(gtkWindow(*top), &topWidth, &topHeight);
    const wxSize frame = framedRect(*top).GetSize() - wxSize(topWidth, topHeight);
    if (width <= 0 || height <= 0 || frame.x < 0 || frame.y < 0)
        return window.GetSize();
    return wxSize(width, height) + frame;
#else
    (void)parent;
    return window.GetSize();
#endif
}

} // namespace

void keepClientSize(wxTopLevelWindow& window)
{
    window.SetClientSize(window.GetClientSize());
}

void centreOnParent(wxTopLevelWindow& window)
{
    wxWindow* parent = window.GetParent();
    if (!parent || !parent->IsShownOnScreen())
    {
        window.Centre(wxBOTH);
        return;
    }
    const wxRect around = framedRect(*parent);
    const int index = wxDisplay::GetFromWindow(parent);
    const wxRect screen = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    wxRect rect(wxPoint(), framedSize(window, *parent));
    rect = rect.CentreIn(around.Intersects(screen) ? around : screen);
    // Whole on the screen where it fits, its title bar in view where it does not.
    rect.x = std::max(screen.x, std::min(rect.x, screen.GetRight() + 1 - rect.width));
    rect.y = std::max(screen.y, std::min(rect.y, screen.GetBottom() + 1 - rect.height));
    window.Move(rect.GetPosition());
}

void centreWhenFramed(wxTopLevelWindow& window)
{
    centreOnParent(window);
    window.Bind(wxEVT_SIZE,
                [&window](wxSizeEvent& event)
                {
                    event.Skip();
                    if (window.IsShown())
                        centreOnParent(window);
                });
}

} // namespace ZavokInteractiveWidgets
