#include "core/StoredLabels.h"

#include "core/Text.h"
#include "core/Translate.h"

#include <boost/any.hpp>

#include <algorithm>
#include <cstdint>
#include <cwctype>
#include <functional>
#include <mutex>

namespace ky
{
namespace
{

std::mutex textsMutex;
std::shared_ptr<const InterfaceTexts> installedTexts;

std::wstring wide(const std::string& text)
{
    std::wstring out;
    toWide(text, out);
    return out;
}

std::string narrow(const std::wstring& text)
{
    std::string out;
    toNarrow(text, out);
    return out;
}

/// Splits a printf format into its literal pieces and placeholders: "%s" gives 's', "%d" and
/// "%i" give 'd', "%%" stands for '%'. False for any other conversion.
bool splitFormat(const std::wstring& format, std::vector<std::wstring>& pieces, std::string& kinds)
{
    pieces.assign(1, std::wstring());
    kinds.clear();
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != L'%')
        {
            pieces.back() += format[i];
            continue;
        }
        if (++i == format.size())
            return false;
        if (format[i] == L'%')
            pieces.back() += L'%';
        else if (format[i] == L's' || format[i] == L'd' || format[i] == L'i')
        {
            kinds += format[i] == L's' ? 's' : 'd';
            pieces.emplace_back();
        }
        else
            return false;
    }
    return true;
}

bool isInteger(const std::wstring& text)
{
    const std::size_t start = !text.empty() && text[0] == L'-' ? 1 : 0;
    return text.size() > start && std::all_of(text.begin() + start, text.end(),
                                              [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

using NamedByUser = std::function<bool(const parameter_map_t&)>;

/// Every "parameter_map" and "grid_cols" below a descriptor, whichever list form holds them.
void relabelNested(boost::any& value, const NamedByUser& namedByUser);

void relabelDescriptor(parameter_map_t& descriptor, const NamedByUser& namedByUser)
{
    const auto name = descriptor.find("name");
    if (name != descriptor.end() && !(namedByUser && namedByUser(descriptor)))
    {
        if (auto* text = boost::any_cast<std::wstring>(&name->second))
            *text = relabel(*text);
        else if (auto* utf8 = boost::any_cast<std::string>(&name->second))
            *utf8 = narrow(relabel(wide(*utf8)));
    }
    const auto choices = descriptor.find("choices");
    if (choices != descriptor.end())
    {
        if (auto* wideChoices = boost::any_cast<std::vector<std::pair<std::wstring, std::string>>>(
                &choices->second))
            for (auto& choice : *wideChoices)
                choice.first = relabel(choice.first);
        else if (auto* narrowChoices =
                     boost::any_cast<std::vector<std::pair<std::string, std::string>>>(
                         &choices->second))
            for (auto& choice : *narrowChoices)
                choice.first = narrow(relabel(wide(choice.first)));
    }
    for (const char* key : {"parameter_map", "grid_cols"})
    {
        const auto nested = descriptor.find(key);
        if (nested != descriptor.end())
            relabelNested(nested->second, namedByUser);
    }
}

void relabelNested(boost::any& value, const NamedByUser& namedByUser)
{
    if (auto* map = boost::any_cast<parameter_map_t>(&value))
        relabelDescriptor(*map, namedByUser);
    else if (auto* list = boost::any_cast<ParameterVector>(&value))
        for (parameter_map_t& descriptor : *list)
            relabelDescriptor(descriptor, namedByUser);
    else if (auto* anyList = boost::any_cast<std::vector<boost::any>>(&value))
        for (boost::any& element : *anyList)
            relabelNested(element, namedByUser);
}

std::uint32_t word(const std::string& bytes, std::size_t offset, bool swapped)
{
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i)
    {
        const auto b = static_cast<unsigned char>(bytes[offset + (swapped ? i : 3 - i)]);
        w = (w << 8) | b;
    }
    return w;
}

} // namespace

void InterfaceTexts::add(const std::string& english, const std::string& translated)
{
    if (english.empty())
        return;
    const std::wstring source = wide(english);
    sources_.insert(source);
    const std::wstring shown = wide(translated);
    const bool translation = !shown.empty() && shown != source;
    // The first catalogue that names a translation keeps it.
    if (translation)
        translated_.emplace(shown, english);
    if (english.find('%') != std::string::npos)
    {
        addForm(english, source);
        if (translation)
            addForm(english, shown);
    }
}

bool InterfaceTexts::addCatalogue(const std::string& bytes)
{
    if (bytes.size() < 20)
        return false;
    const std::uint32_t magic = word(bytes, 0, false);
    if (magic != 0x950412deu && magic != 0xde120495u)
        return false;
    const bool swapped = magic == 0xde120495u;
    const std::uint64_t count = word(bytes, 8, swapped);
    const std::uint64_t originals = word(bytes, 12, swapped);
    const std::uint64_t translations = word(bytes, 16, swapped);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return false;
    auto text = [&](std::uint64_t table, std::uint64_t i, std::string& out)
    {
        const std::uint64_t length = word(bytes, table + i * 8, swapped);
        const std::uint64_t offset = word(bytes, table + i * 8 + 4, swapped);
        if (offset > bytes.size() || length > bytes.size() - offset)
            return false;
        out.assign(bytes, offset, length);
        // A plural entry's forms follow its singular after a NUL; a context precedes it.
        out = out.substr(0, out.find('\0'));
        const std::size_t context = out.find('\x04');
        if (context != std::string::npos)
            out.erase(0, context + 1);
        return true;
    };
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i)
    {
        std::string id, str;
        if (!text(originals, i, id) || !text(translations, i, str))
            return false;
        entries.emplace_back(std::move(id), std::move(str));
    }
    for (const auto& [id, str] : entries)
        add(id, str);
    return true;
}

void InterfaceTexts::addComposition(const std::string& format)
{
    addForm(format, wide(format));
}

void InterfaceTexts::keepUserParts(const std::string& format,
                                   const std::vector<std::size_t>& placeholders)
{
    std::vector<bool>& kept = userParts_[format];
    for (const std::size_t i : placeholders)
    {
        if (i >= kept.size())
            kept.resize(i + 1, false);
        kept[i] = true;
    }
}

void InterfaceTexts::addForm(const std::string& english, const std::wstring& shown)
{
    Form form;
    std::vector<std::wstring> sourcePieces;
    std::string sourceKinds;
    if (!splitFormat(shown, form.pieces, form.kinds) ||
        !splitFormat(wide(english), sourcePieces, sourceKinds) || form.kinds != sourceKinds ||
        form.kinds.empty())
        return;
    // Placeholders side by side cannot be told apart.
    for (std::size_t i = 1; i + 1 < form.pieces.size(); ++i)
        if (form.pieces[i].empty())
            return;
    for (const std::wstring& piece : form.pieces)
        form.literalLength +=
            std::count_if(piece.begin(), piece.end(), [](wchar_t c) { return !std::iswspace(c); });
    // "%s:" or "%s mm" would claim user texts that merely look like them.
    if (form.literalLength < 3)
        return;
    for (const Form& known : forms_)
        if (known.english == english && known.pieces == form.pieces)
            return;
    form.english = english;
    const auto at = std::upper_bound(forms_.begin(), forms_.end(), form,
                                     [](const Form& a, const Form& b)
                                     { return a.literalLength > b.literalLength; });
    forms_.insert(at, std::move(form));
}

std::wstring InterfaceTexts::relabel(const std::wstring& stored) const
{
    return relabel(stored, 0);
}

std::wstring InterfaceTexts::relabel(const std::wstring& stored, int depth) const
{
    if (stored.empty())
        return stored;
    if (sources_.count(stored))
        return translate(narrow(stored).c_str());
    const auto found = translated_.find(stored);
    if (found != translated_.end())
        return translate(found->second.c_str());
    const auto known = [this](const std::wstring& text)
    { return sources_.count(text) || translated_.count(text); };
    // A field's label: a known text and a colon.
    if (stored.size() > 1 && stored.back() == L':')
    {
        const std::wstring text = stored.substr(0, stored.size() - 1);
        if (known(text))
            return relabel(text, depth) + L':';
    }
    // A known text qualified by another in brackets: "January (worst)".
    const std::size_t open = stored.rfind(L" (");
    if (open != std::wstring::npos && stored.back() == L')')
    {
        const std::wstring text = stored.substr(0, open);
        const std::wstring note = stored.substr(open + 2, stored.size() - open - 3);
        if (known(text) && known(note))
            return relabel(text, depth) + L" (" + relabel(note, depth) + L")";
    }
    // Formats hold formatted parts; three levels are more than any label nests, and no label
    // runs to hundreds of characters (a damaged file's might, and would cost long matching).
    if (depth >= 3 || stored.size() > 400)
        return stored;

    for (const Form& form : forms_)
    {
        const std::wstring& first = form.pieces.front();
        const std::wstring& last = form.pieces.back();
        if (stored.size() < first.size() + last.size() + form.kinds.size() ||
            stored.compare(0, first.size(), first) != 0 ||
            stored.compare(stored.size() - last.size(), last.size(), last) != 0)
            continue;
        const std::size_t end = stored.size() - last.size();
        std::vector<std::wstring> parts(form.kinds.size());
        // Placeholder `i` starts at `pos`; each takes the shortest part that lets the rest fit.
        // A start that failed once fails again: each is tried once.
        std::vector<char> failed(form.kinds.size() * (stored.size() + 1), 0);
        std::function<bool(std::size_t, std::size_t)> fit = [&](std::size_t i, std::size_t pos)
        {
            char& tried = failed[i * (stored.size() + 1) + pos];
            if (tried)
                return false;
            tried = 1;
            if (i + 1 == form.kinds.size())
            {
                if (pos >= end)
                    return false;
                parts[i] = stored.substr(pos, end - pos);
                return form.kinds[i] == 's' || isInteger(parts[i]);
            }
            const std::wstring& next = form.pieces[i + 1];
            for (std::size_t at = stored.find(next, pos + 1); at != std::wstring::npos && at < end;
                 at = stored.find(next, at + 1))
            {
                parts[i] = stored.substr(pos, at - pos);
                if ((form.kinds[i] == 's' || isInteger(parts[i])) && fit(i + 1, at + next.size()))
                    return true;
            }
            return false;
        };
        if (!fit(0, first.size()))
            continue;

        std::vector<std::wstring> pieces;
        std::string kinds;
        if (!splitFormat(translate(form.english.c_str()), pieces, kinds) || kinds != form.kinds)
            return stored;
        const auto users = userParts_.find(form.english);
        const auto typed = [&](std::size_t i)
        { return users != userParts_.end() && i < users->second.size() && users->second[i]; };
        std::wstring out = pieces[0];
        for (std::size_t i = 0; i < parts.size(); ++i)
            out += (kinds[i] == 's' && !typed(i) ? relabel(parts[i], depth + 1) : parts[i]) +
                   pieces[i + 1];
        return out;
    }
    return stored;
}

void setInterfaceTexts(std::shared_ptr<const InterfaceTexts> texts)
{
    std::lock_guard<std::mutex> lock(textsMutex);
    installedTexts = std::move(texts);
}

std::wstring relabel(const std::wstring& stored)
{
    std::shared_ptr<const InterfaceTexts> texts;
    {
        std::lock_guard<std::mutex> lock(textsMutex);
        texts = installedTexts;
    }
    if (!texts)
        return translate(narrow(stored).c_str());
    return texts->relabel(stored);
}

void relabelDescriptors(ParameterVector& descriptors, const NamedByUser& namedByUser)
{
    for (parameter_map_t& descriptor : descriptors)
        relabelDescriptor(descriptor, namedByUser);
}

void relabelValues(parameter_map_t& values, const std::string& key)
{
    for (auto& [name, held] : values)
    {
        if (name == key)
        {
            if (auto* text = boost::any_cast<std::wstring>(&held))
                *text = relabel(*text);
            else if (auto* utf8 = boost::any_cast<std::string>(&held))
                *utf8 = narrow(relabel(wide(*utf8)));
        }
        else if (auto* map = boost::any_cast<parameter_map_t>(&held))
            relabelValues(*map, key);
        else if (auto* list = boost::any_cast<ParameterVector>(&held))
        {
            for (parameter_map_t& element : *list)
                relabelValues(element, key);
        }
        else if (auto* anyList = boost::any_cast<std::vector<boost::any>>(&held))
        {
            for (boost::any& element : *anyList)
                if (auto* elementMap = boost::any_cast<parameter_map_t>(&element))
                    relabelValues(*elementMap, key);
        }
    }
}

} // namespace ky
