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
#include "sim/fem/FillTriangulation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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

template <class C, class = void> struct HasColor : std::false_type
{
};
template <class C>
struct HasColor<C, decltype(void(std::declval<const C&>().color))> : std::true_type
{
};

template <class C> ky::math::vec4<float> cycleColor(const C& cycle, std::true_type)
{
    return cycle.color;
}
template <class C> ky::math::vec4<float> cycleColor(const C&, std::false_type)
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
    typedef typename std::remove_const<
        typename std::remove_pointer<decltype(std::declval<Arch&>().startNode)>::type>::type Node;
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
        meshCycles.clear();
        meshIndexByCycle.clear();
        fillVertices.clear();
        fillColors.clear();
        fillArraysValid = false;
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
        Arch* drawn = findMaterialArch(arch);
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
        if (meshIndexByCycle.count(cycle))
        {
            removeCycleData(cycle, meshes, meshCycles, meshIndexByCycle);
            fillArraysValid = false;
        }
        for (const Cycle* child : cycle->childList)
            removeCycleData(child);
    }

    /// Drops the record of `key` from parallel (records, keys) addressed through `map` by moving
    /// the last record and key into its place, so removal costs constant time and leaves the
    /// records unordered; the map keeps giving every remaining key its position. Nothing for a
    /// key the map does not hold. Used for the fills (keyed by cycle) and the quads (by arch).
    template <class Key, class Record, class KeyPtr>
    static void removeCycleData(const Key* key, std::vector<Record>& records,
                                std::vector<KeyPtr>& keys, std::map<const Key*, unsigned>& map)
    {
        auto found = map.find(key);
        if (found == map.end())
            return;
        const std::size_t p = found->second;
        map.erase(found);
        const std::size_t n = std::min(records.size(), keys.size());
        if (n == 0 || p >= n)
            return; // the lists do not match the map: nothing safe to move
        const std::size_t last = n - 1;
        if (n >= 2 && p != last)
        {
            records[p] = std::move(records[last]);
            keys[p] = keys[last];
            map[keys[p]] = static_cast<unsigned>(p);
        }
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(last));
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(last));
    }

    // ---- reading ---------------------------------------------------------------------------

    /// Brought up to date first.
    const std::vector<RenderMesh>& getMeshes()
    {
        this->update();
        return meshes;
    }

    /// The top faces of all fills as one triangle list (three vertices per triangle, fills in
    /// record order), brought up to date first.
    const std::vector<point3_t>& getFillVertices()
    {
        this->update();
        rebuildFillArrays();
        return fillVertices;
    }

    /// One colour per vertex of getFillVertices: the colour of the area.
    const std::vector<color_t>& getFillColors()
    {
        this->update();
        rebuildFillArrays();
        return fillColors;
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
    Arch* findMaterialArch(Arch* arch) const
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

    /// The fill records, the cycle of each (same order) and each cycle's position.
    std::vector<RenderMesh> meshes;
    std::vector<const Cycle*> meshCycles;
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
        removeCycleData(arch, quads, arches, map);
    }

    static point3_t normalised(const point3_t& v)
    {
        const double l = v.length();
        return l > 0 ? v * (1.0 / l) : v;
    }

public:
    /// Appends the side wall of the cycle's loop from z 0 to `height`: two triangles per arch,
    /// with vertices shared where the outline runs on smoothly (direction cosine above 0.7
    /// with both neighbours, neither drawn on its own) and hard edges elsewhere. Arches drawn as
    /// their own quads (findMaterialArch gives one with a material) get no wall. Vertices are
    /// shared only with the previous arch's wall of this same call, and the loop closes on the
    /// strip's first pair only when this call appended it. Nothing when the height is not
    /// positive.
    void buildWallStrip(const Cycle* cycle, std::vector<point3_t>& positions,
                        std::vector<point3_t>& normals, std::vector<point_t>& texCoords,
                        std::vector<std::uint32_t>& indices, double height)
    {
        if (!cycle || !(height > 0) || cycle->archList.empty())
            return;
        const std::vector<Arch*> loop(cycle->archList.begin(), cycle->archList.end());
        const std::size_t n = loop.size();
        std::vector<bool> drawn(n);
        for (std::size_t i = 0; i < n; ++i)
            drawn[i] = isArchDrawn(findMaterialArch(loop[i]));
        double u = 0;
        auto appendPair = [&](const point_t& p, const point3_t& normal)
        {
            const std::uint32_t bottom = static_cast<std::uint32_t>(positions.size());
            positions.push_back(point3_t(p.x, p.y, 0));
            positions.push_back(point3_t(p.x, p.y, height));
            normals.push_back(normal);
            normals.push_back(normal);
            texCoords.push_back(point_t(u, 0));
            texCoords.push_back(point_t(u, height));
            return bottom;
        };
        // The end pair appended for the previous arch and the start pair of the first arch, by
        // this call; -1 when there is none.
        long long previousEnd = -1;
        long long firstStart = -1;
        for (std::size_t i = 0; i < n; ++i)
        {
            if (drawn[i])
            {
                previousEnd = -1;
                continue;
            }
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
            if (i != 0 && smooth && previousEnd >= 0)
                startBottom = static_cast<std::uint32_t>(previousEnd);
            else
                startBottom = appendPair(a->startNode->position, smooth ? startNormal : face);
            if (i == 0)
                firstStart = startBottom;
            u += static_cast<double>(a->length);
            std::uint32_t endBottom;
            if (in == 0 && smooth && firstStart >= 0)
                endBottom = static_cast<std::uint32_t>(firstStart);
            else
                endBottom = appendPair(a->endNode->position, smooth ? endNormal : face);
            previousEnd = endBottom;
            const std::uint32_t startTop = startBottom + 1;
            const std::uint32_t endTop = endBottom + 1;
            indices.insert(indices.end(),
                           {startBottom, endBottom, startTop, startTop, endBottom, endTop});
        }
    }

protected:
    /// The fill of a top-level cycle: outline, triangulated top face at the thickness, bottom
    /// face at 0 with reversed winding, then the walls of the loop and of its holes.
    void buildFill(Cycle* cycle)
    {
        const auto inserted =
            meshIndexByCycle.emplace(cycle, static_cast<unsigned>(meshes.size()));
        if (inserted.second)
        {
            meshes.emplace_back();
            meshCycles.push_back(cycle);
        }
        fillArraysValid = false;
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

        // Outline and holes as vertex loops: an area that touches itself at a node still fills.
        std::vector<const Node*>& outline = scratchOutline;
        outline.clear();
        for (const Arch* arch : cycle->archList)
            outline.push_back(arch->startNode);
        std::vector<std::vector<const Node*>>& holes = scratchHoles;
        holes.assign(cycle->childList.size(), std::vector<const Node*>());
        std::size_t h = 0;
        for (const Cycle* hole : cycle->childList)
        {
            for (const Arch* arch : hole->archList)
                holes[h].push_back(arch->startNode);
            ++h;
        }
        std::vector<int>& corners = scratchCorners;
        corners.clear();
        ky::heat_conduction_2d::triangulateFillPolygon(outline.begin(), outline.end(), holes,
                                                       m.vertices, corners);
        if (corners.empty())
        {
            failed.insert(cycle);
            m.vertices.clear();
            m.topVertexCount = 0;
            m.topIndexCount = 0;
            return;
        }
        failed.erase(cycle);

        const double thickness = thicknessOf(cycle);
        const std::size_t n = m.vertices.size();
        const std::size_t k = corners.size();
        for (point3_t& v : m.vertices)
            v.z = thickness;
        m.vertices.reserve(2 * n);
        m.indices.reserve(2 * k);
        for (int c : corners)
            m.indices.push_back(static_cast<std::uint32_t>(c));

        double largest = 0;
        for (std::size_t t = 0; t + 2 < k; t += 3)
        {
            const point3_t& p0 = m.vertices[m.indices[t]];
            const point3_t& p1 = m.vertices[m.indices[t + 1]];
            const point3_t& p2 = m.vertices[m.indices[t + 2]];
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
            buildWallStrip(cycle, m.vertices, m.normals, m.texCoords, m.indices, thickness);
            for (const Cycle* hole : cycle->childList)
                buildWallStrip(hole, m.vertices, m.normals, m.texCoords, m.indices, thickness);
        }
    }

    /// Cycles whose last triangulation failed.
    std::set<const Cycle*> failed;
    int batchDepth = 0;
    /// Set only while update runs: whether some arch of the graph carries a material.
    bool materialKnown = false;
    bool anyMaterialArch = true;
    /// Reused by every triangulation to spare allocations.
    std::vector<const Node*> scratchOutline;
    std::vector<std::vector<const Node*>> scratchHoles;
    std::vector<int> scratchCorners;

    /// The flat fill arrays, rebuilt from the fill records when they changed.
    void rebuildFillArrays()
    {
        if (fillArraysValid)
            return;
        fillVertices.clear();
        fillColors.clear();
        for (std::size_t r = 0; r < meshes.size(); ++r)
        {
            const RenderMesh& m = meshes[r];
            const Cycle* cycle = r < meshCycles.size() ? meshCycles[r] : nullptr;
            const color_t color =
                cycle ? render_detail::cycleColor(*cycle, render_detail::HasColor<Cycle>())
                      : color_t(1, 1, 1, 1);
            for (std::uint32_t t = 0; t < m.topIndexCount && t < m.indices.size(); ++t)
            {
                const std::uint32_t v = m.indices[t];
                if (v < m.vertices.size())
                {
                    fillVertices.push_back(m.vertices[v]);
                    fillColors.push_back(color);
                }
            }
        }
        fillArraysValid = true;
    }

    std::vector<point3_t> fillVertices;
    std::vector<color_t> fillColors;
    bool fillArraysValid = false;
};

} // namespace geometry
} // namespace ky
