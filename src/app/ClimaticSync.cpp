/*
 * Finds an edited location by comparing the three on each page, then writes it over all nine. No
 * earlier state is kept: the odd one out is taken as the new one, which relies on the locations
 * having been equal before the edit. Pages are not compared with each other, so pages that differ
 * while each is uniform count as unchanged.
 */
#include "app/ClimaticSync.h"

#include <string>

namespace Termivo
{

namespace
{

const char* const kPages[3] = {"flows", "dew", "mold"};
const char* const kQuantities[3] = {"air_temperature", "temperature", "humidity"};

std::string climaticKey(const char* quantity, const char* field)
{
    return std::string(quantity) + "_climatic_" + field;
}

// One and the same field must differ from both. A country unlike a's alone together with a city
// unlike b's alone gives false.
bool differsFromBoth(const ClimaticLocation& l, const ClimaticLocation& a,
                     const ClimaticLocation& b)
{
    if (l.country != a.country && l.country != b.country)
        return true;
    if (l.city != a.city && l.city != b.city)
        return true;
    if (l.town != a.town && l.town != b.town)
        return true;
    return l.altitude != a.altitude && l.altitude != b.altitude;
}

} // namespace

ClimaticLocation readClimaticLocation(const parameter_map_t& page, const char* quantity)
{
    ClimaticLocation l;
    getParameter(climaticKey(quantity, "country"), page, l.country);
    getParameter(climaticKey(quantity, "city"), page, l.city);
    getParameter(climaticKey(quantity, "town"), page, l.town);
    getParameter(climaticKey(quantity, "altitude"), page, l.altitude);
    return l;
}

// Modulo 3 picks the other two: for j = 0 they are 2 and 1. Towns 5, 5, 7 give 2 when all else is
// equal; with 5, 6, 7 all three qualify and 0 is returned.
int changedClimaticLocation(const ClimaticLocation (&locations)[3])
{
    for (int j = 0; j < 3; ++j)
        if (differsFromBoth(locations[j], locations[(j + 2) % 3], locations[(j + 1) % 3]))
            return j;
    return -1;
}

parameter_map_t synchronizeClimaticLocation(const parameter_map_t& boundary, bool* changed)
{
    bool found = false;
    ClimaticLocation chosen;
    for (const char* page : kPages)
    {
        // A missing page leaves the map empty, so its three locations are equal defaults and it
        // does not count as changed.
        parameter_map_t map;
        getParameter(page, boundary, map);
        ClimaticLocation locations[3];
        for (int q = 0; q < 3; ++q)
            locations[q] = readClimaticLocation(map, kQuantities[q]);
        const int k = changedClimaticLocation(locations);
        if (k >= 0)
        {
            found = true;
            chosen = locations[k];
        }
    }
    if (changed)
        *changed = found;
    parameter_map_t out = boundary;
    if (!found)
        return out;
    for (const char* page : kPages)
    {
        // Starting from the page's present map keeps its unrelated keys.
        parameter_map_t map;
        getParameter(page, out, map);
        for (const char* quantity : kQuantities)
        {
            setParameter(climaticKey(quantity, "country").c_str(), map, chosen.country);
            setParameter(climaticKey(quantity, "city").c_str(), map, chosen.city);
            setParameter(climaticKey(quantity, "town").c_str(), map, chosen.town);
            setParameter(climaticKey(quantity, "altitude").c_str(), map, chosen.altitude);
        }
        setParameter(page, out, map);
    }
    return out;
}

} // namespace Termivo
