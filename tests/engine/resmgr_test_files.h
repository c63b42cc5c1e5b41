// Test support for the resource tests: in-memory files served through the engine's load hook, and the log.
#pragma once

#include "engine/memory_files.h"
#include "fixtures/engine_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

// Sends the engine's log to a file of its own and serves resources from memory, so that a test can
// act on the engine and then compare LogLines with what it expects. The process id and test name
// in the path keep tests running side by side out of each other's log.
class ResFilesTest : public EngineTest, protected MemoryFiles {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallMemoryFiles(engine);
        logPath = (std::filesystem::temp_directory_path() /
                   ("qel_res_log_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log"))
                      .string();
        // Drops a log left by an earlier run under the same name.
        std::remove(logPath.c_str());
        engine->System_SetStateString(QEL_LOGFILE, logPath.c_str());
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Deleted after the base teardown, so that nothing logged during it leaves a file behind.
        std::remove(logPath.c_str());
        Files().clear();
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream in(logPath);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string logPath;
};
