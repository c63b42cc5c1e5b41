// The reference way of the drawing benchmarks: a hidden OpenGL window with one shader pair that does what
// the engine's device does for textured, vertex-coloured quads (its vertex shader the device's, the same
// matrix work per vertex), and the vertex layout it reads.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct RawVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// The engine device's own vertex shader: positions through one matrix uniform.
inline const char* const kRawVertexShader = R"(#version 330 core
layout(location = 0) in vec3 p; layout(location = 1) in vec4 c; layout(location = 2) in vec2 t;
uniform mat4 m; out vec4 vc; out vec2 vt;
void main() { gl_Position = m * vec4(p, 1.0); vc = c; vt = t; }
)";
inline const char* const kRawFragmentShader = R"(#version 330 core
in vec4 vc; in vec2 vt; uniform sampler2D tex; out vec4 o;
void main() { o = texture(tex, vt) * vc; }
)";

// Compiles and links a shader pair into a program.
inline GLuint LinkRawProgram(const char* vertexSource, const char* fragmentSource) {
    auto shader = [](GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint program = glCreateProgram();
    glAttachShader(program, shader(GL_VERTEX_SHADER, vertexSource));
    glAttachShader(program, shader(GL_FRAGMENT_SHADER, fragmentSource));
    glLinkProgram(program);
    return program;
}

// Makes and binds a static index buffer drawing the given number of quads as two triangles each.
inline GLuint MakeRawQuadIndexBuffer(int quads) {
    std::vector<uint16_t> indices;
    for (int q = 0; q < quads; ++q) {
        auto n = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {n, uint16_t(n + 1), uint16_t(n + 2), uint16_t(n + 2), uint16_t(n + 3), n})
            indices.push_back(i);
    }
    GLuint ibo = 0;
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * 2, indices.data(), GL_STATIC_DRAW);
    return ibo;
}

// Opens a hidden width x height window with a current context and makes the shader pair the program in use,
// its matrix the engine's screen matrix; false when there is no OpenGL context.
inline bool OpenRawGl(int width, int height, SDL_Window*& window, SDL_GLContext& context, GLuint& program) {
    window = SDL_CreateWindow("raw", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context)
        return false;
    program = LinkRawProgram(kRawVertexShader, kRawFragmentShader);
    glUseProgram(program);
    // The matrix the engine's device gives the screen: pixels (y down) to clip space, z from [0, 1].
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float matrix[16] = {2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, 2.0f, 0, -1.0f, 1.0f, -1.0f, 1.0f};
    glUniformMatrix4fv(glGetUniformLocation(program, "m"), 1, GL_FALSE, matrix);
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

// Reads the bound framebuffer's picture into pixels, rows top first (OpenGL gives them bottom first), as
// 32-bit BGRA words.
inline void ReadRawPixelsTopDown(int width, int height, std::vector<uint32_t>& pixels) {
    pixels.assign(static_cast<size_t>(width) * height, 0);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(top) * width,
                         pixels.begin() + static_cast<ptrdiff_t>(top + 1) * width,
                         pixels.begin() + static_cast<ptrdiff_t>(bottom) * width);
}

// Turns rasterisation off (discarded) or on again in the raw context: uploads, draws, the present and the
// finish are still made, no pixel is filled. The context is let go again afterwards.
inline void SetRawDiscard(SDL_Window* window, SDL_GLContext context, bool discarded) {
    SDL_GL_MakeCurrent(window, context);
    if (discarded)
        glEnable(GL_RASTERIZER_DISCARD);
    else
        glDisable(GL_RASTERIZER_DISCARD);
    SDL_GL_MakeCurrent(window, nullptr);
}

// Makes the device's sampling (linear, edges clamped), binds it to texture unit 0 and returns it.
inline GLuint MakeRawLinearClampSampler() {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindSampler(0, sampler);
    return sampler;
}
