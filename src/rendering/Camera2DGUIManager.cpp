/*
 * Keeps named cameras and turns mouse, key and wheel input into changes of the active one.
 * Conversions and the frame's matrix read the displayed camera instead, which beginDraw blends
 * from the start camera toward the active one. A frame runs as beginDraw, then grid, axes and
 * scale bar, then endDraw. Matrices act on row vectors, so the left factor of a product applies
 * first. The viewport shows a world width of 1 / zoom, and its size has to be set before pixels
 * can be converted.
 */
#include "rendering/Camera2DGUIManager.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Termivo
{

using ky::math::mat4;
using ky::math::vec2;
using ky::math::vec3;

namespace
{
// 2 pi as the single-precision constant the rotation gesture wraps its angles with.
const double kTwoPiFloat = static_cast<double>(6.2831854820251465f);

bool keyQorA(const std::bitset<256>& keys)
{
    return keys.test('Q') || keys.test('A');
}
} // namespace

Camera2DGUIManager::Camera2DGUIManager(double defaultZoom_, double zoomStep_, double minZoom_,
                                       double maxZoom_, double rotationSpeed_)
    : defaultZoom(defaultZoom_), zoomStep(zoomStep_), minZoom(minZoom_), maxZoom(maxZoom_),
      rotationSpeed(rotationSpeed_), modelView(ky::math::identity4()),
      modelViewInverse(ky::math::identity4()), projection(ky::math::identity4()),
      modelViewProjection(ky::math::identity4()), startRotation(ky::math::identity4())
{
    // Sets activeCamera, which the zoom and drag methods use without a null check.
    resetNamedViews();
}

void Camera2DGUIManager::resetNamedViews()
{
    // std::map keeps its elements in place when others are added, so activeCamera can point into
    // it; erasing that entry would leave it dangling.
    CameraView& view = namedViews[L"default"];
    view = CameraView(vec3<double>(0, 0, 0), defaultZoom, 0, 0, 0, 0, false);
    activeCamera = &view;
}

CameraView& Camera2DGUIManager::getOrCreateNamedView(const std::wstring& name)
{
    return namedViews[name];
}

bool Camera2DGUIManager::getNamedView(const std::wstring& name, CameraView& out) const
{
    const auto it = namedViews.find(name);
    if (it == namedViews.end())
        return false;
    out = it->second;
    return true;
}

void Camera2DGUIManager::setNamedView(const std::wstring& name, const CameraView& camera)
{
    // Under the active view's name this changes the active camera too: both are the same map
    // element.
    namedViews[name] = camera;
}

void Camera2DGUIManager::setActiveCamera(const CameraView& camera)
{
    if (activeCamera)
        *activeCamera = camera;
}

void Camera2DGUIManager::animateToNamedView(const std::wstring& name)
{
    // Starting from the displayed camera lets a call in mid-transition go on without a jump.
    startCamera = displayedCamera;
    auto it = namedViews.find(name);
    if (it == namedViews.end())
        it = namedViews
                 .emplace(name, CameraView(vec3<double>(0, 0, 0), defaultZoom, 0, 0, 0, 0, false))
                 .first;
    activeCamera = &it->second;
}

void Camera2DGUIManager::zoomIn()
{
    activeCamera->zoom = std::min(activeCamera->zoom * zoomStep, maxZoom);
}

void Camera2DGUIManager::zoomOut()
{
    activeCamera->zoom = std::max(activeCamera->zoom / zoomStep, minZoom);
}

bool Camera2DGUIManager::wheelZoom(int rotation, int delta)
{
    if (delta <= 0)
        return true; // no step size: nothing to zoom by
    // The step is scaled by the share of a notch: with zoomStep 1.2 and delta 120, rotation 120
    // gives 1.2 and rotation 60 gives 1.1.
    const double f = std::abs(static_cast<double>(rotation)) / delta * (zoomStep - 1.0) + 1.0;
    if (!(f > 0.0) || !std::isfinite(f))
        return true;
    if (rotation <= 0)
    {
        activeCamera->zoom = std::max(activeCamera->zoom / f, minZoom);
        return true;
    }
    // The pixel of the world point is found at the old zoom and converted back at the new one; the
    // centre takes up the difference. At width 800, centre 0 and zoom 2, world x 0.1 lies at pixel
    // 560; at zoom 2.4 that pixel is x 0.0833, so the centre moves by 0.0167. screenToWorld reads
    // the displayed camera, which therefore gets the new zoom first.
    const vec3<double> world = mousePointOnPlane;
    const vec2<double> pixel = worldToScreen(world.x, world.y);
    activeCamera->zoom = std::min(activeCamera->zoom * f, maxZoom);
    displayedCamera = *activeCamera;
    vec3<double> moved;
    screenToWorld(pixel.x, pixel.y, moved);
    activeCamera->center.x += world.x - moved.x;
    activeCamera->center.y += world.y - moved.y;
    return true;
}

// The box centre is moved to the origin for the rotation and back again, so it stays in place.
// zoomToBox measures with the same rotation that beginDraw draws with.
mat4 Camera2DGUIManager::boxRotation(const vec3<double>& a, const vec3<double>& b, double zc,
                                     const ky::math::quat<double>& q) const
{
    const double cx = (a.x + b.x) / 2.0, cy = (a.y + b.y) / 2.0;
    return ky::math::multiply(
        ky::math::multiply(ky::math::translation4(-cx, -cy, -zc), ky::math::quaternionToMatrix(q)),
        ky::math::translation4(cx, cy, zc));
}

void Camera2DGUIManager::zoomToBox(const vec3<double>& a, const vec3<double>& b, double fill)
{
    double dx, dy;
    CameraView& cam = *activeCamera;
    if (cam.is3D)
    {
        const double zc = (a.z + b.z) / 2.0;
        // The extent is measured after the rotation, since a turned box can be wider on screen
        // than b.x - a.x.
        const mat4 r = boxRotation(a, b, zc, cam.q);
        cam.center = vec3<double>((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, zc);
        double minX = DBL_MAX, maxX = -DBL_MAX, minY = DBL_MAX, maxY = -DBL_MAX;
        for (int i = 0; i < 8; ++i)
        {
            const vec3<double> c((i & 1) ? b.x : a.x, (i & 2) ? b.y : a.y, (i & 4) ? b.z : a.z);
            const vec3<double> t = ky::math::transformPoint(r, c);
            minX = std::min(minX, t.x);
            maxX = std::max(maxX, t.x);
            minY = std::min(minY, t.y);
            maxY = std::max(maxY, t.y);
        }
        dx = maxX - minX;
        dy = maxY - minY;
    }
    else
    {
        cam.center = vec3<double>((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
        if (std::isnan(cam.center.x) || std::isnan(cam.center.y))
            cam.center = vec3<double>(0, 0, 0);
        dx = b.x - a.x;
        dy = b.y - a.y;
    }
    double zoom;
    // The negated tests also catch NaN; a box without extent gets the default zoom.
    if (!(dx >= DBL_EPSILON) && !(dy >= DBL_EPSILON))
        zoom = defaultZoom;
    else
    {
        // Each side sets its own limit, and the smaller one fits both. A 2 x 1 box in an 800 x 600
        // viewport gives 0.5 and 0.75, so 0.5 is taken, and a fill of 0.95 makes it 0.475. A side
        // without extent sets no limit.
        const double zx = dx > DBL_EPSILON ? 1.0 / dx : DBL_MAX;
        const double zy = (dy > DBL_EPSILON && viewportWidth > 0)
                              ? static_cast<double>(viewportHeight) / (viewportWidth * dy)
                              : DBL_MAX;
        zoom = std::min(zx, zy);
    }
    cam.zoom = std::max(std::min(zoom * fill, maxZoom), minZoom);
}

void Camera2DGUIManager::setViewportSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    viewportWidth = width;
    viewportHeight = height;
    // The width is 1 before zooming and the height follows the viewport's shape: 800 x 600 gives y
    // from -0.375 to 0.375.
    const double aspect = static_cast<double>(height) / width;
    projection = ky::math::orthographic(-0.5, 0.5, -0.5 * aspect, 0.5 * aspect, -10.0, 10.0);
    // drawGrid accepts no step of 0, so its next call rebuilds the points for the new size.
    gridCacheStep = 0.0;
    updateDerived();
}

double Camera2DGUIManager::pixelScale() const
{
    return viewportWidth * displayedCamera.zoom;
}

double Camera2DGUIManager::screenToWorldLength(double pixels) const
{
    const double s = pixelScale();
    return s > 0.0 ? pixels / s : 0.0;
}

double Camera2DGUIManager::worldToScreenLength(double length) const
{
    return pixelScale() * length;
}

vec2<double> Camera2DGUIManager::worldToScreen(double x, double y) const
{
    // Pixel y runs down and world y up, hence the reversed sign. Rotation is ignored here, unlike
    // in projectToScreen.
    const double s = pixelScale();
    return vec2<double>(s * (x - displayedCamera.center.x) + viewportWidth / 2.0,
                        viewportHeight / 2.0 - s * (y - displayedCamera.center.y));
}

void Camera2DGUIManager::screenToWorld(double px, double py, vec3<double>& out, bool snap,
                                       double gridStep) const
{
    const double s = pixelScale();
    if (displayedCamera.zoom > DBL_EPSILON && s > 0.0)
    {
        out.x = (px - viewportWidth / 2.0) / s + displayedCamera.center.x;
        out.y = (viewportHeight / 2.0 - py) / s + displayedCamera.center.y;
    }
    else
    {
        out.x = 0.0;
        out.y = 0.0;
    }
    if (snap)
        snapToGrid(out.x, out.y, gridStep);
}

vec3<double> Camera2DGUIManager::projectToScreen(const vec3<double>& p) const
{
    // Uses the full current matrix, so rotated views are covered. x and y from -1 to 1 map to the
    // viewport; z stays a normalised depth.
    const vec3<double> n = ky::math::transformPoint(modelViewProjection, p);
    return vec3<double>((n.x / 2.0 + 0.5) * viewportWidth,
                        viewportHeight - viewportHeight * (n.y / 2.0 + 0.5), n.z);
}

void Camera2DGUIManager::snapToGrid(double& x, double& y, double step)
{
    if (!(step > 0.0))
        return;
    for (double* v : {&x, &y})
    {
        // m is the grid line at or below the value. With step 1, 2.2 goes to 2 and 2.8 to 3, while
        // 2.5 is too far from both and stays.
        const double m = std::floor(*v / step) * step;
        const double limit = 0.3 * step;
        if (std::fabs(*v - m) < limit)
            *v = m;
        else if (std::fabs(*v - (m + step)) < limit)
            *v = m + step;
        else if (std::fabs(*v - (m - step)) < limit)
            *v = m - step;
    }
}

namespace
{
bool unproject(double wx, double wy, double wz, const mat4& mv, const mat4& proj, int w, int h,
               vec3<double>& out)
{
    const GLint viewport[4] = {0, 0, w, h};
    GLdouble x, y, z;
    if (gluUnProject(wx, wy, wz, mv.data(), proj.data(), viewport, &x, &y, &z) != GL_TRUE)
        return false;
    out = vec3<double>(x, y, z);
    return true;
}
} // namespace

bool Camera2DGUIManager::unprojectAtPixel(const vec2<int>& pixel, vec3<double>& out,
                                          double offset, bool snap, double gridStep) const
{
    bool depthFound = false;
    return pick(pixel, out, offset, snap, gridStep, depthFound);
}

// Reads the depth buffer, so the GL context has to be current. depthFound can be true even when
// the result is false.
bool Camera2DGUIManager::pick(const vec2<int>& pixel, vec3<double>& out, double offset, bool snap,
                              double gridStep, bool& depthFound) const
{
    depthFound = false;
    const int w = viewportWidth, h = viewportHeight;
    if (w <= 0 || h <= 0)
        return false;
    // The 2 x 2 block whose lower left pixel is under the mouse, kept inside the viewport.
    const int gx = std::max(0, std::min(pixel.x, w - 2));
    // GL counts rows from the bottom: at height 600, mouse y 0 becomes row 599, held to 598 so
    // that the block's second row exists.
    const int gy = std::max(0, std::min(h - 1 - pixel.y, h - 2));
    GLfloat depths[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GLint oldPack = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &oldPack);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(gx, gy, std::min(2, w), std::min(2, h), GL_DEPTH_COMPONENT, GL_FLOAT, depths);
    glPixelStorei(GL_PACK_ALIGNMENT, oldPack);
    float depth = 1.0f;
    for (float d : depths)
        if (d < 1.0f && d < depth)
            depth = d;

    // The same pixel -> window mapping as screenToWorld, so both agree on an empty plane.
    const double wx = pixel.x, wy = static_cast<double>(h) - pixel.y;
    vec3<double> p;
    depthFound = depth < 1.0f;
    if (depthFound)
    {
        if (!unproject(wx, wy, depth, modelView, projection, w, h, p))
            return false;
        const double s = pixelScale();
        if (s > 0.0 && offset != 0.0)
        {
            // The offset is in pixels, and k is the same length in world units. Elements 8 to 10
            // of the inverse are the eye's z axis in world space, of length 1 for beginDraw's
            // matrix because its zoom leaves z unscaled.
            const double k = offset / s;
            p.x -= modelViewInverse[8] * k;
            p.y -= modelViewInverse[9] * k;
            p.z -= modelViewInverse[10] * k;
        }
    }
    else
    {
        vec3<double> p0, p1;
        if (!unproject(wx, wy, 0.0, modelView, projection, w, h, p0) ||
            !unproject(wx, wy, 1.0, modelView, projection, w, h, p1))
            return false;
        // The ray from the near plane (p0) to the far plane (p1) meets z = 0 at the fraction t: z
        // values of 6 and -2 give 6 / 8 = 0.75. A dz near 0 means the plane is seen edge-on.
        const double dz = p1.z - p0.z;
        if (std::fabs(dz) < DBL_EPSILON)
            return false;
        const double t = -p0.z / dz;
        p = vec3<double>(p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t, 0.0);
    }
    if (snap)
        snapToGrid(p.x, p.y, gridStep);
    out = p;
    return true;
}

void Camera2DGUIManager::blendDisplayedCamera(double t)
{
    // An exact copy, which also takes over the active interpolation_time. t is not clamped, so a
    // transition has to end on exactly 1.
    if (t == 1.0)
        displayedCamera = *activeCamera;
    else
    {
        // Slow at both ends: t = 0.25 gives 0.15625, t = 0.5 gives 0.5.
        const double s = 3.0 * t * t - 2.0 * t * t * t;
        const double time = displayedCamera.interpolation_time;
        displayedCamera = CameraView::interpolate(startCamera, *activeCamera, s);
        displayedCamera.interpolation_time = time;
    }
}

void Camera2DGUIManager::beginDraw(double t, const vec3<double>& a, const vec3<double>& b,
                                   double zc)
{
    blendDisplayedCamera(t);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadMatrixd(projection.data());
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    // The order matters: rotation about the box centre, then the shift by the camera centre
    // (elements 12 and 13), then the zoom, so that the centre is in world units. z is not scaled,
    // so zooming does not push geometry out of the depth range.
    mat4 m = displayedCamera.is3D ? boxRotation(a, b, zc, displayedCamera.q) : ky::math::identity4();
    m[12] -= displayedCamera.center.x;
    m[13] -= displayedCamera.center.y;
    m = ky::math::multiply(m, ky::math::scale4(displayedCamera.zoom, displayedCamera.zoom, 1.0));
    modelView = m;
    updateDerived();
    glLoadMatrixd(modelView.data());
}

// Pops both stacks in the reverse order of beginDraw, so each beginDraw needs one endDraw.
void Camera2DGUIManager::endDraw()
{
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void Camera2DGUIManager::setModelView(const mat4& m)
{
    modelView = m;
    updateDerived();
}

// Has to follow each change of modelView or projection, or projectToScreen and picking would use
// stale matrices.
void Camera2DGUIManager::updateDerived()
{
    modelViewInverse = ky::math::affineInverse(modelView);
    modelViewProjection = ky::math::multiply(modelView, projection);
}

double Camera2DGUIManager::getGridScale(double step, int spacing) const
{
    // Cell size in pixels at scale 1. Step 0.1, zoom 0.01 and width 800 give 0.8; for a spacing of
    // 20 the scale doubles up to 32, a cell of 25.6 pixels.
    const double cell = step * displayedCamera.zoom * viewportWidth;
    if (!(cell > 0.0) || !std::isfinite(cell))
        return 1.0;
    double scale = 1.0;
    // Bounded: a cell of at least DBL_MIN pixels reaches any spacing within 1100 doublings.
    for (int i = 0; i < 1100 && cell * scale < spacing; ++i)
        scale *= 2.0;
    return scale;
}

void Camera2DGUIManager::drawGrid(double step, int spacing, double& scale)
{
    scale = 1.0;
    if (!(step > 0.0) || spacing <= 0 || viewportWidth <= 0 || viewportHeight <= 0)
        return;
    // The points do not depend on the camera, which enters through the matrix below, so panning
    // and zooming reuse them.
    if (step != gridCacheStep || spacing != gridCacheSpacing)
    {
        gridCacheStep = step;
        gridCacheSpacing = spacing;
        // Rounded up and then made odd, so that one point lies at the origin: width 800 and
        // spacing 20 give 40, then 41 columns from -20 to 20.
        int rows = (viewportHeight + spacing - 1) / spacing;
        int cols = (viewportWidth + spacing - 1) / spacing;
        if (rows % 2 == 0)
            ++rows;
        if (cols % 2 == 0)
            ++cols;
        gridPoints.clear();
        gridPoints.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        for (int i = -(cols - 1) / 2; i <= (cols - 1) / 2; ++i)
            for (int j = -(rows - 1) / 2; j <= (rows - 1) / 2; ++j)
                gridPoints.emplace_back(i * step, j * step, -1.0);
    }
    scale = getGridScale(step, spacing);
    const double z = displayedCamera.zoom;
    // Shifts the points by less than one cell, which keeps them on world multiples of step x scale
    // while the camera moves. With centre x 7, step 1 and scale 2, 3.5 mod 1 is half a cell, or 1
    // world unit, and the middle point lies at x = 6.
    const mat4 m = ky::math::multiply(
        ky::math::translation4(-std::fmod(displayedCamera.center.x / scale, step),
                               -std::fmod(displayedCamera.center.y / scale, step), 0.0),
        ky::math::scale4(scale * z, scale * z, 1.0));
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(m.data());
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, gridPoints.data());
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(gridPoints.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glPopMatrix();
}

void Camera2DGUIManager::drawAxes() const
{
    vec3<double> topLeft, bottomRight;
    screenToWorld(0, 0, topLeft);
    screenToWorld(viewportWidth, viewportHeight, bottomRight);
    // Just below the z = 0 plane, so the lines do not share a depth with what is drawn in it.
    const double z = -0.0001;
    glBegin(GL_LINES);
    glVertex3d(topLeft.x, 0.0, z);
    glVertex3d(bottomRight.x, 0.0, z);
    glVertex3d(0.0, topLeft.y, z);
    glVertex3d(0.0, bottomRight.y, z);
    glEnd();
}

void Camera2DGUIManager::drawScaleBar(double step, double scale, vec2<double>& anchor) const
{
    const double u = screenToWorldLength(1.0);
    vec3<double> corner;
    screenToWorld(0, viewportHeight, corner);
    const double x0 = corner.x + 8.0 * u, y0 = corner.y + 8.0 * u;
    const double length = step * scale;
    const double z = -0.0001;
    glBegin(GL_LINE_STRIP);
    glVertex3d(x0, y0, z);
    glVertex3d(x0, y0 + 2.0 * u, z);
    glVertex3d(x0 + length, y0 + 2.0 * u, z);
    glVertex3d(x0 + length, y0, z);
    glEnd();
    anchor = vec2<double>(x0, y0);
}

// Drops the data of a gesture in progress. DragZoomRect only arms the rectangle; addZoomRectPoint
// sets its first corner.
void Camera2DGUIManager::setDragState(int state)
{
    dragState = state;
    zoomRectStarted = false;
    dragStartPositions.clear();
    dragWorldPoints.clear();
    zoomRectLines.clear();
}

// Saves the starting centre or rotation. onMouseMove works out the whole movement from it each
// time, so rounding errors do not add up.
bool Camera2DGUIManager::startDrag(int state)
{
    dragState = state;
    if (state == DragRotate)
    {
        dragStart1 = dragStart2 = 0.0;
        startRotation = ky::math::quaternionToMatrix(activeCamera->q);
    }
    else
    {
        dragStart1 = activeCamera->center.x;
        dragStart2 = activeCamera->center.y;
    }
    dragStartPositions.assign(1, mousePosition);
    dragWorldPoints.assign(1, mousePointOnPlane);
    return true;
}

bool Camera2DGUIManager::addZoomRectPoint()
{
    // dragStartPositions stays empty in this mode, which is why onMouseMove lets DragZoomRect past
    // its check for an empty list.
    if (dragState == DragZoomRect)
    {
        if (zoomRectStarted)
            return false;
        dragStartPositions.clear();
        dragWorldPoints.assign(1, mousePointOnPlane);
        zoomRectLines.clear();
        zoomRectStarted = true;
        return true;
    }
    if (dragState != DragNone)
        return false;
    // Q and A come before W; in a 2-D view they are skipped and W alone counts.
    if (keyQorA(keyState) && displayedCamera.is3D)
        return startDrag(DragRotate);
    if (keyState.test('W'))
        return startDrag(DragPan);
    return false;
}

bool Camera2DGUIManager::beginDrag()
{
    if (dragState != DragNone)
        return false;
    if ((modifierA || modifierB) && displayedCamera.is3D)
        return startDrag(DragRotate);
    return startDrag(DragPan);
}

bool Camera2DGUIManager::endDrag()
{
    if (dragState == DragPan || dragState == DragRotate)
    {
        dragState = DragNone;
        return true;
    }
    // The state stays DragZoomRect, so another rectangle can follow. A click without movement
    // leaves the zoom alone.
    if (dragState == DragZoomRect && zoomRectStarted && !dragWorldPoints.empty())
    {
        const vec3<double>& c = dragWorldPoints.front();
        const vec3<double>& m = mousePointOnPlane;
        const vec3<double> lo(std::min(c.x, m.x), std::min(c.y, m.y), std::min(c.z, m.z));
        const vec3<double> hi(std::max(c.x, m.x), std::max(c.y, m.y), std::max(c.z, m.z));
        if ((hi - lo).length() > 1000.0 * DBL_EPSILON)
            zoomToBox(lo, hi, static_cast<double>(0.95f));
        zoomRectStarted = false;
        dragStartPositions.clear();
        dragWorldPoints.clear();
        zoomRectLines.clear();
        return true;
    }
    return false;
}

bool Camera2DGUIManager::cancelDrag()
{
    if (dragState == DragPan || dragState == DragRotate)
    {
        dragState = DragNone;
        return true;
    }
    return false;
}

bool Camera2DGUIManager::onMouseMove(const vec2<int>& p, double offset)
{
    mousePosition = p;
    screenToWorld(p.x, p.y, mousePointOnPlane);
    mousePointOnPlane.z = 0.0;
    vec3<double> picked;
    // Something is drawn under the mouse only when the depth buffer held it.
    const bool pickedOk = pick(p, picked, offset, false, 1.0, mouseOverDrawing);
    if (pickedOk && displayedCamera.is3D)
        mousePoint3D = picked;
    else
        mousePoint3D = mousePointOnPlane;

    if (dragStartPositions.empty() && dragState != DragZoomRect)
        return false;
    const double s = pixelScale();
    switch (dragState)
    {
    case DragPan:
    {
        if (!(s > 0.0))
            return false;
        const vec2<int>& start = dragStartPositions.front();
        // The centre moves against the mouse, so the picture follows it: at 1600 pixels per unit,
        // 160 pixels to the right lower centre x by 0.1.
        activeCamera->center.x = (start.x - p.x) / s + dragStart1;
        activeCamera->center.y = dragStart2 - (start.y - p.y) / s;
        return true;
    }
    case DragRotate:
    {
        const vec2<int>& start = dragStartPositions.front();
        const double a1 = std::fmod((p.x - start.x) * rotationSpeed + dragStart1, kTwoPiFloat);
        const double a2 = std::fmod((p.y - start.y) * rotationSpeed + dragStart2, kTwoPiFloat);
        mat4 r;
        // With Shift or A both turns come after the start rotation and so are about the screen's
        // axes. Otherwise the first turn comes before it, about the model's own z axis, and only
        // the second is about the screen's x axis.
        if (modifierB || keyState.test('A'))
            r = ky::math::multiply(ky::math::multiply(startRotation, ky::math::rotationY(a1)),
                                   ky::math::rotationX(a2));
        else
            r = ky::math::multiply(ky::math::multiply(ky::math::rotationZ(a1), startRotation),
                                   ky::math::rotationX(a2));
        ky::math::matrixToQuaternion(r, activeCamera->q);
        return true;
    }
    case DragZoomRect:
    {
        if (!zoomRectStarted || dragWorldPoints.empty())
            return false;
        const vec3<double>& c = dragWorldPoints.front();
        const vec3<double>& m = mousePointOnPlane;
        const vec2<double> a(c.x, c.y), b(m.x, c.y), d(m.x, m.y), e(c.x, m.y);
        zoomRectLines = {a, b, b, d, d, e, e, a};
        return true;
    }
    default:
        return false;
    }
}

void Camera2DGUIManager::setModifierA(bool value)
{
    if (value == modifierA)
        return;
    modifierA = value;
    // Restarts the running drag so that beginDrag chooses pan or rotate anew, from the current
    // mouse position and camera. endDrag has to come first, because beginDrag refuses while a
    // gesture is active.
    if (displayedCamera.is3D && (dragState == DragPan || dragState == DragRotate))
    {
        endDrag();
        beginDrag();
    }
}

void Camera2DGUIManager::setModifierB(bool value)
{
    if (value == modifierB)
        return;
    modifierB = value;
    if (displayedCamera.is3D && (dragState == DragPan || dragState == DragRotate))
    {
        endDrag();
        beginDrag();
    }
}

void Camera2DGUIManager::setKeyState(int code, bool pressed)
{
    if (code < 0 || code >= 256)
        return;
    const bool changed = keyState.test(static_cast<std::size_t>(code)) != pressed;
    keyState.set(static_cast<std::size_t>(code), pressed);
    // Key repeats are no change and do not restart the drag. The restart goes through
    // addZoomRectPoint, so the drag ends when Q, A and W are all up.
    if (changed && (code == 'Q' || code == 'A') && displayedCamera.is3D &&
        (dragState == DragPan || dragState == DragRotate))
    {
        endDrag();
        addZoomRectPoint();
    }
}

bool Camera2DGUIManager::isKeyDown(int code) const
{
    return code >= 0 && code < 256 && keyState.test(static_cast<std::size_t>(code));
}

} // namespace Termivo
