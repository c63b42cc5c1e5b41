// The explorer: the real program played by seeded random input, from a new player and from starts of the
// play-through, at whatever moment the dice say (during fades, scene changes and dialogs opening too):
// clicks and right clicks anywhere, drags, Escape, Enter and Alt+Enter, each followed by a random number of
// frames. After every step it checks, from the trace and the screen:
// - the program ends only after the exit question was the top dialog, with exit code 0 and a clean
//   shutdown; never on a signal, never with a sanitizer's report;
// - Escape with a dialog on top leaves another dialog (or none) on top, or opens the in-game menu or the
//   exit question, unless the dialog is one that refuses a cancel;
// - every dialog the trace names the top dialog is drawn where the player sees it: its place on the screen
//   once it has opened differs from the same place once it has closed (and the exit question and the
//   in-game menu are read by their words);
// - the screen, looked at after every step, is not black for longer than a fade and a location's loading
//   take, nor frozen: a fade's length after the trace names a new scene, the picture is no longer the one
//   before the change, and once what the trace says is shown (the scene, the top dialog, the open puzzle
//   windows) has changed and stayed so for a fade's length, the picture is no longer the one from before
//   the change;
// - the log names no file the demo lacks.
// A run that ends by the exit question starts again on the folder it left, until the steps are played.
// The suite plays a few short fixed seeds; scripts/explore plays long ones for soaks (QEL_EXPLORER_SEED,
// QEL_EXPLORER_STEPS, QEL_EXPLORER_START) and prints the seed, so that a finding can be played again.
#include "engine/image_codec.h"
#include "fixtures/followed_run.h"
#include "fixtures/screen_text.h"
#include "fixtures/screenshot_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The first start's name dialog, which a new player's run answers before the dice take over.
const char* const kNewPlayer = "430 click 512 366\n440 text Anna\n450 click 437 462\n+460 wait\n";
// Dialogs that may keep themselves open on Escape: the list of games refuses a cancel, and the name
// dialog has no Cancel while no player exists (a deleted last player, the first start).
const char* const kRefusesCancel[] = {"minigames_dialog", "new_profile_dialog"};
// The frames a screen may stay black: a fade out, the scene change and a fade in.
constexpr long kBlackFrames = 250;
// The frames a dialog's closing animation may take.
constexpr int kClosingFrames = 90;
// The frames a dialog's opening animation may take before the explorer looks at it.
constexpr long kOpeningFrames = 30;
// The least share of a dialog's place that its opening changes on the screen.
constexpr double kShownShare = 0.02;

// Dialogs whose words the explorer reads on screen whenever the trace names them the top dialog: where
// the layouts put them on the 1024 x 768 picture, and what they say.
struct TDrawnDialog {
    const char* name;
    TTextBox box;
    std::vector<std::string> words;
};
const TDrawnDialog kDrawnDialogs[] = {
    {"exit_dialog", TTextBox(312, 330, 400, 150), {"Leave the game?"}},
    {"menu_dialog", TTextBox(312, 244, 400, 60), {"Quit", "Settings"}},
};

struct TExplore {
    const char* name;
    // The play-through's start the run plays on; empty for a new player.
    const char* start;
    unsigned seed;
    int steps;
};

// The case's name in the test's name and messages.
inline void PrintTo(const TExplore& c, std::ostream* out) {
    *out << c.name;
}

// What a step does and the lines that do it.
struct TStep {
    std::string what;
    std::string lines;
    bool escape = false;
};

// Points the dice favour for a share of the clicks, so that the runs get past the main menu into the
// rooms: the main menu's Play, the question's Continue, a title card's button in a room, the in-game
// menu's button.
const int kDoorways[][2] = {{512, 322}, {387, 471}, {512, 364}, {992, 680}};

// The text between `open` and `close` in a layout file's line; empty when the line has none.
std::string Field(const std::string& line, const std::string& open, const std::string& close) {
    const size_t at = line.find(open);
    if (at == std::string::npos)
        return std::string();
    const size_t end = line.find(close, at + open.size());
    return end == std::string::npos ? std::string() : line.substr(at + open.size(), end - at - open.size());
}

// A ctrl of a layout file (one ctrl a line): its file, name, type, place and size, and the file it opens
// (a Dialog's ext_path).
struct TLayoutCtrl {
    std::string file, name, type, ext;
    int x, y, width, height;
};

// Every ctrl of the demo's layouts, in the order of the files' paths, so that the dice pick the same points
// on every machine.
std::vector<TLayoutCtrl> LayoutCtrls() {
    const fs::path gui = fs::path(QEL_GAME_PROGRAM).parent_path() / "Data" / "Gui";
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(gui, error))
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<TLayoutCtrl> ctrls;
    for (const fs::path& file : files) {
        const std::string name = "Data/Gui/" + fs::relative(file, gui).generic_string();
        std::istringstream lines(ReadTextFile(file));
        for (std::string line; std::getline(lines, line);) {
            if (line.find("<ctrl>") == std::string::npos)
                continue;
            ctrls.push_back({name, Field(line, "<name>", "</name>"), Field(line, "<type>", "</type>"),
                             Field(line, "<ext_path>", "</ext_path>"),
                             std::atoi(Field(line, "<pos x=\"", "\"").c_str()),
                             std::atoi(Field(line, "y=\"", "\"").c_str()),
                             std::atoi(Field(line, "<width>", "</width>").c_str()),
                             std::atoi(Field(line, "<height>", "</height>").c_str())});
        }
    }
    return ctrls;
}

// Where each dialog's file stands: the place of the Dialog ctrl that opens it.
std::map<std::string, std::pair<int, int>> DialogFilePlaces(const std::vector<TLayoutCtrl>& ctrls) {
    std::map<std::string, std::pair<int, int>> at;
    for (const TLayoutCtrl& c : ctrls)
        if (c.type == "Dialog" && !c.ext.empty())
            at[c.ext] = {c.x, c.y};
    return at;
}

// The middle of every button the demo's layouts place, on the picture: a ctrl of type Button, moved by the
// place of the dialog whose file it is, so that a share of the clicks lands on what every screen offers.
std::vector<std::pair<int, int>> LayoutButtons() {
    const std::vector<TLayoutCtrl> ctrls = LayoutCtrls();
    const auto dialogAt = DialogFilePlaces(ctrls);
    std::vector<std::pair<int, int>> points;
    for (const TLayoutCtrl& b : ctrls) {
        if (b.type != "Button")
            continue;
        const auto at = dialogAt.find(b.file);
        const int x = b.x + b.width / 2 + (at == dialogAt.end() ? 0 : at->second.first);
        const int y = b.y + b.height / 2 + (at == dialogAt.end() ? 0 : at->second.second);
        if (x >= 0 && x < 1024 && y >= 0 && y < 768)
            points.emplace_back(x, y);
    }
    return points;
}

// A rectangle of the 1024 x 768 picture.
struct TRect {
    int x0, y0, x1, y1;
};

// Where each dialog of the layouts stands on the picture, by name: its Dialog ctrl's rectangle (moved by the
// place of the dialog whose file holds it); a name placed apart in two layouts covers both places.
std::map<std::string, TRect> LayoutDialogs() {
    const std::vector<TLayoutCtrl> ctrls = LayoutCtrls();
    const auto dialogAt = DialogFilePlaces(ctrls);
    std::map<std::string, TRect> dialogs;
    for (const TLayoutCtrl& d : ctrls) {
        if (d.type != "Dialog" || d.name.empty() || d.width <= 0 || d.height <= 0)
            continue;
        const auto at = dialogAt.find(d.file);
        const int x = d.x + (at == dialogAt.end() ? 0 : at->second.first);
        const int y = d.y + (at == dialogAt.end() ? 0 : at->second.second);
        const TRect r{std::max(x, 0), std::max(y, 0), std::min(x + d.width, 1024),
                      std::min(y + d.height, 768)};
        if (r.x1 <= r.x0 || r.y1 <= r.y0)
            continue;
        const auto known = dialogs.find(d.name);
        if (known == dialogs.end())
            dialogs[d.name] = r;
        else
            known->second = {std::min(known->second.x0, r.x0), std::min(known->second.y0, r.y0),
                             std::max(known->second.x1, r.x1), std::max(known->second.y1, r.y1)};
    }
    return dialogs;
}

// The share of the rectangle's pixels (sampled on a grid) that two pictures show apart: a channel off by
// more than the pictures' compression blurs. 0 when they cannot be compared.
double ChangedShare(const TScreenshot& a, const TScreenshot& b, const TRect& r) {
    int changed = 0, all = 0;
    for (int y = r.y0 + 2; y < r.y1; y += 8)
        for (int x = r.x0 + 2; x < r.x1; x += 8) {
            int ar = 0, ag = 0, ab = 0, br = 0, bg = 0, bb = 0;
            if (!a.Pixel(x, y, &ar, &ag, &ab) || !b.Pixel(x, y, &br, &bg, &bb))
                continue;
            ++all;
            changed += std::abs(ar - br) > 32 || std::abs(ag - bg) > 32 || std::abs(ab - bb) > 32;
        }
    return all == 0 ? 0.0 : static_cast<double>(changed) / all;
}

// Whether two pictures of the screen are the same: of the same size, and (sampled every 4 pixels) hardly a
// pixel a channel off by more than the pictures' compression blurs. A screen the game still draws anew
// differs at once where anything moves; one frozen on its last picture is the same to the pixel.
bool Unchanged(const TScreenshot& a, const TScreenshot& b) {
    if (a.width != b.width || a.height != b.height || a.width <= 0)
        return false;
    int changed = 0, all = 0;
    for (int y = 1; y < a.height; y += 4)
        for (int x = 1; x < a.width; x += 4) {
            int ar = 0, ag = 0, ab = 0, br = 0, bg = 0, bb = 0;
            if (!a.Pixel(x, y, &ar, &ag, &ab) || !b.Pixel(x, y, &br, &bg, &bb))
                continue;
            ++all;
            changed += std::abs(ar - br) > 32 || std::abs(ag - bg) > 32 || std::abs(ab - bb) > 32;
        }
    return all > 0 && changed * 1000 < all;
}

// What the trace says the screen shows, by frame: the scene, the top dialog and the puzzle windows open,
// read from the run's trace as it grows ("scene N", "dialog NAME", "window N open|closed" lines).
class TShownState {
public:
    // Reads the lines of the trace not read yet (a new run's trace starts again from nothing).
    void Read(const std::string& trace) {
        if (trace.size() < read_)
            *this = TShownState();
        for (size_t end; (end = trace.find('\n', read_)) != std::string::npos; read_ = end + 1) {
            const std::string line = trace.substr(read_, end - read_);
            const size_t mark = line.rfind(" (frame ");
            if (mark == std::string::npos)
                continue;
            const long frame = std::atol(line.c_str() + mark + 8);
            const std::string what = line.substr(0, mark);
            if (what.rfind("scene ", 0) == 0)
                scene_ = what.substr(6);
            else if (what.rfind("dialog ", 0) == 0)
                dialog_ = what.substr(7);
            else if (what.rfind("window ", 0) == 0 && what.size() > 12)
                windows_[what.substr(7, what.rfind(' ') - 7)] =
                    what.compare(what.size() - 5, 5, " open") == 0;
            else
                continue;
            std::string windows;
            for (const auto& [n, open] : windows_)
                if (open)
                    windows += " " + n;
            const std::string state = "scene " + scene_ + ", top dialog " + dialog_ + ", windows" +
                                      (windows.empty() ? std::string(" none") : windows);
            if (!changes_.empty() && changes_.back().second == state)
                continue;
            if (!changes_.empty() && changes_.back().first == frame)
                changes_.back().second = state;
            else
                changes_.emplace_back(frame, state);
        }
    }
    // The state at the end of the frame, and the frame it began at (-1 before any line).
    std::pair<long, std::string> At(long frame) const {
        std::pair<long, std::string> at{-1, "nothing yet"};
        for (const auto& change : changes_) {
            if (change.first > frame)
                break;
            at = change;
        }
        return at;
    }

private:
    size_t read_ = 0;
    std::string scene_ = "none", dialog_ = "none";
    std::map<std::string, bool> windows_;
    std::vector<std::pair<long, std::string>> changes_;
};

TStep RandomStep(std::mt19937& dice, const std::string& topDialog) {
    auto point = [&dice] {
        const int x = static_cast<int>(dice() % 1024), y = static_cast<int>(dice() % 768);
        return std::to_string(x) + " " + std::to_string(y);
    };
    TStep step;
    unsigned kind = dice() % 100;
    // The exit question is mostly turned down (Escape is its cancel), else the runs would end every few
    // steps; now and then the dice answer it as they like.
    if (topDialog == "exit_dialog" && dice() % 10 != 0)
        kind = 70;
    static const std::vector<std::pair<int, int>> buttons = LayoutButtons();
    if (kind < 10) {
        const int* at = kDoorways[dice() % (sizeof kDoorways / sizeof kDoorways[0])];
        step.what = "click " + std::to_string(at[0] - 8 + static_cast<int>(dice() % 17)) + " " +
                    std::to_string(at[1] - 8 + static_cast<int>(dice() % 17));
        step.lines = "+1 " + step.what + "\n";
    } else if (kind < 30 && !buttons.empty()) {
        const std::pair<int, int>& at = buttons[dice() % buttons.size()];
        step.what = "click " + std::to_string(at.first) + " " + std::to_string(at.second);
        step.lines = "+1 " + step.what + "\n";
    } else if (kind < 50) {
        step.what = "click " + point();
        step.lines = "+1 " + step.what + "\n";
    } else if (kind < 60) {
        const std::string from = point(), over = point(), to = point();
        step.what = "drag " + from + " to " + to;
        step.lines = "+1 down " + from + "\n+4 move " + over + "\n+8 up " + to + "\n";
    } else if (kind < 68) {
        step.what = "rclick " + point();
        step.lines = "+1 " + step.what + "\n";
    } else if (kind < 84) {
        step.what = "key Escape";
        step.lines = "+1 key Escape\n";
        step.escape = true;
    } else if (kind < 95) {
        step.what = "key Return";
        step.lines = "+1 key Return\n";
    } else {
        step.what = "key Alt+Return";
        step.lines = "+1 key Alt+Return\n";
    }
    // Then a few frames, or many: the next step lands in whatever comes.
    const unsigned wait = dice() % 4 == 0 ? 40 + dice() % 120 : 12 + dice() % 20;
    step.lines += "+" + std::to_string(wait) + " wait\n";
    return step;
}

// The share of the play area's pixels that are black (every channel under 6: a dark room under a
// dialog's veil stays above), sampled on a grid: the
// area above the button bar, left and right of the middle where dialogs stand, so that a black screen
// under a dialog or beside the bar counts as black too.
double BlackShare(const TScreenshot& shot) {
    int black = 0, all = 0;
    for (int y = 4; y < 650; y += 16)
        for (int x = 4; x < 1024; x += 16) {
            if (x >= 300 && x <= 724)
                continue;
            int r = 0, g = 0, b = 0;
            if (!shot.Pixel(x, y, &r, &g, &b))
                continue;
            ++all;
            black += r < 6 && g < 6 && b < 6;
        }
    return all == 0 ? 0.0 : static_cast<double>(black) / all;
}

// A soak keeps the picture of a finding beside its trace (QEL_EXPLORER_KEEP), as a PNG file.
void KeepPicture(const TScreenshot& shot, const std::string& what) {
    const char* keep = std::getenv("QEL_EXPLORER_KEEP");
    if (!keep || shot.width <= 0)
        return;
    std::vector<uint32_t> argb(static_cast<size_t>(shot.width) * shot.height);
    for (size_t i = 0; i < argb.size(); ++i)
        argb[i] = 0xFF000000u | (uint32_t{shot.rgb[i * 3]} << 16) | (uint32_t{shot.rgb[i * 3 + 1]} << 8) |
                  shot.rgb[i * 3 + 2];
    std::vector<uint8_t> png;
    if (qelimage::EncodePng(shot.width, shot.height, argb.data(), &png))
        std::ofstream(std::string(keep) + "." + what + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

class ExplorerRun : public FollowedRunTest {
protected:
    fs::path GameFolder() const { return home / "data" / "QelWorks" / "Qel" / "QelAdventure"; }

    // The log's lines that name a file the game could not find or load.
    std::vector<std::string> MissingFileLines() const {
        std::vector<std::string> found;
        std::istringstream lines(ReadTextFile(GameFolder() / "qel.log"));
        for (std::string line; std::getline(lines, line);)
            for (const char* words : {"Can't load", "Can't open", "not found", "Can't find", "is missing"})
                if (line.find(words) != std::string::npos) {
                    found.push_back(line);
                    break;
                }
        return found;
    }

    // How many trace lines of the run start with the words.
    size_t Count(const std::string& words) const {
        size_t n = 0;
        for (size_t at = LineStarting(output, words, 0); at != std::string::npos;
             at = LineStarting(output, words, at + 1))
            ++n;
        return n;
    }

    // The trace lines starting with the prefix of frames `from` to `to`, as (frame, line without its frame).
    std::vector<std::pair<long, std::string>> LinesSince(const std::string& prefix, long from,
                                                         long to) const {
        std::vector<std::pair<long, std::string>> found;
        for (size_t at = LineStarting(output, prefix, 0); at != std::string::npos;
             at = LineStarting(output, prefix, at + 1)) {
            const size_t end = output.find('\n', at);
            const std::string line =
                output.substr(at, end == std::string::npos ? std::string::npos : end - at);
            const size_t mark = line.rfind(" (frame ");
            if (mark == std::string::npos)
                continue;
            const long frame = std::atol(line.c_str() + mark + 8);
            if (frame >= from && frame <= to)
                found.emplace_back(frame, line.substr(0, mark));
        }
        return found;
    }

    // The top dialog the trace last named up to the last read ("none" before any line).
    std::string TopDialog() const {
        const std::string line = LastLineBeforeRead("dialog ");
        return line.empty() ? "none" : line.substr(7);
    }

    void Explore(const TExplore& e) {
        std::printf("explorer: start %s, seed %u, %d steps\n", *e.start ? e.start : "(a new player)", e.seed,
                    e.steps);
        std::fflush(stdout);
        if (*e.start)
            fs::copy(fs::path(QEL_PLAY_STARTS_DIR) / e.start, home / "data",
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::mt19937 dice(e.seed);
        std::vector<std::string> done; // the steps so far, for the report of a finding
        auto where = [&done, &e](long frame) {
            std::string text = "seed " + std::to_string(e.seed) + ", start " + (*e.start ? e.start : "new") +
                               ", frame " + std::to_string(frame) + ", step " + std::to_string(done.size()) +
                               ":";
            const size_t from = done.size() > 6 ? done.size() - 6 : 0;
            for (size_t i = from; i < done.size(); ++i)
                text += "\n  " + done[i];
            return text;
        };
        int runs = 0;
        // A soak may keep each run's trace (QEL_EXPLORER_KEEP names the file, the run's number added).
        auto keepTrace = [this, &runs] {
            if (const char* keep = std::getenv("QEL_EXPLORER_KEEP"))
                std::ofstream(std::string(keep) + "." + std::to_string(runs)) << output;
        };
        int read = 0;         // dialogs read on screen
        int compared = 0;     // dialogs compared open and closed
        int scenesSeen = 0;   // scene changes compared before and after
        int frozenJudged = 0; // picture changes that came with a change of what the trace says is shown
        static const std::map<std::string, TRect> dialogs = LayoutDialogs();
        for (int step = 0; step < e.steps;) {
            ++runs;
            ASSERT_TRUE(Start(*e.start || runs > 1 ? "+1 wait\n" : kNewPlayer)) << output;
            long frame = Send("+1 wait\n");
            ASSERT_GE(frame, 0) << where(frame) << "\n" << output;
            long blackSince = -1;
            // What the trace says is shown, and the picture of the screen since it last changed: its frame
            // and what the trace said was shown then.
            TShownState shown;
            struct {
                TScreenshot shot;
                long frame = -1;
                std::string state;
                bool settled = false;
            } still;
            // The last shot of the screen, its frame and the scene the trace had named by then; the scene
            // change waiting to be seen.
            TScreenshot lastShot;
            long lastShotFrame = frame;
            std::string lastScene = LastLineBeforeRead("scene ");
            struct {
                bool active = false;
                std::string name;
                long frame = 0;
                TScreenshot before;
            } sceneChange;
            // The dialog last seen opened, waiting to be compared with its place once it has closed.
            struct {
                bool active = false;
                std::string name, under;
                long frame = 0;
                TRect place{0, 0, 0, 0};
                TScreenshot shot;
            } pending;
            for (; step < e.steps; ++step) {
                const std::string topBefore = TopDialog();
                const TStep next = RandomStep(dice, topBefore);
                const long before = frame;
                done.push_back("frame " + std::to_string(before) + ": " + next.what + " (top " + topBefore +
                               ")");
                // The step's lines are read at once; the probe after them comes once they are played.
                frame = Send(next.lines) < 0 ? -1 : Probe();
                if (frame < 0)
                    break;
                if (next.escape && topBefore != "none") {
                    bool refuses = false;
                    for (const char* name : kRefusesCancel)
                        refuses = refuses || topBefore == name;
                    // The trace names the top dialog each time it changes; a dialog's closing animation
                    // plays before it is gone.
                    if (LastLineBeforeRead("dialog ", before + 1).empty())
                        frame =
                            Send("+" + std::to_string(kClosingFrames) + " wait dialog \n") < 0 ? -1 : Probe();
                    if (frame < 0)
                        break;
                    const bool changed = !LastLineBeforeRead("dialog ", before + 1).empty();
                    const std::string after = TopDialog();
                    EXPECT_TRUE(refuses || changed || after == "menu_dialog" || after == "exit_dialog")
                        << where(frame) << "\nEscape over " << topBefore << " left " << after << " on top";
                }
                // A dialog newly on top that the explorer reads is drawn where the player sees it.
                const std::string top = TopDialog();
                const std::string opened = LastLineBeforeRead("dialog ", before + 1);
                for (const TDrawnDialog& d : kDrawnDialogs) {
                    if (top != d.name || opened.empty())
                        continue;
                    const TScreenshot shot = ShotNow();
                    frame = Running() ? Probe() : -1;
                    if (frame < 0 || TopDialog() != d.name || shot.width != 1024)
                        break; // closed meanwhile, or a wide picture whose places differ
                    ++read;
                    if (!ShowsText(shot, d.box, d.words))
                        KeepPicture(shot, std::string(d.name) + std::to_string(frame));
                    EXPECT_TRUE(ShowsText(shot, d.box, d.words))
                        << where(frame) << "\nthe trace names " << d.name
                        << " the top dialog; it is not seen";
                }
                if (frame < 0)
                    break;
                // Every dialog newly on top is drawn where the player sees it: its place on a picture taken
                // once it has opened differs from the same place once it has closed again (back to the
                // dialog under it, or none). A dialog drawn under a full-screen picture, or under the black
                // of a fade that has stopped, leaves the two the same.
                if (!LastLineBeforeRead("dialog ", before + 1).empty() && pending.active) {
                    const std::string now = TopDialog();
                    if (now == "none" || now == pending.under) {
                        const TScreenshot closed = ShotNow();
                        frame = Running() ? Probe() : -1;
                        if (frame < 0)
                            break;
                        if (TopDialog() == now && closed.width == 1024) {
                            ++compared;
                            const double share = ChangedShare(pending.shot, closed, pending.place);
                            if (share < kShownShare) {
                                KeepPicture(pending.shot,
                                            pending.name + std::to_string(pending.frame) + "-open");
                                KeepPicture(closed, pending.name + std::to_string(frame) + "-closed");
                            }
                            EXPECT_GE(share, kShownShare)
                                << where(frame) << "\nthe trace named " << pending.name
                                << " the top dialog at frame " << pending.frame
                                << "; its place looks the same once it has closed (" << share
                                << " of it changed): it was not seen";
                        }
                    }
                    pending.active = false;
                }
                if (const std::string now = TopDialog();
                    now != "none" && !LastLineBeforeRead("dialog ", before + 1).empty()) {
                    const auto place = dialogs.find(now);
                    const long openedAt = LineFrameSince("dialog " + now, before + 1);
                    if (place != dialogs.end() && openedAt >= 0) {
                        if (frame < openedAt + kOpeningFrames)
                            frame =
                                Send("+" + std::to_string(openedAt + kOpeningFrames - frame) + " wait\n") < 0
                                    ? -1
                                    : Probe();
                        if (frame < 0)
                            break;
                        if (TopDialog() == now && LastLineBeforeRead("dialog ", openedAt + 1).empty()) {
                            pending.shot = ShotNow();
                            frame = Running() ? Probe() : -1;
                            if (frame < 0)
                                break;
                            // Seen whole, at rest, on top.
                            pending.active = pending.shot.width == 1024 && TopDialog() == now &&
                                             LastLineBeforeRead("dialog ", openedAt + 1).empty();
                            pending.name = now;
                            pending.under = topBefore;
                            pending.frame = openedAt;
                            pending.place = place->second;
                        }
                    }
                }
                {
                    const long shotFrame = frame;
                    const TScreenshot shot = ShotNow();
                    if (!Running())
                        break;
                    frame = Probe();
                    if (frame < 0)
                        break;
                    // A scene change shows: a fade's length after the trace names the new scene, the picture
                    // is no longer the one before the change (a screen frozen on the old scene fails).
                    const auto scenes = LinesSince("scene ", lastShotFrame + 1, shotFrame);
                    if (sceneChange.active && shotFrame >= sceneChange.frame + kBlackFrames) {
                        if (scenes.empty() && shot.width == 1024) {
                            ++scenesSeen;
                            const double share = ChangedShare(sceneChange.before, shot, {0, 0, 1024, 650});
                            if (share < kShownShare)
                                KeepPicture(shot, "frozen" + std::to_string(shotFrame));
                            EXPECT_GE(share, kShownShare)
                                << where(frame) << "\nthe trace named " << sceneChange.name << " at frame "
                                << sceneChange.frame << "; the screen at frame " << shotFrame
                                << " still shows the picture from before it (" << share << " of it changed)";
                        }
                        sceneChange.active = false;
                    }
                    if (!scenes.empty()) {
                        // One change between two shots, to a scene other than the one shot before it, is
                        // judged; more are not (the first picture may be the last one's too), nor one from a
                        // black picture (the black check's to judge).
                        sceneChange.active = scenes.size() == 1 && lastShot.width == 1024 &&
                                             scenes[0].second != lastScene && BlackShare(lastShot) <= 0.9;
                        sceneChange.before = lastShot;
                        sceneChange.frame = scenes[0].first;
                        sceneChange.name = scenes[0].second;
                        lastScene = scenes.back().second;
                    }
                    lastShot = shot;
                    lastShotFrame = shotFrame;
                    if (BlackShare(shot) > 0.9) {
                        if (blackSince == -1)
                            blackSince = shotFrame;
                        EXPECT_LT(shotFrame - blackSince, kBlackFrames)
                            << where(frame) << "\nthe screen has been black since frame " << blackSince;
                        if (shotFrame - blackSince >= kBlackFrames)
                            KeepPicture(shot, "black" + std::to_string(shotFrame));
                        if (shotFrame - blackSince >= kBlackFrames)
                            blackSince = shotFrame; // told once per stretch
                    } else {
                        blackSince = -1;
                    }
                    // Not frozen: once what the trace says is shown has changed from what the picture shows,
                    // and has stayed so for a fade's length, the picture has changed too. A picture shows
                    // what the trace says only once that has stood for a fade's length (a window fading in
                    // from nothing, closed again at once, never showed): a picture taken sooner is taken to
                    // show the first state that stands that long while it stays.
                    shown.Read(output);
                    const auto now = shown.At(shotFrame);
                    const bool standing = now.first + kBlackFrames <= shotFrame;
                    const bool moved = still.frame >= 0 && still.settled && now.second != still.state &&
                                       now.first > still.frame;
                    if (still.frame < 0 || !Unchanged(still.shot, shot)) {
                        frozenJudged += moved ? 1 : 0;
                        still.shot = shot;
                        still.frame = shotFrame;
                        still.state = now.second;
                        still.settled = standing;
                    } else if (!still.settled) {
                        still.state = now.second;
                        still.settled = standing;
                    } else if (moved && standing) {
                        KeepPicture(shot, "frozen" + std::to_string(shotFrame));
                        ADD_FAILURE()
                            << where(frame) << "\nthe screen at frame " << shotFrame
                            << " is the picture of frame " << still.frame << " (" << still.state
                            << "), though since frame " << now.first << " the trace says " << now.second;
                        still.frame = -1; // told once per picture
                    }
                }
                if (HasFailure()) {
                    keepTrace();
                    return;
                }
            }
            const bool ended = !Running();
            if (!ended) {
                EXPECT_EQ(Finish(), 0) << where(frame) << "\n" << output;
            } else {
                // Ended by itself: only through the exit question, answered.
                EXPECT_EQ(TopDialog(), "exit_dialog") << where(frame) << "\nthe program ended\n" << output;
                EXPECT_EQ(EndedHow(), "exit code 0") << where(frame) << "\n" << output;
                ++step;
            }
            EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << where(frame) << "\n"
                                                                                << output;
            for (const char* report : {"AddressSanitizer", "runtime error:", "LeakSanitizer"})
                EXPECT_EQ(output.find(report), std::string::npos) << where(frame) << "\n" << output;
            std::printf(
                "explorer: run %d to step %d, %s; %zu locations loaded, %zu dialogs shown (%d read and %d "
                "compared open and closed on screen so far), %zu finds, %d scene changes seen, %d pictures "
                "judged against a shown change\n",
                runs, step, ended ? "ended by the exit question" : "ended by the explorer",
                Count("location loaded "), Count("dialog ") - Count("dialog none"), read, compared,
                Count("found "), scenesSeen, frozenJudged);
            std::fflush(stdout);
            keepTrace();
            for (const std::string& line : MissingFileLines())
                ADD_FAILURE() << where(frame) << "\nthe log names a file the demo lacks: " << line;
            if (HasFailure())
                return;
        }
        std::printf("explorer: seed %u played %d steps in %d runs\n", e.seed, e.steps, runs);
    }
};

class Explorer : public ExplorerRun, public ::testing::WithParamInterface<TExplore> {};

TEST_P(Explorer, MeetsNoDeadEndNoCrashAndNoHiddenQuit) {
    Explore(GetParam());
}

// Seeds that pass on today's game: the soaks (scripts/explore) look for the rest. The later ones are seeds
// whose soaks met a dialog opened under a main-menu dialog that was still fading in (Escape or a click
// during the fade).
INSTANTIATE_TEST_SUITE_P(
    Seeds, Explorer,
    ::testing::Values(TExplore{"NewPlayer", "", 2, 300}, TExplore{"MapRoom", "map_room", 5, 300},
                      TExplore{"TheCottage", "the_cottage", 4, 300},
                      TExplore{"Conservatory", "conservatory", 2, 300}, TExplore{"NewPlayer4", "", 4, 230},
                      TExplore{"MapRoom101", "map_room", 101, 80}, TExplore{"MapRoom6", "map_room", 6, 320},
                      TExplore{"TheCottage303", "the_cottage", 303, 40},
                      TExplore{"TheCottage2", "the_cottage", 2, 190},
                      TExplore{"Match3Levels2001", "first_match3_levels", 2001, 200},
                      TExplore{"Match3Levels606", "first_match3_levels", 606, 260},
                      TExplore{"PuzzleRoom2003", "puzzle_room", 2003, 140},
                      TExplore{"TheEnd2008", "the_end", 2008, 530}),
    [](const ::testing::TestParamInfo<TExplore>& info) { return std::string(info.param.name); });

// A soak: the seed, the steps and the start come from the environment (scripts/explore sets them); without
// them it does nothing.
TEST_F(ExplorerRun, Soak) {
    const char* seed = std::getenv("QEL_EXPLORER_SEED");
    if (!seed)
        GTEST_SKIP() << "QEL_EXPLORER_SEED is not set (scripts/explore sets it)";
    const char* steps = std::getenv("QEL_EXPLORER_STEPS");
    const char* start = std::getenv("QEL_EXPLORER_START");
    Explore(TExplore{"Soak", start ? start : "", static_cast<unsigned>(std::strtoul(seed, nullptr, 10)),
                     steps ? std::atoi(steps) : 1000});
}

} // namespace
