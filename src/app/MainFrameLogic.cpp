// The main window's decisions (see MainFrameLogic.h).

#include "app/MainFrameLogic.h"

#include "core/ParameterMap.h"
#include "rendering/ZavokGLCanvas.h"

#include <wx/string.h>
#include <wx/translation.h>

namespace Termivo
{

// Combinations of the two bits: 0 disables, 1 enables, 4 disables and locks, 5 enables and
// unlocks. While the lock holds, anything but 5 returns the default decision and leaves the state
// alone, so after 4 a plain 1 or a further 0 has no effect.
InterfaceLock::Decision InterfaceLock::request(int options)
{
    Decision decision;
    const bool enable = (options & 1) != 0;
    const bool defer = (options & 4) != 0;
    if (deferred)
    {
        // Locked by a batch script: only the script's own end unlocks.
        if (!(enable && defer))
            return decision;
        deferred = false;
        decision.updatePageTools = true;
    }
    if (!enable)
    {
        if (defer)
            deferred = true;
        // A second disable in a row must not take the items it disabled itself for items
        // that were disabled before.
        decision.recordDisabled = enabled;
    }
    decision.apply = true;
    decision.enable = enable;
    // Must follow the recordDisabled test above, which needs the state from before this call.
    enabled = enable;
    return decision;
}

// The two sets differ in lifetime: recordDisabled() replaces disabledItems as a whole, while ids
// in alwaysDisabled stay for the life of the object.
bool InterfaceLock::restores(int id) const
{
    return disabledItems.count(id) == 0 && alwaysDisabled.count(id) == 0;
}

InterfaceLock::Decision InterfaceLock::afterTaskFinished(bool anotherTaskRunning)
{
    if (anotherTaskRunning)
        return Decision();
    // Bit 2 is left out on purpose: a task that ends inside a locked batch script gets a decision
    // with apply false, and the lock survives.
    return request(1);
}

namespace
{

// A failure in pages 1 to 3 leads one page back, for example from page 3 to page 2. The lookups
// below return pointers into this static table, so callers never free them.
const PageStep logicPageSteps[] = {
    {1, 4, "Preparing construction lines", 1, 0},
    {2, 5, "Performing PSLG Fill algorithm", 2, 1},
    {3, 6, "Performing PSLG Boundary algorithm", 3, 2},
    {4, 7, "Performing simulation algorithm", -1, -1},
};

} // namespace

const PageStep* pageStepForPage(int page)
{
    for (const PageStep& step : logicPageSteps)
        if (step.page == page)
            return &step;
    return nullptr;
}

const PageStep* pageStepForTask(int taskId)
{
    for (const PageStep& step : logicPageSteps)
        if (step.taskId == taskId)
            return &step;
    return nullptr;
}

// The text matters only for code 3 and the default branch; codes 1 and 2 have fixed messages. Code
// 0 with an empty text, for instance, gives the unknown-error message with MessageOnly.
SimulationError simulationErrorMessage(int code, const std::string& text)
{
    const std::wstring unknown =
        wxGetTranslation(wxString::FromUTF8("Unknown error; simulation cannot be performed."))
            .ToStdWstring();
    // The record's text is English and translated here; an empty one would give an empty box.
    const std::wstring translated =
        text.empty() ? unknown : wxGetTranslation(wxString::FromUTF8(text)).ToStdWstring();
    switch (code)
    {
    case 1:
        return {wxGetTranslation(wxString::FromUTF8("There are areas with zero conductivity "
                                                    "(shown in red); simulation cannot be "
                                                    "performed."))
                    .ToStdWstring(),
                SimulationErrorAction::ShowAreas};
    case 2:
        return {
            wxGetTranslation(wxString::FromUTF8("Simulation stopped by the user.")).ToStdWstring(),
            SimulationErrorAction::Stopped};
    case 3:
        return {translated, SimulationErrorAction::BackToBoundary};
    default:
        return {translated, SimulationErrorAction::MessageOnly};
    }
}

std::wstring failureWithoutMarks(const std::wstring& message, int code)
{
    if (code != 1)
        return message;
    return wxGetTranslation(wxString::FromUTF8("There are areas with zero conductivity; "
                                               "simulation cannot be performed."))
        .ToStdWstring();
}

// Trailing newlines are dropped first so that they don't count as lines. With "a\nb\nc\n" and
// maxLines 2 the search from the end stops at the newline after "a", and the result is
// "...\nb\nc"; with 3 it finds no further newline and returns "a\nb\nc" whole.
std::wstring lastLines(const std::wstring& text, std::size_t maxLines)
{
    std::wstring kept = text;
    while (!kept.empty() && kept.back() == L'\n')
        kept.pop_back();
    std::size_t from = kept.size();
    // At 0 there is nothing left to search, and from - 1 would wrap around to npos and restart the
    // search at the end of the text.
    for (std::size_t lines = 0; lines < maxLines && from != std::wstring::npos; ++lines)
        from = from == 0 ? std::wstring::npos : kept.rfind(L'\n', from - 1);
    if (from == std::wstring::npos || maxLines == 0)
        return maxLines == 0 ? std::wstring() : kept;
    return L"...\n" + kept.substr(from + 1);
}

CanvasAttributes canvasAttributesForFsaa(const std::string& value)
{
    unsigned flags = 0;
    int samples = 0;
    fsaaAttributes(value, flags, samples);
    CanvasAttributes attributes;
    attributes.doubleBuffer = (flags & GL_ATTR_DOUBLEBUFFER) != 0;
    attributes.multisample = (flags & GL_ATTR_MULTISAMPLE) != 0;
    attributes.samples = attributes.multisample ? samples : 0;
    return attributes;
}

// An entry's position is its choice index, so reordering changes what both lookups below return.
// View modes don't follow the positions: index 5 is mode 11, index 6 is mode 9.
const std::vector<VisualizationEntry>& visualizationEntries()
{
    static const std::vector<VisualizationEntry> entries = {
        {"Temperature", 4}, {"Isotherms", 5},
        {"Flow rate", 6},   {"Flow Direction", 7},
        {"Dew/Mold", 8},    {"Triangulation", 11},
        {"Areas", 9},       {"Boundary", 10},
        {"Error", 12},      {"Areas and Isotherms", 13},
    };
    return entries;
}

int viewModeForVisualization(int index)
{
    const auto& entries = visualizationEntries();
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return -1;
    return entries[index].viewMode;
}

int visualizationForViewMode(int mode)
{
    const auto& entries = visualizationEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].viewMode == mode)
            return static_cast<int>(i);
    return -1;
}

// A skipped freeze is pushed too, as false, so that its thaw pops that entry and not an outer one.
// An applied freeze followed by a skipped one makes the first thaw return false and the second
// true.
bool DisplayFreezer::freeze(bool frameOnly, bool rebuilding)
{
    (frameOnly ? frameStack : fullStack).push_back(!rebuilding);
    return !rebuilding;
}

bool DisplayFreezer::thaw(bool frameOnly)
{
    std::vector<bool>& stack = frameOnly ? frameStack : fullStack;
    if (stack.empty())
        return false;
    const bool wasApplied = stack.back();
    stack.pop_back();
    return wasApplied;
}

// Skipped freezes still on the stack are not counted, so 0 does not mean that the stack is empty.
int DisplayFreezer::applied(bool frameOnly) const
{
    const std::vector<bool>& stack = frameOnly ? frameStack : fullStack;
    int count = 0;
    for (bool b : stack)
        count += b ? 1 : 0;
    return count;
}

} // namespace Termivo
