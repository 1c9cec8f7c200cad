#pragma once
// The arithmetic behind the main window's result controls, kept free of windows so that it can
// be checked case by case: which page-dependent tools are enabled, the gradient-alpha threshold
// with its snapping to whole temperature steps, and the mapping between the time slider, the
// time steps and the time shown in the time text.
//
// Every function guards its divisions: an empty temperature range, a zero-length result or a
// result with one step give the start (position, step 0, start time), never a division by zero.

#include "core/ParameterMap.h"

#include <array>
#include <string>
#include <vector>

namespace Termivo
{

// ---- page-dependent tools --------------------------------------------------------------------

/// One result tool of the tool bar: its id and the path of its table in the results.
struct ResultToolPath
{
    int id;
    std::vector<std::string> path;
};

/// The six result tools 1026 to 1031, in id order.
const std::array<ResultToolPath, 6>& resultToolPaths();

/// The state of the tools and windows that depend on the notebook page and the view mode.
struct PageToolStates
{
    bool threeDForcedOff = false; ///< the 3-D check tool is to be unchecked
    bool threeDEnabled = false;   ///< tool 1017
    bool usedMaterials = false;   ///< menu item 1038
    bool usedBoundaries = false;  ///< menu item 1039
    bool views = false;           ///< tool and menu item 1024
    bool labelTool = false;       ///< tool and menu item 1023: labels are drawn on results only
    bool lambdaEq = false;        ///< menu item 1040: a first simulation's results are shown
    std::array<bool, 6> resultTools{};
    /// Why each result tool is disabled, in English (the catalogues' key); null when enabled.
    std::array<const char*, 6> resultToolReasons{};
    bool hideToolWindows = false; ///< label tool and views windows are hidden
};

/// The states for `page` (0 "Lines" to 4 "Simulation"), the canvas's `viewMode` and the
/// results shown in the results panel (`results` may be null: no table exists).
PageToolStates pageToolStates(int page, int viewMode, const parameter_map_t* results);

// ---- gradient alpha ----------------------------------------------------------------------------

/// The threshold of slider `position` within [minimum, maximum] as a fraction of the colour
/// scale [tmin, tmax], in [0, 1]. Inside the slider's range the threshold temperature is
/// snapped down to a whole multiple of `step`; at the two ends, with `step` at or below the
/// single-precision epsilon, or with an empty or non-finite range, it is not snapped.
double snapAlpha(int position, int minimum, int maximum, double tmin, double tmax, double step);

/// The value at fraction `alpha` of [minimum, maximum]; the ends give exactly minimum and
/// maximum (alpha is clamped to [0, 1]).
double alphaToValue(double alpha, double minimum, double maximum);

/// The slider position of fraction `alpha` (clamped to [0, 1]).
int alphaToSlider(double alpha, int minimum, int maximum);

// ---- time ---------------------------------------------------------------------------------------

/// The unit in which times of a result lasting `span` seconds are shown.
struct TimeUnit
{
    double secondsPerUnit; ///< 86400, 3600, 60 or 1
    const char* text;      ///< "d", "h", "min" or "s"
};

/// Days above 172800 s, hours above 7200 s, minutes above 120 s, seconds otherwise.
TimeUnit timeUnitFor(double span);

/// `seconds` in the unit of `span` with "%.4g", a blank and the unit ("24 h").
std::wstring formatTime(double seconds, double span);

/// The time range and step count of the current transient result.
struct TimeRange
{
    double start = 0; ///< seconds
    double end = 0;   ///< seconds
    int steps = 0;    ///< number of time steps; 0 when the result has none
};

/// Reads "dynamic_start_time" and "dynamic_end_time" of a simulation's result map; false when
/// either is missing or not a finite number (`range` then unchanged but for the steps).
bool readTimeRange(const parameter_map_t& simulation, int steps, TimeRange& range);

/// The step shown at fraction `f` of the range: the integer part of steps × f within
/// [0, steps − 1]; -1 when the result has no steps.
int fractionToStep(double f, int steps);

/// The time (seconds) of slider `position` within [minimum, maximum], and in `step` the step
/// shown there. The slider's maximum gives the last step and exactly the end time.
double sliderToTime(int position, int minimum, int maximum, const TimeRange& range, int& step);

/// The slider position of `time`, given in the display unit of the range's span, clamped to
/// the range; `step` receives the step shown there.
int timeToSlider(double time, int minimum, int maximum, const TimeRange& range, int& step);

/// The slider position of step `step` (its fraction step / (steps − 1)); the minimum for a
/// result with one step or none.
int stepToSlider(int step, int steps, int minimum, int maximum);

/// Reads a time typed in the time text: a number as ky::readNumberText reads it (a decimal
/// point or comma), optionally followed by a unit "d", "h", "min" or "s" (the number is then
/// converted to the display unit of `span`). False for anything else, including non-finite
/// numbers; `value` is then unchanged.
bool parseTimeText(const std::wstring& text, double span, double& value);

} // namespace Termivo
