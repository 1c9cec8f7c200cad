#pragma once
// The interface languages: the message catalogues of the program's components, the mapping of
// the settings' language code to the toolkit's language, and the translation callback that
// serves ky::translate.

#include "core/Translate.h"

#include <memory>
#include <string>
#include <vector>

class wxLocale;

namespace ky
{
class InterfaceTexts;
}

namespace ZavokInteractiveWidgets
{

/// The catalogue names, in the order in which they are added (the last added wins when two
/// hold the same text).
const std::vector<std::wstring>& catalogueNames();

/// The toolkit language (a wxLanguage value) for a settings code: "en_US" the generic English,
/// "it_IT" Italian; anything else, the empty text included, the system's default language.
int toolkitLanguage(const std::string& code);

/// Applies `language` (a wxLanguage value): sets the C run-time locale through `locale` when
/// the system has that locale (otherwise leaves the run-time locale alone, silently), then
/// loads the toolkit's own catalogue, the C library's (the system's error texts) and the
/// program's catalogues that exist for the language
/// from `catalogueFolder` + "/<lang>/LC_MESSAGES/" or the system's folders. Never shows a
/// message. Installs shippedInterfaceTexts of `catalogueFolder` for the labels that projects
/// store (ky::setInterfaceTexts). Returns the number of the program's catalogues found.
/// `ownTranslations` tells whether the translations were installed without `locale` (the caller
/// then removes them with wxTranslations::Set(nullptr) at the end).
int applyLanguage(int language, const std::wstring& catalogueFolder, wxLocale& locale,
                  bool& ownTranslations);

/// The program's catalogues of every language under `catalogueFolder`
/// ("<lang>/LC_MESSAGES/<name>.mo"; unreadable or damaged ones are skipped) with the formats the
/// default simulation script puts around translated titles: what reads a stored label back.
std::shared_ptr<ky::InterfaceTexts> shippedInterfaceTexts(const std::wstring& catalogueFolder);

/// The ky::translate callback: `text` (UTF-8) in the active language.
void translateCallback(const char* text, std::wstring& out);

/// A ky::translate callback for the settings code `code` whatever the interface's language:
/// "it_IT" reads the program's Italian catalogues of `catalogueFolder` (a text they lack stays
/// English), anything else gives the English texts. What a report in its own language writes.
ky::translator_t languageTranslator(const std::string& code, const std::wstring& catalogueFolder);

/// A UTF-8 interface text in the active language.
std::wstring tr(const char* text);

} // namespace ZavokInteractiveWidgets
