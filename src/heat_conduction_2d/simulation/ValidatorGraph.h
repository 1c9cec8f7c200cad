#pragma once
// The project model: every drawing graph, parameter set and computation of a project is a node
// of one dataflow graph, created, owned and wired here. The graph is divided into
// construction-lines groups (construction lines -> merge -> auto-adiabatic -> PSLG -> fill ->
// boundary -> increased resistance); every group feeds the one graph-wide simulation node.
//
// Queries address nodes by (group, fill, variant) and walk the wiring by link position, so the
// order in which buildConstructionLinesGroup links the nodes is part of the contract. Indexes
// outside the counts give null pointers.
//
// Threads: built, reset and loaded on one thread; queried while no task changes the wiring.

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Vec.h"
#include "geometry/algorithms/PSLGAlgorithmValidator.h"
#include "geometry/algorithms/PSLGBoundaryAlgorithmValidator.h"
#include "geometry/algorithms/PSLGFillAlgorithmValidator.h"
#include "geometry/algorithms/UsedMaterialsAlgorithmValidator.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/shared_ptr.hpp>
#include <boost/smart_ptr/owner_less.hpp>

#include <set>
#include <vector>

namespace Termivo
{
class SimulationContext;
} // namespace Termivo

namespace ky
{

class i_task_t;

namespace image
{
class ImageLibrary;
} // namespace image

namespace heat_conduction_2d
{

class SimulatorValidator;

/// The descriptors of a group's "global_parameters" (and "results") map: "flow_direction_hint"
/// (int, 0) and "adiabatic_areas_autogeneration" (bool, false). Built on the first call, with
/// the names translated then, and kept for the program's lifetime.
const ParameterVector& globalParametersDescriptor();

/// Half the sum of (x1*y2 - x2*y1) over the arches (pointers) of [begin, end), from each
/// arch's start to its end point: positive for a counter-clockwise loop.
template <class It> double archLoopSignedArea(It begin, It end)
{
    double sum = 0.0;
    for (It it = begin; it != end; ++it)
        sum += (*it)->v1.x * (*it)->v2.y - (*it)->v2.x * (*it)->v1.y;
    return 0.5 * sum;
}

/// The point lies inside the cycle's loop (tolerance and orientation as for
/// isPointInsideSegmentLoop); with `holes`, also outside every cycle the cycle contains.
bool containsPoint(const elements_graph_t::Cycle& cycle, const math::vec2<double>& point,
                   double tolerance, bool holes, bool orientation);
/// Every arch start of `inner` satisfies containsPoint with `outer`; true for no arches.
bool isCycleInsideLoop(const elements_graph_t::Cycle& outer, const areas_graph_t::Cycle& inner,
                       double tolerance, bool holes, bool orientation);
bool isCycleInsideLoop(const elements_graph_t::Cycle& outer, const boundary_graph_t::Cycle& inner,
                       double tolerance, bool holes, bool orientation);

template <class T> class ValidatorGraph
{
public:
    typedef math::vec2<T> point_t;
    typedef boost::shared_ptr<AlgorithmValidator> validator_ptr_t;
    typedef boost::shared_ptr<ParameterMapAlgorithmValidator> parameters_ptr_t;
    typedef boost::shared_ptr<geometry::Graph2DAlgorithmValidator> graph_node_ptr_t;
    typedef boost::shared_ptr<DictionaryAlgorithmValidator> dictionary_ptr_t;
    typedef heat_conduction_2d::SimulatorValidator simulator_validator_t;
    typedef boost::shared_ptr<simulator_validator_t> simulator_ptr_t;
    typedef boost::shared_ptr<i_task_t> task_ptr_t;
    typedef std::vector<task_ptr_t> task_list_t;
    typedef boost::shared_ptr<Termivo::SimulationContext> context_ptr_t;
    typedef boost::shared_ptr<image::ImageLibrary> image_library_ptr_t;
    /// Elements-group nodes ordered by their control blocks, so that the order does not depend
    /// on the nodes' contents.
    typedef std::set<graph_node_ptr_t, boost::owner_less<graph_node_ptr_t>> elements_group_set_t;
    /// [group][fill][variant].
    typedef std::vector<std::vector<std::vector<dictionary_ptr_t>>> dictionary_table_t;

    /// No group yet; the simulation node "simulation" gets the tasks and the context.
    ValidatorGraph(const point_t& startSize, task_list_t tasks, context_ptr_t simulationContext,
                   image_library_ptr_t imageLibrary);
    ValidatorGraph(const ValidatorGraph&) = delete;
    ValidatorGraph& operator=(const ValidatorGraph&) = delete;
    virtual ~ValidatorGraph();

    /// Drops every group and replaces the simulation node by a fresh one holding the graph's
    /// tasks and context; with `buildFirstGroup`, builds group 0.
    void reset(bool buildFirstGroup);
    /// Appends one complete construction-lines group with one fill and one boundary variant.
    void buildConstructionLinesGroup();

    // Queries (null, or 0 for the counts, when the node is not there).
    int getGroupCount() const { return static_cast<int>(constructionLinesValidators.size()); }
    parameters_ptr_t getGlobalParametersValidator(int group) const;
    graph_node_ptr_t getConstructionLinesValidator(int group) const;
    graph_node_ptr_t getMergedConstructionLinesValidator(int group) const;
    boost::shared_ptr<geometry::pslg_validator_t> getPslgValidator(int group) const;
    graph_node_ptr_t getPslgConstructionLinesValidator(int group) const;
    graph_node_ptr_t getPslgResidualValidator(int group) const;
    int getPslgFillCount(int group) const;
    boost::shared_ptr<geometry::pslg_fill_validator_t> getPslgFillValidator(int group,
                                                                            int fill) const;
    graph_node_ptr_t getAreasValidator(int group, int fill) const;
    boost::shared_ptr<used_materials_validator_t> getUsedMaterialsValidator(int group,
                                                                            int fill) const;
    int getBoundaryVariantCount(int group, int fill) const;
    boost::shared_ptr<geometry::pslg_boundary_validator_t>
    getPslgBoundaryValidator(int group, int fill, int variant) const;
    graph_node_ptr_t getBoundaryValidator(int group, int fill, int variant) const;
    graph_node_ptr_t getIncreasedResistanceBoundaryValidator(int group, int fill,
                                                             int variant) const;
    dictionary_ptr_t getDictionaryValidator(int group, int fill, int variant) const;
    simulator_ptr_t getSimulatorValidator() const { return SimulatorValidator; }
    int getElementsGroupCount(int group) const;
    graph_node_ptr_t getElementsGroupValidator(int group, int n) const;

    /// A new, empty elements group linked as the last input of the group's merge node. True
    /// when newly linked.
    bool addElementsGroup(int group);
    /// Removes elements group n of the group (nothing when there is none).
    void removeElementsGroup(int group, int n);
    /// Clears the changed flag of every node reachable from the graph's root nodes.
    void clearChangedFlags();
    /// After loading: gives the nodes what is not stored (descriptors, image library, tasks,
    /// hooks), recreates missing boundary parameter nodes and converts the boundaries of
    /// graphs stored before version 2.
    void applyDefaultAlgorithmParameters(unsigned int version);

    // Stored (in this order, as class version 2).
    std::vector<parameters_ptr_t> globalParametersValidators;
    std::vector<graph_node_ptr_t> constructionLinesValidators;
    elements_group_set_t elementsGroupsValidators;
    dictionary_table_t dictionaryValidators;
    point_t startSize;
    simulator_ptr_t SimulatorValidator;

    // Supplied by the project, never stored.
    task_list_t tasks;
    context_ptr_t simulationContext;
    image_library_ptr_t imageLibrary;

private:
    validator_ptr_t getMergeValidator(int group) const;
    void installFillHooks(geometry::pslg_fill_validator_t& fill) const;
};

extern template class ValidatorGraph<double>;

} // namespace heat_conduction_2d
} // namespace ky
