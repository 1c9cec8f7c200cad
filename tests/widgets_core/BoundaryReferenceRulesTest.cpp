// Rules that keep couples, increased-resistance settings, base boundaries and group names
// pointing at the right boundaries when boundaries are removed or exchanged.

#include "widgets_core/BoundaryReferenceRules.h"

#include "heat_conduction_2d/BoundarySolver.h"

#include <gtest/gtest.h>

using namespace ZavokInteractiveWidgets;

namespace boundary_reference_rules_test
{

typedef std::vector<std::pair<int, int>> Pairs;

parameter_map_t couplingOf(const Pairs& couples, int main)
{
    parameter_map_t coupling;
    std::vector<BoundaryCouple> rows;
    for (const auto& c : couples)
    {
        BoundaryCouple row;
        row.internalId = c.first;
        row.externalId = c.second;
        rows.push_back(row);
    }
    setCouples(coupling, rows);
    if (main != -2)
        coupling["int_ext_couple"] = main;
    return coupling;
}

Pairs pairsOf(const parameter_map_t& coupling)
{
    Pairs out;
    for (const BoundaryCouple& c : couplesOf(coupling))
        out.emplace_back(c.internalId, c.externalId);
    return out;
}

struct Messages
{
    message_sink_t sink()
    {
        return [this](const std::wstring& caption, const std::wstring& text)
        { seen.push_back(caption + L": " + text); };
    }
    std::vector<std::wstring> seen;
};

std::vector<std::wstring> names(int count)
{
    std::vector<std::wstring> out;
    for (int i = 0; i < count; ++i)
        out.push_back(L"B" + std::to_wstring(i));
    return out;
}

const std::wstring kMainLost = L"Warning: Main internal/external couple has been removed.";

std::wstring coupleWarning(const wchar_t* couple)
{
    return std::wstring(L"Warning: Selected boundary is used by boundary couple \"") + couple +
           L"\". This couple will be removed.";
}

/// A boundary whose analysis map `kind` holds `value` under "h" and, unless -1, a base.
parameter_map_t boundary(const wchar_t* name, double value, const char* kind = "dew", int base = -1)
{
    parameter_map_t map;
    map["name"] = std::wstring(name);
    for (const char* k : {"flows", "dew", "mold"})
    {
        parameter_map_t sub;
        sub["h"] = value;
        sub["base"] = std::string("none");
        map[k] = sub;
    }
    if (base != -1)
    {
        parameter_map_t& sub = boost::any_cast<parameter_map_t&>(map[kind]);
        sub["base"] = std::string(kind);
        sub["base_boundary_id"] = base;
    }
    return map;
}

int baseId(const parameter_map_t& map, const char* kind)
{
    parameter_map_t sub;
    ky::getNestedParameterMap(kind, map, sub);
    int id = -1;
    getParameterInt("base_boundary_id", sub, id);
    return id;
}

double valueH(const parameter_map_t& map, const char* kind)
{
    parameter_map_t sub;
    ky::getNestedParameterMap(kind, map, sub);
    double h = 0;
    ky::getDoubleParameter("h", sub, h);
    return h;
}

double numberOf(const char* key, const parameter_map_t& map)
{
    double value = -99;
    ky::getDoubleParameter(key, map, value);
    return value;
}

} // namespace boundary_reference_rules_test

using namespace boundary_reference_rules_test;

TEST(BoundaryReferenceRules, RemovingABoundaryDropsItsCouplesAndKeepsTheMainCoupleRight)
{
    struct Case
    {
        const char* what;
        Pairs couples;
        int main; // -2: key absent
        int removed;
        Pairs expected;
        int expectedMain;
        std::vector<std::wstring> warnings;
    };
    const Case cases[] = {
        {"two consecutive couples use it",
         {{0, 1}, {1, 2}, {2, 3}},
         2,
         1,
         {{1, 2}},
         0,
         {coupleWarning(L"B0 / B1"), coupleWarning(L"B1 / B2")}},
        {"internal boundary of the main couple",
         {{0, 1}, {2, 3}},
         0,
         0,
         {{1, 2}},
         -1,
         {coupleWarning(L"B0 / B1"), kMainLost}},
        {"used only before the main couple",
         {{0, 1}, {2, 3}},
         1,
         0,
         {{1, 2}},
         0,
         {coupleWarning(L"B0 / B1")}},
        {"external boundary of the last, main couple",
         {{3, 0}, {1, 2}},
         1,
         2,
         {{2, 0}},
         -1,
         {coupleWarning(L"B1 / B2"), kMainLost}},
        {"unused, ids above it move down", {{3, 4}, {0, 2}}, -2, 1, {{2, 3}, {0, 1}}, -1, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        parameter_map_t coupling = couplingOf(c.couples, c.main);
        Messages messages;
        removeBoundaryFromCouples(coupling, c.removed, names(5), messages.sink());
        EXPECT_EQ(pairsOf(coupling), c.expected);
        EXPECT_EQ(mainCouple(coupling), c.expectedMain);
        EXPECT_EQ(messages.seen, c.warnings);
    }
}

TEST(BoundaryReferenceRules, RemovingACoupleMovesOrDropsTheMainCouple)
{
    struct Case
    {
        int couplesLeft; // after the removal
        int main;        // -2: key absent
        int removed;
        bool stored;
        int expectedMain;
        bool warned;
    };
    const Case cases[] = {
        {2, 2, 0, true, 1, false}, {2, 0, 1, true, 0, false},    {2, 1, 1, true, -1, true},
        {1, 5, 0, true, -1, true}, {2, -1, 0, false, -1, false}, {2, -2, 0, false, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "main " << c.main << " removed " << c.removed);
        parameter_map_t coupling = couplingOf(
            Pairs(static_cast<std::size_t>(c.couplesLeft), std::make_pair(0, 1)), c.main);
        Messages messages;
        EXPECT_EQ(coupleRemoved(coupling, c.removed, messages.sink()), c.stored);
        EXPECT_EQ(mainCouple(coupling), c.expectedMain);
        EXPECT_EQ(messages.seen.size(), c.warned ? 1u : 0u);
    }
}

TEST(BoundaryReferenceRules, CoupleValidation)
{
    const std::wstring duplicate = L"This couple has already been added. Operation aborted.";
    const std::wstring same =
        L"Internal boundary must be different from external one. Operation aborted.";
    const std::wstring invalid = L"Invalid selection. Operation aborted.";
    struct Case
    {
        Pairs couples;
        int index, internal, external;
        std::wstring error;
    };
    const Case cases[] = {
        {{{1, 0}}, -1, 0, 1, L""},       // the reversed pair is another couple
        {{{0, 1}}, -1, 0, 1, duplicate}, // added twice
        {{{0, 1}, {2, 3}}, 1, 0, 1, duplicate},
        {{{0, 1}}, 0, 0, 1, L""}, // a couple edited into itself
        {{}, -1, 2, 2, same},
        {{}, -1, -1, 1, invalid},
        {{}, -1, 1, -1, invalid},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.index << ": " << c.internal << "/" << c.external);
        const parameter_map_t coupling = couplingOf(c.couples, -2);
        EXPECT_EQ(coupleError(coupling, c.index, c.internal, c.external), c.error);
    }

    parameter_map_t coupling = couplingOf({{0, 1}, {2, 3}}, -2);
    putCouple(coupling, 1, 3, 2);
    putCouple(coupling, -1, 4, 0);
    putCouple(coupling, 7, 1, 4);
    EXPECT_EQ(pairsOf(coupling), (Pairs{{0, 1}, {3, 2}, {4, 0}, {1, 4}}));
}

TEST(BoundaryReferenceRules, ExchangingTwoBoundariesSwapsEveryReferenceAtOnce)
{
    parameter_map_t coupling = couplingOf({{1, 2}, {2, 0}, {3, 1}}, 0);
    swapBoundariesInCouples(coupling, 2, 1);
    EXPECT_EQ(pairsOf(coupling), (Pairs{{2, 1}, {1, 0}, {3, 2}}));
    EXPECT_EQ(mainCouple(coupling), 0);

    parameter_map_t settings;
    settings["boundary_to_increase"] = 1;
    settings["increased_boundary"] = 2;
    settings["active"] = true;
    swapBoundariesInIncreasedResistance(settings, 2, 1);
    int t = -1, n = -1;
    getParameterInt("boundary_to_increase", settings, t);
    getParameterInt("increased_boundary", settings, n);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(n, 1);

    ParameterVector list = {boundary(L"A", 0, "dew", 2), boundary(L"B", 1),
                            boundary(L"C", 2, "mold", 1), boundary(L"D", 3, "flows", 0)};
    EXPECT_EQ(swapBoundariesInBases(list, 2, 1), (std::vector<int>{0, 2}));
    EXPECT_EQ(baseId(list[0], "dew"), 1);
    EXPECT_EQ(baseId(list[2], "mold"), 2);
    EXPECT_EQ(baseId(list[3], "flows"), 0);
}

TEST(BoundaryReferenceRules, RemovingABoundaryNamedByIncreasedResistanceDisablesIt)
{
    struct Case
    {
        int t, n, removed;
        int expectedT, expectedN;
        bool disabled;
    };
    const Case cases[] = {
        {2, 4, 2, -1, -1, true}, {2, 4, 4, -1, -1, true},    {2, 4, 3, 2, 3, false},
        {2, 4, 0, 1, 3, false},  {-1, -1, 0, -1, -1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.t << "," << c.n << " removed " << c.removed);
        parameter_map_t settings;
        settings["active"] = true;
        settings["boundary_to_increase"] = c.t;
        settings["increased_boundary"] = c.n;
        Messages messages;
        removeBoundaryFromIncreasedResistance(settings, c.removed, messages.sink());
        int t = 99, n = 99;
        getParameterInt("boundary_to_increase", settings, t);
        getParameterInt("increased_boundary", settings, n);
        EXPECT_EQ(t, c.expectedT);
        EXPECT_EQ(n, c.expectedN);
        EXPECT_EQ(ky::boolParameter("active", settings), !c.disabled);
        if (c.disabled)
            EXPECT_EQ(messages.seen,
                      std::vector<std::wstring>{L"Warning: Removed boundary was used by increased "
                                                L"resistance algorithm. This will be disabled."});
        else
            EXPECT_TRUE(messages.seen.empty());
    }
}

TEST(BoundaryReferenceRules, DependantsOfARemovedBaseKeepItsValues)
{
    // 0 own values; 1 own values; 2 takes "dew" from 1; 3 takes "mold" from 4; 4 takes its
    // "dew" from 0; 5 takes "flows" from 2 (a dependant's dependant).
    ParameterVector list = {boundary(L"Zero", 10),           boundary(L"One", 11),
                            boundary(L"Two", 12, "dew", 1),  boundary(L"Three", 13, "mold", 4),
                            boundary(L"Four", 14, "dew", 0), boundary(L"Five", 15, "flows", 2)};
    Messages messages;
    const std::vector<int> changed = removeBoundaryFromBases(list, 1, messages.sink());
    EXPECT_EQ(changed, (std::vector<int>{2, 3, 5}));
    EXPECT_DOUBLE_EQ(valueH(list[2], "dew"), 11);
    EXPECT_EQ(baseId(list[2], "dew"), -1);
    EXPECT_EQ(getParameterString("base", *ky::findParameterMap("dew", list[2])), "none");
    EXPECT_EQ(baseId(list[3], "mold"), 3);
    EXPECT_EQ(baseId(list[4], "dew"), 0);
    EXPECT_EQ(baseId(list[5], "flows"), 1);
    EXPECT_EQ(messages.seen, std::vector<std::wstring>{
                                 L"Warning: Removed boundary was used by \"Two\" as a base for "
                                 L"\"dew\". Now it has dedicated parameters."});

    // A removed boundary that itself takes its values from another hands on those values.
    ParameterVector chain = {boundary(L"A", 1), boundary(L"B", 2, "dew", 0),
                             boundary(L"C", 3, "dew", 1)};
    removeBoundaryFromBases(chain, 1, message_sink_t());
    EXPECT_DOUBLE_EQ(valueH(chain[2], "dew"), 1);
    EXPECT_EQ(baseId(chain[2], "dew"), -1);

    // Bases that loop end at the last boundary reached instead of running on.
    ParameterVector loop = {boundary(L"A", 1, "dew", 1), boundary(L"B", 2, "dew", 0),
                            boundary(L"C", 3, "dew", 1)};
    removeBoundaryFromBases(loop, 1, message_sink_t());
    EXPECT_EQ(baseId(loop[2], "dew"), -1);
    EXPECT_EQ(baseId(loop[0], "dew"), -1);
}

TEST(BoundaryReferenceRules, ADependantOfARemovedBaseKeepsWhatARunReadFromIt)
{
    // Base 0: its flows page (20 degC) differs from its dew page (5 degC). Boundary 1 takes its
    // dew page from the flows page of 0 and its mold page from the dew page of 0, each keeping
    // values of its own; boundary 2 takes its flows page from 0.
    auto page = [](double t, double rs, double phi, const wchar_t* group)
    {
        parameter_map_t sub;
        sub["base"] = std::string("none");
        sub["air_temperature"] = t;
        sub["surface_resistance"] = rs;
        sub["phi_sat"] = phi;
        sub["humidity_type"] = std::string("constant");
        sub["humidity"] = 0.3;
        sub["analysis_group"] = std::wstring(group);
        return sub;
    };
    auto based = [](parameter_map_t sub, const char* kind, int id)
    {
        sub["base"] = std::string(kind);
        sub["base_boundary_id"] = id;
        return sub;
    };
    ParameterVector list(3);
    for (int i = 0; i < 3; ++i)
    {
        list[i]["id"] = i;
        list[i]["name"] = L"B" + std::to_wstring(i);
    }
    list[0]["flows"] = page(20, 0.13, 0.8, L"base");
    list[0]["dew"] = page(5, 0.25, 0.8, L"base");
    list[0]["mold"] = page(5, 0.25, 0.8, L"base");
    parameter_map_t ownDew = page(-1, 0.1, 1.0, L"mine");
    ownDew["humidity"] = 0.65;
    list[1]["flows"] = page(10, 0.04, 0.8, L"");
    list[1]["dew"] = based(ownDew, "flows", 0);
    list[1]["mold"] = based(page(-1, 0.17, 0.7, L"mould"), "dew", 0);
    list[2]["flows"] = based(page(-1, 0.5, 0.9, L"two"), "flows", 0);

    // What a run reads from each page while the base is there.
    const std::vector<std::pair<int, std::string>> pages = {{1, "dew"}, {1, "mold"}, {2, "flows"}};
    std::vector<parameter_map_t> read;
    for (const auto& p : pages)
        read.push_back(ky::heat_conduction_2d::BoundarySolver::resolvedAnalysisMap(
            p.second, list, p.first));

    Messages messages;
    EXPECT_EQ(removeBoundaryFromBases(list, 0, messages.sink()), (std::vector<int>{1, 2}));
    EXPECT_EQ(messages.seen.size(), 3u);
    for (std::size_t k = 0; k < pages.size(); ++k)
    {
        SCOPED_TRACE(pages[k].second);
        const parameter_map_t& now =
            *ky::findParameterMap(pages[k].second.c_str(), list[pages[k].first]);
        EXPECT_EQ(getParameterString("base", now), "none");
        EXPECT_EQ(baseId(list[pages[k].first], pages[k].second.c_str()), -1);
        // The same values as before, read from the page alone.
        for (const char* key : {"air_temperature", "surface_resistance", "phi_sat", "humidity"})
        {
            double was = -99, is = -99;
            ky::getDoubleParameter(key, read[k], was);
            ky::getDoubleParameter(key, now, is);
            EXPECT_DOUBLE_EQ(is, was) << key;
        }
        EXPECT_EQ(getParameterWString("analysis_group", now),
                  getParameterWString("analysis_group", read[k]));
    }
    // The values themselves: the dew page took the flows page of the base (20 degC, not the
    // base's dew 5 degC) and kept its own resistance, saturation, humidity and group.
    const parameter_map_t& dew = *ky::findParameterMap("dew", list[1]);
    EXPECT_DOUBLE_EQ(numberOf("air_temperature", dew), 20);
    EXPECT_DOUBLE_EQ(numberOf("surface_resistance", dew), 0.1);
    EXPECT_DOUBLE_EQ(numberOf("phi_sat", dew), 1.0);
    EXPECT_DOUBLE_EQ(numberOf("humidity", dew), 0.65);
    EXPECT_EQ(getParameterWString("analysis_group", dew), L"mine");
    // Mould took the base's dew page whole but for its saturation and group.
    const parameter_map_t& mold = *ky::findParameterMap("mold", list[1]);
    EXPECT_DOUBLE_EQ(numberOf("air_temperature", mold), 5);
    EXPECT_DOUBLE_EQ(numberOf("surface_resistance", mold), 0.25);
    EXPECT_DOUBLE_EQ(numberOf("phi_sat", mold), 0.7);
    EXPECT_EQ(getParameterWString("analysis_group", mold), L"mould");
}

TEST(BoundaryReferenceRules, DetectedGroupNamesAreUnique)
{
    ParameterVector list;
    const wchar_t* groups[] = {L"", L"", L"G", L"G", L"1", L""};
    for (const wchar_t* g : groups)
    {
        parameter_map_t map;
        if (*g)
            map["group"] = std::wstring(g);
        list.push_back(map);
    }
    struct Case
    {
        const char* what;
        std::vector<std::vector<int>> groups;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"two groups without names", {{0}, {1, 5}}, {L"1", L"2"}},
        {"a named group and one without", {{2, 0}, {1}}, {L"G", L"1"}},
        {"a name that is taken moves on to the next member", {{2}, {3, 4}}, {L"G", L"1"}},
        {"numbers skip a group text that reads as one", {{4}, {0}, {1}}, {L"1", L"2", L"3"}},
        {"a member outside the list is skipped", {{9, 2}}, {L"G"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(detectedGroupNames(c.groups, list), c.expected);
    }
}

TEST(BoundaryReferenceRules, DetectedCouplesAreTheUnionInSolverOrder)
{
    EXPECT_EQ(unionOfCouples({{{0, 1}, {2, 3}}, {{2, 3}, {1, 0}}, {{0, 1}, {4, 5}}}),
              (Pairs{{0, 1}, {2, 3}, {1, 0}, {4, 5}}));
    EXPECT_TRUE(unionOfCouples({{}, {}, {}}).empty());
}

TEST(BoundaryReferenceRules, IndexValuesFromFormsAndMaps)
{
    parameter_map_t map;
    map["text"] = std::string("12");
    map["number"] = 3;
    map["negative"] = std::string("-1");
    map["word"] = std::string("x1");
    map["empty"] = std::string();
    map["huge"] = std::string("99999999999");
    map["wide"] = std::wstring(L"7");
    map["wideForeign"] = std::wstring(L"\u0131"); // its low byte is the digit 1
    int out = 0;
    EXPECT_TRUE(readIndex(map, "text", out));
    EXPECT_EQ(out, 12);
    EXPECT_TRUE(readIndex(map, "number", out));
    EXPECT_EQ(out, 3);
    EXPECT_TRUE(readIndex(map, "negative", out));
    EXPECT_EQ(out, -1);
    EXPECT_TRUE(readIndex(map, "wide", out));
    EXPECT_EQ(out, 7);
    for (const char* bad : {"word", "empty", "huge", "missing", "wideForeign"})
        EXPECT_FALSE(readIndex(map, bad, out)) << bad;

    EXPECT_EQ(coupleLabels(couplingOf({{0, 2}, {1, 7}}, -2), names(3)),
              (std::vector<std::wstring>{L"B0 / B2", L"B1 / "}));
}
