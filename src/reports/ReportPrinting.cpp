#include "reports/ReportPrinting.h"

#include "widgets/FramedWindow.h"

#include <wx/dc.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/print.h>

#include <vector>

#if defined(__WXGTK__) && wxUSE_GTKPRINT
#include <wx/gtk/print.h>

extern "C"
{
    // Only GTK's run-time libraries are installed, without their headers.
    void gtk_print_settings_set(GtkPrintSettings* settings, const char* key, const char* value);
    void gtk_print_settings_unset(GtkPrintSettings* settings, const char* key);
}
#endif

namespace Termivo
{

void proposePrintFile(wxPrintData& data, const wxString& folder, const wxString& name)
{
    wxFileName file(folder, name);
    file.SetExt("pdf");
    data.SetFilename(file.GetFullPath());
#if defined(__WXGTK__) && wxUSE_GTKPRINT
    // GTK's dialog does not read the toolkit's file name: it offers "output-uri" (the file
    // of the last print), else "output-dir" and "output-basename" with the format's extension,
    // else the documents folder, or the working folder when there is none.
    if (auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData()))
        if (GtkPrintSettings* settings = native->GetPrintConfig())
        {
            gtk_print_settings_unset(settings, "output-uri");
            gtk_print_settings_set(settings, "output-dir", folder.utf8_str());
            gtk_print_settings_set(settings, "output-basename", name.utf8_str());
        }
#endif
}

namespace
{

const char* const kLegendFollows = "termivo_legend_follows";

bool holdsPicture(const wxRichTextParagraph& paragraph, bool marked)
{
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst();
         node; node = node->GetNext())
        if (wxDynamicCast(node->GetData(), wxRichTextImage) &&
            (!marked || node->GetData()->GetProperties().HasProperty(kLegendFollows)))
            return true;
    return false;
}

/// A one-line paragraph of text: the caption of what follows.
bool isCaption(const wxRichTextParagraph& paragraph)
{
    wxString text = paragraph.GetTextForRange(paragraph.GetRange());
    return paragraph.GetLines().size() == 1 && !holdsPicture(paragraph, false) &&
           !text.Trim().Trim(false).empty();
}

} // namespace

void markPictureWithLegend(wxRichTextObject* picture)
{
    if (picture)
        picture->GetProperties().SetProperty(kLegendFollows, true);
}

int keepPicturesWithLegends(wxRichTextBuffer& buffer, const wxRect& page)
{
    std::vector<wxRichTextParagraph*> paragraphs;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext())
        if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
            paragraphs.push_back(paragraph);

    // The toolkit's pagination, line by line: a line that passes the page's bottom starts a
    // new page unless it is the document's first or taller than a page; a paragraph with a
    // page break starts one at its first line.
    int breaks = 0;
    int yOffset = 0;
    bool anyLine = false;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
    {
        wxRichTextParagraph* paragraph = paragraphs[i];
        const wxRichTextLineVector& lines = paragraph->GetLines();
        // The group starts at a marked picture's paragraph, or at the one-line caption just
        // before it.
        std::size_t picture = paragraphs.size();
        if (holdsPicture(*paragraph, true))
            picture = i;
        else if (i + 1 < paragraphs.size() && holdsPicture(*paragraphs[i + 1], true) &&
                 isCaption(*paragraph))
            picture = i + 1;
        if (anyLine && !lines.empty() && picture < paragraphs.size() &&
            !paragraph->GetAttributes().HasPageBreak() &&
            !paragraphs[picture]->GetAttributes().HasPageBreak())
        {
            // The legend: the next paragraph holding a picture, a few paragraphs on at most.
            for (std::size_t j = picture + 1; j < paragraphs.size() && j <= picture + 3; ++j)
            {
                if (!holdsPicture(*paragraphs[j], false) || paragraphs[j]->GetLines().empty())
                    continue;
                const wxRichTextLine* first = lines.front();
                const wxRichTextLine* last = paragraphs[j]->GetLines().back();
                const int top = paragraph->GetPosition().y + first->GetPosition().y - yOffset;
                const int bottom = paragraphs[j]->GetPosition().y + last->GetPosition().y +
                                   last->GetSize().y - yOffset;
                const bool startFits = top + first->GetSize().y <= page.GetBottom();
                if (startFits && bottom > page.GetBottom() && bottom - top <= page.GetHeight() &&
                    top > page.y)
                {
                    wxRichTextAttr attributes = paragraph->GetAttributes();
                    attributes.SetPageBreak(true);
                    paragraph->SetAttributes(attributes);
                    ++breaks;
                }
                break;
            }
        }
        for (std::size_t k = 0; k < lines.size(); ++k)
        {
            const wxRichTextLine* line = lines[k];
            const int lineY = paragraph->GetPosition().y + line->GetPosition().y - yOffset;
            const bool hardBreak = k == 0 && paragraph->GetAttributes().HasPageBreak();
            if (lineY + line->GetSize().y > page.GetBottom() || hardBreak)
            {
                if (anyLine && (hardBreak || line->GetSize().y <= page.GetHeight()))
                    yOffset += lineY - page.y;
                for (int left = line->GetSize().y - page.GetHeight(); left >= 0;
                     left -= page.GetHeight())
                    yOffset += page.GetHeight();
            }
            anyLine = true;
        }
    }
    return breaks;
}

void ReportPrintout::OnPreparePrinting()
{
    // Lays the buffer out as the toolkit's pagination does, so that the breaks set here are
    // the ones it then honours.
    wxRichTextBuffer* buffer = GetRichTextBuffer();
    if (buffer && GetDC())
    {
        wxRect page, header, footer;
        CalculateScaling(GetDC(), page, header, footer);
        buffer->Invalidate(wxRICHTEXT_ALL);
        wxRichTextDrawingContext context(buffer);
        buffer->Layout(*GetDC(), context, page, page,
                       wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        keepPicturesWithLegends(*buffer, page);
    }
    wxRichTextPrintout::OnPreparePrinting();
}

wxRichTextPrintout* ReportPrinting::CreatePrintout()
{
    auto* printout = new ReportPrintout(GetTitle());
    printout->SetHeaderFooterData(GetHeaderFooterData());
    // Page set-up margins are millimetres, the printout's tenths of one.
    const wxPageSetupDialogData* data = GetPageSetupData();
    printout->SetMargins(10 * data->GetMarginTopLeft().y, 10 * data->GetMarginBottomRight().y,
                         10 * data->GetMarginTopLeft().x, 10 * data->GetMarginBottomRight().x);
    return printout;
}

bool ReportPrinting::DoPreview(wxRichTextPrintout* forPreview, wxRichTextPrintout* forPrinting)
{
    wxPrintDialogData data(*GetPrintData());
    auto* preview = new wxPrintPreview(forPreview, forPrinting, &data);
    if (!preview->IsOk())
    {
        delete preview;
        return false;
    }
    auto* frame = new wxPreviewFrame(preview, GetParentWindow(), GetTitle() + _(" Preview"),
                                     GetPreviewRect().GetPosition(), GetPreviewRect().GetSize());
    frame->Initialize();
    ZavokInteractiveWidgets::keepClientSize(*frame);
    ZavokInteractiveWidgets::centreOnParent(*frame);
    frame->Show(true);
    return true;
}

} // namespace Termivo
