#pragma once
// Climatic data of one country: reference cities with monthly means and towns with their
// altitude, read from the two comma-separated files of the country's data folder
// ("climaticCities.csv", "climaticTowns.csv").
//
// File format: UTF-8 text, one record per line, the first line a header that is skipped.
// Fields are separated by commas; double quotes enclose a field whose commas do not separate;
// a backslash escapes a backslash, a double quote, a comma, or 'n' (a line feed). A trailing
// carriage return is dropped from every line. A city line has 29 fields, a town line 6; further
// fields are ignored. Numbers must fill their field exactly.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// One row of "climaticCities.csv" (its first column is ignored).
struct ClimaticCity
{
    std::wstring code;              ///< column 2, a second name of the city
    std::int32_t zone = 0;          ///< column 3, selects the altitude lapse factor
    std::wstring name;              ///< column 4, shown in the dialogs
    float altitude = 0;             ///< column 5, m above sea level
    float temperatures[12] = {};    ///< columns 6..17, monthly mean air temperature, °C
    float vapourPressures[12] = {}; ///< columns 18..29, monthly mean vapour pressure, Pa
};

/// One row of "climaticTowns.csv".
struct ClimaticTown
{
    std::wstring name;       ///< column 1
    std::wstring code;       ///< column 2
    std::wstring area;       ///< column 3, shown after the name in town lists
    float altitude = 0;      ///< column 4, m above sea level
    float value = 0;         ///< column 5
    std::int32_t number = 0; ///< column 6
};

/// The climatic data of one country. Plain value: copied into every boundary solver.
class ClimaticData
{
public:
    std::wstring countryName; ///< display name, also used in error texts
    std::wstring countryCode;
    std::vector<ClimaticCity> cities; ///< in file order; the city number is the index
    std::vector<ClimaticTown> towns;  ///< in file order

    ClimaticData() = default;
    ClimaticData(const std::wstring& countryName, const std::wstring& countryCode);

    /// Replaces both lists by the rows of the two streams (already decoding UTF-8).
    /// Throws std::runtime_error on a malformed row or number, with the text
    /// "Parse error on climatic city loading country <name> at line <n> in <file>", n counting
    /// the data rows from 1 (header not counted), followed for a bad escape by ": " and the
    /// tokenizer's message, for a bad number by ": column <c>: " (fields counted from 1) and
    /// the conversion's message or "\"<text>\" is not a finite number" ("nan", "inf", or a
    /// value beyond the float range). A failure in the cities stream leaves the towns unread;
    /// the lists then hold the rows read before the failure.
    void load(std::wistream& cities, std::wistream& towns);

    /// Parses one city or town line (carriage return already removed). Throws
    /// std::runtime_error "Parse error on climatic city!" when fields are missing, the
    /// tokenizer's error for a bad escape, a std::runtime_error "column <c>: ..." for a bad or
    /// non-finite number.
    static ClimaticCity parseCity(const std::wstring& line);
    static ClimaticTown parseTown(const std::wstring& line);
};

/// Reads "<folder>/climaticCities.csv" and "<folder>/climaticTowns.csv" (UTF-8, with or without
/// a byte-order mark; UTF-16 with a mark is decoded too) into `data` with ClimaticData::load.
/// Returns false, `data` unchanged, when either file cannot be opened; throws as load does.
bool loadClimaticDataFolder(const std::string& folder, ClimaticData& data);

} // namespace heat_conduction_2d
} // namespace ky
