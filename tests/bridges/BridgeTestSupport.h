#pragma once
// Helpers of the bridge tests: the icons' folder as working directory, a host frame, clicks
// sent as the toolkit sends them, and a modal-dialog hook that answers parameter forms and
// message boxes from the test.

#include "widgets/ZavokGraph2DPrimitivesPanel.h"
#include "widgets/ZavokParamsDlg.h"
#include "widgets/ZavokParamsPanel.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <functional>
#include <string>
#include <vector>

namespace bridges_test
{

/// The panel loads its icons relative to the working directory (the program folder).
class DataFolderScope
{
public:
    DataFolderScope() : previous(wxGetCwd()) { wxSetWorkingDirectory(TERMIVO_TEST_DATA_DIR); }
    ~DataFolderScope() { wxSetWorkingDirectory(previous); }

private:
    wxString previous;
};

class Frame
{
public:
    Frame() : frame(new wxFrame(nullptr, wxID_ANY, "bridge", wxDefaultPosition, wxSize(300, 400)))
    {
    }
    ~Frame()
    {
        wxTheApp->ProcessPendingEvents();
        delete frame;
    }
    wxFrame* get() const { return frame; }

private:
    wxFrame* frame;
};

/// A click of the panel's button `id`, from the button, travelling up to the panel.
inline void clickTool(ZavokInteractiveWidgets::ZavokGraph2DPrimitivesPanel* panel, int id)
{
    wxWindow* button = wxWindow::FindWindowById(id, panel);
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

/// What a parameter form offered when it opened.
struct OfferedForm
{
    std::string title;
    ParameterVector descriptors;
    parameter_map_t values; ///< the values shown, one per field
};

/// Answers every modal dialog while it lives: parameter forms through `form` (Cancel when
/// empty), message boxes with OK (their "caption: message" recorded), anything else
/// through `other` (Cancel when empty).
class DialogAnswers : public wxModalDialogHook
{
public:
    DialogAnswers() { Register(); }
    ~DialogAnswers() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            messages.push_back((box->GetTitle() + ": " + box->GetMessage()).utf8_string());
            return wxID_OK;
        }
        if (auto* params = dynamic_cast<ZavokInteractiveWidgets::ZavokParamsDlg*>(dialog))
        {
            OfferedForm offered;
            offered.title = params->GetTitle().utf8_string();
            offered.descriptors = params->getDescriptors();
            offered.values = params->getParamsPanel()->commitValues();
            forms.push_back(offered);
            return form ? form(*params) : wxID_CANCEL;
        }
        return other ? other(dialog) : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    std::function<int(ZavokInteractiveWidgets::ZavokParamsDlg&)> form;
    std::function<int(wxDialog*)> other;
    std::vector<OfferedForm> forms;
    std::vector<std::string> messages;
};

} // namespace bridges_test
