#include "app/Language.h"

#include "core/StoredLabels.h"
#include "project/Settings.h"
#include "wxbase/Platform.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace ZavokInteractiveWidgets
{

const std::vector<std::wstring>& catalogueNames()
{
    static const std::vector<std::wstring> names = []
    {
        const std::wstring all = L"wxZavokSoftware1App termivo ky wxZavokAboutDlg "
                                 L"wxZavokConstructionMaterialsPanel wxZavokBoundaryPanel "
                                 L"wxZavokGraph2DPrimitivesPanel wxZavokSectionLinesDlg2 "
                                 L"wxZavokConstructionLayersDlg wxZavokImportDXFDlg "
                                 L"wxZavokISOSurfaceResistance wxZavokTreeLibrary wxZavokSpEditor "
                                 L"wxZavokConstructionMaterials2 wxZavokImageLibraryDlg wxMainFrame "
                                 L"wxPythonConsole wxViews wxLabelTool ";
        std::vector<std::wstring> out;
        std::size_t start = 0;
        for (std::size_t blank; (blank = all.find(L' ', start)) != std::wstring::npos;
             start = blank + 1)
            if (blank > start)
                out.push_back(all.substr(start, blank - start));
        return out;
    }();
    return names;
}

std::shared_ptr<ky::InterfaceTexts> shippedInterfaceTexts(const std::wstring& catalogueFolder)
{
    namespace fs = std::filesystem;
    auto texts = std::make_shared<ky::InterfaceTexts>();
    // The simulation script's titles: "Heat flows (1, 1, 1)", "L factors: Inside = 1 K".
    texts->addComposition("%s (%d, %d, %d)");
    texts->addComposition("%s: %s = 1 K");
    // The environments these titles name are the user's boundary names.
    texts->keepUserParts("%s: %s = 1 K", {1});
    texts->keepUserParts("Thermal lag: %s, daily wave on %s", {1});
    std::error_code error;
    const fs::path root(ky::platform::toFileName(catalogueFolder));
    std::vector<fs::path> languages;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        languages.push_back(it->path());
    // The same order in every run: the first catalogue that names a translation keeps it.
    std::sort(languages.begin(), languages.end());
    for (const fs::path& language : languages)
        for (const std::wstring& name : catalogueNames())
        {
            const fs::path file =
                language / "LC_MESSAGES" / (ky::platform::toFileName(name) + ".mo");
            // The program's catalogues are far smaller; a larger file is not one of them.
            std::string bytes;
            if (ky::platform::readSmallFile(ky::platform::fromFileName(file.string()), 16u << 20,
                                              bytes))
                texts->addCatalogue(bytes);
        }
    return texts;
}

int toolkitLanguage(const std::string& code)
{
    // "English" rather than "English (U.S.)": the source texts need no catalogue.
    if (code == "en_US")
        return wxLANGUAGE_ENGLISH;
    if (code == "it_IT")
        return wxLANGUAGE_ITALIAN;
    return wxLANGUAGE_DEFAULT;
}

int applyLanguage(int language, const std::wstring& catalogueFolder, wxLocale& locale,
                  bool& ownTranslations)
{
    ownTranslations = false;
    // The toolkit reports a locale it cannot set with a message box; a missing system locale
    // only means numbers and dates keep the C conventions, so nothing is shown.
    wxLogNull quiet;
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(catalogueFolder);

    int resolved = language;
    if (resolved == wxLANGUAGE_DEFAULT)
        resolved = wxLocale::GetSystemLanguage();
    // The toolkit knows only languages the system has a locale for; the catalogues do not
    // need one.
    if (resolved == wxLANGUAGE_UNKNOWN || resolved == wxLANGUAGE_DEFAULT)
        resolved =
            Termivo::systemLanguageCode() == "it_IT" ? wxLANGUAGE_ITALIAN : wxLANGUAGE_ENGLISH;

    wxTranslations* translations = nullptr;
    if (wxLocale::IsAvailable(resolved) && locale.Init(resolved, wxLOCALE_LOAD_DEFAULT))
        translations = wxTranslations::Get();
    if (!translations)
    {
        // Without the system locale the catalogues still apply.
        translations = new wxTranslations;
        ownTranslations = true;
        wxTranslations::Set(translations);
        translations->SetLanguage(static_cast<wxLanguage>(resolved));
        translations->AddStdCatalog();
    }

    // The system's own reasons ("Read-only file system") that the file messages quote; the
    // program's catalogues, added later, win where both hold a text.
    translations->AddCatalog("libc");

    int found = 0;
    for (const std::wstring& name : catalogueNames())
        if (translations->AddCatalog(name) && translations->IsLoaded(name))
            ++found;
    ky::setInterfaceTexts(shippedInterfaceTexts(catalogueFolder));
    return found;
}

ky::translator_t languageTranslator(const std::string& code, const std::wstring& catalogueFolder)
{
    if (code != "it_IT")
        return [](const char* text, std::wstring& out)
        { out = wxString::FromUTF8(text ? text : "").ToStdWstring(); };
    // Read once per folder: every report asks.
    static std::map<std::wstring, std::shared_ptr<wxTranslations>> loaded;
    std::shared_ptr<wxTranslations>& italian = loaded[catalogueFolder];
    if (!italian)
    {
        wxLogNull quiet;
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(catalogueFolder);
        italian = std::make_shared<wxTranslations>();
        italian->SetLanguage(wxLANGUAGE_ITALIAN);
        for (const std::wstring& name : catalogueNames())
            italian->AddCatalog(name);
    }
    const std::shared_ptr<const wxTranslations> catalogues = italian;
    return [catalogues](const char* text, std::wstring& out)
    {
        const wxString english = wxString::FromUTF8(text ? text : "");
        const wxString* translated = catalogues->GetTranslatedString(english);
        out = (translated ? *translated : english).ToStdWstring();
    };
}

void translateCallback(const char* text, std::wstring& out)
{
    out = wxGetTranslation(wxString::FromUTF8(text ? text : "")).ToStdWstring();
}

std::wstring tr(const char* text)
{
    std::wstring out;
    translateCallback(text, out);
    return out;
}

} // namespace ZavokInteractiveWidgets
