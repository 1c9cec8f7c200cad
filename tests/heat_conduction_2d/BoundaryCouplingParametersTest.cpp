// Coupling, grouping and timing descriptor lists: their defaults as a parameter-map node gets
// them, and the month keys of the timing choice.

#include "heat_conduction_2d/BoundaryCouplingParameters.h"

#include "core/Descriptor.h"
#include "core/DescriptorWalk.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ky::heat_conduction_2d;

namespace
{

// The map starts with a stale key, so the size checks in the tests also show that old content is
// dropped before the defaults go in.
parameter_map_t defaultsOf(const ParameterVector& list)
{
    parameter_map_t map;
    map["stale"] = 1;
    // The wrapper wants a non-const vector, hence the cast; the list belongs to the code under
    // test and must not be altered through it.
    ky::applyDescriptorDefaults(map, ky::DescriptorList(const_cast<ParameterVector&>(list)), false,
                                true);
    return map;
}

} // namespace

TEST(BoundaryCouplingParameters, CouplesDefaultToNoMainCouple)
{
    const parameter_map_t map = defaultsOf(boundaryCouplesDescriptor());
    // The list has two descriptors but gives one default, since the grid of couples adds no key.
    ASSERT_EQ(map.size(), 1u);
    int couple = 0;
    ASSERT_TRUE(getParameter("int_ext_couple", map, couple));
    // Zero would already select a couple, so "none" has to be -1.
    EXPECT_EQ(couple, -1);

    const ParameterVector& list = boundaryCouplesDescriptor();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(getParameterString("type", list[0]), "grid");
    ParameterVector* cols = nullptr;
    ASSERT_TRUE(
        ky::getParameterVectorPointer("grid_cols", const_cast<ParamDescriptor&>(list[0]), cols));
    ASSERT_EQ(cols->size(), 2u);
    EXPECT_EQ(getParameterString("bind", (*cols)[0]), "internal_id");
    EXPECT_EQ(getParameterString("bind", (*cols)[1]), "external_id");
    // Starts at a value other than the expected 0, so a lookup that sets nothing cannot pass.
    int def = -1;
    EXPECT_TRUE(getParameter("default", (*cols)[1], def));
    EXPECT_EQ(def, 0);
}

TEST(BoundaryCouplingParameters, GroupingDefaults)
{
    const parameter_map_t map = defaultsOf(boundaryGroupingDescriptor());
    EXPECT_EQ(map.size(), 2u);
    std::string groupBy;
    ASSERT_TRUE(getParameter("group_by", map, groupBy));
    EXPECT_EQ(groupBy, "temperature");
    // Starts as true for the same reason: the expected default is false.
    bool connected = true;
    ASSERT_TRUE(getParameter("connected_only", map, connected));
    EXPECT_FALSE(connected);

    std::vector<std::pair<std::wstring, std::string>> choices;
    ky::getDescriptorChoices(boundaryGroupingDescriptor()[0], choices);
    EXPECT_EQ(choices,
              (std::vector<std::pair<std::wstring, std::string>>{
                  {L"None", "none"}, {L"Temperature", "temperature"}, {L"Group", "group"}}));
}

TEST(BoundaryCouplingParameters, TimingDefaultsToTheWorstMonth)
{
    const parameter_map_t map = defaultsOf(boundaryTimingDescriptor());
    ASSERT_EQ(map.size(), 1u);
    parameter_map_t timing;
    // The default is a map of its own: the descriptor name says which kind of timing is chosen,
    // and the month belongs to that kind.
    ASSERT_TRUE(getParameter("timing", map, timing));
    EXPECT_EQ(getParameterString("__descriptor_name__", timing), "__monthly__");
    std::string month;
    ASSERT_TRUE(getParameter("month", timing, month)); // held as narrow text
    EXPECT_EQ(month, "-1");
    EXPECT_EQ(timing.size(), 2u);
}

TEST(BoundaryCouplingParameters, MonthKeysAreTextFromWorstToDecember)
{
    ky::DescriptorList nested =
        ky::getSubDescriptors(const_cast<ParamDescriptor&>(boundaryTimingDescriptor()[0]));
    ASSERT_EQ(nested.size(), 1u);
    std::vector<std::pair<std::wstring, std::string>> choices;
    ky::getDescriptorChoices(nested[0], choices);
    // Twelve months and the "Worst" entry in front of them.
    ASSERT_EQ(choices.size(), 13u);
    EXPECT_EQ(choices[0], std::make_pair(std::wstring(L"Worst"), std::string("-1")));
    // The keys count from zero, so a month's key is one less than its position in this list:
    // January is at position 1 with key "0".
    EXPECT_EQ(choices[1], std::make_pair(std::wstring(L"January"), std::string("0")));
    EXPECT_EQ(choices[11], std::make_pair(std::wstring(L"November"), std::string("10")));
    EXPECT_EQ(choices[12], std::make_pair(std::wstring(L"December"), std::string("11")));
    // A "12" would mean that the months were counted from one.
    for (const auto& c : choices)
        EXPECT_NE(c.second, "12");
}
