// Lights: declarations, creation, the flicker cycle's burst timing and the glow passes of the drawing.
#include "engine/qel_sprite.h"
#include "media/particles_fixture.h"

#include <algorithm>

namespace {

// Checks the lights, and the bounds on light and wind numbers read from data, by writing small XML
// files, loading them through the managers and reading back declarations, live values and the log.
// LightFile builds one light's XML; its two parameters are text, so a test can also pass words
// that are not numbers. Declare writes a catalogue with its light files and must come before a
// light is created from it. Frame then moves the lights on one step at a time, while the drawing
// test sets intensity by hand and reads the draws from a recording view.
std::string LightFile(int ability, int density, const char* p1, const char* p2, int emission = 2) {
    return "<Light><Sprite>spt_lamp</Sprite><Ability>" + std::to_string(ability) +
           "</Ability><Receiver>0</Receiver><MaxLightDensity>" + std::to_string(density) +
           "</MaxLightDensity><Emission>" + std::to_string(emission) + "</Emission><Param1>" + p1 +
           "</Param1><Param2>" + p2 + "</Param2></Light>";
}

// Adds a ready catalogue and a frame step to the effects fixture, whose reset before and after
// each test keeps lights from leaking into the next one.
class LightsTest : public EffectsTest {
protected:
    // Lists five lights, of which three load: flicker, steady and nonsense. The file of wrongroot
    // has another root element and that of missing is never written. All files must be on disk
    // before Load runs at the end.
    void Declare() {
        Write("data/Scripts/Lighting/Descritpion.xml",
              "<LightsManager><Resources>Data/Lights/lights.res</Resources><Lights>"
              "<Light><name>flicker</name><path>Data/Lights/flicker.xml</path></Light>"
              "<Light><name>steady</name><path>Data/Lights/steady.xml</path></Light>"
              "<Light><name>nonsense</name><path>Data/Lights/nonsense.xml</path></Light>"
              "<Light><name>wrongroot</name><path>Data/Lights/wrongroot.xml</path></Light>"
              "<Light><name>missing</name><path>Data/Lights/missing.xml</path></Light>"
              "</Lights></LightsManager>");
        Write("Data/Lights/flicker.xml", LightFile(0, 200, "2", "4"));
        Write("Data/Lights/steady.xml", LightFile(1, 200, "2", "4"));
        Write("Data/Lights/nonsense.xml", LightFile(0, 100, "soon", "later"));
        Write("Data/Lights/wrongroot.xml", "<Lamp/>");
        // An empty resource script is enough for Resources() to be non-null, but it defines no
        // spt_lamp, so lights are created without a sprite.
        Write("Data/Lights/lights.res", "");
        g_lightsManager.Load();
    }
    // One frame: the engine's frame time and the manager's update.
    void Frame(float dt) {
        // The engine timer and the argument get the same step, so the update sees one frame time
        // whichever of the two it reads.
        engine->timers[0].delta = dt;
        g_lightsManager.Update(dt);
    }
};

} // namespace

TEST_F(LightsTest, DeclarationsAndCreation) {
    Declare();
    const auto& d = g_lightsManager.Declarations();
    EXPECT_EQ(d.size(), 3u);
    EXPECT_EQ(d.count("wrongroot"), 0u);
    EXPECT_EQ(d.count("missing"), 0u);
    EXPECT_EQ(d.at("flicker").MaxLightDensity, 200);
    EXPECT_NE(g_lightsManager.Resources(), nullptr);

    const qelVector at(12, 34);
    TLightInstance* light = g_lightsManager.CreateLight("flicker", &at);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->position, at);
    // The light points at the entry in the manager's own map, not at a copy.
    EXPECT_EQ(light->declaration, &d.at("flicker"));
    EXPECT_EQ(light->sprite, nullptr); // the resource script holds no such sprite
    // The pause is drawn between Param1 and Param2, here 2 and 4.
    EXPECT_GE(light->pause, 2.0f);
    EXPECT_LE(light->pause, 4.0f);
    EXPECT_EQ(g_lightsManager.Lights().count(light), 1u);
    EXPECT_EQ(g_lightsManager.CreateLight("undeclared", &at), nullptr);
    EXPECT_EQ(g_lightsManager.CreateLight(nullptr, &at), nullptr);

    // Numbers that are not numbers count as 0: the bursts follow each other directly.
    TLightInstance* nonsense = g_lightsManager.CreateLight("nonsense", nullptr);
    ASSERT_NE(nonsense, nullptr);
    // Both "soon" and "later" read as 0, so the range to draw from is 0 to 0.
    EXPECT_EQ(nonsense->pause, 0.0f);

    g_lightsManager.DestroyLight(light);
    // DestroyLight takes the caller's pointer by reference and clears it, which is why the second
    // call receives null.
    EXPECT_EQ(light, nullptr);
    g_lightsManager.DestroyLight(light); // a second time: nothing
    // Only the nonsense light is left.
    EXPECT_EQ(g_lightsManager.Lights().size(), 1u);

    // A catalogue with another root, or none at all, declares nothing.
    Write("other.xml", "<Lights/>");
    EXPECT_FALSE(g_lightsManager.LoadDescriptions("other.xml"));
    // A failed load also drops the declarations that were there before, so the three from Declare
    // are gone.
    EXPECT_TRUE(g_lightsManager.Declarations().empty());
    EXPECT_FALSE(g_lightsManager.LoadDescriptions("none.xml"));
}

// Runs one flicker light for 4000 frames of 0.01, or 40 seconds, and derives bursts and flashes
// from its intensity alone. The fixture's fixed random seed makes the run repeatable.
TEST_F(LightsTest, BurstTiming) {
    Declare();
    TLightInstance* light = g_lightsManager.CreateLight("flicker", nullptr);
    ASSERT_NE(light, nullptr);
    // Copied before the first frame, because the check after the loop needs the pause the light
    // was created with.
    const float firstPause = light->pause;
    const float dt = 0.01f;
    float time = 0.0f;
    float firstLight = -1.0f;
    int bursts = 0, longestBurst = 0, peaksInBurst = 0;
    // Starts above any possible intensity, so the first dip replaces it; if no dip is seen it
    // stays 1000 and the last check fails.
    float lowestBetweenFlashes = 1000.0f;
    bool atPeak = false;
    float previous = 0.0f;
    for (int frame = 0; frame < 4000; ++frame) {
        Frame(dt);
        time += dt;
        const float i = light->intensity;
        // Only one light exists, so the brightest of the frame is this one.
        EXPECT_EQ(g_lightsManager.GetFrameMaxIntensity(), i);
        // The intensity, cut to a whole number, is the alpha byte over white: 150.7 gives
        // 0x96FFFFFF.
        EXPECT_EQ(light->color, static_cast<uint32_t>(static_cast<int>(i)) << 24 | 0xFFFFFFu);
        EXPECT_GE(i, 0.0f);
        EXPECT_LE(i, 200.0f);
        if (i > 0.0f && firstLight < 0.0f)
            firstLight = time;
        // The exact comparison needs the light to land on its declared density of 200. The flag
        // counts a peak once, even if it is held for several frames.
        if (i == 200.0f && !atPeak) {
            atPeak = true;
            ++peaksInBurst;
        }
        if (i < 200.0f)
            atPeak = false;
        // Between two flashes of one burst the light only dips to 150; after the last it goes out.
        if (peaksInBurst > 0 && light->flashes > 0 && i < 200.0f && light->phase == 0 && previous < i)
            lowestBetweenFlashes = std::min(lowestBetweenFlashes, previous);
        if (i == 0.0f && previous > 0.0f) {
            // Falling from above 0 to 0 ends a burst; a dip to 150 does not, so the flashes around
            // it count together.
            ++bursts;
            longestBurst = std::max(longestBurst, peaksInBurst);
            peaksInBurst = 0;
        }
        // Must come last: the dip and burst checks compare this frame with the one before. A rise
        // from 150 to 160, for example, records 150 as the dip.
        previous = i;
    }
    EXPECT_NEAR(firstLight, firstPause + dt, 2 * dt);
    EXPECT_GE(bursts, 5);
    EXPECT_LE(longestBurst, 3);
    // Without a burst of two or more flashes there is no dip to measure, so the check below would
    // have nothing to test.
    ASSERT_GE(longestBurst, 2) << "the seeded run should hold a burst of several flashes";
    EXPECT_EQ(lowestBetweenFlashes, 150.0f);
}

// Ability 1 keeps a light out of the flicker cycle. The 600 frames last 6 seconds, longer than the
// longest pause of 4, so a flicker would have shown. The colour stays opaque white although the
// intensity is 0.
TEST_F(LightsTest, SteadyLightsNeverChange) {
    Declare();
    TLightInstance* light = g_lightsManager.CreateLight("steady", nullptr);
    for (int frame = 0; frame < 600; ++frame)
        Frame(0.01f);
    // Updates the light directly as well, without going through the manager.
    light->Update(0.01f);
    EXPECT_EQ(light->intensity, 0.0f);
    EXPECT_EQ(light->color, 0xFFFFFFFFu);
    EXPECT_EQ(g_lightsManager.GetFrameMaxIntensity(), 0.0f);
}

TEST_F(LightsTest, GlowPassesShowAboveFifteen) {
    Declare();
    RecordingEffectView view;
    SetEffectView(&view);
    qelSprite sprite(nullptr, 0, 0, 16, 16);
    const qelVector at(5, 6);
    TLightInstance* light = g_lightsManager.CreateLight("flicker", &at);
    light->Render(); // no sprite: nothing
    EXPECT_TRUE(view.draws.empty());
    light->sprite = &sprite;
    const struct {
        float intensity;
        float glowAlpha;
    } cases[] = {{0.0f, 0.0f}, {15.0f, 0.0f}, {16.0f, 16.0f}, {200.0f, 200.0f}};
    for (const auto& c : cases) {
        view.draws.clear();
        light->intensity = c.intensity;
        // Set by hand in the form the update gives it, since no update runs here; 200 becomes
        // 0xC8FFFFFF.
        light->color = static_cast<uint32_t>(c.intensity) << 24 | 0xFFFFFFu;
        light->Render();
        ASSERT_EQ(view.draws.size(), 1u);
        const auto& d = view.draws[0];
        EXPECT_EQ(d.x, 5.0f);
        EXPECT_EQ(d.y, 6.0f);
        EXPECT_EQ(d.color, light->color);
        EXPECT_TRUE(d.glow);
        // Two passes come from the Emission that LightFile writes by default. The glow is handed
        // over even when its alpha is 0.
        EXPECT_EQ(d.passes, 2);
        EXPECT_EQ(d.glowAlpha, c.glowAlpha) << c.intensity;
    }
}

// Density is held to 0..255 and emission to 0..16. The limits themselves pass without a log line;
// a value beyond them is moved to the nearest limit and logged, and the light is still declared.
TEST_F(LightsTest, PeakIntensityAndGlowPassesFromDataAreBounded) {
    const struct {
        const char* name;
        int density;
        int emission;
        int boundedDensity;
        int boundedEmission;
        bool logged;
    } cases[] = {
        {"plain", 200, 2, 200, 2, false}, {"edges", 255, 16, 255, 16, false},
        {"none", 0, 0, 0, 0, false},      {"bright", 300, 2, 255, 2, true},
        {"dark", -5, 2, 0, 2, true},      {"many", 200, 2000000000, 200, 16, true},
        {"fewer", 200, -3, 200, 0, true}, {"both", 100000, 17, 255, 16, true},
    };
    std::string catalogue = "<LightsManager><Resources>Data/Lights/lights.res</Resources><Lights>";
    for (const auto& c : cases) {
        catalogue += std::string("<Light><name>") + c.name + "</name><path>Data/Lights/" + c.name +
                     ".xml</path></Light>";
        // Zero for both parameters means no pause, so the light created below starts flashing
        // early enough for a run of 3 seconds.
        Write(std::string("Data/Lights/") + c.name + ".xml", LightFile(0, c.density, "0", "0", c.emission));
    }
    Write("data/Scripts/Lighting/Descritpion.xml", catalogue + "</Lights></LightsManager>");
    Write("Data/Lights/lights.res", "");
    g_lightsManager.Load();
    const std::string log = Log();
    for (const auto& c : cases) {
        ASSERT_EQ(g_lightsManager.Declarations().count(c.name), 1u) << c.name;
        const TLightDesc& d = g_lightsManager.Declarations().at(c.name);
        EXPECT_EQ(d.MaxLightDensity, c.boundedDensity) << c.name;
        EXPECT_EQ(d.Emission, c.boundedEmission) << c.name;
        // The quoted name ties the log line to this one light, and the comparison also fails if a
        // light within the limits is logged.
        EXPECT_EQ(log.find(std::string("Light \"") + c.name + "\"") != std::string::npos, c.logged) << c.name;
    }

    // A light declared brighter than full flashes up to full alpha, and its colour never wraps round.
    TLightInstance* light = g_lightsManager.CreateLight("bright", nullptr);
    ASSERT_NE(light, nullptr);
    float highest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        Frame(0.01f);
        highest = std::max(highest, light->intensity);
        // With a peak of 300 the shift would drop the high bit and leave an alpha of 44; the bound
        // of 255 prevents that.
        EXPECT_EQ(light->color >> 24, static_cast<uint32_t>(static_cast<int>(light->intensity))) << frame;
    }
    EXPECT_EQ(highest, 255.0f);
}

// Density is held to 0..1000 and max_alpha to 0..255 while loading, before any wind is created, so
// no items or images are needed. One value out of range is enough for a log line: flood has a
// valid alpha of 0 but too high a density.
TEST_F(EffectsTest, WindNumbersFromDataAreBoundedWhenDeclared) {
    const struct {
        const char* name;
        const char* density;
        const char* maxAlpha;
        int boundedDensity;
        float boundedAlpha;
        bool logged;
    } cases[] = {
        {"autumn", "12", "200", 12, 200.0f, false},
        {"edge", "1000", "255", 1000, 255.0f, false},
        {"storm", "3000000", "255", 1000, 255.0f, true},
        {"flood", "100000000", "0", 1000, 0.0f, true},
        {"calm", "-4", "100", 0, 100.0f, true},
        {"glare", "5", "300", 5, 255.0f, true},
        {"shade", "5", "-1", 5, 0.0f, true},
    };
    std::string catalogue = "<Declarations><declaration_array>";
    for (const auto& c : cases) {
        catalogue += std::string("<declaration><Name>") + c.name + "</Name><Dir>Data/Wind/" + c.name +
                     ".xml</Dir></declaration>";
        Write(std::string("Data/Wind/") + c.name + ".xml",
              std::string("<Wind><Sprites/><density>") + c.density +
                  "</density><gravity><x>0</x><y>1</y></gravity><max_alpha>" + c.maxAlpha +
                  "</max_alpha></Wind>");
    }
    Write("Data/Scripts/Wind/Declaration.xml", catalogue + "</declaration_array></Declarations>");
    g_windManager.Load();
    const std::string log = Log();
    for (const auto& c : cases) {
        ASSERT_EQ(g_windManager.Declarations().count(c.name), 1u) << c.name;
        const TWindStruct& w = g_windManager.Declarations().at(c.name);
        EXPECT_EQ(w.density, c.boundedDensity) << c.name;
        EXPECT_EQ(w.max_alpha, c.boundedAlpha) << c.name;
        EXPECT_EQ(log.find(std::string("Wind \"") + c.name + "\"") != std::string::npos, c.logged) << c.name;
    }
}

// Effect data files nested 100,000 deep (the effect list, a light file, a wind file): each is refused
// with a log line naming it, and the good files beside them still load.
TEST_F(EffectsTest, DeeplyNestedEffectFilesAreRefusedAndNamedInTheLog) {
    // The tags are opened and never closed, and each file puts them under the root its loader
    // expects, so the root name is not what gets it refused.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<n>";
    Write("Data/Scripts/Particles/deep.xml", "<magic_particles>" + deep);
    // Here the list itself is the deep file, so the whole load fails.
    EXPECT_FALSE(g_particleManager.LoadEffectList("Data/Scripts/Particles/deep.xml"));
    EXPECT_TRUE(g_particleManager.Declarations().empty());

    Write("Data/Lights/deep.xml", "<Light>" + deep);
    Write("Data/Lights/good.xml", LightFile(0, 200, "2", "4"));
    Write("Data/Lights/lights.res", "");
    Write("lights.xml", "<LightsManager><Resources>Data/Lights/lights.res</Resources><Lights>"
                        "<Light><name>deep</name><path>Data/Lights/deep.xml</path></Light>"
                        "<Light><name>good</name><path>Data/Lights/good.xml</path></Light>"
                        "</Lights></LightsManager>");
    // The catalogue is readable, so loading succeeds and only the deep entry is left out.
    EXPECT_TRUE(g_lightsManager.LoadDescriptions("lights.xml"));
    EXPECT_EQ(g_lightsManager.Declarations().count("deep"), 0u);
    EXPECT_EQ(g_lightsManager.Declarations().count("good"), 1u);

    Write("Data/Wind/deep.xml", "<Wind>" + deep);
    Write("wind.xml", "<Declarations><declaration_array>"
                      "<declaration><Name>deep</Name><Dir>Data/Wind/deep.xml</Dir></declaration>"
                      "</declaration_array></Declarations>");
    // True means that the catalogue was read, even though its single entry was refused and nothing
    // is declared.
    EXPECT_TRUE(g_windManager.LoadDeclarations("wind.xml"));
    EXPECT_TRUE(g_windManager.Declarations().empty());

    const std::string log = Log();
    for (const char* file : {"Data/Scripts/Particles/deep.xml", "Data/Lights/deep.xml", "Data/Wind/deep.xml"})
        EXPECT_NE(log.find(file), std::string::npos) << file << "\n" << log;
}
