#pragma once
// Top-level windows under a window manager. GTK takes the size of the manager's frame round a
// new window from the last window of its kind it saw framed, and openbox reports the frame of a
// window it stops managing as empty. A window built then waits with its first show for its
// frame's size, is laid out at a pixel or two meanwhile (its tool bars and buttons protest),
// and at last gives its content's room to the frame.

class wxTopLevelWindow;

namespace ZavokInteractiveWidgets
{

/// Before the first show: the window keeps the client size it has now, and GTK shows it at
/// once; the frame comes round it.
void keepClientSize(wxTopLevelWindow& window);

/// Centres the window on its parent's frame, whole on the screen.
void centreOnParent(wxTopLevelWindow& window);

/// Centres the window on its parent now, and again whenever its size changes while it is
/// shown: the frame's size, and so the window's whole size, is known once it is framed.
void centreWhenFramed(wxTopLevelWindow& window);

} // namespace ZavokInteractiveWidgets
