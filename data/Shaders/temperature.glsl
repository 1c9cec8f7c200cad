// Temperature-field programs of the main view. The program prepends "#version 120" and one of
// VERTEX_LINEAR, FRAGMENT_LINEAR, VERTEX_QUADRATIC, FRAGMENT_QUADRATIC.
//
// Every vertex carries its triangle's polynomial in absolute x, y:
//   T = c0 + c1 x + c2 y [+ c3 x^2 + c4 x y + c5 y^2]
// The three vertices of a triangle carry the same coefficients, so interpolating them is exact
// up to rounding even where "flat" is not available.

#ifdef GL_EXT_gpu_shader4
#define FLAT flat
#else
#define FLAT
#endif

#if defined(VERTEX_LINEAR) || defined(VERTEX_QUADRATIC)
uniform mat4 worldViewProj;
varying vec2 worldXY;
#ifdef VERTEX_LINEAR
FLAT varying vec3 linearCoefficients;
#else
attribute vec3 coefficientsA; // generic attribute 1: c0, c1, c2
attribute vec3 coefficientsB; // generic attribute 2: c3, c4, c5
FLAT varying vec3 linearCoefficients;
FLAT varying vec3 quadraticCoefficients;
#endif

void main()
{
    gl_Position = worldViewProj * gl_Vertex;
    worldXY = gl_Vertex.xy;
#ifdef VERTEX_LINEAR
    linearCoefficients = gl_MultiTexCoord0.xyz;
#else
    linearCoefficients = coefficientsA;
    quadraticCoefficients = coefficientsB;
#endif
}
#endif

#if defined(FRAGMENT_LINEAR) || defined(FRAGMENT_QUADRATIC)
uniform float temperatureOffset;
uniform float temperatureScale;
uniform sampler1D gradientMap;
varying vec2 worldXY;
FLAT varying vec3 linearCoefficients;
#ifdef FRAGMENT_QUADRATIC
FLAT varying vec3 quadraticCoefficients;
#endif

void main()
{
    float x = worldXY.x;
    float y = worldXY.y;
    float T = linearCoefficients.x + linearCoefficients.y * x + linearCoefficients.z * y;
#ifdef FRAGMENT_QUADRATIC
    T += quadraticCoefficients.x * x * x + quadraticCoefficients.y * x * y +
         quadraticCoefficients.z * y * y;
#endif
    float t = (T - temperatureOffset) * temperatureScale;
    // Texel i holds the ramp at i / 256: sample its centre.
    float s = (clamp(t, 0.0, 1.0) * 256.0 + 0.5) / 256.0;
    gl_FragColor = vec4(texture1D(gradientMap, s).rgb, t);
}
#endif
