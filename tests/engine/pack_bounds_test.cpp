// Pack entries whose directory declares sizes the pack cannot hold.
#include "engine/resource_area.h"
#include "engine/resource_fixtures.h"
#include "fixtures/engine_fixture.h"
#include "modules/vfs/zip_pack.h"

#include <sys/resource.h>

#include <cstring>
#include <string>

namespace {

// Gives the engine a temporary program folder, so a pack can be opened by its bare name and
// damaged there while the shared test data stays as it was.
class PackBoundsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->programFolder = folder.Slash();
    }
    TempFolder folder;
};

// The figure is a high-water mark that does not fall when memory is freed, so the difference of
// two calls tells how far the process rose above its earlier peak. Linux counts it in KiB.
long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// A stored entry has to declare exactly its bytes, less 12 for the header when encrypted: 112
// leaves 100. A deflated one may declare 1032 times its body plus 1032, so 100 bytes allow 104232
// and 104233 is refused.
TEST(PackEntrySizes, OnlySizesThePackCanHoldArePlausible) {
    constexpr uint64_t kPack = 10000;
    struct Case {
        const char* what;
        uint64_t compressed, declared;
        int method;
        bool encrypted;
        bool plausible;
    } cases[] = {
        {"stored, exact", 100, 100, 0, false, true},
        {"stored, declares more than it holds", 100, 101, 0, false, false},
        {"stored, declares less", 100, 99, 0, false, false},
        {"stored encrypted, header before the bytes", 112, 100, 0, true, true},
        {"stored encrypted, no room for the header", 11, 0, 0, true, false},
        {"deflated, at the deflate limit", 100, 100 * 1032 + 1032, Z_DEFLATED, false, true},
        {"deflated, beyond the deflate limit", 100, 100 * 1032 + 1033, Z_DEFLATED, false, false},
        {"deflated, 60 bytes claiming 256 MiB", 60, kMaxPackEntryBytes, Z_DEFLATED, false, false},
        {"deflated encrypted, body after the header", 112, 100 * 1032, Z_DEFLATED, true, true},
        {"deflated encrypted, header counted out", 112, 112 * 1032 + 1033, Z_DEFLATED, true, false},
        {"compressed data longer than the pack", kPack + 1, 10, Z_DEFLATED, false, false},
        {"compressed data as long as the pack", kPack, kPack, 0, false, true},
        {"declared over the bound", kMaxPackEntryBytes + 1, kMaxPackEntryBytes + 1, 0, false, false},
        {"declared at the bound", kMaxPackEntryBytes, kMaxPackEntryBytes, 0, false, true},
        {"unknown method", 100, 100, 12, false, false},
        {"empty stored entry", 0, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        // Large entries sit in packs large enough for them, except where the pack's length is the point.
        uint64_t pack = c.compressed > kMaxPackEntryBytes / 2 ? c.compressed : kPack;
        // For the sizes around the upper bound the pack is as long as the entry, so the pack's
        // length cannot be what refuses the larger one.
        EXPECT_EQ(PackEntrySizesPlausible(c.compressed, c.declared, c.method, c.encrypted, pack), c.plausible)
            << c.what;
    }
}

// A damaged directory that gives an encrypted entry a compressed size of 200 MiB in a pack of a few
// kilobytes fails at once, without a buffer of that size being made.
TEST_F(PackBoundsTest, DamagedDirectoryCostsNoMemory) {
    std::string pack = folder / "locked.zip";
    std::filesystem::copy_file(QEL_TEST_DATA_DIR "/files/locked.zip", pack);
    ASSERT_TRUE(engine->Resource_OpenPack("locked.zip", "key"));
    uint32_t size = 0;
    // A good read before the damage ties the null further down to the changed size, not to the
    // copy or the key.
    void* intact = engine->Resource_ReadFile("secret.txt", &size);
    ASSERT_NE(intact, nullptr);
    EXPECT_EQ(size, 3004u);
    engine->Resource_FreeFile(intact);

    // The pack is already open here, so the next read has to notice a size changed on disk since
    // then.
    ASSERT_TRUE(PatchCompressedSize(pack, "secret.txt", 200u * 1024 * 1024));
    long before = PeakResidentKiB();
    EXPECT_EQ(engine->Resource_ReadFile("secret.txt", &size), nullptr);
    // A filled buffer of 200 MiB would add about 204800 KiB, well over the 65536 allowed.
    EXPECT_LT(PeakResidentKiB() - before, 64L * 1024) << "KiB of peak memory grown by the read";
    EXPECT_EQ(engine->errorText, "Can't load resource: secret.txt");
    engine->Resource_CloseAllPacks();
}
