/*
 * Serves stored simulation results to the canvas: probes at a point, snapping, names and steps,
 * and the payloads to draw. Simulations are found by key, sorted by number, and addressed by their
 * position in that order. A drawing getter goes through getRenderingData to prepareRendering,
 * which fills a step context from the maps and settings, and then to the context's getPayload. The
 * contexts, areaCaches and boundaryCaches lists run in parallel and are rebuilt together by
 * invalidateRenderingData. Byte changes are summed in memoryTotal, and enforceMemoryBudget
 * releases step contexts once that passes the high mark.
 */
#include "results/SimulationResultGUIManager.h"

#include "heat_conduction_2d/simulation/RenderingSettingsValidator.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "editing/DrawingRenderCaches.h"
#include "editing/Snapping.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/FieldSampling.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <set>
#include <stdexcept>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

const char simulationPrefix[] = "simulation_";
// sizeof counts the terminating zero, hence the 1 taken off: the prefix has 11 characters.
const std::size_t simulationPrefixLength = sizeof(simulationPrefix) - 1;

// The steps of a simulation map, or null.
const std::vector<boost::any>* stepList(const parameter_map_t& map)
{
    auto it = map.find("dynamic_steps");
    // The pointer form of any_cast returns null for an entry of another type, where the reference
    // form would throw.
    return it == map.end() ? nullptr : boost::any_cast<std::vector<boost::any>>(&it->second);
}

// Accepts a null map, so a failed getSimulationMap can be passed straight in and comes out as an
// empty pointer.
template <class T> boost::shared_ptr<T> sharedEntry(const parameter_map_t* map, const char* key)
{
    boost::shared_ptr<T> out;
    if (map)
        getParameter(key, *map, out);
    return out;
}

// "<value> <unit>" with the given precision; the value converted by the units manager.
std::wstring formatValue(double value, int precision, const std::wstring& unit,
                         const UnitsManager* units)
{
    std::wstring shown = unit;
    if (units)
    {
        // The factor is applied before the offset, and both are looked up by the unit passed in,
        // not by the name shown. With factor 1.8 and offset 32, a value of 20 becomes 68.
        value = value * units->getFactor(unit) + units->getOffset(unit);
        shown = units->getUnitName(unit);
    }
    // The clamp bounds both buffers: the longest format is "%.17f", and the largest double printed
    // with 17 decimals takes about 330 characters of the 512.
    precision = std::max(0, std::min(precision, 17));
    wchar_t format[16];
    std::swprintf(format, 16, L"%%.%if", precision);
    wchar_t buffer[512];
    std::swprintf(buffer, 512, format, value);
    return std::wstring(buffer) + L" " + shown;
}

} // namespace

// Returns the number behind the prefix, or -1 for a key that names no simulation. simulation_12
// gives 12 and simulation_007 gives 7, while simulation_0, simulation_1a and the bare prefix give
// -1. The limit of nine digits keeps the largest number, 999999999, inside a 32-bit long.
long simulationKeyNumber(const std::string& key)
{
    if (key.compare(0, simulationPrefixLength, simulationPrefix) != 0)
        return -1;
    // Cannot wrap below zero: the comparison above succeeds only if the key is at least as long as
    // the prefix.
    const std::size_t digits = key.size() - simulationPrefixLength;
    if (digits < 1 || digits > 9)
        return -1;
    long n = 0;
    for (std::size_t i = simulationPrefixLength; i < key.size(); ++i)
    {
        if (key[i] < '0' || key[i] > '9')
            return -1;
        n = n * 10 + (key[i] - '0');
    }
    return n >= 1 ? n : -1;
}

// The two empty caches exist so that the cache getters have something to return by reference when
// no simulation is selected.
SimulationResultGUIManager::SimulationResultGUIManager(
    boost::shared_ptr<UnitsManager> units, boost::shared_ptr<SimulatorValidator> simulation,
    boost::shared_ptr<DictionaryAlgorithmValidator> dictionary)
    : base_t(units), emptyAreas(boost::make_shared<areas_cache_t>()),
      emptyBoundaries(boost::make_shared<boundaries_cache_t>()), simulationNode(simulation),
      dictionaryNode(dictionary)
{
}

SimulationResultGUIManager::~SimulationResultGUIManager() = default;

// Returns to the state without any simulation. The freed byte counts are ignored because
// memoryTotal is set to 0 as a whole, but release is still needed, as it clears the coefficients
// held by result objects that the simulation maps share.
void SimulationResultGUIManager::reset()
{
    base_t::reset();
    for (auto& simulation : contexts)
        for (auto& context : simulation)
        {
            int freed = 0;
            context.release(freed);
        }
    contexts.clear();
    areaCaches.clear();
    boundaryCaches.clear();
    loadedSimulation = -1;
    loadedStep = -1;
    memoryTotal = 0;
    previewPoints.clear();
}

void SimulationResultGUIManager::cancel()
{
    clearHints();
    mode = NoProbe;
    subMode = 0;
    hints.clear();
    previewPoints.clear();
}

// Releases the step contexts and makes the three lists match the simulations that exist now.
// Contexts are refilled lazily by prepareRendering, so this is also how changed rendering settings
// reach contexts that are already prepared.
void SimulationResultGUIManager::invalidateRenderingData()
{
    const int n = getSimulationCount();
    for (auto& simulation : contexts)
        for (auto& context : simulation)
        {
            int freed = 0;
            context.release(freed);
        }
    memoryTotal = 0;
    contexts.resize(static_cast<std::size_t>(n));
    areaCaches.clear();
    boundaryCaches.clear();
    for (int i = 0; i < n; ++i)
    {
        // One slot more than there are steps: slot 0 stands for the simulation itself, addressed
        // as step -1, and step j lives in slot j + 1. Three steps give four slots.
        contexts[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(getStepCount(i)) + 1);
        boost::shared_ptr<boundary_graph_t> graph = getBoundaryGraph(i);
        areaCaches.push_back(boost::make_shared<areas_cache_t>(graph));
        boundaryCaches.push_back(boundariesCacheOf(i, graph));
        areaCaches.back()->dirty = true;
        boundaryCaches.back()->dirty = true;
    }
}

boost::shared_ptr<SimulationResultGUIManager::boundaries_cache_t>
SimulationResultGUIManager::boundariesCacheOf(
    int simulation, const boost::shared_ptr<boundary_graph_t>& graph) const
{
    // The faces take the colours of the boundaries the run used, which later edits of the
    // boundaries leave alone, as they leave its section; a result without that list (a map
    // a script made itself) falls back on the dictionary.
    const parameter_map_t* map = getSimulationMap(simulation, -1);
    // Any link of this chain may be absent, and list then stays null, which leads to the
    // dictionary at the end.
    const parameter_map_t* advanced = map ? findParameterMap("advanced_results", *map) : nullptr;
    const parameter_map_t* boundary = advanced ? findParameterMap("boundary", *advanced) : nullptr;
    const boost::any* list = nullptr;
    if (boundary)
    {
        const auto it = boundary->find("boundaries_complete");
        if (it != boundary->end())
            list = &it->second;
    }
    // A list that went through the scripts holds its maps as any values.
    std::vector<math::vec4<float>> colors;
    std::vector<bool> known;
    if (const auto* maps = list ? boost::any_cast<ParameterVector>(list) : nullptr)
        geometry::readBoundaryColors(*maps, colors, known);
    else if (const auto* values = list ? boost::any_cast<std::vector<boost::any>>(list) : nullptr)
        geometry::readBoundaryColors(*values, colors, known);
    else
        return boost::make_shared<boundaries_cache_t>(graph, dictionaryNode);
    return boost::make_shared<boundaries_cache_t>(graph, std::move(colors), std::move(known));
}

// prepareRendering is called for its side effect: when the current simulation lies past the known
// contexts it rebuilds the cache lists. Its result is ignored, since the areas need the graph and
// not a loaded step; the range test below decides alone.
SimulationResultGUIManager::areas_cache_t& SimulationResultGUIManager::getAreasRenderingData()
{
    prepareRendering(currentSimulation, -1);
    if (currentSimulation < 0 || currentSimulation >= static_cast<int>(areaCaches.size()))
        return *emptyAreas;
    return *areaCaches[static_cast<std::size_t>(currentSimulation)];
}

SimulationResultGUIManager::boundaries_cache_t&
SimulationResultGUIManager::getBoundaryRenderingData()
{
    prepareRendering(currentSimulation, -1);
    if (currentSimulation < 0 || currentSimulation >= static_cast<int>(boundaryCaches.size()))
        return *emptyBoundaries;
    return *boundaryCaches[static_cast<std::size_t>(currentSimulation)];
}

void SimulationResultGUIManager::graphReplaced()
{
    invalidateRenderingData();
}

bool SimulationResultGUIManager::snap(const point_t& cursor, const point_t& gridPoint,
                                      point_t& working, point_t& marker, double radius,
                                      double angleTolerance, bool grid, bool vertices, bool lines,
                                      bool intersections, bool ortho, bool* perpendicular)
{
    boost::shared_ptr<boundary_graph_t> graph = getBoundaryGraph();
    if (!graph)
        return false;
    // The anchor is a copy: `working` is also the output.
    const point_t anchor = working;
    return geometry::snapToGraph(*graph, cursor, anchor, gridPoint, point_t(0, 0), 0.0, working,
                                 radius, angleTolerance, grid, vertices, lines, intersections,
                                 ortho, false, perpendicular, &marker);
}

// Replaces the hint by a single marker at the cursor and returns true when a probe is active. In
// the other modes it returns false and leaves the hints as they are. Where the probe finds nothing
// the marker still appears, with "-" as its text.
bool SimulationResultGUIManager::onMouseMove(const point_t& p, bool, bool, double)
{
    std::wstring text;
    if (mode == TemperatureProbe)
        formatTemperatureAt(p, 2, text);
    else if (mode == HeatFluxProbe)
        formatHeatFluxAt(p, 2, text);
    else
        return false;
    hints.clear();
    HintMarker marker;
    marker.position = math::vec3<double>(p.x, p.y, 0.0);
    marker.text = text;
    hints.push_back(marker);
    return true;
}

// The pointers lead into the node's own parameter map, so use them at once and do not keep them
// across a change of that map. Entries with a matching key that do not hold a parameter map are
// left out.
std::vector<std::pair<long, const parameter_map_t*>> SimulationResultGUIManager::simulations() const
{
    std::vector<std::pair<long, const parameter_map_t*>> out;
    if (!simulationNode)
        return out;
    for (const auto& entry : simulationNode->getParameterMap())
    {
        const long n = simulationKeyNumber(entry.first);
        const parameter_map_t* map = boost::any_cast<parameter_map_t>(&entry.second);
        if (n > 0 && map)
            out.emplace_back(n, map);
    }
    // The map's own order is bytewise; keys with leading zeros may share a number, and the
    // stable sort keeps them in key order.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

// Must filter and sort exactly as simulations() does: getSimulationKey and getSimulationMap take
// the same index, and a difference here would pair a key with the map of another simulation.
std::vector<std::string> SimulationResultGUIManager::simulationKeys() const
{
    std::vector<std::string> keys;
    if (!simulationNode)
        return keys;
    std::vector<std::pair<long, std::string>> ordered;
    for (const auto& entry : simulationNode->getParameterMap())
    {
        const long n = simulationKeyNumber(entry.first);
        if (n > 0 && boost::any_cast<parameter_map_t>(&entry.second))
            ordered.emplace_back(n, entry.first);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& o : ordered)
        keys.push_back(o.second);
    return keys;
}

int SimulationResultGUIManager::getSimulationCount() const
{
    return static_cast<int>(simulations().size());
}

// Step -1 selects the map of the simulation itself, and 0 and up an entry of its dynamic_steps. An
// index out of range, a missing step list or an entry of another type gives null, which callers
// must expect.
const parameter_map_t* SimulationResultGUIManager::getSimulationMap(int simulation, int step) const
{
    if (simulation < 0 || step < -1)
        return nullptr;
    const auto list = simulations();
    if (static_cast<std::size_t>(simulation) >= list.size())
        return nullptr;
    const parameter_map_t* map = list[static_cast<std::size_t>(simulation)].second;
    if (step == -1)
        return map;
    const std::vector<boost::any>* steps = stepList(*map);
    if (!steps || static_cast<std::size_t>(step) >= steps->size())
        return nullptr;
    return boost::any_cast<parameter_map_t>(&(*steps)[static_cast<std::size_t>(step)]);
}

int SimulationResultGUIManager::getStepCount(int simulation) const
{
    const parameter_map_t* map = getSimulationMap(simulation, -1);
    const std::vector<boost::any>* steps = map ? stepList(*map) : nullptr;
    return steps ? static_cast<int>(steps->size()) : 0;
}

// Clamps from above only; negative values pass through. With three simulations a request for 7
// selects 2. Without simulations the index becomes -1, and a simulation without steps gets step
// -1, which is the simulation's own map.
void SimulationResultGUIManager::setCurrentSimulation(int simulation, int step)
{
    currentSimulation = simulation;
    const int count = getSimulationCount();
    if (currentSimulation >= count)
        currentSimulation = count - 1;
    currentStep = step;
    // Counted for the clamped simulation, so the simulation has to be settled before the step.
    const int d = getStepCount(currentSimulation);
    if (currentStep >= d)
        currentStep = d - 1;
}

// Spreads the steps evenly from the start time, with the last one a full interval before the end.
// For 0 to 86400 and 24 steps, step 6 lies at 21600 and step 23 at 82800. Missing times or no
// steps give 0.
double SimulationResultGUIManager::getCurrentStepTime() const
{
    const parameter_map_t* map = getSimulationMap(currentSimulation, -1);
    if (!map)
        return 0.0;
    double s = 0, e = 0;
    const int d = getStepCount(currentSimulation);
    if (!getParameter("dynamic_start_time", *map, s) ||
        !getParameter("dynamic_end_time", *map, e) || d <= 0)
        return 0.0;
    return s + (static_cast<double>(currentStep) / d) * (e - s);
}

// An index without a simulation still yields a key, built from index + 1: index 4 becomes
// simulation_5. For an existing one the stored key is used, which may differ when numbers are
// skipped: with simulation_1 and simulation_4, index 1 gives simulation_4.
void SimulationResultGUIManager::getSimulationKey(int simulation, std::string& key) const
{
    const std::vector<std::string> keys = simulationKeys();
    if (simulation >= 0 && static_cast<std::size_t>(simulation) < keys.size())
        key = keys[static_cast<std::size_t>(simulation)];
    else
        key = simulationPrefix + std::to_string(static_cast<long long>(simulation) + 1);
}

// Returns the first descriptor whose bind entry names the simulation's key. The pointer leads into
// the node's descriptor list and must not be kept across a change of it.
const parameter_map_t* SimulationResultGUIManager::descriptorOf(int simulation) const
{
    if (!simulationNode)
        return nullptr;
    std::string key;
    getSimulationKey(simulation, key);
    for (const parameter_map_t& d : simulationNode->getDescriptors())
        if (getParameterString("bind", d) == key)
            return &d;
    return nullptr;
}

// Without a descriptor the name is left untouched, so a caller can put a default into it
// beforehand.
void SimulationResultGUIManager::getSimulationName(int simulation, std::wstring& name) const
{
    if (const parameter_map_t* d = descriptorOf(simulation))
        getWStringParameter("name", *d, name);
}

// Goes through the descriptors itself instead of using descriptorOf, because several may be bound
// to the same key and the one with a condensation tag need not be the first.
bool SimulationResultGUIManager::hasCondensationResult(int simulation) const
{
    if (!simulationNode)
        return false;
    std::string key;
    getSimulationKey(simulation, key);
    for (const parameter_map_t& d : simulationNode->getDescriptors())
    {
        if (getParameterString("bind", d) != key)
            continue;
        const std::string tag = getParameterString("__tag__", d);
        if (tag == "cond_s" || tag == "d_cond_s" || tag == "dew_s" || tag == "d_dew_s")
            return true;
    }
    return false;
}

bool SimulationResultGUIManager::hasCurrentCondensationResult() const
{
    return hasCondensationResult(currentSimulation);
}

void SimulationResultGUIManager::setMode(int mode_)
{
    clearHints();
    mode = mode_;
    subMode = 0;
    hints.clear();
}

boost::shared_ptr<boundary_graph_t>
SimulationResultGUIManager::getBoundaryGraph(int simulation) const
{
    return sharedEntry<boundary_graph_t>(getSimulationMap(simulation, -1), "boundary_graph");
}

boost::shared_ptr<boundary_graph_t> SimulationResultGUIManager::getBoundaryGraph() const
{
    return getBoundaryGraph(currentSimulation);
}

boost::shared_ptr<AlgorithmValidator> SimulationResultGUIManager::getRenderingSettings() const
{
    if (!dictionaryNode)
        return {};
    return findRenderingSettings(*dictionaryNode);
}

// Elements count from 0 here and from 1 in the keys, so element 0 reads elements_1. A missing link
// anywhere on the way yields the shared empty map, and the caller needs no null test.
const parameter_map_t& SimulationResultGUIManager::getSectionElementResults(int element) const
{
    const parameter_map_t* map = getSimulationMap(currentSimulation, -1);
    if (!map)
        return emptyMap;
    auto advanced = map->find("advanced_results");
    const parameter_map_t* results =
        advanced == map->end() ? nullptr : boost::any_cast<parameter_map_t>(&advanced->second);
    if (!results)
        return emptyMap;
    auto it = results->find("elements_" + std::to_string(static_cast<long long>(element) + 1));
    const parameter_map_t* out =
        it == results->end() ? nullptr : boost::any_cast<parameter_map_t>(&it->second);
    return out ? *out : emptyMap;
}

bool SimulationResultGUIManager::getCurrentFields(
    boost::shared_ptr<SimulationData>& mesh, boost::shared_ptr<SimulationResult<double>>& result,
    boost::shared_ptr<boundary_graph_t>& graph)
{
    // Called for its effect, not its result: a dirty temperature map makes getRenderingData
    // compute the coefficients into the result object, and the simulation map shares that object
    // with the step context.
    getTemperatureMapData();
    const parameter_map_t* map = getSimulationMap(currentSimulation, -1);
    mesh = sharedEntry<SimulationData>(map, "simulation_data");
    graph = sharedEntry<boundary_graph_t>(map, "boundary_graph");
    result = sharedEntry<SimulationResult<double>>(getSimulationMap(currentSimulation, currentStep),
                                                   "simulation_result");
    return mesh && result && graph;
}

// The return value is 0.0 both for a real zero and for a missing field, so a caller that must tell
// them apart has to pass found.
double SimulationResultGUIManager::getTemperatureAt(const point_t& p, bool* found)
{
    boost::shared_ptr<SimulationData> mesh;
    boost::shared_ptr<SimulationResult<double>> result;
    boost::shared_ptr<boundary_graph_t> graph;
    if (!getCurrentFields(mesh, result, graph))
    {
        if (found)
            *found = false;
        return 0.0;
    }
    return temperatureAt(p, mesh, result, graph, found);
}

double SimulationResultGUIManager::getHeatFluxAt(const point_t& p, bool* found)
{
    boost::shared_ptr<SimulationData> mesh;
    boost::shared_ptr<SimulationResult<double>> result;
    boost::shared_ptr<boundary_graph_t> graph;
    if (!getCurrentFields(mesh, result, graph))
    {
        if (found)
            *found = false;
        return 0.0;
    }
    return heatFluxAt(p, mesh, result, graph, found);
}

bool SimulationResultGUIManager::getMaterialAt(const point_t& p, Material& material)
{
    boost::shared_ptr<SimulationData> mesh;
    boost::shared_ptr<SimulationResult<double>> result;
    boost::shared_ptr<boundary_graph_t> graph;
    if (!getCurrentFields(mesh, result, graph))
        return false;
    std::vector<double> coefficients;
    math::vec2<double> conductivity;
    // Serves as a gate: the point must lie where the field can be evaluated. The coefficients and
    // the conductivity it delivers are not used further.
    if (!triangleCoefficientsAt(p, mesh, result, graph, coefficients, conductivity))
        return false;
    // The same search as the field workers: exact first, then a hair's width for edges.
    int t = mesh->findTriangle(p, DBL_EPSILON);
    if (t < 0)
        t = mesh->findTriangle(p, 1e-9);
    if (t < 0 || static_cast<std::size_t>(t) >= mesh->triangles().size())
        return false;
    const std::size_t cycle = mesh->triangles()[static_cast<std::size_t>(t)].cycle_id;
    if (cycle >= mesh->cycles().size())
        return false;
    material = mesh->cycles()[cycle].material;
    return true;
}

// Returns the temperature as computed; the unit conversion affects the text alone. A caller that
// shows the returned number beside the text would mix units.
double SimulationResultGUIManager::formatTemperatureAt(const point_t& p, int precision,
                                                       std::wstring& text)
{
    bool found = false;
    const double t = getTemperatureAt(p, &found);
    text = found ? formatValue(t, precision, translate("°C"), unitsManager.get()) : L"-";
    return t;
}

double SimulationResultGUIManager::formatHeatFluxAt(const point_t& p, int precision,
                                                    std::wstring& text)
{
    bool found = false;
    const double q = getHeatFluxAt(p, &found);
    text = found ? formatValue(q, precision, L"W/m\u00b2", unitsManager.get()) : L"-";
    return q;
}

// ---- step contexts ---------------------------------------------------------------------------

namespace
{

// A counter that never falls below 0.
void addClamped(int& counter, long long change)
{
    // The sum is formed in long long, so it cannot overflow before it is clamped to 0..INT_MAX. A
    // counter of 100 with a change of -250 ends at 0.
    const long long v = static_cast<long long>(counter) + change;
    counter = v < 0 ? 0 : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

const parameter_map_t* nestedMap(const parameter_map_t& map, const char* key)
{
    auto it = map.find(key);
    return it == map.end() ? nullptr : boost::any_cast<parameter_map_t>(&it->second);
}

// The static empty map lets lookups be chained without tests: a missing settings group reads as a
// group with no entries, and the defaults apply throughout.
const parameter_map_t& nestedOrEmpty(const parameter_map_t& map, const char* key)
{
    static const parameter_map_t empty;
    const parameter_map_t* m = nestedMap(map, key);
    return m ? *m : empty;
}

// The value is taken only when the lookup reports success, so a failed one cannot leak a
// half-written v. The double, colour and text variants below follow the same rule.
bool boolOr(const parameter_map_t& map, const char* key, bool fallback)
{
    bool v = fallback;
    return getBoolParameter(key, map, v) ? v : fallback;
}

double doubleOr(const parameter_map_t& map, const char* key, double fallback)
{
    double v = fallback;
    return getDoubleParameter(key, map, v) ? v : fallback;
}

math::vec4<float> colorOr(const parameter_map_t& map, const char* key, math::vec4<float> fallback)
{
    math::vec4<float> v = fallback;
    return getColorParameter(key, map, v) ? v : fallback;
}

std::string textOr(const parameter_map_t& map, const char* key, const char* fallback)
{
    std::string v;
    return getStringParameter(key, map, v) ? v : std::string(fallback);
}

// Starts from the defaults of LabelSettings and passes them as fallbacks, so a missing key leaves
// its field at the default.
LabelSettings labelSettingsOf(const parameter_map_t& map)
{
    LabelSettings l;
    l.color = colorOr(map, "labels_color", l.color);
    l.backgroundColor = colorOr(map, "labels_bk_color", l.backgroundColor);
    l.background = boolOr(map, "labels_background", l.background);
    l.distance = doubleOr(map, "labels_distance", l.distance);
    return l;
}

int lineStyle(const std::string& style)
{
    if (style == "dot")
        return 1;
    if (style == "dot_line")
        return 2;
    return 0;
}

// The number of isotherm steps along the longer side of the drawing. On a side of 6, "high" gives
// a step of 6 / 600 = 0.01. An unknown word gives 200, while a missing setting is read by the
// caller as "medium".
double isothermQuality(const std::string& quality)
{
    if (quality == "low")
        return 150;
    if (quality == "medium")
        return 300;
    if (quality == "high")
        return 600;
    if (quality == "very_high")
        return 1200;
    return 200;
}

} // namespace

// The mesh comes from the simulation's map because its steps share it; result and analysis come
// from the step's map. For step -1 the caller passes the same map twice.
bool SimulationStepContext::load(int simulation_, int step_, const parameter_map_t& stepMap,
                                 const parameter_map_t& simulationMap)
{
    mesh = sharedEntry<SimulationData>(&simulationMap, "simulation_data");
    result = sharedEntry<SimulationResult<double>>(&stepMap, "simulation_result");
    analysis = sharedEntry<SimulationAnalysis>(&stepMap, "simulation_analysis");
    if (!mesh || !result || !analysis)
        return false;
    simulation = simulation_;
    step = step_;
    return true;
}

void SimulationStepContext::loadCoefficients(int& size)
{
    size = 0;
    if (!mesh || !result)
        return;
    const int before = result->memorySize();
    try
    {
        result->computeCoefficients(mesh->positions(), mesh->triangles());
    }
    catch (const std::out_of_range&)
    {
        // A result of another mesh: nothing is drawn from it.
    }
    // Measured as growth, so computing coefficients that are already there adds only the
    // difference. It is taken after the catch as well, which keeps the count true if the
    // computation stopped halfway.
    size = result->memorySize() - before;
    addClamped(coefficientBytes, size);
}

// Fills the per-boundary details of the analysis and reports how many bytes that added. Mesh and
// result are its inputs, so nothing happens while either is missing.
void SimulationStepContext::loadAnalysisDetails(int& size)
{
    size = 0;
    if (!mesh || !result || !analysis)
        return;
    const int before = analysis->memorySize();
    analysis->compute(*mesh, *result);
    size = analysis->memorySize() - before;
    addClamped(analysisDetailBytes, size);
}

// Undoes loadCoefficients and reports a change that is zero or negative. With coefficientBytes at
// 0 this context has nothing booked, and the shared result is left alone.
void SimulationStepContext::releaseCoefficients(int& size)
{
    size = 0;
    if (coefficientBytes == 0 || !result)
        return;
    const int before = result->memorySize();
    result->clearCoefficients();
    size = result->memorySize() - before;
    addClamped(coefficientBytes, size);
}

void SimulationStepContext::releaseAnalysisDetails(int& size)
{
    size = 0;
    if (analysisDetailBytes == 0 || !analysis)
        return;
    const int before = analysis->memorySize();
    analysis->clearDetails();
    size = analysis->memorySize() - before;
    addClamped(analysisDetailBytes, size);
}

// Gives back all that the context holds and reports the change as a negative number: 4000 bytes of
// coefficients, 1000 of details and 2500 of payloads give -7500. The two release calls need result
// and analysis, so the pointers are reset last. With the mesh gone, the next prepareRendering
// loads the step again.
void SimulationStepContext::release(int& freed)
{
    int coefficients = 0, details = 0;
    releaseCoefficients(coefficients);
    releaseAnalysisDetails(details);
    freed = coefficients + details - payloadBytes;
    if (payloadBytes != 0)
    {
        rendering.invalidateAll();
        payloadBytes = 0;
    }
    mesh.reset();
    result.reset();
    analysis.reset();
}

// ---- rendering data ----------------------------------------------------------------------------

void SimulationResultGUIManager::addMemory(long long change)
{
    addClamped(memoryTotal, change);
}

const parameter_map_t& SimulationResultGUIManager::renderingSettingsMap() const
{
    boost::shared_ptr<AlgorithmValidator> node = getRenderingSettings();
    // dynamic_cast of a null pointer is null, so a missing settings node and one of another class
    // both end at the empty map and thus at the defaults.
    if (auto* holder = dynamic_cast<ParameterMapAlgorithmValidator*>(node.get()))
        return holder->getParameterMap();
    return emptyMap;
}

// Fills the context of simulation i, step j from the maps and the rendering settings, and hands
// the collected values to its configure. False means that there is no such step or that its data
// is incomplete. No payload is built here; that waits for getPayload.
bool SimulationResultGUIManager::prepareRendering(int i, int j)
{
    // The lists can lag behind the simulation node; an index past their end triggers a rebuild
    // before the range is judged.
    if (i >= static_cast<int>(contexts.size()))
        invalidateRenderingData();
    if (i < 0 || i >= static_cast<int>(contexts.size()) || j + 1 < 0 ||
        j + 1 >= static_cast<int>(contexts[static_cast<std::size_t>(i)].size()))
        return false;
    SimulationStepContext& context =
        contexts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j + 1)];
    // A context that holds its mesh is not configured again, so later edits of the settings have
    // no effect on it until release has dropped the mesh.
    if (context.mesh)
        return true;
    const parameter_map_t* stepMap = getSimulationMap(i, j);
    if (!stepMap)
        return false;
    const parameter_map_t* simulationMap = j == -1 ? stepMap : getSimulationMap(i, -1);
    if (!simulationMap)
        return false;
    if (!context.load(i, j, *stepMap, *simulationMap))
        return false;
    const double time = context.result->time;
    context.rendering.invalidateAll();

    const parameter_map_t& advanced = nestedOrEmpty(*simulationMap, "advanced_results");
    // A copy, because the series entries are written over it below and the stored analysis must
    // stay as it is. A series min_t of -5 replaces a global min_t of 2, so the colours of
    // different steps can be compared.
    parameter_map_t analysisMap = nestedOrEmpty(advanced, "static_and_dynamic_global_analysis");
    // A transient series is drawn on the range of all its steps.
    const parameter_map_t& seriesRange = nestedOrEmpty(*simulationMap, "dynamic_range");
    for (const auto& entry : seriesRange)
        analysisMap[entry.first] = entry.second;
    std::string variant;
    getStringParameter("boundary_variant", *simulationMap, variant);

    const parameter_map_t& settings = renderingSettingsMap();
    const parameter_map_t& general = nestedOrEmpty(settings, "general");
    const parameter_map_t& temperature = nestedOrEmpty(settings, "temperature");
    const parameter_map_t& flow = nestedOrEmpty(settings, "flow");
    const parameter_map_t& isotherms = nestedOrEmpty(settings, "isotherms");
    const parameter_map_t& isoGeneral = nestedOrEmpty(isotherms, "general");
    const parameter_map_t& sequence = nestedOrEmpty(isotherms, "sequence");
    const parameter_map_t& custom = nestedOrEmpty(isotherms, "custom");
    const parameter_map_t& condensation = nestedOrEmpty(settings, "condensation");

    FieldRangeSettings temperatureSettings;
    temperatureSettings.autoExtent = boolOr(temperature, "gradient_auto_extent", true);
    temperatureSettings.extentMin = doubleOr(temperature, "gradient_extent_min", 0);
    temperatureSettings.extentMax = doubleOr(temperature, "gradient_extent_max", 0);
    temperatureSettings.minimumTemperaturePoints =
        boolOr(temperature, "min_temperature_points", true);
    temperatureSettings.labelSettings = labelSettingsOf(temperature);
    FieldRangeSettings flowSettings;
    flowSettings.autoExtent = boolOr(flow, "gradient_auto_extent", true);
    flowSettings.extentMin = doubleOr(flow, "gradient_extent_min", 0);
    flowSettings.extentMax = doubleOr(flow, "gradient_extent_max", 0);

    // The box of the boundary graph; without a graph (or an empty one) there is none.
    bool boxValid = false;
    // The box starts inverted, so a graph without nodes leaves min above max and is recognised as
    // having no box.
    math::vec2<double> boxMin(DBL_MAX, DBL_MAX), boxMax(-DBL_MAX, -DBL_MAX);
    if (boost::shared_ptr<boundary_graph_t> graph = getBoundaryGraph(i))
    {
        // The outputs stay untouched for a graph that holds no node.
        graph->getBoundingBox(boxMin, boxMax, true);
        boxValid = boxMin.x <= boxMax.x && boxMin.y <= boxMax.y;
    }
    const double width = boxValid ? boxMax.x - boxMin.x : 0.0;
    const double height = boxValid ? boxMax.y - boxMin.y : 0.0;
    // The automatic height is a quarter of the shorter side: a box of 4 by 2 gives 0.5. Without a
    // box the sides are 0 and the automatic height is 0 too.
    const double graphsHeight = boolOr(general, "graphs_auto_height", true)
                                    ? std::min(width, height) * 0.25
                                    : doubleOr(general, "graphs_height", 0.1);
    const double Q = isothermQuality(textOr(isoGeneral, "quality", "medium"));
    // The steps follow the longer side. For a box of 4 by 2 at "medium" the fine step is 4 / 300,
    // about 0.013, and the coarse one 4 / 100 = 0.04. Without a box both are 1, which avoids a
    // step of 0.
    const double isothermStep = boxValid ? std::max(width, height) / Q : 1.0;
    const double coarseStep = boxValid ? std::max(width, height) / 100.0 : 1.0;

    // The range of the series goes first, as for the colours, so the automatic levels stay put
    // from step to step. A simulation without a series falls back on the analysis of this step.
    const double globalMin = doubleOr(seriesRange, "min_t", context.analysis->global_analysis.min_t);
    const double globalMax = doubleOr(seriesRange, "max_t", context.analysis->global_analysis.max_t);
    const LabelSettings isothermLabels = labelSettingsOf(isoGeneral);
    std::vector<IsothermStyle> levels;
    if (boolOr(sequence, "active", true))
    {
        const bool autoExtent = boolOr(sequence, "auto_extent", true);
        const double lo = autoExtent ? globalMin : doubleOr(sequence, "extent_min", 0);
        const double hi = autoExtent ? globalMax : doubleOr(sequence, "extent_max", 0);
        int count = 10;
        getParameterInt("count", sequence, count);
        for (int k = 1; k <= count; ++k)
        {
            IsothermStyle style;
            // Divides the range into count + 1 equal parts and leaves out both ends: 0 to 20 with
            // a count of 3 gives 5, 10 and 15. A count of 0 or less adds no level, as the loop
            // does not run.
            style.temperature = lo + static_cast<double>(k) / (count + 1) * (hi - lo);
            style.color = colorOr(sequence, "color", math::vec4<float>(0, 0, 0, 0));
            style.width = doubleOr(sequence, "width", 1);
            style.style = 0;
            style.labels = boolOr(sequence, "labels", true);
            style.labelSettings = isothermLabels;
            levels.push_back(style);
        }
    }
    // Custom levels are added after the sequence and are not held to its range. An entry that is
    // no map or is switched off is passed over.
    for (const auto& entry : custom)
    {
        const parameter_map_t* m = boost::any_cast<parameter_map_t>(&entry.second);
        if (!m || !boolOr(*m, "active", true))
            continue;
        IsothermStyle style;
        style.temperature = doubleOr(*m, "temperature", 0);
        style.labels = boolOr(*m, "labels", false);
        style.color = colorOr(*m, "color", math::vec4<float>(0, 0, 0, 1));
        style.width = doubleOr(*m, "width", 0);
        style.style = lineStyle(textOr(*m, "style", "solid"));
        style.labelSettings = isothermLabels;
        levels.push_back(style);
    }

    // A point may miss its triangle by a hundredth of the isotherm step and still be accepted, so
    // the tolerance scales with the drawing.
    prepareFieldEvaluator(isothermStep * 0.01, i, j);

    ResultDisplayColors display;
    display.dewColor = colorOr(condensation, "dew_color", display.dewColor);
    display.moldColor = colorOr(condensation, "mold_color", display.moldColor);
    display.labelSettings = labelSettingsOf(condensation);
    std::vector<IsothermStyle> condensationLevels;
    const std::string show = textOr(condensation, "show_isotherms", "every");
    boost::shared_ptr<BoundarySolver> solver = context.mesh->getBoundarySolver();
    const auto& perBoundary = context.analysis->boundary_analysis;
    if (show != "none" && !perBoundary.empty() && solver && !solver->getBoundaries().empty())
    {
        // Sets, so boundaries with the same threshold temperature yield one level instead of
        // several lines on top of each other. They also put the levels in rising order.
        std::set<double> dew, mould;
        const bool showDew = boolOr(condensation, "show_dew_isotherm", true);
        const bool showMould = boolOr(condensation, "show_mold_isotherm", true);
        // Only the boundaries that the analysis, the solver and its precomputations all hold.
        const std::size_t n =
            std::min({perBoundary.size(), solver->getBoundaries().size(),
                      solver->getPrecomputations().size()});
        for (std::size_t b = 0; b < n; ++b)
        {
            // In this mode a boundary counts only if a stretch of it has dew or mould; a length
            // below 2^-52 is taken as none.
            if (show == "condensation_only" && perBoundary[b].dew_length < 2.220446049250313e-16 &&
                perBoundary[b].mold_length < 2.220446049250313e-16)
                continue;
            const double td = solver->minSurfaceTemperatureDew(static_cast<int>(b), time);
            const double tm = solver->minSurfaceTemperatureMold(static_cast<int>(b), time);
            // With "simulation_dependent" the dew level is kept only for the variant "dew" and the
            // mould level only for "mold"; the other modes admit both. A level outside the drawn
            // range is dropped, as it would have no line.
            if (!(show == "simulation_dependent" && variant != "dew") && showDew &&
                globalMin <= td && td <= globalMax)
                dew.insert(td);
            // tm != td leaves out a mould level that coincides with the dew level of the same
            // boundary.
            if (!(show == "simulation_dependent" && variant != "mold") && showMould && tm != td &&
                globalMin <= tm && tm <= globalMax)
                mould.insert(tm);
        }
        const math::vec4<float> dewLine =
            colorOr(condensation, "dew_isotherm_color", display.dewColor);
        const math::vec4<float> mouldLine =
            colorOr(condensation, "mold_isotherm_color", display.moldColor);
        const double lineWidth = doubleOr(condensation, "isotherms_width", 1);
        const bool labels = boolOr(condensation, "show_labels", true);
        // Dew levels come first and mould levels second, each with its own colour; the remaining
        // style is shared.
        for (int pass = 0; pass < 2; ++pass)
            for (double t : pass == 0 ? dew : mould)
            {
                IsothermStyle style;
                style.temperature = t;
                style.color = pass == 0 ? dewLine : mouldLine;
                style.width = lineWidth;
                style.style = 0;
                style.labels = labels;
                style.labelSettings = display.labelSettings;
                condensationLevels.push_back(style);
            }
    }

    // The evaluator captures this manager, so neither the context nor a copy of it may evaluate
    // temperatures after the manager is gone. Which mesh and result it reads is decided by the
    // last prepareFieldEvaluator, not by the context that calls it.
    context.rendering.configure(context.mesh, context.result, context.analysis, analysisMap,
                                graphsHeight, temperatureSettings, flowSettings, isothermStep,
                                coarseStep, levels, display, condensationLevels,
                                [this](const math::vec2<double>& p, int slot)
                                { return evaluateTemperature(p, slot); });
    return true;
}

// The pointer leads into the contexts vector. invalidateRenderingData and reset may move or
// destroy the element, so fetch it anew after either.
SimulationRenderingContext* SimulationResultGUIManager::getRenderingContext(int i, int j)
{
    if (!prepareRendering(i, j))
        return nullptr;
    return &contexts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j + 1)].rendering;
}

// The common path of the drawing getters: prepares the context, loads what the kind needs, builds
// the payload and books the memory. The fallback is returned when there is no such step or kind,
// and it must be of the class that the getter casts to, because those casts are unchecked.
SimulationSubRenderingDataBase&
SimulationResultGUIManager::getRenderingData(int kind, SimulationSubRenderingDataBase& fallback,
                                             int i, int j, bool needsCoefficients,
                                             bool needsAnalysisDetails, bool flag)
{
    SimulationRenderingContext* ctx = getRenderingContext(i, j);
    if (!ctx)
        return fallback;
    int size = 0;
    // Asked without build first, to see whether the payload is dirty. Coefficients and details are
    // loaded just in that case, so a clean payload costs no computation.
    boost::shared_ptr<SimulationSubRenderingDataBase> p = ctx->getPayload(kind, size, false);
    if (!p)
        return fallback;
    SimulationStepContext& context =
        contexts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j + 1)];
    if (p->dirty)
    {
        // Moving to another step first drops the coefficients or details of the last loaded one,
        // limited to the sort that this request will load anew. The byte change is negative and
        // lowers memoryTotal.
        if (i != loadedSimulation || j != loadedStep)
        {
            if (needsCoefficients && loadedResult)
            {
                const int before = loadedResult->memorySize();
                loadedResult->clearCoefficients();
                addMemory(static_cast<long long>(loadedResult->memorySize()) - before);
            }
            if (needsAnalysisDetails && loadedAnalysis)
            {
                const int before = loadedAnalysis->memorySize();
                loadedAnalysis->clearDetails();
                addMemory(static_cast<long long>(loadedAnalysis->memorySize()) - before);
            }
            loadedSimulation = i;
            loadedStep = j;
        }
        if (needsCoefficients)
        {
            int loaded = 0;
            context.loadCoefficients(loaded);
            addMemory(loaded);
            loadedResult = context.result;
        }
        if (needsAnalysisDetails)
        {
            int loaded = 0;
            context.loadAnalysisDetails(loaded);
            addMemory(loaded);
            loadedAnalysis = context.analysis;
        }
        // A tolerance of 0 keeps the current one. The call is needed because a context prepared
        // earlier does not set the evaluator again, which may still point at another step.
        if (kind == IsothermsKind || kind == CondensationIsothermsKind)
            prepareFieldEvaluator(0, i, j);
    }
    // Comes after the loading above, since the builders read the coefficients. The pointer still
    // refers to the same slot object, now filled.
    p = ctx->getPayload(kind, size, true, flag);
    // The bytes are booked both in the context, so that release can give them back, and in the
    // total. The budget is enforced afterwards with this step spared, so the payload about to be
    // returned is not emptied.
    if (size != 0)
    {
        addClamped(context.payloadBytes, size);
        addMemory(size);
        enforceMemoryBudget(i, j);
    }
    return *p;
}

// The mesh does not depend on the step, so it is kept once in the slot of step -1 and asks for
// neither coefficients nor analysis details.
SimulationSubRenderingData& SimulationResultGUIManager::getMeshData()
{
    return static_cast<SimulationSubRenderingData&>(
        getRenderingData(MeshKind, emptyData, currentSimulation, -1, false, false, false));
}

SimulationSubRenderingData& SimulationResultGUIManager::getTemperatureMapData()
{
    return static_cast<SimulationSubRenderingData&>(getRenderingData(
        TemperatureMapKind, emptyData, currentSimulation, currentStep, true, false, false));
}

// coarse goes through as flag, which forces a build even when the payload is clean.
SimulationIsothermsSubRenderingData& SimulationResultGUIManager::getIsothermsData(bool coarse)
{
    return static_cast<SimulationIsothermsSubRenderingData&>(getRenderingData(
        IsothermsKind, emptyIsotherms, currentSimulation, currentStep, true, false, coarse));
}

SimulationSubRenderingData& SimulationResultGUIManager::getFluxSurfaceData()
{
    return static_cast<SimulationSubRenderingData&>(getRenderingData(
        FluxSurfaceKind, emptyData, currentSimulation, currentStep, true, false, false));
}

SimulationSubRenderingData& SimulationResultGUIManager::getFluxMapData()
{
    return static_cast<SimulationSubRenderingData&>(getRenderingData(
        FluxMapKind, emptyData, currentSimulation, currentStep, true, false, false));
}

// The one getter that asks for the analysis details as well as the coefficients.
SimulationCondensationSubRenderingData& SimulationResultGUIManager::getCondensationData()
{
    return static_cast<SimulationCondensationSubRenderingData&>(getRenderingData(
        CondensationKind, emptyCondensation, currentSimulation, currentStep, true, true, false));
}

SimulationIsothermsSubRenderingData&
SimulationResultGUIManager::getCondensationIsothermsData(bool coarse)
{
    return static_cast<SimulationIsothermsSubRenderingData&>(
        getRenderingData(CondensationIsothermsKind, emptyIsotherms, currentSimulation, currentStep,
                         true, false, coarse));
}

// Taken from the simulation's own result, step -1, whichever step is shown.
SimulationSubRenderingData& SimulationResultGUIManager::getTriangleValueMapData()
{
    return static_cast<SimulationSubRenderingData&>(getRenderingData(
        TriangleValueMapKind, emptyData, currentSimulation, -1, true, false, false));
}

const std::vector<minimum_temperature_point_t>&
SimulationResultGUIManager::getMinimumTemperaturePoints()
{
    SimulationRenderingContext* ctx = getRenderingContext(currentSimulation, currentStep);
    if (!ctx)
        return emptyPoints;
    ctx->collectMinimumTemperaturePoints();
    return ctx->minimumTemperaturePoints;
}

// Points the shared evaluator at a step; -1 for either index means the current one. A tolerance at
// or below 2^-52 leaves the old one in force. Members that evaluateTemperature reads are written
// here without a lock, so this must not run while field workers are evaluating.
void SimulationResultGUIManager::prepareFieldEvaluator(double tolerance, int i, int j)
{
    if (i == -1)
        i = currentSimulation;
    if (j == -1)
        j = currentStep;
    if (tolerance > 2.220446049250313e-16)
        evaluatorTolerance = tolerance;
    // The remembered triangles are indices into the previous mesh and could name an unrelated
    // triangle of the new one.
    lastTriangle.assign(evaluatorSlots, -1);
    boost::shared_ptr<SimulationData> mesh =
        sharedEntry<SimulationData>(getSimulationMap(i, -1), "simulation_data");
    boost::shared_ptr<SimulationResult<double>> result =
        sharedEntry<SimulationResult<double>>(getSimulationMap(i, j), "simulation_result");
    // Mesh and result change together or not at all, so a failed lookup leaves the previous pair
    // in place and does not mix two simulations.
    if (mesh && result)
    {
        evaluatorMesh = mesh;
        evaluatorResult = result;
    }
}

// Looks first in the triangle where the slot found its last point, since neighbouring queries
// often fall into the same one, and searches the mesh if that fails. Concurrent callers need
// different slots, because the remembered triangle is written without a lock. A slot out of range
// works too, but without the shortcut. DBL_MAX means no value.
double SimulationResultGUIManager::evaluateTemperature(const point_t& p, int slot)
{
    const SimulationData* mesh = evaluatorMesh.get();
    const SimulationResult<double>* result = evaluatorResult.get();
    if (!mesh || !result || result->coefficients.empty())
        return DBL_MAX;
    const auto& triangles = mesh->triangles();
    const auto& positions = mesh->positions();
    const std::size_t n = result->coefficientCount();
    // Coefficients of another mesh would be read out of bounds.
    if (n == 0 || result->coefficients.size() != n * triangles.size())
        return DBL_MAX;
    int t = -1;
    const bool ownSlot = slot >= 0 && static_cast<std::size_t>(slot) < lastTriangle.size();
    if (ownSlot)
    {
        const int last = lastTriangle[static_cast<std::size_t>(slot)];
        if (last >= 0 && static_cast<std::size_t>(last) < triangles.size())
        {
            const auto& tri = triangles[static_cast<std::size_t>(last)];
            if (tri.index_0 < positions.size() && tri.index_1 < positions.size() &&
                tri.index_2 < positions.size() &&
                SimulationDataTriangle<double>::containsPoint(
                    p.x, p.y, positions[tri.index_0], positions[tri.index_1],
                    positions[tri.index_2], evaluatorTolerance))
                t = last;
        }
    }
    if (t < 0)
        t = mesh->findTriangle(p, evaluatorTolerance);
    if (t < 0 || static_cast<std::size_t>(t) >= triangles.size())
        return DBL_MAX;
    if (ownSlot)
        lastTriangle[static_cast<std::size_t>(slot)] = t;
    const double* c = &result->coefficients[static_cast<std::size_t>(t) * n];
    // Evaluates the triangle's polynomial in world coordinates, with the quadratic terms only for
    // six coefficients. With c = (20, 2, -1) and p = (1, 3) the linear part is 20 + 2 - 3 = 19.
    double value = c[0] + c[1] * p.x + c[2] * p.y;
    if (n == 6)
        value += c[3] * p.x * p.x + c[4] * p.x * p.y + c[5] * p.y * p.y;
    return value;
}

// Starts only above the high mark, and the low mark below it leaves room, so that the next few
// payloads do not trigger another round. Other simulations are visited first and simulation i
// last, where step j is spared because its payload is in use.
void SimulationResultGUIManager::enforceMemoryBudget(int i, int j)
{
    if (memoryTotal <= memoryHighMark)
        return;
    std::vector<int> order;
    for (int k = 0; k < static_cast<int>(contexts.size()); ++k)
        if (k != i)
            order.push_back(k);
    if (i >= 0 && i < static_cast<int>(contexts.size()))
        order.push_back(i);
    for (int k : order)
    {
        auto& simulation = contexts[static_cast<std::size_t>(k)];
        // Begins at 1: slot 0, the simulation's own context, is left alone. Slot e belongs to step
        // e - 1, hence the comparison with j below.
        for (std::size_t e = 1; e < simulation.size(); ++e)
        {
            if (k == i && static_cast<int>(e) - 1 == j)
                continue;
            int freed = 0;
            simulation[e].release(freed);
            const long long before = memoryTotal;
            addMemory(freed);
            if (before + freed < 0 || memoryTotal < memoryLowMark)
                break;
        }
    }
}

} // namespace heat_conduction_2d
} // namespace ky
