#pragma once
// The pictures of the tree libraries: the item images of the tree and the panel's buttons.

#include <wx/bmpbndl.h>
#include <wx/vector.h>

namespace ZavokInteractiveWidgets
{

/// The tree's 16 x 16 images: 0 folder, 1 item.
wxVector<wxBitmapBundle> treeLibraryItemImages();

} // namespace ZavokInteractiveWidgets
