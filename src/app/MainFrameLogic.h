#pragma once
// The main window's decisions, kept apart from the window so that they are tested without a
// display: which menu items come back when the interface is enabled again (and when a batch
// script keeps it locked), the notebook's page steps, the texts of the simulator's error codes,
// the canvas attributes of the anti-aliasing setting, the "Visualization:" entries and the
// pairing of display freezes.

#include "core/ParameterMap.h"

#include <set>
#include <string>
#include <vector>

namespace Termivo
{

/// The enabled state of the main window's interface across tasks and batch scripts.
class InterfaceLock
{
public:
    /// What an enableInterface call has to do to the windows.
    struct Decision
    {
        bool apply = false;           ///< change the windows at all
        bool enable = false;          ///< enable (true) or disable (false) them
        bool recordDisabled = false;  ///< note the menu items disabled right now first
        bool updatePageTools = false; ///< the batch lock ended: refresh the page's tools
    };

    /// Option bit 0: enable; bit 2: the batch-script lock (set with a disable it keeps the
    /// interface disabled until a call that enables with the bit set).
    Decision request(int options);
    /// The menu items found disabled when the interface went from enabled to disabled.
    void recordDisabled(const std::set<int>& ids) { disabledItems = ids; }
    /// Whether enabling the interface enables the item `id`.
    bool restores(int id) const;
    /// A finished task re-enables the interface only when no other task runs by then.
    Decision afterTaskFinished(bool anotherTaskRunning);

    bool isEnabled() const { return enabled; }
    bool isDeferred() const { return deferred; }
    const std::set<int>& getDisabledItems() const { return disabledItems; }
    /// Items no enabling brings back (the script editor's menu item).
    void keepDisabled(int id) { alwaysDisabled.insert(id); }

private:
    bool enabled = true;
    bool deferred = false;
    std::set<int> disabledItems;
    std::set<int> alwaysDisabled;
};

/// The processing step of a notebook page.
struct PageStep
{
    int page;
    int taskId;
    const char* progressText; ///< untranslated
    int viewModeOnSuccess;    ///< -1: decided by the simulation's outcome
    int pageOnFailure;        ///< -1: decided by the simulation's outcome
};

/// Pages 1 to 4; null for any other page (page 0 has no step).
const PageStep* pageStepForPage(int page);
/// Tasks 4 to 7; null for any other task id.
const PageStep* pageStepForTask(int taskId);

/// What the window does after a failed simulation.
enum class SimulationErrorAction
{
    ShowAreas,      ///< code 1: areas view with the offending areas highlighted
    Stopped,        ///< code 2: temperature view, choices disabled
    BackToBoundary, ///< code 3: back to the "Boundary" page, which runs its step again
    MessageOnly     ///< every other code
};

struct SimulationError
{
    std::wstring message; ///< translated
    SimulationErrorAction action;
};

/// The message and follow-up of the simulator's error code `code` with its text `text` (UTF-8).
SimulationError simulationErrorMessage(int code, const std::string& text);

/// A failure's message (translated) once the areas it shows in red are no longer marked: the
/// zero-conductivity failure (error `code` 1) without its pointer to the marks; any other
/// message as it is.
std::wstring failureWithoutMarks(const std::wstring& message, int code);

/// What the simulator left of its last run.
struct SimulationErrorRecord
{
    int code = 0;
    std::string text;         ///< English, UTF-8
    std::set<int> areas;      ///< ids of the areas with zero conductivity (code 1)
    std::wstring warningText; ///< a run that completed with a warning (unconverged solve)
    /// A simulation script that failed while the simulator's code is 0: what to say instead
    /// of the unknown error (translated), and the script's traceback.
    std::wstring scriptMessage;
    std::wstring details;
    /// The section whose boundary graph `areas` indexes: the failing run's construction-lines
    /// group, fill and boundary variant (-1 each when unknown).
    int group = -1;
    int fill = -1;
    int variant = -1;
};

/// The last `maxLines` lines of `text`, after a line with "..." when lines were dropped, so
/// that a message box stays on the screen.
std::wstring lastLines(const std::wstring& text, std::size_t maxLines);

/// The canvas attributes the "fsaa" setting asks for.
struct CanvasAttributes
{
    bool doubleBuffer = true;
    bool multisample = false;
    int samples = 0; ///< 0 without multisampling
};
CanvasAttributes canvasAttributesForFsaa(const std::string& value);

/// The "Visualization:" entries in choice order: untranslated text and canvas view mode.
struct VisualizationEntry
{
    const char* text;
    int viewMode;
};
const std::vector<VisualizationEntry>& visualizationEntries();
/// The view mode of choice entry `index`; -1 outside the list.
int viewModeForVisualization(int index);
/// The choice entry of view mode `mode`; -1 for the editing modes and unknown ones.
int visualizationForViewMode(int mode);

/// Pairs display freezes with their thaws: a thaw undoes its freeze only when that freeze
/// was applied (not skipped while the window was being rebuilt), whatever the rebuilding
/// state is when the thaw comes. Frame-only and full freezes are paired separately.
class DisplayFreezer
{
public:
    /// True when the windows are to be frozen now.
    bool freeze(bool frameOnly, bool rebuilding);
    /// True when the windows are to be thawed now; a thaw without a freeze does nothing.
    bool thaw(bool frameOnly);
    /// Freezes applied and not thawed yet.
    int applied(bool frameOnly) const;

private:
    std::vector<bool> frameStack;
    std::vector<bool> fullStack;
};

} // namespace Termivo
