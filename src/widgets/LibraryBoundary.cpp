/*
 * Turns boundary conditions into items of the tree library and reads them from comma-separated
 * text. The parameter map is the source of truth: names are read from its "name" entry, and the
 * separate `name` member is only a copy that the code here refreshes. Reading a list goes line by
 * line through splitting, number parsing and a freshly built boundary, so a bad line costs only
 * itself and is counted. Checking held values is left to holdBoundaryValues, whose findings become
 * text lines here.
 */
#include "widgets/LibraryBoundary.h"

#include "core/Text.h"
#include "heat_conduction_2d/BoundaryValueCheck.h"
#include "heat_conduction_2d/MaterialValueCheck.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <stdexcept>
#include <string>

namespace ZavokInteractiveWidgets
{

LibraryBoundary::~LibraryBoundary() = default;

// Refreshes the copy from the map on each call, so the returned reference shows a later change of
// the map only after another call.
const std::wstring& LibraryBoundary::getName()
{
    name = getParameterWString("name", parameterMap);
    return name;
}

std::wstring TreeLibraryItemTraits<LibraryBoundary>::displayName(const LibraryBoundary& b)
{
    return getParameterWString("name", b.parameterMap);
}

void TreeLibraryItemTraits<LibraryBoundary>::setDisplayName(LibraryBoundary& b,
                                                            const std::wstring& name)
{
    b.parameterMap["name"] = name;
    b.name = name;
}

bool TreeLibraryItemTraits<LibraryBoundary>::writeCsvRow(std::ostream&, const LibraryBoundary&)
{
    return false;
}

void TreeLibraryItemTraits<LibraryBoundary>::holdValues(LibraryBoundary& b,
                                                        std::vector<std::wstring>& held)
{
    // Changes are collected locally first, so `held` gains no line when the check fails and the
    // exception is thrown.
    std::vector<ky::heat_conduction_2d::HeldBoundaryValue> changed;
    std::string key;
    const std::wstring name = getParameterWString("name", b.parameterMap);
    if (!ky::heat_conduction_2d::holdBoundaryValues(b.parameterMap, changed, key))
    {
        std::string narrow;
        ky::toNarrow(name, narrow);
        throw std::runtime_error("A value in the file is not a number: boundary \"" + narrow +
                                 "\", " + key);
    }
    // The label is the bare key, or kind and key joined by a space when a kind is given.
    for (const auto& c : changed)
        held.push_back(ky::heat_conduction_2d::heldValueLine(
            name, c.kind.empty() ? c.key : c.kind + " " + c.key, c.stored, c.now));
}

std::size_t TreeLibraryItemTraits<LibraryBoundary>::readCsv(std::istream& in,
                                                            std::vector<LibraryBoundary>& rows)
{
    return readBoundaryList(in, rows);
}

namespace
{

/// The fields of one line, split at commas outside double quotes, each without its
/// surrounding quotes and spaces.
std::vector<std::string> splitFields(const std::string& line)
{
    // Starts with one empty field, so back() is valid from the first character on. The line
    // `"Wall, north", 20` yields `Wall, north` and `20`: the first comma lies inside quotes and
    // stays in the field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line)
    {
        if (c == '"')
            quoted = !quoted;
        if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    for (std::string& field : fields)
    {
        // Quotes are still part of the field here and go only at its ends; one in the middle of
        // the text is kept.
        const auto strip = [](char c) { return c == '"' || c == ' ' || c == '\t'; };
        std::size_t begin = 0, end = field.size();
        while (begin < end && strip(field[begin]))
            ++begin;
        while (end > begin && strip(field[end - 1]))
            --end;
        field = field.substr(begin, end - begin);
    }
    return fields;
}

/// The whole field as a finite number, independent of the locale.
bool readNumber(const std::string& field, float& value)
{
    double number = 0;
    const char* first = field.data();
    const char* last = field.data() + field.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, number);
    // The end pointer must reach the end of the field, which refuses "20 C". The limit lies below
    // the largest float, so the cast cannot overflow.
    if (result.ec != std::errc() || result.ptr != last || !std::isfinite(number) ||
        std::fabs(number) > 3.0e38)
        return false;
    value = static_cast<float>(number);
    return true;
}

} // namespace

std::size_t readBoundaryList(std::istream& in, std::vector<LibraryBoundary>& rows)
{
    std::size_t refused = 0;
    std::string line;
    bool first = true;
    while (std::getline(in, line))
    {
        // A UTF-8 byte order mark would otherwise become part of the first boundary's name.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        first = false;
        // getline removes only the newline; files with CRLF line ends leave the carriage return
        // behind.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        const std::vector<std::string> fields = splitFields(line);
        float airTemperature = 0, resistance = 0;
        // An empty third field counts as no resistance given, not as a bad number.
        const bool hasResistance = fields.size() >= 3 && !fields[2].empty();
        if (fields.size() < 2 || fields[0].empty() || !readNumber(fields[1], airTemperature) ||
            (hasResistance && !readNumber(fields[2], resistance)))
        {
            ++refused;
            continue;
        }
        LibraryBoundary boundary;
        std::wstring name;
        ky::toWide(fields[0], name);
        boundary.parameterMap["name"] = name;
        boundary.parameterMap["type"] = std::string("environment_air");
        boundary.parameterMap["air_temperature"] = airTemperature;
        if (hasResistance)
            boundary.parameterMap["surface_resistance"] = resistance;
        boundary.name = name;
        rows.push_back(boundary);
    }
    return refused;
}

std::vector<TreeLibraryRoot> boundaryLibraryRoots(const std::wstring& defaultFolder,
                                                  const std::wstring& userFolder)
{
    TreeLibraryRoot defaults;
    defaults.label = ky::translate("Default boundaries");
    defaults.path = defaultFolder + L"/boundaries.bin";
    defaults.readOnly = true;
    TreeLibraryRoot user;
    user.label = ky::translate("User boundaries");
    user.path = userFolder + L"/boundaries.bin";
    return {defaults, user};
}

} // namespace ZavokInteractiveWidgets
