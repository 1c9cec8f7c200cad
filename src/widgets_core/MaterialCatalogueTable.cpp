// The catalogue's content: names in their order, usage cases, moisture data and the numbers
// published with the catalogue. Sub-types and types without published numbers are entered
// without data; nothing here is estimated.

#include "widgets_core/MaterialCatalogue.h"

#include "core/Translate.h"

namespace ZavokInteractiveWidgets
{

namespace
{

std::wstring tr(const char* text)
{
    return ky::translate(text);
}

void buildMaterials(MaterialCatalogue& c)
{
    c.addGroup(tr("Water"));
    c.addSubType(tr("Quiet liquid (293 °K)"));
    c.addSubTypeCurves({1000}, {0.6}, {0}, {-1}, {-1});
    c.addSubType(tr("Ice (272 °K)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Ice (263 °K)"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Snow"));
    c.addSubType(tr("Just fallen (up to 3 cm)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Soft (3 - 7 cm)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Slightly compact (7 - 10 cm)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Compact (20 - 40 cm)"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Asbestos and derivates"));
    c.addSubType(tr("Slabs with hight content of amosit (dry)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Slabs with hight content of amosit (humid)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Slabs with hight content of amosit (wet)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Spray"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Slabs with cement (2% humid)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Slabs with silicates (4% humid)"));
    c.addSubTypeCurves({1900, 650}, {0.6, 0.12}, {0.5}, {120.6, 113.5}, {160.8, 193.0});
    c.addGroup(tr("Air"));
    c.addSubType(tr("Quiet (293 °K)"));
    c.addSubTypeCurves({1.3}, {0.026}, {0}, {1}, {1});
    c.addGroup(tr("Concrete"));
    c.addSubType(tr("Closed structure, packed with natural aggregates"));
    c.openUsageList();
    c.addUsage(tr("External or protected internal walls"));
    c.addUsage(tr("External unprotected walls"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Closed structure, expanded clay"));
    c.openUsageList();
    c.addUsage(tr("Internal or protected walls with 4% moisture"));
    c.addUsage(tr("External walls with 6% moisture"));
    c.addUsage(tr("Basement with 8% moisture"));
    c.addUsage(tr("Unventilated undercoats"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Open structure, expanded clay"));
    c.openUsageList();
    c.addUsage(tr("Internal or protected walls with 4% moisture"));
    c.addUsage(tr("External walls with 6% moisture"));
    c.addUsage(tr("Basement walls with 8% moisture"));
    c.addUsage(tr("Unventilated undercoats"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Open structure, cellular from autoclave"));
    c.openUsageList();
    c.addUsage(tr("Internal or external protected walls with 4-5% moisture"));
    c.addUsage(tr("External walls with 6-7% moisture"));
    c.addUsage(tr("Basement walls with 8-10% moisture"));
    c.addUsage(tr("Internal or external protected walls with 4-5% moisture (expanded in place)"));
    c.addUsage(tr("External walls with 6-7% moisture (expanded in place)"));
    c.addUsage(tr("Basement walls with 8-10% moisture (expanded in place)"));
    c.addSubTypeCurves({400, 500, 600, 700, 800}, {0.12, 0.14, 0.15, 0.17, 0.20}, {0.25}, {4.8},
                       {10.7});
    c.addSubType(tr("Open structure, expanded inerts of volcanic origin"));
    c.openUsageList();
    c.addUsage(tr("Internal or external protected walls"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Open structure, perlite and vermiculite"));
    c.openUsageList();
    c.addUsage(tr("Internal or external protected walls with 8-10% moisture"));
    c.addUsage(tr("External walls with 10-12% moisture"));
    c.addUsage(tr("Basement walls with 12-14% moisture"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Generic"));
    c.openUsageList();
    c.addUsage(tr("Internal or external protected walls"));
    c.addSubTypeCurves(
        {400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900},
        {0.19, 0.22, 0.24, 0.27, 0.30, 0.34, 0.38, 0.42, 0.47, 0.52, 0.58, 0.65, 0.73, 0.83, 0.93,
         1.06},
        {0}, {-1}, {-1});
    c.addGroup(tr("Paper, cardboard and derivates"));
    c.addSubType(tr("Paper and cardboard"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Tarred cardboard"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Slabs of plasterboard"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Wavy cardboard"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Mineral fibers*"));
    c.addSubType(tr("Glass fibers (felt in resin)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeCurves({11, 14, 16}, {0.048, 0.044, 0.042}, {0.1}, {1.3}, {1.3});
    c.addSubType(tr("Glass fibers (semirigid panels)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Glass fibers (rigid panels)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Of feldplastic rocks (felt in resin)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Of feldplastic rocks (semirigid panels)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Of feldplastic rocks (rigid panels)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Of feldplastic rocks (oriented fibers panels)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Of basaltic rocks (quilted feltry)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Of blast furnace slag (felt)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Of blast furnace slag (semirigid and rigid panels)"));
    c.addSubTypeMoisture(0.01, 0.05);
    c.addSubTypeWithoutData();
    c.addGroup(tr("Plasters and mortars"));
    c.addSubType(tr("Of gypsum for plasters or in panels of various inerts"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Pure gypsum plaster"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Plaster of lime and gypsum"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Lime mortar or lime and cement"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Cement mortar"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Bricks*"));
    c.addSubType(tr("Blocks, hollow bricks, light, high mechanic resistance"));
    c.openUsageList();
    c.addUsage(tr("Internal walls with 0.5% moisture"));
    c.addUsage(tr("External walls with 1.5% moisture"));
    c.addSubTypeCurves({600, 800, 1000, 1200, 1400, 1600, 1800, 2000},
                       {0.13, 0.18, 0.24, 0.32, 0.40, 0.50, 0.63, 0.80},
                       {0.90, 0.65, 0.48, 0.35, 0.25, 0.18, 0.14, 0.12}, {10.7}, {10.7});
    c.addGroup(tr("Wood"));
    c.addSubType(tr("Fir (flow orthogonal to fibers)"));
    c.addSubTypeMoisture(0.15, 0.012);
    c.addSubTypeCurves({450}, {0.1}, {0.2}, {214.4}, {643.3});
    c.addSubType(tr("Pine (flow orthogonal to fibers)"));
    c.addSubTypeMoisture(0.15, 0.012);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Maple (flow orthogonal to fibers)"));
    c.addSubTypeMoisture(0.15, 0.012);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Oak (flow orthogonal to fibers)"));
    c.addSubTypeMoisture(0.15, 0.012);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Fir (flow parallel to fibers)"));
    c.addSubTypeMoisture(0.15, 0.012);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Pine (flow parallel to fibers)"));
    c.addSubTypeMoisture(0.15, 0.012);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Maple (flow parallel to fibers)"));
    c.addSubTypeMoisture(0.15, 0.012);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Oak (flow parallel to fibers)"));
    c.addSubTypeMoisture(0.15, 0.012);
    c.addSubTypeWithoutData();
    c.addGroup(tr("Mastics"));
    c.addSubType(tr("Silicone, polyurethane, polyphenylene, acrylic (1000-1650 kg/m³)"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Waterproofing"));
    c.addSubType(tr("Asphalt"));
    c.addSubTypeCurves({2100}, {0.7}, {0}, {100000}, {100000});
    c.addSubType(tr("Asphalt with sand"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Bitumen"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Bitumen with sand"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Tar paper"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Synthetic material sheets"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Filling materials in bulk"));
    c.addSubType(tr("Expanded clay granules (3-25 mm)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Expanded clay granules on ground (3-25 mm)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Cellulose fibers"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Peril expanded granules"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Expanded polystyrene granules"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Natural pumice"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Expanded slag"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Expanded vermiculite granules (0.1 - 12 mm)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Crushes pebbles and stones (2% moisture)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Coarse gravel without clay (5% moisture)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Dry sand (moisture < 1%)"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Cellular plastic materials*"));
    c.addSubType(tr("Rigid expanded chloride polivilene slabs"));
    c.addSubTypeMoisture(0, 0);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polyethylene (continuously extruded expanded, non-grid)"));
    c.addSubTypeMoisture(0, 0);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polyethylene (continuously extruded expanded, grid)"));
    c.addSubTypeMoisture(0, 0);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polystyrene (sintered expanded to ease structures)"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polystyrene (sintered expanded in slabs obtained from blocks, UNI 7891)"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polystyrene (sintered expanded in slabs obtained from blocks)"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeCurves({10, 15, 20, 25, 30}, {0.051, 0.043, 0.040, 0.039, 0.038}, {0.1},
                       {56.6, 77.2, 107.2, 107.2, 107.2}, {56.6, 77.2, 107.2, 107.2, 107.2});
    c.addSubType(tr("Polystyrene (expanded in slabs printed for thermocompression)"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polystyrene (extruded expanded with skin)"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polystyrene (extruded expanded without skin)"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polyurethane slabs obtained from blocks"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polyisocyanide slabs otained from blocks"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polyurethane expanded in place"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Phenolic resins slabs"));
    c.addSubTypeMoisture(0.01, 0.005);
    c.addSubTypeWithoutData();
    c.addSubType(tr("Urea formaldehyde resin expanded in place"));
    c.addSubTypeMoisture(0, 0);
    c.addSubTypeWithoutData();
    c.addGroup(tr("Compact plastic materials"));
    c.addSubType(tr("ABS"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Carbamide and melaminic resins with charges"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Celluloid"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Ebonite, hard rubber"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("PMMA"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("PA"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("PC"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("PTFE"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("PE"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("PVC"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("PS"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Acrilic resins"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Epoxy resins"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Phenolic resins with organic charges"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Polyester resins with glass fiber"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Metals"));
    c.addSubType(tr("Steel"));
    c.addSubTypeCurves({7800}, {52}, {0}, {-1}, {-1});
    c.addSubType(tr("Stainless steel"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Silver"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Aluminum"));
    c.addSubTypeCurves({2700}, {220}, {0}, {-1}, {-1});
    c.addSubType(tr("Aluminum alloys"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Bronze"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Pure iron"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Cast iron"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Nickel"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Brass"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Lead"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Copper"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Zinc"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Panels and various slabs"));
    c.addSubType(tr("Expanded perilica based slabs, fibers and bituminous binders"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Hard and extra-hard wood fibers panels"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Wood wool panels with inorganic binders"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Slit wood panels and inorganic binders"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Pressed particles panels"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Extruded particles panels"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Plywood panels (cork)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Plywood panels (pure expanded)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Plywood panels (expanded with binders)"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("China"));
    c.addSubType(tr("Tiles"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Natural rocks"));
    c.addSubType(tr("Slate"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Basalt"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Limestone"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Dolomite"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Feldspar"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Gneiss"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Granite"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Lava"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Marble"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Porphyry"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Schiste parallel to the exfoliation"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Schiste normal to the exfoliationiles"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Steatite"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Trachyte"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("Tufo"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Calcium silicate slabs"));
    c.addSubType(tr("To be used with up to 650 °C (6-8% moisture)"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("To be used with up to 870 °C (6-8% moisture)"));
    c.addSubTypeWithoutData();
    c.addGroup(tr("Glass"));
    c.addSubType(tr("Expanded cellular"));
    c.addSubTypeWithoutData();
    c.addSubType(tr("For windows"));
    c.addSubTypeWithoutData();
}

void buildMasonry(MaterialCatalogue& c)
{
    c.addMasonryType(tr("Fired clay"), 10);
    c.addMasonryCurves(
        {1000, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 1800, 1900, 2000, 2100, 2200, 2300, 2400},
        {0.20, 0.23, 0.26, 0.30, 0.34, 0.37, 0.41, 0.45, 0.49, 0.53, 0.58, 0.62, 0.67, 0.72, 0.77},
        {0.27, 0.30, 0.33, 0.36, 0.40, 0.43, 0.47, 0.51, 0.55, 0.60, 0.64, 0.69, 0.74, 0.79, 0.84},
        {5}, {10}, 0.007, 0.012);
    c.addMasonryType(tr("Calcium silicate"), 10);
    c.addMasonryWithoutData();
    c.addMasonryType(tr("Dense aggregate concrete and manufactured stone"), 4);
    c.addMasonryWithoutData();
    c.addMasonryType(tr("Concrete with no other aggregate than pumice"), 4);
    c.addMasonryWithoutData();
    c.addMasonryType(tr("Concrete with polystyrene aggregates"), 5);
    c.addMasonryWithoutData();
    c.addMasonryType(tr("Concrete with expanded clay as predominant aggregate"), 4);
    c.addMasonryWithoutData();
    c.addMasonryType(tr("Concrete with more than 70% expanded blast-furnace slag aggregate"), 4);
    c.addMasonryWithoutData();
    c.addMasonryType(
        tr("Concrete with the prodominant aggregati derived from pyroprocessed colliery material"),
        4);
    c.addMasonryWithoutData();
    c.addMasonryType(tr("Concrete with other lightweight aggregates"), 4);
    c.addMasonryWithoutData();
    c.addMasonryType(tr("Autoclaved aerated concrete"), 4);
    c.addMasonryCurves({300, 400, 500, 600, 700, 800, 900, 1000},
                       {0.072, 0.096, 0.12, 0.15, 0.17, 0.19, 0.22, 0.24},
                       {0.085, 0.11, 0.13, 0.16, 0.18, 0.21, 0.24, 0.26}, {5}, {15}, 0.026, 0.045);
    c.addMasonryType(tr("Natural rock (crystalline rock)"), 0);
    c.addMasonryCurves({2800}, {3.5}, {3.5}, {0}, {0}, 0, 0);
    c.addMasonryType(tr("Natural rock (sedimentary rock)"), 0);
    c.addMasonryWithoutData(0, 0); // the natural rocks hold no moisture
    c.addMasonryType(tr("Natural rock (porous rock)"), 0);
    c.addMasonryWithoutData(0, 0); // the natural rocks hold no moisture
    c.addMasonryType(tr("Mortar (mansory mortar and rendering mortar)"), 4);
    c.addMasonryCurves({250, 400, 700, 1000, 1500, 1600, 1800, 2000},
                       {0.074, 0.10, 0.18, 0.27, 0.47, 0.67, 0.83, 1.17},
                       {0.08, 0.11, 0.20, 0.30, 0.54, 0.76, 0.93, 1.28},
                       {5, 5, 5, 5, 5, 15, 15, 15}, {20, 20, 20, 20, 20, 35, 35, 35}, 0.04, 0.06);
}

} // namespace

MaterialCatalogue MaterialCatalogue::standard()
{
    MaterialCatalogue c;
    buildMaterials(c);
    buildMasonry(c);
    c.buildCurves();
    return c;
}

} // namespace ZavokInteractiveWidgets
