/*
 * Stands in for the window while a script runs: a test fills the public members, lets the script
 * call the interface, then compares the recorded lines. Setters such as setVerbose, setBoundary
 * and selectPageSilently also change the state that later queries return. Several plain queries,
 * among them isVerbose, currentPage and boundary, leave no line, so reading them doesn't disturb
 * an expected sequence. The wait hook is the place to change answers midway through a script.
 */
#pragma once
// A main frame for scripting tests: records every operation as one line of text, answers from
// plain members the test sets, and runs a test's hook in each wait for tasks.

#include "scripting/ScriptableFrame.h"

#include <boost/any.hpp>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace termivo_fake
{

// Converts character by character without an encoding, so paths used in tests should be plain
// ASCII to match acceptedPaths.
inline std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class FakeScriptableFrame : public Termivo::ScriptableFrame
{
public:
    void waitForTasks() override
    {
        // Logged before the hook runs, so the hook already finds its own wait in calls. An empty
        // std::function would throw if called, hence the check.
        calls.push_back("waitForTasks");
        if (onWait)
            onWait();
    }
    bool taskSucceeded(int taskId) override
    {
        record("taskSucceeded", taskId);
        // Unlisted tasks succeed, so a test lists just the failures, as in succeededTasks[3] =
        // false. Counting first keeps the lookup from inserting an entry.
        return succeededTasks.count(taskId) ? succeededTasks[taskId] : true;
    }
    void enableInterface(int options) override
    {
        record("enableInterface", options);
        enableCalls.push_back(options);
    }
    // Counted apart from calls, so script start and end don't appear in operations().
    void scriptStarted() override { ++scriptsStarted; }
    void scriptEnded() override { ++scriptsEnded; }
    bool isVerbose() override { return verbose; }
    void setVerbose(bool value) override
    {
        record("setVerbose", value);
        verbose = value;
    }
    void setSimulationRequest(bool request) override { record("setSimulationRequest", request); }

    int currentPage() override { return page; }
    void selectPageSilently(int value) override
    {
        // The recorded name is shorter than the method's: expect "selectPage 2", not
        // "selectPageSilently 2".
        record("selectPage", value);
        page = value;
    }
    // Leaves page as it is; selectPageSilently is what changes the answer of currentPage.
    void handlePageChanged(int value) override { record("handlePageChanged", value); }
    void runPageStep(int value) override { record("runPageStep", value); }

    void closeReportWindow() override { calls.push_back("closeReportWindow"); }
    bool openReport(const std::wstring& path) override
    {
        // The number after the path is the verbose state at the time of the call, so a quiet
        // opening reads "openReport a 0".
        record("openReport " + narrow(path), verbose);
        // Refuses paths the test hasn't listed, so with an empty set each opening fails, though it
        // is still recorded.
        return acceptedPaths.count(narrow(path)) != 0;
    }
    bool saveReport(const std::wstring& path) override
    {
        calls.push_back("saveReport " + narrow(path));
        return saveResult;
    }

    void clearProject() override { calls.push_back("clearProject"); }
    bool loadProject(const std::wstring& path, bool allowScripts) override
    {
        // Includes the verbose state so a test can tell whether the script silenced the frame
        // before loading.
        calls.push_back("loadProject " + narrow(path) + " verbose=" + std::to_string(verbose) +
                        " allowScripts=" + std::to_string(allowScripts));
        return acceptedPaths.count(narrow(path)) != 0;
    }
    bool saveProject(const std::wstring& path, int options) override
    {
        record("saveProject " + narrow(path), options);
        return saveResult;
    }
    bool mergeProject(const std::wstring& path, const parameter_map_t& map, bool outline,
                      bool hold) override
    {
        calls.push_back("mergeProject " + narrow(path) + " outline=" + std::to_string(outline) +
                        " hold=" + std::to_string(hold));
        // Stored even when the path is refused. transformProject, addSectionElement and
        // assignMaterial overwrite the same member, so check it before the next of these calls.
        lastMap = map;
        return acceptedPaths.count(narrow(path)) != 0;
    }
    void transformProject(const parameter_map_t& map) override
    {
        calls.push_back("transformProject");
        lastMap = map;
    }
    void invalidateProject() override { calls.push_back("invalidateProject"); }
    parameter_map_t simulationResults() override
    {
        calls.push_back("simulationResults");
        return results;
    }
    double temperatureAt(double x, double y) override
    {
        calls.push_back("temperatureAt");
        // Weights x and y differently so swapped coordinates show: (2, 3) gives 23, (3, 2) gives
        // 32.
        return x * 10 + y;
    }
    void setFlowDirectionHint(int hint) override
    {
        // Recorded before the range check, so a rejected hint still appears in calls.
        record("setFlowDirectionHint", hint);
        // As the window does: the hint selects one of four buttons.
        if (hint < 0 || hint > 3)
            throw std::out_of_range("flow direction hint out of range");
    }
    void closeApplication(int code) override
    {
        record("closeApplication", code);
        exitCode = code;
    }

    void addSectionElement(const ky::math::vec2<double>& a, const ky::math::vec2<double>& b,
                           double lengthOffset, double width, double widthOffset,
                           const parameter_map_t& map) override
    {
        std::ostringstream line;
        // Default stream formatting drops trailing zeros and keeps six significant digits: 0.2
        // prints as "0.2", where std::to_string would give "0.200000".
        line << "addSectionElement " << a.x << "," << a.y << " " << b.x << "," << b.y << " "
             << lengthOffset << " " << width << " " << widthOffset;
        calls.push_back(line.str());
        lastMap = map;
    }
    ParameterVector sectionElementDescriptors() override { return descriptors; }
    parameter_map_t elementsGroupParameters() override { return elementsParameters; }
    void setElementsGroupParameters(const parameter_map_t& map) override
    {
        calls.push_back("setElementsGroupParameters");
        elementsParameters = map;
    }

    bool assignBoundaryAt(double x, double y, double tolerance, int index, bool undo) override
    {
        std::ostringstream line;
        line << "assignBoundaryAt " << x << "," << y << " " << tolerance << " " << index << " "
             << undo;
        calls.push_back(line.str());
        // Compares with the number of entries, not their ids: with two boundaries index 1 is
        // accepted and 2 refused. The cast keeps the comparison signed; a negative index would
        // otherwise become a huge unsigned value.
        return index < static_cast<int>(boundaries.size());
    }
    bool expandBoundaries(bool undo) override
    {
        record("expandBoundaries", undo);
        return true;
    }
    int boundaryCount() override { return static_cast<int>(boundaries.size()); }
    bool boundary(int id, parameter_map_t& out) override
    {
        // Uses find because operator[] would add an entry and change boundaryCount. For an unknown
        // id, out keeps its previous content.
        auto found = boundaries.find(id);
        if (found == boundaries.end())
            return false;
        out = found->second;
        return true;
    }
    void setBoundary(int id, const parameter_map_t& map) override
    {
        record("setBoundary", id);
        // Replaces an existing entry or adds a new one; adding raises boundaryCount and with it
        // the indices assignBoundaryAt accepts.
        boundaries[id] = map;
    }
    void assignMaterial(const parameter_map_t& map) override
    {
        calls.push_back("assignMaterial");
        lastMap = map;
    }
    std::vector<ky::math::vec2<double>> adiabaticOutlineMidpoints() override { return midpoints; }
    bool removeLineAt(double x, double y, double tolerance, bool undo) override
    {
        std::ostringstream line;
        line << "removeLineAt " << x << "," << y << " " << tolerance << " " << undo;
        calls.push_back(line.str());
        // Reports success without touching midpoints, so a test whose script expects fewer
        // outlines afterwards must change them itself, for instance in onWait.
        return true;
    }

    /// The recorded calls without the waits.
    std::vector<std::string> operations() const
    {
        // Lets a test compare the order of operations without fixing how often the script waits
        // between them.
        std::vector<std::string> out;
        for (const auto& call : calls)
            if (call != "waitForTasks")
                out.push_back(call);
        return out;
    }

    std::vector<std::string> calls;
    std::vector<int> enableCalls;
    int scriptsStarted = 0;
    int scriptsEnded = 0;
    std::function<void()> onWait;
    std::map<int, bool> succeededTasks;
    // Shared by openReport, loadProject and mergeProject, in the form narrow returns.
    std::set<std::string> acceptedPaths;
    std::map<int, parameter_map_t> boundaries;
    ParameterVector descriptors;
    parameter_map_t elementsParameters;
    parameter_map_t results;
    parameter_map_t lastMap;
    std::vector<ky::math::vec2<double>> midpoints;
    bool verbose = true;
    // Answer for both saveReport and saveProject.
    bool saveResult = true;
    int page = 0;
    // The initial -1 tells "never closed" apart from closeApplication(0).
    int exitCode = -1;

private:
    // Flags arrive here converted to int, so true is written as 1: "setVerbose 1".
    void record(const std::string& name, int value)
    {
        calls.push_back(name + " " + std::to_string(value));
    }
};

} // namespace termivo_fake
