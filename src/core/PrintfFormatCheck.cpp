#include "core/PrintfFormatCheck.h"

namespace ky
{

namespace
{
// Skips the digits at i; false when their value exceeds `limit`.
bool readBounded(const std::wstring& text, std::size_t& i, int limit)
{
    long n = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9')
    {
        n = n * 10 + (text[i] - L'0');
        if (n > limit)
            return false;
        ++i;
    }
    return true;
}
} // namespace

bool isSinglePrintfConversion(const std::wstring& format, bool floating, int maxPrecision)
{
    const std::wstring conversions = floating ? L"fFeEgG" : L"di";
    int count = 0;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] == L'\0')
            return false;
        if (format[i] != L'%')
            continue;
        ++i;
        if (i < format.size() && format[i] == L'%')
            continue;
        while (i < format.size() && std::wstring(L"-+ #0").find(format[i]) != std::wstring::npos)
            ++i;
        if (!readBounded(format, i, 64))
            return false;
        if (i < format.size() && format[i] == L'.')
        {
            ++i;
            if (!readBounded(format, i, maxPrecision))
                return false;
        }
        if (i >= format.size() || conversions.find(format[i]) == std::wstring::npos)
            return false;
        ++count;
    }
    return count == 1;
}

} // namespace ky
