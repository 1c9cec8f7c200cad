/*
 * Fills parameter maps with the defaults that descriptors declare, and builds, searches and trims
 * lists of such descriptors. A descriptor is itself a map: "bind" names the parameter it
 * describes, and "type" decides whether a plain "default" is copied or a nested map is filled by
 * recursion. For the recursion, getSubDescriptors finds the inner list through the registry or in
 * the descriptor itself. Several nested descriptors may share one bind as alternatives;
 * "__descriptor_name__" inside the stored map records which of them it follows.
 */
#include "core/Descriptor.h"

#include "core/Translate.h"

#include <utility>

namespace ky
{

namespace
{

const std::map<std::string, std::string>& descriptorTypeLabels()
{
    // Filled once; the GUI thread and workers may ask at the same time.
    static const std::map<std::string, std::string> labels = {
        {"gained_color", "Color"},
        {"image_texture", "Texture"},
        {"irregular_spectrum", "Irregular spectrum"},
    };
    return labels;
}

} // namespace

// Both types take the nested branch of applyDescriptorDefault, but only "parameter_map" is
// refilled from sub-descriptors there.
bool isNestedMapType(const std::string& type)
{
    return type == "parameter_map" || type == "multi_map";
}

DescriptorList getSubDescriptors(const ParamDescriptor& descriptor, bool* found)
{
    // The view is writable by design: callers mark nested descriptors in place.
    ParamDescriptor& d = const_cast<ParamDescriptor&>(descriptor);
    bool ok = false;
    DescriptorList list;
    std::pair<std::string, std::string> ref;
    // A reference takes precedence: when its group or name is not registered, the result is an
    // empty list with `found` false, and an inline "parameter_map" is not tried.
    if (getParameter("parameter_map_ref", d, ref))
    {
        auto& registry = descriptorListRegistry();
        auto group = registry.find(ref.first);
        if (group != registry.end())
        {
            auto named = group->second.find(ref.second);
            if (named != group->second.end())
            {
                list = DescriptorList(named->second);
                ok = true;
            }
        }
    }
    else
    {
        list = DescriptorList::fromParameter("parameter_map", d);
        ok = list.vectorOfMaps || list.anyVector;
    }
    if (found)
        *found = ok;
    return list;
}

bool applyDescriptorDefaults(parameter_map_t& params, const DescriptorList& list, bool keepExisting,
                             bool fillNested)
{
    if (!keepExisting)
        params.clear();

    // Names are gathered before anything is applied, because an early alternative must recognise a
    // later one. With A and B on one bind and a stored map named B, A comes first, finds B among
    // the known names and leaves the map alone.
    std::map<std::string, std::set<std::string>> alternatives;
    const unsigned n = list.size();
    for (unsigned i = 0; i < n; ++i)
    {
        const ParamDescriptor& d = list[i];
        if (getParameterString("type", d) == "parameter_map")
            alternatives[getParameterString("bind", d)].insert(
                getParameterString("__descriptor_name__", d));
    }

    bool written = false;
    for (unsigned i = 0; i < n; ++i)
    {
        const ParamDescriptor& d = list[i];
        std::set<std::string> none;
        auto it = alternatives.find(getParameterString("bind", d));
        std::set<std::string>& alts = it != alternatives.end() ? it->second : none;
        if (applyDescriptorDefault(params, d, keepExisting, alts, fillNested))
            written = true;
    }
    return written;
}

// Returns true only when `params` was assigned. Nested work happens on a local copy, so an
// alternative that is turned down leaves `params` as it was.
bool applyDescriptorDefault(parameter_map_t& params, const ParamDescriptor& descriptor,
                            bool keepExisting, std::set<std::string>& alternatives, bool fillNested)
{
    const std::string bind = getParameterString("bind", descriptor);
    const std::string type = getParameterString("type", descriptor);

    if (!isNestedMapType(type))
    {
        auto def = descriptor.find("default");
        if (def == descriptor.end())
            return false;
        if (keepExisting && params.count(bind))
            return false;
        params[bind] = def->second;
        return true;
    }

    if (!fillNested)
        return false;

    parameter_map_t nested;
    getParameter(bind, params, nested);

    // Read before refilling: a refill without keepExisting empties the copy, which would
    // let every later alternative overwrite the first one's choice.
    const std::string stored = getParameterString("__descriptor_name__", nested);
    const std::string own = getParameterString("__descriptor_name__", descriptor);

    bool refilled = false;
    if (type == "parameter_map")
        refilled =
            applyDescriptorDefaults(nested, getSubDescriptors(descriptor), keepExisting, true);

    // A stored value that follows another known alternative belongs to that one.
    const bool write = (refilled && stored == own) || stored.empty() ||
                       (stored != own && !alternatives.count(stored));
    // With alternatives A and B and no stored name, A is written and names the map A; B then reads
    // A, a known name other than its own, and stops here. A stored name that no alternative bears
    // is replaced by the first one.
    if (!write)
        return false;
    setParameter("__descriptor_name__", nested, own);
    params[bind] = boost::any(std::move(nested));
    return true;
}

unsigned findDescriptorByBind(const std::string& bind, const ParameterVector& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        std::string b;
        if (getStringParameter("bind", list[i], b) && b == bind)
            return static_cast<unsigned>(i);
    }
    return descriptorNotFound;
}

unsigned findDescriptorByName(const std::string& name, const ParameterVector& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        std::string n;
        if (getStringParameter("__descriptor_name__", list[i], n) && n == name)
            return static_cast<unsigned>(i);
    }
    return descriptorNotFound;
}

// Removes at most one entry, the first match. An empty `descriptorName` accepts any name, and an
// entry without a name matches whatever name is asked for.
bool removeDescriptor(const std::string& bind, DescriptorList& list,
                      const std::string& descriptorName)
{
    const unsigned n = list.size();
    for (unsigned i = 0; i < n; ++i)
    {
        const ParamDescriptor& d = list[i];
        std::string b;
        if (!getStringParameter("bind", d, b) || b != bind)
            continue;
        std::string name;
        if (!descriptorName.empty() && getStringParameter("__descriptor_name__", d, name) &&
            name != descriptorName)
            continue;
        if (list.vectorOfMaps)
            list.vectorOfMaps->erase(list.vectorOfMaps->begin() + i);
        else
            list.anyVector->erase(list.anyVector->begin() + i);
        // The erase has shifted the indices and ended the life of the element behind `d`, so the
        // loop must not go on.
        return true;
    }
    return false;
}

// Replaces the name in place; a type without a label keeps its own name.
void getDescriptorTypeLabel(std::string& typeName)
{
    const auto& labels = descriptorTypeLabels();
    auto it = labels.find(typeName);
    if (it != labels.end())
        typeName = it->second;
}

ParamDescriptor makeDescriptor(const char* bind, const char* label, const char* type,
                               const boost::any& defaultValue)
{
    ParamDescriptor d;
    d["bind"] = std::string(bind);
    d["name"] = std::wstring(translate(label));
    d["type"] = std::string(type);
    // Without a "default" key, applyDescriptorDefault skips a plain descriptor instead of storing
    // an empty value.
    if (!defaultValue.empty())
        d["default"] = defaultValue;
    return d;
}

ParamDescriptor
makeChoiceDescriptor(const char* bind, const char* label, const char* defaultValue,
                     std::initializer_list<std::pair<const char*, const char*>> values)
{
    ParamDescriptor d = makeDescriptor(bind, label, "choice", std::string(defaultValue));
    std::vector<std::pair<std::wstring, std::string>> choices;
    // The pairs arrive as value and label but are stored as translated label and value.
    // `defaultValue` is therefore compared with the second member, not the visible text.
    for (const auto& v : values)
        choices.emplace_back(std::wstring(translate(v.second)), std::string(v.first));
    d["choices"] = choices;
    return d;
}

} // namespace ky
