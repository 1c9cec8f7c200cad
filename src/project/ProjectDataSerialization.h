#pragma once
// Stored forms of the project document and of the classes only it stores. Class versions
// written: ProjectData 6, Settings 1, View 3, CameraView 4, BoxDimension 1 (the validator
// graph and the image library have their own forms). Every form checks its stored version
// first: a newer one throws std::runtime_error "Obsolete software" before any member is read.
//
// ProjectData, members in order: "validatorGraph" and "imageLibrary" (the objects the document
// owns, stored in place), "views", "views_params", "box_dimensions", "summry",
// "generateBoxDimensions" (v2+), "scripts" (v6+: UTF-8 texts; v3-5: wide texts, converted),
// "application_settings" (v4+), "report_params" (v5+). Reading first resets the document
// (reset(false)), then reads in place; the stored scripts are kept, and when they differ from
// the default scripts the project's scripts are not allowed to run until allowScripts().
// "application_settings" is the writer's settings at the time of saving: it is checked and
// read past, and the document keeps the application's live settings.
// Finally the stored simulation results get their run-time links (relinkSimulationData);
// failures of that step are ignored.
//
// Damaged values (a view mode outside 0..13, a box kind other than 0 and 1) throw
// std::runtime_error. Only the archives of "core/Archive.h" are supported.

#include "project/BoxDimension.h"
#include "project/CameraView.h"
#include "project/ProjectData.h"
#include "project/Settings.h"
#include "project/View.h"

#include <boost/serialization/split_free.hpp>
#include <boost/serialization/version.hpp>

namespace Termivo
{

template <class Archive>
void saveProjectData(Archive& ar, const ProjectData& project, unsigned int version);
template <class Archive>
void loadProjectData(Archive& ar, ProjectData& project, unsigned int version);
template <class Archive> void saveSettings(Archive& ar, const Settings& s, unsigned int version);
template <class Archive> void loadSettings(Archive& ar, Settings& s, unsigned int version);
template <class Archive> void saveView(Archive& ar, const View& v, unsigned int version);
template <class Archive> void loadView(Archive& ar, View& v, unsigned int version);
template <class Archive>
void saveCameraView(Archive& ar, const CameraView& c, unsigned int version);
template <class Archive> void loadCameraView(Archive& ar, CameraView& c, unsigned int version);
template <class Archive>
void saveBoxDimension(Archive& ar, const BoxDimension& b, unsigned int version);
template <class Archive> void loadBoxDimension(Archive& ar, BoxDimension& b, unsigned int version);

} // namespace Termivo

#define TERMIVO_PROJECT_STORED_FORM(Type, save_fn, load_fn)                                        \
    namespace boost                                                                                \
    {                                                                                              \
    namespace serialization                                                                        \
    {                                                                                              \
    template <class Archive> void save(Archive& ar, const Type& t, const unsigned int version)     \
    {                                                                                              \
        save_fn(ar, t, version);                                                                   \
    }                                                                                              \
    template <class Archive> void load(Archive& ar, Type& t, const unsigned int version)           \
    {                                                                                              \
        load_fn(ar, t, version);                                                                   \
    }                                                                                              \
    template <class Archive> void serialize(Archive& ar, Type& t, const unsigned int version)      \
    {                                                                                              \
        split_free(ar, t, version);                                                                \
    }                                                                                              \
    }                                                                                              \
    }

TERMIVO_PROJECT_STORED_FORM(Termivo::ProjectData, Termivo::saveProjectData,
                            Termivo::loadProjectData)
TERMIVO_PROJECT_STORED_FORM(Termivo::Settings, Termivo::saveSettings, Termivo::loadSettings)
TERMIVO_PROJECT_STORED_FORM(Termivo::View, Termivo::saveView, Termivo::loadView)
TERMIVO_PROJECT_STORED_FORM(Termivo::CameraView, Termivo::saveCameraView, Termivo::loadCameraView)
TERMIVO_PROJECT_STORED_FORM(Termivo::BoxDimension, Termivo::saveBoxDimension,
                            Termivo::loadBoxDimension)

#undef TERMIVO_PROJECT_STORED_FORM

BOOST_CLASS_VERSION(Termivo::ProjectData, 6)
BOOST_CLASS_VERSION(Termivo::Settings, 1)
BOOST_CLASS_VERSION(Termivo::View, 3)
BOOST_CLASS_VERSION(Termivo::CameraView, 4)
BOOST_CLASS_VERSION(Termivo::BoxDimension, 1)
