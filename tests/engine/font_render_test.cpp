// Fonts and resources on the offscreen OpenGL context: the demo font made by the font tool draws through the
// engine, stops where asked, and resource descriptions load real textures.
#include "engine/qel_font.h"
#include "engine/qel_particle_system.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "engine/res_desc.h"
#include "resmgr_gl_fixture.h"

using FontRenderTest = ResGlTest;

TEST_F(FontRenderTest, DemoFontDrawsTextWhereItsWidthSays) {
    qelFont font("Data/Fonts/sans16.fnt");
    ASSERT_NE(font.texture, nullptr);
    ASSERT_TRUE(font.HasGlyph('H'));
    EXPECT_FLOAT_EQ(font.height, 19.0f);
    const float width = font.GetStringWidth(L"Hello");
    EXPECT_GT(width, 30.0f);

    Lit lit = DrawAndMeasure([&] { font.Render(10, 5, QELTEXT_LEFT, L"Hello"); });
    // Letters light part of their box, not all of it: a blank and a block both fail.
    EXPECT_GT(lit.count, 60);
    EXPECT_LT(lit.count, static_cast<int>(width) * 19 / 2);
    EXPECT_GE(lit.minX, 10);
    EXPECT_LE(lit.maxX, 10 + static_cast<int>(width));
    EXPECT_GT(lit.maxX, 10 + static_cast<int>(width) - 4);
    EXPECT_GE(lit.minY, 5);
    EXPECT_LT(lit.maxY, 5 + 19);

    // Right alignment ends the text at x.
    Lit right = DrawAndMeasure([&] { font.Render(150, 5, QELTEXT_RIGHT, L"Hello"); });
    EXPECT_LE(right.maxX, 150);
    EXPECT_GE(right.minX, 150 - static_cast<int>(width) - 1);

    font.SetColor(0xFFFF0000u);
    Lit red = DrawAndMeasure([&] { font.Render(10, 5, QELTEXT_LEFT, L"Hello"); });
    EXPECT_EQ(red.count, lit.count);
    EXPECT_TRUE(red.onlyRed);
}

TEST_F(FontRenderTest, StopIndexHidesTheRest) {
    qelFont font("Data/Fonts/sans16.fnt");
    const float firstTwo = font.GetStringWidth(L"HH");
    float px = 0, py = 0;
    Lit stopped = DrawAndMeasure([&] { font.Render(10, 5, QELTEXT_LEFT, L"HHHH", 1, 255, &px, &py); });
    EXPECT_FLOAT_EQ(px, 10 + firstTwo);
    EXPECT_LE(stopped.maxX, 10 + static_cast<int>(firstTwo));

    // A stop on the line feed draws nothing of the second line.
    Lit lineFeed = DrawAndMeasure([&] { font.Render(10, 5, QELTEXT_LEFT, L"HH\nHH", 2, 255, &px, &py); });
    EXPECT_FLOAT_EQ(py, 5 + 19);
    EXPECT_LT(lineFeed.maxY, 5 + 19);
    Lit both = DrawAndMeasure([&] { font.Render(10, 5, QELTEXT_LEFT, L"HH\nHH"); });
    EXPECT_GE(both.maxY, 5 + 19);

    // The glyph at the stop index gets the stop alpha; alpha 0 hides it.
    Lit faded = DrawAndMeasure([&] { font.Render(10, 5, QELTEXT_LEFT, L"HH", 1, 0); });
    EXPECT_LE(faded.maxX, 10 + static_cast<int>(font.GetStringWidth(L"H")));
}

TEST_F(FontRenderTest, ResourceScriptTexturesAndPrecache) {
    qelResourceManager rm(nullptr);
    auto* sprite = new RSprite();
    sprite->name = "glyphs";
    sprite->texname = "Data/Fonts/sans16.png";
    sprite->resgroup = 6;
    sprite->w = sprite->h = 16;
    rm.AddResource(RES_SPRITE, sprite);
    auto* texture = new RTexture();
    texture->name = "tex";
    texture->filename = "Data/Fonts/sans16.png";
    texture->resgroup = 6;
    rm.AddResource(RES_TEXTURE, texture);
    auto* font = new RFont();
    font->name = "font";
    font->filename = "Data/Fonts/sans16.fnt";
    font->resgroup = 6;
    rm.AddResource(RES_FONT, font);

    // Textures count as made when they load, so a group with textures can report success.
    EXPECT_TRUE(rm.Precache(6));
    EXPECT_NE(texture->tex, nullptr);
    qelSprite* glyphs = rm.GetSprite("glyphs");
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->quad.tex, texture->tex); // the texture cache shares one picture
    auto* registered = dynamic_cast<RTexture*>(rm.FindResource(RES_TEXTURE, "Data/Fonts/sans16.png"));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->resgroup, 6);
    EXPECT_STREQ(rm.GetSpriteTextureFile("glyphs"), "Data/Fonts/sans16.png");
    EXPECT_EQ(rm.GetTexture("Data/Fonts/sans16.png"), registered->tex);
    EXPECT_NE(rm.GetFont("font")->texture, nullptr);

    auto* broken = new RTexture();
    broken->name = "broken";
    broken->filename = "Data/Fonts/none.png";
    broken->resgroup = 7;
    rm.AddResource(RES_TEXTURE, broken);
    EXPECT_FALSE(rm.Precache(7));

    rm.Purge(6);
    EXPECT_EQ(texture->tex, nullptr);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, "glyphs")->handle, 0u);
}

TEST_F(FontRenderTest, ParticlesKeepTheSpriteColourWithNegativeRed) {
    // Particles start a random step away from the fire point: a fixed seed keeps one on the pixel read below.
    engine->Random_SetSeed(1);
    HTEXTURE tex = SolidTexture(4, 4, 0xFFFFFFFFu);
    qelSprite sprite(tex, 0, 0, 4, 4);
    sprite.SetColor(0xFF00FF00u, -1);
    qelParticleSystemInfo info;
    info.sprite = &sprite;
    info.emission = 10;
    info.lifetime = -1;
    info.particleLifeMin = info.particleLifeMax = 10;
    info.sizeStart = info.sizeEnd = 2;
    info.colorStart = qelColor(-1, 0, 0, 1);
    info.colorEnd = qelColor(-1, 0, 0, 1);
    qelParticleSystem ps(&info);
    ps.FireAt(80, 32);
    ps.Update(1.0f);
    ASSERT_EQ(ps.particlesAlive, 10);
    Lit lit = DrawAndMeasure([&] { ps.Render(); });
    // Ten particles of 8 x 8 pixels (the 4 x 4 sprite at size 2) light at most 640 pixels.
    EXPECT_GT(lit.count, 16);
    EXPECT_LE(lit.count, 10 * 8 * 8);
    EXPECT_EQ(sprite.quad.v[0].col, 0xFF00FF00u); // restored after drawing
    auto screen = ReadScreen();
    EXPECT_EQ(Pixel(screen, 80, 32), 0x00FF00u); // the sprite's own green, not the particle's colour

    info.colorStart = info.colorEnd = qelColor(1, 0, 0, 1);
    qelParticleSystem coloured(&info);
    coloured.FireAt(80, 32);
    coloured.Update(1.0f);
    Lit red = DrawAndMeasure([&] { coloured.Render(); });
    EXPECT_TRUE(red.onlyRed);
    engine->Texture_Release(tex);
}
