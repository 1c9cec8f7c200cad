// Tool-bar helpers: placeholder tools become separators in place, pictures get one size.

#include "widgets/ToolBarTools.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <gtest/gtest.h>

namespace toolbar_tools_test
{
namespace
{

// Both sides get the same length and the fill is one solid colour, so a picture's size is the only
// thing the rescaling below can change.
wxBitmap square(int size)
{
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), 40, 90, 160);
    return wxBitmap(image);
}

TEST(ToolBarTools, SeparatorsReplacePlaceholdersInPlaceAndPicturesAreRescaled)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tools");
    wxToolBar* bar = frame->CreateToolBar();
    // The 900s are the placeholders. They sit at both ends and between real tools, so first,
    // middle and last positions are all covered.
    const int ids[] = {900, 10, 11, 901, 12, 902};
    for (int id : ids)
        bar->AddTool(id, "t", square(32));
    bar->Realize();

    // 555 belongs to no tool on the bar; the count of 6 below shows that such an id adds and
    // removes nothing.
    ZavokInteractiveWidgets::replaceSeparatorTools(bar, {900, 901, 902, 555});
    ASSERT_EQ(bar->GetToolsCount(), 6u);
    const bool separator[] = {true, false, false, true, false, true};
    // The zeros only fill the separator positions; the loop compares a tool's id at positions 1, 2
    // and 4.
    const int kept[] = {0, 10, 11, 0, 12, 0};
    for (int pos = 0; pos < 6; ++pos)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(pos);
        EXPECT_EQ(tool->IsSeparator(), separator[pos]) << pos;
        if (!separator[pos])
        {
            EXPECT_EQ(tool->GetId(), kept[pos]);
        }
    }

    ZavokInteractiveWidgets::rescaleToolBarBitmaps(bar, 16, 16);
    for (int id : {10, 11, 12})
        EXPECT_EQ(bar->FindById(id)->GetNormalBitmapBundle().GetDefaultSize(), wxSize(16, 16))
            << id;
    ZavokInteractiveWidgets::rescaleToolBarBitmaps(nullptr, 16, 16);
    // A null bar and a zero width must both be accepted. Tool 10 is still 16 by 16 afterwards, so
    // the zero was not applied.
    ZavokInteractiveWidgets::rescaleToolBarBitmaps(bar, 0, 16);
    EXPECT_EQ(bar->FindById(10)->GetNormalBitmapBundle().GetDefaultSize(), wxSize(16, 16));
    // Destroy only queues a top-level window; the idle pass after it performs the actual deletion.
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace
} // namespace toolbar_tools_test
