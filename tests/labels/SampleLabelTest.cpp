// Sample labels read a solved section through the result manager (SolvedBlock.h: T = 20 x °C,
// 20 W/m² everywhere, material "Brick").

#include "LabelTestSupport.h"

#include "SolvedBlock.h"
#include "labels/WorldSampleLabelValidator.h"
#include "results/SimulationRenderingData.h"
#include "results/SimulationResultGUIManager.h"

#include <gtest/gtest.h>

namespace
{

using namespace labels_test;
using ky::heat_conduction_2d::SimulationResultGUIManager;
using ky::heat_conduction_2d::SimulatorValidator;
using Termivo::WorldSampleLabelValidator;

// The section is solved once and shared by the suite, while each test gets its own manager and
// label. A test writes its inputs straight into the label's map through sampleAt, which validates
// the label and returns its text; point then reads back positions that validation may have moved.
// SetUp hands the manager to the label, and the fixture has to keep that manager alive, because
// the label does not.
class SampleLabel : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // solvedBlock returns null when the run fails. ASSERT_TRUE leaves only this function, so
        // SetUp checks again before it uses the result.
        simulation = new boost::shared_ptr<SimulatorValidator>(solvedBlock());
        ASSERT_TRUE(*simulation);
    }
    static void TearDownTestSuite()
    {
        delete simulation;
        simulation = nullptr;
    }

    void SetUp() override
    {
        // The left operand guards the dereference of the static pointer, the right one catches a
        // solve that failed.
        ASSERT_TRUE(simulation && *simulation);
        manager = boost::make_shared<SimulationResultGUIManager>(nullptr, *simulation, nullptr);
        manager->invalidateRenderingData();
        label.setSampleSource(manager);
    }

    /// Samples at (x, y) with the given type and figures; the text the label shows.
    std::wstring sampleAt(double x, double y, const char* type, int figures, bool autoHeight)
    {
        // "text" is left alone here, so a caption set before the call stays in front of the
        // sample.
        parameter_map_t& map = labelMap(label);
        map["point_position_0"] = vec3f(float(x), float(y), 0.3f);
        // Point and label start 0.1 m apart but at the same z of 0.3, so any later change of z
        // comes from validation.
        map["position"] = vec3f(float(x) + 0.1f, float(y) + 0.1f, 0.3f);
        map["sample_type"] = std::string(type);
        map["decimal_figures"] = figures;
        map["auto_height"] = autoHeight;
        // The map was edited directly, so the label is told to recompute before it is validated.
        label.invalidate();
        EXPECT_TRUE(label.validate());
        return label.getText(labelMap(label));
    }

    vec3f point(const char* key)
    {
        vec3f p;
        EXPECT_TRUE(getParameter(key, labelMap(label), p));
        return p;
    }

    static boost::shared_ptr<SimulatorValidator>* simulation;
    boost::shared_ptr<SimulationResultGUIManager> manager;
    WorldSampleLabelValidator label{L"sample"};
};

boost::shared_ptr<SimulatorValidator>* SampleLabel::simulation = nullptr;

TEST_F(SampleLabel, ConstructorsPutTextAndNameAtTheTopLevel)
{
    EXPECT_EQ(getParameterWString("name", label.getParameterMap()), L"sample");
    EXPECT_TRUE(label.getParameterMap().count("text"));
    WorldSampleLabelValidator unnamed;
    EXPECT_FALSE(unnamed.getParameterMap().count("name"));
    EXPECT_TRUE(unnamed.getParameterMap().count("text"));
    EXPECT_EQ(unnamed.getAnchorCount(), 1);
    EXPECT_EQ(unnamed.getPointCount(), 2);
}

TEST_F(SampleLabel, ReadsTemperatureFluxAndMaterial)
{
    labelMap(label)["text"] = std::wstring();
    // T = 20 x 0.25 = 5, printed with two decimals.
    EXPECT_EQ(sampleAt(0.25, 0.25, "temperature", 2, false), L"5.00 \u00b0C");
    EXPECT_EQ(sampleAt(0.6, 0.1, "temperature", 1, false), L"12.0 \u00b0C");
    EXPECT_EQ(sampleAt(0.5, 0.25, "flow", 1, false), L"20.0 W/m\u00b2");
    EXPECT_EQ(sampleAt(0.5, 0.25, "material", 2, false), L"Brick");
    // An unknown type still validates, but gives an empty text instead of the "-" of a missing
    // value.
    EXPECT_EQ(sampleAt(0.5, 0.25, "something else", 2, false), L"");
    // Outside the section there is no value, never a made-up 0.
    EXPECT_EQ(sampleAt(2.0, 2.0, "temperature", 2, false), L"-");
    EXPECT_EQ(sampleAt(2.0, 2.0, "flow", 2, false), L"-");
    EXPECT_EQ(sampleAt(2.0, 2.0, "material", 2, false), L"-");
    // Figures from a file are bounded.
    EXPECT_EQ(sampleAt(0.25, 0.25, "temperature", -3, false), L"5 \u00b0C");
}

TEST_F(SampleLabel, CaptionComesDirectlyBeforeTheSample)
{
    TagFactory tags;
    label.setReportTagFactory(tags.factory);
    labelMap(label)["text"] = std::wstring(L"T<temp>=");
    // The tag's value 21.5 replaces <temp>, giving "T21.5=", and the sample follows without a
    // separator.
    EXPECT_EQ(sampleAt(0.25, 0.25, "temperature", 2, false), L"T21.5=5.00 \u00b0C");
}

TEST_F(SampleLabel, AutoHeightLiftsLabelAndPointOntoTheRelief)
{
    const double height = manager->getTemperatureMapData().height;
    // With a height of 0 the checks at both ends of the block would pass without any relief.
    ASSERT_GT(height, 0.0);
    sampleAt(0.0, 0.25, "temperature", 2, true);
    EXPECT_NEAR(point("point_position_0").z, 0.0, 1e-6);
    // The label stands at x = 0.1, where T is 2 °C, yet its z is 0: its height comes from the
    // sampled point, not from its own place.
    EXPECT_NEAR(point("position").z, 0.0, 1e-6);
    sampleAt(1.0, 0.25, "temperature", 2, true);
    EXPECT_NEAR(point("point_position_0").z, height, 1e-5);
    EXPECT_NEAR(point("position").z, height, 1e-5);
    sampleAt(0.5, 0.25, "temperature", 2, false);
    EXPECT_FLOAT_EQ(point("point_position_0").z, 0.3f);

    // A material sample drops only the point.
    sampleAt(3.0, 3.0, "material", 2, true);
    EXPECT_EQ(point("point_position_0").z, 0.0f);
    EXPECT_FLOAT_EQ(point("position").z, 0.3f);
}

TEST_F(SampleLabel, WithoutALiveManagerTheLastTextStays)
{
    sampleAt(0.25, 0.25, "temperature", 2, false);
    auto copy = boost::dynamic_pointer_cast<WorldSampleLabelValidator>(label.clone());
    ASSERT_TRUE(copy);
    // A clone carries the last text along but not the sample source.
    EXPECT_EQ(copy->getSampleText(), L"5.00 \u00b0C");
    copy->invalidate();
    EXPECT_FALSE(copy->validate()); // the copy has no source
    EXPECT_EQ(copy->getSampleText(), L"5.00 \u00b0C");

    // Dropping the fixture's pointer is enough to end the source, and the failed validation then
    // keeps the old text.
    manager.reset();
    label.invalidate();
    EXPECT_FALSE(label.validate());
    EXPECT_EQ(label.getSampleText(), L"5.00 \u00b0C");
}

} // namespace
