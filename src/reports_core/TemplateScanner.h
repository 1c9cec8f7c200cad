#pragma once
// Finds the report tags written in one text container of a template. Headless: the report
// window hands it the container's plain text, one character per document position.

#include <cstddef>
#include <string>
#include <vector>

namespace Termivo
{

/// Stands for a position that holds no text (a picture, a text box or a table inside the
/// container); it ends a tag like a space does.
constexpr wchar_t templateObjectChar = 0xFFFC;

struct TemplateTagSpan
{
    std::size_t first = 0; ///< position of "<"
    std::size_t last = 0;  ///< position of ">"
    std::wstring text;     ///< what lies strictly between them
};

/// The tag spans of `text`, in order: from a "<" to the first ">" after it. A space, a tab, a
/// line or paragraph end, or a position without text before that ">" means no tag starts at
/// that "<"; the scan then goes on after it, so a later "<" may begin one. A "<" between the
/// first "<" and its ">" belongs to the tag's text (which then names no tag).
std::vector<TemplateTagSpan> scanTemplateTags(const std::wstring& text);

} // namespace Termivo
