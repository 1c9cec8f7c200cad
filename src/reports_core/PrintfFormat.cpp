/*
 * Vets printf formats taken from project data, falls back to a default for the wanted kind, and
 * builds fixed-point formats with a limited number of decimals.
 */
#include "reports_core/PrintfFormat.h"

#include "core/PrintfFormatCheck.h"

#include <cstdio>

namespace Termivo
{
bool PrintfFormat::isValid(const std::wstring& format, Kind kind)
{
    return ky::isSinglePrintfConversion(format, kind == Floating, 16);
}

std::wstring PrintfFormat::orDefault(const std::wstring& format, Kind kind)
{
    if (isValid(format, kind))
        return format;
    return kind == Floating ? L"%.2f" : L"%i";
}

std::wstring PrintfFormat::fixed(int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 16)
        decimals = 16;
    wchar_t buffer[16];
    // The doubled percent sign prints as one, so 2 decimals give %.2f.
    std::swprintf(buffer, 16, L"%%.%if", decimals);
    return buffer;
}

} // namespace Termivo
