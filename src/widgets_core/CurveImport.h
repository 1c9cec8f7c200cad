#pragma once
// Curves made from outside data: the points of a comma-separated file (read under size
// limits, every chosen cell checked), the twelve monthly values of a climatic zone, and the
// key list built from imported points.

#include "core/InterpolationCurveBuilder.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace ZavokInteractiveWidgets
{

/// The cells of a comma-separated file: one row per line that is not empty.
struct CsvTable
{
    std::vector<std::vector<std::wstring>> rows;
    std::size_t columns = 0; ///< cells of the longest row
};

/// What a file may hold before it is refused.
struct CsvLimits
{
    std::size_t maxBytes = std::size_t(64) << 20;
    std::size_t maxRows = 1000000;
    std::size_t maxCellsPerRow = 10000;
    /// All cells together: each costs far more memory than its bytes in the file.
    std::size_t maxCells = 4000000;
};

/// Reads the table: lines split at line feeds (a carriage return before one dropped), empty
/// lines skipped, cells split at every comma (a trailing comma adds none), quotes and blanks
/// trimmed from both ends, a leading UTF-8 byte-order mark ignored. Throws std::runtime_error
/// naming the limit when the file exceeds one.
CsvTable readCsv(std::istream& in, const CsvLimits& limits = CsvLimits());

/// The whole cell as one finite number in the C locale ("21.5", "-3e2"); false for an empty
/// cell, trailing text ("21abc", "1;2"), NaN or infinity.
bool parseCsvNumber(const std::wstring& cell, double& value);

/// A point of an imported curve: seconds from the start of a year of 365 days, and the value
/// in the file's unit.
struct CurveImportPoint
{
    double time = 0;
    double value = 0;
};

/// How the rows of the file give time.
enum CurveImportFormat
{
    CurveImportHourly = 0,
    CurveImportDaily = 1,
    CurveImportMonthly = 2,
    CurveImportTimeColumn = 3 ///< a time column (times the time unit) and a value column
};

struct CurveImportResult
{
    enum Error
    {
        None,
        StartRow, ///< the start row names no row of the table
        TimeUnit, ///< the time unit is a number but not a finite one above 0
        Columns,  ///< not one column per step of the format
        BadCell   ///< `row`, `column` (both from 1) hold no single finite number
    };
    Error error = None;
    std::size_t row = 0;
    std::size_t column = 0;
    std::vector<CurveImportPoint> points; ///< empty unless error is None
};

/// The start-row field as a whole number (ky::readNumberText); false, `row` untouched, for a
/// text that is not one ("1OO", "2,5", an empty field).
bool parseStartRow(const std::wstring& text, long& row);

/// The points of the rows from `startRow` (1-based) on, one per row in file order. `columns`
/// holds the chosen column indices (from 0): the value column, or for the time-column format
/// the time column and then the value column. `timeUnit` is the time-unit field: seconds per
/// unit of the time column, 1 when it does not start with a number.
CurveImportResult pointsFromTable(const CsvTable& table, int format, const std::string& timeUnit,
                                  long startRow, const std::vector<int>& columns);

using ImportCurveBuilder = ky::numeric::InterpolationCurveBuilder<double>;

/// The temperature curve of twelve monthly means: a smooth key at every month start, a closing
/// key at the year's end equal to January, weights of a third of January, cycling both ways.
ImportCurveBuilder climaticTemperatureCurve(const float (&temperatures)[12]);

/// The relative-humidity curve of twelve monthly temperatures and vapour pressures (Pa): the
/// pressure over the saturation pressure, at most 1, at every month start; closing key as for
/// the temperatures; weights 0.2; cycling both ways.
ImportCurveBuilder climaticHumidityCurve(const float (&temperatures)[12],
                                         const float (&pressures)[12]);

/// The curve through imported points: sorted by time (stable), the first point per time kept,
/// smooth keys with weights of a third of the spans to the neighbours (the end keys take their
/// one span on both sides, a single key 0.2).
ImportCurveBuilder curveFromPoints(const std::vector<CurveImportPoint>& points);

} // namespace ZavokInteractiveWidgets
