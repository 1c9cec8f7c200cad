#pragma once
// The toolkit's seek modes as standard stream directions.

#include <wx/stream.h>

#include <ios>

namespace ky
{
namespace wx
{
namespace detail
{

/// False for a mode that does not seek.
inline bool toSeekDir(wxSeekMode mode, std::ios_base::seekdir& dir)
{
    switch (mode)
    {
    case wxFromStart:
        dir = std::ios_base::beg;
        return true;
    case wxFromCurrent:
        dir = std::ios_base::cur;
        return true;
    case wxFromEnd:
        dir = std::ios_base::end;
        return true;
    default:
        return false;
    }
}

} // namespace detail
} // namespace wx
} // namespace ky
