#pragma once
// The run-time context of a project's simulation: it creates and owns the project's simulator
// and hands it to the simulation tasks through the interface query. Created first by the
// project and kept for the project's whole life.

#include "core/Interfaces.h"

#include <boost/shared_ptr.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace ky
{
namespace image
{
class ImageLibrary;
} // namespace image
namespace heat_conduction_2d
{
class ClimaticData;
template <class T> class ValidatorGraph;
template <class T> class ValidatorGraphSimulator;
} // namespace heat_conduction_2d
} // namespace ky

namespace Termivo
{

class SimulationContext : public ky::i_unknown_t
{
public:
    typedef ky::heat_conduction_2d::ValidatorGraphSimulator<double> simulator_t;
    typedef ky::heat_conduction_2d::ValidatorGraph<double> validator_graph_t;

    /// Creates the simulator, which copies the climatic data (one entry per country).
    explicit SimulationContext(
        const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData);
    SimulationContext(const SimulationContext&) = delete;
    SimulationContext& operator=(const SimulationContext&) = delete;
    ~SimulationContext() override;

    /// For the simulator's interface id, the simulator's own answer (a handle to the
    /// simulator); false for any other id, `out` untouched.
    bool queryInterface(const ky::interface_id_t& id, boost::shared_ptr<void>& out) override;

    /// Never null.
    boost::shared_ptr<simulator_t> getSimulator() const { return simulator; }

    /// The simulator keeps only a weak reference to the graph.
    void setValidatorGraph(const boost::shared_ptr<validator_graph_t>& graph);
    /// The simulator shares the library.
    void setImageLibrary(const boost::shared_ptr<ky::image::ImageLibrary>& library);

    /// Why a simulation script failed, for the window that reports the run.
    struct ScriptFailure
    {
        std::wstring message; ///< translated, complete; empty when no script failed
        std::wstring details; ///< the traceback, when the script raised
    };
    /// Forgets the last run: the simulator's error record and any script failure. Called
    /// before each run is started, while no run is going on.
    void clearRecord();
    /// Called by the task whose script failed (on its worker thread).
    void setScriptFailure(const ScriptFailure& failure);
    ScriptFailure getScriptFailure() const;

private:
    boost::shared_ptr<simulator_t> simulator;
    mutable std::mutex failureMutex;
    ScriptFailure scriptFailure;
};

} // namespace Termivo
