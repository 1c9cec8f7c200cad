// Stored form of the project document. Invariants under test: a saved project loads back the
// same in both archive kinds; versions newer than the program's are refused with "Obsolete
// software"; older forms (wide script texts, camera angles, wide image names, an image library
// without "readOnly") read as the current ones; the project's own scripts survive a save and
// load and leave the project untrusted; a damaged file never crashes, hangs or allocates
// without bound.

#include "ProjectTestSupport.h"

#include "support/ArchiveRoundTrip.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/VecSerialization.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/ImageLibrarySerialization.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSerialization.h"
#include "project/ProjectDataSerialization.h"
#include "scripting/SimulationTask.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace ky;
using Termivo::ProjectData;

// Older stored forms, written the way older programs wrote them.

/// CameraView of class version 2: the angles z_angle, theta, theta2 (no roll, no quaternion).
struct CameraViewV2
{
    // Doubles and bools here have the types the old form stored. The test fills them directly and
    // saves the struct as if it were the real camera class.
    math::vec3<double> center;
    double zoom = 0, zAngle = 0, theta = 0, theta2 = 0;
    bool is3D = false;
    double interpolationTime = 0;
    template <class Archive> void serialize(Archive& ar, unsigned int)
    {
        // The order of these calls is the stored layout: the three angles sit between "zoom" and
        // "3d". Moving a line would write something that is no longer a version 2 view.
        ar& boost::serialization::make_nvp("center", center);
        ar& boost::serialization::make_nvp("zoom", zoom);
        ar& boost::serialization::make_nvp("z_angle", zAngle);
        ar& boost::serialization::make_nvp("theta", theta);
        ar& boost::serialization::make_nvp("theta2", theta2);
        ar& boost::serialization::make_nvp("3d", is3D);
        ar& boost::serialization::make_nvp("interpolation_time", interpolationTime);
    }
};

/// ImageID of class version 1: a wide name.
struct ImageIdV1
{
    // The order time, size, name serves twice: serialize() writes it, and the test fills the
    // struct by aggregate initialisation, so {5, 6, name} gives time 5 and size 6.
    int time = 0, size = 0;
    std::wstring name;
    template <class Archive> void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("time", time);
        ar& boost::serialization::make_nvp("size", size);
        ar& boost::serialization::make_nvp("name", name);
    }
};

/// An image library of class version 0 (no "readOnly") or 3 (newer than the program).
template <int V> struct ImageLibraryOld
{
    // The pairs hold the program's current image and identity classes, so just the library's own
    // layout is old, not that of its entries.
    std::vector<std::pair<image::bmp_image, image::ImageID>> images;
    std::vector<bool> used;
    template <class Archive> void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("images", images);
        ar& boost::serialization::make_nvp("usedSlots", used);
        // With V = 0 the stored form ends after "usedSlots"; with V = 3 the flag follows, as in
        // the current form. The flag is a named variable because make_nvp takes a reference to
        // something it can bind to.
        if (V >= 2)
        {
            bool readOnly = true;
            ar& boost::serialization::make_nvp("readOnly", readOnly);
        }
    }
};

/// A project of class version 5 (wide script texts) or 1 (none of the later members), written
/// from the members of a real project.
template <int V> struct ProjectOld
{
    // Borrowed, not owned. It has to be set before the object is saved, since serialize()
    // dereferences it without a check, and the project must outlive the save.
    ProjectData* project = nullptr;
    // Written for V >= 2. The version 1 form leaves it out, and the version 7 test leaves it
    // empty.
    std::vector<std::pair<std::string, std::wstring>> wideScripts;
    template <class Archive> void serialize(Archive& ar, unsigned int)
    {
        using boost::serialization::make_nvp;
        // The graph, the library and the other members are written by their current classes and so
        // carry their current versions. What is old here is the project's own version number, the
        // width of its script texts and, for V = 1, the missing tail. The calls must stay in this
        // order, because it is the order of the stored form.
        ar& make_nvp("validatorGraph", *project->getValidatorGraph());
        ar& make_nvp("imageLibrary", *project->getImageLibrary());
        ar& make_nvp("views", project->getViews());
        ar& make_nvp("views_params", project->getViewsParams());
        ar& make_nvp("box_dimensions", project->getBoxDimensions());
        // getSummary() gives a const reference while make_nvp wants a mutable one. The cast is
        // harmless for saving, which just reads the map, but this struct must not be used for
        // loading.
        ar& make_nvp("summry", const_cast<parameter_map_t&>(project->getSummary()));
        // Version 1 stops after the summary. Versions 5 and 7 both go on with the four later
        // members, so a version 7 file differs from a version 5 one in its label.
        if (V >= 2)
        {
            bool generate = project->getGenerateBoxDimensions();
            ar& make_nvp("generateBoxDimensions", generate);
            ar& make_nvp("scripts", wideScripts);
            ar& make_nvp("application_settings",
                         const_cast<Termivo::Settings&>(project->getApplicationSettings()));
            ar& make_nvp("report_params", project->getReportParams());
        }
    }
};

} // namespace

// The macro specialises a Boost template, so it has to stand at global scope: that is why the
// unnamed namespace is closed above and opened again below. It must also come before the first
// save of each type, or that save would be compiled with the default version 0. An object stored
// by value carries this number but not its class name, which is what lets these structs be read
// back as the real classes.
BOOST_CLASS_VERSION(CameraViewV2, 2)
BOOST_CLASS_VERSION(ImageIdV1, 1)
BOOST_CLASS_VERSION(ImageLibraryOld<0>, 0)
BOOST_CLASS_VERSION(ImageLibraryOld<3>, 3)
BOOST_CLASS_VERSION(ProjectOld<5>, 5)
BOOST_CLASS_VERSION(ProjectOld<1>, 1)
BOOST_CLASS_VERSION(ProjectOld<7>, 7)

namespace
{

// Fixture shared by the typed tests. Kinds is a pair of an output archive and the input archive
// that reads it, and each test below runs once per pair.
template <class Kinds> struct ProjectStored : ::testing::Test
{
    typedef typename Kinds::first_type OArchive;
    typedef typename Kinds::second_type IArchive;

    // Declared before `project` because members are built in order: the script files must be there
    // when the project is constructed and reads its default scripts.
    test::ScriptFolder folder;
    std::unique_ptr<ProjectData> project = test::makeProject();

    /// A project with something in every stored member.
    void fill()
    {
        // This has to come first. A reset to a new project clears the views and the report
        // parameters, and it builds the group 0 whose global parameters are set at the end of this
        // method.
        project->reset(true);
        Termivo::View view;
        view.center = math::vec3<double>(1, 2, 3);
        view.zoom = 1.5;
        // A unit quaternion (4 x 0.25 = 1) whose parts are exact in binary, so the round trip can
        // compare it with plain equality.
        view.q = math::quat<double>(0.5, 0.5, 0.5, 0.5);
        view.is3D = true;
        view.interpolation_time = 400;
        // Put in as a wide string with a letter outside ASCII. The round trip reads it through
        // getParameterString(), which gives UTF-8: U+00E8 becomes the bytes C3 A8.
        view.parameters["name"] = std::wstring(L"front \u00e8");
        view.label_layers_visibility = {true, false, true};
        view.simulation = 2;
        view.dynamic_step = 7;
        view.view_mode = 13;
        view.alpha_value = 0.25f;
        view.alpha_mode = 3;
        view.rendering_settings["isolines"] = 12;
        view.viewport_expanded = true;
        project->getViews().push_back(view);
        project->getViewsParams()["repeat"] = true;

        Termivo::BoxDimension box;
        box.kind = Termivo::BoxDimension::insulation_panel;
        box.width = 0.1;
        box.length = 0.2;
        box.v2 = math::vec2<double>(3, 4);
        box.length_label_position = math::vec2<double>(-1, 5);
        box.conducibility = 0.035;
        // Two copies of the same box, of which the first then gets another kind. The round trip
        // can thus tell that both entries came back and in the same order.
        project->getBoxDimensions().assign(2, box);
        project->getBoxDimensions()[0].kind = Termivo::BoxDimension::frame;
        // The opposite of what a new project has, so a load that skipped this member would be
        // noticed.
        project->setGenerateBoxDimensions(false);

        // Two images of different format and size: 2 x 1 pixels with 3 bytes each make the 6 bytes
        // here, and 1 x 1 pixel with 4 bytes makes the 4 bytes below.
        project->getImageLibrary()->addImage(image::bmp_image(2, 1, 1, 1, {1, 2, 3, 4, 5, 6}),
                                             image::ImageID{11, 22, "brick \xC3\xA8.png"}, false);
        project->getImageLibrary()->addImage(image::bmp_image(1, 1, 2, 1, {9, 8, 7, 6}),
                                             image::ImageID{1, 2, "b"}, false);
        // Removing an image frees its slot without moving the others: the library keeps size 2 and
        // "b" stays at index 1. This puts an unused slot into the stored form.
        project->getImageLibrary()->removeImage(0);

        // No simulation has run, yet the summary gets its six entries, with 0.0 for each result
        // that is missing.
        project->storeResultSummary();
        project->getReportParams()["software_version"] = std::string("2.0.9");
        Termivo::Settings settings;
        settings.parameters["language"] = std::string("en_US");
        project->setApplicationSettings(settings);
        // This parameter lives inside the graph, not in a member of the project, so it shows
        // whether the nested validators are stored too.
        project->getValidatorGraph()->getGlobalParametersValidator(0)->setParameter(
            "flow_direction_hint", 2);
    }

    // Call it after the project is set up: the bytes hold the state at this moment, and later
    // changes to the project do not reach them.
    std::string save() { return test::saveToBytes<OArchive>(*project); }
};

typedef ::testing::Types<std::pair<BinaryOArchive, BinaryIArchive>,
                         std::pair<TextOArchive, TextIArchive>>
    ArchiveKinds;
// A failure names the type index: /0 is the binary pair and /1 the text pair, in the order of the
// list above.
TYPED_TEST_SUITE(ProjectStored, ArchiveKinds);

TYPED_TEST(ProjectStored, RoundTrip)
{
    this->fill();
    const std::string bytes = this->save();

    // The target is given content of its own before the load: three empty views and the language
    // "it_IT". The load has to replace these, not add to them, so the one saved view must leave a
    // count of 1, not 4.
    auto loaded = test::makeProject();
    loaded->reset(true);
    loaded->getViews().resize(3);
    loaded->setModified();
    Termivo::Settings live;
    live.parameters["language"] = std::string("it_IT");
    loaded->setApplicationSettings(live);
    test::loadFromBytes<typename TestFixture::IArchive>(bytes, *loaded);

    // An ASSERT, because the reference taken on the next line needs an element to refer to.
    ASSERT_EQ(loaded->getViews().size(), 1u);
    const Termivo::View& v = loaded->getViews()[0];
    EXPECT_EQ(v.center.z, 3.0);
    EXPECT_EQ(v.zoom, 1.5);
    EXPECT_EQ(v.q, math::quat<double>(0.5, 0.5, 0.5, 0.5));
    EXPECT_TRUE(v.is3D);
    EXPECT_EQ(v.interpolation_time, 400.0);
    EXPECT_EQ(getParameterString("name", v.parameters), "front \xC3\xA8");
    EXPECT_EQ(v.label_layers_visibility, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(v.simulation, 2);
    EXPECT_EQ(v.dynamic_step, 7);
    EXPECT_EQ(v.view_mode, 13);
    EXPECT_EQ(v.alpha_value, 0.25f);
    EXPECT_EQ(v.alpha_mode, 3);
    int isolines = 0;
    EXPECT_TRUE(getParameterInt("isolines", v.rendering_settings, isolines));
    EXPECT_EQ(isolines, 12);
    EXPECT_TRUE(v.viewport_expanded);
    EXPECT_TRUE(boolParameter("repeat", loaded->getViewsParams()));

    ASSERT_EQ(loaded->getBoxDimensions().size(), 2u);
    const Termivo::BoxDimension& box = loaded->getBoxDimensions()[1];
    EXPECT_EQ(loaded->getBoxDimensions()[0].kind, Termivo::BoxDimension::frame);
    EXPECT_EQ(box.kind, Termivo::BoxDimension::insulation_panel);
    EXPECT_EQ(box.width, 0.1);
    EXPECT_EQ(box.length, 0.2);
    EXPECT_EQ(box.v2.y, 4.0);
    EXPECT_EQ(box.length_label_position.x, -1.0);
    EXPECT_EQ(box.conducibility, 0.035);
    EXPECT_FALSE(loaded->getGenerateBoxDimensions());

    auto library = loaded->getImageLibrary();
    ASSERT_EQ(library->size(), 2);
    // The slot emptied in fill() comes back as an unused slot, so the index 1 that a project may
    // refer to still means the same image.
    EXPECT_FALSE(library->isSlotUsed(0));
    EXPECT_TRUE(library->isSlotUsed(1));
    EXPECT_EQ(library->getImage(1).identity, (image::ImageID{1, 2, "b"}));
    EXPECT_EQ(library->getImage(1).image.pixels(), (std::vector<unsigned char>{9, 8, 7, 6}));
    EXPECT_EQ(library->getImage(1).image.format(), 2);
    EXPECT_FALSE(library->isReadOnly());

    ASSERT_EQ(loaded->getSummary().size(), 6u);
    EXPECT_EQ(getParameterString("software_version", loaded->getReportParams()), "2.0.9");
    // The file's settings ("en_US") replace the ones the project had, in every task too.
    EXPECT_EQ(getParameterString("language", loaded->getApplicationSettings().parameters), "en_US");
    // Without this check the loop below would pass on a project with no tasks at all.
    ASSERT_FALSE(loaded->getSimulationTasks().empty());
    for (const auto& task : loaded->getSimulationTasks())
        EXPECT_EQ(getParameterString("language", task->getApplicationSettings()), "en_US");
    EXPECT_EQ(loaded->getScripts(), this->project->getScripts());
    // The saved scripts are the default ones, and such a file loads with its scripts allowed. The
    // next test has the other case.
    EXPECT_TRUE(loaded->areScriptsAllowed());

    // The graph came back in place, with its boundaries.
    auto graph = loaded->getValidatorGraph();
    EXPECT_EQ(graph, loaded->getValidatorGraph());
    ASSERT_EQ(graph->getGroupCount(), 1);
    int hint = 0;
    EXPECT_TRUE(getParameterInt("flow_direction_hint",
                                graph->getGlobalParametersValidator(0)->getParameterMap(), hint));
    EXPECT_EQ(hint, 2);
    // The two wall boundaries that reset(true) gave the saved project. The tasks checked next are
    // one for each of the two scripts.
    EXPECT_EQ(graph->getDictionaryValidator(0, 0, 0)->getGroup("boundaries").size(), 2u);
    EXPECT_EQ(graph->tasks.size(), 2u);

    // Saving the loaded project gives the same bytes.
    EXPECT_EQ(test::saveToBytes<typename TestFixture::OArchive>(*loaded), bytes);
}

TYPED_TEST(ProjectStored, ScriptsOfTheFileAreKeptAndNotTrusted)
{
    // The scripts keep the default names but have other texts: a familiar name is not enough for
    // them to be allowed.
    this->project->reset(true);
    this->project->setScripts({{"simulation.py", "import os\n"}, {"results.py", "pass\n"}});
    const std::string bytes = this->save();

    auto loaded = test::makeProject();
    test::loadFromBytes<typename TestFixture::IArchive>(bytes, *loaded);
    EXPECT_EQ(loaded->getScripts(), this->project->getScripts());
    EXPECT_FALSE(loaded->areScriptsAllowed());

    // The simulation refuses to run them, saying why.
    std::wstring said;
    boost::shared_ptr<Termivo::SimulationContext> context = loaded->getSimulationContext();
    parameter_map_t out;
    ParameterVector outDescriptors;
    // run() reports the refusal by returning false and by passing a text to the callback, so both
    // are checked.
    EXPECT_FALSE(loaded->getSimulationTasks()[0]->run(context, parameter_map_t(), ParameterVector(),
                                                      out, outDescriptors,
                                                      [&](int, int, const std::wstring& text)
                                                      {
                                                          // Each call overwrites the text, so what is checked
                                                          // afterwards is the last message.
                                                          said = text;
                                                          return true;
                                                      }));
    // Just a part of the message is looked for, which leaves the rest of the wording free to
    // change.
    EXPECT_NE(said.find(L"carries its own scripts"), std::wstring::npos);

    // Permission is given by an explicit call on the loaded project; the load alone did not give
    // it.
    loaded->allowScripts();
    EXPECT_TRUE(loaded->areScriptsAllowed());

    // A new project trusts its default scripts again.
    loaded->reset(true);
    EXPECT_TRUE(loaded->areScriptsAllowed());
}

TYPED_TEST(ProjectStored, NewerVersionIsObsoleteSoftware)
{
    this->project->reset(true);
    std::ostringstream os(std::ios::binary);
    {
        // The inner block ends the archive's life before os.str() is called, so that whatever the
        // archive writes on closing is part of the bytes.
        typename TestFixture::OArchive ar(os);
        ProjectOld<7> newer; // written like a version-5 file, labelled 7
        newer.project = this->project.get();
        ar << newer;
    }
    auto loaded = test::makeProject();
    try
    {
        test::loadFromBytes<typename TestFixture::IArchive>(os.str(), *loaded);
        // Reached if the load returns normally. FAIL() records the failure and leaves the test
        // without throwing, so the handler below does not see it.
        FAIL() << "a version-7 project loaded";
    }
    catch (const std::runtime_error& e)
    {
        // The exact text is compared, because a damaged file may also be refused with a
        // std::runtime_error and would not prove that the version was the reason.
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}

TYPED_TEST(ProjectStored, Version5WideScriptsArriveAsUtf8)
{
    this->project->reset(true);
    ProjectOld<5> old;
    old.project = this->project.get();
    // Three entries, with an extra one in the middle, so that both the order and a count other
    // than the default two are checked. The last text is empty and must stay an entry.
    old.wideScripts = {
        {"simulation.py", L"# \u00e8 \u20ac\n"}, {"extra.py", L"x = 1\n"}, {"results.py", L""}};
    const std::string bytes = test::saveToBytes<typename TestFixture::OArchive>(old);

    auto loaded = test::makeProject();
    test::loadFromBytes<typename TestFixture::IArchive>(bytes, *loaded);
    // The expected bytes, by hand: U+00E8 takes two bytes in UTF-8 (C3 A8) and U+20AC takes three
    // (E2 82 AC). The ASCII characters stay one byte each.
    const ProjectData::script_list_t expected = {{"simulation.py", "# \xC3\xA8 \xE2\x82\xAC\n"},
                                                 {"extra.py", "x = 1\n"},
                                                 {"results.py", ""}};
    EXPECT_EQ(loaded->getScripts(), expected);
    EXPECT_FALSE(loaded->areScriptsAllowed());
}

TYPED_TEST(ProjectStored, Version1KeepsWhatItLacks)
{
    this->project->reset(true);
    ProjectOld<1> old;
    old.project = this->project.get();
    const std::string bytes = test::saveToBytes<typename TestFixture::OArchive>(old);

    auto loaded = test::makeProject();
    // From here the target gets values of its own for the four members that a version 1 file
    // lacks, each different from a new project's. After the load, box generation and settings are
    // still these, while report parameters and scripts are back to those of a new project.
    loaded->setGenerateBoxDimensions(false);
    Termivo::Settings settings;
    settings.parameters["language"] = std::string("it_IT");
    loaded->setApplicationSettings(settings);
    loaded->getReportParams()["x"] = 1;
    loaded->setScripts({{"mine.py", "pass"}});

    test::loadFromBytes<typename TestFixture::IArchive>(bytes, *loaded);
    EXPECT_FALSE(loaded->getGenerateBoxDimensions());
    EXPECT_EQ(getParameterString("language", loaded->getApplicationSettings().parameters), "it_IT");
    EXPECT_TRUE(loaded->getReportParams().empty());
    // The project's own "mine.py" is gone and the two default scripts stand in its place, which is
    // why they are allowed below.
    ASSERT_EQ(loaded->getScripts().size(), 2u);
    EXPECT_EQ(loaded->getScripts()[0].second, test::kSimulationScript);
    EXPECT_TRUE(loaded->areScriptsAllowed());
    // The target had no group before the load, so this one came from the file.
    EXPECT_EQ(loaded->getValidatorGraph()->getGroupCount(), 1);
}

TYPED_TEST(ProjectStored, CameraViewVersion2HasNoRoll)
{
    CameraViewV2 old;
    old.center = math::vec3<double>(1, 2, 0);
    old.zoom = 3;
    old.zAngle = 0.3;
    old.theta = -0.7;
    old.theta2 = 1.1;
    old.is3D = true;
    old.interpolationTime = 250;
    const std::string bytes = test::saveToBytes<typename TestFixture::OArchive>(old);

    Termivo::CameraView loaded;
    test::loadFromBytes<typename TestFixture::IArchive>(bytes, loaded);
    // The reference is built by the constructor that takes angles, with a roll of 0.0 as the old
    // form has none. The quaternions are compared for equality, so the load and this constructor
    // must turn angles into a rotation in the same way.
    const Termivo::CameraView expected(old.center, 3, 0.3, -0.7, 1.1, 0.0, true);
    EXPECT_EQ(loaded.center.y, 2.0);
    EXPECT_EQ(loaded.zoom, 3.0);
    EXPECT_EQ(loaded.q, expected.q);
    EXPECT_TRUE(loaded.is3D);
    // Checked against the number itself, as the constructor used for `expected` is not given an
    // interpolation time.
    EXPECT_EQ(loaded.interpolation_time, 250.0);
}

TYPED_TEST(ProjectStored, ImageIdVersion1WideNameComesBackAsUtf8)
{
    ImageIdV1 old{5, 6, L"mattone \u00e8 \u20ac.png"};
    const std::string bytes = test::saveToBytes<typename TestFixture::OArchive>(old);
    image::ImageID loaded;
    test::loadFromBytes<typename TestFixture::IArchive>(bytes, loaded);
    EXPECT_EQ(loaded, (image::ImageID{5, 6, "mattone \xC3\xA8 \xE2\x82\xAC.png"}));
}

TYPED_TEST(ProjectStored, ImageLibraryVersions)
{
    // One image and one mark: the two lists must have the same length to be accepted, as the last
    // check of this test shows.
    ImageLibraryOld<0> v0;
    v0.images.emplace_back(image::bmp_image(1, 1, 1, 1, {1, 2, 3}), image::ImageID{1, 2, "a"});
    v0.used = {true};
    image::ImageLibrary loaded(false);
    test::loadFromBytes<typename TestFixture::IArchive>(
        test::saveToBytes<typename TestFixture::OArchive>(v0), loaded);
    EXPECT_EQ(loaded.size(), 1);
    EXPECT_FALSE(loaded.isReadOnly());

    // Version 2 (what the program writes) carries "readOnly".
    image::ImageLibrary readOnly(true);
    // The target starts as not read-only and the saved library is the opposite, so the flag can
    // have come from nowhere but the stored form.
    image::ImageLibrary target(false);
    test::loadFromBytes<typename TestFixture::IArchive>(
        test::saveToBytes<typename TestFixture::OArchive>(readOnly), target);
    EXPECT_TRUE(target.isReadOnly());

    // Empty but well formed: nothing except its version number gives a reason to refuse it.
    ImageLibraryOld<3> v3;
    try
    {
        test::loadFromBytes<typename TestFixture::IArchive>(
            test::saveToBytes<typename TestFixture::OArchive>(v3), loaded);
        FAIL() << "a version-3 image library loaded";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }

    // Slot marks that do not match the slots.
    v0.used = {true, false};
    // One image with two marks is refused even in a version 0 form, so the lengths are checked for
    // old files as well.
    EXPECT_THROW(test::loadFromBytes<typename TestFixture::IArchive>(
                     test::saveToBytes<typename TestFixture::OArchive>(v0), loaded),
                 std::runtime_error);
}

// The class versions written: the project 6 and its graph 2 open the archive (after the
// library's header, each class's tracking flag and version); the image library writes 2.
TEST(ProjectStoredVersions, WrittenVersions)
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    project->reset(true);
    const auto tokens = test::textTokens(test::saveToBytes<TextOArchive>(*project));
    // Guards the iterators below: begin() + 7 would be invalid with fewer tokens.
    ASSERT_GE(tokens.size(), 7u);
    // Tokens 0 to 2 are the header. Then come flag 0 and version 6 of the project, followed at
    // once by flag 0 and version 2 of the graph, because the graph is the first member stored. A
    // new version of either class has to be entered here.
    EXPECT_EQ(std::vector<std::string>(tokens.begin() + 3, tokens.begin() + 7),
              (std::vector<std::string>{"0", "6", "0", "2"}))
        << test::joinTokens(tokens);

    // Here the library is the outermost object, so its flag and version follow the header
    // directly, at 3 and 4.
    const auto library = test::textTokens(test::saveToBytes<TextOArchive>(image::ImageLibrary()));
    ASSERT_GE(library.size(), 5u);
    EXPECT_EQ(library[3], "0");
    EXPECT_EQ(library[4], "2") << test::joinTokens(library);
}

} // namespace
