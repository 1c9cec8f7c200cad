/*
 * Runs a chain of tasks and keeps the last one's output as the node's parameter map and
 * descriptors. validate seeds the chain with the global parameters, passes each output on as the
 * next input, and replaces the old results only after every task succeeded. Afterwards it turns
 * thermal-lag maps into typed objects. The stop flag links stop, which sets it, to taskProgress,
 * which the tasks call and which answers false once it is set.
 */
#include "heat_conduction_2d/simulation/SimulatorValidator.h"

#include "core/Descriptor.h"
#include "core/DescriptorList.h"
#include "core/DescriptorWalk.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>

#include <string>
#include <utility>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

const char* const kDynamicLagDescriptorType = "hc2d_dynamic_lag_result_dlg";

// When the lookup fails, field keeps the value it had, so a key the script left out falls back to
// the default of the result object.
void readNumber(const parameter_map_t& m, const std::string& key, double& field)
{
    double value = 0.0;
    if (getDoubleParameter(key.c_str(), m, value))
        field = value;
}

/// The numeric elements of a script's sample list, converted to double; others are skipped.
void readSamples(const std::vector<boost::any>& list, std::vector<double>& samples)
{
    // Skipped elements close up: 21.5, a non-numeric element and 22.0 give two samples, with 22.0
    // at index 1. Indices match the script's list only if every element is numeric.
    samples.clear();
    samples.reserve(list.size());
    for (const boost::any& element : list)
    {
        double value = 0.0;
        if (anyToDouble(element, value))
            samples.push_back(value);
    }
}

// The prefix selects the matrix element, so "z_12_" reads "z_12_mod", "z_12_arg" and so on. The
// two sides are not symmetric: the "in_" keys carry qr_max, the "ex_" keys qr_min.
void readSubResults(parameter_map_t& m, const std::string& prefix, DynamicLagSubResults& s)
{
    readNumber(m, prefix + "mod", s.z_modulus);
    readNumber(m, prefix + "arg", s.z_argument);
    readNumber(m, prefix + "in_t_max", s.in_t_max);
    readNumber(m, prefix + "in_t_max_time", s.in_t_max_time);
    readNumber(m, prefix + "in_qr_max", s.in_qr_max);
    readNumber(m, prefix + "in_qr_max_time", s.in_qr_max_time);
    readNumber(m, prefix + "ex_t_max", s.ex_t_max);
    readNumber(m, prefix + "ex_t_max_time", s.ex_t_max_time);
    readNumber(m, prefix + "ex_qr_min", s.ex_qr_min);
    readNumber(m, prefix + "ex_qr_min_time", s.ex_qr_min_time);

    // These point at the lists inside m, without a copy, so m must not change until the samples
    // have been read.
    std::vector<boost::any>* inT = nullptr;
    std::vector<boost::any>* exT = nullptr;
    std::vector<boost::any>* inQr = nullptr;
    std::vector<boost::any>* exQr = nullptr;
    // The four series belong together: a partial set is left out entirely.
    if (getAnyVectorPointer((prefix + "in_t_samples").c_str(), m, inT) &&
        getAnyVectorPointer((prefix + "ex_t_samples").c_str(), m, exT) &&
        getAnyVectorPointer((prefix + "in_qr_samples").c_str(), m, inQr) &&
        getAnyVectorPointer((prefix + "ex_qr_samples").c_str(), m, exQr))
    {
        readSamples(*inT, s.in_t_samples);
        readSamples(*exT, s.ex_t_samples);
        readSamples(*inQr, s.in_qr_samples);
        readSamples(*exQr, s.ex_qr_samples);
    }
}

} // namespace

SimulatorValidator::SimulatorValidator() = default;

SimulatorValidator::SimulatorValidator(const std::string& name)
    : ParameterMapAlgorithmValidator(name, ParameterVector())
{
}

SimulatorValidator::~SimulatorValidator() = default;

// Both flags are recorded in the initialiser list, before the body overwrites them. Swapping with
// the empty members moves the results out without copying them.
SimulatorValidator::ResultsSetAside::ResultsSetAside(SimulatorValidator& node_)
    : node(node_), wasValid(node_.valid), wasChanged(node_.changed)
{
    // Not even the descriptors' defaults: figures of zero would pass for results.
    results.swap(node.parameter_map);
    descriptors.swap(node.descriptors);
    node.valid = false;
    node.changed = true;
}

// Also runs when an exception ends the scope. Whatever was put into the node meanwhile is swapped
// into this object and discarded with it. The node is held by reference and must outlive this
// object.
SimulatorValidator::ResultsSetAside::~ResultsSetAside()
{
    node.parameter_map.swap(results);
    node.descriptors.swap(descriptors);
    node.valid = wasValid;
    node.changed = wasChanged;
}

// The inputs are validated before the node's own flag is looked at, so a failing input gives false
// even if this node is still valid. With no tasks the existing results stay and the node becomes
// valid.
bool SimulatorValidator::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;

    // Without this reset, a stop from an earlier run would make the first progress report of this
    // one return false.
    stopFlag = false;
    bool result = true;

    if (!tasks.empty())
    {
        boost::shared_ptr<ParameterMapAlgorithmValidator> globals = getGlobalParametersInput();
        // Without the group's global parameters the scripts have nothing to run on; fail
        // instead of running them on a made-up input.
        if (!globals)
            return false;

        parameter_map_t input;
        // Only the first task is sure to receive this entry. From the second on, the input is the
        // previous task's output, so a task has to pass the parameters on if later ones need them.
        input["global_parameters"] = globals->getParameterMap();
        ParameterVector inputDescriptors;

        // Binds a plain this pointer, so a task must not keep the function beyond the life of the
        // node.
        const task_progress_function_t progress =
            boost::bind(&SimulatorValidator::taskProgress, this, boost::placeholders::_1,
                        boost::placeholders::_2, boost::placeholders::_3);

        parameter_map_t temporaryMap;
        ParameterVector temporaryDescriptors;
        const std::size_t n = tasks.size();
        for (std::size_t i = 0; i < n; ++i)
        {
            // After the swap below, the temporaries hold the input of the previous task; clearing
            // keeps those entries from mixing into the next output.
            temporaryMap.clear();
            temporaryDescriptors.clear();
            const bool ok = tasks[i]->run(simulationContext, input, inputDescriptors, temporaryMap,
                                          temporaryDescriptors, progress);
            if (!ok)
            {
                result = false;
                break;
            }
            input.swap(temporaryMap);
            inputDescriptors.swap(temporaryDescriptors);
        }
        // A run that failed or was refused leaves the results it replaces readable, out of
        // date (the node stays stale).
        if (result)
        {
            // An exception from a task leaves before this point, so the old results survive that
            // as well as a false return.
            parameter_map.swap(input);
            descriptors.swap(inputDescriptors);
        }
    }

    // Also reached after a failed run, with the old results. That does no harm: a value already
    // converted is no longer a parameter map, and the visitor leaves it alone.
    visitBoundValues(parameter_map, DescriptorList(descriptors),
                     &SimulatorValidator::convertDynamicLagResults);

    // The flag is set after the base call, so the outcome of the tasks has the last word whatever
    // the base does to it.
    AlgorithmValidator::validate();
    valid = result;
    return result;
}

bool SimulatorValidator::isStoppable()
{
    return true;
}

void SimulatorValidator::stop()
{
    // Returns at once without waiting; the run ends when a task next reports progress and heeds
    // the false it gets.
    stopFlag = true;
}

int SimulatorValidator::progressWeight()
{
    return 0;
}

// Leaves the valid flag alone: a node that is valid does not run the new tasks until it becomes
// stale.
void SimulatorValidator::setTasks(task_list_t newTasks, context_ptr_t context)
{
    tasks = std::move(newTasks);
    simulationContext = std::move(context);
}

// A range of -1 marks a step report, any other range a new start. So (-1, 5) calls back with 5,
// while (40, 0) calls back with -40 and ignores the step.
bool SimulatorValidator::taskProgress(int range, int step, const std::wstring& text)
{
    if (stopFlag)
        return false;
    if (progressCallback)
    {
        // The callback takes a negative count as a restart with that many steps.
        if (range == -1)
            progressCallback(step, text);
        else
            progressCallback(-range, text);
    }
    return true;
}

boost::shared_ptr<ParameterMapAlgorithmValidator> SimulatorValidator::getGlobalParametersInput()
{
    return boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
        getInput("global_parameters").lock());
}

void SimulatorValidator::convertDynamicLagResults(boost::any& value, ParamDescriptor& descriptor)
{
    if (getParameterString("type", descriptor) != kDynamicLagDescriptorType)
        return;
    parameter_map_t* m = boost::any_cast<parameter_map_t>(&value);
    if (!m)
        return;

    auto r = boost::make_shared<DynamicLagResults>();
    readNumber(*m, "dynamic_u_modulus", r->dynamic_u_modulus);
    readNumber(*m, "dynamic_u_time_shift", r->dynamic_u_time_shift);
    // The script's key is shorter than the field's name here; the keys are the contract with the
    // script, not the field names.
    readNumber(*m, "u_attenuation", r->dynamic_u_attenuation);
    readNumber(*m, "y_11_mod", r->y_11_modulus);
    readNumber(*m, "y_11_arg", r->y_11_argument);
    readNumber(*m, "y_22_mod", r->y_22_modulus);
    readNumber(*m, "y_22_arg", r->y_22_argument);
    readNumber(*m, "k_1", r->k_1);
    readNumber(*m, "k_2", r->k_2);
    readNumber(*m, "period_length", r->period_length);
    // The cast accepts only a stored bool; a number such as 1 is ignored and the default stays.
    const auto settled = m->find("settled");
    if (settled != m->end())
        if (const bool* b = boost::any_cast<bool>(&settled->second))
            r->settled = *b;

    // The order fixes the index of each element, row by row: z_11 is 0, z_12 is 1, z_21 is 2 and
    // z_22 is 3. Readers of sub_results depend on it.
    static const char* const prefixes[4] = {"z_11_", "z_12_", "z_21_", "z_22_"};
    r->sub_results.resize(4);
    for (int i = 0; i < 4; ++i)
        readSubResults(*m, prefixes[i], r->sub_results[i]);

    // Replacing the value destroys *m; nothing reads it after this.
    value = r;
}

} // namespace heat_conduction_2d
} // namespace ky
