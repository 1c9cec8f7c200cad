// View tags render through the canvas at f × the asked size, show the picture at the asked
// size, and leave the canvas and the views as they found them on every path.

#include "ReportTestSupport.h"

#include "core/UnitsManager.h"
#include "reports/StandardViewReportTag.h"
#include "reports/ViewReportTag.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>

namespace Termivo
{
namespace
{

using namespace reports_test;

// Runs report tags against a fake canvas and fake views that write to one shared call log, and
// against a real rich text control that receives the output. Because both fakes share the log, a
// test can check the order of calls across them, from saving the view state to restoring it. What
// lands in the report is checked separately through the picture's pixels and attributes, the text
// and the caret position.
class ViewTagTest : public testing::Test
{
protected:
    ViewTagTest() : canvas(log), views(boost::make_shared<FakeViews>(log))
    {
        views->names = {L"Saved"};
    }

    // Builds a fresh tag for each call; empty arguments leave every setting at its default. The 4
    // given here comes back in the log as "setViewMode 4 reset".
    void insertStandard(const ReportTagArguments& arguments)
    {
        StandardViewReportTag tag(L"", boost::make_shared<ky::UnitsManager>(), views,
                                  L"Temperatures view", L"Temperatures_view", 4, &canvas);
        tag.insertIntoReport(*report.ctrl, arguments);
    }

    // Gives null when the object at that position is not a picture, so callers assert the result
    // before using it.
    wxRichTextImage* imageAt(long position)
    {
        // Not wxDynamicCast: its static_cast before the class check is undefined for other
        // objects, which UBSan reports.
        return dynamic_cast<wxRichTextImage*>(
            report.ctrl->GetFocusObject()->GetLeafObjectAtPosition(position));
    }

    std::string lastRender() const
    {
        // Searches from the end for an entry that starts with "render ". The trailing space
        // matters: "renderScale 1" is logged after the picture and would otherwise be found first.
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->rfind("render ", 0) == 0)
                return *it;
        return "";
    }

    // Must stay declared before canvas and views: members are initialised in declaration order,
    // and both are constructed with it.
    CallLog log;
    FakeCanvas canvas;
    boost::shared_ptr<FakeViews> views;
    RichTextFrame report;
};

TEST_F(ViewTagTest, DefaultsRenderTwiceTheSizeWithFrameAndLegend)
{
    insertStandard({});
    // The picture is 500 x 350 by default, rendered at f = 2 as 1000 x 700. The last four entries
    // undo the changes, ending with the old viewport.
    const CallLog expected = {
        "pushView",        "setPlainBackground", "setDynamicStep 0",         "setViewMode 4 reset",
        "resetCamera 00",  "viewport 1000x700",  "zoomToExtent 1 1.05",      "renderScale 2",
        "render 1000x700", "renderScale 1",      "restoreRenderingSettings", "popView 10",
        "viewport 800x600"};
    EXPECT_EQ(log, expected);

    wxRichTextImage* image = imageAt(0);
    ASSERT_TRUE(image);
    wxImage pixels;
    ASSERT_TRUE(image->GetImageBlock().Load(pixels));
    EXPECT_EQ(pixels.GetWidth(), 1000);
    EXPECT_EQ(pixels.GetHeight(), 700);
    // The frame is border × f = 2 pixels of (50, 50, 50); the inside is the rendered white.
    for (int x : {0, 1, 998, 999})
        EXPECT_EQ(pixels.GetRed(x, 350), 50) << x;
    EXPECT_EQ(pixels.GetGreen(500, 1), 50);
    EXPECT_EQ(pixels.GetBlue(500, 698), 50);
    EXPECT_EQ(pixels.GetRed(2, 350), 255);
    EXPECT_EQ(pixels.GetRed(500, 2), 255);
    // Shown at the asked size.
    const wxTextBoxAttr& box = image->GetAttributes().GetTextBoxAttr();
    EXPECT_EQ(box.GetWidth().GetValue(), 500);
    EXPECT_EQ(box.GetWidth().GetUnits(), wxTEXT_ATTR_UNITS_PIXELS);
    EXPECT_EQ(box.GetHeight().GetValue(), 350);

    // Legend: two line breaks, lower text, bitmap, upper text; caret behind it all.
    const std::wstring text = report.text();
    EXPECT_NE(text.find(L"0.00 °C"), std::wstring::npos);
    EXPECT_NE(text.find(L"20.00 °C"), std::wstring::npos);
    // One position for the picture, two for the line breaks, 7 for "0.00 °C", three for the bitmap
    // and its neighbours, 8 for "20.00 °C": 21 in all.
    const long expectedEnd = 1 + 2 + 7 + 1 + 1 + 1 + 8;
    EXPECT_EQ(report.ctrl->GetInsertionPoint(), expectedEnd);
    EXPECT_EQ(report.ctrl->GetLastPosition(), expectedEnd);
}

TEST_F(ViewTagTest, ArgumentsAreClamped)
{
    // Width 10 is raised to 64 and super_sampling 9 lowered to 4, so 64 x 4 = 256 and 350 x 4 =
    // 1400.
    insertStandard({{L"width", L"10"},
                    {L"super_sampling", L"9"},
                    {L"gradient", L"no"},
                    {L"border", L"0"},
                    {L"sim", L"3"}});
    EXPECT_EQ(lastRender(), "render 256x1400");
    EXPECT_NE(std::find(log.begin(), log.end(), "setDynamicStep 3"), log.end());
    EXPECT_EQ(report.text().find(L"°C"), std::wstring::npos);
    wxRichTextImage* image = imageAt(0);
    ASSERT_TRUE(image);
    wxImage pixels;
    ASSERT_TRUE(image->GetImageBlock().Load(pixels));
    // With border 0 even the corner pixel is the rendered white.
    EXPECT_EQ(pixels.GetRed(0, 0), 255);
    EXPECT_EQ(report.ctrl->GetInsertionPoint(), 1);
}

TEST_F(ViewTagTest, RenderedSizeFitsTheLargestImage)
{
    canvas.maxSize = 1024;
    insertStandard({{L"width", L"2000"}});
    // The width is cut to the canvas limit of 1024 and f drops to 1; the height stays 350 instead
    // of shrinking in proportion.
    EXPECT_EQ(lastRender(), "render 1024x350");
    wxRichTextImage* image = imageAt(0);
    ASSERT_TRUE(image);
    // f = 1: no display scaling needed.
    EXPECT_FALSE(image->GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
}

TEST_F(ViewTagTest, NonNumbersAreIgnored)
{
    // Text that is no number, or empty, gives the same result as leaving the argument out: 500 x
    // 350 at f = 2, step 0.
    insertStandard({{L"width", L"abc"}, {L"sim", L""}, {L"super_sampling", L"x"}});
    EXPECT_EQ(lastRender(), "render 1000x700");
    EXPECT_NE(std::find(log.begin(), log.end(), "setDynamicStep 0"), log.end());
}

TEST_F(ViewTagTest, FailedRenderRestoresAndWritesADash)
{
    canvas.failRender = true;
    report.ctrl->WriteText("<Temperatures_view>");
    // Selects all 19 characters of the placeholder, which the output must replace.
    report.ctrl->SetSelection(0, 19);
    insertStandard({});
    // Only the end of the log matters here: all four restoring calls must still follow a failed
    // render, in the usual order.
    const CallLog tail(log.end() - 4, log.end());
    const CallLog expected = {"renderScale 1", "restoreRenderingSettings", "popView 10",
                              "viewport 800x600"};
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(report.text(), L"-");
    EXPECT_EQ(report.ctrl->GetInsertionPoint(), 1);
}

TEST_F(ViewTagTest, SavedViewAppliesItsViewAndZoomsOnlyWhenAsked)
{
    ViewReportTag saved(L"", boost::make_shared<ky::UnitsManager>(), views, 0, &canvas);
    EXPECT_EQ(saved.path, L"Saved");
    report.ctrl->WriteText("x<Saved>y");
    // Positions 1 to 8 cover "<Saved>" and leave the x and y around it, so afterwards x, picture
    // and y make three positions with the caret at 2, behind the picture.
    report.ctrl->SetSelection(1, 8);
    saved.insertIntoReport(*report.ctrl, {{L"gradient", L"no"}});
    // Unlike the standard tag, no step, view mode, camera reset or zoom is logged: the saved view
    // sets the scene by itself.
    const CallLog expected = {
        "pushView",      "setPlainBackground", "applyViewAt 0 11", "viewport 1000x700",
        "renderScale 2", "render 1000x700",    "renderScale 1",    "restoreRenderingSettings",
        "popView 10",    "viewport 800x600"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(report.ctrl->GetLastPosition(), 3);
    EXPECT_EQ(report.ctrl->GetInsertionPoint(), 2);
    EXPECT_TRUE(imageAt(1));

    log.clear();
    saved.insertIntoReport(*report.ctrl, {{L"zoom_ex", L"yes"}, {L"gradient", L"no"}});
    EXPECT_NE(std::find(log.begin(), log.end(), "zoomToExtent 1 1.05"), log.end());
}

TEST_F(ViewTagTest, WithoutCanvasADash)
{
    StandardViewReportTag tag(L"", boost::make_shared<ky::UnitsManager>(), views, L"Flow view",
                              L"Flow_view", 6, nullptr);
    tag.insertIntoReport(*report.ctrl, {});
    EXPECT_EQ(report.text(), L"-");
    // An empty log shows that the views were not touched either, so there is nothing to restore.
    EXPECT_TRUE(log.empty());
}

} // namespace
} // namespace Termivo
