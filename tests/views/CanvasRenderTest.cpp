// Pictures of the editing modes: construction lines over the grid (and the grid while snapping
// is off), area fills in their material colour, marked and stippled areas, and flat areas in
// 3-D. Writes canvas-mode0.png and canvas-mode2-3d.png beside the test programs.

#include "CanvasTestSupport.h"

#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "rendering/Camera2DGUIManager.h"

#include <boost/make_shared.hpp>

using ky::math::vec2;
using ky::math::vec3;
using views_test::CanvasTest;
using views_test::countNear;
using views_test::pixelIs;

namespace canvas_render_test
{

typedef ky::geometry::Graph2DGUIManager LinesManager;
typedef ky::geometry::lines_graph_t LinesGraph;
typedef ky::heat_conduction_2d::areas_graph_t AreasGraph;
typedef ky::heat_conduction_2d::Material Material;
typedef Termivo::GLCanvas::areas_manager_t AreasManager;

int to255(float c)
{
    return static_cast<int>(c * 255.f + 0.5f);
}

class CanvasRenderTest : public CanvasTest
{
protected:
    void SetUp() override
    {
        CanvasTest::SetUp();
        if (HasFatalFailure())
            return;
        graph = boost::make_shared<LinesGraph>(vec2<double>(16, 16), false, true);
        lines = boost::make_shared<LinesManager>(nullptr, graph, 40, 120);
        canvas->setConstructionLinesManager(lines);
    }

    /// A square of lines sharing its corners.
    void square(double x0, double y0, double size)
    {
        lines->addArch({vec2<double>(x0, y0), vec2<double>(x0 + size, y0),
                        vec2<double>(x0 + size, y0 + size), vec2<double>(x0, y0 + size)},
                       {0, 1, 1, 2, 2, 3, 3, 0}, false);
    }

    /// Fills the face at p with a material of colour c and thickness t.
    void fill(const vec2<double>& p, float r, float g, float b, double thickness)
    {
        Material m;
        m.color = ky::math::vec4<float>(r, g, b, 1.f);
        m.thickness = thickness;
        areas->setMaterial(m, false);
        areas->setMode(AreasManager::Assign);
        ASSERT_TRUE(areas->onLeftDown(p, 1e-4));
    }

    void makeAreas()
    {
        areasGraph = boost::make_shared<AreasGraph>(vec2<double>(16, 16), true);
        areas = boost::make_shared<AreasManager>(nullptr, graph, areasGraph, 40);
        canvas->setAreasManager(areas);
    }

    boost::shared_ptr<LinesGraph> graph;
    boost::shared_ptr<LinesManager> lines;
    boost::shared_ptr<AreasGraph> areasGraph;
    boost::shared_ptr<AreasManager> areas;
};

TEST_F(CanvasRenderTest, LinesOverTheGridAndTheInactiveGridWhileSpaceIsHeld)
{
    square(0, 0, 1);
    ASSERT_TRUE(canvas->zoomToExtent(false, 1.0));
    wxImage image = grab();
    image = grab(); // the second frame uses the camera the first one settled
    saveScreenshot(image, "canvas-mode0.png");

    // "construction_lines" (0.9, 0.1, 0) at the middle of every side.
    const vec2<double> mids[] = {{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}};
    for (const auto& m : mids)
    {
        const wxPoint p = pixelOf(m.x, m.y);
        EXPECT_GT(countNear(image, p.x, p.y, 1, 230, 26, 0, 3), 0) << m.x << ", " << m.y;
    }
    // Grid dots in "grid" (black) inside the square, none in "inactive_grid".
    const wxPoint c = pixelOf(0.5, 0.5);
    EXPECT_GT(countNear(image, c.x, c.y, 60, 0, 0, 0, 3), 20);
    EXPECT_EQ(0, countNear(image, c.x, c.y, 60, 102, 102, 102, 3));

    key(wxEVT_KEY_DOWN, WXK_SPACE);
    image = grab();
    EXPECT_GT(countNear(image, c.x, c.y, 60, 102, 102, 102, 3), 20);
    EXPECT_EQ(0, countNear(image, c.x, c.y, 60, 0, 0, 0, 3));
    key(wxEVT_KEY_UP, WXK_SPACE);
}

TEST_F(CanvasRenderTest, TheRulerShowsItsLengthInABoxAtItsMiddle)
{
    square(0, 0, 1);
    ASSERT_TRUE(canvas->zoomToExtent(false, 1.0));
    grab();
    canvas->setRulerMode(true);
    const wxPoint a = pixelOf(0.25, 0.25), b = pixelOf(0.75, 0.25);
    mouse(wxEVT_MOTION, a.x, a.y);
    mouse(wxEVT_LEFT_DOWN, a.x, a.y, true);
    EXPECT_EQ(2, canvas->getRulerState());
    mouse(wxEVT_MOTION, b.x, b.y);
    const wxImage image = grab();
    saveScreenshot(image, "canvas-ruler.png");
    // White text on a black box just below the middle of the measured segment.
    const wxPoint m((a.x + b.x) / 2, a.y);
    EXPECT_GT(countNear(image, m.x + 30, m.y + 9, 8, 0, 0, 0, 3), 40);
    EXPECT_GT(countNear(image, m.x + 30, m.y + 9, 30, 255, 255, 255, 60), 10);
}

TEST_F(CanvasRenderTest, AreasFillInTheirColourAndMarkedOnesStandOut)
{
    square(0, 0, 1);
    square(1.5, 0, 1);
    makeAreas();
    fill(vec2<double>(0.5, 0.5), 0.2f, 0.4f, 0.8f, 0.0);
    fill(vec2<double>(2.0, 0.5), 0.9f, 0.7f, 0.1f, 0.0);
    ASSERT_EQ(2u, areasGraph->cycles.size());
    canvas->setViewMode(2, false);
    ASSERT_TRUE(canvas->zoomToExtent(false, 1.0));
    grab();
    wxImage image = grab();
    const wxPoint a = pixelOf(0.5, 0.5), b = pixelOf(2.0, 0.5);
    EXPECT_TRUE(pixelIs(image, a.x, a.y, to255(0.2f), to255(0.4f), to255(0.8f)));
    EXPECT_TRUE(pixelIs(image, b.x, b.y, to255(0.9f), to255(0.7f), to255(0.1f)));

    // Marked: the member red, the others a checkerboard of light grey over the background.
    const AreasGraph::Cycle* first =
        areasGraph->cycles[0]->color.x < 0.5f ? areasGraph->cycles[0] : areasGraph->cycles[1];
    canvas->getMarkedAreas().insert(first);
    image = grab();
    EXPECT_EQ(25, countNear(image, a.x, a.y, 2, 255, 0, 0));
    const int grey = countNear(image, b.x, b.y, 2, 230, 230, 230);
    const int behind = countNear(image, b.x, b.y, 2, 179, 179, 179);
    EXPECT_GT(grey, 8);
    EXPECT_GT(behind, 8);
    EXPECT_EQ(25, grey + behind);

    // A new view mode forgets the marks.
    canvas->setViewMode(2, false);
    EXPECT_TRUE(canvas->getMarkedAreas().empty());
}

TEST_F(CanvasRenderTest, In3DAFlatAreaShowsOnlyItsOutline)
{
    square(0, 0, 1);
    square(1.5, 0, 1);
    makeAreas();
    fill(vec2<double>(0.5, 0.5), 0.2f, 0.4f, 0.8f, 0.0);
    fill(vec2<double>(2.0, 0.5), 0.9f, 0.7f, 0.1f, 0.4);
    canvas->setViewMode(2, false);
    canvas->resetCamera(true, false);
    ASSERT_TRUE(canvas->getCameraManager().getActiveCamera().is3D);
    ASSERT_TRUE(canvas->zoomToExtent(false, 1.0));
    grab();
    const wxImage image = grab();
    saveScreenshot(image, "canvas-mode2-3d.png");
    const wxPoint a = pixelOf(0.5, 0.5, 0.0);
    EXPECT_EQ(0, countNear(image, a.x, a.y, 3, to255(0.2f), to255(0.4f), to255(0.8f), 12));
    // The thick area is lit: its top is some shade of its colour, not the background.
    const wxPoint b = pixelOf(2.0, 0.5, 0.4);
    EXPECT_FALSE(pixelIs(image, b.x, b.y, 179, 179, 179, 3));
    EXPECT_GT(image.GetRed(b.x, b.y), image.GetBlue(b.x, b.y));
}

} // namespace canvas_render_test
