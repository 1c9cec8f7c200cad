// Grouping of boundaries, external partners found through couples or groups, the main couple,
// the boundaries judged for mould and the published groups.

#include "BoundarySolverTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

using namespace bstest;
using testing::ElementsAre;

namespace
{

// Checks how the solver sorts boundaries into groups, pairs inside boundaries with outside ones
// and picks the main couple. Each test sets a grouping rule, couple rows, a filter or an adjacency
// test on a SolverInput, builds a solver and compares the ids it reports. Group order, member
// order and the order of found couples are all part of the comparison. The later tests follow the
// consequences: which boundaries are judged for mould and how the groups appear in the published
// results.
typedef std::vector<std::vector<int>> Groups;

Boundary airAt(int id, const wchar_t* name, double temperature)
{
    return Boundary(id, name).air(temperature);
}

// All labelled boundaries share 20 °C, so only the label can separate them.
Boundary labelled(int id, const wchar_t* name, const wchar_t* group)
{
    return Boundary(id, name).air(20).top("group", std::wstring(group));
}

// A "houses" temperature makes the solver look for an outside partner, which is what the coupling
// tests rely on. Settings are kept per analysis kind, so they are written for all three; otherwise
// a test that switches the kind would lose them.
Boundary heatedHouse(int id, const wchar_t* name)
{
    Boundary b(id, name);
    for (const char* kind : {"flows", "dew", "mold"})
        b.in(kind, "air_temperature_type", "houses")
            .in(kind, "air_temperature_houses", std::vector<int>(12, 1));
    return b;
}

} // namespace

TEST(BoundarySolverGroups, NonAirBoundariesFormTheirOwnGroupsFirst)
{
    SolverInput s;
    s.list = {airAt(0, L"A", 20), Boundary(1, L"Fixed", "fixed_temperature"), airAt(2, L"B", 20)};
    s.groupingMap = grouping("temperature");
    BoundarySolver solver = s.build();
    EXPECT_EQ(solver.getGroups(), (Groups{{1}, {0, 2}}));
    // Group indexes do not follow the ids: the fixed boundary has id 1 but takes group 0, and the
    // air boundaries come after it in group 1.
    EXPECT_EQ(solver.getGroupOfBoundary().at(1), 0);
    EXPECT_EQ(solver.getGroupOfBoundary().at(2), 1);
    EXPECT_EQ(solver.getAcceptedBoundaries(), (std::set<int>{0, 1, 2}));
}

TEST(BoundarySolverGroups, GroupingRules)
{
    struct Case
    {
        const char* name;
        ParameterVector list;
        std::string groupBy;
        Groups expected;
    };
    // Groups are ordered by their first member and not by label: "B" is met before "A", so {0, 2}
    // precedes {1}. The boundary with the empty label appears in no group at all, whereas "none"
    // and an unknown rule still give each boundary a group of its own.
    const Case cases[] = {
        {"by temperature",
         {airAt(0, L"a", 10), airAt(1, L"b", 12), airAt(2, L"c", 10), airAt(3, L"d", 14)},
         "temperature",
         {{0, 2}, {1}, {3}}},
        {"by label, unlabelled in no group",
         {labelled(0, L"a", L"B"), labelled(1, L"b", L"A"), labelled(2, L"c", L"B"),
          labelled(3, L"d", L"")},
         "group",
         {{0, 2}, {1}}},
        {"none", {airAt(0, L"a", 10), airAt(1, L"b", 10)}, "none", {{0}, {1}}},
        {"unknown rule groups nothing",
         {airAt(0, L"a", 10), airAt(1, L"b", 10)},
         "colour",
         {{0}, {1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SolverInput s;
        s.list = c.list;
        s.groupingMap = grouping(c.groupBy);
        EXPECT_EQ(s.build().getGroups(), c.expected);
    }
}

TEST(BoundarySolverGroups, SameAirTemperatureComparesByType)
{
    ky::numeric::InterpolationCurveBuilder<double> curve;
    curve.addPoint(0, 1);
    std::vector<float> months(12, 2.f);
    SolverInput s;
    // Per-month and curve boundaries alternate, so a match has to skip over the other type. The
    // last one has the curve type but no stored curve and must stay alone instead of joining the
    // other curves.
    s.list = {
        Boundary(0, L"m1")
            .flows("air_temperature_type", "per_month")
            .flows("air_temperature_per_month", months),
        Boundary(1, L"c1")
            .flows("air_temperature_type", "curve")
            .flows("air_temperature_curve", curve),
        Boundary(2, L"m2")
            .flows("air_temperature_type", "per_month")
            .flows("air_temperature_per_month", months),
        Boundary(3, L"c2")
            .flows("air_temperature_type", "curve")
            .flows("air_temperature_curve", curve),
        Boundary(4, L"c3").flows("air_temperature_type", "curve"),
    };
    s.groupingMap = grouping("temperature");
    EXPECT_EQ(s.build().getGroups(), (Groups{{0, 2}, {1, 3}, {4}}));
}

TEST(BoundarySolverGroups, ConnectedOnlySplitsGroupsIntoTouchingParts)
{
    SolverInput s;
    // All four share one temperature and would form a single group without the connected-only
    // flag, so any split comes from adjacency.
    s.list = {airAt(0, L"a", 20), airAt(1, L"b", 20), airAt(2, L"c", 20), airAt(3, L"d", 20)};
    s.groupingMap = grouping("temperature", true);
    // Chains 0-3 and 1-2: adjacency is symmetric.
    s.adjacency = [](int a, int b)
    {
        const std::set<std::pair<int, int>> touching{{0, 3}, {3, 0}, {1, 2}, {2, 1}};
        return a == b || touching.count({a, b}) > 0;
    };
    EXPECT_EQ(s.build().getGroups(), (Groups{{0, 3}, {1, 2}}));

    s.adjacency = nullptr;
    // Connected-only grouping needs the adjacency function: calling an empty std::function throws,
    // and build() lets that exception through.
    EXPECT_THROW(s.build(), std::bad_function_call);
}

TEST(BoundarySolverGroups, FilteredBoundariesAreInNoGroup)
{
    SolverInput s;
    s.list = {airAt(0, L"a", 20), airAt(1, L"b", 20), airAt(2, L"c", 20)};
    s.groupingMap = grouping("temperature");
    // Boundary 1 has the same temperature as the others, so only the filter keeps it out of the
    // group.
    s.filter = [](int id) { return id != 1; };
    BoundarySolver solver = s.build();
    EXPECT_EQ(solver.getAcceptedBoundaries(), (std::set<int>{0, 2}));
    EXPECT_EQ(solver.getGroups(), (Groups{{0, 2}}));
    EXPECT_TRUE(solver.acceptsBoundary(0));
    EXPECT_FALSE(solver.acceptsBoundary(1));
}

TEST(BoundarySolverGroups, CouplesGivePartnersAndDecideMould)
{
    SolverInput s;
    s.list = {airAt(0, L"a", 0),        airAt(1, L"b", 0),
              heatedHouse(2, L"House"), Boundary(3, L"Fixed", "fixed_temperature"),
              airAt(4, L"e", 0),        airAt(5, L"Out", 0)};
    s.coupling = couples({{2, 5}});
    for (const char* kind : {"dew", "mold", "flows"})
    {
        SCOPED_TRACE(kind);
        s.kind = kind;
        BoundarySolver solver = s.build();
        EXPECT_THAT(solver.getDiscoveredCouplings(), ElementsAre(std::make_pair(2, 5)));
        EXPECT_EQ(solver.mainInternalBoundaryId(), 2);
        EXPECT_EQ(solver.mainExternalBoundaryId(), 5);
        // One flag per boundary in list order. For "dew" and "mold", boundary 3 is ruled out as a
        // fixed temperature and boundary 5 as the outside half of the couple; for "flows" nothing
        // is judged.
        std::vector<bool> mould;
        for (const auto& record : solver.getPrecomputations())
            mould.push_back(record.can_have_mold);
        if (std::string(kind) == "flows")
            EXPECT_EQ(mould, std::vector<bool>(6, false));
        else
            EXPECT_EQ(mould, (std::vector<bool>{true, true, true, false, true, false}));
    }
}

TEST(BoundarySolverGroups, TwoGroupsOfOneGiveTheMainCouple)
{
    SolverInput s;
    // No couple rows are given. The house asks for a partner, and with just two groups of one the
    // other group has to supply it. The outside boundary is listed first, so the pair (1, 0) shows
    // that roles do not come from list order.
    s.list = {airAt(0, L"Out", 0), heatedHouse(1, L"In")};
    s.kind = "dew";
    BoundarySolver solver = s.build();
    EXPECT_EQ(solver.getGroups(), (Groups{{0}, {1}}));
    EXPECT_THAT(solver.getDiscoveredCouplings(), ElementsAre(std::make_pair(1, 0)));
    EXPECT_EQ(solver.mainInternalBoundaryId(), 1);
    EXPECT_EQ(solver.mainExternalBoundaryId(), 0);
}

TEST(BoundarySolverGroups, PartnerFoundThroughAnotherMemberOfTheGroup)
{
    // Groups {0} and {1, 2}: boundary 1 asks boundary 2, which takes the first member of the
    // other group.
    SolverInput s;
    s.list = {labelled(0, L"Out", L"outside"), heatedHouse(1, L"In"),
              labelled(2, L"In too", L"inside")};
    // The house helper sets no label, so it is added here to place boundary 1 in the same group as
    // boundary 2.
    s.list[1]["group"] = std::wstring(L"inside");
    s.groupingMap = grouping("group");
    for (const char* kind : {"flows", "mold"})
    {
        SCOPED_TRACE(kind);
        s.kind = kind;
        BoundarySolver solver = s.build();
        EXPECT_EQ(solver.getGroups(), (Groups{{0}, {1, 2}}));
        // The order records the path of the search: boundary 1 asks boundary 2, whose pair (2, 0)
        // is noted first, and only then is (1, 0) added. The main couple checked below is that
        // first pair.
        EXPECT_THAT(solver.getDiscoveredCouplings(),
                    ElementsAre(std::make_pair(2, 0), std::make_pair(1, 0)));
        EXPECT_EQ(solver.mainInternalBoundaryId(), 2);
        EXPECT_EQ(solver.mainExternalBoundaryId(), 0);
        // Only couple rows mark a boundary as external for the mould check.
        const bool judged = std::string(kind) != "flows";
        for (const auto& record : solver.getPrecomputations())
            EXPECT_EQ(record.can_have_mold, judged);
    }
}

TEST(BoundarySolverGroups, MainCoupleFromTheCoupleTable)
{
    SolverInput s;
    s.list = {airAt(0, L"a", 0), airAt(1, L"b", 0), airAt(2, L"c", 0), airAt(3, L"d", 0)};
    s.coupling = couples({{0, 1}, {2, 3}});
    BoundarySolver noneChosen = s.build(); // four groups, two rows
    // With several rows and none chosen, both ids are -1; the solver does not fall back to the
    // first row.
    EXPECT_EQ(noneChosen.mainInternalBoundaryId(), -1);
    EXPECT_EQ(noneChosen.mainExternalBoundaryId(), -1);

    // Leaves three boundaries, and both rows now share outside boundary 1. Even so, no main couple
    // may be guessed.
    s.list.pop_back();
    s.coupling = couples({{0, 1}, {2, 1}});
    BoundarySolver threeGroups = s.build();
    EXPECT_EQ(threeGroups.mainInternalBoundaryId(), -1);
    EXPECT_EQ(threeGroups.mainExternalBoundaryId(), -1);

    // The second argument chooses the row, counted from zero: 1 means the row {2, 1}, not {0, 1}.
    s.coupling = couples({{0, 1}, {2, 1}}, 1);
    BoundarySolver second = s.build();
    EXPECT_EQ(second.mainInternalBoundaryId(), 2);
    EXPECT_EQ(second.mainExternalBoundaryId(), 1);
}

TEST(BoundarySolverGroups, PublishedGroups)
{
    SolverInput s;
    s.list = {labelled(0, L"Out", L"x"), labelled(1, L"In", L"y"), labelled(2, L"In too", L"y")};
    // Boundaries 0 and 2 get the same analysis group although their labels put them in different
    // groups, so the two kinds of grouping cannot be confused.
    s.list[0] = Boundary(s.list[0]).flows("analysis_group", std::wstring(L"g"));
    s.list[2] = Boundary(s.list[2]).flows("analysis_group", std::wstring(L"g"));
    s.groupingMap = grouping("group");
    BoundarySolver solver = s.build();
    solver.publishBoundariesAtSimulationTime(false);
    const parameter_map_t& r = solver.getResults();

    // Lists are published as vectors of boost::any, down to the single ids. A cast needs the exact
    // stored type and throws otherwise, so these casts also fix the format.
    const auto& groups = boost::any_cast<const std::vector<boost::any>&>(r.at("groups"));
    ASSERT_EQ(groups.size(), 2u);
    const auto& second = boost::any_cast<const std::vector<boost::any>&>(groups[1]);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(boost::any_cast<int>(second[0]), 1);
    EXPECT_EQ(boost::any_cast<int>(second[1]), 2);

    const auto& readable = boost::any_cast<const std::vector<boost::any>&>(r.at("groups_readable"));
    ASSERT_EQ(readable.size(), 2u);
    const auto& entry = boost::any_cast<const parameter_map_t&>(readable[1]);
    // The readable name is the group's position counted from one, so the group at index 1 is
    // called "2".
    EXPECT_EQ(boost::any_cast<std::wstring>(entry.at("name")), L"2");
    EXPECT_EQ(boost::any_cast<std::wstring>(entry.at("value")), L"In - In too");

    const auto& analysis =
        boost::any_cast<const std::vector<boost::any>&>(r.at("analysis_groups_readable"));
    // Boundary 1 has no analysis group and gets no entry, which leaves one entry that joins the
    // names of boundaries 0 and 2.
    ASSERT_EQ(analysis.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::wstring>(
                  boost::any_cast<const parameter_map_t&>(analysis[0]).at("value")),
              L"Out - In too");
}
