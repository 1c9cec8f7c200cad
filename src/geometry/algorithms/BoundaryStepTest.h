#pragma once
// The geometric core of the increased internal surface resistance (EN ISO 10077-2): along an
// increase strip of the internal boundary, finds the steps (rebates) of the contour, whose walls
// leave the strip's direction and whose contour comes back parallel to it, and gives the
// increased boundary id to the step's walls and to a stretch of the strip beside it.
//
// Lengths in metres (the unit of the graph). Angles are signed turning angles, left positive.

#include "core/Vec.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <cstddef>
#include <vector>

namespace ky
{
namespace geometry
{

typedef heat_conduction_2d::boundary_graph_t::Arch strip_arch_t;
/// Arches of one boundary stretch, from one end to the other in the direction of the arches.
typedef std::vector<strip_arch_t*> increase_strip_t;

/// What findBoundaryStep gives for a step that starts at the start arch X.
struct BoundaryStep
{
    /// 1 when the contour first turns left (the increase runs forward from the return
    /// position), 0 when it first turns right (it runs backward from X).
    int sense = 0;
    /// Length of the arches walked between X and the return run (the step's walls).
    double walkedLength = 0;
    std::vector<strip_arch_t*> walkedArches;
    /// Strip position of the first arch of the run that comes back parallel to X.
    std::size_t returnPosition = 0;
    /// Length-weighted mean directions of the start run (A) and of the return run (B).
    math::vec2<double> startDirection;
    math::vec2<double> returnDirection;
    /// The increase beside the step: the step's offset from X's line, at most 0.03, less the
    /// forward progress of its walls.
    double increaseLength = 0;
};

/// Whether a step starts at strip[position]. `hint` is the unit flow-direction hint: only runs
/// with the hint on their left (cross product at least 0.96) take an increase. `tolerance` 0, 1
/// or 2 (any other value counts as 2) widens the acceptance of short offsets. False, with
/// `step` in an unspecified state, when there is none (also for a position past the end).
bool findBoundaryStep(const heat_conduction_2d::boundary_graph_t& graph,
                      const increase_strip_t& strip, std::size_t position,
                      const math::vec2<double>& hint, double threshold, int tolerance,
                      BoundaryStep& step);

/// Gives `increasedId` to the arches with an id along `length` of the strip from `position`,
/// forward (sense 1) or backward (sense 0), splitting the last one at the exact length; stops
/// early when the arches leaving `direction` (dot below 0.95) exceed walkedLength / 15. A split
/// inserts the new arch into the strip right after the split one (its material is a copy of the
/// split arch's); `anchor`, a position the caller holds, is moved so that it stays on the same
/// arch. The increase stops at a split that the graph refuses (a length within 2^-52 of an end).
void applyStepIncrease(heat_conduction_2d::boundary_graph_t& graph, increase_strip_t& strip,
                       std::size_t position, int increasedId, int sense, double threshold,
                       double walkedLength, const math::vec2<double>& direction, double length,
                       std::size_t& anchor);

} // namespace geometry
} // namespace ky
