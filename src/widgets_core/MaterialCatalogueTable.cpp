// The catalogue's content: names in their order, usage cases, moisture data and the numbers
// published with the catalogue. The numbers of the other sub-types and types come from the
// data file; a row it does not give is entered without data. Nothing here is estimated.

#include "widgets_core/MaterialCatalogue.h"

#include "core/Translate.h"

#include <set>
#include <sstream>

namespace ZavokInteractiveWidgets
{

namespace
{

std::wstring tr(const char* text)
{
    return ky::translate(text);
}

// Adds groups, sub-types and types by their untranslated names, so that the rows of the data
// file can be found, and remembers which rows were used.
class CatalogueRows
{
public:
    CatalogueRows(MaterialCatalogue& c_, const CatalogueNumbers& numbers_)
        : c(c_), numbers(numbers_)
    {
    }

    void group(const char* name)
    {
        groupName = name;
        c.addGroup(tr(name));
    }
    void subType(const char* name)
    {
        subTypeName = name;
        c.addSubType(tr(name));
    }
    /// The numbers of the data file for the last sub-type, or none.
    void fromFile()
    {
        const auto row = numbers.subTypes.find(std::make_pair(groupName, subTypeName));
        if (row == numbers.subTypes.end())
        {
            c.addSubTypeWithoutData();
            return;
        }
        used.insert(row->second.line);
        const CatalogueNumbers::SubTypeRow& r = row->second;
        c.addSubTypeCurves(r.density, r.conductivity, r.correction, r.wet, r.dry);
        c.subTypeSources.back().back() = r.source;
    }
    void masonryType(const char* name, double moistureFactor)
    {
        typeName = name;
        c.addMasonryType(tr(name), moistureFactor);
    }
    void masonryFromFile()
    {
        const auto row = numbers.masonry.find(typeName);
        if (row == numbers.masonry.end())
        {
            c.addMasonryWithoutData();
            return;
        }
        used.insert(row->second.line);
        const CatalogueNumbers::MasonryRow& r = row->second;
        c.addMasonryCurves(r.density, r.conductivity50, r.conductivity90, r.wet, r.dry,
                           r.moisture50, r.moisture80);
        c.masonrySources.back() = r.source;
    }

    /// The first line of the file whose row was not used, 0 when every row was.
    int unusedLine() const
    {
        int first = 0;
        for (const auto& row : numbers.subTypes)
            if (!used.count(row.second.line) && (first == 0 || row.second.line < first))
                first = row.second.line;
        for (const auto& row : numbers.masonry)
            if (!used.count(row.second.line) && (first == 0 || row.second.line < first))
                first = row.second.line;
        return first;
    }

private:
    MaterialCatalogue& c;
    const CatalogueNumbers& numbers;
    std::string groupName, subTypeName, typeName;
    std::set<int> used;
};

void buildMaterials(MaterialCatalogue& c, CatalogueRows& rows)
{
    rows.group("Water");
    rows.subType("Quiet liquid (293 °K)");
    c.addSubTypeCurves({1000}, {0.6}, {0}, {-1}, {-1});
    rows.subType("Ice (272 °K)");
    rows.fromFile();
    rows.subType("Ice (263 °K)");
    rows.fromFile();
    rows.group("Snow");
    rows.subType("Just fallen (up to 3 cm)");
    rows.fromFile();
    rows.subType("Soft (3 - 7 cm)");
    rows.fromFile();
    rows.subType("Slightly compact (7 - 10 cm)");
    rows.fromFile();
    rows.subType("Compact (20 - 40 cm)");
    rows.fromFile();
    rows.group("Asbestos and derivates");
    rows.subType("Slabs with hight content of amosit (dry)");
    rows.fromFile();
    rows.subType("Slabs with hight content of amosit (humid)");
    rows.fromFile();
    rows.subType("Slabs with hight content of amosit (wet)");
    rows.fromFile();
    rows.subType("Spray");
    rows.fromFile();
    rows.subType("Slabs with cement (2% humid)");
    rows.fromFile();
    rows.subType("Slabs with silicates (4% humid)");
    c.addSubTypeCurves({1900, 650}, {0.6, 0.12}, {0.5}, {120.6, 113.5}, {160.8, 193.0});
    rows.group("Air");
    rows.subType("Quiet (293 °K)");
    c.addSubTypeCurves({1.3}, {0.026}, {0}, {1}, {1});
    rows.group("Concrete");
    rows.subType("Closed structure, packed with natural aggregates");
    c.openUsageList();
    c.addUsage(tr("External or protected internal walls"));
    c.addUsage(tr("External unprotected walls"));
    rows.fromFile();
    rows.subType("Closed structure, expanded clay");
    c.openUsageList();
    c.addUsage(tr("Internal or protected walls with 4% moisture"));
    c.addUsage(tr("External walls with 6% moisture"));
    c.addUsage(tr("Basement with 8% moisture"));
    c.addUsage(tr("Unventilated undercoats"));
    rows.fromFile();
    rows.subType("Open structure, expanded clay");
    c.openUsageList();
    c.addUsage(tr("Internal or protected walls with 4% moisture"));
    c.addUsage(tr("External walls with 6% moisture"));
    c.addUsage(tr("Basement walls with 8% moisture"));
    c.addUsage(tr("Unventilated undercoats"));
    rows.fromFile();
    rows.subType("Open structure, cellular from autoclave");
    c.openUsageList();
    c.addUsage(tr("Internal or external protected walls with 4-5% moisture"));
    c.addUsage(tr("External walls with 6-7% moisture"));
    c.addUsage(tr("Basement walls with 8-10% moisture"));
    c.addUsage(tr("Internal or external protected walls with 4-5% moisture (expanded in place)"));
    c.addUsage(tr("External walls with 6-7% moisture (expanded in place)"));
    c.addUsage(tr("Basement walls with 8-10% moisture (expanded in place)"));
    c.addSubTypeCurves({400, 500, 600, 700, 800}, {0.12, 0.14, 0.15, 0.17, 0.20}, {0.25}, {4.8},
                       {10.7});
    rows.subType("Open structure, expanded inerts of volcanic origin");
    c.openUsageList();
    c.addUsage(tr("Internal or external protected walls"));
    rows.fromFile();
    rows.subType("Open structure, perlite and vermiculite");
    c.openUsageList();
    c.addUsage(tr("Internal or external protected walls with 8-10% moisture"));
    c.addUsage(tr("External walls with 10-12% moisture"));
    c.addUsage(tr("Basement walls with 12-14% moisture"));
    rows.fromFile();
    rows.subType("Generic");
    c.openUsageList();
    c.addUsage(tr("Internal or external protected walls"));
    c.addSubTypeCurves(
        {400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900},
        {0.19, 0.22, 0.24, 0.27, 0.30, 0.34, 0.38, 0.42, 0.47, 0.52, 0.58, 0.65, 0.73, 0.83, 0.93,
         1.06},
        {0}, {-1}, {-1});
    rows.group("Paper, cardboard and derivates");
    rows.subType("Paper and cardboard");
    rows.fromFile();
    rows.subType("Tarred cardboard");
    rows.fromFile();
    rows.subType("Slabs of plasterboard");
    rows.fromFile();
    rows.subType("Wavy cardboard");
    rows.fromFile();
    rows.group("Mineral fibers*");
    rows.subType("Glass fibers (felt in resin)");
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeCurves({11, 14, 16}, {0.048, 0.044, 0.042}, {0.1}, {1.3}, {1.3});
    rows.subType("Glass fibers (semirigid panels)");
    c.addSubTypeMoisture(0.01, 0.05);
    rows.fromFile();
    rows.subType("Glass fibers (rigid panels)");
    c.addSubTypeMoisture(0.01, 0.05);
    rows.fromFile();
    rows.subType("Of feldplastic rocks (felt in resin)");
    c.addSubTypeMoisture(0.01, 0.05);
    rows.fromFile();
    rows.subType("Of feldplastic rocks (semirigid panels)");
    c.addSubTypeMoisture(0.01, 0.05);
    rows.fromFile();
    rows.subType("Of feldplastic rocks (rigid panels)");
    c.addSubTypeMoisture(0.01, 0.05);
    rows.fromFile();
    rows.subType("Of feldplastic rocks (oriented fibers panels)");
    c.addSubTypeMoisture(0.01, 0.05);
    rows.fromFile();
    rows.subType("Of basaltic rocks (quilted feltry)");
    c.addSubTypeMoisture(0.01, 0.05);
    rows.fromFile();
    rows.subType("Of blast furnace slag (felt)");
    c.addSubTypeMoisture(0.01, 0.05);
    rows.fromFile();
    rows.subType("Of blast furnace slag (semirigid and rigid panels)");
    c.addSubTypeMoisture(0.01, 0.05);
    rows.fromFile();
    rows.group("Plasters and mortars");
    rows.subType("Of gypsum for plasters or in panels of various inerts");
    rows.fromFile();
    rows.subType("Pure gypsum plaster");
    rows.fromFile();
    rows.subType("Plaster of lime and gypsum");
    rows.fromFile();
    rows.subType("Lime mortar or lime and cement");
    rows.fromFile();
    rows.subType("Cement mortar");
    rows.fromFile();
    rows.group("Bricks*");
    rows.subType("Blocks, hollow bricks, light, high mechanic resistance");
    c.openUsageList();
    c.addUsage(tr("Internal walls with 0.5% moisture"));
    c.addUsage(tr("External walls with 1.5% moisture"));
    c.addSubTypeCurves({600, 800, 1000, 1200, 1400, 1600, 1800, 2000},
                       {0.13, 0.18, 0.24, 0.32, 0.40, 0.50, 0.63, 0.80},
                       {0.90, 0.65, 0.48, 0.35, 0.25, 0.18, 0.14, 0.12}, {10.7}, {10.7});
    rows.group("Wood");
    rows.subType("Fir (flow orthogonal to fibers)");
    c.addSubTypeMoisture(0.15, 0.012);
    c.addSubTypeCurves({450}, {0.1}, {0.2}, {214.4}, {643.3});
    rows.subType("Pine (flow orthogonal to fibers)");
    c.addSubTypeMoisture(0.15, 0.012);
    rows.fromFile();
    rows.subType("Maple (flow orthogonal to fibers)");
    c.addSubTypeMoisture(0.15, 0.012);
    rows.fromFile();
    rows.subType("Oak (flow orthogonal to fibers)");
    c.addSubTypeMoisture(0.15, 0.012);
    rows.fromFile();
    rows.subType("Fir (flow parallel to fibers)");
    c.addSubTypeMoisture(0.15, 0.012);
    rows.fromFile();
    rows.subType("Pine (flow parallel to fibers)");
    c.addSubTypeMoisture(0.15, 0.012);
    rows.fromFile();
    rows.subType("Maple (flow parallel to fibers)");
    c.addSubTypeMoisture(0.15, 0.012);
    rows.fromFile();
    rows.subType("Oak (flow parallel to fibers)");
    c.addSubTypeMoisture(0.15, 0.012);
    rows.fromFile();
    rows.group("Mastics");
    rows.subType("Silicone, polyurethane, polyphenylene, acrylic (1000-1650 kg/m³)");
    rows.fromFile();
    rows.group("Waterproofing");
    rows.subType("Asphalt");
    c.addSubTypeCurves({2100}, {0.7}, {0}, {100000}, {100000});
    rows.subType("Asphalt with sand");
    rows.fromFile();
    rows.subType("Bitumen");
    rows.fromFile();
    rows.subType("Bitumen with sand");
    rows.fromFile();
    rows.subType("Tar paper");
    rows.fromFile();
    rows.subType("Synthetic material sheets");
    rows.fromFile();
    rows.group("Filling materials in bulk");
    rows.subType("Expanded clay granules (3-25 mm)");
    rows.fromFile();
    rows.subType("Expanded clay granules on ground (3-25 mm)");
    rows.fromFile();
    rows.subType("Cellulose fibers");
    rows.fromFile();
    rows.subType("Peril expanded granules");
    rows.fromFile();
    rows.subType("Expanded polystyrene granules");
    rows.fromFile();
    rows.subType("Natural pumice");
    rows.fromFile();
    rows.subType("Expanded slag");
    rows.fromFile();
    rows.subType("Expanded vermiculite granules (0.1 - 12 mm)");
    rows.fromFile();
    rows.subType("Crushes pebbles and stones (2% moisture)");
    rows.fromFile();
    rows.subType("Coarse gravel without clay (5% moisture)");
    rows.fromFile();
    rows.subType("Dry sand (moisture < 1%)");
    rows.fromFile();
    rows.group("Cellular plastic materials*");
    rows.subType("Rigid expanded chloride polivilene slabs");
    c.addSubTypeMoisture(0, 0);
    rows.fromFile();
    rows.subType("Polyethylene (continuously extruded expanded, non-grid)");
    c.addSubTypeMoisture(0, 0);
    rows.fromFile();
    rows.subType("Polyethylene (continuously extruded expanded, grid)");
    c.addSubTypeMoisture(0, 0);
    rows.fromFile();
    rows.subType("Polystyrene (sintered expanded to ease structures)");
    c.addSubTypeMoisture(0.01, 0.005);
    rows.fromFile();
    rows.subType("Polystyrene (sintered expanded in slabs obtained from blocks, UNI 7891)");
    c.addSubTypeMoisture(0.01, 0.005);
    rows.fromFile();
    rows.subType("Polystyrene (sintered expanded in slabs obtained from blocks)");
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeCurves({10, 15, 20, 25, 30}, {0.051, 0.043, 0.040, 0.039, 0.038}, {0.1},
                       {56.6, 77.2, 107.2, 107.2, 107.2}, {56.6, 77.2, 107.2, 107.2, 107.2});
    rows.subType("Polystyrene (expanded in slabs printed for thermocompression)");
    c.addSubTypeMoisture(0.01, 0.005);
    rows.fromFile();
    rows.subType("Polystyrene (extruded expanded with skin)");
    c.addSubTypeMoisture(0.01, 0.005);
    rows.fromFile();
    rows.subType("Polystyrene (extruded expanded without skin)");
    c.addSubTypeMoisture(0.01, 0.005);
    rows.fromFile();
    rows.subType("Polyurethane slabs obtained from blocks");
    c.addSubTypeMoisture(0.01, 0.005);
    rows.fromFile();
    rows.subType("Polyisocyanide slabs otained from blocks");
    c.addSubTypeMoisture(0.01, 0.005);
    rows.fromFile();
    rows.subType("Polyurethane expanded in place");
    c.addSubTypeMoisture(0.01, 0.005);
    rows.fromFile();
    rows.subType("Phenolic resins slabs");
    c.addSubTypeMoisture(0.01, 0.005);
    rows.fromFile();
    rows.subType("Urea formaldehyde resin expanded in place");
    c.addSubTypeMoisture(0, 0);
    rows.fromFile();
    rows.group("Compact plastic materials");
    rows.subType("ABS");
    rows.fromFile();
    rows.subType("Carbamide and melaminic resins with charges");
    rows.fromFile();
    rows.subType("Celluloid");
    rows.fromFile();
    rows.subType("Ebonite, hard rubber");
    rows.fromFile();
    rows.subType("PMMA");
    rows.fromFile();
    rows.subType("PA");
    rows.fromFile();
    rows.subType("PC");
    rows.fromFile();
    rows.subType("PTFE");
    rows.fromFile();
    rows.subType("PE");
    rows.fromFile();
    rows.subType("PVC");
    rows.fromFile();
    rows.subType("PS");
    rows.fromFile();
    rows.subType("Acrilic resins");
    rows.fromFile();
    rows.subType("Epoxy resins");
    rows.fromFile();
    rows.subType("Phenolic resins with organic charges");
    rows.fromFile();
    rows.subType("Polyester resins with glass fiber");
    rows.fromFile();
    rows.group("Metals");
    // The catalogue gives the two metals no vapour factor; a metal is vapour-tight.
    rows.subType("Steel");
    c.addSubTypeCurves({7800}, {52}, {0}, {diffusionVapourTight}, {diffusionVapourTight});
    c.subTypeVapourSources.back().back() =
        "mu: EN ISO 10456:2007 Table 3: steel (mu infinite: vapour-tight)";
    rows.subType("Stainless steel");
    rows.fromFile();
    rows.subType("Silver");
    rows.fromFile();
    rows.subType("Aluminum");
    c.addSubTypeCurves({2700}, {220}, {0}, {diffusionVapourTight}, {diffusionVapourTight});
    c.subTypeVapourSources.back().back() =
        "mu: EN ISO 10456:2007 Table 3: aluminium (mu infinite: vapour-tight)";
    rows.subType("Aluminum alloys");
    rows.fromFile();
    rows.subType("Bronze");
    rows.fromFile();
    rows.subType("Pure iron");
    rows.fromFile();
    rows.subType("Cast iron");
    rows.fromFile();
    rows.subType("Nickel");
    rows.fromFile();
    rows.subType("Brass");
    rows.fromFile();
    rows.subType("Lead");
    rows.fromFile();
    rows.subType("Copper");
    rows.fromFile();
    rows.subType("Zinc");
    rows.fromFile();
    rows.group("Panels and various slabs");
    rows.subType("Expanded perilica based slabs, fibers and bituminous binders");
    rows.fromFile();
    rows.subType("Hard and extra-hard wood fibers panels");
    rows.fromFile();
    rows.subType("Wood wool panels with inorganic binders");
    rows.fromFile();
    rows.subType("Slit wood panels and inorganic binders");
    rows.fromFile();
    rows.subType("Pressed particles panels");
    rows.fromFile();
    rows.subType("Extruded particles panels");
    rows.fromFile();
    rows.subType("Plywood panels (cork)");
    rows.fromFile();
    rows.subType("Plywood panels (pure expanded)");
    rows.fromFile();
    rows.subType("Plywood panels (expanded with binders)");
    rows.fromFile();
    rows.group("China");
    rows.subType("Tiles");
    rows.fromFile();
    rows.group("Natural rocks");
    rows.subType("Slate");
    rows.fromFile();
    rows.subType("Basalt");
    rows.fromFile();
    rows.subType("Limestone");
    rows.fromFile();
    rows.subType("Dolomite");
    rows.fromFile();
    rows.subType("Feldspar");
    rows.fromFile();
    rows.subType("Gneiss");
    rows.fromFile();
    rows.subType("Granite");
    rows.fromFile();
    rows.subType("Lava");
    rows.fromFile();
    rows.subType("Marble");
    rows.fromFile();
    rows.subType("Porphyry");
    rows.fromFile();
    rows.subType("Schiste parallel to the exfoliation");
    rows.fromFile();
    rows.subType("Schiste normal to the exfoliationiles");
    rows.fromFile();
    rows.subType("Steatite");
    rows.fromFile();
    rows.subType("Trachyte");
    rows.fromFile();
    rows.subType("Tufo");
    rows.fromFile();
    rows.group("Calcium silicate slabs");
    rows.subType("To be used with up to 650 °C (6-8% moisture)");
    rows.fromFile();
    rows.subType("To be used with up to 870 °C (6-8% moisture)");
    rows.fromFile();
    rows.group("Glass");
    rows.subType("Expanded cellular");
    rows.fromFile();
    rows.subType("For windows");
    rows.fromFile();
}

void buildMasonry(MaterialCatalogue& c, CatalogueRows& rows)
{
    rows.masonryType("Fired clay", 10);
    c.addMasonryCurves(
        {1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2100, 2200, 2300, 2400},
        {0.20, 0.23, 0.26, 0.30, 0.34, 0.37, 0.41, 0.45, 0.49, 0.53, 0.58, 0.62, 0.67, 0.72, 0.77},
        {0.27, 0.30, 0.33, 0.36, 0.40, 0.43, 0.47, 0.51, 0.55, 0.60, 0.64, 0.69, 0.74, 0.79, 0.84},
        {5}, {10}, 0.007, 0.012);
    rows.masonryType("Calcium silicate", 10);
    rows.masonryFromFile();
    rows.masonryType("Dense aggregate concrete and manufactured stone", 4);
    rows.masonryFromFile();
    rows.masonryType("Concrete with no other aggregate than pumice", 4);
    rows.masonryFromFile();
    rows.masonryType("Concrete with polystyrene aggregates", 5);
    rows.masonryFromFile();
    rows.masonryType("Concrete with expanded clay as predominant aggregate", 4);
    rows.masonryFromFile();
    rows.masonryType("Concrete with more than 70% expanded blast-furnace slag aggregate", 4);
    rows.masonryFromFile();
    rows.masonryType(
        "Concrete with the prodominant aggregati derived from pyroprocessed colliery material", 4);
    rows.masonryFromFile();
    rows.masonryType("Concrete with other lightweight aggregates", 4);
    rows.masonryFromFile();
    rows.masonryType("Autoclaved aerated concrete", 4);
    c.addMasonryCurves({300, 400, 500, 600, 700, 800, 900, 1000},
                       {0.072, 0.096, 0.12, 0.15, 0.17, 0.19, 0.22, 0.24},
                       {0.085, 0.11, 0.13, 0.16, 0.18, 0.21, 0.24, 0.26}, {5}, {15}, 0.026, 0.045);
    // The catalogue tabulates this rock's factor as 0, which no material has (air is 1).
    rows.masonryType("Natural rock (crystalline rock)", 0);
    c.addMasonryCurves({2800}, {3.5}, {3.5}, {10000}, {10000}, 0, 0);
    c.masonryVapourSources.back() =
        "mu: EN ISO 10456:2007 Table 3: natural stone, crystalline rock";
    rows.masonryType("Natural rock (sedimentary rock)", 0);
    rows.masonryFromFile();
    rows.masonryType("Natural rock (porous rock)", 0);
    rows.masonryFromFile();
    rows.masonryType("Mortar (mansory mortar and rendering mortar)", 4);
    c.addMasonryCurves({250, 400, 700, 1000, 1500, 1600, 1800, 2000},
                       {0.074, 0.10, 0.18, 0.27, 0.47, 0.67, 0.83, 1.17},
                       {0.08, 0.11, 0.20, 0.30, 0.54, 0.76, 0.93, 1.28},
                       {5, 5, 5, 5, 5, 15, 15, 15}, {20, 20, 20, 20, 20, 35, 35, 35}, 0.04, 0.06);
}

MaterialCatalogue buildCatalogue(const CatalogueNumbers& numbers, int& unusedLine)
{
    MaterialCatalogue c;
    CatalogueRows rows(c, numbers);
    buildMaterials(c, rows);
    buildMasonry(c, rows);
    c.buildCurves();
    unusedLine = rows.unusedLine();
    return c;
}

} // namespace

MaterialCatalogue MaterialCatalogue::standard()
{
    std::istringstream text(numbersText());
    return standard(text);
}

MaterialCatalogue MaterialCatalogue::standard(std::istream& file)
{
    CatalogueNumbers numbers;
    std::string error;
    int unused = 0;
    if (numbers.read(file, error))
    {
        // A file row that matches no row to fill is a misspelt name or a row built in: an
        // error of the file, never silently dropped.
        MaterialCatalogue c = buildCatalogue(numbers, unused);
        if (unused == 0)
            return c;
        error = "line " + std::to_string(unused) +
                ": no sub-type or type of that name is waiting for numbers";
    }
    MaterialCatalogue c = buildCatalogue(CatalogueNumbers(), unused);
    c.loadError = "material catalogue data, " + error;
    return c;
}

} // namespace ZavokInteractiveWidgets
