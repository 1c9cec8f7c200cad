// The icon loader: the ".png" names map to our SVG files, every icon the boundary layouts
// name exists and draws, and a missing or damaged file gives the placeholder with one log
// line, never an assert.

#include "widgets/IconLoader.h"

#include "LayoutTestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

using namespace ZavokInteractiveWidgets;
using namespace widgets_test;

namespace
{

class IconLoaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        previousSink = setIconLogSink([this](const wxString& line) { lines.push_back(line); });
    }
    void TearDown() override { setIconLogSink(previousSink); }

    /// A file of the test's own in the temporary folder.
    wxString writeTemp(const wxString& name, const std::string& bytes)
    {
        const wxString path = wxFileName::GetTempDir() + "/termivo-icon-test-" + name;
        wxFFile file(path, "wb");
        EXPECT_TRUE(file.IsOpened());
        file.Write(bytes.data(), bytes.size());
        file.Close();
        return path;
    }

    std::vector<wxString> lines;
    std::function<void(const wxString&)> previousSink;
};

TEST(IconFilePath, PngNamesMapToSvg)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Icons/boundaryPlus.png", "Icons/boundaryPlus.svg"},
        {"Icons/x.PNG", "Icons/x.svg"},
        {"Icons/x.svg", "Icons/x.svg"},
        {"Icons/png", "Icons/png"},
        {".png", ".svg"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iconFilePath(c.first), c.second) << c.first;
}

TEST_F(IconLoaderTest, EveryIconOfTheBoundaryLayoutsLoads)
{
    ScopedWorkingDirectory cwd(dataFolder());
    const char* names[] = {
        "Icons/assignBoundaryCondition.png",
        "Icons/assignBoundaryConditionStrip.png",
        "Icons/removeAllBoundaryConditions.png",
        "Icons/boundaryEyedropper.png",
        "Icons/boundaryPlus.png",
        "Icons/boundaryMinus.png",
        "Icons/boundaryClone.png",
        "Icons/boundaryUp.png",
        "Icons/boundaryDown.png",
        "Icons/boundaryEdit.png",
    };
    for (const char* name : names)
    {
        bool loaded = false;
        const wxBitmapBundle bundle = loadIconBundle(name, wxSize(24, 24), &loaded);
        EXPECT_TRUE(loaded) << name;
        ASSERT_TRUE(bundle.IsOk()) << name;
        EXPECT_EQ(bundle.GetDefaultSize(), wxSize(24, 24)) << name;
        // Scalable: a larger size is drawn, not stretched from the default.
        EXPECT_EQ(bundle.GetBitmap(wxSize(48, 48)).GetSize(), wxSize(48, 48)) << name;
    }
    EXPECT_TRUE(lines.empty());
}

TEST_F(IconLoaderTest, MissingFileGivesPlaceholderAndOneLogLine)
{
    bool loaded = true;
    const wxBitmapBundle bundle =
        loadIconBundle("Icons/no-such-icon-for-the-test.png", wxSize(20, 14), &loaded);
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(bundle.IsOk());
    const wxBitmap bitmap = bundle.GetBitmap(wxSize(20, 14));
    ASSERT_EQ(bitmap.GetSize(), wxSize(20, 14));
    // A visible crossed box: the corner and the centre are drawn in red, the rest is white.
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_GT(image.GetRed(0, 0), 150);
    EXPECT_LT(image.GetGreen(0, 0), 100);
    EXPECT_EQ(image.GetRed(5, 2), 255);
    EXPECT_EQ(image.GetGreen(5, 2), 255);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].Find("no-such-icon-for-the-test.svg"), wxNOT_FOUND);

    // The same icon again: the placeholder again, no second line.
    loadIconBundle("Icons/no-such-icon-for-the-test.png", wxSize(20, 14), &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(lines.size(), 1u);
    // Without the flag it still works.
    EXPECT_TRUE(loadIconBundle("Icons/no-such-icon-for-the-test.png", wxSize(8, 8)).IsOk());
}

TEST_F(IconLoaderTest, DamagedFilesGivePlaceholder)
{
    const std::pair<const char*, std::string> cases[] = {
        {"empty.svg", ""},
        {"text.svg", "this is not a picture"},
        {"empty-svg.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"},
        {"truncated.svg",
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\"><rect x=\"2\""},
        {"huge.svg", std::string(2 * 1024 * 1024, ' ')},
    };
    for (const auto& c : cases)
    {
        const wxString path = writeTemp(c.first, c.second);
        bool loaded = true;
        const wxBitmapBundle bundle = loadIconBundle(path, wxSize(16, 16), &loaded);
        EXPECT_FALSE(loaded) << c.first;
        ASSERT_TRUE(bundle.IsOk()) << c.first;
        EXPECT_EQ(bundle.GetBitmap(wxSize(16, 16)).GetSize(), wxSize(16, 16)) << c.first;
        wxRemoveFile(path);
    }
    EXPECT_EQ(lines.size(), std::size(cases));
}

TEST_F(IconLoaderTest, AnSvgOfOurOwnLoads)
{
    const wxString path = writeTemp(
        "own.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                   "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
    bool loaded = false;
    const wxBitmapBundle bundle = loadIconBundle(path, wxSize(10, 10), &loaded);
    EXPECT_TRUE(loaded);
    const wxImage image = bundle.GetBitmap(wxSize(10, 10)).ConvertToImage();
    EXPECT_EQ(image.GetBlue(5, 5), 255);
    EXPECT_EQ(image.GetRed(5, 5), 0);
    EXPECT_TRUE(lines.empty());
    wxRemoveFile(path);
}

// The layout tests rely on this counter to notice GTK warnings.
TEST(GtkWarningCounter, ReportsAWarningAsAFailure)
{
    EXPECT_NONFATAL_FAILURE(
        {
            GtkWarningCounter counter;
            g_log("Gtk", 1 << 4, "%s", "a warning for the test");
        },
        "a warning for the test");
}

} // namespace
