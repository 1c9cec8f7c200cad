#include "wxbase/OutputStream.h"

#include "wxbase/StreamSeek.h"

#include <limits>

namespace ky
{
namespace wx
{

OutputStream::OutputStream(std::ofstream* stream) : stream_(stream) {}

bool OutputStream::writeBytes(const void* buffer, size_t size)
{
    if (size > static_cast<size_t>(std::numeric_limits<std::streamsize>::max()))
    {
        stream_->setstate(std::ios_base::badbit);
        return false;
    }
    stream_->write(static_cast<const char*>(buffer), static_cast<std::streamsize>(size));
    return !stream_->fail();
}

wxOutputStream& OutputStream::Write(const void* buffer, size_t size)
{
    // A failed write must not pass for a complete one: the caller's data would be lost unseen.
    if (writeBytes(buffer, size))
    {
        m_lastcount = size;
    }
    else
    {
        m_lastcount = 0;
        m_lasterror = wxSTREAM_WRITE_ERROR;
    }
    return *this;
}

size_t OutputStream::OnSysWrite(const void* buffer, size_t size)
{
    if (writeBytes(buffer, size))
        return size;
    m_lasterror = wxSTREAM_WRITE_ERROR;
    return 0;
}

wxFileOffset OutputStream::SeekO(wxFileOffset pos, wxSeekMode mode)
{
    std::ios_base::seekdir dir;
    if (detail::toSeekDir(mode, dir))
        stream_->seekp(static_cast<std::streamoff>(pos), dir);
    if (stream_->fail())
        return wxInvalidOffset;
    return static_cast<wxFileOffset>(stream_->tellp());
}

wxFileOffset OutputStream::TellO() const
{
    return static_cast<wxFileOffset>(stream_->tellp());
}

bool OutputStream::Close()
{
    stream_->close();
    return true;
}

} // namespace wx
} // namespace ky
