/*
 * Builds and navigates a dependency graph that turns construction lines and element groups into
 * areas, boundaries and simulation input. A group is a chain of nodes joined by link and bind
 * calls, ending at one simulator node shared by the groups. The object holds the roots and
 * dictionaries; the getters reach the other nodes by walking outputs from the construction lines.
 * That walk goes largely by output position, so the order of the links made while building a group
 * must match the getters. An upgrade pass brings existing groups up to the current descriptors,
 * nodes and links. The point tests for cycles stand apart from the graph.
 */
#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include "core/AlgorithmValidator.h"
#include "core/Translate.h"
#include "geometry/SegmentLoop.h"
#include "geometry/algorithms/BoundaryIncreasedResistanceValidator.h"
#include "geometry/algorithms/CavityDetectionParameters.h"
#include "geometry/algorithms/Graph2DAutoAdiabaticAlgorithmValidator.h"
#include "geometry/algorithms/Graph2DMergeAlgorithmValidator.h"
#include "geometry/algorithms/IncreasedResistanceParameters.h"
#include "heat_conduction_2d/BoundaryCouplingParameters.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/simulation/RenderingSettingsValidator.h"
#include "heat_conduction_2d/simulation/SimulationSettingsValidator.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "sim/fem/ContainedPoints.h"

#include <boost/make_shared.hpp>

#include <string>
#include <utility>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// Walks pass through nodes of different concrete types, so the helpers work on the base pointer
// and the getters cast the final node with as().
typedef boost::shared_ptr<AlgorithmValidator> node_ptr;

const char* const kElementDescriptorName = "__bridge_section_elements__";
// Dictionary group under which the build step stores its parameter nodes and the upgrade pass
// looks them up again. Both sides must use the same key, or the upgrade pass would not find the
// nodes.
const char* const kAlgorithmParameters = "algorithm_parameters";

// The entries hold values of mixed types, so each text is wrapped in std::string or std::wstring.
// A bare literal would be stored as a character pointer and a reader asking for a string would not
// find one.
ParameterVector buildGlobalParametersDescriptor()
{
    ParamDescriptor hint;
    hint["bind"] = std::string("flow_direction_hint");
    hint["type"] = std::string("int");
    hint["default"] = 0;
    hint["name"] = std::wstring(translate("Flow direction hint"));
    ParamDescriptor autogeneration;
    autogeneration["bind"] = std::string("adiabatic_areas_autogeneration");
    autogeneration["type"] = std::string("bool");
    autogeneration["default"] = false;
    autogeneration["name"] = std::wstring(translate("Adiabatic areas autogeneration"));
    return {hint, autogeneration};
}

// Builds the nested map kept under "element" in the parameter map of an elements graph. The
// upgrade pass uses it too, when that entry is absent or holds another type.
parameter_map_t elementEntry()
{
    parameter_map_t element;
    element["__descriptor_name__"] = std::string(kElementDescriptorName);
    return element;
}

// Cursor steps over the wiring; each leaves the cursor unchanged and returns false when its
// step does not exist.

bool stepToOutValidator(node_ptr& cursor, int index)
{
    // Accepting a null cursor lets a getter pass on the result of the previous getter unchecked: a
    // failure early in the chain ends as null at its end. The sign test comes first because the
    // cast would turn -1 into a huge index.
    if (!cursor || index < 0)
        return false;
    const auto& outs = cursor->getOutValidators();
    if (static_cast<std::size_t>(index) >= outs.size() || !outs[index])
        return false;
    cursor = outs[index];
    return true;
}

// Looks an output up by the name given as the last argument of bindValidators, which can differ
// from the node's own name. This keeps the lookup independent of how many other outputs come
// before it.
bool stepToOutValidatorByName(node_ptr& cursor, const std::string& name)
{
    if (!cursor)
        return false;
    node_ptr next = cursor->getOutput(name);
    if (!next)
        return false;
    cursor = next;
    return true;
}

// Inputs are held weakly, so a position can belong to a node that no longer exists; the lock then
// gives null. Expired entries still count as positions here, unlike in namedInputs.
node_ptr lockedInput(const node_ptr& node, int index)
{
    if (!node || index < 0)
        return node_ptr();
    const auto& ins = node->getInValidators();
    if (static_cast<std::size_t>(index) >= ins.size())
        return node_ptr();
    return ins[index].lock();
}

// Goes up to an input of the cursor and down to one of that input's outputs. The walk runs on a
// local pointer, so the cursor stays where it was if either half fails.
bool stepToSiblingValidator(node_ptr& cursor, int input, int output)
{
    node_ptr in = lockedInput(cursor, input);
    if (!stepToOutValidator(in, output))
        return false;
    cursor = in;
    return true;
}

/// Inputs of `node` whose node name is `name`, in input order; expired inputs are skipped.
std::vector<node_ptr> namedInputs(const node_ptr& node, const std::string& name)
{
    // Since expired and differently named inputs drop out, an index into this result is not an
    // input position. With inputs construction_lines, an expired elements_group, a live
    // elements_group and global_parameters, the live group is at index 0 here though it is input
    // 2.
    std::vector<node_ptr> out;
    if (!node)
        return out;
    for (const auto& weak : node->getInValidators())
    {
        node_ptr in = weak.lock();
        if (in && in->getName() == name)
            out.push_back(in);
    }
    return out;
}

// Gives null both for a null node and for a node of another type, so callers need just one check
// after the cast.
template <class Node> boost::shared_ptr<Node> as(const node_ptr& node)
{
    return boost::dynamic_pointer_cast<Node>(node);
}

// Dictionary entries come back as weak references. The result is null if the entry has expired or
// its node is not a parameter map node, so callers must test it before use.
boost::shared_ptr<ParameterMapAlgorithmValidator>
dictionaryEntry(const DictionaryAlgorithmValidator& dictionary, const char* group, const char* name)
{
    return as<ParameterMapAlgorithmValidator>(dictionary.get(group, name).lock());
}

// Shared body of the two isCycleInsideLoop overloads, which differ just in the type of the inner
// cycle. It tests the v1 point of each arch and stops at the first one outside; the course of an
// arch between its ends is not examined. An inner cycle without arches counts as inside.
template <class Cycle>
bool cycleInsideLoop(const elements_graph_t::Cycle& outer, const Cycle& inner, double tolerance,
                     bool holes, bool orientation)
{
    for (const auto* arch : inner.archList)
        if (!containsPoint(outer, arch->v1, tolerance, holes, orientation))
            return false;
    return true;
}

} // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays valid. The translated names are fixed at that moment too: a later change of language does
// not reach them.
const ParameterVector& globalParametersDescriptor()
{
    static const ParameterVector descriptors = buildGlobalParametersDescriptor();
    return descriptors;
}

// With holes set, a point within a direct child cycle is rejected. For a square from 0 to 10 with
// a child from 4 to 6, the point (5, 5) gives false with holes and true without, while (2, 2)
// gives true either way. Deeper levels are not visited. The caller's orientation applies to the
// outer loop alone; children are tested with false.
bool containsPoint(const elements_graph_t::Cycle& cycle, const math::vec2<double>& point,
                   double tolerance, bool holes, bool orientation)
{
    if (!geometry::isPointInsideSegmentLoop(cycle.archList.begin(), cycle.archList.end(), point,
                                            tolerance, orientation))
        return false;
    if (holes)
        for (const auto* child : cycle.childList)
            if (geometry::isPointInsideSegmentLoop(child->archList.begin(), child->archList.end(),
                                                   point, tolerance, false))
                return false;
    return true;
}

bool isCycleInsideLoop(const elements_graph_t::Cycle& outer, const areas_graph_t::Cycle& inner,
                       double tolerance, bool holes, bool orientation)
{
    return cycleInsideLoop(outer, inner, tolerance, holes, orientation);
}

bool isCycleInsideLoop(const elements_graph_t::Cycle& outer, const boundary_graph_t::Cycle& inner,
                       double tolerance, bool holes, bool orientation)
{
    return cycleInsideLoop(outer, inner, tolerance, holes, orientation);
}

// Creates just the simulator node; no group exists until one is built. The tasks, context and
// image library are kept as members because reset, the group build and the upgrade pass hand them
// to nodes again.
template <class T>
ValidatorGraph<T>::ValidatorGraph(const point_t& startSize_, task_list_t tasks_,
                                  context_ptr_t simulationContext_,
                                  image_library_ptr_t imageLibrary_)
    : startSize(startSize_), tasks(std::move(tasks_)),
      simulationContext(std::move(simulationContext_)), imageLibrary(std::move(imageLibrary_))
{
    SimulatorValidator = boost::make_shared<simulator_validator_t>("simulation");
    SimulatorValidator->setTasks(tasks, simulationContext);
}

template <class T> ValidatorGraph<T>::~ValidatorGraph() = default;

// Drops the roots and dictionaries of all groups and puts a new simulator node in place of the old
// one, so a pointer to the former simulator no longer refers to the one in use. The new node must
// exist before the group is built, since the build links parameter nodes to it.
template <class T> void ValidatorGraph<T>::reset(bool buildFirstGroup)
{
    globalParametersValidators.clear();
    constructionLinesValidators.clear();
    elementsGroupsValidators.clear();
    dictionaryValidators.clear();
    SimulatorValidator = boost::make_shared<simulator_validator_t>("simulation");
    SimulatorValidator->setTasks(tasks, simulationContext);
    if (buildFirstGroup)
        buildConstructionLinesGroup();
}

// Called for newly built fill nodes and again for existing ones in the upgrade pass. The hook
// captures nothing, so it does not depend on the lifetime of this object, and installing it twice
// just replaces it with an equal one.
template <class T>
void ValidatorGraph<T>::installFillHooks(geometry::pslg_fill_validator_t& fill) const
{
    // New areas need contained points, or the next refill cannot find them again.
    fill.containedPointsHook = [](areas_graph_t::Cycle* cycle)
    {
        if (cycle)
            computeContainedPoints(*cycle);
    };
}

// Appends one group and wires it to the current simulator node. Each call adds one entry to the
// global parameters, construction lines and dictionary tables, which keeps a group's index the
// same in all three. The getters that step by index rely on the order of the calls below: moving a
// link can make them land on another node, and the cast then gives null.
template <class T> void ValidatorGraph<T>::buildConstructionLinesGroup()
{
    using geometry::Graph2DAlgorithmValidator;
    using geometry::lines_graph_t;

    // 1-3: the group's roots.
    auto globalParameters = boost::make_shared<ParameterMapAlgorithmValidator>(
        "global_parameters", globalParametersDescriptor());
    globalParametersValidators.push_back(globalParameters);

    auto constructionLines = boost::make_shared<Graph2DAlgorithmValidator>(
        "construction_lines", boost::make_shared<lines_graph_t>(startSize, true, true));
    constructionLinesValidators.push_back(constructionLines);

    auto elementsGraph = boost::make_shared<elements_graph_t>(startSize, false);
    (*elementsGraph->parameterMap)["element"] = elementEntry();
    auto elementsGroup =
        boost::make_shared<Graph2DAlgorithmValidator>("elements_group", elementsGraph);
    // A node holds its inputs weakly, so this set is what keeps the elements group alive once the
    // function returns. The set is not split by group; which group a member belongs to follows
    // from the merge node it feeds.
    elementsGroupsValidators.insert(elementsGroup);

    // 4-6: the data nodes.
    auto mergedGraph = boost::make_shared<lines_graph_t>(startSize, true, true);
    auto mergedLines =
        boost::make_shared<Graph2DAlgorithmValidator>("merged_construction_lines", mergedGraph);
    // Made from the same graph pointer as the merged lines node, not from a graph of its own as
    // the other data nodes are.
    auto autoAdiabaticLines = boost::make_shared<Graph2DAlgorithmValidator>(
        "auto_adiabatic_construction_lines", mergedGraph);
    auto pslgLines = boost::make_shared<Graph2DAlgorithmValidator>(
        "pslg_construction_lines", boost::make_shared<lines_graph_t>(false, false));
    auto pslgResidual = boost::make_shared<Graph2DAlgorithmValidator>(
        "pslg_residual", boost::make_shared<lines_graph_t>(startSize, true, true));
    auto areas = boost::make_shared<Graph2DAlgorithmValidator>(
        "areas", boost::make_shared<areas_graph_t>(startSize, false));
    auto usedMaterials = boost::make_shared<used_materials_validator_t>("used_materials");
    usedMaterials->setImageLibrary(imageLibrary);
    auto boundary = boost::make_shared<Graph2DAlgorithmValidator>(
        "boundary", boost::make_shared<boundary_graph_t>(startSize, false));
    auto increasedResistanceBoundary = boost::make_shared<Graph2DAlgorithmValidator>(
        "increased_resistance_boundary", boost::make_shared<boundary_graph_t>(startSize, false));
    auto dictionary = boost::make_shared<DictionaryAlgorithmValidator>("dictionary");

    // 7: rows 1-4.
    auto merge = boost::make_shared<geometry::graph2D_merge_validator_t>("merge");
    // The merge node must be the first output of the construction lines, because getMergeValidator
    // takes output 0. Elements groups are found by name among the inputs of merge, so further ones
    // can be added later at any position.
    linkValidators(constructionLines, merge);
    linkValidators(elementsGroup, merge);
    linkValidators(merge, mergedLines);
    bindValidators(globalParameters, merge, "parameters", "merge");

    // 8: rows 5-8.
    auto results =
        boost::make_shared<ParameterMapAlgorithmValidator>("results", globalParametersDescriptor());
    auto autoAdiabatic =
        boost::make_shared<geometry::graph2D_auto_adiabatic_validator_t>("auto_adiabatic");
    bindValidators(mergedLines, autoAdiabatic, "graph", "auto_adiabatic");
    bindValidators(globalParameters, autoAdiabatic, "parameters", "auto_adiabatic");
    // Linked before the results node so that the lines are output 0 of auto_adiabatic, which
    // getPslgValidator follows. The results node becomes output 1 and passes on to the fill step.
    linkValidators(autoAdiabatic, autoAdiabaticLines);
    bindValidators(autoAdiabatic, results, "auto_adiabatic", "results");

    // 9: rows 9-11.
    auto pslg = boost::make_shared<geometry::pslg_validator_t>("pslg");
    pslg->threshold = 5e-05;
    pslg->angularThreshold = 0.0001;
    linkValidators(autoAdiabaticLines, pslg);
    // The order gives the two outputs their positions: the lines are 0 and the residual 1.
    // getPslgResidualValidator depends on both numbers.
    bindValidators(pslg, pslgLines, "pslg_validator", "pslg_graph");
    bindValidators(pslg, pslgResidual, "pslg_validator", "pslg_residual");

    // 10: rows 12-14.
    auto pslgFill = boost::make_shared<geometry::pslg_fill_validator_t>("pslg_fill");
    installFillHooks(*pslgFill);
    // Each output of this lines node is counted as a fill by getPslgFillCount, so a consumer of
    // another kind linked here would be counted as one.
    linkValidators(pslgLines, pslgFill);
    bindValidators(results, pslgFill, "additional_fill_parameters", "pslg_fill");
    linkValidators(pslgFill, areas);

    // 11: rows 15-20.
    auto pslgBoundary = boost::make_shared<geometry::pslg_boundary_validator_t>("pslg_boundary");
    auto pslgBoundaryParameters = boost::make_shared<ParameterMapAlgorithmValidator>(
        "pslg_boundary_parameters", geometry::cavityDetectionDescriptor());
    // EN ISO 6946 by default, the last of the descriptor's alternatives (the generic filler
    // keeps the first).
    pslgBoundaryParameters->getParameterMap()["cavity_detection"] =
        geometry::cavityDetectionDefaults().at("cavity_detection");
    dictionary->add(pslgBoundaryParameters, kAlgorithmParameters, "pslg_boundary");
    bindValidators(pslgBoundaryParameters, pslgBoundary, "parameters", "pslg_boundary");
    // Makes the boundary step output 0 of the areas, which is variant 0. The used materials node,
    // bound two calls later, takes position 1 and is left out of the variant count.
    linkValidators(areas, pslgBoundary);
    linkValidators(pslgBoundary, boundary);
    bindValidators(areas, usedMaterials, "areas", "used_materials");
    bindValidators(globalParameters, usedMaterials, "global_parameters", "used_materials");

    // 12: rows 21-25.
    auto increasedResistance =
        boost::make_shared<geometry::BoundaryIncreasedResistanceValidator>("increased_resistance");
    auto increasedResistanceParameters = boost::make_shared<ParameterMapAlgorithmValidator>(
        "increased_resistance_parameters", geometry::increasedResistanceDescriptor());
    dictionary->add(increasedResistanceParameters, kAlgorithmParameters,
                    "boundary_increased_resistance");
    bindValidators(increasedResistanceParameters, increasedResistance, "parameters",
                   "increased_resistance");
    bindValidators(globalParameters, increasedResistance, "global_parameters", "auto_adiabatic");
    // The last name is the one getIncreasedResistanceBoundaryValidator looks up on the boundary
    // node. It differs from the node's own name, "increased_resistance", so changing either text
    // alone breaks the lookup.
    bindValidators(boundary, increasedResistance, "boundary", "increased_resistance_validator");
    linkValidators(increasedResistance, increasedResistanceBoundary);

    // 13: rows 26-31.
    auto coupling = boost::make_shared<ParameterMapAlgorithmValidator>("boundary_coupling",
                                                                       boundaryCouplesDescriptor());
    // This node and the grouping and timing nodes below are each both linked to the simulator and
    // entered in the dictionary. The link makes the simulator depend on the values; the entry lets
    // the upgrade pass find the node by name.
    linkValidators(coupling, SimulatorValidator);
    dictionary->add(coupling, kAlgorithmParameters, "boundary_coupling");
    auto grouping = boost::make_shared<ParameterMapAlgorithmValidator>(
        "boundary_grouping", boundaryGroupingDescriptor());
    linkValidators(grouping, SimulatorValidator);
    dictionary->add(grouping, kAlgorithmParameters, "boundary_grouping");
    auto timing = boost::make_shared<ParameterMapAlgorithmValidator>("boundary_timing",
                                                                     boundaryTimingDescriptor());
    linkValidators(timing, SimulatorValidator);
    dictionary->add(timing, kAlgorithmParameters, "boundary_timing");

    // 14: rows 32-34.
    bindValidators(pslgBoundary, increasedResistance, "pslg_boundary", "increased_resistance");
    linkValidators(increasedResistanceBoundary, SimulatorValidator);
    linkValidators(globalParameters, SimulatorValidator);

    // 15: group, fill and variant 0 of the dictionary table.
    dictionaryValidators.emplace_back();
    dictionaryValidators.back().emplace_back();
    dictionaryValidators.back().back().push_back(dictionary);

    // 16-17: rows 35-36.
    auto simulationParameters =
        boost::make_shared<SimulationSettingsValidator>("simulation_parameters");
    simulationParameters->transientSettingsDescriptor();
    dictionary->add(simulationParameters, kAlgorithmParameters, "simulation");
    // The run reads these settings: a change of them makes its results stale.
    linkValidators(simulationParameters, SimulatorValidator);
    auto renderingSettings = boost::make_shared<RenderingSettingsValidator>("rendering_settings");
    // Entered in the dictionary without a link to the simulator, so unlike the simulation settings
    // it is not made one of the simulator's inputs here.
    dictionary->add(renderingSettings, "settings", "rendering");
}

// ---- queries ----

template <class T>
typename ValidatorGraph<T>::parameters_ptr_t
ValidatorGraph<T>::getGlobalParametersValidator(int group) const
{
    if (group < 0 || static_cast<std::size_t>(group) >= globalParametersValidators.size())
        return parameters_ptr_t();
    return globalParametersValidators[group];
}

template <class T>
typename ValidatorGraph<T>::graph_node_ptr_t
ValidatorGraph<T>::getConstructionLinesValidator(int group) const
{
    if (group < 0 || static_cast<std::size_t>(group) >= constructionLinesValidators.size())
        return graph_node_ptr_t();
    return constructionLinesValidators[group];
}

// First step of the walk that most getters share. An invalid group gives a null start node, the
// step fails and the result is null, so the range check need not be repeated further down the
// chain.
template <class T>
typename ValidatorGraph<T>::validator_ptr_t ValidatorGraph<T>::getMergeValidator(int group) const
{
    node_ptr cursor = getConstructionLinesValidator(group);
    if (!stepToOutValidator(cursor, 0))
        return node_ptr();
    return cursor;
}

template <class T>
typename ValidatorGraph<T>::graph_node_ptr_t
ValidatorGraph<T>::getMergedConstructionLinesValidator(int group) const
{
    node_ptr cursor = getMergeValidator(group);
    if (!stepToOutValidator(cursor, 0))
        return graph_node_ptr_t();
    return as<geometry::Graph2DAlgorithmValidator>(cursor);
}

// The three steps lead from the merged lines through auto_adiabatic and
// auto_adiabatic_construction_lines to pslg, each time by output 0.
template <class T>
boost::shared_ptr<geometry::pslg_validator_t> ValidatorGraph<T>::getPslgValidator(int group) const
{
    node_ptr cursor = getMergedConstructionLinesValidator(group);
    if (!stepToOutValidator(cursor, 0) || !stepToOutValidator(cursor, 0) ||
        !stepToOutValidator(cursor, 0))
        return boost::shared_ptr<geometry::pslg_validator_t>();
    return as<geometry::pslg_validator_t>(cursor);
}

template <class T>
typename ValidatorGraph<T>::graph_node_ptr_t
ValidatorGraph<T>::getPslgConstructionLinesValidator(int group) const
{
    node_ptr cursor = getPslgValidator(group);
    if (!stepToOutValidator(cursor, 0))
        return graph_node_ptr_t();
    return as<geometry::Graph2DAlgorithmValidator>(cursor);
}

// Starts at the lines node, goes up to its input 0, the pslg node, and down to that node's output
// 1.
template <class T>
typename ValidatorGraph<T>::graph_node_ptr_t
ValidatorGraph<T>::getPslgResidualValidator(int group) const
{
    node_ptr cursor = getPslgConstructionLinesValidator(group);
    if (!stepToSiblingValidator(cursor, 0, 1))
        return graph_node_ptr_t();
    return as<geometry::Graph2DAlgorithmValidator>(cursor);
}

template <class T> int ValidatorGraph<T>::getPslgFillCount(int group) const
{
    graph_node_ptr_t lines = getPslgConstructionLinesValidator(group);
    return lines ? static_cast<int>(lines->getOutValidators().size()) : 0;
}

template <class T>
boost::shared_ptr<geometry::pslg_fill_validator_t>
ValidatorGraph<T>::getPslgFillValidator(int group, int fill) const
{
    node_ptr cursor = getPslgConstructionLinesValidator(group);
    if (!stepToOutValidator(cursor, fill))
        return boost::shared_ptr<geometry::pslg_fill_validator_t>();
    return as<geometry::pslg_fill_validator_t>(cursor);
}

template <class T>
typename ValidatorGraph<T>::graph_node_ptr_t ValidatorGraph<T>::getAreasValidator(int group,
                                                                                  int fill) const
{
    node_ptr cursor = getPslgFillValidator(group, fill);
    if (!stepToOutValidator(cursor, 0))
        return graph_node_ptr_t();
    return as<geometry::Graph2DAlgorithmValidator>(cursor);
}

// Found by name, not by position, since the areas node has boundary steps among its outputs as
// well.
template <class T>
boost::shared_ptr<used_materials_validator_t>
ValidatorGraph<T>::getUsedMaterialsValidator(int group, int fill) const
{
    node_ptr cursor = getAreasValidator(group, fill);
    if (!stepToOutValidatorByName(cursor, "used_materials"))
        return boost::shared_ptr<used_materials_validator_t>();
    return as<used_materials_validator_t>(cursor);
}

// Subtracts one for the used materials node, so the count relies on that node being bound to the
// areas. A newly built group has two outputs and thus one variant. The test for no outputs keeps
// the result from becoming -1.
template <class T> int ValidatorGraph<T>::getBoundaryVariantCount(int group, int fill) const
{
    graph_node_ptr_t areas = getAreasValidator(group, fill);
    if (!areas || areas->getOutValidators().empty())
        return 0;
    return static_cast<int>(areas->getOutValidators().size()) - 1;
}

template <class T>
boost::shared_ptr<geometry::pslg_boundary_validator_t>
ValidatorGraph<T>::getPslgBoundaryValidator(int group, int fill, int variant) const
{
    // Position 1 of the areas' outputs is "used_materials", not a variant.
    node_ptr cursor = getAreasValidator(group, fill);
    if (variant < 0 || variant >= getBoundaryVariantCount(group, fill) ||
        !stepToOutValidator(cursor, variant))
        return boost::shared_ptr<geometry::pslg_boundary_validator_t>();
    return as<geometry::pslg_boundary_validator_t>(cursor);
}

template <class T>
typename ValidatorGraph<T>::graph_node_ptr_t
ValidatorGraph<T>::getBoundaryValidator(int group, int fill, int variant) const
{
    node_ptr cursor = getPslgBoundaryValidator(group, fill, variant);
    if (!stepToOutValidator(cursor, 0))
        return graph_node_ptr_t();
    return as<geometry::Graph2DAlgorithmValidator>(cursor);
}

// Takes the named output of the boundary node, which is the increased resistance step, and then
// that step's output 0, the resulting boundary.
template <class T>
typename ValidatorGraph<T>::graph_node_ptr_t
ValidatorGraph<T>::getIncreasedResistanceBoundaryValidator(int group, int fill, int variant) const
{
    node_ptr cursor = getBoundaryValidator(group, fill, variant);
    if (!stepToOutValidatorByName(cursor, "increased_resistance_validator") ||
        !stepToOutValidator(cursor, 0))
        return graph_node_ptr_t();
    return as<geometry::Graph2DAlgorithmValidator>(cursor);
}

// Each level is checked against its own size, because the table is kept apart from the graph and
// nothing in the lookup ties their sizes together. Any index out of range gives null.
template <class T>
typename ValidatorGraph<T>::dictionary_ptr_t
ValidatorGraph<T>::getDictionaryValidator(int group, int fill, int variant) const
{
    if (group < 0 || fill < 0 || variant < 0 ||
        static_cast<std::size_t>(group) >= dictionaryValidators.size())
        return dictionary_ptr_t();
    const auto& fills = dictionaryValidators[group];
    if (static_cast<std::size_t>(fill) >= fills.size())
        return dictionary_ptr_t();
    const auto& variants = fills[fill];
    if (static_cast<std::size_t>(variant) >= variants.size())
        return dictionary_ptr_t();
    return variants[variant];
}

template <class T> int ValidatorGraph<T>::getElementsGroupCount(int group) const
{
    return static_cast<int>(namedInputs(getMergeValidator(group), "elements_group").size());
}

// The index n follows the input order of live elements groups and is not a lasting identifier.
// After removing group 1 of 0, 1 and 2, the former group 2 answers to 1.
template <class T>
typename ValidatorGraph<T>::graph_node_ptr_t
ValidatorGraph<T>::getElementsGroupValidator(int group, int n) const
{
    const std::vector<node_ptr> groups = namedInputs(getMergeValidator(group), "elements_group");
    if (n < 0 || static_cast<std::size_t>(n) >= groups.size())
        return graph_node_ptr_t();
    return as<geometry::Graph2DAlgorithmValidator>(groups[n]);
}

// ---- operations on a group ----

template <class T> bool ValidatorGraph<T>::addElementsGroup(int group)
{
    node_ptr merge = getMergeValidator(group);
    if (!merge)
        return false;
    auto node = boost::make_shared<geometry::Graph2DAlgorithmValidator>(
        "elements_group", boost::make_shared<elements_graph_t>(startSize, false));
    // The merge node will hold this input weakly, so without the entry in the set the new node
    // would be destroyed when the function returns.
    elementsGroupsValidators.insert(node);
    return linkValidators(node, merge);
}

template <class T> void ValidatorGraph<T>::removeElementsGroup(int group, int n)
{
    graph_node_ptr_t node = getElementsGroupValidator(group, n);
    if (!node)
        return;
    // The local pointer keeps the node alive after it leaves the set, so it can still be unlinked
    // from merge. An index out of range has already returned, leaving the graph unchanged.
    elementsGroupsValidators.erase(node);
    unlinkValidators(node, getMergeValidator(group));
}

// Touches the nodes this object holds directly: roots, elements groups and dictionaries. Nodes
// reached through links, such as merged lines or areas, are not visited here.
template <class T> void ValidatorGraph<T>::clearChangedFlags()
{
    for (const auto& node : constructionLinesValidators)
        if (node)
            node->setChanged(false);
    for (const auto& node : globalParametersValidators)
        if (node)
            node->setChanged(false);
    for (const auto& node : elementsGroupsValidators)
        if (node)
            node->setChanged(false);
    for (const auto& fills : dictionaryValidators)
        for (const auto& variants : fills)
            for (const auto& dictionary : variants)
                if (dictionary)
                    dictionary->setChanged(false);
}

// Brings existing groups up to date: descriptors are set again, absent parameter nodes are
// created, and hooks, tasks and the image library are handed over. The version matters just for
// converting boundary values; the remaining steps test the state of the graph itself, so they run
// for any version.
template <class T> void ValidatorGraph<T>::applyDefaultAlgorithmParameters(unsigned int version)
{
    struct BoundaryParameterKind
    {
        const char* name;
        const ParameterVector& (*descriptor)();
    };
    // The name serves as both the dictionary key and the name of a newly created node, and must
    // equal the one used when a group is built. The descriptors are held as functions, so they are
    // fetched when needed and not when this table is set up.
    static const BoundaryParameterKind boundaryParameterKinds[] = {
        {"boundary_coupling", &boundaryCouplesDescriptor},
        {"boundary_grouping", &boundaryGroupingDescriptor},
        {"boundary_timing", &boundaryTimingDescriptor},
    };

    for (const auto& node : globalParametersValidators)
        if (node)
            node->setDescriptors(globalParametersDescriptor());

    for (int group = 0; group < getGroupCount(); ++group)
    {
        for (int fill = 0; fill < getPslgFillCount(group); ++fill)
            for (int variant = 0; variant < getBoundaryVariantCount(group, fill); ++variant)
            {
                // A variant can exist in the graph without a dictionary in the table; it is then
                // skipped whole, since the updates below all go through the dictionary.
                dictionary_ptr_t d = getDictionaryValidator(group, fill, variant);
                if (!d)
                    continue;
                if (auto node = dictionaryEntry(*d, kAlgorithmParameters, "pslg_boundary"))
                    node->setDescriptors(geometry::cavityDetectionDescriptor());
                if (auto node =
                        dictionaryEntry(*d, kAlgorithmParameters, "boundary_increased_resistance"))
                    node->setDescriptors(geometry::increasedResistanceDescriptor());

                for (const auto& entry : d->getGroup("boundaries"))
                {
                    auto node = as<ParameterMapAlgorithmValidator>(entry.second.lock());
                    if (!node)
                        continue;
                    node->setDescriptors(boundaryDescriptor());
                    // Versions 0 and 1 are converted, and from 2 on the values stay as they are.
                    // The conversion works on a copy of the map, which then replaces the node's
                    // map in one call.
                    if (version < 2)
                    {
                        parameter_map_t converted = node->getParameterMap();
                        convertToAnalysisBoundaries(converted);
                        node->setParameterMap(converted, false);
                    }
                }

                for (const BoundaryParameterKind& kind : boundaryParameterKinds)
                {
                    auto node = dictionaryEntry(*d, kAlgorithmParameters, kind.name);
                    if (!node)
                    {
                        // Creates the node the way the group build does: a dictionary entry plus a
                        // link to the simulator. A node that already exists gets its descriptors
                        // set again but no new link here.
                        node = boost::make_shared<ParameterMapAlgorithmValidator>(
                            kind.name, kind.descriptor());
                        d->add(node, kAlgorithmParameters, kind.name);
                        if (SimulatorValidator)
                            linkValidators(node, SimulatorValidator);
                    }
                    node->setDescriptors(kind.descriptor());
                }

                if (auto settings = as<SimulationSettingsValidator>(
                        d->get(kAlgorithmParameters, "simulation").lock()))
                {
                    settings->transientSettingsDescriptor();
                    // Projects saved before the settings fed the run: the link alone changes
                    // nothing, so the stored settings and results stay as they were. Linking
                    // marks both ends stale; only the flags go back, through the base reset
                    // (the nodes' own reset refills their maps with defaults). Nothing pulled
                    // the settings then, so their flag says nothing about the results, which
                    // ran with them: the settings become current.
                    if (SimulatorValidator)
                    {
                        // Must be read before linking, which marks the simulator stale. A
                        // simulator that was valid gets its state back afterwards; one that was
                        // already stale stays stale.
                        const bool simulatorValid = SimulatorValidator->isValid();
                        if (linkValidators(settings, SimulatorValidator))
                        {
                            settings->AlgorithmValidator::reset();
                            if (simulatorValid)
                                SimulatorValidator->AlgorithmValidator::reset();
                        }
                    }
                }

                // Older projects hold a plain parameter node here: its values move into a
                // real settings node, which fills in the rest.
                const auto rendering = findRenderingSettings(*d);
                // A node that already has the right type is left alone, so running the pass again
                // does not replace it.
                if (rendering &&
                    !boost::dynamic_pointer_cast<RenderingSettingsValidator>(rendering))
                {
                    auto node =
                        boost::make_shared<RenderingSettingsValidator>("rendering_settings");
                    // The stored values go in before the descriptors are built, so that building
                    // them completes the map around these values.
                    node->getParameterMap() = rendering->getParameterMap();
                    node->buildDescriptors();
                    // The old entry gives up the key before the new node takes it. The local
                    // pointer still holds the old node, and its values have been copied by then.
                    d->remove("settings", "rendering");
                    d->add(node, "settings", "rendering");
                }
            }

        for (int n = 0; n < getElementsGroupCount(group); ++n)
        {
            graph_node_ptr_t node = getElementsGroupValidator(group, n);
            if (!node || !node->graph)
                continue;
            parameter_map_t& map = *node->graph->parameterMap;
            auto found = map.find("element");
            // The pointer form of any_cast gives null on a type mismatch instead of throwing. An
            // absent entry and one of another type are therefore both replaced, while an existing
            // map is kept with its contents.
            if (found == map.end() || !boost::any_cast<parameter_map_t>(&found->second))
                map["element"] = elementEntry();
        }
    }

    if (SimulatorValidator)
        SimulatorValidator->setTasks(tasks, simulationContext);

    for (int group = 0; group < getGroupCount(); ++group)
    {
        parameters_ptr_t globalParameters = getGlobalParametersValidator(group);
        for (int fill = 0; fill < getPslgFillCount(group); ++fill)
        {
            if (auto fillNode = getPslgFillValidator(group, fill))
                installFillHooks(*fillNode);
            auto usedMaterials = getUsedMaterialsValidator(group, fill);
            if (!usedMaterials)
                continue;
            usedMaterials->setImageLibrary(imageLibrary);
            // The check keeps a repeated run from binding the same pair twice. Groups whose used
            // materials node was not yet bound to the global parameters get the binding here,
            // under the same names as in a new group.
            if (globalParameters && !areValidatorsLinked(globalParameters, usedMaterials))
                bindValidators(globalParameters, usedMaterials, "global_parameters",
                               "used_materials");
        }
    }
}

// The member templates are defined in this source file, so other sources can link just against the
// instantiation made here. Using another scalar type needs a further line like this one.
template class ValidatorGraph<double>;

} // namespace heat_conduction_2d
} // namespace ky
