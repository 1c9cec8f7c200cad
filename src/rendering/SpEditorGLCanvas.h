#pragma once
// The key editor's drawing area: the curve, its keys and tangent handles, and the mouse
// gestures on them. The gesture arithmetic lives in widgets_core/CurveView.h; the panel that
// owns the curve and the controls is reached through SpEditorHost.

#include "rendering/ZavokGLCanvas.h"
#include "widgets_core/CurveView.h"

class wxCursor;

namespace ZavokInteractiveWidgets
{

/// What the canvas needs of the key editor panel around it.
class SpEditorHost
{
public:
    virtual ~SpEditorHost() = default;
    virtual CurveBuilder& curveBuilder() = 0;
    virtual BuiltCurve& builtCurve() = 0;
    /// The toggled mode tool.
    virtual CurveEditState::Mode editMode() const = 0;
    /// The cursor of a mode; null keeps the default cursor.
    virtual const wxCursor* modeCursor(CurveEditState::Mode mode) const = 0;
    /// Shows `key` in the key fields, or empties and locks them for null.
    virtual void showKey(const CurveKey* key) = 0;
    /// Shows the curve's infinity modes and weighted flag.
    virtual void showCurveSettings() = 0;
};

class SpEditorGLContext : public wxGLContext
{
public:
    explicit SpEditorGLContext(wxGLCanvas* window) : wxGLContext(window) {}
};

class SpEditorGLCanvas : public ZavokGLCanvas
{
public:
    /// `host` is the panel that owns the curve; the window parent is `parent`.
    SpEditorGLCanvas(wxWindow* parent, SpEditorHost* host, int samples);

    void render() override;
    virtual void drawBackground() {}
    virtual void drawOverlay() {}

    CurvePoint screenToCurve(int px, int py) const;
    void curveToScreen(double x, double y, int& px, int& py) const;
    double getCurvePointX(int i) const;
    double getCurvePointY(int i) const;

    void zoomToExtent();
    void zoomToExtentAndRefresh();
    void resetView();
    void updateKeyFields();
    void syncControls();

    CurveEditState& state() { return m_state; }
    const CurveView& view() const { return m_state.view; }

    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event) { event.Skip(); }
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

protected:
    SpEditorHost* m_host;
    CurveEditState m_state;

private:
    void syncViewSize();
    void captureMouse();
    void releaseMouse();
};

/// GL errors through the toolkit's error log, "OpenGL error %d" each; stops with "OpenGL error
/// state couldn't be reset." when one code comes twice in a row.
void CheckGLError();

} // namespace ZavokInteractiveWidgets
