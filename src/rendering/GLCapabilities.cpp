/*
 * Reads what the current GL context supports and turns it into plain flags and limits. A query
 * first starts GLEW, then looks up names in an extension set that is kept for the whole process,
 * and finally combines single answers into summary flags. Both the GLEW start and the set are
 * marked done only after success, so a call made before a context exists can be repeated later.
 * Since the set is not refreshed, later contexts are answered from the first one.
 */
#include "rendering/GLCapabilities.h"

#include <GL/glew.h>

#include <cstring>
#include <algorithm>
#include <set>
#include <sstream>

namespace
{
// Filled once from the first current context; GUI thread only.
std::set<std::string>& extensionSet()
{
    static std::set<std::string> names;
    return names;
}
bool extensionsFilled = false;
bool glewStarted = false;

bool startGlew()
{
    if (glewStarted)
        return true;
    // glGetString gives null without a current context; returning before glewStarted is set lets a
    // later call try again.
    if (!glGetString(GL_VERSION))
        return false;
    // Makes GLEW load entry points even where the driver does not advertise the extension, which
    // core contexts need.
    glewExperimental = GL_TRUE;
    const GLenum err = glewInit();
    // GLEW 2.2 on GLX may report a missing GLX display for a non-GLX context; GL functions
    // resolve anyway, so only a missing GL version is fatal.
    if (err != GLEW_OK && err != GLEW_ERROR_NO_GLX_DISPLAY)
        return false;
    // Without this read, the next error check elsewhere would report GLEW's leftover error as its
    // own.
    glGetError(); // glewInit may leave GL_INVALID_ENUM behind
    glewStarted = true;
    return true;
}

int getInt(GLenum name)
{
    // A failing glGetIntegerv leaves v untouched, so an unsupported name yields 0.
    GLint v = 0;
    glGetIntegerv(name, &v);
    return v;
}
} // namespace

bool hasGLExtension(const std::string& name)
{
    if (!extensionsFilled)
    {
        std::set<std::string>& names = extensionSet();
        if (const GLubyte* all = glGetString(GL_EXTENSIONS))
        {
            // Splitting at white space makes the lookup exact: a search for GL_EXT_texture is not
            // satisfied by GL_EXT_texture3D, as a substring search would be.
            std::istringstream in(reinterpret_cast<const char*>(all));
            std::string n;
            while (in >> n)
                names.insert(n);
        }
        else if (startGlew() && glGetStringi)
        {
            // A core context has no GL_EXTENSIONS string.
            const int count = getInt(GL_NUM_EXTENSIONS);
            for (int i = 0; i < count; ++i)
                if (const GLubyte* n = glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
                    names.insert(reinterpret_cast<const char*>(n));
        }
        else
            return false; // no context yet: try again at the next call
        extensionsFilled = true;
    }
    return extensionSet().count(name) != 0;
}

bool GLCapabilities::query(GLCapabilities& c)
{
    // Has to come before everything else, because the entry points tested below are null until
    // GLEW has resolved them.
    if (!startGlew())
        return false;
    const GLubyte* vendor = glGetString(GL_VENDOR);
    const GLubyte* renderer = glGetString(GL_RENDERER);
    c.vendor = vendor ? reinterpret_cast<const char*>(vendor) : "";
    c.renderer = renderer ? reinterpret_cast<const char*>(renderer) : "";

    c.vertexBufferObjects = hasGLExtension("GL_ARB_vertex_buffer_object");
    c.drawRangeElements = hasGLExtension("GL_EXT_draw_range_elements");
    // The limits are asked for only when the extension is listed; otherwise they are 0.
    c.maxElementsVertices = c.drawRangeElements ? getInt(GL_MAX_ELEMENTS_VERTICES) : 0;
    c.maxElementsIndices = c.drawRangeElements ? getInt(GL_MAX_ELEMENTS_INDICES) : 0;
    c.multitexture = hasGLExtension("GL_ARB_multitexture");

    c.arbVertexProgram = hasGLExtension("GL_ARB_vertex_program");
    c.arbVertexProgramParameters = 0;
    // The entry point is tested as well as the name, since calling a null pointer would crash; the
    // count then stays 0.
    if (c.arbVertexProgram && glGetProgramivARB)
        glGetProgramivARB(GL_VERTEX_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_PARAMETERS_ARB,
                          &c.arbVertexProgramParameters);
    c.nvVertexProgram = hasGLExtension("GL_NV_vertex_program");
    // A fixed count rather than a queried one, and 0 without the extension.
    c.nvVertexProgramParameters = c.nvVertexProgram ? 96 : 0;
    c.arbFragmentProgram = hasGLExtension("GL_ARB_fragment_program");
    c.arbFragmentProgramParameters = 0;
    if (c.arbFragmentProgram && glGetProgramivARB)
        glGetProgramivARB(GL_FRAGMENT_PROGRAM_ARB, GL_MAX_PROGRAM_NATIVE_PARAMETERS_ARB,
                          &c.arbFragmentProgramParameters);
    c.nvFragmentProgram = hasGLExtension("GL_NV_fragment_program");
    c.nvFragmentProgramParameters = c.nvFragmentProgram ? 128 : 0;

    c.textureEnvCombine = hasGLExtension("GL_ARB_texture_env_combine");
    c.depthTexture = hasGLExtension("GL_ARB_depth_texture");
    // A vendor string containing this text turns shadow off even when the extension is listed, and
    // through it shadowMapping below.
    const bool ati = c.vendor.find("ATI Technologies") != std::string::npos;
    c.shadow = hasGLExtension("GL_ARB_shadow") && !ati;
    c.anisotropicFiltering = hasGLExtension("GL_EXT_texture_filter_anisotropic");
    // 1 means no anisotropy, so the value can be used as a filter setting even without the
    // extension.
    c.maxAnisotropy = 1.0f;
    if (c.anisotropicFiltering)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &c.maxAnisotropy);
    c.multisample = hasGLExtension("GL_ARB_multisample");
    c.textureMultisample = hasGLExtension("GL_ARB_texture_multisample");

    c.hasVertexProgram = c.arbVertexProgram || c.nvVertexProgram;
    c.hasFragmentProgram = c.arbFragmentProgram || c.nvFragmentProgram;
    // An absent extension contributes 0, so the larger count is that of the available one; ARB 256
    // with NV 96 gives 256.
    c.vertexProgramParameters = std::max(c.arbVertexProgramParameters, c.nvVertexProgramParameters);
    c.fragmentProgramParameters =
        std::max(c.arbFragmentProgramParameters, c.nvFragmentProgramParameters);
    c.shadowMapping = c.depthTexture && c.shadow;
    c.occlusionQuery = hasGLExtension("GL_ARB_occlusion_query");
    c.maxTextureSize = getInt(GL_MAX_TEXTURE_SIZE);

    // Off-screen pictures need the framebuffer object entry points that GLEW resolved.
    c.hasFramebufferObject = hasGLExtension("GL_EXT_framebuffer_object") &&
                             glGenFramebuffersEXT && glBindFramebufferEXT &&
                             glFramebufferTexture2DEXT && glCheckFramebufferStatusEXT &&
                             glDeleteFramebuffersEXT;
    c.arbTextureFloat = hasGLExtension("GL_ARB_texture_float");
    c.atiTextureFloat = hasGLExtension("GL_ATI_texture_float");
    c.textureFloat = c.arbTextureFloat || c.atiTextureFloat;
    c.halfFloatPixel = hasGLExtension("GL_ARB_half_float_pixel");
    // Rectangle textures count too, although they are addressed in texels instead of the range 0
    // to 1.
    c.nonPowerOfTwoTextures = hasGLExtension("GL_ARB_texture_non_power_of_two") ||
                              hasGLExtension("GL_EXT_texture_rectangle");
    c.copyTexture = hasGLExtension("GL_EXT_copy_texture");
    c.colorBufferFloat = hasGLExtension("GL_ARB_color_buffer_float");
    c.textureInteger = hasGLExtension("GL_EXT_texture_integer");
    c.cubeMaps = hasGLExtension("GL_EXT_texture_cube_map");
    c.imaging = hasGLExtension("GL_ARB_imaging");
    return true;
}
