// The "Default boundaries" roots shipped in Data/<language>/: read as the library window reads
// them, every condition resolves in the simulation's boundary solver with the surface
// resistances of EN ISO 6946 / 10077-2 / 13788, and its humidity gives the dew and mould limits
// worked out here from the EN ISO 13788 saturation pressure.

#include "widgets/LibraryBoundary.h"

#include "heat_conduction_2d/BoundarySolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#ifdef TERMIVO_LIBRARY_ROOTS_DIR

namespace shipped_boundary_roots_test
{

using namespace ZavokInteractiveWidgets;
namespace fs = std::filesystem;

// EN ISO 13788: p_sat = 610.5 exp(17.269 θ / (237.3 + θ)) Pa at and above 0 °C, and
// 610.5 exp(21.875 θ / (265.5 + θ)) Pa below (over ice); and its inverse.
double saturation(double theta)
{
    return theta >= 0 ? 610.5 * std::exp(17.269 * theta / (237.3 + theta))
                      : 610.5 * std::exp(21.875 * theta / (265.5 + theta));
}
double temperatureAtSaturation(double p)
{
    const double l = std::log(p / 610.5);
    return l >= 0 ? 237.3 * l / (17.269 - l) : 265.5 * l / (21.875 - l);
}

struct Expected
{
    double temperature, resistance, resistanceCondensation, humidity;
};

TEST(ShippedBoundaryRoots, EveryConditionResolvesWithItsPublishedValues)
{
    struct Language
    {
        const char* name;
        const wchar_t* horizontal50;
        const wchar_t* outside;
    };
    for (const Language& language :
         {Language{"en_US", L"Inside 20 \u00b0C 50 %, flow horizontal", L"Outside 0 \u00b0C"},
          Language{"it_IT", L"Interno 20 \u00b0C 50 %, flusso orizzontale", L"Esterno 0 \u00b0C"}})
    {
        SCOPED_TRACE(language.name);
        const fs::path file =
            fs::path(TERMIVO_LIBRARY_ROOTS_DIR) / language.name / "boundaries.bin";
        BoundaryLibraryFiles files;
        const BoundaryLibraryFiles::NodePtr root =
            files.readLibraryFile(file.wstring(), libraryBinaryArchive, 0, false);
        ASSERT_TRUE(root) << "the root is unreadable";
        ASSERT_EQ(root->children.size(), 9u);

        // In file order: Rsi 0.13 / 0.10 / 0.17 at 50 % and at 65 %, the reduced-radiation
        // 0.20, glazing, and outside air.
        const Expected expected[] = {
            {20, 0.13, 0.25, 0.50}, {20, 0.10, 0.25, 0.50}, {20, 0.17, 0.25, 0.50},
            {20, 0.13, 0.25, 0.65}, {20, 0.10, 0.25, 0.65}, {20, 0.17, 0.25, 0.65},
            {20, 0.20, 0.25, 0.50}, {20, 0.13, 0.13, 0.50}, {0, 0.04, 0.04, 0.65},
        };
        ParameterVector list;
        for (std::size_t i = 0; i < root->children.size(); ++i)
        {
            EXPECT_FALSE(root->children[i]->subtree);
            parameter_map_t map = root->children[i]->value.parameterMap;
            map["id"] = static_cast<int>(i);
            std::wstring notes;
            ASSERT_TRUE(ky::getWStringParameter("notes", map, notes));
            EXPECT_NE(notes.find(L"EN ISO"), std::wstring::npos) << "its source";
            list.push_back(map);
        }
        EXPECT_EQ(root->children.front()->value.getName(), language.horizontal50);
        EXPECT_EQ(root->children.back()->value.getName(), language.outside);

        for (const char* kind : {"flows", "dew", "mold"})
        {
            SCOPED_TRACE(kind);
            ky::heat_conduction_2d::BoundarySolver solver(list, parameter_map_t(),
                                                          parameter_map_t(), parameter_map_t(), {},
                                                          nullptr, nullptr, kind, L"");
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                SCOPED_TRACE(i);
                const Expected& e = expected[i];
                const int id = static_cast<int>(i);
                EXPECT_NEAR(solver.temperature(id, 0), e.temperature, 1e-9);
                EXPECT_NEAR(solver.surfaceResistance(id),
                            std::string(kind) == "flows" ? e.resistance : e.resistanceCondensation,
                            1e-9);
                EXPECT_NEAR(solver.humidity(id, 0), e.humidity, 1e-9);
                const double vapour = e.humidity * saturation(e.temperature);
                if (std::string(kind) == "dew")
                {
                    EXPECT_NEAR(solver.minSurfaceTemperatureDew(id, 0),
                                temperatureAtSaturation(vapour), 0.02);
                }
                if (std::string(kind) == "mold")
                {
                    EXPECT_NEAR(solver.minSurfaceTemperatureMold(id, 0),
                                temperatureAtSaturation(vapour / 0.8), 0.02);
                }
            }
        }
    }
}

} // namespace shipped_boundary_roots_test

#endif
