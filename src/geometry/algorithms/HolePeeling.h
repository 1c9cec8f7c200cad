#pragma once
// Hole peeling: along one closed boundary path, finds the chords (cuts) that close off narrow
// grooves, slots and throats, where the boundary comes back to face itself across air closer
// than a given width, gives each a kind that tells the cavity rules how to treat its pocket,
// and returns them as a cut tree.
//
// Kinds: 0 narrow (codes 1, 2, 4; narrow r.s.b. cuts except under code 3), 1 narrow under
// codes 3 and 5 (every cut under code 0), 3 narrow under code 6, 4 slight under codes 1 and 2
// (and shallow r.s.b. cuts except under code 3), 5 slight under code 3, 6 shallow r.s.b. under
// code 3, 7 wide groove with a long pocket under codes 1 to 3, 8 deep r.s.b. under codes 1 to 3.
//
// Lengths in metres. The path runs with the air on the right of every arch.

#include "core/Vec.h"
#include "geometry/algorithms/Cut.h"

#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace ky
{
namespace geometry
{

/// The turning angle from unit direction u to unit direction w: acos of their dot product
/// (clamped to [-1, 1]), negative when w lies clockwise of u; in (-pi, pi].
double signedAngle(const math::vec2<double>& u, const math::vec2<double>& w);

/// What the workers of one peeling share. Read-only during the pair search except `claims`,
/// which a worker touches only while holding `mutex`.
struct HolesSolverContext
{
    const heat_conduction_2d::boundary_graph_t* graph = nullptr;
    const path_arches_t* path = nullptr;
    bool isVoid = false;
    /// Per arch, the summed signed turning from arch 0 to it.
    std::vector<double> turning;
    /// Per worker, the start arch it works on; -1 while unset.
    std::vector<int> claims;
    /// Absent when one worker runs.
    std::unique_ptr<std::mutex> mutex;
    double maxWidth = 0.3;
    int standard = CavityStandard::none;
    double narrowLimit = 0;
    double slightLimit = 0;
    double rsbDepthLimit = 0;
    double tolerance = 0.0001;
};

/// One arch of a pair with the normals and turns at its two ends.
struct SegmentCorner
{
    /// The corner of path arch `index` (inside the path).
    SegmentCorner(const path_arches_t& path, int index);

    const boundary_arch_t* arch;
    int index;
    /// Left normals of the arch, of the previous and of the next arch.
    math::vec2<double> n, np, nn;
    /// n . direction of the previous arch; below -0.01 the path turns left into the arch.
    double prevTurn;
    /// n . direction of the next arch; above 0.01 the path turns left out of the arch.
    double nextTurn;
};

/// Where a worker's cut came from: the start and end arch of the pair and the relation. A
/// single worker finds cuts in this order, so it is the tie key that makes the result the same
/// for every number of workers.
struct CutOrigin
{
    int start = 0;
    int end = 0;
    int relation = 0;
};

/// One worker of the pair search.
class HolesSolver
{
public:
    /// `context` is lent and must outlive the solver.
    HolesSolver(HolesSolverContext* context, int index);

    /// Claims start arches one at a time and examines every pair (start, later arch); appends
    /// the accepted cuts to `cuts`.
    void run();

    struct Found
    {
        Cut cut;
        CutOrigin origin;
    };
    std::vector<Found> cuts;

private:
    void handlePair(int v, int k);
    void examine(Cut c, const CutOrigin& origin);

    HolesSolverContext* context;
    int index;
};

/// Appends to `candidates` the cut of `relation` (0 to 7; 3, 5 and 7 make none) between the
/// arches of the two corners, A's side first; returns whether it made one.
bool makeCutCandidate(const SegmentCorner& a, const SegmentCorner& b, double tolerance,
                      int relation, std::vector<Cut>& candidates);

/// Replaces `cutTree` with the root cuts of the path, each with its nested cuts as children.
/// `standard` is a CavityStandard code. Paths of at least 20 arches are searched by `workers`
/// threads (0: one per processor); the result does not depend on their number. Neither the
/// graph nor the path changes. An error of a worker thread (failing to start, running out of
/// memory) passes to the caller after every started worker has been joined.
void peelHoles(const heat_conduction_2d::boundary_graph_t& graph, const path_arches_t& path,
               bool isVoid, std::list<Cut>& cutTree, double maxWidth, int standard,
               double tolerance, unsigned workers = 0);

} // namespace geometry
} // namespace ky
