#pragma once
// Helpers of the library window tests: a scratch folder per test, a modal-dialog hook that
// answers message boxes from a script and records their texts, and a file chooser that
// hands in prepared paths.

#include "support/TestOutput.h"
#include "widgets/LibraryDialogs.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/modalhook.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace widgets_test
{

namespace fs = std::filesystem;

/// Where a screenshot goes: the test output folder of the build tree.
inline wxString screenshotPath(const char* name)
{
    return wxString::FromUTF8(termivo_test::testOutputPath(name));
}

/// A fresh folder named after the running test, removed afterwards.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(::testing::TempDir()) /
                 (std::string("termivo_lib_") + info->test_suite_name() + "_" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::wstring path(const std::string& name) const { return (folder / name).wstring(); }
    std::wstring wfolder() const { return folder.wstring(); }

    fs::path folder;
};

inline std::string readBytes(const std::wstring& path)
{
    std::ifstream in(fs::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(fs::path(path), std::ios::binary);
    out << bytes;
}

/// Answers every modal dialog while it lives: message boxes with the next scripted answer
/// (wxID_OK when none is left), other dialogs with their own scripted handler or Cancel.
/// Records "caption: message" of every message box.
class ScriptedDialogs : public wxModalDialogHook
{
public:
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            texts.push_back((box->GetTitle() + ": " + box->GetMessage()).utf8_string());
            parents.push_back(box->GetParent());
            if (answers.empty())
                return wxID_OK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if (other)
            return other(dialog);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    std::deque<int> answers;
    std::vector<std::string> texts;
    /// The window each message box was given, in the same order (null for none).
    std::vector<wxWindow*> parents;
    std::function<int(wxDialog*)> other;
};

/// Installs a file chooser that returns `paths` and records every request while it lives.
class ScriptedFileDialog
{
public:
    ScriptedFileDialog()
    {
        previous = ZavokInteractiveWidgets::setFileDialogFunction(
            [this](const ZavokInteractiveWidgets::FileDialogRequest& request)
            {
                requests.push_back(request);
                wxArrayString chosen;
                for (const std::wstring& path : paths)
                    chosen.Add(path);
                return chosen;
            });
    }
    ~ScriptedFileDialog() { ZavokInteractiveWidgets::setFileDialogFunction(previous); }
    std::vector<std::wstring> paths; ///< empty: the chooser is cancelled
    std::vector<ZavokInteractiveWidgets::FileDialogRequest> requests;

private:
    ZavokInteractiveWidgets::FileDialogFunction previous;
};

} // namespace widgets_test
