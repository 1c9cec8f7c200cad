#include "widgets_core/UnitFieldText.h"

#include "core/PrintfFormatCheck.h"
#include "core/Text.h"
#include "core/UnitsManager.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <vector>

#include <locale.h>

namespace ZavokInteractiveWidgets
{

namespace
{

// The calling thread reads and prints in the C locale while it lives: an Italian interface
// still shows "1.5" (uselocale is per thread).
class CNumericLocale
{
public:
    CNumericLocale()
    {
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        previous = cLocale ? uselocale(cLocale) : locale_t(0);
    }
    ~CNumericLocale()
    {
        if (previous)
            uselocale(previous);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t previous;
};

} // namespace

bool readLeadingNumber(const std::wstring& text, double& out)
{
    std::size_t start = 0;
    while (start < text.size() && std::iswspace(static_cast<wint_t>(text[start])))
        ++start;
    // Only plain decimal numbers: wcstod would also take "inf", "nan" and hexadecimal forms.
    if (start == text.size())
        return false;
    const wchar_t first = text[start];
    const bool digitFirst = std::iswdigit(static_cast<wint_t>(first)) || first == L'.' ||
                            first == L'+' || first == L'-';
    if (!digitFirst)
        return false;
    std::wstring rest = text.substr(start);
    const std::size_t digits = (first == L'+' || first == L'-') ? 1 : 0;
    if (rest.size() > digits + 1 && rest[digits] == L'0' &&
        (rest[digits + 1] == L'x' || rest[digits + 1] == L'X'))
        rest.resize(digits + 1); // "0x1p3" reads as its leading 0
    CNumericLocale cLocale;
    errno = 0;
    wchar_t* end = nullptr;
    const double value = std::wcstod(rest.c_str(), &end);
    if (end == rest.c_str() || errno == ERANGE || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

std::wstring printNumber(const std::wstring& format, double value)
{
    const std::wstring used =
        ky::isSinglePrintfConversion(format, true, 17) ? format : std::wstring(L"%.3f");
    std::string narrow;
    ky::toNarrow(used, narrow);
    CNumericLocale cLocale;
    const int length = std::snprintf(nullptr, 0, narrow.c_str(), value);
    if (length <= 0)
        return std::wstring();
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), narrow.c_str(), value);
    std::wstring result;
    ky::toWide(buffer.data(), result);
    return result;
}

std::wstring shownUnitName(const ky::UnitsManager* units, const std::wstring& unit)
{
    return units ? units->getUnitName(unit) : unit;
}

std::wstring unitValueText(const ky::UnitsManager* units, const std::wstring& unit,
                           const std::wstring& format, double siValue)
{
    const double shown = units ? siValue * units->getFactor(unit) + units->getOffset(unit) : siValue;
    return printNumber(format, shown);
}

bool readUnitValue(const ky::UnitsManager* units, const std::wstring& unit,
                   const std::wstring& text, double& siValue)
{
    double shown = 0;
    if (!readLeadingNumber(text, shown))
        return false;
    if (!units)
    {
        siValue = shown;
        return true;
    }
    const double factor = units->getFactor(unit);
    if (factor == 0)
        return false;
    const double value = (shown - units->getOffset(unit)) / factor;
    if (!std::isfinite(value))
        return false;
    siValue = value;
    return true;
}

} // namespace ZavokInteractiveWidgets
