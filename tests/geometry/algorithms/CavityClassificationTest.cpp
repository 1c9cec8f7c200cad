// Cavity rules: the materials each standard sets up, the size test of voids along the flow
// direction, the cavity type of every cut kind, and the screw rules of EN ISO 10077-2 (a screw
// gap wider than 2 mm ventilates the cavity behind it, wider than 10 mm opens it).

#include "geometry/algorithms/CavityClassification.h"

#include "BoundaryFixtures.h"

#include <gtest/gtest.h>

namespace
{

using namespace boundary_test;
using ky::geometry::CavitySetup;
using ky::geometry::CavityStandard;
using ky::geometry::setupCavityMaterials;

// The returned reference points into the value held inside m, so it lives only as long as m does.
// A missing key throws from at(), and a value of another type throws from any_cast, so a wrong map
// fails the test instead of yielding an empty one.
const ky::parameter_map_t& nested(const ky::parameter_map_t& m)
{
    return boost::any_cast<const ky::parameter_map_t&>(m.at("cavity_detection"));
}

TEST(CavityClassification, MaterialsOfEachStandard)
{
    // The length of cavityTypes doubles as the expected number of materials: {3, 4} expects two,
    // {} expects none.
    struct Case
    {
        const char* standard;
        int code;
        std::vector<int> cavityTypes;
        int heatTransmission;
        const wchar_t* name;
    };
    // The en_iso and uni_en spellings of a standard lead to the same code, as with code 1 and code
    // 4. The _2012 rows differ from their counterparts in code and cavity types, but not in name
    // or heat transmission.
    const Case cases[] = {
        {"en_iso_6946", 6, {0}, 1, L"6946 Cavity"},
        {"en_iso_10077_2", 1, {3, 4}, 1, L"10077-2 Cavity"},
        {"uni_en_10077_2", 1, {3, 4}, 1, L"10077-2 Cavity"},
        {"uni_en_10077_2_fs1", 2, {3, 4}, 3, L"10077-2 Cavity"},
        {"uni_en_10077_2_2012", 3, {7, 8}, 1, L"10077-2 Cavity"},
        {"en_iso_10077_2_unventilated", 4, {3}, 1, L"10077-2 Cavity"},
        {"uni_en_10077_2_unventilated", 4, {3}, 1, L"10077-2 Cavity"},
        {"uni_en_10077_2_unventilated_2012", 5, {7}, 1, L"10077-2 Cavity"},
        {"none", 0, {}, 1, L""},
        {"en_iso_13788", 0, {}, 1, L""}, // unknown: no cavity detection
        {"", 0, {}, 1, L""},
    };
    // These are the inner values, without the cavity_detection level around them. The unventilated
    // colour and both skip keys are left out on purpose, so that the checks below also cover what
    // an absent key gives.
    ky::parameter_map_t values;
    values["slightly_ventilated_cavity_material_color"] = ky::math::vec4<float>(1, 0, 0, 1);
    values["cavity_material_thickness"] = 0.02f;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.standard);
        const CavitySetup s = setupCavityMaterials(k.standard, values);
        EXPECT_EQ(s.code, k.code);
        // This has to stop the test on a mismatch, because the loop below indexes cavityTypes by
        // the position in materials.
        ASSERT_EQ(s.materials.size(), k.cavityTypes.size());
        for (std::size_t i = 0; i < s.materials.size(); ++i)
        {
            const Material& m = s.materials[i];
            EXPECT_EQ(m.type, Material::cavity);
            EXPECT_EQ(m.cavity_type, k.cavityTypes[i]);
            EXPECT_EQ(m.cavity_heat_transmission, k.heatTransmission);
            EXPECT_EQ(m.name, k.name);
            // The parameter is a float and the thickness a double. Widening 0.02f does not give
            // the double 0.02, so the expected value takes the same conversion and can be compared
            // exactly.
            EXPECT_EQ(m.thickness, static_cast<double>(0.02f));
            // Index 0 keeps the default colour (absent key), index 1 reads its own key.
            EXPECT_EQ(m.color, i == 0 ? ky::math::vec4<float>(0, 0.4f, 0, 1)
                                      : ky::math::vec4<float>(1, 0, 0, 1));
        }
        // No skip key was passed, so both flags must be false whatever the standard.
        EXPECT_FALSE(s.skip300);
        EXPECT_FALSE(s.skip500);
    }
}

TEST(CavityClassification, DefaultsOfEnIso6946)
{
    // The temporary map of defaults lives until the end of this statement, which is long enough
    // for the reference that nested() returns into it.
    const CavitySetup s =
        setupCavityMaterials("en_iso_6946", nested(ky::geometry::cavityDetectionDefaults()));
    ASSERT_EQ(s.materials.size(), 1u);
    EXPECT_EQ(s.materials[0].thickness, static_cast<double>(0.05f));
    EXPECT_EQ(s.materials[0].color, ky::math::vec4<float>(0, 0.4f, 0, 1));
    EXPECT_TRUE(s.skip300);
    EXPECT_TRUE(s.skip500);
}

TEST(CavityClassification, FlowDirectionOfEveryHint)
{
    // The position in the array is the hint: 0 is down, 1 up, 2 left and 3 right.
    const vec2 expected[] = {vec2(0, -1), vec2(0, 1), vec2(-1, 0), vec2(1, 0)};
    for (int hint = 0; hint < 4; ++hint)
        EXPECT_EQ(ky::geometry::flowDirectionVector(hint), expected[hint]) << hint;
    // Values the application never sets read as 0.
    EXPECT_EQ(ky::geometry::flowDirectionVector(4), vec2(0, -1));
    EXPECT_EQ(ky::geometry::flowDirectionVector(-1), vec2(0, -1));
}

TEST(CavityClassification, VoidSizeAlongTheFlow)
{
    // Takes the four sides of a w by h rectangle as the path of a void. The graph owns those
    // arches and ends with the call, so only the bool result may leave the lambda.
    auto skipped = [](double w, double h, int hint, bool skip300, bool skip500)
    {
        boundary_graph_t g(vec2(1, 1), true);
        Cycle* c = g.addPolygon(rectangle(0, 0, w, h), nullptr);
        const ky::geometry::path_arches_t path(c->archList.begin(), c->archList.end());
        return ky::geometry::voidIsSkipped(path, ky::geometry::flowDirectionVector(hint), skip300,
                                           skip500);
    };
    EXPECT_FALSE(skipped(0.1, 0.3, 0, true, true));        // exactly 300 mm is kept
    // The excess is 1e-7 m, so a tolerance of that size or more in the comparison would fail here,
    // while the line above fixes that the limit itself is not skipped.
    EXPECT_TRUE(skipped(0.1, 0.3000001, 0, true, true));   // just above is skipped
    EXPECT_TRUE(skipped(0.1, 0.3000001, 1, true, false));  // upwards too
    EXPECT_FALSE(skipped(0.1, 0.3000001, 0, false, true)); // only the 500 mm rule
    EXPECT_TRUE(skipped(0.1, 0.5000001, 0, false, true));
    EXPECT_FALSE(skipped(0.1, 0.5000001, 0, false, false));
    // Sideways flow measures the width: a tall narrow void stays.
    EXPECT_FALSE(skipped(0.3, 0.8, 2, true, true));
    // Only the width counts for hint 3: 0.31 exceeds 0.3, although the height is just 0.1.
    EXPECT_TRUE(skipped(0.31, 0.1, 3, true, true));
}

TEST(CavityClassification, CutKindsToCavityTypes)
{
    // The first setup yields two materials and the second yields one, which are the two list sizes
    // the slightly ventilated kinds have to cope with.
    const CavitySetup two = setupCavityMaterials("uni_en_10077_2", ky::parameter_map_t());
    const CavitySetup one = setupCavityMaterials("en_iso_6946", ky::parameter_map_t());
    struct Case
    {
        int kind;
        bool cavity;
        int type;
        bool slightColour;
    };
    // Kinds 0, 1 and 4 end up with the type of the material they take, 3 or 4. Kinds 2, 3 and 6
    // get types 9, 0 and 10, which neither material has, so for them only the colour shows which
    // material was the source. Where cavity is false, the last two columns are not read.
    const Case cases[] = {{0, true, 3, false}, {1, true, 3, false},  {2, true, 9, false},
                          {3, true, 0, false}, {4, true, 4, true},   {5, false, 0, false},
                          {6, true, 10, true}, {7, false, 0, false}, {8, false, 0, false},
                          {9, false, 0, false}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.kind);
        Material m;
        ASSERT_EQ(ky::geometry::cavityMaterialForKind(k.kind, two.materials, m), k.cavity);
        if (!k.cavity)
            continue;
        EXPECT_EQ(m.cavity_type, k.type);
        EXPECT_EQ(m.color, two.materials[k.slightColour ? 1 : 0].color);
    }
    // One material: the slightly ventilated kinds take it as it is.
    for (int kind : {4, 6})
    {
        Material m;
        ASSERT_TRUE(ky::geometry::cavityMaterialForKind(kind, one.materials, m));
        // The whole material is compared, type included: with a single material, kinds 4 and 6
        // keep its type 0 instead of getting 4 and 10.
        EXPECT_EQ(m, one.materials[0]);
    }
    Material m;
    // Kind 0 makes a cavity whenever there is a material to give it, so the refusal here comes
    // from the empty list alone.
    EXPECT_FALSE(ky::geometry::cavityMaterialForKind(0, std::vector<Material>(), m));
}

/// A screw a wide and b tall at the origin with a 20 mm cavity against its right side: the
/// contact is b, the exposed length 2a + b.
struct ScrewRig
{
    boundary_graph_t graph{vec2(1, 1), true};
    Cycle* screw = nullptr;
    Cycle* cavity = nullptr;
    Material slight;
    ky::geometry::cavity_set_t set;
    ky::geometry::path_closures_t closures;

    // The cavity rectangle starts at x = a, so its left side coincides with the right side of the
    // screw. With inSet false the cavity stands in the graph but not in the set, which is how a
    // cavity drawn by the user looks to the rules.
    ScrewRig(double a, double b, bool inSet = true)
    {
        screw = graph.addPolygon(rectangle(0, 0, a, b), nullptr);
        graph.setCycleMaterial(screw,
                               section_fixtures::material(L"Screw", 50, Material::screw_13947));
        cavity = graph.addPolygon(rectangle(a, 0, a + 0.02, b), nullptr);
        Material air = setupCavityMaterials("uni_en_10077_2", ky::parameter_map_t()).materials[0];
        slight = setupCavityMaterials("uni_en_10077_2", ky::parameter_map_t()).materials[1];
        graph.setCycleMaterial(cavity, air);
        if (inSet)
            set.insert(cavity);
    }

    void apply(int code)
    {
        // The limits are 2 mm and 10 mm with a tolerance of 0.1 mm, so a contact has to exceed 2.1
        // mm before the narrow rule applies.
        ky::geometry::applyScrewRules(graph, 0.002, 0.01, slight, 0.0001, set, code, closures);
    }

    // Looks the pointer up without following it, since the rules may have removed the cycle. Tests
    // check this before they read anything through cavity.
    bool cavityPresent() const { return graph.cycleIndex.count(cavity) != 0; }
};

TEST(CavityClassification, ScrewMeasures)
{
    ScrewRig r(0.0015, 0.012);
    // Count 1 picks the sides that belong to one cycle only: bottom, top and left, 2 * 0.0015 +
    // 0.012 = 0.015. The right side belongs to the cavity too and is left out.
    EXPECT_NEAR(ky::geometry::cycleArchLengthWithCount(r.graph, r.screw, 1), 0.015, 1e-12);
    EXPECT_NEAR(ky::geometry::sharedBoundaryLength(r.screw, r.graph, r.cavity), 0.012, 1e-12);
    EXPECT_NEAR(ky::geometry::sharedBoundaryLength(r.cavity, r.graph, r.screw), 0.012, 1e-12);
    EXPECT_EQ(ky::geometry::collectNeighbourCycles(r.graph, r.screw),
              std::vector<Cycle*>{r.cavity});
}

TEST(CavityClassification, ScrewWideContactOpensTheCavity)
{
    // The codes stand for iso_10077_2, its 2012 form and iso_6946. A contact of 12 mm is over the
    // 10 mm limit, and all three then give the same result, with no closure recorded.
    for (int code : {1, 3, 6})
    {
        ScrewRig r(0.0015, 0.012); // exposed 15 mm, contact 12 mm
        r.apply(code);
        EXPECT_FALSE(r.cavityPresent()) << code;
        EXPECT_TRUE(r.set.empty()) << code; // a removed cavity leaves the set
        EXPECT_TRUE(r.closures.empty()) << code;
        EXPECT_EQ(r.graph.cycles.size(), 1u);
    }
}

TEST(CavityClassification, ScrewNarrowContactVentilatesOrOpens)
{
    {
        // A contact of 5 mm lies between the two limits, and here the standard decides: this one
        // keeps the cavity and changes its material, the 2012 form removes it and records a
        // closure, and iso_6946 removes it without one.
        ScrewRig r(0.005, 0.005); // exposed 15 mm, contact 5 mm
        r.apply(CavityStandard::iso_10077_2);
        ASSERT_TRUE(r.cavityPresent());
        EXPECT_EQ(static_cast<const Material&>(*r.cavity), r.slight);
        EXPECT_EQ(r.cavity->cavity_type, Material::cavity_10077_slightly_ventilated);
        EXPECT_TRUE(r.closures.empty());
    }
    {
        ScrewRig r(0.005, 0.005);
        // The screw arch facing the cavity starts at (a, 0).
        std::uint32_t corner = 0;
        // The node index is read before apply() changes the graph, so that the closure can be
        // compared with it afterwards.
        for (const auto* arch : r.screw->archList)
            if (arch->v1 == vec2(0.005, 0))
                corner = arch->startNode->index;
        r.apply(CavityStandard::iso_10077_2_2012);
        EXPECT_FALSE(r.cavityPresent());
        EXPECT_TRUE(r.set.empty());
        ASSERT_EQ(r.closures.size(), 1u);
        EXPECT_EQ(r.closures[0].type, 5);
        EXPECT_EQ(r.closures[0].start_node, static_cast<int>(corner));
        EXPECT_EQ(r.closures[0].end_node, static_cast<int>(corner));
        EXPECT_TRUE(r.closures[0].closures.empty());
    }
    {
        ScrewRig r(0.005, 0.005);
        r.apply(CavityStandard::iso_6946);
        EXPECT_FALSE(r.cavityPresent());
        EXPECT_TRUE(r.closures.empty());
    }
    {
        // The exposed length is 2 * 0.0094 + 0.0021 = 0.0209, well over 10 mm, so it is the
        // contact alone that holds the rule back.
        ScrewRig r(0.0094, 0.0021); // contact at the 2.1 mm limit: left alone
        r.apply(CavityStandard::iso_10077_2);
        ASSERT_TRUE(r.cavityPresent());
        EXPECT_EQ(r.cavity->cavity_type, Material::cavity_10077_unventilated);
    }
}

TEST(CavityClassification, UserDrawnCavityIsNeverTouched)
{
    ScrewRig r(0.0015, 0.012, false);
    // Copies just the Material part of the cycle, so later changes to the cavity cannot reach the
    // value compared below. The sizes are those that open a cavity in the set.
    const Material before = *r.cavity;
    r.apply(CavityStandard::iso_10077_2);
    ASSERT_TRUE(r.cavityPresent());
    EXPECT_EQ(static_cast<const Material&>(*r.cavity), before);
}

// A screw 1 mm wide between two cavities, exposed only at its ends (2 mm): no cavity opens, but
// under iso_10077_2 a slightly ventilated neighbour (user-drawn) ventilates the run's cavity on
// the other side.
TEST(CavityClassification, ScrewSpreadsSlightVentilation)
{
    for (int code : {CavityStandard::iso_10077_2, CavityStandard::iso_10077_2_2012})
    {
        boundary_graph_t g(vec2(1, 1), true);
        // The exposed ends add up to 2 * 0.001 = 0.002. Each side touches its cavity over 5 mm,
        // which would be enough for the narrow rule if the exposed length were larger.
        Cycle* screw = g.addPolygon(rectangle(0, 0, 0.001, 0.005), nullptr);
        g.setCycleMaterial(screw, section_fixtures::material(L"Screw", 50, Material::screw_13947));
        const CavitySetup s = setupCavityMaterials("uni_en_10077_2", ky::parameter_map_t());
        Cycle* left = g.addPolygon(rectangle(-0.02, 0, 0, 0.005), nullptr);
        g.setCycleMaterial(left, s.materials[1]);
        Cycle* right = g.addPolygon(rectangle(0.001, 0, 0.02, 0.005), nullptr);
        g.setCycleMaterial(right, s.materials[0]);
        // Only the right cavity is in the set. The left one can still pass its ventilation on, but
        // is itself not open to change.
        ky::geometry::cavity_set_t set{right};
        ky::geometry::path_closures_t closures;
        ky::geometry::applyScrewRules(g, 0.002, 0.01, s.materials[1], 0.0001, set, code, closures);
        EXPECT_EQ(g.cycles.size(), 3u);
        EXPECT_EQ(right->cavity_type, code == CavityStandard::iso_10077_2
                                          ? Material::cavity_10077_slightly_ventilated
                                          : Material::cavity_10077_unventilated);
        EXPECT_TRUE(closures.empty());
    }
}

} // namespace
