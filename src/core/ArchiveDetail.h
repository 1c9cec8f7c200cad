#pragma once
// Internals of the archives of "core/Archive.h": stored widths, the input checks of pointers and
// the vector reader. Not for direct use.

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/serialization/array_optimization.hpp>
#include <boost/serialization/array_wrapper.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <ostream>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace ky
{

namespace detail
{

/// The stored type of a primitive: the platform-dependent ones get their fixed widths.
template <class T> struct StoredPrimitive
{
    using type = T;
};
template <> struct StoredPrimitive<long>
{
    using type = std::int32_t;
};
template <> struct StoredPrimitive<unsigned long>
{
    using type = std::uint32_t;
};
template <> struct StoredPrimitive<wchar_t>
{
    using type = std::uint16_t;
};

/// Narrows `value` to its stored type; throws when it does not fit.
template <class T> typename StoredPrimitive<T>::type toStored(T value)
{
    using S = typename StoredPrimitive<T>::type;
    if constexpr (!std::is_same<S, T>::value)
    {
        if (value < static_cast<T>(std::numeric_limits<S>::min()) ||
            value > static_cast<T>(std::numeric_limits<S>::max()))
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::output_stream_error,
                "value does not fit its stored width");
    }
    return static_cast<S>(value);
}

/// Keeps a damaged archive from making boost read a pointer to the wrong object: boost's own
/// reader indexes its class table with the stored class id, and hands out the address of any
/// earlier object for a stored object id, whatever its class or however it was created. The
/// input archives report each class registration, object and pointer here.
/// The stream an output archive writes on, in front of the caller's. boost's stream-state
/// savers call pubsync and pubimbue on the archive's buffer in their destructors, also while
/// an exception unwinds; a std::filebuf that has failed a write (a full disk) throws
/// std::bad_cast from there, which ends the program. This buffer passes every byte straight
/// on to the caller's buffer, never throws, keeps the archive's locale to itself and, once a
/// write is refused, refuses the rest and sets the caller's badbit: the archive then throws
/// its own output_stream_error.
class GuardedOStream
{
protected:
    explicit GuardedOStream(std::ostream& target);
    ~GuardedOStream();
    GuardedOStream(const GuardedOStream&) = delete;
    GuardedOStream& operator=(const GuardedOStream&) = delete;

    std::ostream& guardedStream() { return stream_; }

private:
    class Buffer : public std::streambuf
    {
    public:
        explicit Buffer(std::ostream& target) : target_(target) {}

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;

    private:
        void refuse();

        std::ostream& target_;
        bool failed_ = false;
    };

    Buffer buffer_;
    std::ostream stream_;
};

class PointerGuard
{
public:
    using Serializer = boost::archive::detail::basic_iserializer;
    using PointerSerializer = boost::archive::detail::basic_pointer_iserializer;

    /// A class entered boost's class table (ids are given in this order).
    void noteClass(const Serializer& s);
    /// An object is about to be read at `t`; the first one read for a pointer is the new
    /// object it points to.
    void noteObject(const void* t, const Serializer& s);
    /// The pointer about to be read points to `expected` (a base of the stored class).
    void expectPointer(const boost::serialization::extended_type_info& expected)
    {
        pendingExpected_ = &expected;
    }
    void beginPointer(const PointerSerializer* staticSerializer);
    /// Throws unless the loaded address is an object created for a pointer of that class and
    /// the class is the expected one or derived from it. On success the address is handed out
    /// (a shared pointer takes it over).
    void endPointer(const void* t, const PointerSerializer* loaded);
    /// Runs `load` (boost's pointer reader) between beginPointer and endPointer; on failure
    /// frees what was made for the pointer, which boost would leak.
    const PointerSerializer* loadPointer(void*& t, const PointerSerializer* staticSerializer,
                                         const std::function<const PointerSerializer*(void*&)>& load);
    /// After a failure inside the pointer: deletes the object created for it unless its address
    /// was handed out (then an owner frees it), since boost would leak it; with no object
    /// created, releases `rawAllocation` (boost's memory for it), if any.
    void abandonPointer(void* rawAllocation);
    /// A stored class id: -1 (null), a known class with a pointer reader, or the next id.
    void checkClassId(int id) const;
    /// A class name that introduces a new class: it must not be known yet.
    void checkNewClass(const PointerSerializer* found);

private:
    struct Frame
    {
        const boost::serialization::extended_type_info* expected;
        const PointerSerializer* staticSerializer;
        bool awaitingObject;
        void* created;
        const Serializer* createdSerializer;
    };
    std::set<const void*> handedOut_;
    std::vector<const Serializer*> classes_;
    std::set<const Serializer*> known_;
    std::set<std::pair<const void*, const Serializer*>> pointerObjects_;
    std::vector<Frame> frames_;
    const boost::serialization::extended_type_info* pendingExpected_ = nullptr;
};

/// Bytes left between the current position of `sb` and `end` (-1: unknown end). A stream that
/// cannot tell its position gets a fixed bound instead.
std::uint64_t bytesLeft(std::streambuf& sb, std::streamoff end);
/// End position of `sb` without moving it; -1 when the stream cannot seek.
std::streamoff endOf(std::streambuf& sb);

} // namespace detail

namespace detail
{

// Vectors are read item by item, growing with what was actually read: a damaged count can
// make the read fail, never allocate in advance. The layout is boost's (count, item version
// where boost writes one, items; numbers in binary archives as one block).
template <class Archive, class U, class A> void loadVector(Archive& ar, std::vector<U, A>& t)
{
    namespace bs = boost::serialization;
    constexpr std::size_t maxReserveBytes = 64 * 1024;
    constexpr std::size_t reserveCap = std::max<std::size_t>(1, maxReserveBytes / sizeof(U));
    using Optimized = typename bs::use_array_optimization<Archive>::template apply<U>::type;

    const bs::library_version_type lv(ar.get_library_version());
    bs::collection_size_type count;
    ar >> bs::make_nvp("count", count);
    bs::item_version_type itemVersion(0);
    // Library versions 4 and 5 wrote an item version before a block of numbers too.
    const bool versionedBlock =
        lv == bs::library_version_type(4) || lv == bs::library_version_type(5);
    if (Optimized::value ? versionedBlock : bs::library_version_type(3) < lv)
        ar >> bs::make_nvp("item_version", itemVersion);

    t.clear();
    const std::size_t n = count;
    t.reserve(std::min(n, reserveCap));
    if constexpr (Optimized::value)
    {
        while (t.size() < n)
        {
            const std::size_t start = t.size();
            const std::size_t chunk = std::min(n - start, reserveCap);
            t.resize(start + chunk);
            ar >> bs::make_array(t.data() + start, chunk);
        }
    }
    else
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            t.emplace_back();
            ar >> bs::make_nvp("item", t.back());
        }
    }
}

template <class Archive, class A> void loadBoolVector(Archive& ar, std::vector<bool, A>& t)
{
    namespace bs = boost::serialization;
    bs::collection_size_type count;
    ar >> bs::make_nvp("count", count);
    t.clear();
    for (std::size_t i = 0; i < count; ++i)
    {
        bool b;
        ar >> bs::make_nvp("item", b);
        t.push_back(b);
    }
}

} // namespace detail

} // namespace ky
