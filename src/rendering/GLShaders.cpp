/*
 * Colours triangles by temperature, either per pixel with GLSL programs and a gradient texture or
 * per vertex with the fixed pipeline. The init call decides between the two once: it reads the
 * shader file, builds a linear and a quadratic program and uploads the gradient, and shaderMode is
 * set only when all of that has been done. Each field drawing then checks its arrays, derives the
 * polynomial's size from the values per vertex and takes the matching path. Arrays are passed as
 * client memory, so no buffer may be bound to GL_ARRAY_BUFFER while drawing.
 */
#include "rendering/GLShaders.h"

#include "rendering/GLCapabilities.h"
#include "results/ColorRamps.h"

#include <GL/glew.h>

#include <wx/log.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Termivo
{

namespace
{
// Indexed by Program, so the order has to follow that enum.
const char* const slotDefines[4] = {"VERTEX_LINEAR", "FRAGMENT_LINEAR", "VERTEX_QUADRATIC",
                                    "FRAGMENT_QUADRATIC"};
// The position here is the second index of uniforms, which drawTemperatureField uses as the bare
// numbers 0 to 3.
const char* const uniformNames[4] = {"worldViewProj", "temperatureOffset", "temperatureScale",
                                     "gradientMap"};
// The file is ours, but a damaged installation must not make us read gigabytes.
const std::streamoff maxShaderFileSize = 1 << 20;

// The reported length includes the terminating null, so the buffer needs no extra byte; an object
// without a log gives an empty string.
std::string shaderLog(GLuint object, bool program)
{
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return std::string();
    std::string log(static_cast<std::size_t>(length), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, &log[0]);
    else
        glGetShaderInfoLog(object, length, nullptr, &log[0]);
    return log;
}

// Returns 0 on failure with nothing left to delete; otherwise the caller owns the shader.
GLuint compile(GLenum type, const std::string& source)
{
    const GLuint shader = glCreateShader(type);
    if (!shader)
        return 0;
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        wxLogDebug("temperature shader: compiling failed: %s", shaderLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Pushes one matrix on the stack of the given mode. Each projection and model-view pair must be
// matched by one popMatrices, or the stacks grow with every drawing.
void loadMatrix(GLenum mode, const double* m)
{
    glMatrixMode(mode);
    glPushMatrix();
    glLoadMatrixd(m);
}

void popMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
} // namespace

GLShaders::GLShaders() : capabilities(new GLCapabilities()) {}

GLShaders::~GLShaders()
{
    // Without a current context there is nothing to delete the objects from.
    if (!initialised || !glGetString(GL_VERSION))
        return;
    // Slots are 0 in fallback mode, and glDeleteProgram itself is null where GL has no GLSL.
    for (GLuint p : programs)
        if (p && glDeleteProgram)
            glDeleteProgram(p);
    if (gradientTexture)
    {
        const GLuint t = gradientTexture;
        glDeleteTextures(1, &t);
    }
}

std::vector<unsigned char> GLShaders::gradientTexels()
{
    std::vector<unsigned char> texels(256 * 4);
    // Dividing by 256 means the ramp is never sampled at 1: the last texel is taken at 255/256,
    // about 0.996. A component of 0.5 gives 127.5 and is stored as 127.
    for (int i = 0; i < 256; ++i)
    {
        ky::math::vec4<float> c;
        ky::heat_conduction_2d::temperatureColor(i / 256.0, c);
        const float v[4] = {c.x, c.y, c.z, c.w};
        for (int k = 0; k < 4; ++k)
            texels[static_cast<std::size_t>(4 * i + k)] =
                static_cast<unsigned char>(std::min(255.f, std::max(0.f, v[k] * 255.f)));
    }
    return texels;
}

// One file text serves all four slots; the define selects the section, so slot 2 gets "#define
// VERTEX_QUADRATIC". The #line directive restarts the count, keeping the added lines out of the
// positions in compile messages.
std::string GLShaders::programSource(const std::string& fileText, Program slot)
{
    // #version must come first; the extension only provides "flat".
    return std::string("#version 120\n#extension GL_EXT_gpu_shader4 : enable\n#define ") +
           slotDefines[slot] + "\n#line 1\n" + fileText;
}

bool GLShaders::buildPrograms(const std::string& text)
{
    // Pass 0 pairs slots 0 and 1, pass 1 pairs slots 2 and 3. A failure in pass 1 leaves the first
    // program in place for init to delete.
    for (int p = 0; p < 2; ++p)
    {
        const GLuint vs = compile(GL_VERTEX_SHADER, programSource(text, Program(2 * p)));
        const GLuint fs = compile(GL_FRAGMENT_SHADER, programSource(text, Program(2 * p + 1)));
        if (!vs || !fs)
        {
            if (vs)
                glDeleteShader(vs);
            if (fs)
                glDeleteShader(fs);
            return false;
        }
        const GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        if (p == 1)
        {
            // Attribute locations take effect only at linking, so they are bound before it. The
            // numbers 1 and 2 are the ones drawTemperatureField enables and fills.
            glBindAttribLocation(program, 1, "coefficientsA");
            glBindAttribLocation(program, 2, "coefficientsB");
        }
        glLinkProgram(program);
        glDeleteShader(vs); // the program keeps them while attached
        glDeleteShader(fs);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE)
        {
            wxLogDebug("temperature shader: linking failed: %s", shaderLog(program, true));
            glDeleteProgram(program);
            return false;
        }
        programs[p] = program;
        for (int u = 0; u < 4; ++u)
            uniforms[p][u] = glGetUniformLocation(program, uniformNames[u]);
    }
    return true;
}

void GLShaders::init(const std::wstring& programFolder)
{
    if (initialised)
        return;
    // Set before any step that can fail, so a failure is final and the file is not read again at
    // each drawing.
    initialised = true;
    folder = programFolder;
    // The result can be ignored: the entry points tested next are null until GLEW has resolved
    // them, which leads to fallback mode.
    GLCapabilities::query(*capabilities);
    if (!glCreateShader || !glCreateProgram || !glVertexAttribPointer)
        return; // no GLSL: fallback mode

    std::wstring path = folder;
    if (!path.empty() && path.back() != L'/')
        path += L'/';
    path += L"Shaders/temperature.glsl";
    std::string text;
    {
        std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
        in.seekg(0, std::ios::end);
        // A file that cannot be opened counts as −1 and is refused together with an empty or
        // oversized one, before any memory is reserved.
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        if (size <= 0 || size > maxShaderFileSize)
        {
            wxLogDebug("temperature shader: cannot read the shader file");
            return;
        }
        in.seekg(0);
        text.assign(static_cast<std::size_t>(size), '\0');
        if (!in.read(&text[0], size))
            return;
    }
    if (!buildPrograms(text))
    {
        // The linear program may already be linked when the quadratic one fails; both are dropped
        // so that there is no half-built set.
        for (GLuint& p : programs)
        {
            if (p)
                glDeleteProgram(p);
            p = 0;
        }
        return;
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    gradientTexture = texture;
    glBindTexture(GL_TEXTURE_1D, texture);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
    // Must be set before the upload, which then fills the smaller levels too. The mipmapped
    // minifying filter would otherwise find the texture incomplete.
    glTexParameteri(GL_TEXTURE_1D, GL_GENERATE_MIPMAP, GL_TRUE);
    const std::vector<unsigned char> texels = gradientTexels();
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGBA, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_1D, 0);
    // Comes last, so shader mode implies that both programs and the texture exist.
    shaderMode = true;
}

bool GLShaders::drawable(const std::vector<ky::math::vec3<double>>& vertices,
                         const std::vector<ky::math::vec4<float>>& colors,
                         const std::vector<std::uint32_t>& indices) const
{
    // Also keeps the division by the vertex count in drawTemperatureField from meeting zero. The
    // full index scan matters because GL does not check client arrays and would read past their
    // end.
    if (vertices.empty() || indices.size() < 3 || colors.size() < vertices.size())
        return false;
    const std::size_t n = vertices.size();
    return std::all_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i < n; });
}

void GLShaders::drawFallback(const std::vector<ky::math::vec3<double>>& vertices,
                             const std::vector<ky::math::vec4<float>>& colors,
                             const std::vector<std::uint32_t>& indices, const double* modelView,
                             const double* projection)
{
    loadMatrix(GL_PROJECTION, projection);
    loadMatrix(GL_MODELVIEW, modelView);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, vertices.data());
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_FLOAT, 0, colors.data());
    // Drops an incomplete last triangle: 8 indices draw 6.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size() - indices.size() % 3),
                   GL_UNSIGNED_INT, indices.data());
    glDisableClientState(GL_COLOR_ARRAY);
    popMatrices();
}

void GLShaders::drawColoredTriangles(const std::vector<ky::math::vec3<double>>& vertices,
                                     const std::vector<ky::math::vec4<float>>& colors,
                                     const std::vector<std::uint32_t>& indices,
                                     const double* modelView, const double* projection)
{
    if (drawable(vertices, colors, indices))
        drawFallback(vertices, colors, indices, modelView, projection);
}

void GLShaders::drawTemperatureField(const std::vector<ky::math::vec3<double>>& vertices,
                                     const std::vector<ky::math::vec4<float>>& colors,
                                     const std::vector<float>& values,
                                     const std::vector<std::uint32_t>& indices,
                                     const double* worldViewProj, const double* modelView,
                                     const double* projection, float offset, float scale)
{
    if (!drawable(vertices, colors, indices))
        return;
    // Integer division hides a remainder, so the product is checked as well: 4 vertices with 25
    // values give k = 6, but 6 × 4 is not 25 and the values are rejected.
    const std::size_t k = values.size() / vertices.size();
    const bool polynomial = (k == 3 || k == 6) && values.size() == k * vertices.size();
    // The colours are copied into a member, which keeps its memory between drawings, because the
    // caller's array is const and only alpha changes.
    if (!shaderMode)
    {
        // The payload's colours, with alpha t of each vertex as the shader would give it.
        fallbackColors.assign(colors.begin(), colors.begin() + vertices.size());
        if (polynomial)
            for (std::size_t v = 0; v < vertices.size(); ++v)
            {
                const float* c = &values[v * k];
                const double x = vertices[v].x, y = vertices[v].y;
                double T = c[0] + c[1] * x + c[2] * y;
                if (k == 6)
                    T += c[3] * x * x + c[4] * x * y + c[5] * y * y;
                // With offset 10 and scale 0.05, a temperature of 20 gives alpha 0.5. Values
                // outside 0 to 1 are stored unclamped.
                fallbackColors[v].w = static_cast<float>((T - offset) * scale);
            }
        drawFallback(vertices, fallbackColors, indices, modelView, projection);
        return;
    }
    if (!polynomial)
        return;
    // Selects the linear program for k = 3 and the quadratic one for k = 6, in both programs and
    // uniforms.
    const int p = k == 3 ? 0 : 1;
    float wvp[16];
    for (int i = 0; i < 16; ++i)
        wvp[i] = static_cast<float>(worldViewProj[i]);

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_DOUBLE, 0, vertices.data());
    glActiveTexture(GL_TEXTURE0);
    // Texture coordinate arrays belong to the active client unit, so unit 0 is selected before
    // glTexCoordPointer.
    glClientActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_1D);
    glBindTexture(GL_TEXTURE_1D, gradientTexture);
    // The three linear coefficients travel as a texture coordinate, tightly packed.
    if (k == 3)
    {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(3, GL_FLOAT, 0, values.data());
    }
    else
    {
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        // Six floats of 4 bytes make the stride of 24. The first attribute takes c0 to c2 and the
        // second, starting three floats later, c3 to c5.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 24, values.data());
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 24, values.data() + 3);
    }
    glUseProgram(programs[p]);
    // Uniform calls act on the program in use, so they follow glUseProgram; a location of −1 is
    // silently ignored by GL. GL_FALSE keeps the matrix column-major.
    glUniformMatrix4fv(uniforms[p][0], 1, GL_FALSE, wvp);
    glUniform1f(uniforms[p][1], offset);
    glUniform1f(uniforms[p][2], scale);
    // The sampler receives the unit number, 0 for GL_TEXTURE0, and not the texture's name.
    glUniform1i(uniforms[p][3], 0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size() - indices.size() % 3),
                   GL_UNSIGNED_INT, indices.data());
    // Back to the fixed pipeline, which drawFallback relies on. An attribute array left enabled
    // would be read by later drawings through a pointer to values that may no longer exist.
    glUseProgram(0);
    if (k == 3)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    else
    {
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
    }
    glBindTexture(GL_TEXTURE_1D, 0);
    glDisable(GL_TEXTURE_1D);
}

} // namespace Termivo
