#pragma once
// The four archive kinds through which every stored form of the program is written and read:
// binary and text, output and input.
//
// They are boost.serialization's binary and text archives with the stored widths fixed on every
// platform, so that files match those of the 32-bit builds that created the format: element
// counts, `long`, `unsigned long` (size_t) 32 bits, wide text as 16-bit UTF-16 units,
// little-endian; text floats with 9 and doubles with 17 significant digits.
//
// Readers treat the input as untrusted: every count and string length is checked against the
// bytes left in the stream before anything is allocated, vectors grow only as their items are
// read, and a damaged archive raises boost::archive::archive_exception (or the error of a stored
// class), never more.
//
// This header is heavy (boost archive internals). Headers that only name the archives include
// "core/ArchiveFwd.h"; include this one in the .cpp files that save or load.

#include "core/ArchiveDetail.h"
#include "core/ArchiveFwd.h"

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/binary_oarchive_impl.hpp>
#include <boost/archive/detail/register_archive.hpp>
// The text archive headers also register boost's own text archives, and every exported class
// then instantiates its pointer serializers for them as well: half as much again of the
// heaviest code, for archives the program never uses. Only our four are registered.
#pragma push_macro("BOOST_SERIALIZATION_REGISTER_ARCHIVE")
#undef BOOST_SERIALIZATION_REGISTER_ARCHIVE
#define BOOST_SERIALIZATION_REGISTER_ARCHIVE(Archive)
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#pragma pop_macro("BOOST_SERIALIZATION_REGISTER_ARCHIVE")
#include <boost/serialization/singleton.hpp>
#include <boost/serialization/type_info_implementation.hpp>

#include <iosfwd>
#include <string>
#include <type_traits>
#include <vector>

namespace ky
{

/// Binary output archive. Header: signature, library version, native sizes 4 4 4 8, int 1.
class BinaryOArchive
    : private detail::GuardedOStream,
      public boost::archive::binary_oarchive_impl<BinaryOArchive, char, std::char_traits<char>>
{
    using Impl = boost::archive::binary_oarchive_impl<BinaryOArchive, char, std::char_traits<char>>;
    using Primitive =
        boost::archive::basic_binary_oprimitive<BinaryOArchive, char, std::char_traits<char>>;

public:
    /// `os` must be opened in binary mode. `flags` as for boost's archives (no_header, ...).
    /// A refused write, here or later, throws archive_exception (output_stream_error) and sets
    /// the badbit of `os`; nothing else escapes, whatever the stream buffer of `os` does.
    explicit BinaryOArchive(std::ostream& os, unsigned int flags = 0);

    // boost's archive protocol, called by the serialization machinery.
    template <class T> void save_override(const T& t) { Impl::save_override(t); }
    void save_override(const boost::serialization::collection_size_type& t);

    template <class T> void save(const T& t) { Primitive::save(t); }
    void save(bool t) { Primitive::save(t); }
    void save(long t);
    void save(unsigned long t);
    void save(wchar_t t);
    void save(const boost::serialization::collection_size_type& t);
    void save(const std::string& s);
    void save(const std::wstring& s);
    void save(const char* s);
    void save(const wchar_t* s);

    template <class T>
    void save_array(const boost::serialization::array_wrapper<T>& a, unsigned int)
    {
        using S = typename detail::StoredPrimitive<typename std::remove_const<T>::type>::type;
        if constexpr (std::is_same<S, typename std::remove_const<T>::type>::value)
        {
            this->save_binary(a.address(), a.count() * sizeof(T));
        }
        else
        {
            for (std::size_t i = 0; i < a.count(); ++i)
            {
                const S v = detail::toStored(a.address()[i]);
                this->save_binary(&v, sizeof v);
            }
        }
    }

private:
    void writeHeader();
};

/// Binary input archive: reads what BinaryOArchive writes, and the older layouts that boost's
/// readers accept for the library version in the header.
class BinaryIArchive
    : public boost::archive::binary_iarchive_impl<BinaryIArchive, char, std::char_traits<char>>
{
    using Impl = boost::archive::binary_iarchive_impl<BinaryIArchive, char, std::char_traits<char>>;
    using Primitive =
        boost::archive::basic_binary_iprimitive<BinaryIArchive, char, std::char_traits<char>>;

public:
    /// `is` must be opened in binary mode. Throws archive_exception on a bad header.
    explicit BinaryIArchive(std::istream& is, unsigned int flags = 0);

    /// Throws unless `count` items of at least `bytesEach` bytes can still follow.
    void checkCount(std::uint64_t count, std::uint64_t bytesEach = 1);

    // boost's archive protocol, called by the serialization machinery.
    template <class T> void load_override(T& t) { Impl::load_override(t); }
    void load_override(boost::serialization::collection_size_type& t);

    // Pointer checks (see detail::PointerGuard).
    template <class T> void load_override(T*& t)
    {
        guard_.expectPointer(
            boost::serialization::singleton<typename boost::serialization::type_info_implementation<
                T>::type>::get_const_instance());
        Impl::load_override(t);
    }
    void load_override(boost::archive::class_id_type& t);
    void load_override(boost::archive::class_name_type& t);
    void load_object(void* t, const boost::archive::detail::basic_iserializer& s);
    const boost::archive::detail::basic_pointer_iserializer*
    load_pointer(void*& t, const boost::archive::detail::basic_pointer_iserializer* s,
                 const boost::archive::detail::basic_pointer_iserializer* (*finder)(
                     const boost::serialization::extended_type_info&));
    void register_basic_serializer(const boost::archive::detail::basic_iserializer& s);

    template <class T> void load(T& t) { Primitive::load(t); }
    void load(bool& t);
    void load(long& t);
    void load(unsigned long& t);
    void load(wchar_t& t);
    void load(boost::serialization::collection_size_type& t);
    void load(std::string& s);
    void load(std::wstring& s);
    void load(char*) = delete;    // no bound on the target: never read into raw buffers
    void load(wchar_t*) = delete; // idem

    template <class T> void load_array(boost::serialization::array_wrapper<T>& a, unsigned int)
    {
        using S = typename detail::StoredPrimitive<T>::type;
        checkCount(a.count(), sizeof(S));
        if constexpr (std::is_same<S, T>::value)
        {
            this->load_binary(a.address(), a.count() * sizeof(T));
        }
        else
        {
            for (std::size_t i = 0; i < a.count(); ++i)
            {
                S v;
                this->load_binary(&v, sizeof v);
                a.address()[i] = static_cast<T>(v);
            }
        }
    }

private:
    void readHeader();
    std::streamoff end_;
    detail::PointerGuard guard_;
};

/// Text output archive: decimal tokens separated by spaces, strings as length and bytes, wide
/// strings as length in UTF-16 units and two raw little-endian bytes per unit.
class TextOArchive : private detail::GuardedOStream,
                     public boost::archive::text_oarchive_impl<TextOArchive>
{
    using Impl = boost::archive::text_oarchive_impl<TextOArchive>;

public:
    /// Refused writes as for BinaryOArchive. The archive's locale and format flags are set on
    /// its own stream, never on `os`.
    explicit TextOArchive(std::ostream& os, unsigned int flags = 0);

    // boost's archive protocol, called by the serialization machinery.
    template <class T> void save_override(const T& t) { Impl::save_override(t); }
    void save_override(const boost::serialization::collection_size_type& t);

    template <class T> void save(const T& t) { Impl::save(t); }
    void save(const boost::archive::version_type& t) { Impl::save(t); }
    void save(const boost::serialization::item_version_type& t) { Impl::save(t); }
    void save(float t);
    void save(double t);
    void save(long t);
    void save(unsigned long t);
    void save(const std::string& s) { Impl::save(s); }
    void save(const std::wstring& s);
    void save(const char* s) { Impl::save(s); }
    void save(const wchar_t* s) { save(std::wstring(s)); }
};

/// Text input archive: reads what TextOArchive writes; floating tokens in any form that
/// std::from_chars accepts (also boost's scientific form, "nan", "inf").
class TextIArchive : public boost::archive::text_iarchive_impl<TextIArchive>
{
    using Impl = boost::archive::text_iarchive_impl<TextIArchive>;

public:
    /// Throws archive_exception on a bad header.
    explicit TextIArchive(std::istream& is, unsigned int flags = 0);

    /// Throws unless `count` items of at least `bytesEach` bytes can still follow.
    void checkCount(std::uint64_t count, std::uint64_t bytesEach = 1);

    // boost's archive protocol, called by the serialization machinery.
    template <class T> void load_override(T& t) { Impl::load_override(t); }
    void load_override(boost::serialization::collection_size_type& t);

    // Pointer checks (see detail::PointerGuard).
    template <class T> void load_override(T*& t)
    {
        guard_.expectPointer(
            boost::serialization::singleton<typename boost::serialization::type_info_implementation<
                T>::type>::get_const_instance());
        Impl::load_override(t);
    }
    void load_override(boost::archive::class_id_type& t);
    void load_override(boost::archive::class_name_type& t);
    void load_object(void* t, const boost::archive::detail::basic_iserializer& s);
    const boost::archive::detail::basic_pointer_iserializer*
    load_pointer(void*& t, const boost::archive::detail::basic_pointer_iserializer* s,
                 const boost::archive::detail::basic_pointer_iserializer* (*finder)(
                     const boost::serialization::extended_type_info&));
    void register_basic_serializer(const boost::archive::detail::basic_iserializer& s);

    template <class T> void load(T& t) { Impl::load(t); }
    void load(boost::archive::version_type& t) { Impl::load(t); }
    void load(boost::serialization::item_version_type& t) { Impl::load(t); }
    void load(float& t);
    void load(double& t);
    void load(long& t);
    void load(unsigned long& t);
    void load(boost::serialization::collection_size_type& t);
    void load(std::string& s);
    void load(std::wstring& s);
    void load(char*) = delete;    // no bound on the target: never read into raw buffers
    void load(wchar_t*) = delete; // idem

private:
    std::string readToken();
    std::streamoff end_;
    detail::PointerGuard guard_;
};

// Found by argument-dependent lookup in place of boost's vector loader for these archives.
template <class U, class A>
void load(BinaryIArchive& ar, std::vector<U, A>& t, const unsigned int /*version*/)
{
    detail::loadVector(ar, t);
}
template <class U, class A>
void load(TextIArchive& ar, std::vector<U, A>& t, const unsigned int /*version*/)
{
    detail::loadVector(ar, t);
}
template <class A>
void load(BinaryIArchive& ar, std::vector<bool, A>& t, const unsigned int /*version*/)
{
    detail::loadBoolVector(ar, t);
}
template <class A>
void load(TextIArchive& ar, std::vector<bool, A>& t, const unsigned int /*version*/)
{
    detail::loadBoolVector(ar, t);
}

} // namespace ky

BOOST_SERIALIZATION_REGISTER_ARCHIVE(ky::BinaryOArchive)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(ky::BinaryIArchive)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(ky::TextOArchive)
BOOST_SERIALIZATION_REGISTER_ARCHIVE(ky::TextIArchive)
BOOST_SERIALIZATION_USE_ARRAY_OPTIMIZATION(ky::BinaryOArchive)
BOOST_SERIALIZATION_USE_ARRAY_OPTIMIZATION(ky::BinaryIArchive)
