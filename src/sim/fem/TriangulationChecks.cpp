/*
 * Each check walks the input record once in read-only fashion, stops at the first rule that is
 * broken and returns a status that carries an error code and a readable message; a default status
 * means the input passed. Inside a check the order matters: list lengths are settled first, then
 * values or indices, and only then are elements used to index other lists or sorted. Duplicates
 * are found by sorting and comparing neighbours, which avoids testing every pair. The three checks
 * share no state, but the segment and triangle checks compare indices only with the number of
 * points, so coordinates are vouched for by the point check alone.
 */
#include "sim/fem/TriangulationChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>

namespace ky
{
namespace triangulation
{
namespace detail
{

namespace
{

// Reads the point without a range test, so the index must have been validated before.
// std::to_string prints six decimals: two points that differ by 1e-9 look the same in a message.
std::string pointText(const TriangulateIo& in, int i)
{
    const auto& p = in.points[static_cast<std::size_t>(i)];
    return "point " + std::to_string(i) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
           ")";
}

bool validIndex(int i, std::size_t count)
{
    // The sign is tested before the cast, because a negative int turns into a huge unsigned value.
    // With a count of 0 no index passes.
    return i >= 0 && static_cast<std::size_t>(i) < count;
}

} // namespace

TriangulationStatus failure(TriangulationError error, std::string message)
{
    TriangulationStatus status;
    status.error = error;
    status.message = std::move(message);
    return status;
}

TriangulationStatus checkPoints(const TriangulateIo& in)
{
    const std::size_t n = in.points.size();
    if (n < 3)
        return failure(TriangulationError::TooFewPoints,
                       "at least three points are needed, got " + std::to_string(n));
    if (!in.pointMarkers.empty() && in.pointMarkers.size() != n)
        return failure(TriangulationError::BadListSize,
                       "point marker list has " + std::to_string(in.pointMarkers.size()) +
                           " entries for " + std::to_string(n) + " points");
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto& p = in.points[i];
        // Also rejects NaN: every comparison with NaN is false.
        if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate))
            return failure(TriangulationError::InvalidNumber, "point " + std::to_string(i) +
                                                                  " has a coordinate that is not a "
                                                                  "finite number within range");
    }

    // Sorting indices leaves the input untouched and keeps the original numbers for the message.
    // It has to come after the loop above: a NaN would break the strict ordering that std::sort
    // requires.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b)
              {
                  const auto& p = in.points[static_cast<std::size_t>(a)];
                  const auto& q = in.points[static_cast<std::size_t>(b)];
                  if (p.x != q.x)
                      return p.x < q.x;
                  if (p.y != q.y)
                      return p.y < q.y;
                  // The index as last criterion makes the order total, so the reported pair does
                  // not depend on how std::sort arranges equal points.
                  return a < b;
              });
    // Equal points are now neighbours. For (0,0), (1,0), (0,0) the order is 0, 2, 1, and the first
    // step reports points 0 and 2.
    for (std::size_t k = 1; k < n; ++k)
    {
        if (in.points[static_cast<std::size_t>(order[k - 1])] ==
            in.points[static_cast<std::size_t>(order[k])])
        {
            const int a = std::min(order[k - 1], order[k]);
            const int b = std::max(order[k - 1], order[k]);
            return failure(TriangulationError::DuplicatePoints, pointText(in, a) + " and point " +
                                                                    std::to_string(b) +
                                                                    " are the same point");
        }
    }
    return {};
}

TriangulationStatus checkSegments(const TriangulateIo& in)
{
    // Tested before counting, since segmentCount() rounds down: five entries would count as two
    // segments and the stray one would go unnoticed.
    if (in.segments.size() % 2 != 0)
        return failure(TriangulationError::BadListSize, "segment list length " +
                                                            std::to_string(in.segments.size()) +
                                                            " is not a multiple of 2");
    const std::size_t count = in.segmentCount();
    if (!in.segmentMarkers.empty() && in.segmentMarkers.size() != count)
        return failure(TriangulationError::BadListSize,
                       "segment marker list has " + std::to_string(in.segmentMarkers.size()) +
                           " entries for " + std::to_string(count) + " segments");

    std::vector<std::pair<std::uint64_t, int>> keys;
    keys.reserve(count);
    for (std::size_t s = 0; s < count; ++s)
    {
        const int a = in.segments[2 * s];
        const int b = in.segments[2 * s + 1];
        if (!validIndex(a, in.points.size()) || !validIndex(b, in.points.size()))
            return failure(TriangulationError::IndexOutOfRange,
                           "segment " + std::to_string(s) + " names a point that does not exist");
        if (a == b)
            return failure(TriangulationError::DegenerateSegment, "segment " + std::to_string(s) +
                                                                      " starts and ends at " +
                                                                      pointText(in, a));
        // Both directions of a segment share one key, the smaller index in the upper 32 bits.
        // Segments 5-2 and 2-5 both give 2 * 2^32 + 5 = 8589934597. The casts rely on the range
        // test above, which has ruled out negative indices.
        const auto lo = static_cast<std::uint64_t>(std::min(a, b));
        const auto hi = static_cast<std::uint64_t>(std::max(a, b));
        keys.emplace_back((lo << 32) | hi, static_cast<int>(s));
    }
    // Pairs with equal keys are ordered by segment number, so the message names the earlier
    // segment first.
    std::sort(keys.begin(), keys.end());
    for (std::size_t k = 1; k < keys.size(); ++k)
    {
        if (keys[k].first == keys[k - 1].first)
            return failure(TriangulationError::DuplicateSegments,
                           "segments " + std::to_string(keys[k - 1].second) + " and " +
                               std::to_string(keys[k].second) + " join the same two points");
    }
    return {};
}

TriangulationStatus checkTriangles(const TriangulateIo& in)
{
    if (in.triangles.size() % 3 != 0)
        return failure(TriangulationError::BadListSize, "triangle list length " +
                                                            std::to_string(in.triangles.size()) +
                                                            " is not a multiple of 3");
    const std::size_t count = in.triangleCount();
    if (count == 0)
        return failure(TriangulationError::TooFewPoints, "there are no triangles to refine");
    // The negative count is caught before the cast to an unsigned type. Four triangles with 2
    // attributes need exactly 8 values; with 0 attributes the list must be empty.
    if (in.triangleAttributeCount < 0 ||
        in.triangleAttributes.size() != count * static_cast<std::size_t>(in.triangleAttributeCount))
        return failure(TriangulationError::BadListSize,
                       "triangle attribute list has " +
                           std::to_string(in.triangleAttributes.size()) + " entries for " +
                           std::to_string(count) + " triangles with " +
                           std::to_string(in.triangleAttributeCount) + " attributes each");
    if (!in.triangleAreas.empty() && in.triangleAreas.size() != count)
        return failure(TriangulationError::BadListSize,
                       "triangle area list has " + std::to_string(in.triangleAreas.size()) +
                           " entries for " + std::to_string(count) + " triangles");
    for (double v : in.triangleAttributes)
        if (std::isnan(v))
            return failure(TriangulationError::InvalidNumber, "a triangle attribute is NaN");
    // Only NaN is refused here. Zero, negative and infinite bounds pass, because they are valid
    // ways to impose no limit.
    for (double v : in.triangleAreas)
        if (std::isnan(v))
            return failure(TriangulationError::InvalidNumber, "a triangle area bound is NaN");
    for (std::size_t t = 0; t < count; ++t)
    {
        const int a = in.triangles[3 * t];
        const int b = in.triangles[3 * t + 1];
        const int c = in.triangles[3 * t + 2];
        const std::size_t n = in.points.size();
        if (!validIndex(a, n) || !validIndex(b, n) || !validIndex(c, n))
            return failure(TriangulationError::IndexOutOfRange,
                           "triangle " + std::to_string(t) + " names a point that does not exist");
        // Compares indices, not positions. Corners with different indices but equal coordinates
        // are a matter for checkPoints.
        if (a == b || b == c || a == c)
            return failure(TriangulationError::DegenerateTriangle,
                           "triangle " + std::to_string(t) + " repeats a corner");
    }
    return {};
}

} // namespace detail
} // namespace triangulation
} // namespace ky
