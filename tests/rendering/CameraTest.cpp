// The camera: its matrix helpers against independent constructions, zoom limits, snapping,
// grid scale, wheel zoom about the mouse, the gestures' state machine, transitions and the
// depth pick, with the pixel <-> world conversions agreeing both ways and with GL.

#include "RenderingTestSupport.h"

#include "project/Matrix4.h"
#include "rendering/Camera2DGUIManager.h"

#include <cfloat>
#include <cmath>

using ky::math::mat4;
using ky::math::quat;
using ky::math::vec2;
using ky::math::vec3;
using Termivo::Camera2DGUIManager;
using Termivo::CameraView;

namespace
{
const double kPi = 3.14159265358979323846;

void expectMatrixNear(const mat4& a, const mat4& b, double tol)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

// The camera of the main view.
struct MainCamera : Camera2DGUIManager
{
    MainCamera() : Camera2DGUIManager(2.0, 1.2, static_cast<double>(0.01f), 170.0, 0.005) {}
};

CameraView camera(double x, double y, double zoom, double theta = 0.0, bool is3D = false)
{
    return CameraView(vec3<double>(x, y, 0), zoom, 0.0, theta, 0.0, 0.0, is3D);
}
} // namespace

TEST(CameraMath, QuaternionsAndMatricesAgree)
{
    // Rotations from angles -> quaternion -> matrix give back the rotation.
    const double angles[][4] = {{0, 0, 0, 0},   {0.3, 0, 0, 0},     {0, 1.1, 0, 0},
                                {0, 0, -0.7, 0}, {0.2, 0.4, 0.6, 0.8}, {3.0, -2.5, 1.5, -0.1}};
    for (const auto& a : angles)
    {
        double r[3][3];
        ky::math::rotationFromAngles(a[0], a[1], a[2], a[3], r);
        quat<double> q;
        ky::math::matrixToQuaternion(r, q);
        const mat4 m = ky::math::quaternionToMatrix(q);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(m[4 * i + j], r[i][j], 1e-12) << a[0] << " " << a[1];
        // Same as the product of the single-axis rotations.
        const mat4 p = ky::math::multiply(
            ky::math::multiply(ky::math::rotationZ(a[0]), ky::math::rotationX(a[1])),
            ky::math::multiply(ky::math::rotationY(a[2]), ky::math::rotationZ(a[3])));
        expectMatrixNear(m, p, 1e-12);
    }
    // Row-vector convention: (1, 0, 0) turned a quarter about z is (0, 1, 0).
    const vec3<double> p = ky::math::transformPoint(ky::math::rotationZ(kPi / 2), vec3<double>(1, 0, 0));
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
}

TEST(CameraMath, NlerpTakesTheShorterArc)
{
    quat<double> q90;
    ky::math::matrixToQuaternion(ky::math::rotationZ(kPi / 2), q90);
    const quat<double> id;
    const quat<double> half = ky::math::nlerp(id, q90, 0.5);
    EXPECT_NEAR(half.w, std::cos(kPi / 8), 1e-12);
    EXPECT_NEAR(half.z, std::sin(kPi / 8), 1e-12);
    // The same rotation written with the opposite sign blends the same way.
    const quat<double> neg = ky::math::nlerp(id, quat<double>(-q90.w, -q90.x, -q90.y, -q90.z), 0.5);
    EXPECT_NEAR(neg.w, half.w, 1e-12);
    EXPECT_NEAR(neg.z, half.z, 1e-12);
}

TEST(CameraMath, AffineInverse)
{
    const mat4 m = ky::math::multiply(
        ky::math::multiply(ky::math::rotationX(0.4), ky::math::scale4(2.0, 3.0, 0.5)),
        ky::math::translation4(1.0, -2.0, 3.0));
    expectMatrixNear(ky::math::multiply(m, ky::math::affineInverse(m)), ky::math::identity4(),
                     1e-12);
    mat4 projective = m;
    projective[3] = 0.5;
    expectMatrixNear(ky::math::affineInverse(projective), ky::math::identity4(), 0.0);
    expectMatrixNear(ky::math::affineInverse(ky::math::scale4(1.0, 0.0, 1.0)),
                     ky::math::identity4(), 0.0);
}

TEST(CameraViewInterpolation, BlendsEachPart)
{
    CameraView a = camera(0, 0, 2);
    CameraView b = camera(2, -4, 6, kPi / 2, true);
    a.interpolation_time = 100;
    b.interpolation_time = 900;
    const CameraView c = CameraView::interpolate(a, b, 0.25);
    EXPECT_DOUBLE_EQ(c.center.x, 0.5);
    EXPECT_DOUBLE_EQ(c.center.y, -1.0);
    EXPECT_DOUBLE_EQ(c.zoom, 3.0);
    EXPECT_TRUE(c.is3D);
    EXPECT_EQ(c.interpolation_time, 100);
    EXPECT_NEAR(c.q.w * c.q.w + c.q.x * c.q.x + c.q.y * c.q.y + c.q.z * c.q.z, 1.0, 1e-12);
}

TEST(Camera, ZoomStaysWithinItsLimits)
{
    MainCamera cam;
    EXPECT_EQ(cam.getActiveCamera().zoom, 2.0);
    CameraView c = cam.getActiveCamera();
    c.zoom = 150;
    cam.setActiveCamera(c);
    cam.zoomIn();
    EXPECT_EQ(cam.getActiveCamera().zoom, 170.0); // 180 is above the maximum
    c.zoom = 0.011;
    cam.setActiveCamera(c);
    cam.zoomOut();
    EXPECT_EQ(cam.getActiveCamera().zoom, static_cast<double>(0.01f));
}

TEST(Camera, SnapToGrid)
{
    const struct
    {
        double in, step, out;
    } cases[] = {{2.25, 1, 2}, {2.75, 1, 3}, {2.5, 1, 2.5}, {-2.25, 1, -2}, {-2.75, 1, -3},
                 {0.61, 0.2, 0.6}, {7.0, 1, 7}};
    for (const auto& c : cases)
    {
        double x = c.in, y = c.in;
        Camera2DGUIManager::snapToGrid(x, y, c.step);
        EXPECT_NEAR(x, c.out, 1e-12) << c.in;
        EXPECT_NEAR(y, c.out, 1e-12) << c.in;
    }
}

TEST(Camera, GridScaleDoublesAsTheZoomHalves)
{
    MainCamera cam;
    cam.setViewportSize(400, 300);
    // One cell of step 0.0125 at zoom 2 is 0.0125 x 2 x 400 = 10 pixels.
    const double zooms[] = {2.0, 1.0, 0.5, 0.25};
    const double scales[] = {1.0, 2.0, 4.0, 8.0};
    for (int i = 0; i < 4; ++i)
    {
        cam.setActiveCamera(camera(0, 0, zooms[i]));
        cam.blendDisplayedCamera(1.0);
        EXPECT_EQ(cam.getGridScale(0.0125, 10), scales[i]) << zooms[i];
    }
    EXPECT_EQ(cam.getGridScale(0.0, 10), 1.0);
}

TEST(Camera, ScreenAndWorldRoundTripExactly)
{
    MainCamera cam;
    cam.setViewportSize(401, 299);
    cam.setActiveCamera(camera(0.37, -1.25, 3.5));
    cam.blendDisplayedCamera(1.0);
    for (const vec2<double>& w : {vec2<double>(0.37, -1.25), vec2<double>(0.5, 0.1),
                                  vec2<double>(-2.0, 3.0)})
    {
        const vec2<double> px = cam.worldToScreen(w.x, w.y);
        vec3<double> back;
        cam.screenToWorld(px.x, px.y, back);
        EXPECT_NEAR(back.x, w.x, 1e-12);
        EXPECT_NEAR(back.y, w.y, 1e-12);
    }
    // The centre is in the middle; y grows upwards in the world, downwards on screen.
    const vec2<double> mid = cam.worldToScreen(0.37, -1.25);
    EXPECT_DOUBLE_EQ(mid.x, 200.5);
    EXPECT_DOUBLE_EQ(mid.y, 149.5);
    EXPECT_LT(cam.worldToScreen(0.37, 0.0).y, mid.y);
    EXPECT_DOUBLE_EQ(cam.worldToScreenLength(1.0), 401 * 3.5);
    EXPECT_DOUBLE_EQ(cam.screenToWorldLength(401 * 3.5), 1.0);

    // A viewport without area keeps the last one.
    const mat4 projection = cam.getProjection();
    cam.setViewportSize(0, 100);
    cam.setViewportSize(100, 0);
    EXPECT_EQ(cam.getViewportWidth(), 401);
    expectMatrixNear(cam.getProjection(), projection, 0.0);
    const vec2<double> again = cam.worldToScreen(0.37, -1.25);
    EXPECT_TRUE(std::isfinite(again.x) && std::isfinite(again.y));
}

TEST(Camera, TransitionsBlendWithSmoothstep)
{
    MainCamera cam;
    cam.blendDisplayedCamera(1.0); // shows "default": centre 0, zoom 2
    cam.setNamedView(L"other", camera(1.0, 1.0, 4.0));
    cam.animateToNamedView(L"other");
    EXPECT_EQ(cam.getStartCamera().zoom, 2.0);
    cam.blendDisplayedCamera(0.5);
    EXPECT_DOUBLE_EQ(cam.getDisplayedCamera().zoom, 3.0);
    EXPECT_DOUBLE_EQ(cam.getDisplayedCamera().center.x, 0.5);
    cam.blendDisplayedCamera(0.25); // 3t^2 - 2t^3 = 0.15625
    EXPECT_DOUBLE_EQ(cam.getDisplayedCamera().zoom, 2.0 + 2.0 * 0.15625);
    cam.blendDisplayedCamera(1.0);
    EXPECT_EQ(cam.getDisplayedCamera().zoom, 4.0);

    // Camera edits change the active named view in place.
    cam.zoomIn();
    CameraView other;
    ASSERT_TRUE(cam.getNamedView(L"other", other));
    EXPECT_DOUBLE_EQ(other.zoom, 4.8);
    EXPECT_FALSE(cam.getNamedView(L"missing", other));
    cam.resetNamedViews();
    EXPECT_EQ(cam.getActiveCamera().zoom, 2.0);
    EXPECT_EQ(cam.getNamedViews().size(), 2u);
}

// The tests below read the depth buffer, so they run with a canvas's context current.
class CameraGLTest : public termivo_test::GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        w = canvas->getWidth();
        h = canvas->getHeight();
        cam.setViewportSize(w, h);
        glViewport(0, 0, w, h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void showActive()
    {
        cam.beginDraw(1.0, vec3<double>(-1, -1, 0), vec3<double>(1, 1, 0), 0.0);
        cam.endDraw();
    }

    MainCamera cam;
    int w = 0, h = 0;
};

TEST_F(CameraGLTest, WheelKeepsThePointUnderTheMouse)
{
    cam.setActiveCamera(camera(0.3, -0.2, 2.0));
    showActive();
    const vec2<int> mouse(310, 80);
    cam.onMouseMove(mouse);
    const vec3<double> world = cam.getMousePointOnPlane();

    EXPECT_TRUE(cam.wheelZoom(120, 120));
    EXPECT_DOUBLE_EQ(cam.getActiveCamera().zoom, 2.4);
    showActive();
    vec3<double> after;
    cam.screenToWorld(mouse.x, mouse.y, after);
    EXPECT_NEAR(after.x, world.x, 1e-9);
    EXPECT_NEAR(after.y, world.y, 1e-9);

    // Towards the user: zoom out about the centre.
    const vec3<double> centre = cam.getActiveCamera().center;
    cam.wheelZoom(-240, 120);
    EXPECT_DOUBLE_EQ(cam.getActiveCamera().zoom, 2.4 / 1.4);
    EXPECT_EQ(cam.getActiveCamera().center, centre);

    // A delta of 0 does nothing.
    const CameraView before = cam.getActiveCamera();
    cam.wheelZoom(120, 0);
    EXPECT_EQ(cam.getActiveCamera().zoom, before.zoom);
    EXPECT_EQ(cam.getActiveCamera().center, before.center);
}

TEST_F(CameraGLTest, ZoomRectangle)
{
    cam.setActiveCamera(camera(0.0, 0.0, 2.0));
    showActive();
    cam.setDragState(Camera2DGUIManager::DragZoomRect);

    // A click without movement leaves the camera as it was.
    cam.onMouseMove(vec2<int>(100, 100));
    EXPECT_TRUE(cam.addZoomRectPoint());
    EXPECT_FALSE(cam.addZoomRectPoint()); // already started
    EXPECT_TRUE(cam.endDrag());
    EXPECT_EQ(cam.getActiveCamera().zoom, 2.0);
    EXPECT_EQ(cam.getActiveCamera().center, vec3<double>(0, 0, 0));
    EXPECT_EQ(cam.getDragState(), Camera2DGUIManager::DragZoomRect);

    // A dragged rectangle fills 95 % of the view.
    cam.onMouseMove(vec2<int>(100, 100));
    vec3<double> a = cam.getMousePointOnPlane();
    EXPECT_TRUE(cam.addZoomRectPoint());
    EXPECT_TRUE(cam.onMouseMove(vec2<int>(180, 150)));
    EXPECT_EQ(cam.getZoomRectLines().size(), 8u);
    vec3<double> b = cam.getMousePointOnPlane();
    EXPECT_TRUE(cam.endDrag());
    EXPECT_EQ(cam.getDragState(), Camera2DGUIManager::DragZoomRect);
    EXPECT_FALSE(cam.isZoomRectStarted());
    EXPECT_NEAR(cam.getActiveCamera().center.x, (a.x + b.x) / 2, 1e-12);
    EXPECT_NEAR(cam.getActiveCamera().center.y, (a.y + b.y) / 2, 1e-12);
    const double dx = b.x - a.x, dy = a.y - b.y;
    const double expected =
        std::min(1.0 / dx, static_cast<double>(h) / (w * dy)) * static_cast<double>(0.95f);
    EXPECT_NEAR(cam.getActiveCamera().zoom, expected, 1e-9);
}

TEST_F(CameraGLTest, PanAndTheRefusedRightPress)
{
    cam.setActiveCamera(camera(1.0, 2.0, 2.0));
    showActive();
    cam.onMouseMove(vec2<int>(50, 60));
    cam.setKeyState('W', true);
    EXPECT_TRUE(cam.addZoomRectPoint()); // left press with W: pan
    EXPECT_EQ(cam.getDragState(), Camera2DGUIManager::DragPan);
    EXPECT_FALSE(cam.beginDrag());        // a right press meanwhile is refused
    EXPECT_TRUE(cam.onMouseMove(vec2<int>(90, 40)));
    const double s = w * 2.0;
    EXPECT_NEAR(cam.getActiveCamera().center.x, 1.0 - 40 / s, 1e-12);
    EXPECT_NEAR(cam.getActiveCamera().center.y, 2.0 - 20 / s, 1e-12);
    EXPECT_TRUE(cam.endDrag());
    EXPECT_EQ(cam.getDragState(), Camera2DGUIManager::DragNone);
    EXPECT_FALSE(cam.cancelDrag());

    // Right button: pan, cancelled by its release.
    cam.setKeyState('W', false);
    EXPECT_TRUE(cam.beginDrag());
    EXPECT_EQ(cam.getDragState(), Camera2DGUIManager::DragPan);
    EXPECT_TRUE(cam.cancelDrag());
    EXPECT_FALSE(cam.addZoomRectPoint()); // no key held: nothing to start
}

TEST_F(CameraGLTest, RotationNeedsA3DCamera)
{
    cam.setActiveCamera(camera(0, 0, 2.0, 0.0, true));
    showActive();
    cam.onMouseMove(vec2<int>(100, 100));
    cam.setModifierA(true);
    EXPECT_TRUE(cam.beginDrag());
    EXPECT_EQ(cam.getDragState(), Camera2DGUIManager::DragRotate);
    EXPECT_TRUE(cam.onMouseMove(vec2<int>(100 + 100, 100)));
    // 100 pixels at 0.005 rad a pixel about z.
    quat<double> expected;
    ky::math::matrixToQuaternion(ky::math::rotationZ(0.5), expected);
    EXPECT_NEAR(cam.getActiveCamera().q.w, expected.w, 1e-12);
    EXPECT_NEAR(cam.getActiveCamera().q.z, expected.z, 1e-12);
    // Releasing the modifier mid-gesture switches to a pan.
    cam.setModifierA(false);
    EXPECT_EQ(cam.getDragState(), Camera2DGUIManager::DragPan);
    cam.cancelDrag();
}

TEST_F(CameraGLTest, BeginDrawLoadsTheMatricesItReports)
{
    cam.setActiveCamera(camera(0.5, 0.25, 3.0));
    cam.beginDraw(1.0, vec3<double>(0, 0, 0), vec3<double>(1, 1, 0), 0.0);
    GLdouble mv[16], pr[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    cam.endDraw();
    for (int i = 0; i < 16; ++i)
    {
        // GL keeps its matrices in single precision.
        EXPECT_NEAR(mv[i], cam.getModelView()[i], 1e-6 * (1 + std::fabs(mv[i]))) << i;
        EXPECT_NEAR(pr[i], cam.getProjection()[i], 1e-6 * (1 + std::fabs(pr[i]))) << i;
    }
    // GL's own projection of a world point lands where worldToScreen says.
    const vec3<double> p = cam.projectToScreen(vec3<double>(0.7, -0.1, 0.0));
    const vec2<double> q = cam.worldToScreen(0.7, -0.1);
    EXPECT_NEAR(p.x, q.x, 1e-9);
    EXPECT_NEAR(p.y, q.y, 1e-9);
    GLdouble after[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    EXPECT_EQ(after[12], 0.0); // popped
}

TEST_F(CameraGLTest, PickMeetsThePlaneOrTheDrawing)
{
    const vec2<int> pixel(123, 77);
    for (double theta : {0.0, 0.6})
    {
        cam.setActiveCamera(camera(0.2, 0.1, 2.5, theta, theta != 0.0));
        showActive();
        vec3<double> p(9, 9, 9);
        ASSERT_TRUE(cam.unprojectAtPixel(pixel, p)) << theta;
        EXPECT_NEAR(p.z, 0.0, 1e-9) << theta;
        const vec3<double> s = cam.projectToScreen(p);
        EXPECT_NEAR(s.x, pixel.x, 1e-6) << theta;
        EXPECT_NEAR(s.y, pixel.y, 1e-6) << theta;
        if (theta == 0.0)
        {
            vec3<double> plane;
            cam.screenToWorld(pixel.x, pixel.y, plane);
            EXPECT_NEAR(p.x, plane.x, 1e-9);
            EXPECT_NEAR(p.y, plane.y, 1e-9);
        }
    }

    // Something drawn at z = 0.25 under the mouse is found in the depth buffer.
    cam.setActiveCamera(camera(0.0, 0.0, 2.0));
    cam.beginDraw(1.0, vec3<double>(0, 0, 0), vec3<double>(0, 0, 0), 0.0);
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glVertex3d(-1, -1, 0.25);
    glVertex3d(1, -1, 0.25);
    glVertex3d(1, 1, 0.25);
    glVertex3d(-1, 1, 0.25);
    glEnd();
    glFinish();
    cam.endDraw();
    glDisable(GL_DEPTH_TEST);
    vec3<double> hit;
    ASSERT_TRUE(cam.unprojectAtPixel(vec2<int>(w / 2, h / 2), hit));
    EXPECT_NEAR(hit.z, 0.25, 1e-3);
    cam.onMouseMove(vec2<int>(w / 2, h / 2));
    EXPECT_TRUE(cam.isMouseOverDrawing());
    glClear(GL_DEPTH_BUFFER_BIT);
    cam.onMouseMove(vec2<int>(w / 2, h / 2));
    EXPECT_FALSE(cam.isMouseOverDrawing());
}

TEST_F(CameraGLTest, GridPointsCoverTheViewport)
{
    cam.setActiveCamera(camera(0.0, 0.0, 2.0));
    cam.beginDraw(1.0, vec3<double>(), vec3<double>(), 0.0);
    double scale = 0;
    const double step = 12.0 / (2.0 * w); // a cell of 12 pixels
    cam.drawGrid(step, 10, scale);
    EXPECT_EQ(scale, 1.0);
    cam.drawGrid(step / 2, 10, scale); // 6 pixels: every other line
    EXPECT_EQ(scale, 2.0);
    cam.endDraw();
    int rows = (h + 9) / 10, cols = (w + 9) / 10;
    rows += rows % 2 == 0;
    cols += cols % 2 == 0;
    EXPECT_EQ(cam.getGridPoints().size(), static_cast<std::size_t>(rows * cols));
}
