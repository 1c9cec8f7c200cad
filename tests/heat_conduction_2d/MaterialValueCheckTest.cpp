// The one rule of a material's numbers, read from its descriptors. Invariants under test: the
// descriptors carry each number's range (λ up to what the solver takes, ε a fraction, masses,
// capacities and sizes not negative); a file's material is held to it, every change listed,
// and one holding a number that is not finite is left as it was.

#include "heat_conduction_2d/MaterialValueCheck.h"

#include "core/DescriptorList.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/ZeroConductivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{

using ky::heat_conduction_2d::Material;

TEST(MaterialValueCheck, TheDescriptorsCarryEveryNumbersRange)
{
    struct Range
    {
        const char* key;
        double min, max;
    };
    const Range ranges[] = {
        {"conductivity_x", 0, ky::heat_conduction_2d::largestConductivity},
        {"conductivity_y", 0, ky::heat_conduction_2d::largestConductivity},
        {"emissivity", 0, 1},
        {"vapour_diffusion", 0, HUGE_VAL},
        {"volumetric_mass", 0, HUGE_VAL},
        {"specific_heat", 0, HUGE_VAL},
        {"dynamic_viscosity", 0, HUGE_VAL},
        {"gas_conductivity", 0, ky::heat_conduction_2d::largestConductivity},
        {"thickness", 0, HUGE_VAL},
        {"layer_thickness", 0, HUGE_VAL},
    };
    ASSERT_EQ(std::size(ranges), ky::heat_conduction_2d::materialValueDescriptor().size());
    for (const Range& r : ranges)
    {
        SCOPED_TRACE(r.key);
        const auto* d = ky::heat_conduction_2d::materialValueDescriptorOf(r.key);
        ASSERT_TRUE(d);
        double min = -1, max = HUGE_VAL;
        EXPECT_TRUE(ky::getDoubleParameter("min", *d, min));
        ky::getDoubleParameter("max", *d, max);
        EXPECT_EQ(r.min, min);
        EXPECT_EQ(r.max, max);
    }
    // The editors' list itself carries the ranges of the numbers it shows.
    for (const ParamDescriptor& d : Material::materialDescriptor())
    {
        if (getParameterString("type", d) == "double")
        {
            EXPECT_TRUE(d.count("min")) << getParameterString("bind", d);
        }
    }
}

TEST(MaterialValueCheck, AFilesMaterialIsHeldToTheRanges)
{
    Material m;
    m.conductivity = {1e15, -2};
    m.emissivity = 7;
    m.volumetricMass = -1000;
    m.specificThermalCapacity = -5;
    m.vapourDiffusion = 0; // not given: kept
    std::vector<ky::heat_conduction_2d::HeldMaterialValue> held;
    std::string notFinite;
    ASSERT_TRUE(ky::heat_conduction_2d::holdMaterialValues(m, held, notFinite));
    EXPECT_EQ(1e6, m.conductivity.x);
    EXPECT_EQ(0, m.conductivity.y);
    EXPECT_EQ(1, m.emissivity);
    EXPECT_EQ(0, m.volumetricMass);
    EXPECT_EQ(0, m.specificThermalCapacity);
    EXPECT_EQ(0, m.vapourDiffusion);
    const std::vector<std::string> keys = {"conductivity_x", "conductivity_y", "emissivity",
                                           "volumetric_mass", "specific_heat"};
    ASSERT_EQ(keys.size(), held.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], held[i].key);
    EXPECT_EQ(7, held[2].stored);
    EXPECT_EQ(1, held[2].now);

    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), -HUGE_VAL})
    {
        Material n;
        n.emissivity = 7;
        n.specificThermalCapacity = bad;
        held.clear();
        EXPECT_FALSE(ky::heat_conduction_2d::holdMaterialValues(n, held, notFinite));
        EXPECT_EQ("specific_heat", notFinite);
        EXPECT_EQ(7, n.emissivity) << "nothing changed";
        EXPECT_TRUE(held.empty());
    }
}

} // namespace
