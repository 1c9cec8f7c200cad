#pragma once
// The main view: fourteen view modes, each driving one editing manager; every mouse, wheel and
// key event goes to the camera first and then to the manager of the mode. Draws the drawing's
// render caches, the grid, previews, hints and overlays, and animates view transitions.
// GUI thread only. Include from .cpp files: it brings in wx and GL.

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "rendering/ZavokGLCanvas.h"
#include "views/ViewRenderState.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/imaglist.h>
#include <wx/timer.h>

namespace ky
{
class UnitsManager;
namespace image
{
class ImageLibraryOGL;
}
namespace rendering
{
template <class C> class OGLText;
}
namespace geometry
{
template <class T> class Graph2DGUIManagerBase;
template <class G> class CyclicRenderingDataManager;
template <class G> class BoundaryRenderingDataManager;
template <class L, class C> class Graph2DCyclicGUIManager;
template <class G> class Graph2DBoundaryGUIManager;
template <class G> class NodeSelection;
class Graph2DGUIManager;
class Graph2DElementsGUIManager;
struct RenderMesh;
struct ArchQuad;
} // namespace geometry
namespace heat_conduction_2d
{
class SimulationResultGUIManager;
}
} // namespace ky

namespace Termivo
{

class Camera2DGUIManager;
class ProjectData;
class BoxDimensionGUIManager;
class LabelGUIManager;

class GLCanvas : public ZavokGLCanvas
{
public:
    typedef ky::geometry::Graph2DGUIManagerBase<double> manager_base_t;
    typedef ky::geometry::Graph2DGUIManager lines_manager_t;
    typedef ky::geometry::Graph2DElementsGUIManager elements_manager_t;
    typedef ky::geometry::Graph2DCyclicGUIManager<ky::geometry::lines_graph_t,
                                                  ky::heat_conduction_2d::areas_graph_t>
        areas_manager_t;
    typedef ky::geometry::Graph2DBoundaryGUIManager<ky::heat_conduction_2d::boundary_graph_t>
        boundary_manager_t;
    typedef ky::heat_conduction_2d::SimulationResultGUIManager results_manager_t;
    typedef ky::geometry::CyclicRenderingDataManager<ky::heat_conduction_2d::areas_graph_t>
        areas_cache_t;
    typedef ky::geometry::CyclicRenderingDataManager<ky::heat_conduction_2d::boundary_graph_t>
        boundary_areas_cache_t;
    typedef ky::geometry::BoundaryRenderingDataManager<ky::heat_conduction_2d::boundary_graph_t>
        boundary_cache_t;
    typedef ky::rendering::OGLText<wchar_t> text_t;
    typedef std::chrono::steady_clock::time_point time_point_t;
    typedef boost::function<time_point_t()> clock_t_;
    /// Shows a modal message (text, caption); the default is wxMessageBox with an OK button.
    typedef boost::function<void(const wxString& text, const wxString& caption)> message_hook_t;

    enum ViewMode
    {
        ConstructionLines = 0,
        Elements = 1,
        Areas = 2,
        Boundary = 3,
        Temperature = 4,
        Isotherms = 5,
        FlowRate = 6,
        FlowDirection = 7,
        DewMould = 8,
        ResultAreas = 9,
        ResultBoundary = 10,
        Triangulation = 11,
        ErrorMap = 12,
        AreasAndIsotherms = 13,
        ViewModeCount = 14
    };
    /// Kinds of render cache a worker may mark stale (markRenderingDataStale).
    enum StaleCache : unsigned
    {
        StaleLines = 1u,
        StaleElements = 2u,
        StaleAreas = 4u,
        StaleBoundary = 8u,
        StaleResults = 16u
    };
    static constexpr int transitionTimerId = 1;
    static constexpr int transitionTickMs = 20;

    GLCanvas(wxWindow* parent, wxWindowID id, const int* attribList,
             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
             long style = 0, const wxString& name = wxT("GLCanvas"));
    ~GLCanvas() override;

    // ---- life cycle and GL ---------------------------------------------------------------
    void render() override;
    void initGL() override;
    void setSize(int width, int height) override;
    void OnPaint(wxPaintEvent& event) override;

    // ---- managers and view mode ----------------------------------------------------------
    void setProjectData(boost::shared_ptr<ProjectData> project);
    void setConstructionLinesManager(boost::shared_ptr<lines_manager_t> manager);
    void setElementsManager(boost::shared_ptr<elements_manager_t> manager);
    void setAreasManager(boost::shared_ptr<areas_manager_t> manager);
    void setBoundaryManager(boost::shared_ptr<boundary_manager_t> manager);
    void setResultsManager(boost::shared_ptr<results_manager_t> manager);
    void setBoxDimensionManager(boost::shared_ptr<BoxDimensionGUIManager> manager);
    /// The label manager of the result modes.
    void setGUIManagers(boost::shared_ptr<manager_base_t> labelManager);
    void updateActiveGUIManager();
    /// The label manager when it is a LabelGUIManager, else null.
    LabelGUIManager* getLabelManager() const;
    /// With `resetCamera` and a new mode 0, 1, 7, 11 or 12 the camera is reset first, under
    /// the previous mode.
    void setViewMode(int mode, bool resetCamera);
    int getViewMode() const { return viewMode; }
    manager_base_t* getActiveManager() const { return activeManager.get(); }

    // ---- camera and transitions ----------------------------------------------------------
    void resetCamera(bool use3DDefault, bool animate);
    void finishCameraAnimation();
    void resetInteraction();
    void resetForNewProject();
    void beginRenderStateTransition(bool startTimer);
    void startTransitionTimer();
    void computeTargetRenderState();
    void applyRenderState();
    void zoomIn();
    void zoomOut();
    void startZoomRect();
    bool computeViewBounds(ky::math::vec3<double>& min, ky::math::vec3<double>& max,
                           bool solidOnly);
    bool zoomToExtent(bool solidOnly, double factor);
    bool isCursorPointShown() const;
    double getHeightScale() const;
    /// Builds the result payloads the current view mode draws (nothing without a valid
    /// current simulation).
    void prepareResultData();
    /// The camera, for report pictures.
    Camera2DGUIManager& getCameraManager() { return *camera; }
    bool isTransitionRunning() const { return transitionTimer.IsRunning(); }
    double getTransitionFactor() const { return transitionFactor; }
    const ViewRenderState& getCurrentRenderState() const { return currentState; }
    const ViewRenderState& getTargetRenderState() const { return targetState; }

    // ---- settings and state set by the main frame ----------------------------------------
    void setRenderingSettings(boost::shared_ptr<parameter_map_t> settings);
    void setProgramFolder(const std::wstring& folder) { programFolder = folder; }
    void setUnitsManager(boost::shared_ptr<ky::UnitsManager> units) { unitsManager = units; }
    void setImageLibrary(boost::shared_ptr<ky::image::ImageLibraryOGL> library)
    {
        imageLibrary = library;
    }
    void setHighlightedItem(const void* item) { highlightedItem = item; }
    void setToolResetCallback(boost::function<void()> f) { toolReset = std::move(f); }
    void setLabelManagerCallback(boost::function<void(parameter_map_t&)> f)
    {
        labelManagerCallback = std::move(f);
        connectLabelManager();
    }
    /// Receives the kind-3 status texts; the top-level parent when never set.
    void setStatusTarget(wxEvtHandler* target) { statusTarget = target; }
    void setMessageHook(message_hook_t hook) { messageHook = std::move(hook); }
    /// Time source of the transition ticks; steady_clock when empty.
    void setClock(clock_t_ c) { clock = std::move(c); }
    float getAlphaValue() const { return alphaValues[viewMode]; }
    void setAlphaValue(float value) { alphaValues[viewMode] = value; }
    int getAlphaMode() const { return alphaModes[viewMode]; }
    void setAlphaMode(int mode) { alphaModes[viewMode] = mode; }
    void setRulerMode(bool on) { rulerState = on ? 1 : 0; }
    int getRulerState() const { return rulerState; }
    std::set<const void*>& getMarkedAreas() { return markedAreas; }
    /// The node selection of the construction-lines manager; null without one.
    ky::geometry::NodeSelection<ky::geometry::lines_graph_t>* getLinesSelection();
    bool isSnappingEnabled() const { return snappingEnabled; }
    const ky::math::vec3<double>& getWorkingPoint() const { return workingPoint; }
    wxImageList& getColorScaleImages() { return colorScaleImages; }
    double renderScale = 1.0;
    double pointSize = 4.0;

    /// While set (a task runs and rebuilds the graphs), a paint presents the frame kept when it
    /// was set and reads no graph, cache or payload; the transition timer does not refresh.
    void setTaskRunning(bool running);
    bool isTaskRunning() const { return taskRunning.load(); }
    /// Safe from any thread: the named caches are rebuilt at the next paint.
    void markRenderingDataStale(unsigned caches) { staleCaches.fetch_or(caches); }

    /// The length in the length unit with the length format and the unit's name.
    std::wstring formatLength(double value) const;

    // ---- text ----------------------------------------------------------------------------
    void drawScreenText(const ky::math::vec2<float>& p, const ky::math::vec4<float>& textColor,
                        const std::wstring& text, int boxHeight,
                        const ky::math::vec4<float>& boxColor);
    bool placeScreenText(const ky::math::vec2<double>& p, double w, TextPlacementMap& map) const
    {
        return placeTextBox(p, w, width, height, map);
    }
    void drawDashedLines(const std::vector<ky::math::vec2<double>>& points,
                         const ky::math::vec4<float>& color);

    // ---- area fills ------------------------------------------------------------------------
    void drawAreaFill(const ky::geometry::RenderMesh& mesh,
                      const ky::heat_conduction_2d::Material& m, bool& texturing);
    void drawAreas(areas_cache_t& cache, bool outlines, const ky::math::vec3<float>& outlineColor,
                   bool includeCavities);
    void drawAreas(boundary_areas_cache_t& cache, bool outlines,
                   const ky::math::vec3<float>& outlineColor, bool includeCavities);
    void drawAreasBelow(areas_cache_t& cache, const ky::math::vec3<float>& color, double offset,
                        bool includeCavities);
    void drawAreasBelow(boundary_areas_cache_t& cache, const ky::math::vec3<float>& color,
                        double offset, bool includeCavities);
    void drawArchQuads(const ky::heat_conduction_2d::areas_graph_t& graph,
                       const std::vector<ky::geometry::ArchQuad>& quads,
                       const std::vector<ky::heat_conduction_2d::areas_graph_t::Arch*>& arches);
    void drawArchQuads(const ky::heat_conduction_2d::boundary_graph_t& graph,
                       const std::vector<ky::geometry::ArchQuad>& quads,
                       const std::vector<ky::heat_conduction_2d::boundary_graph_t::Arch*>& arches);
    void drawBoundaryScene(boundary_cache_t& cache,
                           const ky::heat_conduction_2d::boundary_graph_t& graph,
                           const ky::math::vec3<float>& color, bool useSimulationSettings);

    // ---- event handlers --------------------------------------------------------------------
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);

    /// Number of refresh requests so far (tests tell "refreshed" from "not refreshed").
    unsigned long getRefreshCount() const { return refreshCount; }
    /// Number of paint events handled, and of frames drawn by render.
    unsigned long getPaintCount() const { return paintCount; }
    unsigned long getRenderCount() const { return renderCount; }

protected:
    void refreshView();
    bool isPointerInside(wxMouseEvent& event);
    void releaseCapture();
    double tolerance() const;
    ky::math::vec2<double> mousePoint2D() const;
    void showError(const wxString& text);
    time_point_t now() const;
    wxEvtHandler* getStatusTarget();
    void buildColorScaleImages();
    void rebuildStaleCaches();
    void drawLines(const std::vector<ky::math::vec2<double>>& lines);
    void drawPoints(const std::vector<ky::math::vec2<double>>& points);
    void drawTriangles(const std::vector<ky::math::vec3<double>>& positions,
                       const std::vector<ky::math::vec4<float>>* colors,
                       const std::vector<std::uint32_t>& indices);
    template <class Cache>
    void drawAreasOf(Cache& cache, bool outlines, const ky::math::vec3<float>& outlineColor,
                     bool includeCavities);
    template <class Graph>
    void drawArchQuadsOf(const Graph& graph, const std::vector<ky::geometry::ArchQuad>& quads,
                         const std::vector<typename Graph::Arch*>& arches);
    void drawEditingLayer(const ky::math::vec4<float>& red);
    void presentKeptFrame();
    /// Hands the label manager the camera, the fonts and the label callback.
    void connectLabelManager();
    /// The labels of the result modes and the label manager's drag preview.
    void drawLabels(const ky::math::vec4<float>& red);

    int viewMode = 0;
    float alphaValues[ViewModeCount];
    int alphaModes[ViewModeCount];
    ky::math::vec3<double> workingPoint;
    bool snappingEnabled = true;
    bool orthoSnap = false;
    bool mouseInWindow = false;
    boost::shared_ptr<ProjectData> projectData;
    boost::shared_ptr<manager_base_t> activeManager;
    boost::shared_ptr<lines_manager_t> linesManager;
    boost::shared_ptr<elements_manager_t> elementsManager;
    boost::shared_ptr<areas_manager_t> areasManager;
    boost::shared_ptr<boundary_manager_t> boundaryManager;
    boost::shared_ptr<results_manager_t> resultsManager;
    boost::shared_ptr<manager_base_t> labelManager;
    boost::shared_ptr<BoxDimensionGUIManager> boxManager;
    std::unique_ptr<Camera2DGUIManager> camera;
    ky::math::vec3<double> snapMarker;
    double pressX = 0, pressY = 0;
    boost::shared_ptr<parameter_map_t> settings;
    std::wstring programFolder;
    const void* highlightedItem = nullptr;
    boost::function<void()> toolReset;
    boost::function<void(parameter_map_t&)> labelManagerCallback;
    wxTimer transitionTimer;
    double elapsed = 0;
    double transitionFactor = 1.0;
    ViewRenderState startState, targetState, currentState;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    std::wstring baseUnit = L"m";
    std::wstring lengthUnit = L"mm";
    std::wstring lengthFormat = L"%.2f";
    std::vector<double> heights;
    std::set<const void*> markedAreas;
    wxImageList colorScaleImages;
    int rulerState = 0;
    ky::math::vec3<double> rulerStart;
    bool stepChanged = false;
    bool renderingInProgress = false;
    time_point_t lastTick{};
    std::vector<std::shared_ptr<text_t>> fonts;
    boost::shared_ptr<ky::image::ImageLibraryOGL> imageLibrary;
    wxEvtHandler* statusTarget = nullptr;
    message_hook_t messageHook;
    clock_t_ clock;
    std::atomic<bool> taskRunning{false};
    std::atomic<unsigned> staleCaches{0};
    /// The frame presented while a task runs (RGB rows, bottom row first).
    std::vector<unsigned char> keptFrame;
    int keptWidth = 0, keptHeight = 0;
    unsigned long refreshCount = 0;
    unsigned long paintCount = 0;
    unsigned long renderCount = 0;
};

} // namespace Termivo
