#pragma once
// A notebook whose page changes leave the keyboard focus where the user can see it. The
// toolkit's notebook gives the focus to the page it selects even when the notebook itself is
// not on the screen (on a page of another notebook that is not shown): GTK then sends every key
// to a control that is not there, and the window's shortcuts stop working.

#include <wx/notebook.h>

namespace ZavokInteractiveWidgets
{

class FocusKeepingNotebook : public wxNotebook
{
public:
    using wxNotebook::wxNotebook;

protected:
    int DoSetSelection(size_t page, int flags = 0) override;
};

} // namespace ZavokInteractiveWidgets
