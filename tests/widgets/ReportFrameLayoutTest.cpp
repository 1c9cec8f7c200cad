// Layout of the report window: minimum size, menus and tools, the two notebooks, the two
// rich-text controls and the routing of all its connections, also in Italian.

#include "widgets/IconLoader.h"
#include "widgets/RichTextReportFrameBase.h"

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace widgets_test;

namespace report_frame_layout
{

struct ReportDestroyer
{
    void operator()(wxFrame* frame) const
    {
        if (!wxPendingDelete.Member(frame))
            frame->Destroy();
        wxTheApp->ProcessIdle();
    }
};

#define REPORT_RECORD(Name, Event)                                                                 \
    void Name(Event& event) override                                                               \
    {                                                                                              \
        calls.push_back(#Name);                                                                    \
        ids.push_back(event.GetId());                                                              \
        event.Skip();                                                                              \
    }

class ReportProbe : public Termivo::RichTextReportFrameBase
{
public:
    using RichTextReportFrameBase::m_addToListButton;
    using RichTextReportFrameBase::m_loadFromListButton;
    using RichTextReportFrameBase::m_menubar;
    using RichTextReportFrameBase::m_menuFormat;
    using RichTextReportFrameBase::m_menuInsert;
    using RichTextReportFrameBase::m_notebook;
    using RichTextReportFrameBase::m_removeFromListButton;
    using RichTextReportFrameBase::m_reportPanel;
    using RichTextReportFrameBase::m_reportText;
    using RichTextReportFrameBase::m_stylesPanel;
    using RichTextReportFrameBase::m_templateNotebook;
    using RichTextReportFrameBase::m_templatePanel;
    using RichTextReportFrameBase::m_templatesList;
    using RichTextReportFrameBase::m_templatesPanel;
    using RichTextReportFrameBase::m_templateText;
    using RichTextReportFrameBase::m_toolBar;
    using RichTextReportFrameBase::RichTextReportFrameBase;
    std::vector<std::string> calls;
    std::vector<int> ids;
    long caretAtLeftDown = -2;

    void clear()
    {
        calls.clear();
        ids.clear();
    }

protected:
    REPORT_RECORD(OnMenuClose, wxCommandEvent)
    REPORT_RECORD(OnClose, wxCloseEvent)
    REPORT_RECORD(OnClearTemplate, wxCommandEvent)
    REPORT_RECORD(OnOpenTemplate, wxCommandEvent)
    REPORT_RECORD(OnSaveTemplate, wxCommandEvent)
    REPORT_RECORD(OnSaveTemplateAs, wxCommandEvent)
    REPORT_RECORD(OnSaveReportAs, wxCommandEvent)
    REPORT_RECORD(OnPageSetup, wxCommandEvent)
    REPORT_RECORD(OnPrint, wxCommandEvent)
    REPORT_RECORD(OnPreview, wxCommandEvent)
    REPORT_RECORD(OnAddRowsColumnsBefore, wxCommandEvent)
    REPORT_RECORD(OnUpdateAddRowsColumnsBefore, wxUpdateUIEvent)
    REPORT_RECORD(OnAddRowsColumnsAfter, wxCommandEvent)
    REPORT_RECORD(OnUpdateAddRowsColumnsAfter, wxUpdateUIEvent)
    REPORT_RECORD(OnDeleteRow, wxCommandEvent)
    REPORT_RECORD(OnUpdateDeleteRow, wxUpdateUIEvent)
    REPORT_RECORD(OnDeleteColumn, wxCommandEvent)
    REPORT_RECORD(OnUpdateDeleteColumn, wxUpdateUIEvent)
    REPORT_RECORD(OnBold, wxCommandEvent)
    REPORT_RECORD(OnUpdateBold, wxUpdateUIEvent)
    REPORT_RECORD(OnItalic, wxCommandEvent)
    REPORT_RECORD(OnUpdateItalic, wxUpdateUIEvent)
    REPORT_RECORD(OnUnderline, wxCommandEvent)
    REPORT_RECORD(OnUpdateUnderline, wxUpdateUIEvent)
    REPORT_RECORD(OnAlignLeft, wxCommandEvent)
    REPORT_RECORD(OnUpdateAlignLeft, wxUpdateUIEvent)
    REPORT_RECORD(OnAlignCentre, wxCommandEvent)
    REPORT_RECORD(OnUpdateAlignCentre, wxUpdateUIEvent)
    REPORT_RECORD(OnAlignRight, wxCommandEvent)
    REPORT_RECORD(OnUpdateAlignRight, wxUpdateUIEvent)
    REPORT_RECORD(OnFont, wxCommandEvent)
    REPORT_RECORD(OnUpdateFormatting, wxUpdateUIEvent)
    REPORT_RECORD(OnParagraph, wxCommandEvent)
    REPORT_RECORD(OnFormat, wxCommandEvent)
    REPORT_RECORD(OnIndentMore, wxCommandEvent)
    REPORT_RECORD(OnIndentLess, wxCommandEvent)
    REPORT_RECORD(OnLineSpacingHalf, wxCommandEvent)
    REPORT_RECORD(OnLineSpacingSingle, wxCommandEvent)
    REPORT_RECORD(OnLineSpacingDouble, wxCommandEvent)
    REPORT_RECORD(OnParagraphSpacingMore, wxCommandEvent)
    REPORT_RECORD(OnParagraphSpacingLess, wxCommandEvent)
    REPORT_RECORD(OnManageStyles, wxCommandEvent)
    REPORT_RECORD(OnInsertSymbol, wxCommandEvent)
    REPORT_RECORD(OnInsertURL, wxCommandEvent)
    REPORT_RECORD(OnInsertTag, wxCommandEvent)
    REPORT_RECORD(OnInsertImage, wxCommandEvent)
    REPORT_RECORD(OnInsertTextBox, wxCommandEvent)
    REPORT_RECORD(OnInsertTable, wxCommandEvent)
    REPORT_RECORD(OnBulletsAndNumbering, wxCommandEvent)
    REPORT_RECORD(OnNumberList, wxCommandEvent)
    REPORT_RECORD(OnItemList, wxCommandEvent)
    REPORT_RECORD(OnRenumberList, wxCommandEvent)
    REPORT_RECORD(OnPromoteList, wxCommandEvent)
    REPORT_RECORD(OnDemoteList, wxCommandEvent)
    REPORT_RECORD(OnClearList, wxCommandEvent)
    REPORT_RECORD(OnNotebookPageChanged, wxBookCtrlEvent)
    REPORT_RECORD(OnNotebookPageChanging, wxBookCtrlEvent)
    REPORT_RECORD(OnTemplatesListDClick, wxMouseEvent)
    REPORT_RECORD(OnTemplatesListSelect, wxCommandEvent)
    REPORT_RECORD(OnAddToList, wxCommandEvent)
    REPORT_RECORD(OnUpdateAddToList, wxUpdateUIEvent)
    REPORT_RECORD(OnRemoveFromList, wxCommandEvent)
    REPORT_RECORD(OnUpdateRemoveFromList, wxUpdateUIEvent)
    REPORT_RECORD(OnLoadFromList, wxCommandEvent)
    REPORT_RECORD(OnUpdateLoadFromList, wxUpdateUIEvent)
    void OnTemplateLeftDown(wxMouseEvent& event) override
    {
        calls.push_back("OnTemplateLeftDown");
        ids.push_back(event.GetId());
        caretAtLeftDown = m_templateText->GetInsertionPoint();
        event.Skip();
    }
};

#undef REPORT_RECORD

using ReportPtr = std::unique_ptr<ReportProbe, ReportDestroyer>;

ReportPtr makeReport()
{
    ScopedWorkingDirectory cwd(dataFolder());
    wxArrayString failures;
    auto previous = ZavokInteractiveWidgets::setIconLogSink([&failures](const wxString& line)
                                                            { failures.Add(line); });
    ReportPtr frame(new ReportProbe(nullptr, wxID_ANY, "Print report"));
    ZavokInteractiveWidgets::setIconLogSink(previous);
    // Every picture of this window loads.
    for (const wxString& line : failures)
        ADD_FAILURE() << line.utf8_str().data();
    return frame;
}

/// Item id -> label of every item of the menu bar (separators left out).
std::vector<wxMenuItem*> reportItems(wxMenuBar* bar)
{
    std::vector<wxMenuItem*> items;
    for (size_t m = 0; m < bar->GetMenuCount(); ++m)
        for (wxMenuItem* item : bar->GetMenu(m)->GetMenuItems())
            if (!item->IsSeparator())
                items.push_back(item);
    return items;
}

void sendMenu(wxFrame* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->HandleWindowEvent(event);
}

void sendUpdate(wxWindow* window, int id)
{
    wxUpdateUIEvent event(id);
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}

class ReportFrameLayout : public testing::Test
{
protected:
    GtkWarningCounter gtkWarnings;
};

TEST_F(ReportFrameLayout, SizeMenusToolsAndPages)
{
    auto frame = makeReport();
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetMinSize(), wxSize(1000, 600));
    frame->SetSize(500, 300);
    EXPECT_GE(frame->GetSize().x, 1000);
    EXPECT_GE(frame->GetSize().y, 600);

    wxMenuBar* bar = frame->m_menubar;
    ASSERT_EQ(frame->GetMenuBar(), bar);
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    const char* titles[] = {"File", "Edit", "Format", "Insert", "Lists"};
    for (size_t m = 0; m < 5; ++m)
        EXPECT_EQ(bar->GetMenuLabelText(m), titles[m]);
    const std::vector<wxMenuItem*> items = reportItems(bar);
    EXPECT_EQ(items.size(), 9u + 10u + 17u + 6u + 7u);
    for (wxMenuItem* item : items)
    {
        EXPECT_EQ(item->IsEnabled(), item->GetId() != 1083) << item->GetItemLabel();
        if (item->GetId() < wxID_LOWEST) // the toolkit gives stock items their stock help
        {
            EXPECT_TRUE(item->GetHelp().empty()) << item->GetId();
        }
        const bool check = item->GetId() >= 1067 && item->GetId() <= 1072;
        EXPECT_EQ(item->IsCheckable(), check) << item->GetId();
    }
    wxMenuItem* undo = bar->FindItem(wxID_UNDO);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->GetItemLabel(), "Undo\tCtrl+Z");
    EXPECT_EQ(bar->FindItem(1083)->GetItemLabelText(), "Manage Styles");
    EXPECT_EQ(bar->FindItem(5000)->GetItemLabelText(), "Open template...");

    wxToolBar* tools = frame->m_toolBar;
    EXPECT_EQ(tools->GetName(), "toolbar");
    EXPECT_FALSE(tools->HasFlag(wxTB_TEXT));
    const int toolIds[] = {1094, 5000, 5003, 1061, 1095, 1067, 1068, 1069, 1096,
                           1070, 1071, 1072, 1097, 1073, 1098, 1076, 1077};
    ASSERT_EQ(tools->GetToolsCount(), 17u);
    for (int pos = 0; pos < 17; ++pos)
    {
        const wxToolBarToolBase* tool = tools->GetToolByPos(pos);
        EXPECT_EQ(tool->GetId(), toolIds[pos]);
        EXPECT_EQ(tool->GetLabel(), "tool");
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
        EXPECT_TRUE(tool->IsEnabled());
        const bool separator = tool->GetId() >= 1094 && tool->GetId() <= 1098;
        EXPECT_EQ(tool->GetShortHelp().empty(), separator);
        EXPECT_EQ(tool->CanBeToggled(), tool->GetId() >= 1067 && tool->GetId() <= 1072);
    }
    EXPECT_EQ(tools->GetToolShortHelp(1067), "Toggle bold style");
    EXPECT_EQ(tools->GetToolShortHelp(1073), "Font properties");

    EXPECT_EQ(frame->m_notebook->GetId(), 1043);
    EXPECT_EQ(frame->m_templateNotebook->GetId(), 1099);
    ASSERT_EQ(frame->m_notebook->GetPageCount(), 2u);
    EXPECT_EQ(frame->m_notebook->GetSelection(), 0);
    EXPECT_EQ(frame->m_notebook->GetPageText(0), "Template");
    EXPECT_EQ(frame->m_notebook->GetPageText(1), "Report");
    EXPECT_EQ(frame->m_notebook->GetPage(1), frame->m_reportPanel);
    ASSERT_EQ(frame->m_templateNotebook->GetPageCount(), 2u);
    EXPECT_EQ(frame->m_templateNotebook->GetSelection(), 0);
    EXPECT_EQ(frame->m_templateNotebook->GetPageText(0), "Templates");
    EXPECT_EQ(frame->m_templateNotebook->GetPageText(1), "Styles");
    ASSERT_NE(frame->m_stylesPanel->GetSizer(), nullptr);
    EXPECT_EQ(frame->m_stylesPanel->GetSizer()->GetItemCount(), 0u);
    EXPECT_EQ(frame->m_addToListButton->GetId(), 1100);
    EXPECT_EQ(frame->m_removeFromListButton->GetLabel(), "Remove from list");
    EXPECT_EQ(frame->m_loadFromListButton->GetToolTipText(), "Load template from list");

    // Editable template without border, read-only report view with a sunken one.
    EXPECT_TRUE(frame->m_templateText->IsEditable());
    EXPECT_TRUE(frame->m_templateText->HasFlag(wxBORDER_NONE));
    frame->m_templateText->WriteText("Section {name}");
    EXPECT_EQ(frame->m_templateText->GetValue(), "Section {name}");
    EXPECT_FALSE(frame->m_reportText->IsEditable());
    EXPECT_TRUE(frame->m_reportText->HasFlag(wxBORDER_SUNKEN));
}

TEST_F(ReportFrameLayout, EveryConnectionReachesItsHandler)
{
    auto frame = makeReport();
    wxMenuItem* image = frame->m_menuInsert->FindItemByPosition(3);
    wxMenuItem* textBox = frame->m_menuInsert->FindItemByPosition(4);
    wxMenuItem* table = frame->m_menuInsert->FindItemByPosition(5);
    EXPECT_EQ(image->GetItemLabel(), "Image...");
    EXPECT_EQ(table->GetItemLabel(), "Table...");
    for (wxMenuItem* item : {image, textBox, table})
        EXPECT_NE(item->GetId(), wxID_ANY);

    struct Route
    {
        int id;
        bool update; // an update-UI event rather than a menu selection
        const char* handler;
    };
    const std::vector<Route> routes = {
        {1057, false, "OnClearTemplate"},
        {wxID_OPEN, false, "OnOpenTemplate"},
        {wxID_SAVE, false, "OnSaveTemplate"},
        {wxID_SAVEAS, false, "OnSaveTemplateAs"},
        {1058, false, "OnSaveReportAs"},
        {1059, false, "OnPageSetup"},
        {1060, false, "OnPrint"},
        {1061, false, "OnPreview"},
        {1062, false, "OnMenuClose"},
        {1063, false, "OnAddRowsColumnsBefore"},
        {1063, true, "OnUpdateAddRowsColumnsBefore"},
        {1064, false, "OnAddRowsColumnsAfter"},
        {1064, true, "OnUpdateAddRowsColumnsAfter"},
        {1065, false, "OnDeleteRow"},
        {1065, true, "OnUpdateDeleteRow"},
        {1066, false, "OnDeleteColumn"},
        {1066, true, "OnUpdateDeleteColumn"},
        {1067, false, "OnBold"},
        {1067, true, "OnUpdateBold"},
        {1068, false, "OnItalic"},
        {1068, true, "OnUpdateItalic"},
        {1069, false, "OnUnderline"},
        {1069, true, "OnUpdateUnderline"},
        {1070, false, "OnAlignLeft"},
        {1070, true, "OnUpdateAlignLeft"},
        {1071, false, "OnAlignCentre"},
        {1071, true, "OnUpdateAlignCentre"},
        {1072, false, "OnAlignRight"},
        {1072, true, "OnUpdateAlignRight"},
        {1073, false, "OnFont"},
        {1073, true, "OnUpdateFormatting"},
        {1074, false, "OnParagraph"},
        {1074, true, "OnUpdateFormatting"},
        {1075, false, "OnFormat"},
        {1075, true, "OnUpdateFormatting"},
        {1076, false, "OnIndentMore"},
        {1077, false, "OnIndentLess"},
        {1078, false, "OnLineSpacingHalf"},
        {1079, false, "OnLineSpacingSingle"},
        {1080, false, "OnLineSpacingDouble"},
        {1081, false, "OnParagraphSpacingMore"},
        {1082, false, "OnParagraphSpacingLess"},
        {1083, false, "OnManageStyles"},
        {1084, false, "OnInsertSymbol"},
        {1085, false, "OnInsertURL"},
        {1086, false, "OnInsertTag"},
        {image->GetId(), false, "OnInsertImage"},
        {textBox->GetId(), false, "OnInsertTextBox"},
        {table->GetId(), false, "OnInsertTable"},
        {1087, false, "OnBulletsAndNumbering"},
        {1088, false, "OnNumberList"},
        {1088, true, "OnUpdateFormatting"},
        {1089, false, "OnItemList"},
        {1089, true, "OnUpdateFormatting"},
        {1090, false, "OnRenumberList"},
        {1090, true, "OnUpdateFormatting"},
        {1091, false, "OnPromoteList"},
        {1091, true, "OnUpdateFormatting"},
        {1092, false, "OnDemoteList"},
        {1092, true, "OnUpdateFormatting"},
        {1093, false, "OnClearList"},
        {1093, true, "OnUpdateFormatting"},
    };
    for (const Route& route : routes)
    {
        frame->clear();
        if (route.update)
            sendUpdate(frame.get(), route.id);
        else
            sendMenu(frame.get(), route.id);
        ASSERT_EQ(frame->calls.size(), 1u) << route.id << " " << route.handler;
        EXPECT_EQ(frame->calls[0], route.handler) << route.id;
        EXPECT_EQ(frame->ids[0], route.id) << route.handler;
    }

    // Tools arrive as the menu commands of their ids; separators and stock edit items reach
    // nothing, nor do update-UI passes for ids without an update handler.
    frame->clear();
    for (int id : {1094, 1095, 1096, 1097, 1098})
    {
        wxCommandEvent click(wxEVT_TOOL, id);
        click.SetEventObject(frame->m_toolBar);
        frame->m_toolBar->HandleWindowEvent(click);
    }
    for (int id : {wxID_UNDO, wxID_REDO, wxID_CUT, wxID_COPY, wxID_PASTE, wxID_SELECTALL})
        sendMenu(frame.get(), id);
    for (int id : {1057, 1076, 1083, 1086, image->GetId(), 1087})
        sendUpdate(frame.get(), id);
    EXPECT_TRUE(frame->calls.empty()) << frame->calls.front();
    {
        wxCommandEvent click(wxEVT_TOOL, 1067);
        click.SetEventObject(frame->m_toolBar);
        frame->m_toolBar->HandleWindowEvent(click);
    }
    EXPECT_EQ(frame->calls, std::vector<std::string>{"OnBold"});

    // Controls.
    frame->clear();
    {
        wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, 1043, 1, 0);
        changed.SetEventObject(frame->m_notebook);
        frame->m_notebook->HandleWindowEvent(changed);
        wxBookCtrlEvent changing(wxEVT_NOTEBOOK_PAGE_CHANGING, 1043, 1, 0);
        changing.SetEventObject(frame->m_notebook);
        frame->m_notebook->HandleWindowEvent(changing);
        // The side notebook has no connection of its own; its page change only rises to the
        // main notebook's handler, with its own id.
        wxBookCtrlEvent side(wxEVT_NOTEBOOK_PAGE_CHANGED, 1099, 1, 0);
        side.SetEventObject(frame->m_templateNotebook);
        frame->m_templateNotebook->HandleWindowEvent(side);
    }
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    dclick.SetEventObject(frame->m_templatesList);
    frame->m_templatesList->HandleWindowEvent(dclick);
    sendCommand(frame->m_templatesList, wxEVT_LISTBOX);
    for (wxButton* button :
         {frame->m_addToListButton, frame->m_removeFromListButton, frame->m_loadFromListButton})
    {
        sendCommand(button, wxEVT_BUTTON);
        sendUpdate(button, button->GetId());
    }
    const std::vector<std::string> controls = {
        "OnNotebookPageChanged", "OnNotebookPageChanging", "OnNotebookPageChanged",
        "OnTemplatesListDClick", "OnTemplatesListSelect",  "OnAddToList",
        "OnUpdateAddToList",     "OnRemoveFromList",       "OnUpdateRemoveFromList",
        "OnLoadFromList",        "OnUpdateLoadFromList"};
    EXPECT_EQ(frame->calls, controls);
    ASSERT_EQ(frame->ids.size(), controls.size());
    EXPECT_EQ(frame->ids[0], 1043);
    EXPECT_EQ(frame->ids[2], 1099);

    frame->clear();
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
    close.SetEventObject(frame.get());
    close.SetCanVeto(true);
    frame->HandleWindowEvent(close);
    EXPECT_EQ(frame->calls, std::vector<std::string>{"OnClose"});
}

TEST_F(ReportFrameLayout, LeftPressInTheTemplateStillMovesTheCaret)
{
    auto frame = makeReport();
    frame->Show();
    frame->m_templateText->SetValue("Heat flow through the wall");
    frame->m_templateText->LayoutContent();
    frame->m_templateText->SetInsertionPoint(0);
    runPendingEvents();

    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetEventObject(frame->m_templateText);
    press.SetPosition(wxPoint(frame->m_templateText->GetClientSize().x - 5, 8));
    press.SetLeftDown(true);
    frame->m_templateText->HandleWindowEvent(press);
    wxMouseEvent release(wxEVT_LEFT_UP);
    release.SetEventObject(frame->m_templateText);
    release.SetPosition(press.GetPosition());
    frame->m_templateText->HandleWindowEvent(release);

    EXPECT_EQ(frame->calls, std::vector<std::string>{"OnTemplateLeftDown"});
    EXPECT_EQ(frame->caretAtLeftDown, 0);
    EXPECT_GT(frame->m_templateText->GetInsertionPoint(), 0);
}

TEST_F(ReportFrameLayout, Screenshot)
{
    auto frame = makeReport();
    frame->m_templateText->WriteText("Report of {project}\nSection {name}: U = {U} W/m2K");
    frame->m_templatesList->Append("Wall report");
    frame->m_templatesList->Append("Window report");
    frame->SetSize(1000, 600);
    wxImage picture;
    EXPECT_TRUE(saveScreenshot(frame.get(), "RichTextReportFrameBase.png", &picture));
    EXPECT_TRUE(termivo_test::showsSomething(picture));
    for (wxWindow* control : std::vector<wxWindow*>{frame->m_toolBar, frame->m_notebook,
                                                    frame->m_templateText, frame->m_templatesList,
                                                    frame->m_addToListButton,
                                                    frame->m_loadFromListButton})
        EXPECT_TRUE(termivo_test::liesInside(frame.get(), control));
}

TEST_F(ReportFrameLayout, ItalianMenuTitles)
{
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    auto* translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_ITALIAN);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TERMIVO_TEST_LOCALE_DIR);
    EXPECT_TRUE(translations->AddCatalog("termivo"));
    {
        auto frame = makeReport();
        const char* titles[] = {"File", "Modifica", "Formato", "Inserisci", "Elenchi"};
        for (size_t m = 0; m < 5; ++m)
            EXPECT_EQ(frame->m_menubar->GetMenuLabelText(m), titles[m]);
        EXPECT_EQ(frame->m_menubar->FindItem(wxID_UNDO)->GetItemLabel(), "Annulla\tCtrl+Z");
    }
    wxTranslations::Set(nullptr);
}

} // namespace report_frame_layout
