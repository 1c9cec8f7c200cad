#pragma once
// The application base of the widget library: program and data folders, the locale, the
// recent-files list and the command line, the translation hook of ky, the toolkit's image and
// rich-text handlers and the process exit code.

#include <boost/shared_ptr.hpp>

#include <wx/app.h>

#include <memory>
#include <string>

class wxCommandEvent;
class wxFileHistory;
class wxHelpProvider;
class wxLocale;
class wxWindow;

namespace ky
{
class UnitsManager;
}

namespace ZavokInteractiveWidgets
{

class ZavokSoftware1App : public wxApp
{
public:
    /// Fixes the folders, reads
    /// "config.cfg", creates the data folders and loads the recent-files list. The data folder
    /// of this program is named after the executable followed by `instanceSuffix`. When the
    /// per-user folders cannot be created the failure is remembered and OnInit refuses to start.
    explicit ZavokSoftware1App(const std::wstring& instanceSuffix);
    ~ZavokSoftware1App() override;

    /// Parses the command line, applies the language (initLanguage), registers the image,
    /// rich-text and memory file-system handlers and the help provider, and sets the numeric
    /// locale to "C". False (the program ends without a window) on a bad command line or when
    /// the per-user data folders are missing.
    bool OnInit() override;
    /// The main loop's result, or the code given to setExitCode when that is 0.
    int OnRun() override;
    /// Writes the recent-files list.
    int OnExit() override;
    /// One optional parameter, the file to open; no options. A relative name is taken from the
    /// working directory the program was started in.
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    boost::shared_ptr<wxFileHistory> getFileHistory() const { return fileHistory; }
    boost::shared_ptr<ky::UnitsManager> getUnitsManager() const { return unitsManager; }
    const std::wstring& getProgramFolder() const { return programFolder; }
    const std::wstring& getUserDataFolder() const { return userDataFolder; }
    const std::wstring& getSharedDataFolder() const { return sharedDataFolder; }
    const std::wstring& getUserTmpFolder() const { return userTmpFolder; }
    const std::wstring& getStartFile() const { return startFile; }
    int getDistributorBrand() const { return distributorBrand; }
    const std::wstring& getProductName() const { return productName; }
    /// "major.minor.revision".
    std::wstring getVersionString() const;
    wxWindow* getMainFrame() const { return mainFrame; }

    /// The process exit code used when the main loop itself ends with 0 (MainFrame.close).
    void setExitCode(int code) { exitCode = code; }
    int getExitCode() const { return exitCode; }

    /// Whether the last OnInit of any application object failed (for the process exit code).
    static bool initFailed();

    /// The About item's handler: shows the About dialog over the main frame.
    void OnAbout(wxCommandEvent& event);
    bool isAboutMenuItemAdded() const { return aboutMenuItemAdded; }

protected:
    /// Called by OnInit after the command line and before the numeric locale is set back to
    /// "C" (initialising a locale sets every category).
    virtual void initLanguage() {}
    /// Applies a toolkit language to `locale` and loads the catalogues from the program's
    /// "locale" folder.
    void applyToolkitLanguage(int language);

    boost::shared_ptr<ky::UnitsManager> unitsManager;
    wxWindow* mainFrame = nullptr;
    std::unique_ptr<wxLocale> locale;
    std::wstring programFolder;
    std::wstring userDataFolder;
    std::wstring sharedDataFolder;
    std::wstring userTmpFolder;
    std::wstring startFile;
    boost::shared_ptr<wxFileHistory> fileHistory;
    int distributorBrand = 0;
    std::wstring productName;
    int versionMajor = 1, versionMinor = 0, versionRevision = 9;
    std::wstring aboutIconPath = L"Icons/aboutIcon.png";
    int exitCode = 0;
    /// Set once the About item is in the main frame's menus and OnAbout is bound to its id.
    bool aboutMenuItemAdded = false;
    int aboutMenuItemId = 0;

private:
    bool userFoldersReady = false;
    std::string folderError;
    bool ownTranslations = false;
    wxHelpProvider* previousHelpProvider = nullptr;
    bool helpProviderInstalled = false;
};

} // namespace ZavokInteractiveWidgets
