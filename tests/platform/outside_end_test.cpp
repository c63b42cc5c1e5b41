// Termination signals are noted for the frame loop, not acted on where they come: the first SIGTERM or
// SIGINT leaves the process running with the signal noted; a second one while the first still waits ends
// the process as the default action would, so a run that never reaches its frame loop again still ends.
// Each case runs in a child process of its own, since the handlers are the process's.
#include "platform/outside_end.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Signals, EndSignals,
                         ::testing::Values(TSignalCase{"Terminate", SIGTERM},
                                           TSignalCase{"Interrupt", SIGINT}),
                         [](const ::testing::TestParamInfo<TSignalCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
