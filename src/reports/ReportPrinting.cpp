#include "reports/ReportPrinting.h"

#include "widgets/FramedWindow.h"

#include <wx/dc.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/print.h>

#include <algorithm>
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

/// The widest word or picture of a cell in screen pixels, the unit of the report's table widths,
/// with the margin the report's columns are given; a text's first word counts with the spaces
/// before it, which stay on its line.
int widestWord(wxRichTextCell& cell)
{
    wxScreenDC dc;
    int widest = 0;
    for (wxRichTextObjectList::compatibility_iterator node = cell.GetChildren().GetFirst(); node;
         node = node->GetNext())
    {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        for (wxRichTextObjectList::compatibility_iterator child =
                 paragraph->GetChildren().GetFirst();
             child; child = child->GetNext())
        {
            // A picture, the swatch of a colour, keeps its width too.
            if (auto* picture = wxDynamicCast(child->GetData(), wxRichTextImage))
                widest = std::max(widest, picture->GetOriginalImageSize().x + 2);
            auto* text = wxDynamicCast(child->GetData(), wxRichTextPlainText);
            if (!text)
                continue;
            const wxFont font = paragraph->GetCombinedAttributes(text->GetAttributes()).GetFont();
            if (font.IsOk())
                dc.SetFont(font);
            const wxString all = text->GetText();
            std::size_t start = 0;
            while (start < all.length())
            {
                std::size_t end = start;
                while (end < all.length() && all[end] == ' ')
                    ++end;
                if (start > 0)
                    start = end;
                while (end < all.length() && all[end] != ' ' && all[end] != '\n')
                    ++end;
                if (end > start)
                {
                    int w = 0, h = 0;
                    dc.GetTextExtent(all.Mid(start, end - start), &w, &h);
                    widest = std::max(widest, w + w / 10 + 2);
                }
                start = end + 1;
            }
        }
    }
    return widest;
}

} // namespace

int fitTablesToWidth(wxRichTextBuffer& buffer)
{
    std::vector<wxRichTextTable*> tables;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext())
        if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
            for (wxRichTextObjectList::compatibility_iterator child =
                     paragraph->GetChildren().GetFirst();
                 child; child = child->GetNext())
                if (auto* table = wxDynamicCast(child->GetData(), wxRichTextTable))
                    tables.push_back(table);
    int fitted = 0;
    for (wxRichTextTable* table : tables)
    {
        const int columns = table->GetColumnCount();
        std::vector<int> width(columns, 0), least(columns, 0);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < table->GetRowCount(); ++r)
                if (wxRichTextCell* cell = table->GetCell(r, c))
                {
                    const wxTextAttrDimension& set =
                        cell->GetAttributes().GetTextBoxAttr().GetWidth();
                    if (set.IsValid() && set.GetUnits() == wxTEXT_ATTR_UNITS_PIXELS)
                        width[c] = std::max(width[c], set.GetValue());
                    least[c] = std::max(least[c], widestWord(*cell));
                }
        long total = 0, leastTotal = 0;
        bool allSet = true;
        for (int c = 0; c < columns; ++c)
        {
            allSet = allSet && width[c] > 0;
            least[c] = std::min(least[c], width[c]);
            total += width[c];
            leastTotal += least[c];
        }
        // The width the toolkit gave the table, narrower than its columns asked for, less the
        // cells' borders, which the columns' widths do not include.
        const long room = table->GetCachedSize().x - 2L * columns - 2;
        if (!allSet || columns == 0 || room <= 0 || total <= room || leastTotal >= room)
            continue;
        // Every column keeps its widest word; the rest of the room is shared as the columns
        // asked for more.
        for (int c = 0; c < columns; ++c)
        {
            const long extra = total > leastTotal ? (width[c] - least[c]) * (room - leastTotal) /
                                                        (total - leastTotal)
                                                  : 0;
            const int fit = static_cast<int>(least[c] + extra);
            for (int r = 0; r < table->GetRowCount(); ++r)
                if (wxRichTextCell* cell = table->GetCell(r, c))
                {
                    wxRichTextAttr attributes = cell->GetAttributes();
                    attributes.GetTextBoxAttr().GetWidth().SetValue(fit, wxTEXT_ATTR_UNITS_PIXELS);
                    cell->SetAttributes(attributes);
                }
        }
        ++fitted;
    }
    return fitted;
}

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
        // Tables narrowed to the page keep their words whole; their breaks need a new layout.
        if (fitTablesToWidth(*buffer))
        {
            buffer->Invalidate(wxRICHTEXT_ALL);
            buffer->Layout(*GetDC(), context, page, page,
                           wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        }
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
    auto* frame =
        new wxPreviewFrame(preview, GetParentWindow(),
                           previewTitle.empty() ? GetTitle() + _(" Preview") : previewTitle,
                           GetPreviewRect().GetPosition(), GetPreviewRect().GetSize());
    frame->Initialize();
    ZavokInteractiveWidgets::keepClientSize(*frame);
    ZavokInteractiveWidgets::centreOnParent(*frame);
    frame->Show(true);
    return true;
}

} // namespace Termivo
