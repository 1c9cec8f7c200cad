#pragma once
// The program's application object: settings (per-user file, then the custom settings folder),
// language, climatic data (Italy first, then every country folder under "Data"), the embedded
// interpreter, the project and the main window.

#include "app/ClimaticLoader.h"
#include "app/ZavokSoftware1App.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

class wxFrame;

namespace Termivo
{

class ProjectData;
class Settings;

/// What the main window is built from. References stay valid while the application lives.
struct StartContext
{
    boost::shared_ptr<ProjectData> project;
    boost::shared_ptr<Settings> settings;
    boost::shared_ptr<ky::UnitsManager> unitsManager;
    const std::vector<ky::heat_conduction_2d::ClimaticData>* climaticData = nullptr;
    std::wstring programFolder;
    std::wstring userDataFolder;
    std::wstring startFile;
    boost::shared_ptr<wxFileHistory> fileHistory;
};

/// Builds the main window (without a parent; the toolkit owns it). The window opens
/// `startFile` itself when it is not empty.
typedef std::function<wxFrame*(const StartContext&)> frame_factory_t;

/// For every simulation task of the project, in order, its start-up action; the number of
/// tasks. The program's own task type has nothing to do at start-up.
int runStartupActions(ProjectData& project);

class TermivoApp : public ZavokInteractiveWidgets::ZavokSoftware1App
{
public:
    /// Folders, result serializers, product values, settings (per-user "settings.bin", then the
    /// custom folder's when "settings_default_folder" is false and a custom folder is named).
    TermivoApp();
    ~TermivoApp() override;

    /// After the base: working directory = program folder, climatic data, interpreter,
    /// project, main window (shown and maximised), start-up actions.
    bool OnInit() override;
    /// Saves the settings (per-user folder, and the custom folder when one is in use), ends
    /// the interpreter, then the base's exit.
    int OnExit() override;

    /// Applies the settings' language code ("en_US", "it_IT"; anything else: the system's).
    void setLanguage(const std::string& code);

    /// Loads "Data/<key>/climaticCities.csv" and "climaticTowns.csv" (relative to the working
    /// directory) as a country named `name` (ClimaticLoader::load); messages in message boxes.
    void loadClimaticData(const std::wstring& key, const std::wstring& name,
                          const std::wstring& code, bool verbose);
    /// Italy ("it_IT", "Italia", "IT", verbose), then every folder under "Data", silently.
    void loadAllClimaticData();

    /// Appends "About <product>..." to the last menu of the main frame and binds OnAbout to
    /// it; nothing without a main frame, a menu bar or a menu, or when already added.
    void addAboutMenuItem();

    /// Replaces the builder of the main window; the default is a plain frame titled "Sporvex".
    static void setFrameFactory(frame_factory_t factory);

    boost::shared_ptr<Settings> getSettings() const { return settings; }
    boost::shared_ptr<ProjectData> getProject() const { return project; }
    const std::vector<ky::heat_conduction_2d::ClimaticData>& getClimaticData() const;

protected:
    void initLanguage() override;

private:
    /// The custom settings folder in use, or empty when the per-user folder alone is used.
    std::wstring customSettingsFolder() const;

    boost::shared_ptr<ProjectData> project;
    boost::shared_ptr<Settings> settings;
    ClimaticLoader climatic;
    bool pythonStarted = false;
};

} // namespace Termivo
