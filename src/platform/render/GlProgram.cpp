/*
 * Compiles a vertex and a fragment shader, links them and keeps the program handle. Build has to
 * succeed before Use and Uniform have a program to work on. A failed Build leaves an earlier
 * program in place, because the handle is replaced after the link status has been checked.
 */
#include "platform/render/GlProgram.h"

#include <epoxy/gl.h>

#include "platform/services/Log.h"

namespace Engine {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so an object without a log gives an empty string. GL's length counts the
    // terminating zero.
    std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    // Going through the C string drops that terminator from the result.
    return log.c_str();
}

// Returns 0 on failure, with the shader already deleted, so the caller has to delete just a
// nonzero result.
GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("GlProgram '" + name + "': the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " shader does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    // Skipped when the vertex stage failed, which leaves at most the vertex shader to delete
    // below.
    const GLuint fragment = vertex ? Compile(name, GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders are still attached, so GL frees them once the program itself is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("GlProgram '" + name + "': does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    // Uniform locations looked up before a rebuild belong to the old program and must be fetched
    // again.
    if (_program) glDeleteProgram(_program);
    _program = program;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(_program);
}

int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(_program, name);
}

} // namespace Engine
