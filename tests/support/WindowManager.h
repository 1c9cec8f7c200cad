#pragma once
// The window manager the journeys run under (openbox, as users have one) and what the X server
// tells of the windows it manages. Xlib stays inside the .cpp: its macros clash with the
// toolkit's names.

#include <vector>

namespace termivo_journey
{

class WindowManager
{
public:
    WindowManager() = default;
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager();

    /// Starts openbox on the display of $DISPLAY and waits until it answers a request of a
    /// client; false when it does not start or does not answer.
    bool start();
    void stop();
    bool running() const { return pid > 0; }

private:
    int pid = 0;
};

/// The top-level X windows the window manager manages, from the bottom of its stack to the top
/// (its _NET_CLIENT_LIST_STACKING).
std::vector<unsigned long> stackingOrder();

/// The X window the window manager has given the focus (its _NET_ACTIVE_WINDOW), 0 for none.
unsigned long activeWindow();

/// Whether the X window is on the screen: the window manager has placed and mapped it. A toolkit
/// window counts as mapped as soon as it asks for it; under a window manager that is earlier.
bool viewable(unsigned long window);

} // namespace termivo_journey
