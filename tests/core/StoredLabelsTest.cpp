// Stored labels read back in the active language. Invariants under test: a label made by
// `translate` in either language, alone or inside a known format, reads in the active language;
// user texts and unknown labels stay as stored, also a name a user typed that equals a catalogue
// text, in the places user names take; a damaged catalogue adds nothing.

#include "core/StoredLabels.h"
#include "core/Translate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

namespace
{

using namespace ky;

const std::map<std::string, std::string> kItalian = {
    {"Heat flows", "Flussi termici"},
    {"Width", "Larghezza"},
    {"January", "Gennaio"},
    {"worst", "peggiore"},
    {"Thermal lag", "Sfasamento"},
    {"Thermal lag: %s, daily wave on %s", "Sfasamento: %s, onda giornaliera su %s"},
};

/// Texts of the catalogues that users also type as names.
const std::map<std::string, std::string> kNames = {
    {"Frame", "Telaio"},
    {"Internal Wall", "Parete interna"},
    {"L factors", "Fattori L"},
};

void useLanguage(bool italian)
{
    if (!italian)
    {
        setTranslator(translator_t());
        return;
    }
    setTranslator(
        [](const char* english, std::wstring& out)
        {
            std::string text = english;
            for (const auto* catalogue : {&kItalian, &kNames})
                if (catalogue->count(english))
                    text = catalogue->at(english);
            out.assign(text.begin(), text.end());
        });
}

/// A compiled catalogue (".mo") of `entries`, little-endian.
std::string catalogueBytes(const std::map<std::string, std::string>& entries)
{
    std::string out;
    auto word = [&](std::uint32_t w)
    {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((w >> (8 * i)) & 0xff);
    };
    const std::uint32_t n = static_cast<std::uint32_t>(entries.size());
    std::uint32_t text = 28 + 16 * n;
    word(0x950412de);
    word(0);
    word(n);
    word(28);
    word(28 + 8 * n);
    word(0);
    word(0);
    std::string strings;
    for (int side = 0; side < 2; ++side)
        for (const auto& [id, str] : entries)
        {
            const std::string& s = side == 0 ? id : str;
            word(static_cast<std::uint32_t>(s.size()));
            word(text);
            text += static_cast<std::uint32_t>(s.size() + 1);
            strings += s + '\0';
        }
    return out + strings;
}

struct StoredLabels : ::testing::Test
{
    ~StoredLabels() override
    {
        setTranslator(translator_t());
        setInterfaceTexts(nullptr);
    }
};

TEST_F(StoredLabels, ALabelOfEitherLanguageReadsInTheActiveOne)
{
    auto texts = std::make_shared<InterfaceTexts>();
    ASSERT_TRUE(texts->addCatalogue(catalogueBytes(kItalian)));
    texts->addComposition("%s (%d, %d, %d)");
    setInterfaceTexts(texts);
    struct Case
    {
        const wchar_t* english;
        const wchar_t* italian;
    };
    const Case cases[] = {
        {L"Width", L"Larghezza"},
        {L"Width:", L"Larghezza:"},
        {L"January (worst)", L"Gennaio (peggiore)"},
        {L"Internal Wall (worst)", L"Internal Wall (worst)"},
        {L"Heat flows (1, 2, 3)", L"Flussi termici (1, 2, 3)"},
        {L"Thermal lag: Heat flows (1, 1, 1), daily wave on Inside",
         L"Sfasamento: Flussi termici (1, 1, 1), onda giornaliera su Inside"},
        {L"Internal Wall", L"Internal Wall"},               // a user's text
        {L"Heat flows (1, x, 3)", L"Heat flows (1, x, 3)"}, // not what the format makes
        {L"", L""},
    };
    for (const Case& c : cases)
        for (const bool italian : {true, false})
        {
            useLanguage(italian);
            for (const wchar_t* stored : {c.english, c.italian})
            {
                SCOPED_TRACE(testing::Message()
                             << "stored " << testing::PrintToString(std::wstring(stored))
                             << (italian ? ", Italian" : ", English"));
                EXPECT_EQ(relabel(stored), italian ? c.italian : c.english);
            }
        }
}

TEST_F(StoredLabels, ANameAUserTypedStaysAsTypedWhereverItEqualsACatalogueText)
{
    auto texts = std::make_shared<InterfaceTexts>();
    ASSERT_TRUE(texts->addCatalogue(catalogueBytes(kItalian)));
    ASSERT_TRUE(texts->addCatalogue(catalogueBytes(kNames)));
    texts->addComposition("%s (%d, %d, %d)");
    texts->addComposition("%s: %s = 1 K");
    texts->keepUserParts("%s: %s = 1 K", {1});
    texts->keepUserParts("Thermal lag: %s, daily wave on %s", {1});
    setInterfaceTexts(texts);
    struct Case
    {
        const wchar_t* stored;
        const wchar_t* italian;
        const wchar_t* english;
    };
    const Case cases[] = {
        // The program's own label still follows the language.
        {L"Frame", L"Telaio", L"Frame"},
        {L"L factors: Frame = 1 K", L"Fattori L: Frame = 1 K", L"L factors: Frame = 1 K"},
        {L"Fattori L: Telaio = 1 K", L"Fattori L: Telaio = 1 K", L"L factors: Telaio = 1 K"},
        {L"L factors: Internal Wall + Frame = 1 K", L"Fattori L: Internal Wall + Frame = 1 K",
         L"L factors: Internal Wall + Frame = 1 K"},
        {L"Thermal lag: Heat flows (1, 1, 1), daily wave on Internal Wall",
         L"Sfasamento: Flussi termici (1, 1, 1), onda giornaliera su Internal Wall",
         L"Thermal lag: Heat flows (1, 1, 1), daily wave on Internal Wall"},
        {L"Sfasamento: Flussi termici (1, 1, 1), onda giornaliera su Parete interna",
         L"Sfasamento: Flussi termici (1, 1, 1), onda giornaliera su Parete interna",
         L"Thermal lag: Heat flows (1, 1, 1), daily wave on Parete interna"},
        // A user's name that looks like a title is a name all the same.
        {L"L factors: Heat flows (1, 1, 1) = 1 K", L"Fattori L: Heat flows (1, 1, 1) = 1 K",
         L"L factors: Heat flows (1, 1, 1) = 1 K"},
    };
    for (const Case& c : cases)
        for (const bool italian : {true, false})
        {
            useLanguage(italian);
            SCOPED_TRACE(testing::Message() << testing::PrintToString(std::wstring(c.stored))
                                            << (italian ? ", Italian" : ", English"));
            EXPECT_EQ(relabel(c.stored), italian ? c.italian : c.english);
        }

    // A page a user named keeps its name; the labels inside it are the program's.
    useLanguage(true);
    parameter_map_t width{{"name", std::wstring(L"Width")}};
    parameter_map_t element{{"bind", std::string("element_0")},
                            {"name", std::wstring(L"Frame")},
                            {"parameter_map", ParameterVector{width}}};
    parameter_map_t run{{"bind", std::string("simulation_1")},
                        {"name", std::wstring(L"Frame")},
                        {"parameter_map", ParameterVector{element}}};
    ParameterVector list{run};
    relabelDescriptors(list, [](const parameter_map_t& d)
                       { return d.count("bind") && getParameterString("bind", d) == "element_0"; });
    EXPECT_EQ(boost::any_cast<std::wstring>(list[0]["name"]), L"Telaio");
    auto& shownElement = boost::any_cast<ParameterVector&>(list[0]["parameter_map"]).at(0);
    EXPECT_EQ(boost::any_cast<std::wstring>(shownElement["name"]), L"Frame");
    EXPECT_EQ(boost::any_cast<std::wstring>(
                  boost::any_cast<ParameterVector&>(shownElement["parameter_map"]).at(0)["name"]),
              L"Larghezza");
}

TEST_F(StoredLabels, DescriptorLabelsAreRelabelledAtEveryDepthValuesOnlyByKey)
{
    auto texts = std::make_shared<InterfaceTexts>();
    for (const auto& [english, italian] : kItalian)
        texts->add(english, italian);
    setInterfaceTexts(texts);
    useLanguage(true);

    parameter_map_t column{
        {"name", std::wstring(L"Width")},
        {"default", std::wstring(L"Width")},
        {"choices", std::vector<std::pair<std::wstring, std::string>>{{L"January", "january"}}}};
    parameter_map_t grid{{"name", std::string("Thermal lag")},
                         {"grid_cols", ParameterVector{column}}};
    parameter_map_t page{{"name", std::wstring(L"Heat flows")},
                         {"parameter_map", std::vector<boost::any>{grid}}};
    ParameterVector list{page};
    relabelDescriptors(list);
    EXPECT_EQ(boost::any_cast<std::wstring>(list[0]["name"]), L"Flussi termici");
    auto& nested = boost::any_cast<std::vector<boost::any>&>(list[0]["parameter_map"]);
    auto& shownGrid = boost::any_cast<parameter_map_t&>(nested.at(0));
    EXPECT_EQ(boost::any_cast<std::string>(shownGrid["name"]), "Sfasamento");
    auto& shownColumn = boost::any_cast<ParameterVector&>(shownGrid["grid_cols"]).at(0);
    EXPECT_EQ(boost::any_cast<std::wstring>(shownColumn["name"]), L"Larghezza");
    EXPECT_EQ(boost::any_cast<std::wstring>(shownColumn["default"]), L"Width");
    const auto& choices =
        boost::any_cast<std::vector<std::pair<std::wstring, std::string>>&>(shownColumn["choices"]);
    EXPECT_EQ(choices.at(0), std::make_pair(std::wstring(L"Gennaio"), std::string("january")));

    parameter_map_t run{{"name", std::wstring(L"January")},
                        {"time", std::string("January (worst)")}};
    parameter_map_t results{{"simulation_1", std::vector<boost::any>{run}},
                            {"time", std::wstring(L"worst")}};
    relabelValues(results, "time");
    EXPECT_EQ(boost::any_cast<std::wstring>(results["time"]), L"peggiore");
    const auto& shownRun = boost::any_cast<parameter_map_t&>(
        boost::any_cast<std::vector<boost::any>&>(results["simulation_1"]).at(0));
    EXPECT_EQ(boost::any_cast<std::string>(shownRun.at("time")), "Gennaio (peggiore)");
    EXPECT_EQ(boost::any_cast<std::wstring>(shownRun.at("name")), L"January");
}

TEST_F(StoredLabels, ADamagedCatalogueAddsNothingAndAHugeLabelStaysAsStored)
{
    const std::string whole = catalogueBytes(kItalian);
    useLanguage(false);
    for (const std::string& bytes :
         {whole.substr(0, whole.size() - 20), whole.substr(0, 19), std::string(40, 'x')})
    {
        auto texts = std::make_shared<InterfaceTexts>();
        EXPECT_FALSE(texts->addCatalogue(bytes));
        EXPECT_EQ(texts->relabel(L"Larghezza"), L"Larghezza");
    }
    // A damaged file's label of many separators is not matched against the formats.
    InterfaceTexts texts;
    ASSERT_TRUE(texts.addCatalogue(whole));
    std::wstring huge = L"Thermal lag: ";
    for (int i = 0; i < 20000; ++i)
        huge += L"x, daily wave on ";
    huge += L"y";
    EXPECT_EQ(texts.relabel(huge), huge);
}

} // namespace
