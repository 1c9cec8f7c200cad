#pragma once
// Small interfaces that objects of the upper layers are found through, queried by a 16-byte
// interface id, so that lower layers need not know the concrete classes.

#include "core/DescriptorList.h"
#include "core/ParameterMap.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/uuid/uuid.hpp>

#include <string>

namespace Termivo
{
/// The project's simulation context (scripting layer); lower layers only pass it on.
class SimulationContext;
} // namespace Termivo

namespace ky
{

typedef boost::uuids::uuid interface_id_t;

/// Parses "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (case-insensitive); throws
/// std::runtime_error on anything else.
interface_id_t parseInterfaceId(const std::string& text);

/// The simulator's interface id, "{26F662A5-CC9D-4596-92AB-7306DBDD20D4}".
const interface_id_t& simulatorInterfaceId();
/// A simulation task's interface id, "{851F2D36-F966-4ec5-9C24-251390A3B744}".
const interface_id_t& taskInterfaceId();

class i_unknown_t
{
public:
    virtual ~i_unknown_t() = default;

    /// When this object offers the interface `id`, stores a handle to it in `out` (the
    /// handle points at the interface named by the id, so the caller may static-cast it)
    /// and answers true; otherwise false and `out` untouched.
    virtual bool queryInterface(const interface_id_t& id, boost::shared_ptr<void>& out) = 0;
};

/// (range, step, text) -> may the work go on. A range of -1 advances by `step`; any other
/// range restarts the progress with `range` steps.
typedef boost::function<bool(int range, int step, const std::wstring& text)>
    task_progress_function_t;

/// A simulation task as the simulation node runs it (the scripting layer implements it).
class i_task_t : public i_unknown_t
{
public:
    /// Whether the task takes part in a simulation (a simulation task answers true).
    virtual bool isSimulationTask() const = 0;

    /// Runs the task on `input` / `inputDescriptors` and fills `output` / `outputDescriptors`
    /// (emptied by the caller). False on failure; may throw.
    virtual bool run(boost::shared_ptr<Termivo::SimulationContext>& context,
                     const parameter_map_t& input, const ParameterVector& inputDescriptors,
                     parameter_map_t& output, ParameterVector& outputDescriptors,
                     task_progress_function_t progress) = 0;
};

} // namespace ky
