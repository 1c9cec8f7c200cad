#pragma once
// The computation behind the two standard pages of the material library window: a masonry
// type (page 1) or a construction-material sub-type and usage (page 2), a density, a moisture
// content and the "Dry" state give a base conductivity, a correction, an emissivity and a
// vapour diffusion factor, shown as texts and turned into the material sent to the panel.
// Headless, so that the window only moves texts and selections in and out.

#include "heat_conduction_2d/Material.h"

#include <limits>
#include <string>

namespace ZavokInteractiveWidgets
{

class MaterialCatalogue;

/// What the selected page shows: selections (-1 none), numbers already parsed from its texts.
struct MaterialDatabaseInputs
{
    static constexpr int masonryPage = 1;
    static constexpr int materialsPage = 2;

    int page = 0;
    int masonryType = -1;
    bool fractile90 = true;
    int group = -1;
    int subType = -1;
    int usage = -1;
    double density = 0;
    double moisture = 0; ///< fraction
    bool dry = true;
};

/// The texts of the window's common fields after a computation.
struct MaterialDatabaseFields
{
    std::wstring name;
    std::wstring base;       ///< W/mK, "%.3f"
    std::wstring correction; ///< percent, "%.3f"
    std::wstring emissivity; ///< "%.3f"
    std::wstring vapour;     ///< "%.2f", or the translation of "Unavailable"
};

class MaterialDatabaseComputation
{
public:
    enum class Outcome
    {
        stopped,   ///< nothing to compute (no page, no selection, a row without data)
        unchanged, ///< the same inputs as last time: nothing is sent again
        refused,   ///< a density outside the curve's range: nothing computed or remembered
        computed
    };

    struct Result
    {
        MaterialDatabaseFields fields;
        bool densityOutOfRange = false;
        double minDensity = 0; ///< the selected curve's density range
        double maxDensity = 0;
        double density = 0;  ///< the density computed at
        bool noData = false; ///< the selected row has no published numbers
    };

    /// Keeps a reference: the catalogue must outlive the computation.
    explicit MaterialDatabaseComputation(MaterialCatalogue& catalogue);

    /// Remembers the inputs of the page, then computes unless `force` is off and they equal
    /// the last ones; a density outside the curve's range is refused (its range given).
    Outcome compute(const MaterialDatabaseInputs& in, bool force, Result& out);

    /// The material the fields describe: conductivity (correction / 100 + 1) × base read back
    /// from the texts (so the shown rounding applies), thickness 0.05. A vapour field that is
    /// not a positive number gives a vapour factor that is not given (0), never one taken
    /// from elsewhere.
    static ky::heat_conduction_2d::Material materialFromFields(const MaterialDatabaseFields& fields,
                                                               double density);

    /// Formats with a fixed number of decimals, always with a decimal point.
    static std::wstring fixed(double value, int decimals);
    /// The whole text as one number (ky::readNumberText); false otherwise.
    static bool parseNumber(const std::wstring& text, double& value);

    // The remembered inputs of the last computation of each page.
    double lastMasonryDensity = std::numeric_limits<double>::lowest();
    double lastMasonryMoisture = std::numeric_limits<double>::lowest();
    bool lastMasonryDry = true;
    int lastFractile90 = -1;
    double lastDensity = std::numeric_limits<double>::lowest();
    double lastMoisture = std::numeric_limits<double>::lowest();
    bool lastDry = true;
    int lastPage = -1;

private:
    MaterialCatalogue& catalogue;
};

} // namespace ZavokInteractiveWidgets
