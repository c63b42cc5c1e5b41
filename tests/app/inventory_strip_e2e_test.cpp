// Items going into the toolbar's strip of items, in the running program on the demo's boathouse (the places
// as in tests/scenes/boathouse_e2e_test.cpp): the rope picked up while the strip is shown takes the size of
// the strip's places on the last part of its flight, and once there it fades out while its icon fades in
// at its place, which the strip then keeps. The satchel at the strip's left end glows while the pointer
// rests on it (tools/guigen/inventory_glow_gui.py): steady before any hint, pulsing once the hint shows the
// rope and the hook that go together.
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
const char* const kOntoTheStrip = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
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

// A picture drawn over the place from its top left corner (a panel that covers what is drawn under it).
struct TCover {
    const qelimage::Image* picture = nullptr;
    int left = 0, top = 0;
    // The cover's pixel at a screen point, false outside it.
    bool At(int x, int y, uint32_t* argb) const {
        if (!picture)
            return false;
        const int px = x - left, py = y - top;
        if (px < 0 || py < 0 || px >= picture->info.width || py >= picture->info.height)
            return false;
        *argb = picture->pixels[static_cast<size_t>(py) * picture->info.width + px];
        return true;
    }
};

// How much of a picture a shot shows over what lay there before (the background shot). Each pixel of the
// picture drawn with its own alpha times a (under the cover, when one lies over the place) changes the
// background by a times the change the whole picture would make there; `alpha` is the a that fits the
// shot best and `likeness` how closely the changes seen follow the picture's (their correlation over the
// pixels and colours: 0 for a place left as it was or a solid block, low for another picture). Pixels in
// the left-out box, faint pixels of the picture and, when it is scaled, its edges are not looked at.
struct TBlend {
    double alpha = 0.0;
    double likeness = 0.0;
    int pixels = 0;
};

TBlend SeenBlend(const TScreenshot& shot, const TScreenshot& background, const qelimage::Image& picture,
                 float left, float top, float scale, const TBox& leftOut = TBox(), const TCover& cover = TCover()) {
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
                        least, static_cast<int>(picture.pixels[static_cast<size_t>(y + dy) * w + x + dx] >> 24));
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
            double p[3] = {static_cast<double>((argb >> 16) & 0xFF), static_cast<double>((argb >> 8) & 0xFF),
                           static_cast<double>(argb & 0xFF)};
            uint32_t over = 0;
            if (cover.At(sx, sy, &over)) {
                // Under the cover the picture shows as the cover drawn over it.
                const double c = static_cast<double>(over >> 24) / 255.0;
                const double o[3] = {static_cast<double>((over >> 16) & 0xFF),
                                     static_cast<double>((over >> 8) & 0xFF), static_cast<double>(over & 0xFF)};
                for (int i = 0; i < 3; ++i)
                    p[i] = c * o[i] + (1.0 - c) * p[i];
            }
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

// The rope arrives at frame 699 (the last step of its flight in the trace); a frame's picture shows where
// the step of the frame before left it. Flights are drawn before the toolbar, so on the strip they show
// through its panel (Data/Gui/Hiding/Pictures/toolbar_back.png at 140, 664).
constexpr int kArrival = 699;
const char* const kPanelPicture = "Data/Gui/Hiding/Pictures/toolbar_back.png";
constexpr int kPanelAt[2] = {140, 664};

TEST_F(InventoryStripRun, TheRopeTakesThePlacesSizeAndItsIconFadesInAtItsPlace) {
    // The empty strip before the rope comes near; two steps of the straight flight above the strip; the
    // rope arrived; the fade at its place (450 alpha a second: 9 a frame, about 29 frames); the strip
    // afterwards.
    const std::vector<int> above = {kArrival - 6, kArrival - 5};
    const std::vector<int> fade = {3, 10, 17, 24};
    std::vector<int> frames = {690, above[0], above[1], kArrival + 1};
    for (int k : fade)
        frames.push_back(kArrival + 1 + k);
    frames.push_back(kArrival + 40);
    ASSERT_EQ(Run(Script(kOntoTheStrip) + Shots(frames) + "QEL_MAX_FRAMES=760"), 0) << output;

    // The trace: the rope's straight flight grows it from its own size to the size of the strip's places
    // (64 for its 48 pixels), which it has when it arrives.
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

    // On screen, above the strip, the rope is drawn at the trace's size about its middle, and not at its own
    // size.
    const qelimage::Image rope = ReadDemoPicture(kRopePicture);
    const auto stepOf = [&](int frame) {
        for (const TFlightStep& s : flight)
            if (s.frame == frame)
                return s;
        return TFlightStep();
    };
    const float half = kRopeSize * 0.5f;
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

    // Arrived, the rope shows at the size of a place; then its icon fades in at its place (unscaled, at the
    // place's corner) while the grown rope fades out where it arrived. Both lie under the strip's panel; the
    // box where they overlap is left out of both.
    const qelimage::Image panel = ReadDemoPicture(kPanelPicture);
    const TCover strip{&panel, kPanelAt[0], kPanelAt[1]};
    const TScreenshot empty = Shot(690);
    const float grownLeft = last.x + half - half * last.scale, grownTop = last.y + half - half * last.scale;
    const TBox overlap{static_cast<int>(grownLeft) - 1, static_cast<int>(grownTop) - 1,
                       kFirstPlace[0] + static_cast<int>(kRopeSize) - static_cast<int>(grownLeft) + 2,
                       kFirstPlace[1] + static_cast<int>(kRopeSize) - static_cast<int>(grownTop) + 2};
    ASSERT_GT(overlap.width, 0);
    ASSERT_LT(overlap.width, kRopeSize);
    const TBlend arrived = SeenBlend(Shot(kArrival + 1), empty, rope, grownLeft, grownTop, last.scale, TBox(), strip);
    EXPECT_NEAR(arrived.alpha, 1.0, 0.15) << "the rope arrived";
    EXPECT_GE(arrived.likeness, 0.8) << "the rope arrived";
    EXPECT_FALSE(ShowsImage(Shot(kArrival + 1), rope, kRopePicture, kFirstPlace[0], kFirstPlace[1]))
        << "the strip does not hold it yet";
    double iconBefore = -1.0;
    for (int k : fade) {
        const int frame = kArrival + 1 + k;
        const TScreenshot shot = Shot(frame);
        const double shown = 9.0 * k / 255.0;
        const TBlend icon = SeenBlend(shot, empty, rope, kFirstPlace[0], kFirstPlace[1], 1.0f, overlap, strip);
        const TBlend grown = SeenBlend(shot, empty, rope, grownLeft, grownTop, last.scale, overlap, strip);
        ASSERT_GT(icon.pixels, 200) << frame;
        ASSERT_GT(grown.pixels, 200) << frame;
        EXPECT_NEAR(icon.alpha, shown, 0.15) << "the icon at its place, frame " << frame;
        EXPECT_NEAR(grown.alpha, 1.0 - shown, 0.15) << "the grown rope, frame " << frame;
        if (shown > 0.3) {
            EXPECT_GE(icon.likeness, 0.7) << "the icon at its place, frame " << frame;
        }
        if (1.0 - shown > 0.3) {
            EXPECT_GE(grown.likeness, 0.7) << "the grown rope, frame " << frame;
        }
        EXPECT_GT(icon.alpha, iconBefore) << frame;
        iconBefore = icon.alpha;
    }
    // Then the strip holds the rope where its icon came in, and the grown rope has gone.
    const TScreenshot after = Shot(kArrival + 40);
    EXPECT_TRUE(ShowsDemoPicture(after, kRopePicture, kFirstPlace[0], kFirstPlace[1]));
    const TBlend gone = SeenBlend(after, empty, rope, grownLeft, grownTop, last.scale,
                                  TBox{kFirstPlace[0], kFirstPlace[1], static_cast<int>(kPlaceSize),
                                       static_cast<int>(kPlaceSize)},
                                  strip);
    EXPECT_NEAR(gone.alpha, 0.0, 0.1) << "the grown rope";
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
        const double want = std::abs(PulseAfter(steps) - glow.alpha) < std::abs(PulseAfter(steps + 1) - glow.alpha)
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

} // namespace
