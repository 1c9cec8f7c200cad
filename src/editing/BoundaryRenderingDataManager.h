#pragma once
// The render cache of the boundary graph: on top of the area fills and segment-material quads,
// one quad per exposed arch (an arch between one solid area and the outside), coloured by the
// boundary condition the arch carries. Also used by the result views.

#include "core/ParameterMap.h"
#include "editing/CyclicRenderingDataManager.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace ky
{
class DictionaryAlgorithmValidator;

namespace geometry
{

/// Colours of the boundary conditions in the group "boundaries" of `dictionary`, indexed by
/// their "id": for each id the first node in name order that carries it gives its "color"
/// (white when that is absent or not a colour). Ids below 0 or not below the number of
/// entries are left out, so a damaged id cannot ask for a huge table. `known[i]` tells whether
/// a node carries id i. Empty for a null dictionary.
void readBoundaryColors(const DictionaryAlgorithmValidator* dictionary,
                        std::vector<ky::math::vec4<float>>& colors, std::vector<bool>& known);

/// Colours of the boundary conditions a simulation run used: entry i of `boundaries` (the
/// run's boundary list, which the arches' boundary ids index) gives the "color" of id i (white
/// when it has none); `known[i]` tells whether entry i holds a boundary at all. The list may
/// hold its maps as any values, as one that went through a script does.
void readBoundaryColors(const ParameterVector& boundaries,
                        std::vector<ky::math::vec4<float>>& colors, std::vector<bool>& known);
void readBoundaryColors(const std::vector<boost::any>& boundaries,
                        std::vector<ky::math::vec4<float>>& colors, std::vector<bool>& known);

template <class G> class BoundaryRenderingDataManager : public CyclicRenderingDataManager<G>
{
public:
    typedef CyclicRenderingDataManager<G> base_t;
    typedef typename base_t::Arch Arch;
    typedef typename base_t::Cycle Cycle;
    typedef typename base_t::color_t color_t;
    typedef typename base_t::quad_map_t quad_map_t;

    BoundaryRenderingDataManager() = default;
    BoundaryRenderingDataManager(boost::shared_ptr<G> graph_,
                                 boost::shared_ptr<DictionaryAlgorithmValidator> dictionary)
        : base_t(std::move(graph_)), boundaryDictionary(std::move(dictionary))
    {
    }
    /// Colours fixed at construction (those of a simulation run) instead of a dictionary's.
    BoundaryRenderingDataManager(boost::shared_ptr<G> graph_, std::vector<color_t> colors_,
                                 std::vector<bool> known_)
        : base_t(std::move(graph_)), colors(std::move(colors_)), known(std::move(known_)),
          fixedColors(true)
    {
    }
    /// Copies the arrays and maps, shares the graph and the dictionary.
    BoundaryRenderingDataManager(const BoundaryRenderingDataManager&) = default;
    BoundaryRenderingDataManager& operator=(const BoundaryRenderingDataManager&) = default;
    ~BoundaryRenderingDataManager() override = default;

    void clear() override
    {
        base_t::clear();
        boundaryQuads.clear();
        boundaryQuadArches.clear();
        boundaryQuadIndexByArch.clear();
    }

    /// Drops the boundary quad of an arch that is not drawn at all (false). Otherwise builds
    /// the segment-material quad of an unexposed material arch and the boundary quad of an
    /// exposed arch (white without a known boundary) and returns true.
    bool updateArch(Arch* arch) override
    {
        typename base_t::Batch batch(*this);
        if (!isArchDrawn(arch))
        {
            this->removeArchData(arch, boundaryQuads, boundaryQuadArches, boundaryQuadIndexByArch);
            return false;
        }
        const bool exposed = this->graph && isBoundaryArch(*this->graph, arch);
        if (this->hasMaterial(arch) && !exposed)
            base_t::updateArch(arch);
        if (exposed)
        {
            color_t color(1, 1, 1, 1);
            const int id = static_cast<int>(arch->boundaryID);
            if (id >= 0 && static_cast<std::size_t>(id) < known.size() && known[id])
                color = colors[id];
            this->buildArchQuad(arch, color, boundaryQuads, boundaryQuadArches,
                                boundaryQuadIndexByArch);
        }
        return true;
    }

    /// The arch has a material or lies on the boundary of the construction.
    bool isArchDrawn(const Arch* arch) const override
    {
        return this->hasMaterial(arch) || (this->graph && isBoundaryArch(*this->graph, arch));
    }

    const std::vector<ArchQuad>& getBoundaryQuads()
    {
        this->update();
        return boundaryQuads;
    }

    /// Index of the arch's boundary quad, or -1.
    int boundaryQuadIndexOf(const Arch* arch) const
    {
        auto found = boundaryQuadIndexByArch.find(arch);
        return found == boundaryQuadIndexByArch.end() ? -1 : static_cast<int>(found->second);
    }

    std::vector<ArchQuad> boundaryQuads;
    std::vector<Arch*> boundaryQuadArches;
    quad_map_t boundaryQuadIndexByArch;
    boost::shared_ptr<DictionaryAlgorithmValidator> boundaryDictionary;

protected:
    /// The colours are read once per update, not per arch.
    void beginBatch() override
    {
        if (!fixedColors)
            readBoundaryColors(boundaryDictionary.get(), colors, known);
    }

    void removeArchQuads(const Arch* arch) override
    {
        base_t::removeArchQuads(arch);
        this->removeArchData(arch, boundaryQuads, boundaryQuadArches, boundaryQuadIndexByArch);
    }

    std::vector<color_t> colors;
    std::vector<bool> known;
    bool fixedColors = false;
};

} // namespace geometry
} // namespace ky
