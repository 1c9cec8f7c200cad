// Walking maps and lists, grouping alternatives, read-only marking, choices.
#include "core/DescriptorWalk.h"

#include <gtest/gtest.h>

#include <boost/function/function_base.hpp>

namespace
{

// Runs the walking, grouping and selection functions on small descriptor lists and nested
// parameter maps, then checks what was visited, chosen or changed. Visitors get references into
// the caller's data, so the walk tests compare addresses and look for edits in the original map.
// Grouping yields lists of descriptor indices, the same shape that selection takes to pick one
// index per group. Several output arguments start with dummy content, which shows whether a call
// replaces or keeps it.
ParamDescriptor walkDescriptor(const char* type, const char* bind)
{
    ParamDescriptor d;
    setParameter("type", d, type);
    setParameter("bind", d, bind);
    return d;
}

// The inner list is stored by value, so a deeper descriptor has to be complete before it is passed
// to the outer call.
ParamDescriptor walkNestedMap(const char* bind, const char* name, const ParameterVector& nested)
{
    ParamDescriptor d = walkDescriptor("parameter_map", bind);
    setParameter("__descriptor_name__", d, name);
    d["parameter_map"] = nested;
    return d;
}

TEST(DescriptorWalk, VisitParameterMapOrderAndParents)
{
    parameter_map_t map{{"a", 1},
                        {"m", parameter_map_t{{"x", 2}, {"y", parameter_map_t{{"z", 3}}}}}};
    struct Visit
    {
        int value;          // the visited int, or -1 for a map
        const void* parent; // the held map of the parent value, or null at the top
    };
    std::vector<Visit> visits;
    // Top-level entries have no parent value, so the walk is started with an empty any; casting
    // that to a map gives the null parent expected for "a" and "m".
    boost::any top;
    ky::visitParameterMap(
        top, map,
        [&](boost::any& parent, boost::any& value)
        {
            const int* i = boost::any_cast<int>(&value);
            visits.push_back({i ? *i : -1, boost::any_cast<parameter_map_t>(&parent)});
        });
    // These addresses match the recorded parents only if the walk hands over the stored values
    // themselves and not copies.
    const parameter_map_t* m = boost::any_cast<parameter_map_t>(&map["m"]);
    const parameter_map_t* y = boost::any_cast<parameter_map_t>(&(*m).at("y"));
    ASSERT_EQ(visits.size(), 5u); // a, m, x, y, z: pre-order in key order
    EXPECT_EQ(visits[0].value, 1);
    EXPECT_EQ(visits[0].parent, nullptr);
    EXPECT_EQ(visits[1].value, -1);
    EXPECT_EQ(visits[1].parent, nullptr);
    EXPECT_EQ(visits[2].value, 2);
    EXPECT_EQ(visits[2].parent, m);
    EXPECT_EQ(visits[3].parent, m);
    EXPECT_EQ(visits[4].value, 3);
    EXPECT_EQ(visits[4].parent, y);
}

TEST(DescriptorWalk, VisitorChangesAreSeenByTheWalk)
{
    parameter_map_t map{{"a", 1}, {"m", parameter_map_t{{"x", 2}}}};
    int calls = 0;
    boost::any top;
    ky::visitParameterMap(top, map,
                          [&](boost::any&, boost::any& value)
                          {
                              ++calls;
                              // The visitor runs before the walk looks inside the value. Once "m"
                              // is a number there is no map left to enter, so "x" is not visited
                              // and calls ends at 2.
                              if (boost::any_cast<parameter_map_t>(&value))
                                  value = 0; // replacing a map by a number stops the descent
                              else
                                  value = 7;
                          });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(boost::any_cast<int>(map["a"]), 7);
    EXPECT_EQ(boost::any_cast<int>(map["m"]), 0);

    // A default-constructed visitor holds no function. An empty map does not call it, while the
    // first entry of a filled one makes it throw.
    ky::MapVisitor empty;
    parameter_map_t nothing;
    EXPECT_NO_THROW(ky::visitParameterMap(top, nothing, empty));
    EXPECT_THROW(ky::visitParameterMap(top, map, empty), boost::bad_function_call);
}

TEST(DescriptorWalk, VisitBoundValues)
{
    // Nothing is registered under this reference, so the value "ref" is visited but its inner "x"
    // is not.
    ParamDescriptor unresolved = walkDescriptor("parameter_map", "ref");
    unresolved["parameter_map_ref"] = std::make_pair(std::string("g"), std::string("none"));
    ParamDescriptor noType;
    setParameter("bind", noType, "plain");
    ParameterVector list = {
        walkDescriptor("int", "i"), noType,
        walkNestedMap("m", "M", {walkDescriptor("int", "x"), walkDescriptor("int", "w")}),
        unresolved, walkDescriptor("int", "absent")};
    parameter_map_t params{{"i", 1},
                           {"plain", 2},
                           {"m", parameter_map_t{{"x", 3}, {"free", 4}}},
                           {"ref", parameter_map_t{{"x", 5}}}};
    std::vector<std::string> seen;
    ky::visitBoundValues(params, ky::DescriptorList(list),
                         [&](boost::any& value, ParamDescriptor& d)
                         {
                             seen.push_back(getParameterString("bind", d));
                             if (int* i = boost::any_cast<int>(&value))
                                 *i += 100;
                         });
    // Left out are "plain", whose descriptor has no type, "w" and "absent", which have no value,
    // and "free", which has no descriptor. A map comes before its contents, hence "m" then "x".
    EXPECT_EQ(seen, (std::vector<std::string>{"i", "m", "x", "ref"}));
    EXPECT_EQ(boost::any_cast<int>(params["i"]), 101);
    EXPECT_EQ(boost::any_cast<int>(params["plain"]), 2);
}

TEST(DescriptorWalk, GroupByBind)
{
    ParamDescriptor unbound;
    setParameter("type", unbound, "int");
    ParameterVector list = {walkDescriptor("int", "a"), walkDescriptor("int", "b"),
                            walkDescriptor("int", "a"), walkDescriptor("int", "c"), unbound};
    // The stale {9} must be gone afterwards. Groups follow first appearance: "a" at 0 and 2, then
    // "b", "c", and the descriptor without a bind in a group of its own.
    std::vector<std::vector<unsigned>> groups{{9}};
    ky::groupDescriptorsByBind(ky::DescriptorList(list), groups);
    EXPECT_EQ(groups, (std::vector<std::vector<unsigned>>{{0, 2}, {1}, {3}, {4}}));
}

TEST(DescriptorWalk, SelectAlternative)
{
    // The maps under "alt" are told apart by stored name, the "num" pair by the value's type: 2
    // picks index 3 (int), 2.0 picks index 2 (double). A value that fits neither falls back to the
    // group's first.
    ParameterVector list = {walkNestedMap("alt", "A", {}), walkNestedMap("alt", "B", {}),
                            walkDescriptor("double", "num"), walkDescriptor("int", "num")};
    list[2]["default"] = 1.0;
    list[3]["default"] = 1;
    const ky::DescriptorList view(list);
    const std::vector<std::vector<unsigned>> groups = {{0, 1}, {2, 3}};

    struct Case
    {
        const char* name;
        parameter_map_t values;
        std::vector<unsigned> chosen;
    };
    const Case cases[] = {
        {"nothing stored", {}, {0, 2}},
        {"stored B and an int",
         {{"alt", parameter_map_t{{"__descriptor_name__", std::string("B")}}}, {"num", 2}},
         {1, 3}},
        {"unknown name and a string",
         {{"alt", parameter_map_t{{"__descriptor_name__", std::string("C")}}},
          {"num", std::string("x")}},
         {0, 2}},
        {"not a map", {{"alt", 5}, {"num", 2.0}}, {0, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned> chosen{42};
        ky::selectGroupDescriptors(view, groups, c.values, chosen);
        EXPECT_EQ(chosen, c.chosen);
    }
    // The result is an index into the descriptor list, not a position within the group: {3} gives
    // 3, not 0.
    EXPECT_EQ(ky::selectGroupDescriptor(view, {3}, parameter_map_t()), 3u);
}

TEST(DescriptorWalk, ParameterPath)
{
    parameter_map_t map{{"gui", std::string("x")},
                        {"advanced", parameter_map_t{{"sim", parameter_map_t{{"b", 1}}}}}};
    EXPECT_FALSE(ky::hasParameterPath(map, {}));
    EXPECT_TRUE(ky::hasParameterPath(map, {"gui"}));
    // "gui" exists but holds a string, so the path cannot go further. A path that ends on a map,
    // such as "advanced", "sim" below, does count.
    EXPECT_FALSE(ky::hasParameterPath(map, {"gui", "language"}));
    EXPECT_TRUE(ky::hasParameterPath(map, {"advanced", "sim", "b"}));
    EXPECT_TRUE(ky::hasParameterPath(map, {"advanced", "sim"}));
    EXPECT_FALSE(ky::hasParameterPath(map, {"advanced", "sim", "c"}));
    EXPECT_FALSE(ky::hasParameterPath(map, {"advanced", "sim", "b", "d"}));
}

bool readOnly(const parameter_map_t& d)
{
    bool value = false;
    return getParameter("read_only", d, value) && value;
}

TEST(DescriptorWalk, ReadOnlyAtEveryDepth)
{
    ParamDescriptor pv = walkDescriptor("parameter_vector", "records");
    // Here "parameter_map" holds one map instead of a list, and the marking has to reach it as
    // well.
    pv["parameter_map"] = walkDescriptor("double", "value");
    ParamDescriptor deep = walkNestedMap("deep", "D", {walkDescriptor("int", "z")});
    ParamDescriptor multi = walkDescriptor("multi_map", "mm");
    multi["parameter_map"] = std::vector<boost::any>{walkDescriptor("int", "y"), 3};
    ParameterVector list = {walkNestedMap("m", "M", {walkDescriptor("int", "x"), deep}), pv, multi};
    list[0]["read_only"] = std::string("no"); // replaced by the bool

    ky::DescriptorList view(list);
    ky::setDescriptorsReadOnly(view);

    EXPECT_TRUE(readOnly(list[0]));
    // This cast throws if the entry no longer holds a ParameterVector, so it also checks that
    // marking kept the container's type.
    const ParameterVector& level1 =
        boost::any_cast<const ParameterVector&>(list[0]["parameter_map"]);
    EXPECT_TRUE(readOnly(level1[0]));
    EXPECT_TRUE(readOnly(level1[1]));
    const ParameterVector& level2 =
        boost::any_cast<const ParameterVector&>(level1[1].at("parameter_map"));
    EXPECT_TRUE(readOnly(level2[0]));
    EXPECT_TRUE(readOnly(list[1]));
    EXPECT_TRUE(readOnly(boost::any_cast<const parameter_map_t&>(list[1]["parameter_map"])));
    EXPECT_TRUE(readOnly(list[2]));
    auto& anys = boost::any_cast<const std::vector<boost::any>&>(list[2]["parameter_map"]);
    EXPECT_TRUE(readOnly(boost::any_cast<const parameter_map_t&>(anys[0])));
    EXPECT_EQ(boost::any_cast<int>(anys[1]), 3); // not a map: left alone
    // The 3 has no map to mark, and the flag must not end up in the shared empty map instead.
    EXPECT_TRUE(ky::emptyParameterMap.empty());
}

TEST(DescriptorWalk, Choices)
{
    typedef std::vector<std::pair<std::wstring, std::string>> Choices;
    // Non-empty, so the checks can tell an untouched output, expected for missing or mistyped
    // "choices", from a cleared one.
    const Choices previous = {{L"old", "o"}};

    ParamDescriptor none;
    Choices out = previous;
    ky::getDescriptorChoices(none, out);
    EXPECT_EQ(out, previous);

    ParamDescriptor wrong;
    wrong["choices"] = 5;
    ky::getDescriptorChoices(wrong, out);
    EXPECT_EQ(out, previous);

    ParamDescriptor wide;
    wide["choices"] = Choices{{L"A", "a"}, {L"B", "b"}};
    ky::getDescriptorChoices(wide, out);
    EXPECT_EQ(out, (Choices{{L"A", "a"}, {L"B", "b"}}));

    ParamDescriptor narrow;
    // The bytes C3 84 are UTF-8 for U+00C4, so narrow labels have to be decoded, not widened byte
    // by byte. The hex escape ends at the "r", which is no hex digit.
    narrow["choices"] = std::vector<std::pair<std::string, std::string>>{{"\xC3\x84rea", "area"}};
    ky::getDescriptorChoices(narrow, out);
    EXPECT_EQ(out, (Choices{{L"\u00C4rea", "area"}}));
}

TEST(DescriptorWalk, AnyVectorToParameterVector)
{
    const std::vector<boost::any> source = {parameter_map_t{{"a", 1}}, 5,
                                            parameter_map_t{{"b", 2}}};
    // The old element must go, and the 5 is skipped without leaving a gap: three source values
    // give two maps in source order.
    ParameterVector target = {parameter_map_t{{"old", 0}}};
    ky::anyVectorToParameterVector(source, target);
    ASSERT_EQ(target.size(), 2u);
    EXPECT_TRUE(target[0].count("a"));
    EXPECT_TRUE(target[1].count("b"));
}

} // namespace
