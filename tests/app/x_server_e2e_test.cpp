// The real program on a real X server without a window manager (Xvfb, started by the test), driven by the
// X server's own pointer and keyboard (xdotool): the switch to full screen covers the desktop and the picture
// is scaled onto it, the drawn cursor sits under the pointer, the pointer's clicks land where the player
// sees the buttons, and Alt+Enter pressed and let go between two frames switches back to the window. On a
// server whose window manager keeps every window at its size, full screen is refused and the game plays on
// in its window. Another window taking the focus in a room opens the in-game menu and darkens the picture
// until the focus comes back. A key whose symbol the game has no key for is taken by its place on the
// keyboard and leaves the name being typed as it is.
#include "engine/image_codec.h"
#include "fixtures/screen_text.h"
#include "fixtures/x_server_run.h"

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A window manager that gives no window another size: it maps the windows that ask to be mapped and moves
// them where they ask, but keeps each at its size and tells its client so (a synthetic ConfigureNotify), as
// a window system that does not grant full screen does. It does not announce itself, so the program takes
// the server for one without a window manager and asks its window to cover the desktop. It runs on a
// thread of its own with its own connection.
class CSizeKeepingWindowManager {
public:
    ~CSizeKeepingWindowManager() { Stop(); }

    // True once it holds the redirection of the root window's children (no other window manager does).
    bool Start(const std::string& display) {
        display_ = XOpenDisplay(display.c_str());
        if (!display_)
            return false;
        // Errors about windows gone meanwhile are no reason to end the test program (Xlib's default).
        XSetErrorHandler([](Display*, XErrorEvent* error) {
            if (error->error_code == BadAccess)
                redirectRefused_ = true;
            return 0;
        });
        redirectRefused_ = false;
        XSelectInput(display_, DefaultRootWindow(display_),
                     SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(display_, False);
        if (redirectRefused_) {
            XCloseDisplay(display_);
            display_ = nullptr;
            return false;
        }
        thread_ = std::thread([this] { Serve(); });
        return true;
    }

    void Stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (display_)
            XCloseDisplay(display_);
        display_ = nullptr;
    }

    // How many requests for another size it kept from being carried out.
    int SizesKept() const { return sizesKept_; }

private:
    void Serve() {
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        while (!stop_) {
            if (!XPending(display_)) {
                ::poll(&connection, 1, 20);
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == MapRequest) {
                XMapWindow(display_, event.xmaprequest.window);
            } else if (event.type == ConfigureRequest) {
                Configure(event.xconfigurerequest);
            }
            XFlush(display_);
        }
    }

    void Configure(const XConfigureRequestEvent& request) {
        XWindowAttributes now;
        if (!XGetWindowAttributes(display_, request.window, &now))
            return;
        if (((request.value_mask & CWWidth) && request.width != now.width) ||
            ((request.value_mask & CWHeight) && request.height != now.height))
            ++sizesKept_;
        XWindowChanges changes{};
        changes.x = request.x;
        changes.y = request.y;
        changes.border_width = request.border_width;
        changes.sibling = request.above;
        changes.stack_mode = request.detail;
        XConfigureWindow(display_, request.window, request.value_mask & ~(CWWidth | CWHeight), &changes);
        XGetWindowAttributes(display_, request.window, &now);
        XEvent told{};
        told.xconfigure.type = ConfigureNotify;
        told.xconfigure.event = request.window;
        told.xconfigure.window = request.window;
        told.xconfigure.x = now.x;
        told.xconfigure.y = now.y;
        told.xconfigure.width = now.width;
        told.xconfigure.height = now.height;
        told.xconfigure.border_width = now.border_width;
        XSendEvent(display_, request.window, False, StructureNotifyMask, &told);
    }

    static inline std::atomic<bool> redirectRefused_{false};
    Display* display_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> sizesKept_{0};
};

// The first start's name dialog (field, a name, OK), as in the other runs of the demo.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n";

class XServerRun : public XServerRunTest {
protected:
    // The program's window as the X server has it: X, Y, WIDTH and HEIGHT.
    std::map<std::string, int> WindowGeometry() const {
        std::map<std::string, int> geometry;
        std::istringstream ids(Xdo("search --onlyvisible --pid " + std::to_string(Pid())));
        std::string id;
        ids >> id;
        if (id.empty())
            return geometry;
        std::istringstream lines(Xdo("getwindowgeometry --shell " + id));
        for (std::string line; std::getline(lines, line);)
            if (const size_t eq = line.find('='); eq != std::string::npos)
                geometry[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
        return geometry;
    }

    // The cursor arrow (Data/Sprites/Cursors/cursor.png, drawn with its top left at the pointer) seen in a
    // frame that shows the picture scaled by `scale`, with the pointer at the picture's (x, y). Only the
    // arrow's pixels farther than 15 from its tip are compared: the ring drawn around the pointer covers
    // the nearer ones. Its light pixels and its dark outline must each be found: a blank, a block of one
    // colour, or an arrow elsewhere fails.
    void ExpectCursorAt(const TScreenshot& shot, float scale, float x, float y) {
        const std::string bytes =
            ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / "Data/Sprites/Cursors/cursor.png");
        qelimage::Image arrow;
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &arrow));
        int light = 0, lightSeen = 0, dark = 0, darkSeen = 0;
        for (int cy = 0; cy < arrow.info.height; ++cy)
            for (int cx = 0; cx < arrow.info.width; ++cx) {
                const uint32_t argb = arrow.pixels[static_cast<size_t>(cy) * arrow.info.width + cx];
                if ((argb >> 24) != 0xFF || cx * cx + cy * cy <= 15 * 15)
                    continue;
                const int level = static_cast<int>((argb >> 8) & 0xFF);
                const int sx = static_cast<int>((x + cx + 0.5f) * scale);
                const int sy = static_cast<int>((y + cy + 0.5f) * scale);
                int r = 0, g = 0, b = 0;
                if (!shot.Pixel(sx, sy, &r, &g, &b))
                    continue;
                const bool same =
                    std::abs(r - level) < 60 && std::abs(g - level) < 60 && std::abs(b - level) < 60;
                if (level >= 128) {
                    ++light;
                    lightSeen += same;
                } else {
                    ++dark;
                    darkSeen += same;
                }
            }
        ASSERT_GT(light, 10);
        ASSERT_GT(dark, 10);
        EXPECT_GE(lightSeen * 10, light * 8) << "the arrow's light pixels at the pointer " << x << "," << y;
        EXPECT_GE(darkSeen * 10, dark * 8) << "the arrow's outline at the pointer " << x << "," << y;
    }

    // The lines of the engine's log that hold the text.
    int LogLines(const std::string& text) const {
        std::istringstream lines(ReadTextFile(home / "data/QelWorks/Qel/QelAdventure/qel.log"));
        int count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.find(text) != std::string::npos;
        return count;
    }

    // The frame of the trace line that reads `text`, of frame `since` or later, playing on until the
    // program prints it; -1 when it ended first or did not print it in a minute. For what the window
    // system delivers in its own time (it may hold a focus change back a moment), whatever the frames take.
    long WaitForServerLine(const std::string& text, long since) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (long frames = 100;; frames += 100) {
            const long found = WaitForLine(text, since, frames);
            if (found != -1 || !Running() || std::chrono::steady_clock::now() > limit)
                return found;
        }
    }
};

// Without a window manager nobody answers a request for full screen. Alt+Enter still gives a window over
// the whole 1920 x 1080 desktop with the picture scaled by 1080 / 768 between bars of 240 pixels, so the
// X pointer's click on the menu's Play, where the player sees it, starts the game. Alt+Enter pressed and let
// go while the program stands still (the keys reach it between two frames) brings the 1024 x 768 window
// back, and the X pointer's click on the location map's spot there starts the room.
TEST_F(XServerRun, FullScreenWithoutAWindowManagerCoversTheDesktopAndTakesThePointer) {
    ASSERT_TRUE(StartXServer("1920x1080")) << "Xvfb (scripts/setup installs it) did not start";
    ASSERT_TRUE(Start(std::string(kNewPlayer) + "460 key Alt+Return\n", OnServer())) << output;
    ASSERT_GE(WaitForFrame(480), 480) << output;
    std::map<std::string, int> window = WindowGeometry();
    EXPECT_EQ(window["X"], 0) << output;
    EXPECT_EQ(window["Y"], 0);
    EXPECT_EQ(window["WIDTH"], 1920);
    EXPECT_EQ(window["HEIGHT"], 1080);

    // The drawn cursor sits under the X pointer in the scaled picture, wherever the pointer is: at the
    // picture's (880, 600), desktop (1478, 844), a drawing at the raw desktop position would leave the
    // screen.
    const float scale = 1080.0f / 768.0f;
    for (const auto& [x, y] : {std::pair<int, int>{1478, 844}, std::pair<int, int>{409, 169}}) {
        Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y));
        const TScreenshot shot = ShotNow();
        EXPECT_EQ(shot.width, 1440) << "the scaled picture between the bars";
        EXPECT_EQ(shot.height, 1080);
        ExpectCursorAt(shot, scale, (x - 240) / scale, y / scale);
    }

    // Play at the picture's (512, 322): 240 + 512 x 1.40625 and 322 x 1.40625 on the desktop.
    WhileStopped([&] { Xdo("mousemove 960 453 click 1"); });
    const long play = Probe();
    ASSERT_GE(play, 0) << output;
    const long mapOpened = WaitForLine("dialog global_map_dialog", play, 600);
    ASSERT_NE(mapOpened, -1) << "the X click on Play was taken\n" << output;

    WhileStopped([&] { Xdo("key alt+Return"); });
    const long switched = Probe();
    ASSERT_GE(WaitForFrame(switched + 10), switched + 10) << output;
    window = WindowGeometry();
    EXPECT_EQ(window["WIDTH"], 1024) << "Alt+Enter let go between two frames was taken\n" << output;
    EXPECT_EQ(window["HEIGHT"], 768);

    // The location map's spot at the picture's (512, 364), once the map has faded in.
    ASSERT_GE(WaitForFrame(mapOpened + 130), mapOpened + 130) << output;
    const int x = window["X"] + 512, y = window["Y"] + 364;
    WhileStopped([&] { Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"); });
    EXPECT_NE(WaitForLine("controller state 2", mapOpened, 600), -1)
        << "the X click on the map's spot was taken\n"
        << output;
    EXPECT_EQ(Finish(), 0) << output;
}

// A window manager that keeps every window at its size refuses full screen: after Alt+Enter the engine logs
// the refusal and the game goes on in its 1024 x 768 window with the picture laid out for that window, not
// for the desktop, and the X pointer's click on Play lands. The setting went back to the window, so the
// next Alt+Enter asks for full screen again (and is refused again) instead of asking for the window.
TEST_F(XServerRun, FullScreenRefusedByTheWindowSystemLeavesAPlayableWindow) {
    ASSERT_TRUE(StartXServer("1920x1080")) << "Xvfb (scripts/setup installs it) did not start";
    CSizeKeepingWindowManager manager;
    ASSERT_TRUE(manager.Start(display_));
    ASSERT_TRUE(Start(std::string(kNewPlayer) + "460 key Alt+Return\n", OnServer())) << output;
    ASSERT_GE(WaitForFrame(480), 480) << output;
    EXPECT_GE(manager.SizesKept(), 1) << "the program asked for the desktop's size";
    EXPECT_EQ(LogLines("Full screen refused"), 1) << output;
    std::map<std::string, int> window = WindowGeometry();
    EXPECT_EQ(window["WIDTH"], 1024) << output;
    EXPECT_EQ(window["HEIGHT"], 768);

    // The picture fills the window pixel for pixel: the menu's backdrop where the demo picture has it.
    const TScreenshot shot = ShotNow();
    EXPECT_EQ(shot.width, 1024) << "the picture laid out for the window";
    EXPECT_EQ(shot.height, 768);
    const std::string bytes =
        ReadTextFile(fs::path(QEL_GAME_PROGRAM).parent_path() / "Data/Gui/Authorize/Pictures/menu_back.png");
    qelimage::Image menu;
    ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &menu));
    for (const auto& [x, y] :
         {std::pair<int, int>{820, 150}, std::pair<int, int>{100, 100}, std::pair<int, int>{900, 60}}) {
        const uint32_t argb = menu.pixels[static_cast<size_t>(y) * menu.info.width + x];
        int r = 0, g = 0, b = 0;
        ASSERT_TRUE(shot.Pixel(x, y, &r, &g, &b));
        EXPECT_NEAR(r, static_cast<int>((argb >> 16) & 0xFF), 20) << "the menu at " << x << "," << y;
        EXPECT_NEAR(g, static_cast<int>((argb >> 8) & 0xFF), 20) << "the menu at " << x << "," << y;
        EXPECT_NEAR(b, static_cast<int>(argb & 0xFF), 20) << "the menu at " << x << "," << y;
    }

    // Play at the picture's (512, 322), which is the window's.
    window = WindowGeometry();
    const int x = window["X"] + 512, y = window["Y"] + 322;
    WhileStopped([&] { Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1"); });
    const long play = Probe();
    ASSERT_GE(play, 0) << output;
    EXPECT_NE(WaitForLine("dialog global_map_dialog", play, 600), -1) << "the X click on Play was taken\n"
                                                                      << output;

    WhileStopped([&] { Xdo("key alt+Return"); });
    const long again = Probe();
    ASSERT_GE(WaitForFrame(again + 10), again + 10) << output;
    EXPECT_EQ(LogLines("Full screen refused"), 2) << "the second Alt+Enter asked for full screen\n" << output;
    window = WindowGeometry();
    EXPECT_EQ(window["WIDTH"], 1024);
    EXPECT_EQ(window["HEIGHT"], 768);
    EXPECT_EQ(Finish(), 0) << output;
}

// Another window takes the input focus while the player is in a room: the in-game menu opens over the room
// and the whole picture, menu and all, is drawn darkened while the game's window is without the focus.
// When the focus comes back the menu shows bright, still open; its Resume returns to the room, whose
// things are found again.
TEST_F(XServerRun, FocusTakenAwayInARoomOpensTheMenuAndTheGameGoesOnWhenItReturns) {
    ASSERT_TRUE(StartXServer("1920x1080")) << "Xvfb (scripts/setup installs it) did not start";
    // Play, the attic's spot on the map and its title card.
    ASSERT_TRUE(Start(std::string(kNewPlayer) + "470 click 512 322\n605 click 512 364\n680 click 512 364\n",
                      OnServer()))
        << output;
    ASSERT_NE(WaitForLine("dialog none", 680, 600), -1) << "the title card closed\n" << output;
    std::istringstream ids(Xdo("search --onlyvisible --pid " + std::to_string(Pid())));
    std::string id;
    ids >> id;
    ASSERT_FALSE(id.empty()) << "the game's window";
    const Window game = std::strtoul(id.c_str(), nullptr, 10);

    Display* display = XOpenDisplay(display_.c_str());
    ASSERT_NE(display, nullptr);
    // The game's window has the focus first (a server without a window manager gives it to nobody).
    WhileStopped([&] {
        XSetInputFocus(display, game, RevertToParent, CurrentTime);
        XSync(display, False);
    });
    const long focused = Probe();
    ASSERT_GE(WaitForFrame(focused + 20), focused + 20) << output;
    EXPECT_EQ(LineFrameSince("dialog menu_dialog", 0), -1) << output;
    const TScreenshot room = ShotNow();

    // Another window, beside the game's, takes the focus.
    const Window other =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 1600, 900, 200, 100, 0, 0, 0);
    XSelectInput(display, other, StructureNotifyMask);
    XMapWindow(display, other);
    for (XEvent event; XNextEvent(display, &event) == 0 && event.type != MapNotify;) {
    }
    const long before = Probe();
    WhileStopped([&] {
        XSetInputFocus(display, other, RevertToParent, CurrentTime);
        XSync(display, False);
    });
    const long lost = WaitForServerLine("focus lost", before);
    ASSERT_NE(lost, -1) << output;
    EXPECT_NE(WaitForLine("dialog menu_dialog", lost, 10), -1) << "the in-game menu opened\n" << output;
    ASSERT_GE(WaitForFrame(lost + 30), lost + 30) << output;
    const TScreenshot away = ShotNow();

    WhileStopped([&] {
        XSetInputFocus(display, game, RevertToParent, CurrentTime);
        XSync(display, False);
    });
    const long gained = WaitForServerLine("focus gained", lost);
    ASSERT_NE(gained, -1) << output;
    ASSERT_GE(WaitForFrame(gained + 10), gained + 10) << output;
    const TScreenshot back = ShotNow();
    XDestroyWindow(display, other);
    XCloseDisplay(display);

    // The menu over the room: its words read once the focus is back, and not in the room before.
    const TTextBox menu = {312, 184, 400, 300};
    const std::vector<std::string> words = {"Menu", "Settings", "Resume", "Main menu"};
    EXPECT_TRUE(ShowsText(back, menu, words));
    EXPECT_FALSE(ShowsText(room, menu, {"Resume"}));
    // Without the focus the same menu is there, darkened: its picture's pattern at about a third of the
    // brightness it has with the focus back (black at alpha 170 over it).
    std::vector<double> dim, bright;
    for (int y = 184; y < 484; y += 2)
        for (int x = 312; x < 712; x += 2) {
            int r = 0, g = 0, b = 0;
            away.Pixel(x, y, &r, &g, &b);
            dim.push_back(r + g + b);
            back.Pixel(x, y, &r, &g, &b);
            bright.push_back(r + g + b);
        }
    double sumDim = 0.0, sumBright = 0.0, cross = 0.0, dimSquares = 0.0, brightSquares = 0.0;
    for (size_t i = 0; i < dim.size(); ++i)
        sumDim += dim[i], sumBright += bright[i];
    const double meanDim = sumDim / dim.size(), meanBright = sumBright / bright.size();
    for (size_t i = 0; i < dim.size(); ++i) {
        cross += (dim[i] - meanDim) * (bright[i] - meanBright);
        dimSquares += (dim[i] - meanDim) * (dim[i] - meanDim);
        brightSquares += (bright[i] - meanBright) * (bright[i] - meanBright);
    }
    ASSERT_GT(meanBright, 30.0) << "the menu with the focus back";
    EXPECT_NEAR(meanDim / meanBright, 85.0 / 255.0, 0.1) << "the menu without the focus";
    EXPECT_GT(dimSquares > 0.0 && brightSquares > 0.0 ? cross / std::sqrt(dimSquares * brightSquares) : 0.0,
              0.9)
        << "the darkened picture is the menu's";

    // Resume, and the apple clicked in the room is found.
    const long resumed = Send("+1 click 432 404\n+40 click 164 324\n+20 wait\n");
    ASSERT_GE(resumed, 0) << output;
    EXPECT_NE(WaitForLine("found apple", resumed, 200), -1) << "the room plays on\n" << output;
    EXPECT_EQ(Finish(), 0) << output;
}

// The key between the left Shift and Z of a 105-key keyboard (X key code 94) reports a symbol ("less") that
// the key map has no virtual key for: the game takes it by the key's place instead. Struck in the name
// dialog's field it neither types its character, which no name holds, nor acts as another key (an Enter would
// close the dialog, a Backspace take a letter away): the field still reads the name, and the digit struck
// after it is added to it.
TEST_F(XServerRun, AKeyWhoseSymbolTheKeyMapLacksNeitherTypesNorActsInTheNameField) {
    ASSERT_TRUE(StartXServer("1280x1024")) << "Xvfb (scripts/setup installs it) did not start";
    // The field clicked, the name typed, and the pointer taken off the field, where its cursor would hide the
    // letters.
    ASSERT_TRUE(Start("430 click 512 366\n440 text Anna\n445 move 100 700\n", OnServer())) << output;
    ASSERT_GE(WaitForFrame(460), 460) << output;
    std::istringstream ids(Xdo("search --onlyvisible --pid " + std::to_string(Pid())));
    std::string id;
    ids >> id;
    ASSERT_FALSE(id.empty()) << "the game's window";
    // The game's window takes the keys (a server without a window manager gives the focus to nobody).
    WhileStopped([&] { Xdo("windowfocus --sync " + id); });
    const long focused = Probe();
    ASSERT_GE(focused, 0) << output;

    const TTextBox question = {312, 284, 400, 40}, field = {312, 346, 400, 36};
    const TScreenshot typed = ShotNow();
    ASSERT_TRUE(ShowsText(typed, field, {"Anna"}));
    WhileStopped([&] { Xdo("key 94"); });
    ASSERT_GE(Probe(), 0) << output;
    WhileStopped([&] { Xdo("key 2"); });
    const long struck = Probe();
    ASSERT_GE(WaitForFrame(struck + 10), struck + 10) << output;
    const TScreenshot after = ShotNow();
    EXPECT_TRUE(ShowsText(after, question, {"Who is playing?"})) << "the name dialog stays open";
    const std::string name = ReadScreenText(after, field);
    EXPECT_NE(name.find("Anna2"), std::string::npos) << "read: " << name;
    EXPECT_EQ(name.find('<'), std::string::npos) << "read: " << name;
    EXPECT_EQ(LineFrameSince("dialog none", 0), -1) << output;
    EXPECT_EQ(Finish(), 0) << output;
}

} // namespace
