// Resource reads: the load hook, attached zip packs newest first, the disk, and full paths.
#include "engine/resource_area.h"
#include "engine/resource_fixtures.h"
#include "fixtures/engine_fixture.h"
#include "modules/vfs/zip_pack.h"

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Follows a resource name through the places that can answer it and checks which one wins, what a
// failure looks like and who releases the buffer. The two hook functions record their arguments in
// globals, which the hook test sets and inspects. The other tests build packs and files in a
// temporary program folder, attach the packs and mostly go through Read, which turns a buffer into
// a string and frees it. The damage tests change a pack on disk while it is attached and expect
// the next read to fail.
std::string g_hookName;
void* g_hookResult = nullptr;
void* HookReturning(const char* name, uint32_t* size) {
    g_hookName = name ? name : "";
    // Set even when the result is null, so the test can see that the hook's own size reaches the
    // caller on a miss too.
    if (size)
        *size = 77;
    return g_hookResult;
}
void* g_freed = nullptr;
void FreeHookRecording(void* buffer) {
    g_freed = buffer;
}

class ResourceReadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->programFolder = folder.Slash();
    }

    // The file's text, or "<null>" when the read fails.
    std::string Read(const std::string& name, uint32_t* sizeOut = nullptr) {
        // Starts at an odd value, so a read that hands back data without setting the size shows up
        // as text of the wrong length.
        uint32_t size = 12345;
        void* data = engine->Resource_ReadFile(name.c_str(), &size);
        if (!data)
            return "<null>";
        // The bytes are copied before the buffer is freed. On a failed read neither this nor the
        // write to sizeOut is reached, so the caller's size stays as it was.
        std::string text(static_cast<const char*>(data), size);
        engine->Resource_FreeFile(data);
        if (sizeOut)
            *sizeOut = size;
        return text;
    }

    TempFolder folder;
};

TEST_F(ResourceReadTest, HookAnswersAloneEvenWithNull) {
    WriteTextFile(folder / "a.txt", "disk");
    ASSERT_TRUE(WriteZip(folder / "p.zip", {{"a.txt", "pack"}}));
    // The same name now exists on disk and in a pack, so null from the hook proves that neither is
    // tried after it.
    ASSERT_TRUE(engine->Resource_OpenPack("p.zip", nullptr));
    engine->System_SetLoadHook(QEL_LOADHOOK, HookReturning);
    g_hookResult = nullptr;
    // A marker text: if the miss were reported, it would be overwritten.
    engine->errorText = "earlier";
    uint32_t size = 0;
    EXPECT_EQ(engine->Resource_ReadFile("a.txt", &size), nullptr);
    EXPECT_EQ(g_hookName, "a.txt");
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(engine->errorText, "earlier") << "a hook's miss is not reported";

    static char hooked[] = "hooked";
    g_hookResult = hooked;
    // Compares pointers, not text: the caller gets the hook's own buffer and no copy of it.
    EXPECT_EQ(engine->Resource_ReadFile("a.txt", &size), hooked);

    engine->System_SetFreeHook(QEL_FREEHOOK, FreeHookRecording);
    // The buffer is a static array, which must not reach a normal heap free; the free hook is set
    // first and takes the pointer instead.
    engine->Resource_FreeFile(hooked);
    EXPECT_EQ(g_freed, hooked);
}

TEST_F(ResourceReadTest, PacksNewestFirstThenDisk) {
    WriteTextFile(folder / "Data/a.txt", "disk-a");
    WriteTextFile(folder / "Data/only_disk.txt", "disk-only");
    ASSERT_TRUE(WriteZip(folder / "Packs/old.zip", {{"data/a.txt", "old-a"}, {"data/b.txt", "old-b"}}));
    // The entry is spelled with capitals and a backslash inside the pack, so matching has to even
    // out both the stored name and the one asked for.
    ASSERT_TRUE(WriteZip(folder / "Packs/new.zip", {{"DATA\\A.TXT", "new-a"}, {"Data/Sub/C.txt", "new-c"}}));
    ASSERT_TRUE(engine->Resource_OpenPack("Packs/old.zip", nullptr));
    // An empty password opens an unencrypted pack just as null does.
    ASSERT_TRUE(engine->Resource_OpenPack("Packs\\new.zip", ""));

    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Data/a.txt", "new-a"},  // in both packs: the newer one answers
        {"data\\A.Txt", "new-a"}, // case and separators do not matter in packs
        {"DATA/b.TXT", "old-b"},  // only in the older pack
        {"data/sub\\c.TXT", "new-c"},
        {"Data/only_disk.txt", "disk-only"},
        {"DATA\\ONLY_DISK.TXT", "disk-only"}, // the disk is matched ignoring case too
        {"Data/missing.txt", "<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.name), c.expected) << c.name;
    // The missing file is the one case that fails, and the message carries the name as it was
    // asked for.
    EXPECT_EQ(engine->errorText, "Can't load resource: Data/missing.txt");

    engine->Resource_ClosePack("PACKS/NEW.ZIP");
    // Only the newer pack was closed, so the older one answers again and still hides the disk
    // copy.
    EXPECT_EQ(Read("Data/a.txt"), "old-a");
    engine->Resource_CloseAllPacks();
    EXPECT_EQ(Read("Data/a.txt"), "disk-a");
    // This entry existed in old.zip alone, so nothing is left to answer once the packs are closed.
    EXPECT_EQ(Read("data/b.txt"), "<null>");
}

TEST_F(ResourceReadTest, AbsoluteNamesNeverLookInPacks) {
    std::string absolute = folder / "abs.txt";
    WriteTextFile(absolute, "disk");
    // Entries spelled exactly like the absolute names, which a pack lookup would find.
    ASSERT_TRUE(WriteZip(folder / "p.zip", {{absolute, "pack"}, {"c:/x.txt", "pack"}, {"\\y.txt", "pack"}}));
    ASSERT_TRUE(engine->Resource_OpenPack("p.zip", nullptr));
    EXPECT_EQ(Read(absolute), "disk");
    EXPECT_EQ(Read("c:/x.txt"), "<null>");
    EXPECT_EQ(Read("\\y.txt"), "<null>");
    // Asks for the backslash entry with a forward slash, which a pack lookup ignoring separators
    // would match.
    EXPECT_EQ(Read("/y.txt"), "<null>");
}

TEST_F(ResourceReadTest, OpeningPacks) {
    ASSERT_TRUE(WriteZip(folder / "Packs/pack.dat", {{"a.txt", "x"}}));
    WriteTextFile(folder / "not_a_zip.dat", "plain text");
    EXPECT_TRUE(engine->Resource_OpenPack("packs/PACK.dat", nullptr)) << "the file is found ignoring case";
    // This and the next two calls name the pack that is already attached: as it is spelled on
    // disk, in other case with another password, and by its absolute path. Each is refused, so the
    // count below stays at 1.
    EXPECT_FALSE(engine->Resource_OpenPack("Packs/pack.dat", nullptr));
    EXPECT_FALSE(engine->Resource_OpenPack("PACKS\\PACK.DAT", "secret"));
    EXPECT_FALSE(engine->Resource_OpenPack((folder / "Packs/pack.dat").c_str(), nullptr));
    EXPECT_FALSE(engine->Resource_OpenPack("not_a_zip.dat", nullptr));
    EXPECT_FALSE(engine->Resource_OpenPack("absent.zip", nullptr));
    ASSERT_EQ(engine->resources->packs.size(), 1u);
    engine->Resource_ClosePack("nothing.zip");
    // Closing a name that is not attached changes nothing.
    EXPECT_EQ(engine->resources->packs.size(), 1u);
    engine->Resource_ClosePack("Packs\\Pack.Dat");
    EXPECT_TRUE(engine->resources->packs.empty());
}

// The encrypted pack was made by a standard zip tool, so the decoding is checked against the format itself.
TEST_F(ResourceReadTest, PasswordProtectedEntries) {
    std::filesystem::copy_file(QEL_TEST_DATA_DIR "/files/locked.zip", folder / "locked.zip");
    std::string secret = std::string(3000, 'z') + "tail";
    struct Case {
        const char* password;
        const char* name;
        std::string expected;
    } cases[] = {
        {"key", "secret.txt", secret},         {"key", "stored.txt", "kept as is"},
        {"key", "plain.txt", "open to all"},   {"wrong", "secret.txt", "<null>"},
        {"wrong", "stored.txt", "<null>"},     {nullptr, "secret.txt", "<null>"},
        {nullptr, "plain.txt", "open to all"},
    };
    for (const Case& c : cases) {
        // Opening succeeds with a wrong password or none. The password only matters when an
        // encrypted entry is read, which is why plain.txt is readable without one.
        ASSERT_TRUE(engine->Resource_OpenPack("locked.zip", c.password));
        std::string got = Read(c.name);
        EXPECT_TRUE(got == c.expected)
            << c.name << " with " << (c.password ? c.password : "no password") << ": " << got.substr(0, 20);
        // The next round attaches the same file with another password, and that would be refused
        // while it is still open.
        engine->Resource_CloseAllPacks();
    }
    // The last case succeeds, so this message comes from the one before it: a successful read does
    // not clear the error text.
    EXPECT_EQ(engine->errorText, "Can't load resource: secret.txt");
}

// A broken entry is an error: neither garbage nor a file further down the search order is handed back.
// A compressed entry whose stated size passes what it unpacks to is refused by the read itself (its sizes
// are plausible for deflated data), a stored one already by the sizes.
TEST_F(ResourceReadTest, DamagedEntriesFailWhole) {
    const std::string text = "0123456789abcdef";
    // 3000 repeated bytes plus 4 make 3004, the true size that the compressed cases below miss by
    // one either way or double.
    const std::string repeated = std::string(3000, 'q') + "tail";
    struct Case {
        const char* what;
        bool stored;
        bool (*damage)(const std::string& pack);
    } cases[] = {
        {"stored entry shorter than declared", true,
         [](const std::string& p) { return PatchDeclaredSize(p, "e.txt", 16 + 10); }},
        {"declared size over the bound", true,
         [](const std::string& p) { return PatchDeclaredSize(p, "e.txt", kMaxPackEntryBytes + 1); }},
        {"bytes not matching the checksum", true,
         [](const std::string& p) { return PatchBytes(p, "789ab", "789AB"); }},
        {"compressed entry unpacking to one byte less than declared", false,
         [](const std::string& p) { return PatchDeclaredSize(p, "e.txt", 3004 + 1); }},
        {"compressed entry unpacking to half of what it declares", false,
         [](const std::string& p) { return PatchDeclaredSize(p, "e.txt", 2 * 3004); }},
        {"compressed entry unpacking to more than declared", false,
         [](const std::string& p) { return PatchDeclaredSize(p, "e.txt", 3004 - 1); }},
    };
    for (const Case& c : cases) {
        const std::string& data = c.stored ? text : repeated;
        std::string pack = folder / "damaged.zip";
        // The pack is written anew each round, so damage from one case does not carry over to the
        // next.
        ASSERT_TRUE(WriteZip(pack, {{"e.txt", data, c.stored}}));
        // A bait under the same name: if a broken entry let the search go on, the read would
        // return "disk copy" instead of failing.
        WriteTextFile(folder / "e.txt", "disk copy");
        ASSERT_TRUE(engine->Resource_OpenPack("damaged.zip", nullptr));
        // Shows that the entry reads well before the damage, so the failure afterwards can only
        // come from the patch.
        EXPECT_TRUE(Read("e.txt") == data) << "intact before: " << c.what;
        ASSERT_TRUE(c.damage(pack)) << c.what;
        // The pack stayed attached while its bytes changed, so this read must work from the file
        // as it is now; content kept from the first read would give the intact text.
        const std::string got = Read("e.txt");
        EXPECT_TRUE(got == "<null>") << c.what << ": " << got.size() << " bytes handed back";
        engine->Resource_CloseAllPacks();
    }
}

// The same for an encrypted compressed entry, which is unpacked by the reader's own inflate.
TEST_F(ResourceReadTest, EncryptedCompressedEntriesStatingAnotherSizeFail) {
    // The entry really unpacks to 3004 bytes, so the declared sizes are 3005, 6008 and 3003.
    for (uint32_t declared : {3004u + 1, 2 * 3004u, 3004u - 1}) {
        // copy_file fails when the target exists, so the patched pack of the previous round has to
        // go first.
        std::filesystem::remove(folder / "locked.zip");
        std::filesystem::copy_file(QEL_TEST_DATA_DIR "/files/locked.zip", folder / "locked.zip");
        ASSERT_TRUE(engine->Resource_OpenPack("locked.zip", "key"));
        EXPECT_EQ(Read("secret.txt").size(), 3004u) << "intact before";
        ASSERT_TRUE(PatchDeclaredSize(folder / "locked.zip", "secret.txt", declared));
        const std::string got = Read("secret.txt");
        EXPECT_TRUE(got == "<null>") << declared << ": " << got.size() << " bytes handed back";
        engine->Resource_CloseAllPacks();
    }
}

TEST_F(ResourceReadTest, DiskReads) {
    WriteTextFile(folder / "empty.txt", "");
    std::filesystem::create_directories(folder / "Folder");
    uint32_t size = 99;
    // An empty file is a success: it gives a buffer that is not null and size 0, so Read returns
    // "" and not "<null>".
    EXPECT_EQ(Read("empty.txt", &size), "");
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(Read("Folder"), "<null>") << "a folder is no file";
    // Without a size pointer the read still works.
    WriteTextFile(folder / "b.bin", std::string("a\0b", 3));
    void* data = engine->Resource_ReadFile("b.bin", nullptr);
    ASSERT_NE(data, nullptr);
    // The content has a zero byte in the middle, so it is compared as 3 raw bytes; a string
    // comparison would stop after the "a".
    EXPECT_EQ(std::memcmp(data, "a\0b", 3), 0);
    engine->Resource_FreeFile(data);
    engine->Resource_FreeFile(nullptr);
}

TEST_F(ResourceReadTest, FullPaths) {
    std::string base = folder.Slash();
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"Data\\Gui\\a.xml", base + "Data/Gui/a.xml"},
        {"data/x", base + "data/x"},
        {"/abs/x", "/abs/x"},
        {"\\abs\\x", "/abs/x"},
        {"C:\\x\\y", "C:/x/y"},
        {"", base},
    };
    // Null and the empty name both give the program folder itself, with its trailing slash.
    EXPECT_EQ(engine->Resource_GetFullPath(nullptr), base);
    // None of these files exist: the path is built without asking whether the file is there.
    // Backslashes turn into '/', and names starting with a slash or a drive letter are not put
    // under the program folder.
    for (const Case& c : cases)
        EXPECT_EQ(engine->Resource_GetFullPath(c.name), c.expected) << c.name;

    // Each thread has its own result buffer: another thread's call leaves this thread's text alone.
    const char* mine = engine->Resource_GetFullPath("mine.txt");
    std::string theirs;
    // Copied into a string inside the thread, because the buffer belongs to that thread and may
    // not outlive it.
    std::thread other([&] { theirs = engine->Resource_GetFullPath("theirs.txt"); });
    other.join();
    EXPECT_EQ(std::string(mine), base + "mine.txt");
    EXPECT_EQ(theirs, base + "theirs.txt");
}

TEST_F(ResourceReadTest, ConcurrentReadsFromPacksAndDisk) {
    std::string big(100000, 'q');
    WriteTextFile(folder / "disk.txt", "from disk");
    ASSERT_TRUE(WriteZip(folder / "p.zip", {{"big.bin", big}}));
    ASSERT_TRUE(engine->Resource_OpenPack("p.zip", nullptr));
    // A plain int is enough: only the music thread changes it, and this thread reads it after the
    // join.
    int failures = 0;
    std::thread music([&] {
        for (int i = 0; i < 50; ++i)
            failures += Read("BIG.BIN") != big;
    });
    // Runs while the other thread unpacks the 100000-byte entry again and again, so pack reads and
    // disk reads overlap in the same engine.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Read("disk.txt"), "from disk");
    music.join();
    EXPECT_EQ(failures, 0);
}

} // namespace
