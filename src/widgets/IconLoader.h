#pragma once
// The one loader of the program's icons and pictures. Windows name an icon by its
// "Icons/x.png" path; the program ships "Icons/x.svg" beside it (relative paths resolve
// against the working directory, which is the program folder).

#include <wx/bmpbndl.h>
#include <wx/cursor.h>
#include <wx/string.h>

#include <functional>

namespace ZavokInteractiveWidgets
{

/// The file actually read for `pngPath`: a ".png" ending (any case) becomes ".svg"; any other
/// name is kept as it is.
wxString iconFilePath(const wxString& pngPath);

/// Loads the icon named `pngPath` as a scalable bundle whose default size is `size`.
/// A missing, oversized or unreadable file (one that draws nothing) gives a visible
/// placeholder, a crossed box of `size`, sets `*loaded` to false and logs one line per
/// path; it never asserts or throws. On success `*loaded` is true.
wxBitmapBundle loadIconBundle(const wxString& pngPath, wxSize size, bool* loaded = nullptr);

/// The cursor "Cursors/<name>" (32 by 32, hot spot at (hotX, hotY)); the default cursor when
/// the picture cannot be loaded.
wxCursor loadCursor(const wxString& name, int hotX, int hotY);

/// The crossed box shown in place of an icon that could not be loaded.
wxBitmapBundle iconPlaceholder(wxSize size);

/// Where the failure lines go (standard error by default); returns the previous sink.
/// An empty function restores the default. GUI thread only, like the loader.
std::function<void(const wxString&)> setIconLogSink(std::function<void(const wxString&)> sink);

} // namespace ZavokInteractiveWidgets
