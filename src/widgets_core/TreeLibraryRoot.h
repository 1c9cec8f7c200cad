#pragma once
// One root of a library window: a folder read from its own file when the tree is set up.

#include <string>

namespace ZavokInteractiveWidgets
{

struct TreeLibraryRoot
{
    std::wstring label;    ///< the root folder's name
    std::wstring path;     ///< the root's file
    bool readOnly = false; ///< the whole root is protected
};

} // namespace ZavokInteractiveWidgets
