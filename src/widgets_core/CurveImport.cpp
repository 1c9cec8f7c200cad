#include "widgets_core/CurveImport.h"
#include "core/NumberText.h"

#include "core/Text.h"
#include "widgets_core/CurveView.h"
#include "heat_conduction_2d/Psychrometrics.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <stdexcept>

namespace ZavokInteractiveWidgets
{

namespace
{

constexpr double importYear = 31536000.0;

bool csvTrimmed(char c)
{
    return c == '"' || c == ' ' || c == '\t';
}

std::wstring csvCell(const std::string& line, std::size_t begin, std::size_t end)
{
    while (begin < end && csvTrimmed(line[begin]))
        ++begin;
    while (end > begin && csvTrimmed(line[end - 1]))
        --end;
    std::wstring cell;
    ky::toWide(line.substr(begin, end - begin), cell);
    return cell;
}

void csvAddRow(CsvTable& table, const std::string& line, const CsvLimits& limits,
               std::size_t& cells)
{
    if (table.rows.size() >= limits.maxRows)
        throw std::runtime_error("The file has more than " + std::to_string(limits.maxRows) +
                                 " rows.");
    std::vector<std::wstring> row;
    std::size_t begin = 0;
    while (begin < line.size())
    {
        if (row.size() >= limits.maxCellsPerRow)
            throw std::runtime_error("Row " + std::to_string(table.rows.size() + 1) +
                                     " has more than " + std::to_string(limits.maxCellsPerRow) +
                                     " cells.");
        std::size_t comma = line.find(',', begin);
        if (comma == std::string::npos)
            comma = line.size();
        if (++cells > limits.maxCells)
            throw std::runtime_error("The file has more than " + std::to_string(limits.maxCells) +
                                     " cells.");
        row.push_back(csvCell(line, begin, comma));
        begin = comma + 1;
    }
    table.columns = std::max(table.columns, row.size());
    table.rows.push_back(std::move(row));
}

} // namespace

CsvTable readCsv(std::istream& in, const CsvLimits& limits)
{
    // Read within the byte limit first: a larger file is refused before it is split.
    std::string bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    {
        bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > limits.maxBytes)
            throw std::runtime_error("The file is larger than " +
                                     std::to_string(limits.maxBytes >> 20) + " MiB.");
    }
    std::size_t pos = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    CsvTable table;
    std::size_t cells = 0;
    while (pos < bytes.size())
    {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::size_t lineEnd = end;
        if (lineEnd > pos && bytes[lineEnd - 1] == '\r')
            --lineEnd;
        if (lineEnd > pos)
            csvAddRow(table, bytes.substr(pos, lineEnd - pos), limits, cells);
        pos = end + 1;
    }
    return table;
}

bool parseCsvNumber(const std::wstring& cell, double& value)
{
    std::string text;
    for (wchar_t c : cell)
    {
        if (c <= 0 || c > 127)
            return false;
        text.push_back(static_cast<char>(c));
    }
    const char* stop = nullptr;
    double parsed = 0;
    if (!parseDecimalNumber(text.data(), text.data() + text.size(), parsed, stop) ||
        stop != text.data() + text.size())
        return false;
    value = parsed;
    return true;
}

bool parseStartRow(const std::wstring& text, long& row)
{
    int number = 0;
    if (!ky::readNumberText(text, number))
        return false;
    row = number;
    return true;
}

CurveImportResult pointsFromTable(const CsvTable& table, int format, const std::string& timeUnit,
                                  long startRow, const std::vector<int>& columns)
{
    CurveImportResult result;
    if (format < CurveImportHourly || format > CurveImportTimeColumn)
        format = CurveImportHourly;
    const bool timeColumn = format == CurveImportTimeColumn;
    if (columns.size() != (timeColumn ? 2u : 1u) ||
        std::any_of(columns.begin(), columns.end(), [](int c) { return c < 0; }))
    {
        result.error = CurveImportResult::Columns;
        return result;
    }
    double factor = 1;
    if (timeColumn)
    {
        std::size_t i = 0;
        while (i < timeUnit.size() && (timeUnit[i] == ' ' || timeUnit[i] == '\t'))
            ++i;
        const char* p = timeUnit.data() + i;
        const char* end = timeUnit.data() + timeUnit.size();
        if (p < end && *p == '+')
            ++p;
        double parsed = 0;
        const auto r = std::from_chars(p, end, parsed, std::chars_format::general);
        // A field without a number keeps the factor 1; a number must be finite and above 0.
        if (r.ec == std::errc::result_out_of_range ||
            (r.ec == std::errc() && !(std::isfinite(parsed) && parsed > 0)))
        {
            result.error = CurveImportResult::TimeUnit;
            return result;
        }
        if (r.ec == std::errc())
            factor = parsed;
    }
    const long rows = static_cast<long>(table.rows.size());
    if (startRow < 1 || startRow > rows)
    {
        result.error = CurveImportResult::StartRow;
        return result;
    }

    std::vector<double> monthStarts;
    ky::heat_conduction_2d::monthBoundaryTimes(monthStarts);
    auto number = [&](std::size_t row, int column, double& out)
    {
        const std::vector<std::wstring>& cells = table.rows[row];
        if (static_cast<std::size_t>(column) < cells.size() && parseCsvNumber(cells[column], out))
            return true;
        result.error = CurveImportResult::BadCell;
        result.row = row + 1;
        result.column = static_cast<std::size_t>(column) + 1;
        return false;
    };
    std::vector<CurveImportPoint> points;
    points.reserve(static_cast<std::size_t>(rows - startRow + 1));
    for (long r = startRow - 1; r < rows; ++r)
    {
        const std::size_t k = static_cast<std::size_t>(r - (startRow - 1));
        CurveImportPoint point;
        const std::size_t row = static_cast<std::size_t>(r);
        // The time cell comes first in its row, so a bad one is reported first.
        double t = 0;
        if (timeColumn && !number(row, columns.front(), t))
            return result;
        if (!number(row, columns.back(), point.value))
            return result;
        switch (format)
        {
        case CurveImportHourly:
            point.time = static_cast<double>(k) * 3600.0;
            break;
        case CurveImportDaily:
            point.time = static_cast<double>(k) * 86400.0;
            break;
        case CurveImportMonthly:
            point.time = monthStarts[k % 12] + importYear * static_cast<double>(k / 12);
            break;
        default:
        {
            point.time = t * factor;
            if (!std::isfinite(point.time))
            {
                result.error = CurveImportResult::BadCell;
                result.row = row + 1;
                result.column = static_cast<std::size_t>(columns.front()) + 1;
                return result;
            }
        }
        }
        points.push_back(point);
    }
    result.points = std::move(points);
    return result;
}

namespace
{

ImportCurveBuilder::key_t smoothKey(double time, double value, double inWeight, double outWeight)
{
    ImportCurveBuilder::key_t key;
    key.time = time;
    key.value = value;
    key.in_tangent_type = 6;
    key.out_tangent_type = 6;
    key.in_angle = 0;
    key.out_angle = 0;
    key.in_weight = inWeight;
    key.out_weight = outWeight;
    return key;
}

/// Twelve month keys and the closing copy of January at the year's end, cycling both ways.
ImportCurveBuilder monthlyCurve(const double (&values)[12], double weight)
{
    std::vector<double> monthStarts;
    ky::heat_conduction_2d::monthBoundaryTimes(monthStarts);
    ImportCurveBuilder builder;
    for (int i = 0; i < 12; ++i)
        builder.addKey(smoothKey(monthStarts[i], values[i], weight, weight));
    builder.addKey(smoothKey(importYear, values[0], weight, weight));
    builder.pre_infinity = 2;
    builder.post_infinity = 2;
    return builder;
}

} // namespace

ImportCurveBuilder climaticTemperatureCurve(const float (&temperatures)[12])
{
    double values[12];
    for (int i = 0; i < 12; ++i)
        values[i] = temperatures[i];
    // A third of January, 31 days.
    return monthlyCurve(values, 31 * 86400.0 / 3);
}

ImportCurveBuilder climaticHumidityCurve(const float (&temperatures)[12],
                                         const float (&pressures)[12])
{
    double values[12];
    for (int i = 0; i < 12; ++i)
    {
        const double s = ky::heat_conduction_2d::saturationPressure(temperatures[i]);
        const double phi = std::abs(s) > 2.220446e-16 ? pressures[i] / s : 0.0;
        values[i] = std::min(phi, 1.0);
    }
    return monthlyCurve(values, static_cast<double>(0.2f));
}

ImportCurveBuilder curveFromPoints(const std::vector<CurveImportPoint>& points)
{
    std::vector<CurveImportPoint> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CurveImportPoint& a, const CurveImportPoint& b)
                     { return a.time < b.time; });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const CurveImportPoint& a, const CurveImportPoint& b)
                             { return a.time == b.time; }),
                 sorted.end());
    ImportCurveBuilder builder;
    const std::size_t n = sorted.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        double in = 0.2, out = 0.2;
        if (n > 1)
        {
            in = i > 0 ? (sorted[i].time - sorted[i - 1].time) / 3 : 0;
            out = i + 1 < n ? (sorted[i + 1].time - sorted[i].time) / 3 : 0;
            if (i == 0)
                in = out;
            if (i + 1 == n)
                out = in;
        }
        builder.keys.push_back(smoothKey(sorted[i].time, sorted[i].value, in, out));
    }
    return builder;
}

} // namespace ZavokInteractiveWidgets
