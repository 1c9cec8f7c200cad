// The report window's editing commands, tables, page margins and printout, and the tag
// pickers.

#include "ReportFrameTestSupport.h"

#include "reports/RichTextReportTagsDlg.h"
#include "reports/RichTextReportTagsFrame.h"
#include "reports/StringTreeItemData.h"

#include <wx/dcmemory.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextprint.h>
#include <wx/translation.h>
#include <wx/treectrl.h>

namespace report_frame_test
{
namespace
{

using ReportFrameEditing = ReportFrameFixture;

// Walks the containers in the order collectContainers lists them and returns the first that is a
// table, or null when there is none, so callers assert before using it. The table still belongs to
// the buffer.
wxRichTextTable* firstTable(wxRichTextBuffer& buffer)
{
    Termivo::RichTextContainers containers;
    Termivo::RichTextReportFrame::collectContainers(&buffer, containers);
    for (wxRichTextParagraphLayoutBox* box : containers)
        if (auto* table = dynamic_cast<wxRichTextTable*>(box))
            return table;
    return nullptr;
}

// The whole test works on one table, so each step starts from what the last one left: rows go 3,
// 4, 4 (cancelled), 3 and columns go 3 to 2. The editor's focus object decides which cell, and so
// which row or column, a command acts on.
TEST_F(ReportFrameEditing, TableCommands)
{
    setTemplate("Before table ");
    {
        ReportDialogAnswer ok(wxID_OK);
        sendMenu(frame->insertTableId());
        ASSERT_EQ(ok.titles.size(), 1u);
        EXPECT_EQ(ok.titles[0], wxGetTranslation("Table parameters"));
    }
    wxRichTextTable* table = firstTable(editor()->GetBuffer());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetRowCount(), 3);
    EXPECT_EQ(table->GetColumnCount(), 3);
    // Cell texts count from 1 while GetCell counts from 0, so cell (2, 2) ends in "3, 3". The
    // texts later show which original cell has moved where.
    EXPECT_EQ(table->GetCell(0, 0)->GetText(), wxGetTranslation("This is cell") + "1, 1");
    EXPECT_TRUE(table->GetCell(2, 2)->GetText().EndsWith("3, 3"));
    EXPECT_EQ(editor()->GetInsertionPoint(), editor()->GetLastPosition());

    // Outside a table the four items are off.
    for (int id = 1063; id <= 1066; ++id)
        EXPECT_FALSE(updateEnabled(id)) << id;
    // With the focus in cell (1, 0), row 1 is the caret's row for the insertion below.
    editor()->SetFocusObject(table->GetCell(1, 0));
    for (int id = 1063; id <= 1066; ++id)
        EXPECT_TRUE(updateEnabled(id)) << id;

    // Defaults of "Rows and columns": one row after the caret's row, no column.
    {
        ReportDialogAnswer ok(wxID_OK);
        sendMenu(1064);
    }
    EXPECT_EQ(table->GetRowCount(), 4);
    EXPECT_EQ(table->GetColumnCount(), 3);
    // The new row went in at index 2, after row 1, and is empty. The former row 2, still labelled
    // "3, 1", moved down to index 3.
    EXPECT_TRUE(table->GetCell(2, 0)->GetText().empty());
    EXPECT_TRUE(table->GetCell(3, 0)->GetText().EndsWith("3, 1"));

    // Cancelled: nothing changes.
    editor()->SetFocusObject(table->GetCell(0, 0));
    {
        ReportDialogAnswer cancel(wxID_CANCEL);
        sendMenu(1063);
    }
    EXPECT_EQ(table->GetRowCount(), 4);

    editor()->SetFocusObject(table->GetCell(3, 0));
    sendMenu(1065);
    EXPECT_EQ(table->GetRowCount(), 3);
    // The focused cell went away with its row, so the focus must return to the main buffer;
    // otherwise the editor would keep pointing at a deleted object.
    EXPECT_EQ(editor()->GetFocusObject(), &editor()->GetBuffer());
    EXPECT_EQ(editor()->GetInsertionPoint(), editor()->GetLastPosition());

    editor()->SetFocusObject(table->GetCell(0, 1));
    sendMenu(1066);
    EXPECT_EQ(table->GetColumnCount(), 2);
    // Removing column 1 moves column 2 into its place. Texts are not renumbered, so "1, 3" now
    // stands at index 1.
    EXPECT_TRUE(table->GetCell(0, 1)->GetText().EndsWith("1, 3"));
}

TEST_F(ReportFrameEditing, IndentAndSpacingRules)
{
    setTemplate("paragraph");
    // Reads the attributes at position 1 anew on every call, so each expectation sees the state
    // after the latest command and not an old copy.
    auto paragraphAttr = [this]
    {
        wxRichTextAttr attr;
        attr.SetFlags(wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_PARA_SPACING_AFTER |
                      wxTEXT_ATTR_LINE_SPACING);
        editor()->GetStyle(1, attr);
        return attr;
    };
    wxRichTextAttr start;
    // Indents are in tenths of a millimetre. 50 is half of the 100 that command 1076 adds below,
    // so a full step back would give -50 and the result has to stop at 0.
    start.SetLeftIndent(50, 0);
    start.SetParagraphSpacingAfter(30);
    editor()->SetStyle(wxRichTextRange(0, 1), start);
    editor()->SetInsertionPoint(1);

    sendMenu(1077); // "Less indent": 50 -> 0, never below
    EXPECT_EQ(paragraphAttr().GetLeftIndent(), 0);
    sendMenu(1077);
    EXPECT_EQ(paragraphAttr().GetLeftIndent(), 0);
    sendMenu(1076); // once per command, also when the event goes round the focused control
    EXPECT_EQ(paragraphAttr().GetLeftIndent(), 100);

    // Spacing moves in steps of 20. Unlike the indent, a value smaller than a step is left alone
    // and not cut to 0: 30 becomes 10, a second command keeps 10, and 1081 brings back 30.
    sendMenu(1082); // 30 -> 10, then below 20 nothing
    EXPECT_EQ(paragraphAttr().GetParagraphSpacingAfter(), 10);
    sendMenu(1082);
    EXPECT_EQ(paragraphAttr().GetParagraphSpacingAfter(), 10);
    sendMenu(1081);
    EXPECT_EQ(paragraphAttr().GetParagraphSpacingAfter(), 30);

    sendMenu(1078);
    EXPECT_EQ(paragraphAttr().GetLineSpacing(), 5);
    sendMenu(1080);
    EXPECT_EQ(paragraphAttr().GetLineSpacing(), 20);

    // Formatting and list items need a selection.
    editor()->SelectNone();
    for (int id : {1073, 1074, 1075, 1088, 1093})
        EXPECT_FALSE(updateEnabled(id)) << id;
    editor()->SetSelection(0, 4);
    for (int id : {1073, 1088})
        EXPECT_TRUE(updateEnabled(id)) << id;
    // The list style goes to the selected paragraph; position 1, read below, lies inside the
    // selection.
    sendMenu(1088);
    wxRichTextAttr list;
    editor()->GetStyle(1, list);
    EXPECT_EQ(list.GetListStyleName(), "Numbered List 1");
}

TEST_F(ReportFrameEditing, InsertionsWriteAtTheCaret)
{
    setTemplate("");
    typedText = "https://example.org";
    sendMenu(1085);
    EXPECT_EQ(editor()->GetValue(), "https://example.org");
    wxRichTextAttr attr;
    // Position 2 is inside the text just written, so this reads the link's own style: the address
    // must be in the URL attribute as well as in the visible text.
    editor()->GetStyle(2, attr);
    EXPECT_EQ(attr.GetURL(), "https://example.org");
    EXPECT_TRUE(attr.GetFontUnderlined());

    sendMenu(frame->insertTextBoxId());
    Termivo::RichTextContainers containers;
    Termivo::RichTextReportFrame::collectContainers(&editor()->GetBuffer(), containers);
    // The main buffer is not counted among the containers, so the new text box alone gives 1.
    ASSERT_EQ(containers.size(), 1u);
    EXPECT_EQ(containers[0]->GetText(), wxGetTranslation("Enter text here"));
    // The focus stays on the main buffer, so what is inserted next goes into the body and not into
    // the box.
    EXPECT_EQ(editor()->GetFocusObject(), &editor()->GetBuffer());

    // A picture that does not load is reported, nothing is written.
    chosenFile = dataFolder() + "/Reports/Sporvex/en_US/report1.xml";
    // A picture takes up one position in the buffer, so an unchanged last position shows that not
    // even an empty one was inserted.
    const long before = editor()->GetLastPosition();
    sendMenu(frame->insertImageId());
    EXPECT_EQ(editor()->GetLastPosition(), before);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ReportFrameEditing, MarginsLiveInTheProject)
{
    frame->loadPageMargins();
    // Fetched once and read after every load below, so loading has to change this object in place.
    wxPageSetupDialogData* data = frame->getPrinting()->GetPageSetupData();
    EXPECT_EQ(data->GetMarginTopLeft(), wxPoint(10, 10));
    EXPECT_EQ(data->GetMarginBottomRight(), wxPoint(10, 10));

    projectParams["software_version"] = std::string("x");
    // The fraction is dropped, not rounded: 22.7 gives 22. The left margin has no entry yet and
    // stays at its default of 10.
    projectParams["page_margin_top"] = 22.7; // another numeric type is read as int
    frame->loadPageMargins();
    EXPECT_EQ(data->GetMarginTopLeft(), wxPoint(10, 22));

    data->SetMarginTopLeft(wxPoint(15, 20));
    data->SetMarginBottomRight(wxPoint(25, 30));
    frame->storePageMargins();
    // Points hold (left, top) and (right, bottom), so left is 15 and bottom is 30. The cast throws
    // unless the value was stored as exactly an int.
    EXPECT_EQ(boost::any_cast<int>(projectParams.at("page_margin_left")), 15);
    EXPECT_EQ(boost::any_cast<int>(projectParams.at("page_margin_bottom")), 30);
    // Storing adds the margins to the project's parameters and leaves the other entries in place.
    EXPECT_EQ(boost::any_cast<std::string>(projectParams.at("software_version")), "x");

    // Another project's margins come with it when the window shows again.
    parameter_map_t saved = projectParams;
    projectParams.clear();
    // No explicit load here: showing the window has to fetch the margins. An empty map must give
    // 10 again, not keep the 15 and 20 of the project before.
    frame->Show(true);
    frame->Show(false);
    EXPECT_EQ(data->GetMarginTopLeft(), wxPoint(10, 10));
    projectParams = saved;
    frame->Show(true);
    frame->Show(false);
    EXPECT_EQ(data->GetMarginTopLeft(), wxPoint(15, 20));
    EXPECT_EQ(data->GetMarginBottomRight(), wxPoint(25, 30));
}

TEST_F(ReportFrameEditing, PrintoutPaginatesWithFooter)
{
    setTemplate("");
    for (int i = 0; i < 150; ++i)
        editor()->WriteText(wxString::Format("Line %d of the report <project_name>\n", i));
    frame->generate();

    wxRichTextPrintout printout("Untitled");
    printout.SetRichTextBuffer(&report()->GetBuffer());
    printout.SetHeaderFooterData(frame->getPrinting()->GetHeaderFooterData());
    // Margins are in tenths of a millimetre: 100 is 10 mm, about 28 pixels at 72 pixels per inch.
    printout.SetMargins(100, 100, 100, 100);
    // A4 at 72 pixels per inch: 210 / 25.4 * 72 is about 595 and 297 / 25.4 * 72 about 842. The
    // page size and paper rectangle below must agree with this bitmap.
    wxBitmap page(595, 842);
    wxMemoryDC dc(page);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    printout.SetDC(&dc);
    printout.SetPPIScreen(72, 72);
    printout.SetPPIPrinter(72, 72);
    printout.SetPageSizePixels(595, 842);
    printout.SetPageSizeMM(210, 297);
    printout.SetPaperRectPixels(wxRect(0, 0, 595, 842));
    // Lays the text out into pages using the DC, resolutions, sizes and margins set above, so it
    // must come after them and before the page count is asked for.
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(minPage, 1);
    EXPECT_GE(maxPage, 3);
    EXPECT_TRUE(printout.HasPage(3));
    EXPECT_TRUE(printout.OnPrintPage(3));

    // "@PAGENUM@" is the printout's page number: page 3 reads "Page 3".
    const wxRichTextHeaderFooterData& footer = printout.GetHeaderFooterData();
    for (wxRichTextOddEvenPage side : {wxRICHTEXT_PAGE_ODD, wxRICHTEXT_PAGE_EVEN})
    {
        EXPECT_EQ(footer.GetFooterText(side, wxRICHTEXT_PAGE_RIGHT),
                  wxGetTranslation("Page @PAGENUM@"));
        EXPECT_TRUE(footer.GetFooterText(side, wxRICHTEXT_PAGE_LEFT).empty());
        EXPECT_TRUE(footer.GetHeaderText(side, wxRICHTEXT_PAGE_RIGHT).empty());
    }
    dc.SelectObject(wxNullBitmap);
}

// ---- tag pickers -------------------------------------------------------------------------

class PickerTag : public Termivo::ReportTag
{
public:
    // The base receives the parent's path and appendKey adds the key: "results" and "elements_1"
    // give the path "results|elements_1".
    PickerTag(const std::wstring& parent, const std::wstring& key, bool drawable_)
        : ReportTag(parent, boost::shared_ptr<ky::UnitsManager>(), parameter_map_t()),
          drawable(drawable_)
    {
        appendKey(key);
    }
    void insertIntoReport(wxRichTextCtrl& ctrl, const Termivo::ReportTagArguments&) override {}
    // The path is part of the name, so every item in the tree has its own text to search for.
    void getName(std::wstring& name) const override { name = L"name of " + path; }
    bool isDrawableInLabel() const override { return drawable; }
    bool drawable;
};

// Linking children does not set their paths: the caller must pass each child the path of its
// parent, as pickerTree does.
Termivo::ReportTagPtr pickerTag(const std::wstring& parent, const std::wstring& key, bool drawable,
                                std::vector<Termivo::ReportTagPtr> children = {})
{
    auto tag = boost::make_shared<PickerTag>(parent, key, drawable);
    tag->children = std::move(children);
    return tag;
}

/// Texts of all items below `item`, depth first.
void pickerItems(wxTreeCtrl* tree, const wxTreeItemId& item, std::vector<wxString>& out)
{
    // Each level of the recursion needs its own cookie, since it holds the place in one parent's
    // list of children.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
    {
        out.push_back(tree->GetItemText(child));
        pickerItems(tree, child, out);
    }
}

// Searches below `item`, a parent before its children, and returns the first exact match. Without
// one the returned item is invalid, so check IsOk where the text may be absent.
wxTreeItemId pickerFind(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& text)
{
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie))
    {
        if (tree->GetItemText(child) == text)
            return child;
        const wxTreeItemId found = pickerFind(tree, child, text);
        if (found.IsOk())
            return found;
    }
    return wxTreeItemId();
}

// Eight tags, of which two are drawable: "results|elements_1" and "date". "results" is not
// drawable itself but has a drawable child, the case the label picker has to handle.
std::vector<Termivo::ReportTagPtr> pickerTree()
{
    return {pickerTag(L"", L"pictures", false,
                      {pickerTag(L"pictures", L"p1", false), pickerTag(L"pictures", L"p2", false)}),
            pickerTag(L"", L"results", false,
                      {pickerTag(L"results", L"elements_1", true),
                       pickerTag(L"results", L"table", false)}),
            pickerTag(L"", L"date", true), pickerTag(L"", L"view", false)};
}

TEST(ReportTagPickers, DialogPicksAnyTagAndTheFrameWritesIt)
{
    const std::vector<Termivo::ReportTagPtr> tags = pickerTree();
    Termivo::RichTextReportTagsDlg dialog(nullptr, tags, boost::shared_ptr<void>(), false);
    wxTreeCtrl* tree = dialog.tagTree;
    EXPECT_EQ(dialog.GetName(), "dialog");
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "tags");
    EXPECT_EQ(tree->GetSelection(), tree->GetRootItem());
    EXPECT_TRUE(dialog.selectedTagPath.empty());
    std::vector<wxString> items;
    pickerItems(tree, tree->GetRootItem(), items);
    // Four top-level tags and two children under each of two groups: 4 + 2 + 2 = 8, so this picker
    // leaves none out.
    EXPECT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0], "name of pictures (pictures)");

    tree->SelectItem(pickerFind(tree, tree->GetRootItem(), "name of pictures (pictures)"));
    EXPECT_EQ(dialog.selectedTagPath, L"pictures");
    // The root stands for no tag, so selecting it keeps the path picked before.
    tree->SelectItem(tree->GetRootItem());
    EXPECT_EQ(dialog.selectedTagPath, L"pictures");
}

// While a base constructor runs, a virtual call reaches the base's own version. The override is
// therefore called again from this class's constructor.
class ReportFramePickerTest : public ReportFrameFixture
{
protected:
    // The fixture's constructor built the plain tree; this one adds a result group.
    ReportFramePickerTest() { rebuildTags(); }

    // Values and descriptors are built side by side: each "bind" names the key of its value, and
    // the nested "parameter_map" describes the group's members. The picker then shows "Elements
    // (results|elements_1)", made of "name" and the tag path.
    void rebuildTags() override
    {
        parameter_map_t results;
        parameter_map_t group;
        group["elements_1"] = 2.5;
        results["results"] = group;
        parameter_map_t element;
        element["bind"] = std::string("elements_1");
        element["type"] = std::string("double");
        element["__tag__"] = std::wstring(L"elements_1");
        element["name"] = std::wstring(L"Elements");
        parameter_map_t groupDescriptor;
        groupDescriptor["bind"] = std::string("results");
        groupDescriptor["type"] = std::string("parameter_map");
        groupDescriptor["__tag__"] = std::wstring(L"results");
        groupDescriptor["name"] = std::wstring(L"Results");
        groupDescriptor["parameter_map"] = ParameterVector{element};
        ParameterVector descriptors{groupDescriptor};
        factory->buildTags(results, descriptors, &canvas, L"Wall");
    }
};

TEST_F(ReportFramePickerTest, TagCommandWritesThePickedPath)
{
    setTemplate("Value: ");
    {
        ReportDialogAnswer pick(
            wxID_OK,
            [](wxDialog* dialog)
            {
                auto* picker = dynamic_cast<Termivo::RichTextReportTagsDlg*>(dialog);
                // A failed ASSERT inside the lambda leaves just the lambda; the test goes on, and
                // the check of the editor's text below fails as well.
                ASSERT_NE(picker, nullptr);
                wxTreeCtrl* tree = picker->tagTree;
                wxTreeItemId item =
                    pickerFind(tree, tree->GetRootItem(), "Elements (results|elements_1)");
                std::vector<wxString> all;
                pickerItems(tree, tree->GetRootItem(), all);
                ASSERT_TRUE(item.IsOk()) << wxJoin(wxArrayString(all.size(), all.data()), ';');
                tree->SelectItem(item);
            });
        sendMenu(1086);
    }
    EXPECT_EQ(editor()->GetValue(), "Value: <results|elements_1>");
    {
        ReportDialogAnswer cancel(wxID_CANCEL);
        sendMenu(1086);
    }
    EXPECT_EQ(editor()->GetValue(), "Value: <results|elements_1>");
}

TEST_F(ReportFramePickerTest, KeptTagsOutliveARebuild)
{
    auto* picker = new Termivo::RichTextReportTagsFrame(frame, factory->tags, factory, true);
    EXPECT_EQ(picker->GetName(), "frame");
    wxTreeCtrl* tree = picker->tagTree;
    const wxTreeItemId item =
        pickerFind(tree, tree->GetRootItem(), "Elements (results|elements_1)");
    ASSERT_TRUE(item.IsOk());
    parameter_map_t noResults;
    ParameterVector noDescriptors;
    // Rebuilds the factory's tags from empty input while the picker still shows the old ones. The
    // item must keep its tag alive by itself, or reading the name below would use a destroyed
    // object.
    factory->buildTags(noResults, noDescriptors, nullptr, L"Other");
    auto* data = dynamic_cast<Termivo::StringTreeItemData*>(tree->GetItemData(item));
    ASSERT_NE(data, nullptr);
    std::wstring name;
    data->tag->getName(name);
    EXPECT_EQ(name, L"Elements");
    tree->SelectItem(item);
    EXPECT_EQ(picker->selectedTagPath, L"results|elements_1");

    // Closing hides it; it stays for the owner to destroy.
    picker->Show();
    picker->Close();
    EXPECT_FALSE(picker->IsShown());
    picker->Destroy();
}

TEST(ReportTagPickers, LabelFlavourShowsDrawableTagsOnly)
{
    wxFrame owner(nullptr, wxID_ANY, "owner");
    auto* picker =
        new Termivo::RichTextReportTagsFrame(&owner, pickerTree(), boost::shared_ptr<void>(), true);
    wxTreeCtrl* tree = picker->tagTree;
    std::vector<wxString> items;
    pickerItems(tree, tree->GetRootItem(), items);
    // From eight tags to three: "pictures" goes with both its children, "table" and "view" go too,
    // and "results" stays as the parent of "elements_1".
    const std::vector<wxString> expected{"name of results (results)",
                                         "name of results|elements_1 (results|elements_1)",
                                         "name of date (date)"};
    EXPECT_EQ(items, expected);
    tree->SelectItem(pickerFind(tree, tree->GetRootItem(), expected[2]));
    EXPECT_EQ(picker->selectedTagPath, L"date");
    // A group shown just for its children cannot be picked, so the path stays at "date".
    tree->SelectItem(pickerFind(tree, tree->GetRootItem(), expected[0]));
    EXPECT_EQ(picker->selectedTagPath, L"date");
    picker->Destroy();
    // Destroy only schedules a top-level window for deletion. Idle processing frees it here, while
    // its parent `owner`, a local, still exists.
    wxTheApp->ProcessIdle();
}

} // namespace
} // namespace report_frame_test

namespace report_frame_test
{
namespace
{

TEST_F(ReportFrameEditing, CommandsReachTheFocusedEditorOnce)
{
    frame->Show(true);
    frame->pagesNotebook()->SetSelection(0);
    editor()->SetFocus();
    // Focus arrives through events from the display server, so they need a chance to be handled
    // before FindFocus is asked.
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
    if (wxWindow::FindFocus() != editor())
        GTEST_SKIP() << "the X server gave the editor no keyboard focus";

    int offered = 0;
    int fromEditor = 0;
    // Skip lets the event travel on to the parents after it is counted. If the frame then handed
    // it to the editor again, the count would be 2.
    auto countOffered = [&offered](wxCommandEvent& event)
    {
        ++offered;
        event.Skip();
    };
    auto countOwn = [&fromEditor](wxCommandEvent& event)
    {
        ++fromEditor;
        event.Skip();
    };
    editor()->Bind(wxEVT_MENU, countOffered, 4242);
    editor()->Bind(wxEVT_MENU, countOwn, 4243);
    sendMenu(4242);
    EXPECT_EQ(offered, 1);
    // The opposite route: the event starts in the editor and rises to the frame, which must not
    // send it back down.
    wxCommandEvent own(wxEVT_MENU, 4243);
    own.SetEventObject(editor());
    editor()->ProcessWindowEvent(own);
    EXPECT_EQ(fromEditor, 1);

    setTemplate("abc");
    sendMenu(wxID_SELECTALL);
    EXPECT_TRUE(editor()->GetStringSelection().StartsWith("abc"));
    EXPECT_EQ(editor()->GetSelectionRange().GetStart(), 0);
    // The handlers hold references to local counters, so they must go before the test returns.
    // Unbind recognises a functor by its address, which is why the lambdas have names.
    editor()->Unbind(wxEVT_MENU, countOffered, 4242);
    editor()->Unbind(wxEVT_MENU, countOwn, 4243);
    frame->Show(false);
}

} // namespace
} // namespace report_frame_test
