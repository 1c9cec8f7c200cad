#include "project/SettingsFile.h"

#include "core/Archive.h"
#include "project/ProjectDataSerialization.h"
#include "wxbase/Platform.h"

#include <boost/serialization/nvp.hpp>

#include <sstream>

namespace Termivo
{

bool loadSettings(const std::wstring& path, Settings& settings)
{
    std::string bytes;
    if (ky::platform::readSmallFile(path, kMaxSettingsFileBytes, bytes))
    {
        // Read into a copy: a file that fails half-way must not leave half of its values.
        Settings stored(settings);
        try
        {
            std::istringstream in(bytes, std::ios::binary);
            ky::BinaryIArchive ar(in);
            ar >> boost::serialization::make_nvp("settings", stored);
            settings.parameters.swap(stored.parameters);
            return true;
        }
        catch (...)
        {
            // Damaged, foreign or newer: keep what we had.
        }
    }
    repairSettings(settings.parameters);
    return false;
}

bool saveSettings(const std::wstring& path, const Settings& settings)
{
    std::string bytes;
    try
    {
        std::ostringstream out(std::ios::binary);
        {
            ky::BinaryOArchive ar(out);
            ar << boost::serialization::make_nvp("settings", settings);
        }
        if (!out)
            return false;
        bytes = out.str();
    }
    catch (...)
    {
        return false;
    }
    return ky::platform::replaceFile(path, bytes);
}

bool Settings::load(const std::wstring& path)
{
    return loadSettings(path, *this);
}

bool Settings::save(const std::wstring& path) const
{
    return saveSettings(path, *this);
}

} // namespace Termivo
