// Operation records and the bounded undo history.

#include "NodeTestManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace editing_test;
using ky::geometry::OperationHistory;

namespace
{

/// A record that logs its applications: +id when applied in its first sense, -id inverted.
class LoggingRecord : public Graph2DOperationResultRoot
{
public:
    // The record starts in SelectNew, so that type stands for its forward sense and whatever an
    // inversion turns it into stands for the undone one. The log is held by reference and must
    // outlive the record, which is why the tests declare the vector before the history.
    LoggingRecord(int id_, std::vector<int>& log_)
        : Graph2DOperationResultRoot(SelectNew), id(id_), log(log_)
    {
    }
    bool apply() override
    {
        // The sign comes from the type at the time of the call. An undo shows up as a negative id
        // because the record was inverted before it was applied.
        log.push_back(type == SelectNew ? id : -id);
        return true;
    }
    int id;
    std::vector<int>& log;
};

TEST(OperationHistory, CapacityKeepsTheNewestRecords)
{
    std::vector<int> log;
    OperationHistory history(40);
    for (int i = 1; i <= 41; ++i)
        EXPECT_TRUE(history.push(boost::make_shared<LoggingRecord>(i, log)));
    // With room for 40, pushing 41 records costs the oldest one and keeps records 2 to 41.
    ASSERT_EQ(history.size(), 40u);
    int undone = 0;
    // The loop relies on undo() returning false once no step is left, so the count equals the
    // number of records kept.
    while (history.undo())
        ++undone;
    EXPECT_EQ(undone, 40);
    // Pushing must not apply a record, because the caller has already made the edit. If push()
    // applied it, the log would hold 41 more entries than the 40 undos.
    ASSERT_EQ(log.size(), 40u);
    EXPECT_EQ(log.front(), -41);
    EXPECT_EQ(log.back(), -2) << "record 1 was dropped";
    EXPECT_FALSE(history.undo()) << "silent at the beginning";
}

TEST(OperationHistory, PushAfterUndoDropsTheRedoTail)
{
    std::vector<int> log;
    OperationHistory history(40);
    for (int i = 1; i <= 4; ++i)
        history.push(boost::make_shared<LoggingRecord>(i, log));
    // Two undos leave records 1 and 2 applied, with 3 and 4 waiting for redo. Pushing 5 discards
    // those two, so the size is 1, 2 and 5, that is 3.
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.undo());
    history.push(boost::make_shared<LoggingRecord>(5, log));
    EXPECT_EQ(history.size(), 3u);
    // The undos above logged -4 and -3. Clearing them lets the next checks see just what redo and
    // the last undo apply.
    log.clear();
    EXPECT_FALSE(history.redo());
    EXPECT_TRUE(log.empty()) << "redo after a push is a no-op";
    EXPECT_TRUE(history.undo());
    EXPECT_EQ(log, std::vector<int>{-5});
}

TEST(OperationHistory, UndoWithDiscardCannotBeRedone)
{
    std::vector<int> log;
    OperationHistory history(40);
    history.push(boost::make_shared<LoggingRecord>(1, log));
    history.push(boost::make_shared<LoggingRecord>(2, log));
    // With the argument true the record is still applied inverted, hence the -2 in the log, but it
    // then leaves the history. The size falls from 2 to 1 and redo finds nothing.
    EXPECT_TRUE(history.undo(true));
    EXPECT_EQ(history.size(), 1u);
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(log, std::vector<int>{-2});
}

TEST(OperationHistory, RefusesEmptySteps)
{
    std::vector<int> log;
    OperationHistory history(40);
    // A step that could change nothing is turned away at the door, so an undo never appears to do
    // nothing. A null record and a compound without children both count as such.
    EXPECT_FALSE(history.push(nullptr));
    EXPECT_FALSE(history.push(
        boost::make_shared<Graph2DOperationResultRoot>(Graph2DOperationResultRoot::Compound)));
    auto nested =
        boost::make_shared<Graph2DOperationResultRoot>(Graph2DOperationResultRoot::Compound);
    // Looking at whether the outer compound has children is not enough here, since it has one. The
    // check has to descend until it meets a record that is not a compound.
    nested->children.push_back(
        boost::make_shared<Graph2DOperationResultRoot>(Graph2DOperationResultRoot::Compound));
    EXPECT_FALSE(history.push(nested)) << "a compound of empty compounds changes nothing";
    EXPECT_EQ(history.size(), 0u);

    // A capacity of zero makes push() return false even for a real record, because the result
    // tells whether the step was kept.
    OperationHistory none(0);
    EXPECT_FALSE(none.push(boost::make_shared<LoggingRecord>(1, log)));
    EXPECT_FALSE(none.undo());
}

// The edit listener is how a project learns that it differs from its file: every step that
// changes data, done, undone or redone, and no step that only changes the selection.
TEST(OperationHistory, EditListenerHearsDataStepsButNotSelections)
{
    typedef Graph2DOperationResultRoot R;
    // These plain root records carry a type but no graph, which is enough here because the
    // listener is judged by the type of the step alone.
    const auto step = [](R::OperationType type) { return boost::make_shared<R>(type); };
    const auto compound = [](std::initializer_list<R::pointer_t> children)
    {
        auto c = boost::make_shared<R>(R::Compound);
        c->children.assign(children.begin(), children.end());
        return c;
    };
    struct Case
    {
        const char* name;
        R::pointer_t record;
        // True if the listener should hear the step. One data step anywhere inside a compound, at
        // any depth, makes the whole compound an edit.
        bool edit;
    };
    const std::vector<Case> cases = {
        {"insert", step(R::Insert), true},
        {"remove", step(R::Remove), true},
        {"move", step(R::MoveToNew), true},
        {"selection", step(R::SelectNew), false},
        {"compound of selections", compound({step(R::SelectNew), step(R::SelectOld)}), false},
        {"selection then insert", compound({step(R::SelectOld), step(R::Insert)}), true},
        {"nested move", compound({compound({step(R::MoveToOld)})}), true},
    };
    for (const Case& c : cases)
    {
        // The count runs on through the case: an edit gives 1 after push, 2 after undo and 3 after
        // redo, while a selection step stays at 0. Undo inverts the type, so both senses of a step
        // must be classed alike.
        int heard = 0;
        OperationHistory history(40);
        history.setEditListener([&heard] { ++heard; });
        ASSERT_TRUE(history.push(c.record)) << c.name;
        EXPECT_EQ(heard, c.edit ? 1 : 0) << c.name << ": push";
        ASSERT_TRUE(history.undo()) << c.name;
        EXPECT_EQ(heard, c.edit ? 2 : 0) << c.name << ": undo";
        ASSERT_TRUE(history.redo()) << c.name;
        EXPECT_EQ(heard, c.edit ? 3 : 0) << c.name << ": redo";
        history.clear();
        EXPECT_FALSE(history.undo());
        EXPECT_EQ(heard, c.edit ? 3 : 0) << c.name << ": clearing is no edit";
    }

    // A history that keeps nothing still saw the edit happen; an empty step is none.
    int heard = 0;
    // The edit was already made when push() is called, so the listener must be told even though
    // the record is not kept. Otherwise a project could differ from its file without knowing it.
    OperationHistory none(0);
    none.setEditListener([&heard] { ++heard; });
    EXPECT_FALSE(none.push(step(R::Insert)));
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(none.push(boost::make_shared<R>(R::Compound)));
    EXPECT_EQ(heard, 1);
}

TEST(OperationHistory, InvertOfACompoundReversesAndInvertsItsChildren)
{
    std::vector<int> log;
    auto compound =
        boost::make_shared<Graph2DOperationResultRoot>(Graph2DOperationResultRoot::Compound);
    // Children are applied from front to back. Undoing 1, 2, 3 therefore needs the list reversed
    // as well as each child inverted, which gives -3, -2, -1; a second inversion restores both
    // order and senses.
    for (int i = 1; i <= 3; ++i)
        compound->children.push_back(boost::make_shared<LoggingRecord>(i, log));
    compound->invert();
    compound->apply();
    EXPECT_EQ(log, (std::vector<int>{-3, -2, -1}));
    compound->invert();
    compound->apply();
    EXPECT_EQ(log, (std::vector<int>{-3, -2, -1, 1, 2, 3}));
}

/// The drawing as a comparable value: node positions and arch end positions, sorted.
std::pair<std::multiset<std::pair<double, double>>,
          std::multiset<std::pair<std::pair<double, double>, std::pair<double, double>>>>
snapshot(const Graph& g)
{
    // Multisets keep coincident nodes and doubled arches apart by count, where a set would merge
    // them. Values are compared instead of pointers, and an arch is entered as start then end, so
    // a flipped direction shows as a difference.
    std::multiset<std::pair<double, double>> nodes;
    for (const Node* n : g.nodes)
        nodes.insert({n->position.x, n->position.y});
    std::multiset<std::pair<std::pair<double, double>, std::pair<double, double>>> arches;
    for (const Arch* a : g.arches)
        arches.insert({{a->startNode->position.x, a->startNode->position.y},
                       {a->endNode->position.x, a->endNode->position.y}});
    return {nodes, arches};
}

// Compares nodes by identity. That works across undo and redo because removed nodes return as the
// same objects, not as copies.
std::set<Node*> selectionOf(const NodeTestManager& m)
{
    return std::set<Node*>(m.selection.nodes.begin(), m.selection.nodes.end());
}

class History : public ::testing::Test
{
protected:
    // The manager's clock function refers to this member, so it is declared first and destroyed
    // after the manager.
    ManualClock clock;
    boost::shared_ptr<Graph> graph = makeGraph();
    boost::shared_ptr<NodeTestManager> manager = boost::make_shared<NodeTestManager>(graph, clock);
    int notified = 0;

    void SetUp() override
    {
        // Counts change notifications. A test sets the counter back to zero when it wants to leave
        // out those of its own setup.
        manager->changeListeners.push_back([this] { ++notified; });
    }
};

TEST_F(History, UndoRedoOfACompoundRestoresGraphAndSelection)
{
    const std::vector<Node*> first = manager->insertPolyline({vec2(0, 0), vec2(1, 0)}, false);
    // An insertion leaves nothing selected, so a node is selected by hand to give the undo below a
    // selection to restore. Modifier 0 replaces the current selection.
    manager->selection.select({first[0]}, 0, manager);
    const auto before = snapshot(*graph);
    const std::set<Node*> selectedBefore = selectionOf(*manager);

    manager->insertPolyline({vec2(2, 2), vec2(3, 2), vec2(3, 3)}, true);
    const auto after = snapshot(*graph);
    EXPECT_TRUE(manager->selection.nodes.empty()) << "a shape insertion empties the selection";
    const auto record = manager->history.getRecords().back();

    notified = 0;
    manager->undo();
    EXPECT_EQ(snapshot(*graph), before);
    EXPECT_EQ(selectionOf(*manager), selectedBefore);
    // The selection keeps one position per selected node next to the node list. Undo has to
    // rebuild both, or a later drag would start from stale positions.
    EXPECT_EQ(manager->selection.positions.size(), 1u);
    EXPECT_EQ(manager->selection.positions[0], vec2(0, 0));
    EXPECT_EQ(notified, 2) << "each child notifies";

    manager->redo();
    EXPECT_EQ(snapshot(*graph), after);
    EXPECT_TRUE(manager->selection.nodes.empty());
    EXPECT_TRUE(manager->selection.positions.empty());
    // The undo reversed the children and the redo reversed them again, so the order and the types
    // must be those of the insertion: selection step first, insert step last.
    ASSERT_EQ(record->children.size(), 2u);
    EXPECT_EQ(record->children.front()->type, Graph2DOperationResultRoot::SelectNew);
    EXPECT_EQ(record->children.back()->type, Graph2DOperationResultRoot::Insert);

    // And back once more: the same objects go out and come in again.
    manager->undo();
    EXPECT_EQ(snapshot(*graph), before);
    manager->redo();
    EXPECT_EQ(snapshot(*graph), after);
}

TEST_F(History, UndoOfAPureSelectionChangeCallsTheListeners)
{
    const std::vector<Node*> nodes =
        manager->insertPolyline({vec2(0, 0), vec2(1, 0), vec2(1, 1)}, false);
    notified = 0;
    manager->selection.select({nodes[1], nodes[2]}, 0, manager);
    // select() leaves the change listeners alone, but applying its record through undo or redo
    // calls them, which gives 1 and then 2 below.
    EXPECT_EQ(notified, 0) << "a selection change does not touch the graph";
    manager->undo();
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(manager->selection.nodes.empty());
    manager->redo();
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(selectionOf(*manager), (std::set<Node*>{nodes[1], nodes[2]}));
}

TEST_F(History, ModifierRuleRecordsOnlyRealChanges)
{
    const std::vector<Node*> nodes =
        manager->insertPolyline({vec2(0, 0), vec2(1, 0), vec2(1, 1)}, false);
    // Three of the calls below return true: select the first node, add the second with modifier 1,
    // take the first out with modifier 2. The history must grow by exactly those three, and the
    // second node remains.
    const std::size_t steps = manager->history.size();
    EXPECT_FALSE(manager->selection.select({}, 0, manager)) << "empty to empty";
    EXPECT_TRUE(manager->selection.select({nodes[0]}, 0, manager));
    EXPECT_FALSE(manager->selection.select({nodes[0]}, 0, manager)) << "the same again";
    EXPECT_FALSE(manager->selection.select({nodes[0]}, 1, manager)) << "Ctrl adds nothing new";
    EXPECT_FALSE(manager->selection.select({nodes[2]}, 2, manager)) << "Alt of an unselected";
    EXPECT_TRUE(manager->selection.select({nodes[1]}, 1, manager));
    EXPECT_TRUE(manager->selection.select({nodes[0]}, 2, manager));
    EXPECT_EQ(selectionOf(*manager), std::set<Node*>{nodes[1]});
    EXPECT_EQ(manager->history.size(), steps + 3);
}

TEST_F(History, ARecordThatOutlivesItsManagerDoesNothing)
{
    const std::vector<Node*> nodes = manager->insertPolyline({vec2(0, 0), vec2(1, 0)}, false);
    const auto record = manager->history.getRecords().back();
    const auto before = snapshot(*graph);
    // The record must not keep the manager alive, and apply() has to notice that it is gone and
    // leave the graph alone. The fixture still holds the graph, so it can be compared afterwards.
    manager.reset();
    record->invert();
    EXPECT_FALSE(record->apply());
    EXPECT_EQ(snapshot(*graph), before);
    EXPECT_EQ(notified, 1) << "only the edit itself notified";
}

TEST_F(History, AfterAnUnrecordedEditUndoDoesNothing)
{
    const std::vector<Node*> nodes =
        manager->insertPolyline({vec2(0, 0), vec2(1, 0), vec2(1, 1)}, false);
    manager->selection.select({nodes[0]}, 0, manager);
    // This clears the history, so the undo and redo below have no record to work on. The open
    // polyline had two arches and the new one makes three.
    manager->addArchUnrecorded(nodes[2], nodes[0]);
    const auto edited = snapshot(*graph);
    EXPECT_FALSE(manager->history.canUndo());
    manager->undo();
    manager->redo();
    EXPECT_EQ(snapshot(*graph), edited);
    EXPECT_EQ(graph->arches.size(), 3u);
    EXPECT_EQ(selectionOf(*manager), std::set<Node*>{nodes[0]}) << "nodes that exist stay";
}

TEST_F(History, EmptyListenersAreSkipped)
{
    // Calling an empty boost::function throws boost::bad_function_call. Empty ones are put on both
    // sides of the counting listener, so skipping has to work before and after a valid call.
    manager->changeListeners.push_front(boost::function<void()>());
    manager->changeListeners.push_back(boost::function<void()>());
    EXPECT_NO_THROW(manager->insertPolyline({vec2(0, 0), vec2(1, 0)}, false));
    EXPECT_NO_THROW(manager->undo());
    EXPECT_NO_THROW(manager->redo());
    EXPECT_EQ(graph->arches.size(), 1u) << "the edit stays applied";
    EXPECT_EQ(manager->history.size(), 1u) << "and recorded";
    EXPECT_EQ(notified, 5) << "the edit once, each of the two steps on undo and on redo";
}

TEST_F(History, DeletedNodesComeBackWithTheirArches)
{
    const std::vector<Node*> nodes =
        manager->insertPolyline({vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)}, true);
    const auto before = snapshot(*graph);
    // Deleting a selected node, as a manager's deleteSelection records it: one remove step
    // listing the nodes; their arches come back with them.
    std::list<Node*> removed;
    // Removing one corner of the closed square takes its two arches along and leaves 2 of 4. The
    // removal is done before the push, since push() does not apply the record.
    graph->removeNodes({nodes[1]}, false, &removed);
    auto record = boost::make_shared<NodeTestManager::record_t>(
        Graph2DOperationResultRoot::Remove, graph, manager);
    record->nodes = removed;
    manager->history.push(record);
    const auto after = snapshot(*graph);
    EXPECT_EQ(graph->arches.size(), 2u);

    manager->undo();
    EXPECT_EQ(snapshot(*graph), before);
    // The polyline runs from each vertex to the next, so this corner had one arch coming in from
    // the first node and one going out to the third. Both ends must be linked again.
    EXPECT_EQ(nodes[1]->inArches.size(), 1u);
    EXPECT_EQ(nodes[1]->outArches.size(), 1u);
    manager->redo();
    EXPECT_EQ(snapshot(*graph), after);
    manager->undo();
    EXPECT_EQ(snapshot(*graph), before);
    // The arch index finds the restored arches again.
    std::list<Arch*> found;
    // The box lies around (1, 0.5), the middle of the arch from (1, 0) to (1, 1). It holds no node
    // and touches no other side, so exactly that restored arch is found.
    graph->queryArches(vec2(0.9, 0.4), vec2(1.1, 0.6), found, true);
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(History, RecordCallbackReceivesTheAppliedType)
{
    manager->insertPolyline({vec2(0, 0), vec2(1, 0)}, false);
    auto compound = manager->history.getRecords().back();
    // The insert step is the last child of the compound. The cast is needed because the compound
    // stores its children as root records, while this step was made as a record_t.
    auto insert = boost::static_pointer_cast<NodeTestManager::record_t>(compound->children.back());
    std::vector<int> seen;
    insert->callback = [&seen](Graph2DOperationResultRoot::OperationType t) { seen.push_back(t); };
    manager->undo();
    manager->redo();
    // The callback gets the type as applied, after the inversion: an undone Insert reports Remove,
    // and the redo reports Insert again.
    EXPECT_EQ(seen, (std::vector<int>{Graph2DOperationResultRoot::Remove,
                                      Graph2DOperationResultRoot::Insert}));
}

} // namespace
