// Annotations: the stroke size of a section element, when its base arrows appear (elements
// mode, or a result with a length), the box-dimension texts by kind, and temperature texts
// that give way to each other while every point keeps its dot.

#include "CanvasTestSupport.h"

#include "editing/Graph2DElementsGUIManager.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "editing/BoxDimensionGUIManager.h"
#include "project/BoxDimension.h"
#include "project/ProjectData.h"
#include "rendering/Camera2DGUIManager.h"
#include "results/SimulationRenderingData.h"
#include "results/SimulationResultGUIManager.h"

#include <GL/glew.h>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using ky::math::vec2;
using ky::math::vec3;
using ky::math::vec4;
using views_test::CanvasTest;

namespace annotations_test
{

// The graph and canvas types are long to spell out, so the tests below use these two names for the
// manager that owns the section elements and for one element taken by itself.
typedef ky::geometry::Graph2DElementsGUIManager ElementsManager;
typedef ky::heat_conduction_2d::SectionElement Element;

TEST(SectionElementFigure, TheStrokeSizeComesFromTheSmallerOfWidthAndLength)
{
    // E is the expected stroke size, one twentieth of the smaller side: 0.4 / 20 = 0.02 when the
    // width is smaller, 1.0 / 20 = 0.05 when the length is smaller, and 2.0 / 20 = 0.1 when both
    // are equal.
    struct Case
    {
        double width, length, E;
    } cases[] = {{0.4, 1.0, 0.02}, {3.0, 1.0, 0.05}, {2.0, 2.0, 0.1}};
    for (const Case& c : cases)
    {
        // The base runs from the origin along the x axis, so an offset across the base can be read
        // from y alone and a shortening along it from x alone.
        Element e;
        e.v1 = vec2<double>(0, 0);
        e.v2 = vec2<double>(c.length, 0);
        e.width = c.width;
        std::vector<vec2<double>> lines;
        EXPECT_NEAR(Termivo::GLCanvas::sectionElementLines(e, true, false, lines), c.E, 1e-12);
        // Each stroke takes two points: 4 for the base lines, 8 for the arrowheads, 4 for the
        // ticks and 2 for the section line. This has to be an assertion that ends the test,
        // because the checks below index into the vector by that order.
        ASSERT_EQ(lines.size(), 18u); // two base lines, four arrowhead strokes, two ticks, line
        // The base lines run E/8 either side of the base, shortened by E/8 at each end.
        EXPECT_NEAR(lines[0].y, c.E / 8, 1e-12);
        // With E = 0.02 and length 1.0 the first base line goes from x = 0.0025 to x = 0.9975 at y
        // = 0.0025, and the second lies at y = -0.0025.
        EXPECT_NEAR(lines[0].x, c.E / 8, 1e-12);
        EXPECT_NEAR(lines[1].x, c.length - c.E / 8, 1e-12);
        EXPECT_NEAR(lines[2].y, -c.E / 8, 1e-12);
        // Ticks are 2E long, across the section line.
        const vec2<double> tick = lines[12] - lines[13];
        EXPECT_NEAR(std::sqrt(tick.x * tick.x + tick.y * tick.y), 2 * c.E, 1e-12);
    }
}

class AnnotationsTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        // A fatal failure in the base class only returns from its own SetUp, so it has to be asked
        // for here before the canvas is used.
        if (HasFatalFailure())
            return;
        lines = boost::make_shared<ky::geometry::lines_graph_t>(vec2<double>(16, 16), false, true);
        elementsGraph = boost::make_shared<ky::heat_conduction_2d::elements_graph_t>(
            vec2<double>(16, 16), true);
        elements = boost::make_shared<ElementsManager>(nullptr, lines, elementsGraph, 40);
        // The layer data holds the addresses of fixture members. A test that assigns new values to
        // results therefore changes what the canvas draws next without handing the data over
        // again.
        data = std::make_shared<Termivo::GLCanvas::ResultLayerData>();
        data->settings = &renderingSettings;
        data->elementResults = &results;
        canvas->setResultLayerData(data);
        // The field under the annotations of mode 4: a flat colour.
        const double corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        // Two triangles, (0,0) (1,0) (1,1) and (0,0) (1,1) (0,1), cover the unit square. The
        // corners on their shared diagonal are stored twice, so each index is simply the number of
        // its vertex. Every vertex adds one position, one colour and three coefficients; these
        // arrays have to grow in step.
        for (int v = 0; v < 6; ++v)
        {
            field.positions.emplace_back(corners[v][0], corners[v][1], 0.0);
            field.colors.emplace_back(0.5f, 0.5f, 0.9f, 1.f);
            field.coefficients.insert(field.coefficients.end(), {0.5f, 0.f, 0.f});
            field.indices.push_back(static_cast<std::uint32_t>(v));
        }
        field.displayMax = field.valueMax = 1;
        field.displayScale = field.valueScale = 1;
        data->temperature = &field;
    }

    // Puts the unit square back into view after each change of mode, so that two frames of one
    // case have the same camera and can be compared pixel by pixel.
    void show(int mode)
    {
        canvas->setViewMode(mode, false);
        canvas->getCameraManager().zoomToBox(vec3<double>(0, 0, 0), vec3<double>(1, 1, 0), 0.95);
    }

    /// Pixels that differ between two frames in the box of half side `half` around (x, y).
    int changed(const wxImage& a, const wxImage& b, double x, double y, int half)
    {
        // The box is (2 * half + 1) pixels wide and high, so a half of 0 compares a single pixel.
        // Nothing clips it to the image: the point has to lie at least half pixels away from the
        // border. The position follows the current camera, so call show() first.
        const wxPoint p = pixelOf(x, y);
        int n = 0;
        for (int j = p.y - half; j <= p.y + half; ++j)
            for (int i = p.x - half; i <= p.x + half; ++i)
                n += !views_test::pixelIs(b, i, j, a.GetRed(i, j), a.GetGreen(i, j),
                                          a.GetBlue(i, j), 3);
        return n;
    }

    parameter_map_t renderingSettings;
    std::vector<parameter_map_t> results;
    std::shared_ptr<Termivo::GLCanvas::ResultLayerData> data;
    ky::heat_conduction_2d::SimulationSubRenderingData field;
    boost::shared_ptr<ky::geometry::lines_graph_t> lines;
    boost::shared_ptr<ky::heat_conduction_2d::elements_graph_t> elementsGraph;
    boost::shared_ptr<ElementsManager> elements;
};

TEST_F(AnnotationsTest, BaseArrowsShowWhereTheElementCarriesHeatFlowAndHasALength)
{
    struct Case
    {
        const char* name;
        int mode;
        bool affects;
        bool withLength;
        // Expected result: the element carries heat flow and, in addition, either the mode is 1 or
        // its result has a length.
        bool arrows;
    } cases[] = {
        {"elements mode", 1, true, false, true},
        {"elements mode, no heat flow", 1, false, false, false},
        {"temperature mode with a length", 4, true, true, true},
        {"temperature mode without a length", 4, true, false, false},
        {"temperature mode, no heat flow", 4, false, true, false},
    };
    for (const Case& c : cases)
    {
        // The managers and the element of the previous case are taken away first, otherwise the
        // reference frame would already contain the figure and the comparison would find no
        // difference.
        elements->getSectionElements()->clear();
        canvas->setElementsManager(nullptr);
        canvas->setSectionElementManagers({});
        show(c.mode);
        const wxImage without = grab();

        parameter_map_t map;
        map["affect_heat_flow"] = c.affects;
        map["name"] = std::wstring(L"S1");
        ASSERT_TRUE(elements->addSectionElement(vec2<double>(0.2, 0.5), vec2<double>(0.8, 0.5), 0,
                                                0.6, 0, map));
        parameter_map_t result;
        result["u"] = 1.25;
        // Without a length the key is left out altogether instead of being set to zero.
        if (c.withLength)
            result["length"] = 0.6;
        parameter_map_t perElement;
        // The list was cleared at the start of the case, so the element just added is number 0.
        perElement["element_0"] = result;
        results = {perElement};
        // The two modes get the element by different routes: the elements manager in mode 1, the
        // list of section element managers in mode 4.
        if (c.mode == 1)
            canvas->setElementsManager(elements);
        else
            canvas->setSectionElementManagers({elements});
        show(c.mode);
        const wxImage with = grab();
        if (c.mode == 4 && c.withLength && c.affects)
            saveScreenshot(with, "result-mode4-annotations.png");
        // Between the start arrowhead and the start handle only the base lines are drawn.
        EXPECT_EQ(changed(without, with, 0.27, 0.5, 3) > 0, c.arrows) << c.name;
        // The section line through the centre is always there.
        EXPECT_GT(changed(without, with, 0.5, 0.6, 2), 0) << c.name;
    }
}

TEST_F(AnnotationsTest, ABoxDimensionShowsItsFourHandles)
{
    auto project = boost::make_shared<Termivo::ProjectData>(
        std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(),
        vec2<double>(2.0, 2.0));
    Termivo::BoxDimension box;
    box.setGeometry(0.4, vec2<double>(0.2, 0.5), vec2<double>(0.8, 0.5));
    project->getBoxDimensions().push_back(box);
    // Project and results manager are set before the reference frame, so the box dimension manager
    // is the only thing that differs between the two frames.
    canvas->setProjectData(project);
    canvas->setResultsManager(
        boost::make_shared<ky::heat_conduction_2d::SimulationResultGUIManager>(nullptr, nullptr,
                                                                               nullptr));
    show(4);
    const wxImage without = grab();
    canvas->setBoxDimensionManager(boost::make_shared<Termivo::BoxDimensionGUIManager>(
        nullptr, Termivo::BoxDimensionGUIManager::snap_graph_source_t(), project));
    show(4);
    const wxImage with = grab();
    saveScreenshot(with, "box-dimension-handles.png");
    // Just outside each end point, where neither its line nor its arrowhead reaches, the
    // handle's point shows.
    const double pixel = canvas->getCameraManager().screenToWorldLength(1);
    const struct
    {
        vec2<double> at, outwards;
    } ends[] = {{box.v0, {-1, 0}}, {box.v1, {1, 0}}, {box.v2, {0, -1}}, {box.v3, {0, 1}}};
    // The step of 1.2 pixels is turned into world units with the zoom set by show(4), so the check
    // stays next to the end point whatever the size of the canvas. Just one pixel is compared
    // there.
    for (const auto& end : ends)
    {
        const vec2<double> p = end.at + end.outwards * (1.2 * pixel);
        EXPECT_GT(changed(without, with, p.x, p.y, 0), 0) << end.at.x << ", " << end.at.y;
    }
    // The figure itself is there between them.
    EXPECT_GT(changed(without, with, 0.5, 0.5, 1), 0);
}

TEST_F(AnnotationsTest, BoxTextsArePrefixedByTheKindOfBox)
{
    struct Case
    {
        int kind;
        const wchar_t* width;
        const wchar_t* length;
    } cases[] = {{0, L"Frame\nWidth: 30.00 mm", L"Frame\nLength: 250.00 mm"},
                 {1, L"Insulation Panel\nWidth: 30.00 mm", L"Insulation Panel\nLength: 250.00 mm"},
                 {2, L"Width: 30.00 mm", L"Length: 250.00 mm"}};
    for (const Case& c : cases)
    {
        // Geometry is given in metres and the texts are in millimetres: 0.03 becomes 30.00 mm and
        // 0.25 becomes 250.00 mm. Kind 2 has no prefix line.
        Termivo::BoxDimension box;
        box.setGeometry(0.03, vec2<double>(0, 0), vec2<double>(0.25, 0));
        box.kind = c.kind;
        EXPECT_EQ(canvas->boxDimensionText(box, true), c.width) << c.kind;
        EXPECT_EQ(canvas->boxDimensionText(box, false), c.length) << c.kind;
    }
}

/// Draws through `draw` with the camera and client state of a frame into a white target of
/// the canvas's size and reads it back (upright RGB).
wxImage drawnAlone(Termivo::GLCanvas& canvas, const std::function<void()>& draw)
{
    const int w = canvas.getWidth(), h = canvas.getHeight();
    GLuint framebuffer = 0, colour = 0;
    glGenRenderbuffersEXT(1, &colour);
    glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, colour);
    glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_RGBA8, w, h);
    glGenFramebuffersEXT(1, &framebuffer);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, framebuffer);
    glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT,
                                 colour);
    // An ASSERT cannot be used here, since it returns without a value and this function returns an
    // image.
    EXPECT_EQ(glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT), GL_FRAMEBUFFER_COMPLETE_EXT);
    glViewport(0, 0, w, h);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto& camera = canvas.getCameraManager();
    // The canvas's own matrices are pushed and restored after reading back, so the drawing leaves
    // them as they were.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(camera.getProjection().data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(camera.getModelView().data());
    glEnableClientState(GL_VERTEX_ARRAY); // as during a frame
    draw();
    glDisableClientState(GL_VERTEX_ARRAY);
    glFinish();
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 3);
    // The pixels have to be read while the framebuffer is still bound; after it is unbound the
    // read would go to the window.
    glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    // Rows are packed without padding to match the buffer of w * 3 bytes a row. With the default
    // alignment of 4, a width of 401 would write 1204 bytes a row instead of 1203 and run past the
    // end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // The model view stack is still the current one here, which relies on draw() leaving the
    // matrix mode as it found it.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    glDeleteFramebuffersEXT(1, &framebuffer);
    glDeleteRenderbuffersEXT(1, &colour);
    wxImage image(w, h, false);
    // OpenGL delivers the bottom row first and wxImage stores the top row first, so row 0 is
    // copied to row h - 1.
    for (int row = 0; row < h; ++row)
        std::copy_n(pixels.data() + static_cast<std::size_t>(row) * w * 3, w * 3,
                    image.GetData() + static_cast<std::size_t>(h - 1 - row) * w * 3);
    return image;
}

TEST_F(AnnotationsTest, OverlappingTemperatureTextsGiveWayButEveryDotIsDrawn)
{
    show(4);
    grab(); // the camera's matrices of a frame
    // drawnAlone calls OpenGL directly and needs the canvas's context to be current.
    ASSERT_TRUE(canvas->makeCurrent());
    ky::heat_conduction_2d::LabelSettings labels;
    // A yellow background makes a text findable by counting yellow pixels, without reading its
    // letters.
    labels.background = true;
    labels.backgroundColor = vec4<float>(1, 1, 0, 1);
    // The second point lies 20 pixels right of the first: its text would cover the first one's.
    vec3<double> beside;
    const wxPoint first = pixelOf(0.3, 0.5);
    canvas->getCameraManager().screenToWorld(first.x + 20.5, first.y + 0.5, beside);
    // The third coordinate is the temperature to be written, not a height.
    const std::vector<vec3<double>> points{vec3<double>(0.3, 0.5, 12.5),
                                           vec3<double>(beside.x, beside.y, 13.0),
                                           vec3<double>(0.7, 0.2, 4.0)};
    // Starts at a value no drawing returns as a count, so a callback that never ran cannot pass
    // the check.
    int drawn = -1;
    const wxImage image = drawnAlone(*canvas,
                                     [&]()
                                     {
                                         // An empty placement map for this drawing, so that only
                                         // these three points compete for room.
                                         Termivo::TextPlacementMap map;
                                         drawn = canvas->drawTemperaturePoints(points, labels, map);
                                     });
    // Three points but two texts: the two neighbours share the room of one, and the third stands
    // far from both.
    EXPECT_EQ(drawn, 2);
    for (const vec3<double>& p : points)
    {
        const wxPoint dot = pixelOf(p.x, p.y);
        EXPECT_GT(views_test::countNear(image, dot.x, dot.y, 2, 0, 0, 255, 3), 0)
            << p.x << ", " << p.y;
    }
    const wxPoint far = pixelOf(0.7, 0.2);
    EXPECT_GT(views_test::countNear(image, far.x + 30, far.y, 8, 255, 255, 0, 3), 20);
    EXPECT_EQ(canvas->formatTemperature(12.5), L"12.50 °C");
    // A value that rounds to zero has no sign.
    EXPECT_EQ(canvas->formatTemperature(-0.0002), L"0.00 °C");
    // The sign depends on the rounded figure: -0.006 rounds to -0.01 at two decimals and keeps it.
    EXPECT_EQ(canvas->formatTemperature(-0.006), L"-0.01 °C");
}

TEST_F(AnnotationsTest, TheLowestAndHighestTemperatureTextsAreNeverTheOnesHidden)
{
    show(4);
    grab();
    ASSERT_TRUE(canvas->makeCurrent());
    ky::heat_conduction_2d::LabelSettings labels;
    labels.background = true;
    labels.backgroundColor = vec4<float>(1, 1, 0, 1);
    const wxPoint first = pixelOf(0.3, 0.5);
    vec3<double> beside;
    canvas->getCameraManager().screenToWorld(first.x + 20.5, first.y + 0.5, beside);
    // The point 20 pixels right of the first comes second in the list, its text over the first
    // one's; the list's lowest (or highest) figure is the one whose text stays.
    struct Case
    {
        double firstValue, besideValue, farValue;
    };
    // In both cases the first point has the middle figure, 12.5. The neighbour is the lowest in
    // one (11.0 against 13.0) and the highest in the other (14.0 against 11.0), so its text has to
    // win although it comes later in the list.
    for (const Case& c : {Case{12.5, 11.0, 13.0}, Case{12.5, 14.0, 11.0}})
    {
        SCOPED_TRACE(c.besideValue);
        const std::vector<vec3<double>> points{vec3<double>(0.3, 0.5, c.firstValue),
                                               vec3<double>(beside.x, beside.y, c.besideValue),
                                               vec3<double>(0.7, 0.2, c.farValue)};
        int drawn = -1;
        const wxImage image = drawnAlone(*canvas,
                                         [&]()
                                         {
                                             Termivo::TextPlacementMap map;
                                             drawn =
                                                 canvas->drawTemperaturePoints(points, labels, map);
                                         });
        EXPECT_EQ(drawn, 2);
        // The first point's text would start 10 pixels right of it; the second's starts 30.
        EXPECT_EQ(views_test::countNear(image, first.x + 16, first.y, 6, 255, 255, 0, 3), 0);
        EXPECT_GT(views_test::countNear(image, first.x + 45, first.y, 6, 255, 255, 0, 3), 10);
    }
}

} // namespace annotations_test
