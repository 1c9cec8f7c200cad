// The project's validator graph: the nodes and wiring of a construction-lines group, the
// queries that walk that wiring, elements groups, the changed flags, the post-load defaults and
// the small cycle geometry of the analyses.

#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include "geometry/algorithms/BoundaryIncreasedResistanceValidator.h"
#include "geometry/algorithms/CavityDetectionParameters.h"
#include "geometry/algorithms/IncreasedResistanceParameters.h"
#include "heat_conduction_2d/BoundaryCouplingParameters.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SimulationSettingsValidator.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace ky;
using namespace ky::heat_conduction_2d;
typedef ValidatorGraph<double> Graph;
typedef math::vec2<double> vec2;

// A null node becomes the text "<null>" rather than a crash, so a hole in an output list shows up
// as a readable mismatch in the comparison.
std::vector<std::string> names(const std::vector<AlgorithmValidatorPtr>& nodes)
{
    std::vector<std::string> out;
    for (const auto& n : nodes)
        out.push_back(n ? n->getName() : "<null>");
    return out;
}

// Inputs are held by weak pointers, so this overload locks each one first. A node that has died
// reads "<expired>", which matches none of the expected lists and so fails the comparison.
std::vector<std::string> names(const std::vector<boost::weak_ptr<AlgorithmValidator>>& nodes)
{
    std::vector<std::string> out;
    for (const auto& w : nodes)
    {
        AlgorithmValidatorPtr n = w.lock();
        out.push_back(n ? n->getName() : "<expired>");
    }
    return out;
}

struct ValidatorGraphTest : ::testing::Test
{
    // Must stay declared before `graph`: members are initialised in declaration order, and the
    // initialiser of `graph` takes this pointer.
    boost::shared_ptr<image::ImageLibrary> library = boost::make_shared<image::ImageLibrary>();
    // Built with no tasks and a null context. It has no group yet, so a test that needs one calls
    // reset(true) first.
    Graph graph{vec2(2.0, 2.0), Graph::task_list_t(), Graph::context_ptr_t(), library};

    /// Every node of group 0 by name, found through the dictionary and the wiring.
    std::map<std::string, AlgorithmValidatorPtr> nodesOfGroup0()
    {
        // Keyed by node name, so of two nodes with the same name only the first one reached is
        // kept. Call it while the graph has one group with one elements group: a second group
        // would be reached through the shared simulation node and its nodes dropped as duplicates.
        std::map<std::string, AlgorithmValidatorPtr> out;
        // Three starting points are enough because links are followed in both directions. The
        // elements group, for example, is found as an input of the merge node, which is itself an
        // output of the construction lines.
        std::list<AlgorithmValidatorPtr> todo{graph.getConstructionLinesValidator(0),
                                              graph.getGlobalParametersValidator(0),
                                              graph.getDictionaryValidator(0, 0, 0)};
        while (!todo.empty())
        {
            AlgorithmValidatorPtr n = todo.front();
            todo.pop_front();
            // Following links both ways leads back to where the walk came from, so the check for
            // known names is what ends the loop. The null check drops missing starting nodes and
            // inputs that have expired.
            if (!n || out.count(n->getName()))
                continue;
            out[n->getName()] = n;
            for (const auto& o : n->getOutValidators())
                todo.push_back(o);
            for (const auto& i : n->getInValidators())
                todo.push_back(i.lock());
        }
        return out;
    }
};

// Queries for a group that does not exist answer with an empty pointer or a count of 0, so callers
// can ask before any group has been built.
TEST_F(ValidatorGraphTest, ConstructedGraphHasNoGroupAndAnEmptySimulationNode)
{
    EXPECT_EQ(0, graph.getGroupCount());
    ASSERT_TRUE(graph.getSimulatorValidator());
    EXPECT_EQ("simulation", graph.getSimulatorValidator()->getName());
    EXPECT_TRUE(graph.getSimulatorValidator()->getInValidators().empty());
    EXPECT_FALSE(graph.getGlobalParametersValidator(0));
    EXPECT_FALSE(graph.getMergedConstructionLinesValidator(0));
    EXPECT_EQ(0, graph.getPslgFillCount(0));
    EXPECT_EQ(0, graph.getElementsGroupCount(0));
}

TEST_F(ValidatorGraphTest, ResetHandsTheTasksAndContextToAFreshSimulationNode)
{
    // The least that satisfies the task interface. The test compares the stored task lists and has
    // no need of a result from run().
    struct NoTask : i_task_t
    {
        bool queryInterface(const ky::interface_id_t&, boost::shared_ptr<void>&) override
        {
            return false;
        }
        bool isSimulationTask() const override { return true; }
        bool run(boost::shared_ptr<Termivo::SimulationContext>&, const parameter_map_t&,
                 const ParameterVector&, parameter_map_t&, ParameterVector&,
                 task_progress_function_t) override
        {
            return true;
        }
    };
    // Two separate objects, so the comparisons below check that both tasks arrive, and in the same
    // order.
    Graph::task_list_t tasks{boost::make_shared<NoTask>(), boost::make_shared<NoTask>()};
    Graph withTasks(vec2(1, 1), tasks, Graph::context_ptr_t(), library);
    EXPECT_EQ(tasks, withTasks.getSimulatorValidator()->getTasks());

    withTasks.reset(true);
    // Holding the old node keeps its address in use. Without this pointer a new node might be
    // allocated at the same address, and the inequality check after the second reset would prove
    // nothing.
    auto first = withTasks.getSimulatorValidator();
    EXPECT_EQ(tasks, first->getTasks());
    // reset(false) leaves the graph without any group, where reset(true) builds the first one.
    // Both replace the simulation node and pass the tasks on to the new one.
    withTasks.reset(false);
    EXPECT_NE(first, withTasks.getSimulatorValidator());
    EXPECT_EQ(tasks, withTasks.getSimulatorValidator()->getTasks());
    EXPECT_TRUE(withTasks.getSimulatorValidator()->getInValidators().empty());
    EXPECT_EQ(0, withTasks.getGroupCount());
    EXPECT_TRUE(withTasks.elementsGroupsValidators.empty());
    EXPECT_TRUE(withTasks.dictionaryValidators.empty());
}

TEST_F(ValidatorGraphTest, FirstGroupHasOneOfEachRootAndFeedsTheSimulationNode)
{
    graph.reset(true);
    // Global parameters, construction lines and elements groups are kept in flat containers with
    // one entry here, while dictionaries are nested three deep, in step with the three indices of
    // getDictionaryValidator.
    EXPECT_EQ(1u, graph.globalParametersValidators.size());
    EXPECT_EQ(1u, graph.constructionLinesValidators.size());
    EXPECT_EQ(1u, graph.elementsGroupsValidators.size());
    ASSERT_EQ(1u, graph.dictionaryValidators.size());
    ASSERT_EQ(1u, graph.dictionaryValidators[0].size());
    EXPECT_EQ(1u, graph.dictionaryValidators[0][0].size());
    // The order is part of the check. A group adds these six inputs as one block, and the boundary
    // graph is the fourth of them, at index 3; the test with two groups finds its boundary graph
    // by counting from this.
    EXPECT_EQ((std::vector<std::string>{"boundary_coupling", "boundary_grouping", "boundary_timing",
                                        "increased_resistance_boundary", "global_parameters",
                                        "simulation_parameters"}),
              names(graph.getSimulatorValidator()->getInValidators()));
    EXPECT_EQ(1, graph.getPslgFillCount(0));
    EXPECT_EQ(1, graph.getBoundaryVariantCount(0, 0));
    EXPECT_EQ(1, graph.getElementsGroupCount(0));
    EXPECT_FALSE(graph.getElementsGroupValidator(0, 1));

    // A fresh group is computed on its first validation.
    for (const auto& entry : nodesOfGroup0())
        EXPECT_FALSE(entry.second->isValid()) << entry.first;
}

TEST_F(ValidatorGraphTest, GroupWiringFollowsTheBuildOrder)
{
    graph.reset(true);
    auto nodes = nodesOfGroup0();
    ASSERT_EQ(27u, nodes.size()); // the group's 26 nodes and the graph-wide simulation node

    // The output lists are compared in order because the position carries meaning: "areas" has the
    // boundary detection at 0 and the used materials at 1, and getPslgBoundaryValidator(0, 0, 1)
    // must come back empty for that reason. Inserting a link in the middle of a list shifts the
    // positions behind it.
    const std::map<std::string, std::vector<std::string>> outputs = {
        {"merge", {"merged_construction_lines"}},
        {"merged_construction_lines", {"auto_adiabatic"}},
        {"auto_adiabatic", {"auto_adiabatic_construction_lines", "results"}},
        {"auto_adiabatic_construction_lines", {"pslg"}},
        {"pslg", {"pslg_construction_lines", "pslg_residual"}},
        {"pslg_construction_lines", {"pslg_fill"}},
        {"pslg_fill", {"areas"}},
        {"areas", {"pslg_boundary", "used_materials"}},
        {"pslg_boundary", {"boundary", "increased_resistance"}},
        {"boundary", {"increased_resistance"}},
        {"increased_resistance", {"increased_resistance_boundary"}},
        {"global_parameters",
         {"merge", "auto_adiabatic", "used_materials", "increased_resistance", "simulation"}},
        {"dictionary",
         {"pslg_boundary_parameters", "increased_resistance_parameters", "boundary_coupling",
          "boundary_grouping", "boundary_timing", "simulation_parameters", "rendering_settings"}},
    };
    for (const auto& row : outputs)
    {
        // This check has to come before the lookup below it: operator[] on a missing name would
        // insert a null pointer, which would then be dereferenced.
        ASSERT_TRUE(nodes.count(row.first)) << row.first;
        EXPECT_EQ(row.second, names(nodes[row.first]->getOutValidators())) << row.first;
    }

    // These are nodes with several inputs, again compared in order. In "merge" the elements group
    // sits between the construction lines and the global parameters; groups added later go behind
    // all three.
    const std::map<std::string, std::vector<std::string>> inputs = {
        {"merge", {"construction_lines", "elements_group", "global_parameters"}},
        {"pslg_fill", {"pslg_construction_lines", "results"}},
        {"pslg_boundary", {"pslg_boundary_parameters", "areas"}},
        {"used_materials", {"areas", "global_parameters"}},
        {"increased_resistance",
         {"increased_resistance_parameters", "global_parameters", "boundary", "pslg_boundary"}},
    };
    for (const auto& row : inputs)
        EXPECT_EQ(row.second, names(nodes[row.first]->getInValidators())) << row.first;

    // Bindings the geometry nodes find their neighbours by.
    auto global = nodes["global_parameters"];
    // Binding names are a separate set from node names. The output bound as "auto_adiabatic"
    // yields the increased_resistance node, although global_parameters also feeds a node that is
    // named auto_adiabatic. Do not use one kind of name to look up the other.
    EXPECT_EQ(nodes["increased_resistance"], global->getOutput("auto_adiabatic"));
    EXPECT_EQ(nodes["merge"], global->getOutput("merge"));
    EXPECT_EQ(nodes["used_materials"], global->getOutput("used_materials"));
    EXPECT_EQ(nodes["pslg_construction_lines"], nodes["pslg"]->getOutput("pslg_graph"));
    EXPECT_EQ(nodes["pslg_residual"], nodes["pslg"]->getOutput("pslg_residual"));
    // Input bindings come back as weak pointers and need lock(), while output bindings are
    // compared directly. Here the node named "results" is found under the binding
    // "additional_fill_parameters".
    EXPECT_EQ(nodes["results"], nodes["pslg_fill"]->getInput("additional_fill_parameters").lock());
    EXPECT_EQ(nodes["pslg_boundary"],
              nodes["increased_resistance"]->getInput("pslg_boundary").lock());
    EXPECT_EQ(nodes["boundary"], nodes["increased_resistance"]->getInput("boundary").lock());
    EXPECT_EQ(nodes["increased_resistance_parameters"],
              nodes["increased_resistance"]->getInput("parameters").lock());
    EXPECT_EQ(nodes["increased_resistance"],
              nodes["pslg_boundary"]->getOutput("increased_resistance"));
    EXPECT_EQ(nodes["pslg_boundary_parameters"],
              nodes["pslg_boundary"]->getInput("parameters").lock());
    EXPECT_EQ(global, graph.getSimulatorValidator()->getGlobalParametersInput());

    auto d = graph.getDictionaryValidator(0, 0, 0);
    // Dictionary entries are found by a section and a key, and the key may differ from the name of
    // the node: "simulation" leads to simulation_parameters and "pslg_boundary" to
    // pslg_boundary_parameters. The seven entries cover the seven outputs of the dictionary node.
    const std::map<std::pair<std::string, std::string>, std::string> entries = {
        {{"algorithm_parameters", "pslg_boundary"}, "pslg_boundary_parameters"},
        {{"algorithm_parameters", "boundary_increased_resistance"},
         "increased_resistance_parameters"},
        {{"algorithm_parameters", "boundary_coupling"}, "boundary_coupling"},
        {{"algorithm_parameters", "boundary_grouping"}, "boundary_grouping"},
        {{"algorithm_parameters", "boundary_timing"}, "boundary_timing"},
        {{"algorithm_parameters", "simulation"}, "simulation_parameters"},
        {{"settings", "rendering"}, "rendering_settings"},
    };
    for (const auto& e : entries)
        EXPECT_EQ(nodes[e.second], d->get(e.first.first, e.first.second).lock()) << e.second;
}

TEST_F(ValidatorGraphTest, NodesCarryTheirKindsAndInitialData)
{
    graph.reset(true);
    auto nodes = nodesOfGroup0();

    // Use it only with names of nodes that hold a graph, since the result of the cast is
    // dereferenced without a check. It returns the graph by its base type, and callers cast
    // further to the kind they expect.
    auto graphOf = [&](const char* name) {
        return boost::dynamic_pointer_cast<geometry::Graph2DAlgorithmValidator>(nodes[name])->graph;
    };
    // Gives a null pointer when the node holds another kind of graph, so asserting on the result
    // also checks the kind.
    auto lines = [&](const char* name)
    { return boost::dynamic_pointer_cast<geometry::lines_graph_t>(graphOf(name)); };

    for (const char* name : {"construction_lines", "merged_construction_lines", "pslg_residual"})
    {
        ASSERT_TRUE(lines(name)) << name;
        EXPECT_TRUE(lines(name)->initialized) << name;
        EXPECT_TRUE(lines(name)->allowArchesOverlap) << name;
        EXPECT_TRUE(lines(name)->dynamicQuadtrees) << name;
    }
    // The cut lines are the opposite of the three graphs above in all three flags: not initialised
    // before the chain has run, no overlapping arches, and no dynamic quadtrees.
    ASSERT_TRUE(lines("pslg_construction_lines"));
    EXPECT_FALSE(lines("pslg_construction_lines")->initialized);
    EXPECT_FALSE(lines("pslg_construction_lines")->allowArchesOverlap);
    EXPECT_FALSE(lines("pslg_construction_lines")->dynamicQuadtrees);

    // Merged and auto-adiabatic lines are one graph object.
    EXPECT_EQ(graphOf("merged_construction_lines"), graphOf("auto_adiabatic_construction_lines"));
    // The query returns the merged node, yet its graph is the one held by the later node too. A
    // change made through either node is therefore seen through both.
    EXPECT_EQ(graph.getMergedConstructionLinesValidator(0)->graph,
              graphOf("auto_adiabatic_construction_lines"));

    auto areas = boost::dynamic_pointer_cast<areas_graph_t>(graphOf("areas"));
    ASSERT_TRUE(areas);
    EXPECT_FALSE(areas->dynamicQuadtrees);
    for (const char* name : {"boundary", "increased_resistance_boundary"})
        EXPECT_TRUE(boost::dynamic_pointer_cast<boundary_graph_t>(graphOf(name))) << name;
    // Unlike the merged lines, the two boundary graphs must be separate objects. A boundary id set
    // in the detected graph does not show in the later one by itself; the nodes between them have
    // to be validated again.
    EXPECT_NE(graphOf("boundary"), graphOf("increased_resistance_boundary"));

    // The elements group that comes with a new group already names its kind. One added through
    // addElementsGroup starts without an "element" entry.
    auto elements =
        boost::dynamic_pointer_cast<elements_graph_t>(graph.getElementsGroupValidator(0, 0)->graph);
    ASSERT_TRUE(elements);
    parameter_map_t element;
    ASSERT_TRUE(getParameter("element", *elements->parameterMap, element));
    EXPECT_EQ("__bridge_section_elements__", getParameterString("__descriptor_name__", element));

    auto pslg = graph.getPslgValidator(0);
    ASSERT_TRUE(pslg);
    // Compared exactly on purpose: the node should hold these very values, not something close to
    // them.
    EXPECT_EQ(5e-05, pslg->threshold);
    EXPECT_EQ(0.0001, pslg->angularThreshold);
    // The hook is set when the group is built. applyDefaultAlgorithmParameters has to set it again
    // on a graph that lacks it, which the test of the restored defaults covers.
    EXPECT_TRUE(graph.getPslgFillValidator(0, 0)->containedPointsHook);

    // Cavities are detected by EN ISO 6946 unless the user chooses otherwise.
    auto cavityParameters = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
        nodes["pslg_boundary_parameters"]);
    ASSERT_TRUE(cavityParameters);
    parameter_map_t detection;
    ASSERT_TRUE(getParameter("cavity_detection", cavityParameters->getParameterMap(), detection));
    EXPECT_EQ("en_iso_6946", getParameterString("__descriptor_name__", detection));
    EXPECT_TRUE(graph.getPslgFillValidator(0, 0)->isStoppable());
    EXPECT_TRUE(graph.getPslgBoundaryValidator(0, 0, 0)->isStoppable());
    EXPECT_TRUE(boost::dynamic_pointer_cast<geometry::BoundaryIncreasedResistanceValidator>(
        nodes["increased_resistance"]));

    auto global = graph.getGlobalParametersValidator(0);
    // any_cast throws unless the stored type matches exactly, so these two checks pin the types
    // int and bool as well as the values.
    EXPECT_EQ(0, boost::any_cast<int>(global->getParameterMap().at("flow_direction_hint")));
    EXPECT_FALSE(
        boost::any_cast<bool>(global->getParameterMap().at("adiabatic_areas_autogeneration")));
    auto results = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(nodes["results"]);
    EXPECT_EQ(2u, results->getDescriptors().size());

    auto settings =
        boost::dynamic_pointer_cast<SimulationSettingsValidator>(nodes["simulation_parameters"]);
    ASSERT_TRUE(settings);
    // The same count is checked again after the defaults have been applied twice, where a second
    // helping of descriptors would raise it above four.
    EXPECT_EQ(4u, settings->getDescriptors().size());
    EXPECT_TRUE(settings->getParameterMap().count("transient"));

    auto timing =
        boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(nodes["boundary_timing"]);
    EXPECT_EQ(boundaryTimingDescriptor().size(), timing->getDescriptors().size());
}

TEST_F(ValidatorGraphTest, GlobalParametersDescriptorIsBuiltOnce)
{
    const ParameterVector& d = globalParametersDescriptor();
    // Equal addresses show that both calls return a reference to one object, so a caller may keep
    // the reference and need not copy the list.
    EXPECT_EQ(&d, &globalParametersDescriptor());
    ASSERT_EQ(2u, d.size());
    EXPECT_EQ("flow_direction_hint", getParameterString("bind", d[0]));
    EXPECT_EQ("int", getParameterString("type", d[0]));
    // The display name is a wide string, unlike "bind" and "type". Reading it as std::string would
    // make any_cast throw.
    EXPECT_EQ(std::wstring(L"Flow direction hint"), boost::any_cast<std::wstring>(d[0].at("name")));
    EXPECT_EQ("adiabatic_areas_autogeneration", getParameterString("bind", d[1]));
    EXPECT_EQ("bool", getParameterString("type", d[1]));
    EXPECT_FALSE(boost::any_cast<bool>(d[1].at("default")));
}

TEST_F(ValidatorGraphTest, QueriesFindEveryStageByItsPosition)
{
    graph.reset(true);
    // The walk finds the nodes by name, so it gives an answer independent of the index-based
    // queries that are checked against it.
    auto nodes = nodesOfGroup0();
    EXPECT_EQ(nodes["global_parameters"], graph.getGlobalParametersValidator(0));
    EXPECT_EQ(nodes["construction_lines"], graph.getConstructionLinesValidator(0));
    EXPECT_EQ(nodes["merged_construction_lines"], graph.getMergedConstructionLinesValidator(0));
    EXPECT_EQ(nodes["pslg"], graph.getPslgValidator(0));
    EXPECT_EQ(nodes["pslg_construction_lines"], graph.getPslgConstructionLinesValidator(0));
    EXPECT_EQ(nodes["pslg_residual"], graph.getPslgResidualValidator(0));
    EXPECT_EQ(nodes["pslg_fill"], graph.getPslgFillValidator(0, 0));
    EXPECT_EQ(nodes["areas"], graph.getAreasValidator(0, 0));
    EXPECT_EQ(nodes["used_materials"], graph.getUsedMaterialsValidator(0, 0));
    EXPECT_EQ(nodes["pslg_boundary"], graph.getPslgBoundaryValidator(0, 0, 0));
    EXPECT_EQ(nodes["boundary"], graph.getBoundaryValidator(0, 0, 0));
    EXPECT_EQ(nodes["increased_resistance_boundary"],
              graph.getIncreasedResistanceBoundaryValidator(0, 0, 0));
    EXPECT_EQ(nodes["dictionary"], graph.getDictionaryValidator(0, 0, 0));
    EXPECT_EQ(nodes["elements_group"], graph.getElementsGroupValidator(0, 0));

    // Outside the counts: empty.
    EXPECT_FALSE(graph.getPslgFillValidator(0, 1));
    EXPECT_FALSE(graph.getAreasValidator(1, 0));
    EXPECT_FALSE(graph.getPslgBoundaryValidator(0, 0, 1)); // position 1 is used_materials
    // A negative index gives an empty pointer as well; it does not count from the end.
    EXPECT_FALSE(graph.getBoundaryValidator(0, 0, -1));
    EXPECT_FALSE(graph.getDictionaryValidator(0, 1, 0));
    EXPECT_FALSE(graph.getElementsGroupValidator(0, -1));
}

TEST_F(ValidatorGraphTest, SecondGroupHasItsOwnNodesAndDoublesTheSimulationInputs)
{
    graph.reset(true);
    // Appends a group and leaves the first in place, unlike reset(), which starts over.
    graph.buildConstructionLinesGroup();
    EXPECT_EQ(2, graph.getGroupCount());
    // Six inputs for each of the two groups.
    EXPECT_EQ(12u, graph.getSimulatorValidator()->getInValidators().size());
    EXPECT_EQ(2u, graph.elementsGroupsValidators.size());
    EXPECT_NE(graph.getAreasValidator(0, 0), graph.getAreasValidator(1, 0));
    EXPECT_NE(graph.getDictionaryValidator(0, 0, 0), graph.getDictionaryValidator(1, 0, 0));
    // Index 9 is 6 + 3: the six inputs of group 0 come first, then the fourth input of group 1's
    // block, its increased-resistance boundary graph.
    EXPECT_EQ(graph.getIncreasedResistanceBoundaryValidator(1, 0, 0),
              graph.getSimulatorValidator()->getInValidators()[9].lock());
    // The node's "global_parameters" input stays group 0's.
    EXPECT_EQ(graph.getGlobalParametersValidator(0),
              graph.getSimulatorValidator()->getGlobalParametersInput());
}

TEST_F(ValidatorGraphTest, ElementsGroupsAreAddedAndRemovedAtTheMergeNode)
{
    graph.reset(true);
    // The merge node is reached through the wiring, as the first output of the construction lines.
    auto merge = graph.getConstructionLinesValidator(0)->getOutValidators()[0];
    merge->reset();
    ASSERT_TRUE(graph.addElementsGroup(0));
    EXPECT_FALSE(merge->isValid());
    // The new group is appended behind global_parameters, so the elements groups are not next to
    // each other: group 0 is input 1 and group 1 is input 3. Their index therefore counts elements
    // groups only and cannot be used as an index into the inputs.
    EXPECT_EQ((std::vector<std::string>{"construction_lines", "elements_group", "global_parameters",
                                        "elements_group"}),
              names(merge->getInValidators()));
    EXPECT_EQ(2, graph.getElementsGroupCount(0));
    EXPECT_EQ(2u, graph.elementsGroupsValidators.size());
    // Keeping this pointer lets the test ask for the same node again after its removal, when the
    // graph no longer gives it out.
    auto added = graph.getElementsGroupValidator(0, 1);
    ASSERT_TRUE(added);
    EXPECT_TRUE(graph.elementsGroupsValidators.count(added));
    EXPECT_FALSE(added->graph->parameterMap->count("element"));

    graph.removeElementsGroup(0, 5); // none there: nothing removed
    EXPECT_EQ(2, graph.getElementsGroupCount(0));

    merge->reset();
    graph.removeElementsGroup(0, 1);
    // Removing a group must leave the merge node invalid just as adding one does; otherwise a
    // later pull would keep lines that still contain the removed elements.
    EXPECT_FALSE(merge->isValid());
    EXPECT_EQ(1, graph.getElementsGroupCount(0));
    EXPECT_FALSE(graph.elementsGroupsValidators.count(added));
    EXPECT_EQ(
        (std::vector<std::string>{"construction_lines", "elements_group", "global_parameters"}),
        names(merge->getInValidators()));
    EXPECT_EQ(graph.getGlobalParametersValidator(0), merge->getInput("parameters").lock());

    // Taking out input 1 moves global_parameters from position 2 to position 1. The "parameters"
    // binding must still lead to it, which the last check confirms. Removing the only elements
    // group is allowed and leaves a count of 0.
    graph.removeElementsGroup(0, 0);
    EXPECT_EQ(0, graph.getElementsGroupCount(0));
    EXPECT_TRUE(graph.elementsGroupsValidators.empty());
    EXPECT_EQ(graph.getGlobalParametersValidator(0), merge->getInput("parameters").lock());
}

TEST_F(ValidatorGraphTest, ClearChangedFlagsReachesEveryNode)
{
    graph.reset(true);
    auto nodes = nodesOfGroup0();
    for (const auto& e : nodes)
    {
        // The starting state is checked so that the loop after the clearing means something. The
        // simulation node is left out here because nothing is claimed about its flag beforehand,
        // but it must be clear afterwards like the others.
        if (e.first != "simulation")
        {
            ASSERT_TRUE(e.second->isChanged()) << e.first;
        }
    }
    graph.clearChangedFlags();
    for (const auto& e : nodes)
        EXPECT_FALSE(e.second->isChanged()) << e.first;
}

TEST_F(ValidatorGraphTest, DefaultsRestoreWhatIsNotStored)
{
    graph.reset(true);
    auto nodes = nodesOfGroup0();
    auto d = graph.getDictionaryValidator(0, 0, 0);
    // Looks in the nodes collected before anything was changed, so the checks after the defaults
    // see the original nodes and would notice if their descriptors had not been filled in.
    auto param = [&](const char* name)
    { return boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(nodes[name]); };

    // What a loaded graph looks like: no descriptors, no hook, no library, no tasks.
    for (const char* name :
         {"global_parameters", "pslg_boundary_parameters", "increased_resistance_parameters",
          "boundary_coupling", "boundary_grouping", "boundary_timing"})
        param(name)->setDescriptors(ParameterVector());
    graph.getPslgFillValidator(0, 0)->containedPointsHook.clear();
    graph.getElementsGroupValidator(0, 0)->graph->parameterMap->erase("element");
    // Copied before the defaults run. Restoring the descriptors must not add or drop entries in
    // the stored map, so its size is compared with this copy afterwards.
    const parameter_map_t couplingMap = param("boundary_coupling")->getParameterMap();

    // An elements group that names its own kind keeps it.
    graph.addElementsGroup(0);
    parameter_map_t own;
    own["__descriptor_name__"] = std::string("__other__");
    (*graph.getElementsGroupValidator(0, 1)->graph->parameterMap)["element"] = own;

    graph.applyDefaultAlgorithmParameters(2);

    EXPECT_EQ(globalParametersDescriptor().size(),
              param("global_parameters")->getDescriptors().size());
    EXPECT_EQ(geometry::cavityDetectionDescriptor().size(),
              param("pslg_boundary_parameters")->getDescriptors().size());
    EXPECT_EQ(geometry::increasedResistanceDescriptor().size(),
              param("increased_resistance_parameters")->getDescriptors().size());
    EXPECT_EQ(boundaryCouplesDescriptor().size(),
              param("boundary_coupling")->getDescriptors().size());
    EXPECT_EQ(boundaryTimingDescriptor().size(), param("boundary_timing")->getDescriptors().size());
    EXPECT_EQ(couplingMap.size(), param("boundary_coupling")->getParameterMap().size());
    EXPECT_TRUE(graph.getPslgFillValidator(0, 0)->containedPointsHook);
    // Existing entries are kept, not recreated.
    EXPECT_EQ(nodes["boundary_timing"], d->get("algorithm_parameters", "boundary_timing").lock());
    // Still six: links that are already there must not be added a second time.
    EXPECT_EQ(6u, graph.getSimulatorValidator()->getInValidators().size());

    parameter_map_t element;
    // Group 0 had lost its "element" entry and gets the default kind back, while group 1 keeps
    // "__other__". Only a missing entry is filled in.
    ASSERT_TRUE(getParameter("element", *graph.getElementsGroupValidator(0, 0)->graph->parameterMap,
                             element));
    EXPECT_EQ("__bridge_section_elements__", getParameterString("__descriptor_name__", element));
    ASSERT_TRUE(getParameter("element", *graph.getElementsGroupValidator(0, 1)->graph->parameterMap,
                             element));
    EXPECT_EQ("__other__", getParameterString("__descriptor_name__", element));

    // Running it again appends nothing to the settings.
    graph.applyDefaultAlgorithmParameters(2);
    EXPECT_EQ(
        4u, boost::dynamic_pointer_cast<SimulationSettingsValidator>(nodes["simulation_parameters"])
                ->getDescriptors()
                .size());
}

TEST_F(ValidatorGraphTest, DefaultsRecreateAMissingBoundaryTimingAndRelinkUsedMaterials)
{
    graph.reset(true);
    auto d = graph.getDictionaryValidator(0, 0, 0);
    auto simulation = graph.getSimulatorValidator();
    auto global = graph.getGlobalParametersValidator(0);
    auto used = graph.getUsedMaterialsValidator(0, 0);
    {
        // The node is locked before its entry is removed, because unlinking needs the live
        // pointer. The pointer ends with this block, so the test itself does not keep the old node
        // alive while the defaults look for it.
        auto timing = d->get("algorithm_parameters", "boundary_timing").lock();
        d->remove("algorithm_parameters", "boundary_timing");
        unlinkValidators(timing, simulation);
        unlinkValidators(global, used);
    }
    ASSERT_TRUE(d->get("algorithm_parameters", "boundary_timing").expired());
    ASSERT_FALSE(areValidatorsLinked(global, used));

    graph.applyDefaultAlgorithmParameters(2);

    auto timing = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
        d->get("algorithm_parameters", "boundary_timing").lock());
    ASSERT_TRUE(timing);
    EXPECT_EQ("boundary_timing", timing->getName());
    // A throwaway node built from the same descriptor shows what the default map should look like,
    // so the expected size follows the descriptor when it changes.
    ParameterMapAlgorithmValidator defaults("x", boundaryTimingDescriptor());
    EXPECT_EQ(defaults.getParameterMap().size(), timing->getParameterMap().size());
    EXPECT_EQ(boundaryTimingDescriptor().size(), timing->getDescriptors().size());
    // The recreated node is linked at the end of the inputs, whereas in a newly built group it is
    // the third. Code that reads the simulation inputs should go by name and not rely on a fixed
    // position.
    EXPECT_EQ("boundary_timing", simulation->getInValidators().back().lock()->getName());
    EXPECT_TRUE(areValidatorsLinked(timing, simulation));

    EXPECT_TRUE(areValidatorsLinked(global, used));
    // A bare link is not enough: both nodes must also find each other by binding name, each from
    // its own side.
    EXPECT_EQ(global, used->getInput("global_parameters").lock());
    EXPECT_EQ(used, global->getOutput("used_materials"));
}

// ---- cycle geometry ----

struct ValidatorGraphLoops : ::testing::Test
{
    elements_graph_t elements{vec2(4, 4), false};
    areas_graph_t areas{vec2(4, 4), false};

    // Corners run counter-clockwise from (x0, y0), given x0 < x1 and y0 < y1. It returns a list so
    // that a caller can reverse it to get a clockwise loop.
    static std::list<vec2> square(double x0, double y0, double x1, double y1)
    {
        return {vec2(x0, y0), vec2(x1, y0), vec2(x1, y1), vec2(x0, y1)};
    }
};

TEST_F(ValidatorGraphLoops, SignedAreaOfTheUnitSquareFollowsTheTurn)
{
    const std::vector<vec2> ccw = {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)};
    // Sized up front and not grown afterwards, because the loops below store pointers to its
    // elements.
    std::vector<geometry::Segment2D<double, vec2>> segments(4);
    std::vector<const geometry::Segment2D<double, vec2>*> forward, backward;
    for (int i = 0; i < 4; ++i)
        segments[i].setPoints(ccw[i], ccw[(i + 1) % 4]);
    for (int i = 0; i < 4; ++i)
        forward.push_back(&segments[i]);
    std::vector<geometry::Segment2D<double, vec2>> reversed(4);
    // Walks the same corners backwards: i = 0 gives corner 0 to 3, i = 1 gives 3 to 2, then 2 to 1
    // and 1 to 0. The modulo matters only for i = 0, where 4 - i would be past the end.
    for (int i = 0; i < 4; ++i)
        reversed[i].setPoints(ccw[(4 - i) % 4], ccw[3 - i]);
    for (int i = 0; i < 4; ++i)
        backward.push_back(&reversed[i]);
    // The sign tells the turn: positive for counter-clockwise, negative for clockwise. By the
    // shoelace sum the four edges of the unit square contribute 0, 1, 1 and 0, and half of 2 is 1.
    EXPECT_DOUBLE_EQ(1.0, archLoopSignedArea(forward.begin(), forward.end()));
    EXPECT_DOUBLE_EQ(-1.0, archLoopSignedArea(backward.begin(), backward.end()));

    elements_graph_t::Cycle* cycle = elements.addPolygon(square(1, 1, 3, 2), nullptr);
    ASSERT_TRUE(cycle);
    // The rectangle is 2 wide and 1 high. The positive result also shows that the cycle keeps the
    // counter-clockwise order in which its points were given.
    EXPECT_DOUBLE_EQ(2.0, archLoopSignedArea(cycle->archList.begin(), cycle->archList.end()));
}

TEST_F(ValidatorGraphLoops, PointsAndCyclesInsideAnElementsCycleWithAHole)
{
    // Counter-clockwise, so the inside lies left of every arch: orientation flag true.
    elements_graph_t::Cycle* outer = elements.addPolygon(square(0, 0, 3, 3), nullptr);
    ASSERT_TRUE(outer);
    // The orientation flag passed as true in the calls below depends on this, so the test stops
    // here if the loop turns the other way.
    ASSERT_GT(archLoopSignedArea(outer->archList.begin(), outer->archList.end()), 0.0);
    std::list<vec2> hole = square(1, 1, 2, 2);
    // Turns the hole clockwise, opposite to the outline around it.
    hole.reverse();
    elements_graph_t::Cycle* inner = elements.addPolygon(hole, nullptr);
    ASSERT_TRUE(inner);
    // Adding the inner polygon does not by itself make it a hole of the outer one in this test;
    // the relation is set here, and the cases that take holes into account rely on it.
    elements.setContainedCycles(outer, {inner});

    struct Case
    {
        vec2 p;
        bool holes, expected;
    };
    // The point (1.5, 1.5) lies in the hole, so it counts as inside when holes are ignored and as
    // outside when they are not. The point (0.5, 0.5) lies between outline and hole and is inside
    // both ways.
    const Case cases[] = {
        {vec2(0.5, 0.5), false, true},  {vec2(0.5, 0.5), true, true},
        {vec2(1.5, 1.5), false, true},  {vec2(1.5, 1.5), true, false},
        {vec2(3.5, 1.5), false, false}, {vec2(-0.5, 2.0), true, false},
    };
    // Every point is at least 0.5 away from the nearest edge, far more than the 0.0001 passed
    // here, so the cases say nothing about points on an edge.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, containsPoint(*outer, c.p, 0.0001, c.holes, true))
            << c.p.x << "," << c.p.y << " holes " << c.holes;

    // This strip ends at x = 0.8, left of the hole. The next one runs from x = 2.5 to 3.5 across
    // the outer edge at x = 3, so two of its corners are inside and two outside, which is enough
    // to reject it.
    areas_graph_t::Cycle* in = areas.addPolygon(square(0.2, 0.2, 0.8, 2.8), nullptr);
    areas_graph_t::Cycle* across = areas.addPolygon(square(2.5, 0.5, 3.5, 1.0), nullptr);
    ASSERT_TRUE(in && across);
    EXPECT_TRUE(isCycleInsideLoop(*outer, *in, 0.0001, false, true));
    EXPECT_FALSE(isCycleInsideLoop(*outer, *across, 0.0001, false, true));
    areas_graph_t::Cycle empty;
    // A cycle without arches has nothing that could lie outside, so it counts as inside. A caller
    // for whom that is wrong must test for an empty cycle first.
    EXPECT_TRUE(isCycleInsideLoop(*outer, empty, 0.0001, false, true));
}

} // namespace

namespace
{

// The run reads the simulation settings: a changed one makes the results stale. A graph saved
// before they fed the run gets the link on loading with its settings and results as stored, the
// results as current or as stale as they were stored.
TEST_F(ValidatorGraphTest, AChangedSimulationSettingMakesTheResultsStale)
{
    graph.reset(true);
    auto settings = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        graph.getDictionaryValidator(0, 0, 0)->get("algorithm_parameters", "simulation").lock());
    ASSERT_TRUE(settings);
    auto simulator = graph.getSimulatorValidator();
    // Settings other than the defaults, and the results of a run (without tasks a pull keeps
    // the node's map).
    parameter_map_t values = settings->getParameterMap();
    (*ky::findParameterMap("transient", values))["compute_lag"] = true;
    (*ky::findParameterMap("transient", values))["lag_precision"] = std::string("low");
    // The values are edited in a copy and handed over as a whole, which lets a changed map be told
    // from an equal one.
    settings->setParameterMap(values, true);
    // A recognisable value that must survive every round below; it would be lost if applying the
    // defaults cleared the stored results.
    simulator->getParameterMap()["lf2d"] = 2.5;
    ASSERT_TRUE(simulator->validate());
    // Only the simulation node was pulled, so valid settings here show that the pull went through
    // the link between the two.
    ASSERT_TRUE(settings->isValid());
    // Hands back an equal map. Setting and validating it must not reach the results, or merely
    // confirming unchanged settings would force a new run.
    settings->setParameterMap(settings->getParameterMap(), true);
    settings->validate();
    EXPECT_TRUE(simulator->isValid()) << "the same settings keep the results";

    // The order of the values matters: the last round has valid settings and valid results, and
    // the check after the loops starts from that state.
    for (const bool settingsStale : {true, false})
        for (const bool resultsStale : {true, false})
        {
            SCOPED_TRACE(std::string(settingsStale ? "stale" : "valid") + " settings, " +
                         (resultsStale ? "stale" : "valid") + " results");
            // As such a graph is stored: no link, flags as they were left.
            ky::unlinkValidators(settings, simulator);
            // Comes before the flags are set, since validating after the invalidate() below would
            // make the results valid again and undo the case being prepared.
            ASSERT_TRUE(simulator->validate());
            if (!settingsStale)
                settings->validate();
            if (resultsStale)
                simulator->invalidate();
            graph.applyDefaultAlgorithmParameters(2);
            // The previous round has restored the link, so each round removes it and expects it
            // back, appended as the last input.
            EXPECT_EQ(names(simulator->getInValidators()).back(), "simulation_parameters");
            const parameter_map_t* transient =
                ky::findParameterMap("transient", settings->getParameterMap());
            ASSERT_TRUE(transient);
            EXPECT_TRUE(boost::any_cast<bool>(transient->at("compute_lag")));
            EXPECT_EQ(getParameterString("lag_precision", *transient), "low");
            double lf2d = 0.0;
            EXPECT_TRUE(getDoubleParameter("lf2d", simulator->getParameterMap(), lf2d));
            EXPECT_EQ(lf2d, 2.5);
            // The settings must end up valid in all four rounds, while the results keep the state
            // they were stored with: linking must neither refresh stale results nor spoil current
            // ones.
            EXPECT_TRUE(settings->isValid());
            EXPECT_EQ(simulator->isValid(), !resultsStale);
        }

    // Then (the last round left them current) a changed setting makes the results stale.
    ASSERT_TRUE(simulator->isValid());
    parameter_map_t changed = settings->getParameterMap();
    (*ky::findParameterMap("transient", changed))["compute_lag"] = false;
    settings->setParameterMap(changed, true);
    // Validating the settings passes the change on to the simulation node. The same two calls with
    // an equal map left the results valid earlier, so the changed value of "compute_lag" is what
    // makes the difference.
    settings->validate();
    EXPECT_FALSE(simulator->isValid());
}

} // namespace
