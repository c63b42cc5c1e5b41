// Resource scripts read into a manager: every block type, bases, includes, the error lines and lazy sharing.
#include "engine/qel_animation.h"
#include "engine/qel_distortion_mesh.h"
#include "engine/qel_font.h"
#include "engine/qel_particle_system.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "engine/qel_string_table.h"
#include "engine/res_desc.h"
#include "resmgr_test_files.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using ResourceManagerTest = ResFilesTest;

namespace {

template <typename T> T* Find(qelResourceManager& rm, int type, const char* name) {
    return dynamic_cast<T*>(rm.FindResource(type, name));
}

// A description that notes its name and mark in a shared list each time it is freed.
class NotingDesc : public ResDesc {
public:
    NotingDesc(std::string descName, int mark, std::vector<std::string>* freed) : mark(mark), freed(freed) {
        name = std::move(descName);
    }
    void Free() override { freed->push_back(name + "#" + std::to_string(mark)); }
    int mark;
    std::vector<std::string>* freed;
};

} // namespace

TEST_F(ResourceManagerTest, ReadsEveryBlockTypeWithItsParameters) {
    Files()["main.res"] = R"(; every block type
Resource raw { filename = "data/raw.bin" resgroup = 3 }
Texture tex { filename = gfx/tex.png mipmap = true resgroup = 2 }
Sound snd { filename = "sfx/click.ogg" }
Music mus { filename = music.xm amplify = 70 }
Stream str { filename = "music/theme.ogg" }
Target tgt { size = 128, 64 zbuffer = true }
Sprite spr {
    texture = tex
    rect = 1, 2.5, 30, 40
    hotspot = 15, 20
    blendmode = COLORADD, ZWRITE
    color = 80FFFFFF
    zorder = 0.25
    flip = true, false
}
Animation anim { texture = tex rect = 0,0,16,16 frames = 4 fps = 8 mode = REVERSE, NOLOOP min_limit = 1 max_limit = 2 }
Font fnt { filename = fonts/f.fnt mipmap = true blendmode = ALPHAADD color = FFFF0000 zorder = 0.1
           scale = 1.5 proportion = 0.8 rotation = 0.3 tracking = 2 spacing = 1.2 }
Particle part { filename = "fx/sparks.psi" sprite = spr }
Distortion dist { texture = tex rect = 0, 0, 64, 32 mesh = 8, 4 blendmode = COLORMUL color = AA00FF00 zorder = 0.75 }
StringTable strs { filename = "text/strings.txt" resgroup = 5 }
)";
    qelResourceManager rm("main.res");
    EXPECT_TRUE(LogLines().empty()) << LogLines()[0];

    auto* raw = Find<RResource>(rm, RES_RESOURCE, "raw");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->filename, "data/raw.bin");
    EXPECT_EQ(raw->resgroup, 3);
    auto* tex = Find<RTexture>(rm, RES_TEXTURE, "tex");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->filename, "gfx/tex.png");
    EXPECT_TRUE(tex->mipmap);
    EXPECT_EQ(tex->resgroup, 2);
    EXPECT_EQ(Find<REffect>(rm, RES_EFFECT, "snd")->filename, "sfx/click.ogg");
    auto* mus = Find<RMusic>(rm, RES_MUSIC, "mus");
    EXPECT_EQ(mus->filename, "music.xm");
    EXPECT_EQ(mus->amplify, 70);
    EXPECT_EQ(Find<RStream>(rm, RES_STREAM, "str")->filename, "music/theme.ogg");
    auto* tgt = Find<RTarget>(rm, RES_TARGET, "tgt");
    EXPECT_EQ(tgt->width, 128);
    EXPECT_EQ(tgt->height, 64);
    EXPECT_TRUE(tgt->zbuffer);

    auto* spr = Find<RSprite>(rm, RES_SPRITE, "spr");
    ASSERT_NE(spr, nullptr);
    EXPECT_EQ(spr->texname, "tex");
    EXPECT_FLOAT_EQ(spr->tx, 1.0f);
    EXPECT_FLOAT_EQ(spr->ty, 2.5f);
    EXPECT_FLOAT_EQ(spr->w, 30.0f);
    EXPECT_FLOAT_EQ(spr->h, 40.0f);
    EXPECT_FLOAT_EQ(spr->hotx, 15.0f);
    EXPECT_FLOAT_EQ(spr->hoty, 20.0f);
    EXPECT_EQ(spr->blend, 1 | 2 | 4);
    EXPECT_EQ(spr->color, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(spr->z, 0.25f);
    EXPECT_TRUE(spr->bXFlip);
    EXPECT_FALSE(spr->bYFlip);

    auto* anim = Find<RAnimation>(rm, RES_ANIMATION, "anim");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->frames, 4);
    EXPECT_FLOAT_EQ(anim->fps, 8.0f);
    EXPECT_EQ(anim->mode, 1);
    EXPECT_FLOAT_EQ(anim->delayMin, 1.0f);
    EXPECT_FLOAT_EQ(anim->delayMax, 2.0f);

    auto* fnt = Find<RFont>(rm, RES_FONT, "fnt");
    ASSERT_NE(fnt, nullptr);
    EXPECT_EQ(fnt->filename, "fonts/f.fnt");
    EXPECT_TRUE(fnt->mipmap);
    EXPECT_EQ(fnt->blend, 0);
    EXPECT_EQ(fnt->color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(fnt->z, 0.1f);
    EXPECT_FLOAT_EQ(fnt->scale, 1.5f);
    EXPECT_FLOAT_EQ(fnt->proportion, 0.8f);
    EXPECT_FLOAT_EQ(fnt->rotation, 0.3f);
    EXPECT_FLOAT_EQ(fnt->tracking, 2.0f);
    EXPECT_FLOAT_EQ(fnt->spacing, 1.2f);

    auto* part = Find<RParticle>(rm, RES_PARTICLE, "part");
    EXPECT_EQ(part->filename, "fx/sparks.psi");
    EXPECT_EQ(part->spritename, "spr");
    auto* dist = Find<RDistort>(rm, RES_DISTORT, "dist");
    EXPECT_EQ(dist->cols, 8);
    EXPECT_EQ(dist->rows, 4);
    EXPECT_FLOAT_EQ(dist->w, 64.0f);
    EXPECT_EQ(dist->blend, 2);
    EXPECT_EQ(dist->color, 0xAA00FF00u);
    EXPECT_FLOAT_EQ(dist->z, 0.75f);
    auto* strs = Find<RStringTable>(rm, RES_STRTABLE, "strs");
    EXPECT_EQ(strs->filename, "text/strings.txt");
    EXPECT_EQ(strs->resgroup, 5);

    // Nothing is created while reading: only the script itself was read.
    EXPECT_EQ(Reads(), std::vector<std::string>{"main.res"});
    EXPECT_EQ(rm.FindResource(RES_SCRIPT, "main.res"), nullptr);
}

TEST_F(ResourceManagerTest, DefaultsAndBases) {
    Files()["main.res"] = R"(Sprite plain { }
Animation a { texture = t.png rect = 1, 2, 3, 4 mode = PINGPONG min_limit = 0.5 max_limit = 1.5 color = FFFF0000 }
Animation b : a { fps = 24 }
Font f { }
Distortion d { }
Target t { }
Music m { }
)";
    qelResourceManager rm("main.res");
    auto* plain = Find<RSprite>(rm, RES_SPRITE, "plain");
    EXPECT_EQ(plain->blend, 2);
    EXPECT_EQ(plain->color, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(plain->z, 0.5f);
    auto* b = Find<RAnimation>(rm, RES_ANIMATION, "b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "b");
    EXPECT_EQ(b->texname, "t.png");
    EXPECT_FLOAT_EQ(b->tx, 1.0f);
    EXPECT_FLOAT_EQ(b->h, 4.0f);
    EXPECT_EQ(b->mode, 4 | 2);
    EXPECT_FLOAT_EQ(b->delayMin, 0.5f);
    EXPECT_FLOAT_EQ(b->delayMax, 1.5f);
    EXPECT_EQ(b->color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(b->fps, 24.0f);
    EXPECT_EQ(b->frames, 1);
    EXPECT_FLOAT_EQ(Find<RAnimation>(rm, RES_ANIMATION, "a")->fps, 12.0f);
    auto* f = Find<RFont>(rm, RES_FONT, "f");
    EXPECT_FLOAT_EQ(f->scale, 1.0f);
    EXPECT_FLOAT_EQ(f->spacing, 1.0f);
    EXPECT_EQ(f->blend, 2);
    auto* d = Find<RDistort>(rm, RES_DISTORT, "d");
    EXPECT_EQ(d->cols, 2);
    EXPECT_EQ(d->rows, 2);
    auto* t = Find<RTarget>(rm, RES_TARGET, "t");
    EXPECT_EQ(t->width, 256);
    EXPECT_EQ(t->height, 256);
    EXPECT_FALSE(t->zbuffer);
    EXPECT_EQ(Find<RMusic>(rm, RES_MUSIC, "m")->amplify, 50);

    // An animation of texture and rectangle only plays one frame at 12 frames a second, looping forward.
    qelAnimation* anim = rm.GetAnimation("b");
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->frames, 1);
    EXPECT_EQ(anim->mode, 6);
    EXPECT_FLOAT_EQ(anim->speed, 1.0f / 24.0f);
    EXPECT_EQ(anim->quad.v[0].col, 0xFFFF0000u);
}

TEST_F(ResourceManagerTest, ErrorsLogOneLineEachAndParsingGoesOn) {
    Files()["Data/main.res"] =
        "Sprite spr_a : spr_b { rect = 1, 2, 3, 4 }\n"                // 1 missing base
        "Sprite spr_a { rect = 9, 9, 9, 9 }\n"                        // 2 same name twice
        "Texture spr_a { filename = a.png }\n"                        // 3 another type may share it
        "Texture t1 { filename = a.png, mipmap = true }\n"            // 4 stray comma
        "Sprite s2 { rect = 1, 2, 3, 4 frames = 3 zorder = 0.2 }\n"   // 5 animation key in a sprite
        "textureA { }\n"                                              // 6 a keyword where a block starts
        "Texture textureA { filename = x.png }\n"                     // 7 name split at a keyword
        "Texture t2 { filename = b.png ; c.png\n"                     // 8 comment after the value
        "}\n"                                                         // 9
        "Texture t3 { mipmap true }\n"                                // 10 '}' taken as the value
        "Sprite s3 { rect = 1, 2, 3, 4\n"                             // 11 missing '}'
        "Texture t4 { filename = d.png }\n"                           // 12
        "Include \"inc.res\"\n"                                       // 13
        "Include \"Data/main.res\"\n"                                 // 14 includes itself
        "Include \"missing.res\"\n"                                   // 15
        "Sprite s4 { blendmode = COLORADD, LOOP color = 8F8F8F8F }\n" // 16 wrong value; colour ends after 8F
        "Font open { filename = \"f.fnt\"\n";                         // 17 still open at the end
    Files()["inc.res"] = "Texture fromInclude { filename = inc.png }\n";
    qelResourceManager rm("Data/main.res");

    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{
                  "Data/main.res, line 1: Base resource 'spr_b' is not defined.",
                  "Data/main.res, line 2: Resource 'spr_a' of the same type already has been defined.",
                  "Data/main.res, line 4: Unsupported resource parameter ','.",
                  "Data/main.res, line 5: Unsupported resource parameter 'frames'.",
                  "Data/main.res, line 6: Unrecognized resource specificator 'texture'.",
                  "Data/main.res, line 7: Illegal resource syntax, 'A' found; '{' expected.",
                  "Data/main.res, line 11: '}' missed, 'Sprite' encountered.",
                  "Data/main.res, line 12: '}' missed, 'Texture' encountered.",
                  "Data/main.res, line 14: Script 'Data/main.res' already has been parsed.",
                  "Data/main.res, line 15: Script 'missing.res' not found.",
                  "Data/main.res, line 16: Unsupported value 'LOOP'.",
                  "Data/main.res, line 16: Unsupported resource parameter '8F'.",
                  "Data/main.res, line 18: '}' missed, '<EOF>' encountered.",
              }));

    auto* a = Find<RSprite>(rm, RES_SPRITE, "spr_a");
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->tx, 1.0f); // the first declaration stays
    EXPECT_EQ(a->blend, 2);
    EXPECT_NE(Find<RTexture>(rm, RES_TEXTURE, "spr_a"), nullptr);
    auto* t1 = Find<RTexture>(rm, RES_TEXTURE, "t1");
    EXPECT_EQ(t1->filename, "a.png");
    EXPECT_TRUE(t1->mipmap);
    EXPECT_FLOAT_EQ(Find<RSprite>(rm, RES_SPRITE, "s2")->z, 0.2f);
    EXPECT_EQ(rm.FindResource(RES_TEXTURE, "texture"), nullptr);
    EXPECT_EQ(Find<RTexture>(rm, RES_TEXTURE, "t2")->filename, "b.png");
    EXPECT_NE(rm.FindResource(RES_TEXTURE, "t3"), nullptr);
    EXPECT_NE(rm.FindResource(RES_SPRITE, "s3"), nullptr);
    EXPECT_EQ(Find<RTexture>(rm, RES_TEXTURE, "t4")->filename, "d.png");
    EXPECT_EQ(Find<RTexture>(rm, RES_TEXTURE, "fromInclude")->filename, "inc.png");
    EXPECT_EQ(Find<RSprite>(rm, RES_SPRITE, "s4")->color, 0x8Fu);
    EXPECT_EQ(Find<RSprite>(rm, RES_SPRITE, "s4")->blend, 3);
    EXPECT_EQ(Find<RFont>(rm, RES_FONT, "open")->filename, "f.fnt");
}

TEST_F(ResourceManagerTest, MissingTopScriptIsLogged) {
    qelResourceManager rm("nothing.res");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Script 'nothing.res' not found."});
    qelResourceManager none(nullptr);
    EXPECT_EQ(LogLines().size(), 1u);
}

TEST_F(ResourceManagerTest, ObjectsAreMadeOnFirstRequestAndShared) {
    Files()["main.res"] = "Sprite s { rect = 0, 0, 8, 8 color = FF00FF00 hotspot = 4, 4 }\n"
                          "Font f { filename = nofont.fnt scale = 2 tracking = 1 color = FF112233 }\n"
                          "Particle p { filename = nofile.psi sprite = s }\n"
                          "Distortion d { rect = 0, 0, 30, 20 mesh = 4, 3 }\n"
                          "StringTable st { filename = strings.txt }\n";
    Files()["strings.txt"] = "[QELSTRINGTABLE]\nhello = \"world\"\n";
    qelResourceManager rm("main.res");

    qelSprite* s = rm.GetSprite("s");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(rm.GetSprite("s"), s);
    EXPECT_EQ(s->quad.v[2].col, 0xFF00FF00u);
    EXPECT_FLOAT_EQ(s->hotX, 4.0f);
    EXPECT_EQ(rm.GetSprite("nope"), nullptr);
    EXPECT_EQ(rm.GetSprite(nullptr), nullptr);

    // Objects whose files are missing are still made, empty.
    qelFont* f = rm.GetFont("f");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f, rm.GetFont("f"));
    EXPECT_FLOAT_EQ(f->scale, 2.0f);
    EXPECT_FLOAT_EQ(f->tracking, 1.0f);
    EXPECT_EQ(f->colour, 0xFF112233u);
    EXPECT_TRUE(f->glyphs.empty());

    qelParticleSystem* p = rm.GetParticleSystem("p");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->info.sprite, s);
    EXPECT_EQ(p->info.emission, 0);

    qelDistortionMesh* d = rm.GetDistortionMesh("d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetColumns(), 4);
    EXPECT_EQ(d->GetRows(), 3);

    qelStringTable* st = rm.GetStringTable("st");
    ASSERT_NE(st, nullptr);
    EXPECT_STREQ(st->GetString("hello"), "world");
    EXPECT_EQ(rm.GetStringTable("st"), st);

    // Released sprites are made afresh on the next request.
    rm.ReleaseSprite(s);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, "s")->handle, 0u);
    qelSprite* again = rm.GetSprite("s");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->quad.v[0].col, 0xFF00FF00u);
    qelSprite stranger(nullptr, 0, 0, 1, 1);
    rm.ReleaseSprite(&stranger);
    EXPECT_EQ(rm.GetSprite("s"), again);
}

TEST_F(ResourceManagerTest, AutoRegisteringGettersLoadByFileName) {
    Files()["data.bin"] = "payload";
    Files()["strings.txt"] = "[QELSTRINGTABLE]\nk = \"v\"\n";
    qelResourceManager rm(nullptr);

    void* data = rm.GetResource("data.bin", 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(data), 7), "payload");
    auto* desc = Find<RResource>(rm, RES_RESOURCE, "data.bin");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->filename, "data.bin");
    EXPECT_EQ(desc->resgroup, 4);
    EXPECT_EQ(rm.GetResource("data.bin"), data);
    EXPECT_EQ(std::count(Reads().begin(), Reads().end(), "data.bin"), 1);

    EXPECT_EQ(rm.GetResource("absent.bin"), nullptr);
    EXPECT_EQ(rm.FindResource(RES_RESOURCE, "absent.bin"), nullptr);

    // A string table is always registered, even for a missing file.
    qelStringTable* table = rm.GetStringTable("strings.txt", 2);
    EXPECT_STREQ(table->GetString("k"), "v");
    EXPECT_NE(rm.GetStringTable("missing.txt"), nullptr);
    EXPECT_NE(rm.FindResource(RES_STRTABLE, "missing.txt"), nullptr);

    // Without a texture file (and without a device) nothing is registered.
    EXPECT_EQ(rm.GetTexture("absent.png"), nullptr);
    EXPECT_EQ(rm.FindResource(RES_TEXTURE, "absent.png"), nullptr);
}

TEST_F(ResourceManagerTest, PurgeFreesByGroupAndRequestsRemake) {
    Files()["main.res"] = "Resource r1 { filename = one.bin resgroup = 3 }\n"
                          "Resource r2 { filename = two.bin resgroup = 4 }\n"
                          "Sprite s { resgroup = 3 }\n";
    Files()["one.bin"] = "1";
    Files()["two.bin"] = "2";
    qelResourceManager rm("main.res");
    EXPECT_TRUE(rm.Precache(3));
    ResDesc* r1 = rm.FindResource(RES_RESOURCE, "r1");
    ResDesc* r2 = rm.FindResource(RES_RESOURCE, "r2");
    EXPECT_NE(r1->handle, 0u);
    EXPECT_EQ(r2->handle, 0u);
    EXPECT_NE(rm.FindResource(RES_SPRITE, "s")->handle, 0u);
    EXPECT_TRUE(rm.Precache(0));
    EXPECT_NE(r2->handle, 0u);

    rm.Purge(3);
    EXPECT_EQ(r1->handle, 0u);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, "s")->handle, 0u);
    EXPECT_NE(r2->handle, 0u);
    rm.Purge(0);
    EXPECT_EQ(r2->handle, 0u);
    EXPECT_NE(rm.GetResource("r1"), nullptr);

    // A description that cannot be made is reported, and made later once its file exists.
    Files().erase("two.bin");
    EXPECT_FALSE(rm.Precache(4));
    Files()["two.bin"] = "2";
    EXPECT_TRUE(rm.Precache(4));
}

TEST_F(ResourceManagerTest, ChangeScriptReloadsWithoutDuplicateErrors) {
    Files()["main.res"] = "Include inc.res\nResource s { filename = s.bin }\n";
    Files()["inc.res"] = "Sprite i { }\n";
    Files()["s.bin"] = "s";
    qelResourceManager rm("main.res");
    ASSERT_NE(rm.GetResource("s"), nullptr);
    rm.ChangeScript("main.res");
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
    EXPECT_EQ(rm.FindResource(RES_RESOURCE, "s")->handle, 0u);
    EXPECT_NE(rm.FindResource(RES_SPRITE, "i"), nullptr);

    Files()["other.res"] = "Texture t { }\n";
    rm.ChangeScript("other.res");
    EXPECT_EQ(rm.FindResource(RES_RESOURCE, "s"), nullptr);
    EXPECT_NE(rm.FindResource(RES_TEXTURE, "t"), nullptr);

    // Loading a script on top keeps what is there.
    rm.LoadScript("inc.res");
    EXPECT_NE(rm.FindResource(RES_TEXTURE, "t"), nullptr);
    EXPECT_NE(rm.FindResource(RES_SPRITE, "i"), nullptr);
}

TEST_F(ResourceManagerTest, AddAndFindResource) {
    qelResourceManager rm(nullptr);
    auto* first = new RSprite();
    first->name = "x";
    rm.AddResource(RES_SPRITE, first);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, "x"), first);
    EXPECT_EQ(rm.FindResource(RES_TEXTURE, "x"), nullptr);
    qelSprite* made = rm.GetSprite("x");
    ASSERT_NE(made, nullptr);

    auto* second = new RSprite();
    second->name = "x";
    rm.AddResource(RES_SPRITE, second);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, "x"), second);
    // The displaced description's sprite stays usable until the manager empties.
    made->SetColor(0xFF000000u, -1);

    rm.AddResource(RES_SPRITE, new RSprite()); // empty name: nothing stored
    rm.AddResource(RES_SPRITE, nullptr);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, ""), nullptr);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, nullptr), nullptr);
    EXPECT_EQ(rm.GetSpriteTextureFile("x"), nullptr);
    EXPECT_EQ(rm.GetSpriteTextureFile("none"), nullptr);
}

TEST_F(ResourceManagerTest, HelperObjectsHoldEngineReferences) {
    Files()["main.res"] = "Sprite s { }\nFont f { }\nStringTable t { }\n";
    const int before = g_qelRefCount;
    {
        qelResourceManager rm("main.res");
        rm.GetSprite("s");
        rm.GetFont("f");
        rm.GetStringTable("t");
        EXPECT_GT(g_qelRefCount, before);
    }
    EXPECT_EQ(g_qelRefCount, before);
}

// Many names stored in an order that is by name at first and then not, some stored again, walked between
// stores: every lookup finds the latest description of its name, and frees come in name order per type,
// then the displaced descriptions in the order they were displaced.
TEST_F(ResourceManagerTest, ManyNamesAreFoundAndWalkedInNameOrder) {
    std::vector<std::string> freed;
    qelResourceManager rm(nullptr);
    std::set<std::string> stored[2];
    std::vector<std::string> displaced;
    std::map<std::string, NotingDesc*> latest[2];
    const int types[2] = {RES_TEXTURE, RES_SPRITE};
    int mark = 0;
    auto store = [&](int t, const std::string& name) {
        auto* desc = new NotingDesc(name, ++mark, &freed);
        if (latest[t].count(name))
            displaced.push_back(name + "#" + std::to_string(latest[t][name]->mark));
        latest[t][name] = desc;
        stored[t].insert(name);
        rm.AddResource(types[t], desc);
    };
    auto expectedFrees = [&](bool withDisplaced) {
        std::vector<std::string> order;
        for (int t = 0; t < 2; ++t)
            for (const std::string& name : stored[t])
                order.push_back(name + "#" + std::to_string(latest[t][name]->mark));
        if (withDisplaced)
            order.insert(order.end(), displaced.begin(), displaced.end());
        return order;
    };
    auto expectAllFound = [&] {
        for (int t = 0; t < 2; ++t)
            for (const auto& [name, desc] : latest[t])
                EXPECT_EQ(rm.FindResource(types[t], name.c_str()), desc) << name;
    };

    // In name order first, then a scrambled order (a step coprime to the count), with names that share long
    // prefixes and differ only in case or length.
    for (int i = 0; i < 30; ++i)
        store(0, "tex_" + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i / 26));
    for (int i = 0; i < 200; ++i) {
        const int k = (i * 37) % 200;
        store(1, "spt_room_object_" + std::to_string(k));
        store(0, (k % 2 ? "TEX_" : "tex_") + std::to_string(k));
    }
    expectAllFound();
    rm.Purge();
    EXPECT_EQ(freed, expectedFrees(false));

    // Stored again (in place) and new names after a walk: the walk sorts the new ones in among the old.
    for (int i = 0; i < 60; ++i)
        store(1, "spt_room_object_" + std::to_string((i * 7) % 250));
    store(0, "tex_");
    store(0, "tex_a0");
    // Bytes above 127 come after every other byte, as std::string orders them.
    for (const char* name :
         {"tex_\xC3\xA9t\xC3\xA9_room_picture", "tex_\x7F", "tex_zz", "tex_\xFF", "tex_\x01"})
        store(0, name);
    expectAllFound();
    EXPECT_EQ(rm.FindResource(RES_SPRITE, "SPT_ROOM_OBJECT_1"), nullptr);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, "spt_room_object_"), nullptr);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, "spt_room_object_2500"), nullptr);
    EXPECT_EQ(rm.FindResource(RES_TEXTURE, "spt_room_object_1"), nullptr);
    freed.clear();
    rm.Purge();
    EXPECT_EQ(freed, expectedFrees(false));

    freed.clear();
    // Worked out before the descriptions go.
    const std::vector<std::string> lastFrees = expectedFrees(true);
    rm.RemoveAll();
    EXPECT_EQ(freed, lastFrees);
    EXPECT_EQ(rm.FindResource(RES_SPRITE, "spt_room_object_1"), nullptr);
}

// A description's name is kept in place up to 15 characters and on the heap beyond: at every length around
// that limit, with zero bytes inside, copies, moves and assignments keep exactly the text.
TEST(ResNameTest, KeepsEveryTextAcrossTheInPlaceLimit) {
    for (size_t length : {0u, 1u, 7u, 14u, 15u, 16u, 17u, 31u, 200u}) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += i % 7 == 3 ? '\0' : static_cast<char>('a' + i % 26);
        ResName name;
        name = text;
        EXPECT_EQ(name.size(), length);
        EXPECT_EQ(std::string_view(name), text);
        EXPECT_EQ(name.c_str()[length], '\0');
        EXPECT_EQ(name.empty(), length == 0);
        EXPECT_FALSE(name == text + "!");
        EXPECT_EQ(name + "#", text + "#");

        ResName copy(name);
        EXPECT_EQ(copy, text);
        ResName moved(std::move(copy));
        EXPECT_EQ(moved, text);
        const ResName& same = moved;
        moved = same;
        EXPECT_EQ(moved, text);
        moved = std::string_view(moved).substr(length / 2);
        EXPECT_EQ(moved, text.substr(length / 2));
        moved = "x";
        EXPECT_EQ(moved.size(), 1u);
        EXPECT_EQ(moved, "x");
        moved = text + text;
        EXPECT_EQ(moved, text + text);
        moved = std::move(name);
        EXPECT_EQ(moved, text);
        name = "y";
        EXPECT_EQ(name, "y");
    }
}

// Stored one at a time past many doublings of the index (its slots widen past 32768), in a scrambled order,
// with walks between that sort the table and rebuild its index: at each size every name stored so far is
// found in its own type, a name stored under two types in both, and no name that was never stored.
TEST_F(ResourceManagerTest, EveryNameIsFoundAtEverySizeOfTheIndex) {
    std::vector<std::string> freed;
    qelResourceManager rm(nullptr);
    std::vector<std::pair<std::string, ResDesc*>> stored[2];
    const int types[2] = {RES_TEXTURE, RES_SPRITE};
    const int count = 20000;
    bool walk = false;
    for (int i = 0; i < count; ++i) {
        const std::string name = "room_picture_" + std::to_string(i * 7919 % count);
        for (int t = 0; t < 2; ++t) {
            if (t == 1 && i % 3)
                continue;
            auto* desc = new NotingDesc(name, i, &freed);
            rm.AddResource(types[t], desc);
            stored[t].emplace_back(name, desc);
        }
        EXPECT_EQ(rm.FindResource(RES_TEXTURE, name.c_str()), stored[0].back().second) << name;
        if ((i & (i + 1)) != 0 && i != count - 1)
            continue;
        if ((walk = !walk)) {
            rm.Purge();
            EXPECT_EQ(freed.size(), stored[0].size() + stored[1].size());
            freed.clear();
        }
        for (int t = 0; t < 2; ++t)
            for (const auto& [known, desc] : stored[t])
                ASSERT_EQ(rm.FindResource(types[t], known.c_str()), desc) << known;
        for (int k = 0; k < count; k += 13) {
            const std::string absent = "room_picture_" + std::to_string(count + k);
            ASSERT_EQ(rm.FindResource(RES_TEXTURE, absent.c_str()), nullptr) << absent;
            ASSERT_EQ(rm.FindResource(RES_SPRITE, absent.c_str()), nullptr) << absent;
        }
    }
    for (int i = 1; i < count; i += 3) {
        const std::string textureOnly = "room_picture_" + std::to_string(i * 7919 % count);
        ASSERT_EQ(rm.FindResource(RES_SPRITE, textureOnly.c_str()), nullptr) << textureOnly;
    }
}

// Descriptions stored after a script is read (whose tables then give back their slack), an auto-registered
// one among them, are found with the script's; a name shared by a resource and a sprite stays two
// descriptions; a purge by group frees exactly that group, in name order, and leaves the rest made.
TEST_F(ResourceManagerTest, StoresAfterAScriptAreFoundAndPurgedByGroup) {
    std::string script;
    for (int i = 0; i < 40; ++i) {
        const std::string index = std::to_string(i), group = std::to_string(i % 3 + 1);
        script += "Resource r" + index + " { filename = f" + std::to_string(i % 4) +
                  ".bin resgroup = " + group + " }\nSprite r" + index + " { resgroup = " + group + " }\n";
    }
    Files()["main.res"] = script;
    for (int f = 0; f < 4; ++f)
        Files()["f" + std::to_string(f) + ".bin"] = std::to_string(f);
    // The list the late descriptions note their frees in outlives the manager, which frees them last.
    std::vector<std::string> freed;
    qelResourceManager rm("main.res");
    ASSERT_TRUE(rm.Precache(0));

    std::set<std::string> lateOfGroup2, lateOthers;
    for (int i = 0; i < 40; ++i) {
        auto* late = new NotingDesc("late_" + std::to_string(i * 13 % 40), i, &freed);
        late->resgroup = i % 3 + 1;
        (late->resgroup == 2 ? lateOfGroup2 : lateOthers).insert(late->name + "#" + std::to_string(i));
        rm.AddResource(RES_RESOURCE, late);
    }
    void* autoRegistered = rm.GetResource("f1.bin", 2);
    ASSERT_NE(autoRegistered, nullptr);
    EXPECT_EQ(rm.FindResource(RES_RESOURCE, "f1.bin")->handle, reinterpret_cast<uintptr_t>(autoRegistered));

    for (int i = 0; i < 40; ++i) {
        const std::string name = "r" + std::to_string(i);
        auto* resource = Find<RResource>(rm, RES_RESOURCE, name.c_str());
        auto* sprite = Find<RSprite>(rm, RES_SPRITE, name.c_str());
        ASSERT_NE(resource, nullptr) << name;
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(resource->filename, "f" + std::to_string(i % 4) + ".bin");
        EXPECT_EQ(resource->resgroup, i % 3 + 1);
        EXPECT_EQ(sprite->resgroup, i % 3 + 1);
        EXPECT_NE(resource->handle, 0u);
        EXPECT_NE(sprite->handle, 0u);
    }

    rm.Purge(2);
    EXPECT_EQ(freed, std::vector<std::string>(lateOfGroup2.begin(), lateOfGroup2.end()));
    EXPECT_EQ(rm.FindResource(RES_RESOURCE, "f1.bin")->handle, 0u);
    for (int i = 0; i < 40; ++i) {
        const std::string name = "r" + std::to_string(i);
        const bool purged = i % 3 + 1 == 2;
        EXPECT_EQ(rm.FindResource(RES_RESOURCE, name.c_str())->handle == 0, purged) << name;
        EXPECT_EQ(rm.FindResource(RES_SPRITE, name.c_str())->handle == 0, purged) << name;
    }
    freed.clear();
    rm.Purge(0);
    std::vector<std::string> all(lateOfGroup2.begin(), lateOfGroup2.end());
    all.insert(all.end(), lateOthers.begin(), lateOthers.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(freed, all);
}

// A particle system holds the sprite it draws with: purging the sprite's description leaves that sprite to
// the system (the description makes a new one when asked), and it goes with the system. A description copied
// from a base starts without a sprite.
TEST_F(ResourceManagerTest, AParticleSystemKeepsItsSpriteThroughAPurge) {
    Files()["main.res"] = "Sprite s { rect = 0, 0, 8, 8 resgroup = 1 }\n"
                          "Sprite c : s { }\n"
                          "Particle p { filename = nofile.psi sprite = s resgroup = 2 }\n";
    qelResourceManager rm("main.res");
    qelParticleSystem* system = rm.GetParticleSystem("p");
    ASSERT_NE(system, nullptr);
    auto* desc = Find<RSprite>(rm, RES_SPRITE, "s");
    std::weak_ptr<qelSprite> drawn = desc->Shared();
    ASSERT_FALSE(drawn.expired());
    EXPECT_EQ(system->info.sprite, drawn.lock().get());
    EXPECT_EQ(Find<RSprite>(rm, RES_SPRITE, "c")->Shared(), nullptr);

    rm.Purge(1);
    EXPECT_EQ(desc->Shared(), nullptr);
    EXPECT_EQ(desc->handle, 0u);
    EXPECT_FALSE(drawn.expired());
    qelSprite* again = rm.GetSprite("s");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(desc->Shared().get(), again);
    EXPECT_FALSE(drawn.expired());

    rm.Purge(2);
    EXPECT_TRUE(drawn.expired());
    EXPECT_EQ(desc->Shared().get(), again);
}

// Long names made by one pool share their characters with every name of the same text and every copy; each
// keeps its text after the pool, the names it was shared with and the rest of its block are gone, at lengths
// from one past the in-place limit to beyond what one block holds.
TEST(ResNameTest, PooledNamesKeepTheirTextAfterWhatTheyWereSharedWith) {
    for (size_t length : {16u, 40u, 1000u, 1015u, 1016u, 3000u}) {
        std::vector<std::string> texts;
        for (int i = 0; i < 50; ++i) {
            std::string text(length, static_cast<char>('a' + i % 26));
            text[length / 2] = static_cast<char>('0' + i / 26);
            texts.push_back(text);
        }
        std::vector<ResName> kept;
        {
            ResNamePool pool;
            std::vector<ResName> first;
            for (const std::string& text : texts)
                first.push_back(pool.Make(text));
            for (size_t i = 0; i < texts.size(); ++i) {
                ResName again = pool.Make(texts[i]);
                EXPECT_EQ(again, texts[i]);
                if (length <= 40) {
                    EXPECT_EQ(again.c_str(), first[i].c_str());
                }
                if (i % 3 == 0) {
                    kept.push_back(again);
                } else if (i % 3 == 1) {
                    kept.push_back(std::move(again));
                    EXPECT_TRUE(again.empty());
                } else {
                    ResName assigned("x");
                    assigned = first[i];
                    kept.push_back(assigned);
                }
            }
            first[0] = first[1];
            EXPECT_EQ(first[0], texts[1]);
            first[1] = std::string_view(first[1]).substr(1);
            EXPECT_EQ(first[1], texts[1].substr(1));
            const ResName& same = first[2];
            first[2] = same;
            EXPECT_EQ(first[2], texts[2]);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(kept[i], texts[i]) << length << " " << i;
            EXPECT_EQ(kept[i].c_str()[length], '\0');
        }
    }
}

// A sprite's texture name shares the characters of its texture description's name, also from a base block and
// from an included script; copies of the descriptions and of their names keep their texts through a purge, a
// change of script and the end of the manager.
TEST_F(ResourceManagerTest, SharedNamesOutliveTheDescriptionsTheyWereSharedFrom) {
    const std::string tex = "tex_of_a_long_name_1";
    const std::string file = "Pictures/a_file_name_longer_than_any_block.png";
    Files()["main.res"] = "Texture " + tex + " { filename = \"" + file + "\" }\n" +
                          "Sprite spt_one_long_name_01 { texture = " + tex +
                          " rect = 0,0,4,4 }\n"
                          "Sprite spt_based_long_name_02 : spt_one_long_name_01 { }\n"
                          "Include more_names.res\n";
    Files()["more_names.res"] = "Sprite spt_included_long_03 { texture = " + tex +
                                " }\nDistortion dst_long_name_04 { texture = " + tex + " }\n";
    Files()["other.res"] = "Texture " + tex + " { filename = other.png }\n";
    const std::vector<std::string> sprites = {"spt_one_long_name_01", "spt_based_long_name_02",
                                              "spt_included_long_03"};
    std::vector<std::unique_ptr<RSprite>> copies;
    std::vector<ResName> names;
    auto expectKept = [&] {
        ASSERT_EQ(copies.size(), sprites.size());
        for (size_t i = 0; i < sprites.size(); ++i) {
            EXPECT_EQ(copies[i]->name, sprites[i]);
            EXPECT_EQ(copies[i]->texname, tex);
        }
        EXPECT_EQ(names, (std::vector<ResName>{ResName(tex), ResName(file)}));
    };
    {
        qelResourceManager rm("main.res");
        EXPECT_EQ(LogLines(), std::vector<std::string>{});
        auto* texture = Find<RTexture>(rm, RES_TEXTURE, tex.c_str());
        ASSERT_NE(texture, nullptr);
        for (const std::string& sprite : sprites) {
            auto* desc = Find<RSprite>(rm, RES_SPRITE, sprite.c_str());
            ASSERT_NE(desc, nullptr);
            EXPECT_EQ(desc->texname, tex);
            EXPECT_EQ(desc->texname.c_str(), texture->name.c_str());
            copies.push_back(std::make_unique<RSprite>(*desc));
        }
        EXPECT_EQ(Find<RDistort>(rm, RES_DISTORT, "dst_long_name_04")->texname.c_str(),
                  texture->name.c_str());
        EXPECT_STREQ(rm.GetSpriteTextureFile("spt_based_long_name_02"), file.c_str());
        names.push_back(texture->name);
        names.push_back(texture->filename);

        rm.Purge();
        EXPECT_EQ(texture->name, tex);
        EXPECT_EQ(texture->filename, file);
        expectKept();
        rm.ChangeScript("other.res");
        EXPECT_EQ(Find<RTexture>(rm, RES_TEXTURE, tex.c_str())->filename, "other.png");
        EXPECT_EQ(rm.FindResource(RES_SPRITE, sprites[0].c_str()), nullptr);
        expectKept();
    }
    expectKept();
}
