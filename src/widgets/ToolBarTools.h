#pragma once
// Tool-bar helpers shared by the main window, the report window and the label tool.

#include <set>

class wxToolBar;

namespace ZavokInteractiveWidgets
{

/// Gives every tool with a valid picture a picture of `width` by `height` (a vector picture is
/// drawn again at that size, any other resampled with high quality). Controls are left alone.
void rescaleToolBarBitmaps(wxToolBar* toolBar, int width, int height);

/// Every tool whose id is in `ids` is deleted and a plain separator takes its place; the other
/// tools keep their order. The tool bar is realised again.
void replaceSeparatorTools(wxToolBar* toolBar, const std::set<int>& ids);

} // namespace ZavokInteractiveWidgets
