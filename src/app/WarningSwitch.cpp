/*
 * Holds the box state in memory as "suppressed" and stores its opposite, a show flag: the
 * constructor reads it, setSuppressed changes it and finish writes it back.
 */
#include "app/WarningSwitch.h"

#include <utility>

namespace Termivo
{

WarningSwitch::WarningSwitch(boost::shared_ptr<parameter_map_t> settings_, std::string key_)
    : settings(std::move(settings_)), key(std::move(key_))
{
    if (settings)
        suppressed = storedSuppressed(*settings, key);
}

void WarningSwitch::setSuppressed(bool value)
{
    if (!settings)
        return;
    suppressed = value;
    // Marks any click, even one that restores the first state, so finish writes only after the
    // user used the box.
    touched = true;
}

void WarningSwitch::finish(int returnCode, int affirmativeId)
{
    if (!settings || !touched || returnCode != affirmativeId)
        return;
    parameter_map_t* warnings = nullptr;
    if (!ky::getParameterMapPointer("warnings", *settings, warnings))
        return;
    setParameter(key.c_str(), *warnings, !suppressed);
}

bool WarningSwitch::storedSuppressed(const parameter_map_t& settings, const std::string& key)
{
    const parameter_map_t* warnings = ky::findParameterMap("warnings", settings);
    if (!warnings)
        return false;
    auto it = warnings->find(key);
    // Starts as true so that a missing key counts as "show" and the warning is not suppressed.
    bool show = true;
    if (it != warnings->end())
        ky::anyToBool(it->second, show);
    return !show;
}

} // namespace Termivo
