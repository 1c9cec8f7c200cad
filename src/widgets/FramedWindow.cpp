#include "widgets/FramedWindow.h"

#include <wx/toplevel.h>

namespace ZavokInteractiveWidgets
{

void keepClientSize(wxTopLevelWindow& window)
{
    window.SetClientSize(window.GetClientSize());
}

void centreWhenFramed(wxTopLevelWindow& window)
{
    window.Centre(wxBOTH);
    window.Bind(wxEVT_SIZE,
                [&window](wxSizeEvent& event)
                {
                    event.Skip();
                    if (window.IsShown())
                        window.Centre(wxBOTH);
                });
}

} // namespace ZavokInteractiveWidgets
