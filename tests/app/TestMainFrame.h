#pragma once
// The main window of the project-level window tests: built for a project, shown at 1200 x 800,
// and closed again once its tasks have ended.

#include "app/MainFrame.h"
#include "scripting/TaskManager.h"

#include <wx/app.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <string>

namespace termivo_test
{

inline Termivo::MainFrame* showTestFrame(boost::shared_ptr<Termivo::ProjectData> project,
                                         boost::shared_ptr<parameter_map_t> settings,
                                         boost::shared_ptr<ky::UnitsManager> units,
                                         const std::wstring& programFolder,
                                         const std::wstring& userFolder)
{
    auto* frame = new Termivo::MainFrame(nullptr, project, settings, units,
                                         Termivo::MainFrame::climatic_data_t(), programFolder,
                                         userFolder, L"");
    frame->SetSize(1200, 800);
    frame->Show();
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
    return frame;
}

/// The notebook changes to `page` as a click on its tab does; the page's step is let finish.
inline void enterPage(Termivo::MainFrame& frame, int page)
{
    frame.notebook->ChangeSelection(page);
    frame.postPageChanged(page);
    frame.waitForTasks();
    for (int i = 0; i < 3; ++i)
        wxTheApp->Yield(true);
}

/// The progress row's text as one line (a long one is broken to fit the side panel).
inline std::wstring progressRow(const Termivo::MainFrame& frame)
{
    wxString text = frame.m_progressText->GetLabel();
    text.Replace("\n", " ");
    return text.ToStdWstring();
}

/// Silenced, its tasks joined and their events served, then destroyed.
inline void closeTestFrame(Termivo::MainFrame*& frame)
{
    if (!frame)
        return;
    frame->verbose = false;
    if (frame->taskManager)
        frame->taskManager->waitAll();
    wxTheApp->ProcessPendingEvents();
    frame->Destroy();
    frame = nullptr;
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

} // namespace termivo_test
