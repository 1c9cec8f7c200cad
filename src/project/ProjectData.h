#pragma once
// The project document: the one object that holds everything a user saves (the model as a
// validator graph, the texture library, saved views and the views player's settings,
// dimension boxes, the result summary, the scripts, a snapshot of the application settings
// and the report parameters) and the run-time parts that belong to a project but are not
// saved (the simulation context, one simulation task per script, the hooks, the modified
// flag). Its identity never changes: "new project" and loading work in place, so handles to
// the document, its graph and its image library stay valid.
//
// Scripts that came with a file are kept, but a loaded project whose scripts differ from the
// default scripts is untrusted: its simulation tasks refuse to run until allowScripts() (the
// interface asks the user; a batch script that loads a project allows it).
//
// Threads: no lock. Construction, reset, save and the editors' accessors run on the GUI thread;
// loading and the tasks' script lookups run on a task's worker thread while the interface is
// disabled.

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "project/BoxDimension.h"
#include "project/ProjectValueCheck.h"
#include "project/ResultsState.h"
#include "project/Settings.h"
#include "project/View.h"

#include <boost/any.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class wxInputStream;
class wxOutputStream;

namespace ky
{
namespace image
{
class ImageLibrary;
} // namespace image
namespace heat_conduction_2d
{
class ClimaticData;
template <class T> class ValidatorGraph;
} // namespace heat_conduction_2d
} // namespace ky

namespace Termivo
{

class SimulationContext;
class SimulationTask;

class ProjectData
{
public:
    typedef ky::heat_conduction_2d::ValidatorGraph<double> validator_graph_t;
    typedef boost::shared_ptr<validator_graph_t> validator_graph_ptr_t;
    typedef boost::shared_ptr<ky::image::ImageLibrary> image_library_ptr_t;
    typedef boost::shared_ptr<SimulationTask> task_ptr_t;
    /// (name, UTF-8 text).
    typedef std::vector<std::pair<std::string, std::string>> script_list_t;
    typedef boost::function<void(wxOutputStream&)> save_hook_t;
    typedef boost::function<void(wxInputStream&)> load_hook_t;
    /// (script name, stored text to replace with the current one).
    typedef boost::function<void(const std::string&, std::string&)> script_sync_hook_t;

    /// `climaticData` is passed on to the simulator, which copies it; `settings` is copied;
    /// the graph starts with `startSize` and no group (a new project calls reset(true)).
    ProjectData(const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData,
                const Settings& settings, const ky::math::vec2<double>& startSize);
    ProjectData(const ProjectData&) = delete;
    ProjectData& operator=(const ProjectData&) = delete;
    ~ProjectData();

    /// Back to an empty project: true for "new project" (one default group, the wall
    /// boundaries, generateBoxDimensions true); false is the first step of reading a file.
    /// Box dimensions, application settings, hooks, context and tasks stay.
    void reset(bool newProject);

    /// The project file (ProjectFile.h): flag bit 0 drops the simulation results before
    /// writing, bit 1 writes the text form. A failed save keeps the old file and the modified
    /// flag and leaves its reason in `error` when given.
    bool save(const std::wstring& path, int flags, std::string* error = nullptr);
    /// Reads a file of the detected `kind` in place; throws std::runtime_error on failure.
    void load(const std::wstring& path, int kind, int flags);
    /// The 52 header bytes after the magic: version, the six summary figures, writer version.
    void writeHeader(std::ostream& out) const;
    /// Whether this program reads a file whose header starts at the stream's position.
    static bool checkHeader(std::istream& in);

    validator_graph_ptr_t getValidatorGraph() const { return validatorGraph; }
    image_library_ptr_t getImageLibrary() const { return imageLibrary; }
    boost::shared_ptr<SimulationContext> getSimulationContext() const { return simulationContext; }
    const std::vector<task_ptr_t>& getSimulationTasks() const { return simulationTasks; }

    std::vector<View>& getViews() { return views; }
    parameter_map_t& getViewsParams() { return views_params; }
    std::vector<BoxDimension>& getBoxDimensions() { return box_dimensions; }
    const parameter_map_t& getSummary() const { return summry; }
    parameter_map_t& getReportParams() { return report_params; }
    const script_list_t& getScripts() const { return scripts; }
    /// The application settings kept with the project: saving stores them; setApplicationSettings
    /// and loading a file that holds them replace them, in the project and in every task.
    const Settings& getApplicationSettings() const { return application_settings; }

    void setGenerateBoxDimensions(bool generate) { generateBoxDimensions = generate; }
    bool getGenerateBoxDimensions() const { return generateBoxDimensions; }
    /// Assigns the box at `index` and marks the document modified. Throws std::out_of_range
    /// when there is no box at `index`.
    void setBoxDimension(const BoxDimension& box, unsigned index);

    /// Safe from any thread: a merge's worker thread edits through the editing managers.
    void setModified() { modified = true; }
    /// Whether the stored results are those of the project as it is now.
    ResultsState& getResultsState() { return resultsState; }
    const ResultsState& getResultsState() const { return resultsState; }
    /// Something the simulation reads changed: the results are out of date and the simulation
    /// node is stale, so that the next run makes them again and a save stores them as such.
    void markResultsOutOfDate(ResultsState::Cause cause);
    /// After reading a file: its results are out of date exactly when the next run would make
    /// them again (the simulation node or a node it pulls is stale), or when an earlier
    /// release of the scripts made them.
    void takeResultsStateFromGraph();
    /// Before writing: results out of date leave the simulation node stale, so that the file
    /// cannot hold them as current and the next run makes them again.
    void recordResultsState();
    bool isModified() const { return modified; }
    /// Only saving and loading clear the flag besides reset.
    void clearModified() { modified = false; }

    /// The values the last file read held outside their ranges, as they were changed
    /// (ProjectValueCheck.h); empty after reset.
    const std::vector<HeldProjectValue>& getHeldValues() const { return heldValues; }
    void setHeldValues(std::vector<HeldProjectValue> values) { heldValues = std::move(values); }

    /// Replaces the settings and hands their map to every simulation task.
    void setApplicationSettings(const Settings& settings);

    /// The current text of the first script named `name` (the script-sync hook may refresh
    /// the stored text first); `text` untouched and the hook not called for an unknown name.
    void getScript(const std::string& name, std::string& text);
    /// Exactly two scripts: "simulation.py" and "results.py", read from "ScriptEditor/" under
    /// the data folder; a missing or empty file gives an empty text.
    void setDefaultScripts();
    /// Replaces the scripts (a loaded project's own).
    void setScripts(const script_list_t& list) { scripts = list; }

    /// Whether the simulation tasks may run the scripts.
    bool areScriptsAllowed() const { return scriptsAllowed.load(); }
    /// Lets the project's own scripts run (the user agreed, or a batch script loaded it).
    void allowScripts() { scriptsAllowed = true; }

    /// Whether the loaded file's scripts were an earlier release of the defaults, replaced by
    /// today's: its stored results were made by other scripts (loading marks them stale).
    bool hasResultsOfEarlierScripts() const { return resultsOfEarlierScripts; }
    /// The results were made again by today's scripts.
    void forgetEarlierScripts() { resultsOfEarlierScripts = false; }

    /// Copies "lf2d", "uf", "bf", "bp", "dp", "psi" of the simulation node's map into the
    /// summary as doubles (0.0 when missing).
    void storeResultSummary();

    void setSaveHook(save_hook_t hook) { saveHook = hook; }
    void setLoadHook(load_hook_t hook) { loadHook = hook; }
    void setScriptSyncHook(script_sync_hook_t hook) { scriptSyncHook = hook; }
    const save_hook_t& getSaveHook() const { return saveHook; }
    const load_hook_t& getLoadHook() const { return loadHook; }
    const script_sync_hook_t& getScriptSyncHook() const { return scriptSyncHook; }

    /// Adds the default boundaries to every boundary dictionary that has fewer: the sibling
    /// program's set when kind & 3, the wall set when (rebuild and kind == 12) or (not rebuild
    /// and kind & 12). Existing boundaries are never changed.
    void buildDefaultBoundaries(int kind, bool rebuild);

    /// Post-load step for a stored simulation result (a mesh on the boundary graph): gives its
    /// boundary solver the run-time links the file does not hold. Does nothing for other values.
    void relinkSimulationData(boost::any& parent, boost::any& value);

    /// The folder under which "ScriptEditor/" is found; empty (the default) is the working
    /// directory. Set at start-up, before any worker thread exists.
    static void setDataFolder(const std::string& folder);
    static std::string dataFolder();

private:
    void fillViewsParams();
    /// Whatever invalidates the simulation node or a stage before it puts the results out of
    /// date: installed on the simulation node the graph holds now.
    void watchSimulator();

    validator_graph_ptr_t validatorGraph;
    boost::shared_ptr<SimulationContext> simulationContext;
    std::vector<task_ptr_t> simulationTasks;
    std::vector<BoxDimension> box_dimensions;
    bool generateBoxDimensions = true;
    image_library_ptr_t imageLibrary;
    std::vector<View> views;
    parameter_map_t views_params;
    Settings application_settings;
    ky::math::vec2<double> startSize;
    save_hook_t saveHook;
    load_hook_t loadHook;
    script_sync_hook_t scriptSyncHook;
    parameter_map_t summry;
    parameter_map_t report_params;
    script_list_t scripts;
    std::atomic<bool> modified{false};
    std::atomic<bool> scriptsAllowed{true};
    bool resultsOfEarlierScripts = false;
    std::vector<HeldProjectValue> heldValues;
    /// Lives as long as this project: a node the graph lent out may outlive it.
    std::shared_ptr<char> aliveToken = std::make_shared<char>();
    ResultsState resultsState;

    template <class Archive>
    friend void saveProjectData(Archive& ar, const ProjectData& project, unsigned int version);
    template <class Archive>
    friend void loadProjectData(Archive& ar, ProjectData& project, unsigned int version);
};

} // namespace Termivo
