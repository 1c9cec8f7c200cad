// The wall's road in the Italian interface: the settings dialog, the drawing pages with the
// Material Library's source notes and the Boundary page's lists, the results with the
// simulation settings (the thermal lag's tool tip) and their Advanced window, a print
// template's report window, the help's books, File > Open of a damaged file, a save that
// fails and File > Open of a wall simulated in English, with its stored results. No window,
// list, table, field, dialog title, file filter or message reached shows a text of the English
// sources or catalogues that the catalogues translate. A batch script that loads that wall and
// closes the program leaves the user's settings Italian, in the session and in the file.

#include "EarlierWall.h"
#include "support/Journey.h"
#include "support/PoCatalogue.h"
#include "support/SourceTexts.h"

#include "app/MainFrame.h"
#include "app/TermivoApp.h"
#include "core/ParameterMap.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "project/Settings.h"
#include "reports/RichTextReportFrame.h"

#include <wx/anybutton.h>
#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/ctrlsub.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/translation.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using termivo_journey::JourneyTest;

class JourneyItalian : public JourneyTest
{
protected:
    /// The user's settings choose Italian before the first start.
    void beforeStart() override { chooseLanguage("it_IT"); }

    /// The interface texts of the English sources and the catalogues' source texts, less those
    /// that read the same in Italian ("OK", units, a translation equal to its source) or are
    /// also an Italian text ("No").
    static const std::set<wxString>& englishOnly()
    {
        static const std::set<wxString> texts = []
        {
            const fs::path root = fs::path(TERMIVO_TEST_DATA_DIR).parent_path();
            std::map<std::string, std::string> italian;
            for (const auto& entry : fs::directory_iterator(root / "po" / "it"))
                for (const auto& [id, str] : termivo_test::readCatalogue(entry.path()))
                    italian.emplace(id, str);
            std::set<std::string> italianTexts;
            for (const auto& [id, str] : italian)
                italianTexts.insert(str);
            std::vector<std::string> sources;
            for (const termivo_test::SourceText& t : termivo_test::programTexts(root))
                sources.push_back(t.text);
            for (const auto& [id, str] : italian)
                sources.push_back(id);
            std::set<wxString> english;
            for (const std::string& text : sources)
            {
                const auto found = italian.find(text);
                if (!termivo_test::languageNeutral(text) && !italianTexts.count(text) &&
                    !(found != italian.end() && found->second == text))
                    english.insert(wxString::FromUTF8(text));
            }
            return english;
        }();
        return texts;
    }

    /// The texts `window` and its shown children show: titles, menus, tools, labels, tool
    /// tips, tabs, list entries, field values, tables and tree rows.
    static void collect(wxWindow* window, std::vector<wxString>& texts)
    {
        if (!window || !window->IsShown())
            return;
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
            texts.push_back(top->GetTitle());
        if (auto* frame = dynamic_cast<wxFrame*>(window); frame && frame->GetMenuBar())
        {
            wxMenuBar* bar = frame->GetMenuBar();
            std::function<void(wxMenu*)> items = [&](wxMenu* menu)
            {
                for (wxMenuItem* item : menu->GetMenuItems())
                {
                    texts.push_back(item->GetItemLabelText());
                    if (item->GetSubMenu())
                        items(item->GetSubMenu());
                }
            };
            for (std::size_t m = 0; m < bar->GetMenuCount(); ++m)
            {
                texts.push_back(bar->GetMenuLabelText(m));
                items(bar->GetMenu(m));
            }
        }
        if (auto* bar = dynamic_cast<wxToolBar*>(window))
            for (std::size_t t = 0; t < bar->GetToolsCount(); ++t)
                texts.push_back(bar->GetToolByPos(static_cast<int>(t))->GetShortHelp());
        if (dynamic_cast<wxStaticText*>(window) || dynamic_cast<wxAnyButton*>(window) ||
            dynamic_cast<wxCheckBox*>(window) || dynamic_cast<wxRadioButton*>(window) ||
            dynamic_cast<wxStaticBox*>(window))
            texts.push_back(wxStripMenuCodes(window->GetLabel()));
        texts.push_back(window->GetToolTipText());
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(window))
            for (std::size_t p = 0; p < book->GetPageCount(); ++p)
                texts.push_back(book->GetPageText(p));
        if (auto* aui = dynamic_cast<wxAuiNotebook*>(window))
            for (std::size_t p = 0; p < aui->GetPageCount(); ++p)
                texts.push_back(aui->GetPageText(p));
        if (auto* list = dynamic_cast<wxItemContainerImmutable*>(window))
            for (unsigned int i = 0; i < list->GetCount(); ++i)
                texts.push_back(list->GetString(i));
        if (auto* field = dynamic_cast<wxTextCtrl*>(window))
            texts.push_back(field->GetValue());
        if (auto* rich = dynamic_cast<wxRichTextCtrl*>(window))
            texts.push_back(rich->GetValue());
        if (auto* html = dynamic_cast<wxHtmlWindow*>(window))
            texts.push_back(html->ToText());
        if (auto* grid = dynamic_cast<wxGrid*>(window))
        {
            for (int c = 0; c < grid->GetNumberCols(); ++c)
                texts.push_back(grid->GetColLabelValue(c));
            for (int r = 0; r < grid->GetNumberRows(); ++r)
            {
                texts.push_back(grid->GetRowLabelValue(r));
                for (int c = 0; c < grid->GetNumberCols(); ++c)
                    texts.push_back(grid->GetCellValue(r, c));
            }
        }
        if (auto* tree = dynamic_cast<wxTreeCtrl*>(window); tree && tree->GetRootItem().IsOk())
        {
            std::function<void(wxTreeItemId)> rows = [&](wxTreeItemId item)
            {
                texts.push_back(tree->GetItemText(item));
                wxTreeItemIdValue cookie;
                for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
                     c = tree->GetNextChild(item, cookie))
                    rows(c);
            };
            rows(tree->GetRootItem());
        }
        for (wxWindow* child : window->GetChildren())
            collect(child, texts);
    }

    /// Fails with the English texts among `texts`; a text counts with or without its colon
    /// and its unit ("Min T. [°C]"); in `messages` each sentence or "reason: detail" part
    /// counts on its own too.
    static void expectItalianTexts(const std::vector<wxString>& texts, bool messages = false)
    {
        std::set<wxString> english;
        auto check = [&](wxString part, const wxString& line)
        {
            part.Trim().Trim(false);
            for (const wxString& form :
                 {part, wxString(part).RemoveLast(part.EndsWith(":") ? 1 : 0), part + ".",
                  part.BeforeFirst('[').Trim(), part.BeforeLast('(').Trim()})
                if (!form.empty() && englishOnly().count(form))
                    english.insert(line);
        };
        for (const wxString& shown : texts)
            for (wxString line : wxSplit(shown, '\n', '\0'))
            {
                check(line, line);
                wxString rest = messages ? line : wxString();
                for (wxString part; !rest.empty();)
                {
                    const int stop = rest.Find(". "), colon = rest.Find(": ");
                    const int cut = stop == wxNOT_FOUND ? colon
                                    : colon == wxNOT_FOUND ? stop
                                                           : std::min(stop, colon);
                    part = cut == wxNOT_FOUND ? rest : rest.Left(cut);
                    rest = cut == wxNOT_FOUND ? wxString() : rest.Mid(cut + 2);
                    check(part, line);
                }
            }
        std::string list;
        for (const wxString& text : english)
            list += " \"" + std::string(text.utf8_str()) + "\"";
        EXPECT_TRUE(english.empty()) << "English texts:" << list;
    }

    /// Fails with the English texts `window` shows.
    /// Opens the Advanced window with its button on `page`, shows each of its tabs in turn
    /// and checks it; `last` then sees the dialog with its notebook.
    void checkAdvancedTabs(wxWindow* page, const std::function<void(wxDialog&, std::size_t)>& check,
                           const std::function<void(wxDialog&, wxNotebook*)>& last = nullptr)
    {
        dialogs().drive(L"Advanced",
                        [&](wxDialog& dialog)
                        {
                            auto* book = dynamic_cast<wxNotebook*>(
                                findKind(&dialog, wxCLASSINFO(wxNotebook)));
                            EXPECT_TRUE(book);
                            for (std::size_t p = 0; book && p < book->GetPageCount(); ++p)
                            {
                                tab(book, static_cast<int>(p));
                                check(dialog, p);
                            }
                            if (last && book)
                                last(dialog, book);
                            closeWindow(dialog);
                        });
        click(findLabelled(page, "Advanced"));
    }

    void expectItalian(wxWindow* window, const std::string& where)
    {
        SCOPED_TRACE(where);
        ASSERT_TRUE(window);
        settle(3);
        std::vector<wxString> texts;
        collect(window, texts);
        expectItalianTexts(texts);
    }

    /// Clicks every tab of `books` (all notebooks under `root` when empty) that a user can
    /// reach, reading `root` at each; how many tabs it clicked.
    int expectItalianOnEveryTab(wxWindow* root, const std::string& where,
                                std::vector<wxNotebook*> books = {})
    {
        int clicked = 0;
        if (books.empty())
            books = windowsOf<wxNotebook>(root);
        for (wxNotebook* book : books)
        {
            if (!book->IsShownOnScreen() || !wheelIntoView(book))
            {
                ADD_FAILURE() << where << ": a notebook out of reach";
                continue;
            }
            std::string titles;
            for (std::size_t p = 0; p < book->GetPageCount(); ++p)
                titles += " \"" + book->GetPageText(p).utf8_string() + '"';
            SCOPED_TRACE(where + ", the notebook of" + titles);
            for (std::size_t p = 0; p < book->GetPageCount(); ++p)
            {
                tab(book, static_cast<int>(p));
                ++clicked;
                expectItalian(root, where + ", tab \"" + book->GetPageText(p).utf8_string() + '"');
            }
        }
        return clicked;
    }

};

TEST_F(JourneyItalian, WallRoadReportAndHelpShowOnlyItalian)
{
    ASSERT_FALSE(englishOnly().empty());
    ASSERT_EQ(wxGetTranslation("Settings"), wxString("Impostazioni")) << "not Italian";
    expectItalian(&frame(), "main window");
    // Every tool of the main tool bar says what it does.
    wxToolBar* tools = frame().GetToolBar();
    ASSERT_TRUE(tools);
    for (std::size_t t = 0; t < tools->GetToolsCount(); ++t)
    {
        const wxToolBarToolBase* tool = tools->GetToolByPos(static_cast<int>(t));
        EXPECT_TRUE(tool->IsSeparator() || !tool->GetShortHelp().empty())
            << "no tool tip on tool " << tool->GetId();
    }

    // The settings dialog, every tab; the languages by their own names.
    dialogs().drive(L"Settings",
                    [&](wxDialog& dialog)
                    {
                        auto* book = findKind(&dialog, wxCLASSINFO(wxNotebook));
                        auto* choice = dynamic_cast<wxChoice*>(
                            fieldAfter(&dialog, wxGetTranslation("Language")));
                        EXPECT_TRUE(choice);
                        if (choice)
                        {
                            EXPECT_EQ(choice->GetStrings(),
                                      wxArrayString(2, std::vector<wxString>{"English", "Italiano"}
                                                           .data()));
                            EXPECT_EQ(choice->GetStringSelection(), "Italiano");
                        }
                        screenshotOf(&dialog, "journey_italian_settings");
                        if (auto* tabs = dynamic_cast<wxNotebook*>(book))
                            for (std::size_t p = 0; p < tabs->GetPageCount(); ++p)
                            {
                                tab(tabs, static_cast<int>(p));
                                expectItalian(&dialog, "settings tab " + std::to_string(p));
                            }
                        EXPECT_TRUE(escape(dialog));
                    });
    menu("View", "Settings");

    // The wall of the main road.
    setGridSize("0.1");
    showWorld(-0.1, -0.1, 0.4, 1.1);
    drawRectangle(0.0, 0.0, 0.3, 1.0, "Set heat flow direction hint from left to right");
    expectItalian(&frame(), "lines page");
    fillWith("0.5", 0.15, 0.5);
    expectItalian(&frame(), "areas page");
    // The longer Italian texts cut nothing: the Material Library's pages, the Boundary page,
    // the Simulation page and the Advanced window show every control whole.
    click(findLabelled(pageWindow(2), "Library"));
    wxWindow* library = nullptr;
    ASSERT_TRUE(waitUntil(
        [&]
        {
            for (wxWindow* w : wxTopLevelWindows)
                if (w->IsShown() && w->GetLabel() == wxGetTranslation("Material Library"))
                    library = w;
            return library != nullptr;
        }));
    if (auto* pages = dynamic_cast<wxAuiNotebook*>(findKind(library, wxCLASSINFO(wxAuiNotebook))))
        for (std::size_t p = 0; p < pages->GetPageCount(); ++p)
        {
            tab(pages, static_cast<int>(p));
            for (const std::string& fault : cutControls(library))
                ADD_FAILURE() << "library tab " << p << ": " << fault;
        }
    // Under the tables, where the selected row's numbers come from, in Italian: a row of the
    // data file and the factor the crystalline rock takes from another standard.
    const auto italianNote = [](const char* note)
    {
        const wxString english = wxString::FromUTF8(note);
        EXPECT_NE(wxGetTranslation(english), english) << note;
        return wxGetTranslation(english);
    };
    const auto expectNote = [&](const wxString& expected)
    {
        wxWindow* page = nullptr;
        if (auto* pages = dynamic_cast<wxAuiNotebook*>(findKind(library, wxCLASSINFO(wxAuiNotebook))))
            page = pages->GetPage(pages->GetSelection());
        wxString shown;
        EXPECT_TRUE(waitUntil(
            [&]
            {
                for (wxStaticText* text : windowsOf<wxStaticText>(page))
                    if (text->IsShownOnScreen() &&
                        (text->GetLabel().Contains("Fonte") || text->GetLabel().Contains("Source")))
                    {
                        shown = text->GetLabel();
                        shown.Replace("\n", " ");
                        if (shown == expected)
                            return true;
                    }
                return false;
            }))
            << "shown: " << shown.utf8_str().data() << "\nwanted: " << expected.utf8_str().data();
    };
    const auto listsOf = [&](const wxString& standard)
    {
        auto* pages = dynamic_cast<wxAuiNotebook*>(findKind(library, wxCLASSINFO(wxAuiNotebook)));
        tab(pages, standard);
        std::vector<wxListBox*> lists;
        for (wxListBox* list : windowsOf<wxListBox>(pages->GetPage(pages->GetSelection())))
            if (list->IsShownOnScreen())
                lists.push_back(list);
        return lists;
    };
    std::vector<wxListBox*> lists = listsOf("UNI 10351");
    ASSERT_EQ(lists.size(), 2u);
    pick(lists[0], "Water");
    pick(lists[1], wxString::FromUTF8("Ice (272 \xC2\xB0K)"));
    expectNote(wxString::Format(
        wxGetTranslation("Not from %s. Source: %s"), "UNI 10351",
        italianNote("EN ISO 10456:2007 Table 3: ice at 0 \xC2\xB0" "C; no vapour factor given")));
    lists = listsOf("UNI 1745");
    ASSERT_EQ(lists.size(), 1u);
    pick(lists[0], "Natural rock (crystalline rock)");
    expectNote(wxString::Format(
        wxGetTranslation("Source: %s"),
        "UNI 1745; " + italianNote("mu: EN ISO 10456:2007 Table 3: natural stone, crystalline rock")));
    screenshotOf(library, "journey_italian_library_source");
    expectItalian(library, "library, UNI 1745");
    closeWindow(*library);
    assignAir(0.0, 0.5, 0.3, 0.5);
    expectItalian(&frame(), "boundary page");
    for (const std::string& fault : cutControls(pageWindow(3)))
        ADD_FAILURE() << "boundary page: " << fault;
    // Its lists: the boundary's type, the air temperature's kinds, the month of the timing.
    // Their notebooks lie below the page's visible part, where the wheel does not bring them:
    // their lists are read as they stand, every tab's.
    wxNotebook* analyses = notebookWithTab(&frame(), "Flows");
    wxNotebook* algorithms = notebookWithTab(&frame(), "Timing");
    ASSERT_TRUE(analyses && algorithms);
    std::vector<wxString> entries;
    for (wxNotebook* book : {analyses, algorithms})
        for (wxChoice* list : windowsOf<wxChoice>(book))
            for (const wxString& entry : list->GetStrings())
                entries.push_back(entry);
    EXPECT_NE(std::find(entries.begin(), entries.end(), wxGetTranslation("Worst")), entries.end());
    expectItalianTexts(entries);
    dialogs().answer(L"There are unassigned boundaries; they will be automatically set.", wxID_OK);
    page(4);
    screenshot("journey_italian_results");
    expectItalian(&frame(), "results");
    wxWindow* results = pageWindow(4);
    for (const char* label : {"Flow error", "Triangles"})
        EXPECT_TRUE(findLabelled(results, wxGetTranslation(label))) << label;
    for (const std::string& fault : cutControls(results->GetParent()->GetParent())) // side panel
        ADD_FAILURE() << "side panel: " << fault;
    // The simulation settings, the transient ones' chart time units among them.
    wxNotebook* settings = notebookWithTab(results, "Dynamic");
    ASSERT_TRUE(settings);
    EXPECT_GE(expectItalianOnEveryTab(results, "simulation settings", {settings}), 3);
    // The thermal lag's tick box says in Italian what it computes.
    tab(settings, "Dynamic");
    wxWindow* lag = findLabelled(results, wxGetTranslation("Compute thermal lag"));
    ASSERT_TRUE(lag);
    EXPECT_TRUE(lag->GetToolTipText().StartsWith("Risposta periodica (EN ISO 13786)"))
        << lag->GetToolTipText().utf8_str().data();

    // The Advanced window: its tabs and tables.
    checkAdvancedTabs(
        results,
        [&](wxDialog& dialog, std::size_t p)
        { expectItalian(&dialog, "advanced tab " + std::to_string(p)); },
        [&](wxDialog& dialog, wxNotebook* book)
        {
            tab(book, "Boundary");
            screenshotOf(&dialog, "journey_italian_advanced");
            for (const std::string& fault : cutControls(&dialog))
                ADD_FAILURE() << "advanced: " << fault;
            EXPECT_NE(shownFlow(&dialog, wxGetTranslation("Internal Wall")), 0.0);
        });

    // A print template's report: its menus and tools.
    menu("File", "Print/Areas...");
    Termivo::RichTextReportFrame* report = frame().reportFrame;
    ASSERT_TRUE(report && waitUntil([&] { return report->IsShownOnScreen(); }));
    EXPECT_EQ(report->GetMenuBar()->GetMenuLabelText(0), "File");
    EXPECT_NE(report->GetMenuBar()->GetMenu(0)->FindItem(wxGetTranslation("Clear template")),
              wxNOT_FOUND);
    expectItalian(report, "report window");
    // Its footer names the program as this edition calls it.
    bool footer = false;
    for (wxRichTextCtrl* text : windowsOf<wxRichTextCtrl>(report))
        footer |= text->GetValue().Contains("creato con Sporvex");
    EXPECT_TRUE(footer);
    closeWindow(*report);
    ASSERT_TRUE(waitUntil([&] { return !report->IsShown(); }));

    // Help > Documentation...: the help window shows the Italian books, its tabs, buttons and
    // the page it opens in Italian.
    wxFrame* help = openHelp();
    ASSERT_TRUE(help) << "the help window did not appear";
    screenshotOf(help, "journey_italian_help");
    expectItalian(help, "help window");
    if (auto* tabs = dynamic_cast<wxNotebook*>(findKind(help, wxCLASSINFO(wxNotebook))))
        for (std::size_t p = 1; p < tabs->GetPageCount(); ++p)
        {
            tab(tabs, static_cast<int>(p));
            expectItalian(help, "help tab " + std::to_string(p));
        }
    const wxHtmlBookRecArray& books = frame().helpController->GetHelpData()->GetBookRecArray();
    ASSERT_EQ(books.size(), 2u);
    EXPECT_EQ(books[0].GetTitle(), "Guida di Sporvex");
    for (std::size_t b = 0; b < books.size(); ++b)
        EXPECT_TRUE(books[b].GetBasePath().Contains("/Doc/it_IT/")) << books[b].GetBasePath();
    auto* page = dynamic_cast<wxHtmlWindow*>(findKind(help, wxCLASSINFO(wxHtmlWindow)));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->GetOpenedPage().Contains("/Doc/it_IT/")) << page->GetOpenedPage();
    EXPECT_FALSE(page->ToText().empty());

    // File > Save as... into a folder nobody may write, then to a file that is then damaged,
    // and File > Open... of that file: the dialogs' titles and filters and the messages.
    const std::size_t shownBefore = dialogs().shown.size();
    const std::size_t filtersBefore = dialogs().fileFilters.size();
    dialogs().file("/proc/wall.svs");
    menu("File", "Save as...");
    const fs::path damaged = tempPath("damaged.svs");
    dialogs().file(damaged.string());
    menu("File", "Save as...");
    ASSERT_TRUE(fs::exists(damaged));
    fs::resize_file(damaged, fs::file_size(damaged) / 2);
    dialogs().answer(L"Save changes to the current project?", wxID_NO);
    dialogs().file(damaged.string());
    menu("File", "Open...");
    waitTasks();
    EXPECT_TRUE(dialogs().saw(wxGetTranslation("Cannot save file").ToStdWstring()));
    EXPECT_TRUE(dialogs().saw(wxGetTranslation("Damaged project file").ToStdWstring()) ||
                dialogs().saw(wxGetTranslation("Not a project file").ToStdWstring()));
    std::vector<wxString> messages;
    for (std::size_t i = shownBefore; i < dialogs().shown.size(); ++i)
    {
        wxString text = dialogs().shown[i];
        if (text.StartsWith("(file dialog) "))
            text = text.Mid(14, text.rfind(" in ") - 14);
        messages.push_back(text);
    }
    ASSERT_GE(messages.size(), 5u); // three file dialogs, two messages
    expectItalianTexts(messages, true);
    std::vector<wxString> filters;
    for (std::size_t i = filtersBefore; i < dialogs().fileFilters.size(); ++i)
    {
        const wxArrayString parts = wxSplit(dialogs().fileFilters[i], '|', '\0');
        for (std::size_t p = 0; p < parts.size(); p += 2)
            filters.push_back(parts[p]);
    }
    ASSERT_GE(filters.size(), 4u);
    expectItalianTexts(filters);
    // The system's reason of the failed save comes in Italian where the system has it so.
    if (wxTranslations::Get()->IsLoaded("libc"))
    {
        for (const int error : {EACCES, ENOENT, EROFS, EPERM})
            EXPECT_FALSE(dialogs().saw(wxString(std::generic_category().message(error))
                                           .ToStdWstring()))
                << std::generic_category().message(error);
    }

    // File > Open of a wall simulated and saved by an English interface: with the automatic
    // run off, the Results panel, the simulations' tabs and the Advanced window label its
    // stored results in Italian. Its boundaries and its material keep the names they were given.
    const fs::path english = tempPath("english.svs");
    fs::copy_file(earlier_wall::path(), english);
    dialogs().file(english.string());
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    menu("File", "Open...");
    waitTasks();
    const auto simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
    ASSERT_TRUE(simulator && simulator->getParameterMap().count("simulation_1"))
        << "no stored results";
    simulator->getParameterMap()["not_run_again"] = true; // a run would replace the whole map
    // Its results come from an earlier version's scripts: the page would run them again
    // unless the automatic run is off, which View > Settings turns off.
    setAutomaticRun(false);
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    this->page(4);
    screenshot("journey_italian_stored_results");
    EXPECT_EQ(progressRow(), wxGetTranslation(earlier_wall::kOutOfDateNote).ToStdWstring());
    const auto userTexts = [](std::vector<wxString> texts)
    {
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [](const wxString& t)
                                   {
                                       return t == "Internal Wall" || t == "External Wall" ||
                                              t == "Material";
                                   }),
                    texts.end());
        return texts;
    };
    std::vector<wxString> shown;
    collect(&frame(), shown);
    expectItalianTexts(userTexts(shown));
    wxWindow* stored = pageWindow(4);
    // The results' tabs name the simulations.
    EXPECT_TRUE(notebookWithTab(stored, wxGetTranslation("Heat flows") + " (1, 1, 1)"));
    checkAdvancedTabs(stored,
                      [&](wxDialog& dialog, std::size_t p)
                      {
                          settle(3);
                          std::vector<wxString> texts;
                          collect(&dialog, texts);
                          SCOPED_TRACE("stored advanced tab " + std::to_string(p));
                          expectItalianTexts(userTexts(texts));
                      });
    EXPECT_TRUE(simulator->getParameterMap().count("not_run_again")) << "ran again";

    // File > Run batch script... opens its chooser among the user's documents (a fresh account
    // has no such folder: its home), never in the program's folder; then beside the script run
    // last.
    const auto chooserFolder = [&]
    {
        for (auto text = dialogs().shown.rbegin(); text != dialogs().shown.rend(); ++text)
            if (text->rfind(L"(file dialog) ", 0) == 0)
                return text->substr(text->rfind(L" in ") + 4);
        return std::wstring();
    };
    const fs::path first = tempPath("first.py");
    const fs::path ran = tempPath("first.txt");
    std::ofstream(first) << "open('" << ran.string() << "', 'w').write('ran')\n";
    dialogs().file(first.string());
    menu("File", "Run batch script...");
    ASSERT_TRUE(waitUntil([&] { return fs::exists(ran); })) << "the first script did not run";
    EXPECT_EQ(chooserFolder(), wxString::FromUTF8(home()).ToStdWstring());

    // A script loads that wall, taking its settings without asking as scripts do, and closes
    // the program. The session's settings and those written at exit are still the user's:
    // Italian, with the user's grid.
    const fs::path script = tempPath("load_english.py");
    const fs::path loaded = tempPath("loaded.txt");
    std::ofstream(script) << "MainFrame.setVerbose(0)\n"
                             "ok = MainFrame.loadProject('"
                          << english.string() << "')\nopen('" << loaded.string()
                          << "', 'w').write(str(ok))\nMainFrame.close(0)\n";
    dialogs().file(script.string());
    menu("File", "Run batch script...");
    EXPECT_EQ(chooserFolder(), first.parent_path().wstring());
    ASSERT_TRUE(waitUntil([&] { return !running(); }, 60.0)) << "the script did not close it";
    std::string outcome;
    std::getline(std::ifstream(loaded), outcome);
    EXPECT_EQ(outcome, "True") << "the script did not load the wall";
    const auto expectUsers = [](const parameter_map_t& settings, const char* which)
    {
        SCOPED_TRACE(which);
        const parameter_map_t* localization = ky::findParameterMap("localization", settings);
        const parameter_map_t* grid = ky::findParameterMap("grid_and_axis", settings);
        ASSERT_TRUE(localization && grid);
        EXPECT_EQ(getParameterString("language", *localization), "it_IT");
        EXPECT_FLOAT_EQ(ky::floatParameter("grid_size", *grid), 0.1f);
    };
    expectUsers(app().getSettings()->parameters, "the session's");
    const std::string file = userDataFolder() + "/settings.bin";
    EXPECT_EQ(exitApp(), 0);
    Termivo::Settings written;
    ASSERT_TRUE(written.load(wxString::FromUTF8(file).ToStdWstring()));
    expectUsers(written.parameters, "the stored");
}

} // namespace
