#include "app/ProjectCommandLogic.h"

#include "core/Descriptor.h"
#include "core/FileExtension.h"
#include "core/Text.h"
#include "wxbase/Platform.h"
#include "project/Settings.h"
#include "project/SoftwareVersion.h"

#include <boost/any.hpp>
#include <wx/translation.h>

#include <cmath>
#include <cwctype>
#include <utility>

namespace Termivo
{

namespace
{

typedef std::vector<std::pair<std::wstring, std::string>> project_logic_choices_t;

bool endsWith(const std::wstring& text, const wchar_t* tail)
{
    const std::wstring end(tail);
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::wstring lowerCase(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

std::string groupString(const parameter_map_t& settings, const char* group, const char* key)
{
    const parameter_map_t* values = ky::findParameterMap(group, settings);
    std::string text;
    if (values)
        ky::getStringParameter(key, *values, text);
    return text;
}

const ParamDescriptor* findEntry(const ParamDescriptor& group, const std::string& key)
{
    const auto list = group.find("parameter_map");
    if (list == group.end())
        return nullptr;
    const ParameterVector* entries = boost::any_cast<ParameterVector>(&list->second);
    if (!entries)
        return nullptr;
    for (const ParamDescriptor& entry : *entries)
        if (getParameterString("bind", entry) == key)
            return &entry;
    return nullptr;
}

// Whether a stored value may stand for the entry: same type as its default and, by type, a
// listed choice, a finite float, a grid size above zero.
bool acceptableSetting(const ParamDescriptor& entry, const boost::any& value)
{
    const auto def = entry.find("default");
    if (def == entry.end() || value.type() != def->second.type())
        return false;
    const std::string type = getParameterString("type", entry);
    if (type == "choice")
    {
        const std::string* chosen = boost::any_cast<std::string>(&value);
        const auto list = entry.find("choices");
        const project_logic_choices_t* choices =
            list == entry.end() ? nullptr : boost::any_cast<project_logic_choices_t>(&list->second);
        if (!chosen || !choices)
            return false;
        for (const auto& choice : *choices)
            if (choice.second == *chosen)
                return true;
        return false;
    }
    if (const float* number = boost::any_cast<float>(&value))
    {
        if (!std::isfinite(*number))
            return false;
        if (getParameterString("bind", entry) == "grid_size" && !(*number > 0.0f))
            return false;
    }
    return true;
}

bool hasScheme(const std::wstring& href)
{
    if (href.empty() || !std::iswalpha(static_cast<wint_t>(href[0])))
        return false;
    for (std::size_t i = 1; i < href.size(); ++i)
    {
        const wchar_t c = href[i];
        if (c == L':')
            return true;
        if (!std::iswalnum(static_cast<wint_t>(c)) && c != L'+' && c != L'-' && c != L'.')
            return false;
    }
    return false;
}

std::wstring withoutFragment(const std::wstring& href)
{
    const std::size_t cut = href.find_first_of(L"#?");
    return cut == std::wstring::npos ? href : href.substr(0, cut);
}

} // namespace

std::wstring programVersionText()
{
    return std::to_wstring(kSoftwareVersionMajor) + L"." + std::to_wstring(kSoftwareVersionMinor) +
           L"." + std::to_wstring(kSoftwareVersionRevision);
}

std::wstring fileNameOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring projectTitle(const std::wstring& baseTitle, const std::wstring& path,
                          const std::wstring& storedVersion)
{
    if (path.empty())
        return baseTitle;
    std::wstring title = baseTitle + L" - " + fileNameOf(path);
    if (!storedVersion.empty() && storedVersion != programVersionText())
        title += L" (v" + storedVersion + L")";
    return title;
}

std::wstring projectDialogFolder(const std::wstring& currentPath, const std::wstring& recentPath,
                                 const std::wstring& home)
{
    for (const std::wstring* path : {&currentPath, &recentPath})
    {
        const std::size_t slash = path->find_last_of(L'/');
        if (slash == std::wstring::npos)
            continue;
        const std::wstring folder = slash == 0 ? std::wstring(L"/") : path->substr(0, slash);
        if (ky::platform::dirExists(folder))
            return folder;
    }
    return home;
}

std::wstring projectFailureText(const std::string& reason)
{
    const std::size_t colon = reason.find(": ");
    const wxString own = wxGetTranslation(wxString::FromUTF8(reason.substr(0, colon)));
    if (colon == std::string::npos)
        return own.ToStdWstring();
    return (own + ": " + wxGetTranslation(wxString::FromUTF8(reason.substr(colon + 2)), "libc"))
        .ToStdWstring();
}

std::string loadFailureReason(int kind, const std::string& error)
{
    // Kind 4 only means "no magic, named .svs": as likely a picture renamed as a project.
    if (kind == 4 || error == "Unknown file format")
        return "Not a project file";
    if (kind == 1)
        return "Project file of an old version, which cannot be read";
    return error;
}

ProjectKindAction projectKindAction(int kind)
{
    switch (kind)
    {
    case 2:
    case 8:
        return ProjectKindAction::Read;
    case 1:
    case 4:
        return ProjectKindAction::Refuse;
    default:
        return ProjectKindAction::Unknown;
    }
}

SaveTarget saveTargetFor(const std::wstring& path)
{
    SaveTarget target;
    if (ky::hasFileExtension(path, L".svs", false))
        target.direct = true;
    else if (ky::hasFileExtension(path, L".svp", false))
    {
        target.direct = true;
        target.flags = 2;
    }
    return target;
}

std::wstring withProjectExtension(const std::wstring& path)
{
    return ky::withFileExtension(path, {L".svs", L".svp"}, L".svs", false);
}

std::wstring proposedSaveName(const std::wstring& currentPath)
{
    const std::wstring name = fileNameOf(currentPath);
    if (name.empty() || saveTargetFor(name).direct)
        return name;
    // Another edition's file, or one of no known kind: the same name as this edition's file.
    const std::size_t dot = name.find_last_of(L'.');
    return withProjectExtension(dot == 0 || dot == std::wstring::npos ? name
                                                                      : name.substr(0, dot));
}

bool shouldAskToSave(bool modified, bool verbose)
{
    return modified && verbose;
}

const std::vector<std::string>& projectSettingsGroups()
{
    static const std::vector<std::string> groups{"localization", "grid_and_axis", "snap", "color"};
    return groups;
}

parameter_map_t mergeProjectSettings(const parameter_map_t& current, const parameter_map_t& stored)
{
    parameter_map_t merged = current;
    const ParameterVector& descriptor = settingsDescriptor();
    for (const std::string& groupKey : projectSettingsGroups())
    {
        const parameter_map_t* from = ky::findParameterMap(groupKey.c_str(), stored);
        if (!from)
            continue;
        const ParamDescriptor* group = nullptr;
        for (const ParamDescriptor& g : descriptor)
            if (getParameterString("bind", g) == groupKey)
                group = &g;
        if (!group)
            continue;
        parameter_map_t target;
        ky::getNestedParameterMap(groupKey.c_str(), merged, target);
        for (const auto& item : *from)
        {
            const ParamDescriptor* entry = findEntry(*group, item.first);
            if (entry && acceptableSetting(*entry, item.second))
                target[item.first] = item.second;
        }
        merged[groupKey] = target;
    }
    return merged;
}

void ScriptSettings::takingProjectSettings(const parameter_map_t& settings)
{
    // A second load gives back the first one's: the user's are those from before the first.
    if (!running || kept)
        return;
    users.clear();
    for (const std::string& group : projectSettingsGroups())
    {
        const auto found = settings.find(group);
        if (found != settings.end())
            users.insert(*found);
    }
    kept = true;
}

bool ScriptSettings::scriptEnded(parameter_map_t& settings)
{
    running = false;
    if (!kept)
        return false;
    for (const std::string& group : projectSettingsGroups())
    {
        const auto found = users.find(group);
        if (found != users.end())
            settings[group] = found->second;
        else
            settings.erase(group);
    }
    kept = false;
    users.clear();
    return true;
}

std::string documentLanguage(const parameter_map_t& settings)
{
    return groupString(settings, "localization", "language") == "it_IT" ? "it_IT" : "en_US";
}

std::wstring documentLanguageWide(const parameter_map_t& settings)
{
    return documentLanguage(settings) == "it_IT" ? L"it_IT" : L"en_US";
}

std::wstring docFolder(const std::wstring& programFolder, const parameter_map_t& settings)
{
    return programFolder + L"/Doc/" + documentLanguageWide(settings) + L"/";
}

std::wstring printTemplatePath(const std::wstring& programFolder, const parameter_map_t& settings,
                               PrintTemplate which)
{
    static const wchar_t* const names[] = {L"/areas.xml", L"/boundary.xml", L"/isotherms.xml",
                                           L"/viewport.xml"};
    return programFolder + L"/Reports/Sporvex/" + documentLanguageWide(settings) +
           names[static_cast<int>(which)];
}

LibraryFolders libraryFolders(const parameter_map_t& settings, const std::wstring& programFolder,
                              const std::wstring& userDataFolder)
{
    const std::wstring language = documentLanguageWide(settings);
    LibraryFolders folders;
    folders.defaultFolder = programFolder + L"/Data/" + language;
    folders.fontsFolder = programFolder + L"/Fonts/" + language;
    folders.userFolder = userDataFolder + L"/Data/" + language;

    bool useDefault = true;
    std::wstring custom;
    if (const parameter_map_t* gui = ky::findParameterMap("gui", settings))
    {
        ky::getBoolParameter("use_user_data_default_folder", *gui, useDefault);
        ky::getWStringParameter("user_data_default_folder", *gui, custom);
    }
    if (!useDefault && !custom.empty())
        folders.userFolder = custom;
    return folders;
}

SettingsChange compareSettings(const parameter_map_t& previous, const parameter_map_t& current)
{
    SettingsChange change;
    change.language = groupString(previous, "localization", "language") !=
                      groupString(current, "localization", "language");
    change.fsaa = groupString(previous, "gui", "fsaa") != groupString(current, "gui", "fsaa");
    return change;
}

void mergeEditedSettings(parameter_map_t& settings, const parameter_map_t& edited)
{
    for (const auto& entry : edited)
    {
        const parameter_map_t* nested = boost::any_cast<parameter_map_t>(&entry.second);
        auto found = settings.find(entry.first);
        parameter_map_t* target =
            found == settings.end() ? nullptr : boost::any_cast<parameter_map_t>(&found->second);
        if (nested && target)
            mergeEditedSettings(*target, *nested);
        else
            settings[entry.first] = entry.second;
    }
}

std::wstring normalisePath(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = path.find(L'/', start);
        if (end == std::wstring::npos)
            end = path.size();
        const std::wstring part = path.substr(start, end - start);
        if (part == L"..")
        {
            if (!parts.empty())
                parts.pop_back();
        }
        else if (!part.empty() && part != L".")
            parts.push_back(part);
        start = end + 1;
    }
    std::wstring out;
    for (const std::wstring& part : parts)
        out += L"/" + part;
    if (out.empty())
        return L"/";
    if (!path.empty() && path.back() == L'/')
        out += L"/";
    return out;
}

bool isInsideFolder(const std::wstring& path, const std::wstring& folder)
{
    std::wstring base = normalisePath(folder);
    if (base.size() > 1 && base.back() == L'/')
        base.pop_back();
    std::wstring target = normalisePath(path);
    if (target.size() > 1 && target.back() == L'/')
        target.pop_back();
    if (base == L"/")
        return true;
    return target == base ||
           (target.size() > base.size() && target.compare(0, base.size(), base) == 0 &&
            target[base.size()] == L'/');
}

HelpLinkAction resolveHelpLink(const std::wstring& href, const std::wstring& programFolder,
                               const std::wstring& docFolder)
{
    HelpLinkAction action;
    if (href.empty() || href[0] == L'#')
    {
        action.kind = HelpLinkAction::Follow;
        return action;
    }
    if (hasScheme(href))
    {
        if (lowerCase(href.substr(0, 8)) == L"https://" && href.size() > 8)
        {
            action.kind = HelpLinkAction::OpenExternal;
            action.url = href;
        }
        return action;
    }
    const std::wstring target = withoutFragment(href);
    if (href.front() == L'/' && href.back() == L'/')
    {
        const std::wstring folder = normalisePath(programFolder + href);
        if (isInsideFolder(folder, programFolder))
        {
            action.kind = HelpLinkAction::OpenExternal;
            action.url = L"file://" + folder;
        }
        return action;
    }
    const std::wstring lower = lowerCase(target);
    const bool document = endsWith(lower, L".shtml") || endsWith(lower, L".skp") ||
                          endsWith(lower, L".pdf") || endsWith(lower, L".flv");
    const std::wstring local =
        normalisePath(target.front() == L'/' ? target : docFolder + L"/" + target);
    if (!isInsideFolder(local, programFolder))
        return action;
    if (document)
    {
        action.kind = HelpLinkAction::OpenExternal;
        action.url = L"file://" + local;
        return action;
    }
    action.kind = HelpLinkAction::Follow;
    return action;
}

} // namespace Termivo
