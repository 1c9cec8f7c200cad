#pragma once
// A printf format taken from project data ("format" of a descriptor) is used only when it
// is literal text with "%%" around exactly one conversion of the value's kind, so that a
// document can never make printf read arguments that were not passed.

#include <string>

namespace Termivo
{

class PrintfFormat
{
public:
    enum Kind
    {
        Floating, ///< f, F, e, E, g or G
        Integer   ///< d or i
    };

    /// True when `format` holds exactly one conversion of `kind`, with flags "-+ #0",
    /// a width of at most 64 and a precision of at most 16, and otherwise only literal
    /// text and "%%".
    static bool isValid(const std::wstring& format, Kind kind);

    /// `format` when valid, otherwise the default of the kind ("%.2f" or "%i").
    static std::wstring orDefault(const std::wstring& format, Kind kind);

    /// The fixed-point format with `decimals` (clamped to 0..16) decimals, "%.nf".
    static std::wstring fixed(int decimals);
};

} // namespace Termivo
