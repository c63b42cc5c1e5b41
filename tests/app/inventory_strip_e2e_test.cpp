// Items going into the toolbar's strip of items, in the running program on the demo's boathouse (the places
// as in tests/scenes/boathouse_e2e_test.cpp): the rope picked up while the strip is shown takes the size of
// the strip's places on the last part of its flight, over the toolbar, and lands on its place, where it
// fades out while its icon fades in, which the strip then keeps. With more things carried than its places
// show, the strip scrolled by its arrow, a thing of a type it holds flies onto that type's place in the
// scrolled strip. A click on an item lands on the item whose picture lies under it. The satchel at the
// strip's left end glows while the pointer rests on it (tools/guigen/inventory_glow_gui.py): steady before
// any hint, pulsing once the hint shows the rope and the hook that go together.
#include "fixtures/game_run.h"
#include "fixtures/item_flight.h"
#include "fixtures/screenshot_file.h"
#include "fixtures/shown_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A first start's name, Play, the boathouse's spot on the location map; the toolbar's Items button brings
// the strip up in place of the search list before the rope's coil is clicked on its ring, and the pointer
// then rests on the strip, which keeps it up.
const char* const kOntoTheStrip =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
    "560 click 511 200\n600 click 812 740\n640 click 234 344\n650 move 400 700\n";
// The rope's picture (48 x 48) and icon (the same picture), and the strip's places: 64 x 64, the first at
// (220, 684).
const char* const kRopePicture = "Data/Maps/Demo/Boathouse/Pictures/rope.png";
constexpr float kRopeSize = 48.0f;
constexpr float kPlaceSize = 64.0f;
constexpr int kFirstPlace[2] = {220, 684};
// The satchel (40 x 40 at 92, 716) and its ring (52 x 52, centred on it); the hint button (56 x 56 at 784,
// 652).
const char* const kRingPicture = "Data/Gui/Hiding/Pictures/inventory_hint.png";
constexpr int kRingAt[2] = {86, 710};
constexpr int kOnTheSatchel[2] = {110, 740};
// The ring's pulse while the hint shows (the strip's "min_alpha_hint", "max_alpha_hint", "coeff_alpha_hint").
constexpr float kPulseLow = 40.0f, kPulseHigh = 255.0f, kPulseSpeed = 400.0f;

struct TBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool Holds(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

// How much of a picture a shot shows over what lay there before (the background shot). Each pixel of the
// picture drawn with its own alpha times a changes the background by a times the change the whole picture
// would make there; `alpha` is the a that fits the shot best and `likeness` how closely the changes seen
// follow the picture's (their correlation over the pixels and colours: 0 for a place left as it was or a
// solid block, low for another picture). Pixels in the left-out box, faint pixels of the picture and, when it
// is scaled, its edges are not looked at.
struct TBlend {
    double alpha = 0.0;
    double likeness = 0.0;
    int pixels = 0;
};

TBlend SeenBlend(const TScreenshot& shot, const TScreenshot& background, const qelimage::Image& picture,
                 float left, float top, float scale, const TBox& leftOut = TBox()) {
    TBlend blend;
    const int w = picture.info.width, h = picture.info.height;
    if (w <= 0 || h <= 0 || picture.pixels.size() < static_cast<size_t>(w) * h)
        return blend;
    std::vector<double> seen, made;
    const int reach = scale == 1.0f ? 0 : 1;
    for (int y = reach; y + reach < h; ++y)
        for (int x = reach; x + reach < w; ++x) {
            int least = 255;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    least = std::min(
                        least,
                        static_cast<int>(picture.pixels[static_cast<size_t>(y + dy) * w + x + dx] >> 24));
            if (least < 96)
                continue;
            const int sx = static_cast<int>(left + (x + 0.5f) * scale);
            const int sy = static_cast<int>(top + (y + 0.5f) * scale);
            if (leftOut.Holds(sx, sy))
                continue;
            int b[3] = {0, 0, 0}, s[3] = {0, 0, 0};
            if (!background.Pixel(sx, sy, &b[0], &b[1], &b[2]) || !shot.Pixel(sx, sy, &s[0], &s[1], &s[2]))
                continue;
            const uint32_t argb = picture.pixels[static_cast<size_t>(y) * w + x];
            const double a = static_cast<double>(argb >> 24) / 255.0;
            const double p[3] = {static_cast<double>((argb >> 16) & 0xFF),
                                 static_cast<double>((argb >> 8) & 0xFF), static_cast<double>(argb & 0xFF)};
            // The whole picture drawn there, at its own alpha, would change the background by a * (p - b).
            for (int i = 0; i < 3; ++i) {
                seen.push_back(s[i] - b[i]);
                made.push_back(a * (p[i] - b[i]));
            }
            ++blend.pixels;
        }
    double num = 0.0, den = 0.0;
    for (size_t i = 0; i < seen.size(); ++i) {
        num += seen[i] * made[i];
        den += made[i] * made[i];
    }
    // A picture that looks like what lies under it cannot be told from it.
    if (blend.pixels < 40 || den < 10.0 * 10.0 * static_cast<double>(seen.size()))
        return TBlend();
    blend.alpha = num / den;
    const double n = static_cast<double>(seen.size());
    double ms = 0.0, mm = 0.0;
    for (size_t i = 0; i < seen.size(); ++i) {
        ms += seen[i] / n;
        mm += made[i] / n;
    }
    double sm = 0.0, ss = 0.0, m2 = 0.0;
    for (size_t i = 0; i < seen.size(); ++i) {
        sm += (seen[i] - ms) * (made[i] - mm);
        ss += (seen[i] - ms) * (seen[i] - ms);
        m2 += (made[i] - mm) * (made[i] - mm);
    }
    blend.likeness = ss > 0.0 && m2 > 0.0 ? sm / std::sqrt(ss * m2) : 0.0;
    return blend;
}

class InventoryStripRun : public GameRunTest {
protected:
    // The rope's flight as the trace gives it, frame by frame.
    std::vector<TFlightStep> Flight() const { return FlightSteps(Lines("flight bh_rope at ")); }

    static std::string Shots(const std::vector<int>& frames) {
        std::string list = "QEL_SCREENSHOTS=";
        for (size_t i = 0; i < frames.size(); ++i)
            list += (i ? "," : "") + std::to_string(frames[i]);
        return list + " ";
    }
};

// The rope arrives at frame 700 (the last step of its flight in the trace); a frame's picture shows where
// the step of the frame before left it. Flights are drawn over the toolbar: on the strip's panel
// (Data/Gui/Hiding/Pictures/toolbar_back.png at 140, 664, translucent) the rope shows in its own colours.
constexpr int kArrival = 700;

// A picture laid over a shot's place: drawn with its top left corner at (left, top), scaled, at alpha.
struct TLayer {
    const qelimage::Image* picture = nullptr;
    float left = 0.0f, top = 0.0f, scale = 1.0f;
    double alpha = 1.0;
};

// The mean difference per colour, over the box, between the shot and what the background would show with
// the layers drawn over it in their order (each pixel of a layer at its own alpha times the layer's).
double CompositeError(const TScreenshot& shot, const TScreenshot& background, const TBox& box,
                      const std::vector<TLayer>& layers) {
    double sum = 0.0;
    int n = 0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            int b[3] = {0, 0, 0}, s[3] = {0, 0, 0};
            if (!background.Pixel(x, y, &b[0], &b[1], &b[2]) || !shot.Pixel(x, y, &s[0], &s[1], &s[2]))
                continue;
            double p[3] = {static_cast<double>(b[0]), static_cast<double>(b[1]), static_cast<double>(b[2])};
            for (const TLayer& layer : layers) {
                const int px = static_cast<int>((x + 0.5f - layer.left) / layer.scale);
                const int py = static_cast<int>((y + 0.5f - layer.top) / layer.scale);
                const qelimage::Image& picture = *layer.picture;
                if (px < 0 || py < 0 || px >= picture.info.width || py >= picture.info.height)
                    continue;
                const uint32_t argb = picture.pixels[static_cast<size_t>(py) * picture.info.width + px];
                const double a = static_cast<double>(argb >> 24) / 255.0 * layer.alpha;
                const double c[3] = {static_cast<double>((argb >> 16) & 0xFF),
                                     static_cast<double>((argb >> 8) & 0xFF),
                                     static_cast<double>(argb & 0xFF)};
                for (int i = 0; i < 3; ++i)
                    p[i] = p[i] * (1.0 - a) + c[i] * a;
            }
            for (int i = 0; i < 3; ++i)
                sum += std::abs(s[i] - p[i]);
            n += 3;
        }
    return n ? sum / n : 1e9;
}

TEST_F(InventoryStripRun, TheRopeFliesOverTheStripOntoItsPlaceWhereItsIconFadesIn) {
    // The empty strip before the rope comes near; two steps of the straight flight above the strip; the last
    // step before it arrives, over the strip's panel; the rope arrived; the fade at its place (450 alpha a
    // second: 9 a frame, about 29 frames); the strip afterwards.
    const std::vector<int> above = {kArrival - 8, kArrival - 7};
    const std::vector<int> fade = {3, 10, 17, 24};
    std::vector<int> frames = {690, above[0], above[1], kArrival, kArrival + 1};
    for (int k : fade)
        frames.push_back(kArrival + 1 + k);
    frames.push_back(kArrival + 40);
    ASSERT_EQ(Run(Script(kOntoTheStrip) + Shots(frames) + "QEL_MAX_FRAMES=760"), 0) << output;

    // The trace: the rope's straight flight grows it from its own size to the size of the strip's places
    // (64 for its 48 pixels), which it has when it arrives; its middle arrives on the middle of the icon its
    // place then shows (the rope's own picture, unscaled at the place's corner).
    const std::vector<TFlightStep> flight = Flight();
    ASSERT_GE(flight.size(), 40u) << output;
    const TFlightStep& last = flight.back();
    ASSERT_EQ(last.frame, kArrival) << output;
    EXPECT_NEAR(last.scale, kPlaceSize / kRopeSize, 0.03f) << output;
    float before = 0.0f;
    int growing = 0;
    for (const TFlightStep& step : flight) {
        EXPECT_GE(step.scale, before) << "frame " << step.frame;
        growing += step.scale > 1.0f ? 1 : 0;
        before = step.scale;
    }
    EXPECT_GE(growing, 15) << output;
    const float half = kRopeSize * 0.5f;
    EXPECT_NEAR(last.x + half, kFirstPlace[0] + half, 1.0f) << output;
    EXPECT_NEAR(last.y + half, kFirstPlace[1] + half, 1.0f) << output;

    // On screen, above the strip, the rope is drawn at the trace's size about its middle, and not at its own
    // size.
    const qelimage::Image rope = ReadDemoPicture(kRopePicture);
    const auto stepOf = [&](int frame) {
        for (const TFlightStep& s : flight)
            if (s.frame == frame)
                return s;
        return TFlightStep();
    };
    for (int frame : above) {
        const TFlightStep step = stepOf(frame - 1);
        ASSERT_EQ(step.frame, frame - 1) << output;
        ASSERT_GT(step.scale, 1.15f) << output;
        const TScreenshot shot = Shot(frame);
        EXPECT_TRUE(ShowsImage(shot, rope, kRopePicture, step.x + half - half * step.scale,
                               step.y + half - half * step.scale, step.scale))
            << "frame " << frame;
        EXPECT_FALSE(ShowsImage(shot, rope, kRopePicture, step.x, step.y)) << "frame " << frame;
    }

    // Over the strip's panel, the step before it arrives and arrived, the rope shows whole, at full strength:
    // the panel lies under it, not over it. Arrived, it covers its icon's place, half the growth beyond it on
    // each side, and its icon is not shown yet.
    const TScreenshot empty = Shot(690);
    for (int frame : {kArrival, kArrival + 1}) {
        const TFlightStep step = stepOf(frame - 1);
        ASSERT_EQ(step.frame, frame - 1) << output;
        const auto [left, top] = ScaledCorner(step, kRopeSize);
        ASSERT_GE(top + half * step.scale, 664.0f) << "its middle over the panel, frame " << frame;
        const TBlend seen = SeenBlend(Shot(frame), empty, rope, left, top, step.scale);
        EXPECT_NEAR(seen.alpha, 1.0, 0.12) << "the rope over the panel, frame " << frame;
        EXPECT_GE(seen.likeness, 0.85) << "the rope over the panel, frame " << frame;
    }
    const TFlightStep arrived = stepOf(kArrival);
    const auto [grownLeft, grownTop] = ScaledCorner(arrived, kRopeSize);
    EXPECT_NEAR(grownLeft, kFirstPlace[0] - (kPlaceSize - kRopeSize) / 2, 1.0f) << output;
    EXPECT_NEAR(grownTop, kFirstPlace[1] - (kPlaceSize - kRopeSize) / 2, 1.0f) << output;
    EXPECT_FALSE(ShowsImage(Shot(kArrival + 1), rope, kRopePicture, kFirstPlace[0], kFirstPlace[1]))
        << "the strip does not hold it yet";

    // Then its icon fades in at its place (unscaled, at the place's corner) while the grown rope, over the
    // same middle, fades out: the place shows the two drawn in that order at their alphas, and neither alone
    // nor the empty place, nor the grown rope on the place's middle, beside the icon. Nothing of the rope
    // shows beside the place, where an item aimed with its corner at the place's middle would lie.
    const TBox place{kFirstPlace[0], kFirstPlace[1], static_cast<int>(kPlaceSize),
                     static_cast<int>(kPlaceSize)};
    const float cornerAim = kFirstPlace[0] + kPlaceSize / 2 + half - half * arrived.scale;
    const float cornerAimTop = kFirstPlace[1] + kPlaceSize / 2 + half - half * arrived.scale;
    for (int k : fade) {
        const int frame = kArrival + 1 + k;
        const TScreenshot shot = Shot(frame);
        const double shown = 9.0 * k / 255.0;
        const TLayer grown{&rope, grownLeft, grownTop, arrived.scale, 1.0 - shown};
        const TLayer icon{&rope, static_cast<float>(kFirstPlace[0]), static_cast<float>(kFirstPlace[1]), 1.0f,
                          shown};
        const double fits = CompositeError(shot, empty, place, {grown, icon});
        EXPECT_LT(fits, 10.0) << "the fade at its place, frame " << frame;
        TLayer grownFull = grown, iconFull = icon;
        grownFull.alpha = iconFull.alpha = 1.0;
        TLayer grownOnThePlacesMiddle = grown;
        grownOnThePlacesMiddle.left = kFirstPlace[0] + kPlaceSize / 2 - half * arrived.scale;
        grownOnThePlacesMiddle.top = kFirstPlace[1] + kPlaceSize / 2 - half * arrived.scale;
        for (const double other :
             {CompositeError(shot, empty, place, {}), CompositeError(shot, empty, place, {grownFull}),
              CompositeError(shot, empty, place, {iconFull}),
              CompositeError(shot, empty, place, {grownOnThePlacesMiddle, icon})})
            EXPECT_LT(fits * 1.5, other) << "frame " << frame;
        const TBlend beside = SeenBlend(shot, empty, rope, cornerAim, cornerAimTop, arrived.scale, place);
        EXPECT_NEAR(beside.alpha, 0.0, 0.1) << "a copy beside the place, frame " << frame;
    }
    // Then the strip holds the rope where its icon came in, and the grown rope has gone.
    const TScreenshot after = Shot(kArrival + 40);
    EXPECT_TRUE(ShowsDemoPicture(after, kRopePicture, kFirstPlace[0], kFirstPlace[1]));
    const TBlend gone = SeenBlend(
        after, empty, rope, grownLeft, grownTop, arrived.scale,
        TBox{kFirstPlace[0], kFirstPlace[1], static_cast<int>(kRopeSize), static_cast<int>(kRopeSize)});
    EXPECT_NEAR(gone.alpha, 0.0, 0.1) << "the grown rope";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The jetty's things picked up one after another, each on its picture, past what the strip shows: the rope,
// the hook, the lantern, the oar, the bucket, the bottle, the float and a shell, the eighth flying past the
// strip's end. The Items button brings the strip up and its right arrow (40 x 40 at 720, 692) scrolls it by
// one; then the second shell, of the first one's type, is picked up, and the pointer rests on the strip.
const char* const kPastTheStripsEnd =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n560 click 511 200\n"
    "640 click 234 344\n680 click 720 205\n720 click 110 230\n760 click 312 332\n800 click 402 362\n"
    "840 click 612 324\n880 click 578 488\n920 click 124 404\n1000 click 812 740\n1010 move 190 750\n"
    "1040 click 740 712\n1050 move 190 750\n1080 click 524 404\n1090 move 190 750\n";
constexpr int kSecondShellTaken = 1080;
// The things' pictures, which are their icons in the strip, in the order they go into it.
const char* const kCarried[] = {"rope", "hook", "lantern", "oar", "bucket", "bottle", "float", "shell"};
std::string CarriedPicture(const char* name) {
    return std::string("Data/Maps/Demo/Boathouse/Pictures/") + name + ".png";
}
constexpr int kStripPlaces = 7;
// Frames: the strip up before it scrolls; scrolled, before the second shell is taken; the second shell in
// the air, above the room; the frames its flight may end in, each shot; the strip left as it keeps it.
constexpr int kUnscrolled = 1030;
constexpr int kScrolled = 1075;
constexpr int kInTheAir = 1100;
constexpr int kFlightEnds[2] = {1110, 1170};
constexpr int kSettled = 1240;

TEST_F(InventoryStripRun, AnItemFliesOntoItsPlaceInTheScrolledStrip) {
    std::vector<int> frames = {kUnscrolled, kScrolled, kInTheAir};
    for (int frame = kFlightEnds[0]; frame <= kFlightEnds[1]; ++frame)
        frames.push_back(frame);
    frames.push_back(kSettled);
    ASSERT_EQ(Run(Script(kPastTheStripsEnd) + Shots(frames) + "QEL_MAX_FRAMES=1250"), 0) << output;
    for (const char* name : kCarried)
        ASSERT_GT(TraceFrame(std::string("inventory bh_") + name + " 1"), 0) << name << "\n" << output;
    EXPECT_EQ(TraceFrame("inventory bh_shell 2"), kSecondShellTaken) << output;

    // Unscrolled, the strip shows the first seven things at its places, the shell at none of them.
    const auto place = [](int i) { return kFirstPlace[0] + 64 * i; };
    const TScreenshot unscrolled = Shot(kUnscrolled);
    for (int i = 0; i < kStripPlaces; ++i) {
        EXPECT_TRUE(ShowsDemoPicture(unscrolled, CarriedPicture(kCarried[i]), place(i), kFirstPlace[1]));
        EXPECT_FALSE(ShowsDemoPicture(unscrolled, CarriedPicture("shell"), place(i), kFirstPlace[1])) << i;
    }
    // Scrolled by one, its places show the hook to the shell: the rope has gone out at the left.
    const TScreenshot scrolled = Shot(kScrolled);
    for (int i = 0; i < kStripPlaces; ++i)
        EXPECT_TRUE(ShowsDemoPicture(scrolled, CarriedPicture(kCarried[i + 1]), place(i), kFirstPlace[1]));
    EXPECT_FALSE(ShowsDemoPicture(scrolled, CarriedPicture("rope"), place(0), kFirstPlace[1]));

    // The second shell's flight, as the trace gives it: it grows the shell to the width of the strip's
    // places (64 for its 48 pixels) and ends with its middle on the middle of the shell's icon (unscaled at
    // the place's corner) at the shell's place in the scrolled strip, the seventh; the place the shell would
    // have unscrolled lies one further right.
    std::vector<TFlightStep> flight;
    for (const TFlightStep& step : FlightSteps(Lines("flight bh_shell at ")))
        if (step.frame >= kSecondShellTaken)
            flight.push_back(step);
    ASSERT_GE(flight.size(), 20u) << output;
    const TFlightStep& last = flight.back();
    const int arrival = last.frame;
    ASSERT_GE(arrival, kFlightEnds[0]) << output;
    ASSERT_LE(arrival + 11, kFlightEnds[1]) << output;
    const qelimage::Image shell = ReadDemoPicture(CarriedPicture("shell"));
    const float width = static_cast<float>(shell.info.width), height = static_cast<float>(shell.info.height);
    EXPECT_NEAR(last.scale, kPlaceSize / width, 0.03f) << output;
    const float shellsPlace = static_cast<float>(place(kStripPlaces - 1));
    const float unscrolledPlace = static_cast<float>(place(kStripPlaces));
    EXPECT_NEAR(last.x + width / 2, shellsPlace + width / 2, 1.0f) << output;
    EXPECT_NEAR(last.y + height / 2, kFirstPlace[1] + height / 2, 1.0f) << output;

    // On screen, over what lay there while it flew above the room (the scrolled strip, the first shell's
    // icon at its place): once arrived the grown shell shows whole with its middle on the middle of the
    // shell's icon at its place, then fades there (450 alpha a second: 9 a frame); nothing of it shows at the
    // place the shell would have unscrolled.
    const TScreenshot before = Shot(kInTheAir);
    const auto grownCorner = [&](float placeLeft) {
        return std::pair<float, float>(placeLeft + width / 2 - width * last.scale / 2,
                                       kFirstPlace[1] + height / 2 - height * last.scale / 2);
    };
    const auto [left, top] = grownCorner(shellsPlace);
    const auto [offLeft, offTop] = grownCorner(unscrolledPlace);
    const std::vector<std::pair<int, double>> shownAt = {{arrival + 1, 1.0},
                                                         {arrival + 11, 1.0 - 90.0 / 255}};
    for (const auto& [frame, shown] : shownAt) {
        const TScreenshot shot = Shot(frame);
        const TBlend seen = SeenBlend(shot, before, shell, left, top, last.scale);
        EXPECT_NEAR(seen.alpha, shown, 0.15) << "the shell at its place, frame " << frame;
        EXPECT_GE(seen.likeness, 0.85) << "the shell at its place, frame " << frame;
        const TBlend off = SeenBlend(shot, before, shell, offLeft, offTop, last.scale);
        EXPECT_NEAR(off.alpha, 0.0, 0.1) << "the shell at the unscrolled place, frame " << frame;
    }
    EXPECT_TRUE(ShowsImage(Shot(arrival + 1), shell, CarriedPicture("shell"), left, top, last.scale));
    // Then the strip keeps the shell's picture at that place beside the float, the grown shell gone.
    const TScreenshot settled = Shot(kSettled);
    EXPECT_TRUE(ShowsDemoPicture(settled, CarriedPicture("shell"), place(kStripPlaces - 1), kFirstPlace[1]));
    EXPECT_TRUE(ShowsDemoPicture(settled, CarriedPicture("float"), place(kStripPlaces - 2), kFirstPlace[1]));
    EXPECT_NEAR(SeenBlend(settled, before, shell, left, top, last.scale).alpha, 0.0, 0.1)
        << "the grown shell";
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The ring's alpha, as a share of full, after n steps of 20 ms of the hint's pulse: from 0 towards the low
// bound, then up to the high one, down again, and so on.
double PulseAfter(int steps) {
    float alpha = 0.0f;
    bool up = false;
    for (int i = 0; i < steps; ++i) {
        // Each step moves it by the speed times 20 ms; it snaps to the bound and turns once within 1 of it.
        const float target = up ? kPulseHigh : kPulseLow;
        const float moved = alpha + (target > alpha ? 1.0f : -1.0f) * kPulseSpeed * 0.02f;
        if (std::abs(moved - target) < 1.0f || (moved - target) * (alpha - target) < 0.0f) {
            alpha = target;
            up = !up;
        } else {
            alpha = moved;
        }
    }
    return alpha / 255.0;
}

TEST_F(InventoryStripRun, TheSatchelsGlowPulsesWhileTheHintShowsTheItemsThatGoTogether) {
    // The hook too, the pointer on the satchel, the hint button, the pointer back on the satchel.
    const std::string script = std::string(kOntoTheStrip) + "680 click 720 205\n690 move " +
                               std::to_string(kOnTheSatchel[0]) + " " + std::to_string(kOnTheSatchel[1]) +
                               "\n800 click 812 680\n802 move " + std::to_string(kOnTheSatchel[0]) + " " +
                               std::to_string(kOnTheSatchel[1]) + "\n";
    // Before the pointer comes; while it rests there before the hint; every fourth frame of the hint's three
    // seconds.
    std::vector<int> frames = {686, 760, 775, 790, 798};
    const std::vector<int> steady = {760, 775, 790, 798};
    std::vector<int> during;
    for (int frame = 806; frame <= 950; frame += 4)
        during.push_back(frame);
    frames.insert(frames.end(), during.begin(), during.end());
    ASSERT_EQ(Run(Script(script) + Shots(frames) + "QEL_MAX_FRAMES=960"), 0) << output;
    const int hinted = TraceFrame("combination hint bh_rope bh_hook");
    ASSERT_GE(hinted, 800) << output;
    ASSERT_LE(hinted, 803) << output;

    const qelimage::Image ring = ReadDemoPicture(kRingPicture);
    const TScreenshot away = Shot(686);
    // The ring lit in full, the same on every frame, while the pointer rests on the satchel.
    for (int frame : steady) {
        const TBlend glow = SeenBlend(Shot(frame), away, ring, kRingAt[0], kRingAt[1], 1.0f);
        ASSERT_GT(glow.pixels, 200) << frame;
        EXPECT_NEAR(glow.alpha, 1.0, 0.1) << "frame " << frame;
        EXPECT_GE(glow.likeness, 0.9) << "frame " << frame;
    }
    // While the hint shows, the ring's brightness follows the pulse: rising and falling, twice at least.
    std::vector<double> seen;
    for (int frame : during) {
        const TBlend glow = SeenBlend(Shot(frame), away, ring, kRingAt[0], kRingAt[1], 1.0f);
        ASSERT_GT(glow.pixels, 200) << frame;
        // The pulse starts on the hint's frame; a frame's picture shows the steps up to the frame before.
        const int steps = frame - 1 - hinted;
        const double want =
            std::abs(PulseAfter(steps) - glow.alpha) < std::abs(PulseAfter(steps + 1) - glow.alpha)
                ? PulseAfter(steps)
                : PulseAfter(steps + 1);
        EXPECT_NEAR(glow.alpha, want, 0.1) << "frame " << frame;
        if (glow.alpha > 0.3) {
            EXPECT_GE(glow.likeness, 0.8) << "frame " << frame;
        }
        seen.push_back(glow.alpha);
    }
    int turns = 0;
    for (size_t i = 1; i + 1 < seen.size(); ++i)
        turns += (seen[i] - seen[i - 1]) * (seen[i + 1] - seen[i]) < 0.0 ? 1 : 0;
    EXPECT_GE(turns, 4);
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0.85);
    EXPECT_LT(*std::min_element(seen.begin(), seen.end()), 0.3);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A first start, the pantry won with its key (the strip's first place, which its 64 x 24 picture fills
// from end to end), back on the map; the boathouse's rope and hook picked up and the strip brought up: key,
// rope and hook in the first three places (220, 284 and 348 across, 684 down).
const char* const kKeyRopeAndHook =
    "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n560 click 365 96\n720 click 248 "
    "300\n"
    "740 click 542 450\n910 click 732 312\n1110 click 932 680\n1300 click 511 200\n1460 click 234 344\n"
    "1500 click 720 205\n1680 click 812 740\n1720 move 400 600\n";
const char* const kHookPicture = "Data/Maps/Demo/Boathouse/Pictures/hook.png";
const char* const kGrapplePicture = "Data/Maps/Demo/Boathouse/Pictures/grapple.png";

// Whether the picture is clear (fully transparent) at its pixel (x, y).
bool ClearAt(const qelimage::Image& picture, int x, int y) {
    return x >= 0 && y >= 0 && x < picture.info.width && y < picture.info.height &&
           (picture.pixels[static_cast<size_t>(y) * picture.info.width + x] >> 24) == 0;
}

// A click lands on the item whose picture lies under it, also where the picture is clear between its
// strokes: the rope taken at the hole of its coil, let go on the hook's picture beside its shank, makes the
// grapple, which takes the hook's place and then moves up beside the key; the grapple taken at its middle
// and let go on the drifting crate fetches it.
TEST_F(InventoryStripRun, AClickOnAnItemsPictureTakesItWhereverItLands) {
    const int rope[2] = {kFirstPlace[0] + 64 + 24, kFirstPlace[1] + 24};
    const int onHook[2] = {kFirstPlace[0] + 128 + 6, kFirstPlace[1] + 16};
    const int grapple[2] = {kFirstPlace[0] + 64 + 26, kFirstPlace[1] + 24};
    // The points are clear pixels of the pictures under them: a test of opaque pixels alone misses them.
    ASSERT_TRUE(ClearAt(ReadDemoPicture(kRopePicture), 24, 24));
    ASSERT_TRUE(ClearAt(ReadDemoPicture(kHookPicture), 6, 16));
    const auto at = [](int frame, const char* what, const int point[2]) {
        return std::to_string(frame) + " " + what + " " + std::to_string(point[0]) + " " +
               std::to_string(point[1]) + "\n";
    };
    const std::string script = std::string(kKeyRopeAndHook) + at(1740, "click", rope) +
                               at(1760, "move", onHook) + at(1780, "click", onHook) +
                               at(1860, "click", grapple) + "1880 move 780 502\n1900 click 780 502\n";
    ASSERT_EQ(Run(Script(script) + Shots({1730, 1850}) + "QEL_MAX_FRAMES=1960"), 0) << output;
    ASSERT_GT(TraceFrame("inventory pantry_key 1"), 0) << output;
    ASSERT_GT(TraceFrame("inventory bh_hook 1"), 0) << output;

    // The strip before: rope and hook at their places beside the key.
    const TScreenshot before = Shot(1730);
    EXPECT_TRUE(ShowsDemoPicture(before, kRopePicture, kFirstPlace[0] + 64, kFirstPlace[1]));
    EXPECT_TRUE(ShowsDemoPicture(before, kHookPicture, kFirstPlace[0] + 128, kFirstPlace[1]));

    const int combined = TraceFrame("sound combine_inv_objs");
    EXPECT_GE(combined, 1780) << output;
    EXPECT_LT(combined, 1790) << output;
    const int made = TraceFrame("inventory bh_grapple 1");
    EXPECT_GT(made, combined) << output;
    EXPECT_LT(made, 1850) << output;
    // Then the strip holds, beside the key, the grapple; the rope and the hook have gone.
    const TScreenshot after = Shot(1850);
    EXPECT_TRUE(ShowsDemoPicture(after, kGrapplePicture, kFirstPlace[0] + 64, kFirstPlace[1]));
    EXPECT_FALSE(ShowsDemoPicture(after, kRopePicture, kFirstPlace[0] + 64, kFirstPlace[1]));
    EXPECT_FALSE(ShowsDemoPicture(after, kHookPicture, kFirstPlace[0] + 128, kFirstPlace[1]));

    // The grapple taken and let go on the crate fetches it: a use of the item, not a miss.
    const int found = TraceFrame("found bh_crate");
    EXPECT_GE(found, 1900) << output;
    EXPECT_GT(TraceFrameFrom("inventory bh_grapple gone", 1900), 0) << output;
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// A tap (the press and the release between two frames, as a touchpad's tap or a click quicker than the
// frames gives them) works on the strip as a click does: the rope tapped is taken, tapped again over the
// hook it makes the grapple, and the grapple tapped and tapped again over the drifting crate fetches it.
TEST_F(InventoryStripRun, TappedItemsAreTakenAndLetGo) {
    const std::string script =
        "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n560 click 511 200\n"
        "720 click 234 344\n760 click 720 205\n940 click 812 740\n960 move 400 600\n"
        "980 tap 254 708\n1000 move 300 700\n1020 tap 300 708\n"
        "1120 tap 244 708\n1140 move 780 502\n1160 tap 780 502\n";
    ASSERT_EQ(Run(Script(script) + Shots({970, 1010, 1110}) + "QEL_MAX_FRAMES=1220"), 0) << output;
    ASSERT_GT(TraceFrame("inventory bh_hook 1"), 0) << output;

    // The strip before: the rope and the hook at their places.
    const TScreenshot before = Shot(970);
    ASSERT_TRUE(ShowsDemoPicture(before, kRopePicture, kFirstPlace[0], kFirstPlace[1]));
    ASSERT_TRUE(ShowsDemoPicture(before, kHookPicture, kFirstPlace[0] + 64, kFirstPlace[1]));
    // The tapped rope is in hand: its place shows it no more as it was.
    EXPECT_FALSE(ShowsDemoPicture(Shot(1010), kRopePicture, kFirstPlace[0], kFirstPlace[1]));

    const int combined = TraceFrame("sound combine_inv_objs");
    EXPECT_GE(combined, 1020) << output;
    EXPECT_LT(combined, 1030) << output;
    // The strip then holds the grapple at the first place; the rope and the hook have gone.
    const TScreenshot after = Shot(1110);
    EXPECT_TRUE(ShowsDemoPicture(after, kGrapplePicture, kFirstPlace[0], kFirstPlace[1]));
    EXPECT_FALSE(ShowsDemoPicture(after, kRopePicture, kFirstPlace[0], kFirstPlace[1]));
    EXPECT_FALSE(ShowsDemoPicture(after, kHookPicture, kFirstPlace[0] + 64, kFirstPlace[1]));

    const int found = TraceFrame("found bh_crate");
    EXPECT_GE(found, 1160) << output;
    EXPECT_EQ(TraceFrame("misclick 1 of 5"), -1) << output;
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
