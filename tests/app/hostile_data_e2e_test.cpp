// The real program on a copy of the demo data with one hostile file in it, as a player meets it:
// - a rank name too long for a player file: the rank is left out, so the player file the game writes is one
//   it reads back, and the player is greeted at the next start instead of being asked for anew;
// - a refused group of the extras catalogue (a name outside the data, a file nested too deep): the log
//   names it although it is read before the log is opened, and the extras still show every other group;
// - a picture whose header reads but whose data does not decode: refused once with one log line naming it
//   and why, while the menu it belongs to plays on; so is one whose header does not read (a damaged JPEG
//   header, words that are no picture, a size over the bounds), its line saying which;
// - damaged blocks at the head of the game-wide resource script: each named in the log by its line, and
//   every block after them still read, so the menu draws its words in the fonts the script declares next;
// - a particle effect file with a setting out of its bounds: refused with the line and the bounds in the log,
//   while the menu that plays it goes on without it;
// - the main menu's intro movie with a picture wider than a movie may be: refused once with one log line, and
//   the intro runs its time without it before the menu asks for a player;
// - a level of the mini-games list naming its scene and resources outside the data: both names refused with a
//   log line each, and the mode still plays that level.
#include "engine/image_codec.h"
#include "fixtures/game_run.h"
#include "fixtures/screen_text.h"
#include "video_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first-start name dialog: its field, a name and OK.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";

class HostileDataRun : public GameRunTest {
protected:
    fs::path GameFolder() const { return home / "data" / "QelWorks" / "Qel" / "QelAdventure"; }
    std::string EngineLog() const { return ReadTextFile(GameFolder() / "qel.log"); }
    // The log's lines that hold the text.
    std::vector<std::string> LogLines(const std::string& text) const {
        std::vector<std::string> found;
        std::istringstream lines(EngineLog());
        for (std::string line; std::getline(lines, line);)
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
    static void Write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The main menu's ground picture replaced by these bytes in a copy of the program: the menu it is the
    // ground of plays on, its buttons reading their names, and the picture, drawn every frame from the
    // splash on, is read and refused once, with this line in the log.
    void ExpectTheMenuPlaysOnItsGroundRefusedOnce(const std::string& bytes, const std::string& refusal) {
        const fs::path data = UseProgramCopy();
        const std::string picture = "Data/Gui/Authorize/Pictures/menu_back.png";
        ASSERT_TRUE(fs::is_regular_file(data.parent_path() / picture));
        Write(data.parent_path() / picture, bytes);

        ASSERT_EQ(Run(Script(kNewPlayer) + "QEL_MAX_FRAMES=1000 QEL_SCREENSHOTS=990"), 0) << output;
        const TScreenshot menu = Shot(990);
        EXPECT_TRUE(ShowsText(menu, TTextBox(406, 304, 212, 36), {"Play"}));
        EXPECT_TRUE(ShowsText(menu, TTextBox(764, 304, 212, 36), {"Extras"}));
        const std::vector<std::string> lines = LogLines("menu_back.png");
        ASSERT_EQ(lines.size(), 1u) << EngineLog();
        EXPECT_EQ(lines[0], "Can't create texture " + picture + refusal);
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }
};

// The main menu's greeting: "Welcome," with the player's name and rank under it.
const TTextBox kGreeting(400, 190, 224, 80);

TEST_F(HostileDataRun, ARankNameTooLongForAPlayerFileLeavesThePlayerReadableAtTheNextStart) {
    const fs::path data = UseProgramCopy();
    Write(data / "Scripts/Game/RankProfiles.xml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Ranks>\n    <Rank><Name>" + std::string(70000, 'N') +
              "</Name><MinScores>0</MinScores></Rank>\n"
              "    <Rank><Name>Newcomer</Name><MinScores>0</MinScores></Rank>\n</Ranks>\n");
    // A first start makes the player.
    ASSERT_EQ(Run(Script(kNewPlayer) + "QEL_MAX_FRAMES=470"), 0) << output;
    const fs::path file = GameFolder() / "Profiles" / "Anna" / "Anna.prf";
    ASSERT_TRUE(fs::is_regular_file(file)) << output;
    EXPECT_LE(fs::file_size(file), 64u * 1024) << "a player file the game reads back";

    // The next start reads the player: the menu greets Anna with her rank, nothing is set aside and no new
    // player is asked for.
    ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=470 QEL_SCREENSHOTS=469"), 0) << output;
    EXPECT_EQ(output.find("could not be read"), std::string::npos) << output;
    EXPECT_EQ(TraceFrame("dialog new_profile_dialog"), -1) << output;
    EXPECT_TRUE(ShowsText(Shot(469), kGreeting, {"Welcome, Anna", "Newcomer"}));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_FALSE(fs::exists(GameFolder() / "Profiles" / "Anna" / "Anna.prf.bad"));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(HostileDataRun, ARefusedExtrasGroupIsNamedInTheLogAndTheOtherGroupsStay) {
    const fs::path data = UseProgramCopy();
    // Two refused groups ahead of the demo's own: one named outside the data, one nested too deep.
    std::string deep =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Group type=\"ET_WALLPAPERS\" enabled=\"1\">";
    for (int i = 0; i < 300; ++i)
        deep += "<element>";
    Write(data / "Scripts/Extra/deep.xml", deep);
    const fs::path catalogue = data / "Scripts/Extra/main.xml";
    std::string main = ReadTextFile(catalogue);
    const size_t groups = main.find("<ExtraGroups>");
    ASSERT_NE(groups, std::string::npos);
    main.insert(groups + 13,
                "\n    <Group path=\"../outside.xml\"/>\n    <Group path=\"Data/Scripts/Extra/deep.xml\"/>");
    Write(catalogue, main);

    // The extras from the main menu, then their concept art page.
    ASSERT_EQ(Run(Script(std::string(kNewPlayer) + "480 click 870 322\n530 click 362 162\n") +
                  "QEL_MAX_FRAMES=600 QEL_SCREENSHOTS=590"),
              0)
        << output;
    ASSERT_GT(TraceFrame("dialog extra_dialog"), 480) << output;
    // The concept art group is there: its page counts its two pictures.
    EXPECT_TRUE(ShowsText(Shot(590), TTextBox(452, 480, 120, 28, "0123456789/ "), {"1 / 2"}));
    // Both refusals are in the log, although the catalogue is read before the log file is named.
    EXPECT_EQ(LogLines("XML ../outside.xml: named by a group of Data/Scripts/Extra/main.xml, which is not a "
                       "data path; not read")
                  .size(),
              1u)
        << EngineLog();
    EXPECT_EQ(LogLines("XML Data/Scripts/Extra/deep.xml: elements nested deeper than").size(), 1u)
        << EngineLog();
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

// The CRC of a PNG chunk (its type and data).
uint32_t ChunkCrc(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1u) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

TEST_F(HostileDataRun, AMenuPictureWhoseDataDoesNotDecodeIsRefusedOnceWithOneLine) {
    // One row of 4096 pixels, its header then made to declare 4096 rows: the header reads, the data ends.
    std::vector<uint8_t> png;
    ASSERT_TRUE(qelimage::EncodePng(4096, 1, std::vector<uint32_t>(4096, 0xFF804020u).data(), &png));
    std::string bytes(png.begin(), png.end());
    ASSERT_EQ(bytes.compare(12, 4, "IHDR"), 0);
    bytes.replace(20, 4, std::string("\x00\x00\x10\x00", 4));
    const uint32_t crc = ChunkCrc(bytes.substr(12, 17));
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    ExpectTheMenuPlaysOnItsGroundRefusedOnce(bytes, ": its picture data does not decode");
}

// A picture refused on its header: the line says why, as the player's data may be damaged or of a kind the
// game does not read.
struct TPictureRefusal {
    const char* name;
    std::string (*bytes)();
    const char* reason;
};

std::string DamagedJpegHeader() {
    // A JPEG whose markers run whole to its end, but whose quantisation table names a table that cannot be.
    std::string bytes("\xFF\xD8\xFF\xDB\x00\x43\x05", 7);
    bytes += std::string(64, '\x10');
    bytes += std::string("\xFF\xD9", 2);
    return bytes;
}

std::string TextNamedAsPicture() {
    return "This file holds words, not a picture.\n";
}

std::string PngTooLarge() {
    // A whole PNG of one row, its header then made to declare 4096 x 5000 pixels, its checksum mended.
    std::vector<uint8_t> png;
    if (!qelimage::EncodePng(4096, 1, std::vector<uint32_t>(4096, 0xFF804020u).data(), &png))
        return {};
    std::string bytes(png.begin(), png.end());
    bytes.replace(20, 4, std::string("\x00\x00\x13\x88", 4));
    const uint32_t crc = ChunkCrc(bytes.substr(12, 17));
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    return bytes;
}

class PictureRefusalRun : public HostileDataRun, public ::testing::WithParamInterface<TPictureRefusal> {};

TEST_P(PictureRefusalRun, AMenuPictureRefusedOnItsHeaderIsRefusedOnceWithTheReason) {
    const std::string bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty());
    ExpectTheMenuPlaysOnItsGroundRefusedOnce(bytes, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    HostileDataRun, PictureRefusalRun,
    ::testing::Values(
        TPictureRefusal{"DamagedJpegHeader", &DamagedJpegHeader,
                        ": its JPEG header does not read (damaged, or of a kind not read here)"},
        TPictureRefusal{"NotAPicture", &TextNamedAsPicture,
                        ": it is not a picture the game reads (PNG, JPEG, DDS, BMP or TGA)"},
        TPictureRefusal{"TooLarge", &PngTooLarge,
                        ": its PNG header declares 4096 x 5000 pixels, more than a picture may have"}),
    [](const ::testing::TestParamInfo<TPictureRefusal>& info) { return std::string(info.param.name); });

TEST_F(HostileDataRun, DamagedResourceBlocksAreNamedByLineAndTheBlocksAfterThemAreRead) {
    const fs::path data = UseProgramCopy();
    // Each line one fault the reader passes over or a block read whole between them; the script's own
    // comment and then the fonts the menu writes with come right after them.
    const std::string damaged =
        "Texture tex_glint { filename = \"Data/Sprites/Cursors/cursor.png\" mipmap = true shine = 3 }\n"
        "Sprite spt_glint { texture = tex_glint rect = 0,0,32,32 blendmode = COLORADD, ALPHABLEND, GLOW }\n"
        "Sprite spt_glint_turned : spt_glint { flip = true, false }\n"
        "StringTable str_glint { filename = \"Data/Texts/glint.txt\" }\n"
        "Glint spt_odd { }\n"
        "Sprite spt_glint { texture = tex_glint rect = 0,0,8,8 }\n"
        "Sprite spt_lost texture = tex_glint }\n"
        "Sprite spt_open { texture = tex_glint\n";
    const fs::path script = data / "main.res";
    std::string text = ReadTextFile(script);
    ASSERT_EQ(text.rfind("; ", 0), 0u);
    Write(script, damaged + text);

    ASSERT_EQ(Run(Script(kNewPlayer) + "QEL_MAX_FRAMES=1000 QEL_SCREENSHOTS=990"), 0) << output;
    // The menu's buttons read their names: the fonts declared after the damage were read.
    const TScreenshot menu = Shot(990);
    EXPECT_TRUE(ShowsText(menu, TTextBox(406, 304, 212, 36), {"Play"}));
    EXPECT_TRUE(ShowsText(menu, TTextBox(764, 304, 212, 36), {"Extras"}));
    EXPECT_TRUE(ShowsText(menu, kGreeting, {"Welcome, Anna"}));
    for (const char* line : {
             "Data/main.res, line 1: Unsupported resource parameter 'shine'.",
             "Data/main.res, line 2: Unsupported value 'GLOW'.",
             "Data/main.res, line 5: Unrecognized resource specificator 'Glint'.",
             "Data/main.res, line 6: Resource 'spt_glint' of the same type already has been defined.",
             "Data/main.res, line 7: Illegal resource syntax, 'texture' found; '{' expected.",
             "Data/main.res, line 10: '}' missed, 'Font' encountered.",
         })
        EXPECT_EQ(LogLines(line).size(), 1u) << line << "\n" << EngineLog();
    // The blocks between the faults were read whole: nothing else was reported against the script.
    EXPECT_EQ(LogLines("Data/main.res, line").size(), 6u) << EngineLog();
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(HostileDataRun, AParticleEffectWithASettingOutOfBoundsIsRefusedWithItsLineAndTheMenuPlaysOn) {
    const fs::path data = UseProgramCopy();
    const fs::path effect = data / "Scripts/Particles/Effects/fireflies.ptc";
    std::string text = ReadTextFile(effect);
    const size_t life = text.find("\n  life ");
    ASSERT_NE(life, std::string::npos);
    const size_t end = text.find('\n', life + 1);
    // The life takes two numbers; one alone is refused.
    Write(effect, text.substr(0, life) + "\n  life 2" + text.substr(end));

    ASSERT_EQ(Run(Script(kNewPlayer) + "QEL_MAX_FRAMES=1000 QEL_SCREENSHOTS=990"), 0) << output;
    const TScreenshot menu = Shot(990);
    EXPECT_TRUE(ShowsText(menu, TTextBox(406, 304, 212, 36), {"Play"}));
    EXPECT_TRUE(ShowsText(menu, TTextBox(764, 304, 212, 36), {"Extras"}));
    const std::vector<std::string> lines = LogLines("Particle effect \"fireflies\"");
    ASSERT_EQ(lines.size(), 1u) << EngineLog();
    EXPECT_NE(
        lines[0].find("Particle effect \"fireflies\": line 8: \"life\" takes two numbers between 0 and 3600"),
        std::string::npos)
        << lines[0];
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(HostileDataRun, AnIntroMovieTooWideIsRefusedOnceAndTheIntroRunsItsTimeWithoutIt) {
    const fs::path data = UseProgramCopy();
    // The menu plays the demo's intro as it starts, left to run its time; its movie is now 4100 pixels wide.
    skipIntro = false;
    VideoSpec spec;
    spec.width = 4100;
    spec.height = 16;
    spec.frames = 2;
    std::string error;
    ASSERT_TRUE(WriteVideo((data / "Movies/intro.avi").string(), spec,
                           [](int, int x, int) { return x < 2050 ? 0xFF2040A0u : 0xFFE0C060u; }, &error))
        << error;

    ASSERT_EQ(Run("QEL_TRACE=1 QEL_MAX_FRAMES=720 QEL_SCREENSHOTS=500,710"), 0) << output;
    // The intro's time runs without the movie: the player is asked for a name only after it.
    const int asked = TraceFrame("dialog new_profile_dialog");
    EXPECT_GT(asked, 600) << output;
    EXPECT_FALSE(ShowsText(Shot(500), TTextBox(330, 288, 364, 32), {"Who is playing"}));
    EXPECT_TRUE(ShowsText(Shot(710), TTextBox(330, 288, 364, 32), {"Who is playing"}));
    // One refusal naming the size, and the movie layer's one line that it has no movie.
    const std::vector<std::string> refused =
        LogLines("Video error: Video larger than 4096x4096 refused (4100x16): ");
    ASSERT_EQ(refused.size(), 1u) << EngineLog();
    EXPECT_NE(refused[0].find("/Data/Movies/intro.avi"), std::string::npos) << refused[0];
    EXPECT_EQ(LogLines("intro.avi").size(), 2u) << EngineLog();
    EXPECT_EQ(LogLines("Can't open video: Data/Movies/intro.avi").size(), 1u) << EngineLog();
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

TEST_F(HostileDataRun, AMiniGamesLevelNamingFilesOutsideTheDataHasThemRefusedAndStillPlays) {
    const fs::path data = UseProgramCopy();
    // The level a new player stands at (the first without a flag).
    ASSERT_TRUE(ReplaceInFile(data / "Maps/MiniGames/levels.xml", "<level><title>Garden path</title>",
                              "<level><title>Garden path</title><scene>../outside.xml</scene>"
                              "<resources>/etc/outside.res</resources>"));
    // Mini-games, "All levels", the part map's "Go on": the mode plays the player's level.
    ASSERT_EQ(
        Run(Script(std::string(kNewPlayer) + "480 click 870 490\n520 click 327 222\n640 click 955 718\n") +
            "QEL_MAX_FRAMES=760 QEL_SCREENSHOTS=750"),
        0)
        << output;
    ASSERT_GT(TraceFrame("scene 2"), 520) << output;
    EXPECT_EQ(LogLines("mini-games level list: the scene \"../outside.xml\" is outside the data").size(), 1u)
        << EngineLog();
    EXPECT_EQ(
        LogLines("mini-games level list: the resources \"/etc/outside.res\" is outside the data").size(), 1u)
        << EngineLog();
    // The level plays: its title, its time, its pieces and the mode's buttons.
    const TScreenshot level = Shot(750);
    EXPECT_TRUE(ShowsText(level, TTextBox(12, 16, 200, 72), {"Garden path", "00:02:00"}));
    EXPECT_TRUE(ShowsText(level, TTextBox(12, 106, 200, 124), {"Pieces", "Gate", "Bench", "Lamp"}));
    EXPECT_TRUE(ShowsText(level, TTextBox(894, 144, 102, 28), {"Again"}));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
}

} // namespace
