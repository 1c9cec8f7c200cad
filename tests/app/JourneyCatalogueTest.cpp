// The built-in catalogue and the default libraries as a user meets them in the real program:
// the Material Library opened from the Areas page (beside it, whole, every page whole) computes
// a material on its "UNI 10351" and "UNI 1745" pages from the catalogue's numbers and says under
// the table where the selected row comes from, its "Custom" page shows the shipped default
// materials (a generic insulation board sent to the materials panel keeps its lambda and its
// note), and the boundary library of the Boundary page shows the shipped default boundaries.

#include "support/Journey.h"

#include "app/MainFrame.h"

#include <wx/aui/auibook.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

class JourneyCatalogue : public JourneyTest
{
protected:
    /// The shown top-level window titled `title`, or null.
    static wxWindow* windowTitled(const wxString& title)
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* top = dynamic_cast<wxTopLevelWindow*>(w))
                if (top->IsShown() && top->GetTitle() == title)
                    return top;
        return nullptr;
    }

    /// Clicks the tab `text` of the library's notebook and waits until its page is shown.
    void auiTab(wxAuiNotebook* book, const wxString& text)
    {
        ASSERT_TRUE(book);
        tab(book, text);
        EXPECT_TRUE(waitUntil([&] { return book->GetPageText(book->GetSelection()) == text; }, 30.0))
            << "the tab " << text.utf8_str().data() << " was not selected";
    }

    /// The shown list boxes under `root`, in window order.
    static std::vector<wxListBox*> listBoxes(wxWindow* root)
    {
        std::vector<wxListBox*> lists;
        std::function<void(wxWindow*)> collect = [&](wxWindow* w)
        {
            if (auto* list = dynamic_cast<wxListBox*>(w); list && list->IsShownOnScreen())
                lists.push_back(list);
            for (wxWindow* child : w->GetChildren())
                collect(child);
        };
        collect(root);
        return lists;
    }

    /// The labels of the children of the tree item labelled `parent` (shown expanded).
    static std::vector<wxString> childrenOf(wxTreeCtrl* tree, const wxString& parent)
    {
        std::vector<wxString> labels;
        std::function<bool(wxTreeItemId)> visit = [&](wxTreeItemId item)
        {
            if (tree->GetItemText(item) == parent)
            {
                EXPECT_TRUE(tree->IsExpanded(item)) << "the root is shown closed";
                wxTreeItemIdValue cookie;
                for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
                     c = tree->GetNextChild(item, cookie))
                    labels.push_back(tree->GetItemText(c));
                return true;
            }
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
                 c = tree->GetNextChild(item, cookie))
                if (visit(c))
                    return true;
            return false;
        };
        visit(tree->GetRootItem());
        return labels;
    }

    /// Selects the row `item` of a list box by real input that does not depend on how far the
    /// list has scrolled: a click in the middle of a row wholly in view (a row cut by the
    /// list's edge may select its neighbour), then the arrow keys one row at a time, each
    /// waited for.
    void selectListRow(wxListBox* list, const wxString& item)
    {
        ASSERT_TRUE(list);
        const int target = list->FindString(item);
        ASSERT_NE(target, wxNOT_FOUND) << "no row " << item.utf8_str().data();
        struct Span
        {
            int row, top, bottom;
        };
        std::vector<Span> spans;
        const wxSize size = list->GetClientSize();
        for (int y = 0; y < size.y; ++y)
        {
            const int row = list->HitTest(wxPoint(size.x / 2, y));
            if (!spans.empty() && spans.back().row == row)
                spans.back().bottom = y;
            else
                spans.push_back({row, y, y});
        }
        const Span* best = nullptr;
        for (std::size_t i = 1; i + 1 < spans.size(); ++i)
            if (spans[i].row != wxNOT_FOUND &&
                (!best || std::abs(spans[i].row - target) < std::abs(best->row - target)))
                best = &spans[i];
        ASSERT_TRUE(best) << "no row wholly in view";
        const int start = best->row;
        clickAt(list, wxPoint(size.x / 2, (best->top + best->bottom) / 2));
        ASSERT_TRUE(waitUntil([&] { return list->GetSelection() == start; }, 10.0))
            << "the click did not select row " << start;
        for (int row = start; row != target;)
        {
            row += target > row ? 1 : -1;
            key(target > start ? WXK_DOWN : WXK_UP);
            ASSERT_TRUE(waitUntil([&] { return list->GetSelection() == row; }, 10.0))
                << "the arrow key did not reach row " << row;
        }
        settle(5);
    }

    /// Selects the tree item `item` by real input: a click on the item `from` (in view), then
    /// the Down key one item at a time, each waited for.
    void selectTreeItem(wxTreeCtrl* tree, const wxString& from, const wxString& item)
    {
        ASSERT_TRUE(tree);
        const wxTreeItemId start = itemLabelled(tree, from);
        ASSERT_TRUE(start.IsOk()) << "no item " << from.utf8_str().data();
        wxRect rect;
        ASSERT_TRUE(tree->GetBoundingRect(start, rect, true)) << "the item is not in view";
        const auto selected = [&]
        {
            const wxTreeItemId id = tree->GetSelection();
            return id.IsOk() ? tree->GetItemText(id) : wxString();
        };
        clickAt(tree, wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
        ASSERT_TRUE(waitUntil([&] { return selected() == from; }, 10.0))
            << "the click did not select " << from.utf8_str().data();
        for (int steps = 0; selected() != item; ++steps)
        {
            ASSERT_LT(steps, 100) << "the Down key did not reach " << item.utf8_str().data();
            const wxString before = selected();
            key(WXK_DOWN);
            ASSERT_TRUE(waitUntil([&] { return selected() != before; }, 10.0))
                << "the Down key stayed on " << before.utf8_str().data();
        }
        settle(5);
    }

    /// The tree item labelled `label`, or an invalid id.
    static wxTreeItemId itemLabelled(wxTreeCtrl* tree, const wxString& label)
    {
        std::function<wxTreeItemId(wxTreeItemId)> visit = [&](wxTreeItemId item)
        {
            if (tree->GetItemText(item) == label)
                return item;
            wxTreeItemIdValue cookie;
            for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk();
                 c = tree->GetNextChild(item, cookie))
                if (wxTreeItemId found = visit(c); found.IsOk())
                    return found;
            return wxTreeItemId();
        };
        return visit(tree->GetRootItem());
    }

    /// The text under a page's table that names the selected row's source, or empty.
    static wxString catalogueSourceNote(wxWindow* page)
    {
        wxString found;
        std::function<void(wxWindow*)> visit = [&](wxWindow* w)
        {
            if (auto* text = dynamic_cast<wxStaticText*>(w); text && text->IsShownOnScreen())
            {
                wxString label = text->GetLabel();
                label.Replace("\n", " ");
                if (label.StartsWith("Source: ") || label.StartsWith("Not from "))
                    found = label;
            }
            for (wxWindow* child : w->GetChildren())
                visit(child);
        };
        visit(page);
        return found;
    }

    static wxString textOf(wxWindow* root, const wxString& label)
    {
        auto* text = dynamic_cast<wxTextCtrl*>(fieldAfter(root, label));
        EXPECT_TRUE(text) << "no field " << label.utf8_str().data();
        return text ? text->GetValue() : wxString();
    }
};

TEST_F(JourneyCatalogue, DatabasePagesComputeFromTheCatalogueAndDefaultLibrariesAreFilled)
{
    page(2);
    wxWindow* areasPage = pageWindow(2);
    click(findLabelled(areasPage, "Library"));
    wxWindow* library = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (library = windowTitled("Material Library")) != nullptr; }))
        << "the Material Library did not open";
    auto* book = dynamic_cast<wxAuiNotebook*>(findKind(library, wxCLASSINFO(wxAuiNotebook)));
    ASSERT_TRUE(book);
    // It opens beside the panel that opened it, centred on it from top to bottom, and whole on
    // the screen; each page shows every control whole at that size.
    const auto expectWhole = [&](const char* page)
    {
        for (const std::string& fault : cutControls(library))
            ADD_FAILURE() << page << ": " << fault;
    };
    {
        const wxRect box = library->GetScreenRect();
        const wxRect panel = library->GetParent()->GetScreenRect();
        const wxRect screen = wxDisplay(library).GetClientArea();
        EXPECT_NEAR(box.x, std::min(panel.GetRight() + 1, screen.GetRight() + 1 - box.width), 8);
        // Placed before the window manager's title bar is known: half of it may be off.
        const int centred = panel.y + panel.height / 2 - box.height / 2;
        const int lowest = screen.GetBottom() + 1 - box.height;
        EXPECT_NEAR(box.y, std::max(screen.y, std::min(centred, lowest)), 20);
    }
    expectWhole("Custom");

    // "Custom": the default root holds the design-table materials (EN ISO 10456).
    auto* tree = dynamic_cast<wxTreeCtrl*>(findKind(library, wxCLASSINFO(wxTreeCtrl)));
    ASSERT_TRUE(tree);
    const std::vector<wxString> materials = childrenOf(tree, "Default materials");
    ASSERT_EQ(materials.size(), 44u);
    EXPECT_EQ(materials.front(), wxString::FromUTF8("Concrete, medium density 2000 kg/m³"));
    EXPECT_NE(std::find(materials.begin(), materials.end(), "Steel"), materials.end());
    EXPECT_NE(std::find(materials.begin(), materials.end(), "Polyurethane, solid"),
              materials.end());

    // A generic insulation board of the default root, reached with the keys and sent to the
    // materials panel of the Areas page: its lambda and the note that names its sources.
    const wxString eps = wxString::FromUTF8("EPS board, 0.035 W/(m·K)");
    selectTreeItem(tree, "Default materials", eps);
    screenshotOf(library, "journey_catalogue_default_materials");
    click(findByToolTip(library, "Send item to scene"));
    double lambda = 0;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            return textOf(areasPage, "Conductivity:").ToCDouble(&lambda) &&
                   std::abs(lambda - 0.035) < 1e-9;
        }))
        << textOf(areasPage, "Conductivity:").utf8_str().data();
    const wxString notes = textOf(areasPage, "Notes");
    EXPECT_TRUE(notes.Contains("EN 13163")) << notes.utf8_str().data();
    EXPECT_TRUE(notes.Contains(wxString::FromUTF8(
        "typical value: replace with the product's declared λ")))
        << notes.utf8_str().data();

    // "UNI 10351": granite, a row of the data file (EN ISO 10456: 2.8 W/(m·K), μ 10000).
    auiTab(book, "UNI 10351");
    wxWindow* materialsPage = book->GetPage(book->GetSelection());
    std::vector<wxListBox*> lists = listBoxes(materialsPage);
    ASSERT_EQ(lists.size(), 2u);
    // Under the table: where the selected row comes from, and whether it is the standard's.
    selectListRow(lists[0], "Concrete");
    selectListRow(lists[1], "Generic");
    EXPECT_TRUE(
        waitUntil([&] { return catalogueSourceNote(materialsPage) == "Source: UNI 10351"; }))
        << catalogueSourceNote(materialsPage).utf8_str().data();
    selectListRow(lists[0], "Mineral fibers*");
    selectListRow(lists[1], "Glass fibers (rigid panels)");
    EXPECT_TRUE(waitUntil(
        [&]
        {
            return catalogueSourceNote(materialsPage)
                .StartsWith("Not from UNI 10351. Source: generic: Pfundstein et al.");
        }))
        << catalogueSourceNote(materialsPage).utf8_str().data();
    EXPECT_TRUE(catalogueSourceNote(materialsPage)
                    .EndsWith("typical value: replace with the product's declared value"))
        << catalogueSourceNote(materialsPage).utf8_str().data();
    EXPECT_EQ(textOf(library, "Base conducibility:"), "0.035");
    screenshotOf(library, "journey_catalogue_source_note");
    expectWhole("UNI 10351");

    // Each row below goes to the panel after a material whose mu of 1 was typed there. A row
    // without a factor does not pass the 1 on: the field is empty and says it is not given.
    // Steel and aluminium arrive vapour-tight, and the note names where that factor comes from.
    const wxString panelMu = "Vapour diffusion (\u03bc):";
    auto* muField = dynamic_cast<wxTextCtrl*>(fieldAfter(areasPage, panelMu));
    ASSERT_TRUE(muField);
    const auto typeMuOfOne = [&]
    {
        type(muField, "1");
        EXPECT_TRUE(waitUntil([&] { return muField->GetValue() == "1.000"; }))
            << muField->GetValue().utf8_str().data();
    };
    selectListRow(lists[0], "Metals");
    typeMuOfOne();
    selectListRow(lists[0], "Compact plastic materials"); // sends "ABS", without a factor
    EXPECT_EQ(textOf(library, "Vapour diffusion factor(\u03bc):"), "Unavailable");
    EXPECT_TRUE(waitUntil([&] { return muField->GetValue().empty(); }))
        << muField->GetValue().utf8_str().data();
    EXPECT_EQ(muField->GetHint(), "not given");
    for (const wxString metal : {"Steel", "Aluminum"})
    {
        typeMuOfOne();
        if (metal == "Steel") // the first sub-type, sent with its group
            selectListRow(lists[0], "Metals");
        else
            selectListRow(lists[1], metal);
        EXPECT_TRUE(waitUntil([&] { return muField->GetValue() == "100000.000"; }))
            << metal.utf8_str().data() << ": " << muField->GetValue().utf8_str().data();
        EXPECT_EQ(lists[1]->GetStringSelection(), metal);
        EXPECT_TRUE(catalogueSourceNote(materialsPage)
                        .StartsWith("Source: UNI 10351; mu: EN ISO 10456:2007 Table 3: "))
            << catalogueSourceNote(materialsPage).utf8_str().data();
    }
    selectListRow(lists[0], "Natural rocks");
    selectListRow(lists[1], "Granite");
    type(fieldAfter(materialsPage, "Density (\u03c1):"), "2600");
    EXPECT_TRUE(waitUntil([&] { return textOf(library, "Base conducibility:") == "2.800"; }))
        << textOf(library, "Base conducibility:").utf8_str().data();
    EXPECT_EQ(textOf(library, "Conducibility correction factor:"), "0.000");
    EXPECT_EQ(textOf(library, "Vapour diffusion factor(\u03bc):"), "10000.00");
    screenshotOf(library, "journey_catalogue_uni10351");

    // "UNI 1745": the sedimentary natural stone (2.3 W/(m·K); μ 200 wet, 250 dry). Its one
    // density leaves nothing to type: "Dry" computes it wet and dry again.
    auiTab(book, "UNI 1745");
    wxWindow* masonryPage = book->GetPage(book->GetSelection());
    lists = listBoxes(masonryPage);
    ASSERT_EQ(lists.size(), 1u);
    selectListRow(lists[0], "Natural rock (sedimentary rock)");
    wxWindow* dry = findLabelled(library, "Dry");
    ASSERT_TRUE(dry);
    click(dry);
    EXPECT_TRUE(
        waitUntil([&] { return textOf(library, "Vapour diffusion factor(\u03bc):") == "200.00"; }))
        << textOf(library, "Vapour diffusion factor(\u03bc):").utf8_str().data();
    click(dry);
    EXPECT_TRUE(
        waitUntil([&] { return textOf(library, "Vapour diffusion factor(\u03bc):") == "250.00"; }))
        << textOf(library, "Vapour diffusion factor(\u03bc):").utf8_str().data();
    EXPECT_EQ(textOf(library, "Base conducibility:"), "2.300");
    EXPECT_EQ(textOf(library, "Name:"), "Natural rock (sedimentary rock)");
    screenshotOf(library, "journey_catalogue_uni1745");
    expectWhole("UNI 1745");
    closeWindow(*library);
    EXPECT_TRUE(waitUntil([&] { return windowTitled("Material Library") == nullptr; }));

    // The boundary library: the default root holds the EN ISO 6946 / 13788 conditions.
    page(3);
    wxWindow* boundaryPage = pageWindow(3);
    click(findLabelled(boundaryPage, "Library"));
    wxWindow* boundaries = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (boundaries = windowTitled("Boundary library")) != nullptr; }))
        << "the boundary library did not open";
    auto* boundaryTree = dynamic_cast<wxTreeCtrl*>(findKind(boundaries, wxCLASSINFO(wxTreeCtrl)));
    ASSERT_TRUE(boundaryTree);
    const std::vector<wxString> conditions = childrenOf(boundaryTree, "Default boundaries");
    ASSERT_EQ(conditions.size(), 9u);
    EXPECT_EQ(conditions.front(), wxString::FromUTF8("Inside 20 °C 50 %, flow horizontal"));
    EXPECT_EQ(conditions.back(), wxString::FromUTF8("Outside 0 °C"));
    screenshotOf(boundaries, "journey_catalogue_default_boundaries");
}

} // namespace
