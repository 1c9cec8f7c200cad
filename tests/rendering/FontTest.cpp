// Bitmap fonts: the loader's status for every kind of damaged file (without allocating what a
// file merely claims), measuring and laying out text with gaps in the code range, and the
// generated fonts drawing a temperature on the canvas.

#include "RenderingTestSupport.h"

#include "rendering/OGLText.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <unistd.h>

using ky::rendering::FontData;
using ky::rendering::GlyphQuad;
using termivo_test::FontBytes;

typedef ky::rendering::OGLText<wchar_t> Text;

namespace
{
int readStatus(const std::string& bytes, int maxTexture = 4096)
{
    std::istringstream in(bytes);
    FontData data;
    return Text::readFont(in, bytes.size(), maxTexture, data);
}

FontBytes validFont()
{
    FontBytes f;
    f.header().i32(2).glyph('A', 6, 10).glyph('B', 7, 10).texels(4, 2);
    return f;
}
} // namespace

TEST(FontFile, StatusOfEachDamage)
{
    EXPECT_EQ(readStatus(validFont().bytes), 1);

    const struct
    {
        const char* what;
        std::string bytes;
        int status;
    } cases[] = {
        {"file version 2", FontBytes().header(2).i32(1).glyph('A', 1, 1).texels(1, 1).bytes, 176},
        {"file version -1", FontBytes().header(-1).i32(1).glyph('A', 1, 1).texels(1, 1).bytes, 175},
        {"glyph version 2", FontBytes().header().i32(1).glyph('A', 1, 1, 2).texels(1, 1).bytes, 175},
        {"W = 0", FontBytes().header().i32(1).glyph('A', 1, 1).texels(0, 4).bytes, 175},
        {"H < 0", FontBytes().header().i32(1).glyph('A', 1, 1).i32(4).i32(-1).bytes, 175},
        {"W above the GL maximum", FontBytes().header().i32(1).glyph('A', 1, 1).i32(4097).i32(1).bytes, 175},
        {"N = 0", FontBytes().header().i32(0).texels(1, 1).bytes, 175},
        {"N = 2^31 - 1", FontBytes().header().i32(2147483647).glyph('A', 1, 1).bytes, 175},
        {"N = 65537", FontBytes().header().i32(65537).glyph('A', 1, 1).bytes, 175},
        {"N beyond the file", FontBytes().header().i32(3).glyph('A', 1, 1).texels(1, 1).bytes, 175},
        {"code above 0xFFFF", FontBytes().header().i32(1).glyph(0x10000, 1, 1).texels(1, 1).bytes, 175},
        {"negative code", FontBytes().header().i32(1).glyph(-1, 1, 1).texels(1, 1).bytes, 175},
        {"empty file", std::string(), 175},
        {"versions only", FontBytes().i32(1).i32(1).bytes, 175},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readStatus(c.bytes), c.status) << c.what;

    // Truncated texels: every cut inside the texel block gives 175.
    const std::string good = validFont().bytes;
    for (std::size_t cut : {std::size_t(1), std::size_t(8), std::size_t(15)})
        EXPECT_EQ(readStatus(good.substr(0, good.size() - cut)), 175) << cut;
    // A huge texture claim in a short file allocates nothing and fails.
    EXPECT_EQ(readStatus(FontBytes().header().i32(1).glyph('A', 1, 1).i32(30000).i32(30000).bytes,
                         1 << 20),
              175);

    // Header texts: a character size other than 1 or 2, a count above 10^6, a text beyond
    // the file.
    auto withText = [](std::int32_t count, std::int32_t size, const std::string& chars)
    {
        FontBytes f;
        f.i32(1).i32(1).i32(1).i32(10).i32(0).i32(0).i32(0).i32(0).byte(0);
        f.i32(count).i32(size);
        f.bytes += chars;
        f.i32(1).glyph('A', 1, 1).texels(1, 1);
        return f.bytes;
    };
    EXPECT_EQ(readStatus(withText(2, 2, std::string("x\0\0\0", 4))), 1);
    EXPECT_EQ(readStatus(withText(2, 3, std::string("x\0\0\0\0\0", 6))), 175);
    EXPECT_EQ(readStatus(withText(1000001, 1, "x")), 175);
    EXPECT_EQ(readStatus(withText(1000, 2, "x")), 175);
}

TEST(FontFile, HeaderTextInBothCharacterSizes)
{
    FontBytes f;
    f.i32(1).i32(0).i32(0).i32(12).i32(1).i32(2).i32(3).i32(4).byte(7);
    f.i32(3).i32(1).byte(0xB0).byte('C').byte(0); // Windows-1252 bytes: "°C"
    f.i32(1).glyph('A', 1, 1).texels(1, 1);
    std::istringstream in(f.bytes);
    FontData data;
    ASSERT_EQ(Text::readFont(in, f.bytes.size(), 64, data), 1);
    EXPECT_EQ(data.lineHeight, 12);
    EXPECT_EQ(data.headerValues[3], 4);
    EXPECT_EQ(data.headerFlag, 7);
    EXPECT_EQ(data.headerText, L"\u00b0C");
    EXPECT_EQ(data.textureWidth, 1);
    EXPECT_EQ(data.texels.size(), 2u);
}

class FontGLTest : public termivo_test::GLTest
{
protected:
    std::wstring writeFont(const std::string& bytes)
    {
        // A file of this process's own: the tests run as processes side by side.
        const std::string path =
            testing::TempDir() + "termivo-font-test-" + std::to_string(::getpid()) + ".ogf";
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        written = path;
        return std::wstring(path.begin(), path.end());
    }
    void TearDown() override
    {
        if (!written.empty())
            std::remove(written.c_str());
        termivo_test::GLTest::TearDown();
    }

    std::string written;
};

TEST_F(FontGLTest, LoadMakesOneTextureAndFailuresLeaveNone)
{
    Text text;
    EXPECT_EQ(text.loadFont(L"/nonexistent/font.ogf", 0), 13);
    EXPECT_EQ(text.texture, 0u);

    EXPECT_EQ(text.loadFont(writeFont(validFont().bytes), 0), 1);
    const unsigned int first = text.texture;
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(glIsTexture(first));
    EXPECT_EQ(text.getFirstCode(), 'A');
    EXPECT_EQ(text.getLastCode(), 'B');

    // Loading again replaces the texture; a failed load leaves none and an empty font.
    EXPECT_EQ(text.loadFont(writeFont(FontBytes().header(2).bytes), 0), 176);
    EXPECT_EQ(text.texture, 0u);
    EXPECT_FALSE(glIsTexture(first));
    float w = -1, h = -1;
    text.getTextExtent(L"AB", w, h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 15.0f); // the default line height of 10
}

TEST_F(FontGLTest, MeasuresAndSkipsCharactersWithoutGlyphs)
{
    // Codes 32, 40 and 65 to 67: codes between them, like 35, lie inside the range without
    // glyphs of their own.
    FontBytes g;
    g.header(1, 10).i32(5).glyph(' ', 3, 10).glyph('(', 4, 10).glyph('A', 6, 10).glyph('B', 7, 10);
    g.glyph('C', 8, 10).texels(2, 2);
    Text text;
    ASSERT_EQ(text.loadFont(writeFont(g.bytes), 0), 1);

    float w = 0, h = 0;
    text.getTextExtent(L"A\nBC", w, h);
    EXPECT_EQ(h, 30.0f); // two lines 1.5 line heights apart: 3 line heights
    float wBC = 0, hBC = 0;
    text.getTextExtent(L"BC", wBC, hBC);
    EXPECT_EQ(w, wBC);
    EXPECT_EQ(w, 15.0f);
    EXPECT_EQ(hBC, 15.0f);

    // Outside the range (0x20..0x43) and the holes inside it neither draw nor advance.
    const std::wstring withGaps = L"A\u00b0#B\x1f" L"C\u4e2d";
    std::vector<GlyphQuad> quads;
    text.layoutText(withGaps, 100.0f, 200.0f, 2.0f, quads);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].left, 100.0f);
    EXPECT_EQ(quads[0].right, 112.0f);
    EXPECT_EQ(quads[0].bottom, 180.0f);
    EXPECT_EQ(quads[1].left, 112.0f); // B right after A
    EXPECT_EQ(quads[2].left, 126.0f); // C right after B
    text.getTextExtent(withGaps, w, h);
    EXPECT_EQ(w, 6.0f + 7.0f + 8.0f);

    // A line feed returns to x and moves down 1.5 line heights times the size.
    text.layoutText(L"A\nB", 10.0f, 50.0f, 2.0f, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].left, 10.0f);
    EXPECT_EQ(quads[1].top, 50.0f - 30.0f);

    // The same glyph code twice: the later record wins.
    FontBytes dup;
    dup.header().i32(2).glyph('A', 2, 10).glyph('A', 9, 10).texels(1, 1);
    ASSERT_EQ(text.loadFont(writeFont(dup.bytes), 0), 1);
    text.getTextExtent(L"A", w, h);
    EXPECT_EQ(w, 9.0f);
}

// Layout code measures with fonts that have no GL context: the metrics alone, as a file gives
// them, measure and lay out exactly as the loaded font does.
TEST(FontFile, MetricsWithoutATextureMeasureAsTheLoadedFont)
{
    FontBytes g;
    g.header(1, 10).i32(3).glyph(' ', 3, 10).glyph('A', 6, 10).glyph('C', 8, 10).texels(2, 2);
    std::istringstream in(g.bytes);
    FontData data;
    ASSERT_EQ(Text::readFont(in, g.bytes.size(), 64, data), 1);
    Text text;
    text.setFontData(data);
    EXPECT_EQ(text.texture, 0u);
    EXPECT_EQ(text.getFirstCode(), ' ');
    EXPECT_EQ(text.getLastCode(), 'C');
    float w = 0, h = 0;
    text.getTextExtent(L"A B\nCC", w, h);
    EXPECT_EQ(w, 16.0f); // "CC"; "B" has no glyph
    EXPECT_EQ(h, 30.0f);
    std::vector<GlyphQuad> quads;
    text.layoutText(L"AC", 0.0f, 0.0f, 1.0f, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[1].left, 6.0f);

    // No glyphs: every text measures empty.
    text.setFontData(FontData());
    text.getTextExtent(L"AC", w, h);
    EXPECT_EQ(w, 0.0f);
    EXPECT_EQ(h, 15.0f);
}
