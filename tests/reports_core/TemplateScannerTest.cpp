// Which parts of a container's text are tags: "<" to the first ">" within one word.

#include "reports_core/TemplateScanner.h"

#include <gtest/gtest.h>

namespace Termivo
{
namespace
{

// Runs scanTemplateTags over a table of texts and compares the spans it returns with expected
// positions and contents. The table covers adjacent tags, a "<" restarted after a space,
// whitespace inside a tag and an empty tag.
struct TemplateScanCase
{
    const wchar_t* text;
    std::vector<std::pair<std::size_t, std::wstring>> tags; // first position, tag text
};

TEST(TemplateScanner, FindsTagsWithinOneWord)
{
    // The object character splits "a" and "b" as a space would, so no tag is expected; the final 0
    // ends the string.
    const wchar_t obj[] = {L'<', L'a', templateObjectChar, L'b', L'>', 0};
    const TemplateScanCase cases[] = {
        {L"Date: <date>.", {{6, L"date"}}},
        {L"<date><date> after", {{0, L"date"}, {6, L"date"}}},
        {L"<project name>", {}},
        {L"x<y<date>", {{1, L"y<date"}}},
        {L"<a <date>", {{3, L"date"}}},
        {L"<a\tb> <c\nd> <e>", {{12, L"e"}}},
        {L"no tags > here <", {}},
        {L"<>", {{0, L""}}},
        {L"<date?format=%d/%m/%Y>", {{0, L"date?format=%d/%m/%Y"}}},
        {obj, {}},
        {L"", {}},
    };
    for (const TemplateScanCase& c : cases)
    {
        const std::vector<TemplateTagSpan> spans = scanTemplateTags(c.text);
        ASSERT_EQ(spans.size(), c.tags.size()) << std::wstring(c.text).size();
        for (std::size_t k = 0; k < spans.size(); ++k)
        {
            EXPECT_EQ(spans[k].first, c.tags[k].first);
            EXPECT_EQ(spans[k].text, c.tags[k].second);
            // last indexes the ">" itself: "date" starting at 6 gives 6 + 4 + 1 = 11.
            EXPECT_EQ(spans[k].last, spans[k].first + spans[k].text.size() + 1);
            EXPECT_EQ(c.text[spans[k].last], L'>');
        }
    }
}

} // namespace
} // namespace Termivo
