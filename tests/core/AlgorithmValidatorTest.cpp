// Validator nodes and wiring. Invariants under test: a target occurs once among a
// source's outputs; bind maps keep naming the same nodes through unlinking;
// staleness travels one level per recomputation; a failed input ends the pull with
// the node left stale.
#include "core/AlgorithmValidator.h"
#include "core/AlgorithmValidatorProgress.h"
#include "core/DictionaryAlgorithmValidator.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using ky::AlgorithmValidatorPtr;

// A node that follows the pull protocol and recomputes by reporting `weight` steps.
class Node : public ky::AlgorithmValidator
{
public:
    explicit Node(const std::string& n, int w = 0) : AlgorithmValidator(n), weight(w) {}

    bool validate() override
    {
        // Counted before anything can fail, so pulls shows that a node was asked at all, while
        // recomputes shows that it did the work.
        ++pulls;
        // The inputs come first, because one that recomputes marks this node stale. Testing valid
        // before them would return an outdated result as a good one.
        if (!validateInputs())
            return false;
        // A made-up failure leaves before the base class is reached, so the node is not marked
        // valid and its outputs hear nothing.
        if (fail)
            return false;
        if (valid)
            return true;
        ++recomputes;
        reportProgress(weight, L"");
        // The base class finishes the step: it runs the callbacks, marks this node valid and marks
        // the direct outputs stale.
        return AlgorithmValidator::validate();
    }
    int progressWeight() override { return weight; }

    void markValid() { reset(); }

    int weight;
    int pulls = 0;
    int recomputes = 0;
    bool fail = false;
};

typedef boost::shared_ptr<Node> NodePtr;

NodePtr node(const std::string& name, int weight = 0)
{
    return boost::make_shared<Node>(name, weight);
}

// Linking marks nodes stale or changed. Cases call this after the wiring, so that later marks can
// only come from the step under test.
void settle(std::initializer_list<NodePtr> nodes)
{
    for (const NodePtr& n : nodes)
        n->markValid();
}

// Both flags must be clear: a node can be valid and still be marked as changed, as after a copy
// assignment.
bool fresh(const NodePtr& n)
{
    return n->isValid() && !n->isChanged();
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// made of letters, digits and underscores only.
struct WiringCase
{
    const char* name;
    std::function<void()> run;
};

// GoogleTest finds this function by its name and the argument's type, and prints the case's name
// with it instead of the raw bytes of the struct.
void PrintTo(const WiringCase& c, std::ostream* os)
{
    *os << c.name;
}

const WiringCase wiringCases[] = {
    {"LinkTwiceReturnsFalseAndMarksNothing",
     []
     {
         NodePtr a = node("a"), b = node("b");
         EXPECT_TRUE(ky::linkValidators(a, b));
         EXPECT_FALSE(a->isValid());
         EXPECT_TRUE(b->isChanged());
         // Clears the marks left by the first link. Without this, the check that the second link
         // marks nothing could not succeed.
         settle({a, b});
         EXPECT_FALSE(ky::linkValidators(a, b));
         EXPECT_TRUE(fresh(a) && fresh(b));
         EXPECT_EQ(a->getOutValidators().size(), 1u);
         EXPECT_EQ(b->getInValidators().size(), 1u);
     }},
    {"BindingALinkedPairChangesNoBindMap",
     []
     {
         NodePtr a = node("a"), b = node("b");
         ky::linkValidators(a, b);
         // The pair is already linked, so the call adds neither a second link nor the names. A
         // link made without names stays without them.
         ky::bindValidators(a, b, "in", "out");
         EXPECT_TRUE(a->getOutBindMap().empty());
         EXPECT_TRUE(b->getInBindMap().empty());
     }},
    {"BindingTwoTargetsUnderOneNameKeepsTheSecond",
     []
     {
         NodePtr a = node("a"), b = node("b"), c = node("c");
         ky::bindValidators(a, b, "src", "out");
         ky::bindValidators(a, c, "src", "out");
         // The output name now leads to the later target. The first one loses only that name: it
         // stays linked, and its own input name "src" still finds the source.
         EXPECT_EQ(a->getOutput("out"), c);
         EXPECT_TRUE(ky::areValidatorsLinked(a, b));
         EXPECT_EQ(b->getInput("src").lock(), a);
     }},
    {"BoundNameWinsOverNodeName",
     []
     {
         NodePtr a = node("a"), named = node("x"), bound = node("other");
         ky::linkValidators(a, named);
         // Here "x" is both the name of one output node and the bound name of another. The bound
         // name is looked up first; "other", which is bound to nothing, falls back to the node's
         // own name.
         ky::bindValidators(a, bound, "x", "x");
         EXPECT_EQ(a->getOutput("x"), bound);
         EXPECT_EQ(a->getOutput("other"), bound);
         EXPECT_EQ(a->getOutput("nobody"), AlgorithmValidatorPtr());

         NodePtr t = node("t"), inNamed = node("y"), inBound = node("z");
         ky::linkValidators(inNamed, t);
         ky::bindValidators(inBound, t, "y", "t");
         // Inputs are handed out as weak pointers, so they must be locked before they are
         // compared, and an unknown name gives an expired one.
         EXPECT_EQ(t->getInput("y").lock(), inBound);
         EXPECT_EQ(t->getInput("z").lock(), inBound);
         EXPECT_TRUE(t->getInput("nobody").expired());
     }},
    {"UnlinkingAnUnlinkedPairChangesNothing",
     []
     {
         NodePtr a = node("a"), b = node("b"), c = node("c");
         ky::linkValidators(a, b);
         settle({a, b, c});
         ky::unlinkValidators(a, c);
         ky::unlinkValidators(c, a);
         EXPECT_TRUE(fresh(a) && fresh(b) && fresh(c));
         EXPECT_EQ(a->getOutValidators().size(), 1u);
     }},
    {"UnlinkingPositionZeroRenumbersTheOthers",
     []
     {
         NodePtr s = node("s"), a = node("a"), b = node("b"), c = node("c");
         ky::bindValidators(s, a, "in", "a");
         ky::bindValidators(s, b, "in", "b");
         ky::bindValidators(s, c, "in", "c");
         settle({s, a, b, c});
         ky::unlinkValidators(s, a);
         // The map stores positions in the output list, at first a = 0, b = 1 and c = 2. Removing
         // a moves the others up by one, so b must become 0 and c 1, or "b" would lead to c.
         EXPECT_EQ(s->getOutBindMap(), (std::map<std::string, int>{{"b", 0}, {"c", 1}}));
         EXPECT_EQ(s->getOutput("b"), b);
         EXPECT_EQ(s->getOutput("c"), c);
         EXPECT_TRUE(a->getInBindMap().empty());
         EXPECT_TRUE(a->getInValidators().empty());
         EXPECT_FALSE(s->isValid());
         EXPECT_FALSE(a->isValid());
         // Only the two ends of the removed link go stale. The nodes that merely got a new
         // position keep their results.
         EXPECT_TRUE(fresh(b) && fresh(c));
     }},
    {"UnlinkingAnUnboundOutputMovesTheNextBindingDown",
     []
     {
         NodePtr s = node("s"), a = node("a"), b = node("b");
         NodePtr i1 = node("i1"), i2 = node("i2");
         // The unnamed link takes position 0 and the bound one position 1. The removed node has no
         // entry in the map, yet the entry behind it must still move from 1 to 0.
         ky::linkValidators(s, a);
         ky::bindValidators(s, b, "in", "b");
         ky::unlinkValidators(s, a);
         EXPECT_EQ(s->getOutBindMap(), (std::map<std::string, int>{{"b", 0}}));
         EXPECT_EQ(s->getOutput("b"), b);

         // The same at the target end.
         ky::linkValidators(i1, a);
         ky::bindValidators(i2, a, "second", "a");
         ky::unlinkValidators(i1, a);
         EXPECT_EQ(a->getInBindMap(), (std::map<std::string, int>{{"second", 0}}));
         EXPECT_EQ(a->getInput("second").lock(), i2);
     }},
    {"LinkedIsSymmetric",
     []
     {
         NodePtr a = node("a"), b = node("b"), c = node("c");
         ky::linkValidators(a, b);
         EXPECT_TRUE(ky::areValidatorsLinked(a, b));
         EXPECT_TRUE(ky::areValidatorsLinked(b, a));
         EXPECT_FALSE(ky::areValidatorsLinked(a, c));
         EXPECT_FALSE(ky::areValidatorsLinked(c, a));
     }},
    {"BaseValidateOnAValidNodeDoesNothing",
     []
     {
         NodePtr a = node("a"), b = node("b");
         ky::linkValidators(a, b);
         settle({a, b});
         int calls = 0;
         a->addValidateCallback([&] { ++calls; });
         // The qualified call goes round Node's override, so only the base class's own step is
         // tested, without pulling inputs.
         EXPECT_TRUE(a->AlgorithmValidator::validate());
         EXPECT_EQ(calls, 0);
         EXPECT_TRUE(fresh(b));
     }},
    {"BaseValidateMarksOnlyDirectOutputs",
     []
     {
         NodePtr a = node("a"), b = node("b"), c = node("c");
         ky::linkValidators(a, b);
         ky::linkValidators(b, c);
         settle({a, b, c});
         a->invalidate();
         std::vector<int> order;
         a->addValidateCallback([&] { order.push_back(1); });
         a->addValidateCallback([&] { order.push_back(2); });
         EXPECT_TRUE(a->AlgorithmValidator::validate());
         EXPECT_EQ(order, (std::vector<int>{1, 2}));
         EXPECT_TRUE(a->isValid());
         EXPECT_FALSE(b->isValid());
         EXPECT_TRUE(b->isChanged());
         // The mark travels one level only. c learns of the change when b recomputes, which
         // happens during the pull below.
         EXPECT_TRUE(fresh(c));
         // Pulling through b passes the staleness one more level down.
         EXPECT_TRUE(c->validate());
         EXPECT_EQ(c->recomputes, 1);
         EXPECT_EQ(b->recomputes, 1);
     }},
    {"WouldRecomputeAnswersWhatThePullWillDo",
     []
     {
         NodePtr a = node("a"), b = node("b"), c = node("c"), side = node("side");
         ky::linkValidators(a, b);
         ky::linkValidators(b, c);
         ky::linkValidators(a, side);
         ky::linkValidators(side, c);
         settle({a, b, c, side});
         EXPECT_FALSE(c->wouldRecompute());
         a->invalidate();
         // c does not know yet that it will be outdated; its own flag still says valid.
         // wouldRecompute has to look up through the inputs to find the stale a.
         EXPECT_TRUE(c->isValid());
         EXPECT_TRUE(c->wouldRecompute());
         EXPECT_TRUE(c->validate());
         // Two paths lead from a to c, but both inputs are brought up to date before c looks at
         // its own flag, so c recomputes once.
         EXPECT_EQ(c->recomputes, 1);
         EXPECT_FALSE(c->wouldRecompute());
     }},
    {"ADictionaryPassesNoStalenessToWhatItNames",
     []
     {
         // A dictionary names an entry that feeds the root, as a variant's names its settings.
         auto names = boost::make_shared<ky::DictionaryAlgorithmValidator>("names");
         NodePtr entry = node("entry"), root = node("root");
         names->add(entry, "settings", "entry");
         ky::linkValidators(entry, root);
         // Adding an entry and linking leave marks behind. They are cleared before the listener is
         // set, so that it counts only what comes later.
         names->reset();
         settle({entry, root});
         int heard = 0;
         root->setStaleListener([&] { ++heard; });
         NodePtr label = node("label");
         names->add(label, "labels", "label");
         names->removeValidator("labels", label);
         EXPECT_EQ(heard, 0);
         EXPECT_FALSE(root->wouldRecompute());
         EXPECT_TRUE(root->validate());
         EXPECT_EQ(root->recomputes, 0);
         // Shows that the listener does work: a real change of the entry reaches the root, so the
         // zero above is not due to a missing connection.
         entry->invalidate();
         EXPECT_EQ(heard, 1);
         EXPECT_TRUE(root->wouldRecompute());
     }},
    {"SetValidateCallbackReplacesTheList",
     []
     {
         NodePtr a = node("a");
         int first = 0, second = 0;
         a->addValidateCallback([&] { ++first; });
         a->setValidateCallback([&] { ++second; });
         a->invalidate();
         a->validate();
         EXPECT_EQ(first, 0);
         EXPECT_EQ(second, 1);
     }},
    {"AFailingInputStopsThePullAndLeavesTheNodeStale",
     []
     {
         NodePtr first = node("first"), failing = node("failing"), last = node("last");
         NodePtr root = node("root");
         ky::linkValidators(first, root);
         ky::linkValidators(failing, root);
         ky::linkValidators(last, root);
         // The inputs are pulled in the order in which they were linked. The first is brought up
         // to date, the second fails, and the third is never asked.
         failing->fail = true;
         EXPECT_FALSE(root->validate());
         EXPECT_EQ(first->pulls, 1);
         EXPECT_EQ(failing->pulls, 1);
         EXPECT_EQ(last->pulls, 0);
         EXPECT_FALSE(root->isValid());
         EXPECT_EQ(root->recomputes, 0);
     }},
    {"ADiamondCountsItsSharedInputTwice",
     []
     {
         NodePtr shared = node("shared", 5), left = node("left", 2), right = node("right", 3);
         NodePtr root = node("root", 7);
         ky::linkValidators(shared, left);
         ky::linkValidators(shared, right);
         ky::linkValidators(left, root);
         ky::linkValidators(right, root);
         // The weight is summed along every path and not once for each node: left brings 5 + 2,
         // right 5 + 3 and the root 7, which makes 22.
         EXPECT_EQ(root->totalProgressWeight(), 5 + 2 + 5 + 3 + 7);
     }},
    {"ProgressCallbackReachesEveryUpstreamNode",
     []
     {
         NodePtr a = node("a", 4), b = node("b", 6), root = node("root", 10);
         ky::linkValidators(a, b);
         ky::linkValidators(b, root);
         std::vector<int> steps;
         root->setProgressCallback([&](int s, const std::wstring&) { steps.push_back(s); });
         EXPECT_TRUE(root->validate());
         // The callback set on the root is handed to its inputs as well. They report before the
         // root does, since each node pulls its inputs before its own work.
         EXPECT_EQ(steps, (std::vector<int>{4, 6, 10}));
     }},
    {"ANegativeReportRestartsTheProgressTotal",
     []
     {
         NodePtr a = node("a", 30), root = node("root", 70);
         ky::linkValidators(a, root);
         ky::AlgorithmValidatorProgress progress(root);
         EXPECT_EQ(progress.percent(), 0);
         progress.report(30, L"first");
         EXPECT_EQ(progress.total(), 100);
         EXPECT_EQ(progress.percent(), 30);
         // A negative number is not a step back but a new total: -4 sets the total to 4 and the
         // steps done to 0, so the next single step makes 1 / 4 = 25 percent.
         progress.report(-4, L"");
         EXPECT_EQ(progress.total(), 4);
         EXPECT_EQ(progress.stepsDone(), 0);
         EXPECT_EQ(progress.message(), L"first"); // an empty message keeps the text
         progress.report(1, L"second");
         EXPECT_EQ(progress.percent(), 25);
         EXPECT_EQ(progress.message(), L"second");

         ky::AlgorithmValidatorProgress nothing(node("empty", 0));
         nothing.report(3, L"");
         EXPECT_EQ(nothing.percent(), 0); // no total: no division by zero
     }},
    {"CopyAssignmentDropsLinksAndSetsChanged",
     []
     {
         NodePtr a = node("a"), b = node("b"), c = node("c");
         ky::bindValidators(a, b, "in", "out");
         b->addValidateCallback([] {});
         NodePtr copy = node("copy");
         ky::bindValidators(copy, c, "in", "out");
         settle({a, b, c, copy});
         // The cast picks the base class's assignment, leaving out Node's own members. The copy
         // has a link of its own to c beforehand, to show that old links are dropped as well as
         // not taken over.
         static_cast<ky::AlgorithmValidator&>(*copy) = *b;
         EXPECT_EQ(copy->getName(), "b");
         EXPECT_TRUE(copy->isValid());
         EXPECT_TRUE(copy->isChanged());
         EXPECT_TRUE(copy->getInValidators().empty());
         EXPECT_TRUE(copy->getOutValidators().empty());
         EXPECT_TRUE(copy->getInBindMap().empty());
         EXPECT_TRUE(copy->getOutBindMap().empty());
         EXPECT_EQ(b->getInValidators().size(), 1u); // the source keeps its own links
     }},
    {"ResetKeepsLinks",
     []
     {
         NodePtr a = node("a"), b = node("b");
         ky::bindValidators(a, b, "in", "out");
         b->reset();
         EXPECT_TRUE(fresh(b));
         EXPECT_EQ(b->getInput("in").lock(), a);
     }},
    {"SetChangedWalksDownstream",
     []
     {
         NodePtr a = node("a"), b = node("b"), c = node("c"), up = node("up");
         ky::linkValidators(up, a);
         ky::linkValidators(a, b);
         ky::linkValidators(b, c);
         // Clears the mark on a and on everything below it, but not on up, which lies above.
         // Setting the mark on b later follows the same direction: c gets it and a does not.
         a->setChanged(false);
         EXPECT_FALSE(a->isChanged() || b->isChanged() || c->isChanged());
         EXPECT_TRUE(up->isChanged());
         b->setChanged(true);
         EXPECT_FALSE(a->isChanged());
         EXPECT_TRUE(c->isChanged());
     }},
    {"ExpiredInputsRaiseBadWeakPtr",
     []
     {
         NodePtr root = node("root");
         {
             // The inner block ends the only owner of this node. An input link holds it weakly, so
             // the root is left with a link to a node that no longer exists.
             NodePtr gone = node("gone", 1);
             ky::linkValidators(gone, root);
         }
         EXPECT_THROW(root->validate(), boost::bad_weak_ptr);
         EXPECT_THROW(root->totalProgressWeight(), boost::bad_weak_ptr);
         EXPECT_THROW(root->setProgressCallback({}), boost::bad_weak_ptr);
         EXPECT_THROW(root->getInput("gone"), boost::bad_weak_ptr);
     }},
    {"AThrowingCallbackLeavesTheNodeStale",
     []
     {
         NodePtr a = node("a"), b = node("b");
         ky::linkValidators(a, b);
         settle({a, b});
         a->invalidate();
         a->addValidateCallback([] { throw std::runtime_error("boom"); });
         EXPECT_THROW(a->validate(), std::runtime_error);
         // The callbacks run before the node is marked valid and before its outputs are marked. An
         // exception there leaves a stale, to be tried again, and b untouched.
         EXPECT_FALSE(a->isValid());
         EXPECT_TRUE(fresh(b));

         NodePtr c = node("c");
         // An empty callback is accepted when it is added and throws only when it is called, with
         // the same effect on the node as a callback that throws.
         c->addValidateCallback(ky::AlgorithmValidator::ValidateCallback());
         c->invalidate();
         EXPECT_THROW(c->validate(), boost::bad_function_call);
         EXPECT_FALSE(c->isValid());
     }},
};

class Wiring : public ::testing::TestWithParam<WiringCase>
{
};

TEST_P(Wiring, Case)
{
    GetParam().run();
}

// The table is defined above in the same source, so it is already initialised when its rows are
// copied here. The lambda names each test after its row, which lets a single case be chosen with a
// filter.
INSTANTIATE_TEST_SUITE_P(AlgorithmValidator, Wiring, ::testing::ValuesIn(wiringCases),
                         [](const ::testing::TestParamInfo<WiringCase>& info)
                         { return std::string(info.param.name); });

TEST(AlgorithmValidatorDeathTest, DebugBuildsRefuseACycle)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the cycle check runs in debug builds only";
#else
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    NodePtr a = node("a"), b = node("b"), c = node("c");
    ky::linkValidators(a, b);
    ky::linkValidators(b, c);
    // The chain a, b, c would be closed by a link from c to a. The statement runs in a child
    // process, so the nodes here keep their links, and the child's error output must contain
    // "cycle".
    EXPECT_DEATH(ky::linkValidators(c, a), "cycle");
    // A node linked to itself is the shortest cycle and must be refused in the same way.
    EXPECT_DEATH(ky::linkValidators(a, a), "cycle");
#endif
}

} // namespace
