// Reports that carry the results, in the real program driven by real input: a PVC window frame
// with an insulation panel (EN ISO 10077-2) is opened, simulated with the default scripts,
// saved and opened again; "Report..." and the four Print commands show its figures as their
// descriptors format them, and every tag of every shipped template, in both languages, shows a
// value. The label tool's tag picker writes a tag into a label only when a tag is picked.

#include "EarlierWall.h"
#include "support/HtmlCells.h"
#include "support/Journey.h"

#include "merge/MergeTestSupport.h"

#include "app/LabelToolFrame.h"
#include "app/MainFrame.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "reports/ReportTagFactory.h"
#include "reports/RichTextReportFrame.h"
#include "reports/RichTextReportTagsFrame.h"
#include "reports_core/ReportTagText.h"
#include "reports_core/TemplateScanner.h"
#include "views/LabelGUIManager.h"

#include <wx/filename.h>
#include <wx/base64.h>
#include <wx/filesys.h>
#include <wx/html/htmlwin.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextxml.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

#include <wx/gtk/print.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

extern "C"
{
    // Only GTK's run-time libraries are installed, without their headers.
    const char* gtk_print_settings_get(GtkPrintSettings* settings, const char* key);
}

namespace
{

using termivo_journey::JourneyTest;
typedef ky::math::vec2<double> vec2;

// The panel of section_fixtures::windowFrame: from the frame's side to its far end, 28 mm thick.
const double kPanelFrom = 0.06, kPanelTo = 0.25, kPanelBottom = 0.02, kPanelTop = 0.048;

/// Inside air (id 0) on the faces below the middle of the panel, outside air (id 1) above; the
/// frame's outer side and the panel's far end are cuts (adiabatic).
int frameFace(const vec2& a, const vec2& b)
{
    const vec2 m = (a + b) * 0.5;
    const bool vertical = std::fabs(a.x - b.x) < 1e-12;
    if (vertical && (std::fabs(m.x) < 1e-12 || std::fabs(m.x - kPanelTo) < 1e-12))
        return -1;
    return m.y < (kPanelBottom + kPanelTop) / 2 ? 0 : 1;
}

/// The window frame, 20 / 0 degC with Rsi 0.13 and Rse 0.04, with one elements group whose
/// section element crosses the panel (EN ISO 10077-2's insulation panel) and the program's own
/// scripts; saved, not simulated.
void saveWindowFrame(const std::string& path,
                     const Termivo::ProjectData::script_list_t& scripts = {})
{
    Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
    merge_test::project_ptr project = merge_test::makeProject();
    merge_test::draw(*project, section_fixtures::windowFrame(), frameFace,
                     {air_boundaries::airBoundary(0, 20.0, 0.13),
                      air_boundaries::airBoundary(1, 0.0, 0.04)},
                     1);
    merge_test::addPanelElement(*project, kPanelFrom, kPanelTo, kPanelBottom, kPanelTop);
    project->setDefaultScripts();
    if (!scripts.empty())
        project->setScripts(scripts);
    std::string error;
    ASSERT_TRUE(project->save(std::wstring(path.begin(), path.end()), 0, &error)) << error;
}

/// The two default scripts as an earlier version of the program shipped them.
Termivo::ProjectData::script_list_t earlierScripts()
{
    Termivo::ProjectData::script_list_t scripts;
    for (const char* name : {"simulation.py", "results.py"})
    {
        std::ifstream in(std::string(TERMIVO_TEST_DATA_DIR) +
                             "/../tests/app/fixtures/scripts-082f60c/" + name,
                         std::ios::binary);
        EXPECT_TRUE(in) << name;
        scripts.emplace_back(name, std::string(std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()));
    }
    return scripts;
}

/// The texts of the cells of every table of a document, in document order.
void tableCells(wxRichTextParagraphLayoutBox& box, std::vector<std::string>& cells)
{
    for (wxRichTextObject* paragraph : box.GetChildren())
        if (auto* composite = wxDynamicCast(paragraph, wxRichTextCompositeObject))
            for (wxRichTextObject* child : composite->GetChildren())
            {
                if (auto* table = wxDynamicCast(child, wxRichTextTable))
                {
                    for (int row = 0; row < table->GetRowCount(); ++row)
                        for (int column = 0; column < table->GetColumnCount(); ++column)
                        {
                            wxRichTextCell* cell = table->GetCell(row, column);
                            if (!cell || !cell->IsShown())
                                continue;
                            wxString text = cell->GetText();
                            text.Trim(true).Trim(false);
                            cells.push_back(text.utf8_string());
                            tableCells(*cell, cells);
                        }
                }
                else if (auto* inner = wxDynamicCast(child, wxRichTextParagraphLayoutBox))
                    tableCells(*inner, cells);
            }
}

/// The swatches of the "Color" cells of every table of a document, row by row (an invalid
/// image for a cell without one).
void colourSwatches(wxRichTextParagraphLayoutBox& box, std::vector<wxImage>& swatches)
{
    for (wxRichTextObject* paragraph : box.GetChildren())
        if (auto* composite = wxDynamicCast(paragraph, wxRichTextCompositeObject))
            for (wxRichTextObject* child : composite->GetChildren())
            {
                auto* table = wxDynamicCast(child, wxRichTextTable);
                if (!table)
                    continue;
                for (int column = 0; column < table->GetColumnCount(); ++column)
                {
                    wxRichTextCell* header = table->GetCell(0, column);
                    if (!header || header->GetText().Trim(false).Trim(true) != "Color")
                        continue;
                    for (int row = 1; row < table->GetRowCount(); ++row)
                    {
                        wxImage swatch;
                        wxRichTextCell* cell = table->GetCell(row, column);
                        for (wxRichTextObject* line :
                             cell ? cell->GetChildren() : wxRichTextObjectList())
                            if (auto* inner = wxDynamicCast(line, wxRichTextCompositeObject))
                                for (wxRichTextObject* leaf : inner->GetChildren())
                                    if (auto* image = wxDynamicCast(leaf, wxRichTextImage))
                                        image->GetImageBlock().Load(swatch);
                        swatches.push_back(swatch);
                    }
                }
            }
}

// ---- pictures of the section as a page shows them --------------------------------------

/// A pixel of the frame drawn round a picture (dark grey, lighter where a reduced page blends
/// it with the white beside it).
bool frameGrey(const wxImage& image, int x, int y)
{
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    return r < 200 && std::max({r, g, b}) - std::min({r, g, b}) < 24;
}

/// A pixel of the colour ramp of the results (the section's colours and the legend's).
bool rampColour(const wxImage& image, int x, int y)
{
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    return std::max({r, g, b}) - std::min({r, g, b}) > 120;
}

/// The closed frames of `image` that hold coloured pixels, top to bottom: four straight sides
/// of frame grey, at least 60 pixels wide.
std::vector<wxRect> framedPictures(const wxImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    const auto row = [&](int y, int x0, int x1)
    {
        for (int x = x0; x <= x1; ++x)
            if (!frameGrey(image, x, y))
                return false;
        return true;
    };
    const auto column = [&](int x, int y0, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            if (!frameGrey(image, x, y))
                return false;
        return true;
    };
    std::vector<wxRect> frames;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x + 60 < w; ++x)
        {
            if (!frameGrey(image, x, y) || (x > 0 && frameGrey(image, x - 1, y)) ||
                (y > 0 && frameGrey(image, x, y - 1)))
                continue;
            int right = x;
            while (right + 1 < w && frameGrey(image, right + 1, y))
                ++right;
            if (right - x < 60 || !row(y, x, right))
                continue;
            for (int bottom = y + 20; bottom < h; ++bottom)
                if (row(bottom, x, right) && column(x, y, bottom) && column(right, y, bottom))
                {
                    bool coloured = false;
                    for (int yy = y; yy <= bottom && !coloured; ++yy)
                        for (int xx = x; xx <= right && !coloured; ++xx)
                            coloured = rampColour(image, xx, yy);
                    if (coloured)
                        frames.push_back(wxRect(wxPoint(x, y), wxPoint(right, bottom)));
                    break;
                }
            x = right;
        }
    return frames;
}

/// The columns of the coloured pixels inside `frame`, as fractions of its width; (2, -1) when
/// none.
std::pair<double, double> colouredColumns(const wxImage& image, const wxRect& frame)
{
    int first = frame.GetRight(), last = frame.GetLeft();
    for (int y = frame.GetTop(); y <= frame.GetBottom(); ++y)
        for (int x = frame.GetLeft(); x <= frame.GetRight(); ++x)
            if (rampColour(image, x, y))
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (first > last)
        return {2.0, -1.0};
    return {double(first - frame.GetLeft()) / frame.GetWidth(),
            double(last - frame.GetLeft()) / frame.GetWidth()};
}

/// The box of the coloured pixels inside `frame` (empty when none).
wxRect colouredBox(const wxImage& image, const wxRect& frame)
{
    wxRect box;
    for (int y = frame.GetTop(); y <= frame.GetBottom(); ++y)
        for (int x = frame.GetLeft(); x <= frame.GetRight(); ++x)
            if (rampColour(image, x, y))
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
    return box;
}

/// Whether rows `top` to `bottom` of `image` show the legend's ramp: its blue end left of its
/// red end on one row.
bool showsRamp(const wxImage& image, int top, int bottom)
{
    for (int y = std::max(0, top); y <= std::min(bottom, image.GetHeight() - 1); ++y)
    {
        int blue = -1, red = -1;
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            const int r = image.GetRed(x, y), b = image.GetBlue(x, y);
            if (blue < 0 && b > 200 && r < 60)
                blue = x;
            if (r > 200 && b < 60)
                red = x;
        }
        if (blue >= 0 && red > blue + 20)
            return true;
    }
    return false;
}

/// The lines that cross `area` of `image` from side to side, one screen pixel wide: every
/// column of the area crosses each of them, at the same heights, as `minInk` pixels' worth of
/// ink (1: one dark pixel, or two half-dark ones where a reduction falls between rows). A
/// dash's gap, or a line thinned to a fraction of that, is less. Returns the number of lines of
/// the area's first column; a column that differs is a failure, and 0.
std::size_t wholeLines(const wxImage& image, const wxRect& area, double minInk = 0.8)
{
    const auto ink = [&](int x, int y)
    {
        const int brightest =
            std::max({image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)});
        return (255 - brightest) / 255.0;
    };
    struct Crossing
    {
        int y;
        double ink;
    };
    const auto crossings = [&](int x)
    {
        std::vector<Crossing> found;
        for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
        {
            if (ink(x, y) < 0.1)
                continue;
            Crossing c{y, 0.0};
            for (; y <= area.GetBottom() && ink(x, y) >= 0.1; ++y)
                c.ink += ink(x, y);
            found.push_back(c);
        }
        return found;
    };
    const std::vector<Crossing> first = crossings(area.GetLeft());
    for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
    {
        const std::vector<Crossing> here = crossings(x);
        if (here.size() != first.size())
        {
            ADD_FAILURE() << "column " << x - area.GetLeft() << " of " << area.GetWidth()
                          << " crosses " << here.size() << " lines, the first " << first.size();
            return 0;
        }
        for (std::size_t k = 0; k < here.size(); ++k)
            if (std::abs(here[k].y - first[k].y) > 1 || here[k].ink < minInk)
            {
                ADD_FAILURE() << "column " << x - area.GetLeft() << " of " << area.GetWidth()
                              << ", line " << k << " at " << here[k].y - area.GetTop()
                              << " (first column: " << first[k].y - area.GetTop() << "), ink "
                              << here[k].ink;
                return 0;
            }
    }
    return first.size();
}

/// The text of every container of a rich-text document (main text, text boxes, tables, cells).
std::vector<std::wstring> containerTexts(wxRichTextBuffer& buffer)
{
    Termivo::RichTextContainers containers{&buffer};
    Termivo::RichTextReportFrame::collectContainers(&buffer, containers);
    std::vector<std::wstring> texts;
    for (wxRichTextParagraphLayoutBox* container : containers)
        texts.push_back(container->GetText().ToStdWstring());
    return texts;
}

/// The names of the tags a shipped template holds.
std::set<std::wstring> templateTags(const std::string& path)
{
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
    wxRichTextBuffer buffer;
    EXPECT_TRUE(buffer.LoadFile(wxString::FromUTF8(path), wxRICHTEXT_TYPE_XML)) << path;
    std::set<std::wstring> names;
    for (const std::wstring& text : containerTexts(buffer))
        for (const Termivo::TemplateTagSpan& span : Termivo::scanTemplateTags(text))
        {
            std::wstring name;
            Termivo::ReportTagArguments arguments;
            Termivo::parseTagText(span.text, name, arguments);
            names.insert(name);
        }
    return names;
}

double number(const char* key, const parameter_map_t& map)
{
    double value = std::nan("");
    EXPECT_TRUE(ky::getDoubleParameter(key, map, value)) << key;
    return value;
}

std::string narrow(const std::wstring& text)
{
    return wxString(text).utf8_str().data();
}

const parameter_map_t& mapAt(const parameter_map_t& map, std::initializer_list<const char*> keys)
{
    static const parameter_map_t none;
    const parameter_map_t* at = &map;
    for (const char* key : keys)
    {
        at = ky::findParameterMap(key, *at);
        if (!at)
            return none;
    }
    return *at;
}

// The tags of each shipped template (the same in both languages); the view tags are pictures.
const std::map<std::string, std::set<std::wstring>> kTemplateTags = {
    {"report1",
     {L"project_name", L"date", L"Areas_and_isotherms_view", L"Temperatures_view",
      L"s1|adv|bc|simulation_time", L"s1|fe", L"s1|nt", L"s1|u", L"lf2d", L"uf", L"bf", L"bp",
      L"dp", L"s2|dl", L"s3|ml", L"s1|adv|bc|boundary_groups", L"s1|adv|bc|monthly_couplings"}},
    {"areas",
     {L"project_name", L"date", L"Areas_view", L"s1|adv|ar|list", L"s1|adv|ar|materials_list"}},
    {"boundary",
     {L"project_name", L"date", L"Boundary_view", L"s1|adv|bc|boundary_groups", L"s1|adv|bc|list",
      L"s1|adv|bc|monthly_couplings", L"s1|adv|bc|tfan"}},
    {"isotherms",
     {L"project_name", L"date", L"Isotherms_view", L"Areas_and_isotherms_view",
      L"Temperatures_view", L"s1|fe", L"s1|nt"}},
    {"viewport", {L"project_name", L"date", L"Viewport"}},
};

/// The "data:" addresses of the pictures a saved report embeds, for the toolkit's HTML window.
class ReportDataAddresses : public wxFileSystemHandler
{
public:
    bool CanOpen(const wxString& location) override { return location.StartsWith("data:"); }
    wxFSFile* OpenFile(wxFileSystem&, const wxString& location) override
    {
        const int comma = location.Find(',');
        if (comma == wxNOT_FOUND || !location.Left(comma).EndsWith(";base64"))
            return nullptr;
        const wxMemoryBuffer bytes = wxBase64Decode(location.Mid(comma + 1));
        auto* stream = new wxMemoryInputStream(bytes.GetData(), bytes.GetDataLen());
        // The stream reads the buffer, which must live as long: copied into a stream of its own.
        wxMemoryOutputStream copy;
        copy.Write(*stream);
        delete stream;
        return new wxFSFile(new wxMemoryInputStream(copy), location,
                            location.Mid(5, location.Find(';') - 5), wxString(), wxDateTime::Now());
    }
};

/// Answers the print dialog with Cancel and keeps what GTK's "Print to File" would have
/// offered: output-uri when set, else output-dir / output-basename with the format's extension.
class PrintToFileWatch : public wxModalDialogHook
{
public:
    PrintToFileWatch() { Register(); }
    ~PrintToFileWatch() override { Unregister(); }

    int Enter(wxDialog* dialog) override
    {
        auto* print = dynamic_cast<wxPrintDialogBase*>(dialog);
        if (!print)
            return wxID_NONE;
        ++asked;
        auto* native = dynamic_cast<wxGtkPrintNativeData*>(
            print->GetPrintDialogData().GetPrintData().GetNativeData());
        GtkPrintSettings* settings = native ? native->GetPrintConfig() : nullptr;
        EXPECT_TRUE(settings) << "not GTK's print dialog";
        uri = setting(settings, "output-uri");
        dir = setting(settings, "output-dir");
        base = setting(settings, "output-basename");
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

    int asked = 0;
    std::string uri, dir, base;

private:
    static std::string setting(GtkPrintSettings* settings, const char* key)
    {
        const char* value = settings ? gtk_print_settings_get(settings, key) : nullptr;
        return value ? value : "";
    }
};

class JourneyReports : public JourneyTest
{
protected:
    const parameter_map_t& results()
    {
        return frame().project->getValidatorGraph()->getSimulatorValidator()->getParameterMap();
    }

    /// The window frame saved at `path`, opened through File > Open and run on the Simulation
    /// page; the cut ends have no boundary, so the program makes them adiabatic.
    void openAndRunWindowFrame(const std::string& path)
    {
        saveWindowFrame(path);
        openProject(path);
        zoomToFit();
        dialogs().answer(L"There are unassigned boundaries", wxID_OK);
        page(4);
        waitTasks();
    }

    Termivo::RichTextReportFrame& report() { return *frame().reportFrame; }

    /// The report window with its first picture scrolled into view, as the screen shows it
    /// (written as `name`.png), and the frame of that picture in it.
    std::pair<wxImage, wxRect> firstPictureShown(const std::string& name)
    {
        wxRichTextCtrl* viewer = report().reportViewer();
        for (long p = 0; p <= viewer->GetLastPosition(); ++p)
            if (dynamic_cast<wxRichTextImage*>(
                    viewer->GetFocusObject()->GetLeafObjectAtPosition(p)))
            {
                viewer->ShowPosition(p);
                break;
            }
        report().Raise();
        settle(10);
        const wxImage shown = screenshotOf(viewer, name);
        const std::vector<wxRect> frames =
            shown.IsOk() ? framedPictures(shown) : std::vector<wxRect>();
        EXPECT_FALSE(frames.empty()) << "no whole picture in view";
        return {shown, frames.empty() ? wxRect() : frames.front()};
    }

    void closeReport()
    {
        closeWindow(report());
        ASSERT_TRUE(waitUntil([&] { return !report().IsShown(); }));
        EXPECT_TRUE(frame().IsEnabled());
    }

    /// The generated report of template `name` as the report window shows it: every tag of
    /// the template is one the factory knows, no text tag writes "-", no tag is left and no
    /// container reads "-" (the report's word for a tag without a value).
    void checkGenerated(const std::string& name, const std::string& language)
    {
        SCOPED_TRACE(language + "/" + name);
        const std::string path =
            std::string(TERMIVO_TEST_DATA_DIR) + "/Reports/Sporvex/" + language + "/" + name + ".xml";
        const std::set<std::wstring>& tags = kTemplateTags.at(name);
        EXPECT_EQ(templateTags(path), tags);
        const auto factory = report().getReportTagFactory();
        ASSERT_TRUE(factory);
        for (const std::wstring& tag : tags)
        {
            Termivo::ReportTagArguments arguments;
            const Termivo::ReportTagPtr found = factory->findTag(tag, arguments);
            ASSERT_TRUE(found) << narrow(tag);
            // A single value: its text (tables, lists and pictures are checked in the report).
            std::wstring text;
            if (found->isDrawableInLabel() && factory->getTagText(tag, text))
            {
                EXPECT_TRUE(!text.empty() && text != L"-") << narrow(tag) << ": " << narrow(text);
            }
        }
        for (const std::wstring& text : containerTexts(report().reportViewer()->GetBuffer()))
        {
            EXPECT_NE(text, L"-");
            EXPECT_EQ(text.find(L"<"), std::wstring::npos) << narrow(text);
            EXPECT_EQ(text.find(L" - \n"), std::wstring::npos) << narrow(text);
        }
        // Saved as HTML and read back: every table of the report as the window shows it (a
        // "-" there is a choice that does not apply, e.g. the cavity type of a solid), and no
        // text tag without its value.
        const std::string html = tempPath(language + "_" + name + ".html");
        ASSERT_TRUE(report().saveReport(wxString::FromUTF8(html)));
        const std::vector<std::string> cells = test::htmlTableCells(readText(html));
        EXPECT_EQ(cells, shownCells());
        EXPECT_EQ(readText(html).find(": -<"), std::string::npos);
    }

    /// File > Preview... of the report window: its pages as the preview shows them, one after
    /// the other by its "next page" button (also written as `name`-<n>.png), then the preview
    /// closed. Its title names the report and the project (`title`).
    std::vector<wxImage> previewPages(const std::string& name, const wxString& title)
    {
        std::vector<wxImage> pages;
        menu(report(), "File", "Preview...");
        wxPreviewFrame* preview = nullptr;
        EXPECT_TRUE(waitUntil(
            [&]
            {
                for (wxWindow* top : wxTopLevelWindows)
                    if (auto* found = wxDynamicCast(top, wxPreviewFrame))
                        if (found->IsShown())
                            preview = found;
                return preview != nullptr;
            }));
        if (!preview)
            return pages;
        EXPECT_EQ(preview->GetTitle().utf8_string(), ("Report preview: " + title).utf8_string());
        // In front of the report window, which stays in front of the main window.
        EXPECT_TRUE(waitUntil([&] { return stackedAbove(preview, &report()); }, 30.0))
            << "the preview is behind the report window";
        EXPECT_TRUE(stackedAbove(&report(), &frame()));
        wxWindow* canvas = findKind(preview, wxCLASSINFO(wxPreviewCanvas));
        auto* bar = dynamic_cast<wxPreviewControlBar*>(
            findKind(preview, wxCLASSINFO(wxPreviewControlBar)));
        EXPECT_TRUE(canvas && bar);
        if (!canvas || !bar)
            return pages;
        wxPrintPreviewBase* shown = bar->GetPrintPreview();
        const int last = std::min(shown->GetMaxPage(), 4);
        for (int n = 1; n <= last; ++n)
        {
            if (n > 1)
            {
                click(preview->FindWindow(wxID_PREVIEW_NEXT));
                EXPECT_TRUE(waitUntil([&] { return shown->GetCurrentPage() == n; })) << n;
                settle();
            }
            pages.push_back(screenshotOf(canvas, name + "-" + std::to_string(n)));
        }
        closeWindow(*preview);
        EXPECT_TRUE(waitUntil([&] { return !wxTopLevelWindows.Find(preview); }));
        return pages;
    }

    /// The pictures of the section in the report window and on the previewed pages: each
    /// framed on four sides with the section inside, a gap of white at both sides, at the same
    /// place in the report's picture and on its page; the first `legends` followed by the
    /// legend's ramp on the same page.
    void checkPictures(const std::string& name, std::size_t pictures, std::size_t legends,
                       const wxString& title)
    {
        SCOPED_TRACE(name);
        std::vector<std::pair<double, double>> shown;
        for (const wxImage& picture : reportPictures(report().reportViewer(), name + "_picture"))
        {
            const std::vector<wxRect> frames = framedPictures(picture);
            if (frames.size() != 1 || frames[0].GetWidth() != picture.GetWidth())
                continue; // the legend's ramp, or a swatch
            shown.push_back(colouredColumns(picture, frames[0]));
        }
        ASSERT_EQ(shown.size(), pictures);
        const std::vector<wxImage> pages = previewPages(name + "_preview", title);
        // Every framed picture of every page, in order, with the top of what follows it there.
        struct Placed
        {
            std::size_t page;
            wxRect frame;
            int below;
        };
        std::vector<Placed> placed;
        for (std::size_t p = 0; p < pages.size(); ++p)
        {
            const std::vector<wxRect> frames = framedPictures(pages[p]);
            for (std::size_t k = 0; k < frames.size(); ++k)
                placed.push_back({p, frames[k],
                                  k + 1 < frames.size() ? frames[k + 1].GetTop()
                                                        : pages[p].GetHeight()});
        }
        ASSERT_GE(placed.size(), pictures) << "a picture without its four sides";
        for (std::size_t i = 0; i < pictures; ++i)
        {
            const wxImage& page = pages[placed[i].page];
            const std::pair<double, double> columns = colouredColumns(page, placed[i].frame);
            EXPECT_GT(shown[i].first, 0.01) << i;
            EXPECT_LT(shown[i].second, 0.99) << i;
            EXPECT_NEAR(columns.first, shown[i].first, 0.03) << i;
            EXPECT_NEAR(columns.second, shown[i].second, 0.03) << i;
            if (i < legends)
            {
                EXPECT_TRUE(
                    showsRamp(page, placed[i].frame.GetBottom() + 1, placed[i].below - 1))
                    << "no legend under picture " << i << " on its page " << placed[i].page + 1;
            }
        }
    }

    /// The saved HTML file `path` as an HTML viewer shows it (the toolkit's HTML window),
    /// written as `name`.png.
    wxImage renderedHtml(const std::string& path, const std::string& name)
    {
        static bool addresses = false;
        if (!addresses)
            wxFileSystem::AddHandler(new ReportDataAddresses);
        addresses = true;
        auto* window = new wxFrame(nullptr, wxID_ANY, "HTML", wxPoint(0, 0), wxSize(1100, 1000));
        auto* html = new wxHtmlWindow(window);
        EXPECT_TRUE(html->LoadFile(wxFileName(wxString::FromUTF8(path))));
        // Shown at once at this size, not laid out at a pixel or two while GTK waits for the
        // window manager's frame (its scroll bars would protest).
        window->SetClientSize(window->GetClientSize());
        window->Show();
        settle(10);
        const wxImage shown = screenshotOf(html, name);
        window->Destroy();
        settle();
        return shown;
    }

    /// The cells of the report's tables as the report window shows them.
    std::vector<std::string> shownCells()
    {
        std::vector<std::string> cells;
        tableCells(report().reportViewer()->GetBuffer(), cells);
        return cells;
    }

    static std::string readText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    /// The frame's figures in the report, formatted as their descriptors say, in SI units.
    void expectFigures(const parameter_map_t& figures)
    {
        const double lf2d = number("lf2d", figures);
        const double uf = number("uf", figures);
        EXPECT_TRUE(hasCell(wxString::Format("%.4f W/mK", lf2d).ToStdWstring())) << lf2d;
        EXPECT_TRUE(hasCell(wxString::Format("%.4f W/m\u00b2K", uf).ToStdWstring())) << uf;
        for (const char* length : {"bf", "bp", "dp"})
            EXPECT_TRUE(hasCell(
                wxString::Format("%.1f mm", 1000 * number(length, figures)).ToStdWstring()))
                << length;
    }

    bool hasCell(const std::wstring& text)
    {
        for (const std::wstring& cell : containerTexts(report().reportViewer()->GetBuffer()))
            if (cell == text)
                return true;
        return false;
    }

    /// Clicks the middle of a tree row, scrolled into view first as a user scrolls to it.
    void clickItem(wxTreeCtrl* tree, const wxTreeItemId& item)
    {
        // Xvfb has no window manager to keep the floating picker above the label tool, which
        // repaints itself after each pick.
        wxGetTopLevelParent(tree)->Raise();
        tree->EnsureVisible(item);
        settle();
        wxRect rect;
        ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
        clickAt(tree, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }

    /// The row of `tree` whose text ends with "(" + path + ")".
    static wxTreeItemId itemOf(wxTreeCtrl* tree, const wxString& path)
    {
        std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& parent)
        {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
                 child = tree->GetNextChild(parent, cookie))
            {
                if (tree->GetItemText(child).EndsWith("(" + path + ")"))
                    return child;
                const wxTreeItemId below = find(child);
                if (below.IsOk())
                    return below;
            }
            return wxTreeItemId();
        };
        return find(tree->GetRootItem());
    }
};

TEST_F(JourneyReports, ReportAndPrintCommandsShowTheFramesFigures)
{
    const std::string path = tempPath("frame.svs");
    openAndRunWindowFrame(path);
    ASSERT_TRUE(results().count("uf")) << narrow(dialogs().takeShown());
    // A project of this version: the Results panel shows the frame's figures after the run.
    for (const char* name : {"L2D", "Uf", "bf", "bp", "dp"})
        EXPECT_TRUE(findLabelled(pageWindow(4), name)) << name;
    EXPECT_TRUE(fieldAfter(pageWindow(4), "Uf"));
    screenshot("journey_report_results");
    // The view the Simulation page shows, printed: the whole section with its legend in the
    // report and on the previewed page.
    menu("File", "Print/Viewport...");
    ASSERT_TRUE(waitUntil([&] { return report().IsShown(); }));
    checkPictures("journey_report_viewport", 1, 1, "frame");
    closeReport();
    menu(Termivo::MainFrameBase::ID_SAVE);
    // The saved, simulated project, opened again: its results come from the file.
    openProject(path);
    const parameter_map_t figures = results();
    const parameter_map_t& first = mapAt(figures, {"simulation_1"});
    ASSERT_FALSE(first.empty());

    tool(1007); // "Print report", as File > Print > Report...
    ASSERT_TRUE(waitUntil([&] { return report().IsShown(); }));
    screenshotOf(&report(), "journey_report_report1");
    checkGenerated("report1", "en_US");
    // Each picture on a page with its legend under it.
    checkPictures("journey_report_report1", 2, 2, "frame");
    // The saved report in an HTML viewer: the pictures, framed, with the section inside.
    const std::string savedHtml = tempPath("report1.html");
    ASSERT_TRUE(report().saveReport(wxString::FromUTF8(savedHtml)));
    const wxImage html = renderedHtml(savedHtml, "journey_report_report1_html");
    EXPECT_FALSE(framedPictures(html).empty());
    expectFigures(figures);
    EXPECT_NEAR(number("bp", figures), kPanelTo - kPanelFrom, 1e-9);
    EXPECT_TRUE(hasCell(
        wxString::Format("%.6G", number("flow_error", first)).ToStdWstring()));
    int triangles = 0;
    ASSERT_TRUE(getParameter("triangles", first, triangles));
    EXPECT_GT(triangles, 0);
    EXPECT_TRUE(hasCell(std::to_wstring(triangles)));
    std::wstring time;
    ASSERT_TRUE(ky::getWStringParameter(
        "simulation_time_readable", mapAt(first, {"advanced_results", "boundary"}), time));
    EXPECT_TRUE(hasCell(time)) << narrow(time);
    // U of the first run, as the Results panel shows it.
    EXPECT_TRUE(hasCell(wxString::Format("%.4f W/m\u00b2K", number("u", first)).ToStdWstring()));
    // The figures stand at the end: scrolled to as a user scrolls the report.
    report().reportViewer()->ShowPosition(report().reportViewer()->GetLastPosition());
    settle();
    screenshotOf(&report(), "journey_report_report1_figures");
    closeReport();

    for (const char* name : {"areas", "boundary", "isotherms", "viewport"})
    {
        wxString label(name);
        label[0] = wxToupper(label[0]);
        menu("File", "Print/" + label + "...");
        ASSERT_TRUE(waitUntil([&] { return report().IsShown(); })) << name;
        screenshotOf(&report(), std::string("journey_report_") + name);
        checkGenerated(name, "en_US");
        if (std::string(name) == "areas")
        {
            // A swatch for each area and each material (six areas, three materials), outlined:
            // the fixture's materials keep the default colour, white as the page.
            std::vector<wxImage> swatches;
            colourSwatches(report().reportViewer()->GetBuffer(), swatches);
            ASSERT_EQ(swatches.size(), 9u);
            for (const wxImage& swatch : swatches)
            {
                ASSERT_TRUE(swatch.IsOk());
                const int w = swatch.GetWidth(), h = swatch.GetHeight();
                EXPECT_EQ(swatch.GetRed(w / 2, h / 2), 255);
                EXPECT_LT(swatch.GetRed(0, 0), 128);
                EXPECT_LT(swatch.GetRed(w - 1, h - 1), 128);
            }
        }
        if (std::string(name) == "isotherms")
        {
            EXPECT_TRUE(hasCell(std::to_wstring(triangles)));
        }
        closeReport();
    }

    // The Italian templates, generated from the same results (the English ones are above).
    for (const char* language : {"it_IT"})
        for (const auto& entry : kTemplateTags)
        {
            const std::string file = std::string(TERMIVO_TEST_DATA_DIR) + "/Reports/Sporvex/" +
                                     language + "/" + entry.first + ".xml";
            ASSERT_TRUE(report().loadReport(wxString::FromUTF8(file))) << file;
            checkGenerated(entry.first, language);
            report().Show(false);
        }
}

TEST_F(JourneyReports, AFrameOfAnEarlierVersionRunsTodaysScriptsAndSavesItsWholeReport)
{
    // Saved with the default scripts of an earlier version: they are today's, no question.
    const std::string path = tempPath("earlier_frame.svs");
    saveWindowFrame(path, earlierScripts());
    openProject(path);
    EXPECT_FALSE(dialogs().saw(L"own scripts")) << narrow(dialogs().takeShown());
    EXPECT_TRUE(frame().project->areScriptsAllowed());
    zoomToFit();
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    waitTasks();
    const parameter_map_t figures = results();
    ASSERT_TRUE(figures.count("uf")) << narrow(dialogs().takeShown());
    // The Results panel of the Simulation page shows the frame's figures.
    for (const char* name : {"L2D", "Uf", "bf", "bp", "dp"})
        EXPECT_TRUE(findLabelled(pageWindow(4), name)) << name;
    EXPECT_TRUE(fieldAfter(pageWindow(4), "L2D"));
    screenshot("journey_report_earlier_results");

    tool(1007); // "Print report"
    ASSERT_TRUE(waitUntil([&] { return report().IsShownOnScreen(); }));
    // In front of the main window, which it disables, with the focus; clicking its "Report"
    // tab (the report made again) leaves it there.
    const auto inFront = [&]
    { return stackedAbove(&report(), &frame()) && focusedOnScreen(&report()); };
    EXPECT_TRUE(waitUntil(inFront, 30.0)) << "the report window is behind the main window";
    wxNotebook* pages = notebookWithTab(&report(), "Report");
    ASSERT_TRUE(pages);
    tab(pages, "Template");
    tab(pages, "Report");
    EXPECT_TRUE(waitUntil(inFront, 30.0))
        << "after the report tab: above " << stackedAbove(&report(), &frame()) << ", focused "
        << focusedOnScreen(&report());
    expectFigures(figures);
    report().Raise();
    report().reportViewer()->ShowPosition(report().reportViewer()->GetLastPosition());
    settle(10);
    screenshotOf(&report(), "journey_report_earlier_report");

    // "Save report as...": the dialog opens beside the project; the file, read back, holds
    // the report's tables cell for cell.
    const std::string html = tempPath("earlier_frame.html");
    dialogs().takeShown();
    dialogs().file(html);
    menu(report(), "File", "Save report as...");
    ASSERT_TRUE(waitUntil([&] { return wxFileExists(wxString::FromUTF8(html)); }));
    EXPECT_EQ(dialogs().fileDialogsInFront, std::vector<bool>{true})
        << "the file dialog was not in front with the focus";
    const std::wstring folder = wxFileName(wxString::FromUTF8(path)).GetPath().ToStdWstring();
    const std::wstring asked = dialogs().takeShown();
    EXPECT_NE(asked.find(L" in " + folder), std::wstring::npos) << narrow(asked);
    const std::vector<std::string> cells = shownCells();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(test::htmlTableCells(readText(html)), cells);
    EXPECT_NE(readText(html).find("data:image/png;base64,"), std::string::npos);
    closeReport();
    menu(Termivo::MainFrameBase::ID_SAVE);

    // A simulation script the user changed is the project's own: asked as before.
    Termivo::ProjectData::script_list_t own = earlierScripts();
    own[0].second += "# changed\n";
    const std::string ownPath = tempPath("own_frame.svs");
    saveWindowFrame(ownPath, own);
    dialogs().answer(L"This project contains its own scripts", wxID_NO);
    openProject(ownPath);
    EXPECT_TRUE(dialogs().saw(L"This project contains its own scripts"));
    EXPECT_FALSE(frame().project->areScriptsAllowed());
}

TEST_F(JourneyReports, AReportNamedWithoutAnExtensionIsSavedAsHtmlAndPrintsBesideTheProject)
{
    const std::string path = tempPath("d4.svs");
    const std::string folder = path.substr(0, path.rfind('/'));
    openAndRunWindowFrame(path);
    const parameter_map_t figures = results();
    ASSERT_TRUE(figures.count("uf")) << narrow(dialogs().takeShown());

    // "Save as..." proposes the project's own name, in its folder (cancelled here).
    const std::size_t named = dialogs().fileNames.size();
    menu(Termivo::MainFrameBase::ID_SAVE_AS);
    ASSERT_EQ(dialogs().fileNames.size(), named + 1);
    EXPECT_EQ(dialogs().fileNames.back(), L"d4.svs");

    tool(1007); // "Print report"
    ASSERT_TRUE(waitUntil([&] { return report().IsShownOnScreen(); }));
    // A name typed into the real dialog without an extension: the report is written as HTML,
    // the dialog's format, under that name with ".html".
    const std::string typed = tempPath("d4-relazione");
    dialogs().takeShown();
    dialogs().file(typed);
    menu(report(), "File", "Save report as...");
    EXPECT_TRUE(waitUntil([&] { return wxFileExists(wxString::FromUTF8(typed + ".html")); }))
        << narrow(dialogs().takeShown());
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(typed)));
    EXPECT_FALSE(dialogs().saw(L"Unable to save")) << narrow(dialogs().takeShown());
    const std::string html = readText(typed + ".html");
    EXPECT_NE(html.find("<html>"), std::string::npos);
    for (const char* label : {"L2D", "Uf"})
        EXPECT_NE(html.find(label), std::string::npos) << label;
    const std::string lf2d = wxString::Format("%.4f W/mK", number("lf2d", figures)).utf8_string();
    const std::string uf = wxString::Format("%.4f", number("uf", figures)).utf8_string();
    EXPECT_NE(html.find(lf2d), std::string::npos) << lf2d;
    EXPECT_NE(html.find(uf), std::string::npos) << uf;
    EXPECT_EQ(html.find("out of date"), std::string::npos) << "current results";
    closeReport();

    // Results made out of date (as MainFrame.invalidateProject() does): the report generated
    // again still shows them, under the note that says they are old.
    frame().invalidateProject();
    tool(1007);
    ASSERT_TRUE(waitUntil([&] { return report().IsShownOnScreen(); }));
    screenshotOf(&report(), "journey_report_out_of_date");
    const std::string stale = tempPath("d4-stale.html");
    dialogs().file(stale);
    menu(report(), "File", "Save report as...");
    ASSERT_TRUE(waitUntil([&] { return wxFileExists(wxString::FromUTF8(stale)); }))
        << narrow(dialogs().takeShown());
    const std::string staleHtml = readText(stale);
    const std::size_t note = staleHtml.find(
        "The results are out of date: the project changed since they were made.");
    EXPECT_NE(note, std::string::npos);
    EXPECT_LT(note, staleHtml.find("L2D")) << "the note is not at the report's top";
    EXPECT_NE(staleHtml.find(lf2d), std::string::npos) << lf2d;

    // "Print...": GTK's print dialog, answered here, starts "Print to File" at d4 (its
    // format's extension after it) beside the project, not in the program's folder.
    PrintToFileWatch print;
    menu(report(), "File", "Print...");
    ASSERT_EQ(print.asked, 1);
    EXPECT_EQ(print.uri, "");
    EXPECT_EQ(print.dir, folder);
    EXPECT_EQ(print.base, "d4");
    closeReport();

    // A new project, without a file: the home folder, the report named "Untitled".
    dialogs().answer(L"Save changes to the current project?", wxID_NO);
    menu(Termivo::MainFrameBase::ID_NEW);
    tool(1007);
    ASSERT_TRUE(waitUntil([&] { return report().IsShownOnScreen(); }));
    menu(report(), "File", "Print...");
    ASSERT_EQ(print.asked, 2);
    EXPECT_EQ(print.uri, "");
    EXPECT_EQ(print.dir, home());
    EXPECT_EQ(print.base, "Untitled");
    closeReport();
}

TEST_F(JourneyReports, TagPickerWritesATagOnlyWhenOneIsPicked)
{
    const std::string path = tempPath("slab.svs");
    Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
    std::string error;
    ASSERT_TRUE(merge_test::saveSlab(std::wstring(path.begin(), path.end()), &error)) << error;
    openProject(path);
    zoomToFit();
    page(4);
    waitTasks();

    tool(1023); // "Open label tool window"
    Termivo::LabelToolFrame* labels = frame().labelToolFrame;
    ASSERT_TRUE(waitUntil([&] { return labels->IsShown(); }));
    auto* bar = dynamic_cast<wxToolBar*>(findKind(labels, wxCLASSINFO(wxToolBar)));
    ASSERT_TRUE(bar);
    tool(bar, 1045); // "Create new label" (a screen label)
    const auto& selection = frame().currentLabelManager()->getSelection();
    ASSERT_EQ(selection.size(), 1u) << narrow(dialogs().takeShown());
    const Termivo::LabelValidatorPtr label = *selection.begin();
    auto text = [&] { return getParameterWString("text", *label->getLabelMap()); };
    const std::wstring before = text();

    settle();
    tool(bar, 1054); // "Insert tag into label"
    Termivo::RichTextReportTagsFrame* picker = labels->getTagPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitUntil([&] { return picker->IsShown(); }));
    wxTreeCtrl* tree = picker->tagTree;
    const wxTreeItemId date = itemOf(tree, "date");
    const wxTreeItemId name = itemOf(tree, "project_name");
    const wxTreeItemId group = itemOf(tree, "s1"); // a group: its own tag cannot be drawn
    ASSERT_TRUE(date.IsOk() && name.IsOk() && group.IsOk());

    clickItem(tree, date);
    EXPECT_EQ(text(), before + L"<date>");
    // The root and a group pick nothing: the last tag is not written again.
    clickItem(tree, tree->GetRootItem());
    EXPECT_EQ(text(), before + L"<date>");
    clickItem(tree, group);
    EXPECT_EQ(text(), before + L"<date>");
    clickItem(tree, name);
    EXPECT_EQ(text(), before + L"<date><project_name>");
    picker->Raise();
    settle();
    screenshotOf(picker, "journey_report_tag_picker");
}

TEST_F(JourneyReports, ReportsTagPickerOpensWithoutToolkitComplaints)
{
    // Insert > Tag... of the report window: the picker opens whole, its tree of tags shown, and
    // the toolkit reports nothing (a warning would fail the journey).
    const std::string path = tempPath("slab.svs");
    Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
    std::string error;
    ASSERT_TRUE(merge_test::saveSlab(std::wstring(path.begin(), path.end()), &error)) << error;
    openProject(path);
    tool(1007); // "Print report"
    ASSERT_TRUE(waitUntil([&] { return report().IsShown(); }));
    // Tags go into the template, on the first tab.
    wxWindow* book = findKind(&report(), wxCLASSINFO(wxNotebook));
    ASSERT_TRUE(book);
    tab(book, 0);
    bool picked = false;
    dialogs().drive(L"Report Tags",
                    [&](wxDialog& dialog)
                    {
                        picked = true;
                        auto* tree =
                            dynamic_cast<wxTreeCtrl*>(findKind(&dialog, wxCLASSINFO(wxTreeCtrl)));
                        ASSERT_TRUE(tree);
                        EXPECT_GT(tree->GetCount(), 1u);
                        EXPECT_TRUE(waitUntil([&] { return visibleOnScreen(tree); }));
                        screenshotOf(&dialog, "journey_report_insert_tag");
                        closeWindow(dialog);
                    });
    menu(report(), "Insert", "Tag...");
    EXPECT_TRUE(waitUntil([&] { return picked; }));
    closeReport();
}

} // namespace

// The earlier wall's report (EarlierWall.h) as the report window shows it: its isotherm
// picture, drawn larger and shown reduced, has whole isotherms and readable labels.
TEST_F(JourneyReports, TheEarlierWallsIsothermsAreWholeInTheReportWindow)
{
    const std::string path = tempPath("earlier_wall.svs");
    {
        std::ifstream in(earlier_wall::path(), std::ios::binary);
        std::ofstream out(path, std::ios::binary);
        out << in.rdbuf();
    }
    openProject(path);
    tool(1007); // "Print report"
    ASSERT_TRUE(waitUntil([&] { return report().IsShownOnScreen(); }));
    wxRichTextCtrl* viewer = report().reportViewer();
    const std::vector<wxImage> pictures = reportPictures(viewer, "journey_wall_isotherms");
    ASSERT_FALSE(pictures.empty());
    const auto picture = firstPictureShown("journey_wall_isotherms_shown");
    const wxImage& shown = picture.first;
    const wxRect frame = picture.second;
    ASSERT_FALSE(frame.IsEmpty());
    // The middle third of the wall.
    const wxRect middle(
        wxPoint(frame.GetLeft() + frame.GetWidth() / 3, frame.GetTop() + 2),
        wxPoint(frame.GetLeft() + 2 * frame.GetWidth() / 3 - 1, frame.GetBottom() - 2));
    EXPECT_GE(wholeLines(shown, middle), 5u);
}

// A one-layer wall on a coarse mesh of long triangles, its automatic adiabatic areas on: the
// views split the range of its surface temperatures in equal steps, so each of its nine
// isotherms lies on a border of the isotherm generator's cells. In the report's "Areas and
// isotherms" picture each runs whole across the wall, in the report window, in the saved HTML
// and on the printed page.
TEST_F(JourneyReports, ACoarseWallsIsothermsAreWholeInItsReportPictures)
{
    const std::string path = tempPath("coarse_wall.svs");
    {
        Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
        merge_test::project_ptr project = merge_test::makeProject();
        project->reset(true);
        // 992 x 320 mm of lambda 1, inside air below, outside air above, the cut ends left to
        // the adiabatic strips of the heat flow "top to bottom".
        merge_test::draw(
            *project,
            merge_test::strip(0.0, 0.32, {{0.992, section_fixtures::material(L"Wall", 1.0)}}),
            merge_test::bottomTop(0.32, 0, 1, -1),
            {air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 0.0, 0.04)},
            1);
        auto globals = project->getValidatorGraph()->getGlobalParametersValidator(0);
        globals->setParameter("flow_direction_hint", 0);
        globals->setParameter("adiabatic_areas_autogeneration", true);
        project->setDefaultScripts();
        std::string error;
        ASSERT_TRUE(project->save(std::wstring(path.begin(), path.end()), 0, &error)) << error;
    }
    openProject(path);
    zoomToFit();
    page(4);
    waitTasks();
    const parameter_map_t figures = results();
    // L2D = b / (Rsi + d / lambda + Rse).
    ASSERT_NEAR(number("lf2d", figures), 0.992 / (0.13 + 0.32 + 0.04), 1e-3)
        << narrow(dialogs().takeShown());

    // Every column of the wall's colours but the outermost, which its cut ends' lines cross,
    // crosses the nine isotherms. The previewed page shows the picture reduced with the page
    // and resampled, which spreads a line over two or three rows: there each line keeps at
    // least half the ink of a pixel reduced as much, where a dash's gap has none.
    const auto check =
        [](const wxImage& image, const wxRect& frame, double reduction, const char* where)
    {
        SCOPED_TRACE(where);
        const wxRect wall = colouredBox(image, frame);
        ASSERT_GT(wall.GetWidth(), frame.GetWidth() / 2);
        EXPECT_EQ(wholeLines(image, wall.Deflate(3, 2), reduction < 1 ? 0.5 * reduction : 0.8), 9u);
    };
    tool(1007); // "Print report"
    ASSERT_TRUE(waitUntil([&] { return report().IsShownOnScreen(); }));
    const auto shown = firstPictureShown("journey_coarse_wall_shown");
    ASSERT_FALSE(shown.second.IsEmpty());
    check(shown.first, shown.second, 1.0, "report window");

    const std::string savedHtml = tempPath("coarse_wall.html");
    ASSERT_TRUE(report().saveReport(wxString::FromUTF8(savedHtml)));
    const wxImage html = renderedHtml(savedHtml, "journey_coarse_wall_html");
    const std::vector<wxRect> htmlFrames = framedPictures(html);
    ASSERT_FALSE(htmlFrames.empty());
    check(html, htmlFrames.front(), 1.0, "saved HTML");

    const std::vector<wxImage> pages = previewPages("journey_coarse_wall_preview", "coarse_wall");
    ASSERT_FALSE(pages.empty());
    const std::vector<wxRect> pageFrames = framedPictures(pages.front());
    ASSERT_FALSE(pageFrames.empty());
    check(pages.front(), pageFrames.front(),
          double(pageFrames.front().GetWidth()) / shown.second.GetWidth(), "printed page");
}
