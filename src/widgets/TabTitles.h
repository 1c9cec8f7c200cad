#pragma once
// Tab titles that may be long (a kept run's title names its settings and a boundary): a
// title wider than a limit shows shortened in its middle, so that the notebook, and the panel
// around it, keep their width; the whole title is the tab's tool tip.

#include <wx/notebook.h>
#include <wx/string.h>

#include <cstddef>

namespace ZavokInteractiveWidgets
{

/// Titles page `page` of `notebook` with `title`, shortened with an ellipsis in its middle
/// when wider than `widest` pixels of the notebook's font. Pointing at a shortened tab shows
/// the whole title.
void setTabTitle(wxNotebook* notebook, std::size_t page, const wxString& title, int widest);

/// The whole title of page `page`: what setTabTitle was given, else the tab's text.
wxString wholeTabTitle(const wxNotebook* notebook, std::size_t page);

} // namespace ZavokInteractiveWidgets
