#pragma once
// Helpers of the layout tests: the icons' folder as working directory (the program folder in
// the real program), a counter of GTK / GLib warnings, events sent to controls, and a
// screenshot of a shown window with the checks of what it shows.

#include "support/PictureChecks.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>

extern "C"
{
    // GLib's log API (only its run-time library is installed, not its headers).
    typedef void (*termivo_GLogFunc)(const char* domain, int level, const char* message,
                                     void* data);
    termivo_GLogFunc g_log_set_default_handler(termivo_GLogFunc handler, void* data);
    void g_log(const char* domain, int level, const char* format, ...);
}

namespace widgets_test
{

/// Makes `folder` the working directory for the scope.
class ScopedWorkingDirectory
{
public:
    explicit ScopedWorkingDirectory(const wxString& folder) : previous(wxGetCwd())
    {
        EXPECT_TRUE(wxSetWorkingDirectory(folder)) << folder.utf8_str().data();
    }
    ~ScopedWorkingDirectory() { wxSetWorkingDirectory(previous); }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    wxString previous;
};

/// The folder that holds "Icons/".
inline wxString dataFolder()
{
    return TERMIVO_TEST_DATA_DIR;
}

/// Counts the warnings and criticals GTK and GLib log while it lives (their default handler
/// only prints them, so a test would not notice).
class GtkWarningCounter
{
public:
    GtkWarningCounter() { previous = g_log_set_default_handler(&GtkWarningCounter::handle, this); }
    ~GtkWarningCounter() { g_log_set_default_handler(previous, nullptr); }
    GtkWarningCounter(const GtkWarningCounter&) = delete;
    GtkWarningCounter& operator=(const GtkWarningCounter&) = delete;
    int count() const { return warnings; }

private:
    static void handle(const char* domain, int level, const char* message, void* data)
    {
        // G_LOG_LEVEL_ERROR 1 << 2, CRITICAL 1 << 3, WARNING 1 << 4.
        if (level & ((1 << 2) | (1 << 3) | (1 << 4)))
        {
            ++static_cast<GtkWarningCounter*>(data)->warnings;
            ADD_FAILURE() << (domain ? domain : "") << ": " << (message ? message : "");
        }
    }
    termivo_GLogFunc previous = nullptr;
    int warnings = 0;
};

/// Sends a command event of `type` from `control` as the toolkit would: to the control's own
/// handlers first, then (when skipped) up to its parents.
inline void sendCommand(wxWindow* control, wxEventType type)
{
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

inline void sendKillFocus(wxWindow* control)
{
    wxFocusEvent event(wxEVT_KILL_FOCUS, control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

/// Shows the top-level `window`, lets the toolkit draw it and writes its client area as a PNG
/// (and into `picture` when given, for checks of what it shows). A window taller than the
/// screen is moved up band by band, since only what is on the screen can be read back.
inline bool saveScreenshot(wxWindow* window, const wxString& file, wxImage* picture = nullptr)
{
    auto settle = [window]
    {
        window->Refresh();
        window->Update();
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
    };
    window->Move(0, 0);
    window->Show();
    window->Raise();
    settle();
    const wxSize size = window->GetClientSize();
    const wxPoint clientOrigin = window->ClientToScreen(wxPoint(0, 0));
    const int screenHeight = wxGetDisplaySize().y;
    const int band = std::max(1, screenHeight - clientOrigin.y - 1);
    wxBitmap bitmap(size);
    for (int top = 0; top < size.y; top += band)
    {
        if (top > 0)
        {
            window->Move(0, -top);
            settle();
        }
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, top, size.x, std::min(band, size.y - top), &screen, 0, top);
    }
    window->Move(0, 0);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxImage image = bitmap.ConvertToImage();
    if (picture)
        *picture = image;
    return image.SaveFile(wxString::FromUTF8(termivo_test::testOutputPath(file.utf8_string())),
                          wxBITMAP_TYPE_PNG);
}

} // namespace widgets_test
