// The multi-map and parameter-vector editors: item rows and keys, Add and Remove with their
// deferred write-back, list and page following each other, and records written back whole.

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include "widgets/MultiMapDescriptorGUI.h"
#include "widgets/NumericDescriptorGUI.h"
#include "widgets/ParameterMapDescriptorGUI.h"
#include "widgets/ZavokParamsPanel.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace ZavokInteractiveWidgets;
using widgets_test::makeDescriptor;
using widgets_test::runPendingEvents;
using widgets_test::typeAndCommit;

namespace
{

// Makes one stored item: the float field "t" and the same name entry that SetUp gives the item
// descriptor. The name is wrapped in std::string because a bare literal would put a character
// pointer into the boost::any, and a later cast to std::string would fail.
parameter_map_t layer(float thickness)
{
    return parameter_map_t{{"t", thickness}, {"__descriptor_name__", std::string("layer")}};
}

class MultiMapFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Three levels are nested here: the multi-map holds a one-element vector with the item
        // descriptor, and that item holds the single float "t". The default of 0.1 matters to the
        // Add test, where a new item must come back with it.
        ParamDescriptor item = makeDescriptor("layer", "parameter_map", L"Layer", boost::any());
        item["__descriptor_name__"] = std::string("layer");
        item["parameter_map"] = ParameterVector{makeDescriptor("t", "float", L"Thickness", 0.1f)};
        multi = makeDescriptor("layer", "multi_map", L"Layers", boost::any());
        multi["parameter_map"] = ParameterVector{item};
        multi["parameter_map_style"] = std::string("tabbed");
    }

    // Must run before a test uses editor, rows() or written(), since both pointers are null until
    // then. The panel is a child of the host window, and wx deletes children with their parent, so
    // there is no delete.
    void show(const parameter_map_t& items)
    {
        panel = new ZavokParamsPanel(host.get());
        // Set before the form is filled, so a notice raised by filling it would be counted too and
        // would upset the tests that expect zero.
        panel->setChangeCallback([this] { ++changes; });
        panel->setParameters({multi}, {{"layer", items}});
        editor = dynamic_cast<MultiMapDescriptorGUI*>(panel->getEditors().at("layer").get());
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->getList(), nullptr);
    }

    // Gives the row texts in display order, so comparing the result checks the order as well as
    // the content.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> texts;
        for (long i = 0; i < editor->getList()->GetItemCount(); ++i)
            texts.push_back(editor->getList()->GetItemText(i).utf8_string());
        return texts;
    }

    // Reads from the outer panel and not from the editor, so it shows what has been written back.
    // After Add or Remove, run the pending events first.
    parameter_map_t written() const
    {
        return boost::any_cast<parameter_map_t>(panel->getValues().at("layer"));
    }

    // Unwraps twice: the item out of the outer map, then "t" out of the item. A missing key or
    // another stored type throws, which fails the test.
    float thickness(const parameter_map_t& items, const std::string& key) const
    {
        return boost::any_cast<float>(boost::any_cast<parameter_map_t>(items.at(key)).at("t"));
    }

    widgets_test::HostFrame host;
    ParamDescriptor multi;
    ZavokParamsPanel* panel = nullptr;
    MultiMapDescriptorGUI* editor = nullptr;
    int changes = 0;
};

TEST_F(MultiMapFixture, ItemsInKeyOrderWithoutTheNameEntry)
{
    // The items are given as 2 then 1 and must appear as 1, 2. The third entry is the map's own
    // name, which must become neither a row nor a page.
    show({{"__descriptor_name__", std::string("layers")},
          {"layer 2", layer(0.2f)},
          {"layer 1", layer(0.1f)}});
    EXPECT_EQ(rows(), (std::vector<std::string>{"layer 1", "layer 2"}));
    // The nested panel gets one descriptor per item, and its "bind" is the item's key. That is how
    // a page leads back to its map entry.
    const ParameterVector& blocks = editor->getNestedPanel()->getDescriptors();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(getParameterString("bind", blocks[0]), "layer 1");
    EXPECT_EQ(getParameterString("bind", blocks[1]), "layer 2");
}

TEST_F(MultiMapFixture, AddTakesTheFirstFreeKeyAndReportsAfterTheClick)
{
    // Keys 1 and 3 leave a gap, so the new key is "layer 2" and not "layer 4". The row goes to the
    // end of the list, at index 2, instead of to its sorted place, and becomes the selected one.
    show({{"layer 1", layer(0.5f)}, {"layer 3", layer(0.7f)}});
    widgets_test::sendCommand(editor->getAddButton(), wxEVT_BUTTON);
    EXPECT_EQ(rows(), (std::vector<std::string>{"layer 1", "layer 3", "layer 2"}));
    EXPECT_EQ(editor->getList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2);
    // The list has already changed, but the report waits in the event queue. It arrives only when
    // the pending events run, and then exactly once.
    EXPECT_EQ(changes, 0);
    runPendingEvents();
    EXPECT_EQ(changes, 1);
    const parameter_map_t items = written();
    // Exact float comparison is fine because the numbers are only stored and handed back. The two
    // old items keep their values, while the new one takes the field default of 0.1.
    EXPECT_EQ(thickness(items, "layer 1"), 0.5f);
    EXPECT_EQ(thickness(items, "layer 3"), 0.7f);
    EXPECT_EQ(thickness(items, "layer 2"), 0.1f);
}

TEST_F(MultiMapFixture, AddToAnEmptyMapMakesTheFirstItem)
{
    // With no key to go by, the name still comes out as "layer 1", so the numbering starts at 1.
    show(parameter_map_t());
    widgets_test::sendCommand(editor->getAddButton(), wxEVT_BUTTON);
    runPendingEvents();
    EXPECT_EQ(rows(), std::vector<std::string>{"layer 1"});
    EXPECT_EQ(written().count("layer 1"), 1u);
}

TEST_F(MultiMapFixture, RemoveKeepsTheOtherItems)
{
    show({{"layer 1", layer(0.1f)}, {"layer 2", layer(0.2f)}, {"layer 3", layer(0.3f)}});
    // Nothing selected: nothing removed.
    widgets_test::sendCommand(editor->getRemoveButton(), wxEVT_BUTTON);
    // Running the queue before checking for zero is essential: a deferred notice would otherwise
    // still be waiting and the check would pass regardless.
    runPendingEvents();
    EXPECT_EQ(changes, 0);
    editor->getList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    widgets_test::sendCommand(editor->getRemoveButton(), wxEVT_BUTTON);
    runPendingEvents();
    EXPECT_EQ(changes, 1);
    // Keys are not renumbered after a removal: "layer 2" moves up to row 0 but keeps its key and
    // its 0.2.
    EXPECT_EQ(rows(), (std::vector<std::string>{"layer 2", "layer 3"}));
    const parameter_map_t items = written();
    EXPECT_EQ(items.count("layer 1"), 0u);
    EXPECT_EQ(thickness(items, "layer 2"), 0.2f);
    EXPECT_EQ(thickness(items, "layer 3"), 0.3f);
}

TEST_F(MultiMapFixture, ListRowAndPageFollowEachOther)
{
    show({{"layer 1", layer(0.1f)}, {"layer 2", layer(0.2f)}, {"layer 3", layer(0.3f)}});
    // The "tabbed" style from SetUp is what gives the nested panel a notebook, with one page for
    // each item.
    wxNotebook* notebook = editor->getNestedPanel()->getCreator().getNotebook();
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(notebook->GetPageCount(), 3u);
    // Both directions are checked with different indexes: row 2 must bring up page 2, then page 1
    // must select row 1. SetSelection is used because it sends the page events, which
    // ChangeSelection does not.
    editor->getList()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ(notebook->GetSelection(), 2);
    notebook->SetSelection(1);
    EXPECT_EQ(editor->getList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
}

TEST_F(MultiMapFixture, NoticeAfterTheFormWentIsDropped)
{
    show({{"layer 1", layer(0.1f)}});
    widgets_test::sendCommand(editor->getAddButton(), wxEVT_BUTTON);
    // The order is the point of this test: Add has queued its notice, and the form is replaced
    // before the queue runs. The notice must then come to nothing. The old editor pointer is not
    // used after this call.
    panel->setParameters({multi}, parameter_map_t());
    runPendingEvents();
    EXPECT_EQ(changes, 0);
}

TEST(ParameterVectorEditor, RecordsShowNamesAndKeepThemOnWriteBack)
{
    widgets_test::HostFrame host;
    ParamDescriptor d = makeDescriptor("flows", "parameter_vector", L"Flows", boost::any());
    // Here "parameter_map" is a single descriptor and not a vector: it is the pattern for each
    // entry. The entries are bound by their index as text, "0" and "1", and labelled with the
    // pattern's label plus the record's name.
    d["parameter_map"] = makeDescriptor("", "float", L"Flow", 0.0f);
    auto* panel = new ZavokParamsPanel(host.get());
    int changes = 0;
    panel->setChangeCallback([&] { ++changes; });
    auto record = [](const wchar_t* name, float v) {
        return boost::any(parameter_map_t{{"name", std::wstring(name)}, {"value", v}});
    };
    const std::vector<boost::any> records{record(L"A", 1.5f), record(L"B", 2.0f)};
    panel->setParameters({d}, {{"flows", records}});
    auto* editor =
        dynamic_cast<ParameterVectorDescriptorGUI*>(panel->getEditors().at("flows").get());
    ASSERT_NE(editor, nullptr);
    ZavokParamsPanel* nested = editor->getNestedPanel();
    ASSERT_NE(nested, nullptr);
    auto& a = dynamic_cast<FloatDescriptorGUI&>(*nested->getEditors().at("0"));
    auto& b = dynamic_cast<FloatDescriptorGUI&>(*nested->getEditors().at("1"));
    EXPECT_EQ(a.getLabel()->GetLabel(), "Flow - A");
    EXPECT_EQ(b.getLabel()->GetLabel(), "Flow - B");
    EXPECT_EQ(b.getTextCtrl()->GetValue(), "2.00");

    // Equal names and values leave the nested panel alone.
    editor->setValue(std::vector<boost::any>{record(L"A", 1.5f), record(L"B", 2.0f)});
    // Comparing addresses proves that the field was kept and not rebuilt with the same content. It
    // also means the reference b can still be typed into below.
    EXPECT_EQ(&a, nested->getEditors().at("0").get());

    // Only the second record's "value" may change, from 2.0 to 3.0. Both names and the first
    // record must survive, and the change is counted without running pending events, unlike Add.
    typeAndCommit(b, "3");
    EXPECT_EQ(changes, 1);
    const auto back = boost::any_cast<std::vector<boost::any>>(panel->getValues().at("flows"));
    ASSERT_EQ(back.size(), 2u);
    const auto first = boost::any_cast<parameter_map_t>(back[0]);
    const auto second = boost::any_cast<parameter_map_t>(back[1]);
    EXPECT_EQ(getParameterWString("name", first), L"A");
    EXPECT_EQ(boost::any_cast<float>(first.at("value")), 1.5f);
    EXPECT_EQ(getParameterWString("name", second), L"B");
    EXPECT_EQ(boost::any_cast<float>(second.at("value")), 3.0f);

    // A changed value rebuilds the entries.
    editor->setValue(std::vector<boost::any>{record(L"A", 1.5f), record(L"B", 4.0f)});
    // The field is looked up again because the rebuild replaced the entries, so the references a
    // and b must not be used from here on.
    EXPECT_EQ(
        dynamic_cast<FloatDescriptorGUI&>(*nested->getEditors().at("1")).getTextCtrl()->GetValue(),
        "4.00");
}

TEST(ParameterVectorEditor, KeysThatAreNoIndexAreIgnored)
{
    widgets_test::HostFrame host;
    ParamDescriptor d = makeDescriptor("v", "parameter_vector", L"V", boost::any());
    d["parameter_map"] = makeDescriptor("", "float", L"X", 0.0f);
    // The editor is built by hand with an empty callback, so the test can drive createControls,
    // setValue and notifyChanged itself, in that order.
    ParameterVectorDescriptorGUI editor(d, ParamDescriptorGUI::change_callback_t(), nullptr, -1,
                                        std::wstring());
    auto* parent = new ZavokParamsPanel(host.get());
    editor.createControls(parent, parent->getGridSizer(), ControlsStyle(), 0, 0);
    editor.setValue(std::vector<boost::any>{boost::any(1.0f)});
    // Entries the panel may hold beyond the list, or under other keys, change nothing.
    ParameterVector extra{
        makeDescriptor("0", "float", L"", 0.0f), makeDescriptor("5", "float", L"", 0.0f),
        makeDescriptor("-1", "float", L"", 0.0f), makeDescriptor("x", "float", L"", 0.0f)};
    // The list has one element, so only "0" is a usable index: "5" is past the end, "-1" is
    // negative and "x" is no number. notifyChanged then collects the panel's values, and the
    // result is one element of 2.0; the list does not grow.
    editor.getNestedPanel()->setParameters(extra,
                                           {{"0", 2.0f}, {"5", 3.0f}, {"-1", 4.0f}, {"x", 5.0f}});
    editor.notifyChanged();
    const auto back = boost::any_cast<std::vector<boost::any>>(editor.getValue());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(boost::any_cast<float>(back[0]), 2.0f);
}

} // namespace
