// The file-system module's reads: the pack when packed data is active, else (and as fallback) the folders.
#include "engine/resource_fixtures.h"
#include "modules/vfs/vfs_module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace {

// The file's text, or "<null>" when the module does not hold it.
std::string Read(IVfsModule& vfs, const char* name) {
    // The starting value is a marker no fixture file has as its length, so a failed read that
    // writes the size anyway is caught on every miss.
    uint32_t size = 4242;
    void* data = vfs.ReadFile(name, &size);
    if (!data) {
        EXPECT_EQ(size, 4242u) << "the size is only written for a file that was read";
        return "<null>";
    }
    // The length comes from the reported size, so the text does not depend on a terminator after
    // the buffer.
    std::string text(static_cast<const char*>(data), size);
    // FreeFile takes the address of the pointer, because it must also reset the caller's pointer
    // to null.
    vfs.FreeFile(&data);
    EXPECT_EQ(data, nullptr);
    return text;
}

TEST(VfsModule, PackFirstWhenActiveThenFolders) {
    TempFolder root;
    WriteTextFile(root / "Data/Gui/main.xml", "folder-main");
    WriteTextFile(root / "Data/only_folder.txt", "folder-only");
    // main.xml exists in both places with different text, so the text read tells which source
    // answered. The entry names differ from the requests in case and slashes, which lookup has to
    // ignore.
    ASSERT_TRUE(WriteZip(root / "Packs/pack.dat",
                         {{"Data/Gui/Main.xml", "pack-main"}, {"data\\PackOnly.txt", "pack-only"}}));
    CVfsModule vfs(root.Path());
    vfs.Initialise();
    EXPECT_TRUE(vfs.IsPackedDataActive()) << "a pack beside the data makes packed data active";

    // Each name is read twice from the same module: "DATA/packonly.TXT" gives "pack-only" while
    // the pack is active and "<null>" once it is switched off, since no folder holds it.
    struct Case {
        const char* name;
        const char* packed;
        const char* unpacked;
    } cases[] = {
        {"Data/Gui/main.xml", "pack-main", "folder-main"},
        {"data\\gui\\MAIN.XML", "pack-main", "folder-main"},
        {"DATA/packonly.TXT", "pack-only", "<null>"},
        {"data/Only_Folder.txt", "folder-only", "folder-only"},
        {"Data/none.txt", "<null>", "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(vfs, c.name), c.packed) << c.name;
    vfs.SetPackedDataActive(false);
    EXPECT_FALSE(vfs.IsPackedDataActive());
    for (const Case& c : cases)
        EXPECT_EQ(Read(vfs, c.name), c.unpacked) << c.name;

    // A null name, a pointer that is already null and a null address must all be accepted without
    // a crash.
    EXPECT_EQ(vfs.ReadFile(nullptr, nullptr), nullptr);
    void* none = nullptr;
    vfs.FreeFile(&none);
    vfs.FreeFile(nullptr);
    vfs.Release(1);
    EXPECT_FALSE(vfs.IsPackedDataActive());
}

TEST(VfsModule, WithoutPackReadsFolders) {
    TempFolder root;
    WriteTextFile(root / "resources/a.res", "res");
    CVfsModule vfs(root.Slash());
    vfs.Initialise();
    EXPECT_FALSE(vfs.IsPackedDataActive());
    // Asking for packed data when there is no pack must not hide the folder files.
    vfs.SetPackedDataActive(true);
    EXPECT_EQ(Read(vfs, "Resources\\A.RES"), "res");
    // A full path to a file under the root is accepted as well as a relative one.
    EXPECT_EQ(Read(vfs, (root / "resources/a.res").c_str()), "res");
}

TEST(VfsModule, DamagedPackEntryIsNotHandedOut) {
    TempFolder root;
    std::string pack = root / "Packs/pack.dat";
    ASSERT_TRUE(
        WriteZip(pack, {{"short.txt", "0123456789", true}, {"big.txt", "abcdef", true}, {"ok.txt", "fine"}}));
    // The entry holds 10 bytes but now declares 20, so a reader trusting the directory would hand
    // out 10 bytes that were never there.
    ASSERT_TRUE(PatchDeclaredSize(pack, "short.txt", 20));
    // One byte above the limit is the smallest declared size that must be refused for its size.
    ASSERT_TRUE(PatchDeclaredSize(pack, "big.txt", CVfsModule::kMaxEntryBytes + 1));
    // This copy would be returned if a damaged entry counted as absent; the expected "<null>"
    // shows that it blocks the fallback.
    WriteTextFile(root / "short.txt", "folder copy");
    CVfsModule vfs(root.Path());
    vfs.Initialise();
    EXPECT_EQ(Read(vfs, "short.txt"), "<null>");
    EXPECT_EQ(Read(vfs, "big.txt"), "<null>");
    EXPECT_EQ(Read(vfs, "ok.txt"), "fine");
}

// The module hands out a pack entry exactly when the engine's pack reader does: an entry whose directory
// claims compressed data beyond the pack's end, or more stored bytes than the entry declares, is refused
// by both (and not taken from the folders either).
TEST(VfsModule, RefusesThePackEntriesTheEnginesReaderRefuses) {
    TempFolder root;
    const std::string pack = root / "Packs/pack.dat";
    const std::string deflated(3000, 'd');
    ASSERT_TRUE(WriteZip(pack, {{"beyond.txt", "0123456789", true},
                                {"padded.txt", "abcdefghij", true},
                                {"deflated.txt", deflated},
                                {"stored.txt", "plain", true}}));
    // The directory now claims 1048576 bytes for a 10-byte entry, far more than this small pack
    // contains.
    ASSERT_TRUE(PatchCompressedSize(pack, "beyond.txt", 1u << 20));
    // 12 stored bytes against 10 declared: the data stays inside the pack, but the two sizes
    // disagree.
    ASSERT_TRUE(PatchCompressedSize(pack, "padded.txt", 12));
    WriteTextFile(root / "beyond.txt", "folder copy");
    CVfsModule vfs(root.Path());
    vfs.Initialise();

    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"beyond.txt", "<null>"},
        {"Padded.TXT", "<null>"},
        {"deflated.txt", deflated},
        {"STORED.txt", "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(vfs, c.name), c.expected) << c.name;
        void* buffer = nullptr;
        uint32_t size = 0;
        const PackReadResult engine = ReadPackEntry(pack, PackEntryKey(c.name), "", &buffer, &size);
        EXPECT_EQ(engine == PackReadResult::Found, c.expected != "<null>") << c.name;
        // The buffer starts as null, so freeing it is harmless when the entry was refused.
        std::free(buffer);
    }
}

// The music thread reads while the main thread does: both get whole, correct files.
TEST(VfsModule, ConcurrentReaders) {
    TempFolder root;
    std::string music(50000, 'm');
    ASSERT_TRUE(
        WriteZip(root / "Packs/pack.dat", {{"Music/theme.ogg", music}, {"Data/level.xml", "<Level/>"}}));
    CVfsModule vfs(root.Path());
    vfs.Initialise();
    // A plain int is enough: only the music thread changes it, and the main thread reads it after
    // the join.
    int wrong = 0;
    std::thread musicThread([&] {
        for (int i = 0; i < 100; ++i)
            wrong += Read(vfs, "music/THEME.ogg") != music;
    });
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Read(vfs, "DATA/Level.xml"), "<Level/>");
    musicThread.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
