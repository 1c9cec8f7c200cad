// The main window's notebook pipeline (each page brings its stage up to date as a task), the
// enabling of the interface around tasks and batch scripts, and the handling of the events that
// tasks, the canvas and the frame itself post.

#include "app/MainFrame.h"

#include "app/LabelToolFrame.h"
#include "app/Language.h"
#include "app/MessageDlg.h"
#include "app/ThermalMassCheck.h"
#include "app/ViewsFrame.h"
#include "core/DescriptorList.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/DescriptorWalk.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "geometry/GraphQueries.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"
#include "project/ProjectData.h"
#include "reports/RichTextReportFrame.h"
#include "results/SimulationResultGUIManager.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"
#include "scripting/SimulatorEvent.h"
#include "scripting/TaskManager.h"
#include "scripting/TaskThread.h"
#include "scriptui/PythonConsoleFrame.h"
#include "views/GLCanvas.h"
#include "widgets/ResultsNote.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include <algorithm>
#include <memory>
#include <set>

namespace Termivo
{

namespace
{

/// Why a run asked for a thermal lag has none: the first note the scripts left in a
/// simulation's results, or empty.
std::wstring lagNote(const ky::parameter_map_t& results)
{
    for (const auto& entry : results)
        if (const auto* run = boost::any_cast<ky::parameter_map_t>(&entry.second))
        {
            std::wstring note;
            if (ky::getWStringParameter("dynamic_lag_note", *run, note) && !note.empty())
                return note;
        }
    return std::wstring();
}

} // namespace

void MainFrame::showMessage(const wxString& text, const wxString& caption, wxWindow* parent,
                            const wxString& details)
{
    if (!verbose)
        return;
    if (details.empty())
    {
        wxMessageBox(text, caption, wxOK | (parent ? 0 : wxCENTRE), parent);
        return;
    }
    // The particulars (a script's traceback) below the message; the tail is what matters.
    wxMessageDialog box(parent, text, caption, wxOK | wxICON_ERROR | (parent ? 0 : wxCENTRE));
    box.SetExtendedMessage(lastLines(details.ToStdWstring(), 40));
    box.ShowModal();
}

void MainFrame::postPageChanged(int page)
{
    wxBookCtrlEvent event(wxEVT_NOTEBOOK_PAGE_CHANGED, notebook->GetId(), page, -1);
    event.SetEventObject(notebook);
    OnNotebookPageChanged(event);
}

void MainFrame::selectVisualizationOfMode(int viewMode)
{
    const auto entry = viewModeToChoice.find(viewMode);
    if (entry != viewModeToChoice.end())
        m_visualizationChoice->SetSelection(entry->second);
}

// ---- notebook pipeline -----------------------------------------------------------------------

void MainFrame::OnNotebookPageChanging(wxBookCtrlEvent& event)
{
    event.Skip();
}

void MainFrame::OnNotebookPageChanged(wxBookCtrlEvent& event)
{
    // Page changes of other notebooks (inside panels) stop here.
    if (event.GetId() != notebook->GetId())
        return;
    notebook->SetFocus();
    resetInteraction();
    const int page = event.GetSelection();
    switch (page)
    {
    case PageLines:
        canvas->setViewMode(0, true);
        break;
    case PageElements:
    case PageAreas:
    case PageBoundary:
        runPageStep(page);
        break;
    case PageSimulation:
        if (!enterSimulationPage())
            return;
        // Entered from another page, it opens at its top, where the simulation's choices and
        // the button that runs it are: a position a focused field scrolled it to could hide
        // them, and the overlay scroll bar does not show that it did. A run again from the page
        // itself (a setting changed) leaves it where the user is.
        if (previousPage != PageSimulation)
            m_simulationPage->Scroll(0, 0);
        break;
    default:
        break;
    }
    updatePageTools(page);
    m_materialsPanel->hideLibrary();
    m_boundaryPanel->hideLibrary();
    previousPage = page;
    event.Skip();
}

bool MainFrame::enterSimulationPage(bool run)
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    // The edges that will take a neighbouring condition, and their length: the user can tell
    // a forgotten cut end from a stray short edge.
    int unassigned = 0;
    double length = 0;
    if (graph && currentGroup < graph->getGroupCount())
        // An edit made since the Boundary page last ran (adiabatic strips ticked on the Lines
        // page) is not in the boundary graph yet: bring it up to date (validation recomputes only
        // stale stages), so the edges counted are the drawing's own. Only while no task works
        // on the graph.
        if (const auto stage =
                graph->getPslgBoundaryValidator(currentGroup, currentFill, currentVariant))
            if (taskManager && !taskManager->isRunning())
            {
                try
                {
                    stage->validate();
                }
                catch (...)
                {
                    // The simulation stage meets the same fault and reports it; whatever a
                    // node throws must not leave the page change.
                }
            }
    if (graph && currentGroup < graph->getGroupCount())
        if (const auto node =
                graph->getBoundaryValidator(currentGroup, currentFill, currentVariant))
            if (const auto boundary =
                    boost::dynamic_pointer_cast<ky::heat_conduction_2d::boundary_graph_t>(
                        node->graph))
                for (const auto* arch : boundary->arches)
                    if (ky::geometry::isBoundaryArch(*boundary, arch) && arch->boundaryID == -1)
                    {
                        ++unassigned;
                        length += arch->length;
                    }
    if (unassigned > 0 && verbose)
    {
        const wxString message =
            _("There are unassigned boundaries; they will be automatically set.") + "\n" +
            wxString::Format(wxPLURAL("%d edge, %.3f m long, will take the condition of a "
                                      "neighbouring edge.",
                                      "%d edges, %.3f m in all, will take the condition of a "
                                      "neighbouring edge.",
                                      unassigned),
                             unassigned, length);
        MessageDlg dialog(this, message, _("Warning"), settings, "unassigned_boundaries",
                          wxOK | wxCANCEL);
        if (!dialog.isSuppressed() && dialog.ShowModal() != wxID_OK)
        {
            notebook->ChangeSelection(PageBoundary);
            postPageChanged(PageBoundary);
            return false;
        }
    }
    const parameter_map_t* simulation = ky::findParameterMap("simulation", *settings);
    bool automatic = true;
    if (simulation)
        ky::getBoolParameter("auto_on_simulation_tab", *simulation, automatic);
    if (!simulation || automatic || simulationRequested || run)
    {
        if (!confirmThermalMass())
        {
            notebook->ChangeSelection(PageAreas);
            postPageChanged(PageAreas);
            return false;
        }
        runPageStep(PageSimulation);
    }
    else
    {
        // The results as they are: a success that no run produced (no warning of a run).
        SimulatorEvent shown(SimulatorEvent::TaskFinished);
        shown.value = -1;
        shown.success = true;
        onSimulationFinished(shown);
        showResultsState();
        // Nothing changed since a run failed on areas without conductivity (a script's run,
        // then its page): they are what there is to show.
        if (project && project->getResultsState().failureCode() == 1 &&
            project->getResultsState().revision() == failureAreasRevision)
        {
            const SimulationErrorRecord record = readErrorRecord();
            if (record.code == 1)
                showFailureAreas(record);
        }
    }
    return true;
}

wxString MainFrame::staleResultsNote() const
{
    const char* text = staleResultsNoteText();
    return text ? wxGetTranslation(text) : wxString();
}

wxString MainFrame::staleResultsNote(const wxString& language) const
{
    const char* text = staleResultsNoteText();
    if (!text)
        return wxString();
    // The report's language need not be the interface's: its catalogues are read for it.
    std::wstring translated;
    ZavokInteractiveWidgets::languageTranslator(language.utf8_string(),
                                                programFolder + L"/locale")(text, translated);
    return translated;
}

bool MainFrame::holdsResults() const
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    const auto simulator = graph ? graph->getSimulatorValidator() : nullptr;
    return simulator && !simulator->getParameterMap().empty();
}

wxString MainFrame::resultsPanelNote() const
{
    // A panel without figures says why, rather than showing an empty form.
    if (!holdsResults())
        return _("The project holds no results: run the simulation.");
    return staleResultsNote();
}

const char* MainFrame::staleResultsNoteText() const
{
    if (!holdsResults())
        return nullptr;
    return resultsNoteText(project->getResultsState().cause());
}

void MainFrame::showResultsState()
{
    if (!project || rebuilding)
        return;
    std::wstring failure = project->getResultsState().failure();
    if (!canvas || !canvas->getMarkedSection())
        failure = failureWithoutMarks(failure, project->getResultsState().failureCode());
    const wxString note = staleResultsNote();
    wxString text = failure;
    if (!note.empty())
        text = text.empty() ? note : text + " " + note;
    if (!text.empty())
    {
        m_progressGauge->SetValue(0);
        showProgress(text);
        progressShowsState = true;
    }
    else if (progressShowsState)
        clearProgress();
    // The Results panel and every result window open read the same note.
    if (m_resultsParamsPanel)
    {
        const int width = sidePanel->GetClientSize().x - 20;
        if (ZavokInteractiveWidgets::showResultsNote(*m_resultsParamsPanel, width))
            refitPages();
    }
    ZavokInteractiveWidgets::refreshResultsNotes();
}

void MainFrame::clearProgress()
{
    m_progressGauge->SetValue(0);
    progressMessage.clear();
    progressShowsState = false;
    m_progressText->SetLabel(wxString());
}

void MainFrame::forgetStaleNote()
{
    // Nothing the previous project's runs said stays beside the next one's results.
    failureNote.clear();
    clearProgress();
    showResultsState();
}

void MainFrame::showProgress(const wxString& text)
{
    progressMessage = text;
    progressShowsState = false;
    const int height = m_progressText->GetSize().y;
    wrapProgress();
    if (m_progressText->GetSize().y != height)
        sidePanel->Layout();
}

void MainFrame::wrapProgress()
{
    // A long message (why a run failed) takes more lines rather than running past the side
    // panel's right edge.
    if (progressMessage.empty())
        return;
    m_progressText->SetLabel(progressMessage);
    const int width = sidePanel->GetClientSize().x - m_stopButton->GetSize().x;
    if (width > 0)
        m_progressText->Wrap(width);
}

void MainFrame::onResultsStale()
{
    // Said at once: what the page shows belongs to the settings before the change.
    if (project)
        project->markResultsOutOfDate(ResultsState::Cause::SettingChanged);
    // After the control's own event: the run disables the page that event came from.
    CallAfter(
        [this]
        {
            if (rebuilding || !taskManager || taskManager->isRunning() ||
                notebook->GetSelection() != PageSimulation)
                return;
            const auto graph = project ? project->getValidatorGraph() : nullptr;
            const auto simulator = graph ? graph->getSimulatorValidator() : nullptr;
            if (simulator && !simulator->isValid())
                postPageChanged(PageSimulation);
        });
}

bool MainFrame::confirmThermalMass()
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!verbose || !graph || currentGroup >= graph->getGroupCount())
        return true;
    // Only a run that will happen: results still valid are shown as they are.
    const auto simulator = graph->getSimulatorValidator();
    const auto node = graph->getBoundaryValidator(currentGroup, currentFill, currentVariant);
    const auto dictionary =
        graph->getDictionaryValidator(currentGroup, currentFill, currentVariant);
    const auto section = node ? boost::dynamic_pointer_cast<ky::heat_conduction_2d::boundary_graph_t>(
                                    node->graph)
                              : nullptr;
    const auto simulationSettings =
        dictionary ? boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
                         dictionary->get("algorithm_parameters", "simulation").lock())
                   : nullptr;
    if (!simulator || simulator->isValid() || !section || !simulationSettings)
        return true;
    std::set<int> used;
    for (const auto* arch : section->arches)
        used.insert(arch->boundaryID);
    std::vector<parameter_map_t> boundaries;
    for (const auto& entry : dictionary->getGroup("boundaries"))
        if (const auto boundary =
                boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(entry.second.lock()))
            boundaries.push_back(boundary->getParameterMap());
    if (!runStepsInTime(simulationSettings->getParameterMap(), boundaries, used))
        return true;
    std::vector<std::wstring> names;
    for (const auto* cycle : section->cycles)
        if (!cycle->parent && lacksThermalMass(*cycle) &&
            std::find(names.begin(), names.end(), cycle->name) == names.end())
            names.push_back(cycle->name);
    if (names.empty())
        return true;
    wxString list;
    for (const std::wstring& name : names)
        list += (list.empty() ? wxString() : wxString(wxT(", "))) + wxT("\"") + name + wxT("\"");
    MessageDlg dialog(
        this,
        wxString::Format(
            wxGetTranslation(wxString::FromUTF8(
                "These materials store almost no heat: %s. Their volumetric heat capacity "
                "(density times specific heat) is below 10 kJ/(m³·K), so the transient and "
                "thermal-lag simulations treat them as without thermal mass. Check their "
                "density and specific heat.")),
            list),
        _("Warning"), settings, "low_heat_capacity", wxOK | wxCANCEL);
    return dialog.isSuppressed() || dialog.ShowModal() == wxID_OK;
}

void MainFrame::runPageStep(int page)
{
    const PageStep* step = pageStepForPage(page);
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!step || !graph || !taskManager)
        return;
    boost::shared_ptr<ky::AlgorithmValidator> node;
    if (currentGroup < graph->getGroupCount())
        switch (page)
        {
        case PageElements:
            node = graph->getConstructionLinesValidator(currentGroup);
            break;
        case PageAreas:
            node = graph->getPslgFillValidator(currentGroup, currentFill);
            break;
        case PageBoundary:
            node = graph->getPslgBoundaryValidator(currentGroup, currentFill, currentVariant);
            break;
        default:
            break;
        }
    if (page == PageSimulation)
    {
        // Scripts refused when the project was opened: the user is asked again here, so a
        // "No" is never final.
        askToAllowScripts();
        // Nothing of an earlier run may be reported as this run's outcome.
        if (const auto context = project->getSimulationContext())
            context->clearRecord();
        failureNote.clear();
        node = graph->getSimulatorValidator();
        // The worker thread never reads the editor: the scripts' texts are taken now.
        for (const auto& task : project->getSimulationTasks())
            if (task)
                task->captureScript();
    }
    if (!node)
        return;
    finishedTasks.erase(step->taskId);
    taskManager->run(node, step->taskId,
                     wxGetTranslation(wxString::FromUTF8(step->progressText)).ToStdWstring(),
                     TaskManager::JoinFirst);
}

void MainFrame::onStageFinished(SimulatorEvent& event, int pageOnFailure, int viewModeOnSuccess)
{
    if (event.success)
    {
        refreshPageControls();
        canvas->setViewMode(viewModeOnSuccess, true);
        refreshCanvas();
        return;
    }
    enableInterface(1);
    notebook->ChangeSelection(pageOnFailure);
    postPageChanged(pageOnFailure);
}

// ---- enabling the interface --------------------------------------------------------------------

void MainFrame::enableInterface(int options)
{
    // The task manager disables with 2 as a task starts: from then on the view draws the
    // frame it kept and reads no graph, whatever a batch script's lock decides.
    if (options == 2)
        canvas->setTaskRunning(true);
    const bool wasDeferred = interfaceLock->isDeferred();
    const InterfaceLock::Decision decision = interfaceLock->request(options);
    interfaceReenableDeferred = interfaceLock->isDeferred();
    if (!decision.apply)
        return;
    if (wasDeferred && decision.updatePageTools)
        updatePageTools(notebook->GetSelection());
    if (decision.recordDisabled)
    {
        std::set<int> disabled;
        for (std::size_t m = 0; m < menuBar->GetMenuCount(); ++m)
            for (wxMenuItem* item : menuBar->GetMenu(m)->GetMenuItems())
                if (!item->IsSeparator() && !item->IsEnabled())
                    disabled.insert(item->GetId());
        interfaceLock->recordDisabled(disabled);
        disabledMenuItems = disabled;
    }
    const bool enable = decision.enable;
    for (std::size_t m = 0; m < menuBar->GetMenuCount(); ++m)
        for (wxMenuItem* item : menuBar->GetMenu(m)->GetMenuItems())
        {
            if (item->IsSeparator())
                continue;
            if (enable && !interfaceLock->restores(item->GetId()))
                continue;
            item->Enable(enable);
        }
    menuBar->Enable(enable);
    toolBar->Enable(enable);
    notebook->Enable(enable);
    canvas->Enable(enable);
    if (labelToolFrame)
        labelToolFrame->Enable(enable);
    if (viewsFrame)
        viewsFrame->Enable(enable);
    if (reportFrame)
        reportFrame->Enable(enable);
    if (!enable)
    {
        m_timeText->Enable(false);
        m_timeSlider->Enable(false);
    }
}

// ---- events ------------------------------------------------------------------------------------

void MainFrame::onSimulatorEvent(SimulatorEvent& event)
{
    switch (event.kind)
    {
    case 1:
        toolBar->ToggleTool(ID_ZOOM_RECTANGLE, false);
        canvas->SetCursor(normalCursor);
        break;
    case 2:
        canvas->SetCursor(normalCursor);
        break;
    case SimulatorEvent::StatusText:
        if (m_statusBar && event.value >= 0 && event.value < m_statusBar->GetFieldsCount())
            m_statusBar->SetStatusText(event.message, event.value);
        break;
    case SimulatorEvent::TaskStarted:
        // taskSucceeded reports only outcomes of tasks started since.
        finishedTasks.erase(event.value);
        break;
    case SimulatorEvent::TaskFinished:
        onTaskFinished(event);
        break;
    case SimulatorEvent::RunScript:
        runStartScript(event.message);
        break;
    case SimulatorEvent::Warning:
        if (verbose)
        {
            MessageDlg dialog(this, event.message, _("Warning"), settings,
                              std::string(event.text2.utf8_str()), wxOK);
            if (!dialog.isSuppressed())
                dialog.ShowModal();
        }
        break;
    case SimulatorEvent::Progress:
        m_progressGauge->SetValue(std::max(0, std::min(100, event.value)));
        // Why a run has no thermal lag, or the state of results that are not current (a
        // failure's reason, the out-of-date note), stays in the row instead of a task's
        // closing "Done".
        if (event.closing)
        {
            if (!failureNote.empty())
            {
                showProgress(failureNote);
                failureNote.clear();
                break;
            }
            if (project && (!project->getResultsState().failure().empty() ||
                            staleResultsNoteText()))
            {
                showResultsState();
                break;
            }
        }
        showProgress(event.message);
        break;
    default:
        break;
    }
}

void MainFrame::onTaskFinished(SimulatorEvent& event)
{
    // The GUI thread catches up with what the task changed before anything reads it.
    if (sceneUpdates)
        sceneUpdates->run();
    finishedTasks[event.value] = event.success;
    switch (event.value)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 8:
        onProjectTaskFinished(event);
        break;
    case 4:
    case 5:
    case 6:
    {
        const PageStep* step = pageStepForTask(event.value);
        onStageFinished(event, step->pageOnFailure, step->viewModeOnSuccess);
        break;
    }
    case 7:
        onSimulationFinished(event);
        break;
    default:
        break;
    }
    // A failed stage or code 3 may have started the next task already: the interface comes
    // back only when none runs.
    const bool running = anotherTaskRunning(event.value);
    if (!running)
    {
        canvas->setTaskRunning(false);
        enableInterface(1);
    }
    updatePageTools(notebook->GetSelection());
    if (taskManager)
        taskManager->startPending();
}

bool MainFrame::anotherTaskRunning(int finishedTaskId)
{
    if (!taskManager)
        return false;
    for (const auto& thread : taskManager->getThreads())
    {
        // The finished task posts its event just before it ends: let it end.
        if (thread->getTaskId() == finishedTaskId)
            thread->waitForEnd(std::chrono::milliseconds(5000));
        if (thread->wasStarted() && !thread->hasEnded())
            return true;
    }
    return false;
}

SimulationErrorRecord MainFrame::readErrorRecord()
{
    if (errorRecordSource)
        return errorRecordSource();
    SimulationErrorRecord record;
    const auto context = project ? project->getSimulationContext() : nullptr;
    const auto simulator = context ? context->getSimulator() : nullptr;
    if (simulator)
    {
        record.code = simulator->errorCode();
        record.text = simulator->errorText();
        record.areas = simulator->zeroConductivityAreas();
        record.group = simulator->lastRunSection().group;
        record.fill = simulator->lastRunSection().fill;
        record.variant = simulator->lastRunSection().variant;
        record.warningText = simulator->warningText();
    }
    // The simulator's own reason comes first: a script raises when the simulator refused.
    if (context && record.code == 0)
    {
        const SimulationContext::ScriptFailure failure = context->getScriptFailure();
        record.scriptMessage = failure.message;
        record.details = failure.details;
    }
    return record;
}

void MainFrame::onSimulationFinished(SimulatorEvent& event)
{
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    const auto simulator = graph ? graph->getSimulatorValidator() : nullptr;
    if (simulator)
    {
        ParameterVector descriptors = simulator->getDescriptors();
        ky::DescriptorList list(descriptors);
        ky::setDescriptorsReadOnly(list);
        simulator->setDescriptors(descriptors);
    }
    // Results a run made are today's, of the settings as they are.
    if (project && event.value == TaskSimulation && event.success)
    {
        project->forgetEarlierScripts();
        project->getResultsState().markCurrent();
    }
    const int previousMode = canvas->getViewMode();
    bool backToBoundary = false;
    freezeDisplay(false);
    // Marks of an earlier failed run belong to that run's section, not to what is shown now.
    canvas->clearMarks();

    const auto results = currentResultManager();
    m_currentSimulationChoice->Clear();
    const int count = results ? results->getSimulationCount() : 0;
    for (int i = 0; i < count; ++i)
    {
        std::wstring name;
        results->getSimulationName(i, name);
        m_currentSimulationChoice->Append(name);
    }

    if (event.success)
    {
        m_visualizationChoice->Enable(true);
        m_currentSimulationChoice->Enable(true);
        if (results)
        {
            if (previousMode < 4)
            {
                canvas->setViewMode(4, true);
                results->setCurrentSimulation(0, -1);
            }
            else if (results->getCurrentSimulation() < 0)
                results->setCurrentSimulation(0, -1);
            const int current = results->getCurrentSimulation();
            if (current >= 0 && results->getStepCount(current) > 0)
                results->setCurrentSimulation(current, 0);
            m_currentSimulationChoice->SetSelection(current < count ? current : wxNOT_FOUND);
        }
        else if (previousMode < 4)
            canvas->setViewMode(4, true);
        const int shownSimulation = m_currentSimulationChoice->GetSelection();
        selectSimulation(shownSimulation);
        // A results pop-up left open follows the simulation now shown.
        if (shownSimulation != wxNOT_FOUND)
            m_resultsParamsPanel->forwardToPopup(shownSimulation);
        if (previousMode < 4)
            m_visualizationChoice->SetSelection(0);
        if (project)
            project->storeResultSummary();
        // A run without the thermal lag it was asked for says why in the progress row, in
        // place of the task's closing "Done".
        if (simulator && event.value == TaskSimulation)
        {
            failureNote = lagNote(simulator->getParameterMap());
            if (!failureNote.empty())
                showProgress(failureNote);
        }
        // Runs that completed with a warning (an unconverged solve) say so, each named; without
        // a box (a batch script simulates) where scripts print.
        const SimulationErrorRecord record = readErrorRecord();
        if (!record.warningText.empty() && event.value == TaskSimulation)
        {
            showMessage(wxGetTranslation(record.warningText), _("Warning"), nullptr);
            if (!verbose && pythonConsole)
                pythonConsole->appendOutput(wxGetTranslation(record.warningText) + "\n", true);
        }
        if (playViewsOnResults && viewsFrame)
        {
            if (!viewsFrame->IsShown())
            {
                viewsFrame->SetPosition(GetPosition() + GetSize() - viewsFrame->GetSize());
                viewsFrame->Show();
            }
            viewsFrame->startPlay();
        }
    }
    else
    {
        // Results left from an earlier run stay readable (and saved), marked out of date: the
        // simulator node stays stale, and the note says so.
        if (results)
        {
            const int left = results->getSimulationCount();
            results->setCurrentSimulation(left > 0 ? 0 : left - 1, -1);
        }
        const SimulationErrorRecord record = readErrorRecord();
        SimulationError error = simulationErrorMessage(record.code, record.text);
        if (record.code == 0 && !record.scriptMessage.empty())
            error.message = record.scriptMessage;
        // Kept with the results' state, which the progress row shows (set before the box: its
        // modal loop lets the task's last progress event through).
        std::wstring reason = error.message;
        std::replace(reason.begin(), reason.end(), L'\n', L' ');
        if (project)
            project->getResultsState().markFailed(reason, record.code);
        showResultsState();
        showMessage(error.message, _("Error"), nullptr, record.details);
        // Without a box (a batch script simulates) the reason goes where scripts print.
        if (!verbose && pythonConsole)
            pythonConsole->appendOutput(error.message + "\n" + record.details, true);
        switch (error.action)
        {
        case SimulationErrorAction::ShowAreas:
            showFailureAreas(record);
            if (project)
                failureAreasRevision = project->getResultsState().revision();
            break;
        case SimulationErrorAction::Stopped:
            m_currentSimulationChoice->Enable(false);
            m_visualizationChoice->Enable(false);
            selectVisualizationOfMode(4);
            canvas->setViewMode(4, true);
            break;
        case SimulationErrorAction::BackToBoundary:
            backToBoundary = true;
            break;
        case SimulationErrorAction::MessageOnly:
            break;
        }
    }

    refreshPageControls();
    rebuildReportTags();
    thawDisplay(false);
    refreshCanvas();
    playViewsOnResults = false;
    simulationRequested = false;
    // Code 3: the "Boundary" page runs its step again. Its task disables the interface, which
    // GTK cannot do to text views inside frozen windows: after the thaw.
    if (backToBoundary)
    {
        enableInterface(1);
        notebook->ChangeSelection(PageBoundary);
        postPageChanged(PageBoundary);
    }
}

void MainFrame::runStartScript(const wxString& path)
{
    if (!pythonConsole)
        return;
    const bool ran = pythonConsole->runScriptFile(path);
    // The script closed the program itself (MainFrame.close): its code stands.
    if (wxTheApp && wxTheApp->IsScheduledForDestruction(this))
        return;
    if (!ran)
    {
        pythonConsole->appendOutput(wxString::Format(_("Cannot run the script %s"), path) + "\n",
                                    true);
        closeApplication(1);
        return;
    }
    // An unattended job must not wait forever behind a window nobody watches: a script that
    // raised (its traceback is on standard error) ends the program with 1, one that called
    // sys.exit with its code.
    const PythonContext::RunFailure& failure = pythonConsole->lastScriptFailure();
    if (failure.failed)
        closeApplication(failure.exited ? failure.exitCode : 1);
}

void MainFrame::showFailureAreas(const SimulationErrorRecord& record)
{
    m_visualizationChoice->Enable(false);
    selectVisualizationOfMode(9);
    canvas->setViewMode(9, true);
    highlightAreas(record);
    // Now that they are red, the row may say so.
    showResultsState();
}

void MainFrame::highlightAreas(const SimulationErrorRecord& record)
{
    // The ids index the areas of the section the failing run read, which may differ from the
    // one the kept results were made of: the canvas draws that section with its marks.
    canvas->clearMarks();
    const auto graph = project ? project->getValidatorGraph() : nullptr;
    if (!graph)
        return;
    const auto node =
        graph->getIncreasedResistanceBoundaryValidator(record.group, record.fill, record.variant);
    const auto section =
        node ? boost::dynamic_pointer_cast<ky::heat_conduction_2d::boundary_graph_t>(node->graph)
             : nullptr;
    if (section)
        canvas->setHighlightedAreas(*section, record.areas);
}

} // namespace Termivo
