#pragma once
// The toolkit's input stream over an open standard stream, for code that reads through
// wxInputStream (the project's images) from the file being loaded.

#include <wx/stream.h>

#include <istream>

namespace ky
{
namespace wx
{

class InputStream : public wxInputStream
{
public:
    /// `stream` is not owned and must outlive the adapter.
    explicit InputStream(std::istream* stream);

    /// The next character without taking it; the last count is not changed.
    char Peek() override;
    /// Reads up to size bytes; the last count is the number read. A short read shows in
    /// LastRead and Eof only.
    wxInputStream& Read(void* buffer, size_t size) override;
    /// False once the stream has come to its end.
    bool CanRead() const override;
    bool Eof() const override;
    /// As OutputStream::SeekO and TellO, on the get position.
    wxFileOffset SeekI(wxFileOffset pos, wxSeekMode mode = wxFromStart) override;
    wxFileOffset TellI() const override;

protected:
    /// The number of bytes read; wxSTREAM_EOF once the stream is no longer good.
    size_t OnSysRead(void* buffer, size_t size) override;

private:
    size_t readBytes(void* buffer, size_t size);

    std::istream* stream_;
};

} // namespace wx
} // namespace ky
