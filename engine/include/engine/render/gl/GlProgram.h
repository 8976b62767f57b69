#pragma once
#include <epoxy/gl.h>

#include <string>

namespace eng {

/// A linked GLSL program. Move-only; deletes its GL object when it goes (with a current context).
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links the two stages; false with the driver's log (named after the program) in error.
    bool Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource,
               std::string& error);
    /// Makes the program current.
    void Use() const { glUseProgram(program); }
    /// Location of a uniform, -1 when the program has none of that name. Look up once, not per frame.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }
    /// The GL program name (0 before a successful Build).
    GLuint id() const { return program; }

  private:
    void Release();
    GLuint program = 0;
};

}  // namespace eng
