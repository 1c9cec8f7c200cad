#pragma once
// Window layout of the main window: tool bar, the menus "File" (with "Print"), "Edit", "View"
// and "Help", a splitter with the side panel (page notebook "Lines", "Elements", "Areas",
// "Boundary", "Simulation" over the progress row) on the left and the view panel (an empty
// place for the drawing canvas over the time row) on the right, and the status line.
// Layout only: every handler below just skips its event; the main window derives from this
// class, overrides the handlers it needs and fills the controls. Included only by the main
// window and its tests.

#include <wx/frame.h>

class wxBitmapButton;
class wxBookCtrlEvent;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGauge;
class wxGridBagSizer;
class wxIdleEvent;
class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxPanel;
class wxScrolledWindow;
class wxSlider;
class wxSplitterWindow;
class wxStaticBitmap;
class wxStaticText;
class wxStatusBar;
class wxTextCtrl;
class wxToolBar;

namespace ZavokInteractiveWidgets
{
class ZavokBoundaryPanel;
class ZavokConstructionMaterialsPanel;
class ZavokGraph2DPrimitivesPanel;
class ZavokParamsPanel;
} // namespace ZavokInteractiveWidgets

namespace Termivo
{

class MainFrameBase : public wxFrame
{
public:
    /// Fixed identifiers of the tools, menu items and the page notebook. The separator tools
    /// are ordinary tools with ids of their own and no handler.
    enum
    {
        ID_MAXIMIZE_VIEWPORT = 1000,
        ID_TOOL_SEPARATOR_1 = 1001,
        ID_NEW = 1002,
        ID_OPEN = 1003,
        ID_IMPORT = 1004,
        ID_SAVE = 1005,
        ID_TOOL_SEPARATOR_2 = 1006,
        ID_REPORT = 1007,
        ID_TOOL_SEPARATOR_3 = 1008,
        ID_ZOOM_IN = 1009,
        ID_ZOOM_OUT = 1010,
        ID_ZOOM_RECTANGLE = 1011,
        ID_ZOOM_EXTENT = 1012,
        ID_TOOL_SEPARATOR_4 = 1013,
        ID_UNDO = 1014,
        ID_REDO = 1015,
        ID_TOOL_SEPARATOR_5 = 1016,
        ID_TOGGLE_3D_VIEW = 1017,
        ID_TOOL_SEPARATOR_6 = 1018,
        ID_SELECTION_THRESHOLD_SMALL = 1019,
        ID_SELECTION_THRESHOLD_LARGE = 1020,
        ID_RULER_TOOL = 1021,
        ID_TOOL_SEPARATOR_7 = 1022,
        ID_LABEL_TOOL = 1023,
        ID_VIEWS = 1024,
        ID_TOOL_SEPARATOR_8 = 1025,
        ID_SHOW_AREAS_LIST = 1026,
        ID_SHOW_FLOW_BOUNDARY_ANALYSIS = 1027,
        ID_SHOW_CONDENSATION_BOUNDARY_ANALYSIS = 1028,
        ID_SHOW_L_FACTORS = 1029,
        ID_SHOW_G_FACTORS = 1030,
        ID_SHOW_GLASER = 1031,
        ID_SAVE_AS = 1032,
        ID_SAVE_COMPACT = 1033,
        ID_EXPORT = 1034,
        ID_MERGE = 1035,
        ID_RUN_BATCH_SCRIPT = 1036,
        ID_TRANSFORM = 1037,
        ID_USED_MATERIALS = 1038,
        ID_USED_BOUNDARIES = 1039,
        ID_LAMBDA_EQ = 1040,
        ID_SCRIPT_EDITOR = 1041,
        ID_PYTHON_CONSOLE = 1042,
        ID_NOTEBOOK = 1043
    };

    /// The main window passes wxID_ANY, its title, the default position, 1296 × 783 and
    /// wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE.
    MainFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxSize(1296, 783),
                  long style = wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL | wxWANTS_CHARS |
                               wxFULL_REPAINT_ON_RESIZE);
    /// Unbinds every handler connection, in the order of binding, before the children go.
    ~MainFrameBase() override;

protected:
    // Tool bar and menus.
    wxToolBar* m_toolBar;
    wxMenuBar* m_menubar;
    wxMenu* m_menuFile;
    wxMenu* m_menuPrint;
    wxMenu* m_menuEdit;
    wxMenu* m_menuView;
    wxMenu* m_menuHelp;
    // Ids the toolkit gave the items created without one, kept for the unbinding.
    int m_printMenuId = wxID_ANY;
    int m_printAreasId = wxID_ANY;
    int m_printBoundaryId = wxID_ANY;
    int m_printIsothermsId = wxID_ANY;
    int m_printViewportId = wxID_ANY;
    int m_settingsId = wxID_ANY;
    int m_documentationId = wxID_ANY;

    // Splitter and side panel.
    wxBoxSizer* m_mainSizer;
    wxSplitterWindow* m_splitter;
    wxPanel* m_sidePanel;
    wxNotebook* m_notebook;
    /// The sash position of the split layout, in pixels; a derived window may widen it before
    /// the first idle event.
    int m_sidePanelWidth = 420;

    // Page "Lines".
    wxPanel* m_linesPage;
    ZavokInteractiveWidgets::ZavokGraph2DPrimitivesPanel* m_linesPrimitivesPanel;
    wxBitmapButton* m_flowHintTopToBottomButton;
    wxBitmapButton* m_flowHintBottomToTopButton;
    wxBitmapButton* m_flowHintRightToLeftButton;
    wxBitmapButton* m_flowHintLeftToRightButton;
    wxBitmapButton* m_cavityFlowHorizontalButton;
    wxBitmapButton* m_cavityFlowUpwardsButton;
    wxBitmapButton* m_cavityFlowDownwardsButton;
    wxCheckBox* m_autoAdiabaticCheck;

    // Page "Elements".
    wxPanel* m_elementsPage;
    wxChoice* m_groupChoice;
    wxButton* m_addGroupButton;
    wxButton* m_removeGroupButton;
    ZavokInteractiveWidgets::ZavokGraph2DPrimitivesPanel* m_elementsPrimitivesPanel;
    wxBitmapButton* m_newSectionElementButton;
    wxBitmapButton* m_removeSectionElementButton;
    wxBitmapButton* m_moveSectionElementButton;
    wxBitmapButton* m_modifySectionElementButton;
    ZavokInteractiveWidgets::ZavokParamsPanel* m_elementsParamsPanel;

    // Page "Areas".
    wxScrolledWindow* m_areasPage;
    ZavokInteractiveWidgets::ZavokConstructionMaterialsPanel* m_materialsPanel;
    ZavokInteractiveWidgets::ZavokParamsPanel* m_areasParamsPanel;

    // Page "Boundary".
    wxScrolledWindow* m_boundaryPage;
    ZavokInteractiveWidgets::ZavokBoundaryPanel* m_boundaryPanel;
    ZavokInteractiveWidgets::ZavokParamsPanel* m_cavityColorsParamsPanel;

    // Page "Simulation".
    wxScrolledWindow* m_simulationPage;
    wxStaticText* m_legendLeftText;
    wxStaticText* m_legendTopText;
    wxStaticText* m_legendRightText;
    wxStaticBitmap* m_legendBitmap;
    wxSlider* m_alphaSlider;
    wxBitmapButton* m_alphaLessButton;
    wxBitmapButton* m_alphaEqualButton;
    wxBitmapButton* m_alphaMoreButton;
    wxGridBagSizer* m_resultsGridSizer;
    wxStaticText* m_currentSimulationText;
    wxChoice* m_currentSimulationChoice;
    wxStaticText* m_visualizationText;
    wxChoice* m_visualizationChoice;
    wxBitmapButton* m_updateSimulationButton;
    wxBitmapButton* m_simulationSampleButton;
    wxBitmapButton* m_boxLockButton;
    wxCheckBox* m_boxLockCheck;
    ZavokInteractiveWidgets::ZavokParamsPanel* m_resultsParamsPanel;
    ZavokInteractiveWidgets::ZavokParamsPanel* m_renderingParamsPanel;
    ZavokInteractiveWidgets::ZavokParamsPanel* m_renderingExtraParamsPanel;
    wxButton* m_renderingDefaultButton;

    // Progress row.
    wxStaticText* m_progressText;
    wxGauge* m_progressGauge;
    wxButton* m_stopButton;

    // View panel: the main window prepends its canvas to m_viewSizer.
    wxPanel* m_viewPanel;
    wxBoxSizer* m_viewSizer;
    wxBoxSizer* m_timeSizer;
    wxTextCtrl* m_timeText;
    wxStaticText* m_timeMinText;
    wxStaticText* m_timeMaxText;
    wxSlider* m_timeSlider;

    wxStatusBar* m_statusBar;

    // Handlers in the order of their connection.
    virtual void OnClose(wxCloseEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnMouseWheel(wxMouseEvent& event);
    virtual void OnMaximizeViewport(wxCommandEvent& event);
    virtual void OnToggle3DView(wxCommandEvent& event);
    virtual void OnSelectionThresholdSmall(wxCommandEvent& event);
    virtual void OnSelectionThresholdLarge(wxCommandEvent& event);
    virtual void OnRulerTool(wxCommandEvent& event);
    virtual void OnShowAreasList(wxCommandEvent& event);
    virtual void OnShowFlowBoundaryAnalysis(wxCommandEvent& event);
    virtual void OnShowCondensationBoundaryAnalysis(wxCommandEvent& event);
    virtual void OnShowLFactors(wxCommandEvent& event);
    virtual void OnShowGFactors(wxCommandEvent& event);
    virtual void OnShowGlaser(wxCommandEvent& event);
    virtual void OnNew(wxCommandEvent& event);
    virtual void OnOpen(wxCommandEvent& event);
    virtual void OnSave(wxCommandEvent& event);
    virtual void OnSaveAs(wxCommandEvent& event);
    virtual void OnSaveCompact(wxCommandEvent& event);
    virtual void OnImport(wxCommandEvent& event);
    virtual void OnExport(wxCommandEvent& event);
    virtual void OnMerge(wxCommandEvent& event);
    virtual void OnRunBatchScript(wxCommandEvent& event);
    virtual void OnReport(wxCommandEvent& event);
    virtual void OnPrintAreas(wxCommandEvent& event);
    virtual void OnPrintBoundary(wxCommandEvent& event);
    virtual void OnPrintIsotherms(wxCommandEvent& event);
    virtual void OnPrintViewport(wxCommandEvent& event);
    virtual void OnExit(wxCommandEvent& event);
    virtual void OnUndo(wxCommandEvent& event);
    virtual void OnRedo(wxCommandEvent& event);
    virtual void OnTransform(wxCommandEvent& event);
    virtual void OnZoomIn(wxCommandEvent& event);
    virtual void OnZoomOut(wxCommandEvent& event);
    virtual void OnZoomRectangle(wxCommandEvent& event);
    virtual void OnZoomExtent(wxCommandEvent& event);
    virtual void OnUsedMaterials(wxCommandEvent& event);
    virtual void OnUsedBoundaries(wxCommandEvent& event);
    virtual void OnLambdaEq(wxCommandEvent& event);
    virtual void OnLabelTool(wxCommandEvent& event);
    virtual void OnViews(wxCommandEvent& event);
    virtual void OnScriptEditor(wxCommandEvent& event);
    virtual void OnPythonConsole(wxCommandEvent& event);
    virtual void OnSettings(wxCommandEvent& event);
    virtual void OnDocumentation(wxCommandEvent& event);
    virtual void OnNotebookPageChanged(wxBookCtrlEvent& event);
    virtual void OnNotebookPageChanging(wxBookCtrlEvent& event);
    virtual void OnFlowHintTopToBottom(wxCommandEvent& event);
    virtual void OnFlowHintBottomToTop(wxCommandEvent& event);
    virtual void OnFlowHintRightToLeft(wxCommandEvent& event);
    virtual void OnFlowHintLeftToRight(wxCommandEvent& event);
    virtual void OnCavityFlowHorizontal(wxCommandEvent& event);
    virtual void OnCavityFlowUpwards(wxCommandEvent& event);
    virtual void OnCavityFlowDownwards(wxCommandEvent& event);
    virtual void OnAutoAdiabatic(wxCommandEvent& event);
    virtual void OnGroupChoice(wxCommandEvent& event);
    virtual void OnAddElementsGroup(wxCommandEvent& event);
    virtual void OnRemoveElementsGroup(wxCommandEvent& event);
    virtual void OnNewSectionElement(wxCommandEvent& event);
    virtual void OnRemoveSectionElement(wxCommandEvent& event);
    virtual void OnMoveSectionElement(wxCommandEvent& event);
    virtual void OnModifySectionElement(wxCommandEvent& event);
    virtual void OnGradientAlphaScroll(wxScrollEvent& event);
    virtual void OnGradientAlphaLess(wxCommandEvent& event);
    virtual void OnGradientAlphaEqual(wxCommandEvent& event);
    virtual void OnGradientAlphaMore(wxCommandEvent& event);
    virtual void OnCurrentSimulationChoice(wxCommandEvent& event);
    virtual void OnVisualizationChoice(wxCommandEvent& event);
    virtual void OnUpdateSimulation(wxCommandEvent& event);
    virtual void OnSimulationSample(wxCommandEvent& event);
    virtual void OnBoxDimensionsLock(wxCommandEvent& event);
    virtual void OnBoxDimensionsLockCheck(wxCommandEvent& event);
    virtual void OnRenderingDefault(wxCommandEvent& event);
    virtual void OnStop(wxCommandEvent& event);
    virtual void OnStopUpdateUI(wxUpdateUIEvent& event);
    virtual void OnTimeKillFocus(wxFocusEvent& event);
    virtual void OnTimeTextEnter(wxCommandEvent& event);
    virtual void OnTimeScroll(wxScrollEvent& event);
    virtual void OnTimeScrollThumbRelease(wxScrollEvent& event);
    virtual void OnTimeScrollThumbTrack(wxScrollEvent& event);

private:
    void buildToolBar();
    void buildMenus();
    void buildSidePanel();
    void buildLinesPage();
    void buildElementsPage();
    void buildAreasPage();
    void buildBoundaryPage();
    void buildSimulationPage();
    void addPage(wxWindow* page, const char* title, bool select, const char* picture);
    void buildProgressRow(wxBoxSizer* sideSizer);
    void buildViewPanel();
    /// Binds (true) or unbinds (false) the handlers above, in the same order both ways.
    void connectEvents(bool bind);
    /// Sets the sash once the splitter has its real size, then unbinds itself.
    void OnSplitterIdle(wxIdleEvent& event);

    int m_nextPageImage = 0;
};

} // namespace Termivo
