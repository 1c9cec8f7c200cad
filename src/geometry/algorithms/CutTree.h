#pragma once
// Which cuts of one boundary path survive, and how they nest: crossing and duplicate cuts are
// reduced to one, a cut inside another stays or goes by the two kinds, every surviving cut
// becomes the child of the innermost cut that encloses it, and open grooves whose pocket is
// mostly taken by the cuts inside them are dropped.
//
// The arch set of a cut is its arches from firstArch forward to secondArch, wrapping after the
// last arch of the path. Every function here expects cut arch indices inside the path.

#include "geometry/algorithms/Cut.h"

#include <list>

namespace ky
{
namespace geometry
{

/// What compareCuts found about a first cut F and a second cut S.
struct CutComparison
{
    /// F lies inside S.
    bool nested = false;
    /// One of the two must go: F, or S.
    bool dropFirst = false;
    bool dropSecond = false;
};

/// Kinds 5, 7 and 8: open grooves, which take no children.
inline bool isOpenGrooveKind(int kind)
{
    return kind == 5 || kind == 7 || kind == 8;
}

/// Compares F with S on the path. Of two conflicting cuts the lower kind stays, with equal
/// kinds the longer pocket (on a tie F stays); of two complementary vertex-to-vertex cuts (one
/// chord seen from both sides) F goes.
CutComparison compareCuts(const Cut& first, const Cut& second, const path_arches_t& path,
                          double tolerance);

/// Removes the cuts that conflict with another or that may not nest in their enclosing cut.
/// A narrow cut inside a narrow cut stays only when the outer pocket is at least `margin`
/// longer and the standard is not the simplified one.
void resolveCutConflicts(std::list<Cut>& cuts, const path_arches_t& path, double tolerance,
                         double margin, int standard);

/// Leaves only the root cuts in the list, each with its nested cuts as children (the innermost
/// enclosing cut wins; open grooves take no children). Removes an open groove whose pocket, less
/// the pockets of the root cuts inside it, is below 10 times its width. Pocket lengths of
/// remaining grooves are left reduced by those of the cuts inside them.
void buildCutTree(std::list<Cut>& cuts, const path_arches_t& path, double tolerance);

/// Completes the cut's children from its child pointers, depth first (buildCutTree's step).
void collectChildCuts(Cut& cut);

/// Clears the scratch links of the cut and all its descendants.
void clearCutLinks(Cut& cut);

} // namespace geometry
} // namespace ky
