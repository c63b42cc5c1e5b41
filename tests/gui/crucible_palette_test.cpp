// The crucible (loading, pick-up, hit and miss, rest and fade-in, the flight back) and the palette (its
// drag-state table, cursors and the panel's one blink), driven by input events and the engine's timer.
#include "engine/qel_resource_manager.h"
#include "game_widgets_fixture.h"
#include "gui/crucible.h"
#include "gui/palette.h"

using namespace gamewidgets;

namespace {

class Crucible : public GameWidgetTest {
protected:
    void SetUp() override {
        GameWidgetTest::SetUp();
        // The sprites must exist before the crucible is created, since it looks them up by name in
        // the global resources, which are pointed at this manager below.
        WriteFile("crucible.res",
                  "Sprite back { rect = 0, 0, 30, 30 }\nSprite front { rect = 0, 0, 30, 30 }\n"
                  "Sprite drag { rect = 0, 0, 20, 20 }\n");
        crucibleResources = std::make_unique<qelResourceManager>(Path("crucible.res").c_str());
        g_GuiGlobalResources = crucibleResources.get();
        // The button sits at (10, 20) inside a menu at (800, 100), which gives the base position
        // (810, 120) the loading test expects.
        const std::string child = ChildFile(
            "menu_child.xml", Ctrl("<type>Button</type><name>TiegelButton</name><pos x=\"10\" y=\"20\"/>"
                                   "<width>40</width><height>40</height>"));
        ASSERT_TRUE(LoadLayout("<ctrls>" +
                               Ctrl("<type>BackGround</type><name>right_menu</name><pos x=\"800\" y=\"100\"/>"
                                    "<ext_path>" +
                                    child + "</ext_path>") +
                               Ctrl("<type>BackGround</type><name>map_levels_dialog</name>") + "</ctrls>"));
        // The offsets add to that base: the back sprite's (5, 6) gives (815, 126), the place where
        // a missed crucible must land.
        file = WriteFile("Tiegel.xml", "<Tiegel><sprite_back x=\"5\" y=\"6\">back</sprite_back>"
                                       "<sprite_before x=\"1\" y=\"2\">front</sprite_before>"
                                       "<sprite_drag>drag</sprite_drag></Tiegel>");
    }
    void TearDown() override {
        // The order matters: the crucible holds sprites of this manager, so it goes first. The
        // global pointer is then put back before the manager is freed, so it never points at a
        // destroyed object.
        CTiegel::DestroyInstance();
        g_GuiGlobalResources = globalResources;
        crucibleResources.reset();
        GameWidgetTest::TearDown();
    }
    // One update of dt seconds on the engine's timer.
    void Step(CTiegel* c, float dt) {
        // The engine's timer and the update get the same dt, so code that reads the clock and code
        // that adds up dt agree on the time passed.
        engine->Timer_Advance(dt);
        c->Update(dt);
    }
    std::unique_ptr<qelResourceManager> crucibleResources;
    std::string file;
    // Only its address is used, as a recognisable object for the crucible to hit.
    int sceneObject = 0;
};

} // namespace

TEST_F(Crucible, LoadsItsSpritesOrFailsWithoutItsParts) {
    ASSERT_TRUE(CTiegel::Create(file.c_str()));
    CTiegel* c = CTiegel::GetInstance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->backSprite, crucibleResources->GetSprite("back"));
    EXPECT_FLOAT_EQ(c->backX, 5.0f);
    EXPECT_FLOAT_EQ(c->frontY, 2.0f);
    EXPECT_EQ(c->dragSprite, crucibleResources->GetSprite("drag"));
    EXPECT_EQ(c->baseX, 810.0f);
    EXPECT_EQ(c->baseY, 120.0f);
    // The good instance is removed first. Otherwise GetInstance could not show that a failed
    // creation leaves none behind.
    CTiegel::DestroyInstance();

    const std::string wrongRoot =
        WriteFile("bad.xml", "<Crucible><sprite_drag>drag</sprite_drag></Crucible>");
    for (const std::string& path : {wrongRoot, Path("missing.xml")}) {
        EXPECT_FALSE(CTiegel::Create(path.c_str()));
        EXPECT_EQ(CTiegel::GetInstance(), nullptr);
    }
}

TEST_F(Crucible, HitRestsFadesInAndCanBeTakenAgain) {
    ASSERT_TRUE(CTiegel::Create(file.c_str()));
    CTiegel* c = CTiegel::GetInstance();
    c->SetActive(true);
    // Switching the highlight off puts the crucible below full alpha, so it refuses to be taken.
    // Switching it on makes it ready at once, with no update in between.
    c->SetHighlight(false);
    CTiegel::UpdateReadyState(nullptr, nullptr);
    EXPECT_EQ(c->state, CRUCIBLE_REST) << "a crucible below full alpha is not taken";
    c->SetHighlight(true);
    CTiegel::UpdateReadyState(nullptr, nullptr);
    EXPECT_EQ(c->state, CRUCIBLE_DRAGGING);
    Step(c, 0.1f);
    EXPECT_EQ(g_GameScreen.cursorRequest, -1);
    EXPECT_FLOAT_EQ(c->alpha, 0.0f);

    // A target turns the drop into a hit: TryDropOn returns true, passes the object out through
    // its first argument and starts the rest. The sleep value is the length of that rest in
    // seconds.
    screen.crucibleTarget = &sceneObject;
    screen.crucibleSleep = 2.0f;
    void* hit = nullptr;
    EXPECT_TRUE(c->TryDropOn(&hit, &screen));
    EXPECT_EQ(hit, &sceneObject);
    EXPECT_EQ(c->state, CRUCIBLE_REST);
    int steps = 0;
    // The rest and the fade should take 2.85 s, which is 57 steps of 0.05 s. The cap of 1000 turns
    // a fade that never ends into a failed check instead of an endless loop.
    while (c->alpha < 255.0f && steps < 1000) {
        Step(c, 0.05f);
        ++steps;
        // Alpha must stay 0 through step 39, at 1.95 s. The small margin leaves out step 40, where
        // rounding could put the product on either side of 2.
        if (steps * 0.05f < 2.0f - 1e-3f) {
            ASSERT_FLOAT_EQ(c->alpha, 0.0f);
        }
    }
    // 2 s of rest, then 255 at 300 a second.
    EXPECT_NEAR(steps * 0.05f, 2.0f + 0.85f, 0.11f);
    // Full alpha after the fade makes the crucible ready again, just as the highlight did at the
    // start.
    CTiegel::UpdateReadyState(nullptr, nullptr);
    EXPECT_EQ(c->state, CRUCIBLE_DRAGGING);
}

TEST_F(Crucible, AMissFliesBackToItsPlace) {
    struct Case {
        const char* what;
        float speed;
        void* object;
        bool game;
    };
    // The second row does have a target, but a null screen is passed, so a drop without a game
    // counts as a miss as well.
    const Case cases[] = {
        {"no object takes it", 1.3f, nullptr, true},
        {"no game", 1.3f, &sceneObject, false},
        {"speed 0 flies at 1.0", 0.0f, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_GameParams.object_to_inventory_speed = c.speed;
        ASSERT_TRUE(CTiegel::Create(file.c_str()));
        CTiegel* t = CTiegel::GetInstance();
        t->SetHighlight(true);
        // PickUp is called directly, which leaves the readiness check out of this test.
        t->PickUp();
        // The flight starts at (467, 126), 348 pixels left of its goal and at the same height, so
        // only x changes.
        t->dragX = 800.0f - 333.0f;
        t->dragY = 126.0f;
        screen.crucibleTarget = c.object;
        void* hit = nullptr;
        EXPECT_FALSE(t->TryDropOn(&hit, c.game ? &screen : nullptr));
        EXPECT_EQ(hit, nullptr);
        EXPECT_EQ(t->state, CRUCIBLE_RETURNING);
        Step(t, 0.5f);
        // Half a second at speed 1.0 is 166.5 pixels towards the back sprite's place (815, 126).
        if (c.speed == 0.0f) {
            EXPECT_NEAR(t->dragX, 467.0f + 166.5f, 0.5f);
        }
        // The flight is stepped until the crucible rests. At speed 1.0, 181.5 pixels are left
        // after the first half second, which six steps of 33.3 cover; the cap of 100 only guards
        // against a flight that never ends.
        for (int i = 0; i < 100 && t->state != CRUCIBLE_REST; ++i)
            Step(t, 0.1f);
        EXPECT_EQ(t->state, CRUCIBLE_REST);
        // The last step would carry the crucible past its place (199.8 pixels for the 181.5 left),
        // so these checks also show that it stops exactly there.
        EXPECT_FLOAT_EQ(t->dragX, 815.0f);
        EXPECT_FLOAT_EQ(t->dragY, 126.0f);
        // Each row creates its own crucible, so no state or position carries over to the next
        // speed.
        CTiegel::DestroyInstance();
    }
}

TEST_F(Crucible, TheMapDialogHidesTheButton) {
    ASSERT_TRUE(CTiegel::Create(file.c_str()));
    CTiegel* c = CTiegel::GetInstance();
    CBaseGui* map = Find("map_levels_dialog");
    // The checks come after a step because the button is expected to follow the dialog during the
    // crucible's update.
    map->SetVisible(true);
    Step(c, 0.1f);
    EXPECT_FALSE(c->button->visible);
    map->SetVisible(false);
    Step(c, 0.1f);
    EXPECT_TRUE(c->button->visible);
}

// A crucible not yet handed to the player (switched off) neither shows its button when the map closes nor
// fades in on its plate; switched on, it does both.
TEST_F(Crucible, ACrucibleSwitchedOffStaysAway) {
    ASSERT_TRUE(CTiegel::Create(file.c_str()));
    CTiegel* c = CTiegel::GetInstance();
    c->SetActive(false);
    c->SetHighlight(false);
    CBaseGui* map = Find("map_levels_dialog");
    // The map is closed explicitly, so the switched-off crucible is the only reason left for the
    // button to be hidden.
    map->SetVisible(false);
    // 40 steps of 0.05 s make 2 s, well over the 0.85 s a full fade takes at 300 a second. An
    // alpha still at 0 therefore means no fade has started, and the same time is enough to finish
    // one below.
    for (int i = 0; i < 40; ++i)
        Step(c, 0.05f);
    EXPECT_FALSE(c->button->visible);
    EXPECT_FLOAT_EQ(c->alpha, 0.0f);
    c->SetActive(true);
    for (int i = 0; i < 40; ++i)
        Step(c, 0.05f);
    EXPECT_TRUE(c->button->visible);
    EXPECT_FLOAT_EQ(c->alpha, 255.0f);
}

// ---- the palette ----

namespace {

class Palette : public GameWidgetTest {
protected:
    void SetUp() override {
        GameWidgetTest::SetUp();
        ASSERT_TRUE(
            LoadLayout("<ctrls>" + Ctrl("<type>Palette</type><name>main_palette</name>") + "</ctrls>"));
        palette = FindAs<CXPalette>("main_palette");
        ASSERT_NE(palette, nullptr);
        // The brush has type 1 and the paint type 5. The element nested in the brush repeats the
        // paint's type and stands for the brush carrying that paint, with a sprite of its own.
        TPaletteElementXML brush;
        brush.type = 1;
        brush.cursor = "hand";
        brush.position_big = {100, 100};
        TPaletteElementXML nested;
        nested.type = 5;
        brush.paints.push_back(nested);
        palette->description.Brushes.push_back(brush);
        TPaletteElementXML paint;
        paint.type = 5;
        paint.position_big = {300, 100};
        palette->description.Paints.push_back(paint);
        // Sprites are looked up by the address of an element, so the keys are taken from the
        // copies inside the description and not from the locals above. Adding brushes or paints
        // after this point could move the elements and leave the keys stale.
        TPaletteElementXML& b = palette->description.Brushes[0];
        palette->sprites[&b] = {MakeSprite("brush_small"), MakeSprite("brush_big"), nullptr, nullptr};
        palette->sprites[&b.paints[0]] = {nullptr, MakeSprite("brush_paint"), nullptr, nullptr};
        palette->sprites[&palette->description.Paints[0]] = {MakeSprite("paint_small"),
                                                             MakeSprite("paint_big"), nullptr, nullptr};
        palette->panelBig = MakeSprite("panel", 600, 300);
        palette->panelSmall = MakeSprite("panel_small", 100, 50);
        // Both lists hold element types: 1 makes the brush owned and 5 the paint. This is a
        // reference, so the values go straight into the profile.
        TPaletteProgress& progress = Profile().progress.palette;
        progress.palette_active = true;
        progress.palette_list_a = {1};
        progress.palette_list_b = {5};
        record.palette_on = true;
        screen.record = &record;
    }
    // Moves, then presses (one frame) and releases (one frame).
    void PressAt(float x, float y) {
        MoveMouse(x, y);
        // The move gets its own frame, so the palette has seen the pointer in its new place before
        // the button goes down.
        Frame();
        Button(true);
        Frame();
        Button(false);
        Frame();
    }
    CXPalette* palette = nullptr;
    TGame record;
};

} // namespace

TEST_F(Palette, FollowsItsDragStateTable) {
    // Take the brush, dip it, put it down on the panel, take it again with its paint.
    PressAt(120, 120);
    EXPECT_EQ(palette->dragState, PALETTE_BRUSH);
    EXPECT_EQ(palette->currentBrush, &palette->description.Brushes[0]);
    // The brush lies at (100, 100) and is pressed at (120, 120), so it is held 20 pixels in from
    // its corner on both axes.
    EXPECT_EQ(palette->grabOffset, qelVector(20, 20));
    EXPECT_EQ(palette->cursorIndex, 3);
    EXPECT_EQ(sprites.selectedCursors.back(), 3);

    PressAt(320, 120);
    EXPECT_EQ(palette->dragState, PALETTE_PAINTED);
    EXPECT_EQ(palette->currentPaint, &palette->description.Paints[0]);
    EXPECT_TRUE(g_GameScreen.tutorialPaintPicked);
    // The pair starts at -1, so a call that writes nothing cannot pass for a success. The result
    // is the brush's type followed by the paint's, here (1, 5).
    std::pair<int, int> pair{-1, -1};
    palette->GetDragPair(&pair);
    EXPECT_EQ(pair, std::make_pair(1, 5));

    PressAt(320, 120);
    EXPECT_EQ(palette->dragState, PALETTE_PAINTED) << "a press on a paint keeps the brush painted";
    // Put down, the brush lets its paint go; taken up again it must be dipped afresh.
    PressAt(500, 250);
    EXPECT_EQ(palette->dragState, PALETTE_PUT_DOWN);
    EXPECT_EQ(palette->currentBrush, nullptr);
    EXPECT_EQ(palette->currentPaint, nullptr);
    // Reset because it still holds (1, 5) from the call above, which would hide whether the
    // put-down brush gives a pair.
    pair = {-1, -1};
    palette->GetDragPair(&pair);
    EXPECT_EQ(pair, std::make_pair(-1, -1));
    PressAt(120, 120);
    EXPECT_EQ(palette->dragState, PALETTE_BRUSH);
    EXPECT_EQ(palette->currentBrush, &palette->description.Brushes[0]);
    EXPECT_EQ(palette->currentPaint, nullptr);
    PressAt(320, 120);
    EXPECT_EQ(palette->dragState, PALETTE_PAINTED);
    EXPECT_EQ(palette->currentPaint, &palette->description.Paints[0]);
}

TEST_F(Palette, TheNextPaletteGameStartsWithNothingInHand) {
    // Nothing in hand means all four together: the empty state, no brush, no paint and no pair. A
    // leftover in any one of them would carry over into the next game.
    const auto empty = [this](const char* what) {
        EXPECT_EQ(palette->dragState, PALETTE_EMPTY) << what;
        EXPECT_EQ(palette->currentBrush, nullptr) << what;
        EXPECT_EQ(palette->currentPaint, nullptr) << what;
        std::pair<int, int> pair{-1, -1};
        palette->GetDragPair(&pair);
        EXPECT_EQ(pair, std::make_pair(-1, -1)) << what;
    };
    // A game without the palette comes between.
    PressAt(120, 120);
    PressAt(320, 120);
    // An extra frame with the same record shows that it is the change of record that empties the
    // hand, not the passing of frames.
    Frame();
    ASSERT_EQ(palette->dragState, PALETTE_PAINTED) << "kept while the game goes on";
    TGame plain;
    screen.record = &plain;
    // The palette needs this frame to notice the game without it; switching the record there and
    // back between two frames would go unseen.
    Frame();
    screen.record = &record;
    Frame();
    empty("after a game without the palette");
    // The next game uses the palette at once.
    PressAt(120, 120);
    PressAt(320, 120);
    ASSERT_EQ(palette->dragState, PALETTE_PAINTED);
    // This record also has the palette switched on, so only its being another object tells the
    // palette that a new game has begun.
    TGame next;
    next.palette_on = true;
    screen.record = &next;
    Frame();
    empty("in the next palette game");
    // The screen keeps a pointer to the record, and next is a local, so the pointer goes back to
    // the fixture's record before next ends.
    screen.record = &record;
}

TEST_F(Palette, ABrushPressedAwayFromAnyPaintIsDropped) {
    PressAt(120, 120);
    ASSERT_EQ(palette->dragState, PALETTE_BRUSH);
    // A press this far out drops the brush entirely and leaves the state empty, unlike the press
    // at (500, 250) in the table test, which puts it down on the panel.
    PressAt(700, 600);
    EXPECT_EQ(palette->dragState, PALETTE_EMPTY);
    EXPECT_EQ(palette->currentBrush, nullptr);
    std::pair<int, int> pair{-1, -1};
    palette->GetDragPair(&pair);
    EXPECT_EQ(pair, std::make_pair(-1, -1));
}

TEST_F(Palette, WithoutPaintsOrInSmallModeNothingIsTaken) {
    struct Case {
        const char* what;
        bool paints;
        bool paletteOn;
    };
    // Each row takes away one condition and keeps the other, so either one alone is enough to stop
    // the brush from being taken.
    for (const Case& c : {Case{"no paint owned", false, true}, Case{"small panel", true, false}}) {
        SCOPED_TRACE(c.what);
        Profile().progress.palette.palette_list_b = c.paints ? std::vector<int>{5} : std::vector<int>{};
        record.palette_on = c.paletteOn;
        // Cleared for each row, so the empty list below shows that this row's press did not even
        // change the cursor.
        sprites.selectedCursors.clear();
        PressAt(120, 120);
        EXPECT_EQ(palette->dragState, PALETTE_EMPTY);
        EXPECT_TRUE(sprites.selectedCursors.empty());
    }
}

TEST_F(Palette, TheSmallPanelBlinksOncePerPlayer) {
    record.palette_on = false;
    Frame();
    // One long frame passes the 2 s wait and already counts as the first frame of the blink, hence
    // the + 1 in the count below.
    Frame(2.1f);
    int frames = 0;
    // The end of the blink is read from the profile's palette_opened flag, which is also what
    // keeps it from starting again. The cap of 200 ends the loop if the flag is never set.
    while (!Profile().progress.palette.palette_opened && frames < 200) {
        Frame();
        ++frames;
    }
    // The frame that passed the 2 s was the first of the blink.
    EXPECT_EQ(frames + 1, 63);
    // Another 3 s is longer than the first wait, so a second blink would have begun by now and its
    // alpha would show in the frames that follow.
    Frame(3.0f);
    Frames(5);
    EXPECT_EQ(palette->panelBlinkAlpha, 0);
}

// The palette's "palette_xml" is a data path like every file name data gives: a full name or one that climbs
// out of the data folder is refused unread with a log line naming it, even when the file is there.
TEST_F(Palette, ItsDescriptionIsReadOnlyThroughADataPath) {
    // The same valid text is written inside and outside the data folder, so a refused name cannot
    // be explained by a missing or broken file.
    const std::string text = "<palette_desc><back_big>panel</back_big></palette_desc>";
    WriteFile("pal.xml", text);
    // The folder is a sibling of the data folder, which lets "../" and its name reach it. The
    // process id keeps runs going on at the same time apart.
    const std::filesystem::path outside =
        folder.parent_path() / ("qel_palette_" + std::to_string(::getpid()));
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "pal.xml") << text;
    // The second name is the full path of the very file that the first one loads, so it is the
    // form of the name that decides, not where the file lies.
    struct Case {
        std::string name;
        bool loads;
    } cases[] = {
        {"pal.xml", true},
        {Path("pal.xml"), false},
        {(outside / "pal.xml").string(), false},
        {"../" + outside.filename().string() + "/pal.xml", false},
    };
    for (const Case& c : cases) {
        // A new palette for each name, so an empty back_big means nothing was read and not that an
        // earlier value was lost.
        CXPalette fresh;
        fresh.LoadDescription(c.name.c_str());
        EXPECT_EQ(fresh.description.back_big, c.loads ? "panel" : "") << c.name;
        if (!c.loads) {
            const std::string log = EngineLog();
            // The log may hold lines from earlier names, so the last mention of this name is taken
            // and the reason is searched for from there on.
            const size_t at = log.rfind(c.name);
            ASSERT_NE(at, std::string::npos) << log;
            EXPECT_NE(log.find("not a data path", at), std::string::npos) << log.substr(at);
        }
    }
    // This folder lies beside the fixture's own, so the test removes it itself.
    std::filesystem::remove_all(outside);
}
