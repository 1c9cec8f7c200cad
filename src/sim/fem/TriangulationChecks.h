#pragma once
// Input checks shared by the triangulation operations: everything that can be decided
// without building a triangulation. Internal to the triangulation layer.

#include "sim/fem/Triangulation.h"

#include <string>

namespace ky
{
namespace triangulation
{
namespace detail
{

/// Largest coordinate magnitude accepted: the in-circle test multiplies four coordinate
/// differences, which must stay within the range of a double.
constexpr double kMaxCoordinate = 1e50;

TriangulationStatus failure(TriangulationError error, std::string message);

/// At least three points, finite coordinates within kMaxCoordinate, a marker list that is
/// empty or one per point, no two points with equal coordinates.
TriangulationStatus checkPoints(const TriangulateIo& in);

/// Segment and marker list sizes, point indices in range, no segment from a point to itself,
/// no pair of points joined twice (in either direction).
TriangulationStatus checkSegments(const TriangulateIo& in);

/// At least one triangle; triangle, attribute and area list sizes; corner indices in range and
/// distinct; no NaN attribute or area bound. (Collinear corners are found with the exact
/// predicates where the triangulation is built.)
TriangulationStatus checkTriangles(const TriangulateIo& in);

} // namespace detail
} // namespace triangulation
} // namespace ky
