#pragma once
// The camera of the main view: named camera keys, the camera shown while a transition runs,
// the matrices of the current frame, pixel <-> world conversions, the background grid, axes
// and scale bar, and the mouse gestures that move the camera (pan, rotate, zoom rectangle,
// wheel). GUI thread only; the drawing calls need the canvas's GL context current.

#include "core/Vec.h"
#include "project/CameraView.h"
#include "project/Matrix4.h"

#include <bitset>
#include <map>
#include <string>
#include <vector>

namespace Termivo
{

class Camera2DGUIManager
{
public:
    enum DragState
    {
        DragNone = 0,
        DragPan = 1,
        DragRotate = 2,
        DragZoomRect = 3
    };

    /// The main view passes 2.0, 1.2, 0.01f, 170.0 and 0.005 (radians per pixel).
    Camera2DGUIManager(double defaultZoom, double zoomStep, double minZoom, double maxZoom,
                       double rotationSpeed);
    Camera2DGUIManager(const Camera2DGUIManager&) = delete;
    Camera2DGUIManager& operator=(const Camera2DGUIManager&) = delete;

    // Named views.
    /// "default" back to centre 0, the default zoom, 2-D, and made the active camera; other
    /// named views stay.
    void resetNamedViews();
    CameraView& getOrCreateNamedView(const std::wstring& name);
    bool getNamedView(const std::wstring& name, CameraView& out) const;
    void setNamedView(const std::wstring& name, const CameraView& camera);
    const std::map<std::wstring, CameraView>& getNamedViews() const { return namedViews; }
    void setActiveCamera(const CameraView& camera);
    const CameraView& getActiveCamera() const { return *activeCamera; }
    const CameraView& getDisplayedCamera() const { return displayedCamera; }
    const CameraView& getStartCamera() const { return startCamera; }
    bool is3D() const { return displayedCamera.is3D; }
    /// Starts a transition from what is shown now to the named view (created when missing).
    void animateToNamedView(const std::wstring& name);

    // Zoom; the zoom never leaves [minimum, maximum].
    void zoomIn();
    void zoomOut();
    /// Positive rotation zooms in about the world point under the mouse, negative zooms out
    /// about the centre. A delta of 0 changes nothing.
    bool wheelZoom(int rotation, int delta);
    void zoomToBox(const ky::math::vec3<double>& a, const ky::math::vec3<double>& b, double fill);

    // Viewport and conversions (with the displayed camera).
    /// A size with a side <= 0 is ignored: the last size and projection stay.
    void setViewportSize(int width, int height);
    int getViewportWidth() const { return viewportWidth; }
    int getViewportHeight() const { return viewportHeight; }
    double screenToWorldLength(double pixels) const;
    double worldToScreenLength(double length) const;
    /// Pixel coordinates (origin top left) of a world point; the exact inverse of screenToWorld.
    ky::math::vec2<double> worldToScreen(double x, double y) const;
    /// World x and y of a pixel (z untouched); (0, 0) when the displayed zoom is not positive.
    void screenToWorld(double px, double py, ky::math::vec3<double>& out, bool snap = false,
                       double gridStep = 1.0) const;
    ky::math::vec3<double> projectToScreen(const ky::math::vec3<double>& p) const;
    /// Each coordinate moves to the nearest grid line within 0.3 step, else stays.
    static void snapToGrid(double& x, double& y, double step);
    /// The drawn point under a pixel from the depth buffer, or where the pixel's ray meets
    /// z = 0; false (out untouched) for a ray parallel to the plane.
    bool unprojectAtPixel(const ky::math::vec2<int>& pixel, ky::math::vec3<double>& out,
                          double offset = 0.0, bool snap = false, double gridStep = 1.0) const;

    // Frame.
    /// Blends the displayed camera (smoothstep of t; t = 1 shows the active camera), pushes
    /// and loads the projection and model-view matrices.
    void beginDraw(double t, const ky::math::vec3<double>& boxA, const ky::math::vec3<double>& boxB,
                   double zCenter);
    void endDraw();
    /// Step 1 of beginDraw alone (no GL): the displayed camera at transition parameter t.
    void blendDisplayedCamera(double t);
    void setModelView(const ky::math::mat4& m);
    const ky::math::mat4& getModelView() const { return modelView; }
    const ky::math::mat4& getModelViewInverse() const { return modelViewInverse; }
    const ky::math::mat4& getProjection() const { return projection; }
    const ky::math::mat4& getModelViewProjection() const { return modelViewProjection; }
    /// Grid dots on the world multiples of step x scale, at least `spacing` pixels apart.
    void drawGrid(double step, int spacing, double& scale);
    double getGridScale(double step, int spacing) const;
    void drawAxes() const;
    /// A bar of one grid cell (step x scale) at the bottom left; `anchor` is its start.
    void drawScaleBar(double step, double scale, ky::math::vec2<double>& anchor) const;
    /// The same with the step of the last drawGrid.
    void drawScaleBar(double scale, ky::math::vec2<double>& anchor) const
    {
        drawScaleBar(gridCacheStep, scale, anchor);
    }
    const std::vector<ky::math::vec3<double>>& getGridPoints() const { return gridPoints; }

    // Gestures.
    void setDragState(int state);
    int getDragState() const { return dragState; }
    bool isZoomRectStarted() const { return zoomRectStarted; }
    bool addZoomRectPoint();
    bool beginDrag();
    bool endDrag();
    bool cancelDrag();
    bool onMouseMove(const ky::math::vec2<int>& pixel, double offset = 0.0);
    void setModifierA(bool value);
    void setModifierB(bool value);
    void setKeyState(int code, bool pressed);
    bool isKeyDown(int code) const;
    const std::vector<ky::math::vec2<double>>& getZoomRectLines() const { return zoomRectLines; }
    const ky::math::vec3<double>& getMousePoint3D() const { return mousePoint3D; }
    const ky::math::vec3<double>& getMousePointOnPlane() const { return mousePointOnPlane; }
    bool isMouseOverDrawing() const { return mouseOverDrawing; }

    double getDefaultZoom() const { return defaultZoom; }
    double getZoomStep() const { return zoomStep; }
    double getMinZoom() const { return minZoom; }
    double getMaxZoom() const { return maxZoom; }

private:
    double pixelScale() const; ///< viewport width x displayed zoom
    bool pick(const ky::math::vec2<int>& pixel, ky::math::vec3<double>& out, double offset,
              bool snap, double gridStep, bool& depthFound) const;
    ky::math::mat4 boxRotation(const ky::math::vec3<double>& a, const ky::math::vec3<double>& b,
                               double zc, const ky::math::quat<double>& q) const;
    void updateDerived();
    bool startDrag(int state);

    std::map<std::wstring, CameraView> namedViews;
    CameraView* activeCamera = nullptr;
    CameraView startCamera;
    CameraView displayedCamera;
    double defaultZoom, zoomStep, minZoom, maxZoom, rotationSpeed;

    double gridCacheStep = 0.0;
    int gridCacheSpacing = 0;
    std::vector<ky::math::vec3<double>> gridPoints;

    int viewportWidth = 0;
    int viewportHeight = 0;
    ky::math::vec2<int> mousePosition;
    ky::math::vec3<double> mousePoint3D;
    ky::math::vec3<double> mousePointOnPlane;

    ky::math::mat4 modelView;
    ky::math::mat4 modelViewInverse;
    ky::math::mat4 projection;
    ky::math::mat4 modelViewProjection;

    int dragState = DragNone;
    bool zoomRectStarted = false;
    std::vector<ky::math::vec2<int>> dragStartPositions;
    std::vector<ky::math::vec3<double>> dragWorldPoints;
    std::vector<ky::math::vec2<double>> zoomRectLines;
    double dragStart1 = 0.0, dragStart2 = 0.0;
    ky::math::mat4 startRotation;

    bool modifierA = false; ///< Ctrl
    bool modifierB = false; ///< Shift
    std::bitset<256> keyState;
    bool mouseOverDrawing = false;
};

} // namespace Termivo
