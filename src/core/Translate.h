#pragma once
// The translation hook: library code obtains user-interface texts through it
// without depending on the toolkit. The application installs the translator.

#include <boost/function.hpp>

#include <string>

namespace ky
{

typedef boost::function<void(const char* englishText, std::wstring& result)> translator_t;

/// Installs the translator, replacing the previous one (an empty function removes it).
void setTranslator(translator_t translator);

/// The translated text, or the English text itself when no translator is installed.
/// The reference stays valid for the next 63 calls on the same thread; copy it at once.
/// Safe to call from several threads at the same time: each has its own slots.
const std::wstring& translate(const char* englishText);

} // namespace ky
