// The catalogue list, the mapping of settings codes to toolkit languages, and the names users
// gave inside the titles the simulation script makes.

#include "app/Language.h"

#include "core/StoredLabels.h"
#include "core/Translate.h"

#include <wx/init.h>
#include <wx/intl.h>
#include <wx/string.h>
#include <wx/translation.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

using namespace ZavokInteractiveWidgets;

TEST(Language, EveryShippedCatalogueIsLoadedInOrder)
{
    const std::vector<std::wstring>& names = catalogueNames();
    EXPECT_EQ(names[0], L"wxZavokSoftware1App");
    EXPECT_EQ(names[1], L"termivo");
    EXPECT_EQ(names[2], L"ky");
    for (const std::wstring& name : names)
        EXPECT_EQ(name.find(L' '), std::wstring::npos);
    // A catalogue that is built but not in the list would never be read.
    const std::filesystem::path po =
        std::filesystem::path(TERMIVO_TEST_DATA_DIR).parent_path() / "po" / "it";
    int shipped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(po))
        if (entry.path().extension() == ".po")
        {
            ++shipped;
            EXPECT_NE(std::find(names.begin(), names.end(), entry.path().stem().wstring()),
                      names.end())
                << entry.path();
        }
    EXPECT_GE(shipped, 3);
}

TEST(Language, OnlyTheTwoExactCodesChooseALanguage)
{
    const std::pair<const char*, int> cases[] = {
        {"en_US", wxLANGUAGE_ENGLISH}, {"it_IT", wxLANGUAGE_ITALIAN},
        {"", wxLANGUAGE_DEFAULT},      {"fr_FR", wxLANGUAGE_DEFAULT},
        {"it_it", wxLANGUAGE_DEFAULT}, {"IT_IT", wxLANGUAGE_DEFAULT},
        {"it", wxLANGUAGE_DEFAULT},    {"en_US ", wxLANGUAGE_DEFAULT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolkitLanguage(c.first), c.second) << '"' << c.first << '"';
}

// A project saved in one language and read in the other: the simulation script's titles follow
// the language, the boundary names inside them stay as typed, also those the catalogues
// translate ("Frame" is an interface text, "Telaio" in Italian).
TEST(Language, BoundaryNamesInTheScriptsTitlesStayAsTypedInEitherLanguage)
{
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    wxLocale locale;
    // The next test finds no language however this one ends.
    struct Restore
    {
        bool own = false;
        ~Restore()
        {
            ky::setTranslator(ky::translator_t());
            ky::setInterfaceTexts(nullptr);
            if (own)
                wxTranslations::Set(nullptr);
        }
    } restore;
    ASSERT_GT(applyLanguage(wxLANGUAGE_ITALIAN,
                            wxString(TERMIVO_PROGRAM_FOLDER "/locale").ToStdWstring(), locale,
                            restore.own),
              0);
    ASSERT_EQ(tr("Frame"), L"Telaio");
    const std::wstring lf = tr("L factors"), runs = tr("Heat flows") + L" (1, 1, 1)";
    // The lag title in Italian up to the name of the side the wave is on.
    const std::wstring lagOn =
        wxString::Format(wxString(tr("Thermal lag: %s, daily wave on %s")), runs, wxString())
            .ToStdWstring();
    struct Case
    {
        std::wstring stored, italian, english;
    };
    const Case cases[] = {
        {L"L factors: Frame = 1 K", lf + L": Frame = 1 K", L"L factors: Frame = 1 K"},
        {lf + L": Telaio = 1 K", lf + L": Telaio = 1 K", L"L factors: Telaio = 1 K"},
        {L"Thermal lag: Heat flows (1, 1, 1), daily wave on Frame", lagOn + L"Frame",
         L"Thermal lag: Heat flows (1, 1, 1), daily wave on Frame"},
        {lagOn + L"Telaio", lagOn + L"Telaio",
         L"Thermal lag: Heat flows (1, 1, 1), daily wave on Telaio"},
        // The Advanced window's tab of an elements group.
        {L"Elements 1", L"Elementi 1", L"Elements 1"},
        {L"Elementi 12", L"Elementi 12", L"Elements 12"},
    };
    for (const bool italian : {true, false})
    {
        ky::setTranslator(italian ? ky::translator_t(&translateCallback) : ky::translator_t());
        for (const Case& c : cases)
            EXPECT_EQ(ky::relabel(c.stored), italian ? c.italian : c.english)
                << wxString(c.stored) << (italian ? ", Italian" : ", English");
    }
}
