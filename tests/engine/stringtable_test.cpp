// String tables: entries, escapes, line joining, repeated names and format errors.
#include "engine/qel_string_table.h"
#include "resmgr_test_files.h"

using StringTableTest = ResFilesTest;

TEST_F(StringTableTest, ReadsEntriesEscapesAndJoinedLines) {
    // The C++ escapes leave backslash-n, backslash-quote, a double backslash and backslash-q in
    // the file for the table to decode. The comment line holds an equals sign and quotes, so a
    // parser that failed to skip it would find an entry there.
    Files()["t.txt"] = "[QELSTRINGTABLE]\n"
                       "greeting = \"Hello,\\nworld\"\n"
                       "; a comment \"with = quotes\"\n"
                       "joined=\"first   \r\n      second\"\n"
                       "quote = \"say \\\"hi\\\" \\\\ \\q\"\n"
                       "spaced\n=\n  \"ok\"\n"
                       "dup = \"one\"\n"
                       "dup = \"two\"\n";
    qelStringTable table("t.txt");
    ASSERT_NE(table.GetString("greeting"), nullptr);
    EXPECT_STREQ(table.GetString("greeting"), "Hello,\nworld");
    // The three spaces, the line break and the next line's indent collapse into one space.
    EXPECT_STREQ(table.GetString("joined"), "first second");
    // An escape with no special meaning, here backslash-q, yields the bare letter.
    EXPECT_STREQ(table.GetString("quote"), "say \"hi\" \\ q");
    EXPECT_STREQ(table.GetString("spaced"), "ok");
    // A repeated name gives its last value.
    EXPECT_STREQ(table.GetString("dup"), "two");
    // Names match by exact case, and an unknown name gives null rather than an empty string.
    EXPECT_EQ(table.GetString("Greeting"), nullptr);
    EXPECT_EQ(table.GetString(nullptr), nullptr);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(StringTableTest, TextEndsAtEndOfDataOrTrailingBackslash) {
    Files()["open.txt"] = "[QELSTRINGTABLE]\na = \"unterminated";
    Files()["slash.txt"] = "[QELSTRINGTABLE]\na = \"text\\";
    // The text ends in a lone backslash with nothing to escape; it is dropped and the text before
    // it kept.
    qelStringTable open("open.txt");
    qelStringTable slash("slash.txt");
    EXPECT_STREQ(open.GetString("a"), "unterminated");
    EXPECT_STREQ(slash.GetString("a"), "text");
}

TEST_F(StringTableTest, FormatErrorsKeepEarlierEntries) {
    // The third entry is well formed, so its absence below shows that reading stops at the first
    // error.
    Files()["noeq.txt"] = "[QELSTRINGTABLE]\nfirst = \"1\"\nsecond \"2\"\nthird = \"3\"\n";
    Files()["noquote.txt"] = "[QELSTRINGTABLE]\nfirst = \"1\"\nsecond = 2\n";
    // One space before the bracket is enough to reject the header, and then no entry is read.
    Files()["header.txt"] = "[QELSTRINGTABLE ]\nfirst = \"1\"\n";
    qelStringTable noeq("noeq.txt");
    qelStringTable noquote("noquote.txt");
    qelStringTable header("header.txt");
    EXPECT_STREQ(noeq.GetString("first"), "1");
    EXPECT_EQ(noeq.GetString("third"), nullptr);
    EXPECT_STREQ(noquote.GetString("first"), "1");
    EXPECT_EQ(header.GetString("first"), nullptr);
    // One line per bad file, in the order the tables were constructed.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"String table noeq.txt has incorrect format.",
                                                    "String table noquote.txt has incorrect format.",
                                                    "String table header.txt has incorrect format."}));
}

TEST_F(StringTableTest, HeaderAloneShortOrMissingFileGivesEmptyTable) {
    Files()["header.txt"] = "[QELSTRINGTABLE]";
    // A name cut off by the end of the data is dropped without an error, unlike a name followed by
    // something other than an equals sign.
    Files()["name.txt"] = "[QELSTRINGTABLE]\nlonely";
    Files()["short.txt"] = "[QELSTR";
    qelStringTable header("header.txt");
    qelStringTable name("name.txt");
    qelStringTable missing("missing.txt");
    EXPECT_EQ(header.GetString("lonely"), nullptr);
    EXPECT_EQ(name.GetString("lonely"), nullptr);
    // Checked before the short file is opened, because that one does log a line.
    EXPECT_TRUE(LogLines().empty());
    qelStringTable shortFile("short.txt");
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"String table short.txt has incorrect format."}));
}
