// The chip object: its look machine (refusals, sounds, hover), animations by layer count, the end of a
// look's animations (idle variants, a lost layer, removal once accepted), the delayed bonus effect and
// the emitters it owns, and its effects drawn no more opaque than the game window it is drawn in.
#include "match3_fixture.h"

#include "modules/particles/mp_manager.h"

namespace {

// The tests drive a single chip by hand: they put requests to it, call its Update or Render
// directly, and read its fields, so the number of frames and the time step are exactly what the
// test says.
class Chip : public Match3Test {
protected:
    // Starts a game from a one-level description and returns the chip made in cell 0, or null when
    // the description makes none, so callers check the result before using it. The start is
    // checked with EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a
    // value.
    CMatch3WorldObject* MakeChip(const std::string& kinds = "1", const std::string& iterations = "0") {
        LevelSpec spec;
        spec.kinds = {kinds};
        spec.iterations = {iterations};
        EXPECT_TRUE(StartGame(LevelDesc(spec)));
        // The slots are emptied so that the chip in cell 0 is the one created here and not one
        // dealt by the start of the game.
        board->chips.assign(board->cells.size(), nullptr);
        CMatch3WorldObject* chip = board->CreateChip(0, "red");
        // Forgetting comes last, so the counts a test reads afterwards hold just the sounds of its
        // own requests.
        ForgetSounds();
        return chip;
    }
    int Sounds(const char* name) { return SoundsPlayed(name); }
    // Advances the chip alone by frames * dt seconds, so 6 frames at the default step are 0.3 s.
    // The object manager is not updated here; a test that waits for a chip's removal has to do
    // that itself.
    void Run(CMatch3WorldObject* chip, int frames, float dt = 0.05f) {
        for (int i = 0; i < frames; ++i)
            chip->Update(dt);
    }
};

// Requests are applied in order, and what is checked is the state they leave, the hover flag and
// the sounds. A refused request must leave no trace: in {12, 5, 0, 4} the first one sticks and
// plays its sound once, and the closing 4 neither sets the hover flag nor plays the over sound.
TEST_F(Chip, LookRequestsFollowTheStateTable) {
    struct Case {
        const char* what;
        std::vector<int> requests;
        int state;
        bool hovered;
        int over, select, accepted; // sounds played by the requests
    } cases[] = {
        {"over twice", {4, 4}, 4, true, 1, 0, 0},
        {"over then plain", {4, 0}, 0, false, 1, 0, 0},
        {"accepted ignores everything", {12, 5, 0, 4}, 12, false, 1, 0, 1},
        {"selected refuses over-artefact", {7, 6}, 7, false, 0, 1, 0},
        {"selected refuses idle", {7, 3}, 7, false, 0, 1, 0},
        {"falling refuses a look", {5, 0}, 5, false, 0, 0, 0},
        {"falling takes accepted", {5, 12}, 12, false, 0, 0, 1},
        {"losing a layer refuses a look", {9, 1}, 9, false, 0, 0, 0},
        {"back to plain", {1, 13}, 0, false, 0, 0, 0},
        {"blocked look", {2}, 2, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new chip for each case, since a state such as 12 refuses what follows and would spoil
        // the next case.
        CMatch3WorldObject* chip = MakeChip();
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->state, 0) << c.what;
        for (int request : c.requests)
            chip->SetMatchState(request, 0);
        EXPECT_EQ(chip->state, c.state) << c.what;
        EXPECT_EQ(chip->hovered, c.hovered) << c.what;
        EXPECT_EQ(Sounds("over_counter"), c.over) << c.what;
        EXPECT_EQ(Sounds("select_counter"), c.select) << c.what;
        EXPECT_EQ(Sounds("accepted_counter"), c.accepted) << c.what;
    }
    CMatch3WorldObject* chip = MakeChip();
    // Request 13 is not kept as a state: it resolves to the base look, which is 0 for this chip.
    chip->SetMatchState(13, 0);
    EXPECT_EQ(chip->base_look, 0);
    // With the pending flag set, the same request 1 that otherwise gives state 1 ends in state 8.
    chip->idle_pending = true;
    chip->SetMatchState(1, 0);
    EXPECT_EQ(chip->state, 8) << "the idle variant of the blocked look";
}

TEST_F(Chip, AnimationsAreChosenByLayerCountAndLooksNeedAPlainAnimation) {
    CMatch3WorldObject* chip = MakeChip();
    // Made-up ids replace the lists of look 9, so that the number returned tells which entry was
    // picked. The second list is left empty on purpose.
    chip->state_anims[9] = {{31, 32, 33}, {}};
    struct Case {
        int layers;
        bool listB;
        // The layer count is used as an index held within the list: 1 gives the second entry, 7
        // goes past the end and gives the last, 33, and -3 gives the first, 31. An empty list
        // gives -1.
        int animation;
    } cases[] = {{0, false, 31}, {1, false, 32}, {7, false, 33}, {-3, false, 31}, {0, true, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(chip->GetStateAnimation(9, c.layers, c.listB), c.animation) << c.layers;
        // Nothing has requested a look, so it is the lookup itself that moves the chip from state
        // 0 to 9.
        EXPECT_EQ(chip->state, 9);
    }
    EXPECT_EQ(chip->GetStateAnimation(6, 0, false), -1);
    // A description without a plain look makes no chip.
    g_worldObjectManager.DestroyGameFields(board.get());
    WriteChips({{.name = "red", .plainLook = false}});
    CMatch3WorldObject* none = MakeChip();
    EXPECT_EQ(none, nullptr);
    // A failed creation must also leave the cell empty, not just return null.
    EXPECT_EQ(board->ChipAtCell(0), nullptr);
}

// An animation named by several looks (or by both lists of one) is made once and deleted once when the
// chip goes.
TEST_F(Chip, AnAnimationNamedTwiceIsOneInstanceMadeAndDeletedOnce) {
    // The description is built in code, written out as XML and loaded back, so the bindings reach
    // the chip the same way as those of a chip file.
    THidingObjectDesc d;
    d.name = d.name_desc = d.type = "red";
    d.sprite = "pic.png";
    auto bind = [&](const char* look, std::vector<std::string> first, std::vector<std::string> second) {
        TWorldAnimBind b;
        b.name = look;
        b.states = std::move(first);
        b.states_second = std::move(second);
        d.animation_descs.push_back(b);
    };
    bind("base_default", {"shine", "glow"}, {"shine"});
    bind("idle", {"glow"}, {});
    // The same name twice in one list keeps both entries, but they hold the same id.
    bind("accepted", {"burst", "burst"}, {});
    TiXmlElement root("Object");
    WriteXmlStruct(root, d);
    TiXmlPrinter printer;
    root.Accept(&printer);
    LoadChipFiles({{"chips/red.xml", printer.CStr()}});
    animations.Declare({"shine", "glow", "burst"});
    CMatch3WorldObject* chip = MakeChip();
    ASSERT_NE(chip, nullptr);
    const TChipStateAnims& plain = chip->state_anims[kChipPlain];
    ASSERT_EQ(plain.a.size(), 2u);
    ASSERT_EQ(plain.b.size(), 1u);
    // The ids are copied out, and the burst list below is copied whole, because they are looked up
    // after the chip and its lists are gone.
    const int shine = plain.a[0], glow = plain.a[1];
    EXPECT_NE(shine, glow);
    EXPECT_EQ(plain.b[0], shine);
    EXPECT_EQ(chip->state_anims[kChipIdle].a, std::vector<int>{glow});
    const std::vector<int> burst = chip->state_anims[kChipAccepted].a;
    ASSERT_EQ(burst.size(), 2u);
    EXPECT_EQ(burst[0], burst[1]);
    // The three bindings hold six entries in all (shine, glow, shine, then glow, then burst
    // twice), yet just three instances exist.
    EXPECT_EQ(g_AnimationManager.instances.size(), 3u) << "one instance per name";
    for (const char* name : {"shine", "glow", "burst"})
        EXPECT_EQ(g_AnimationManager.definitions[name].useCount, 1) << name;

    CWorldObject* gone = chip;
    g_worldObjectManager.DeleteObject(gone);
    // The saved ids must no longer resolve, which shows that the instances went with the chip.
    for (int id : {shine, glow, burst[0]})
        EXPECT_EQ(g_AnimationManager.GetInstanceEntry(id), nullptr) << id;
    EXPECT_TRUE(g_AnimationManager.instances.empty());
    // Each instance was deleted, and with the last use of its name its pictures were released.
    for (const char* name : {"shine", "glow", "burst"}) {
        EXPECT_EQ(g_AnimationManager.definitions[name].useCount, 0) << name;
        EXPECT_EQ(g_AnimationManager.definitions[name].resources, nullptr) << name;
    }
}

// Every chip of a description binds its looks as the first one did, from what the description's bindings
// were worked out to make once: a look bound again takes the later lists, a main look's instances loop,
// and every instance a chip made goes with it, also those of the binding that was replaced.
TEST_F(Chip, ChipsOfOneDescriptionBindTheSameLooksAndDeleteAllTheyMade) {
    THidingObjectDesc d;
    d.name = d.name_desc = d.type = "red";
    d.sprite = "pic.png";
    auto bind = [&](const char* look, std::vector<std::string> first, std::vector<std::string> second) {
        TWorldAnimBind b;
        b.name = look;
        b.states = std::move(first);
        b.states_second = std::move(second);
        d.animation_descs.push_back(b);
    };
    bind("base_default", {"shine"}, {});
    bind("idle", {"glow"}, {});
    // The second binding of "base_default" replaces the first: its lists become burst and glow,
    // and no look refers to shine any more.
    bind("base_default", {"burst"}, {"glow"});
    TiXmlElement root("Object");
    WriteXmlStruct(root, d);
    TiXmlPrinter printer;
    root.Accept(&printer);
    LoadChipFiles({{"chips/red.xml", printer.CStr()}});
    animations.Declare({"shine", "glow", "burst"});
    // Two cells this time, so that a second chip of the same description fits beside the first.
    CMatch3WorldObject* first = MakeChip("11", "00");
    ASSERT_NE(first, nullptr);
    const TObjectDesc* desc = first->GetDesc();
    ASSERT_NE(desc, nullptr);
    // The plan's address is kept to compare with the one the second chip sees: the same address
    // means that it was shared and not built again.
    const TAnimBindPlan* plan = desc->bind_plan.get();
    ASSERT_NE(plan, nullptr);
    // Created on the running board; MakeChip would start another game and empty the slots.
    CMatch3WorldObject* second = board->CreateChip(1, "red");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetDesc()->bind_plan.get(), plan) << "the bindings are worked out once";
    // Goes from an instance id to the name of its definition, and gives "none" for an id that no
    // longer has an instance, so a mismatch shows as a readable name.
    auto nameOf = [](int id) {
        const TAnimationIdEntry* entry = g_AnimationManager.GetInstanceEntry(id);
        return entry && entry->instance ? entry->instance->definition->name : std::string("none");
    };
    for (CMatch3WorldObject* chip : {first, second}) {
        const TChipStateAnims& plain = chip->state_anims[kChipPlain];
        ASSERT_EQ(plain.a.size(), 1u);
        ASSERT_EQ(plain.b.size(), 1u);
        EXPECT_EQ(nameOf(plain.a[0]), "burst") << "the later binding of the look";
        EXPECT_EQ(nameOf(plain.b[0]), "glow");
        const std::vector<int>& idle = chip->state_anims[kChipIdle].a;
        ASSERT_EQ(idle.size(), 1u);
        EXPECT_EQ(idle[0], plain.b[0]) << "one instance per name";
    }
    // Instances are shared between the looks of one chip but not between chips, so two chips can
    // play the same animation independently.
    EXPECT_NE(first->state_anims[kChipPlain].a[0], second->state_anims[kChipPlain].a[0]);
    EXPECT_EQ(g_AnimationManager.instances.size(), 6u) << "shine, glow and burst for each chip";
    // Each chip made a shine instance although the replaced binding was the one that named it.
    // Such instances are in no list of the chip, so deletion has to find them some other way than
    // through its looks.
    EXPECT_EQ(g_AnimationManager.definitions["shine"].useCount, 2);

    for (CMatch3WorldObject* chip : {first, second}) {
        CWorldObject* gone = chip;
        g_worldObjectManager.DeleteObject(gone);
    }
    EXPECT_TRUE(g_AnimationManager.instances.empty()) << "the replaced binding's instances go too";
    for (const char* name : {"shine", "glow", "burst"}) {
        EXPECT_EQ(g_AnimationManager.definitions[name].useCount, 0) << name;
        EXPECT_EQ(g_AnimationManager.definitions[name].resources, nullptr) << name;
    }
}

TEST_F(Chip, AtTheEndOfItsAnimationsAChipLosesALayerOrGoesAway) {
    CMatch3WorldObject* chip = MakeChip("2", "3");
    // The second argument is the layer count. The chip rests in look 1 with two layers; look 9
    // then runs out within the 0.3 s below, takes one layer off and returns the chip to look 1.
    chip->SetMatchState(1, 2);
    chip->SetMatchState(9, 2);
    EXPECT_EQ(chip->state, 9);
    Run(chip, 6);
    EXPECT_EQ(chip->state, 1);
    EXPECT_EQ(chip->layers, 1);

    // An accepted chip waits while the board is not ready, then hands itself over and goes.
    chip->SetMatchState(12, 0);
    board->board_ready = false;
    // These 0.4 s pass with the board not ready, and the chip must still be there at the end.
    for (int i = 0; i < 8; ++i) {
        chip->Update(0.05f);
        // The manager runs with a zero step, so the chip's time moves on only through its own
        // Update above.
        g_worldObjectManager.Update(0.0f);
    }
    EXPECT_TRUE(g_worldObjectManager.ContainsObject(chip));
    board->board_ready = true;
    for (int i = 0; i < 8; ++i) {
        // Checked before the chip is touched: once the manager has dropped it, the pointer may
        // only be looked up, not followed.
        if (!g_worldObjectManager.ContainsObject(chip))
            break;
        chip->Update(0.05f);
        g_worldObjectManager.Update(0.0f);
    }
    EXPECT_FALSE(g_worldObjectManager.ContainsObject(chip));
    // The board forgot it.
    EXPECT_EQ(board->ChipAtCell(0), nullptr);
}

TEST_F(Chip, IdleVariantsHoverZoomAndTheBeginDelay) {
    CMatch3WorldObject* chip = MakeChip();
    // Equal bounds leave no room for chance in the idle pause, which makes the frame counts below
    // exact.
    chip->idle_min = chip->idle_max = 0.2f;
    chip->idle_delay = 0.2f;
    chip->phase = 1;
    // 5 frames are 0.25 s, just past the 0.2 s delay, so the idle variant has started; the next 4
    // frames see it end and the plain look return.
    Run(chip, 5);
    EXPECT_EQ(chip->state, 3) << "the idle variant of the plain look";
    Run(chip, 4);
    EXPECT_EQ(chip->state, 0);

    chip->SetMatchState(4, 0);
    chip->phase = 1;
    // A full second, five times the idle pause, without an idle variant starting; it is also long
    // enough for the zoom to reach its full 1.1.
    Run(chip, 20);
    EXPECT_EQ(chip->state, 4) << "a hovered chip keeps its look";
    EXPECT_FLOAT_EQ(chip->display_scale, 1.1f);
    EXPECT_FLOAT_EQ(chip->GetScale(), 1.1f);
    chip->ClearHover();
    chip->SetMatchState(0, 0);

    // In phase 0 the begin delay of 3 s holds everything back. The 0.2 s run here would use up an
    // idle delay of 0.1 s, yet neither the delay nor the scale may move.
    chip->phase = 0;
    chip->anim_begin = 3.0f;
    chip->idle_delay = 0.1f;
    const float scale = chip->display_scale;
    Run(chip, 4);
    EXPECT_FLOAT_EQ(chip->idle_delay, 0.1f);
    EXPECT_FLOAT_EQ(chip->display_scale, scale);
}

TEST_F(Chip, TheBonusEffectStartsAfterItsDelayAndOnlyOwnedEmittersAreDestroyed) {
    DeclareEffects({"spark"});
    MP_Manager& emitters = MP_Manager::GetInstance();
    // This emitter belongs to someone else.
    const int foreign = g_particleManager.CreateEmitter("spark");
    ASSERT_NE(foreign, -1);
    CMatch3WorldObject* plain = MakeChip();
    EXPECT_EQ(plain->bonus_emitter, -1);
    // Counted after the chip is made, so the comparison covers just its acceptance and deletion.
    // Both must leave emitters alone while bonus_emitter is -1.
    const int alive = emitters.GetEmitterCount();
    plain->SetMatchState(12, 0);
    CWorldObject* gone = plain;
    g_worldObjectManager.DeleteObject(gone);
    EXPECT_EQ(emitters.GetEmitterCount(), alive) << "a chip destroyed an emitter it does not own";
    EXPECT_NE(emitters.GetEmitter(foreign), nullptr);

    board->chips.assign(board->cells.size(), nullptr);
    CMatch3WorldObject* chip = board->CreateChip(0, "red");
    chip->bonus_emitter = g_particleManager.CreateEmitter("spark");
    // Acceptance resets bonus_emitter to -1, so the id is saved to look the emitter up afterwards.
    const int own = chip->bonus_emitter;
    ASSERT_NE(own, -1);
    chip->SetActionTime(0.5f);
    EXPECT_TRUE(chip->special_active);
    // Two steps of 0.25 s add up to exactly 0.5 s, with no rounding in binary floats. The effect
    // is still off at that point and starts on the next frame.
    Run(chip, 2, 0.25f);
    EXPECT_FALSE(g_particleManager.IsEmitterActive(own));
    Run(chip, 1, 0.25f);
    EXPECT_TRUE(g_particleManager.IsEmitterActive(own));
    // The emitter is destroyed as soon as the chip is accepted, without waiting for the chip's
    // removal.
    chip->SetMatchState(12, 0);
    EXPECT_EQ(chip->bonus_emitter, -1);
    EXPECT_EQ(emitters.GetEmitter(own), nullptr);
    EXPECT_NE(emitters.GetEmitter(foreign), nullptr);
}

// A chip drawn in a game window (the controller draws the window game's objects) draws its bonus effect and
// its teleport effect no more opaque than the window's fade, as its looks are; drawn as the scene, opaque.
TEST_F(Chip, ItsEffectsFadeWithTheWindowItIsDrawnIn) {
    DeclareEffects({"spark"});
    CMatch3WorldObject* chip = MakeChip();
    // Both emitters use the same effect and are told apart by id, which is how the checks below
    // know which was drawn last.
    chip->bonus_emitter = g_particleManager.CreateEmitter("spark");
    chip->teleport_emitter = g_particleManager.CreateEmitter("spark");
    ASSERT_NE(chip->bonus_emitter, -1);
    ASSERT_NE(chip->teleport_emitter, -1);
    chip->draw_effect = true;
    const struct {
        bool inWindow;
        float windowAlpha;
        int expected;
    } cases[] = {{true, 90.0f, 90}, {true, 0.0f, 0}, {true, 255.0f, 255}, {false, 90.0f, 255}};
    for (const auto& c : cases) {
        game.renderingInWindow = c.inWindow;
        game.windowAlpha = c.windowAlpha;
        // The teleport effect is drawn last: with it gone, the bonus effect is the last one drawn.
        for (const int teleport : {chip->teleport_emitter, -1}) {
            // The real id is put back right after Render, so the chip keeps its emitter and the
            // next case again starts with both effects.
            const int kept = chip->teleport_emitter;
            chip->teleport_emitter = teleport;
            chip->Render();
            chip->teleport_emitter = kept;
            EXPECT_EQ(g_particleManager.LastDrawnEmitter(), teleport != -1 ? teleport : chip->bonus_emitter);
            EXPECT_EQ(g_particleManager.LastDrawnAlphaLimit(), c.expected)
                << c.inWindow << " " << c.windowAlpha << " teleport " << teleport;
        }
    }
    game.renderingInWindow = false;
    game.windowAlpha = 255.0f;
}

} // namespace
