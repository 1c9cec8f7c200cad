#pragma once
// Loading the climatic data of the countries the program folder holds: one sub-folder of
// "Data" per country with "climaticCities.csv" and "climaticTowns.csv". Italy comes first and
// its absence is reported; other countries load silently.

#include "heat_conduction_2d/ClimaticData.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Termivo
{

class ClimaticLoader
{
public:
    /// Shows one message to the user (the application shows a message box).
    typedef std::function<void(const std::wstring&)> message_sink_t;

    /// `dataFolder` holds the country folders ("Data" relative to the working directory in the
    /// program).
    ClimaticLoader(const std::wstring& dataFolder, message_sink_t message);

    /// Loads the country folder `key` as a country named `name` with code `code`; attempted once
    /// per key. When `verbose`, a repeated key, missing files or a damaged file are reported
    /// (the texts name the country); otherwise failures are silent. A failed country is not
    /// added.
    void load(const std::wstring& key, const std::wstring& name, const std::wstring& code,
              bool verbose);
    /// Italy ("it_IT" as "Italia", code "IT", verbose), then every other sub-folder in the
    /// order the file system lists them (silently, named after the folder).
    void loadAll();

    const std::vector<ky::heat_conduction_2d::ClimaticData>& countries() const { return data; }
    std::vector<ky::heat_conduction_2d::ClimaticData>& countries() { return data; }

private:
    std::wstring dataFolder;
    message_sink_t message;
    std::vector<ky::heat_conduction_2d::ClimaticData> data;
    std::set<std::wstring> attempted;
};

} // namespace Termivo
