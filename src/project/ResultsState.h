#pragma once
// Whether the results a project holds belong to its section and settings as they are now.
// One state for every window and report that shows them: set by whatever changes what the
// simulation reads, cleared only by a run that succeeds or by another project.

#include <functional>
#include <mutex>
#include <string>

namespace Termivo
{

class ResultsState
{
public:
    /// Why the results are out of date; a stronger cause (a later value) is named first.
    enum class Cause
    {
        Current = 0,
        ProjectChanged, ///< an edit, a failed or refused run, a file saved before its run
        EarlierVersion, ///< an earlier release of the scripts made them
        SettingChanged  ///< a setting the run reads changed
    };

    /// Safe from any thread: a merge's worker thread edits through the editing managers.
    void markOutOfDate(Cause cause);
    /// A run that failed or was refused: its results, if any, stay out of date; `reason`
    /// (one line) says why until a run succeeds or another project comes; `code` is the
    /// simulator's error code (0 when it gave none).
    void markFailed(const std::wstring& reason, int code = 0);
    /// A run succeeded: its results are current and no failure stands.
    void markCurrent();
    /// Another project (opened, new): nothing of the one before stands.
    void reset();

    Cause cause() const;
    bool isOutOfDate() const { return cause() != Cause::Current; }
    /// Why the last run failed or was refused; empty when none did since the last success.
    std::wstring failure() const;
    /// The error code of that failure; 0 when none stands or it had none.
    int failureCode() const;
    /// Counts every mark (a weaker cause's too): equal revisions mean nothing changed between.
    unsigned revision() const;

    /// Called after every change, on the thread that made it; the owner of the windows
    /// passes it to its own thread.
    void setListener(std::function<void()> listener);

private:
    void changed();

    mutable std::mutex mutex;
    Cause strongest = Cause::Current;
    std::wstring failureReason;
    int failureError = 0;
    unsigned marks = 0;
    std::function<void()> listener;
};

/// The note shown above results that are out of date, in English (the catalogues' key);
/// null for current results.
const char* resultsNoteText(ResultsState::Cause cause);

} // namespace Termivo
