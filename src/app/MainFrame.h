#pragma once
// The program's main window: owns or references the open project, the settings, the canvas with
// its editing managers, the side-panel bridges, the task manager and the tool windows, and wires
// them together. The layout comes from MainFrameBase; the scripting interface sees the window
// through ScriptableFrame, the task manager through TaskOwner, the saved views through ViewsHost.
//
// The class is split over several files by subject; the sections below name them.

#include "app/MainFrameBase.h"
#include "app/MainFrameLogic.h"
#include "core/ParameterMap.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "project/SoftwareVersion.h"
#include "scripting/ScriptableFrame.h"
#include "scripting/TaskOwner.h"
#include "views/SceneGUIManagers.h"
#include "views/ViewsGUIManager.h"

#include <boost/shared_ptr.hpp>

#include <wx/cursor.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class wxBitmapButton;
class wxFileHistory;
class wxMenu;
class wxHtmlHelpController;
class wxHtmlLinkEvent;
class wxToolBar;

namespace ky
{
class ParameterMapAlgorithmValidator;
class UnitsManager;
namespace image
{
class ImageLibraryOGL;
}
namespace heat_conduction_2d
{
class Material;
} // namespace heat_conduction_2d
} // namespace ky

namespace ScriptEditor
{
class ScriptEditorMainFrame;
}

namespace ZavokInteractiveWidgets
{
class ZavokBoundaryBridge;
class ZavokConstructionMaterialsBridge;
class ZavokGraph2DClosedPathsBridge;
class ZavokGraph2DPrimitivesBridge;
class ZavokParamsPanel;
class WheelGuard;
} // namespace ZavokInteractiveWidgets

namespace Termivo
{

class GLCanvas;
class LabelToolFrame;
class ProjectData;
class PythonConsoleFrame;
class RichTextReportFrame;
class SimulatorEvent;
class View;
class ViewsFrame;
class GLCanvasReportCanvas;
class TaskManager;

class MainFrame : public MainFrameBase, public TaskOwner, public ScriptableFrame, public ViewsHost
{
public:
    typedef std::vector<ky::heat_conduction_2d::ClimaticData> climatic_data_t;

    // clang-format off
    // --- frame core, pipeline, events, rebuild (MainFrame.cpp ...)
    // clang-format on

    /// `settings` is the application's settings map (shared, not copied); the climatic list and
    /// the folders are copied. A ".py" start file runs once the event loop runs; any other
    /// non-empty start file is loaded as a project before the constructor returns.
    MainFrame(wxWindow* parent, boost::shared_ptr<ProjectData> project,
              boost::shared_ptr<parameter_map_t> settings,
              boost::shared_ptr<ky::UnitsManager> unitsManager, const climatic_data_t& climaticData,
              const std::wstring& programFolder, const std::wstring& userDataFolder,
              const std::wstring& startFile);
    ~MainFrame() override;

    // Managers of the current selection; an empty pointer when the selection has none.
    boost::shared_ptr<scene_lines_manager_t> currentLinesManager();
    boost::shared_ptr<scene_elements_manager_t> currentElementsGroupManager();
    boost::shared_ptr<scene_areas_manager_t> currentAreasManager();
    boost::shared_ptr<scene_boundary_manager_t> currentBoundaryManager();
    boost::shared_ptr<ky::heat_conduction_2d::SimulationResultGUIManager> currentResultManager();
    boost::shared_ptr<LabelGUIManager> currentLabelManager();
    boost::shared_ptr<BoxDimensionGUIManager> currentBoxDimensionManager();

    // Display and page refresh; all of them do nothing while `rebuilding` is set.
    void freezeDisplay(bool frameOnly);
    void thawDisplay(bool frameOnly);
    void refitPages();
    /// Widens the side panel where a page's content would not fit its width.
    void widenSidePanel();
    /// The first refit with the window on the screen, where the pages' sizes are known.
    void refitOnceShown(wxIdleEvent& event);
    void resetInteraction();
    void refreshPageControls();
    void rebuildReportTags();
    void refreshCanvas();

    // Notebook pipeline.
    void OnNotebookPageChanged(wxBookCtrlEvent& event) override;
    void OnNotebookPageChanging(wxBookCtrlEvent& event) override;
    void runPageStep(int page) override;
    void onStageFinished(SimulatorEvent& event, int pageOnFailure, int viewModeOnSuccess);
    void enableInterface(int options) override;

    // Events of tasks, the canvas and the frame itself.
    void onSimulatorEvent(SimulatorEvent& event);
    void onSimulationFinished(SimulatorEvent& event);

    // Interface rebuild for a project.
    void rebuildForProject(bool resetSelection);
    void attachStagePanels(int group, int fill, int variant);
    void attachParameterPanel(ZavokInteractiveWidgets::ZavokParamsPanel* panel,
                              boost::shared_ptr<ky::ParameterMapAlgorithmValidator> node);
    void attachLabelSettings();
    void invalidateAllLabels();
    void reloadScriptEditor();
    void fillUsedMaterials(std::vector<ky::heat_conduction_2d::Material>& materials);
    void onCanvasLabelsChanged(const parameter_map_t& labels);

    // Script editor: the project's source of the text being edited.
    ScriptEditor::ScriptEditorMainFrame* getScriptEditor() const;
    void getOpenScriptText(const std::string& scriptName, std::string& text);

    // Report window.
    bool openReport(const std::wstring& templatePath) override;

    /// Copies one climatic location to every quantity of every page of the edited boundary.
    void synchronizeClimaticLocation();

    // TaskOwner.
    wxEvtHandler* taskEventHandler() override;

    // ScriptableFrame operations of this section.
    void waitForTasks() override;
    bool taskSucceeded(int taskId) override;
    bool isVerbose() override;
    void setVerbose(bool verbose) override;
    void setSimulationRequest(bool request) override;
    int currentPage() override;
    void selectPageSilently(int page) override;
    void handlePageChanged(int page) override;
    void closeReportWindow() override;
    bool saveReport(const std::wstring& path) override;
    parameter_map_t simulationResults() override;
    double temperatureAt(double x, double y) override;
    void closeApplication(int code) override;
    void addSectionElement(const ky::math::vec2<double>& first,
                           const ky::math::vec2<double>& second, double lengthOffset, double width,
                           double widthOffset, const parameter_map_t& parameters) override;
    ParameterVector sectionElementDescriptors() override;
    parameter_map_t elementsGroupParameters() override;
    void setElementsGroupParameters(const parameter_map_t& parameters) override;
    bool assignBoundaryAt(double x, double y, double tolerance, int index, bool undo) override;
    bool expandBoundaries(bool undo) override;
    int boundaryCount() override;
    bool boundary(int id, parameter_map_t& out) override;
    void setBoundary(int id, const parameter_map_t& parameters) override;
    void assignMaterial(const parameter_map_t& parameters) override;
    std::vector<ky::math::vec2<double>> adiabaticOutlineMidpoints() override;
    bool removeLineAt(double x, double y, double tolerance, bool undo) override;

    // Members, in the order the frame declares them.
    std::wstring projectFilePath;
    boost::shared_ptr<ProjectData> project;
    /// The textures of the project's images, drawn by the canvas.
    boost::shared_ptr<ky::image::ImageLibraryOGL> projectImages;
    boost::shared_ptr<ky::image::ImageLibraryOGL> defaultMaterialImages;
    boost::shared_ptr<ky::image::ImageLibraryOGL> userMaterialImages;
    construction_managers_t linesManagers;
    elements_managers_t elementsGroupManagers;
    areas_managers_t areasManagers;
    boundary_managers_t boundaryManagers;
    results_managers_t resultManagers;
    label_managers_t labelManagers;
    boost::shared_ptr<ViewsGUIManager> viewsManager;
    box_managers_t boxDimensionManagers;
    boost::shared_ptr<ZavokInteractiveWidgets::ZavokGraph2DPrimitivesBridge> linesBridge;
    boost::shared_ptr<ZavokInteractiveWidgets::ZavokGraph2DClosedPathsBridge> elementsBridge;
    boost::shared_ptr<ZavokInteractiveWidgets::ZavokConstructionMaterialsBridge> materialsBridge;
    boost::shared_ptr<ZavokInteractiveWidgets::ZavokBoundaryBridge> boundaryBridge;
    boost::shared_ptr<parameter_map_t> settings;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    climatic_data_t climaticData;
    std::wstring programFolder;
    std::wstring userDataFolder;
    wxCursor normalCursor, moveCursor, createCursor, removeCursor, zoomRectCursor, fillCursor,
        eyeDropperCursor, modifyCursor, rulerCursor;
    int currentGroup = 0;
    int currentElementsGroup = 0;
    int currentFill = 0;
    int currentVariant = 0;
    std::wstring baseTitle;
    boost::shared_ptr<TaskManager> taskManager;
    LabelToolFrame* labelToolFrame = nullptr;
    ViewsFrame* viewsFrame = nullptr;
    RichTextReportFrame* reportFrame = nullptr;
    std::map<int, int> choiceToViewMode;
    std::map<int, int> viewModeToChoice;
    boost::shared_ptr<wxHtmlHelpController> helpController;
    /// The documentation folder whose books helpController read.
    std::wstring helpFolder;
    ScriptEditor::ScriptEditorMainFrame* scriptEditor = nullptr;
    PythonConsoleFrame* pythonConsole = nullptr;
    bool playViewsOnResults = false;
    bool simulationRequested = false;
    std::set<int> disabledMenuItems;
    int previousPage = -1;
    /// False only while the time slider's thumb is dragged (low-detail drawing).
    bool timeSliderReleased = true;
    bool verbose = true;
    GLCanvas* canvas = nullptr;
    parameter_map_t lambdaEqParameters;
    bool interfaceReenableDeferred = false;
    bool rebuilding = true;
    bool updatingParameterPanel = false;
    // The wheel over an unfocused choice or spin control scrolls its page.
    std::unique_ptr<ZavokInteractiveWidgets::WheelGuard> wheelGuard;

    // Layout controls under the names the frame's code uses.
    wxToolBar* toolBar = nullptr;
    wxMenuBar* menuBar = nullptr;
    wxNotebook* notebook = nullptr;
    wxSplitterWindow* mainSplitter = nullptr;
    wxPanel* sidePanel = nullptr;
    wxPanel* canvasPanel = nullptr;
    std::vector<wxBitmapButton*> flowHintButtons;
    std::vector<wxBitmapButton*> cavityDirectionButtons;
    std::vector<wxBitmapButton*> sectionElementButtons;

    // Layout controls the frame's tests and scripts reach.
    using MainFrameBase::m_areasParamsPanel;
    using MainFrameBase::m_autoAdiabaticCheck;
    using MainFrameBase::m_boundaryPanel;
    using MainFrameBase::m_currentSimulationChoice;
    using MainFrameBase::m_elementsPrimitivesPanel;
    using MainFrameBase::m_groupChoice;
    using MainFrameBase::m_legendLeftText;
    using MainFrameBase::m_legendRightText;
    using MainFrameBase::m_materialsPanel;
    using MainFrameBase::m_progressGauge;
    using MainFrameBase::m_progressText;
    using MainFrameBase::m_resultsParamsPanel;
    using MainFrameBase::m_sidePanelWidth;
    using MainFrameBase::m_statusBar;
    using MainFrameBase::m_stopButton;
    using MainFrameBase::m_timeText;
    using MainFrameBase::m_updateSimulationButton;
    using MainFrameBase::m_visualizationChoice;

    // Frame-core state beyond the table above.
    boost::shared_ptr<SceneUpdates> sceneUpdates;
    boost::shared_ptr<InterfaceLock> interfaceLock;
    boost::shared_ptr<DisplayFreezer> displayFreezer;
    std::map<int, bool> finishedTasks;
    /// Above 0 while a script waits for tasks: the window must not go meanwhile.
    int scriptWaitDepth = 0;
    boost::shared_ptr<GLCanvasReportCanvas> reportCanvas;
    boost::shared_ptr<wxFileHistory> fileHistory;
    wxMenu* recentFilesMenu = nullptr;
    /// Reads the error record of the last simulation; tests put their own records here.
    std::function<SimulationErrorRecord()> errorRecordSource;

    // Frame-core helpers.
    void onCharHook(wxKeyEvent& event);
    /// Brings the selection indices inside the manager collections.
    void clampSelection();
    void refreshCavityColours();
    void refreshSimulationControls();
    /// Points every simulation task's output at the script editor.
    void connectScriptOutput();
    SimulationErrorRecord readErrorRecord();
    /// Message box after an operation (only while `verbose`); `parent` may be null. Non-empty
    /// `details` are shown below the text, as an error's particulars.
    void showMessage(const wxString& text, const wxString& caption, wxWindow* parent,
                     const wxString& details = wxString());
    void selectVisualizationOfMode(int viewMode);
    /// Runs the page-changed handling for `page` as if the notebook had changed to it.
    void postPageChanged(int page);
    /// The unassigned-boundaries check and the simulation step of page 4; false when the user
    /// went back to the "Boundary" or "Areas" page instead. `run` runs the simulation whatever
    /// the automatic run is set to (the update-simulation button).
    bool enterSimulationPage(bool run = false);
    /// A setting the run reads changed while the Simulation page shows its results: the
    /// progress row says they are out of date, and the page's step runs again as entering the
    /// page runs it.
    void onResultsStale();
    /// Why the results shown are out of date, translated; empty when they are current or there
    /// are none.
    wxString staleResultsNote() const;
    /// The same note in `language` ("en_US", "it_IT"), whatever the interface's: a report's.
    wxString staleResultsNote(const wxString& language) const;
    /// The same note untranslated (the catalogues' key); null when there is none.
    const char* staleResultsNoteText() const;
    /// Whether the project holds the results of a run, current or not.
    bool holdsResults() const;
    /// The note at the top of the Results panel: staleResultsNote, or that the project holds
    /// no results.
    wxString resultsPanelNote() const;
    /// Shows the results' state wherever it shows: the progress row (a failure's reason and
    /// the note, in place of a closing "Done"), the top of the Results panel, and every
    /// result window open.
    void showResultsState();
    /// The progress row empty, its gauge at 0.
    void clearProgress();
    /// Whatever the previous project's runs left in the progress row goes with it.
    void forgetStaleNote();
    /// The progress row shows the results' state (not a task's progress).
    bool progressShowsState = false;
    /// Whether a task other than the one that just reported its end still runs.
    bool anotherTaskRunning(int finishedTaskId);
    /// Finished-task handling (kind 8).
    void onTaskFinished(SimulatorEvent& event);
    /// Marks, in red, the areas a failed run found without conductivity, on the section that
    /// run read (the record's areas index its boundary graph).
    void highlightAreas(const SimulationErrorRecord& record);
    /// The Areas view of the results with those areas in red, and the row saying so: every
    /// road a zero-conductivity failure comes from (button, automatic run, script) ends here.
    void showFailureAreas(const SimulationErrorRecord& record);
    /// The results state's revision when the failure's areas were marked.
    unsigned failureAreasRevision = 0;
    /// Runs the script named on the command line; one that cannot run or stops with an error
    /// ends the program (nobody may be watching the window).
    void runStartScript(const wxString& path);
    /// Why a run has no thermal lag, shown in the progress row in place of the "Done" that
    /// ends its task; empty once shown.
    std::wstring failureNote;
    /// Shows `text` in the progress row, broken into lines that fit beside the Stop button.
    void showProgress(const wxString& text);
    /// Breaks the progress row's text again for the side panel's present width.
    void wrapProgress();
    /// The progress row's text as given, before it was broken into lines.
    wxString progressMessage;
    // The frame's size when not maximised (MainFrameWindowSize.cpp).
    /// Before the first show: the user's last size out of the settings, else one at which every
    /// side page shows whole, within the screen and centred on it; then later sizes are kept.
    void initNormalSize();
    /// The client size at which every side page shows whole under its tab.
    wxSize fittingClientSize() const;
    /// `client` made small enough for the frame to lie within the screen's work area.
    wxSize withinScreen(wxSize client) const;
    void onFrameSize(wxSizeEvent& event);
    /// The client size the frame has when it is not maximised.
    wxSize normalClientSize;
    bool maximizedBefore = false;
    // (further members of this section go above this line)
    // clang-format off
    //
    //
    //
    //
    //
    // --- project, reports, settings, help, closing (MainFrameProject.cpp, MainFrameReports.cpp)
    // clang-format on

    void OnNew(wxCommandEvent& event) override;
    void OnOpen(wxCommandEvent& event) override;
    void OnRecentFile(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event) override;
    void OnSaveAs(wxCommandEvent& event) override;
    void OnSaveCompact(wxCommandEvent& event) override;
    void OnImport(wxCommandEvent& event) override;
    void OnExport(wxCommandEvent& event) override;
    void OnMerge(wxCommandEvent& event) override;
    void OnRunBatchScript(wxCommandEvent& event) override;
    void OnReport(wxCommandEvent& event) override;
    void OnPrintAreas(wxCommandEvent& event) override;
    void OnPrintBoundary(wxCommandEvent& event) override;
    void OnPrintIsotherms(wxCommandEvent& event) override;
    void OnPrintViewport(wxCommandEvent& event) override;
    void OnSettings(wxCommandEvent& event) override;
    void OnDocumentation(wxCommandEvent& event) override;
    void OnClose(wxCloseEvent& event) override;
    void OnExit(wxCommandEvent& event) override;

    bool chooseProjectFile(wxCommandEvent& event, std::wstring& path, const std::wstring& folder);
    bool loadProject(const std::wstring& path);
    bool readProjectFile(const std::wstring& path, boost::shared_ptr<ProjectData> target);
    void onProjectLoaded();
    void clearProject() override;
    bool saveProject(const std::wstring& path, int flags) override;
    bool mergeProject(const std::wstring& path, const parameter_map_t& transformation, int option,
                      bool placement);
    void postMergeWarning(const std::wstring& message, const std::string& key);
    /// The finished event of tasks 0 to 3 and 8 (load, import, merge); called by onSimulatorEvent.
    void onProjectTaskFinished(SimulatorEvent& event);

    void initHelp();
    void onHtmlLinkClicked(wxHtmlLinkEvent& event);
    void getLanguage(std::string& language);
    void getDocFolder(std::wstring& folder);
    void applySettings(const parameter_map_t& previousSettings);
    /// `text` for the user: a message box titled `caption` with `icon` while `verbose`, else
    /// where scripts print (a script runs, or the program goes and no box can be answered).
    void tellUser(const wxString& text, const wxString& caption, long icon);
    /// A library file could not be written (`text` names it and says why): told as an error.
    void tellLibraryFailure(const wxString& text);
    /// Writes every library window's file, each failure told (tellLibraryFailure).
    void writeLibraries();

    // ScriptableFrame operations of this section.
    /// A script's start and end: the settings its loads take from projects without asking
    /// are the script's; the user's come back when it ends.
    void scriptStarted() override;
    void scriptEnded() override;
    bool loadProject(const std::wstring& path, bool allowScripts) override;
    bool mergeProject(const std::wstring& path, const parameter_map_t& transformation,
                      bool adiabaticOutline, bool hold) override;
    void invalidateProject() override;

    /// Shows the file dialog, or asks `fileChooser` when one is set; true and the path on OK.
    /// `path` comes in as the file name the dialog proposes (empty for none).
    bool chooseFile(const wxString& message, const std::wstring& folder, const wxString& filter,
                    long style, std::wstring& path);
    /// Where the project file dialogs open: see Termivo::projectDialogFolder, with the
    /// current project, the newest recent file and the home folder.
    std::wstring projectDialogFolder();
    /// A project file name to save to, ".svs" added when missing; asks before overwriting.
    /// `path` comes in as the name to propose; `title` heads the dialog, "Save project as"
    /// when empty.
    bool chooseSavePath(std::wstring& path, const wxString& title = wxString());
    /// Saves to a newly chosen `path` ("Save as...", or "Save" of a project without a file)
    /// and puts it at the top of the recent-files list; false when the save failed.
    bool saveProjectAs(const std::wstring& path);
    /// "Save changes to the current project?" for a modified project while verbose: false when
    /// the user cancels or the save asked for did not happen.
    bool confirmDiscardProject();
    /// "Save": the current file when it is a ".svs" or ".svp" file, else "Save as...".
    bool saveCurrentProject();
    /// Opens the report window with print template `which` (0 areas, 1 boundary, 2 isotherms,
    /// 3 viewport) of the current language.
    void openPrintTemplate(int which);

    /// Replaces the file dialogs (tests): message, start folder, filter, wxFD_* style, the
    /// proposed file name in and the chosen path out.
    std::function<bool(const wxString&, const std::wstring&, const wxString&, long, std::wstring&)>
        fileChooser;
    /// Opens a URL in the system's browser; wxLaunchDefaultBrowser when empty.
    std::function<bool(const wxString&)> urlOpener;
    /// What the project commands keep between calls (app/ProjectCommandState.h): the
    /// recent-files list, the running import, the user's settings while a script runs. Made
    /// on first use.
    struct ProjectCommandState;
    ProjectCommandState& projectCommandState();
    boost::shared_ptr<ProjectCommandState> projectCommands;
    /// Set while a script's load runs: the project's own scripts may run without asking.
    bool allowLoadedScripts = false;
    /// Asks (while `verbose`) whether the scripts that came with the project may run, unless
    /// they may already; whether they may now.
    bool askToAllowScripts();
    // (further members of this section go above this line)
    // clang-format off
    //
    //
    //
    //
    //
    // --- tools, drawing, result choices and controls (MainFrameTools.cpp, MainFrameDrawing.cpp, MainFrameResults.cpp)
    // clang-format on

    void OnKeyDown(wxKeyEvent& event) override;
    void OnMouseWheel(wxMouseEvent& event) override;
    void OnMaximizeViewport(wxCommandEvent& event) override;
    void OnToggle3DView(wxCommandEvent& event) override;
    void OnSelectionThresholdSmall(wxCommandEvent& event) override;
    void OnSelectionThresholdLarge(wxCommandEvent& event) override;
    void OnRulerTool(wxCommandEvent& event) override;
    void OnShowAreasList(wxCommandEvent& event) override;
    void OnShowFlowBoundaryAnalysis(wxCommandEvent& event) override;
    void OnShowCondensationBoundaryAnalysis(wxCommandEvent& event) override;
    void OnShowLFactors(wxCommandEvent& event) override;
    void OnShowGFactors(wxCommandEvent& event) override;
    void OnShowGlaser(wxCommandEvent& event) override;
    void OnUndo(wxCommandEvent& event) override;
    void OnRedo(wxCommandEvent& event) override;
    void OnTransform(wxCommandEvent& event) override;
    void OnZoomIn(wxCommandEvent& event) override;
    void OnZoomOut(wxCommandEvent& event) override;
    void OnZoomRectangle(wxCommandEvent& event) override;
    void OnZoomExtent(wxCommandEvent& event) override;
    void OnUsedMaterials(wxCommandEvent& event) override;
    void OnUsedBoundaries(wxCommandEvent& event) override;
    void OnLambdaEq(wxCommandEvent& event) override;
    void OnLabelTool(wxCommandEvent& event) override;
    void OnViews(wxCommandEvent& event) override;
    void OnScriptEditor(wxCommandEvent& event) override;
    void OnPythonConsole(wxCommandEvent& event) override;
    void OnFlowHintTopToBottom(wxCommandEvent& event) override;
    void OnFlowHintBottomToTop(wxCommandEvent& event) override;
    void OnFlowHintRightToLeft(wxCommandEvent& event) override;
    void OnFlowHintLeftToRight(wxCommandEvent& event) override;
    void OnCavityFlowHorizontal(wxCommandEvent& event) override;
    void OnCavityFlowUpwards(wxCommandEvent& event) override;
    void OnCavityFlowDownwards(wxCommandEvent& event) override;
    void OnAutoAdiabatic(wxCommandEvent& event) override;
    void OnGroupChoice(wxCommandEvent& event) override;
    void OnAddElementsGroup(wxCommandEvent& event) override;
    void OnRemoveElementsGroup(wxCommandEvent& event) override;
    void OnNewSectionElement(wxCommandEvent& event) override;
    void OnRemoveSectionElement(wxCommandEvent& event) override;
    void OnMoveSectionElement(wxCommandEvent& event) override;
    void OnModifySectionElement(wxCommandEvent& event) override;
    void OnGradientAlphaScroll(wxScrollEvent& event) override;
    void OnGradientAlphaLess(wxCommandEvent& event) override;
    void OnGradientAlphaEqual(wxCommandEvent& event) override;
    void OnGradientAlphaMore(wxCommandEvent& event) override;
    void OnCurrentSimulationChoice(wxCommandEvent& event) override;
    void OnVisualizationChoice(wxCommandEvent& event) override;
    void OnUpdateSimulation(wxCommandEvent& event) override;
    void OnSimulationSample(wxCommandEvent& event) override;
    void OnBoxDimensionsLock(wxCommandEvent& event) override;
    void OnBoxDimensionsLockCheck(wxCommandEvent& event) override;
    void OnRenderingDefault(wxCommandEvent& event) override;
    void OnStop(wxCommandEvent& event) override;
    void OnStopUpdateUI(wxUpdateUIEvent& event) override;
    void OnTimeKillFocus(wxFocusEvent& event) override;
    void OnTimeTextEnter(wxCommandEvent& event) override;
    void OnTimeScroll(wxScrollEvent& event) override;
    void OnTimeScrollThumbRelease(wxScrollEvent& event) override;
    void OnTimeScrollThumbTrack(wxScrollEvent& event) override;

    void updatePageTools(int page);
    void selectSimulation(int index);
    void onViewApplied(const View& view);
    double sliderToTime(int position, int& step);
    int timeToSlider(double time, int& step);
    void updateAlphaControls();
    void updateAlphaLabel();
    void updateColorScaleLegend();
    /// The legend as before any result: "-" texts, no picture, no comparison highlighted.
    void clearColorScaleLegend();
    /// The Simulation page shows no result: the chooser is emptied, the results panel shows
    /// what the simulator node holds, the legend and the time row are cleared and the result
    /// tools follow.
    void clearResultControls();
    void updateTimeControls(int step);
    /// Before a run that steps in time: warns of materials without thermal mass; false when
    /// the user declines the run.
    bool confirmThermalMass();
    /// Shows `step` of the current series: field, legend, labels and the report time.
    void showTimeStep(int step, double time);
    static double timeUnitFactor(double span, std::wstring* unit);
    static void formatTime(double time, double span, std::wstring& text);
    void onParameterPanelChanged(ZavokInteractiveWidgets::ZavokParamsPanel* panel,
                                 boost::shared_ptr<ky::ParameterMapAlgorithmValidator> node);
    bool isViewportMaximized() const override;
    void setViewportMaximized(bool maximized) override;
    bool editSectionElement(parameter_map_t& element);
    void syncAreaHighlight();
    void onToolButtonClicked(wxCommandEvent& event);
    void highlightButton(bool active, wxBitmapButton* button);
    void selectFlowHintButton(wxBitmapButton* button);
    void selectCavityFlowButton(wxBitmapButton* button);
    void clearSectionElementButtons();

    // ScriptableFrame operations of this section.
    void transformProject(const parameter_map_t& transformation) override;
    void setFlowDirectionHint(int hint) override;

    // Helpers of this section.
    void colourBoxLockButton();
    /// The elements group current after removing group `removed`, `remaining` groups left:
    /// the one before it, or after the first the last one; -1 when none is left.
    static int elementsGroupAfterRemoval(int removed, int remaining);
    /// Writes into the global-parameters node of the current construction group.
    void setGlobalParameter(const char* key, const boost::any& value);
    std::vector<wxBitmapButton*> flowHintButtonGroup() const;
    std::vector<wxBitmapButton*> cavityFlowButtonGroup() const;
    std::vector<wxBitmapButton*> sectionElementButtonGroup() const;
    void setCavityFlowDirection(int direction);
    /// The comparison of the gradient alpha (0 less, 1 equal, 2 more) for the current view mode.
    void setAlphaMode(int mode);
    /// The section-element tools and "-" are usable only while an elements group is current.
    void updateElementsGroupTools();
    void selectSectionElementTool(int tool, const wxCursor& cursor, wxBitmapButton* button);
    /// A typed shape in the box (a, b) that is not wholly on the canvas: the view fits the
    /// drawing, as "Zoom Extent" does.
    void bringIntoView(const ky::math::vec2<double>& a, const ky::math::vec2<double>& b);

    /// The key code of the last char-hook event: the key-down event of the same keystroke
    /// (the frame itself focused) is not acted on again.
    int charHookKey = 0;
    /// The key code and time stamp of the last keystroke the frame acted on.
    int actedKey = 0;
    long actedStamp = 0;
    // (further members of this section go above this line)
};

} // namespace Termivo
