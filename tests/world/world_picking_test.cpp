// World objects on a drawing device: the shared sprite caches, click masks from mask files, pixel-exact
// picking through layers, the close-up window, drawing with an alpha cap, the demo location, and the
// sprite overlap and colour-mask cutting.
#include "engine/gfx_area.h"
#include "engine/image_codec.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "engine/res_desc.h"
#include "engine/texture_area.h"
#include "fixtures/working_folder.h"
#include "platform/system.h"
#include "support/texture_pixels.h"
#include "support/view_transform.h"
#include "world/scene_description.h"
#include "world/sprite_cache.h"
#include "world/sprite_overlap.h"
#include "world/sprite_world_object.h"
#include "world/world_view.h"
#include "world_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

class WorldGfxTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, 64);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, 64);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();
        resources = std::make_unique<qelResourceManager>();
        g_worldSpriteResources = resources.get();
        g_viewTransform = TViewTransform{};
        g_screenScale = TScreenScale{};
        g_screenScale.pictureWidth = 64;
        g_screenScale.pictureHeight = 64;
    }
    void TearDown() override {
        g_viewTransform = TViewTransform{};
        g_screenScale = TScreenScale{};
        g_worldObjectManager.Reset();
        g_worldSpriteResources = nullptr;
        resources.reset();
        engine->System_Finish();
        WorldTest::TearDown();
    }

    // A PNG of w x h whose pixel (x, y) is given by the function, kept as an in-memory file.
    template <class Fn> void Png(const std::string& path, int w, int h, Fn pixel) {
        std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                argb[static_cast<size_t>(y) * w + x] = pixel(x, y);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(qelimage::EncodePng(w, h, argb.data(), &bytes));
        Files()[path] = std::string(bytes.begin(), bytes.end());
    }
    // An opaque w x h square with a transparent left half when holed.
    void Square(const std::string& path, int w, int h, bool holed = false) {
        Png(path, w, h, [=](int x, int) { return holed && x < w / 2 ? 0x00FFFFFFu : 0xFFFFFFFFu; });
    }
    std::vector<uint32_t> Screen() {
        std::vector<uint32_t> pixels(64 * 64);
        engine->gfx->device->ReadPixels(0, 0, 64, 64, pixels.data());
        return pixels;
    }

    std::unique_ptr<qelResourceManager> resources;
};

TEST_F(WorldGfxTest, TextureEntriesSharingOnePictureRunOutInNameOrderAcrossReacquiring) {
    // Two texture names for one picture give two cache entries of one engine texture. A sprite's release
    // lowers, in name order, each entry of its texture until one runs out; entries that go and come back
    // must still be found by later releases.
    Square("img/a.png", 8, 8);
    for (const char* texture : {"t_a", "t_b"}) {
        auto* desc = new RTexture();
        desc->name = texture;
        desc->filename = "img/a.png";
        resources->AddResource(RES_TEXTURE, desc);
    }
    for (const auto& [sprite, texture] : {std::pair{"s1", "t_a"}, std::pair{"s2", "t_b"}}) {
        auto* desc = new RSprite();
        desc->name = sprite;
        desc->texname = texture;
        desc->w = desc->h = 8.0f;
        resources->AddResource(RES_SPRITE, desc);
    }
    qelSprite* s1 = nullptr;
    qelSprite* s2 = nullptr;
    ASSERT_TRUE(AcquireCachedSprite("s1", &s1, false, nullptr));
    ASSERT_TRUE(AcquireCachedSprite("s2", &s2, false, nullptr));
    HTEXTURE picture = s1->quad.tex;
    ASSERT_EQ(s2->quad.tex, picture);
    struct Step {
        const char* sprite;
        bool acquire;
        int entriesAfter;
    };
    const Step steps[] = {
        {"s1", false, 1}, // t_a runs out
        {"s1", true, 2},  // t_a is opened again
        {"s2", false, 1}, // t_a comes first in name order and runs out
        {"s2", true, 1},  // t_b is still there and counts one more
        {"s1", false, 1}, // t_b, the only entry left, is lowered
        {"s2", false, 0}, // and runs out: the picture goes
    };
    for (const Step& step : steps) {
        qelSprite** slot = std::string(step.sprite) == "s1" ? &s1 : &s2;
        if (step.acquire)
            ASSERT_TRUE(AcquireCachedSprite(step.sprite, slot, false, nullptr));
        else
            ReleaseCachedSprite(step.sprite, slot);
        // Each texture-cache entry holds one reference of the engine's texture.
        EXPECT_EQ(engine->Texture_IsAlive(picture) ? picture->refCount : 0, step.entriesAfter)
            << step.sprite << (step.acquire ? " acquired" : " released");
        EXPECT_EQ(engine->Texture_IsAlive(picture), step.entriesAfter > 0) << step.sprite;
    }
}

// One name can be a sprite (made from a texture named otherwise) and, at once, the name of another
// sprite's texture. Each keeps its own counts, reference and file: giving back the one leaves the other as
// it was, and every acquisition names the file its texture was read from.
TEST_F(WorldGfxTest, ANameThatIsBothASpriteAndAnotherSpritesTextureKeepsThemApart) {
    Square("img/a.png", 8, 8);
    Square("img/b.png", 4, 4);
    auto* texture = new RTexture();
    texture->name = "t_b";
    texture->filename = "img/b.png";
    resources->AddResource(RES_TEXTURE, texture);
    for (const auto& [sprite, texname] : {std::pair{"img/a.png", "t_b"}, std::pair{"s_a", "img/a.png"}}) {
        auto* desc = new RSprite();
        desc->name = sprite;
        desc->texname = texname;
        desc->w = desc->h = 4.0f;
        resources->AddResource(RES_SPRITE, desc);
    }
    qelSprite* named = nullptr; // the sprite "img/a.png", on the texture t_b
    qelSprite* other = nullptr; // the sprite "s_a", on the texture "img/a.png"
    HTEXTURE pictureA = nullptr, pictureB = nullptr;
    struct Step {
        const char* sprite;
        bool acquire;
        const char* file; // the file an acquisition names
        int namedRefs, otherRefs;
        bool aAlive, bAlive;
    };
    const Step steps[] = {
        {"img/a.png", true, "img/b.png", 1, 0, false, true},
        {"s_a", true, "img/a.png", 1, 1, true, true},
        {"s_a", true, "img/a.png", 1, 2, true, true},       // from the cache: the name is the file
        {"img/a.png", true, "img/b.png", 2, 2, true, true}, // from the cache: the file kept apart
        {"img/a.png", false, "", 1, 2, true, true},
        {"img/a.png", false, "", 0, 2, true, false}, // the sprite goes, the texture of that name stays
        {"s_a", true, "img/a.png", 0, 3, true, false},
        {"img/a.png", true, "img/b.png", 1, 3, true, true}, // made again
        {"s_a", false, "", 1, 2, true, true},
        {"s_a", false, "", 1, 1, true, true},
        {"s_a", false, "", 1, 0, false, true}, // the texture goes, the sprite of that name stays
        {"img/a.png", false, "", 0, 0, false, false},
    };
    for (const Step& step : steps) {
        const bool isNamed = std::string(step.sprite) == "img/a.png";
        qelSprite** slot = isNamed ? &named : &other;
        std::string file;
        if (step.acquire) {
            ASSERT_TRUE(AcquireCachedSprite(step.sprite, slot, false, &file)) << step.sprite;
            EXPECT_EQ(file, step.file) << step.sprite;
            (isNamed ? pictureB : pictureA) = (*slot)->quad.tex;
            EXPECT_EQ((*slot)->width, 4.0f);
        } else {
            qelSprite* held = *slot;
            ReleaseCachedSprite(step.sprite, &held);
            EXPECT_EQ(held, nullptr);
        }
        const std::string at = std::string(step.sprite) + (step.acquire ? " acquired" : " released");
        EXPECT_EQ(CachedSpriteRefs("img/a.png"), step.namedRefs) << at;
        EXPECT_EQ(CachedSpriteRefs("s_a"), step.otherRefs) << at;
        EXPECT_EQ(pictureA && engine->Texture_IsAlive(pictureA), step.aAlive) << at;
        EXPECT_EQ(pictureB && engine->Texture_IsAlive(pictureB), step.bAlive) << at;
    }
}

// Names come and go in any order around the sprites already handed out: each handed-out sprite stays where
// it is with its own picture, a name is found from any text equal to it once the text it was acquired
// with is gone, and a name given back and acquired again gets its own picture back.
TEST_F(WorldGfxTest, HandedOutSpritesStayPutWhileOtherNamesComeAndGo) {
    // Each picture's width tells it apart; the names are longer than a short string keeps inline.
    const char* names[] = {"img/pictures/m-middle.png", "img/pictures/a-first.png", "img/pictures/z-last.png",
                           "img/pictures/c-between.png", "img/pictures/b-between.png"};
    for (int i = 0; i < 5; ++i)
        Square(names[i], i + 1, 2);
    qelSprite* held[5] = {};
    for (int i = 0; i < 5; ++i) {
        std::string given = names[i];
        ASSERT_TRUE(AcquireCachedSprite(given, &held[i], false, nullptr)) << names[i];
        given.assign(given.size(), '#'); // the cache keeps a name of its own
    }
    auto expectHeld = [&](const char* when) {
        for (int i = 0; i < 5; ++i) {
            if (!held[i])
                continue;
            qelSprite* again = nullptr;
            ASSERT_TRUE(AcquireCachedSprite(std::string(names[i]), &again, false, nullptr)) << when;
            EXPECT_EQ(again, held[i]) << names[i] << " " << when;
            EXPECT_EQ(held[i]->width, static_cast<float>(i + 1)) << names[i] << " " << when;
            EXPECT_EQ(CachedSpriteRefs(names[i]), 2) << names[i] << " " << when;
            ReleaseCachedSprite(names[i], &again);
        }
    };
    expectHeld("after acquiring all");
    for (int i : {1, 3, 2}) { // the first, a middle and the last name go
        const HTEXTURE picture = held[i]->quad.tex;
        ReleaseCachedSprite(names[i], &held[i]);
        EXPECT_EQ(CachedSpriteRefs(names[i]), 0);
        EXPECT_FALSE(engine->Texture_IsAlive(picture)) << names[i];
        expectHeld(names[i]);
    }
    for (int i : {2, 1}) { // and come back in another order
        ASSERT_TRUE(AcquireCachedSprite(names[i], &held[i], false, nullptr));
        EXPECT_TRUE(engine->Texture_IsAlive(held[i]->quad.tex));
        expectHeld(names[i]);
    }
    ReleaseAllCachedSprites();
    for (const char* name : names)
        EXPECT_EQ(CachedSpriteRefs(name), 0) << name;
}

TEST_F(WorldGfxTest, ReleasingTheWholeCacheGivesBackEveryReference) {
    Square("img/a.png", 8, 8);
    Square("img/b.png", 8, 8);
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", State("<sprite>img/a.png</sprite>"), 1, "img/a.png")},
                 {"o/b.xml", ObjectXml("b", "t", State("<sprite>img/b.png</sprite>"), 1, "img/b.png")},
                 {"o/c.xml", ObjectXml("c", "t", State("<sprite>img/a.png</sprite>"), 1, "img/a.png")}});
    for (const char* name : {"a", "b", "c"})
        LoadObjectStateSprites(g_worldObjectManager.GetDesc(name));
    ASSERT_EQ(CachedSpriteRefs("img/a.png"), 4);
    ASSERT_EQ(CachedSpriteRefs("img/b.png"), 2);
    const HTEXTURE textureA = g_worldObjectManager.GetDesc("a")->states[0].sprite_ptr->quad.tex;
    const HTEXTURE textureB = g_worldObjectManager.GetDesc("b")->states[0].sprite_ptr->quad.tex;
    ASSERT_TRUE(engine->Texture_IsAlive(textureA));
    ASSERT_TRUE(engine->Texture_IsAlive(textureB));
    ReleaseAllCachedSprites();
    EXPECT_EQ(CachedSpriteRefs("img/a.png"), 0);
    EXPECT_EQ(CachedSpriteRefs("img/b.png"), 0);
    EXPECT_FALSE(engine->Texture_IsAlive(textureA));
    EXPECT_FALSE(engine->Texture_IsAlive(textureB));
    // The descriptions no longer point at the freed sprites.
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(g_worldObjectManager.GetDesc(name)->states[0].sprite_ptr, nullptr) << name;
}

// A layout whose objects the object list does not describe, or whose objects name a picture that is not
// there, is reported: the count of objects not made and the first missing picture. A complete layout
// reports nothing, and objects of another game are not looked at.
TEST_F(WorldGfxTest, ALayoutReportsObjectsItCouldNotMakeAndMissingPictures) {
    Square("img/a.png", 8, 8);
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", State("<sprite>img/a.png</sprite>"), 1, "img/a.png")},
                 {"o/b.xml", ObjectXml("b", "t", State("<sprite>img/gone.png</sprite>"), 1, "img/a.png")},
                 {"o/c.xml", ObjectXml("c", "t", State("<sprite>img/a.png</sprite>"), 1, "img/lost.png")}});
    struct Case {
        const char* what;
        std::vector<std::string> names;
        int unmade;
        const char* missing;
    };
    const Case cases[] = {
        {"complete", {"a", "a"}, 0, ""},
        {"not described", {"a", "nothing", "none"}, 2, ""},
        {"state picture missing", {"a", "b"}, 0, "img/gone.png"},
        {"own picture missing", {"c"}, 0, "img/lost.png"},
    };
    int owner = 0;
    auto* game = reinterpret_cast<CBaseGame*>(&owner);
    for (const Case& c : cases) {
        THOScene scene;
        TWorldField field;
        field.rect = {0, 0, 64, 64};
        for (const std::string& name : c.names) {
            THOObject placed;
            placed.name = name;
            placed.type = 0;
            field.objects.push_back(placed);
        }
        scene.fields.push_back(field);
        EXPECT_EQ(ApplyScene(scene, game), c.unmade) << c.what;
        EXPECT_EQ(FindMissingObjectPicture(game), c.missing) << c.what;
        // The same objects owned by no game leave the game's report empty.
        EXPECT_EQ(FindMissingObjectPicture(nullptr), "") << c.what;
        g_worldObjectManager.Reset();
        LoadObjects(
            {{"o/a.xml", ObjectXml("a", "t", State("<sprite>img/a.png</sprite>"), 1, "img/a.png")},
             {"o/b.xml", ObjectXml("b", "t", State("<sprite>img/gone.png</sprite>"), 1, "img/a.png")},
             {"o/c.xml", ObjectXml("c", "t", State("<sprite>img/a.png</sprite>"), 1, "img/lost.png")}});
    }
}

TEST_F(WorldGfxTest, DescriptionsNamingOneImageShareItsTextureAndSprite) {
    const std::string log =
        (std::filesystem::temp_directory_path() / ("qel-world-log-" + std::to_string(::getpid()))).string();
    std::filesystem::remove(log);
    engine->System_SetStateString(QEL_LOGFILE, log.c_str());
    Square("img/a.png", 8, 8);
    LoadObjects({{"o/a.xml", ObjectXml("a", "t", State("<sprite>img/a.png</sprite>"), 1, "img/a.png")},
                 {"o/b.xml", ObjectXml("b", "t", State("<sprite>img/a.png</sprite>"), 1, "img/a.png")}});
    TObjectDesc* a = g_worldObjectManager.GetDesc("a");
    TObjectDesc* b = g_worldObjectManager.GetDesc("b");
    TActiveWorldField* f = Field(0, 0, 64, 64);
    CWorldObject* oa = g_worldObjectManager.CreateObject("a", 0, f, 0, false);
    CWorldObject* ob = g_worldObjectManager.CreateObject("b", 0, f, 0, false);
    LoadObjectStateSprites(a);
    LoadObjectStateSprites(b);
    // One sprite and one texture entry (one reference of the engine's texture) serve both.
    const HTEXTURE shared = a->states[0].sprite_ptr->quad.tex;
    EXPECT_EQ(shared->refCount, 1);
    EXPECT_EQ(CachedSpriteRefs("img/a.png"), 4);
    EXPECT_EQ(a->states[0].sprite_ptr, b->states[0].sprite_ptr);
    g_worldObjectManager.DeleteObject(oa);
    EXPECT_EQ(b->states[0].sprite_ptr, ob->GetDrawSprite());
    EXPECT_NE(ob->GetDrawSprite(), nullptr);
    EXPECT_EQ(CachedSpriteRefs("img/a.png"), 2);
    g_worldObjectManager.DeleteObject(ob);
    EXPECT_EQ(CachedSpriteRefs("img/a.png"), 0);
    EXPECT_FALSE(engine->Texture_IsAlive(shared));
    qelSprite* slot = nullptr;
    EXPECT_FALSE(AcquireCachedSprite("img/missing.png", &slot, false, nullptr));
    EXPECT_FALSE(AcquireCachedSprite("../img/a.png", &slot, false, nullptr));
    EXPECT_EQ(slot, nullptr);
    // Pictures that cannot be had are named in the log; the mask pictures only probed for are not.
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Can't load picture: img/missing.png (sprite img/missing.png)\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Picture outside the data refused: ../img/a.png (sprite ../img/a.png)\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("-mask."), std::string::npos) << text;
    engine->System_SetStateString(QEL_LOGFILE, nullptr);
    std::filesystem::remove(log);
    EXPECT_EQ(StripExtension("dir.x/a.b.png"), "dir.x/a.b");
    EXPECT_EQ(StripExtension("noext"), "");
}

TEST_F(WorldGfxTest, MaskFilesBesideTheImageDecideTheClickArea) {
    // "plain": mask from its own alpha; "masked": a mask image wider than the picture; "binary": a ".bin"
    // file beside it, so the engine's pixel test answers.
    Square("img/plain.png", 8, 8, true);
    Square("img/masked.png", 8, 8, true);
    Square("img/masked-mask.png", 8, 8, false);
    Square("img/binary.png", 8, 8, true);
    Files()["img/binary.bin"] = "x";
    LoadObjects(
        {{"o/p.xml", ObjectXml("p", "t", State("<sprite>img/plain.png</sprite>"), 1, "img/plain.png")},
         {"o/m.xml", ObjectXml("m", "t", State("<sprite>img/masked.png</sprite>"), 1, "img/masked.png")},
         {"o/b.xml", ObjectXml("b", "t", State("<sprite>img/binary.png</sprite>"), 1, "img/binary.png")}});
    TActiveWorldField* f = Field(0, 0, 64, 64);
    struct Case {
        const char* name;
        bool leftHalf;
        bool hasBits;
        const char* maskName;
    } cases[] = {{"p", false, true, "img/plain-mask.png"},
                 {"m", true, true, "img/masked-mask.png"},
                 {"b", false, false, ""}};
    for (const Case& c : cases) {
        CWorldObject* o = g_worldObjectManager.CreateObject(c.name, 0, f, 0, false);
        o->SetPosition(10, 10);
        LoadObjectStateSprites(o->GetDesc());
        TStateRuntime* rt = o->GetCurrentRuntime();
        EXPECT_EQ(rt->mask.maskBits != nullptr, c.hasBits) << c.name;
        EXPECT_EQ(o->GetCurrentState()->mask_sprite, c.hasBits && c.leftHalf ? c.maskName : "") << c.name;
        EXPECT_EQ(o->HitTest(11, 12), c.leftHalf) << c.name;
        EXPECT_TRUE(o->HitTest(16, 12)) << c.name;
        EXPECT_FALSE(o->HitTest(18, 12)) << c.name;
        EXPECT_FALSE(o->HitTest(9, 12)) << c.name;
    }
}

// An uncompressed 32-bit DDS of w x h whose pixels are all the given ARGB colour.
std::string Dds(int w, int h, uint32_t argb) {
    std::string bytes(128 + static_cast<size_t>(w) * h * 4, '\0');
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes.replace(0, 4, "DDS ");
    put(4, 124);
    put(12, static_cast<uint32_t>(h));
    put(16, static_cast<uint32_t>(w));
    put(80, 0x41); // RGB with alpha
    put(88, 32);
    put(92, 0x00FF0000u);
    put(96, 0x0000FF00u);
    put(100, 0x000000FFu);
    put(104, 0xFF000000u);
    for (int i = 0; i < w * h; ++i)
        put(128 + static_cast<size_t>(i) * 4, argb);
    return bytes;
}

TEST_F(WorldGfxTest, ClickMaskFilesAreTriedInTheirOrder) {
    // Which files lie beside each object's picture, and the mask the state ends up with: a ".bin" file
    // leaves the click test to the engine; else a named mask; else "-mask.dds", then "-mask.png"; else
    // the picture's own alpha. The picture's left half is transparent, the mask files are opaque, so a
    // click on the left half tells whether a mask file was taken.
    struct Case {
        const char* name;
        std::vector<std::string> beside; // suffixes after "img/<name>"
        const char* named;               // the state's own mask_sprite, or ""
        const char* mask;                // mask_sprite after loading ("" = none)
        bool bits;                       // whether the state has mask bits
    } cases[] = {
        {"none", {}, "", "", true},
        {"png", {"-mask.png"}, "", "-mask.png", true},
        {"dds", {"-mask.dds"}, "", "-mask.dds", true},
        {"both", {"-mask.png", "-mask.dds"}, "", "-mask.dds", true},
        {"bin", {".bin", "-mask.png", "-mask.dds"}, "", "", false},
        {"named", {"-mask.dds", "-own.png"}, "-own.png", "-own.png", true},
        {"nameless", {"-mask.png"}, "-gone.png", "-gone.png", true},
    };
    std::map<std::string, std::string> objects;
    for (const Case& c : cases) {
        const std::string base = std::string("img/") + c.name;
        Square(base + ".png", 8, 8, true);
        for (const std::string& suffix : c.beside) {
            if (suffix == ".bin")
                Files()[base + suffix] = "x";
            else if (suffix.find(".dds") != std::string::npos)
                Files()[base + suffix] = Dds(8, 8, 0xFFFFFFFFu);
            else
                Square(base + suffix, 8, 8, false);
        }
        std::string state = "<sprite>" + base + ".png</sprite>";
        if (*c.named)
            state += "<mask_sprite>" + base + c.named + "</mask_sprite>";
        objects["o/" + std::string(c.name) + ".xml"] = ObjectXml(c.name, "t", State(state), 1, base + ".png");
    }
    LoadObjects(objects);
    TActiveWorldField* f = Field(0, 0, 64, 64);
    for (const Case& c : cases) {
        const std::string base = std::string("img/") + c.name;
        CWorldObject* o = g_worldObjectManager.CreateObject(c.name, 0, f, 0, false);
        ASSERT_NE(o, nullptr) << c.name;
        o->SetPosition(10, 10);
        LoadObjectStateSprites(o->GetDesc());
        EXPECT_EQ(o->GetCurrentState()->mask_sprite, *c.mask ? base + c.mask : "") << c.name;
        EXPECT_EQ(o->GetCurrentRuntime()->mask.maskBits != nullptr, c.bits) << c.name;
        const bool maskFile = c.bits && *c.mask && std::string(c.mask) != "-gone.png";
        EXPECT_EQ(o->HitTest(11, 12), maskFile) << c.name;
        EXPECT_TRUE(o->HitTest(16, 12)) << c.name;
    }
}

TEST_F(WorldGfxTest, LoadingAnObjectReadsEachPictureOnceAndLeavesTheDeviceAlone) {
    // The object's own picture is also its state's; a second object has a mask picture beside its own.
    Square("img/same.png", 8, 8, true);
    Square("img/keyed.png", 8, 8, false);
    Square("img/keyed-mask.png", 8, 8, true);
    LoadObjects(
        {{"o/s.xml", ObjectXml("s", "t", State("<sprite>img/same.png</sprite>"), 1, "img/same.png")},
         {"o/k.xml", ObjectXml("k", "t", State("<sprite>img/keyed.png</sprite>"), 1, "img/keyed.png")}});
    TActiveWorldField* f = Field(0, 0, 64, 64);
    for (const char* name : {"s", "k"}) {
        CWorldObject* o = g_worldObjectManager.CreateObject(name, 0, f, 0, false);
        ASSERT_NE(o, nullptr) << name;
        o->SetPosition(10, 10);
        Reads().clear();
        LoadObjectStateSprites(o->GetDesc());
        for (const char* picture : {"img/same.png", "img/keyed.png", "img/keyed-mask.png"}) {
            const auto count = std::count(Reads().begin(), Reads().end(), picture);
            EXPECT_LE(count, 1) << name << ": " << picture << " read again";
        }
        const TStateHidingObjDesc* state = o->GetCurrentState();
        ASSERT_NE(state->sprite_ptr, nullptr) << name;
        EXPECT_EQ(state->sprite_ptr->quad.tex->texture, nullptr) << name << ": uploaded before any draw";
        if (state->mask_sprite_ptr) {
            EXPECT_EQ(state->mask_sprite_ptr->quad.tex->texture, nullptr) << name;
        }
        // Both masks have their left half clear: the same picture's alpha, or the mask picture's.
        EXPECT_FALSE(o->HitTest(11, 12)) << name;
        EXPECT_TRUE(o->HitTest(16, 12)) << name;
    }
    EXPECT_EQ(std::count(Reads().begin(), Reads().end(), "img/keyed-mask.png"), 1);
}

class WorldPicking : public WorldGfxTest {
protected:
    void SetUp() override {
        WorldGfxTest::SetUp();
        Square("img/full.png", 16, 16);
        Square("img/holed.png", 16, 16, true);
        LoadObjects(
            {{"o/low.xml", ObjectXml("low", "t", State("<sprite>img/full.png</sprite>"), 2, "img/full.png")},
             {"o/high.xml",
              ObjectXml("high", "t", State("<sprite>img/holed.png</sprite>"), 5, "img/holed.png")}});
        field = Field(0, 0, 40, 40);
        low = Place("low", 10, 10);
        high = Place("high", 10, 10);
        for (CWorldObject* o : {low, high})
            LoadObjectStateSprites(o->GetDesc());
    }
    CWorldObject* Place(const char* name, float x, float y, int kind = 0) {
        CWorldObject* o = g_worldObjectManager.CreateObject(name, kind, field, 0, false);
        if (o)
            o->SetPosition(x, y);
        return o;
    }
    CWorldObject* Pick(float x, float y, bool prefer = false) {
        return g_worldObjectManager.GetObjectAtPoint(x, y, nullptr, prefer);
    }
    TActiveWorldField* field = nullptr;
    CWorldObject* low = nullptr;
    CWorldObject* high = nullptr;
};

TEST_F(WorldPicking, TheTopObjectIsPickedWhereItIsOpaque) {
    struct Case {
        float x, y;
        const char* picked;
    } cases[] = {{20, 12, "high"}, {12, 12, "low"}, {30, 12, nullptr}, {45, 12, nullptr}, {10, 25.9f, "low"}};
    for (const Case& c : cases) {
        CWorldObject* o = Pick(c.x, c.y);
        EXPECT_EQ(o ? o->GetName() : std::string(), c.picked ? c.picked : "") << c.x << "," << c.y;
    }
    // Swapping the layers swaps the answer where both are opaque.
    high->draw_layer = 1;
    EXPECT_EQ(Pick(20, 12), low);
    // A sub-game object under a plain one is preferred when asked.
    high->draw_layer = 5;
    game.subGameObjects.insert(low);
    EXPECT_EQ(Pick(20, 12, true), low);
    EXPECT_EQ(Pick(20, 12, false), high);
    // The view scroll applies before the field and the objects are tested.
    g_viewTransform.offsetX = 8;
    EXPECT_EQ(Pick(12, 12), high);
}

TEST_F(WorldPicking, CloseUpGroupsUseKey51AndWindowCoordinates) {
    high->sub_object = 3;
    EXPECT_EQ(Pick(20, 12), low); // group 3 is not picked without its window
    game.windowOpen = true;
    game.window.group = 3;
    game.window.x = 4;
    game.window.y = 0;
    // Window objects are tested at the screen point minus the window position, above every scene layer.
    low->draw_layer = 50;
    EXPECT_EQ(Pick(24, 12), high);
    EXPECT_EQ(Pick(20, 12), low);
    game.window.group = 4;
    EXPECT_EQ(Pick(24, 12), low);
}

TEST_F(WorldPicking, DrawingUsesLayersAlphaCapAndHiding) {
    // On a black screen a white object shows its alpha in every channel.
    auto draw = [&](const int* cap) {
        engine->Gfx_BeginScene(nullptr);
        engine->Gfx_Clear(0xFF000000u);
        g_worldObjectManager.RenderObjects(nullptr, cap);
        engine->Gfx_EndScene();
        return Screen();
    };
    high->sub_object = 0;
    std::vector<uint32_t> screen = draw(nullptr);
    EXPECT_EQ(screen[12 * 64 + 20] & 0xFF, 0xFFu);
    EXPECT_EQ(screen[12 * 64 + 12] & 0xFF, 0xFFu); // the low object shows through the hole
    EXPECT_EQ(screen[12 * 64 + 30] & 0xFF, 0x00u);
    int cap = 100;
    low->hide_object_mutex = 2; // not drawn at all
    screen = draw(&cap);
    EXPECT_NEAR(static_cast<int>(screen[12 * 64 + 20] & 0xFF), 100, 1);
    EXPECT_EQ(screen[12 * 64 + 12] & 0xFF, 0x00u);
    EXPECT_FLOAT_EQ(high->alpha, 255.0f);
    struct Case {
        float time;
        float alpha;
    } cases[] = {{0.2f, 0.0f}, {1.7f, 127.5f}, {3.0f, 77.0f}};
    for (const Case& c : cases) {
        high->alpha = 77.0f;
        high->hide_object_mutex = -1;
        high->time_secret_last = c.time;
        draw(nullptr);
        EXPECT_NEAR(high->alpha, c.alpha, 0.01f) << c.time;
    }
}

TEST_F(WorldGfxTest, TheDemoLocationLoadsDrawsAndPicks) {
    // The demo data is read from the program's folder, where the build mirrors data/.
    CWorkingFolder programFolder(platform::ProgramFolder());
    engine->System_SetLoadHook(QEL_LOADHOOK, nullptr);
    engine->System_SetFreeHook(QEL_FREEHOOK, nullptr);
    g_worldObjectManager.LoadLocation("Data/Maps/Demo/Objects.xml", "Data/Maps/Demo/Objects.res");
    // Every description the object list names is loaded.
    std::ifstream listFile("Data/Maps/Demo/Objects.xml");
    const std::string list((std::istreambuf_iterator<char>(listFile)), std::istreambuf_iterator<char>());
    size_t listed = 0;
    for (size_t at = list.find("<Object>"); at != std::string::npos; at = list.find("<Object>", at + 1))
        ++listed;
    ASSERT_GE(listed, 8u);
    ASSERT_EQ(g_worldObjectManager.AllDescs().size(), listed);
    ASSERT_NE(g_worldObjectManager.GetDesc("demo_key"), nullptr);
    EXPECT_NE(g_worldObjectManager.GetLocationSprite("spt_demo_key_drag"), nullptr);
    THOScene scene;
    ASSERT_TRUE(
        LoadSceneDescription(engine->Resource_GetFullPath("Data/Maps/Demo/scene.xml"), &scene, nullptr));
    ApplyScene(scene, nullptr);
    g_screenScale.pictureWidth = 1024;
    g_screenScale.pictureHeight = 768;
    engine->Gfx_BeginScene(nullptr);
    g_worldObjectManager.RenderObjects(nullptr, nullptr);
    engine->Gfx_EndScene();
    // The key lies over the chest; its click area is its mask image, wider than the key's picture.
    CWorldObject* key = g_worldObjectManager.GetObjectAtPoint(320 + 30, 430 + 20, nullptr, false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->GetName(), "demo_key");
    CWorldObject* chest = g_worldObjectManager.GetObjectAtPoint(300 + 50, 420 + 50, nullptr, false);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->GetName(), "demo_chest");
    EXPECT_EQ(g_worldObjectManager.GetObjectAtPoint(5, 5, nullptr, false), nullptr);
}

TEST_F(WorldGfxTest, SpriteOverlapByMasksAndByAlpha) {
    auto texture = [&](int w, int h, bool rightHalfOnly) {
        HTEXTURE t = engine->Texture_Create(w, h, 0);
        uint32_t* p = engine->Texture_Lock(t, false, 0, 0, 0, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p[y * w + x] = (!rightHalfOnly || x >= w / 2) ? 0xFFFFFFFFu : 0x00000000u;
        engine->Texture_Unlock(t);
        return t;
    };
    HTEXTURE solid = texture(64, 64, false), half = texture(64, 64, true);
    qelSprite a(solid, 0, 0, 64, 64), b(half, 0, 0, 64, 64);
    struct Case {
        float xb;
        bool pixels;
    } cases[] = {{100, false}, {64, false}, {40, false}, {20, true}, {-40, true}};
    for (const Case& c : cases)
        EXPECT_EQ(TestSpritesOverlapPixels(&a, 0, 0, &b, c.xb, 0, 0.2f), c.pixels) << c.xb;
    EXPECT_FALSE(TestSpritesOverlap(nullptr, 0, 0, &b, 0, 0, true));
    EXPECT_FALSE(TestSpritesOverlapPixels(nullptr, 0, 0, &b, 0, 0, 0.2f));
    // Alpha exactly at the threshold does not count.
    HTEXTURE faint = engine->Texture_Create(4, 4, 0);
    uint32_t* p = engine->Texture_Lock(faint, false, 0, 0, 0, 0);
    for (int i = 0; i < 16; ++i)
        p[i] = 0x33FFFFFFu; // 51 = 0.2 * 255
    engine->Texture_Unlock(faint);
    qelSprite f(faint, 0, 0, 4, 4);
    EXPECT_FALSE(TestSpritesOverlapPixels(&a, 0, 0, &f, 2, 2, 0.2f));
    EXPECT_TRUE(TestSpritesOverlapPixels(&a, 0, 0, &f, 2, 2, 0.19f));
    for (HTEXTURE t : {solid, half, faint})
        engine->Texture_Release(t);
}

TEST_F(WorldGfxTest, ColourMaskRegionsBecomeSprites) {
    auto png = [&](int w, int h, auto pixel) {
        std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                argb[static_cast<size_t>(y) * w + x] = pixel(x, y);
        std::vector<uint8_t> bytes;
        qelimage::EncodePng(w, h, argb.data(), &bytes);
        return bytes;
    };
    // A white 10 x 10 square at (5, 5), a pure red square (not coloured), a 3 x 3 blob (too small) and two
    // squares touching only at a corner.
    auto mask = png(40, 40, [](int x, int y) -> uint32_t {
        if (x >= 5 && x < 15 && y >= 5 && y < 15)
            return 0xFFFFFFFFu;
        if (x >= 20 && x < 30 && y >= 5 && y < 15)
            return 0xFFFF0000u;
        if (x >= 30 && x < 33 && y >= 30 && y < 33)
            return 0xFFFFFFFFu;
        if ((x >= 5 && x < 12 && y >= 20 && y < 27) || (x >= 12 && x < 19 && y >= 27 && y < 34))
            return 0xFF808080u;
        return 0xFF000000u;
    });
    auto picture = png(40, 40, [](int, int) { return 0xFF3366CCu; });
    TRegionSprites regions;
    EXPECT_FALSE(CutSpritesByColourMask(nullptr, 0, picture.data(), static_cast<uint32_t>(picture.size()),
                                        nullptr, 0, regions));
    ASSERT_TRUE(CutSpritesByColourMask(mask.data(), static_cast<uint32_t>(mask.size()), picture.data(),
                                       static_cast<uint32_t>(picture.size()), nullptr, 0, regions));
    ASSERT_EQ(regions.size(), 3u);
    ASSERT_TRUE(regions.count({4, 4}));
    qelSprite* square = regions[{4, 4}];
    EXPECT_EQ(square->width, 10.0f);
    EXPECT_EQ(square->tx, 1.0f);
    EXPECT_TRUE(regions.count({4, 19}));
    EXPECT_TRUE(regions.count({11, 26}));
    for (auto& [key, sprite] : regions) {
        engine->Texture_Release(sprite->quad.tex);
        delete sprite;
    }
}

TEST_F(WorldGfxTest, AColourMaskCutFromDecodedPixelsMakesTheSamePieces) {
    const int w = 40, h = 30;
    std::vector<uint32_t> mask(static_cast<size_t>(w) * h, 0xFF000000u), picture(mask.size()),
        alpha(mask.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * w + x;
            if (y >= 4 && y < 20 && ((x >= 3 && x < 17) || (x >= 20 && x < 36)))
                mask[at] = x < 17 ? 0xFFC0C0C0u : 0xFF8090A0u;
            picture[at] =
                0xFF000000u | static_cast<uint32_t>(x * 6) << 16 | static_cast<uint32_t>(y * 8) << 8 | 0x40u;
            alpha[at] = 0xFF000000u | static_cast<uint32_t>(255 - x * 5) << 16;
        }
    auto png = [&](const std::vector<uint32_t>& argb) {
        std::vector<uint8_t> bytes;
        qelimage::EncodePng(w, h, argb.data(), &bytes);
        return bytes;
    };
    const std::vector<uint8_t> maskPng = png(mask), picturePng = png(picture), alphaPng = png(alpha);
    TRegionSprites fromFiles, fromPixels;
    ASSERT_TRUE(CutSpritesByColourMask(maskPng.data(), static_cast<uint32_t>(maskPng.size()),
                                       picturePng.data(), static_cast<uint32_t>(picturePng.size()),
                                       alphaPng.data(), static_cast<uint32_t>(alphaPng.size()), fromFiles));
    ASSERT_TRUE(CutSpritesByColourMaskPixels(mask.data(), picture.data(), alpha.data(), w, h, fromPixels));
    ASSERT_EQ(fromFiles.size(), 2u);
    ASSERT_EQ(fromPixels.size(), 2u);
    for (auto& [key, sprite] : fromFiles) {
        ASSERT_TRUE(fromPixels.count(key));
        qelSprite* other = fromPixels[key];
        HTEXTURE a = sprite->quad.tex, b = other->quad.tex;
        const int tw = engine->Texture_GetWidth(&a, false), th = engine->Texture_GetHeight(&a, false);
        ASSERT_EQ(engine->Texture_GetWidth(&b, false), tw);
        ASSERT_EQ(engine->Texture_GetHeight(&b, false), th);
        const uint32_t* pa = engine->Texture_Lock(a, true, 0, 0, 0, 0);
        const uint32_t* pb = engine->Texture_Lock(b, true, 0, 0, 0, 0);
        ASSERT_TRUE(pa && pb);
        EXPECT_TRUE(std::equal(pa, pa + static_cast<size_t>(tw) * th, pb)) << key.first << "," << key.second;
        // The piece holds the picture's colours with the alpha picture's shading, not a blank.
        EXPECT_NE(pa[static_cast<size_t>(th / 2) * tw + tw / 2] & 0x00FFFFFFu, 0u);
        engine->Texture_Unlock(a);
        engine->Texture_Unlock(b);
    }
    // Pictures of another size than the mask are refused, from files as from pixels' sizes.
    std::vector<uint8_t> small;
    qelimage::EncodePng(w / 2, h, picture.data(), &small);
    TRegionSprites refused;
    EXPECT_FALSE(CutSpritesByColourMask(maskPng.data(), static_cast<uint32_t>(maskPng.size()), small.data(),
                                        static_cast<uint32_t>(small.size()), nullptr, 0, refused));
    EXPECT_FALSE(CutSpritesByColourMaskPixels(mask.data(), picture.data(), nullptr, 0, h, refused));
    EXPECT_TRUE(refused.empty());
    for (TRegionSprites* cut : {&fromFiles, &fromPixels})
        for (auto& [key, sprite] : *cut) {
            engine->Texture_Release(sprite->quad.tex);
            delete sprite;
        }
}

// Each piece of a cut holds exactly its region's pixels: a region is its coloured mask pixels, 4-connected,
// and the ring of uncoloured pixels around them (a ring pixel between two regions is in both), the piece
// is the region's bounds plus one pixel, clear outside the region, with the picture's colours and the
// alpha picture's red as alpha, then shaded. Worked out here by a plain flood fill and compared pixel for
// pixel; the mask has a region bent round a hole, two regions that share their ring, and a speck too small
// to be a piece.
TEST_F(WorldGfxTest, AColourMaskCutsPiecesHoldingExactlyTheirRegionsPixels) {
    const int w = 48, h = 36;
    std::vector<uint32_t> mask(static_cast<size_t>(w) * h, 0xFF000000u), picture(mask.size()),
        alpha(mask.size());
    auto coloured = [](uint32_t p) { return (p & 0xFF0000u) && (p & 0xFF00u) && (p & 0xFFu); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * w + x;
            // A U round a hole (columns 8-11 of rows 3-13 are left out), open at the top.
            if (y >= 3 && y < 18 && x >= 3 && x < 17 && !(x >= 8 && x < 12 && y < 14))
                mask[at] = 0xFFC0C0C0u;
            // Two blocks one uncoloured column apart: that column is in both rings.
            if (y >= 20 && y < 32 && x >= 4 && x < 14)
                mask[at] = 0xFF8090A0u;
            if (y >= 20 && y < 32 && x >= 15 && x < 30)
                mask[at] = 0xFF506070u;
            // A speck of 2 x 2.
            if (y >= 5 && y < 7 && x >= 40 && x < 42)
                mask[at] = 0xFFFFFFFFu;
            picture[at] = 0xFF000000u | static_cast<uint32_t>(x * 5) << 16 |
                          static_cast<uint32_t>(y * 7) << 8 | static_cast<uint32_t>((x * y) & 0xFF);
            alpha[at] = static_cast<uint32_t>(200 + (x + y) % 50) << 24 |
                        static_cast<uint32_t>(x % 7 == 0 ? 1 : 255 - (x * 3 + y) % 90) << 16;
        }
    // The plain cut.
    std::map<std::pair<int, int>, std::vector<uint32_t>> expected;
    std::map<std::pair<int, int>, std::pair<int, int>> sizes;
    std::vector<uint8_t> taken(mask.size(), 0);
    for (int start = 0; start < w * h; ++start) {
        if (!coloured(mask[static_cast<size_t>(start)]) || taken[static_cast<size_t>(start)])
            continue;
        std::vector<int> region{start};
        std::vector<uint8_t> queued(mask.size(), 0);
        queued[static_cast<size_t>(start)] = 1;
        for (size_t head = 0; head < region.size(); ++head) {
            const int i = region[head], x = i % w, y = i / w;
            taken[static_cast<size_t>(i)] = 1;
            if (!coloured(mask[static_cast<size_t>(i)]))
                continue;
            for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && !queued[static_cast<size_t>(ny * w + nx)]) {
                    queued[static_cast<size_t>(ny * w + nx)] = 1;
                    region.push_back(ny * w + nx);
                }
        }
        int left = w, top = h, right = 0, bottom = 0;
        for (const int i : region)
            left = std::min(left, i % w), top = std::min(top, i / w), right = std::max(right, i % w),
            bottom = std::max(bottom, i / w);
        const int pw = right - left + 1, ph = bottom - top + 1;
        if (pw <= 5 || ph <= 5)
            continue;
        std::vector<uint32_t> piece(static_cast<size_t>(pw) * ph, 0u);
        for (const int i : region)
            piece[static_cast<size_t>(i / w - top) * pw + (i % w - left)] =
                (picture[static_cast<size_t>(i)] & 0x00FFFFFFu) |
                ((alpha[static_cast<size_t>(i)] >> 16) & 0xFFu) << 24;
        ShadeRegionPixels(piece.data(), pw, ph, alpha.data(), left, top, w, h);
        expected[{left, top}] = piece;
        sizes[{left, top}] = {pw, ph};
    }
    ASSERT_EQ(expected.size(), 3u);
    TRegionSprites cut;
    ASSERT_TRUE(CutSpritesByColourMaskPixels(mask.data(), picture.data(), alpha.data(), w, h, cut));
    ASSERT_EQ(cut.size(), expected.size());
    for (auto& [key, sprite] : cut) {
        ASSERT_TRUE(expected.count(key)) << key.first << "," << key.second;
        HTEXTURE tex = sprite->quad.tex;
        const auto [pw, ph] = sizes[key];
        ASSERT_EQ(engine->Texture_GetWidth(&tex, false), pw);
        ASSERT_EQ(engine->Texture_GetHeight(&tex, false), ph);
        const uint32_t* pixels = engine->Texture_Lock(tex, true, 0, 0, 0, 0);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(std::equal(pixels, pixels + static_cast<size_t>(pw) * ph, expected[key].begin()))
            << key.first << "," << key.second;
        engine->Texture_Unlock(tex);
    }
    for (auto& [key, sprite] : cut) {
        engine->Texture_Release(sprite->quad.tex);
        delete sprite;
    }
}

} // namespace
