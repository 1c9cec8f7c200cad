#include "core/DictionaryAlgorithmValidator.h"

namespace ky
{

DictionaryAlgorithmValidator::DictionaryAlgorithmValidator() = default;

DictionaryAlgorithmValidator::DictionaryAlgorithmValidator(const std::string& name_)
    : AlgorithmValidator(name_)
{
}

DictionaryAlgorithmValidator::~DictionaryAlgorithmValidator() = default;

void DictionaryAlgorithmValidator::reset()
{
    AlgorithmValidator::reset();
}

bool DictionaryAlgorithmValidator::validate()
{
    if (!valid)
    {
        for (std::size_t i = 0; i < validateCallbacks.size(); ++i)
            validateCallbacks[i]();
    }
    valid = true;
    return true;
}

int DictionaryAlgorithmValidator::progressWeight()
{
    return 0;
}

void DictionaryAlgorithmValidator::add(AlgorithmValidatorPtr node, const std::string& group,
                                       const std::string& entryName)
{
    AlgorithmValidatorPtr self = shared_from_this(); // before anything changes
    dictionary[group][entryName] = node;
    linkValidators(self, node);
}

boost::weak_ptr<AlgorithmValidator>
DictionaryAlgorithmValidator::get(const std::string& group, const std::string& entryName) const
{
    auto g = dictionary.find(group);
    if (g == dictionary.end())
        return boost::weak_ptr<AlgorithmValidator>();
    auto e = g->second.find(entryName);
    if (e == g->second.end())
        return boost::weak_ptr<AlgorithmValidator>();
    return e->second;
}

const DictionaryAlgorithmValidator::Group&
DictionaryAlgorithmValidator::getGroup(const std::string& group) const
{
    auto g = dictionary.find(group);
    return g == dictionary.end() ? emptyGroup : g->second;
}

bool DictionaryAlgorithmValidator::isRegistered(const AlgorithmValidatorPtr& node) const
{
    for (const auto& group : dictionary)
    {
        for (const auto& entry : group.second)
        {
            if (entry.second.lock() == node)
                return true;
        }
    }
    return false;
}

void DictionaryAlgorithmValidator::unlinkIfUnregistered(const AlgorithmValidatorPtr& node)
{
    // A node registered under several names stays linked, and alive, until its last
    // entry is gone.
    if (node && !isRegistered(node))
        unlinkValidators(shared_from_this(), node);
}

void DictionaryAlgorithmValidator::remove(const std::string& group, const std::string& entryName)
{
    AlgorithmValidatorPtr self = shared_from_this();
    auto g = dictionary.find(group);
    if (g == dictionary.end())
        return;
    auto e = g->second.find(entryName);
    if (e == g->second.end())
        return;
    // An expired entry names a node that is gone; there is nothing left to unlink.
    AlgorithmValidatorPtr node = e->second.lock();
    g->second.erase(e);
    unlinkIfUnregistered(node);
}

void DictionaryAlgorithmValidator::removeValidator(const std::string& group,
                                                   AlgorithmValidatorPtr node)
{
    AlgorithmValidatorPtr self = shared_from_this();
    auto g = dictionary.find(group);
    if (g == dictionary.end() || !node)
        return;
    bool erased = false;
    for (auto e = g->second.begin(); e != g->second.end();)
    {
        if (e->second.lock() == node)
        {
            e = g->second.erase(e);
            erased = true;
        }
        else
        {
            ++e;
        }
    }
    if (erased)
        unlinkIfUnregistered(node);
}

} // namespace ky
