/*
 * Builds the textured sprite shader and chooses how its texture is sampled. Build must succeed
 * first; a caller then makes the program current, sends a matrix and binds a texture before
 * drawing. Where the sRGB decode extension exists, sampler objects hand the shader the stored
 * texel values undecoded; elsewhere no sampler is bound and the texture's own parameters apply.
 */
#include "engine/render/gl/GlSpriteProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include "GlShaderSources.h"

namespace eng {

GlSpriteProgram::~GlSpriteProgram() {
    if (samplers[0]) glDeleteSamplers(GLsizei(samplers.size()), samplers.data());
}

bool GlSpriteProgram::Build(std::string& error) {
    rawTexelSampling = epoxy_has_gl_extension("GL_EXT_texture_sRGB_decode");
    if (!program.Build("sprite", std::string(glsl::kHeader) + glsl::kSpriteVertex,
                       std::string(glsl::kHeader) + (rawTexelSampling ? "#define RAW_TEXELS\n" : "") +
                           glsl::kColorSpace + glsl::kSpriteFragment,
                       error))
        return false;
    if (rawTexelSampling) {
        glGenSamplers(GLsizei(samplers.size()), samplers.data());
        // Slot 0 samples nearest, slot 1 blends between mipmaps, and slot 2 is linear on the base
        // level alone, for BindStretched.
        const GLint minFilters[] = {GL_NEAREST, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR};
        for (size_t k = 0; k < samplers.size(); ++k) {
            const GLuint s = samplers[k];
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilters[k]);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, k == 0 ? GL_NEAREST : GL_LINEAR);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(s, GL_TEXTURE_SRGB_DECODE_EXT, GL_SKIP_DECODE_EXT);
        }
    }
    matrix = program.Uniform("uMatrix");
    program.Use();
    glUniform1i(program.Uniform("uTexture"), GLint(kAlbedoUnit));
    return true;
}

void GlSpriteProgram::SetMatrix(const glm::mat4& toClip) const {
    glUniformMatrix4fv(matrix, 1, GL_FALSE, glm::value_ptr(toClip));
}

// The sampler names its unit, but glBindTexture acts on the active one, so kAlbedoUnit must
// already be active.
void GlSpriteProgram::BindTexture(GLuint texture, bool filtered) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    if (rawTexelSampling) glBindSampler(kAlbedoUnit, samplers[filtered ? 1 : 0]);
}

void GlSpriteProgram::BindStretched(GLuint texture) const {
    glBindTexture(GL_TEXTURE_2D, texture);
    if (rawTexelSampling) glBindSampler(kAlbedoUnit, samplers[2]);
}

// A bound sampler overrides the parameters of whatever texture is on the unit, and stays until
// replaced or removed.
void GlSpriteProgram::UnbindSampler() const {
    if (rawTexelSampling) glBindSampler(kAlbedoUnit, 0);
}

}  // namespace eng
