/*
 * Owns the simulator and passes it the graph, the image library and interface queries. Beside it
 * the context keeps the failure text of a script, which a worker thread may write while another
 * thread reads; the mutex guards that text and not the simulator.
 */
#include "scripting/SimulationContext.h"

#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"

#include <boost/make_shared.hpp>

namespace Termivo
{

SimulationContext::SimulationContext(
    const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData)
    // make_shared sets up the simulator's shared-from-this link.
    : simulator(boost::make_shared<simulator_t>(climaticData))
{
}

SimulationContext::~SimulationContext() = default;

bool SimulationContext::queryInterface(const ky::interface_id_t& id, boost::shared_ptr<void>& out)
{
    if (id != ky::simulatorInterfaceId())
        return false;
    return simulator->queryInterface(id, out);
}

void SimulationContext::setValidatorGraph(const boost::shared_ptr<validator_graph_t>& graph)
{
    simulator->setValidatorGraph(graph);
}

void SimulationContext::setImageLibrary(const boost::shared_ptr<ky::image::ImageLibrary>& library)
{
    simulator->setImageLibrary(library);
}

void SimulationContext::clearRecord()
{
    // Done before the mutex is taken, which is then held just for the assignment.
    simulator->clearErrorRecord();
    std::lock_guard<std::mutex> lock(failureMutex);
    scriptFailure = ScriptFailure();
}

void SimulationContext::setScriptFailure(const ScriptFailure& failure)
{
    std::lock_guard<std::mutex> lock(failureMutex);
    scriptFailure = failure;
}

SimulationContext::ScriptFailure SimulationContext::getScriptFailure() const
{
    // The copy is made under the lock, so a caller cannot get the message of one failure with the
    // traceback of another.
    std::lock_guard<std::mutex> lock(failureMutex);
    return scriptFailure;
}

} // namespace Termivo
