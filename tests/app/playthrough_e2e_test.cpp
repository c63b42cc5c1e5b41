// The whole demo played through by the real program: from a first start (a new player named in its
// dialog) through the rooms to the final dialog, the program quitting and starting again twice on the way.
// The play lives in a file of the repository (playthrough/demo.play), read here and composed into one
// input script per program run:
//   run                      a program run starts (on the user data the runs before left)
//   segment <name> <frames>  a part of the play; the event lines after it count their frames from its
//                            start, and the next segment starts <frames> later
//   <frame> <verb> <args>    an input-script event (see docs/shell.md), its frame within the segment
//   expect <trace line>      the trace prints that line within the segment
// The location map marks each room won; after each restart it marks them again from the saved game.
#include "fixtures/game_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TExpect {
    std::string text;
    int from = 0, to = 0; // the segment's frames, [from, to)
    std::string segment;
    int line = 0;
};

struct TRun {
    std::string script;
    int frames = 0;
    std::vector<TExpect> expects;
};

// The runs of a play file; false with the reason for a line it cannot read.
bool ReadPlay(const fs::path& file, std::vector<TRun>* runs, std::string* error) {
    std::ifstream in(file);
    if (!in) {
        *error = "cannot read " + file.string();
        return false;
    }
    std::string segment;
    int start = 0, length = 0, number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#')
            continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (first == "run") {
            runs->emplace_back();
            start = length = 0;
            segment.clear();
            continue;
        }
        if (runs->empty()) {
            *error = where + "an event before the first run";
            return false;
        }
        TRun& run = runs->back();
        if (first == "segment") {
            int frames = 0;
            if (!(words >> segment >> frames) || frames <= 0) {
                *error = where + "a segment needs a name and a length";
                return false;
            }
            start += length;
            length = frames;
            run.frames = start + length;
            continue;
        }
        if (segment.empty()) {
            *error = where + "an event outside a segment";
            return false;
        }
        if (first == "expect") {
            std::string text;
            std::getline(words >> std::ws, text);
            run.expects.push_back({text, start, start + length, segment, number});
            continue;
        }
        char* end = nullptr;
        const long frame = std::strtol(first.c_str(), &end, 10);
        if (*end != '\0' || frame < 0 || frame >= length) {
            *error = where + "an event needs a frame inside its segment";
            return false;
        }
        std::string rest;
        std::getline(words, rest);
        run.script += std::to_string(start + frame) + rest + "\n";
    }
    return true;
}

class DemoPlayThrough : public GameRunTest {
protected:
    // Whether a trace line reading exactly the text comes within [from, to).
    bool TracedWithin(const std::string& text, int from, int to) const {
        for (int n = 0;; ++n) {
            const int frame = TraceFrame(text, n);
            if (frame == -1 || frame >= to)
                return false;
            if (frame >= from)
                return true;
        }
    }
};

TEST_F(DemoPlayThrough, FromAFirstStartToTheFinalDialogWithTwoRestarts) {
    std::vector<TRun> runs;
    std::string error;
    ASSERT_TRUE(ReadPlay(QEL_PLAY_FILE, &runs, &error)) << error;
    // A first start and two restarts.
    ASSERT_EQ(runs.size(), 3u);
    for (size_t r = 0; r < runs.size(); ++r) {
        SCOPED_TRACE("run " + std::to_string(r + 1));
        const TRun& run = runs[r];
        ASSERT_FALSE(run.expects.empty()) << "a run that checks nothing";
        ASSERT_EQ(Run(Script(run.script) + "QEL_MAX_FRAMES=" + std::to_string(run.frames)), 0) << output;
        for (const TExpect& expect : run.expects)
            EXPECT_TRUE(TracedWithin(expect.text, expect.from, expect.to))
                << "line " << expect.line << ", segment " << expect.segment << ": \"" << expect.text
                << "\" between frames " << expect.from << " and " << expect.to << "\n"
                << output;
        EXPECT_NE(output.find("shutdown report: clean"), std::string::npos) << output;
    }
}

} // namespace
