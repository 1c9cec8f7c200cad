/*
 * Reads country folders into a list of climatic data, trying each key at most once. loadAll()
 * starts with the Italian folder and then hands the other sub-folders to load(), which fills a
 * local object and appends it only on success. The set of attempted keys links the two methods.
 */
#include "app/ClimaticLoader.h"

#include "app/Language.h"
#include "wxbase/Platform.h"

#include <dirent.h>

#include <memory>

namespace Termivo
{

using ZavokInteractiveWidgets::tr;

ClimaticLoader::ClimaticLoader(const std::wstring& dataFolder, message_sink_t message)
    : dataFolder(dataFolder), message(std::move(message))
{
}

void ClimaticLoader::load(const std::wstring& key, const std::wstring& name,
                          const std::wstring& code, bool verbose)
{
    auto report = [&](const std::wstring& text)
    {
        if (verbose && message)
            message(text);
    };
    // The key is recorded before reading, so a country that fails is not tried again either.
    if (!attempted.insert(key).second)
    {
        report(key + L" " + tr("has alreaded been loaded"));
        return;
    }
    ky::heat_conduction_2d::ClimaticData country(name, code);
    try
    {
        if (!ky::heat_conduction_2d::loadClimaticDataFolder(
                ky::platform::toFileName(dataFolder + L"/" + key), country))
        {
            report(tr("Can't find climatic data of country") + L" " + name);
            return;
        }
    }
    catch (...)
    {
        // An exception ends this country alone, so loadAll() goes on with the next one.
        report(tr("Error loading climatic data of country") + L" " + name);
        return;
    }
    data.push_back(std::move(country));
}

void ClimaticLoader::loadAll()
{
    load(L"it_IT", L"Italia", L"IT", true);

    std::unique_ptr<DIR, int (*)(DIR*)> folder(
        ::opendir(ky::platform::toFileName(dataFolder).c_str()), &::closedir);
    if (!folder)
        return;
    // Names are collected first, so the listing is finished before load() reads the folders.
    std::vector<std::wstring> keys;
    while (const dirent* entry = ::readdir(folder.get()))
    {
        const std::string entryName = entry->d_name;
        if (entryName == "." || entryName == "..")
            continue;
        const std::wstring key = ky::platform::fromFileName(entryName);
        if (ky::platform::dirExists(dataFolder + L"/" + key))
            keys.push_back(key);
    }
    for (const std::wstring& key : keys)
        if (attempted.count(key) == 0)
            load(key, key, key, false);
}

} // namespace Termivo
