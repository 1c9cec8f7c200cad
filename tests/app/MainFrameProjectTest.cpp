// The main window's project, settings and help commands under Xvfb, with temporary folders:
// opening (title, version note, history, refused and missing files), saving and reopening,
// the save question, the project's own settings and scripts after a load, the settings
// dialog's messages, help links and closing. File dialogs are replaced by an injected chooser,
// message boxes answered by a modal-dialog hook that records their texts.

#include "app/ImportLines.h"
#include "app/LabelToolFrame.h"
#include "app/Language.h"
#include "app/MainFrame.h"
#include "app/ProjectCommandState.h"
#include "app/SettingsDialog.h"
#include "core/StoredLabels.h"
#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DGUIManager.h"
#include "geometry/LinesGraph.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/LoadProjectValidator.h"
#include "project/ProjectData.h"
#include "project/Settings.h"
#include "rendering/Camera2DGUIManager.h"
#include "reports/RichTextReportFrame.h"
#include "scripting/TaskManager.h"
#include "views/GLCanvas.h"
#include "widgets/BoundaryLibraryWindow.h"
#include "widgets/ResultsNote.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokConstructionMaterials.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokParamsPanel.h"
#include "widgets/ZavokTreeLibraryWidget.h"

#include <boost/make_shared.hpp>

#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filehistory.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/translation.h>
#include <wx/utils.h>

#include "AppTestSupport.h"
#include "EarlierWall.h"
#include "TestMainFrame.h"
#include "support/HtmlCells.h"
#include "support/NoFileBytes.h"
#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <type_traits>
#include <unistd.h>
#include <vector>

namespace main_frame_project_test
{

using Termivo::MainFrame;
using Termivo::ProjectData;
using termivo_test::TempFolder;

typedef ky::geometry::lines_graph_t lines_t;

/// Answers modal dialogs in turn (the last answer repeats) and records message texts.
class Answers : public wxModalDialogHook
{
public:
    explicit Answers(std::deque<int> ids_) : ids(std::move(ids_)) { Register(); }
    ~Answers() override { Unregister(); }
    std::vector<std::string> messages;
    std::function<void(wxDialog*)> onDialog;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
        else
            messages.push_back(std::string("dialog:") + dialog->GetTitle().ToStdString());
        if (onDialog)
            onDialog(dialog);
        const int id = ids.empty() ? wxID_CANCEL : ids.front();
        if (ids.size() > 1)
            ids.pop_front();
        return id;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<int> ids;
};

lines_t* linesOf(ProjectData& project, int group = 0)
{
    return ky::geometry::graphOf<lines_t>(
        project.getValidatorGraph()->getConstructionLinesValidator(group).get());
}

/// A project with a rectangle of construction lines (w x h metres at the origin).
boost::shared_ptr<ProjectData> rectangleProject(double w, double h)
{
    auto project =
        boost::make_shared<ProjectData>(std::vector<ky::heat_conduction_2d::ClimaticData>(),
                                        Termivo::Settings(), ky::math::vec2<double>(2.0, 2.0));
    project->reset(true);
    lines_t* lines = linesOf(*project);
    typedef ky::math::vec2<double> p;
    auto* a = lines->addNode(p(0, 0), false, 0.0);
    auto* b = lines->addNode(p(w, 0), false, 0.0);
    auto* c = lines->addNode(p(w, h), false, 0.0);
    auto* d = lines->addNode(p(0, h), false, 0.0);
    lines->addArch(a, b);
    lines->addArch(b, c);
    lines->addArch(c, d);
    lines->addArch(d, a);
    return project;
}

std::string narrow(const std::wstring& text)
{
    return std::string(wxString(text).ToUTF8());
}

class MainFrameProject : public termivo_test::MainWindowSuite
{
protected:
    void SetUp() override
    {
        MainWindowSuite::SetUp();
        if (IsSkipped())
            return;
        ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
        project =
            boost::make_shared<ProjectData>(std::vector<ky::heat_conduction_2d::ClimaticData>(),
                                            Termivo::Settings(), ky::math::vec2<double>(2.0, 2.0));
        project->reset(true);
        Termivo::Settings defaults;
        settings = boost::make_shared<parameter_map_t>(defaults.parameters);
        group("localization")["language"] = std::string("en_US");
        // The question of a project's own settings is the subject of one test only.
        group("gui")["save_load_settings_projects"] = false;
        units = boost::make_shared<ky::UnitsManager>();
        units->setUnitSystem(L"SI");
        frame = termivo_test::showTestFrame(project, settings, units, programFolder, folder.wide());
        history = boost::make_shared<wxFileHistory>(9, 5051);
        frame->projectCommandState().fileHistory = history;
        frame->fileChooser = [this](const wxString& message, const std::wstring& folder,
                                    const wxString&, long, std::wstring& path)
        {
            ++chooserCalls;
            chooserTitles.push_back(message.utf8_string());
            chooserFolders.push_back(folder);
            chooserNames.push_back(path);
            if (chosen.empty())
                return false;
            path = chosen;
            return true;
        };
        frame->urlOpener = [this](const wxString& url)
        {
            opened.push_back(url.ToStdString());
            return true;
        };
    }
    void TearDown() override { termivo_test::closeTestFrame(frame); }

    /// The earlier version's simulated wall, copied beside the test's files and loaded.
    bool loadEarlierWall()
    {
        termivo_test::writeFile(narrow(file("earlier.svs")),
                                termivo_test::readFile(earlier_wall::path()));
        return frame->loadProject(file("earlier.svs"));
    }

    /// The thermal lag of the settings `node` switched, as the page's settings panel stores it.
    static void setComputeLag(ky::ParameterMapAlgorithmValidator& node, bool on)
    {
        parameter_map_t changed = node.getParameterMap();
        (*ky::findParameterMap("transient", changed))["compute_lag"] = on;
        node.setParameterMap(changed, true);
        node.validate();
    }

    /// The update-simulation button clicked, and the run it starts waited for.
    void clickUpdateSimulation()
    {
        wxCommandEvent click(wxEVT_BUTTON, frame->m_updateSimulationButton->GetId());
        click.SetEventObject(frame->m_updateSimulationButton);
        frame->m_updateSimulationButton->GetEventHandler()->ProcessEvent(click);
        frame->waitForTasks();
        wxTheApp->Yield(true);
    }

    parameter_map_t& group(const char* key)
    {
        return boost::any_cast<parameter_map_t&>(settings->at(key));
    }

    std::wstring file(const char* name) const
    {
        return folder.wide() + L"/" + std::wstring(name, name + strlen(name));
    }

    std::wstring title() const { return frame->GetTitle().ToStdWstring(); }

    void enterPage(int page) { termivo_test::enterPage(*frame, page); }

    TempFolder folder;
    const std::wstring programFolder = L"" TERMIVO_PROGRAM_FOLDER;
    boost::shared_ptr<ProjectData> project;
    boost::shared_ptr<parameter_map_t> settings;
    boost::shared_ptr<ky::UnitsManager> units;
    boost::shared_ptr<wxFileHistory> history;
    MainFrame* frame = nullptr;
    std::wstring chosen;
    int chooserCalls = 0;
    std::vector<std::wstring> chooserFolders;
    /// The file name each dialog proposed.
    std::vector<std::wstring> chooserNames;
    std::vector<std::string> chooserTitles;
    std::vector<std::string> opened;
};

TEST_F(MainFrameProject, OpenSetsTitleHistoryAndOlderWriterNote)
{
    if (IsSkipped())
        return;
    rectangleProject(0.3, 0.2)->save(file("a.svs"), 0);
    auto older = rectangleProject(0.1, 0.1);
    older->getReportParams()["software_version"] = std::wstring(L"1.9.3");
    older->save(file("old.svs"), 0);

    chosen = file("a.svs");
    wxCommandEvent open(wxEVT_MENU, 1003);
    frame->OnOpen(open);
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(title(), frame->baseTitle + L" - a.svs");
    ASSERT_GE(history->GetCount(), 1u);
    EXPECT_EQ(history->GetHistoryFile(0).ToStdWstring(), file("a.svs"));
    EXPECT_EQ(frame->projectFilePath, file("a.svs"));
    EXPECT_EQ(frame->reportFrame->getProjectName(), L"a.svs");
    // The canvas tells the report tags the time span of what it shows.
    EXPECT_EQ(frame->canvas->getReportTagFactory(), frame->reportFrame->getReportTagFactory());
    ASSERT_TRUE(linesOf(*project));
    EXPECT_EQ(linesOf(*project)->nodes.size(), 4u);

    EXPECT_TRUE(frame->loadProject(file("old.svs")));
    EXPECT_EQ(title(), frame->baseTitle + L" - old.svs (v1.9.3)");
    EXPECT_EQ(history->GetHistoryFile(0).ToStdWstring(), file("old.svs"));
    EXPECT_EQ(frame->reportFrame->getProjectName(), L"old.svs");

    // Cancelling the dialog changes nothing.
    chosen.clear();
    frame->OnOpen(open);
    EXPECT_EQ(title(), frame->baseTitle + L" - old.svs (v1.9.3)");
}

// fixtures/wall-04fb865/wall.svs, saved by the program of 04fb865, stores that version's
// default template, whose tags name the first run's entries without its key ("adv|bc|...")
// and which has neither U nor the dew and mould lengths. Its report after a run carries the
// figures of the Results panel; a template the user changed stays, and its tags of that form
// name the first run's entries.
TEST_F(MainFrameProject, AnEarlierVersionsDefaultTemplateReportsTheResultsPanelsFigures)
{
    if (IsSkipped())
        return;
    Answers ok({wxID_OK});
    termivo_test::writeFile(
        narrow(file("earlier.svs")),
        termivo_test::readFile(std::string(TERMIVO_TEST_DATA_DIR) +
                               "/../tests/app/fixtures/wall-04fb865/wall.svs"));
    ASSERT_TRUE(frame->loadProject(file("earlier.svs")));
    wxRichTextCtrl* editor = frame->reportFrame->templateEditor();
    EXPECT_NE(editor->GetValue().Find("<s1|u>"), wxNOT_FOUND) << "not today's default";

    // The run (without the wall's thermal lag, which no figure here reads).
    const auto simulator = project->getValidatorGraph()->getSimulatorValidator();
    const auto settings = earlier_wall::settingsNode(*project->getValidatorGraph());
    ASSERT_TRUE(simulator && settings);
    group("simulation")["auto_on_simulation_tab"] = false;
    setComputeLag(*settings, false);
    enterPage(4);
    clickUpdateSimulation();
    ASSERT_TRUE(simulator->isValid());
    const parameter_map_t& results = simulator->getParameterMap();
    const auto figure = [&](const char* run, const char* key)
    {
        const parameter_map_t* map = run ? ky::findParameterMap(run, results) : &results;
        double value = std::nan("");
        EXPECT_TRUE(map && ky::getDoubleParameter(key, *map, value)) << key;
        return value;
    };
    const auto report = [&]
    {
        EXPECT_TRUE(frame->openReport(std::wstring()));
        const std::wstring path = folder.wide() + L"/report.html";
        EXPECT_TRUE(frame->saveReport(path));
        frame->closeReportWindow();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        // Label cell, value cell.
        std::map<std::string, std::string> rows;
        const std::vector<std::string> cells =
            test::htmlTableCells(termivo_test::readFile(wxString(path).utf8_string()));
        for (std::size_t i = 0; i + 1 < cells.size(); i += 2)
            rows[cells[i]] = cells[i + 1];
        return rows;
    };
    std::map<std::string, std::string> rows = report();
    EXPECT_EQ(rows["Thermal transmittance U"],
              wxString::Format("%.4f W/m\u00b2K", figure("simulation_1", "u")).utf8_string());
    EXPECT_EQ(rows["Thermal coupling coefficient L2D"],
              wxString::Format("%.4f W/mK", figure(nullptr, "lf2d")).utf8_string());
    EXPECT_EQ(rows["Dew length"],
              wxString::Format("%.0f mm", 1000 * figure("simulation_2", "dew_length")).utf8_string());
    EXPECT_EQ(rows["Mold length"],
              wxString::Format("%.0f mm", 1000 * figure("simulation_3", "mold_length")).utf8_string());
    EXPECT_NE(rows["Simulation time"], "-");
    EXPECT_FALSE(rows["Simulation time"].empty());

    // The user's own template, in the earlier form, saved and opened again: kept, its tags
    // resolved.
    editor->SetValue("Mine: <adv|bc|simulation_time> <s1|nt>");
    ASSERT_TRUE(frame->saveProjectAs(file("mine.svs")));
    ASSERT_TRUE(frame->loadProject(file("mine.svs")));
    EXPECT_EQ(editor->GetValue(), "Mine: <adv|bc|simulation_time> <s1|nt>");
    ASSERT_TRUE(frame->openReport(std::wstring()));
    const wxString mine = frame->reportFrame->reportViewer()->GetValue();
    frame->closeReportWindow();
    EXPECT_TRUE(mine.StartsWith("Mine: ")) << mine;
    EXPECT_EQ(mine.Find("<"), wxNOT_FOUND) << mine;
    EXPECT_EQ(mine.Find(" - "), wxNOT_FOUND) << mine;
}

TEST_F(MainFrameProject, MissingRecentEntryIsReportedAndRemovedTvtIsRefused)
{
    if (IsSkipped())
        return;
    rectangleProject(0.3, 0.2)->save(file("a.svs"), 0);
    ASSERT_TRUE(frame->loadProject(file("a.svs")));
    history->AddFileToHistory(wxString(file("gone.svs")));
    ASSERT_EQ(history->GetHistoryFile(0).ToStdWstring(), file("gone.svs"));
    {
        Answers answers({wxID_OK});
        wxCommandEvent recent(wxEVT_MENU, 5051);
        frame->OnRecentFile(recent);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(
            answers.messages[0].find("Cannot open file \"" + narrow(file("gone.svs")) + "\". "), 0u)
            << answers.messages[0];
        EXPECT_NE(answers.messages[0].find("Operation aborted."), std::string::npos);
    }
    EXPECT_EQ(title(), frame->baseTitle);
    EXPECT_TRUE(frame->projectFilePath.empty());
    ASSERT_TRUE(linesOf(*project));
    EXPECT_EQ(linesOf(*project)->nodes.size(), 0u);
    for (std::size_t i = 0; i < history->GetCount(); ++i)
        EXPECT_NE(history->GetHistoryFile(i).ToStdWstring(), file("gone.svs"));

    // A "tvt" name fails before anything is dropped: title and history stay.
    ASSERT_TRUE(frame->loadProject(file("a.svs")));
    const std::size_t entries = history->GetCount();
    termivo_test::writeFile(narrow(file("x.tvt")), "anything");
    {
        Answers answers({wxID_OK});
        EXPECT_FALSE(frame->loadProject(file("x.tvt")));
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_NE(answers.messages[0].find("Unknown file format"), std::string::npos);
    }
    EXPECT_EQ(title(), frame->baseTitle + L" - a.svs");
    EXPECT_EQ(history->GetCount(), entries);
    EXPECT_EQ(history->GetHistoryFile(0).ToStdWstring(), file("a.svs"));
    EXPECT_EQ(linesOf(*project)->nodes.size(), 4u);

    // Scripts are never asked: no message, same outcome.
    frame->verbose = false;
    Answers silent({wxID_OK});
    EXPECT_FALSE(frame->loadProject(file("gone.svs")));
    EXPECT_TRUE(silent.messages.empty());
}

TEST_F(MainFrameProject, StartFileIsLoadedOnceTheWindowIsShown)
{
    if (IsSkipped())
        return;
    rectangleProject(0.3, 1.0)->save(file("start.svs"), 0);
    // As the application does: the frame is built with its start file and then shown; the
    // file is opened once the window is on the screen, so that what the load asks has a shown
    // parent. The suite fails on any toolkit assertion ("window must be shown").
    auto other = boost::make_shared<ProjectData>(
        std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(),
        ky::math::vec2<double>(2.0, 2.0));
    other->reset(true);
    auto* started = new MainFrame(nullptr, other, settings, units, MainFrame::climatic_data_t(),
                                  programFolder, folder.wide(), file("start.svs"));
    EXPECT_FALSE(started->canvas->isInitialised()) << "GL ran before the window was shown";
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
    EXPECT_EQ(started->GetTitle().ToStdWstring(), started->baseTitle) << "loaded while hidden";
    started->SetSize(1200, 800);
    started->Show();
    for (int i = 0; i < 200 && (!started->canvas->isInitialised() ||
                                started->GetTitle().ToStdWstring() == started->baseTitle);
         ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    EXPECT_EQ(started->GetTitle().ToStdWstring(), started->baseTitle + L" - start.svs");
    // The fit is done as the canvas draws next.
    for (int i = 0; i < 20; ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    started->canvas->finishCameraAnimation();
    // The drawing is fitted to the canvas it is shown in, as after File > Open.
    const auto& camera = started->canvas->getCameraManager();
    const auto low = camera.worldToScreen(0.0, 0.0), high = camera.worldToScreen(0.3, 1.0);
    const wxSize size = started->canvas->GetClientSize();
    EXPECT_GT(std::abs(high.y - low.y), 0.8 * size.y);
    EXPECT_LE(std::abs(high.y - low.y), size.y);
    EXPECT_NEAR((low.x + high.x) / 2, size.x / 2.0, 2.0);
    started->Destroy();
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

TEST_F(MainFrameProject, FailedOpensSayWhatIsWrongWithTheFile)
{
    if (IsSkipped())
        return;
    rectangleProject(0.3, 0.2)->save(file("good.svs"), 0);
    const std::string good = termivo_test::readFile(narrow(file("good.svs")));
    ASSERT_GT(good.size(), 200u);
    std::string newer = good;
    newer[86] = 1; // written by 2.1.x
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png += std::string(200, '\x01');
    const struct
    {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"picture.svs", png, "Not a project file"},
        {"picture.svp", png, "Not a project file"},
        {"cut.svs", good.substr(0, good.size() / 2), "Damaged project file"},
        {"cut-early.svs", good.substr(0, 100), "Damaged project file"},
        {"cut-magic.svs", good.substr(0, 20), "Damaged project file"},
        {"newer.svs", newer, "Obsolete software"},
        {"first.qdr", "ZAVOKINTERACTIVEQUADRELSTATIONPROJECT" + std::string(64, '\0'),
         "Project file of an old version, which cannot be read"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        termivo_test::writeFile(narrow(file(c.name)), c.bytes);
        Answers answers({wxID_OK});
        chosen = file(c.name);
        wxCommandEvent open(wxEVT_MENU, 1003);
        frame->OnOpen(open);
        ASSERT_EQ(answers.messages.size(), 1u);
        const std::string& text = answers.messages[0];
        EXPECT_EQ(text, "Cannot open file \"" + narrow(file(c.name)) + "\". " + c.says +
                            ". Operation aborted.");
        EXPECT_EQ(text.find("input stream"), std::string::npos);
        EXPECT_EQ(title(), frame->baseTitle);
    }
}

TEST_F(MainFrameProject, FileDialogsStartBesideTheProjectAndSaveAsIsRemembered)
{
    if (IsSkipped())
        return;
    termivo_test::TempFolder home;
    termivo_test::ScopedEnv homeVariable("HOME", home.path().c_str());
    wxCommandEvent open(wxEVT_MENU, 1003), saveAs(wxEVT_MENU, 1032);

    // A new project and an empty list: the home folder, never the program's.
    frame->OnOpen(open);
    ASSERT_EQ(chooserFolders.size(), 1u);
    EXPECT_EQ(chooserFolders.back(), home.wide());

    // "Save as..." of the new project: the file is written and heads the recent list.
    ASSERT_EQ(::mkdir((folder.path() + "/work").c_str(), 0755), 0);
    chosen = file("work/wall.svs");
    frame->OnSaveAs(saveAs);
    EXPECT_EQ(chooserFolders.back(), home.wide());
    EXPECT_EQ(chooserNames.back(), L"");
    ASSERT_GE(history->GetCount(), 1u);
    EXPECT_EQ(history->GetHistoryFile(0).ToStdWstring(), file("work/wall.svs"));

    // With a project open: its folder, for every project dialog; "Save as..." proposes the
    // project's name, "Open..." none.
    frame->OnOpen(open);
    EXPECT_EQ(chooserFolders.back(), file("work"));
    EXPECT_EQ(chooserNames.back(), L"");
    chosen.clear();
    frame->OnSaveAs(saveAs);
    EXPECT_EQ(chooserFolders.back(), file("work"));
    EXPECT_EQ(chooserNames.back(), L"wall.svs");
    wxCommandEvent merge(wxEVT_MENU, 1035), import(wxEVT_MENU, 1004);
    frame->OnMerge(merge);
    EXPECT_EQ(chooserFolders.back(), file("work"));
    frame->OnImport(import);
    EXPECT_EQ(chooserFolders.back(), file("work"));

    // After New: the folder of the last project; once that is gone, the home folder again.
    frame->clearProject();
    frame->OnOpen(open);
    EXPECT_EQ(chooserFolders.back(), file("work"));
    ASSERT_EQ(std::system(("rm -rf '" + folder.path() + "/work'").c_str()), 0);
    frame->OnOpen(open);
    EXPECT_EQ(chooserFolders.back(), home.wide());
}

TEST_F(MainFrameProject, SaveAndReopenKeepTheDrawing)
{
    if (IsSkipped())
        return;
    rectangleProject(0.25, 0.125)->save(file("in.svs"), 0);
    ASSERT_TRUE(frame->loadProject(file("in.svs")));
    project->setModified();

    // "Save as..." to a text file, then "Save" writes it again in place.
    chosen = file("out.svp");
    wxCommandEvent saveAs(wxEVT_MENU, 1032);
    frame->OnSaveAs(saveAs);
    EXPECT_EQ(title(), frame->baseTitle + L" - out.svp");
    EXPECT_FALSE(project->isModified());
    const std::string text = termivo_test::readFile(narrow(file("out.svp")));
    ASSERT_GT(text.size(), 100u);
    EXPECT_EQ(text.compare(0, 36, "ZAVOKINTERACTIVEQX2PROJECT0000000000"), 0);
    EXPECT_NE(text.find("serialization::archive"), std::string::npos); // the text form

    ASSERT_TRUE(frame->loadProject(file("out.svp")));
    lines_t* lines = linesOf(*project);
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->nodes.size(), 4u);
    double xs = 0, ys = 0;
    for (const auto* node : lines->nodes)
    {
        xs += node->position.x;
        ys += node->position.y;
    }
    EXPECT_DOUBLE_EQ(xs, 0.5);
    EXPECT_DOUBLE_EQ(ys, 0.25);
    EXPECT_EQ(lines->arches.size(), 4u);

    // "Save" of a project without a usable name asks for one; ".svs" is added.
    frame->clearProject();
    chosen = file("named");
    chooserCalls = 0;
    wxCommandEvent save(wxEVT_MENU, 1005);
    frame->OnSave(save);
    EXPECT_EQ(chooserCalls, 1);
    EXPECT_EQ(frame->projectFilePath, file("named.svs"));
    EXPECT_EQ(access(narrow(file("named.svs")).c_str(), F_OK), 0);
    frame->OnSave(save);
    EXPECT_EQ(chooserCalls, 1);

    // Overwriting asks; No keeps the old file.
    const std::string before = termivo_test::readFile(narrow(file("out.svp")));
    chosen = file("out.svp");
    Answers no({wxID_NO});
    frame->OnSaveAs(saveAs);
    ASSERT_EQ(no.messages.size(), 1u);
    EXPECT_EQ(termivo_test::readFile(narrow(file("out.svp"))), before);
    EXPECT_EQ(frame->projectFilePath, file("named.svs"));
}

TEST_F(MainFrameProject, FailedSaveKeepsTitleFlagAndOldFile)
{
    if (IsSkipped())
        return;
    rectangleProject(0.3, 0.2)->save(file("a.svs"), 0);
    ASSERT_TRUE(frame->loadProject(file("a.svs")));
    project->setModified();
    const std::wstring before = title();

    // A folder that cannot take a file: under a plain file (root ignores permissions).
    termivo_test::writeFile(narrow(file("plain")), "x");
    {
        Answers answers({wxID_OK});
        EXPECT_FALSE(frame->saveProject(file("plain") + L"/b.svs", 0));
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].find("Cannot save file"), 0u);
    }
    EXPECT_EQ(title(), before);
    EXPECT_TRUE(project->isModified());
    EXPECT_EQ(frame->projectFilePath, file("a.svs"));

    if (geteuid() != 0)
    {
        const std::string locked = folder.path() + "/locked";
        ::mkdir(locked.c_str(), 0755);
        rectangleProject(0.1, 0.1)->save(std::wstring(locked.begin(), locked.end()) + L"/c.svs", 0);
        const std::string old = termivo_test::readFile(locked + "/c.svs");
        ::chmod(locked.c_str(), 0555);
        Answers answers({wxID_OK});
        EXPECT_FALSE(frame->saveProject(std::wstring(locked.begin(), locked.end()) + L"/c.svs", 0));
        EXPECT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(termivo_test::readFile(locked + "/c.svs"), old);
        EXPECT_TRUE(project->isModified());
        ::chmod(locked.c_str(), 0755);
    }
}

TEST_F(MainFrameProject, ALibraryThatCannotBeWrittenIsToldAndKeepsItsFile)
{
    if (IsSkipped())
        return;
    auto closeAsked = [this]
    {
        wxCloseEvent close(wxEVT_CLOSE_WINDOW);
        close.SetCanVeto(true);
        frame->OnClose(close);
        return !close.GetVeto();
    };
    // The user's library folder, as the program makes it at its start.
    std::filesystem::create_directories(folder.path() + "/Data/en_US");
    {
        Answers none({wxID_OK});
        ASSERT_TRUE(closeAsked());
        EXPECT_TRUE(none.messages.empty()) << (none.messages.empty() ? "" : none.messages[0]);
    }
    // The user roots the close wrote: the materials', the boundaries' and the labels' files.
    std::map<std::string, std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() + "/Data/en_US"))
        if (entry.is_regular_file() && (entry.path().filename() == "customMaterials.bin" ||
                                        entry.path().filename() == "boundaries.bin" ||
                                        entry.path().filename() == "labels.bin"))
            written[entry.path().string()] = termivo_test::readFile(entry.path().string());
    ASSERT_EQ(written.size(), 3u);

    // A folder that takes no more bytes: a size limit holds for root too, where permissions
    // would not.
    Answers answers({wxID_OK});
    bool closed = false;
    {
        const termivo_test::NoFileBytes noBytes;
        ASSERT_TRUE(noBytes.active());
        closed = closeAsked();
    }

    EXPECT_TRUE(closed);
    ASSERT_EQ(answers.messages.size(), 3u);
    std::set<std::string> told;
    for (const std::string& message : answers.messages)
    {
        EXPECT_EQ(message.find("Error saving file.\n"), 0u) << message;
        for (const auto& file : written)
            if (message.find(std::filesystem::path(file.first).replace_extension().string()) !=
                std::string::npos)
                told.insert(file.first);
    }
    EXPECT_EQ(told.size(), 3u) << "each message names its file";
    for (const auto& file : written)
        EXPECT_EQ(termivo_test::readFile(file.first), file.second) << file.first;
}

// The library windows are made again by a project opened with its settings and by Settings
// OK. With the data folder full, an edit made before in each of the three libraries is still
// there after both (nothing went through the disk), and the failure to write it is told once,
// at the close, with its file.
TEST_F(MainFrameProject, LibraryWindowsMadeAgainKeepAnEditTheirFileCannotTake)
{
    if (IsSkipped())
        return;
    std::filesystem::create_directories(folder.path() + "/Data/en_US");
    // Its settings name the same library folders as the user's.
    auto stored = rectangleProject(0.3, 0.2);
    Termivo::Settings same;
    same.parameters = *settings;
    stored->setApplicationSettings(same);
    stored->save(file("a.svs"), 0);
    group("gui")["save_load_settings_projects"] = true;

    // The user root of each library window, and whether it holds the folder "Kept".
    struct Library
    {
        const char* file;
        std::function<const void*()> window;
        std::function<bool(bool add)> kept;
    };
    auto keptIn = [](auto& files, int root, bool add)
    {
        typedef typename std::decay<decltype(files)>::type files_t;
        if (files.rootNodes.size() <= static_cast<std::size_t>(root))
            return false;
        auto& children = files.rootNodes[static_cast<std::size_t>(root)]->children;
        if (add)
            children.push_back(files_t::makeFolder(L"Kept"));
        for (const auto& child : children)
            if (child && files_t::Traits::displayName(child->value) == L"Kept")
                return true;
        return false;
    };
    const Library libraries[] = {
        {"customMaterials.bin",
         [this] { return static_cast<const void*>(frame->m_materialsPanel->getLibraryWindow()); },
         [this, keptIn](bool add)
         {
             auto* window = frame->m_materialsPanel->getLibraryWindow();
             return window && keptIn(window->libraryFiles(), 1, add);
         }},
        {"boundaries.bin",
         [this] { return static_cast<const void*>(frame->m_boundaryPanel->getLibraryWindow()); },
         [this, keptIn](bool add)
         {
             auto* window = dynamic_cast<ZavokInteractiveWidgets::BoundaryLibraryWidget*>(
                 frame->m_boundaryPanel->getLibraryWindow());
             return window && keptIn(window->getPanel()->getTree()->files(), 1, add);
         }},
        {"labels.bin",
         [this] { return static_cast<const void*>(frame->labelToolFrame->getLibraryWindow()); },
         [this, keptIn](bool add)
         {
             auto* window = frame->labelToolFrame->getLibraryWindow();
             return window && keptIn(window->getPanel()->getTree()->files(), 0, add);
         }},
    };
    std::vector<const void*> first;
    for (const Library& library : libraries)
    {
        first.push_back(library.window());
        ASSERT_TRUE(library.kept(true)) << library.file;
    }

    std::vector<std::string> told;
    bool loaded = false, closed = false;
    {
        const termivo_test::NoFileBytes noBytes;
        ASSERT_TRUE(noBytes.active());
        Answers answers({wxID_OK});
        // As a script opens it: with its settings, without a question.
        loaded = frame->loadProject(file("a.svs"), true);
        wxCommandEvent settingsCommand(wxEVT_MENU, wxID_ANY);
        frame->OnSettings(settingsCommand);
        for (std::size_t i = 0; i < std::size(libraries); ++i)
        {
            EXPECT_NE(libraries[i].window(), first[i]) << libraries[i].file << " made again";
            EXPECT_TRUE(libraries[i].kept(false)) << libraries[i].file;
        }
        EXPECT_EQ(answers.messages.size(), 1u) << "the settings dialog alone";
        wxCloseEvent close(wxEVT_CLOSE_WINDOW);
        close.SetCanVeto(true);
        frame->OnClose(close);
        closed = !close.GetVeto();
        told = answers.messages;
    }
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(closed);

    for (const Library& library : libraries)
    {
        int times = 0;
        for (const std::string& message : told)
            if (message.find("Error saving file.\n") == 0 &&
                message.find(folder.path() + "/Data/en_US/" + library.file) != std::string::npos)
                ++times;
        EXPECT_EQ(times, 1) << library.file;
        EXPECT_FALSE(std::filesystem::exists(folder.path() + "/Data/en_US/" + library.file))
            << library.file;
    }
}

TEST_F(MainFrameProject, ModifiedProjectAsksBeforeNewAndCancelKeepsIt)
{
    if (IsSkipped())
        return;
    rectangleProject(0.3, 0.2)->save(file("a.svs"), 0);
    ASSERT_TRUE(frame->loadProject(file("a.svs")));
    project->setModified();
    wxCommandEvent newProject(wxEVT_MENU, 1002);
    {
        Answers cancel({wxID_CANCEL});
        frame->OnNew(newProject);
        ASSERT_EQ(cancel.messages.size(), 1u);
        EXPECT_EQ(cancel.messages[0], "Save changes to the current project?");
    }
    EXPECT_TRUE(project->isModified());
    EXPECT_EQ(linesOf(*project)->nodes.size(), 4u);
    EXPECT_EQ(title(), frame->baseTitle + L" - a.svs");

    {
        // Yes saves to the project's own file first, then the new project starts.
        Answers yes({wxID_YES});
        frame->OnNew(newProject);
        EXPECT_EQ(yes.messages.size(), 1u);
    }
    EXPECT_EQ(linesOf(*project)->nodes.size(), 0u);
    EXPECT_EQ(title(), frame->baseTitle);
    EXPECT_FALSE(project->isModified());

    // An unmodified project and a script never ask.
    Answers none({wxID_CANCEL});
    frame->OnNew(newProject);
    project->setModified();
    frame->verbose = false;
    frame->OnNew(newProject);
    EXPECT_TRUE(none.messages.empty());
    EXPECT_FALSE(project->isModified());
}

TEST_F(MainFrameProject, ProjectSettingsAreTakenOnlyWhenAllowed)
{
    if (IsSkipped())
        return;
    auto saved = rectangleProject(0.3, 0.2);
    Termivo::Settings stored;
    boost::any_cast<parameter_map_t&>(stored.parameters.at("snap"))["grid"] = false;
    boost::any_cast<parameter_map_t&>(stored.parameters.at("localization"))["language"] =
        std::string("it_IT");
    boost::any_cast<parameter_map_t&>(stored.parameters.at("grid_and_axis"))["grid_size"] = 0.05f;
    boost::any_cast<parameter_map_t&>(stored.parameters.at("gui"))["fsaa"] = std::string("high");
    saved->setApplicationSettings(stored);
    saved->save(file("s.svs"), 0);

    // Switched off: colour, snap, grid and language stay.
    group("gui")["save_load_settings_projects"] = false;
    {
        Answers answers({wxID_YES});
        ASSERT_TRUE(frame->loadProject(file("s.svs")));
        EXPECT_TRUE(answers.messages.empty());
    }
    EXPECT_TRUE(ky::boolParameter("grid", group("snap")));
    EXPECT_EQ(getParameterString("language", group("localization")), "en_US");

    // Asked while verbose; No keeps them.
    group("gui").erase("save_load_settings_projects");
    {
        Answers answers({wxID_NO});
        ASSERT_TRUE(frame->loadProject(file("s.svs")));
        ASSERT_EQ(answers.messages.size(), 1u);
    }
    EXPECT_TRUE(ky::boolParameter("grid", group("snap")));

    // A script takes the four groups without asking; other groups stay.
    frame->verbose = false;
    {
        Answers answers({wxID_NO});
        ASSERT_TRUE(frame->loadProject(file("s.svs")));
        EXPECT_TRUE(answers.messages.empty());
    }
    EXPECT_FALSE(ky::boolParameter("grid", group("snap")));
    EXPECT_EQ(getParameterString("language", group("localization")), "it_IT");
    EXPECT_FLOAT_EQ(ky::floatParameter("grid_size", group("grid_and_axis")), 0.05f);
    EXPECT_EQ(getParameterString("fsaa", group("gui")), "none");
}

TEST_F(MainFrameProject, OwnScriptsNeedTheUsersConsent)
{
    if (IsSkipped())
        return;
    auto saved = rectangleProject(0.3, 0.2);
    saved->setScripts({{"simulation.py", "print('not the default')\n"}});
    saved->save(file("scripts.svs"), 0);
    group("gui")["save_load_settings_projects"] = false;
    {
        Answers no({wxID_NO});
        ASSERT_TRUE(frame->loadProject(file("scripts.svs")));
        ASSERT_EQ(no.messages.size(), 1u);
        EXPECT_EQ(no.messages[0], "This project contains its own scripts. Allow them to run?");
    }
    EXPECT_FALSE(project->areScriptsAllowed());
    {
        Answers yes({wxID_YES});
        ASSERT_TRUE(frame->loadProject(file("scripts.svs")));
    }
    EXPECT_TRUE(project->areScriptsAllowed());
    // A batch script that loads the project allows them without a question.
    frame->verbose = false;
    EXPECT_TRUE(
        static_cast<Termivo::ScriptableFrame*>(frame)->loadProject(file("scripts.svs"), true));
    EXPECT_TRUE(project->areScriptsAllowed());
}

/// Changes the settings dialog's values, then accepts it.
void editSettings(wxDialog* dialog, const std::function<void(parameter_map_t&)>& change)
{
    auto* settingsDialog = dynamic_cast<Termivo::SettingsDialog*>(dialog);
    ASSERT_TRUE(settingsDialog);
    parameter_map_t values = settingsDialog->getValues();
    change(values);
    settingsDialog->setValues(values);
}

TEST_F(MainFrameProject, SettingsDialogMessagesAndUnits)
{
    if (IsSkipped())
        return;
    // The user's library folders, as the program makes them at its start: a language change
    // writes the libraries to the folder of the language left.
    for (const char* language : {"en_US", "it_IT"})
        std::filesystem::create_directories(folder.path() + "/Data/" + language);
    wxCommandEvent command(wxEVT_MENU, wxID_ANY);
    // Keys the dialog does not show (a newer program's settings file) outlive its OK.
    group("gui")["from_a_newer_program"] = std::string("kept");
    (*settings)["newer_group"] = parameter_map_t{{"key", 4}};
    {
        // Units alone: converted at once, no message.
        Answers answers({wxID_OK});
        answers.onDialog = [](wxDialog* dialog)
        {
            if (dynamic_cast<Termivo::SettingsDialog*>(dialog))
                editSettings(dialog,
                             [](parameter_map_t& v) {
                                 boost::any_cast<parameter_map_t&>(v.at("localization"))["units"] =
                                     std::string("US");
                             });
        };
        frame->OnSettings(command);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0], "dialog:Settings");
    }
    EXPECT_EQ(getParameterString("units", group("localization")), "US");
    EXPECT_EQ(units->currentSystemName(), L"US");
    EXPECT_EQ(getParameterString("from_a_newer_program", group("gui")), "kept");
    ASSERT_TRUE(ky::findParameterMap("newer_group", *settings));
    EXPECT_EQ(boost::any_cast<int>(group("newer_group").at("key")), 4);

    const auto both = [](wxDialog* dialog)
    {
        if (dynamic_cast<Termivo::SettingsDialog*>(dialog))
            editSettings(dialog,
                         [](parameter_map_t& v)
                         {
                             auto& localization =
                                 boost::any_cast<parameter_map_t&>(v.at("localization"));
                             localization["language"] = std::string(
                                 getParameterString("language", localization) == "it_IT" ? "en_US"
                                                                                         : "it_IT");
                             auto& gui = boost::any_cast<parameter_map_t&>(v.at("gui"));
                             gui["fsaa"] = std::string(
                                 getParameterString("fsaa", gui) == "high" ? "low" : "high");
                         });
    };
    {
        Answers answers({wxID_OK});
        answers.onDialog = both;
        frame->OnSettings(command);
        ASSERT_EQ(answers.messages.size(), 3u);
        EXPECT_EQ(answers.messages[1],
                  "The new selected language will be fully applied at next program run.");
        EXPECT_EQ(answers.messages[2], "New settings will be applied at next program run.");
    }
    EXPECT_EQ(getParameterString("language", group("localization")), "it_IT");
    {
        frame->verbose = false;
        Answers answers({wxID_OK});
        answers.onDialog = both;
        frame->OnSettings(command);
        EXPECT_EQ(answers.messages.size(), 1u);
    }
    EXPECT_EQ(getParameterString("language", group("localization")), "en_US");
    {
        // Cancel changes nothing.
        Answers answers({wxID_CANCEL});
        answers.onDialog = both;
        frame->OnSettings(command);
    }
    EXPECT_EQ(getParameterString("language", group("localization")), "en_US");
}

TEST_F(MainFrameProject, HelpLinksOpenDocumentsAndStayInside)
{
    if (IsSkipped())
        return;
    const auto click = [this](const char* href)
    {
        wxHtmlLinkInfo info(href);
        wxHtmlLinkEvent event(wxID_ANY, info);
        event.Skip(false);
        frame->onHtmlLinkClicked(event);
        return event.GetSkipped();
    };
    EXPECT_FALSE(click("video.flv"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + narrow(programFolder) + "/Doc/en_US/video.flv");

    EXPECT_TRUE(click("chapter2.htm"));
    EXPECT_FALSE(click("/../../etc/"));
    EXPECT_FALSE(click("file:///etc/passwd"));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(click("https://example.org/manual"));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "https://example.org/manual");

    // The help books of the language are set up again with the settings.
    group("localization")["language"] = std::string("it_IT");
    frame->initHelp();
    ASSERT_TRUE(frame->helpController);
    const wxHtmlBookRecArray& books = frame->helpController->GetHelpData()->GetBookRecArray();
    ASSERT_EQ(books.size(), 2u);
    EXPECT_NE(books[0].GetBasePath().Find("Doc/it_IT"), wxNOT_FOUND);
    EXPECT_EQ(books[0].GetTitle(), "Guida di Sporvex");
    EXPECT_EQ(books[1].GetTitle(), "Riferimento di Sporvex");
    {
        // Pages are served as HTML whatever the system's table says of ".htm".
        wxFileSystem files;
        std::unique_ptr<wxFSFile> page(
            files.OpenFile(wxString(programFolder + L"/Doc/it_IT/guide_contents.html")));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->GetMimeType(), "text/html");
    }
    frame->helpController->DisplayContents();
    if (wxFrame* help = frame->helpController->GetFrame())
    {
        help->SetSize(900, 600);
        help->Move(0, 0);
        for (int i = 0; i < 20; ++i)
            wxTheApp->Yield(true);
        const wxSize size = help->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxClientDC screen(help);
            wxMemoryDC memory(bitmap);
            memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
        }
        bitmap.ConvertToImage().SaveFile(std::string(TERMIVO_TEST_OUTPUT) + "/help_window_it.png",
                                         wxBITMAP_TYPE_PNG);
        help->Close(true);
    }

    // The language of the documents follows the setting, and only the two known ones.
    group("localization")["language"] = std::string("it_IT");
    std::wstring doc;
    frame->getDocFolder(doc);
    EXPECT_EQ(doc, programFolder + L"/Doc/it_IT/");
    group("localization")["language"] = std::string("../x");
    frame->getDocFolder(doc);
    EXPECT_EQ(doc, programFolder + L"/Doc/en_US/");
}

TEST_F(MainFrameProject, ClosingAsksForAModifiedProjectOnlyWhenItMayRefuse)
{
    if (IsSkipped())
        return;
    project->setModified();
    {
        Answers cancel({wxID_CANCEL});
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
        close.SetCanVeto(true);
        frame->OnClose(close);
        EXPECT_TRUE(close.GetVeto());
        EXPECT_EQ(cancel.messages.size(), 1u);
    }
    {
        // Logout or a script's close never asks and never refuses.
        Answers none({wxID_CANCEL});
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
        close.SetCanVeto(false);
        frame->OnClose(close);
        EXPECT_FALSE(close.GetVeto());
        EXPECT_TRUE(close.GetSkipped());
        EXPECT_TRUE(none.messages.empty()) << (none.messages.empty() ? "" : none.messages[0]);
    }
    {
        Answers no({wxID_NO});
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
        close.SetCanVeto(true);
        frame->OnClose(close);
        EXPECT_FALSE(close.GetVeto());
        EXPECT_TRUE(close.GetSkipped());
    }
}

TEST_F(MainFrameProject, PrintTemplatesFollowTheLanguageAndAMissingOneShowsNothing)
{
    if (IsSkipped())
        return;
    ASSERT_TRUE(frame->reportFrame);
    group("localization")["language"] = std::string("it_IT");
    wxCommandEvent print(wxEVT_MENU, wxID_ANY);
    frame->OnPrintAreas(print);
    EXPECT_TRUE(frame->reportFrame->IsShown());
    EXPECT_NE(frame->reportFrame->templateEditor()->GetValue().Find("Rapporto aree"), wxNOT_FOUND);
    // While it is open, a second command does nothing.
    frame->OnPrintBoundary(print);
    EXPECT_NE(frame->reportFrame->templateEditor()->GetValue().Find("Rapporto aree"), wxNOT_FOUND);
    frame->closeReportWindow();
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
    EXPECT_FALSE(frame->reportFrame->IsShown());

    group("localization")["language"] = std::string("en_US");
    frame->OnPrintViewport(print);
    EXPECT_NE(frame->reportFrame->templateEditor()->GetValue().Find("Viewport report"),
              wxNOT_FOUND);
    frame->closeReportWindow();
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);

    // A program folder without templates: the window stays hidden, the frame usable.
    frame->programFolder = folder.wide();
    frame->OnPrintIsotherms(print);
    EXPECT_FALSE(frame->reportFrame->IsShown());
    EXPECT_TRUE(frame->IsEnabled());
}

TEST_F(MainFrameProject, ImportAddsTheLinesSelectedAndExportWritesThem)
{
    if (IsSkipped())
        return;
    rectangleProject(0.4, 0.2)->save(file("other.svs"), 0);
    ASSERT_TRUE(frame->currentLinesManager());
    const std::size_t before = linesOf(*project)->nodes.size();

    {
        Termivo::ImportLinesValidator probe(file("other.svs"));
        EXPECT_TRUE(probe.validate()) << probe.getError();
        EXPECT_EQ(probe.getPoints().size(), 4u);
    }
    chosen = file("other.svs");
    wxCommandEvent import(wxEVT_MENU, 1004);
    frame->OnImport(import);
    frame->waitForTasks();
    ASSERT_EQ(linesOf(*project)->nodes.size(), before + 4);
    EXPECT_EQ(linesOf(*project)->arches.size(), 4u);
    EXPECT_EQ(frame->currentLinesManager()->getNodeSelection()->nodes.size(), 4u);
    EXPECT_TRUE(project->isModified());

    // A file that is no project: the message, nothing added.
    termivo_test::writeFile(narrow(file("junk.svs")), std::string(100, 'x'));
    chosen = file("junk.svs");
    {
        Answers ok({wxID_OK});
        frame->OnImport(import);
        frame->waitForTasks();
        ASSERT_EQ(ok.messages.size(), 1u);
        EXPECT_EQ(ok.messages[0].find("Unable to import all the elements."), 0u);
    }
    EXPECT_EQ(linesOf(*project)->nodes.size(), before + 4);

    // Export writes the current group's lines as a project of their own.
    chosen = file("exported.svs");
    wxCommandEvent exportLines(wxEVT_MENU, 1034);
    frame->OnExport(exportLines);
    EXPECT_EQ(chooserTitles.back(), "Export");
    auto read =
        boost::make_shared<ProjectData>(std::vector<ky::heat_conduction_2d::ClimaticData>(),
                                        Termivo::Settings(), ky::math::vec2<double>(2.0, 2.0));
    read->reset(true);
    Termivo::LoadProjectValidator loader(file("exported.svs"), read);
    ASSERT_TRUE(loader.validate()) << loader.getError();
    EXPECT_EQ(linesOf(*read)->nodes.size(), before + 4);
    EXPECT_EQ(linesOf(*read)->arches.size(), 4u);
    // The open project keeps its own name.
    EXPECT_TRUE(frame->projectFilePath.empty());
}

/// A task that runs until it is stopped.
class UntilStopped : public ky::AlgorithmValidator
{
public:
    UntilStopped() : ky::AlgorithmValidator("until stopped") { invalidate(); }
    bool validate() override
    {
        while (!stopped.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return false;
    }
    bool isStoppable() override { return true; }
    void stop() override { stopped = true; }
    int progressWeight() override { return 1; }
    std::atomic<bool> stopped{false};
};

TEST_F(MainFrameProject, ClosingWhileATaskRunsAsksAndMayRefuse)
{
    if (IsSkipped())
        return;
    ASSERT_TRUE(frame->taskManager);
    auto task = boost::make_shared<UntilStopped>();
    frame->taskManager->run(task, 5, L"running", 0);
    ASSERT_TRUE(frame->taskManager->isRunning());
    {
        Answers no({wxID_NO});
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
        close.SetCanVeto(true);
        frame->OnClose(close);
        EXPECT_TRUE(close.GetVeto());
        ASSERT_EQ(no.messages.size(), 1u);
        EXPECT_EQ(no.messages[0], "A computation is still running. Stop it and close the program?");
    }
    EXPECT_TRUE(frame->taskManager->isRunning());
    {
        // A close that may not be refused stops the task and waits for it.
        Answers none({wxID_NO});
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
        close.SetCanVeto(false);
        frame->OnClose(close);
        EXPECT_FALSE(close.GetVeto());
        EXPECT_TRUE(none.messages.empty()) << (none.messages.empty() ? "" : none.messages[0]);
    }
    EXPECT_FALSE(frame->taskManager->isRunning());
    EXPECT_TRUE(task->stopped.load());
    frame->waitForTasks();
}

TEST_F(MainFrameProject, UndoingThePlacedLinesOfAHeldMergeWithdrawsIt)
{
    if (IsSkipped())
        return;
    rectangleProject(0.3, 0.2)->save(file("base.svs"), 0);
    rectangleProject(0.1, 0.1)->save(file("other.svs"), 0);
    ASSERT_TRUE(frame->loadProject(file("base.svs")));
    ASSERT_TRUE(frame->taskManager);

    // From the "Lines" page the merge is held while its lines are placed by hand.
    ASSERT_TRUE(frame->mergeProject(file("other.svs"), parameter_map_t(), 0, true));
    ASSERT_TRUE(frame->taskManager->getHeldTask());
    EXPECT_TRUE(frame->taskManager->isHeldTaskEnabled());
    auto lines = frame->currentLinesManager();
    ASSERT_TRUE(lines);
    lines->undo(); // the selection of the inserted lines
    EXPECT_TRUE(frame->taskManager->isHeldTaskEnabled());
    lines->undo(); // the inserted lines themselves
    EXPECT_FALSE(frame->taskManager->isHeldTaskEnabled());
    lines->redo();
    EXPECT_TRUE(frame->taskManager->isHeldTaskEnabled());

    frame->clearProject();
    EXPECT_FALSE(frame->taskManager->getHeldTask());
}

/// The "Q" of the boundary `name` in a run's flow analysis.
double faceFlow(const parameter_map_t& run, const std::wstring& name)
{
    const parameter_map_t* advanced = ky::findParameterMap("advanced_results", run);
    const parameter_map_t* boundary =
        advanced ? ky::findParameterMap("boundary", *advanced) : nullptr;
    const auto list = [&](const char* key) -> const std::vector<boost::any>*
    {
        const auto found = boundary ? boundary->find(key) : parameter_map_t::const_iterator();
        return boundary && found != boundary->end()
                   ? boost::any_cast<std::vector<boost::any>>(&found->second)
                   : nullptr;
    };
    const std::vector<boost::any>* boundaries = list("boundaries");
    const std::vector<boost::any>* faces = list("tf_analysis");
    for (std::size_t i = 0; boundaries && faces && i < boundaries->size() && i < faces->size(); ++i)
    {
        const auto* b = boost::any_cast<parameter_map_t>(&(*boundaries)[i]);
        const auto* face = boost::any_cast<parameter_map_t>(&(*faces)[i]);
        double q = 0.0;
        if (b && face && getParameterWString("name", *b) == name &&
            ky::getDoubleParameter("Q", *face, q))
            return q;
    }
    ADD_FAILURE() << "no face " << narrow(name);
    return 0.0;
}

/// EN ISO 13786 periodic transmittance |Y12| of a layer d, lambda, rho c between two surface
/// resistances, for the period T.
double periodicTransmittance(double d, double lambda, double rhoC, double rsi, double rse,
                             double period)
{
    typedef std::complex<double> c;
    const double delta = std::sqrt(lambda * period / (std::acos(-1.0) * rhoC));
    const double xi = d / delta;
    const c z11(std::cosh(xi) * std::cos(xi), std::sinh(xi) * std::sin(xi));
    const c z12 = -delta / (2 * lambda) *
                  c(std::sinh(xi) * std::cos(xi) + std::cosh(xi) * std::sin(xi),
                    std::cosh(xi) * std::sin(xi) - std::sinh(xi) * std::cos(xi));
    const c z21 = -lambda / delta *
                  c(std::sinh(xi) * std::cos(xi) - std::cosh(xi) * std::sin(xi),
                    std::sinh(xi) * std::cos(xi) + std::cosh(xi) * std::sin(xi));
    // The 1,2 element of Zse Z Zsi, Zs = [[1, -R], [0, 1]].
    const c total12 = -rsi * (z11 - rse * z21) + (z12 - rse * z11);
    return 1.0 / std::abs(total12);
}

/// The L2D of the "L factors" table of a run's boundary results; -1 when there is none.
double tableL2d(const parameter_map_t& run)
{
    const parameter_map_t* advanced = ky::findParameterMap("advanced_results", run);
    const parameter_map_t* boundary =
        advanced ? ky::findParameterMap("boundary", *advanced) : nullptr;
    const auto found = boundary ? boundary->find("l_table") : parameter_map_t::const_iterator();
    if (!boundary || found == boundary->end())
        return -1.0;
    const auto* rows = boost::any_cast<std::vector<boost::any>>(&found->second);
    const auto* row =
        rows && rows->size() == 1 ? boost::any_cast<parameter_map_t>(&rows->front()) : nullptr;
    double l2d = -1.0;
    if (row)
        ky::getDoubleParameter("l2d", *row, l2d);
    return l2d;
}

/// The binds of the rows a result descriptor list gives, nested ones as "outer/inner".
void rowBinds(const ParameterVector& descriptors, const std::string& prefix,
              std::set<std::string>& out)
{
    for (const parameter_map_t& d : descriptors)
    {
        const std::string bind = prefix + getParameterString("bind", d);
        out.insert(bind);
        const auto nested = d.find("parameter_map");
        if (nested == d.end())
            continue;
        ParameterVector inner;
        if (const auto* list = boost::any_cast<std::vector<boost::any>>(&nested->second))
            for (const boost::any& entry : *list)
                if (const auto* map = boost::any_cast<parameter_map_t>(&entry))
                    inner.push_back(*map);
        rowBinds(inner, bind + "/", out);
    }
}

// A wall simulated and saved by an earlier version, before its simulation settings fed the run:
// it opens with every setting and every stored result as that version wrote them. Its scripts
// were an earlier release, replaced by today's, so the results are out of date: the progress
// row says so, and the Simulation page runs again, with the settings as stored, giving U and the
// L-factor table. Saved by today's program it reopens current. A changed setting then makes the
// results stale and the page runs again.
TEST_F(MainFrameProject, AnEarlierVersionsSimulatedWallOpensWithItsSettingsAndResults)
{
    if (IsSkipped())
        return;
    Answers ok({wxID_OK});
    ASSERT_TRUE(loadEarlierWall());
    const auto graph = project->getValidatorGraph();
    const auto simulator = graph->getSimulatorValidator();
    const auto settings = earlier_wall::settingsNode(*graph);
    ASSERT_TRUE(simulator && settings);
    earlier_wall::expectSettings(settings->getParameterMap(), earlier_wall::kSettings);

    const parameter_map_t& results = simulator->getParameterMap();
    double lf2d = 0.0;
    ASSERT_TRUE(ky::getDoubleParameter("lf2d", results, lf2d));
    EXPECT_EQ(lf2d, earlier_wall::kLf2d);
    const double expectedL2d = 1.0 / (0.13 + 0.2 / 0.5 + 0.04);
    EXPECT_NEAR(lf2d, expectedL2d, 1e-9);
    for (int n = 0; n < 3; ++n)
    {
        const std::string name = "simulation_" + std::to_string(n + 1);
        SCOPED_TRACE(name);
        const parameter_map_t* run = ky::findParameterMap(name.c_str(), results);
        ASSERT_TRUE(run);
        EXPECT_EQ(getParameterString("boundary_variant", *run), earlier_wall::kRuns[n].variant);
        double triangles = 0.0, mold = -1.0;
        ky::getDoubleParameter("triangles", *run, triangles);
        ky::getDoubleParameter("mold_length", *run, mold);
        EXPECT_EQ(triangles, earlier_wall::kTriangles);
        EXPECT_EQ(mold, earlier_wall::kRuns[n].moldLength);
        EXPECT_EQ(faceFlow(*run, L"Internal Wall"), earlier_wall::kInsideFlow);
        EXPECT_EQ(faceFlow(*run, L"External Wall"), earlier_wall::kOutsideFlow);
    }
    const parameter_map_t* flows = ky::findParameterMap("simulation_1", results);
    ASSERT_TRUE(flows && flows->count("dynamic_lag"));
    const auto* lag = boost::any_cast<boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults>>(
        &flows->at("dynamic_lag"));
    ASSERT_TRUE(lag && *lag);
    const double stored[] = {(*lag)->dynamic_u_modulus,
                             (*lag)->dynamic_u_time_shift,
                             (*lag)->dynamic_u_attenuation,
                             (*lag)->y_11_modulus,
                             (*lag)->y_11_argument,
                             (*lag)->y_22_modulus,
                             (*lag)->y_22_argument,
                             (*lag)->k_1,
                             (*lag)->k_2,
                             (*lag)->period_length};
    for (std::size_t i = 0; i < std::size(stored); ++i)
        EXPECT_EQ(stored[i], earlier_wall::kLag[i]) << i;
    const double y12 = periodicTransmittance(0.2, 0.5, 1200.0 * 1000.0, 0.13, 0.04, 86400.0);
    EXPECT_NEAR((*lag)->dynamic_u_modulus, y12, 0.005 * y12);

    // Out of date, and said so at once.
    EXPECT_FALSE(simulator->isValid());
    EXPECT_EQ(termivo_test::progressRow(*frame), earlier_wall::kOutOfDateNote);

    // The Simulation page runs again (a run replaces the whole map), with the stored settings;
    // today's scripts add U and the L-factor table.
    simulator->getParameterMap()["not_run_again"] = true;
    enterPage(4);
    EXPECT_TRUE(simulator->isValid());
    EXPECT_FALSE(simulator->getParameterMap().count("not_run_again")) << "no run";
    EXPECT_NE(termivo_test::progressRow(*frame), earlier_wall::kOutOfDateNote);
    earlier_wall::expectSettings(settings->getParameterMap(), earlier_wall::kSettings);
    ASSERT_TRUE(ky::getDoubleParameter("lf2d", simulator->getParameterMap(), lf2d));
    EXPECT_NEAR(lf2d, expectedL2d, 1e-9);
    flows = ky::findParameterMap("simulation_1", simulator->getParameterMap());
    ASSERT_TRUE(flows);
    double u = 0.0, width = 0.0;
    EXPECT_TRUE(ky::getDoubleParameter("u", *flows, u));
    EXPECT_TRUE(ky::getDoubleParameter("width", *flows, width));
    EXPECT_NEAR(width, 1.0, 1e-9);
    EXPECT_NEAR(u, expectedL2d / 1.0, 1e-9);
    EXPECT_NEAR(tableL2d(*flows), expectedL2d, 1e-9);
    EXPECT_TRUE(flows->count("dynamic_lag"));
    std::set<std::string> rows;
    rowBinds(simulator->getDescriptors(), "", rows);
    for (const char* row :
         {"lf2d", "simulation_1/u", "simulation_1/advanced_results/boundary/l_table"})
        EXPECT_TRUE(rows.count(row)) << row;

    // Saved by today's program and opened again: current, shown without a run.
    ASSERT_TRUE(frame->saveProjectAs(file("today.svs")));
    ASSERT_TRUE(frame->loadProject(file("today.svs")));
    const auto reopened = project->getValidatorGraph()->getSimulatorValidator();
    const auto reopenedSettings = earlier_wall::settingsNode(*project->getValidatorGraph());
    ASSERT_TRUE(reopened && reopenedSettings);
    EXPECT_TRUE(reopened->isValid());
    reopened->getParameterMap()["not_run_again"] = true;
    enterPage(4);
    EXPECT_TRUE(reopened->isValid());
    EXPECT_TRUE(reopened->getParameterMap().count("not_run_again")) << "ran again";
    EXPECT_NE(termivo_test::progressRow(*frame), earlier_wall::kOutOfDateNote);
    earlier_wall::expectSettings(reopenedSettings->getParameterMap(), earlier_wall::kSettings);

    // The thermal lag switched off: stale, and the next visit runs again, without the lag.
    setComputeLag(*reopenedSettings, false);
    EXPECT_FALSE(reopened->isValid());
    enterPage(3);
    enterPage(4);
    EXPECT_TRUE(reopened->isValid());
    EXPECT_FALSE(reopened->getParameterMap().count("not_run_again")) << "no run";
    ASSERT_TRUE(ky::getDoubleParameter("lf2d", reopened->getParameterMap(), lf2d));
    EXPECT_NEAR(lf2d, expectedL2d, 1e-9);
    flows = ky::findParameterMap("simulation_1", reopened->getParameterMap());
    ASSERT_TRUE(flows);
    EXPECT_FALSE(flows->count("dynamic_lag"));
}

// The same wall saved by that version after a setting was changed on its Simulation page, which
// stored the settings node current: every setting survives opening and the run that follows.
// Without the automatic run the page shows its stored results, with the out-of-date note.
TEST_F(MainFrameProject, AnEarlierVersionsWallSavedAfterASettingChangeKeepsEverySetting)
{
    if (IsSkipped())
        return;
    termivo_test::writeFile(narrow(file("changed.svs")),
                            termivo_test::readFile(earlier_wall::settingChangedPath()));
    Answers ok({wxID_OK});
    ASSERT_TRUE(frame->loadProject(file("changed.svs")));
    const auto graph = project->getValidatorGraph();
    const auto simulator = graph->getSimulatorValidator();
    const auto settings = earlier_wall::settingsNode(*graph);
    ASSERT_TRUE(simulator && settings);
    earlier_wall::expectSettings(settings->getParameterMap(),
                                 earlier_wall::kSettingChangedSettings);
    double lf2d = 0.0;
    EXPECT_TRUE(ky::getDoubleParameter("lf2d", simulator->getParameterMap(), lf2d));
    EXPECT_EQ(lf2d, earlier_wall::kLf2d);
    EXPECT_FALSE(simulator->isValid());

    simulator->getParameterMap()["not_run_again"] = true;
    // Without the automatic run the page shows the stored results, out of date and said so.
    group("simulation")["auto_on_simulation_tab"] = false;
    enterPage(1);
    enterPage(4);
    EXPECT_FALSE(simulator->isValid());
    EXPECT_TRUE(simulator->getParameterMap().count("not_run_again")) << "ran";
    EXPECT_EQ(termivo_test::progressRow(*frame), earlier_wall::kOutOfDateNote);
    group("simulation")["auto_on_simulation_tab"] = true;
    enterPage(3);
    enterPage(4);
    EXPECT_TRUE(simulator->isValid());
    EXPECT_FALSE(simulator->getParameterMap().count("not_run_again")) << "no run";
    earlier_wall::expectSettings(settings->getParameterMap(),
                                 earlier_wall::kSettingChangedSettings);
    EXPECT_TRUE(ky::getDoubleParameter("lf2d", simulator->getParameterMap(), lf2d));
    EXPECT_NEAR(lf2d, 1.0 / (0.13 + 0.2 / 0.5 + 0.04), 1e-9);
}

// With the automatic run off the update-simulation button runs the earlier version's wall as
// entering the page does with it on. The earlier version's note goes with that run: results
// out of date again afterwards (a setting changed behind the page) say so in other words. The
// run is read for its state only: the wall's thermal lag is switched off before it. The page
// shows the button whatever its scroll position was before the project was opened.
TEST_F(MainFrameProject, TheUpdateButtonRunsAnEarlierWallAndItsNoteGoesWithTheRun)
{
    if (IsSkipped())
        return;
    Answers ok({wxID_OK});
    group("simulation")["auto_on_simulation_tab"] = false;
    ASSERT_TRUE(loadEarlierWall());
    enterPage(4);
    auto* page = dynamic_cast<wxScrolledWindow*>(frame->notebook->GetPage(4));
    ASSERT_TRUE(page);
    page->Scroll(0, 100000);
    int x = 0, y = 0;
    page->GetViewStart(&x, &y);
    ASSERT_GT(y, 0) << "the page does not scroll";
    wxWindow* button = frame->m_updateSimulationButton;
    const auto expectButtonShown = [&](const char* after)
    {
        EXPECT_TRUE(button->IsShownOnScreen()) << after;
        EXPECT_TRUE(wxRect(page->GetClientSize()).Contains(button->GetRect()))
            << after << ": the button at " << button->GetPosition().y << " of "
            << page->GetClientSize().y;
    };
    ASSERT_TRUE(loadEarlierWall());
    enterPage(4);
    expectButtonShown("another open");
    // Left scrolled down (as a focused field scrolls it), then entered from another page.
    enterPage(3);
    page->Scroll(0, 100000);
    enterPage(4);
    expectButtonShown("entered again");
    const auto simulator = project->getValidatorGraph()->getSimulatorValidator();
    const auto settings = earlier_wall::settingsNode(*project->getValidatorGraph());
    ASSERT_TRUE(simulator && settings);
    EXPECT_FALSE(simulator->isValid());
    EXPECT_EQ(termivo_test::progressRow(*frame), earlier_wall::kOutOfDateNote);
    setComputeLag(*settings, false);

    clickUpdateSimulation();
    EXPECT_TRUE(simulator->isValid()) << "the button ran nothing";
    EXPECT_TRUE(frame->staleResultsNote().empty());
    EXPECT_NE(termivo_test::progressRow(*frame), earlier_wall::kOutOfDateNote);

    setComputeLag(*settings, true);
    ASSERT_FALSE(simulator->isValid());
    enterPage(3);
    enterPage(4);
    EXPECT_FALSE(simulator->isValid()) << "ran with the automatic run off";
    EXPECT_EQ(termivo_test::progressRow(*frame),
              L"The results are out of date: the project changed since they were made.");
}

// Whatever makes the simulation node stale, through a stage before it or behind a panel, says at
// once that the results are out of date: in the progress row and at the top of the Results
// panel, without the Simulation page being entered. Undo with nothing to undo changes nothing.
TEST_F(MainFrameProject, EveryChangeTheRunReadsShowsTheNoteAtOnceAndAnEmptyUndoNone)
{
    if (IsSkipped())
        return;
    Answers ok({wxID_OK});
    ASSERT_TRUE(loadEarlierWall());
    const auto graph = project->getValidatorGraph();
    const auto simulator = graph->getSimulatorValidator();
    const auto settings = earlier_wall::settingsNode(*graph);
    ASSERT_TRUE(simulator && settings);
    group("simulation")["auto_on_simulation_tab"] = false;
    setComputeLag(*settings, false);
    enterPage(4);
    clickUpdateSimulation();
    ASSERT_TRUE(simulator->isValid());
    ASSERT_TRUE(frame->staleResultsNote().empty());

    const std::wstring note =
        L"The results are out of date: the project changed since they were made.";
    auto panelNote = [&]
    {
        auto* text = dynamic_cast<wxStaticText*>(
            frame->m_resultsParamsPanel->FindWindow(ZavokInteractiveWidgets::kResultsNoteName));
        if (!text || !text->IsShown())
            return std::wstring();
        wxString label = text->GetLabel();
        label.Replace("\n", " ");
        return label.ToStdWstring();
    };
    auto undo = [&]
    {
        wxCommandEvent command(wxEVT_MENU, 1014);
        frame->GetEventHandler()->ProcessEvent(command);
    };

    // Every page's undo history is empty after the run: no note and no run.
    for (int page = 3; page >= 0; --page)
    {
        SCOPED_TRACE(page);
        enterPage(page);
        undo();
        wxTheApp->Yield(true);
        EXPECT_TRUE(simulator->isValid());
        EXPECT_FALSE(project->getResultsState().isOutOfDate());
        EXPECT_TRUE(panelNote().empty());
    }

    wxCommandEvent command;
    struct Cause
    {
        const char* name;
        int page;
        std::function<void()> make;
    };
    const Cause causes[] = {
        {"a flow hint", 0, [&] { frame->OnFlowHintBottomToTop(command); }},
        {"a cavity's flow", 0, [&] { frame->OnCavityFlowUpwards(command); }},
        {"the automatic adiabatic areas", 0,
         [&]
         {
             frame->m_autoAdiabaticCheck->SetValue(!frame->m_autoAdiabaticCheck->GetValue());
             frame->OnAutoAdiabatic(command);
         }},
        {"a transform", 0,
         [&] { frame->transformProject(termivo_test::translation(0.1f, 0.0f)); }},
        {"an elements group added", 1, [&] { frame->OnAddElementsGroup(command); }},
        {"an elements group removed", 1,
         [&]
         {
             Answers yes({wxID_YES});
             frame->OnRemoveElementsGroup(command);
         }},
        {"a setting changed behind its panel", 2, [&] { setComputeLag(*settings, true); }},
    };
    for (const Cause& cause : causes)
    {
        SCOPED_TRACE(cause.name);
        enterPage(cause.page);
        // What the run made stands as current before each cause.
        project->getResultsState().markCurrent();
        wxTheApp->Yield(true);
        ASSERT_TRUE(panelNote().empty());
        cause.make();
        wxTheApp->Yield(true);
        EXPECT_EQ(termivo_test::progressRow(*frame), note);
        EXPECT_EQ(panelNote(), note);
        EXPECT_EQ(frame->notebook->GetSelection(), cause.page);
    }
}

// A report made from results out of date starts with the note, in the report's language (that
// of its shipped templates), whatever the interface's; a report of current results has none.
// The run that makes them current leaves out the wall's thermal lag, which no report here reads.
TEST_F(MainFrameProject, AReportOfResultsOutOfDateStartsWithTheNoteInItsLanguage)
{
    if (IsSkipped())
        return;
    Answers ok({wxID_OK});
    ASSERT_TRUE(loadEarlierWall());
    group("simulation")["auto_on_simulation_tab"] = false;
    // As the script methods do: generateReport() opens the window, saveReport() writes it.
    const auto firstLine = [&](const std::string& language)
    {
        group("localization")["language"] = language;
        EXPECT_TRUE(frame->openReport(std::wstring()));
        const std::wstring path = folder.wide() + L"/report.txt";
        EXPECT_TRUE(frame->saveReport(path));
        frame->closeReportWindow();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        const std::string text = termivo_test::readFile(wxString(path).utf8_string());
        return text.substr(0, text.find('\n'));
    };
    // In the template's language, whatever the session's: the wall's English template keeps
    // it English in an Italian session, the Italian default template makes it Italian.
    EXPECT_EQ(firstLine("en_US"), "The results are out of date: an earlier version made them.");
    EXPECT_EQ(firstLine("it_IT"), "The results are out of date: an earlier version made them.");
    frame->reportFrame->newReport();
    EXPECT_EQ(firstLine("it_IT"),
              "I risultati non sono aggiornati: li ha prodotti una versione precedente.");

    const auto settings = earlier_wall::settingsNode(*project->getValidatorGraph());
    ASSERT_TRUE(settings);
    setComputeLag(*settings, false);
    enterPage(4);
    wxCommandEvent click(wxEVT_BUTTON, frame->m_updateSimulationButton->GetId());
    click.SetEventObject(frame->m_updateSimulationButton);
    frame->m_updateSimulationButton->GetEventHandler()->ProcessEvent(click);
    frame->waitForTasks();
    wxTheApp->Yield(true);
    ASSERT_TRUE(frame->staleResultsNote().empty());
    EXPECT_EQ(firstLine("en_US").find("out of date"), std::string::npos);
    EXPECT_EQ(firstLine("it_IT").find("non sono aggiornati"), std::string::npos);
}

// The words the program writes into a report (a results group's name, the month a run took)
// are in the report's language, that of its template, as the note is: the wall's English
// template in an Italian session has none of the Italian ones the session holds them in, and
// today's Italian default template in an English session has them in Italian.
TEST_F(MainFrameProject, TheProgramsWordsInAReportFollowTheTemplatesLanguage)
{
    if (IsSkipped())
        return;
    Answers ok({wxID_OK});
    const std::wstring catalogues = programFolder + L"/locale";
    // A session as the program sets one up, Italian or English; the next test finds none.
    struct Session
    {
        Session(const std::wstring& folder, bool italian)
        {
            if (italian)
            {
                auto* translations = new wxTranslations;
                wxTranslations::Set(translations);
                translations->SetLanguage(wxLANGUAGE_ITALIAN);
                wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder);
                for (const std::wstring& name : ZavokInteractiveWidgets::catalogueNames())
                    translations->AddCatalog(name);
            }
            ky::setTranslator(&ZavokInteractiveWidgets::translateCallback);
            ky::setInterfaceTexts(ZavokInteractiveWidgets::shippedInterfaceTexts(folder));
        }
        ~Session()
        {
            ky::setTranslator(ky::translator_t());
            ky::setInterfaceTexts(nullptr);
            wxTranslations::Set(nullptr);
        }
    };
    const auto reportText = [&](const std::string& language)
    {
        group("localization")["language"] = language;
        EXPECT_TRUE(frame->openReport(std::wstring()));
        const std::wstring path = folder.wide() + L"/report.txt";
        EXPECT_TRUE(frame->saveReport(path));
        frame->closeReportWindow();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        return wxString::FromUTF8(termivo_test::readFile(wxString(path).utf8_string()));
    };
    const auto italian = [&](const char* english)
    {
        std::wstring out;
        ZavokInteractiveWidgets::languageTranslator("it_IT", catalogues)(english, out);
        EXPECT_NE(out, wxString::FromUTF8(english).ToStdWstring()) << english;
        return wxString(out);
    };
    const wxString groups = "Boundary groups", worst = " (worst)";
    const wxString gruppi = italian("Boundary groups"), peggiore = " (" + italian("worst") + ")";
    {
        Session italianSession(catalogues, true);
        ASSERT_TRUE(loadEarlierWall());
        group("simulation")["auto_on_simulation_tab"] = false;
        // The session holds the program's words in Italian.
        ASSERT_EQ(ky::translate("Boundary groups"), gruppi.ToStdWstring());
        const wxString text = reportText("it_IT");
        EXPECT_NE(text.Find("out of date"), wxNOT_FOUND) << "not the wall's English template";
        EXPECT_NE(text.Find(groups), wxNOT_FOUND) << text;
        EXPECT_NE(text.Find(worst), wxNOT_FOUND) << text;
        EXPECT_EQ(text.Find(gruppi), wxNOT_FOUND) << text;
        EXPECT_EQ(text.Find(peggiore), wxNOT_FOUND) << text;
    }
    // An English session: the wall's words are English, the Italian template's report Italian.
    Session englishSession(catalogues, false);
    ASSERT_TRUE(loadEarlierWall());
    frame->reportFrame->newReport();
    const wxString text = reportText("it_IT");
    EXPECT_NE(text.Find("non sono aggiornati"), wxNOT_FOUND) << "not the Italian template";
    EXPECT_NE(text.Find(gruppi), wxNOT_FOUND) << text;
    EXPECT_NE(text.Find(peggiore), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find(groups), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find(worst), wxNOT_FOUND) << text;
}

} // namespace main_frame_project_test
