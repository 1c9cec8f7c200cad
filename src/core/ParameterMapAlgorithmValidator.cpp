#include "core/ParameterMapAlgorithmValidator.h"

#include "core/Descriptor.h"
#include "core/DescriptorCompare.h"

namespace ky
{

ParameterMapAlgorithmValidator::ParameterMapAlgorithmValidator() = default;

ParameterMapAlgorithmValidator::ParameterMapAlgorithmValidator(const std::string& name_,
                                                               const ParameterVector& descriptors_)
    : AlgorithmValidator(name_), descriptors(descriptors_)
{
    fillDefaults();
}

ParameterMapAlgorithmValidator&
ParameterMapAlgorithmValidator::operator=(const ParameterMapAlgorithmValidator& other)
{
    if (this == &other)
        return *this;
    AlgorithmValidator::operator=(other);
    parameter_map = other.parameter_map;
    descriptors = other.descriptors;
    return *this;
}

ParameterMapAlgorithmValidator::~ParameterMapAlgorithmValidator() = default;

void ParameterMapAlgorithmValidator::fillDefaults()
{
    applyDescriptorDefaults(parameter_map, DescriptorList(descriptors), false, true);
}

void ParameterMapAlgorithmValidator::reset()
{
    AlgorithmValidator::reset();
    parameter_map.clear();
    fillDefaults();
}

bool ParameterMapAlgorithmValidator::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;
    return AlgorithmValidator::validate();
}

int ParameterMapAlgorithmValidator::progressWeight()
{
    return 0;
}

void ParameterMapAlgorithmValidator::setParameter(const char* key, const boost::any& value)
{
    parameter_map[key] = value;
    invalidate();
}

void ParameterMapAlgorithmValidator::setParameterMap(const parameter_map_t& map, bool compare)
{
    // With no descriptors every pair of maps would compare equal and the update be lost.
    if (compare && !descriptors.empty() &&
        compareParametersByDescriptors(parameter_map, map, DescriptorList(descriptors), false))
        return;
    parameter_map = map;
    invalidate();
}

void ParameterMapAlgorithmValidator::setDescriptors(const ParameterVector& descriptors_)
{
    descriptors = descriptors_;
}

} // namespace ky
