// Fixture for the game-screen widgets: the GUI fixture on a real offscreen device (the strips hit elements
// by the pixels of their textures), a current profile in a temporary application-data folder, a fake game
// behind the game-screen services with object descriptions and textured sprites made by the test.
#pragma once

#include "fixtures/game_screen.h"
#include "gui/game_screen.h"
#include "gui_fixture.h"
#include "media/rt_list.h"
#include "media/translate_table.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "schemas/conversations.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "schemas/scene_objects.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace gamewidgets {

// The game and world as the widgets ask them.
class FakeScreen : public IGameScreenServices {
public:
    std::map<std::string, THidingObjectDesc> descs;
    bool hasGame = false;
    int specialKind = 0;
    int gameNumber = -1;
    bool match3 = false;
    // Whether the game keeps the mouse this frame (its own arrows and keys).
    bool gameKeys = false;
    const TGame* record = nullptr;
    bool menuOpen = false;
    int gameState = 0;
    const TStepHint* step = nullptr;
    bool stepShown = false;
    std::set<std::string> playingSounds;
    std::set<int> unfinishedAnimations;
    std::vector<int> rewound;
    void* crucibleTarget = nullptr;
    float crucibleSleep = 0.0f;
    int crucibleQueries = 0;
    // The inventory items noted as used, in order.
    std::vector<std::string> usedItems;

    const THidingObjectDesc* GetDescByType(const std::string& name) override {
        auto it = descs.find(name);
        return it == descs.end() ? nullptr : &it->second;
    }
    const THidingObjectDesc* GetDesc(const std::string& name) override { return GetDescByType(name); }
    std::vector<const THidingObjectDesc*> GetLocationObjectDescs() override {
        std::vector<const THidingObjectDesc*> out;
        for (auto& [name, desc] : descs)
            out.push_back(&desc);
        return out;
    }
    // Rectangle overlap of the two sprites' boxes.
    bool TestSpritesOverlapPixels(const qelSprite* a, float xa, float ya, const qelSprite* b, float xb,
                                  float yb, float) override {
        if (!a || !b)
            return false;
        return xa < xb + b->width && xb < xa + a->width && ya < yb + b->height && yb < ya + a->height;
    }
    void* FindCrucibleTarget(void*, const qelSprite*, const qelVector&, float* sleep) override {
        ++crucibleQueries;
        if (crucibleTarget && sleep)
            *sleep = crucibleSleep;
        return crucibleTarget;
    }
    bool HasCurrentGame() override { return hasGame; }
    int GetSpecialGameKind() override { return specialKind; }
    int GetGameNumber() override { return gameNumber; }
    bool IsMatch3Game() override { return match3; }
    bool HandleGameKeys() override { return gameKeys; }
    void NoteUsedInventoryItem(const std::string& name) override { usedItems.push_back(name); }
    const TGame* GetCurrentGameRecord() override { return record; }
    bool IsMenuDialogOpen() override { return menuOpen; }
    int GetGameStateInProfile(int) override { return gameState; }
    const TStepHint* GetCurrentTutorialStep() override { return step; }
    bool IsTutorialStepShown() override { return stepShown; }
    bool IsSoundPlaying(const char* name) override { return playingSounds.count(name) != 0; }
    bool IsAnimationFinished(int id) override { return unfinishedAnimations.count(id) == 0; }
    void RewindAnimation(int id) override { rewound.push_back(id); }
};

// The GUI's game adapter with the location's sprites.
class SpriteGame : public guitest::FakeGame {
public:
    std::map<std::string, qelSprite*> sprites;
    qelSprite* GetLocationSprite(const char* name) override {
        auto it = sprites.find(name ? name : "");
        return it == sprites.end() ? nullptr : it->second;
    }
};

// A game attached to the toolbar.
class FakeToolbarGame : public IToolbarGame {
public:
    TGame record;
    bool hiddenObject = true;
    const TGame* GetGameRecord() override { return &record; }
    bool IsHiddenObjectScene() override { return hiddenObject; }
    bool HasListFlag() override { return false; }
};

class GameWidgetTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        engine->System_SetStateBool(QEL_WINDOWED, true);
        engine->System_SetStateBool(QEL_SHOWSPLASH, false);
        engine->System_SetStateBool(QEL_USESOUND, false);
        engine->System_SetStateInt(QEL_SCREENWIDTH, 1024);
        engine->System_SetStateInt(QEL_SCREENHEIGHT, 768);
        ASSERT_TRUE(engine->System_Initiate()) << engine->System_GetErrorText();

        const std::filesystem::path share = folder / "share";
        std::filesystem::create_directories(share);
        setenv("XDG_DATA_HOME", share.c_str(), 1);
        g_GameParams = TGameParams();
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Game";
        g_ProfileManager.Reset();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "R"));
        g_ProfileManager.SelectProfile(L"Ann");
        ASSERT_NE(g_ProfileManager.GetCurrentProfile(), nullptr);

        ResetGameScreen();
        g_GameScreenServices = &screen;
        g_GuiGame = &sprites;
        RegisterGameScreenWidgets();
        g_TranslateTable.Clear();
        g_RenderTargetList.Reset();
        TRenderTargetEntry strip;
        strip.width = 250;
        strip.height = 50;
        g_RenderTargetList.targets.emplace("strip_rt", std::move(strip));
    }

    void TearDown() override {
        g_GuiManager.Reset();
        ResetGameScreen();
        g_RenderTargetList.Reset();
        g_TranslateTable.Clear();
        g_ProfileManager.Reset();
        // A new profile loads the achievements, from the demo data when it lies beside the program; their
        // pictures belong to this test's engine and must go before it.
        g_AchievementManager.Clear();
        g_GameParams = TGameParams();
        for (auto& [name, sprite] : owned)
            sprite.reset();
        for (HTEXTURE tex : textures)
            engine->Texture_Release(tex);
        GuiTest::TearDown();
    }

    // An opaque w x h sprite over a texture of its own, known to the location under name.
    qelSprite* MakeSprite(const std::string& name, int w = 40, int h = 40) {
        HTEXTURE tex = engine->Texture_Create(w, h, 0);
        uint32_t* p = engine->Texture_Lock(tex, false, 0, 0, 0, 0);
        for (int i = 0; i < w * h; ++i)
            p[i] = 0xFFFFFFFFu;
        engine->Texture_Unlock(tex);
        textures.push_back(tex);
        owned[name] =
            std::make_unique<qelSprite>(tex, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
        sprites.sprites[name] = owned[name].get();
        return owned[name].get();
    }

    // A description of an inventory object with its own icon sprite.
    THidingObjectDesc& Object(const std::string& name) {
        THidingObjectDesc& desc = screen.descs[name];
        desc.name = name;
        desc.name_desc = "desc_" + name;
        desc.sprite_icon = name + "_icon";
        MakeSprite(desc.sprite_icon);
        return desc;
    }

    TInventoryItemList& Items() { return *GetCurrentInventoryList(); }
    TProfile& Profile() { return *g_ProfileManager.GetCurrentProfile(); }

    // Child layout files: a ctrl list written into its own file.
    std::string ChildFile(const std::string& name, const std::string& ctrls, float x = 0, float y = 0) {
        WriteFile("gui.res", SpriteScript());
        return WriteFile(name, Layout("<ctrls>" + ctrls + "</ctrls>", "gui.res", x, y));
    }
    static std::string Ctrl(const std::string& body) { return "<ctrl>" + body + "</ctrl>"; }

    // The strip's properties: 50 x 50 segments from (100, 600), five visible, clipped to 250 x 50, with
    // its two arrow buttons (ids 1 and 2), the caption template and the description line.
    std::string StripBody(const std::string& cls, const std::string& name, const std::string& extra = "") {
        const std::string child = ChildFile(
            name + "_child.xml",
            Ctrl("<type>Button</type><name>left</name><id>1</id><pos x=\"900\" y=\"0\"/><width>10</width>"
                 "<height>10</height>") +
                Ctrl(
                    "<type>Button</type><name>right</name><id>2</id><pos x=\"950\" y=\"0\"/><width>10</width>"
                    "<height>10</height>") +
                Ctrl("<type>Text</type><name>caption</name>") +
                Ctrl("<type>Text</type><name>desc_name</name>") +
                Ctrl("<type>RichText</type><name>template_desc_text</name>"));
        return Ctrl("<class_name>" + cls + "</class_name><name>" + name + "</name><ext_path>" + child +
                    "</ext_path><width_segment>50</width_segment><height_segment>50</height_segment>"
                    "<hos_spot_x>100</hos_spot_x><hos_spot_y>600</hos_spot_y><max_visible>5</max_visible>"
                    "<horizontal>1</horizontal><drugable>1</drugable><render_target>strip_rt</render_target>"
                    "<left_button_id>1</left_button_id><right_button_id>2</right_button_id>"
                    "<template_text_id>caption</template_text_id><take_sound>take</take_sound>" +
                    extra);
    }

    FakeScreen screen;
    SpriteGame sprites;
    std::map<std::string, std::unique_ptr<qelSprite>> owned;
    std::vector<HTEXTURE> textures;
};

// Counts the game-channel events a widget fires.
inline std::vector<std::string>& GameEvents() {
    static std::vector<std::string> log;
    return log;
}
inline void LogGameEvent(void* source, void* event) {
    auto* widget = static_cast<CBaseGui*>(source);
    GameEvents().push_back(widget->name + ":" + std::to_string(reinterpret_cast<intptr_t>(event)));
}

} // namespace gamewidgets
