// Project commands, loading, saving, importing, exporting, merging, settings and closing of the
// main window. The decisions live in ProjectCommandLogic; this file wires them to the windows.

#include "app/MainFrame.h"

#include "app/ImportLines.h"
#include "app/LabelToolFrame.h"
#include "app/MessageDlg.h"
#include "app/ProjectCommandLogic.h"
#include "app/ProjectCommandState.h"
#include "app/SettingsDialog.h"
#include "app/ShellDialogs.h"
#include "app/Transformation.h"
#include "app/ZavokSoftware1App.h"
#include "bridges/ZavokBoundaryBridge.h"
#include "core/Text.h"
#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "geometry/LinesGraph.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "labels/LabelValidator.h"
#include "merge/MergeValidator.h"
#include "project/LoadProjectValidator.h"
#include "project/ProjectData.h"
#include "project/ProjectFile.h"
#include "project/ProjectValueCheck.h"
#include "project/Settings.h"
#include "rendering/ImageLibraryOGL.h"
#include "reports/RichTextReportFrame.h"
#include "scripting/SimulatorEvent.h"
#include "scripting/TaskManager.h"
#include "scriptui/PythonConsoleFrame.h"
#include "views/GLCanvas.h"
#include "views/LabelGUIManager.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokParamsPanel.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace Termivo
{

namespace
{

// The English text is the lookup key as well as the fallback: wxGetTranslation returns it
// unchanged when the active catalogue has no entry. Rewording a literal passed here therefore also
// drops its translations until the catalogues follow.
wxString projectText(const char* english)
{
    return wxGetTranslation(wxString::FromUTF8(english));
}

/// This edition's project files, for the open and the save dialogs; the patterns stay as they
/// are, only the description is translated.
wxString ownProjectFilter()
{
    return projectText("Sporvex project files (*.svs;*.svp)") + "|*.svs;*.svp";
}

// The filter for opening adds a second file type that the save dialogs do not offer, since they
// use ownProjectFilter. wxFileDialog preselects the first description and pattern pair, so this
// program's own patterns have to stay in front.
wxString projectFileFilter()
{
    return ownProjectFilter() + "|" + projectText("Quadrelstation project files (*.qdr)") +
           "|*.qdr";
}


wxString quotedPath(const std::wstring& path)
{
    return wxString(" \"") + wxString(path) + "\". ";
}

// The version may be stored as wide or as narrow text, so both forms are tried, the wide one
// first. With neither present the result is an empty string, which goes on to projectTitle as it
// is.
std::wstring storedVersion(ProjectData& project)
{
    const parameter_map_t& report = project.getReportParams();
    std::wstring version;
    if (!ky::getWStringParameter("software_version", report, version))
    {
        std::string narrow;
        if (ky::getStringParameter("software_version", report, narrow))
            ky::toWide(narrow, version);
    }
    return version;
}

// The history is fetched from the application on first use and then kept in the state. The result
// is null when wxTheApp is not a ZavokSoftware1App, and in that case the next call tries again, so
// callers have to test the pointer.
wxFileHistory* recentFilesOf(MainFrame::ProjectCommandState& state)
{
    if (!state.fileHistory)
        if (auto* app = dynamic_cast<ZavokInteractiveWidgets::ZavokSoftware1App*>(wxTheApp))
            state.fileHistory = app->getFileHistory();
    return state.fileHistory.get();
}

// A copy in list order, index 0 first. scriptStarted keeps one and scriptEnded compares a fresh
// one with it, so the order matters as much as the names.
std::vector<wxString> recentFileList(const wxFileHistory& history)
{
    std::vector<wxString> files;
    for (std::size_t i = 0; i < history.GetCount(); ++i)
        files.push_back(history.GetHistoryFile(i));
    return files;
}

} // namespace

// ---- file choice and questions ----------------------------------------------------------------

bool MainFrame::chooseFile(const wxString& message, const std::wstring& folder,
                           const wxString& filter, long style, std::wstring& path)
{
    // An installed fileChooser takes the place of the dialog completely: it receives the same
    // arguments and its result is returned as it stands. In both cases path is an in-out value,
    // the suggested name going in and the chosen one coming out.
    if (fileChooser)
        return fileChooser(message, folder, filter, style, path);
    wxFileDialog dialog(this, message, folder, wxString(path), filter, style, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    dialog.SetDirectory(folder);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // Reached on OK alone, so a cancelled dialog leaves the caller's path as it was.
    path = dialog.GetPath().ToStdWstring();
    return true;
}

bool MainFrame::chooseProjectFile(wxCommandEvent& /*event*/, std::wstring& path,
                                  const std::wstring& folder)
{
    return chooseFile(projectText("Select a file"), folder, projectFileFilter(), wxFD_OPEN, path);
}

// Collects three candidates for the starting folder: the open project's path, the first entry of
// the recent files (empty without a history or entries) and the home folder. The choice among them
// is made by the free function of the same name.
std::wstring MainFrame::projectDialogFolder()
{
    std::wstring recent;
    if (wxFileHistory* history = recentFilesOf(projectCommandState()))
        if (history->GetCount() > 0)
            recent = history->GetHistoryFile(0).ToStdWstring();
    // The namespace has to be spelled out: inside the class the plain name finds this member,
    // which takes no arguments, and hides the free function.
    return Termivo::projectDialogFolder(projectFilePath, recent, wxGetHomeDir().ToStdWstring());
}

// Asks for a name, completes it and confirms an overwrite; nothing is written here. On a refused
// overwrite path already holds the new name although the result is false, so callers must use it
// after a true result alone.
bool MainFrame::chooseSavePath(std::wstring& path, const wxString& title)
{
    if (!chooseFile(title.empty() ? projectText("Save project as") : title, projectDialogFolder(),
                    ownProjectFilter(), wxFD_SAVE, path))
        return false;
    // The name is completed before the existence test, so the question concerns the file that will
    // really be written. The dialog is opened without an overwrite prompt of its own, which could
    // judge just the name as it was typed.
    path = withProjectExtension(path);
    // With verbose off there is nobody to ask, and an existing file is accepted as the target
    // without a question.
    if (verbose && wxFileName::FileExists(wxString(path)))
    {
        const int answer =
            wxMessageBox(projectText("The file already exists. Overwrite it?") + quotedPath(path),
                         projectText("Warning"), wxYES_NO | wxICON_QUESTION, this);
        if (answer != wxYES)
            return false;
    }
    return true;
}

// Returns true when the caller may drop the open project. No goes ahead without saving, Cancel
// stops the caller, and Yes goes ahead only if the save succeeds.
bool MainFrame::confirmDiscardProject()
{
    if (!project || !shouldAskToSave(project->isModified(), verbose))
        return true;
    const int answer =
        wxMessageBox(projectText("Save changes to the current project?"), projectText("Warning"),
                     wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxCANCEL)
        return false;
    // A save that fails, or whose file dialog is cancelled, counts as a refusal. The project then
    // stays open and the changes are not lost.
    if (answer == wxYES)
        return saveCurrentProject();
    return true;
}

// Writes straight to the current path when saveTargetFor allows it, otherwise asks for a name
// first. Only the second way goes through saveProjectAs and so touches the recent files.
bool MainFrame::saveCurrentProject()
{
    const SaveTarget target = saveTargetFor(projectFilePath);
    if (target.direct)
        return saveProject(projectFilePath, target.flags);
    std::wstring path = proposedSaveName(projectFilePath);
    if (!chooseSavePath(path))
        return false;
    return saveProjectAs(path);
}

// The recent files are updated after a successful write, so a failed save adds no entry.
bool MainFrame::saveProjectAs(const std::wstring& path)
{
    if (!saveProject(path, saveTargetFor(path).flags))
        return false;
    if (wxFileHistory* history = recentFilesOf(projectCommandState()))
        history->AddFileToHistory(wxString(path));
    return true;
}

// The state is created at the first request and shared from then on, so callers can use the
// reference without a null test.
MainFrame::ProjectCommandState& MainFrame::projectCommandState()
{
    if (!projectCommands)
        projectCommands = boost::make_shared<ProjectCommandState>();
    return *projectCommands;
}

// ---- File menu ---------------------------------------------------------------------------------

void MainFrame::OnNew(wxCommandEvent& event)
{
    // Skip lets other handlers of the same command see the event too; the File menu commands here
    // do the same.
    event.Skip();
    if (confirmDiscardProject())
        clearProject();
}

void MainFrame::OnOpen(wxCommandEvent& event)
{
    event.Skip();
    // The question about unsaved changes comes before the file dialog. After a Yes the project is
    // already saved, even if the user then cancels the choice of a file.
    if (!confirmDiscardProject())
        return;
    std::wstring path;
    if (chooseProjectFile(event, path, projectDialogFolder()))
        loadProject(path);
}

void MainFrame::OnRecentFile(wxCommandEvent& event)
{
    event.Skip();
    wxFileHistory* history = recentFilesOf(projectCommandState());
    // Menu ids count up from 5051 in list order: 5051 gives index 0, 5053 gives index 2. The sign
    // is tested before the cast to size_t, since a negative index would turn into a huge unsigned
    // number.
    const int index = event.GetId() - 5051;
    if (!history || index < 0 || static_cast<std::size_t>(index) >= history->GetCount())
        return;
    // The name is copied out of the history because the load may reorder the list, and the entry
    // is searched for by this name after a failure.
    const std::wstring path = history->GetHistoryFile(index).ToStdWstring();
    if (path.empty() || !confirmDiscardProject())
        return;
    if (!loadProject(path))
    {
        // The entry may have moved while the load added or removed others.
        for (std::size_t i = 0; i < history->GetCount(); ++i)
            if (history->GetHistoryFile(i).ToStdWstring() == path)
            {
                history->RemoveFileFromHistory(i);
                break;
            }
    }
}

void MainFrame::OnSave(wxCommandEvent& event)
{
    event.Skip();
    saveCurrentProject();
}

void MainFrame::OnSaveAs(wxCommandEvent& event)
{
    event.Skip();
    std::wstring path = proposedSaveName(projectFilePath);
    if (chooseSavePath(path))
        saveProjectAs(path);
}

void MainFrame::OnSaveCompact(wxCommandEvent& event)
{
    event.Skip();
    std::wstring path;
    // A cancelled chooser changes nothing, the page neither.
    const bool chosen = chooseSavePath(path);
    if (chosen && notebook)
        notebook->SetSelection(0);
    if (chosen)
    {
        // The compact copy is another file: the project keeps its own name, its title (with
        // the version note of the file it came from) and the version it was saved by.
        const std::wstring keptPath = projectFilePath;
        const wxString keptTitle = GetTitle();
        const parameter_map_t keptReport = project->getReportParams();
        const bool modified = project->isModified();
        // saveProject is called directly and not through saveProjectAs, so the compact copy does
        // not enter the recent files. On success it has taken over the new path and title and
        // cleared the modified mark, which is what the lines below put back.
        const bool saved = saveProject(path, ResetSimulationFlag | saveTargetFor(path).flags);
        if (saved)
        {
            projectFilePath = keptPath;
            SetTitle(keptTitle);
            project->getReportParams() = keptReport;
            if (reportFrame)
                reportFrame->setProjectName(fileNameOf(keptPath));
            // The compact copy is not a save of the project itself: changes that were unsaved
            // before must still count as unsaved, or closing would drop them without a question.
            if (modified)
                project->setModified();
        }
    }
}

void MainFrame::OnImport(wxCommandEvent& event)
{
    event.Skip();
    std::wstring path;
    if (!chooseProjectFile(event, path, projectDialogFolder()) || !taskManager)
        return;
    auto node = boost::make_shared<ImportLinesValidator>(path);
    // The node is kept because the finished event brings back a number and an outcome but not the
    // imported points. onProjectTaskFinished picks it up from here under the same number, 1.
    projectCommandState().importNode = node;
    taskManager->run(node, 1, projectText("Importing project").ToStdWstring(),
                     TaskManager::JoinFirst);
}

void MainFrame::OnExport(wxCommandEvent& event)
{
    event.Skip();
    std::wstring path;
    if (!chooseSavePath(path, projectText("Export")))
        return;
    // Running tasks are finished first, so that the lines are not copied while a task may still be
    // working on them.
    if (taskManager)
        taskManager->waitAll();
    std::string error;
    bool written = false;
    try
    {
        // The export is built as a separate project that takes the current settings and the lines
        // of the current group, placed in its group 0. Areas, labels and the other groups are not
        // copied, and the open project keeps its path, title and modified mark.
        Settings copied;
        copied.parameters = *settings;
        auto exported =
            boost::make_shared<ProjectData>(std::vector<ky::heat_conduction_2d::ClimaticData>(),
                                            copied, ky::math::vec2<double>(2.0, 2.0));
        exported->reset(true);
        auto* from = ky::geometry::graphOf<ky::geometry::lines_graph_t>(
            project->getValidatorGraph()->getConstructionLinesValidator(currentGroup).get());
        auto* to = ky::geometry::graphOf<ky::geometry::lines_graph_t>(
            exported->getValidatorGraph()->getConstructionLinesValidator(0).get());
        // Thrown to reach the catch below, so a missing graph ends in the same message as a failed
        // write.
        if (!from || !to)
            throw std::runtime_error("No construction lines");
        to->assign(*from);
        // The lines were replaced directly in the graph, so their validator has to be told that
        // what it derived from the earlier ones no longer holds.
        exported->getValidatorGraph()->getConstructionLinesValidator(0)->invalidate();
        exported->getReportParams()["software_version"] = programVersionText();
        written = exported->save(path, saveTargetFor(path).flags, &error);
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    if (!written && verbose)
        wxMessageBox(projectText("Cannot save file") + quotedPath(path) + wxString::FromUTF8(error),
                     projectText("Error"), wxOK | wxICON_ERROR, this);
}

void MainFrame::OnMerge(wxCommandEvent& event)
{
    event.Skip();
    std::wstring path;
    if (!chooseProjectFile(event, path, projectDialogFolder()))
        return;
    parameter_map_t transformation;
    {
        TransformationDlg dialog(this);
        if (dialog.ShowModal() != wxID_OK)
            return;
        transformation = dialog.getValues();
    }
    // A placement that cannot be made (a refused transformation) stops the merge while it is
    // prepared, before anything reaches the open project.
    wxString reason;
    try
    {
        // The literal 0 is an int and selects the overload that does the work; a bool here would
        // select the scripting one. Placement by hand is requested when the first page is shown. A
        // false result gets no message here, since readProjectFile reports an unreadable file
        // itself.
        mergeProject(path, transformation, 0, notebook && notebook->GetSelection() == 0);
        return;
    }
    catch (const std::exception& e)
    {
        reason = wxString::FromUTF8(e.what());
    }
    catch (...)
    {
    }
    if (verbose)
        wxMessageBox(projectText("Unable to merge. Operation aborted.") +
                         (reason.empty() ? wxString() : "\n" + reason),
                     projectText("Error"), wxOK | wxICON_ERROR, this);
}

void MainFrame::OnSettings(wxCommandEvent& event)
{
    event.Skip();
    // Taken before the dialog opens and moves the focus. The weak reference turns null if the
    // window is destroyed meanwhile, so the test at the end does not touch a control that is gone.
    const wxWeakRef<wxWindow> focused = wxWindow::FindFocus();
    SettingsDialog dialog(this, *settings, programFolder);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The copy has to be made before the merge, which edits the shared settings in place;
    // otherwise compareSettings would compare the new values with themselves and find no change.
    const parameter_map_t previous = *settings;
    mergeEditedSettings(*settings, dialog.getValues());
    const SettingsChange change = compareSettings(previous, *settings);
    if (change.language && verbose)
        wxMessageBox(projectText("The new selected language will be fully applied at next "
                                 "program run."),
                     projectText("Warning"), wxOK, this);
    if (change.fsaa && verbose)
        wxMessageBox(projectText("New settings will be applied at next program run."),
                     projectText("Warning"), wxOK, this);
    applySettings(previous);
    if (canvas)
    {
        // applySettings does not reach the canvas's rendering settings, so they are passed on
        // here, followed by a repaint.
        canvas->setRenderingSettings(settings);
        canvas->Refresh();
    }
    // Applying rebuilds controls, perhaps the one GTK still holds as the window's focus: keys
    // (accelerators too) would go to a control that is no longer there.
    if (focused && focused->IsShownOnScreen())
        focused->SetFocus();
    else if (canvas)
        canvas->SetFocus();
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    if (!event.CanVeto())
    {
        // Logout or a script's close: stop what runs, wait for it and go. Nobody can answer a
        // box any more: a library that cannot be written is told where scripts print.
        if (taskManager)
        {
            taskManager->stopAll();
            taskManager->waitAll();
        }
        // From here on tellUser prints instead of opening a box.
        verbose = false;
        writeLibraries();
        event.Skip();
        return;
    }
    // With verbose off the question is not asked and stop stays false, so a close that can be
    // vetoed is refused while a computation runs.
    if (taskManager && taskManager->isRunning())
    {
        const bool stop =
            verbose &&
            wxMessageBox(projectText("A computation is still running. Stop it and "
                                     "close the program?"),
                         projectText("Warning"), wxYES_NO | wxICON_QUESTION, this) == wxYES;
        if (!stop)
        {
            event.Veto();
            return;
        }
        taskManager->stopAll();
        taskManager->waitAll();
    }
    // Asked after the tasks have ended, so a save chosen here does not compete with them. Cancel,
    // or a save that fails, vetoes the close and the window stays; a computation stopped above is
    // not started again.
    if (!confirmDiscardProject())
    {
        event.Veto();
        return;
    }
    // Written while the user can still be told that a library could not be saved; the
    // windows' own writes when they go are then silent.
    writeLibraries();
    // Skipping passes the event to the default close handler of wxWidgets, which destroys the
    // window. The vetoed paths return before this point.
    event.Skip();
}

void MainFrame::writeLibraries()
{
    if (m_materialsPanel)
        m_materialsPanel->saveLibrary(true);
    if (m_boundaryPanel)
        m_boundaryPanel->saveUserBoundaries(true);
    if (labelToolFrame)
        labelToolFrame->saveLabelLibrary(true);
}

void MainFrame::OnExit(wxCommandEvent& event)
{
    event.Skip();
    // False leaves the close open to a veto, so Exit goes through the same questions in OnClose as
    // the window's own close button.
    Close(false);
}

// ---- loading -----------------------------------------------------------------------------------

bool MainFrame::loadProject(const std::wstring& path)
{
    // A "tvt"/"tvx" name holds no project: refuse it before anything is dropped.
    if (projectFileExtensionKind(path) != 0)
    {
        if (verbose)
            wxMessageBox(projectText("Cannot open file") + quotedPath(path) +
                             projectText("Unknown file format") + ". " + projectText("Operation aborted."),
                         projectText("Error"), wxOK | wxICON_ERROR, this);
        return false;
    }
    // The flag makes clearProject take the first page without a page-changed event. It is off
    // again before the file is read, and onProjectLoaded raises it anew for its own rebuild.
    rebuilding = true;
    clearProject();
    rebuilding = false;
    // Set after clearProject, which empties projectFilePath, and before onProjectLoaded, which
    // reads it for the title and the recent files. For the same reason path must not be a
    // reference to projectFilePath: it would be empty by now.
    projectFilePath = path;
    if (readProjectFile(path, project))
    {
        onProjectLoaded();
        return true;
    }
    // A failed read may have filled part of the project, so it is emptied once more. The project
    // that was open before is not brought back.
    clearProject();
    return false;
}

// Reads a file into target and reports a failure itself, so callers need no message of their own.
// loadProject passes the open project, while a merge passes a project of its own through the
// callback in mergeProject. Exceptions derived from std::exception end here and turn into a false
// result.
bool MainFrame::readProjectFile(const std::wstring& path, boost::shared_ptr<ProjectData> target)
{
    std::string reason;
    int kind = 0;
    try
    {
        detectProjectFileKind(path, kind);
        switch (projectKindAction(kind))
        {
        case ProjectKindAction::Read:
        {
            // The loader is run directly and not through the task manager, so the call returns
            // when the file has been read or refused.
            LoadProjectValidator node(path, target);
            if (node.validate())
                return true;
            reason = node.getError();
            break;
        }
        case ProjectKindAction::Refuse:
            break;
        case ProjectKindAction::Unknown:
            throw std::runtime_error("Unknown file format");
        }
    }
    catch (const std::exception& e)
    {
        reason = e.what();
    }
    // A refused kind arrives here with an empty reason, and an exception or a failed read with its
    // own text. The kind is passed along so that the final wording can depend on it as well.
    reason = loadFailureReason(kind, reason);
    if (verbose)
    {
        wxString text = projectText("Cannot open file") + quotedPath(path);
        if (!reason.empty())
            text += wxString(projectFailureText(reason)) + ". ";
        wxMessageBox(text + projectText("Operation aborted."), projectText("Error"),
                     wxOK | wxICON_ERROR, this);
    }
    return false;
}

// Brings the windows in line with a project that has just been read. The order matters: controls
// first, then the questions about scripts and settings, and the start-up simulation last, because
// it depends on both answers.
void MainFrame::onProjectLoaded()
{
    rebuilding = true;
    rebuildForProject(true);
    if (wxFileHistory* history = recentFilesOf(projectCommandState()))
        history->AddFileToHistory(wxString(projectFilePath));
    // The view is fitted while the rebuild is still marked as running; the page controls are
    // refreshed after the flag is down.
    if (canvas)
        canvas->zoomToExtent(false, 1.0);
    rebuilding = false;
    refreshPageControls();

    SetTitle(projectTitle(baseTitle, projectFilePath, storedVersion(*project)));
    if (reportFrame)
        reportFrame->setProjectName(
            wxFileName(wxString(projectFilePath)).GetFullName().ToStdWstring());

    reloadScriptEditor();
    rebuildReportTags();
    attachLabelSettings();

    // Values an earlier release let through were held to today's ranges while reading: said
    // once, all of them.
    const std::wstring held = heldValuesMessage(project->getHeldValues());
    if (!held.empty())
        tellUser(held, projectText("Warning"), wxICON_WARNING);

    // Scripts that came with the file run only when the user (or the loading script) agrees;
    // asked before anything can start a simulation.
    if (allowLoadedScripts && !project->areScriptsAllowed())
        project->allowScripts();
    askToAllowScripts();

    // The project's own settings, before a start-up simulation uses them.
    bool takeSettings = true;
    // Without a "gui" map the value stays true, so the project's settings are considered.
    if (const parameter_map_t* gui = ky::findParameterMap("gui", *settings))
        ky::getBoolParameter("save_load_settings_projects", *gui, takeSettings);
    if (takeSettings)
    {
        // The dialog object is built even when it will not be shown, since it is the one that
        // knows whether the question has been suppressed. A suppressed question, or verbose being
        // off, counts as a Yes.
        MessageDlg question(this, projectText("Do you want to load setting from project?"),
                            projectText("Warning"), settings, "settings_from_project",
                            wxYES | wxNO);
        const bool ask = verbose && !question.isSuppressed();
        if (!ask || question.ShowModal() == wxID_YES)
        {
            // Called before the settings are replaced, so the values in force until now are still
            // there to be noted; scriptEnded later asks the same object whether to put settings
            // back.
            if (!ask)
                projectCommandState().scriptSettings.takingProjectSettings(*settings);
            // The merge has to come before applySettings, which writes the current settings into
            // the project and would overwrite the very values read from it here.
            const parameter_map_t previous = *settings;
            *settings =
                mergeProjectSettings(previous, project->getApplicationSettings().parameters);
            applySettings(previous);
        }
    }

    // Said at once, whichever page the user goes to; a note of the project shown before
    // goes with it.
    forgetStaleNote();

    bool playStartup = false;
    ky::getBoolParameter("play_startup", project->getViewsParams(), playStartup);
    if (playStartup && notebook)
    {
        // ChangeSelection sends no page-changed event, so the flag is set first, the page taken,
        // and the handler then called by hand with an event built for page 4. The work is thus
        // done within this call.
        playViewsOnResults = true;
        notebook->ChangeSelection(4);
        wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, notebook->GetId(), 4, -1);
        changed.SetEventObject(notebook);
        OnNotebookPageChanged(changed);
    }
}

// Returns whether the project's scripts may run after the question. With verbose off nothing is
// asked and the permission stays as it was, so an unattended load gains none here.
bool MainFrame::askToAllowScripts()
{
    if (project->areScriptsAllowed())
        return true;
    if (verbose &&
        wxMessageBox(projectText("This project contains its own scripts. Allow them to run?"),
                     projectText("Warning"), wxYES_NO | wxICON_QUESTION, this) == wxYES)
        project->allowScripts();
    return project->areScriptsAllowed();
}

// Empties the project in place: the same ProjectData object stays in use, so pointers held
// elsewhere remain valid. It serves New, the start of a load and the clean-up after a failed one,
// and asks nothing; a caller that must protect unsaved work calls confirmDiscardProject first.
void MainFrame::clearProject()
{
    project->reset(true);
    if (reportFrame)
        reportFrame->newReport();
    if (taskManager)
        taskManager->clear();
    // Paired with thawDisplay at the end, so the many changes between them are not drawn one by
    // one. An early return added in between would have to thaw as well.
    freezeDisplay(false);
    rebuildForProject(true);
    resetInteraction();
    projectFilePath.clear();
    // The report's print job and "Print to File" are named after the project.
    if (reportFrame)
        reportFrame->setProjectName(L"");
    if (canvas)
        canvas->resetForNewProject();
    // Back to the first page through the page-changed handling; while the frame is being built
    // or a load clears first, the page is only taken (the rebuild refreshes it once).
    if (notebook && rebuilding)
        notebook->ChangeSelection(0);
    else if (notebook)
        notebook->SetSelection(0);
    if (m_currentSimulationChoice)
        m_currentSimulationChoice->SetSelection(wxNOT_FOUND);
    // An empty choice has no item 0 to select, hence the count test.
    if (m_visualizationChoice && m_visualizationChoice->GetCount() > 0)
        m_visualizationChoice->SetSelection(0);
    // Another project's page starts at its top: the earlier one's scroll position would hide
    // the simulation's choices and its button.
    if (m_simulationPage)
        m_simulationPage->Scroll(0, 0);
    refreshPageControls();
    // The Simulation page is refreshed only when shown: the old project's results go now,
    // and their note with them.
    clearResultControls();
    forgetStaleNote();
    for (wxBitmapButton* button : flowHintButtons)
        highlightButton(false, button);
    for (wxBitmapButton* button : cavityDirectionButtons)
        highlightButton(false, button);
    SetTitle(baseTitle);
    reloadScriptEditor();
    rebuildReportTags();
    thawDisplay(false);
}

// ---- saving ------------------------------------------------------------------------------------

bool MainFrame::saveProject(const std::wstring& path, int flags)
{
    if (taskManager)
    {
        // The lines of a merge held for placing are in the drawing already: the merge is
        // carried out, and its end handled, before the file is written, so that the file
        // never holds those lines without the areas, boundaries and labels they bring.
        if (taskManager->startHeld())
            waitForTasks();
        // Tasks still waiting are started and then waited for, so their results are in the project
        // before it is written.
        taskManager->startPending();
        taskManager->waitAll();
    }
    // Set before the write because the version is stored with the report parameters. It changes
    // the open project too, which is why OnSaveCompact keeps a copy of them.
    project->getReportParams()["software_version"] = programVersionText();
    // The reader takes a name ending in 'p' as the text form: write it so.
    if (!path.empty() && (path.back() == L'p' || path.back() == L'P'))
        flags |= TextFormFlag;
    std::string error;
    // On failure the path, title and modified mark stay as they were, so the project still counts
    // as unsaved and closing asks again.
    if (!project->save(path, flags, &error))
    {
        if (verbose)
            wxMessageBox(projectText("Cannot save file") + quotedPath(path) +
                             wxString(projectFailureText(error)),
                         projectText("Error"), wxOK | wxICON_ERROR, this);
        return false;
    }
    project->clearModified();
    projectFilePath = path;
    // The empty version leaves out the note about the release that wrote the file, as it has just
    // been written by this one.
    SetTitle(projectTitle(baseTitle, path, L""));
    if (reportFrame)
        reportFrame->setProjectName(fileNameOf(path));
    return true;
}

// ---- merging -----------------------------------------------------------------------------------

bool MainFrame::mergeProject(const std::wstring& path, const parameter_map_t& transformation,
                             int option, bool placement)
{
    if (!taskManager)
        return false;
    // Positions of the selected nodes are copied by value, so the merge does not depend on the
    // selection or the nodes staying alive.
    std::vector<ky::math::vec2<double>> referencePoints;
    if (canvas)
        if (auto* selection = canvas->getLinesSelection())
            for (const auto* node : selection->nodes)
                referencePoints.push_back(node->position);

    MergeServices services;
    services.applyTransformation = [](const boost::shared_ptr<ProjectData>& target, int group,
                                      const parameter_map_t& values,
                                      const std::vector<ky::math::vec2<double>>& points)
    {
        // A refused transformation is turned into an exception because the callback returns
        // nothing. It leaves the preparation and reaches the catch in OnMerge, which shows the
        // text; an empty refusal gets a general one.
        std::wstring refusal;
        if (!applyTransformation(target, group, values, points, &refusal))
        {
            std::string narrow;
            ky::toNarrow(refusal, narrow);
            throw std::runtime_error(narrow.empty() ? "The transformation failed" : narrow);
        }
    };
    services.adoptLabel = [](const boost::shared_ptr<ky::AlgorithmValidator>& node,
                             const boost::shared_ptr<ky::DictionaryAlgorithmValidator>& dictionary,
                             const boost::shared_ptr<ReportTagFactory>& factory)
    {
        // The report tag factory is for labels alone, but a node of another type still gets a
        // unique name from the dictionary below.
        if (auto label = boost::dynamic_pointer_cast<LabelValidator>(node))
            label->setReportTagFactory(factory);
        std::wstring name;
        LabelGUIManager::makeUniqueLabelName(name, *dictionary);
        return name;
    };

    auto self = this;
    auto node = boost::make_shared<MergeValidator>(
        path, transformation, currentGroup, currentElementsGroup, currentFill, currentVariant,
        option != 0, referencePoints,
        [self](const std::wstring& file, boost::shared_ptr<ProjectData> into)
        { return self->readProjectFile(file, into); },
        [self](const std::wstring& message, const std::string& key)
        { self->postMergeWarning(message, key); },
        project,
        reportFrame ? reportFrame->getReportTagFactory() : boost::shared_ptr<ReportTagFactory>(),
        currentLinesManager(), currentAreasManager(), services);
    // Nothing has been handed to the task manager yet, so leaving here needs no task to be
    // withdrawn.
    if (!node->isPrepared())
        return false;
    // The merged lines may already be in the drawing at this point, so it is repainted before the
    // task runs. A merge held for placing can stay in that state until the user acts.
    refreshCanvas();
    taskManager->run(node, 8, projectText("Merging project").ToStdWstring(),
                     placement ? TaskManager::JoinFirst | TaskManager::Hold
                               : TaskManager::JoinFirst);
    // Undoing the inserted lines withdraws a held merge, redoing them grants it again.
    if (auto lines = currentLinesManager())
    {
        // Listeners of an earlier merge go first; otherwise an undo would also be reported on
        // behalf of that merge.
        lines->clearPlacementListeners();
        // The listener lives in the lines manager, so it holds the task manager weakly. It does
        // not prolong its life, and does nothing once it is gone.
        const boost::weak_ptr<TaskManager> tasks = taskManager;
        lines->connectPlacementListener(node,
                                        [tasks](int operation)
                                        {
                                            if (auto manager = tasks.lock())
                                                manager->onOperation(operation);
                                        });
    }
    return true;
}

// wxPostEvent queues the warning and returns at once. It is handled when the event loop gets to
// it, so the merge is not held up by a message.
void MainFrame::postMergeWarning(const std::wstring& message, const std::string& key)
{
    SimulatorEvent warning(SimulatorEvent::Warning);
    warning.message = wxString(message);
    warning.text2 = wxString::FromUTF8(key);
    wxPostEvent(this, warning);
}

// ---- finished project tasks --------------------------------------------------------------------

void MainFrame::onProjectTaskFinished(SimulatorEvent& event)
{
    // The value is the number the task was started with: 1 from OnImport and 8 from mergeProject.
    // A new kind of task needs its own case, or it would be treated as a load and clear the
    // project on failure.
    switch (event.value)
    {
    case 1:
    {
        auto node = projectCommandState().importNode;
        // Released at once, so the imported data lives no longer than this case and cannot be
        // taken up by a later import.
        projectCommandState().importNode.reset();
        auto lines = currentLinesManager();
        // The conditions are tested from left to right, so addArch is called only after a
        // successful task with both the node and the lines manager present.
        bool imported = event.success && node && lines &&
                        lines->addArch(node->getPoints(), node->getPairs(), true);
        // The lines are marked as changed after a failure too, because addArch may have added some
        // of them before it gave up.
        if (auto linesNode =
                project->getValidatorGraph()->getConstructionLinesValidator(currentGroup))
            linesNode->invalidate();
        if (lines)
            lines->invalidateRenderingData();
        if (imported)
        {
            project->setModified();
            resetInteraction();
            if (canvas)
            {
                canvas->setViewMode(0, true);
                canvas->zoomToExtent(false, 1.0);
                canvas->SetFocus();
            }
            refreshPageControls();
        }
        else
        {
            if (verbose)
                wxMessageBox(projectText("Unable to import all the elements. Please check that the "
                                         "imported project has been centered on the origin and "
                                         "that the proper scale factor has been used."),
                             projectText("Error"), wxOK | wxICON_ERROR, this);
            refreshCanvas();
        }
        break;
    }
    case 8:
        if (event.success)
        {
            // The merge has changed the project's data directly, so the managers drop the
            // rendering data built from the earlier state before the canvas is repainted.
            if (auto lines = currentLinesManager())
                lines->invalidateRenderingData();
            if (auto areas = currentAreasManager())
                areas->invalidateRenderingData();
            if (auto boundary = currentBoundaryManager())
                boundary->invalidateRenderingData();
            if (boundaryBridge)
                boundaryBridge->refreshLists();
            project->setModified();
            refreshCanvas();
        }
        else if (verbose)
            wxMessageBox(projectText("Unable to merge. Operation aborted."), projectText("Error"),
                         wxOK | wxICON_ERROR, this);
        break;
    default:
        // Loads run on the GUI thread; a load task that reports back is handled alike.
        if (event.success)
            onProjectLoaded();
        else
        {
            if (verbose)
                wxMessageBox(projectText("Cannot open file; operation aborted."),
                             projectText("Error"), wxOK | wxICON_ERROR, this);
            clearProject();
        }
        break;
    }
}

// ---- settings ----------------------------------------------------------------------------------

void MainFrame::applySettings(const parameter_map_t& /*previousSettings*/)
{
    // Pushes the shared settings out to the units, panels, labels and libraries. It is called
    // after the settings dialog, a project load and the end of a script, and it reads *settings,
    // so new values must be stored there first.
    freezeDisplay(false);
    std::string units;
    if (const parameter_map_t* localization = ky::findParameterMap("localization", *settings))
        ky::getStringParameter("units", *localization, units);
    bool oneClick = false;
    if (const parameter_map_t* gui = ky::findParameterMap("gui", *settings))
        ky::getBoolParameter("material_one_click_send", *gui, oneClick);
    if (unitsManager)
    {
        // Widened one character at a time, which holds for plain ASCII names of unit systems.
        std::wstring wide(units.begin(), units.end());
        unitsManager->setUnitSystem(wide);
    }
    // The manager is handed out after its unit system has been set, so a panel that reads it at
    // once already sees the new units.
    if (m_elementsParamsPanel)
        m_elementsParamsPanel->setUnitsManager(unitsManager);
    if (m_materialsPanel)
        m_materialsPanel->setUnitsManager(unitsManager);
    if (boundaryBridge)
        boundaryBridge->setUnitsManager(unitsManager);
    for (ZavokInteractiveWidgets::ZavokParamsPanel* panel :
         {m_areasParamsPanel, m_cavityColorsParamsPanel, m_resultsParamsPanel,
          m_renderingParamsPanel, m_renderingExtraParamsPanel})
        if (panel)
            panel->setUnitsManager(unitsManager);
    if (labelToolFrame)
        labelToolFrame->setUnitsManager(unitsManager);

    // The project receives its own record of the settings in force; onProjectLoaded reads that
    // record when a file is opened.
    Settings current;
    current.parameters = *settings;
    project->setApplicationSettings(current);
    invalidateAllLabels();
    // The help takes the language's books when next shown (initHelp).

    const LibraryFolders folders = libraryFolders(*settings, programFolder, userDataFolder);
    if (auto* materials = m_materialsPanel)
    {
        // The folders are set before the library is opened, and the boundary and label libraries
        // below follow the same order, so that they open from the current folders.
        materials->setDataFolders(folders.defaultFolder, folders.userFolder, folders.fontsFolder);
        std::vector<ZavokInteractiveWidgets::ImageLibraryEntry> libraries;
        const auto entry = [](const char* label, boost::shared_ptr<ky::image::ImageLibrary> images)
        {
            ZavokInteractiveWidgets::ImageLibraryEntry made;
            made.name = projectText(label).ToStdWstring();
            made.library = images;
            return made;
        };
        libraries.push_back(entry("Project images", project->getImageLibrary()));
        // A missing image set still gets an entry, with an empty library pointer, so the three
        // entries keep their positions in the list.
        libraries.push_back(entry("Default material library images",
                                  defaultMaterialImages
                                      ? defaultMaterialImages->getLibrary()
                                      : boost::shared_ptr<ky::image::ImageLibrary>()));
        libraries.push_back(entry("User material library images",
                                  userMaterialImages
                                      ? userMaterialImages->getLibrary()
                                      : boost::shared_ptr<ky::image::ImageLibrary>()));
        materials->openLibrary(libraries, 2);
        materials->setLibraryOption(oneClick ? 1 : 0);
    }
    if (auto* boundaries = m_boundaryPanel)
    {
        boundaries->setDataFolders(folders.defaultFolder, folders.userFolder, folders.fontsFolder);
        boundaries->openLibrary();
    }
    if (labelToolFrame)
    {
        labelToolFrame->setDataFolders(folders.defaultFolder, folders.userFolder);
        labelToolFrame->createLabelLibrary();
    }
    thawDisplay(false);
}

void MainFrame::tellLibraryFailure(const wxString& text)
{
    tellUser(text, projectText("Error"), wxICON_ERROR);
}

// Passes a message on even when nobody can answer a box: with verbose on a message box, otherwise
// the script console, and without a console the standard error stream as UTF-8.
void MainFrame::tellUser(const wxString& text, const wxString& caption, long icon)
{
    if (verbose)
    {
        wxMessageBox(text, caption, wxOK | icon, this);
        return;
    }
    if (pythonConsole)
        pythonConsole->appendOutput(text + "\n", true);
    else
        std::fprintf(stderr, "%s\n", static_cast<const char*>(text.utf8_str()));
}

// ---- the scripting interface -------------------------------------------------------------------

void MainFrame::scriptStarted()
{
    // Notes the settings side and the recent files before the script does anything. scriptEnded is
    // the counterpart and works from this one snapshot.
    ProjectCommandState& state = projectCommandState();
    state.scriptSettings.scriptStarted();
    // What a script opens or saves is not the user's choice: the list comes back as it was.
    const wxFileHistory* history = recentFilesOf(state);
    state.scriptRecentFiles = history ? recentFileList(*history) : std::vector<wxString>();
}

void MainFrame::scriptEnded()
{
    ProjectCommandState& state = projectCommandState();
    wxFileHistory* history = recentFilesOf(state);
    // The list is rebuilt only when it differs from the snapshot, so a script that opened and
    // saved nothing leaves it untouched.
    if (history && recentFileList(*history) != state.scriptRecentFiles)
    {
        while (history->GetCount() > 0)
            history->RemoveFileFromHistory(0);
        // AddFileToHistory puts a name at the front, so the snapshot is added from its end. For a
        // saved list A, B, C the calls are C, B, A, and the list reads A, B, C again.
        for (auto file = state.scriptRecentFiles.rbegin(); file != state.scriptRecentFiles.rend();
             ++file)
            history->AddFileToHistory(*file);
    }
    state.scriptRecentFiles.clear();
    // Copied first, because scriptEnded may put the user's values back into *settings in place.
    // When it returns false there is nothing to apply and the windows are left alone.
    const parameter_map_t previous = *settings;
    if (!state.scriptSettings.scriptEnded(*settings))
        return;
    applySettings(previous);
    // The user's colours at once, as after the settings dialog.
    if (canvas)
    {
        canvas->setRenderingSettings(settings);
        canvas->Refresh();
    }
}

bool MainFrame::loadProject(const std::wstring& path, bool allowScripts)
{
    // A script's load never waits for a question: the script gets the outcome, the project's
    // settings are taken as a script's are.
    allowLoadedScripts = allowScripts;
    // The earlier value is put back afterwards, so a script that had already switched messages off
    // does not find them on again after a load.
    const bool wasVerbose = verbose;
    verbose = false;
    const bool loaded = loadProject(path);
    verbose = wasVerbose;
    allowLoadedScripts = false;
    // The outcome goes here and not into the return value, which is true even after a failed load.
    // A caller that needs the result has to read the TaskLoad entry.
    finishedTasks[TaskLoad] = loaded;
    return true;
}

bool MainFrame::mergeProject(const std::wstring& path, const parameter_map_t& transformation,
                             bool adiabaticOutline, bool hold)
{
    // An entry left by an earlier merge is removed first, so it cannot be taken for the outcome of
    // this one.
    finishedTasks.erase(TaskMerge);
    // The conditional yields an int, which selects the overload that does the work. Passing the
    // bool straight on would select this same method again and recurse without end.
    return mergeProject(path, transformation, adiabaticOutline ? 1 : 0, hold);
}

void MainFrame::invalidateProject()
{
    auto graph = project->getValidatorGraph();
    // Goes through the construction lines of each group, not just the current one, and skips
    // groups without a validator.
    for (int group = 0; group < graph->getGroupCount(); ++group)
        if (auto node = graph->getConstructionLinesValidator(group))
            node->invalidate();
    // The results are marked as out of date, not removed, with the project change given as the
    // cause.
    project->markResultsOutOfDate(ResultsState::Cause::ProjectChanged);
}

} // namespace Termivo
