#include "widgets/TreeLibraryIcons.h"

#include "widgets/IconLoader.h"

namespace ZavokInteractiveWidgets
{

wxVector<wxBitmapBundle> treeLibraryItemImages()
{
    wxVector<wxBitmapBundle> images;
    images.push_back(loadIconBundle("Icons/zavokTreeLibrarySubtree.png", wxSize(16, 16)));
    images.push_back(loadIconBundle("Icons/zavokTreeLibraryItem.png", wxSize(16, 16)));
    return images;
}

} // namespace ZavokInteractiveWidgets
