#pragma once
// Boundary paths for the hole-peeling tests: solid profiles whose outline (counter-clockwise,
// solid on the left, air on the right) carries slots and grooves, and voids (clockwise hole
// loops). Lengths in metres.

#include "geometry/algorithms/Cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace peeling_test
{

typedef ky::math::vec2<double> vec2;
typedef ky::heat_conduction_2d::boundary_graph_t boundary_graph_t;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::geometry::Cut Cut;
typedef ky::geometry::path_arches_t path_arches_t;

/// A slot or groove of a face: its left edge x, width and depth.
struct Slot
{
    double x, width, depth;
};

/// A W x H block whose top face carries `top` slots and whose bottom face carries `bottom`
/// slots, as a counter-clockwise outline.
inline std::list<vec2> slottedBlock(double W, double H, std::vector<Slot> top,
                                    std::vector<Slot> bottom = {})
{
    std::list<vec2> ring;
    std::sort(bottom.begin(), bottom.end(), [](const Slot& a, const Slot& b) { return a.x < b.x; });
    ring.push_back(vec2(0, 0));
    for (const Slot& s : bottom)
    {
        ring.push_back(vec2(s.x, 0));
        ring.push_back(vec2(s.x, s.depth));
        ring.push_back(vec2(s.x + s.width, s.depth));
        ring.push_back(vec2(s.x + s.width, 0));
    }
    ring.push_back(vec2(W, 0));
    ring.push_back(vec2(W, H));
    std::sort(top.begin(), top.end(), [](const Slot& a, const Slot& b) { return a.x > b.x; });
    for (const Slot& s : top)
    {
        ring.push_back(vec2(s.x + s.width, H));
        ring.push_back(vec2(s.x + s.width, H - s.depth));
        ring.push_back(vec2(s.x, H - s.depth));
        ring.push_back(vec2(s.x, H));
    }
    ring.push_back(vec2(0, H));
    return ring;
}

inline Material profileMaterial()
{
    Material m;
    m.name = L"PVC";
    m.conductivity = vec2(0.17, 0.17);
    return m;
}

/// A boundary graph with one solid area and the path around it (or around one of its holes).
struct Profile
{
    Profile() : graph(vec2(1, 1), true) {}
    boundary_graph_t graph;
    path_arches_t path;
    boundary_graph_t::Cycle* area = nullptr;
};

inline std::vector<boundary_graph_t::Arch*> loopOf(const boundary_graph_t::Cycle* cycle)
{
    return std::vector<boundary_graph_t::Arch*>(cycle->archList.begin(), cycle->archList.end());
}

/// The outline as the solid's area; the path is its outline.
inline std::unique_ptr<Profile> outsideProfile(const std::list<vec2>& outline)
{
    std::unique_ptr<Profile> p(new Profile);
    p->area = p->graph.addPolygon(outline, nullptr);
    if (!p->area)
        return p;
    p->graph.setCycleMaterial(p->area, profileMaterial());
    p->path = loopOf(p->area);
    return p;
}

/// A solid block around a void whose outline (given counter-clockwise) becomes a hole of the
/// block; the path runs round the void clockwise.
inline std::unique_ptr<Profile> voidProfile(const std::list<vec2>& outer,
                                            std::list<vec2> voidOutline)
{
    std::unique_ptr<Profile> p(new Profile);
    p->area = p->graph.addPolygon(outer, nullptr);
    if (!p->area)
        return p;
    p->graph.setCycleMaterial(p->area, profileMaterial());
    voidOutline.reverse();
    boundary_graph_t::Cycle* hole = p->graph.addPolygon(voidOutline, nullptr);
    if (!hole)
        return p;
    p->graph.setContainedCycles(p->area, {hole});
    p->path = loopOf(hole);
    return p;
}

/// The index in the path of the arch that starts at `start`; -1 when none does.
inline int archStartingAt(const path_arches_t& path, const vec2& start)
{
    for (std::size_t i = 0; i < path.size(); ++i)
        if (std::abs(path[i]->v1.x - start.x) < 1e-12 && std::abs(path[i]->v1.y - start.y) < 1e-12)
            return static_cast<int>(i);
    return -1;
}

/// One line per cut, children indented, for readable comparisons of whole trees.
inline void describe(const std::list<Cut>& cuts, std::ostringstream& out, int depth = 0)
{
    for (const Cut& c : cuts)
    {
        out << std::string(2 * depth, ' ') << "arches " << c.firstArch << "@" << c.firstDistance
            << " -> " << c.secondArch << "@" << c.secondDistance << " kind " << c.kind << " width "
            << c.width << " distance " << c.distance << " pocket " << c.pocketLength
            << (c.hasParent ? " child" : "") << "\n";
        describe(c.children, out, depth + 1);
    }
}

inline std::string describe(const std::list<Cut>& cuts)
{
    std::ostringstream out;
    out.precision(17);
    describe(cuts, out);
    return out.str();
}

} // namespace peeling_test
