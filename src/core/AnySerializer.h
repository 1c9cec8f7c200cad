#pragma once
// The registries of the any-value stored form: per archive kind, a map from type key ("double",
// "parameter_map", ...) to the serializer of one held type. saveAny finds the key by the exact
// held type (the smallest key when several name one type), loadAny by the stored key.
//
// The registries are filled once per process: the core keys by registerCoreAnySerializers (run
// by the first saveAny/loadAny of each kind at the latest), further keys by
// registerAnySerializer at start-up, before any worker thread exists. They carry no lock.
//
// Heavy: include only where keys are registered.

#include "core/AnySerialization.h"
#include "core/Archive.h"

#include <boost/any.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <stdexcept>
#include <string>

namespace ky
{

template <class Archive> class AnyWrapperSerializerBase
{
public:
    virtual ~AnyWrapperSerializerBase() = default;
    /// Writes item "value": the T held by `value` (which holds exactly the serializer's T).
    virtual void save(Archive& ar, const boost::any& value) = 0;
    /// Reads item "value" and then replaces the content of `value` with it; on failure `value`
    /// is unchanged.
    virtual void load(Archive& ar, boost::any& value) = 0;

    /// A default-constructed value of the serializer's type; only its type is used.
    boost::any sampleValue;
};

template <class Archive, class T>
class AnyWrapperSerializer : public AnyWrapperSerializerBase<Archive>
{
public:
    AnyWrapperSerializer() { this->sampleValue = T(); }

    void save(Archive& ar, const boost::any& value) override
    {
        if constexpr (Archive::is_saving::value)
        {
            // The held object itself, never a copy: a tracked type saved from a temporary
            // would let the next temporary at that address be written as a back-reference.
            const T& held = *boost::any_cast<T>(&value);
            ar << boost::serialization::make_nvp("value", held);
        }
        else
        {
            throw std::logic_error("saving through an input archive");
        }
    }

    void load(Archive& ar, boost::any& value) override
    {
        if constexpr (Archive::is_loading::value)
        {
            // Read in place into the object that will be held, so that the address the archive
            // tracks stays the object's address.
            boost::any fresh = T();
            ar >> boost::serialization::make_nvp("value", *boost::any_cast<T>(&fresh));
            value.swap(fresh);
        }
        else
        {
            throw std::logic_error("loading through an output archive");
        }
    }
};

template <class Archive> class SerializationTypesWrapper
{
public:
    /// Ordered by key, byte-wise.
    std::map<std::string, boost::shared_ptr<AnyWrapperSerializerBase<Archive>>> serializers;
};

/// The registry of one archive kind; null until its first fill. One instance per kind
/// (BinaryOArchive, BinaryIArchive, TextOArchive, TextIArchive).
template <class Archive>
boost::shared_ptr<SerializationTypesWrapper<Archive>>& anySerializerRegistry();

/// Creates the registry of the kind with the 35 core keys; does nothing when it exists.
template <class Archive> void registerCoreAnySerializers();

/// Stores a serializer of T under `key`, replacing one stored there before. Keys beginning with
/// "wstring" are reserved for the core's wide-text keys (std::logic_error).
template <class Archive, class T> void registerAnySerializer(const std::string& key)
{
    registerCoreAnySerializers<Archive>();
    if (key.compare(0, 7, "wstring") == 0 &&
        !anySerializerRegistry<Archive>()->serializers.count(key))
        throw std::logic_error("type keys beginning with \"wstring\" are reserved: " + key);
    anySerializerRegistry<Archive>()->serializers[key] =
        boost::make_shared<AnyWrapperSerializer<Archive, T>>();
}

/// Registers `key` for T in all four registries.
template <class T> void registerAnySerializerAllArchives(const std::string& key)
{
    registerAnySerializer<BinaryOArchive, T>(key);
    registerAnySerializer<BinaryIArchive, T>(key);
    registerAnySerializer<TextOArchive, T>(key);
    registerAnySerializer<TextIArchive, T>(key);
}

} // namespace ky
