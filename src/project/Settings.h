#pragma once
// The application settings: the user's preferences that do not belong to a project, one
// parameter map of nine groups (localization, gui, simulation, grid_and_axis, snap, color, width,
// warnings, print) described by the settings descriptor. Stored on their own in "settings.bin"
// and inside project files as "application_settings" (ProjectDataSerialization.h).

#include "core/ParameterMap.h"

#include <string>

namespace Termivo
{

/// The one process-wide settings descriptor: nine "parameter_map" groups whose entries give
/// every key its type, translated label (ky::translate), default and limits. Built at the first
/// call. Not locked: rebuild only while no other thread reads it (start-up).
const ParameterVector& settingsDescriptor();
/// Builds the descriptor again, so that its labels follow the language active now.
const ParameterVector& rebuildSettingsDescriptor();

/// "it_IT" when the user's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, the first one set) is
/// Italian in any country, else "en_US".
std::string systemLanguageCode();

class Settings
{
public:
    /// Every group and key at its default; "language" is systemLanguageCode().
    Settings();

    /// Reads "settings.bin" (see loadSettings in SettingsFile.h). False when nothing was read.
    bool load(const std::wstring& path);
    /// Writes "settings.bin" (see saveSettings in SettingsFile.h). False when not written.
    bool save(const std::wstring& path) const;

    parameter_map_t parameters;
};

/// Completes `parameters` with the descriptor defaults (existing values kept) and resets every
/// value that cannot be meant: a group that is not a map, a known key holding another type
/// than its default, a choice outside its list, a non-finite float, a "grid_size" not above 0.
/// Unknown keys and in-type values beyond the editor's limits are kept.
void repairSettings(parameter_map_t& parameters);

} // namespace Termivo
