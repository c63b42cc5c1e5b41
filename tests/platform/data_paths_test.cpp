// The data-path resolver on a small tree written into a temporary folder: spellings and separators,
// misses, files and folders that appear, vanish or are renamed after they were looked up, whole-file
// reads, and lookups from several threads at once.
#include "platform/data_paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(DataPathRule, NamesFromDataStayInsideTheDataRoot) {
    const struct {
        std::string path;
        bool inside;
    } cases[] = {
        {"Data/Maps/a.xml", true},
        {"data\\maps\\a.xml", true},
        {"spark.png", true},
        {"a\\b\\c.ptc", true},
        {"a..b/c.xml", true},
        {"dots..png", true},
        {"Data//Maps/a.xml", true},
        {"", false},
        {"/etc/passwd", false},
        {"/abs/file", false},
        {"\\x", false},
        {"\\abs\\file", false},
        {"C:/x.xml", false},
        {"C:\\win", false},
        {"1:x", false},
        {"Data/../../x", false},
        {"../up", false},
        {"..\\x", false},
        {"a/..", false},
        {"a/../../b", false},
        {"a\\..\\b", false},
        {"..", false},
        {"folder/", false},
        {"folder\\", false},
        {std::string("a.xml\0.b", 8), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsDataPath(c.path), c.inside) << c.path;
}

class DataPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qel-paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        platform::ForgetDataPathIndex();
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(root, error);
        platform::ForgetDataPathIndex();
    }

    std::string At(const std::string& relative) const { return root + "/" + relative; }

    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories(fs::path(At(relative)).parent_path());
        std::ofstream(At(relative), std::ios::binary) << text;
    }

    // Puts a folder's last change an hour back, as for data installed long before the game starts, and
    // looks up a missing name in it: its listing is then read again and trusted until the folder changes.
    void Settle(const std::string& relative) {
        struct timespec times[2];
        clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 3600;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, At(relative).c_str(), times, 0), 0) << relative;
        EXPECT_EQ(Found(At(relative + "/no-such-entry")), "(missing)");
    }

    std::string Found(const std::string& asked) {
        std::string real;
        return platform::FindDataPath(asked, &real) ? real : std::string("(missing)");
    }

    std::string ReadText(const std::string& asked) {
        void* buffer = nullptr;
        uint32_t size = 0;
        if (!platform::ReadDataFile(asked, &buffer, &size))
            return "(missing)";
        std::string text(static_cast<const char*>(buffer), size);
        std::free(buffer);
        return text;
    }

    std::string root;
};

TEST_F(DataPathsTest, SpellingsAndSeparatorsFindTheFileOnDisk) {
    Write("Data/Maps/Demo/Scene.xml", "scene");
    Write("Data/Maps/Demo/scene.XML", "exact");
    Write("Data/Gui/Menu.res", "menu");
    struct Case {
        std::string asked; // relative to the tree
        std::string found; // relative, or "" when missing
    } cases[] = {
        {"data/maps/demo/SCENE.xml", "Data/Maps/Demo/Scene.xml"},
        {"DATA\\MAPS\\DEMO\\scene.XML", "Data/Maps/Demo/scene.XML"}, // the exact spelling wins
        {"Data\\\\Gui//menu.RES", "Data/Gui/Menu.res"},
        {"data/gui/", "Data/Gui"},
        {"Data/Gui/Menu.res", "Data/Gui/Menu.res"},
        {"data/gui/none.res", ""},
        {"data/nowhere/Menu.res", ""},
        {"data/gui/menu.res/inside", ""},
        {"data/maps/../gui/MENU.res", "Data/Maps/../Gui/Menu.res"},
    };
    // Twice: the second round answers from the cached listings and must agree with the first.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases)
            EXPECT_EQ(Found(At(c.asked)), c.found.empty() ? "(missing)" : At(c.found))
                << c.asked << " " << round;

    EXPECT_EQ(ReadText(At("DATA/gui/MENU.RES")), "menu");
    EXPECT_EQ(ReadText(At("data/gui/none.res")), "(missing)");
    EXPECT_EQ(ReadText(At("data/gui")), "(missing)"); // a folder is not a file
    EXPECT_FALSE(platform::FindDataPath("", nullptr));

    // Relative paths start at the working folder.
    const fs::path before = fs::current_path();
    fs::current_path(root);
    EXPECT_EQ(Found("DATA\\GUI\\menu.res"), "Data/Gui/Menu.res");
    EXPECT_EQ(Found("data/gui/none.res"), "(missing)");
    fs::current_path(before);

    // A name about to be written lands in the existing folders, whatever its spelling.
    EXPECT_EQ(platform::ResolveDataPath(At("DATA\\gui\\New\\a.XML")), At("Data/Gui/New/a.XML"));
    EXPECT_EQ(platform::ResolveDataPath(At("data/GUI/")), At("Data/Gui/"));
}

TEST_F(DataPathsTest, SeparatorsToNormaliseAreSeenWhereverThePathPutsThem) {
    // Folder names of every length up to 40 put the separators of the second part at every place
    // relative to the 16-byte blocks the check for '\\' and "//" reads.
    for (size_t length = 1; length <= 40; ++length) {
        const std::string folder(length, 'f');
        Write("Data/" + folder + "/File.txt", folder);
        for (const std::string& asked : {"data\\" + folder + "\\file.TXT", "data//" + folder + "//file.txt",
                                         "data/" + folder + "\\/FILE.txt", "data/" + folder + "/file.txt"}) {
            EXPECT_EQ(Found(At(asked)), At("Data/" + folder + "/File.txt")) << asked;
            EXPECT_EQ(ReadText(At(asked)), folder) << asked;
        }
    }
}

std::vector<std::string>& ObservedReads() {
    static std::vector<std::string> reads;
    return reads;
}

TEST_F(DataPathsTest, TheReadObserverIsToldEveryWholeReadByItsRealPath) {
    Write("Data/Maps/Room.xml", "room");
    Write("Data/Maps/Pictures/Chest.png", "chest");
    fs::create_directories(At("Data/Maps/Folder.png"));
    ObservedReads().clear();
    platform::SetDataReadObserver([](const std::string& real) { ObservedReads().push_back(real); });
    EXPECT_EQ(ReadText(At("data/maps/ROOM.xml")), "room");
    EXPECT_EQ(ReadText(At("Data/Maps/none.xml")), "(missing)");
    EXPECT_EQ(ReadText(At("Data/Maps/Folder.png")), "(missing)");
    EXPECT_EQ(ReadText(At("data\\maps\\pictures\\chest.PNG")), "chest");
    EXPECT_EQ(ReadText(At("Data/Maps/Room.xml")), "room");
    platform::SetDataReadObserver(nullptr);
    EXPECT_EQ(ReadText(At("Data/Maps/Room.xml")), "room");
    // In the order read, once per read, the misses and the folder left out.
    const std::vector<std::string> expected = {At("Data/Maps/Room.xml"), At("Data/Maps/Pictures/Chest.png"),
                                               At("Data/Maps/Room.xml")};
    EXPECT_EQ(ObservedReads(), expected);
}

TEST_F(DataPathsTest, ChangesAfterALookupAreSeen) {
    Write("Data/Gui/Menu.res", "menu");
    // Folders changed just now (listings that cannot be trusted yet), and folders settled long ago (whose
    // listings are trusted until their time stamps move): both must see every change.
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "settled folders" : "fresh folders");
        platform::ForgetDataPathIndex();
        if (settled) {
            Settle("Data/Gui");
            Settle("Data");
        }
        EXPECT_EQ(Found(At("data/gui/later.res")), "(missing)");
        Write("Data/Gui/Later.res", "later");
        EXPECT_EQ(Found(At("data/gui/LATER.res")), At("Data/Gui/Later.res"));
        EXPECT_EQ(ReadText(At("DATA/GUI/later.RES")), "later");

        // A renamed file is found under its new spelling and no longer under its old one.
        if (settled)
            Settle("Data/Gui");
        fs::rename(At("Data/Gui/Later.res"), At("Data/Gui/LATER.RES"));
        EXPECT_EQ(Found(At("data/gui/later.res")), At("Data/Gui/LATER.RES"));
        fs::rename(At("Data/Gui/LATER.RES"), At("Data/Gui/Other.res"));
        EXPECT_EQ(Found(At("data/gui/later.res")), "(missing)");
        EXPECT_EQ(Found(At("data/gui/OTHER.res")), At("Data/Gui/Other.res"));

        // A removed file is missing even though the cached listing still names it.
        fs::remove(At("Data/Gui/Other.res"));
        EXPECT_EQ(Found(At("data/gui/other.res")), "(missing)");

        // A renamed folder: its files are found under the new name only; a new folder under the old
        // name is listed afresh.
        if (settled)
            Settle("Data");
        fs::rename(At("Data/Gui"), At("Data/Screens"));
        EXPECT_EQ(Found(At("data/gui/menu.res")), "(missing)");
        EXPECT_EQ(Found(At("DATA/SCREENS/MENU.RES")), At("Data/Screens/Menu.res"));
        Write("Data/GUI/menu.RES", "new menu");
        EXPECT_EQ(Found(At("data/gui/Menu.res")), At("Data/GUI/menu.RES"));
        EXPECT_EQ(ReadText(At("data/gui/Menu.res")), "new menu");
        fs::remove_all(At("Data/GUI"));
        fs::rename(At("Data/Screens"), At("Data/Gui"));
    }

    // Folder listings show what is there now.
    Write("Data/Gui/Sub/x.res", "x");
    std::vector<platform::FolderEntry> entries = platform::ListDataFolder(At("DATA/gui"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Menu.res");
    EXPECT_FALSE(entries[0].folder);
    EXPECT_EQ(entries[1].name, "Sub");
    EXPECT_TRUE(entries[1].folder);
    EXPECT_TRUE(platform::ListDataFolder(At("data/none")).empty());
}

TEST_F(DataPathsTest, ALoadScopeLooksAtEachFolderOnce) {
    Write("Data/Pictures/Lamp.png", "lamp");
    Write("Data/Sounds/Click.ogg", "click");
    {
        platform::DataPathLoadScope scope;
        EXPECT_EQ(Found(At("data/pictures/lamp.bin")), "(missing)");
        // Made after the scope looked at its folder: the load keeps its answer...
        Write("Data/Pictures/Lamp.bin", "mask");
        EXPECT_EQ(Found(At("data/pictures/lamp.bin")), "(missing)");
        {
            platform::DataPathLoadScope inner; // nested: still the same load
            EXPECT_EQ(Found(At("data/pictures/LAMP.bin")), "(missing)");
        }
        EXPECT_EQ(Found(At("data/pictures/lamp.bin")), "(missing)");
        // ...but names it holds are still checked on disk, and other folders are looked at afresh.
        EXPECT_EQ(Found(At("DATA/PICTURES/lamp.png")), At("Data/Pictures/Lamp.png"));
        Write("Data/Sounds/Open.ogg", "open");
        EXPECT_EQ(Found(At("data/sounds/open.ogg")), At("Data/Sounds/Open.ogg"));
        fs::remove(At("Data/Sounds/Click.ogg"));
        EXPECT_EQ(Found(At("data/sounds/click.ogg")), "(missing)");
        fs::rename(At("Data/Pictures/Lamp.png"), At("Data/Pictures/LAMP.PNG"));
        EXPECT_EQ(Found(At("data/pictures/lamp.png")), At("Data/Pictures/LAMP.PNG"));
        // Another thread is not inside this load.
        std::string seen;
        std::thread([&] { seen = Found(At("data/pictures/lamp.BIN")); }).join();
        EXPECT_EQ(seen, At("Data/Pictures/Lamp.bin"));
    }
    // The next load (or any lookup outside one) sees the file.
    Write("Data/Pictures/Lamp.dds", "dds");
    EXPECT_EQ(Found(At("data/pictures/lamp.dds")), At("Data/Pictures/Lamp.dds"));
    platform::DataPathLoadScope next;
    EXPECT_EQ(Found(At("data/pictures/lamp.bin")), At("Data/Pictures/Lamp.bin"));
}

TEST_F(DataPathsTest, NamesThatDifferOnlyInCaseTakeTheExactSpellingElseTheFirstIgnoringCase) {
    // Bytes between the upper- and lower-case letters ('[', '_') and bytes above 127 sort differently
    // once letters are folded: the search must use the same order as the listing.
    for (const char* name : {"AB", "Ab", "aB", "a_b", "A[b", "Zeta", "e.txt", "E.TXT", "\xc3\xa9.txt", "z"})
        Write(std::string("Data/") + name, name);
    const struct {
        const char* asked;
        const char* found; // "" when missing
    } cases[] = {
        {"ab", "AB"},         {"AB", "AB"},       {"Ab", "Ab"},       {"aB", "aB"},
        {"A_B", "a_b"},       {"a[B", "A[b"},     {"zeta", "Zeta"},   {"ZETA", "Zeta"},
        {"E.txt", "E.TXT"},   {"e.TXT", "E.TXT"}, {"e.txt", "e.txt"}, {"\xc3\xa9.TXT", "\xc3\xa9.txt"},
        {"\xc3\x89.txt", ""}, {"Z", "z"},         {"a", ""},          {"abc", ""},
        {"a`b", ""},
    };
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            const std::string asked = At(std::string("data/") + c.asked);
            const std::string expected =
                *c.found ? At(std::string("Data/") + c.found) : std::string("(missing)");
            EXPECT_EQ(Found(asked), expected) << c.asked << " " << round;
            EXPECT_EQ(ReadText(asked), *c.found ? std::string(c.found) : "(missing)") << c.asked;
        }
}

TEST_F(DataPathsTest, LongNamesWithASharedStartAreMatchedIgnoringCaseAfterIt) {
    // Names compared eight bytes at a time: the case may differ before or after the first eight, and a
    // name may end inside a word the other goes on with.
    for (const char* name :
         {"var_silhouette_toy_block.xml", "var_silhouette_toy_Ball.xml", "VAR_silhouette_toy_ball.xml",
          "var_silhouette_toy_bal.xml", "folder_name_A[b.txt", "folder_name_a_b.txt",
          "folder_name_\xc3\xa9.txt", "folder_name_@[.txt", "folder_name_AZ.txt"})
        Write(std::string("Data/") + name, name);
    const struct {
        const char* asked;
        const char* found; // "" when missing
    } cases[] = {
        {"var_silhouette_toy_ball.xml", "VAR_silhouette_toy_ball.xml"},
        {"var_silhouette_toy_Ball.xml", "var_silhouette_toy_Ball.xml"},
        {"VAR_SILHOUETTE_TOY_BLOCK.XML", "var_silhouette_toy_block.xml"},
        {"var_silhouette_Toy_bal.xml", "var_silhouette_toy_bal.xml"},
        {"var_silhouette_toy_bal.xml", "var_silhouette_toy_bal.xml"},
        {"var_silhouette_toy_balls.xml", ""},
        {"var_silhouette_toy_bale.xml", ""},
        {"var_silhouette_toy_blocks.xml", ""},
        {"var_silhouette_toy_bl", ""},
        // Bytes beside the letters ('@', '[', '_', '`', '{') and above 127 are never folded.
        {"FOLDER_NAME_a[B.TXT", "folder_name_A[b.txt"},
        {"Folder_Name_A_B.txt", "folder_name_a_b.txt"},
        {"folder_name_a`b.txt", ""},
        {"FOLDER_NAME_\xc3\xa9.TXT", "folder_name_\xc3\xa9.txt"},
        {"folder_name_\xc3\x89.txt", ""},
        {"folder_name_`{.txt", ""},
        {"FOLDER_NAME_@[.TXT", "folder_name_@[.txt"},
        {"FOLDER_NAME_az.txt", "folder_name_AZ.txt"},
    };
    for (const auto& c : cases) {
        const std::string asked = At(std::string("data/") + c.asked);
        const std::string expected = *c.found ? At(std::string("Data/") + c.found) : std::string("(missing)");
        EXPECT_EQ(Found(asked), expected) << c.asked;
    }
}

TEST_F(DataPathsTest, AMissingNameIsNotRememberedPastItsScope) {
    Write("Data/Pictures/Lamp.png", "lamp");
    const fs::path before = fs::current_path();
    fs::current_path(root);
    // One folder by two spellings (relative to the working folder and absolute), as the data reader and
    // the file-system module ask for the same optional file.
    const std::string spellings[] = {"data/pictures/", At("DATA/Pictures/")};
    for (int round = 0; round < 3; ++round) {
        const std::string name = "Lamp" + std::to_string(round);
        SCOPED_TRACE(name);
        // Listed under both spellings before the load, long after the folder's last change.
        Settle("Data/Pictures");
        for (const std::string& folder : spellings)
            EXPECT_EQ(Found(folder + "lamp.bin"), "(missing)");
        {
            platform::DataPathLoadScope scope;
            EXPECT_EQ(Found(spellings[round % 2] + name + ".bin"), "(missing)");
            Write("Data/Pictures/" + name + ".bin", name);
            // The folder was looked at in this scope (by one spelling): the load keeps its answer.
            for (const std::string& folder : spellings)
                EXPECT_EQ(Found(folder + name + ".BIN"), "(missing)");
        }
        // Once the scope ends the file is found under every spelling, in the next scope (with nothing
        // looked up in between) and outside any scope.
        std::optional<platform::DataPathLoadScope> next;
        if (round != 1)
            next.emplace();
        for (const std::string& folder : spellings)
            EXPECT_EQ(ReadText(folder + name + ".bin"), name) << folder;
    }
    // A folder replaced by another of the same name between scopes is listed afresh.
    fs::rename(At("Data/Pictures"), At("Data/Old"));
    Write("Data/Pictures/Lamp.bin", "new");
    {
        platform::DataPathLoadScope scope;
        for (const std::string& folder : spellings)
            EXPECT_EQ(ReadText(folder + "lamp.bin"), "new") << folder;
    }
    fs::current_path(before);
}

TEST_F(DataPathsTest, ThreadsLookUpAndReadWhileFilesAppear) {
    for (int i = 0; i < 8; ++i)
        Write("Data/Music/Track" + std::to_string(i) + ".ogg", "t" + std::to_string(i));
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                const int i = (round + t) % 8;
                const std::string name = "/Track" + std::to_string(i) + ".ogg";
                std::string real;
                void* buffer = nullptr;
                uint32_t size = 0;
                if (!platform::FindDataPath(root + "/DATA\\music" + name, &real) ||
                    real != root + "/Data/Music" + name)
                    ++wrong;
                if (!platform::ReadDataFile(root + "/data/MUSIC" + name, &buffer, &size))
                    ++wrong;
                else if (std::string(static_cast<char*>(buffer), size) != "t" + std::to_string(i))
                    ++wrong;
                std::free(buffer);
                if (platform::FindDataPath(root + "/data/music/none.ogg", nullptr))
                    ++wrong;
                if (round % 50 == 0)
                    platform::ForgetDataPathIndex();
            }
        });
    }
    // Meanwhile new files appear in the same folder; each is found once written.
    for (int i = 0; i < 20; ++i) {
        Write("Data/Music/New" + std::to_string(i) + ".ogg", "n");
        if (!platform::FindDataPath(root + "/data/music/NEW" + std::to_string(i) + ".OGG", nullptr))
            ++wrong;
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
