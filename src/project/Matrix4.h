#pragma once
// 4 x 4 matrices of the views in the layout OpenGL loads (16 doubles, translation in elements
// 12 to 14) with the row-vector convention: a point p is transformed as p x M, and the product
// A x B applies A first. Element (row i, column j) is m[4 * i + j].

#include "core/Vec.h"
#include "project/Quat.h"

#include <array>

namespace ky
{
namespace math
{

typedef std::array<double, 16> mat4;

mat4 identity4();
/// a x b: a applied first.
mat4 multiply(const mat4& a, const mat4& b);
mat4 scale4(double x, double y, double z);
mat4 translation4(double x, double y, double z);
/// Right-handed rotations about one axis (radians), same convention as rotationFromAngles.
mat4 rotationX(double angle);
mat4 rotationY(double angle);
mat4 rotationZ(double angle);

/// The rotation of a unit quaternion; the inverse of matrixToQuaternion.
mat4 quaternionToMatrix(const quat<double>& q);
/// matrixToQuaternion of the upper 3 x 3 part; `out` unchanged when no branch qualifies.
void matrixToQuaternion(const mat4& m, quat<double>& out);
/// Normalised linear interpolation along the shorter arc; a result of (near) zero length is
/// left unnormalised.
quat<double> nlerp(const quat<double>& a, const quat<double>& b, double s);

/// Inverse of an affine matrix (last column (0, 0, 0, 1)); the identity when the matrix is not
/// affine or its 3 x 3 part is singular.
mat4 affineInverse(const mat4& m);
/// The matrix glOrtho multiplies by.
mat4 orthographic(double left, double right, double bottom, double top, double zNear, double zFar);
/// p x m followed by the division by w.
vec3<double> transformPoint(const mat4& m, const vec3<double>& p);

} // namespace math
} // namespace ky
