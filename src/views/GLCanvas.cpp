/*
 * Turns mouse, key and timer events on the drawing canvas into calls on the manager of the current
 * view mode, and moves the camera and render state between views. Motion yields a raw mouse point
 * and a snapped workingPoint, and the handlers pass on one or the other. In the press, release and
 * motion handlers the camera is asked before the managers. A transition runs from startState to
 * targetState through currentState, and the target has to be computed before the timer starts.
 * While a task runs, painting shows a kept frame instead of the live scene.
 */
#include "views/GLCanvas.h"

#include "rendering/GLShaders.h"
#include "rendering/ImageLibraryOGL.h"
#include "results/SimulationRenderingData.h"

#include "core/PrintfFormatCheck.h"
#include "core/UnitsManager.h"
#include "editing/BoxDimensionGUIManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "rendering/Camera2DGUIManager.h"
#include "rendering/OGLText.h"
#include "rendering/StatusText.h"
#include "reports/ReportTagFactory.h"
#include "results/ColorRamps.h"
#include "results/SimulationResultGUIManager.h"
#include "views/LabelGUIManager.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

using ky::math::vec2;
using ky::math::vec3;
using ky::math::vec4;

namespace Termivo
{

namespace
{
const wchar_t* const lineErrorText = L"Can't create line with zero dimensions. Operation aborted.";
const wchar_t* const zeroItemText = L"Can't create item with zero dimensions. Operation aborted.";
// The spelling is the catalogue key.
const wchar_t* const selfIntersectionText = L"Shape must not itersect itself. Operation aborted.";

// Used by OnLeftDown: cells of these types keep the full picking tolerance when they are placed,
// other types get a much finer one.
bool isSegmentType(int type)
{
    return type == ky::heat_conduction_2d::Material::standard_segment ||
           type == ky::heat_conduction_2d::Material::rsb_segment_10077;
}

/// The grid point of (x, y): each coordinate rounded to the nearest multiple of `step`, so that
/// a point the drawing takes where nothing else snaps always lies on the grid.
void roundToGrid(double& x, double& y, double step)
{
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // steps.
    if (!(step > 0.0) || !std::isfinite(step))
        return;
    for (double* v : {&x, &y})
    {
        // With a step of 0.5, 1.3 becomes 2.6 steps, rounds to 3 and ends at 1.5. If the division
        // overflows for a tiny step, the coordinate stays as it was.
        const double g = std::round(*v / step) * step;
        if (std::isfinite(g))
            *v = g;
    }
}
} // namespace

// Each handler bound here has its counterpart in the destructor; a new one belongs in both lists.
// The heights start at -1, the same value resetForNewProject puts back.
GLCanvas::GLCanvas(wxWindow* parent, wxWindowID id, const int* attribList, const wxPoint& pos,
                   const wxSize& size, long style, const wxString& name)
    : ZavokGLCanvas(parent, id, attribList, pos, size, style, name),
      camera(new Camera2DGUIManager(2.0, 1.2, 0.01f, 170.0, 0.005)),
      transitionTimer(this, transitionTimerId), heights(ViewModeCount, -1.0),
      colorScaleImages(150, 16, false)
{
    std::fill(alphaValues, alphaValues + ViewModeCount, 1.0f);
    std::fill(alphaModes, alphaModes + ViewModeCount, 0);
    Bind(wxEVT_LEFT_DOWN, &GLCanvas::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &GLCanvas::OnRightDown, this);
    Bind(wxEVT_LEFT_UP, &GLCanvas::OnLeftUp, this);
    Bind(wxEVT_RIGHT_UP, &GLCanvas::OnRightUp, this);
    Bind(wxEVT_MOTION, &GLCanvas::OnMotion, this);
    Bind(wxEVT_LEFT_DCLICK, &GLCanvas::OnLeftDClick, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &GLCanvas::OnCaptureLost, this);
    Bind(wxEVT_KEY_DOWN, &GLCanvas::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &GLCanvas::OnKeyUp, this);
    Bind(wxEVT_MOUSEWHEEL, &GLCanvas::OnMouseWheel, this);
    Bind(wxEVT_LEAVE_WINDOW, &GLCanvas::OnLeaveWindow, this);
    Bind(wxEVT_TIMER, &GLCanvas::OnTimer, this);
    buildColorScaleImages();
    shaders = std::make_shared<GLShaders>();
}

// The timer stops first so that no tick reaches a canvas being taken apart. Textures can be
// deleted only with this canvas's context current, so that part is skipped if the context was
// never set up or cannot be made current.
GLCanvas::~GLCanvas()
{
    transitionTimer.Stop();
    if (LabelGUIManager* labels = getLabelManager())
        labels->setCamera(nullptr, {}); // the manager may outlive the camera
    if (isInitialised() && makeCurrent())
    {
        for (const auto& font : fonts)
            if (font && font->texture)
            {
                const GLuint texture = font->texture;
                glDeleteTextures(1, &texture);
                // Zeroing the name keeps a font that is listed twice, or still held elsewhere,
                // from having its texture deleted again.
                font->texture = 0;
            }
        // The area textures belong to this context.
        if (imageLibrary)
            imageLibrary->releaseTextures();
    }
    Unbind(wxEVT_LEFT_DOWN, &GLCanvas::OnLeftDown, this);
    Unbind(wxEVT_RIGHT_DOWN, &GLCanvas::OnRightDown, this);
    Unbind(wxEVT_LEFT_UP, &GLCanvas::OnLeftUp, this);
    Unbind(wxEVT_RIGHT_UP, &GLCanvas::OnRightUp, this);
    Unbind(wxEVT_MOTION, &GLCanvas::OnMotion, this);
    Unbind(wxEVT_LEFT_DCLICK, &GLCanvas::OnLeftDClick, this);
    Unbind(wxEVT_MOUSE_CAPTURE_LOST, &GLCanvas::OnCaptureLost, this);
    Unbind(wxEVT_KEY_DOWN, &GLCanvas::OnKeyDown, this);
    Unbind(wxEVT_KEY_UP, &GLCanvas::OnKeyUp, this);
    Unbind(wxEVT_MOUSEWHEEL, &GLCanvas::OnMouseWheel, this);
    Unbind(wxEVT_LEAVE_WINDOW, &GLCanvas::OnLeaveWindow, this);
    Unbind(wxEVT_TIMER, &GLCanvas::OnTimer, this);
}

void GLCanvas::setSize(int w, int h)
{
    ZavokGLCanvas::setSize(w, h);
    camera->setViewportSize(w, h);
}

// ---- managers and view mode ------------------------------------------------------------

void GLCanvas::setProjectData(boost::shared_ptr<ProjectData> project)
{
    projectData = std::move(project);
    updateActiveGUIManager();
}

// Like the other setters, this one refreshes activeManager. That is a separate shared pointer,
// which would otherwise keep the replaced manager alive and go on sending it keys and snap
// requests.
void GLCanvas::setConstructionLinesManager(boost::shared_ptr<lines_manager_t> manager)
{
    linesManager = std::move(manager);
    updateActiveGUIManager();
}

void GLCanvas::setElementsManager(boost::shared_ptr<elements_manager_t> manager)
{
    elementsManager = std::move(manager);
    updateActiveGUIManager();
}

void GLCanvas::setAreasManager(boost::shared_ptr<areas_manager_t> manager)
{
    areasManager = std::move(manager);
    updateActiveGUIManager();
}

void GLCanvas::setBoundaryManager(boost::shared_ptr<boundary_manager_t> manager)
{
    boundaryManager = std::move(manager);
    updateActiveGUIManager();
}

void GLCanvas::setResultsManager(boost::shared_ptr<results_manager_t> manager)
{
    resultsManager = std::move(manager);
    updateActiveGUIManager();
}

void GLCanvas::setBoxDimensionManager(boost::shared_ptr<BoxDimensionGUIManager> manager)
{
    boxManager = std::move(manager);
    updateActiveGUIManager();
}

// Takes a single manager despite the plural: the label manager, which is also the active one in
// modes without an editing manager of their own. It is connected only after it has been stored.
void GLCanvas::setGUIManagers(boost::shared_ptr<manager_base_t> manager)
{
    labelManager = std::move(manager);
    updateActiveGUIManager();
    connectLabelManager();
}

// Modes without a case of their own use the label manager. The result may be null, so users of
// activeManager have to check it. In those modes a click may later pass the role to whichever
// manager took it, until this runs again.
void GLCanvas::updateActiveGUIManager()
{
    switch (viewMode)
    {
    case ConstructionLines:
        activeManager = linesManager;
        break;
    case Elements:
        activeManager = elementsManager;
        break;
    case Areas:
        activeManager = areasManager;
        break;
    case Boundary:
        activeManager = boundaryManager;
        break;
    default:
        activeManager = labelManager;
        break;
    }
}

void GLCanvas::setViewMode(int mode, bool reset)
{
    if (mode < 0 || mode >= ViewModeCount)
        return; // every per-mode table has fourteen entries
    // Runs while viewMode still names the mode being left, and resetCamera decides by that mode.
    // Coming from Temperature the camera goes to the view named default; with FlowDirection
    // already set, resetCamera would leave the camera where it is.
    if (reset && (mode == ConstructionLines || mode == Elements || mode == FlowDirection ||
                  mode == Triangulation || mode == ErrorMap))
        resetCamera(false, false);
    clearMarks();
    viewMode = mode;
    updateActiveGUIManager();
}

// The pointer leads into the manager, so it holds only as long as that manager does. Null without
// a lines manager.
ky::geometry::NodeSelection<ky::geometry::lines_graph_t>* GLCanvas::getLinesSelection()
{
    return linesManager ? &linesManager->selection : nullptr;
}

// ---- helpers -----------------------------------------------------------------------------

void GLCanvas::refreshView()
{
    ++refreshCount;
    // Only asks for a repaint, without erasing the background, so several requests within one
    // event normally end in a single paint.
    Refresh(false);
}

// The guard of the left-button handlers. A pointer outside the client area gives up the capture
// and lets the event travel on, and the caller must then return. The right and bottom limits count
// as inside, unlike in OnMotion.
bool GLCanvas::isPointerInside(wxMouseEvent& event)
{
    const wxSize client = GetClientSize();
    const int x = event.GetX(), y = event.GetY();
    if (x >= 0 && x <= client.GetWidth() && y >= 0 && y <= client.GetHeight())
        return true;
    releaseCapture();
    event.Skip();
    return false;
}

void GLCanvas::releaseCapture()
{
    // wxWidgets treats releasing a mouse that is not captured as an error, so callers may use this
    // without knowing whether a capture is held.
    if (HasCapture())
        ReleaseMouse();
}

// The picking radius is fixed in pixels and converted here, so it covers less of the drawing the
// closer the view is zoomed.
double GLCanvas::tolerance() const
{
    return camera->screenToWorldLength(pointSize);
}

vec2<double> GLCanvas::mousePoint2D() const
{
    const vec3<double>& p = camera->getMousePoint3D();
    return vec2<double>(p.x, p.y);
}

double GLCanvas::mouseHeight() const
{
    return camera->is3D() ? camera->getMousePoint3D().z : 0.0;
}

// Both texts are translated before they are shown. A message hook, if set, receives them in place
// of the modal box.
void GLCanvas::showError(const wxString& text)
{
    const wxString shown = wxGetTranslation(text);
    const wxString caption = wxGetTranslation(wxString(L"Error"));
    if (messageHook)
        messageHook(shown, caption);
    else
        wxMessageBox(shown, caption, wxOK | wxICON_ERROR, this);
}

GLCanvas::time_point_t GLCanvas::now() const
{
    return clock ? clock() : std::chrono::steady_clock::now();
}

wxEvtHandler* GLCanvas::getStatusTarget()
{
    return statusTarget ? statusTarget : wxGetTopLevelParent(this);
}

// Converts a drawing length to the display unit and appends the unit's name. Without a units
// manager only metres to millimetres is handled: 0.25 becomes 250.00 mm with the default format.
// Other units then keep the number unchanged.
std::wstring GLCanvas::formatLength(double value) const
{
    double shown = value;
    std::wstring label = lengthUnit;
    if (unitsManager)
    {
        shown = shown * unitsManager->getFactor(lengthUnit) + unitsManager->getOffset(lengthUnit);
        label = unitsManager->getUnitName(lengthUnit);
    }
    else if (lengthUnit == L"mm" && baseUnit == L"m")
        shown *= 1000.0; // drawing lengths are metres
    // The format is a setting and goes straight into swprintf, where a second conversion would
    // read an argument that was not passed. Formats that fail the check are replaced by two
    // decimals.
    const std::wstring format =
        ky::isSinglePrintfConversion(lengthFormat, true, 30) ? lengthFormat : L"%.2f";
    wchar_t buffer[512];
    const int n = std::swprintf(buffer, sizeof buffer / sizeof buffer[0], format.c_str(), shown);
    // swprintf returns a negative count when the text does not fit the buffer; only the blank and
    // the unit remain then.
    std::wstring text = n < 0 ? std::wstring() : std::wstring(buffer, static_cast<std::size_t>(n));
    text += L' ';
    text += label;
    return text;
}

// Fills two strips of 150 by 16 pixels with the colour ramps, from 0 at the left to 149/150 at the
// right. The order of adding fixes the indices: 0 for temperature, 1 for flux.
void GLCanvas::buildColorScaleImages()
{
    wxImage temperature(150, 16), flux(150, 16);
    for (int x = 0; x < 150; ++x)
    {
        const double t = x / 150.0;
        vec4<float> a, b;
        ky::heat_conduction_2d::temperatureColor(t, a);
        ky::heat_conduction_2d::fluxColor(t, b);
        // The ramp value is clamped before scaling, because converting an out-of-range float to a
        // byte is undefined. The fraction is cut off: 0.5 gives 127.
        const auto byte = [](float c)
        { return static_cast<unsigned char>(std::min(std::max(c, 0.f), 1.f) * 255.f); };
        for (int y = 0; y < 16; ++y)
        {
            temperature.SetRGB(x, y, byte(a.x), byte(a.y), byte(a.z));
            flux.SetRGB(x, y, byte(b.x), byte(b.y), byte(b.z));
        }
    }
    colorScaleImages.Add(wxBitmap(temperature));
    colorScaleImages.Add(wxBitmap(flux));
}

// ---- mouse -------------------------------------------------------------------------------

void GLCanvas::OnLeftDown(wxMouseEvent& event)
{
    if (!isPointerInside(event))
        return;
    SetFocus();
    // An active ruler takes the click before the camera and the managers. State 2 means that a
    // start point is set, so a further click simply moves the start.
    if (rulerState >= 1)
    {
        rulerState = 2;
        rulerStart = workingPoint;
        return;
    }
    bool capture = false;
    if (!camera->addZoomRectPoint())
    {
        // Lines and elements get the snapped point because they create geometry. Areas, the
        // boundary and labels get the raw pointer position, since they pick what lies under it.
        const vec2<double> working(workingPoint.x, workingPoint.y);
        const vec2<double> mouse = mousePoint2D();
        double tol = tolerance();
        switch (viewMode)
        {
        case ConstructionLines:
            if (!linesManager)
                return;
            try
            {
                if (!linesManager->onLeftDown(working, tol))
                    return;
            }
            catch (manager_base_t::OperationError)
            {
                showError(lineErrorText);
                return;
            }
            // Captured only for modes in which a drag may follow, so that motion beyond the window
            // edge still arrives here.
            capture = linesManager->mode == lines_manager_t::SelectNodes ||
                      linesManager->mode == lines_manager_t::DragNodes ||
                      linesManager->mode == lines_manager_t::Strip ||
                      linesManager->mode == lines_manager_t::Arc;
            break;
        case Elements:
            if (!elementsManager)
                return;
            try
            {
                if (!elementsManager->onLeftDown(working, tol))
                    return;
            }
            catch (manager_base_t::OperationError code)
            {
                if (code == manager_base_t::ZeroSize)
                    showError(zeroItemText);
                else if (code == manager_base_t::SelfIntersection)
                    showError(selfIntersectionText);
                return;
            }
            break;
        case Areas:
            // In 3-D a click beside the drawing hits nothing, so there is no point to hand over.
            if (!areasManager || (camera->is3D() && !camera->isMouseOverDrawing()))
                return;
            // Placing a cell that is no segment in the flat view uses a hundredth of the usual
            // tolerance: 0.01 becomes 0.0001. Selecting, picking and segment types keep the full
            // radius.
            if (!camera->is3D() && !isSegmentType(areasManager->currentCell.type) &&
                areasManager->mode != areas_manager_t::Select &&
                areasManager->mode != areas_manager_t::Pick)
                tol /= 100.0;
            // Must be set before the call, since the two-dimensional point passed on carries no
            // height.
            areasManager->pickHeight = mouseHeight();
            if (!areasManager->onLeftDown(mouse, tol))
                return;
            break;
        case Boundary:
            if (!boundaryManager || !boundaryManager->onLeftDown(mouse, tol))
                return;
            break;
        default:
            // Labels are asked first, then the box dimensions, which exist for Temperature only.
            // Whichever takes the click becomes the active manager, so that arrow and axis keys go
            // to it afterwards.
            if (labelManager && labelManager->onLeftDown(mouse, tol))
                activeManager = labelManager;
            else if (viewMode == Temperature && boxManager && boxManager->onLeftDown(mouse, tol))
                activeManager = boxManager;
            else
                return;
            break;
        }
    }
    pressX = event.GetX();
    pressY = event.GetY();
    refreshView();
    if (capture && !HasCapture())
        CaptureMouse();
}

void GLCanvas::OnLeftUp(wxMouseEvent& event)
{
    if (!isPointerInside(event))
        return;
    // A camera drag that ends here consumes the release, and no manager sees it.
    if (camera->endDrag())
    {
        refreshView();
        releaseCapture();
        return;
    }
    const vec2<double> working(workingPoint.x, workingPoint.y);
    const vec2<double> mouse = mousePoint2D();
    const double tol = tolerance();
    switch (viewMode)
    {
    case ConstructionLines:
        if (!linesManager)
            return;
        try
        {
            if (!linesManager->onLeftUp(working, tol))
                return;
        }
        catch (manager_base_t::OperationError)
        {
            return; // the manager is back where the gesture began
        }
        break;
    case Elements:
        if (!elementsManager)
            return;
        try
        {
            if (!elementsManager->onLeftUp(working, tol))
                return;
        }
        catch (manager_base_t::OperationError code)
        {
            // Only a self-intersection is reported on release; other errors end the gesture
            // without a message.
            if (code == manager_base_t::SelfIntersection)
                showError(selfIntersectionText);
            return;
        }
        break;
    case Areas:
        if (areasManager)
            areasManager->onLeftUp(mouse, tol);
        return;
    case Boundary:
        if (boundaryManager)
            boundaryManager->onLeftUp(mouse, tol);
        return;
    default:
        if (!(labelManager && labelManager->onLeftUp(working, tol)) &&
            !(viewMode == Temperature && boxManager && boxManager->onLeftUp(working, tol)))
            return;
        break;
    }
    refreshView();
    releaseCapture();
}

void GLCanvas::OnLeftDClick(wxMouseEvent& event)
{
    const vec2<double> working(workingPoint.x, workingPoint.y);
    const vec2<double> mouse = mousePoint2D();
    const double tol = tolerance();
    bool consumed = false;
    try
    {
        switch (viewMode)
        {
        case ConstructionLines:
            consumed = linesManager && linesManager->onLeftDoubleClick(working, tol);
            break;
        case Elements:
            break;
        case Areas:
            consumed = areasManager && areasManager->onLeftDoubleClick(mouse, tol);
            break;
        case Boundary:
            consumed = boundaryManager && boundaryManager->onLeftDoubleClick(mouse, tol);
            break;
        default:
            // Short-circuiting keeps the order of OnLeftDown: a label that takes the double click
            // hides it from the box dimensions.
            consumed = (labelManager && labelManager->onLeftDoubleClick(mouse, tol)) ||
                       (viewMode == Temperature && boxManager &&
                        boxManager->onLeftDoubleClick(mouse, tol));
            break;
        }
    }
    catch (manager_base_t::OperationError)
    {
        consumed = false; // the gesture was abandoned by the manager
    }
    if (consumed)
    {
        refreshView();
        releaseCapture();
    }
    event.Skip();
}

void GLCanvas::OnRightDown(wxMouseEvent& event)
{
    // A right press during a left-button gesture is ignored, so that the gesture stays
    // undisturbed.
    if (event.LeftIsDown())
        return;
    SetFocus();
    // A camera drag goes straight on to the capture below. Otherwise the managers decide, and a
    // press that they do not take ends here without a capture.
    if (!camera->beginDrag())
    {
        const vec2<double> working(workingPoint.x, workingPoint.y);
        const vec2<double> mouse = mousePoint2D();
        const double tol = tolerance();
        switch (viewMode)
        {
        case ConstructionLines:
            if (!linesManager || !linesManager->onRightDown(working, tol))
                return;
            break;
        case Elements:
            if (!elementsManager || !elementsManager->onRightDown(working, tol))
                return;
            break;
        case Areas:
            if (areasManager)
                areasManager->onRightDown(mouse, tol);
            return;
        case Boundary:
            if (boundaryManager)
                boundaryManager->onRightDown(mouse, tol);
            return;
        default:
            if (!(labelManager && labelManager->onRightDown(mouse, tol)) &&
                !(viewMode == Temperature && boxManager && boxManager->onRightDown(mouse, tol)))
                return;
            break;
        }
    }
    // OnRightUp measures from this position whether the press was a click or a drag.
    pressX = event.GetX();
    pressY = event.GetY();
    // One capture at a time, because releaseCapture gives back only one.
    if (!HasCapture())
        CaptureMouse();
    refreshView();
}

void GLCanvas::OnRightUp(wxMouseEvent& event)
{
    bool c = camera->cancelDrag();
    if (camera->getDragState() == Camera2DGUIManager::DragZoomRect && toolReset)
        toolReset();
    const double dx = event.GetX() - pressX, dy = event.GetY() - pressY;
    // Less than five pixels of travel counts as a click: an offset of (3, 3) is 4.2 pixels and
    // passes, (3, 4) is exactly 5 and does not.
    if (std::sqrt(dx * dx + dy * dy) < 5.0)
    {
        const vec2<double> working(workingPoint.x, workingPoint.y);
        const vec2<double> mouse = mousePoint2D();
        const double tol = tolerance();
        bool done = false;
        switch (viewMode)
        {
        case ConstructionLines:
            done = linesManager && linesManager->onRightClick(working, tol);
            break;
        case Elements:
            done = elementsManager && elementsManager->onRightClick(working, tol);
            break;
        case Areas:
            if (areasManager)
                areasManager->onRightClick(mouse, tol);
            break;
        case Boundary:
            if (boundaryManager)
                boundaryManager->onRightClick(mouse, tol);
            break;
        default:
            if ((labelManager && labelManager->onRightClick(mouse, tol)) ||
                (viewMode == Temperature && boxManager && boxManager->onRightClick(mouse, tol)))
                c = true;
            break;
        }
        // `done` is set only by lines and elements. In the other modes a right click therefore
        // also steps back the ruler or the tool, even if a manager used it.
        if (!done)
        {
            // The first right click drops the ruler's start point but keeps the ruler active; with
            // no start point set, the click goes to toolReset.
            if (rulerState == 2)
                rulerState = 1;
            else if (toolReset)
                toolReset();
        }
        else
            c = true;
    }
    if (!c)
        return;
    releaseCapture();
    refreshView();
}

void GLCanvas::OnMotion(wxMouseEvent& event)
{
    const int x = event.GetX(), y = event.GetY();
    mouseInWindow = x >= 0 && x < width && y >= 0 && y < height;
    lastMouse = ky::math::vec2<int>(x, y);
    // Asked before the camera handles the motion, which may change its drag state: a marker that
    // was visible until now has to be redrawn even if it is about to vanish.
    const bool needsRefresh = isCursorPointShown();
    const bool cameraConsumed = camera->onMouseMove(ky::math::vec2<int>(x, y), pointSize);
    // Both points start at the raw position. Snapping below replaces them, and whatever it leaves
    // alone keeps this value.
    workingPoint = snapMarker = camera->getMousePoint3D();

    if (isCursorPointShown() && settings)
    {
        const parameter_map_t* grid = ky::findParameterMap("grid_and_axis", *settings);
        const parameter_map_t* snaps = ky::findParameterMap("snap", *settings);
        // Stands in for a missing settings group, so that the lookups below work on an empty map
        // instead of a null pointer.
        const parameter_map_t empty;
        const parameter_map_t& g = grid ? *grid : empty;
        const parameter_map_t& s = snaps ? *snaps : empty;
        float gridSize = 0.001f;
        ky::getFloatParameter("grid_size", g, gridSize);
        if (!(gridSize > 0.f) || !std::isfinite(gridSize))
            gridSize = 0.001f;
        const double scale = camera->getGridScale(gridSize, 10);
        // snappingEnabled is false while the space bar is held, which suspends the grid as well as
        // the snapping of the manager.
        const bool gridOn = ky::boolParameter("grid", s) && snappingEnabled;
        // The snapping step is the configured size times a scale the camera supplies: a size of
        // 0.001 and a scale of 10 give steps of 0.01.
        const double step = gridSize * scale;
        vec3<double> gp = workingPoint;
        camera->screenToWorld(x, y, gp);
        if (gridOn)
            roundToGrid(gp.x, gp.y, step);
        vec2<double> working(workingPoint.x, workingPoint.y), marker(snapMarker.x, snapMarker.y);
        // A manager that finds nothing to snap to leaves the grid point to the view.
        if (snappingEnabled && activeManager &&
            activeManager->snap(
                mousePoint2D(), vec2<double>(gp.x, gp.y), working, marker,
                camera->screenToWorldLength(2 * pointSize), 0.2f, ky::boolParameter("grid", s),
                ky::boolParameter("vertices", s), ky::boolParameter("lines", s),
                ky::boolParameter("intersections", s), ky::boolParameter("ortho", s), &orthoSnap))
        {
            workingPoint.x = working.x;
            workingPoint.y = working.y;
            snapMarker.x = marker.x;
            snapMarker.y = marker.y;
        }
        else if (!camera->is3D())
        {
            workingPoint.x = snapMarker.x = gp.x;
            workingPoint.y = snapMarker.y = gp.y;
        }
        else
        {
            vec3<double> p;
            // In 3-D the fallback is the surface point under the pixel. Only x and y are rounded
            // to the grid, which leaves the height on the surface. If nothing is hit, the camera's
            // mouse point from above remains.
            if (camera->unprojectAtPixel(ky::math::vec2<int>(x, y), p, pointSize))
            {
                if (gridOn)
                    roundToGrid(p.x, p.y, step);
                workingPoint.x = p.x;
                workingPoint.y = p.y;
                snapMarker = p;
            }
        }
    }

    std::wstring hint;
    bool consumed = cameraConsumed;
    // Motion used by the camera, for example in a drag, is not passed to the managers as well.
    if (!cameraConsumed)
    {
        const vec2<double> working(workingPoint.x, workingPoint.y);
        const vec2<double> mouse = mousePoint2D();
        const bool left = event.LeftIsDown(), right = event.RightIsDown();
        const double tol = tolerance();
        switch (viewMode)
        {
        case ConstructionLines:
            if (linesManager && linesManager->onMouseMove(working, left, right, tol))
            {
                hint = linesManager->message;
                consumed = true;
            }
            break;
        case Elements:
            consumed = elementsManager && elementsManager->onMouseMove(working, left, right, tol);
            break;
        case Areas:
            if (areasManager)
                areasManager->pickHeight = mouseHeight();
            consumed = areasManager && areasManager->onMouseMove(mouse, left, right, tol);
            break;
        case Boundary:
            consumed = boundaryManager && boundaryManager->onMouseMove(mouse, left, right, tol);
            break;
        default:
            // The first manager that uses the motion ends the chain: results, then labels, then
            // box dimensions. The result probe is left out once the pointer is outside the window.
            consumed = (mouseInWindow && resultsManager &&
                        resultsManager->onMouseMove(working, left, right, tol)) ||
                       (labelManager && labelManager->onMouseMove(working, left, right, tol)) ||
                       (viewMode == Temperature && boxManager &&
                        boxManager->onMouseMove(working, left, right, tol));
            break;
        }
    }
    if (consumed || needsRefresh)
        refreshView();

    wxEvtHandler* target = getStatusTarget();
    // Posted for each motion, consumed or not. An empty hint goes out too, which clears the
    // previous message in the second field.
    postStatusText(target, 0,
                   wxString(formatLength(workingPoint.x) + L"; " + formatLength(workingPoint.y)));
    postStatusText(target, 1, wxString(hint));
}

void GLCanvas::OnMouseWheel(wxMouseEvent& event)
{
    camera->wheelZoom(event.GetWheelRotation(), event.GetWheelDelta());
    // The zoom shifts the drawing under a pointer that has not moved, so the working point and the
    // snap marker are computed anew.
    OnMotion(event);
    refreshView();
}

void GLCanvas::OnLeaveWindow(wxMouseEvent&)
{
    mouseInWindow = false;
    refreshView();
}

// The button release that would end the gesture may go to another window, so the drag and the axis
// locks are ended here. The capture is already gone and must not be released again.
void GLCanvas::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    camera->setDragState(Camera2DGUIManager::DragNone);
    if (linesManager)
        linesManager->axisLock = manager_base_t::NoLock;
    if (elementsManager)
        elementsManager->axisLock = manager_base_t::NoLock;
    refreshView();
}

// ---- keys --------------------------------------------------------------------------------

void GLCanvas::OnKeyDown(wxKeyEvent& event)
{
    const int k = event.GetKeyCode();
    switch (k)
    {
    case WXK_ESCAPE:
        break;
    case WXK_SPACE:
        // A held key repeats its key-down event; the check limits the repaint to the first one.
        if (snappingEnabled)
        {
            snappingEnabled = false;
            refreshView();
        }
        break;
    case 'X':
        if (activeManager)
            activeManager->axisLock = manager_base_t::LockX;
        break;
    case 'Y':
        if (activeManager)
            activeManager->axisLock = manager_base_t::LockY;
        break;
    case WXK_SHIFT:
        if (activeManager)
            activeManager->axisLock = manager_base_t::LockShift;
        camera->setModifierB(true);
        break;
    case WXK_ALT:
        if (activeManager)
            activeManager->modifier = manager_base_t::Alt;
        break;
    case WXK_CONTROL:
        if (activeManager)
            activeManager->modifier = manager_base_t::Ctrl;
        camera->setModifierA(true);
        break;
    case WXK_LEFT:
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_DOWN:
        if (activeManager)
        {
            // One pixel in world units, so an arrow key moves the selection equally far on the
            // screen at any zoom. It has to be set before the move is called.
            activeManager->arrowStep = camera->screenToWorldLength(1.0);
            const bool moved = k == WXK_LEFT    ? activeManager->moveSelectionLeft()
                               : k == WXK_UP    ? activeManager->moveSelectionUp()
                               : k == WXK_RIGHT ? activeManager->moveSelectionRight()
                                                : activeManager->moveSelectionDown();
            if (moved)
                refreshView();
        }
        break;
    default:
        // Character keys only: the special wxWidgets key codes start above 255.
        if (k >= 0 && k <= 255)
        {
            camera->setKeyState(k, true);
            // Camera keys stay in the view; with Ctrl or Alt they are the menus' accelerators
            // (Ctrl+Q).
            if ((k == 'A' || k == 'Q' || k == 'W') && !event.ControlDown() && !event.AltDown())
                return;
        }
        break;
    }
    // Key events do not climb to parent windows by default. Skipping the event and raising its
    // propagation level lets the enclosing windows see keys that the canvas did not keep.
    event.Skip();
    event.ResumePropagation(wxEVENT_PROPAGATE_MAX);
}

void GLCanvas::OnKeyUp(wxKeyEvent& event)
{
    const int k = event.GetKeyCode();
    switch (k)
    {
    case WXK_SPACE:
        if (!snappingEnabled)
        {
            snappingEnabled = true;
            refreshView();
        }
        break;
    case 'X':
        // A key releases only the lock it has set: with X pressed, then Y, letting go of X leaves
        // the Y lock in place.
        if (activeManager && activeManager->axisLock == manager_base_t::LockX)
            activeManager->axisLock = manager_base_t::NoLock;
        break;
    case 'Y':
        if (activeManager && activeManager->axisLock == manager_base_t::LockY)
            activeManager->axisLock = manager_base_t::NoLock;
        break;
    case WXK_SHIFT:
        if (activeManager && activeManager->axisLock == manager_base_t::LockShift)
            activeManager->axisLock = manager_base_t::NoLock;
        camera->setModifierB(false);
        break;
    case WXK_ALT:
        if (activeManager)
            activeManager->modifier = manager_base_t::NoModifier;
        break;
    case WXK_CONTROL:
        if (activeManager)
            activeManager->modifier = manager_base_t::NoModifier;
        camera->setModifierA(false);
        break;
    case WXK_DELETE:
        break;
    default:
        if (k >= 0 && k <= 255)
            camera->setKeyState(k, false);
        break;
    }
    event.Skip();
}

// ---- transitions -------------------------------------------------------------------------

void GLCanvas::OnTimer(wxTimerEvent& event)
{
    // While the window is frozen nothing could be shown, so the transition does not advance
    // either.
    if (event.GetId() != transitionTimerId || IsFrozen())
        return;
    lastTick = now();
    const double old = elapsed;
    // Time advances by the nominal tick and not by the clock, so late ticks stretch a transition
    // instead of making it jump.
    elapsed += transitionTickMs;
    const double T = camera->getActiveCamera().interpolation_time;
    // Ends only on a tick that began at or after T, so that the final state gets a frame of its
    // own first. With T = 800 and a tick of 100, elapsed 800 yields factor 1, and the next tick
    // finishes.
    if (elapsed > T && T <= old)
    {
        currentState = ViewRenderState::interpolate(startState, targetState, 1.0);
        finishCameraAnimation();
        if (!taskRunning)
            refreshView();
        return;
    }
    // A zero duration means that the target is reached at once; it also avoids dividing by zero.
    transitionFactor = T > 0 ? std::min(elapsed / T, 1.0) : 1.0;
    currentState = ViewRenderState::interpolate(startState, targetState, transitionFactor);
    // A frame is left out while another is being drawn or a task runs, but the elapsed time has
    // already moved on.
    if (!renderingInProgress && !taskRunning)
    {
        if (resultsManager)
            stepChanged = resultsManager->getCurrentStep() != currentState.resultStep;
        refreshView();
    }
}

// Jumps to the end of the transition: the timer stops and the target state becomes the current
// one. It relies on targetState being up to date, so resetCamera computes it just before.
void GLCanvas::finishCameraAnimation()
{
    transitionTimer.Stop();
    transitionFactor = 1.0;
    CameraView active = camera->getActiveCamera();
    // Restores the standard duration in case this view had one of its own. Setting elapsed to the
    // same value marks the transition as complete.
    active.interpolation_time = 800.0;
    camera->setActiveCamera(active);
    elapsed = active.interpolation_time;
    // Has to precede applyRenderState, which hands the step and alpha of currentState to the
    // results manager and the per-mode table.
    currentState = targetState;
    applyRenderState();
    stepChanged = false;
}

// Sends the camera to a named default view, either at once or over a transition. Lines and
// elements use the view named default whatever use3DDefault says; FlowDirection, Triangulation and
// ErrorMap leave the camera alone and only renew the render state.
void GLCanvas::resetCamera(bool use3DDefault, bool animate)
{
    pendingZoom = false;
    if (viewMode == ConstructionLines || viewMode == Elements)
        camera->animateToNamedView(L"default");
    else if (viewMode != FlowDirection && viewMode != Triangulation && viewMode != ErrorMap)
    {
        // An animation starts from what is on the screen, so the displayed camera is compared;
        // without one the active camera is what counts.
        const bool was3D =
            animate ? camera->getDisplayedCamera().is3D : camera->getActiveCamera().is3D;
        CameraView view;
        const std::wstring name = use3DDefault ? L"default_3d" : L"default";
        // A default view that already exists is kept, including changes made to it; the built-in
        // one is only stored when the name is missing.
        if (!camera->getNamedView(name, view))
            camera->setNamedView(
                name, use3DDefault
                          ? CameraView(vec3<double>(0, 0, 0), 1.0, 1.0, -1.0, 0.0, 0.0, true)
                          : CameraView(vec3<double>(0, 0, 0), 1.0, 1.0, 0.0, 0.0, 0.0, false));
        camera->animateToNamedView(name);
        // The old extent says nothing about the new projection, so the drawing is fitted again
        // after a change between flat and 3-D.
        if (camera->getActiveCamera().is3D != was3D)
            zoomToExtent(false, 1.0);
    }
    if (resultsManager)
    {
        // The transition is to start from the values in force now, so they go into currentState
        // before it is copied to startState.
        currentState.resultStep = resultsManager->getCurrentStep();
        currentState.alphaValue = alphaValues[viewMode];
        currentState.heightScale = getHeightScale();
    }
    if (!animate)
    {
        computeTargetRenderState();
        finishCameraAnimation();
    }
    else
    {
        elapsed = 0;
        transitionFactor = 0;
        computeTargetRenderState();
        startState = currentState;
        startTransitionTimer();
    }
}

// Starts a change of render state without moving the camera. With startTimer false the states are
// prepared and the clock is left to the caller.
void GLCanvas::beginRenderStateTransition(bool startTimer)
{
    elapsed = 0;
    transitionFactor = 0;
    computeTargetRenderState();
    startState = currentState;
    if (startTimer)
        startTransitionTimer();
}

void GLCanvas::startTransitionTimer()
{
    lastTick = now();
    transitionTimer.Start(transitionTickMs, wxTIMER_CONTINUOUS);
}

// Completes a running transition instead of leaving it halfway, and drops the drag, highlight,
// ruler and capture. The modifiers are cleared because a key released while another window has the
// focus sends no key-up here.
void GLCanvas::resetInteraction()
{
    camera->setDragState(Camera2DGUIManager::DragNone);
    finishCameraAnimation();
    transitionTimer.Stop();
    stepChanged = false;
    highlightedItem = nullptr;
    rulerState = 0;
    releaseCapture();
    refreshView();
    camera->setModifierA(false);
    camera->setModifierB(false);
}

// Marks and the highlight point into the graphs of the project being left, so they are dropped.
// The named views go before resetCamera, which then creates the default view afresh.
void GLCanvas::resetForNewProject()
{
    camera->resetNamedViews();
    clearMarks();
    highlightedItem = nullptr;
    resetCamera(false, false);
    viewMode = ConstructionLines;
    updateActiveGUIManager();
    heights.assign(ViewModeCount, -1.0);
    zoomToExtent(false, 1.0);
    stepChanged = false;
    renderingInProgress = false;
}

void GLCanvas::zoomIn()
{
    camera->zoomIn();
    refreshView();
}

void GLCanvas::zoomOut()
{
    camera->zoomOut();
    refreshView();
}

void GLCanvas::startZoomRect()
{
    // From here on OnLeftDown offers clicks to the camera as corners of the rectangle before any
    // manager sees them.
    camera->setDragState(Camera2DGUIManager::DragZoomRect);
    refreshView();
}

void GLCanvas::setRenderingSettings(boost::shared_ptr<parameter_map_t> s)
{
    settings = std::move(s);
    computeTargetRenderState();
    // The new colours hold at once: no transition towards them.
    currentState = startState = targetState;
}

void GLCanvas::computeTargetRenderState()
{
    // Without settings the previous target stays as it is.
    if (!settings)
        return;
    const parameter_map_t* colors = ky::findParameterMap("color", *settings);
    const parameter_map_t empty;
    const parameter_map_t& c = colors ? *colors : empty;
    // Starts from the last target, so that fields not set below keep their values.
    ViewRenderState t = targetState;
    t.lightDirection = vec3<float>(0.f, 0.f, 1.f);
    // The state the transition ends in belongs to the camera it travels to.
    if (camera->getActiveCamera().is3D)
    {
        vec4<float> bg(0.7f, 0.7f, 0.7f, 1.f);
        ky::getColorParameter("background", c, bg);
        // In 3-D the grid and the axes fade into the background by taking its colour; the flat
        // view gives them their own configured colours.
        t.gridColor = t.axisColor = bg;
        t.specular = vec4<float>(0.3f, 0.3f, 0.3f, 0.f);
    }
    else
    {
        t.gridColor = vec4<float>(0.f, 0.f, 0.f, 1.f);
        t.axisColor = vec4<float>(0.f, 0.f, 0.f, 1.f);
        ky::getColorParameter("grid", c, t.gridColor);
        ky::getColorParameter("axis", c, t.axisColor);
        t.specular = vec4<float>(0.f, 0.f, 0.f, 0.f);
    }
    if (resultsManager)
    {
        t.resultStep = resultsManager->getCurrentStep();
        stepChanged = t.resultStep != currentState.resultStep;
    }
    t.alphaValue = alphaValues[viewMode];
    t.heightScale = getHeightScale();
    targetState = t;
}

// Puts currentState into effect: the results manager gets the step for the same simulation, the
// report tags get its time span, and the alpha is stored for the present mode.
void GLCanvas::applyRenderState()
{
    if (resultsManager)
    {
        resultsManager->setCurrentSimulation(resultsManager->getCurrentSimulation(),
                                             currentState.resultStep);
        if (reportTags)
        {
            ReportTagFactory::TimeSpan span;
            // Both times must be present and finite. Otherwise the span is reset as a whole, so
            // that a single value read successfully does not remain in it.
            if (const parameter_map_t* map =
                    resultsManager->getSimulationMap(resultsManager->getCurrentSimulation(), -1))
                span.valid = getParameter("dynamic_start_time", *map, span.start) &&
                             getParameter("dynamic_end_time", *map, span.end) &&
                             std::isfinite(span.start) && std::isfinite(span.end);
            if (!span.valid)
                span = ReportTagFactory::TimeSpan();
            reportTags->dynamicTimeSpan = span;
        }
    }
    alphaValues[viewMode] = currentState.alphaValue;
}

// The scale of the result surface in 3-D. Temperature and Isotherms share the height of the
// temperature map, FlowRate uses that of the flux surface; other modes, or missing results or
// settings, give 0.
double GLCanvas::getHeightScale() const
{
    if (!resultsManager || !currentRenderingSettings())
        return 0.0;
    if (viewMode == Temperature || viewMode == Isotherms)
        return resultsManager->getTemperatureMapData().height;
    if (viewMode == FlowRate)
        return resultsManager->getFluxSurfaceData().height;
    return 0.0;
}

// The getters are called for the data they prepare, and their return values are dropped. Isotherm
// data also depends on the time step, so stepChanged is passed along. An invalid simulation index
// does nothing.
void GLCanvas::prepareResultData()
{
    if (!resultsManager)
        return;
    const int simulation = resultsManager->getCurrentSimulation();
    if (simulation < 0 || simulation >= resultsManager->getSimulationCount())
        return;
    switch (viewMode)
    {
    case Temperature:
        resultsManager->getTemperatureMapData();
        break;
    case Isotherms:
        resultsManager->getTemperatureMapData();
        resultsManager->getIsothermsData(stepChanged);
        break;
    case FlowRate:
        resultsManager->getFluxSurfaceData();
        break;
    case FlowDirection:
        resultsManager->getFluxMapData();
        break;
    case DewMould:
        resultsManager->getCondensationData();
        resultsManager->getCondensationIsothermsData(stepChanged);
        break;
    default:
        break;
    }
}

// Decides whether the snapped cursor marker is wanted; OnMotion does its snapping work only if it
// is. The three managers tested first are a condition for all modes, and a camera drag hides the
// marker.
bool GLCanvas::isCursorPointShown() const
{
    if (!linesManager || !labelManager || !resultsManager)
        return false;
    if (camera->getDragState() != Camera2DGUIManager::DragNone)
        return false;
    if (viewMode == ConstructionLines && linesManager->mode != lines_manager_t::Idle &&
        linesManager->mode != lines_manager_t::SelectNodes)
        return true;
    const LabelGUIManager* labels = getLabelManager();
    // The comparison relies on the order of the mode constants: a mode inserted after Temperature
    // is taken for a result mode here.
    if (viewMode >= Temperature && ((labels && labels->isPlacing()) ||
                                    resultsManager->getMode() != results_manager_t::NoProbe ||
                                    (boxManager && boxManager->isDragging())))
        return true;
    if (viewMode == Elements && elementsManager)
    {
        const int tool = elementsManager->getSelectedTool();
        if (tool == 7 || tool == 8 || tool == elements_manager_t::Place ||
            (tool == elements_manager_t::Edit &&
             elementsManager->selectedHandle != elements_manager_t::NoHandle))
            return true;
    }
    return rulerState >= 1;
}

// ---- task runs ---------------------------------------------------------------------------

void GLCanvas::setTaskRunning(bool running)
{
    // Only on the change from idle to running. The flag is set after the picture is taken, because
    // from then on OnPaint shows the kept frame instead of drawing the scene.
    if (running && !taskRunning && isInitialised() && width > 0 && height > 0 && makeCurrent())
    {
        // The last frame, drawn while the graphs are still ours to read.
        wxImage image;
        if (renderToImage(image, width, height))
        {
            keptWidth = image.GetWidth();
            keptHeight = image.GetHeight();
            // Three bytes per pixel without padding: a frame of 200 by 100 takes 60000 bytes.
            // presentKeptFrame depends on this layout.
            keptFrame.assign(image.GetData(), image.GetData() + 3 * keptWidth * keptHeight);
        }
    }
    if (running)
        transitionTimer.Stop();
    taskRunning = running;
    if (!running)
    {
        keptFrame.clear();
        refreshView();
    }
}

void GLCanvas::OnPaint(wxPaintEvent& event)
{
    ++paintCount;
    const wxSize client = GetClientSize();
    if (client.GetWidth() <= 0 || client.GetHeight() <= 0)
    {
        // A paint handler has to create a paint DC even if it draws nothing; otherwise some
        // platforms keep sending the event.
        wxPaintDC dc(this); // a minimised window: nothing to draw
        return;
    }
    if (taskRunning)
    {
        wxPaintDC dc(this);
        if (!makeCurrent())
            return;
        presentKeptFrame();
        SwapBuffers();
        return;
    }
    // A project opened before the window was shown (the command line) is fitted now that the
    // viewport has its real size.
    if (pendingZoom && isOnScreen())
        zoomToExtent(pendingZoomSolidOnly, pendingZoomFactor);
    ZavokGLCanvas::OnPaint(event);
}

// Copies the kept frame to the window without touching the graphs. The clear comes first, so an
// area that the frame does not cover, or a missing frame, shows black.
void GLCanvas::presentKeptFrame()
{
    glViewport(0, 0, width, height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (keptFrame.empty())
        return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // The rows are packed: 101 pixels take 303 bytes, while GL's default alignment of 4 would step
    // 304 and shear the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The step between rows is the width of the kept image even when fewer columns are drawn, as
    // happens after the window has become narrower.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, keptWidth);
    // The kept image is upright (top row first): drawn downwards from the top left corner.
    glWindowPos2i(0, height);
    glPixelZoom(1.f, -1.f);
    glDrawPixels(std::min(keptWidth, width), std::min(keptHeight, height), GL_RGB, GL_UNSIGNED_BYTE,
                 keptFrame.data());
    // Zoom and row length go back to their GL defaults, so that later pixel transfers are neither
    // flipped nor read with this stride.
    glPixelZoom(1.f, 1.f);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

} // namespace Termivo
