// The demo ships part of its data in the zip pack "Packs/pack.dat" beside the program: the real program,
// driven from the main menu, shows the help book's pages, which only the pack holds, and turns to the next
// one; with "novfs" on the command line packed data is off and the same book opens without its pages.
#include "engine/image_codec.h"
#include "fixtures/demo_pack.h"
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A first start's name, then "How to play" in the main menu, then the book's "Next".
const char* const kHelpBook = "430 click 512 366\n440 text Anna\n450 click 437 462\n"
                              "500 click 512 602\n600 click 727 582\n";
// Where the book's page stands on the screen.
constexpr int kPageLeft = 232, kPageTop = 194;

class PackedDataRun : public GameRunTest {
protected:
    // The share (0 to 1) of the points of a 4-pixel grid over the page whose screen colour matches the
    // picture's: a blank, a plain block of the paper's colour and another page all fall short, since each
    // page's drawing and frame cover more than a tenth of it.
    static double PageMatch(const TScreenshot& shot, const std::string& bytes) {
        qelimage::Image page;
        if (!qelimage::Decode(bytes.data(), bytes.size(), &page))
            return -1.0;
        int points = 0, matches = 0;
        for (int y = 2; y < page.info.height; y += 4)
            for (int x = 2; x < page.info.width; x += 4) {
                const uint32_t argb = page.pixels[static_cast<size_t>(y) * page.info.width + x];
                int r = 0, g = 0, b = 0;
                if (!shot.Pixel(kPageLeft + x, kPageTop + y, &r, &g, &b))
                    return -1.0;
                const int d = std::abs(r - static_cast<int>((argb >> 16) & 0xFF)) +
                              std::abs(g - static_cast<int>((argb >> 8) & 0xFF)) +
                              std::abs(b - static_cast<int>(argb & 0xFF));
                ++points;
                matches += d <= 48 ? 1 : 0;
            }
        return static_cast<double>(matches) / points;
    }
};

TEST_F(PackedDataRun, TheHelpBookShowsThePagesOnlyThePackHolds) {
    const std::string page1 = DemoPackEntry(program, "Data/Scripts/Help/page1.png");
    const std::string page2 = DemoPackEntry(program, "Data/Scripts/Help/page2.png");
    ASSERT_FALSE(page1.empty()) << DemoPackPath(program);
    ASSERT_FALSE(page2.empty()) << DemoPackPath(program);
    // The data folders beside the program keep no copy of the book.
    EXPECT_FALSE(fs::exists(fs::path(program).parent_path() / "Data/Scripts/Help"));

    ASSERT_EQ(Run(Script(kHelpBook) + "QEL_MAX_FRAMES=660 QEL_SCREENSHOTS=590,650"), 0) << output;
    const int opened = TraceFrame("dialog help_global");
    ASSERT_GT(opened, 500) << output;
    ASSERT_LT(opened, 590) << output;
    const TScreenshot first = Shot(590), second = Shot(650);
    EXPECT_GT(PageMatch(first, page1), 0.97) << "the first page from the pack";
    EXPECT_LT(PageMatch(first, page2), 0.9) << "the check tells the pages apart";
    EXPECT_GT(PageMatch(second, page2), 0.97) << "Next turns to the second page from the pack";
    EXPECT_LT(PageMatch(second, page1), 0.9);
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(PackedDataRun, WithoutPackedDataTheBookHasNoPages) {
    const std::string page1 = DemoPackEntry(program, "Data/Scripts/Help/page1.png");
    ASSERT_FALSE(page1.empty()) << DemoPackPath(program);
    ASSERT_EQ(Run(Script(kHelpBook) + "QEL_MAX_FRAMES=600 QEL_SCREENSHOTS=590", "novfs"), 0) << output;
    // The menu's button still opens the book; nothing of the pack's page is on it.
    const int opened = TraceFrame("dialog help_global");
    ASSERT_GT(opened, 500) << output;
    ASSERT_LT(opened, 590) << output;
    EXPECT_LT(PageMatch(Shot(590), page1), 0.5);
}

} // namespace
