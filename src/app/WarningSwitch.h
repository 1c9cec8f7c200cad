#pragma once
// The "do not show again" state of one suppressible warning: key `key` of the settings group
// "warnings" holds true (or any non-zero number) while the warning is to be shown. The state
// read at construction is what callers ask before showing the warning; a change of the box is
// stored only when the warning is accepted, so a refusal never turns into a silent yes later.

#include "core/ParameterMap.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Termivo
{

class WarningSwitch
{
public:
    /// `settings` may be empty: then nothing is read or stored and the warning is never
    /// suppressed.
    WarningSwitch(boost::shared_ptr<parameter_map_t> settings, std::string key);

    /// Whether the check box is offered (there are settings).
    bool hasSettings() const { return settings != nullptr; }
    /// The state of the box: true when the user does not want to see the warning.
    bool isSuppressed() const { return suppressed; }
    /// A click on the box; remembered, not yet stored.
    void setSuppressed(bool value);
    /// The dialog ended with `returnCode`; when that is `affirmativeId` and the box was
    /// clicked, stores the show flag (not suppressed) under "warnings"/key. Nothing is stored
    /// without settings or without a "warnings" group.
    void finish(int returnCode, int affirmativeId);

    /// The suppression stored for `key`: false when "warnings" or the key is missing or holds
    /// neither a number nor a bool.
    static bool storedSuppressed(const parameter_map_t& settings, const std::string& key);

private:
    boost::shared_ptr<parameter_map_t> settings;
    std::string key;
    bool suppressed = false;
    bool touched = false;
};

} // namespace Termivo
