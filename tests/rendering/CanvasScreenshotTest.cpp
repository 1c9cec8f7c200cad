// The generated fonts load in both languages with their line heights, and one picture of the
// canvas shows what the main view's frame is made of: grid dots, axes, the scale bar and a
// temperature in the first font (written as rendering-canvas.png beside the test programs).

#include "RenderingTestSupport.h"

#include "rendering/Camera2DGUIManager.h"
#include "rendering/OGLText.h"

#include <memory>

// Loads each generated font and checks its metrics, then draws one frame off screen and probes the
// picture by colour. In the second test renderToImage runs the scene callback, which draws with
// the camera first and in plain pixels afterwards. The callback leaves the grid scale and the
// scale bar's anchor in locals of the test, so the probes that need them must follow the
// rendering. Image rows count downwards while GL's y grows upwards, hence the repeated
// subtractions from the height. The tests delete the font textures themselves.
typedef ky::rendering::OGLText<wchar_t> Text;
using ky::math::vec2;
using ky::math::vec3;
using termivo_test::GLTest;

namespace
{
std::wstring fontPath(const char* language, int n)
{
    const std::string p = termivo_test::programDir() + "/Fonts/" + language + "/font" +
                          std::to_string(n) + ".ogf";
    return std::wstring(p.begin(), p.end());
}

// All three channels must pass 150, so white text counts but the frame's other colours do not: the
// axes have green near 77, the scale bar has blue near 51 and the grid dots have red near 140.
bool bright(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 150 && image.GetGreen(x, y) > 150 && image.GetBlue(x, y) > 150;
}

// The box is half open and clipped to the image, so no pixel outside is read and a box wholly
// outside counts 0.
int brightIn(const wxImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.GetHeight(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.GetWidth(), x1); ++x)
            n += bright(image, x, y);
    return n;
}
} // namespace

TEST_F(GLTest, GeneratedFontsLoadInBothLanguages)
{
    const int heights[] = {12, 16, 24};
    for (const char* language : {"en_US", "it_IT"})
        for (int n = 1; n <= 3; ++n)
        {
            Text text;
            ASSERT_EQ(text.loadFont(fontPath(language, n), 0), 1) << language << n;
            EXPECT_EQ(text.getLineHeight(), heights[n - 1]);
            EXPECT_EQ(text.getFirstCode(), 0x20);
            EXPECT_EQ(text.getLastCode(), 0xFF);
            // The range 0x20 to 0xFF spans 224 codes but only 191 have glyphs. The two terms equal
            // the sizes of 0x20 to 0x7E and 0xA0 to 0xFF, the printable parts of Latin-1.
            EXPECT_EQ(text.getFont().glyphs.size(), 95u + 96u);
            // The characters of temperatures and areas have glyphs of their own.
            std::vector<ky::rendering::GlyphQuad> quads;
            text.layoutText(L"20.5 \u00b0C m\u00b2 m\u00b3", 0, 0, 1, quads);
            // The string has 13 characters, spaces included. A character without a glyph gives no
            // quad, so a smaller count means one is missing.
            EXPECT_EQ(quads.size(), 13u);
            float w = 0, h = 0;
            text.getTextExtent(L"20.5 \u00b0C", w, h);
            EXPECT_GT(w, 2.0f * heights[n - 1]);
            EXPECT_LT(w, 5.0f * heights[n - 1]);
            GLuint name = text.texture;
            glDeleteTextures(1, &name);
        }
}

TEST_F(GLTest, CanvasScreenshotShowsGridAxesScaleBarAndText)
{
    Text fonts[3];
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(fonts[n].loadFont(fontPath("en_US", n + 1), 0), 1);

    Termivo::Camera2DGUIManager cam(2.0, 1.2, static_cast<double>(0.01f), 170.0, 0.005);
    cam.setActiveCamera(Termivo::CameraView(vec3<double>(0.1, 0.05, 0), 2.0, 0, 0, 0, 0, false));
    const std::wstring label = L"20.5 \u00b0C";
    const float textX = 20.0f, textTop = 40.0f; // pixels from the top left
    double gridScale = 0.0;
    vec2<double> anchor;

    // The callback refers to this test's locals, so it may run only while they live.
    canvas->scene = [&](termivo_test::SceneCanvas& c)
    {
        const int w = c.getWidth(), h = c.getHeight();
        // worldToScreen relies on this size after the rendering too, which lets its results be
        // compared with pixels of the image.
        cam.setViewportSize(w, h);
        cam.beginDraw(1.0, vec3<double>(), vec3<double>(), 0.0);
        glDisable(GL_TEXTURE_2D);
        glPointSize(2.0f);
        glColor3f(0.55f, 0.6f, 0.65f);
        // The grid comes before the scale bar because the gridScale found here is passed on to
        // drawScaleBar.
        cam.drawGrid(0.05, 10, gridScale);
        glLineWidth(1.0f);
        glColor3f(0.9f, 0.3f, 0.3f);
        cam.drawAxes();
        glColor3f(0.95f, 0.85f, 0.2f);
        cam.drawScaleBar(0.05, gridScale, anchor);
        cam.endDraw();

        // Texts in pixels, origin bottom left for GL.
        glMatrixMode(GL_PROJECTION);
        // Both matrices are saved here and restored after the text, so the pixel projection does
        // not outlast it.
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, w, 0, h, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor3f(1.0f, 1.0f, 1.0f);
        const std::wstring lines[3] = {label, L"Flow 12.3 W/m\u00b2", L"\u00c8 \u00e0 \u00f6 \u00b3"};
        // For a height of 320 the first line's top is at 320 - 40 = 280 in GL, which is row 40 of
        // the image.
        float y = h - textTop;
        for (int n = 0; n < 3; ++n)
        {
            // The texture is bound before glBegin because GL does not allow binding between
            // glBegin and glEnd.
            glBindTexture(GL_TEXTURE_2D, fonts[n].texture);
            glBegin(GL_QUADS);
            fonts[n].drawText(lines[n], textX, y, 1.0f);
            glEnd();
            // With the line height of 12 the step is 1.5 * 12 + 4 = 22 pixels, so the second line
            // starts at 258.
            y -= 1.5f * fonts[n].getLineHeight() + 4.0f;
        }
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    };

    const int W = 480, H = 320;
    wxImage image;
    ASSERT_TRUE(canvas->renderToImage(image, W, H));
    ASSERT_TRUE(image.SaveFile(termivo_test::programDir() + "/rendering-canvas.png",
                               wxBITMAP_TYPE_PNG));

    // The text: bright pixels inside the box the font measures, and inside the degree sign.
    float tw = 0, th = 0;
    fonts[0].getTextExtent(label, tw, th);
    const int lineHeight = fonts[0].getLineHeight();
    EXPECT_GT(brightIn(image, int(textX), int(textTop), int(textX + tw), int(textTop) + lineHeight),
              30);
    std::vector<ky::rendering::GlyphQuad> quads;
    fonts[0].layoutText(label, textX, H - textTop, 1.0f, quads);
    ASSERT_EQ(quads.size(), 7u);
    // Quads follow the characters of "20.5 °C", so index 5 is the degree sign, after four
    // characters and the space.
    const ky::rendering::GlyphQuad& degree = quads[5];
    EXPECT_GT(brightIn(image, int(degree.left), int(H - degree.top), int(degree.right),
                       int(H - degree.bottom)),
              2);
    // Nothing bright right of the text on its line.
    EXPECT_EQ(brightIn(image, int(textX + tw) + 2, int(textTop), int(textX + tw) + 60,
                       int(textTop) + lineHeight),
              0);

    // The axes pass through the world origin, the scale bar starts 8 pixels in from the
    // bottom left corner, the grid dots sit on multiples of the grid step.
    const vec2<double> origin = cam.worldToScreen(0.0, 0.0);
    const int ox = static_cast<int>(origin.x), oy = static_cast<int>(origin.y);
    // Tells the axes, about (230, 77, 77), from the white text and the yellow bar, whose green is
    // above 120.
    auto reddish = [&](int x, int y)
    { return image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 120 && image.GetBlue(x, y) < 120; };
    // Truncating the origin to whole pixels can miss a one pixel line by one, so the neighbours
    // count as well. Row 10 tests the vertical axis, and column W - 10 the horizontal one.
    EXPECT_TRUE(reddish(ox, 10) || reddish(ox - 1, 10) || reddish(ox + 1, 10));
    EXPECT_TRUE(reddish(W - 10, oy) || reddish(W - 10, oy - 1) || reddish(W - 10, oy + 1));
    const vec2<double> bar = cam.worldToScreen(anchor.x, anchor.y);
    EXPECT_NEAR(bar.x, 8.0, 1e-6);
    // worldToScreen counts y downwards, so 8 pixels above the bottom edge is 312.
    EXPECT_NEAR(bar.y, H - 8.0, 1e-6);
    auto yellowish = [&](int x, int y)
    { return image.GetRed(x, y) > 150 && image.GetGreen(x, y) > 150 && image.GetBlue(x, y) < 100; };
    int yellow = 0;
    for (int y = H - 16; y < H; ++y)
        for (int x = 0; x < 60; ++x)
            yellow += yellowish(x, y);
    EXPECT_GT(yellow, 20);
    const vec2<double> dot = cam.worldToScreen(0.05 * gridScale * 3, 0.05 * gridScale * 2);
    int grey = 0;
    // Searches 5 by 5 pixels around the grid point three steps right and two up. The upper limit
    // on red keeps out the axes, the lower one the dark background.
    for (int y = int(dot.y) - 2; y <= int(dot.y) + 2; ++y)
        for (int x = int(dot.x) - 2; x <= int(dot.x) + 2; ++x)
            grey += image.GetBlue(x, y) > 120 && image.GetRed(x, y) > 100 && image.GetRed(x, y) < 200;
    EXPECT_GT(grey, 0);

    for (Text& f : fonts)
    {
        GLuint name = f.texture;
        glDeleteTextures(1, &name);
    }
}
