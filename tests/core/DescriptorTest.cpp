// Descriptor lists and defaults. Invariants under test: the first of several
// "parameter_map" alternatives sharing a "bind" wins on an empty map, a stored
// alternative is completed only by its own descriptor, and reading a list element
// that is no map never leaks writes into later reads.
#include "core/Descriptor.h"

#include <gtest/gtest.h>

namespace
{

// Builds small descriptor lists, runs the ky descriptor functions over them and checks the maps
// and indices that come back. The builders stack: this one sets type and bind, plainDescriptor
// adds a default, nestedMapDescriptor a name and an inner list. Tests wrap a list in
// ky::DescriptorList, which refers to the caller's container, so that container has to outlive the
// view. Results are read through intOrMarker and mapAt, which report a missing or mistyped entry
// without throwing.
ParamDescriptor typedDescriptor(const char* type, const char* bind)
{
    ParamDescriptor d;
    setParameter("type", d, type);
    setParameter("bind", d, bind);
    return d;
}

// An empty boost::any passed as def still creates the "default" key, unlike typedDescriptor, where
// the key is absent and no value gets written for the bind.
ParamDescriptor plainDescriptor(const char* type, const char* bind, const boost::any& def)
{
    ParamDescriptor d = typedDescriptor(type, bind);
    d["default"] = def;
    return d;
}

// The word "parameter_map" plays two parts: as the value of "type" it marks the bind as a map, and
// as a key it holds the inner descriptors. Passing "multi_map" changes the first and keeps the
// second.
ParamDescriptor nestedMapDescriptor(const char* bind, const char* name,
                                    const ParameterVector& nested,
                                    const char* type = "parameter_map")
{
    ParamDescriptor d = typedDescriptor(type, bind);
    setParameter("__descriptor_name__", d, name);
    d["parameter_map"] = nested;
    return d;
}

// Returns -999 for a missing key and -998 for a value of another type, so a failed expectation
// shows which of the two happened. The cast needs the exact type: a stored 1.0 gives -998, not 1.
int intOrMarker(const parameter_map_t& m, const char* key)
{
    auto it = m.find(key);
    if (it == m.end())
        return -999;
    const int* v = boost::any_cast<int>(&it->second);
    return v ? *v : -998;
}

// The result refers into m and must not outlive it. A missing key or a value of another type
// yields one shared empty map, so calls can be chained: with no "m" in root,
// intOrMarker(mapAt(root, "m"), "x") reports -999.
const parameter_map_t& mapAt(const parameter_map_t& m, const char* key)
{
    static const parameter_map_t none;
    auto it = m.find(key);
    if (it == m.end())
        return none;
    const parameter_map_t* v = boost::any_cast<parameter_map_t>(&it->second);
    return v ? *v : none;
}

// Alternatives A {a1=1, shared=10} and B {b1=2, shared=20} under one bind "alt".
ParameterVector alternatives()
{
    // "shared" is in both lists with different defaults, so the stored number tells which
    // alternative wrote it: 10 for A, 20 for B.
    ParameterVector a = {plainDescriptor("int", "a1", 1), plainDescriptor("int", "shared", 10)};
    ParameterVector b = {plainDescriptor("int", "b1", 2), plainDescriptor("int", "shared", 20)};
    return {nestedMapDescriptor("alt", "A", a), nestedMapDescriptor("alt", "B", b)};
}

TEST(DescriptorList, ViewsBothFormsAndWritesThrough)
{
    ParameterVector maps = {plainDescriptor("int", "x", 1)};
    std::vector<boost::any> anys = {parameter_map_t{{"bind", std::string("y")}}, 5};

    ky::DescriptorList a(maps);
    ky::DescriptorList b(anys);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 2u);
    EXPECT_EQ(getParameterString("bind", b[0]), "y");

    a[0]["read_only"] = true;
    EXPECT_TRUE(maps[0].count("read_only"));

    boost::any heldVector = maps;
    EXPECT_EQ(ky::DescriptorList(heldVector).size(), 1u);
    boost::any other = 3;
    EXPECT_EQ(ky::DescriptorList(other).size(), 0u);
    EXPECT_EQ(ky::DescriptorList().size(), 0u);

    parameter_map_t holder{{"list", anys}, {"n", 1}};
    EXPECT_EQ(ky::DescriptorList::fromParameter("list", holder).size(), 2u);
    EXPECT_EQ(ky::DescriptorList::fromParameter("n", holder).size(), 0u);
    EXPECT_EQ(ky::DescriptorList::fromParameter("missing", holder).size(), 0u);
}

// Regression: the placeholder for a non-map element used to be a shared global that
// a writer (setDescriptorsReadOnly) filled for everyone.
TEST(DescriptorList, PlaceholderForNonMapElementStaysEmpty)
{
    std::vector<boost::any> anys = {5};
    ky::DescriptorList list(anys);
    // The 5 offers no map to write to, so this goes to a placeholder. The next read of the same
    // index must be empty again, as must a read through a second view.
    list[0]["read_only"] = true;
    EXPECT_TRUE(list[0].empty());
    EXPECT_TRUE(ky::emptyParameterMap.empty());
    ky::DescriptorList other(anys);
    EXPECT_TRUE(other[0].empty());
}

TEST(Descriptor, GetSubDescriptors)
{
    // Starts as true so that the expected false has to come from the call writing the flag.
    bool found = true;
    ParamDescriptor none = typedDescriptor("parameter_map", "m");
    EXPECT_EQ(ky::getSubDescriptors(none, &found).size(), 0u);
    EXPECT_FALSE(found);

    ParamDescriptor vec = nestedMapDescriptor(
        "m", "", {plainDescriptor("int", "x", 1), plainDescriptor("int", "y", 2)});
    EXPECT_EQ(ky::getSubDescriptors(vec, &found).size(), 2u);
    EXPECT_TRUE(found);
    EXPECT_EQ(ky::getSubDescriptors(vec).size(), 2u); // null found flag is allowed

    ParamDescriptor anyList = typedDescriptor("parameter_map", "m");
    anyList["parameter_map"] = std::vector<boost::any>{parameter_map_t()};
    EXPECT_EQ(ky::getSubDescriptors(anyList, &found).size(), 1u);
    EXPECT_TRUE(found);

    ParamDescriptor wrong = typedDescriptor("parameter_map", "m");
    wrong["parameter_map"] = 3;
    found = true;
    EXPECT_EQ(ky::getSubDescriptors(wrong, &found).size(), 0u);
    EXPECT_FALSE(found);

    // A reference takes precedence over the list beside it, and resolves only
    // through the registry.
    ParamDescriptor both = vec;
    // The inline list of two is still there. With nothing registered under "g" and "l" the result
    // is 0, not 2, so an unresolved reference does not fall back to that list.
    both["parameter_map_ref"] = std::make_pair(std::string("g"), std::string("l"));
    found = true;
    EXPECT_EQ(ky::getSubDescriptors(both, &found).size(), 0u);
    EXPECT_FALSE(found);
    ky::descriptorListRegistry()["g"]["l"] = {plainDescriptor("int", "z", 3)};
    EXPECT_EQ(ky::getSubDescriptors(both, &found).size(), 1u);
    EXPECT_TRUE(found);
    // The registry is global, so entries left here would be visible to later tests in the same
    // process.
    ky::descriptorListRegistry().clear();
}

TEST(Descriptor, PlainDefaults)
{
    // The five descriptors end as three entries: "i" = 1, "d" = 2.0 and "" = 9. An empty bind is
    // an ordinary key, and "no_default" has nothing to write.
    ParameterVector list = {plainDescriptor("int", "i", 1), plainDescriptor("double", "d", 2.0),
                            typedDescriptor("string", "no_default"),
                            plainDescriptor("string", "", 7)};
    ParamDescriptor noBind;
    noBind["default"] = 9;
    list.push_back(noBind);

    parameter_map_t params{{"extra", 1}, {"i", std::string("kept?")}};
    EXPECT_TRUE(ky::applyDescriptorDefaults(params, ky::DescriptorList(list), false, true));
    EXPECT_FALSE(params.count("extra")); // keepExisting false empties the map first
    EXPECT_FALSE(params.count("no_default"));
    EXPECT_EQ(intOrMarker(params, "i"), 1);
    EXPECT_EQ(intOrMarker(params, ""), 9); // the later descriptor without "bind" replaces 7
    EXPECT_EQ(params.size(), 3u);

    // keepExisting true keeps a value of another type and adds only what is missing.
    params = {{"i", std::string("text")}, {"extra", 1}};
    // Adds "d" and "", the missing binds that have a default. "no_default" stays absent, yet the
    // repeated call below returns false, since a bind without a default does not count as missing.
    EXPECT_TRUE(ky::applyDescriptorDefaults(params, ky::DescriptorList(list), true, true));
    EXPECT_EQ(getParameterString("i", params), "text");
    EXPECT_TRUE(params.count("extra"));
    EXPECT_TRUE(params.count("d"));
    // Everything present: nothing more to write.
    EXPECT_FALSE(ky::applyDescriptorDefaults(params, ky::DescriptorList(list), true, true));

    // An empty "default" stores an empty value.
    ParameterVector emptyDefault = {plainDescriptor("int", "e", boost::any())};
    params.clear();
    EXPECT_TRUE(ky::applyDescriptorDefaults(params, ky::DescriptorList(emptyDefault), true, true));
    // ASSERT ends the test if the key is missing. Otherwise params["e"] below would insert an
    // empty value itself and pass for the wrong reason.
    ASSERT_TRUE(params.count("e"));
    EXPECT_TRUE(params["e"].empty());
}

TEST(Descriptor, NestedMapFillAndNotFill)
{
    ParameterVector inner = {plainDescriptor("int", "x", 1)};
    ParameterVector outer = {plainDescriptor("int", "top", 0),
                             nestedMapDescriptor("m", "N", inner)};
    // From an empty map this nesting gives root {name R, top 0, m {name N, x 1}}.
    ParameterVector list = {nestedMapDescriptor("root", "R", outer)};

    parameter_map_t params;
    EXPECT_TRUE(ky::applyDescriptorDefaults(params, ky::DescriptorList(list), false, true));
    const parameter_map_t& root = mapAt(params, "root");
    EXPECT_EQ(getParameterString("__descriptor_name__", root), "R");
    EXPECT_EQ(intOrMarker(root, "top"), 0);
    EXPECT_EQ(intOrMarker(mapAt(root, "m"), "x"), 1);
    EXPECT_EQ(getParameterString("__descriptor_name__", mapAt(root, "m")), "N");

    parameter_map_t notFilled{{"root", 5}};
    // With the last argument false the map bind is left alone: the 5 stays and the call reports no
    // change. With true, the same input is replaced further down.
    EXPECT_FALSE(ky::applyDescriptorDefaults(notFilled, ky::DescriptorList(list), true, false));
    EXPECT_EQ(intOrMarker(notFilled, "root"), 5);

    // A value of the wrong type under a map bind is replaced by the defaults.
    parameter_map_t wrong{{"root", 5}};
    EXPECT_TRUE(ky::applyDescriptorDefaults(wrong, ky::DescriptorList(list), true, true));
    EXPECT_EQ(intOrMarker(mapAt(wrong, "root"), "top"), 0);

    // A complete nested value is left as it is.
    parameter_map_t again = params;
    EXPECT_FALSE(ky::applyDescriptorDefaults(again, ky::DescriptorList(list), true, true));
}

TEST(Descriptor, MultiMapWritesOnlyItsName)
{
    ParameterVector list = {
        nestedMapDescriptor("mm", "M", {plainDescriptor("int", "x", 1)}, "multi_map")};
    parameter_map_t params;
    // The inner descriptors are not applied for this type: "x" has a default of 1, yet the new map
    // holds just the name entry.
    EXPECT_TRUE(ky::applyDescriptorDefaults(params, ky::DescriptorList(list), false, true));
    const parameter_map_t& mm = mapAt(params, "mm");
    EXPECT_EQ(mm.size(), 1u);
    EXPECT_EQ(getParameterString("__descriptor_name__", mm), "M");
}

TEST(Descriptor, AlternativesFirstWinsOnEmptyMap)
{
    const ParameterVector list = alternatives();
    for (bool keep : {false, true})
    {
        SCOPED_TRACE(keep ? "keepExisting" : "replace");
        ParameterVector copy = list;
        parameter_map_t params;
        EXPECT_TRUE(ky::applyDescriptorDefaults(params, ky::DescriptorList(copy), keep, true));
        const parameter_map_t& alt = mapAt(params, "alt");
        EXPECT_EQ(getParameterString("__descriptor_name__", alt), "A");
        EXPECT_EQ(intOrMarker(alt, "a1"), 1);
        // A fills the bind first and B then leaves it alone. Had B overwritten the map, this would
        // read 20.
        EXPECT_EQ(intOrMarker(alt, "shared"), 10);
        EXPECT_FALSE(alt.count("b1"));
    }
}

TEST(Descriptor, StoredAlternativeIsCompletedByItsOwnDescriptor)
{
    ParameterVector list = alternatives();
    // "shared" differs from both defaults, 10 and 20, and "b1" is missing, so keeping a value and
    // completing the map can be told apart.
    parameter_map_t stored{{"__descriptor_name__", std::string("B")}, {"shared", 99}};
    parameter_map_t params{{"alt", stored}};

    EXPECT_TRUE(ky::applyDescriptorDefaults(params, ky::DescriptorList(list), true, true));
    const parameter_map_t& alt = mapAt(params, "alt");
    EXPECT_EQ(getParameterString("__descriptor_name__", alt), "B");
    EXPECT_EQ(intOrMarker(alt, "shared"), 99);
    EXPECT_EQ(intOrMarker(alt, "b1"), 2);
    EXPECT_FALSE(alt.count("a1")); // A leaves B's value alone

    // Without keepExisting the stored choice is dropped with the rest of the map.
    parameter_map_t replaced{{"alt", stored}};
    ky::applyDescriptorDefaults(replaced, ky::DescriptorList(list), false, true);
    EXPECT_EQ(getParameterString("__descriptor_name__", mapAt(replaced, "alt")), "A");
}

TEST(Descriptor, UnknownStoredAlternativeGetsFirstDefaults)
{
    ParameterVector list = alternatives();
    parameter_map_t params{
        {"alt", parameter_map_t{{"__descriptor_name__", std::string("C")}, {"c", 3}}}};
    // "C" matches neither alternative, so the first is applied on top of the stored map: its name
    // replaces "C", its defaults are added, and the unrelated "c" = 3 survives.
    EXPECT_TRUE(ky::applyDescriptorDefaults(params, ky::DescriptorList(list), true, true));
    const parameter_map_t& alt = mapAt(params, "alt");
    EXPECT_EQ(getParameterString("__descriptor_name__", alt), "A");
    EXPECT_EQ(intOrMarker(alt, "a1"), 1);
    EXPECT_EQ(intOrMarker(alt, "c"), 3);
    EXPECT_FALSE(alt.count("b1"));
}

TEST(Descriptor, FindByBindAndName)
{
    // Indices 1 and 2 share the bind "b"; the search returns the first match.
    ParameterVector list = {plainDescriptor("int", "a", 1), nestedMapDescriptor("b", "B", {}),
                            plainDescriptor("int", "b", 2)};
    list[0]["bind"] = std::wstring(L"a"); // wide text is read too
    EXPECT_EQ(ky::findDescriptorByBind("a", list), 0u);
    EXPECT_EQ(ky::findDescriptorByBind("b", list), 1u);
    EXPECT_EQ(ky::findDescriptorByName("B", list), 1u);

    // Not found: the all-ones value serves callers that test against the size and
    // callers that test against -1.
    const unsigned missing = ky::findDescriptorByBind("zz", list);
    EXPECT_EQ(missing, 4294967295u);
    EXPECT_GE(missing, list.size());
    EXPECT_EQ(static_cast<int>(missing), -1);
    EXPECT_EQ(ky::findDescriptorByBind("a", ParameterVector()), ky::descriptorNotFound);
    EXPECT_EQ(ky::findDescriptorByName("nobody", list), ky::descriptorNotFound);
}

TEST(Descriptor, RemoveDescriptor)
{
    // Asking for "x" with name "B" removes index 0, the unnamed int, and not the named map behind
    // it, because the first match is taken. The named one then moves to index 0.
    ParameterVector list = {plainDescriptor("int", "x", 1), nestedMapDescriptor("x", "B", {}),
                            plainDescriptor("int", "y", 2)};
    ky::DescriptorList view(list);
    // A matching bind without a name matches whatever name is asked for.
    EXPECT_TRUE(ky::removeDescriptor("x", view, "B"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(getParameterString("__descriptor_name__", list[0]), "B");
    EXPECT_FALSE(ky::removeDescriptor("x", view, "Other"));
    // An empty name matches a descriptor whatever its own name is, so this removes "B" and leaves
    // "y".
    EXPECT_TRUE(ky::removeDescriptor("x", view, ""));
    EXPECT_FALSE(ky::removeDescriptor("nothing", view, ""));
    EXPECT_EQ(list.size(), 1u);

    // The 7 is no map, so it is passed over and remains as the one element after the removal.
    std::vector<boost::any> anys = {7, plainDescriptor("int", "x", 1)};
    ky::DescriptorList anyView(anys);
    EXPECT_TRUE(ky::removeDescriptor("x", anyView, ""));
    EXPECT_EQ(anys.size(), 1u);
}

TEST(Descriptor, TypeLabels)
{
    const std::pair<std::string, std::string> cases[] = {
        {"gained_color", "Color"},
        {"image_texture", "Texture"},
        {"irregular_spectrum", "Irregular spectrum"},
        {"double", "double"}};
    for (const auto& c : cases)
    {
        // The label replaces the text in place, so the call needs a writable copy of the const
        // case. "double" comes back unchanged.
        std::string name = c.first;
        ky::getDescriptorTypeLabel(name);
        EXPECT_EQ(name, c.second);
    }
}

} // namespace
