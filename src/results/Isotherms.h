#pragma once
// Isotherms of a fitted temperature field: the mesh box is cut into a 10 x 10 grid of cells,
// cells whose temperature range misses every level are dropped, the rest are sampled on regular
// grids (denser where the range is large), contoured by marching squares, clipped to the mesh
// and chained into polylines per level.
//
// The cells are shared among worker threads in contiguous runs and merged in run order, so the
// output does not depend on the number of threads. Workers share the mesh and the levels
// read-only; each calls its own copy of the evaluator with its own slot.

#include "core/Vec.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class SimulationData;
template <class T> class SimulationResult;

typedef math::vec2<double> isotherm_point_t;

/// The field at a point for the worker with the given slot; the largest finite double where the
/// point lies outside the mesh.
typedef std::function<double(const isotherm_point_t&, int slot)> field_evaluator_t;

struct IsothermSegment
{
    isotherm_point_t p0, p1;
};

typedef std::vector<std::vector<IsothermSegment>> level_segments_t;
typedef std::vector<isotherm_point_t> isotherm_polyline_t;
typedef std::vector<std::vector<isotherm_polyline_t>> isotherm_lines_t;

/// Caps on the sampling, so that a fine step over one active cell cannot ask for gigabytes.
constexpr double isothermSampleCap = 4000000.0;
constexpr int isothermMaxGridPoints = 2048;

/// Fills `out` (one entry per level, each a list of polylines) with the isotherms of `levels`.
/// Nothing at all (and no log line) for a mesh without nodes or an empty level list. A step or
/// a join tolerance that is not a positive finite number, or a mesh box of zero width or height,
/// gives one empty entry per level; no kept cell gives no entry. `threads` 0 means one per
/// hardware thread.
void generateIsothermSegments(const SimulationData& mesh, const SimulationResult<double>& result,
                              double step, field_evaluator_t evaluator,
                              const std::vector<double>& levels, isotherm_lines_t& out,
                              unsigned threads = 0);

/// The worker of one thread: contours its cells and clips the pieces to the mesh.
class IsothermsSolver
{
public:
    /// A cell: minimum x, minimum y, maximum x, maximum y.
    struct Cell
    {
        double minX, minY, maxX, maxY;
    };

    IsothermsSolver(const SimulationData& mesh, const std::vector<double>& levels, double step,
                    field_evaluator_t evaluator, std::vector<Cell> cells,
                    std::vector<double> weights, int slot, double tie = 0);

    /// The thread body.
    void run();

    const level_segments_t& rawSegments() const { return raw; }
    const level_segments_t& clippedSegments() const { return clipped; }

private:
    /// Clips the raw segments of every level from `first[level]` on into the clipped lists.
    void clip(const std::vector<std::size_t>& first);
    /// The triangle holding p: the hint and its neighbours first, then the search tree.
    int locate(const isotherm_point_t& p, int& hint) const;
    void clipSegment(const IsothermSegment& s, int t0, int t1, std::vector<IsothermSegment>& out);

    const SimulationData* mesh;
    const std::vector<double>* levels;
    double step;
    field_evaluator_t evaluator;
    std::vector<Cell> cells;
    std::vector<double> weights;
    int slot;
    /// Samples this close to a level count as on it (see contourBox).
    double tie = 0;
    level_segments_t raw;
    level_segments_t clipped;
    /// Point-location tolerance, set from the mesh size.
    double locateTolerance = 0;
};

/// Grid points per axis for a cell side: truncate(length / (w s)) + 1, at most
/// isothermMaxGridPoints; 1 when the quotient is not a number.
int isothermGridCount(double length, double ws);

/// Samples the box on an nx x ny grid and appends the segments of every level to out (resized to
/// the number of levels first). nx or ny below 2: no segment. Grid cells with a corner equal to
/// the largest finite double (or not finite) are skipped. A sample within `tie` of a level
/// counts as equal to it, so that a level running along the border of two boxes, which both
/// sample it with their own rounding, is drawn by exactly one of them.
void contourBox(const isotherm_point_t& min, const isotherm_point_t& max, int nx, int ny,
                const std::function<double(const isotherm_point_t&)>& evaluator,
                const std::vector<double>& levels, level_segments_t& out, double tie = 0);

/// Appends one chain per connected run of segments whose end points coincide after snapping to
/// a grid of `tolerance` (exact equality when the tolerance is not a positive finite number):
/// the segment indices in traversal order to `chains` and, parallel, true where a segment is
/// walked from p0 to p1. Segments whose ends snap together are dropped; branch points split runs.
void chainSegments(const std::vector<IsothermSegment>& segments,
                   std::vector<std::vector<int>>& chains, std::vector<std::vector<bool>>& flags,
                   double tolerance);

} // namespace heat_conduction_2d
} // namespace ky
