// The object balloon's flight in, showing time and flight out; the global object found window's effect;
// the tutorial cards and the rule that shows a game type's card once.
#include "dialogs_fixture.h"

#include "dialogs/global_object_find_dialog.h"
#include "dialogs/hint_object_dialog.h"
#include "dialogs/tutorial_dialog.h"
#include "fixtures/working_folder.h"
#include "profiles/profile.h"
#include "profiles/profile_paths.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

// Shared ground for the balloon, found-window and tutorial fixtures. SetUp gives each test a
// current player and data names that resolve inside the test's own folder. A derived fixture calls
// this SetUp first, then writes its own files and loads its layout, since both need the folder and
// the declared effects in place.
class SceneBalloonsTest : public DialogsTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so all that is added here lives
        // inside its lifetime.
        DialogsTest::SetUp();
        // "sparkle" is an effect of the test's; any other name makes no emitter.
        DeclareEffects({"sparkle"});
        UseSoundTable();
        // The last argument makes setenv replace a value that is already there. XDG_DATA_HOME is
        // the base directory for a user's data, so the test names its own one before any profile
        // is created.
        setenv("XDG_DATA_HOME", Path("share").c_str(), 1);
        g_GameParams.publisher = "Pub";
        g_GameParams.company = "Co";
        g_GameParams.game_tech_name = "Balloons";
        // Reset once the variable and the three names are set and before the profile is created,
        // so that no path from an earlier test is carried into this one.
        ResetGamePath();
        g_ProfileManager.Reset();
        // A fatal failure returns from this function only: a derived SetUp still goes on, but
        // GoogleTest then leaves out the test body and still calls TearDown.
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Tester", "Recruit"));
        g_ProfileManager.SelectProfile(L"Tester");
        // Data names are read from the test's folder, by the data reader and by the engine's resources.
        here = std::make_unique<CWorkingFolder>(folder);
        engine->programFolder = folder.string() + "/";
    }
    // The working folder is given up before the base fixture is torn down. The profile manager and
    // the game path are global, so they are reset here as well, or the next test would start with
    // this one's player.
    void TearDown() override {
        here.reset();
        g_ProfileManager.Reset();
        ResetGamePath();
        DialogsTest::TearDown();
    }
    // Counts the log entries equal to the whole string, not those that contain it. The log holds
    // what the fixture listened for, so an event that was never asked for with Listen counts as 0.
    int Count(const std::string& event) const {
        int n = 0;
        for (const std::string& e : EventLog())
            n += e == event;
        return n;
    }

    // Held by pointer so that TearDown can end its life before the base fixture's, instead of
    // leaving it to the fixture's destructor. It is null outside that span.
    std::unique_ptr<CWorkingFolder> here;
};

// --- the object balloon ---

class ObjectBalloonTest : public SceneBalloonsTest {
protected:
    void SetUp() override {
        SceneBalloonsTest::SetUp();
        // Balloon() names this file in its Resources element. "back" is the balloon's background
        // there, and "key_pic" is the picture that an entry can ask for after a bar.
        WriteFile("balloon.res",
                  "Sprite back { rect = 0, 0, 64, 32 }\nSprite key_pic { rect = 0, 0, 8, 8 }\n");
        // The child names matter: the tests look up "MainBackGround" and "text_desc" and expect
        // the description's sprite and text to arrive in them.
        ASSERT_TRUE(LoadLayout(Ctrls(
            DialogCtrl("CHintObjectDialog", "hint_obj_dialog",
                       Ctrl("<type>BackGround</type><name>MainBackGround</name>") +
                           Ctrl("<type>Text</type><name>text_desc</name><font_name>main</font_name>")))));
        balloon = FindAs<CHintObjectDialog>("hint_obj_dialog");
        ASSERT_NE(balloon, nullptr);
        // Without this the log would hold no event of the balloon, and the counts of
        // "hint_obj_dialog:7" would stay at 0.
        Listen(balloon, {GUI_EVENT_DIALOG_OK});
    }
    // A balloon file with the given texts, flying from (-300, 100) to (20, 100).
    std::string Balloon(const std::vector<std::string>& texts, const char* root = "Desc") {
        // Each text becomes one action element and is put in unescaped, so callers must pass texts
        // without XML markup characters. The number of texts also goes into the size attribute
        // further down.
        std::string list;
        for (const std::string& t : texts)
            list += "<action>" + t + "</action>";
        // The root name is a parameter so that a file can be right in everything but its root.
        // Some values differ from what the tests expect after loading: time_view is 4 while a
        // 30-character text shows for 3 seconds, and the text's size of 200.7 by 50.2 is cut to
        // 200 by 50.
        return std::string("<") + root +
               "><Resources>balloon.res</Resources><Dialog><Sprite_Back>back</Sprite_Back>"
               "<first_position><x>-300</x><y>100</y></first_position><view_position><x>20</x><y>100</y></"
               "view_position>"
               "<interpolate_coeff>1</interpolate_coeff><time_view>4</time_view>"
               "<text_position><x>10</x><y>12</y></text_position><width_text>200.7</"
               "width_text><height_text>50.2</height_text>"
               "<list_text size=\"" +
               std::to_string(texts.size()) + "\">" + list + "</list_text></Dialog></" + root + ">";
    }
    // Gives null if the child is missing or is no CText. The tests use the result unchecked, which
    // holds as long as the layout of SetUp is loaded.
    CText* Text() { return dynamic_cast<CText*>(balloon->FindChild("text_desc")); }

    // Points into the loaded layout and is not deleted here.
    CHintObjectDialog* balloon = nullptr;
};

// Follows one balloon through its states in order: flying in, showing, flying out, idle. Each
// stage is run in steps of 0.02 s until the state changes, and the position, time and events are
// checked at each change.
TEST_F(ObjectBalloonTest, FliesInShowsForItsTextsTimeAndFliesOut) {
    // Set before the description is loaded, because the showing time is already fixed when
    // LoadDescription returns.
    g_GameParams.dialog_timeByText_coeff = 0.0f;
    // A key of 30 characters reads as itself without a localised text: 30 x 0.1 s.
    const std::string key = "a_thirty_character_balloon_key";
    // The expected 3.0 s rests on this length, so a changed key fails here and not in the timing
    // below.
    ASSERT_EQ(key.size(), 30u);
    WriteFile("desc.xml", Balloon({key}));
    ASSERT_TRUE(balloon->LoadDescription("desc.xml"));
    // Loading alone puts the balloon at its start position in the flying-in state. Open comes
    // later and only then is the sound heard.
    EXPECT_EQ(balloon->balloonState, CHintObjectDialog::BalloonFlyingIn);
    EXPECT_FLOAT_EQ(balloon->viewTime, 3.0f);
    EXPECT_EQ(balloon->position, qelVector(-300, 100));
    EXPECT_EQ(Text()->position, qelVector(10, 12));
    EXPECT_EQ(Text()->rect.width, 200);
    EXPECT_EQ(Text()->rect.height, 50);
    // Widening byte by byte is right only because the key is plain ASCII.
    EXPECT_EQ(Text()->text, std::wstring(key.begin(), key.end()));
    EXPECT_EQ(balloon->FindChild("MainBackGround")->GetCurrentSprite(), balloon->backSprite);
    // Two null pointers would pass the comparison above, so the sprite must also be shown to
    // exist.
    ASSERT_NE(balloon->backSprite, nullptr);
    balloon->Open();
    EXPECT_EQ(SoundCount("hint_object_dialog"), 1);
    EXPECT_TRUE(balloon->IsModeless());
    // A point one unit inside the balloon's corner is not hit, so the open balloon does not take
    // the pointer from what lies under it.
    EXPECT_FALSE(balloon->HitTest(balloon->position.x + 1, balloon->position.y + 1));

    // In: the balloon moves toward its view position, never past it.
    float lastX = balloon->position.x;
    // The frame limit ends the loop after 500 x 0.02 = 10 s if the balloon never arrives. The
    // state check after the loop then reports it instead of the test hanging.
    int frames = 0;
    while (balloon->balloonState == CHintObjectDialog::BalloonFlyingIn && frames < 500) {
        Frame(0.02f);
        EXPECT_GE(balloon->position.x, lastX);
        EXPECT_LE(balloon->position.x, 20.0f);
        lastX = balloon->position.x;
        ++frames;
    }
    ASSERT_EQ(balloon->balloonState, CHintObjectDialog::BalloonShowing);
    // More than one frame shows that the balloon travelled and did not jump to its place.
    EXPECT_GT(frames, 1);
    // Compared exactly: the flight must end on the view position itself, not merely near it.
    EXPECT_EQ(balloon->position, qelVector(20, 100));
    // Showing for the text's time.
    float shown = 0.0f;
    while (balloon->balloonState == CHintObjectDialog::BalloonShowing && shown < 10.0f) {
        Frame(0.02f);
        shown += 0.02f;
    }
    // The time is counted in whole frames, so the tolerance of 0.05 s leaves room for two and a
    // half of them.
    EXPECT_NEAR(shown, 3.0f, 0.05f);
    EXPECT_EQ(balloon->balloonState, CHintObjectDialog::BalloonFlyingOut);
    // The event belongs to the end of the flight out. While the balloon is still leaving, it must
    // not have been sent.
    EXPECT_EQ(Count("hint_obj_dialog:7"), 0);
    // Out: back to the start position, then closed.
    for (int i = 0; i < 500 && balloon->balloonState != CHintObjectDialog::BalloonIdle; ++i)
        Frame(0.02f);
    EXPECT_EQ(balloon->balloonState, CHintObjectDialog::BalloonIdle);
    EXPECT_EQ(balloon->position, qelVector(-300, 100));
    EXPECT_EQ(Count("hint_obj_dialog:7"), 1);
    EXPECT_FALSE(balloon->visible);
}

// Runs the same balloon three times: a click that is not allowed, an allowed click and an allowed
// tap. Loading the description again puts the balloon back at the start of its flight for each
// case.
TEST_F(ObjectBalloonTest, AClickShortensTheShowingOnlyWhenTheGameAllowsIt) {
    WriteFile("desc.xml", Balloon({"short"}));
    // A tap (press and release within one frame, never seen held) is a click as well.
    for (const auto& [allowed, tap] :
         {std::pair{false, false}, std::pair{true, false}, std::pair{true, true}}) {
        g_GameParams.allow_hide_object_dialog_by_lbm = allowed;
        ASSERT_TRUE(balloon->LoadDescription("desc.xml"));
        balloon->Open();
        // The click has to fall in the showing state, so the flight in is run to its end first.
        for (int i = 0; i < 500 && balloon->balloonState == CHintObjectDialog::BalloonFlyingIn; ++i)
            Frame(0.02f);
        ASSERT_EQ(balloon->balloonState, CHintObjectDialog::BalloonShowing);
        if (tap)
            TapAt(500, 500);
        else
            ClickAt(500, 500);
        // Checked straight after the click with no further frames run here, so a change of state
        // comes from the click and not from the showing time running out.
        EXPECT_EQ(balloon->balloonState,
                  allowed ? CHintObjectDialog::BalloonFlyingOut : CHintObjectDialog::BalloonShowing)
            << allowed << " " << tap;
        // The limit is 800 frames, or 16 s, because in the refused case the rest of the showing
        // time has to pass before the flight out. The balloon must be idle again before the next
        // case opens it.
        for (int i = 0; i < 800 && balloon->balloonState != CHintObjectDialog::BalloonIdle; ++i)
            Frame(0.02f);
        EXPECT_EQ(balloon->balloonState, CHintObjectDialog::BalloonIdle);
    }
}

// An entry may be a text, a bar and a sprite name. If the name is found in the balloon's resources
// the picture takes the place of the text; if it is not found, or there is no bar, the text is
// shown.
TEST_F(ObjectBalloonTest, AnEntryWithASpriteOfTheResourcesShowsThePicture) {
    struct Case {
        const char* entry;
        bool picture;
    } cases[] = {{"look|key_pic", true}, {"look|no_such_picture", false}, {"look", false}};
    for (const Case& c : cases) {
        WriteFile("desc.xml", Balloon({c.entry}));
        ASSERT_TRUE(balloon->LoadDescription("desc.xml")) << c.entry;
        ASSERT_EQ(balloon->desc.Dialog.list_text.size(), 1u);
        // The bar and the sprite name are cut off at loading, whether or not the sprite exists:
        // "look|no_such_picture" is kept as "look".
        EXPECT_EQ(balloon->desc.Dialog.list_text[0], "look");
        if (c.picture) {
            EXPECT_EQ(Text()->GetCurrentSprite(), balloon->resources->GetSprite("key_pic")) << c.entry;
            EXPECT_EQ(Text()->text, L"") << c.entry;
        } else {
            EXPECT_EQ(Text()->text, L"look") << c.entry;
        }
    }
}

// Loads a good file first, then four bad ones. A refused load empties the description and its
// sprite names but leaves the position and the shown text of the good file as they were.
TEST_F(ObjectBalloonTest, FilesOutsideTheDataOrOfAnotherRootAreRefused) {
    WriteFile("desc.xml", Balloon({"first"}));
    ASSERT_TRUE(balloon->LoadDescription("desc.xml"));
    const qelVector at = balloon->position;
    WriteFile("other.xml", Balloon({"second"}, "Balloon"));
    // The folder must exist so that "sub/../desc.xml" leads to a real, valid file. The refusal
    // then comes from the form of the path and not from a missing file.
    std::filesystem::create_directories(folder / "sub");
    struct Case {
        std::string file;
        // Null means that no message is looked for in the log for this case.
        const char* logged;
    } cases[] = {{"other.xml", "its root element is not \"Desc\""},
                 {"sub/../desc.xml", "not a relative path inside the data folder"},
                 {Path("desc.xml"), "not a relative path inside the data folder"},
                 {"missing.xml", nullptr}};
    for (const Case& c : cases) {
        EXPECT_FALSE(balloon->LoadDescription(c.file)) << c.file;
        EXPECT_TRUE(balloon->desc.Dialog.list_text.empty()) << c.file;
        EXPECT_TRUE(balloon->spriteNames.empty()) << c.file;
        EXPECT_EQ(balloon->position, at) << c.file;
        EXPECT_EQ(Text()->text, L"first") << c.file;
        if (c.logged) {
            EXPECT_NE(EngineLog().find(c.logged), std::string::npos) << c.file;
        }
    }
}

// --- the global object found window ---

class FoundWindowTest : public SceneBalloonsTest {
protected:
    void SetUp() override {
        SceneBalloonsTest::SetUp();
        // The effect tests need nothing from the layout but the window and one child, which is
        // marked to be rendered by hand.
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CGlobalObjectFindDialog", "find_global_obj_dialog1",
                                                Ctrl("<type>BackGround</type><name>Data_Spt</name>"
                                                     "<manual_render>1</manual_render>")))));
        window = FindAs<CGlobalObjectFindDialog>("find_global_obj_dialog1");
        ASSERT_NE(window, nullptr);
        window->position = qelVector(100, 200);
    }
    CGlobalObjectFindDialog* window = nullptr;
};

// Follows the emitter by frame counts on both sides of each limit. At 95 frames (1.9 s) it still
// runs, at 105 (2.1 s) it has been stopped, at 110 (2.2 s) its particles still live, and at 135
// (2.7 s) it is past 2 s plus the half second and gone.
TEST_F(FoundWindowTest, TheEffectPlaysTwoSecondsThenDiesOutAndGoes) {
    window->Open();
    ASSERT_NE(GetGamePresenter(), nullptr);
    GetGamePresenter()->StartFoundWindowEffect(window, "sparkle", qelVector(5, 6));
    // Copied because the window sets its own emitter to -1 at the end, while the old handle is
    // still asked about after that.
    const int handle = window->emitter;
    ASSERT_NE(handle, -1);
    EXPECT_EQ(effects.LiveEmitters(), 1);
    EXPECT_EQ(GuiEffects::State(handle), MAGIC_STATE_UPDATE);
    Frames(95, 0.02f);
    EXPECT_EQ(GuiEffects::State(handle), MAGIC_STATE_UPDATE);
    Frames(10, 0.02f);
    EXPECT_EQ(GuiEffects::State(handle), MAGIC_STATE_INTERRUPT) << "stopped to die out";
    // Stopped for good; it goes only when its last particles (half a second's life) are gone.
    Frames(5, 0.02f);
    EXPECT_EQ(GuiEffects::State(handle), MAGIC_STATE_INTERRUPT);
    EXPECT_EQ(window->emitter, handle);
    Frames(25, 0.02f);
    EXPECT_EQ(window->emitter, -1);
    EXPECT_FALSE(GuiEffects::Alive(handle));
    EXPECT_EQ(effects.LiveEmitters(), 0);
}

// Covers the two ways a window can be without an effect: a running one is removed when the window
// is opened again, and an unknown name never starts one.
TEST_F(FoundWindowTest, OpeningAgainRemovesTheRunningEffectAndARefusedEffectShowsNone) {
    window->Open();
    window->StartEffect("sparkle", qelVector());
    const int first = window->emitter;
    // Only 0.2 s pass, far less than the two seconds of play, so the effect cannot have ended by
    // itself.
    Frames(10, 0.02f);
    window->Close(true);
    window->Open();
    EXPECT_FALSE(GuiEffects::Alive(first));
    EXPECT_EQ(window->emitter, -1);

    // "broken" was not declared in SetUp, so no emitter is made and the window keeps -1.
    window->StartEffect("broken", qelVector());
    EXPECT_EQ(window->emitter, -1);
    // Some frames are run to show that an open window without an emitter updates and draws as
    // usual.
    Frames(3, 0.02f);
    EXPECT_TRUE(window->visible);
    EXPECT_EQ(effects.LiveEmitters(), 0);
}

// --- the tutorial cards ---

class TutorialCardTest : public SceneBalloonsTest {
protected:
    void SetUp() override {
        SceneBalloonsTest::SetUp();
        // Declared before any test calls Load, because the dialog makes its cards' animations
        // while it is loaded and an unknown name would give -1.
        DeclareAnimations({"spin"});
        std::filesystem::create_directories(folder / "data/scripts/Game");
        // The tests refer to these cards by position: 0 and 1 share game type 5, 2 belongs to the
        // object "key", and 3 has game type 7 with neither sprite nor animation. The bytes c3 a9
        // are the UTF-8 form of U+00E9, which the tests expect as one wide character.
        WriteFile(
            "data/scripts/Game/tutorial.xml",
            "<Tutorial_Desc><Array size=\"4\">"
            "<tutorial><game_type>5</game_type><text_caption>Find them</text_caption>"
            "<text_description>Click what the list names \xc3\xa9</text_description>"
            "<sprite_back>select</sprite_back><anim_name>spin</anim_name></tutorial>"
            "<tutorial><game_type>5</game_type><text_caption>Second</text_caption></tutorial>"
            "<tutorial><inventory_obj>key</inventory_obj><text_caption>The key</text_caption></tutorial>"
            "<tutorial><game_type>7</game_type><text_caption>No picture</text_caption></tutorial>"
            "</Array></Tutorial_Desc>");
    }
    // Kept apart from SetUp so that a test can choose a layout without the background child.
    void Load(bool withBackground = true) {
        std::string children = Ctrl("<type>Text</type><name>text_caption</name><font_name>main</font_name>") +
                               Ctrl("<type>Text</type><name>text_desc</name><font_name>main</font_name>");
        if (withBackground)
            children += Ctrl("<type>BackGround</type><name>MainBackGround</name>");
        ASSERT_TRUE(LoadLayout(Ctrls(DialogCtrl("CTutorialDialog", "tutorial_splash", children))));
        card = FindAs<CTutorialDialog>("tutorial_splash");
        ASSERT_NE(card, nullptr);
    }
    // The "?" tells a missing child from one whose text is empty.
    std::wstring TextOf(const char* child) {
        auto* text = dynamic_cast<CText*>(card->FindChild(child));
        return text ? text->text : L"?";
    }
    CTutorialDialog* card = nullptr;
};

// Cards, animations and back sprites are parallel lists, where one index means the same card in
// each. The cases run in order on one dialog, because the failed lookup of type 99 must leave the
// card of the case before it.
TEST_F(TutorialCardTest, CardsChosenByGameTypeTheFirstOfTwoWins) {
    Load();
    ASSERT_EQ(card->cards.Array.size(), 4u);
    ASSERT_EQ(card->animations.size(), 4u);
    EXPECT_NE(card->animations[0], -1);
    EXPECT_EQ(card->animations[3], -1);
    EXPECT_EQ(card->backSprites[0], globalResources->GetSprite("select"));

    struct Case {
        int type;
        bool found;
        int current;
        const wchar_t* caption;
    } cases[] = {
        // The first of two cards of a type.
        {5, true, 0, L"Find them"},
        // No card: the previous one stays.
        {99, false, 0, L"Find them"},
        {7, true, 3, L"No picture"},
    };
    for (const Case& c : cases) {
        const bool found = card->ShowForGameType(c.type);
        EXPECT_EQ(found, c.found) << c.type;
        EXPECT_EQ(card->current, c.current) << c.type;
        EXPECT_EQ(TextOf("text_caption"), c.caption) << c.type;
    }
    // Goes back from the card without a picture, so the background must change again and not just
    // keep its first sprite.
    ASSERT_TRUE(card->ShowForGameType(5));
    EXPECT_EQ(TextOf("text_desc"), L"Click what the list names \u00e9");
    EXPECT_EQ(card->FindChild("MainBackGround")->GetCurrentSprite(), globalResources->GetSprite("select"));

    // The shown card's animation is drawn; a card without one draws none.
    card->Open();
    // The mark is cleared before the frame, so a drawing seen afterwards can only come from that
    // frame.
    GuiEffects::MarkUndrawn(card->animations[0]);
    Frame();
    EXPECT_TRUE(GuiEffects::DrawnSinceMark(card->animations[0]));
    ASSERT_TRUE(card->ShowForGameType(7));
    GuiEffects::MarkUndrawn(card->animations[0]);
    Frame();
    EXPECT_FALSE(GuiEffects::DrawnSinceMark(card->animations[0]));
}

// The first case shows card 2 and the failed ones after it must leave it in place, so their order
// matters.
TEST_F(TutorialCardTest, CardsChosenByInventoryObjectByTheExactName) {
    Load();
    struct Case {
        const char* name;
        bool found;
        int current;
        const wchar_t* caption;
    } cases[] = {
        {"key", true, 2, L"The key"},
        // Another case of the letters, a part of the name or no name: the card shown before stays.
        {"Key", false, 2, L"The key"},
        {"ke", false, 2, L"The key"},
        {"", false, 2, L"The key"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(card->ShowForInventoryObject(c.name), c.found) << c.name;
        EXPECT_EQ(card->current, c.current) << c.name;
        EXPECT_EQ(TextOf("text_caption"), c.caption) << c.name;
    }
    // A card of a game type has no object: an empty name never finds it.
    ASSERT_TRUE(card->ShowForGameType(7));
    EXPECT_FALSE(card->ShowForInventoryObject(""));
    EXPECT_EQ(card->current, 3);
}

// The card of type 5 names a back sprite, but here there is no child to take it. The lookup must
// still succeed and fill both texts.
TEST_F(TutorialCardTest, WithoutABackgroundTheTextsAreStillFilled) {
    Load(false);
    ASSERT_TRUE(card->ShowForGameType(5));
    EXPECT_EQ(TextOf("text_caption"), L"Find them");
    EXPECT_EQ(TextOf("text_desc"), L"Click what the list names \u00e9");
}

// Goes through the free function, which finds the card itself and keeps the list of shown types in
// the player's progress. The steps build on each other: each one relies on the types noted so far.
TEST_F(TutorialCardTest, AGameTypesCardShowsOncePerPlayer) {
    Load();
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    // A type without a card is not noted.
    EXPECT_FALSE(ShowGameTypeTutorial(42));
    EXPECT_TRUE(profile->progress.shown_tutorial_splashes.empty());
    EXPECT_FALSE(card->visible);

    EXPECT_TRUE(ShowGameTypeTutorial(5));
    EXPECT_TRUE(card->visible);
    EXPECT_EQ(TextOf("text_caption"), L"Find them");
    EXPECT_EQ(profile->progress.shown_tutorial_splashes, std::vector<int>{5});
    // Closed first, so that a visible card after the second call could only mean that it was shown
    // again.
    card->Close(true);
    EXPECT_FALSE(ShowGameTypeTutorial(5));
    EXPECT_FALSE(card->visible);
    EXPECT_EQ(profile->progress.shown_tutorial_splashes, std::vector<int>{5});

    // With the tutorial switched off nothing shows and nothing is noted.
    profile->progress.tutorial_on = false;
    EXPECT_FALSE(ShowGameTypeTutorial(7));
    EXPECT_FALSE(card->visible);
    profile->progress.tutorial_on = true;
    // That type 7 shows now also proves that the call made with the tutorial off did not note it.
    EXPECT_TRUE(ShowGameTypeTutorial(7));
    // The outer parentheses are needed: without them the macro would split its arguments at the
    // comma in the braces.
    EXPECT_EQ(profile->progress.shown_tutorial_splashes, (std::vector<int>{5, 7}));

    // Without a player nothing shows.
    card->Close(true);
    // The profile pointer taken at the start must not be used after this reset.
    g_ProfileManager.Reset();
    EXPECT_FALSE(ShowGameTypeTutorial(9));
}

} // namespace
