// Test support for the games: the world-object fixture (in-memory data, media fakes, a clean object
// manager) with a temporary player folder, a current profile and the game globals reset.
#pragma once

#include "controller/play_state.h"
#include "games/find_object.h"
#include "gui/list_box.h"
#include "profiles/achievements.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "world/world_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

class GamesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        char pattern[] = "/tmp/qel_games_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
        g_GameParams = TGameParams();
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Game";
        g_ProfileManager.Reset();
        g_AchievementManager.Clear();
        g_ScoreCounter.Reset();
        g_PlayState.freeSearchMode = false;
        g_lastFoundType.clear();
        g_misclickEmitter = -1;
        SetGamePresenter(nullptr);
    }
    void TearDown() override {
        SetGamePresenter(nullptr);
        g_ProfileManager.Reset();
        g_AchievementManager.Clear();
        WorldTest::TearDown();
        std::error_code error;
        std::filesystem::remove_all(root, error);
    }

    // Makes a profile current (its difficulty as given).
    TProfile* MakeProfile(int difficulty = 0) {
        EXPECT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "rank"));
        g_ProfileManager.SetCurrentName(L"Ann");
        TProfile* p = g_ProfileManager.GetCurrentProfile();
        if (p)
            p->settings.difficulty = difficulty;
        return p;
    }

    // Loads achievement records of the given names.
    void LoadAchievements(const std::vector<std::string>& names) {
        std::string text = "<Achievements><Resources>loc/Objects.res</Resources>";
        for (const std::string& n : names)
            text += "<achievement><name>" + n + "</name></achievement>";
        text += "</Achievements>";
        std::filesystem::path file = root / "ach.xml";
        std::ofstream(file) << text;
        ASSERT_TRUE(g_AchievementManager.LoadFile(file.c_str()));
    }

    std::filesystem::path root;
};

// A hidden-object game with a list widget of its own (no layout loaded).
class TestFindGame : public CFindObject {
public:
    TestFindGame() {
        listWidget = &list;
        list.maxVisible = 10;
    }
    ~TestFindGame() override { listWidget = nullptr; }
    CBaseListBox list;
};
