// The settings dialog as a user meets it: accepting it keeps what a newer program stored in the
// settings file and the dialog does not show, across the restart; right after it Ctrl+Q quits.
// A language chosen there reaches the help's books the next time the help is shown.

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "project/Settings.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/string.h>

#include <string>

namespace
{

using termivo_journey::JourneyTest;

class JourneySettings : public JourneyTest
{
protected:
    static parameter_map_t* group(parameter_map_t& settings, const char* key)
    {
        return boost::any_cast<parameter_map_t>(&settings[key]);
    }
};

TEST_F(JourneySettings, OkKeepsWhatTheDialogDoesNotShow)
{
    const std::wstring file = wxString::FromUTF8(userDataFolder() + "/settings.bin").ToStdWstring();
    EXPECT_EQ(exitApp(), 0);

    // A settings file written by a newer program: a key of a known group and a whole group
    // this program does not know.
    Termivo::Settings stored;
    ASSERT_TRUE(stored.load(file));
    parameter_map_t* gui = group(stored.parameters, "gui");
    ASSERT_TRUE(gui);
    (*gui)["from_a_newer_program"] = std::string("kept");
    stored.parameters["newer_group"] = parameter_map_t{{"key", 4}};
    ASSERT_TRUE(stored.save(file));

    startApp();
    dialogs().drive(L"Settings",
                    [&](wxDialog& dialog)
                    {
                        tab(findKind(&dialog, wxCLASSINFO(wxNotebook)), "Grid and axis");
                        wxWindow* field = fieldAfter(&dialog, "Grid size");
                        ASSERT_TRUE(field);
                        type(field, "0.01", false);
                        click(dialog.FindWindow(wxID_OK));
                    });
    menu("View", "Settings");
    EXPECT_TRUE(dialogs().saw(L"Grid size"));

    parameter_map_t& now = *frame().settings;
    const parameter_map_t* grid = ky::findParameterMap("grid_and_axis", now);
    ASSERT_TRUE(grid);
    float gridSize = 0.f;
    EXPECT_TRUE(ky::getFloatParameter("grid_size", *grid, gridSize));
    EXPECT_FLOAT_EQ(gridSize, 0.01f);
    ASSERT_TRUE(group(now, "gui"));
    EXPECT_EQ(getParameterString("from_a_newer_program", *group(now, "gui")), "kept");
    ASSERT_TRUE(group(now, "newer_group"));
    EXPECT_EQ(boost::any_cast<int>(group(now, "newer_group")->at("key")), 4);

    // Right after the dialog the keyboard reaches the main window: Ctrl+Q quits.
    key('Q', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return !running(); }, 10.0)) << "Ctrl+Q did nothing";

    // And in the file the program writes at exit.
    EXPECT_EQ(exitApp(), 0);
    Termivo::Settings saved;
    ASSERT_TRUE(saved.load(file));
    ASSERT_TRUE(group(saved.parameters, "gui"));
    EXPECT_EQ(getParameterString("from_a_newer_program", *group(saved.parameters, "gui")), "kept");
    ASSERT_TRUE(group(saved.parameters, "newer_group"));
}

// The help window stays open while the user picks Italian in the settings; shown again, it has
// the Italian books and opens an Italian page.
TEST_F(JourneySettings, ALanguageChosenReachesTheHelpShownAfterIt)
{
    ASSERT_TRUE(openHelp()) << "the help window did not appear";
    const auto books = [&]() -> const wxHtmlBookRecArray&
    { return frame().helpController->GetHelpData()->GetBookRecArray(); };
    ASSERT_FALSE(books().empty());
    EXPECT_EQ(books()[0].GetTitle(), "Sporvex user guide");

    dialogs().drive(L"Settings",
                    [&](wxDialog& dialog)
                    {
                        auto* language = dynamic_cast<wxChoice*>(fieldAfter(&dialog, "Language"));
                        ASSERT_TRUE(language);
                        choose(language, "Italiano");
                        click(dialog.FindWindow(wxID_OK));
                    });
    dialogs().answer(L"The new selected language will be fully applied", wxID_OK);
    menu("View", "Settings");
    EXPECT_TRUE(dialogs().saw(L"The new selected language will be fully applied at next program "
                              L"run."));

    wxFrame* help = openHelp();
    ASSERT_TRUE(help) << "the help window did not appear";
    ASSERT_EQ(books().size(), 2u);
    EXPECT_EQ(books()[0].GetTitle(), "Guida di Sporvex");
    EXPECT_EQ(books()[1].GetTitle(), "Riferimento di Sporvex");
    for (std::size_t b = 0; b < books().size(); ++b)
        EXPECT_TRUE(books()[b].GetBasePath().Contains("/Doc/it_IT/")) << books()[b].GetBasePath();
    auto* page = dynamic_cast<wxHtmlWindow*>(findKind(help, wxCLASSINFO(wxHtmlWindow)));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->GetOpenedPage().Contains("/Doc/it_IT/")) << page->GetOpenedPage();
    EXPECT_EQ(exitApp(), 0);
}

} // namespace
