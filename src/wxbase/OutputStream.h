#pragma once
// The toolkit's output stream over an open standard file stream, for code that writes through
// wxOutputStream (the project's images) into the file being saved.

#include <wx/stream.h>

#include <fstream>

namespace ky
{
namespace wx
{

class OutputStream : public wxOutputStream
{
public:
    /// `stream` is not owned and must outlive the adapter.
    explicit OutputStream(std::ofstream* stream);

    /// Writes the bytes; the last count is the size, or 0 with wxSTREAM_WRITE_ERROR when the
    /// stream fails.
    wxOutputStream& Write(const void* buffer, size_t size) override;
    /// wxFromStart, wxFromCurrent, wxFromEnd; any other mode does not move. The new position,
    /// or wxInvalidOffset when the stream is failed.
    wxFileOffset SeekO(wxFileOffset pos, wxSeekMode mode = wxFromStart) override;
    wxFileOffset TellO() const override;
    /// The file stream flushes on its own.
    void Sync() override {}
    /// Closes the wrapped file.
    bool Close() override;

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override;

private:
    /// True when the bytes were written.
    bool writeBytes(const void* buffer, size_t size);

    std::ofstream* stream_;
};

} // namespace wx
} // namespace ky
