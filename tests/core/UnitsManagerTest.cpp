/*
 * Checks how held values and their labels are turned into those of a chosen unit system, and back
 * again. A manager is made, given a system by name and then asked by unit; the unit is named by
 * its metric label whichever system is current. The current system is state kept in the manager,
 * so a switch has to replace factors, offsets and labels together.
 */
#include "core/UnitsManager.h"

#include <gtest/gtest.h>

namespace
{

struct UnitCase
{
    const wchar_t* system;
    const wchar_t* unit;
    float held;
    float shown;
    const wchar_t* name;
};

TEST(UnitsManager, ConversionTable)
{
    const UnitCase cases[] = {
        {L"", L"mm", 0.25f, 0.25f, L"mm"},
        {L"SI", L"mm", 0.25f, 250.0f, L"mm"},
        {L"SI", L"m", 2.0f, 2.0f, L"m"},
        {L"SI", L"\u00B0C", 20.0f, 20.0f, L"\u00B0C"},
        {L"SI", L"%", 0.5f, 50.0f, L"%"},
        {L"SI", L"g/m\u00B2", 0.012f, 12.0f, L"g/m\u00B2"},
        {L"US", L"\u00B0C", 20.0f, 68.0f, L"F"},
        {L"US", L"\u00B0C", -40.0f, -40.0f, L"F"},
        {L"US", L"mm", 0.0254f, 1.0f, L"in."},
        {L"US", L"m", 0.3048f, 1.0f, L"ft"},
        {L"US", L"W/mK", 1.0f, 0.577789317f, L"Btu/(h*ft*F)"},
        {L"US", L"W/m\u00B2", 1.0f, 0.3172085646f, L"Btu/(h*ft\u00B2)"},
        // kg/m² held: a value labelled g/m² must be a thousand times the held one.
        {L"US", L"g/m\u00B2", 0.012f, 12.0f, L"g/m\u00B2"},
        {L"XX", L"mm", 0.25f, 0.25f, L"mm"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "system " << c.system << ", unit " << c.unit);
        ky::UnitsManager units;
        // An empty name leaves the manager as constructed, which passes values and labels through
        // unchanged.
        if (*c.system)
            units.setUnitSystem(c.system);
        // The tolerance is relative above 1 and absolute below it. For -40 the maximum is 1, so it
        // stays positive.
        EXPECT_NEAR(units.convert(c.held, c.unit), c.shown, 1e-5f * std::max(1.0f, c.shown));
        EXPECT_EQ(units.getUnitName(c.unit), c.name);
    }
}

TEST(UnitsManager, SwitchingSystemsReplacesTablesAndOffsets)
{
    ky::UnitsManager units;
    EXPECT_EQ(units.getFactor(L"mm"), 1.0);
    EXPECT_EQ(units.getOffset(L"mm"), 0.0);
    units.setUnitSystem(L"US");
    EXPECT_EQ(units.getOffset(L"\u00B0C"), 32.0);
    // An unknown system is still recorded as the current one, but the factor goes back to 1 and
    // does not keep the US value.
    units.setUnitSystem(L"XX");
    EXPECT_EQ(units.currentSystemName(), L"XX");
    EXPECT_EQ(units.getFactor(L"mm"), 1.0);
    units.setUnitSystem(L"SI");
    EXPECT_EQ(units.getOffset(L"\u00B0C"), 0.0);
    EXPECT_EQ(units.getFactor(L"mm"), 1000.0);
}

} // namespace

namespace
{

TEST(UnitsManager, ConvertBackInvertsConvertInBothPrecisions)
{
    ky::UnitsManager units;
    units.setUnitSystem(L"US");
    // Temperatures carry factor and offset; an unknown unit passes through.
    EXPECT_FLOAT_EQ(units.convertBack(212.0f, L"\u00B0C"), 100.0f);
    // The offset comes off before the factor: (212 - 32) / 1.8 = 100.
    EXPECT_DOUBLE_EQ(units.convertBack(212.0, L"\u00B0C"), 100.0);
    EXPECT_DOUBLE_EQ(units.convert(100.0, L"\u00B0C"), 212.0);
    EXPECT_EQ(units.convertBack(0.1234567891234, L"no-such-unit"), 0.1234567891234);
    EXPECT_EQ(units.convert(0.1234567891234, L"no-such-unit"), 0.1234567891234);
    // The double form keeps digits a float round trip would lose.
    const double held = 0.1234567891234;
    // Floats near 0.12 lie about 7e-9 apart, so a detour through float would miss this tolerance.
    EXPECT_NEAR(units.convertBack(units.convert(held, L"mm"), L"mm"), held, 1e-15);
    EXPECT_NE(double(float(held)), held);
}

} // namespace
