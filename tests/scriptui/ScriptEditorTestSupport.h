#pragma once
// Shared pieces of the script editor tests: the editor with its layout members reachable,
// answers for message boxes, events sent the way the toolkit sends them, and a screenshot.

#include "scriptui/ScriptEditorMainFrame.h"
#include "scriptui/SourcePage.h"
#include "support/TestOutput.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/splitter.h>
#include <wx/srchctrl.h>
#include <wx/statusbr.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <memory>
#include <string>
#include <vector>

namespace scriptui_test
{

inline wxString dataFolder()
{
    return TERMIVO_TEST_DATA_DIR;
}

/// Makes the data folder (which holds "Icons/") the working directory, as the program folder
/// is in the program.
class InDataFolder
{
public:
    InDataFolder() : previous(wxGetCwd()) { wxSetWorkingDirectory(dataFolder()); }
    ~InDataFolder() { wxSetWorkingDirectory(previous); }
    InDataFolder(const InDataFolder&) = delete;
    InDataFolder& operator=(const InDataFolder&) = delete;

private:
    wxString previous;
};

/// The editor with its members and handlers open to the tests.
class EditorProbe : public ScriptEditor::ScriptEditorMainFrame
{
public:
    using ScriptEditorMainFrame::ScriptEditorMainFrame;
    using ScriptEditorMainFrame::findDialog;
    using ScriptEditorMainFrame::findReplaceData;
    using ScriptEditorMainFrame::findReplaceDialog;
    using ScriptEditorMainFrame::m_menuHelp;
    using ScriptEditorMainFrame::m_outputText;
    using ScriptEditorMainFrame::m_searchCtrl;
    using ScriptEditorMainFrame::m_sourcesNotebook;
    using ScriptEditorMainFrame::m_splitter;
    using ScriptEditorMainFrame::m_statusBar;
    using ScriptEditorMainFrame::m_toolBar;

    ScriptEditor::SourcePage* page(int index) const
    {
        return dynamic_cast<ScriptEditor::SourcePage*>(
            m_sourcesNotebook->GetPage(static_cast<size_t>(index)));
    }
    wxString textOf(int index) const
    {
        wxString text;
        page(index)->getText(text);
        return text;
    }
    wxString status() const { return m_statusBar->GetStatusText(); }
};

struct EditorDestroyer
{
    void operator()(wxFrame* frame) const
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
};
typedef std::unique_ptr<EditorProbe, EditorDestroyer> EditorPtr;

/// A fresh editor whose "Run Script" counts into `runs` (when given).
inline EditorPtr makeEditor(int* runs = nullptr)
{
    ScriptEditor::ScriptEditorMainFrame::run_callback_t callback;
    if (runs)
        callback = [runs](wxCommandEvent&) { ++*runs; };
    return EditorPtr(new EditorProbe(nullptr, callback, dataFolder()));
}

/// Answers every modal dialog with `answer` without showing it and records its message.
class DialogAnswer : public wxModalDialogHook
{
public:
    explicit DialogAnswer(int answer) : answer(answer) { Register(); }
    ~DialogAnswer() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        titles.push_back(dialog->GetTitle());
        return answer;
    }
    void Exit(wxDialog*) override {}
    std::vector<wxString> titles;

private:
    int answer;
};

inline void sendMenu(wxWindow* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

/// A scratch folder, removed with its files.
class ScratchFolder
{
public:
    explicit ScratchFolder(const std::string& tag)
    {
        path = wxFileName::GetTempDir() + "/termivo-scriptui-" + tag + "-" +
               wxString::Format("%lu", wxGetProcessId());
        wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }
    ~ScratchFolder() { wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    wxString file(const char* name) const { return path + "/" + name; }
    wxString path;
};

bool saveClientArea(wxWindow* window, const wxString& file);

/// Shows `window`, lets the toolkit draw it and writes its client area as a PNG.
inline bool saveScreenshot(wxWindow* window, const wxString& file)
{
    window->Move(0, 0);
    window->Show();
    window->Raise();
    window->Refresh();
    window->Update();
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    return saveClientArea(window, file);
}

/// Writes the client area of the shown `window` as a PNG.
inline bool saveClientArea(wxWindow* window, const wxString& file)
{
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(
        wxString::FromUTF8(termivo_test::testOutputPath(file.utf8_string())), wxBITMAP_TYPE_PNG);
}

} // namespace scriptui_test
