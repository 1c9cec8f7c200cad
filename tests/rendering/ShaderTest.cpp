// The temperature-field programs: every pixel gets the gradient colour of its own temperature
// (linear and quadratic polynomials), alpha t acts on the alpha test in the shader and the
// fallback alike, the fallback shows the payload's colours, and an unknown polynomial size
// draws nothing.

#include "RenderingTestSupport.h"

#include "rendering/GLShaders.h"
#include "results/ColorRamps.h"

#include <GL/glew.h>

#include <cmath>
#include <string>

using ky::math::vec3;
using ky::math::vec4;
using termivo_test::GLTest;

namespace shader_test
{

const int imageWidth = 256, imageHeight = 64;

// Maps the unit square onto the whole viewport; used as model-view and as world-view-proj.
const double unitSquare[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

/// The unit square as two triangles, three own vertices each, all carrying the polynomial
/// `c` (3 or 6 floats) and the colour `color`.
struct Field
{
    std::vector<vec3<double>> vertices;
    std::vector<vec4<float>> colors;
    std::vector<float> values;
    std::vector<std::uint32_t> indices;

    Field(const std::vector<float>& c, const vec4<float>& color)
    {
        const double corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (int v = 0; v < 6; ++v)
        {
            vertices.emplace_back(corners[v][0], corners[v][1], 0.0);
            colors.push_back(color);
            values.insert(values.end(), c.begin(), c.end());
            indices.push_back(static_cast<std::uint32_t>(v));
        }
    }
};

class ShaderTest : public GLTest
{
protected:
    /// Draws `field` with range 0..1 into an image, with the alpha test (`alphaFunc` 0: none).
    wxImage draw(Termivo::GLShaders& shaders, const Field& field, GLenum alphaFunc = 0,
                 float alphaValue = 0)
    {
        canvas->scene = [&](termivo_test::SceneCanvas&)
        {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glDisable(GL_CULL_FACE);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            if (alphaFunc)
            {
                glEnable(GL_ALPHA_TEST);
                glAlphaFunc(alphaFunc, alphaValue);
            }
            shaders.drawTemperatureField(field.vertices, field.colors, field.values, field.indices,
                                         unitSquare, unitSquare, identity, 0.f, 1.f);
            glDisable(GL_ALPHA_TEST);
        };
        wxImage image;
        EXPECT_TRUE(canvas->renderToImage(image, imageWidth, imageHeight));
        canvas->scene = nullptr;
        return image;
    }

    static std::string programFolder() { return termivo_test::programDir(); }

    /// A set in shader mode, or in fallback mode (no shader file in that folder).
    void start(Termivo::GLShaders& shaders, bool fallback)
    {
        ASSERT_TRUE(canvas->makeCurrent());
        const std::string folder = fallback ? programFolder() + "/no-such-folder" : programFolder();
        shaders.init(std::wstring(folder.begin(), folder.end()));
        ASSERT_TRUE(shaders.isInitialised());
        ASSERT_EQ(shaders.hasFragmentPrograms(), !fallback);
    }
};

int channel(float c)
{
    return static_cast<int>(c * 255.f + 0.5f);
}

/// x of the centre of pixel column i.
double columnX(int i)
{
    return (i + 0.5) / imageWidth;
}

TEST_F(ShaderTest, EveryPixelTakesTheGradientColourOfItsTemperature)
{
    Termivo::GLShaders shaders;
    start(shaders, false);
    struct Case
    {
        const char* name;
        std::vector<float> c;
        double (*T)(double x, double y);
    } cases[] = {
        {"linear T = x", {0, 1, 0}, [](double x, double) { return x; }},
        {"quadratic T = x^2", {0, 0, 0, 1, 0, 0}, [](double x, double) { return x * x; }},
        {"quadratic T = 0.2 + 0.6 y^2 + 0.2 x y",
         {0.2f, 0, 0, 0, 0.2f, 0.6f},
         [](double x, double y) { return 0.2 + 0.6 * y * y + 0.2 * x * y; }},
    };
    const int row = 20; // image rows run downwards
    for (const Case& c : cases)
    {
        const wxImage image = draw(shaders, Field(c.c, vec4<float>(1, 0, 1, 1)));
        for (int i : {10, 64, 100, 127, 128, 180, 240})
        {
            const double y = 1.0 - (row + 0.5) / imageHeight;
            const double T = c.T(columnX(i), y);
            vec4<float> expected;
            ky::heat_conduction_2d::temperatureColor(T, expected);
            EXPECT_NEAR(image.GetRed(i, row), channel(expected.x), 2) << c.name << " at " << i;
            EXPECT_NEAR(image.GetGreen(i, row), channel(expected.y), 2) << c.name << " at " << i;
            EXPECT_NEAR(image.GetBlue(i, row), channel(expected.z), 2) << c.name << " at " << i;
        }
    }
}

TEST_F(ShaderTest, TheFallbackShowsThePayloadColoursAndShaderModeSkipsUnknownPolynomials)
{
    Termivo::GLShaders fallback, shaders;
    start(fallback, true);
    start(shaders, false);
    // Four values per vertex is no polynomial: nothing in shader mode, colours in fallback.
    const Field four({0, 1, 0, 0}, vec4<float>(1, 0, 1, 1));
    const wxImage none = draw(shaders, four);
    const wxImage colours = draw(fallback, four);
    for (int i : {5, 128, 250})
    {
        EXPECT_EQ(none.GetRed(i, 20) + none.GetGreen(i, 20) + none.GetBlue(i, 20), 0) << i;
        EXPECT_EQ(colours.GetRed(i, 20), 255) << i;
        EXPECT_EQ(colours.GetGreen(i, 20), 0) << i;
        EXPECT_EQ(colours.GetBlue(i, 20), 255) << i;
    }
    // A linear field in fallback mode still shows the payload's colours, not the gradient.
    const wxImage linear = draw(fallback, Field({0, 1, 0}, vec4<float>(0, 0.5f, 0, 1)));
    EXPECT_NEAR(linear.GetGreen(200, 20), 128, 1);
    EXPECT_EQ(linear.GetRed(200, 20), 0);
}

TEST_F(ShaderTest, InconsistentPayloadsDrawNothing)
{
    Termivo::GLShaders fallback, shaders;
    start(fallback, true);
    start(shaders, false);
    Field pastTheEnd({0, 1, 0}, vec4<float>(1, 1, 1, 1));
    pastTheEnd.indices[4] = 6;
    Field fewColours({0, 1, 0}, vec4<float>(1, 1, 1, 1));
    fewColours.colors.pop_back();
    for (const Field* f : {&pastTheEnd, &fewColours})
        for (Termivo::GLShaders* s : {&fallback, &shaders})
        {
            const wxImage image = draw(*s, *f);
            EXPECT_EQ(image.GetRed(200, 50), 0);
            EXPECT_EQ(image.GetRed(20, 10), 0);
        }
}

TEST_F(ShaderTest, AlphaCarriesTheNormalisedTemperatureInBothModes)
{
    Termivo::GLShaders fallback, shaders;
    start(fallback, true);
    start(shaders, false);
    struct Case
    {
        GLenum func;
        float value;
        bool shownBelowHalf, shownAboveHalf;
    } cases[] = {{GL_LESS, 0.5f, true, false}, {GL_GREATER, 0.5f, false, true}};
    const Field field({0, 1, 0}, vec4<float>(1, 1, 1, 1));
    for (Termivo::GLShaders* s : {&fallback, &shaders})
        for (const Case& c : cases)
        {
            const wxImage image = draw(*s, field, c.func, c.value);
            const bool fb = s == &fallback;
            const auto shown = [&](int i)
            { return image.GetRed(i, 32) + image.GetGreen(i, 32) + image.GetBlue(i, 32) > 0; };
            EXPECT_EQ(shown(60), c.shownBelowHalf) << "fallback " << fb << " func " << c.func;
            EXPECT_EQ(shown(200), c.shownAboveHalf) << "fallback " << fb << " func " << c.func;
        }
}

TEST(ShaderSourceTest, GradientTexelsFollowTheRampAndEachSlotGetsItsSection)
{
    const std::vector<unsigned char> texels = Termivo::GLShaders::gradientTexels();
    ASSERT_EQ(texels.size(), 1024u);
    for (int i : {0, 64, 100, 255})
    {
        vec4<float> c;
        ky::heat_conduction_2d::temperatureColor(i / 256.0, c);
        EXPECT_EQ(texels[4 * i + 1], static_cast<int>(c.y * 255.f)) << i; // truncated
        EXPECT_EQ(texels[4 * i + 3], 255) << i;
    }
    const std::string s =
        Termivo::GLShaders::programSource("body", Termivo::GLShaders::FragmentQuadratic);
    EXPECT_EQ(s.rfind("#version 120\n", 0), 0u);
    EXPECT_NE(s.find("#define FRAGMENT_QUADRATIC\n"), std::string::npos);
    EXPECT_EQ(s.substr(s.size() - 4), "body");
}

} // namespace shader_test
