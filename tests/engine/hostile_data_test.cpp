// Damaged and hostile data in resource scripts, fonts, animations, meshes and particle files: every value
// is bounded before it is used, and whatever the manager refuses is freed.
#include "engine/qel_animation.h"
#include "engine/qel_distortion_mesh.h"
#include "engine/qel_font.h"
#include "engine/qel_particle_system.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "engine/qel_string_table.h"
#include "engine/res_desc.h"
#include "resmgr_test_files.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

using HostileDataTest = ResFilesTest;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

void WriteFloatAt(std::string& data, size_t offset, float value) {
    std::memcpy(&data[offset], &value, 4);
}

void PutInt(std::string& data, size_t offset, int32_t value) {
    std::memcpy(&data[offset], &value, 4);
}

// A description that counts how often it is told to free what it made.
class CountingDesc : public ResDesc {
public:
    explicit CountingDesc(int* frees) : frees_(frees) {}
    uintptr_t Get(qelResourceManager*) override { return handle; }
    void Free() override { ++*frees_; }

private:
    int* frees_;
};

} // namespace

TEST_F(HostileDataTest, ScriptsWithoutANameAreRefusedAndParsingGoesOn) {
    // A file served under the empty name includes itself: without the refusal this never ends.
    Files()[""] = "Include \"\"\n";
    Files()["main.res"] = "Include \"\"\n"
                          "Include \"\"\n"
                          "Sprite spr { rect = 0, 0, 8, 8 }\n";
    {
        qelResourceManager rm("main.res");
        EXPECT_NE(rm.FindResource(RES_SPRITE, "spr"), nullptr);
        EXPECT_EQ(rm.FindResource(RES_SCRIPT, ""), nullptr);
    }
    {
        qelResourceManager rm("");
        EXPECT_EQ(rm.FindResource(RES_SCRIPT, ""), nullptr);
    }
    const std::vector<std::string> expected = {
        "main.res, line 1: Script without a name is not included.",
        "main.res, line 2: Script without a name is not included.",
        "Script without a name is not read.",
    };
    EXPECT_EQ(LogLines(), expected);
}

TEST_F(HostileDataTest, RefusedDescriptionsAreFreedWithWhatTheyMade) {
    Files()[""] = "raw bytes";
    int frees[4] = {}; // outlives the manager, which frees what it stored when it goes
    qelResourceManager rm;
    // Getters that register what they load under the asked name: an empty name keeps nothing.
    EXPECT_EQ(rm.GetStringTable(""), nullptr);
    EXPECT_EQ(rm.GetResource(""), nullptr);
    EXPECT_EQ(rm.FindResource(RES_STRTABLE, ""), nullptr);
    EXPECT_EQ(rm.FindResource(RES_RESOURCE, ""), nullptr);
    // The same getters with a name keep what they made.
    Files()["t.txt"] = "k=v";
    qelStringTable* table = rm.GetStringTable("t.txt");
    EXPECT_NE(table, nullptr);
    EXPECT_EQ(rm.GetStringTable("t.txt"), table);

    struct Case {
        const char* what;
        int type;
        const char* name;
        int frees;
    } cases[] = {
        {"empty name", RES_SPRITE, "", 1},
        {"type below the range", -1, "x", 1},
        {"type above the range", RES_TYPE_COUNT, "x", 1},
        {"stored", RES_SPRITE, "kept", 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        auto* desc = new CountingDesc(&frees[i]);
        desc->name = c.name;
        rm.AddResource(c.type, desc);
        EXPECT_EQ(frees[i], c.frees) << c.what;
    }
    rm.AddResource(RES_SPRITE, nullptr); // nothing to refuse
}

TEST_F(HostileDataTest, ParticleSystemsKeepTheirSpriteThroughPurgeAndRelease) {
    std::string record(128, '\0');
    PutInt(record, 4, 100);
    WriteFloatAt(record, 8, -1.0f);
    WriteFloatAt(record, 12, 5.0f);
    WriteFloatAt(record, 16, 5.0f);
    WriteFloatAt(record, 64, 1.0f);
    WriteFloatAt(record, 68, 1.0f);
    Files()["fx.psi"] = record;
    Files()["main.res"] = "Sprite spr { rect = 0, 0, 16, 16 resgroup = 1 }\n"
                          "Particle part { filename = fx.psi sprite = spr resgroup = 2 }\n"
                          "Particle lone { filename = fx.psi sprite = none resgroup = 2 }\n";
    qelResourceManager rm("main.res");

    struct Case {
        const char* what;
        void (*drop)(qelResourceManager& rm);
    } cases[] = {
        {"purge of the sprite's group", [](qelResourceManager& m) { m.Purge(1); }},
        {"release of the sprite", [](qelResourceManager& m) { m.ReleaseSprite(m.GetSprite("spr")); }},
    };
    for (const Case& c : cases) {
        qelParticleSystem* ps = rm.GetParticleSystem("part");
        ASSERT_NE(ps, nullptr) << c.what;
        qelSprite* sprite = rm.GetSprite("spr");
        ASSERT_EQ(ps->info.sprite, sprite) << c.what;
        c.drop(rm);
        // The system still draws with its sprite, which it keeps alive (a freed one would be written
        // into here).
        ps->FireAt(10, 10);
        ps->Update(0.1f);
        ASSERT_GT(ps->particlesAlive, 0) << c.what;
        ps->Render();
        EXPECT_EQ(ps->info.sprite->width, 16.0f) << c.what;
        // A new request makes a new sprite; the system keeps the one it was made with.
        EXPECT_NE(rm.GetSprite("spr"), nullptr) << c.what;
        EXPECT_EQ(rm.GetParticleSystem("part"), ps) << c.what;
        rm.Purge(2);
    }
    EXPECT_EQ(rm.GetParticleSystem("lone")->info.sprite, nullptr);
}

TEST_F(HostileDataTest, HugeAnimationRatesEndTheirFrameLoop) {
    struct Case {
        float fps;
        float dt;
    } cases[] = {{1e30f, 0.016f}, {1e9f, 1.0f}, {1e6f, 1e30f}, {kInf, 1.0f}};
    for (const Case& c : cases) {
        qelAnimation a(nullptr, 7, c.fps, 0, 0, 8, 8);
        a.origWidth = 56;
        a.Play();
        a.Update(0.1f); // starts the clock
        a.Update(c.dt);
        EXPECT_TRUE(a.playing) << c.fps;
        EXPECT_GE(a.current, 0) << c.fps;
        EXPECT_LT(a.current, 7) << c.fps;
        if (a.speed > 0.0f) { // an infinite rate has no frame time and never steps
            EXPECT_LT(a.sinceLastFrame, a.speed) << c.fps;
        }
        a.Update(c.dt); // and the next update goes on from a number
        EXPECT_TRUE(std::isfinite(a.sinceLastFrame)) << c.fps;
    }
    // Ordinary rates step exactly as before: 0.35 s at 10 frames a second is three frames.
    qelAnimation normal(nullptr, 7, 10, 0, 0, 8, 8);
    normal.origWidth = 56;
    normal.Play();
    normal.Update(0.1f);
    normal.Update(0.35f);
    EXPECT_EQ(normal.current, 3);
}

TEST_F(HostileDataTest, AnimationRectanglesBeyondTheIntRangeAreHeld) {
    struct Case {
        float x, w;
    } cases[] = {{0, 3e9f}, {3e9f, 8}, {-3e9f, 8}, {0, -3e9f}, {kNaN, 8}, {0, kInf}};
    for (const Case& c : cases) {
        qelAnimation a(nullptr, 4, 10, c.x, 0, c.w, 8);
        a.origWidth = 32;
        for (int f = 0; f < 6; ++f)
            a.SetFrame(f);
        a.SetTextureRect(0, 0, 4, 4);
        a.Play();
        a.Update(0.1f);
        a.Update(0.5f);
        EXPECT_GE(a.current, 0) << c.x << " " << c.w;
        EXPECT_LT(a.current, 4) << c.x << " " << c.w;
    }
}

TEST_F(HostileDataTest, DistortionGridsAreCutToTheirBound) {
    Files()["main.res"] = "Distortion huge { rect = 0, 0, 64, 64 mesh = 100000, 100000 }\n"
                          "Distortion wide { rect = 0, 0, 64, 64 mesh = 2000000000, 3 }\n"
                          "Distortion small { rect = 0, 0, 64, 64 mesh = -5, 0 }\n"
                          "Distortion fine { rect = 0, 0, 64, 64 mesh = 16, 8 }\n";
    qelResourceManager rm("main.res");
    struct Case {
        const char* name;
        int columns, rows;
    } cases[] = {{"huge", kMaxDistortionMeshSide, kMaxDistortionMeshSide},
                 {"wide", kMaxDistortionMeshSide, 3},
                 {"small", 2, 2},
                 {"fine", 16, 8}};
    for (const Case& c : cases) {
        qelDistortionMesh* mesh = rm.GetDistortionMesh(c.name);
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(mesh->GetColumns(), c.columns) << c.name;
        EXPECT_EQ(mesh->GetRows(), c.rows) << c.name;
        EXPECT_EQ(mesh->vertices.size(), static_cast<size_t>(c.columns) * c.rows) << c.name;
    }
    // Each cut grid is logged once.
    int cut = 0;
    for (const std::string& line : LogLines())
        cut += line.find("Distortion mesh of") != std::string::npos;
    EXPECT_EQ(cut, 2);
}

TEST_F(HostileDataTest, FontNumbersNearTheIntLimitAreBounded) {
    Files()["f.fnt"] = "[QELFONT]\n"
                       "Char=61,0,0,2147483000,2147483000,-2147483000,2147483000\n"
                       "Char=62,0,0,5,20,0,0\n";
    qelFont font("f.fnt");
    ASSERT_TRUE(font.HasGlyph('a'));
    const float bound = 16777216.0f;
    EXPECT_EQ(font.height, bound);
    EXPECT_EQ(font.GetGlyph('a')->width, bound);
    EXPECT_EQ(font.GetPreSpacing('a'), -bound);
    EXPECT_EQ(font.GetPostSpacing('a'), bound);

    // The line advance: twice the bounded height, not a wrapped int.
    float px = 0, py = 0;
    font.spacing = 2.0f;
    font.Render(0, 0, QELTEXT_LEFT, L"a\nb", 2, -1, &px, &py);
    EXPECT_EQ(py, 2 * bound);
    // Centring a line of three glyphs (each pre + width + post = one bound) starts the pen 1.5 bounds to
    // the left; after the first glyph it stands at -bound + 2 bounds from there.
    font.Render(100, 0, QELTEXT_CENTER, L"aaa", 0, -1, &px, &py);
    EXPECT_NEAR(px, 100.0f - 1.5f * bound - bound + 2 * bound, 8.0f);
    // A scale far beyond any screen gives the int's end, never a wrapped or undefined value.
    font.scale = 1e30f;
    font.spacing = 1.0f;
    font.Render(0, 0, QELTEXT_LEFT, L"b\nb", 2, -1, &px, &py);
    EXPECT_EQ(py, 2147483647.0f);
}

TEST_F(HostileDataTest, ParticleFileValuesAreBoundedBeforeColourPacking) {
    std::string record(128, '\0');
    PutInt(record, 4, 1000);
    WriteFloatAt(record, 8, -1.0f);
    WriteFloatAt(record, 12, 0.0f); // life 0
    WriteFloatAt(record, 16, kNaN);
    const float start[4] = {kNaN, kInf, -kInf, 1e30f};
    const float end[4] = {2.0f, -1e30f, 0.5f, kNaN};
    for (int i = 0; i < 4; ++i) {
        WriteFloatAt(record, 88 + 4 * i, start[i]);
        WriteFloatAt(record, 104 + 4 * i, end[i]);
    }
    WriteFloatAt(record, 120, kInf);
    WriteFloatAt(record, 124, kNaN);
    Files()["bad.psi"] = record;

    qelParticleSystem ps("bad.psi", nullptr);
    EXPECT_EQ(ps.info.particleLifeMin, 0.0f);
    EXPECT_EQ(ps.info.particleLifeMax, 0.0f);
    const qelColor& cs = ps.info.colorStart;
    const qelColor& ce = ps.info.colorEnd;
    const float expectedStart[4] = {0.0f, 1024.0f, -1024.0f, 1024.0f};
    const float expectedEnd[4] = {2.0f, -1024.0f, 0.5f, 0.0f};
    const float gotStart[4] = {cs.r, cs.g, cs.b, cs.a};
    const float gotEnd[4] = {ce.r, ce.g, ce.b, ce.a};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gotStart[i], expectedStart[i]) << "start channel " << i;
        EXPECT_EQ(gotEnd[i], expectedEnd[i]) << "end channel " << i;
    }
    EXPECT_EQ(ps.info.colorVar, 0.0f);
    EXPECT_EQ(ps.info.alphaVar, 0.0f);

    // Particles without a life carry no infinite or undefined rates, and die at the next update.
    ps.Fire();
    ps.Update(0.1f);
    ASSERT_EQ(ps.particlesAlive, 100);
    for (int i = 0; i < ps.particlesAlive; ++i) {
        const qelParticle& p = ps.particles[i];
        for (float v : {p.colour.r, p.colour.g, p.colour.b, p.colour.a, p.colourDelta.r, p.colourDelta.g,
                        p.colourDelta.b, p.colourDelta.a, p.sizeDelta, p.spinDelta})
            EXPECT_TRUE(std::isfinite(v)) << i;
    }
    ps.Stop(false);
    ps.Update(0.1f);
    EXPECT_EQ(ps.particlesAlive, 0);
}

TEST_F(HostileDataTest, ExtremeEmissionTimesFillToTheLimit) {
    struct Case {
        int emission;
        float dt;
        int alive;
    } cases[] = {
        {2000000000, 10.0f, MAX_PARTICLES},
        {1000, 1e30f, MAX_PARTICLES},
        {1000, kInf, MAX_PARTICLES},
        {-2000000000, 10.0f, 0},
        {10, 0.25f, 2}, // in range: as before, the fraction carries
    };
    for (const Case& c : cases) {
        qelParticleSystemInfo info;
        info.emission = c.emission;
        info.lifetime = -1.0f;
        info.particleLifeMin = info.particleLifeMax = 1e30f;
        qelParticleSystem ps(&info);
        ps.Fire();
        ps.Update(c.dt);
        EXPECT_EQ(ps.particlesAlive, c.alive) << c.emission << " x " << c.dt;
        EXPECT_TRUE(std::isfinite(ps.emissionResidue)) << c.emission << " x " << c.dt;
        EXPECT_LT(std::fabs(ps.emissionResidue), 1.0f) << c.emission << " x " << c.dt;
    }
}
