/*
 * Pure calculations behind the result view's controls: which tools a page offers, and how slider
 * positions, fractions, thresholds, times and time steps convert into one another. Slider
 * positions become a fraction from 0 to 1, limited by one shared clamp, and the fraction then
 * becomes a value or a time. Step numbers come from a separate integer calculation. Times are held
 * in seconds, while shown and typed times use a unit chosen from the length of the whole range, so
 * formatting, parsing and slider placement must be given the same range to agree. Nothing here
 * keeps state between calls except constant tables.
 */
#include "app/ResultControls.h"

#include "core/DescriptorWalk.h"
#include "core/NumberText.h"
#include "core/ParameterMap.h"

#include <wx/translation.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace Termivo
{

// Named after the file: the batched builds join the files of a folder into one unit.
namespace result_controls
{

// Limits a fraction to 0..1. The negated comparison sends NaN to 0, so callers can safely cast the
// scaled result to an integer.
double clampUnit(double f)
{
    if (!(f > 0.0)) // NaN too
        return 0.0;
    return f < 1.0 ? f : 1.0;
}

bool isThreeDLessMode(int viewMode)
{
    // Flow direction, triangulation and error map are drawn flat only.
    return viewMode == 7 || viewMode == 11 || viewMode == 12;
}

} // namespace result_controls

// The order matters: pageToolStates writes its flags and reasons at the same indexes as these
// entries. It also picks two of the reasons by the ids 1029 and 1030, so renumbering an entry
// means changing it there too.
const std::array<ResultToolPath, 6>& resultToolPaths()
{
    static const std::array<ResultToolPath, 6> paths = {{
        {1026, {"simulation_1", "advanced_results", "areas", "list"}},
        {1027, {"simulation_1", "advanced_results", "boundary", "tf_analysis"}},
        {1028, {"simulation_2", "advanced_results", "boundary", "tf_analysis"}},
        {1029, {"simulation_1", "advanced_results", "boundary", "l_table"}},
        {1030, {"simulation_3", "advanced_results", "boundary", "g_table"}},
        {1031, {"simulation_3", "advanced_results", "elements_1"}},
    }};
    return paths;
}

// `results` may be null, which counts as no run. The reasons are only marked for translation by
// wxTRANSLATE, so whoever shows them has to translate them.
PageToolStates pageToolStates(int page, int viewMode, const parameter_map_t* results)
{
    PageToolStates s;
    s.threeDForcedOff = page < 2 || result_controls::isThreeDLessMode(viewMode);
    s.threeDEnabled = !s.threeDForcedOff;
    s.usedMaterials = page == 2;
    s.usedBoundaries = page == 3;
    s.views = page >= 4;
    s.labelTool = s.views;
    // The equivalent conductivity starts from the first simulation's transmittance.
    s.lambdaEq = page >= 4 && results && ky::findParameterMap("simulation_1", *results);
    const auto& paths = resultToolPaths();
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        // A tool is on only when its whole path exists in the results; its reason then keeps its
        // default. For the others the page and empty results are tested first, so advice about a
        // setting appears only when there are results that lack the table.
        s.resultTools[i] = page >= 4 && results && ky::hasParameterPath(*results, paths[i].path);
        if (s.resultTools[i])
            continue;
        // The L and g factor tables are made only when their setting asks for them.
        if (page < 4 || !results || results->empty())
            s.resultToolReasons[i] = wxTRANSLATE("Shown on the \"Simulation\" page after a run.");
        else if (paths[i].id == 1029)
            s.resultToolReasons[i] = wxTRANSLATE(
                "Turn on \"Compute L factors\" among the \"Flows\" settings and run again.");
        else if (paths[i].id == 1030)
            s.resultToolReasons[i] = wxTRANSLATE(
                "Turn on \"Compute g factors\" among the \"Flows\" settings and run again.");
        else
            s.resultToolReasons[i] = wxTRANSLATE("The last run gave no such results.");
    }
    s.hideToolWindows = page < 4;
    return s;
}

// Moves a slider fraction to a whole multiple of `step` on the temperature scale. With tmin 1,
// tmax 21, step 5 and the slider halfway, the threshold is 5 * (0 + 2) = 10, which gives (10 - 1)
// / 20 = 0.45.
double snapAlpha(int position, int minimum, int maximum, double tmin, double tmax, double step)
{
    const long long range = static_cast<long long>(maximum) - minimum;
    if (range <= 0)
        return 0.0;
    const double alpha =
        result_controls::clampUnit(static_cast<double>(position - static_cast<long long>(minimum)) /
                                   static_cast<double>(range));
    // The two ends are never snapped, so the whole scale stays reachable.
    if (position <= minimum || position >= maximum)
        return alpha;
    const double span = tmax - tmin;
    // A step or span that is zero, tiny or not finite would make the divisions below meaningless,
    // so the plain fraction is returned instead.
    if (!(step > FLT_EPSILON) || !std::isfinite(step) || !std::isfinite(tmin) ||
        !std::isfinite(span) || !(span > 1e-9))
        return alpha;
    // The threshold temperature tmin + alpha·span rounded toward zero to whole steps, counted
    // from the whole step nearest tmin on the side of zero.
    const double threshold = step * (std::trunc(tmin / step) + std::trunc(alpha * span / step));
    // Rounding can leave the scale: tmin 3 with step 5 gives a threshold of 0 near the lower end,
    // below tmin, and the clamp brings it back to 0.
    return result_controls::clampUnit((threshold - tmin) / span);
}

double alphaToValue(double alpha, double minimum, double maximum)
{
    if (!(alpha > 0.0))
        return minimum;
    // The ends are returned as given, not computed, so rounding cannot miss them.
    if (alpha >= 1.0)
        return maximum;
    return minimum + alpha * (maximum - minimum);
}

int alphaToSlider(double alpha, int minimum, int maximum)
{
    const double range = static_cast<double>(maximum) - minimum;
    if (!(range > 0.0))
        return minimum;
    return minimum + static_cast<int>(std::trunc(result_controls::clampUnit(alpha) * range));
}

// The limits are two of the larger unit and are exclusive: a span of exactly 7200 s is still shown
// in minutes, as 120 min. A NaN or negative span falls through to seconds.
TimeUnit timeUnitFor(double span)
{
    if (span > 172800.0)
        return {86400.0, "d"};
    if (span > 7200.0)
        return {3600.0, "h"};
    if (span > 120.0)
        return {60.0, "min"};
    return {1.0, "s"};
}

// The unit follows `span`, not the time itself, so all labels of one range match: 5400 s in a span
// of 14400 s reads "1.5 h".
std::wstring formatTime(double seconds, double span)
{
    const TimeUnit unit = timeUnitFor(span);
    char text[64];
    const int n =
        std::snprintf(text, sizeof text, "%.4g %s", seconds / unit.secondsPerUnit, unit.text);
    if (n <= 0)
        return std::wstring();
    // snprintf returns the length it wanted to write, which can exceed the buffer, so the count is
    // capped at what was stored.
    const std::string narrow(text, static_cast<std::size_t>(std::min<int>(n, sizeof text - 1)));
    return std::wstring(narrow.begin(), narrow.end());
}

bool readTimeRange(const parameter_map_t& simulation, int steps, TimeRange& range)
{
    // The step count is set even when the times are missing; start and end change only together,
    // once both are known to be finite.
    range.steps = std::max(steps, 0);
    double start = 0, end = 0;
    if (!ky::getDoubleParameter("dynamic_start_time", simulation, start) ||
        !ky::getDoubleParameter("dynamic_end_time", simulation, end) || !std::isfinite(start) ||
        !std::isfinite(end))
        return false;
    range.start = start;
    range.end = end;
    return true;
}

int fractionToStep(double f, int steps)
{
    if (steps <= 0)
        return -1;
    const double scaled = std::trunc(static_cast<double>(steps) * result_controls::clampUnit(f));
    // A fraction of 1 scales to `steps`, one past the last index, hence the cap.
    return std::min(static_cast<int>(scaled), steps - 1);
}

namespace result_controls
{

/// The step of slider `position` from integers only, so that a position that lies exactly on
/// a step boundary is never rounded below it.
int positionToStep(int position, int minimum, int maximum, int steps)
{
    if (steps <= 0)
        return -1;
    const long long range = static_cast<long long>(maximum) - minimum;
    if (range <= 0)
        return 0;
    const long long offset = std::clamp(static_cast<long long>(position) - minimum, 0LL, range);
    // Position 29 of 0..100 with 100 steps gives 2900 / 100 = 29, where 0.29 * 100 in doubles
    // falls just below 29. The product of an int range and an int step count fits in a long long.
    return static_cast<int>(std::min<long long>(offset * steps / range, steps - 1));
}

} // namespace result_controls

double sliderToTime(int position, int minimum, int maximum, const TimeRange& range, int& step)
{
    const long long span = static_cast<long long>(maximum) - minimum;
    const double f = span > 0
                         ? result_controls::clampUnit(
                               static_cast<double>(position - static_cast<long long>(minimum)) /
                               static_cast<double>(span))
                         : 0.0;
    step = result_controls::positionToStep(position, minimum, maximum, range.steps);
    if (f >= 1.0)
        return range.end;
    return range.start + (range.end - range.start) * f;
}

// `time` is in the unit shown for the range, not in seconds. In a range of 0 to 14400 s, a time of
// 1 means 1 h, so f is 0.25 and a 0..100 slider goes to 25.
int timeToSlider(double time, int minimum, int maximum, const TimeRange& range, int& step)
{
    const double length = range.end - range.start;
    const double seconds = time * timeUnitFor(length).secondsPerUnit;
    const double f =
        length > 0.0 ? result_controls::clampUnit((seconds - range.start) / length) : 0.0;
    const int position = alphaToSlider(f, minimum, maximum);
    // The step is taken from the truncated position, not from the time, so it equals what
    // sliderToTime reports for that position.
    step = result_controls::positionToStep(position, minimum, maximum, range.steps);
    return position;
}

int stepToSlider(int step, int steps, int minimum, int maximum)
{
    const long long range = static_cast<long long>(maximum) - minimum;
    if (steps <= 1 || range <= 0)
        return minimum;
    const long long s = std::clamp<long long>(step, 0, steps - 1);
    // Dividing by steps - 1 puts the first step at the minimum and the last at the maximum: step 2
    // of 5 on 0..100 lands on 50.
    return static_cast<int>(minimum + range * s / (steps - 1));
}

// Returns the number in the unit shown for `span`, whichever unit was typed: "90 min" in a span of
// 14400 s gives 90 * 60 / 3600 = 1.5. `value` is untouched on failure.
bool parseTimeText(const std::wstring& text, double span, double& value)
{
    // The unit is the run of ASCII letters at the end; the rest must be one number as any
    // field reads it ("12,5 h" too). An exponent's "e" is followed by digits, never last.
    std::size_t end = text.size();
    const auto blank = [](wchar_t c)
    { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; };
    const auto letter = [](wchar_t c)
    { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); };
    while (end > 0 && blank(text[end - 1]))
        --end;
    std::size_t unitStart = end;
    while (unitStart > 0 && letter(text[unitStart - 1]))
        --unitStart;
    double number = 0;
    if (!ky::readNumberText(text.substr(0, unitStart), number))
        return false;
    const std::string unitText(text.begin() + static_cast<std::ptrdiff_t>(unitStart),
                               text.begin() + static_cast<std::ptrdiff_t>(end));
    const TimeUnit shown = timeUnitFor(span);
    double secondsPerUnit = shown.secondsPerUnit;
    if (!unitText.empty())
    {
        static const TimeUnit units[] = {{86400.0, "d"}, {3600.0, "h"}, {60.0, "min"}, {1.0, "s"}};
        // The match is exact and case-sensitive, so "H" or "hours" is refused rather than read in
        // the shown unit.
        const auto found = std::find_if(std::begin(units), std::end(units),
                                        [&](const TimeUnit& u) { return unitText == u.text; });
        if (found == std::end(units))
            return false;
        secondsPerUnit = found->secondsPerUnit;
    }
    const double converted = number * secondsPerUnit / shown.secondsPerUnit;
    if (!std::isfinite(converted))
        return false;
    value = converted;
    return true;
}

} // namespace Termivo
