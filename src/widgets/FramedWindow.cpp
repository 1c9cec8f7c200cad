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
}
#endif

namespace ZavokInteractiveWidgets
{

namespace
{

/// A top-level window's rectangle on the screen with the window manager's frame. The toolkit
/// gives a maximised window's place without its title bar but its size with it.
wxRect framedRect(wxWindow& window)
{
    if (!window.IsTopLevel())
        return window.GetScreenRect();
#ifdef __WXGTK__
    if (_GdkWindow* gdk =
            window.GetHandle()
                ? gtk_widget_get_window(static_cast<_GtkWidget*>(
                      static_cast<void*>(window.GetHandle())))
                : nullptr)
    {
        FramedGdkRectangle rect{};
        gdk_window_get_frame_extents(gdk, &rect);
        if (rect.width > 0 && rect.height > 0)
            return wxRect(rect.x, rect.y, rect.width, rect.height);
    }
#endif
    return window.GetRect();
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
    // The window's own size is its frame's once framed, and the best guess until then.
    wxRect rect(window.GetPosition(), window.GetSize());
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
