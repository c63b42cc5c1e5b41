// Test support for the resource tests: in-memory files served through the engine's load hook, and the log.
#pragma once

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

class ResFilesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Files().clear();
        Reads().clear();
        engine->System_SetLoadHook(QEL_LOADHOOK, &Load);
        engine->System_SetFreeHook(QEL_FREEHOOK, &Free);
        logPath = (std::filesystem::temp_directory_path() /
                   ("qel_res_log_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log"))
                      .string();
        std::remove(logPath.c_str());
        engine->System_SetStateString(QEL_LOGFILE, logPath.c_str());
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::remove(logPath.c_str());
        Files().clear();
    }

    static std::map<std::string, std::string>& Files() {
        static std::map<std::string, std::string> files;
        return files;
    }
    // Names asked of the load hook, in order.
    static std::vector<std::string>& Reads() {
        static std::vector<std::string> reads;
        return reads;
    }
    static void* Load(const char* name, uint32_t* size) {
        Reads().push_back(name ? name : "");
        auto it = Files().find(name ? name : "");
        if (it == Files().end())
            return nullptr;
        void* buffer = std::malloc(it->second.size() + 1);
        std::memcpy(buffer, it->second.data(), it->second.size());
        if (size)
            *size = static_cast<uint32_t>(it->second.size());
        return buffer;
    }
    static void Free(void* buffer) { std::free(buffer); }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::ifstream in(logPath);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::string logPath;
};
