#include "project/BoxDimension.h"

#include <algorithm>
#include <cmath>

namespace Termivo
{

namespace
{
typedef BoxDimension::point_t point_t;

/// u (unit, zero for coinciding points) and its left normal n.
void axes(const point_t& v0, const point_t& v1, point_t& u, point_t& n)
{
    u = v1 - v0;
    const double l = u.length();
    if (l > 0)
        u = u / l;
    n = point_t(-u.y, u.x);
}
} // namespace

void BoxDimension::setGeometry(double width_, const point_t& v0_, const point_t& v1_)
{
    width = width_;
    v0 = v0_;
    v1 = v1_;
    point_t u, n;
    axes(v0, v1, u, n);
    const point_t m = (v0 + v1) * 0.5;
    length = (v1 - v0).length();
    v2 = m - n * (width / 2);
    v3 = m + n * (width / 2);
    width_label_position = m + n * (width / 4);
    length_label_position = v0 + (v1 - v0) / 4.0;
}

int BoxDimension::hitHandle(const point_t& p, double tolerance, point_t& position) const
{
    const point_t* handles[] = {&v0, &v1, &v2, &v3};
    for (int i = 0; i < 4; ++i)
        if ((*handles[i] - p).length() < tolerance)
        {
            position = *handles[i];
            return i;
        }
    return -1;
}

void BoxDimension::moveHandle(int handle, const point_t& delta)
{
    point_t u, n;
    axes(v0, v1, u, n);
    const double e = n.dot(delta);
    switch (handle)
    {
    case 0:
        setGeometry(width, v0 + delta, v1);
        break;
    case 1:
        setGeometry(width, v0, v1 + delta);
        break;
    case 2:
    case 3:
    {
        const double w = handle == 2 ? width - e : width + e;
        setGeometry(w > 0 ? w : 0.0, v0 + n * (e / 2), v1 + n * (e / 2));
        break;
    }
    default:
        break;
    }
}

BoxDimensionFigure boxDimensionFigure(const BoxDimension& box, double pixelSize)
{
    BoxDimensionFigure figure;
    figure.segments = {box.v0, box.v1, box.v2, box.v3};
    figure.handles = {box.v0, box.v1, box.v2, box.v3};
    point_t u, n;
    axes(box.v0, box.v1, u, n);
    double s = 0.03 * std::max(box.length, box.width);
    // The strokes are s·√0.5 long; keep them at least 8 pixels.
    if (pixelSize > 0)
        s = std::max(s, 8 * pixelSize / std::sqrt(0.5));
    auto head = [&figure, s](const point_t& tip, const point_t& a, const point_t& b)
    {
        figure.triangles.push_back(tip);
        figure.triangles.push_back(tip + a * (s / 2));
        figure.triangles.push_back(tip + b * (s / 2));
    };
    head(box.v0, u + n, u - n);
    head(box.v1, -u + n, -u - n);
    head(box.v2, u + n, -u + n);
    head(box.v3, u - n, -u - n);
    return figure;
}

} // namespace Termivo
