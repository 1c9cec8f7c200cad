#include "widgets/BoundaryLibraryWindow.h"

#include "widgets/ZavokTreeLibraryWidget.h"

namespace ZavokInteractiveWidgets
{

BoundaryLibraryWidget* createBoundaryLibraryWindow(wxWindow* panel,
                                                   const BoundaryLibraryCallbacks& callbacks,
                                                   const std::wstring& defaultFolder,
                                                   const std::wstring& userFolder,
                                                   const BoundaryLibraryFiles* carried)
{
    wxPoint position = wxDefaultPosition;
    if (panel && panel->IsShownOnScreen())
    {
        const wxRect rect = panel->GetScreenRect();
        position = wxPoint(rect.GetRight() + 1, rect.GetTop());
    }
    typedef BoundaryLibraryFiles Files;
    auto* window = new BoundaryLibraryWidget(
        panel, wxID_ANY, _("Boundary library"), position, wxSize(300, 300),
        wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT, callbacks.closed,
        callbacks.sendToScene, callbacks.getItemValue, callbacks.getEveryItem,
        Files::text_load_hook_t(), Files::binary_load_hook_t(), Files::text_save_hook_t(),
        Files::binary_save_hook_t(), _("Boundaries"),
        boundaryLibraryRoots(defaultFolder, userFolder), carried);
    window->getPanel()->setCsvOptions(true, false);
    return window;
}

bool placeBoundaryLibraryWindow(wxWindow* panel, wxWindow* window)
{
    if (!panel || !window || !panel->IsShownOnScreen())
        return false;
    const wxRect rect = panel->GetScreenRect();
    window->Move(wxPoint(rect.GetRight() + 1, rect.GetTop()));
    return true;
}

} // namespace ZavokInteractiveWidgets
