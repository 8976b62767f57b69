#pragma once
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "engine/render/gl/GlProgram.h"

namespace eng {

/// The program UI, particles and the scene's stretch onto the window draw with: textured, vertex
/// coloured triangles through one matrix. Texels are read as stored, without the sRGB decode, where
/// the driver allows it (samplers of its own then carry the filtering).
class GlSpriteProgram {
  public:
    /// Texture unit of the albedo or sprite texture (the surface programs use it too).
    static constexpr GLuint kAlbedoUnit = 0;
    /// Texture unit of the shadow map.
    static constexpr GLuint kShadowUnit = 1;

    GlSpriteProgram() = default;
    ~GlSpriteProgram();
    GlSpriteProgram(const GlSpriteProgram&) = delete;
    GlSpriteProgram& operator=(const GlSpriteProgram&) = delete;

    /// Builds the program and samplers; false with the driver's log.
    bool Build(std::string& error);
    /// Makes the program current.
    void Use() const { program.Use(); }
    /// Sets the matrix from vertex positions to clip space (after Use).
    void SetMatrix(const glm::mat4& toClip) const;
    /// Binds a texture on the albedo unit, nearest or filtered (mipmapped).
    void BindTexture(GLuint texture, bool filtered) const;
    /// Binds a texture on the albedo unit, linear without mipmaps (the scene's own image).
    void BindStretched(GLuint texture) const;
    /// Back to the textures' own sampling on the albedo unit (for the surface programs).
    void UnbindSampler() const;

  private:
    GlProgram program;
    GLint matrix = -1;
    bool rawTexelSampling = false;
    std::array<GLuint, 3> samplers{};  // nearest, filtered (mipmapped), linear (no mipmaps)
};

}  // namespace eng
