// The desktop and window sizes a run can set instead of the system's: the desktop questions answer the set
// desktop, a full-screen window covers it, and a set window size holds through creation and every switch.
#include "platform/desktop_size.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class WindowSizeTest : public ::testing::Test {
protected:
    void TearDown() override {
        window.reset();
        platform::SetDesktopSizeOverride(0, 0);
        platform::SetWindowSizeOverride(0, 0);
    }
    void Make(bool fullScreen, int w, int h) {
        std::string error;
        window = platform::Window::Create("sizes", {0, 0, w, h}, fullScreen, &error);
        ASSERT_TRUE(window) << error;
    }
    void ExpectSize(int w, int h, const char* what) {
        EXPECT_EQ(window->ClientWidth(), w) << what;
        EXPECT_EQ(window->ClientHeight(), h) << what;
    }
    std::unique_ptr<platform::Window> window;
};

TEST_F(WindowSizeTest, ASetDesktopIsAnsweredAndCoveredByFullScreen) {
    int w = 0, h = 0;
    EXPECT_FALSE(platform::DesktopSizeOverride(&w, &h));
    platform::SetDesktopSizeOverride(1920, 1080);
    platform::QueryDesktopSize(&w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    w = h = 0;
    platform::GetDesktopSize(&w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);

    Make(true, 800, 600);
    ExpectSize(1920, 1080, "made full screen");
    window->ApplyStyle(false, {100, 100, 1124, 868});
    ExpectSize(1024, 768, "windowed");
    window->ApplyStyle(true, {0, 0, 1024, 768});
    ExpectSize(1920, 1080, "full screen again");

    // Sizes that are not sizes set nothing.
    platform::SetDesktopSizeOverride(0, 1080);
    EXPECT_FALSE(platform::DesktopSizeOverride(&w, &h));
    platform::SetDesktopSizeOverride(-5, -5);
    EXPECT_FALSE(platform::DesktopSizeOverride(&w, &h));
}

TEST_F(WindowSizeTest, ASetWindowSizeHoldsThroughEverySwitch) {
    platform::SetDesktopSizeOverride(1920, 1080);
    platform::SetWindowSizeOverride(1600, 1000);
    struct Step {
        bool fullScreen;
        int w, h;
    };
    Make(false, 1024, 768);
    ExpectSize(1600, 1000, "made");
    const Step steps[] = {{true, 1920, 1080}, {false, 1024, 768}, {false, 1280, 800}};
    for (const Step& step : steps) {
        window->ApplyStyle(step.fullScreen, {0, 0, step.w, step.h});
        ExpectSize(1600, 1000, step.fullScreen ? "full screen" : "windowed");
    }
}

} // namespace
