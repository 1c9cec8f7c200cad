#pragma once
// A non-owning view over a list of descriptors, held either as a ParameterVector or
// as a std::vector<boost::any> whose elements hold parameter maps.

#include "core/ParameterMap.h"

#include <map>
#include <string>
#include <vector>

/// Describes one value of another parameter map ("type", "bind", "default", ...).
typedef parameter_map_t ParamDescriptor;

namespace ky
{
using ::ParamDescriptor;

/// Always empty.
extern const parameter_map_t emptyParameterMap;
/// Always empty.
extern const ParameterVector emptyParameterVector;

/// Named descriptor lists by group, then list name; "parameter_map_ref" points here.
/// Nothing registers into it, so a reference never resolves. Built on first use.
std::map<std::string, std::map<std::string, ParameterVector>>& descriptorListRegistry();

/// The view writes through to the vector it points to, which must outlive it.
/// At most one of the two pointers is set; with neither, the list is empty.
class DescriptorList
{
public:
    ParameterVector* vectorOfMaps = nullptr;
    std::vector<boost::any>* anyVector = nullptr;

    DescriptorList() = default;
    DescriptorList(ParameterVector& list) : vectorOfMaps(&list) {}
    DescriptorList(std::vector<boost::any>& list) : anyVector(&list) {}
    /// A view over the ParameterVector or std::vector<boost::any> held by `value`;
    /// empty when it holds something else.
    explicit DescriptorList(boost::any& value);

    /// A view over the list held under `key`; empty when the key is missing or
    /// holds no list.
    static DescriptorList fromParameter(const std::string& key, parameter_map_t& map);

    unsigned size() const;

    /// The descriptor at `i` (requires i < size()). An element of an any-vector that
    /// holds no map gives a placeholder that is empty at every access: writing into
    /// it changes no list and no later read.
    parameter_map_t& operator[](unsigned i) const;

private:
    mutable parameter_map_t placeholder;
};

} // namespace ky
