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
        const wxBitmap drawn = bundle.GetBitmap(size);
        if (!drawn.IsOk())
            continue;
        // Through an image: a bitmap drawn from a larger bundle keeps that bundle's scale
        // and would still count as the larger size.
        wxImage image = drawn.ConvertToImage();
        if (image.GetSize() != size)
            image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
        toolBar->SetToolNormalBitmap(tool->GetId(), wxBitmap(image));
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
