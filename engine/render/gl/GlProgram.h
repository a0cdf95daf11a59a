#pragma once
// Compiling and linking GLSL programs for the GL back end (current context needed).
#include <cstdint>
#include <string>

namespace gorrim::gl {

// The linked program of a vertex and a fragment shader, or 0 with the driver's message in
// `error`.
uint32_t LinkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace gorrim::gl
