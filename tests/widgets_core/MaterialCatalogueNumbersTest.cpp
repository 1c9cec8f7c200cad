// The catalogue's numbers: every row with numbers is physical and computes in the window's
// computation, the rows published with the catalogue are exact, and a damaged data file is
// refused whole with a message naming its line.

#include "widgets_core/MaterialCatalogue.h"
#include "widgets_core/MaterialDatabaseComputation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace catalogue_numbers_test
{

using namespace ZavokInteractiveWidgets;
// Checks the catalogue's curves at three levels. checkRow() tests the raw density keys of a row
// against physical ranges, and the first test also feeds every tabulated density of the material
// rows through the computation. The second test compares chosen rows exactly with key lists built
// from literals. The last two load small data files from memory, one well formed and a series of
// damaged ones, and look at what the catalogue holds afterwards.
typedef MaterialCatalogue::builder_t Builder;
// Plain pairs of density and value, so that two whole curves compare with a single equality, exact
// and in order.
typedef std::vector<std::pair<double, double>> Keys;

// The time member of a key holds the density. The order is kept as stored, so comparing with a
// sorted list also verifies that the builder's keys are sorted.
Keys keysOf(const Builder& b)
{
    Keys keys;
    for (const auto& k : b.keys)
        keys.emplace_back(k.time, k.value);
    return keys;
}

// The keys a row's lists give: (density i, value i) while i is within the list, by density.
Keys expectedKeys(const std::vector<double>& density, const std::vector<double>& values)
{
    Keys keys;
    // A shorter value list stops the loop early: densities 400 to 800 with the one value 0.25 give
    // the single key (400, 0.25).
    for (std::size_t i = 0; i < density.size() && i < values.size(); ++i)
        keys.emplace_back(density[i], values[i]);
    // Values are paired before sorting, so each stays with its density: 1900 650 with 0.6 0.12
    // becomes (650, 0.12), (1900, 0.6), while a lone 0.5 stays at 1900, the first density listed.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Returns 0 for a missing name, after recording the failure, because callers cast the result to an
// unsigned subscript and -1 would become a huge index.
int indexOf(const std::vector<std::wstring>& names, const std::wstring& name)
{
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    ADD_FAILURE() << "no entry named " << std::string(name.begin(), name.end());
    return 0;
}

std::vector<double> steps(double from, double to, double step)
{
    std::vector<double> out;
    // The small slack keeps the end point if the running sum lands slightly above it. The steps
    // used here are whole numbers, so the sums are exact and can be compared for equality with the
    // catalogue's densities.
    for (double d = from; d <= to + 1e-9; d += step)
        out.push_back(d);
    return out;
}

// One row's curves: the density keys, in order; every list keyed at densities of the
// conductivity curve, starting with its first; conductivities, densities and corrections in
// physical ranges; vapour factors either all "not given" (-1) or all at least air's 1, so that
// interpolation never mixes the mark with a value.
void checkRow(const std::string& label, const Builder& conductivity,
              const std::vector<const Builder*>& others, const Builder& wet, const Builder& dry,
              const Builder* correction)
{
    SCOPED_TRACE(label);
    // A fatal assertion leaves this function but not its caller, so the remaining rows are still
    // checked.
    ASSERT_FALSE(conductivity.keys.empty());
    std::vector<double> densities;
    for (const auto& k : conductivity.keys)
    {
        EXPECT_TRUE(std::isfinite(k.time) && k.time > 0 && k.time <= 25000) << k.time;
        EXPECT_TRUE(std::isfinite(k.value) && k.value > 0.005 && k.value <= 500) << k.value;
        if (!densities.empty())
        {
            // Strictly increasing, which excludes a density given twice as well as a wrong order.
            EXPECT_LT(densities.back(), k.time);
        }
        densities.push_back(k.time);
    }
    // The conductivity curve is left out because it supplies the densities that the others are
    // held against.
    std::vector<const Builder*> all = others;
    all.push_back(&wet);
    all.push_back(&dry);
    // Null for masonry, which has moisture contents and a conversion factor in place of a
    // correction curve.
    if (correction)
        all.push_back(correction);
    for (const Builder* b : all)
    {
        // Has to be fatal: the vapour check below reads the first key of the wet and dry curves.
        ASSERT_FALSE(b->keys.empty());
        for (const auto& k : b->keys)
        {
            // Exact comparison is intended. A key at a density that the conductivity curve lacks,
            // even one close to a listed density, is an error.
            EXPECT_NE(std::find(densities.begin(), densities.end(), k.time), densities.end());
            EXPECT_TRUE(std::isfinite(k.value));
        }
    }
    for (const Builder* b : others)
        for (const auto& k : b->keys)
            EXPECT_TRUE(k.value > 0.005 && k.value <= 500) << k.value;
    if (correction)
    {
        // Corrections are stored as fractions, 0.25 for 25 %, unlike the percentage shown in the
        // window's field.
        for (const auto& k : correction->keys)
            EXPECT_TRUE(k.value >= 0 && k.value <= 1) << k.value;
    }
    for (const Builder* b : {&wet, &dry})
    {
        // The first key decides for the whole curve. With keys of -1 and 5, the value halfway
        // would be 2, which looks like a real factor although one end is not given.
        const bool unavailable = b->keys.front().value == diffusionUnavailable;
        for (const auto& k : b->keys)
        {
            if (unavailable)
                EXPECT_EQ(k.value, diffusionUnavailable);
            else
                EXPECT_TRUE(k.value >= 1 && k.value <= diffusionVapourTight) << k.value;
        }
    }
}

// Visits the rows that have numbers and counts them, so that the totals at the end reveal rows
// that were skipped.
TEST(MaterialCatalogueNumbers, EveryRowWithNumbersIsPhysicalAndComputes)
{
    MaterialCatalogue c = MaterialCatalogue::standard();
    // Fatal, because a refused data file would leave its rows without numbers and the loops would
    // pass over them.
    ASSERT_EQ(c.loadError, "");
    MaterialDatabaseComputation computation(c);
    int rows = 0;
    for (std::size_t g = 0; g < c.groupNames.size(); ++g)
        for (std::size_t s = 0; s < c.subTypeNames[g].size(); ++s)
        {
            if (!c.hasData(static_cast<int>(g), static_cast<int>(s)))
                continue;
            ++rows;
            const std::string label = std::to_string(g) + "/" + std::to_string(s);
            checkRow(label, c.conductivityKeys[g][s], {}, c.wetDiffusionKeys[g][s],
                     c.dryDiffusionKeys[g][s], &c.correctionKeys[g][s]);
            // Computed as the window does, at every tabulated density, wet and dry: the
            // vapour field says "Unavailable" exactly where the factor is not given.
            for (const auto& key : c.conductivityKeys[g][s].keys)
                for (bool dry : {false, true})
                {
                    MaterialDatabaseInputs in;
                    in.page = MaterialDatabaseInputs::materialsPage;
                    in.group = static_cast<int>(g);
                    in.subType = static_cast<int>(s);
                    // Any valid usage would get past the selection check; a negative one stops the
                    // computation before it reaches the curves.
                    in.usage = 0;
                    in.density = key.time;
                    // Some groups may have no reference list, and those are computed at zero
                    // moisture. Elsewhere the row's own reference is used, the point at which the
                    // mineral fibres in the other test show their tabulated 10 % without an
                    // addition.
                    in.moisture = c.moistureReference[g].empty() ? 0 : c.moistureReference[g][s];
                    in.dry = dry;
                    MaterialDatabaseComputation::Result r;
                    ASSERT_EQ(computation.compute(in, true, r),
                              MaterialDatabaseComputation::Outcome::computed)
                        << label;
                    EXPECT_FALSE(r.densityOutOfRange) << label;
                    // Same choice of curve as the dry flag asks of the computation, evaluated
                    // directly as an independent answer.
                    MaterialCatalogue::curve_t mu =
                        dry ? c.dryDiffusionCurves[g][s] : c.wetDiffusionCurves[g][s];
                    // Comparing the two conditions for equality checks both directions: a missing
                    // factor must show as "Unavailable", and a given one must not.
                    EXPECT_EQ(r.fields.vapour == L"Unavailable", mu.evaluate(key.time) < 0)
                        << label << " at " << key.time;
                    // Reads the displayed text, not the curve: a conductivity too small for the
                    // field's three decimals would show as 0.000 and fail here.
                    EXPECT_GT(std::stod(r.fields.base), 0) << label;
                }
        }
    // Guards the "continue" above, which would otherwise hide a row that lost its numbers. Update
    // it together with the catalogue's data.
    EXPECT_EQ(rows, 100);

    int types = 0;
    for (std::size_t t = 0; t < c.masonryNames.size(); ++t)
    {
        if (!c.masonryHasData(static_cast<int>(t)))
            continue;
        ++types;
        // The 50 % curve supplies the densities and the 90 % curve is held against them.
        checkRow("masonry " + std::to_string(t), c.masonryConductivity50Keys[t],
                 {&c.masonryConductivity90Keys[t]}, c.masonryWetDiffusionKeys[t],
                 c.masonryDryDiffusionKeys[t], nullptr);
        EXPECT_EQ(c.masonryConductivity90Keys[t].keys.size(),
                  c.masonryConductivity50Keys[t].keys.size());
        // Compares the fractiles key by key. Fired clay at 1000 has 0.20 against 0.27; crystalline
        // rock has 3.5 in both, so equality must pass.
        for (std::size_t i = 0; i < c.masonryConductivity50Keys[t].keys.size(); ++i)
            EXPECT_LE(c.masonryConductivity50Keys[t].keys[i].value,
                      c.masonryConductivity90Keys[t].keys[i].value)
                << "the 90 % fractile is never below the 50 %, type " << t;
        // Equality is allowed because crystalline rock has 0 for both. Contents are fractions,
        // hence the limit of 1 on the next line, which through this one bounds the 50 % content
        // too.
        EXPECT_LE(c.masonryMoisture50[t], c.masonryMoisture80[t]);
        EXPECT_LT(c.masonryMoisture80[t], 1);
    }
    // The masonry counterpart of the row count: types without numbers are skipped, so a lost type
    // shows up here alone.
    EXPECT_EQ(types, 6);
}

TEST(MaterialCatalogueNumbers, PublishedRowsAreExact)
{
    const MaterialCatalogue c = MaterialCatalogue::standard();
    // The lists are matched with the densities by position and may be shorter, in which case the
    // later densities expect no key.
    struct Row
    {
        const wchar_t* group;
        const wchar_t* subType;
        std::vector<double> density, conductivity, correction, wet, dry;
    };
    // Sixteen densities, one for each conductivity of the generic concrete below.
    const std::vector<double> concreteDensities = steps(400, 1900, 100);
    const std::vector<double> brickDensities = steps(600, 2000, 200);
    // A factor of -1 is the "not given" mark. Single-value lists expect one key, at the first
    // density listed; polystyrene spells out its five factors, repeats included, since the
    // catalogue is expected to keep a key for each.
    const Row rows[] = {
        {L"Water", L"Quiet liquid (293 \u00b0K)", {1000}, {0.6}, {0}, {-1}, {-1}},
        {L"Air", L"Quiet (293 \u00b0K)", {1.3}, {0.026}, {0}, {1}, {1}},
        {L"Concrete",
         L"Generic",
         concreteDensities,
         {0.19, 0.22, 0.24, 0.27, 0.30, 0.34, 0.38, 0.42, 0.47, 0.52, 0.58, 0.65, 0.73, 0.83, 0.93,
          1.06},
         {0},
         {-1},
         {-1}},
        {L"Concrete",
         L"Open structure, cellular from autoclave",
         {400, 500, 600, 700, 800},
         {0.12, 0.14, 0.15, 0.17, 0.20},
         {0.25},
         {4.8},
         {10.7}},
        {L"Bricks*",
         L"Blocks, hollow bricks, light, high mechanic resistance",
         brickDensities,
         {0.13, 0.18, 0.24, 0.32, 0.40, 0.50, 0.63, 0.80},
         {0.90, 0.65, 0.48, 0.35, 0.25, 0.18, 0.14, 0.12},
         {10.7},
         {10.7}},
        {L"Mineral fibers*",
         L"Glass fibers (felt in resin)",
         {11, 14, 16},
         {0.048, 0.044, 0.042},
         {0.1},
         {1.3},
         {1.3}},
        {L"Cellular plastic materials*",
         L"Polystyrene (sintered expanded in slabs obtained from blocks)",
         {10, 15, 20, 25, 30},
         {0.051, 0.043, 0.040, 0.039, 0.038},
         {0.1},
         {56.6, 77.2, 107.2, 107.2, 107.2},
         {56.6, 77.2, 107.2, 107.2, 107.2}},
        {L"Wood", L"Fir (flow orthogonal to fibers)", {450}, {0.1}, {0.2}, {214.4}, {643.3}},
        // Metals are vapour-tight (EN ISO 10456); the catalogue's table gives them no factor.
        {L"Metals", L"Steel", {7800}, {52}, {0}, {100000}, {100000}},
        {L"Metals", L"Aluminum", {2700}, {220}, {0}, {100000}, {100000}},
        {L"Waterproofing", L"Asphalt", {2100}, {0.7}, {0}, {100000}, {100000}},
        {L"Asbestos and derivates",
         L"Slabs with silicates (4% humid)",
         {1900, 650},
         {0.6, 0.12},
         {0.5},
         {120.6, 113.5},
         {160.8, 193.0}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.subType, row.subType + std::wcslen(row.subType)));
        const std::size_t g = static_cast<std::size_t>(indexOf(c.groupNames, row.group));
        // Searched within the group just found, as sub-type indexes have a meaning only inside
        // their group.
        const std::size_t s = static_cast<std::size_t>(indexOf(c.subTypeNames[g], row.subType));
        EXPECT_EQ(keysOf(c.conductivityKeys[g][s]), expectedKeys(row.density, row.conductivity));
        EXPECT_EQ(keysOf(c.correctionKeys[g][s]), expectedKeys(row.density, row.correction));
        EXPECT_EQ(keysOf(c.wetDiffusionKeys[g][s]), expectedKeys(row.density, row.wet));
        EXPECT_EQ(keysOf(c.dryDiffusionKeys[g][s]), expectedKeys(row.density, row.dry));
    }
    const std::size_t fibres = static_cast<std::size_t>(indexOf(c.groupNames, L"Mineral fibers*"));
    EXPECT_EQ(c.moistureReference[fibres][0], 0.01);
    // The correction added per point of moisture above the reference. For these fibres at 3 %, two
    // points above the reference, it makes 0.1 + 2 × 0.05 = 0.20.
    EXPECT_EQ(c.moistureCoefficient[fibres][0], 0.05);
    const std::size_t plastics =
        static_cast<std::size_t>(indexOf(c.groupNames, L"Cellular plastic materials*"));
    // Addressed by position and not by name, so reordering this group's sub-types means changing
    // the index here.
    EXPECT_EQ(c.moistureCoefficient[plastics][5], 0.005);
    const std::size_t wood = static_cast<std::size_t>(indexOf(c.groupNames, L"Wood"));
    EXPECT_EQ(c.moistureReference[wood][0], 0.15);
    EXPECT_EQ(c.moistureCoefficient[wood][0], 0.012);

    // m50 and m80 are moisture contents as fractions, and fu is the coefficient of the moisture
    // conversion: fired clay's 10 with 0.012 gives exp(0.12) − 1, about 12.75 %.
    struct Masonry
    {
        const wchar_t* type;
        std::vector<double> density, c50, c90, wet, dry;
        double m50, m80, fu;
    };
    // Mortar needs its factors written out in full because they change between 1500 and 1600; a
    // single value, as for fired clay, would expect one key.
    const Masonry types[] = {
        {L"Fired clay",
         steps(1000, 2400, 100),
         {0.20, 0.23, 0.26, 0.30, 0.34, 0.37, 0.41, 0.45, 0.49, 0.53, 0.58, 0.62, 0.67, 0.72, 0.77},
         {0.27, 0.30, 0.33, 0.36, 0.40, 0.43, 0.47, 0.51, 0.55, 0.60, 0.64, 0.69, 0.74, 0.79, 0.84},
         {5},
         {10},
         0.007,
         0.012,
         10},
        {L"Autoclaved aerated concrete",
         steps(300, 1000, 100),
         {0.072, 0.096, 0.12, 0.15, 0.17, 0.19, 0.22, 0.24},
         {0.085, 0.11, 0.13, 0.16, 0.18, 0.21, 0.24, 0.26},
         {5},
         {15},
         0.026,
         0.045,
         4},
        {L"Mortar (mansory mortar and rendering mortar)",
         {250, 400, 700, 1000, 1500, 1600, 1800, 2000},
         {0.074, 0.10, 0.18, 0.27, 0.47, 0.67, 0.83, 1.17},
         {0.08, 0.11, 0.20, 0.30, 0.54, 0.76, 0.93, 1.28},
         {5, 5, 5, 5, 5, 15, 15, 15},
         {20, 20, 20, 20, 20, 35, 35, 35},
         0.04,
         0.06,
         4},
        // Tabulated with a factor of 0, which no material has: EN ISO 10456 gives 10000.
        {L"Natural rock (crystalline rock)", {2800}, {3.5}, {3.5}, {10000}, {10000}, 0, 0, 0},
    };
    for (const Masonry& m : types)
    {
        SCOPED_TRACE(std::string(m.type, m.type + std::wcslen(m.type)));
        const std::size_t t = static_cast<std::size_t>(indexOf(c.masonryNames, m.type));
        EXPECT_EQ(keysOf(c.masonryConductivity50Keys[t]), expectedKeys(m.density, m.c50));
        EXPECT_EQ(keysOf(c.masonryConductivity90Keys[t]), expectedKeys(m.density, m.c90));
        EXPECT_EQ(keysOf(c.masonryWetDiffusionKeys[t]), expectedKeys(m.density, m.wet));
        EXPECT_EQ(keysOf(c.masonryDryDiffusionKeys[t]), expectedKeys(m.density, m.dry));
        EXPECT_EQ(c.masonryMoisture50[t], m.m50);
        EXPECT_EQ(c.masonryMoisture80[t], m.m80);
        EXPECT_EQ(c.masonryMoistureFactor[t], m.fu);
    }
}

TEST(MaterialCatalogueNumbers, DataFileRowsFillTheirSubTypes)
{
    // Covers the tolerated layout in one text: a comment line, a blank line, spaces around the
    // bars, a carriage return at a line end, and a last line without a line break. The masonry
    // densities are given in descending order on purpose.
    std::istringstream file("# two rows\n"
                            "material | Snow | Soft (3 - 7 cm) | 200 | 0.12 | 0 | -1 | -1 | a\r\n"
                            "\n"
                            "masonry|Calcium silicate|1800 1400|0.8 0.6|0.9 0.7|10|15|0.01|0.02|b");
    const MaterialCatalogue c = MaterialCatalogue::standard(file);
    EXPECT_EQ(c.loadError, "");
    const int snow = indexOf(c.groupNames, L"Snow");
    EXPECT_TRUE(c.hasData(snow, 1));
    EXPECT_FALSE(c.hasData(snow, 0)); // not in this file
    // The spaces around the fields must not reach the names or numbers, or this row would not be
    // found under its sub-type.
    EXPECT_EQ(keysOf(c.conductivityKeys[snow][1]), (Keys{{200, 0.12}}));
    EXPECT_EQ(c.subTypeSources[snow][1], "a");
    EXPECT_EQ(c.subTypeSources[snow][0], ""); // built in or without numbers: no source
    const std::size_t silicate =
        static_cast<std::size_t>(indexOf(c.masonryNames, L"Calcium silicate"));
    // Sorted by density on loading, with 0.6 moving along with 1400.
    EXPECT_EQ(keysOf(c.masonryConductivity50Keys[silicate]), (Keys{{1400, 0.6}, {1800, 0.8}}));
    EXPECT_EQ(c.masonryMoisture80[silicate], 0.02);
    EXPECT_EQ(c.masonrySources[silicate], "b");
    EXPECT_EQ(c.masonryMoistureFactor[silicate], 10); // stays as built in
}

TEST(MaterialCatalogueNumbers, ADamagedDataFileIsRefusedWholeWithItsLine)
{
    const std::string good = "material|Snow|Soft (3 - 7 cm)|200|0.12|0|-1|-1|a\n";
    struct Case
    {
        const char* label;
        std::string text;
        const char* message; ///< part of the error
    };
    // Each message is a fragment expected somewhere in the error. A decimal comma is an error
    // here, though the window's number fields accept it. In the duplicate row, the second copy is
    // the one reported. The binary text passes its length of 5 explicitly, because it starts with
    // a zero byte and would otherwise be taken as an empty string.
    const Case cases[] = {
        {"unknown kind", good + "stone|Snow|x\n", "line 2: \"stone\" is neither"},
        {"missing field", "material|Snow|Soft (3 - 7 cm)|200|0.12|0|-1|-1\n", "9 fields"},
        {"missing source", "material|Snow|Soft (3 - 7 cm)|200|0.12|0|-1|-1|\n", "source"},
        {"not a number", "material|Snow|Soft (3 - 7 cm)|200|0,12|0|-1|-1|a\n",
         "\"0,12\" is not a number"},
        {"not finite", "material|Snow|Soft (3 - 7 cm)|200|inf|0|-1|-1|a\n", "not a number"},
        {"negative conductivity", "material|Snow|Soft (3 - 7 cm)|200|-0.12|0|-1|-1|a\n",
         "conductivities"},
        {"zero density", "material|Snow|Soft (3 - 7 cm)|0|0.12|0|-1|-1|a\n", "densities"},
        {"factor neither given nor -1", "material|Snow|Soft (3 - 7 cm)|200|0.12|0|0|-1|a\n",
         "wet factors"},
        {"no correction", "material|Snow|Soft (3 - 7 cm)|200|0.12||-1|-1|a\n", "no value"},
        {"density twice", "material|Snow|Soft (3 - 7 cm)|200 200|0.12 0.2|0|-1|-1|a\n",
         "given twice"},
        {"fewer conductivities", "material|Snow|Soft (3 - 7 cm)|200 300|0.12|0|-1|-1|a\n",
         "fewer values than densities"},
        {"row twice", good + good, "line 2: \"Snow\" / \"Soft (3 - 7 cm)\" is given twice"},
        {"unknown sub-type", good + "material|Snow|Slush|200|0.12|0|-1|-1|a\n",
         "line 2: no sub-type or type of that name"},
        {"built-in row", "material|Water|Quiet liquid (293 °K)|1000|0.5|0|-1|-1|a\n",
         "line 1: no sub-type"},
        {"moisture out of range", "masonry|Calcium silicate|1800|0.8|0.9|10|15|1.5|0.02|b\n",
         "moisture content"},
        {"fewer 90 % values", "masonry|Calcium silicate|1800 1900|0.8 0.9|0.9|10|15|0|0|b\n",
         "conductivities 90 %"},
        {"very long line without end", good + std::string(100000, 'x'), "line 2: longer than"},
        {"binary garbage", std::string("\x00\x01\xff|\xfe", 5), "line 1:"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.label);
        std::istringstream file(k.text);
        const MaterialCatalogue c = MaterialCatalogue::standard(file);
        EXPECT_NE(c.loadError.find(k.message), std::string::npos) << c.loadError;
        // A position of 0 means that the error starts with this prefix, not merely that it
        // contains it.
        EXPECT_EQ(c.loadError.find("material catalogue data, "), 0u) << c.loadError;
        // No number of the file is used; the built-in rows are all there.
        const int snow = indexOf(c.groupNames, L"Snow");
        // Holds even for the cases whose first line is valid: rows read before the damaged line
        // are dropped as well.
        EXPECT_FALSE(c.hasData(snow, 1));
        EXPECT_EQ(c.subTypeCount(), 138u);
        EXPECT_TRUE(c.hasData(0, 0));
        EXPECT_EQ(c.masonryNames.size(), 14u);
        EXPECT_TRUE(c.masonryHasData(0));
    }

    // More values than any row needs.
    std::string many = "material|Snow|Soft (3 - 7 cm)|";
    // Gives the densities 1 to 65, positive and distinct, one more than the limit of 64. The row
    // also has a single conductivity, so the count must be reported ahead of the complaint about
    // fewer values than densities.
    for (int i = 1; i <= 65; ++i)
        many += std::to_string(i) + " ";
    many += "|0.1|0|-1|-1|a\n";
    std::istringstream file(many);
    EXPECT_NE(MaterialCatalogue::standard(file).loadError.find("more than 64 values"),
              std::string::npos);
}

} // namespace catalogue_numbers_test
