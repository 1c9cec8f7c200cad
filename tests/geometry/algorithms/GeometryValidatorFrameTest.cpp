// What every geometry validator shares: an up-to-date node does nothing (no log, no progress,
// weight 0), a node wired against its requirements throws Error 1 before touching its outputs,
// a failing input stops the pull, and none of them can be stopped.

#include "PipelineFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace algorithms_test;

/// An input that refuses to validate.
class FailingNode : public ky::AlgorithmValidator
{
public:
    FailingNode() : ky::AlgorithmValidator("failing") {}
    // It returns false rather than throwing, so a pull that reaches this node ends with a plain
    // false result.
    bool validate() override { return false; }
    int progressWeight() override { return 0; }
};

// The first pull brings the whole chain up to date; the checks after it compare a second round
// against that state.
TEST(GeometryValidatorFrame, ValidNodesReturnTrueWithoutLogOrProgress)
{
    Pipeline p;
    addLoop(*p.lines, rect(0, 0, 1, 1));
    p.setStrips(true, 0);
    ASSERT_TRUE(p.pslgNode->validate());
    EXPECT_EQ(p.merge->progressWeight(), 0);
    EXPECT_EQ(p.autoAdiabatic->progressWeight(), 0);
    EXPECT_EQ(p.pslg->progressWeight(), 0);
    // Taken after the first pull and compared at the end: a repeated run that added or dropped
    // arches would change the count.
    const std::size_t pslgArches = p.pslgGraph->arches.size();

    // The captures are set up only after the first pull, so whatever that pull reports cannot make
    // the emptiness checks fail.
    LogCapture log;
    ProgressLog progress;
    p.pslgNode->setProgressCallback(progress.callback());
    const std::vector<ky::AlgorithmValidator*> nodes = {p.merge.get(), p.autoAdiabatic.get(),
                                                        p.pslg.get()};
    // Each node is called directly here, and then once more through the end of the chain, because
    // both ways must leave a valid node alone.
    for (ky::AlgorithmValidator* node : nodes)
    {
        EXPECT_TRUE(node->validate()) << node->getName();
        EXPECT_TRUE(node->isValid()) << node->getName();
    }
    EXPECT_TRUE(p.pslgNode->validate());
    EXPECT_TRUE(log.text.str().empty());
    EXPECT_TRUE(progress.steps.empty());
    EXPECT_EQ(p.pslgGraph->arches.size(), pslgArches);
}

TEST(GeometryValidatorFrame, WeightsWhileStaleAndNoneIsStoppable)
{
    // Nothing has been pulled yet, so the nodes are stale without any call to invalidate and
    // report their full weights.
    Pipeline p;
    EXPECT_EQ(p.merge->progressWeight(), 10);
    EXPECT_EQ(p.autoAdiabatic->progressWeight(), 1);
    EXPECT_EQ(p.pslg->progressWeight(), 8);
    // Over the pulled graph; graph and parameter nodes weigh nothing.
    EXPECT_EQ(p.pslgNode->totalProgressWeight(), 8 + 1 + 10);
    for (ky::AlgorithmValidator* node :
         std::vector<ky::AlgorithmValidator*>{p.merge.get(), p.autoAdiabatic.get(), p.pslg.get()})
    {
        EXPECT_FALSE(node->isStoppable());
        node->stop(); // has no effect
    }
    // Had one of the stop() calls above left a lasting stop request behind, this pull would not
    // return true.
    EXPECT_TRUE(p.pslgNode->validate());
}

// The request starts at the far end of the chain and has to travel back to merge before it meets
// the failing input; the false result then comes back the same way.
TEST(GeometryValidatorFrame, FailingInputStopsThePullAndLeavesOutputs)
{
    Pipeline p;
    // The loop gives merge real work, so unchanged outputs cannot be explained by an empty input.
    addLoop(*p.lines, rect(0, 0, 1, 1));
    // One marker segment goes into each output graph, and the counts of 1 at the end show that
    // neither node rewrote its graph.
    addSegment(*p.merged, vec2(5, 5), vec2(6, 6));
    addSegment(*p.pslgGraph, vec2(7, 7), vec2(8, 8));
    // The local pointer keeps the node alive during the pull, since a validator holds its inputs
    // weakly (getInput gives a pointer that has to be locked).
    auto failing = boost::make_shared<FailingNode>();
    ky::linkValidators(failing, p.merge);
    EXPECT_FALSE(p.pslgNode->validate());
    // A failed pull must leave merge stale; marked valid, it would be skipped by the next pull
    // with its work undone.
    EXPECT_FALSE(p.merge->isValid());
    EXPECT_EQ(p.merged->arches.size(), 1u);
    EXPECT_EQ(p.pslgGraph->arches.size(), 1u);
}

struct Wiring
{
    // Printed with every failed check, since all the cases run through the same loop.
    const char* name;
    // Called once per case inside the loop, so each case gets freshly built nodes and graphs and
    // cannot affect the next one.
    std::function<ky::AlgorithmValidatorPtr()> build;
};

// Each case is a stale node wired wrongly; its output graph holds one arch that must survive.
boost::shared_ptr<lines_graph_t> witness()
{
    auto g = newLines();
    addSegment(*g, vec2(0, 0), vec2(1, 0));
    return g;
}

TEST(GeometryValidatorFrame, WrongWiringThrowsError1BeforeTouchingOutputs)
{
    const std::vector<Wiring> cases = {
        {"merge without any input",
         []
         {
             // The output is wired correctly, which leaves the missing input as the only reason
             // for the error.
             auto m = boost::make_shared<Merge>("merge");
             ky::linkValidators(m, graphNode("out", witness()));
             return m;
         }},
        {"merge with only the parameters input",
         []
         {
             auto m = boost::make_shared<Merge>("merge");
             // An input bound as "parameters" does not count as a graph to merge, so this must
             // fail like the case with no input.
             ky::bindValidators(kept(paramNode("global_parameters")), m, "parameters", "merge");
             ky::linkValidators(m, graphNode("out", witness()));
             return m;
         }},
        {"merge without output",
         []
         {
             auto m = boost::make_shared<Merge>("merge");
             // Inputs go through kept() and outputs do not: the node owns its outputs but refers
             // weakly to its inputs, which would otherwise have no owner once the lambda returns.
             ky::linkValidators(kept(graphNode("lines", newLines())), m);
             return m;
         }},
        {"merge with two outputs",
         []
         {
             auto m = boost::make_shared<Merge>("merge");
             ky::linkValidators(kept(graphNode("lines", newLines())), m);
             ky::linkValidators(m, graphNode("out", witness()));
             ky::linkValidators(m, graphNode("out2", witness()));
             return m;
         }},
        {"merge into a parameter node",
         []
         {
             auto m = boost::make_shared<Merge>("merge");
             ky::linkValidators(kept(graphNode("lines", newLines())), m);
             ky::linkValidators(m, paramNode("out"));
             return m;
         }},
        {"merge reading its own output graph",
         []
         {
             // The two graph nodes are different objects around the same graph, so comparing nodes
             // would not reveal the clash; the graphs themselves have to be compared.
             auto m = boost::make_shared<Merge>("merge");
             auto g = witness();
             ky::linkValidators(kept(graphNode("lines", g)), m);
             ky::linkValidators(m, graphNode("out", g));
             return m;
         }},
        {"pslg without input",
         []
         {
             auto s = boost::make_shared<Pslg>("pslg");
             ky::bindValidators(s, graphNode("a", witness()), "pslg", "pslg_graph");
             ky::bindValidators(s, graphNode("b", witness()), "pslg", "pslg_residual");
             return s;
         }},
        {"pslg with one output",
         []
         {
             // Only pslg_graph is bound; the pslg_residual output is left out.
             auto s = boost::make_shared<Pslg>("pslg");
             ky::linkValidators(kept(graphNode("in", witness())), s);
             ky::bindValidators(s, graphNode("a", witness()), "pslg", "pslg_graph");
             return s;
         }},
        {"pslg with two inputs",
         []
         {
             auto s = boost::make_shared<Pslg>("pslg");
             ky::linkValidators(kept(graphNode("in", witness())), s);
             ky::linkValidators(kept(graphNode("in2", witness())), s);
             ky::bindValidators(s, graphNode("a", witness()), "pslg", "pslg_graph");
             ky::bindValidators(s, graphNode("b", witness()), "pslg", "pslg_residual");
             return s;
         }},
        {"pslg with outputs not bound",
         []
         {
             // The number of outputs is right, but linkValidators passes no names, so nothing
             // tells the graph output from the residual one.
             auto s = boost::make_shared<Pslg>("pslg");
             ky::linkValidators(kept(graphNode("in", witness())), s);
             ky::linkValidators(s, graphNode("a", witness()));
             ky::linkValidators(s, graphNode("b", witness()));
             return s;
         }},
        {"pslg reading an elements graph",
         []
         {
             // Both outputs are bound correctly; only the graph type of the input is wrong.
             auto s = boost::make_shared<Pslg>("pslg");
             ky::linkValidators(
                 kept(graphNode("in", boost::make_shared<elements_graph_t>(vec2(1, 1), true))), s);
             ky::bindValidators(s, graphNode("a", witness()), "pslg", "pslg_graph");
             ky::bindValidators(s, graphNode("b", witness()), "pslg", "pslg_residual");
             return s;
         }},
        {"auto-adiabatic without parameters",
         []
         {
             auto a = boost::make_shared<AutoAdiabatic>("auto_adiabatic");
             // The same graph serves as input and output here, and the fault under test is the
             // absent parameters input.
             auto g = witness();
             ky::bindValidators(kept(graphNode("merged", g)), a, "graph", "auto_adiabatic");
             ky::linkValidators(a, graphNode("out", g));
             ky::bindValidators(a, paramNode("results"), "auto_adiabatic", "results");
             return a;
         }},
    };
    for (const Wiring& c : cases)
    {
        ky::AlgorithmValidatorPtr node = c.build();
        // An up-to-date node returns true without doing anything, so the node is made stale to
        // force it to look at its wiring.
        node->invalidate();
        try
        {
            node->validate();
            // Reached only when validate() returns normally; the failure is recorded and the loop
            // goes on to the remaining cases.
            ADD_FAILURE() << c.name << ": no error";
        }
        catch (ky::AlgorithmValidator::Error e)
        {
            EXPECT_EQ(e, 1) << c.name;
        }
        // The throw must not leave the node marked valid, or a second call would report success.
        EXPECT_FALSE(node->isValid()) << c.name;
        for (const auto& out : node->getOutValidators())
        {
            // Outputs that carry no lines graph, such as the parameter nodes, give null and are
            // skipped; the others must still hold their single witness arch. The case without
            // output has nothing to go through here.
            if (auto* g = ky::geometry::graphOf<lines_graph_t>(out.get()))
            {
                EXPECT_EQ(g->arches.size(), 1u) << c.name << ": output touched";
            }
        }
    }
}

} // namespace
