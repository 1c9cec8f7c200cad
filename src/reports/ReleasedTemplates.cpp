#include "reports/ReleasedTemplates.h"

#include "reports/RichTextReportFrame.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>

#include <string>

namespace Termivo
{

const wchar_t* const releasedTemplatesFolder = L"/Reports/Released";

namespace
{

// The shipped templates are a few kilobytes; anything far larger is not one of them.
const wxULongLong_t maxReleasedBytes = 4 * 1024 * 1024;

/// The template as the XML handler writes it, without a style sheet and with black text in
/// every container, as the report window shows it.
std::string comparable(const wxRichTextBuffer& buffer)
{
    wxRichTextBuffer copy;
    copy.Copy(buffer);
    copy.SetStyleSheet(nullptr);
    RichTextContainers containers{&copy};
    RichTextReportFrame::collectContainers(&copy, containers);
    for (wxRichTextParagraphLayoutBox* container : containers)
    {
        wxRichTextAttr attr = container->GetBasicStyle();
        attr.SetTextColour(*wxBLACK);
        container->SetBasicStyle(attr);
    }
    wxRichTextXMLHandler handler;
    handler.SetFlags(0);
    wxMemoryOutputStream out;
    if (!handler.SaveFile(&copy, out))
        return std::string();
    const wxStreamBuffer* bytes = out.GetOutputStreamBuffer();
    return std::string(static_cast<const char*>(bytes->GetBufferStart()),
                       static_cast<std::size_t>(out.GetSize()));
}

} // namespace

wxString releasedTemplateLanguage(const wxRichTextBuffer& stored, const wxString& programFolder,
                                  const std::vector<wxString>& languages)
{
    // Read once: every project opened asks.
    struct Released
    {
        wxString language, text;
        std::string form;
    };
    static wxString readFrom;
    static std::vector<Released> released;
    if (readFrom != programFolder || released.empty())
    {
        wxLogNull quiet;
        readFrom = programFolder;
        released.clear();
        for (const wxString& language : languages)
        {
            const wxString folder = programFolder + releasedTemplatesFolder + "/" + language;
            wxArrayString files;
            if (wxDir::Exists(folder))
                wxDir::GetAllFiles(folder, &files, "*.xml", wxDIR_FILES);
            for (const wxString& path : files)
            {
                const wxULongLong size = wxFileName::GetSize(path);
                if (size == wxInvalidSize || size.GetValue() > maxReleasedBytes)
                    continue;
                wxRichTextBuffer shipped;
                shipped.SetHandlerFlags(0);
                if (shipped.LoadFile(path, wxRICHTEXT_TYPE_XML))
                    released.push_back({language, shipped.GetText(), comparable(shipped)});
            }
        }
    }
    const wxString text = stored.GetText();
    std::string storedForm;
    for (const Released& known : released)
    {
        // Most templates differ in their text already: the whole form only for the rest.
        if (known.text != text || known.form.empty())
            continue;
        if (storedForm.empty())
            storedForm = comparable(stored);
        if (storedForm == known.form)
            return known.language;
    }
    return wxString();
}

} // namespace Termivo
