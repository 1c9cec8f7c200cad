// The report window's core: generation replaces every tag in every container, template and
// report files, the template that travels with the project, favourites and links.

#include "ReportFrameTestSupport.h"

#include "widgets/LayoutSupport.h"
#include "support/HtmlCells.h"
#include "support/ScopedEnv.h"
#include "support/ScreenGrab.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/richtext/richtextprint.h>
#include <wx/richtext/richtextxml.h>
#include <wx/stdpaths.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include <wx/gtk/print.h>

#include <algorithm>
#include <ctime>
#include <string>

extern "C"
{
    // Only GTK's run-time libraries are installed, without their headers.
    const char* gtk_print_settings_get(GtkPrintSettings* settings, const char* key);
    void gtk_print_settings_set(GtkPrintSettings* settings, const char* key, const char* value);
}

namespace report_frame_test
{
namespace
{

std::wstring thisYear()
{
    std::time_t now = std::time(nullptr);
    wchar_t year[16];
    std::wcsftime(year, 16, L"%Y", std::localtime(&now));
    return year;
}

int countImages(wxRichTextCompositeObject* object, std::vector<wxSize>* sizes = nullptr)
{
    int n = 0;
    for (wxRichTextObject* child : object->GetChildren())
    {
        if (auto* image = dynamic_cast<wxRichTextImage*>(child))
        {
            ++n;
            if (sizes)
                sizes->push_back(
                    wxSize(image->GetAttributes().GetTextBoxAttr().GetWidth().GetValue(),
                           image->GetAttributes().GetTextBoxAttr().GetHeight().GetValue()));
        }
        if (auto* composite = dynamic_cast<wxRichTextCompositeObject*>(child))
            n += countImages(composite, sizes);
    }
    return n;
}

wxString tempFolder(const char* name)
{
    wxString folder = wxFileName::GetTempDir() + "/termivo-report-" +
                      wxString::Format("%ld-", wxGetProcessId()) + name;
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

wxString readAll(const wxString& path)
{
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

/// The settings GTK's print dialog starts from.
GtkPrintSettings* gtkPrintSettings(const wxPrintData& data)
{
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    return native ? native->GetPrintConfig() : nullptr;
}

std::string printSetting(GtkPrintSettings* settings, const char* key)
{
    const char* value = gtk_print_settings_get(settings, key);
    return value ? value : "";
}

using ReportFrameCore = ReportFrameFixture;

TEST_F(ReportFrameCore, TagsAreReplacedInMainTextBoxesAndCells)
{
    const std::wstring year = thisYear();
    setTemplate(
        "A <date?format=%Y> <project name> x<y<date> <date?format=%Y><date?format=%Y>tail\n");
    // A tag longer than a line wraps in the layout; nothing after it may be lost.
    editor()->WriteText("<project_name?" + wxString('w', 300) + ">after\n");
    wxRichTextAttr boxAttr;
    wxRichTextBox* box = editor()->WriteTextBox(boxAttr);
    ASSERT_NE(box, nullptr);
    editor()->SetFocusObject(box);
    editor()->WriteText("box <date?format=%Y>");
    editor()->SetFocusObject(&editor()->GetBuffer());
    editor()->MoveEnd();
    wxRichTextAttr tableAttr;
    wxRichTextTable* table = editor()->WriteTable(1, 2, tableAttr, tableAttr);
    ASSERT_NE(table, nullptr);
    editor()->SetFocusObject(table->GetCell(0, 1));
    editor()->WriteText("cell <date?format=%Y> <unknown_tag> <date>");
    editor()->SetFocusObject(&editor()->GetBuffer());

    frame->generate();
    const std::wstring main = report()->GetBuffer().GetText().ToStdWstring();
    EXPECT_NE(main.find(L"A " + year + L" <project name> x- " + year + year + L"tail"),
              std::wstring::npos)
        << main;
    EXPECT_NE(main.find(L"Wallafter"), std::wstring::npos) << main;

    const std::wstring all = allText(report()->GetBuffer());
    EXPECT_NE(all.find(L"box " + year), std::wstring::npos) << all;
    EXPECT_NE(all.find(L"cell " + year + L" -"), std::wstring::npos) << all;
    EXPECT_EQ(all.find(L"<date"), std::wstring::npos) << all;
    // The template keeps its tags and generation leaves no undo step in the report.
    EXPECT_NE(allText(editor()->GetBuffer()).find(L"cell <date?format=%Y>"), std::wstring::npos);
    EXPECT_FALSE(report()->CanUndo());
}

TEST_F(ReportFrameCore, MissingFileLeavesEverythingAsItWas)
{
    setTemplate("mine <date>");
    editor()->SetFilename("/somewhere/mine.xml");
    EXPECT_FALSE(frame->loadReport(dataFolder() + "/Reports/Sporvex/en_US/none.xml"));
    EXPECT_EQ(editor()->GetValue(), "mine <date>");
    EXPECT_EQ(editor()->GetFilename(), "/somewhere/mine.xml");
    EXPECT_TRUE(report()->GetValue().empty());
    EXPECT_FALSE(frame->isReportMode());
    EXPECT_EQ(frame->pagesNotebook()->GetSelection(), 0);

    // Nothing was set aside by the failed call: hiding later keeps newer edits.
    setTemplate("newer");
    frame->Show(true);
    frame->Show(false);
    EXPECT_EQ(editor()->GetValue(), "newer");
}

TEST_F(ReportFrameCore, HidingAfterLoadsRestoresTheUsersTemplate)
{
    const wxString shipped = dataFolder() + "/Reports/Sporvex/en_US/report1.xml";
    setTemplate("mine");
    editor()->SetFilename("/somewhere/mine.xml");
    ASSERT_TRUE(frame->loadReport(shipped));
    EXPECT_TRUE(frame->isReportMode());
    EXPECT_EQ(frame->pagesNotebook()->GetSelection(), 1);
    EXPECT_TRUE(frame->pagesNotebook()->GetPageText(0).empty());
    EXPECT_NE(editor()->GetValue().Find("Thermal analysis report"), wxNOT_FOUND);
    EXPECT_EQ(editor()->GetFilename(), "/somewhere/mine.xml");
    EXPECT_NE(report()->GetValue().Find("Wall"), wxNOT_FOUND);

    ASSERT_TRUE(frame->loadReport(shipped));
    frame->Show(false);
    EXPECT_EQ(editor()->GetValue(), "mine");
    EXPECT_TRUE(frame->templateEditor()->GetParent()->IsEnabled());
    EXPECT_EQ(editor()->GetFilename(), "/somewhere/mine.xml");
    EXPECT_FALSE(frame->isReportMode());
    EXPECT_EQ(frame->pagesNotebook()->GetPageText(0), wxGetTranslation("Template"));
}

TEST_F(ReportFrameCore, AnEmptyTemplateSetAsideComesBack)
{
    setTemplate("");
    ASSERT_TRUE(frame->loadReport(dataFolder() + "/Reports/Sporvex/it_IT/report1.xml"));
    EXPECT_NE(editor()->GetValue().Find("Relazione"), wxNOT_FOUND);
    frame->Show(false);
    EXPECT_FALSE(frame->isReportMode());
    EXPECT_TRUE(editor()->GetValue().empty());
}

TEST_F(ReportFrameCore, SavedHtmlHoldsEveryTableCellInOrder)
{
    const wxString folder = tempFolder("html");
    setTemplate("Results");
    editor()->Newline();
    wxRichTextTable* table = editor()->WriteTable(2, 2);
    ASSERT_TRUE(table);
    const wxString cells[] = {"Name", "1 < 2 & \"unit\"", "Project", "<project_name>"};
    for (int i = 0; i < 4; ++i)
    {
        wxRichTextCell* cell = table->GetCell(i / 2, i % 2);
        cell->Clear();
        cell->AddParagraph(cells[i]);
    }
    editor()->SetFocusObject(&editor()->GetBuffer());
    editor()->MoveEnd();
    editor()->WriteText("After the table");
    frame->generate();

    const wxString path = folder + "/r.html";
    ASSERT_TRUE(frame->saveReport(path));
    const std::string html = readAll(path).utf8_str().data();
    // The second cell's text is no markup of the page; the tag cell holds the project's name.
    EXPECT_EQ(test::htmlTableCells(html),
              (std::vector<std::string>{"Name", "1 < 2 & \"unit\"", "Project", "Wall"}));
    const std::size_t results = html.find("Results"), tableAt = html.find("<table"),
                      after = html.find("After the table");
    ASSERT_NE(tableAt, std::string::npos);
    EXPECT_LT(results, tableAt);
    EXPECT_LT(tableAt, after);
    EXPECT_NE(after, std::string::npos);
}

TEST_F(ReportFrameCore, SavedReportsAndTemplates)
{
    const wxString folder = tempFolder("save");
    wxImage picture(40, 30);
    picture.SetRGB(wxRect(0, 0, 40, 30), 200, 30, 30);
    setTemplate("Picture: ");
    editor()->WriteImage(picture, wxBITMAP_TYPE_PNG);
    // The second shows at half its size, as the view pictures of high resolution do.
    wxRichTextAttr half;
    half.GetTextBoxAttr().GetWidth().SetValue(20, wxTEXT_ATTR_UNITS_PIXELS);
    half.GetTextBoxAttr().GetHeight().SetValue(15, wxTEXT_ATTR_UNITS_PIXELS);
    editor()->WriteImage(picture, wxBITMAP_TYPE_PNG, half);
    editor()->WriteText(" <project_name>");
    frame->generate();

    const wxString html = folder + "/r.html";
    ASSERT_TRUE(frame->saveReport(html));
    EXPECT_NE(readAll(html).Find("data:image/png;base64,"), wxNOT_FOUND);
    EXPECT_NE(readAll(html).Find("Wall"), wxNOT_FOUND);

    // A folder that cannot be written: false, and the menu command says so with the path.
    const wxString blocked = folder + "/missing/r.html";
    EXPECT_FALSE(frame->saveReport(blocked));
    editor()->SetFilename(folder + "/missing/t.xml");
    sendMenu(wxID_SAVE);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].StartsWith(wxGetTranslation("Error")));
    EXPECT_NE(errors[0].Find(folder + "/missing/t.xml"), wxNOT_FOUND);

    // Save as XML, open again: same pictures, same display sizes.
    std::vector<wxSize> before;
    ASSERT_EQ(countImages(&editor()->GetBuffer(), &before), 2);
    ASSERT_EQ(before[1], wxSize(20, 15));
    chosenFile = folder + "/t.xml";
    sendMenu(wxID_SAVEAS);
    EXPECT_EQ(editor()->GetFilename(), chosenFile);
    setTemplate("other");
    chosenFilter = 2; // XML in the open dialog's list (text, HTML is not loadable, XML)
    wxArrayInt types;
    wxRichTextBuffer::GetExtWildcard(false, false, &types);
    chosenFilter = types.Index(wxRICHTEXT_TYPE_XML);
    sendMenu(wxID_OPEN);
    std::vector<wxSize> after;
    EXPECT_EQ(countImages(&editor()->GetBuffer(), &after), 2);
    EXPECT_EQ(after, before);
    EXPECT_NE(editor()->GetValue().Find("<project_name>"), wxNOT_FOUND);

    // A damaged file changes nothing and is reported.
    wxFFile damaged(folder + "/bad.xml", "wb");
    damaged.Write(wxString("<?xml version=\"1.0\"?><richtext><paragraphlayout><paragraph>"));
    damaged.Close();
    chosenFile = folder + "/bad.xml";
    errors.clear();
    sendMenu(wxID_OPEN);
    EXPECT_EQ(countImages(&editor()->GetBuffer()), 2);
    EXPECT_EQ(errors.size(), 1u);
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(ReportFrameCore, SavedNamesWithoutAFormatsExtensionGetTheChosenFiltersOne)
{
    const wxString folder = tempFolder("extension");
    setTemplate("Report of <project_name>");
    frame->generate();
    // The save dialog's filters, in its order, and the format each one writes.
    wxArrayInt types;
    wxRichTextBuffer::GetExtWildcard(false, true, &types);
    ASSERT_EQ(types.size(), 3u);
    const struct
    {
        int type;
        const char* extension;
        const char* content; ///< a piece of what that format writes
    } formats[] = {{wxRICHTEXT_TYPE_TEXT, "txt", "Report of Wall"},
                   {wxRICHTEXT_TYPE_HTML, "html", "<html>"},
                   {wxRICHTEXT_TYPE_XML, "xml", "<richtext"}};
    for (std::size_t i = 0; i < types.size(); ++i)
    {
        ASSERT_EQ(types[i], formats[i].type) << i;
        const wxString name = folder + wxString::Format("/d4-relazione-%zu", i);
        chosenFile = name;
        chosenFilter = int(i);
        sendMenu(1058); // "Save report as..."
        const wxString saved = name + "." + formats[i].extension;
        ASSERT_TRUE(wxFileExists(saved)) << saved;
        EXPECT_NE(readAll(saved).Find(formats[i].content), wxNOT_FOUND) << saved;
        EXPECT_FALSE(wxFileExists(name)) << name;
    }
    // The dialog's own start, HTML, when the filter was not changed.
    chosenFile = folder + "/d4-relazione";
    chosenFilter = -1;
    sendMenu(1058);
    EXPECT_NE(readAll(chosenFile + ".html").Find("Report of "), wxNOT_FOUND);
    // A name that tells a format keeps it, in any case, whichever filter is chosen.
    chosenFile = folder + "/R.HTML";
    chosenFilter = 0;
    sendMenu(1058);
    EXPECT_NE(readAll(chosenFile).Find("<html>"), wxNOT_FOUND);
    EXPECT_FALSE(wxFileExists(chosenFile + ".txt"));
    EXPECT_TRUE(errors.empty()) << errors.front();

    // The dialog asked about "d4-relazione", not about the file the extension names: that
    // one is replaced only when the user agrees.
    setTemplate("Second report");
    frame->generate();
    chosenFile = folder + "/d4-relazione";
    chosenFilter = -1;
    confirmAnswer = false;
    sendMenu(1058);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_NE(confirmations[0].Find(chosenFile + ".html"), wxNOT_FOUND) << confirmations[0];
    EXPECT_NE(readAll(chosenFile + ".html").Find("Report of "), wxNOT_FOUND);
    confirmAnswer = true;
    sendMenu(1058);
    EXPECT_EQ(confirmations.size(), 2u);
    EXPECT_NE(readAll(chosenFile + ".html").Find("Second report"), wxNOT_FOUND);
    // A name typed with its extension was asked about by the dialog itself.
    chosenFile = folder + "/d4-relazione.html";
    sendMenu(1058);
    EXPECT_EQ(confirmations.size(), 2u);

    // The template the same way, its dialog starting at XML; it takes the name it was saved as.
    chosenFile = folder + "/modello";
    chosenFilter = -1;
    sendMenu(wxID_SAVEAS);
    EXPECT_EQ(editor()->GetFilename(), chosenFile + ".xml");
    EXPECT_NE(readAll(chosenFile + ".xml").Find("<richtext"), wxNOT_FOUND);
    EXPECT_TRUE(errors.empty()) << errors.front();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(ReportFrameCore, PrintToFileStartsBesideTheProjectOrAtHome)
{
    const wxString home = tempFolder("home");
    const wxString projects = tempFolder("projects");
    ky::test::ScopedEnv homeVariable("HOME", home.utf8_str());
    frame->setDialogFolder([&] { return projects.ToStdWstring(); });
    frame->setProjectName(L"wall.svs");
    frame->Show(true);

    // What GTK's print dialog is given: its "Print to File" offers output-uri when set, else
    // output-dir / output-basename with the format's extension.
    struct Offered
    {
        bool asked = false;
        std::string uri, dir, base;
    } offered;
    ReportDialogAnswer cancel(
        wxID_CANCEL,
        [&](wxDialog* dialog)
        {
            auto* print = dynamic_cast<wxPrintDialogBase*>(dialog);
            ASSERT_TRUE(print) << "not a print dialog";
            offered = Offered();
            offered.asked = true;
            GtkPrintSettings* settings = gtkPrintSettings(print->GetPrintDialogData().GetPrintData());
            ASSERT_TRUE(settings);
            offered.uri = printSetting(settings, "output-uri");
            offered.dir = printSetting(settings, "output-dir");
            offered.base = printSetting(settings, "output-basename");
        });
    sendMenu(1060); // "Print..."
    ASSERT_TRUE(offered.asked);
    EXPECT_EQ(offered.uri, "");
    EXPECT_EQ(offered.dir, projects.utf8_string());
    EXPECT_EQ(offered.base, "wall");

    // A file chosen in an earlier print is not offered again for another project; a project
    // without a file prints into the home folder, named "Untitled", even where the file
    // dialogs open beside the last project.
    gtk_print_settings_set(gtkPrintSettings(*frame->getPrinting()->GetPrintData()), "output-uri",
                           "file:///usr/lib/termivo/output.pdf");
    frame->setProjectName(L"");
    sendMenu(1060);
    ASSERT_TRUE(offered.asked);
    EXPECT_EQ(offered.uri, "");
    EXPECT_EQ(offered.dir, home.utf8_string());
    EXPECT_EQ(offered.base, wxGetTranslation("Untitled").utf8_string());
    frame->Show(false);
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    wxFileName::Rmdir(projects, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(ReportFrameCore, PreviewNamesTheReport)
{
    setTemplate("report of <date>");
    frame->Show(true);
    // (project, the preview's title)
    const std::pair<std::wstring, wxString> cases[] = {
        {L"", "Report preview"},
        {L"wall.svs", "Report preview: wall"},
    };
    for (const auto& c : cases)
    {
        frame->setProjectName(c.first);
        sendMenu(1061); // "Preview..."
        wxPreviewFrame* preview = nullptr;
        for (wxWindow* top : wxTopLevelWindows)
            if (auto* found = wxDynamicCast(top, wxPreviewFrame))
                preview = found;
        ASSERT_TRUE(preview) << c.second;
        EXPECT_EQ(preview->GetTitle(), c.second);
        // Closed as the user closes it: its close handler frees what it holds.
        preview->Close(true);
        wxTheApp->Yield(true);
    }
    frame->Show(false);
}

TEST_F(ReportFrameCore, TemplateTravelsWithTheProject)
{
    setTemplate("project template <date>");
    wxMemoryOutputStream out;
    ASSERT_TRUE(frame->saveTemplateToStream(out));
    const size_t size = out.GetSize();
    std::vector<char> bytes(size);
    out.CopyTo(bytes.data(), size);

    setTemplate("changed");
    editor()->SetFilename("/x/y.xml");
    wxMemoryInputStream in(bytes.data(), size);
    EXPECT_TRUE(frame->loadTemplateFromStream(in));
    EXPECT_EQ(editor()->GetValue(), "project template <date>");
    EXPECT_TRUE(editor()->GetFilename().empty());

    // A stream cut in half, or one that is not XML, gives the default template whole.
    for (size_t cut : {size / 2, size_t(7)})
    {
        setTemplate("changed");
        wxMemoryInputStream partial(bytes.data(), cut);
        EXPECT_FALSE(frame->loadTemplateFromStream(partial));
        EXPECT_NE(editor()->GetValue().Find("Thermal analysis report"), wxNOT_FOUND);
        EXPECT_NE(allText(editor()->GetBuffer()).find(L"<s1|adv|bc|monthly_couplings>"),
                  std::wstring::npos);
    }
}

// A project stores the default template of the version that saved it: unchanged, it is
// today's default of its language, whatever the session's; a template the user changed, even
// by one word, stays as it is.
TEST_F(ReportFrameCore, AnEarlierDefaultTemplateIsTodaysOfItsLanguage)
{
    const std::string titles[] = {"Thermal analysis report", "Relazione di analisi termica"};
    const char* languages[] = {"en_US", "it_IT"};
    const auto setLanguage = [&](const char* language)
    {
        parameter_map_t localization;
        localization["language"] = std::string(language);
        (*settings)["localization"] = localization;
    };
    // The template a project stores, and the same with its title edited; loaded, the first
    // gives today's default (which has U), the second stays as stored.
    const auto expectLoaded = [&](const std::string& bytes, const std::string& title)
    {
        std::string edited = bytes;
        const std::size_t at = edited.find(title);
        ASSERT_NE(at, std::string::npos);
        edited.insert(at + title.size(), " (mine)");
        for (int mine = 0; mine < 2; ++mine)
        {
            setTemplate("before");
            const std::string& b = mine ? edited : bytes;
            wxMemoryInputStream in(b.data(), b.size());
            EXPECT_TRUE(frame->loadTemplateFromStream(in));
            const std::wstring text = allText(editor()->GetBuffer());
            EXPECT_NE(text.find(wxString::FromUTF8(title).ToStdWstring()), std::wstring::npos);
            EXPECT_EQ(text.find(L"(mine)") != std::wstring::npos, bool(mine));
            if (!mine)
            {
                EXPECT_NE(text.find(L"<s1|u>"), std::wstring::npos);
            }
        }
    };
    setLanguage("it_IT");
    for (int l = 0; l < 2; ++l)
    {
        // Today's default carries the figures of the Results panel: U of the first run, L2D,
        // the frame's Uf, bf, bp, dp, the dew length of the dew run and the mould length of
        // the mould run. Fails after a change until tools/released-templates.sh ran.
        frame->loadDefaultTemplate(languages[l]);
        const std::wstring today = allText(editor()->GetBuffer());
        for (const wchar_t* tag : {L"<s1|u>", L"<lf2d>", L"<uf>", L"<bf>", L"<bp>", L"<dp>",
                                   L"<s2|dl>", L"<s3|ml>"})
            EXPECT_NE(today.find(tag), std::wstring::npos) << languages[l];
        const wxString shipped = readAll(dataFolder() + "/Reports/Sporvex/" + languages[l] +
                                         "/report1.xml");
        wxArrayString files;
        wxDir::GetAllFiles(dataFolder() + "/Reports/Released/" + languages[l], &files, "*.xml");
        EXPECT_GE(files.size(), 3u) << languages[l];
        EXPECT_TRUE(std::any_of(files.begin(), files.end(),
                                [&](const wxString& file) { return readAll(file) == shipped; }))
            << languages[l] << ": run tools/released-templates.sh";
        for (const wxString& file : files)
        {
            SCOPED_TRACE(file.utf8_string());
            wxRichTextBuffer earlier;
            ASSERT_TRUE(earlier.LoadFile(file, wxRICHTEXT_TYPE_XML));
            wxMemoryOutputStream out;
            wxRichTextXMLHandler handler;
            ASSERT_TRUE(handler.SaveFile(&earlier, out));
            std::string bytes(out.GetSize(), '\0');
            out.CopyTo(&bytes[0], bytes.size());
            expectLoaded(bytes, titles[l]);
        }
    }
    // Today's default as the window stores it in a project (with its style sheet and the
    // colours it gives) is known too: in an English session the Italian one stays Italian.
    setLanguage("en_US");
    frame->loadDefaultTemplate(languages[1]);
    wxMemoryOutputStream out;
    ASSERT_TRUE(frame->saveTemplateToStream(out));
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    expectLoaded(bytes, titles[1]);
}

TEST_F(ReportFrameCore, LanguageChoosesTheDefaultTemplate)
{
    const struct
    {
        const char* language;
        const char* title;
    } cases[] = {{"it_IT", "Relazione di analisi termica"},
                 {"en_US", "Thermal analysis report"},
                 {"../../etc", "Thermal analysis report"},
                 {"", "Thermal analysis report"}};
    for (const auto& c : cases)
    {
        parameter_map_t localization;
        localization["language"] = std::string(c.language);
        (*settings)["localization"] = localization;
        frame->newReport();
        EXPECT_NE(editor()->GetValue().Find(c.title), wxNOT_FOUND) << c.language;
        EXPECT_TRUE(editor()->GetFilename().empty());
    }
}

TEST_F(ReportFrameCore, TheResultsNoteSpeaksTheTemplatesLanguage)
{
    // An English project's template in an Italian session gets the English note, and so on.
    frame->setResultsNote([](const wxString& language) { return "NOTE " + language; });
    const struct
    {
        const char* interface;
        const char* folder;
    } cases[] = {{"it_IT", "en_US"}, {"en_US", "it_IT"}, {"it_IT", "it_IT"}, {"en_US", "en_US"}};
    for (const auto& c : cases)
    {
        parameter_map_t localization;
        localization["language"] = std::string(c.interface);
        (*settings)["localization"] = localization;
        for (const char* name : {"report1", "areas"})
        {
            ASSERT_TRUE(frame->loadReport(dataFolder() + "/Reports/Sporvex/" + c.folder + "/" +
                                          name + ".xml"));
            EXPECT_EQ(report()->GetValue().BeforeFirst('\n'), wxString("NOTE ") + c.folder)
                << c.interface << " " << name;
            frame->Show(false);
        }
        // Tags and numbers alone tell no language: the interface's.
        setTemplate("<project_name> L2D <date>");
        frame->generate();
        EXPECT_EQ(report()->GetValue().BeforeFirst('\n'), wxString("NOTE ") + c.interface);
    }
}

TEST_F(ReportFrameCore, EveryShippedTemplateGeneratesWithoutKnownTagsLeft)
{
    wxArrayString files;
    wxDir::GetAllFiles(dataFolder() + "/Reports/Sporvex", &files, "*.xml");
    ASSERT_GE(files.size(), 2u);
    const std::wstring known[] = {L"<project_name", L"<date", L"_view>", L"<s1|adv|bc|"};
    for (const wxString& file : files)
    {
        ASSERT_TRUE(frame->loadReport(file)) << file;
        const std::wstring text = allText(report()->GetBuffer());
        for (const std::wstring& tag : known)
            EXPECT_EQ(text.find(tag), std::wstring::npos) << file << " " << tag;
        EXPECT_NE(text.find(L"Wall"), std::wstring::npos) << file;
        frame->Show(false);
    }
}

TEST_F(ReportFrameCore, FavouriteTemplates)
{
    parameter_map_t print;
    print["favourite_templates"] =
        std::vector<std::wstring>{L"/Reports/Sporvex/en_US/areas.xml", L"/nowhere/caf\u00e9.xml"};
    (*settings)["print"] = print;
    const std::vector<std::string> expected{"/Reports/Sporvex/en_US/areas.xml",
                                            "/nowhere/caf\xc3\xa9.xml"};
    EXPECT_EQ(frame->getFavouriteTemplates(), expected);
    const parameter_map_t* stored = ky::findParameterMap("print", *settings);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(boost::any_cast<std::vector<std::string>>(&stored->at("favourite_templates")),
              nullptr);
    EXPECT_EQ(frame->getFavouriteTemplates(), expected);

    // The list names each by its file name; loading reads from the program folder.
    const wxString program = tempFolder("program");
    wxFileName::Mkdir(program + "/Reports/Sporvex/en_US", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(wxCopyFile(dataFolder() + "/Reports/Sporvex/en_US/report1.xml",
                           program + "/Reports/Sporvex/en_US/areas.xml"));
    frame->setProgramFolder(program.ToStdWstring());
    frame->fillTemplateList();
    ASSERT_EQ(frame->templatesList()->GetCount(), 2u);
    EXPECT_EQ(frame->templatesList()->GetString(0), "areas");
    setTemplate("before");
    frame->templatesList()->SetSelection(0);
    wxCommandEvent load(wxEVT_BUTTON, 1102);
    frame->templatesList()->GetParent()->FindWindow(1102)->ProcessWindowEvent(load);
    EXPECT_NE(editor()->GetValue().Find("Thermal analysis report"), wxNOT_FOUND);
    EXPECT_TRUE(errors.empty());

    frame->templatesList()->SetSelection(1);
    frame->templatesList()->GetParent()->FindWindow(1102)->ProcessWindowEvent(load);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], wxGetTranslation("Error") + ": " +
                             wxGetTranslation("Unable to load template. Operation aborted."));

    // Adding needs a file name; one inside the program folder is stored from there.
    editor()->SetFilename(wxEmptyString);
    wxUpdateUIEvent update(1100);
    frame->templatesList()->GetParent()->FindWindow(1100)->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetEnabled());
    editor()->SetFilename(program + "/Reports/mine.xml");
    wxCommandEvent add(wxEVT_BUTTON, 1100);
    frame->templatesList()->GetParent()->FindWindow(1100)->ProcessWindowEvent(add);
    EXPECT_EQ(frame->getFavouriteTemplates().back(), "/Reports/mine.xml");
    EXPECT_EQ(frame->templatesList()->GetCount(), 3u);
    wxFileName::Rmdir(program, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(ReportFrameCore, LinksOpenOnlyWhatIsSafe)
{
    const std::wstring folder = dataFolder().ToStdWstring();
    frame->openLink("http://x");
    frame->openLink("mailto:a@b.c");
    frame->openLink("help/a.shtml");
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], L"http://x");
    EXPECT_EQ(opened[2], L"file://" + folder + L"/help/a.shtml");
    EXPECT_TRUE(confirmations.empty());

    opened.clear();
    for (const char* url : {"../../x.shtml", "file:///bin/sh", "help/A.SHTML", "/etc/x.flv"})
        frame->openLink(url);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(confirmations.size(), 4u);

    confirmAnswer = true;
    frame->openLink("file:///bin/sh");
    EXPECT_EQ(opened, std::vector<std::wstring>{L"file:///bin/sh"});
}

TEST_F(ReportFrameCore, PagesAndMenusFollowTheMode)
{
    frame->Show(true);
    // The first show selects the report page and generates it.
    EXPECT_EQ(frame->pagesNotebook()->GetSelection(), 1);
    EXPECT_FALSE(frame->needsRegenerationFlag());
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_FALSE(bar->IsEnabled(wxID_OPEN));
    EXPECT_TRUE(bar->IsEnabled(1060));
    EXPECT_FALSE(bar->IsEnabled(1067));
    EXPECT_TRUE(frame->toolBar()->GetToolEnabled(1061));
    EXPECT_FALSE(frame->toolBar()->GetToolEnabled(1067));

    frame->pagesNotebook()->SetSelection(0);
    EXPECT_TRUE(frame->needsRegenerationFlag());
    EXPECT_TRUE(bar->IsEnabled(wxID_OPEN));
    EXPECT_FALSE(bar->IsEnabled(1060));
    EXPECT_TRUE(bar->IsEnabled(frame->insertTableId()));
    EXPECT_FALSE(frame->toolBar()->GetToolEnabled(1061));
    // The separators of the layout became real ones.
    for (int id = 1094; id <= 1098; ++id)
        EXPECT_EQ(frame->toolBar()->FindById(id), nullptr);

    setTemplate("again <project_name>");
    frame->pagesNotebook()->SetSelection(1);
    EXPECT_EQ(report()->GetValue(), "again Wall");
    frame->Show(false);
}

TEST_F(ReportFrameCore, ClosingHidesAndEndsTheModalState)
{
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "main");
    other->Show();
    frame->Show(true);
    frame->makeModal();
    EXPECT_FALSE(other->IsEnabled());
    sendMenu(1062); // File "Close"
    EXPECT_FALSE(frame->IsShown());
    EXPECT_TRUE(other->IsEnabled());
    EXPECT_FALSE(wxPendingDelete.Member(frame));
    other->Destroy();
}

TEST_F(ReportFrameCore, Screenshots)
{
    frame->SetSize(1000, 700);
    parameter_map_t print;
    print["favourite_templates"] = std::vector<std::wstring>{
        L"/Reports/Sporvex/en_US/report1.xml", L"/Reports/Sporvex/en_US/areas.xml",
        L"/Reports/Sporvex/en_US/boundary.xml"};
    (*settings)["print"] = print;
    frame->fillTemplateList();
    const wxString out = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    auto shoot = [this](const wxString& file)
    {
        frame->Move(0, 0);
        frame->Raise();
        frame->Layout();
        frame->Refresh();
        frame->Update();
        for (int i = 0; i < 20; ++i)
        {
            wxTheApp->Yield(true);
            frame->Update();
        }
        // The whole window with its menus and tool bar (no window manager draws a frame).
        return termivo_test::grabScreen(frame->GetScreenRect()).SaveFile(file, wxBITMAP_TYPE_PNG);
    };
    frame->newReport();
    frame->Show(true);
    frame->pagesNotebook()->SetSelection(0);
    EXPECT_EQ(frame->pagesNotebook()->GetPageText(0), "Template");
    EXPECT_TRUE(shoot(out + "/RichTextReportFrame-template.png"));
    ASSERT_TRUE(frame->loadReport(dataFolder() + "/Reports/Sporvex/en_US/report1.xml"));
    // The report as it prints: its first page, drawn by the printout the window uses.
    wxRichTextPrintout printout("report");
    printout.SetRichTextBuffer(&report()->GetBuffer());
    printout.SetHeaderFooterData(frame->getPrinting()->GetHeaderFooterData());
    printout.SetMargins(100, 100, 100, 100);
    wxBitmap page(595, 842);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout.SetDC(&dc);
        printout.SetPPIScreen(72, 72);
        printout.SetPPIPrinter(72, 72);
        printout.SetPageSizePixels(595, 842);
        printout.SetPageSizeMM(210, 297);
        printout.SetPaperRectPixels(wxRect(0, 0, 595, 842));
        printout.OnPreparePrinting();
        EXPECT_TRUE(printout.OnPrintPage(1));
        printout.SetDC(nullptr);
    }
    EXPECT_TRUE(
        page.ConvertToImage().SaveFile(out + "/RichTextReportFrame-report.png", wxBITMAP_TYPE_PNG));
    frame->Show(false);
    EXPECT_FALSE(frame->isReportMode());
}

} // namespace
} // namespace report_frame_test
