#pragma once
// A validator node whose data are one parameter map filled from the defaults of its
// descriptors: the data holder of the validator graph.

#include "core/AlgorithmValidator.h"
#include "core/ParameterMap.h"

#include <string>

namespace ky
{

class ParameterMapAlgorithmValidator : public AlgorithmValidator
{
public:
    /// Empty map and descriptors (the archive loader's constructor).
    ParameterMapAlgorithmValidator();
    /// Valid, with the map holding the defaults of `descriptors`.
    ParameterMapAlgorithmValidator(const std::string& name, const ParameterVector& descriptors);
    /// Links are not copied (see AlgorithmValidator); map and descriptors are.
    ParameterMapAlgorithmValidator(const ParameterMapAlgorithmValidator& other) = default;
    ParameterMapAlgorithmValidator& operator=(const ParameterMapAlgorithmValidator& other);
    ~ParameterMapAlgorithmValidator() override;

    /// Back to the state after construction: valid, the map refilled from the
    /// descriptors alone (values set since and keys without a descriptor are lost).
    void reset() override;
    /// Validates the inputs, then, when stale, the base validate().
    bool validate() override;
    int progressWeight() override;

    /// Stores the value under `key` (no check against the descriptors) and invalidates.
    void setParameter(const char* key, const boost::any& value);
    /// Replaces the map and invalidates; with `compare`, does nothing when the new map
    /// equals the current one under the descriptors. A node without descriptors (as
    /// loaded, before setDescriptors) cannot compare and always replaces.
    void setParameterMap(const parameter_map_t& map, bool compare);
    /// Replaces the descriptors; they take effect at the next reset().
    void setDescriptors(const ParameterVector& descriptors);

    /// Direct access; a caller that edits the map calls invalidate().
    parameter_map_t& getParameterMap() { return parameter_map; }
    const parameter_map_t& getParameterMap() const { return parameter_map; }
    const ParameterVector& getDescriptors() const { return descriptors; }

protected:
    parameter_map_t parameter_map;
    ParameterVector descriptors;

private:
    void fillDefaults();

    template <class Archive>
    friend void serializeValidator(Archive& ar, ParameterMapAlgorithmValidator& node,
                                   unsigned int version);
};

template <class Archive>
void serializeValidator(Archive& ar, ParameterMapAlgorithmValidator& node, unsigned int version);

} // namespace ky
