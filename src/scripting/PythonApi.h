#pragma once
// The interpreter's C interface, for the scripting .cpp files only: include it first, and never
// from a header that others include.

#define PY_SSIZE_T_CLEAN
#include <Python.h>
