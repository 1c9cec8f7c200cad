// The cavity-detection descriptor list: five alternatives under one bind, each offering only
// its own nested values, built once; and the default parameters (EN ISO 6946).

#include "geometry/algorithms/CavityDetectionParameters.h"

#include "core/Vec.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{

// Keeps the order of the list, so comparing the result also checks the order in which the values
// are offered.
std::vector<std::string> binds(const ParameterVector& nested)
{
    std::vector<std::string> out;
    for (const auto& d : nested)
        out.push_back(getParameterString("bind", d));
    return out;
}

TEST(CavityDetectionParameters, FiveAlternativesEachWithItsOwnValues)
{
    const ParameterVector& list = ky::geometry::cavityDetectionDescriptor();
    EXPECT_EQ(&list, &ky::geometry::cavityDetectionDescriptor()); // built once, shared
    struct Expected
    {
        const char* name;
        const wchar_t* label;
        std::vector<std::string> binds;
    };
    const std::string colour = "unventilated_cavity_material_color";
    const std::string slight = "slightly_ventilated_cavity_material_color";
    const std::string thick = "cavity_material_thickness";
    // Rows are matched to the descriptors by position, so their order is part of what is tested.
    // The two skip flags belong to en_iso_6946 alone, and the slightly ventilated colour to the
    // two rows that allow such cavities.
    const Expected expected[] = {
        {"none", L"None", {}},
        {"uni_en_10077_2_unventilated", L"EN ISO 10077-2 Unventilated", {colour, thick}},
        {"uni_en_10077_2_fs1", L"Simplified EN ISO 10077-2", {colour, slight, thick}},
        {"uni_en_10077_2", L"EN ISO 10077-2", {colour, slight, thick}},
        {"en_iso_6946", L"EN ISO 6946", {colour, thick, "skip_300_mm", "skip_500_mm"}},
    };
    // A longer list must stop the test here, because the loop runs over list and indexes expected
    // with the same i.
    ASSERT_EQ(list.size(), 5u);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        SCOPED_TRACE(expected[i].name);
        const ky::parameter_map_t& d = list[i];
        // All five share this bind and the type below, so __descriptor_name__ is what tells the
        // chosen alternative apart.
        EXPECT_EQ(getParameterString("bind", d), "cavity_detection");
        EXPECT_EQ(getParameterString("type", d), "parameter_map");
        EXPECT_EQ(getParameterString("__descriptor_name__", d), expected[i].name);
        EXPECT_EQ(boost::any_cast<std::wstring>(d.at("type_name")), expected[i].label);
        EXPECT_EQ(boost::any_cast<std::wstring>(d.at("name")), L"Cavity detection");
        EXPECT_EQ(binds(boost::any_cast<ParameterVector>(d.at("parameter_map"))),
                  expected[i].binds);
    }
}

TEST(CavityDetectionParameters, ThicknessDescriptorKeys)
{
    // Index 4 is en_iso_6946 and its nested entry 1 is the thickness, by the order checked in the
    // test above. The reference may outlive this statement because the descriptor list is one
    // shared object.
    const auto& nested = boost::any_cast<const ParameterVector&>(
        ky::geometry::cavityDetectionDescriptor()[4].at("parameter_map"));
    const ky::parameter_map_t& t = nested[1];
    EXPECT_EQ(getParameterString("type", t), "float");
    EXPECT_EQ(boost::any_cast<float>(t.at("default")), 0.05f);
    EXPECT_EQ(boost::any_cast<std::wstring>(t.at("unit")), L"mm");
    EXPECT_EQ(boost::any_cast<std::wstring>(t.at("format")), L"%.3f");
    EXPECT_EQ(boost::any_cast<float>(t.at("min")), 0.f);
    EXPECT_EQ(boost::any_cast<float>(t.at("max")), std::numeric_limits<float>::max());
    const auto size = boost::any_cast<ky::math::vec2<int>>(t.at("size"));
    EXPECT_EQ(size.x, 60);
    EXPECT_EQ(size.y, -1);
}

TEST(CavityDetectionParameters, DefaultsAreEnIso6946)
{
    const ky::parameter_map_t defaults = ky::geometry::cavityDetectionDefaults();
    ASSERT_EQ(defaults.size(), 1u);
    // This refers into defaults, which therefore has to be a named local and not a temporary.
    const auto& cd = boost::any_cast<const ky::parameter_map_t&>(defaults.at("cavity_detection"));
    EXPECT_EQ(getParameterString("__descriptor_name__", cd), "en_iso_6946");
    const auto colour =
        boost::any_cast<ky::math::vec4<float>>(cd.at("unventilated_cavity_material_color"));
    // Exact comparison is fine, as the components are stored and compared as float without any
    // arithmetic.
    EXPECT_EQ(colour.x, 0.f);
    EXPECT_EQ(colour.y, 0.4f);
    EXPECT_EQ(colour.z, 0.f);
    EXPECT_EQ(colour.w, 1.f);
    EXPECT_EQ(boost::any_cast<float>(cd.at("cavity_material_thickness")), 0.05f);
    EXPECT_TRUE(boost::any_cast<bool>(cd.at("skip_300_mm")));
    EXPECT_TRUE(boost::any_cast<bool>(cd.at("skip_500_mm")));
    // The five entries are the descriptor name, the colour, the thickness and the two skip flags.
    // The count makes sure that nothing else, such as a slightly ventilated colour, slips into the
    // defaults.
    EXPECT_EQ(cd.size(), 5u);
}

} // namespace
