/*
 * Builds a real report window for tests and replaces its outside contacts with callbacks that
 * record each request and return preset answers. A test sets the answer fields, drives the window
 * through menu events or the editor, then reads the recorded lists and the document text. Modal
 * dialogs that bypass those callbacks can be answered by a hook that lives as long as its object.
 * A wxWidgets application object must exist, because the teardown runs its idle processing.
 */
#pragma once
// A report window over a factory of the fake canvas, with every question to the user and
// every browser call recorded instead of shown.

#include "ReportTestSupport.h"

#include "core/UnitsManager.h"
#include "reports/ReportTagFactory.h"
#include "reports/RichTextReportFrame.h"

#include <boost/make_shared.hpp>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace report_frame_test
{

using namespace reports_test;

inline wxString dataFolder()
{
    return TERMIVO_TEST_DATA_DIR;
}

/// All text of a document: the main text and every text box, table and cell, in order.
inline std::wstring allText(wxRichTextBuffer& buffer)
{
    // The list starts with the buffer itself, and collectContainers receives it to extend with
    // nested containers. The newline after each container keeps the last word of one from joining
    // the first word of the next.
    Termivo::RichTextContainers containers{&buffer};
    Termivo::RichTextReportFrame::collectContainers(&buffer, containers);
    std::wstring text;
    for (wxRichTextParagraphLayoutBox* container : containers)
        text += container->GetText().ToStdWstring() + L"\n";
    return text;
}

/// Answers every modal dialog at once with `answer`, after `prepare` saw it.
class ReportDialogAnswer : public wxModalDialogHook
{
public:
    // Registration lasts for the object's lifetime, so it must be in scope before the code under
    // test opens a dialog. With nested hooks, wxWidgets asks the newest first.
    explicit ReportDialogAnswer(int answer_, std::function<void(wxDialog*)> prepare_ = {})
        : answer(answer_), prepare(std::move(prepare_))
    {
        Register();
    }
    ~ReportDialogAnswer() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        titles.push_back(dialog->GetTitle());
        if (prepare)
            prepare(dialog);
        // Any value but wxID_NONE becomes the result of ShowModal and the dialog is never
        // displayed; wxID_NONE would let it open and wait for a user.
        return answer;
    }
    void Exit(wxDialog*) override {}

    int answer;
    std::function<void(wxDialog*)> prepare;
    std::vector<wxString> titles;
};

class ReportFrameFixture : public testing::Test
{
protected:
    ReportFrameFixture()
        : canvas(log), views(boost::make_shared<FakeViews>(log)),
          factory(boost::make_shared<Termivo::ReportTagFactory>(
              boost::make_shared<ky::UnitsManager>(), views)),
          settings(boost::make_shared<parameter_map_t>())
    {
        // Image handlers are shared by the whole process while a fixture is built for each test,
        // so the PNG handler serves as the sign that they are already installed.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxInitAllImageHandlers();
        // During construction this call runs the version in this class, even if a subclass
        // overrides it. A subclass with its own tags has to call its override again once it is
        // constructed.
        rebuildTags();
        // The window's pictures are read from the program folder.
        const wxString cwd = wxGetCwd();
        wxSetWorkingDirectory(dataFolder());
        frame = new Termivo::RichTextReportFrame(
            factory, settings, [this](parameter_map_t& out) { out = projectParams; },
            [this](const parameter_map_t& in) { projectParams = in; }, nullptr, wxID_ANY,
            "Print report", wxDefaultPosition, wxSize(1000, 700));
        // The working directory belongs to the whole process, so it is put back before other code
        // depends on it.
        wxSetWorkingDirectory(cwd);
        frame->setProgramFolder(dataFolder().ToStdWstring());
        Termivo::RichTextReportFrameServices& s = frame->services();
        s.chooseFile = [this](const wxString&, const wxString&, int& index, bool saving)
        {
            fileDialogs.push_back(saving ? "save" : "open");
            // A negative chosenFilter leaves the caller's index as it was; with chosenFilter = 2
            // the caller sees index 2.
            if (chosenFilter >= 0)
                index = chosenFilter;
            return chosenFile;
        };
        s.askText = [this](const wxString&, const wxString&) { return typedText; };
        s.showError = [this](const wxString& message, const wxString& caption)
        { errors.push_back(caption + ": " + message); };
        s.confirm = [this](const wxString& message, const wxString&)
        {
            confirmations.push_back(message);
            return confirmAnswer;
        };
        s.openUrl = [this](const std::wstring& url)
        {
            opened.push_back(url);
            return true;
        };
    }

    ~ReportFrameFixture() override
    {
        // Destroy only schedules the deletion of a top-level window. The idle pass carries it out
        // now, while the members captured by the window's callbacks still exist.
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    virtual void rebuildTags()
    {
        parameter_map_t results;
        ParameterVector descriptors;
        factory->buildTags(results, descriptors, &canvas, L"Wall");
    }

    wxRichTextCtrl* editor() { return frame->templateEditor(); }
    wxRichTextCtrl* report() { return frame->reportViewer(); }

    void setTemplate(const wxString& text)
    {
        // WriteText inserts into the focused container, so focus returns to the main buffer first;
        // otherwise the text could be aimed at a text box that Clear removes.
        editor()->SetFocusObject(&editor()->GetBuffer());
        editor()->Clear();
        if (!text.empty())
            editor()->WriteText(text);
    }

    void sendMenu(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        // The event is handled synchronously, so its effects can be checked as soon as this
        // returns.
        frame->ProcessWindowEvent(event);
    }

    bool updateEnabled(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        // A command whose handler never called Enable counts as enabled; only an explicit
        // Enable(false) gives false.
        return !event.GetSetEnabled() || event.GetEnabled();
    }

    // Members are initialised in declaration order: log must precede canvas and views, which take
    // it, and views must precede factory.
    CallLog log;
    FakeCanvas canvas;
    boost::shared_ptr<FakeViews> views;
    boost::shared_ptr<Termivo::ReportTagFactory> factory;
    boost::shared_ptr<parameter_map_t> settings;
    parameter_map_t projectParams;
    Termivo::RichTextReportFrame* frame = nullptr;

    wxString chosenFile;
    int chosenFilter = -1;
    wxString typedText;
    bool confirmAnswer = false;
    std::vector<std::string> fileDialogs;
    std::vector<wxString> errors;
    std::vector<wxString> confirmations;
    std::vector<std::wstring> opened;
};

} // namespace report_frame_test
