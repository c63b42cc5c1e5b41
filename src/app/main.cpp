// Program entry: the three phases of the shell, with any standard-library exception shown and the
// program ended.
#include "app/shell.h"
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    int result = 0;
    try {
        result = AppMain(commandLine.c_str());
        if (result == 0) {
            std::string reason;
            const bool started = AppRun(&reason);
            AppShutdown();
            // Unattended runs can ask whether shutdown freed everything start-up made.
            if (std::getenv("QEL_SHUTDOWN_REPORT"))
                std::printf("shutdown report: %s\n", ShutdownReport().c_str());
            // The reason was shown when the start failed.
            if (!started)
                result = kExitStartFailed;
        }
    } catch (const std::exception& error) {
        platform::ShowMessageBox("Error!", error.what(), true);
        std::fprintf(stderr, "The game ended on an error: %s\n", error.what());
        return 1;
    }
    return result;
}
