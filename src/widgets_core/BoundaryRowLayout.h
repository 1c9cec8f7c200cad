#pragma once
// Which rows a boundary properties page shows: the row list of a boundary type less what the
// page and its base remove, the windows a kind of value hides, the packing of the visible
// windows into consecutive grid rows, and the "Use settings:" list through which a page takes
// the settings of another boundary's page.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace ZavokInteractiveWidgets
{

/// Page modes: bit 1 on the "flows" page, bit 2 on the "dew" and "mold" pages.
constexpr int boundaryFlowsMode = 1;
constexpr int boundaryCondensationMode = 2;

/// The 27 row keys of a properties page, in grid order.
const std::vector<std::string>& boundaryPageRowKeys();

/// True when `base` names another page (neither empty nor "none").
bool isBoundaryBaseReference(const std::string& base);

/// The row keys a page shows, in order: the list of `boundaryType` ("environment_air",
/// "fixed_temperature", "flow_rate"; none for any other) less the rows that the page mode, the
/// page key and `base` (the page's "base"; empty counts as "none") remove.
std::vector<std::string> boundaryPageRows(const std::string& boundaryType, int pageMode,
                                          const std::string& pageKey, const std::string& base);

/// Windows whose visibility follows the kind of value of their block.
enum class BoundaryTypedWindow
{
    Info,              ///< climatic location text
    Value,             ///< label, text and unit of the constant value
    TemperatureButton, ///< ">>" of an air temperature or temperature
    Factor,            ///< "Factor:" label and text
    HumidityButton,    ///< ">>" of the humidity
    FlowRateButton     ///< ">>" of the flow rate
};

/// Whether `window` is shown for the kind `valueType` ("fixed", "climatic_zone", ...). An
/// unknown kind shows none of them.
bool boundaryTypedWindowShown(BoundaryTypedWindow window, const std::string& valueType);

/// One window placed in the packed grid.
struct BoundaryGridPlacement
{
    int window; ///< the window's number in the cell table
    int row;
    int column;
    int span; ///< columns
    bool operator==(const BoundaryGridPlacement& o) const
    {
        return window == o.window && row == o.row && column == o.column && span == o.span;
    }
};

/// Packs the rows named by `rows` from grid row 0 down. `cells` holds, per grid row, one
/// window number per column (0 for an empty cell; a window spanning columns stands in each);
/// a run of equal numbers is one window. Windows in `hidden` are left out, and a row with
/// nothing left takes no grid row. Unknown row keys are passed over. `placedRows`, when
/// given, receives the keys of the rows that took a grid row, in order.
std::vector<BoundaryGridPlacement> packBoundaryRows(const std::vector<std::vector<int>>& cells,
                                                    const std::map<std::string, int>& rowIndex,
                                                    const std::vector<std::string>& rows,
                                                    const std::set<int>& hidden,
                                                    std::vector<std::string>* placedRows = nullptr);

/// One entry of the "Use settings:" choice: the boundary index and page key of the base
/// (-1 and "none" for "Dedicated").
struct BaseChoiceEntry
{
    int boundaryIndex = -1;
    std::string pageKey = "none";
    std::wstring label;
};

/// The name as listed: whole up to 30 characters, else its first 28 and "...".
std::wstring shortBoundaryName(const std::wstring& name);

/// The "Use settings:" entries of the page `pageKey` of boundary `ownIndex`: "Dedicated",
/// the same page of every other boundary, and on the "dew" ("mold") page the "flows" ("dew")
/// page of every boundary, its own included. `kindLabels` are the labels of "flows", "dew"
/// and "mold".
std::vector<BaseChoiceEntry> boundaryBaseEntries(const std::vector<std::wstring>& names,
                                                 int ownIndex, const std::string& pageKey,
                                                 const std::wstring& dedicatedLabel,
                                                 const std::vector<std::wstring>& kindLabels);

/// The entry to select for the stored base (`baseId`, `base`): the first that matches; when a
/// base reference matches none, an entry labelled `missingLabel` holding the stored pair is
/// appended and selected; otherwise 0 ("Dedicated").
int selectBaseEntry(std::vector<BaseChoiceEntry>& entries, int baseId, const std::string& base,
                    const std::wstring& missingLabel);

} // namespace ZavokInteractiveWidgets
