// The three basic node kinds: parameter map, dictionary and graph holder; and
// stopping a run from another thread.
#include "core/DescriptorList.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <thread>

namespace
{

using ky::AlgorithmValidatorPtr;
using ky::DictionaryAlgorithmValidator;
using ky::ParameterMapAlgorithmValidator;

// The default keeps the type the caller passes, so 1 is held as an int and 20.0 as a double. The
// bind text is the key under which the value appears in the node's parameter map.
ParamDescriptor plain(const char* type, const char* bind, const boost::any& def)
{
    ParamDescriptor d;
    setParameter("type", d, type);
    setParameter("bind", d, bind);
    d["default"] = def;
    return d;
}

// Starts from -999, a value no test expects, so a lookup that finds nothing and leaves v alone
// makes the comparison fail.
int intAt(const parameter_map_t& m, const char* key)
{
    int v = -999;
    getParameterInt(key, m, v);
    return v;
}

// Two described parameters, a = 1 and t = 20.0. The tests tell a default from an edit by these
// values.
boost::shared_ptr<ParameterMapAlgorithmValidator> params(const char* name = "p")
{
    return boost::make_shared<ParameterMapAlgorithmValidator>(
        name, ParameterVector{plain("int", "a", 1), plain("double", "t", 20.0)});
}

TEST(ParameterMapAlgorithmValidator, DefaultsAtConstructionAndReset)
{
    auto p = params();
    EXPECT_TRUE(p->isValid());
    EXPECT_EQ(p->getParameterMap().size(), 2u);
    EXPECT_EQ(intAt(p->getParameterMap(), "a"), 1);

    p->setParameter("a", 5);
    // There is no descriptor for this key. The reset below rebuilds the map from the descriptors,
    // so the key is gone afterwards while a returns to 1.
    p->setParameter("free", 1);
    EXPECT_FALSE(p->isValid());
    EXPECT_EQ(intAt(p->getParameterMap(), "a"), 5);

    p->reset();
    EXPECT_TRUE(p->isValid());
    EXPECT_FALSE(p->isChanged());
    EXPECT_EQ(intAt(p->getParameterMap(), "a"), 1);
    EXPECT_FALSE(p->getParameterMap().count("free"));

    // New descriptors take effect at the next reset only.
    p->setDescriptors({plain("int", "b", 2)});
    EXPECT_TRUE(p->isValid());
    EXPECT_TRUE(p->getParameterMap().count("a"));
    p->reset();
    // The new descriptor list replaces the old one and is not merged with it: a and t are gone and
    // b alone is left.
    EXPECT_EQ(p->getParameterMap().size(), 1u);
    EXPECT_EQ(intAt(p->getParameterMap(), "b"), 2);

    ParameterMapAlgorithmValidator empty("e", ParameterVector());
    EXPECT_TRUE(empty.getParameterMap().empty());
}

TEST(ParameterMapAlgorithmValidator, SetParameterMapInvalidatesOnlyOnARealChange)
{
    auto p = params();
    parameter_map_t same = p->getParameterMap();
    same["undescribed"] = 3; // keys without a descriptor do not count
    // With true the incoming values are compared with the held ones. Nothing described differs
    // here, so the node stays valid and the extra key is not taken over.
    p->setParameterMap(same, true);
    EXPECT_TRUE(p->isValid());
    EXPECT_FALSE(p->getParameterMap().count("undescribed"));

    parameter_map_t changed = p->getParameterMap();
    changed["t"] = 21.0;
    p->setParameterMap(changed, true);
    EXPECT_FALSE(p->isValid());
    EXPECT_EQ(p->getParameterMap().at("t").type(), typeid(double));

    // Back to a valid node first, otherwise the check after the next call would pass on the stale
    // state left by the edit of t.
    p->reset();
    p->setParameterMap(p->getParameterMap(), false); // without compare: always
    EXPECT_FALSE(p->isValid());

    // A loaded node has no descriptors yet; it cannot compare and must not drop edits.
    ParameterMapAlgorithmValidator loaded;
    loaded.setParameterMap(parameter_map_t{{"x", 1}}, true);
    EXPECT_EQ(intAt(loaded.getParameterMap(), "x"), 1);
    EXPECT_FALSE(loaded.isValid());
}

TEST(ParameterMapAlgorithmValidator, PullAndCopy)
{
    auto first = params("first"), second = params("second"), root = params("root");
    auto out = params("out");
    ky::linkValidators(first, root);
    ky::linkValidators(second, root);
    ky::linkValidators(root, out);
    // Starts from valid nodes, whatever linking did to them, so that the first validate has
    // nothing to recompute.
    for (auto& n : {first, second, root, out})
        n->reset();

    int callbacks = 0;
    root->addValidateCallback([&] { ++callbacks; });
    EXPECT_TRUE(root->validate());
    EXPECT_EQ(callbacks, 0); // valid: nothing runs

    first->setParameter("a", 2);
    // The edit was made on an input, not on root. Validating root pulls that input first and then
    // recomputes root itself, which the single callback shows.
    EXPECT_TRUE(root->validate());
    EXPECT_TRUE(root->isValid());
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(out->isValid()); // root recomputed and marked its output

    // A failing first input: the second is not validated, the node stays stale.
    struct Failing : ky::AlgorithmValidator
    {
        // Stands for an input that cannot be brought up to date; it reports failure each time it
        // is asked.
        bool validate() override { return false; }
        int progressWeight() override { return 0; }
    };
    auto failing = boost::make_shared<Failing>();
    auto target = params("target");
    ky::linkValidators(failing, target);
    ky::linkValidators(second, target);
    // Made stale on purpose. Inputs are pulled in the order they were linked, so second would
    // become valid if target went on after the failing one; were it valid already, the check below
    // would prove nothing.
    second->setParameter("a", 3);
    EXPECT_FALSE(target->validate());
    EXPECT_FALSE(second->isValid());
    EXPECT_FALSE(target->isValid());

    ParameterMapAlgorithmValidator copy;
    // Assignment takes over name, values and descriptors but no links. The copy therefore stands
    // outside the graph, and it counts as changed.
    copy = *root;
    EXPECT_EQ(copy.getName(), "root");
    EXPECT_EQ(copy.getParameterMap().size(), 2u);
    EXPECT_EQ(copy.getDescriptors().size(), 2u);
    EXPECT_TRUE(copy.getInValidators().empty());
    EXPECT_TRUE(copy.isChanged());
    EXPECT_EQ(copy.progressWeight(), 0);
}

// Has to be owned by a shared_ptr, because add links the dictionary itself to the node and needs a
// shared pointer to it. The unowned dictionary in the next test throws bad_weak_ptr for that
// reason.
boost::shared_ptr<DictionaryAlgorithmValidator> dictionary()
{
    return boost::make_shared<DictionaryAlgorithmValidator>("dict");
}

TEST(DictionaryAlgorithmValidator, AddGetAndGroups)
{
    auto dict = dictionary();
    auto p = params("p"), q = params("q");

    EXPECT_TRUE(dict->get("g", "x").expired());
    EXPECT_TRUE(dict->getGroup("g").empty());
    EXPECT_TRUE(dict->getDictionary().empty()); // lookups create nothing

    // Adding does two things: it files the node under group and name, and it links the dictionary
    // as an input of the node. A new link makes both ends stale.
    dict->add(p, "g", "x");
    EXPECT_EQ(dict->get("g", "x").lock(), p);
    EXPECT_FALSE(dict->isValid());
    EXPECT_FALSE(p->isValid());
    EXPECT_EQ(p->getInValidators().size(), 1u);

    // Both are reset so that the second add can be seen to leave them valid.
    dict->reset();
    p->reset();
    dict->add(p, "other", "y"); // already linked: nothing marked
    EXPECT_TRUE(dict->isValid());
    EXPECT_TRUE(p->isValid());
    EXPECT_EQ(dict->getOutValidators().size(), 1u);

    // A new node under an existing name: the old one stays among the outputs.
    dict->add(q, "g", "x");
    // The entry now names q, while p is still filed under ("other", "y").
    EXPECT_EQ(dict->get("g", "x").lock(), q);
    EXPECT_TRUE(ky::areValidatorsLinked(dict, p));

    // Validation marks no registered node and validates no input.
    p->reset();
    q->reset();
    int callbacks = 0;
    dict->addValidateCallback([&] { ++callbacks; });
    EXPECT_TRUE(dict->validate());
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(p->isValid() && q->isValid());

    DictionaryAlgorithmValidator unowned("u");
    EXPECT_THROW(unowned.add(p, "g", "x"), boost::bad_weak_ptr);
    // The throw must leave no half-made entry behind.
    EXPECT_TRUE(unowned.getDictionary().empty());
}

TEST(DictionaryAlgorithmValidator, NodeStaysLinkedUntilItsLastEntryIsGone)
{
    auto dict = dictionary();
    boost::weak_ptr<ky::AlgorithmValidator> watch;
    {
        // The local pointer ends with this block. The dictionary's entries hold weak pointers, so
        // afterwards its output link is what keeps the node alive.
        auto p = params("p");
        watch = p;
        dict->add(p, "g", "a");
        dict->add(p, "h", "b");
    }
    dict->remove("g", "a");
    ASSERT_FALSE(watch.expired()); // still named by ("h", "b")
    EXPECT_TRUE(dict->getGroup("g").empty());
    EXPECT_EQ(dict->getDictionary().count("g"), 1u); // the group stays
    EXPECT_TRUE(ky::areValidatorsLinked(dict, watch.lock()));

    // This was the last entry naming the node, so the link goes too, and with it the last owner.
    dict->remove("h", "b");
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(dict->getOutValidators().empty());

    dict->remove("missing", "b"); // nothing to do
    dict->remove("h", "missing");
}

TEST(DictionaryAlgorithmValidator, RemoveValidatorErasesEveryEntryOfTheGroup)
{
    auto dict = dictionary();
    auto p = params("p"), q = params("q");
    dict->add(p, "g", "a");
    dict->add(p, "g", "b");
    dict->add(q, "g", "c");
    // Removal here goes by node and not by name: the entries a and b both go, c stays because it
    // names q, and p is unlinked since no entry is left for it.
    dict->removeValidator("g", p);
    EXPECT_EQ(dict->getGroup("g").size(), 1u);
    EXPECT_EQ(dict->get("g", "c").lock(), q);
    EXPECT_FALSE(ky::areValidatorsLinked(dict, p));
    EXPECT_TRUE(p->getInValidators().empty());

    // An unknown group and a node that is no longer in the group are both ignored; q keeps its
    // entry and its link.
    dict->removeValidator("none", q);
    dict->removeValidator("g", p);
    EXPECT_TRUE(ky::areValidatorsLinked(dict, q));
}

TEST(DictionaryAlgorithmValidator, ExpiredEntryIsRemovedWithoutThrowing)
{
    auto dict = dictionary();
    {
        auto p = params("p");
        dict->add(p, "g", "a");
        // Cutting the link by hand leaves the entry in place. When p ends with the block, the
        // entry points to a dead node.
        ky::unlinkValidators(dict, p); // the only owner lets go
    }
    EXPECT_TRUE(dict->get("g", "a").expired());
    // The search for another node has to walk past the dead entry, which it can no longer turn
    // into a shared pointer.
    EXPECT_NO_THROW(dict->removeValidator("g", params("other")));
    EXPECT_NO_THROW(dict->remove("g", "a"));
    EXPECT_TRUE(dict->getGroup("g").empty());
}

struct TestGraph : ky::geometry::Graph2DBase
{
};

TEST(Graph2DAlgorithmValidator, HoldsASharedGraphAndPulls)
{
    auto graph = boost::make_shared<TestGraph>();
    auto node = boost::make_shared<ky::geometry::Graph2DAlgorithmValidator>("lines", graph);
    // The node shares the caller's graph and does not copy it, so edits made through either
    // pointer are seen by both.
    EXPECT_EQ(node->graph, graph);
    EXPECT_TRUE(node->isValid());
    EXPECT_FALSE(node->isStoppable());
    EXPECT_EQ(node->progressWeight(), 0);
    EXPECT_FALSE(ky::geometry::Graph2DAlgorithmValidator().graph);

    auto input = params("in"), out = params("out");
    ky::linkValidators(input, node);
    ky::linkValidators(node, out);
    for (auto& n : {input, out})
        n->reset();
    node->reset();

    int callbacks = 0;
    node->addValidateCallback([&] { ++callbacks; });
    EXPECT_TRUE(node->validate());
    EXPECT_EQ(callbacks, 0);

    node->invalidate(); // an editor changed the graph
    EXPECT_TRUE(node->validate());
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(out->isValid());

    graph->parameterMap->insert({"k", 1});
    // Keeps hold of the map object. clear has to empty this same object and not put a new one in
    // its place, or whoever holds the pointer would go on seeing the old values.
    const auto map = graph->parameterMap;
    graph->clear();
    EXPECT_EQ(graph->parameterMap, map);
    EXPECT_TRUE(map->empty());
}

// A long-running node as the simulation and filling nodes are built: the GUI thread
// writes the stop flag while the worker polls it between steps.
class StoppableNode : public ky::AlgorithmValidator
{
public:
    StoppableNode() : AlgorithmValidator("stoppable") {}

    // Pulls the inputs, returns at once if nothing is stale, and otherwise loops until a stop
    // request arrives. It has no other way out, so a test that makes the node stale must call stop
    // from another thread.
    bool validate() override
    {
        // Comes before the look at valid, because an input that recomputes marks its outputs
        // stale.
        if (!validateInputs())
            return false;
        if (valid)
            return true;
        for (long step = 0;; ++step)
        {
            // Reads and clears the request in one step. Left set, it would end the next run at
            // once; cleared in a separate step, a request arriving in between could be lost.
            if (stopRequested.exchange(false))
                return false; // stays stale
            // The first 100 steps report 1 and later ones 0, so the sum never exceeds the 100 that
            // progressWeight announces however long the loop runs.
            reportProgress(step < 100 ? 1 : 0, L"working");
            started = true; // only once a report was made, whatever the scheduling
            std::this_thread::yield();
        }
    }
    bool isStoppable() override { return true; }
    // Just leaves the request and returns; the run ends when the worker next polls the flag.
    void stop() override { stopRequested = true; }
    int progressWeight() override { return 100; }

    std::atomic<bool> started{false};

private:
    std::atomic<bool> stopRequested{false};
};

TEST(AlgorithmValidatorStop, StopFromAnotherThreadWhileValidating)
{
    auto input = params("input");
    auto root = boost::make_shared<StoppableNode>();
    ky::linkValidators(input, root);
    // Makes the input stale, so that the run has something to pull before its loop.
    input->setParameter("a", 7);

    int reports = 0; // touched by the worker only
    root->setProgressCallback([&](int, const std::wstring&) { ++reports; });

    // Starts as true, so the false expected below can only come from the worker.
    bool result = true;
    std::thread worker([&] { result = root->validate(); });
    // Waits until the loop has made a report. The stop then falls inside the run, and the count of
    // reports is certain to be above zero.
    while (!root->started)
        std::this_thread::yield();
    ASSERT_TRUE(root->isStoppable());
    root->stop();
    // result and reports are plain variables written by the worker; reading them is defined only
    // after the join.
    worker.join();

    EXPECT_FALSE(result);
    EXPECT_FALSE(root->isValid());
    EXPECT_TRUE(input->isValid()); // the input was pulled before the run
    EXPECT_GT(reports, 0);
}

} // namespace
