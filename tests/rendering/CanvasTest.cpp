// The canvas base: off-screen pictures (upright, sized as asked, the window and the drawing
// size untouched, refusals that leave the image alone), the anti-aliasing fallback and the
// exact extension test.

#include "RenderingTestSupport.h"

#include <sstream>

using termivo_test::GLTest;
using termivo_test::SceneCanvas;

namespace
{
// A red quad over the top left quarter of the viewport.
void redQuadScene(SceneCanvas&)
{
    // Identity matrices make the vertices clip coordinates, where x from -1 to 0 and y from 0 to 1
    // is the top left quarter at every viewport size.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Texturing would change the plain red that the tests compare exactly.
    glDisable(GL_TEXTURE_2D);
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
}

void expectPixel(const wxImage& image, int x, int y, int r, int g, int b)
{
    EXPECT_EQ(image.GetRed(x, y), r) << x << ", " << y;
    EXPECT_EQ(image.GetGreen(x, y), g) << x << ", " << y;
    EXPECT_EQ(image.GetBlue(x, y), b) << x << ", " << y;
}
} // namespace

TEST_F(GLTest, RenderToImageIsUprightAndLeavesTheWindowAlone)
{
    canvas->scene = redQuadScene;
    // Both sizes are taken before rendering, so the checks at the end can show that the picture's
    // size did not stick to the window or the canvas.
    const wxSize windowSize = canvas->GetClientSize();
    const int width = canvas->getWidth(), height = canvas->getHeight();
    ASSERT_GT(width, 0);

    wxImage image;
    ASSERT_TRUE(canvas->renderToImage(image, 300, 200));
    ASSERT_EQ(image.GetWidth(), 300);
    ASSERT_EQ(image.GetHeight(), 200);
    EXPECT_FALSE(image.HasAlpha());
    expectPixel(image, 0, 0, 255, 0, 0);       // top left: the quad
    // At 300 by 200 the quad covers columns 0 to 149 and rows 0 to 99, so this is its last red
    // pixel. A picture shifted by one pixel or upside down fails one of these checks.
    expectPixel(image, 149, 99, 255, 0, 0);    // the quad's inner corner
    expectPixel(image, 299, 199, 25, 50, 75);  // bottom right: the clear colour
    expectPixel(image, 0, 199, 25, 50, 75);    // the quad does not reach the bottom
    expectPixel(image, 299, 0, 25, 50, 75);

    EXPECT_EQ(canvas->GetClientSize(), windowSize);
    EXPECT_EQ(canvas->getWidth(), width);
    EXPECT_EQ(canvas->getHeight(), height);
    EXPECT_TRUE(image.SaveFile(termivo_test::programDir() + "/rendering-quad.png",
                               wxBITMAP_TYPE_PNG));

    // An odd width: rows are read packed, not padded to four bytes.
    ASSERT_TRUE(canvas->renderToImage(image, 33, 7));
    // A row takes 33 * 3 = 99 bytes, where four-byte padding would make it 100 and shift each
    // later row.
    expectPixel(image, 0, 0, 255, 0, 0);
    expectPixel(image, 32, 6, 25, 50, 75);
    // Half of 33 by 7 is 16.5 by 3.5, so the centre of pixel (16, 3) falls exactly on the quad's
    // corner and stays background, while (15, 2) lies wholly inside.
    expectPixel(image, 16, 3, 25, 50, 75);
    expectPixel(image, 15, 2, 255, 0, 0);
}

TEST_F(GLTest, RenderToImageRefusesBadSizes)
{
    canvas->scene = redQuadScene;
    const int width = canvas->getWidth(), height = canvas->getHeight();
    int maxW = 0, maxH = 0;
    canvas->getMaxImageSize(maxW, maxH);
    // The limits below are those with framebuffer objects, so the test stops here without them.
    ASSERT_TRUE(canvas->getCapabilities().hasFramebufferObject);
    EXPECT_EQ(maxW, canvas->getCapabilities().maxTextureSize);
    EXPECT_EQ(maxH, canvas->getCapabilities().maxTextureSize);

    const struct
    {
        int w, h;
    } refused[] = {{0, 0}, {0, 10}, {10, 0}, {-5, 10}, {maxW + 1, 10}, {10, maxH + 1}};
    for (const auto& c : refused)
    {
        // Each case starts with a fresh image holding a marker pixel, so a refusal that resizes or
        // overwrites it shows.
        wxImage image(2, 2);
        image.SetRGB(0, 0, 1, 2, 3);
        EXPECT_FALSE(canvas->renderToImage(image, c.w, c.h)) << c.w << " x " << c.h;
        ASSERT_EQ(image.GetWidth(), 2);
        expectPixel(image, 0, 0, 1, 2, 3);
        EXPECT_EQ(canvas->getWidth(), width);
        EXPECT_EQ(canvas->getHeight(), height);
    }
}

class UnpaintedCanvasTest : public GLTest
{
protected:
    // The false keeps the canvas from being painted on opening; the test then paints it itself.
    void SetUp() override { open("none", false); }
};

TEST_F(UnpaintedCanvasTest, RenderToImageBeforeTheFirstPaintDoesNothing)
{
    canvas->scene = redQuadScene;
    wxImage image(4, 3);
    image.SetRGB(1, 1, 9, 8, 7);
    EXPECT_FALSE(canvas->renderToImage(image, 300, 200));
    EXPECT_EQ(image.GetWidth(), 4);
    expectPixel(image, 1, 1, 9, 8, 7);
    // The refused call must not have run the scene at all.
    EXPECT_EQ(canvas->renders, 0);

    ASSERT_TRUE(paintOnce());
    // The same size now succeeds, so the earlier refusal came from the missing paint.
    EXPECT_TRUE(canvas->renderToImage(image, 300, 200));
}

TEST(GLAttributes, FollowTheAntiAliasingSetting)
{
    const struct
    {
        const char* fsaa;
        unsigned flags;
        // "none" gives flags 1 and no samples, the others flags 3. A name outside the known
        // settings falls back to 4 samples.
        int samples;
    } cases[] = {{"none", 1, 0}, {"low", 3, 2}, {"medium", 3, 8}, {"high", 3, 16}, {"other", 3, 4}};
    for (const auto& c : cases)
    {
        // Neither start value is an expected result, so an output left unset fails.
        unsigned flags = 99;
        int samples = -1;
        fsaaAttributes(c.fsaa, flags, samples);
        EXPECT_EQ(flags, c.flags) << c.fsaa;
        EXPECT_EQ(samples, c.samples) << c.fsaa;
    }

    // With flags 1 the 4 samples are ignored: the list ends after the depth size. With flags 3 the
    // two sample entries follow it. The comparisons include the closing 0 that ends the list.
    const std::unique_ptr<int[]> plain = makeGLAttributes(1, 16, 4);
    const int expectedPlain[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(plain[i], expectedPlain[i]) << i;
    const std::unique_ptr<int[]> multi = makeGLAttributes(3, 24, 8);
    const int expectedMulti[] = {WX_GL_RGBA,   WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 24,
                                 WX_GL_SAMPLE_BUFFERS, 1, WX_GL_SAMPLES, 8, 0};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(multi[i], expectedMulti[i]) << i;
}

// Xvfb has no 16-sample visual: "high" must still open a canvas, with fewer or no samples.
class FsaaCanvasTest : public GLTest, public ::testing::WithParamInterface<const char*>
{
protected:
    // Replaces the base set-up so that the test can open the canvas with its own parameter.
    void SetUp() override {}
};

TEST_P(FsaaCanvasTest, OpensACanvas)
{
    open(GetParam());
    canvas->scene = redQuadScene;
    wxImage image;
    ASSERT_TRUE(canvas->renderToImage(image, 64, 64));
    expectPixel(image, 0, 0, 255, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, FsaaCanvasTest, ::testing::Values("none", "low", "high"));

TEST_F(GLTest, ExtensionsMatchOnlyWholeNames)
{
    // glGetString needs a current context, which the fixture provides; the result is one string of
    // names separated by spaces.
    const GLubyte* all = glGetString(GL_EXTENSIONS);
    ASSERT_NE(all, nullptr);
    std::istringstream in(reinterpret_cast<const char*>(all));
    std::string first;
    ASSERT_TRUE(in >> first);
    EXPECT_TRUE(hasGLExtension(first));
    // The shortened name still occurs inside the extension string, so a plain substring search
    // would wrongly accept it. "GL_ARB_multi" tests the same with a prefix of GL_ARB_multisample.
    EXPECT_FALSE(hasGLExtension(first.substr(0, first.size() - 1)));
    EXPECT_FALSE(hasGLExtension(first + "X"));
    EXPECT_FALSE(hasGLExtension("GL_ARB_multi"));
    EXPECT_FALSE(hasGLExtension(""));
    EXPECT_TRUE(hasGLExtension("GL_ARB_multisample"));

    const GLCapabilities& caps = canvas->getCapabilities();
    EXPECT_FALSE(caps.vendor.empty());
    EXPECT_FALSE(caps.renderer.empty());
    EXPECT_GE(caps.maxTextureSize, 1024);
    EXPECT_TRUE(caps.multitexture);
    EXPECT_TRUE(caps.hasFramebufferObject);
}
