// Script files, exact replace-all and the traceback line form, apart from the windows.

#include "scriptui/ScriptFiles.h"

#include "ScriptEditorTestSupport.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <fstream>
#include <sys/stat.h>

namespace script_files_test
{

using namespace ScriptEditor;

// Runs tables of inputs through the script file, replace and traceback functions and compares
// exact bytes, strings and result codes. The two byte helpers go around the functions under test,
// so a wrong encoding cannot cancel out between a write and a read. The file tests each work in
// their own ScratchFolder, while the string tests touch no disk.
void writeBytes(const wxString& path, const std::string& bytes)
{
    std::ofstream out(std::string(path.fn_str()), std::ios::binary);
    out << bytes;
}

std::string readBytes(const wxString& path)
{
    std::ifstream in(std::string(path.fn_str()), std::ios::binary);
    // Stream buffer iterators copy raw bytes, including whitespace and NUL. A file that cannot be
    // opened gives an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ScriptFiles, ReadTakesUtf8TextAndRefusesTheRest)
{
    scriptui_test::ScratchFolder folder("read");
    struct Case
    {
        const char* name;
        std::string bytes;
        ScriptReadResult result;
        // Null marks a refused file, whose read must leave the caller's string alone; empty.py has
        // an empty string here because it reads successfully.
        const wchar_t* text;
    };
    // C0 AF is a two-byte form of a one-byte character, ED A0 80 encodes the surrogate U+D800, and
    // E2 82 stops one byte short of a three-byte character. The NUL case passes its length of 3,
    // since a plain literal would end at the NUL and store only "a".
    const Case cases[] = {
        {"crlf.py", "a = 1\r\nb = 2\r\n", ScriptReadResult::ok, L"a = 1\nb = 2\n"},
        {"lone-cr.py", "a\rb", ScriptReadResult::ok, L"a\rb"},
        {"utf8.py", "s = '\xC3\xA9\xE2\x82\xAC'\n", ScriptReadResult::ok, L"s = '\u00E9\u20AC'\n"},
        {"empty.py", "", ScriptReadResult::ok, L""},
        {"latin1.py", "s = '\xE9'\n", ScriptReadResult::notText, nullptr},
        {"overlong.py", "\xC0\xAF", ScriptReadResult::notText, nullptr},
        {"surrogate.py", "\xED\xA0\x80", ScriptReadResult::notText, nullptr},
        {"cut.py", "ab\xE2\x82", ScriptReadResult::notText, nullptr},
        {"nul.py", std::string("a\0b", 3), ScriptReadResult::notText, nullptr},
        {"big.py", std::string(maxScriptFileBytes + 1, 'x'), ScriptReadResult::tooLarge, nullptr},
    };
    for (const Case& c : cases)
    {
        const wxString path = folder.file(c.name);
        writeBytes(path, c.bytes);
        wxString text = "untouched";
        EXPECT_EQ(c.result, readScriptFile(path, text)) << c.name;
        EXPECT_EQ(c.text ? wxString(c.text) : wxString("untouched"), text) << c.name;
    }
    wxString text = "untouched";
    EXPECT_EQ(ScriptReadResult::cannotOpen, readScriptFile(folder.file("missing.py"), text));
    // A folder exists but cannot be read as a script, so it must give the same result as a missing
    // file.
    EXPECT_EQ(ScriptReadResult::cannotOpen, readScriptFile(folder.path, text));
    EXPECT_EQ("untouched", text);

    // Exactly at the limit still reads.
    writeBytes(folder.file("limit.py"), std::string(maxScriptFileBytes, 'y'));
    EXPECT_EQ(ScriptReadResult::ok, readScriptFile(folder.file("limit.py"), text));
    // Each 'y' is one UTF-8 byte, so the character count equals the byte limit.
    EXPECT_EQ(maxScriptFileBytes, text.length());
}

TEST(ScriptFiles, WriteReplacesWholeOrLeavesTheOldFile)
{
    scriptui_test::ScratchFolder folder("write");
    const wxString path = folder.file("out.py");
    ASSERT_TRUE(writeScriptFile(path, wxString(L"x = '\u00E9\u20AC'\n")));
    EXPECT_EQ("x = '\xC3\xA9\xE2\x82\xAC'\n", readBytes(path));

    // The replaced file keeps its permissions and no temporary file stays behind.
    ASSERT_EQ(0, chmod(std::string(path.fn_str()).c_str(), 0640));
    ASSERT_TRUE(writeScriptFile(path, "y\n"));
    EXPECT_EQ("y\n", readBytes(path));
    struct stat info;
    ASSERT_EQ(0, stat(std::string(path.fn_str()).c_str(), &info));
    EXPECT_EQ(0640u, info.st_mode & 0777u);
    wxArrayString files;
    // wxDIR_HIDDEN also lists dot files, so a hidden leftover would raise the count above 1.
    wxDir::GetAllFiles(folder.path, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_EQ(1u, files.size());

    EXPECT_FALSE(writeScriptFile(folder.file("missing/out.py"), "z"));
    EXPECT_FALSE(wxFileName::Exists(folder.file("missing")));
}

TEST(ScriptFiles, ReplaceAllIsExactAndLeftToRight)
{
    // In "aaa" the match at 0 uses up two letters and leaves one, giving "ba". Inserted text is
    // not searched again, so "abab" grows to eight letters and stops. An empty search string
    // matches nothing.
    const struct
    {
        const wchar_t* text;
        const wchar_t* find;
        const wchar_t* replacement;
        const wchar_t* expected;
    } cases[] = {
        {L"aAa", L"a", L"b", L"bAb"},
        {L"aaa", L"aa", L"b", L"ba"},
        {L"abab", L"ab", L"abab", L"abababab"},
        {L"x", L"", L"y", L"x"},
        {L"\u20AC1\u20AC", L"\u20AC", L"\U0001F600", L"\U0001F6001\U0001F600"},
        {L"none", L"z", L"y", L"none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.expected), replaceAllExact(c.text, c.find, c.replacement))
            << std::string(wxString(c.text).utf8_str());
}

TEST(ScriptFiles, TracebackLines)
{
    const struct
    {
        const char* line;
        bool matches;
        const char* name;
        int number;
    } cases[] = {
        {"  File \"results.py\", line 3, in <module>", true, "results.py", 3},
        {"  File \"simulation.py\", line 12", true, "simulation.py", 12},
        {"  File \"/x/b.py\", line 3, in f", true, "/x/b.py", 3},
        {"File \"b.py\", line 3", false, "", 0}, // nothing before "File"
        {"Traceback (most recent call last):", false, "", 0},
        {"  File \"results.py\", line 0, in <module>", false, "", 0},
        {"  File \"results.py\", line 2147483647", true, "results.py", 2147483647},
        {"  File \"results.py\", line 2147483648", false, "", 0},
        {"  File \"results.py\", line 99999999999, in <module>", false, "", 0},
        {"  File \"results.py\", line x", false, "", 0},
        {"", false, "", 0},
    };
    for (const auto& c : cases)
    {
        std::string name;
        int number = 0;
        EXPECT_EQ(c.matches, parseTracebackLine(c.line, name, number)) << c.line;
        EXPECT_EQ(c.name, name) << c.line;
        EXPECT_EQ(c.number, number) << c.line;
    }
}

} // namespace script_files_test
