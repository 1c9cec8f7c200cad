#include "wxbase/InputStream.h"

#include "wxbase/StreamSeek.h"

#include <algorithm>
#include <limits>

namespace ky
{
namespace wx
{

InputStream::InputStream(std::istream* stream) : stream_(stream) {}

char InputStream::Peek()
{
    return static_cast<char>(stream_->peek());
}

size_t InputStream::readBytes(void* buffer, size_t size)
{
    const auto n = static_cast<std::streamsize>(
        std::min<size_t>(size, static_cast<size_t>(std::numeric_limits<std::streamsize>::max())));
    stream_->read(static_cast<char*>(buffer), n);
    return static_cast<size_t>(stream_->gcount());
}

wxInputStream& InputStream::Read(void* buffer, size_t size)
{
    m_lastcount = readBytes(buffer, size);
    return *this;
}

size_t InputStream::OnSysRead(void* buffer, size_t size)
{
    const size_t n = readBytes(buffer, size);
    if (!stream_->good())
        m_lasterror = wxSTREAM_EOF;
    return n;
}

bool InputStream::CanRead() const
{
    return !stream_->eof();
}

bool InputStream::Eof() const
{
    return stream_->eof();
}

wxFileOffset InputStream::SeekI(wxFileOffset pos, wxSeekMode mode)
{
    std::ios_base::seekdir dir;
    if (detail::toSeekDir(mode, dir))
        stream_->seekg(static_cast<std::streamoff>(pos), dir);
    if (stream_->fail())
        return wxInvalidOffset;
    return static_cast<wxFileOffset>(stream_->tellg());
}

wxFileOffset InputStream::TellI() const
{
    return static_cast<wxFileOffset>(stream_->tellg());
}

} // namespace wx
} // namespace ky
