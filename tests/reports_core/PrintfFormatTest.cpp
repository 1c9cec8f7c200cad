// Formats come from project files: only one conversion of the value's kind may reach printf.

#include "reports_core/PrintfFormat.h"

#include <gtest/gtest.h>

namespace Termivo
{
namespace
{

// Pins down which format strings isValid lets through for a floating or an integer value, and what
// orDefault and fixed give in return. A usable format has exactly one conversion of the requested
// kind; literal text and doubled percent signs may surround it.
TEST(PrintfFormat, AcceptsOneConversionOfTheKind)
{
    // Width 64 and precision 16 are the largest accepted; 65 and 17 are refused below.
    for (const wchar_t* ok :
         {L"%.2f", L"%f", L"%e", L"%G", L"%-+ #010.3f", L"%64.16f", L"T = %.1f %%", L"%%%g%%"})
        EXPECT_TRUE(PrintfFormat::isValid(ok, PrintfFormat::Floating)) << ok;
    for (const wchar_t* ok : {L"%i", L"%d", L"%05d items"})
        EXPECT_TRUE(PrintfFormat::isValid(ok, PrintfFormat::Integer)) << ok;
}

TEST(PrintfFormat, RefusesWhatPrintfWouldMisread)
{
    // "%*f" would read an extra int, and "%n" would write through a pointer.
    for (const wchar_t* bad : {L"%s", L"%n", L"%d%d", L"%f%f", L"", L"text", L"%%", L"%", L"%65f",
                               L"%.17f", L"%*f", L"%.*f", L"%lf", L"%Lf", L"%d", L"%1$f", L"%.2f%"})
        EXPECT_FALSE(PrintfFormat::isValid(bad, PrintfFormat::Floating)) << bad;
    for (const wchar_t* bad : {L"%f", L"%s", L"%d%d", L"%x", L"%ld", L"%n"})
        EXPECT_FALSE(PrintfFormat::isValid(bad, PrintfFormat::Integer)) << bad;
    // The length 6 keeps the embedded null, where printf would stop reading.
    EXPECT_FALSE(PrintfFormat::isValid(std::wstring(L"%f\0%s", 6), PrintfFormat::Floating));
}

TEST(PrintfFormat, DefaultsAndFixed)
{
    EXPECT_EQ(PrintfFormat::orDefault(L"%s", PrintfFormat::Floating), L"%.2f");
    EXPECT_EQ(PrintfFormat::orDefault(L"%d%d", PrintfFormat::Integer), L"%i");
    EXPECT_EQ(PrintfFormat::orDefault(L"%.3e", PrintfFormat::Floating), L"%.3e");
    EXPECT_EQ(PrintfFormat::fixed(1), L"%.1f");
    EXPECT_EQ(PrintfFormat::fixed(40), L"%.16f");
    EXPECT_EQ(PrintfFormat::fixed(-3), L"%.0f");
}

} // namespace
} // namespace Termivo
