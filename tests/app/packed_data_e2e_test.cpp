// The demo ships part of its data in the zip pack "Packs/pack.dat" beside the program: the real program,
// driven from the main menu, shows the help book's pages, which only the pack holds, and turns to the next
// one; with "novfs" on the command line packed data is off and the same book opens without its pages. In a
// copy of the program whose pack's directory lies about the first page's sizes, the book opens without that
// page and the log names the pack, the entry and what is wrong, once.
#include "engine/image_codec.h"
#include "fixtures/demo_pack.h"
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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

// A lie about an entry's sizes written into the pack's directory: which size, made what, and the words the
// log then gives for it.
struct TSizeLie {
    const char* name;
    // The directory record's offset of the size (20 compressed, 24 declared).
    int field;
    // The size written, from the pack's length.
    uint32_t (*size)(uint32_t packLength);
    // What the log says is wrong, from the pack's length.
    std::string (*problem)(uint32_t packLength);
};

uint32_t Get(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// The offset of the named entry's record in the pack's central directory, or 0.
size_t DirectoryRecord(const std::string& pack, const std::string& name) {
    const size_t end = pack.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > pack.size())
        return 0;
    size_t at = Get(pack, end + 16, 4);
    for (uint32_t left = Get(pack, end + 10, 2); left > 0 && at + 46 <= pack.size(); --left) {
        if (Get(pack, at, 4) != 0x02014b50u)
            return 0;
        const uint32_t nameLength = Get(pack, at + 28, 2);
        if (pack.compare(at + 46, nameLength, name) == 0)
            return at;
        at += 46 + nameLength + Get(pack, at + 30, 2) + Get(pack, at + 32, 2);
    }
    return 0;
}

class PackSizeLieRun : public PackedDataRun, public ::testing::WithParamInterface<TSizeLie> {};

TEST_P(PackSizeLieRun, AnEntryWhoseSizesLieIsRefusedWithOneLineAndTheBookOpensWithoutIt) {
    const std::string page1 = DemoPackEntry(program, "Data/Scripts/Help/page1.png");
    ASSERT_FALSE(page1.empty()) << DemoPackPath(program);
    UseProgramCopy();
    const fs::path packPath = DemoPackPath(program);
    std::string pack;
    {
        std::ifstream in(packPath, std::ios::binary);
        pack.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const size_t record = DirectoryRecord(pack, "Data/Scripts/Help/page1.png");
    ASSERT_GT(record, 0u) << "the pack's directory names the first page";
    const auto length = static_cast<uint32_t>(pack.size());
    const uint32_t size = GetParam().size(length);
    for (int i = 0; i < 4; ++i)
        pack[record + static_cast<size_t>(GetParam().field + i)] = static_cast<char>(size >> (8 * i));
    std::ofstream(packPath, std::ios::binary | std::ios::trunc) << pack;

    ASSERT_EQ(Run(Script(kHelpBook) + "QEL_MAX_FRAMES=600 QEL_SCREENSHOTS=590"), 0) << output;
    const int opened = TraceFrame("dialog help_global");
    ASSERT_GT(opened, 500) << output;
    ASSERT_LT(opened, 590) << output;
    EXPECT_LT(PageMatch(Shot(590), page1), 0.5) << "the refused page is not drawn";

    std::vector<std::string> lines;
    std::istringstream log(ReadTextFile(home / "data" / "QelWorks" / "Qel" / "QelAdventure" / "qel.log"));
    for (std::string line; std::getline(log, line);)
        if (line.find("page1.png") != std::string::npos && line.find("Pack ") == 0)
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << ReadTextFile(home / "data" / "QelWorks" / "Qel" / "QelAdventure" /
                                                "qel.log");
    EXPECT_EQ(lines[0], "Pack Packs/pack.dat: entry Data/Scripts/Help/page1.png refused: " +
                            GetParam().problem(length));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(
    PackedDataRun, PackSizeLieRun,
    ::testing::Values(TSizeLie{
                          "DeclaredOverTheBound", 24, [](uint32_t) { return 300u * 1024u * 1024u; },
                          [](uint32_t) {
                              return std::string(
                                  "it declares 314572800 bytes, more than the 268435456 an entry may hold");
                          }},
                      TSizeLie{"CompressedPastThePack", 20, [](uint32_t length) { return length + 1; },
                               [](uint32_t length) {
                                   return "its " + std::to_string(length + 1) +
                                          " compressed bytes do not fit in the pack's " +
                                          std::to_string(length);
                               }}),
    [](const ::testing::TestParamInfo<TSizeLie>& info) { return std::string(info.param.name); });

} // namespace
