// The vapour diffusion factor as typed: empty is "not given", a number of at least 1 (still
// air's factor) is taken, anything else is refused and leaves the held value alone.

#include "widgets_core/VapourFactorText.h"

#include <gtest/gtest.h>

namespace vapour_factor_text_test
{

using ZavokInteractiveWidgets::readVapourFactorText;
using ZavokInteractiveWidgets::VapourFactorText;

TEST(VapourFactorText, OnlyNumbersFromAirsFactorUpAreTaken)
{
    struct Case
    {
        const wchar_t* typed;
        VapourFactorText read;
        double mu; ///< what the held 7 becomes
    };
    const Case cases[] = {
        {L"", VapourFactorText::notGiven, 7},         {L"  \t", VapourFactorText::notGiven, 7},
        {L"0", VapourFactorText::belowAir, 7},        {L"-5", VapourFactorText::belowAir, 7},
        {L"0.5", VapourFactorText::belowAir, 7},      {L"0,5", VapourFactorText::belowAir, 7},
        {L"0.999999", VapourFactorText::belowAir, 7}, {L"1", VapourFactorText::given, 1},
        {L"1,5", VapourFactorText::given, 1.5},       {L" 1e5 ", VapourFactorText::given, 100000},
        {L"abc", VapourFactorText::notANumber, 7},    {L"5x", VapourFactorText::notANumber, 7},
        {L"-", VapourFactorText::notANumber, 7},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "\"" << c.typed << "\"");
        double mu = 7;
        EXPECT_EQ(readVapourFactorText(c.typed, mu), c.read);
        EXPECT_EQ(mu, c.mu);
    }
}

} // namespace vapour_factor_text_test
