#include "widgets/FocusKeepingNotebook.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace ZavokInteractiveWidgets
{

int FocusKeepingNotebook::DoSetSelection(size_t page, int flags)
{
    const wxWeakRef<wxWindow> before = wxWindow::FindFocus();
    const int previous = wxNotebook::DoSetSelection(page, flags);
    // A window not yet shown chooses its focus when it comes on the screen.
    wxWindow* top = wxGetTopLevelParent(this);
    wxWindow* now = wxWindow::FindFocus();
    if (IsShownOnScreen() || !top || !top->IsShown() || !now || now == before || !IsDescendant(now))
        return previous;
    if (before && before->IsShownOnScreen() && wxGetTopLevelParent(before) == top)
    {
        before->SetFocus();
        return previous;
    }
    // The focus was nowhere to be seen already: the nearest window on the screen takes it.
    for (wxWindow* window = GetParent(); window && window != top; window = window->GetParent())
        if (window->IsShownOnScreen() && window->AcceptsFocus())
        {
            window->SetFocus();
            break;
        }
    return previous;
}

} // namespace ZavokInteractiveWidgets
