#include "widgets/ToolBarTools.h"

#include <wx/bmpbndl.h>
#include <wx/image.h>
#include <wx/toolbar.h>

namespace ZavokInteractiveWidgets
{

void rescaleToolBarBitmaps(wxToolBar* toolBar, int width, int height)
{
    if (!toolBar || width <= 0 || height <= 0)
        return;
    const wxSize size(width, height);
    for (size_t pos = 0; pos < toolBar->GetToolsCount(); ++pos)
    {
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(static_cast<int>(pos));
        if (!tool || tool->IsControl() || tool->IsSeparator())
            continue;
        const wxBitmapBundle bundle = tool->GetNormalBitmapBundle();
        if (!bundle.IsOk())
            continue;
        wxBitmap bitmap = bundle.GetBitmap(size);
        if (!bitmap.IsOk())
            continue;
        if (bitmap.GetSize() != size)
            bitmap = wxBitmap(bitmap.ConvertToImage().Rescale(width, height, wxIMAGE_QUALITY_HIGH));
        toolBar->SetToolNormalBitmap(tool->GetId(), bitmap);
    }
}

void replaceSeparatorTools(wxToolBar* toolBar, const std::set<int>& ids)
{
    if (!toolBar)
        return;
    for (size_t pos = 0; pos < toolBar->GetToolsCount(); ++pos)
    {
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(static_cast<int>(pos));
        if (!tool || tool->IsSeparator() || ids.count(tool->GetId()) == 0)
            continue;
        toolBar->DeleteToolByPos(pos);
        toolBar->InsertSeparator(pos);
    }
    toolBar->Realize();
}

} // namespace ZavokInteractiveWidgets
