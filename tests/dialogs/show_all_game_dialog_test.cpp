// The list of games: the location games of a sub-location on the left, what each reaches on the right with
// its kind and name, reachable games looked up by their numbers (a missing one reported once), a mini-game
// row starting its game afresh, and the list closing only through its own button.
#include "dialogs_fixture.h"

#include "controller/controller_host.h"
#include "controller/play_state.h"
#include "dialogs/show_all_game_dialog.h"
#include "profiles/profile.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingHost : public IControllerHost {
public:
    void ChangeScene(int, bool) override {}
    void PostQuit() override {}
    void ShowError(const std::string& text, const std::string& caption) override {
        errors.push_back(caption + ": " + text);
    }
    std::vector<std::string> errors;
};

TGame Record(int n, const char* name, bool location = false, bool subGame = false) {
    TGame record;
    record.n = n;
    record.game_name = name;
    record.Location = location;
    record.sub_game = subGame;
    return record;
}

TSubGameDesc Reach(int game, bool window) {
    TSubGameDesc entry;
    entry.game = game;
    entry.mini_window = window;
    return entry;
}

class GameList : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        SetControllerHost(&host);
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl(
            "CShowAllGameDialog", "show_all_game_dialog",
            Ctrl("<type>BackGround</type><name>BgBackGround</name><sprites><spt>a</spt></sprites>"
                 "<width>40</width><height>20</height>") +
                Ctrl("<type>Button</type><name>button_ok</name><subtype>box</subtype><width>10</width>"
                     "<height>10</height>"),
            200, 100))));
        list = FindAs<CShowAllGameDialog>("show_all_game_dialog");
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override {
        SetControllerHost(nullptr);
        g_PlayState.currentLocation = TLocation();
        g_PlayState.currentSubLocationN = 0;
        ProfileDialogsTest::TearDown();
    }
    std::vector<std::wstring> RightTexts() const {
        std::vector<std::wstring> texts;
        for (const auto& [i, row] : list->rightRows)
            texts.push_back(row.text);
        return texts;
    }

    RecordingHost host;
    CShowAllGameDialog* list = nullptr;
};

TEST_F(GameList, ALocationGameListsItselfAndWhatItReachesWithTheirKinds) {
    TSubLocation sub;
    sub.Games = {Record(0, "Hall", true), Record(1, "Chest"), Record(2, "Lamp", false, true),
                 Record(3, "Door"), Record(4, "Cellar", true)};
    sub.Games[0].subgames = {Reach(1, true), Reach(2, false), Reach(3, false), Reach(4, false)};
    sub.Games[4].subgames = {Reach(1, false), Reach(1, true)};
    list->BuildListOf(sub);

    ASSERT_EQ(list->leftRows.size(), 2u);
    EXPECT_EQ(list->leftRows.at(0).text, L"Quest Game 0(Hall)");
    EXPECT_EQ(list->leftRows.at(1).text, L"Quest Game 4(Cellar)");
    ASSERT_TRUE(list->ChooseLeftRow(0));
    // The game itself, the window game, the sub-game as a hidden-object game, a plain game without a kind;
    // another location game reached from here is not listed.
    EXPECT_EQ(RightTexts(), (std::vector<std::wstring>{L"QuestGame 0(Hall)", L"MiniGame 1(Chest)",
                                                       L"HiddenGame 2(Lamp)", L" 3(Door)"}));
    // A later entry of the same number replaces the earlier one.
    ASSERT_TRUE(list->ChooseLeftRow(1));
    EXPECT_EQ(RightTexts(), (std::vector<std::wstring>{L"MiniGame 1(Chest)", L"QuestGame 4(Cellar)"}));
    // Below the last row nothing is chosen and the right column stays.
    EXPECT_FALSE(list->ChooseLeftRow(2));
    EXPECT_EQ(RightTexts().size(), 2u);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(GameList, ReachedGamesAreLookedUpByNumberWithinTheSubLocationsNumbers) {
    // Three records numbered 0, 5 and 7: game 5 is looked up although 5 is not below the count of three
    // records; 6 lies within the numbers and is missing, so it is reported; 9 is past them (a game
    // elsewhere) and is neither looked up nor reported.
    TSubLocation sub;
    sub.Games = {Record(0, "Hall", true), Record(5, "Five", false, true), Record(7, "Seven")};
    sub.Games[0].subgames = {Reach(5, false), Reach(6, false), Reach(9, true)};
    list->BuildListOf(sub);
    ASSERT_TRUE(list->ChooseLeftRow(0));
    EXPECT_EQ(RightTexts(), (std::vector<std::wstring>{L"QuestGame 0(Hall)", L"HiddenGame 5(Five)", L" 6()",
                                                       L"MiniGame 9()"}));
    EXPECT_EQ(host.errors, (std::vector<std::string>{"Error: Can't find game with n=6"}));
}

TEST_F(GameList, TheListIsBuiltForTheCurrentSubLocation) {
    TSubLocation first;
    first.n = 0;
    first.Games = {Record(0, "Hall", true)};
    TSubLocation second;
    second.n = 3;
    second.Games = {Record(0, "Attic", true), Record(1, "Roof", true)};
    g_PlayState.currentLocation.Location = {first, second};
    struct Case {
        int sub;
        size_t rows;
        const wchar_t* first;
    };
    const Case cases[] = {
        {-1, 1, L"Quest Game 0(Hall)"}, {0, 1, L"Quest Game 0(Hall)"}, {3, 2, L"Quest Game 0(Attic)"}};
    for (const Case& c : cases) {
        g_PlayState.currentSubLocationN = c.sub;
        list->BuildList();
        ASSERT_EQ(list->leftRows.size(), c.rows) << c.sub;
        EXPECT_EQ(list->leftRows.at(0).text, c.first) << c.sub;
    }
    // A sub-location the location does not have lists nothing.
    g_PlayState.currentSubLocationN = 8;
    list->BuildList();
    EXPECT_TRUE(list->games.empty());
}

TEST_F(GameList, AMiniGameRowStartsItsGameAfresh) {
    TSubLocation sub;
    sub.n = 0;
    sub.Games = {Record(0, "Hall", true), Record(1, "Chest", false, true)};
    sub.Games[0].subgames = {Reach(1, true)};
    g_PlayState.currentLocation.Location = {sub};
    g_PlayState.currentSubLocationN = 0;
    list->BuildList();
    ASSERT_TRUE(list->ChooseLeftRow(0));
    ASSERT_EQ(RightTexts(), (std::vector<std::wstring>{L"QuestGame 0(Hall)", L"MiniGame 1(Chest)"}));
    list->Open();
    Listen(list, {GUI_EVENT_DIALOG_OK});

    // Without a player nothing is chosen.
    EXPECT_FALSE(list->ChooseRightRow(1));
    EXPECT_TRUE(list->visible);

    ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "Newcomer"));
    TSavedGameState& saved = g_ProfileManager.GetCurrentProfile()->progress.sub_location_states[0];
    for (int n : {0, 1}) {
        saved.texts_by_game[n] = "state";
        saved.texts_after_progress_by_game[n] = "after";
        saved.counters_a[n] = saved.counters_b[n] = saved.counters_c[n] = saved.counters_d[n] = 2;
        saved.points_by_game[n] = qelVector(1.0f, 2.0f);
    }
    EXPECT_FALSE(list->ChooseRightRow(2)) << "no such row";
    ASSERT_TRUE(list->ChooseRightRow(1));
    EXPECT_FALSE(list->visible);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"show_all_game_dialog:7"}));
    // The mini-game's saved state is gone, the other game's is kept.
    EXPECT_EQ(saved.texts_by_game.count(1), 0u);
    EXPECT_EQ(saved.texts_after_progress_by_game.count(1), 0u);
    EXPECT_EQ(saved.counters_a.count(1) + saved.counters_b.count(1) + saved.counters_c.count(1) +
                  saved.counters_d.count(1),
              0u);
    EXPECT_EQ(saved.points_by_game.count(1), 0u);
    EXPECT_EQ(saved.texts_by_game.at(0), "state");
    EXPECT_EQ(saved.counters_d.at(0), 2);
}

TEST_F(GameList, OnlyItsOwnButtonClosesIt) {
    Listen(list, {GUI_EVENT_DIALOG_OK, GUI_EVENT_DIALOG_CANCEL});
    list->Open();
    list->Close(false);
    list->Close(true);
    Key(27);
    Frame();
    EXPECT_TRUE(list->visible) << "cancel, OK from outside and Escape leave it open";
    EXPECT_TRUE(EventLog().empty());
    g_GuiEventRegistry.Fire(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, list->FindChild("button_ok"));
    EXPECT_FALSE(list->visible);
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"show_all_game_dialog:7"}));
}

} // namespace
