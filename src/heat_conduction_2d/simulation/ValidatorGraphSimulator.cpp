// The simulator's construction, its queries on the project graph, the samples of the last
// field, and the pieces a run is made of (settings, boundary solver, progress relay, boundary
// tables, the conductivity test and the heat-balance error). The run itself is in
// ValidatorGraphSimulatorRun.cpp.

#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/ZeroConductivity.h"
#include "heat_conduction_2d/simulation/BoundaryAdjacency.h"
#include "heat_conduction_2d/simulation/FieldSampling.h"
#include "heat_conduction_2d/simulation/LinearStepSimulator.h"
#include "heat_conduction_2d/simulation/QuadraticStepSimulator.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

#include <boost/make_shared.hpp>

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

const char* const kAlgorithmParametersGroup = "algorithm_parameters";

/// The parameter map of the parameter node registered under (group, name); null when absent.
const parameter_map_t* dictionaryMap(const DictionaryAlgorithmValidator& dictionary,
                                     const std::string& group, const std::string& name)
{
    // The returned map belongs to the node, and `node` is released on return: the pointer is good
    // only while something else owns the node.
    const AlgorithmValidatorPtr node = dictionary.get(group, name).lock();
    const auto* params = dynamic_cast<const ParameterMapAlgorithmValidator*>(node.get());
    return params ? &params->getParameterMap() : nullptr;
}

/// A copy of the properties map of the graph held by `node`; empty when there is none.
parameter_map_t propertiesOf(const boost::shared_ptr<geometry::Graph2DAlgorithmValidator>& node)
{
    // The properties are optional at each level, so a missing node, graph or map gives an empty
    // map and the lists built from this keep one entry per index.
    if (!node || !node->graph || !node->graph->parameterMap)
        return parameter_map_t();
    return *node->graph->parameterMap;
}

// The map stored under the key, or a shared empty one, so that callers can read a missing section
// like one without entries. The reference points into `map` and must not outlive it.
const parameter_map_t& subMap(const parameter_map_t& map, const char* key)
{
    static const parameter_map_t empty;
    const parameter_map_t* found = findParameterMap(key, map);
    return found ? *found : empty;
}

} // namespace

// The tables exist from the start, so the boundary queries can use them without a null test.
template <class T>
ValidatorGraphSimulator<T>::ValidatorGraphSimulator(const std::vector<ClimaticData>& climaticData)
    : climaticData_(climaticData), boundaryTables_(boost::make_shared<SimulationBoundaryTables>()),
      linearSimulator_(boost::make_shared<LinearStepSimulator>()),
      quadraticSimulator_(boost::make_shared<QuadraticStepSimulator>())
{
}

template <class T> ValidatorGraphSimulator<T>::~ValidatorGraphSimulator() = default;

template <class T>
bool ValidatorGraphSimulator<T>::queryInterface(const interface_id_t& id,
                                                boost::shared_ptr<void>& out)
{
    // `out` is left untouched whenever false is returned.
    if (id != simulatorInterfaceId())
        return false;
    // Only an object owned by a shared pointer can hand one out.
    boost::shared_ptr<ValidatorGraphSimulator<T>> self = this->weak_from_this().lock();
    if (!self)
        return false;
    // The conversion to i_simulator_t comes before the one to void: the caller can only cast the
    // void pointer back to the type it was made from, and the base may lie at another address than
    // the object.
    out = boost::shared_ptr<i_simulator_t>(self);
    return true;
}

template <class T>
void ValidatorGraphSimulator<T>::getGeometryInfo(std::vector<parameter_map_t>& out)
{
    out.clear();
    // The simulator does not own the project graph. Locking keeps it alive for the length of the
    // query, and a graph that is gone gives an empty list.
    const graph_ptr_t graph = graph_.lock();
    if (!graph)
        return;
    for (int g = 0; g < graph->getGroupCount(); ++g)
        out.push_back(propertiesOf(graph->getConstructionLinesValidator(g)));
}

template <class T>
void ValidatorGraphSimulator<T>::getSpecialElementsInfo(int group,
                                                        std::vector<parameter_map_t>& out)
{
    out.clear();
    const graph_ptr_t graph = graph_.lock();
    if (!graph)
        return;
    // The count is 0 for a group that does not exist, so a wrong index gives an empty list here
    // and in the fill and boundary queries below.
    const int count = graph->getElementsGroupCount(group);
    for (int n = 0; n < count; ++n)
        out.push_back(propertiesOf(graph->getElementsGroupValidator(group, n)));
}

template <class T>
void ValidatorGraphSimulator<T>::getFillInfo(int group, std::vector<parameter_map_t>& out)
{
    out.clear();
    const graph_ptr_t graph = graph_.lock();
    if (!graph)
        return;
    const int count = graph->getPslgFillCount(group);
    for (int f = 0; f < count; ++f)
        out.push_back(propertiesOf(graph->getAreasValidator(group, f)));
}

template <class T>
void ValidatorGraphSimulator<T>::getBoundaryInfo(int group, int fill,
                                                 std::vector<parameter_map_t>& out)
{
    out.clear();
    const graph_ptr_t graph = graph_.lock();
    if (!graph)
        return;
    const int count = graph->getBoundaryVariantCount(group, fill);
    for (int v = 0; v < count; ++v)
        out.push_back(propertiesOf(graph->getBoundaryValidator(group, fill, v)));
}

// Places each boundary's parameters at the position given by its "id", not in dictionary order.
// With three entries of ids 0, 2 and 7, the limit is 3, so 7 is dropped; the list gets three maps,
// and the one at position 1 stays empty because no entry claims it.
template <class T>
void ValidatorGraphSimulator<T>::getBoundaryConditions(int group, int fill, int variant,
                                                       std::vector<parameter_map_t>& out)
{
    out.clear();
    const graph_ptr_t graph = graph_.lock();
    if (!graph)
        return;
    const auto dictionary = graph->getDictionaryValidator(group, fill, variant);
    if (!dictionary)
        return;
    const DictionaryAlgorithmValidator::Group& entries = dictionary->getGroup("boundaries");

    // Ids come from the project file: the list is as long as the largest valid id needs, and
    // a map whose id is missing, negative or beyond the entry count is left out.
    const int limit = static_cast<int>(entries.size());
    std::vector<const parameter_map_t*> byId;
    for (const auto& entry : entries)
    {
        const AlgorithmValidatorPtr node = entry.second.lock();
        const auto* params = dynamic_cast<const ParameterMapAlgorithmValidator*>(node.get());
        if (!params)
            continue;
        // The start value -1 makes an entry whose id cannot be read fail the range test as well.
        int id = -1;
        if (!getParameterInt("id", params->getParameterMap(), id) || id < 0 || id >= limit)
            continue;
        if (static_cast<std::size_t>(id) >= byId.size())
            byId.resize(static_cast<std::size_t>(id) + 1, nullptr);
        // When two entries carry the same id, the later one in the group's order replaces the
        // earlier. Only pointers are collected here; the maps are copied once the ids are settled.
        byId[static_cast<std::size_t>(id)] = &params->getParameterMap();
    }
    out.resize(byId.size());
    for (std::size_t i = 0; i < byId.size(); ++i)
        if (byId[i])
            out[i] = *byId[i];
}

// Copies the whole "simulation" map, including the "simulation_settings" and "flows" sections that
// readSimulationSettings takes apart.
template <class T>
void ValidatorGraphSimulator<T>::getSimulationSettings(int group, int fill, int variant,
                                                       parameter_map_t& out)
{
    out.clear();
    const graph_ptr_t graph = graph_.lock();
    const auto dictionary = graph ? graph->getDictionaryValidator(group, fill, variant) : nullptr;
    if (!dictionary)
        return;
    if (const parameter_map_t* map =
            dictionaryMap(*dictionary, kAlgorithmParametersGroup, "simulation"))
        out = *map;
}

// The same map that buildBoundarySolver hands to the solver as its timing.
template <class T>
void ValidatorGraphSimulator<T>::getBoundaryTiming(int group, int fill, int variant,
                                                   parameter_map_t& out)
{
    out.clear();
    const graph_ptr_t graph = graph_.lock();
    const auto dictionary = graph ? graph->getDictionaryValidator(group, fill, variant) : nullptr;
    if (!dictionary)
        return;
    if (const parameter_map_t* map =
            dictionaryMap(*dictionary, kAlgorithmParametersGroup, "boundary_timing"))
        out = *map;
}

// Needs the boundary graph, mesh and result of a run. Until all three are there the answer is 0,
// which a caller cannot tell from a real temperature of 0.
template <class T> double ValidatorGraphSimulator<T>::sampleTemperature(double x, double y)
{
    if (!boundaryGraph_ || !mesh_ || !result_)
        return 0.0;
    return temperatureAt(math::vec2<double>(x, y), mesh_, result_, boundaryGraph_);
}

template <class T> double ValidatorGraphSimulator<T>::sampleFlow(double x, double y)
{
    if (!boundaryGraph_ || !mesh_ || !result_)
        return 0.0;
    return heatFluxAt(math::vec2<double>(x, y), mesh_, result_, boundaryGraph_);
}

// Fills `s` in place from three sources: the run's input map, the variant's dictionary and the
// parameter input of the boundary node. A field that no branch assigns keeps the value the caller
// put there, so `s` has to arrive with its defaults set.
template <class T>
void ValidatorGraphSimulator<T>::readSimulationSettings(
    const parameter_map_t& input, const DictionaryAlgorithmValidator* dictionary,
    AlgorithmValidator* pslgBoundary, SimulationRunSettings& s)
{
    getStringParameter("boundary_variant", input, s.boundaryVariant);
    getBoolParameter("dynamic", input, s.dynamic);

    static const parameter_map_t empty;
    const parameter_map_t* settings =
        dictionary ? dictionaryMap(*dictionary, kAlgorithmParametersGroup, "simulation") : nullptr;
    if (!settings)
        settings = &empty;
    const parameter_map_t& simulation = subMap(*settings, "simulation_settings");
    const parameter_map_t& flows = subMap(*settings, "flows");

    const std::string form = getParameterString("__descriptor_name__", simulation);
    // The basic form stores only a quality name, which sets the step count and triangle error;
    // solver type, iterations and maximum error keep their defaults. From "medium" upwards only
    // the number of steps grows. An unknown quality changes nothing.
    if (form == "__basic__")
    {
        const std::string quality = getParameterString("quality", simulation);
        if (quality == "low")
        {
            s.steps = 1;
            s.maxTriangleError = 0.01;
        }
        else if (quality == "medium")
        {
            s.steps = 2;
            s.maxTriangleError = 0.001;
        }
        else if (quality == "high")
        {
            s.steps = 3;
            s.maxTriangleError = 0.001;
        }
        else if (quality == "very_high")
        {
            s.steps = 4;
            s.maxTriangleError = 0.001;
        }
    }
    else if (form == "__advanced__")
    {
        getParameterInt("steps", simulation, s.steps);
        getStringParameter("simulator_type", simulation, s.simulatorType);
        getParameterInt("max_iterations", simulation, s.maxIterations);
        getDoubleParameter("max_error", simulation, s.maxError);
        // The advanced form holds this value in percent, while the run uses a fraction: an entered
        // 1 becomes 0.01, the same as quality "low". Scaling only after a successful read keeps
        // the default, already a fraction, from being scaled too.
        if (getDoubleParameter("max_triangle_error", simulation, s.maxTriangleError))
            s.maxTriangleError *= 0.01;
    }

    getBoolParameter("auto_width", flows, s.autoWidth);
    getDoubleParameter("default_width", flows, s.defaultWidth);
    getDoubleParameter("eqi_default_width", flows, s.eqiDefaultWidth);
    getDoubleParameter("eqo_default_width", flows, s.eqoDefaultWidth);

    const parameter_map_t& globals = subMap(input, "global_parameters");
    // A missing hint counts as 0, flow towards negative y. A stored value outside 0 to 3 leaves
    // the caller's direction in place.
    int hint = 0;
    getParameterInt("flow_direction_hint", globals, hint);
    switch (hint)
    {
    case 0:
        s.flowDirection = math::vec2<double>(0.0, -1.0);
        break;
    case 1:
        s.flowDirection = math::vec2<double>(0.0, 1.0);
        break;
    case 2:
        s.flowDirection = math::vec2<double>(-1.0, 0.0);
        break;
    case 3:
        s.flowDirection = math::vec2<double>(1.0, 0.0);
        break;
    default:
        break;
    }
    int cavityDirection = 0;
    getParameterInt("cavities_default_flow_direction", globals, cavityDirection);
    // The stored choice counts from 0 and the run's code from 1, so 0, 1, 2 become 1, 2, 3 and a
    // missing value gives 1. Other values keep the default.
    if (cavityDirection >= 0 && cavityDirection <= 2)
        s.cavityFlowDirection = cavityDirection + 1;

    // The cavity defaults are not in the dictionary but on the node linked to the boundary node as
    // "parameters".
    const parameter_map_t* boundaryParameters = nullptr;
    if (pslgBoundary)
    {
        const AlgorithmValidatorPtr node = pslgBoundary->getInput("parameters").lock();
        const auto* params = dynamic_cast<const ParameterMapAlgorithmValidator*>(node.get());
        if (params)
            boundaryParameters = &params->getParameterMap();
    }
    const parameter_map_t& detection =
        subMap(boundaryParameters ? *boundaryParameters : empty, "cavity_detection");
    // A missing name selects code 2. A name that is not in the table matches nothing and leaves
    // the caller's code.
    std::string ht = "convection_radiation";
    getStringParameter("default_ht", detection, ht);
    static const std::pair<const char*, int> codes[] = {{"convection_radiation", 2},
                                                        {"isotropic_convection_radiation", 3},
                                                        {"radiation", 4},
                                                        {"convection", 5},
                                                        {"isotropic_convection", 6}};
    for (const auto& code : codes)
        if (ht == code.first)
            s.cavityHeatTransmission = code.second;
}

// Creates the solver from the boundary list and the three optional parameter maps, a missing one
// being passed as empty. On a std::runtime_error the text is kept for the caller, false is
// returned and `out` still holds what it held before; other exceptions pass through. Without a
// graph both predicates stay empty.
template <class T>
bool ValidatorGraphSimulator<T>::buildBoundarySolver(
    const DictionaryAlgorithmValidator& dictionary,
    const boost::shared_ptr<boundary_graph_t>& graph,
    const std::vector<parameter_map_t>& boundaries, const std::string& boundaryVariant,
    boost::shared_ptr<BoundarySolver>& out)
{
    static const parameter_map_t empty;
    const parameter_map_t* coupling =
        dictionaryMap(dictionary, kAlgorithmParametersGroup, "boundary_coupling");
    const parameter_map_t* grouping =
        dictionaryMap(dictionary, kAlgorithmParametersGroup, "boundary_grouping");
    const parameter_map_t* timing =
        dictionaryMap(dictionary, kAlgorithmParametersGroup, "boundary_timing");

    // The solver keeps the predicates for its later queries, which may come after this
    // simulator is gone: they hold the graph and the tables themselves.
    BoundarySolver::BoundaryFilter used;
    BoundarySolver::AdjacencyCallback adjacent;
    if (graph)
    {
        // A local copy is needed because capturing the member would capture `this`. It also ties
        // the solver to the present tables when resetBoundaryTables later installs new ones.
        const boost::shared_ptr<SimulationBoundaryTables> tables = boundaryTables_;
        used = [tables, graph](int id) { return tables->isUsed(*graph, id); };
        adjacent = [tables, graph](int a, int b) { return tables->isAdjacent(*graph, a, b); };
    }
    try
    {
        out = boost::make_shared<BoundarySolver>(boundaries, coupling ? *coupling : empty,
                                                 grouping ? *grouping : empty,
                                                 timing ? *timing : empty, climaticData_, adjacent,
                                                 used, boundaryVariant, std::wstring());
    }
    catch (const std::runtime_error& e)
    {
        errorCode_ = error_boundary_solver;
        errorText_ = e.what();
        return false;
    }
    return true;
}

// Turns the absolute progress of a step into increments for the callback. Starting from 0, the
// values 10, 25, 20 send 10, then 15, then nothing, since progress never runs backwards. The
// result is the callback's own answer, or true when there is nothing to report or no callback.
template <class T> bool ValidatorGraphSimulator<T>::relayStepProgress(int value)
{
    if (value <= lastStepProgress_)
        return true;
    const int advance = value - lastStepProgress_;
    lastStepProgress_ = value;
    return progress_ ? progress_(-1, advance, std::wstring()) : true;
}

// The set is built from the graph of the first call and then kept; later calls answer from it
// whatever graph they pass. One table object must therefore serve one unchanged graph, and a new
// graph needs resetBoundaryTables first.
bool SimulationBoundaryTables::isUsed(const boundary_graph_t& graph, int index)
{
    if (!usedBuilt)
    {
        for (const auto* arch : graph.arches)
            used.insert(arch->boundaryID);
        // -1 counts as used even when no arch carries it.
        used.insert(-1);
        usedBuilt = true;
    }
    return used.count(index) != 0;
}

// Like isUsed, builds its table from the first graph that needs it and keeps it.
bool SimulationBoundaryTables::isAdjacent(const boundary_graph_t& graph, int a, int b)
{
    // A boundary is adjacent to itself, whatever its id; this is settled before the table is built
    // or the range tested.
    if (a == b)
        return true;
    if (!adjacencyBuilt)
    {
        buildBoundaryAdjacency(graph, adjacency);
        adjacencyBuilt = true;
    }
    // Only `a` is used as an index and needs the range test. `b` is merely looked up in a set, so
    // an unknown id gives false.
    if (a < 0 || static_cast<std::size_t>(a) >= adjacency.size())
        return false;
    return adjacency[static_cast<std::size_t>(a)].count(b) != 0;
}

template <class T>
bool ValidatorGraphSimulator<T>::isBoundaryUsed(const boundary_graph_t& graph, int index)
{
    return boundaryTables_->isUsed(graph, index);
}

template <class T>
bool ValidatorGraphSimulator<T>::isBoundaryAdjacent(const boundary_graph_t& graph, int a, int b)
{
    return boundaryTables_->isAdjacent(graph, a, b);
}

template <class T> void ValidatorGraphSimulator<T>::resetBoundaryTables()
{
    // A fresh object: a solver kept from an earlier run keeps the tables of its own graph.
    boundaryTables_ = boost::make_shared<SimulationBoundaryTables>();
}

// Adds to `ids` the index of each cycle without a parent whose conductivity is at or below the
// threshold in at least one direction, so (0.04, 0) is reported as well. `ids` is not cleared
// first, and the result tells whether this call met such a cycle, even if its index was already in
// the set.
template <class T>
bool ValidatorGraphSimulator<T>::findZeroConductivityAreas(const boundary_graph_t& graph,
                                                           std::set<int>& ids)
{
    bool found = false;
    for (const auto* cycle : graph.cycles)
    {
        if (cycle->parent)
            continue;
        // Only these four material types are judged by their conductivity; a cycle of another type
        // is passed over even if its value is zero.
        switch (cycle->type)
        {
        case Material::standard:
        case Material::insulation_10077:
        case Material::gas:
        case Material::screw_13947:
            break;
        default:
            continue;
        }
        if (cycle->conductivity.x <= zeroConductivity || cycle->conductivity.y <= zeroConductivity)
        {
            ids.insert(static_cast<int>(cycle->index));
            found = true;
        }
    }
    return found;
}

// The net heat flow over the adiabatic and all other boundaries, relative to the total flow in
// both directions. With 10 in at one boundary and -9.8 at another, the sum is 0.2, the magnitude
// 10 + 9.8 = 19.8 and the error about 0.0101.
template <class T>
double ValidatorGraphSimulator<T>::computeFlowError(const SimulationAnalysis& analysis)
{
    const PrimitiveAnalysis& a = analysis.adiabatic_analysis;
    double sum = a.q;
    // negative_q is subtracted so that, carrying a negative sign, it adds to the magnitude instead
    // of cancelling the positive part.
    double magnitude = a.positive_q - a.negative_q;
    for (const PrimitiveAnalysis& b : analysis.boundary_analysis)
    {
        sum += b.q;
        magnitude += b.positive_q - b.negative_q;
    }
    const double n = std::fabs(sum);
    // Without any flow the balance cannot be judged relatively.
    if (n > std::ldexp(1.0, -52) && magnitude > 0.0)
        return n / magnitude;
    return n;
}

// The triangle limit for refinement step k. The first step may double the given mesh up to `cap`;
// each later one may double the previous count, up to a cap that itself doubles per step. For k =
// 3, previous = 5000 and cap = 3000, the smaller of 10000 and 3000 * 4 = 12000 gives 10000.
template <class T>
int ValidatorGraphSimulator<T>::maxTrianglesForStep(int k, int previous, int triangleCount, int cap)
{
    // Step 0 is not limited.
    if (k <= 0)
        return INT_MAX;
    if (k == 1)
    {
        // Doubling is done in 64 bits because twice a large int would overflow; a negative count
        // is taken as 0.
        const long long twice = 2LL * std::max(0, triangleCount);
        return static_cast<int>(std::min<long long>(twice, cap));
    }
    const long long twice = 2LL * std::max(0, previous);
    // With the shift held at 30, even the largest int cap fits into 64 bits, and the final minimum
    // brings the result back into int range.
    const int shift = std::min(k - 1, 30);
    const long long limit = static_cast<long long>(cap) << shift;
    return static_cast<int>(std::min<long long>(std::min(twice, limit), INT_MAX));
}

// Instantiates the members defined in this file; members defined in another source file need an
// instantiation there.
template class ValidatorGraphSimulator<double>;

} // namespace heat_conduction_2d
} // namespace ky
