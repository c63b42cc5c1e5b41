// The engine's last error text, posted by failing reads on several threads at once.
#include "fixtures/engine_fixture.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using ErrorTextTest = EngineTest;

// Reads failing on several threads at once each post their error; a reader always sees one whole text.
TEST_F(ErrorTextTest, TextsPostedFromSeveralThreadsStayWhole) {
    constexpr int kThreads = 4;
    constexpr int kReads = 400;
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop) {
            std::string text = engine->System_GetErrorText();
            if (!text.empty() && text.rfind("Can't load resource: missing-", 0) != 0)
                ++torn;
        }
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < kThreads; ++t)
        readers.emplace_back([&, t] {
            // Names of different lengths, so that a text written over another would show.
            std::string name = "missing-" + std::string(static_cast<size_t>(t * 40 + 1), 'a' + t) + ".txt";
            for (int i = 0; i < kReads; ++i)
                EXPECT_EQ(engine->Resource_ReadFile(name.c_str(), nullptr), nullptr);
        });
    for (std::thread& t : readers)
        t.join();
    stop = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(std::string(engine->System_GetErrorText()).rfind("Can't load resource: missing-", 0), 0u);
}
