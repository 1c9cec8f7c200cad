// The boundary library: its boundary-list reader, its stored form and its window with the
// default (read-only) and the user root.

#include "LayoutTestSupport.h"
#include "LibraryTestSupport.h"

#include "widgets/BoundaryLibraryWindow.h"
#include "widgets/ZavokTreeLibraryWidget.h"

#include "heat_conduction_2d/BoundaryParameters.h"

#include <boost/any.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace
{

typedef BoundaryLibraryFiles::NodePtr NodePtr;

// Reads one parameter with its exact stored type, because any_cast does not convert: asking for
// double where a float is stored throws, as does a missing key. Either exception fails the test.
// The value is returned as a copy.
template <class V> V get(const LibraryBoundary& b, const char* key)
{
    auto it = b.parameterMap.find(key);
    if (it == b.parameterMap.end())
        throw std::runtime_error(std::string("missing ") + key);
    return boost::any_cast<V>(it->second);
}

// Parses the text as if it were a file. The accepted lines are returned, while the count of
// refused ones replaces whatever was in refused.
std::vector<LibraryBoundary> read(const std::string& text, std::size_t& refused)
{
    std::istringstream in(text);
    std::vector<LibraryBoundary> rows;
    refused = readBoundaryList(in, rows);
    return rows;
}

TEST(BoundaryList, EachLineIsAFreshEnvironmentAirBoundary)
{
    std::size_t refused = 0;
    // Twelve lines: five are accepted, five are refused, and the empty one and the one with blanks
    // count as neither. The last line has no line break and must still be read. The literal is
    // split after \x9C because the b and e that follow would otherwise be read as further hex
    // digits.
    const auto rows = read("\"Wall\", 20, 0.13\n"
                           "B,5\n"
                           "\n"
                           "   \r\n"
                           "\"A, B\",1,2\r\n"
                           "x,abc,1\n"
                           "y,1,abc\n"
                           "lonely\n"
                           ",3,4\n"
                           "z,1e999\n"
                           "\xC3\x9C" "berdach,-5.5,0.04,extra,fields\n"
                           "last,+7",
                           refused);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(refused, 5u); // abc twice, one field, no name, out of range

    // The bytes are decoded to wide text and the quotes removed. Inside quotes a comma belongs to
    // the name, as rows[2] shows.
    EXPECT_EQ(get<std::wstring>(rows[0], "name"), L"Wall");
    EXPECT_EQ(get<float>(rows[0], "air_temperature"), 20.0f);
    EXPECT_EQ(get<float>(rows[0], "surface_resistance"), 0.13f);
    EXPECT_EQ(get<std::string>(rows[0], "type"), "environment_air");

    // A short line does not inherit the previous line's resistance.
    EXPECT_EQ(get<std::wstring>(rows[1], "name"), L"B");
    EXPECT_EQ(get<float>(rows[1], "air_temperature"), 5.0f);
    EXPECT_EQ(rows[1].parameterMap.count("surface_resistance"), 0u);

    EXPECT_EQ(get<std::wstring>(rows[2], "name"), L"A, B");
    EXPECT_EQ(get<float>(rows[2], "surface_resistance"), 2.0f);
    EXPECT_EQ(get<std::wstring>(rows[3], "name"), L"\u00DCberdach");
    EXPECT_EQ(get<float>(rows[3], "air_temperature"), -5.5f);
    // A leading plus sign is accepted. The name is also kept in the item's own name field, not
    // just in the parameter map.
    EXPECT_EQ(get<float>(rows[4], "air_temperature"), 7.0f);
    EXPECT_EQ(rows[4].name, L"last");

    // Such an item expands into the analysis maps when it is sent to a panel.
    parameter_map_t boundary = rows[0].parameterMap;
    EXPECT_NO_THROW(ky::heat_conduction_2d::convertToAnalysisBoundaries(boundary));
}

TEST(BoundaryLibraryFiles, BoundariesSurviveBothArchiveKindsAndHaveNoCsvRows)
{
    ScratchFolder scratch;
    BoundaryLibraryFiles files;
    NodePtr root = BoundaryLibraryFiles::makeFolder(L"root");
    NodePtr wall(new BoundaryLibraryNode(false, true));
    // Sets the name in the parameter map alone and leaves the name field untouched, so that the
    // check after reading shows where that field gets its value.
    wall->value.parameterMap["name"] = std::wstring(L"Wall \u00B0");
    wall->value.parameterMap["air_temperature"] = 20.0f;
    // A map inside the map, with a float and a string, makes sure that nested parameters are
    // stored with their types.
    parameter_map_t flows;
    flows["surface_resistance"] = 0.13f;
    flows["note"] = std::string("inner");
    wall->value.parameterMap["flows"] = flows;
    root->children.push_back(wall);
    // The extension decides the archive kind through getFileFormat(), so both kinds run through
    // the same save and read steps.
    for (const char* name : {"b.bin", "b.bip"})
    {
        const std::wstring path = scratch.path(name);
        ASSERT_TRUE(files.saveToFile(path, getFileFormat(path), root)) << name;
        const NodePtr back = files.importLibraryFile(path, getFileFormat(path), -1);
        ASSERT_TRUE(back) << name;
        ASSERT_EQ(back->children.size(), 1u);
        LibraryBoundary& value = back->children[0]->value;
        EXPECT_FALSE(back->children[0]->ReadOnly);
        EXPECT_EQ(value.name, L"Wall \u00B0"); // filled on reading
        EXPECT_EQ(get<float>(value, "air_temperature"), 20.0f);
        // get() returns a copy, and binding it to a const reference keeps that copy alive until
        // the end of the loop body.
        const auto& f = get<parameter_map_t>(value, "flows");
        EXPECT_EQ(boost::any_cast<float>(f.at("surface_resistance")), 0.13f);
        EXPECT_EQ(boost::any_cast<std::string>(f.at("note")), "inner");
    }
    // A tree that contains a boundary cannot be written as CSV and yields false, while an empty
    // folder has nothing to refuse and yields true.
    std::ostringstream csv;
    EXPECT_FALSE(files.writeCsv(csv, root));
    EXPECT_TRUE(files.writeCsv(csv, BoundaryLibraryFiles::makeFolder(L"empty")));
}

// Writes a default library with three items and a user library with one into a scratch folder,
// then lets the tests open a window on the two. They delete that window themselves, and TearDown()
// removes the host frame afterwards.
class BoundaryLibraryWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(scratch.folder / "shared");
        fs::create_directories(scratch.folder / "user");
        defaultsPath = scratch.path("shared/boundaries.bin");
        userPath = scratch.path("user/boundaries.bin");
        BoundaryLibraryFiles files;
        // A fatal failure in SetUp() keeps the test body from running, so no test works with
        // half-written libraries.
        ASSERT_TRUE(files.saveToFile(defaultsPath, libraryBinaryArchive,
                                     folder({L"Internal", L"External", L"Ground"})));
        ASSERT_TRUE(files.saveToFile(userPath, libraryBinaryArchive, folder({L"My wall"})));
        // Taken after saving, as the reference that shows whether the default file was written
        // again.
        defaultsBytes = readBytes(defaultsPath);
    }

    // Builds a folder whose items carry just a display name, in the order given. Its own name,
    // "saved", does not show up in the tree, where the roots have fixed captions.
    static NodePtr folder(const std::vector<std::wstring>& names)
    {
        NodePtr node = BoundaryLibraryFiles::makeFolder(L"saved");
        for (const std::wstring& name : names)
        {
            NodePtr item(new BoundaryLibraryNode(false, false));
            TreeLibraryItemTraits<LibraryBoundary>::setDisplayName(item->value, name);
            node->children.push_back(item);
        }
        return node;
    }

    // Display names of the direct children, in order. Deeper levels are not visited.
    static std::vector<std::wstring> names(const NodePtr& node)
    {
        std::vector<std::wstring> out;
        for (const NodePtr& child : node->children)
            out.push_back(TreeLibraryItemTraits<LibraryBoundary>::displayName(child->value));
        return out;
    }

    // The two folders must match those that SetUp() filled. Without an argument the callbacks are
    // left empty.
    BoundaryLibraryWidget* open(const BoundaryLibraryCallbacks& callbacks = {})
    {
        return createBoundaryLibraryWindow(host, callbacks, scratch.wfolder() + L"/shared",
                                           scratch.wfolder() + L"/user");
    }

    // Declared first, so the working directory is already the data folder when the members below
    // are built, and it is restored after they are gone.
    ScopedWorkingDirectory icons{dataFolder()};
    ScratchFolder scratch;
    std::wstring defaultsPath, userPath;
    std::string defaultsBytes;
    wxFrame* host = new wxFrame(nullptr, wxID_ANY, "Boundary panel", wxPoint(0, 0),
                                wxSize(200, 300));

    // Plain delete removes the frame at once, whereas Destroy() would leave it to the event loop.
    void TearDown() override { delete host; }
};

TEST_F(BoundaryLibraryWindowTest, ShowsBothRootsAndWritesOnlyTheUserRootOnDestroy)
{
    std::vector<std::wstring> sent;
    int closed = 0;
    BoundaryLibraryCallbacks callbacks;
    // The callbacks hold references to the locals above, so the window has to be deleted before
    // this test returns.
    callbacks.sendToScene = [&](const LibraryBoundary& b)
    { sent.push_back(getParameterWString("name", b.parameterMap)); };
    callbacks.closed = [&] { ++closed; };
    BoundaryLibraryWidget* window = open(callbacks);
    EXPECT_EQ(window->GetTitle(), "Boundary library");
    EXPECT_EQ(window->GetName(), "frame");
    EXPECT_TRUE(window->HasFlag(wxFRAME_TOOL_WINDOW));
    // 300 x 300 unless the button row needs a little more width.
    EXPECT_EQ(window->GetSize().y, 300);
    EXPECT_GE(window->GetSize().x, 300);
    EXPECT_LE(window->GetSize().x, window->GetMinSize().x + 300);
    auto* panel = window->getPanel();
    auto* tree = panel->getTree();
    EXPECT_EQ(panel->GetName(), "ZavokTreeLibraryPanel");
    EXPECT_EQ(tree->GetName(), "ZavokTreeLibrary");
    auto& files = tree->files();
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "Boundaries");
    // Fatal, because the indices 0 (defaults) and 1 (user) are used from here on.
    ASSERT_EQ(files.rootNodes.size(), 2u);
    EXPECT_EQ(tree->GetItemText(wxTreeItemId(files.rootNodes[0]->treeItem)),
              "Default boundaries");
    EXPECT_EQ(tree->GetItemText(wxTreeItemId(files.rootNodes[1]->treeItem)), "User boundaries");
    EXPECT_EQ(names(files.rootNodes[0]),
              (std::vector<std::wstring>{L"Internal", L"External", L"Ground"}));
    EXPECT_TRUE(files.rootNodes[0]->children[1]->ReadOnly);

    // Double click on an item sends it; a folder is not sent.
    tree->SelectItem(wxTreeItemId(files.rootNodes[0]->children[1]->treeItem));
    // The event keeps pointing at "External" and is reused after the folder has been selected.
    // That nothing more is sent then shows that the handler goes by the tree's selection, not by
    // the item in the event.
    wxTreeEvent activate(wxEVT_TREE_ITEM_ACTIVATED, tree, tree->GetSelection());
    panel->OnItemDoubleClick(activate);
    tree->SelectItem(wxTreeItemId(files.rootNodes[1]->treeItem));
    panel->OnItemDoubleClick(activate);
    EXPECT_EQ(sent, std::vector<std::wstring>{L"External"});

    // The user root is still selected, so the new item goes there. The temporary folder lives
    // until the end of this statement, which keeps the passed value valid during the call.
    tree->addNode(folder({L"x"})->children[0]->value, false);
    EXPECT_TRUE(saveScreenshot(window, screenshotPath("BoundaryLibraryWindow.png")));
    // Calling the handler directly runs the closed callback but leaves the object in place. The
    // delete below ends it, and the files are checked after that.
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, window->GetId());
    window->OnClose(close);
    EXPECT_EQ(closed, 1);
    delete window;

    EXPECT_EQ(readBytes(defaultsPath), defaultsBytes);
    // A fresh reader makes the result come from the file and not from the window's nodes. The
    // added "x" stands before the older item.
    BoundaryLibraryFiles reader;
    const NodePtr user = reader.readLibraryFile(userPath, libraryBinaryArchive, -1, false);
    ASSERT_TRUE(user);
    EXPECT_EQ(names(user), (std::vector<std::wstring>{L"x", L"My wall"}));
}

TEST_F(BoundaryLibraryWindowTest, CsvImportReportsRefusedRowsAndCsvExportTouchesNothing)
{
    BoundaryLibraryWidget* window = open();
    auto* panel = window->getPanel();
    auto* tree = panel->getTree();
    auto& files = tree->files();
    const std::wstring csv = scratch.path("list.csv");
    // Two readable rows and one whose temperature is not a number, which gives the count of 1 in
    // the warning below.
    writeBytes(csv, "\"Wall\", 20, 0.13\nB,5\nx,abc,1\n");

    // Both objects answer the dialogs in place of a user and record what was asked. Paths and
    // answers must be set before the button is clicked.
    ScriptedFileDialog chooser;
    ScriptedDialogs dialogs;
    chooser.paths = {csv};
    // The selected node is the target of the import.
    tree->SelectItem(wxTreeItemId(files.rootNodes[1]->treeItem));
    dialogs.answers = {wxID_NO};
    sendCommand(panel->button(TreeLibraryButton::import), wxEVT_BUTTON);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].wildcard, "Binary files (*.bin;*.bip)|*.bin;*.bip;*.BIN;*.BIP|"
                                            "Comma separated files (*.csv)|*.csv;*.CSV");
    // The first text belongs to the question answered with No, the second reports the skipped
    // rows.
    ASSERT_EQ(dialogs.texts.size(), 2u);
    EXPECT_EQ(dialogs.texts[1],
              "Warning: 1 rows of the file could not be read and were skipped.");
    // The import arrives as one new folder at the end of the user root, with the accepted rows as
    // its children.
    const NodePtr imported = files.rootNodes[1]->children.back();
    EXPECT_EQ(TreeLibraryItemTraits<LibraryBoundary>::displayName(imported->value), L"Subtree");
    EXPECT_EQ(names(imported), (std::vector<std::wstring>{L"Wall", L"B"}));

    // The export offers no CSV, and a typed ".csv" name is refused before the file opens.
    const std::wstring target = scratch.path("old.csv");
    // Known content, so that even a file that was merely opened for writing, and thereby emptied,
    // would be noticed.
    writeBytes(target, "keep me");
    // Drops the texts of the import, so the export's messages can be compared as a whole.
    dialogs.texts.clear();
    chooser.paths = {target};
    tree->SelectItem(wxTreeItemId(imported->treeItem));
    sendCommand(panel->button(TreeLibraryButton::exportFile), wxEVT_BUTTON);
    EXPECT_EQ(chooser.requests.back().wildcard,
              "Binary files (*.bin)|*.bin;*.BIN|Portable binary files (*.bip)|*.bip;*.BIP");
    EXPECT_EQ(dialogs.texts, std::vector<std::string>{"Error: Error saving file."});
    EXPECT_EQ(readBytes(target), "keep me");
    delete window;
}

} // namespace
