/*
 * Compiles and links a vertex and fragment shader pair and owns the resulting GL program. Build
 * hands over a program only when both stages and the link succeed; otherwise the error text says
 * which step failed. The object can be moved, which leaves the source empty.
 */
#include "engine/render/gl/GlProgram.h"

#include <utility>

namespace eng {

namespace {

// Returns 0 on failure, with the shader already deleted and the driver's log in error.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& name, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and may be 0, so at least one character is kept;
    // c_str() below then stops at that zero.
    std::string log(size_t(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    error = name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + log.c_str();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    Release();
}

GlProgram::GlProgram(GlProgram&& other) noexcept : program(std::exchange(other.program, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Moving onto itself would otherwise delete the program it is about to keep.
    if (this != &other) {
        Release();
        program = std::exchange(other.program, 0);
    }
    return *this;
}

void GlProgram::Release() {
    if (program) glDeleteProgram(program);
    program = 0;
}

bool GlProgram::Build(const std::string& name, const std::string& vertexSource,
                      const std::string& fragmentSource, std::string& error) {
    // The old program goes first, so a failed build leaves the object empty.
    Release();
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A linked program no longer needs its shaders. Detaching lets the deletes take effect at
    // once, on the failure path too.
    glDetachShader(p, vs);
    glDetachShader(p, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::string log(size_t(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
        error = name + " program: " + log.c_str();
        glDeleteProgram(p);
        return false;
    }
    program = p;
    return true;
}

}  // namespace eng
