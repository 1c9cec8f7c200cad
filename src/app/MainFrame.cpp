// The main window's core: construction and destruction, the managers of the current selection,
// the display and page refresh operations and the interface rebuild for a project.

#include "app/MainFrame.h"

#include "app/ClimaticSync.h"
#include "app/LabelToolFrame.h"
#include "app/Language.h"
#include "app/MainFrameLogic.h"
#include "app/ViewsFrame.h"
#include "app/ZavokSoftware1App.h"
#include "bridges/ZavokBoundaryBridge.h"
#include "bridges/ZavokConstructionMaterialsBridge.h"
#include "bridges/ZavokGraph2DClosedPathsBridge.h"
#include "bridges/ZavokGraph2DPrimitivesBridge.h"
#include "core/DescriptorCompare.h"
#include "core/DescriptorList.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "editing/BoxDimensionGUIManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "geometry/algorithms/UsedMaterialsAlgorithmValidator.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "labels/LabelValidator.h"
#include "project/ProjectData.h"
#include "rendering/ImageLibraryOGL.h"
#include "reports/ReportTagFactory.h"
#include "reports/RichTextReportFrame.h"
#include "reports/RichTextReportTagsFrame.h"
#include "results/SimulationResultGUIManager.h"
#include "scripting/PythonMainFrameType.h"
#include "scripting/PythonOutputEventSink.h"
#include "scripting/SimulationTask.h"
#include "scripting/SimulatorEvent.h"
#include "scripting/TaskManager.h"
#include "scriptui/PythonConsoleFrame.h"
#include "scriptui/ScriptEditorMainFrame.h"
#include "views/GLCanvas.h"
#include "views/LabelGUIManager.h"
#include "views/ReportViewAdapters.h"
#include "widgets/IconLoader.h"
#include "widgets/LibraryDialogs.h"
#include "widgets/ParameterMapDescriptorGUI.h"
#include "widgets/RefusedText.h"
#include "widgets/ResultsNote.h"
#include "widgets/ToolBarTools.h"
#include "widgets/WheelGuard.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokGraph2DPrimitivesPanel.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/sstream.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <initializer_list>

namespace Termivo
{

namespace
{

template <class Rows> bool coreInRange(const Rows& rows, int index)
{
    return index >= 0 && index < static_cast<int>(rows.size());
}

boost::shared_ptr<ky::ParameterMapAlgorithmValidator>
coreDictionaryEntry(const boost::shared_ptr<ky::DictionaryAlgorithmValidator>& dictionary,
                    const char* group, const char* name)
{
    if (!dictionary)
        return {};
    return boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        dictionary->get(group, name).lock());
}

// The panel shows other descriptors, or other values under them, than the node.
bool corePanelDiffers(const ZavokInteractiveWidgets::ZavokParamsPanel& panel,
                      ParameterVector& descriptors, const parameter_map_t& values)
{
    ParameterVector shown = panel.getDescriptors();
    return !ky::sameDescriptorLayout(ky::DescriptorList(shown), ky::DescriptorList(descriptors)) ||
           !ky::compareParametersByDescriptors(panel.getValues(), values,
                                               ky::DescriptorList(descriptors), false);
}

} // namespace

MainFrame::MainFrame(wxWindow* parent, boost::shared_ptr<ProjectData> project_,
                     boost::shared_ptr<parameter_map_t> settings_,
                     boost::shared_ptr<ky::UnitsManager> unitsManager_,
                     const climatic_data_t& climaticData_, const std::wstring& programFolder_,
                     const std::wstring& userDataFolder_, const std::wstring& startFile)
    : MainFrameBase(parent, wxID_ANY, _("Termivo"), wxDefaultPosition, wxSize(1296, 783),
                    wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL | wxWANTS_CHARS |
                        wxFULL_REPAINT_ON_RESIZE)
{
    toolBar = m_toolBar;
    menuBar = m_menubar;
    notebook = m_notebook;
    mainSplitter = m_splitter;
    sidePanel = m_sidePanel;
    canvasPanel = m_viewPanel;
    flowHintButtons = {m_flowHintTopToBottomButton, m_flowHintBottomToTopButton,
                       m_flowHintRightToLeftButton, m_flowHintLeftToRightButton};
    cavityDirectionButtons = {m_cavityFlowHorizontalButton, m_cavityFlowUpwardsButton,
                              m_cavityFlowDownwardsButton};
    sectionElementButtons = {m_newSectionElementButton, m_removeSectionElementButton,
                             m_moveSectionElementButton, m_modifySectionElementButton};
    interfaceLock = boost::make_shared<InterfaceLock>();
    interfaceLock->keepDisabled(ID_SCRIPT_EDITOR);
    displayFreezer = boost::make_shared<DisplayFreezer>();

    // 2. Project and image libraries.
    project = project_;
    // A change of the results' state may come from a task's thread (a load, a merge).
    if (project)
        project->getResultsState().setListener(
            [this] { CallAfter([this] { showResultsState(); }); });
    projectImages = boost::make_shared<ky::image::ImageLibraryOGL>(
        project ? project->getImageLibrary() : boost::shared_ptr<ky::image::ImageLibrary>());
    defaultMaterialImages = boost::make_shared<ky::image::ImageLibraryOGL>(
        boost::make_shared<ky::image::ImageLibrary>(true));
    userMaterialImages = boost::make_shared<ky::image::ImageLibraryOGL>(
        boost::make_shared<ky::image::ImageLibrary>(false));

    // 3. Bridges of the side panels.
    linesBridge = boost::make_shared<ZavokInteractiveWidgets::ZavokGraph2DPrimitivesBridge>(
        m_linesPrimitivesPanel);
    elementsBridge = boost::make_shared<ZavokInteractiveWidgets::ZavokGraph2DClosedPathsBridge>(
        m_elementsPrimitivesPanel);
    materialsBridge = boost::make_shared<ZavokInteractiveWidgets::ZavokConstructionMaterialsBridge>(
        m_materialsPanel);
    boundaryBridge = boost::make_shared<ZavokInteractiveWidgets::ZavokBoundaryBridge>(
        m_boundaryPanel, climaticData_);

    // 4. Shared state.
    settings = settings_ ? settings_ : boost::make_shared<parameter_map_t>();
    unitsManager = unitsManager_;
    climaticData = climaticData_;
    programFolder = programFolder_;
    userDataFolder = userDataFolder_;

    // 5. Cursors.
    normalCursor = ZavokInteractiveWidgets::loadCursor("normal", 1, 1);
    moveCursor = ZavokInteractiveWidgets::loadCursor("move", 15, 15);
    createCursor = ZavokInteractiveWidgets::loadCursor("create", 15, 15);
    removeCursor = ZavokInteractiveWidgets::loadCursor("remove", 15, 15);
    zoomRectCursor = ZavokInteractiveWidgets::loadCursor("zoomRect", 15, 15);
    fillCursor = ZavokInteractiveWidgets::loadCursor("fill", 15, 15);
    eyeDropperCursor = ZavokInteractiveWidgets::loadCursor("eyeDropper", 3, 29);
    modifyCursor = ZavokInteractiveWidgets::loadCursor("modify", 15, 15);
    rulerCursor = ZavokInteractiveWidgets::loadCursor("ruler", 15, 15);

    // 6. Selection and flags.
    currentGroup = currentElementsGroup = currentFill = currentVariant = 0;
    previousPage = -1;
    verbose = true;
    rebuilding = true;
    menuBar->SetDoubleBuffered(true);
    notebook->SetDoubleBuffered(true);
    if (m_statusBar)
        m_statusBar->SetDoubleBuffered(true);

    // 7. The canvas, with the anti-aliasing the settings ask for.
    std::string fsaa;
    if (const parameter_map_t* gui = ky::findParameterMap("gui", *settings))
        ky::getStringParameter("fsaa", *gui, fsaa);
    const CanvasAttributes attributes = canvasAttributesForFsaa(fsaa);
    unsigned flags = GL_ATTR_DOUBLEBUFFER;
    int samples = 0;
    if (attributes.multisample)
    {
        // A display without those samples (Xvfb refuses 8 and 16) gets double buffering only.
        const std::unique_ptr<int[]> requested =
            makeGLAttributes(GL_ATTR_DOUBLEBUFFER | GL_ATTR_MULTISAMPLE, 16, attributes.samples);
        if (wxGLCanvas::IsDisplaySupported(requested.get()))
        {
            flags |= GL_ATTR_MULTISAMPLE;
            samples = attributes.samples;
        }
        else
        {
            static bool logged = false;
            if (!logged)
                wxLogVerbose("The display refuses %d samples: no multisampling.",
                             attributes.samples);
            logged = true;
        }
    }
    canvas = createGLCanvas<GLCanvas>(m_viewPanel, wxID_ANY, flags, 16, samples, wxDefaultPosition,
                                      wxDefaultSize, wxSIMPLE_BORDER | wxWANTS_CHARS,
                                      wxT("Zavok GL Canvas"));
    m_viewSizer->Prepend(canvas, 1, wxEXPAND | wxALL, 5);

    // 8. Commands without a use yet.
    toolBar->EnableTool(ID_TOGGLE_3D_VIEW, false);
    menuBar->Enable(ID_USED_MATERIALS, false);
    menuBar->Enable(ID_USED_BOUNDARIES, false);
    menuBar->Enable(ID_LAMBDA_EQ, false);
    ZavokInteractiveWidgets::strictNestedNormalization = false;

    // 9-11. Saved views, their window and the report tags.
    viewsManager = boost::make_shared<ViewsGUIManager>(
        project, settings, this, canvas, [this](const View& view) { onViewApplied(view); });
    viewsFrame = new ViewsFrame(this, viewsManager);
    viewsFrame->Hide();
    reportCanvas = boost::make_shared<GLCanvasReportCanvas>(*canvas);
    const auto tagFactory = boost::make_shared<ReportTagFactory>(
        unitsManager, boost::make_shared<ViewsManagerReportViews>(viewsManager));

    // 12. The label tool with its library.
    labelToolFrame = new LabelToolFrame(this, project, tagFactory, [this] { refreshCanvas(); });
    labelToolFrame->Hide();
    labelToolFrame->setUnitsManager(unitsManager);
    // Its library window is made by applySettings below, over the language's folders: one
    // made here would be replaced at once, its file written where no library is read.
    labelToolFrame->setDataFolders(programFolder + L"/Data", userDataFolder);

    // 13. The report window; its parameters are the project's.
    const boost::shared_ptr<ProjectData> reportProject = project;
    reportFrame = new RichTextReportFrame(
        tagFactory, settings,
        [reportProject](parameter_map_t& out)
        {
            if (reportProject && &out != &reportProject->getReportParams())
                out = reportProject->getReportParams();
        },
        [reportProject](const parameter_map_t& in)
        {
            if (reportProject && &in != &reportProject->getReportParams())
                reportProject->getReportParams() = in;
        },
        this, wxID_ANY, _("Print report"));
    reportFrame->setProgramFolder(programFolder);
    reportFrame->setDialogFolder([this] { return projectDialogFolder(); });
    // The other windows' choosers of the user's files open where the project's do.
    ZavokInteractiveWidgets::setUserFilesFolder([this] { return projectDialogFolder(); });
    reportFrame->setResultsNote([this](const wxString& language)
                                { return staleResultsNote(language); });
    reportFrame->setTranslatorSource(
        [this](const wxString& language)
        {
            return ZavokInteractiveWidgets::languageTranslator(language.utf8_string(),
                                                               programFolder + L"/locale");
        });
    reportFrame->Hide();

    // 14. The report template travels in the project file.
    if (project)
    {
        RichTextReportFrame* report = reportFrame;
        project->setSaveHook([report](wxOutputStream& out) { report->saveTemplateToStream(out); });
        project->setLoadHook([report](wxInputStream& in) { report->loadTemplateFromStream(in); });
    }

    // 15. The "Visualization:" choice.
    m_visualizationChoice->Clear();
    const auto& entries = visualizationEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        m_visualizationChoice->Append(wxGetTranslation(wxString::FromUTF8(entries[i].text)));
        choiceToViewMode[static_cast<int>(i)] = entries[i].viewMode;
    }
    for (const auto& entry : choiceToViewMode)
        viewModeToChoice[entry.second] = entry.first;

    // 16. The elements group's parameters.
    m_elementsParamsPanel->setLayoutCallback([this] { m_elementsPage->Layout(); });
    m_elementsParamsPanel->setParameters(ky::heat_conduction_2d::sectionElementsDescriptor(),
                                         parameter_map_t());

    // 17. The elements-group row stays hidden; the script editor has no menu use.
    if (wxSizer* pageSizer = m_elementsPage->GetSizer())
        if (wxSizer* row = m_groupChoice->GetContainingSizer())
            pageSizer->Hide(row, true);
    menuBar->Enable(ID_SCRIPT_EDITOR, false);

    // 18. Tool bar pictures and separators. The first separator picture too: left as a tool
    // it shows as a button that does nothing.
    ZavokInteractiveWidgets::rescaleToolBarBitmaps(toolBar, 16, 16);
    toolBar->SetToolBitmapSize(wxSize(16, 16));
    ZavokInteractiveWidgets::replaceSeparatorTools(
        toolBar,
        {ID_TOOL_SEPARATOR_1, ID_TOOL_SEPARATOR_2, ID_TOOL_SEPARATOR_3, ID_TOOL_SEPARATOR_4,
         ID_TOOL_SEPARATOR_5, ID_TOOL_SEPARATOR_6, ID_TOOL_SEPARATOR_7, ID_TOOL_SEPARATOR_8});

    // GTK's notebook has one row of tabs and hides those that do not fit behind scroll
    // arrows: the side panel is made wide enough for the five titles (a tab adds about 32
    // pixels to its title), and the tab pictures, which would need another 38 pixels each,
    // are left out.
    int tabsWidth = 24;
    for (std::size_t page = 0; page < notebook->GetPageCount(); ++page)
    {
        notebook->SetPageImage(page, wxNOT_FOUND);
        tabsWidth += notebook->GetTextExtent(notebook->GetPageText(page)).x + 32;
    }
    m_sidePanelWidth = std::max(m_sidePanelWidth, tabsWidth);
    // An exact-fit button is as wide as its label's ink, and GTK clips the label's ends.
    m_stopButton->SetMinSize(
        wxSize(m_stopButton->GetTextExtent(m_stopButton->GetLabel()).x + 16, -1));
    // The progress row's text breaks again for a side panel of another width, before the
    // panel lays itself out.
    sidePanel->Bind(wxEVT_SIZE,
                    [this](wxSizeEvent& event)
                    {
                        event.Skip();
                        wrapProgress();
                    });

    // 19-20. Title and hidden controls.
    SetTitle(wxT("Sporvex"));
    m_resultsGridSizer->Hide(m_boxLockButton);
    m_resultsGridSizer->Hide(m_boxLockCheck);
    // wx 3.2 moves every direct child of a scrolled window when it scrolls, hidden ones too,
    // and GTK protests at each hidden one: the controls the layout keeps hidden go to a shown
    // holder of no size outside the page's sizers.
    auto* hiddenHolder = new wxPanel(m_simulationPage, wxID_ANY, wxDefaultPosition, wxSize(0, 0));
    for (wxWindow* hidden : std::initializer_list<wxWindow*>{
             m_currentSimulationText, m_currentSimulationChoice, m_boxLockButton, m_boxLockCheck})
    {
        m_resultsGridSizer->Detach(hidden);
        hidden->Reparent(hiddenHolder);
    }
    // This edition classifies cavities by the 6946 and 10077 rules only.
    m_materialsPanel->hideChoiceEntries(false, true);
    baseTitle = GetTitle().ToStdWstring();

    // 21. The canvas's inputs.
    canvas->setProjectData(project);
    canvas->setRenderingSettings(settings);
    canvas->setUnitsManager(unitsManager);
    canvas->setReportTagFactory(tagFactory);
    canvas->setProgramFolder(programFolder);
    canvas->setImageLibrary(projectImages);
    canvas->setStatusTarget(this);
    // A failure's words about red areas go when the areas are no longer red.
    canvas->setMarksDroppedCallback(
        [this]
        {
            CallAfter(
                [this]
                {
                    if (project && !project->getResultsState().failure().empty())
                        showResultsState();
                });
        });
    // What tasks left to refresh runs before the view draws (never while a task runs).
    canvas->Bind(wxEVT_PAINT,
                 [this](wxPaintEvent& event)
                 {
                     if (sceneUpdates && !canvas->isTaskRunning())
                         sceneUpdates->run();
                     event.Skip();
                 });

    // 22. Callbacks into the frame.
    canvas->setToolResetCallback([this] { resetInteraction(); });
    canvas->setLabelManagerCallback([this](parameter_map_t& labels)
                                    { onCanvasLabelsChanged(labels); });
    materialsBridge->setChangeCallback([this] { syncAreaHighlight(); });
    m_materialsPanel->layoutChanged = [this] { refitPages(); };
    m_materialsPanel->projectMaterialsCallback =
        [this](std::vector<ky::heat_conduction_2d::Material>& materials)
    { fillUsedMaterials(materials); };
    boundaryBridge->setChangeCallback([this] { synchronizeClimaticLocation(); });
    linesBridge->setShapeTypedCallback([this](const ky::math::vec2<double>& a,
                                              const ky::math::vec2<double>& b)
                                       { bringIntoView(a, b); });
    m_boundaryPanel->setLayoutChangedCallback([this] { refitPages(); });
    for (ZavokInteractiveWidgets::ZavokParamsPanel* panel :
         {m_areasParamsPanel, m_renderingExtraParamsPanel, m_renderingParamsPanel,
          m_resultsParamsPanel})
        panel->setLayoutCallback([this] { refitPages(); });
    // The Simulation page's blocks fill its width: their notebooks take the size of the tab
    // shown, so that a large tab does not push the others' values out of view.
    for (ZavokInteractiveWidgets::ZavokParamsPanel* panel :
         {m_renderingExtraParamsPanel, m_renderingParamsPanel, m_resultsParamsPanel})
        panel->setPagesFitSelection(true);
    m_resultsParamsPanel->setPageCallback([this](int index) { selectSimulation(index); });
    // The Results panel, and the Advanced and lag windows opened from it, say when the results
    // are out of date.
    ZavokInteractiveWidgets::setResultsNoteSource(m_resultsParamsPanel,
                                                  [this] { return resultsPanelNote(); });

    // A library file that cannot be written is told, also while a script runs.
    const auto tellLibrary = [this](const wxString& text) { tellLibraryFailure(text); };
    m_materialsPanel->setFailureTeller(tellLibrary);
    m_boundaryPanel->setFailureTeller(tellLibrary);
    labelToolFrame->setFailureTeller(tellLibrary);

    // 23. Settings into the windows.
    applySettings(parameter_map_t());

    // 27 (early). The task manager must exist before the first clear waits on it.
    taskManager = boost::make_shared<TaskManager>(this);

    // 24. The first set of managers, for the empty project.
    clearProject();
    m_materialsPanel->refreshFromMaterial();

    // 25. Recent files.
    if (auto* app = dynamic_cast<ZavokInteractiveWidgets::ZavokSoftware1App*>(wxTheApp))
        if (const boost::shared_ptr<wxFileHistory> history = app->getFileHistory())
        {
            // The entries are listed at the end of the "File" menu.
            fileHistory = history;
            recentFilesMenu = m_menuFile;
            history->UseMenu(recentFilesMenu);
            history->AddFilesToMenu(recentFilesMenu);
        }

    // 26. Frame-wide handlers.
    wheelGuard.reset(new ZavokInteractiveWidgets::WheelGuard);
    Bind(wxEVT_MENU, &MainFrame::OnRecentFile, this, 5051, 5059);
    Bind(EVT_SIMULATOR, &MainFrame::onSimulatorEvent, this);
    Bind(wxEVT_BUTTON, &MainFrame::onToolButtonClicked, this);
    Bind(wxEVT_HTML_LINK_CLICKED, &MainFrame::onHtmlLinkClicked, this);
    Bind(wxEVT_CHAR_HOOK, &MainFrame::onCharHook, this);

    // 28. The help books are read when the help is first shown (initHelp).

    // 29-31. The script editor shows the project's scripts, and the project reads them back.
    scriptEditor = new ScriptEditor::ScriptEditorMainFrame(
        this, [](wxCommandEvent&) {}, wxString(programFolder));
    scriptEditor->Hide();
    if (project)
        project->setScriptSyncHook([this](const std::string& name, std::string& text)
                                   { getOpenScriptText(name, text); });
    reloadScriptEditor();

    // 32. The Python console.
    pythonConsole = new PythonConsoleFrame(this, this);
    pythonConsole->Hide();

    // 33. End of construction: one refit, the sash, the layout.
    rebuilding = false;
    refitPages();
    mainSplitter->SetSashPosition(m_sidePanelWidth, true);
    Layout();
    initNormalSize();
    // The refit above cannot widen the side panel before the pages have their sizes on the
    // screen; left to the next refit (the first Settings > OK, say), the panel would jump
    // then.
    Bind(wxEVT_IDLE, &MainFrame::refitOnceShown, this);

    // 34. Start file: a script runs once the event loop runs; a project loads once the window
    // is on the screen, so that the questions of the load have a shown parent to stand on.
    if (!startFile.empty())
    {
        const std::wstring suffix = L".py";
        if (startFile.size() >= suffix.size() &&
            startFile.compare(startFile.size() - suffix.size(), suffix.size(), suffix) == 0)
        {
            auto* event = new SimulatorEvent(SimulatorEvent::RunScript);
            event->message = startFile;
            QueueEvent(event);
        }
        else
        {
            // Once the canvas has drawn itself and keeps its size, so that the drawing is fitted
            // to the canvas as laid out (a few idle rounds at most where it cannot draw).
            struct Waiting
            {
                int rounds = 0;
                wxSize canvasSize;
                // Idle time comes only after events: without the user's input the wait would
                // never end.
                wxTimer wake;
            };
            auto waiting = std::make_shared<Waiting>();
            waiting->wake.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); });
            Bind(wxEVT_IDLE,
                 [this, waiting, path = startFile](wxIdleEvent& event)
                 {
                     event.Skip();
                     if (waiting->rounds < 0)
                         return;
                     if (!waiting->wake.IsRunning())
                         waiting->wake.StartOnce(50);
                     if (!IsShownOnScreen())
                         return;
                     const wxSize size = canvas ? canvas->GetClientSize() : wxSize();
                     const bool settled = canvas && canvas->isInitialised() &&
                                          size == waiting->canvasSize;
                     waiting->canvasSize = size;
                     if (!settled && ++waiting->rounds < 20)
                         return;
                     waiting->rounds = -1;
                     waiting->wake.Stop();
                     CallAfter([this, path] { loadProject(path); });
                 });
        }
    }
}

MainFrame::~MainFrame()
{
    ZavokInteractiveWidgets::setUserFilesFolder(nullptr);
    if (helpController && helpController->GetFrame())
        helpController->GetFrame()->Close(false);
    Unbind(wxEVT_MENU, &MainFrame::OnRecentFile, this, 5051, 5059);
    Unbind(EVT_SIMULATOR, &MainFrame::onSimulatorEvent, this);
    Unbind(wxEVT_BUTTON, &MainFrame::onToolButtonClicked, this);
    Unbind(wxEVT_HTML_LINK_CLICKED, &MainFrame::onHtmlLinkClicked, this);
    Unbind(wxEVT_CHAR_HOOK, &MainFrame::onCharHook, this);
    if (fileHistory && recentFilesMenu)
        fileHistory->RemoveMenu(recentFilesMenu);
    // Scripts must not reach a frame that is going; the tasks end before the managers go.
    PyMainFrame::detachAll();
    if (taskManager)
        taskManager->waitAll();
    if (project)
        project->getResultsState().setListener(nullptr);
    if (canvas)
        canvas->setMarksDroppedCallback({});
    // Callbacks that the project's nodes and the shared managers keep must not reach a frame
    // that is gone.
    if (const auto graph = project ? project->getValidatorGraph() : nullptr)
        for (int g = 0; g < graph->getGroupCount(); ++g)
            for (int f = 0; f < graph->getPslgFillCount(g); ++f)
                for (int v = 0; v < graph->getBoundaryVariantCount(g, f); ++v)
                    if (const auto rendering = coreDictionaryEntry(
                            graph->getDictionaryValidator(g, f, v), "settings", "rendering"))
                        rendering->setValidateCallback(ky::AlgorithmValidator::ValidateCallback());
    for (const auto& row : elementsGroupManagers)
        for (const auto& manager : row)
            if (manager)
                manager->setParametersEditor(scene_elements_manager_t::parameters_editor_t());
    if (project)
    {
        project->setSaveHook(ProjectData::save_hook_t());
        project->setLoadHook(ProjectData::load_hook_t());
        project->setScriptSyncHook(ProjectData::script_sync_hook_t());
        for (const auto& task : project->getSimulationTasks())
            if (task)
                task->setOutputSink(boost::shared_ptr<PythonOutputSink>());
    }
}

void MainFrame::onCharHook(wxKeyEvent& event)
{
    // GTK delivers the keys of a focused child here first; the frame's key handling decides.
    OnKeyDown(event);
    // A form the key opened has seen keys of its own meanwhile: what follows of this
    // keystroke must still be known as the same one.
    charHookKey = actedKey = event.GetKeyCode();
    actedStamp = event.GetTimestamp();
}

// ---- managers of the current selection -----------------------------------------------------

boost::shared_ptr<scene_lines_manager_t> MainFrame::currentLinesManager()
{
    return coreInRange(linesManagers, currentGroup) ? linesManagers[currentGroup] : nullptr;
}

boost::shared_ptr<scene_elements_manager_t> MainFrame::currentElementsGroupManager()
{
    if (!coreInRange(elementsGroupManagers, currentGroup))
        return nullptr;
    const auto& row = elementsGroupManagers[currentGroup];
    return coreInRange(row, currentElementsGroup) ? row[currentElementsGroup] : nullptr;
}

boost::shared_ptr<scene_areas_manager_t> MainFrame::currentAreasManager()
{
    if (!coreInRange(areasManagers, currentGroup))
        return nullptr;
    const auto& row = areasManagers[currentGroup];
    return coreInRange(row, currentFill) ? row[currentFill] : nullptr;
}

namespace
{

template <class Table>
typename Table::value_type::value_type::value_type corePick3(const Table& table, int g, int f,
                                                             int v)
{
    if (!coreInRange(table, g) || !coreInRange(table[g], f) || !coreInRange(table[g][f], v))
        return {};
    return table[g][f][v];
}

} // namespace

boost::shared_ptr<scene_boundary_manager_t> MainFrame::currentBoundaryManager()
{
    return corePick3(boundaryManagers, currentGroup, currentFill, currentVariant);
}

boost::shared_ptr<ky::heat_conduction_2d::SimulationResultGUIManager>
MainFrame::currentResultManager()
{
    return corePick3(resultManagers, currentGroup, currentFill, currentVariant);
}

boost::shared_ptr<LabelGUIManager> MainFrame::currentLabelManager()
{
    return corePick3(labelManagers, currentGroup, currentFill, currentVariant);
}

boost::shared_ptr<BoxDimensionGUIManager> MainFrame::currentBoxDimensionManager()
{
    return corePick3(boxDimensionManagers, currentGroup, currentFill, currentVariant);
}

void MainFrame::clampSelection()
{
    const int groups = static_cast<int>(linesManagers.size());
    currentGroup = groups == 0 ? 0 : std::max(0, std::min(currentGroup, groups - 1));
    const int elementGroups = coreInRange(elementsGroupManagers, currentGroup)
                                  ? static_cast<int>(elementsGroupManagers[currentGroup].size())
                                  : 0;
    if (elementGroups == 0)
        currentElementsGroup = -1;
    else
        currentElementsGroup = std::max(0, std::min(currentElementsGroup, elementGroups - 1));
    const int fills = coreInRange(areasManagers, currentGroup)
                          ? static_cast<int>(areasManagers[currentGroup].size())
                          : 0;
    currentFill = fills == 0 ? 0 : std::max(0, std::min(currentFill, fills - 1));
    int variants = 0;
    if (coreInRange(boundaryManagers, currentGroup) &&
        coreInRange(boundaryManagers[currentGroup], currentFill))
        variants = static_cast<int>(boundaryManagers[currentGroup][currentFill].size());
    currentVariant = variants == 0 ? 0 : std::max(0, std::min(currentVariant, variants - 1));
}

// ---- display and page refresh ----------------------------------------------------------------

void MainFrame::freezeDisplay(bool frameOnly)
{
    if (!displayFreezer->freeze(frameOnly, rebuilding))
        return;
    if (frameOnly)
    {
        Freeze();
        return;
    }
    for (wxWindow* child : GetChildren())
        if (child != mainSplitter && !child->IsTopLevel())
            child->Freeze();
    notebook->Freeze();
    sidePanel->Freeze();
    canvas->Freeze();
}

void MainFrame::thawDisplay(bool frameOnly)
{
    // Only a freeze that was applied is undone, whatever `rebuilding` says now.
    if (!displayFreezer->thaw(frameOnly))
        return;
    if (frameOnly)
    {
        if (IsFrozen())
            Thaw();
        return;
    }
    for (wxWindow* child : GetChildren())
        if (child != mainSplitter && !child->IsTopLevel() && child->IsFrozen())
            child->Thaw();
    if (notebook->IsFrozen())
        notebook->Thaw();
    if (sidePanel->IsFrozen())
        sidePanel->Thaw();
    if (canvas->IsFrozen())
        canvas->Thaw();
}

namespace
{

void coreFitScrolledPage(wxScrolledWindow* page)
{
    // A scrolled window's best size is its minimum size plus a scroll bar, not its content:
    // the content's size is what its sizer needs.
    const wxSize client = page->GetClientSize();
    wxSize content = page->GetSizer() ? page->GetSizer()->CalcMin() : page->GetBestSize();
    page->SetVirtualSize(std::max(client.x, content.x), std::max(client.y, content.y));
    page->Layout();
}

} // namespace

void MainFrame::refitPages()
{
    if (rebuilding)
        return;
    freezeDisplay(false);
    int x = 0, y = 0;
    m_simulationPage->GetViewStart(&x, &y);
    coreFitScrolledPage(m_areasPage);
    coreFitScrolledPage(m_boundaryPage);
    coreFitScrolledPage(m_simulationPage);
    m_simulationPage->Scroll(x, y);
    widenSidePanel();
    thawDisplay(false);
}

void MainFrame::refitOnceShown(wxIdleEvent& event)
{
    event.Skip();
    if (!IsShownOnScreen() || rebuilding)
        return;
    Unbind(wxEVT_IDLE, &MainFrame::refitOnceShown, this);
    refitPages();
}

void MainFrame::widenSidePanel()
{
    // The pages scroll up and down, never sideways (what stands at a page's right edge would
    // be cut): the side panel widens to the widest page with its scroll bar, up to half the
    // window.
    // Sizes are known once the window is on the screen.
    wxWindow* shown = notebook->GetCurrentPage();
    if (!IsShownOnScreen() || !shown || !mainSplitter->IsSplit())
        return;
    const wxSize area = shown->GetSize();
    int missing = 0;
    for (wxScrolledWindow* page : {m_areasPage, m_boundaryPage, m_simulationPage})
        if (wxSizer* sizer = page->GetSizer())
        {
            const wxSize content = sizer->CalcMin();
            const int bar = content.y > area.y ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, page)
                                               : 0;
            missing = std::max(missing, content.x + bar - area.x);
        }
    if (missing <= 0)
        return;
    const int widest = std::max(mainSplitter->GetSashPosition(), GetClientSize().x / 2);
    m_sidePanelWidth = std::min(mainSplitter->GetSashPosition() + missing, widest);
    mainSplitter->SetSashPosition(m_sidePanelWidth, true);
}

void MainFrame::resetInteraction()
{
    for (const auto& lines : linesManagers)
        if (lines)
            lines->cancel();
    for (const auto& row : elementsGroupManagers)
        for (const auto& manager : row)
            if (manager)
                manager->cancel();
    for (std::size_t g = 0; g < areasManagers.size(); ++g)
        for (std::size_t f = 0; f < areasManagers[g].size(); ++f)
        {
            if (areasManagers[g][f])
                areasManagers[g][f]->cancel();
            const int gi = static_cast<int>(g), fi = static_cast<int>(f);
            const std::size_t variants =
                coreInRange(boundaryManagers, gi) && coreInRange(boundaryManagers[g], fi)
                    ? boundaryManagers[g][f].size()
                    : 0;
            for (std::size_t v = 0; v < variants; ++v)
            {
                const int vi = static_cast<int>(v);
                if (const auto b = corePick3(boundaryManagers, gi, fi, vi))
                    b->cancel();
                if (const auto r = corePick3(resultManagers, gi, fi, vi))
                    r->cancel();
                if (const auto l = corePick3(labelManagers, gi, fi, vi))
                    l->cancel();
                if (const auto d = corePick3(boxDimensionManagers, gi, fi, vi))
                    d->cancel();
            }
        }
    if (labelToolFrame)
        labelToolFrame->refresh();
    if (viewsFrame)
        viewsFrame->stopPlay();
    m_linesPrimitivesPanel->resetTools();
    m_elementsPrimitivesPanel->resetTools();
    for (wxBitmapButton* button : sectionElementButtons)
        highlightButton(false, button);
    if (currentElementsGroup < 0)
        for (wxBitmapButton* button : sectionElementButtons)
            button->Enable(false);
    m_materialsPanel->refreshControls();
    m_boundaryPanel->resetToolButtons();
    canvas->resetInteraction();
    canvas->SetCursor(normalCursor);
    toolBar->ToggleTool(ID_RULER_TOOL, false);
}

void MainFrame::rebuildReportTags()
{
    if (!project || !reportFrame)
        return;
    const auto graph = project->getValidatorGraph();
    const auto simulator = graph ? graph->getSimulatorValidator() : nullptr;
    wxFileName name(projectFilePath);
    const std::wstring projectName =
        projectFilePath.empty() ? std::wstring() : name.GetName().ToStdWstring();
    if (const auto factory = reportFrame->getReportTagFactory())
    {
        parameter_map_t results = simulator ? simulator->getParameterMap() : parameter_map_t();
        ParameterVector descriptors = simulator ? simulator->getDescriptors() : ParameterVector();
        factory->buildTags(results, descriptors, reportCanvas.get(), projectName);
    }
    if (labelToolFrame && labelToolFrame->getTagPicker() &&
        labelToolFrame->getTagPicker()->IsShown())
        labelToolFrame->getTagPicker()->Hide();
}

void MainFrame::refreshCanvas()
{
    if (canvas)
        canvas->Refresh(true);
}

void MainFrame::refreshPageControls()
{
    if (rebuilding)
        return;
    freezeDisplay(false);
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    switch (notebook->GetSelection())
    {
    case PageLines:
        if (graph && currentGroup < graph->getGroupCount())
            if (const auto global = graph->getGlobalParametersValidator(currentGroup))
            {
                const parameter_map_t& map = global->getParameterMap();
                int hint = 0, cavity = 0;
                bool adiabatic = false;
                getParameter<int>("flow_direction_hint", map, hint);
                getParameter<int>("cavities_default_flow_direction", map, cavity);
                ky::getBoolParameter("adiabatic_areas_autogeneration", map, adiabatic);
                if (hint >= 0 && hint < 4)
                    selectFlowHintButton(flowHintButtons[hint]);
                if (cavity >= 0 && cavity < 3)
                    selectCavityFlowButton(cavityDirectionButtons[cavity]);
                m_autoAdiabaticCheck->SetValue(adiabatic);
            }
        break;
    case PageElements:
    {
        m_groupChoice->Clear();
        const int count = graph && currentGroup < graph->getGroupCount()
                              ? graph->getElementsGroupCount(currentGroup)
                              : 0;
        for (int i = 1; i <= count; ++i)
            m_groupChoice->Append(_("Elements group") + wxString::Format(" %i", i));
        m_groupChoice->SetSelection(currentElementsGroup < count ? currentElementsGroup
                                                                 : wxNOT_FOUND);
        const bool hasGroup = currentElementsGroup != -1;
        m_elementsPrimitivesPanel->Enable(hasGroup);
        for (wxBitmapButton* button : sectionElementButtons)
            if (!hasGroup)
                button->Enable(false);
        break;
    }
    case PageBoundary:
        refreshCavityColours();
        break;
    case PageSimulation:
        refreshSimulationControls();
        break;
    default:
        break;
    }
    updateTimeControls(-1);
    thawDisplay(false);
}

void MainFrame::refreshCavityColours()
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!graph)
        return;
    const auto dictionary =
        graph->getDictionaryValidator(currentGroup, currentFill, currentVariant);
    const auto node = coreDictionaryEntry(dictionary, "algorithm_parameters", "pslg_boundary");
    if (node)
    {
        const parameter_map_t& map = node->getParameterMap();
        if (const parameter_map_t* cavity = ky::findParameterMap("cavity_detection", map))
        {
            const std::string name = getParameterString("__descriptor_name__", *cavity);
            ParameterVector shown;
            parameter_map_t values;
            for (const parameter_map_t& descriptor : node->getDescriptors())
            {
                if (getParameterString("name", descriptor) != name)
                    continue;
                ParameterVector nested;
                if (!getParameter<ParameterVector>("nested", descriptor, nested))
                    continue;
                for (parameter_map_t item : nested)
                {
                    if (getParameterString("type", item) != "color")
                        continue;
                    item["read_only"] = true;
                    const std::string bind = getParameterString("bind", item);
                    const auto value = cavity->find(bind);
                    if (value != cavity->end())
                        values[bind] = value->second;
                    shown.push_back(item);
                }
            }
            m_cavityColorsParamsPanel->setParameters(shown, values);
        }
    }
    coreFitScrolledPage(m_boundaryPage);
    notebook->Layout();
}

void MainFrame::refreshSimulationControls()
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!graph)
        return;
    if (const auto simulator = graph->getSimulatorValidator())
    {
        ParameterVector descriptors = simulator->getDescriptors();
        const parameter_map_t& values = simulator->getParameterMap();
        if (corePanelDiffers(*m_resultsParamsPanel, descriptors, values))
            m_resultsParamsPanel->setParameters(descriptors, values);
    }
    // A rebuilt panel keeps the tab it showed before; it shows the simulation the view shows.
    if (const auto results = currentResultManager())
        if (results->getCurrentSimulation() >= 0)
            m_resultsParamsPanel->selectPage(results->getCurrentSimulation());
    updateAlphaControls();
    const auto dictionary =
        graph->getDictionaryValidator(currentGroup, currentFill, currentVariant);
    if (const auto rendering = coreDictionaryEntry(dictionary, "settings", "rendering"))
    {
        ParameterVector descriptors = rendering->getDescriptors();
        const parameter_map_t& values = rendering->getParameterMap();
        if (corePanelDiffers(*m_renderingParamsPanel, descriptors, values))
        {
            updatingParameterPanel = true;
            m_renderingParamsPanel->setValues(values);
            updatingParameterPanel = false;
        }
    }
    const bool generate = project->getGenerateBoxDimensions();
    m_boxLockButton->SetBackgroundColour(generate ? wxNullColour : wxColour(255, 150, 150));
    m_boxLockCheck->SetValue(!generate);
    if (labelToolFrame)
        labelToolFrame->refresh();
    if (viewsFrame)
    {
        viewsFrame->updateSelection(true);
        viewsFrame->applyDefaultView(true);
    }
}

void MainFrame::clearResultControls()
{
    m_currentSimulationChoice->Clear();
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (const auto simulator = graph ? graph->getSimulatorValidator() : nullptr)
    {
        ParameterVector descriptors = simulator->getDescriptors();
        const parameter_map_t& values = simulator->getParameterMap();
        if (corePanelDiffers(*m_resultsParamsPanel, descriptors, values))
            m_resultsParamsPanel->setParameters(descriptors, values);
    }
    clearColorScaleLegend();
    // No result: no time, and the result tools and windows are off until one is shown.
    ZavokInteractiveWidgets::showFieldText(m_timeText, wxEmptyString);
    updateTimeControls(-1);
    updatePageTools(m_notebook->GetSelection());
}

// ---- interface rebuild ---------------------------------------------------------------------

void MainFrame::rebuildForProject(bool resetSelection)
{
    if (resetSelection)
        currentGroup = currentElementsGroup = currentFill = currentVariant = 0;
    const boost::shared_ptr<ReportTagFactory> tags =
        reportFrame ? reportFrame->getReportTagFactory() : nullptr;
    sceneUpdates = buildSceneGUIManagers(
        project, unitsManager, tags, linesManagers, elementsGroupManagers, areasManagers,
        boundaryManagers, resultManagers, labelManagers, boxDimensionManagers, resetSelection);
    // The managers may be fewer than before: every accessor below needs indices in range.
    clampSelection();

    const auto lines = currentLinesManager();
    const auto elements = currentElementsGroupManager();
    const auto areas = currentAreasManager();
    const auto boundary = currentBoundaryManager();
    const auto results = currentResultManager();
    const auto labels = currentLabelManager();

    linesBridge->setGUIManager(lines);
    canvas->setConstructionLinesManager(lines);
    elementsBridge->setGUIManager(elements);
    canvas->setElementsManager(elements);
    canvas->setSectionElementManagers(
        coreInRange(elementsGroupManagers, currentGroup)
            ? elementsGroupManagers[currentGroup]
            : std::vector<boost::shared_ptr<scene_elements_manager_t>>());

    const auto graph = project ? project->getValidatorGraph() : nullptr;
    boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator> elementsNode;
    if (graph && currentElementsGroup >= 0 && currentGroup < graph->getGroupCount())
        elementsNode = graph->getElementsGroupValidator(currentGroup, currentElementsGroup);
    if (elementsNode && elementsNode->graph && elements)
    {
        m_elementsParamsPanel->attachValues(elementsNode->graph->parameterMap);
        const boost::weak_ptr<scene_elements_manager_t> weakElements = elements;
        m_elementsParamsPanel->setChangeCallback(
            [weakElements]
            {
                if (const auto manager = weakElements.lock())
                    manager->notifyChange();
            });
        elements->setParametersEditor([this](parameter_map_t& element)
                                      { return editSectionElement(element); });
    }
    else
    {
        m_elementsParamsPanel->setChangeCallback(boost::function<void()>());
        m_elementsParamsPanel->attachValues(boost::make_shared<parameter_map_t>());
    }

    // The textures of the areas come from the project's images (those of a loaded or merged
    // project too).
    if (project && projectImages->getLibrary() != project->getImageLibrary())
        projectImages->setLibrary(project->getImageLibrary());
    materialsBridge->setGUIManager(areas);
    canvas->setAreasManager(areas);
    boundaryBridge->setGUIManager(boundary);
    canvas->setBoundaryManager(boundary);
    canvas->setResultsManager(results);
    canvas->setBoxDimensionManager(currentBoxDimensionManager());
    canvas->setGUIManagers(labels);
    labelToolFrame->setLabelManager(labels);
    viewsManager->setLabelManager(labels);
    viewsManager->setResultsManager(results);

    attachStagePanels(currentGroup, currentFill, currentVariant);
    connectScriptOutput();
}

void MainFrame::attachStagePanels(int group, int fill, int variant)
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!graph || group < 0 || group >= graph->getGroupCount())
        return;
    const auto dictionary = graph->getDictionaryValidator(group, fill, variant);
    const auto rendering = coreDictionaryEntry(dictionary, "settings", "rendering");
    if (rendering)
    {
        // The node may also validate on a task's thread: there only a flag is raised, and the
        // GUI thread runs the refresh after the task.
        const boost::weak_ptr<ky::heat_conduction_2d::SimulationResultGUIManager> weakResults =
            currentResultManager();
        const auto refresh = [this, weakResults]
        {
            if (const auto results = weakResults.lock())
                results->invalidateRenderingData();
            refreshCanvas();
            refreshPageControls();
        };
        const SceneUpdates::pending_ptr_t pending =
            sceneUpdates ? sceneUpdates->add(refresh) : SceneUpdates::pending_ptr_t();
        rendering->setValidateCallback(
            [refresh, pending]
            {
                if (wxThread::IsMain())
                    refresh();
                else if (pending)
                    SceneUpdates::raise(pending);
            });
    }
    attachParameterPanel(m_areasParamsPanel,
                         coreDictionaryEntry(dictionary, "algorithm_parameters", "pslg_boundary"));
    attachParameterPanel(m_renderingExtraParamsPanel,
                         coreDictionaryEntry(dictionary, "algorithm_parameters", "simulation"));
    attachParameterPanel(m_renderingParamsPanel, rendering);
}

void MainFrame::attachParameterPanel(ZavokInteractiveWidgets::ZavokParamsPanel* panel,
                                     boost::shared_ptr<ky::ParameterMapAlgorithmValidator> node)
{
    if (!panel)
        return;
    updatingParameterPanel = true;
    if (node)
        panel->setParameters(node->getDescriptors(), node->getParameterMap());
    else
        panel->setParameters(ParameterVector(), parameter_map_t());
    panel->setChangeCallback(
        [this, panel, node]
        {
            if (node)
                onParameterPanelChanged(panel, node);
        });
    updatingParameterPanel = false;
}

void MainFrame::attachLabelSettings()
{
    const auto labels = currentLabelManager();
    if (!labels)
        return;
    const boost::weak_ptr<ReportTagFactory> tags =
        reportFrame ? reportFrame->getReportTagFactory() : nullptr;
    for (const auto& entry : labels->getLabels())
        if (const auto label = boost::dynamic_pointer_cast<LabelValidator>(entry.second.lock()))
        {
            label->setUnitsManager(unitsManager);
            label->setReportTagFactory(tags);
        }
}

void MainFrame::invalidateAllLabels()
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!graph)
        return;
    for (int g = 0; g < graph->getGroupCount(); ++g)
        for (int f = 0; f < graph->getPslgFillCount(g); ++f)
            for (int v = 0; v < graph->getBoundaryVariantCount(g, f); ++v)
                if (const auto dictionary = graph->getDictionaryValidator(g, f, v))
                    for (const auto& entry : dictionary->getGroup("labels"))
                        if (const auto node = entry.second.lock())
                            node->invalidate();
}

void MainFrame::reloadScriptEditor()
{
    if (!scriptEditor)
        return;
    if (scriptEditor->IsShown())
        scriptEditor->Hide();
    scriptEditor->closeAllPages();
    if (!project)
        return;
    for (const auto& script : project->getScripts())
    {
        scriptEditor->addPage(script.first, wxString());
        scriptEditor->setScriptText(script.first, wxString::FromUTF8(script.second));
    }
    connectScriptOutput();
}

void MainFrame::connectScriptOutput()
{
    if (!project || !scriptEditor)
        return;
    // Each task gets its own sink; the editor shows what the scripts print.
    for (const auto& task : project->getSimulationTasks())
        if (task)
            task->setOutputSink(boost::make_shared<PythonOutputEventSink>(scriptEditor));
}

void MainFrame::fillUsedMaterials(std::vector<ky::heat_conduction_2d::Material>& materials)
{
    materials.clear();
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!graph || currentGroup >= graph->getGroupCount())
        return;
    const auto node = graph->getUsedMaterialsValidator(currentGroup, currentFill);
    if (!node)
        return;
    node->validate();
    const auto& collected = node->getCollectedMaterials();
    materials.assign(collected.begin(), collected.end());
}

void MainFrame::onCanvasLabelsChanged(const parameter_map_t& /*labels*/)
{
    // The change may come from inside the label tool's own panel callback (a kind change),
    // whose panel the refresh rebuilds: refresh once that callback has returned.
    CallAfter(
        [this]
        {
            if (labelToolFrame)
                labelToolFrame->refresh();
        });
}

// ---- script editor and report window -------------------------------------------------------

ScriptEditor::ScriptEditorMainFrame* MainFrame::getScriptEditor() const
{
    return scriptEditor;
}

void MainFrame::getOpenScriptText(const std::string& scriptName, std::string& text)
{
    if (!scriptEditor || scriptEditor->findPage(scriptName) < 0)
        return;
    wxString shown;
    scriptEditor->getScriptText(scriptName, shown);
    const wxScopedCharBuffer utf8 = shown.utf8_str();
    text.assign(utf8.data(), utf8.length());
}

bool MainFrame::openReport(const std::wstring& templatePath)
{
    if (!reportFrame || reportFrame->IsShown())
        return false;
    rebuildReportTags();
    reportFrame->Move(100, 100);
    if (templatePath.empty())
        reportFrame->Show();
    else if (!reportFrame->loadReport(templatePath))
        return false;
    reportFrame->makeModal();
    return true;
}

// ---- climatic location of the edited boundary ------------------------------------------------

void MainFrame::synchronizeClimaticLocation()
{
    const parameter_map_t current = m_boundaryPanel->getBoundary();
    if (current.empty())
        return;
    const parameter_map_t updated = Termivo::synchronizeClimaticLocation(current);
    int id = -1;
    getParameter<int>("id", current, id);
    if (const auto boundary = currentBoundaryManager())
        boundary->setBoundary(id, updated);
    m_boundaryPanel->setBoundary(updated, -1);
    syncAreaHighlight();
}

} // namespace Termivo
