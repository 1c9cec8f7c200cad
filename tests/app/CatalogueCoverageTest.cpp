// The Italian catalogues against the program's sources: every interface text that the code
// passes to a translation lookup (or to a helper that translates its label) has an Italian
// entry, every catalogue of the list ships, and the toolkit's own catalogue gives the message
// boxes' buttons in Italian.

#include "app/Language.h"
#include "app/ProjectCommandLogic.h"
#include "core/StoredLabels.h"
#include "core/Translate.h"
#include "project/ResultsState.h"
#include "support/PoCatalogue.h"
#include "support/SourceTexts.h"
#include "widgets_core/MaterialCatalogue.h"

#include <wx/init.h>
#include <wx/intl.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace catalogue_coverage_test
{

namespace fs = std::filesystem;
using namespace termivo_test;

// Checks the text in the Italian .po files against three sets of English texts: those a scanner
// picks out of the program's sources, the source notes of the material catalogue and a short list
// of quantity names. italianEntries merges the .po files into one map, which the lookup tests
// query. The first test pins the scanner on a fixed snippet, because the coverage test is only as
// good as what the scanner finds. The last test loads the built catalogues through the toolkit; it
// changes process-wide state and undoes it at the end.
const fs::path sourceRoot = fs::path(TERMIVO_TEST_DATA_DIR).parent_path();

// Merges the entries of every .po file in po/it into one map from English to Italian. An entry
// with empty Italian still goes into the map, so a caller who must tell "present" from
// "translated" passes `untranslated`, which receives "file.po: id" for each one.
std::map<std::string, std::string> italianEntries(std::vector<std::string>* untranslated = nullptr)
{
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(sourceRoot / "po" / "it"))
        if (entry.path().extension() == ".po")
            for (const auto& [id, str] : readCatalogue(entry.path()))
            {
                if (str.empty() && untranslated)
                    untranslated->push_back(entry.path().filename().string() + ": " + id);
                // emplace keeps the first entry for an id. Where two catalogues hold the same id,
                // the one kept depends on the directory's order, which is unspecified.
                all.emplace(id, str);
            }
    return all;
}

TEST(CatalogueCoverage, TheScannerFindsTextsAsTheCodeWritesThem)
{
    // A raw string, so escapes such as \xC2 and \" reach the scanner as they stand in a source
    // file, and the scanner has to decode them itself. `expected` holds the decoded bytes.
    const std::string code = R"code(
        // tr("in a comment")
        #define X tr("in a directive")
        std::wstring tr(const char* text);
        auto a = _("Plain"), b = tr("Joined " "parts");
        auto c = wxGetTranslation(wxString::FromUTF8("W/m\xC2\xB2K, \"quoted\"\n"));
        auto d = makeDescriptor("bind", "Label", "double", 0.0);
        auto e = appendMainItem(menu, 12, "Item", "CTRL+S");
        auto f = tr(variable), g = _("a" + x);
        auto h = makeDescriptor(bind(1, 2), "Nested", "int", 0);
        // A label helper, and one built on it; an array of records whose label is translated.
        Map entry(const char* bind, const char* label) { Map d; d["name"] = tr(label); return d; }
        Map number(const char* bind, const char* label, int x) const { return entry(bind, label); }
        auto i = entry("bind", "Entry"), j = number("bind", "Number", 1);
        struct Item { int id; const char* label; void show() const; };
        const Item items[] = {{1, "First"}, {2, wxT("Second")}, {3, nullptr}};
        void addAll(Menu& m) { for (const Item& item : items) m.add(item.id, tr(item.label)); }
        struct Other { int id; const char* label; };
        const Other others[] = {{1, "Elsewhere"}};
        // Choice lists: (key, label) or (label, key) pairs, as each builder takes them.
        auto k = makeChoices({{"key", "Choice"}, {"other", wxT("Other choice")}, {"x", y}});
        auto l = translatedChoices({{"Label first", "first"}});
        auto m = makeChoiceDescriptor("bind", "Chosen", "a", {{"a", "Entry A"}});
        // A run's failure text, translated where the failure is told.
        errorText_ = "Failed: " "why.";
        errorText_ = "Unknown " + name;
        bool same = errorText_ == "Compared";
    )code";
    // The order counts, and it is not that of the snippet: direct calls come first, then choice
    // lists, arrays of records and failure texts. "First" is therefore expected after "Label
    // first", though it is written earlier. "Elsewhere" is expected although only the `label` of
    // `items` is passed to tr. Texts in comments, directives and comparisons, and literals joined
    // to a variable, must not turn up.
    const std::vector<std::string> expected = {
        "Plain", "Joined parts", "W/m\xC2\xB2K, \"quoted\"\n", "Label", "Item", "Nested",
        "Entry", "Number", "Chosen", "Entry A", "Choice", "Other choice", "Label first",
        "First", "Second", "Elsewhere", "Failed: why."};
    EXPECT_EQ(interfaceTexts(code, seedTextArguments()), expected);
    // A header's helper serves every file; a .cpp file's helper only its own.
    const TextArguments shared = sharedTextArguments({"W entry(int b, const char* l) { tr(l); }"});
    // Positions count from 1: the label `l` is the second parameter of entry, hence 2.
    EXPECT_EQ(shared.at("entry"), std::set<int>{2});
    // Here the label is the first parameter, so "Own" is found only if the scan learns this helper
    // from the text it is scanning.
    const std::string other = "W entry(const char* l, int t) { tr(l); } W x = entry(\"Own\", 1);";
    EXPECT_EQ(interfaceTexts(other, seedTextArguments()), std::vector<std::string>{"Own"});
    // What a scan learns must not leak into the seed table, or one file's helper would be applied
    // to another file.
    EXPECT_EQ(seedTextArguments().count("entry"), 0u);

    for (const char* neutral : {"%", "1", "\xE2\x86\x91", "PVC", "L2D", "m", "\xCE\xBB"})
        EXPECT_TRUE(languageNeutral(neutral)) << neutral;
    // Shortness or digits alone do not make a text neutral: "m" is, but "mm" and "EN ISO 6946"
    // still need an entry, even if the Italian reads the same.
    for (const char* words : {"Up", "mm", "Ex. H", "EN ISO 6946", "kg/m\xC2\xB3"})
        EXPECT_FALSE(languageNeutral(words)) << words;
}

TEST(CatalogueCoverage, EveryInterfaceTextOfTheSourcesHasAnItalianEntry)
{
    std::vector<std::string> untranslated;
    const std::map<std::string, std::string> italian = italianEntries(&untranslated);
    EXPECT_TRUE(untranslated.empty()) << ::testing::PrintToString(untranslated);

    // Keyed by text, so a text used in several files is reported once, with the alphabetically
    // first of its files.
    std::map<std::string, std::set<std::string>> missing; // text -> files
    std::size_t scriptTexts = 0;
    const std::vector<SourceText> texts = programTexts(sourceRoot);
    for (const SourceText& t : texts)
    {
        scriptTexts += t.file.extension() == ".py";
        // An entry in any of the catalogues is enough. One with empty Italian counts as present
        // here; the check on `untranslated` above is what catches it.
        if (!languageNeutral(t.text) && !italian.count(t.text))
            missing[t.text].insert(fs::relative(t.file, sourceRoot).string());
    }
    // Fails if the scan stops reaching the Python scripts, whose texts would otherwise drop out of
    // the comparison unnoticed.
    EXPECT_GT(scriptTexts, 10u);
    // Texts that the code hands on to be translated later are marked where they are written.
    using Cause = Termivo::ResultsState::Cause;
    // The note is compared whole, so each marked literal in the sources must equal what
    // resultsNoteText returns at run time.
    for (const Cause cause : {Cause::ProjectChanged, Cause::EarlierVersion, Cause::SettingChanged})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const SourceText& t)
                                { return t.text == Termivo::resultsNoteText(cause); }))
            << Termivo::resultsNoteText(cause);
    // The run's failure texts are among them.
    EXPECT_GE(std::count_if(texts.begin(), texts.end(),
                            [](const SourceText& t)
                            { return t.file.filename() == "ValidatorGraphSimulatorRun.cpp"; }),
              8);
    // The scan must see the program's texts at all, or it proves nothing.
    EXPECT_GT(texts.size(), 1000u);
    std::string report;
    for (const auto& [text, files] : missing)
        report += "\"" + text + "\" in " + *files.begin() + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts without an Italian entry:\n"
                                 << report;
}

TEST(CatalogueCoverage, EverySourceNoteOfTheMaterialCatalogueHasAnItalianEntry)
{
    // The library window shows where each row's numbers come from, in the interface's language.
    const ZavokInteractiveWidgets::MaterialCatalogue c =
        ZavokInteractiveWidgets::MaterialCatalogue::standard();
    ASSERT_TRUE(c.loadError.empty()) << c.loadError;
    // A set, as many rows may cite the same source; each note is then looked up once.
    std::set<std::string> notes;
    for (const auto* table : {&c.subTypeSources, &c.subTypeVapourSources})
        for (const std::vector<std::string>& group : *table)
            notes.insert(group.begin(), group.end());
    notes.insert(c.masonrySources.begin(), c.masonrySources.end());
    notes.insert(c.masonryVapourSources.begin(), c.masonryVapourSources.end());
    // Rows without a note give an empty string, which is no text to translate.
    notes.erase(std::string());
    EXPECT_GT(notes.size(), 50u);
    EXPECT_TRUE(notes.count("mu: EN ISO 10456:2007 Table 3: natural stone, crystalline rock"));
    const std::map<std::string, std::string> italian = italianEntries();
    for (const std::string& note : notes)
    {
        const auto found = italian.find(note);
        // Italian identical to the English note counts as not translated, so a copied msgid fails
        // too.
        EXPECT_TRUE(found != italian.end() && found->second != note) << note;
    }
}

TEST(CatalogueCoverage, TheItalianCataloguesNameEachQuantityOneWay)
{
    // Source texts of a quantity, what their Italian must say and what it must not.
    struct Term
    {
        std::regex source, required, refused;
    };
    const auto icase = std::regex::icase;
    // An id containing "Conductivity" needs "conduttivit" in its Italian and must not have
    // "conducibilit"; both patterns stop before the accented letter. "^$" matches only an empty
    // string, so the bridge row refuses no particular wording. "pessore" leaves out the first
    // letter to match it in either case.
    const Term terms[] = {
        {std::regex("conductiv|conducib", icase), std::regex("conduttivit", icase),
         std::regex("conducibilit", icase)},
        {std::regex("\\bbridge", icase), std::regex("pont[ei] termic[oi]"), std::regex("^$")},
        {std::regex("^Width$"), std::regex("^Larghezza$"), std::regex("pessore")},
    };
    // Counts pairs of entry and term, so an id that fits two terms counts twice. The minimum below
    // keeps the test from passing when the source patterns match nothing.
    int checked = 0;
    for (const auto& [id, str] : italianEntries())
        for (const Term& term : terms)
            if (std::regex_search(id, term.source))
            {
                ++checked;
                EXPECT_TRUE(std::regex_search(str, term.required)) << id << " -> " << str;
                EXPECT_FALSE(std::regex_search(str, term.refused)) << id << " -> " << str;
            }
    EXPECT_GE(checked, 10);
}

TEST(CatalogueCoverage, EveryListedCatalogueShipsInItalian)
{
    for (const std::wstring& name : ZavokInteractiveWidgets::catalogueNames())
    {
        const fs::path po = sourceRoot / "po" / "it" / (fs::path(name).string() + ".po");
        // ASSERT rather than EXPECT: the next line reads this file.
        ASSERT_TRUE(fs::exists(po)) << po;
        EXPECT_GT(readCatalogue(po).size(), 0u) << po;
        // The compiled catalogue is looked for in the program's folder, not the source tree, so
        // the program has to be built before this test runs.
        const fs::path mo = fs::path(TERMIVO_PROGRAM_FOLDER) / "locale" / "it" / "LC_MESSAGES" /
                            (fs::path(name).string() + ".mo");
        EXPECT_TRUE(fs::exists(mo)) << mo;
    }
}

TEST(CatalogueCoverage, ItalianInterfaceLoadsEveryCatalogueAndTheToolkitsButtons)
{
    // A translations object left by an earlier test could answer the lookups below in place of the
    // one applyLanguage sets up.
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    // The toolkit's catalogue is found through the standard paths, which need an application.
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    wxLocale locale;
    bool own = false;
    const int found = ZavokInteractiveWidgets::applyLanguage(
        wxLANGUAGE_ITALIAN, wxString(TERMIVO_PROGRAM_FOLDER "/locale").ToStdWstring(), locale,
        own);
    // applyLanguage returns how many catalogues it loaded, so a single one that fails to load
    // shows up here.
    EXPECT_EQ(found, static_cast<int>(ZavokInteractiveWidgets::catalogueNames().size()));
    // Texts of the catalogues that shipped last.
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Surface resistance"), L"Resistenza superficiale");
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Use keyboard"), L"Usa la tastiera");
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Construction Layers"), L"Strati della struttura");
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Summary table"), L"Tabella riassuntiva");
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Developed by Zavok Interactive"),
              L"Sviluppato da Zavok Interactive");
    // A failed load's or save's reason: the program's text, and the system's after the colon.
    EXPECT_EQ(Termivo::projectFailureText("Damaged project file"), L"File di progetto danneggiato");
    // The part after the colon is the system's own wording. It turns Italian only where the
    // system's "libc" catalogue is installed, so the expected text depends on the machine.
    EXPECT_EQ(Termivo::projectFailureText("Can't open file: Read-only file system"),
              std::wstring(L"Impossibile aprire il file: ") +
                  (wxTranslations::Get()->IsLoaded("libc") ? L"File system in sola lettura"
                                                           : L"Read-only file system"));
    // The message boxes' own buttons come from the toolkit's catalogue.
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS), "Annulla");
    EXPECT_EQ(wxGetStockLabel(wxID_YES, wxSTOCK_NOFLAGS), "Si");
    EXPECT_EQ(wxGetStockLabel(wxID_NO, wxSTOCK_NOFLAGS), "No");
    // The catalogue files also read a stored result's label back, from either language.
    ky::setTranslator(&ZavokInteractiveWidgets::translateCallback);
    // Only "Heat flows" is looked up; the suffix " (1, 1, 1)" has to pass through relabel
    // unchanged in both directions.
    const std::wstring italianRun = ZavokInteractiveWidgets::tr("Heat flows") + L" (1, 1, 1)";
    EXPECT_EQ(ky::relabel(L"Heat flows (1, 1, 1)"), italianRun);
    // With an empty translator relabel must return to English, although the Italian catalogues are
    // still loaded.
    ky::setTranslator(ky::translator_t());
    EXPECT_EQ(ky::relabel(italianRun), L"Heat flows (1, 1, 1)");
    ky::setInterfaceTexts(nullptr);
    // Set deletes the object installed before. Removing it lets the check at the top of this test
    // hold again on a repeated run in the same process.
    if (own)
        wxTranslations::Set(nullptr);
}

} // namespace catalogue_coverage_test
