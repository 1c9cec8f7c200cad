// Names a user gave are names, in either interface language: a window frame whose section
// element and boundaries bear names that the catalogues translate ("Frame", "Internal Wall" in
// the Italian interface; "Telaio", "Parete interna" in the English one) is simulated with its
// thermal-lag runs kept, saved, opened again and saved as text. The titles of the kept runs and
// the element's results page show the names as typed, and the saved file holds them so.

#include "LagFrame.h"
#include "app/AppTestSupport.h"
#include "support/Journey.h"

#include "app/MainFrame.h"
#include "widgets/TabTitles.h"

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/translation.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

struct Names
{
    const char* language;
    const wchar_t* element;
    const wchar_t* inside;
    const wchar_t* outside;
    // What the catalogues make of them in that language: never shown, never saved.
    const wchar_t* elementRead;
    const wchar_t* insideRead;
};

std::ostream& operator<<(std::ostream& out, const Names& n)
{
    return out << n.language;
}

class JourneyNames : public JourneyTest, public ::testing::WithParamInterface<Names>
{
protected:
    void beforeStart() override { chooseLanguage(GetParam().language); }

    /// The window frame with its thermal-lag runs kept, named as this case names them.
    void saveFrame(const std::string& path)
    {
        const Names& n = GetParam();
        lag_frame::save(path, n.element, n.inside, n.outside);
    }

    /// The kept run in which the side named `side` follows the daily wave, as the interface's
    /// language titles it.
    static wxString lagTitle(const wchar_t* side)
    {
        return wxString::Format(wxGetTranslation("Thermal lag: %s, daily wave on %s"),
                                wxGetTranslation("Heat flows") + " (1, 1, 1)", wxString(side));
    }

    /// Every tab title of every notebook under `root`, whole (a long one shows shortened).
    static std::vector<wxString> tabs(wxWindow* root)
    {
        std::vector<wxString> out;
        for (wxNotebook* book : windowsOf<wxNotebook>(root))
            for (std::size_t i = 0; i < book->GetPageCount(); ++i)
                out.push_back(ZavokInteractiveWidgets::wholeTabTitle(book, i));
        return out;
    }

    static bool hasTab(wxWindow* root, const wxString& title)
    {
        const std::vector<wxString> all = tabs(root);
        return std::find(all.begin(), all.end(), title) != all.end();
    }

    /// What the results show of the names: the kept runs' tabs on the Simulation page and the
    /// element's tab in the window of its results.
    void expectNamesOnScreen(const std::string& when)
    {
        SCOPED_TRACE(when);
        const Names& n = GetParam();
        dialogs().answer(L"There are unassigned boundaries; they will be automatically set.",
                         wxID_OK);
        // The fixture's materials carry no heat capacity; the lag runs take them as massless.
        dialogs().answer(L"\"Insulation panel\"", wxID_OK);
        page(4);
        waitTasks();
        for (const wchar_t* side : {n.inside, n.outside})
            EXPECT_TRUE(hasTab(pageWindow(4), lagTitle(side))) << lagTitle(side);
        for (const wxString& tab : tabs(pageWindow(4)))
            EXPECT_FALSE(tab.Contains(n.insideRead)) << tab;

        bool opened = false;
        dialogs().drive(L"Advanced",
                        [&](wxDialog& dialog)
                        {
                            opened = true;
                            EXPECT_TRUE(notebookWithTab(&dialog, n.element));
                            for (const wxString& tab : tabs(&dialog))
                                EXPECT_FALSE(tab == n.elementRead) << tab;
                            screenshotOf(&dialog, "journey_names_element_" + when + "_" +
                                                      GetParam().language);
                            closeWindow(dialog);
                        });
        tool(1031);
        waitUntil([&] { return opened; }, 30.0);
        EXPECT_TRUE(opened) << "tool 1031 opened nothing";
    }
};

TEST_P(JourneyNames, NamesUsersGaveStayAsTypedOnScreenAndInTheSavedFile)
{
    const Names& n = GetParam();
    const std::string path = tempPath("frame.svs");
    saveFrame(path);
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    dialogs().file(path);
    menu("File", "Open...");
    expectNamesOnScreen("simulated");

    // Saved, and opened again: the stored labels are read back in the interface's language.
    const std::string again = tempPath("again.svs");
    dialogs().file(again);
    menu("File", "Save as...");
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    dialogs().file(again);
    menu("File", "Open...");
    expectNamesOnScreen("reopened");

    const std::string text = tempPath("frame.svp");
    dialogs().file(text);
    menu("File", "Save as...");
    const std::string saved = termivo_test::readFile(text);
    ASSERT_FALSE(saved.empty()) << text;
    for (const wchar_t* side : {n.inside, n.outside})
        EXPECT_NE(saved.find(lagTitle(side).utf8_string()), std::string::npos) << lagTitle(side);
    EXPECT_EQ(saved.find(wxString(n.insideRead).utf8_string()), std::string::npos);
    // The element's results pages, in the text form: "bind" "element_0", "name" as typed.
    const std::string name = wxString(n.element).utf8_string();
    const std::string page = "9 element_0 4 name 6 string ";
    const std::string typed = std::to_string(name.size()) + " " + name + " ";
    int pages = 0;
    for (auto at = saved.find(page); at != std::string::npos; at = saved.find(page, at + 1))
    {
        ++pages;
        EXPECT_EQ(saved.compare(at + page.size(), typed.size(), typed), 0)
            << saved.substr(at, page.size() + 40);
    }
    EXPECT_GT(pages, 0);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, JourneyNames,
                         ::testing::Values(Names{"it_IT", L"Frame", L"Internal Wall",
                                                 L"External Wall", L"Telaio", L"Parete interna"},
                                           Names{"en_US", L"Telaio", L"Parete interna",
                                                 L"Parete esterna", L"Frame", L"Internal Wall"}),
                         [](const ::testing::TestParamInfo<Names>& info) {
                             return std::string(info.param.language).substr(0, 2) == "it"
                                        ? "Italian"
                                        : "English";
                         });

} // namespace
