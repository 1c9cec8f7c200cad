// Material CSV rows: the field order, quoting (issue 9: a comma or line break in a name or note
// used to corrupt the row), old unquoted rows, partial rows and refused rows.

#include "heat_conduction_2d/Material.h"

#include <gtest/gtest.h>

#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using ky::heat_conduction_2d::Material;
using Color = ky::math::vec4<float>;

namespace
{

// The writer adds no line end, so tests that build several rows put the newline in themselves.
std::string row(const Material& m)
{
    std::ostringstream out;
    EXPECT_TRUE(m.writeCsvRow(out));
    return out.str();
}

// Everything the row carries set away from the defaults.
Material sample()
{
    Material m;
    // The character outside ASCII makes the round trip cover the text encoding as well.
    m.name = L"Mattone \u00e8";
    m.conductivity = {0.72, 0.36};
    m.isotropic = false;
    m.type = Material::cavity;
    m.cavity_type = 4;
    m.flow_direction = 2;
    m.emissivity = 0.85;
    m.vapourDiffusion = 10;
    m.volumetricMass = 1800;
    m.dynamicViscosity = 1.5e-5;
    m.gasConductivity = 0.025;
    m.specificThermalCapacity = 840;
    m.color = Color(0.25f, 0.5f, 0.75f, 1.f);
    m.thickness = 0.12;
    m.layer_thickness = 0.3;
    m.notes = L"EN ISO 10456";
    return m;
}

// The fields the row carries; thickness always reads as 0.05.
void expectRowFieldsEqual(const Material& a, const Material& b)
{
    // Numbers are compared exactly, so the writer has to print enough digits for the same double
    // to come back.
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.conductivity, b.conductivity);
    EXPECT_EQ(a.isotropic, b.isotropic);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.cavity_type, b.cavity_type);
    EXPECT_EQ(a.flow_direction, b.flow_direction);
    EXPECT_EQ(a.emissivity, b.emissivity);
    EXPECT_EQ(a.vapourDiffusion, b.vapourDiffusion);
    EXPECT_EQ(a.volumetricMass, b.volumetricMass);
    EXPECT_EQ(a.dynamicViscosity, b.dynamicViscosity);
    EXPECT_EQ(a.gasConductivity, b.gasConductivity);
    EXPECT_EQ(a.specificThermalCapacity, b.specificThermalCapacity);
    // The row has three colour columns and no alpha, so w is left out of the comparison.
    EXPECT_EQ(a.color.x, b.color.x);
    EXPECT_EQ(a.color.y, b.color.y);
    EXPECT_EQ(a.color.z, b.color.z);
    EXPECT_EQ(a.layer_thickness, b.layer_thickness);
    EXPECT_EQ(a.notes, b.notes);
    // Only b is checked, because a may hold another thickness, such as the 0.12 of the sample.
    EXPECT_EQ(b.thickness, 0.05);
}

// A number format with a decimal comma, which would turn 0.5 into 0,5 and so split one field into
// two.
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

} // namespace

TEST(MaterialCsv, DefaultRowInFieldOrder)
{
    // There are 19 fields and 18 commas: the row ends in a comma because the last field, the
    // notes, is empty.
    EXPECT_EQ(row(Material()), "Material,0.5,0.5,1,0,3,0,0.9,5,1,0,0,1000,1,1,1,0,0.001,");
}

TEST(MaterialCsv, NumbersIgnoreTheStreamLocale)
{
    std::ostringstream out;
    // The locale owns the facet and deletes it with its last copy, so the bare new needs no
    // delete.
    out.imbue(std::locale(std::locale::classic(), new CommaDecimal));
    Material().writeCsvRow(out);
    EXPECT_EQ(out.str(), "Material,0.5,0.5,1,0,3,0,0.9,5,1,0,0,1000,1,1,1,0,0.001,");
}

TEST(MaterialCsv, RoundTripOfEveryCarriedField)
{
    const Material a = sample();
    std::istringstream in(row(a) + "\n");
    Material b;
    // Set away from the defaults before reading, so that a reader which reset the whole material
    // would be noticed.
    b.textureID = 7;
    b.constant_conductivity = false;
    EXPECT_TRUE(b.readCsvRow(in));
    expectRowFieldsEqual(a, b);
    // Not carried by the row: left as they were.
    EXPECT_EQ(b.textureID, 7);
    EXPECT_FALSE(b.constant_conductivity);
    EXPECT_FALSE(b.readCsvRow(in)); // at the end
}

TEST(MaterialCsv, TextNeedingQuotesSurvivesARoundTrip)
{
    // Each name but the last needs quotes for its own reason: separators, quotes at the ends,
    // outer blanks that an unquoted field would lose, and line breaks that would end the record.
    const std::wstring names[] = {L"Brick, \"solid\"", L"\"quoted\"", L"  padded  ",
                                  L"line\nbreak",      L"a,b\r\nc",   L"plain"};
    std::ostringstream out;
    for (const std::wstring& name : names)
    {
        Material m = sample();
        m.name = name;
        m.notes = name + L" note, with comma";
        m.writeCsvRow(out);
        out << "\n";
    }
    // All rows are read from one stream, so a record that ends too early or too late also spoils
    // the rows after it.
    std::istringstream in(out.str());
    for (const std::wstring& name : names)
    {
        Material m;
        ASSERT_TRUE(m.readCsvRow(in)) << out.str();
        EXPECT_EQ(m.name, name);
        EXPECT_EQ(m.notes, name + L" note, with comma");
        // One number right after the name and one just before the notes show that no text spilled
        // into the neighbouring columns.
        EXPECT_EQ(m.conductivity.x, 0.72);
        EXPECT_EQ(m.layer_thickness, 0.3);
    }
    Material m;
    EXPECT_FALSE(m.readCsvRow(in));
}

TEST(MaterialCsv, PlainTextIsNotQuoted)
{
    Material m;
    m.name = L"Mattone pieno";
    m.notes = L"note";
    const std::string text = row(m);
    EXPECT_EQ(text.find('"'), std::string::npos);
    // The notes are the last field, so an unquoted note makes up the final four characters.
    EXPECT_EQ(text.rfind("note"), text.size() - 4);
}

TEST(MaterialCsv, OldUnquotedRowsStillRead)
{
    // Blanks and quotes at the ends of a field are dropped; CRLF line ends are read.
    std::istringstream in(" \"Brick\" , 0.7 ,0.7,1,0,3,0,0.9,10,1800,0,0,840,0.5,0.25,0,0.2,"
                          "0.001, old \"note\" \r\n"
                          "Wood,0.13,0.13,0,0,3,0,0.9,50,500,0,0,1600,1,1,1,0,0,\r\n");
    // The same material takes both rows, which shows that empty notes replace the old ones,
    // whereas an empty name is not taken.
    Material m;
    ASSERT_TRUE(m.readCsvRow(in));
    EXPECT_EQ(m.name, L"Brick");
    EXPECT_EQ(m.conductivity.x, 0.7);
    EXPECT_EQ(m.vapourDiffusion, 10.0);
    EXPECT_EQ(m.color.x, 0.5f);
    // Trimming works only at the ends: the closing quote goes, but the one before the word note
    // lies inside the text and stays.
    EXPECT_EQ(m.notes, L"old \"note");
    ASSERT_TRUE(m.readCsvRow(in));
    EXPECT_EQ(m.name, L"Wood");
    EXPECT_FALSE(m.isotropic);
    EXPECT_EQ(m.specificThermalCapacity, 1600.0);
    EXPECT_EQ(m.notes, L"");
}

// A row counts as a material when its name is not empty and at least one of the conductivities,
// the emissivity or the vapour diffusion read from it is positive. Other positive columns do not
// help: the fifth case has ones for mass, heat capacity and colour and still fails.
TEST(MaterialCsv, ResultNeedsANameAndAPositiveValue)
{
    struct Case
    {
        const char* text;
        bool result;
    };
    // In the row with the name alone, the material's defaults are positive but do not count,
    // because only values read from the row do. Text that is no number, such as abc, does not
    // count as positive either.
    const Case cases[] = {
        {"Brick,0.7,0,1,0,3,0,0,0,1,0,0,1,1,1,1,0,0,", true},
        {"Brick,0,0.7,1,0,3,0,0,0,1,0,0,1,1,1,1,0,0,", true},
        {"Brick,0,0,1,0,3,0,0.9,0,1,0,0,1,1,1,1,0,0,", true},
        {"Brick,0,0,1,0,3,0,0,5,1,0,0,1,1,1,1,0,0,", true},
        {"Brick,0,0,1,0,3,0,0,0,1,0,0,1,1,1,1,0,0,", false},
        {"Brick,abc,-1,1,0,3,0,x,0,1,0,0,1,1,1,1,0,0,", false},
        {",0.7,0.7,1,0,3,0,0.9,5,1,0,0,1,1,1,1,0,0,", false},
        {" \"\" ,0.7,0.7,1,0,3,0,0.9,5,1,0,0,1,1,1,1,0,0,", false},
        {"Brick", false}, // no value read at all
        {"Brick,0.7", true},
    };
    for (const Case& c : cases)
    {
        // These rows have no line end, so the end of the stream must also close a record.
        std::istringstream in(c.text);
        Material m;
        EXPECT_EQ(m.readCsvRow(in), c.result) << c.text;
    }
}

// A false result does not mean that the material is untouched: here only the name is missing, and
// the other fields are taken. A caller that needs the old values must read into a copy.
TEST(MaterialCsv, RefusedRowsStillUpdateTheirFields)
{
    std::istringstream in(",0.7,0.6,0,6,1,3,0.8,7,900,0,0,500,0.5,0.5,0.5,9,0.02,n");
    Material m;
    EXPECT_FALSE(m.readCsvRow(in));
    EXPECT_EQ(m.name, L"Material"); // an empty name is not taken
    EXPECT_EQ(m.conductivity.y, 0.6);
    EXPECT_EQ(m.type, Material::gas);
    EXPECT_EQ(m.flow_direction, 3);
    EXPECT_EQ(m.layer_thickness, 0.02);
    EXPECT_EQ(m.notes, L"n");
    // The 9 in column 17 does not reach the thickness.
    EXPECT_EQ(m.thickness, 0.05);
}

TEST(MaterialCsv, ShortAndLongRows)
{
    // Starting from the sample tells a kept value from a default one: a flow direction of 2 was
    // kept, while a reset would give 0.
    Material m = sample();
    std::istringstream in(
        "Pine,0.12,0.14,1,0,5\n"
        "Oak,0.2,0.2,1,0,3,0,0.9,5,1,0,0,1000,1,1,1,0,0.004,notes,extra,\"x,y\"\n");
    ASSERT_TRUE(m.readCsvRow(in));
    EXPECT_EQ(m.name, L"Pine");
    EXPECT_EQ(m.conductivity.y, 0.14);
    EXPECT_EQ(m.cavity_type, 5);
    EXPECT_EQ(m.flow_direction, 2);      // missing at the end: unchanged
    EXPECT_EQ(m.notes, L"EN ISO 10456"); // idem
    // The surplus fields, including the quoted one with a comma, must be consumed up to the line
    // end. Otherwise they would be read as the start of another record.
    ASSERT_TRUE(m.readCsvRow(in));
    EXPECT_EQ(m.name, L"Oak");
    EXPECT_EQ(m.layer_thickness, 0.004);
    EXPECT_EQ(m.notes, L"notes");
}

TEST(MaterialCsv, NumbersInOtherNotations)
{
    // The leading plus and the missing zero before the point are both accepted. The cavity type is
    // one above the largest 32-bit int.
    std::istringstream in("N,+7e-1,.5,1,4.9,2147483648,-3,1e0,0x10,1,0,0,1,1,1,1,0,0,\n");
    Material m;
    ASSERT_TRUE(m.readCsvRow(in));
    EXPECT_EQ(m.conductivity.x, 0.7);
    EXPECT_EQ(m.conductivity.y, 0.5);
    EXPECT_EQ(m.type, Material::insulation_10077);
    EXPECT_EQ(m.cavity_type, 2147483647); // clamped, not wrapped
    EXPECT_EQ(m.flow_direction, -3);
    EXPECT_EQ(m.emissivity, 1.0);
    // A parser that takes hexadecimal, such as strtod, would give 16 here.
    EXPECT_EQ(m.vapourDiffusion, 0.0); // "0x10" stops at the x
}

TEST(MaterialCsv, OverlongRecordIsRefusedAndSkipped)
{
    // The name alone is longer than a record may be. It is refused rather than cut short, and the
    // rest of its line is skipped so that the next read starts at a row.
    const std::string huge(Material::maxCsvRecordLength + 10, 'a');
    std::istringstream in(huge + ",0.5\nNext,0.3\n");
    Material m;
    EXPECT_FALSE(m.readCsvRow(in));
    EXPECT_EQ(m.name, L"Material");
    ASSERT_TRUE(m.readCsvRow(in));
    EXPECT_EQ(m.name, L"Next");
    EXPECT_EQ(m.conductivity.x, 0.3);
}

TEST(MaterialCsv, UnterminatedQuoteEndsAtTheStreamEnd)
{
    std::istringstream in("\"Open,0.5,0.5\nmore");
    Material m;
    // The open quote swallows commas and the line break, so the whole stream becomes the name. The
    // row fails because no value follows, yet the name is taken.
    EXPECT_FALSE(m.readCsvRow(in));
    EXPECT_EQ(m.name, L"Open,0.5,0.5\nmore");
    EXPECT_FALSE(m.readCsvRow(in));
}

// A value that is not finite would reach the solver's matrix; the row is refused whole.
TEST(MaterialCsv, NonFiniteNumbersRefuseTheRowWithTheirColumn)
{
    // The notes are filled in on purpose: getline yields no last field after a trailing comma, and
    // the rebuilt row would then be one field short.
    const std::string good = "Brick,0.7,0.7,1,0,3,0,0.9,5,1800,0,0,840,0.5,0.5,0.5,0,0.2,note";
    // Every real field of the row (columns counted from 1: the name is column 1).
    const int columns[] = {2, 3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (const char* text : {"nan", "-nan", "NAN", "inf", "-inf", "infinity", "1e400", "-1e999"})
    {
        for (int column : columns)
        {
            std::vector<std::string> fields;
            std::istringstream split(good);
            for (std::string f; std::getline(split, f, ',');)
                fields.push_back(f);
            fields[column - 1] = text;
            // The comma goes before each field but the first; this relies on the first field not
            // being empty.
            std::string line;
            for (const auto& f : fields)
                line += (line.empty() ? "" : ",") + f;

            // The second row shows that the refused record was consumed to its end and that
            // reading can go on.
            std::istringstream in(line + "\nNext,0.3\n");
            // The sample's thickness of 0.12 reveals a partial update too, since an accepted row
            // would set it to 0.05.
            Material m = sample();
            std::string error;
            EXPECT_FALSE(m.readCsvRow(in, &error)) << line;
            EXPECT_EQ(error, "column " + std::to_string(column) + ": \"" + text +
                                 "\" is not a finite number")
                << line;
            // Nothing taken from the refused row.
            EXPECT_EQ(m.name, sample().name);
            EXPECT_EQ(m.conductivity, sample().conductivity);
            EXPECT_EQ(m.notes, sample().notes);
            EXPECT_EQ(m.thickness, sample().thickness);
            // The error string still holds the last message here, so a successful read has to
            // clear it.
            ASSERT_TRUE(m.readCsvRow(in, &error)) << line;
            EXPECT_EQ(error, "");
            EXPECT_EQ(m.name, L"Next");
        }
    }
    // Beyond float's range is refused in the colour fields, too small is 0.
    std::istringstream in("Brick,0.7,0.7,1,0,3,0,0.9,5,1,0,0,1,1e39,1,1,0,0,\n"
                          "Brick,1e-400,0.7,1,0,3,0,0.9,5,1,0,0,1,1e-50,1,1,0,0,\n");
    Material m;
    std::string error;
    EXPECT_FALSE(m.readCsvRow(in, &error));
    EXPECT_EQ(error, "column 14: \"1e39\" is not a finite number");
    ASSERT_TRUE(m.readCsvRow(in, &error)) << error;
    EXPECT_EQ(m.conductivity.x, 0.0);
    EXPECT_EQ(m.color.x, 0.0f);
}

// Every row the writer writes reads back with the same name and notes, whatever characters
// they hold: NULs (a name starting with one used to read as empty and refuse the row),
// quotes, separators, line breaks, blanks at the ends, characters beyond the BMP.
TEST(MaterialCsv, WrittenNamesReadBackEqual)
{
    // The last two code points above 0xFFFF need a 32-bit wchar_t; with 16 bits this list would
    // not compile.
    const wchar_t alphabet[] = {L'\0',     L'"',      L',',      L'\r', L'\n',     L' ',
                                L'\t',     L'a',      L'Z',      L'0',  L'.',      L'-',
                                L'\u00e8', L'\u20ac', L'\ufeff', L'\\', 0x1F600,   0x10FFFF,
                                L'\x01',   L'\x7f',   L';',      L'\'', L'\u0300', L'+'};
    // The fixed seed and the plain remainder give the same names on every run and with every
    // standard library, so a failing index can be reproduced.
    std::mt19937 random(20261215);
    auto fuzzedName = [&]()
    {
        std::wstring name;
        // Lengths run from 1 to 12, never 0, because a row with an empty name is refused.
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i)
            name += alphabet[random() % (sizeof alphabet / sizeof alphabet[0])];
        return name;
    };
    // Names holding a NUL are given with their length, since a plain literal would end at the
    // first one.
    std::vector<std::wstring> names = {std::wstring(L"\0abc", 4),
                                       std::wstring(1, L'\0'),
                                       std::wstring(L"a\0", 2),
                                       L"\"",
                                       L" ",
                                       L"\r"};
    for (int i = 0; i < 2000; ++i)
        names.push_back(fuzzedName());
    std::vector<std::wstring> notes;
    // Every fifth note is empty, so rows that end right after a comma are mixed with quoted ones.
    for (std::size_t i = 0; i < names.size(); ++i)
        notes.push_back(i % 5 == 0 ? std::wstring() : fuzzedName());

    std::ostringstream out;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        Material m = sample();
        m.name = names[i];
        m.notes = notes[i];
        m.writeCsvRow(out);
        out << "\n";
    }
    std::istringstream in(out.str());
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        Material m;
        std::string error;
        ASSERT_TRUE(m.readCsvRow(in, &error)) << i << ": " << error;
        EXPECT_EQ(m.name, names[i]) << i;
        EXPECT_EQ(m.notes, notes[i]) << i;
        EXPECT_EQ(m.conductivity.x, 0.72);
        EXPECT_EQ(m.layer_thickness, 0.3);
    }
    Material m;
    // Nothing may be left over: a line break taken for a record end would leave extra rows in the
    // stream.
    EXPECT_FALSE(m.readCsvRow(in));
}
