#pragma once
// The geometric tests the hole peeling applies to a cut candidate between two arches of a
// boundary path: the quick box test of a pair, moving cut ends that lie at arch ends, the
// pocket length, the arches a chord may touch, whether the chord runs free of other material
// (and how much of it lies in glazing), whether both ends lie on r.s.b. segments, and whether
// the pocket behind the chord is deep enough to be a hole.
//
// They only read the graph and the path, so the peeling's workers call them concurrently. Cut
// arch indices must lie inside the path.

#include "core/Vec.h"
#include "geometry/Segment2D.h"
#include "geometry/algorithms/Cut.h"

#include <set>

namespace ky
{
namespace geometry
{

typedef Segment2D<double, math::vec2<double>> chord_t;
typedef std::set<const boundary_arch_t*> ignored_arches_t;

/// False when b's bounding box, grown by `margin` on every side, misses a's.
bool segmentBoxesOverlap(const chord_t& a, const chord_t& b, double margin);

/// Moves a second end lying within `tolerance` of its arch's start to the end of the previous
/// arch, then a first end lying within `tolerance` of its arch's end to the start of the next.
void snapCutEnds(Cut& cut, const path_arches_t& path, double tolerance);

/// Path length from the cut's first end forward to its second end.
double cutPocketLength(const Cut& cut, const path_arches_t& path);

/// Adds to `ignored` the path arches that meet the chord at an end lying on a vertex.
void addCutEndNeighbours(const Cut& cut, const path_arches_t& path, ignored_arches_t& ignored);

/// Whether the chord crosses no arch (other than the ignored ones) of a top-level area that is
/// not transparent; crossings of areas inside other areas do not count, nor do arches that
/// belong to no area of the graph. `transparentLength` receives the stretch of the chord that
/// runs inside transparent areas (an area crossed only once adds nothing).
bool cutIsFree(const heat_conduction_2d::boundary_graph_t& graph, const chord_t& chord,
               double tolerance, const ignored_arches_t& ignored, double& transparentLength);

/// Whether both ends lie on r.s.b. segments (material type 9): on an arch of that material, or
/// within `tolerance` of a node where such an arch starts or ends.
bool cutJoinsRsbSegments(const Cut& cut, const boundary_arch_t& first,
                         const boundary_arch_t& second, double tolerance);

/// Whether the pocket behind the chord (from the first end to the second) is a hole: it reaches
/// at least a third of the width away from the chord, near both ends, and is either deep (some
/// vertex farther than width less `tolerance`) or has a mean depth of at least that much.
/// Reads the cut's width and pocket length.
bool pocketIsHole(const Cut& cut, const chord_t& chord, const path_arches_t& path,
                  double tolerance);

} // namespace geometry
} // namespace ky
