#pragma once
// The chord that closes off a pocket of a boundary path (a groove, a slot, the throat of a
// void), as a node of the cut tree, and the code of the standard by which cavities are
// detected and classified. Shared by the hole peeling, the cavity rules and the cavity
// construction.

#include "heat_conduction_2d/DrawingGraphs.h"

#include <list>
#include <vector>

namespace ky
{
namespace geometry
{

/// The standard by which cavities are detected and classified.
struct CavityStandard
{
    enum Code : int
    {
        none = 0,
        iso_10077_2 = 1,
        iso_10077_2_simplified = 2,
        iso_10077_2_2012 = 3,
        iso_10077_2_unventilated = 4,
        iso_10077_2_unventilated_2012 = 5,
        iso_6946 = 6
    };
};

typedef heat_conduction_2d::boundary_graph_t::Node boundary_node_t;
typedef heat_conduction_2d::boundary_graph_t::Arch boundary_arch_t;

/// The arches of one closed boundary path in walk order, numbered from 0; the arch after the
/// last is the first. Each arch is read in its own direction, with the air on its right.
typedef std::vector<boundary_arch_t*> path_arches_t;

/// Scratch record of the cut tree builder (parent and child pointers).
struct CutTreeLink;

/// A chord from X (firstDistance along arch firstArch of the path) to W (secondDistance along
/// arch secondArch). Its pocket is the region between the chord and the path from X forward to
/// W. Copies copy the children, never share them.
class Cut
{
public:
    /// Kinds 5 (slightly ventilated groove under the 2012 rules), 7 (wide groove) and 8 (deep
    /// r.s.b. cut) leave their pocket open.
    bool makesCavity() const { return !(kind == 5 || kind == 7 || kind == 8); }

    /// Kinds 0 to 3.
    bool isNarrowKind() const { return kind >= 0 && kind <= 3; }

    int firstArch = 0;
    int secondArch = 0;
    /// Null until the cavity construction splits the arches at the cut points.
    boundary_node_t* firstNode = nullptr;
    boundary_node_t* secondNode = nullptr;
    /// 0 to 8, set by the hole peeling; 1 until classified.
    int kind = 1;
    double firstDistance = 0;
    double secondDistance = 0;
    /// Length of the chord when the candidate was made.
    double distance = 0;
    /// distance less the stretch of the chord inside transparent areas.
    double width = 0;
    /// Path length from X forward to W.
    double pocketLength = 0;
    bool hasParent = false;
    /// Lent to the tree builder; null outside it.
    CutTreeLink* link = nullptr;
    /// The cuts nested directly inside this one.
    std::list<Cut> children;
};

} // namespace geometry
} // namespace ky
