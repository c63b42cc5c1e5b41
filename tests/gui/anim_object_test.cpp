// The animated GUI object: rectangle hit tests, track selection, tracks built from sprite names, drawing with
// the object's alpha and the sprite crop to the hit rectangle, and the exchange of contents.
#include "gui/anim_object.h"
#include "gui_fixture.h"

#include <cmath>
#include <memory>

namespace {

// Exercises CAnimObject on sprites loaded from a small script written for each test. Sprites are
// gathered into tracks, one track and frame are current, Update crops the current sprite to the
// object's rectangle, and Render draws it with the object's alpha into the recorded draws. The
// sprites are shared with the resource manager, so the crop can be read back from the manager's
// own sprite, and Update has to run before Render for the size to be right.
class AnimObject : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        WriteFile("gui.res", SpriteScript());
        resources = std::make_unique<qelResourceManager>(Path("gui.res").c_str());
    }
    // The manager is released ahead of the base fixture, the reverse of the order in SetUp; the
    // test's own objects, which point at its sprites, are already gone by then.
    void TearDown() override {
        resources.reset();
        GuiTest::TearDown();
    }
    std::unique_ptr<qelResourceManager> resources;
};

} // namespace

// Position (10, 20) with a 30 x 40 rectangle covers x from 10 to 40 and y from 20 to 60, both ends
// included. NaN has to miss because every ordered comparison with it is false.
TEST_F(AnimObject, HitTestIncludesBothEdgesAndRejectsNaN) {
    CAnimObject o;
    o.SetPosition(10, 20);
    o.SetRect(0, 0, 30, 40);
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {{10, 20, true},    {40, 60, true},  {40.5f, 60, false}, {40, 61, false},
                          {9.9f, 30, false}, {25, 19, false}, {NAN, 30, false},   {25, NAN, false}};
    for (const Case& c : cases)
        EXPECT_EQ(o.HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    // The one-axis test ignores the other coordinate, so a y of -1000 does not matter.
    EXPECT_TRUE(o.HitTestX(40, -1000));
    EXPECT_FALSE(o.HitTestY(0, 61));
}

// Adding a track returns the new number of tracks, while SetAnimation takes a zero-based index and
// returns the index that is current afterwards.
TEST_F(AnimObject, SetAnimationKeepsTheTrackForABadIndexAndTheFrameForTheCurrentOne) {
    CAnimObject o(resources.get());
    EXPECT_EQ(o.AddAnimationFromNames({"a"}, true, 0.5f), 1);
    EXPECT_EQ(o.AddAnimationFromNames({"b"}, true, 0.5f), 2);
    EXPECT_EQ(o.SetAnimation(1), 1);
    EXPECT_EQ(o.currentFrame, 0);
    // An arbitrary marker, set by hand, that shows whether a later call restarts the track.
    o.currentFrame = 5;
    EXPECT_EQ(o.SetAnimation(1), 1);
    EXPECT_EQ(o.currentFrame, 5);
    // With two tracks the last index is 1, so 2 is out of range and the answer is still the
    // current track.
    EXPECT_EQ(o.SetAnimation(2), 1);
    EXPECT_EQ(o.SetAnimation(-1), 1);
    EXPECT_EQ(o.SetAnimation(0), 0);
    EXPECT_EQ(o.currentFrame, 0);
}

// A track is added even when none of its names is found, so the indexes of later tracks do not
// depend on which sprites exist.
TEST_F(AnimObject, TracksFromNamesSkipMissingSpritesButKeepTheTrack) {
    CAnimObject o(resources.get());
    EXPECT_EQ(o.AddAnimationFromNames({"missing"}, true, 0.5f), 1);
    EXPECT_EQ(o.SetAnimation(0), 0);
    EXPECT_TRUE(o.tracks[0].frames.empty());
    EXPECT_EQ(o.GetCurrentSprite(), nullptr);
    EXPECT_EQ(o.AddAnimationFromNames({"a", "nothing", "b"}, true, 0.5f), 2);
    ASSERT_EQ(o.tracks[1].frames.size(), 2u);
    // The unknown middle name leaves no gap: "b" moves up to frame 1.
    EXPECT_EQ(o.tracks[1].frames[1].sprite, resources->GetSprite("b"));
    EXPECT_FLOAT_EQ(o.tracks[1].frameTime, 0.5f);

    // Unlike a list of names, a single frame without a sprite is refused with -1 and adds no
    // track.
    EXPECT_EQ(o.AddAnimation(TAnimFrame{}, nullptr), -1);
    EXPECT_EQ(o.tracks.size(), 2u);
    EXPECT_EQ(o.AddAnimation(TAnimFrame{resources->GetSprite("c")}, resources->GetSprite("d")), 3);
    EXPECT_EQ(o.tracks[2].mask, resources->GetSprite("d"));
}

// The alpha goes into the top byte of the draw colour and the white below it stays, so 0x40 gives
// 0x40FFFFFF.
TEST_F(AnimObject, DrawsTheCurrentFrameWithItsAlphaCroppedToTheRectangle) {
    CAnimObject o(resources.get());
    o.AddAnimationFromNames({"a"}, true, 0.5f);
    o.SetAnimation(0);
    o.SetPosition(5, 6);
    o.SetAlpha(0x40);
    // Without a width and height the sprite is cut to nothing.
    o.Update(0.0f);
    EXPECT_FLOAT_EQ(resources->GetSprite("a")->width, 0.0f);
    // The rectangle only takes effect at the next Update; a step of 0 seconds applies the crop
    // without moving the animation on.
    o.SetRect(0, 0, 12, 8);
    o.Update(0.0f);
    EXPECT_FLOAT_EQ(resources->GetSprite("a")->width, 12.0f);
    EXPECT_FLOAT_EQ(resources->GetSprite("a")->height, 8.0f);
    o.Render();
    ASSERT_EQ(draws.records.size(), 1u);
    EXPECT_EQ(draws.records[0].sprite, resources->GetSprite("a"));
    EXPECT_FLOAT_EQ(draws.records[0].x, 5.0f);
    EXPECT_EQ(draws.records[0].colour >> 24, 0x40u);
    EXPECT_EQ(draws.records[0].colour & 0xFFFFFFu, 0xFFFFFFu);
    // The sprite keeps its own colour after the drawing.
    EXPECT_EQ(gui::SpriteColour(resources->GetSprite("a")), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(o.lastDrawn.x, 5.0f);
}

// Both earlier tracks give way to a single one, the current index returns to 0, and the rectangle
// comes from the sprite's place in its texture (left 3, width 30). A null sprite changes nothing.
TEST_F(AnimObject, SetSpriteReplacesTracksAndTakesTheTextureRectangle) {
    CAnimObject o(resources.get());
    o.AddAnimationFromNames({"a"}, true, 0.5f);
    o.AddAnimationFromNames({"b"}, true, 0.5f);
    qelSprite sprite(nullptr, 3, 4, 30, 20);
    o.SetSprite(&sprite);
    EXPECT_EQ(o.tracks.size(), 1u);
    EXPECT_EQ(o.currentTrack, 0);
    EXPECT_EQ(o.rect.left, 3);
    EXPECT_EQ(o.rect.width, 30);
    o.SetSprite(nullptr);
    EXPECT_EQ(o.tracks.size(), 1u);
}

TEST_F(AnimObject, AddSpriteAppendsASingleFrameLookAndTakesItsTextureRectangle) {
    CAnimObject o(resources.get());
    o.AddAnimationFromNames({"a"}, true, 0.5f);
    o.SetAnimation(0);
    // Differs from the sprite's 30 x 20 so that the change of rectangle can be seen.
    o.SetRect(0, 0, 5, 5);
    qelSprite sprite(nullptr, 3, 4, 30, 20);
    // The rectangle follows the added sprite although track 0 remains current, so a caller that
    // wants the former hit area has to set it again.
    o.AddSprite(&sprite);
    ASSERT_EQ(o.tracks.size(), 2u);
    EXPECT_EQ(o.tracks[0].frames[0].sprite, resources->GetSprite("a")) << "the earlier look stays";
    ASSERT_EQ(o.tracks[1].frames.size(), 1u);
    EXPECT_EQ(o.tracks[1].frames[0].sprite, &sprite);
    EXPECT_EQ(o.tracks[1].mask, nullptr);
    EXPECT_EQ(o.currentTrack, 0) << "the current look is kept";
    EXPECT_EQ(o.rect.left, 3);
    EXPECT_EQ(o.rect.top, 4);
    EXPECT_EQ(o.rect.width, 30);
    EXPECT_EQ(o.rect.height, 20);
    // Null is ignored as a whole: neither a track nor the rectangle changes.
    o.AddSprite(nullptr);
    EXPECT_EQ(o.tracks.size(), 2u);
    EXPECT_EQ(o.rect.width, 30);
}

// Position, tracks and alpha change sides while each object keeps its own resource list.
// Afterwards b holds a frame whose sprite belongs to a's manager, so that manager must outlive b's
// use of it.
TEST_F(AnimObject, SwapExchangesContentsButNotTheResourceList) {
    qelResourceManager other(nullptr);
    CAnimObject a(resources.get()), b(&other);
    a.AddAnimationFromNames({"a"}, true, 0.5f);
    a.SetPosition(1, 2);
    a.SetRect(0, 0, 10, 10);
    a.SetAlpha(10);
    b.SetPosition(7, 8);
    EXPECT_TRUE(a.Swap(&b));
    EXPECT_EQ(a.position, qelVector(7, 8));
    EXPECT_EQ(b.position, qelVector(1, 2));
    EXPECT_EQ(b.tracks.size(), 1u);
    EXPECT_EQ(b.alpha, 10);
    EXPECT_EQ(a.resources, resources.get());
    // Swapping an object with itself succeeds and must leave its contents intact.
    EXPECT_TRUE(a.Swap(&a));
    EXPECT_EQ(a.position, qelVector(7, 8));
}
