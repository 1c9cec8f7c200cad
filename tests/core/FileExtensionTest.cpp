// Names typed into a save dialog: the format follows the extension, so a name the format
// cannot be told from gets the chosen one, and a name that already tells it is kept.
#include "core/FileExtension.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST(FileExtension, NamesWithoutAKnownExtensionGetTheChosenOne)
{
    const std::vector<std::wstring> reports{L".txt", L".html", L".xml"};
    struct Case
    {
        const wchar_t* typed;
        const wchar_t* chosen; ///< the filter's extension
        bool ignoreCase;
        const wchar_t* saved;
    };
    const Case cases[] = {
        // No extension: each filter's own.
        {L"/h/d4-relazione", L".txt", true, L"/h/d4-relazione.txt"},
        {L"/h/d4-relazione", L".html", true, L"/h/d4-relazione.html"},
        {L"/h/d4-relazione", L".xml", true, L"/h/d4-relazione.xml"},
        // A known extension is kept, whichever filter was chosen; case as the format's
        // chooser sees it.
        {L"/h/r.xml", L".html", true, L"/h/r.xml"},
        {L"/h/r.HTML", L".html", true, L"/h/r.HTML"},
        {L"/h/r.HTML", L".html", false, L"/h/r.HTML.html"},
        // A dot in a folder's name is not the file's extension.
        {L"/h/a.b/c", L".html", true, L"/h/a.b/c.html"},
        {L"/h/v1.html/report", L".html", true, L"/h/v1.html/report.html"},
        // An unknown extension would give no format: the chosen one follows it.
        {L"/h/d4.relazione", L".html", true, L"/h/d4.relazione.html"},
        // A trailing dot is not doubled.
        {L"/h/r.", L".html", true, L"/h/r.html"},
        // A hidden file named only like an extension has none.
        {L"/h/.html", L".html", true, L"/h/.html.html"},
        // Nothing to name.
        {L"", L".html", true, L""},
        {L"/h/", L".html", true, L"/h/"},
        {L"report", L".html", true, L"report.html"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ky::withFileExtension(c.typed, reports, c.chosen, c.ignoreCase), c.saved)
            << narrow(c.typed) << " with " << narrow(c.chosen);
}

} // namespace
