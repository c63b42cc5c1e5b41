// The localization table: loading entries, lookups, fall-back to the key, clashing key hashes.
#include "support/localization.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

void LoadText(CLocalization& table, const std::string& text) {
    table.LoadFromText(text.c_str(), text.size());
}

// The values are the published CRC-32 results, with 0xCBF43926 as the usual check value for
// "123456789". An empty key gives 0 because no byte changes the start value before the final
// inversion.
TEST(LocalizationTest, KeyHashIsStandardCrc32) {
    CLocalization table;
    EXPECT_EQ(table.HashKey(""), 0u);
    EXPECT_EQ(table.HashKey("123456789"), 0xCBF43926u);
    EXPECT_EQ(table.HashKey("a"), 0xE8B7BE43u);
    // Each hash starts afresh.
    EXPECT_EQ(table.HashKey("123456789"), 0xCBF43926u);
}

// Only Element nodes directly under Localization that have both a token and a text become entries.
// Here those are door, key and reversed.
TEST(LocalizationTest, ElementsAreReadInOrderAndTheLastSameKeyWins) {
    CLocalization table;
    LoadText(table, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                    "<Other><Element><Token>ignored</Token><Text>x</Text></Element></Other>"
                    "<Localization>"
                    "<Element><Token>door</Token><Text>Tür</Text></Element>"
                    "<Element><Token>key</Token><Text>first</Text></Element>"
                    "<Element><Token>key</Token><Text>second</Text><Extra/></Element>"
                    "<Element><Token>no_text</Token></Element>"
                    "<Element><Token>empty_text</Token><Text></Text></Element>"
                    "<Element><Token></Token><Text>empty token</Text></Element>"
                    "<Other><Token>other</Token><Text>skipped</Text></Other>"
                    "<Element><Text>before</Text><Token>reversed</Token></Element>"
                    "</Localization>");
    EXPECT_EQ(table.GetText("door"), L"T\u00fcr");
    // Both elements named key share one entry, and the later text replaces the earlier one. The
    // unknown Extra node does no harm.
    EXPECT_EQ(table.GetText("key"), L"second");
    // A missing Text and an empty Text act alike: neither makes an entry, so the lookup falls back
    // to the key.
    EXPECT_EQ(table.GetText("no_text"), L"no_text");
    EXPECT_EQ(table.GetText("empty_text"), L"empty_text");
    EXPECT_EQ(table.GetText("other"), L"other");
    EXPECT_EQ(table.GetText("ignored"), L"ignored");
    // Text may stand before Token, so an element can be judged only once both children have been
    // read.
    EXPECT_EQ(table.GetText("reversed"), L"before");
    EXPECT_EQ(table.GetText(""), L"");
    // The size shows what the fall-back hides: a lookup of no_text looks the same whether the
    // entry is absent or holds its own key.
    EXPECT_EQ(table.Size(), 3u);
}

TEST(LocalizationTest, MissingKeysComeBackAsTheirOwnText) {
    CLocalization table;
    EXPECT_EQ(table.GetText(nullptr), L"");
    EXPECT_EQ(table.GetText("plain_key"), L"plain_key");
    // The fall-back decodes the key as UTF-8 too: twelve bytes become six Cyrillic letters.
    EXPECT_EQ(table.GetText("\xd0\x94\xd0\xb2\xd0\xb5\xd1\x80\xd1\x8c"), L"\u0414\u0432\u0435\u0440\u044c");
    // The byte 0xFF never occurs in UTF-8, so it turns into the replacement character and the
    // letters before it are kept.
    EXPECT_EQ(table.GetText("bad\xff"), L"bad\uFFFD");
}

TEST(LocalizationTest, LoadingAFileWithoutTheTableEmptiesIt) {
    CLocalization table;
    LoadText(table, "<Localization><Element><Token>a</Token><Text>A</Text></Element></Localization>");
    ASSERT_EQ(table.GetText("a"), L"A");
    // A load replaces the table instead of adding to it. The root is not Localization, so neither
    // the old A nor the new B may be found.
    LoadText(table, "<Strings><Element><Token>a</Token><Text>B</Text></Element></Strings>");
    EXPECT_EQ(table.GetText("a"), L"a");
    // The table is filled again before each failing load, since emptying an empty table would
    // prove nothing.
    LoadText(table, "<Localization><Element><Token>a</Token><Text>A</Text></Element></Localization>");
    table.Load(nullptr);
    EXPECT_EQ(table.GetText("a"), L"a");
    LoadText(table, "<Localization><Element><Token>a</Token><Text>A</Text></Element></Localization>");
    table.Load("data/Maps/nowhere/Localization.xml");
    EXPECT_EQ(table.Size(), 0u);
}

TEST(LocalizationTest, KeysWithTheSameHashKeepTheirOwnTexts) {
    // "plumless" and "buckeroo" have the same CRC-32.
    CLocalization table;
    // The rest of the test means something only while these two keys really clash.
    ASSERT_EQ(table.HashKey("plumless"), table.HashKey("buckeroo"));
    LoadText(table, "<Localization>"
                    "<Element><Token>plumless</Token><Text>first</Text></Element>"
                    "<Element><Token>buckeroo</Token><Text>second</Text></Element>"
                    "</Localization>");
    // A lookup that compared hashes alone would give both keys the same text, or keep a single
    // entry.
    EXPECT_EQ(table.GetText("plumless"), L"first");
    EXPECT_EQ(table.GetText("buckeroo"), L"second");
    EXPECT_EQ(table.Size(), 2u);
}

TEST(LocalizationTest, TextsAreDecodedFromUtf8) {
    CLocalization table;
    LoadText(table,
             "<Localization><Element><Token>smile</Token><Text>a \xf0\x9f\x98\x80 &amp; \xe2\x82\xac</Text>"
             "</Element></Localization>");
    // Four bytes become U+1F600, three become the euro sign, and the XML entity becomes a plain
    // ampersand.
    EXPECT_EQ(table.GetText("smile"), L"a \U0001F600 & \u20AC");
}

TEST(LocalizationTest, EveryKeyOfALargeTableIsFoundWhateverItsHash) {
    // Keys stored in file order land in the order of their hashes: each must still be found, a key stored
    // twice keeps one entry with its last text, and keys never stored fall back to themselves.
    CLocalization table;
    std::string text = "<Localization>";
    for (int i = 0; i < 300; ++i)
        text += "<Element><Token>key" + std::to_string(i) + "</Token><Text>text " + std::to_string(i) +
                "</Text></Element>";
    // The keys 0, 7, 14 and so on up to 294 come a second time, 43 in total, so the size must stay
    // at 300.
    for (int i = 0; i < 300; i += 7)
        text += "<Element><Token>key" + std::to_string(i) + "</Token><Text>again " + std::to_string(i) +
                "</Text></Element>";
    text += "</Localization>";
    LoadText(table, text);
    EXPECT_EQ(table.Size(), 300u);
    for (int i = 0; i < 300; ++i) {
        const std::wstring expected = (i % 7 == 0 ? L"again " : L"text ") + std::to_wstring(i);
        EXPECT_EQ(table.GetText(("key" + std::to_string(i)).c_str()), expected) << i;
    }
    // Neither key was stored: key300 is one past the last, and key is only the beginning of stored
    // ones.
    EXPECT_EQ(table.GetText("key300"), L"key300");
    EXPECT_EQ(table.GetText("key"), L"key");
}

} // namespace
