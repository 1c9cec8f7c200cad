#pragma once
// "settings.bin": one Termivo::Settings in a binary archive of "core/Archive.h" (class version
// 1, member "parameters"). The file is untrusted: it is read only up to 1 MB, read into a
// separate object first, and repaired (repairSettings) before it is taken over.

#include "project/Settings.h"

#include <cstddef>
#include <string>

namespace Termivo
{

/// Largest "settings.bin" that is read.
constexpr std::size_t kMaxSettingsFileBytes = 1 << 20;

/// On success the stored values replace those of `settings` (missing keys take their defaults,
/// damaged values are repaired) and the result is true. When the file is missing, too large,
/// damaged or written by a newer program (class version above 1), `settings` keeps its values,
/// completed with the defaults, and the result is false. Never throws.
bool loadSettings(const std::wstring& path, Settings& settings);

/// Writes the file beside its target and renames it over it, so that a failed save keeps the
/// old file. False when it could not be written. Never throws.
bool saveSettings(const std::wstring& path, const Settings& settings);

} // namespace Termivo
