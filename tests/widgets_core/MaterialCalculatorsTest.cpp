// The material panel's calculators and the material library's computation, checked against
// numbers worked out by hand from the EN ISO 6946 / 10456 relations and the UNI tables.

#include "heat_conduction_2d/VapourFactor.h"
#include "widgets_core/MaterialCatalogue.h"
#include "widgets_core/MaterialDatabaseComputation.h"
#include "widgets_core/MaterialPropertyCalculators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace material_calculators_test
{

using namespace ZavokInteractiveWidgets;
// Checks two layers: free calculator functions that return an optional number, and the
// catalogue-driven computation that turns a selection into text fields. The fixture looks up
// catalogue indexes by name and builds inputs from them. compute() then returns an outcome and
// fills a result, whose fields materialFromFields() reads back into a material. The computation
// keeps its last inputs between calls, so the order of compute() calls within a test matters
// wherever the force argument is false.
typedef MaterialDatabaseComputation::Outcome Outcome;

TEST(MaterialPropertyCalculators, ResultsMatchHandComputedValues)
{
    // λ = s/R: 20 cm over 0.5 m²K/W.
    EXPECT_DOUBLE_EQ(*calculators::conductivityFromResistance(0.2, 0.5), 0.4);
    // 6 mm screws every 200 mm of steel (50 W/mK): 0.006·π/(4·0.2)·50 ≈ 1.1781.
    const double screw = *calculators::screwEquivalentConductivity(50, 0.006, 0.2);
    // The tolerance is half a unit of the fourth decimal, the precision to which the hand figure
    // was written.
    EXPECT_NEAR(screw, 1.1781, 5e-5);
    // The literal is π rounded to single precision, about 8.7e-8 above the double value. That
    // moves the result by about 3.3e-8, far more than the 1e-14 allowed, so a calculator switched
    // to a double-precision π would fail here.
    EXPECT_NEAR(screw, 0.006 * 3.1415927410125732 / 0.8 * 50, 1e-14);
    // μ = sd/s: 2 m of air over 10 cm; μ = 193/δ.
    EXPECT_DOUBLE_EQ(*calculators::diffusionFactorFromAirThickness(2, 0.1), 20);
    // 19.3 has no exact binary form, hence a tolerance on 193 / 19.3 = 10.
    EXPECT_NEAR(*calculators::diffusionFactorFromPermeability(19.3), 10, 1e-12);
}

TEST(MaterialPropertyCalculators, NonPhysicalInputsGiveNoValue)
{
    // Every ordered comparison with NaN is false, so a guard written as "value <= 0" would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Positive, so a sign check alone would accept it: 0.2 / eps is about 9e14, finite but no
    // conductivity.
    const double eps = std::numeric_limits<double>::epsilon();
    // The last entry is positive too, but 193 / 1e-320 overflows to infinity, so refusing zero and
    // negative values is not enough.
    const std::optional<double> refused[] = {
        calculators::conductivityFromResistance(0.2, 0),
        calculators::conductivityFromResistance(0.2, eps),
        calculators::conductivityFromResistance(0.2, -0.5),
        calculators::conductivityFromResistance(0, 0.5),
        calculators::conductivityFromResistance(-0.2, 0.5),
        calculators::conductivityFromResistance(nan, 0.5),
        calculators::screwEquivalentConductivity(50, 0.006, 0),
        calculators::screwEquivalentConductivity(-50, 0.006, 0.2),
        calculators::screwEquivalentConductivity(50, 0, 0.2),
        calculators::diffusionFactorFromAirThickness(2, 0),
        calculators::diffusionFactorFromAirThickness(-2, 0.1),
        calculators::diffusionFactorFromPermeability(0),
        calculators::diffusionFactorFromPermeability(-19.3),
        calculators::diffusionFactorFromPermeability(1e-320),
    };
    for (std::size_t i = 0; i < std::size(refused); ++i)
        EXPECT_FALSE(refused[i].has_value()) << "case " << i;
}

// The framework constructs a new fixture object for each test, so inputs remembered by the
// computation in one test cannot make another answer "unchanged".
class MaterialDatabaseComputationTest : public ::testing::Test
{
protected:
    // Must stay declared before the computation: members are initialised in declaration order, and
    // the computation's constructor takes this catalogue.
    MaterialCatalogue catalogue = MaterialCatalogue::standard();
    MaterialDatabaseComputation computation{catalogue};

    int group(const std::wstring& name) const { return find(catalogue.groupNames, name); }
    // g has to be a valid group index, because it is cast to an unsigned subscript; look the group
    // up first.
    int subType(int g, const std::wstring& name) const
    {
        return find(catalogue.subTypeNames[static_cast<std::size_t>(g)], name);
    }
    int usage(int g, int s, const std::wstring& name) const
    {
        return find(catalogue.usageNames[static_cast<std::size_t>(g)][static_cast<std::size_t>(s)],
                    name);
    }
    int masonry(const std::wstring& name) const { return find(catalogue.masonryNames, name); }
    // Linear search for an exact match; the first of several equal names wins. A missing name
    // records a failure but does not stop the test, and the caller gets -1.
    static int find(const std::vector<std::wstring>& names, const std::wstring& name)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<int>(i);
        // Narrows character by character, which keeps ASCII names readable and can garble other
        // letters, in the message alone.
        ADD_FAILURE() << "no entry named " << std::string(name.begin(), name.end());
        return -1;
    }
    // Moisture is a fraction, so 0.03 means 3 %. The dry flag is not set here and keeps the
    // default of the inputs type.
    MaterialDatabaseInputs material(int g, int s, int u, double density, double moisture)
    {
        MaterialDatabaseInputs in;
        in.page = MaterialDatabaseInputs::materialsPage;
        in.group = g;
        in.subType = s;
        in.usage = u;
        in.density = density;
        in.moisture = moisture;
        return in;
    }
    // Selects the 50 % fractile of fired clay; callers overwrite the type or the fractile
    // afterwards to reach other curves.
    MaterialDatabaseInputs brick(double density, double moisture, bool dry)
    {
        MaterialDatabaseInputs in;
        in.page = MaterialDatabaseInputs::masonryPage;
        in.masonryType = masonry(L"Fired clay");
        in.fractile90 = false;
        in.density = density;
        in.moisture = moisture;
        in.dry = dry;
        return in;
    }
};

TEST_F(MaterialDatabaseComputationTest, TableRowsGiveTheirFieldsAndMaterial)
{
    struct Case
    {
        const char* label;
        MaterialDatabaseInputs in;
        const wchar_t* base;
        const wchar_t* correction;
        const wchar_t* vapour;
        const wchar_t* emissivity;
        const wchar_t* name;
        double conductivity; ///< the material's, from the rounded fields
    };
    const int water = group(L"Water"), air = group(L"Air"), concrete = group(L"Concrete");
    const int aac = subType(concrete, L"Open structure, cellular from autoclave");
    const int fibres = group(L"Mineral fibers*");
    const int metals = group(L"Metals");
    // 2800 lies outside fired clay's 1000 to 2400, so the type has to be replaced before the
    // inputs are computed.
    MaterialDatabaseInputs rock = brick(2800, 0, true);
    rock.masonryType = masonry(L"Natural rock (crystalline rock)");
    // The correction field is a percentage applied to the base: 0.165 with 40.000 gives 0.165 ×
    // 1.4 = 0.231. The expected conductivities use the fields as displayed, so the wet brick takes
    // 1.1275 and not 1.127497; the difference of about 1e-6 is well above the tolerance used
    // below.
    const Case cases[] = {
        {"water", material(water, 0, 0, 1000, 0), L"0.600", L"0.000", L"Unavailable", L"0.930",
         L"Water", 0.6},
        {"air", material(air, 0, 0, 1.3, 0), L"0.026", L"0.000", L"1.00", L"0.930", L"Air", 0.026},
        // 0.15 raised by 10 % for concrete expanded in place; correction replaced by 40 %.
        {"aac",
         material(concrete, aac,
                  usage(concrete, aac, L"External walls with 6-7% moisture (expanded in place)"),
                  600, 0),
         L"0.165", L"40.000", L"10.70", L"0.930", L"Concrete", 0.165 * 1.4},
        // Reference moisture 1 %, 5 % per point above it: 10 % + 2 × 5 %.
        {"fibres", material(fibres, 0, 0, 11, 0.03), L"0.048", L"20.000", L"1.30", L"0.930",
         L"Mineral fibers*", 0.048 * 1.2},
        {"fibres at reference", material(fibres, 0, 0, 11, 0.01), L"0.048", L"10.000", L"1.30",
         L"0.930", L"Mineral fibers*", 0.048 * 1.1},
        // exp(10 × 0.012) − 1 = 0.127497 (EN ISO 10456 moisture conversion).
        {"brick wet", brick(1500, 0.012, false), L"0.370", L"12.750", L"5.00", L"0.900",
         L"Fired clay", 0.370 * 1.1275},
        {"brick dry", brick(1500, 0, true), L"0.370", L"0.000", L"10.00", L"0.900", L"Fired clay",
         0.37},
        // Metals are vapour-tight; the rock's tabulated 0 is EN ISO 10456's 10000.
        {"steel", material(metals, subType(metals, L"Steel"), 0, 7800, 0), L"52.000", L"0.000",
         L"100000.00", L"0.930", L"Metals", 52},
        {"aluminum", material(metals, subType(metals, L"Aluminum"), 0, 2700, 0), L"220.000",
         L"0.000", L"100000.00", L"0.930", L"Metals", 220},
        {"crystalline rock", rock, L"3.500", L"0.000", L"10000.00", L"0.900",
         L"Natural rock (crystalline rock)", 3.5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        MaterialDatabaseComputation::Result r;
        // Fatal, since the checks below read the result; a failure ends the whole test, not just
        // this case.
        ASSERT_EQ(computation.compute(c.in, true, r), Outcome::computed);
        EXPECT_FALSE(r.densityOutOfRange);
        EXPECT_EQ(r.fields.base, c.base);
        EXPECT_EQ(r.fields.correction, c.correction);
        EXPECT_EQ(r.fields.vapour, c.vapour);
        EXPECT_EQ(r.fields.emissivity, c.emissivity);
        EXPECT_EQ(r.fields.name, c.name);
        // Goes through the displayed text, which is where the rounding enters the material.
        const auto m = MaterialDatabaseComputation::materialFromFields(r.fields, r.density);
        EXPECT_NEAR(m.conductivity.x, c.conductivity, 1e-12);
        EXPECT_EQ(m.conductivity.y, m.conductivity.x);
        EXPECT_EQ(m.volumetricMass, c.in.density);
        // No input above sets a thickness, so every material comes out with the same 5 cm.
        EXPECT_EQ(m.thickness, 0.05);
        EXPECT_EQ(m.name, c.name);
        double mu = 0;
        // "Unavailable" does not parse, which sends that case to the other branch.
        if (MaterialDatabaseComputation::parseNumber(c.vapour, mu))
        {
            EXPECT_EQ(m.vapourDiffusion, mu);
        }
        else
        {
            // No factor published: the material says so, never takes one from elsewhere.
            EXPECT_FALSE(ky::heat_conduction_2d::vapourDiffusionGiven(m));
        }
    }
}

TEST_F(MaterialDatabaseComputationTest, DensityOutsideTheTableIsRefusedAndNotRemembered)
{
    MaterialDatabaseComputation::Result r;
    ASSERT_EQ(computation.compute(brick(500, 0, true), false, r), Outcome::refused);
    EXPECT_TRUE(r.densityOutOfRange);
    // The bounds come back with the refusal so that the caller can propose one of them.
    EXPECT_EQ(r.minDensity, 1000);
    EXPECT_EQ(r.maxDensity, 2400);
    EXPECT_EQ(r.fields.base, L"");
    // The field then proposes the bound: reading it computes and sends it.
    ASSERT_EQ(computation.compute(brick(1000, 0, true), false, r), Outcome::computed);
    // The same result object is reused, so compute() has to clear the flag left by the refusal.
    EXPECT_FALSE(r.densityOutOfRange);
    // The lower bound itself counts as inside the table.
    EXPECT_EQ(r.density, 1000);
    EXPECT_EQ(r.fields.base, L"0.200");
    EXPECT_EQ(computation.compute(brick(1000, 0, true), false, r), Outcome::unchanged);
}

TEST_F(MaterialDatabaseComputationTest, UnchangedInputsComputeOnceUnlessForced)
{
    MaterialDatabaseComputation::Result r;
    EXPECT_EQ(computation.compute(brick(1500, 0, true), false, r), Outcome::computed);
    EXPECT_EQ(computation.compute(brick(1500, 0, true), false, r), Outcome::unchanged);
    EXPECT_EQ(computation.compute(brick(1500, 0, true), true, r), Outcome::computed);
    // Differs from the previous call in the dry flag alone, so that flag must take part in the
    // comparison.
    EXPECT_EQ(computation.compute(brick(1500, 0, false), false, r), Outcome::computed);
    auto p90 = brick(1500, 0, false);
    p90.fractile90 = true;
    ASSERT_EQ(computation.compute(p90, false, r), Outcome::computed);
    // The 90 % curve at 1500; the 50 % curve gives 0.370 there.
    EXPECT_EQ(r.fields.base, L"0.430");
    // The other page remembers its own inputs.
    const int water = group(L"Water");
    EXPECT_EQ(computation.compute(material(water, 0, 0, 1000, 0), false, r), Outcome::computed);
    // These were the last masonry inputs, yet returning to them after a material row computes
    // again.
    EXPECT_EQ(computation.compute(p90, false, r), Outcome::computed);
}

// Distinguishes "stopped" from "refused": the selection itself leads to no row, or to a row
// without numbers. The noData flag is expected just for the latter.
TEST_F(MaterialDatabaseComputationTest, MissingSelectionsAndRowsWithoutDataStop)
{
    const int water = group(L"Water");
    const int asbestos = group(L"Asbestos and derivates");
    struct Case
    {
        const char* label;
        MaterialDatabaseInputs in;
        bool noData;
    };
    MaterialDatabaseInputs custom;
    custom.page = 0;
    MaterialDatabaseInputs noType = brick(1500, 0, true);
    noType.masonryType = -1;
    MaterialDatabaseInputs farType = brick(1500, 0, true);
    farType.masonryType = 1000;
    const Case cases[] = {
        {"custom page", custom, false},
        {"no masonry type", noType, false},
        {"type out of range", farType, false},
        {"no group", material(-1, 0, 0, 1000, 0), false},
        {"no sub-type", material(water, -1, 0, 1000, 0), false},
        {"sub-type out of range", material(water, 99, 0, 1000, 0), false},
        {"no usage", material(water, 0, -1, 1000, 0), false},
        {"asbestos spray", material(asbestos, subType(asbestos, L"Spray"), 0, 1000, 0), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        MaterialDatabaseComputation::Result r;
        // The result is new for each case, so an empty base shows that nothing was written before
        // stopping.
        EXPECT_EQ(computation.compute(c.in, true, r), Outcome::stopped);
        EXPECT_EQ(r.noData, c.noData);
        EXPECT_TRUE(r.fields.base.empty());
    }
}

TEST(MaterialDatabaseComputationFields, NumbersAreReadWholeAndWrittenWithAPoint)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        double value;
    };
    // Surrounding spaces and a decimal comma are accepted. Trailing text, "nan" and 1e400, which
    // exceeds the range of a double, are not.
    const Case cases[] = {{L"12.5", true, 12.5}, {L" 3 ", true, 3},   {L"-", false, 0},
                          {L"", false, 0},       {L"1.5x", false, 0}, {L"nan", false, 0},
                          {L"1e400", false, 0},  {L"-2", true, -2},  {L"1,5", true, 1.5}};
    for (const Case& c : cases)
    {
        // Matches no expected value, so a parse that reports success without storing a number is
        // caught.
        double v = -99;
        EXPECT_EQ(MaterialDatabaseComputation::parseNumber(c.text, v), c.ok)
            << std::string(c.text, c.text + std::wcslen(c.text));
        if (c.ok)
        {
            EXPECT_EQ(v, c.value);
        }
    }
    // Trailing zeros are kept: the second argument is the exact number of decimals.
    EXPECT_EQ(MaterialDatabaseComputation::fixed(1000, 2), L"1000.00");
    EXPECT_EQ(MaterialDatabaseComputation::fixed(0.12749685, 3), L"0.127");
}

} // namespace material_calculators_test
