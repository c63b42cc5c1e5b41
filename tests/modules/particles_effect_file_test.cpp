// The effect file reader: every setting, defaults, and the refusal of bad files.
#include "modules/particles/effect_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds effect files from memory to the reader and checks the emitter descriptions or the error
// that come back. One test reads a full file and compares the resulting fields; the other runs a
// table of bad files and expects false, an empty list and a fitting message. Read passes the
// string's own length instead of relying on a terminator, so a zero byte inside the text reaches
// the reader too.
bool Read(const std::string& text, std::vector<MP_EmitterDesc>& out, std::string& error) {
    return MP_ReadEffectFile(text.data(), text.size(), out, error);
}

} // namespace

TEST(EffectFileTest, ReadsEverySetting) {
    // The text mixes "\r\n" and "\n" line ends, indentation, a comment on its own line and one
    // after a setting, so the reader has to cope with all of these in one file.
    const std::string text = "# sparkles\r\n"
                             "particles 1\r\n"
                             "emitter first\n"
                             "  texture spark.png 32 16   # frame size\n"
                             "  blend alpha\n"
                             "  follow no\n"
                             "  turn yes\n"
                             "  position 10 -20\n"
                             "  rate 40\n"
                             "  duration 2.5\n"
                             "  life 0.5 1.5\n"
                             "  speed 20 80\n"
                             "  direction 45\n"
                             "  spread 30\n"
                             "  gravity 1 98\n"
                             "  size 12 4\n"
                             "  spin -90 90\n"
                             "  radius 5\n"
                             "  max_particles 300\n"
                             "  seed 77\n"
                             "  color 0 FF8000\n"
                             "  color 1 0000ff\n"
                             "  alpha 0 0\n"
                             "  alpha 0.2 255\n"
                             "  alpha 1 0\n"
                             "end\n"
                             "emitter second\n"
                             "  texture sub/dot.png 8 8\n"
                             "end\n";
    std::vector<MP_EmitterDesc> out;
    std::string error;
    ASSERT_TRUE(Read(text, out, error)) << error;
    // Must hold before out[0] and out[1] are used below, hence ASSERT and not EXPECT.
    ASSERT_EQ(out.size(), 2u);
    const MP_EmitterDesc& d = out[0];
    EXPECT_EQ(d.name, "first");
    EXPECT_EQ(d.texture, "spark.png");
    EXPECT_EQ(d.frameWidth, 32);
    EXPECT_EQ(d.frameHeight, 16);
    // The file's words map to differently named flags: "blend alpha" clears additive, "follow no"
    // clears positionMode and "turn yes" sets directionMode. The first two differ from the
    // defaults checked on the second emitter, so a skipped line would show.
    EXPECT_FALSE(d.additive);
    EXPECT_FALSE(d.positionMode);
    EXPECT_TRUE(d.directionMode);
    EXPECT_FLOAT_EQ(d.x, 10.0f);
    EXPECT_FLOAT_EQ(d.y, -20.0f);
    EXPECT_FLOAT_EQ(d.rate, 40.0f);
    EXPECT_FLOAT_EQ(d.duration, 2.5f);
    EXPECT_FLOAT_EQ(d.lifeMin, 0.5f);
    EXPECT_FLOAT_EQ(d.lifeMax, 1.5f);
    EXPECT_FLOAT_EQ(d.speedMin, 20.0f);
    EXPECT_FLOAT_EQ(d.speedMax, 80.0f);
    EXPECT_FLOAT_EQ(d.direction, 45.0f);
    EXPECT_FLOAT_EQ(d.spread, 30.0f);
    EXPECT_FLOAT_EQ(d.gravityX, 1.0f);
    EXPECT_FLOAT_EQ(d.gravityY, 98.0f);
    EXPECT_FLOAT_EQ(d.sizeStart, 12.0f);
    EXPECT_FLOAT_EQ(d.sizeEnd, 4.0f);
    EXPECT_FLOAT_EQ(d.spinMin, -90.0f);
    EXPECT_FLOAT_EQ(d.spinMax, 90.0f);
    EXPECT_FLOAT_EQ(d.radius, 5.0f);
    EXPECT_EQ(d.maxParticles, 300);
    EXPECT_EQ(d.seed, 77u);
    ASSERT_EQ(d.colors.size(), 2u);
    // Colours are six hex digits read as 0xRRGGBB, in upper or lower case: "0000ff" gives
    // 0x0000FF.
    EXPECT_EQ(d.colors[0].rgb, 0xFF8000u);
    EXPECT_EQ(d.colors[1].rgb, 0x0000FFu);
    ASSERT_EQ(d.alphas.size(), 3u);
    EXPECT_FLOAT_EQ(d.alphas[1].at, 0.2f);

    // An emitter with only a texture takes the defaults: white, opaque, additive.
    const MP_EmitterDesc& e = out[1];
    EXPECT_EQ(e.texture, "sub/dot.png");
    EXPECT_TRUE(e.additive);
    EXPECT_TRUE(e.positionMode);
    ASSERT_EQ(e.colors.size(), 1u);
    EXPECT_EQ(e.colors[0].rgb, 0xFFFFFFu);
    ASSERT_EQ(e.alphas.size(), 1u);
    EXPECT_FLOAT_EQ(e.alphas[0].alpha, 255.0f);
}

TEST(EffectFileTest, RefusesBadFilesWithTheLineAtFault) {
    const std::string head = "particles 1\nemitter e\n";
    const std::string tex = "texture a.png 8 8\n";
    // The case with a zero byte gives its length, 13, explicitly: 12 characters and the zero.
    // Built from the literal alone, the string would end before the zero and the case would test a
    // different file.
    struct Case {
        std::string text;
        std::string message; // part of the error
    } cases[] = {
        {"", "empty"},
        {"# only a comment\n", "empty"},
        {"particles 2\n", "line 1"},
        {"emitter e\n", "line 1"},
        {"particles 1\n", "no emitter"},
        {head + tex, "no \"end\""},
        {head + "end\n", "no texture"},
        {head + tex + "rate -1\nend\n", "line 4"},
        {head + tex + "rate ten\nend\n", "line 4"},
        {head + tex + "rate 1e999\nend\n", "line 4"},
        {head + tex + "rate nan\nend\n", "line 4"},
        {head + tex + "life 2 1\nend\n", "line 4"},
        {head + tex + "life 0 1\nend\n", "line 4"},
        {head + tex + "duration 0\nend\n", "line 4"},
        {head + tex + "size 1\nend\n", "line 4"},
        {head + tex + "color 0.5 FFFFFF\ncolor 0.2 000000\nend\n", "line 5"},
        {head + tex + "color 0 FFFFFFFF\nend\n", "line 4"},
        {head + tex + "alpha 0 300\nend\n", "line 4"},
        {head + tex + "blend sometimes\nend\n", "line 4"},
        {head + tex + "max_particles 0\nend\n", "line 4"},
        {head + tex + "warp 9\nend\n", "unknown setting"},
        {head + "texture a.png 0 8\nend\n", "line 3"},
        {head + "texture a.png 2048 8\nend\n", "line 3"},
        {head + "texture ../../secret.png 8 8\nend\n", "inside the texture folder"},
        {head + "texture /etc/passwd 8 8\nend\n", "inside the texture folder"},
        {head + "texture ..\\up.png 8 8\nend\n", "inside the texture folder"},
        {head + "texture C:/x.png 8 8\nend\n", "inside the texture folder"},
        {head + tex + "emitter f\n", "inside an emitter"},
        {"particles 1\nrate 5\n", "outside an emitter"},
        {std::string("particles 1\n\0", 13), "not text"},
    };
    for (const Case& c : cases) {
        std::vector<MP_EmitterDesc> out;
        std::string error;
        EXPECT_FALSE(Read(c.text, out, error)) << c.text;
        EXPECT_TRUE(out.empty()) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    }
    std::vector<MP_EmitterDesc> out;
    std::string error;
    // A null pointer is refused even though the size claims 10 bytes.
    EXPECT_FALSE(MP_ReadEffectFile(nullptr, 10, out, error));
    // 2 << 20 is 2,097,152 spaces. Just the refusal is checked here, not the message.
    const std::string huge(2u << 20, ' ');
    EXPECT_FALSE(Read(huge, out, error));
}
