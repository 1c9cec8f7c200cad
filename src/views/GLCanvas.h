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
#include <utility>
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
class SectionElement;
struct LabelSettings;
class SimulationResultGUIManager;
class SimulationSubRenderingData;
class SimulationIsothermsSubRenderingData;
class SimulationCondensationSubRenderingData;
} // namespace heat_conduction_2d
} // namespace ky

class wxBitmap;

namespace Termivo
{

class Camera2DGUIManager;
class ProjectData;
class BoxDimensionGUIManager;
class LabelGUIManager;
class ReportTagFactory;
class GLShaders;
class BoxDimension;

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

    /// What the result layers draw: payloads of the current simulation and step, its
    /// rendering-settings map and its area render data. Any pointer may be null (that layer
    /// then draws nothing). Lent, valid for one frame.
    struct ResultLayerData
    {
        const ky::heat_conduction_2d::SimulationSubRenderingData* temperature = nullptr;
        const ky::heat_conduction_2d::SimulationSubRenderingData* flux = nullptr;
        const ky::heat_conduction_2d::SimulationSubRenderingData* flowDirection = nullptr;
        const ky::heat_conduction_2d::SimulationIsothermsSubRenderingData* isotherms = nullptr;
        const ky::heat_conduction_2d::SimulationCondensationSubRenderingData* condensation =
            nullptr;
        const ky::heat_conduction_2d::SimulationIsothermsSubRenderingData* condensationIsotherms =
            nullptr;
        const parameter_map_t* settings = nullptr;
        boundary_areas_cache_t* areas = nullptr;
        /// Per section-element group, its results; null: the results manager's.
        const std::vector<parameter_map_t>* elementResults = nullptr;
    };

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
    /// Fits the drawing (or its solid parts) into the view, grown by `factor`. Before the
    /// canvas is on screen its viewport has no final size: the fit then waits for the first
    /// paint. False when there is nothing to fit.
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
    /// Receives the time span of the shown simulation whenever the view state is applied.
    void setReportTagFactory(boost::shared_ptr<ReportTagFactory> factory)
    {
        reportTags = std::move(factory);
    }
    const boost::shared_ptr<ReportTagFactory>& getReportTagFactory() const { return reportTags; }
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
    /// Modes: 0 pass alpha below the value, 1 equal, 2 above; others become 0.
    void setAlphaMode(int mode) { alphaModes[viewMode] = mode >= 0 && mode <= 2 ? mode : 0; }
    void setRulerMode(bool on) { rulerState = on ? 1 : 0; }
    int getRulerState() const { return rulerState; }
    /// Areas drawn in red, the other areas grey, in every mode until the view mode changes.
    std::set<const void*>& getMarkedAreas() { return markedAreas; }
    /// Replaces the marks with the areas of `section` whose cycle indices are in `ids` (areas a
    /// failed run could not conduct through). The canvas keeps a copy of the section, and the
    /// result areas mode draws that copy, with the marks, in place of the current simulation's
    /// section until the marks are dropped. Without a cycle to mark nothing stays marked.
    void setHighlightedAreas(const ky::heat_conduction_2d::boundary_graph_t& section,
                             const std::set<int>& ids);
    /// Drops the marks and the section they belong to (also done by every view mode change and
    /// a new project).
    void clearMarks();
    /// Called when marks that were drawn are dropped: what speaks of them goes with them.
    void setMarksDroppedCallback(boost::function<void()> callback)
    {
        marksDropped = std::move(callback);
    }
    /// The copy of the section the marks belong to; null when none is marked.
    const ky::heat_conduction_2d::boundary_graph_t* getMarkedSection() const
    {
        return markedSection.get();
    }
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
    /// True while the canvas draws a frame.
    bool isPainting() const { return renderingInProgress; }
    /// While set, the paints draw results in low detail: isotherm overlays are built on the
    /// coarse grid (the main frame sets it while the time slider's thumb is dragged).
    void setLowDetail(bool on) { lowDetail = on; }
    bool isLowDetail() const { return lowDetail; }

    /// The length in the length unit with the length format and the unit's name.
    std::wstring formatLength(double value) const;

    // ---- text ----------------------------------------------------------------------------
    void drawScreenText(const ky::math::vec2<float>& p, const ky::math::vec4<float>& textColor,
                        const std::wstring& text, int boxHeight,
                        const ky::math::vec4<float>& boxColor);
    bool placeScreenText(const ky::math::vec2<double>& p, double w, TextPlacementMap& map) const
    {
        return placeTextBox(p, w, width, height, map, renderScale);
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
    // ---- result layers -----------------------------------------------------------------------
    /// Fixed data drawn by the result modes in place of the results manager's (report pictures
    /// and tests); empty to go back to the results manager.
    void setResultLayerData(std::shared_ptr<ResultLayerData> data) { fixedResultData = data; }
    /// The data of the current simulation and step; false when there is none.
    bool gatherResultLayerData(ResultLayerData& data);
    void drawResultField(const ResultLayerData& data, const ky::math::vec4<float>& linesColor,
                         const ky::math::vec4<float>& contrast, const ky::math::vec4<float>& red,
                         const ky::math::vec4<float>& elementsColor, TextPlacementMap& map);
    void drawFlowDirection(const ResultLayerData& data, const ky::math::vec4<float>& linesColor);
    void drawCondensation(const ResultLayerData& data, const ky::math::vec4<float>& linesColor,
                          TextPlacementMap& map);
    void drawResultAreas(const ResultLayerData& data, const ky::math::vec4<float>& linesColor,
                         TextPlacementMap& map);
    void drawAreasAndIsotherms(const ResultLayerData& data, const ky::math::vec4<float>& linesColor,
                               TextPlacementMap& map, const ky::math::vec3<double>& maxCorner);
    void drawIsotherms(const ky::heat_conduction_2d::SimulationIsothermsSubRenderingData& payload,
                       TextPlacementMap& map, bool withLabels);
    /// The value in the temperature unit with "%.2f" and the unit's name.
    std::wstring formatTemperature(double value) const;
    /// The colour-scale bitmap (150 × 16) and the range texts of modes 4, 5 and 6; false in
    /// other modes or without a current simulation.
    bool getColorScaleLegend(wxBitmap& bitmap, std::wstring& minText, std::wstring& maxText);
    /// Whether the result modes have something to draw: fixed result data or a current
    /// simulation.
    bool hasResultToShow() const { return fixedResultData || currentRenderingSettings(); }
    /// Set while a report picture is fitted and rendered: a result mode without a result to
    /// show then draws and fits the section's areas as the areas mode does.
    bool sectionWithoutResult = false;
    bool areasStandInForResult() const
    {
        return sectionWithoutResult && viewMode >= Temperature && !hasResultToShow();
    }
    GLShaders* getShaders() const { return shaders.get(); }

    // ---- annotations -----------------------------------------------------------------------
    /// What drawSectionElements draws: one elements group's elements with their results.
    struct SectionElementsArgs
    {
        ky::math::vec4<float> figureColor;
        ky::math::vec4<float> handleColor;
        boost::shared_ptr<elements_manager_t> manager;
        /// One entry per element, in element order: a map with "length" (and "u") when the
        /// element has results; empty in the editing modes.
        parameter_map_t results;
        bool showHandles = false;
        ky::math::vec4<float> textColor{1, 1, 1, 1};
        ky::math::vec4<float> boxColor{0, 0, 0, 1};
        bool showBox = true;
    };
    /// The figure of one element as segment pairs: base arrows when `arrows`, always the two
    /// edge ticks and the section line, drag marks when `handles`. Returns E, the stroke size
    /// (0.05 min(width, L)).
    static double sectionElementLines(const ky::heat_conduction_2d::SectionElement& element,
                                      bool arrows, bool handles,
                                      std::vector<ky::math::vec2<double>>& lines);
    void drawSectionElements(const SectionElementsArgs& args);
    /// The groups whose section elements mode 4 annotates, in order.
    void setSectionElementManagers(std::vector<boost::shared_ptr<elements_manager_t>> managers)
    {
        sectionElementManagers = std::move(managers);
    }
    /// The width (or length) text of a box: "Width: " (or "Length: ") and the length, after
    /// the kind's name and a line break for a frame or an insulation panel.
    std::wstring boxDimensionText(const BoxDimension& box, bool widthText) const;
    void drawBoxDimensionLabels(const ky::math::vec3<float>& color,
                                const ky::heat_conduction_2d::LabelSettings& labels,
                                TextPlacementMap& map);
    /// Points (x, y, temperature in °C): a text right of each that finds room (the lowest
    /// figure first, then the highest, then the rest in order), then every point as a blue dot
    /// with a black rim. Returns the number of texts drawn.
    int drawTemperaturePoints(const std::vector<ky::math::vec3<double>>& points,
                              const ky::heat_conduction_2d::LabelSettings& labels,
                              TextPlacementMap& map);
    /// Replaces the view's shader set (shared with report pictures; tests pass a set in
    /// fallback mode). The set is initialised by whoever made it or at the next initGL.
    void setShaders(std::shared_ptr<GLShaders> set) { shaders = std::move(set); }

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
    /// Height of the surface under the mouse: its z in the 3-D view, 0 in 2-D.
    double mouseHeight() const;
    void showError(const wxString& text);
    time_point_t now() const;
    wxEvtHandler* getStatusTarget();
    void buildColorScaleImages();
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
    void applyAlphaTest() const;
    void drawResultLayers(const ky::math::vec4<float>& linesColor,
                          const ky::math::vec4<float>& contrast, const ky::math::vec4<float>& red,
                          const ky::math::vec4<float>& elementsColor, TextPlacementMap& map,
                          const ky::math::vec3<double>& maxCorner);
    /// The rendering-settings map of the current simulation; null without one.
    const parameter_map_t* currentRenderingSettings() const;
    /// The section the result modes draw: the marked section in the result areas mode while
    /// one is marked, else the current simulation's; null without either.
    boost::shared_ptr<ky::heat_conduction_2d::boundary_graph_t> resultSection() const;

    int viewMode = 0;
    float alphaValues[ViewModeCount];
    int alphaModes[ViewModeCount];
    ky::math::vec3<double> workingPoint;
    bool snappingEnabled = true;
    bool orthoSnap = false;
    bool mouseInWindow = false;
    /// The last mouse position in pixels (the value hint is drawn above it).
    ky::math::vec2<int> lastMouse;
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
    boost::shared_ptr<ReportTagFactory> reportTags;
    std::wstring baseUnit = L"m";
    std::wstring lengthUnit = L"mm";
    std::wstring lengthFormat = L"%.2f";
    std::vector<double> heights;
    std::set<const void*> markedAreas;
    /// The copy of the section `markedAreas` belongs to, and the render cache of its areas.
    boost::shared_ptr<ky::heat_conduction_2d::boundary_graph_t> markedSection;
    std::shared_ptr<boundary_areas_cache_t> markedFills;
    boost::function<void()> marksDropped;
    wxImageList colorScaleImages;
    int rulerState = 0;
    ky::math::vec3<double> rulerStart;
    bool stepChanged = false;
    bool renderingInProgress = false;
    bool lowDetail = false;
    time_point_t lastTick{};
    std::vector<std::shared_ptr<text_t>> fonts;
    boost::shared_ptr<ky::image::ImageLibraryOGL> imageLibrary;
    std::shared_ptr<GLShaders> shaders;
    std::shared_ptr<ResultLayerData> fixedResultData;
    std::vector<boost::shared_ptr<elements_manager_t>> sectionElementManagers;
    wxEvtHandler* statusTarget = nullptr;
    message_hook_t messageHook;
    clock_t_ clock;
    std::atomic<bool> taskRunning{false};
    /// The frame presented while a task runs (RGB rows, bottom row first).
    std::vector<unsigned char> keptFrame;
    int keptWidth = 0, keptHeight = 0;
    unsigned long refreshCount = 0;
    unsigned long paintCount = 0;
    /// A zoomToExtent asked for before the canvas was on screen: done at the first paint.
    bool pendingZoom = false;
    bool pendingZoomSolidOnly = false;
    double pendingZoomFactor = 1.0;
    unsigned long renderCount = 0;
};

} // namespace Termivo
