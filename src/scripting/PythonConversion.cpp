/*
 * Turns native values held in boost::any into Python objects and back, choosing the form from the
 * exact stored type in one direction and from the Python type in the other. Three recursive walks
 * do the work: toPython and plainValue, each with its own map and list helpers, and fromPython
 * with dictFromPython and listFromPython. Each walk carries a depth that tooDeep checks and builds
 * its containers locally, so a failure part way discards what was built. The functions at the end
 * start a walk at depth 0 and write to the caller's `out` only when the result is complete.
 */
#include "scripting/PythonApi.h"

#include "scripting/PythonConversion.h"

#include "core/Vec.h"
#include "scripting/PythonModule.h"

#include <climits>
#include <string>
#include <typeinfo>
#include <utility>

namespace Termivo
{
namespace
{

// True means that a RecursionError is already set, so the caller only has to return its own
// failure value. The limit itself is still allowed: depth 200 passes and 201 fails.
bool tooDeep(int depth)
{
    if (depth <= maxPythonNestingDepth)
        return false;
    PyErr_SetString(PyExc_RecursionError,
                    "maximum nesting depth exceeded while converting a value");
    return true;
}

// Gives a pointer into the any, not a copy, and null when the stored type is not exactly T.
// Callers that dereference it at once have compared the typeid first.
template <class T> const T* held(const boost::any& value)
{
    return boost::any_cast<T>(&value);
}

// Both floats exist before either goes into the list, because PyList_SET_ITEM takes over the
// reference it is given. Until then this function owns them, and one branch can release everything
// whichever step failed.
PyObject* vec2ToList(double x, double y)
{
    PyObject* list = PyList_New(2);
    if (!list)
        return nullptr;
    PyObject* first = PyFloat_FromDouble(x);
    PyObject* second = first ? PyFloat_FromDouble(y) : nullptr;
    if (!second)
    {
        Py_XDECREF(first);
        Py_DECREF(list);
        return nullptr;
    }
    PyList_SET_ITEM(list, 0, first);
    PyList_SET_ITEM(list, 1, second);
    return list;
}

PyObject* mapToPython(PyObject* module, const parameter_map_t& map, int depth);
PyObject* vectorToPython(PyObject* module, const std::vector<boost::any>& vector, int depth);
PyObject* mapsToPython(PyObject* module, const ParameterVector& vector, int depth);

// An any is matched by exact type, so a long is not found under int and each width needs its own
// branch. Containers pass depth + 1 to their helper, which converts its elements from that depth
// on.
PyObject* toPython(PyObject* module, const boost::any& value, int depth)
{
    if (tooDeep(depth))
        return nullptr;
    const std::type_info& type = value.type();
    if (type == typeid(float))
        return PyFloat_FromDouble(*held<float>(value));
    if (type == typeid(double))
        return PyFloat_FromDouble(*held<double>(value));
    if (type == typeid(int))
        return PyLong_FromLong(*held<int>(value));
    if (type == typeid(unsigned long))
        return PyLong_FromUnsignedLong(*held<unsigned long>(value));
    if (type == typeid(unsigned int))
        return PyLong_FromUnsignedLong(*held<unsigned int>(value));
    if (type == typeid(long))
        return PyLong_FromLong(*held<long>(value));
    if (type == typeid(short))
        return PyLong_FromLong(*held<short>(value));
    if (type == typeid(unsigned short))
        return PyLong_FromUnsignedLong(*held<unsigned short>(value));
    // Plain char is signed on some platforms and unsigned on others; the cast gives the same
    // number on both, so a byte 0xFF becomes -1.
    if (type == typeid(char))
        return PyLong_FromLong(static_cast<signed char>(*held<char>(value)));
    if (type == typeid(unsigned char))
        return PyLong_FromUnsignedLong(*held<unsigned char>(value));
    if (type == typeid(long double))
        return PyFloat_FromDouble(static_cast<double>(*held<long double>(value)));
    if (type == typeid(bool))
        return PyBool_FromLong(*held<bool>(value) ? 1 : 0);
    // The size is passed along, so a zero byte does not cut the text short. The null error handler
    // means strict decoding: bytes that are not UTF-8 raise UnicodeDecodeError and fail the whole
    // conversion.
    if (type == typeid(std::string))
    {
        const std::string& text = *held<std::string>(value);
        return PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), nullptr);
    }
    if (type == typeid(std::wstring))
    {
        const std::wstring& text = *held<std::wstring>(value);
        return PyUnicode_FromWideChar(text.data(), static_cast<Py_ssize_t>(text.size()));
    }
    if (type == typeid(parameter_map_t))
        return mapToPython(module, *held<parameter_map_t>(value), depth + 1);
    if (type == typeid(std::vector<boost::any>))
        return vectorToPython(module, *held<std::vector<boost::any>>(value), depth + 1);
    if (type == typeid(ParameterVector))
        return mapsToPython(module, *held<ParameterVector>(value), depth + 1);
    if (type == typeid(ky::math::vec2<float>))
    {
        const auto& v = *held<ky::math::vec2<float>>(value);
        return vec2ToList(v.x, v.y);
    }
    if (type == typeid(ky::math::vec2<double>))
    {
        const auto& v = *held<ky::math::vec2<double>>(value);
        return vec2ToList(v.x, v.y);
    }
    // Reached by a long long, a 3-component vector or an empty any, among others; fromPython can
    // take the value out of its holder again.
    return newAnyHolderObject(value);
}

// Entries are converted at the map's own depth, since the caller has already counted the level.
// One failing entry discards the dict, so a partial one is not returned.
PyObject* mapToPython(PyObject* module, const parameter_map_t& map, int depth)
{
    if (tooDeep(depth))
        return nullptr;
    PyObject* dict = PyDict_New();
    if (!dict)
        return nullptr;
    for (const auto& entry : map)
    {
        PyObject* item = toPython(module, entry.second, depth);
        if (!item)
        {
            Py_DECREF(dict);
            return nullptr;
        }
        // PyDict_SetItemString takes a reference of its own, unlike PyList_SET_ITEM, so ours is
        // released whether or not the store worked.
        const int stored = PyDict_SetItemString(dict, entry.first.c_str(), item);
        Py_DECREF(item);
        if (stored < 0)
        {
            Py_DECREF(dict);
            return nullptr;
        }
    }
    return dict;
}

// The list is created at full length with empty slots and filled in order. Releasing it half
// filled is allowed, because destroying a list skips slots that are still null.
PyObject* vectorToPython(PyObject* module, const std::vector<boost::any>& vector, int depth)
{
    if (tooDeep(depth))
        return nullptr;
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(vector.size()));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < vector.size(); ++i)
    {
        PyObject* item = toPython(module, vector[i], depth);
        if (!item)
        {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
    }
    return list;
}

// Each map counts as one level below its list: a ParameterVector that toPython meets at depth 3
// makes its list at 4 and its maps at 5.
PyObject* mapsToPython(PyObject* module, const ParameterVector& vector, int depth)
{
    if (tooDeep(depth))
        return nullptr;
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(vector.size()));
    if (!list)
        return nullptr;
    for (std::size_t i = 0; i < vector.size(); ++i)
    {
        PyObject* item = mapToPython(module, vector[i], depth + 1);
        if (!item)
        {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
    }
    return list;
}

// ---- plain values (no "AnyHolder") -------------------------------------------------------------

enum class PlainResult
{
    Made,   ///< `out` holds a new reference
    NoForm, ///< the value has no plain form; no error set
    Failed  ///< the interpreter failed; its error is set
};

// May name only types that toPython turns into plain objects itself, since plainValue sends
// whatever passes here to toPython. A type listed here without a branch there would come back as
// an AnyHolder.
bool isScalarOrText(const std::type_info& type)
{
    for (const std::type_info* known :
         {&typeid(float), &typeid(double), &typeid(int), &typeid(unsigned long),
          &typeid(unsigned int), &typeid(long), &typeid(short), &typeid(unsigned short),
          &typeid(char), &typeid(unsigned char), &typeid(long double), &typeid(bool),
          &typeid(std::string), &typeid(std::wstring), &typeid(ky::math::vec2<float>),
          &typeid(ky::math::vec2<double>)})
        if (type == *known)
            return true;
    return false;
}

PlainResult madeOrFailed(PyObject* object, PyObject*& out)
{
    out = object;
    return object ? PlainResult::Made : PlainResult::Failed;
}

/// A list of numbers from any container of them.
template <class Container, class Convert>
PyObject* numberList(const Container& values, Convert convert)
{
    // `convert` must return a new reference, or null with the error set; the list takes each
    // reference over. An empty container gives an empty list, not a failure.
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(values.size()));
    if (!list)
        return nullptr;
    Py_ssize_t i = 0;
    for (const auto& value : values)
    {
        PyObject* item = convert(value);
        if (!item)
        {
            Py_DECREF(list);
            return nullptr;
        }
        PyList_SET_ITEM(list, i++, item);
    }
    return list;
}

PyObject* floatOf(double value)
{
    return PyFloat_FromDouble(value);
}

PlainResult plainMap(const parameter_map_t& map, int depth, PyObject*& out);

template <class Element>
PlainResult plainList(const std::vector<Element>& vector, int depth, PyObject*& out);

// The two overloads let plainList treat each element as an any. This one serves elements that
// already are one and passes the reference on without a copy.
inline const boost::any& asAny(const boost::any& value)
{
    return value;
}
// Wraps a copy of a text or a map under its exact type, which is what plainValue looks up. The
// temporary lives until the plainValue call using it has returned.
template <class T> boost::any asAny(const T& value)
{
    return boost::any(value);
}

// Where toPython would make a holder, this answers NoForm and leaves it to the caller what to
// drop. `out` holds a new reference only with Made.
PlainResult plainValue(const boost::any& value, int depth, PyObject*& out)
{
    if (tooDeep(depth))
        return PlainResult::Failed;
    const std::type_info& type = value.type();
    if (isScalarOrText(type))
        return madeOrFailed(toPython(nullptr, value, depth), out);
    if (type == typeid(long long))
        return madeOrFailed(PyLong_FromLongLong(*held<long long>(value)), out);
    if (type == typeid(unsigned long long))
        return madeOrFailed(PyLong_FromUnsignedLongLong(*held<unsigned long long>(value)), out);
    if (type == typeid(ky::math::vec3<float>) || type == typeid(ky::math::vec3<double>))
    {
        // One branch serves both precisions: held gives null for the type that is not stored, so
        // exactly one of the two casts fills `c`.
        std::vector<double> c;
        if (const auto* f = held<ky::math::vec3<float>>(value))
            c = {f->x, f->y, f->z};
        else if (const auto* d = held<ky::math::vec3<double>>(value))
            c = {d->x, d->y, d->z};
        return madeOrFailed(numberList(c, floatOf), out);
    }
    if (type == typeid(ky::math::vec4<float>) || type == typeid(ky::math::vec4<double>))
    {
        std::vector<double> c;
        if (const auto* f = held<ky::math::vec4<float>>(value))
            c = {f->x, f->y, f->z, f->w};
        else if (const auto* d = held<ky::math::vec4<double>>(value))
            c = {d->x, d->y, d->z, d->w};
        return madeOrFailed(numberList(c, floatOf), out);
    }
    if (type == typeid(std::vector<double>))
        return madeOrFailed(numberList(*held<std::vector<double>>(value), floatOf), out);
    if (type == typeid(std::vector<float>))
        return madeOrFailed(numberList(*held<std::vector<float>>(value), floatOf), out);
    if (type == typeid(std::vector<int>))
        return madeOrFailed(
            numberList(*held<std::vector<int>>(value), [](int v) { return PyLong_FromLong(v); }),
            out);
    if (type == typeid(std::vector<std::string>))
        return plainList(*held<std::vector<std::string>>(value), depth + 1, out);
    if (type == typeid(std::vector<std::wstring>))
        return plainList(*held<std::vector<std::wstring>>(value), depth + 1, out);
    if (type == typeid(parameter_map_t))
        return plainMap(*held<parameter_map_t>(value), depth + 1, out);
    if (type == typeid(std::vector<boost::any>))
        return plainList(*held<std::vector<boost::any>>(value), depth + 1, out);
    if (type == typeid(ParameterVector))
        return plainList(*held<ParameterVector>(value), depth + 1, out);
    // Shared result objects, meshes, curves, empty values: nothing a script can read.
    return PlainResult::NoForm;
}

// A map with a = 1.5, b = an empty any and c = "x" gives {'a': 1.5, 'c': 'x'}. NoForm leaves
// `item` null, so skipping an entry leaks nothing, while Failed abandons the whole dict.
PlainResult plainMap(const parameter_map_t& map, int depth, PyObject*& out)
{
    if (tooDeep(depth))
        return PlainResult::Failed;
    PyObject* dict = PyDict_New();
    if (!dict)
        return PlainResult::Failed;
    for (const auto& entry : map)
    {
        PyObject* item = nullptr;
        const PlainResult made = plainValue(entry.second, depth, item);
        if (made == PlainResult::NoForm)
            continue; // the key is left out
        if (made == PlainResult::Failed ||
            PyDict_SetItemString(dict, entry.first.c_str(), item) < 0)
        {
            // `item` is null when the conversion failed and ours when only the store failed, so
            // this release has to accept null.
            Py_XDECREF(item);
            Py_DECREF(dict);
            return PlainResult::Failed;
        }
        Py_DECREF(item);
    }
    out = dict;
    return PlainResult::Made;
}

// NoForm from an element becomes the result of the list: 1, an empty any and 3 together yield
// NoForm. An enclosing map then leaves out that key, and an enclosing list is given up in the same
// way.
template <class Element>
PlainResult plainList(const std::vector<Element>& vector, int depth, PyObject*& out)
{
    if (tooDeep(depth))
        return PlainResult::Failed;
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(vector.size()));
    if (!list)
        return PlainResult::Failed;
    for (std::size_t i = 0; i < vector.size(); ++i)
    {
        PyObject* item = nullptr;
        // An element without a plain form would shift the others: the whole list has none.
        const PlainResult made = plainValue(asAny(vector[i]), depth, item);
        if (made != PlainResult::Made)
        {
            Py_DECREF(list);
            return made;
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
    }
    out = list;
    return PlainResult::Made;
}

// The slot gets the new object before the old one is released, because a release can run arbitrary
// Python code, which must not find a dangling pointer there. Takes over the reference to `object`.
void replaceSlot(PyObject*& slot, PyObject* object)
{
    PyObject* old = slot;
    slot = object;
    Py_XDECREF(old);
}

bool fromPython(PyObject* object, boost::any& out, int depth);

// The map is built locally and swapped in at the end, so a bad key or value leaves `out` as it
// was. An object that is not a dict gives false without a Python error, since the type test comes
// first.
bool dictFromPython(PyObject* object, parameter_map_t& out, int depth)
{
    if (!PyDict_Check(object) || tooDeep(depth))
        return false;
    // A snapshot of the items: converting cannot be disturbed by changes to the dict.
    PyObject* items = PyDict_Items(object);
    if (!items)
        return false;
    parameter_map_t map;
    bool ok = true;
    const Py_ssize_t count = PyList_GET_SIZE(items);
    for (Py_ssize_t i = 0; ok && i < count; ++i)
    {
        PyObject* pair = PyList_GET_ITEM(items, i);
        PyObject* key = PyTuple_GET_ITEM(pair, 0);
        // Raises TypeError for a key that is not a str and UnicodeEncodeError for one with a lone
        // surrogate.
        PyObject* encoded = PyUnicode_AsUTF8String(key);
        if (!encoded)
        {
            ok = false;
            break;
        }
        std::string name(PyBytes_AS_STRING(encoded),
                         static_cast<std::size_t>(PyBytes_GET_SIZE(encoded)));
        Py_DECREF(encoded);
        boost::any value;
        ok = fromPython(PyTuple_GET_ITEM(pair, 1), value, depth + 1);
        if (ok)
            map[name] = std::move(value);
    }
    Py_DECREF(items);
    if (ok)
        out.swap(map);
    return ok;
}

// Elements are checked one level deeper than their list, simple ones too: an int directly inside a
// list at depth 200 is at 201 and fails.
bool listFromPython(PyObject* object, std::vector<boost::any>& out, int depth)
{
    if (!PyList_Check(object) || tooDeep(depth))
        return false;
    // A reference of our own keeps each element alive while it converts.
    std::vector<boost::any> vector;
    // The size is read afresh on each pass, because the list itself is not copied and could shrink
    // while an element converts.
    for (Py_ssize_t i = 0; i < PyList_GET_SIZE(object); ++i)
    {
        PyObject* item = PyList_GET_ITEM(object, i);
        Py_INCREF(item);
        boost::any value;
        const bool ok = fromPython(item, value, depth + 1);
        Py_DECREF(item);
        if (!ok)
            return false;
        vector.push_back(std::move(value));
    }
    out.swap(vector);
    return true;
}

// The order of the tests counts, and `out` is written only on success. None, tuples and other
// unknown objects reach the last return, which sets no error; a caller that needs one sets it, as
// dictArgument does.
bool fromPython(PyObject* object, boost::any& out, int depth)
{
    if (tooDeep(depth))
        return false;
    if (PyFloat_Check(object))
    {
        const double value = PyFloat_AsDouble(object);
        // -1.0 is also an ordinary value, so only a pending error marks it as a failure.
        if (value == -1.0 && PyErr_Occurred())
            return false;
        out = value;
        return true;
    }
    // Has to come before the int test: Python's bool is a subclass of int, and True would
    // otherwise become the number 1.
    if (PyBool_Check(object))
    {
        out = (object == Py_True);
        return true;
    }
    if (PyLong_Check(object))
    {
        const long value = PyLong_AsLong(object);
        if (value == -1 && PyErr_Occurred())
            return false;
        // Matters where long has 64 bits: 3000000000 fits such a long but not an int. With a
        // 32-bit long, PyLong_AsLong has already raised the OverflowError.
        if (value < INT_MIN || value > INT_MAX)
        {
            PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C int");
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    if (PyUnicode_Check(object))
    {
        PyObject* encoded = PyUnicode_AsUTF8String(object);
        if (!encoded)
            return false;
        out = std::string(PyBytes_AS_STRING(encoded),
                          static_cast<std::size_t>(PyBytes_GET_SIZE(encoded)));
        Py_DECREF(encoded);
        return true;
    }
    // Copies the native value out of its holder, whatever its type, so values without a Python
    // form can make the round trip.
    if (const boost::any* value = anyHolderValue(object))
    {
        out = *value;
        return true;
    }
    if (PyDict_Check(object))
    {
        parameter_map_t map;
        if (!dictFromPython(object, map, depth))
            return false;
        out = std::move(map);
        return true;
    }
    if (PyList_Check(object))
    {
        std::vector<boost::any> vector;
        if (!listFromPython(object, vector, depth))
            return false;
        out = std::move(vector);
        return true;
    }
    return false;
}

/// Puts a fresh conversion into `out` (releasing what it held); false when it failed.
bool storeConverted(PyObject* object, PyObject*& out)
{
    if (!object)
        return false;
    replaceSlot(out, object);
    return true;
}

} // namespace

bool anyToPython(PyObject* module, const boost::any& value, PyObject*& out)
{
    return storeConverted(toPython(module, value, 0), out);
}

bool parameterMapToPython(PyObject* module, const parameter_map_t& map, PyObject*& out)
{
    return storeConverted(mapToPython(module, map, 0), out);
}

bool anyVectorToPython(PyObject* module, const std::vector<boost::any>& vector, PyObject*& out)
{
    return storeConverted(vectorToPython(module, vector, 0), out);
}

bool parameterVectorToPython(PyObject* module, const ParameterVector& vector, PyObject*& out)
{
    return storeConverted(mapsToPython(module, vector, 0), out);
}

// plainMap drops entries without a plain form and does not answer NoForm itself, so false here
// means that a Python error is set.
bool parameterMapToPlainPython(const parameter_map_t& map, PyObject*& out)
{
    PyObject* dict = nullptr;
    if (plainMap(map, 0, dict) != PlainResult::Made)
        return false;
    replaceSlot(out, dict);
    return true;
}

// A null object is refused without a Python error.
bool pythonToAny(PyObject* object, boost::any& out)
{
    boost::any value;
    if (!object || !fromPython(object, value, 0))
        return false;
    out.swap(value);
    return true;
}

bool pythonToParameterMap(PyObject* object, parameter_map_t& out)
{
    return object && dictFromPython(object, out, 0);
}

bool pythonToAnyVector(PyObject* object, std::vector<boost::any>& out)
{
    return object && listFromPython(object, out, 0);
}

// Each element must be held as exactly an int: [1, 2] works, while [1, True] and [1, 2.0] fail
// because those elements arrive as bool and double. That refusal sets no Python error.
bool pythonToIntVector(PyObject* object, std::vector<int>& out)
{
    std::vector<boost::any> values;
    if (!pythonToAnyVector(object, values))
        return false;
    std::vector<int> ints;
    ints.reserve(values.size());
    for (const auto& value : values)
    {
        const int* number = boost::any_cast<int>(&value);
        if (!number)
            return false;
        ints.push_back(*number);
    }
    out.swap(ints);
    return true;
}

// The maps are moved out of the temporary list, which is discarded afterwards, so they are not
// copied. An element of another type fails the whole list and sets no Python error.
bool pythonToParameterVector(PyObject* object, ParameterVector& out)
{
    std::vector<boost::any> values;
    if (!pythonToAnyVector(object, values))
        return false;
    ParameterVector maps;
    maps.reserve(values.size());
    for (auto& value : values)
    {
        parameter_map_t* map = boost::any_cast<parameter_map_t>(&value);
        if (!map)
            return false;
        maps.push_back(std::move(*map));
    }
    out.swap(maps);
    return true;
}

} // namespace Termivo
