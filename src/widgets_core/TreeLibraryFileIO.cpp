/*
 * Saves and loads library files around callables that supply the content. A save fills a temporary
 * file, which takes the target's place only after the callable, the flush and the commit have
 * succeeded in that order. Archive writing lets exceptions through, so it relies on running inside
 * the file writer's try block, while archive reading turns them into a false result with a
 * message. After a read, the same stream can be asked whether data remains.
 */
#include "widgets_core/TreeLibraryFileIO.h"

#include "core/Archive.h"
#include "core/TemporaryFile.h"
#include "core/Text.h"

#include <filesystem>
#include <fstream>
#include <new>
#include <stdexcept>


namespace ZavokInteractiveWidgets
{

namespace fs = std::filesystem;

namespace
{

bool endsWith(const std::wstring& text, const wchar_t* ending)
{
    const std::wstring e(ending);
    // The size test has to come first: for a name shorter than the ending the unsigned subtraction
    // would wrap and compare would throw std::out_of_range.
    return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
}

std::wstring wide(const char* text)
{
    std::wstring out;
    ky::toWide(text, out);
    return out;
}


} // namespace

int getFileFormat(const std::wstring& fileName)
{
    if (endsWith(fileName, L".bin"))
        return libraryBinaryArchive;
    if (endsWith(fileName, L".csv"))
        return libraryCsv;
    if (endsWith(fileName, L".bip"))
        return libraryTextArchive;
    return libraryBinaryArchive;
}

std::string libraryFileName(const std::wstring& path)
{
    std::string narrow;
    ky::toNarrow(path, narrow);
    return narrow;
}

bool writeFileAtomically(const std::wstring& path,
                         const boost::function<bool(std::ostream&)>& write, std::wstring& error)
{
    fs::path target(libraryFileName(path));
    std::error_code ec;
    // Replace what a link points to, not the link.
    if (fs::is_symlink(fs::symlink_status(target, ec)))
    {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        // When resolving fails the link's own path stays the target, so the save still goes ahead.
        if (!ec)
            target = resolved;
    }
    ky::TemporaryFile temporary(target);
    if (!temporary.created())
    {
        error = L"Can't open file";
        return false;
    }
    try
    {
        // The temporary file's own stream: a full disk fails the write, never the program.
        std::ostream& out = temporary.stream();
        if (!write(out))
        {
            error = L"Can't write the library";
            return false;
        }
        // Buffered bytes may reach the disk only here, so a callable that returned true can still
        // have failed to store its data. An error set on the stream earlier shows up here too,
        // since flush does not clear it.
        if (!out.flush())
        {
            error = L"Can't write file";
            return false;
        }
    }
    catch (const std::exception& e)
    {
        error = wide(e.what());
        return false;
    }
    catch (...)
    {
        error = L"Can't write file";
        return false;
    }
    if (!temporary.commit())
    {
        error = L"Can't write file";
        return false;
    }
    return true;
}

void writeLibraryArchive(std::ostream& out, int kind,
                         const boost::function<void(ky::BinaryOArchive&)>& binary,
                         const boost::function<void(ky::TextOArchive&)>& text)
{
    if (kind == libraryBinaryArchive)
    {
        // Local to the branch, so the archive is destroyed before control returns to the code that
        // flushes the stream.
        ky::BinaryOArchive ar(out);
        binary(ar);
    }
    else if (kind == libraryTextArchive)
    {
        ky::TextOArchive ar(out);
        text(ar);
    }
    else
        throw std::invalid_argument("not an archive kind");
}

bool readLibraryArchive(std::istream& in, int kind,
                        const boost::function<void(ky::BinaryIArchive&)>& binary,
                        const boost::function<void(ky::TextIArchive&)>& text, std::wstring& error)
{
    try
    {
        if (kind == libraryBinaryArchive)
        {
            ky::BinaryIArchive ar(in);
            binary(ar);
        }
        else if (kind == libraryTextArchive)
        {
            ky::TextIArchive ar(in);
            text(ar);
        }
        else
        {
            error = L"Not an archive kind";
            return false;
        }
        return true;
    }
    catch (const std::bad_alloc&)
    {
        // This handler must stand before the one for std::exception, its base class, or it would
        // not be reached.
        error = L"Out of memory";
    }
    catch (const std::exception& e)
    {
        error = wide(e.what());
    }
    catch (...)
    {
        error = L"Unknown error";
    }
    return false;
}

bool archiveHasMore(std::istream& in, int kind)
{
    if (kind == libraryTextArchive)
    {
        while (true)
        {
            // Peeks through the buffer without consuming, so the first character that is not a
            // blank stays for the next reader. With "\n  7" left, three blanks are dropped and the
            // result is true with '7' still next.
            const auto c = in.rdbuf()->sgetc();
            if (c == std::char_traits<char>::eof())
                return false;
            const char ch = std::char_traits<char>::to_char_type(c);
            if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t')
                return true;
            in.rdbuf()->sbumpc();
        }
    }
    // In a binary archive a blank is data like any other byte, so nothing is skipped and nothing
    // is consumed.
    return in.rdbuf()->sgetc() != std::char_traits<char>::eof();
}

} // namespace ZavokInteractiveWidgets
