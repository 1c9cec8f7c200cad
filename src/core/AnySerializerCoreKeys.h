/*
 * Fills the registry of one archive kind with the core type keys. The registry is built aside and
 * published in one step, after which the any-value code finds serializers in it by held type when
 * saving and by key when loading. Keys are part of the stored form: renaming one makes archives
 * that contain it unreadable, and changing the type behind one changes how its stored value is
 * read.
 */
#pragma once
// The core type keys of the any-value store, compiled once per archive kind in
// AnySerializerCoreKeys*.cpp: each kind instantiates the stored forms of all 35 types, and one
// unit for all four would be the slowest of the build.

#include "core/AnySerializer.h"
#include "core/Archive.h"
#include "core/InterpolationCurveBuilderSerialization.h"
#include "core/VecSerialization.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <string>
#include <utility>
#include <vector>

namespace ky
{

namespace detail
{
// registerAnySerializer cannot be used here: it first calls registerCoreAnySerializers, which
// would recurse without end while the registry is still null, and it rejects "wstring" keys not
// yet present.
template <class Archive, class T>
void addAnySerializer(SerializationTypesWrapper<Archive>& registry, const char* key)
{
    registry.serializers[key] = boost::make_shared<AnyWrapperSerializer<Archive, T>>();
}
} // namespace detail

template <class Archive> void registerCoreAnySerializers()
{
    auto& registry = anySerializerRegistry<Archive>();
    // Each later registration passes through here again; returning early keeps the keys added
    // since the first fill.
    if (registry)
        return;
    auto fresh = boost::make_shared<SerializationTypesWrapper<Archive>>();
    auto& r = *fresh;
    using math::vec2;
    using math::vec3;
    using math::vec4;
    typedef std::vector<std::pair<std::string, std::string>> StringPairVector;
    detail::addAnySerializer<Archive, bool>(r, "bool");
    detail::addAnySerializer<Archive, float>(r, "float");
    detail::addAnySerializer<Archive, double>(r, "double");
    detail::addAnySerializer<Archive, int>(r, "int");
    detail::addAnySerializer<Archive, long>(r, "long");
    // The key's name does not decide the match: saving compares exact types, so a held unsigned
    // int is stored as "size_t", while a held unsigned long matches none of the core keys.
    detail::addAnySerializer<Archive, unsigned int>(r, "size_t");
    detail::addAnySerializer<Archive, std::string>(r, "string");
    // Output archives need the wide keys as well: saveAny recognises wide text by them before
    // converting it.
    detail::addAnySerializer<Archive, std::wstring>(r, "wstring");
    detail::addAnySerializer<Archive, std::vector<float>>(r, "float_vector");
    detail::addAnySerializer<Archive, std::vector<std::vector<float>>>(r, "float_vector_vector");
    detail::addAnySerializer<Archive, std::vector<int>>(r, "int_vector");
    detail::addAnySerializer<Archive, std::vector<long>>(r, "long_vector");
    detail::addAnySerializer<Archive, vec2<int>>(r, "vec2i");
    detail::addAnySerializer<Archive, vec2<float>>(r, "vec2f");
    detail::addAnySerializer<Archive, vec3<float>>(r, "vec3f");
    detail::addAnySerializer<Archive, vec4<float>>(r, "vec4f");
    detail::addAnySerializer<Archive, vec2<double>>(r, "vec2d");
    detail::addAnySerializer<Archive, std::vector<vec2<double>>>(r, "vec2d_vector");
    detail::addAnySerializer<Archive, vec3<double>>(r, "vec3d");
    detail::addAnySerializer<Archive, vec4<double>>(r, "vec4d");
    detail::addAnySerializer<Archive, std::pair<vec4<float>, float>>(r, "vec4f_float_pair");
    detail::addAnySerializer<Archive, ParameterVector>(r, "parameter_map_vector");
    detail::addAnySerializer<Archive, parameter_map_t>(r, "parameter_map");
    detail::addAnySerializer<Archive, StringPairVector>(r, "string_string_pair_vector");
    detail::addAnySerializer<Archive, std::vector<std::pair<std::wstring, std::string>>>(r,
                                                                    "wstring_string_pair_vector");
    detail::addAnySerializer<Archive, std::vector<std::pair<std::wstring, std::wstring>>>(r,
                                                                     "wstring_wstring_pair_vector");
    detail::addAnySerializer<Archive, std::vector<std::wstring>>(r, "wstring_vector");
    detail::addAnySerializer<Archive, std::vector<std::string>>(r, "string_vector");
    detail::addAnySerializer<Archive, std::vector<double>>(r, "double_vector");
    detail::addAnySerializer<Archive, std::vector<std::vector<double>>>(r, "double_vector_vector");
    detail::addAnySerializer<Archive, std::pair<std::string, float>>(r, "string_float_pair");
    detail::addAnySerializer<Archive, std::pair<std::wstring, float>>(r, "wstring_float_pair");
    // This key does not begin with "wstring", so its wide strings are stored as wide text and not
    // converted.
    detail::addAnySerializer<Archive, std::vector<std::pair<std::wstring, boost::any>>>(r, "string_any_pair_vector");
    detail::addAnySerializer<Archive, std::vector<boost::any>>(r, "any_vector");
    detail::addAnySerializer<Archive, numeric::InterpolationCurveBuilder<double>>(r, "interpolation_curve_builder_d");
    // Assigned last, so that an exception during the fill leaves the registry null and the next
    // call starts again instead of accepting a partial set.
    registry = fresh;
}

} // namespace ky
