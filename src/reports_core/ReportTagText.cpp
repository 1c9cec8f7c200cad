/*
 * Splits the text of a report tag into a name and key-value arguments, and turns those arguments
 * into numbers and picture settings. parseTagText fills the argument list that argInt, argLast and
 * readViewTagSettings then search in written order. Numbers go through parseDecimalInt, so text
 * that is not a number leaves a setting as it was.
 */
#include "reports_core/ReportTagText.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace Termivo
{
namespace
{

void addArgument(const std::wstring& argument, ReportTagArguments& arguments)
{
    const std::size_t eq = argument.find(L'=');
    if (eq == std::wstring::npos)
        arguments.emplace_back(std::wstring(), argument);
    else
        arguments.emplace_back(argument.substr(0, eq), argument.substr(eq + 1));
}

} // namespace

void parseTagText(const std::wstring& text, std::wstring& name, ReportTagArguments& arguments)
{
    arguments.clear();
    bool nameSet = false;
    std::size_t a = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'?')
        {
            name = text.substr(0, i);
            // A leading question mark leaves the name unset, so the whole text becomes the name
            // below, yet the arguments after the mark are still collected.
            nameSet = i != 0;
            a = i + 1;
            continue;
        }
        // Here a is the start of the current argument; 0 means no question mark was met yet.
        if (a == 0)
            continue;
        const bool colon = text[i] == L':';
        if (colon || i + 1 == text.size())
        {
            addArgument(text.substr(a, colon ? i - a : i + 1 - a), arguments);
            a = i + 1;
        }
    }
    if (!nameSet)
        name = text;
}

std::optional<int> parseDecimalInt(const std::wstring& text)
{
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const long v = std::wcstol(begin, &end, 10);
    // The errno test is needed where long is as wide as int: an overflowing text then yields
    // exactly INT_MAX or INT_MIN, which the range test would accept.
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX)
        return std::nullopt;
    while (*end && std::iswspace(static_cast<wint_t>(*end)))
        ++end;
    // Embedded zeros would hide trailing text from wcstol.
    if (*end || static_cast<std::size_t>(end - begin) != text.size())
        return std::nullopt;
    return static_cast<int>(v);
}

std::optional<int> argInt(const ReportTagArguments& arguments, const std::wstring& key)
{
    for (const auto& argument : arguments)
        if (argument.first == key)
            return parseDecimalInt(argument.second);
    return std::nullopt;
}

std::optional<std::wstring> argLast(const ReportTagArguments& arguments, const std::wstring& key)
{
    std::optional<std::wstring> value;
    for (const auto& argument : arguments)
        if (argument.first == key)
            value = argument.second;
    return value;
}

int clampInt(int value, int lo, int hi)
{
    return std::max(lo, std::min(value, hi));
}

ViewTagSettings readViewTagSettings(const ReportTagArguments& arguments, int maxWidth,
                                    int maxHeight)
{
    ViewTagSettings s;
    for (const auto& argument : arguments)
    {
        const std::wstring& key = argument.first;
        if (key == L"gradient")
        {
            s.gradient = argument.second == L"yes";
            continue;
        }
        if (key == L"zoom_ex")
        {
            s.zoomToExtent = argument.second == L"yes";
            continue;
        }
        int* target = nullptr;
        if (key == L"sim")
            target = &s.sim;
        else if (key == L"width")
            target = &s.width;
        else if (key == L"height")
            target = &s.height;
        else if (key == L"border")
            target = &s.border;
        else if (key == L"super_sampling")
            target = &s.superSampling;
        if (!target)
            continue;
        if (const std::optional<int> v = parseDecimalInt(argument.second))
            *target = *v;
    }
    // The lower limit is applied last, so 64 wins even when the largest size given is smaller.
    s.width = std::max(std::min(s.width, maxWidth), 64);
    s.height = std::max(std::min(s.height, maxHeight), 64);
    s.border = clampInt(s.border, 0, 100);
    s.superSampling = clampInt(s.superSampling, 1, 4);
    return s;
}

void fitRenderSize(int& factor, int& width, int& height, int maxWidth, int maxHeight)
{
    maxWidth = std::max(maxWidth, 1);
    maxHeight = std::max(maxHeight, 1);
    factor = std::max(factor, 1);
    width = std::max(width, 1);
    height = std::max(height, 1);
    // For factor 4, size 1500 x 1000 and limits of 4096, the quotients are 2 and 4, so the factor
    // drops to 2 and the size stays. A width of 5000 gives quotient 0, hence factor 1 and width
    // 4096.
    factor = std::max(1, std::min(factor, std::min(maxWidth / width, maxHeight / height)));
    width = std::min(width, maxWidth / factor);
    height = std::min(height, maxHeight / factor);
}

} // namespace Termivo
