#include "project/Matrix4.h"

#include "project/CameraView.h"

#include <cfloat>
#include <cmath>

namespace ky
{
namespace math
{

mat4 identity4()
{
    return mat4{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

mat4 multiply(const mat4& a, const mat4& b)
{
    mat4 c{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a[4 * i + k] * b[4 * k + j];
            c[4 * i + j] = s;
        }
    return c;
}

mat4 scale4(double x, double y, double z)
{
    mat4 m = identity4();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

mat4 translation4(double x, double y, double z)
{
    mat4 m = identity4();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

mat4 rotationX(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return mat4{1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1};
}

mat4 rotationY(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return mat4{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
}

mat4 rotationZ(double a)
{
    const double c = std::cos(a), s = std::sin(a);
    return mat4{c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

mat4 quaternionToMatrix(const quat<double>& q)
{
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    // The transpose of the column-vector rotation matrix.
    return mat4{1 - 2 * (y * y + z * z), 2 * (x * y + w * z),     2 * (x * z - w * y),     0,
                2 * (x * y - w * z),     1 - 2 * (x * x + z * z), 2 * (y * z + w * x),     0,
                2 * (x * z + w * y),     2 * (y * z - w * x),     1 - 2 * (x * x + y * y), 0,
                0,                       0,                       0,                       1};
}

void matrixToQuaternion(const mat4& m, quat<double>& out)
{
    const double r[3][3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
    matrixToQuaternion(r, out);
}

quat<double> nlerp(const quat<double>& a, const quat<double>& b0, double s)
{
    quat<double> b = b0;
    if (a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z < 0.0)
        b = quat<double>(-b.w, -b.x, -b.y, -b.z);
    quat<double> r((1 - s) * a.w + s * b.w, (1 - s) * a.x + s * b.x, (1 - s) * a.y + s * b.y,
                   (1 - s) * a.z + s * b.z);
    const double len = std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
    if (len > 10.0 * DBL_EPSILON)
        r = quat<double>(r.w / len, r.x / len, r.y / len, r.z / len);
    return r;
}

mat4 affineInverse(const mat4& m)
{
    if (std::fabs(m[3]) > 1e-6 || std::fabs(m[7]) > 1e-5 || std::fabs(m[11]) > 1e-5 ||
        std::fabs(m[15] - 1.0) > 1e-5)
        return identity4();
    const double a = m[0], b = m[1], c = m[2];
    const double d = m[4], e = m[5], f = m[6];
    const double g = m[8], h = m[9], i = m[10];
    const double c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
    const double det = a * c00 + b * c01 + c * c02;
    if (!(std::fabs(det) >= 1e-7))
        return identity4();
    const double k = 1.0 / det;
    mat4 r{};
    r[0] = c00 * k;
    r[1] = (c * h - b * i) * k;
    r[2] = (b * f - c * e) * k;
    r[4] = c01 * k;
    r[5] = (a * i - c * g) * k;
    r[6] = (c * d - a * f) * k;
    r[8] = c02 * k;
    r[9] = (b * g - a * h) * k;
    r[10] = (a * e - b * d) * k;
    const double tx = m[12], ty = m[13], tz = m[14];
    for (int j = 0; j < 3; ++j)
        r[12 + j] = -(tx * r[j] + ty * r[4 + j] + tz * r[8 + j]);
    r[15] = 1.0;
    return r;
}

mat4 orthographic(double l, double r, double b, double t, double n, double f)
{
    mat4 m{};
    m[0] = 2.0 / (r - l);
    m[5] = 2.0 / (t - b);
    m[10] = -2.0 / (f - n);
    m[12] = -(r + l) / (r - l);
    m[13] = -(t + b) / (t - b);
    m[14] = -(f + n) / (f - n);
    m[15] = 1.0;
    return m;
}

vec3<double> transformPoint(const mat4& m, const vec3<double>& p)
{
    double v[4];
    for (int j = 0; j < 4; ++j)
        v[j] = p.x * m[j] + p.y * m[4 + j] + p.z * m[8 + j] + m[12 + j];
    const double w = v[3] != 0.0 ? v[3] : 1.0;
    return vec3<double>(v[0] / w, v[1] / w, v[2] / w);
}

} // namespace math
} // namespace ky
