#include "core/Interfaces.h"

#include <boost/uuid/string_generator.hpp>

#include <stdexcept>

namespace ky
{

interface_id_t parseInterfaceId(const std::string& text)
{
    // The generator also accepts forms without braces or dashes; ids are always written in
    // the braced form, so anything else is a programming error.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}')
        throw std::runtime_error("Invalid interface id: " + text);
    try
    {
        return boost::uuids::string_generator()(text);
    }
    catch (const std::exception&)
    {
        throw std::runtime_error("Invalid interface id: " + text);
    }
}

const interface_id_t& simulatorInterfaceId()
{
    static const interface_id_t id = parseInterfaceId("{26F662A5-CC9D-4596-92AB-7306DBDD20D4}");
    return id;
}

const interface_id_t& taskInterfaceId()
{
    static const interface_id_t id = parseInterfaceId("{851F2D36-F966-4ec5-9C24-251390A3B744}");
    return id;
}

} // namespace ky
