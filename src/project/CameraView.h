#pragma once
// A camera key of the views: what the main view shows and how long the camera takes to
// travel there. Plain value, copied freely.

#include "core/Vec.h"
#include "project/Quat.h"

namespace ky
{
namespace math
{
/// Rz(zAngle) x Rx(theta) x Ry(theta2) x Rz(roll) in the row-vector convention (points turn
/// by z_angle about z first), as a 3x3 matrix m[row][column]. Angles in radians.
void rotationFromAngles(double zAngle, double theta, double theta2, double roll, double m[3][3]);
/// The unit quaternion of a rotation matrix in the same convention; `out` unchanged when no
/// branch of the conversion is well conditioned.
void matrixToQuaternion(const double m[3][3], quat<double>& out);
} // namespace math
} // namespace ky

namespace Termivo
{

class CameraView
{
public:
    /// Centre 0, zoom 0, no rotation, 2-D, 800 ms.
    CameraView() = default;
    /// The rotation is built from the four angles (radians), which are not kept; the
    /// interpolation time is 800 ms.
    CameraView(const ky::math::vec3<double>& center, double zoom, double zAngle, double theta,
               double theta2, double roll, bool is3D);

    /// The camera a fraction s of the way from `start` to `end`: centre and zoom linear, the
    /// rotation by nlerp, 3-D when either is; the interpolation time is `start`'s.
    static CameraView interpolate(const CameraView& start, const CameraView& end, double s);

    ky::math::vec3<double> center;
    double zoom = 0.0;                 ///< viewport widths per world unit
    ky::math::quat<double> q;          ///< rotation of a 3-D camera
    bool is3D = false;                 ///< stored as "3d"
    double interpolation_time = 800.0; ///< ms
};

} // namespace Termivo
