/*
 * Defines how the document, its settings, views, cameras and dimension boxes are laid out in an
 * archive, as pairs of save and load templates instantiated for the binary and text forms. Each
 * load function checks the class version, then reads the fields in the order they were written,
 * passing over those an older version lacks. Loading the project does more than read: it swaps
 * released scripts for today's defaults, decides whether the scripts may run, hands the settings
 * to the tasks and relinks stored results.
 */
#include "project/ProjectDataSerialization.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/Descriptor.h"
#include "core/DescriptorWalk.h"
#include "core/Text.h"
#include "core/VecSerialization.h"
#include "heat_conduction_2d/ImageLibrarySerialization.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSerialization.h"
#include "project/Quat.h"
#include "project/ReleasedScripts.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Termivo
{

namespace
{
// The newest layout each load function knows. A field added to a save function needs a higher
// version and a matching test in the load function, or older files would be read out of step.
constexpr unsigned int kProjectDataVersion = 6;
constexpr unsigned int kSettingsVersion = 1;
constexpr unsigned int kViewVersion = 3;
constexpr unsigned int kCameraViewVersion = 4;
constexpr unsigned int kBoxDimensionVersion = 1;
// Upper bound for loadView(). A new view mode needs it raised, or views saved in that mode are
// refused as damaged.
constexpr int kLastViewMode = 13;
} // namespace

using boost::serialization::make_nvp;
using ky::checkClassVersion;

// The version argument is unused because only the newest layout is written. The order of the
// fields is part of the format and must match loadProjectData().
template <class Archive> void saveProjectData(Archive& ar, const ProjectData& project, unsigned int)
{
    // Everything is written from the document's own members: a tracked value written from a
    // temporary would let a later object at the same address become a back-reference.
    ar << make_nvp("validatorGraph", *project.validatorGraph);
    ar << make_nvp("imageLibrary", *project.imageLibrary);
    ar << make_nvp("views", project.views);
    ar << make_nvp("views_params", project.views_params);
    ar << make_nvp("box_dimensions", project.box_dimensions);
    ar << make_nvp("summry", project.summry);
    ar << make_nvp("generateBoxDimensions", project.generateBoxDimensions);
    ar << make_nvp("scripts", project.scripts);
    ar << make_nvp("application_settings", project.application_settings);
    ar << make_nvp("report_params", project.report_params);
}

template <class Archive>
void loadProjectData(Archive& ar, ProjectData& project, unsigned int version)
{
    checkClassVersion(version, kProjectDataVersion);
    project.reset(false);
    // reset() has just read the defaults from the data folder. They are copied before the archive
    // overwrites project.scripts, as the reference for all the script decisions below. A file
    // older than version 3 holds no scripts and simply keeps them.
    const ProjectData::script_list_t defaultScripts = project.scripts;

    ar >> make_nvp("validatorGraph", *project.validatorGraph);
    ar >> make_nvp("imageLibrary", *project.imageLibrary);
    ar >> make_nvp("views", project.views);
    ar >> make_nvp("views_params", project.views_params);
    ar >> make_nvp("box_dimensions", project.box_dimensions);
    ar >> make_nvp("summry", project.summry);
    if (version >= 2)
        ar >> make_nvp("generateBoxDimensions", project.generateBoxDimensions);
    if (version >= 6)
    {
        ar >> make_nvp("scripts", project.scripts);
    }
    else if (version >= 3)
    {
        // Versions 3 to 5 stored the texts as wide strings, though the names were already narrow,
        // so they are read into a list of that type and converted.
        std::vector<std::pair<std::string, std::wstring>> wide;
        ar >> make_nvp("scripts", wide);
        project.scripts.resize(wide.size());
        for (std::size_t i = 0; i < wide.size(); ++i)
        {
            project.scripts[i].first = wide[i].first;
            ky::toNarrow(wide[i].second, project.scripts[i].second);
        }
    }
    // A script some version of this program shipped is no code of the project's own: today's
    // default runs in its place. Only a script the user changed needs consent.
    std::vector<bool> released;
    // Judged on the texts as read, before the loop below overwrites any of them.
    for (const auto& script : project.scripts)
        released.push_back(isReleasedDefaultScript(script.first, script.second));
    // An empty list does not count as all released. A file that holds zero scripts therefore keeps
    // its empty list, which differs from the two defaults, and so needs consent.
    const bool allReleased =
        !released.empty() && std::find(released.begin(), released.end(), false) == released.end();
    bool replacedByOther = false;
    // Replacement goes script by script. With a released "simulation.py" and an edited
    // "results.py", the first gets today's text and the second keeps its own; the lists then still
    // differ, so the tasks wait for allowScripts().
    for (std::size_t i = 0; i < project.scripts.size(); ++i)
        for (const auto& standard : defaultScripts)
            if (released[i] && project.scripts[i].first == standard.first)
            {
                // Set only when the text really changes, so a file that already holds today's
                // scripts keeps its results current.
                replacedByOther = replacedByOther || project.scripts[i].second != standard.second;
                project.scripts[i].second = standard.second;
            }
    // Takes the whole list, not just the texts, so that missing, extra or reordered entries are
    // put right too: a file with only a released "results.py" ends up with both defaults and needs
    // no consent.
    if (allReleased)
        project.scripts = defaultScripts;
    // Code that came with a file runs only with consent.
    if (project.scripts != defaultScripts)
        project.scriptsAllowed = false;
    // The settings kept with the project replace the project's copy, and every task gets them,
    // as setApplicationSettings does; a file without them keeps the copy it had.
    if (version >= 4)
    {
        // Read into a separate copy, so that an exception while reading leaves the project's
        // settings and those of the tasks unchanged and in agreement.
        Settings stored(project.application_settings);
        ar >> make_nvp("application_settings", stored);
        project.setApplicationSettings(stored);
    }
    if (version >= 5)
        ar >> make_nvp("report_params", project.report_params);

    // Results an earlier release of the scripts made are kept readable but are not today's:
    // the next run makes them again, with the settings as stored.
    if (replacedByOther)
        if (auto node = project.validatorGraph->getSimulatorValidator())
            if (!node->getParameterMap().empty())
            {
                // The stale node makes the next run recompute, while the flag lets
                // takeResultsStateFromGraph() name EarlierVersion as the cause. Without stored
                // results neither is needed.
                node->invalidate();
                project.resultsOfEarlierScripts = true;
            }

    try
    {
        auto node = project.validatorGraph->getSimulatorValidator();
        if (node)
        {
            // An empty value serves as the parent at the top of the walk. relinkSimulationData()
            // ignores whatever is not simulation data, so each visited value can be offered to it.
            boost::any top;
            ky::visitParameterMap(top, node->getParameterMap(),
                                  [&project](boost::any& parent, boost::any& value)
                                  { project.relinkSimulationData(parent, value); });
        }
    }
    catch (...)
    {
        // Stored results then keep their boundary solvers without the run-time links.
    }
}

template <class Archive> void saveSettings(Archive& ar, const Settings& s, unsigned int)
{
    ar << make_nvp("parameters", s.parameters);
}

template <class Archive> void loadSettings(Archive& ar, Settings& s, unsigned int version)
{
    checkClassVersion(version, kSettingsVersion);
    ar >> make_nvp("parameters", s.parameters);
    // Runs for every accepted version, so the map is repaired before loadProjectData() passes it
    // to the tasks.
    repairSettings(s.parameters);
}

template <class Archive> void saveView(Archive& ar, const View& v, unsigned int)
{
    // base_object writes the CameraView part as a class with its own version, so the camera layout
    // can change without a new View version.
    ar << make_nvp("camera_manager_view", boost::serialization::base_object<CameraView>(v));
    ar << make_nvp("parameters", v.parameters);
    ar << make_nvp("label_layers_visibility", v.label_layers_visibility);
    ar << make_nvp("simulation", v.simulation);
    ar << make_nvp("dynamic_step", v.dynamic_step);
    ar << make_nvp("view_mode", v.view_mode);
    ar << make_nvp("alpha_value", v.alpha_value);
    ar << make_nvp("alpha_mode", v.alpha_mode);
    ar << make_nvp("rendering_settings", v.rendering_settings);
    ar << make_nvp("viewport_expanded", v.viewport_expanded);
}

template <class Archive> void loadView(Archive& ar, View& v, unsigned int version)
{
    checkClassVersion(version, kViewVersion);
    ar >> make_nvp("camera_manager_view", boost::serialization::base_object<CameraView>(v));
    ar >> make_nvp("parameters", v.parameters);
    ar >> make_nvp("label_layers_visibility", v.label_layers_visibility);
    ar >> make_nvp("simulation", v.simulation);
    // A version 1 view has no such field, and `v` keeps the value it came with. viewport_expanded
    // is treated the same way below version 3.
    if (version >= 2)
        ar >> make_nvp("dynamic_step", v.dynamic_step);
    ar >> make_nvp("view_mode", v.view_mode);
    // Modes 0 to 13 pass; -1 or 14 throws. The test comes straight after the read, so a damaged
    // view is refused before its remaining fields are taken.
    if (v.view_mode < 0 || v.view_mode > kLastViewMode)
        throw std::runtime_error("Damaged view in the project file");
    ar >> make_nvp("alpha_value", v.alpha_value);
    ar >> make_nvp("alpha_mode", v.alpha_mode);
    ar >> make_nvp("rendering_settings", v.rendering_settings);
    if (version >= 3)
        ar >> make_nvp("viewport_expanded", v.viewport_expanded);
}

template <class Archive> void saveCameraView(Archive& ar, const CameraView& c, unsigned int)
{
    ar << make_nvp("center", c.center);
    ar << make_nvp("zoom", c.zoom);
    ar << make_nvp("q", c.q);
    ar << make_nvp("3d", c.is3D);
    ar << make_nvp("interpolation_time", c.interpolation_time);
}

template <class Archive> void loadCameraView(Archive& ar, CameraView& c, unsigned int version)
{
    checkClassVersion(version, kCameraViewVersion);
    ar >> make_nvp("center", c.center);
    ar >> make_nvp("zoom", c.zoom);
    // Version 4 stores the orientation as a quaternion; earlier ones store angles, each version
    // adding to the last. A version 2 file holds z_angle, theta and theta2, so only roll stays 0,
    // and the four angles are turned into a quaternion by way of a rotation matrix.
    if (version >= 4)
    {
        ar >> make_nvp("q", c.q);
    }
    else
    {
        // Older files hold the angles; the angles a version lacks count as 0.
        double zAngle = 0.0, theta = 0.0, theta2 = 0.0, roll = 0.0;
        if (version >= 1)
        {
            ar >> make_nvp("z_angle", zAngle);
            ar >> make_nvp("theta", theta);
        }
        if (version >= 2)
            ar >> make_nvp("theta2", theta2);
        if (version >= 3)
            ar >> make_nvp("roll", roll);
        double m[3][3];
        ky::math::rotationFromAngles(zAngle, theta, theta2, roll, m);
        // matrixToQuaternion() may leave its output unchanged when no branch qualifies; starting
        // from a default quaternion keeps an earlier orientation of `c` from surviving in that
        // case.
        c.q = ky::math::quat<double>();
        ky::math::matrixToQuaternion(m, c.q);
    }
    ar >> make_nvp("3d", c.is3D);
    ar >> make_nvp("interpolation_time", c.interpolation_time);
}

template <class Archive> void saveBoxDimension(Archive& ar, const BoxDimension& b, unsigned int)
{
    ar << make_nvp("kind", b.kind);
    ar << make_nvp("width", b.width);
    ar << make_nvp("length", b.length);
    ar << make_nvp("v0", b.v0);
    ar << make_nvp("v1", b.v1);
    ar << make_nvp("v2", b.v2);
    ar << make_nvp("v3", b.v3);
    ar << make_nvp("width_label_position", b.width_label_position);
    ar << make_nvp("length_label_position", b.length_label_position);
    ar << make_nvp("conducibility", b.conducibility);
}

template <class Archive> void loadBoxDimension(Archive& ar, BoxDimension& b, unsigned int version)
{
    checkClassVersion(version, kBoxDimensionVersion);
    ar >> make_nvp("kind", b.kind);
    // Only the two known kinds are accepted, tested before the rest of the box is read. A new kind
    // must be added here, or files that use it will not load.
    if (b.kind != BoxDimension::frame && b.kind != BoxDimension::insulation_panel)
        throw std::runtime_error("Damaged dimension box in the project file");
    ar >> make_nvp("width", b.width);
    ar >> make_nvp("length", b.length);
    ar >> make_nvp("v0", b.v0);
    ar >> make_nvp("v1", b.v1);
    ar >> make_nvp("v2", b.v2);
    ar >> make_nvp("v3", b.v3);
    ar >> make_nvp("width_label_position", b.width_label_position);
    ar >> make_nvp("length_label_position", b.length_label_position);
    ar >> make_nvp("conducibility", b.conducibility);
}

// The template bodies are visible only in this source file, so other files can link only to the
// forms instantiated here. A new serialised class needs its save and load pair added to this list.
#define TERMIVO_INSTANTIATE_PROJECT_FORMS(OArchive, IArchive)                                      \
    template void saveProjectData(OArchive&, const ProjectData&, unsigned int);                    \
    template void loadProjectData(IArchive&, ProjectData&, unsigned int);                          \
    template void saveSettings(OArchive&, const Settings&, unsigned int);                          \
    template void loadSettings(IArchive&, Settings&, unsigned int);                                \
    template void saveView(OArchive&, const View&, unsigned int);                                  \
    template void loadView(IArchive&, View&, unsigned int);                                        \
    template void saveCameraView(OArchive&, const CameraView&, unsigned int);                      \
    template void loadCameraView(IArchive&, CameraView&, unsigned int);                            \
    template void saveBoxDimension(OArchive&, const BoxDimension&, unsigned int);                  \
    template void loadBoxDimension(IArchive&, BoxDimension&, unsigned int);

// One line for each archive form, so both offer the same set of functions. A further archive type
// would need its own line.
TERMIVO_INSTANTIATE_PROJECT_FORMS(ky::BinaryOArchive, ky::BinaryIArchive)
TERMIVO_INSTANTIATE_PROJECT_FORMS(ky::TextOArchive, ky::TextIArchive)

#undef TERMIVO_INSTANTIATE_PROJECT_FORMS

} // namespace Termivo
