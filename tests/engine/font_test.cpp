// Bitmap fonts without a device: reading "[QELFONT]" files, glyph codes, widths and the pen positions.
#include "engine/qel_font.h"
#include "engine/qel_sprite.h"
#include "resmgr_test_files.h"

using FontTest = ResFilesTest;

TEST_F(FontTest, ReadsHeaderGlyphCodesAndSpacing) {
    Files()["f.fnt"] = "\xEF\xBB\xBFxx [QELFONT] yy\r\n\r\n"
                       "; glyphs without a picture\n"
                       "Char=41,1,2,10,12,1,2\n"
                       "Char = \"B\" , 3 , 4 , 5 , 16 , -1 , 0\n"
                       "Char=\"\xC3\xA9\",0,0,7,7,0,0\n"
                       "Char=E9,0,0,8,8,0,0\n"
                       "Char=D0B0,0,0,9,9,0,0\n"
                       "Char=FFFFFFFF,0,0,9,40,0,0\n"
                       "Char=43,0,0,9\n"
                       "Chars without equals\n"
                       "Other = 44,0,0,9,40,0,0\n";
    qelFont font("f.fnt");
    EXPECT_TRUE(LogLines().empty());
    ASSERT_TRUE(font.HasGlyph('A'));
    qelSprite* a = font.GetGlyph('A');
    EXPECT_FLOAT_EQ(a->tx, 1.0f);
    EXPECT_FLOAT_EQ(a->ty, 2.0f);
    EXPECT_FLOAT_EQ(a->width, 10.0f);
    EXPECT_FLOAT_EQ(a->height, 12.0f);
    EXPECT_FLOAT_EQ(font.GetPreSpacing('A'), 1.0f);
    EXPECT_FLOAT_EQ(font.GetPostSpacing('A'), 2.0f);
    EXPECT_FLOAT_EQ(font.GetPreSpacing('B'), -1.0f);
    // The quoted é and the code E9 name one glyph; the later line wins.
    ASSERT_TRUE(font.HasGlyph(0xE9));
    EXPECT_FLOAT_EQ(font.GetGlyph(0xE9)->width, 8.0f);
    ASSERT_TRUE(font.HasGlyph(0x430));
    EXPECT_FLOAT_EQ(font.GetGlyph(0x430)->width, 9.0f);
    EXPECT_FALSE(font.HasGlyph('C'));
    EXPECT_FALSE(font.HasGlyph('D'));
    EXPECT_EQ(font.glyphs.size(), 4u);
    EXPECT_EQ(font.pre.size(), 4u);
    EXPECT_EQ(font.post.size(), 4u);
    EXPECT_FLOAT_EQ(font.height, 16.0f);
    EXPECT_EQ(font.GetGlyph('Z'), nullptr);
    EXPECT_EQ(font.GetPreSpacing('Z'), 0.0f);
}

TEST_F(FontTest, GlyphsAndSpacingsAreFoundAlikeBelowAndAbove256AndTheLaterLineWins) {
    // Codes below 256 are found in a table, the others in the maps: both give what the file's last line
    // for the code says, and the colour reaches the glyphs of both.
    Files()["f.fnt"] = "[QELFONT]\n"
                       "Char=FF,0,0,4,10,9,9\n"
                       "Char=FF,0,0,5,10,1,2\n"
                       "Char=C480,0,0,6,10,3,4\n"
                       "Char=C481,0,0,7,10,5,6\n"
                       "Char=C481,0,0,8,10,7,8\n";
    qelFont font("f.fnt");
    struct Case {
        uint32_t code;
        float width, pre, post;
    };
    for (const Case& c : {Case{0xFF, 5, 1, 2}, Case{0x100, 6, 3, 4}, Case{0x101, 8, 7, 8}}) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(font.HasGlyph(c.code));
        EXPECT_EQ(font.GetGlyph(c.code), font.glyphs.at(c.code));
        EXPECT_FLOAT_EQ(font.GetGlyph(c.code)->width, c.width);
        EXPECT_FLOAT_EQ(font.GetPreSpacing(c.code), c.pre);
        EXPECT_FLOAT_EQ(font.GetPostSpacing(c.code), c.post);
    }
    for (uint32_t absent : {0xFEu, 0x102u})
        EXPECT_EQ(font.GetGlyph(absent), nullptr);
    EXPECT_FLOAT_EQ(font.GetStringWidth(L"\xFF\x100\x101"), (1 + 5 + 2) + (3 + 6 + 4) + (7 + 8 + 8));
    font.SetColor(0x80FF0000u);
    for (uint32_t code : {0xFFu, 0x100u, 0x101u})
        for (const qelVertex& v : font.GetGlyph(code)->quad.v)
            EXPECT_EQ(v.col, 0x80FF0000u);
}

TEST_F(FontTest, WrongHeaderAndMissingFileAreLoggedAndLeaveTheFontEmpty) {
    Files()["bad.fnt"] = "[QELFONT\nChar=41,0,0,5,5,0,0\n";
    qelFont bad("bad.fnt");
    qelFont missing("missing.fnt");
    EXPECT_TRUE(bad.glyphs.empty());
    EXPECT_TRUE(missing.glyphs.empty());
    // The load hook that answers the reads names nothing: the font names the file it could not read.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Font bad.fnt has incorrect format.",
                                                    "Can't load font: missing.fnt"}));
    EXPECT_EQ(bad.GetStringWidth(L"A"), 0.0f);
    bad.Render(0, 0, 0, L"A");
}

TEST_F(FontTest, StringWidths) {
    Files()["f.fnt"] = "[QELFONT]\nChar=41,0,0,10,10,1,2\n"
                       "Char=61,0,0,3,10,0,0\nChar=62,0,0,3,10,0,0\nChar=63,0,0,4,10,0,0\n"
                       "Char=64,0,0,4,10,0,0\nChar=65,0,0,4,10,0,0\n";
    qelFont font("f.fnt");
    font.tracking = 1.0f;
    font.scale = 2.0f;
    EXPECT_FLOAT_EQ(font.GetStringWidth(L"AA"), 56.0f);
    font.proportion = 0.5f;
    EXPECT_FLOAT_EQ(font.GetStringWidth(L"AA"), 28.0f);
    font.scale = 1.0f;
    font.proportion = 1.0f;
    font.tracking = 0.0f;
    EXPECT_FLOAT_EQ(font.GetStringWidth(L"ab\ncde", false), 6.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth(L"ab\ncde", true), 12.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth(L"ab\n\r\n\rcde", true), 12.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidth(L"a?b\r", true), 6.0f); // no glyph, no width
    EXPECT_FLOAT_EQ(font.GetStringWidthNarrow("ab\ncde", true), 12.0f);
    EXPECT_FLOAT_EQ(font.GetStringWidthNarrow("a\xE9"
                                              "b",
                                              false),
                    6.0f);
    EXPECT_EQ(font.GetStringWidth(nullptr), 0.0f);
}

TEST_F(FontTest, PenPositionsAlignmentLineFeedsAndStops) {
    Files()["f.fnt"] = "[QELFONT]\nChar=61,0,0,5,20,0,0\nChar=62,0,0,5,20,1,1\n";
    qelFont font("f.fnt");
    float px = -1, py = -1;

    // Centre alignment of a text 15 pixels wide at x = 100 starts the pen at 93.
    font.Render(100, 10, QELTEXT_CENTER, L"aaa", 0, -1, &px, &py);
    EXPECT_FLOAT_EQ(px, 98.0f);
    EXPECT_FLOAT_EQ(py, 10.0f);
    font.Render(100, 10, QELTEXT_RIGHT, L"aaa", 0, -1, &px, &py);
    EXPECT_FLOAT_EQ(px, 90.0f);

    // A stop index of 2 on five letters reports the pen after the third one.
    font.Render(0, 0, QELTEXT_LEFT, L"ababa", 2, 128, &px, &py);
    EXPECT_FLOAT_EQ(px, 5 + 7 + 5);
    EXPECT_EQ(font.GetGlyph('a')->quad.v[0].col, 0xFFFFFFFFu); // the stop alpha is only for that glyph

    // Line feeds move y by the truncated scaled line height; the next line is aligned on its own.
    font.scale = 1.5f;
    font.Render(0, 0, QELTEXT_LEFT, L"a\na", 2, -1, &px, &py);
    EXPECT_FLOAT_EQ(py, 30.0f);
    font.scale = 1.3f;
    font.Render(0, 0, QELTEXT_LEFT, L"a\na", 2, -1, &px, &py);
    EXPECT_FLOAT_EQ(py, 25.0f);
    font.scale = 1.0f;
    font.Render(50, 0, QELTEXT_CENTER, L"a\naaa", 2, -1, &px, &py);
    EXPECT_FLOAT_EQ(px, 50 - 7 + 5);

    // A stop on a line feed or a character without a glyph reports the pen there.
    font.Render(0, 0, QELTEXT_LEFT, L"aa\naa", 2, -1, &px, &py);
    EXPECT_FLOAT_EQ(px, 0.0f);
    EXPECT_FLOAT_EQ(py, 20.0f);
    font.Render(0, 0, QELTEXT_LEFT, L"a?a", 1, -1, &px, &py);
    EXPECT_FLOAT_EQ(px, 5.0f);

    // Without both outputs nothing is written.
    px = -1;
    font.Render(0, 0, QELTEXT_LEFT, L"aa", 0, -1, &px, nullptr);
    EXPECT_EQ(px, -1.0f);
}

TEST_F(FontTest, ColourGoesToEveryGlyph) {
    Files()["f.fnt"] = "[QELFONT]\nChar=61,0,0,5,20,0,0\nChar=62,0,0,5,20,0,0\n";
    qelFont font("f.fnt");
    font.SetColor(0x80102030u);
    EXPECT_EQ(font.colour, 0x80102030u);
    for (auto& [code, glyph] : font.glyphs)
        for (const qelVertex& v : glyph->quad.v)
            EXPECT_EQ(v.col, 0x80102030u);
    font.SetZ(0.1f);
    font.SetBlendMode(1);
    EXPECT_FLOAT_EQ(font.GetGlyph('a')->quad.v[0].z, 0.5f);
    EXPECT_EQ(font.GetGlyph('a')->quad.blend, 2);
}

TEST_F(FontTest, Utf8ToAnsiBufferCopiesWholeCharacters) {
    char buffer[8];
    EXPECT_FALSE(Utf8ToAnsiBuffer(nullptr, buffer, 8));
    EXPECT_FALSE(Utf8ToAnsiBuffer("x", nullptr, 8));
    EXPECT_FALSE(Utf8ToAnsiBuffer("x", buffer, 0));
    EXPECT_TRUE(Utf8ToAnsiBuffer("caf\xC3\xA9", buffer, 8));
    EXPECT_STREQ(buffer, "caf\xC3\xA9");
    EXPECT_TRUE(Utf8ToAnsiBuffer("caf\xC3\xA9", buffer, 5));
    EXPECT_STREQ(buffer, "caf");
    EXPECT_TRUE(Utf8ToAnsiBuffer("abc", buffer, 1));
    EXPECT_STREQ(buffer, "");
}
