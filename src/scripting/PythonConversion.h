#pragma once
// Conversion between native values (boost::any, parameter_map_t, ParameterVector) and Python
// objects.
//
// Towards Python: numbers, texts, maps, lists and 2-component vectors get their Python form;
// any other value (an empty one included) travels inside an "AnyHolder". Each function writes
// a new reference into `out` (releasing what it held) and returns true; on failure `out` is
// untouched and a Python error is set.
//
// From Python: float, bool, int (32-bit), str, AnyHolder, dict (str keys) and list convert;
// None, tuples, bytes, sets and other objects do not. On failure the output is untouched and
// false is returned; a Python error is set only where the interpreter raised one (a key that is
// not a str, an int beyond 32 bits: OverflowError, nesting deeper than maxPythonNestingDepth:
// RecursionError, text that does not encode).
//
// All functions need the interpreter lock and, towards Python, the imported module "Termivo".

#include "core/ParameterMap.h"

#include <boost/any.hpp>

#include <vector>

typedef struct _object PyObject;

namespace Termivo
{

/// Maps and lists nested deeper than this fail with RecursionError (a dict that contains
/// itself would otherwise recurse without end).
constexpr int maxPythonNestingDepth = 200;

bool anyToPython(PyObject* module, const boost::any& value, PyObject*& out);
bool parameterMapToPython(PyObject* module, const parameter_map_t& map, PyObject*& out);
bool anyVectorToPython(PyObject* module, const std::vector<boost::any>& vector, PyObject*& out);
bool parameterVectorToPython(PyObject* module, const ParameterVector& vector, PyObject*& out);

/// A dict of plain Python values only (numbers, texts, lists, dicts): every value is converted
/// as above but for the "AnyHolder" cases, which are left out of their dict (vectors of
/// numbers and texts, 64-bit ints and 3- and 4-component vectors become lists and ints); a list
/// with such an element is left out whole. Needs no module.
bool parameterMapToPlainPython(const parameter_map_t& map, PyObject*& out);

bool pythonToAny(PyObject* object, boost::any& out);
/// `out` is replaced by the new map, not merged into.
bool pythonToParameterMap(PyObject* object, parameter_map_t& out);
bool pythonToAnyVector(PyObject* object, std::vector<boost::any>& out);
/// Every element must be a Python int.
bool pythonToIntVector(PyObject* object, std::vector<int>& out);
/// Every element must be a dict.
bool pythonToParameterVector(PyObject* object, ParameterVector& out);

} // namespace Termivo
