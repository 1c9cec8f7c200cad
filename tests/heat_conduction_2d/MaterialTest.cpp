// Construction material: defaults, conductivity by type and by curve, the tensor along a
// direction, copying, and the agreement of == and < (issue 9: materials differing only in
// curve key values used to collapse in ordered sets).

#include "heat_conduction_2d/Material.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using ky::heat_conduction_2d::Material;
using Builder = Material::curve_builder_t;
using Vec2 = ky::math::vec2<double>;

namespace
{

// A builder through the given (temperature, value) keys with linear tangents, so that the
// built curve is the polyline through them.
Builder polyline(const std::vector<std::pair<double, double>>& points)
{
    // Points are added to a new Builder without clearing it, so the curve goes through just these
    // points only if a new Builder has no keys. The callers list them by rising temperature.
    Builder b;
    for (const auto& p : points)
    {
        Builder::key_t k;
        k.time = p.first;
        k.value = p.second;
        // Linear on both sides: a key takes part in the segment before it and in the one after it.
        k.in_tangent_type = 1;
        k.out_tangent_type = 1;
        b.addKey(k);
    }
    return b;
}

} // namespace

TEST(Material, DefaultsAreThoseOfANewMaterial)
{
    Material m;
    EXPECT_EQ(m.type, Material::standard);
    EXPECT_EQ(m.cavity_type, 3);
    EXPECT_EQ(m.cavity_heat_transmission, 1);
    EXPECT_EQ(m.flow_direction, 0);
    EXPECT_EQ(m.name, L"Material");
    EXPECT_EQ(m.conductivity, Vec2(0.5, 0.5));
    EXPECT_TRUE(m.isotropic);
    EXPECT_TRUE(m.constant_conductivity);
    EXPECT_EQ(m.emissivity, 0.9);
    EXPECT_EQ(m.vapourDiffusion, 5.0);
    EXPECT_EQ(m.volumetricMass, 1.0);
    EXPECT_EQ(m.dynamicViscosity, 0.0);
    EXPECT_EQ(m.gasConductivity, 0.0);
    EXPECT_EQ(m.specificThermalCapacity, 1000.0);
    EXPECT_EQ(m.color, ky::math::vec4<float>(1, 1, 1, 1));
    EXPECT_EQ(m.textureLibraryID, -1);
    EXPECT_EQ(m.textureID, -1);
    EXPECT_EQ(m.textureSize, 1.0);
    EXPECT_EQ(m.thickness, 0.0);
    EXPECT_EQ(m.layer_thickness, 0.001);
    EXPECT_TRUE(m.notes.empty());
    // Set from the start, so the curves count as out of date before the first query.
    EXPECT_TRUE(m.curves_changed);

    for (const Builder* b : {&m.dy_conductivity_x, &m.dy_conductivity_y})
    {
        // Checked with an assertion because keys[0] and keys[1] are read right after it.
        ASSERT_EQ(b->keys.size(), 2u);
        EXPECT_EQ(b->keys[0].time, 0.0);
        EXPECT_EQ(b->keys[1].time, 10.0);
        for (const auto& k : b->keys)
        {
            EXPECT_EQ(k.value, 1.0);
            EXPECT_EQ(k.in_tangent_type, 6);
            EXPECT_EQ(k.out_tangent_type, 6);
            EXPECT_EQ(k.in_angle, 0.0);
            EXPECT_EQ(k.out_angle, 0.0);
            // The single-precision 0.2 widened, as the editors have always written it.
            EXPECT_EQ(k.in_weight, 0.20000000298023224);
            EXPECT_EQ(k.out_weight, 0.20000000298023224);
        }
        EXPECT_FALSE(b->weighted);
        EXPECT_EQ(b->pre_infinity, 0);
        EXPECT_EQ(b->post_infinity, 0);
    }
}

TEST(Material, DefaultConductivityIsConstantThenFromTheDefaultCurves)
{
    Material m;
    // -20 and 40 lie outside the default keys at 0 and 10, so these temperatures also cover the
    // curve beyond both ends once the constant flag is off.
    for (double T : {-20.0, 0.0, 5.0, 40.0})
        EXPECT_EQ(m.conductivityAt(T), Vec2(0.5, 0.5)) << T;
    m.constant_conductivity = false;
    // The step from 0.5 to 1.0 is intended: the default curves are flat at 1 and are not derived
    // from the constant conductivity.
    for (double T : {-20.0, 0.0, 5.0, 40.0})
        EXPECT_DOUBLE_EQ(m.conductivityAt(T).x, 1.0) << T;
}

TEST(Material, CurvesGiveTheConductivityAtTemperature)
{
    Material m;
    m.constant_conductivity = false;
    m.setConductivityXCurve(polyline({{0, 0.5}, {20, 1.5}}));
    m.setConductivityYCurve(polyline({{0, 2.0}, {20, 1.0}}));

    // Isotropic: kx twice; the y curve is never evaluated.
    const Vec2 iso = m.conductivityAt(5.0);
    // A quarter of the way from 0 to 20: 0.5 + (1.5 - 0.5) * 5 / 20 = 0.75.
    EXPECT_NEAR(iso.x, 0.75, 1e-12);
    EXPECT_EQ(iso.y, iso.x);
    // An index of -1 means the y curve has not been evaluated yet. The check must stay ahead of
    // the orthotropic query below, which does evaluate it.
    EXPECT_EQ(m.curve_y.heldSegmentIndex(), -1);

    m.isotropic = false;
    const Vec2 ortho = m.conductivityAt(5.0);
    EXPECT_NEAR(ortho.x, 0.75, 1e-12);
    // The y curve falls with temperature: 2.0 - 1.0 * 5 / 20 = 1.75.
    EXPECT_NEAR(ortho.y, 1.75, 1e-12);

    // Orthotropic constants ignore the curves.
    m.constant_conductivity = true;
    m.conductivity = Vec2(0.3, 0.4);
    EXPECT_EQ(m.conductivityAt(5.0), Vec2(0.3, 0.4));
}

TEST(Material, AccessorsFollowBuildersEditedInPlace)
{
    Material m;
    m.constant_conductivity = false;
    // This first query builds the curve from the old values, so a result kept from here would show
    // up as 1.0 after the edit.
    EXPECT_DOUBLE_EQ(m.conductivityXCurve().evaluate(5.0), 1.0);
    // The keys are changed directly, without a setter that could announce the change. The next
    // query still has to see the new values.
    for (auto& k : m.dy_conductivity_x.keys)
        k.value = 2.0;
    EXPECT_DOUBLE_EQ(m.conductivityAt(5.0).x, 2.0);
    // Queries leave the flag set. Clearing it there would let later edits to the builders go
    // unnoticed.
    EXPECT_TRUE(m.curves_changed);
}

TEST(Material, TypeOverridesFieldsAndCurves)
{
    struct Case
    {
        Material::Type type;
        Vec2 expected;
    };
    // The type alone decides: 0 for adiabatic and 0.035 for the insulation, in both directions.
    for (const Case& c :
         {Case{Material::adiabatic, {0.0, 0.0}}, Case{Material::insulation_10077, {0.035, 0.035}}})
    {
        for (bool constant : {true, false})
        {
            Material m;
            m.type = c.type;
            m.isotropic = false;
            m.conductivity = Vec2(3.0, 4.0);
            m.constant_conductivity = constant;
            // Were the type ignored, the result at 3 degrees would be (3, 4) from the constants,
            // or 7.3 for x from this curve, so neither can be mistaken for the expected value.
            m.setConductivityXCurve(polyline({{0, 7}, {10, 8}}));
            EXPECT_EQ(m.conductivityAt(3.0), c.expected) << c.type << " " << constant;
        }
    }
}

TEST(Material, TensorAlongADirection)
{
    Material m;
    m.isotropic = false;
    m.conductivity = Vec2(1.0, 2.0);
    // Diagonal of R diag(kx, ky) R^T with R rows (dx, dy), (-dy, dx).
    struct Case
    {
        Vec2 d, expected;
    };
    // The results are dx² kx + dy² ky and dy² kx + dx² ky. For (0.6, 0.8) that is 0.36 + 1.28 =
    // 1.64 and 0.64 + 0.72 = 1.36. The direction is not normalised: (2, 0) has length 2 and scales
    // both values by 4, so callers wanting plain conductivities must pass a unit vector.
    for (const Case& c : {Case{{1, 0}, {1.0, 2.0}}, Case{{0, 1}, {2.0, 1.0}},
                          Case{{0.6, 0.8}, {1.64, 1.36}}, Case{{2, 0}, {4.0, 8.0}}})
    {
        // The temperature has no influence here, as the material keeps its default constant
        // conductivity.
        const Vec2 k = m.conductivityTensorAlong(c.d, 0.0);
        EXPECT_NEAR(k.x, c.expected.x, 1e-12) << c.d.x << "," << c.d.y;
        EXPECT_NEAR(k.y, c.expected.y, 1e-12) << c.d.x << "," << c.d.y;
    }
}

TEST(Material, CopyIsEqualAndIndependent)
{
    Material a;
    a.name = L"Brick";
    a.constant_conductivity = false;
    a.setConductivityXCurve(polyline({{0, 0.7}, {30, 0.9}}));
    // Queried before copying so that a has built curves; the copy must carry them along with the
    // builders.
    a.conductivityAt(10.0);

    Material b(a);
    EXPECT_TRUE(b == a);
    EXPECT_EQ(b.curve_x.points.size(), a.curve_x.points.size());
    b.dy_conductivity_x.keys[0].value = 0.1;
    EXPECT_EQ(a.dy_conductivity_x.keys[0].value, 0.7);
    // At temperature 0 the curve gives the value of the first key: still 0.7 for a, but 0.1 for b,
    // whose curve must follow its own edited builder.
    EXPECT_NE(a.conductivityAt(0.0).x, b.conductivityAt(0.0).x);

    Material c;
    // Assignment is checked apart from copy construction, as it overwrites a material that already
    // has default keys.
    c = a;
    EXPECT_TRUE(c == a);
    EXPECT_FALSE(c != a);
}

TEST(Material, BuiltCurvesDoNotTakePartInComparison)
{
    Material a, b;
    // Only a gets built curves and a cleared flag. Both are derived state, so the two materials
    // must still count as equal and neither may order before the other.
    a.conductivityXCurve();
    a.curves_changed = false;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(b < a);
}

// Every field that == compares, changed alone, gives a material that is unequal and ordered
// strictly one way; and over all pairs, "neither is less" holds exactly when they are equal.
TEST(Material, EqualityAndOrderAgreeFieldByField)
{
    // Each change must move its field away from the default, or the material would equal the base.
    // A field newly added to == and < needs a row here, or a mismatch between the two goes unseen.
    const std::vector<std::pair<const char*, std::function<void(Material&)>>> changes = {
        {"type", [](Material& m) { m.type = Material::gas; }},
        {"cavity_type", [](Material& m) { m.cavity_type = 1; }},
        {"cavity_heat_transmission", [](Material& m) { m.cavity_heat_transmission = 4; }},
        {"flow_direction", [](Material& m) { m.flow_direction = 2; }},
        {"name", [](Material& m) { m.name = L"Brick"; }},
        {"kx", [](Material& m) { m.conductivity.x = 0.7; }},
        {"ky", [](Material& m) { m.conductivity.y = 0.7; }},
        {"x key time", [](Material& m) { m.dy_conductivity_x.keys[1].time = 20; }},
        {"x key value", [](Material& m) { m.dy_conductivity_x.keys[1].value = 2; }},
        {"x key tangent", [](Material& m) { m.dy_conductivity_x.keys[0].out_tangent_type = 1; }},
        {"x key angle", [](Material& m) { m.dy_conductivity_x.keys[0].in_angle = 0.1; }},
        {"x key weight", [](Material& m) { m.dy_conductivity_x.keys[0].out_weight = 0.4; }},
        {"x weighted", [](Material& m) { m.dy_conductivity_x.weighted = true; }},
        {"y key value", [](Material& m) { m.dy_conductivity_y.keys[0].value = 3; }},
        {"y post infinity", [](Material& m) { m.dy_conductivity_y.post_infinity = 2; }},
        {"isotropic", [](Material& m) { m.isotropic = false; }},
        {"constant", [](Material& m) { m.constant_conductivity = false; }},
        {"emissivity", [](Material& m) { m.emissivity = 0.5; }},
        {"vapourDiffusion", [](Material& m) { m.vapourDiffusion = 6; }},
        {"volumetricMass", [](Material& m) { m.volumetricMass = 2; }},
        {"dynamicViscosity", [](Material& m) { m.dynamicViscosity = 1; }},
        {"gasConductivity", [](Material& m) { m.gasConductivity = 1; }},
        {"specificThermalCapacity", [](Material& m) { m.specificThermalCapacity = 900; }},
        {"red", [](Material& m) { m.color.x = 0.5f; }},
        {"green", [](Material& m) { m.color.y = 0.5f; }},
        {"blue", [](Material& m) { m.color.z = 0.5f; }},
        {"alpha", [](Material& m) { m.color.w = 0.5f; }},
        {"textureLibraryID", [](Material& m) { m.textureLibraryID = 0; }},
        {"textureID", [](Material& m) { m.textureID = 0; }},
        {"textureSize", [](Material& m) { m.textureSize = 2; }},
        {"thickness", [](Material& m) { m.thickness = 0.1; }},
        {"layer_thickness", [](Material& m) { m.layer_thickness = 0.1; }},
        {"notes", [](Material& m) { m.notes = L"n"; }},
    };

    // Starts with one unchanged material, so the default takes part in the pairwise check as well.
    std::vector<Material> all(1);
    for (const auto& change : changes)
    {
        Material m;
        change.second(m);
        const Material base;
        EXPECT_FALSE(m == base) << change.first;
        EXPECT_TRUE(m != base) << change.first;
        // Unequal bools mean that exactly one of the two orders holds.
        EXPECT_NE(m < base, base < m) << change.first;
        all.push_back(m);
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = 0; j < all.size(); ++j)
        {
            // Pairs with i equal to j are included, so a material must not be less than itself.
            const bool equivalent = !(all[i] < all[j]) && !(all[j] < all[i]);
            EXPECT_EQ(equivalent, all[i] == all[j]) << i << " " << j;
        }

    // A std::set drops an element that is equivalent under <, so a field the ordering overlooks
    // would make the set smaller than the vector.
    const std::set<Material> ordered(all.begin(), all.end());
    EXPECT_EQ(ordered.size(), all.size());
}

TEST(Material, OrdersByTheFirstDifferingField)
{
    Material a, b;
    // The third colour component is the only difference, so the comparison has to go past x and y.
    a.color.z = 0.2f;
    b.color.z = 0.3f;
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);

    // type decides before name, name before conductivity.
    a = Material();
    b = Material();
    a.type = Material::gas;
    b.name = L"Z";
    // b has the later name, "Z" against "Material", and still comes first because standard orders
    // before gas.
    EXPECT_TRUE(b < a);
    a = Material();
    // a is reset but b keeps its earlier state, whose type is standard too. The names then decide,
    // although a has the larger conductivity, 9 against 0.1.
    a.name = L"A";
    a.conductivity.x = 9;
    b.conductivity.x = 0.1;
    b.name = L"B";
    EXPECT_TRUE(a < b);
}

TEST(Material, SharedPanelMaterialIsOneObjectOverwrittenByEachCopy)
{
    using ky::heat_conduction_2d::Material;
    Material& shared = ky::heat_conduction_2d::sharedPanelMaterial();
    EXPECT_EQ(&shared, &ky::heat_conduction_2d::sharedPanelMaterial());
    // The object outlives this test, so its content is saved here and put back at the end;
    // otherwise other tests would find the brick.
    const Material saved = shared;
    Material brick;
    brick.name = L"brick";
    // Assigning through the reference overwrites the shared object itself, which is why the next
    // call returns the new name.
    shared = brick;
    EXPECT_EQ(ky::heat_conduction_2d::sharedPanelMaterial().name, L"brick");
    shared = saved;
}
