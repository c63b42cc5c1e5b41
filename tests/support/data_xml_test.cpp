// The guarded read of data XML: nesting counted without recursion, deep and damaged texts refused with a
// log line naming their source, bytes that are not UTF-8 replaced, nothing read past the end of the
// bytes, and the one reader's order (disk, file-system module, engine). Files are written by the tests.
#include "support/data_xml.h"
#include "support/plugin_modules.h"
#include "support/xml_loader.h"

#include "engine/qel.h"
#include "fixtures/guarded_bytes.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"

#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Nested(int depth, const char* name = "e") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += std::string("<") + name + ">";
    for (int i = 0; i < depth; ++i)
        text += std::string("</") + name + ">";
    return text;
}

TEST(XmlNesting, CountsOnlyWhatOpensAnElement) {
    const struct {
        const char* name;
        std::string text;
        int depth;
    } cases[] = {
        {"nothing", "", 0},
        {"text only", "a < b", 0},
        {"empty element", "<a/>", 1},
        {"empty element with blank", "<a x='1' />", 1},
        {"two levels", "<a><b></b></a>", 2},
        {"siblings", "<a><b/><b></b><b>t</b></a>", 2},
        {"declaration and doctype", "<?xml version=\"1.0\"?><!DOCTYPE x><a><b/></a>", 2},
        {"comment", "<a><!-- <b><c><d> --></a>", 1},
        {"cdata", "<a><![CDATA[<b><c><d>]]></a>", 1},
        {"quoted greater-than", "<a x='>' y=\"<b>\"><b/></a>", 2},
        {"quoted slash before end", "<a x=\"/\"><b/></a>", 2},
        {"one quote inside the other", "<a x='\"' y=\"'\"><b/></a>", 2},
        {"empty element ending in a value", "<a x=\"1\"/><b/>", 1},
        {"value never closed", "<a x='><b></b>", 0},
        {"end tag never closed", "<a><b></b", 2},
        {"end tags outside every element", "</x></y><a/>", 1},
        // The parser ends an unknown tag at its first '>', quotes or not: what follows is counted.
        {"unknown tag with a quote", "<a><!x \"><b><c></c></b></a>", 3},
        {"instruction with a quote", "<a><?p \"><b><c></c></b></a>", 3},
        {"digit after '<' opens nothing", "<a><1x><b></b></a>", 2},
        {"letters beyond ASCII open", "<a><\xC3\xA9><b/></\xC3\xA9></a>", 3},
        {"unclosed start tag", "<a><b", 1},
        {"deep", Nested(300), 300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlNestingDepth(c.text, 1000), c.depth) << c.name;
    // Counting stops just past the limit, however deep the text goes.
    EXPECT_EQ(XmlNestingDepth(Nested(100000), 10), 11);
}

// The nesting count read the plain way, one character after another, as the parser steps through tags.
int NestingByEachCharacter(const std::string& t, int limit) {
    const size_t n = t.size();
    auto startsAt = [&](size_t at, const std::string& s) { return t.compare(at, s.size(), s) == 0; };
    auto pastFirst = [&](size_t from, const std::string& end) {
        for (size_t j = from; j + end.size() <= n; ++j)
            if (startsAt(j, end))
                return j + end.size();
        return n;
    };
    int depth = 0;
    int deepest = 0;
    size_t i = 0;
    while (i < n) {
        if (t[i] != '<') {
            ++i;
            continue;
        }
        const auto next = static_cast<unsigned char>(i + 1 < n ? t[i + 1] : '\0');
        if (next == '/') {
            depth = depth > 0 ? depth - 1 : 0;
            i = pastFirst(i + 2, ">");
        } else if (startsAt(i, "<!--")) {
            i = pastFirst(i + 4, "-->");
        } else if (startsAt(i, "<![CDATA[")) {
            i = pastFirst(i + 9, "]]>");
        } else if (!std::isalpha(next) && next != '_' && next < 127) {
            i = pastFirst(i + 1, ">");
        } else {
            size_t j = i + 1;
            char quote = '\0';
            for (; j < n; ++j) {
                if (quote != '\0') {
                    if (t[j] == quote)
                        quote = '\0';
                } else if (t[j] == '"' || t[j] == '\'') {
                    quote = t[j];
                } else if (t[j] == '>') {
                    break;
                }
            }
            if (j < n) {
                const int reached = depth + 1;
                if (t[j - 1] != '/')
                    depth = reached;
                if (reached > deepest) {
                    deepest = reached;
                    if (deepest > limit)
                        return deepest;
                }
            }
            i = j < n ? j + 1 : n;
        }
    }
    return deepest;
}

TEST(XmlNesting, TheBlockScanCountsAsTheCharacterByCharacterReading) {
    // Each text is read cut off at every length and shifted by up to 70 bytes, so its tags and quotes
    // meet the ends of the 16- and 64-byte blocks the scan reads, and the end of the bytes at every place.
    const std::string texts[] = {
        "<a x='>' y=\"<b>\"><b/><c q='\"'>t</c></a>",
        "<a><!-- <b> -- > --><c><!---->d</c><!--></a>-->",
        "<a><![CDATA[<b>]]]]><c></c><![CDATA[]]></a>",
        "</x></y><a></a></a><b><c/></b>",
        "<a/><b /><c x=\"/\"><d x='1'/></c>",
        "<?xml version=\"1.0\"?><!DOCTYPE a><a><!x \"><b></b></a>",
        "<a><1><_b><\xC3\xA9></\xC3\xA9></_b></a>",
        "<a x='a>b\" c=\"d'><b x=\"'>'\"></b",
        "<a>text > more ' and \" </a><b",
        Nested(5),
    };
    for (const std::string& text : texts) {
        for (size_t shift = 0; shift <= 70; shift += 5) {
            const std::string shifted = std::string(shift, shift % 2 ? ' ' : 'x') + text;
            for (size_t cut = 0; cut <= shifted.size(); ++cut) {
                const std::string part = shifted.substr(0, cut);
                CGuardedBytes bytes(part);
                for (int limit : {1000, 1})
                    ASSERT_EQ(XmlNestingDepth(bytes.View(), limit), NestingByEachCharacter(part, limit))
                        << '"' << part << "\" limit " << limit;
            }
        }
    }
    // Texts put together from the pieces that change the reading, in a fixed pseudo-random order.
    const char* pieces[] = {"<a", "<b ", ">",         "/>", "</a>", "\"", "'",       "<!--",
                            "--", "-->", "<![CDATA[", "]]", "]]>",  "<?", "<!",      "x",
                            "/",  " ",   "-",         "]",  "<",    "<1", "\xC3\xA9"};
    const size_t pieceCount = sizeof(pieces) / sizeof(pieces[0]);
    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        seed = seed * 1664525u + 1013904223u;
        const int length = static_cast<int>(seed >> 26);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1664525u + 1013904223u;
            text += pieces[(seed >> 16) % pieceCount];
        }
        for (int limit : {1000, 2})
            ASSERT_EQ(XmlNestingDepth(text, limit), NestingByEachCharacter(text, limit))
                << '"' << text << "\" limit " << limit;
    }
}

class DataXmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() / ("qel_data_xml_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        engine_ = CreateEngine(QEL_VERSION);
        logPath_ = (folder_ / "engine.log").string();
        engine_->System_SetStateString(QEL_LOGFILE, logPath_.c_str());
    }
    void TearDown() override {
        engine_->System_SetStateString(QEL_LOGFILE, nullptr);
        engine_->Release();
        fs::remove_all(folder_);
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Log() const {
        std::ifstream in(logPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder_;
    std::string logPath_;
    Qel* engine_ = nullptr;
};

TEST_F(DataXmlTest, NestingAtTheLimitParsesAndDeeperIsRefusedWithALogLine) {
    const struct {
        int depth;
        bool read;
    } cases[] = {{kMaxXmlNesting, true}, {kMaxXmlNesting + 1, false}, {100000, false}};
    for (const auto& c : cases) {
        const std::string name = "deep" + std::to_string(c.depth) + ".xml";
        const std::string path = Write(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Nested(c.depth));
        TiXmlDocument document;
        EXPECT_EQ(LoadXmlData(path, document), c.read) << c.depth;
        EXPECT_EQ(document.RootElement() != nullptr, c.read) << c.depth;
        EXPECT_EQ(Log().find(name) != std::string::npos, !c.read) << c.depth << ": " << Log();
    }
    EXPECT_NE(Log().find("nested deeper than"), std::string::npos) << Log();
}

TEST_F(DataXmlTest, TextsEndingInsideAMultiByteSequenceAreNeverReadPastTheirEnd) {
    // Declared UTF-8 (or declared with no encoding, as saved texts are), ending in a lone lead byte.
    const std::string texts[] = {
        std::string("<?xml><m>\xF0", 10),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><m>a\xE2\x82",
        "<?xml version=\"1.0\" ?><Serialize><a>\xF4",
        "<?xml version=\"1.0\" ?><m a=\"\xC3",
    };
    for (const std::string& text : texts) {
        CGuardedBytes bytes(text);
        TiXmlDocument document;
        EXPECT_FALSE(ParseXmlData(bytes.View(), "truncated text", document)) << text;
        EXPECT_EQ(document.FirstChild(), nullptr) << text;
    }
    EXPECT_NE(Log().find("truncated text"), std::string::npos) << Log();
    // A whole document right against the end of its bytes, with no terminator, parses.
    CGuardedBytes whole("<?xml version=\"1.0\" encoding=\"UTF-8\"?><m>caf\xC3\xA9</m>");
    TiXmlDocument document;
    ASSERT_TRUE(ParseXmlData(whole.View(), "whole", document));
    EXPECT_STREQ(document.RootElement()->GetText(), "caf\xC3\xA9");
}

TEST_F(DataXmlTest, BytesThatAreNotUtf8AreReplacedAsWrittenTextsAre) {
    const struct {
        std::string text;
        const char* value;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><m>a\xFF"
         "b</m>",
         "a\xEF\xBF\xBD"
         "b"},
        {"<?xml version=\"1.0\" ?><m>\xC3(</m>", "\xEF\xBF\xBD("},
        {"<m>\xE2\x82</m>", "\xEF\xBF\xBD"},
        {"<m>ok \xC3\xA9</m>", "ok \xC3\xA9"},
    };
    for (const auto& c : cases) {
        TiXmlDocument document;
        ASSERT_TRUE(ParseXmlData(c.text, "mixed", document)) << c.text;
        EXPECT_STREQ(document.RootElement()->GetText(), c.value) << c.text;
    }
    EXPECT_NE(Log().find("XML mixed: bytes that are not UTF-8"), std::string::npos) << Log();
}

TEST_F(DataXmlTest, TextThatDoesNotParseLeavesAnEmptyDocumentAndALogLine) {
    const std::string path = Write("broken.xml", "<a><b></a>");
    TiXmlDocument document;
    EXPECT_FALSE(LoadXmlData(path, document));
    EXPECT_EQ(document.FirstChild(), nullptr);
    EXPECT_NE(Log().find("broken.xml"), std::string::npos) << Log();
    EXPECT_FALSE(LoadXmlData((folder_ / "missing.xml").string(), document));
    EXPECT_FALSE(LoadXmlData(static_cast<const char*>(nullptr), document));
    EXPECT_FALSE(ParseXmlData("", "empty", document));
}

TEST_F(DataXmlTest, SavedStatesAndRecordsGoThroughTheGuard) {
    // The saved state's text is refused before its record is read, however deep or damaged it is.
    std::string deep = "<?xml version=\"1.0\" ?><Serialize>" + Nested(100000) + "</Serialize>";
    std::string texts[] = {deep, std::string("<?xml><m>\xF0", 10)};
    for (const std::string& text : texts) {
        TGameParams state;
        EXPECT_EQ(XmlRecordFromText(text, kSavedStateRoot, state), XmlLoadResult::Missing);
    }
    TGameParams state;
    const std::string path = Write("record.xml", deep);
    EXPECT_EQ(LoadXmlRecord(path.c_str(), kSavedStateRoot, state), XmlLoadResult::Missing);
    EXPECT_NE(Log().find("record.xml"), std::string::npos) << Log();
}

TEST_F(DataXmlTest, AnElementOutOfItsRecordsOrderIsLoggedWithItsFileAndLineOnce) {
    // <level_time> belongs before <path>; standing after it, the read passes over it (and the members
    // after <path> are not read from it either), so the log must say where it stands.
    const std::string misplaced =
        "<Game>\n<n>3</n>\n<starting_default_game_n>0</starting_default_game_n>\n"
        "<return_to_game_n>0</return_to_game_n>\n<path>Room</path>\n"
        "<back_width>1024</back_width>\n<back_height>768</back_height>\n<level_time>900</level_time>\n"
        "<unknown_part>1</unknown_part>\n</Game>\n";
    const std::string path = Write("misplaced.xml", misplaced);
    for (int i = 0; i < 2; ++i) {
        TGame game;
        ASSERT_TRUE(XmlRecordRead(LoadXmlRecord(path.c_str(), "Game", game)));
        EXPECT_EQ(game.level_time, 0) << "an element out of order is not read";
    }
    const std::string log = Log();
    const std::string levelTime = "misplaced.xml: line 8: element <level_time> in <Game> skipped";
    const std::string unknown = "misplaced.xml: line 9: element <unknown_part> in <Game> skipped";
    ASSERT_NE(log.find(levelTime), std::string::npos) << log;
    EXPECT_EQ(log.find(levelTime), log.rfind(levelTime)) << "told once for its place: " << log;
    EXPECT_NE(log.find(unknown), std::string::npos) << log;
    // Standing where a required member must come, it fails the read, and the log names both.
    const std::string early = "<Game><n>3</n><starting_default_game_n>0</starting_default_game_n>"
                              "<return_to_game_n>0</return_to_game_n><path>Room</path>"
                              "<level_time>900</level_time><back_width>1024</back_width>"
                              "<back_height>768</back_height></Game>";
    TGame failed;
    EXPECT_EQ(XmlRecordFromText(early, "Game", failed), XmlLoadResult::Incomplete);
    EXPECT_NE(
        Log().find("\"Game\" text: line 1: element <level_time> in <Game> stands where <back_width> must "
                   "come"),
        std::string::npos)
        << Log();
    // The same record in its order reads whole and logs nothing more.
    const size_t told = Log().size();
    const std::string ordered =
        "<Game><n>3</n><starting_default_game_n>0</starting_default_game_n>"
        "<return_to_game_n>0</return_to_game_n><level_time>900</level_time>"
        "<path>Room</path><back_width>1024</back_width><back_height>768</back_height></Game>";
    TGame game;
    ASSERT_TRUE(XmlRecordRead(XmlRecordFromText(ordered, "Game", game)));
    EXPECT_EQ(game.level_time, 900);
    EXPECT_EQ(Log().size(), told) << Log();
}

TEST_F(DataXmlTest, TheReaderTakesTheDiskThenTheModuleThenTheEnginesHook) {
    // Without the module or a hook, the program's folder is not read through the engine (the demo data
    // lies beside the test programs).
    std::string bytes;
    ASSERT_TRUE(fs::exists(fs::path(engine_->Resource_GetFullPath("Data/Game_Param.xml"))));
    EXPECT_FALSE(ReadDataBytes("Data/Game_Param.xml", bytes));
    // The stand-in module serves every name that starts with '<' as its own text; the engine's load hook
    // serves every name with a text of its own; the working folder holds one file named like a document.
    LoadPluginModulesFrom(QEL_TEXT_VFS_DIR);
    ASSERT_NE(GetVfsInterface(), nullptr);
    engine_->System_SetLoadHook(QEL_LOADHOOK, [](const char*, uint32_t* size) -> void* {
        void* data = std::malloc(8);
        std::memcpy(data, "<hooked>", 8);
        *size = 8;
        return data;
    });
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    Write("<disk>", "<on_disk/>");
    const struct {
        std::string name;
        const char* bytes;
    } cases[] = {
        {(folder_ / "<disk>").string(), "<on_disk/>"},
        {"<disk>", "<on_disk/>"},
        {"<module/>", "<module/>"},
        {"anything.xml", "<hooked>"},
    };
    for (const auto& c : cases) {
        std::string bytes;
        ASSERT_TRUE(ReadDataBytes(c.name, bytes)) << c.name;
        EXPECT_EQ(bytes, c.bytes) << c.name;
    }
    TiXmlDocument document;
    EXPECT_TRUE(LoadXmlData("<module/>", document));
    EXPECT_FALSE(LoadXmlData("<deep>" + Nested(1000) + "</deep>", document));
    EXPECT_NE(Log().find("<deep><e><e>"), std::string::npos) << "the log names the file";

    fs::current_path(previous);
    engine_->System_SetLoadHook(QEL_LOADHOOK, nullptr);
    ReleaseVfsInterface();
    EXPECT_FALSE(ReadDataBytes("nowhere.xml", bytes));
    EXPECT_FALSE(ReadDataBytes("", bytes));
}

TEST_F(DataXmlTest, WithTheModuleAsTheEnginesHookEachNameIsAnsweredAsTheModuleAnswersIt) {
    // As the game installs it: the module's reader is also the engine's load hook.
    LoadPluginModulesFrom(QEL_TEXT_VFS_DIR);
    ASSERT_NE(GetVfsInterface(), nullptr);
    engine_->System_SetLoadHook(QEL_LOADHOOK, &VfsReadFile);
    const fs::path previous = fs::current_path();
    fs::current_path(folder_);
    Write("<disk>", "<on_disk/>");
    const struct {
        std::string name;
        const char* bytes; // null when missing
    } cases[] = {
        {"<disk>", "<on_disk/>"},
        {"<module/>", "<module/>"},
        {"missing.xml", nullptr},
        {"Data/missing-mask.bin", nullptr},
    };
    for (const auto& c : cases) {
        std::string bytes = "left";
        EXPECT_EQ(ReadDataBytes(c.name, bytes), c.bytes != nullptr) << c.name;
        EXPECT_EQ(bytes, c.bytes ? c.bytes : "left") << c.name;
    }
    fs::current_path(previous);
    engine_->System_SetLoadHook(QEL_LOADHOOK, nullptr);
    ReleaseVfsInterface();
}

} // namespace
