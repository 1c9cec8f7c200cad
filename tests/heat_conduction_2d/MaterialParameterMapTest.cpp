// The parameter-map form of a material, reading it back, and its descriptor list.

#include "core/Descriptor.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/Material.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using ky::heat_conduction_2d::Material;
using Color = ky::math::vec4<float>;

namespace
{

// The pointer form of any_cast gives null when the value has another type, so a wide string shows
// up as a readable mismatch instead of an exception. That covers a wrong type only: at() runs
// first, so the key must be in the map.
std::string narrow(const parameter_map_t& map, const char* key)
{
    const std::string* s = boost::any_cast<std::string>(&map.at(key));
    return s ? *s : std::string("<not a narrow string>");
}

// The value form of any_cast wants exactly double. An int or a float under the key throws, so each
// use checks the stored type as well as the number.
double storedDouble(const parameter_map_t& map, const char* key)
{
    return boost::any_cast<double>(map.at(key));
}

// Pixels are interleaved red, green, blue bytes, three per pixel, so the callers pass 3 values for
// a 1x1 image and 6 for a 2x1 one.
ky::image::bmp_image rgbImage(int w, int h, const std::vector<unsigned char>& pixels)
{
    return ky::image::bmp_image(w, h, ky::image::bmp_image::format_rgb,
                                ky::image::bmp_image::type_unsigned_byte, pixels);
}

} // namespace

TEST(MaterialParameterMap, StandardMaterial)
{
    Material m;
    m.name = L"Calcestruzzo \u00e8";
    m.emissivity = 0.8;
    m.vapourDiffusion = 60;
    m.specificThermalCapacity = 880;
    m.volumetricMass = 2400;
    m.color = Color(0.1f, 0.2f, 0.3f, 0.4f);
    m.flow_direction = Material::flow_upwards; // ignored: not a cavity

    parameter_map_t map;
    // An entry from earlier use must be gone afterwards: toParameterMap replaces the content of
    // the map and does not merge into it.
    map["stale"] = 1;
    m.toParameterMap(map, nullptr, 1);

    EXPECT_EQ(map.count("stale"), 0u);
    // The name is stored as a wide string, while the type and cavity keys are narrow ones, hence
    // the different casts.
    EXPECT_EQ(boost::any_cast<std::wstring>(map.at("name")), m.name);
    EXPECT_EQ(narrow(map, "type"), "standard");
    // The two cavity entries differ for a material that is no cavity: cavity_type is present but
    // empty, whereas flow_direction is left out altogether.
    EXPECT_EQ(narrow(map, "cavity_type"), "");
    EXPECT_EQ(map.count("flow_direction"), 0u);
    // The test never sets the conductivity, so both values are the 0.5 a new Material starts with.
    EXPECT_EQ(storedDouble(map, "conductivity_x"), 0.5);
    EXPECT_EQ(storedDouble(map, "conductivity_y"), 0.5);
    EXPECT_EQ(storedDouble(map, "emissivity"), 0.8);
    EXPECT_EQ(storedDouble(map, "vapour_diffusion"), 60.0);
    EXPECT_EQ(storedDouble(map, "specific_heat"), 880.0);
    EXPECT_EQ(storedDouble(map, "volumetric_mass"), 2400.0);
    EXPECT_EQ(boost::any_cast<Color>(map.at("color")), m.color);
}

TEST(MaterialParameterMap, TypeKeys)
{
    const std::vector<std::pair<int, const char*>> cases = {{0, "standard"},
                                                            {1, "standard_segment"},
                                                            {2, "adiabatic"},
                                                            {3, "fixed_temperature"},
                                                            {4, "10077_insulation"},
                                                            {5, "cavity"},
                                                            {6, "gas"},
                                                            {7, "transparent"},
                                                            {8, "13947_screw"},
                                                            {9, "10077_rsb_segment"}};
    for (const auto& c : cases)
    {
        Material m;
        m.type = static_cast<Material::Type>(c.first);
        parameter_map_t map;
        m.toParameterMap(map, nullptr, 0);
        EXPECT_EQ(narrow(map, "type"), c.second);
    }
    Material unknown;
    // 12 lies beyond the last code in the table. An unknown type leaves the key out, unlike an
    // unknown cavity type, which is written as an empty string.
    unknown.type = static_cast<Material::Type>(12);
    parameter_map_t map;
    unknown.toParameterMap(map, nullptr, 0);
    EXPECT_EQ(map.count("type"), 0u);
}

// The material's own flow direction wins; when it is 0, the default passed as third argument is
// used. The codes are 1 horizontal, 2 upwards and 3 downwards, and if neither gives one of these
// the key is not written.
TEST(MaterialParameterMap, CavityTypeAndFlowDirection)
{
    struct Case
    {
        int cavityType;
        int flow;
        int defaultFlow;
        const char* cavityKey;
        const char* flowKey; // null: not written
    };
    // Row {5, 2, 3} has both directions set and gives "upwards", from the material's 2. Row {2, 0,
    // 2} has none of its own and takes the default 2. In row {4, 0, 7} the default is no known
    // code, so nothing is written. Codes 3, 7 and 9 share one cavity key, so the number cannot be
    // recovered from the text.
    const Case cases[] = {
        {0, 1, 0, "6946_unventilated", "horizontal"},
        {1, 3, 0, "6946_slightly_ventilated", "downwards"},
        {2, 0, 2, "6946_well_ventilated", "upwards"},
        {3, 0, 0, "10077_unventilated", nullptr},
        {4, 0, 7, "10077_slightly_ventilated", nullptr},
        {5, 2, 3, "10077_well_ventilated", "upwards"},
        {6, 0, 2, "", "upwards"},
        {7, 1, 0, "10077_unventilated", "horizontal"},
        {8, 1, 0, "10077_slightly_ventilated", "horizontal"},
        {9, 1, 0, "10077_unventilated", "horizontal"},
        {10, 1, 0, "10077_rsb_slightly_ventilated", "horizontal"},
        {11, 1, 0, "", "horizontal"},
        {-1, 9, 0, "", nullptr},
    };
    for (const Case& c : cases)
    {
        Material m;
        m.type = Material::cavity;
        m.cavity_type = c.cavityType;
        m.flow_direction = c.flow;
        parameter_map_t map;
        m.toParameterMap(map, nullptr, c.defaultFlow);
        EXPECT_EQ(narrow(map, "cavity_type"), c.cavityKey) << c.cavityType;
        // The null test has to come first, because comparing a std::string with a null pointer is
        // undefined.
        if (c.flowKey)
        {
            EXPECT_EQ(narrow(map, "flow_direction"), c.flowKey) << c.cavityType;
        }
        else
        {
            EXPECT_EQ(map.count("flow_direction"), 0u) << c.cavityType;
        }
    }
}

TEST(MaterialParameterMap, ConductivityAtTenDegrees)
{
    Material adiabatic;
    // The conductivity fields still hold their default 0.5 here, so the zeros below come from the
    // type alone.
    adiabatic.type = Material::adiabatic;
    parameter_map_t map;
    adiabatic.toParameterMap(map, nullptr, 0);
    EXPECT_EQ(storedDouble(map, "conductivity_x"), 0.0);
    EXPECT_EQ(storedDouble(map, "conductivity_y"), 0.0);

    // Linear keys (0, 0.2) and (20, 0.6): 0.4 at 10 °C; y from (0, 1) to (40, 2): 1.25.
    Material curved;
    // Both flags matter: with constant_conductivity left on, the curves would be ignored, and with
    // isotropic left on, y would repeat the 0.4 of x.
    curved.constant_conductivity = false;
    curved.isotropic = false;
    // A new material already has keys at 0 and 10 with value 1. Left in place, they would bend the
    // curves away from the two straight lines expected here.
    for (auto* b : {&curved.dy_conductivity_x, &curved.dy_conductivity_y})
        b->keys.clear();
    curved.dy_conductivity_x.addPoint(0, 0.2);
    curved.dy_conductivity_x.addPoint(20, 0.6);
    curved.dy_conductivity_y.addPoint(0, 1.0);
    curved.dy_conductivity_y.addPoint(40, 2.0);
    // A segment is shaped by the out tangent of its first key and the in tangent of its second, so
    // both sides are made linear. This follows addPoint because it changes keys that must already
    // exist.
    for (auto* b : {&curved.dy_conductivity_x, &curved.dy_conductivity_y})
        for (auto& k : b->keys)
            k.in_tangent_type = k.out_tangent_type = 1;
    curved.toParameterMap(map, nullptr, 0);
    EXPECT_NEAR(storedDouble(map, "conductivity_x"), 0.4, 1e-12);
    EXPECT_NEAR(storedDouble(map, "conductivity_y"), 1.25, 1e-12);
}

TEST(MaterialParameterMap, TextureMeanColourTintedByTheColour)
{
    ky::image::ImageLibrary library;
    // The 10 and 11 given to addImage are not what textureID refers to: the material uses the
    // position in the library, 0 for the first image added and 1 for the second.
    library.addImage(rgbImage(1, 1, {255, 0, 0}), 10);
    // Mean of (200, 0, 100) and (100, 50, 0): (150, 25, 50).
    library.addImage(rgbImage(2, 1, {200, 0, 100, 100, 50, 0}), 11);

    Material m;
    // White leaves the mean colour of the texture unchanged, so pure red comes out as (1, 0, 0).
    // Alpha is taken from the material, as the image has none.
    m.color = Color(1, 1, 1, 0.5f);
    parameter_map_t map;

    m.textureID = 0;
    m.toParameterMap(map, &library, 0);
    EXPECT_EQ(boost::any_cast<Color>(map.at("color")), Color(1, 0, 0, 0.5f));

    m.textureID = 1;
    m.color = Color(0.5f, 1, 1, 0.25f);
    m.toParameterMap(map, &library, 0);
    const Color c = boost::any_cast<Color>(map.at("color"));
    // Each mean is scaled from 0..255 to 0..1 and multiplied by the material's channel: red is 150
    // / 255 * 0.5, about 0.294, while green and blue are multiplied by 1.
    EXPECT_FLOAT_EQ(c.x, 150.f / 255.f * 0.5f);
    EXPECT_FLOAT_EQ(c.y, 25.f / 255.f);
    EXPECT_FLOAT_EQ(c.z, 50.f / 255.f);
    EXPECT_FLOAT_EQ(c.w, 0.25f);

    // An index the library does not hold, no library, or no texture: the plain colour.
    for (int id : {2, -1, -5})
    {
        m.textureID = id;
        m.toParameterMap(map, &library, 0);
        EXPECT_EQ(boost::any_cast<Color>(map.at("color")), m.color) << id;
    }
    // Index 0 is valid in the library above, so here it is the null library alone that brings back
    // the plain colour.
    m.textureID = 0;
    m.toParameterMap(map, nullptr, 0);
    EXPECT_EQ(boost::any_cast<Color>(map.at("color")), m.color);
}

TEST(MaterialParameterMap, SetFromParameterMapReadsWhatIsThere)
{
    Material m;
    m.type = Material::gas;
    parameter_map_t map;
    // The name is given as narrow UTF-8: the bytes C3 A8 are the single character U+00E8 in the
    // wide name checked below.
    setParameter("name", map, std::string("Legno \xC3\xA8"));
    // Numbers need not be stored as double: a float and an int are both accepted and converted.
    setParameter("conductivity_x", map, 0.13f);
    setParameter("conductivity_y", map, 1);
    setParameter("emissivity", map, std::string("0.3")); // text is not a number: kept
    setParameter("vapour_diffusion", map, 50.0);
    setParameter("specific_heat", map, 1600.0);
    setParameter("type", map, std::string("standard"));
    // False because volumetric_mass is absent. The text under emissivity is not the cause, since
    // it is still there when the second call returns true. The values that could be read are
    // applied despite the false result.
    EXPECT_FALSE(m.setFromParameterMap(map));

    EXPECT_EQ(m.name, L"Legno \u00e8");
    // 0.13f widened to double is not the double 0.13, so the expected value takes the same
    // conversion.
    EXPECT_EQ(m.conductivity.x, static_cast<double>(0.13f));
    EXPECT_EQ(m.conductivity.y, 1.0);
    EXPECT_EQ(m.emissivity, 0.9);
    EXPECT_EQ(m.vapourDiffusion, 50.0);
    EXPECT_EQ(m.specificThermalCapacity, 1600.0);
    // The map says "standard", yet the material stays gas: the type entry is not read back.
    EXPECT_EQ(m.type, Material::gas);

    setParameter("volumetric_mass", map, 500.0);
    EXPECT_TRUE(m.setFromParameterMap(map));
    EXPECT_EQ(m.volumetricMass, 500.0);
}

// Equality compares more fields than the map brings back, the type for one. Those are left at
// their defaults in both materials, so only the assigned fields are put to the test. The name
// travels as a wide string here, so reading accepts both kinds.
TEST(MaterialParameterMap, MapRoundTripKeepsTheCarriedFields)
{
    Material a;
    a.name = L"Brick";
    a.conductivity = {0.7, 0.7};
    a.emissivity = 0.85;
    a.vapourDiffusion = 10;
    a.specificThermalCapacity = 840;
    a.volumetricMass = 1800;
    parameter_map_t map;
    a.toParameterMap(map, nullptr, 0);
    Material b;
    EXPECT_TRUE(b.setFromParameterMap(map));
    EXPECT_TRUE(a == b);
}

TEST(MaterialDescriptor, ListsTheEditableFields)
{
    const ParameterVector& list = Material::materialDescriptor();
    EXPECT_EQ(&list, &Material::materialDescriptor());

    struct Expected
    {
        const char* bind;
        const char* type;
        std::size_t choices;
    };
    // Entries are compared by position, so the order of the descriptor list is checked too. A
    // choices count of 0 means the entry is not examined for choices.
    const Expected expected[] = {{"name", "string", 0},
                                 {"type", "choice", 10},
                                 {"cavity_type", "choice", 7},
                                 {"flow_direction", "choice", 4},
                                 {"conductivity_x", "double", 0},
                                 {"conductivity_y", "double", 0},
                                 {"emissivity", "double", 0},
                                 {"vapour_diffusion", "double", 0},
                                 {"color", "color", 0}};
    // An assertion rather than an expectation: the loop below indexes expected by the size of the
    // list and would run past its end if the list were longer.
    ASSERT_EQ(list.size(), sizeof expected / sizeof expected[0]);
    typedef std::vector<std::pair<std::wstring, std::string>> Choices;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ(boost::any_cast<std::string>(list[i].at("bind")), expected[i].bind);
        EXPECT_EQ(boost::any_cast<std::string>(list[i].at("type")), expected[i].type);
        EXPECT_NO_THROW(boost::any_cast<std::wstring>(list[i].at("name")));
        if (expected[i].choices)
        {
            EXPECT_EQ(boost::any_cast<Choices>(list[i].at("choices")).size(), expected[i].choices);
        }
    }
    EXPECT_EQ(boost::any_cast<std::wstring>(list[4].at("name")), L"\u03bbx");
    EXPECT_EQ(boost::any_cast<std::wstring>(list[4].at("unit")), L"W/mK");
    EXPECT_EQ(boost::any_cast<std::wstring>(list[7].at("format")), L"%.3f");

    // The choice keys are those toParameterMap writes.
    const Choices types = boost::any_cast<Choices>(list[1].at("choices"));
    // The position in the choice list equals the numeric type code, so inserting or reordering
    // choices breaks the match.
    for (int t = 0; t < 10; ++t)
        EXPECT_EQ(types[t].second, ky::heat_conduction_2d::materialTypeKey(t));
    const Choices flows = boost::any_cast<Choices>(list[3].at("choices"));
    EXPECT_EQ(flows[0], std::make_pair(std::wstring(), std::string("none")));

    // The defaults make a complete map of the descriptor's types.
    parameter_map_t defaults;
    // The list is one object shared by its callers, so the defaults are worked out on a copy.
    ParameterVector copy = list;
    EXPECT_TRUE(ky::applyDescriptorDefaults(defaults, ky::DescriptorList(copy), false, true));
    EXPECT_EQ(boost::any_cast<std::wstring>(defaults.at("name")), L"");
    EXPECT_EQ(boost::any_cast<std::string>(defaults.at("type")), "standard");
    EXPECT_EQ(boost::any_cast<std::string>(defaults.at("cavity_type")), "10077_unventilated");
    EXPECT_EQ(boost::any_cast<std::string>(defaults.at("flow_direction")), "none");
    // These defaults are not those of a new Material, which has conductivity 0.5, the name
    // "Material" and opaque white.
    EXPECT_EQ(boost::any_cast<double>(defaults.at("conductivity_x")), 0.0);
    EXPECT_EQ(boost::any_cast<Color>(defaults.at("color")), Color(0, 0, 0, 0));
}
