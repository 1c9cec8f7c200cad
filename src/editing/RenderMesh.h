#pragma once
// Render records of the drawing, built by the render caches and drawn by the canvas and the
// result views: coordinates in double, colours as float RGBA, indices as 32-bit unsigned.

#include "core/Vec.h"

#include <cstdint>
#include <vector>

namespace ky
{
namespace geometry
{

/// The fill of one area: top face, bottom face, then side walls. The 2-D view draws the first
/// topIndexCount indices; the 3-D view draws them all.
struct RenderMesh
{
    std::vector<ky::math::vec3<double>> vertices;
    std::vector<ky::math::vec3<double>> normals;
    std::vector<ky::math::vec2<double>> texCoords;
    std::vector<std::uint32_t> indices;
    /// The cycle's boundary as a closed polyline (a line strip).
    std::vector<ky::math::vec2<double>> outline;
    /// The cycle this mesh fills; not owned.
    const void* cycle = nullptr;
    std::uint32_t topVertexCount = 0;
    std::uint32_t topIndexCount = 0;
    /// Centroid of the largest top triangle; (0, 0, 0) when no triangle has positive area.
    ky::math::vec3<double> interiorPoint;
};

/// One arch drawn on its own: a closed outline of five points (the wall of the arch from z 0
/// to the height of its area), one normal and one colour per point.
struct ArchQuad
{
    std::vector<ky::math::vec3<double>> vertices;
    std::vector<ky::math::vec3<double>> normals;
    std::vector<ky::math::vec4<float>> colors;
};

} // namespace geometry
} // namespace ky
