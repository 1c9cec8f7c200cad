#pragma once
// The temperature-field drawing of the main view. With GLSL (GL 2.0) every pixel is coloured
// from its triangle's temperature polynomial through a 256-texel gradient texture; without it,
// or when the programs of "Shaders/temperature.glsl" do not compile or link, the triangles are
// drawn with the payload's vertex colours (fallback mode, kept for the whole life of the set).
// GUI thread, with the owning view's GL context current.

#include "core/Vec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GLCapabilities;

namespace Termivo
{

class GLShaders
{
public:
    /// Program slots, in the order of the shader file's sections.
    enum Program
    {
        VertexLinear = 0,
        FragmentLinear = 1,
        VertexQuadratic = 2,
        FragmentQuadratic = 3
    };

    GLShaders();
    ~GLShaders();
    GLShaders(const GLShaders&) = delete;
    GLShaders& operator=(const GLShaders&) = delete;

    /// Once per object (later calls do nothing): reads folder + "/Shaders/temperature.glsl",
    /// builds the linear and quadratic programs and the gradient texture. A failure goes to the
    /// debug log and leaves the set in fallback mode.
    void init(const std::wstring& programFolder);
    bool isInitialised() const { return initialised; }
    /// True when the programs were built (shader mode).
    bool hasFragmentPrograms() const { return shaderMode; }

    /// The field. `values` holds k floats per vertex, the triangle's polynomial: k = 3 linear
    /// (c0..c2), k = 6 quadratic (c0..c5); in shader mode any other k draws nothing. A pixel
    /// gets gradient(clamp(t)) with t = (T - offset) · scale and alpha t; the fallback draws
    /// `colors` with alpha t of the vertex (the colour's alpha when k is neither 3 nor 6), so
    /// an alpha test acts alike in both modes. Matrices are column-major 4x4: in shader mode
    /// only `worldViewProj` transforms, the fallback loads `modelView` and `projection`.
    /// Nothing is drawn for inconsistent arrays (an index past the vertices, fewer colours
    /// than vertices).
    void drawTemperatureField(const std::vector<ky::math::vec3<double>>& vertices,
                              const std::vector<ky::math::vec4<float>>& colors,
                              const std::vector<float>& values,
                              const std::vector<std::uint32_t>& indices,
                              const double* worldViewProj, const double* modelView,
                              const double* projection, float offset, float scale);
    /// The vertex-colour drawing alone (the flow-rate field).
    void drawColoredTriangles(const std::vector<ky::math::vec3<double>>& vertices,
                              const std::vector<ky::math::vec4<float>>& colors,
                              const std::vector<std::uint32_t>& indices, const double* modelView,
                              const double* projection);

    /// Texel i of the gradient: the temperature ramp at i / 256, each component × 255
    /// truncated (RGBA bytes, 256 texels).
    static std::vector<unsigned char> gradientTexels();
    /// The GLSL source of one program slot built from the file text.
    static std::string programSource(const std::string& fileText, Program slot);

private:
    bool drawable(const std::vector<ky::math::vec3<double>>& vertices,
                  const std::vector<ky::math::vec4<float>>& colors,
                  const std::vector<std::uint32_t>& indices) const;
    void drawFallback(const std::vector<ky::math::vec3<double>>& vertices,
                      const std::vector<ky::math::vec4<float>>& colors,
                      const std::vector<std::uint32_t>& indices, const double* modelView,
                      const double* projection);
    bool buildPrograms(const std::string& text);

    std::unique_ptr<GLCapabilities> capabilities;
    bool initialised = false;
    bool shaderMode = false;
    std::wstring folder;
    /// Linked programs: [0] linear, [1] quadratic.
    unsigned programs[2] = {0, 0};
    /// Uniform locations per program: worldViewProj, temperatureOffset, temperatureScale,
    /// gradientMap (-1 when the program lacks one).
    int uniforms[2][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}};
    unsigned gradientTexture = 0;
    std::vector<ky::math::vec4<float>> fallbackColors;
};

} // namespace Termivo
