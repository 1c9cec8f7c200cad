// The print templates and help books shipped in data/: every template loads as rich text and
// names only tags the report factory makes, the same ones in both languages; every help book
// loads with its contents and its links stay inside the books, and every menu path it names is
// one of the main window's menus and every button it names is one of the interface's, as they
// read in the book's language.

#include "app/Language.h"
#include "app/MainFrameBase.h"
#include "app/ProjectCommandLogic.h"
#include "reports_core/ReportTagText.h"
#include "reports_core/TemplateScanner.h"
#include "support/SourceTexts.h"

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/translation.h>
#include <wx/filesys.h>
#include <wx/html/helpdata.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>

#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace print_templates_help_test
{

const std::string dataFolder = TERMIVO_TEST_DATA_DIR;

class PrintTemplatesAndHelp : public termivo_test::WxSuite
{
};

std::set<std::wstring> templateTags(const std::string& path)
{
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler);
    wxRichTextBuffer buffer;
    std::set<std::wstring> names;
    EXPECT_TRUE(buffer.LoadFile(wxString::FromUTF8(path), wxRICHTEXT_TYPE_XML)) << path;
    const std::wstring text = buffer.GetText().ToStdWstring();
    for (const Termivo::TemplateTagSpan& span : Termivo::scanTemplateTags(text))
    {
        std::wstring name;
        Termivo::ReportTagArguments arguments;
        Termivo::parseTagText(span.text, name, arguments);
        names.insert(name);
    }
    return names;
}

TEST_F(PrintTemplatesAndHelp, TemplatesLoadWithKnownTagsInBothLanguages)
{
    if (IsSkipped())
        return;
    // Tags of the factory's fixed set and of the first run the default scripts publish
    // ("simulation_1", tagged "s1").
    const std::set<std::wstring> known = {L"project_name",
                                          L"date",
                                          L"Areas_view",
                                          L"Boundary_view",
                                          L"Isotherms_view",
                                          L"Temperatures_view",
                                          L"Areas_and_isotherms_view",
                                          L"Viewport",
                                          L"s1|adv|ar|list",
                                          L"s1|adv|ar|materials_list",
                                          L"s1|adv|bc|list",
                                          L"s1|adv|bc|tfan",
                                          L"s1|adv|bc|boundary_groups",
                                          L"s1|adv|bc|monthly_couplings",
                                          L"s1|fe",
                                          L"s1|nt"};
    for (const char* name : {"areas", "boundary", "isotherms", "viewport"})
    {
        const auto english = templateTags(dataFolder + "/Reports/Sporvex/en_US/" + name + ".xml");
        const auto italian = templateTags(dataFolder + "/Reports/Sporvex/it_IT/" + name + ".xml");
        EXPECT_GE(english.size(), 3u) << name;
        EXPECT_EQ(english, italian) << name;
        for (const std::wstring& tag : english)
            EXPECT_TRUE(known.count(tag)) << name << ": " << std::string(tag.begin(), tag.end());
    }
    EXPECT_TRUE(
        templateTags(dataFolder + "/Reports/Sporvex/en_US/viewport.xml").count(L"Viewport"));
    EXPECT_TRUE(
        templateTags(dataFolder + "/Reports/Sporvex/it_IT/areas.xml").count(L"s1|adv|ar|list"));
    // The footers name the program as this edition calls it.
    for (const char* language : {"en_US", "it_IT"})
        for (const char* name : {"report1", "areas", "boundary", "isotherms", "viewport"})
        {
            const std::string path =
                dataFolder + "/Reports/Sporvex/" + language + "/" + name + ".xml";
            wxRichTextBuffer buffer;
            ASSERT_TRUE(buffer.LoadFile(wxString::FromUTF8(path), wxRICHTEXT_TYPE_XML)) << path;
            EXPECT_TRUE(buffer.GetText().Contains("Sporvex")) << path;
            EXPECT_FALSE(buffer.GetText().Contains("Termivo")) << path;
        }
}

TEST_F(PrintTemplatesAndHelp, HelpBooksLoadAndTheirLinksStayInside)
{
    if (IsSkipped())
        return;
    const std::wstring program = std::wstring(dataFolder.begin(), dataFolder.end());
    for (const char* language : {"en_US", "it_IT"})
    {
        const std::string folder = dataFolder + "/Doc/" + language + "/";
        wxHtmlHelpData help;
        for (const char* book : {"sporvex.hhp", "sporvex_reference.hhp"})
            ASSERT_TRUE(help.AddBook(wxString::FromUTF8(folder + book))) << folder << book;
        ASSERT_EQ(help.GetBookRecArray().size(), 2u);
        // Each book has its contents page and the user guide its six chapters.
        EXPECT_GE(help.GetContentsArray().size(), 6u + 3u) << language;

        const std::regex anchor("href=\"([^\"]*)\"");
        const wxHtmlHelpDataItems& contents = help.GetContentsArray();
        for (std::size_t i = 0; i < contents.size(); ++i)
        {
            const std::string page = contents[i].page.ToStdString();
            std::ifstream in(folder + page);
            ASSERT_TRUE(in.good()) << folder << page;
            std::stringstream html;
            html << in.rdbuf();
            const std::string text = html.str();
            EXPECT_NE(text.find("<title>"), std::string::npos) << page;
            for (std::sregex_iterator it(text.begin(), text.end(), anchor), end; it != end; ++it)
            {
                const std::string href = (*it)[1];
                const Termivo::HelpLinkAction action =
                    Termivo::resolveHelpLink(std::wstring(href.begin(), href.end()), program,
                                             std::wstring(folder.begin(), folder.end()));
                EXPECT_EQ(action.kind, Termivo::HelpLinkAction::Follow) << page << " " << href;
                EXPECT_TRUE(std::ifstream(folder + href).good()) << page << " -> " << href;
            }
        }
    }
}

/// Every path of the main window's menus as its labels read ("File > Print > Report..."), in
/// UTF-8, with the item's place ("0/10/0": menu, item, sub-menu item); a title has no "/".
std::map<std::string, std::string> menuPaths()
{
    const wxString cwd = wxGetCwd();
    wxSetWorkingDirectory(TERMIVO_PROGRAM_FOLDER); // the tool pictures
    auto* frame = new Termivo::MainFrameBase(nullptr, wxID_ANY, "menus");
    wxSetWorkingDirectory(cwd);
    std::map<std::string, std::string> paths;
    std::function<void(const wxMenu&, const std::string&, const std::string&)> walk =
        [&](const wxMenu& menu, const std::string& prefix, const std::string& place)
    {
        std::size_t position = 0;
        for (const wxMenuItem* item : menu.GetMenuItems())
        {
            const std::string at = place + "/" + std::to_string(position++);
            if (item->IsSeparator())
                continue;
            const std::string path = prefix + " > " + item->GetItemLabelText().utf8_string();
            paths[path] = at;
            if (item->GetSubMenu())
                walk(*item->GetSubMenu(), path, at);
        }
    };
    wxMenuBar* bar = frame->GetMenuBar();
    for (std::size_t m = 0; m < bar->GetMenuCount(); ++m)
    {
        const std::string title = bar->GetMenuLabelText(m).utf8_string();
        paths[title] = std::to_string(m);
        walk(*bar->GetMenu(m), title, std::to_string(m));
    }
    frame->Destroy();
    return paths;
}

/// The text of an HTML fragment: entities (named ones of markup, numeric ones) resolved.
std::string htmlText(const std::string& html)
{
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i)
    {
        const std::size_t end = html[i] == '&' ? html.find(';', i) : std::string::npos;
        if (end == std::string::npos)
        {
            out += html[i];
            continue;
        }
        const std::string entity = html.substr(i + 1, end - i - 1);
        if (entity == "gt")
            out += '>';
        else if (entity == "lt")
            out += '<';
        else if (entity == "amp")
            out += '&';
        else if (entity.size() > 1 && entity[0] == '#')
            out += wxString(wxUniChar(std::stoul(entity.substr(1)))).utf8_string();
        else
            out += html.substr(i, end - i + 1);
        i = end;
    }
    return out;
}

/// The help book pages of `language` ("en_US", "it_IT") as file name and text.
std::map<std::string, std::string> helpPages(const char* language)
{
    std::map<std::string, std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder + "/Doc/" + language))
    {
        if (entry.path().extension() != ".html")
            continue;
        std::ifstream in(entry.path());
        std::stringstream html;
        html << in.rdbuf();
        pages[entry.path().filename().string()] = html.str();
    }
    return pages;
}

/// The program's Italian catalogues as the toolkit's translations (wxTranslations::Set(nullptr)
/// drops them again).
void useItalianCatalogues()
{
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_ITALIAN);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TERMIVO_PROGRAM_FOLDER "/locale");
    for (const std::wstring& catalogue : ZavokInteractiveWidgets::catalogueNames())
        translations->AddCatalog(catalogue);
}

TEST_F(PrintTemplatesAndHelp, EveryMenuPathTheHelpNamesIsAMenuItemInTheBooksLanguage)
{
    if (IsSkipped())
        return;
    // Menu paths are written in bold, "File &gt; Print &gt; Report...", and nowhere else:
    // a menu title followed by a comma or an arrow outside bold is a path in another form.
    const std::regex bold("<b>(.*?)</b>");
    std::map<std::string, std::set<std::string>> named; // the items each language's books name
    for (const char* language : {"en_US", "it_IT"})
    {
        const bool italian = std::string(language) == "it_IT";
        if (italian)
            useItalianCatalogues();
        const std::map<std::string, std::string> paths = menuPaths();
        wxTranslations::Set(nullptr);
        ASSERT_TRUE(paths.count(italian ? "File > Stampa > Relazione..." : "File > Print > Report..."))
            << language;

        for (const auto& [file, page] : helpPages(language))
        {
            const std::string name = language + std::string("/") + file;
            for (std::sregex_iterator it(page.begin(), page.end(), bold), end; it != end; ++it)
            {
                const std::string path = htmlText((*it)[1]);
                if (path.find(" > ") == std::string::npos)
                    continue;
                const auto item = paths.find(path);
                EXPECT_NE(item, paths.end()) << name << ": no menu path \"" << path << '"';
                if (item != paths.end())
                    named[language].insert(item->second);
            }
            const std::string prose = htmlText(std::regex_replace(page, bold, ""));
            for (const auto& path : paths)
                if (path.second.find('/') == std::string::npos)
                    for (const char* separator : {", ", " > "})
                        EXPECT_EQ(prose.find(path.first + separator), std::string::npos)
                            << name << ": a menu path not in bold after \"" << path.first << '"';
        }
    }
    // Both languages send the user to the same commands.
    EXPECT_GE(named["en_US"].size(), 12u);
    EXPECT_EQ(named["en_US"], named["it_IT"]);
}

TEST_F(PrintTemplatesAndHelp, EveryButtonTheHelpNamesIsTheInterfacesInTheBooksLanguage)
{
    if (IsSkipped())
        return;
    // A button is named by its label (a picture button by its tool tip) inside
    // <span class="button">; the word for a button next to a quoted or capitalised name outside
    // that markup is a name the check would miss.
    const std::regex button("<span class=\"button\">(.*?)</span>");
    const std::map<std::string, std::regex> unmarked = {
        {"en_US", std::regex(R"re(("[^"<]+"|\b[A-Z][\w.]*) buttons?\b)re")},
        {"it_IT", std::regex(R"re(\bpulsant[ei] ("[^"<]|[A-Z]))re")}};
    std::set<std::string> interfaceTexts;
    for (const termivo_test::SourceText& t :
         termivo_test::programTexts(std::filesystem::path(dataFolder).parent_path()))
        interfaceTexts.insert(t.text);
    ASSERT_TRUE(interfaceTexts.count("Stop"));

    // The buttons each page names, in order; the English names first.
    std::map<std::string, std::vector<std::string>> english;
    std::size_t named = 0;
    for (const char* language : {"en_US", "it_IT"})
    {
        const bool italian = std::string(language) == "it_IT";
        if (italian)
            useItalianCatalogues();
        for (const auto& [file, page] : helpPages(language))
        {
            const std::string name = language + std::string("/") + file;
            std::vector<std::string> buttons;
            for (std::sregex_iterator it(page.begin(), page.end(), button), end; it != end; ++it)
                buttons.push_back(htmlText((*it)[1]));
            if (!italian)
            {
                for (const std::string& shown : buttons)
                    EXPECT_TRUE(interfaceTexts.count(shown) || termivo_test::languageNeutral(shown))
                        << name << ": no button \"" << shown << '"';
                english[file] = buttons;
                named += buttons.size();
            }
            else
            {
                // The same buttons as the English page names, as the Italian interface shows them.
                ASSERT_EQ(buttons.size(), english[file].size()) << name;
                for (std::size_t b = 0; b < buttons.size(); ++b)
                    EXPECT_EQ(buttons[b],
                              wxGetTranslation(wxString::FromUTF8(english[file][b])).utf8_string())
                        << name << ": the button \"" << english[file][b] << '"';
            }
            const std::string prose = htmlText(std::regex_replace(page, button, ""));
            std::smatch found;
            EXPECT_FALSE(std::regex_search(prose, found, unmarked.at(language)))
                << name << ": a button named without its markup: \"" << found.str() << '"';
        }
        wxTranslations::Set(nullptr);
    }
    EXPECT_GE(named, 3u);
}

} // namespace print_templates_help_test
