/*
 * Clears the payloads of a simulation step, estimates their size in bytes and finds a substitute
 * place for an isotherm label. The estimates multiply element counts by fixed byte sizes and end
 * in saturate; spare vector capacity is not part of them. rangeScale is the shared rule that turns
 * a value range into a factor.
 */
#include "results/SimulationRenderingData.h"

#include <climits>
#include <cstddef>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{
// Estimates are ints; a huge payload saturates rather than wrapping.
int saturate(std::size_t bytes)
{
    // The comparison is done in size_t; casting first could turn a large count negative and let it
    // pass as small.
    return bytes > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
}
} // namespace

// A reversed or empty range gives 0, so (value - minimum) * scale becomes 0 instead of infinite.
// For 20 to 25 the result is 0.2.
double rangeScale(double minimum, double maximum)
{
    const double span = maximum - minimum;
    return span > 2.220446049250313e-16 ? 1.0 / span : 0.0;
}

// A fresh object has dirty set, so the assignment also marks the payload for rebuilding; the other
// two clear methods rely on the same effect.
void SimulationSubRenderingData::clear()
{
    *this = SimulationSubRenderingData();
}

int SimulationSubRenderingData::memorySize() const
{
    return saturate(24 * positions.size() + 16 * colors.size() +
                    4 * (coefficients.size() + indices.size()) + 256);
}

void SimulationIsothermsSubRenderingData::clear()
{
    *this = SimulationIsothermsSubRenderingData();
}

// Columns are visited by rising x, and each is searched for its first y at or above the corner, so
// the first usable hit is the answer. With points (1, 0), (2, 5) and (2, 7) and the corner (1, 3),
// column 1 has nothing from 3 up and column 2 yields (2, 5).
bool SimulationIsothermsSubRenderingData::alternativeLabelAnchor(std::size_t level,
                                                                 std::size_t polyline,
                                                                 const math::vec2<double>& corner,
                                                                 math::vec3<double>& out) const
{
    if (level >= xLookup.size() || polyline >= xLookup[level].size() || level >= points.size() ||
        polyline >= points[level].size())
        return false;
    const auto& line = points[level][polyline];
    const lookup_t& byX = xLookup[level][polyline];
    for (auto column = byX.lower_bound(corner.x); column != byX.end(); ++column)
    {
        const auto row = column->second.lower_bound(corner.y);
        if (row == column->second.end())
            continue;
        // The lookup is rebuilt apart from the points; an index past them is not read.
        if (row->second < 0 || static_cast<std::size_t>(row->second) >= line.size())
            continue;
        out = line[static_cast<std::size_t>(row->second)];
        return true;
    }
    return false;
}

int SimulationIsothermsSubRenderingData::memorySize() const
{
    std::size_t bytes = 280;
    bytes += 24 * (points.size() + xLookup.size() + yLookup.size() + colors.size() +
                   labelAnchors.size());
    for (const auto& level : points)
    {
        bytes += 24 * level.size();
        for (const auto& line : level)
            bytes += 24 * line.size();
    }
    for (const auto& level : xLookup)
        bytes += 32 * level.size();
    for (const auto& level : yLookup)
        bytes += 32 * level.size();
    for (const auto& level : colors)
    {
        bytes += 24 * level.size();
        for (const auto& line : level)
            bytes += 16 * line.size();
    }
    for (const auto& level : labelAnchors)
    {
        bytes += 24 * level.size();
        for (const auto& line : level)
            bytes += 32 * line.size();
    }
    bytes += 8 * widths.size() + 4 * styles.size();
    return saturate(bytes);
}

void SimulationCondensationSubRenderingData::clear()
{
    // The lists are swapped out and back, which carries them past the reset without a copy.
    std::vector<std::vector<int>> keep;
    keep.swap(lineIndices);
    *this = SimulationCondensationSubRenderingData();
    lineIndices.swap(keep);
}

int SimulationCondensationSubRenderingData::memorySize() const
{
    std::size_t bytes = 136 + 24 * quads.size() + 24 * colors.size();
    for (const auto& chain : quads)
        bytes += 24 * chain.size();
    for (const auto& chain : colors)
        bytes += 16 * chain.size();
    return saturate(bytes);
}

} // namespace heat_conduction_2d
} // namespace ky
