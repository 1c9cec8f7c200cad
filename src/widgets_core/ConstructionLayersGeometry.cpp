#include "widgets_core/ConstructionLayersGeometry.h"

#include <cmath>

namespace ZavokInteractiveWidgets
{

void buildConstructionLayers(const std::vector<double>& thicknesses, double length,
                             double angleDegrees, std::vector<ky::math::vec2<double>>& points,
                             std::vector<int>& pairs)
{
    typedef ky::math::vec2<double> point_t;
    points.clear();
    pairs.clear();
    const int n = static_cast<int>(thicknesses.size());
    points.reserve(2 * n + 2);
    pairs.reserve(6 * n + 2);
    points.push_back(point_t(0, 0));
    points.push_back(point_t(length, 0));
    pairs.insert(pairs.end(), {0, 1});
    double y = 0;
    // The last row is the bottom layer; neighbours share their dividing line.
    for (int k = 0; k < n; ++k)
    {
        y += thicknesses[n - 1 - k];
        points.push_back(point_t(0, y));
        points.push_back(point_t(length, y));
        const int m = static_cast<int>(points.size());
        pairs.insert(pairs.end(), {m - 4, m - 2, m - 3, m - 1, m - 2, m - 1});
    }
    // Full double pi: a right angle then turns the base line onto the axis to 1e-16.
    const double a = angleDegrees / 180.0 * 3.14159265358979323846;
    const double c = std::cos(a), s = std::sin(a);
    for (point_t& p : points)
        p = point_t(p.x * c - p.y * s, p.x * s + p.y * c);
}

} // namespace ZavokInteractiveWidgets
