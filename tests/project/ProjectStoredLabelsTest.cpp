// The labels of stored results follow the language of the program that opens the project, not
// that of the program that saved it. Invariant under test: an earlier version's wall, saved in
// English, opens with Italian labels under the Italian catalogues, and saved so, opens with the
// English labels again under the English interface.

#include "ProjectTestSupport.h"

#include "support/PoCatalogue.h"

#include "core/StoredLabels.h"
#include "core/Text.h"
#include "core/Translate.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace ky;
namespace fs = std::filesystem;

const fs::path kSourceRoot = TERMIVO_SOURCE_ROOT;

std::map<std::string, std::string> italianCatalogue()
{
    std::map<std::string, std::string> italian;
    for (const auto& entry : fs::directory_iterator(kSourceRoot / "po" / "it"))
        for (const auto& [id, str] : termivo_test::readCatalogue(entry.path()))
            if (!str.empty())
                italian.emplace(id, str);
    return italian;
}

/// Every descriptor name, in walk order.
void collectNames(const boost::any& value, std::vector<std::string>& names)
{
    if (const auto* map = boost::any_cast<parameter_map_t>(&value))
    {
        std::string name;
        const auto found = map->find("name");
        if (found != map->end())
        {
            if (const auto* wide = boost::any_cast<std::wstring>(&found->second))
                toNarrow(*wide, name);
            else if (const auto* narrow = boost::any_cast<std::string>(&found->second))
                name = *narrow;
        }
        names.push_back(name);
        for (const char* key : {"parameter_map", "grid_cols"})
            if (map->count(key))
                collectNames(map->at(key), names);
    }
    else if (const auto* list = boost::any_cast<ParameterVector>(&value))
        for (const parameter_map_t& d : *list)
            collectNames(boost::any(d), names);
    else if (const auto* anyList = boost::any_cast<std::vector<boost::any>>(&value))
        for (const boost::any& element : *anyList)
            collectNames(element, names);
}

struct ProjectStoredLabels : ::testing::Test
{
    test::ScriptFolder folder;
    std::map<std::string, std::string> italian = italianCatalogue();

    ProjectStoredLabels()
    {
        auto texts = std::make_shared<InterfaceTexts>();
        for (const auto& [id, str] : italian)
            texts->add(id, str);
        texts->addComposition("%s (%d, %d, %d)");
        setInterfaceTexts(texts);
    }
    ~ProjectStoredLabels() override
    {
        setTranslator(translator_t());
        setInterfaceTexts(nullptr);
    }

    void useItalian()
    {
        setTranslator(
            [this](const char* english, std::wstring& out)
            {
                const auto found = italian.find(english);
                toWide(found == italian.end() ? std::string(english) : found->second, out);
            });
    }

    std::vector<std::string> namesAfterLoading(const fs::path& file)
    {
        auto project = test::makeProject();
        project->reset(false);
        std::wstring path;
        toWide(file.string(), path);
        project->load(path, 8, 0);
        const auto simulator = project->getValidatorGraph()->getSimulatorValidator();
        std::vector<std::string> names;
        if (simulator)
            collectNames(boost::any(simulator->getDescriptors()), names);
        return names;
    }
};

TEST_F(ProjectStoredLabels, AnEnglishWallOpensInItalianAndBackInEnglish)
{
    const fs::path english = kSourceRoot / "tests/app/fixtures/wall-a43839c/wall.svs";
    const std::vector<std::string> asSaved = namesAfterLoading(english);
    for (const char* label :
         {"Heat flows (1, 1, 1)", "Width", "Flow error", "Advanced", "Thermal lag", "Min T."})
        EXPECT_NE(std::find(asSaved.begin(), asSaved.end(), label), asSaved.end()) << label;

    useItalian();
    const std::vector<std::string> shown = namesAfterLoading(english);
    ASSERT_EQ(shown.size(), asSaved.size());
    std::set<std::string> italianTexts;
    for (const auto& [id, str] : italian)
        italianTexts.insert(str);
    for (std::size_t i = 0; i < shown.size(); ++i)
    {
        const auto found = italian.find(asSaved[i]);
        if (found != italian.end())
        {
            EXPECT_EQ(shown[i], found->second);
        }
        // Nothing the catalogues translate is left in English.
        EXPECT_FALSE(found != italian.end() && found->second != asSaved[i] &&
                     shown[i] == asSaved[i] && !italianTexts.count(shown[i]))
            << shown[i];
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), italian.at("Heat flows") + " (1, 1, 1)"),
              shown.end());

    // Saved under the Italian interface, it holds Italian labels; the English one reads them
    // back as the English version wrote them, but for texts whose Italian is one
    // ("Flow direction", "Flow Direction").
    {
        auto project = test::makeProject();
        project->reset(false);
        std::wstring path;
        toWide(english.string(), path);
        project->load(path, 8, 0);
        toWide((folder.root / "italian.svs").string(), path);
        std::string error;
        ASSERT_TRUE(project->save(path, 0, &error)) << error;
    }
    setTranslator(translator_t());
    const std::vector<std::string> back = namesAfterLoading(folder.root / "italian.svs");
    ASSERT_EQ(back.size(), asSaved.size());
    for (std::size_t i = 0; i < back.size(); ++i)
    {
        if (back[i] != asSaved[i])
        {
            EXPECT_TRUE(italian.count(back[i]) && italian.count(asSaved[i]) &&
                        italian.at(back[i]) == italian.at(asSaved[i]))
                << back[i] << " for " << asSaved[i];
        }
    }
}

} // namespace
