// The Areas sheet printed to a PDF file as GTK's "Print to File" prints it: one page for a small
// project, and table texts broken only between words.

#include "ReportFrameTestSupport.h"

#include "reports/ReportPrinting.h"

#include <wx/dcgraph.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/richtext/richtextprint.h>

#include <memory>
#include <string>
#include <vector>

extern "C"
{
    // Only the run-time library of cairo is installed, without its headers.
    typedef struct _cairo_surface cairo_surface_t;
    typedef struct _cairo cairo_t;
    cairo_surface_t* cairo_pdf_surface_create(const char* filename, double width, double height);
    cairo_t* cairo_create(cairo_surface_t* target);
    void cairo_scale(cairo_t* cr, double sx, double sy);
    void cairo_show_page(cairo_t* cr);
    void cairo_destroy(cairo_t* cr);
    void cairo_surface_finish(cairo_surface_t* surface);
    void cairo_surface_destroy(cairo_surface_t* surface);
}

namespace report_print_pdf_test
{
namespace
{

using report_frame_test::dataFolder;
using report_frame_test::ReportFrameFixture;

parameter_map_t gridColumn(const std::string& bind, const std::string& type,
                           const std::wstring& name, const std::wstring& unit = L"")
{
    parameter_map_t d;
    d["bind"] = bind;
    d["type"] = type;
    d["name"] = name;
    if (!unit.empty())
        d["unit"] = unit;
    return d;
}

/// A drawing context over a cairo context that answers for its page size and resolution as
/// GTK's printer context does.
class PrinterLikeDCImpl : public wxGCDCImpl
{
public:
    PrinterLikeDCImpl(wxDC* owner, wxGraphicsContext* context, wxSize pixels_, int dpi_)
        : wxGCDCImpl(owner, context), pixels(pixels_), dpi(dpi_)
    {
    }
    wxSize GetPPI() const override { return wxSize(dpi, dpi); }
    void DoGetSize(int* width, int* height) const override
    {
        if (width)
            *width = pixels.x;
        if (height)
            *height = pixels.y;
    }

private:
    wxSize pixels;
    int dpi;
};

class PrinterLikeDC : public wxDC
{
public:
    PrinterLikeDC(wxGraphicsContext* context, wxSize pixels, int dpi)
        : wxDC(new PrinterLikeDCImpl(this, context, pixels, dpi))
    {
    }
};

/// A printing object like the report window's, handing out its printout.
class PrintoutSource : public Termivo::ReportPrinting
{
public:
    explicit PrintoutSource(wxRichTextPrinting& window) : ReportPrinting("report", nullptr)
    {
        SetHeaderFooterData(window.GetHeaderFooterData());
        SetPageSetupData(*window.GetPageSetupData());
    }
    using ReportPrinting::CreatePrintout;
};

/// The area and material lists of a small project, under the shipped template's tag names.
class AreasSheet : public ReportFrameFixture
{
protected:
    AreasSheet() { rebuildTags(); }

    void rebuildTags() override
    {
        ParameterVector materialColumns{gridColumn("name", "string", L"Name"),
                                        gridColumn("type", "string", L"Type"),
                                        gridColumn("cavity_type", "string", L"Cavity type"),
                                        gridColumn("flow_direction", "string", L"Flow direction"),
                                        gridColumn("conductivity_x", "double", L"\u03bbx", L"W/mK"),
                                        gridColumn("conductivity_y", "double", L"\u03bby", L"W/mK"),
                                        gridColumn("emissivity", "double", L"\u03b5"),
                                        gridColumn("vapour_diffusion", "double", L"\u03bc"),
                                        gridColumn("color", "color", L"Color")};
        ParameterVector areaColumns = materialColumns;
        areaColumns.insert(areaColumns.begin(), gridColumn("id", "int", L"ID"));

        const wchar_t* names[] = {L"Reinforced concrete", L"Expanded polystyrene", L"Lime plaster"};
        const wchar_t* cavities[] = {L"10077 unventilated", L"6946 slightly ventilated",
                                     L"10077 well ventilated"};
        ParameterVector areas, materials;
        for (int i = 0; i < 2; ++i)
        {
            parameter_map_t row;
            row["name"] = std::wstring(names[i]);
            row["type"] = std::wstring(L"Standard Segment");
            row["cavity_type"] = std::wstring(cavities[i]);
            row["flow_direction"] = std::wstring(L"Horizontal");
            row["conductivity_x"] = 0.035 + i;
            row["conductivity_y"] = 0.035 + i;
            row["emissivity"] = 0.9;
            row["vapour_diffusion"] = 60.0;
            row["color"] = ky::math::vec4<float>(0.2f * i, 0.5f, 0.8f, 1.f);
            materials.push_back(row);
            row["id"] = i + 1;
            areas.push_back(row);
        }
        parameter_map_t list;
        list["type"] = std::string("grid");
        list["bind"] = std::string("list");
        list["__tag__"] = std::wstring(L"list");
        list["name"] = std::wstring(L"Area list");
        list["grid_cols"] = areaColumns;
        parameter_map_t materialList = list;
        materialList["bind"] = std::string("materials_list");
        materialList["__tag__"] = std::wstring(L"materials_list");
        materialList["name"] = std::wstring(L"Materials list");
        materialList["grid_cols"] = materialColumns;

        parameter_map_t results;
        results["list"] = areas;
        results["materials_list"] = materials;
        ParameterVector descriptors{list, materialList};
        factory->buildTags(results, descriptors, &canvas, L"Wall");
    }

    /// The shipped English template with the lists' tags named as the fixture's.
    wxString areasTemplate()
    {
        wxString text;
        wxFFile in(dataFolder() + "/Reports/Sporvex/en_US/areas.xml", "rb");
        EXPECT_TRUE(in.IsOpened() && in.ReadAll(&text, wxConvUTF8));
        text.Replace("s1|adv|ar|", "");
        const wxString path = temporaryFile("termivo-areas", ".xml");
        wxFFile out(path, "wb");
        EXPECT_TRUE(out.IsOpened() && out.Write(text, wxConvUTF8));
        out.Close();
        return path;
    }

    /// A new file name in the temporary folder, removed with the fixture.
    wxString temporaryFile(const wxString& prefix, const wxString& extension)
    {
        const wxString unique = wxFileName::CreateTempFileName(prefix);
        temporary.push_back(unique);
        temporary.push_back(unique + extension);
        return unique + extension;
    }

    ~AreasSheet() override
    {
        for (const wxString& path : temporary)
            wxRemoveFile(path);
    }

    /// Prints the report with the window's printout to the PDF file `path` on A4 paper, as
    /// GTK's "Print to File" does: a cairo PDF surface in points, drawn at 1200 dots an inch.
    void printToPdf(const wxString& path)
    {
        PrintoutSource source(*frame->getPrinting());
        std::unique_ptr<wxRichTextPrintout> printout(source.CreatePrintout());
        // Printed from a copy of the report, as the window prints.
        printed.Copy(report()->GetBuffer());
        printout->SetRichTextBuffer(&printed);
        const int dpi = 1200;
        const wxSize pixels(wxRound(210 / 25.4 * dpi), wxRound(297 / 25.4 * dpi));
        cairo_surface_t* surface =
            cairo_pdf_surface_create(path.utf8_str(), 210 / 25.4 * 72, 297 / 25.4 * 72);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, 72.0 / dpi, 72.0 / dpi);
        {
            wxGraphicsContext* context =
                wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr);
            PrinterLikeDC dc(context, pixels, dpi);
            printout->SetDC(&dc);
            printout->SetPPIScreen(96, 96);
            printout->SetPPIPrinter(dpi, dpi);
            printout->SetPageSizePixels(pixels.x, pixels.y);
            printout->SetPageSizeMM(210, 297);
            printout->SetPaperRectPixels(wxRect(pixels));
            printout->OnPreparePrinting();
            int minPage = 0, maxPage = 0, from = 0, to = 0;
            printout->GetPageInfo(&minPage, &maxPage, &from, &to);
            printout->OnBeginPrinting();
            EXPECT_TRUE(printout->OnBeginDocument(from, to));
            for (int page = from; page <= to && printout->HasPage(page); ++page)
            {
                EXPECT_TRUE(printout->OnPrintPage(page));
                cairo_show_page(cr);
            }
            printout->OnEndDocument();
            printout->OnEndPrinting();
            printout->SetDC(nullptr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }

    std::vector<wxString> temporary;
    /// The report as last printed, laid out on its pages.
    wxRichTextBuffer printed;
};

/// The number of pages of a PDF file: its "/Type /Page" objects.
int pdfPages(const wxString& path)
{
    wxFFile in(path, "rb");
    wxString text;
    if (!in.IsOpened() || !in.ReadAll(&text, wxConvISO8859_1))
        return -1;
    int pages = 0;
    for (size_t at = text.find("/Type /Page"); at != wxString::npos;
         at = text.find("/Type /Page", at + 1))
        if (text.Mid(at + 11, 1) != "s")
            ++pages;
    return pages;
}

/// The words of table cells that their lines break: the ends of the two parts.
std::vector<wxString> brokenWords(wxRichTextBuffer& buffer)
{
    std::vector<wxString> broken;
    for (wxRichTextObject* paragraph : buffer.GetChildren())
        for (wxRichTextObject* child :
             static_cast<wxRichTextCompositeObject*>(paragraph)->GetChildren())
            if (auto* table = wxDynamicCast(child, wxRichTextTable))
                for (int r = 0; r < table->GetRowCount(); ++r)
                    for (int c = 0; c < table->GetColumnCount(); ++c)
                        for (wxRichTextObject* object : table->GetCell(r, c)->GetChildren())
                        {
                            auto* text = wxDynamicCast(object, wxRichTextParagraph);
                            if (!text)
                                continue;
                            wxString before;
                            for (const wxRichTextLine* line : text->GetLines())
                            {
                                const wxString now =
                                    text->GetTextForRange(line->GetAbsoluteRange());
                                if (!before.empty() && !now.empty() && before.Last() != ' ' &&
                                    now[0] != ' ')
                                    broken.push_back(before + "|" + now);
                                before = now;
                            }
                        }
    return broken;
}

TEST_F(AreasSheet, PrintsOnOnePageWithWholeWords)
{
    ASSERT_TRUE(frame->loadReport(areasTemplate()));
    const wxString pdf = temporaryFile("termivo-areas-print", ".pdf");
    printToPdf(pdf);
    // The lists' ten columns are wider than the page: they are narrowed without breaking
    // words, and the sheet keeps to one page.
    EXPECT_EQ(pdfPages(pdf), 1);
    const std::vector<wxString> broken = brokenWords(printed);
    EXPECT_TRUE(broken.empty()) << (broken.empty() ? wxString() : broken.front());
}

} // namespace
} // namespace report_print_pdf_test
