/*
 * Walks the text once and records each opening bracket that reaches a closing one before any
 * character that ends a word, with the text between them.
 */
#include "reports_core/TemplateScanner.h"

namespace Termivo
{

namespace
{

bool endsTemplateWord(wchar_t c)
{
    // 29 is the rich-text line break character.
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == 29 ||
           c == templateObjectChar;
}

} // namespace

std::vector<TemplateTagSpan> scanTemplateTags(const std::wstring& text)
{
    std::vector<TemplateTagSpan> spans;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (text[i] != L'<')
        {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && text[j] != L'>' && !endsTemplateWord(text[j]))
            ++j;
        // On failure the scan moves on by one character only, since an opening bracket that the
        // inner loop passed over must still be tried.
        if (j < text.size() && text[j] == L'>')
        {
            TemplateTagSpan span;
            span.first = i;
            span.last = j;
            span.text = text.substr(i + 1, j - i - 1);
            spans.push_back(span);
            i = j + 1;
        }
        else
            ++i;
    }
    return spans;
}

} // namespace Termivo
