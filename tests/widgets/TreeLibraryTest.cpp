// The tree library window over materials: items and nodes stay in step through adding,
// dragging, renaming, importing and exporting; protected roots refuse every edit; roots are
// written back on destroy, but a root file that could not be read never is.

#include "LayoutTestSupport.h"
#include "LibraryTestSupport.h"
#include "WidgetTestSupport.h"

#include "widgets/ZavokTreeLibraryWidget.h"
#include "widgets_core/MaterialLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;
using ky::heat_conduction_2d::Material;

namespace
{

// The library is a template over the stored value. These aliases fix it to Material once for the
// whole file.
typedef ZavokTreeLibraryPanel<Material> Panel;
typedef ZavokTreeLibrary<Material> Tree;
typedef Tree::NodePtr NodePtr;

Material named(const std::wstring& name)
{
    Material m;
    m.name = name;
    return m;
}

// A leaf that belongs to no tree control yet. Such nodes are only written to files here, so their
// treeItem is not needed.
NodePtr item(const std::wstring& name)
{
    NodePtr node(new Tree::Node(false, false));
    node->value = named(name);
    return node;
}

// The first constructor argument is true here and false for a leaf. The children are taken by
// value and moved in, so nested calls can spell out a whole library in one expression.
NodePtr folder(const std::wstring& name, std::vector<NodePtr> children = {})
{
    NodePtr node(new Tree::Node(true, false));
    node->value = named(name);
    node->children = std::move(children);
    return node;
}

// Lists the direct children only, in order; what lies deeper needs a call of its own. Paired with
// shown, it compares the data with the control.
std::vector<std::wstring> names(const NodePtr& node)
{
    std::vector<std::wstring> out;
    for (const NodePtr& child : node->children)
        out.push_back(child->value.name);
    return out;
}

// Each test starts from two real library files in a scratch folder, a protected one and a writable
// one, loaded into a panel. Tests act through buttons, handlers or the tree's methods and then
// compare the nodes (names) with the items (shown).
class TreeLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MaterialLibraryFiles files;
        defaultsPath = scratch.path("defaults.bin");
        userPath = scratch.path("user.bin");
        // The files must exist before setRoots reads them. A failed ASSERT in SetUp also keeps the
        // test body from running on half a fixture.
        ASSERT_TRUE(files.saveToFile(defaultsPath, libraryBinaryArchive,
                                     folder(L"d", {item(L"Brick"), item(L"Wood")})));
        // Three items, then folder F with the subfolder G (holding g1) and the item f1: enough
        // depth for moves between folders and into descendants. The saved name "u" is not kept;
        // the root takes its label as its name.
        ASSERT_TRUE(files.saveToFile(
            userPath, libraryBinaryArchive,
            folder(L"u", {item(L"A1"), item(L"A2"), item(L"A3"),
                          folder(L"F", {folder(L"G", {item(L"g1")}), item(L"f1")})})));
        // The host window owns the panel as its child, so the plain pointers are not deleted here.
        panel = new Panel(host.get());
        tree = panel->getTree();
        // Switched off so that tearing down the window does not write the files; saving is tested
        // explicitly where it matters.
        tree->writeRootsOnDestroy = false;
        tree->setRoots("Materials", roots());
    }

    // The order is relied upon: index 0 is the protected root and index 1 the user's, which is how
    // defaults() and user() find them.
    std::vector<TreeLibraryRoot> roots() const
    {
        TreeLibraryRoot defaults, user;
        defaults.label = L"Default materials";
        defaults.path = defaultsPath;
        defaults.readOnly = true;
        user.label = L"User materials";
        user.path = userPath;
        return {defaults, user};
    }

    // This and user() look the root up on every call, so after a root has been replaced they
    // return the new node and not the one loaded in SetUp.
    NodePtr defaults() const { return tree->files().rootNodes[0]; }
    NodePtr user() const { return tree->files().rootNodes[1]; }
    // The first match wins when names repeat. Without a match the test is marked as failed and an
    // empty pointer comes back, so ask for names that exist at that moment.
    NodePtr child(const NodePtr& node, const std::wstring& name) const
    {
        for (const NodePtr& c : node->children)
            if (c->value.name == name)
                return c;
        ADD_FAILURE() << "no child named " << wxString(name).utf8_string();
        return NodePtr();
    }
    // A node stores the bare id of its item; the control's methods need it wrapped.
    static wxTreeItemId itemOf(const NodePtr& node) { return wxTreeItemId(node->treeItem); }
    void select(const NodePtr& node) { tree->SelectItem(itemOf(node)); }

    /// The item texts below the node's item, which must match the node's children.
    std::vector<std::wstring> shown(const NodePtr& node) const
    {
        std::vector<std::wstring> out;
        // The cookie holds the position between GetFirstChild and GetNextChild. The loop ends when
        // the control returns an invalid id.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(itemOf(node), cookie); c.IsOk();
             c = tree->GetNextChild(itemOf(node), cookie))
        {
            out.push_back(tree->GetItemText(c).ToStdWstring());
            // Checks the link in both directions: the item leads to a node, and that node must
            // lead back to the same item.
            EXPECT_EQ(tree->getNode(c)->treeItem, c.GetID());
        }
        return out;
    }

    void click(TreeLibraryButton which)
    {
        sendCommand(panel->button(which), wxEVT_BUTTON);
    }

    // Plays both halves of a drag. The result says whether the drag was allowed to begin, not
    // whether the drop changed anything: a refused drop also returns true, so the tests compare
    // the names afterwards.
    bool drag(const NodePtr& dragged, const NodePtr& drop)
    {
        wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, tree, itemOf(dragged));
        begin.Veto(); // as the toolkit sends it: a drag must be allowed explicitly
        tree->OnBeginDrag(begin);
        if (!begin.IsAllowed())
            return false;
        // The item of the end event is the one under the pointer, that is the target. The tree has
        // to remember the dragged item from the begin event.
        wxTreeEvent end(wxEVT_TREE_END_DRAG, tree, itemOf(drop));
        tree->OnEndDrag(end);
        return true;
    }

    // The order of the members matters. The working directory is set before SetUp builds the panel
    // with its icons, and on the way out the host goes first, while the scratch folder still
    // exists.
    ScopedWorkingDirectory icons{dataFolder()};
    ScratchFolder scratch;
    HostFrame host;
    std::wstring defaultsPath, userPath;
    Panel* panel = nullptr;
    Tree* tree = nullptr;
};

TEST_F(TreeLibraryTest, RootsAreReadNamedAndShownUnderTheTopItem)
{
    EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), "Materials");
    // The roots are ordinary children of a top node, so shown works on it as on a folder.
    EXPECT_EQ(shown(tree->files().topNode),
              (std::vector<std::wstring>{L"Default materials", L"User materials"}));
    EXPECT_EQ(shown(defaults()), (std::vector<std::wstring>{L"Brick", L"Wood"}));
    EXPECT_EQ(shown(user()), names(user()));
    // Protection is set on the root alone in roots(), yet it reaches the items below it.
    EXPECT_TRUE(child(defaults(), L"Brick")->ReadOnly);
    EXPECT_FALSE(child(user(), L"A1")->ReadOnly);
    EXPECT_EQ(tree->getParentNode(child(user(), L"A2")), user());
    // f1 lies two levels below its root; the search climbs through F and ends at index 1, the
    // user's library.
    EXPECT_EQ(tree->findRootIndex(child(child(user(), L"F"), L"f1")), 1);
}

TEST_F(TreeLibraryTest, AddEveryItemShowsTheValuesInReverseAndAnItemStandsForItsFolder)
{
    // Without an owner that collects items the button stays off.
    select(user());
    // The fixture installs no callbacks, so there is nobody who could supply the values.
    EXPECT_FALSE(panel->button(TreeLibraryButton::addEvery)->IsEnabled());
    // The third callback is the one that fills the list for this button; the others stay empty.
    panel->setCallbacks({}, {},
                        [](std::vector<Material>& values)
                        { values = {named(L"A"), named(L"B"), named(L"C")}; },
                        {}, {}, {}, {}, {});
    // Kept as a pointer, since the same folder is examined again after the insertion.
    const NodePtr f = child(user(), L"F");
    select(child(f, L"f1")); // an item: the values go into its folder
    ASSERT_TRUE(panel->button(TreeLibraryButton::addEvery)->IsEnabled());
    click(TreeLibraryButton::addEvery);
    // Every value goes to the front of F in turn: A gives A, G, f1, then B gives B, A, G, f1, and
    // C ends up first.
    EXPECT_EQ(names(f), (std::vector<std::wstring>{L"C", L"B", L"A", L"G", L"f1"}));
    EXPECT_EQ(shown(f), names(f));
    EXPECT_EQ(tree->getSelectedNode()->value.name, L"C"); // the last one inserted
}

TEST_F(TreeLibraryTest, AddUpdateAndSubtreeGoThroughTheOwnersCallbacks)
{
    std::vector<std::wstring> sent;
    // Captured by reference below: assigning to next changes what the following click receives.
    Material next = named(L"New");
    panel->setCallbacks([&](const Material& m) { sent.push_back(m.name); },
                        [&](Material& m)
                        {
                            // The value is filled in first, and the result then decides whether it
                            // is used; an empty name stands for an owner with nothing to offer.
                            m = next;
                            return !next.name.empty();
                        },
                        {}, {}, {}, {}, {}, {});
    // The root is the target of the first add. The new item becomes the selection, which is why
    // send and update work on it without another select.
    select(user());
    click(TreeLibraryButton::add);
    click(TreeLibraryButton::send);
    EXPECT_EQ(names(user()).front(), L"New");
    next = named(L"Renewed");
    click(TreeLibraryButton::update);
    // The update keeps the position: the same place in the list has the new name, in the node and
    // in the item text.
    EXPECT_EQ(names(user()).front(), L"Renewed");
    EXPECT_EQ(shown(user()).front(), L"Renewed");

    // A folder is neither sent nor updated; the refusal says why.
    click(TreeLibraryButton::addSubtree);
    // The selection was an item, so the new folder goes to the front of the folder that holds it,
    // here the root. It is selected as well, which sets up the two refusals below.
    EXPECT_TRUE(user()->children.front()->subtree);
    EXPECT_EQ(names(user()).front(), L"Subtree");
    {
        ScriptedDialogs dialogs;
        click(TreeLibraryButton::send);
        click(TreeLibraryButton::update);
        // Two clicks but one message: sending a folder does nothing silently, while updating it is
        // answered with an error.
        EXPECT_EQ(dialogs.texts, std::vector<std::string>{"Error: Only items can be updated."});
    }
    // The single entry from the first send; the folder did not reach the owner.
    EXPECT_EQ(sent, std::vector<std::wstring>{L"New"});

    // An owner without a value adds nothing; a value without a name is not inserted.
    const std::size_t count = user()->children.size();
    next = named(L"");
    // Two separate guards: here the callback returns false, while addNode in the next line gets an
    // unnamed value directly, past any callback.
    click(TreeLibraryButton::add);
    tree->addNode(named(L""), false);
    EXPECT_EQ(user()->children.size(), count);
}

TEST_F(TreeLibraryTest, WhatIsAddedWhereNothingCanBeTakenGoesToTheUsersRoot)
{
    panel->setCallbacks({},
                        [&](Material& m)
                        {
                            m = named(L"Added");
                            return true;
                        },
                        {}, {}, {}, {}, {}, {});
    // The library's top folder, the read-only root, an item of it, and no selection at all.
    const std::size_t defaultCount = defaults()->children.size();
    // The ids are collected before the first round. They stay valid because nothing is added to or
    // removed from the read-only root. The default-constructed id stands for no selection.
    for (const wxTreeItemId& where : {tree->GetRootItem(), itemOf(defaults()),
                                      itemOf(defaults()->children.front()), wxTreeItemId()})
    {
        if (where.IsOk())
            tree->SelectItem(where);
        else
            tree->UnselectAll();
        // Measured anew in every round, since each one leaves another item in the user's root.
        const std::size_t before = user()->children.size();
        click(TreeLibraryButton::add);
        // Checked before front() is used, which needs at least one element.
        ASSERT_EQ(user()->children.size(), before + 1);
        EXPECT_EQ(names(user()).front(), L"Added");
        EXPECT_EQ(shown(user()).front(), L"Added");
        // The added item is selected, so the user sees where it went even though something else
        // had been selected.
        EXPECT_EQ(tree->GetSelection(), itemOf(user()->children.front()));
    }
    // None of the four additions ended up in the protected root.
    EXPECT_EQ(defaults()->children.size(), defaultCount);
}

TEST_F(TreeLibraryTest, DropsReorderMoveIntoFoldersAndNeverIntoTheDraggedSubtree)
{
    // The first of three items dropped on the third becomes the last.
    const NodePtr a1 = child(user(), L"A1");
    // A1 is taken out first, leaving A2, A3, F, and is then put at its target's old index 2, after
    // A3. Inserting before the target instead would make it impossible to move an item to the last
    // place.
    ASSERT_TRUE(drag(a1, child(user(), L"A3")));
    EXPECT_EQ(names(user()), (std::vector<std::wstring>{L"A2", L"A3", L"A1", L"F"}));
    EXPECT_EQ(shown(user()), names(user()));

    // Onto a folder: first in it. Onto an item of another folder: just before it.
    const NodePtr f = child(user(), L"F");
    // F now starts with A2, so the next drop finds f1 at index 2 and puts A3 there, pushing f1 to
    // 3.
    ASSERT_TRUE(drag(child(user(), L"A2"), f));
    EXPECT_EQ(names(f), (std::vector<std::wstring>{L"A2", L"G", L"f1"}));
    ASSERT_TRUE(drag(child(user(), L"A3"), child(f, L"f1")));
    EXPECT_EQ(names(f), (std::vector<std::wstring>{L"A2", L"G", L"A3", L"f1"}));
    EXPECT_EQ(shown(f), names(f));

    // A folder dropped onto its own descendant (or itself) is refused, the tree unchanged.
    const NodePtr g = child(f, L"G");
    // The drag itself may begin, because F is writable, so drag returns true; it is the end of the
    // drag that refuses. Carrying it out would make F its own descendant and cut it off from the
    // root.
    ASSERT_TRUE(drag(f, g));
    ASSERT_TRUE(drag(f, child(g, L"g1")));
    EXPECT_EQ(names(user()), (std::vector<std::wstring>{L"A1", L"F"}));
    EXPECT_EQ(names(f), (std::vector<std::wstring>{L"A2", L"G", L"A3", L"f1"}));
    // G and its item are compared too, as a half-done move would show up at the drop target.
    EXPECT_EQ(names(g), std::vector<std::wstring>{L"g1"});
    EXPECT_EQ(shown(g), names(g));

    // Protected items and the top item are not dragged, whatever is selected; nothing is
    // dropped into a protected root.
    select(user());
    // These two fail at the begin event, although the selection is a writable folder: the dragged
    // item decides.
    EXPECT_FALSE(drag(child(defaults(), L"Brick"), user()));
    EXPECT_FALSE(drag(tree->files().topNode, user()));
    // Here the item may be dragged and the target refuses, so both roots have to be compared.
    ASSERT_TRUE(drag(child(user(), L"A1"), child(defaults(), L"Wood")));
    EXPECT_EQ(names(defaults()), (std::vector<std::wstring>{L"Brick", L"Wood"}));
    EXPECT_EQ(names(user()), (std::vector<std::wstring>{L"A1", L"F"}));
}

TEST_F(TreeLibraryTest, LabelEditsRenameWritableNodesAndAnEmptyLabelKeepsTheName)
{
    const NodePtr a2 = child(user(), L"A2");
    // Plays an edit from start to end and returns whether the new label was accepted. A refusal at
    // the start and a veto at the end both give false, so the stored name is checked separately.
    auto edit = [&](const NodePtr& node, const wxString& label, bool cancelled = false)
    {
        wxTreeEvent begin(wxEVT_TREE_BEGIN_LABEL_EDIT, tree, itemOf(node));
        tree->OnBeginLabelEdit(begin);
        if (!begin.IsAllowed())
            return false;
        wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT, tree, itemOf(node));
        end.SetLabel(label);
        // A cancelled edit still carries a label in its event, which must then be ignored.
        end.SetEditCanceled(cancelled);
        tree->OnEndLabelEdit(end);
        return end.IsAllowed();
    };
    select(user()); // the edited item is checked, not the selection
    EXPECT_TRUE(edit(a2, "Plaster"));
    EXPECT_EQ(a2->value.name, L"Plaster");
    // The end event is vetoed, so the control keeps the old text, matching the node's unchanged
    // name.
    EXPECT_FALSE(edit(a2, ""));
    EXPECT_FALSE(edit(a2, "Ignored", true));
    EXPECT_EQ(a2->value.name, L"Plaster");
    EXPECT_FALSE(edit(child(defaults(), L"Wood"), "Oak"));
    // The root is writable, but its name is the label given by the program, so it cannot be
    // renamed; the top item is refused in the same way.
    EXPECT_FALSE(edit(user(), "Mine"));
    EXPECT_FALSE(edit(tree->files().topNode, "All"));
    EXPECT_EQ(child(defaults(), L"Wood")->value.name, L"Wood");
    EXPECT_EQ(user()->value.name, L"User materials");
}

TEST_F(TreeLibraryTest, ProtectedSelectionsDisableEditingAndRootsAreNotRemoved)
{
    // An empty collector is installed so that the addEvery button is off because of the selection,
    // and not for lack of an owner.
    panel->setCallbacks({}, {}, [](std::vector<Material>&) {}, {}, {}, {}, {}, {});
    const TreeLibraryButton editing[] = {
        TreeLibraryButton::add,    TreeLibraryButton::update, TreeLibraryButton::addSubtree,
        TreeLibraryButton::addEvery, TreeLibraryButton::remove, TreeLibraryButton::import};
    // Three kinds of protected selection: a read-only item, its root, and the top node above all
    // roots.
    for (const NodePtr& node : {child(defaults(), L"Brick"), defaults(), tree->files().topNode})
    {
        select(node);
        for (TreeLibraryButton b : editing)
        {
            EXPECT_FALSE(panel->button(b)->IsEnabled()) << static_cast<int>(b);
            // Its tool tip says why, below its name.
            EXPECT_EQ(panel->button(b)->GetToolTipText().AfterFirst('\n'),
                      "Select a folder of the user's library: the selection cannot be changed.")
                << static_cast<int>(b);
        }
        // Sending and exporting only read the library, so protection does not affect them.
        EXPECT_TRUE(panel->button(TreeLibraryButton::send)->IsEnabled());
        EXPECT_TRUE(panel->button(TreeLibraryButton::exportFile)->IsEnabled());
    }
    select(user());
    EXPECT_TRUE(panel->button(TreeLibraryButton::add)->IsEnabled());
    // No second line: a button that can be used has no reason to give.
    EXPECT_EQ(panel->button(TreeLibraryButton::add)->GetToolTipText(), "Add item");
    // The user's root can be changed but not removed, so this button has its own reason, different
    // from the one above.
    EXPECT_FALSE(panel->button(TreeLibraryButton::remove)->IsEnabled());
    EXPECT_EQ(panel->button(TreeLibraryButton::remove)->GetToolTipText(),
              "Remove item\nA root folder of the library cannot be removed.");

    ScriptedDialogs dialogs;
    // Yes is prepared although no question is expected: if one were asked, the removal would go
    // ahead and the later checks would fail.
    dialogs.answers = {wxID_YES};
    wxKeyEvent del(wxEVT_KEY_DOWN);
    del.m_keyCode = WXK_DELETE;
    wxTreeEvent key(wxEVT_TREE_KEY_DOWN, tree);
    // The tree event only wraps the key event. The same object is used again below for an item
    // that may be removed.
    key.SetKeyEvent(del);
    tree->OnKeyDown(key); // a library root: no question, nothing removed
    EXPECT_TRUE(dialogs.texts.empty());
    // Called directly, past the disabled button and the key handler, to show that removeItem
    // checks for itself.
    tree->removeItem(itemOf(user()));
    tree->removeItem(tree->GetRootItem());
    tree->removeItem(itemOf(child(defaults(), L"Wood")));
    EXPECT_EQ(dialogs.texts,
              (std::vector<std::string>{"Error: Can't remove this item.", "Error: Can't remove root.",
                                        "Error: Can't remove this item."}));
    EXPECT_EQ(tree->files().topNode->children.size(), 2u);
    EXPECT_EQ(names(defaults()).size(), 2u);

    dialogs.texts.clear();
    dialogs.answers = {wxID_YES};
    // An ordinary writable item now: the same key leads to the question, and Yes removes A2 from
    // both the nodes and the items.
    select(child(user(), L"A2"));
    tree->OnKeyDown(key);
    EXPECT_EQ(dialogs.texts,
              std::vector<std::string>{"Warning: Do you really want to delete selected items?"});
    EXPECT_EQ(names(user()), (std::vector<std::wstring>{L"A1", L"A3", L"F"}));
    EXPECT_EQ(shown(user()), names(user()));
}

TEST_F(TreeLibraryTest, ImportsAskBeforeReplacingTheSameKindAndAppendOtherwise)
{
    const std::wstring lib = scratch.path("folder.bin");
    // Written through the tree's own file object in the same format that is used for loading it
    // below.
    ASSERT_TRUE(tree->files().saveToFile(lib, libraryBinaryArchive,
                                         folder(L"Loaded", {item(L"x"), item(L"y")})));
    const NodePtr f = child(user(), L"F");
    ScriptedDialogs dialogs;
    // Asked only when the selection and the loaded node are of the same kind, here two folders,
    // because only then can one take the place of the other.
    const std::string question =
        "Library: Do you want to replace selected subtree with loaded library?";

    // No: the read folder becomes the selected folder's last child, writable.
    select(f);
    dialogs.answers = {wxID_NO};
    tree->loadFromFile(lib, libraryBinaryArchive);
    EXPECT_EQ(dialogs.texts, std::vector<std::string>{question});
    EXPECT_EQ(names(f), (std::vector<std::wstring>{L"G", L"f1", L"Loaded"}));
    EXPECT_EQ(shown(f), names(f));
    // The protection of the target counts, and F is writable, so the imported folder can be edited
    // at once.
    EXPECT_FALSE(f->children.back()->ReadOnly);

    // An item selected: appended to its folder without asking.
    dialogs.texts.clear();
    select(child(user(), L"A2"));
    tree->loadFromFile(lib, libraryBinaryArchive);
    // An item and a folder are of different kinds, so there is nothing to replace and nothing to
    // ask.
    EXPECT_TRUE(dialogs.texts.empty());
    EXPECT_EQ(names(user()).back(), L"Loaded");

    // Yes: the selected folder is replaced in place.
    select(f);
    dialogs.answers = {wxID_YES};
    tree->loadFromFile(lib, libraryBinaryArchive);
    EXPECT_EQ(dialogs.texts, std::vector<std::string>{question});
    // F was at index 3 and its replacement sits there too; the second "Loaded" at index 4 is the
    // one appended in the step before.
    EXPECT_EQ(names(user()), (std::vector<std::wstring>{L"A1", L"A2", L"A3", L"Loaded", L"Loaded"}));
    EXPECT_EQ(shown(user()), names(user()));
    // The content at index 3 proves that the file was taken over, not just the name.
    EXPECT_EQ(names(user()->children[3]),
              (std::vector<std::wstring>{L"x", L"y"}));

    // An unreadable file changes nothing and says so.
    dialogs.texts.clear();
    writeBytes(scratch.path("junk.bin"), "not a library");
    select(user());
    tree->loadFromFile(scratch.path("junk.bin"), libraryBinaryArchive);
    EXPECT_EQ(dialogs.texts, std::vector<std::string>{"Error: Error loading file."});
    // Still A1, A2, A3 and the two loaded folders: the file is read before the tree is touched.
    EXPECT_EQ(names(user()).size(), 5u);
}

TEST_F(TreeLibraryTest, AReplacedLibraryRootStaysTheRootThatIsSavedBack)
{
    const std::wstring lib = scratch.path("folder.bip");
    // Saved in the text form under ".bip", while the user's root file is binary, so the two
    // formats can be told apart below.
    ASSERT_TRUE(tree->files().saveToFile(lib, libraryTextArchive, folder(L"Loaded", {item(L"x")})));
    ScriptedDialogs dialogs;
    dialogs.answers = {wxID_YES};
    select(user());
    // The format comes from the file name, as it does when a user picks a file.
    tree->loadFromFile(lib, getFileFormat(lib));
    EXPECT_EQ(user()->value.name, L"Loaded");
    // A root is referred to twice, in rootNodes and among the top node's children. Both must point
    // to the new node, or the window would show one library and save another.
    EXPECT_EQ(tree->files().topNode->children[1], user());
    // The replacement is selected and still counts as a root, so it remains protected from
    // removal.
    EXPECT_TRUE(tree->isSelectedRoot());
    EXPECT_FALSE(panel->button(TreeLibraryButton::remove)->IsEnabled());
    // Saved explicitly, because the fixture has turned off writing on destroy.
    ASSERT_TRUE(tree->saveRoot(1));
    // Read back as binary: the root keeps its own path and format, whatever format the replacement
    // came from.
    const NodePtr back =
        tree->files().readLibraryFile(userPath, libraryBinaryArchive, -1, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(names(back), std::vector<std::wstring>{L"x"});
}

TEST_F(TreeLibraryTest, ExportKindFollowsTheNameAndTheDialogsOfferBothCases)
{
    // Answers file dialogs from paths and keeps what each dialog was asked for in requests, so the
    // wildcard and the style can be checked without a window.
    ScriptedFileDialog files;
    select(child(user(), L"F"));
    // A name without an extension falls back to the binary archive; ".bip" in the second export
    // selects the text form.
    files.paths = {scratch.path("lib")};
    click(TreeLibraryButton::exportFile);
    files.paths = {scratch.path("lib.bip")};
    click(TreeLibraryButton::exportFile);
    // Both requests must exist before they are indexed.
    ASSERT_EQ(files.requests.size(), 2u);
    // Both cases are listed because file patterns are case sensitive on some platforms. Each kind
    // has its own entry, since the choice decides how the file is written.
    EXPECT_EQ(files.requests[0].wildcard, "Binary files (*.bin)|*.bin;*.BIN|"
                                          "Portable binary files (*.bip)|*.bip;*.BIP");
    EXPECT_TRUE(files.requests[0].style & wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(files.requests[0].message, "Select a file");
    EXPECT_EQ(files.requests[0].name, "filedlg");

    // "lib" is a binary archive (length-prefixed header), "lib.bip" the text form.
    const std::string binary = readBytes(scratch.path("lib"));
    const std::string text = readBytes(scratch.path("lib.bip"));
    // The header text "serialization::archive" has 22 characters, and 22 is 0x16. The binary form
    // starts with that length and has the text at offset 4, while the text form spells out "22 "
    // in decimal.
    EXPECT_EQ(binary.substr(0, 1), std::string(1, '\x16'));
    EXPECT_EQ(binary.find("serialization::archive"), 4u);
    // rfind with position 0 can only match at the very start, so this is a test for a prefix.
    EXPECT_EQ(text.rfind("22 serialization::archive", 0), 0u);
    for (const std::wstring& path : {scratch.path("lib"), scratch.path("lib.bip")})
    {
        // Reading picks the format from the name just as writing did, so both files must give back
        // the same folder.
        const NodePtr back = tree->files().readLibraryFile(path, getFileFormat(path), -1, true);
        ASSERT_TRUE(back);
        EXPECT_EQ(names(back), (std::vector<std::wstring>{L"G", L"f1"}));
    }

    // Adds the comma separated entry to the import dialog, as the wildcard below shows.
    panel->setCsvOptions(true, true);
    select(user());
    files.paths.clear(); // cancelled: nothing read
    click(TreeLibraryButton::import);
    // Importing offers both archive kinds in one entry, since the name of the chosen file settles
    // the format.
    EXPECT_EQ(files.requests.back().wildcard,
              "Binary files (*.bin;*.bip)|*.bin;*.bip;*.BIN;*.BIP|"
              "Comma separated files (*.csv)|*.csv;*.CSV");
    EXPECT_EQ(files.requests.back().style, static_cast<long>(wxFD_OPEN));
    // The fixture's four children A1, A2, A3 and F are untouched.
    EXPECT_EQ(names(user()).size(), 4u);
    // The text before the bar is for the reader and stays as it is. After it, the upper-case
    // patterns follow the given ones, so two patterns become four.
    EXPECT_EQ(caseFoldedWildcard("jpeg files (*.jpeg)|*.jpg;*.jpeg"),
              "jpeg files (*.jpeg)|*.jpg;*.jpeg;*.JPG;*.JPEG");
}

// Does without the fixture, which turns off the very writing that is tested here. The three roots
// cover a protected file, an unreadable one and a missing one.
TEST(TreeLibraryWindow, WritableRootsAreWrittenOnDestroyButUnreadFilesAreKept)
{
    ScopedWorkingDirectory icons(dataFolder());
    ScratchFolder scratch;
    const std::wstring defaultsPath = scratch.path("defaults.bin");
    const std::wstring userPath = scratch.path("user.bin");
    const std::wstring otherPath = scratch.path("other.bin");
    MaterialLibraryFiles files;
    ASSERT_TRUE(files.saveToFile(defaultsPath, libraryBinaryArchive,
                                 folder(L"d", {item(L"Brick")})));
    // Begins like a text archive but cannot be read as a library. The exact bytes are kept for
    // comparison after the window has closed.
    const std::string damaged = "22 serialization::archive 18 damaged user library";
    writeBytes(userPath, damaged);
    // Taken before any window opens, so that even a rewrite with equal content but other bytes
    // would be noticed.
    const std::string defaultsBytes = readBytes(defaultsPath);

    TreeLibraryRoot d, u, o;
    d.label = L"Default materials";
    d.path = defaultsPath;
    d.readOnly = true;
    u.label = L"User materials";
    u.path = userPath;
    o.label = L"Other"; // missing file: starts empty without a warning
    o.path = otherPath;
    // Opens a fresh window over the same three roots. The caller owns it and deletes it, which is
    // the moment when the roots are written.
    auto open = [&]
    {
        return new ZavokTreeLibraryWidget<wxFrame, Material>(
            nullptr, wxID_ANY, "Material library", wxDefaultPosition, wxDefaultSize,
            wxDEFAULT_FRAME_STYLE, {}, {}, {}, {}, {}, {}, {}, {}, "Materials", {d, u, o});
    };

    ScriptedDialogs dialogs;
    auto* window = open();
    // One message for two files that gave nothing: the damaged one is reported, the missing one is
    // not. The count has to hold before texts[0] is read.
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_NE(dialogs.texts[0].find(wxString(userPath).utf8_string()), std::string::npos);
    EXPECT_EQ(dialogs.texts[0].find(wxString(otherPath).utf8_string()), std::string::npos);
    Tree* tree = window->getPanel()->getTree();
    // Index 2 is the third root in the list, the one whose file does not exist yet.
    tree->SelectItem(wxTreeItemId(tree->files().rootNodes[2]->treeItem));
    tree->addNode(named(L"Steel"), false);
    // Deleted directly and not through Destroy, which would only queue the window; the files have
    // to be written before the next line reads them.
    delete window;
    // The damaged file is unchanged because nothing was added to its root; an empty library
    // written over it would have lost what might still be recovered.
    EXPECT_EQ(readBytes(userPath), damaged);
    EXPECT_EQ(readBytes(defaultsPath), defaultsBytes);
    // The missing file has been created, with the one item that was added.
    const NodePtr other = files.readLibraryFile(otherPath, libraryBinaryArchive, -1, false);
    ASSERT_TRUE(other);
    EXPECT_EQ(names(other), std::vector<std::wstring>{L"Steel"});

    // Something added to the unread root: the old file moves to ".bak" first.
    dialogs.texts.clear();
    window = open();
    // The damaged file is still in place after the first run, so opening again gives the same
    // warning.
    EXPECT_EQ(dialogs.texts.size(), 1u);
    // The old tree went with the first window, so its pointer has to be fetched anew.
    tree = window->getPanel()->getTree();
    tree->SelectItem(wxTreeItemId(tree->files().rootNodes[1]->treeItem));
    // This makes the root worth saving although its file could not be read.
    tree->addNode(named(L"Glass"), false);
    delete window;
    // The old content survives byte for byte under the new name, and the usual path holds a
    // readable library with just the added item.
    EXPECT_EQ(readBytes(userPath + L".bak"), damaged);
    const NodePtr user = files.readLibraryFile(userPath, libraryBinaryArchive, -1, false);
    ASSERT_TRUE(user);
    EXPECT_EQ(names(user), std::vector<std::wstring>{L"Glass"});
    // Neither run wrote to the protected root.
    EXPECT_EQ(readBytes(defaultsPath), defaultsBytes);
}

} // namespace
