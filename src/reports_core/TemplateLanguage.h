#pragma once
// The language a report template is written in, told by the words it shares with the
// templates shipped in each language. Headless: the report window hands it the texts.

#include <map>
#include <string>

namespace Termivo
{

/// The language (a key of `shipped`, which maps each language to the text of its shipped
/// templates) whose words `text` uses most, counting each word once and only the words that
/// one language's templates alone hold; `fallback` when no language uses more than every
/// other (a template of tags and numbers only, or one written in words no shipped template
/// holds).
std::wstring templateLanguage(const std::wstring& text,
                              const std::map<std::wstring, std::wstring>& shipped,
                              const std::wstring& fallback);

/// The character data of a rich-text XML template (what stands between its elements) with the
/// markup's entities read: what templateLanguage compares of a shipped template.
std::wstring templateXmlText(const std::wstring& xml);

} // namespace Termivo
