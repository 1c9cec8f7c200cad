#include "project/ResultsState.h"

#include <wx/translation.h>

#include <utility>

namespace Termivo
{

void ResultsState::markOutOfDate(Cause cause)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++marks;
        if (static_cast<int>(cause) <= static_cast<int>(strongest))
            return;
        strongest = cause;
    }
    changed();
}

void ResultsState::markFailed(const std::wstring& reason, int code)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++marks;
        failureReason = reason;
        failureError = code;
        if (strongest == Cause::Current)
            strongest = Cause::ProjectChanged;
    }
    changed();
}

void ResultsState::markCurrent()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        ++marks;
        strongest = Cause::Current;
        failureReason.clear();
        failureError = 0;
    }
    changed();
}

void ResultsState::reset()
{
    markCurrent();
}

ResultsState::Cause ResultsState::cause() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return strongest;
}

std::wstring ResultsState::failure() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return failureReason;
}

int ResultsState::failureCode() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return failureError;
}

unsigned ResultsState::revision() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return marks;
}

void ResultsState::setListener(std::function<void()> callback)
{
    std::lock_guard<std::mutex> lock(mutex);
    listener = std::move(callback);
}

void ResultsState::changed()
{
    std::function<void()> call;
    {
        std::lock_guard<std::mutex> lock(mutex);
        call = listener;
    }
    if (call)
        call();
}

const char* resultsNoteText(ResultsState::Cause cause)
{
    switch (cause)
    {
    case ResultsState::Cause::SettingChanged:
        return wxTRANSLATE("The results are out of date: a setting changed.");
    case ResultsState::Cause::EarlierVersion:
        return wxTRANSLATE("The results are out of date: an earlier version made them.");
    case ResultsState::Cause::ProjectChanged:
        return wxTRANSLATE(
            "The results are out of date: the project changed since they were made.");
    case ResultsState::Cause::Current:
        break;
    }
    return nullptr;
}

} // namespace Termivo
