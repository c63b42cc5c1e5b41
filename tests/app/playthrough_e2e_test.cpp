// The whole demo played through by the real program: from a first start (a new player named in its
// dialog) through the rooms to the final dialog, the program quitting and starting again on the way.
// The play lives in a file of the repository (playthrough/demo.play), read here and played into the
// program while it runs (it follows its input script as the test writes it). Each run of the program is a
// test of its own, so none plays for long, and none waits for another: a run starts on the player folder
// the run before it leaves, kept in the repository (playthrough/starts/<run>, the first run starts on
// nothing), and once it has played checks that it leaves what the next run's start holds (the state
// playthrough/player_folder_state.h reads). scripts/make-playthrough-starts writes the starts anew: it
// plays the runs in the play's order, each on the player folder the run before handed over in the folder
// the environment variable QEL_PLAY_CHAIN_DIR names, and keeps what each hands over.
//   run <name>               a program run starts (on the user data the runs before left)
//   segment <name> <frames>  a part of the play; the event lines after it count their frames from its
//                            start, and the next segment starts <frames> later
//   <frame> <verb> <args>    an input-script event (see docs/shell.md), its frame within the segment
//   <frame> swap3 [c,r ...]  a swap on the match-3 board in play: the first swap of two neighbours that
//                            makes a run of three, never moving the cells listed; two clicks, 10 frames
//                            apart
//   <frame> group3           a click on a group of three or more like chips joined side by side on the
//                            match-3 board in play (the pointer rests on it 10 frames first)
//   <frame> play3 <way>      the first match-3 level that opens in the segment (or after the last win)
//                            played to its win, each move read from its board once it settles and
//                            chosen for the level's goal (fixtures/match3_moves.h names the ways; the
//                            way "tools" first drags each tool the player holds from the level's
//                            inventory strip onto the board); the lines after it count from the win's
//                            frame as the level end's window sees it: the window opens 202 frames
//                            after the win (later when chips still fall after the first solved line),
//                            and the lines keep their spacing from it
//   <frame> slide16          the sliding tiles of the swaps room (80 across from (352, 224)) slid home
//                            from the board the trace shows, a slide every 6 frames; the lines after it
//                            count from the win
//   <frame> fifteen16        the same for the more-puzzles room's fifteen, laid out alike, whose tiles
//                            also slide from the end of a row to the start of the next
//   <frame> swap9            the more-puzzles room's picture swap (100 across from (362, 234)): each slot
//                            in turn takes its own tile, read from the board the trace shows, by two
//                            clicks; the lines after it count from the win
//   <frame> boiler           the swaps room's boiler given what it asks for, one carry at a time, until
//                            it is won; the lines after it count from the win
//   <frame> redeal3          the match-3 board in play, one that nothing refills, swapped (each swap read
//                            from its board, any run of three) until no move is left; the restart splash
//                            that opens then deals it again, and the lines after it count from the new deal
//   <frame> read <what>      the picture of that frame ("shot") read as a player reads it (tesseract):
//                            "list", the search list, reads each row the trace says came into it within
//                            the segment and has not left; "level_end", the level end's window, reads the
//                            values the trace says it shows; "garden", the shop's garden, shows each
//                            article the trace last says is planted at its place on the bed
//   expect <trace line>      the trace prints that line within the segment
//   never <line start>       the trace prints no line that starts so within the segment
// The event lines go to the program ahead of their frames. A move that reads the board waits until the
// program reaches its frame and the board the trace shows at that moment rests; the move is worked out
// from that board and played two frames after the program takes it, and the lines after it keep their
// spacing from it, so everything later comes as many frames later as the wait took.
// A won room that ends is marked on the location map, and after each restart marked again from the saved
// game. Match-3 levels deal their boards at random, so their moves are read from the running game.
#include "app/playthrough/player_folder_state.h"
#include "engine/image_codec.h"
#include "fixtures/followed_run.h"
#include "fixtures/match3_moves.h"
#include "fixtures/play_text.h"
#include "fixtures/worked_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TExpect {
    std::string text;
    int line = 0;
};

// An input line of a segment, or a move worked out from the board in play: a swap (never moving the
// cells listed) or a group click. `frame` counts from the segment's start; `line` holds the verb and its
// arguments.
struct TEvent {
    int frame = 0;
    std::string line;
    bool swap = false;
    bool group = false;
    std::string way;
    // The sliding tiles' game ("puzzle 0" or "fifteen 1"), empty for another event.
    std::string slide;
    bool swap9 = false;
    bool boiler = false;
    bool redeal = false;
    // What the picture taken at the event is read for ("list" or "level_end"), empty for another event.
    std::string read;

    // Whether the event is worked out from what the running game shows.
    bool Live() const { return swap || group || PlayedToTheWin(); }
    // Whether the lines after it count from its game's win (or, for a board played to its dead end, from
    // the new deal).
    bool PlayedToTheWin() const { return !way.empty() || !slide.empty() || swap9 || boiler || redeal; }
    std::vector<std::pair<int, int>> fixed;
};

struct TSegment {
    std::string name;
    int frames = 0;
    std::vector<TEvent> events;
    std::vector<TExpect> expects;
    std::vector<TExpect> nevers;
};

using TRun = std::vector<TSegment>;

// The move's two input lines, two and twelve frames after the program takes them; empty when the board
// has none.
std::string MoveLines(const TMatch3Board& board, const TEvent& event) {
    const auto at = [](int c, int r) {
        return " " + std::to_string(Match3CellX(c)) + " " + std::to_string(Match3CellY(r)) + "\n";
    };
    if (event.swap) {
        // The chips of the board's alpha cells stay where they are, as the play file's fixed cells do.
        std::vector<std::pair<int, int>> fixed = event.fixed;
        for (const std::pair<int, int>& cell : board.AlphaCells())
            fixed.push_back(cell);
        const std::optional<TMatch3Swap> swap = FindMatch3Swap(board.rows, fixed);
        return swap ? "+2 click" + at(swap->c1, swap->r1) + "+12 click" + at(swap->c2, swap->r2) : "";
    }
    const std::optional<std::pair<int, int>> group = FindMatch3Group(board.rows);
    return group ? "+2 move" + at(group->first, group->second) + "+12 click" + at(group->first, group->second)
                 : "";
}

// The runs of a play file with their names; false with the reason for a line it cannot read.
bool ReadPlay(const fs::path& file, std::vector<TRun>* runs, std::vector<std::string>* names,
              std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read " + file.string();
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (first == "run") {
            std::string name;
            words >> name;
            const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
            });
            if (!plain || std::find(names->begin(), names->end(), name) != names->end()) {
                *error = where + "a run needs a name of its own (small letters, digits and _)";
                return false;
            }
            runs->emplace_back();
            names->push_back(name);
            continue;
        }
        if (runs->empty()) {
            *error = where + "an event before the first run";
            return false;
        }
        TRun& run = runs->back();
        if (first == "segment") {
            TSegment segment;
            if (!(words >> segment.name >> segment.frames) || segment.frames <= 0) {
                *error = where + "a segment needs a name and a length";
                return false;
            }
            run.push_back(segment);
            continue;
        }
        if (run.empty()) {
            *error = where + "an event outside a segment";
            return false;
        }
        TSegment& segment = run.back();
        if (first == "expect" || first == "never") {
            std::string text;
            std::getline(words >> std::ws, text);
            (first == "expect" ? segment.expects : segment.nevers).push_back({text, number});
            continue;
        }
        char* end = nullptr;
        const long frame = std::strtol(first.c_str(), &end, 10);
        if (*end != '\0' || frame < 0 || frame >= segment.frames) {
            *error = where + "an event needs a frame inside its segment";
            return false;
        }
        TEvent event;
        event.frame = static_cast<int>(frame);
        std::string verb;
        if (words >> verb && verb == "group3") {
            event.group = true;
        } else if (verb == "slide16") {
            event.slide = "puzzle 0";
        } else if (verb == "fifteen16") {
            event.slide = "fifteen 1";
        } else if (verb == "swap9") {
            event.swap9 = true;
        } else if (verb == "boiler") {
            event.boiler = true;
        } else if (verb == "redeal3") {
            event.redeal = true;
        } else if (verb == "read") {
            if (!(words >> event.read) ||
                (event.read != "list" && event.read != "level_end" && event.read != "garden")) {
                *error = where + "read takes list, level_end or garden";
                return false;
            }
            event.line = "shot";
        } else if (verb == "play3") {
            if (!(words >> event.way) || !Match3Way(event.way)) {
                *error = where + "play3 takes a way of winning a match-3 level";
                return false;
            }
        } else if (verb == "swap3") {
            event.swap = true;
            int c = 0, r = 0;
            char comma = 0;
            while (words >> c >> comma >> r && comma == ',')
                event.fixed.emplace_back(c, r);
            if (!words.eof()) {
                *error = where + "swap3 takes cells as column,row";
                return false;
            }
        } else {
            std::string rest;
            std::getline(words, rest);
            event.line = verb + rest;
        }
        if (!segment.events.empty() && segment.events.back().frame > event.frame) {
            *error = where + "events go in the order of their frames";
            return false;
        }
        segment.events.push_back(event);
    }
    return true;
}

// How many frames after a match-3 level's win its level end's window opens when the won board comes to
// rest at once.
const long kLevelEndAfterWin = 202;

// The names of the play's runs, in order (one that says the file is unreadable when it is).
std::vector<std::string> PlayRunNames() {
    std::vector<TRun> runs;
    std::vector<std::string> names;
    std::string error;
    if (!ReadPlay(QEL_PLAY_FILE, &runs, &names, &error))
        return {"unreadable_play_file"};
    return names;
}

class DemoPlayThrough : public WorkedMovesRunTest, public ::testing::WithParamInterface<std::string> {
protected:
    // Each "read" of the run's play checked on its picture: the n-th "shot frame<N>.jpg" the run names is the
    // n-th read's. `windows` holds each segment's frames in the program.
    void CheckReads(const TRun& run, const std::vector<std::pair<long, long>>& windows) {
        std::vector<std::pair<std::string, long>> shots;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("shot frame", 0) == 0)
                shots.emplace_back(line.substr(5, line.find(' ', 5) - 5), std::atol(line.c_str() + 10));
        size_t n = 0;
        for (size_t s = 0; s < run.size(); ++s)
            for (const TEvent& event : run[s].events) {
                if (event.read.empty())
                    continue;
                const std::string what = "segment " + run[s].name + ", frame " + std::to_string(event.frame) +
                                         ": read " + event.read;
                ASSERT_LT(n, shots.size()) << what << ": no picture taken\n" << output;
                const auto& [file, frame] = shots[n++];
                TScreenshot shot;
                ASSERT_TRUE(ReadScreenshot(home / "shots" / file, &shot)) << what << ": " << file;
                const long from = windows[s].first;
                EXPECT_TRUE(event.read == "list"        ? ShowsTracedList(shot, output, from, frame)
                            : event.read == "level_end" ? ShowsTracedLevelEnd(shot, output, from, frame)
                                                        : ShowsTracedGarden(shot, from, frame))
                    << what << " in " << file;
            }
    }

    // Whether the garden shows, on the bed drawn from the shop's picture, each article that the trace's last
    // "planted <name> <x> <y> ..." line within [from, to) places: at the points of the article's picture that
    // stand apart from the bed's, the screenshot shows the article (a bed left empty, a blank or a wrong
    // picture fail).
    ::testing::AssertionResult ShowsTracedGarden(const TScreenshot& shot, long from, long to) const {
        std::string planted;
        std::istringstream lines(output);
        for (std::string line, text; std::getline(lines, line);) {
            const long frame = TracedFrame(line, &text);
            if (frame >= from && frame < to && text.rfind("planted ", 0) == 0)
                planted = text.substr(8);
        }
        if (planted.empty())
            return ::testing::AssertionFailure()
                   << "the trace plants nothing between " << from << " and " << to;
        const fs::path data = fs::path(QEL_GAME_PROGRAM).parent_path();
        qelimage::Image back;
        const std::string backBytes = ReadTextFile(data / "Data/Gui/Shop/Pictures/shop_back.png");
        if (!qelimage::Decode(backBytes.data(), backBytes.size(), &back))
            return ::testing::AssertionFailure() << "the shop's picture cannot be read";
        std::istringstream words(planted);
        std::string name;
        for (int x = 0, y = 0; words >> name >> x >> y;) {
            qelimage::Image article;
            const std::string bytes = ReadTextFile(data / ("Data/Gui/Shop/Pictures/" + name + ".png"));
            if (!qelimage::Decode(bytes.data(), bytes.size(), &article))
                return ::testing::AssertionFailure() << "no picture of " << name;
            const auto channel = [](uint32_t argb, int i) {
                return static_cast<int>((argb >> (16 - 8 * i)) & 0xFF);
            };
            int compared = 0, shown = 0;
            for (int v = 2; v < static_cast<int>(article.info.height); v += 4)
                for (int u = 2; u < static_cast<int>(article.info.width); u += 4) {
                    const uint32_t a = article.pixels[static_cast<size_t>(v) * article.info.width + u];
                    const int sx = x + u, sy = y + v;
                    if ((a >> 24) != 0xFF || sx >= static_cast<int>(back.info.width) ||
                        sy >= static_cast<int>(back.info.height))
                        continue;
                    const uint32_t b = back.pixels[static_cast<size_t>(sy) * back.info.width + sx];
                    int apart = 0;
                    for (int i = 0; i < 3; ++i)
                        apart = std::max(apart, std::abs(channel(a, i) - channel(b, i)));
                    if (apart < 80)
                        continue;
                    int seen[3] = {0, 0, 0};
                    if (!shot.Pixel(sx, sy, &seen[0], &seen[1], &seen[2]))
                        continue;
                    ++compared;
                    bool near = true;
                    for (int i = 0; i < 3; ++i)
                        near = near && std::abs(seen[i] - channel(a, i)) <= 40;
                    shown += near ? 1 : 0;
                }
            if (compared < 8 || shown * 10 < compared * 8)
                return ::testing::AssertionFailure() << name << " at " << x << "," << y << ": " << shown
                                                     << " of " << compared << " of its points shown";
        }
        return ::testing::AssertionSuccess();
    }

    // Whether a trace line reading exactly the text comes within [from, to).
    // The frame of the first trace line starting with `start` within [from, to); -1 when there is none.
    long StartTracedWithin(const std::string& start, long from, long to) const {
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.rfind(" (frame ");
            if (line.rfind(start, 0) != 0 || at == std::string::npos)
                continue;
            const long frame = std::atol(line.c_str() + at + 8);
            if (frame >= from && frame < to)
                return frame;
        }
        return -1;
    }
    bool TracedWithin(const std::string& text, long from, long to) const {
        for (int n = 0;; ++n) {
            const int frame = TraceFrame(text, n);
            if (frame == -1 || frame >= to)
                return false;
            if (frame >= from)
                return true;
        }
    }

    // The last match-3 board the trace shows up to the program's last read.
    TMatch3Board LastBoard() const {
        std::istringstream lines(output);
        std::string found, last;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("script read ", 0) == 0)
                found = last;
            else if (line.rfind("match3 ", 0) == 0 && line.find(" phase ") != std::string::npos)
                last = line;
        }
        return ParseMatch3Board(found);
    }

    // The frame the match-3 game's level opened at `since` or later: its last board line whose chips fly
    // in (phase 4: every level, dealt or restored, opens so); -1 when none has.
    long LevelOpened(int game, long since) const {
        std::istringstream lines(output);
        const std::string prefix = "match3 " + std::to_string(game) + " phase 4 ";
        long opened = -1;
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find(" (frame ");
            if (line.rfind(prefix, 0) == 0 && at != std::string::npos &&
                std::atol(line.c_str() + at + 8) >= since)
                opened = std::atol(line.c_str() + at + 8);
        }
        return opened;
    }

    // The board once it rests at a frame of `after` or later; when `settled`, also with no chip going, the
    // gun loaded and (unless nothing refills the board, `refilled` false) every cell filled; when `opened`
    // is not -1, only the board of a level that opened at frame `opened` or later. An unread board when the
    // program ended, the board did not rest within 3000 frames, or (`opened` not -1) that level was won.
    TMatch3Board WaitForBoardAtRest(long after, bool settled, long opened = -1, bool refilled = true) {
        // Up to `after` nothing is looked at: the program plays on to it at once.
        for (long now = WaitForFrame(after); now >= 0 && now < after + 3000; now = Probe()) {
            const TMatch3Board b = LastBoard();
            const long start = opened == -1 || !b.read ? opened : LevelOpened(b.game, opened);
            if (opened != -1 && start != -1 && SolvedFrame("match3 " + std::to_string(b.game), start) != -1)
                return TMatch3Board();
            bool ready = now >= after && b.read && b.phase == 0 && b.rest && (opened == -1 || start != -1);
            for (const std::string& row : b.rows)
                ready = ready &&
                        (!settled ||
                         (row.find('*') == std::string::npos &&
                          (b.type == 4 ? b.gun != '-' : !refilled || row.find('.') == std::string::npos)));
            if (ready)
                return b;
        }
        return TMatch3Board();
    }

    // Plays the match-3 level in play to its win, from frame `after` on, with the way's moves. The level is
    // the first that opened at `since` or later, and its win is its own game's solved line from its
    // opening on: a game before it may print its solved line again while its last chips fall, and an
    // earlier level of the same number was won before this one opened. The lines that move before it
    // opens wait for it. `*win` is the frame of the win.
    void PlayToWin(const std::string& name, const std::string& way, long after, long since, long* win) {
        const TMatch3Chooser choose = Match3Way(way);
        int game = -1;
        std::string solved;
        long start = since;
        for (int moves = 0;; ++moves) {
            const TMatch3Board board = WaitForBoardAtRest(after, true, start);
            if (game != -1 && (*win = SolvedFrame(solved, start)) != -1)
                break;
            ASSERT_TRUE(board.read) << name << ": no board at rest\n" << output;
            if (game == -1) {
                game = board.game;
                solved = "match3 " + std::to_string(game);
                start = LevelOpened(game, since);
            }
            ASSERT_EQ(board.game, game) << name << "\n" << output;
            ASSERT_LT(moves, 150) << name << ": " << solved << " not won\n" << output;
            if (way == "tools") {
                const long used = UseTool(name);
                ASSERT_NE(used, -2) << output;
                if (used != -1) {
                    after = used;
                    continue;
                }
            }
            const auto [clicks, length] = choose(board);
            if (clicks.empty()) {
                ASSERT_NO_FATAL_FAILURE(DealAgain(name, board.rows, after));
                after = Probe();
                continue;
            }
            const long taken = Send(clicks);
            ASSERT_NE(taken, -1) << output;
            after = taken + length + 2;
        }
    }

    // A tool of the level's inventory strip dragged onto the board's middle. The strip need not show every
    // item the trace lists, so its slots are tried from the first until a tool goes: an item that is no
    // tool, dropped on the board, takes no chip and stays, and an empty slot gives nothing. The frame after
    // the tool has gone; -1 when no tool is held or none is in the strip yet (one just found flies there
    // first), -2 (with a failure) when the program ended.
    long UseTool(const std::string& name) {
        const std::vector<std::string> items = InventoryItems();
        std::vector<std::string> held;
        std::copy_if(items.begin(), items.end(), std::back_inserter(held), IsMatch3Tool);
        const int slots = std::min(static_cast<int>(items.size()), kMatch3StripSlots);
        for (int slot = 0; !held.empty() && slot < slots; ++slot) {
            const auto [drag, length] = ToolDragMove(slot, 3, 3);
            const long taken = Send(drag);
            if (taken == -1) {
                ADD_FAILURE() << name << ": the program ended\n" << output;
                return -2;
            }
            // The tool goes as it is dropped.
            const long dropped = taken + length;
            for (long now = Probe(); now >= 0 && now <= dropped + 20; now = Probe()) {
                const std::vector<std::string> left = InventoryItems();
                for (const std::string& tool : held)
                    if (std::find(left.begin(), left.end(), tool) == left.end())
                        return std::max(now, dropped) + 2;
            }
        }
        return -1;
    }

    // A board with no move of the level's kind: once its prompt finds none the game opens the restart
    // splash (at frame `since` or later), whose button deals the board again; waits until the board has
    // changed.
    void DealAgain(const std::string& name, const std::vector<std::string>& dead, long since) {
        const long open = WaitForLine("dialog restart_splash", since);
        ASSERT_NE(open, -1) << name << ": no move on the board and no restart splash\n" << output;
        const long pressed = Send("+2 click 512 358\n");
        ASSERT_NE(pressed, -1) << output;
        for (long now = Probe(); LastBoard().rows == dead; now = Probe()) {
            ASSERT_TRUE(now >= 0 && now < pressed + 1500) << name << ": the board was not dealt again\n"
                                                          << output;
        }
    }

    // The board of the level that opened at frame `since` or later, which nothing refills, swapped from
    // frame `after` on until no move is left (its emptied cells stay empty), then dealt again by the
    // restart splash's button.
    void PlayToTheDeadEnd(const std::string& name, long after, long since) {
        const auto anyRun = [](const TMatch3Board&, const TCells& cells) {
            return static_cast<int>(cells.size());
        };
        for (int moves = 0;; ++moves) {
            const TMatch3Board board = WaitForBoardAtRest(after, true, since, false);
            ASSERT_TRUE(board.read) << name << ": no board at rest\n" << output;
            ASSERT_LT(moves, 40) << name << ": the board never ran out of moves\n" << output;
            const auto [clicks, length] = ClassicMove(board, "0123", anyRun);
            if (clicks.empty()) {
                ASSERT_NO_FATAL_FAILURE(DealAgain(name, board.rows, after));
                return;
            }
            const long taken = Send(clicks);
            ASSERT_NE(taken, -1) << output;
            after = taken + length + 2;
        }
    }

    // The frame of the last "<game> solved" trace line within [from, to]; `to` when there is none.
    long LastWinWithin(long from, long to) const {
        std::istringstream lines(output);
        const std::string mark = " solved (frame ";
        long last = -1;
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find(mark);
            if (at == std::string::npos)
                continue;
            const long frame = std::atol(line.c_str() + at + mark.size());
            if (frame >= from && frame <= to)
                last = frame;
        }
        return last == -1 ? to : last;
    }

    // Plays one run while the program runs; each segment's frames in the program, [from, to), for its
    // checks. The lines between two moves that read the board go to the program together, each as "+N"
    // frames of the read that takes them, with the later move's own two lines first.
    void PlayRun(const TRun& run, std::vector<std::pair<long, long>>* windows) {
        struct TPlayed {
            long frame;
            const TEvent* event;
            size_t segment;
        };
        std::vector<TPlayed> events;
        std::vector<long> starts;
        long total = 0;
        for (size_t s = 0; s < run.size(); ++s) {
            starts.push_back(total);
            for (const TEvent& event : run[s].events)
                events.push_back({total + event.frame, &event, s});
            total += run[s].frames;
        }
        // How many frames the program runs behind the play's own count from each move on.
        std::vector<std::pair<long, long>> shifts{{0, 0}};
        const auto shift = [&shifts](long frame) {
            long behind = 0;
            for (const auto& [from, by] : shifts)
                behind = from <= frame ? by : behind;
            return behind;
        };
        // The lines from the i-th event up to the next move, as frames of a read at the play's frame `base`.
        size_t i = 0;
        const auto lines = [&](long base) {
            std::string text;
            for (; i < events.size() && !events[i].event->Live(); ++i)
                text += "+" + std::to_string(std::max(events[i].frame - base, 1L)) + " " +
                        events[i].event->line + "\n";
            return text;
        };
        ASSERT_TRUE(Start(lines(0), "QEL_MAX_FRAMES=" + std::to_string(total + 20000))) << output;
        long won = 0;
        while (i < events.size()) {
            const TPlayed& move = events[i++];
            const std::string& name = run[move.segment].name;
            const long at = move.frame + shift(move.frame);
            ASSERT_NE(WaitForFrame(at), -1) << name << "\n" << output;
            if (move.event->PlayedToTheWin()) {
                // A win counts from the segment's start or the last win, whichever is later.
                const long since = std::max(won, starts[move.segment] + shift(starts[move.segment]));
                long base = move.frame;
                if (!move.event->slide.empty()) {
                    ASSERT_NO_FATAL_FAILURE(SlideHome(name, move.event->slide, at, since));
                } else if (move.event->swap9) {
                    ASSERT_NO_FATAL_FAILURE(SwapHome(name, at, since));
                } else if (move.event->boiler) {
                    ASSERT_NO_FATAL_FAILURE(FillTheBoiler(name, at, since));
                } else if (move.event->redeal) {
                    ASSERT_NO_FATAL_FAILURE(PlayToTheDeadEnd(name, at, since));
                } else {
                    long win = -1;
                    ASSERT_NO_FATAL_FAILURE(PlayToWin(name, move.event->way, at, since, &win));
                    // The level end's window opens about kLevelEndAfterWin frames after the win, later
                    // when the game's win comes after its first solved line: the lines after the win keep
                    // their spacing from the window.
                    const long window = WaitForLine("dialog exit_splash", win, 1000);
                    if (window != -1)
                        base += Probe() - (window - kLevelEndAfterWin);
                }
                // With another move right after the win there are no lines to send: the frame reached counts.
                const std::string after = lines(base);
                const long taken = after.empty() ? Probe() : Send(after);
                ASSERT_NE(taken, -1) << output;
                shifts.emplace_back(move.frame, taken - base);
                // The next game's board may show before the program takes these lines: it counts from the
                // win itself.
                won = LastWinWithin(since, taken);
                continue;
            }
            const TMatch3Board board = WaitForBoardAtRest(at, false);
            ASSERT_TRUE(board.read) << name << ": no board at rest\n" << output;
            const std::string clicks = MoveLines(board, *move.event);
            ASSERT_FALSE(clicks.empty()) << name << ": no move on the board\n" << output;
            // The move's first click comes two frames after the read.
            const long base = move.frame - 2;
            const long taken = Send(clicks + lines(base));
            ASSERT_NE(taken, -1) << output;
            shifts.emplace_back(move.frame, taken - base);
        }
        for (size_t s = 0; s < run.size(); ++s) {
            const long end = starts[s] + run[s].frames;
            windows->emplace_back(starts[s] + shift(starts[s]), end + shift(end - 1));
        }
        ASSERT_EQ(Finish(std::to_string(total + shift(total)) + " end\n"), 0) << output;
    }
};

TEST_P(DemoPlayThrough, Plays) {
    std::vector<TRun> runs;
    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(ReadPlay(QEL_PLAY_FILE, &runs, &names, &error)) << error;
    const size_t r = static_cast<size_t>(std::find(names.begin(), names.end(), GetParam()) - names.begin());
    ASSERT_LT(r, runs.size()) << GetParam();
    // A first start and restarts.
    ASSERT_GE(runs.size(), 3u);
    // Chained (QEL_PLAY_CHAIN_DIR names the folder of the chain): each run after the first takes the player
    // folder the run before handed over there. Else each starts on its committed start.
    const char* chainDir = std::getenv("QEL_PLAY_CHAIN_DIR");
    const bool chained = chainDir != nullptr && *chainDir != '\0';
    const fs::path chain = chained ? fs::path(chainDir) : fs::path();
    const fs::path starts = QEL_PLAY_STARTS_DIR;
    if (r == 0 && !chained) {
        // A start for each run but the first, and none for a run the play no longer has.
        std::vector<std::string> kept, wanted(names.begin() + 1, names.end());
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(starts, ignored))
            kept.push_back(entry.path().filename().string());
        std::sort(kept.begin(), kept.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(kept, wanted) << "the starts in " << starts
                                << " are not those of the play's runs: run scripts/make-playthrough-starts";
    }
    if (r > 0) {
        const fs::path start = chained ? chain / names[r - 1] : starts / names[r];
        ASSERT_TRUE(fs::is_directory(start))
            << (chained ? "the run " + names[r - 1] + " before this one left no player folder in "
                        : std::string("no start for this run in "))
            << start
            << (chained ? ": the chained runs play in the order of the play file"
                        : ": run scripts/make-playthrough-starts");
        fs::copy(start, home / "data", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    const TRun& run = runs[r];
    std::vector<std::pair<long, long>> windows;
    ASSERT_NO_FATAL_FAILURE(PlayRun(run, &windows));
    bool checked = false;
    for (size_t s = 0; s < run.size(); ++s)
        for (const TExpect& expect : run[s].expects) {
            checked = true;
            EXPECT_TRUE(TracedWithin(expect.text, windows[s].first, windows[s].second))
                << "line " << expect.line << ", segment " << run[s].name << ": \"" << expect.text
                << "\" between frames " << windows[s].first << " and " << windows[s].second << "\n"
                << output;
        }
    for (size_t s = 0; s < run.size(); ++s)
        for (const TExpect& never : run[s].nevers)
            EXPECT_EQ(StartTracedWithin(never.text, windows[s].first, windows[s].second), -1)
                << "line " << never.line << ", segment " << run[s].name << ": \"" << never.text
                << "\" between frames " << windows[s].first << " and " << windows[s].second << "\n"
                << output;
    EXPECT_TRUE(checked) << "a run that checks nothing";
    ASSERT_NO_FATAL_FAILURE(CheckReads(run, windows));
    EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    // No false alarm: the demo declares no instruments, and an item's hover picture is optional; the
    // program writes nothing of its own to standard output but the trace.
    const std::string log = ReadTextFile(home / "data/QelWorks/Qel/QelAdventure/qel.log");
    EXPECT_NE(log.find("Init done."), std::string::npos) << "the run's log was found";
    EXPECT_EQ(log.find("Instruments.res"), std::string::npos) << log;
    EXPECT_EQ(log.find("-hover.png"), std::string::npos) << log;
    EXPECT_EQ(output.find("TODO"), std::string::npos) << output;
    if (HasFailure() || r + 1 == runs.size())
        return;
    if (chained) {
        // A sound run hands its player folder to the next: the profiles, their saved games and the
        // options, without the log and the saves' screenshots ("screen"), which no run needs.
        const fs::path from = home / "data";
        const fs::path to = chain / names[r];
        fs::remove_all(to);
        for (const auto& entry :
             fs::recursive_directory_iterator(from / "QelWorks/Qel/QelAdventure/Profiles")) {
            if (!entry.is_regular_file() || entry.path().filename() == "screen")
                continue;
            const fs::path target = to / entry.path().lexically_relative(from);
            fs::create_directories(target.parent_path());
            fs::copy_file(entry.path(), target);
        }
        return;
    }
    // The next run starts on its committed start: this run must have left what it holds.
    const std::string difference = PlayerFolderStateDifference(PlayerFolderState(starts / names[r + 1]),
                                                               PlayerFolderState(home / "data"));
    EXPECT_TRUE(difference.empty())
        << "this run leaves another player folder than the start of the next run, " << names[r + 1]
        << ", holds (- the start, + this run's end):\n"
        << difference
        << "if the play changed on purpose, write the starts anew with scripts/make-playthrough-starts";
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoPlayThrough, ::testing::ValuesIn(PlayRunNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
