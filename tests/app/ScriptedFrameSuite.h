#pragma once
// A main window over an empty project in English, driven as a script drives it: pages shown
// with their steps joined, and runs whose L2D is read back.

#include "app/MainFrame.h"
#include "core/ParameterMap.h"
#include "core/UnitsManager.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "project/ProjectData.h"
#include "project/Settings.h"

#include "merge/MergeTestSupport.h"

#include <boost/any.hpp>
#include <boost/make_shared.hpp>

#include "AppTestSupport.h"
#include "TestMainFrame.h"
#include "WxSuiteSupport.h"

#include <cmath>
#include <cstring>
#include <string>

namespace termivo_test
{

class ScriptedFrameSuite : public MainWindowSuite
{
protected:
    void SetUp() override
    {
        MainWindowSuite::SetUp();
        if (IsSkipped())
            return;
        Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
        project = merge_test::makeProject();
        project->reset(true);
        Termivo::Settings defaults;
        settings = boost::make_shared<parameter_map_t>(defaults.parameters);
        boost::any_cast<parameter_map_t&>(settings->at("localization"))["language"] =
            std::string("en_US");
        boost::any_cast<parameter_map_t&>(settings->at("gui"))["save_load_settings_projects"] =
            false;
        units = boost::make_shared<ky::UnitsManager>();
        units->setUnitSystem(L"SI");
        frame = showTestFrame(project, settings, units, L"" TERMIVO_PROGRAM_FOLDER, folder.wide());
    }
    void TearDown() override { closeTestFrame(frame); }

    /// What a script's page change does: the page shown, its step run and joined.
    void showPage(int page)
    {
        if (frame->currentPage() == page)
            return;
        frame->selectPageSilently(page);
        frame->waitForTasks();
        frame->handlePageChanged(page);
        frame->waitForTasks();
        frame->enableInterface(1);
    }

    /// What a script's simulate() does; the run's L2D, NaN when it failed.
    double run()
    {
        frame->setVerbose(false);
        frame->setSimulationRequest(true);
        frame->runPageStep(Termivo::ScriptableFrame::PageSimulation);
        frame->waitForTasks();
        showPage(Termivo::ScriptableFrame::PageSimulation);
        frame->setVerbose(true);
        double l2d = std::nan("");
        if (frame->taskSucceeded(Termivo::ScriptableFrame::TaskSimulation))
            ky::getDoubleParameter(
                "lf2d",
                frame->project->getValidatorGraph()->getSimulatorValidator()->getParameterMap(),
                l2d);
        return l2d;
    }

    /// A file of the test's own folder.
    std::wstring file(const char* name) const
    {
        return folder.wide() + L"/" + std::wstring(name, name + std::strlen(name));
    }

    TempFolder folder;
    boost::shared_ptr<Termivo::ProjectData> project;
    boost::shared_ptr<parameter_map_t> settings;
    boost::shared_ptr<ky::UnitsManager> units;
    Termivo::MainFrame* frame = nullptr;
};

} // namespace termivo_test
