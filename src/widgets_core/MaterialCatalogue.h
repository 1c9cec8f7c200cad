#pragma once
// The built-in construction-material catalogue of the materials window: the materials table
// (21 groups, 138 sub-types) and the masonry table (14 types of masonry units and mortar).
//
// Every function of density is a curve builder whose keys are the tabulated points (linear
// tangents, so a curve interpolates linearly between densities and is constant outside them)
// and the curve built from it. The rows published with the catalogue are built in; the numbers
// of the other rows come from the catalogue's data file (MaterialCatalogueNumbers.txt, compiled
// in), each with its source. A row that neither gives is marked as having no data, which the
// window shows as a disabled row. Names are stored translated.

#include "core/InterpolationCurveBuilder.h"
#include "heat_conduction_2d/InterpolationCurve.h"

#include <iosfwd>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ZavokInteractiveWidgets
{

/// The rows of a catalogue data file, keyed by the catalogue's untranslated names.
struct CatalogueNumbers
{
    struct SubTypeRow
    {
        std::vector<double> density, conductivity, correction, wet, dry;
        std::string source;
        int line = 0;
    };
    struct MasonryRow
    {
        std::vector<double> density, conductivity50, conductivity90, wet, dry;
        double moisture50 = 0, moisture80 = 0;
        std::string source;
        int line = 0;
    };
    std::map<std::pair<std::string, std::string>, SubTypeRow> subTypes; ///< (group, sub-type)
    std::map<std::string, MasonryRow> masonry;

    /// Reads the rows of a data file (format in MaterialCatalogueNumbers.txt). False for a
    /// damaged text, with `error` naming the first faulty line and what is wrong with it; the
    /// rows read before it are kept.
    bool read(std::istream& in, std::string& error);

    /// Longest line and longest value list accepted.
    static constexpr std::size_t maxLineLength = 4096;
    static constexpr std::size_t maxValues = 64;
};

class MaterialCatalogue
{
public:
    typedef ky::numeric::InterpolationCurveBuilder<double> builder_t;
    typedef ky::numeric::InterpolationCurve<double> curve_t;

    /// An empty catalogue, to be filled by the building operations.
    MaterialCatalogue() = default;

    /// The catalogue of the materials window, names translated through ky::translate, curves
    /// built, with the numbers of the compiled-in data file.
    static MaterialCatalogue standard();
    /// The same with the numbers of the data file `numbers`. A damaged file, or one naming a
    /// row the catalogue does not have or has built in, gives no number at all and leaves its
    /// reason in loadError; the built-in rows are there in any case.
    static MaterialCatalogue standard(std::istream& numbers);
    /// The text of the compiled-in data file.
    static const char* numbersText();

    // Building operations, each acting on the last group, sub-type or type added.
    void addGroup(const std::wstring& name);
    void addSubType(const std::wstring& name);
    void openUsageList();
    void addUsage(const std::wstring& name);
    void addSubTypeMoisture(double reference, double coefficient);
    /// Appends the four builders of the last sub-type and fills them (fillBuilders). Throws
    /// std::logic_error for a density given twice or conductivities shorter than densities.
    void addSubTypeCurves(const std::vector<double>& density,
                          const std::vector<double>& conductivity,
                          const std::vector<double>& correction, const std::vector<double>& wet,
                          const std::vector<double>& dry);
    /// Appends four empty builders for the last sub-type and marks it as without data.
    void addSubTypeWithoutData();
    void addMasonryType(const std::wstring& name, double moistureFactor);
    void addMasonryCurves(const std::vector<double>& density,
                          const std::vector<double>& conductivity50,
                          const std::vector<double>& conductivity90, const std::vector<double>& wet,
                          const std::vector<double>& dry, double moisture50, double moisture80);
    /// Empty builders and zero moisture contents for the last type, marked as without data.
    void addMasonryWithoutData(double moisture50 = 0, double moisture80 = 0);
    /// Builds every curve from its builder: the materials table first, then the masonry table.
    void buildCurves();

    /// For each density i: (d_i, a_i) into `a` (`a` must be at least as long as the
    /// densities; surplus values are ignored), and (d_i, b_i) into `b` while i is below b's
    /// length, for each further pair. Keys are linear. Throws std::logic_error when a density
    /// repeats.
    static void
    fillBuilders(const std::vector<double>& density,
                 const std::vector<std::pair<const std::vector<double>*, builder_t*>>& lists);

    /// The usage rules of the catalogue (group "Concrete" sub-types 0 to 5 and group "Bricks*"
    /// usage 1, positions from 0): replaces the correction or raises the base conductivity of
    /// usage `usage`. Usage 0 always keeps the tabulated values.
    static void applyUsageRule(int group, int subType, int usage, double& baseConductivity,
                               double& correction);

    /// Whether a sub-type or masonry type has numbers.
    bool hasData(int group, int subType) const;
    bool masonryHasData(int type) const;

    /// The density range of a curve: its first and last key (0, 0 without keys).
    static std::pair<double, double> densityRange(const builder_t& builder);

    std::size_t subTypeCount() const;

    // Materials table, per group (and per sub-type within a group).
    std::vector<std::wstring> groupNames;
    std::vector<std::vector<std::wstring>> subTypeNames;
    std::vector<std::vector<std::vector<std::wstring>>> usageNames;
    std::vector<std::vector<double>> moistureReference;   ///< fraction, empty: no moisture data
    std::vector<std::vector<double>> moistureCoefficient; ///< per percentage point above it
    std::vector<std::vector<builder_t>> conductivityKeys, correctionKeys;
    std::vector<std::vector<curve_t>> conductivityCurves, correctionCurves;
    std::vector<std::vector<builder_t>> wetDiffusionKeys, dryDiffusionKeys;
    std::vector<std::vector<curve_t>> wetDiffusionCurves, dryDiffusionCurves;
    std::vector<std::vector<bool>> subTypeHasData;
    /// Where a row's numbers come from (UTF-8, as the data file gives it); empty for the rows
    /// built in, which are the catalogue's own.
    std::vector<std::vector<std::string>> subTypeSources;
    /// Where the vapour factor of a built-in row comes from when the catalogue's own table
    /// gives none (UTF-8); empty otherwise.
    std::vector<std::vector<std::string>> subTypeVapourSources;

    // Masonry table, per type.
    std::vector<std::wstring> masonryNames;
    std::vector<double> masonryMoisture50; ///< 23 °C, 50 % relative humidity, fraction
    std::vector<double> masonryMoisture80; ///< 23 °C, 80 % relative humidity, fraction
    std::vector<builder_t> masonryConductivity50Keys, masonryConductivity90Keys;
    std::vector<curve_t> masonryConductivity50Curves, masonryConductivity90Curves;
    std::vector<double> masonryMoistureFactor; ///< fu
    std::vector<builder_t> masonryWetDiffusionKeys, masonryDryDiffusionKeys;
    std::vector<curve_t> masonryWetDiffusionCurves, masonryDryDiffusionCurves;
    std::vector<bool> masonryTypeHasData;
    std::vector<std::string> masonrySources;       ///< as subTypeSources
    std::vector<std::string> masonryVapourSources; ///< as subTypeVapourSources

    /// Why the numbers of the data file were not used; empty when they were.
    std::string loadError;

private:
    void requireGroup() const;
    void requireMasonryType() const;
};

/// A vapour diffusion factor that is not given.
constexpr double diffusionUnavailable = -1;
/// The factor of vapour-tight materials.
constexpr double diffusionVapourTight = 100000;

} // namespace ZavokInteractiveWidgets
