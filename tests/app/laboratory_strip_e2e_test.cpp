// The laboratory's strip scrolled by its arrows, through the real program: a new player with the attic's
// money buys the elixir, which opens three more purchases, so that five stand on offer in the strip's four
// places. The right arrow slides the strip one place on (the lamp goes out on the left, the quill comes in
// on the right; the right arrow turns disabled and the left one usable), the left arrow slides it back. Each
// place is checked against the purchase's own picture over the laboratory's ground, and each arrow against
// the face of the room strip's arrow pointing its way.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A new player, the attic and four of its finds (200 money), the play screen's laboratory button; the
// elixir (the strip's second place) chosen and bought with the Buy word. Then the right arrow (40 x 40 at
// 620, 640) and, later, the left one (at 200, 640), the pointer taken off each after its click.
const char* const kScript = "430 click 512 366\n440 text Anna\n450 click 437 462\n470 click 512 322\n"
                            "560 click 512 364\n606 click 512 364\n750 click 164 324\n770 click 732 442\n"
                            "810 click 444 542\n870 click 846 356\n920 click 872 620\n935 click 380 660\n"
                            "955 click 760 660\n1000 move 500 500\n1040 click 640 660\n1045 move 500 500\n"
                            "1120 click 220 660\n1125 move 500 500\n";

constexpr int kBefore = 1030;
constexpr int kScrolled = 1080;
constexpr int kBack = 1160;

// The strip's first place (the strip at 200, 620 and its first place 60 further right), the places 80
// apart; the arrows.
constexpr int kFirstPlace[2] = {260, 620};
constexpr int kPlaceStep = 80;
constexpr int kLeftArrow[2] = {200, 640};
constexpr int kRightArrow[2] = {620, 640};

const char* const kPictures = "Data/Gui/Shop/Pictures/";

qelimage::Image ReadPicture(const std::string& file) {
    const std::string bytes = ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / file);
    qelimage::Image picture;
    EXPECT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << file;
    return picture;
}

uint32_t At(const qelimage::Image& picture, int x, int y) {
    if (x < 0 || y < 0 || x >= picture.info.width || y >= picture.info.height)
        return 0;
    return picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
}

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

// A rectangle of a picture drawn at a screen point with an alpha over the laboratory's ground.
struct TDrawn {
    const qelimage::Image* picture;
    int fromX, fromY, width, height;
    int left, top;
    double alpha;
};

// Whether the screenshot shows the drawing: each pixel is expected as the picture's blended over the
// ground, pixels in the skipped box (the price written over a purchase's picture) left out. The figure
// (pixels whose expected colour stands out from the ground by more than 40 in a channel) must be there in
// numbers and 85 of every 100 of its pixels within 40 of each channel, so the ground alone and any other
// picture fail; so must the pixels that look like the ground, when the drawing has enough of them, so a
// solid block fails.
::testing::AssertionResult Shows(const TScreenshot& shot, const qelimage::Image& ground, const TDrawn& d,
                                 int skipLeft = 0, int skipTop = 0, int skipWidth = 0, int skipHeight = 0) {
    int figure = 0, figureSeen = 0, plain = 0, plainSeen = 0;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            if (x >= skipLeft && x < skipLeft + skipWidth && y >= skipTop && y < skipTop + skipHeight)
                continue;
            const uint32_t p = At(*d.picture, d.fromX + x, d.fromY + y);
            const uint32_t g = At(ground, d.left + x, d.top + y);
            const double a = (p >> 24) / 255.0 * d.alpha;
            int seen[3] = {0, 0, 0};
            if (!shot.Pixel(d.left + x, d.top + y, &seen[0], &seen[1], &seen[2]))
                return ::testing::AssertionFailure() << "outside the screenshot";
            bool near = true, standsOut = false;
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                const int want =
                    static_cast<int>(Channel(p, shift) * a + Channel(g, shift) * (1.0 - a) + 0.5);
                near = near && std::abs(seen[c] - want) <= 40;
                standsOut = standsOut || std::abs(want - Channel(g, shift)) > 40;
            }
            (standsOut ? figure : plain) += 1;
            (standsOut ? figureSeen : plainSeen) += near;
        }
    if (figure < 40)
        return ::testing::AssertionFailure() << "too few pixels to tell: " << figure << " stand out";
    if (figureSeen * 100 < figure * 85 || (plain >= 40 && plainSeen * 100 < plain * 85))
        return ::testing::AssertionFailure() << figureSeen << " of " << figure << " standing out and "
                                             << plainSeen << " of " << plain << " plain pixels seen";
    return ::testing::AssertionSuccess();
}

// Whether the box shows the laboratory's ground alone: 95 of every 100 pixels within 40 of it.
::testing::AssertionResult ShowsGround(const TScreenshot& shot, const qelimage::Image& ground, int left,
                                       int top, int width, int height) {
    int all = 0, seen = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const uint32_t g = At(ground, x, y);
            int rgb[3] = {0, 0, 0};
            if (!shot.Pixel(x, y, &rgb[0], &rgb[1], &rgb[2]))
                return ::testing::AssertionFailure() << "outside the screenshot";
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(rgb[c] - Channel(g, 16 - 8 * c)) <= 40;
            ++all;
            seen += near;
        }
    if (seen * 100 < all * 95)
        return ::testing::AssertionFailure() << seen << " of " << all << " pixels show the ground";
    return ::testing::AssertionSuccess();
}

// Whether the screenshot shows the face where it differs from the other face (the arrow pointing the other
// way): at each pixel where the two differ by more than 40 in a channel, within 40 of the face, for 85 of
// every 100 of at least 40 such pixels. A plain square, a solid block and the arrow pointing the wrong way
// all fail.
::testing::AssertionResult ShowsTheWay(const TScreenshot& shot, const qelimage::Image& face,
                                       const qelimage::Image& other, int left, int top) {
    int differing = 0, seen = 0;
    for (int y = 0; y < face.info.height; ++y)
        for (int x = 0; x < face.info.width; ++x) {
            const uint32_t p = At(face, x, y), q = At(other, x, y);
            bool differs = false, near = true;
            int rgb[3] = {0, 0, 0};
            if (!shot.Pixel(left + x, top + y, &rgb[0], &rgb[1], &rgb[2]))
                return ::testing::AssertionFailure() << "outside the screenshot";
            for (int c = 0; c < 3; ++c) {
                const int shift = 16 - 8 * c;
                differs = differs || std::abs(Channel(p, shift) - Channel(q, shift)) > 40;
                near = near && std::abs(rgb[c] - Channel(p, shift)) <= 40;
            }
            differing += differs;
            seen += differs && near;
        }
    if (differing < 40)
        return ::testing::AssertionFailure() << "too few pixels to tell the way: " << differing;
    if (seen * 100 < differing * 85)
        return ::testing::AssertionFailure() << seen << " of " << differing << " pixels of the arrow seen";
    return ::testing::AssertionSuccess();
}

class LaboratoryStripRun : public GameRunTest {
protected:
    void SetUp() override {
        GameRunTest::SetUp();
        ground = ReadPicture(std::string(kPictures) + "lab_back.png");
        const std::string faces = "Data/Gui/Hiding/Pictures/Hud/";
        leftArrow = ReadPicture(faces + "left_normal.png");
        leftArrowOff = ReadPicture(faces + "left_disabled.png");
        rightArrow = ReadPicture(faces + "right_normal.png");
        rightArrowOff = ReadPicture(faces + "right_disabled.png");
    }

    // The strip's places show these purchases from the left; the chosen one (the elixir) is drawn at half
    // strength.
    void ExpectPlaces(const TScreenshot& shot, const std::vector<std::string>& names, const char* when) {
        for (size_t k = 0; k < names.size(); ++k) {
            const qelimage::Image icon =
                ReadPicture(std::string(kPictures) + "lab_" + names[k] + "_icon.png");
            const TDrawn drawn{&icon,
                               0,
                               0,
                               48,
                               48,
                               kFirstPlace[0] + kPlaceStep * static_cast<int>(k),
                               kFirstPlace[1],
                               names[k] == "elixir" ? 128.0 / 255.0 : 1.0};
            EXPECT_TRUE(Shows(shot, ground, drawn, 10, 12, 28, 24))
                << when << ": " << names[k] << " in place " << k;
        }
    }

    // The arrow shown with its picture pointing its way, in its normal face or in its disabled face (the
    // strip cannot go that way): the faces of the room strip's arrows, not a plain square.
    void ExpectArrow(const TScreenshot& shot, const int at[2], bool left, bool shown, const char* what) {
        const qelimage::Image& face =
            left ? (shown ? leftArrow : leftArrowOff) : (shown ? rightArrow : rightArrowOff);
        const qelimage::Image& other =
            left ? (shown ? rightArrow : rightArrowOff) : (shown ? leftArrow : leftArrowOff);
        EXPECT_TRUE(Shows(shot, ground, {&face, 0, 0, 40, 40, at[0], at[1], 1.0})) << what;
        EXPECT_TRUE(ShowsTheWay(shot, face, other, at[0], at[1])) << what;
        EXPECT_FALSE(ShowsGround(shot, ground, at[0], at[1], 40, 40)) << what;
    }

    qelimage::Image ground;
    qelimage::Image leftArrow, leftArrowOff, rightArrow, rightArrowOff;
};

TEST_F(LaboratoryStripRun, TheArrowsSlideTheStripOfFivePurchasesOnePlaceEachWay) {
    ASSERT_EQ(Run(Script(kScript) + "QEL_MAX_FRAMES=1170 QEL_SCREENSHOTS=1030,1080,1160"), 0) << output;
    ASSERT_GE(TraceFrame("dialog laboratory_dialog"), 920) << output;
    // The elixir bought opens the candle, the globe and the quill beside the lamp and the elixir.
    const int bought = TraceFrame("laboratory offers lamp elixir candle globe quill");
    ASSERT_GE(bought, 955) << output;
    ASSERT_LT(bought, kBefore) << output;

    // Before: the first four, the right arrow to go on, none to go back.
    const TScreenshot before = Shot(kBefore);
    ExpectPlaces(before, {"lamp", "elixir", "candle", "globe"}, "before");
    ExpectArrow(before, kRightArrow, false, true, "the right arrow before");
    ExpectArrow(before, kLeftArrow, true, false, "the left arrow disabled before");
    // The quill waits outside the strip's four places: nothing of it is drawn beside them.
    EXPECT_TRUE(ShowsGround(before, ground, kFirstPlace[0] + 4 * kPlaceStep, kFirstPlace[1], 40, 40));

    // The right arrow: one place on, the last four; the left arrow to go back, none to go on.
    const TScreenshot scrolled = Shot(kScrolled);
    ExpectPlaces(scrolled, {"elixir", "candle", "globe", "quill"}, "scrolled");
    ExpectArrow(scrolled, kLeftArrow, true, true, "the left arrow once scrolled");
    ExpectArrow(scrolled, kRightArrow, false, false, "the right arrow disabled once scrolled");

    // The left arrow: back to the first four.
    const TScreenshot back = Shot(kBack);
    ExpectPlaces(back, {"lamp", "elixir", "candle", "globe"}, "back");
    ExpectArrow(back, kRightArrow, false, true, "the right arrow again");
    ExpectArrow(back, kLeftArrow, true, false, "the left arrow disabled again");
}

} // namespace
