// One material as a row of the material library's CSV export and import.
//
// Rows are written as RFC 4180 records: a text field is quoted when it holds a comma, a quote,
// a line break or blanks at either end, with its quotes doubled. Older rows were never quoted;
// the reader still takes them, splitting at every comma and dropping blanks and quotes at both
// ends of each field.

#include "core/Text.h"
#include "heat_conduction_2d/Material.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

constexpr std::size_t csvFieldCount = 19;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string quoted(const std::string& text)
{
    const bool needsQuotes = text.find_first_of(",\"\r\n") != std::string::npos ||
                             (!text.empty() && (isBlank(text.front()) || isBlank(text.back())));
    if (!needsQuotes)
        return text;
    std::string out = "\"";
    for (char c : text)
    {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Splits one record off the stream. A quoted field may span lines. Returns false when the
// record grows beyond the limit; the rest of its physical line is then skipped.
bool readRecord(std::istream& in, std::vector<std::string>& fields)
{
    fields.assign(1, std::string());
    std::string raw; // unquoted text of the current field, trimmed afterwards
    std::string* field = &fields.back();
    bool inQuotes = false;
    bool wasQuoted = false; // current field had a quoted part: keep its text as it is
    std::size_t length = 0;

    auto finishField = [&]()
    {
        if (!wasQuoted)
        {
            // Old rows: blanks and quotes at both ends are not part of the field.
            const auto first = raw.find_first_not_of(" \t\r\n\"");
            const auto last = raw.find_last_not_of(" \t\r\n\"");
            *field =
                first == std::string::npos ? std::string() : raw.substr(first, last - first + 1);
        }
        raw.clear();
    };

    std::istream::int_type ic;
    while ((ic = in.get()) != std::istream::traits_type::eof())
    {
        const char c = std::istream::traits_type::to_char_type(ic);
        if (++length > Material::maxCsvRecordLength)
        {
            if (c != '\n')
                in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            return false;
        }
        if (inQuotes)
        {
            if (c != '"')
                *field += c;
            else if (in.peek() == '"')
            {
                in.get();
                ++length;
                *field += '"';
            }
            else
                inQuotes = false;
            continue;
        }
        if (c == '\n')
            break;
        if (c == ',')
        {
            finishField();
            fields.emplace_back();
            field = &fields.back();
            wasQuoted = false;
            continue;
        }
        if (c == '"' && !wasQuoted && raw.find_first_not_of(" \t") == std::string::npos)
        {
            // Opening quote (after blanks only): an RFC 4180 field.
            raw.clear();
            wasQuoted = true;
            inQuotes = true;
            continue;
        }
        if (wasQuoted)
        {
            // Text after the closing quote: blanks are dropped, anything else is kept.
            if (!isBlank(c))
                *field += c;
            continue;
        }
        raw += c;
    }
    finishField();
    return true;
}

/// The field as a number, 0 when it holds none (old rows leave fields empty). False for a
/// number that is not finite: "nan", "inf", or beyond the type's range.
template <class T> bool parseNumber(const std::string& text, T& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    value = T{};
    // Locale-independent: the decimal point stays "." whatever the user interface's locale.
    const auto result = std::from_chars(first, last, value);
    if constexpr (std::is_floating_point<T>::value)
    {
        if (result.ec == std::errc() && !std::isfinite(value))
            return false;
        if (result.ec == std::errc::result_out_of_range)
        {
            // Too large is refused, too small is 0.
            long double wide = 0;
            const auto widened = std::from_chars(first, last, wide);
            const bool tooLarge =
                widened.ec == std::errc()
                    ? std::fabs(wide) > static_cast<long double>(std::numeric_limits<T>::max())
                    : text.find_first_of("eE") == std::string::npos ||
                          text.find_first_of("-", text.find_first_of("eE")) == std::string::npos;
            value = T{};
            return !tooLarge;
        }
    }
    if (result.ec != std::errc())
        value = T{};
    return true;
}

std::int32_t parseInt(const std::string& text)
{
    long long value = 0;
    parseNumber(text, value);
    return static_cast<std::int32_t>(std::clamp<long long>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The text conversions stop at a NUL; a name may hold one, and must come back whole.
std::string narrowKeepingNul(const std::wstring& text)
{
    std::string out, part;
    for (std::size_t start = 0;;)
    {
        const std::size_t nul = text.find(L'\0', start);
        toNarrow(text.substr(start, nul == std::wstring::npos ? std::wstring::npos : nul - start),
                 part);
        out += part;
        if (nul == std::wstring::npos)
            return out;
        out += '\0';
        start = nul + 1;
    }
}

std::wstring wideKeepingNul(const std::string& text)
{
    std::wstring out, part;
    for (std::size_t start = 0;;)
    {
        const std::size_t nul = text.find('\0', start);
        toWide(text.substr(start, nul == std::string::npos ? std::string::npos : nul - start),
               part);
        out += part;
        if (nul == std::string::npos)
            return out;
        out += L'\0';
        start = nul + 1;
    }
}

// The numeric fields by index (the name is field 0); messages count columns from 1.
constexpr std::size_t realFields[] = {1, 2, 7, 8, 9, 10, 11, 12, 16, 17};
constexpr std::size_t floatFields[] = {13, 14, 15};

} // namespace

bool Material::writeCsvRow(std::ostream& out) const
{
    std::ostringstream row;
    row.imbue(std::locale::classic());
    row << quoted(narrowKeepingNul(name)) << ',' << conductivity.x << ',' << conductivity.y << ','
        << (isotropic ? 1 : 0) << ',' << static_cast<std::int32_t>(type) << ',' << cavity_type
        << ',' << flow_direction << ',' << emissivity << ',' << vapourDiffusion << ','
        << volumetricMass << ',' << dynamicViscosity << ',' << gasConductivity << ','
        << specificThermalCapacity << ',' << color.x << ',' << color.y << ',' << color.z << ','
        << thickness << ',' << layer_thickness << ',';
    row << quoted(narrowKeepingNul(notes));
    out << row.str();
    return true;
}

bool Material::readCsvRow(std::istream& in, std::string* error)
{
    if (error)
        error->clear();
    if (in.peek() == std::istream::traits_type::eof())
        return false;
    std::vector<std::string> f;
    if (!readRecord(in, f))
    {
        if (error)
            *error = "record longer than " + std::to_string(maxCsvRecordLength) + " bytes";
        return false;
    }
    f.resize(std::min(f.size(), csvFieldCount));
    const std::size_t n = f.size();

    // A non-finite number refuses the whole row before anything changes.
    auto finite = [&](std::size_t i, auto probe)
    {
        if (i >= n || parseNumber(f[i], probe))
            return true;
        if (error)
            *error =
                "column " + std::to_string(i + 1) + ": \"" + f[i] + "\" is not a finite number";
        return false;
    };
    for (std::size_t i : realFields)
        if (!finite(i, 0.0))
            return false;
    for (std::size_t i : floatFields)
        if (!finite(i, 0.0f))
            return false;

    bool named = false;
    if (n > 0 && !f[0].empty())
    {
        name = wideKeepingNul(f[0]);
        named = true;
    }
    bool positive = false;
    auto readPositive = [&](std::size_t i, double& member)
    {
        if (i < n)
        {
            parseNumber(f[i], member);
            positive = positive || member > 0;
        }
    };
    auto readDouble = [&](std::size_t i, double& member)
    {
        if (i < n)
            parseNumber(f[i], member);
    };
    auto readFloat = [&](std::size_t i, float& member)
    {
        if (i < n)
            parseNumber(f[i], member);
    };
    auto readInt = [&](std::size_t i, std::int32_t& member)
    {
        if (i < n)
            member = parseInt(f[i]);
    };

    readPositive(1, conductivity.x);
    readPositive(2, conductivity.y);
    if (n > 3)
        isotropic = f[3] != "0";
    if (n > 4)
        type = static_cast<Type>(parseInt(f[4]));
    readInt(5, cavity_type);
    readInt(6, flow_direction);
    readPositive(7, emissivity);
    readPositive(8, vapourDiffusion);
    readDouble(9, volumetricMass);
    readDouble(10, dynamicViscosity);
    readDouble(11, gasConductivity);
    readDouble(12, specificThermalCapacity);
    readFloat(13, color.x);
    readFloat(14, color.y);
    readFloat(15, color.z);
    readDouble(16, thickness);
    readDouble(17, layer_thickness);
    if (n > 18)
        notes = wideKeepingNul(f[18]);

    thickness = 0.05;
    return named && positive;
}

} // namespace heat_conduction_2d
} // namespace ky
