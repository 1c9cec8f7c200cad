#pragma once
// The boundary library window that the boundary panel opens: a tree-library frame titled
// "Boundary library" over LibraryBoundary with the roots "Default boundaries" (read-only,
// never written) and "User boundaries" (written back when the window is destroyed), floating
// as a tool window to the right of the panel. Its import offers CSV boundary lists; it has no
// CSV export.

#include "widgets/LibraryBoundary.h"

#include <boost/function.hpp>

#include <string>
#include <vector>

class wxFrame;
class wxWindow;

namespace ZavokInteractiveWidgets
{

template <class Frame, class T> class ZavokTreeLibraryWidget;
typedef ZavokTreeLibraryWidget<wxFrame, LibraryBoundary> BoundaryLibraryWidget;

/// What the boundary panel installs (each may be empty).
struct BoundaryLibraryCallbacks
{
    /// The selected item's boundary replaces the one edited in the panel.
    boost::function<void(const LibraryBoundary&)> sendToScene;
    /// Fills the panel's boundary for "Add item" and "Update item"; false: none.
    boost::function<bool(LibraryBoundary&)> getItemValue;
    /// Every boundary of the project, in list order, for "Add every item".
    boost::function<void(std::vector<LibraryBoundary>&)> getEveryItem;
    /// The window is being closed.
    boost::function<void()> closed;
};

/// Creates (does not show) the window, parented to `panel`, with the roots read from
/// "boundaries.bin" of the two folders (the language sub-folders of the shared and the user
/// data folders); a root of `carried` (the files of the window it replaces) with the same file
/// is taken as it is in memory instead. It is put beside the panel when the panel is on screen
/// (see placeBoundaryLibraryWindow).
BoundaryLibraryWidget* createBoundaryLibraryWindow(wxWindow* panel,
                                                   const BoundaryLibraryCallbacks& callbacks,
                                                   const std::wstring& defaultFolder,
                                                   const std::wstring& userFolder,
                                                   const BoundaryLibraryFiles* carried = nullptr);

/// Moves `window` to the right of `panel`, top edges level. False, nothing moved, while the
/// panel is not on screen (it has no screen position yet).
bool placeBoundaryLibraryWindow(wxWindow* panel, wxWindow* window);

} // namespace ZavokInteractiveWidgets
