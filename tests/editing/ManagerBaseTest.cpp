// The manager base: axis lock, length texts and the press/drag time rule.

#include "NodeTestManager.h"

#include "core/UnitsManager.h"

#include <gtest/gtest.h>

#include <limits>

using namespace editing_test;

namespace
{

// One row of the axis lock table. A lock of 1 keeps x, 2 keeps y, and 3 picks an axis or a
// diagonal from the vector itself.
struct AxisCase
{
    const char* name;
    int lock;
    vec2 in;
    vec2 out;
};

class ManagerBase : public ::testing::Test
{
protected:
    ManualClock clock;
    boost::shared_ptr<NodeTestManager> manager =
        boost::make_shared<NodeTestManager>(makeGraph(), clock);
};

TEST_F(ManagerBase, AxisLockTable)
{
    // On a diagonal, x is kept and y takes its length with y's own sign: (3, -2.9) gives (3, -3)
    // and (-2, 2.2) gives (-2, 2). When one part clearly dominates, the other becomes zero.
    const AxisCase cases[] = {
        {"shift near diagonal up", 3, vec2(3, 3.1), vec2(3, 3)},
        {"shift near diagonal down", 3, vec2(3, -2.9), vec2(3, -3)},
        {"shift x dominant", 3, vec2(3, 1), vec2(3, 0)},
        {"shift y dominant", 3, vec2(1, 3), vec2(0, 3)},
        {"shift zero", 3, vec2(0, 0), vec2(0, 0)},
        {"shift diagonal keeps x sign", 3, vec2(-2, 2.2), vec2(-2, 2)},
        {"shift axis-parallel y", 3, vec2(0, -5), vec2(0, -5)},
        {"x key", 1, vec2(2, 7), vec2(2, 0)},
        {"y key", 2, vec2(2, 7), vec2(0, 7)},
    };
    for (const AxisCase& c : cases)
    {
        manager->axisLock = c.lock;
        vec2 d = c.in;
        // The result tells that a lock is active, not that the vector changed, so the zero vector
        // also returns true.
        EXPECT_TRUE(manager->applyAxisLock(d)) << c.name;
        EXPECT_EQ(d, c.out) << c.name;
    }
}

TEST_F(ManagerBase, NoLockLeavesTheVectorAndReturnsFalse)
{
    // Besides 0, values outside 1 to 3 must count as no lock and leave the vector untouched.
    for (int lock : {0, 4, -1})
    {
        manager->axisLock = lock;
        vec2 d(1.25, -3.5);
        EXPECT_FALSE(manager->applyAxisLock(d)) << lock;
        EXPECT_EQ(d, vec2(1.25, -3.5)) << lock;
    }
}

TEST_F(ManagerBase, FormatLengthWithoutUnitsManagerShowsTheRawValue)
{
    EXPECT_EQ(manager->formatLength(0.125), L"0.12 mm"); // 0.125 is exact: rounds to even
    manager->numberFormat = L"%.3f";
    manager->lengthUnit = L"m";
    EXPECT_EQ(manager->formatLength(1.5), L"1.500 m");
}

TEST_F(ManagerBase, FormatLengthConvertsThroughTheUnitsManager)
{
    manager->unitsManager = boost::make_shared<ky::UnitsManager>();
    manager->unitsManager->setUnitSystem(L"SI");
    const double factor = manager->unitsManager->getFactor(L"mm");
    const std::wstring label = manager->unitsManager->getUnitName(L"mm");
    wchar_t expected[64];
    // The expectation is built from the manager's own factor and offset, so the test checks how
    // they are combined without fixing their values.
    std::swprintf(expected, 64, L"%.2f", 0.25 * factor + manager->unitsManager->getOffset(L"mm"));
    EXPECT_EQ(manager->formatLength(0.25), std::wstring(expected) + L" " + label);
}

TEST_F(ManagerBase, FormatLengthRefusesFormatsThatReadOtherArguments)
{
    // A format with a string conversion, two conversions, a '*' width or a length modifier
    // would read arguments that are not passed; each falls back to "%.2f".
    for (const wchar_t* bad : {L"%s", L"%f %f", L"%*f", L"%lf", L"%d", L"no conversion", L"%",
                               L"%.999f", L"%n"})
    {
        manager->numberFormat = bad;
        EXPECT_EQ(manager->formatLength(2), L"2.00 mm") << std::wstring(bad).c_str();
    }
    // A doubled percent sign is literal text and does not count as a conversion. The value prints
    // as 2.0e+00, seven characters, so width 8 adds the one space after the percent sign.
    manager->numberFormat = L"%%%8.1e";
    EXPECT_EQ(manager->formatLength(2), L"% 2.0e+00 mm");
}

TEST_F(ManagerBase, ResetClearsModifierHintsAndMessageButNotTheAxisLock)
{
    manager->modifier = 1;
    manager->axisLock = 3;
    manager->hints.resize(2);
    manager->message = L"x";
    manager->reset();
    EXPECT_EQ(manager->modifier, 0);
    EXPECT_EQ(manager->axisLock, 3);
    EXPECT_TRUE(manager->hints.empty());
    EXPECT_TRUE(manager->message.empty());

    manager->modifier = 2;
    manager->hints.resize(1);
    // Unlike reset(), clearHints() leaves the modifier as it was.
    manager->clearHints();
    EXPECT_EQ(manager->modifier, 2);
    EXPECT_TRUE(manager->hints.empty());
}

TEST_F(ManagerBase, PressDragThresholdIs200WholeMilliseconds)
{
    EXPECT_FALSE(manager->isPressDragRelease()) << "no press marked";
    manager->markPress();
    // 199999 microseconds are 199 whole milliseconds, one short of a drag. The next microsecond
    // completes the 200th, so the limit itself already counts as a drag.
    clock.now += std::chrono::microseconds(199999);
    EXPECT_FALSE(manager->isPressDragRelease());
    clock.now += std::chrono::microseconds(1);
    EXPECT_TRUE(manager->isPressDragRelease());
}

} // namespace
