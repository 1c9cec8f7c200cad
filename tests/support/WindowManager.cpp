#include "support/WindowManager.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace termivo_journey
{

namespace
{

using clock_type = std::chrono::steady_clock;

/// A connection of its own to the X server of $DISPLAY, closed at the end of the scope.
struct Connection
{
    Connection() : display(XOpenDisplay(nullptr)) {}
    ~Connection()
    {
        if (display)
            XCloseDisplay(display);
    }
    Display* display;
};

/// The 32-bit items of a property of the root window.
std::vector<unsigned long> rootProperty(const char* name, Atom type)
{
    std::vector<unsigned long> items;
    Connection x;
    if (!x.display)
        return items;
    const Atom property = XInternAtom(x.display, name, False);
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, DefaultRootWindow(x.display), property, 0, 65536, False,
                           type, &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32)
    {
        // Xlib hands 32-bit items out as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

} // namespace

WindowManager::~WindowManager()
{
    stop();
}

bool WindowManager::start()
{
    stop();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char name[] = "openbox";
    char noSession[] = "--sm-disable";
    char* argv[] = {name, noSession, nullptr};
    pid_t child = 0;
    const int failed = posix_spawnp(&child, name, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    pid = child;

    // Ready once it answers a client: it takes the manager selection before it has read its
    // settings and theme, but asks for frame extents only in its event loop, after both. The
    // question goes again until it is answered, in case it came before the manager listened.
    Connection x;
    if (!x.display)
    {
        stop();
        return false;
    }
    Display* display = x.display;
    const Window root = DefaultRootWindow(display);
    const Atom selection = XInternAtom(display, "WM_S0", False);
    const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, probe, PropertyChangeMask);
    const auto end = clock_type::now() + std::chrono::seconds(10);
    auto lastAsked = clock_type::time_point();
    bool answered = false;
    while (!answered && clock_type::now() < end)
    {
        if (::waitpid(pid, nullptr, WNOHANG) != 0)
        {
            pid = 0; // it has ended
            break;
        }
        if (XGetSelectionOwner(display, selection) != None &&
            clock_type::now() - lastAsked > std::chrono::milliseconds(100))
        {
            XEvent ask{};
            ask.xclient.type = ClientMessage;
            ask.xclient.window = probe;
            ask.xclient.message_type = request;
            ask.xclient.format = 32;
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask,
                       &ask);
            XFlush(display);
            lastAsked = clock_type::now();
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (XPending(display) == 0)
            ::poll(&connection, 1, 5);
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == extents)
                answered = true;
        }
    }
    XDestroyWindow(display, probe);
    if (!answered)
        stop();
    return answered;
}

void WindowManager::stop()
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = 0;
}

std::vector<unsigned long> stackingOrder()
{
    return rootProperty("_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

unsigned long activeWindow()
{
    const std::vector<unsigned long> active = rootProperty("_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active.front();
}

bool viewable(unsigned long window)
{
    Connection x;
    if (!window || !x.display)
        return false;
    // A window destroyed meanwhile is an error of the request, which would end the process
    // under Xlib's own handler; here it means "not on the screen".
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XWindowAttributes attributes{};
    const bool known = XGetWindowAttributes(x.display, window, &attributes) != 0;
    XSync(x.display, False);
    XSetErrorHandler(previous);
    return known && attributes.map_state == IsViewable;
}

} // namespace termivo_journey
