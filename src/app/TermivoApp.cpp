#include "app/TermivoApp.h"

#ifdef TERMIVO_HAVE_MAIN_FRAME
#include "app/MainFrame.h"
#endif

#include "app/Language.h"
#include "app/ZavokAboutDlg.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/ResultAnyTypes.h"
#include "project/ProjectData.h"
#include "project/Settings.h"
#include "project/SettingsFile.h"
#include "project/SoftwareVersion.h"
#ifdef TERMIVO_HAVE_REPORTS
#include "reports/PlotControl.h"
#endif
#include "scripting/PythonInterpreter.h"
#include "widgets/IconLoader.h"
#include "wxbase/Platform.h"

#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/iconbndl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <cstdio>

namespace Termivo
{

using ky::heat_conduction_2d::ClimaticData;

namespace
{

frame_factory_t& frameFactory()
{
    static frame_factory_t factory = [](const StartContext& context) -> wxFrame*
    {
#ifdef TERMIVO_HAVE_MAIN_FRAME
        // The frame shares the application's settings map itself, not a copy.
        const boost::shared_ptr<parameter_map_t> parameters(context.settings,
                                                            &context.settings->parameters);
        static const std::vector<ClimaticData> noClimaticData;
        return new MainFrame(nullptr, context.project, parameters, context.unitsManager,
                             context.climaticData ? *context.climaticData : noClimaticData,
                             context.programFolder, context.userDataFolder, context.startFile);
#else
        (void)context;
        return new wxFrame(nullptr, wxID_ANY, wxT("Sporvex"));
#endif
    };
    return factory;
}

/// The program's own picture at the sizes window managers and task bars ask for.
wxIconBundle programIcons()
{
    const wxBitmapBundle picture =
        ZavokInteractiveWidgets::loadIconBundle(wxT("Icons/Sporvex.svg"), wxSize(32, 32));
    wxIconBundle icons;
    for (int size : {16, 24, 32, 48, 64, 128})
    {
        wxIcon icon;
        icon.CopyFromBitmap(picture.GetBitmap(wxSize(size, size)));
        icons.AddIcon(icon);
    }
    return icons;
}

void showMessage(const std::wstring& text)
{
    wxMessageBox(text, wxT("Message"), wxOK | wxCENTRE);
}

} // namespace

int runStartupActions(ProjectData& project)
{
    // SimulationTask has no start-up action; the count is what callers use.
    return static_cast<int>(project.getSimulationTasks().size());
}

TermivoApp::TermivoApp()
    : ZavokSoftware1App(L"2"), settings(new Settings), climatic(L"Data", &showMessage)
{
    ky::heat_conduction_2d::registerResultAnySerializers();
    versionMajor = kSoftwareVersionMajor;
    versionMinor = kSoftwareVersionMinor;
    versionRevision = kSoftwareVersionRevision;
    aboutIconPath = L"Icons/sporvex2AboutIcon.png";
    productName = L"Sporvex";

    settings->load(userDataFolder + L"/settings.bin");
    const std::wstring custom = customSettingsFolder();
    if (!custom.empty())
        settings->load(custom + L"/settings.bin");
}

TermivoApp::~TermivoApp() = default;

std::wstring TermivoApp::customSettingsFolder() const
{
    const parameter_map_t* gui = ky::findParameterMap("gui", settings->parameters);
    if (!gui)
        return std::wstring();
    bool useDefault = true;
    getParameter("settings_default_folder", *gui, useDefault);
    std::wstring folder;
    if (!useDefault)
        ky::getWStringParameter("settings_custom_folder", *gui, folder);
    return folder;
}

void TermivoApp::initLanguage()
{
    std::string code;
    if (const parameter_map_t* localization =
            ky::findParameterMap("localization", settings->parameters))
        ky::getStringParameter("language", *localization, code);
    setLanguage(code);
    rebuildSettingsDescriptor();
}

void TermivoApp::setLanguage(const std::string& code)
{
    applyToolkitLanguage(ZavokInteractiveWidgets::toolkitLanguage(code));
}

const std::vector<ClimaticData>& TermivoApp::getClimaticData() const
{
    return climatic.countries();
}

void TermivoApp::loadClimaticData(const std::wstring& key, const std::wstring& name,
                                  const std::wstring& code, bool verbose)
{
    climatic.load(key, name, code, verbose);
}

void TermivoApp::loadAllClimaticData()
{
    climatic.loadAll();
}

bool TermivoApp::OnInit()
{
    if (!ZavokSoftware1App::OnInit())
        return false;

    if (!wxSetWorkingDirectory(programFolder))
    {
        std::fprintf(stderr, "Cannot enter the program folder %s\n",
                     ky::platform::toFileName(programFolder).c_str());
        return false;
    }
    ProjectData::setDataFolder(ky::platform::toFileName(programFolder));

    loadAllClimaticData();

    // Only the interpreter started here is ended here.
    pythonStarted = initializePython();

    project.reset(
        new ProjectData(climatic.countries(), Settings(), ky::math::vec2<double>(2.0, 2.0)));

#ifdef TERMIVO_HAVE_REPORTS
    // Before any form is built: the "plot" editors draw through the reports library.
    Termivo::registerResultEditors();
#endif

    StartContext context;
    context.project = project;
    context.settings = settings;
    context.unitsManager = unitsManager;
    context.climaticData = &climatic.countries();
    context.programFolder = programFolder;
    context.userDataFolder = userDataFolder;
    context.startFile = startFile;
    context.fileHistory = fileHistory;
    wxFrame* frame = frameFactory()(context);
    if (!frame)
        return false;
    mainFrame = frame;
    SetTopWindow(frame);
    frame->SetIcons(programIcons());
    frame->Show();
    frame->Maximize();

    addAboutMenuItem();
    runStartupActions(*project);
    return true;
}

void TermivoApp::addAboutMenuItem()
{
    auto* frame = dynamic_cast<wxFrame*>(mainFrame);
    if (!frame || aboutMenuItemAdded)
        return;
    const int id = ZavokInteractiveWidgets::appendAboutMenuItem(frame->GetMenuBar(), productName);
    if (id == wxID_NONE)
        return;
    Bind(wxEVT_MENU, &ZavokSoftware1App::OnAbout, this, id);
    aboutMenuItemId = id;
    aboutMenuItemAdded = true;
}

int TermivoApp::OnExit()
{
    settings->save(userDataFolder + L"/settings.bin");
    const std::wstring custom = customSettingsFolder();
    if (!custom.empty())
        settings->save(custom + L"/settings.bin");
    // The project's contexts hold Python objects: they go before the interpreter.
    project.reset();
    if (pythonStarted)
        finalizePython();
    pythonStarted = false;
    return ZavokSoftware1App::OnExit();
}

void TermivoApp::setFrameFactory(frame_factory_t factory)
{
    frameFactory() = std::move(factory);
}

} // namespace Termivo
