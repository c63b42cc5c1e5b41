// Termination signals are noted for the frame loop, not acted on where they come: the first SIGTERM or
// SIGINT leaves the process running with the signal noted; a second one while the first still waits ends
// the process as the default action would, so a run that never reaches its frame loop again still ends.
// Each case runs in a child process of its own, since the handlers are the process's.
#include "platform/outside_end.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TSignalCase {
    const char* name;
    int signal;
};

// The case's name in the test's name and messages.
inline void PrintTo(const TSignalCase& c, std::ostream* out) {
    *out << c.name;
}

class EndSignals : public ::testing::TestWithParam<TSignalCase> {};

TEST_P(EndSignals, TheFirstIsNotedAndTheSecondEndsTheProcess) {
    const int signal = GetParam().signal;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::WatchEndSignals();
        if (platform::EndSignal() != 0 || platform::OutsideEndAsked())
            ::_exit(10);
        ::raise(signal);
        // Still running, the signal noted.
        if (platform::EndSignal() != signal || !platform::OutsideEndAsked() || platform::DisplayLost())
            ::_exit(11);
        ::raise(signal);
        ::_exit(12); // the second one did not end it
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFEXITED(status)) << "the child ended with " << WEXITSTATUS(status)
                                    << " (10: a signal noted before any came, 11: the first not noted, "
                                       "12: the second did not end it)";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
}

// With the displays watched, a write to a connection whose other end has gone fails instead of ending the
// process (an X server that went away while the game was writing to it).
TEST(DisplayWatch, AWriteToAConnectionWhoseOtherEndWentFailsAndDoesNotEndTheProcess) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::WatchDisplays();
        int ends[2];
        if (::pipe(ends) != 0)
            ::_exit(10);
        ::close(ends[0]);
        const char byte = 0;
        const ssize_t written = ::write(ends[1], &byte, 1);
        ::_exit(written < 0 && errno == EPIPE ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no pipe, 11: the write did not fail with EPIPE";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignals,
                         ::testing::Values(TSignalCase{"Terminate", SIGTERM},
                                           TSignalCase{"Interrupt", SIGINT}),
                         [](const ::testing::TestParamInfo<TSignalCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
