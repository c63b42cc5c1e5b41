// The real particle and animation managers for the GUI and dialog tests: effects and animations of the
// test's own written into its folder, and a particle device whose pages record every particle drawn. A test
// reads what was made, started, stopped, destroyed and drawn from the managers themselves.
#pragma once

#include "engine/qel_animation.h"
#include "engine/qel_sprite.h"
#include "engine/qel_vector.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "modules/particles/magic.h"
#include "modules/particles/mp_emitter.h"
#include "modules/particles/mp_manager.h"
#include "modules/particles_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace guitest {

class GuiEffects {
public:
    // Both managers empty, the particle library drawing into recording pages.
    void Start() {
        Stop();
        MP_Manager& library = MP_Manager::GetInstance();
        library.Initialization(&platform_, 1, 1, 2, 1024, 1024, 1, 1.0f, 0.1f, true);
        library.SetDevice(&device_);
    }
    void Stop() {
        g_particleManager.Reset();
        g_AnimationManager.Reset();
        g_AnimationManager.definitions.clear();
        device_.pages.clear();
        effectNames_.clear();
    }

    // Declares particle effects of the names (files under the folder, which the test's data names are read
    // from): each a looping emitter of ten particles a second that live half a second and stand still.
    void DeclareEffects(const std::filesystem::path& folder, const std::vector<std::string>& names) {
        Write(folder / "Data/Particles/spark.ptc", "particles 1\nemitter spark\ntexture spark.png 16 16\n"
                                                   "rate 10\nduration 1\nlife 0.5 0.5\nspeed 0 0\nend\n");
        std::string list = "<magic_particles><array>";
        for (const std::string& name : names)
            list += "<particle><name>" + name + "</name><dir>Data/Particles/spark.ptc</dir></particle>";
        Write(folder / "Data/Scripts/Particles/gui.xml", list + "</array></magic_particles>");
        ASSERT_TRUE(g_particleManager.LoadEffectList("Data/Scripts/Particles/gui.xml"));
        effectNames_ = names;
    }

    // Declares animations of the names: each two frames of an 8 x 8 picture at ten frames a second, looping.
    void DeclareAnimations(const std::filesystem::path& folder, const std::vector<std::string>& names) {
        std::string list = "<Animations>";
        for (const std::string& name : names) {
            list += "<Animation><name>" + name + "</name><path>anims/" + name + ".xml</path></Animation>";
            // The resource script is named by its full path, as the engine's resource lists are read.
            const std::string script = (folder / "anims" / (name + ".res")).string();
            Write(folder / "anims" / (name + ".xml"), "<Animation><Resource path=\"" + script +
                                                          "\"><part><name>" + name +
                                                          "</name></part></Resource></Animation>");
            Write(folder / "anims" / (name + ".res"),
                  "Animation " + name + " { rect = 0,0,8,8 frames = 2 fps = 10 mode = FORWARD }");
        }
        Write(folder / "anims/Animations.xml", list + "</Animations>");
        g_AnimationManager.ReadDefinitionsFile("anims/Animations.xml");
        for (const std::string& name : names)
            ASSERT_EQ(g_AnimationManager.definitions.count(name), 1u) << name;
    }

    // Emitters alive that were made for users (the effect files' own loaded emitters not counted).
    static int LiveEmitters(const std::vector<std::string>& effects) {
        int masters = 0;
        for (const std::string& name : effects)
            masters += g_particleManager.LoadedHandle(name) != -1;
        return MP_Manager::GetInstance().GetEmitterCount() - masters;
    }
    int LiveEmitters() const { return LiveEmitters(effectNames_); }
    static bool Alive(int handle) {
        return handle != -1 && MP_Manager::GetInstance().GetEmitter(handle) != nullptr;
    }
    // The emitter's state (MAGIC_STATE_STOP, _UPDATE, _INTERRUPT), or -1 for no emitter.
    static int State(int handle) {
        const MP_Emitter* emitter = handle == -1 ? nullptr : MP_Manager::GetInstance().GetEmitter(handle);
        return emitter ? emitter->GetState() : -1;
    }
    static qelVector Position(int handle) {
        qelVector at(-1.0f, -1.0f);
        g_particleManager.GetEmitterPosition(handle, &at);
        return at;
    }

    // Particles drawn so far, and the drawn particles whose middle is at the point.
    int ParticlesDrawn() const {
        int n = 0;
        for (const RecordingAtlas* page : device_.pages)
            n += static_cast<int>(page->drawn.size());
        return n;
    }
    int ParticlesDrawnAt(const qelVector& point) const {
        int n = 0;
        for (const RecordingAtlas* page : device_.pages)
            for (const MP_VERTEX_RECORD& quad : page->drawn) {
                const float x = (quad.corner[0].x + quad.corner[2].x) * 0.5f;
                const float y = (quad.corner[0].y + quad.corner[2].y) * 0.5f;
                n += std::fabs(x - point.x) < 0.01f && std::fabs(y - point.y) < 0.01f;
            }
        return n;
    }
    // The alpha limits the particles were drawn with (-1 for none), in drawing order.
    std::vector<int> DrawLimits() const {
        std::vector<int> out;
        for (const RecordingAtlas* page : device_.pages)
            out.insert(out.end(), page->limits.begin(), page->limits.end());
        return out;
    }

    // An animation's picture takes the place and colour of its last draw: marking it undrawn, then asking
    // whether it was drawn since, tells a draw apart from none.
    static void MarkUndrawn(int id) {
        if (qelAnimation* animation = g_AnimationManager.GetCurrentAnimation(id))
            animation->quad.v[0].x = kUndrawn;
    }
    static bool DrawnSinceMark(int id) {
        const qelAnimation* animation = g_AnimationManager.GetCurrentAnimation(id);
        return animation && animation->quad.v[0].x != kUndrawn;
    }
    // The same for every instance of a declared animation, by its name.
    static void MarkUndrawn(const std::string& name) {
        for (qelAnimation* animation : g_AnimationManager.definitions[name].partAnimations)
            if (animation)
                animation->quad.v[0].x = kUndrawn;
    }
    static bool DrawnSinceMark(const std::string& name) {
        for (const qelAnimation* animation : g_AnimationManager.definitions[name].partAnimations)
            if (animation && animation->quad.v[0].x != kUndrawn)
                return true;
        return false;
    }
    // The alpha of the animation's last draw.
    static int DrawnAlpha(int id) {
        const qelAnimation* animation = g_AnimationManager.GetCurrentAnimation(id);
        return animation ? static_cast<int>(animation->quad.v[0].col >> 24) : -1;
    }

private:
    static constexpr float kUndrawn = -12345.0f;
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    RecordingDevice device_;
    MP_Platform_LINUX platform_;
    std::vector<std::string> effectNames_;
};

} // namespace guitest
