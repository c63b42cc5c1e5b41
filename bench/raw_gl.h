// The reference way of the drawing benchmarks: a hidden OpenGL window with one shader pair that does what
// the engine's device does for textured, vertex-coloured quads, and the vertex layout it reads.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdint>

struct RawVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

inline const char* const kRawVertexShader = R"(#version 330 core
layout(location = 0) in vec3 p; layout(location = 1) in vec4 c; layout(location = 2) in vec2 t;
uniform vec2 size; out vec4 vc; out vec2 vt;
void main() { gl_Position = vec4(p.x * 2.0 / size.x - 1.0, 1.0 - p.y * 2.0 / size.y, p.z * 2.0 - 1.0, 1.0); vc = c; vt = t; }
)";
inline const char* const kRawFragmentShader = R"(#version 330 core
in vec4 vc; in vec2 vt; uniform sampler2D tex; out vec4 o;
void main() { o = texture(tex, vt) * vc; }
)";

// Opens a hidden width x height window with a current context and makes the shader pair the program in use,
// its "size" uniform set; false when there is no OpenGL context.
inline bool OpenRawGl(int width, int height, SDL_Window*& window, SDL_GLContext& context, GLuint& program) {
    window = SDL_CreateWindow("raw", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        return false;
    auto shader = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, kRawVertexShader));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, kRawFragmentShader));
    glLinkProgram(program);
    glUseProgram(program);
    glUniform2f(glGetUniformLocation(program, "size"), width, height);
    return true;
}

// Points the three attributes at RawVertex fields of the bound array buffer; colours as BGRA bytes.
inline void SetRawVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RawVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RawVertex),
                          reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(16));
}
