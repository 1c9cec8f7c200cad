#pragma once
// Printing and preview of reports: the toolkit's rich-text printing, whose pages keep a view
// picture on one page with the legend written under it.

#include <wx/cmndata.h>
#include <wx/richtext/richtextprint.h>
#include <wx/string.h>

namespace Termivo
{

/// Marks a report picture object as followed by its legend: the next paragraph after the
/// picture's that holds a picture.
void markPictureWithLegend(wxRichTextObject* picture);

/// For the laid-out top-level paragraphs of `buffer` paginated into the text rectangle
/// `page` as the toolkit paginates them, sets a page break before each paragraph holding a
/// marked picture (or before its one-line caption just above it) whose legend would begin a
/// page later, when caption, picture and legend together fit on one page. Returns the number
/// of breaks set.
int keepPicturesWithLegends(wxRichTextBuffer& buffer, const wxRect& page);

/// Narrows each table of `buffer` that its layout made narrower than its columns' widths
/// (screen pixels) to that layout's width, keeping every column as wide as its widest word so
/// that no word breaks. Returns the number of tables changed.
int fitTablesToWidth(wxRichTextBuffer& buffer);

/// Makes "Print to File" of the print dialog propose the file `name` in `folder` (with the
/// extension of the format chosen there) instead of the file of an earlier print, or of the
/// working folder, which is the program's.
void proposePrintFile(wxPrintData& data, const wxString& folder, const wxString& name);

class ReportPrintout : public wxRichTextPrintout
{
public:
    explicit ReportPrintout(const wxString& title) : wxRichTextPrintout(title) {}
    void OnPreparePrinting() override;
};

class ReportPrinting : public wxRichTextPrinting
{
public:
    ReportPrinting(const wxString& name, wxWindow* parent) : wxRichTextPrinting(name, parent) {}
    /// The preview window's title; empty for the toolkit's ("<title> Preview").
    void setPreviewTitle(const wxString& title) { previewTitle = title; }

protected:
    wxRichTextPrintout* CreatePrintout() override;
    /// The preview window keeps its size through its first show under a window manager.
    bool DoPreview(wxRichTextPrintout* forPreview, wxRichTextPrintout* forPrinting) override;

private:
    wxString previewTitle;
};

} // namespace Termivo
