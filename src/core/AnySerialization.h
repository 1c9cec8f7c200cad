#pragma once
// Stored form of boost::any and of parameter_map_t: include this before saving or loading either.
//
// A boost::any is stored as its type key (see "core/AnySerializer.h") and then its value in the
// stored form of that type; an empty any as the key "empty" alone. parameter_map_t is exported
// as "ky_parameter_map_t", so every map object in every archive is tracked: a map is written
// once per archive and later occurrences of the same object are references to it.
//
// Only the archives of "core/Archive.h" can store these values.

#include "core/ArchiveFwd.h"
#include "core/ParameterMap.h"

#include <boost/any.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>

#include <stdexcept>

namespace ky
{

/// Writes `value` as its type key and stored value. Throws std::runtime_error, before writing
/// anything, when the held type has no registered key or values nest too deeply.
void saveAny(BinaryOArchive& ar, const boost::any& value);
void saveAny(TextOArchive& ar, const boost::any& value);

/// Reads a type key and value into `value`, which keeps its old content for "empty" and when
/// the read fails. An unregistered key throws std::runtime_error "Unknown file format".
void loadAny(BinaryIArchive& ar, boost::any& value);
void loadAny(TextIArchive& ar, boost::any& value);

namespace detail
{
inline void transferAny(BinaryOArchive& ar, boost::any& value)
{
    saveAny(ar, value);
}
inline void transferAny(TextOArchive& ar, boost::any& value)
{
    saveAny(ar, value);
}
inline void transferAny(BinaryIArchive& ar, boost::any& value)
{
    loadAny(ar, value);
}
inline void transferAny(TextIArchive& ar, boost::any& value)
{
    loadAny(ar, value);
}
// Boost instantiates pointer serialization for every archive class it knows, stock ones too;
// only the archives above can store a boost::any.
template <class Archive> void transferAny(Archive&, boost::any&)
{
    throw std::logic_error("boost::any is stored only by the archives of core/Archive.h");
}
} // namespace detail

} // namespace ky

namespace boost
{
namespace serialization
{
template <class Archive> void serialize(Archive& ar, boost::any& value, const unsigned int)
{
    ky::detail::transferAny(ar, value);
}
} // namespace serialization
} // namespace boost

BOOST_CLASS_EXPORT_KEY2(parameter_map_t, "ky_parameter_map_t")
