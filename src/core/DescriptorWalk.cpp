/*
 * Walks parameter maps and descriptor lists for callers that visit, group, look up or mark their
 * entries. The visiting functions go depth first and show the visitor a container before its
 * content. Grouping comes in two steps: groupDescriptorsByBind collects the positions that share a
 * bind, then selectGroupDescriptors picks one position per group to suit the stored values.
 * Read-only marking recurses through nested lists in the same way.
 */
#include "core/DescriptorWalk.h"

#include "core/Descriptor.h"
#include "core/Text.h"

namespace ky
{

void visitParameterMap(boost::any& parent, parameter_map_t& map, MapVisitor visitor)
{
    for (auto& entry : map)
    {
        // The visitor runs before the nested test, so a map it puts into the entry is walked too.
        // It must not erase the entry or replace the map held by parent, since this loop is still
        // iterating over it.
        visitor(parent, entry.second);
        if (parameter_map_t* nested = boost::any_cast<parameter_map_t>(&entry.second))
            visitParameterMap(entry.second, *nested, visitor);
    }
}

void visitBoundValues(parameter_map_t& params, const DescriptorList& list,
                      BoundValueVisitor visitor)
{
    for (unsigned i = 0; i < list.size(); ++i)
    {
        ParamDescriptor& descriptor = list[i];
        std::string bind, type;
        if (!getStringParameter("bind", descriptor, bind) ||
            !getStringParameter("type", descriptor, type))
            continue;
        auto it = params.find(bind);
        if (it == params.end())
            continue;
        // The iterator is used again after this call, so the visitor may change the value but must
        // not remove it from params. Descriptors that share a bind each get a visit with the same
        // value.
        visitor(it->second, descriptor);
        if (!isNestedMapType(type))
            continue;
        if (parameter_map_t* nested = boost::any_cast<parameter_map_t>(&it->second))
        {
            bool found = false;
            const DescriptorList sub = getSubDescriptors(descriptor, &found);
            if (found)
                visitBoundValues(*nested, sub, visitor);
        }
    }
}

unsigned findOrAddBindGroup(const ParamDescriptor& descriptor,
                            std::vector<std::vector<unsigned>>& groups,
                            std::map<std::string, unsigned>& groupOfBind)
{
    const std::string bind = getParameterString("bind", descriptor);
    auto it = groupOfBind.find(bind);
    if (it != groupOfBind.end())
        return it->second;
    // The new group's index is the size before the append. groups and groupOfBind must therefore
    // start empty together and grow together, or the stored indices would point at the wrong
    // groups.
    const unsigned index = static_cast<unsigned>(groups.size());
    groupOfBind[bind] = index;
    groups.emplace_back();
    return index;
}

void groupDescriptorsByBind(const DescriptorList& list, std::vector<std::vector<unsigned>>& groups)
{
    groups.clear();
    std::map<std::string, unsigned> groupOfBind;
    for (unsigned i = 0; i < list.size(); ++i)
    {
        // Groups keep the order in which their binds first appear: binds a, b, a give the groups
        // {0, 2} and {1}.
        const unsigned g = findOrAddBindGroup(list[i], groups, groupOfBind);
        groups[g].push_back(i);
    }
}

unsigned selectGroupDescriptor(const DescriptorList& list, const std::vector<unsigned>& group,
                               const parameter_map_t& values)
{
    // A lone descriptor is taken without a look at the stored value. The group must not be empty,
    // as front() is read here and below.
    if (group.size() == 1)
        return group.front();

    const std::string bind = getParameterString("bind", list[group.front()]);
    auto value = values.find(bind);
    std::string stored;
    if (value != values.end())
    {
        if (const parameter_map_t* nested = boost::any_cast<parameter_map_t>(&value->second))
            stored = getParameterString("__descriptor_name__", *nested);
    }

    for (unsigned position : group)
    {
        const ParamDescriptor& d = list[position];
        if (isNestedMapType(getParameterString("type", d)))
        {
            // A nested alternative matches by name alone, so one without a name is passed over
            // even when the stored name is empty too.
            std::string name;
            if (getStringParameter("__descriptor_name__", d, name) && name == stored)
                return position;
            continue;
        }
        // Other alternatives are told apart by the held type of their default: a stored double
        // picks the one whose default is a double, not one with an int. If nothing fits, the first
        // of the group is taken.
        auto def = d.find("default");
        if (value != values.end() && def != d.end() && value->second.type() == def->second.type())
            return position;
    }
    return group.front();
}

void selectGroupDescriptors(const DescriptorList& list,
                            const std::vector<std::vector<unsigned>>& groups,
                            const parameter_map_t& values, std::vector<unsigned>& chosen)
{
    // chosen runs parallel to groups: entry g is the list position selected for group g.
    chosen.clear();
    for (const auto& group : groups)
        chosen.push_back(selectGroupDescriptor(list, group, values));
}

bool hasParameterPath(const parameter_map_t& map, std::vector<std::string> path)
{
    const parameter_map_t* current = &map;
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        auto it = current->find(path[i]);
        if (it == current->end())
            return false;
        // The last step needs just to exist, whatever it holds, while each earlier one must hold a
        // map. For the path a, b the value under a must be a map with a key b; an empty path gives
        // false.
        if (i + 1 == path.size())
            return true;
        current = boost::any_cast<parameter_map_t>(&it->second);
        if (!current)
            return false;
    }
    return false;
}

void setDescriptorReadOnly(ParamDescriptor& descriptor)
{
    const std::string type = getParameterString("type", descriptor);
    if (isNestedMapType(type))
    {
        DescriptorList nested = getSubDescriptors(descriptor);
        setDescriptorsReadOnly(nested);
    }
    else if (type == "parameter_vector")
    {
        // For this type parameter_map holds one descriptor map rather than a list, so it is marked
        // directly.
        parameter_map_t* value = nullptr;
        if (getParameterMapPointer("parameter_map", descriptor, value))
            setDescriptorReadOnly(*value);
    }
    setParameter("read_only", descriptor, true);
}

void setDescriptorsReadOnly(DescriptorList& list)
{
    // For an element that holds no map the flag lands in the view's placeholder and leaves the
    // list unchanged.
    for (unsigned i = 0; i < list.size(); ++i)
        setDescriptorReadOnly(list[i]);
}

void getDescriptorChoices(const ParamDescriptor& descriptor,
                          std::vector<std::pair<std::wstring, std::string>>& choices)
{
    // If the key is missing or holds neither pair form, choices keeps what the caller put in.
    // Otherwise its old content is replaced.
    auto it = descriptor.find("choices");
    if (it == descriptor.end())
        return;
    typedef std::vector<std::pair<std::wstring, std::string>> WideChoices;
    typedef std::vector<std::pair<std::string, std::string>> NarrowChoices;
    if (const WideChoices* wide = boost::any_cast<WideChoices>(&it->second))
    {
        choices = *wide;
        return;
    }
    if (const NarrowChoices* narrow = boost::any_cast<NarrowChoices>(&it->second))
    {
        choices.resize(narrow->size());
        for (std::size_t i = 0; i < narrow->size(); ++i)
        {
            toWide((*narrow)[i].first, choices[i].first);
            choices[i].second = (*narrow)[i].second;
        }
    }
}

void anyVectorToParameterVector(const std::vector<boost::any>& source, ParameterVector& target)
{
    target.clear();
    for (const boost::any& element : source)
    {
        // Elements without a map are dropped, so positions can shift: a map, an int and a map give
        // two entries, the second taken from source index 2.
        if (const parameter_map_t* map = boost::any_cast<parameter_map_t>(&element))
            target.push_back(*map);
    }
}

} // namespace ky
