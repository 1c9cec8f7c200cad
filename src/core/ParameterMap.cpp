#include "core/ParameterMap.h"

#include "core/Text.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace ky
{
namespace
{

// Tests the held type against the numeric list, in the fixed order, and hands the
// value as long double (wide enough for every listed type without loss).
bool heldNumber(const boost::any& value, long double& out)
{
    const std::type_info& t = value.type();
    if (t == typeid(float))
        out = boost::any_cast<float>(value);
    else if (t == typeid(double))
        out = boost::any_cast<double>(value);
    else if (t == typeid(int))
        out = boost::any_cast<int>(value);
    else if (t == typeid(unsigned long))
        out = boost::any_cast<unsigned long>(value);
    else if (t == typeid(unsigned int))
        out = boost::any_cast<unsigned int>(value);
    else if (t == typeid(long))
        out = boost::any_cast<long>(value);
    else if (t == typeid(short))
        out = boost::any_cast<short>(value);
    else if (t == typeid(unsigned short))
        out = boost::any_cast<unsigned short>(value);
    else if (t == typeid(char))
        out = static_cast<signed char>(boost::any_cast<char>(value));
    else if (t == typeid(unsigned char))
        out = boost::any_cast<unsigned char>(value);
    else if (t == typeid(long double))
        out = boost::any_cast<long double>(value);
    else if (t == typeid(bool))
        out = boost::any_cast<bool>(value) ? 1 : 0;
    else
        return false;
    return true;
}

const boost::any* lookup(const char* key, const parameter_map_t& map)
{
    auto it = map.find(std::string(key));
    return it == map.end() ? nullptr : &it->second;
}

boost::any* lookup(const char* key, parameter_map_t& map)
{
    auto it = map.find(std::string(key));
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

bool anyToDouble(const boost::any& value, double& out)
{
    long double v;
    if (!heldNumber(value, v))
        return false;
    out = static_cast<double>(v);
    return true;
}

bool anyToFloat(const boost::any& value, float& out)
{
    long double v;
    if (!heldNumber(value, v))
        return false;
    out = static_cast<float>(v);
    return true;
}

bool anyToBool(const boost::any& value, bool& out)
{
    long double v;
    if (!heldNumber(value, v))
        return false;
    out = v != 0;
    return true;
}

namespace
{

// A floating value truncated toward zero; outside the int range, and NaN, read as INT_MIN.
// The range is checked before the conversion, which would be undefined otherwise.
template <class F> int floatingToInt(F v)
{
    if (!(v > static_cast<F>(-2147483649.0L) && v < static_cast<F>(2147483648.0L)))
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// The low 32 bits read as a two's-complement int, without a narrowing conversion.
int low32AsInt(std::uint64_t v)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(v & 0xffffffffu);
    std::int32_t out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

} // namespace

bool anyToInt(const boost::any& value, int& out)
{
    const std::type_info& t = value.type();
    if (t == typeid(float))
        out = floatingToInt(boost::any_cast<float>(value));
    else if (t == typeid(double))
        out = floatingToInt(boost::any_cast<double>(value));
    else if (t == typeid(int))
        out = boost::any_cast<int>(value);
    else if (t == typeid(unsigned long))
        out = low32AsInt(boost::any_cast<unsigned long>(value));
    else if (t == typeid(unsigned int))
        out = low32AsInt(boost::any_cast<unsigned int>(value));
    else if (t == typeid(long))
        out = low32AsInt(static_cast<std::uint64_t>(boost::any_cast<long>(value)));
    else if (t == typeid(short))
        out = boost::any_cast<short>(value);
    else if (t == typeid(unsigned short))
        out = boost::any_cast<unsigned short>(value);
    else if (t == typeid(char))
        out = static_cast<signed char>(boost::any_cast<char>(value));
    else if (t == typeid(unsigned char))
        out = boost::any_cast<unsigned char>(value);
    else if (t == typeid(long double))
        out = floatingToInt(boost::any_cast<long double>(value));
    else if (t == typeid(bool))
        out = boost::any_cast<bool>(value) ? 1 : 0;
    else
        return false;
    return true;
}

bool hasParameter(const char* key, const parameter_map_t& map)
{
    return lookup(key, map) != nullptr;
}

bool getDoubleParameter(const char* key, const parameter_map_t& map, double& out)
{
    const boost::any* v = lookup(key, map);
    return v && anyToDouble(*v, out);
}

bool getFloatParameter(const char* key, const parameter_map_t& map, float& out)
{
    const boost::any* v = lookup(key, map);
    return v && anyToFloat(*v, out);
}

bool getBoolParameter(const char* key, const parameter_map_t& map, bool& out)
{
    const boost::any* v = lookup(key, map);
    return v && anyToBool(*v, out);
}

float floatParameter(const char* key, const parameter_map_t& map)
{
    float f = 0;
    return getFloatParameter(key, map, f) ? f : 0.0f;
}

bool boolParameter(const char* key, const parameter_map_t& map)
{
    bool b = false;
    return getBoolParameter(key, map, b) ? b : false;
}

bool getStringParameter(const char* key, const parameter_map_t& map, std::string& out)
{
    const boost::any* v = lookup(key, map);
    if (!v)
        return false;
    if (const std::string* s = boost::any_cast<std::string>(v))
    {
        out = *s;
        return true;
    }
    if (const std::wstring* w = boost::any_cast<std::wstring>(v))
    {
        toNarrow(*w, out);
        return true;
    }
    return false;
}

bool getWStringParameter(const char* key, const parameter_map_t& map, std::wstring& out)
{
    const boost::any* v = lookup(key, map);
    if (!v)
        return false;
    if (const std::wstring* w = boost::any_cast<std::wstring>(v))
    {
        out = *w;
        return true;
    }
    if (const std::string* s = boost::any_cast<std::string>(v))
    {
        toWide(*s, out);
        return true;
    }
    return false;
}

bool getColorParameter(const char* key, const parameter_map_t& map, math::vec4<float>& out)
{
    return ::getParameter(key, map, out);
}

bool getNestedParameterMap(const char* key, const parameter_map_t& map, parameter_map_t& out)
{
    const boost::any* v = lookup(key, map);
    if (!v)
        return false;
    const parameter_map_t* held = boost::any_cast<parameter_map_t>(v);
    if (!held)
        return false;
    if (held != &out)
        out = *held;
    return true;
}

parameter_map_t* findParameterMap(const char* key, parameter_map_t& map)
{
    boost::any* v = lookup(key, map);
    return v ? boost::any_cast<parameter_map_t>(v) : nullptr;
}

const parameter_map_t* findParameterMap(const char* key, const parameter_map_t& map)
{
    const boost::any* v = lookup(key, map);
    return v ? boost::any_cast<parameter_map_t>(v) : nullptr;
}

bool getParameterMapPointer(const char* key, parameter_map_t& map, parameter_map_t*& out)
{
    return ::findParameter(key, map, out);
}

bool getParameterVectorPointer(const char* key, parameter_map_t& map, ParameterVector*& out)
{
    return ::findParameter(key, map, out);
}

bool getAnyVectorPointer(const char* key, parameter_map_t& map, std::vector<boost::any>*& out)
{
    return ::findParameter(key, map, out);
}

} // namespace ky

std::string getParameterString(const char* key, const parameter_map_t& map)
{
    std::string s;
    return ky::getStringParameter(key, map, s) ? s : std::string();
}

std::wstring getParameterWString(const char* key, const parameter_map_t& map)
{
    std::wstring s;
    return ky::getWStringParameter(key, map, s) ? s : std::wstring();
}

template <>
bool getParameter<parameter_map_t>(const std::string& key, const parameter_map_t& map,
                                   parameter_map_t& out)
{
    return ky::getNestedParameterMap(key.c_str(), map, out);
}

bool getParameterInt(const char* key, const parameter_map_t& map, int& out)
{
    auto it = map.find(std::string(key));
    return it != map.end() && ky::anyToInt(it->second, out);
}
