#pragma once
// The default report templates that versions of this program shipped, kept in the program
// folder under Reports/Released/<language>/: a project that stores one of them unchanged gets
// today's default template of that language.

#include <wx/string.h>

#include <vector>

class wxRichTextBuffer;

namespace Termivo
{

/// The folder ("/Reports/Released") that holds them, below the program folder.
extern const wchar_t* const releasedTemplatesFolder;

/// The language of `languages` whose shipped default templates include `stored` unchanged, or
/// empty when the template is the user's own. Texts, styles and layout count; the style sheet
/// and the text colour the report window gives every container do not. The shipped ones are
/// read once per program folder; GUI thread only.
wxString releasedTemplateLanguage(const wxRichTextBuffer& stored, const wxString& programFolder,
                                  const std::vector<wxString>& languages);

} // namespace Termivo
