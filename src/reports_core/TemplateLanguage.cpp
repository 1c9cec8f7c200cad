/*
 * Tells which language a text is written in by comparing its words with those of each language's
 * shipped text. wordsOf cuts a text into a set of lower-case words, and templateLanguage counts,
 * per language, the words of the text that belong to that language alone. templateXmlText turns
 * XML into the plain text that such a comparison works on. Nothing is kept between calls.
 */
#include "reports_core/TemplateLanguage.h"

#include <set>
#include <utility>

namespace Termivo
{
namespace
{

bool isLetter(wchar_t c)
{
    // Latin-1 letters and beyond count: Italian words carry accents.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

wchar_t lower(wchar_t c)
{
    if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<wchar_t>(c + 0x20);
    return c;
}

std::set<std::wstring> wordsOf(const std::wstring& text)
{
    std::set<std::wstring> words;
    std::wstring word;
    // The loop runs one step past the end so that a word closing the text is stored too.
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && isLetter(text[i]))
        {
            word += lower(text[i]);
            continue;
        }
        // Single letters are dropped: "l'aria" yields only "aria".
        if (word.size() > 1)
            words.insert(word);
        word.clear();
    }
    return words;
}

} // namespace

std::wstring templateLanguage(const std::wstring& text,
                              const std::map<std::wstring, std::wstring>& shipped,
                              const std::wstring& fallback)
{
    std::map<std::wstring, std::set<std::wstring>> vocabulary;
    std::map<std::wstring, int> holders; // word -> how many languages hold it
    for (const auto& [language, shippedText] : shipped)
    {
        vocabulary[language] = wordsOf(shippedText);
        for (const std::wstring& word : vocabulary[language])
            ++holders[word];
    }
    std::map<std::wstring, int> score;
    for (const std::wstring& word : wordsOf(text))
    {
        // A word held by two or more languages does not tell them apart, so only words with
        // exactly one holder score.
        const auto held = holders.find(word);
        if (held == holders.end() || held->second != 1)
            continue;
        for (const auto& [language, words] : vocabulary)
            score[language] += static_cast<int>(words.count(word));
    }
    std::wstring best = fallback;
    int bestScore = 0;
    bool tie = false;
    for (const auto& [language, points] : score)
    {
        // Scores 2, 2, 3 raise the tie at the second and clear it at the third, which wins.
        if (points > bestScore)
            best = language, bestScore = points, tie = false;
        else if (points == bestScore && points > 0)
            tie = true;
    }
    return tie ? fallback : best;
}

std::wstring templateXmlText(const std::wstring& xml)
{
    static const std::pair<const wchar_t*, wchar_t> entities[] = {
        {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&amp;", L'&'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}};
    std::wstring text;
    bool inside = false;
    for (std::size_t i = 0; i < xml.size(); ++i)
    {
        const wchar_t c = xml[i];
        if (c == L'<' || c == L'>')
        {
            inside = c == L'<';
            // The texts of two elements never run into one word.
            text += L' ';
            continue;
        }
        if (inside)
            continue;
        bool read = false;
        if (c == L'&')
            for (const auto& [entity, character] : entities)
                if (xml.compare(i, std::char_traits<wchar_t>::length(entity), entity) == 0)
                {
                    text += character;
                    // The loop's own ++i steps over the entity's last character. The character
                    // read is not looked at again, so an escaped ampersand cannot start a second
                    // entity.
                    i += std::char_traits<wchar_t>::length(entity) - 1;
                    read = true;
                    break;
                }
        if (!read)
            text += c;
    }
    return text;
}

} // namespace Termivo
