// Labels drawn into images with a compatibility context: the box's fill, border and stippled
// selection outline land where the layout says, hidden labels draw nothing, every draw leaves
// the GL state it found, and one picture shows all five kinds (labels-view.png beside the
// test programs).

#include "../rendering/RenderingTestSupport.h"
#include "LabelTestSupport.h"
#include "SolvedBlock.h"

#include "core/UnitsManager.h"
#include "labels/ScreenLabelValidator.h"
#include "labels/WorldDimensionLabelValidator.h"
#include "labels/WorldDirectedLabelValidator.h"
#include "labels/WorldLabelValidator.h"
#include "labels/WorldSampleLabelValidator.h"
#include "results/SimulationResultGUIManager.h"

#include <wx/image.h>

#include <functional>

namespace
{

using namespace labels_test;
using namespace Termivo;
using termivo_test::GLTest;
// Draws labels into off-screen images and reads the pixels back, comparing them with the layout
// the labels themselves report. The fixture loads the fonts once its base has been set up, and its
// render helper runs a drawing callback on the shared canvas and returns the picture. The tests
// draw first and measure afterwards, because hitPoint is handed no viewport size while draw is.
// Hidden labels are checked by finding the whole picture unchanged, GL state by querying it after
// each draw, and the five kinds by one scene over a drawn block whose solved temperatures feed the
// sample label.
typedef ky::math::vec2<double> vec2d;

// The world cameras below span 3.2 x 2.4 m, the same 4:3 ratio, so 640 / 3.2 and 480 / 2.4 both
// give 200 pixels per metre. Changing one size alone would distort the scene and break the pixel
// figures.
const int W = 640, H = 480;
const vec4f highlight(1, 1, 0, 0.2f); // its alpha is ignored

struct Rgb
{
    int r, g, b;
};

/// The pixel at GL coordinates (x, y) of an upright image.
Rgb at(const wxImage& image, int x, int y)
{
    // wxImage counts rows from the top while GL counts from the bottom, so y = 0 reads row 479 of
    // a 480 row image.
    const int row = image.GetHeight() - 1 - y;
    return Rgb{image.GetRed(x, row), image.GetGreen(x, row), image.GetBlue(x, row)};
}

// Tolerates up to 39 steps per channel, which absorbs blending and rounding yet keeps the tested
// colours apart: the cleared canvas (25, 50, 75) and the green fill (0, 255, 0) differ by 205 in
// green.
bool near(const Rgb& c, int r, int g, int b)
{
    return std::abs(c.r - r) < 40 && std::abs(c.g - g) < 40 && std::abs(c.b - b) < 40;
}

/// Loads the three fonts of the program, as the view does.
Fonts programFonts()
{
    Fonts fonts;
    // Font n ends up at index n - 1, so the loading order fixes the indices the labels see.
    for (int n = 1; n <= 3; ++n)
    {
        auto font = boost::make_shared<ky::rendering::OGLText<wchar_t>>();
        const std::string path =
            termivo_test::programDir() + "/Fonts/en_US/font" + std::to_string(n) + ".ogf";
        // loadFont reports success with 1. One failure gives up the whole set, so a caller sees
        // either three fonts or none, and SetUp's size check catches the latter.
        if (font->loadFont(std::wstring(path.begin(), path.end()), 0) != 1)
            return Fonts();
        fonts.push_back(font);
    }
    return fonts;
}

// Needs the GL context current, since it deletes textures by name. Clearing the list then drops
// these references, so the deleted names aren't reached through it again.
void releaseFonts(Fonts& fonts)
{
    for (const auto& font : fonts)
    {
        GLuint name = font->texture;
        glDeleteTextures(1, &name);
    }
    fonts.clear();
}

class LabelDrawing : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        fonts = programFonts();
        // A fatal failure here keeps the test body from running, but TearDown still runs and has
        // to cope with an empty font list.
        ASSERT_EQ(fonts.size(), 3u) << "the generated fonts are missing";
    }
    void TearDown() override
    {
        // The textures must go while the canvas still exists, hence before the base's TearDown.
        // The null test covers a set-up that never got a canvas.
        if (canvas && canvas->makeCurrent())
            releaseFonts(fonts);
        GLTest::TearDown();
    }

    /// Renders `draw` over the cleared canvas into a W x H image with the view's blending and
    /// stipple set-up.
    wxImage render(const std::function<void()>& draw)
    {
        canvas->scene = [&](termivo_test::SceneCanvas&)
        {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // The pattern 0x0F0F alternates four pixels on and four off, so a stippled line covers
            // about half its length. The selection test's bounds rest on that.
            glLineStipple(1, 0x0F0F);
            draw();
        };
        wxImage image;
        EXPECT_TRUE(canvas->renderToImage(image, W, H));
        // The callback captures this call's parameter by reference, so it must not stay on the
        // canvas after the return.
        canvas->scene = nullptr;
        return image;
    }

    Fonts fonts;
};

/// A screen label with a background at `anchor` pixels of the W x H view.
boost::shared_ptr<ScreenLabelValidator> boxLabel(const vec2f& anchor, const wchar_t* text)
{
    // Screen positions are fractions of the view: an anchor of (100, 100) is stored as 100 / 640 =
    // 0.15625 and 100 / 480 = 0.2083. The colours are pure and far apart so that near can tell
    // fill, border and text from each other.
    auto label = boost::make_shared<ScreenLabelValidator>(L"box");
    parameter_map_t& map = labelMap(*label);
    map["position"] = vec2f(anchor.x / W, anchor.y / H);
    map["text"] = std::wstring(text);
    map["background_active"] = true;
    map["background_color"] = vec4f(0, 1, 0, 1);
    map["border_active"] = true;
    map["border_color"] = vec4f(1, 0, 0, 1);
    map["foreground_color"] = vec4f(1, 1, 1, 1);
    return label;
}

TEST_F(LabelDrawing, BoxFillBorderAndStippledSelectionLandOnTheLayout)
{
    auto plain = boxLabel(vec2f(100, 100), L"Plain label");
    auto selected = boxLabel(vec2f(100, 300), L"Selected label");
    const Matrix camera = pixelCamera(W, H);
    const double scale = 2; // a 4 pixel margin between the edge lines and the text
    const wxImage image = render(
        [&]
        {
            plain->draw(fonts, camera, false, highlight, W, H, false, scale);
            selected->draw(fonts, camera, true, highlight, W, H, false, scale);
        });
    // A draw that goes through records the viewport size; the hidden labels further down still
    // report 1.
    EXPECT_EQ(plain->getViewportWidth(), W);
    EXPECT_EQ(selected->getViewportHeight(), H);

    for (auto* label : {plain.get(), selected.get()})
    {
        const bool isSelected = label == selected.get();
        SCOPED_TRACE(isSelected ? "selected" : "plain");
        vec2f anchor, content, origin, size;
        // Asks for the box at the same scale as the draw, otherwise the measured layout wouldn't
        // match the pixels. Origin and size describe the outer box, anchor and content the text
        // inside it.
        ASSERT_TRUE(label->hitPoint(fonts, camera, anchor, content, origin, size, false, -1, scale));
        // Guarantees enough columns for the edge scan: a box 40 pixels wide, less 6 at each end,
        // leaves 28.
        ASSERT_GT(size.x, 40.0f);
        const int x0 = int(origin.x), y0 = int(origin.y);
        const int x1 = int(origin.x + size.x), y1 = int(origin.y + size.y);
        // The fill between the edge and the text, at mid-height.
        EXPECT_TRUE(near(at(image, x0 + 3, (y0 + y1) / 2), 0, 255, 0));
        // Just outside the box: the cleared canvas (25, 50, 75).
        EXPECT_TRUE(near(at(image, x0 - 4, (y0 + y1) / 2), 25, 50, 75));
        EXPECT_TRUE(near(at(image, (x0 + x1) / 2, y1 + 4), 25, 50, 75));
        // Along the lower edge: the red border, or the stippled yellow outline with gaps.
        int red = 0, yellow = 0, columns = 0;
        // Skipping 6 pixels at both ends keeps the corners and the vertical edges out of the
        // count.
        for (int x = x0 + 6; x < x1 - 6; ++x, ++columns)
        {
            bool r = false, y = false;
            // The edge line may be rasterised a row above or below the truncated y0, so three rows
            // are searched, and a column counts once however many of them match.
            for (int dy = -1; dy <= 1; ++dy)
            {
                r = r || near(at(image, x, y0 + dy), 255, 0, 0);
                y = y || near(at(image, x, y0 + dy), 255, 255, 0);
            }
            red += r;
            yellow += y;
        }
        if (isSelected)
        {
            // Half the columns are expected, with a wide allowance for where the pattern starts:
            // of 28 columns, more than 7 and fewer than 21 must be yellow. A solid outline fails
            // the upper bound, a missing one the lower.
            EXPECT_GT(yellow, columns / 4);
            EXPECT_LT(yellow, 3 * columns / 4);
        }
        else
        {
            EXPECT_EQ(red, columns);
            EXPECT_EQ(yellow, 0);
        }
        // The text: white pixels inside the content.
        int white = 0;
        for (int y = int(anchor.y); y < int(anchor.y + content.y); ++y)
            for (int x = int(anchor.x); x < int(anchor.x + content.x); ++x)
                white += near(at(image, x, y), 255, 255, 255);
        EXPECT_GT(white, 50);
    }
}

TEST_F(LabelDrawing, HiddenLabelsDrawNothing)
{
    // Supplies the tag factory the first label needs to resolve its tag.
    TagFactory tags;
    auto dash = boxLabel(vec2f(100, 100), L"<dash>"); // resolves to "-"
    dash->setReportTagFactory(tags.factory);
    auto gliding = boxLabel(vec2f(300, 100), L"Hidden while gliding");
    labelMap(*gliding)["show_view_interpolation"] = false;
    auto noLabelMap = boxLabel(vec2f(100, 300), L"No map");
    noLabelMap->getParameterMap().erase("label");
    auto noFonts = boxLabel(vec2f(300, 300), L"No fonts");
    const Matrix camera = pixelCamera(W, H);
    const wxImage image = render(
        [&]
        {
            // All four are drawn as selected, so a stray selection outline would be noticed as
            // well as a stray box or text. Only the second is drawn with the interpolation flag
            // set, which its own map entry turns into hiding.
            dash->draw(fonts, camera, true, highlight, W, H, false, 1);
            gliding->draw(fonts, camera, true, highlight, W, H, true, 1);
            noLabelMap->draw(fonts, camera, true, highlight, W, H, false, 1);
            noFonts->draw(Fonts(), camera, true, highlight, W, H, false, 1);
        });
    int changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            changed += !near(at(image, x, y), 25, 50, 75);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(dash->getViewportWidth(), 1);
    EXPECT_EQ(gliding->getViewportWidth(), 1);

    // Not interpolating, the second label shows.
    const wxImage shown =
        render([&] { gliding->draw(fonts, camera, false, highlight, W, H, false, 1); });
    // One pixel left of the anchor at (300, 100) is already green, because the background extends
    // beyond the text by a margin.
    EXPECT_TRUE(near(at(shown, 299, 101), 0, 255, 0));
}

/// One label of each kind over a 3.2 m x 2.4 m view (200 pixels per metre).
struct FiveKinds
{
    boost::shared_ptr<ScreenLabelValidator> screen;
    boost::shared_ptr<WorldLabelValidator> world;
    boost::shared_ptr<WorldDirectedLabelValidator> directed;
    boost::shared_ptr<WorldDimensionLabelValidator> dimension;
    boost::shared_ptr<WorldSampleLabelValidator> sample;
    // The same five objects through their base class, in drawing order; a change made through a
    // typed pointer shows here too.
    std::vector<boost::shared_ptr<LabelValidator>> all;

    // Empties the map and names the kind before buildDescriptors runs, so nothing set earlier
    // survives. Label values must therefore be assigned afterwards, as the constructor does.
    static void makeKind(LabelValidator& label, const char* kind)
    {
        parameter_map_t& map = labelMap(label);
        map.clear();
        map["__descriptor_name__"] = std::string(kind);
        label.buildDescriptors();
    }

    FiveKinds()
    {
        screen = boost::make_shared<ScreenLabelValidator>(L"screen");
        world = boost::make_shared<WorldLabelValidator>(L"world");
        directed = boost::make_shared<WorldDirectedLabelValidator>(L"directed");
        dimension = boost::make_shared<WorldDimensionLabelValidator>(L"dimension");
        sample = boost::make_shared<WorldSampleLabelValidator>(L"sample");
        makeKind(*screen, "__screen__");
        makeKind(*world, "__world__");
        makeKind(*directed, "__world_directed__");
        makeKind(*dimension, "__world_dimension__");
        makeKind(*sample, "__world_sample__");
        all = {screen, world, directed, dimension, sample};

        // The pointer is reused for each label in turn. This position is a fraction of the view,
        // (25.6, 432) in pixels, whereas the world kinds take metres: (2.1, 1.9) lands at (420,
        // 380).
        parameter_map_t* m = screen->getLabelMap();
        (*m)["position"] = vec2f(0.04f, 0.9f);
        (*m)["text"] = std::wstring(L"Fixed label: wall junction, section A-A");
        (*m)["background_active"] = true;
        (*m)["background_color"] = vec4f(1, 1, 0.85f, 1);

        m = world->getLabelMap();
        (*m)["position"] = vec3f(2.1f, 1.9f, 0);
        (*m)["text"] = std::wstring(L"Label at (2.1, 1.9) m");
        (*m)["background_active"] = true;

        m = directed->getLabelMap();
        (*m)["position"] = vec3f(1.7f, 0.25f, 0);
        (*m)["point_position_0"] = vec3f(1.5f, 0.8f, 0);
        (*m)["text"] = std::wstring(L"Directed label\nto the block's corner");
        (*m)["background_active"] = true;
        (*m)["border_color"] = vec4f(0.8f, 0.1f, 0.1f, 1);

        m = dimension->getLabelMap();
        (*m)["point_position_0"] = vec3f(0.5f, 0.8f, 0);
        (*m)["point_position_1"] = vec3f(1.5f, 0.8f, 0);
        (*m)["orthogonal_distance"] = -0.15f;
        (*m)["unit"] = std::string("mm");
        (*m)["decimal_figures"] = 1;

        m = sample->getLabelMap();
        (*m)["position"] = vec3f(0.3f, 1.7f, 0);
        (*m)["point_position_0"] = vec3f(0.75f, 1.3f, 0);
        (*m)["text"] = std::wstring(L"T = ");
        (*m)["auto_height"] = false;
        (*m)["background_active"] = true;
        (*m)["background_color"] = vec4f(0.85f, 0.93f, 1, 1);
    }
};

TEST_F(LabelDrawing, EveryDrawLeavesTheGLStateItFound)
{
    FiveKinds kinds;
    const Matrix camera = ky::math::orthographic(0, 3.2, 0, 2.4, -1, 1);
    // Column-major and deliberately not the identity, so a label that resets a matrix instead of
    // restoring it is caught. The entries are exactly representable in binary, which allows the
    // exact comparison below.
    const GLdouble modelView[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 0, 1};
    const GLdouble projection[16] = {0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
    // Shows that the callback really ran; without it, a render that never called the scene would
    // skip the state checks unnoticed.
    bool checked = false;
    render(
        [&]
        {
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixd(projection);
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixd(modelView);
            // Depth testing and a width of 2 differ from GL's defaults, so falling back to the
            // defaults counts as a change.
            glEnable(GL_DEPTH_TEST);
            glLineWidth(2.0f);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            // Both passes matter, because a selected label also draws the stippled outline and
            // touches more state.
            for (bool selected : {false, true})
                for (const auto& label : kinds.all)
                {
                    SCOPED_TRACE(label->getName());
                    label->draw(fonts, camera, selected, highlight, W, H, false, 1);
                    GLdouble m[16], p[16];
                    glGetDoublev(GL_MODELVIEW_MATRIX, m);
                    glGetDoublev(GL_PROJECTION_MATRIX, p);
                    for (int i = 0; i < 16; ++i)
                    {
                        EXPECT_EQ(m[i], modelView[i]) << i;
                        EXPECT_EQ(p[i], projection[i]) << i;
                    }
                    // GL answers a polygon mode query with two values, front and back, so the
                    // array must hold two.
                    GLint mode[2] = {0, 0}, matrixMode = 0;
                    glGetIntegerv(GL_POLYGON_MODE, mode);
                    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
                    EXPECT_EQ(mode[0], GL_FILL);
                    EXPECT_EQ(matrixMode, GL_MODELVIEW);
                    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
                    EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
                    GLfloat width = 0;
                    glGetFloatv(GL_LINE_WIDTH, &width);
                    EXPECT_EQ(width, 2.0f);
                    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
                }
            checked = true;
        });
    EXPECT_TRUE(checked);
}

TEST_F(LabelDrawing, ScreenshotOfTheFiveKinds)
{
    auto simulation = solvedBlock();
    ASSERT_TRUE(simulation);
    auto manager = boost::make_shared<ky::heat_conduction_2d::SimulationResultGUIManager>(
        nullptr, simulation, nullptr);
    manager->invalidateRenderingData();
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"SI");

    FiveKinds kinds;
    kinds.sample->setSampleSource(manager);
    for (const auto& label : kinds.all)
        label->setUnitsManager(units);
    // The block spans (0.5, 0.8) .. (1.5, 1.3) in the view.
    auto& point = *boost::any_cast<vec3f>(&labelMap(*kinds.sample)["point_position_0"]);
    point = vec3f(0.25f, 0.25f, 0); // sampled in block coordinates ...
    kinds.sample->invalidate();
    ASSERT_TRUE(kinds.sample->validate());
    // The block is drawn shifted by (0.5, 0.8), which takes (0.25, 0.25) to (0.75, 1.05). The
    // sample label isn't invalidated again, so the text check still sees the value taken at the
    // first point.
    point = vec3f(0.75f, 1.05f, 0); // ... and shown at the same place of the drawn block
    kinds.dimension->invalidate();
    ASSERT_TRUE(kinds.dimension->validate());
    EXPECT_EQ(kinds.sample->getText(*kinds.sample->getLabelMap()), L"T = 5.00 \u00b0C");
    EXPECT_EQ(kinds.dimension->getText(*kinds.dimension->getLabelMap()), L"1000.0 mm");

    const Matrix camera = ky::math::orthographic(0, 3.2, 0, 2.4, -1, 1);
    const wxImage image = render(
        [&]
        {
            // The block, as the result view would show it behind the labels.
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            // The same extents as the camera handed to the labels, so the block and the labels
            // pointing at it line up.
            glOrtho(0, 3.2, 0, 2.4, -1, 1);
            glMatrixMode(GL_MODELVIEW);
            glLoadIdentity();
            glBegin(GL_QUADS);
            glColor3f(0.2f, 0.3f, 0.9f);
            glVertex2f(0.5f, 0.8f);
            glColor3f(0.9f, 0.3f, 0.2f);
            glVertex2f(1.5f, 0.8f);
            glVertex2f(1.5f, 1.3f);
            glColor3f(0.2f, 0.3f, 0.9f);
            glVertex2f(0.5f, 1.3f);
            glEnd();
            // Only the directed label is drawn as selected, so the picture shows the selection
            // outline once.
            for (const auto& label : kinds.all)
                label->draw(fonts, camera, label == kinds.directed, highlight, W, H, false, 1);
        });
    // Saved before the layout checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(image.SaveFile(termivo_test::programDir() + "/labels-view.png", wxBITMAP_TYPE_PNG));

    // Every label's box lies inside the picture and shows something other than the background.
    for (const auto& label : kinds.all)
    {
        SCOPED_TRACE(label->getName());
        vec2f anchor, content, origin, size;
        ASSERT_TRUE(label->hitPoint(fonts, camera, anchor, content, origin, size, false, -1, 1));
        EXPECT_GE(origin.x, 0);
        EXPECT_GE(origin.y, 0);
        EXPECT_LE(origin.x + size.x, W);
        EXPECT_LE(origin.y + size.y, H);
        int drawn = 0;
        for (int y = int(anchor.y); y < int(anchor.y + content.y); ++y)
            for (int x = int(anchor.x); x < int(anchor.x + content.x); ++x)
                drawn += !near(at(image, x, y), 25, 50, 75);
        EXPECT_GT(drawn, 100);
    }
    // The dimension line runs 96 pixels below the measured points (-0.15 x 640).
    WorldDimensionLabelValidator::Geometry g;
    // The results are in pixels: the measured point at 0.8 m lies at y = 160, which puts the
    // dimension line at 64.
    ASSERT_TRUE(kinds.dimension->computeGeometry(*kinds.dimension->getLabelMap(), camera, g));
    EXPECT_NEAR(g.a0.y, g.p0.y - 96, 0.01);
}

} // namespace
