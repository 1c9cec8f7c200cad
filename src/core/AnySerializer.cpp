/*
 * Writes and reads boost::any values as a type key followed by the value, for the four archive
 * kinds. Saving walks the kind's registry to the first entry whose sample has exactly the held
 * type; loading looks up the stored key and lets that entry read the value. Wide text held under a
 * "wstring" key is converted first and goes out under the matching narrow key, while loading still
 * accepts the wide keys. Both directions fill the registry before using it and share one nesting
 * count per thread, because a held container can contain further any values.
 */
#include "core/AnySerializer.h"

#include "core/Archive.h"
#include "core/Text.h"

#include <boost/core/demangle.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <utility>
#include <vector>

// Pointers to parameter maps can be stored in every archive kind; this also makes every map
// object tracked. Defined here, next to saveAny, so that the registration is always linked in.
BOOST_CLASS_EXPORT_IMPLEMENT(parameter_map_t)

namespace ky
{

namespace
{

// Nested values recurse on the stack; a damaged or hostile archive must not overflow it.
constexpr int kMaxAnyNesting = 100;
thread_local int anyNesting = 0;

class NestingGuard
{
public:
    NestingGuard()
    {
        // The test comes before the increment because a throwing constructor runs no destructor.
        // With 100 guards alive the next one throws and the count stays at 100.
        if (anyNesting >= kMaxAnyNesting)
            throw std::runtime_error("Values nested too deeply");
        ++anyNesting;
    }
    ~NestingGuard() { --anyNesting; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;
};

std::string narrow(const std::wstring& text)
{
    std::string out;
    toNarrow(text, out);
    return out;
}

typedef std::vector<std::pair<std::string, std::string>> StringPairVector;

/// The narrow counterpart of a value held under one of the "wstring" keys.
boost::any narrowCounterpart(const std::string& key, const boost::any& value)
{
    if (key == "wstring")
        return narrow(boost::any_cast<const std::wstring&>(value));
    if (key == "wstring_vector")
    {
        std::vector<std::string> out;
        for (const std::wstring& s : boost::any_cast<const std::vector<std::wstring>&>(value))
            out.push_back(narrow(s));
        return out;
    }
    if (key == "wstring_float_pair")
    {
        const auto& p = boost::any_cast<const std::pair<std::wstring, float>&>(value);
        // The result must have exactly the type registered as "string_float_pair", since the
        // second save pass searches by exact type.
        return std::pair<std::string, float>(narrow(p.first), p.second);
    }
    if (key == "wstring_string_pair_vector")
    {
        StringPairVector out;
        for (const auto& p :
             boost::any_cast<const std::vector<std::pair<std::wstring, std::string>>&>(value))
            out.emplace_back(narrow(p.first), p.second);
        return out;
    }
    if (key == "wstring_wstring_pair_vector")
    {
        StringPairVector out;
        for (const auto& p :
             boost::any_cast<const std::vector<std::pair<std::wstring, std::wstring>>&>(value))
            out.emplace_back(narrow(p.first), narrow(p.second));
        return out;
    }
    // Reached when a registered "wstring" key has no branch above, so a new wide core key needs
    // its conversion added here too.
    throw std::logic_error("no narrow form for type key " + key);
}

bool isWideKey(const std::string& key)
{
    return key.compare(0, 7, "wstring") == 0;
}

template <class Archive> void saveAnyImpl(Archive& ar, const boost::any& value)
{
    registerCoreAnySerializers<Archive>();
    NestingGuard guard;
    if (value.empty())
    {
        const std::string empty("empty");
        ar << boost::serialization::make_nvp("type", empty);
        return;
    }
    for (const auto& entry : anySerializerRegistry<Archive>()->serializers)
    {
        if (entry.second->sampleValue.type() != value.type())
            continue;
        if (isWideKey(entry.first))
        {
            // The converted value has a different type, so the second pass matches a narrow key: a
            // std::wstring ends up under "string". The extra pass takes one more nesting level
            // while it runs.
            saveAnyImpl(ar, narrowCounterpart(entry.first, value));
            return;
        }
        ar << boost::serialization::make_nvp("type", entry.first);
        entry.second->save(ar, value);
        return;
    }
    // Writing nothing here would shift every later item of the archive.
    throw std::runtime_error("Cannot store a value of type " +
                             boost::core::demangle(value.type().name()) +
                             ": no type key is registered for it");
}

template <class Archive> void loadAnyImpl(Archive& ar, boost::any& value)
{
    registerCoreAnySerializers<Archive>();
    NestingGuard guard;
    std::string key;
    ar >> boost::serialization::make_nvp("type", key);
    // An empty any has no value item after its key, so nothing more may be read.
    if (key == "empty")
        return;
    const auto& serializers = anySerializerRegistry<Archive>()->serializers;
    const auto it = serializers.find(key);
    // The value has no length of its own: it can be neither skipped nor read.
    if (it == serializers.end())
        throw std::runtime_error("Unknown file format");
    it->second->load(ar, value);
}

} // namespace

template <class Archive>
boost::shared_ptr<SerializationTypesWrapper<Archive>>& anySerializerRegistry()
{
    static boost::shared_ptr<SerializationTypesWrapper<Archive>> registry;
    return registry;
}

// The template's body is visible only in this file, so these four instantiations are what other
// units link to. A further archive kind needs its own line.
template boost::shared_ptr<SerializationTypesWrapper<BinaryOArchive>>& anySerializerRegistry();
template boost::shared_ptr<SerializationTypesWrapper<BinaryIArchive>>& anySerializerRegistry();
template boost::shared_ptr<SerializationTypesWrapper<TextOArchive>>& anySerializerRegistry();
template boost::shared_ptr<SerializationTypesWrapper<TextIArchive>>& anySerializerRegistry();

void saveAny(BinaryOArchive& ar, const boost::any& value)
{
    saveAnyImpl(ar, value);
}

void saveAny(TextOArchive& ar, const boost::any& value)
{
    saveAnyImpl(ar, value);
}

void loadAny(BinaryIArchive& ar, boost::any& value)
{
    loadAnyImpl(ar, value);
}

void loadAny(TextIArchive& ar, boost::any& value)
{
    loadAnyImpl(ar, value);
}

} // namespace ky
