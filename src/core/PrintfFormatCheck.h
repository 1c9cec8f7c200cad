#pragma once
// The one rule for printf formats that come from files, projects or scripts: such a format is
// used only when it can never make printf read an argument that was not passed.

#include <string>

namespace ky
{

/// True when `format` holds exactly one conversion of a floating value (f, F, e, E, g, G; with
/// `floating`) or of an int (d, i), with flags from "-+ #0", a width of at most 64 and a
/// precision of at most `maxPrecision`, and otherwise only literal text and "%%". No '*', no
/// length modifier, no NUL.
bool isSinglePrintfConversion(const std::wstring& format, bool floating, int maxPrecision);

} // namespace ky
