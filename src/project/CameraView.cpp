#include "project/CameraView.h"

#include "project/Matrix4.h"

#include <cfloat>
#include <cmath>

namespace ky
{
namespace math
{

namespace
{
typedef double mat3[3][3];

void multiply(const mat3 a, const mat3 b, mat3 out)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += a[i][k] * b[k][j];
            out[i][j] = s;
        }
}

void rotationZ(double a, mat3 m)
{
    const double c = std::cos(a), s = std::sin(a);
    const mat3 r = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
}

void rotationX(double a, mat3 m)
{
    const double c = std::cos(a), s = std::sin(a);
    const mat3 r = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
}

void rotationY(double a, mat3 m)
{
    const double c = std::cos(a), s = std::sin(a);
    const mat3 r = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = r[i][j];
}
} // namespace

void rotationFromAngles(double zAngle, double theta, double theta2, double roll, double m[3][3])
{
    mat3 rz, rx, ry, rr, a, b;
    rotationZ(zAngle, rz);
    rotationX(theta, rx);
    rotationY(theta2, ry);
    rotationZ(roll, rr);
    multiply(rz, rx, a);
    multiply(a, ry, b);
    multiply(b, rr, m);
}

void matrixToQuaternion(const double m[3][3], quat<double>& out)
{
    const double limit = 1000.0 * DBL_EPSILON;
    const double d0 = m[0][0], d1 = m[1][1], d2 = m[2][2];
    if (d0 + d1 + d2 > 0.0)
    {
        const double g = std::sqrt(d0 + d1 + d2 + 1.0);
        out = quat<double>(g / 2.0, (m[1][2] - m[2][1]) / (2.0 * g),
                           (m[2][0] - m[0][2]) / (2.0 * g), (m[0][1] - m[1][0]) / (2.0 * g));
        return;
    }
    // The branch of the largest diagonal element first; an ill-conditioned one falls back to
    // the next.
    int order[3] = {0, 1, 2};
    if (d1 > d0 && d1 >= d2)
        order[0] = 1, order[1] = 2, order[2] = 0;
    else if (d2 > d0 && d2 > d1)
        order[0] = 2, order[1] = 0, order[2] = 1;
    for (int b = 0; b < 3; ++b)
    {
        const int i = order[b], j = (i + 1) % 3, k = (i + 2) % 3;
        const double g = std::sqrt(std::fmax(0.0, m[i][i] - m[j][j] - m[k][k] + 1.0));
        if (!(g > limit))
            continue;
        double v[3];
        v[i] = g / 2.0;
        v[j] = (m[j][i] + m[i][j]) / (2.0 * g);
        v[k] = (m[k][i] + m[i][k]) / (2.0 * g);
        const double w = (m[j][k] - m[k][j]) / (2.0 * g);
        out = quat<double>(w, v[0], v[1], v[2]);
        return;
    }
}

} // namespace math
} // namespace ky

namespace Termivo
{

CameraView::CameraView(const ky::math::vec3<double>& center, double zoom, double zAngle,
                       double theta, double theta2, double roll, bool is3D)
    : center(center), zoom(zoom), is3D(is3D)
{
    double m[3][3];
    ky::math::rotationFromAngles(zAngle, theta, theta2, roll, m);
    ky::math::matrixToQuaternion(m, q);
}

CameraView CameraView::interpolate(const CameraView& start, const CameraView& end, double s)
{
    CameraView r = start;
    r.center = start.center * (1.0 - s) + end.center * s;
    r.zoom = (1.0 - s) * start.zoom + s * end.zoom;
    r.q = ky::math::nlerp(start.q, end.q, s);
    r.is3D = start.is3D || end.is3D;
    return r;
}

} // namespace Termivo
