// The section-results tag drawn in a view label: its pictures become textures that are made
// again only when the record or the picture size changes, or after the GL resources were
// released. Pixels are read back from the canvas's back buffer.

#include "LabelCanvasFixture.h"

#include "support/SectionResultRecords.h"

#include "rendering/OGLText.h"
#include "reports/SectionElementResultsReportTag.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

namespace section_tag_label_gl_test
{

using namespace section_records;

Termivo::LabelFont fontOfHeight(int lineHeight)
{
    auto font = boost::make_shared<ky::rendering::OGLText<wchar_t>>();
    ky::rendering::FontData data;
    data.lineHeight = lineHeight;
    font->setFontData(data);
    return font;
}

class SectionTagLabelGL : public reports_test::LabelCanvasFixture
{
protected:
    /// Draws the tag at (10, 10) on black and returns the pixel at (x, y) in GL rows.
    std::array<unsigned char, 3> drawAndRead(Termivo::SectionElementResultsReportTag& tag,
                                             const Termivo::ReportTagArguments& arguments,
                                             const Termivo::LabelFont& font, int x, int y)
    {
        const wxSize size = canvas->GetClientSize();
        glViewport(0, 0, size.x, size.y);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, size.x, 0, size.y, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        tag.drawInLabel(arguments, 0.0, 10, 10, font, 1.0);
        glFinish();
        std::array<unsigned char, 3> pixel{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

};

TEST_F(SectionTagLabelGL, TexturesAreCachedByRecordAndSize)
{
    ASSERT_TRUE(ready);
    auto wall = monthlyWall({L"S", L"A", L"B", L"S"}, std::vector<double>(12, 0));
    wall->print_size = {301, 203}; // odd widths: rows are not 4-byte aligned
    Termivo::SectionElementResultsReportTag tag(
        L"", nullptr, boost::any(wall),
        parameter_map_t{{"__tag__", std::wstring(L"s")}, {"name", std::wstring(L"S")}});
    EXPECT_TRUE(tag.isDrawableInLabel());

    // The frame (50, 50, 50) at the picture's lower-left corner, white just inside.
    const auto corner = drawAndRead(tag, {}, fontOfHeight(12), 10, 10);
    EXPECT_EQ(corner[0], 50);
    const auto inside = drawAndRead(tag, {}, fontOfHeight(12), 12, 12);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[2], 255);
    ASSERT_EQ(tag.getTextures().size(), 1u);
    const std::vector<unsigned> first = tag.getTextures();
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4); // restored after the upload

    // Another label font size: same key, same textures.
    drawAndRead(tag, {}, fontOfHeight(20), 10, 10);
    EXPECT_EQ(tag.getTextures(), first);
    EXPECT_TRUE(glIsTexture(first[0]));

    // Another size: made again.
    drawAndRead(tag, {{L"width", L"200"}}, fontOfHeight(20), 10, 10);
    ASSERT_EQ(tag.getTextures().size(), 1u);
    const std::vector<unsigned> resized = tag.getTextures();

    // Released: the list empties and the next drawing makes them again.
    tag.releaseGLResources();
    EXPECT_TRUE(tag.getTextures().empty());
    EXPECT_FALSE(glIsTexture(resized[0]));
    const auto again = drawAndRead(tag, {{L"width", L"200"}}, fontOfHeight(20), 10, 10);
    EXPECT_EQ(again[0], 50);
    EXPECT_EQ(tag.getTextures().size(), 1u);

    // Every month: twelve textures stacked upwards.
    wall->print_month = -1;
    auto every = boost::make_shared<SectionElementResultsInputGlaser13788>(*wall);
    Termivo::SectionElementResultsReportTag all(L"", nullptr, boost::any(every),
                                                parameter_map_t());
    const auto top = drawAndRead(all, {{L"height", L"32"}}, fontOfHeight(12), 10, 10 + 11 * 32);
    EXPECT_EQ(top[0], 50);
    EXPECT_EQ(all.getTextures().size(), 12u);
    all.releaseGLResources();
    tag.releaseGLResources();
}

} // namespace section_tag_label_gl_test
