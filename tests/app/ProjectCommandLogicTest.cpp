// The window-free decisions of the project, settings, report and help commands.

#include "app/ProjectCommandLogic.h"
#include "core/Vec.h"
#include "project/Settings.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <cstdlib>
#include <limits>
#include <unistd.h>
#include <utility>

namespace project_command_logic_test
{

using namespace Termivo;

// The result refers to the map stored inside the settings, so a test can write through it. A
// missing key makes at() throw and a value that is no map makes the cast throw, so a mistyped
// group name ends the test instead of quietly creating an empty group.
parameter_map_t& group(parameter_map_t& settings, const char* key)
{
    // The cast has to name a reference type: it then reaches the stored map itself, where a cast
    // to the plain type would hand out a copy and lose the caller's assignment.
    return boost::any_cast<parameter_map_t&>(settings.at(key));
}

// Overload for const maps such as the merge results. Callers cannot use operator[] on it, so
// reading a key can never add one to the map under test.
const parameter_map_t& group(const parameter_map_t& settings, const char* key)
{
    return boost::any_cast<const parameter_map_t&>(settings.at(key));
}

TEST(ProjectTitleTable, NamesTheFileAndAnOlderWriter)
{
    struct Case
    {
        const wchar_t *path, *version, *title;
    };
    // The version is appended when it is neither empty nor the running one: with 2.0.9 running,
    // "1.9.3" and also the later "2.1.0" are shown, while "2.0.9" and "" are not. Without a path
    // the title is the bare program name, whatever the version says.
    const Case cases[] = {
        {L"", L"1.9.3", L"Sporvex"},
        {L"/tmp/x/a.svs", L"", L"Sporvex - a.svs"},
        {L"/tmp/x/a.svs", L"2.0.9", L"Sporvex - a.svs"},
        {L"/tmp/x/a.svs", L"1.9.3", L"Sporvex - a.svs (v1.9.3)"},
        {L"b.svp", L"2.1.0", L"Sporvex - b.svp (v2.1.0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(projectTitle(L"Sporvex", c.path, c.version), c.title) << c.path << c.version;
    // The table's third row relies on this value. When the program version moves on, this line and
    // that row have to change together.
    EXPECT_EQ(programVersionText(), L"2.0.9");
}

// Three outcomes are kept apart: 8 and 2 are read, 1 and 4 are recognised but refused, and numbers
// such as -1 and 12 count as unknown rather than refused.
TEST(ProjectKinds, OnlyCurrentFilesAreReadAndTvtIsUnknown)
{
    EXPECT_EQ(projectKindAction(8), ProjectKindAction::Read);
    EXPECT_EQ(projectKindAction(2), ProjectKindAction::Read);
    EXPECT_EQ(projectKindAction(1), ProjectKindAction::Refuse);
    EXPECT_EQ(projectKindAction(4), ProjectKindAction::Refuse);
    EXPECT_EQ(projectKindAction(-1), ProjectKindAction::Unknown);
    EXPECT_EQ(projectKindAction(12), ProjectKindAction::Unknown);
}

TEST(SaveTargetTable, SvsAndSvpAreWrittenOthersAskForAName)
{
    struct Case
    {
        const wchar_t* path;
        bool direct;
        int flags;
    };
    // Only an exact, lower-case extension at the very end of the path allows a direct save.
    // "/p/a.SVS", "/p/a.svs.bak" and a folder called ".svs" do not qualify. The flags are 2 for
    // ".svp" and 0 in the other rows, including those that ask for a name.
    const Case cases[] = {
        {L"/p/a.svs", true, 0},  {L"/p/a.svp", true, 2},      {L"", false, 0},
        {L"/p/a.qdr", false, 0}, {L"/p/a.tvt", false, 0},     {L"/p/.svs/x", false, 0},
        {L"/p/a.SVS", false, 0}, {L"/p/a.svs.bak", false, 0},
    };
    for (const Case& c : cases)
    {
        const SaveTarget t = saveTargetFor(c.path);
        EXPECT_EQ(t.direct, c.direct) << c.path;
        EXPECT_EQ(t.flags, c.flags) << c.path;
    }
    EXPECT_EQ(withProjectExtension(L"/p/a"), L"/p/a.svs");
    EXPECT_EQ(withProjectExtension(L"/p/a.svp"), L"/p/a.svp");
    // A foreign extension is kept as part of the name and ".svs" is added after it, so "a.qdr"
    // becomes "a.qdr.svs". A lone trailing dot is absorbed instead: "a." gives "a.svs", not
    // "a..svs".
    EXPECT_EQ(withProjectExtension(L"/p/a.qdr"), L"/p/a.qdr.svs");
    EXPECT_EQ(withProjectExtension(L"/p/a."), L"/p/a.svs");
    // This matches the case-sensitive test in saveTargetFor: since ".SVS" is not accepted there,
    // the exact extension is still added here and the result can be saved directly.
    EXPECT_EQ(withProjectExtension(L"/p/a.SVS"), L"/p/a.SVS.svs");
    EXPECT_EQ(withProjectExtension(L"/p.svs/a"), L"/p.svs/a.svs");
}

TEST(SaveAsProposal, TheProjectsOwnNameAsThisEditionsFile)
{
    // Unlike withProjectExtension, the proposal replaces a foreign extension: "frame.qdr" becomes
    // "frame.svs". A dot in a folder name is ignored, and a leading dot belongs to the name, so
    // ".qdr" becomes ".qdr.svs". An untitled project gets no proposal.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"", L""},
        {L"/p/wall.svs", L"wall.svs"},
        {L"/p/wall.svp", L"wall.svp"},
        {L"/p/frame.qdr", L"frame.svs"},
        {L"/p/v1.2/frame", L"frame.svs"},
        {L"/p/.qdr", L".qdr.svs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedSaveName(c.first), c.second)
            << wxString(c.first).utf8_string();
}

// Both arguments must be true for the question to appear; either one being false is enough to
// suppress it.
TEST(SaveQuestion, OnlyModifiedProjectsAndNeverForScripts)
{
    EXPECT_TRUE(shouldAskToSave(true, true));
    EXPECT_FALSE(shouldAskToSave(false, true));
    EXPECT_FALSE(shouldAskToSave(true, false));
}

TEST(ProjectSettingsMerge, TakesTypedValuesOfTheFourGroupsOnly)
{
    Settings current;
    // Set explicitly so that "it_IT" in the merged result can only have come from the stored
    // project, whatever language a new Settings starts with.
    group(current.parameters, "localization")["language"] = std::string("en_US");
    Settings stored;
    group(stored.parameters, "localization")["language"] = std::string("it_IT");
    group(stored.parameters, "localization")["units"] = std::string("US");
    group(stored.parameters, "snap")["grid"] = false;
    group(stored.parameters, "grid_and_axis")["grid_size"] = 0.01f;
    group(stored.parameters, "color")["background"] = ky::math::vec4<float>(1, 0, 0, 1);
    group(stored.parameters, "gui")["fsaa"] = std::string("high"); // not a project group
    group(stored.parameters, "width")["construction_lines"] = 7.0f;

    // The merge returns a new map: values of localization, snap, grid_and_axis and color come from
    // the second argument, and other groups keep those of the first.
    const parameter_map_t merged = mergeProjectSettings(current.parameters, stored.parameters);
    EXPECT_EQ(getParameterString("language", group(merged, "localization")), "it_IT");
    EXPECT_EQ(getParameterString("units", group(merged, "localization")), "US");
    EXPECT_FALSE(ky::boolParameter("grid", group(merged, "snap")));
    EXPECT_FLOAT_EQ(ky::floatParameter("grid_size", group(merged, "grid_and_axis")), 0.01f);
    ky::math::vec4<float> colour;
    // The colour comes back through the last argument and the return value tells whether it was
    // found, so the test stops here rather than compare an unset colour.
    ASSERT_TRUE(ky::getColorParameter("background", group(merged, "color"), colour));
    EXPECT_FLOAT_EQ(colour.x, 1.0f);
    EXPECT_FLOAT_EQ(colour.y, 0.0f);
    // "none" here and 1.0 below are what a new Settings holds. The project's "high" and 7.0 must
    // not get through, because gui and width are outside the merged groups.
    EXPECT_EQ(getParameterString("fsaa", group(merged, "gui")), "none");
    EXPECT_FLOAT_EQ(ky::floatParameter("construction_lines", group(merged, "width")), 1.0f);
}

TEST(ProjectSettingsMerge, MissingGroupsAndBadValuesKeepTheCurrentOnes)
{
    Settings current;
    // The stored map below has no snap group at all, so this value shows that a missing group
    // leaves the current one alone.
    group(current.parameters, "snap")["ortho"] = false;
    group(current.parameters, "grid_and_axis")["grid_size"] = 0.005f;
    group(current.parameters, "localization")["units"] = std::string("US");

    parameter_map_t stored; // a project written without application settings, then damaged
    parameter_map_t localization;
    localization["language"] = 3;                    // wrong type
    localization["units"] = std::string("imperial"); // not a choice
    localization["injected"] = std::string("x");     // unknown key
    stored["localization"] = localization;
    parameter_map_t grid;
    // NaN compares false with every number, so a check written as "size <= 0" would let it
    // through; the merge has to reject it as well.
    grid["grid_size"] = std::numeric_limits<float>::quiet_NaN();
    grid["grid_visible"] = 1.0; // a double where a bool belongs
    stored["grid_and_axis"] = grid;
    // Here the group itself has the wrong type. The merged entry must still be a map, or every
    // later cast of it to a parameter map would throw.
    stored["color"] = std::string("not a group");

    const parameter_map_t merged = mergeProjectSettings(current.parameters, stored);
    EXPECT_EQ(getParameterString("units", group(merged, "localization")), "US");
    EXPECT_EQ(group(merged, "localization").count("injected"), 0u);
    // Compared with the current settings rather than a literal, because this test never sets the
    // language and relies on whatever a new Settings holds.
    EXPECT_EQ(getParameterString("language", group(merged, "localization")),
              getParameterString("language", group(current.parameters, "localization")));
    EXPECT_FLOAT_EQ(ky::floatParameter("grid_size", group(merged, "grid_and_axis")), 0.005f);
    EXPECT_TRUE(ky::boolParameter("grid_visible", group(merged, "grid_and_axis")));
    EXPECT_FALSE(ky::boolParameter("ortho", group(merged, "snap")));
    EXPECT_TRUE(merged.at("color").type() == typeid(parameter_map_t));

    // Zero or negative grid sizes could not be drawn.
    group(stored, "grid_and_axis")["grid_size"] = 0.0f;
    // The stored map is reused with 0.0 in place of NaN, and the current 0.005 must survive once
    // more.
    EXPECT_FLOAT_EQ(
        ky::floatParameter(
            "grid_size", group(mergeProjectSettings(current.parameters, stored), "grid_and_axis")),
        0.005f);
}

// What a load does when it takes the project's settings without asking.
void takeProjectSettings(ScriptSettings& state, parameter_map_t& settings, const Settings& project)
{
    // This has to come before the merge: it is the last moment at which the settings still hold
    // the user's values, which scriptEnded may have to give back.
    state.takingProjectSettings(settings);
    settings = mergeProjectSettings(settings, project.parameters);
}

std::string languageOf(const parameter_map_t& settings)
{
    return getParameterString("language", group(settings, "localization"));
}

TEST(ScriptSettingsTest, WhatAScriptsLoadTakesWithoutAskingGoesWhenTheScriptEnds)
{
    Settings users;
    group(users.parameters, "localization")["language"] = std::string("it_IT");
    group(users.parameters, "grid_and_axis")["grid_size"] = 0.005f;
    Settings english;
    group(english.parameters, "localization")["language"] = std::string("en_US");
    group(english.parameters, "grid_and_axis")["grid_size"] = 0.01f;
    Settings noSnap;
    group(noSnap.parameters, "localization")["language"] = std::string("en_US");
    group(noSnap.parameters, "snap")["grid"] = false;

    // Outside a script a load's settings are the user's choice (the question's "Yes", or the
    // question silenced): nothing comes back.
    {
        ScriptSettings state;
        parameter_map_t settings = users.parameters;
        takeProjectSettings(state, settings, english);
        // False means nothing was given back. Without scriptStarted the values taken are final, so
        // the project's language stays.
        EXPECT_FALSE(state.scriptEnded(settings));
        EXPECT_EQ(languageOf(settings), "en_US");
    }
    // A script loading two projects without asking: theirs hold while it runs; at its end the
    // user's values of the four groups, and nothing else changed meanwhile goes back.
    {
        ScriptSettings state;
        parameter_map_t settings = users.parameters;
        state.scriptStarted();
        takeProjectSettings(state, settings, english);
        // By now the settings hold the first project's values. If this second load recorded them
        // as the user's, the script's end would bring back en_US instead of it_IT.
        takeProjectSettings(state, settings, noSnap);
        EXPECT_EQ(languageOf(settings), "en_US");
        EXPECT_FALSE(ky::boolParameter("grid", group(settings, "snap")));
        // The warnings group is not one a project can change, so this edit must survive the end of
        // the script. It guards against restoring the whole settings map.
        group(settings, "warnings")["delete_lines"] = false; // silenced during the script
        EXPECT_TRUE(state.scriptEnded(settings));
        EXPECT_FALSE(state.scriptRunning());
        EXPECT_EQ(languageOf(settings), "it_IT");
        EXPECT_FLOAT_EQ(ky::floatParameter("grid_size", group(settings, "grid_and_axis")), 0.005f);
        // The user's snap grid was never set above, so true is the starting value of a new
        // Settings, back after the second project turned it off.
        EXPECT_TRUE(ky::boolParameter("grid", group(settings, "snap")));
        EXPECT_FALSE(ky::boolParameter("delete_lines", group(settings, "warnings")));
        // The first call uses up the remembered values. Giving them back twice would overwrite
        // choices the user makes after the script.
        EXPECT_FALSE(state.scriptEnded(settings)) << "given back once";
    }
}

TEST(LanguageFolders, OnlyTheTwoLanguagesReachAPath)
{
    Settings settings;
    // A reference into the settings, so each case below changes the language that the path
    // functions read.
    parameter_map_t& localization = group(settings.parameters, "localization");
    struct Case
    {
        const char* language;
        const wchar_t* folder;
    };
    // The language is matched against the two known names and never pasted into a path as it
    // stands: both "../../etc" and "de_DE" end up in the en_US folders.
    const Case cases[] = {
        {"it_IT", L"it_IT"}, {"en_US", L"en_US"}, {"../../etc", L"en_US"}, {"de_DE", L"en_US"}};
    for (const Case& c : cases)
    {
        localization["language"] = std::string(c.language);
        const std::wstring lang(c.folder);
        EXPECT_EQ(docFolder(L"/opt/t", settings.parameters), L"/opt/t/Doc/" + lang + L"/");
        EXPECT_EQ(printTemplatePath(L"/opt/t", settings.parameters, PrintTemplate::Areas),
                  L"/opt/t/Reports/Sporvex/" + lang + L"/areas.xml");
        EXPECT_EQ(printTemplatePath(L"/opt/t", settings.parameters, PrintTemplate::Viewport),
                  L"/opt/t/Reports/Sporvex/" + lang + L"/viewport.xml");
        // The default and font folders lie under the program folder, the second argument, while
        // the user's library lies under the third.
        const LibraryFolders f = libraryFolders(settings.parameters, L"/opt/t", L"/home/u/T");
        EXPECT_EQ(f.defaultFolder, L"/opt/t/Data/" + lang);
        EXPECT_EQ(f.fontsFolder, L"/opt/t/Fonts/" + lang);
        EXPECT_EQ(f.userFolder, L"/home/u/T/Data/" + lang);
    }
    // A missing key falls back to en_US just as an unknown value does, and does not throw.
    localization.erase("language");
    EXPECT_EQ(documentLanguage(settings.parameters), "en_US");
    EXPECT_EQ(printTemplatePath(L"/p", settings.parameters, PrintTemplate::Boundary),
              L"/p/Reports/Sporvex/en_US/boundary.xml");
    EXPECT_EQ(printTemplatePath(L"/p", settings.parameters, PrintTemplate::Isotherms),
              L"/p/Reports/Sporvex/en_US/isotherms.xml");
}

TEST(LanguageFolders, CustomUserFolderAsItStandsAndEmptyFallsBack)
{
    Settings settings;
    parameter_map_t& gui = group(settings.parameters, "gui");
    // With the default switched off, the custom folder is returned unchanged, with no "Data" or
    // language part added.
    gui["use_user_data_default_folder"] = false;
    gui["user_data_default_folder"] = std::wstring(L"/srv/libs");
    EXPECT_EQ(libraryFolders(settings.parameters, L"/p", L"/u").userFolder, L"/srv/libs");
    // An empty custom folder counts as none, so the default applies although it is switched off.
    gui["user_data_default_folder"] = std::wstring();
    EXPECT_EQ(libraryFolders(settings.parameters, L"/p", L"/u").userFolder, L"/u/Data/en_US");
    // The flag wins over the text: a custom folder that is still filled in is ignored while the
    // default is in use.
    gui["use_user_data_default_folder"] = true;
    gui["user_data_default_folder"] = std::wstring(L"/srv/libs");
    EXPECT_EQ(libraryFolders(settings.parameters, L"/p", L"/u").userFolder, L"/u/Data/en_US");
}

TEST(SettingsMessages, LanguageAndAntiAliasingAreReportedApart)
{
    Settings before;
    Settings after = before;
    EXPECT_FALSE(compareSettings(before.parameters, after.parameters).language);
    EXPECT_FALSE(compareSettings(before.parameters, after.parameters).fsaa);
    // Units share the localization group with the language, so the comparison must look at the
    // language key and not at the group as a whole.
    group(after.parameters, "localization")["units"] = std::string("US");
    EXPECT_FALSE(compareSettings(before.parameters, after.parameters).language);
    // Picks whichever language is not the current one, so the change is real even if the default
    // language is altered one day.
    group(after.parameters, "localization")["language"] =
        std::string(documentLanguage(before.parameters) == "it_IT" ? "en_US" : "it_IT");
    group(after.parameters, "gui")["fsaa"] = std::string("high");
    const SettingsChange change = compareSettings(before.parameters, after.parameters);
    EXPECT_TRUE(change.language);
    EXPECT_TRUE(change.fsaa);
    // An empty map stands for settings without a gui group: the comparison must cope with that and
    // still report "high" as a change.
    EXPECT_TRUE(compareSettings(parameter_map_t(), after.parameters).fsaa);
}

TEST(SettingsDialogValues, MergeKeepsWhatTheDialogDoesNotShow)
{
    Settings stored;
    parameter_map_t& settings = stored.parameters;
    // Three things the dialog does not know are planted: a key in a known group, a whole group,
    // and a plain value at the top level. Each must outlive the merge.
    group(settings, "gui")["from_a_newer_program"] = 7;
    settings["newer_group"] = parameter_map_t{{"key", std::string("kept")}};
    settings["newer_value"] = 1.5;

    // What the dialog gives back: only keys that have descriptors, one of them changed.
    parameter_map_t edited = Settings().parameters;
    group(edited, "gui")["fsaa"] = std::string("high");
    group(edited, "localization")["units"] = std::string("US");
    // Merges in place and key by key. Replacing the gui group with the edited one would drop
    // "from_a_newer_program".
    mergeEditedSettings(settings, edited);

    EXPECT_EQ(getParameterString("fsaa", group(settings, "gui")), "high");
    EXPECT_EQ(getParameterString("units", group(settings, "localization")), "US");
    EXPECT_EQ(boost::any_cast<int>(group(settings, "gui").at("from_a_newer_program")), 7);
    EXPECT_EQ(getParameterString("key", group(settings, "newer_group")), "kept");
    EXPECT_EQ(boost::any_cast<double>(settings.at("newer_value")), 1.5);
    // A group the dialog gives where the settings hold no map (or another type) is taken whole.
    settings["snap"] = 3;
    mergeEditedSettings(settings, edited);
    EXPECT_EQ(group(settings, "snap").size(), group(edited, "snap").size());
    EXPECT_TRUE(boost::any_cast<bool>(group(settings, "snap").at("grid")));
}

TEST(HelpLinks, LocalTargetsStayInsideTheProgramFolder)
{
    const std::wstring program = L"/opt/termivo";
    const std::wstring doc = L"/opt/termivo/Doc/en_US/";
    struct Case
    {
        const wchar_t* href;
        HelpLinkAction::Kind kind;
        const wchar_t* url;
    };
    // Relative links start from the doc folder, and a leading "/" means the program folder, so
    // "/Reports/" is "/opt/termivo/Reports/". Three steps up from "/opt/termivo/Doc/en_US/" reach
    // "/opt/", hence "../../../etc/passwd.pdf" is refused. Extensions and the https scheme are
    // matched in any case, and of the schemes listed only https is opened. A URL is filled in for
    // OpenExternal alone.
    const Case cases[] = {
        {L"video.flv", HelpLinkAction::OpenExternal, L"file:///opt/termivo/Doc/en_US/video.flv"},
        {L"manual.PDF", HelpLinkAction::OpenExternal, L"file:///opt/termivo/Doc/en_US/manual.PDF"},
        {L"model.skp", HelpLinkAction::OpenExternal, L"file:///opt/termivo/Doc/en_US/model.skp"},
        {L"page.shtml", HelpLinkAction::OpenExternal, L"file:///opt/termivo/Doc/en_US/page.shtml"},
        {L"chapter2.htm", HelpLinkAction::Follow, L""},
        {L"chapter2.htm#results", HelpLinkAction::Follow, L""},
        {L"#top", HelpLinkAction::Follow, L""},
        {L"../it_IT/contents.htm", HelpLinkAction::Follow, L""},
        {L"/Doc/en_US/", HelpLinkAction::OpenExternal, L"file:///opt/termivo/Doc/en_US/"},
        {L"/Reports/", HelpLinkAction::OpenExternal, L"file:///opt/termivo/Reports/"},
        {L"/../../etc/", HelpLinkAction::Refuse, L""},
        {L"/Doc/../../", HelpLinkAction::Refuse, L""},
        {L"../../../etc/passwd.pdf", HelpLinkAction::Refuse, L""},
        {L"../../../../etc/passwd", HelpLinkAction::Refuse, L""},
        {L"/etc/passwd", HelpLinkAction::Refuse, L""},
        {L"https://example.org/guide", HelpLinkAction::OpenExternal, L"https://example.org/guide"},
        {L"HTTPS://example.org/", HelpLinkAction::OpenExternal, L"HTTPS://example.org/"},
        {L"http://example.org/", HelpLinkAction::Refuse, L""},
        {L"file:///etc/passwd", HelpLinkAction::Refuse, L""},
        {L"javascript:alert(1)", HelpLinkAction::Refuse, L""},
        {L"mailto:a@b.c", HelpLinkAction::Refuse, L""},
    };
    for (const Case& c : cases)
    {
        const HelpLinkAction a = resolveHelpLink(c.href, program, doc);
        EXPECT_EQ(a.kind, c.kind) << c.href;
        EXPECT_EQ(a.url, c.url) << c.href;
    }
    // A folder whose name only starts like the program folder is outside it.
    EXPECT_EQ(resolveHelpLink(L"../../../termivo2/x.pdf", program, doc).kind,
              HelpLinkAction::Refuse);
}

TEST(HelpLinks, NormalisingPaths)
{
    // A ".." cancels the part before it and the trailing slash is kept, so "/a/./b/../c/" gives
    // "/a/c/".
    EXPECT_EQ(normalisePath(L"/a/./b/../c/"), L"/a/c/");
    // Steps above the root are dropped, not kept as "..", so the result can be compared with a
    // folder directly.
    EXPECT_EQ(normalisePath(L"/../../etc"), L"/etc");
    EXPECT_EQ(normalisePath(L"//a//b"), L"/a/b");
    EXPECT_TRUE(isInsideFolder(L"/a/b/c", L"/a/b/"));
    // A folder counts as inside itself, with or without a trailing slash on either path.
    EXPECT_TRUE(isInsideFolder(L"/a/b", L"/a/b"));
    // The match has to end at a path separator; a plain prefix test would accept "/a/bc" for
    // "/a/b".
    EXPECT_FALSE(isInsideFolder(L"/a/bc", L"/a/b"));
    // The path is normalised before the comparison: it begins with "/a/b" as text but leads to
    // "/x".
    EXPECT_FALSE(isInsideFolder(L"/a/b/../../x", L"/a/b"));
}


TEST(LoadFailureReason, OnlyANewerFileIsObsoleteSoftware)
{
    // Neither input decides alone. Kind 4 with no error and kind -1 with "Unknown file format"
    // both read as no project file, kind 1 gets the old-version text, and otherwise the loader's
    // own error is passed on, as for kind -1 with "Damaged project file".
    const struct
    {
        int kind;
        const char* error;
        const char* says;
    } cases[] = {
        {4, "", "Not a project file"}, // no magic, named ".svs": a picture renamed, say
        {-1, "Unknown file format", "Not a project file"},
        {1, "", "Project file of an old version, which cannot be read"},
        {8, "Obsolete software", "Obsolete software"},
        {8, "Damaged project file", "Damaged project file"},
        {-1, "Damaged project file", "Damaged project file"},
        {-1, "Can't open file", "Can't open file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loadFailureReason(c.kind, c.error), c.says) << c.kind << " " << c.error;
}

TEST(ProjectDialogFolder, BesideTheProjectElseTheLastOneElseHome)
{
    std::string pattern = ::testing::TempDir() + "termivo_dialog_XXXXXX";
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer; from
    // here on the pattern holds the real folder name.
    ASSERT_TRUE(::mkdtemp(&pattern[0]));
    const std::wstring root(pattern.begin(), pattern.end());
    // The function chooses among folders that exist, so "a" and "b" must be on disk before the
    // checks. "gone" is deliberately never created.
    ASSERT_EQ(std::system(("mkdir '" + pattern + "/a' '" + pattern + "/b'").c_str()), 0);
    const std::wstring home = L"/home/someone";
    EXPECT_EQ(projectDialogFolder(root + L"/a/p.svs", root + L"/b/q.svs", home), root + L"/a");
    EXPECT_EQ(projectDialogFolder(L"", root + L"/b/q.svs", home), root + L"/b");
    // The project's folder no longer exists, so the last project's folder is next in line; with no
    // last project either, the line below expects home. Home is returned as given, without this
    // test creating it.
    EXPECT_EQ(projectDialogFolder(root + L"/gone/p.svs", root + L"/b/q.svs", home), root + L"/b");
    EXPECT_EQ(projectDialogFolder(root + L"/gone/p.svs", L"", home), home);
    EXPECT_EQ(projectDialogFolder(L"", L"", home), home);
    EXPECT_EQ(projectDialogFolder(L"p.svs", L"", home), home) << "a bare name names no folder";
    // The checks above do not stop the test when they fail, so the temporary folders are removed
    // in that case too.
    std::system(("rm -rf '" + pattern + "'").c_str());
}

} // namespace project_command_logic_test
