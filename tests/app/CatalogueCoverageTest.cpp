// The Italian catalogues against the program's sources: every interface text that the code
// passes to a translation lookup (or to a helper that translates its label) has an Italian
// entry, every catalogue of the list ships, and the toolkit's own catalogue gives the message
// boxes' buttons in Italian.

#include "app/Language.h"

#include <wx/init.h>
#include <wx/intl.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace catalogue_coverage_test
{

namespace fs = std::filesystem;

const fs::path sourceRoot = fs::path(TERMIVO_TEST_DATA_DIR).parent_path();

std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

/// The bytes a C or PO string literal body stands for (\n, \", \\, \xHH, octal).
std::string unescape(const std::string& body)
{
    std::string out;
    for (std::size_t i = 0; i < body.size(); ++i)
    {
        if (body[i] != '\\' || i + 1 == body.size())
        {
            out += body[i];
            continue;
        }
        const char c = body[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'x')
        {
            int value = 0;
            while (i + 1 < body.size() && std::isxdigit(static_cast<unsigned char>(body[i + 1])))
                value = value * 16 + std::stoi(std::string(1, body[++i]), nullptr, 16);
            out += static_cast<char>(value);
        }
        else if (c >= '0' && c <= '7')
        {
            int value = c - '0';
            for (int k = 0; k < 2 && i + 1 < body.size() && body[i + 1] >= '0' && body[i + 1] <= '7';
                 ++k)
                value = value * 8 + (body[++i] - '0');
            out += static_cast<char>(value);
        }
        else
            out += c;
    }
    return out;
}

/// msgid -> msgstr of one .po file (plural forms are not used by the program).
std::map<std::string, std::string> readCatalogue(const fs::path& path)
{
    std::map<std::string, std::string> entries;
    std::istringstream in(readAll(path));
    std::string line, id, str, *current = nullptr;
    bool haveEntry = false;
    auto flush = [&]
    {
        if (haveEntry && !id.empty())
            entries[unescape(id)] = unescape(str);
        id.clear();
        str.clear();
        haveEntry = false;
        current = nullptr;
    };
    while (std::getline(in, line))
    {
        if (line.rfind("msgid ", 0) == 0)
        {
            flush();
            haveEntry = true;
            current = &id;
            line = line.substr(6);
        }
        else if (line.rfind("msgstr ", 0) == 0)
        {
            current = &str;
            line = line.substr(7);
        }
        else if (line.empty() || line[0] == '#')
        {
            current = nullptr;
            continue;
        }
        if (current && line.size() >= 2 && line.front() == '"' && line.back() == '"')
            *current += line.substr(1, line.size() - 2);
    }
    flush();
    return entries;
}

struct Token
{
    enum Kind { Name, Text, Punct } kind;
    std::string value;
};

/// C++ tokens without comments, preprocessor lines, character literals and numbers' meaning:
/// enough to find calls and their string arguments.
std::vector<Token> tokenize(const std::string& code)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = code.size();
    bool lineStart = true;
    while (i < n)
    {
        const char c = code[i];
        if (c == '\n')
        {
            lineStart = true;
            ++i;
        }
        else if (std::isspace(static_cast<unsigned char>(c)))
            ++i;
        else if (lineStart && c == '#')
        {
            // Skip the directive, continuation lines included.
            while (i < n && !(code[i] == '\n' && code[i - 1] != '\\'))
                ++i;
        }
        else if (code.compare(i, 2, "//") == 0)
            i = code.find('\n', i) == std::string::npos ? n : code.find('\n', i);
        else if (code.compare(i, 2, "/*") == 0)
        {
            const std::size_t end = code.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        }
        else if (c == '"' || c == '\'')
        {
            lineStart = false;
            std::size_t j = i + 1;
            while (j < n && code[j] != c)
                j += code[j] == '\\' ? 2 : 1;
            if (c == '"')
                tokens.push_back({Token::Text, code.substr(i + 1, j - i - 1)});
            else
                tokens.push_back({Token::Punct, "'"});
            i = j + 1;
        }
        else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_')
        {
            lineStart = false;
            std::size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(code[j])) || code[j] == '_'))
                ++j;
            std::string name = code.substr(i, j - i);
            i = j;
            // Prefixed literals: L"..", u8"..".
            if (i < n && code[i] == '"' && (name == "L" || name == "u8"))
                continue;
            if (i < n && code[i] == '"' && name == "R")
            {
                // Raw literals hold no interface texts here; skip them whole.
                const std::size_t open = code.find('(', i);
                const std::string close = ")" + code.substr(i + 1, open - i - 1) + "\"";
                const std::size_t end = code.find(close, open);
                i = end == std::string::npos ? n : end + close.size();
                continue;
            }
            tokens.push_back({Token::Name, name});
        }
        else
        {
            lineStart = false;
            tokens.push_back({Token::Punct, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

/// The functions whose argument `argument` (from 1) is an interface text: the translation
/// lookups and the helpers that translate the label they are given.
const std::map<std::string, int>& textArguments()
{
    static const std::map<std::string, int> table = {
        {"_", 1}, {"tr", 1}, {"translate", 1}, {"wxGetTranslation", 1}, {"wxTRANSLATE", 1},
        {"translated", 1}, {"mainText", 1}, {"projectText", 1}, {"viewsFrameText", 1},
        {"labelToolText", 1}, {"scriptEditorText", 1}, {"sourceLabel", 1},
        {"makeDescriptor", 2}, {"makeChoiceDescriptor", 2}, {"intDescriptor", 2},
        {"doubleDescriptor", 2}, {"boolEntry", 2}, {"colorEntry", 2}, {"folderEntry", 2},
        {"resultDescriptor", 1}, {"intEntry", 2}, {"precisionEntry", 2},
        {"elementKindEntry", 2}, {"plain", 2}, {"alternative", 2}, {"pointField", 2},
        {"lengthField", 2}, {"appendMainItem", 3}, {"addPage", 2},
    };
    return table;
}

/// The text of an argument made only of string literals, optionally wrapped in
/// wxString::FromUTF8(...) or wxT(...); empty otherwise.
std::string literalArgument(const std::vector<Token>& arg)
{
    std::size_t begin = 0, end = arg.size();
    auto isPunct = [&](std::size_t k, const char* p)
    { return k < arg.size() && arg[k].kind == Token::Punct && arg[k].value == p; };
    if (end >= 6 && arg[0].value == "wxString" && isPunct(1, ":") && isPunct(2, ":") &&
        arg[3].value == "FromUTF8" && isPunct(4, "(") && isPunct(end - 1, ")"))
        begin = 5, --end;
    else if (end >= 3 && arg[0].value == "wxT" && isPunct(1, "(") && isPunct(end - 1, ")"))
        begin = 2, --end;
    if (begin >= end)
        return {};
    std::string text;
    for (std::size_t k = begin; k < end; ++k)
    {
        if (arg[k].kind != Token::Text)
            return {};
        text += unescape(arg[k].value);
    }
    return text;
}

/// Every interface text of one source file, in order.
std::vector<std::string> interfaceTexts(const std::string& code)
{
    std::vector<std::string> texts;
    const std::vector<Token> tokens = tokenize(code);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
    {
        if (tokens[i].kind != Token::Name || tokens[i + 1].value != "(")
            continue;
        const auto wanted = textArguments().find(tokens[i].value);
        if (wanted == textArguments().end())
            continue;
        // A definition or declaration ("std::wstring tr(const char* text)") has no literal.
        std::vector<Token> arg;
        int depth = 0, index = 1;
        for (std::size_t k = i + 2; k < tokens.size(); ++k)
        {
            const Token& t = tokens[k];
            if (t.kind == Token::Punct && (t.value == "(" || t.value == "{" || t.value == "["))
                ++depth;
            if (t.kind == Token::Punct && (t.value == ")" || t.value == "}" || t.value == "]"))
            {
                if (depth == 0)
                {
                    if (index == wanted->second)
                        if (std::string text = literalArgument(arg); !text.empty())
                            texts.push_back(text);
                    break;
                }
                --depth;
            }
            if (depth == 0 && t.kind == Token::Punct && t.value == ",")
            {
                if (index == wanted->second)
                {
                    if (std::string text = literalArgument(arg); !text.empty())
                        texts.push_back(text);
                    break;
                }
                ++index;
                arg.clear();
                continue;
            }
            arg.push_back(t);
        }
    }
    return texts;
}

/// Texts that read the same in every language: symbols, numbers, and abbreviations in
/// capitals ("PVC", "L2D").
bool languageNeutral(const std::string& text)
{
    bool twoLetters = false, lowercase = false;
    for (std::size_t k = 0; k < text.size(); ++k)
    {
        const auto c = static_cast<unsigned char>(text[k]);
        lowercase |= std::islower(c) != 0;
        if (k + 1 < text.size() && std::isalpha(c) &&
            std::isalpha(static_cast<unsigned char>(text[k + 1])))
            twoLetters = true;
    }
    return !twoLetters || (!lowercase && text.find(' ') == std::string::npos);
}

std::map<std::string, std::string> italianEntries(std::vector<std::string>* untranslated = nullptr)
{
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(sourceRoot / "po" / "it"))
        if (entry.path().extension() == ".po")
            for (const auto& [id, str] : readCatalogue(entry.path()))
            {
                if (str.empty() && untranslated)
                    untranslated->push_back(entry.path().filename().string() + ": " + id);
                all.emplace(id, str);
            }
    return all;
}

TEST(CatalogueCoverage, TheScannerFindsTextsAsTheCodeWritesThem)
{
    const std::string code = R"code(
        // tr("in a comment")
        #define X tr("in a directive")
        std::wstring tr(const char* text);
        auto a = _("Plain"), b = tr("Joined " "parts");
        auto c = wxGetTranslation(wxString::FromUTF8("W/m\xC2\xB2K, \"quoted\"\n"));
        auto d = makeDescriptor("bind", "Label", "double", 0.0);
        auto e = appendMainItem(menu, 12, "Item", "CTRL+S");
        auto f = tr(variable), g = _("a" + x);
        auto h = makeDescriptor(bind(1, 2), "Nested", "int", 0);
    )code";
    const std::vector<std::string> expected = {
        "Plain", "Joined parts", "W/m\xC2\xB2K, \"quoted\"\n", "Label", "Item", "Nested"};
    EXPECT_EQ(interfaceTexts(code), expected);

    for (const char* neutral : {"%", "1", "\xE2\x86\x91", "PVC", "L2D", "m", "\xCE\xBB"})
        EXPECT_TRUE(languageNeutral(neutral)) << neutral;
    for (const char* words : {"Up", "mm", "Ex. H", "EN ISO 6946", "kg/m\xC2\xB3"})
        EXPECT_FALSE(languageNeutral(words)) << words;
}

TEST(CatalogueCoverage, EveryInterfaceTextOfTheSourcesHasAnItalianEntry)
{
    std::vector<std::string> untranslated;
    const std::map<std::string, std::string> italian = italianEntries(&untranslated);
    EXPECT_TRUE(untranslated.empty()) << ::testing::PrintToString(untranslated);

    std::map<std::string, std::set<std::string>> missing; // text -> files
    std::size_t seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / "src"))
    {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        for (const std::string& text : interfaceTexts(readAll(entry.path())))
        {
            ++seen;
            if (!languageNeutral(text) && !italian.count(text))
                missing[text].insert(fs::relative(entry.path(), sourceRoot).string());
        }
    }
    // The scan must see the program's texts at all, or it proves nothing.
    EXPECT_GT(seen, 1000u);
    std::string report;
    for (const auto& [text, files] : missing)
        report += "\"" + text + "\" in " + *files.begin() + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " texts without an Italian entry:\n"
                                 << report;
}

TEST(CatalogueCoverage, EveryListedCatalogueShipsInItalian)
{
    for (const std::wstring& name : ZavokInteractiveWidgets::catalogueNames())
    {
        const fs::path po = sourceRoot / "po" / "it" / (fs::path(name).string() + ".po");
        ASSERT_TRUE(fs::exists(po)) << po;
        EXPECT_GT(readCatalogue(po).size(), 0u) << po;
        const fs::path mo = fs::path(TERMIVO_PROGRAM_FOLDER) / "locale" / "it" / "LC_MESSAGES" /
                            (fs::path(name).string() + ".mo");
        EXPECT_TRUE(fs::exists(mo)) << mo;
    }
}

TEST(CatalogueCoverage, ItalianInterfaceLoadsEveryCatalogueAndTheToolkitsButtons)
{
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    // The toolkit's catalogue is found through the standard paths, which need an application.
    wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    wxLocale locale;
    bool own = false;
    const int found = ZavokInteractiveWidgets::applyLanguage(
        wxLANGUAGE_ITALIAN, wxString(TERMIVO_PROGRAM_FOLDER "/locale").ToStdWstring(), locale,
        own);
    EXPECT_EQ(found, static_cast<int>(ZavokInteractiveWidgets::catalogueNames().size()));
    // Texts of the catalogues that shipped last.
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Surface resistance"), L"Resistenza superficiale");
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Use keyboard"), L"Usa la tastiera");
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Construction Layers"), L"Strati della struttura");
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Summary table"), L"Tabella riassuntiva");
    EXPECT_EQ(ZavokInteractiveWidgets::tr("Developed by Zavok Interactive"),
              L"Sviluppato da Zavok Interactive");
    // The message boxes' own buttons come from the toolkit's catalogue.
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS), "Annulla");
    EXPECT_EQ(wxGetStockLabel(wxID_YES, wxSTOCK_NOFLAGS), "Si");
    EXPECT_EQ(wxGetStockLabel(wxID_NO, wxSTOCK_NOFLAGS), "No");
    if (own)
        wxTranslations::Set(nullptr);
}

} // namespace catalogue_coverage_test
