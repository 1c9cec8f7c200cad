#pragma once
// A validator node that names other nodes of the graph by (group, name). Registering
// a node links the dictionary to it as a source, so the dictionary keeps every
// registered node alive through its output links.

#include "core/AlgorithmValidator.h"

#include <map>
#include <string>

namespace ky
{

class DictionaryAlgorithmValidator : public AlgorithmValidator
{
public:
    typedef std::map<std::string, boost::weak_ptr<AlgorithmValidator>> Group;

    DictionaryAlgorithmValidator();
    explicit DictionaryAlgorithmValidator(const std::string& name);
    ~DictionaryAlgorithmValidator() override;

    /// The base reset(); the entries stay.
    void reset() override;
    /// When stale, runs the validate callbacks and becomes valid. Validates no input
    /// and marks no output: registered nodes never go stale through it.
    bool validate() override;
    /// False: adding or removing an entry changes nothing that a registered node computes.
    bool marksOutputs() const override { return false; }
    int progressWeight() override;

    /// Registers `node` under (group, name), replacing an entry of that name (the node
    /// it named stays linked), and links the dictionary to it unless already linked.
    /// The dictionary must be owned by a shared pointer (else boost::bad_weak_ptr).
    void add(AlgorithmValidatorPtr node, const std::string& group, const std::string& name);
    /// The entry, not locked; empty when the group or name does not exist.
    boost::weak_ptr<AlgorithmValidator> get(const std::string& group,
                                            const std::string& name) const;
    /// The group's entries; an empty group when it does not exist. Creates nothing.
    const Group& getGroup(const std::string& group) const;
    /// Erases the entry (the group stays, even empty). The node is unlinked when no
    /// entry in any group names it any more. An expired entry is just erased.
    void remove(const std::string& group, const std::string& name);
    /// Erases every entry of `group` that names `node`, then unlinks it as remove() does.
    void removeValidator(const std::string& group, AlgorithmValidatorPtr node);

    const std::map<std::string, Group>& getDictionary() const { return dictionary; }

protected:
    std::map<std::string, Group> dictionary;
    Group emptyGroup;

private:
    bool isRegistered(const AlgorithmValidatorPtr& node) const;
    void unlinkIfUnregistered(const AlgorithmValidatorPtr& node);

    template <class Archive>
    friend void serializeValidator(Archive& ar, DictionaryAlgorithmValidator& node,
                                   unsigned int version);
};

template <class Archive>
void serializeValidator(Archive& ar, DictionaryAlgorithmValidator& node, unsigned int version);

} // namespace ky
