// Stored form of materials: round trips in both archive kinds, older class versions written out
// by hand from the field table, and refusal of newer versions.

#include "heat_conduction_2d/MaterialSerialization.h"

#include "core/Archive.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

using ky::heat_conduction_2d::Material;

namespace
{

Material sampleMaterial()
{
    Material m;
    m.type = Material::cavity;
    m.cavity_type = 8;
    m.cavity_heat_transmission = 4;
    m.flow_direction = 3;
    m.name = L"Intercapedine \u00e8 \U0001F600";
    m.conductivity = {0.123456789012345, 0.7};
    m.isotropic = false;
    m.constant_conductivity = false;
    m.dy_conductivity_x.keys.clear();
    m.dy_conductivity_x.addPoint(-10, 0.1);
    m.dy_conductivity_x.addPoint(5, 0.2);
    m.dy_conductivity_x.addPoint(30, 0.4);
    m.dy_conductivity_x.keys[1].out_tangent_type = 0;
    m.dy_conductivity_x.keys[1].out_angle = 0.3;
    m.dy_conductivity_x.keys[1].out_weight = 0.7;
    m.dy_conductivity_x.weighted = true;
    m.dy_conductivity_y.post_infinity = 3;
    m.emissivity = 0.1;
    m.vapourDiffusion = 1.0 / 3.0;
    m.volumetricMass = 1.2;
    m.dynamicViscosity = 1.8e-5;
    m.gasConductivity = 0.0257;
    m.specificThermalCapacity = 1008;
    m.color = {0.1f, 0.2f, 0.3f, 0.4f};
    m.textureLibraryID = 2;
    m.textureID = 5;
    m.textureSize = 0.25;
    m.thickness = 0.02;
    m.layer_thickness = 0.05;
    m.notes = L"line one\nline \"two\"";
    return m;
}

template <class OArchive> std::string saveMaterial(const Material& m)
{
    std::ostringstream os(std::ios::binary);
    {
        OArchive ar(os);
        ar << m;
    }
    return os.str();
}

template <class IArchive> Material loadMaterial(const std::string& bytes)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is);
    Material m;
    ar >> m;
    return m;
}

template <class IArchive> Material loadBody(const std::string& bytes)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is, boost::archive::no_header);
    Material m;
    ar >> m;
    return m;
}

// Binary archive content from the stored widths.
struct Bytes
{
    std::string s;
    Bytes& raw(const void* p, std::size_t n)
    {
        s.append(static_cast<const char*>(p), n);
        return *this;
    }
    Bytes& u8(std::uint8_t v) { return raw(&v, 1); }
    Bytes& i32(std::int32_t v) { return raw(&v, 4); }
    Bytes& u32(std::uint32_t v) { return raw(&v, 4); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& f64(double v) { return raw(&v, 8); }
    Bytes& str(const std::string& t)
    {
        u32(static_cast<std::uint32_t>(t.size()));
        return raw(t.data(), t.size());
    }
    Bytes& wstr(const std::u16string& t)
    {
        u32(static_cast<std::uint32_t>(t.size()));
        for (char16_t c : t)
            raw(&c, 2);
        return *this;
    }
    /// Class preamble: tracking flag and class version.
    Bytes& preamble(std::uint32_t version) { return u8(0).u32(version); }
};

// A binary material body of a version before 8, as the field table lays it out.
std::string oldBinaryMaterial(std::uint32_t version)
{
    Bytes b;
    b.preamble(version).i32(5).i32(1).i32(2);
    if (version >= 6)
        b.str("Aria \xC3\xA8");
    else
        b.wstr(u"Aria \u00e8");
    b.preamble(0).f64(0.3).f64(0.4); // conductivity
    b.u8(0);                         // isotropic
    b.f64(0.8).f64(2).f64(1.5).f64(1e-5).f64(0.02).f64(1100);
    b.preamble(0).f32(0.5f).f32(0.25f).f32(0.125f).f32(1.f); // color
    b.i32(3).i32(4).f64(2.0).f64(0.03);
    if (version >= 2)
        b.f64(0.04);
    if (version >= 3)
        b.f64(-1.0); // the unused slot
    if (version >= 4)
        b.i32(5);
    if (version >= 5)
    {
        if (version >= 7)
            b.str("n\xC3\xB6te");
        else
            b.wstr(u"n\u00f6te");
    }
    return b.s;
}

// A graph cycle type is a material with more data.
struct TestCycle : Material
{
    int id = 0;
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<Material>(*this);
        ar& id;
    }
};

} // namespace

BOOST_CLASS_EXPORT_GUID(TestCycle, "ky_test_cycle")

TEST(MaterialSerialization, RoundTripsInBothArchiveKinds)
{
    const Material saved = sampleMaterial();
    for (const Material& loaded :
         {loadMaterial<ky::TextIArchive>(saveMaterial<ky::TextOArchive>(saved)),
          loadMaterial<ky::BinaryIArchive>(saveMaterial<ky::BinaryOArchive>(saved))})
    {
        EXPECT_TRUE(loaded == saved);
        EXPECT_TRUE(loaded.curves_changed);
    }
    // The curves are rebuilt from the loaded builders before the first query.
    Material loaded = loadMaterial<ky::BinaryIArchive>(saveMaterial<ky::BinaryOArchive>(saved));
    Material fresh = saved;
    EXPECT_EQ(loaded.conductivityAt(12.5).x, fresh.conductivityAt(12.5).x);
    EXPECT_EQ(loaded.conductivityXCurve().points.size(), 3u);

    Material defaults;
    EXPECT_TRUE(loadMaterial<ky::TextIArchive>(saveMaterial<ky::TextOArchive>(defaults)) ==
                defaults);
}

TEST(MaterialSerialization, BinaryLayoutOfTheCurrentVersion)
{
    Material m;
    m.dy_conductivity_x.keys.resize(1);
    m.dy_conductivity_y.keys.clear();
    std::ostringstream os(std::ios::binary);
    {
        ky::BinaryOArchive ar(os, boost::archive::no_header);
        ar << m;
    }
    const auto& k = m.dy_conductivity_x.keys[0];
    Bytes b;
    // Materials are tracked (they are stored through pointers too): flag, version, object id.
    b.u8(1).u32(8).u32(0);
    b.i32(0).i32(3).i32(0).str("Material");
    b.preamble(0).f64(0.5).f64(0.5).u8(1).u8(1);
    // Builder x: class preambles of the builder and of its key vector, count, item version,
    // class preamble of the key; then the key, the flag and the modes.
    b.preamble(0).preamble(0).u32(1).u32(0).preamble(0);
    b.f64(k.time).f64(k.value).i32(6).i32(6).f64(0).f64(k.in_weight).f64(0).f64(k.out_weight);
    b.u8(0).i32(0).i32(0);
    b.u32(0).u32(0).u8(0).i32(0).i32(0); // builder y: no keys, no more class preambles
    b.f64(0.9).f64(5).f64(1).f64(0).f64(0).f64(1000);
    b.preamble(0).f32(1).f32(1).f32(1).f32(1);
    b.i32(-1).i32(-1).f64(1).f64(0).f64(0.001).f64(1000).i32(1).str("");
    EXPECT_EQ(os.str(), b.s);
}

TEST(MaterialSerialization, OlderVersionsReadTheirFieldsAndKeepTheRest)
{
    for (std::uint32_t version = 0; version <= 7; ++version)
    {
        SCOPED_TRACE(version);
        const Material m = loadBody<ky::BinaryIArchive>(oldBinaryMaterial(version));
        const Material defaults;
        EXPECT_EQ(m.type, Material::cavity);
        EXPECT_EQ(m.cavity_type, 1);
        EXPECT_EQ(m.flow_direction, 2);
        EXPECT_EQ(m.name, L"Aria \u00e8");
        EXPECT_EQ(m.conductivity, (ky::math::vec2<double>(0.3, 0.4)));
        EXPECT_FALSE(m.isotropic);
        EXPECT_EQ(m.specificThermalCapacity, 1100.0);
        EXPECT_EQ(m.color, (ky::math::vec4<float>(0.5f, 0.25f, 0.125f, 1.f)));
        EXPECT_EQ(m.textureID, 4);
        EXPECT_EQ(m.thickness, 0.03);
        EXPECT_EQ(m.layer_thickness, version >= 2 ? 0.04 : defaults.layer_thickness);
        EXPECT_EQ(m.cavity_heat_transmission, version >= 4 ? 5 : defaults.cavity_heat_transmission);
        EXPECT_EQ(m.notes, version >= 5 ? L"n\u00f6te" : L"");
        // No constant flag and no builders before version 8.
        EXPECT_TRUE(m.constant_conductivity);
        EXPECT_TRUE(m.dy_conductivity_x == defaults.dy_conductivity_x);
        EXPECT_TRUE(m.dy_conductivity_y == defaults.dy_conductivity_y);
        EXPECT_TRUE(m.curves_changed);
    }
}

namespace
{
// Tracking flag and version, the three enumerations, the name, conductivity (with its class
// preamble), isotropic, six doubles, color, texture fields, thickness, layer thickness, the
// unused slot, the heat-transmission code and the notes.
std::string textMaterial(int version)
{
    return "22 serialization::archive 9 0 " + std::to_string(version) +
           " 0 3 0 5 Brick 0 0 0.7 0.7 1 0.9 10 1800 0 0 840 0 0 1 0 0 1 -1 -1 1 0 0.001 0 2 2 ok";
}
} // namespace

TEST(MaterialSerialization, Version7TextStream)
{
    const Material m = loadMaterial<ky::TextIArchive>(textMaterial(7));
    EXPECT_EQ(m.name, L"Brick");
    EXPECT_EQ(m.conductivity.x, 0.7);
    EXPECT_EQ(m.vapourDiffusion, 10.0);
    EXPECT_EQ(m.cavity_heat_transmission, 2);
    EXPECT_EQ(m.notes, L"ok");
    EXPECT_TRUE(m.constant_conductivity);
    EXPECT_TRUE(m.dy_conductivity_x == Material().dy_conductivity_x);
}

TEST(MaterialSerialization, NewerVersionIsObsoleteSoftware)
{
    std::string binary = oldBinaryMaterial(7);
    binary[1] = 9; // the class version after the tracking flag
    const std::string text = textMaterial(9);

    for (int kind = 0; kind < 2; ++kind)
    {
        try
        {
            if (kind == 0)
                loadBody<ky::BinaryIArchive>(binary);
            else
                loadMaterial<ky::TextIArchive>(text);
            ADD_FAILURE() << "no error for kind " << kind;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Obsolete software");
        }
    }
}

TEST(MaterialSerialization, DamagedStreamsAreErrors)
{
    const std::string full = saveMaterial<ky::BinaryOArchive>(sampleMaterial());
    // Every cut short stream fails with an archive error, never a crash or a huge allocation.
    for (std::size_t n = 0; n < full.size(); n += 7)
        EXPECT_ANY_THROW(loadMaterial<ky::BinaryIArchive>(full.substr(0, n))) << n;
    std::string text = saveMaterial<ky::TextOArchive>(sampleMaterial());
    for (std::size_t n = 0; n < text.size(); n += 5)
        EXPECT_ANY_THROW(loadMaterial<ky::TextIArchive>(text.substr(0, n))) << n;
}

TEST(MaterialSerialization, StoredThroughPointersDerivedTypesIncluded)
{
    boost::shared_ptr<Material> plain(new Material(sampleMaterial()));
    boost::shared_ptr<Material> derived(new TestCycle);
    derived->name = L"cycle";
    static_cast<TestCycle&>(*derived).id = 42;
    std::ostringstream os;
    {
        ky::TextOArchive ar(os);
        ar << plain << derived << plain; // the second plain is a reference to the first
    }
    EXPECT_NE(os.str().find("ky_test_cycle"), std::string::npos);

    std::istringstream is(os.str());
    ky::TextIArchive ar(is);
    boost::shared_ptr<Material> a, b, c;
    ar >> a >> b >> c;
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(*a == *plain);
    EXPECT_EQ(a, c);
    const TestCycle* cycle = dynamic_cast<const TestCycle*>(b.get());
    ASSERT_TRUE(cycle);
    EXPECT_EQ(cycle->id, 42);
    EXPECT_EQ(cycle->name, L"cycle");
}
