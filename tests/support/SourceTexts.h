#pragma once
// The interface texts of the program's sources, found as the code writes them: the literal
// arguments of the translation lookups and of the helpers that hand a parameter on to one, the
// translated fields of record tables, and the default scripts' translate calls.

#include "support/PoCatalogue.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace termivo_test
{

struct Token
{
    enum Kind { Name, Text, Punct } kind;
    std::string value;
};

/// C++ tokens without comments, preprocessor lines, character literals and numbers' meaning:
/// enough to find calls and their string arguments.
inline std::vector<Token> tokenize(const std::string& code)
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

/// Function name -> the arguments (from 1) that are interface texts.
using TextArguments = std::map<std::string, std::set<int>>;

/// The translation lookups and the helpers that translate a label they are given but whose
/// definitions the scan cannot follow (macros, templates, other folders' wrappers).
inline TextArguments seedTextArguments()
{
    TextArguments table;
    const std::pair<const char*, int> seeds[] = {
        {"_", 1}, {"tr", 1}, {"translate", 1}, {"wxGetTranslation", 1}, {"wxTRANSLATE", 1},
        {"translated", 1}, {"mainText", 1}, {"projectText", 1}, {"viewsFrameText", 1},
        {"labelToolText", 1}, {"scriptEditorText", 1}, {"sourceLabel", 1},
        {"makeDescriptor", 2}, {"makeChoiceDescriptor", 2}, {"intDescriptor", 2},
        {"doubleDescriptor", 2}, {"boolEntry", 2}, {"colorEntry", 2}, {"folderEntry", 2},
        {"resultDescriptor", 1}, {"intEntry", 2}, {"precisionEntry", 2},
        {"elementKindEntry", 2}, {"plain", 2}, {"alternative", 2}, {"pointField", 2},
        {"lengthField", 2}, {"appendMainItem", 3}, {"addPage", 2},
    };
    for (const auto& [name, argument] : seeds)
        table[name].insert(argument);
    return table;
}

inline bool isPunct(const Token& t, const char* p)
{
    return t.kind == Token::Punct && t.value == p;
}

/// The index past the bracket that closes the one at `open`.
inline std::size_t closing(const std::vector<Token>& tokens, std::size_t open)
{
    int depth = 0;
    for (std::size_t k = open; k < tokens.size(); ++k)
    {
        const Token& t = tokens[k];
        if (isPunct(t, "(") || isPunct(t, "{") || isPunct(t, "["))
            ++depth;
        else if ((isPunct(t, ")") || isPunct(t, "}") || isPunct(t, "]")) && --depth == 0)
            return k + 1;
    }
    return tokens.size();
}

/// The comma-separated parts between the bracket at `open` and its partner.
inline std::vector<std::vector<Token>> bracketParts(const std::vector<Token>& tokens, std::size_t open)
{
    std::vector<std::vector<Token>> parts(1);
    const std::size_t end = closing(tokens, open) - 1;
    for (std::size_t k = open + 1; k < end; ++k)
    {
        if (isPunct(tokens[k], ",") )
            parts.emplace_back();
        else if (isPunct(tokens[k], "(") || isPunct(tokens[k], "{") || isPunct(tokens[k], "["))
        {
            const std::size_t after = closing(tokens, k);
            parts.back().insert(parts.back().end(), tokens.begin() + k, tokens.begin() + after);
            k = after - 1;
        }
        else
            parts.back().push_back(tokens[k]);
    }
    if (parts.size() == 1 && parts[0].empty())
        parts.clear();
    return parts;
}

/// The text of an argument made only of string literals, optionally wrapped in
/// wxString::FromUTF8(...) or wxT(...); empty otherwise.
inline std::string literalArgument(const std::vector<Token>& arg)
{
    std::size_t begin = 0, end = arg.size();
    auto punct = [&](std::size_t k, const char* p) { return k < arg.size() && isPunct(arg[k], p); };
    if (end >= 6 && arg[0].value == "wxString" && punct(1, ":") && punct(2, ":") &&
        arg[3].value == "FromUTF8" && punct(4, "(") && punct(end - 1, ")"))
        begin = 5, --end;
    else if (end >= 3 && arg[0].value == "wxT" && punct(1, "(") && punct(end - 1, ")"))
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

/// Calls in `tokens` of the functions of `table`: (position of the name, its arguments).
template <typename Visit>
inline void forEachTextCall(const std::vector<Token>& tokens, const TextArguments& table, Visit visit)
{
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].kind == Token::Name && isPunct(tokens[i + 1], "("))
            if (const auto wanted = table.find(tokens[i].value); wanted != table.end())
            {
                const std::vector<std::vector<Token>> args = bracketParts(tokens, i + 1);
                for (const int index : wanted->second)
                    if (index <= static_cast<int>(args.size()))
                        visit(args[index - 1]);
            }
}

/// Adds the functions defined in `tokens` that hand one of their parameters to a function of
/// `table` as its text (a label helper: `entry(bind, label)` calling `tr(label)`); true when
/// something was added.
inline bool deriveTextArguments(const std::vector<Token>& tokens, TextArguments& table)
{
    static const std::set<std::string> keywords = {"if", "for", "while", "switch", "catch",
                                                   "return", "sizeof", "decltype"};
    bool added = false;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
    {
        if (tokens[i].kind != Token::Name || !isPunct(tokens[i + 1], "(") ||
            keywords.count(tokens[i].value))
            continue;
        // A definition: the parameter list, qualifiers and a body.
        std::size_t body = closing(tokens, i + 1);
        while (body < tokens.size() && tokens[body].kind == Token::Name &&
               (tokens[body].value == "const" || tokens[body].value == "noexcept" ||
                tokens[body].value == "override"))
            ++body;
        if (body >= tokens.size() || !isPunct(tokens[body], "{"))
            continue;
        std::map<std::string, int> parameters;
        const std::vector<std::vector<Token>> params = bracketParts(tokens, i + 1);
        for (std::size_t p = 0; p < params.size(); ++p)
        {
            std::string name;
            for (const Token& t : params[p])
            {
                if (isPunct(t, "="))
                    break;
                if (t.kind == Token::Name)
                    name = t.value;
            }
            if (!name.empty())
                parameters[name] = static_cast<int>(p) + 1;
        }
        const std::vector<Token> code(tokens.begin() + static_cast<std::ptrdiff_t>(body),
                                      tokens.begin() +
                                          static_cast<std::ptrdiff_t>(closing(tokens, body)));
        std::set<int> found;
        forEachTextCall(code, table, [&](const std::vector<Token>& arg)
        {
            for (const Token& t : arg)
                if (const auto p = parameters.find(t.value);
                    t.kind == Token::Name && p != parameters.end())
                    found.insert(p->second);
        });
        for (const int argument : found)
            added |= table[tokens[i].value].insert(argument).second;
    }
    return added;
}

/// The texts of tables of records whose field is handed to a translation (`tr(entry.label)`):
/// the field's initialiser in every record of an array of that record type in `tokens`.
inline std::vector<std::string> tableTexts(const std::vector<Token>& tokens, const TextArguments& table)
{
    std::set<std::string> fields;
    forEachTextCall(tokens, table, [&](const std::vector<Token>& arg)
    {
        if (arg.size() >= 3 && arg.back().kind == Token::Name &&
            (isPunct(arg[arg.size() - 2], ".") || isPunct(arg[arg.size() - 2], ">")))
            fields.insert(arg.back().value);
    });
    std::vector<std::string> texts;
    if (fields.empty())
        return texts;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
    {
        // struct Record { ...; const char* label; ... };
        if (tokens[i].value != "struct" || tokens[i + 1].kind != Token::Name ||
            !isPunct(tokens[i + 2], "{"))
            continue;
        const std::string record = tokens[i + 1].value;
        std::vector<std::string> members;
        std::string last;
        bool function = false;
        for (std::size_t k = i + 3; k < closing(tokens, i + 2) - 1; ++k)
        {
            if (isPunct(tokens[k], "("))
                function = true;
            else if (tokens[k].kind == Token::Name && !function)
                last = tokens[k].value;
            else if (isPunct(tokens[k], ";"))
            {
                if (!function && !last.empty())
                    members.push_back(last);
                last.clear();
                function = false;
            }
        }
        for (std::size_t field = 0; field < members.size(); ++field)
        {
            if (!fields.count(members[field]))
                continue;
            // Record name[] = { {..., "text", ...}, ... };
            for (std::size_t k = 0; k + 3 < tokens.size(); ++k)
            {
                if (tokens[k].value != record || tokens[k + 1].kind != Token::Name ||
                    !isPunct(tokens[k + 2], "["))
                    continue;
                std::size_t open = closing(tokens, k + 2);
                if (open < tokens.size() && isPunct(tokens[open], "="))
                    ++open;
                if (open >= tokens.size() || !isPunct(tokens[open], "{"))
                    continue;
                for (const std::vector<Token>& row : bracketParts(tokens, open))
                    if (!row.empty() && isPunct(row[0], "{"))
                    {
                        const std::vector<std::vector<Token>> values = bracketParts(row, 0);
                        if (field < values.size())
                            if (std::string text = literalArgument(values[field]); !text.empty())
                                texts.push_back(text);
                    }
            }
        }
    }
    return texts;
}

/// Adds the label helpers that `tokens` defines, however many helpers deep.
inline void deriveAll(const std::vector<std::vector<Token>>& files, TextArguments& table)
{
    for (bool added = true; added;)
    {
        added = false;
        for (const std::vector<Token>& tokens : files)
            added |= deriveTextArguments(tokens, table);
    }
}

/// The label helpers every source may call: the seeds and those the headers define. A helper
/// that a .cpp file defines serves that file only (their names repeat across files).
inline TextArguments sharedTextArguments(const std::vector<std::string>& headers)
{
    TextArguments table = seedTextArguments();
    std::vector<std::vector<Token>> files;
    for (const std::string& code : headers)
        files.push_back(tokenize(code));
    deriveAll(files, table);
    return table;
}

/// The builders of choice lists that translate one member of each pair they are given:
/// function -> (argument, place of the label in each {.., ..} pair), both from 1.
inline std::map<std::string, std::pair<int, int>> choiceListBuilders()
{
    return {{"makeChoices", {1, 2}},
            {"makeChoiceDescriptor", {4, 2}},
            {"translatedChoices", {1, 1}}};
}

/// The labels of the pair lists `tokens` hands to the choice-list builders.
inline std::vector<std::string> choiceListTexts(const std::vector<Token>& tokens)
{
    std::vector<std::string> texts;
    for (const auto& [name, where] : choiceListBuilders())
        forEachTextCall(tokens, TextArguments{{name, {where.first}}},
                        [&, place = where.second](const std::vector<Token>& arg)
        {
            if (arg.empty() || !isPunct(arg[0], "{"))
                return;
            for (const std::vector<Token>& pair : bracketParts(arg, 0))
                if (!pair.empty() && isPunct(pair[0], "{"))
                {
                    const std::vector<std::vector<Token>> members = bracketParts(pair, 0);
                    if (place <= static_cast<int>(members.size()))
                        if (std::string text = literalArgument(members[place - 1]); !text.empty())
                            texts.push_back(text);
                }
        });
    return texts;
}

/// The members that hold an English text which the window showing it translates (a run's
/// failure text, translated where the failure is told).
inline std::set<std::string> translatedMembers() { return {"errorText_"}; }

/// The literals assigned to the members of translatedMembers (`errorText_ = "..." "...";`).
inline std::vector<std::string> memberTexts(const std::vector<Token>& tokens)
{
    const std::set<std::string> members = translatedMembers();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
    {
        if (tokens[i].kind != Token::Name || !members.count(tokens[i].value) ||
            !isPunct(tokens[i + 1], "=") || isPunct(tokens[i + 2], "="))
            continue;
        std::size_t end = i + 2;
        while (end < tokens.size() && !isPunct(tokens[end], ";"))
            ++end;
        const std::vector<Token> value(tokens.begin() + static_cast<std::ptrdiff_t>(i + 2),
                                       tokens.begin() + static_cast<std::ptrdiff_t>(end));
        if (std::string text = literalArgument(value); !text.empty())
            texts.push_back(text);
    }
    return texts;
}

/// Every interface text of one source file: the literal arguments of the translations and of
/// the label helpers (`shared` and those of the file itself), the labels of the choice lists,
/// the translated fields of record tables and the texts of the translated members.
inline std::vector<std::string> interfaceTexts(const std::string& code, TextArguments table)
{
    const std::vector<Token> tokens = tokenize(code);
    deriveAll({tokens}, table);
    std::vector<std::string> texts;
    forEachTextCall(tokens, table, [&](const std::vector<Token>& arg)
    {
        if (std::string text = literalArgument(arg); !text.empty())
            texts.push_back(text);
    });
    for (std::string& text : choiceListTexts(tokens))
        texts.push_back(std::move(text));
    for (std::string& text : tableTexts(tokens, table))
        texts.push_back(std::move(text));
    for (std::string& text : memberTexts(tokens))
        texts.push_back(std::move(text));
    return texts;
}

/// Texts that read the same in every language: symbols, numbers, and abbreviations in
/// capitals ("PVC", "L2D").
inline bool languageNeutral(const std::string& text)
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

/// One interface text of the program's sources and the file that passes it.
struct SourceText
{
    std::string text;
    std::filesystem::path file;
};

/// Every interface text of the program under `sourceRoot`: what src/ passes to a translation
/// and the default scripts' translate calls (data/ScriptEditor).
inline std::vector<SourceText> programTexts(const std::filesystem::path& sourceRoot)
{
    namespace fs = std::filesystem;
    auto readAll = [](const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    };
    std::vector<fs::path> paths;
    std::vector<std::string> codes, headers;
    for (const auto& entry : fs::recursive_directory_iterator(sourceRoot / "src"))
    {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        paths.push_back(entry.path());
        codes.push_back(readAll(entry.path()));
        if (ext == ".h")
            headers.push_back(codes.back());
    }
    const TextArguments table = sharedTextArguments(headers);
    std::vector<SourceText> texts;
    for (std::size_t f = 0; f < paths.size(); ++f)
        for (std::string& text : interfaceTexts(codes[f], table))
            texts.push_back({std::move(text), paths[f]});
    const std::regex scriptText(R"re(\btranslate\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
    for (const auto& entry : fs::directory_iterator(sourceRoot / "data" / "ScriptEditor"))
    {
        if (entry.path().extension() != ".py")
            continue;
        const std::string code = readAll(entry.path());
        for (std::sregex_iterator m(code.begin(), code.end(), scriptText), end; m != end; ++m)
            texts.push_back({unescape((*m)[1].str()), entry.path()});
    }
    return texts;
}

} // namespace termivo_test
