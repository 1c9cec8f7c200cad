/*
 * Gives one indexed view over two ways of holding a descriptor list, so that callers need not know
 * which they have. The constructor and fromParameter choose which pointer to set; size and
 * operator[] then test the pointers in the same order.
 */
#include "core/DescriptorList.h"

#include <cassert>

namespace ky
{

const parameter_map_t emptyParameterMap;
const ParameterVector emptyParameterVector;

std::map<std::string, std::map<std::string, ParameterVector>>& descriptorListRegistry()
{
    // A function-local static can already be used by code that runs during the static
    // initialization of another source file.
    static std::map<std::string, std::map<std::string, ParameterVector>> registry;
    return registry;
}

DescriptorList::DescriptorList(boost::any& value)
{
    if (ParameterVector* list = boost::any_cast<ParameterVector>(&value))
        vectorOfMaps = list;
    else if (std::vector<boost::any>* list = boost::any_cast<std::vector<boost::any>>(&value))
        anyVector = list;
}

DescriptorList DescriptorList::fromParameter(const std::string& key, parameter_map_t& map)
{
    DescriptorList list;
    if (!getParameterVectorPointer(key.c_str(), map, list.vectorOfMaps))
        getAnyVectorPointer(key.c_str(), map, list.anyVector);
    return list;
}

unsigned DescriptorList::size() const
{
    if (vectorOfMaps)
        return static_cast<unsigned>(vectorOfMaps->size());
    if (anyVector)
        return static_cast<unsigned>(anyVector->size());
    return 0;
}

parameter_map_t& DescriptorList::operator[](unsigned i) const
{
    assert(i < size());
    if (vectorOfMaps)
        return (*vectorOfMaps)[i];
    if (anyVector)
    {
        // A held map is returned by reference into the list; the placeholder belongs to this view
        // instead, so a reference to it must not outlive the view.
        if (parameter_map_t* held = boost::any_cast<parameter_map_t>(&(*anyVector)[i]))
            return *held;
    }
    // A caller may write into what it receives (marking read-only, say); clearing here
    // keeps such writes from showing up in a later read.
    placeholder.clear();
    return placeholder;
}

} // namespace ky
