#pragma once
// A linked GL shader program made from vertex and fragment source, with its uniforms looked up once.
// Compile and link errors are logged with the program's name and the driver's message.
// Limitations: needs a current GL context for its whole life; vertex and fragment stages only.
#include <string>

namespace Engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false (and a logged error) on failure.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Makes it the current program.
    void Use() const;
    // A uniform's location (-1 when the program has none of that name).
    int Uniform(const char* name) const;
    unsigned GetId() const { return _program; }

private:
    unsigned _program = 0;
};

} // namespace Engine
