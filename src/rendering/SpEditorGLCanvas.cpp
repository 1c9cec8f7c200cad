/*
 * Draws the key editor's curve and turns mouse events into edits of it. The handlers bring the
 * view size up to date where positions matter, pass the event to m_state, then repaint and refresh
 * the host's key fields as the change requires. render maps curve coordinates to the window and
 * draws in layers, with drawBackground and drawOverlay as hooks below and above the curve. The
 * curve itself belongs to the host and is fetched anew for each frame.
 */
#include "rendering/SpEditorGLCanvas.h"

#include "heat_conduction_2d/InterpolationCurve.h"

#include <wx/cursor.h>
#include <wx/log.h>

namespace ZavokInteractiveWidgets
{

namespace
{
// 501 samples make 500 segments: a view from 0 to 10 is sampled every 0.02.
constexpr int spEditorCurveSamples = 501;
}

void CheckGLError()
{
    GLenum previous = GL_NO_ERROR;
    for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError())
    {
        // The same code twice in a row is taken as an error that reading does not clear, as can
        // happen without a current context; the loop would otherwise never end. previous starts at
        // GL_NO_ERROR, which no code inside the loop equals.
        if (code == previous)
        {
            wxLogError("OpenGL error state couldn't be reset.");
            return;
        }
        wxLogError("OpenGL error %d", static_cast<int>(code));
        previous = code;
    }
}

// The host is asked for its curve during construction, so it must be non-null and have both curve
// objects ready by then.
SpEditorGLCanvas::SpEditorGLCanvas(wxWindow* parent, SpEditorHost* host, int samples)
    : ZavokGLCanvas(parent, wxID_ANY,
                    supportedGLAttributes(samples > 1 ? GL_ATTR_DOUBLEBUFFER | GL_ATTR_MULTISAMPLE
                                                      : GL_ATTR_DOUBLEBUFFER,
                                          0, samples)
                        .get(),
                    wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE, "GLCanvas"),
      m_host(host), m_state(host->curveBuilder(), host->builtCurve())
{
    Bind(wxEVT_MOTION, &SpEditorGLCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &SpEditorGLCanvas::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &SpEditorGLCanvas::OnLeftUp, this);
    Bind(wxEVT_RIGHT_DOWN, &SpEditorGLCanvas::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &SpEditorGLCanvas::OnRightUp, this);
    Bind(wxEVT_MOUSEWHEEL, &SpEditorGLCanvas::OnMouseWheel, this);
    Bind(wxEVT_ENTER_WINDOW, &SpEditorGLCanvas::OnEnterWindow, this);
    Bind(wxEVT_LEAVE_WINDOW, &SpEditorGLCanvas::OnLeaveWindow, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &SpEditorGLCanvas::OnCaptureLost, this);
}

// Uses the canvas's own size and asks the window when that is not set yet. At least 1 is kept per
// side, so the view never gets an empty area, even when minimised.
void SpEditorGLCanvas::syncViewSize()
{
    int w = width, h = height;
    if (w <= 0 || h <= 0)
        GetClientSize(&w, &h);
    m_state.view.width = std::max(1, w);
    m_state.view.height = std::max(1, h);
}

void SpEditorGLCanvas::render()
{
    ZavokGLCanvas::render();
    syncViewSize();
    const CurveView& v = m_state.view;
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The window is one unit wide and high around the origin. With the matrices below, a point
    // lands at scale * (p + offset): for scaleX 0.1 and offsetX -5, x = 5 is the centre and x = 0
    // the left edge.
    glOrtho(-0.5, 0.5, -0.5, 0.5, 1, -1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glScalef(v.scaleX, v.scaleY, 1);
    glTranslatef(v.offsetX, v.offsetY, 0);

    // Called with the curve transform in place, so overrides can give vertices in curve
    // coordinates. The depth test is off, hence whatever is drawn later covers what came before.
    drawBackground();

    CurveBuilder& builder = m_host->curveBuilder();
    BuiltCurve& curve = m_host->builtCurve();
    const float x0 = v.left(), x1 = v.right();
    // With fewer than two keys no line is drawn, but a single key still shows as a point below.
    if (builder.keys.size() >= 2)
    {
        glColor3f(1, 1, 1);
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < spEditorCurveSamples; ++i)
        {
            // Samples span the visible range and not just the keys, so the curve also shows
            // outside them. Dividing by one less than the count puts the last sample on the right
            // edge.
            const double x = x0 + (static_cast<double>(x1) - x0) * i / (spEditorCurveSamples - 1);
            glVertex2d(x, curve.evaluate(x));
        }
        glEnd();
    }
    glColor3f(1, 1, 0);
    glPointSize(4);
    glBegin(GL_POINTS);
    for (const CurveKey& k : builder.keys)
        glVertex2d(k.time, k.value);
    glEnd();
    glBegin(GL_LINES);
    for (const CurveKey& k : builder.keys)
    {
        // Only tangents of type 0 get a handle. The test is the same for the lines here and the
        // end points below.
        if (k.in_tangent_type == 0)
        {
            const CurvePoint e = inHandleEnd(k);
            glVertex2d(k.time, k.value);
            glVertex2f(e.x, e.y);
        }
        if (k.out_tangent_type == 0)
        {
            const CurvePoint e = outHandleEnd(k);
            glVertex2d(k.time, k.value);
            glVertex2f(e.x, e.y);
        }
    }
    glEnd();
    // The end points need a second pass, because neither the primitive nor the point size can
    // change between glBegin and glEnd.
    glPointSize(3);
    glBegin(GL_POINTS);
    for (const CurveKey& k : builder.keys)
    {
        if (k.in_tangent_type == 0)
        {
            const CurvePoint e = inHandleEnd(k);
            glVertex2f(e.x, e.y);
        }
        if (k.out_tangent_type == 0)
        {
            const CurvePoint e = outHandleEnd(k);
            glVertex2f(e.x, e.y);
        }
    }
    glEnd();
    // Drawn after the other keys and larger, so the red covers the yellow point.
    CurveKey selected;
    if (m_state.selectedKey(selected))
    {
        glColor3f(1, 0, 0);
        glPointSize(7);
        glBegin(GL_POINTS);
        glVertex2d(selected.time, selected.value);
        glEnd();
    }
    glColor3f(0.7f, 0.7f, 1.0f);
    glBegin(GL_LINES);
    glVertex2f(x0, 0);
    glVertex2f(x1, 0);
    glVertex2f(0, v.bottom());
    glVertex2f(0, v.top());
    glEnd();
    drawOverlay();
    // Balances the push above; drawOverlay must leave the matrix stack as it found it.
    glPopMatrix();
    CheckGLError();
}

CurvePoint SpEditorGLCanvas::screenToCurve(int px, int py) const
{
    return m_state.view.screenToCurve(px, py);
}

void SpEditorGLCanvas::curveToScreen(double x, double y, int& px, int& py) const
{
    m_state.view.curveToScreen(x, y, px, py);
}

// Gives 0 outside the built points, which a caller cannot tell from a point that lies at 0.
double SpEditorGLCanvas::getCurvePointX(int i) const
{
    const BuiltCurve& c = m_host->builtCurve();
    return i < 0 || static_cast<std::size_t>(i) >= c.points.size() ? 0 : c.points[i].x;
}

double SpEditorGLCanvas::getCurvePointY(int i) const
{
    const BuiltCurve& c = m_host->builtCurve();
    return i < 0 || static_cast<std::size_t>(i) >= c.points.size() ? 0 : c.points[i].y;
}

void SpEditorGLCanvas::zoomToExtent()
{
    m_state.view.zoomToExtent(m_host->curveBuilder());
}

void SpEditorGLCanvas::zoomToExtentAndRefresh()
{
    zoomToExtent();
    Refresh(false);
}

// Fits the view and refreshes the host's controls, but does not call Refresh as
// zoomToExtentAndRefresh does.
void SpEditorGLCanvas::resetView()
{
    zoomToExtent();
    syncControls();
}

void SpEditorGLCanvas::updateKeyFields()
{
    CurveKey key;
    m_host->showKey(m_state.selectedKey(key) ? &key : nullptr);
}

void SpEditorGLCanvas::syncControls()
{
    m_host->showCurveSettings();
    updateKeyFields();
}

// The check matters because wxWidgets does not allow a window to capture the mouse again while it
// holds it.
void SpEditorGLCanvas::captureMouse()
{
    if (!HasCapture())
        CaptureMouse();
}

void SpEditorGLCanvas::releaseMouse()
{
    if (HasCapture())
        ReleaseMouse();
}

void SpEditorGLCanvas::OnLeftDown(wxMouseEvent& event)
{
    syncViewSize();
    // Read before leftDown, which may start a drag. A press during a running gesture skips the
    // repaint and the field update.
    const bool idle = m_state.drag() == CurveEditState::Idle;
    m_state.leftDown(event.GetX(), event.GetY(), m_host->editMode());
    if (idle)
    {
        Refresh(false);
        updateKeyFields();
    }
    captureMouse();
}

void SpEditorGLCanvas::OnMotion(wxMouseEvent& event)
{
    syncViewSize();
    // The kind of drag is remembered before motion runs. Panning moves the view and no key, so the
    // key fields need no update.
    const int drag = m_state.drag();
    if (drag == CurveEditState::Idle)
        return;
    m_state.motion(event.GetX(), event.GetY());
    Refresh(false);
    if (drag != CurveEditState::Panning)
        updateKeyFields();
}

void SpEditorGLCanvas::OnLeftUp(wxMouseEvent&)
{
    m_state.leftUp();
    releaseMouse();
}

void SpEditorGLCanvas::OnRightDown(wxMouseEvent& event)
{
    syncViewSize();
    const bool idle = m_state.drag() == CurveEditState::Idle;
    m_state.rightDown(event.GetX(), event.GetY());
    if (idle)
        captureMouse();
}

void SpEditorGLCanvas::OnRightUp(wxMouseEvent&)
{
    // Releasing the right button during a left drag must not end that drag or drop its capture.
    if (m_state.drag() != CurveEditState::Panning)
        return;
    m_state.rightUp();
    releaseMouse();
}

void SpEditorGLCanvas::OnMouseWheel(wxMouseEvent& event)
{
    m_state.wheel(event.GetWheelRotation(), event.GetWheelDelta());
    Refresh(false);
}

void SpEditorGLCanvas::OnEnterWindow(wxMouseEvent&)
{
    // Takes the keyboard focus on entry. The cursor is looked up at the same time, so it follows
    // the mode the host has then.
    SetFocus();
    const wxCursor* cursor = m_host->modeCursor(m_host->editMode());
    SetCursor(cursor ? *cursor : wxNullCursor);
}

// wxWidgets requires a window that captures the mouse to handle this event. The capture is already
// gone, so only the gesture is ended and ReleaseMouse is not called.
void SpEditorGLCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_state.captureLost();
}

} // namespace ZavokInteractiveWidgets
