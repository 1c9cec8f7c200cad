#pragma once
// The render cache of a graph of closed areas: besides the lines, one triangulated fill per
// top-level cycle (top face, bottom face and, for areas with a thickness, side walls) and one
// coloured quad per arch that carries a segment material of its own.
//
// Fills and quads sit in slots addressed through ordered maps and are removed by moving the last
// entry into the hole, so an edit of one area or arch never rebuilds the whole drawing. A cycle
// whose loops cannot be triangulated (crossing or degenerate) gets an empty fill and is counted
// in failedCycles(). Used on the GUI thread only.

#include "editing/ConstructionRenderingDataManager.h"
#include "editing/RenderMesh.h"
#include "geometry/GraphQueries.h"
#include "sim/fem/PolygonTriangulation.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace ky
{
namespace geometry
{

namespace render_detail
{
template <class A, class = void> struct HasMaterial : std::false_type
{
};
template <class A>
struct HasMaterial<A, decltype(void(std::declval<const A&>().material))> : std::true_type
{
};

template <class C, class = void> struct HasThickness : std::false_type
{
};
template <class C>
struct HasThickness<C, decltype(void(std::declval<const C&>().thickness))> : std::true_type
{
};

template <class A> bool archHasMaterial(const A& arch, std::true_type)
{
    return arch.material != nullptr;
}
template <class A> bool archHasMaterial(const A&, std::false_type)
{
    return false;
}

template <class A> ky::math::vec4<float> archColor(const A& arch, std::true_type)
{
    return arch.material ? arch.material->color : ky::math::vec4<float>(1, 1, 1, 1);
}
template <class A> ky::math::vec4<float> archColor(const A&, std::false_type)
{
    return ky::math::vec4<float>(1, 1, 1, 1);
}

/// A thickness that is not a positive finite number counts as 0: flat, no walls.
template <class C> double cycleThickness(const C& cycle, std::true_type)
{
    const double t = static_cast<double>(cycle.thickness);
    return std::isfinite(t) && t > 0 ? t : 0.0;
}
template <class C> double cycleThickness(const C&, std::false_type)
{
    return 0.0;
}
} // namespace render_detail

template <class G> class CyclicRenderingDataManager : public ConstructionRenderingDataManager<G>
{
public:
    typedef ConstructionRenderingDataManager<G> base_t;
    typedef typename G::Arch Arch;
    typedef typename G::Cycle Cycle;
    typedef ky::math::vec2<double> point_t;
    typedef ky::math::vec3<double> point3_t;
    typedef ky::math::vec4<float> color_t;
    typedef std::map<const Cycle*, unsigned> mesh_map_t;
    typedef std::map<const Arch*, unsigned> quad_map_t;

    CyclicRenderingDataManager() = default;
    explicit CyclicRenderingDataManager(boost::shared_ptr<G> graph_) : base_t(std::move(graph_))
    {
    }
    /// Copies the arrays and maps and shares the graph.
    CyclicRenderingDataManager(const CyclicRenderingDataManager&) = default;
    CyclicRenderingDataManager& operator=(const CyclicRenderingDataManager&) = default;
    ~CyclicRenderingDataManager() override = default;

    // ---- virtual operations, in slot order --------------------------------------------------

    void clear() override
    {
        base_t::clear();
        meshes.clear();
        meshIndexByCycle.clear();
        archQuads.clear();
        quadArches.clear();
        quadIndexByArch.clear();
        failed.clear();
    }

    /// Rebuilds lines, fills and quads when dirty.
    void update() override
    {
        if (!this->dirty)
            return;
        Batch batch(*this);
        clear();
        if (this->graph)
            buildSegmentVertices(*this->graph, this->lineVertices, true);
        this->dirty = false;
        if (this->graph)
        {
            // The graph does not change during the rebuild, so one pass tells whether any arch
            // carries a material; without one no arch needs the walk over its neighbours.
            anyMaterialArch = false;
            for (const Arch* arch : this->graph->arches)
                if (hasMaterial(arch))
                {
                    anyMaterialArch = true;
                    break;
                }
            materialKnown = true;
            // A copy: the loop must not depend on the graph's vector staying put.
            const std::vector<Cycle*> cycles = this->graph->cycles;
            meshes.reserve(cycles.size());
            for (Cycle* cycle : cycles)
                triangulateCycle(cycle);
            materialKnown = false;
        }
        this->dirty = false;
    }

    /// Builds the quad of the arch that draws this edge (the arch itself or a neighbouring
    /// cycle's arch with a material) when it is drawn on its own, else drops its quad. True
    /// when a quad was built.
    virtual bool updateArch(Arch* arch)
    {
        Arch* drawn = resolveDrawnArch(arch);
        if (isArchDrawn(drawn))
        {
            buildArchQuad(drawn, render_detail::archColor(*drawn, HasMaterial()), archQuads,
                          quadArches, quadIndexByArch);
            return true;
        }
        removeArchData(drawn, archQuads, quadArches, quadIndexByArch);
        return false;
    }

    /// Whether the arch is drawn as its own quad: it carries a material (never on the elements
    /// graph, whose arches have none).
    virtual bool isArchDrawn(const Arch* arch) const { return hasMaterial(arch); }

    // ---- incremental updates ----------------------------------------------------------------

    /// Rebuilds the fill of one top-level cycle (a hole belongs to its parent's fill) and the
    /// quads of the cycle's arches.
    void triangulateCycle(Cycle* cycle)
    {
        if (!cycle)
            return;
        Batch batch(*this);
        if (!cycle->parent)
            buildFill(cycle);
        for (Arch* arch : cycle->archList)
            updateArch(arch);
    }

    /// Drops the cached data of a removed cycle: the quads of its arches and, for a top-level
    /// cycle, its fill and the data of its holes. Nothing for a cycle the cache does not hold.
    void removeCycleData(const Cycle* cycle)
    {
        if (!cycle)
            return;
        for (const Arch* arch : cycle->archList)
            removeArchQuads(arch);
        failed.erase(cycle);
        auto found = meshIndexByCycle.find(cycle);
        if (found == meshIndexByCycle.end())
            return;
        const unsigned i = found->second;
        meshIndexByCycle.erase(found);
        const unsigned last = static_cast<unsigned>(meshes.size() - 1);
        if (i != last)
        {
            meshes[i] = std::move(meshes[last]);
            meshIndexByCycle[static_cast<const Cycle*>(meshes[i].cycle)] = i;
        }
        meshes.pop_back();
        for (const Cycle* child : cycle->childList)
            removeCycleData(child);
    }

    // ---- reading ---------------------------------------------------------------------------

    /// Brought up to date first.
    const std::vector<RenderMesh>& getMeshes()
    {
        this->update();
        return meshes;
    }

    const std::vector<ArchQuad>& getArchQuads()
    {
        this->update();
        return archQuads;
    }

    /// Index of the cycle's fill in `meshes`, or -1.
    int meshIndexOf(const Cycle* cycle) const
    {
        auto found = meshIndexByCycle.find(cycle);
        return found == meshIndexByCycle.end() ? -1 : static_cast<int>(found->second);
    }

    /// Index of the arch's quad in `archQuads`, or -1.
    int quadIndexOf(const Arch* arch) const
    {
        auto found = quadIndexByArch.find(arch);
        return found == quadIndexByArch.end() ? -1 : static_cast<int>(found->second);
    }

    /// Number of held cycles whose loops could not be triangulated (their fill is empty).
    std::size_t failedCycles() const { return failed.size(); }

    /// The arch itself when it has a material, else the first arch of the same edge (in the
    /// graph's adjacency order) that has one, else the arch itself.
    Arch* resolveDrawnArch(Arch* arch) const
    {
        if (!HasMaterial::value || hasMaterial(arch) || !this->graph ||
            (materialKnown && !anyMaterialArch))
            return arch;
        if (const auto* adjacency = this->graph->adjacencyOf(arch))
            for (const auto& pair : adjacency->pairs)
                if (hasMaterial(pair.second))
                    return pair.second;
        return arch;
    }

    std::vector<RenderMesh> meshes;
    mesh_map_t meshIndexByCycle;
    std::vector<ArchQuad> archQuads;
    std::vector<Arch*> quadArches;
    quad_map_t quadIndexByArch;

protected:
    typedef render_detail::HasMaterial<Arch> HasMaterial;

    static bool hasMaterial(const Arch* arch)
    {
        return arch && render_detail::archHasMaterial(*arch, HasMaterial());
    }

    static double thicknessOf(const Cycle* cycle)
    {
        return cycle ? render_detail::cycleThickness(*cycle, render_detail::HasThickness<Cycle>())
                     : 0.0;
    }

    /// Called once before a full update or a cycle rebuild (not again while one runs).
    virtual void beginBatch() {}

    /// Drops every quad the cache holds for the arch.
    virtual void removeArchQuads(const Arch* arch)
    {
        removeArchData(arch, archQuads, quadArches, quadIndexByArch);
    }

    /// Keeps beginBatch to the outermost of nested updates.
    class Batch
    {
    public:
        explicit Batch(CyclicRenderingDataManager& cache_) : cache(cache_)
        {
            if (cache.batchDepth++ == 0)
                cache.beginBatch();
        }
        ~Batch() { --cache.batchDepth; }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        CyclicRenderingDataManager& cache;
    };

    bool inBatch() const { return batchDepth > 0; }

    /// Finds or makes the arch's slot in (quads, arches, map) and fills it: the five corners of
    /// the arch's wall up to the thickness of its area (of the area's parent for a hole).
    void buildArchQuad(Arch* arch, const color_t& color, std::vector<ArchQuad>& quads,
                       std::vector<Arch*>& arches, quad_map_t& map)
    {
        const auto inserted = map.emplace(arch, static_cast<unsigned>(quads.size()));
        if (inserted.second)
        {
            quads.emplace_back();
            arches.push_back(arch);
        }
        const unsigned slot = inserted.first->second;
        arches[slot] = arch;
        double h = 0;
        if (this->graph)
            if (const Cycle* owner = findArchCycle(*this->graph, arch, true))
                h = thicknessOf(owner->parent ? owner->parent : owner);
        const point_t s = arch->startNode->position;
        const point_t e = arch->endNode->position;
        ArchQuad& quad = quads[slot];
        quad.vertices = {point3_t(s.x, s.y, 0), point3_t(e.x, e.y, 0), point3_t(e.x, e.y, h),
                         point3_t(s.x, s.y, h), point3_t(s.x, s.y, 0)};
        quad.normals.assign(5, normalised(point3_t(e.y - s.y, -(e.x - s.x), 0)));
        quad.colors.assign(5, color);
    }

    /// Removes the arch's quad by moving the last quad into its slot. Nothing when absent.
    static void removeArchData(const Arch* arch, std::vector<ArchQuad>& quads,
                               std::vector<Arch*>& arches, quad_map_t& map)
    {
        auto found = map.find(arch);
        if (found == map.end())
            return;
        const unsigned i = found->second;
        map.erase(found);
        const unsigned last = static_cast<unsigned>(quads.size() - 1);
        if (i != last)
        {
            quads[i] = std::move(quads[last]);
            arches[i] = arches[last];
            map[arches[i]] = i;
        }
        quads.pop_back();
        arches.pop_back();
    }

    static point3_t normalised(const point3_t& v)
    {
        const double l = v.length();
        return l > 0 ? v * (1.0 / l) : v;
    }

    /// Appends the side walls of the cycle's loop to the mesh, with shared vertices where the
    /// outline runs on smoothly (direction cosine above 0.7) and hard edges elsewhere. Arches
    /// drawn as their own quads get no wall. Nothing when the height is not positive.
    void buildCycleWalls(const Cycle* cycle, RenderMesh& m, double height)
    {
        if (!(height > 0) || cycle->archList.empty())
            return;
        const std::vector<Arch*> loop(cycle->archList.begin(), cycle->archList.end());
        const std::size_t n = loop.size();
        std::vector<bool> drawn(n);
        for (std::size_t i = 0; i < n; ++i)
            drawn[i] = isArchDrawn(resolveDrawnArch(loop[i]));
        double u = 0;
        const std::uint32_t f = static_cast<std::uint32_t>(m.vertices.size());
        auto appendPair = [&](const point_t& p, const point3_t& normal)
        {
            const std::uint32_t bottom = static_cast<std::uint32_t>(m.vertices.size());
            m.vertices.push_back(point3_t(p.x, p.y, 0));
            m.vertices.push_back(point3_t(p.x, p.y, height));
            m.normals.push_back(normal);
            m.normals.push_back(normal);
            m.texCoords.push_back(point_t(u, 0));
            m.texCoords.push_back(point_t(u, height));
            return bottom;
        };
        for (std::size_t i = 0; i < n; ++i)
        {
            if (drawn[i])
                continue;
            const std::size_t ip = (i + n - 1) % n;
            const std::size_t in = (i + 1) % n;
            const Arch* a = loop[i];
            const point_t d = a->dir;
            const point_t dP = loop[ip]->dir;
            const point_t dN = loop[in]->dir;
            const point3_t face(d.y, -d.x, 0);
            const point3_t startNormal = normalised(point3_t(dP.y + d.y, -(d.x + dP.x), 0));
            const point3_t endNormal = normalised(point3_t(dN.y + d.y, -(d.x + dN.x), 0));
            const bool smooth = !drawn[ip] && !drawn[in] && d.dot(dP) > 0.7 && d.dot(dN) > 0.7;

            std::uint32_t startBottom;
            if (i != 0 && smooth && m.vertices.size() >= f + 2)
                startBottom = static_cast<std::uint32_t>(m.vertices.size() - 2);
            else
                startBottom = appendPair(a->startNode->position, smooth ? startNormal : face);
            u += static_cast<double>(a->length);
            std::uint32_t endBottom;
            if (in == 0 && smooth)
                endBottom = f;
            else
                endBottom = appendPair(a->endNode->position, smooth ? endNormal : face);
            const std::uint32_t startTop = startBottom + 1;
            const std::uint32_t endTop = endBottom + 1;
            m.indices.insert(m.indices.end(),
                             {startBottom, endBottom, startTop, startTop, endBottom, endTop});
        }
    }

    /// The fill of a top-level cycle: outline, triangulated top face at the thickness, bottom
    /// face at 0 with reversed winding, then the walls of the loop and of its holes.
    void buildFill(Cycle* cycle)
    {
        const auto inserted =
            meshIndexByCycle.emplace(cycle, static_cast<unsigned>(meshes.size()));
        if (inserted.second)
            meshes.emplace_back();
        RenderMesh& m = meshes[inserted.first->second];

        m.outline.clear();
        m.outline.reserve(cycle->archList.size() + 1);
        if (!cycle->archList.empty())
        {
            m.outline.push_back(cycle->archList.front()->startNode->position);
            for (const Arch* arch : cycle->archList)
                m.outline.push_back(arch->endNode->position);
        }
        m.cycle = cycle;
        m.vertices.clear();
        m.normals.clear();
        m.texCoords.clear();
        m.indices.clear();
        m.interiorPoint = point3_t();

        std::vector<point_t>& points = scratchPoints;
        std::vector<unsigned>& corners = scratchCorners;
        corners.clear();
        const auto status = ky::heat_conduction_2d::triangulatePolygon(
            cycle->archList, cycle->childList, points, corners, false, false);
        if (!status || corners.empty())
        {
            failed.insert(cycle);
            m.topVertexCount = 0;
            m.topIndexCount = 0;
            return;
        }
        failed.erase(cycle);

        const double thickness = thicknessOf(cycle);
        const std::size_t n = points.size();
        const std::size_t k = corners.size();
        m.vertices.reserve(2 * n);
        for (const point_t& p : points)
            m.vertices.push_back(point3_t(p.x, p.y, thickness));
        m.indices.reserve(2 * k);
        for (unsigned c : corners)
            m.indices.push_back(static_cast<std::uint32_t>(c));

        double largest = 0;
        for (std::size_t t = 0; t + 2 < k; t += 3)
        {
            const point3_t& p0 = m.vertices[corners[t]];
            const point3_t& p1 = m.vertices[corners[t + 1]];
            const point3_t& p2 = m.vertices[corners[t + 2]];
            const double area =
                std::fabs(((p2.y - p0.y) * (p1.x - p0.x) - (p1.y - p0.y) * (p2.x - p0.x)) * 0.5);
            if (area > largest)
            {
                largest = area;
                m.interiorPoint = (p0 + p1 + p2) * 0.3333333333333333;
            }
        }

        m.normals.assign(n, point3_t(0, 0, 1));
        m.texCoords.clear();
        m.texCoords.reserve(2 * n);
        for (const point3_t& v : m.vertices)
            m.texCoords.push_back(point_t(v.x, v.y));
        m.topVertexCount = static_cast<std::uint32_t>(n);
        m.topIndexCount = static_cast<std::uint32_t>(k);

        for (std::size_t i = 0; i < n; ++i)
        {
            const point3_t v = m.vertices[i];
            m.vertices.push_back(point3_t(v.x, v.y, 0));
            m.normals.push_back(point3_t(0, 0, -1));
            m.texCoords.push_back(point_t(v.x, v.y));
        }
        const auto offset = static_cast<std::uint32_t>(n);
        for (std::size_t t = 0; t + 2 < k; t += 3)
        {
            m.indices.push_back(m.indices[t + 2] + offset);
            m.indices.push_back(m.indices[t + 1] + offset);
            m.indices.push_back(m.indices[t] + offset);
        }

        if (thickness > 0)
        {
            buildCycleWalls(cycle, m, thickness);
            for (const Cycle* hole : cycle->childList)
                buildCycleWalls(hole, m, thickness);
        }
    }

    /// Cycles whose last triangulation failed.
    std::set<const Cycle*> failed;
    int batchDepth = 0;
    /// Set only while update runs: whether some arch of the graph carries a material.
    bool materialKnown = false;
    bool anyMaterialArch = true;
    /// Reused by every triangulation to spare allocations.
    std::vector<point_t> scratchPoints;
    std::vector<unsigned> scratchCorners;
};

} // namespace geometry
} // namespace ky
