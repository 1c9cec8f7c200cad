// The program run on batch scripts under Xvfb: a slab project written by the test is loaded
// relative to the script's folder, simulated, saved, reloaded and merged, and the process ends
// with the code the script gives MainFrame.close, leaving the user's settings and recent-files
// list as they were. The plane slab's coupling coefficient is computed here:
// L2D = 1 m / (Rsi + d / λ + Rse).

#include "merge/MergeTestSupport.h"

#include "app/AppFiles.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/algorithms/Graph2DAutoAdiabaticAlgorithmValidator.h"
#include "project/LoadProjectValidator.h"
#include "project/ProjectFile.h"
#include "project/Settings.h"

#include "AppTestSupport.h"
#include "EarlierWall.h"

#include <gtest/gtest.h>
#include <wx/filehistory.h>
#include <wx/string.h>

#include <boost/pointer_cast.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace main_frame_project_scripts_test
{

using namespace merge_test;
using section_fixtures::material;
using termivo_test::TempFolder;

const double kRsi = 0.13, kRse = 0.04, kThickness = 0.3, kLambda = 1.0;

parameter_map_t& group(parameter_map_t& settings, const char* key)
{
    return boost::any_cast<parameter_map_t&>(settings.at(key));
}

/// Settings of a user who is not the one running the scripts: English, a 10 mm grid, ortho
/// snapping on.
Termivo::Settings englishSettings()
{
    Termivo::Settings settings;
    group(settings.parameters, "localization")["language"] = std::string("en_US");
    group(settings.parameters, "grid_and_axis")["grid_size"] = 0.01f;
    group(settings.parameters, "snap")["ortho"] = true;
    return settings;
}

/// A strip of the slab from x0 to x1, inside air (id 0) below, outside air (id 1) above, with
/// the program's default scripts and englishSettings() as the settings it carries (in
/// `language`); saved at `path`. The cut planes are adiabatic: a strip of the adiabatic
/// material lies beside each end that `adiabaticLeft` / `adiabaticRight` name.
void writeSlab(const std::string& path, double x0, double x1, bool adiabaticLeft = true,
               bool adiabaticRight = true, const std::string& ownScript = std::string(),
               const std::string& language = "en_US")
{
    Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
    project_ptr project = makeProject();
    Termivo::Settings carried = englishSettings();
    group(carried.parameters, "localization")["language"] = language;
    project->setApplicationSettings(carried);
    const Material adiabatic = ky::geometry::adiabaticStripMaterial();
    std::vector<std::pair<double, Material>> parts;
    if (adiabaticLeft)
        parts.push_back({x0, adiabatic});
    parts.push_back({x1, material(L"Concrete", kLambda)});
    if (adiabaticRight)
        parts.push_back({x1 + 0.1, adiabatic});
    draw(*project, strip(adiabaticLeft ? x0 - 0.1 : x0, kThickness, parts),
         bottomTop(kThickness, 0, 1, -1),
         {air_boundaries::airBoundary(0, 20.0, kRsi), air_boundaries::airBoundary(1, 0.0, kRse)});
    project->setDefaultScripts();
    if (!ownScript.empty())
        project->setScripts({{"simulation.py", ownScript}});
    std::string error;
    ASSERT_TRUE(project->save(std::wstring(path.begin(), path.end()), 0, &error)) << error;
}

class ScriptRuns : public ::testing::Test
{
protected:
    /// Runs the program on `script` (written into the folder) with a home of its own; the
    /// process's exit code, -1 when it did not end normally. The time limit only stops a hang:
    /// a sanitizer build on two busy CPUs takes over two minutes for the longest script.
    int run(const std::string& name, const std::string& script)
    {
        std::ofstream(folder.path() + "/" + name) << script;
        const std::string command = "cd '" + folder.path() + "' && " + environment() +
                                    " timeout 400 '" + TERMIVO_BINARY + "' '" + folder.path() +
                                    "/" + name + "' > '" + folder.path() + "/" + name +
                                    ".log' 2>&1";
        const int status = std::system(command.c_str());
        if (status == -1 || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    /// As run, with standard output and standard error kept apart in `out` and `err`.
    int run(const std::string& name, const std::string& script, std::string& out, std::string& err)
    {
        std::ofstream(folder.path() + "/" + name) << script;
        const std::string base = folder.path() + "/" + name;
        const std::string command = "cd '" + folder.path() + "' && " + environment() +
                                    " timeout 400 '" + TERMIVO_BINARY + "' '" + base + "' > '" +
                                    base + ".out' 2> '" + base + ".err'";
        const int status = std::system(command.c_str());
        out = termivo_test::lastRun(read(name + ".out"));
        err = termivo_test::lastRun(read(name + ".err"));
        if (status == -1 || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    /// As run, under a file-size limit of 0 (the signal it raises ignored): no file can take a
    /// byte, so every write fails. Standard error comes through a pipe into `err`.
    int runUnableToWrite(const std::string& name, const std::string& script, std::string& err)
    {
        std::ofstream(folder.path() + "/" + name) << script;
        const std::string command = "cd '" + folder.path() + "' && " + environment() +
                                    " timeout 400 '" + TERMIVO_BINARY + "' '" + folder.path() +
                                    "/" + name + "' 2>&1 >/dev/null";
        rlimit before{};
        if (getrlimit(RLIMIT_FSIZE, &before) != 0)
            return -1;
        rlimit full = before;
        full.rlim_cur = 0;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &full);
        std::FILE* pipe = popen(command.c_str(), "r");
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, oldHandler);
        if (!pipe)
            return -1;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            err.append(buffer, n);
        err = termivo_test::lastRun(err);
        const int status = pclose(pipe);
        if (status == -1 || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
    std::string read(const std::string& name) const
    {
        return termivo_test::readFile(folder.path() + "/" + name);
    }
    std::string log(const std::string& name) const { return read(name + ".log"); }
    /// The program's environment: the home of its own (the runner's per-user roots removed).
    std::string environment() const
    {
        return "env -u TERMIVO_USER_DATA_ROOT -u XDG_DATA_HOME HOME='" + home.path() +
               "' MESA_SHADER_CACHE_DISABLE=true";
    }
    /// The program's settings file under that home.
    std::wstring settingsFile() const
    {
        const std::string path =
            home.path() + "/.local/share/ZavokInteractive/termivo2/settings.bin";
        return std::wstring(path.begin(), path.end());
    }

    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no display: run under xvfb-run";
        ::mkdir((folder.path() + "/out").c_str(), 0755);
        // The per-user data folder is made one level at a time below this one.
        std::system(("mkdir -p '" + home.path() + "/.local/share'").c_str());
    }

    TempFolder folder, home;
};

double expectedL2D()
{
    return 1.0 / (kRsi + kThickness / kLambda + kRse);
}

// The user's own settings (Italian, a 5 mm grid, no ortho snapping) and recent projects are those
// of the next start: what the script's load took from the English slab held only while the script
// ran, and the slab never joins the list.
TEST_F(ScriptRuns, BatchSlabSimulatesSavesAndClosesWithItsCodeLeavingTheUsersSettings)
{
    Termivo::Settings users;
    group(users.parameters, "localization")["language"] = std::string("it_IT");
    group(users.parameters, "grid_and_axis")["grid_size"] = 0.005f;
    group(users.parameters, "snap")["ortho"] = false;
    std::system(("mkdir -p '" + home.path() + "/.local/share/ZavokInteractive/termivo2'").c_str());
    ASSERT_TRUE(users.save(settingsFile()));
    // The user's recent projects lie in a folder of their own; the script's are none of them.
    const std::string projects = home.path() + "/projects";
    ::mkdir(projects.c_str(), 0755);
    wxFileHistory recent(ZavokInteractiveWidgets::kFileHistoryEntries);
    for (const char* name : {"/b.svs", "/a.svs"})
    {
        termivo_test::writeFile(projects + name, "");
        recent.AddFileToHistory(wxString::FromUTF8(projects + name));
    }
    const std::string historyFile =
        home.path() + "/.local/share/ZavokInteractive/termivo2/fileHistory.bin";
    ASSERT_TRUE(ZavokInteractiveWidgets::saveFileHistory(
        recent, wxString::FromUTF8(historyFile).ToStdWstring()));
    const std::string history = termivo_test::readFile(historyFile);
    writeSlab(folder.path() + "/slab.svs", 0.0, 1.0);
    const int code = run("batch_slab.py",
                         "ok = MainFrame.loadProject('slab.svs')\n"
                         "sim = MainFrame.simulate() if ok else False\n"
                         "r = MainFrame.getResults()\n"
                         "saved = MainFrame.saveProjectAs('out/slab_res.svs')\n"
                         "with open(MainFrame.getScriptFolder() + '/out/result.txt', 'w') as f:\n"
                         "    f.write('%s %s %s %r\\n' % (ok, sim, saved, r.get('lf2d')))\n"
                         "MainFrame.generateReport()\n"
                         "MainFrame.saveReport('out/current.html')\n"
                         "MainFrame.invalidateProject()\n"
                         "MainFrame.generateReport()\n"
                         "MainFrame.saveReport('out/stale.html')\n"
                         "MainFrame.close(3)\n");
    EXPECT_EQ(code, 3) << log("batch_slab.py");
    std::istringstream result(read("out/result.txt"));
    std::string ok, sim, saved;
    double l2d = 0.0;
    result >> ok >> sim >> saved >> l2d;
    EXPECT_EQ(ok, "True") << log("batch_slab.py");
    EXPECT_EQ(sim, "True");
    EXPECT_EQ(saved, "True");
    EXPECT_NEAR(l2d, expectedL2D(), 0.001 * expectedL2D());
    EXPECT_NEAR(l2d, 2.12766, 0.001 * 2.12766);
    const std::string file = read("out/slab_res.svs");
    ASSERT_GE(file.size(), 36u);
    EXPECT_EQ(file.compare(0, 36, "ZAVOKINTERACTIVEQX2PROJECT0000000000"), 0);
    // The report of current results has no note; made out of date, it starts with one in the
    // words of its template. The slab stores none: it took the default template of the session's
    // language, Italian, before the script took the slab's English settings.
    const std::string current = read("out/current.html"), stale = read("out/stale.html");
    const std::string figure = wxString::Format("%.4f", expectedL2D()).utf8_string();
    EXPECT_NE(current.find(figure), std::string::npos) << figure;
    EXPECT_NE(current.find("Relazione di analisi termica"), std::string::npos);
    EXPECT_EQ(current.find("I risultati non sono aggiornati"), std::string::npos);
    const std::size_t note = stale.find("I risultati non sono aggiornati: il progetto \xC3\xA8 "
                                        "cambiato da quando sono stati calcolati.");
    EXPECT_NE(note, std::string::npos) << stale;
    EXPECT_EQ(stale.find("out of date"), std::string::npos);
    EXPECT_LT(note, stale.find(figure)) << "the note is not at the report's top";
    Termivo::Settings stored;
    ASSERT_TRUE(stored.load(settingsFile()));
    EXPECT_EQ(getParameterString("language", group(stored.parameters, "localization")), "it_IT");
    EXPECT_FLOAT_EQ(ky::floatParameter("grid_size", group(stored.parameters, "grid_and_axis")),
                    0.005f);
    EXPECT_FALSE(ky::boolParameter("ortho", group(stored.parameters, "snap")));
    EXPECT_EQ(termivo_test::readFile(historyFile), history);

    // A missing project: loadProject gives False, and the script's own code ends the run.
    EXPECT_EQ(run("missing.py", "ok = MainFrame.loadProject('nothing.svs')\n"
                                "MainFrame.close(1 if not ok else 0)\n"),
              1)
        << log("missing.py");
}

/// Every simulation setting of the project file at `path` as `expected` lists it.
template <std::size_t N>
void expectStoredSettings(const std::string& path, const earlier_wall::Setting (&expected)[N])
{
    project_ptr project = makeProject();
    Termivo::LoadProjectValidator load(std::wstring(path.begin(), path.end()), project);
    ASSERT_TRUE(load.validate()) << path;
    const auto node = earlier_wall::settingsNode(*project->getValidatorGraph());
    ASSERT_TRUE(node);
    earlier_wall::expectSettings(node->getParameterMap(), expected);
}

// Also a wall an earlier version simulated and saved (EarlierWall.h): its results come back as
// that version wrote them, every value (a digest of them all, as its script computed it). Its
// scripts were an earlier release: simulate() runs them again with today's, which add U and the
// L-factor table, and the settings stay as stored.
TEST_F(ScriptRuns, RoundTripThroughTheTextFormKeepsTheResults)
{
    writeSlab(folder.path() + "/slab.svs", 0.0, 1.0);
    termivo_test::writeFile(folder.path() + "/earlier.svs",
                            termivo_test::readFile(earlier_wall::path()));
    const int code = run("roundtrip.py",
                         "import hashlib\n"
                         "import Termivo\n"
                         "# Counts what the simulation scripts translate: whether they ran.\n"
                         "ran = []\n"
                         "original = Termivo.translate\n"
                         "def counted(*args):\n"
                         "    ran.append(1)\n"
                         "    return original(*args)\n"
                         "Termivo.translate = counted\n"
                         "def canonical(v):\n"
                         "    if isinstance(v, dict):\n"
                         "        return '{' + ','.join(repr(k) + ':' + canonical(v[k]) for k in "
                         "sorted(v)) + '}'\n"
                         "    if isinstance(v, list):\n"
                         "        return '[' + ','.join(canonical(x) for x in v) + ']'\n"
                         "    return repr(v)\n"
                         "assert MainFrame.loadProject('slab.svs')\n"
                         "assert MainFrame.simulate()\n"
                         "before = MainFrame.getResults()\n"
                         "assert MainFrame.saveProjectAs('out/copy.svp')\n"
                         "assert MainFrame.loadProject('out/copy.svp')\n"
                         "after = MainFrame.getResults()\n"
                         "assert MainFrame.loadProject('earlier.svs')\n"
                         "earlier = MainFrame.getResults()\n"
                         "keys = ['lf2d', 'uf', 'psi']\n"
                         "with open(MainFrame.getScriptFolder() + '/out/summary.txt', 'w') as f:\n"
                         "    f.write(repr([before.get(k) for k in keys]) + '\\n')\n"
                         "    f.write(repr([after.get(k) for k in keys]) + '\\n')\n"
                         "    f.write(hashlib.sha256(canonical(earlier).encode('utf-8'))"
                         ".hexdigest() + ' ' + repr(earlier.get('lf2d')) + '\\n')\n"
                         "opened = len(ran)\n"
                         "rerun = MainFrame.simulate()\n"
                         "simulated = len(ran)\n"
                         "again = MainFrame.getResults()\n"
                         "flows = again['simulation_1']\n"
                         "table = flows['advanced_results']['boundary'].get('l_table', [])\n"
                         "assert MainFrame.saveProjectAs('out/rerun.svs')\n"
                         "assert MainFrame.loadProject('out/rerun.svs')\n"
                         "reopened = len(ran)\n"
                         "current = MainFrame.simulate()\n"
                         "with open(MainFrame.getScriptFolder() + '/out/rerun.txt', 'w') as f:\n"
                         "    f.write('%s %r %r %r %r %d %d %d %d %s\\n' % (rerun, again['lf2d'],"
                         " flows['u'], flows['width'], table[0]['l2d'], len(table),"
                         " simulated - opened, len(ran) - reopened, opened, current))\n"
                         "MainFrame.close(0)\n");
    EXPECT_EQ(code, 0) << log("roundtrip.py");
    std::istringstream summary(read("out/summary.txt"));
    std::string before, after, earlier;
    std::getline(summary, before);
    std::getline(summary, after);
    std::getline(summary, earlier);
    EXPECT_EQ(earlier, std::string(earlier_wall::kResultsDigest) + " 1.7543859649122808");
    EXPECT_FALSE(before.empty()) << log("roundtrip.py");
    EXPECT_NE(before.find("2.12"), std::string::npos) << before;
    EXPECT_EQ(before, after);
    const std::string copy = read("out/copy.svp");
    EXPECT_NE(copy.find("serialization::archive"), std::string::npos);

    std::istringstream rerun(read("out/rerun.txt"));
    std::string ran, current;
    double lf2d = 0.0, u = 0.0, width = 0.0, l2d = 0.0;
    int rows = 0, rerunCalls = 0, reopenedCalls = -1, slabCalls = 0;
    rerun >> ran >> lf2d >> u >> width >> l2d >> rows >> rerunCalls >> reopenedCalls >> slabCalls >>
        current;
    EXPECT_EQ(ran, "True") << log("roundtrip.py");
    EXPECT_EQ(current, "True");
    // The slab ran the scripts before; the earlier wall's simulate() ran them again, and the
    // file today's program saved after it opens current.
    EXPECT_GT(slabCalls, 0);
    EXPECT_GT(rerunCalls, 0) << "simulate() gave the stored results";
    EXPECT_EQ(reopenedCalls, 0) << "ran again";
    const double expected = 1.0 / (kRsi + 0.2 / 0.5 + kRse);
    EXPECT_NEAR(lf2d, expected, 1e-9);
    EXPECT_NEAR(width, 1.0, 1e-9);
    EXPECT_NEAR(u, expected / 1.0, 1e-9);
    EXPECT_NEAR(l2d, expected, 1e-9);
    EXPECT_EQ(rows, 1);
    expectStoredSettings(folder.path() + "/out/rerun.svs", earlier_wall::kSettings);
}

TEST_F(ScriptRuns, MergingTheRightHalfGivesTheWholeSlab)
{
    writeSlab(folder.path() + "/left.svs", 0.0, 0.5, true, false);
    writeSlab(folder.path() + "/right.svs", 0.5, 1.0, false, true);
    const int code =
        run("merge.py", "assert MainFrame.loadProject('left.svs')\n"
                        "merged = MainFrame.mergeProject('right.svs')\n"
                        "sim = MainFrame.simulate()\n"
                        "r = MainFrame.getResults()\n"
                        "with open(MainFrame.getScriptFolder() + '/out/merge.txt', 'w') as f:\n"
                        "    f.write('%s %s %r\\n' % (merged, sim, r.get('lf2d')))\n"
                        "MainFrame.close(0)\n");
    EXPECT_EQ(code, 0) << log("merge.py");
    std::istringstream result(read("out/merge.txt"));
    std::string merged, sim;
    double l2d = 0.0;
    result >> merged >> sim >> l2d;
    EXPECT_EQ(merged, "True") << log("merge.py");
    EXPECT_EQ(sim, "True");
    EXPECT_NEAR(l2d, expectedL2D(), 0.001 * expectedL2D()) << log("merge.py");
}

// A boundary's value changed by a script reaches the next run, and the program then ends
// cleanly: the settings put back at the script's end once rebuilt the help, whose busy cursor
// GTK could not take in the refilled boundary panel.
TEST_F(ScriptRuns, ABoundaryValueAScriptSetsReachesTheRunAndTheProgramEndsCleanly)
{
    writeSlab(folder.path() + "/slab.svs", 0.0, 1.0, true, true);
    const int code =
        run("rsi.py", "assert MainFrame.loadProject('slab.svs')\n"
                      "MainFrame.updateBoundaryVariant({'surface_resistance': 0.25}, 'flows', 0)\n"
                      "sim = MainFrame.simulate()\n"
                      "r = MainFrame.getResults()\n"
                      "with open(MainFrame.getScriptFolder() + '/out/rsi.txt', 'w') as f:\n"
                      "    f.write('%s %r\\n' % (sim, r.get('lf2d')))\n"
                      "MainFrame.close(0)\n");
    EXPECT_EQ(code, 0) << log("rsi.py");
    std::istringstream result(read("out/rsi.txt"));
    std::string sim;
    double l2d = 0.0;
    result >> sim >> l2d;
    EXPECT_EQ(sim, "True") << log("rsi.py");
    const double expected = 1.0 / (0.25 + kThickness / kLambda + kRse);
    EXPECT_NEAR(l2d, expected, 0.001 * expected) << log("rsi.py");
}

// The same on a project saved in the other language: the user's settings put back at the
// script's end change the help's folder, and the program still ends with the script's code.
TEST_F(ScriptRuns, AScriptOnAProjectOfTheOtherLanguageEndsWithItsCode)
{
    struct Case
    {
        const char* user;
        const char* project;
    };
    for (const Case& c : {Case{"it_IT", "en_US"}, Case{"en_US", "it_IT"}})
    {
        SCOPED_TRACE(std::string(c.user) + " user, " + c.project + " project");
        Termivo::Settings users;
        group(users.parameters, "localization")["language"] = std::string(c.user);
        std::system(
            ("mkdir -p '" + home.path() + "/.local/share/ZavokInteractive/termivo2'").c_str());
        ASSERT_TRUE(users.save(settingsFile()));
        writeSlab(folder.path() + "/other.svs", 0.0, 1.0, true, true, std::string(), c.project);
        const int code =
            run("other.py",
                "assert MainFrame.loadProject('other.svs')\n"
                "MainFrame.updateBoundaryVariant({'surface_resistance': 0.25}, 'flows', 0)\n"
                "MainFrame.close(0)\n");
        EXPECT_EQ(code, 0) << log("other.py");
        Termivo::Settings stored;
        ASSERT_TRUE(stored.load(settingsFile()));
        EXPECT_EQ(getParameterString("language", group(stored.parameters, "localization")), c.user);
    }
}

// Values no run can use never reach one: a boundary value that is not a number of the right kind,
// or one beyond its range, fails the script's call and stores nothing, and the run after each
// gives the figure of what is stored. A λ the solver cannot take is refused with its reason.
TEST_F(ScriptRuns, BadBoundaryValuesAndConductivitiesFromAScriptNeverReachTheRun)
{
    writeSlab(folder.path() + "/slab.svs", 0.0, 1.0, true, true);
    const int code = run(
        "bad.py",
        "assert MainFrame.loadProject('slab.svs')\n"
        "out = open(MainFrame.getScriptFolder() + '/out/bad.txt', 'w')\n"
        "cases = [('nan', 1, 'surface_resistance', float('nan')),\n"
        "         ('inf', 1, 'surface_resistance', float('inf')),\n"
        "         ('text', 1, 'surface_resistance', 'abc'),\n"
        "         ('list', 1, 'surface_resistance', [1, 2]),\n"
        "         ('negative', 1, 'surface_resistance', -1.0),\n"
        "         ('hot', 0, 'air_temperature', 1e30),\n"
        "         ('cold', 1, 'air_temperature', -5000.0)]\n"
        "for name, index, key, value in cases:\n"
        "    try:\n"
        "        result = str(MainFrame.updateBoundaryVariant({key: value}, 'flows', index))\n"
        "    except Exception as e:\n"
        "        result = type(e).__name__\n"
        "    stored = MainFrame.getBoundary(index)['flows'].get(key)\n"
        "    MainFrame.simulate()\n"
        "    out.write('%s %s %r %r\\n' % (name, result, stored, "
        "MainFrame.getResults().get('lf2d')))\n"
        "for name, value in [('text', 'abc'), ('nan', float('nan')), ('negative', -1.0),\n"
        "                    ('huge', 1e15)]:\n"
        "    try:\n"
        "        result = str(MainFrame.setMaterialByName({'name': 'X', 'conductivity_x': value,\n"
        "                                                  'conductivity_y': 1.0}))\n"
        "    except Exception as e:\n"
        "        result = type(e).__name__ + ':' + str(e).replace(' ', '_')\n"
        "    out.write('lambda_%s %s\\n' % (name, result))\n"
        "out.close()\n"
        "MainFrame.close(0)\n");
    EXPECT_EQ(code, 0) << log("bad.py");
    struct Case
    {
        const char* name;
        const char* result;
        double stored;
        double rse; ///< of the run after it
        double rsi;
    };
    const std::vector<Case> cases = {
        {"nan", "ValueError", kRse, kRse, kRsi},      {"inf", "ValueError", kRse, kRse, kRsi},
        {"text", "TypeError", kRse, kRse, kRsi},      {"list", "TypeError", kRse, kRse, kRsi},
        {"negative", "ValueError", kRse, kRse, kRsi}, {"hot", "ValueError", 20.0, kRse, kRsi},
        {"cold", "ValueError", 0.0, kRse, kRsi},
    };
    std::istringstream lines(read("out/bad.txt"));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string name, result;
        double stored = -1, l2d = 0;
        lines >> name >> result >> stored >> l2d;
        EXPECT_EQ(name, c.name) << log("bad.py");
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(stored, c.stored);
        const double expected = 1.0 / (c.rsi + kThickness / kLambda + c.rse);
        EXPECT_NEAR(l2d, expected, 0.001 * expected);
    }
    const std::vector<std::pair<std::string, std::string>> lambdas = {
        {"lambda_text", "TypeError:conductivity_x_'abc'_is_not_a_number"},
        {"lambda_nan", "ValueError:conductivity_x_nan_is_not_finite"},
        {"lambda_negative", "ValueError:conductivity_x_-1.0_is_negative"},
        {"lambda_huge", "ValueError:conductivity_x_1000000000000000.0_is_above_1e+06_W/mK,_the_"
                        "largest_conductivity_the_solver_can_take"}};
    for (const auto& [name, result] : lambdas)
    {
        std::string readName, readResult;
        lines >> readName >> readResult;
        EXPECT_EQ(readName, name);
        EXPECT_EQ(readResult, result);
    }
}

// A script's boundary edit goes to an analysis page only, with keys that page knows, kinds among
// their choices and numbers within their ranges: anything else is a Python error naming it, with
// the boundary and the saved project byte for byte as before, and the run after it as before.
TEST_F(ScriptRuns, ABoundaryEditAScriptCannotPlaceIsRefusedAndStoresNothing)
{
    writeSlab(folder.path() + "/slab.svs", 0.0, 1.0, true, true);
    const int code =
        run("places.py", "assert MainFrame.loadProject('slab.svs')\n"
                         "assert MainFrame.saveProjectAs('before.svs')\n"
                         "out = open(MainFrame.getScriptFolder() + '/out/places.txt', 'w')\n"
                         "cases = [({'air_temperature': 5.0}, 'type'),\n"
                         "         ({'air_temperature': 5.0}, 'name'),\n"
                         "         ({'air_temperature': 5.0}, 'color'),\n"
                         "         ({'air_temperature': 5.0}, 'flow'),\n"
                         "         ({'surface_resistanse': 0.2}, 'flows'),\n"
                         "         ({'air_temperature_type': 'nonsense'}, 'flows'),\n"
                         "         ({'air_temperature_type': 'per_month',\n"
                         "           'air_temperature_per_month': [5.0] * 11 + [1e39]}, 'flows'),\n"
                         "         ({'flow_rate': -1e300}, 'flows')]\n"
                         "for values, page in cases:\n"
                         "    before = repr(MainFrame.getBoundary(1))\n"
                         "    try:\n"
                         "        result = str(MainFrame.updateBoundaryVariant(values, page, 1))\n"
                         "    except Exception as e:\n"
                         "        result = type(e).__name__ + ':' + str(e).replace(' ', '_')\n"
                         "    same = repr(MainFrame.getBoundary(1)) == before\n"
                         "    out.write('%s %s\\n' % (result, same))\n"
                         "assert MainFrame.saveProjectAs('after.svs')\n"
                         "MainFrame.simulate()\n"
                         "out.write('%r\\n' % MainFrame.getResults().get('lf2d'))\n"
                         "out.close()\n"
                         "MainFrame.close(0)\n");
    EXPECT_EQ(code, 0) << log("places.py");
    const char* const expected[] = {
        "ValueError:'type'_is_not_a_page_of_a_boundary:_flows,_dew_or_mold",
        "ValueError:'name'_is_not_a_page_of_a_boundary:_flows,_dew_or_mold",
        "ValueError:'color'_is_not_a_page_of_a_boundary:_flows,_dew_or_mold",
        "ValueError:'flow'_is_not_a_page_of_a_boundary:_flows,_dew_or_mold",
        "ValueError:surface_resistanse_is_not_a_key_of_the_page_flows",
        "ValueError:air_temperature_type_'nonsense'_is_none_of_its_choices",
        "ValueError:air_temperature_per_month_[5.0,_5.0,_5.0,_5.0,_5.0,_5.0,_5.0,_5.0,_5.0,_5.0,"
        "_5.0,_1e+39]_is_outside_its_range,_-1000_to_1000",
        "ValueError:flow_rate_-1e+300_is_outside_its_range,_-1e+06_to_1e+06",
    };
    std::istringstream lines(read("out/places.txt"));
    for (const char* e : expected)
    {
        std::string result, same;
        lines >> result >> same;
        EXPECT_EQ(result, e) << log("places.py");
        EXPECT_EQ(same, "True") << e;
    }
    double l2d = 0;
    lines >> l2d;
    EXPECT_NEAR(l2d, expectedL2D(), 0.001 * expectedL2D());
    EXPECT_EQ(read("before.svs"), read("after.svs")) << "the saved project byte for byte";
}

// A section element a script places is one a drawing can hold: an end, a band width and a width
// offset of 1e300 and a NaN offset are refused, nothing is added, and the heat-flow run's
// element figures are those of the one element placed, a band across the slab:
// U = 1 / (Rsi + d / λ + Rse) and L2D = 0.4 m × U.
TEST_F(ScriptRuns, ASectionElementNoDrawingCanHoldIsRefusedAndTheFiguresStayFinite)
{
    writeSlab(folder.path() + "/slab.svs", 0.0, 1.0, true, true);
    const int code = run(
        "elements.py", "assert MainFrame.loadProject('slab.svs')\n"
                       "out = open(MainFrame.getScriptFolder() + '/out/elements.txt', 'w')\n"
                       "calls = [(0.2, 0.0, 0.6, 0.0, 0.0, 0.8, 0.15),\n"
                       "         (0.2, 0.16, 1e300, 0.16, 0.0, 0.5),\n"
                       "         (0.2, 0.0, 0.6, 0.0, 0.0, 1e300),\n"
                       "         (0.2, 0.0, 0.6, 0.0, 0.0, 0.8, 1e300),\n"
                       "         (0.2, 0.0, 0.6, 0.0, float('nan'), 0.8, 0.15)]\n"
                       "for args in calls:\n"
                       "    try:\n"
                       "        result = str(MainFrame.addSectionElement(*args))\n"
                       "    except Exception as e:\n"
                       "        result = type(e).__name__\n"
                       "    out.write(result + '\\n')\n"
                       "MainFrame.simulate()\n"
                       "flows = MainFrame.getResults().get('simulation_1', {})\n"
                       "group = flows.get('advanced_results', {}).get('elements_1', {})\n"
                       "pages = [k for k in sorted(group) if k.startswith('element_')]\n"
                       "out.write('%d\\n' % len(pages))\n"
                       "for k in pages:\n"
                       "    out.write('%r %r %r\\n' % (group[k].get('length'), group[k].get('u'),\n"
                       "                               group[k].get('l2d')))\n"
                       "out.close()\n"
                       "MainFrame.close(0)\n");
    EXPECT_EQ(code, 0) << log("elements.py");
    std::istringstream lines(read("out/elements.txt"));
    for (const char* expected : {"True", "ValueError", "ValueError", "ValueError", "ValueError"})
    {
        std::string result;
        lines >> result;
        EXPECT_EQ(result, expected) << log("elements.py");
    }
    int pages = 0;
    lines >> pages;
    ASSERT_EQ(pages, 1) << "nothing added by a refused call";
    double length = 0, u = 0, l2d = 0;
    lines >> length >> u >> l2d;
    const double expectedU = 1.0 / (kRsi + kThickness / kLambda + kRse);
    EXPECT_NEAR(length, 0.4, 1e-12);
    EXPECT_NEAR(u, expectedU, 0.001 * expectedU);
    EXPECT_NEAR(l2d, 0.4 * expectedU, 0.001 * expectedU);
}

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A project holding a value an earlier release let through opens with it held to its range; a
// script, which shows no box, is told on standard error, once, naming the boundary, the key and
// both numbers, and the program ends with the script's code.
TEST_F(ScriptRuns, AValueHeldWhileAScriptOpensAProjectIsToldOnStandardError)
{
    const std::string path = folder.path() + "/held.svs";
    writeSlab(path, 0.0, 1.0);
    {
        project_ptr project = makeProject();
        const std::wstring wide(path.begin(), path.end());
        ASSERT_NO_THROW(project->load(wide, Termivo::CurrentProjectFileKind, 0));
        auto dictionary = project->getValidatorGraph()->getDictionaryValidator(0, 0, 0);
        auto inside = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
            dictionary->get("boundaries", "boundary0").lock());
        ASSERT_TRUE(inside);
        parameter_map_t* flows = ky::findParameterMap("flows", inside->getParameterMap());
        ASSERT_TRUE(flows);
        (*flows)["air_temperature"] = 1e30; // what an earlier release's page stored
        std::string error;
        ASSERT_TRUE(project->save(wide, 0, &error)) << error;
    }
    std::string out, err;
    const int code = run("held.py",
                         "print('loaded', MainFrame.loadProject('held.svs'))\n"
                         "print('t', MainFrame.getBoundary(0)['flows']['air_temperature'])\n"
                         "MainFrame.close(5)\n",
                         out, err);
    EXPECT_EQ(code, 5) << out << err;
    EXPECT_NE(out.find("loaded True\n"), std::string::npos) << out << err;
    EXPECT_NE(out.find("t 1000.0\n"), std::string::npos) << out << err;
    EXPECT_EQ(occurrences(err, "\"Inside\", flows air_temperature: 1e+30 \u2192 1000"), 1u) << err;
}

// A script's close writes the libraries, as the window's close does, while it can still tell:
// each file that takes no byte is named on standard error once, with the reason, and the
// program ends with the script's code.
TEST_F(ScriptRuns, ALibraryAScriptsCloseCannotWriteIsToldOnStandardError)
{
    std::string err;
    EXPECT_EQ(runUnableToWrite("close.py", "MainFrame.close(3)\n", err), 3) << err;
    const std::string data = home.path() + "/.local/share/ZavokInteractive/termivo2/";
    std::vector<std::string> lines;
    std::istringstream stream(err);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    for (const std::string file : {"customMaterials.bin", "boundaries.bin", "labels.bin"})
    {
        SCOPED_TRACE(file);
        // A line the file alone, under the user's data folder, with the reason on the next.
        int told = 0;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].compare(0, data.size(), data) == 0 && lines[i].size() > file.size() &&
                lines[i].compare(lines[i].size() - file.size() - 1, std::string::npos,
                                 "/" + file) == 0 &&
                !lines[i + 1].empty())
                ++told;
        EXPECT_EQ(told, 1) << err;
    }
}

// A batch job is heard on the terminal: what it prints on standard output, tracebacks on
// standard error. One that raises or calls sys.exit ends the program (1, or its exit code)
// instead of leaving a window open that nobody watches; a script that cannot be read too.
TEST_F(ScriptRuns, BatchScriptsAreHeardAndOneThatRaisesEndsTheProgram)
{
    struct Case
    {
        const char* name;
        const char* script;
        int code;
        const char* out; // at the end of standard output
        const char* err; // in standard error ("": no traceback there)
    };
    const Case cases[] = {
        {"talks.py", "print('hello from', __file__.rsplit('/', 1)[-1])\nMainFrame.close(0)\n", 0,
         "hello from talks.py\n", ""},
        {"raises.py", "print('before')\nraise RuntimeError('job failed')\n", 1, "before\n",
         "RuntimeError: job failed"},
        {"exits.py", "import sys\nprint('leaving')\nsys.exit(4)\n", 4, "leaving\n",
         "SystemExit: 4"},
        {"syntax.py", "print('never'\n", 1, "", "SyntaxError"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string out, err;
        EXPECT_EQ(run(c.name, c.script, out, err), c.code) << out << err;
        EXPECT_TRUE(out.size() >= std::strlen(c.out) &&
                    out.compare(out.size() - std::strlen(c.out), std::string::npos, c.out) == 0)
            << out << err;
        if (*c.err)
        {
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
            EXPECT_NE(err.find(std::string("File \"") + folder.path() + "/" + c.name + "\""),
                      std::string::npos)
                << err;
        }
        else
            EXPECT_EQ(err.find("Traceback"), std::string::npos) << err;
    }
    // "__file__" is the script's absolute path.
    std::string out, err;
    EXPECT_EQ(run("where.py", "print(__file__)\nMainFrame.close(0)\n", out, err), 0) << err;
    EXPECT_NE(out.find(folder.path() + "/where.py\n"), std::string::npos) << out;
}

// Every value getResults hands back is a plain Python value (no holder objects); a simulation
// whose own script raises makes simulate() give False and puts the script's traceback on
// standard error, where the job's log has it.
TEST_F(ScriptRuns, ResultsArePlainAndAFailedSimulationSaysWhyOnStandardError)
{
    writeSlab(folder.path() + "/slab.svs", 0.0, 1.0);
    writeSlab(folder.path() + "/broken.svs", 0.0, 1.0, true, true,
              "def mesh():\n    raise ValueError('the mesh is not ready')\nmesh()\n");
    std::string out, err;
    const int code = run("plain.py",
                         "import Termivo\n"
                         "def plain(v):\n"
                         "    if isinstance(v, dict):\n"
                         "        return all(isinstance(k, str) and plain(x) for k, x in "
                         "v.items())\n"
                         "    if isinstance(v, list):\n"
                         "        return all(plain(x) for x in v)\n"
                         "    return isinstance(v, (int, float, str, bool))\n"
                         "assert MainFrame.loadProject('slab.svs')\n"
                         "assert MainFrame.simulate()\n"
                         "r = MainFrame.getResults()\n"
                         "print('plain', plain(r), len(r) > 3)\n"
                         "print('lf2d', r['lf2d'])\n"
                         "assert MainFrame.loadProject('broken.svs')\n"
                         "print('simulated', MainFrame.simulate())\n"
                         "MainFrame.close(0)\n",
                         out, err);
    EXPECT_EQ(code, 0) << out << err;
    EXPECT_NE(out.find("plain True True\n"), std::string::npos) << out << err;
    const std::size_t at = out.find("lf2d ");
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NEAR(std::stod(out.substr(at + 5)), expectedL2D(), 0.001 * expectedL2D());
    EXPECT_NE(out.find("simulated False\n"), std::string::npos) << out << err;
    EXPECT_NE(err.find("ValueError: the mesh is not ready"), std::string::npos) << err;
    EXPECT_NE(err.find("File \"simulation.py\", line 2, in mesh"), std::string::npos) << err;
}

} // namespace main_frame_project_scripts_test
