// Engine object: creation and release, the state table, the log and the last error text.
#include "fixtures/engine_fixture.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// Only the address matters here: the callback tests compare stored pointers, and no expectation
// depends on what the function returns.
bool FrameA() {
    return false;
}
bool FrameB() {
    return true;
}
void* LoadHook(const char*, uint32_t*) {
    return nullptr;
}
void FreeHook(void*) {}

// Opens the file anew on each call, so it sees only what has already reached the file. A missing
// file also gives an empty string, so comparing with "" does not by itself prove that the file
// exists.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// Uses plain TEST instead of the engine fixture because the expected counts, 2 and then 0, include
// only the references taken here.
TEST(EngineCreation, VersionWordAndReferenceCount) {
    // A refused version word must return null and also leave no half-made instance behind.
    EXPECT_EQ(CreateEngine(0x17F), nullptr);
    EXPECT_EQ(g_qelInstance, nullptr);
    Qel* first = CreateEngine(QEL_VERSION);
    Qel* second = CreateEngine(QEL_VERSION);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // The second call hands out the same object and adds a reference, so two calls need two
    // releases.
    EXPECT_EQ(g_qelRefCount, 2);
    first->Release();
    EXPECT_EQ(g_qelInstance, first); // survives the first release
    second->Release();
    EXPECT_EQ(g_qelInstance, nullptr);
    EXPECT_EQ(g_qelRefCount, 0);
}

// Four threads each take and give back 20000 references while the one in held stays out. The count
// therefore never falls to zero inside the loops, and each CreateEngine call must return the same
// object.
TEST(EngineCreation, ReferencesTakenAndGivenBackOnSeveralThreadsAddUp) {
    // Helper objects take and give back references on the loading thread while the main thread does too.
    Qel* held = CreateEngine(QEL_VERSION);
    ASSERT_NE(held, nullptr);
    // A start gate: the threads spin until all four exist, so that their loops overlap instead of
    // running one after another.
    std::atomic<bool> go{false};
    std::atomic<int> others{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < 20000; ++i) {
                Qel* engine = CreateEngine(QEL_VERSION);
                // A different address would mean that a second engine was built beside the held
                // one.
                if (engine != held)
                    ++others;
                engine->Release();
            }
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(others, 0);
    // The 80000 references taken and the 80000 given back cancel out, leaving the one in held. A
    // lost update would leave another number or end the engine early.
    EXPECT_EQ(g_qelRefCount, 1);
    EXPECT_EQ(g_qelInstance, held);
    held->Release();
    EXPECT_EQ(g_qelInstance, nullptr);
}

using EngineStates = EngineTest;

TEST_F(EngineStates, DefaultsAndUnknownIds) {
    struct BoolCase {
        int id;
        bool value;
    };
    // The ids are written as plain numbers, so the test also pins the values of the constants that
    // callers use.
    for (BoolCase c : {BoolCase{1, false},
                       {2, false},
                       {3, true},
                       {4, true},
                       {5, false},
                       {6, true},
                       {7, true},
                       {765, false},
                       {999, false}})
        EXPECT_EQ(engine->System_GetStateBool(c.id), c.value) << "bool state " << c.id;

    struct IntCase {
        int id;
        int value;
    };
    // An answer of 0 does not tell an unknown id from a state that holds 0.
    for (IntCase c : {IntCase{17, 800},
                      {18, 600},
                      {19, 32},
                      {20, 44100},
                      {21, 100},
                      {22, 100},
                      {23, 100},
                      {24, 0},
                      {25, -2},
                      {42321, 0},
                      {42322, 0},
                      {12345, 0}})
        EXPECT_EQ(engine->System_GetStateInt(c.id), c.value) << "int state " << c.id;

    EXPECT_STREQ(engine->System_GetStateString(27), "Qel");
    // Unset strings read as a null pointer, not as "", so callers must check before using them.
    EXPECT_EQ(engine->System_GetStateString(26), nullptr);
    EXPECT_EQ(engine->System_GetStateString(28), nullptr);
    EXPECT_EQ(engine->System_GetStateString(29), nullptr);
    // Id 5 is a bool state; asking for it through the string getter gives null.
    EXPECT_EQ(engine->System_GetStateString(5), nullptr);
    for (int id : {8, 9, 10, 11, 12, 13, 1000, 77})
        EXPECT_EQ(engine->System_GetStateFunc(id), nullptr) << "func state " << id;
    EXPECT_EQ(engine->System_GetStateHwnd(15), nullptr);
    EXPECT_EQ(engine->System_GetStateHwnd(16), nullptr);
    EXPECT_EQ(engine->System_GetLoadHook(1010), nullptr);
    // Unlike the string states, the error text is an empty string when nothing was posted.
    EXPECT_STREQ(engine->System_GetErrorText(), "");
}

TEST_F(EngineStates, SettersStoreWhereTheyMay) {
    engine->System_SetStateBool(QEL_WINDOWED, true);
    engine->System_SetStateBool(QEL_ZBUFFER, true);
    engine->System_SetStateBool(QEL_DONTSUSPEND, true);
    engine->System_SetStateInt(QEL_SCREENBPP, 16);
    engine->System_SetStateInt(QEL_SCREENWIDTH, 1024);
    engine->System_SetStateInt(QEL_SAMPLERATE, 22050);
    engine->System_SetStateInt(QEL_POWERSTATUS, 50); // read only
    EXPECT_TRUE(engine->System_GetStateBool(QEL_WINDOWED));
    EXPECT_TRUE(engine->System_GetStateBool(765)); // reads the windowed flag
    EXPECT_TRUE(engine->System_GetStateBool(QEL_ZBUFFER));
    EXPECT_TRUE(engine->System_GetStateBool(QEL_DONTSUSPEND));
    EXPECT_EQ(engine->System_GetStateInt(QEL_SCREENBPP), 16);
    EXPECT_EQ(engine->System_GetStateInt(QEL_SCREENWIDTH), 1024);
    EXPECT_EQ(engine->System_GetStateInt(QEL_SAMPLERATE), 22050);
    // The 50 written above is dropped without an error, and the default of -2 remains.
    EXPECT_EQ(engine->System_GetStateInt(QEL_POWERSTATUS), -2);
    engine->System_SetStateBool(765, false); // no effect
    EXPECT_TRUE(engine->System_GetStateBool(QEL_WINDOWED));
}

TEST_F(EngineStates, CallbacksAndHooksOnlyOnTheirOwnIds) {
    engine->System_SetStateFunc(QEL_FRAMEFUNC, &FrameA);
    engine->System_SetStateFunc(QEL_GFXRESTOREFUNC, &FrameB);
    engine->System_SetStateFunc(QEL_BEFORERESTOREFUNC, &FrameA);
    EXPECT_EQ(engine->System_GetStateFunc(QEL_FRAMEFUNC), &FrameA);
    EXPECT_EQ(engine->System_GetStateFunc(QEL_GFXRESTOREFUNC), &FrameB);
    EXPECT_EQ(engine->System_GetStateFunc(QEL_BEFORERESTOREFUNC), nullptr); // set but not readable
    // The getter answers null for this id, so the field itself is read to show that the callback
    // was stored.
    EXPECT_EQ(engine->beforeRestoreFunc, &FrameA);

    engine->System_SetLoadHook(1020, &LoadHook); // wrong id: ignored
    EXPECT_EQ(engine->System_GetLoadHook(1010), nullptr);
    engine->System_SetLoadHook(1010, &LoadHook);
    engine->System_SetFreeHook(1020, &FreeHook);
    // Each hook answers only to its own id: 1010 for loading, 1020 for freeing. Crossing them
    // gives null.
    EXPECT_EQ(engine->System_GetLoadHook(1010), &LoadHook);
    EXPECT_EQ(engine->System_GetLoadHook(1020), nullptr);
    EXPECT_EQ(engine->System_GetFreeHook(1020), &FreeHook);
    EXPECT_EQ(engine->System_GetFreeHook(1010), nullptr);
}

TEST_F(EngineStates, TitlesAndFixedWidths) {
    engine->System_SetStateWString(QEL_TITLE, L"Wide title");
    EXPECT_STREQ(engine->System_GetStateString(QEL_TITLE), "Qel"); // the narrow title stays
    // A title of 400 characters is cut to 255 rather than refused.
    engine->System_SetStateString(QEL_TITLE, std::string(400, 'x').c_str());
    EXPECT_EQ(std::string(engine->System_GetStateString(QEL_TITLE)).size(), 255u);
}

// The step is 1000 / fps in whole milliseconds, rounded down: 3 gives 333 and 60 gives 16. Zero
// and negative rates give a step of 0, yet the rate itself reads back unchanged.
TEST_F(EngineStates, FramesPerSecondSetsTheFixedStep) {
    struct Case {
        int fps;
        uint32_t step;
    };
    for (Case c : {Case{50, 20}, {3, 333}, {60, 16}, {0, 0}, {-1, 0}, {1000, 1}}) {
        engine->System_SetStateInt(QEL_FPS, c.fps);
        EXPECT_EQ(engine->System_GetStateInt(QEL_FPS), c.fps);
        EXPECT_EQ(engine->fixedStep, c.step) << "fps " << c.fps;
    }
}

TEST_F(EngineStates, LogFileAndErrors) {
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    auto dir = std::filesystem::temp_directory_path() / ("qel_log_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / "engine.log").string();
    {
        // Old content is put in first, so that the empty read below proves the log was truncated
        // when its name was set.
        std::ofstream stale(path);
        stale << "old text\n";
    }
    // Without a log file nothing is written, but the error text is kept.
    engine->PostError("first");
    EXPECT_STREQ(engine->System_GetErrorText(), "first");

    engine->System_SetStateString(QEL_LOGFILE, path.c_str());
    ASSERT_NE(engine->System_GetStateString(QEL_LOGFILE), nullptr);
    EXPECT_EQ(ReadAll(path), ""); // created empty at once
    engine->System_WriteLog("value %d", 42);
    // A '%' inside an error text is written as it stands, never read as a directive.
    engine->PostError("Can't load resource: 100%s.png");
    // The file is read while the log is still switched on, so each entry must have reached it by
    // the time the call returns. The line feeds are added by the engine.
    EXPECT_EQ(ReadAll(path), "value 42\nCan't load resource: 100%s.png\n");
    EXPECT_STREQ(engine->System_GetErrorText(), "Can't load resource: 100%s.png");
    // An entry whose text ends its own line is still one line: no blank line follows it.
    engine->System_WriteLog("Mode: %d x %d\n", 1024, 768);
    engine->System_WriteLog("next");
    EXPECT_EQ(ReadAll(path), "value 42\nCan't load resource: 100%s.png\nMode: 1024 x 768\nnext\n");

    // The kept error text is limited to 255 characters, so the last 45 of these 300 are lost.
    engine->PostError(std::string(300, 'e'));
    EXPECT_EQ(std::string(engine->System_GetErrorText()).size(), 255u);

    // A null name switches the log off, and the getter then answers null as it does by default.
    engine->System_SetStateString(QEL_LOGFILE, nullptr);
    EXPECT_EQ(engine->System_GetStateString(QEL_LOGFILE), nullptr);
    // The folder "missing" is never created, so opening the file must fail.
    engine->System_SetStateString(QEL_LOGFILE, (dir / "missing" / "x.log").string().c_str());
    EXPECT_EQ(engine->System_GetStateString(QEL_LOGFILE), nullptr); // cannot be created: log stays off
    std::filesystem::remove_all(dir);
}

TEST_F(EngineStates, IniFileIsStoredAsFullPath) {
    engine->System_SetStateString(QEL_INIFILE, "game.ini");
    ASSERT_NE(engine->System_GetStateString(QEL_INIFILE), nullptr);
    // The expected path is a plain concatenation, so programFolder has to end with its own
    // separator.
    EXPECT_EQ(std::string(engine->System_GetStateString(QEL_INIFILE)), engine->programFolder + "game.ini");
    engine->System_SetStateString(QEL_INIFILE, nullptr);
    EXPECT_EQ(engine->System_GetStateString(QEL_INIFILE), nullptr);
}

TEST_F(EngineStates, StartRefusesWithoutWindow) {
    // With a frame function set, its absence cannot be the reason for the refusal; the error text
    // then confirms which check failed.
    engine->System_SetStateFunc(QEL_FRAMEFUNC, &FrameB);
    EXPECT_FALSE(engine->System_Start());
    EXPECT_STREQ(engine->System_GetErrorText(), "System_Start: System_Initiate wasn't called");
}
