// The demo room's whole frame through the real game (the shell's update and render: objects, HUD, particles,
// the present) against the same calls replayed by raw OpenGL on a context of its own that shares the game's
// textures, round by round. The game runs in this process on the demo data beside the program, led into the
// room by an input script on fixed 20 ms steps; once it plays there, every round records the device calls of
// one game frame and replays them raw, before or after the game's frame in turn: the whole frame (update and
// render) against the replay. On the software rasteriser the frame is mostly pixel filling, which both
// pay alike, so more rounds then run with rasterisation discarded on the screen on both sides (the
// engine's draw-kept-only mode with screenshots announced, as the game announces them; GL_RASTERIZER_DISCARD
// around the replay's calls on the screen; render targets are filled on both): every upload, draw call,
// present and finish is still made. In those rounds one frame records its calls, untimed, the replay of
// those calls follows, and then a frame of the game timed without recording, so the recording costs the
// game's side nothing and each side's timed frame comes straight after one frame of the other side's (the
// order matters: see DiscardedFrame). The render (drawing, present and finish) is what the replay
// does, so the discarded figure is the render against the replay; the whole frame with its update is printed
// beside it with no target, since the replay has no update. The replay is the least that makes those calls
// correctly: the device's own shaders, each call's vertices sent as a store of their own size filled at
// once (as the device sends them), and of the state only what differs from what its context holds set, as
// the device sets only what changes. The first round's picture, kept by the game for the purpose, must
// agree with the replay's in every pixel. Prints "scene_frame: engine/raw=R discarded=D
// whole_discarded=W", the medians of the per-round ratios: D the render's, W the whole frame's. The line
// before it gives the medians in milliseconds of the rounds with pixels discarded, the whole frame also in
// the processor time of the frame's thread (and its update's share), which a shared machine's waits for the
// core leave out: that is the figure to compare between two versions of the game, on the same version of
// this program.
#include "app/shell.h"
#include "bench_support.h"
#include "controller/play_state.h"
#include "engine/gfx_area.h"
#include "engine/qel_impl.h"
#include "games/find_object.h"
#include "games/game_adapter.h"
#include "raw_gl.h"
#include "scenes/scene_manager.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

static_assert(sizeof(platform::DeviceVertex) == sizeof(RawVertex) &&
                  offsetof(platform::DeviceVertex, color) == offsetof(RawVertex, color) &&
                  offsetof(platform::DeviceVertex, u) == offsetof(RawVertex, u),
              "the recorded vertices are replayed with the raw vertex layout");

namespace {

// The game's engine: the one instance the shell made, with a reference of this program's own.
Qel* g_qel = nullptr;

using Clock = std::chrono::steady_clock;

// The calling thread's processor time in milliseconds: on a shared machine the time the frame's thread ran,
// without the time it waited for the core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The way into the room: the menu's intro skipped, a new profile named at the first start, "Play", the
// outro skipped, the room's spot on the location map and its title card closed.
const char* const kScript = "412 click 945 734\n430 click 512 366\n440 text Anna\n450 click 437 462\n"
                            "470 click 512 322\n519 click 945 734\n560 click 512 364\n"
                            "606 click 512 364\n";
// The room has settled (title card gone, music and ambience running) by this frame.
constexpr long kFirstMeasuredFrame = 700;

// The way into the room from a file of the same form (QEL_SCENE_SCRIPT), for another game's data whose
// menu leads there by other clicks; the built-in one otherwise.
std::string WayIntoTheRoom() {
    const char* path = std::getenv("QEL_SCENE_SCRIPT");
    if (!path)
        return kScript;
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Digests of what a frame's calls draw (the OpenGL names left out, which depend on the order of loading):
// the shape, their kinds, sizes, targets' sizes, blending, clip and viewport, which is the driver's work;
// and the whole, with the matrices and vertices too, which is the picture. Two games whose frames give the
// same shape make the driver do the same work.
uint64_t CallsDigest(const std::vector<platform::DeviceCall>& calls, bool whole) {
    uint64_t hash = 1469598103934665603ull;
    const auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    for (const platform::DeviceCall& call : calls) {
        const int fields[] = {call.kind,         call.primitives,       call.targetWidth,
                              call.targetHeight, call.additive,         call.colorAdd,
                              call.scissor,      call.framebuffer != 0, static_cast<int>(call.clearColor)};
        mix(fields, sizeof fields);
        mix(call.scissorBox, sizeof call.scissorBox);
        mix(call.viewport, sizeof call.viewport);
        if (!whole)
            continue;
        mix(call.matrix, sizeof call.matrix);
        mix(call.vertices.data(), call.vertices.size() * sizeof(platform::DeviceVertex));
    }
    return hash;
}

// The device's shader pair: its vertex shader, and its fragment shader in the two variants the room
// draws with (texture times vertex colour, and colour added), each its own program as on the device.
const char* const kFragmentShaders[2] = {R"(#version 330 core
in vec4 vc; in vec2 vt; uniform sampler2D tex; out vec4 o;
void main() { o = texture(tex, vt) * vc; }
)",
                                         R"(#version 330 core
in vec4 vc; in vec2 vt; uniform sampler2D tex; out vec4 o;
void main() { vec4 t = texture(tex, vt); o = vec4(min(t.rgb + vc.rgb, vec3(1.0)), t.a * vc.a); }
)"};

// Replays recorded device calls with plain OpenGL: the device's programs, one streamed vertex buffer, a
// static index buffer for quads, the device's sampling (linear, edges clamped), and a framebuffer of its
// own for every render target the game drew into.
struct RawReplay {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint programs[2] = {}, vao = 0, vbo = 0, ibo = 0, sampler = 0;
    GLint matrixAt[2] = {-1, -1};
    std::map<unsigned, GLuint> framebuffers;

    // Made while the game's context is current, so that the two share textures.
    bool Open(int width, int height) {
        SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
        window = SDL_CreateWindow("raw", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        if (!context)
            return false;
        for (int i = 0; i < 2; ++i) {
            programs[i] = LinkRawProgram(kRawVertexShader, kFragmentShaders[i]);
            matrixAt[i] = glGetUniformLocation(programs[i], "m");
        }
        glUseProgram(programs[0]);
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        SetRawVertexLayout(); // the device's vertices have the raw way's layout
        ibo = MakeRawQuadIndexBuffer(platform::RenderDevice::kMaxQuads);
        sampler = MakeRawLinearClampSampler();
        glEnable(GL_BLEND);
        return true;
    }

    void Close() {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        context = nullptr;
        window = nullptr;
    }

    GLuint Framebuffer(const platform::DeviceCall& call) {
        if (call.framebuffer == 0)
            return 0;
        auto found = framebuffers.find(call.framebuffer);
        if (found != framebuffers.end())
            return found->second;
        GLuint texture = 0, framebuffer = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, call.targetWidth, call.targetHeight, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        framebuffers[call.framebuffer] = framebuffer;
        return framebuffer;
    }

    // With discardScreen, calls on the screen fill no pixels, as the game's screen frames then. State is
    // set only where a call's differs from what this context holds, as the engine's device sets only what
    // changes (no one else draws on this context, so what it holds lasts from frame to frame).
    // With pixels, the screen's picture is read before the present (top-down ARGB rows).
    void Frame(const std::vector<platform::DeviceCall>& calls, bool discardScreen,
               std::vector<uint32_t>* pixels = nullptr) {
        SDL_GL_MakeCurrent(window, context);
        bool discarding = false;
        for (const platform::DeviceCall& call : calls) {
            const bool discard = discardScreen && call.framebuffer == 0;
            if (discard != discarding) {
                if (discard)
                    glEnable(GL_RASTERIZER_DISCARD);
                else
                    glDisable(GL_RASTERIZER_DISCARD);
                discarding = discard;
            }
            if (!held_.valid || call.framebuffer != held_.framebuffer) {
                const bool made = call.framebuffer && !framebuffers.count(call.framebuffer);
                glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer(call));
                if (made)
                    held_.texture = ~0u; // making the framebuffer bound its texture
                held_.framebuffer = call.framebuffer;
            }
            if (!held_.valid || std::memcmp(call.viewport, held_.viewport, sizeof call.viewport) != 0) {
                glViewport(call.viewport[0], call.viewport[1], call.viewport[2], call.viewport[3]);
                std::memcpy(held_.viewport, call.viewport, sizeof held_.viewport);
            }
            if (!held_.valid || call.scissor != held_.scissor) {
                if (call.scissor)
                    glEnable(GL_SCISSOR_TEST);
                else
                    glDisable(GL_SCISSOR_TEST);
                held_.scissor = call.scissor;
            }
            if (call.scissor && std::memcmp(call.scissorBox, held_.scissorBox, sizeof call.scissorBox) != 0) {
                glScissor(call.scissorBox[0], call.scissorBox[1], call.scissorBox[2], call.scissorBox[3]);
                std::memcpy(held_.scissorBox, call.scissorBox, sizeof held_.scissorBox);
            }
            held_.valid = true;
            if (call.kind == 0) {
                const uint32_t c = call.clearColor;
                if (c != held_.clearColor || !held_.cleared) {
                    glClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                                 (c >> 24) / 255.0f);
                    held_.clearColor = c;
                    held_.cleared = true;
                }
                glClear(GL_COLOR_BUFFER_BIT);
                continue;
            }
            if (!held_.drawn || call.additive != held_.additive)
                glBlendFunc(GL_SRC_ALPHA, call.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            if (!held_.drawn || call.texture != held_.texture)
                glBindTexture(GL_TEXTURE_2D, call.texture);
            const int variant = call.colorAdd ? 1 : 0;
            if (!held_.drawn || call.colorAdd != held_.colorAdd)
                glUseProgram(programs[variant]);
            // Each program keeps the matrix it was given last.
            if (!held_.given[variant] ||
                std::memcmp(call.matrix, held_.matrix[variant], sizeof call.matrix) != 0) {
                glUniformMatrix4fv(matrixAt[variant], 1, GL_FALSE, call.matrix);
                std::memcpy(held_.matrix[variant], call.matrix, sizeof call.matrix);
                held_.given[variant] = true;
            }
            held_.additive = call.additive;
            held_.texture = call.texture;
            held_.colorAdd = call.colorAdd;
            held_.drawn = true;
            // A store of the call's own size, filled at once, as the engine's device sends it.
            glBufferData(GL_ARRAY_BUFFER, call.vertices.size() * sizeof(platform::DeviceVertex),
                         call.vertices.data(), GL_STREAM_DRAW);
            if (call.kind == 4)
                glDrawElements(GL_TRIANGLES, call.primitives * 6, GL_UNSIGNED_SHORT, nullptr);
            else
                glDrawArrays(call.kind == 3 ? GL_TRIANGLES : GL_LINES, 0,
                             static_cast<GLsizei>(call.vertices.size()));
        }
        if (pixels) {
            int width = 0, height = 0;
            SDL_GL_GetDrawableSize(window, &width, &height);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            held_.framebuffer = 0;
            ReadRawPixelsTopDown(width, height, *pixels);
        }
        SDL_GL_SwapWindow(window);
        glFinish();
        if (discarding)
            glDisable(GL_RASTERIZER_DISCARD);
    }

private:
    // The state this context holds, as the calls replayed last left it.
    struct Held {
        bool valid = false, drawn = false, cleared = false;
        unsigned framebuffer = 0, texture = 0;
        int viewport[4] = {}, scissorBox[4] = {-1, -1, -1, -1};
        bool scissor = false, additive = false, colorAdd = false;
        uint32_t clearColor = 0;
        bool given[2] = {};
        float matrix[2][16] = {};
    } held_;
};

// Writes the first round's calls, one a line, to the file QEL_SCENE_CALLS names (if it does): what to
// compare when two games' frames differ in shape.
void WriteCalls(const std::vector<platform::DeviceCall>& calls) {
    const char* path = std::getenv("QEL_SCENE_CALLS");
    if (!path)
        return;
    std::ofstream out(path);
    for (const platform::DeviceCall& call : calls) {
        out << "kind " << call.kind << " primitives " << call.primitives << " target " << call.targetWidth
            << 'x' << call.targetHeight << (call.framebuffer ? " texture" : " screen") << " additive "
            << call.additive << " add " << call.colorAdd << " scissor " << call.scissor;
        for (int v : call.scissorBox)
            out << ' ' << v;
        out << " viewport";
        for (int v : call.viewport)
            out << ' ' << v;
        out << " vertices " << std::hex << CallsDigest({call}, true) << std::dec << '\n';
    }
}

struct TRun {
    long frame = 0;
    int rounds = 300;
    int discardedRounds = 300; // QEL_BENCH_DISCARDED_ROUNDS, else as many as the rounds with pixels
    int round = 0;
    bool failed = false;
    bool inRoom = false;
    Clock::time_point frameStart;
    double rawBeforeMs = -1.0; // the raw replay run before this round's game frame, if any
    std::vector<platform::DeviceCall> calls, lastCalls;
    std::vector<double> ratios, updateMs, renderMs, rawMs;
    // The rounds with pixels discarded: each a recording frame (stage 0), then a timed one (stage 1).
    int discardedRound = 0;
    int stage = 0;
    std::vector<double> discardedRatios, wholeRatios, discardedRenderMs, discardedRawMs, discardedWholeMs,
        discardedWholeCpuMs, discardedUpdateCpuMs;
    double frameCpuStart = 0.0;
    size_t drawCalls = 0;
    uint64_t shape = 0, digest = 0; // of the first round's calls
    bool pictureDiffers = false;
    size_t differ = 0; // pixels of the first round's picture that the replay drew otherwise
    RawReplay raw;
    SDL_Window* gameWindow = nullptr;
    SDL_GLContext gameContext = nullptr;
};
TRun g_run;

platform::RenderDevice* Device() {
    return static_cast<Qel_Impl*>(g_qel)->gfx->device.get();
}

bool PlaysInTheRoom() {
    if (g_SceneManager.GetCurrentType() != SCENE_ADVENTURE || !g_PlayState.currentGame)
        return false;
    return dynamic_cast<CFindObject*>(GameOf(g_PlayState.currentGame)) != nullptr;
}

// Replays the given calls raw and gives the game its context back; the time taken in milliseconds.
double RawFrame(const std::vector<platform::DeviceCall>& calls, bool discardScreen) {
    const Clock::time_point start = Clock::now();
    g_run.raw.Frame(calls, discardScreen);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    SDL_GL_MakeCurrent(g_run.gameWindow, g_run.gameContext);
    return ms;
}

// A frame of the rounds with pixels discarded: a recording frame, then the replay of its calls, then a timed
// frame of the game, so that each side's timed frame comes straight after one frame of the other side's.
// A frame's time depends on which side ran just before it: a frame run right after one of the other side's
// finds its memory evicted (the driver's state for its own context, the game's objects) and pays about
// 0.15 ms more for the game's update and as much again for its render, and a replay after replays of its
// own takes half the time of one after a game frame. With the replay after the game's timed frame in one
// round in two, as before, the game's frame came after a frame of its own in those rounds and after the
// replay in the others, so the rounds' ratios fell into two groups (about 1.1 to 1.2 and 1.3 to 1.5) and
// their median landed on either from run to run.
bool DiscardedFrame() {
    if (g_run.discardedRound >= g_run.discardedRounds)
        return true;
    if (g_run.discardedRound == 0 && g_run.stage == 0)
        g_qel->System_SetStateBool(QEL_DRAWKEPTONLY, true);
    if (g_run.stage == 0) {
        g_run.calls.clear();
        Device()->RecordCalls(&g_run.calls);
        return OnFrame();
    }
    g_run.rawBeforeMs = RawFrame(g_run.lastCalls, true);
    g_run.frameStart = Clock::now();
    g_run.frameCpuStart = ThreadCpuMs();
    return OnFrame();
}

bool DiscardedRender() {
    if (g_run.stage == 0) {
        const bool result = OnRender();
        Device()->RecordCalls(nullptr);
        g_run.lastCalls.swap(g_run.calls);
        g_run.stage = 1;
        return result;
    }
    const Clock::time_point renderStart = Clock::now();
    g_run.discardedUpdateCpuMs.push_back(ThreadCpuMs() - g_run.frameCpuStart);
    const bool result = OnRender();
    Device()->Finish();
    const Clock::time_point end = Clock::now();
    g_run.discardedWholeCpuMs.push_back(ThreadCpuMs() - g_run.frameCpuStart);
    const double renderMs = std::chrono::duration<double, std::milli>(end - renderStart).count();
    const double wholeMs = std::chrono::duration<double, std::milli>(end - g_run.frameStart).count();
    const double rawMs = g_run.rawBeforeMs;
    if (rawMs > 0.0) {
        g_run.discardedRatios.push_back(renderMs / rawMs);
        g_run.wholeRatios.push_back(wholeMs / rawMs);
    }
    g_run.discardedRenderMs.push_back(renderMs);
    g_run.discardedWholeMs.push_back(wholeMs);
    g_run.discardedRawMs.push_back(rawMs);
    g_run.stage = 0;
    ++g_run.discardedRound;
    return result;
}

bool BenchFrame() {
    if (g_run.pictureDiffers)
        return true;
    ++g_run.frame;
    if (g_run.frame < kFirstMeasuredFrame)
        return OnFrame();
    if (g_run.frame == kFirstMeasuredFrame) {
        g_run.inRoom = PlaysInTheRoom();
        if (!g_run.inRoom)
            return true;
        g_run.gameWindow = SDL_GL_GetCurrentWindow();
        g_run.gameContext = SDL_GL_GetCurrentContext();
        int width = 0, height = 0;
        Device()->GetScreenSize(&width, &height);
        if (!g_run.gameContext || !g_run.raw.Open(width, height)) {
            g_run.failed = true;
            return true;
        }
        SDL_GL_MakeCurrent(g_run.gameWindow, g_run.gameContext);
    }
    if (g_run.round >= g_run.rounds)
        return DiscardedFrame();
    // Odd rounds replay the previous frame's calls before the game's frame, even rounds this frame's after
    // it.
    double rawMs = -1.0;
    if (g_run.round % 2 == 1 && !g_run.lastCalls.empty())
        rawMs = RawFrame(g_run.lastCalls, false);
    g_run.rawBeforeMs = rawMs;
    g_run.calls.clear();
    Device()->RecordCalls(&g_run.calls);
    // The first round's picture is kept, to be compared with the replay's.
    if (g_run.round == 0)
        static_cast<Qel_Impl*>(g_qel)->gfx->keepNextPicture = true;
    g_run.frameStart = Clock::now();
    return OnFrame();
}

// Whether the replay of the calls draws the picture the game kept of the frame that made them; the
// differing pixels are counted into differ.
bool ReplayDrawsThePicture(const std::vector<platform::DeviceCall>& calls, size_t* differ) {
    int width = 0, height = 0;
    Device()->GetKeptPictureSize(&width, &height);
    std::vector<uint32_t> kept(static_cast<size_t>(width) * height), replayed;
    if (width <= 0 || !Device()->ReadKeptPicture(0, 0, width, height, kept.data()))
        return false;
    g_run.raw.Frame(calls, false, &replayed);
    SDL_GL_MakeCurrent(g_run.gameWindow, g_run.gameContext);
    if (replayed.size() != kept.size())
        return false;
    *differ = 0;
    for (size_t i = 0; i < kept.size(); ++i)
        *differ += kept[i] != replayed[i];
    return *differ == 0;
}

bool BenchRender() {
    if (g_run.frame < kFirstMeasuredFrame || !g_run.inRoom)
        return OnRender();
    if (g_run.round >= g_run.rounds)
        return g_run.discardedRound < g_run.discardedRounds ? DiscardedRender() : OnRender();
    const Clock::time_point renderStart = Clock::now();
    const bool result = OnRender();
    Device()->Finish();
    g_run.updateMs.push_back(
        std::chrono::duration<double, std::milli>(renderStart - g_run.frameStart).count());
    g_run.renderMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - renderStart).count());
    const double engineMs =
        std::chrono::duration<double, std::milli>(Clock::now() - g_run.frameStart).count();
    Device()->RecordCalls(nullptr);
    double rawMs = g_run.rawBeforeMs;
    if (rawMs < 0.0)
        rawMs = RawFrame(g_run.calls, false);
    if (rawMs > 0.0)
        g_run.ratios.push_back(engineMs / rawMs);
    g_run.rawMs.push_back(rawMs);
    g_run.drawCalls = g_run.calls.size();
    if (g_run.round == 0) {
        g_run.shape = CallsDigest(g_run.calls, false);
        g_run.digest = CallsDigest(g_run.calls, true);
        WriteCalls(g_run.calls);
    }
    if (g_run.round == 0 && !ReplayDrawsThePicture(g_run.calls, &g_run.differ)) {
        g_run.pictureDiffers = true;
        return result;
    }
    g_run.lastCalls.swap(g_run.calls);
    ++g_run.round;
    return result;
}

// Writes the rounds with pixels discarded, one a line (render, replay, whole frame in milliseconds, the
// frame's thread time and its update's), to the file QEL_SCENE_ROUNDS names (if it does): how the figures
// move within a run.
void WriteDiscardedRounds() {
    const char* path = std::getenv("QEL_SCENE_ROUNDS");
    if (!path)
        return;
    std::ofstream out(path);
    for (size_t i = 0; i < g_run.discardedRenderMs.size(); ++i)
        out << i << ' ' << g_run.discardedRenderMs[i] << ' ' << g_run.discardedRawMs[i] << ' '
            << g_run.discardedWholeMs[i] << ' ' << g_run.discardedWholeCpuMs[i] << ' '
            << g_run.discardedUpdateCpuMs[i] << '\n';
}

// A home of its own for the run: user data and runtime folders in a fresh temporary folder.
std::filesystem::path PrepareHome() {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("qel_scene_frame_" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "data");
    std::filesystem::create_directories(home / "run");
    std::ofstream(home / "script.txt") << WayIntoTheRoom();
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    setenv("QEL_INPUT_SCRIPT", (home / "script.txt").c_str(), 1);
    setenv("QEL_FIXED_STEP_MS", "20", 1);
    return home;
}

} // namespace

int main() {
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (const char* rounds = std::getenv("QEL_BENCH_ROUNDS"))
        g_run.rounds = std::max(1, std::atoi(rounds));
    g_run.discardedRounds = g_run.rounds;
    if (const char* rounds = std::getenv("QEL_BENCH_DISCARDED_ROUNDS"))
        g_run.discardedRounds = std::max(1, std::atoi(rounds));
    const std::filesystem::path home = PrepareHome();
    // The program's data tree lies beside this program, as beside the game's.
    std::filesystem::current_path(std::filesystem::canonical("/proc/self/exe").parent_path());
    int result = AppMain("");
    if (result == 0) {
        g_qel = CreateEngine(QEL_VERSION);
        g_qel->System_SetStateFunc(QEL_FRAMEFUNC, &BenchFrame);
        g_qel->System_SetStateFunc(QEL_RENDERFUNC, &BenchRender);
        std::string reason;
        if (!AppRun(&reason))
            std::fprintf(stderr, "scene_frame: %s\n", reason.c_str());
        g_run.raw.Close();
        AppShutdown();
        g_qel->Release();
    }
    std::filesystem::remove_all(home);
    if (g_run.pictureDiffers) {
        std::fprintf(stderr, "scene_frame: the replay's picture is not the game's (%zu pixels differ)\n",
                     g_run.differ);
        return 1;
    }
    if (result != 0 || g_run.failed) {
        std::fprintf(stderr, "scene_frame: the game did not start (%d)\n", result);
        return 1;
    }
    if (!g_run.inRoom) {
        std::fprintf(stderr, "scene_frame: the game was not playing in the room at frame %ld\n",
                     kFirstMeasuredFrame);
        return 1;
    }
    WriteDiscardedRounds();
    std::printf("scene_frame medians: update %.3f ms, render %.3f ms, raw %.3f ms\n", Median(g_run.updateMs),
                Median(g_run.renderMs), Median(g_run.rawMs));
    std::printf(
        "scene_frame medians with pixels discarded: whole %.3f ms (thread time %.3f ms, its update %.3f ms), "
        "render %.3f ms, raw %.3f ms\n",
        Median(g_run.discardedWholeMs), Median(g_run.discardedWholeCpuMs), Median(g_run.discardedUpdateCpuMs),
        Median(g_run.discardedRenderMs), Median(g_run.discardedRawMs));
    std::printf("scene_frame: engine/raw=%.3f discarded=%.3f whole_discarded=%.3f rounds=%zu calls=%zu "
                "shape=%016llx digest=%016llx\n",
                Median(g_run.ratios), Median(g_run.discardedRatios), Median(g_run.wholeRatios),
                g_run.ratios.size(), g_run.drawCalls, static_cast<unsigned long long>(g_run.shape),
                static_cast<unsigned long long>(g_run.digest));
    return 0;
}
