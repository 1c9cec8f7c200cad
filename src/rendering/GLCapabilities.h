#pragma once
// What the GL implementation of a canvas supports, read from the current context. The
// extension entry points come from GLEW, initialised once a context is current.

#include <string>

class GLCapabilities
{
public:
    bool vertexBufferObjects = false;
    int maxElementsVertices = 0;
    int maxElementsIndices = 0;
    bool multitexture = false;
    bool drawRangeElements = false;
    bool arbVertexProgram = false;
    int arbVertexProgramParameters = 0;
    bool nvVertexProgram = false;
    int nvVertexProgramParameters = 0;
    bool arbFragmentProgram = false;
    int arbFragmentProgramParameters = 0;
    bool nvFragmentProgram = false;
    int nvFragmentProgramParameters = 0;
    bool textureEnvCombine = false;
    bool depthTexture = false;
    bool shadow = false;
    bool anisotropicFiltering = false;
    float maxAnisotropy = 0.0f;
    bool multisample = false;
    bool textureMultisample = false;
    bool hasVertexProgram = false;
    bool hasFragmentProgram = false;
    bool shadowMapping = false;
    bool occlusionQuery = false;
    int vertexProgramParameters = 0;
    int fragmentProgramParameters = 0;
    int maxTextureSize = 0;
    bool hasFramebufferObject = false;
    bool arbTextureFloat = false;
    bool atiTextureFloat = false;
    bool textureFloat = false;
    bool halfFloatPixel = false;
    bool nonPowerOfTwoTextures = false;
    bool copyTexture = false;
    bool colorBufferFloat = false;
    bool textureInteger = false;
    bool cubeMaps = false;
    bool imaging = false;
    std::string vendor;
    std::string renderer;

    /// Fills the record from the current context (and initialises GLEW on the first call).
    /// True; false only when no context is current or GLEW cannot start.
    static bool query(GLCapabilities& caps);
};

/// Whether the exact name is among the extensions of the context that was current at the first
/// call in the process (the set is read once).
bool hasGLExtension(const std::string& name);
