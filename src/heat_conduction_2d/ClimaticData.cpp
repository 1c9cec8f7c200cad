#include "heat_conduction_2d/ClimaticData.h"

#include "core/Text.h"

#include <boost/lexical_cast.hpp>
#include <boost/tokenizer.hpp>

#include <cmath>
#include <fstream>
#include <istream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

typedef boost::escaped_list_separator<wchar_t> Separator;
typedef boost::tokenizer<Separator, std::wstring::const_iterator, std::wstring> Tokenizer;

const char* const citiesFileName = "climaticCities.csv";
const char* const townsFileName = "climaticTowns.csv";

// The row has fewer fields than its record needs.
class MissingField : public std::runtime_error
{
public:
    MissingField() : std::runtime_error("Parse error on climatic city!") {}
};

// A numeric field that does not hold a usable number.
class BadNumber : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Walks the tokens of one line; a missing token is the row's parse error.
class TokenReader
{
public:
    explicit TokenReader(const Tokenizer& tokens) : it(tokens.begin()), end(tokens.end()) {}

    const std::wstring& next()
    {
        if (it == end)
            throw MissingField();
        current = *it;
        ++it;
        ++column;
        return current;
    }

    /// The next field as a number; "nan", "inf" and values beyond the type's range are
    /// refused: every later formula would carry them silently.
    template <class T> T number()
    {
        const std::wstring& text = next();
        T value{};
        try
        {
            value = boost::lexical_cast<T>(text);
        }
        catch (const boost::bad_lexical_cast& e)
        {
            // A number beyond the type's range is refused like an infinite one.
            if constexpr (std::is_floating_point<T>::value)
            {
                long double wide = 0;
                if (boost::conversion::try_lexical_convert(text, wide))
                    throw BadNumber(columnText() + notFinite(text));
            }
            throw BadNumber(columnText() + e.what());
        }
        if constexpr (std::is_floating_point<T>::value)
        {
            if (!std::isfinite(value))
                throw BadNumber(columnText() + notFinite(text));
        }
        return value;
    }

private:
    static std::string notFinite(const std::wstring& text)
    {
        std::string narrow;
        toNarrow(text, narrow);
        return "\"" + narrow + "\" is not a finite number";
    }

    std::string columnText() const { return "column " + std::to_string(column) + ": "; }

    Tokenizer::iterator it;
    Tokenizer::iterator end;
    std::wstring current;
    int column = 0;
};

Separator csvSeparator()
{
    return Separator(L'\\', L',', L'"');
}

// A file written on Windows ends its lines with CR LF; getline leaves the CR behind.
bool readLine(std::wistream& in, std::wstring& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == L'\r')
        line.pop_back();
    return true;
}

std::string rowError(const std::wstring& country, int row, const char* file)
{
    std::string name;
    toNarrow(country, name);
    return "Parse error on climatic city loading country " + name + " at line " +
           std::to_string(row) + " in " + file;
}

// Parses every data row of `in` into `rows`; failures carry the country, row and file.
template <class Row, class Parse>
void loadRows(std::wistream& in, std::vector<Row>& rows, Parse parse, const std::wstring& country,
              const char* file)
{
    rows.clear();
    std::wstring line;
    readLine(in, line); // header
    int row = 1;
    while (readLine(in, line))
    {
        try
        {
            rows.push_back(parse(line));
        }
        catch (const MissingField&)
        {
            throw std::runtime_error(rowError(country, row, file));
        }
        catch (const BadNumber& e)
        {
            throw std::runtime_error(rowError(country, row, file) + ": " + e.what());
        }
        catch (const std::runtime_error& e) // the tokenizer's escape errors
        {
            throw std::runtime_error(rowError(country, row, file) + ": " + e.what());
        }
        ++row;
    }
}

// The whole file as wide text; false when it cannot be opened or read.
bool readWideFile(const std::string& path, std::wstring& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string utf8;
    readTextStream(
        file, [&utf8](std::istream& in)
        { utf8.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()); });
    if (file.bad())
        return false;
    // toWide stops at a NUL; the text of a CSV file holds none.
    toWide(utf8, text);
    return true;
}

} // namespace

ClimaticData::ClimaticData(const std::wstring& countryName, const std::wstring& countryCode)
    : countryName(countryName), countryCode(countryCode)
{
}

ClimaticCity ClimaticData::parseCity(const std::wstring& line)
{
    const Tokenizer tokens(line, csvSeparator());
    TokenReader reader(tokens);
    ClimaticCity city;
    reader.next();
    city.code = reader.next();
    city.zone = reader.number<std::int32_t>();
    city.name = reader.next();
    city.altitude = reader.number<float>();
    for (float& t : city.temperatures)
        t = reader.number<float>();
    for (float& p : city.vapourPressures)
        p = reader.number<float>();
    return city;
}

ClimaticTown ClimaticData::parseTown(const std::wstring& line)
{
    const Tokenizer tokens(line, csvSeparator());
    TokenReader reader(tokens);
    ClimaticTown town;
    town.name = reader.next();
    town.code = reader.next();
    town.area = reader.next();
    town.altitude = reader.number<float>();
    town.value = reader.number<float>();
    town.number = reader.number<std::int32_t>();
    return town;
}

void ClimaticData::load(std::wistream& citiesIn, std::wistream& townsIn)
{
    loadRows(citiesIn, cities, &ClimaticData::parseCity, countryName, citiesFileName);
    loadRows(townsIn, towns, &ClimaticData::parseTown, countryName, townsFileName);
}

bool loadClimaticDataFolder(const std::string& folder, ClimaticData& data)
{
    std::wstring citiesText, townsText;
    if (!readWideFile(folder + "/" + citiesFileName, citiesText) ||
        !readWideFile(folder + "/" + townsFileName, townsText))
        return false;
    std::wistringstream cities(citiesText), towns(townsText);
    data.load(cities, towns);
    return true;
}

} // namespace heat_conduction_2d
} // namespace ky
