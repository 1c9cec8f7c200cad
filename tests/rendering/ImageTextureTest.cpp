// Textures of the image library: made once per used slot, never for free slots or unreadable
// images, rebuilt when a slot is replaced, exact texels for rows that are not a multiple of
// four bytes, and images larger than GL allows reduced first.

#include "RenderingTestSupport.h"

#include "rendering/ImageLibraryOGL.h"

#include <boost/make_shared.hpp>


using ky::image::bmp_image;
using ky::image::ImageID;
using ky::image::ImageLibrary;
using ky::image::ImageLibraryOGL;
using termivo_test::GLTest;

namespace
{
bmp_image rgb3x3()
{
    // Row by row, nine distinct colours; 9 bytes a row.
    return bmp_image(3, 3, bmp_image::format_rgb, bmp_image::type_unsigned_byte,
                     {255, 0, 0,   0, 255, 0,   0, 0, 255,
                      255, 255, 0, 0, 255, 255, 255, 0, 255,
                      10, 20, 30,  128, 128, 128, 250, 240, 230});
}

bmp_image solid(int r, int g, int b)
{
    return bmp_image(1, 1, bmp_image::format_rgba, bmp_image::type_unsigned_byte,
                     {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                      static_cast<unsigned char>(b), 255});
}

// Draws `texture` over the whole viewport, texture row 0 at the top of the picture.
std::function<void(termivo_test::SceneCanvas&)> texturedQuad(const unsigned int& texture)
{
    return [&texture](termivo_test::SceneCanvas&)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 1);
        glVertex2f(-1, -1);
        glTexCoord2f(1, 1);
        glVertex2f(1, -1);
        glTexCoord2f(1, 0);
        glVertex2f(1, 1);
        glTexCoord2f(0, 0);
        glVertex2f(-1, 1);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    };
}
} // namespace

TEST_F(GLTest, TexturesAreMadeOncePerUsedSlot)
{
    auto library = boost::make_shared<ImageLibrary>(false);
    ASSERT_EQ(library->addImage(solid(1, 2, 3), ImageID{1, 1, "a"}, false), 0);
    ASSERT_EQ(library->addImage(solid(4, 5, 6), ImageID{2, 2, "b"}, false), 1);
    library->removeImage(0);
    ImageLibraryOGL textures(library);

    EXPECT_EQ(textures.getTexture(0), 0u); // free slot
    EXPECT_EQ(textures.getTexture(-1), 0u);
    EXPECT_EQ(textures.getTexture(2), 0u);
    EXPECT_EQ(textures.textureCount(), 0);

    const unsigned int t1 = textures.getTexture(1);
    ASSERT_NE(t1, 0u);
    EXPECT_TRUE(glIsTexture(t1));
    EXPECT_EQ(textures.getTexture(1), t1);
    EXPECT_EQ(textures.textureCount(), 1);
    GLint minFilter = 0;
    glBindTexture(GL_TEXTURE_2D, t1);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);

    // An image that is neither RGB nor RGBA gets no texture.
    const int odd = library->addImage(bmp_image(1, 1, 3, 1, {0}), ImageID{3, 3, "c"}, false);
    EXPECT_EQ(textures.getTexture(odd), 0u);
    EXPECT_EQ(textures.textureCount(), 1);

    // Freeing the slot in the plain library drops its texture at the next call.
    library->removeImage(1);
    EXPECT_EQ(textures.getTexture(1), 0u);
    EXPECT_FALSE(glIsTexture(t1));
    EXPECT_EQ(textures.textureCount(), 0);

    // Another library: the old textures go.
    const int slot = library->addImage(solid(7, 8, 9), ImageID{4, 4, "d"}, false);
    const unsigned int t2 = textures.getTexture(slot);
    ASSERT_NE(t2, 0u);
    textures.setLibrary(boost::make_shared<ImageLibrary>(false));
    EXPECT_EQ(textures.getTexture(slot), 0u);
    EXPECT_FALSE(glIsTexture(t2));
    textures.releaseTextures();
}

TEST_F(GLTest, TextureReproducesTheImageAndFollowsReplacements)
{
    auto library = boost::make_shared<ImageLibrary>(false);
    ASSERT_EQ(library->addImage(rgb3x3(), ImageID{1, 1, "grid"}, false), 0);
    ImageLibraryOGL textures(library);
    unsigned int texture = textures.getTexture(0);
    ASSERT_NE(texture, 0u);
    canvas->scene = texturedQuad(texture);

    wxImage image;
    ASSERT_TRUE(canvas->renderToImage(image, 3, 3));
    const bmp_image& src = library->getImage(0).image;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
        {
            const unsigned char* p = &src.pixels()[static_cast<std::size_t>((y * 3 + x) * 3)];
            EXPECT_EQ(image.GetRed(x, y), p[0]) << x << ", " << y;
            EXPECT_EQ(image.GetGreen(x, y), p[1]) << x << ", " << y;
            EXPECT_EQ(image.GetBlue(x, y), p[2]) << x << ", " << y;
        }

    // Replace the slot (free, then a new image takes it): the next call draws the new image.
    library->removeImage(0);
    ASSERT_EQ(library->addImage(solid(40, 80, 120), ImageID{2, 2, "new"}, false), 0);
    texture = textures.getTexture(0);
    ASSERT_NE(texture, 0u);
    ASSERT_TRUE(canvas->renderToImage(image, 3, 3));
    EXPECT_EQ(image.GetRed(1, 1), 40);
    EXPECT_EQ(image.GetGreen(2, 2), 80);
    EXPECT_EQ(image.GetBlue(0, 0), 120);
    textures.releaseTextures();
}

TEST_F(GLTest, ImagesAboveTheGLMaximumAreReduced)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    std::vector<unsigned char> px(static_cast<std::size_t>(maxSize + 2) * 2 * 3, 200);
    auto library = boost::make_shared<ImageLibrary>(false);
    library->addImage(bmp_image(maxSize + 2, 2, bmp_image::format_rgb,
                                bmp_image::type_unsigned_byte, px),
                      ImageID{}, false);
    ImageLibraryOGL textures(library);
    const unsigned int texture = textures.getTexture(0);
    ASSERT_NE(texture, 0u);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    EXPECT_LE(w, maxSize);
    EXPECT_GE(w, maxSize - 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    textures.releaseTextures();
}
