#pragma once
// A straight segment with its normalised line equation, kept so that the spatial indexes and
// the geometry algorithms test points and boxes against it with a few multiplications.

#include <algorithm>
#include <cmath>
#include <limits>

namespace ky
{
namespace geometry
{

template <class T, class P> class Segment2D
{
public:
    typedef T scalar_type;
    typedef P point_type;

    /// Every field 0.
    Segment2D() = default;
    Segment2D(const Segment2D&) = default;
    Segment2D& operator=(const Segment2D&) = default;
    virtual ~Segment2D() = default;

    /// Sets both end points and recomputes direction, length and line equation. End points that
    /// coincide within the machine epsilon give a degenerate segment with every derived field 0.
    void setPoints(const P& p1, const P& p2)
    {
        const double eps = std::numeric_limits<double>::epsilon();
        v1 = p1;
        v2 = p2;
        const double dx = p2.x - p1.x;
        const double dy = p2.y - p1.y;
        if (std::fabs(dx) <= eps && std::fabs(dy) <= eps)
        {
            dir = P();
            length = 0;
            a = b = c = 0;
            sqrtA2B2 = 0;
            return;
        }
        const double h = std::sqrt(dx * dx + dy * dy);
        a = dy / h;
        b = -dx / h;
        c = (dx * p1.y - dy * p1.x) / h;
        sqrtA2B2 = 1;
        length = static_cast<T>(h);
        if (length != 0)
        {
            dir = P(dx / length, dy / length);
        }
        else
        {
            dir = P(dx, dy);
            length = 0;
        }
    }

    /// Signed perpendicular distance of `p`, positive to the right of v1 -> v2. False (and `out`
    /// untouched) when `p` projects outside the segment; a projection onto an end point is inside.
    /// For a degenerate segment the value is NaN, so no tolerance test accepts it.
    bool signedDistance(const P& p, double& out) const
    {
        const double s1 = (p.x - v1.x) * dir.x + (p.y - v1.y) * dir.y;
        const double s2 = (p.x - v2.x) * dir.x + (p.y - v2.y) * dir.y;
        if (s1 * s2 > 0)
            return false;
        out = (a * p.x + b * p.y + c) / sqrtA2B2;
        return true;
    }

    /// As signedDistance, absolute value.
    bool distance(const P& p, double& out) const
    {
        double d;
        if (!signedDistance(p, d))
            return false;
        out = std::fabs(d);
        return true;
    }

    /// Both end points lie in the closed box [min, max].
    bool isInsideBox(const P& min, const P& max) const
    {
        return inBox(v1, min, max) && inBox(v2, min, max);
    }

    /// The segment's line passes through the closed box [min, max] and the bounding boxes overlap.
    bool intersectsBox(const P& min, const P& max) const
    {
        if (max.x < std::min(v1.x, v2.x) || std::max(v1.x, v2.x) < min.x ||
            std::min(v1.y, v2.y) > max.y || min.y > std::max(v1.y, v2.y))
            return false;
        const double corners[4][2] = {
            {min.x, min.y}, {max.x, max.y}, {min.x, max.y}, {max.x, min.y}};
        bool positive = false, notPositive = false;
        for (const auto& k : corners)
        {
            const double d = (a * k[0] + b * k[1] + c) / sqrtA2B2;
            if (d == 0)
                return true;
            if (d > 0)
                positive = true;
            else if (d <= 0)
                notPositive = true;
        }
        return positive && notPositive;
    }

    P v1{};
    P v2{};
    P dir{};
    T length{};
    double a = 0;
    double b = 0;
    double c = 0;
    double sqrtA2B2 = 0;

private:
    static bool inBox(const P& p, const P& min, const P& max)
    {
        return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
    }
};

/// Where s1 and s2 meet: true with the meeting point `P` and its distances t1, t2 from the start
/// points along each segment's direction. Crossings inside both segments are found whatever the
/// tolerance; with tol >= machine epsilon an end point within tol of the other segment also
/// counts (P is then its projection onto the other segment). Parallel lines never meet.
template <class T, class Pt>
bool intersectSegments(const Segment2D<T, Pt>& s1, const Segment2D<T, Pt>& s2, Pt& P, double& t1,
                       double& t2, double tol)
{
    const double eps = std::numeric_limits<double>::epsilon();
    if (std::max(s2.v1.x, s2.v2.x) + tol < std::min(s1.v1.x, s1.v2.x) ||
        std::min(s2.v1.x, s2.v2.x) - tol > std::max(s1.v1.x, s1.v2.x) ||
        std::max(s2.v1.y, s2.v2.y) + tol < std::min(s1.v1.y, s1.v2.y) ||
        std::min(s2.v1.y, s2.v2.y) - tol > std::max(s1.v1.y, s1.v2.y))
        return false;

    const double det = s2.a * s1.b - s1.a * s2.b;
    if (std::fabs(det) <= eps)
        return false;

    // Cramer's rule on both line equations: well conditioned for every orientation, so two
    // nearly horizontal lines (tiny a) still give an accurate x.
    P.y = (s1.a * s2.c - s1.c * s2.a) / det;
    P.x = (s2.b * s1.c - s1.b * s2.c) / det;

    t1 = (P.x - s1.v1.x) * s1.dir.x + (P.y - s1.v1.y) * s1.dir.y;
    t2 = (P.x - s2.v1.x) * s2.dir.x + (P.y - s2.v1.y) * s2.dir.y;
    if (eps < t1 && t1 < s1.length - eps && eps < t2 && t2 < s2.length - eps)
        return true;

    if (tol < eps)
        return false;

    auto along = [](const Pt& p, const Segment2D<T, Pt>& s)
    { return (p.x - s.v1.x) * s.dir.x + (p.y - s.v1.y) * s.dir.y; };
    double d;
    if (s1.distance(s2.v1, d) && d <= tol)
    {
        t1 = along(s2.v1, s1);
        t2 = 0;
        P = s1.v1 + s1.dir * t1;
        return true;
    }
    if (s1.distance(s2.v2, d) && d <= tol)
    {
        t1 = along(s2.v2, s1);
        t2 = along(s2.v2, s2);
        P = s1.v1 + s1.dir * t1;
        return true;
    }
    if (s2.distance(s1.v1, d) && d <= tol)
    {
        t1 = 0;
        t2 = along(s1.v1, s2);
        P = s2.v1 + s2.dir * t2;
        return true;
    }
    if (s2.distance(s1.v2, d) && d <= tol)
    {
        t1 = along(s1.v2, s1);
        t2 = along(s1.v2, s2);
        P = s2.v1 + s2.dir * t2;
        return true;
    }
    return false;
}

} // namespace geometry
} // namespace ky
