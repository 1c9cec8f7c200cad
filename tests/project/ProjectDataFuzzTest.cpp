// A damaged project file is refused with an exception: never a crash, a hang or an allocation
// beyond the fuzzer's bounds (run under the sanitizer build as well).

#define TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR
#include "support/ArchiveFuzz.h"

#include "ProjectTestSupport.h"

#include "support/ArchiveRoundTrip.h"

#include "core/Archive.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "project/ProjectDataSerialization.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace
{

using namespace ky;

template <class OArchive, class IArchive> void fuzzProject()
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    project->reset(true);
    Termivo::View view;
    view.label_layers_visibility = {true, false};
    view.rendering_settings["mode"] = 3;
    project->getViews().push_back(view);
    project->getBoxDimensions().resize(1);
    project->getImageLibrary()->addImage(image::bmp_image(2, 1, 1, 1, {1, 2, 3, 4, 5, 6}),
                                         image::ImageID{1, 2, "a.png"}, false);
    project->storeResultSummary();
    project->setScripts({{"simulation.py", "x = 1\n"}, {"results.py", "y = 2\n"}});
    const std::string bytes = test::saveToBytes<OArchive>(*project);

    auto target = test::makeProject();
    // Every prefix would take too long for a whole project; random cuts stand in for them.
    test::FuzzOptions options;
    options.allTruncationsUpTo = 0;
    const test::FuzzReport report = test::fuzzArchive(
        bytes,
        [&](const std::string& damaged)
        {
            std::istringstream is(damaged, std::ios::binary);
            IArchive ar(is);
            ar >> *target;
        },
        options);
    EXPECT_EQ(report.failures, 0u) << report.firstFailure;
    EXPECT_GT(report.rejected, report.runs / 2);
}

TEST(ProjectDataFuzz, Binary)
{
    fuzzProject<BinaryOArchive, BinaryIArchive>();
}

TEST(ProjectDataFuzz, Text)
{
    fuzzProject<TextOArchive, TextIArchive>();
}

} // namespace
