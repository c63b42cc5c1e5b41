// Formatting rings, encoding conversions, number and time texts and random integers.
#include "engine/qel_impl.h"
#include "fixtures/virtual_clock.h"
#include "support/text_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <set>
#include <thread>

namespace {

// Pins down the text helpers by their exact results: pointers into rotating buffers, conversions
// that fill an output argument, number and time texts, and random draws. The ring tests compare
// addresses as well as contents, because a returned text lasts only until its ring comes round to
// that buffer again. They take whichever buffer comes first as their start, so earlier calls on
// the same thread do no harm. The random tests set their starting state themselves, one through
// g_qelRandomSeed and the other through a virtual clock that stays installed for the length of the
// test.
TEST(FormatRings, SixteenBuffersPerRingInTurn) {
    const wchar_t* first = FormatWString(L"%d", 0);
    std::set<const wchar_t*> seen{first};
    for (int i = 1; i < 16; ++i)
        seen.insert(FormatWString(L"%d", i));
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_STREQ(first, L"0") << "sixteen calls leave the first text alone";
    // One call before the loop and fifteen in it have used all sixteen buffers, so this one
    // overwrites the first, and the old pointer now reads the new text.
    const wchar_t* seventeenth = FormatWString(L"%ls-%d", L"x", 17);
    EXPECT_EQ(seventeenth, first);
    EXPECT_STREQ(first, L"x-17");

    // The narrow ring turns on its own.
    const char* narrow = FormatString("%s %.2f", "pi", 3.14159);
    EXPECT_STREQ(narrow, "pi 3.14");
    for (int i = 0; i < 15; ++i)
        EXPECT_NE(FormatString("%d", i), narrow);
    EXPECT_EQ(FormatString("again"), narrow);
}

TEST(FormatRings, EachThreadHasItsOwnRing) {
    const char* mine = FormatString("main %d", 1);
    // Only addresses are kept: they are compared after the other thread has ended and are not read
    // through.
    std::set<const void*> theirs;
    std::thread other([&] {
        // Thirty-two calls are two full turns of a sixteen-buffer ring, enough to overwrite "main
        // 1" if the threads shared one.
        for (int i = 0; i < 32; ++i)
            theirs.insert(FormatString("other %d", i));
    });
    other.join();
    EXPECT_STREQ(mine, "main 1");
    EXPECT_EQ(theirs.count(mine), 0u);
}

TEST(FormatRings, LongResultsAreCutAtTheBuffer) {
    std::string longText(5000, 'n');
    const char* narrow = FormatString("%s", longText.c_str());
    EXPECT_EQ(std::strlen(narrow), 4095u);
    EXPECT_EQ(std::string(narrow), longText.substr(0, 4095));

    std::wstring longWide(5000, L'w');
    // The "!" lies behind 5000 letters, past the cut, so the expected text holds letters only.
    const wchar_t* wide = FormatWString(L"%ls!", longWide.c_str());
    EXPECT_EQ(std::wcslen(wide), 4095u);
    EXPECT_EQ(std::wstring(wide), longWide.substr(0, 4095));
    EXPECT_STREQ(FormatWString(L"%d", 5), L"5") << "the ring goes on normally after a cut";
}

TEST(Conversions, Utf8AndWide) {
    struct Case {
        std::string utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"plain", L"plain"},
        {"caf\xC3\xA9 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         L"caf\u00E9 \u041F\u0440\u0438\u0432\u0435\u0442"},
        {"\xE2\x82\xAC \xF0\x9F\x8E\xB2", L"\u20AC \U0001F3B2"},
    };
    for (const Case& c : cases) {
        // Both targets start with old text, so a conversion that appends, or that leaves its
        // target alone for empty input, is noticed.
        std::wstring wide = L"old";
        std::string utf8 = "old";
        EXPECT_TRUE(Utf8ToWide(c.utf8, wide));
        EXPECT_EQ(wide, c.wide) << c.utf8;
        EXPECT_TRUE(WideToUtf8(c.wide, utf8));
        EXPECT_EQ(utf8, c.utf8);
    }

    std::wstring wide;
    std::string utf8;
    // The explicit length keeps the zero and the letter behind it in the string; built from the
    // bare literal, it would already end at the zero.
    Utf8ToWide(std::string("a\0b", 3), wide);
    EXPECT_EQ(wide, L"a") << "the text ends at its first zero";
    WideToUtf8(std::wstring(L"x\0y", 3), utf8);
    EXPECT_EQ(utf8, "x");
    // FF cannot begin a sequence and C3 lacks its second byte, so each gives one replacement
    // character. ED A0 80 spells the surrogate D800 and gives one for its three bytes.
    Utf8ToWide("bad \xFF\xC3 end \xED\xA0\x80!", wide);
    EXPECT_EQ(wide, L"bad \uFFFD\uFFFD end \uFFFD!") << "broken sequences become replacement characters";
    WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800)), utf8);
    EXPECT_EQ(utf8, "\xEF\xBF\xBD");

    // At most 4095 units come out; a character is never cut in half.
    Utf8ToWide(std::string(5000, 'a'), wide);
    EXPECT_EQ(wide.size(), 4095u);
    std::wstring manyEuros(2000, L'\u20AC');
    WideToUtf8(manyEuros, utf8);
    // A euro sign takes three bytes, so 2000 of them need 6000. The limit of 4095 holds exactly
    // 1365 whole signs, remainder 0.
    EXPECT_EQ(utf8.size(), 4095u - 4095u % 3);
}

TEST(Conversions, NarrowCodePageIsUtf8) {
    std::string out = "old";
    EXPECT_TRUE(Utf8ToAnsi("", out));
    EXPECT_EQ(out, "");
    // The literal is split because a hex escape takes in every hex digit that follows; joined, the
    // "e" would become part of \x9F.
    std::string text = "Stra\xC3\x9F"
                       "e \xD0\x96";
    Utf8ToAnsi(text, out);
    EXPECT_EQ(out, text);
    AnsiToUtf8(text, out);
    EXPECT_EQ(out, text);
    Utf8ToAnsi(std::string("ab\0cd", 5), out);
    EXPECT_EQ(out, "ab");
    AnsiToUtf8(std::string("ab\0cd", 5), out);
    EXPECT_EQ(out, "ab");

    std::string narrow = "old";
    // The result is the target itself, by reference. Each character keeps only its low byte, so
    // U+0416 becomes 0x16.
    EXPECT_EQ(&NarrowByTruncation(narrow, L"A\u00E9\u0416"), &narrow);
    EXPECT_EQ(narrow, std::string("A\xE9\x16"));
}

TEST(TextHelpers, LowerCaseTouchesAsciiCapitalsOnly) {
    // The bracket comes directly after Z in ASCII, so it checks the upper end of the converted
    // range.
    EXPECT_EQ(LowerCaseWide(L"ABC xyz \u00C9\u00C0 \u0416\u0411 [Z]"),
              L"abc xyz \u00C9\u00C0 \u0416\u0411 [z]");
}

TEST(TextHelpers, NumbersAndTimes) {
    struct Case {
        int value;
        const wchar_t* thousands;
        const wchar_t* twoDigits;
    } numbers[] = {
        {0, L"0", L"00"},
        {9, L"9", L"09"},
        {10, L"10", L"10"},
        {123, L"123", L"123"},
        {999, L"999", L"999"},
        {1000, L"1,000", L"1000"},
        {1234, L"1,234", L"1234"},
        {100000, L"100,000", L"100000"},
        {1234567, L"1,234,567", L"1234567"},
        {-5, L"-5", L"-5"},
        {-123, L"-123", L"-123"},
        {-123456, L"-123,456", L"-123456"},
    };
    // A minus sign is not a digit to group, so -123 gets no comma, but it does count towards the
    // width of two, so -5 gets no zero.
    for (const Case& c : numbers) {
        EXPECT_EQ(FormatThousands(c.value), c.thousands) << c.value;
        EXPECT_EQ(FormatTwoDigits(c.value), c.twoDigits) << c.value;
    }
    struct Time {
        int seconds;
        const wchar_t* hms;
        const wchar_t* ms;
    } times[] = {
        {0, L"00:00:00", L"00:00"},    {59, L"00:00:59", L"00:59"},   {125, L"00:02:05", L"02:05"},
        {3600, L"01:00:00", L"00:00"}, {3725, L"01:02:05", L"02:05"}, {360000, L"100:00:00", L"00:00"},
    };
    // Hours are not wrapped at a day: 360000 seconds are 100 hours. The short form drops whole
    // hours, so 3725 = 3600 + 125 shows as 02:05.
    for (const Time& t : times) {
        EXPECT_EQ(FormatTimeHms(t.seconds), t.hms) << t.seconds;
        EXPECT_EQ(FormatTimeMs(t.seconds), t.ms) << t.seconds;
    }
}

// The clocks show whole seconds of any time a save may hold: none below zero or for a time that is not a
// number, the largest int for the largest saved time (2^31 - 1, which reads back as the float 2^31).
TEST(TextFormat, WholeSecondsOfAnyTime) {
    struct Case {
        float seconds;
        int whole;
    } cases[] = {
        {0.0f, 0},
        {59.9f, 59},
        {3725.5f, 3725},
        {-5.0f, 0},
        {-3e9f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {2147483520.0f, 2147483520},
        {2147483648.0f, std::numeric_limits<int>::max()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()},
    };
    // 2147483520 is the largest float below 2^31 and converts exactly. From 2^31 upwards a plain
    // cast to int would be undefined, so the result has to be held at the largest int.
    for (const Case& c : cases)
        EXPECT_EQ(WholeSeconds(c.seconds), c.whole) << c.seconds;
    EXPECT_EQ(FormatTimeHms(WholeSeconds(2147483648.0f)), L"596523:14:07");
}

TEST(RandomIntegers, EngineGenerator) {
    // The seed is set to a known value so that the check below can tell whether the two calls with
    // nothing to choose from used the generator.
    g_qelRandomSeed = 1234;
    EXPECT_EQ(RandomInt(5, 5), 5);
    EXPECT_EQ(RandomInt(7, 3), 7);
    EXPECT_EQ(g_qelRandomSeed, 1234u) << "an empty range draws nothing";
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        int value = RandomInt(-2, 2);
        EXPECT_GE(value, -2);
        EXPECT_LE(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_NE(g_qelRandomSeed, 1234u);
    EXPECT_EQ(g_qelInstance, nullptr) << "no engine is left behind";
}

TEST(RandomIntegers, StandardGeneratorReseedsFromTheClock) {
    ScopedVirtualClock clock;
    clock->Set(5000);
    // Passing true reseeds from the clock even when the range holds a single value. The next draw
    // passes false and so continues that sequence from its start.
    EXPECT_EQ(RandomIntStd(3, 3, true), 3);
    int first = RandomIntStd(0, 1000, false);
    clock->Set(5000);
    RandomIntStd(3, 3, true);
    EXPECT_EQ(RandomIntStd(0, 1000, false), first) << "the same clock value seeds the same sequence";
    for (int i = 0; i < 200; ++i) {
        int value = RandomIntStd(10, 12, false);
        EXPECT_GE(value, 10);
        EXPECT_LE(value, 12);
    }
    EXPECT_EQ(RandomIntStd(9, 4, false), 9);

    // Ranges wider than half the int range: the width does not overflow, and every value stays inside.
    const int kMin = std::numeric_limits<int>::min();
    const int kMax = std::numeric_limits<int>::max();
    // The first range is 2^32 - 1 wide, which no int can hold; the last two are narrow but lie
    // against the ends of the int range.
    struct Range {
        int a, b;
    } ranges[] = {{kMin, kMax}, {kMin, 0}, {-1, kMax}, {kMin + 5, kMin + 7}, {kMax - 2, kMax}};
    for (const Range& r : ranges) {
        bool low = false, high = false;
        for (int i = 0; i < 2000; ++i) {
            int value = RandomIntStd(r.a, r.b, false);
            ASSERT_GE(value, r.a) << r.a << ".." << r.b;
            ASSERT_LE(value, r.b) << r.a << ".." << r.b;
            // Offsets are taken in 64 bits, since r.b - r.a can overflow an int. For the full
            // range each half holds 2^31 values; for a width of 2 the bound is 2, so the middle
            // value counts for both halves.
            low = low || static_cast<int64_t>(value) - r.a < (static_cast<int64_t>(r.b) - r.a) / 2 + 1;
            high = high || static_cast<int64_t>(r.b) - value < (static_cast<int64_t>(r.b) - r.a) / 2 + 1;
        }
        EXPECT_TRUE(low && high) << "both halves of " << r.a << ".." << r.b << " are reached";
    }
}

} // namespace
