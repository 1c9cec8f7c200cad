#pragma once
// Small builders for the descriptor lists of the boundary conditions (internal to this folder).

#include "core/DescriptorList.h"
#include "core/Translate.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{
namespace detail
{

typedef std::vector<std::pair<std::wstring, std::string>> DescriptorChoices;

/// The translated text, copied out of the translator's ring of buffers.
inline std::wstring tr(const char* english)
{
    return std::wstring(translate(english));
}

/// A descriptor with "bind", "name" and "type"; the caller adds "default" and the rest.
inline ParamDescriptor makeDescriptor(const char* bind, const std::wstring& name, const char* type)
{
    ParamDescriptor d;
    d["bind"] = std::string(bind);
    d["name"] = name;
    d["type"] = std::string(type);
    return d;
}

/// (translated label, stored key) pairs, in the order given.
inline DescriptorChoices
makeChoices(std::initializer_list<std::pair<const char*, const char*>> keysAndEnglishLabels)
{
    DescriptorChoices choices;
    for (const auto& c : keysAndEnglishLabels)
        choices.emplace_back(tr(c.second), std::string(c.first));
    return choices;
}

} // namespace detail
} // namespace heat_conduction_2d
} // namespace ky
