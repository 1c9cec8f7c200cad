/*
 * Stores data through boost's archive framework, as binary or text, with longs and counts kept
 * within 32 bits and wide strings written as 16-bit units whatever the host's own sizes. Output
 * runs through a GuardedOStream, which remembers a failure and refuses all later writes. Input
 * compares string lengths and collection sizes with the bytes left before allocating. It also
 * reports class ids, class names, objects and pointers to a PointerGuard, whose class list must
 * stay in step with boost's own numbering.
 */
#include "core/Archive.h"

#include "core/Text.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <boost/archive/impl/basic_binary_oarchive.ipp>
#include <boost/archive/impl/basic_binary_oprimitive.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/basic_text_oarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>
#include <boost/archive/impl/text_oarchive_impl.ipp>

#include <boost/archive/detail/basic_iserializer.hpp>
#include <boost/archive/detail/basic_pointer_iserializer.hpp>
#include <boost/serialization/extended_type_info.hpp>
#include <boost/serialization/void_cast.hpp>

#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the binary archives copy little-endian values as raw bytes");

namespace boost
{
namespace archive
{
// The .ipp files above only define these members. Boost's library holds instantiations for its own
// archive classes, so those for the classes here must be made in this file or linking fails.
template class basic_binary_oprimitive<ky::BinaryOArchive, char, std::char_traits<char>>;
template class basic_binary_iprimitive<ky::BinaryIArchive, char, std::char_traits<char>>;
template class basic_binary_oarchive<ky::BinaryOArchive>;
template class basic_binary_iarchive<ky::BinaryIArchive>;
template class binary_oarchive_impl<ky::BinaryOArchive, char, std::char_traits<char>>;
template class binary_iarchive_impl<ky::BinaryIArchive, char, std::char_traits<char>>;
template class basic_text_oarchive<ky::TextOArchive>;
template class basic_text_iarchive<ky::TextIArchive>;
template class text_oarchive_impl<ky::TextOArchive>;
template class text_iarchive_impl<ky::TextIArchive>;
namespace detail
{
template class archive_serializer_map<ky::BinaryOArchive>;
template class archive_serializer_map<ky::BinaryIArchive>;
template class archive_serializer_map<ky::TextOArchive>;
template class archive_serializer_map<ky::TextIArchive>;
} // namespace detail
} // namespace archive
} // namespace boost

namespace ky
{

namespace
{

// The header claims library version 9, the version of the boost series the format was made
// with: its readers (and newer boost readers set to version 9) expect exactly the framing these
// archives write, while a claim of boost 1.74's own version (18) would make every older reader
// refuse the file as "unsupported version".
constexpr unsigned int kLibraryVersion = 9;

using boost::archive::archive_exception;

[[noreturn]] void throwDamaged(const char* what)
{
    throw archive_exception(archive_exception::input_stream_error, what);
}

// 4294967295 still passes; 4294967296 would become 0 in the cast, so it throws instead.
std::uint32_t storedCount(std::size_t n)
{
    if (n > std::numeric_limits<std::uint32_t>::max())
        throw archive_exception(archive_exception::output_stream_error,
                                "count does not fit 32 bits");
    return static_cast<std::uint32_t>(n);
}

} // namespace

namespace detail
{

std::streamoff endOf(std::streambuf& sb)
{
    const std::streamoff cur = sb.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (cur < 0)
        return -1;
    // Seeking to the end moves the read position, which is why it is put back before returning. A
    // stream that cannot seek yields -1.
    const std::streamoff end = sb.pubseekoff(0, std::ios_base::end, std::ios_base::in);
    sb.pubseekpos(cur, std::ios_base::in);
    return end < cur ? -1 : end;
}

std::uint64_t bytesLeft(std::streambuf& sb, std::streamoff end)
{
    // A pipe cannot tell its length: bound a single allocation instead.
    constexpr std::uint64_t unknownStreamBound = std::uint64_t(1) << 24;
    // The bound applies to each count on its own: 16777216 single bytes or 8388608 two-byte units.
    if (end < 0)
        return unknownStreamBound;
    const std::streamoff cur = sb.pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    if (cur < 0)
        return unknownStreamBound;
    // A position at or past the end gives 0; the plain difference could be negative and turn into
    // a huge unsigned number.
    return cur >= end ? 0 : static_cast<std::uint64_t>(end - cur);
}

// ---------------------------------------------------------------------------------------------
// PointerGuard

void PointerGuard::noteClass(const Serializer& s)
{
    // A serializer's position in classes_ is its class id, so it is appended only when first seen.
    // A repeated entry would shift the ids of all later classes.
    if (known_.insert(&s).second)
        classes_.push_back(&s);
}

void PointerGuard::noteObject(const void* t, const Serializer& s)
{
    noteClass(s);
    // The first object loaded after a pointer begins is the one the pointer refers to. Clearing
    // the flag keeps its members, which load next, from being taken for it. The serializer is
    // recorded with the address because an object and its first member can share one address.
    if (!frames_.empty() && frames_.back().awaitingObject)
    {
        Frame& frame = frames_.back();
        frame.awaitingObject = false;
        frame.created = const_cast<void*>(t);
        frame.createdSerializer = &s;
        pointerObjects_.insert(std::make_pair(t, &s));
    }
}

void PointerGuard::beginPointer(const PointerSerializer* staticSerializer)
{
    // The expected type moves into the frame and is cleared, so that pointers nested inside the
    // object do not inherit it.
    frames_.push_back(Frame{pendingExpected_, staticSerializer, true, nullptr, nullptr});
    pendingExpected_ = nullptr;
}

const PointerGuard::PointerSerializer*
PointerGuard::loadPointer(void*& t, const PointerSerializer* staticSerializer,
                          const std::function<const PointerSerializer*(void*&)>& load)
{
    beginPointer(staticSerializer);
    void* const before = t;
    const PointerSerializer* loaded = nullptr;
    try
    {
        loaded = load(t);
    }
    catch (...)
    {
        // A new address that never became an object is boost's raw allocation for it: the
        // failure came before or inside the object's construction, and boost keeps it.
        abandonPointer(t != before ? t : nullptr);
        throw;
    }
    // endPointer removes the frame only when it succeeds, so after a throw the frame is still
    // there for abandonPointer to remove. No raw allocation is passed: t may refer to an object
    // that an earlier pointer owns.
    try
    {
        endPointer(t, loaded);
    }
    catch (...)
    {
        abandonPointer(nullptr);
        throw;
    }
    return loaded;
}

void PointerGuard::abandonPointer(void* rawAllocation)
{
    const Frame frame = frames_.back();
    frames_.pop_back();
    // A created object is destroyed through its serializer, whereas a bare allocation holds no
    // object yet and only its memory is released.
    if (frame.created)
    {
        // A pointer inside the object may already have received the object's own address, as in a
        // cycle. Destroying the object would leave that pointer dangling.
        if (!handedOut_.count(frame.created))
        {
            pointerObjects_.erase(std::make_pair(frame.created, frame.createdSerializer));
            frame.createdSerializer->destroy(frame.created);
        }
    }
    else if (rawAllocation)
        ::operator delete(rawAllocation);
}

void PointerGuard::endPointer(const void* t, const PointerSerializer* loaded)
{
    const Frame& frame = frames_.back();
    if (t == nullptr)
    {
        frames_.pop_back();
        return;
    }
    if (loaded == nullptr)
        throw archive_exception(archive_exception::unregistered_class);
    // The address must be an object that was created for a pointer of the stored class: an
    // object id can name any earlier object, even one held by value.
    if (!pointerObjects_.count(std::make_pair(t, &loaded->get_basic_serializer())))
        throw archive_exception(archive_exception::pointer_conflict);
    // Without an expected type there is nothing to compare. Otherwise the stored class must have a
    // registered conversion to that type, or the caller would use the address as an unrelated
    // class.
    if (frame.expected && !boost::serialization::void_upcast(loaded->get_eti(), *frame.expected, t))
        throw archive_exception(archive_exception::unregistered_cast);
    handedOut_.insert(t);
    frames_.pop_back();
}

void PointerGuard::checkClassId(int id) const
{
    // With 3 classes known, ids 0 to 2 name one of them, 3 announces a new class, and 4 or more is
    // damage.
    const int known = static_cast<int>(classes_.size());
    if (id == -1) // boost's null pointer
        return;
    if (id < 0 || id > known)
        throwDamaged("bad class id");
    if (id < known)
    {
        // A class seen only by value has no pointer serializer, and one is needed to create the
        // object.
        if (classes_[id]->get_bpis_ptr() == nullptr)
            throwDamaged("class id of a class never stored through a pointer");
        return;
    }
    // A new class: boost has already entered the pointer's own class unless it is abstract,
    // and reads a class name only for polymorphic ones.
    const PointerSerializer* s = frames_.empty() ? nullptr : frames_.back().staticSerializer;
    if (s && !s->get_basic_serializer().is_polymorphic())
        throwDamaged("bad class id");
}

void PointerGuard::checkNewClass(const PointerSerializer* found)
{
    if (found == nullptr)
        throw archive_exception(archive_exception::unregistered_class);
    // Accepting a known class as new would give it a second id and put the two class lists out of
    // step. When boost registers the class afterwards, noteClass ignores the repeat.
    if (known_.count(&found->get_basic_serializer()))
        throwDamaged("class stored twice");
    noteClass(found->get_basic_serializer());
}

// ---------------------------------------------------------------------------------------------
// GuardedOStream

GuardedOStream::GuardedOStream(std::ostream& target) : buffer_(target), stream_(&buffer_) {}

GuardedOStream::~GuardedOStream() = default;

void GuardedOStream::Buffer::refuse()
{
    // Set first and never cleared here, so data written after a gap cannot reach the target even
    // if the target's own state is reset.
    failed_ = true;
    try
    {
        target_.setstate(std::ios::badbit);
    }
    catch (...)
    {
        // The target's exception mask: the archive reports the failure itself.
    }
}

GuardedOStream::Buffer::int_type GuardedOStream::Buffer::overflow(int_type c)
{
    // An eof argument carries no character to write and counts as success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
}

std::streamsize GuardedOStream::Buffer::xsputn(const char* s, std::streamsize n)
{
    if (failed_)
        return 0;
    std::streamsize written = 0;
    try
    {
        if (std::streambuf* target = target_.rdbuf())
            written = target->sputn(s, n);
    }
    catch (...)
    {
        written = 0;
    }
    // A short write is final: if 4 of 10 bytes are taken, 4 is returned and every later call
    // returns 0. An exception, or a target without a buffer, counts as 0 bytes written.
    if (written != n)
        refuse();
    return written;
}

int GuardedOStream::Buffer::sync()
{
    if (failed_)
        return -1;
    try
    {
        std::streambuf* target = target_.rdbuf();
        if (target && target->pubsync() != -1)
            return 0;
    }
    catch (...)
    {
    }
    refuse();
    return -1;
}

} // namespace detail

// ---------------------------------------------------------------------------------------------
// BinaryOArchive

BinaryOArchive::BinaryOArchive(std::ostream& os, unsigned int flags)
    : GuardedOStream(os), Impl(guardedStream(), flags)
{
    if (0 == (flags & boost::archive::no_header))
        writeHeader();
}

void BinaryOArchive::writeHeader()
{
    // The header takes 36 bytes: a 4-byte length, the 22 characters of the signature, 2 for the
    // version, 4 sizes and a 4-byte 1. readHeader must follow the same order.
    save(std::string(boost::archive::BOOST_ARCHIVE_SIGNATURE()));
    const std::uint16_t version = kLibraryVersion;
    save_binary(&version, sizeof version);
    // Native sizes of int, long, float and double of the format's platform, then int 1.
    const unsigned char sizes[4] = {4, 4, 4, 8};
    save_binary(sizes, sizeof sizes);
    const std::int32_t one = 1;
    save_binary(&one, sizeof one);
}

void BinaryOArchive::save_override(const boost::serialization::collection_size_type& t)
{
    save(t);
}

void BinaryOArchive::save(long t)
{
    // The loaders read 4 bytes for long and unsigned long and 2 for wchar_t, so the types that
    // toStored returns must keep these widths.
    const auto v = detail::toStored(t);
    save_binary(&v, sizeof v);
}

void BinaryOArchive::save(unsigned long t)
{
    const auto v = detail::toStored(t);
    save_binary(&v, sizeof v);
}

void BinaryOArchive::save(wchar_t t)
{
    const auto v = detail::toStored(t);
    save_binary(&v, sizeof v);
}

void BinaryOArchive::save(const boost::serialization::collection_size_type& t)
{
    const std::uint32_t v = storedCount(t);
    save_binary(&v, sizeof v);
}

void BinaryOArchive::save(const std::string& s)
{
    const std::uint32_t n = storedCount(s.size());
    save_binary(&n, sizeof n);
    if (n > 0)
        save_binary(s.data(), n);
}

void BinaryOArchive::save(const std::wstring& s)
{
    const std::u16string units = wideToUtf16(s);
    // The length counts 16-bit units, not bytes: 5 units take 4 + 10 bytes.
    const std::uint32_t n = storedCount(units.size());
    save_binary(&n, sizeof n);
    if (n > 0)
        save_binary(units.data(), units.size() * sizeof(char16_t));
}

void BinaryOArchive::save(const char* s)
{
    // Needs a non-null, zero-terminated string; the result is the same bytes as for a std::string.
    save(std::string(s));
}

void BinaryOArchive::save(const wchar_t* s)
{
    save(std::wstring(s));
}

// ---------------------------------------------------------------------------------------------
// BinaryIArchive

BinaryIArchive::BinaryIArchive(std::istream& is, unsigned int flags)
    : Impl(is, flags), end_(detail::endOf(*is.rdbuf()))
{
    // end_ must be set by now, because reading the signature already checks its length against the
    // bytes left.
    if (0 == (flags & boost::archive::no_header))
        readHeader();
}

void BinaryIArchive::readHeader()
{
    // Signature and library version, read as boost reads them, but without its assertion on a
    // stream that ends inside the header.
    std::string signature;
    load(signature);
    if (signature != boost::archive::BOOST_ARCHIVE_SIGNATURE())
        throw archive_exception(archive_exception::invalid_signature);
    // Only the low byte of the version is used. For a stored 9, 0 the first byte gives version 9
    // and the second is skipped below.
    const int version = this->m_sb.sbumpc();
    if (version == std::char_traits<char>::eof())
        throwDamaged("archive header cut short");
    // Versions 6 and 8 on write two bytes, version 7 one or two; see boost's reader.
    if (version == 6 || version >= 8)
        this->m_sb.sbumpc();
    else if (version == 7 && this->m_sb.sgetc() == 0)
        this->m_sb.sbumpc();
    const boost::serialization::library_version_type libraryVersion(
        static_cast<unsigned int>(version));
    // Boost chooses its framing of class and object data by this version, so it must be set before
    // any item is read.
    set_library_version(libraryVersion);
    if (boost::archive::BOOST_ARCHIVE_VERSION() < libraryVersion)
        throw archive_exception(archive_exception::unsupported_version);
    unsigned char sizes[4];
    load_binary(sizes, sizeof sizes);
    static const char* const what[4] = {"size of int", "size of long", "size of float",
                                        "size of double"};
    static const unsigned char expected[4] = {4, 4, 4, 8};
    for (int i = 0; i < 4; ++i)
        if (sizes[i] != expected[i])
            throw archive_exception(archive_exception::incompatible_native_format, what[i]);
    // The bytes 0, 0, 0, 1 of a big-endian writer would read here as 16777216 and be refused.
    std::int32_t one = 0;
    load_binary(&one, sizeof one);
    if (one != 1)
        throw archive_exception(archive_exception::incompatible_native_format, "endian setting");
}

void BinaryIArchive::checkCount(std::uint64_t count, std::uint64_t bytesEach)
{
    // Dividing the bytes left avoids the overflow that multiplying the count could cause. With 11
    // bytes left and 2 per item, 5 passes and 6 throws. An item size of 0 is treated as 1, so the
    // division is always defined.
    if (count > detail::bytesLeft(this->m_sb, end_) / std::max<std::uint64_t>(bytesEach, 1))
        throwDamaged("count exceeds the data left");
}

void BinaryIArchive::load_override(boost::serialization::collection_size_type& t)
{
    load(t);
}

void BinaryIArchive::load(bool& t)
{
    unsigned char c = 0;
    load_binary(&c, 1);
    // Read as a plain byte first, since a bool object holding any other bit pattern would be
    // undefined behaviour.
    if (c > 1)
        throwDamaged("bool neither 0 nor 1");
    t = c != 0;
}

void BinaryIArchive::load(long& t)
{
    // Widening from a signed 32-bit value keeps the sign, so a stored -1 stays -1 where long has
    // 64 bits.
    std::int32_t v = 0;
    load_binary(&v, sizeof v);
    t = v;
}

void BinaryIArchive::load(unsigned long& t)
{
    std::uint32_t v = 0;
    load_binary(&v, sizeof v);
    t = v;
}

void BinaryIArchive::load(wchar_t& t)
{
    std::uint16_t v = 0;
    load_binary(&v, sizeof v);
    t = static_cast<wchar_t>(v);
}

void BinaryIArchive::load(boost::serialization::collection_size_type& t)
{
    std::uint32_t v = 0;
    load_binary(&v, sizeof v);
    checkCount(v);
    t = boost::serialization::collection_size_type(v);
}

void BinaryIArchive::load(std::string& s)
{
    std::uint32_t n = 0;
    load_binary(&n, sizeof n);
    // Checked before the resize, so that a damaged length fails without a large allocation.
    checkCount(n);
    s.resize(n);
    if (n > 0)
        load_binary(&s[0], n);
}

void BinaryIArchive::load(std::wstring& s)
{
    std::uint32_t n = 0;
    load_binary(&n, sizeof n);
    checkCount(n, sizeof(char16_t));
    std::u16string units(n, u'\0');
    if (n > 0)
        load_binary(&units[0], n * sizeof(char16_t));
    s = utf16ToWide(units.data(), units.size());
}

void BinaryIArchive::load_override(boost::archive::class_id_type& t)
{
    Impl::load_override(t);
    // Checked right after reading, before boost uses the id as an index into its class table.
    guard_.checkClassId(t);
}

void BinaryIArchive::load_override(boost::archive::class_name_type& t)
{
    Impl::load_override(t);
    const boost::serialization::extended_type_info* eti =
        boost::serialization::extended_type_info::find(t);
    if (eti == nullptr)
        throw archive_exception(archive_exception::unregistered_class);
    // A class with no pointer serializer for this archive kind gives null here, which
    // checkNewClass turns into an exception.
    guard_.checkNewClass(static_cast<const boost::archive::detail::basic_pointer_iserializer*>(
        boost::archive::detail::archive_serializer_map<BinaryIArchive>::find(*eti)));
}

void BinaryIArchive::load_object(void* t, const boost::archive::detail::basic_iserializer& s)
{
    // Noted before the contents load: if a member fails, the guard already knows that this object
    // exists and has to be destroyed.
    guard_.noteObject(t, s);
    boost::archive::detail::basic_iarchive::load_object(t, s);
}

const boost::archive::detail::basic_pointer_iserializer*
BinaryIArchive::load_pointer(void*& t, const boost::archive::detail::basic_pointer_iserializer* s,
                             const boost::archive::detail::basic_pointer_iserializer* (*finder)(
                                 const boost::serialization::extended_type_info&))
{
    // The qualified call reaches boost's own function; an unqualified one would enter this
    // override again.
    return guard_.loadPointer(t, s,
                              [&](void*& p)
                              { return boost::archive::detail::basic_iarchive::load_pointer(p, s, finder); });
}

void BinaryIArchive::register_basic_serializer(const boost::archive::detail::basic_iserializer& s)
{
    guard_.noteClass(s);
    boost::archive::detail::basic_iarchive::register_basic_serializer(s);
}

// ---------------------------------------------------------------------------------------------
// TextOArchive

TextOArchive::TextOArchive(std::ostream& os, unsigned int flags)
    : GuardedOStream(os), Impl(guardedStream(), flags)
{
    // Written here because boost's own header code would put its current version in place of
    // kLibraryVersion.
    if (0 == (flags & boost::archive::no_header))
    {
        *this << std::string(boost::archive::BOOST_ARCHIVE_SIGNATURE());
        *this << boost::serialization::library_version_type(kLibraryVersion);
    }
}

namespace
{

template <class T> void writeFloat(std::ostream& os, T value, int digits)
{
    // Formatting into a local buffer bypasses boost's own stream check, so a failed stream is
    // caught here.
    if (os.fail())
        throw archive_exception(archive_exception::output_stream_error);
    char buf[64];
    // to_chars ignores the locale, so the decimal separator is always a point. At 17 digits a
    // double needs at most 24 characters, well within the buffer.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    os.write(buf, r.ptr - buf);
}

} // namespace

void TextOArchive::save_override(const boost::serialization::collection_size_type& t)
{
    save(static_cast<unsigned long>(storedCount(t)));
}

void TextOArchive::save(float t)
{
    this->newtoken();
    // 9 significant digits for a float and 17 for a double are enough to read back the same value:
    // 0.1f is written as 0.100000001.
    writeFloat(this->os, t, 9);
}

void TextOArchive::save(double t)
{
    this->newtoken();
    writeFloat(this->os, t, 17);
}

void TextOArchive::save(long t)
{
    // The qualified call is needed, because a plain save(long) would call this function again.
    Impl::save(static_cast<long>(detail::toStored(t)));
}

void TextOArchive::save(unsigned long t)
{
    Impl::save(static_cast<unsigned long>(detail::toStored(t)));
}

void TextOArchive::save(const std::wstring& s)
{
    const std::u16string units = wideToUtf16(s);
    // The layout is the decimal unit count, a separator and then raw bytes, low byte first. The
    // unit 0x20AC becomes AC 20, independent of the host's wchar_t.
    save(static_cast<unsigned long>(storedCount(units.size())));
    this->newtoken();
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t u : units)
    {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    this->os.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// TextIArchive

TextIArchive::TextIArchive(std::istream& is, unsigned int flags)
    : Impl(is, flags), end_(detail::endOf(*is.rdbuf()))
{
    if (0 == (flags & boost::archive::no_header))
        Impl::init();
}

void TextIArchive::checkCount(std::uint64_t count, std::uint64_t bytesEach)
{
    if (count > detail::bytesLeft(*this->is.rdbuf(), end_) / std::max<std::uint64_t>(bytesEach, 1))
        throwDamaged("count exceeds the data left");
}

void TextIArchive::load_override(boost::serialization::collection_size_type& t)
{
    load(t);
}

void TextIArchive::load_override(boost::archive::class_id_type& t)
{
    Impl::load_override(t);
    guard_.checkClassId(t);
}

void TextIArchive::load_override(boost::archive::class_name_type& t)
{
    Impl::load_override(t);
    const boost::serialization::extended_type_info* eti =
        boost::serialization::extended_type_info::find(t);
    if (eti == nullptr)
        throw archive_exception(archive_exception::unregistered_class);
    // Serializers belong to one archive class, so the lookup must use the map of TextIArchive and
    // not that of the binary kind.
    guard_.checkNewClass(static_cast<const boost::archive::detail::basic_pointer_iserializer*>(
        boost::archive::detail::archive_serializer_map<TextIArchive>::find(*eti)));
}

void TextIArchive::load_object(void* t, const boost::archive::detail::basic_iserializer& s)
{
    guard_.noteObject(t, s);
    boost::archive::detail::basic_iarchive::load_object(t, s);
}

const boost::archive::detail::basic_pointer_iserializer*
TextIArchive::load_pointer(void*& t, const boost::archive::detail::basic_pointer_iserializer* s,
                           const boost::archive::detail::basic_pointer_iserializer* (*finder)(
                               const boost::serialization::extended_type_info&))
{
    return guard_.loadPointer(t, s,
                              [&](void*& p)
                              { return boost::archive::detail::basic_iarchive::load_pointer(p, s, finder); });
}

void TextIArchive::register_basic_serializer(const boost::archive::detail::basic_iserializer& s)
{
    guard_.noteClass(s);
    boost::archive::detail::basic_iarchive::register_basic_serializer(s);
}

std::string TextIArchive::readToken()
{
    // Longer than any number the archives write.
    constexpr std::size_t maxToken = 64;
    std::istream& in = this->is;
    std::string token;
    for (;;)
    {
        // Peeking leaves the whitespace after a number in the stream. Leading whitespace is
        // skipped, so the next read is not affected by it.
        const int c = in.peek();
        if (c == std::char_traits<char>::eof())
            break;
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            if (!token.empty())
                break;
            in.get();
            continue;
        }
        token.push_back(static_cast<char>(in.get()));
        // 64 characters are accepted and the 65th throws, so a long run without whitespace is not
        // collected whole in memory.
        if (token.size() > maxToken)
            throwDamaged("number token too long");
    }
    if (token.empty())
        throwDamaged("number expected");
    return token;
}

namespace
{

template <class T> T parseFloat(const std::string& token)
{
    const char* first = token.data();
    const char* last = first + token.size();
    // from_chars does not accept a leading plus sign. Looking at the first character relies on
    // readToken never returning an empty token.
    if (*first == '+')
        ++first;
    T value{};
    const auto r = std::from_chars(first, last, value);
    // The whole token must be used up: "1.5x" stops at the x and is refused, and "1e999" is
    // refused as out of range.
    if (r.ec != std::errc() || r.ptr != last)
        throwDamaged("bad floating-point number");
    return value;
}

} // namespace

void TextIArchive::load(float& t)
{
    t = parseFloat<float>(readToken());
}

void TextIArchive::load(double& t)
{
    t = parseFloat<double>(readToken());
}

void TextIArchive::load(long& t)
{
    long v = 0;
    Impl::load(v);
    // Where long has 64 bits, 2147483648 parses but is refused, since the stored form holds 32
    // bits.
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        throwDamaged("long beyond 32 bits");
    t = v;
}

void TextIArchive::load(unsigned long& t)
{
    unsigned long v = 0;
    Impl::load(v);
    if (v > std::numeric_limits<std::uint32_t>::max())
        throwDamaged("unsigned long beyond 32 bits");
    t = v;
}

void TextIArchive::load(boost::serialization::collection_size_type& t)
{
    unsigned long v = 0;
    // Calls the unsigned long overload above, so the 32-bit limit is applied before the check
    // against the bytes left.
    load(v);
    checkCount(v);
    t = boost::serialization::collection_size_type(v);
}

void TextIArchive::load(std::string& s)
{
    unsigned long n = 0;
    load(n);
    // The bytes left still include the separating space, so a length one too large can pass. For
    // "5 abcd" 5 bytes remain after the number and the check passes, but the read then gets 4 and
    // throws.
    checkCount(n);
    this->is.get(); // the separating space
    s.resize(n);
    if (n > 0)
    {
        this->is.read(&s[0], static_cast<std::streamsize>(n));
        if (this->is.gcount() != static_cast<std::streamsize>(n))
            throwDamaged("string cut short");
    }
}

void TextIArchive::load(std::wstring& s)
{
    unsigned long n = 0;
    load(n);
    checkCount(n, 2);
    this->is.get(); // the separating space
    std::string bytes(n * 2, '\0');
    if (n > 0)
    {
        this->is.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
        if (this->is.gcount() != static_cast<std::streamsize>(bytes.size()))
            throwDamaged("wide string cut short");
    }
    std::u16string units(n, u'\0');
    // The casts to unsigned char matter where char is signed: the byte AC would otherwise be
    // negative and fill the upper bits. AC followed by 20 gives 0x20AC.
    for (std::size_t i = 0; i < n; ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    s = utf16ToWide(units.data(), units.size());
}

} // namespace ky
