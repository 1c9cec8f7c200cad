#pragma once
// The boundary solver of one simulation run: resolves the boundary conditions of the run into
// resolved boundary maps, yearly curves of temperature, heat flow rate and relative humidity,
// boundary groups, internal/external couplings and the monthly EN ISO 13788 table of every
// couple, and answers the queries of the mesher, the solver and the analyses.
//
// A boundary is addressed by its position in the run's list, which equals its "id". Input
// from files and scripts is checked when the solver is set up: an id that does not match its
// position, a "base_boundary_id" or couple id naming no boundary, an "int_ext_couple" naming no
// couple row, a monthly table shorter than 12 entries or a climatic zone outside 0 to 5 raise
// std::runtime_error naming the boundary. Queries throw std::out_of_range for a position or
// month outside the run.
//
// A solver is used by one thread at a time: evaluating a curve updates its cache.

#include "core/ParameterMap.h"
#include "heat_conduction_2d/BoundarySolverPrecomputation.h"
#include "heat_conduction_2d/ClimaticData.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class BoundarySolver
{
public:
    /// True when boundaries a and b touch each other.
    typedef std::function<bool(int a, int b)> AdjacencyCallback;
    /// True when the boundary with this id takes part in the run.
    typedef std::function<bool(int id)> BoundaryFilter;

    /// Empty solver for the archive reader: no boundaries, `groupingVariant` "flows", the month
    /// lists filled. The reader fills the stored members; the owner then restores the callbacks
    /// and calls finishSetup.
    BoundarySolver();

    /// Resolves every boundary of `boundaryList` (entry i must have "id" i) for the analysis
    /// kind `variant` ("flows", "dew" or "mold"), then calls finishSetup. The maps and the
    /// climatic data are copied; either callback may be empty (the adjacency callback is then
    /// needed only when grouping asks for connected boundaries). Throws std::runtime_error on a
    /// cycle of base references, on invalid input (see above) and on the curve errors of
    /// finishSetup; no solver exists then.
    BoundarySolver(const ParameterVector& boundaryList, const parameter_map_t& coupling,
                   const parameter_map_t& grouping, const parameter_map_t& timing,
                   const std::vector<ClimaticData>& climaticData,
                   AdjacencyCallback adjacencyCallback, BoundaryFilter boundaryFilter,
                   const std::string& variant, const std::wstring& label);

    virtual ~BoundarySolver();

    /// Rebuilds everything derived from the resolved boundaries and the three maps: records,
    /// groups, curves, couplings and `can_have_mold`. Throws std::runtime_error as the
    /// constructor does; the solver must not be queried after a failed set-up.
    void finishSetup();

    void setAdjacencyCallback(AdjacencyCallback callback) { adjacencyCallback = callback; }
    /// Replaces the climatic data (a stored solver is read without them); finishSetup then
    /// builds the curves that read them.
    void setClimaticData(const std::vector<ClimaticData>& data) { climaticData = data; }
    const std::vector<ClimaticData>& getClimaticData() const { return climaticData; }
    void setBoundaryFilter(BoundaryFilter filter) { boundaryFilter = filter; }

    // Queries. `i` is a boundary position, `t` a time of the year in seconds, `k` a month 0-11.

    /// The boundary's "type" text; null when it holds no narrow string.
    const std::string* boundaryType(int i) const;
    /// "surface_resistance", m²K/W; 0 when absent.
    double surfaceResistance(int i) const;
    double temperature(int i, double t) const;
    double flowRate(int i, double t) const;
    double humidity(int i, double t) const;
    double temperatureAtMonth(int i, int k) const;
    double humidityAtMonth(int i, int k) const;
    /// Vapour pressure at the start of month k, Pa.
    double vapourPressureAtMonth(int i, int k) const;
    /// "phi_sat", 1 when absent.
    double phiSat(int i) const;
    /// Dew point of the boundary's air: -DBL_MAX when the boundary is not judged for
    /// condensation or holds no vapour.
    double minSurfaceTemperatureDew(int i, double t) const;
    /// Surface temperature at which the surface humidity reaches "phi_sat" (1 when 0); the
    /// limits as for the dew point.
    double minSurfaceTemperatureMold(int i, double t) const;

    // The same at "simulation_time" of the published results (0 before the first publication).
    double temperatureAtSimulationTime(int i) const;
    double flowRateAtSimulationTime(int i) const;
    double humidityAtSimulationTime(int i) const;
    double vapourPressureAtSimulationTime(int i) const;
    double minSurfaceTemperatureDewAtSimulationTime(int i) const;
    double minSurfaceTemperatureMoldAtSimulationTime(int i) const;

    /// The boundary filter's answer; false when the solver has no filter.
    bool acceptsBoundary(int id) const;

    /// Fixes the simulated time (s); takes effect at the next publication.
    void setSimulationTime(double t);
    /// Replaces `results`: simulated time, and unless `dynamic` the monthly couplings, groups and
    /// climatic zone; then the values of every boundary at the simulated time and the main ids.
    void publishBoundariesAtSimulationTime(bool dynamic);

    /// Main couple: from "int_ext_couple" (the only row when -1 and there is one), else the
    /// boundaries found through two groups; -1 when none.
    int mainExternalBoundaryId() const;
    int mainInternalBoundaryId() const;

    /// The analysis map `kind` of list entry `index` with the values of its bases taken in, as
    /// a run reads it. Throws as construction does on a cycle or a base outside the list.
    static parameter_map_t resolvedAnalysisMap(const std::string& kind, const ParameterVector& list,
                                               int index);

    const ParameterVector& getBoundaries() const { return boundaries; }
    const parameter_map_t& getCouplingParameters() const { return couplingParameters; }
    const parameter_map_t& getGroupingParameters() const { return groupingParameters; }
    const parameter_map_t& getTimingParameters() const { return timingParameters; }
    const std::vector<BoundarySolverPrecomputation>& getPrecomputations() const
    {
        return precomputations;
    }
    const std::vector<double>& getMonthTimes() const { return monthTimes; }
    const std::vector<std::wstring>& getMonthNames() const { return monthNames; }
    const parameter_map_t& getResults() const { return results; }
    const std::vector<std::vector<int>>& getGroups() const { return groups; }
    const std::vector<std::vector<int>>& getAnalysisGroups() const { return analysisGroups; }
    const std::map<int, int>& getGroupOfBoundary() const { return groupOfBoundary; }
    const std::set<int>& getAcceptedBoundaries() const { return acceptedBoundaries; }
    const std::string& getVariant() const { return variant; }
    const std::string& getGroupingVariant() const { return groupingVariant; }
    const std::wstring& getLabel() const { return label; }
    /// Empty, or the last warning of the curve set-up, for the owner to show.
    const std::wstring& getWarning() const { return warning; }
    const std::vector<std::pair<int, int>>& getDiscoveredCouplings() const
    {
        return discoveredCouplings;
    }
    const std::map<int, std::set<int>>& getPartners() const { return partners; }

private:
    typedef std::set<std::pair<int, std::string>> VisitedBases;

    static void resolveBoundary(const std::string& kind, const ParameterVector& list,
                                const parameter_map_t& boundary, parameter_map_t& out);
    static void resolveBaseBoundary(const std::string& kind, const ParameterVector& list,
                                    const parameter_map_t& boundary, VisitedBases& visited,
                                    parameter_map_t& subMap);

    void checkBoundaryIds(const ParameterVector& list) const;
    void checkCouplings() const;
    void checkPosition(int i) const;
    void checkMonth(int k) const;

    // Groups and couplings.
    void buildGroups();
    bool sameAirTemperature(const parameter_map_t& a, const parameter_map_t& b) const;
    void groupByLabel(const char* key, const std::set<int>& excluded,
                      std::vector<std::vector<int>>& out) const;
    void splitConnected(const std::vector<std::vector<int>>& in,
                        std::vector<std::vector<int>>& out) const;
    int findExternalPartner(const parameter_map_t& boundary, bool searchGroups);
    void setupCanHaveMold();
    void publishGroups(const std::vector<std::vector<int>>& list, const std::string& prefix);

    // Curves.
    void computeAllTemperatureCurves();
    void computeAllFlowRateCurves();
    void computeAllHumidityCurves();
    void computeTemperatureCurve(const parameter_map_t& boundary,
                                 BoundarySolverPrecomputation& record, std::vector<bool>& done,
                                 std::set<int>& inProgress);
    void computeHumidityCurve(const parameter_map_t& boundary, BoundarySolverPrecomputation& record,
                              std::vector<bool>& done, std::set<int>& inProgress);
    void computeFlowRateCurve(const parameter_map_t& boundary,
                              BoundarySolverPrecomputation& record);
    const ClimaticCity& climaticCity(const parameter_map_t& boundary, const std::string& prefix,
                                     int& country) const;

    // Publication.
    void buildResults(bool dynamic);
    void buildMonthlyCouplings();
    void computeSimulationTime(bool dynamic);
    void publishClimaticZone();
    double simulationTimeOfResults() const;

    ParameterVector boundaries;
    parameter_map_t couplingParameters;
    parameter_map_t groupingParameters;
    parameter_map_t timingParameters;
    std::vector<ClimaticData> climaticData;
    AdjacencyCallback adjacencyCallback;
    BoundaryFilter boundaryFilter;
    std::vector<BoundarySolverPrecomputation> precomputations;
    std::vector<double> monthTimes;
    std::vector<std::wstring> monthNames;
    parameter_map_t results;
    bool simulationTimeSet = false;
    double simulationTime = 0;
    std::vector<std::vector<int>> groups;
    std::vector<std::vector<int>> analysisGroups;
    std::map<int, int> groupOfBoundary;
    std::set<int> acceptedBoundaries;
    int mainInternalId = -1;
    int mainExternalId = -1;
    std::string variant;
    std::string groupingVariant = "flows";
    std::wstring label;
    std::wstring warning;
    std::vector<std::pair<int, int>> discoveredCouplings;
    std::map<int, std::set<int>> partners;

    template <class Archive>
    friend void serializeBoundarySolver(Archive& ar, BoundarySolver& solver, unsigned int version);
};

} // namespace heat_conduction_2d
} // namespace ky
