// The profile files' reader refuses every value the bytes left cannot hold, and reads strings in pieces.
#include "profile_fixture.h"
#include "profiles/binary_io.h"

#include <vector>

namespace {

// Tests the byte writer and reader behind the profile files. Values are written and compared with
// bytes built separately, then read back in the same order; the other tests give the reader short,
// oversized or oddly filled data. A read that fails returns false and leaves the reader failed, so
// a chain of reads can be checked once at its end.
TEST(ByteReaderTest, ValuesRoundTripLittleEndian) {
    CByteWriter w;
    w.WriteU32(0x01020304u);
    w.WriteI32(-2);
    w.WriteFlag8(true);
    w.WriteFlag32(true);
    w.WriteFloat(1.5f);
    // Stored as a whole number with the fraction cut towards zero: -7.9 becomes -7, not -8, and
    // reads back as -7.0.
    w.WriteTrunc32(-7.9f);
    w.WriteString("abc");
    // Compared with fixed bytes, because a round trip alone would also pass if writer and reader
    // shared the same wrong layout.
    EXPECT_EQ(w.Bytes(),
              GoldenBytes().U32(0x01020304u).I32(-2).Byte(1).U32(1).F32(1.5f).I32(-7).Str("abc").str());

    CByteReader r(w.Bytes());
    uint32_t u = 0;
    int32_t i = 0;
    bool f8 = false;
    bool f32 = false;
    float f = 0;
    float t = 0;
    std::string s;
    ASSERT_TRUE(r.ReadU32(u) && r.ReadI32(i) && r.ReadFlag8(f8) && r.ReadFlag32(f32) && r.ReadFloat(f) &&
                r.ReadTrunc32(t) && r.ReadString(s));
    EXPECT_EQ(u, 0x01020304u);
    EXPECT_EQ(i, -2);
    EXPECT_TRUE(f8 && f32);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(t, -7.0f);
    EXPECT_EQ(s, "abc");
    EXPECT_TRUE(r.AtEnd());
}

TEST(ByteReaderTest, ReadsPastTheEndFailAndStayFailed) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The explicit length 3 keeps the zero bytes, at which a plain literal would end.
    const Case cases[] = {
        {"empty", ""},
        {"three bytes of a count", std::string("\x03\x00\x00", 3)},
        {"length beyond the data", GoldenBytes().U32(10).str() + "abc"},
        {"negative length", GoldenBytes().I32(-1).str() + "abc"},
    };
    for (const Case& c : cases) {
        CByteReader r(c.bytes);
        // A failed read must leave the target as it was.
        std::string s = "kept";
        EXPECT_FALSE(r.ReadString(s)) << c.what;
        EXPECT_EQ(s, "kept") << c.what;
        uint32_t u = 0;
        EXPECT_FALSE(r.ReadU32(u)) << c.what;
        EXPECT_TRUE(r.Failed()) << c.what;
    }
}

TEST(ByteReaderTest, CountsAreCheckedAgainstTheBytesLeft) {
    // 3 entries of 4 bytes need 12 bytes; 11 are there.
    std::string bytes = GoldenBytes().U32(3).str() + std::string(11, 'x');
    uint32_t count = 0;
    // The second argument is the least size of an entry in bytes, so 3 entries ask for 12.
    EXPECT_FALSE(CByteReader(bytes).ReadCount(count, 4));
    bytes += 'x';
    CByteReader ok(bytes);
    EXPECT_TRUE(ok.ReadCount(count, 4));
    EXPECT_EQ(count, 3u);
    std::string huge = GoldenBytes().U32(0xFFFFFFFFu).str();
    // With entries of 0 bytes the data left sets no bound, yet the huge count is still refused.
    EXPECT_FALSE(CByteReader(huge).ReadCount(count, 0));
}

// Counts are bounded by sane maxima too: each list, and all lists of one file together, whatever the
// bytes left could hold.
TEST(ByteReaderTest, CountsStayWithinTheListAndFileMaxima) {
    // Filler behind the counts: at one byte an entry there is room enough, so a refusal comes from
    // the maxima and not from missing bytes.
    const std::string room(4 * 1024 * 1024, 'x');
    struct Case {
        const char* what;
        std::vector<uint32_t> counts;
        uint32_t maxEntries;
        std::size_t accepted; // counts read before the first refusal
    };
    // In the last case four full lists use up the file maximum, so even a list of 1 is refused
    // after them.
    const Case cases[] = {
        {"one list at the list maximum", {kMaxListEntries}, kMaxListEntries, 1},
        {"one list past the list maximum", {kMaxListEntries + 1}, kMaxListEntries, 0},
        {"a lower maximum of the caller", {10, 11}, 10, 1},
        {"a caller's maximum never raises the list maximum", {kMaxListEntries + 1}, UINT32_MAX, 0},
        {"lists up to the file maximum",
         {kMaxListEntries, kMaxListEntries, kMaxListEntries, kMaxListEntries, 1},
         kMaxListEntries,
         4},
    };
    for (const Case& c : cases) {
        GoldenBytes bytes;
        for (uint32_t count : c.counts) {
            bytes.U32(count);
        }
        const std::string data = bytes.str() + room;
        CByteReader r(data);
        std::size_t accepted = 0;
        for (std::size_t i = 0; i < c.counts.size(); ++i) {
            uint32_t count = 0;
            if (!r.ReadCount(count, 1, c.maxEntries)) {
                break;
            }
            EXPECT_EQ(count, c.counts[i]) << c.what;
            ++accepted;
        }
        EXPECT_EQ(accepted, c.accepted) << c.what;
        // One refused count fails the reader; if all were accepted it must not be failed.
        EXPECT_EQ(r.Failed(), accepted < c.counts.size()) << c.what;
    }
    // The last case relies on this ratio; if either maximum changes, its counts have to change
    // too.
    static_assert(4 * kMaxListEntries == kMaxFileEntries);
}

// Each piece of 4096 bytes is cut by itself: the first keeps 10 letters, the second 20, and the
// result joins them to 30.
TEST(ByteReaderTest, StringPiecesEndAtTheirFirstZero) {
    // 8192 bytes: two full pieces; each is cut at its first zero.
    std::string body(8192, 'a');
    body[10] = '\0';
    body[4096 + 20] = '\0';
    std::string bytes = GoldenBytes().Str(body).str() + "Z";
    CByteReader r(bytes);
    std::string s;
    ASSERT_TRUE(r.ReadString(s));
    EXPECT_EQ(s, std::string(10, 'a') + std::string(20, 'a'));
    uint8_t next = 0;
    // The cuts shorten only the result. All 8192 bytes are consumed, so the next read finds the Z
    // behind them.
    ASSERT_TRUE(r.ReadByte(next));
    EXPECT_EQ(next, 'Z');
}

} // namespace
