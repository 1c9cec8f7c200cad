#pragma once
// The window-free decisions behind the main frame's project, settings, report and help
// commands: titles and file kinds, where a save goes, which settings a loaded project may
// bring, the language-dependent folders and what a clicked help link may do. The frame only
// wires them to its windows.

#include "core/ParameterMap.h"

#include <string>
#include <vector>

namespace Termivo
{

/// The program's version as a project file stores it: "2.0.9".
std::wstring programVersionText();

/// The file name with its extension: the text after the last '/'.
std::wstring fileNameOf(const std::wstring& path);

/// `baseTitle` + " - " + the file's name; when `storedVersion` is neither empty nor the
/// program's own, " (v" + storedVersion + ")" follows. An empty path gives `baseTitle`.
std::wstring projectTitle(const std::wstring& baseTitle, const std::wstring& path,
                          const std::wstring& storedVersion);

/// What a load does with a kind that detectProjectFileKind reported.
enum class ProjectKindAction
{
    Read,   ///< this edition's or the sibling's current file
    Refuse, ///< a first-generation file: the load fails without a message
    Unknown ///< a "tvt"/"tvx" name or any other kind: fails as "Unknown file format"
};
ProjectKindAction projectKindAction(int kind);

/// A reason of a failed load or save ("Damaged project file", "Can't open file: Read-only file
/// system") in the interface language: the program's text from its catalogues, a system's
/// reason after ": " from the C library's.
std::wstring projectFailureText(const std::string& reason);

/// The folder a project file dialog opens in: the folder of `currentPath` (the open project),
/// else of `recentPath` (the newest recent file), else `home`; a folder that does not exist
/// (any more) is passed over. Never the program folder, where the program runs from.
std::wstring projectDialogFolder(const std::wstring& currentPath, const std::wstring& recentPath,
                                 const std::wstring& home);

/// Why a load failed, in the words shown to the user (untranslated), from the kind that
/// detection found (0 when it did not get that far) and the reader's error text: a refused
/// first-generation kind 1 is "Project file of an old version, which cannot be read"; a file
/// with no project magic (kind 4, or "Unknown file format") is "Not a project file"; any other
/// text ("Obsolete software" for a newer file, "Damaged project file", ...) is kept.
std::string loadFailureReason(int kind, const std::string& error);

/// Where "Save" writes: `direct` when the current path ends in ".svs" or ".svp" (then `flags`
/// is 2 for the text form ".svp", else 0); otherwise "Save as..." has to ask for a name.
struct SaveTarget
{
    bool direct = false;
    int flags = 0;
};
SaveTarget saveTargetFor(const std::wstring& path);

/// A name chosen in a save dialog, given ".svs" when it ends in neither ".svs" nor ".svp"
/// (a dot that ends the name is dropped first). The dialogs list "*.svs" and "*.svp" as
/// written, so ".SVS" is not one of them.
std::wstring withProjectExtension(const std::wstring& path);

/// The file name "Save as..." proposes for the project at `currentPath`: its own name when
/// it is a ".svs" or ".svp" file, the same name with ".svs" for another kind (a ".qdr" file),
/// empty for a project without a file.
std::wstring proposedSaveName(const std::wstring& currentPath);

/// Whether a command that drops the current project asks "Save changes to the current
/// project?" first: only for a modified project and only while messages are shown (scripts
/// never ask).
bool shouldAskToSave(bool modified, bool verbose);

/// The settings groups a project file may bring along, in the order they are taken.
const std::vector<std::string>& projectSettingsGroups();

/// The settings after taking a project's stored ones: a copy of `current` in which each key
/// of the four groups of projectSettingsGroups() that `stored` holds with the descriptor's
/// type (a choice among its values, a finite float, a positive grid size) replaces the
/// current value. Missing groups and keys, wrongly typed values and keys the descriptor does
/// not know leave the current values.
parameter_map_t mergeProjectSettings(const parameter_map_t& current, const parameter_map_t& stored);

/// The user's settings across a script (a file or a typed line). A script's load takes a
/// project's settings without asking; they hold while the script runs, and when it ends the
/// user's own values of those groups come back, so that neither the session nor the file
/// written at exit keeps them. Outside a script a load's settings are the user's choice (the
/// question's "Yes", or the question silenced) and stay.
class ScriptSettings
{
public:
    void scriptStarted() { running = true; }
    bool scriptRunning() const { return running; }
    /// Before a load puts a project's groups (projectSettingsGroups) into `settings` without
    /// asking.
    void takingProjectSettings(const parameter_map_t& settings);
    /// The script ended. True when a load took a project's settings without asking: `settings`
    /// then holds the user's values of those groups again. False leaves `settings` alone.
    bool scriptEnded(parameter_map_t& settings);

private:
    bool running = false;
    bool kept = false;
    /// The user's values of the project settings groups, while `kept`.
    parameter_map_t users;
};

/// "it_IT" when the "language" of group "localization" is "it_IT", else "en_US": the only two
/// names ever put into a "Doc/" or "Reports/" path.
std::string documentLanguage(const parameter_map_t& settings);
std::wstring documentLanguageWide(const parameter_map_t& settings);

/// programFolder + "/Doc/" + language + "/".
std::wstring docFolder(const std::wstring& programFolder, const parameter_map_t& settings);

enum class PrintTemplate
{
    Areas,
    Boundary,
    Isotherms,
    Viewport
};
/// programFolder + "/Reports/Sporvex/" + language + "/areas.xml" (or boundary, isotherms,
/// viewport).
std::wstring printTemplatePath(const std::wstring& programFolder, const parameter_map_t& settings,
                               PrintTemplate which);

/// The folders of the material, boundary and label libraries and of the bitmap fonts.
struct LibraryFolders
{
    std::wstring defaultFolder; ///< programFolder + "/Data/" + language
    std::wstring userFolder;    ///< userDataFolder + "/Data/" + language, or the custom folder
    std::wstring fontsFolder;   ///< programFolder + "/Fonts/" + language
};
/// The custom folder ("user_data_default_folder") is used as it stands when
/// "use_user_data_default_folder" is false and it is not empty; an empty one falls back to
/// the default per-user folder.
LibraryFolders libraryFolders(const parameter_map_t& settings, const std::wstring& programFolder,
                              const std::wstring& userDataFolder);

/// Which of the two "at next start" messages an accepted settings dialog owes the user, in
/// the order they are shown.
struct SettingsChange
{
    bool language = false; ///< "language" of "localization" differs
    bool fsaa = false;     ///< "fsaa" of "gui" differs
};
SettingsChange compareSettings(const parameter_map_t& previous, const parameter_map_t& current);

/// Puts the values of an accepted settings dialog into `settings`: nested maps are merged key
/// by key, every other value replaced. What the dialog does not show (keys of a newer
/// program's file, hidden groups) stays as it was.
void mergeEditedSettings(parameter_map_t& settings, const parameter_map_t& edited);

/// Lexically normalised absolute path: "." and empty components dropped, ".." removes the
/// component before it (never above the root). Keeps a trailing '/'.
std::wstring normalisePath(const std::wstring& path);
/// Whether normalised `path` is `folder` or lies below it.
bool isInsideFolder(const std::wstring& path, const std::wstring& folder);

/// What a link clicked in a help or HTML page does.
struct HelpLinkAction
{
    enum Kind
    {
        Follow,       ///< the HTML window follows it itself
        OpenExternal, ///< `url` goes to the system's browser
        Refuse        ///< nothing happens
    };
    Kind kind = Refuse;
    std::wstring url;
};
/// "https://" links go to the browser and every other scheme is refused; "/folder/" opens that
/// program sub-folder; a ".shtml", ".skp", ".pdf" or ".flv" document opens from the
/// documentation folder; other links are followed. Every local target must stay inside the
/// program folder once ".." has been resolved.
HelpLinkAction resolveHelpLink(const std::wstring& href, const std::wstring& programFolder,
                               const std::wstring& docFolder);

} // namespace Termivo
