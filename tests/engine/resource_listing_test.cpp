// Folder listings, ini values and the case-insensitive data-path resolver.
#include "engine/resource_fixtures.h"
#include "fixtures/engine_fixture.h"
#include "platform/data_paths.h"

#include <set>

namespace {

// Checks how names given in any case and with either slash are matched against real files, using a
// temporary folder that each test fills itself. The fixture makes that folder the engine's program
// folder, so relative patterns and ini names are looked up inside it. List drives the engine's
// find calls to their end and collects the names for comparison. The ini test writes through the
// engine and reads back both through it and from the raw file. The last test calls the platform's
// path functions directly, without an engine.
class ResourceFolderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->programFolder = folder.Slash();
    }

    // Every name a listing gives, in order.
    std::vector<std::string> List(const char* pattern, bool folders) {
        // Each name is copied into a string as it arrives, so the list does not depend on how long
        // the engine keeps the returned text.
        std::vector<std::string> names;
        auto next = [&](const char* p) {
            return folders ? engine->Resource_FindFolders(p) : engine->Resource_FindFiles(p);
        };
        // The first call passes the pattern and starts the listing; later ones pass null to go on
        // with it, until null comes back.
        for (const char* name = next(pattern); name; name = next(nullptr))
            names.push_back(name);
        return names;
    }

    // Destroyed with the fixture object, after TearDown has run, so the files are still there
    // while the engine shuts down.
    TempFolder folder;
};

using Names = std::vector<std::string>;

TEST_F(ResourceFolderTest, ListingsByWildcard) {
    WriteTextFile(folder / "Data/Saves/a.sav", "");
    WriteTextFile(folder / "Data/Saves/B.SAV", "");
    WriteTextFile(folder / "Data/Saves/notes.txt", "");
    WriteTextFile(folder / "Data/Saves/README", "");
    // Writing this file also creates the folder Zeta. inner.sav must stay out of the *.sav result,
    // since a listing does not go down into subfolders.
    WriteTextFile(folder / "Data/Saves/Zeta/inner.sav", "");
    std::filesystem::create_directories(folder / "Data/Saves/alpha");
    std::filesystem::create_directories(folder / "Data/Empty");

    struct Case {
        const char* pattern;
        bool folders;
        // The order is part of the check: names sort ignoring case, so a.sav comes before B.SAV
        // and alpha before Zeta, where plain byte order would put the capitals first.
        Names expected;
    } cases[] = {
        {"data/saves/*.sav", false, {"a.sav", "B.SAV"}},
        {"DATA\\SAVES\\*", false, {"a.sav", "B.SAV", "notes.txt", "README"}},
        {"Data/Saves/*.*", false, {"a.sav", "B.SAV", "notes.txt", "README"}},
        {"Data/Saves/?.sav", false, {"a.sav", "B.SAV"}},
        {"Data/Saves/readme", false, {"README"}},
        {"Data/Saves/*", true, {"alpha", "Zeta"}},
        {"Data/Saves/z*", true, {"Zeta"}},
        {"Data/Empty/*", true, {}},
        {"Data/Empty/*", false, {}},
        {"Data/Missing/*", false, {}},
        {"Data/Saves/", false, {}},
        {"Data/*", true, {"Empty", "Saves"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List(c.pattern, c.folders), c.expected) << c.pattern << (c.folders ? " folders" : " files");

    // A new pattern replaces the listing in progress; without one, nothing is listed.
    EXPECT_STREQ(engine->Resource_FindFiles("Data/Saves/*.sav"), "a.sav");
    EXPECT_STREQ(engine->Resource_FindFiles("Data/Saves/*.txt"), "notes.txt");
    // notes.txt was the only match, so the listing ends here, and asking again must keep giving
    // null instead of starting over.
    EXPECT_EQ(engine->Resource_FindFiles(nullptr), nullptr);
    EXPECT_EQ(engine->Resource_FindFiles(nullptr), nullptr);
    EXPECT_EQ(engine->Resource_FindFolders(nullptr), nullptr);
    EXPECT_STREQ(engine->Resource_FindFiles("Data/Saves/*.sav"), "a.sav");
    engine->Resource_EndListing();
    // B.SAV was still to come in this listing, so null here is due to Resource_EndListing and not
    // to running out of names.
    EXPECT_EQ(engine->Resource_FindFiles(nullptr), nullptr);
}

TEST_F(ResourceFolderTest, IniValues) {
    // Without an ini file every reader answers its default and writers leave no file behind.
    engine->Ini_WriteInt("Game", "level", 3);
    // The answer is the default and not 3, because the write above had no file to go to.
    EXPECT_EQ(engine->Ini_ReadInt("Game", "level", -1), -1);
    EXPECT_FLOAT_EQ(engine->Ini_ReadFloat("Game", "speed", 1.5f), 1.5f);
    EXPECT_STREQ(engine->Ini_ReadString("Game", "name", "none"), "none");
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

    WriteTextFile(folder / "game.ini", "[Game]\n"
                                       "mixed=12abc\n"
                                       "empty=\n"
                                       "word=abc\n"
                                       "spaced =  padded value  \r\n"
                                       "quoted=\"in quotes\"\n"
                                       "[Other]\n"
                                       "mixed=99\n");
    // The file on disk is game.ini, so the ini name is matched ignoring case as well.
    engine->System_SetStateString(QEL_INIFILE, "GAME.INI");

    struct IntCase {
        const char* section;
        const char* key;
        int expected;
    } ints[] = {
        {"Game", "mixed", 12}, {"game", "MIXED", 12},  {"Game", "empty", 7},    {"Game", "word", 0},
        {"Game", "absent", 7}, {"Other", "mixed", 99}, {"Missing", "mixed", 7},
    };
    // The default 7 appears nowhere in the file, which tells a default from a parsed value: an
    // empty value gives 7, while "abc" has no leading digits and gives 0, and "12abc" gives 12.
    for (const IntCase& c : ints)
        EXPECT_EQ(engine->Ini_ReadInt(c.section, c.key, 7), c.expected) << c.section << "/" << c.key;
    EXPECT_STREQ(engine->Ini_ReadString("Game", "spaced", "-"), "padded value");
    EXPECT_STREQ(engine->Ini_ReadString("Game", "quoted", "-"), "in quotes");
    EXPECT_STREQ(engine->Ini_ReadString("Game", "absent", "fallback"), "fallback");
    // For strings an empty value counts as present and comes back as "", unlike the integer
    // reader, which answers its default for the same key.
    EXPECT_STREQ(engine->Ini_ReadString("Game", "empty", "fallback"), "");

    engine->Ini_WriteInt("Game", "mixed", -42);
    engine->Ini_WriteFloat("Game", "speed", 2.25f);
    engine->Ini_WriteString("New", "title", "Hello World");
    engine->Ini_WriteString("Other", "added", "x");
    EXPECT_EQ(engine->Ini_ReadInt("Game", "mixed", 0), -42);
    EXPECT_FLOAT_EQ(engine->Ini_ReadFloat("Game", "speed", 0.0f), 2.25f);
    // Floats are stored as text with six decimals, so 2.25 reads back as "2.250000".
    EXPECT_STREQ(engine->Ini_ReadString("Game", "speed", ""), "2.250000");
    EXPECT_STREQ(engine->Ini_ReadString("new", "TITLE", ""), "Hello World");
    // The same key exists in both sections; writing -42 under Game must leave the 99 under Other
    // alone.
    EXPECT_EQ(engine->Ini_ReadInt("Other", "mixed", 0), 99);
    EXPECT_STREQ(engine->Ini_ReadString("Other", "added", ""), "x");
    EXPECT_EQ(engine->Ini_ReadInt("Game", "word", 5), 0) << "other keys survive a write";

    // A value is one line: a line break cannot add keys or sections to the file.
    engine->Ini_WriteString("Game", "name", "Bob\n[Cheats]\nenabled=1");
    EXPECT_STREQ(engine->Ini_ReadString("Game", "name", ""), "Bob");
    // The default 0 comes back because everything from the line break on was dropped, so no
    // section Cheats came into being.
    EXPECT_EQ(engine->Ini_ReadInt("Cheats", "enabled", 0), 0);

    // Nor a key: a key line that starts with '[' would read back as a section, so such keys are refused.
    for (const char* key : {"[Cheats]", "  [Cheats", "[x"}) {
        engine->Ini_WriteString("Game", key, "1");
        // Looks at the raw file, because a refused key must leave no trace there, whatever the ini
        // reader would make of it. The variant with leading blanks is covered too.
        EXPECT_EQ(ReadTextFile(folder / "game.ini").find("[Cheats"), std::string::npos) << key;
        EXPECT_EQ(ReadTextFile(folder / "game.ini").find("[x"), std::string::npos) << key;
    }
    // An ordinary key is still accepted after the refusals and lands in Game, whose earlier values
    // are intact.
    engine->Ini_WriteString("Game", "after", "2");
    EXPECT_EQ(engine->Ini_ReadInt("Game", "after", 0), 2);
    EXPECT_EQ(engine->Ini_ReadInt("Game", "mixed", 0), -42);

    // Long values come back cut to the buffer's 255 characters.
    engine->Ini_WriteString("Game", "long", std::string(400, 'v').c_str());
    EXPECT_EQ(std::string(engine->Ini_ReadString("Game", "long", "")), std::string(255, 'v'));

    engine->System_SetStateString(QEL_INIFILE, nullptr);
    // The file still holds -42, but with the ini name set to null the reader is back to answering
    // defaults.
    EXPECT_EQ(engine->Ini_ReadInt("Game", "mixed", 5), 5);
}

TEST(DataPaths, MatchedIgnoringCaseAndSeparators) {
    TempFolder folder;
    WriteTextFile(folder / "Data/Gui/Main.xml", "m");
    // Differs from Main.xml only in case, so this test needs a file system that keeps both files
    // apart.
    WriteTextFile(folder / "Data/Gui/main.XML", "exact");
    std::string real;

    struct Case {
        std::string asked;
        std::string found; // empty = not found
    } cases[] = {
        {folder / "data\\gui\\MAIN.xml", folder / "Data/Gui/Main.xml"},
        {folder / "DATA/GUI/main.XML", folder / "Data/Gui/main.XML"}, // the exact spelling wins
        {folder / "Data//Gui\\\\Main.xml", folder / "Data/Gui/Main.xml"},
        {folder / "data/gui", folder / "Data/Gui"},
        {folder / "data/gui/none.xml", ""},
        {folder / "nodata/gui/Main.xml", ""},
    };
    for (const Case& c : cases) {
        // Without clearing, a miss would be compared with the path found by the case before it.
        real.clear();
        EXPECT_EQ(platform::FindDataPath(c.asked, &real), !c.found.empty()) << c.asked;
        EXPECT_EQ(real, c.found) << c.asked;
    }

    // Files made after a folder was indexed are found, and a new file lands in the existing folder.
    WriteTextFile(folder / "Data/Gui/Later.xml", "l");
    EXPECT_TRUE(platform::FindDataPath(folder / "data/gui/later.xml", &real));
    EXPECT_EQ(real, folder / "Data/Gui/Later.xml");
    // New.xml does not exist, so its name stays as asked, while the folders in front of it take
    // their spelling on disk.
    EXPECT_EQ(platform::ResolveDataPath(folder / "DATA\\gui\\New.xml"), folder / "Data/Gui/New.xml");

    // A renamed file is found under its new spelling.
    std::filesystem::rename(folder / "Data/Gui/Later.xml", folder / "Data/Gui/LATER.xml");
    EXPECT_TRUE(platform::FindDataPath(folder / "data/gui/later.xml", &real));
    EXPECT_EQ(real, folder / "Data/Gui/LATER.xml");

    std::vector<platform::FolderEntry> entries = platform::ListDataFolder(folder / "data/GUI");
    std::set<std::string> names;
    for (const platform::FolderEntry& e : entries)
        names.insert(e.name);
    // Compared as a set, so the order of entries does not matter. Later.xml must be gone, since
    // the rename left only LATER.xml.
    EXPECT_EQ(names, (std::set<std::string>{"Main.xml", "main.XML", "LATER.xml"}));
}

} // namespace
