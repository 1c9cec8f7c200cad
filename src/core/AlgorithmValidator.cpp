#include "core/AlgorithmValidator.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <set>

namespace ky
{

AlgorithmValidator::AlgorithmValidator() = default;

AlgorithmValidator::AlgorithmValidator(const std::string& name_) : name(name_) {}

AlgorithmValidator::AlgorithmValidator(const AlgorithmValidator& other)
    : boost::enable_shared_from_this<AlgorithmValidator>(), name(other.name), valid(other.valid),
      changed(true), validateCallbacks(other.validateCallbacks),
      progressCallback(other.progressCallback)
{
}

AlgorithmValidator& AlgorithmValidator::operator=(const AlgorithmValidator& other)
{
    if (this == &other)
        return *this;
    name = other.name;
    valid = other.valid;
    changed = true;
    inValidators.clear();
    outValidators.clear();
    inBindMap.clear();
    outBindMap.clear();
    validateCallbacks = other.validateCallbacks;
    progressCallback = other.progressCallback;
    return *this;
}

AlgorithmValidator::~AlgorithmValidator() = default;

void AlgorithmValidator::reset()
{
    valid = true;
    changed = false;
}

bool AlgorithmValidator::validate()
{
    if (!valid)
    {
        // A callback may add callbacks, so the length is read again each time.
        for (std::size_t i = 0; i < validateCallbacks.size(); ++i)
            validateCallbacks[i]();
        for (const AlgorithmValidatorPtr& out : outValidators)
        {
            out->valid = false;
            out->changed = true;
        }
    }
    valid = true;
    return true;
}

bool AlgorithmValidator::isStoppable()
{
    return false;
}

void AlgorithmValidator::stop() {}

void AlgorithmValidator::invalidate()
{
    valid = false;
    changed = true;
    if (outValidators.empty() || !marksOutputs())
    {
        if (staleListener)
            staleListener();
        return;
    }
    // Depth first downstream, each node once: the graph has many diamonds.
    std::set<const AlgorithmValidator*> seen;
    std::vector<AlgorithmValidator*> pending{this};
    while (!pending.empty())
    {
        AlgorithmValidator* node = pending.back();
        pending.pop_back();
        if (!seen.insert(node).second)
            continue;
        if (node->staleListener)
            node->staleListener();
        if (!node->marksOutputs())
            continue;
        for (const AlgorithmValidatorPtr& out : node->outValidators)
            if (out)
                pending.push_back(out.get());
    }
}

namespace
{

// Memoised: the graph has many diamonds.
bool recomputesFrom(const AlgorithmValidator& node,
                    std::map<const AlgorithmValidator*, bool>& known)
{
    const auto found = known.find(&node);
    if (found != known.end())
        return found->second;
    bool result = !node.isValid();
    known[&node] = result;
    for (const auto& in : node.getInValidators())
    {
        if (result)
            break;
        const AlgorithmValidatorPtr input = in.lock();
        result = input && input->marksOutputs() && recomputesFrom(*input, known);
    }
    known[&node] = result;
    return result;
}

} // namespace

bool AlgorithmValidator::wouldRecompute() const
{
    std::map<const AlgorithmValidator*, bool> known;
    return recomputesFrom(*this, known);
}

void AlgorithmValidator::setChanged(bool value)
{
    changed = value;
    for (const AlgorithmValidatorPtr& out : outValidators)
        out->setChanged(value);
}

boost::weak_ptr<AlgorithmValidator> AlgorithmValidator::getInput(const std::string& inputName)
{
    auto bound = inBindMap.find(inputName);
    if (bound != inBindMap.end())
        return inValidators.at(bound->second);
    for (const auto& in : inValidators)
    {
        AlgorithmValidatorPtr node(in);
        if (node->name == inputName)
            return in;
    }
    return boost::weak_ptr<AlgorithmValidator>();
}

AlgorithmValidatorPtr AlgorithmValidator::getOutput(const std::string& outputName)
{
    auto bound = outBindMap.find(outputName);
    if (bound != outBindMap.end())
        return outValidators.at(bound->second);
    for (const AlgorithmValidatorPtr& out : outValidators)
    {
        if (out->name == outputName)
            return out;
    }
    return AlgorithmValidatorPtr();
}

int AlgorithmValidator::totalProgressWeight()
{
    int total = 0;
    for (const auto& in : inValidators)
        total += AlgorithmValidatorPtr(in)->totalProgressWeight();
    return total + progressWeight();
}

void AlgorithmValidator::setProgressCallback(ProgressCallback callback)
{
    for (const auto& in : inValidators)
        AlgorithmValidatorPtr(in)->setProgressCallback(callback);
    progressCallback = callback;
}

void AlgorithmValidator::addValidateCallback(ValidateCallback callback)
{
    validateCallbacks.push_back(callback);
}

void AlgorithmValidator::setValidateCallback(ValidateCallback callback)
{
    validateCallbacks.clear();
    validateCallbacks.push_back(callback);
}

void AlgorithmValidator::reportProgress(int steps, const std::wstring& message)
{
    if (progressCallback)
        progressCallback(steps, message);
}

bool AlgorithmValidator::validateInputs()
{
    // Index loop: an input's validation must not be disturbed by our own list, which
    // nothing changes during a run.
    for (std::size_t i = 0; i < inValidators.size(); ++i)
    {
        if (!AlgorithmValidatorPtr(inValidators[i])->validate())
            return false;
    }
    return true;
}

namespace
{

#ifndef NDEBUG
// True when `to` is `from` or lies downstream of it.
bool reaches(const AlgorithmValidator* from, const AlgorithmValidator* to,
             std::set<const AlgorithmValidator*>& seen)
{
    if (from == to)
        return true;
    if (!seen.insert(from).second)
        return false;
    for (const AlgorithmValidatorPtr& out : from->getOutValidators())
    {
        if (reaches(out.get(), to, seen))
            return true;
    }
    return false;
}
#endif

// Removes the bind entry at `position` (the first in name order) and moves later
// positions down by one.
void dropPosition(std::map<std::string, int>& bindMap, int position)
{
    for (auto it = bindMap.begin(); it != bindMap.end(); ++it)
    {
        if (it->second == position)
        {
            bindMap.erase(it);
            break;
        }
    }
    for (auto& entry : bindMap)
    {
        if (entry.second > position)
            --entry.second;
    }
}

} // namespace

bool linkValidators(AlgorithmValidatorPtr source, AlgorithmValidatorPtr target)
{
    auto& outs = source->outValidators;
    if (std::find(outs.begin(), outs.end(), target) != outs.end())
        return false;
#ifndef NDEBUG
    std::set<const AlgorithmValidator*> seen;
    assert(!reaches(target.get(), source.get(), seen) && "link would close a cycle");
#endif
    outs.push_back(target);
    target->inValidators.push_back(source);
    source->invalidate();
    target->invalidate();
    return true;
}

void bindValidators(AlgorithmValidatorPtr source, AlgorithmValidatorPtr target,
                    const std::string& inputName, const std::string& outputName)
{
    if (!linkValidators(source, target))
        return;
    source->outBindMap[outputName] = static_cast<int>(source->outValidators.size()) - 1;
    target->inBindMap[inputName] = static_cast<int>(target->inValidators.size()) - 1;
}

void unlinkValidators(AlgorithmValidatorPtr source, AlgorithmValidatorPtr target)
{
    auto& outs = source->outValidators;
    auto out = std::find(outs.begin(), outs.end(), target);
    if (out != outs.end())
    {
        const int i = static_cast<int>(out - outs.begin());
        outs.erase(out);
        dropPosition(source->outBindMap, i);
        source->invalidate();
    }

    auto& ins = target->inValidators;
    for (std::size_t j = 0; j < ins.size(); ++j)
    {
        if (AlgorithmValidatorPtr(ins[j]) == source)
        {
            ins.erase(ins.begin() + j);
            dropPosition(target->inBindMap, static_cast<int>(j));
            target->invalidate();
            break;
        }
    }
}

bool areValidatorsLinked(AlgorithmValidatorPtr a, AlgorithmValidatorPtr b)
{
    const auto& aOut = a->getOutValidators();
    const auto& bOut = b->getOutValidators();
    return std::find(aOut.begin(), aOut.end(), b) != aOut.end() ||
           std::find(bOut.begin(), bOut.end(), a) != bOut.end();
}

} // namespace ky
