#pragma once
// The property bag of the whole system and its typed, never-throwing read access.
//
// Getters look keys up without inserting them, write their output only on
// success and never parse text: a held "1.5" is not a number. Text may be held
// narrow (UTF-8) or wide; the string getters accept both.

#include "core/Vec.h"

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef std::map<std::string, boost::any> parameter_map_t;
typedef std::vector<parameter_map_t> ParameterVector;

namespace ky
{
using ::parameter_map_t;
using ::ParameterVector;

namespace heat_conduction_2d
{
class SectionElement;
}

/// Numeric conversion of a held value. The held type must be exactly one of
/// float, double, int, unsigned long, unsigned int, long, short, unsigned short,
/// char (taken as signed), unsigned char, long double or bool (tested in that
/// order); anything else, an empty value included, gives false and leaves `out`.
bool anyToDouble(const boost::any& value, double& out);
bool anyToFloat(const boost::any& value, float& out);
/// True in `out` when the held number is not 0 (a NaN is not 0).
bool anyToBool(const boost::any& value, bool& out);
/// As anyToDouble, truncated toward zero and clamped to the int range (NaN gives 0).
bool anyToInt(const boost::any& value, int& out);

/// True when the key exists, even with an empty value.
bool hasParameter(const char* key, const parameter_map_t& map);
bool getDoubleParameter(const char* key, const parameter_map_t& map, double& out);
bool getFloatParameter(const char* key, const parameter_map_t& map, float& out);
bool getBoolParameter(const char* key, const parameter_map_t& map, bool& out);
/// The value as float, 0 when missing or not numeric.
float floatParameter(const char* key, const parameter_map_t& map);
/// The value as bool, false when missing or not numeric.
bool boolParameter(const char* key, const parameter_map_t& map);
/// A held std::string is copied, a held std::wstring converted to UTF-8.
bool getStringParameter(const char* key, const parameter_map_t& map, std::string& out);
/// A held std::wstring is copied, a held std::string converted from UTF-8.
bool getWStringParameter(const char* key, const parameter_map_t& map, std::wstring& out);
/// Exactly a vec4<float>; a vec4<double> is not a colour.
bool getColorParameter(const char* key, const parameter_map_t& map, math::vec4<float>& out);
/// `out` becomes a copy of the held map (its old entries removed first). Given the
/// held map itself as `out`, succeeds and changes nothing.
bool getNestedParameterMap(const char* key, const parameter_map_t& map, parameter_map_t& out);

/// Addresses of objects inside the map's values: valid until the key is assigned,
/// erased or the map destroyed. Callers may change the object in place.
parameter_map_t* findParameterMap(const char* key, parameter_map_t& map);
const parameter_map_t* findParameterMap(const char* key, const parameter_map_t& map);
bool getParameterMapPointer(const char* key, parameter_map_t& map, parameter_map_t*& out);
bool getParameterVectorPointer(const char* key, parameter_map_t& map, ParameterVector*& out);
bool getAnyVectorPointer(const char* key, parameter_map_t& map, std::vector<boost::any>*& out);

} // namespace ky

/// The text under `key` as getStringParameter gives it; empty when missing or not text.
std::string getParameterString(const char* key, const parameter_map_t& map);
/// The text under `key` as ky::getWStringParameter gives it (a narrow value read as UTF-8);
/// empty when missing or not text.
std::wstring getParameterWString(const char* key, const parameter_map_t& map);

/// Copies the value held under `key` when it is exactly a T.
template <class T> bool getParameter(const std::string& key, const parameter_map_t& map, T& out)
{
    auto it = map.find(key);
    if (it == map.end())
        return false;
    const T* held = boost::any_cast<T>(&it->second);
    if (!held)
        return false;
    out = *held;
    return true;
}

/// Nested maps: as ky::getNestedParameterMap (clears `out` first; no-op on itself).
template <>
bool getParameter<parameter_map_t>(const std::string& key, const parameter_map_t& map,
                                   parameter_map_t& out);

/// The address of the T held under `key`, without copying.
template <class T> bool findParameter(const std::string& key, parameter_map_t& map, T*& out)
{
    auto it = map.find(key);
    if (it == map.end())
        return false;
    T* held = boost::any_cast<T>(&it->second);
    if (!held)
        return false;
    out = held;
    return true;
}

/// Stores boost::any(value) under `key`, replacing an old value.
template <class T> void setParameter(const char* key, parameter_map_t& map, const T& value)
{
    map[key] = boost::any(value);
}
/// String literals are stored as std::string / std::wstring, never as pointers.
inline void setParameter(const char* key, parameter_map_t& map, const char* value)
{
    map[key] = boost::any(std::string(value));
}
inline void setParameter(const char* key, parameter_map_t& map, const wchar_t* value)
{
    map[key] = boost::any(std::wstring(value));
}

/// The held number as int (floating types truncated toward zero); false when missing or
/// not one of the numeric types of ky::anyToDouble.
bool getParameterInt(const char* key, const parameter_map_t& map, int& out);
