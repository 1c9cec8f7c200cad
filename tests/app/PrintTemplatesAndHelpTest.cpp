// The print templates and help books shipped in data/: every template loads as rich text and
// names only tags the report factory makes, the same ones in both languages; every help book
// loads with its contents and its links stay inside the books.

#include "app/ProjectCommandLogic.h"
#include "reports_core/ReportTagText.h"
#include "reports_core/TemplateScanner.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/helpdata.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextxml.h>

#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <fstream>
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

} // namespace print_templates_help_test
