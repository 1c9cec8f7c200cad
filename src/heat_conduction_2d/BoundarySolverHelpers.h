#pragma once
// Reads with defaults and error texts shared by the boundary solver's sources (internal to this
// folder).

#include "core/ParameterMap.h"
#include "core/Text.h"
#include "core/Translate.h"
#include "heat_conduction_2d/BoundaryDescriptorHelpers.h"

#include <stdexcept>
#include <string>

namespace ky
{
namespace heat_conduction_2d
{
namespace solver_detail
{

// The descriptors' own: one function, so that a source that sees both helper sets still finds
// one `tr`.
using detail::tr;

inline int intOr(const char* key, const parameter_map_t& map, int def)
{
    ::getParameterInt(key, map, def);
    return def;
}

inline double doubleOr(const char* key, const parameter_map_t& map, double def)
{
    getDoubleParameter(key, map, def);
    return def;
}

inline float floatOr(const char* key, const parameter_map_t& map, float def)
{
    getFloatParameter(key, map, def);
    return def;
}

inline std::string stringOr(const char* key, const parameter_map_t& map, const std::string& def)
{
    std::string value = def;
    getStringParameter(key, map, value);
    return value;
}

/// The wide "name" of a boundary map; empty when absent.
inline std::wstring boundaryName(const parameter_map_t& boundary)
{
    std::wstring name;
    getWStringParameter("name", boundary, name);
    return name;
}

/// `text` as std::runtime_error (UTF-8).
[[noreturn]] inline void raise(const std::wstring& text)
{
    std::string narrow;
    toNarrow(text, narrow);
    throw std::runtime_error(narrow);
}

/// "Boundary condition "N" <problem>": input that the set-up refuses.
[[noreturn]] inline void raiseInvalidBoundary(const parameter_map_t& boundary, const char* problem,
                                              const std::wstring& detail = std::wstring())
{
    std::wstring text =
        tr("Boundary condition") + L" \"" + boundaryName(boundary) + L"\" " + tr(problem);
    if (!detail.empty())
        text += L": " + detail;
    raise(text);
}

} // namespace solver_detail
} // namespace heat_conduction_2d
} // namespace ky
