#pragma once
// The text of a report tag as templates and view labels write it between "<" and ">":
// the tag's path ("|" between levels), optionally "?" and ":"-separated arguments, each a
// key and a value split at the first "=" (no "=": empty key, the whole argument as value).
// The arguments come from documents and labels, so every reader here tolerates any text.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Termivo
{

/// Arguments in the order written; each tag reads only the keys it knows.
typedef std::vector<std::pair<std::wstring, std::wstring>> ReportTagArguments;

/// Splits a tag text into its name and arguments. The last "?" ends the name (arguments
/// collected before it stay); no "?", or "?" as the first character, makes the whole text
/// the name. Two ":" in a row give an empty argument; a trailing "?" gives none.
void parseTagText(const std::wstring& text, std::wstring& name, ReportTagArguments& arguments);

/// A decimal integer (optional sign, surrounding blanks allowed); nothing for any other
/// text or one beyond the int range.
std::optional<int> parseDecimalInt(const std::wstring& text);

/// The value of the first argument with `key`, as a decimal integer; nothing when there is
/// none or the first one is not a decimal integer.
std::optional<int> argInt(const ReportTagArguments& arguments, const std::wstring& key);

/// The value of the last argument with `key`; nothing when there is none.
std::optional<std::wstring> argLast(const ReportTagArguments& arguments, const std::wstring& key);

/// `value` limited to lo..hi.
int clampInt(int value, int lo, int hi);

/// Settings of a picture tag read from its arguments; a later argument with the same key
/// wins; a value that is not a decimal integer is ignored and the earlier setting kept.
struct ViewTagSettings
{
    int sim = 0;
    int width = 500;
    int height = 350;
    int border = 1;
    bool gradient = true;
    bool zoomToExtent = false;
    int superSampling = 2;
};

/// Reads "sim", "width", "height", "border", "gradient", "zoom_ex" and "super_sampling".
/// Width and height become at least 64 and at most the largest off-screen size, border
/// 0..100, super-sampling 1..4; "gradient" and "zoom_ex" are on exactly for "yes".
ViewTagSettings readViewTagSettings(const ReportTagArguments& arguments, int maxWidth,
                                    int maxHeight);

/// Final off-screen size f·w × f·h within maxWidth × maxHeight: f is lowered first, then
/// w and h (never below 1). Needed because the asked size is clamped before the factor.
void fitRenderSize(int& factor, int& width, int& height, int maxWidth, int maxHeight);

} // namespace Termivo
