// The label tool and its library on real labels in a dictionary: lists and selection, layers,
// create/remove/clone with their questions, the change of kind, tag insertion, the library's
// callbacks and its file "labels.bin". Message boxes are answered by a dialog hook that keeps
// their texts; a screenshot of the tool with three labels on two layers.

#include "app/LabelToolFrame.h"
#include "support/ScreenGrab.h"

#include "AppTestSupport.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "reports/DateReportTag.h"
#include "reports/RichTextReportTagsFrame.h"
#include "reports/StringTreeItemData.h"
#include "results/SimulationResultGUIManager.h"
#include "views/LabelGUIManager.h"
#include "widgets/LibraryDialogs.h"
#include "widgets/ZavokParamsPanel.h"
#include "widgets/ZavokTreeLibraryWidget.h"

#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

#include <filesystem>

namespace label_tool_frame_test
{

using Termivo::LabelValidator;
using Termivo::LabelValidatorPtr;
using Termivo::LibraryLabel;
typedef LabelValidator::vec3f vec3f;
typedef LabelValidator::vec4f vec4f;

/// Opens up the window's controls and inner steps.
class OpenLabelTool : public Termivo::LabelToolFrame
{
public:
    using LabelToolFrame::applyPanelValues;
    using LabelToolFrame::LabelToolFrame;
    wxListBox* labels() const { return m_labelsList; }
    wxListBox* layers() const { return m_layersList; }
    wxToolBar* tools() const { return m_toolBar; }
    ZavokInteractiveWidgets::ZavokParamsPanel* panel() const { return m_labelParamsPanel; }
};

/// Answers every message box with `answer` and keeps its text and title.
class MessageAnswer : public wxModalDialogHook
{
public:
    MessageAnswer() { Register(); }
    ~MessageAnswer() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        {
            texts.push_back(box->GetMessage());
            titles.push_back(box->GetTitle());
        }
        else
            texts.push_back(wxString("<") + dialog->GetClassInfo()->GetClassName() + ">");
        return answer;
    }
    void Exit(wxDialog*) override {}
    int answer = wxID_OK;
    std::vector<wxString> texts;
    std::vector<wxString> titles;
};

std::wstring textOf(const LabelValidatorPtr& label)
{
    return getParameterWString("text", *label->getLabelMap());
}

std::string kindOf(const LabelValidatorPtr& label)
{
    return getParameterString("__descriptor_name__", *label->getLabelMap());
}

class LabelToolFrameTest : public termivo_test::WxSuite
{
protected:
    void SetUp() override
    {
        WxSuite::SetUp();
        if (IsSkipped())
            return;
        dictionary = boost::make_shared<ky::DictionaryAlgorithmValidator>("dictionary");
        results = boost::make_shared<Termivo::LabelGUIManager::results_manager_t>(nullptr, nullptr,
                                                                                  dictionary);
        manager = boost::make_shared<Termivo::LabelGUIManager>(
            nullptr, boost::weak_ptr<Termivo::ReportTagFactory>(), results);
        frame = new OpenLabelTool(nullptr, nullptr, nullptr, [this] { ++changes; });
        frame->setLabelManager(manager);
        frame->setDataFolders(L"", folder.wide());
    }
    void TearDown() override
    {
        closeFrame();
        if (wxTheApp)
            wxTheApp->ProcessIdle();
    }
    void closeFrame()
    {
        if (frame)
            frame->Destroy();
        frame = nullptr;
        if (wxTheApp)
            wxTheApp->ProcessIdle();
    }

    /// A label of `kind` with the text and layer (the collection selects it alone).
    LabelValidatorPtr add(const std::string& kind, const std::wstring& text, int layer = 0)
    {
        LabelValidatorPtr label = manager->createLabel(kind);
        EXPECT_TRUE(label);
        (*label->getLabelMap())["text"] = text;
        (*label->getLabelMap())["layer"] = layer;
        return label;
    }
    std::vector<LabelValidatorPtr> all() const
    {
        std::vector<LabelValidatorPtr> out;
        for (const auto& entry : manager->getLabels())
            if (auto label = boost::dynamic_pointer_cast<LabelValidator>(entry.second.lock()))
                out.push_back(label);
        return out;
    }
    /// Selects exactly the rows and tells the frame as the list would.
    void pickRows(std::initializer_list<int> rows)
    {
        frame->labels()->DeselectAll();
        for (const int r : rows)
            frame->labels()->SetSelection(r);
        wxCommandEvent event(wxEVT_LISTBOX, frame->labels()->GetId());
        frame->OnLabelsListSelect(event);
    }
    int rowOf(const LabelValidatorPtr& label) const
    {
        const std::vector<LabelValidatorPtr> labels = all();
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (labels[i] == label)
                return frame->getLabelToRow().at(static_cast<int>(i));
        return -1;
    }
    bool insertTagEnabled()
    {
        wxUpdateUIEvent event(1054);
        frame->OnUpdateInsertTagTool(event);
        return event.GetEnabled();
    }
    void tool(void (Termivo::LabelToolFrame::*handler)(wxCommandEvent&), int id)
    {
        wxCommandEvent event(wxEVT_TOOL, id);
        (frame->*handler)(event);
    }
    Termivo::LabelLibraryWidget::Panel* library() const
    {
        return frame->getLibraryWindow()->getPanel();
    }
    Termivo::LabelLibraryWidget::Panel::Tree* tree() const { return library()->getTree(); }
    boost::shared_ptr<Termivo::LabelLibraryNode> userRoot() const
    {
        return tree()->files().rootNodes.at(0);
    }
    void button(void (Termivo::LabelLibraryWidget::Panel::*handler)(wxCommandEvent&))
    {
        wxCommandEvent event(wxEVT_BUTTON, wxID_ANY);
        (library()->*handler)(event);
    }
    void selectNode(const boost::shared_ptr<Termivo::LabelLibraryNode>& node)
    {
        tree()->SelectItem(wxTreeItemId(node->treeItem));
    }
    std::string libraryFile() const { return folder.path() + "/labels.bin"; }

    termivo_test::TempFolder folder;
    boost::shared_ptr<ky::DictionaryAlgorithmValidator> dictionary;
    boost::shared_ptr<Termivo::LabelGUIManager::results_manager_t> results;
    boost::shared_ptr<Termivo::LabelGUIManager> manager;
    OpenLabelTool* frame = nullptr;
    int changes = 0;
};

TEST_F(LabelToolFrameTest, EmptyLabelSetShowsOnlyLayerZero)
{
    frame->refresh();
    EXPECT_EQ(frame->labels()->GetCount(), 0u);
    ASSERT_EQ(frame->layers()->GetCount(), 1u);
    EXPECT_EQ(frame->layers()->GetString(0), "Layer 0");
    EXPECT_TRUE(frame->layers()->IsSelected(0));
    EXPECT_TRUE(frame->panel()->getDescriptors().empty());
    // Separators stand where the layout put separator pictures; the bar keeps every tool.
    for (const int id : {1044, 1050, 1053, 1055})
    {
        const wxToolBarToolBase* separator = frame->tools()->FindById(id);
        EXPECT_TRUE(!separator || separator->IsSeparator()) << id;
    }
    for (const int id : {1045, 1046, 1047, 1048, 1049, 1051, 1052, 1054, 1056})
        EXPECT_TRUE(frame->tools()->FindById(id)) << id;
}

TEST_F(LabelToolFrameTest, EachRowSelectsExactlyItsLabel)
{
    const LabelValidatorPtr a = add("__world__", L"Same");
    const LabelValidatorPtr b = add("__screen__", L"Same");
    const LabelValidatorPtr c = add("__world__", L"Alpha");
    frame->refresh();
    ASSERT_EQ(frame->labels()->GetCount(), 3u);
    EXPECT_EQ(frame->labels()->GetString(0), "Alpha");
    // The two maps are inverse to each other and cover every row.
    for (unsigned r = 0; r < 3; ++r)
        EXPECT_EQ(frame->getLabelToRow().at(frame->getRowToLabel()[r]), static_cast<int>(r));
    for (const LabelValidatorPtr& label : {a, b, c})
    {
        pickRows({rowOf(label)});
        ASSERT_EQ(manager->getSelection().size(), 1u);
        EXPECT_EQ(*manager->getSelection().begin(), label);
        // The panel edits that label.
        parameter_map_t shown;
        getParameter<parameter_map_t>("label", frame->panel()->getValues(), shown);
        EXPECT_EQ(getParameterString("__descriptor_name__", shown), kindOf(label));
        // A refresh keeps the row selected.
        frame->refresh();
        EXPECT_TRUE(frame->labels()->IsSelected(rowOf(label)));
    }
    const int before = changes;
    pickRows({rowOf(a), rowOf(b)});
    EXPECT_EQ(manager->getSelection(), (Termivo::LabelToolFrame::selection_t{a, b}));
    EXPECT_TRUE(frame->panel()->getDescriptors().empty());
    EXPECT_FALSE(insertTagEnabled());
    EXPECT_GT(changes, before);
}

TEST_F(LabelToolFrameTest, InsertTagToolFollowsTheKindOfTheOneSelectedLabel)
{
    const struct
    {
        const char* kind;
        bool enabled;
    } cases[] = {{"__screen__", true},
                 {"__world__", true},
                 {"__world_directed__", true},
                 {"__world_dimension__", false},
                 {"__world_sample__", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        const LabelValidatorPtr label = add(c.kind, L"x");
        frame->refresh();
        pickRows({rowOf(label)});
        EXPECT_EQ(insertTagEnabled(), c.enabled);
    }
    pickRows({});
    EXPECT_FALSE(insertTagEnabled());
}

TEST_F(LabelToolFrameTest, LayerVisibility)
{
    std::vector<LabelValidatorPtr> labels;
    for (int layer = 0; layer <= 4; ++layer)
        labels.push_back(add("__world__", L"L" + std::to_wstring(layer), layer));
    frame->refresh();
    frame->setLayerVisibility(2);
    ASSERT_EQ(frame->layers()->GetCount(), 5u);
    for (int layer = 0; layer <= 5; ++layer)
    {
        EXPECT_EQ(manager->isLayerVisible(layer), layer == 2) << layer;
        if (layer < 5)
        {
            EXPECT_EQ(frame->layers()->IsSelected(layer), layer == 2) << layer;
        }
    }
    // A damaged project's layer number hides everything instead of asking for memory.
    for (const int bad : {-1, 2000000000})
    {
        frame->setLayerVisibility(bad);
        for (int layer = 0; layer <= 4; ++layer)
            EXPECT_FALSE(manager->isLayerVisible(layer)) << bad << " " << layer;
    }
    // The rows decide; deselecting every row hides every label.
    frame->layers()->SetSelection(0);
    frame->layers()->SetSelection(3);
    const int before = changes;
    wxCommandEvent event(wxEVT_LISTBOX, frame->layers()->GetId());
    frame->OnLayersListSelect(event);
    for (int layer = 0; layer <= 4; ++layer)
        EXPECT_EQ(manager->isLayerVisible(layer), layer == 0 || layer == 3) << layer;
    frame->layers()->DeselectAll();
    frame->OnLayersListSelect(event);
    for (int layer = 0; layer <= 4; ++layer)
        EXPECT_FALSE(manager->isLayerVisible(layer)) << layer;
    EXPECT_EQ(changes, before + 2);
}

TEST_F(LabelToolFrameTest, CreateWithoutResultSaysSoAndChangesNothing)
{
    add("__world__", L"Kept");
    frame->refresh();
    // A collection without a simulation result has no dictionary to put labels in.
    auto bare = boost::make_shared<Termivo::LabelGUIManager>(
        nullptr, boost::weak_ptr<Termivo::ReportTagFactory>(), nullptr);
    frame->setLabelManager(bare);
    MessageAnswer answer;
    tool(&Termivo::LabelToolFrame::OnCreateSampleLabel, 1049);
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_EQ(answer.texts[0], "Unable to create label; you must perform a simulation first.");
    EXPECT_EQ(answer.titles[0], "Error");
    EXPECT_EQ(frame->labels()->GetCount(), 1u);
    EXPECT_EQ(changes, 0);
}

TEST_F(LabelToolFrameTest, CreateRemoveAndCloneAskFirst)
{
    const struct
    {
        void (Termivo::LabelToolFrame::*handler)(wxCommandEvent&);
        int id;
        const char* question; // empty: no question
        int answer;
        std::size_t countAfter; // starting from one selected label
    } cases[] = {
        {&Termivo::LabelToolFrame::OnCreateScreenLabel, 1045, "", wxID_OK, 2},
        {&Termivo::LabelToolFrame::OnCreateDimensionLabel, 1048, "", wxID_OK, 2},
        {&Termivo::LabelToolFrame::OnRemoveLabels, 1051,
         "Do you really want to delete selected labels?", wxID_NO, 1},
        {&Termivo::LabelToolFrame::OnRemoveLabels, 1051,
         "Do you really want to delete selected labels?", wxID_YES, 0},
        {&Termivo::LabelToolFrame::OnCloneLabels, 1052,
         "Do you really want to clone selected labels?", wxID_NO, 1},
        {&Termivo::LabelToolFrame::OnCloneLabels, 1052,
         "Do you really want to clone selected labels?", wxID_YES, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.answer);
        for (const LabelValidatorPtr& label : all())
            dictionary->removeValidator("labels", label);
        const LabelValidatorPtr label = add("__world__", L"One");
        frame->refresh();
        pickRows({0});
        MessageAnswer answer;
        answer.answer = c.answer;
        tool(c.handler, c.id);
        if (*c.question)
        {
            ASSERT_EQ(answer.texts.size(), 1u);
            EXPECT_EQ(answer.texts[0], c.question);
            EXPECT_EQ(answer.titles[0], "Attention");
        }
        else
            EXPECT_TRUE(answer.texts.empty());
        EXPECT_EQ(all().size(), c.countAfter);
        EXPECT_EQ(frame->labels()->GetCount(), c.countAfter);
    }
}

TEST_F(LabelToolFrameTest, KindChangeCarriesSharedValuesIntoTheNewLabel)
{
    const LabelValidatorPtr old = add("__world__", L"Hello", 3);
    parameter_map_t& map = *old->getLabelMap();
    map["foreground_color"] = vec4f(0.25f, 0.5f, 0.75f, 1.0f);
    map["position"] = vec3f(1.5f, -2.0f, 0.0f);
    add("__screen__", L"Other");
    frame->refresh();
    pickRows({rowOf(old)});

    // The user picks another kind: the panel reports a "label" map naming the new kind.
    const auto switchKind = [&](const std::string& kind)
    {
        parameter_map_t values = frame->panel()->getValues();
        parameter_map_t label;
        label["__descriptor_name__"] = kind;
        values["label"] = label;
        frame->applyPanelValues(values);
    };

    {
        // A kind the collection cannot make: the old label stays, and the user is told.
        MessageAnswer answer;
        switchKind("__no_such_kind__");
        EXPECT_EQ(answer.texts.size(), 1u);
        EXPECT_EQ(all().size(), 2u);
        EXPECT_EQ(manager->getSelection(), (Termivo::LabelToolFrame::selection_t{old}));
        EXPECT_EQ(kindOf(old), "__world__");
    }

    const int before = changes;
    switchKind("__world_directed__");
    ASSERT_EQ(manager->getSelection().size(), 1u);
    const LabelValidatorPtr now = *manager->getSelection().begin();
    EXPECT_NE(now, old);
    EXPECT_EQ(all().size(), 2u);
    for (const LabelValidatorPtr& label : all())
        EXPECT_NE(label, old);
    EXPECT_EQ(kindOf(now), "__world_directed__");
    // The label itself holds the carried-over values, not only the panel.
    const parameter_map_t& carried = *now->getLabelMap();
    EXPECT_EQ(textOf(now), L"Hello");
    int layer = -1;
    getParameterInt("layer", carried, layer);
    EXPECT_EQ(layer, 3);
    vec4f colour;
    ASSERT_TRUE(getParameter<vec4f>("foreground_color", carried, colour));
    EXPECT_EQ(colour, vec4f(0.25f, 0.5f, 0.75f, 1.0f));
    vec3f position;
    ASSERT_TRUE(getParameter<vec3f>("position", carried, position));
    EXPECT_EQ(position, vec3f(1.5f, -2.0f, 0.0f));
    // The new kind's own field keeps its default.
    EXPECT_TRUE(carried.count("point_position_0"));
    EXPECT_GT(changes, before);
    EXPECT_TRUE(frame->labels()->IsSelected(rowOf(now)));
}

TEST_F(LabelToolFrameTest, PickedTagIsAppendedToTheText)
{
    for (const std::wstring& text : {std::wstring(), std::wstring(L"T = ")})
    {
        const LabelValidatorPtr label = add("__screen__", text);
        frame->refresh();
        pickRows({rowOf(label)});
        tool(&Termivo::LabelToolFrame::OnInsertTag, 1054);
        Termivo::RichTextReportTagsFrame* picker = frame->getTagPicker();
        ASSERT_TRUE(picker);
        EXPECT_TRUE(picker->IsShown());
        // The picker's tree holds the tags of the factory; here one date tag under the root.
        const wxTreeItemId root = picker->tagTree->GetRootItem();
        const wxTreeItemId date = picker->tagTree->AppendItem(
            root, "Date (date)", -1, -1,
            new Termivo::StringTreeItemData(
                boost::make_shared<Termivo::DateReportTag>(L"", nullptr)));
        picker->tagTree->SelectItem(date);
        EXPECT_EQ(textOf(label), text + L"<date>");
        // Selecting the root again picks nothing: the last tag is not written a second time.
        picker->tagTree->SelectItem(root);
        EXPECT_EQ(textOf(label), text + L"<date>");
        picker->Hide();
    }
    // Not exactly one label selected: nothing is written.
    pickRows({0, 1});
    Termivo::RichTextReportTagsFrame* picker = frame->getTagPicker();
    wxTreeEvent event(wxEVT_TREE_SEL_CHANGED, picker->tagTree, wxTreeItemId());
    picker->ProcessWindowEvent(event);
    for (const LabelValidatorPtr& label : all())
        EXPECT_EQ(textOf(label).find(L"<date><date>"), std::wstring::npos);
}

TEST_F(LabelToolFrameTest, LibraryTakesAndSendsLabels)
{
    std::vector<LabelValidatorPtr> labels;
    for (int i = 0; i < 5; ++i)
        labels.push_back(add("__world__", L"Item " + std::to_wstring(i)));
    (*labels[1]->getLabelMap())["position"] = vec3f(4.0f, 5.0f, 0.0f);
    frame->refresh();
    tool(&Termivo::LabelToolFrame::OnOpenLibrary, 1056);
    ASSERT_TRUE(frame->getLibraryWindow());
    EXPECT_TRUE(frame->getLibraryWindow()->IsShown());
    EXPECT_EQ(frame->getLibraryWindow()->GetTitle(), "Label library");
    EXPECT_EQ(tree()->GetItemText(wxTreeItemId(userRoot()->treeItem)), "User Labels");

    {
        MessageAnswer answer;
        pickRows({0, 1});
        selectNode(userRoot());
        button(&Termivo::LabelLibraryWidget::Panel::OnAddItem);
        ASSERT_EQ(answer.texts.size(), 1u);
        EXPECT_EQ(answer.texts[0], "Please select just one label. Operation aborted.");
        EXPECT_EQ(answer.titles[0], "Error");
        EXPECT_TRUE(userRoot()->children.empty());
    }

    selectNode(userRoot());
    button(&Termivo::LabelLibraryWidget::Panel::OnAddEveryItem);
    ASSERT_EQ(userRoot()->children.size(), 5u);
    const std::vector<LabelValidatorPtr> inMapOrder = all();
    for (std::size_t i = 0; i < 5; ++i)
    {
        const auto& node = userRoot()->children[4 - i];
        ASSERT_TRUE(node->value.label_validator);
        // Copies, not the labels of the views.
        EXPECT_NE(node->value.label_validator, inMapOrder[i]);
        EXPECT_EQ(textOf(node->value.label_validator), textOf(inMapOrder[i]));
        EXPECT_EQ(tree()->GetItemText(wxTreeItemId(node->treeItem)),
                  wxString(textOf(inMapOrder[i])));
    }

    // Sending an item twice makes two labels like it, each selected in turn.
    boost::shared_ptr<Termivo::LabelLibraryNode> stored;
    for (const auto& node : userRoot()->children)
        if (textOf(node->value.label_validator) == L"Item 1")
            stored = node;
    ASSERT_TRUE(stored);
    selectNode(stored);
    std::set<LabelValidatorPtr> sent;
    for (int i = 0; i < 2; ++i)
    {
        button(&Termivo::LabelLibraryWidget::Panel::OnSendToScene);
        ASSERT_EQ(manager->getSelection().size(), 1u);
        const LabelValidatorPtr label = *manager->getSelection().begin();
        EXPECT_TRUE(sent.insert(label).second);
        EXPECT_EQ(textOf(label), L"Item 1");
        vec3f position;
        ASSERT_TRUE(getParameter<vec3f>("position", *label->getLabelMap(), position));
        EXPECT_EQ(position, vec3f(4.0f, 5.0f, 0.0f));
    }
    EXPECT_EQ(all().size(), 7u);
    EXPECT_EQ(frame->labels()->GetCount(), 7u);

    // A rename names the label, so the tree shows the name.
    wxTreeEvent rename(wxEVT_TREE_END_LABEL_EDIT, tree(), wxTreeItemId(stored->treeItem));
    rename.SetLabel("Renamed");
    tree()->ProcessWindowEvent(rename);
    EXPECT_EQ(getParameterWString("name", *stored->value.label_validator->getLabelMap()),
              L"Renamed");
    std::wstring display;
    stored->value.label_validator->getDisplayName(display);
    EXPECT_EQ(display, L"Renamed");

    // Labels have no CSV rows: an export of an item to ".csv" fails.
    selectNode(stored);
    const std::string csv = folder.path() + "/out.csv";
    auto previous = ZavokInteractiveWidgets::setFileDialogFunction(
        [&](const ZavokInteractiveWidgets::FileDialogRequest&)
        {
            wxArrayString paths;
            paths.Add(csv);
            return paths;
        });
    {
        MessageAnswer answer;
        button(&Termivo::LabelLibraryWidget::Panel::OnExportToFile);
        ASSERT_EQ(answer.texts.size(), 1u);
        EXPECT_EQ(answer.texts[0], "Error saving file.");
    }
    ZavokInteractiveWidgets::setFileDialogFunction(previous);
}

TEST_F(LabelToolFrameTest, LibraryFileKeepsEditsAndSurvivesDamage)
{
    add("__world__", L"Saved");
    frame->refresh();
    pickRows({0});
    frame->createLabelLibrary();
    selectNode(userRoot());
    button(&Termivo::LabelLibraryWidget::Panel::OnAddItem);
    button(&Termivo::LabelLibraryWidget::Panel::OnAddSubtree);
    ASSERT_EQ(userRoot()->children.size(), 2u);
    const auto subtree = userRoot()->children[0];
    ASSERT_TRUE(subtree->subtree);
    wxTreeEvent rename(wxEVT_TREE_END_LABEL_EDIT, tree(), wxTreeItemId(subtree->treeItem));
    rename.SetLabel("My folder");
    tree()->ProcessWindowEvent(rename);

    // Closing the tool without closing the library window still writes the file.
    closeFrame();
    ASSERT_TRUE(std::filesystem::exists(libraryFile()));
    SetUp();
    frame->createLabelLibrary();
    ASSERT_EQ(userRoot()->children.size(), 2u);
    const auto folderNode = userRoot()->children[0];
    EXPECT_TRUE(folderNode->subtree);
    EXPECT_EQ(tree()->GetItemText(wxTreeItemId(folderNode->treeItem)), "My folder");
    ASSERT_TRUE(userRoot()->children[1]->value.label_validator);
    EXPECT_EQ(textOf(userRoot()->children[1]->value.label_validator), L"Saved");

    // A truncated file: an empty root, a warning, the file kept as ".bak" at the next save.
    closeFrame();
    const std::string good = termivo_test::readFile(libraryFile());
    const std::string damaged = good.substr(0, good.size() / 2);
    termivo_test::writeFile(libraryFile(), damaged);
    SetUp();
    {
        MessageAnswer answer;
        frame->createLabelLibrary();
        EXPECT_EQ(answer.texts.size(), 1u);
    }
    EXPECT_TRUE(userRoot()->children.empty());
    add("__screen__", L"New");
    frame->refresh();
    pickRows({0});
    selectNode(userRoot());
    button(&Termivo::LabelLibraryWidget::Panel::OnAddItem);
    frame->saveLabelLibrary();
    EXPECT_EQ(termivo_test::readFile(libraryFile() + ".bak"), damaged);
    Termivo::LabelLibraryFiles files;
    const auto read = files.readLibraryFile(
        folder.wide() + L"/labels.bin", ZavokInteractiveWidgets::libraryBinaryArchive, -1, false);
    ASSERT_TRUE(read) << std::string(files.lastMessage().begin(), files.lastMessage().end());
    ASSERT_EQ(read->children.size(), 1u);
    EXPECT_EQ(textOf(read->children[0]->value.label_validator), L"New");
}

// A library that cannot be written (its folder is a plain file here) says so when its window
// is closed, and keeps its items in the hidden window until a later close can write them.
TEST_F(LabelToolFrameTest, FailedLibraryWriteIsReportedAndKeepsTheItems)
{
    const std::string blocked = folder.path() + "/blocked";
    termivo_test::writeFile(blocked, "not a folder");
    frame->setDataFolders(L"", std::wstring(blocked.begin(), blocked.end()));
    add("__world__", L"Kept");
    frame->refresh();
    pickRows({0});
    MessageAnswer answer;
    tool(&Termivo::LabelToolFrame::OnOpenLibrary, 1056);
    ASSERT_TRUE(frame->getLibraryWindow());
    selectNode(userRoot());
    button(&Termivo::LabelLibraryWidget::Panel::OnAddItem);
    ASSERT_EQ(userRoot()->children.size(), 1u);
    answer.texts.clear();
    answer.titles.clear();

    EXPECT_FALSE(frame->getLibraryWindow()->Close());
    wxTheApp->ProcessIdle();
    ASSERT_EQ(answer.texts.size(), 1u);
    EXPECT_TRUE(answer.texts[0].StartsWith(wxGetTranslation("Error saving file."))) << answer.texts[0];
    EXPECT_NE(answer.texts[0].Find("blocked/labels.bin"), wxNOT_FOUND) << answer.texts[0];
    EXPECT_EQ(answer.titles[0], wxGetTranslation("Error"));
    ASSERT_TRUE(frame->getLibraryWindow());
    EXPECT_FALSE(frame->getLibraryWindow()->IsShown());
    ASSERT_EQ(userRoot()->children.size(), 1u);

    std::filesystem::remove(blocked);
    std::filesystem::create_directory(blocked);
    tool(&Termivo::LabelToolFrame::OnOpenLibrary, 1056);
    EXPECT_TRUE(frame->getLibraryWindow()->IsShown());
    ASSERT_EQ(userRoot()->children.size(), 1u);
    EXPECT_TRUE(frame->getLibraryWindow()->Close());
    wxTheApp->ProcessIdle();
    EXPECT_EQ(answer.texts.size(), 1u);
    EXPECT_FALSE(frame->getLibraryWindow());
    Termivo::LabelLibraryFiles files;
    const auto read = files.readLibraryFile(std::wstring(blocked.begin(), blocked.end()) +
                                                L"/labels.bin",
                                            ZavokInteractiveWidgets::libraryBinaryArchive, -1, false);
    ASSERT_TRUE(read) << std::string(files.lastMessage().begin(), files.lastMessage().end());
    ASSERT_EQ(read->children.size(), 1u);
    EXPECT_EQ(textOf(read->children[0]->value.label_validator), L"Kept");
}

TEST_F(LabelToolFrameTest, ItemsWithoutALabelAreShownAsFolders)
{
    // A file whose item lost its label (written by hand through the node form).
    auto top = Termivo::LabelLibraryFiles::makeFolder(L"User Labels");
    boost::shared_ptr<Termivo::LabelLibraryNode> item(new Termivo::LabelLibraryNode(false));
    item->value.name = L"Orphan";
    top->children.push_back(item);
    Termivo::LabelLibraryFiles files;
    ASSERT_TRUE(files.saveToFile(folder.wide() + L"/labels.bin",
                                 ZavokInteractiveWidgets::libraryBinaryArchive, top));
    frame->createLabelLibrary();
    ASSERT_EQ(userRoot()->children.size(), 1u);
    EXPECT_TRUE(userRoot()->children[0]->subtree);
    EXPECT_EQ(tree()->GetItemText(wxTreeItemId(userRoot()->children[0]->treeItem)), "Orphan");
}

TEST_F(LabelToolFrameTest, Screenshot)
{
    const LabelValidatorPtr a = add("__world__", L"Wall surface", 0);
    add("__screen__", L"Title", 1);
    add("__world_directed__", L"Thermal bridge", 1);
    manager->setLayerVisibility({true, true});
    frame->refresh();
    pickRows({rowOf(a)});
    frame->SetSize(500, 640);
    frame->refresh();
    frame->Move(0, 0);
    frame->Show();
    frame->Raise();
    frame->Layout();
    frame->Refresh();
    frame->Update();
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    // Every column of the properties is in sight.
    EXPECT_GE(frame->panel()->GetParent()->GetClientSize().x, frame->panel()->GetBestSize().x);
    // The whole window, tool bar included (no window manager draws a border here).
    const wxRect rect = frame->GetScreenRect();
    ASSERT_GT(rect.width, 100);
    ASSERT_GT(rect.height, 100);
    termivo_test::grabScreen(rect).SaveFile(std::string(TERMIVO_TEST_OUTPUT) + "/label-tool.png",
                                            wxBITMAP_TYPE_PNG);
    // Closing hides the tool; it stays for the next show.
    frame->Close();
    EXPECT_FALSE(frame->IsShown());
}

/// The stored folder of a text archive holding one folder named "Zed", written with the class
/// version of the library item as given (version 1 knew no names).
TEST(LabelLibraryStoredForm, FolderNamesFromVersionTwoAndNoNewerVersion)
{
    const struct
    {
        const char* version;
        std::string name; // the stored wide name: its count, then UTF-16LE units
        bool read;
        const wchar_t* expected; // the name read, or the message
    } cases[] = {{"1", "", true, L""},
                 {"2", std::string("3 Z\0e\0d\0 ", 9), true, L"Zed"},
                 {"3", std::string("3 Z\0e\0d\0 ", 9), false, L"Obsolete software"}};
    termivo_test::TempFolder folder;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        termivo_test::writeFile(folder.path() + "/old.bip",
                                std::string("22 serialization::archive 9 0 1 1 1 1\n0 1 ") +
                                    c.version + "\n1 0 1 -1 " + c.name + "0 0 0 1 1 0\n");
        Termivo::LabelLibraryFiles files;
        const auto node = files.readLibraryFile(
            folder.wide() + L"/old.bip", ZavokInteractiveWidgets::libraryTextArchive, -1, false);
        ASSERT_EQ(static_cast<bool>(node), c.read);
        if (node)
        {
            EXPECT_TRUE(node->subtree);
            EXPECT_FALSE(node->value.label_validator);
            EXPECT_EQ(node->value.name, c.expected);
        }
        else
            EXPECT_EQ(files.lastMessage(), c.expected);
    }
    // What this build writes reads back with the name.
    auto top = Termivo::LabelLibraryFiles::makeFolder(L"Zed");
    Termivo::LabelLibraryFiles files;
    ASSERT_TRUE(files.saveToFile(folder.wide() + L"/new.bip",
                                 ZavokInteractiveWidgets::libraryTextArchive, top));
    EXPECT_NE(termivo_test::readFile(folder.path() + "/new.bip").find("\n0 1 2\n"),
              std::string::npos);
}

} // namespace label_tool_frame_test
