#pragma once
// Whether an archive type is one of the program's four. Boost's export also instantiates stored
// forms for its own archives when their headers are seen; forms that exist only for ours test
// this and refuse the others.

#include "core/ArchiveFwd.h"

#include <type_traits>

namespace ky
{

template <class Archive>
constexpr bool isProgramArchive =
    std::is_same<Archive, BinaryOArchive>::value || std::is_same<Archive, BinaryIArchive>::value ||
    std::is_same<Archive, TextOArchive>::value || std::is_same<Archive, TextIArchive>::value;

} // namespace ky
